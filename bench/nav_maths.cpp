// Speed of the overlays' integer geometry and of position texts: one million
// 2-D conversions with box clipping beside a plain multiply-and-shift loop
// over the same points (goal: within 3x), and one million position formats
// and parses beside snprintf and strtod of the same values (goal: within 2x).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "nav/u_nav.h"

namespace {

constexpr int COUNT = 1000000;
constexpr S32 PIXELS_PER_MMM = 40000;
constexpr S32 LIMIT = 0x32000000 / PIXELS_PER_MMM;  // 800 pixels of offset

// A track of a million points wandering about the view in steps of up to
// 40 pixels, drawn back towards the centre; about 6% of its segments
// reach beyond the clip box.
const std::vector<POINT>& Points() {
  static const std::vector<POINT> points = [] {
    std::mt19937 rng(1);
    std::uniform_int_distribution<S32> step(-LIMIT / 20, LIMIT / 20);
    std::vector<POINT> v(COUNT + 1);
    POINT p{0, 0};
    for (auto& q : v) {
      p.x += step(rng) - p.x / 500;
      p.y += step(rng) - p.y / 500;
      q = p;
    }
    return v;
  }();
  return points;
}

const std::vector<double>& Degrees() {
  static const std::vector<double> values = [] {
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> deg(-180.0, 180.0);
    std::vector<double> v(COUNT);
    for (auto& d : v) d = deg(rng);
    return v;
  }();
  return values;
}

void BM_ConvertAndClip(benchmark::State& state) {
  const auto& pts = Points();
  const POINT centre{400, 240};
  GP_ROTCONTEXT rot{};
  (void)gr_SetRotationAngle(&rot, 28.6);
  for (auto _ : state) {
    S64 sum = 0;
    for (int i = 0; i < COUNT; ++i) {
      POINT a = pts[i], b = pts[i + 1];
      U_NAV_vClipLineToBox(&a, &b, -LIMIT, LIMIT);
      U_NAV_vConvertMMToPixel(&a, &rot, &centre, PIXELS_PER_MMM);
      sum += a.x + a.y;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * COUNT);
}

// The anchor: the bare scale of each point, no rotation and no clip.
void BM_MultiplyShiftAnchor(benchmark::State& state) {
  const auto& pts = Points();
  for (auto _ : state) {
    S64 sum = 0;
    for (int i = 0; i < COUNT; ++i) {
      const POINT a = pts[i];
      sum += ((S64{a.x} * PIXELS_PER_MMM + 0x80000) >> 20) + ((S64{a.y} * PIXELS_PER_MMM + 0x80000) >> 20);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * COUNT);
}

void BM_FormatParsePosition(benchmark::State& state) {
  const auto& values = Degrees();
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < COUNT; ++i) {
      char ac[NAV_POSITION_TEXT_SIZE];
      U_NAV_vFormatPosition(D_POSITION_LON, values[i], ac, F_DD_MM_MMM, 0, IPS_SPACE);
      double d = 0;
      if (U_NAV_bParsePosition(D_POSITION_LON, ac, &d, F_DD_MM_MMM, 0)) sum += d;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * COUNT);
}

// The anchor: the degrees and minutes printed and read back by the C library.
void BM_SnprintfStrtodAnchor(benchmark::State& state) {
  const auto& values = Degrees();
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < COUNT; ++i) {
      const double v = std::fabs(values[i]);
      const double d = std::floor(v);
      char ac[32];
      std::snprintf(ac, sizeof ac, "%03.0f %06.3f", d, (v - d) * 60);
      char* pcEnd = nullptr;
      const double dDeg = std::strtod(ac, &pcEnd);
      sum += dDeg + std::strtod(pcEnd, nullptr) / 60.0;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * COUNT);
}

BENCHMARK(BM_ConvertAndClip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplyShiftAnchor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatParsePosition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnprintfStrtodAnchor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
