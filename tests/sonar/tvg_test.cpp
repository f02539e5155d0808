// Time-varied gain: the curves' shape and calibration points, the gain and its
// inverse against a sample-by-sample reference of the rule, and the edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "sonar/s_tvg.h"
#include "sonar_test_util.h"

namespace {

struct CURVE_CASE {
  const char* pcName;
  const RLE_TVG_DESCRIPTOR* pCurve;
  U32 u32Frequency;
  U32 u32Pairs;
  U32 u32TotalUs;
  U32 u32MinRun, u32MaxRun;
  std::array<U8, 11> au8AtPoints;  // attenuation at 0, 1, 2, 5 ... 1000 ms
  std::array<ATT_DEPTH_PAIR, 3> aFirst;
};

const CURVE_CASE s_aCurves[] = {
    {"50kHz",
     &DefaultTvg50kHzTable,
     50000,
     198,
     1011759,
     8,
     136000,
     {200, 200, 186, 146, 131, 117, 95, 78, 61, 42, 20},
     {{{200, 40}, {200, 68}, {200, 34}}}},
    {"83kHz",
     &DefaultTvg83kHzTable,
     83000,
     198,
     1011759,
     8,
     136000,
     {195, 133, 114, 93, 78, 64, 45, 31, 17, 4, 4},
     {{{195, 40}, {195, 68}, {194, 34}}}},
    {"200kHz",
     &DefaultTvg200kHzTable,
     200000,
     198,
     1011759,
     8,
     136000,
     {200, 139, 120, 99, 84, 67, 48, 34, 24, 16, 12},
     {{{200, 40}, {200, 68}, {200, 34}}}},
    {"455kHz",
     &DefaultTvg455kHzTable,
     455000,
     121,
     55114,
     34,
     8670,
     {210, 143, 110, 71, 49, 22, 5, 5, 5, 5, 5},
     {{{210, 408}, {210, 34}, {201, 34}}}},
    {"800kHz",
     &DefaultTvg800kHzTable,
     800000,
     121,
     55114,
     34,
     8670,
     {210, 143, 118, 62, 33, 16, 5, 5, 5, 5, 5},
     {{{210, 408}, {210, 34}, {201, 34}}}},
};
constexpr U32 s_au32Points[11] = {0, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000, 500000, 1000000};

// Reference: the attenuation of the first step whose end is not before t.
U32 u32AttenuationAt(const RLE_TVG_DESCRIPTOR* pCurve, U64 t) {
  U64 u64End = 0;
  for (U32 k = 0; k < pCurve->u32TableLength; ++k) {
    u64End += pCurve->pAttDepthTable[k].u32RunLengthMicroSeconds;
    if (u64End >= t) return pCurve->pAttDepthTable[k].u8Attenuation;
  }
  return pCurve->pAttDepthTable[pCurve->u32TableLength - 1].u8Attenuation;
}

// The curve's attenuation at every sample of a ping.
std::vector<U32> AttenuationPerSample(const PING_DESCRIPTOR& ping) {
  const RLE_TVG_DESCRIPTOR* pCurve = S_TVG_pCurveForFrequency(ping.u32TransmitFrequencyHertz);
  std::vector<U32> v(ping.u32NumberOfSamples);
  for (U32 i = 0; i < ping.u32NumberOfSamples; ++i) {
    v[i] = u32AttenuationAt(pCurve, static_cast<U64>(i) * ping.u32SamplePeriodMicroSeconds);
  }
  return v;
}

// Reference gain, straight from the rule.
std::vector<U8> ReferenceTvg(const PING_DESCRIPTOR& ping, const std::vector<U32>& curve, const std::vector<U8>& raw,
                             U8 u8Level, bool bSuppress, WATER_TYPE eWater, U32 u32Scale) {
  const S32 s32Slope = s16SuppressionSlopes[eWater == WATER_SALT_DEEP ? 1 : 0][std::clamp<int>(u8Level, 1, 10) - 1];
  std::vector<U8> out(ping.u32NumberOfSamples);
  for (U32 i = 0; i < ping.u32NumberOfSamples; ++i) {
    const U64 t = static_cast<U64>(i) * ping.u32SamplePeriodMicroSeconds;
    S64 A = curve[i];
    if (u32Scale != 0) A = (static_cast<S64>(u32Scale) * A) >> 10;
    if (bSuppress && t < 8192) {
      const S64 total = A + s32Slope * static_cast<S64>(8192 - t) / 8192;
      const S64 cut = std::max<S64>(total, 0);
      out[i] = (total > 255 || cut >= raw[i]) ? 0 : static_cast<U8>(raw[i] - cut);
    } else {
      out[i] = A < raw[i] ? static_cast<U8>(raw[i] - A) : 0;
    }
  }
  return out;
}

}  // namespace

TEST(TvgCurves, ShapeAndCalibrationPoints) {
  for (const CURVE_CASE& c : s_aCurves) {
    SCOPED_TRACE(c.pcName);
    ASSERT_EQ(S_TVG_pCurveForFrequency(c.u32Frequency), c.pCurve);
    ASSERT_EQ(c.pCurve->u32TableLength, c.u32Pairs);
    const ATT_DEPTH_PAIR* p = c.pCurve->pAttDepthTable;
    U64 u64Total = 0;
    U32 u32Min = ~0u, u32Max = 0;
    for (U32 k = 0; k < c.u32Pairs; ++k) {
      u64Total += p[k].u32RunLengthMicroSeconds;
      u32Min = std::min(u32Min, p[k].u32RunLengthMicroSeconds);
      u32Max = std::max(u32Max, p[k].u32RunLengthMicroSeconds);
      if (k > 0) {
        EXPECT_LE(p[k].u8Attenuation, p[k - 1].u8Attenuation) << "step " << k;
      }
    }
    EXPECT_EQ(u64Total, c.u32TotalUs);
    EXPECT_EQ(u32Min, c.u32MinRun);
    EXPECT_EQ(u32Max, c.u32MaxRun);
    for (U32 k = 0; k < 3; ++k) {
      EXPECT_EQ(p[k].u8Attenuation, c.aFirst[k].u8Attenuation);
      EXPECT_EQ(p[k].u32RunLengthMicroSeconds, c.aFirst[k].u32RunLengthMicroSeconds);
    }
    for (U32 k = 0; k < 11; ++k)
      EXPECT_EQ(u32AttenuationAt(c.pCurve, s_au32Points[k]), c.au8AtPoints[k]) << s_au32Points[k];
  }
}

TEST(TvgCurves, FrequencyChoosesTheCurve) {
  const struct {
    U32 u32Hz;
    const RLE_TVG_DESCRIPTOR* pCurve;
  } aCases[] = {{0, pTvg50kHzTable},       {50000, pTvg50kHzTable},   {59999, pTvg50kHzTable},
                {60000, pTvg83kHzTable},   {99999, pTvg83kHzTable},   {100000, pTvg200kHzTable},
                {299999, pTvg200kHzTable}, {300000, pTvg455kHzTable}, {499999, pTvg455kHzTable},
                {500000, pTvg800kHzTable}, {800000, pTvg800kHzTable}};
  for (const auto& c : aCases) EXPECT_EQ(S_TVG_pCurveForFrequency(c.u32Hz), c.pCurve) << c.u32Hz;
}

// The gain over every curve, several sample periods, scales, suppression
// levels (including ones outside 1 to 10) and water types, against the rule.
TEST(Tvg, FollowsTheRuleSampleBySample) {
  unsigned seed = 1;
  for (const CURVE_CASE& c : s_aCurves) {
    for (const U32 u32Period : {26u, 7u, 100u, 1000u}) {
      TEST_PING t(9000, u32Period, c.u32Frequency);
      const auto curve = AttenuationPerSample(t.ping);
      for (const U32 u32Scale : {0u, 308u, 1u, 2048u}) {
        const auto raw = RandomBytes(9000, ++seed);
        std::copy(raw.begin(), raw.end(), t.raw.begin());
        for (const U8 u8Level : {0, 1, 5, 6, 10, 11, 255}) {
          for (const WATER_TYPE eWater : {WATER_FRESH, WATER_SALT_DEEP, WATER_SALT_SHALLOW}) {
            for (const bool bSuppress : {false, true}) {
              S_TVG_TvgRawSonar(&t.ping, t.raw.data(), t.tvg.data(), u8Level, bSuppress, eWater, u32Scale);
              const auto want = ReferenceTvg(t.ping, curve, raw, u8Level, bSuppress, eWater, u32Scale);
              ASSERT_TRUE(std::equal(want.begin(), want.end(), t.tvg.begin()))
                  << c.pcName << " period " << u32Period << " scale " << u32Scale << " level " << int(u8Level)
                  << " water " << eWater << " suppression " << bSuppress;
            }
          }
        }
      }
    }
  }
}

// Edges: a sample equal to the attenuation gives 0, one above gives 1; the
// suppression slope at transmit, half-way and after 8,192 us; a total above
// 255 blanks the sample.
TEST(Tvg, Edges) {
  struct EDGE {
    const char* pcWhat;
    U32 u32Hz;
    U32 u32SampleUs;  // time of the sample
    U8 u8Raw;
    U8 u8Level;
    WATER_TYPE eWater;
    bool bSuppress;
    U32 u32Scale;
    S32 s32Want;  // the output; negative: -(extra attenuation over the curve)
  };
  const EDGE aEdges[] = {
      {"equal to the attenuation", 200000, 0, 200, 5, WATER_FRESH, false, 0, 0},
      {"one above", 200000, 0, 201, 5, WATER_FRESH, false, 0, 1},
      {"level 5 fresh adds 10 at transmit", 200000, 0, 215, 5, WATER_FRESH, true, 0, 5},
      {"half of it at 4,096 us", 200000, 4096, 255, 5, WATER_FRESH, true, 0, -5},
      {"a quarter at 6,144 us", 200000, 6144, 255, 5, WATER_FRESH, true, 0, -2},
      {"none from 8,192 us", 200000, 8192, 255, 5, WATER_FRESH, true, 0, 0},
      {"level 6 adds nothing", 200000, 0, 215, 6, WATER_FRESH, true, 0, 15},
      {"level 10 lowers it by 40", 200000, 0, 215, 10, WATER_FRESH, true, 0, 55},
      {"level 0 counts as 1", 200000, 0, 255, 0, WATER_FRESH, true, 0, 0},
      {"level 11 counts as 10", 200000, 0, 215, 11, WATER_FRESH, true, 0, 55},
      {"total above 255 blanks", 455000, 0, 255, 1, WATER_SALT_DEEP, true, 0, 0},
      {"deep salt level 10 adds nothing", 455000, 0, 255, 10, WATER_SALT_DEEP, true, 0, 45},
      {"shallow salt uses the fresh row", 200000, 0, 215, 5, WATER_SALT_SHALLOW, true, 0, 5},
      {"scale 308", 200000, 0, 100, 5, WATER_FRESH, false, 308, 40},
      {"scale 1 leaves only the slope", 200000, 0, 100, 5, WATER_FRESH, true, 1, 90},
  };
  for (const EDGE& e : aEdges) {
    // One sample at the wanted time: a period equal to that time puts sample 1 there.
    const U32 u32Period = e.u32SampleUs == 0 ? 26 : e.u32SampleUs;
    const U32 u32Index = e.u32SampleUs == 0 ? 0 : 1;
    TEST_PING t(2, u32Period, e.u32Hz);
    t.raw[u32Index] = e.u8Raw;
    S_TVG_TvgRawSonar(&t.ping, t.raw.data(), t.tvg.data(), e.u8Level, e.bSuppress, e.eWater, e.u32Scale);
    const S32 s32Want = e.s32Want > 0 || e.u32SampleUs == 0
                            ? e.s32Want
                            : e.u8Raw - static_cast<S32>(u32AttenuationAt(pTvg200kHzTable, e.u32SampleUs)) + e.s32Want;
    EXPECT_EQ(t.tvg[u32Index], s32Want) << e.pcWhat;
  }
}

// gain(inverse(x)) = x wherever x + attenuation fits in 8 bits; above that
// the inverse holds at 255.
TEST(Tvg, InverseRoundTrips) {
  unsigned seed = 100;
  for (const CURVE_CASE& c : s_aCurves) {
    for (const U32 u32Period : {26u, 3u}) {
      TEST_PING t(20000, u32Period, c.u32Frequency);
      const auto x = RandomBytes(20000, ++seed);
      std::vector<U8> raw(20000), back(20000);
      S_TVG_ReverseTvgSonar(&t.ping, x.data(), raw.data());
      S_TVG_TvgRawSonar(&t.ping, raw.data(), back.data(), 5, FALSE, WATER_FRESH, 0);
      U32 u32Fitting = 0;
      for (U32 i = 0; i < 20000; ++i) {
        const U32 A = u32AttenuationAt(c.pCurve, static_cast<U64>(i) * u32Period);
        if (x[i] == 0) {
          ASSERT_EQ(raw[i], 0) << i;
        } else if (x[i] + A <= 255) {
          ASSERT_EQ(raw[i], x[i] + A) << c.pcName << " " << i;
          ASSERT_EQ(back[i], x[i]) << c.pcName << " " << i;
          ++u32Fitting;
        } else {
          ASSERT_EQ(raw[i], 255) << i;
        }
      }
      EXPECT_GT(u32Fitting, 1000u) << c.pcName;
    }
  }
}

// A ping claiming more samples than a descriptor holds is cut to 55,000.
TEST(Tvg, NeverRunsPastTheDescriptorBuffers) {
  TEST_PING t(MAX_SAMPLES_PER_PING + 1000, 26, 200000);
  std::vector<U8> out(MAX_SAMPLES_PER_PING + 1000, 0xAA);
  std::fill(t.raw.begin(), t.raw.end(), 255);
  S_TVG_TvgRawSonar(&t.ping, t.raw.data(), out.data(), 5, TRUE, WATER_FRESH, 0);
  EXPECT_EQ(out[MAX_SAMPLES_PER_PING], 0xAA);
  EXPECT_NE(out[MAX_SAMPLES_PER_PING - 1], 0xAA);
}
