// Navigation database, the group tree and the sorted lists: a garbage
// collection of a table holding 2,000 waypoints, 200 groups and 50 routes
// beside a depth-first walk of the same tree kept in std::vector; and the
// sort of 12,000 waypoints by distance from the boat beside std::sort of
// 12,000 precomputed doubles.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "generated/keys/g_keys_nav.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_sort.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"

namespace {

void vSetUp() {
  static const std::string s_sBase = [] {
    char ac[] = "/tmp/tolvex-bench-XXXXXX";
    const char* pc = mkdtemp(ac);
    setenv("TOLVEX_CWD", pc, 1);
    std::atexit([] { (void)rmdir(getenv("TOLVEX_CWD")); });  // empty: the set-up writes no files
    return std::string(pc);
  }();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  // The point-of-sale state keeps the set-up off the flash files.
  (void)H_DATABASE_bUpdateEverythingU32(KEY_CCST, STATE_POINT_OF_SALE, P_NORMAL, D_UNSIGNED32, nullptr,
                                        DB_NEVER_TIMES_OUT);
  T_NAV_TWR_vTestReset();
}

// ---- collection ----

std::vector<std::vector<U16>> s_vTree;  // node (own slot, or 3000 + route) -> children

U32 u32Node(U16 id) {
  if (T_NAV_TWR_bIsRouteId(id)) return NAV_WAYPOINT_SLOTS + T_NAV_TWR_u32RouteIndex(id);
  return T_NAV_TWR_u32GroupSlot(id) < NAV_WAYPOINT_SLOTS && (id & 0xC000u) == 0xC000u ? T_NAV_TWR_u32GroupSlot(id)
                                                                                    : id;
}

void vBuildTree() {
  vSetUp();
  T_NAV_TWR_vStatisticWaypointStore(FALSE);
  T_NAV_TWR_vStatisticRouteStore(FALSE);
  (void)T_NAV_GROUP_DATA_bBuildRootGroup();
  const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
  std::mt19937 rng(121);
  std::vector<U16> groups{root}, waypoints;
  for (U32 i = 0; i < 200; ++i) {
    const U16 parent = groups[rng() % groups.size()];
    char ac[12];
    snprintf(ac, sizeof ac, "G%u", i);
    GROUP_HEADER h = T_NAV_GROUP_DATA_sMakeHeader(FALSE, parent, ac);
    const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
    (void)T_NAV_GROUP_DATA_bAddLink(parent, g);
    groups.push_back(g);
  }
  for (U32 i = 0; i < 2000; ++i) {
    WAYPOINT w{};
    w.u8Status = WAYPOINT_STATUS_SAVED;
    w.u32DateTime = 1600000000u + i;
    w.pt = POINT{static_cast<S32>(rng() % 200000), static_cast<S32>(rng() % 200000)};
    snprintf(w.sName, sizeof w.sName, "W%04u", i);
    const U16 id = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
    waypoints.push_back(id);
    (void)T_NAV_GROUP_DATA_bAddLink(groups[rng() % groups.size()], id);
  }
  for (U32 r = 0; r < 50; ++r) {
    ROUTE route{};
    route.u32DateTime = 1;
    snprintf(route.sName, sizeof route.sName, "R%u", r);
    for (U32 p = 0; p < 10; ++p) route.anWaypoint[route.nCount++] = waypoints[rng() % waypoints.size()];
    const U16 n = T_NAV_u16RouteAdd(&route);
    (void)T_NAV_GROUP_DATA_bAddLink(groups[rng() % groups.size()], T_NAV_TWR_u16MakeRouteId(n));
  }
  // The same tree as vectors: each group's members, each route's points.
  s_vTree.assign(NAV_WAYPOINT_SLOTS + NAV_ROUTES, {});
  for (U16 g : groups) {
    const GROUP_HEADER* pHeader = T_NAV_pGetGroupSlot(g);
    for (U16 b = pHeader->u16FirstBodyIndex; b != NAV_NO_ID;) {
      const auto* pBody = reinterpret_cast<const GROUP_BODY*>(T_NAV_pGetGroupSlot(b));
      for (U16 m : pBody->u16Item) {
        if (m != NAV_NO_ID) s_vTree[u32Node(g)].push_back(static_cast<U16>(u32Node(m)));
      }
      b = pBody->u16NextIndex;
    }
  }
  for (U32 r = 0; r < NAV_ROUTES; ++r) {
    const ROUTE* p = T_NAV_pGetRoute(static_cast<U16>(r));
    for (U32 i = 0; i < p->nCount; ++i) s_vTree[NAV_WAYPOINT_SLOTS + r].push_back(p->anWaypoint[i]);
  }
}

void BM_NavGarbageCollection(benchmark::State& state) {
  vBuildTree();
  const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
  const S32 nBefore = T_NAV_TWR_sGetWaypointCounts().nUsed;
  for (auto _ : state) T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(root);
  if (T_NAV_TWR_sGetWaypointCounts().nUsed != nBefore) state.SkipWithError("the collection deleted reached items");
}
BENCHMARK(BM_NavGarbageCollection)->Unit(benchmark::kMicrosecond);

// The anchor: visit every node reached from the root, marking each once.
void BM_TreeDepthFirstVector(benchmark::State& state) {
  vBuildTree();
  const U32 root = u32Node(T_NAV_GROUP_DATA_nGetRootGroup());
  std::vector<U8> marks(s_vTree.size());
  std::vector<U16> stack;
  for (auto _ : state) {
    std::fill(marks.begin(), marks.end(), 0);
    stack.assign(1, static_cast<U16>(root));
    while (!stack.empty()) {
      const U16 n = stack.back();
      stack.pop_back();
      if (marks[n]) continue;
      marks[n] = 1;
      for (U16 c : s_vTree[n]) stack.push_back(c);
    }
    benchmark::DoNotOptimize(marks.data());
  }
}
BENCHMARK(BM_TreeDepthFirstVector)->Unit(benchmark::kMicrosecond);

// ---- sorting by distance ----

void vFillAllTables() {
  vSetUp();
  std::mt19937 rng(114);
  for (U32 t = 0; t < NAV_WAYPOINT_TABLES; ++t) {
    for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
      WAYPOINT& w = s_Waypoint[t][s];
      w = WAYPOINT{};
      w.u8Status = WAYPOINT_STATUS_SAVED;
      w.pt = POINT{static_cast<S32>(rng() % 400000) - 200000, static_cast<S32>(rng() % 400000) + 5000000};
    }
    s_nMaxUsedWaypointIndex[t] = NAV_WAYPOINT_SLOTS;
  }
  (void)H_DATABASE_bUpdateEverythingS32(MAKE_FCID("ILON"), 0, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingS32(MAKE_FCID("ILAT"), 5200000, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_TIMES_OUT);
}

void BM_NavSortWaypointsByDistance(benchmark::State& state) {
  vFillAllTables();
  static U16 au16[NAV_SORTED_WAYPOINTS_MAX];
  for (auto _ : state) {
    S32 n = 0;
    T_NAV_vGetSortedWaypoints(NAV_WPT_SORT_BY_DISTANCE, &n, au16, FALSE, TRUE);
    benchmark::DoNotOptimize(au16);
  }
}
BENCHMARK(BM_NavSortWaypointsByDistance)->Unit(benchmark::kMicrosecond);

// The anchor: the same count of distances, already computed, sorted.
void BM_StdSortPrecomputedDoubles(benchmark::State& state) {
  std::mt19937 rng(114);
  std::vector<double> v(NAV_SORTED_WAYPOINTS_MAX), work;
  for (double& d : v) d = std::uniform_real_distribution<double>(0.0, 200.0)(rng);
  for (auto _ : state) {
    work = v;
    std::sort(work.begin(), work.end());
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK(BM_StdSortPrecomputedDoubles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
