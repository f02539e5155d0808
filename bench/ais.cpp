// Speed of the AIS decoder: single-sentence type-1 reports of 100 ships
// decoded into the pool (split, checks, de-armouring, reading, merging),
// beside a memchr scan of the same bytes for the field commas; and one
// collision update over a full pool of 150 targets. Goals: over a million
// messages a second, and the update under 200 microseconds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/instruments/ais/ais_encoder.h"
#include "chartlib/nv_conv.h"
#include "instruments/ais/ais_manager.h"
#include "instruments/ais/t_nmea_ais.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "ui/u_convert.h"

namespace {

constexpr int SHIPS = 100, SENTENCES = 1000;

struct REPORTS {
  std::vector<std::string> v;
  size_t nBytes = 0;
  REPORTS() {
    for (int i = 0; i < SENTENCES; ++i) {
      v.push_back(ais_encoder::PositionReport(244000000u + static_cast<uint32_t>(i % SHIPS) * 17u,
                                              48.0 + (i % 97) * 0.001, -4.0 + (i % 89) * 0.001, 5.0 + i % 20,
                                              (i * 7) % 360));
      nBytes += v.back().size();
    }
  }
};
const REPORTS& Reports() {
  static const REPORTS s;
  return s;
}

void BM_AisDecodeType1(benchmark::State& state) {
  H_MEMORY_vInit();
  static AISPOOL pool;
  (void)ais_InitStruct(&pool);
  std::vector<std::string> v = Reports().v;
  U32 u32Time = 1000;
  for (auto _ : state) {
    for (std::string& s : v) {
      U32 c = 0, n = 0;
      benchmark::DoNotOptimize(ais_DecodeVDM(&pool, &c, &n, s.data(), &u32Time, 0));
    }
  }
  if (pool.NumOfTargets != SHIPS) state.SkipWithError("the reports did not all decode");
  state.SetItemsProcessed(state.iterations() * SENTENCES);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Reports().nBytes));
}
BENCHMARK(BM_AisDecodeType1);

// The anchor: every comma of the same sentences found with memchr.
void BM_AisMemchrScan(benchmark::State& state) {
  const std::vector<std::string>& v = Reports().v;
  for (auto _ : state) {
    size_t nCommas = 0;
    for (const std::string& s : v) {
      const char* p = s.data();
      const char* pEnd = p + s.size();
      while ((p = static_cast<const char*>(std::memchr(p, ',', static_cast<size_t>(pEnd - p)))) != nullptr) {
        ++nCommas;
        ++p;
      }
    }
    benchmark::DoNotOptimize(nCommas);
  }
  state.SetItemsProcessed(state.iterations() * SENTENCES);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Reports().nBytes));
}
BENCHMARK(BM_AisMemchrScan);

// 150 targets around a boat at 10 knots; every one is updated.
void BM_AisCollisionUpdate150(benchmark::State& state) {
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  T_NMEA_vInitAisPool();
  POINT m{};
  const POSITION own{48.0, -4.0};
  (void)nv_DegrToMeter(&own, &m);
  (void)H_DATABASE_bUpdateEverythingS32(MAKE_FCID("ILAT"), m.y, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingS32(MAKE_FCID("ILON"), m.x, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingFloat(MAKE_FCID("ISOG"),
                                          static_cast<float>(dConvertToInternal(10.0, D_SPEED, U_KNOTS)), P_NORMAL,
                                          D_SPEED, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingFloat(MAKE_FCID("IHDG"), 30.0f, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  for (U32 i = 0; i < AIS_POOL_SIZE; ++i) {
    std::string s = ais_encoder::PositionReport(300000000u + i, 48.0 + std::sin(i) * 0.1, -4.0 + std::cos(i) * 0.1,
                                                3.0 + i % 25, (i * 37) % 360);
    (void)T_NMEA_u32DecodeAis(s.data(), 0, 1000);
  }
  if (T_NMEA_u32GetAisNumOfTargets() != AIS_POOL_SIZE) state.SkipWithError("the pool did not fill");
  for (auto _ : state) T_NMEA_vAisCalculateCollisionValue();
  state.SetItemsProcessed(state.iterations() * AIS_POOL_SIZE);
  T_NMEA_vInitAisPool();
}
BENCHMARK(BM_AisCollisionUpdate150)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
