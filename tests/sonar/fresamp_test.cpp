// Column resampling against a byte-by-byte reference of the three cases, the
// edge cases as one table, and the group maximum over every length and
// alignment.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "sonar/s_fresamp.h"
#include "sonar_test_util.h"

namespace {

// The rule, byte by byte.
std::vector<U8> Reference(const std::vector<U8>& in, U32 n, U32 e, U32 m) {
  std::vector<U8> out(m, 0);
  if (n < m) {
    if (n == 0 || e == 0) return out;
    const U32 r = (n << 15) / m;
    U32 a = 0, i = 0, k = 0;
    for (;;) {
      out[k] = in[i];
      a += r;
      i = a >> 15;
      if (!(k + 1 < m && i < n && i < e)) break;
      ++k;
    }
  } else if (n == m) {
    for (U32 k = 0; k < std::min(m, e); ++k) out[k] = in[k];
  } else if (m != 0 && e != 0) {
    const U32 r = (n << 15) / m;
    U32 s = 0, u = r;
    for (U32 k = 0;; ++k) {
      const U32 t = std::min(u >> 15, e - 1);
      U8 mx = 0;
      for (U32 j = s; j <= t; ++j) mx = std::max(mx, in[j]);
      out[k] = mx;
      s = t + 1;
      if (k + 1 == m || s >= n || s >= e) break;
      u += r;
    }
  }
  return out;
}

}  // namespace

TEST(Resample, EdgeCases) {
  const std::vector<U8> a{10, 20, 30, 40}, b{1, 9, 2, 3, 7, 4, 5, 6};
  const std::vector<U8> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  struct CASE {
    const char* pcWhat;
    const std::vector<U8>* pIn;
    U32 n, e, m;
    std::vector<U8> want;
  };
  const CASE aCases[] = {
      {"equal lengths, short extent", &ten, 10, 4, 10, {1, 2, 3, 4, 0, 0, 0, 0, 0, 0}},
      {"stretch by two", &a, 4, 4, 8, {10, 10, 20, 20, 30, 30, 40, 40}},
      {"stretch stops at the extent", &a, 4, 2, 8, {10, 10, 20, 20, 0, 0, 0, 0}},
      {"squeeze by two", &b, 8, 8, 4, {9, 7, 5, 6}},
      {"squeeze within a short extent", &b, 8, 3, 4, {9, 0, 0, 0}},
      {"no output", &b, 5, 5, 0, {}},
      {"no input", &b, 0, 5, 5, {0, 0, 0, 0, 0}},
      {"no extent, squeeze", &b, 8, 0, 3, {0, 0, 0}},
      {"no extent, stretch", &a, 4, 0, 6, {0, 0, 0, 0, 0, 0}},
      {"no extent, equal", &a, 4, 0, 4, {0, 0, 0, 0}},
      {"extent past the input reads sample n", &b, 7, 8, 2, {9, 7}},
  };
  for (const CASE& c : aCases) {
    std::vector<U8> out(c.m + 8, 0xAA);
    S_FRESAMPLE_vFastResample(c.pIn->data(), c.n, c.e, out.data(), c.m);
    EXPECT_EQ(std::vector<U8>(out.begin(), out.begin() + c.m), c.want) << c.pcWhat;
    EXPECT_EQ(std::count(out.begin() + c.m, out.end(), 0xAA), 8) << c.pcWhat << ": wrote past the output";
  }
}

// Lengths and extents around the ones the sonar uses: a ping into the store
// and a window, a store column into a window, and stretching for zoom.
TEST(Resample, MatchesTheRuleOverManyShapes) {
  const auto in = RandomBytes(60000, 21);
  const U32 au32N[] = {1, 7, 31, 100, 480, 481, 799, 2037, 2048, 5000, 55000, 59999};
  const U32 au32M[] = {1, 2, 13, 240, 479, 480, 800, 2037};
  for (const U32 n : au32N) {
    for (const U32 m : au32M) {
      for (const U32 e : {n, n / 2, n + 1, 1u, n / 3 + 5}) {
        if (e > in.size()) continue;
        std::vector<U8> out(m + 16, 0xAA);
        S_FRESAMPLE_vFastResample(in.data(), n, e, out.data(), m);
        ASSERT_EQ(std::vector<U8>(out.begin(), out.begin() + m), Reference(in, n, e, m))
            << "n " << n << " e " << e << " m " << m;
        ASSERT_EQ(std::count(out.begin() + m, out.end(), 0xAA), 16);
      }
    }
  }
}

// Single strong samples anywhere in a long squeeze survive as their group's
// maximum: a fish of one sample never vanishes.
TEST(Resample, SqueezeKeepsEveryIsolatedPeak) {
  std::vector<U8> in(55000, 3);
  for (U32 i = 17; i < 55000; i += 1013) in[i] = static_cast<U8>(100 + i % 150);
  std::vector<U8> out(480);
  S_FRESAMPLE_vFastResample(in.data(), 55000, 55000, out.data(), 480);
  for (U32 i = 17; i < 55000; i += 1013) {
    EXPECT_NE(std::find(out.begin(), out.end(), in[i]), out.end()) << i;
  }
}

TEST(Resample, GroupMaximum) {
  const U8 one = 77;
  EXPECT_EQ(S_FRESAMPLE_u8FindMax(&one, &one), 77);
  const auto v = RandomBytes(300, 22, 200);
  EXPECT_EQ(S_FRESAMPLE_u8FindMax(v.data() + 5, v.data() + 4), 0);
  for (U32 first = 0; first < 20; ++first) {
    for (U32 len = 1; len < 100; ++len) {
      std::vector<U8> w(v);
      const U32 peak = first + (len * 7) % len;
      w[peak] = 250;
      ASSERT_EQ(S_FRESAMPLE_u8FindMax(w.data() + first, w.data() + first + len - 1), 250) << first << " " << len;
      ASSERT_EQ(S_FRESAMPLE_u8FindMax(v.data() + first, v.data() + first + len - 1),
                *std::max_element(v.begin() + first, v.begin() + first + len));
    }
  }
}

namespace {

// Inputs whose group maxima move when a group boundary moves by one sample.
struct INPUT {
  const char* pcWhat;
  std::vector<U8> bytes;
};

std::vector<INPUT> ShapedInputs(size_t n) {
  std::vector<INPUT> v;
  v.push_back({"noise", RandomBytes(n, 51)});
  // Low noise with sparse peaks of many heights: a peak seen in the wrong
  // group, or not at all, changes two outputs.
  INPUT sparse{"sparse peaks", RandomBytes(n, 52, 30)};
  std::mt19937 rng(53);
  for (size_t i = 0; i < n; i += 1 + rng() % 23) sparse.bytes[i] = static_cast<U8>(31 + rng() % 225);
  v.push_back(sparse);
  // Falling and rising ramps put each group's maximum at its first or its
  // last sample.
  INPUT falling{"falling ramp", std::vector<U8>(n)}, rising{"rising ramp", std::vector<U8>(n)};
  for (size_t i = 0; i < n; ++i) {
    falling.bytes[i] = static_cast<U8>(255 - i % 251);
    rising.bytes[i] = static_cast<U8>(i % 253);
  }
  v.push_back(falling);
  v.push_back(rising);
  return v;
}

// Squeezes with groups of 1 to 8, 8 to 16, 16 to 32 and more samples (and
// exact multiples at those edges), halving, a repaint's 2,051 samples into
// 480 rows, and stretches by small and large factors.
struct SHAPE {
  U32 n, m;
};
constexpr SHAPE aShapes[] = {
    {55000, 2037},      {55000, 2048},     {55000, 480},  {59999, 2037},     {2048 * 27, 2048},
    {32 * 64, 64},      {32 * 64 - 1, 64}, {16 * 96, 96}, {16 * 96 + 1, 96}, {8 * 128, 128},
    {8 * 128 - 1, 128}, {7 * 130, 130},    {2037, 480},   {3000, 200},       {20000, 1000},
    {12000, 33},        {12000, 31},       {40, 2},       {1000, 999},       {2051, 480},
    {2100, 1050},       {2 * 1001, 1001},  {2 * 31, 31},  {1050, 480},      {3 * 300, 300},
    {801, 100},         {8 * 64 + 1, 64},  {3000, 800},   {7 * 896 + 5, 896}, {7000, 897},
    {1500, 200},        {481, 480},
    // Stretches: the zoom window's and a view's close to one to one.
    {38, 229},          {229, 1832},       {200, 229},    {480, 481},       {1, 16},
    {15, 300},          {2000, 2047},      {100, 1600},
};

typedef std::function<void(const U8* pu8In, U32 n, U32 e, U8* pu8Out, U32 m)> RESAMPLE;

bool bVbmi() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
}

}  // namespace

// Each faster road against the plain loop and the plain loop against the
// rule: the AVX2 path, and one plan kept from shape to shape (so it is worked
// out again at each shape's second call); extents that cut the groups
// anywhere or run past n, and input and output at odd addresses; nothing
// outside the output is written.
TEST(Resample, EveryPathSqueezesAsThePlainLoop) {
  const auto inputs = ShapedInputs(60100);
  constexpr U32 GUARD = 40;
  auto pPlan = std::make_unique<FRESAMPLE_PLAN>();
  struct ROAD {
    const char* pcName;
    RESAMPLE fn;
  };
  std::vector<ROAD> roads{{"planned", [&](const U8* pu8In, U32 n, U32 e, U8* pu8Out, U32 m) {
                             S_FRESAMPLE_vResampleByPlan(pPlan.get(), pu8In, n, e, pu8Out, m);
                           }}};
  if (S_FRESAMPLE_bPathAvailable(FRESAMPLE_PATH::AVX2)) {
    roads.push_back({"AVX2", [](const U8* pu8In, U32 n, U32 e, U8* pu8Out, U32 m) {
                       S_FRESAMPLE_vFastResampleOnPath(FRESAMPLE_PATH::AVX2, pu8In, n, e, pu8Out, m);
                     }});
  }
  for (const ROAD& road : roads) {
    for (const INPUT& input : inputs) {
      for (const SHAPE& shape : aShapes) {
        const U32 n = shape.n, m = shape.m;
        for (const U32 e : {n, n + 1, n + 60, n - 1, n / 2, n / 2 + 17, (n / m) * 40 + 3, 1u, 0u}) {
          for (const U32 u32Offset : {0u, 1u, 5u}) {
            const U8* pu8In = input.bytes.data() + u32Offset;
            std::vector<U8> want(m + 2 * GUARD, 0xA5), got(want);
            S_FRESAMPLE_vFastResampleOnPath(FRESAMPLE_PATH::PLAIN, pu8In, n, e, want.data() + GUARD, m);
            road.fn(pu8In, n, e, got.data() + GUARD + u32Offset, m);
            got.erase(got.begin(), got.begin() + u32Offset);
            got.resize(want.size(), 0xA5);
            ASSERT_EQ(got, want) << input.pcWhat << " " << road.pcName << " n " << n << " e " << e << " m " << m
                                 << " offset " << u32Offset;
          }
          // The plain loop itself follows the rule on these inputs.
          std::vector<U8> plain(m);
          S_FRESAMPLE_vFastResampleOnPath(FRESAMPLE_PATH::PLAIN, input.bytes.data(), n, e, plain.data(), m);
          ASSERT_EQ(plain, Reference(input.bytes, n, e, m)) << input.pcWhat << " n " << n << " e " << e << " m " << m;
        }
      }
    }
  }
}

// The plan takes its own road only where it is faster: squeezes whose groups
// span 1 to 8 samples, other than halving, into at most 896 outputs; and it
// is worked out only for lengths that come twice in a row.
TEST(Resample, PlanTakesItsRoadForShortGroups) {
  if (!bVbmi()) GTEST_SKIP() << "this processor has no byte permutes for the planned squeeze";
  struct CASE {
    U32 n, m;
    bool bPlanned;
  };
  const CASE aCases[] = {
      {2051, 480, true},  {481, 480, true},        {7 * 130, 130, true}, {8 * 128 - 1, 128, true},
      {3000, 800, true},  {7 * 896 + 5, 896, true}, {8 * 128, 128, false}, {2 * 240, 240, false},
      {7000, 897, false}, {480, 480, false},       {240, 480, false},     {55000, 480, false},
  };
  const auto in = RandomBytes(55000, 23);
  std::vector<U8> out(1000);
  auto pPlan = std::make_unique<FRESAMPLE_PLAN>();
  for (const CASE& c : aCases) {
    for (int i = 0; i < 2; ++i) S_FRESAMPLE_vResampleByPlan(pPlan.get(), in.data(), c.n, c.n, out.data(), c.m);
    EXPECT_EQ(pPlan->u32InputLength, c.n);
    EXPECT_EQ(pPlan->u32Blocks != 0, c.bPlanned) << c.n << " into " << c.m;
  }
  // Lengths that change at every call leave the plan as it was.
  for (U32 n = 2100; n < 2110; ++n) S_FRESAMPLE_vResampleByPlan(pPlan.get(), in.data(), n, n, out.data(), 480);
  EXPECT_EQ(pPlan->u32InputLength, aCases[std::size(aCases) - 1].n);
}
