// The Plumbscope zoom window: active only with the cursor on in a Plumbscope
// pane and a factor chosen, placed by the cursor's quarter of the pane,
// rebuilt only when something moved, its columns interpolated between stored
// columns and its channels merged by the beam-width setting, its depth marks
// kept inside the column and its size inside its buffers; the frame, window
// and guide marks as drawn, and golden frames of the window and of the
// enhance dialog.
#include <gtest/gtest.h>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "history_fixture.h"
#include "runtime/color.h"
#include "sonar_golden.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/t_n_history_enhance.h"
#include "sonar_view/t_n_history_pkzoom.h"
#include "ui/g_bmp.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"

namespace {

using namespace history_test;

constexpr COLOR GROUND = 0x18E3;

class PkZoom : public HistoryFixture {
 protected:
  void SetUp() override {
    HistoryFixture::SetUp();
    COLOR_vResetColorTable();
    StartUnit(15);
    ShowView(PLUMBSCOPE_VIEW_PRIORITY);
    {
      L_MUTEX_GUARD guard(RES_S_INFO);
      SonarViewInfo.Window[0].u32UpperSample = 0;
      SonarViewInfo.Window[0].u32LowerSample = 958;  // two samples a row
      SonarViewInfo.u32DepthLines = 0;
    }
    // Quad side beams: the two channels come from beams 2 and 3.
    s_u8CurrentSelectedTransducer[1].store(2);
    Set(KEY_ICAC, TRUE);
    m_p = G_BUFFERS_pCreateFullScreenBitmap();
    ASSERT_NE(m_p, nullptr);
    G_BMP_vSet(m_p, GROUND);
  }
  void TearDown() override {
    G_BUFFERS_vFreeFullScreenBitmap(m_p);
    HistoryFixture::TearDown();
  }
  // Every stored column of both channels: samples by column index.
  static void Fill(U8 (*pfLeft)(U32 k), U8 (*pfRight)(U32 k)) {
    L_MUTEX_GUARD guard(RES_TSU);
    for (BEAM b : {BEAM_IMAGING_LEFT, BEAM_IMAGING_RIGHT}) {
      TSUStore[b].u32NextFreeColumn = 300;
      for (U32 k = 0; k < TSU_COLUMNS; ++k) {
        TSU_STORE_COLUMN& c = TSUStore[b].aTsuStore[k];
        c.u8SampleFactor = 1;
        c.u32SamplesInStore = 1500;
        memset(c.au8Data, (b == BEAM_IMAGING_LEFT ? pfLeft : pfRight)(k), c.u32SamplesInStore);
      }
    }
  }
  // A picture with depth and time in it: bands of echo down each column,
  // moving with the column index, the right channel weaker.
  static void FillBands() {
    L_MUTEX_GUARD guard(RES_TSU);
    for (BEAM b : {BEAM_IMAGING_LEFT, BEAM_IMAGING_RIGHT}) {
      TSUStore[b].u32NextFreeColumn = 300;
      for (U32 k = 0; k < TSU_COLUMNS; ++k) {
        TSU_STORE_COLUMN& c = TSUStore[b].aTsuStore[k];
        c.u8SampleFactor = 1;
        c.u32SamplesInStore = 1500;
        for (U32 j = 0; j < c.u32SamplesInStore; ++j) {
          const U32 u32Band = (j + 3 * k) % 160;
          c.au8Data[j] = static_cast<U8>(u32Band < 80 ? u32Band * 3 : 0) / (b == BEAM_IMAGING_LEFT ? 1 : 2);
        }
      }
    }
  }
  static WINDOW_SPECIFICATION Spec(LAYER_ID eView = PLUMBSCOPE_VIEW_PRIORITY, WINDOW_LOCATION pane = {0, 479, 799, 0},
                                   SPLIT_WINDOW_TYPE eSide = SPLIT_FULL_WINDOW) {
    return WINDOW_SPECIFICATION{eView, eSide, eSide, pane, FALSE, 0};
  }
  static BOOLEAN Update(S32 x, S32 y, U32 u32Ipkz, WINDOW_SPECIFICATION spec = Spec()) {
    SetS(KEY_ICPX, x);
    SetS(KEY_ICPY, y);
    Set(KEY_IPKZ, u32Ipkz);
    return T_N_HISTORY_bUpdatePkZoomWindow(&spec);
  }
  // The colour a merged sample takes in the Plumbscope picture.
  static COLOR Colour(U8 u8Sample) {
    COLOR c = 0;
    S_GRAYSCALE_vCategorize(&u8Sample, &c, 1, &g_sHistory.PlumbscopeGrayScaleTable, 1, 0);
    return c;
  }
  // How many pixels of the window's bitmap have the colour.
  static int Count(COLOR c) {
    const BITMAP* p = PkZoomWin.pBitmap;
    int n = 0;
    for (S32 y = 0; y < p->pixels_high; ++y) {
      for (S32 x = 0; x < p->pixels_wide; ++x) n += G_PIXEL_colorGetPhysicalPixel(p, x, y) == c;
    }
    return n;
  }
  BITMAP* m_p = nullptr;
};

U8 u8Forty(U32) { return 40; }
U8 u8TwoHundred(U32) { return 200; }
U8 u8Alternate(U32 k) { return k % 2 == 0 ? 0 : 240; }

TEST_F(PkZoom, ActiveOnlyWithTheCursorAndAFactor) {
  Fill(u8Forty, u8Forty);
  struct CASE {
    U32 u32Ipkz;
    bool bCursor;
    LAYER_ID eView;
    SPLIT_WINDOW_TYPE eSide;
    BOOLEAN bActive;
    S32 s32Factor;
  };
  const CASE aCases[] = {
      {0, true, PLUMBSCOPE_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FALSE, 0},
      {1, true, PLUMBSCOPE_VIEW_PRIORITY, SPLIT_FULL_WINDOW, TRUE, 2},
      {2, true, PLUMBSCOPE_VIEW_PRIORITY, SPLIT_FULL_WINDOW, TRUE, 4},
      {3, true, PLUMBSCOPE_VIEW_PRIORITY, SPLIT_FULL_WINDOW, TRUE, 6},
      {4, true, PLUMBSCOPE_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FALSE, 0},
      {2, false, PLUMBSCOPE_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FALSE, 0},
      {2, true, SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FALSE, 0},
      {2, true, PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, FALSE, 0},
      {2, true, PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, TRUE, 4},
      {2, true, CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, TRUE, 4},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE("IPKZ " + std::to_string(c.u32Ipkz) + " view " + std::to_string(c.eView));
    Set(KEY_ICAC, c.bCursor ? TRUE : FALSE);
    const WINDOW_SPECIFICATION spec = Spec(c.eView, {0, 479, 799, 0}, c.eSide);
    EXPECT_EQ(Update(500, 240, c.u32Ipkz, spec), c.bActive);
    S32 s32Factor = -1, s32Offset = -1;
    WINDOW_SPECIFICATION drawn = spec;
    EXPECT_EQ(T_N_HISTORY_bDrawPkZoomWindow(m_p, &drawn, &s32Factor, &s32Offset), c.bActive);
    EXPECT_EQ(s32Factor, c.s32Factor);
    EXPECT_EQ(s32Offset, 0);
  }
}

TEST_F(PkZoom, PlacedByTheCursorsQuarterOfThePane) {
  Fill(u8Forty, u8Forty);
  struct CASE {
    S32 x, y;
    S32 wx, wy;
  };
  // The pane right of the readout column: 160 to 799 (639 wide), 0 to 479;
  // the window is 309 x 229 inside a 319 x 239 quarter-pane box.
  const CASE aCases[] = {
      {200, 240, 165, 126},  // left quarter: at the pane's left edge
      {780, 240, 485, 126},  // right quarter: at its right edge
      {500, 240, 346, 126},  // otherwise a quarter pane left of the cursor
      {500, 50, 346, 5},     // near the bottom: on it
      {500, 470, 346, 245},  // near the top: under it
      {500, 479, 346, 245},
  };
  for (const CASE& c : aCases) {
    ASSERT_TRUE(Update(c.x, c.y, 1));
    EXPECT_EQ(PkZoomWin.ptWindow.x, c.wx) << c.x << ", " << c.y;
    EXPECT_EQ(PkZoomWin.ptWindow.y, c.wy) << c.x << ", " << c.y;
    EXPECT_EQ(PkZoomWin.s32ZoomWidth, 309);
    EXPECT_EQ(PkZoomWin.s32ZoomHeight, 229);
  }
}

TEST_F(PkZoom, RebuiltOnlyWhenSomethingMoved) {
  Fill(u8Forty, u8Forty);
  ASSERT_TRUE(Update(500, 240, 1));
  const U32 u32First = T_N_HISTORY_u32PkZoomRebuilds();
  struct STEP {
    S32 x, y;
    U32 u32Ipkz;
    bool bForce;
    bool bRebuilt;
  };
  for (const STEP& s :
       {STEP{500, 240, 1, false, false}, STEP{501, 240, 1, false, true}, STEP{501, 240, 1, false, false},
        STEP{501, 240, 2, false, true}, STEP{501, 240, 2, true, true}, STEP{501, 240, 2, false, false}}) {
    const U32 u32Before = T_N_HISTORY_u32PkZoomRebuilds();
    if (s.bForce) PkZoomWin.bForceUpdate = TRUE;
    ASSERT_TRUE(Update(s.x, s.y, s.u32Ipkz));
    EXPECT_EQ(T_N_HISTORY_u32PkZoomRebuilds() - u32Before, s.bRebuilt ? 1u : 0u) << s.x << " IPKZ " << s.u32Ipkz;
  }
  EXPECT_GT(T_N_HISTORY_u32PkZoomRebuilds(), u32First);
  // A colouring change in the history task forces the next one.
  const U32 u32Before = T_N_HISTORY_u32PkZoomRebuilds();
  Notify(KEY_SDSS, 12);
  ASSERT_TRUE(Update(501, 240, 2));
  EXPECT_EQ(T_N_HISTORY_u32PkZoomRebuilds() - u32Before, 1u);
}

TEST_F(PkZoom, ChannelsMergedByTheBeamWidth) {
  Fill(u8Forty, u8TwoHundred);
  struct CASE {
    S32 s32BeamWidth;  // -1: no setting
    U8 u8Merged;
  };
  for (const CASE& c : {CASE{0, 40}, CASE{1, (166 * 40 + 90 * 200) >> 8}, CASE{2, 200}, CASE{-1, 200}}) {
    if (c.s32BeamWidth < 0) {
      H_DATABASE_vDeleteEntry(KEY_SDBW);
    } else {
      Set(KEY_SDBW, static_cast<U32>(c.s32BeamWidth));
    }
    PkZoomWin.bForceUpdate = TRUE;
    ASSERT_TRUE(Update(500, 240, 1));
    // Every row but the deepest, where the right channel's last sample is 0.
    const int nPixels = PkZoomWin.s32ZoomWidth * (PkZoomWin.s32ZoomHeight - 1);
    EXPECT_EQ(Count(Colour(c.u8Merged)), nPixels) << "SDBW " << c.s32BeamWidth;
  }
}

// Columns alternate between 0 and 240: at factor 2 every other zoom column
// lies half-way between two stored columns.
TEST_F(PkZoom, ZoomColumnsInterpolateBetweenStoredColumns) {
  Fill(u8Alternate, u8Alternate);
  ASSERT_TRUE(Update(500, 240, 1));
  const int nHalf = Count(Colour(120));
  EXPECT_GT(nHalf, 0);
  EXPECT_NEAR(nHalf, PkZoomWin.s32ZoomWidth / 2 * PkZoomWin.s32ZoomHeight, 2 * PkZoomWin.s32ZoomHeight);
  EXPECT_GT(Count(Colour(240)), 0);
}

// Depth lines mark only the rows of the zoom column they fall in: at this
// cursor the second line's row, the first and third lie outside.
TEST_F(PkZoom, DepthMarksOnlyInsideTheColumn) {
  Fill(u8Forty, u8Forty);
  for (U32 u32Palette : {6u, 2u}) {
    {
      L_MUTEX_GUARD guard(RES_S_INFO);
      SonarViewInfo.u32DepthLines = 3;
      g_sHistory.s_u32PKColor = u32Palette;
    }
    PkZoomWin.bForceUpdate = TRUE;
    ASSERT_TRUE(Update(500, 240, 1));
    const COLOR cMark = gCOLOR_pcolColorTable[u32Palette == 2 ? 32 : 35];
    const BITMAP* p = PkZoomWin.pBitmap;
    int nMarkedRows = 0;
    for (S32 y = 0; y < p->pixels_high; ++y) {
      int n = 0;
      for (S32 x = 0; x < p->pixels_wide; ++x) n += G_PIXEL_colorGetPhysicalPixel(p, x, y) == cMark;
      if (n == p->pixels_wide) {
        ++nMarkedRows;
        EXPECT_EQ(y, 111) << "palette " << u32Palette;
      }
    }
    EXPECT_EQ(nMarkedRows, 1) << "palette " << u32Palette;
  }
}

// A pane larger than the screen still builds a window within its 320 x 240
// buffer and 320-sample columns; a pane without the Plumbscope window's
// picture is active but empty.
TEST_F(PkZoom, SizeHeldToItsBuffersAndMissingPictureLeftEmpty) {
  Fill(u8Forty, u8Forty);
  ASSERT_TRUE(Update(1200, 600, 1, Spec(PLUMBSCOPE_VIEW_PRIORITY, {0, 1400, 2400, 0})));
  EXPECT_EQ(PkZoomWin.s32ZoomWidth, static_cast<S32>(PK_ZOOM_MAX_WIDTH));
  EXPECT_EQ(PkZoomWin.s32ZoomHeight, static_cast<S32>(PK_ZOOM_MAX_HEIGHT));
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    s_sBeamInfo[BEAM_COMPOSITE_IMAGING].pMain = nullptr;
  }
  ASSERT_TRUE(Update(500, 240, 2));
  EXPECT_EQ(Count(gCOLOR_pcolColorTable[0]), PkZoomWin.s32ZoomWidth * PkZoomWin.s32ZoomHeight);
}

TEST_F(PkZoom, DrawnWithFrameAndGuideMarks) {
  FillBands();
  ASSERT_TRUE(Update(500, 240, 1));
  WINDOW_SPECIFICATION spec = Spec();
  ASSERT_TRUE(T_N_HISTORY_bDrawPkZoomWindow(m_p, &spec, nullptr, nullptr));
  const S32 wx = PkZoomWin.ptWindow.x, wy = PkZoomWin.ptWindow.y;
  auto at = [this](S32 x, S32 y) { return G_PIXEL_colorGetPhysicalPixel(m_p, x, 479 - y); };
  EXPECT_EQ(at(wx - 5, wy - 5), gCOLOR_pcolColorTable[35]);
  EXPECT_EQ(at(wx - 3, wy - 3), gCOLOR_pcolColorTable[36]);
  EXPECT_EQ(at(wx - 3, wy + 100), gCOLOR_pcolColorTable[36]);
  // Buffer row y of the window lands on row wy + y: the deepest at the bottom.
  for (S32 y : {0, 50, 228}) {
    for (S32 x : {0, 1, 308}) {
      EXPECT_EQ(at(wx + x, wy + y), G_PIXEL_colorGetPhysicalPixel(PkZoomWin.pBitmap, x, y)) << x << ", " << y;
    }
  }
  // Guide marks in line with the cursor (500, 240): above and below the
  // window at x 499, left and right of it at row 239.
  EXPECT_EQ(at(500, wy - 20), gCOLOR_pcolColorTable[36]);
  EXPECT_EQ(at(500, wy + PkZoomWin.s32ZoomHeight + 20), gCOLOR_pcolColorTable[36]);
  EXPECT_EQ(at(wx - 20, 240), gCOLOR_pcolColorTable[36]);
  EXPECT_EQ(at(wx + PkZoomWin.s32ZoomWidth + 20, 240), gCOLOR_pcolColorTable[36]);
  EXPECT_EQ(at(150, 100), GROUND) << "nothing outside the window's box and marks";
  sonar_golden::vCompare("pkzoom_window", m_p);
}

TEST_F(PkZoom, EnhanceDialogCentredWithItsRows) {
  Set(KEY_SDSS, 20);
  Set(KEY_SDSN, 7);
  Set(KEY_SDSL, 0);
  g_sHistory.s_s32PkActiveDialogItem = 1;
  WINDOW_SPECIFICATION spec = Spec();
  T_N_HISTORY_vRenderPkEnhance(m_p, &spec);
  const PK_ENHANCE_LAYOUT a = T_N_HISTORY_sPkEnhanceLayout();
  EXPECT_EQ(a.x, 480 - a.s32Width / 2);
  EXPECT_EQ(a.y, 1);
  EXPECT_EQ(a.s32Height, 70);
  auto text = [this](S32 x0, S32 x1, S32 y0, S32 y1) {
    int n = 0;
    for (S32 y = y0; y <= y1; ++y) {
      for (S32 x = x0; x <= x1; ++x) n += G_PIXEL_colorGetPhysicalPixel(m_p, x, 479 - y) == gCOLOR_pcolColorTable[131];
    }
    return n;
  };
  // The selected row (sensitivity at 20): its left arrow, no right arrow.
  const S32 yBox = a.y + 49 - 2;
  const S32 xRight = a.x + a.s32Width - 12;
  EXPECT_GT(
      text(a.x + a.s32Width - 19 - a.s32ValueWidth - 7, a.x + a.s32Width - 19 - a.s32ValueWidth, yBox + 2, yBox + 15),
      0);
  EXPECT_EQ(text(xRight, xRight + 7, yBox + 2, yBox + 15), 0);
  sonar_golden::vCompare("pk_enhance_dialog", m_p);
  // Sharpness selected at 0 ("Off"): a right arrow only.
  G_BMP_vSet(m_p, GROUND);
  g_sHistory.s_s32PkActiveDialogItem = 3;
  T_N_HISTORY_vRenderPkEnhance(m_p, &spec);
  const S32 yBox3 = a.y + 7 - 2;
  EXPECT_GT(text(xRight, xRight + 7, yBox3 + 2, yBox3 + 15), 0);
  EXPECT_EQ(text(a.x + a.s32Width - 19 - a.s32ValueWidth - 7, a.x + a.s32Width - 19 - a.s32ValueWidth - 1, yBox3 + 2,
                 yBox3 + 15),
            0);
}

}  // namespace
