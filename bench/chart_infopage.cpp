// Speed of drawing the cursor info page (goal: within 3x of the anchor): the
// worst page a user reaches, a station's page with the title, the five text
// rows of long wrapped lines, the scroll tab and the 460 x 180 tide graph;
// beside the anchor, copying the page's 370 x 223 text box between two
// surfaces, both in this binary.
#include <benchmark/benchmark.h>

#include <vector>

#include "chart/t_chart_infopage.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "ui/g_bmp.h"
#include "ui/g_buffers.h"

namespace {

constexpr U32 BOX_WIDTH = 370;
constexpr U32 BOX_HEIGHT = 223;

struct SURFACE {
  std::vector<U32> vBuffer = std::vector<U32>(800 * 480 / 2);
  BITMAP bitmap{};
  SURFACE() { (void)G_BUFFERS_pCreateBitmap(800, 480, &bitmap, vBuffer.data()); }
};

void vStationPage() {
  T_NAV_INFO_vSetup(FALSE, TRUE);
  for (int i = 0; i < 40; ++i) {
    (void)T_NAV_INFO_bAddLine("High Water 12:34 4.2 m, Low Water 18:40 0.6 m, Springs", FALSE, i % 3);
  }
  BITMAP* pGraph = T_NAV_INFO_pCreateSharedBitmap(NAV_INFO_GRAPH_WIDTH, NAV_INFO_GRAPH_HEIGHT);
  (void)T_NAV_INFO_bSetGraph(NAV_INFO_GRAPH{nullptr, 1, TRUE, pGraph, TRUE, 0});
  T_NAV_INFO_vSetRetrievingData(FALSE);
}

void BM_InfoPageDraw(benchmark::State& state) {
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  COLOR_vResetColorTable();
  vStationPage();
  SURFACE frame;
  for (auto _ : state) {
    T_NAV_INFO_vRender(&frame.bitmap, nullptr);
    benchmark::DoNotOptimize(frame.vBuffer.data());
  }
  T_NAV_INFO_vReset(0);
}
BENCHMARK(BM_InfoPageDraw);

void BM_AnchorCopyTheTextBox(benchmark::State& state) {
  SURFACE source, destination;
  const POINT at{295, 186};
  for (auto _ : state) {
    G_BMP_vPlaceLogicalOnLogical(&destination.bitmap, &at, &source.bitmap, &at, BOX_WIDTH, BOX_HEIGHT);
    benchmark::DoNotOptimize(destination.vBuffer.data());
  }
}
BENCHMARK(BM_AnchorCopyTheTextBox);

}  // namespace

BENCHMARK_MAIN();
