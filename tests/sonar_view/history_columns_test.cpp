// Column pipeline: columns added per ping into the window of the full-screen
// 2D view with the bottom where the range puts it, the automatic range, the
// composite of both 2D beams, bottom black, the store's ring, the cursor that
// stops the picture, and the two copies of a history into a target bitmap.
// Columns are added as the processing task adds them: its accumulators are
// fed, then T_N_HISTORY_vAddColumns runs in the test's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "history_fixture.h"
#include "sonar/s_depth.h"
#include "ui/g_bmp.h"
#include "ui/g_buffers.h"

namespace {

using namespace history_test;

class Columns : public HistoryFixture {
 protected:
  // The full-screen 2D view of the 200 kHz beam, 0 to 40 m by hand.
  void SetUp() override {
    HistoryFixture::SetUp();
    StartUnit();
    Notify(KEY_YSSV, 1);
    ShowView(SONAR_VIEW_PRIORITY);
    NotifyF(KEY_YSLD, 40.0f);
  }
  static U32 NextFree(U32 i) {
    L_MUTEX_GUARD guard(RES_HISTORY);
    return SonarViewInfo.Window[i].ScreenHistory.u16NextFreeColumn;
  }
  static COLOR Newest(U32 i, U32 u32Row) {
    const U32 n = NextFree(i);
    return Pixel(i, u32Row, n == 0 ? 799 : n - 1);
  }
  // The first row of a window's newest column in that colour, or -1.
  static int FirstRow(U32 i, COLOR c, U32 u32Rows = 480) {
    for (U32 r = 0; r < u32Rows; ++r)
      if (Newest(i, r) == c) return static_cast<int>(r);
    return -1;
  }
};

TEST_F(Columns, EachCallAddsItsColumnsAndTheBottomLandsWhereTheRangePutsIt) {
  const COLOR colEcho = g_sHistory.StandardBeamGrayScaleTable.acColor[255];
  ASSERT_NE(colEcho, g_sHistory.StandardBeamGrayScaleTable.acColor[0]);
  struct {
    float fBottom;
    U32 u32Columns;
  } const aPings[] = {{23.0f, 1}, {10.0f, 2}, {35.5f, 1}, {2.0f, 3}};
  U32 u32Expected = 0;
  for (const auto& p : aPings) {
    Ping(BEAM_200, p.fBottom);
    T_N_HISTORY_vAddColumns(p.u32Columns, BEAM_200, 1);
    u32Expected += p.u32Columns;
    EXPECT_EQ(NextFree(0), u32Expected);
    const int nRow = FirstRow(0, colEcho);
    EXPECT_NEAR(nRow, 480.0 * p.fBottom / 40.0, 1.0) << p.fBottom;
  }
  // The column store keeps one column per column drawn.
  EXPECT_EQ(TSUStore[BEAM_200].u32ColumnsInUse, u32Expected);
  EXPECT_EQ(Window(0).u32LowerDigits, 40u);
  EXPECT_FLOAT_EQ(GetF(KEY_CSLD), 40.0f);
}

// The automatic range is the standard range that puts the bottom at most at
// 85 %, published in CSLD.
TEST_F(Columns, AutomaticRangeFollowsTheBottom) {
  NotifyF(KEY_YSLD, 0.0f);
  struct {
    float fDepth;
    float fRange;
  } const aCases[] = {{20.0f, 25.0f}, {4.0f, 5.0f}, {45.0f, 60.0f}};
  for (const auto& c : aCases) {
    g_u32Now += 60000;  // the deepest depth has long decayed
    NotifyF(KEY_IDEP, c.fDepth);
    Ping(BEAM_200, c.fDepth);
    T_N_HISTORY_vAddColumns(1, BEAM_200, 1);
    T_N_HISTORY_vAddColumns(1, BEAM_200, 1);
    EXPECT_FLOAT_EQ(Window(0).fLowerDisplayedMetres, c.fRange) << c.fDepth;
    EXPECT_FLOAT_EQ(GetF(KEY_CSLD), c.fRange);
    EXPECT_EQ(Window(0).u32LowerSample, S_SONAR_u32DepthToSample(c.fRange, g_u32SpeedOfSoundInWater));
    EXPECT_FALSE(Window(0).bManualDepthRange);
  }
  // A shallower bottom holds the deepest for 5 s, then decays towards it.
  NotifyF(KEY_IDEP, 4.0f);
  T_N_HISTORY_vAddColumns(0, BEAM_200, 1);
  EXPECT_FLOAT_EQ(Window(0).fLowerDisplayedMetres, 60.0f);
  g_u32Now += 5001;
  T_N_HISTORY_vAddColumns(0, BEAM_200, 1);
  EXPECT_FLOAT_EQ(Window(0).fLowerDisplayedMetres, 60.0f);
  // 205 s on the deepest is 4 + 56 x 5000 / 205001 = 5.37 m: a range of 10 m.
  g_u32Now += 200000;
  T_N_HISTORY_vAddColumns(0, BEAM_200, 1);
  EXPECT_FLOAT_EQ(Window(0).fLowerDisplayedMetres, 10.0f);
}

// The dual-frequency picture advances once per 200 kHz ping and holds both
// beams' echoes.
TEST_F(Columns, CompositeAdvancesOncePerHighBeamPing) {
  Notify(KEY_YSSV, 4);
  ASSERT_EQ(Window(0).Beam, BEAM_COMPOSITE_DOWN);
  const COLOR colEcho = g_sHistory.StandardBeamGrayScaleTable.acColor[255];
  for (int i = 0; i < 3; ++i) {
    Ping(BEAM_LF, 10.0f);
    T_N_HISTORY_vAddColumns(1, BEAM_LF, 1);
  }
  EXPECT_EQ(NextFree(0), 0u);
  Ping(BEAM_LF, 10.0f);
  T_N_HISTORY_vAddColumns(1, BEAM_LF, 1);
  Ping(BEAM_200, 20.0f);
  T_N_HISTORY_vAddColumns(1, BEAM_200, 1);
  EXPECT_EQ(NextFree(0), 1u);
  EXPECT_NEAR(FirstRow(0, colEcho), 120, 1);
  int nDeep = -1;
  for (U32 r = 200; r < 480 && nDeep < 0; ++r)
    if (Newest(0, r) == colEcho) nDeep = static_cast<int>(r);
  EXPECT_NEAR(nDeep, 240, 1);
  for (int i = 0; i < 2; ++i) {
    Ping(BEAM_200, 20.0f);
    T_N_HISTORY_vAddColumns(1, BEAM_200, 1);
  }
  EXPECT_EQ(NextFree(0), 3u);
}

// Bottom black starts where the bottom 2.5 m down a 0 to 10 m window of 400
// rows puts it: row 100.
TEST_F(Columns, BottomBlackStartsAtTheBottom) {
  Notify(KEY_SSBV, POST_PROCESS_BOTTOM_BLACK);
  NotifyF(KEY_YSLD, 10.0f);
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    SonarViewInfo.Window[0].u32HistoryHeight = 400;
  }
  COLOR acBlack[2] = {0, 0};
  const U8 au8Zero[2] = {0, 0};
  S_GRAYSCALE_vCategorize(au8Zero, acBlack, 2, &g_sHistory.StandardBeamGrayScaleTable, 1, 0);
  const COLOR colBlack = acBlack[1];
  ASSERT_NE(colBlack, acBlack[0]);
  for (int i = 0; i < 2; ++i) {
    Ping(BEAM_200, 2.5f, 4000, 0, 0);
    T_N_HISTORY_vAddColumns(1, BEAM_200, 1);
  }
  EXPECT_EQ(FirstRow(0, colBlack, 400), 100);
  EXPECT_EQ(Newest(0, 399), colBlack);
  // Rows below the window's height are background.
  EXPECT_EQ(Newest(0, 400), BackGroundColor);
}

TEST_F(Columns, StoreRingWrapsBothWays) {
  {
    L_MUTEX_GUARD guard(RES_TSU);
    TSUStore[BEAM_200].u32NextFreeColumn = 819;
    TSUStore[BEAM_200].u32ColumnsInUse = 820;
  }
  Ping(BEAM_200, 10.0f);
  T_N_HISTORY_vAddColumns(1, BEAM_200, 1);
  EXPECT_EQ(TSUStore[BEAM_200].u32NextFreeColumn, 0u);
  EXPECT_EQ(TSUStore[BEAM_200].u32ColumnsInUse, 820u);
  EXPECT_FLOAT_EQ(TSUStore[BEAM_200].aTsuStore[819].fDepthMetres, 10.0f);
  // Reverse scroll in playback: down from 0 to 819; a beam that does not ping
  // and brings nothing empties the store towards 0.
  Notify(KEY_CCST, STATE_PLAYBACK);
  Notify(KEY_CSBP, 0x1);
  g_sHistory.s_bReverseScroll = TRUE;
  {
    L_MUTEX_GUARD guard(RES_TSU);
    TSUStore[BEAM_200].u32ColumnsInUse = 1;
  }
  T_N_HISTORY_vAddColumns(2, BEAM_200, 1);
  EXPECT_EQ(TSUStore[BEAM_200].u32NextFreeColumn, 818u);
  EXPECT_EQ(TSUStore[BEAM_200].u32ColumnsInUse, 0u);
  // The oldest column reached: playback at its beginning.
  EXPECT_EQ(Get(KEY_CPSP), static_cast<U32>(PLAYBACK_MODE_BEGIN));
}

// Ranges that came garbled from another unit still give a scrolling window
// and whole-unit edges.
TEST_F(Columns, GarbledRangesStillScroll) {
  struct {
    float fLower, fUpper;
  } const aCases[] = {{1e30f, 0.0f}, {std::nanf(""), 0.0f}, {40.0f, -5.0f}, {3.0f, 1e30f}};
  U32 u32Columns = 0;
  for (const auto& c : aCases) {
    NotifyF(KEY_SSUD, c.fUpper);
    NotifyF(KEY_YSLD, c.fLower);
    Ping(BEAM_200, 10.0f);
    T_N_HISTORY_vAddColumns(1, BEAM_200, 1);
    EXPECT_EQ(NextFree(0), ++u32Columns) << c.fLower << " " << c.fUpper;
  }
}

// Under the cursor the picture stands still and the accumulators are emptied.
TEST_F(Columns, CursorStopsThePicture) {
  g_sHistory.s_bCursorActive = TRUE;
  Ping(BEAM_200, 10.0f);
  Ping(BEAM_LF, 10.0f);
  T_N_HISTORY_vAddColumns(3, BEAM_200, 1);
  EXPECT_EQ(NextFree(0), 0u);
  EXPECT_EQ(TSUStore[BEAM_200].u32ColumnsInUse, 0u);
  // Every accumulator was emptied, not only the beam's.
  for (BEAM b : {BEAM_200, BEAM_LF}) {
    COLUMN_REQUEST r;
    r.Beam = b;
    EXPECT_EQ(T_N_PROCESS_eGetDataForDisplay(r), ACCUMULATOR_HAD_NO_DATA)
        << int(b);
  }
  g_sHistory.s_bCursorActive = FALSE;
  Clear(SEMA_VIEW_UPDATE);
  T_N_HISTORY_vAddColumns(0, BEAM_200, 1);
  EXPECT_EQ(NextFree(0), 0u);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0), lsSUCCESS);
}

// A history of 800 columns, column c coloured c, copied whole into a target
// with the newest at its right edge.
TEST_F(Columns, CopyPlacesTheNewestColumnAtTheOffset) {
  SONAR_HISTORY& h = SonarViewInfo.Window[0].ScreenHistory;
  for (U32 r = 0; r < 480; ++r)
    for (U32 c = 0; c < 800; ++c) reinterpret_cast<U16*>(h.pBmp->pBuffer)[r * 800 + c] = static_cast<U16>(c);
  h.u16NextFreeColumn = 10;
  BITMAP* pTarget = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(pTarget, nullptr);
  vCopyHistoryToBitmap(pTarget, &h, 800, 799);
  const U16* pu16 = reinterpret_cast<const U16*>(pTarget->pBuffer);
  for (U32 x : {0u, 1u, 500u, 789u}) EXPECT_EQ(pu16[100 * 800 + x], x + 10) << x;
  for (U32 x : {790u, 795u, 799u}) EXPECT_EQ(pu16[479 * 800 + x], x - 790) << x;
  // Fewer columns than the history holds: the newest 5 end at column 400.
  G_BMP_vSet(pTarget, 0xFFFF);
  vCopyHistoryToBitmap(pTarget, &h, 5, 400);
  EXPECT_EQ(pu16[400], 9u);
  EXPECT_EQ(pu16[396], 5u);
  EXPECT_EQ(pu16[395], 0xFFFFu);
  // The generic copy, upright: the newest column at the young corner's x,
  // its top row at the young corner's y.
  G_BMP_vSet(pTarget, 0xFFFF);
  const POINT old{100, 0}, young{300, 479};
  vCopyHistoryToBitmapGeneric(pTarget, &SonarViewInfo.Window[0], &old, &young);
  EXPECT_EQ(pu16[0 * 800 + 300], 9u);
  EXPECT_EQ(pu16[0 * 800 + 299], 8u);
  EXPECT_EQ(pu16[479 * 800 + 100], static_cast<U16>((10 + 800 - 201) % 800));
  EXPECT_EQ(pu16[0 * 800 + 99], 0xFFFFu);
  G_BUFFERS_vFreeFullScreenBitmap(pTarget);
}

// A sensitivity change rebuilds the colouring table in the history task while
// the processing task colours columns through it: each column is coloured
// through one whole table, the old or the new, and the table ends as the last
// setting builds it.
TEST_F(Columns, TableRebuildsWhileColumnsArriveColourEachColumnThroughOneTable) {
  constexpr U8 LEVEL = 120;
  auto fnTable = [](U8 u8Sensitivity) {
    g_sHistory.s_u8FullScreenSensitivity200kHz = u8Sensitivity;
    T_N_HISTORY_vRebuild2D();
    return g_sHistory.StandardBeamGrayScaleTable;
  };
  const GRAYSCALE_TABLE aTables[2] = {fnTable(2), fnTable(18)};
  ASSERT_NE(aTables[0].acColor[LEVEL], aTables[1].acColor[LEVEL]);
  constexpr U32 COLUMNS = 400;
  std::atomic<bool> bDone{false};
  std::thread rebuilds([&] {
    for (U32 i = 0; !bDone.load(); ++i) {
      g_sHistory.s_u8FullScreenSensitivity200kHz = i % 2 == 0 ? 2 : 18;
      T_N_HISTORY_vRebuild2D();
    }
    g_sHistory.s_u8FullScreenSensitivity200kHz = 18;
    T_N_HISTORY_vRebuild2D();
  });
  for (U32 i = 0; i < COLUMNS; ++i) {
    Ping(BEAM_200, 20.0f, 4000, LEVEL);
    T_N_HISTORY_vAddColumns(1, BEAM_200, 1);
  }
  bDone.store(true);
  rebuilds.join();

  ASSERT_EQ(NextFree(0), COLUMNS);
  for (U32 x = 0; x < COLUMNS; ++x) {
    // The water's colour above the bottom, and the echo's at the bottom 20 m
    // down the 40 m window.
    const COLOR colWater = Pixel(0, 10, x);
    bool bEcho[2] = {false, false};
    for (U32 r = 236; r < 246; ++r) {
      for (U32 t = 0; t < 2; ++t) bEcho[t] = bEcho[t] || Pixel(0, r, x) == aTables[t].acColor[255];
    }
    const bool bOld = colWater == aTables[0].acColor[LEVEL] && bEcho[0];
    const bool bNew = colWater == aTables[1].acColor[LEVEL] && bEcho[1];
    ASSERT_TRUE(bOld || bNew) << "column " << x;
  }
  EXPECT_EQ(0, memcmp(&g_sHistory.StandardBeamGrayScaleTable, &aTables[1], sizeof(GRAYSCALE_TABLE)));
}

// The quad side beams' gain over every sample value, at lengths and
// addresses that leave the vector steps a tail of every size.
TEST(QuadBeamGain, EveryValueBecomesTwoAndAHalfTimesItHeldAt255) {
  std::vector<U8> in(256 + 64);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<U8>(i * 7);
  for (const U32 u32Offset : {0u, 1u, 9u}) {
    for (const U32 n : {0u, 1u, 15u, 16u, 17u, 33u, 256u, 311u}) {
      std::vector<U8> v(in), want(in);
      for (U32 i = u32Offset; i < u32Offset + n; ++i) {
        const U32 x = in[i];
        want[i] = static_cast<U8>(std::min<U32>(255, 2 * x + x / 2));
      }
      T_N_HISTORY_vQuadBeamGain(v.data() + u32Offset, n);
      ASSERT_EQ(v, want) << "offset " << u32Offset << " length " << n;
    }
  }
}

}  // namespace
