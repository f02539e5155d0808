// Navigation database: the find of a waypoint by its hash in a full own
// table beside std::unordered_map over the same records; a declutter rebuild
// of 12,000 waypoints beside the all-pairs loop that defines the tables (the
// two are checked equal first); what deleting one waypoint costs the tables
// at the widest zoom, where every waypoint of a fishing area lies in every
// other's band (goal: under 5 ms at 12,000); and an atomic 36-byte record
// save, flushed to the disk, beside a plain fopen/fwrite/fclose of the same
// bytes and beside the same made durable with fsync.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_icons.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_int.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"
#include "ui/g_icon.h"

namespace {

const std::string& sBase() {
  static const std::string s = [] {
    char ac[] = "/tmp/tolvex-bench-XXXXXX";
    const char* pc = mkdtemp(ac);
    setenv("TOLVEX_CWD", pc, 1);
    return std::string(pc);
  }();
  return s;
}

void vSetUp() {
  (void)sBase();
  H_DATABASE_vInit();
  (void)H_DATABASE_bUpdateEverythingU32(KEY_CCST, STATE_NORMAL_RUN, P_NORMAL, D_UNSIGNED32, nullptr,
                                        DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingS32(KEY_SNCS, 14, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingS32(KEY_SNCL, 16, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_TIMES_OUT);
  T_NAV_TWR_vClearTables();
}

WAYPOINT sRandomWaypoint(std::mt19937& rng, U32 n) {
  WAYPOINT w{};
  w.u8Status = WAYPOINT_STATUS_SAVED;
  w.u8Icon = static_cast<U8>(rng() % 72);
  w.u32DateTime = 1600000000u + n;
  w.pt = POINT{static_cast<S32>(rng() % 2000000) - 1000000, static_cast<S32>(rng() % 2000000) + 4000000};
  snprintf(w.sName, sizeof w.sName, "WP%05u", n);
  return w;
}

// ---- find by hash ----

std::unordered_map<U16, U16> s_HashMap;
std::vector<U16> s_aHashes;

void vFillOwnTable() {
  vSetUp();
  std::mt19937 rng(1);
  s_HashMap.clear();
  s_aHashes.clear();
  for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
    s_Waypoint[0][s] = sRandomWaypoint(rng, s);
    const U16 h = T_NAV_TWR_u16HashWaypoint(&s_Waypoint[0][s]);
    s_HashMap.emplace(h, static_cast<U16>(s));  // the first slot of a hash, as the find gives
    s_aHashes.push_back(h);
  }
  T_NAV_TWR_vHashWaypoints();
}

void BM_NavFindWaypointHash(benchmark::State& state) {
  vFillOwnTable();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(T_NAV_TWR_u16FindWaypointHash(s_aHashes[i]));
    i = (i + 1) % s_aHashes.size();
  }
}
BENCHMARK(BM_NavFindWaypointHash);

void BM_NavFindWaypointHashUnorderedMap(benchmark::State& state) {
  vFillOwnTable();
  size_t i = 0;
  for (auto _ : state) {
    const auto it = s_HashMap.find(s_aHashes[i]);
    benchmark::DoNotOptimize(it == s_HashMap.end() ? NAV_NO_ID : it->second);
    i = (i + 1) % s_aHashes.size();
  }
}
BENCHMARK(BM_NavFindWaypointHashUnorderedMap);

// ---- declutter rebuild ----

void vFillFourTables() {
  vSetUp();
  std::mt19937 rng(2);
  for (U32 t = 0; t < NAV_WAYPOINT_TABLES; ++t) {
    for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) s_Waypoint[t][s] = sRandomWaypoint(rng, t * 3000 + s);
    s_nMaxUsedWaypointIndex[t] = NAV_WAYPOINT_SLOTS;
  }
  T_NAV_TWR_vScanForDuplicates();
}

// Every pair in id order, the definition of the table.
void vAllPairs(S32* pTable, U32 u32Scale) {
  std::fill(pTable, pTable + NAV_WAYPOINT_IDS, NAV_DECLUTTER_NONE);
  const S64 W = 3 * G_ICON_u32GetWidth(g_NAV_Icons_Large[0]) / 2, H = 3 * G_ICON_u32GetHeight(g_NAV_Icons_Large[0]) / 2;
  const U32 f = 1u << (32 - u32Scale);
  const POINT c{0, 0};
  for (U32 a = 0; a < NAV_WAYPOINT_IDS; ++a) {
    const WAYPOINT& wa = s_Waypoint[a >> 12][a & 0xFFF];
    if ((a & 0xFFF) >= NAV_WAYPOINT_SLOTS || wa.u8Status == 0 || wa.u32DateTime == 0 || s_bWaypointDuplicateTable[a]) continue;
    for (U32 b = a + 1; b < NAV_WAYPOINT_IDS; ++b) {
      const WAYPOINT& wb = s_Waypoint[b >> 12][b & 0xFFF];
      if ((b & 0xFFF) >= NAV_WAYPOINT_SLOTS || wb.u8Status == 0 || wb.u32DateTime == 0 || s_bWaypointDuplicateTable[b]) continue;
      S64 dx = static_cast<S64>(wb.pt.x) - wa.pt.x;
      if (dx > NAV_MERCATOR_HALF) dx -= NAV_MERCATOR_CIRCUMFERENCE;
      if (dx < -NAV_MERCATOR_HALF) dx += NAV_MERCATOR_CIRCUMFERENCE;
      POINT p{static_cast<S32>(dx), wb.pt.y - wa.pt.y};
      T_NAV_TWR_vDeclutterPixels(&p, &c, f);
      if (std::llabs(p.y) >= H) continue;
      if (std::llabs(p.x) < W) pTable[a] = pTable[b] = -1;
      if (dx >= 0 && pTable[a] != -1) pTable[a] = static_cast<S32>(std::min<S64>(pTable[a], dx));
      if (dx <= 0 && pTable[b] != -1) pTable[b] = static_cast<S32>(std::min<S64>(pTable[b], -dx));
    }
  }
}

void BM_NavDeclutterRebuild12000(benchmark::State& state) {
  vFillFourTables();
  static std::vector<S32> aOracle(NAV_WAYPOINT_IDS);
  vAllPairs(aOracle.data(), 14);
  T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE_RIGHT);
  if (!std::equal(aOracle.begin(), aOracle.end(), s_bDeclutterWaypoints)) {
    state.SkipWithError("the rebuilt table differs from the all-pairs table");
    return;
  }
  for (auto _ : state) T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE_RIGHT);
}
BENCHMARK(BM_NavDeclutterRebuild12000)->Unit(benchmark::kMillisecond);

void BM_NavDeclutterAllPairs12000(benchmark::State& state) {
  vFillFourTables();
  static std::vector<S32> aTable(NAV_WAYPOINT_IDS);
  for (auto _ : state) vAllPairs(aTable.data(), 14);
}
BENCHMARK(BM_NavDeclutterAllPairs12000)->Unit(benchmark::kMillisecond);

// ---- deleting one waypoint at the widest zoom ----

constexpr S32 WIDEST_ZOOM = 25;  // the coarsest chart scale the zoom keys reach

// n waypoints over the four tables, all within 60 km (a fishing area), both
// panes at the widest zoom; the tables then as a delete leaves them.
void vFillArea(U32 n) {
  vSetUp();
  (void)H_DATABASE_bUpdateEverythingS32(KEY_SNCS, WIDEST_ZOOM, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingS32(KEY_SNCL, WIDEST_ZOOM, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_TIMES_OUT);
  std::mt19937 rng(4);
  for (U32 i = 0; i < n; ++i) {
    const U32 t = i % NAV_WAYPOINT_TABLES, s = i / NAV_WAYPOINT_TABLES;
    WAYPOINT w = sRandomWaypoint(rng, i);
    w.pt = POINT{static_cast<S32>(rng() % 60000) + 1000000, static_cast<S32>(rng() % 60000) + 5000000};
    s_Waypoint[t][s] = w;
    s_nMaxUsedWaypointIndex[t] = std::max<S32>(s_nMaxUsedWaypointIndex[t], static_cast<S32>(s) + 1);
  }
  T_NAV_TWR_vInitialScan();
}

void BM_NavDeleteWaypointWidestZoom(benchmark::State& state) {
  const U32 n = static_cast<U32>(state.range(0));
  vFillArea(n);
  static std::vector<S32> aOracle(NAV_WAYPOINT_IDS);
  vAllPairs(aOracle.data(), WIDEST_ZOOM);
  if (!std::equal(aOracle.begin(), aOracle.end(), s_bDeclutterWaypoints)) {
    state.SkipWithError("the rebuilt table differs from the all-pairs table");
    return;
  }
  // What a delete redoes after freeing the slot: duplicates, then both panes.
  for (auto _ : state) {
    T_NAV_TWR_vScanForDuplicates();
    T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE_BOTH);
  }
  state.counters["goal_ms_at_12000"] = 5.0;
}
BENCHMARK(BM_NavDeleteWaypointWidestZoom)->Arg(3000)->Arg(6000)->Arg(12000)->Unit(benchmark::kMillisecond);

// ---- one record save ----

void BM_NavSaveWaypointAtomic(benchmark::State& state) {
  vSetUp();
  T_NAV_NVRAM_vInit();
  std::mt19937 rng(3);
  const WAYPOINT w = sRandomWaypoint(rng, 1);
  for (auto _ : state) T_NAV_NVRAM_vSaveWaypoint(&w, 17, FALSE);
}
BENCHMARK(BM_NavSaveWaypointAtomic);

void BM_NavSavePlainFwrite36(benchmark::State& state) {
  vSetUp();
  T_NAV_NVRAM_vInit();
  char acPath[512];
  T_NAV_NVRAM_vDirectory(NAV_DIR_WAYPOINTS, acPath, sizeof acPath);
  std::strcat(acPath, "/plain");
  U8 au8[36] = {0x10, 0x42, 0x02, 0x00, 0x02, 0x03, 17, 0};
  for (auto _ : state) {
    FILE* f = fopen(acPath, "wb");
    benchmark::DoNotOptimize(fwrite(au8, 1, sizeof au8, f));
    fclose(f);
  }
}
BENCHMARK(BM_NavSavePlainFwrite36);

// The save reaches the disk before it counts as made; the same bytes made
// durable the plain way are its anchor.
void BM_NavSavePlainFwriteFsync36(benchmark::State& state) {
  vSetUp();
  T_NAV_NVRAM_vInit();
  char acPath[512];
  T_NAV_NVRAM_vDirectory(NAV_DIR_WAYPOINTS, acPath, sizeof acPath);
  std::strcat(acPath, "/plain");
  U8 au8[36] = {0x10, 0x42, 0x02, 0x00, 0x02, 0x03, 17, 0};
  for (auto _ : state) {
    FILE* f = fopen(acPath, "wb");
    benchmark::DoNotOptimize(fwrite(au8, 1, sizeof au8, f));
    fflush(f);
    fsync(fileno(f));
    fclose(f);
  }
}
BENCHMARK(BM_NavSavePlainFwriteFsync36);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(sBase(), ec);
  return 0;
}
