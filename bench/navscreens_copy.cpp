// The manager's copy of a shared group of 1,000 waypoints into the locked
// half of the store (each waypoint looked up for an equal locked one, then
// rebuilt, added and linked into the new group) beside the anchor: the same
// 1,000 locked records added and linked into a new locked group through the
// navigation database alone. Goal: within 3x. Each run starts from the same
// freshly built tables (outside the timing).
#include <benchmark/benchmark.h>

#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_copy.h"
#include "navscreens/t_nav_group_state.h"
#include "nav_store_scene.h"

namespace {

constexpr U32 WAYPOINTS = 1000;

U16 s_u16Source = NAV_NO_ID;
U16 s_u16Locked = NAV_NO_ID;
U16 s_au16Waypoints[WAYPOINTS];

// Fresh tables: the root, a locked group L and a shared group S of 1,000
// waypoints, both in the root.
void vScene() {
  const bench_nav::GROUP_SCENE scene = bench_nav::sGroupScene("Shared", "Locked", TRUE, s_au16Waypoints);
  s_u16Source = scene.u16Shared;
  s_u16Locked = scene.u16Other;
  T_NAV_GROUP_rState().s_GroupMgrMode = MODE_PASTE;
}

void BM_ManagerCopyGroupIntoLockedStore(benchmark::State& state) {
  U16 u16Copy = NAV_NO_ID;
  for (auto _ : state) {
    state.PauseTiming();
    vScene();
    state.ResumeTiming();
    u16Copy = T_NAV_GROUP_u16CopySelectedGroupContent(s_u16Source, s_u16Locked, TRUE);
    benchmark::DoNotOptimize(u16Copy);
  }
  U32 u32Copied = 0;
  (void)T_NAV_GROUP_bForEachMember(
      u16Copy,
      [](U16, void* pv) -> BOOLEAN {
        ++*static_cast<U32*>(pv);
        return TRUE;
      },
      &u32Copied);
  if (u32Copied != WAYPOINTS) state.SkipWithError("the copy is not whole");
  state.counters["waypoints"] = WAYPOINTS;
}
BENCHMARK(BM_ManagerCopyGroupIntoLockedStore)->Unit(benchmark::kMillisecond)->Iterations(20);

// Anchor: the locked records added and linked one by one, no look-up.
void BM_NavDbAddSameRecordsLocked(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    vScene();
    T_NAV_GROUP_rState().s_GroupMgrMode = MODE_INVALID;  // the database alone
    state.ResumeTiming();
    GROUP_HEADER h = T_NAV_GROUP_DATA_sMakeHeader(TRUE, s_u16Locked, "Shared");
    const U16 G = T_NAV_GROUP_DATA_nNewGroup(&h);
    (void)T_NAV_GROUP_DATA_bAddLink(s_u16Locked, G);
    for (U32 i = 0; i < WAYPOINTS; ++i) {
      WAYPOINT w = bench_nav::sWaypoint(i, TRUE);
      (void)T_NAV_GROUP_DATA_bAddLink(G, T_NAV_nAddWaypoint(&w, FALSE));
    }
    benchmark::DoNotOptimize(G);
  }
}
BENCHMARK(BM_NavDbAddSameRecordsLocked)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
