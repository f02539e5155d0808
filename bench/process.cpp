// The processing task's work for a two-beam ping (one low-frequency and one
// 200 kHz ping) at 20 m and at 1,000 m, through its whole ping path (filter,
// both gain passes, noise removal, bottom search and depth keys, depth
// publication, fish scan, accumulation, the descriptor's return and the column
// decision), beside memcpy of the same samples. Goal: each under 1 % of its
// ping interval 2R/c, 0.27 ms at 20 m and 13.7 ms at 1,000 m; the counter
// "interval_percent" gives the share.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_queues.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "runtime/l_queue.h"
#include "sonar/s_tvg.h"
#include "sonar/t_n_ping.h"
#include "sonar/t_n_process_int.h"
#include "sonar_view/t_n_history_tsu.h"
#include "ui/u_convert.h"

namespace {

U32 s_u32Clock = 100000;
U32 u32Clock() { return s_u32Clock; }

void vHandleMail() {
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_PROCESS))) {
    (void)T_N_PROCESS_bHandleMessage(pMsg);
  }
}

// The task started in this thread, on a unit with a dual-beam transducer.
void vStart() {
  static bool s_bStarted = false;
  if (s_bStarted) return;
  s_bStarted = true;
  opt_nolog = TRUE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  (void)H_DATABASE_bUpdateValueU32(KEY_ITXD, 1, P_NORMAL);
  vInitialisePingDescriptorQueue();
  T_N_HISTORY_vResetColumnStores();
  T_N_PROCESS_vResetState();
  T_N_PROCESS_vSetClock(u32Clock);
  T_N_PROCESS_vInit();
  (void)H_DATABASE_bUpdateValueU32(KEY_ISEN, TRUE, P_NORMAL);
  (void)H_DATABASE_bUpdateValueU32(KEY_YST1, 1, P_NORMAL);
  vHandleMail();
}

// A ping of range R: noise, the ring-down, three fish and the bottom at 85 %
// of the range, gain-corrected values made raw by the inverse gain.
void vFill(PING_DESCRIPTOR* p, BEAM beam, U32 n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<U8> corrected(n);
  for (U32 i = 0; i < n; ++i) corrected[i] = static_cast<U8>(rng() % 6);
  for (U32 i = 0; i < std::min<U32>(n, 30); ++i) corrected[i] = 60;
  const U32 u32Bottom = n * 85 / 100;
  for (U32 i = u32Bottom; i < n; ++i) corrected[i] = i < u32Bottom + 60 ? 160 : 20;
  for (U32 f = 1; f <= 3; ++f) {
    const U32 c = u32Bottom * f / 4;
    for (U32 d = 0; d < 3; ++d) corrected[c - d] = corrected[c + d] = static_cast<U8>(120 - 30 * d);
  }
  U8* pRaw = p->pu8RawSonarData;
  U8* pTvg = p->pu8TvgdData;
  *p = PING_DESCRIPTOR{};
  p->pu8RawSonarData = pRaw;
  p->pu8TvgdData = pTvg;
  p->Beam = beam;
  p->u8Transducer = 1;
  p->u32TransmitFrequencyHertz = beam == BEAM_LF ? 83000 : 200000;
  p->u8TransmitCycles = 10;
  p->u32SamplePeriodMicroSeconds = SAMPLE_PERIOD_US;
  p->u32NumberOfSamples = n;
  p->u8NoiseLevel = 3;
  p->u8PeakNoiseLevel = 6;
  p->bIsLocal = TRUE;
  S_TVG_ReverseTvgSonar(p, corrected.data(), p->pu8RawSonarData);
}

PING_DESCRIPTOR* pTake() {
  PING_DESCRIPTOR* p = nullptr;
  (void)L_QUEUE_Get(Q_PING, &p);
  return p;
}

void BM_ProcessTwoBeamPing(benchmark::State& state) {
  vStart();
  const double dRangeMetres = static_cast<double>(state.range(0));
  const U32 n = S_SONAR_u32DepthToSample(dRangeMetres, g_u32SpeedOfSoundInWater);
  const U32 u32IntervalMs = static_cast<U32>(2000.0 * dRangeMetres / g_u32SpeedOfSoundInWater + 0.5);
  // The descriptors come back to the pool's end: fill the whole pool once.
  for (int i = 0; i < static_cast<int>(NUMBER_OF_PING_DESCRIPTORS); ++i) {
    PING_DESCRIPTOR* p = pTake();
    vFill(p, i % 2 == 0 ? BEAM_LF : BEAM_200, n, 7 + i);
    (void)L_QUEUE_Put(Q_PING, &p);
  }
  const auto tStart = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      PING_DESCRIPTOR* p = pTake();
      p->u32TimeStampMilliSeconds = s_u32Clock;
      T_N_PROCESS_vProcessPing(p);  // back in the pool, its raw samples as they were
    }
    s_u32Clock += u32IntervalMs;
  }
  const double dMsPerPing =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart).count() /
      static_cast<double>(state.iterations());
  state.counters["interval_percent"] = 100.0 * dMsPerPing / u32IntervalMs;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * n);
}
BENCHMARK(BM_ProcessTwoBeamPing)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The anchor: memcpy of the samples of both beams.
void BM_MemcpyTwoBeamPing(benchmark::State& state) {
  const U32 n = S_SONAR_u32DepthToSample(static_cast<double>(state.range(0)), g_u32SpeedOfSoundInWater);
  std::vector<U8> a(2 * n, 1), b(2 * n);
  for (auto _ : state) {
    memcpy(b.data(), a.data(), 2 * n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * n);
}
BENCHMARK(BM_MemcpyTwoBeamPing)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
