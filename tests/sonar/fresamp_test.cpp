// Column resampling against a byte-by-byte reference of the three cases, the
// edge cases as one table, and the group maximum over every length and
// alignment.
#include <gtest/gtest.h>

#include <algorithm>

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
