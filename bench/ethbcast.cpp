// Checking and dispatching one NMEA 2000 gateway datagram, beside the CRC-16
// of its 86 bytes (the anchor) in the same binary. The dispatch is the
// receiver's whole path after the socket: the checks, the hand-over to the
// data sources (their stand-in) and, for a position, the walk of the GPS
// table. The worst case is a position of a second GPS source while ten are
// known. Goal: within 2x of the anchor, and 50,000 datagrams a second.
#include <benchmark/benchmark.h>

#include <string>

#include "../tests/support/n2k_datagram.h"
#include "n2k/nmea2k_source_standin.h"
#include "network/t_ethbcast.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "runtime/u_crc16.h"

namespace {

U32 u32FixedClock() { return 100000; }

void vInit() {
  static const bool s_bInit = [] {
    opt_nolog = TRUE;
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    return true;
  }();
  (void)s_bInit;
  T_ETHBCAST_vTestReset();
  NMEA2kSource_vStandInReset();
  T_ETHBCAST_vSetClock(u32FixedClock);
}

void BM_Crc16Of86Bytes(benchmark::State& state) {
  const n2k_datagram::DATAGRAM d = n2k_datagram::Item(8, D_FLOAT, n2k_datagram::FloatBits(12.5f), "Depth");
  for (auto _ : state) {
    U16 u16 = 0;
    U_CRC16_vCrc16(&u16, d.data() + 6, 86, TRUE);
    benchmark::DoNotOptimize(u16);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Crc16Of86Bytes);

void BM_CheckAndDispatchDepth(benchmark::State& state) {
  vInit();
  const n2k_datagram::DATAGRAM d =
      n2k_datagram::Item(8, D_FLOAT, n2k_datagram::FloatBits(12.5f), n2k_datagram::Source("Depth", 1));
  for (auto _ : state) benchmark::DoNotOptimize(T_ETHBCAST_eHandleDatagram(d.data(), 96));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckAndDispatchDepth);

void BM_CheckAndDispatchPosition(benchmark::State& state) {
  vInit();
  // Ten GPS sources; the one with the largest serial is chosen, the last one sends.
  for (U32 i = 0; i < ETHBCAST_GPS_SOURCES; ++i) {
    const std::string sSource = n2k_datagram::Source("G" + std::to_string(i), 1000 - i);
    const n2k_datagram::DATAGRAM d = n2k_datagram::Position(129, 1.0f, sSource);
    (void)T_ETHBCAST_eHandleDatagram(d.data(), 96);
  }
  const n2k_datagram::DATAGRAM d = n2k_datagram::Position(129, 45.0f, n2k_datagram::Source("G9", 991));
  for (auto _ : state) benchmark::DoNotOptimize(T_ETHBCAST_eHandleDatagram(d.data(), 96));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckAndDispatchPosition);

}  // namespace

BENCHMARK_MAIN();
