// Total repaint from the column stores: echoes land at the rows of the
// window's range, a range change repaints every stored column at the new
// range, bottom black with its hold, the Plumbscope beam widths, the
// transducer-2 side gain, the dual-frequency blend, and a repaint cut short
// by a view change; and the window drawn into the frame with a golden frame.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "history_fixture.h"
#include "runtime/color.h"
#include "sonar/s_fresamp.h"
#include "sonar_golden.h"
#include "sonar_view/t_n_history_overlay.h"
#include "sonar_view/t_n_history_repaint.h"
#include "ui/g_bmp.h"
#include "ui/g_buffers.h"
#include "ui/t_view.h"

namespace {

using namespace history_test;

constexpr U32 HIGH = 480;

class Repaint : public HistoryFixture {
 protected:
  void SetUp() override {
    HistoryFixture::SetUp();
    COLOR_vResetColorTable();
    StartUnit();
    ShowView(SONAR_VIEW_PRIORITY);
    vNoViewChange();
    s_u8Factor = 1;
    Set(KEY_SDSL, 0);
    for (BEAM b = 0; b < SONAR_BEAMS; ++b) vEmptyStore(b);
    S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&g_sHistory.StandardBeamGrayScaleTable, POST_PROCESS_NONE, 0, 255,
                                                140);
  }
  void TearDown() override {
    for (BEAM b = 0; b < SONAR_BEAMS; ++b) vEmptyStore(b);
    HistoryFixture::TearDown();
  }
  // Accumulator samples per stored byte of the columns stored next.
  static inline U8 s_u8Factor = 1;
  // A frame begins: no view change pending.
  static void vNoViewChange() {
    BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
    T_VIEW_vComposeFrame(p);
    G_BUFFERS_vFreeFullScreenBitmap(p);
  }
  static void vEmptyStore(BEAM b) {
    L_MUTEX_GUARD guard(RES_TSU);
    TSUStore[b].u32NextFreeColumn = 0;
    TSUStore[b].u32ColumnsInUse = 0;
    for (TSU_STORE_COLUMN& c : TSUStore[b].aTsuStore) S_TSU_vResetColumn(&c);
    for (TSU_STORE_COLUMN& c : TSUStore[b].aTsuStore) c.u8SampleFactor = 0;
  }
  // Appends a column of level u8Level with an echo of u8Echo over three
  // samples at fEchoMetres (none when 0) and that bottom depth.
  static void vStore(BEAM b, float fEchoMetres, U8 u8Echo = 255, U8 u8Level = 0, float fDepth = -1.0f) {
    L_MUTEX_GUARD guard(RES_TSU);
    FULL_SCREEN_TSU& s = TSUStore[b];
    TSU_STORE_COLUMN& c = s.aTsuStore[s.u32NextFreeColumn];
    c.u8SampleFactor = s_u8Factor;
    c.u32SamplesInStore = 2000;
    memset(c.au8Data, u8Level, c.u32SamplesInStore);
    if (fEchoMetres > 0.0f) {
      const U32 k = S_SONAR_u32DepthToSample(fEchoMetres, g_u32SpeedOfSoundInWater) / s_u8Factor;
      for (U32 i = k; i < k + 3 && i < c.u32SamplesInStore; ++i) c.au8Data[i] = u8Echo;
    }
    c.fDepthMetres = fDepth < 0.0f ? fEchoMetres : fDepth;
    c.u32SmoothedDepthInSamples = S_SONAR_u32DepthToSample(c.fDepthMetres, g_u32SpeedOfSoundInWater);
    c.bNoiseTooHighForBlend = FALSE;
    s.u32NextFreeColumn = (s.u32NextFreeColumn + 1) % TSU_COLUMNS;
    s.u32ColumnsInUse = std::min<U32>(s.u32ColumnsInUse + 1, TSU_COLUMNS);
  }
  // Window 0's record showing a beam from 0 to fLower metres.
  static SONAR_WINDOW Range(BEAM b, float fLower) {
    SONAR_WINDOW w = Window(0);
    w.Beam = b;
    w.fUpperDisplayedMetres = 0.0f;
    w.fLowerDisplayedMetres = fLower;
    w.u32UpperSample = 0;
    w.u32LowerSample = S_SONAR_u32DepthToSample(fLower, g_u32SpeedOfSoundInWater);
    w.u32UpperDigits = 0;
    w.u32LowerDigits = static_cast<U32>(fLower + 0.5f);
    return w;
  }
  // Bitmap pixel of the window: column counted back from the newest (0),
  // buffer row i from the top.
  static COLOR At(const SONAR_WINDOW& w, U32 u32Back, U32 i) {
    const BITMAP* p = w.ScreenHistory.pBmp;
    const U32 P = static_cast<U32>(p->pixels_wide);
    const U32 n = T_N_HISTORY_u32NextFreeColumn(&w);
    const U32 x = (n + 2 * P - 1 - u32Back) % P;
    return reinterpret_cast<const U16*>(p->pBuffer)[i * p->__u32PixelWidthOfBuffer + x];
  }
  static COLOR Colour(U8 u8Value, const GRAYSCALE_TABLE* pTable = &g_sHistory.StandardBeamGrayScaleTable,
                      S8 s8Gain = 0) {
    COLOR c = 0;
    S_GRAYSCALE_vCategorize(&u8Value, &c, 1, pTable, 1, s8Gain);
    return c;
  }
  // The rows of a column that show the echo colour.
  static std::vector<U32> EchoRows(const SONAR_WINDOW& w, U32 u32Back, COLOR c) {
    std::vector<U32> v;
    for (U32 i = 0; i < HIGH; ++i) {
      if (At(w, u32Back, i) == c) v.push_back(i);
    }
    return v;
  }
};

TEST_F(Repaint, EveryStoredColumnAtTheNewRange) {
  for (int i = 0; i < 900; ++i) vStore(BEAM_200, 15.0f);
  const COLOR cEcho = Colour(255);
  const SONAR_WINDOW w30 = Range(BEAM_200, 30.0f);
  ASSERT_TRUE(vTotalScreenUpdate(&w30, HIGH, 800, POST_PROCESS_NONE, FALSE));
  for (U32 back : {0u, 400u, 799u}) {
    const std::vector<U32> rows = EchoRows(w30, back, cEcho);
    ASSERT_FALSE(rows.empty()) << back;
    EXPECT_NEAR(rows.front(), 240, 2) << back;
  }
  // The range doubles: the same columns, all of them, at half the row.
  const SONAR_WINDOW w60 = Range(BEAM_200, 60.0f);
  ASSERT_TRUE(vTotalScreenUpdate(&w60, HIGH, 800, POST_PROCESS_NONE, FALSE));
  for (U32 back : {0u, 400u, 799u}) {
    const std::vector<U32> rows = EchoRows(w60, back, cEcho);
    ASSERT_FALSE(rows.empty()) << back;
    EXPECT_NEAR(rows.front(), 120, 2) << back;
    EXPECT_EQ(At(w60, back, 240), Colour(0)) << back;
  }
}

TEST_F(Repaint, EmptyColumnsAndNarrowRepaintsLeaveTheRestAlone) {
  const SONAR_WINDOW w = Range(BEAM_200, 30.0f);
  G_BMP_vSet(w.ScreenHistory.pBmp, 0x1234);
  for (int i = 0; i < 10; ++i) vStore(BEAM_200, 15.0f);
  ASSERT_TRUE(vTotalScreenUpdate(&w, HIGH, 100, POST_PROCESS_NONE, FALSE));
  EXPECT_EQ(At(w, 0, 0), Colour(0));
  EXPECT_EQ(At(w, 9, 0), Colour(0));
  EXPECT_EQ(At(w, 10, 0), 0x1234);  // stored, never filled
  EXPECT_EQ(At(w, 150, 0), 0x1234);  // beyond the width asked
  SONAR_WINDOW none = w;
  none.Beam = BEAM_NONE;
  EXPECT_TRUE(vTotalScreenUpdate(&none, HIGH, 800, POST_PROCESS_NONE, FALSE));
  EXPECT_TRUE(vTotalScreenUpdate(&w, HIGH, 0, POST_PROCESS_NONE, FALSE));
}

TEST_F(Repaint, BottomBlackAndItsHold) {
  S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&g_sHistory.StandardBeamGrayScaleTable, POST_PROCESS_BOTTOM_BLACK, 0,
                                              255, 140);
  const SONAR_WINDOW w = Range(BEAM_200, 30.0f);
  // Oldest first: a bottom at 15 m, six columns without depth, a bottom
  // above the window's top edge (none would be above 0: take the edge itself).
  vStore(BEAM_200, 15.0f, 255, 60);
  for (int i = 0; i < 6; ++i) vStore(BEAM_200, 0.0f, 255, 60);
  const COLOR cWater = Colour(60);
  ASSERT_TRUE(vTotalScreenUpdate(&w, HIGH, 7, POST_PROCESS_BOTTOM_BLACK, FALSE));
  struct CASE {
    U32 u32Back;
    bool bBlack;
  };
  for (const CASE c : {CASE{6, true}, CASE{5, true}, CASE{1, true}, CASE{0, false}}) {
    EXPECT_EQ(At(w, c.u32Back, 100), cWater) << c.u32Back;
    EXPECT_EQ(At(w, c.u32Back, 400) != cWater, c.bBlack) << c.u32Back;
  }
  // A bottom at or above the upper edge blackens nothing.
  SONAR_WINDOW deep = w;
  deep.fUpperDisplayedMetres = 20.0f;
  deep.u32UpperSample = S_SONAR_u32DepthToSample(20.0f, g_u32SpeedOfSoundInWater);
  vStore(BEAM_200, 0.0f, 255, 60, 10.0f);
  ASSERT_TRUE(vTotalScreenUpdate(&deep, HIGH, 1, POST_PROCESS_BOTTOM_BLACK, FALSE));
  EXPECT_EQ(At(deep, 0, 400), cWater);
  // Not asked for: nothing black.
  vStore(BEAM_200, 15.0f, 255, 60);
  ASSERT_TRUE(vTotalScreenUpdate(&w, HIGH, 1, POST_PROCESS_NONE, FALSE));
  EXPECT_EQ(At(w, 0, 400), cWater);
}

TEST_F(Repaint, PlumbscopeBeamWidthsAndSideGain) {
  const GRAYSCALE_TABLE* pTable = &g_sHistory.PlumbscopeGrayScaleTable;
  S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&g_sHistory.PlumbscopeGrayScaleTable, POST_PROCESS_NONE, 0, 255, 140);
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    for (BEAM b : {BEAM_IMAGING_LEFT, BEAM_IMAGING_RIGHT}) {
      s_sBeamInfo[b].beamBlend = BEAM_COMPOSITE_IMAGING;
      s_sBeamInfo[b].pfBlend = colorBlendPKRight;
      s_sBeamInfo[b].s8Gain = 0;
    }
  }
  vStore(BEAM_IMAGING_LEFT, 0.0f, 0, 100);
  vStore(BEAM_IMAGING_RIGHT, 0.0f, 0, 200);
  SONAR_WINDOW w = Range(BEAM_COMPOSITE_IMAGING, 30.0f);
  w.u32HistoryHeight = HIGH;
  struct CASE {
    U32 u32Width;
    U8 u8Expected;
  };
  for (const CASE c : {CASE{0, 100}, CASE{1, (166 * 100 + 90 * 200) / 256}, CASE{2, 200}}) {
    Set(KEY_SDBW, c.u32Width);
    ASSERT_TRUE(vTotalScreenUpdate(&w, HIGH, 1, POST_PROCESS_NONE, FALSE));
    EXPECT_EQ(At(w, 0, 50), Colour(c.u8Expected, pTable)) << "beam width " << c.u32Width;
  }
  // Transducer 2's side beams are shown louder: 100 as 250, 110 as 255.
  S_TRANSDUCER_vImagingEnable(2);
  for (const U8 u8 : {100, 110}) {
    vStore(BEAM_IMAGING_LEFT, 0.0f, 0, u8);
    const SONAR_WINDOW side = Range(BEAM_IMAGING_LEFT, 30.0f);
    ASSERT_TRUE(vTotalScreenUpdate(&side, HIGH, 1, POST_PROCESS_NONE, FALSE));
    EXPECT_EQ(At(side, 0, 50), Colour(u8 == 100 ? 250 : 255)) << static_cast<int>(u8);
  }
}

TEST_F(Repaint, DualFrequencyBlend) {
  g_u32SpeedOfSoundInWater = 1500;
  s_u8Factor = 8;  // 300 m in one stored column
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    s_sBeamInfo[BEAM_LF].beamBlend = BEAM_COMPOSITE_DOWN;
    s_sBeamInfo[BEAM_LF].pfBlend = colorBlend83;
    s_sBeamInfo[BEAM_200].beamBlend = BEAM_COMPOSITE_DOWN;
    s_sBeamInfo[BEAM_200].pfBlend = colorBlend200;
    s_sBeamInfo[BEAM_LF].s8Gain = 0;
    s_sBeamInfo[BEAM_200].s8Gain = 0;
  }
  // 200 kHz louder than the low frequency everywhere: it covers it to 220 m.
  vStore(BEAM_LF, 0.0f, 0, 80);
  vStore(BEAM_200, 0.0f, 0, 160);
  const SONAR_WINDOW w = Range(BEAM_COMPOSITE_DOWN, 300.0f);
  ASSERT_TRUE(vTotalScreenUpdate(&w, HIGH, 1, POST_PROCESS_NONE, FALSE));
  EXPECT_EQ(At(w, 0, 100), Colour(160));                  // 62 m
  EXPECT_EQ(At(w, 0, HIGH * 250 / 300), Colour(80));      // 250 m: low frequency alone
  // A low-frequency column too noisy to blend leaves the 200 kHz alone.
  vStore(BEAM_LF, 0.0f, 0, 80);
  vStore(BEAM_200, 0.0f, 0, 160);
  {
    L_MUTEX_GUARD guard(RES_TSU);
    TSUStore[BEAM_LF].aTsuStore[TSUStore[BEAM_LF].u32NextFreeColumn - 1].bNoiseTooHighForBlend = TRUE;
  }
  ASSERT_TRUE(vTotalScreenUpdate(&w, HIGH, 1, POST_PROCESS_NONE, FALSE));
  EXPECT_EQ(At(w, 0, 100), Colour(160));
  EXPECT_EQ(At(w, 0, HIGH * 250 / 300), BackGroundColor);
}

// Noise columns whose stored lengths cut the window's span anywhere, with a
// run at another sample factor, painted at ranges that squeeze and stretch
// by various ratios: every pixel is the plain resampler's byte coloured.
TEST_F(Repaint, RandomColumnsAsThePlainResamplerGives) {
  std::mt19937 rng(41);
  for (U32 j = 0; j < 800; ++j) {
    s_u8Factor = j >= 300 && j < 500 ? 2 : 1;
    vStore(BEAM_200, 0.0f);
    L_MUTEX_GUARD guard(RES_TSU);
    FULL_SCREEN_TSU& s = TSUStore[BEAM_200];
    TSU_STORE_COLUMN& c = s.aTsuStore[(s.u32NextFreeColumn + TSU_COLUMNS - 1) % TSU_COLUMNS];
    c.u32SamplesInStore = 1200 + rng() % 801;
    for (U32 i = 0; i < c.u32SamplesInStore; ++i) c.au8Data[i] = static_cast<U8>(rng());
  }
  struct CASE {
    float fLowerMetres;
    U32 u32High;
  };
  for (const CASE c : {CASE{40.0f, HIGH}, CASE{25.0f, HIGH}, CASE{40.0f, 333}, CASE{70.0f, HIGH}, CASE{8.0f, HIGH},
                       CASE{150.0f, 240}}) {
    const SONAR_WINDOW w = Range(BEAM_200, c.fLowerMetres);
    ASSERT_TRUE(vTotalScreenUpdate(&w, c.u32High, 800, POST_PROCESS_NONE, FALSE));
    const U32 u32Next = TSUStore[BEAM_200].u32NextFreeColumn;
    std::vector<U8> want(c.u32High);
    std::vector<COLOR> colours(c.u32High);
    for (U32 back = 0; back < 800; ++back) {
      const TSU_STORE_COLUMN& col = TSUStore[BEAM_200].aTsuStore[(u32Next + 2 * TSU_COLUMNS - 1 - back) % TSU_COLUMNS];
      const U32 f = col.u8SampleFactor, u32Start = w.u32UpperSample / f;
      const U32 u32Valid = std::min(col.u32SamplesInStore, col.u32TSUDataLength);
      S_FRESAMPLE_vFastResampleOnPath(FRESAMPLE_PATH::PLAIN, col.au8Data + u32Start,
                                      (w.u32LowerSample - w.u32UpperSample) / f, u32Valid - u32Start, want.data(),
                                      c.u32High);
      S_GRAYSCALE_vCategorize(want.data(), colours.data(), c.u32High, &g_sHistory.StandardBeamGrayScaleTable,
                              c.u32High, 0);
      for (U32 i = 0; i < c.u32High; ++i) {
        ASSERT_EQ(At(w, back, i), colours[i]) << c.fLowerMetres << " m, " << c.u32High << " rows, column " << back
                                              << " row " << i;
      }
    }
  }
}

TEST_F(Repaint, ViewChangeStopsAndTheRendererKeepsTheFlag) {
  for (int i = 0; i < 800; ++i) vStore(BEAM_200, 15.0f);
  const SONAR_WINDOW w = Range(BEAM_200, 30.0f);
  G_BMP_vSet(w.ScreenHistory.pBmp, 0x1234);
  T_VIEW_vSetBackgroundLayer(SONAR_VIEW_PRIORITY);  // the view changes while rendering
  EXPECT_FALSE(vTotalScreenUpdate(&w, HIGH, 800, POST_PROCESS_NONE, FALSE));
  EXPECT_EQ(At(w, 799, 0), Colour(0));   // the oldest 16 were drawn
  EXPECT_EQ(At(w, 0, 0), 0x1234);        // the newest were not
  vNoViewChange();
  EXPECT_TRUE(vTotalScreenUpdate(&w, HIGH, 800, POST_PROCESS_NONE, FALSE));
  EXPECT_EQ(At(w, 0, 0), Colour(0));
}

TEST_F(Repaint, WindowDrawnWithLinesAndScaleGolden) {
  for (int i = 0; i < 800; ++i) {
    vStore(BEAM_200, 12.0f + 6.0f * static_cast<float>(i % 200) / 200.0f, 255, static_cast<U8>(i % 40));
  }
  SONAR_WINDOW w = Range(BEAM_200, 30.0f);
  ASSERT_TRUE(vTotalScreenUpdate(&w, HIGH, 640, POST_PROCESS_NONE, FALSE));
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  G_BMP_vSet(p, 0);
  vDrawSonarWindow(p, &w, 160, 700, HIGH, U_METRES, 3, FALSE, TRUE);
  sonar_golden::vCompare("window_lines_scale", p);
  // The history ends at the right pixel and the scale's divider follows it.
  EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(p, 703, 300), gCOLOR_pcolColorTable[OVERLAY_BOX]);
  EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(p, 702, 300), gCOLOR_pcolColorTable[OVERLAY_TEXT]);
  EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(p, 159, 300), 0);
  G_BUFFERS_vFreeFullScreenBitmap(p);
}

}  // namespace
