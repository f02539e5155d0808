// Speed of the AIS decoder: single-sentence type-1 reports of 100 ships
// decoded into the pool (split, checks, de-armouring, reading, merging),
// beside a memchr scan of the same bytes for the field commas; and one
// collision update over a full pool of 150 targets. Goals: over a million
// messages a second, and the update under 200 microseconds.
//
// The NMEA task on a generated file of a busy scene: 100 or 150 targets (the
// pool's worst case) each reporting every 2 s and the own boat's GGA and RMC
// once a second at 10 knots, 5 minutes of it, framed on their ports and
// dispatched, with the task's 500 ms tick; beside it the anchor, gpsdecode
// (gpsd-clients) decoding the same file as a child process. Both report the
// CPU time of one pass over the file (gpsdecode's start-up on an empty file
// taken off). Goal: the task at or below gpsdecode's CPU on the same file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "../tests/instruments/ais/ais_encoder.h"
#include "chartlib/nv_conv.h"
#include "instruments/ais/ais_manager.h"
#include "instruments/ais/t_nmea_ais.h"
#include "instruments/t_nmea.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "runtime/system_state.h"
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

// ---- the NMEA task beside gpsdecode on the same file ----

constexpr int SCENE_SECONDS = 300;
constexpr double KNOT_DEG_PER_S = 1.0 / 3600.0 / 60.0;  // a knot in degrees of latitude a second

// One second of the scene: the own boat's sentences and the AIS sentences.
struct SECOND {
  std::string sGps, sAis;
};
struct SCENE {
  std::vector<SECOND> v;
  std::string sPath;
  size_t nSentences = 0;
};

std::string Nmea(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
std::string Nmea(const char* pcFormat, ...) {
  char ac[160];
  va_list args;
  va_start(args, pcFormat);
  std::vsnprintf(ac, sizeof ac, pcFormat, args);
  va_end(args);
  return nmea_frames::Sentence(ac);
}

std::string Minutes(double dDeg, int nDegDigits, char cPos, char cNeg) {
  const double a = std::fabs(dDeg);
  const int d = static_cast<int>(a);
  char ac[32];
  std::snprintf(ac, sizeof ac, "%0*d%07.4f,%c", nDegDigits, d, (a - d) * 60.0, dDeg < 0 ? cNeg : cPos);
  return ac;
}

// The scene of a number of targets around a boat going north-east at 10 knots.
const SCENE& Scene(int nTargets) {
  static std::map<int, SCENE> s_m;
  SCENE& sc = s_m[nTargets];
  if (!sc.v.empty()) return sc;
  std::string sAll;
  for (int t = 0; t < SCENE_SECONDS; ++t) {
    SECOND sec;
    const double dLat = 48.0 + t * 10.0 * KNOT_DEG_PER_S * 0.7, dLon = -4.0 + t * 10.0 * KNOT_DEG_PER_S;
    char acTime[8];
    std::snprintf(acTime, sizeof acTime, "12%02d%02d", t / 60 % 60, t % 60);
    const std::string sPos = Minutes(dLat, 2, 'N', 'S') + "," + Minutes(dLon, 3, 'E', 'W');
    sec.sGps = Nmea("GPGGA,%s,%s,1,08,0.9,12.0,M,46.9,M,,", acTime, sPos.c_str()) +
               Nmea("GPRMC,%s,A,%s,10.0,45.0,150724,,", acTime, sPos.c_str());
    sc.nSentences += 2;
    for (int i = t % 2; i < nTargets; i += 2) {
      const double a = i * 2.399963;  // spread round the boat
      const double dTLat = 48.0 + std::sin(a) * 0.08 + t * (i % 7) * KNOT_DEG_PER_S;
      const double dTLon = -4.0 + std::cos(a) * 0.12 - t * (i % 5) * KNOT_DEG_PER_S;
      sec.sAis += nmea_frames::Sentence(
          ais_encoder::PositionReport(230000000u + static_cast<uint32_t>(i) * 101u, dTLat, dTLon, 3.0 + i % 19,
                                      (i * 37) % 360),
          false, '!');
      ++sc.nSentences;
    }
    sAll += sec.sGps + sec.sAis;
    sc.v.push_back(std::move(sec));
  }
  char acPath[] = "/tmp/tolvex_bench_ais_XXXXXX";
  const int fd = mkstemp(acPath);
  if (fd >= 0) {
    if (write(fd, sAll.data(), sAll.size()) != static_cast<ssize_t>(sAll.size())) sc.sPath.clear();
    close(fd);
    sc.sPath = acPath;
  }
  return sc;
}

// CPU seconds (user and system) of gpsdecode decoding a file; negative when
// it cannot be run.
double dGpsdecodeCpu(const std::string& sPath) {
  if (access("/usr/bin/gpsdecode", X_OK) != 0) return -1.0;
  const pid_t pid = fork();
  if (pid < 0) return -1.0;
  if (pid == 0) {
    const int nIn = open(sPath.c_str(), O_RDONLY);
    const int nNull = open("/dev/null", O_WRONLY);
    if (nIn < 0 || nNull < 0) _exit(127);
    dup2(nIn, 0);
    dup2(nNull, 1);
    dup2(nNull, 2);
    execl("/usr/bin/gpsdecode", "gpsdecode", static_cast<char*>(nullptr));
    _exit(127);
  }
  int nStatus = 0;
  rusage ru{};
  if (wait4(pid, &nStatus, 0, &ru) != pid || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0) return -1.0;
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
}

// gpsdecode's start-up: the least of a few runs on an empty file.
double dGpsdecodeStartup() {
  static const double s_d = [] {
    char acPath[] = "/tmp/tolvex_bench_empty_XXXXXX";
    const int fd = mkstemp(acPath);
    if (fd < 0) return 0.0;
    close(fd);
    double d = 1e9;
    for (int i = 0; i < 5; ++i) d = std::min(d, std::max(0.0, dGpsdecodeCpu(acPath)));
    unlink(acPath);
    return d;
  }();
  return s_d;
}

// gpsdecode's CPU for the scene's file, start-up taken off: the least of three.
double dGpsdecodeOnScene(int nTargets) {
  static std::map<int, double> s_m;
  if (auto it = s_m.find(nTargets); it != s_m.end()) return it->second;
  double d = 1e9;
  for (int i = 0; i < 3; ++i) {
    const double dRun = dGpsdecodeCpu(Scene(nTargets).sPath);
    if (dRun < 0.0) return s_m[nTargets] = -1.0;
    d = std::min(d, dRun);
  }
  return s_m[nTargets] = std::max(d - dGpsdecodeStartup(), 1e-9);
}

double dThreadCpu() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The anchor: gpsdecode over the scene's file; the time is its CPU time.
void BM_GpsdecodeOnTheScene(benchmark::State& state) {
  const int nTargets = static_cast<int>(state.range(0));
  const SCENE& sc = Scene(nTargets);
  if (sc.sPath.empty() || dGpsdecodeCpu(sc.sPath) < 0.0) {
    state.SkipWithError("gpsdecode (gpsd-clients) cannot be run");
    return;
  }
  for (auto _ : state) state.SetIterationTime(std::max(dGpsdecodeCpu(sc.sPath) - dGpsdecodeStartup(), 1e-9));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sc.nSentences));
}
BENCHMARK(BM_GpsdecodeOnTheScene)->Arg(100)->Arg(150)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The NMEA task over the same file: the own boat's sentences framed on the
// GPS port and the AIS sentences on the AIS port, each dispatched as the
// task does (AIS decoded with AIS on), and the task's tick twice a second;
// the time is the thread's CPU time. x_gpsdecode: the task's CPU over
// gpsdecode's (goal: at most 1).
void BM_NmeaTaskOnTheScene(benchmark::State& state) {
  const int nTargets = static_cast<int>(state.range(0));
  const SCENE& sc = Scene(nTargets);
  opt_nolog = TRUE;  // the clock-setting lines of the receiver's time
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  T_NMEA_vResetState();
  T_NMEA_vSetSystemState(STATE_NORMAL_RUN);
  (void)H_DATABASE_bUpdateEverythingS32(MAKE_FCID("SDTM"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingBoolean(MAKE_FCID("SAIS"), TRUE, P_NORMAL, D_UNKNOWN, nullptr,
                                            DB_NEVER_TIMES_OUT);
  T_NMEA_vInitAisPool();
  NMEA_PORT_INFO* pGps = T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
  NMEA_PORT_INFO* pAis = T_NMEA_pInitPortInfo(ID_EXTERNAL_AIS);
  pGps->eGPSType = GPS_TYPE_LEGACY;
  double dTotal = 0.0;
  for (auto _ : state) {
    const double dStart = dThreadCpu();
    for (const SECOND& sec : sc.v) {
      for (char c : sec.sGps) T_NMEA_vReceiveElement(pGps, static_cast<U8>(c));
      for (char c : sec.sAis) T_NMEA_vReceiveElement(pAis, static_cast<U8>(c));
      for (int nTick = 0; nTick < 2; ++nTick) T_NMEA_vAisCalculateCollisionValue();
    }
    const double dPass = dThreadCpu() - dStart;
    dTotal += dPass;
    state.SetIterationTime(dPass);
  }
  if (T_NMEA_u32GetAisNumOfTargets() != static_cast<U32>(nTargets)) state.SkipWithError("the pool did not fill");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sc.nSentences));
  const double dAnchor = dGpsdecodeOnScene(nTargets);
  if (dAnchor > 0.0 && state.iterations() > 0) {
    state.counters["x_gpsdecode"] = dTotal / static_cast<double>(state.iterations()) / dAnchor;
  }
  T_NMEA_vInitAisPool();
  T_NMEA_vResetState();
}
BENCHMARK(BM_NmeaTaskOnTheScene)->Arg(100)->Arg(150)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
