// Speed of the chart image cache's search for the best image of a pane
// (goal: under 2 us), in its worst case: all 24 images in use and of the
// request's scale and path, none covering the pane, so every one is placed
// and measured; beside the anchor, placing the centre in 24 maps alone.
#include <benchmark/benchmark.h>

#include "chart/t_chart_image.h"

namespace {

void vPlainMap(MAPCONTEXT2* pMap) {
  *pMap = MAPCONTEXT2{};
  pMap->sMapHeader.slRightInMercatorMeters = 1 << 20;
  pMap->sMapHeader.slTopInMercatorMeters = 1 << 20;
  pMap->sMapHeader.slResolutionX = 1 << 20;
  pMap->sMapHeader.slResolutionY = 1 << 20;
}

// 24 images whose centres lie 400 to 423 pixels right of the request: each
// leaves part of an 800 x 480 pane uncovered.
void vFill() {
  T_CHART_vInitChartImages();
  T_CHART_vSetBorderPixels(400, 400, 240, 240);
  for (S32 i = 0; i < T_CHART_IMAGE_COUNT; ++i) {
    CHART_IMAGE* p = T_CHART_pTakeChartImage();
    vPlainMap(&p->MapContext);
    CHART_IMAGE_VIEW v{};
    v.nPixelsPerMMM = 1 << 20;
    v.ptCenterRel = POINT{100000 - 400 - i, 100000};
    (void)gr_ResetRotationContext(&v.RotContext);
    (void)gr_SetRotationAngle(&v.RotContext, 10.0);
    v.nSuitability = i;
    v.bChartView = TRUE;
    v.nChartRotation = 10;
    v.nChartScale = 12;
    v.pcPath = "LAKE01";
    T_CHART_vDescribeChartImage(p, &v);
    T_CHART_vSetChartImageComplete(p, TRUE);
  }
}

void BM_BestImageSearch(benchmark::State& state) {
  vFill();
  const POINT ptCenter{100000, 100000};
  for (auto _ : state) {
    POINT pt;
    BOOLEAN bCovered;
    CHART_IMAGE* p = T_CHART_pGetChartImage(&ptCenter, 10, 12, &pt, &bCovered, TRUE, FALSE, "LAKE01", 0, 0);
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(pt);
  }
}
BENCHMARK(BM_BestImageSearch);

void BM_AnchorPlaceCentreIn24Maps(benchmark::State& state) {
  MAPCONTEXT2 aMaps[T_CHART_IMAGE_COUNT];
  for (MAPCONTEXT2& m : aMaps) vPlainMap(&m);
  POINT ptCenter{100000, 100000};
  for (auto _ : state) {
    for (const MAPCONTEXT2& m : aMaps) {
      POINT pt;
      T_CHART_vConvertMMtoRelPixel(&m, &ptCenter, &pt);
      benchmark::DoNotOptimize(pt);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AnchorPlaceCentreIn24Maps);

}  // namespace

BENCHMARK_MAIN();
