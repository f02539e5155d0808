// The radar master's handling of one 1,068-byte sweep packet (4 sweeps of
// 512 samples) beside a memcpy of the packet (the anchor) in the same
// binary. The scene is the worst a user reaches: transmitting, the radar
// view shown and a client registered, so every packet is read, refreshes
// the unit's response time, goes to the multicast and to the radar data
// task (the multicast copy made and handed over; the data task's
// mailbox keeps at most 64 packets, later ones are dropped). Goal: within 5x of the
// anchor; 100 packets a second under 1% of a core (under 100 us a packet).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_runtime.h"

#include "radar/t_radar_server.h"
#include "radar/t_radar_server_int.h"
#include "radar/t_radar_share.h"
#include "generated/g_mailboxes.h"
#include "runtime/l_mbox.h"
#include "radar/u_radar_server.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "runtime/system_state.h"
#include "ui/u_view.h"

namespace {

constexpr U32 PACKETS = 256;  // one turn of 1,024 sweeps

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

void BM_MemcpyOfASweepPacket(benchmark::State& state) {
  const std::vector<std::vector<U8>> turn = Turn();
  U8 au8[RADAR_DATA_MSG_MAX];
  U32 i = 0;
  for (auto _ : state) {
    const std::vector<U8>& p = turn[i++ % PACKETS];
    memcpy(au8, p.data(), p.size());
    benchmark::DoNotOptimize(au8);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MemcpyOfASweepPacket);

void BM_HandleASweepPacket(benchmark::State& state) {
  BENCH_vStartRuntime();
  const std::vector<std::vector<U8>> turn = Turn();
  T_RADAR_SERVER_vResetState();
  g_sRadarServer.u32SystemState = STATE_NORMAL_RUN;
  g_sRadarServer.s32CurrentView = RADAR_VIEW_PRIORITY;
  T_RADAR_SERVER_vHandleDatagram(turn[0]);  // ACTIVE from here on
  // One client unit: every packet is copied for the multicast too.
  GMSG_ADDRESS client;
  GMSG_vMakeSocketAddress(&client, 0x0900000A, 50113);
  (void)T_RADAR_SERVER_bRegisterNetworkDestination(T_RADAR_SERVER_pvClientList(), &client, TRUE, 9);
  U32 i = 1;
  for (auto _ : state) T_RADAR_SERVER_vHandleDatagram(turn[i++ % PACKETS]);
  state.SetItemsProcessed(state.iterations());
  U32 u32Handed = 0;
  while (auto* p = static_cast<RTXCMSG*>(L_MBOX_Receive(M_RADAR_DATA))) {
    ++u32Handed;
    H_MEMORY_vDumpMail(p);
  }
  if (u32Handed == 0) state.SkipWithError("no packet handed over");
}
BENCHMARK(BM_HandleASweepPacket);

}  // namespace

BENCHMARK_MAIN();
