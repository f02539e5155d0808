// Filters, noise measure, matched filter and medians against plain references
// of their integer rules, and the edges of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "sonar/s_filter.h"
#include "sonar/s_matchedfilter.h"
#include "sonar/s_noise.h"
#include "sonar/u_median.h"
#include "sonar_test_util.h"

namespace {

class ExponentialAverage : public ::testing::Test {
 protected:
  void SetUp() override { S_FILTER_vInitExponentialAverageData(); }
  void TearDown() override { S_FILTER_vInitExponentialAverageData(); }
};

}  // namespace

// Several pings of two beams: each beam keeps its own running average.
TEST_F(ExponentialAverage, FollowsTheRuleAndKeepsEachBeamApart) {
  constexpr U32 n = 3000;
  std::vector<U32> ref0(n, 0), ref1(n, 0);
  for (unsigned ping = 0; ping < 6; ++ping) {
    for (const BEAM beam : {BEAM_LF, BEAM_200}) {
      const U8 f = beam == BEAM_LF ? 3 : 7;
      const auto raw = RandomBytes(n, 10 * ping + beam);
      std::vector<U8> out(n);
      S_FILTER_vGetExponentialAverageData(n, beam, raw.data(), out.data(), f);
      auto& ref = beam == BEAM_LF ? ref0 : ref1;
      for (U32 i = 0; i < n; ++i) {
        ref[i] = ((f - 1) * ref[i]) / f + raw[i] / f;
        ASSERT_EQ(out[i], ref[i]) << "ping " << ping << " beam " << int(beam) << " sample " << i;
        ASSERT_EQ(S_FILTER_pu8ExponentialAverage(beam)[i], ref[i]);
      }
    }
  }
  S_FILTER_vInitExponentialAverageData();
  for (BEAM beam = 0; beam < SONAR_BEAMS; ++beam) {
    const U8* pu8 = S_FILTER_pu8ExponentialAverage(beam);
    EXPECT_EQ(std::count(pu8, pu8 + MAX_SAMPLES_PER_PING, 0), static_cast<long>(MAX_SAMPLES_PER_PING));
  }
  EXPECT_EQ(S_FILTER_pu8ExponentialAverage(4), nullptr);
}

// Calls that do nothing: null buffers, a factor of 1 or 0, no samples, a beam
// without stored averages.
TEST_F(ExponentialAverage, CallsThatDoNothing) {
  std::vector<U8> raw(100, 200), out(100, 0xAA);
  S_FILTER_vGetExponentialAverageData(100, 0, raw.data(), out.data(), 1);
  S_FILTER_vGetExponentialAverageData(100, 0, raw.data(), out.data(), 0);
  S_FILTER_vGetExponentialAverageData(0, 0, raw.data(), out.data(), 3);
  S_FILTER_vGetExponentialAverageData(100, 0, nullptr, out.data(), 3);
  S_FILTER_vGetExponentialAverageData(100, 0, raw.data(), nullptr, 3);
  S_FILTER_vGetExponentialAverageData(100, 4, raw.data(), out.data(), 3);
  S_FILTER_vGetExponentialAverageData(100, BEAM_NONE, raw.data(), out.data(), 3);
  EXPECT_EQ(std::count(out.begin(), out.end(), 0xAA), 100);
  EXPECT_EQ(S_FILTER_pu8ExponentialAverage(0)[0], 0);
}

TEST(TwoOfTwo, HoldsAJumpUntilItRepeats) {
  // After 80 the filter passes 99 (below 100) but holds 100 at 80.
  U8 prev[2] = {80, 80};
  const U8 in[2] = {99, 100};
  U8 out[2];
  S_FILTER_v2of2Filter(2, in, prev, out);
  EXPECT_EQ(out[0], 99);
  EXPECT_EQ(out[1], 80);
  EXPECT_EQ(prev[1], 100);
  S_FILTER_v2of2Filter(2, in, prev, out);  // the jump repeated
  EXPECT_EQ(out[1], 100);

  const auto a = RandomBytes(5000, 1), b = RandomBytes(5000, 2);
  std::vector<U8> p(a), o(5000);
  S_FILTER_v2of2Filter(5000, b.data(), p.data(), o.data());
  for (U32 i = 0; i < 5000; ++i) {
    ASSERT_EQ(o[i], b[i] < (5 * a[i]) / 4 ? b[i] : a[i]) << i;
    ASSERT_EQ(p[i], b[i]);
  }
}

TEST(NoiseRemoval, CutsWhereTheReferenceIsBelowTheLevel) {
  const auto noise = RandomBytes(4000, 3), data = RandomBytes(4000, 4);
  std::vector<U8> out(4000), inPlace(data);
  S_FILTER_vNoiseRemoval(4000, noise.data(), data.data(), out.data(), 128);
  S_FILTER_vNoiseRemoval(4000, noise.data(), inPlace.data(), inPlace.data(), 128);
  for (U32 i = 0; i < 4000; ++i) {
    ASSERT_EQ(out[i], noise[i] < 128 ? 0 : data[i]) << i;
    ASSERT_EQ(inPlace[i], out[i]);
  }
}

TEST(FilterAndNoiseRemoval, BothModes) {
  const auto raw = RandomBytes(4000, 5), prev0 = RandomBytes(4000, 6);
  for (const BOOLEAN b2of2 : {TRUE, FALSE}) {
    std::vector<U8> prev(prev0), out(4000);
    S_FILTER_vFilterAndNoiseRemoval(4000, raw.data(), out.data(), prev.data(), b2of2, 40);
    for (U32 i = 0; i < 4000; ++i) {
      const U8 cut = raw[i] < 40 ? 0 : raw[i];
      const U8 want = (b2of2 && cut != 0) ? (cut < (5 * prev0[i]) / 4 ? cut : prev0[i]) : cut;
      ASSERT_EQ(out[i], want) << i << " flag " << int(b2of2);
      ASSERT_EQ(prev[i], cut);
    }
  }
}

namespace {

// Reference sharpening of the middle of three rows.
std::vector<U8> ReferenceSharpen(const std::vector<U8>& oldest, const std::vector<U8>& middle,
                                 const std::vector<U8>& newest, int nType) {
  const int c = -nType, k = 4 + 4 * nType;
  const U32 n = static_cast<U32>(middle.size());
  std::vector<U8> out(middle);
  for (U32 x = 1; x + 1 < n; ++x) {
    const int s = c * oldest[x] + c * middle[x - 1] + k * middle[x] + c * middle[x + 1] + c * newest[x];
    out[x] = s < 0 ? 0 : (s >= 1020 ? 255 : static_cast<U8>(s / 4));
  }
  return out;
}

}  // namespace

// A stream of rows through the ring: each output is the sharpened middle row,
// one row behind, and the slot goes 0, 1, 2, 0...
TEST(Sharpening, FiltersTheMiddleRowOfTheRing) {
  for (const FILTER_TYPE eType : {SHARP_FILTER_1L, SHARP_FILTER_1M, SHARP_FILTER_1H}) {
    constexpr U32 W = 480;
    std::vector<U8> ring(3 * W, 0);
    std::vector<std::vector<U8>> rows{std::vector<U8>(W, 0), std::vector<U8>(W, 0)};
    S32 s32Line = 0;
    for (unsigned r = 0; r < 7; ++r) {
      rows.push_back(RandomBytes(W, 50 + r));
      std::vector<U8> out(W);
      S_FILTER_v2D_Flankscope_Filter(W, rows.back().data(), out.data(), eType, &s32Line, ring.data(), W);
      EXPECT_EQ(s32Line, static_cast<S32>((r + 1) % 3));
      const size_t k = rows.size();
      ASSERT_EQ(out, ReferenceSharpen(rows[k - 3], rows[k - 2], rows[k - 1], eType))
          << "type " << eType << " row " << r;
    }
  }
}

// Rows that are copied instead: no filter, more than 800 samples, more than
// the ring's rows, a slot outside 0 to 2. The slot stays.
TEST(Sharpening, CopiesWhatItCannotFilter) {
  struct CASE {
    const char* pcWhat;
    FILTER_TYPE eType;
    U32 n;
    U32 u32Row;
    S32 s32Slot;
    U32 u32Copied;
  };
  const CASE aCases[] = {
      {"no filter", NO_FILTER, 480, 480, 0, 480},
      {"801 samples copy 800", SHARP_FILTER_1M, 801, 900, 1, 800},
      {"a row wider than the ring", SHARP_FILTER_1M, 500, 480, 1, 500},
      {"slot 3", SHARP_FILTER_1L, 480, 480, 3, 480},
      {"slot -1", SHARP_FILTER_1H, 480, 480, -1, 480},
  };
  for (const CASE& c : aCases) {
    const auto in = RandomBytes(c.n, 7);
    std::vector<U8> out(900, 0xAA), ring(3 * c.u32Row, 0x55);
    S32 s32Slot = c.s32Slot;
    S_FILTER_v2D_Flankscope_Filter(c.n, in.data(), out.data(), c.eType, &s32Slot, ring.data(), c.u32Row);
    EXPECT_EQ(s32Slot, c.s32Slot) << c.pcWhat;
    EXPECT_TRUE(std::equal(in.begin(), in.begin() + c.u32Copied, out.begin())) << c.pcWhat;
    EXPECT_EQ(out[c.u32Copied], 0xAA) << c.pcWhat;
    EXPECT_EQ(std::count(ring.begin(), ring.end(), 0x55), static_cast<long>(ring.size())) << c.pcWhat;
  }
  // In place with no filter: nothing to copy.
  std::vector<U8> row = RandomBytes(480, 8), ring(3 * 480);
  const auto before = row;
  S32 s32Slot = 0;
  S_FILTER_v2D_Flankscope_Filter(480, row.data(), row.data(), NO_FILTER, &s32Slot, ring.data(), 480);
  EXPECT_EQ(row, before);
}

TEST(NoiseMeasure, MeanAndMaximumAfterTheRingDown) {
  struct CASE {
    U32 n, u32Period;
  };
  for (const CASE c : {CASE{5000, 26}, CASE{5000, 4}, CASE{10, 26}, CASE{1, 26}, CASE{40, 1000}}) {
    TEST_PING t(c.n, c.u32Period, 200000);
    const auto raw = RandomBytes(c.n, c.n + c.u32Period);
    std::copy(raw.begin(), raw.end(), t.raw.begin());
    const U32 u32Skip = std::min(c.n - 1, 832 / c.u32Period);
    U64 sum = 0;
    U8 u8Max = 0;
    for (U32 i = u32Skip; i < c.n; ++i) {
      sum += raw[i];
      u8Max = std::max(u8Max, raw[i]);
    }
    U8 u8GotMax = 0;
    EXPECT_EQ(S_NOISE_u8Measure(&t.ping, &u8GotMax), sum / (c.n - u32Skip)) << c.n << " " << c.u32Period;
    EXPECT_EQ(u8GotMax, u8Max);
    EXPECT_EQ(S_NOISE_u8Measure(&t.ping, nullptr), sum / (c.n - u32Skip));
  }
  // An empty ping and a period of 0 measure 0.
  TEST_PING empty(0, 26, 200000), noPeriod(100, 0, 200000);
  std::fill(noPeriod.raw.begin(), noPeriod.raw.end(), 200);
  U8 u8Max = 99;
  EXPECT_EQ(S_NOISE_u8Measure(&empty.ping, &u8Max), 0);
  EXPECT_EQ(u8Max, 0);
  EXPECT_EQ(S_NOISE_u8Measure(&noPeriod.ping, &u8Max), 0);
}

TEST(MatchedFilter, PulseLengthAndKernels) {
  struct CASE {
    U32 u32Hz;
    U8 u8Cycles, u8Stretch;
    U32 u32Pulse;
  };
  // N = (10^6 c s + 832 f) / (1664 f), capped at 127.
  const CASE aCases[] = {{200000, 10, 1, 0}, {200000, 40, 1, 0},     {200000, 100, 1, 0}, {50000, 100, 1, 1},
                         {50000, 100, 4, 5}, {83000, 255, 255, 127}, {455000, 255, 8, 3}, {0, 10, 1, 0}};
  for (const CASE& c : aCases) {
    EXPECT_EQ(S_MATCHEDFILTER_u32PulseLength(c.u32Hz, c.u8Cycles, c.u8Stretch), c.u32Pulse)
        << c.u32Hz << " " << int(c.u8Cycles) << " " << int(c.u8Stretch);
  }
  // Every kernel in use is the pulse's envelope: non-negative taps summing to 128.
  for (U32 r = 1; r < MATCHED_FILTER_MAX_PULSE; ++r) {
    int nSum = 0;
    for (const S8 w : as8FilterWeights[r]) {
      nSum += w;
      EXPECT_GE(w, 0);
    }
    EXPECT_EQ(nSum, 128) << r;
  }
}

TEST(MatchedFilter, CorrelatesWithTheKernelOrCopies) {
  const auto in = RandomBytes(3000, 9);
  for (const U8 u8Stretch : {4, 20, 255}) {
    const U32 N = S_MATCHEDFILTER_u32PulseLength(50000, 100, u8Stretch);
    ASSERT_GE(N, 2u);
    std::vector<U8> out(3000), inPlace(in);
    S_MATCHEDFILTER_vFilter(in.data(), out.data(), 3000, 50000, 100, u8Stretch);
    S_MATCHEDFILTER_vFilter(inPlace.data(), inPlace.data(), 3000, 50000, 100, u8Stretch);
    for (U32 i = 0; i < 3000; ++i) {
      int s = 0;
      for (U32 k = 0; k < 64 && i + k < 3000; ++k) s += as8FilterWeights[N - 1][k] * in[i + k];
      const int want = s > 32767 ? 255 : (s < -127 ? 0 : s / 128);
      ASSERT_EQ(out[i], want) << i;
      ASSERT_EQ(inPlace[i], want) << i;
    }
  }
  // Frequency 0 and pulses below 2 samples copy the input.
  for (const U32 u32Hz : {0u, 200000u}) {
    std::vector<U8> out(3000);
    S_MATCHEDFILTER_vFilter(in.data(), out.data(), 3000, u32Hz, 10, 1);
    EXPECT_EQ(out, in) << u32Hz;
  }
}

namespace {

U8 MedianOf(std::vector<U8> v, size_t rank) {
  std::sort(v.begin(), v.end());
  return v[rank];
}

// Reference medians from the rule of each window length.
std::vector<U8> ReferenceMedian(const std::vector<U8>& x, U32 L) {
  const S32 n = static_cast<S32>(x.size());
  std::vector<U8> out(x);
  const auto Clamped = [&](S32 p) { return x[std::clamp(p, 0, n - 1)]; };
  if (L <= 1) return out;
  if (L == 3 || L == 5) {
    if (L == 5 && n < 4) return out;
    for (S32 j = 1; j + 1 < n; ++j) {
      std::vector<U8> w;
      for (S32 p = j - S32(L / 2); p <= j + S32(L / 2); ++p) w.push_back(Clamped(p));
      out[j] = MedianOf(w, L / 2);
    }
    return out;
  }
  if (L == 7) {
    for (S32 j = 0; j < n; ++j) {
      std::vector<U8> w;
      for (S32 p = j - 3; p <= j + 3; ++p) w.push_back(Clamped(p));
      out[j] = MedianOf(w, 3);
    }
    return out;
  }
  for (S32 j = 0; j < n; ++j) {
    std::vector<U8> w;
    for (S32 p = j - S32(L / 2); p <= j + S32(L / 2); ++p) w.push_back(p < 0 ? x[j] : (p >= n ? x[n - 1] : x[p]));
    out[j] = MedianOf(w, (L + 1) / 2 - 1);
  }
  return out;
}

}  // namespace

TEST(Median, EveryWindowLengthAgainstTheReference) {
  for (const U32 L : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 9u, 15u}) {
    for (const U32 n : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 13u, 1000u}) {
      if (L == 7 && n < 7) continue;  // below 7 samples the window of 7 does nothing
      const auto x = RandomBytes(n, 1000 * L + n, n < 20 ? 5 : 255);
      std::vector<U8> out(n, 0xAA);
      U_MEDIAN_vFilter(x.data(), out.data(), n, L);
      ASSERT_EQ(out, ReferenceMedian(x, L)) << "L " << L << " n " << n;
    }
  }
  // The window of 7 leaves fewer than 7 samples untouched.
  std::vector<U8> out(6, 0xAA);
  const auto x = RandomBytes(6, 1);
  U_MEDIAN_vFilter(x.data(), out.data(), 6, 7);
  EXPECT_EQ(out, std::vector<U8>(6, 0xAA));
}

TEST(Median, HelpersKeepTheirPromises) {
  std::mt19937 rng(11);
  for (int k = 0; k < 20000; ++k) {
    std::array<U32, 5> v;
    for (U32& x : v) x = static_cast<U32>(rng() % (k % 2 ? 8 : 300));
    const U32 u32Got = u32FastMedian5(v[0], v[1], v[2], v[3], v[4]);
    std::sort(v.begin(), v.end());
    ASSERT_EQ(u32Got, v[2]) << k;
  }
  // Replacing members keeps the window of seven sorted and holds the right set.
  MEDIAN_MEMBER w[7];
  std::vector<U8> x = RandomBytes(200, 12, 20);
  std::vector<std::pair<U8, S32>> v;
  for (S32 p = 0; p < 7; ++p) v.push_back({x[p], p});
  std::sort(v.begin(), v.end());
  for (U32 k = 0; k < 7; ++k) w[k] = {v[k].first, v[k].second};
  for (S32 p = 7; p < 200; ++p) {
    U_MEDIAN_vReplace7(w, p - 7, x[p], p);
    std::vector<U8> values;
    for (U32 k = 0; k < 7; ++k) {
      if (k > 0) {
        ASSERT_LE(w[k - 1].u8Value, w[k].u8Value);
      }
      ASSERT_GE(w[k].s32Position, p - 6);
      ASSERT_EQ(w[k].u8Value, x[w[k].s32Position]);
      values.push_back(w[k].u8Value);
    }
  }
}
