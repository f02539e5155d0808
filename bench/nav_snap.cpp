// The cursor's snap search of one cursor-key repeat: the Wakeline ends and
// then the waypoints in the box ahead of the cursor, over a full table of
// 3,000 waypoints and 50 shown Wakelines, beside a plain scan of the same
// 3,100 points for the nearest by squared distance. Each repeat starts from
// the next of 256 cursor places in the area, heading in the next of the
// eight pad directions.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "generated/keys/g_keys_nav.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_sort.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"

namespace {

constexpr S32 AREA_M = 40000;      // the points lie in a square this wide (Mercator metres)
constexpr S32 BOX_WIDTH_M = 150;   // half-width of the box at a middle zoom
constexpr S32 BOX_LENGTH_M = 450;  // its length: the width plus one repeat's step
constexpr U32 PLACES = 256;
constexpr U32 WAKELINE_POINTS = 40;

struct PLACE {
  POINT pt;
  U16 u16Direction;
};

std::vector<POINT> s_aPoints;  // every waypoint and Wakeline end, for the plain scan
std::vector<PLACE> s_aPlaces;

void vSetUp() {
  static const bool s_bDone = [] {
    char ac[] = "/tmp/tolvex-bench-XXXXXX";
    const char* pc = mkdtemp(ac);
    setenv("TOLVEX_CWD", pc, 1);
    std::atexit([] { (void)rmdir(getenv("TOLVEX_CWD")); });  // empty: the set-up writes no files
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    (void)H_DATABASE_bUpdateEverythingU32(KEY_CCST, STATE_POINT_OF_SALE, P_NORMAL, D_UNSIGNED32, nullptr,
                                          DB_NEVER_TIMES_OUT);
    T_NAV_TWR_vTestReset();
    std::mt19937 rng(104);
    const auto ptRandom = [&rng] {
      return POINT{static_cast<S32>(rng() % AREA_M) - AREA_M / 2, static_cast<S32>(rng() % AREA_M) + 5000000};
    };
    for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
      WAYPOINT& w = s_Waypoint[0][s];
      w = WAYPOINT{};
      w.u8Status = WAYPOINT_STATUS_SAVED;
      w.pt = ptRandom();
      s_aPoints.push_back(w.pt);
    }
    s_nMaxUsedWaypointIndex[0] = NAV_WAYPOINT_SLOTS;
    for (U32 n = 0; n < NAV_WAKELINES; ++n) {
      WAKELINE& k = s_Wakeline[n];
      k = WAKELINE{};
      k.tHeader.nCount = WAKELINE_POINTS;
      k.tHeader.u32DateTime = 1600000000u + n;
      k.tHeader.u32Visible = 1;
      k.tHeader.u32DisplayedOnChart = 1;
      POINT pt = ptRandom();
      for (U32 i = 0; i < WAKELINE_POINTS; ++i) {
        k.aTrackPoints[i] = pt;
        pt.x += static_cast<S32>(rng() % 61) - 30;
        pt.y += static_cast<S32>(rng() % 61) - 30;
      }
      s_aPoints.push_back(k.aTrackPoints[0]);
      s_aPoints.push_back(k.aTrackPoints[WAKELINE_POINTS - 1]);
    }
    for (U32 i = 0; i < PLACES; ++i) s_aPlaces.push_back(PLACE{ptRandom(), static_cast<U16>(45 * (i % 8))});
    return true;
  }();
  (void)s_bDone;
}

// One repeat's search, as the cursor key makes it: a Wakeline end first,
// the waypoints only when none lies ahead.
void BM_CursorSnapSearch(benchmark::State& state) {
  vSetUp();
  U32 i = 0, nFound = 0;
  for (auto _ : state) {
    const PLACE& p = s_aPlaces[i++ % PLACES];
    POINT ptNear{};
    U16 u16 = T_NAV_nFindNearbyWakelineStartEnd(p.pt.x, p.pt.y, BOX_WIDTH_M, BOX_LENGTH_M, p.u16Direction, &ptNear);
    if (u16 == NAV_NO_ID) u16 = T_NAV_nFindNearbyWaypoint(p.pt.x, p.pt.y, BOX_WIDTH_M, BOX_LENGTH_M, p.u16Direction);
    nFound += u16 != NAV_NO_ID;
    benchmark::DoNotOptimize(u16);
  }
  state.counters["found"] = benchmark::Counter(static_cast<double>(nFound) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CursorSnapSearch)->Unit(benchmark::kMicrosecond);

// The anchor: the nearest of the same points by squared distance.
void BM_PlainNearestScan(benchmark::State& state) {
  vSetUp();
  U32 i = 0;
  for (auto _ : state) {
    const POINT c = s_aPlaces[i++ % PLACES].pt;
    size_t nBest = 0;
    S64 s64Best = INT64_MAX;
    for (size_t n = 0; n < s_aPoints.size(); ++n) {
      const S64 dx = S64{s_aPoints[n].x} - c.x, dy = S64{s_aPoints[n].y} - c.y;
      const S64 d = dx * dx + dy * dy;
      if (d < s64Best) {
        s64Best = d;
        nBest = n;
      }
    }
    benchmark::DoNotOptimize(nBest);
  }
}
BENCHMARK(BM_PlainNearestScan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
