// The highway view: land of a generated chart card where the test's own
// perspective puts it, the pane's projection parameters, the saved frame
// serving only an unchanged view, and the view entering the chart library
// only when no other task is inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "chart/t_chart_highway.h"
#include "chartcard/cc_writer.h"
#include "generated/keys/g_keys_runtime.h"
#include "ui/g_box.h"
#include "generated/keys/g_keys_nav.h"
#include "land_chart.h"
#include "t_chart_view_fixture.h"
#include "test_wait.h"

namespace {

using namespace chart_view_test;

constexpr COLOR GROUND = 0x0841;  // entry 96
constexpr COLOR SKY = 0x5AEB;     // entry 97
constexpr COLOR CHART_LAND = 0x2C6A;  // library colour 26 (palette entry 174)
constexpr S32 CENTER_X = 513;     // the bird's-eye view while not navigating

class HighwayViewTest : public ChartViewTest {
 protected:
  void SetUp() override {
    ChartViewTest::SetUp();
    T_CHART_vResetHighwayView();
    for (const auto& e : {std::pair<U32, COLOR>{96, GROUND}, {97, SKY}, {148 + 26, CHART_LAND}}) {
      COLOR_vSetColorTableSection(e.first, 1, &e.second);
    }
    Pane(0, G_SCREEN_WIDTH - 1, BIRDS_EYE_VIEW_PRIORITY);
  }
  void TearDown() override {
    T_CHART_vResetHighwayView();
    ChartViewTest::TearDown();
  }
  void View(S32 nScale, POINT pt, float fHeading) {
    test_settings::SetS(KEY_SNBS, nScale);
    Boat(pt, fHeading);
  }
  void DrawHighway() { T_CHART_vDrawHighwayView(&m_frame, &m_window); }
  [[nodiscard]] std::vector<U16> Frame() const {
    const auto* p = reinterpret_cast<const U16*>(m_frame.pBuffer);
    return std::vector<U16>(p, p + G_SCREEN_WIDTH * G_SCREEN_HEIGHT);
  }
};

// The ground point a pixel of the pane shows, by the test's own perspective:
// the eye E behind the centre and E/2 above the water, focal length E,
// looking along the heading; FALSE above the horizon.
bool bGroundAt(double px, double row, S32 nScale, double dHeading, double* pdx, double* pdy) {
  const double E = std::ldexp(1.0, nScale - 6), k = 11.0 * std::ldexp(1.0, 12 - nScale);
  const double qy = (row - T_CHART_HIGHWAY_CENTER_Y) / k;
  if (qy >= 0) return false;
  const double d = E * (-E / 2) / qy;
  const double Y = d - E, X = (px - CENTER_X) / k * d / E;
  // Inside the ground the view draws: the wedge from the eye, the near
  // edge, the horizon circle and the box the land is clipped to.
  if (std::fabs(X) > (Y + E) / 2 || Y < -E / 2 || std::hypot(X, Y) > 4 * E || std::fabs(X) > 2 * E) return false;
  const double r = dHeading * M_PI / 180.0;
  *pdx = X * std::cos(r) + Y * std::sin(r);
  *pdy = -X * std::sin(r) + Y * std::cos(r);
  return true;
}

struct LAND {
  double left, bottom, right, top;
  [[nodiscard]] bool bHas(double x, double y) const { return x >= left && x < right && y >= bottom && y < top; }
};

struct LAND_CASE {
  const char* pcCase;
  POINT ptBoat;
  float fHeading;
  S32 nScale;
};

TEST_F(HighwayViewTest, LandOfAGeneratedCardStandsWhereThePerspectivePutsIt) {
  using namespace test_land_chart;
  Load(m_slots);
  // The square's edges as the card keeps them, on its grid of file units.
  const auto onGrid = [](double v, double lo) {
    const double dUnit = static_cast<double>(MAP_SIZE) / 4096;
    return lo + std::round((v - lo) / dUnit) * dUnit;
  };
  const LAND land{onGrid(LAND_LEFT, MAP_LEFT), onGrid(LAND_BOTTOM, MAP_BOTTOM),
                  onGrid(LAND_LEFT + LAND_SIZE, MAP_LEFT), onGrid(LAND_BOTTOM + LAND_SIZE, MAP_BOTTOM)};
  const LAND_CASE aCases[] = {
      {"north towards the shore 100 m ahead", {LAND_LEFT + 700, LAND_BOTTOM - 100}, 0.0f, 12},
      {"east along the west shore, land on the left", {LAND_LEFT - 150, LAND_BOTTOM + 30}, 90.0f, 13},
      {"north-east at the south-west corner", {LAND_LEFT - 60, LAND_BOTTOM - 80}, 40.0f, 12},
      {"south out of the land", {LAND_LEFT + 400, LAND_BOTTOM + 120}, 180.0f, 12},
  };
  for (const LAND_CASE& c : aCases) {
    SCOPED_TRACE(c.pcCase);
    View(c.nScale, c.ptBoat, c.fHeading);
    DrawHighway();
    const std::vector<U16> frame = Frame();
    S32 nLand = 0, nWater = 0, nWrong = 0;
    for (S32 row = 0; row < 370; ++row) {
      for (S32 x = 0; x < G_SCREEN_WIDTH; ++x) {
        bool bIn = true, bOut = true, bGround = true;
        for (double ox : {-1.0, 1.0}) {
          for (double oy : {-1.0, 1.0}) {
            double dx = 0, dy = 0;
            if (!bGroundAt(x + ox, row + oy, c.nScale, c.fHeading, &dx, &dy)) {
              bGround = false;
              continue;
            }
            const bool b = land.bHas(c.ptBoat.x + dx, c.ptBoat.y + dy);
            bIn = bIn && b;
            bOut = bOut && !b;
          }
        }
        if (!bGround) continue;
        const COLOR col = frame[static_cast<size_t>(G_SCREEN_HEIGHT - 1 - row) * G_SCREEN_WIDTH + x];
        // Grid lines and overlay items may cover either; land and water
        // must not stand in each other's place.
        if (bIn) {
          ++nLand;
          nWrong += col == GROUND ? 1 : 0;
        } else if (bOut) {
          ++nWater;
          nWrong += col == CHART_LAND ? 1 : 0;
        }
      }
    }
    EXPECT_GT(nLand, 2000) << "the land shows";
    EXPECT_GT(nWater, 2000) << "so does the water";
    EXPECT_EQ(nWrong, 0);
    EXPECT_EQ(At(CENTER_X, 470), SKY) << "the sky above the horizon";
  }
}

struct PARAMETERS_CASE {
  const char* pcCase;
  S32 nScale;
  LAYER_ID eView;
  S32 nClipLeft, nClipRight;
  U32 u32Navigating;
  S32 nCenterX, nEyeOffset, nPixelsPerMMM;
};

TEST_F(HighwayViewTest, ParametersFollowTheScaleAndThePane) {
  const PARAMETERS_CASE aCases[] = {
      {"scale 12: eye 64 m back, 11 pixels a metre", 12, BIRDS_EYE_VIEW_PRIORITY, 0, 799, 0, 513, 64, 11 << 20},
      {"navigating moves the centre right", 12, BIRDS_EYE_VIEW_PRIORITY, 0, 799, 1, 626, 64, 11 << 20},
      {"readout column: halfway between 160 and the right", 18, CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, 0, 399, 0, 279,
       4096, 11 << 14},
      {"right pane", 25, CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, 400, 799, 0, 599, 1 << 19, 11 << 7},
  };
  for (const PARAMETERS_CASE& c : aCases) {
    SCOPED_TRACE(c.pcCase);
    test_settings::Set(KEY_INIP, c.u32Navigating);
    NAV_VIEW_INFO nvi{};
    nvi.nChartScale = c.nScale;
    T_CHART_vCalculateHighwayParameters(&nvi, c.nClipLeft, c.nClipRight, c.eView);
    EXPECT_EQ(nvi.CenterOffset.x, c.nCenterX);
    EXPECT_EQ(nvi.CenterOffset.y, 455);
    EXPECT_EQ(nvi.nEyeOffsetMM, c.nEyeOffset);
    EXPECT_EQ(nvi.nPixelsPerMMM, c.nPixelsPerMMM);
    S32 n = 0;
    EXPECT_TRUE(H_DATABASE_bFetchS32(KEY_IBEO.id, &n));
    EXPECT_EQ(n, c.nEyeOffset);
    EXPECT_TRUE(H_DATABASE_bFetchS32(KEY_IBCX.id, &n));
    EXPECT_EQ(n, c.nCenterX);
    EXPECT_TRUE(H_DATABASE_bFetchS32(KEY_IBPM.id, &n));
    EXPECT_EQ(n, c.nPixelsPerMMM);
    EXPECT_TRUE(H_DATABASE_bFetchS32(KEY_IBCR.id, &n));
    EXPECT_EQ(n, c.nClipRight);
  }
  EXPECT_EQ(T_CHART_nCalculateHighwayEyeOffsetMM(5), 0) << "no eye offset below 2^0";
  EXPECT_EQ(T_CHART_nCalculateHighwayPixelsPerMMM(1), 0) << "11 x 2^31 does not fit";
}

struct REUSE_CASE {
  const char* pcCase;
  S32 dx, dy;
  float fHeading;
  S32 nScale;
  bool bReused;
};

TEST_F(HighwayViewTest, OnlyAnUnchangedViewReusesTheSavedFrame) {
  using namespace test_land_chart;
  Load(m_slots);
  const POINT ptStart{LAND_LEFT + 700, LAND_BOTTOM - 100};
  const REUSE_CASE aCases[] = {
      {"unchanged", 0, 0, 10.0f, 12, true},
      {"a tenth of a degree", 0, 0, 10.1f, 12, false},
      {"one metre north", 0, 1, 10.0f, 12, false},
      {"one metre east", 1, 0, 10.0f, 12, false},
      {"another scale", 0, 0, 10.0f, 13, false},
  };
  for (const REUSE_CASE& c : aCases) {
    SCOPED_TRACE(c.pcCase);
    T_CHART_vResetHighwayView();
    View(12, ptStart, 10.0f);
    DrawHighway();
    const std::vector<U16> first = Frame();
    View(c.nScale, POINT{ptStart.x + c.dx, ptStart.y + c.dy}, c.fHeading);
    DrawHighway();
    const HIGHWAY_COUNTERS n = T_CHART_sHighwayCounters();
    EXPECT_EQ(n.u32Reused, c.bReused ? 1u : 0u);
    EXPECT_EQ(n.u32Rendered, c.bReused ? 1u : 2u);
    if (c.bReused) {
      EXPECT_EQ(Frame(), first) << "the saved frame is the frame";
    }
  }
  // Invalidating the saved frame (a chart set-up does) renders again.
  T_CHART_vResetHighwayView();
  View(12, ptStart, 10.0f);
  DrawHighway();
  s_stateMain.bInvalidateSavedBitmap = TRUE;
  DrawHighway();
  EXPECT_EQ(T_CHART_sHighwayCounters().u32Rendered, 2u);
}

TEST_F(HighwayViewTest, EntersTheChartLibraryOnlyWhenNoOtherTaskIsInside) {
  using namespace test_land_chart;
  Load(m_slots);
  View(12, POINT{LAND_LEFT + 700, LAND_BOTTOM - 100}, 0.0f);
  const auto landPixels = [this]() {
    const std::vector<U16> f = Frame();
    return std::count(f.begin(), f.end(), CHART_LAND);
  };
  // Another task inside the library that reaches no checkpoint.
  std::atomic<bool> bInside{false}, bRelease{false};
  const U32 u32PeakBefore = T_CHART_u32LibraryPeakOccupancy();
  std::thread other([&]() {
    T_CHART_vEnterLibrary();
    bInside = true;
    (void)test_wait::WaitFor([&]() { return bRelease.load(); }, 30000);
    T_CHART_vLeaveLibrary();
  });
  ASSERT_TRUE(test_wait::WaitFor([&]() { return bInside.load(); }));
  DrawHighway();
  EXPECT_EQ(T_CHART_sHighwayCounters().u32LibraryBusy, 1u);
  EXPECT_EQ(landPixels(), 0) << "the grid alone while the library is busy";
  bRelease = true;
  other.join();
  EXPECT_LE(T_CHART_u32LibraryPeakOccupancy(), std::max<U32>(u32PeakBefore, 1u)) << "never two inside";
  // The busy frame was not kept: the same view renders its chart now.
  DrawHighway();
  const HIGHWAY_COUNTERS n = T_CHART_sHighwayCounters();
  EXPECT_EQ(n.u32Rendered, 2u);
  EXPECT_EQ(n.u32Reused, 0u);
  EXPECT_GT(landPixels(), 2000);
}


// The land card with a shore line 50 m south of the land, from west of it
// to east of it, in the land-line layer.
std::vector<U8> ShoreLineCard(S32* pnLineY) {
  using namespace test_land_chart;
  CC_MAP m = LandMap();
  const S32 y = LAND_BOTTOM - 50;
  CC_COORDS line;
  line.points = {CC_xyToFile(m, LAND_LEFT - 500, y), CC_xyToFile(m, LAND_LEFT + 2000, y)};
  *pnLineY = MAP_BOTTOM + static_cast<S32>(std::lround(line.points[0].y * (MAP_SIZE / 4096.0)));
  m.layers.push_back(test_chart_card::OneFeatureLayer(61, 32, "COALNE", line));
  return WrittenCard(m);
}

// Loads the shore-line card as the only chart with the line in its own
// colour; returns the line's northing.
S32 LoadShoreLineCard(TEST_LAKE_SLOTS& slots, COLOR line) {
  S32 nLineY = 0;
  EXPECT_NO_FATAL_FAILURE(test_land_chart::LoadCard(slots, "SHORE.NV2", ShoreLineCard(&nLineY)));
  COLOR_vSetColorTableSection(148 + 27, 1, &line);  // library colour 27
  return nLineY;
}

TEST_F(HighwayViewTest, ShoreLinesShowOnlyWithTheNavaidsSetting) {
  using namespace test_land_chart;
  constexpr COLOR LINE = 0x7A5C;
  const S32 nLineY = LoadShoreLineCard(m_slots, LINE);
  ASSERT_FALSE(HasFatalFailure());
  const POINT ptBoat{LAND_LEFT + 700, LAND_BOTTOM - 100};
  // The row the line stands on by the test's perspective (scale 12: eye
  // 64 m back, 11 pixels a metre).
  const double dAhead = nLineY - ptBoat.y;
  const double dRow = T_CHART_HIGHWAY_CENTER_Y - 11.0 * 32.0 * 64.0 / (dAhead + 64.0);
  for (const U32 u32Setting : {1u, 0u}) {
    SCOPED_TRACE(u32Setting);
    T_CHART_vResetHighwayView();
    test_settings::Set(KEY_SCSN, u32Setting);
    View(12, ptBoat, 0.0f);
    DrawHighway();
    S32 nLine = 0, nAway = 0;
    for (S32 row = 0; row < G_SCREEN_HEIGHT; ++row) {
      for (S32 x = 0; x < G_SCREEN_WIDTH; ++x) {
        if (At(x, row) != LINE) continue;
        ++nLine;
        nAway += std::fabs(row - dRow) > 1.5 ? 1 : 0;
      }
    }
    if (u32Setting != 0) {
      EXPECT_GT(nLine, 300) << "across the visible ground";
      EXPECT_EQ(nAway, 0);
    } else {
      EXPECT_EQ(nLine, 0);
    }
  }
}

TEST_F(HighwayViewTest, SkyMeetsTheGroundInACurveRisingToTheCentre) {
  struct SKY_CASE {
    const char* pcCase;
    S32 nClipLeft;
    S32 cx;
    S32 nRow, nLastLeftSky, nFirstRightSky;  // -1: no sky on that side of the row
  };
  const SKY_CASE aCases[] = {
      {"lowest step", 0, 513, 375, 513 - 328, -1},
      {"highest step", 0, 513, 384, 513 - 36, 513 + 36 - 1},
      {"a step left of the readout column", 0, 400, 376, -1, 400 + 308 - 1},
      {"a step left of the pane", 300, 513, 378, 300 - 1, 513 + 269 - 1},
  };
  for (const SKY_CASE& c : aCases) {
    SCOPED_TRACE(c.pcCase);
    Pane(c.nClipLeft, G_SCREEN_WIDTH - 1, BIRDS_EYE_VIEW_PRIORITY);
    NAV_VIEW_INFO nvi{};
    BITMAP pane = m_frame;
    pane.s32ClipLeft = c.nClipLeft;
    const POINT at{0, 0};
    G_BOX_vDrawFilled(&m_frame, GROUND, &at, G_SCREEN_WIDTH, G_SCREEN_HEIGHT);
    nvi.pBitmap = &pane;
    nvi.CenterOffset = POINT{c.cx, T_CHART_HIGHWAY_CENTER_Y};
    T_CHART_vRenderPerspectiveSky(&nvi);
    for (S32 x = 0; x < G_SCREEN_WIDTH; ++x) {
      const bool bLeftSky = x >= c.nClipLeft && x <= c.nLastLeftSky;
      const bool bRightSky = c.nFirstRightSky >= 0 && x >= c.nFirstRightSky;
      EXPECT_EQ(At(x, c.nRow), (bLeftSky || bRightSky) ? SKY : GROUND) << x;
    }
    EXPECT_EQ(At(c.nClipLeft, 385), SKY) << "above the steps the sky is whole";
    EXPECT_EQ(At(G_SCREEN_WIDTH - 1, 479), SKY);
    EXPECT_EQ(At(c.nClipLeft, 374), GROUND);
  }
}


TEST_F(HighwayViewTest, OverlayOnA3DFrameAddsSkyAndGridButNoLandOrShoreLines) {
  using namespace test_land_chart;
  constexpr COLOR LINE = 0x7A5C;
  (void)LoadShoreLineCard(m_slots, LINE);
  ASSERT_FALSE(HasFatalFailure());
  test_settings::Set(KEY_SCSN, 1);
  NAV_VIEW_INFO nvi{};
  nvi.ptBoatMM = nvi.ptCenterMM = nvi.ptOffsetCenterMM = POINT{LAND_LEFT + 700, LAND_BOTTOM - 100};
  nvi.nChartScale = 12;
  (void)gr_ResetRotationContext(&nvi.RotContext);
  T_CHART_vCalculateHighwayParameters(&nvi, 0, G_SCREEN_WIDTH - 1, BIRDS_EYE_VIEW_PRIORITY);
  const POINT at{0, 0};
  G_BOX_vDrawFilled(&m_frame, GROUND, &at, G_SCREEN_WIDTH, G_SCREEN_HEIGHT);
  nvi.pBitmap = &m_frame;
  T_CHART_vDrawRoduvadeHighwayViewOverlay(&nvi, BIRDS_EYE_VIEW_PRIORITY);
  const std::vector<U16> f = Frame();
  EXPECT_EQ(std::count(f.begin(), f.end(), CHART_LAND), 0) << "the 3-D frame shows the land";
  EXPECT_EQ(std::count(f.begin(), f.end(), LINE), 0) << "and its shore";
  EXPECT_GT(std::count(f.begin(), f.end(), GRID_OTHER) + std::count(f.begin(), f.end(), GRID_MINUTE) +
                std::count(f.begin(), f.end(), GRID_DEGREE),
            100)
      << "the grid";
  EXPECT_EQ(At(CENTER_X, 470), SKY);
  EXPECT_EQ(At(CENTER_X, 200), GROUND) << "the frame below stays";
}


TEST_F(HighwayViewTest, CustomColourFollowsThePalette) {
  struct COLOUR_CASE {
    U32 u32Palette, u32Index;
    COLOR c;
  };
  const COLOUR_CASE aCases[] = {
      {1, 4, 0xC5F7}, {2, 4, 0xFFF5}, {3, 4, 0xFFF5}, {1, 6, 0xFFFF}, {3, 6, 0x0000}, {2, 3, 0xFFFF}, {1, 3, 0xE000},
  };
  for (const COLOUR_CASE& c : aCases) {
    test_settings::Set(KEY_SPAL, c.u32Palette);
    T_CHART_vSetRoduvadeHighwayViewCustomColor(c.u32Index);
    EXPECT_EQ(COLOR_colEntry(179), c.c) << "palette " << c.u32Palette << " index " << c.u32Index;
  }
  T_CHART_vSetRoduvadeHighwayViewCustomColor(8);
  EXPECT_EQ(COLOR_colEntry(179), 0xE000) << "an index past the palette changes nothing";
}

}  // namespace
