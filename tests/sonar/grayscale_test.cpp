// Grayscale tables over a colour table whose entry k holds colour k, so every
// table entry reads as the colour-table index it was built from; and
// categorisation with gain and bottom black.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "sonar/s_grayscale.h"
#include "sonar_test_util.h"
#include "test_settings.h"

namespace {

using test_settings::Set;

class Grayscale : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    for (U32 k = 0; k < 256; ++k) gCOLOR_pcolColorTable[k] = static_cast<COLOR>(k);
  }
  void TearDown() override {
    COLOR_vResetColorTable();
    H_DATABASE_vInit();
  }
  static std::vector<U32> Entries(const GRAYSCALE_TABLE& t) { return {t.acColor, t.acColor + 256}; }
};

// 2D tables from the clip rule: L and U from the transducer's row.
std::vector<U32> Reference2D(S32 lo, S32 up, S32 loOff, S32 upOff, S32 n, S32 q, S32 s, bool bWhite, U32 wl) {
  const S32 L = std::clamp(loOff + lo * (n - s) / q, 0, 255), U = std::clamp(upOff + up * (n - s) / q, 0, 255);
  const S32 M = L + (U - L) / 4;
  std::vector<U32> v(256);
  for (S32 i = 0; i < 256; ++i) {
    if (i <= L) {
      v[i] = 0;
    } else if (!bWhite && i <= U) {
      v[i] = static_cast<U32>(30 * (i - L) / (U - L) + 1);
    } else if (bWhite && i <= M) {
      v[i] = static_cast<U32>(14 * (i - L) / (M - L) + 1);
    } else if (bWhite && i <= U) {
      v[i] = static_cast<U32>(16 * (i - M) / (U - M) + 15);
    } else {
      v[i] = (bWhite && static_cast<U32>(i) >= wl) ? 35 : 31;
    }
  }
  return v;
}

}  // namespace

// Every row of the 2D clip rule at every sensitivity, both modes.
TEST_F(Grayscale, TwoDimensionalTablesFollowTheClipRule) {
  struct ROW {
    U32 u32Transducer;
    BOOLEAN bView;
    S32 lo, up, loOff, upOff, n, q;
  };
  const ROW aRows[] = {{11, FALSE, 36, 24, 0, 100, 20, 19},   {11, TRUE, 36, 24, 0, 100, 20, 19},
                       {1, FALSE, 120, 120, 0, 80, 20, 19},   {17, FALSE, 120, 120, 0, 80, 20, 19},
                       {15, TRUE, 120, 120, -20, 60, 17, 16}, {18, TRUE, 120, 120, -20, 60, 17, 16},
                       {2, TRUE, 120, 120, -20, 60, 20, 19}};
  for (const ROW& r : aRows) {
    Set(KEY_SSTS, r.u32Transducer);
    (void)H_DATABASE_bUpdateValueBoolean(KEY_YTVG, r.bView, P_HIGHEST);
    for (S32 s = 0; s <= 20; ++s) {
      for (const POST_PROCESS_MODE eMode :
           {POST_PROCESS_NONE, POST_PROCESS_WHITE_LINE, POST_PROCESS_BOTTOM_BLACK, POST_PROCESS_INVERSE}) {
        GRAYSCALE_TABLE t{};
        S_GRAYSCALE_vRecalulateGrayScaleTable(&t, static_cast<U8>(s), 10, 10, eMode, 150, 0);
        EXPECT_EQ(t.ePostProcessMode, eMode);
        ASSERT_EQ(Entries(t),
                  Reference2D(r.lo, r.up, r.loOff, r.upOff, r.n, r.q, s, eMode == POST_PROCESS_WHITE_LINE, 150))
            << "transducer " << r.u32Transducer << " view " << int(r.bView) << " sensitivity " << s << " mode " << eMode;
      }
    }
  }
}

// The edge cases as one table: a build and the colour-table entries that given
// sample values take.
TEST_F(Grayscale, EdgeCases) {
  struct CASE {
    const char* pcWhat;
    U32 u32Transducer;
    FOURCHARID fcidFrequency;
    U8 u8Sensitivity, u8Contrast, u8WhiteLine;
    POST_PROCESS_MODE eMode;
    std::vector<std::pair<U32, U32>> values;  // sample value, entry
  };
  const CASE aCases[] = {
      {"transducer 1, view off, sensitivity 10: L 63, U 143",
       1,
       KEY_SSF4,
       10,
       10,
       0,
       POST_PROCESS_NONE,
       {{0, 0}, {63, 0}, {64, 1}, {142, 30}, {143, 31}, {255, 31}}},
      {"white line 140: M 83",
       1,
       KEY_SSF4,
       10,
       10,
       140,
       POST_PROCESS_WHITE_LINE,
       {{83, 15}, {84, 15}, {143, 31}, {144, 35}, {200, 35}, {255, 35}}},
      {"white line 200",
       1,
       KEY_SSF4,
       10,
       10,
       200,
       POST_PROCESS_WHITE_LINE,
       {{144, 31}, {199, 31}, {200, 35}, {255, 35}}},
      {"transducer 11, sensitivity 20: L 0, U 100",
       11,
       KEY_SSF4,
       20,
       10,
       0,
       POST_PROCESS_NONE,
       {{0, 0}, {1, 1}, {99, 30}, {100, 31}}},
      {"455 kHz, sensitivity 20, contrast 9: L 0, U 135",
       1,
       KEY_SSF4,
       20,
       9,
       0,
       POST_PROCESS_SIDESCAN,
       {{0, 231}, {1, 231}, {134, 201}, {135, 200}, {255, 200}}},
      {"800 kHz, sensitivity 0: L = U = 0", 1, KEY_SSF5, 0, 10, 0, POST_PROCESS_SIDESCAN, {{0, 200}, {1, 200}, {255, 200}}},
      {"a sensitivity above 20 is held at 20",
       1,
       KEY_SSF4,
       99,
       9,
       0,
       POST_PROCESS_SIDESCAN,
       {{1, 231}, {134, 201}, {135, 200}}},
  };
  for (const CASE& c : aCases) {
    Set(KEY_SSTS, c.u32Transducer);
    Set(KEY_YSSF, c.fcidFrequency);
    GRAYSCALE_TABLE t{};
    S_GRAYSCALE_vRecalulateGrayScaleTable(&t, c.u8Sensitivity, 10, c.u8Contrast, c.eMode, c.u8WhiteLine, 0);
    EXPECT_EQ(t.ePostProcessMode, c.eMode) << c.pcWhat;
    for (const auto& [v, entry] : c.values) EXPECT_EQ(t.acColor[v], entry) << c.pcWhat << ": value " << v;
  }
  EXPECT_EQ(S_GRAYSCALE_pu8GetSSSensitivityUE(KEY_SSF4, 255), 135);
  EXPECT_EQ(S_GRAYSCALE_pu8GetSSSensitivityLE(KEY_SSF5, 21), 0);
}

TEST_F(Grayscale, ImagingClipTables) {
  const U8 au8LE455[21] = {84, 77, 70, 63, 56, 49, 42, 35, 32, 28, 25, 22, 19, 16, 13, 10, 7, 4, 2, 0, 0};
  const U8 au8UE455[21] = {250, 245, 240, 235, 230, 225, 220, 215, 210, 206, 200,
                           192, 186, 180, 170, 160, 155, 150, 145, 140, 135};
  const U8 au8LE800[21] = {0, 38, 35, 32, 29, 26, 23, 20, 17, 14, 12, 11, 10, 9, 8, 7, 6, 5, 4, 2, 0};
  const U8 au8UE800[21] = {0, 168, 160, 151, 142, 131, 122, 114, 106, 100, 97, 92, 86, 81, 76, 71, 66, 61, 57, 53, 50};
  for (U8 s = 0; s <= 20; ++s) {
    EXPECT_EQ(S_GRAYSCALE_pu8GetSSSensitivityLE(KEY_SSF4, s), au8LE455[s]);
    EXPECT_EQ(S_GRAYSCALE_pu8GetSSSensitivityUE(KEY_SSF4, s), au8UE455[s]);
    EXPECT_EQ(S_GRAYSCALE_pu8GetSSSensitivityLE(KEY_SSF3, s), au8LE455[s]);
    EXPECT_EQ(S_GRAYSCALE_pu8GetSSSensitivityLE(KEY_SSF5, s), au8LE800[s]);
    EXPECT_EQ(S_GRAYSCALE_pu8GetSSSensitivityUE(KEY_SSF5, s), au8UE800[s]);
  }
}

// In playback the recording's transducer and frequency decide.
TEST_F(Grayscale, PlaybackUsesTheRecording) {
  Set(KEY_CCST, 11);
  Set(KEY_SSTS, 1);
  Set(KEY_CPTS, 11);
  GRAYSCALE_TABLE t{};
  S_GRAYSCALE_vRecalulateGrayScaleTable(&t, 20, 10, 10, POST_PROCESS_NONE, 0, 0);
  EXPECT_EQ(t.acColor[100], 31);  // transducer 11: U = 100
  EXPECT_EQ(t.acColor[99], 30);
  Set(KEY_YSSF, KEY_SSF4);
  Set(KEY_CPFS, 800000);
  S_GRAYSCALE_vRecalulateGrayScaleTable(&t, 20, 10, 9, POST_PROCESS_SIDESCAN, 0, 0);
  EXPECT_EQ(t.acColor[50], 200);  // 800 kHz: U = 50
  Set(KEY_CPFS, 455000);
  S_GRAYSCALE_vRecalulateGrayScaleTable(&t, 20, 10, 9, POST_PROCESS_SIDESCAN, 0, 0);
  EXPECT_EQ(t.acColor[50], 201 + 31 * (135 - 50) / 135);  // 455 kHz: linear over 0 to 135
}

namespace {

// The imaging curves straight from their formulas (N = 32, T = 231).
std::vector<U32> ReferenceImaging(S32 L, S32 U, S32 g, S32 c) {
  const S32 N = 32;
  std::vector<U32> v(256);
  const auto Pos = [&](S32 p) { return (p >= 0 && p < N) ? 200u + static_cast<U32>(p) : 231u; };
  for (S32 j = 0; j < 256; ++j) {
    if (j >= U) {
      v[j] = 200;  // also below L when the clips meet: a hard threshold
    } else if (j <= L) {
      v[j] = 231;
    } else if (g < 10) {
      const S32 a = N * (10 - g) / 36 + N / 2, b = (U - L) * (10 - g) / 36 + (L + U) / 2;
      v[j] = Pos(j > b ? a * (U - j) / (U - b) : a + (b - j) * (N - a) / (b - L));
    } else if (g > 10) {
      const S32 a = N * (20 - g) / 40 + N / 4, b = L + (U - L) / 4 + (U - L) * (20 - g) / 40;
      v[j] = Pos(j > b ? a * (U - j) / (U - b) : a + (b - j) * (N - a) / (b - L));
    } else if (c == 9) {
      v[j] = Pos(1 + (N - 1) * (U - j) / (U - L));
    } else if (c >= 10) {
      const float d = (c - 9) * 0.1f, e = (U - L) * 0.5f;
      const float y0 = static_cast<float>(atan(5.0f * d * (1.0f - L - e) / e));
      const float k = N / (static_cast<float>(atan(5.0f * d)) - y0);
      const S32 p = static_cast<S32>((static_cast<float>(atan(5.0f * d / e * (L - 1 + e - j))) - y0) * k);
      v[j] = p >= N ? 231 : (p < 0 ? 200 : 200 + static_cast<U32>(p));
    } else {
      const float d = (9 - c) * 0.1f, e = N * 0.5f;
      const float y0 = static_cast<float>(atan((1 - e) * 5 * d / e));
      const float k = (U - L) / (static_cast<float>(atan(5.0f * d)) - y0);
      S32 p = 0;
      for (; p < N; ++p) {
        const float t = L + k * (static_cast<float>(atan(5.0f * d * (e - p - 1) / e)) - y0);
        const S32 th = t < 0 ? 0 : static_cast<U8>(static_cast<S32>(t));
        if (j >= th) break;
      }
      v[j] = Pos(p);
    }
  }
  return v;
}

}  // namespace

// The knee (gamma below and above 10), the line, the S-curve and the
// flattened curve, over a spread of clips, against their formulas; the
// entries never brighten as the value falls.
TEST_F(Grayscale, ImagingCurves) {
  const std::pair<U8, U8> aClips[] = {{0, 135}, {84, 250}, {38, 168}, {10, 12}, {100, 101}, {50, 50}, {0, 255}};
  for (const auto& [L, U] : aClips) {
    for (const U8 g : {0, 3, 9, 10, 11, 15, 20, 30}) {
      for (const U8 c : {0, 5, 8, 9, 10, 12, 20}) {
        if (g != 10 && c != 10 && c != 0) continue;
        Set(KEY_YSSF, KEY_SSF4);
        GRAYSCALE_TABLE t{};
        // The direct build always uses gamma and contrast 10; the sensitivity
        // build takes them but its clips from the tables, so build both ways.
        if (g == 10 && c == 10) {
          S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&t, POST_PROCESS_SIDESCAN, L, U, 0);
          ASSERT_EQ(Entries(t), ReferenceImaging(L, U, 10, 10)) << int(L) << "-" << int(U);
        }
        for (U8 s = 0; s <= 20; s += 5) {
          S_GRAYSCALE_vRecalulateGrayScaleTable(&t, s, g, c, POST_PROCESS_SIDESCAN, 0, 0);
          const auto want = ReferenceImaging(S_GRAYSCALE_pu8GetSSSensitivityLE(KEY_SSF4, s),
                                             S_GRAYSCALE_pu8GetSSSensitivityUE(KEY_SSF4, s), g, c);
          ASSERT_EQ(Entries(t), want) << "sensitivity " << int(s) << " gamma " << int(g) << " contrast " << int(c);
          for (U32 v = 1; v < 256; ++v) {
            if (g >= 5 && g <= 20) {
              ASSERT_LE(t.acColor[v], t.acColor[v - 1]) << v;
            }
          }
        }
      }
    }
  }
}

TEST_F(Grayscale, DirectBuildsEveryMode) {
  GRAYSCALE_TABLE t{};
  S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&t, POST_PROCESS_BOTTOM_BLACK, 63, 143, 0);
  EXPECT_EQ(t.ePostProcessMode, POST_PROCESS_BOTTOM_BLACK);
  EXPECT_EQ(Entries(t), Reference2D(0, 0, 63, 143, 20, 19, 20, false, 0));
  S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&t, POST_PROCESS_WHITE_LINE, 63, 143, 140);
  EXPECT_EQ(Entries(t), Reference2D(0, 0, 63, 143, 20, 19, 20, true, 140));
  // Clips the wrong way round: background up to L, the strongest above.
  S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&t, POST_PROCESS_NONE, 150, 100, 0);
  EXPECT_EQ(t.acColor[150], 0);
  EXPECT_EQ(t.acColor[151], 31);
}

TEST_F(Grayscale, CategorizeWithGainAndBottomBlack) {
  GRAYSCALE_TABLE t{};
  for (U32 v = 0; v < 256; ++v) t.acColor[v] = static_cast<COLOR>(1000 + v);
  gCOLOR_pcolColorTable[32] = 0xBEEF;
  const auto data = RandomBytes(1003, 31);
  struct CASE {
    const char* pcWhat;
    POST_PROCESS_MODE eMode;
    U32 u32Black;
    S8 s8Gain;
    U32 u32Coloured;  // samples coloured through the table
  };
  const CASE aCases[] = {
      {"black start 0", POST_PROCESS_BOTTOM_BLACK, 0, 0, 1003},
      {"black start at the length", POST_PROCESS_BOTTOM_BLACK, 1003, 0, 1003},
      {"black start past the length", POST_PROCESS_BOTTOM_BLACK, 5000, 0, 1003},
      {"not a bottom-black table", POST_PROCESS_NONE, 500, 0, 1003},
      {"bottom black from 500", POST_PROCESS_BOTTOM_BLACK, 500, 0, 500},
      {"bottom black from 3", POST_PROCESS_BOTTOM_BLACK, 3, 0, 3},
      {"gain +10", POST_PROCESS_NONE, 0, 10, 1003},
      {"gain -20", POST_PROCESS_INVERSE, 0, -20, 1003},
      {"gain -128 and bottom black", POST_PROCESS_BOTTOM_BLACK, 777, -128, 777},
  };
  for (const CASE& c : aCases) {
    t.ePostProcessMode = c.eMode;
    for (const U32 n : {1003u, 8u, 5u}) {
      std::vector<COLOR> out(n + 4, 0x5555);
      S_GRAYSCALE_vCategorize(data.data(), out.data(), n, &t, c.u32Black, c.s8Gain);
      const U32 u32Coloured = std::min(c.u32Coloured, n);
      for (U32 i = 0; i < n; ++i) {
        S32 v = data[i];
        if (v != 0) v = std::clamp(v + c.s8Gain, 0, 255);
        const bool bBlack =
            c.eMode == POST_PROCESS_BOTTOM_BLACK && c.u32Black != 0 && c.u32Black < n && i >= c.u32Black;
        ASSERT_EQ(out[i], bBlack ? 0xBEEF : 1000 + v) << c.pcWhat << " n " << n << " sample " << i;
        ASSERT_EQ(bBlack, i >= u32Coloured) << c.pcWhat;
      }
      EXPECT_EQ(out[n], 0x5555) << c.pcWhat;
      // Every path this processor has follows the same rule.
      for (const GRAYSCALE_PATH ePath : {GRAYSCALE_PATH::PLAIN, GRAYSCALE_PATH::AVX512_VBMI}) {
        if (!S_GRAYSCALE_bPathAvailable(ePath)) continue;
        std::vector<COLOR> onPath(n + 4, 0x5555);
        S_GRAYSCALE_vCategorizeOnPath(ePath, data.data(), onPath.data(), n, &t, c.u32Black, c.s8Gain);
        ASSERT_EQ(onPath, out) << c.pcWhat << " n " << n << " path " << static_cast<U32>(ePath);
      }
    }
  }
  // The documented gain cases.
  const U8 au8In[3] = {0, 250, 10};
  COLOR acOut[3];
  t.ePostProcessMode = POST_PROCESS_NONE;
  S_GRAYSCALE_vCategorize(au8In, acOut, 2, &t, 0, 10);
  EXPECT_EQ(acOut[0], 1000);
  EXPECT_EQ(acOut[1], 1255);
  S_GRAYSCALE_vCategorize(au8In + 2, acOut + 2, 1, &t, 0, -20);
  EXPECT_EQ(acOut[2], 1000);
}

namespace {

// Samples that hold every value 0 to 255 in bytes 0 to 255 and again in
// bytes 256 to 511, each time in a shuffled order, then seeded noise.
std::vector<U8> EveryValueThenNoise(size_t n, unsigned seed) {
  std::vector<U8> v = RandomBytes(n, seed);
  std::mt19937 rng(seed);
  for (U32 u32Copy = 0; u32Copy < 2; ++u32Copy) {
    std::vector<U8> values(256);
    for (U32 i = 0; i < 256; ++i) values[i] = static_cast<U8>(i);
    std::shuffle(values.begin(), values.end(), rng);
    std::copy(values.begin(), values.end(), v.begin() + 256 * u32Copy);
  }
  return v;
}

}  // namespace

// Each vector path against the plain loop: every sample value, every gain,
// black starts at 0, inside, at and past the length, lengths around the
// 64-sample step, and input and output at odd addresses; nothing outside the
// column is written.
TEST_F(Grayscale, EveryPathColoursAsThePlainLoop) {
  gCOLOR_pcolColorTable[GRAYSCALE_BOTTOM_BLACK_ENTRY] = 0xB1AC;
  // Colours whose two bytes both vary, so a byte taken from the wrong plane
  // or the wrong half of the table shows.
  GRAYSCALE_TABLE t{};
  const auto colours = RandomBytes(512, 41);
  for (U32 v = 0; v < 256; ++v) t.acColor[v] = static_cast<COLOR>(colours[2 * v] | colours[2 * v + 1] << 8);
  const auto data = EveryValueThenNoise(1200, 42);
  struct SHAPE {
    U32 u32Length, u32Black;
    POST_PROCESS_MODE eMode;
  };
  const SHAPE aShapes[] = {
      {1, 0, POST_PROCESS_NONE},
      {5, 0, POST_PROCESS_BOTTOM_BLACK},
      {63, 0, POST_PROCESS_NONE},
      {64, 64, POST_PROCESS_BOTTOM_BLACK},
      {65, 64, POST_PROCESS_BOTTOM_BLACK},
      {127, 1, POST_PROCESS_BOTTOM_BLACK},
      {128, 90, POST_PROCESS_NONE},
      {256, 0, POST_PROCESS_BOTTOM_BLACK},
      {300, 150, POST_PROCESS_BOTTOM_BLACK},
      {480, 479, POST_PROCESS_BOTTOM_BLACK},
      {1003, 1003, POST_PROCESS_BOTTOM_BLACK},
      {1003, 5000, POST_PROCESS_BOTTOM_BLACK},
      {1100, 517, POST_PROCESS_INVERSE},
      {1100, 517, POST_PROCESS_BOTTOM_BLACK},
  };
  constexpr U32 GUARD = 40;
  U32 u32PathsRun = 0;
  for (const GRAYSCALE_PATH ePath : {GRAYSCALE_PATH::AVX512_VBMI}) {
    if (!S_GRAYSCALE_bPathAvailable(ePath)) continue;
    ++u32PathsRun;
    for (const SHAPE& shape : aShapes) {
      t.ePostProcessMode = shape.eMode;
      for (S32 s32Gain = -128; s32Gain <= 127; ++s32Gain) {
        const S8 s8Gain = static_cast<S8>(s32Gain);
        const U32 u32Offset = static_cast<U32>(s32Gain + 128) % 7;  // input and output off their alignment
        const U8* pu8In = data.data() + u32Offset;
        std::vector<COLOR> want(shape.u32Length + 2 * GUARD, 0x5A5A), got(want);
        S_GRAYSCALE_vCategorizeOnPath(GRAYSCALE_PATH::PLAIN, pu8In, want.data() + GUARD, shape.u32Length, &t,
                                      shape.u32Black, s8Gain);
        S_GRAYSCALE_vCategorizeOnPath(ePath, pu8In, got.data() + GUARD + u32Offset % 3, shape.u32Length, &t,
                                      shape.u32Black, s8Gain);
        got.erase(got.begin(), got.begin() + u32Offset % 3);
        got.resize(want.size(), 0x5A5A);
        ASSERT_EQ(got, want) << "path " << static_cast<U32>(ePath) << " length " << shape.u32Length << " black "
                             << shape.u32Black << " gain " << s32Gain << " offset " << u32Offset;
      }
    }
  }
  if (u32PathsRun == 0) GTEST_SKIP() << "this processor has no vector path of categorisation";
}
