// Opening the point picker on a full store sorted by name: four tables of
// 3,000 waypoints, 50 routes and 50 Wakelines listed with both ends (12,200
// entries), beside a std::sort of the same entries by their names. Goal:
// the opening under 100 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_runtime.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navscreens.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_sort.h"
#include "navscreens/t_nav_edit_pick.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"

namespace {

struct ENTRY {
  char acName[24];
  ST_POINT_TYPE_INDEX point;
};
std::vector<ENTRY> s_aEntries;  // the anchor's copy of the picker's entries

void vPick(const ST_POINT_TYPE_INDEX*) {}

void vSetUp() {
  static const bool s_bDone = [] {
    char ac[] = "/tmp/tolvex-bench-XXXXXX";
    const char* pc = mkdtemp(ac);
    if (pc == nullptr) std::abort();
    setenv("TOLVEX_CWD", pc, 1);
    std::atexit([] { (void)rmdir(getenv("TOLVEX_CWD")); });  // the set-up writes no files
    BENCH_vStartRuntime();
    U_CONVERT_vInitialiseConversionUtility();
    (void)H_DATABASE_bUpdateEverythingU32(KEY_CCST, STATE_POINT_OF_SALE, P_NORMAL, D_UNSIGNED32, nullptr,
                                          DB_NEVER_TIMES_OUT);
    (void)H_DATABASE_bUpdateValueBoolean(KEY_KVNE, TRUE, P_NORMAL);
    (void)H_DATABASE_bUpdateValueU32(KEY_SNWS, NAV_WPT_SORT_BY_NAME, P_NORMAL);
    T_NAV_TWR_vTestReset();
    std::mt19937 rng(247);
    const auto vName = [&rng](char* pc, size_t n) {
      for (size_t i = 0; i + 1 < n; ++i) pc[i] = static_cast<char>('A' + rng() % 26);
      pc[n - 1] = '\0';
    };
    for (U32 t = 0; t < NAV_WAYPOINT_TABLES; ++t) {
      for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
        WAYPOINT& w = s_Waypoint[t][s];
        w = WAYPOINT{};
        w.u8Status = WAYPOINT_STATUS_SAVED;
        w.u32DateTime = 1600000000u + rng() % 100000;
        w.pt = POINT{static_cast<S32>(rng() % 200000), static_cast<S32>(rng() % 200000) + 5000000};
        vName(w.sName, sizeof w.sName);
      }
      s_nMaxUsedWaypointIndex[t] = NAV_WAYPOINT_SLOTS;
    }
    for (U16 r = 0; r < NAV_ROUTES; ++r) {
      ROUTE& route = s_Route[r];
      route = ROUTE{};
      route.nCount = 2;
      route.anWaypoint[0] = static_cast<U16>(r);
      route.anWaypoint[1] = static_cast<U16>(r + 1);
      vName(route.sName, 12);
    }
    for (U32 n = 0; n < NAV_WAKELINES; ++n) {
      WAKELINE& k = s_Wakeline[n];
      k = WAKELINE{};
      k.tHeader.nCount = 2;
      k.tHeader.u32DateTime = 1600000000u + n;
      k.aTrackPoints[0] = POINT{1000, 5000000};
      k.aTrackPoints[1] = POINT{2000, 5001000};
      vName(k.tHeader.sName, 10);
    }
    // The anchor sorts the very entries the picker lists, by their names.
    if (!T_NAV_EDIT_bSelectTWRPointSetup(vPick, nullptr, nullptr, TRUE, TRUE)) std::abort();
    const NAV_TWR_POINT_SEL& s = T_NAV_EDIT_rTwrPointSel();
    if (s.nCount != NAV_SORTED_POINTS_MAX) std::abort();
    for (U32 i = 0; i < s.nCount; ++i) {
      ENTRY e{};
      e.point = s.atSortedList[i];
      T_NAV_vGetTwrPointName(&e.point, e.acName, sizeof e.acName, TRUE);
      s_aEntries.push_back(e);
    }
    T_NAV_EDIT_vResetState();
    return true;
  }();
  (void)s_bDone;
}

void BM_OpenPointPickerByName(benchmark::State& state) {
  vSetUp();
  for (auto _ : state) {
    const BOOLEAN b = T_NAV_EDIT_bSelectTWRPointSetup(vPick, nullptr, nullptr, TRUE, TRUE);
    benchmark::DoNotOptimize(b);
    T_NAV_EDIT_vResetState();
  }
  state.counters["entries"] = static_cast<double>(T_NAV_EDIT_rTwrPointSel().nCount);
}
BENCHMARK(BM_OpenPointPickerByName)->Unit(benchmark::kMillisecond);

void BM_AnchorStdSortByName(benchmark::State& state) {
  vSetUp();
  std::vector<ENTRY> v;
  std::mt19937 rng(9);
  for (auto _ : state) {
    state.PauseTiming();
    v = s_aEntries;
    std::shuffle(v.begin(), v.end(), rng);
    state.ResumeTiming();
    std::sort(v.begin(), v.end(), [](const ENTRY& a, const ENTRY& b) { return std::strcmp(a.acName, b.acName) < 0; });
    benchmark::DoNotOptimize(v.data());
  }
  state.counters["entries"] = static_cast<double>(v.size());
}
BENCHMARK(BM_AnchorStdSortByName)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
