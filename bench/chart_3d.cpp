// Speed of the 3-D view's CPU projection: one million overlay points (a
// dense track across the whole visible ground and beyond it, at heights up
// to the eye) projected to screen pixels with the integer 16.16 matrices,
// beside the anchor: the same points through a double-precision 4 x 4 row
// product with the same matrix, divided by w and mapped to the window.
// Goal: the projection within 2x of the anchor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "chart/u_chart_3d_view.h"

namespace {

constexpr int POINTS = 1000000;

struct SCENE {
  NAV_VIEW_INFO* pNVI;
  std::vector<POINT> pts;
  std::vector<S32> alt;
  SCENE() {
    pNVI = T_CHART_3D_pTaskView();
    pNVI->nWindowWidth = 800;
    pNVI->nWindowHeight = 480;
    pNVI->CenterOffset = POINT{400, 240};
    pNVI->nEyeOffsetMM = 4096;
    pNVI->fHeading = 37.0f;
    pNVI->ptOffsetCenterMM = POINT{1200000, -800000};
    pNVI->ptDataOrigin = POINT{1150000, -850000};
    T_CHART_3D_vUpdate3DView(pNVI);
    std::mt19937 rng(3);
    const S32 R = 5 * pNVI->nHorizonMM / 4;
    std::uniform_int_distribution<S32> d(-R, R), h(0, pNVI->nEyeOffsetMM);
    for (int i = 0; i < POINTS; ++i) {
      pts.push_back(POINT{d(rng), d(rng)});
      alt.push_back(h(rng));
    }
  }
};

SCENE& scene() {
  static SCENE s;
  return s;
}

void BM_ProjectFixedPoint(benchmark::State& state) {
  SCENE& s = scene();
  const NAV_VIEW_INFO* p = s.pNVI;
  for (auto _ : state) {
    S64 sum = 0;
    for (int i = 0; i < POINTS; ++i) {
      POINT pt = s.pts[i];
      T_CHART_3D_vProjectPoint(&pt, s.alt[i], &p->ptOffsetCenterMM, &p->ptDataOrigin, nullptr);
      sum += pt.x + pt.y;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * POINTS);
}
BENCHMARK(BM_ProjectFixedPoint)->Unit(benchmark::kMillisecond);

void BM_AnchorDoubleRowProduct(benchmark::State& state) {
  SCENE& s = scene();
  const NAV_VIEW_INFO* p = s.pNVI;
  const tsDisplay* d = T_CHART_3D_pDisplay();
  double m[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = static_cast<double>(d->Combine.m[r][c]) / 65536.0;
  const double ox = S64{p->ptOffsetCenterMM.x} - p->ptDataOrigin.x;
  const double oy = S64{p->ptOffsetCenterMM.y} - p->ptDataOrigin.y;
  const double sx = d->ViewScaleX, sy = d->ViewScaleY;
  for (auto _ : state) {
    S64 sum = 0;
    for (int i = 0; i < POINTS; ++i) {
      const double row[4] = {(s.pts[i].x + ox) * 256.0, -s.alt[i] * 256.0, (s.pts[i].y + oy) * 256.0, 65536.0};
      double c[4];
      for (int k = 0; k < 4; ++k) c[k] = row[0] * m[0][k] + row[1] * m[1][k] + row[2] * m[2][k] + row[3] * m[3][k];
      const double iw = 1.0 / c[3];
      sum += std::lround(c[0] * iw * sx + sx) + (479 - std::lround(c[1] * iw * sy + sy));
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * POINTS);
}
BENCHMARK(BM_AnchorDoubleRowProduct)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
