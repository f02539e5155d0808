// Speed of a chart pane frame while nothing has changed (goal: within 3x of
// the anchor, 2 ms of a 100 ms frame): the saved frame copied into the full
// 800 x 480 pane, two corner texts and the navigation overlay with the boat;
// beside the anchor, a memcpy of the 768,000 bytes of one frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "chart/t_chart_render.h"
#include "chart/t_chart_task.h"
#include "chart/t_chart_view.h"
#include "chartlib/gr_context.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "ui/g_buffers.h"

namespace {

constexpr size_t FRAME_BYTES = 768000;

void BM_ChartPaneFromSavedFrame(benchmark::State& state) {
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  (void)gr_SetColorPalette(gCOLOR_pcolColorTable + 148);
  T_CHART_vResetChartView();
  (void)H_DATABASE_bUpdateValueU32(KEY_SCOR.id, 0, P_NORMAL);
  (void)H_DATABASE_bUpdateValueS32(KEY_SNCS.id, 17, P_NORMAL);
  (void)H_DATABASE_bUpdateValueS32(KEY_ILAT.id, 6500000, P_NORMAL);
  (void)H_DATABASE_bUpdateValueS32(KEY_ILON.id, 1500000, P_NORMAL);
  (void)H_DATABASE_bUpdateValueFloat(KEY_IHDG.id, 30.0f, P_NORMAL);
  (void)H_DATABASE_bUpdateValueS32(KEY_SCON.id, 150, P_NORMAL);  // a map offset: its text on every frame
  (void)H_DATABASE_bUpdateValueS32(KEY_SCOT.id, 0, P_NORMAL);
  std::vector<U32> buffer(FRAME_BYTES / 4);
  BITMAP frame{};
  (void)G_BUFFERS_pCreateBitmap(800, 480, &frame, buffer.data());
  WINDOW_SPECIFICATION window{};
  window.currentLayer = CHART_VIEW_PRIORITY;
  window.activeWindow = SPLIT_FULL_WINDOW;
  window.drawWindowType = SPLIT_FULL_WINDOW;
  window.drawWindow = WINDOW_LOCATION{0, 479, 799, 0};
  T_CHART_vDrawChartView(&frame, &window);  // builds the saved frame
  const U32 u32Before = T_CHART_sViewCounters().u32SavedFrames;
  for (auto _ : state) {
    T_CHART_vDrawChartView(&frame, &window);
    benchmark::DoNotOptimize(buffer.data());
  }
  if (T_CHART_sViewCounters().u32SavedFrames - u32Before != state.iterations()) {
    state.SkipWithError("a frame did not come from the saved frame");
  }
}
BENCHMARK(BM_ChartPaneFromSavedFrame);

void BM_AnchorMemcpyOfAFrame(benchmark::State& state) {
  std::vector<U8> source(FRAME_BYTES, 0x5A), destination(FRAME_BYTES);
  for (auto _ : state) {
    std::memcpy(destination.data(), source.data(), FRAME_BYTES);
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AnchorMemcpyOfAFrame);

}  // namespace

BENCHMARK_MAIN();
