// The directory refresh's finish step for 200 services: both set differences
// of the old and new directories, the removed items greyed and the added
// ones listed in the source lists, the new directory installed. The scene is
// the worst a user reaches: 200 items (25 units with eight services each),
// every one changed since the last refresh (each unit's GPS fix and name
// changed at once), so 200 removals and 200 additions. The anchor, in the
// same binary: std::set_difference both ways over sorted copies of the same
// texts. Goal: under 5 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "network/t_ethernet_sources.h"
#include "network/t_slp_client.h"
#include "network/u_service_directory.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"

namespace {

constexpr U32 UNITS = 25;

void vInit() {
  static const bool s_bInit = [] {
    opt_nolog = TRUE;
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    return true;
  }();
  (void)s_bInit;
  T_ETHERNET_vSourcesTestReset();
  (void)U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
}

// The 200 items of one refresh; nGeneration changes every item's text.
std::vector<std::string> Items(int nGeneration) {
  std::vector<std::string> a;
  static const char* const CLASSES[8][2] = {{"sonar2DStream", "base"}, {"sonarPKStream", "base"},
                                            {"sonarFKStream", "base"}, {"gpsStream", "base"},
                                            {"gpsStream", "aux"},      {"temperatureStream", "base"},
                                            {"temperatureStream", "aux"}, {"client", "base"}};
  for (U32 u = 0; u < UNITS; ++u) {
    char acMac[24];
    (void)snprintf(acMac, sizeof acMac, "02:54:56:00:00:%02x", u + 1);
    for (const auto& c : CLASSES) {
      char ac[512];
      (void)snprintf(ac, sizeof ac,
                     "(service=%s),(instance=%s),(address=10.9.1.%u),(port=50688),(unitname=Unit%u-%d),"
                     "(unitmodel=63),(transducer=17),(transducer-beams=3145731),(macaddress=%s),(type=1),(fix=%d),"
                     "(source=1),(supported-beams=3145731),(multicastaddress=239.0.1.%u)",
                     c[0], c[1], u + 1, u, nGeneration, acMac, 4 + nGeneration, u + 1);
      a.push_back(ac);
    }
  }
  return a;
}

ServiceDirectoryType* Directory(const std::vector<std::string>& as) {
  ServiceDirectoryType* p = U_SERVICE_DIRECTORY_pNew();
  for (const std::string& s : as) {
    auto* pc = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(s.size() + 1)));
    memcpy(pc, s.c_str(), s.size() + 1);
    (void)U_SERVICE_DIRECTORY_bAddElement(p, pc);
  }
  return p;
}

void BM_SetDifferenceOfSortedCopies(benchmark::State& state) {
  const std::vector<std::string> aOld = Items(0), aNew = Items(1);
  for (auto _ : state) {
    std::vector<std::string> a = aOld, b = aNew, removed, added;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(removed));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(added));
    benchmark::DoNotOptimize(removed.data());
    benchmark::DoNotOptimize(added.data());
  }
}
BENCHMARK(BM_SetDifferenceOfSortedCopies)->Unit(benchmark::kMicrosecond);

void BM_FinishRefreshEveryItemChanged(benchmark::State& state) {
  vInit();
  const std::vector<std::string> aOld = Items(0), aNew = Items(1);
  for (auto _ : state) {
    state.PauseTiming();
    (void)U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(Directory(aOld));
    ServiceDirectoryType* pNew = Directory(aNew);
    state.ResumeTiming();
    T_SLP_CLIENT_vFinishRefresh(pNew);
  }
  (void)U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
}
BENCHMARK(BM_FinishRefreshEveryItemChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
