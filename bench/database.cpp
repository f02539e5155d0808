// Fetch and update of a U32 setting, one thread and four, beside a
// std::unordered_map lookup under a std::mutex with the same number of keys;
// the typed key accessor beside the fetch it wraps.
// The set-up starts a thread first: the C library locks more cheaply while a
// process has only one thread, and the unit never does.
#include <benchmark/benchmark.h>

#include <mutex>
#include <thread>
#include <unordered_map>

#include "generated/g_keys.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"

namespace {

constexpr U32 KEYS = 2000;
constexpr FOURCHARID HOT = MAKE_FCID("SFVR");

FOURCHARID fcidOf(U32 n) {
  return MAKE_FCID("S000") + ((n % 36) << 24) + (((n / 36) % 36) << 16) + (((n / 1296) % 36) << 8);
}

std::unordered_map<U32, U32> s_Map;
std::mutex s_MapLock;

void vSetUpOnce() {
  static const bool s_bDone = [] {
    std::thread([] {}).join();
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    for (U32 n = 0; n < KEYS; ++n) {
      (void)H_DATABASE_bUpdateValueU32(fcidOf(n), n, P_NORMAL);
      s_Map[fcidOf(n)] = n;
    }
    (void)H_DATABASE_bUpdateEverythingU32(HOT, 1, P_NORMAL, D_UNSIGNED32, nullptr, 30);
    s_Map[HOT] = 1;
    return true;
  }();
  (void)s_bDone;
}

void BM_DatabaseFetchU32(benchmark::State& state) {
  vSetUpOnce();
  U32 u32 = 0;
  BOOLEAN bValid = FALSE;
  for (auto _ : state) {
    benchmark::DoNotOptimize(H_DATABASE_bFetchU32(HOT, &u32, &bValid));
    benchmark::DoNotOptimize(u32);
  }
}

// The accessor's read: the fetch above plus the validity test and default.
void BM_KeyGetU32(benchmark::State& state) {
  vSetUpOnce();
  const DB_KEY<U32> k{HOT, 0, 0, 7u};
  for (auto _ : state) benchmark::DoNotOptimize(H_KEY_u32Get(k));
}

void BM_MapFetchU32(benchmark::State& state) {
  vSetUpOnce();
  U32 u32 = 0;
  for (auto _ : state) {
    {
      std::lock_guard<std::mutex> lock(s_MapLock);
      auto it = s_Map.find(HOT);
      if (it != s_Map.end()) u32 = it->second;
    }
    benchmark::DoNotOptimize(u32);
  }
}

void BM_DatabaseUpdateU32(benchmark::State& state) {
  vSetUpOnce();
  U32 u32 = 0;
  for (auto _ : state) benchmark::DoNotOptimize(H_DATABASE_bUpdateValueU32(HOT, ++u32 & 7u, P_NORMAL));
}

void BM_MapUpdateU32(benchmark::State& state) {
  vSetUpOnce();
  U32 u32 = 0;
  for (auto _ : state) {
    std::lock_guard<std::mutex> lock(s_MapLock);
    s_Map[HOT] = ++u32 & 7u;
  }
}

}  // namespace

BENCHMARK(BM_DatabaseFetchU32)->Threads(1)->Threads(4);
BENCHMARK(BM_KeyGetU32)->Threads(1)->Threads(4);
BENCHMARK(BM_MapFetchU32)->Threads(1)->Threads(4);
BENCHMARK(BM_DatabaseUpdateU32)->Threads(1)->Threads(4);
BENCHMARK(BM_MapUpdateU32)->Threads(1)->Threads(4);

BENCHMARK_MAIN();
