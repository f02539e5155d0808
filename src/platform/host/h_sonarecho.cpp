// Echo model. Every echo is built in gain-corrected amplitudes, each sample
// the largest of the background noise, the ring-down, the bottom, the second
// return and the fish at that sample, so a fish's peak is exactly the value
// asked for. The gain curves hold the unit's attenuations at the times its
// curves are known by (50 kHz to 800 kHz, 0 to 1 s), joined by straight
// lines; they never rise with time.
#include "h_sonarecho.h"

#include <cmath>

namespace {

struct COURSE_ROW {
  U32 u32PingCount;
  float fDepthMetres;
  U8 u8Hardness;
  float fLeftOffset;
  float fRightOffset;
};

// The same course as the unit's simulator, so that live pings on this host
// and simulated ones describe the same water.
constexpr COURSE_ROW s_asCourse[] = {
    {0, 4.8f, 64, 0.0f, 0.0f},     {1100, 8.5f, 64, 1.0f, -1.0f},  {1400, 8.5f, 64, -1.0f, 1.0f},
    {2300, 5.5f, 64, 0.0f, 0.0f},  {2800, 3.0f, 64, 2.0f, 2.0f},   {2950, 3.2f, 64, 1.0f, -1.0f},
    {3150, 3.5f, 180, 1.0f, -1.0f}, {3400, 3.5f, 180, 2.0f, 2.0f}, {4000, 4.0f, 64, 0.0f, 0.0f},
    {4350, 4.8f, 64, 1.0f, -1.0f}, {4600, 6.8f, 64, 0.0f, 0.0f},   {4850, 7.7f, 48, 1.0f, -1.0f},
    {5000, 8.5f, 32, 0.0f, 0.0f},  {5200, 8.3f, 32, 0.0f, 0.0f},   {5600, 8.7f, 32, 1.0f, -1.0f},
    {5700, 8.6f, 32, 1.0f, -1.0f}, {6000, 8.9f, 64, 0.0f, 0.0f},   {6350, 8.5f, 48, 0.0f, 0.0f},
    {6500, 7.0f, 64, 1.0f, -1.0f}, {7200, 4.8f, 64, 0.0f, 0.0f},
};
constexpr U32 COURSE_ROWS = sizeof s_asCourse / sizeof s_asCourse[0];
static_assert(COURSE_ROWS == 20 && s_asCourse[COURSE_ROWS - 1].u32PingCount == H_SONARECHO_COURSE_COUNTS);

// Gain curves: attenuation at 0, 1, 2, 5, 10, 20, 50, 100, 200, 500 and
// 1,000 ms after the transmit; the last value holds beyond.
constexpr U32 CURVE_POINTS = 11;
constexpr U32 s_au32CurveMicros[CURVE_POINTS] = {0,     1000,   2000,   5000,   10000,  20000,
                                                 50000, 100000, 200000, 500000, 1000000};
struct CURVE {
  U32 u32UpToHertz;
  U8 au8Attenuation[CURVE_POINTS];
};
constexpr CURVE s_asCurves[] = {
    {59999, {200, 200, 186, 146, 131, 117, 95, 78, 61, 42, 20}},
    {99999, {195, 133, 114, 93, 78, 64, 45, 31, 17, 4, 4}},
    {299999, {200, 139, 120, 99, 84, 67, 48, 34, 24, 16, 12}},
    {499999, {210, 143, 110, 71, 49, 22, 5, 5, 5, 5, 5}},
    {0xFFFFFFFFu, {210, 143, 118, 62, 33, 16, 5, 5, 5, 5, 5}},
};

constexpr float BOTTOM_DECAY_SAMPLES = 20.0f;  // the bottom echo's tail
constexpr U32 BOTTOM_TAIL_SAMPLES = 120;

const CURVE& sCurve(U32 u32FrequencyHertz) {
  for (const CURVE& c : s_asCurves)
    if (u32FrequencyHertz <= c.u32UpToHertz) return c;
  return s_asCurves[0];
}

U8 u8CurveAt(const CURVE& c, U32 u32Micros) {
  if (u32Micros >= s_au32CurveMicros[CURVE_POINTS - 1]) return c.au8Attenuation[CURVE_POINTS - 1];
  U32 i = 1;
  while (s_au32CurveMicros[i] <= u32Micros) ++i;
  const U32 t0 = s_au32CurveMicros[i - 1], t1 = s_au32CurveMicros[i];
  const S32 a0 = c.au8Attenuation[i - 1], a1 = c.au8Attenuation[i];
  return static_cast<U8>(a0 + (a1 - a0) * static_cast<S64>(u32Micros - t0) / static_cast<S64>(t1 - t0));
}

U32 u32Random(U32* pu32Seed) {
  *pu32Seed = *pu32Seed * 1103515245u + 12345u;
  return *pu32Seed >> 16;
}

// Samples a pulse of this frequency and length spans, at least one.
U32 u32PulseSamples(const H_SONARECHO_PULSE& pulse) {
  if (pulse.u32FrequencyHertz == 0) return 1;
  const double dMicros = 1e6 * pulse.u8Cycles / pulse.u32FrequencyHertz;
  const U32 u32 = static_cast<U32>(std::lround(dMicros / H_SONARECHO_SAMPLE_US));
  return u32 > 0 ? u32 : 1;
}

void vRaise(U8* pu8, U32 u32Samples, U32 k, U32 u32Value) {
  if (k < u32Samples && u32Value > pu8[k]) pu8[k] = static_cast<U8>(u32Value > 255 ? 255 : u32Value);
}

// A bottom-like return whose leading edge is sample b: nothing echoes before
// the sound reaches the bottom; the echo builds up to its peak, then a tail.
void vAddBottom(U8* pu8, U32 u32Samples, U32 b, U8 u8Peak) {
  constexpr U32 R = H_SONARECHO_BOTTOM_RISE_SAMPLES;
  for (U32 j = 0; j < R; ++j) vRaise(pu8, u32Samples, b + j, u8Peak * (j + 1) / (R + 1));
  for (U32 j = 0; j < BOTTOM_TAIL_SAMPLES; ++j)
    vRaise(pu8, u32Samples, b + R + j,
           static_cast<U32>(u8Peak * std::exp(-static_cast<float>(j) / BOTTOM_DECAY_SAMPLES)));
}

// A fish: a symmetric peak of 2h + 1 samples, h the pulse length.
void vAddFish(U8* pu8, U32 u32Samples, U32 f, U32 h, U8 u8Peak) {
  vRaise(pu8, u32Samples, f, u8Peak);
  for (U32 j = 1; j <= h; ++j) {
    const U32 u32Value = u8Peak * (h + 1 - j) / (h + 1);
    vRaise(pu8, u32Samples, f + j, u32Value);
    if (j <= f) vRaise(pu8, u32Samples, f - j, u32Value);
  }
}

}  // namespace

float H_SONARECHO_fCourseDepth(U32 u32Count, H_SONARECHO_SIDE eSide, U8* pu8Hardness) {
  U32 k = 1;
  while (k < COURSE_ROWS - 1 && s_asCourse[k].u32PingCount < u32Count) ++k;
  const COURSE_ROW& j = s_asCourse[k - 1];
  const COURSE_ROW& n = s_asCourse[k];
  auto fDepth = [eSide](const COURSE_ROW& r) {
    if (eSide == H_SONARECHO_SIDE::Left) return r.fDepthMetres + r.fLeftOffset;
    if (eSide == H_SONARECHO_SIDE::Right) return r.fDepthMetres + r.fRightOffset;
    return r.fDepthMetres;
  };
  float t = static_cast<float>(static_cast<S32>(u32Count) - static_cast<S32>(j.u32PingCount)) /
            static_cast<float>(n.u32PingCount - j.u32PingCount);
  if (t > 1.0f) t = 1.0f;
  const float w = (1.0f - std::cos(3.14159f * t)) / 2.0f;
  if (pu8Hardness != nullptr) *pu8Hardness = static_cast<U8>(j.u8Hardness + w * (n.u8Hardness - j.u8Hardness));
  return fDepth(j) + w * (fDepth(n) - fDepth(j));
}

U32 H_SONARECHO_u32DepthToSample(float fMetres, U32 u32SpeedOfSound) {
  if (!(fMetres > 0.0f) || u32SpeedOfSound == 0) return 0;
  const U64 u64Micros = static_cast<U64>(static_cast<double>(fMetres) * 2000000.0 / u32SpeedOfSound);
  return static_cast<U32>((u64Micros + 13) / H_SONARECHO_SAMPLE_US);
}

U8 H_SONARECHO_u8Attenuation(U32 u32FrequencyHertz, U32 u32Micros) {
  return u8CurveAt(sCurve(u32FrequencyHertz), u32Micros);
}

void H_SONARECHO_vApplyInverseGain(U32 u32FrequencyHertz, const U8* pu8Corrected, U8* pu8Raw, U32 u32Samples) {
  const CURVE& c = sCurve(u32FrequencyHertz);
  for (U32 k = 0; k < u32Samples; ++k) {
    const U32 u32 = pu8Corrected[k] == 0 ? 0 : pu8Corrected[k] + u8CurveAt(c, k * H_SONARECHO_SAMPLE_US);
    pu8Raw[k] = static_cast<U8>(u32 > 255 ? 255 : u32);
  }
}

void H_SONARECHO_vNoise(U8* pu8Out, U32 u32Samples, U32* pu32Seed) {
  for (U32 k = 0; k < u32Samples; ++k) pu8Out[k] = static_cast<U8>(u32Random(pu32Seed) % (H_SONARECHO_NOISE_MAX + 1));
}

U8 H_SONARECHO_u8BottomPeak(U8 u8Hardness) { return static_cast<U8>(96 + u8Hardness / 2); }

H_SONARECHO_BOTTOM H_SONARECHO_sBottom(const H_SONARECHO_SCENE& scene, U32 u32CourseCount, H_SONARECHO_SIDE eSide) {
  U8 u8Hardness = 64;
  const float fMetres =
      scene.fBottomMetres > 0.0f ? scene.fBottomMetres : H_SONARECHO_fCourseDepth(u32CourseCount, eSide, &u8Hardness);
  return {fMetres, scene.u8BottomPeak != 0 ? scene.u8BottomPeak : H_SONARECHO_u8BottomPeak(u8Hardness)};
}

void H_SONARECHO_vCorrectedEcho(const H_SONARECHO_SCENE& scene, const H_SONARECHO_BOTTOM& bottom,
                                const H_SONARECHO_PULSE& pulse, U8* pu8Out, U32 u32Samples, U32* pu32Seed) {
  for (U32 k = 0; k < u32Samples; ++k)
    pu8Out[k] = scene.u8BackgroundMax == 0 ? 0 : static_cast<U8>(1 + u32Random(pu32Seed) % scene.u8BackgroundMax);
  const U32 u32RingSamples = H_SONARECHO_RINGDOWN_US / H_SONARECHO_SAMPLE_US;
  for (U32 k = 0; k < u32RingSamples; ++k)
    vRaise(pu8Out, u32Samples, k, H_SONARECHO_RINGDOWN_PEAK * (u32RingSamples - k) / u32RingSamples);
  const U32 u32Rise = u32PulseSamples(pulse);
  if (bottom.fMetres > 0.0f) {
    const U32 b = H_SONARECHO_u32DepthToSample(bottom.fMetres, scene.u32SpeedOfSound);
    vAddBottom(pu8Out, u32Samples, b, bottom.u8Peak);
    if (scene.bSecondReturn) vAddBottom(pu8Out, u32Samples, 2 * b, static_cast<U8>(bottom.u8Peak / 2));
  }
  const U32 u32Fish = scene.u32Fish < H_SONARECHO_MAX_FISH ? scene.u32Fish : H_SONARECHO_MAX_FISH;
  for (U32 i = 0; i < u32Fish; ++i) {
    const H_SONARECHO_FISH& fish = scene.aFish[i];
    vAddFish(pu8Out, u32Samples, H_SONARECHO_u32DepthToSample(fish.fDepthMetres, scene.u32SpeedOfSound), u32Rise,
             fish.u8Peak);
  }
}

void H_SONARECHO_vRawEcho(const H_SONARECHO_SCENE& scene, const H_SONARECHO_BOTTOM& bottom,
                          const H_SONARECHO_PULSE& pulse, U8* pu8Out, U32 u32Samples, U32* pu32Seed) {
  if (!scene.bTransducer || !pulse.bTransmit) {
    H_SONARECHO_vNoise(pu8Out, u32Samples, pu32Seed);
    return;
  }
  H_SONARECHO_vCorrectedEcho(scene, bottom, pulse, pu8Out, u32Samples, pu32Seed);
  H_SONARECHO_vApplyInverseGain(pulse.u32FrequencyHertz, pu8Out, pu8Out, u32Samples);
}
