// The manager's sort of a full list: 3,150 items (3,000 waypoints of the own
// and a peer table with random names and positions, 50 routes of 50 points,
// 50 tracks, 50 Wakelines) by name and by distance from the boat, beside
// std::sort of the same keys (12-byte names, precomputed floats); the
// distance sort's comparison step alone; and a full list sorted by distance
// with its rows rebuilt (goal: 20 ms). The distance sort computes one key per
// item first (3,000 rhumb-line distances, 50 routes' nearest points, 50
// Wakelines' closest points), which the float anchor does not.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "generated/keys/g_keys_nav.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_int.h"
#include "navscreens/t_nav_group_sort.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"
#include "nav_store_scene.h"

namespace {

std::vector<U16> s_vIds;

void vScene() {
  static bool s_bDone = false;
  if (s_bDone) return;
  s_bDone = true;
  bench_nav::vOpenStore();
  T_NAV_TWR_vTestReset();
  H_KEY_vSetAt(KEY_ILON, 1000000, P_NORMAL);
  H_KEY_vSetAt(KEY_ILAT, 5000000, P_NORMAL);
  std::mt19937 rng(66);
  std::uniform_int_distribution<int> letter('A', 'z'), offset(-200000, 200000), icon(0, 71);
  const auto vName = [&](char* pcField, size_t n) {
    for (size_t i = 0; i + 1 < n; ++i) pcField[i] = static_cast<char>(letter(rng));
    pcField[n - 1] = '\0';
  };
  // Own slots 0-299 stay free for a tree; the peer table fills the rest.
  for (U32 t = 0; t < 2; ++t) {
    for (U32 s = (t == 0 ? 300 : 0); s < (t == 0 ? 3000u : 300u); ++s) {
      WAYPOINT& w = s_Waypoint[t][s];
      w.u8Status = WAYPOINT_STATUS_SAVED;
      w.u8Icon = static_cast<U8>(icon(rng));
      w.u32DateTime = rng();
      w.pt = POINT{1000000 + offset(rng), 5000000 + offset(rng)};
      vName(w.sName, sizeof w.sName);
      s_vIds.push_back(T_NAV_TWR_u16MakeWaypointId(t, s));
    }
  }
  for (U16 n = 0; n < NAV_ROUTES; ++n) {
    ROUTE* r = T_NAV_pGetRoute(n);
    r->nCount = NAV_ROUTE_POINTS;
    r->u32DateTime = rng();
    vName(r->sName, sizeof r->sName);
    for (U32 i = 0; i < NAV_ROUTE_POINTS; ++i) r->anWaypoint[i] = static_cast<U16>(300 + (n * 50 + i) % 2700);
    s_vIds.push_back(T_NAV_TWR_u16MakeRouteId(n));
    TRACK_HEADER* h = T_NAV_pGetTrackHeader(n);
    h->u16Count = 2;
    h->u32DateTime = rng();
    vName(h->sName, sizeof h->sName);
    s_vIds.push_back(T_NAV_TWR_u16MakeTrackId(T_NAV_GROUP_DATA_u16Getu7UnitID(), n));
    WAKELINE* k = T_NAV_pGetWakeline(n);
    k->tHeader.nCount = NAV_WAKELINE_POINTS;
    k->tHeader.u32DateTime = rng();
    vName(k->tHeader.sName, sizeof k->tHeader.sName);
    for (POINT& p : k->aTrackPoints) p = POINT{1000000 + offset(rng), 5000000 + offset(rng)};
    s_vIds.push_back(T_NAV_TWR_u16MakeWakelineId(n));
  }
  std::shuffle(s_vIds.begin(), s_vIds.end(), rng);
}

void vLoadList() {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  std::copy(s_vIds.begin(), s_vIds.end(), s.s_u16ListIDs);
  s.s_u16ListCount = static_cast<U16>(s_vIds.size());
}

void BM_ManagerSortByName(benchmark::State& state) {
  vScene();
  for (auto _ : state) {
    vLoadList();
    T_NAV_GROUP_vSortByOrder(SORTBY_ATOZ);
    benchmark::DoNotOptimize(T_NAV_GROUP_rState().s_u16ListIDs[0]);
  }
  state.counters["items"] = static_cast<double>(s_vIds.size());
}
BENCHMARK(BM_ManagerSortByName)->Unit(benchmark::kMicrosecond);

// Anchor: the same 12- and 20-byte names copied out and sorted with strncmp.
void BM_StdSortNames(benchmark::State& state) {
  vScene();
  struct KEY {
    std::array<char, 20> ac;
    U16 id;
  };
  std::vector<KEY> vKeys;
  for (U16 id : s_vIds) {
    KEY k{};
    const CMP_DATA c = T_NAV_GROUP_sSortKey(id, SORTBY_ATOZ, POINT{0, 0});
    memcpy(k.ac.data(), c.pcName, std::min<size_t>(c.u32NameField, k.ac.size()));
    k.id = id;
    vKeys.push_back(k);
  }
  std::vector<KEY> v;
  for (auto _ : state) {
    v = vKeys;
    std::sort(v.begin(), v.end(), [](const KEY& a, const KEY& b) { return strncmp(a.ac.data(), b.ac.data(), 20) < 0; });
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_StdSortNames)->Unit(benchmark::kMicrosecond);

void BM_ManagerSortByDistance(benchmark::State& state) {
  vScene();
  for (auto _ : state) {
    vLoadList();
    T_NAV_GROUP_vSortByOrder(SORTBY_DISTANCE);
    benchmark::DoNotOptimize(T_NAV_GROUP_rState().s_u16ListIDs[0]);
  }
}
BENCHMARK(BM_ManagerSortByDistance)->Unit(benchmark::kMicrosecond);

// Anchor: the distances computed once beforehand, sorted as floats.
void BM_StdSortDistances(benchmark::State& state) {
  vScene();
  const POINT ptBoat = T_NAV_GROUP_ptBoat();
  std::vector<std::pair<float, U16>> vKeys;
  for (U16 id : s_vIds) vKeys.emplace_back(T_NAV_GROUP_sSortKey(id, SORTBY_DISTANCE, ptBoat).fDistance, id);
  std::vector<std::pair<float, U16>> v;
  for (auto _ : state) {
    v = vKeys;
    std::sort(v.begin(), v.end());
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_StdSortDistances)->Unit(benchmark::kMicrosecond);

// The sort step alone: the manager's keys computed beforehand, ordered by its
// distance comparison (ties by id), beside the float anchor above.
void BM_ManagerSortDistanceKeys(benchmark::State& state) {
  vScene();
  const POINT ptBoat = T_NAV_GROUP_ptBoat();
  std::vector<CMP_DATA> vKeys;
  for (U16 id : s_vIds) vKeys.push_back(T_NAV_GROUP_sSortKey(id, SORTBY_DISTANCE, ptBoat));
  std::vector<CMP_DATA> v;
  for (auto _ : state) {
    v = vKeys;
    T_NAV_GROUP_vSortKeys(v.data(), static_cast<U32>(v.size()), SORTBY_DISTANCE);
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_ManagerSortDistanceKeys)->Unit(benchmark::kMicrosecond);

// A full list sorted by distance and its rows rebuilt, as entering a group does.
void BM_ManagerSortFullListAndRows(benchmark::State& state) {
  vScene();
  T_NAV_GROUP_vSetSortOrder(SORTBY_DISTANCE);
  T_NAV_GROUP_vSetMaxShowItems(15);
  for (auto _ : state) {
    vLoadList();
    T_NAV_GROUP_vShowItemListSortByOrder();
    benchmark::DoNotOptimize(T_NAV_GROUP_rState().s_u16ShowItemIDs[0]);
  }
}
BENCHMARK(BM_ManagerSortFullListAndRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
