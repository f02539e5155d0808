// Speed of the NMEA receiver on a 1 MB stream of GGA and RMC sentences:
// framing alone (the checksum tested, nothing parsed) beside a plain scan of
// the same bytes (memchr for line ends, XOR of each sentence, strtod of each
// field), framing with dispatch and publication in GGA+RMC pairs a second,
// one declination of the magnetic model, and the datum and Mercator
// conversions of a fix.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "chartlib/nv_conv.h"
#include "instruments/t_nmea.h"
#include "nav/u_datum.h"
#include "nav/u_geomag.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"

namespace {

constexpr size_t STREAM_BYTES = 1 << 20;

std::string WithChecksum(const std::string& sBody) {
  unsigned u = 0;
  for (char c : sBody) u ^= static_cast<unsigned char>(c);
  char ac[8];
  std::snprintf(ac, sizeof ac, "*%02X\r\n", u);
  return "$" + sBody + ac;
}

// GGA and RMC pairs of a boat moving north-east, a second apart.
struct STREAM {
  std::string s;
  size_t nPairs = 0;
  STREAM() {
    for (int i = 0; s.size() < STREAM_BYTES; ++i) {
      const int nSec = i % 86400;
      char acTime[8], acGga[160], acRmc[160];
      std::snprintf(acTime, sizeof acTime, "%02d%02d%02d", nSec / 3600, nSec / 60 % 60, nSec % 60);
      const double dLatMin = 7.038 + (i % 5000) * 0.0011, dLonMin = 31.0 + (i % 5000) * 0.0013;
      std::snprintf(acGga, sizeof acGga, "GPGGA,%s,48%07.4f,N,011%07.4f,E,1,08,0.9,545.4,M,46.9,M,,", acTime,
                    dLatMin, dLonMin);
      std::snprintf(acRmc, sizeof acRmc, "GPRMC,%s,A,48%07.4f,N,011%07.4f,E,5.4,%.1f,150724,003.1,W", acTime,
                    dLatMin, dLonMin, 40.0 + i % 10);
      s += WithChecksum(acGga);
      s += WithChecksum(acRmc);
      ++nPairs;
    }
  }
};
const STREAM& Stream() {
  static const STREAM s_Stream;
  return s_Stream;
}

NMEA_PORT_INFO* Port(U32 u32State) {
  static const bool s_bInit = [] {
    opt_nolog = TRUE;  // the clock-setting lines of each new hour of the stream
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    return true;
  }();
  (void)s_bInit;
  T_NMEA_vResetState();
  (void)H_DATABASE_bUpdateEverythingS32(MAKE_FCID("SDTM"), 22, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  T_NMEA_vSetSystemState(u32State);
  NMEA_PORT_INFO* p = T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
  p->eGPSType = GPS_TYPE_LEGACY;
  return p;
}

void Bytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Stream().s.size()));
}

// The anchor: what any reader of these bytes does at least.
void BM_PlainScan(benchmark::State& state) {
  const std::string& s = Stream().s;
  for (auto _ : state) {
    const char* pc = s.data();
    const char* pcEnd = pc + s.size();
    double dSum = 0;
    unsigned uXor = 0;
    while (pc < pcEnd) {
      const char* pcLine = static_cast<const char*>(std::memchr(pc, '\n', static_cast<size_t>(pcEnd - pc)));
      if (pcLine == nullptr) break;
      for (const char* p = pc + 1; p < pcLine && *p != '*'; ++p) uXor ^= static_cast<unsigned char>(*p);
      for (const char* p = pc; p < pcLine;) {
        char* pcNext = nullptr;
        dSum += std::strtod(p, &pcNext);
        const char* pcComma = static_cast<const char*>(std::memchr(p, ',', static_cast<size_t>(pcLine - p)));
        p = pcComma != nullptr ? pcComma + 1 : pcLine;
      }
      pc = pcLine + 1;
    }
    benchmark::DoNotOptimize(dSum);
    benchmark::DoNotOptimize(uXor);
  }
  Bytes(state);
}
BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond);

// Framing only: in simulation every sentence is framed and its checksum
// tested, and the port is marked, but nothing is parsed.
void BM_Framing(benchmark::State& state) {
  NMEA_PORT_INFO* p = Port(STATE_SIMULATION);
  const std::string& s = Stream().s;
  for (auto _ : state) {
    for (char c : s) T_NMEA_vReceiveElement(p, static_cast<U8>(c));
  }
  if (T_NMEA_GetStats().u32Sentences == 0) state.SkipWithError("nothing was framed");
  Bytes(state);
}
BENCHMARK(BM_Framing)->Unit(benchmark::kMillisecond);

// Framing, dispatch and publication of every GGA and RMC: position,
// variation, datum position, fix, speed, course and time.
void BM_FramingAndDispatch(benchmark::State& state) {
  NMEA_PORT_INFO* p = Port(STATE_NORMAL_RUN);
  const std::string& s = Stream().s;
  for (auto _ : state) {
    for (char c : s) T_NMEA_vReceiveElement(p, static_cast<U8>(c));
  }
  int32_t s32 = 0;
  if (!H_DATABASE_bFetchS32(MAKE_FCID("ILAT"), &s32)) state.SkipWithError("nothing was published");
  Bytes(state);
  state.counters["pairs_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations() * Stream().nPairs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FramingAndDispatch)->Unit(benchmark::kMillisecond);

void BM_Declination(benchmark::State& state) {
  double dLat = -75.0, dSum = 0;
  U32 u32Time = 1420070400u;
  for (auto _ : state) {
    dSum += dMagneticVariation(0.0, dLat, 123.4, u32Time);
    dLat = dLat > 75.0 ? -75.0 : dLat + 0.37;
    u32Time += 3600;
  }
  benchmark::DoNotOptimize(dSum);
}
BENCHMARK(BM_Declination);

void BM_DatumConversion(benchmark::State& state) {
  double dLat = 0, dLon = 0, dIn = 10.0;
  for (auto _ : state) {
    WGS84_2_Datum(dIn, -93.0, &dLat, &dLon, DATUM_North_American_1927_Mean);
    dIn = dIn > 70.0 ? -70.0 : dIn + 0.01;
    benchmark::DoNotOptimize(dLat);
    benchmark::DoNotOptimize(dLon);
  }
}
BENCHMARK(BM_DatumConversion);

void BM_DegreesToMercator(benchmark::State& state) {
  POSITION p = {10.0, 20.0};
  POINT m{};
  for (auto _ : state) {
    (void)nv_DegrToMeter(&p, &m);
    p.lat = p.lat > 70.0 ? -70.0 : p.lat + 0.01;
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_DegreesToMercator);

}  // namespace

BENCHMARK_MAIN();
