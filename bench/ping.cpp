// The ping task's own work per ping, beside memcpy in the same binary: a
// down-beam cycle of full 55,000-sample pings on the coprocessor stand-in
// answering at once with a block it already holds (the read into the
// transfer area, the demultiplexing of both beams and the director's hand-off
// to a consumer that gives the descriptors back), against memcpy of the
// 165,191-byte block; and the network copy of a 55,000-sample ping against
// memcpy of its bytes. Goals: the cycle within 3x, the copy within 1.5x.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_queues.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "platform/h_coproc.h"
#include "platform/host/h_sonardev.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_options.h"
#include "runtime/l_queue.h"
#include "sonar/t_n_ping_int.h"
#include "ui/u_convert.h"

namespace {

void vSet(FOURCHARID id, U32 u32) { (void)H_DATABASE_bUpdateValueU32(id, u32, P_NORMAL); }

// A unit with a dual-beam transducer in normal run over 1,100 m of water:
// every ping listens to the full 55,000 samples.
void vStartPingTask() {
  static bool s_bStarted = false;
  if (s_bStarted) return;
  s_bStarted = true;
  opt_nolog = TRUE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  H_SONARDEV_vSetListenNanosPerSample(0);
  H_SONARDEV_vSetRepeatBlock(TRUE);
  (void)L_MBOX_DefineSema(M_PING, 47);
  for (const auto& [id, u32] : {std::pair{KEY_TSMG, 31u},
                                {KEY_ITXD, 1u},
                                {KEY_SSTS, 1u},
                                {KEY_SSES, 1u},
                                {KEY_SMAC, 0x123456u},
                                {KEY_CCST, static_cast<U32>(STATE_NORMAL_RUN)},
                                {KEY_SSSV, 4u}}) {
    vSet(id, u32);
  }
  (void)H_DATABASE_bUpdateValueFloat(KEY_IDEP, 1100.0f, P_NORMAL);
  (void)H_DATABASE_bUpdateValueFloat(KEY_SSMD, 2000.0f, P_NORMAL);
  T_N_PING_vInit();
  (void)T_N_PING_bDrainMailbox();
  T_N_PING_vRunSystem();
  (void)T_N_PING_bDrainMailbox();
  T_N_PING_vBeforeWait();
}

// The processing task's part in the cycle: each descriptor back to the pool.
U32 u32GiveBack() {
  U32 u32Pings = 0;
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_PROCESS))) {
    if (pMsg->Cmd == CMD_ID_SONAR_PROCESS_PING) {
      PING_DESCRIPTOR* p = reinterpret_cast<PING_MESSAGE*>(pMsg)->pReturnDescriptor;
      (void)L_QUEUE_Put(Q_PING, &p);
      ++u32Pings;
    }
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
  return u32Pings;
}

void BM_MemcpyBlock(benchmark::State& state) {
  std::vector<U8> a(H_COPROC_BLOCK_SIZE, 7), b(H_COPROC_BLOCK_SIZE);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), H_COPROC_BLOCK_SIZE);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * H_COPROC_BLOCK_SIZE));
}
BENCHMARK(BM_MemcpyBlock);

void BM_DownBeamCycle(benchmark::State& state) {
  vStartPingTask();
  T_N_PING_vPingCycle();  // the program goes out once; the block is built once
  (void)u32GiveBack();
  U32 u32Pings = 0;
  for (auto _ : state) {
    T_N_PING_vPingCycle();
    u32Pings += u32GiveBack();
  }
  if (u32Pings != 2 * state.iterations()) state.SkipWithError("a cycle did not bring both beams");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * H_COPROC_BLOCK_SIZE));
  state.counters["samples"] = static_cast<double>(T_N_PING_pDescriptor(0)->u32NumberOfSamples);
}
BENCHMARK(BM_DownBeamCycle);

void BM_MemcpyPing(benchmark::State& state) {
  const U32 u32Bytes = PING_IMAGE_SIZE + MAX_SAMPLES_PER_PING;
  std::vector<U8> a(u32Bytes, 7), b(u32Bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), u32Bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * u32Bytes));
}
BENCHMARK(BM_MemcpyPing);

// The copy for the network: a pool block, the descriptor's image and the
// samples; the transport frees it once sent.
void BM_NetworkCopy(benchmark::State& state) {
  vStartPingTask();
  PING_DESCRIPTOR* p = T_N_PING_pDescriptor(0);
  p->Beam = BEAM_200;
  p->u32NumberOfSamples = MAX_SAMPLES_PER_PING;
  for (auto _ : state) {
    U8* pu8 = T_N_PING_pu8SerializePing(p, MAX_SAMPLES_PER_PING);
    benchmark::DoNotOptimize(pu8);
    benchmark::ClobberMemory();
    H_MEMORY_vFree(pu8);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (PING_IMAGE_SIZE + MAX_SAMPLES_PER_PING)));
}
BENCHMARK(BM_NetworkCopy);

}  // namespace

BENCHMARK_MAIN();
