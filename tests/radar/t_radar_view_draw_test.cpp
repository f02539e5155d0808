// Radar view drawing: the palettes (samples past the table, palettes out of
// range), where the picture lies in the full and the split view, the image
// index bounds, the lines and circles of EBL/VRM and blanked sectors, the
// image drawn whole under its lock while another thread replaces it, the
// readout texts, and golden frames of the pane with its overlays and notes.
#include "radar/t_radar_view_draw.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <thread>
#include <vector>

#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_ui.h"
#include "radar/u_radar.h"
#include "radar_view_scene.h"
#include "test_frame.h"
#include "test_png.h"
#include "test_settings.h"
#include "ui/g_buffers.h"

namespace {

using testframe::colAt;
using namespace test_settings;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr COLOR PALETTE_1_STRONGEST = 0x4F2B;
constexpr COLOR PALETTE_1_ECHO = 0xFFE2;
constexpr COLOR GREY = 0xC618;

struct RadarViewDraw : ::testing::Test {
  std::unique_ptr<RADAR_IMAGE_DATA_STRUCT> pImage = std::make_unique<RADAR_IMAGE_DATA_STRUCT>();
  void SetUp() override {
    T_RADAR_vResetDrawing();
    std::memset(pImage.get(), 0, sizeof *pImage);
    radar_scene::vTransmitting(RADAR_VIEW_PRIORITY, 4, nullptr);
    Set(KEY_CVEW, RADAR_VIEW_PRIORITY);
  }
  void TearDown() override {
    radar_scene::vTransmitting(NO_VIEW_PRIORITY, 4, nullptr);
    T_RADAR_vResetDrawing();
  }
  // One pixel of echo at image offset (a, b) from the antenna.
  void Echo(S32 a, S32 b, U8 v) { pImage->u8ImageLayout[RADAR_IMAGE_CENTRE + a][RADAR_IMAGE_CENTRE + b] = v; }
  void Publish() {
    const std::lock_guard<std::mutex> lock(g_sRadarView.mtxRadarImage);
    g_sRadarView.RadarImageData = *pImage;
  }
  static void Draw(BITMAP* p, WINDOW_SPECIFICATION w) { T_RADAR_vDrawView(p, &w); }
};

TEST(RadarPalette, SamplesPastTheTableAndPalettesOutOfRange) {
  struct CASE {
    U32 u32Palette, u32Sample;
    COLOR want;
  };
  const CASE cases[] = {
      {1, 1, 0xFFE2}, {1, 7, 0x4F2B}, {1, 8, GREY},   {1, 9, 0x4F2B},  {1, 15, 0x4F2B}, {1, 255, 0x4F2B},
      {2, 4, 0x6705}, {2, 7, 0xFFE5}, {2, 12, 0xFFE5}, {3, 1, 0x43A2}, {3, 6, 0xC005},  {3, 9, 0xF800},
      {3, 8, GREY},   {0, 7, 0x4F2B}, {4, 2, 0xFFE2},  {99, 15, 0x4F2B}, {0xFFFFFFFF, 3, 0xFFE2},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(T_RADAR_colSample(c.u32Palette, c.u32Sample), c.want) << c.u32Palette << " " << c.u32Sample;
  }
}

TEST(RadarPane, CentreOfTheFullAndTheSplitView) {
  struct CASE {
    WINDOW_LOCATION w;
    POINT centre;
    S32 s32FirstColumn;
  };
  const CASE cases[] = {
      // Full view: 80 pixels right of the screen's centre, the readout column left.
      {{0, 479, 799, 0}, {480, 240}, 31},
      // The split view's right pane: its own centre.
      {{419, 479, 799, 0}, {609, 240}, 511 - 190},
      {{163, 479, 799, 0}, {481, 240}, 511 - 318},
      // A pane starting at 159 still leaves the readout column.
      {{159, 479, 799, 0}, {559, 240}, 511 - 240 - 160},
  };
  for (const CASE& c : cases) {
    const RADAR_PANE p = T_RADAR_sPane(c.w);
    EXPECT_EQ(p.ptCentre.x, c.centre.x) << c.w.s32ClipLeft;
    EXPECT_EQ(p.ptCentre.y, c.centre.y) << c.w.s32ClipLeft;
    EXPECT_EQ(p.s32FirstColumn, c.s32FirstColumn) << c.w.s32ClipLeft;
    // Image column 511 lies on the centre.
    EXPECT_EQ(p.s32FirstX + (511 - p.s32FirstColumn), p.ptCentre.x) << c.w.s32ClipLeft;
  }
}

TEST_F(RadarViewDraw, EchoesLieAtTheirOffsetFromTheCentreInBothViews) {
  Echo(100, 50, 3);
  Echo(-200, -120, 9);
  Echo(0, 239, 8);
  Publish();
  for (const WINDOW_SPECIFICATION& w : {radar_scene::sFullView(), radar_scene::sSplitRightPane()}) {
    testframe::SCREEN s;
    g_sRadarView.eCurrentView = w.currentLayer;
    Draw(s.p(), w);
    const POINT c = T_RADAR_sPane(w.drawWindow).ptCentre;
    EXPECT_EQ(colAt(s.p(), c.x + 100, c.y + 50), PALETTE_1_ECHO) << w.currentLayer;
    EXPECT_EQ(colAt(s.p(), c.x, c.y + 239), GREY) << w.currentLayer;
    if (c.x - 200 >= w.drawWindow.s32ClipLeft) {
      EXPECT_EQ(colAt(s.p(), c.x - 200, c.y - 120), PALETTE_1_STRONGEST) << w.currentLayer;
    }
  }
}

TEST_F(RadarViewDraw, TheSplitPaneDrawsNothingLeftOfItsEdge) {
  Echo(-400, 0, 3);  // left of the split pane
  Publish();
  g_sRadarView.afEbl[0] = 270.0f;  // a line running out of the pane to the left
  g_sRadarView.afVrm[0] = 1.0f;
  g_sRadarView.eCurrentView = RADAR_PLUS_CHART_VIEW_PRIORITY;
  testframe::SCREEN s(0x1234);
  Draw(s.p(), radar_scene::sSplitRightPane());
  for (S32 x = 0; x < 419; ++x) {
    for (S32 y = 0; y < 480; ++y) ASSERT_EQ(colAt(s.p(), x, y), 0x1234) << x << " " << y;
  }
}

TEST_F(RadarViewDraw, ImageIndexesStayInsideTheImageForAnyPane) {
  // Every sample set: any pixel drawn from outside the image would show as
  // an address fault under the sanitizer, or as a stray colour here.
  std::memset(pImage.get(), 5, sizeof *pImage);
  Publish();
  for (U32 u32Width : {800u, 1400u, 2048u}) {
    // Larger than any pool block: the surface's buffer comes from the heap.
    std::vector<U32> buffer((u32Width + 2) * 1202 / 2, 0);
    BITMAP bitmap{};
    BITMAP* p = G_BUFFERS_pCreateBitmap(u32Width, 1200, &bitmap, buffer.data());
    ASSERT_LE(static_cast<size_t>(p->__u32PixelWidthOfBuffer) * p->__u32PixelHeightOfBuffer, buffer.size() * 2);
    const WINDOW_LOCATION w{0, 1199, static_cast<S32>(u32Width) - 1, 0};
    const RADAR_PANE pane = T_RADAR_sPane(w);
    T_RADAR_vDrawImage(p, pane, g_sRadarView.RadarImageData, 1);
    U32 u32Drawn = 0;
    for (S32 y = 0; y < 1200; ++y) {
      for (S32 x = 0; x < static_cast<S32>(u32Width); ++x) {
        const COLOR c = *G_PIXEL_pLogical(p, x, y);
        if (c == 0) continue;
        ++u32Drawn;
        const S32 a = pane.s32FirstColumn + (x - pane.s32FirstX);
        const S32 b = static_cast<S32>(RADAR_IMAGE_CENTRE) - pane.s32Height / 2 + y;
        ASSERT_TRUE(a >= 0 && a <= 1023 && b >= 0 && b <= 1023) << u32Width << ": " << x << " " << y;
      }
    }
    // The whole image where the pane is wider and taller than it, else the pane.
    EXPECT_EQ(u32Drawn, 1024u * std::min(1024u, u32Width)) << u32Width;
  }
}

TEST_F(RadarViewDraw, StandbyDrawsNoImageUnlessTimedTransmissionIsOn) {
  Echo(100, 0, 3);
  Publish();
  const POINT c = T_RADAR_sPane(radar_scene::sFullView().drawWindow).ptCentre;
  struct CASE {
    RADAR_STATE e;
    BOOLEAN bTimed;
    bool bDrawn;
  };
  for (const CASE& k : {CASE{RADAR_STATE_STANDBY, FALSE, false}, CASE{RADAR_STATE_STANDBY, TRUE, true},
                        CASE{RADAR_STATE_READY, FALSE, false}, CASE{RADAR_STATE_ACTIVE, FALSE, true},
                        CASE{RADAR_STATE_TUNING_DONE, FALSE, true}}) {
    g_sRadarView.eRadarState = k.e;
    Set(KEY_CRXT, k.bTimed);
    testframe::SCREEN s;
    Draw(s.p(), radar_scene::sFullView());
    EXPECT_EQ(colAt(s.p(), c.x + 100, c.y) == PALETTE_1_ECHO, k.bDrawn) << k.e << " " << k.bTimed;
  }
}

TEST_F(RadarViewDraw, EblAndSectorLinesPointByTheirBearing) {
  const POINT c = T_RADAR_sPane(radar_scene::sFullView().drawWindow).ptCentre;
  g_sRadarView.bRangeRingOverlayOn = FALSE;
  g_sRadarView.bBearingScaleOn = FALSE;
  Set(KEY_CRGN, 0);
  {
    // EBL 90 degrees: straight to the right, twice, one pixel apart in y.
    g_sRadarView.afEbl[0] = 90.0f;
    testframe::SCREEN s;
    Draw(s.p(), radar_scene::sFullView());
    for (S32 x = c.x + 1; x < 799; x += 37) {
      EXPECT_EQ(colAt(s.p(), x, c.y), 0x6E7E) << x;
      EXPECT_EQ(colAt(s.p(), x, c.y + 1), 0x6E7E) << x;
      EXPECT_NE(colAt(s.p(), x, c.y + 2), 0x6E7E) << x;
    }
    g_sRadarView.afEbl[0] = RADAR_EBL_VRM_UNSET;
  }
  {
    // Blanking limits at 256 (right) and 768 (left).
    g_sRadarView.u32SectorBlankingStart = 256;
    g_sRadarView.u32SectorBlankingEnd = 768;
    testframe::SCREEN s;
    Draw(s.p(), radar_scene::sFullView());
    const COLOR colLimit = COLOR_colEntry(36);
    for (S32 d = 10; d < 300; d += 29) {
      EXPECT_EQ(colAt(s.p(), c.x + d, c.y), colLimit) << d;
      EXPECT_EQ(colAt(s.p(), c.x - d, c.y), colLimit) << d;
    }
    // Not while the sector is being adjusted, nor below transmission.
    g_sRadarView.bSectorBlankingInProgress = TRUE;
    testframe::SCREEN s2;
    Draw(s2.p(), radar_scene::sFullView());
    EXPECT_NE(colAt(s2.p(), c.x + 50, c.y), colLimit);
  }
}

TEST_F(RadarViewDraw, UnsetOrUnusableEblVrmDrawNothing) {
  g_sRadarView.bRangeRingOverlayOn = FALSE;
  g_sRadarView.bBearingScaleOn = FALSE;
  testframe::SCREEN blank;
  Draw(blank.p(), radar_scene::sFullView());
  const std::vector<U16> want = testframe::vRows(blank.p());
  struct CASE {
    float fEbl, fVrm, fScale, fRange;
  };
  const float fScale = g_sRadarView.fPixelsPerMM.load();
  for (const CASE& k : {CASE{999.0f, 999.0f, fScale, 1.0f}, CASE{NaN, 0.0f, fScale, 1.0f},
                        CASE{999.0f, NaN, fScale, 1.0f}, CASE{std::numeric_limits<float>::infinity(), 999.0f, fScale, 1.0f},
                        CASE{999.0f, 0.5f, 0.0f, 1.0f}, CASE{999.0f, 0.5f, fScale, 0.0f},
                        CASE{999.0f, 0.5f, fScale, NaN}, CASE{999.0f, 1.0e30f, fScale, 1.0f}}) {
    g_sRadarView.afEbl[1] = k.fEbl;
    g_sRadarView.afVrm[1] = k.fVrm;
    g_sRadarView.fPixelsPerMM = k.fScale;
    g_sRadarView.fRadarRangeInNM = k.fRange;
    g_sRadarView.fRadarRangeInterval = 0.0f;  // no range box
    testframe::SCREEN s;
    Draw(s.p(), radar_scene::sFullView());
    // A set VRM of any size draws its readout; compare the picture above it.
    const std::vector<U16> got = testframe::vRows(s.p());
    for (size_t i = 0; i < static_cast<size_t>(480 - 100) * 800; ++i) {
      ASSERT_EQ(got[i], want[i]) << k.fEbl << " " << k.fVrm << " " << k.fScale << " " << k.fRange;
    }
  }
  EXPECT_EQ(T_RADAR_s32VrmDiameter(0.5f, 1.0f, fScale), 240);
  EXPECT_EQ(T_RADAR_s32VrmDiameter(0.5f, 1.0f, 0.0f), -1);
}

// The view task draws while the radar view task replaces its copy of the
// image; every frame shows one image whole.
TEST_F(RadarViewDraw, EveryFrameShowsOneWholeImage) {
  g_sRadarView.bRangeRingOverlayOn = FALSE;
  g_sRadarView.bBearingScaleOn = FALSE;
  std::atomic<bool> bStop{false};
  std::thread writer([&] {
    U8 v = 1;
    while (!bStop) {
      const std::lock_guard<std::mutex> lock(g_sRadarView.mtxRadarImage);
      std::memset(&g_sRadarView.RadarImageData, v, sizeof g_sRadarView.RadarImageData);
      v = v == 1 ? 7 : 1;
    }
  });
  const POINT c = T_RADAR_sPane(radar_scene::sFullView().drawWindow).ptCentre;
  U32 u32Mixed = 0;
  for (int i = 0; i < 40; ++i) {
    testframe::SCREEN s;
    Draw(s.p(), radar_scene::sFullView());
    const COLOR top = colAt(s.p(), c.x, 470), bottom = colAt(s.p(), c.x, 10);
    if (top != bottom) ++u32Mixed;
  }
  bStop = true;
  writer.join();
  EXPECT_EQ(u32Mixed, 0u);
}

TEST(RadarReadout, TextsOfRangesVrmAndEbl) {
  struct CASE {
    float f;
    const char* pcRange;
    const char* pcVrm;
  };
  const CASE cases[] = {
      {0.125f, "0.125", "0.125"}, {0.0625f, "0.062", "0.062"}, {0.25f, "0.25", "0.250"}, {0.75f, "0.75", "0.750"},
      {0.5f, "0.5", "0.500"},     {1.5f, "1.5", "1.500"},      {1.0f, "1", "1.000"},     {6.0f, "6", "6.000"},
      {48.0f, "48", "48"},        {0.3f, "0.300", "0.300"},    {3.96f, "3.960", "3.960"}, {12.5f, "12.500", "12"},
  };
  char ac[32];
  for (const CASE& c : cases) {
    T_RADAR_vFormatRange(c.f, ac, sizeof ac);
    EXPECT_STREQ(ac, c.pcRange) << c.f;
    T_RADAR_vFormatVrm(c.f, ac, sizeof ac);
    EXPECT_STREQ(ac, c.pcVrm) << c.f;
  }
  struct EBL {
    float f;
    const char* pc;
  };
  for (const EBL& e : {EBL{10.0f, "10\xBA"}, EBL{359.4f, "359\xBA"}, EBL{359.6f, "0\xBA"}, EBL{360.0f, "0\xBA"},
                       EBL{-90.0f, "270\xBA"}, EBL{NaN, "0\xBA"}}) {
    T_RADAR_vFormatEbl(e.f, ac, sizeof ac);
    EXPECT_STREQ(ac, e.pc) << e.f;
  }
}

TEST(RadarSector, MembershipByFillDirection) {
  struct CASE {
    U32 p, start, end;
    S8 dir;
    bool in;
  };
  const CASE cases[] = {
      {100, 50, 150, 1, true},   {49, 50, 150, 1, false},  {150, 50, 150, 1, true},  {100, 50, 150, -1, false},
      {10, 50, 150, -1, true},   {1000, 50, 150, -1, true}, {0, 1000, 20, 1, true},  {1010, 1000, 20, 1, true},
      {500, 1000, 20, 1, false}, {500, 1000, 20, -1, true}, {0, 1024, 10, 1, true},  {5, 5, 5, 1, true},
      {100, 50, 150, 0, false},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(T_RADAR_bInSector(c.p, c.start, c.end, c.dir) != FALSE, c.in)
        << c.p << " " << c.start << " " << c.end << " " << int{c.dir};
  }
}

// ---- golden frames ----

struct RadarViewGolden : RadarViewDraw {
  void SetUp() override {
    RadarViewDraw::SetUp();
    radar_scene::vPatternImage(pImage.get());
    radar_scene::vTransmitting(RADAR_VIEW_PRIORITY, 4, pImage.get());
    Set(KEY_CRGN, 128);
  }
  static void Check(const char* pcName, BITMAP* p) { testpng::vCheckGolden("radar", pcName, testframe::vRows(p)); }
};

TEST_F(RadarViewGolden, Palettes) {
  for (U32 u : {1u, 2u, 3u}) {
    g_sRadarView.eRadarColorPalette = static_cast<RADAR_COLOR_PALETTE>(u);
    testframe::SCREEN s;
    Draw(s.p(), radar_scene::sFullView());
    const char* apc[] = {"", "radar_palette_1", "radar_palette_2", "radar_palette_3"};
    Check(apc[u], s.p());
  }
}

TEST_F(RadarViewGolden, RingsAndBearingScaleOffAndOn) {
  struct CASE {
    BOOLEAN bRings, bScale;
    U32 u32RangeIdx;
    const char* pcName;
  };
  for (const CASE& c : {CASE{FALSE, FALSE, 4, "radar_rings_off_scale_off"}, CASE{TRUE, FALSE, 3, "radar_rings_3"},
                        CASE{FALSE, TRUE, 4, "radar_scale_only"}, CASE{TRUE, TRUE, 13, "radar_rings_6_scale"}}) {
    radar_scene::vTransmitting(RADAR_VIEW_PRIORITY, c.u32RangeIdx, pImage.get());
    g_sRadarView.bRangeRingOverlayOn = c.bRings;
    g_sRadarView.bBearingScaleOn = c.bScale;
    T_RADAR_vPreDrawView();
    testframe::SCREEN s;
    Draw(s.p(), radar_scene::sFullView());
    Check(c.pcName, s.p());
  }
}

TEST_F(RadarViewGolden, TwoEblVrmPairsWithBothReadoutColumns) {
  g_sRadarView.afEbl[0] = 45.0f;
  g_sRadarView.afVrm[0] = 0.5f;
  g_sRadarView.afEbl[1] = 200.0f;
  g_sRadarView.afVrm[1] = 0.875f;
  testframe::SCREEN s;
  Draw(s.p(), radar_scene::sFullView());
  Check("radar_two_pairs", s.p());
  // The split view's pane: the left column moves into it.
  g_sRadarView.eCurrentView = RADAR_PLUS_CHART_VIEW_PRIORITY;
  Set(KEY_CVEW, RADAR_PLUS_CHART_VIEW_PRIORITY);
  Set(KEY_SZRC, 40);
  testframe::SCREEN split;
  Draw(split.p(), radar_scene::sSplitRightPane());
  Check("radar_split_two_pairs", split.p());
}

TEST_F(RadarViewGolden, StandbyAndSimulationNotes) {
  WINDOW_SPECIFICATION w = radar_scene::sFullView();
  g_sRadarView.eRadarState = RADAR_STATE_STANDBY;
  g_sRadarView.bDisplayStandbyMessage = TRUE;
  testframe::SCREEN s;
  Draw(s.p(), w);
  T_RADAR_vDrawStandbyMessage(s.p(), &w);
  Check("radar_standby_note", s.p());

  g_sRadarView.eRadarState = RADAR_STATE_ACTIVE;
  g_sRadarView.bDisplayStandbyMessage = FALSE;
  g_sRadarView.bDisplaySimMessage = TRUE;
  testframe::SCREEN sim;
  Draw(sim.p(), w);
  T_RADAR_vDrawSimMessage(sim.p(), &w);
  T_RADAR_vDrawStandbyMessage(sim.p(), &w);  // hidden: draws nothing
  Check("radar_simulation_note", sim.p());
}

TEST_F(RadarViewGolden, AdjustmentOverlays) {
  WINDOW_SPECIFICATION w = radar_scene::sFullView();
  {
    g_sRadarView.bHeadingLineAdjustmentInProgress = TRUE;
    g_sRadarView.u32SavedHeadingLineAdjustment = 10;
    g_sRadarView.u32HeadingLineAdjustment = 1000;  // 34 positions anticlockwise: the line turns right
    testframe::SCREEN s;
    Draw(s.p(), w);
    T_RADAR_vDrawRadarOverlayLayer(s.p(), &w);
    Check("radar_overlay_heading_line", s.p());
    g_sRadarView.bHeadingLineAdjustmentInProgress = FALSE;
  }
  {
    g_sRadarView.afEbl[1] = 120.0f;
    g_sRadarView.afVrm[1] = 0.6f;
    g_sRadarView.u8EblVrm = 2;
    g_sRadarView.bEblVrmInProgress = TRUE;
    testframe::SCREEN s;
    Draw(s.p(), w);
    T_RADAR_vDrawRadarOverlayLayer(s.p(), &w);
    Check("radar_overlay_ebl_vrm", s.p());
    g_sRadarView.bEblVrmInProgress = FALSE;
    g_sRadarView.u8EblVrm = 0;
    g_sRadarView.afEbl[1] = RADAR_EBL_VRM_UNSET;
    g_sRadarView.afVrm[1] = RADAR_EBL_VRM_UNSET;
  }
  {
    g_sRadarView.bSectorBlankingInProgress = TRUE;
    g_sRadarView.eSectorBlankingState = SECTOR_BLANKING_STATE_END;
    g_sRadarView.u32SectorBlankingStart = 100;
    g_sRadarView.u32SectorBlankingEnd = 900;
    g_sRadarView.s8SectorFillDirection = -1;  // anticlockwise: the sector over the top
    testframe::SCREEN s;
    Draw(s.p(), w);
    T_RADAR_vDrawRadarOverlayLayer(s.p(), &w);
    Check("radar_overlay_sector_blanking", s.p());
  }
}

}  // namespace
