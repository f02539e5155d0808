// Handling one sweep packet of the antenna unit (1,068 bytes: 4 sweeps of 512
// samples) beside a memcpy of the same bytes, the anchor, in the same binary.
// The handling is the reader's whole work on the packet (kind, header and the
// length checks against the datagram and MSG_RADAR_DATA), and with it the copy
// into a message body that forwarding costs. Goal: within 5x of the anchor;
// 100 packets a second well under 1% of a core.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

#include "radar/u_radar_server.h"

namespace {

constexpr U32 PACKET = 1068;

std::array<U8, PACKET> Packet() {
  std::array<U8, PACKET> a{};
  for (U32 i = 0; i < PACKET; ++i) a[i] = static_cast<U8>(i * 37);
  const RADAR_SWEEP_HEADER h{0, 4, 512, 1024, 1020};
  (void)U_RADAR_SERVER_u32WriteSweepHeader(h, a);
  return a;
}

void BM_MemcpyOfPacket(benchmark::State& state) {
  const auto packet = Packet();
  std::array<U8, RADAR_DATA_MSG_MAX> out{};
  benchmark::DoNotOptimize(out.data());  // the copy's target escapes: the copy is done
  for (auto _ : state) {
    benchmark::DoNotOptimize(packet.data());
    memcpy(out.data(), packet.data(), PACKET);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PACKET);
}
BENCHMARK(BM_MemcpyOfPacket);

void BM_ReadSweepPacket(benchmark::State& state) {
  const auto packet = Packet();
  for (auto _ : state) {
    benchmark::DoNotOptimize(packet.data());
    RADAR_REPLY_FIELDS f;
    benchmark::DoNotOptimize(U_RADAR_SERVER_eReadReply(packet, &f));
    benchmark::DoNotOptimize(f);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PACKET);
}
BENCHMARK(BM_ReadSweepPacket);

void BM_ReadAndCopySweepPacket(benchmark::State& state) {
  const auto packet = Packet();
  std::array<U8, RADAR_DATA_MSG_MAX> out{};
  benchmark::DoNotOptimize(out.data());  // the copy's target escapes: the copy is done
  for (auto _ : state) {
    benchmark::DoNotOptimize(packet.data());
    RADAR_REPLY_FIELDS f;
    if (U_RADAR_SERVER_eReadReply(packet, &f) == RADAR_REPLY::SWEEP)
      memcpy(out.data(), packet.data(), U_RADAR_SERVER_u32SweepPacketLength(f.Sweep));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PACKET);
}
BENCHMARK(BM_ReadAndCopySweepPacket);

}  // namespace

BENCHMARK_MAIN();
