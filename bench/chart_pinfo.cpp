// Chart point information: the page filled for a point with five sites in
// three port tables (a port with its services, a tide and a current
// station with their events and day graphs, two towns) and 50 chart
// objects, beside, in the same binary, the anchor: as many lines added to
// the page alone. Goal: the fill under 50 ms (stand-in tides).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chart/t_chart_pinfo.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"

namespace {

constexpr S32 NM = 1855;  // a nautical mile on the equator, rounded up
const BP_STANDIN_SERVICE s_aServices[] = {{10, 0, "Fuel"},  {11, 10, "Diesel"}, {12, 10, "Petrol"},
                                          {20, 0, "Water"}, {30, 0, "Repairs"}, {31, 30, "Engines"}};
const BP_STANDIN_SITE s_aFirst[] = {{PORT, POINT{NM / 4, 0}, "Marina", "555 0100", s_aServices},
                                    {TOWN, POINT{NM / 2, 0}, "Ayr"}};
const BP_STANDIN_SITE s_aSecond[] = {{TIDE_STATION, POINT{0, NM / 3}, "Harbour Mouth"},
                                     {TOWN, POINT{0, NM / 2}, "Bay"}};
const BP_STANDIN_SITE s_aThird[] = {{CURRENT_STATION, POINT{-NM / 3, 0}, "Narrows"}};

struct SCENE {
  BPTABLE t1{}, t2{}, t3{};
  BPTABLE* apFirst[3] = {&t1, &t2, &t3};
  XP_OBJSLIST_CONTEXT* pList = new XP_OBJSLIST_CONTEXT{};
  std::vector<std::string> objects;

  SCENE() {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    (void)H_DATABASE_bUpdateValueU32(KEY_IDTM.id, 1781093250u, P_NORMAL);
    for (BPTABLE* p : apFirst) bp_ResetBPTable(p);
    BP_STANDIN_vSetSites(&t1, s_aFirst);
    BP_STANDIN_vSetSites(&t2, s_aSecond);
    BP_STANDIN_vSetSites(&t3, s_aThird);
    const T_NAV_INFO_PORT_TABLES tables{apFirst, apFirst};
    T_NAV_INFO_vSetPortTables(&tables);
    for (int i = 0; i < 50; ++i) {
      char ac[64];
      std::snprintf(ac, sizeof ac, "Buoy, lateral, number %d of the channel", i);
      objects.emplace_back(ac);
    }
  }
  ~SCENE() {
    T_NAV_INFO_vReset(0);
    T_NAV_INFO_vSetPortTables(nullptr);
    delete pList;
  }

  void Fill() {
    xp_reset_objectinfo_list(pList);
    for (const std::string& s : objects) XP_STANDIN_vAddObject(pList, 'B', s.c_str());
    T_NAV_INFO_vConvertObjectList(pList);
    const POINT here{0, 0};
    for (BPTABLE* p : apFirst) T_NAV_INFO_vGetClosestSites(p, p, &here, 1.5, T_NAV_INFO_MAX_SITES);
  }
};

U32 Lines() { return T_NAV_INFO_u32LineCount(); }

void BM_FillPage(benchmark::State& state) {
  SCENE s;
  for (auto _ : state) {
    T_NAV_INFO_vSetup(FALSE, TRUE);
    s.Fill();
  }
  state.counters["lines"] = Lines();
}
BENCHMARK(BM_FillPage)->Unit(benchmark::kMillisecond);

void BM_AddLinesAlone(benchmark::State& state) {
  SCENE s;
  T_NAV_INFO_vSetup(FALSE, TRUE);
  s.Fill();
  const U32 nLines = Lines();
  std::vector<std::string> texts;
  {
    const L_MUTEX_GUARD lock(RES_NAV_INFO);
    for (U32 i = 0; i < nLines; ++i) texts.emplace_back(T_NAV_INFO_pcLine(i));
  }
  for (auto _ : state) {
    T_NAV_INFO_vSetup(FALSE, TRUE);
    for (const std::string& t : texts) benchmark::DoNotOptimize(T_NAV_INFO_bAddLine(t.c_str(), FALSE, 0));
  }
  state.counters["lines"] = nLines;
}
BENCHMARK(BM_AddLinesAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
