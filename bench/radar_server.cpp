// The radar master's handling of one 1,068-byte sweep packet (4 sweeps of
// 512 samples) beside a memcpy of the packet (the anchor) in the same
// binary. The scene is the worst a user reaches: transmitting, the radar
// view shown, a client registered and the antenna link registered with the
// GMSG layer, so every packet is read, refreshes the unit's response time,
// goes to the multicast (accepted and queued for the UDP send task) and to
// the radar data task (queued in mailbox 60). Packets are handled in rounds
// of BATCH, fewer than the data task's backlog bound; after each round the
// two mailboxes are emptied as the data task and the UDP send task would,
// outside the timed part, so every timed packet takes the accepted path and
// none the dropped one. Both benchmarks time their rounds the same way: the
// time shown is that of a round of BATCH packets, items_per_second counts
// packets. Goal: within 5x of the anchor; 100 packets a
// second under 1% of a core (under 100 us a packet).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench_runtime.h"

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "radar/t_radar_server.h"
#include "radar/t_radar_server_int.h"
#include "radar/t_radar_share.h"
#include "radar/u_radar_server.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_options.h"
#include "runtime/system_state.h"
#include "runtime/u_gmsg.h"
#include "ui/u_view.h"

namespace {

constexpr U32 PACKETS = 256;  // one turn of 1,024 sweeps
constexpr U32 BATCH = 32;     // packets per timed round

using CLOCK = std::chrono::steady_clock;

std::vector<std::vector<U8>> Turn() {
  std::vector<std::vector<U8>> v;
  for (U32 i = 0; i < PACKETS; ++i) {
    RADAR_SWEEP_HEADER h{0, 4, 512, 1024, static_cast<U16>(4 * i)};
    std::vector<U8> p(U_RADAR_SERVER_u32SweepPacketLength(h));
    (void)U_RADAR_SERVER_u32WriteSweepHeader(h, p);
    for (size_t k = RADAR_SWEEP_HEADER_SIZE; k < p.size(); ++k) p[k] = static_cast<U8>(k * 7);
    v.push_back(std::move(p));
  }
  return v;
}

// Seconds of a round that took t0..t1.
double dRound(CLOCK::time_point t0, CLOCK::time_point t1) { return std::chrono::duration<double>(t1 - t0).count(); }

void BM_MemcpyOfASweepPacket(benchmark::State& state) {
  const std::vector<std::vector<U8>> turn = Turn();
  U8 au8[RADAR_DATA_MSG_MAX];
  U32 i = 0;
  for (auto _ : state) {
    const CLOCK::time_point t0 = CLOCK::now();
    for (U32 k = 0; k < BATCH; ++k) {
      const std::vector<U8>& p = turn[i++ % PACKETS];
      memcpy(au8, p.data(), p.size());
      benchmark::DoNotOptimize(au8);
      benchmark::ClobberMemory();
    }
    state.SetIterationTime(dRound(t0, CLOCK::now()));
  }
  state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_MemcpyOfASweepPacket)->UseManualTime();

// Empties mailbox 60 and the UDP send task's mailbox as their tasks would;
// how many packets each held.
void vDrain(U32* pu32Handed, U32* pu32Multicast) {
  while (auto* p = static_cast<RTXCMSG*>(L_MBOX_Receive(M_RADAR_DATA))) {
    ++*pu32Handed;
    H_MEMORY_vDumpMail(p);
  }
  while (auto* p = static_cast<MSG_SUDP_OUT_SEND*>(L_MBOX_Receive(M_SUDPOUT))) {
    ++*pu32Multicast;
    H_MEMORY_vFree(p->ucpMessage);
    H_MEMORY_vDumpMail(&p->Generic.msghdr);
  }
}

void BM_HandleASweepPacket(benchmark::State& state) {
  BENCH_vStartRuntime();
  const std::vector<std::vector<U8>> turn = Turn();
  T_RADAR_SERVER_vResetState();
  g_sRadarServer.u32SystemState = STATE_NORMAL_RUN;
  g_sRadarServer.s32CurrentView = RADAR_VIEW_PRIORITY;
  g_sRadarServer.u32RadarMulticastIpAddress = 0x0A0101EF;  // 239.1.10.10
  // The antenna link's registration (any free port: only its sends are used).
  static const GMSG_MAP_INFO s_NoHandlers[1] = {{0, nullptr, nullptr, nullptr, nullptr}};
  GMSG_REG_MAILBOX_NODE* pLink =
      U_GMSG_pAddNewMailboxNode(s_NoHandlers, 0, M_RADAR_SERVER, RES_RADAR_SERVER, SEMA_GMSG_RADAR_SERVER, TRUE);
  if (pLink == nullptr) {
    state.SkipWithError("the antenna link could not be registered");
    return;
  }
  // One client unit: every packet is multicast too.
  GMSG_ADDRESS client;
  GMSG_vMakeSocketAddress(&client, 0x0900000A, 50113);
  (void)T_RADAR_SERVER_bRegisterNetworkDestination(T_RADAR_SERVER_pvClientList(), &client, TRUE, 9);
  T_RADAR_SERVER_vHandleDatagram(turn[0]);  // ACTIVE from here on
  U32 u32Handed = 0, u32Multicast = 0;
  vDrain(&u32Handed, &u32Multicast);
  u32Handed = u32Multicast = 0;
  U32 i = 1;
  for (auto _ : state) {
    const CLOCK::time_point t0 = CLOCK::now();
    for (U32 k = 0; k < BATCH; ++k) T_RADAR_SERVER_vHandleDatagram(turn[i++ % PACKETS]);
    state.SetIterationTime(dRound(t0, CLOCK::now()));
    vDrain(&u32Handed, &u32Multicast);
  }
  state.SetItemsProcessed(state.iterations() * BATCH);
  (void)T_RADAR_SERVER_bRegisterNetworkDestination(T_RADAR_SERVER_pvClientList(), &client, FALSE, 9);
  (void)U_GMSG_bDeleteMailboxNode(pLink);
  const U64 u64Packets = static_cast<U64>(state.iterations()) * BATCH;
  if (u32Handed != u64Packets || u32Multicast != u64Packets) state.SkipWithError("a packet took the dropped path");
}
BENCHMARK(BM_HandleASweepPacket)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
