// Speed of the chart library's polygon fill on a full 800 x 480 pane of
// generated land and depth areas: an island's coast and its depth contours,
// each a ring of a few thousand vertices, the outer ones reaching far past the
// pane. Every area is filled in one colour and taken off the inverse mask,
// and the deepest water is the mask painted at the end, as a frame of the
// chart view goes. The fill with its own clipping is the anchor the area
// layer is measured against; the same fill fed through the outline clipper
// in runs, as the area layer feeds it, stands beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "chart/u_poly.h"
#include "chartlib/gl_polyf.h"
#include "pane_contours.h"

namespace {

using bench_pane::CONTOURS;
using bench_pane::PANE_H;
using bench_pane::PANE_W;
using bench_pane::contour;
constexpr SINT RUN_VERTICES = 100;  // vertices the area layer hands over at a time


struct SCENE {
  std::vector<std::vector<SINT>> contours;
  std::vector<U32> image = std::vector<U32>(static_cast<size_t>(PANE_W / 2) * PANE_H);
  std::vector<S32> work = std::vector<S32>(static_cast<size_t>(GL_nPolyFillWords(PANE_W, PANE_H)));
  std::vector<S32> mask = std::vector<S32>(work.size());
  std::unique_ptr<GL_POLYFILL> pf = std::make_unique<GL_POLYFILL>();
  GR_CONTEXT gc{};
  SCENE() {
    for (SINT k = 0; k < CONTOURS; ++k) contours.push_back(contour(k));
    (void)gr_InitGC(&gc, PANE_W, PANE_H, reinterpret_cast<VSCREENPTR>(image.data()));
  }
  std::size_t vertices() const {
    std::size_t n = 0;
    for (const auto& c : contours) n += c.size() / 2;
    return n;
  }
};

BOOLEAN bGoOn() { return FALSE; }

// One frame: land inside the coast, then each depth area between two
// contours (the inner one its hole), then the mask for the deepest water.
template <typename ADD>
void vFrame(SCENE& s, ADD add) {
  GL_POLYFILL* pf = s.pf.get();
  (void)gr_PolyFillInit(pf, PANE_W, PANE_H, s.work.data());
  pf->inversefillmask = s.mask.data();
  (void)gr_PolyFillClearInverseMask(pf);
  for (SINT k = 0; k < CONTOURS; ++k) {
    (void)gr_PolyFillStart(pf, nullptr, 1);
    add(pf, s.contours[k]);
    if (k > 0) add(pf, s.contours[k - 1]);
    if (gr_PolyFillProcess(pf, bGoOn) != GR_OK) continue;
    (void)gr_PolyFillDraw(pf, &s.gc, GR_DIRECT_COLOUR(static_cast<COLOR>(0x1000 + k)), bGoOn);
    (void)gr_PolyFillAddToInverseMask(pf);
  }
  (void)gr_PolyFillDrawInverseMask(pf, &s.gc, GR_DIRECT_COLOUR(0x0010), bGoOn);
  pf->inversefillmask = nullptr;
}

void BM_PaneFillAnchor(benchmark::State& state) {
  SCENE s;
  for (auto _ : state) {
    vFrame(s, [](GL_POLYFILL* pf, const std::vector<SINT>& ring) {
      (void)gr_PolyFillAddVertices(pf, ring.data(), static_cast<SINT>(ring.size() / 2));
    });
    benchmark::ClobberMemory();
  }
  state.counters["vertices"] = static_cast<double>(s.vertices());
}
BENCHMARK(BM_PaneFillAnchor)->Unit(benchmark::kMillisecond);

void BM_PaneFillThroughClipper(benchmark::State& state) {
  SCENE s;
  for (auto _ : state) {
    vFrame(s, [](GL_POLYFILL* pf, const std::vector<SINT>& ring) {
      const SINT n = static_cast<SINT>(ring.size() / 2);
      for (SINT i = 0; i < n - 1; i += RUN_VERTICES) {
        const SINT m = std::min(RUN_VERTICES + 1, n - i);
        (void)U_POLY_eClipSegment(pf, ring.data() + 2 * i, m);
      }
    });
    benchmark::ClobberMemory();
  }
  state.counters["vertices"] = static_cast<double>(s.vertices());
}
BENCHMARK(BM_PaneFillThroughClipper)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
