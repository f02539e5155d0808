// Entering a directory of the manager and drawing its frame. The scene is
// the fullest group a user can reach: 3,150 valid items linked by the
// database's own links (2,000 own waypoints, 1,000 of a peer unit, 50 routes,
// 50 tracks, 50 Wakelines of an autopilot that was connected), 16 groups
// deep so the path line is full. Entering walks the body chain, drops
// repeats, sorts by name and builds the page (goal: 20 ms), beside
// std::sort of the same ids; a frame draws the whole screen with a lit row
// (goal: 10 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "autopilot/t_nav_pivora_standin.h"
#include "generated/g_mutexes.h"
#include "nav_store_scene.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_int.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_draw.h"
#include "navscreens/t_nav_group_sort.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/color.h"
#include "runtime/l_mutex.h"
#include "ui/g_buffers.h"

namespace {

U16 s_u16Big = NAV_NO_ID;
std::vector<U16> s_vIds;

U16 u16Group(const char* pcName, U16 u16Parent) {
  GROUP_HEADER h = T_NAV_GROUP_DATA_sMakeHeader(FALSE, u16Parent, pcName);
  h.u32DateTime = 1600000000u;
  const U16 id = T_NAV_GROUP_DATA_nNewGroup(&h);
  (void)T_NAV_GROUP_DATA_bAddLink(u16Parent, id);
  return id;
}

void vScene() {
  if (s_u16Big != NAV_NO_ID) return;
  bench_nav::vOpenStore();
  T_NAV_TWR_vTestReset();
  T_NAV_GROUP_DATA_vInitGroups();
  T_PIVORA_vStandInSetReach(T_PIVORA_REACH_STANDIN{FALSE, FALSE, TRUE});
  std::mt19937 rng(76);
  std::uniform_int_distribution<int> letter('A', 'Z');
  const auto vName = [&](char* pcField, size_t n) {
    for (size_t i = 0; i + 1 < n; ++i) pcField[i] = static_cast<char>(letter(rng));
    pcField[n - 1] = '\0';
  };
  U16 g = T_NAV_GROUP_DATA_nGetRootGroup();
  for (int i = 0; i < 15; ++i) {
    char ac[12];
    snprintf(ac, sizeof ac, "LEVEL%02d", i);
    g = u16Group(ac, g);
  }
  s_u16Big = u16Group("BIG", g);
  for (U32 i = 0; i < 2000; ++i) {
    WAYPOINT w = bench_nav::sWaypoint(i, FALSE);
    vName(w.sName, sizeof w.sName);
    s_vIds.push_back(T_NAV_u16WaypointAdd(&w, FALSE, FALSE));
  }
  for (U32 s = 0; s < 1000; ++s) {
    s_Waypoint[1][s] = bench_nav::sWaypoint(s, FALSE);
    vName(s_Waypoint[1][s].sName, sizeof s_Waypoint[1][s].sName);
    s_vIds.push_back(T_NAV_TWR_u16MakeWaypointId(1, s));
  }
  s_nMaxUsedWaypointIndex[1] = 1000;
  for (U16 n = 0; n < NAV_ROUTES; ++n) {
    ROUTE* r = T_NAV_pGetRoute(n);
    r->nCount = 2;
    r->u32DateTime = 1600000000u + n;
    r->anWaypoint[0] = s_vIds[n];
    r->anWaypoint[1] = s_vIds[n + 1];
    vName(r->sName, sizeof r->sName);
    s_vIds.push_back(T_NAV_TWR_u16MakeRouteId(n));
    TRACK_HEADER* t = T_NAV_pGetTrackHeader(n);
    t->u16Count = 2;
    t->u32DateTime = 1600000000u + n;
    vName(t->sName, sizeof t->sName);
    s_vIds.push_back(T_NAV_TWR_u16MakeTrackId(T_NAV_GROUP_DATA_u16Getu7UnitID(), n));
    WAKELINE* k = T_NAV_pGetWakeline(n);
    k->tHeader.nCount = 2;
    k->tHeader.u32DateTime = 1600000000u + n;
    vName(k->tHeader.sName, sizeof k->tHeader.sName);
    s_vIds.push_back(T_NAV_TWR_u16MakeWakelineId(n));
  }
  std::shuffle(s_vIds.begin(), s_vIds.end(), rng);
  for (U16 id : s_vIds) (void)T_NAV_GROUP_DATA_bAddLink(s_u16Big, id);
  T_NAV_GROUP_vSetSortOrder(SORTBY_ATOZ);
  NAV_GROUP_STATE& st = T_NAV_GROUP_rState();
  st.s_InputState = STATE_ITEM_LIST;
  st.s_GroupMgrMode = MODE_BROWSE;
  T_NAV_GROUP_vSetMaxShowItems(T_NAV_GROUP_u32RowsThatFit());
}

void BM_EnterGroupOf3150(benchmark::State& state) {
  vScene();
  for (auto _ : state) {
    (void)T_NAV_GROUP_bEnterGroup(s_u16Big, s_vIds[1234]);
    benchmark::DoNotOptimize(T_NAV_GROUP_rState().s_u16ShowItemIDs[0]);
  }
  state.counters["items"] = T_NAV_GROUP_rState().s_u16ListCount;
}
BENCHMARK(BM_EnterGroupOf3150)->Unit(benchmark::kMillisecond);

// Anchor: std::sort of the same 3,150 ids.
void BM_StdSortOfTheIds(benchmark::State& state) {
  vScene();
  std::vector<U16> v;
  for (auto _ : state) {
    v = s_vIds;
    std::sort(v.begin(), v.end());
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_StdSortOfTheIds)->Unit(benchmark::kMillisecond);

// One frame of the full screen: the group entered, a row lit, the 16-level
// path, the details of the lit waypoint.
void BM_Frame(benchmark::State& state) {
  vScene();
  COLOR_vResetColorTable();
  (void)T_NAV_GROUP_bEnterGroup(s_u16Big, s_vIds[1234]);
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  for (auto _ : state) {
    T_NAV_GROUP_vRender(p, nullptr);
    benchmark::DoNotOptimize(p);
  }
  G_BUFFERS_vFreeFullScreenBitmap(p);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
