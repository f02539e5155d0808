// The chart pane: the saved frame serving small moves and turns, pre-rendered
// images placed where the test's Mercator arithmetic puts their land (North-
// Up and Head-Up), the corner texts in their cases, pasting with partial
// images, and the outline map with the chart task's pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "chart/u_chart_generic.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/phrases/g_phrases_t_chart_view_phrases.h"
#include "runtime/l_sema.h"
#include "t_chart_view_fixture.h"
#include "test_png.h"
#include "test_support.h"
#include "test_wait.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"

namespace {

using namespace chart_view_test;

// The boat moved by (dx, dy) metres and turned to a heading in Head-Up.
struct MOVE {
  const char* pcCase;
  S32 dx, dy;
  float fFrom, fTo;  // Head-Up headings of the two frames
  S32 nScaleTo;
  bool bSaved;  // the second frame comes from the saved frame
};

TEST_F(ChartViewTest, SavedFrameServesMovesUnderHalfAPixelAndTurnsUnderFiveDegrees) {
  Charts();
  const MOVE aMoves[] = {
      {"still", 0, 0, 0, 0, SCALE, true},
      {"15 m east (half a pixel is 16 m)", 15, 0, 0, 0, SCALE, true},
      {"16 m east", 16, 0, 0, 0, SCALE, false},
      {"15 m south", 0, -15, 0, 0, SCALE, true},
      {"17 m north", 0, 17, 0, 0, SCALE, false},
      {"4 degrees", 0, 0, 2, 6, SCALE, true},
      {"5 degrees", 0, 0, 2, 7, SCALE, false},
      {"359 to 0 is 1 degree", 0, 0, 359, 0, SCALE, true},
      {"357 to 3 is 6 degrees", 0, 0, 357, 3, SCALE, false},
      {"another scale", 0, 0, 0, 0, SCALE - 1, false},
  };
  test_settings::Set(KEY_SCOR, 1);  // Head-Up
  for (const MOVE& m : aMoves) {
    SCOPED_TRACE(m.pcCase);
    T_CHART_vInvalidateChartImages();
    test_settings::SetS(KEY_SNCS, SCALE);
    // An image for every heading and scale used, covering the pane.
    for (float f : {m.fFrom, m.fTo}) {
      for (S32 nScale : {SCALE, m.nScaleTo}) {
        PAINTED_IMAGE im;
        im.nRotation = static_cast<S32>(f);
        im.nScale = nScale;
        ASSERT_NE(pRenderImage(im), nullptr);
      }
    }
    Boat(BOAT, m.fFrom);
    s_stateMain.bInvalidateSavedBitmap = TRUE;
    Draw();
    ASSERT_EQ(s_stateMain.eSavedBitmapState.load(), SBS_COMPLETE);
    const CHART_VIEW_COUNTERS before = T_CHART_sViewCounters();
    Boat(POINT{BOAT.x + m.dx, BOAT.y + m.dy}, m.fTo);
    test_settings::SetS(KEY_SNCS, m.nScaleTo);
    Draw();
    const CHART_VIEW_COUNTERS after = T_CHART_sViewCounters();
    EXPECT_EQ(after.u32SavedFrames - before.u32SavedFrames, m.bSaved ? 1u : 0u);
    EXPECT_EQ(after.u32Pastes - before.u32Pastes, m.bSaved ? 0u : 1u);
    if (m.bSaved) {
      EXPECT_EQ(T_CHART_sSavedViewInfo().ptCenterMM.x, BOAT.x) << "the saved centre stays: no jitter";
    }
  }
}

TEST_F(ChartViewTest, ANewChartImageOrInvalidationRebuildsTheFrame) {
  Charts();
  ASSERT_NE(pRenderImage(PAINTED_IMAGE{}), nullptr);
  Draw();
  const U32 u32Pastes = T_CHART_sViewCounters().u32Pastes;
  Draw();
  EXPECT_EQ(T_CHART_sViewCounters().u32Pastes, u32Pastes) << "nothing new: the saved frame";
  s_stateMain.bBitmapUpdateAvailable = TRUE;
  Draw();
  EXPECT_EQ(T_CHART_sViewCounters().u32Pastes, u32Pastes + 1) << "the chart task has new pixels";
  EXPECT_FALSE(s_stateMain.bBitmapUpdateAvailable.load()) << "taken by the view";
  s_stateMain.bInvalidateSavedBitmap = TRUE;
  Draw();
  EXPECT_EQ(T_CHART_sViewCounters().u32Pastes, u32Pastes + 2);
  EXPECT_FALSE(s_stateMain.bInvalidateSavedBitmap.load());
  Pane(0, G_SCREEN_WIDTH - 1, NO_INFO_CHART_VIEW_PRIORITY);
  Draw();
  EXPECT_EQ(T_CHART_sViewCounters().u32Pastes, u32Pastes + 3) << "another view";
}

TEST_F(ChartViewTest, NorthUpAndHeadUpPlaceLandWhereMercatorPutsIt) {
  Charts();
  const struct {
    const char* pcCase;
    U32 u32Orientation;
    float fHeading;
  } aCases[] = {{"north-up", 0, 90.0f}, {"head-up at 90 degrees", 1, 90.0f}};
  const std::string sDir = TEST_sTempDir();
  for (const auto& c : aCases) {
    T_CHART_vInvalidateChartImages();
    test_settings::Set(KEY_SCOR, c.u32Orientation);
    Boat(BOAT, c.fHeading);
    const S32 nRotation = c.u32Orientation == 1 ? 90 : 0;
    PAINTED_IMAGE im;
    im.nRotation = nRotation;
    ASSERT_NE(pRenderImage(im), nullptr);
    Draw();
    ASSERT_EQ(T_CHART_sSavedViewInfo().nChartRotation, nRotation);
    const POINT ptCentre = T_CHART_sSavedViewInfo().CenterOffset;
    EXPECT_EQ(ptCentre.x, 160 + (G_SCREEN_WIDTH - 160) / 2) << "right of the readout column";
    EXPECT_EQ(ptCentre.y, G_SCREEN_HEIGHT / 2);
    const std::string sFile = sDir + "/" + (nRotation != 0 ? "head_up" : "north_up") + ".png";
    ASSERT_TRUE(testpng::bWritePng(sFile, reinterpret_cast<const U16*>(m_frame.pBuffer)));
    std::vector<U16> frame;
    ASSERT_TRUE(testpng::bReadPng(sFile, frame));
    vExpectLand(frame, ptCentre, nRotation, c.pcCase);
  }
}

TEST_F(ChartViewTest, CornerTextsAppearInTheirCases) {
  const auto& P = [](const PHRASE& p) { return p[0]; };
  using namespace T_CHART_VIEW_PHRASES;
  const struct {
    const char* pcCase;
    bool bCharts, bImage, bOffset;
    SINT iScaling;
    std::vector<const char*> lines;
  } aCases[] = {
      {"charts not set up", false, false, false, 0, {P(Loading_Charts)}},
      {"no chart for the view", true, false, false, 0, {P(No_Chart)}},
      {"an image of the map", true, true, false, 0, {}},
      {"an image beyond the map's scale", true, true, false, -1, {P(Overzoom)}},
      {"a map offset", true, true, true, 0, {P(Map_Offset_Active)}},
      {"a map offset, no chart", true, false, true, 0, {P(Map_Offset_Active), P(No_Chart)}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcCase);
    T_CHART_vResetChartView();
    T_CHART_vInvalidateChartImages();
    if (c.bCharts) Charts();
    test_settings::SetS(KEY_SCON, c.bOffset ? 200 : 0);
    test_settings::SetS(KEY_SCOT, 0);
    if (c.bImage) {
      PAINTED_IMAGE im;
      im.ptCentre = POINT{BOAT.x + (c.bOffset ? 200 : 0), BOAT.y};
      im.iScaling = c.iScaling;
      ASSERT_NE(pRenderImage(im), nullptr);
    }
    std::memset(m_pu32.get(), 0, G_SCREEN_WIDTH * G_SCREEN_HEIGHT * 2);
    Draw();
    S32 nLine = 0;
    for (const char* pc : c.lines) EXPECT_TRUE(bTextOnLine(m_frame, pc, ++nLine, G_SCREEN_HEIGHT)) << pc;
    for (const char* pc : {P(Loading_Charts), P(No_Chart), P(Overzoom), P(Map_Offset_Active)}) {
      if (std::find(c.lines.begin(), c.lines.end(), pc) != c.lines.end()) continue;
      for (S32 n = 1; n <= 3; ++n) EXPECT_FALSE(bTextOnLine(m_frame, pc, n, G_SCREEN_HEIGHT)) << pc << n;
    }
  }
}

TEST_F(ChartViewTest, PastingTakesTheBestImageAndFillsWhatItLacks) {
  Charts();
  const struct {
    const char* pcCase;
    POINT ptImage;
    U8 u8Type;
    bool bPasted, bCovered;
    S32 nBackgroundLeft;  // columns of the pane filled with the background
  } aCases[] = {
      {"centred", BOAT, 0, true, true, 0},
      {"the image 400 px east: the left of the pane lacks", POINT{BOAT.x + 400 * 32, BOAT.y}, 0, true, false,
       480 - 512 + 400},
      {"an image of the left pane of two", BOAT, 1, false, true, 0},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcCase);
    T_CHART_vInvalidateChartImages();
    PAINTED_IMAGE im;
    im.ptCentre = c.ptImage;
    im.u8Type = c.u8Type;
    ASSERT_NE(pRenderImage(im), nullptr);
    std::memset(m_pu32.get(), 0, G_SCREEN_WIDTH * G_SCREEN_HEIGHT * 2);
    BITMAP pane = m_frame;
    NAV_VIEW_INFO nvi{};
    nvi.pBitmap = &pane;
    nvi.ptOffsetCenterMM = BOAT;
    nvi.nChartScale = SCALE;
    nvi.CenterOffset = POINT{480, 240};
    T_CHART_vSetBorderPixels(320, 320, 240, 240);
    BOOLEAN bOverzoom = 2, bCovered = 2, bComplete = 2;
    const BOOLEAN bPasted =
        T_CHART_bRenderingAvailable(&nvi, 0, 0, &bOverzoom, &bCovered, &bComplete, TRUE, FALSE, 0);
    EXPECT_EQ(bPasted != FALSE, c.bPasted);
    if (!c.bPasted) {
      EXPECT_EQ(At(400, 240), 0) << "nothing drawn";
      continue;
    }
    EXPECT_EQ(bCovered != FALSE, c.bCovered);
    EXPECT_TRUE(bComplete);
    EXPECT_FALSE(bOverzoom);
    EXPECT_EQ(nvi.nPixelsPerMMM, PPM);
    for (S32 x = 0; x < G_SCREEN_WIDTH; x += 7) {
      const COLOR col = At(x, 100);
      if (x < c.nBackgroundLeft) {
        EXPECT_EQ(col, BACKGROUND) << x;
      } else {
        EXPECT_TRUE(col == LAND || col == WATER) << x;
      }
    }
  }
}

TEST_F(ChartViewTest, PopupChartLeavesOnlyTheBackgroundUntilAnotherMenu) {
  Charts();
  ASSERT_NE(pRenderImage(PAINTED_IMAGE{}), nullptr);
  T_CHART_vEnableChartInPopupWindow(TRUE);
  test_settings::Set(KEY_CMNU, 13);
  Draw();
  EXPECT_EQ(At(600, 100), BACKGROUND);
  EXPECT_EQ(T_CHART_sViewCounters().u32Pastes, 0u);
  test_settings::Set(KEY_CMNU, 2);
  Draw();
  EXPECT_EQ(T_CHART_sViewCounters().u32Pastes, 1u) << "the pop-up is switched off";
  T_CHART_vEnableChartInPopupWindow(FALSE);
  EXPECT_TRUE(s_bInvalidateChartImages.load());
  EXPECT_TRUE(s_stateMain.bInvalidateSavedBitmap.load());
}

TEST_F(ChartViewTest, UnreadableSettingsLeaveTheBackgroundOnly) {
  Charts();
  ASSERT_NE(pRenderImage(PAINTED_IMAGE{}), nullptr);
  for (FOURCHARID id : {KEY_SCOR.id, KEY_SNCS.id, KEY_ILAT.id}) {
    H_DATABASE_vDeleteEntry(id);
    std::memset(m_pu32.get(), 0, G_SCREEN_WIDTH * G_SCREEN_HEIGHT * 2);
    Draw();
    EXPECT_EQ(At(600, 100), BACKGROUND);
    EXPECT_EQ(At(790, 470), BACKGROUND) << "no texts";
    test_settings::Set(KEY_SCOR, 0);
    test_settings::SetS(KEY_SNCS, SCALE);
    Boat(BOAT, 0.0f);
  }
  EXPECT_EQ(T_CHART_sViewCounters().u32Pastes, 0u);
}

TEST_F(ChartViewTest, SplitPanesCopyTheirOwnColumns) {
  std::vector<U32> source(G_SCREEN_WIDTH * G_SCREEN_HEIGHT / 2);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<U32>(i * 2654435761u);
  BITMAP src{};
  (void)G_BUFFERS_pCreateBitmap(G_SCREEN_WIDTH, G_SCREEN_HEIGHT, &src, source.data());
  for (const auto& w : {WINDOW_LOCATION{0, 479, 799, 0}, WINDOW_LOCATION{400, 479, 799, 0},
                        WINDOW_LOCATION{0, 479, 399, 0}}) {
    std::memset(m_pu32.get(), 0, G_SCREEN_WIDTH * G_SCREEN_HEIGHT * 2);
    m_window.drawWindow = w;
    T_CHART_vCopyBitmap(&m_frame, &src, &m_window);
    for (S32 y = 0; y < G_SCREEN_HEIGHT; y += 13) {
      for (S32 x = 0; x < G_SCREEN_WIDTH; x += 3) {
        const bool bIn = x >= w.s32ClipLeft && x <= w.s32ClipRight;
        EXPECT_EQ(At(x, y), bIn ? colGet(&src, x, y) : 0) << x << "," << y;
      }
    }
  }
}

}  // namespace
