// The boat on the chart: the stationary symbol, the heading symbol by sector,
// size and chart rotation, the cursor line, the course projections, the
// compass and autopilot heading lines, and the north-up box by view.
#include "chartlib/nv_calc.h"
#include "overlay_fixture.h"
#include "ui/g_icon.h"
#include "ui/u_view.h"

namespace {

using namespace ovl;

class OverlayBoat : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    m_nvi.ptBoatMM = POINT{CX - 1000, CY - 500};  // pixel (300, 190)
    test_settings::PublishF(KEY_ISOG, 5.0f, D_FLOAT);
    test_settings::Publish(KEY_SCCP, 0, D_UNSIGNED32);
  }
  POINT B() const { return ptExpected(-1000, -500); }
  // Pixels of the colour among the points at distances from the boat along
  // a screen direction (degrees clockwise from up).
  int nOnRay(S32 nDegrees, const std::vector<S32>& distances, COLOR c) const {
    int n = 0;
    const double r = nDegrees * M_PI / 180.0;
    for (S32 d : distances) {
      n += bNear(B().x + static_cast<S32>(std::lround(d * std::sin(r))),
                 B().y + static_cast<S32>(std::lround(d * std::cos(r))), c);
    }
    return n;
  }
};

TEST_F(OverlayBoat, BelowAQuarterMetrePerSecondTheStationarySymbolShowsWithoutProjection) {
  test_settings::PublishF(KEY_ISOG, 0.24f, D_FLOAT);
  test_settings::Publish(KEY_SCCP, 1, D_UNSIGNED32);
  m_nvi.fBoatHeading = 90.0f;
  T_NAV_vRenderBoat(&m_nvi);
  vExpectIconAt(B().x - 13, B().y - 12, 24, 24, 0, "stationary");
  EXPECT_EQ(count(PROJECTION) + count(PASSED), 0);

  // With a heading sensor the symbol turns with the compass, still without projection.
  vClear();
  test_settings::Publish(KEY_GPSC, 5, D_UNSIGNED32);
  test_settings::PublishF(KEY_IHDC, 180.0f, D_FLOAT);
  m_nvi.nChartScale = 13;
  T_NAV_vRenderBoat(&m_nvi);
  vExpectIconAt(B().x - 12, B().y - 11, 24, 24, 2, "compass-turned");
  EXPECT_EQ(count(PROJECTION) + count(PASSED), 0);
}

TEST_F(OverlayBoat, HeadingPicksTheSectorSizeAndQuarterTurn) {
  struct SECTOR_CASE {
    float fHeading;
    S32 nRotation;
    S32 nScale;
    S32 w;      // the icon's side at that scale
    S32 nTurn;  // quarter turns clockwise
  };
  const SECTOR_CASE cases[] = {
      {355.0f, 0, 13, 24, 0}, {4.9f, 0, 14, 20, 0},  {85.0f, 0, 21, 20, 1},  {94.0f, 0, 22, 16, 1},
      {180.0f, 0, 13, 24, 2}, {265.0f, 0, 13, 24, 3}, {90.0f, 90, 13, 24, 0}, {0.0f, 90, 13, 24, 3},
      {200.0f, -90, 16, 20, 3},
  };
  for (const auto& k : cases) {
    vClear();
    vRotate(k.nRotation);
    m_nvi.fBoatHeading = k.fHeading;
    m_nvi.nChartScale = k.nScale;
    const POINT b = ptExpected(-1000, -500);
    T_NAV_vRenderBoat(&m_nvi);
    // The turned square's lower-left pixel and its transparent corner.
    static const S32 s_anNotch[4] = {0, 1, 2, 3};
    const S32 h = k.w;
    const POINT ll = k.nTurn == 0   ? POINT{b.x + 1 - k.w / 2, b.y - h / 2}
                     : k.nTurn == 2 ? POINT{b.x - k.w / 2, b.y - h / 2 + 1}
                                    : POINT{b.x - h / 2, b.y - k.w / 2};
    vExpectIconAt(ll.x, ll.y, k.w, h, s_anNotch[k.nTurn], "boat");
    EXPECT_FALSE(HasFailure()) << k.fHeading << " rotated " << k.nRotation;
  }
}

TEST_F(OverlayBoat, CursorLineRunsToTheBoatOrToTheSquareTowardsIt) {
  m_nvi.bCursorActive = TRUE;
  T_NAV_vRenderBoat(&m_nvi);
  // From the cursor (the centre pixel) to the boat.
  EXPECT_TRUE(bNear(350, 215, REMAINING));
  // A boat far off the pane: only the line, out to the edge of the screen.
  vClear();
  m_nvi.ptBoatMM = POINT{CX - 100000, CY};
  T_NAV_vRenderBoat(&m_nvi);
  for (S32 x : {2, 100, 390}) EXPECT_TRUE(bNear(x, 240, REMAINING)) << x;
  EXPECT_FALSE(bAnyIconPixel());
  vClear();
  m_nvi.bCursorActive = FALSE;
  T_NAV_vRenderBoat(&m_nvi);
  EXPECT_EQ(count(REMAINING), 0);
}

TEST_F(OverlayBoat, ProjectionsLeaveTheBowAlongTheHeadingOnTheScreen) {
  // A = min(800 - 160, 480 * 9 / 10) = 432: the standard arrow's tip at 108, its apex at 144.
  struct PROJECTION_CASE {
    U32 u32Style;
    float fHeading;
    S32 nRotation;
    S32 nScreen;  // the projection's direction on the screen
    std::vector<S32> along;
    S32 nBeyond;  // nothing of the projection colour this far out
  };
  const PROJECTION_CASE cases[] = {
      {1, 90.0f, 0, 90, {20, 60, 100}, 170},
      {1, 0.0f, 0, 0, {20, 60, 100}, 170},
      {1, 90.0f, 90, 0, {20, 60, 100}, 170},  // head-up: the bow and the arrow point up
      {2, 45.0f, 0, 45, {20, 100, 200}, 0},
      {2, 120.0f, 90, 30, {20, 100, 200}, 0},
  };
  for (const auto& k : cases) {
    vClear();
    vRotate(k.nRotation);
    test_settings::Publish(KEY_SCCP, k.u32Style, D_UNSIGNED32);
    m_nvi.fBoatHeading = k.fHeading;
    T_NAV_vRenderBoat(&m_nvi);
    EXPECT_EQ(nOnRay(k.nScreen, k.along, PROJECTION), static_cast<int>(k.along.size()))
        << k.u32Style << " " << k.fHeading;
    if (k.nBeyond > 0) {
      EXPECT_EQ(nOnRay(k.nScreen, {k.nBeyond}, PROJECTION), 0) << k.fHeading;
    }
  }
  // Hidden draws none.
  vClear();
  test_settings::Publish(KEY_SCCP, 0, D_UNSIGNED32);
  T_NAV_vRenderBoat(&m_nvi);
  EXPECT_EQ(count(PROJECTION), 0);
}

TEST_F(OverlayBoat, CogSogMarksStandAcrossTheCourseAtWholeSteps) {
  const COLOR TICK = 0x5AEB;
  COLOR_vSetColorTableSection(32, 1, &TICK);
  test_settings::Publish(KEY_SCCP, 3, D_UNSIGNED32);
  m_nvi.fBoatHeading = 90.0f;
  m_nvi.nChartScale = 14;  // steps of 1,550 ft
  T_NAV_vRenderBoat(&m_nvi);
  // The marks lie east of the boat at 1, 2, 3, 4 steps of ground distance,
  // each a tick across the course (up and down the screen).
  // Mercator metres per ground metre along the parallel: 1 / cos(latitude).
  const double dLat = 2.0 * std::atan(std::exp((CY - 500) / 6378388.0)) - M_PI / 2;
  const double dMercatorPerGround = 1.0 / std::cos(dLat);
  for (S32 i = 1; i <= 4; ++i) {
    const double dx = i * 1550 * 0.3048 * dMercatorPerGround;
    const POINT m = ptExpected(-1000 + dx, -500);
    EXPECT_TRUE(bNear(m.x, m.y + 12, TICK, 2)) << "mark " << i;
    EXPECT_TRUE(bNear(m.x, m.y - 12, TICK, 2)) << "mark " << i;
  }
  // The line runs through the marks.
  EXPECT_TRUE(bNear(B().x + 150, B().y, PROJECTION));
}

TEST_F(OverlayBoat, CompassAndAutopilotLinesTurnWithTheChart) {
  const COLOR COMPASS = 0x9192;
  test_settings::Publish(KEY_GPSC, 5, D_UNSIGNED32);
  test_settings::PublishF(KEY_IHDC, 45.0f, D_FLOAT);
  test_settings::Publish(KEY_SNHL, TRUE);
  m_nvi.fBoatHeading = 45.0f;
  T_NAV_vRenderBoat(&m_nvi);
  EXPECT_EQ(nOnRay(45, {40, 120, 200}, COMPASS), 3);

  // The autopilot's line to the bearing, 2.5 A long.
  const COLOR AP = COLOR_vGetPivoraColorDef(20), AP_BEARING = COLOR_vGetPivoraColorDef(8);
  test_settings::Publish(KEY_SNHL, FALSE);
  test_settings::Publish(KEY_KVAH, 100, D_UNSIGNED32);
  test_settings::Publish(KEY_SIHL, 1, D_UNSIGNED32);
  test_settings::PublishF(KEY_IBRG, 30.0f, D_FLOAT);
  struct AP_CASE {
    S32 nRotation;
    S32 nScreen;
  };
  for (const AP_CASE k : {AP_CASE{0, 30}, AP_CASE{90, 300}}) {
    vClear();
    vRotate(k.nRotation);
    T_NAV_vRenderBoat(&m_nvi);
    EXPECT_EQ(nOnRay(k.nScreen, {40, 120, 200}, AP), 3) << k.nRotation;
  }
  // Picking a new heading: the bearing in its own colour and the new heading.
  vClear();
  vRotate(0);
  test_settings::Publish(KEY_KVAO, 200, D_UNSIGNED32);
  T_NAV_vSetDisplayAPNewHeadingLine(TRUE);
  T_NAV_vRenderBoat(&m_nvi);
  EXPECT_EQ(nOnRay(30, {40, 120}, AP_BEARING), 2);
  EXPECT_EQ(nOnRay(200, {40, 120}, AP), 2);
  // No line without an autopilot heading.
  vClear();
  test_settings::Publish(KEY_KVAH, 0, D_UNSIGNED32);
  T_NAV_vRenderBoat(&m_nvi);
  EXPECT_EQ(count(AP) + count(AP_BEARING), 0);
}

TEST_F(OverlayBoat, NorthUpBoxMovesWithTheView) {
  struct BOX_CASE {
    S32 nView;
    S32 nWindowWidth;
    POINT ll;
  };
  const BOX_CASE cases[] = {
      {CHART_VIEW_PRIORITY, 800, {758, 25}},
      {CHART_PLUS_XMWEATHER_VIEW_PRIORITY, 400, {358, 51}},
      {RADAR_PLUS_CHART_VIEW_PRIORITY, 400, {358, 25}},
  };
  for (const auto& k : cases) {
    vClear();
    test_settings::PublishS(KEY_CVEW, k.nView);
    m_nvi.nWindowWidth = k.nWindowWidth;
    T_NAV_vRenderNupArrow(&m_nvi);
    vExpectIconAt(k.ll.x, k.ll.y, 32, 32, 0, "north-up box");
    EXPECT_FALSE(HasFailure()) << k.nView;
  }
}

}  // namespace
