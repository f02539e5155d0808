// The manager's bulk share of a full selection of locked waypoints (each
// rebuilt shared, looked up, added, relinked, the old one deleted, flagged
// and handed to the link box in one list) beside the anchor: a loop that
// reads the same records through the navigation database and rewrites each
// as shared in place. Goal: within 3x. Each run starts from the same freshly
// built tables (outside the timing).
//
// The share-waypoints screen's re-sort: one Right key on its Sort By row over
// 3,000 own waypoints, from name to time order (listed again, then the chosen
// states brought along by swaps), beside the anchor: std::sort of the same
// ids by time. The scene is the swaps' worst case: the time order is the name
// order turned by one place, so every id is found at the far end of the rest.
// Goal: the key press under 50 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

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
#include "navscreens/t_nav_share.h"
#include "generated/keys/g_keys_navscreens.h"
#include "runtime/h_memory.h"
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


// ---- the share screen's re-sort ----

constexpr U32 SHARE_LIST = NAV_WAYPOINT_SLOTS;

// Every own slot a waypoint "WP<i>"; by time WP2999 is the newest, then WP0000
// and on down to WP2998, each every other one locked.
void vShareScene() {
  bench_nav::vOpenStore();
  H_MEMORY_vInit();
  T_NAV_TWR_vTestReset();
  for (U32 i = 0; i < SHARE_LIST; ++i) {
    WAYPOINT w = bench_nav::sWaypoint(i, (i % 2) != 0 ? TRUE : FALSE);
    w.u32DateTime = i + 1 == SHARE_LIST ? 1700000000u : 1600000000u - i;
    s_Waypoint[0][i] = w;
  }
  s_nMaxUsedWaypointIndex[0] = SHARE_LIST;
  T_NAV_TWR_vStatisticWaypointStore(FALSE);
}

// The screen open on a name-sorted list, the Sort By row highlighted.
void vOpenShareOnSortRow() {
  (void)H_DATABASE_bUpdateValueU32(KEY_SNWS, NAV_WPT_SORT_BY_NAME, P_NORMAL);
  if (!T_NAV_EDIT_bShareWaypointSetup()) std::abort();
  const NAV_EDIT_LOCK lock;
  T_NAV_EDIT_rWptShare().nPosition = NAV_SHARE_WPT_SORT_BY;
}

void BM_ShareWaypointsResortKey(benchmark::State& state) {
  vShareScene();
  MSG_KEY_CHANGE key{};
  key.state = KEY_DOWN;
  key.count = 1;
  key.key = KEYMASK_CURSOR;
  key.cursor = CURSOR_EAST;
  for (auto _ : state) {
    state.PauseTiming();
    vOpenShareOnSortRow();
    state.ResumeTiming();
    benchmark::DoNotOptimize(T_NAV_EDIT_bHandleKeys(&key));
    state.PauseTiming();
    {
      const NAV_EDIT_LOCK lock;
      const NAV_WPT_SHARE& s = T_NAV_EDIT_rWptShare();
      bool bFollowed = s.eSortBy == NAV_WPT_SORT_BY_TIME && s.nCount == SHARE_LIST;
      for (U32 i = 0; bFollowed && i < s.nCount; ++i) {
        const U16 id = s.au16SortedIndexes[i];
        bFollowed = s.shareStatus[i].sortedIndex == id &&
                    s.shareStatus[i].eShareState == ((id % 2) != 0 ? WYPT_LOCKED : WYPT_SHARED);
      }
      if (!bFollowed) state.SkipWithError("the states did not follow their waypoints");
    }
    T_NAV_EDIT_vResetState();
    state.ResumeTiming();
  }
  state.counters["waypoints"] = SHARE_LIST;
}
BENCHMARK(BM_ShareWaypointsResortKey)->Unit(benchmark::kMillisecond)->Iterations(20);

// Anchor: the same ids, in name order, sorted newest first by std::sort.
void BM_AnchorStdSortShareIdsByTime(benchmark::State& state) {
  vShareScene();
  std::vector<U16> vByName(SHARE_LIST), v;
  std::iota(vByName.begin(), vByName.end(), U16{0});
  for (auto _ : state) {
    state.PauseTiming();
    v = vByName;
    state.ResumeTiming();
    std::sort(v.begin(), v.end(), [](U16 a, U16 b) {
      return T_NAV_pGetWaypoint(a)->u32DateTime > T_NAV_pGetWaypoint(b)->u32DateTime;
    });
    benchmark::DoNotOptimize(v.data());
  }
  if (v.front() != SHARE_LIST - 1 || v[1] != 0) state.SkipWithError("not the scene's time order");
  state.counters["waypoints"] = SHARE_LIST;
}
BENCHMARK(BM_AnchorStdSortShareIdsByTime)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
