// Bottom detection: synthetic pings with a known bottom, the tracker on a
// stepped ping clock, the second-return test, the thresholds, the candidate
// list, the slope lookup and the display ranges.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "sonar/s_depth.h"
#include "sonar_test_util.h"

namespace {

constexpr U32 START_MS = 100000;

class BottomSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    S_DEPTH_vInit();
    g_u32SpeedOfSoundInWater = 1463;
  }
  void TearDown() override {
    S_DEPTH_vInit();
    H_DATABASE_vInit();
    g_u32SpeedOfSoundInWater = 1463;
  }
};

// A ping of low noise with echoes laid over it: gain-corrected amplitude and
// raw amplitude per echo.
struct ECHO {
  U32 u32Start, u32Length;
  U8 u8Tvg, u8Raw;
};

void Fill(TEST_PING& t, const std::vector<ECHO>& echoes, unsigned seed, U8 u8NoiseMax = 12) {
  const auto noise = RandomBytes(t.ping.u32NumberOfSamples, seed, u8NoiseMax);
  for (U32 i = 0; i < t.ping.u32NumberOfSamples; ++i) {
    t.tvg[i] = noise[i];
    t.raw[i] = static_cast<U8>(noise[i] + 40);
  }
  for (const ECHO& e : echoes) {
    for (U32 i = e.u32Start; i < e.u32Start + e.u32Length; ++i) {
      t.tvg[i] = e.u8Tvg;
      t.raw[i] = e.u8Raw;
    }
  }
}

}  // namespace

// Each synthetic ping on a fresh tracker: the bottom within 8 samples of the
// truth, or none.
TEST_F(BottomSearch, FindsSyntheticBottoms) {
  struct CASE {
    const char* pcWhat;
    BEAM beam;
    U32 u32Hz;
    U32 n;
    std::vector<ECHO> echoes;
    U32 u32Truth;  // bottom sample, 0 for none
  };
  const CASE aCases[] = {
      {"block bottom, low-frequency beam", BEAM_LF, 83000, 4000, {{1500, 60, 150, 230}}, 1500},
      {"block bottom, 200 kHz beam", BEAM_200, 200000, 4000, {{800, 60, 150, 230}}, 800},
      {"deep block bottom, 50 kHz", BEAM_LF, 50000, 9000, {{8500, 80, 150, 230}}, 8500},
      {"weak surface clutter over a bottom", BEAM_200, 200000, 3000, {{10, 40, 120, 150}, {1200, 50, 140, 220}}, 1200},
      {"saturated shallow bottom and its second return",
       BEAM_200,
       200000,
       3000,
       {{150, 30, 200, 255}, {300, 70, 200, 240}},
       150},
      {"fish above a bottom", BEAM_200, 200000, 4000, {{400, 8, 180, 200}, {2100, 60, 150, 230}}, 2100},
      {"empty ping", BEAM_200, 200000, 3000, {}, 0},
  };
  unsigned seed = 40;
  for (const CASE& c : aCases) {
    S_DEPTH_vInit();
    TEST_PING t(c.n, SAMPLE_PERIOD_US, c.u32Hz, c.beam);
    t.ping.u32TimeStampMilliSeconds = START_MS;
    t.ping.u8Transducer = 1;
    Fill(t, c.echoes, ++seed);
    const U32 u32Us = S_DEPTH_u32FindDepth(&t.ping, 0, 0);
    if (c.u32Truth == 0) {
      EXPECT_EQ(u32Us, 0u) << c.pcWhat;
      continue;
    }
    EXPECT_EQ(u32Us % SAMPLE_PERIOD_US, 0u) << c.pcWhat;
    EXPECT_NEAR(static_cast<double>(u32Us / SAMPLE_PERIOD_US), c.u32Truth, 8.0) << c.pcWhat;
  }
  // A ping of zeros has no bottom, nor has a ping without samples.
  TEST_PING zeros(3000, SAMPLE_PERIOD_US, 200000);
  EXPECT_EQ(S_DEPTH_u32FindDepth(&zeros.ping, 0, 0), 0u);
  zeros.ping.u32NumberOfSamples = 0;
  EXPECT_EQ(S_DEPTH_u32FindDepth(&zeros.ping, 0, 0), 0u);
}

// A strong surface echo within offset + 4 ft is clutter unless its raw peak
// exceeds 230; the offset moves that limit.
TEST_F(BottomSearch, SurfaceEchoes) {
  struct CASE {
    U8 u8Raw;
    float fOffsetFeet;
    U32 u32Start;
    bool bFound;
  };
  // 4 ft two-way is 1,667 us, sample 64 at 26 us; with a 6 ft offset sample 160.
  const CASE aCases[] = {{230, 0.0f, 30, false},
                         {231, 0.0f, 30, true},
                         {200, 0.0f, 90, true},
                         {200, 6.0f, 90, false},
                         {255, 6.0f, 90, true}};
  for (const CASE& c : aCases) {
    S_DEPTH_vInit();
    TEST_PING t(3000, SAMPLE_PERIOD_US, 200000, BEAM_200);
    t.ping.u32TimeStampMilliSeconds = START_MS;
    t.ping.fDepthOffsetFeet = c.fOffsetFeet;
    Fill(t, {{c.u32Start, 30, 180, c.u8Raw}}, 7);
    const U32 u32Us = S_DEPTH_u32FindDepth(&t.ping, 0, 0);
    EXPECT_EQ(u32Us != 0, c.bFound) << int(c.u8Raw) << " offset " << c.fOffsetFeet;
    if (c.bFound) {
      EXPECT_NEAR(u32Us / 26.0, c.u32Start - 7.0, 8.0);
    }
  }
}

// A saturated echo whose peak lies in the first 7 samples gives depth 0, not
// a wrapped index.
TEST_F(BottomSearch, PeakInTheFirstSamplesGivesZero) {
  TEST_PING t(3000, SAMPLE_PERIOD_US, 200000, BEAM_200);
  t.ping.u32TimeStampMilliSeconds = START_MS;
  Fill(t, {{0, 40, 0, 255}}, 8);
  for (U32 i = 0; i < 40; ++i) t.tvg[i] = static_cast<U8>(i == 3 ? 250 : 200);
  EXPECT_EQ(S_DEPTH_u32FindDepth(&t.ping, 0, 0), 0u);
}

// The length test at 455 kHz within offset + 10 ft: a 60 us echo is too short,
// a 200 us one counts (4 us samples, one whole-ping threshold).
TEST_F(BottomSearch, ShortEchoesAreNotBottom) {
  for (const U32 u32EchoUs : {60u, 200u}) {
    S_DEPTH_vInit();
    TEST_PING t(3000, 4, 455000, BEAM_IMAGING_LEFT);
    t.ping.u8Transducer = 2;
    t.ping.u32TimeStampMilliSeconds = START_MS;
    std::fill(t.tvg.begin(), t.tvg.begin() + 3000, 10);
    std::fill(t.raw.begin(), t.raw.begin() + 3000, 60);
    for (U32 i = 600; i < 600 + u32EchoUs / 4; ++i) t.tvg[i] = 200;
    const U32 u32Us = S_DEPTH_u32FindDepth(&t.ping, 0, 0);
    if (u32EchoUs == 60) {
      EXPECT_EQ(u32Us, 0u);
    } else {
      EXPECT_NEAR(u32Us / 4.0, 600.0, 8.0);
    }
  }
}

// One ping without a bottom keeps the last depth through the 500 ms history;
// older than that the depth is gone.
TEST_F(BottomSearch, HistoryBridgesHalfASecond) {
  TEST_PING t(3000, SAMPLE_PERIOD_US, 200000, BEAM_200);
  t.ping.u32TimeStampMilliSeconds = START_MS;
  Fill(t, {{1000, 60, 150, 230}}, 9);
  const U32 u32Bottom = S_DEPTH_u32FindDepth(&t.ping, 0, 0);
  ASSERT_NE(u32Bottom, 0u);
  std::fill(t.tvg.begin(), t.tvg.begin() + 3000, 5);  // nothing above the threshold
  t.ping.u32TimeStampMilliSeconds = START_MS + 100;
  EXPECT_EQ(S_DEPTH_u32FindDepth(&t.ping, 0, 0), u32Bottom);
  t.ping.u32TimeStampMilliSeconds = START_MS + 499;
  EXPECT_EQ(S_DEPTH_u32FindDepth(&t.ping, 0, 0), u32Bottom);
  t.ping.u32TimeStampMilliSeconds = START_MS + 500;
  EXPECT_EQ(S_DEPTH_u32FindDepth(&t.ping, 0, 0), 0u);
}

// The history's mean is weighted by how much of the half second each depth
// has left.
TEST_F(BottomSearch, HistoryWeightsRecentDepths) {
  TEST_PING t(3000, SAMPLE_PERIOD_US, 200000, BEAM_200);
  Fill(t, {{1000, 60, 150, 230}}, 10);
  t.ping.u32TimeStampMilliSeconds = START_MS;
  const U32 u32A = S_DEPTH_u32FindDepth(&t.ping, 0, 0) / SAMPLE_PERIOD_US;
  Fill(t, {{1010, 60, 150, 230}}, 10);
  t.ping.u32TimeStampMilliSeconds = START_MS + 300;
  const U32 u32Mean = S_DEPTH_u32FindDepth(&t.ping, 0, 0) / SAMPLE_PERIOD_US;
  const U32 u32B = u32A + 10;  // the same echo ten samples deeper
  // Weights 200 (300 ms old) and 500 (new).
  EXPECT_EQ(u32Mean, (u32A * 200 + u32B * 500 + 350) / 700);
}

namespace {

TARGETCANDIDATE Cand(U32 u32Peak, U64 u64Energy, U8 u8Raw = 200) {
  TARGETCANDIDATE c{};
  c.u32StartIndex = u32Peak > 2 ? u32Peak - 2 : 0;
  c.u32PeakIndex = u32Peak;
  c.u32StopIndex = u32Peak + 10;
  c.u64Energy = u64Energy;
  c.u8RawPeak = u8Raw;
  return c;
}

}  // namespace

// Lock after four consecutive pings with a candidate in the window, hold
// while the echo is elsewhere, lose the lock after 2.5 s; pings 100 ms apart.
TEST_F(BottomSearch, TrackerLocksHoldsAndLoses) {
  BOTTOMTRACKER tr{};
  const std::vector<TARGETCANDIDATE> bottom{Cand(500, 1000)};
  U32 ts = 200;
  // The first window lies around the surface: the bottom at sample 500 is not in it.
  EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(bottom.data(), 1, 26, &tr, TRUE, ts), DEPTH_NO_CANDIDATE);
  EXPECT_EQ(tr.u8LockedCounter, 0);
  EXPECT_EQ(tr.u32PrevTallestDepthMicroseconds, 500u * 26);
  for (U8 u8Want = 1; u8Want <= 4; ++u8Want) {
    ts += 100;
    EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(bottom.data(), 1, 26, &tr, TRUE, ts), 0);
    EXPECT_EQ(tr.u8LockedCounter, u8Want);
    EXPECT_EQ(tr.u32LastLockTimeMs, ts);
  }
  EXPECT_EQ(tr.u32LastLockedDepthMicroseconds, 500u * 26);  // set at the third
  const U32 u32Locked = ts;

  // The echo jumps 1,000 samples: held (the counter stays) up to 2,500 ms.
  const std::vector<TARGETCANDIDATE> away{Cand(1500, 1000)};
  for (ts = u32Locked + 100; ts <= u32Locked + 2500; ts += 100) {
    ASSERT_EQ(S_DEPTHALGORITHMS_u8WindowTest(away.data(), 1, 26, &tr, TRUE, ts), DEPTH_NO_CANDIDATE);
    ASSERT_EQ(tr.u8LockedCounter, 4) << ts - u32Locked;
  }
  EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(away.data(), 1, 26, &tr, TRUE, u32Locked + 2600), DEPTH_NO_CANDIDATE);
  EXPECT_EQ(tr.u8LockedCounter, 0);
  // Unlocked, the window follows the strongest echo: the new bottom is taken.
  EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(away.data(), 1, 26, &tr, TRUE, u32Locked + 2700), 0);
  EXPECT_EQ(tr.u8LockedCounter, 1);
}

// Beyond 600 m the lock holds for 5 s.
TEST_F(BottomSearch, TrackerHoldsLongerInDeepWater) {
  BOTTOMTRACKER tr{};
  const std::vector<TARGETCANDIDATE> bottom{Cand(32000, 1000)};  // 608 m
  U32 ts = 100000;
  for (int k = 0; k < 5; ++k, ts += 100) (void)S_DEPTHALGORITHMS_u8WindowTest(bottom.data(), 1, 26, &tr, TRUE, ts);
  ASSERT_EQ(tr.u8LockedCounter, 4);  // the first window lay around the surface
  const U32 u32Locked = ts - 100;
  const std::vector<TARGETCANDIDATE> away{Cand(45000, 1000)};
  EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(away.data(), 1, 26, &tr, TRUE, u32Locked + 5000), DEPTH_NO_CANDIDATE);
  EXPECT_EQ(tr.u8LockedCounter, 4);
  EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(away.data(), 1, 26, &tr, TRUE, u32Locked + 5100), DEPTH_NO_CANDIDATE);
  EXPECT_EQ(tr.u8LockedCounter, 0);
}

// Locked, the tracked depth follows the bottom by at most 10 ft per second;
// a much stronger echo next to last ping's strongest takes the lock over.
TEST_F(BottomSearch, TrackerFollowsAndRelocks) {
  BOTTOMTRACKER tr{};
  std::vector<TARGETCANDIDATE> list{Cand(500, 1000)};
  U32 ts = 1000;
  for (int k = 0; k < 6; ++k, ts += 100) (void)S_DEPTHALGORITHMS_u8WindowTest(list.data(), 1, 26, &tr, TRUE, ts);
  ASSERT_GE(tr.u8LockedCounter, 4);
  list = {Cand(600, 1000)};
  EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(list.data(), 1, 26, &tr, TRUE, ts), 0);
  EXPECT_EQ(tr.u32LastLockedDepthMicroseconds, 500u * 26 + 6096000 / 1463 * 100 / 1000);
  ts += 100;
  list = {Cand(500, 1000)};
  (void)S_DEPTHALGORITHMS_u8WindowTest(list.data(), 1, 26, &tr, TRUE, ts);
  ts += 100;

  // A school at 700 stronger than the bottom, outside the window: the bottom
  // (second in the list) is taken and 700 becomes the previous strongest.
  list = {Cand(700, 5000), Cand(500, 1000)};
  EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(list.data(), 2, 26, &tr, TRUE, ts), 1);
  EXPECT_EQ(tr.u32PrevTallestDepthMicroseconds, 700u * 26);
  ts += 100;
  // Twenty times the locked energy right beside it: re-lock there.
  list = {Cand(720, 20000), Cand(500, 1000)};
  EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(list.data(), 2, 26, &tr, TRUE, ts), 0);
  EXPECT_EQ(tr.u8LockedCounter, 3);
  EXPECT_EQ(tr.u64LockedEnergy, 20000u);
  EXPECT_EQ(tr.u32LastLockedDepthMicroseconds, 720u * 26);
}

// A lock lost long ago widens the window to everything instead of wrapping it.
TEST_F(BottomSearch, WindowAfterAnHourStillCoversTheBottom) {
  BOTTOMTRACKER tr{};
  tr.u32LastLockTimeMs = 1000;
  const std::vector<TARGETCANDIDATE> list{Cand(20000, 1000)};
  EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(list.data(), 1, 26, &tr, TRUE, 1000 + 3600u * 1000 * 5), 0);
  EXPECT_GT(tr.u32DepthWindowSizeDividedBy2, 20000u * 26);
  // Across the millisecond clock's wrap the elapsed time is one less.
  BOTTOMTRACKER wrap{};
  wrap.u32LastLockTimeMs = 0xFFFFFF00u;
  (void)S_DEPTHALGORITHMS_u8WindowTest(list.data(), 1, 26, &wrap, TRUE, 99);
  EXPECT_EQ(wrap.u32DepthWindowSizeDividedBy2, 914400u / 1463 + (355u / 100) * 609600 / 1463);
}

TEST_F(BottomSearch, SecondReturnTest) {
  struct CASE {
    const char* pcWhat;
    BOOLEAN bModified;
    std::vector<TARGETCANDIDATE> list;
    U8 u8Want;
  };
  const CASE aCases[] = {
      {"doubled bottom", FALSE, {Cand(200, 9000, 240), Cand(100, 100, 255)}, 1},
      {"second echo not saturated", FALSE, {Cand(200, 9000, 229), Cand(100, 100, 255)}, 255},
      {"just inside the window of 12", FALSE, {Cand(211, 9000, 240), Cand(100, 100, 255)}, 1},
      {"on the window's edge", FALSE, {Cand(212, 9000, 240), Cand(100, 100, 255)}, 255},
      {"window held at 48 samples", FALSE, {Cand(2047, 9000, 240), Cand(1000, 100, 255)}, 1},
      {"beyond 48 samples", FALSE, {Cand(2048, 9000, 240), Cand(1000, 100, 255)}, 255},
      {"the shallowest of a chain",
       FALSE,
       {Cand(400, 9000, 250), Cand(100, 50, 255), Cand(200, 60, 250), Cand(800, 40, 250)},
       1},
      {"an echo is not its own second return", FALSE, {Cand(5, 9000, 255)}, 255},
      {"modified: half and a third", TRUE, {Cand(300, 9000), Cand(150, 100), Cand(455, 50)}, 1},
      {"modified: no third return", TRUE, {Cand(300, 9000), Cand(150, 100), Cand(500, 50)}, 255},
  };
  for (const CASE& c : aCases) {
    BOTTOMTRACKER tr{};
    EXPECT_EQ(S_DEPTHALGORITHMS_u8SecondReturnTest(c.list.data(), static_cast<U32>(c.list.size()), 26, &tr, c.bModified,
                                                   TRUE),
              c.u8Want)
        << c.pcWhat;
    if (!c.bModified && c.u8Want != 255) {
      EXPECT_EQ(tr.u32LastLockedDepthMicroseconds, c.list[c.u8Want].u32PeakIndex * 26) << c.pcWhat;
    }
  }
}

namespace {

// The threshold rule, written out.
std::vector<U8> ReferenceThreshold(const std::vector<U8>& d, U32 u32Transducer) {
  const S64 n = static_cast<S64>(d.size());
  const S64 stride = n > 850 ? 30 : 10, step = n > 850 ? 50 : 20, lead = 12 * stride, tail = 25 * stride;
  const auto Median = [&](S64 s) {
    std::vector<U8> w;
    for (S64 k = 0; k < 25; ++k) w.push_back(s + k * stride < n ? d[s + k * stride] : 0);
    std::sort(w.begin(), w.end());
    U8 m = w[12];
    if (u32Transducer == 8) m = static_cast<U8>(m * 0.58823526f);
    return std::max<U8>(m, 10);
  };
  std::vector<S32> thr(n, -1);
  U8 last = Median(0);
  for (S64 i = 0; i <= std::min(lead, n - 1); ++i) thr[i] = last;
  S64 prevPoint = lead;
  for (S64 t = 1; t < n - tail; t += step) {
    const U8 v = Median(t);
    const S64 p = lead + t;
    if (t > 1) {
      // The straight line in 16.16 fixed point, the slope truncated.
      const S64 slope = (static_cast<S64>(v) - last) * 65536 / (p - prevPoint);
      for (S64 q = prevPoint + 1; q < p; ++q) {
        const S64 acc = static_cast<S64>(last) * 65536 + slope * (q - prevPoint);
        thr[q] = static_cast<S32>(std::clamp<S64>(acc >> 16, 0, 255));
      }
    }
    thr[p] = v;
    prevPoint = p;
    last = v;
  }
  for (S64 q = prevPoint + 1; q < n; ++q) thr[q] = last;
  std::vector<U8> out(n);
  U64 dev = 0;
  for (S64 i = lead; i < n - lead; ++i) dev += static_cast<U64>(std::abs(thr[i] - d[i]));
  const U64 u64Dev = n - tail >= 1 ? std::min<U64>(dev / (n - tail), 255) : 0;
  for (S64 i = 0; i < n; ++i) out[i] = static_cast<U8>(std::min<U64>(thr[i] + u64Dev, 255));
  return out;
}

}  // namespace

TEST_F(BottomSearch, MedianThreshold) {
  for (const U32 n : {100u, 301u, 620u, 850u, 851u, 5000u, 55000u}) {
    for (const U32 u32Transducer : {1u, 8u}) {
      TEST_PING t(n, 26, 200000);
      t.ping.u8Transducer = static_cast<U8>(u32Transducer);
      const auto d = RandomBytes(n, n + u32Transducer, 90);
      std::vector<U8> thr(n + 1, 0xAA);
      S_DEPTH_vMedianThreshold(&t.ping, thr.data(), d.data());
      const auto want = ReferenceThreshold(d, u32Transducer);
      for (U32 i = 0; i < n; ++i) {
        ASSERT_EQ(thr[i], want[i]) << "n " << n << " transducer " << u32Transducer << " sample " << i;
      }
      EXPECT_EQ(thr[n], 0xAA);
    }
  }
  // High thresholds plus a large deviation saturate at 255 instead of wrapping.
  std::vector<U8> d(800, 0);
  for (U32 i = 0; i < 800; ++i) d[i] = (i % 10 <= 1) ? 250 : 0;
  TEST_PING t(800, 26, 200000);
  std::vector<U8> thr(800);
  S_DEPTH_vMedianThreshold(&t.ping, thr.data(), d.data());
  EXPECT_EQ(std::count(thr.begin(), thr.end(), 255), 800);
}

TEST(DepthTables, AntilogTable) {
  const std::pair<U32, U32> aTelling[] = {{0, 4},
                                          {1, 5},
                                          {2, 5},
                                          {10, 10},
                                          {20, 22},
                                          {50, 250},
                                          {80, 2861},
                                          {100, 14534},
                                          {150, 845430},
                                          {200, 49179419},
                                          {250, 2860811698u},
                                          {254, 3959731546u},
                                          {255, 4294967295u}};
  for (const auto& [i, v] : aTelling) EXPECT_EQ(g_pu32AntiLogTable[i], v) << i;
  for (U32 i = 0; i < 256; ++i) {
    const double want = std::round(4294967295.0 * std::pow(10.0, 9.0 * (static_cast<double>(i) - 255.0) / 255.0));
    EXPECT_EQ(g_pu32AntiLogTable[i], static_cast<U32>(want)) << i;
  }
}

TEST(DepthTables, DisplayRanges) {
  const struct {
    U16 u16Depth;
    UNIT_TYPE eUnits;
    U16 u16Range;
  } aCases[] = {{0, U_FEET, 10},       {8, U_FEET, 10},       {9, U_FEET, 20},       {2700, U_FEET, 3200},
                {3000, U_FEET, 3280},  {65535, U_FEET, 3280}, {4, U_METRES, 5},      {12, U_METRES, 15},
                {850, U_METRES, 1000}, {2, U_FATHOMS, 3},     {500, U_FATHOMS, 545}, {10, U_KM, 11},
                {10, U_NONE, 11}};
  for (const auto& c : aCases) EXPECT_EQ(S_DEPTH_u16SelectDepthRange(c.u16Depth, c.eUnits), c.u16Range) << c.u16Depth;
  EXPECT_EQ(g_au16DepthRangesFeet.back(), 3280);
  EXPECT_EQ(g_au16DepthRangesMetres.back(), 1000);
  EXPECT_EQ(g_au16DepthRangesFathoms.back(), 545);
}

TEST(DepthTables, CandidateList) {
  const auto Insert = [](const std::vector<U64>& energies, U32 u32Size) {
    std::vector<TARGETCANDIDATE> list(u32Size + 1);
    list[u32Size].u32PeakIndex = 0xDEAD;  // guard
    U32 u32Count = 0;
    for (U32 k = 0; k < energies.size(); ++k) {
      TARGETCANDIDATE c{};
      c.u64Energy = energies[k];
      c.u32PeakIndex = k;
      S_DEPTH_vAddCandidateToList(list.data(), &u32Count, &c, u32Size);
    }
    std::vector<U32> ids;
    for (U32 k = 0; k < u32Count; ++k) ids.push_back(list[k].u32PeakIndex);
    EXPECT_EQ(list[u32Size].u32PeakIndex, 0xDEADu);
    return ids;
  };
  EXPECT_EQ(Insert({5}, 3), (std::vector<U32>{0}));
  EXPECT_EQ(Insert({5, 9, 7}, 3), (std::vector<U32>{1, 2, 0}));
  EXPECT_EQ(Insert({5, 5, 5}, 3), (std::vector<U32>{2, 1, 0}));     // a new equal goes first
  EXPECT_EQ(Insert({5, 9, 7, 8}, 3), (std::vector<U32>{1, 3, 2}));  // the last falls off
  EXPECT_EQ(Insert({5, 9, 7, 1}, 3), (std::vector<U32>{1, 2, 0}));  // smaller than all: dropped
  EXPECT_EQ(Insert({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 10).size(), 10u);
}

TEST(DepthTables, MinimumSlope) {
  const SLOPETESTVALUE aTable[] = {{5, 100}, {7, 300}, {9, SLOPE_TABLE_END}};
  const struct {
    U32 u32Samples, u32Period;
    U8 u8Slope;
    U32 u32Next;
  } aCases[] = {{50, 26, 5, 101},  {100, 26, 5, 101}, {101, 26, 7, 301}, {1000, 26, 9, SLOPE_TABLE_END},
                {200, 13, 5, 201}, {60, 52, 7, 151},  {10, 7, 5, 373},   {0xFFFFFFFFu, 26, 9, SLOPE_TABLE_END}};
  for (const auto& c : aCases) {
    U32 u32Next = 0;
    EXPECT_EQ(S_DEPTH_u8GetMinimumSlopeValue(&u32Next, c.u32Samples, aTable, c.u32Period), c.u8Slope)
        << c.u32Samples << " " << c.u32Period;
    EXPECT_EQ(u32Next, c.u32Next) << c.u32Samples << " " << c.u32Period;
  }
}
