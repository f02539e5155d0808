// Column store: the columns and their slots, reset and copy, the time stamps
// of the newest columns in both scroll directions, and the zoom window's
// source columns (read under RES_TSU, clamped to the stored column).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <random>
#include <thread>
#include <vector>

#include "generated/g_mutexes.h"
#include "runtime/l_mutex.h"
#include "sonar/s_fresamp.h"
#include "sonar_view/t_n_history_tsu.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

class ColumnStore : public ::testing::Test {
 protected:
  void SetUp() override { T_N_HISTORY_vResetColumnStores(); }
  void TearDown() override { T_N_HISTORY_vResetColumnStores(); }

  // Writes a column as the processing task's hand-off would.
  static void Write(BEAM beam, U32 u32Column, U8 u8Factor, U32 u32Samples, U32 u32TimeStamp, unsigned seed) {
    TSU_STORE_COLUMN& c = TSUStore[beam].aTsuStore[u32Column];
    std::mt19937 rng(seed);
    for (U32 i = 0; i < u32Samples; ++i) c.au8Data[i] = static_cast<U8>(1 + rng() % 255);
    c.u8SampleFactor = u8Factor;
    c.u32SamplesInStore = u32Samples;
    c.u32TimeStamp = u32TimeStamp;
  }
};

}  // namespace

TEST_F(ColumnStore, EveryColumnOwnsItsSlot) {
  for (U32 b = 0; b < SONAR_BEAMS; ++b) {
    EXPECT_EQ(TSUStore[b].u32NextFreeColumn, 0u);
    EXPECT_EQ(TSUStore[b].u32ColumnsInUse, 0u);
    for (U32 c = 0; c < TSU_COLUMNS; ++c) {
      const TSU_STORE_COLUMN& col = TSUStore[b].aTsuStore[c];
      ASSERT_EQ(col.au8Data, b < 2 ? TSUData[b][c] : TSUFKData[b - 2][c]);
      ASSERT_EQ(col.u32TSUDataLength, TSU_COLUMN_BYTES);
      ASSERT_EQ(col.u8SampleFactor, 1);
      ASSERT_EQ(col.u32SamplesInStore, 0u);
    }
  }
  EXPECT_EQ(sizeof(TSUData) + sizeof(TSUFKData), 6717440u);
}

TEST_F(ColumnStore, ResetAndCopy) {
  TSU_STORE_COLUMN& a = TSUStore[0].aTsuStore[5];
  TSU_STORE_COLUMN& b = TSUStore[0].aTsuStore[6];
  Write(0, 5, 3, 2048, 777, 1);
  a.Location = {TRUE, -123456, 654321};
  a.fDepthMetres = 12.5f;
  a.u32SmoothedDepthInSamples = 480;
  a.bNoiseTooHighForBlend = TRUE;
  a.HeadingSource = HEADING_SOURCE_COMPASS;
  a.fHeadingTrueDegrees = 271.0f;
  a.u32PingIndex = 99;

  S_TSU_vCopyTsuColumn(&b, &a);
  EXPECT_EQ(b.au8Data, TSUData[0][6]);  // keeps its own slot
  EXPECT_TRUE(std::equal(a.au8Data, a.au8Data + 2048, b.au8Data));
  EXPECT_EQ(b.u8SampleFactor, 3);
  EXPECT_EQ(b.u32SamplesInStore, 2048u);
  EXPECT_EQ(b.u32TimeStamp, 777u);
  EXPECT_EQ(b.Location.s32LongitudeMM, -123456);
  EXPECT_EQ(b.fDepthMetres, 12.5f);
  EXPECT_EQ(b.u32SmoothedDepthInSamples, 480u);
  EXPECT_EQ(b.HeadingSource, HEADING_SOURCE_COMPASS);
  EXPECT_EQ(b.u32PingIndex, 99u);

  S_TSU_vResetColumn(&a);
  EXPECT_EQ(a.u32SamplesInStore, 0u);
  EXPECT_EQ(a.u8SampleFactor, 1);
  EXPECT_FALSE(a.bNoiseTooHighForBlend);
  EXPECT_FALSE(a.Location.bPositionValid);
  EXPECT_EQ(a.u32TimeStamp, 0u);
  EXPECT_EQ(a.HeadingSource, HEADING_SOURCE_NO_DATA);
  EXPECT_EQ(a.fHeadingTrueDegrees, 0.0f);
  EXPECT_EQ(a.u32PingIndex, 0u);
  EXPECT_EQ(a.fDepthMetres, 0.0f);
  EXPECT_EQ(std::count(a.au8Data, a.au8Data + 2048, 0), 2048);
  // Left as they were: the position's coordinates and the smoothed depth.
  EXPECT_EQ(a.Location.s32LongitudeMM, -123456);
  EXPECT_EQ(a.Location.s32LatitudeMM, 654321);
  EXPECT_EQ(a.u32SmoothedDepthInSamples, 480u);
  // The copy is untouched by the reset of its source.
  EXPECT_EQ(b.u32SamplesInStore, 2048u);
}

// The newest column: the one before the next free column scrolling forward
// (819 after 0), the one after it scrolling back (0 after 819).
TEST_F(ColumnStore, TimeStampsOfTheNewestColumns) {
  std::array<U32, 4> au32 = {9, 9, 9, 9};
  T_N_HISTORY_vLookupColumnPingTimeStamps(FALSE, au32.data());
  EXPECT_EQ(au32, (std::array<U32, 4>{0, 0, 0, 0}));  // column 819, all empty

  const struct {
    U32 u32NextFree;
    BOOLEAN bReverse;
    U32 u32Newest;
  } aCases[] = {{0, FALSE, 819}, {1, FALSE, 0},    {500, FALSE, 499}, {819, FALSE, 818},
                {0, TRUE, 1},    {818, TRUE, 819}, {819, TRUE, 0},    {300, TRUE, 301}};
  for (const auto& c : aCases) {
    for (U32 b = 0; b < SONAR_BEAMS; ++b) {
      TSUStore[b].u32NextFreeColumn = c.u32NextFree;
      TSUStore[b].aTsuStore[c.u32Newest].u32TimeStamp = 1000 * (b + 1) + c.u32Newest;
    }
    T_N_HISTORY_vLookupColumnPingTimeStamps(c.bReverse, au32.data());
    for (U32 b = 0; b < SONAR_BEAMS; ++b) {
      EXPECT_EQ(au32[b], 1000 * (b + 1) + c.u32Newest)
          << "next free " << c.u32NextFree << " reverse " << int(c.bReverse);
    }
  }
}

TEST_F(ColumnStore, ZoomColumns) {
  constexpr S32 H = 300;
  Write(BEAM_IMAGING_LEFT, 40, 2, 1500, 0, 2);
  Write(BEAM_IMAGING_RIGHT, 40, 1, 2048, 0, 3);
  const U8* pL = TSUStore[BEAM_IMAGING_LEFT].aTsuStore[40].au8Data;
  const U8* pR = TSUStore[BEAM_IMAGING_RIGHT].aTsuStore[40].au8Data;
  std::vector<U8> L(H + 1, 0xAA), R(H + 1, 0xAA), want(H, 0);

  // Factor 2, depths 101 to 301: stored samples 50 on, 100 of them.
  T_N_HISTORY_vBuildPkZoomColumn(40, L.data(), R.data(), H, 101, 301, 0, 600);
  S_FRESAMPLE_vFastResample(pL + 50, 100, 1500 - 50, want.data(), H);
  EXPECT_TRUE(std::equal(want.begin(), want.end(), L.begin()));
  S_FRESAMPLE_vFastResample(pR, 600, 2048, want.data(), H - 1);
  EXPECT_TRUE(std::equal(want.begin(), want.begin() + H - 1, R.begin()));
  EXPECT_EQ(R[H - 1], 0);  // the right column's last byte stays 0
  EXPECT_EQ(L[H], 0xAA);
  EXPECT_EQ(R[H], 0xAA);

  struct CASE {
    const char* pcWhat;
    U32 u32Index;
    S32 s32Min, s32Max;
  };
  // Windows that hold no stored sample come out as zeros.
  const CASE aZeros[] = {{"start beyond the stored samples", 40, 3100, 3500},
                         {"reversed window", 40, 600, 200},
                         {"empty window", 40, 600, 600},
                         {"wholly above the column", 40, -900, -100},
                         {"an empty column", 41, 0, 600},
                         {"a column past the ring", TSU_COLUMNS, 0, 600}};
  for (const CASE& c : aZeros) {
    std::fill(L.begin(), L.end(), 0xAA);
    T_N_HISTORY_vBuildPkZoomColumn(c.u32Index, L.data(), R.data(), H, c.s32Min, c.s32Max, c.s32Min, c.s32Max);
    EXPECT_EQ(std::count(L.begin(), L.begin() + H, 0), H) << c.pcWhat;
    EXPECT_EQ(L[H], 0xAA) << c.pcWhat;
  }

  // A window reaching above the column: zeros for the depths above it, then
  // the column from its first sample; nothing read from the slot before it.
  std::fill(TSUFKData[1][39], TSUFKData[1][39] + TSU_COLUMN_BYTES, 0xEE);
  T_N_HISTORY_vBuildPkZoomColumn(40, L.data(), R.data(), H, 0, 600, -300, 300);
  EXPECT_EQ(std::count(R.begin(), R.begin() + H, 0xEE), 0);
  EXPECT_EQ(std::count(R.begin(), R.begin() + 149, 0), 149);
  S_FRESAMPLE_vFastResample(pR, 300, 2048, want.data(), H - 1 - 150);
  EXPECT_TRUE(std::equal(want.begin(), want.begin() + H - 1 - 150, R.begin() + 150));
}

// The zoom window runs in the view task while the processing task writes the
// store: the build waits while another task holds RES_TSU.
TEST_F(ColumnStore, ZoomColumnsWaitForTheStoreLock) {
  Write(BEAM_IMAGING_LEFT, 7, 1, 600, 0, 4);
  std::promise<void> held, release;
  auto fHeld = held.get_future();
  auto fRelease = release.get_future().share();
  std::promise<void> released;
  auto fReleased = released.get_future();
  TEST_vRunAsTask(45, [&held, fRelease, &released] {
    L_MUTEX_GUARD guard(RES_TSU);
    held.set_value();
    fRelease.wait_for(std::chrono::seconds(10));
    released.set_value();
  });
  test_wait::vAwaitEnd(fHeld, 10000, "the holder's lock");
  std::vector<U8> L(300), R(300);
  auto fBuilt = std::async(std::launch::async,
                           [&] { T_N_HISTORY_vBuildPkZoomColumn(7, L.data(), R.data(), 300, 0, 600, 0, 600); });
  EXPECT_EQ(fBuilt.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  release.set_value();
  const bool bBuilt = fBuilt.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  // The holder uses this frame's locals: waited for to its end.
  test_wait::vAwaitEnd(fReleased, 10000, "the holder");
  ASSERT_TRUE(bBuilt);
  EXPECT_GT(std::count_if(L.begin(), L.end(), [](U8 v) { return v != 0; }), 200);
}
