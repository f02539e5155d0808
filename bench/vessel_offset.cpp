// Speed of the vessel offset of one chart frame (goal: under 5 us a frame):
// the held direction, the offset on the pane's rectangle and the keys kept
// for the next frame, at speed in North-Up with the heading wandering and
// turning, so the held and the released paths both run; beside the anchor,
// one atan2 and one tan of changing arguments.
#include <benchmark/benchmark.h>

#include <cmath>

#include "chart/t_chart_offset.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"

namespace {

void BM_VesselOffsetOfAFrame(benchmark::State& state) {
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  (void)H_DATABASE_bUpdateValueU32(KEY_SVOS.id, 1, P_NORMAL);
  (void)H_DATABASE_bUpdateValueFloat(KEY_SNOS.id, 2.2352044582366943f, P_NORMAL);
  (void)H_DATABASE_bUpdateValueFloat(KEY_ISOG.id, 12.0f, P_NORMAL);
  (void)H_DATABASE_bUpdateValueFloat(KEY_OMLC, -380.0f, P_NORMAL);
  NAV_VIEW_INFO nvi{};
  nvi.nWindowWidth = 800;
  nvi.nWindowHeight = 480;
  nvi.nChartScale = 17;
  float fHeading = 0.0f;
  S64 nSum = 0;
  U32 u32Frame = 0;
  for (auto _ : state) {
    // Small wander most frames, a turn every eighth.
    fHeading += (++u32Frame & 7) == 0 ? 23.0f : 3.0f;
    if (fHeading >= 360.0f) fHeading -= 360.0f;
    nvi.fBoatHeading = fHeading;
    const POINT pt = T_CHART_ptVesselOffset(&nvi, FALSE, FALSE, FALSE, 156, 1 << 15);
    nSum += pt.x + pt.y;
  }
  benchmark::DoNotOptimize(nSum);
  if (nSum == 0) state.SkipWithError("no offset was computed");
}
BENCHMARK(BM_VesselOffsetOfAFrame);

void BM_AnchorAtan2AndTan(benchmark::State& state) {
  double x = 800.0, y = 480.0, dSum = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    dSum += std::atan2(y, x) + std::tan(y / x);
    y += 0.5;
    if (y > 900.0) y = 1.0;
  }
  benchmark::DoNotOptimize(dSum);
}
BENCHMARK(BM_AnchorAtan2AndTan);

}  // namespace

BENCHMARK_MAIN();
