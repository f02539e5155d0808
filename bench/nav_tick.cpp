// Speed of the navigation core's one-second work and of its track ring: one
// navigation update with a 50-entry route and 150 AIS targets (goal: under
// 1 ms); one million track points added to the ring, set against what a
// point costs the user: the recording interval, at least one second (goal:
// a point's add under a millionth of it, 1 us); and a walk over a full ring
// (goal: under 1 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../tests/instruments/ais/ais_encoder.h"
#include "chartlib/nv_conv.h"
#include "instruments/ais/t_nmea_ais.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_update.h"
#include "nav/u_nav_track.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"

namespace {

constexpr int POINTS = 1000000;

void vSet(const char (&ac)[5], float f, DATA_TYPE e = D_UNKNOWN) {
  (void)H_DATABASE_bUpdateEverythingFloat(MAKE_FCID(ac), f, P_NORMAL, e, nullptr, DB_NEVER_TIMES_OUT);
}
void vSetU32(const char (&ac)[5], U32 u) {
  (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID(ac), u, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}
void vSetS32(const char (&ac)[5], S32 s) {
  (void)H_DATABASE_bUpdateEverythingS32(MAKE_FCID(ac), s, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}
POINT ptDeg(double dLat, double dLon) {
  const POSITION p{dLat, dLon};
  POINT m{};
  (void)nv_DegrToMeter(&p, &m);
  return m;
}

// A unit at sea in normal run: a route of the origin and 49 waypoints, 150
// AIS targets around the boat, tracking every second into the flash log.
void BM_NavigationTick(benchmark::State& state) {
  const std::string sDir = std::filesystem::temp_directory_path() / "tolvex-bench-nav";
  std::filesystem::create_directories(sDir);
  setenv("TOLVEX_CWD", sDir.c_str(), 1);
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  T_NAV_TWR_vClearTables();
  T_NAV_NVRAM_vErase();
  T_NAV_NVRAM_vInit();
  T_NAV_ROUTE_vReset();
  vSetU32("CCST", STATE_NORMAL_RUN);
  vSetU32("IDTM", 1000);
  vSet("SNAO", 100.0f, D_DISTANCE);
  vSet("SNAA", 50.0f, D_DISTANCE);
  vSetU32("SNCM", 0);
  vSetU32("CCNC", 0);
  vSetU32("SNTI", 1);
  vSetU32("IPFI", 1);
  vSet("SNTD", 5.0f, D_DISTANCE);
  vSetU32("SAIS", 1);
  vSet("ISOG", 5.0f, D_SPEED);
  vSet("IHDG", 30.0f, D_HEADING);
  const POINT ptBoat = ptDeg(48.0, -4.0);
  vSetS32("ILAT", ptBoat.y);
  vSetS32("ILON", ptBoat.x);
  for (int i = 0; i < 49; ++i) {
    WAYPOINT w{};
    w.u8Status = WAYPOINT_STATUS_SAVED;
    w.pt = POINT{ptBoat.x + 3000 * (i + 1), ptBoat.y + 2000 * ((i % 3) - 1)};
    const U16 id = T_NAV_nAddWaypoint(&w, FALSE);
    if (!T_NAV_bWaypointToCurrentRoute(id)) state.SkipWithError("the route did not build");
  }
  if (T_NAV_pGetCurrentRoute()->nCount != 50) state.SkipWithError("not 50 entries");
  T_NMEA_vInitAisPool();
  for (U32 i = 0; i < 150; ++i) {
    std::string s = ais_encoder::PositionReport(300000000u + i, 48.0 + std::sin(i) * 0.1, -4.0 + std::cos(i) * 0.1,
                                                3.0 + i % 25, (i * 37) % 360);
    (void)T_NMEA_u32DecodeAis(s.data(), 0, 1000);
  }
  if (T_NMEA_u32GetAisNumOfTargets() != 150) state.SkipWithError("the pool did not fill");
  S32 n = 0;
  for (auto _ : state) {
    // The boat moves 20 m a second.
    vSetS32("ILON", ptBoat.x + 20 * (++n % 5000));
    T_NAV_vHandleUpdateTimer();
  }
  state.SetItemsProcessed(state.iterations());
  T_NMEA_vInitAisPool();
  T_NAV_NVRAM_vErase();
  std::filesystem::remove_all(sDir);
}
BENCHMARK(BM_NavigationTick)->Unit(benchmark::kMicrosecond);

// A wandering course of a million points, steps of 5 to 60 m.
const std::vector<POINT>& Course() {
  static const std::vector<POINT> v = [] {
    std::mt19937 rng(5);
    std::uniform_int_distribution<S32> step(-60, 60);
    std::vector<POINT> a(POINTS);
    POINT p{1000000, 5000000};
    for (POINT& q : a) {
      p.x += step(rng) + 5;
      p.y += step(rng);
      q = p;
    }
    return a;
  }();
  return v;
}

// The anchor is the shortest recording interval (SNTI, whole seconds, at
// least 1): a point is added once per interval at most, so its add is to be
// a negligible part of it.
constexpr double SHORTEST_INTERVAL_S = 1.0;

void BM_TrackAddMillion(benchmark::State& state) {
  const auto& v = Course();
  auto t = std::make_unique<TRACK>();
  double dSeconds = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    U_NAV_vClearTrack(&t->sHeader);
    for (const POINT& p : v) U_NAV_vAddTrackPoint(t.get(), p, 100, FALSE);
    benchmark::DoNotOptimize(t->sHeader.u16Count);
    dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.SetItemsProcessed(state.iterations() * POINTS);
  const double dPerPoint = dSeconds / (static_cast<double>(state.iterations()) * POINTS);
  state.counters["share_of_interval"] = dPerPoint / SHORTEST_INTERVAL_S;
  state.counters["goal_share"] = 1e-6;
}
BENCHMARK(BM_TrackAddMillion)->Unit(benchmark::kMillisecond);

void BM_TrackWalkFullRing(benchmark::State& state) {
  auto t = std::make_unique<TRACK>();
  U_NAV_vClearTrack(&t->sHeader);
  for (const POINT& p : Course()) {
    U_NAV_vAddTrackPoint(t.get(), p, 100, FALSE);
    if (t->sHeader.u16Count == TRACK_MAX_POINTS) break;
  }
  if (t->sHeader.u16Count != TRACK_MAX_POINTS) state.SkipWithError("the ring is not full");
  for (auto _ : state) {
    U16 u16It = 0, u16Depth = 0;
    POINT pt{};
    S64 sum = 0;
    while (U_NAV_eScanTrack(t.get(), &u16It, &pt, &u16Depth) != TRACKPOINT_INVALID) sum += pt.x;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * TRACK_MAX_POINTS);
}
BENCHMARK(BM_TrackWalkFullRing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
