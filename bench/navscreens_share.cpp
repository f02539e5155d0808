// The manager's bulk share of a full selection of locked waypoints (each
// rebuilt shared, looked up, added, relinked, the old one deleted, flagged
// and handed to the link box in one list) beside the anchor: a loop that
// reads the same records through the navigation database and rewrites each
// as shared in place. Goal: within 3x. Each run starts from the same freshly
// built tables (outside the timing).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "generated/keys/g_keys_nav.h"
#include "linkbox/t_gateway_standin.h"
#include "nav/t_nav_notice.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_route.h"
#include "navscreens/t_nav_group_select.h"
#include "navscreens/t_nav_group_share.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"
#include "nav_store_scene.h"

namespace {

// About as many as the shared half takes beside as many locked ones.
constexpr U32 WAYPOINTS = 1300;

U16 s_au16Waypoints[WAYPOINTS];

// Fresh tables: the root holding the locked waypoints, all of them marked.
void vScene() {
  bench_nav::vOpenStore();
  T_NAV_NOTICE_vSetPauseMs(0);
  T_NAV_TWR_vTestReset();
  T_NAV_TWR_vStatisticWaypointStore(FALSE);
  T_NAV_TWR_vStatisticRouteStore(FALSE);
  (void)T_NAV_GROUP_DATA_bBuildRootGroup();
  const U16 u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
  for (U32 i = 0; i < WAYPOINTS; ++i) {
    WAYPOINT w = bench_nav::sWaypoint(i, TRUE);
    s_au16Waypoints[i] = T_NAV_nAddWaypoint(&w, FALSE);
  }
  (void)T_NAV_GROUP_DATA_bAddLinks(u16Root, s_au16Waypoints, WAYPOINTS);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  T_NAV_GROUP_vClearSelection();
  s.s_GroupMgrMode = MODE_MULTI_SELECT;
  s.s_u16CurrentGroupID = u16Root;
  for (U32 i = 0; i < WAYPOINTS; ++i) {
    s.s_u16SelectedIDs[i] = s_au16Waypoints[i];
    s.s_u16SelectedIDParents[i] = u16Root;
  }
  s.s_u16SelectedCount = WAYPOINTS;
}

void BM_ManagerShareSelectedWaypoints(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    vScene();
    state.ResumeTiming();
    T_NAV_GROUP_vShareSelectedItems(0);
  }
  const T_GATEWAY_NAV_BULK_SHARE b = T_GATEWAY_NAV_sStandInBulkShare();
  U32 u32Flagged = 0;
  for (U32 n = 0; n < b.u16Waypoints; ++n) u32Flagged += b.au8Waypoints[n] == 1 ? 1u : 0u;
  if (u32Flagged != WAYPOINTS) {
    static char s_ac[96];
    snprintf(s_ac, sizeof s_ac, "%u of %u waypoints shared, %u hand-overs", u32Flagged, WAYPOINTS, b.u32Calls);
    state.SkipWithError(s_ac);
  }
  state.counters["waypoints"] = WAYPOINTS;
}
BENCHMARK(BM_ManagerShareSelectedWaypoints)->Unit(benchmark::kMillisecond)->Iterations(10);

// Anchor: the same records read and rewritten shared through the database.
void BM_NavDbRewriteSameRecordsShared(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    vScene();
    state.ResumeTiming();
    for (U16 id : s_au16Waypoints) {
      WAYPOINT w = *T_NAV_pGetWaypoint(id);
      w.bWpNotShared = FALSE;
      T_NAV_vSaveWaypoint(id, &w, FALSE, FALSE);
    }
  }
}
BENCHMARK(BM_NavDbRewriteSameRecordsShared)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
