// The manager's name search over a full tree: 1,000 waypoints spread over
// 100 nested groups, 50 routes of 50 points, 50 tracks and 50 Wakelines,
// searched for a text a third of the names hold and for one no name holds
// (the whole tree walked, nothing stored); beside a plain recursive walk of
// the same bodies reading the same records and looking for the same
// character (goal: the search within 2x of the walk).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "nav_store_scene.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_route.h"
#include "navscreens/t_nav_group_search.h"
#include "navscreens/t_nav_group_state.h"

namespace {

void vScene() {
  static bool s_bDone = false;
  if (s_bDone) return;
  s_bDone = true;
  bench_nav::vOpenStore();
  T_NAV_TWR_vTestReset();
  T_NAV_TWR_vStatisticWaypointStore(FALSE);
  T_NAV_TWR_vStatisticRouteStore(FALSE);
  (void)T_NAV_GROUP_DATA_bBuildRootGroup();
  const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
  std::mt19937 rng(103);
  std::vector<U16> groups{root}, waypoints;
  for (U32 i = 0; i < 100; ++i) {
    const U16 parent = groups[rng() % groups.size()];
    char ac[12];
    snprintf(ac, sizeof ac, "GP%03u", i);
    GROUP_HEADER h = T_NAV_GROUP_DATA_sMakeHeader(FALSE, parent, ac);
    const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
    (void)T_NAV_GROUP_DATA_bAddLink(parent, g);
    groups.push_back(g);
  }
  for (U32 i = 0; i < 1000; ++i) {
    WAYPOINT w = bench_nav::sWaypoint(i, FALSE);
    const U16 id = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
    waypoints.push_back(id);
    (void)T_NAV_GROUP_DATA_bAddLink(groups[rng() % groups.size()], id);
  }
  for (U32 r = 0; r < NAV_ROUTES; ++r) {
    ROUTE route{};
    route.u32DateTime = 1;
    snprintf(route.sName, sizeof route.sName, "ROUTE %02u", r);
    for (U32 p = 0; p < NAV_ROUTE_POINTS; ++p) route.anWaypoint[route.nCount++] = waypoints[rng() % waypoints.size()];
    const U16 n = T_NAV_u16RouteAdd(&route);
    (void)T_NAV_GROUP_DATA_bAddLink(groups[rng() % groups.size()], T_NAV_TWR_u16MakeRouteId(n));
  }
  for (U16 n = 0; n < NAV_TRACKS; ++n) {
    TRACK_HEADER* h = T_NAV_pGetTrackHeader(n);
    h->u16Count = 2;
    snprintf(h->sName, sizeof h->sName, "TRACK %02u", n);
    (void)T_NAV_GROUP_DATA_bAddLink(groups[rng() % groups.size()],
                                    T_NAV_TWR_u16MakeTrackId(T_NAV_GROUP_DATA_u16Getu7UnitID(), n));
    WAKELINE* k = T_NAV_pGetWakeline(n);
    k->tHeader.nCount = 2;
    snprintf(k->tHeader.sName, sizeof k->tHeader.sName, "WAKE %02u", n);
    (void)T_NAV_GROUP_DATA_bAddLink(groups[rng() % groups.size()], T_NAV_TWR_u16MakeWakelineId(n));
  }
  T_NAV_GROUP_vSetMaxShowItems(32);
}

void vSearch(benchmark::State& state, const char* pcText) {
  vScene();
  SEARCHBYMODE c{};
  snprintf(c.sName, sizeof c.sName, "%s", pcText);
  for (auto _ : state) {
    T_NAV_GROUP_vSearchData(&c, SEARCHBY_NAME);
    benchmark::DoNotOptimize(T_NAV_GROUP_rState().s_u16ListCount);
  }
  state.counters["results"] = T_NAV_GROUP_rState().s_u16ListCount;
}

void BM_ManagerSearchName(benchmark::State& state) { vSearch(state, "1"); }
BENCHMARK(BM_ManagerSearchName)->Unit(benchmark::kMicrosecond);

void BM_ManagerSearchNameNoMatch(benchmark::State& state) { vSearch(state, "zz"); }
BENCHMARK(BM_ManagerSearchNameNoMatch)->Unit(benchmark::kMicrosecond);

// ---- the anchor: a plain recursive walk of the same records ----

U32 u32Holds(const char* pcName, size_t n) { return memchr(pcName, '1', strnlen(pcName, n)) != nullptr ? 1 : 0; }

U32 u32Walk(U16 g) {
  U32 k = 0;
  for (U16 b = T_NAV_pGetGroupSlot(g)->u16FirstBodyIndex; b != NAV_NO_ID;) {
    const auto* pBody = reinterpret_cast<const GROUP_BODY*>(T_NAV_pGetGroupSlot(b));
    for (U16 m : pBody->u16Item) {
      if (m == NAV_NO_ID) continue;
      if (T_NAV_TWR_bIsGroupId(m)) {
        const GROUP_HEADER* p = T_NAV_pGetGroupSlot(m);
        k += u32Holds(p->sName, sizeof p->sName) + u32Walk(m);
      } else if (T_NAV_TWR_bIsRouteId(m)) {
        const ROUTE* p = T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(m)));
        k += u32Holds(p->sName, sizeof p->sName);
        for (U32 i = 0; i < p->nCount; ++i) {
          const WAYPOINT* w = T_NAV_pGetWaypoint(p->anWaypoint[i]);
          k += u32Holds(w->sName, sizeof w->sName);
        }
      } else if (T_NAV_TWR_bIsWaypointId(m)) {
        const WAYPOINT* w = T_NAV_pGetWaypoint(m);
        k += u32Holds(w->sName, sizeof w->sName);
      } else if (T_NAV_TWR_bIsTrackId(m)) {
        const TRACK_HEADER* p = T_NAV_pGetTrackHeader(static_cast<U16>(T_NAV_TWR_u32TrackIndex(m)));
        k += u32Holds(p->sName, sizeof p->sName);
      } else if (T_NAV_TWR_bIsWakelineId(m)) {
        const WAKELINE_HEADER* p = T_NAV_pGetWakelineHeader(static_cast<U16>(T_NAV_TWR_u32WakelineIndex(m)));
        k += u32Holds(p->sName, sizeof p->sName);
      }
    }
    b = pBody->u16NextIndex;
  }
  return k;
}

void BM_PlainTreeWalk(benchmark::State& state) {
  vScene();
  U32 k = 0;
  for (auto _ : state) {
    k = u32Walk(T_NAV_GROUP_DATA_nGetRootGroup());
    benchmark::DoNotOptimize(k);
  }
  state.counters["results"] = k;
}
BENCHMARK(BM_PlainTreeWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
