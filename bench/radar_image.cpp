// One display tick of the radar data task on a full store (every row of all
// 1,024 bearing positions holds 512 samples, none blanked, pending lines for
// a whole turn) beside a memcpy of the 1 MiB image, the anchor, in the same
// binary. The tick is the unpacking of a turn of sweeps and the scan
// conversion of the whole disc. Goal: under 5 ms a tick (one each 500 ms).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "radar/u_radar_data.h"

namespace {

std::unique_ptr<RADAR_RAW_DATA_STRUCT> FullStore() {
  auto p = std::make_unique<RADAR_RAW_DATA_STRUCT>();
  memset(p.get(), 0, sizeof *p);
  for (U32 n = 0; n < RADAR_POSITIONS; ++n)
    for (U32 k = 0; k < RADAR_ROW_SAMPLES; ++k) p->u8Data[n][k] = static_cast<U8>((n * 31 + k * 7) & 0x0F);
  return p;
}

// A turn of sweeps waiting: 256 packets of 4 sweeps of 256 bytes.
void vPendTurn(RADAR_RAW_DATA_STRUCT* p, MSG_RADAR_DATA* m) {
  for (U32 i = 0; i < RADAR_POSITIONS / 4; ++i) {
    m->u32SweepPosition = 4 * i;
    (void)U_RADAR_DATA_sStoreSweeps(p, *m);
  }
}

std::unique_ptr<MSG_RADAR_DATA> Packet() {
  auto m = std::make_unique<MSG_RADAR_DATA>();
  *m = {};
  m->u32Step = 4;
  m->u32DataLen = RADAR_PACKET_HEAD + 4 * RADAR_ROW_BYTES;
  m->u32SweepsPerRevolution = RADAR_POSITIONS;
  m->u32SweepsPerPacket = 4;
  U8* pu8 = U_RADAR_DATA_pu8Packet(m.get());
  for (U32 i = 0; i < RADAR_DATA_BYTES; ++i) pu8[i] = static_cast<U8>(i * 13);
  return m;
}

void BM_MemcpyOfTheImage(benchmark::State& state) {
  auto src = std::make_unique<RADAR_IMAGE_DATA_STRUCT>();
  auto dst = std::make_unique<RADAR_IMAGE_DATA_STRUCT>();
  memset(src.get(), 3, sizeof *src);
  for (auto _ : state) {
    benchmark::DoNotOptimize(src.get());
    memcpy(dst.get(), src.get(), sizeof *dst);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sizeof *dst));
}
BENCHMARK(BM_MemcpyOfTheImage)->Unit(benchmark::kMicrosecond);

void BM_ScanConvertAFullStore(benchmark::State& state) {
  auto raw = FullStore();
  auto img = std::make_unique<RADAR_IMAGE_DATA_STRUCT>();
  for (auto _ : state) {
    U_RADAR_DATA_vScanConvert(*raw, img.get());
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(img->u8ImageLayout[600][600]);
}
BENCHMARK(BM_ScanConvertAFullStore)->Unit(benchmark::kMicrosecond);

void BM_DisplayTickAfterATurn(benchmark::State& state) {
  auto raw = FullStore();
  auto img = std::make_unique<RADAR_IMAGE_DATA_STRUCT>();
  auto m = Packet();
  for (auto _ : state) {
    state.PauseTiming();
    vPendTurn(raw.get(), m.get());
    state.ResumeTiming();
    U_RADAR_DATA_vUnpack(raw.get());
    U_RADAR_DATA_vScanConvert(*raw, img.get());
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(img->u8ImageLayout[600][600]);
}
BENCHMARK(BM_DisplayTickAfterATurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
