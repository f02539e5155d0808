// Speed of the chart file block cache. A 32-bit read at random addresses in
// cached blocks (goal: under 50 ns each) beside the anchor, a 4-byte memcpy
// from the same addresses of the same bytes in memory; a sequential read of a
// 64 MiB file in 64 KiB requests, cold (the file opened anew, as after a card
// scan) and warm (every block cached), beside pread of the same requests
// (goal: at least a third of pread's rate).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "chart/u_chart_cache.h"

namespace {

constexpr U32 SMALL_BLOCKS = 16384;          // 8 MiB: well inside the cache
constexpr U32 BIG_SIZE = 64u * 1024 * 1024;  // the whole cache
constexpr U32 REQUEST = 64 * 1024;
constexpr size_t ADDRESSES = 1 << 20;

struct FIXTURE {
  std::string sDir;
  std::string sSmall, sBig;
  std::vector<U8> small;
  std::vector<U32> addresses;
  S32 s32Small = -1;
  FIXTURE() {
    char ac[] = "/tmp/tolvex-bench-XXXXXX";
    if (mkdtemp(ac) == nullptr) abort();
    sDir = ac;
    std::mt19937 rng(53);
    small.resize(SMALL_BLOCKS * U_CHART_CACHE_BLOCK_SIZE);
    for (U8& b : small) b = static_cast<U8>(rng());
    sSmall = sDir + "/SMALL.NV2";
    sBig = sDir + "/BIG.NV2";
    bWrite(sSmall, small.data(), small.size(), 1);
    bWrite(sBig, small.data(), small.size(), BIG_SIZE / small.size());
    addresses.resize(ADDRESSES);
    for (U32& a : addresses) a = static_cast<U32>(rng());
    // One pass over the big file first: the cache's memory is touched once
    // at its first use, which no later read pays again.
    const U32 big = U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, sBig.c_str(), CHART_FILETYPE_NV2);
    std::vector<U8> buffer(REQUEST);
    CHARTCONTEXT2 c{static_cast<S32>(big), 0, 0};
    U_CHART_CACHE_vArm();
    if (setjmp(*U_CHART_CACHE_pJumpBuffer()) != 0) abort();
    for (U32 a = 0; a < BIG_SIZE; a += REQUEST) (void)ch2_ReadBlock(buffer.data(), REQUEST, &c);
    U_CHART_CACHE_vDisarm();
    U_CHART_CACHE_vCloseChartFile(big);
    s32Small = static_cast<S32>(U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, sSmall.c_str(), CHART_FILETYPE_NV2));
    if (s32Small < 0) abort();
  }
  ~FIXTURE() {
    U_CHART_CACHE_vCloseAllChartFiles();
    (void)unlink(sSmall.c_str());
    (void)unlink(sBig.c_str());
    (void)rmdir(sDir.c_str());
  }
  static void bWrite(const std::string& sPath, const U8* p, size_t n, size_t nTimes) {
    FILE* pf = fopen(sPath.c_str(), "wb");
    if (pf == nullptr) abort();
    for (size_t i = 0; i < nTimes; ++i)
      if (fwrite(p, 1, n, pf) != n) abort();
    fclose(pf);
  }
};

FIXTURE& Fixture() {
  static FIXTURE s_fixture;
  return s_fixture;
}

// The random addresses over the first u32Blocks blocks, each with a whole
// 32-bit value in them.
std::vector<U32> Addresses(const FIXTURE& f, U32 u32Blocks) {
  std::vector<U32> v(f.addresses);
  for (U32& a : v) a %= u32Blocks * U_CHART_CACHE_BLOCK_SIZE - 4;
  return v;
}

void BM_ReadLongCached(benchmark::State& state) {
  FIXTURE& f = Fixture();
  U_CHART_CACHE_vArm();
  if (setjmp(*U_CHART_CACHE_pJumpBuffer()) != 0) abort();
  CHARTCONTEXT2 c{f.s32Small, 0, 0};
  for (U32 a = 0; a < f.small.size(); a += U_CHART_CACHE_BLOCK_SIZE) {
    c.Address = a;
    (void)ch2_ReadLong(&c);
  }
  const std::vector<U32> addresses = Addresses(f, static_cast<U32>(state.range(0)));
  size_t i = 0;
  U32 u32Sum = 0;
  for (auto _ : state) {
    c.Address = addresses[i++ & (ADDRESSES - 1)];
    u32Sum += ch2_ReadLong(&c);
  }
  benchmark::DoNotOptimize(u32Sum);
  U_CHART_CACHE_vDisarm();
}
// Arguments: the blocks the addresses spread over (a view's worth, then
// 8 MiB, where every read misses the processor's caches).
BENCHMARK(BM_ReadLongCached)->Iterations(10000000)->Arg(256)->Arg(2048)->Arg(SMALL_BLOCKS);

void BM_AnchorMemcpyLong(benchmark::State& state) {
  FIXTURE& f = Fixture();
  const std::vector<U32> addresses = Addresses(f, static_cast<U32>(state.range(0)));
  size_t i = 0;
  U32 u32Sum = 0;
  for (auto _ : state) {
    U32 v;
    std::memcpy(&v, f.small.data() + addresses[i++ & (ADDRESSES - 1)], sizeof v);
    benchmark::DoNotOptimize(v);
    u32Sum += v;
  }
  benchmark::DoNotOptimize(u32Sum);
}
BENCHMARK(BM_AnchorMemcpyLong)->Iterations(10000000)->Arg(256)->Arg(2048)->Arg(SMALL_BLOCKS);

void vReadWhole(benchmark::State& state, S32 s32Id, std::vector<U8>& buffer) {
  CHARTCONTEXT2 c{s32Id, 0, 0};
  for (U32 a = 0; a < BIG_SIZE; a += REQUEST) {
    if (ch2_ReadBlock(buffer.data(), REQUEST, &c) != static_cast<S32>(REQUEST)) {
      state.SkipWithError("short read");
      return;
    }
  }
  benchmark::DoNotOptimize(buffer.data());
}

void BM_ReadBlockSequentialCold(benchmark::State& state) {
  FIXTURE& f = Fixture();
  std::vector<U8> buffer(REQUEST);
  U_CHART_CACHE_vArm();
  if (setjmp(*U_CHART_CACHE_pJumpBuffer()) != 0) abort();
  for (auto _ : state) {
    state.PauseTiming();
    const U32 id = U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, f.sBig.c_str(), CHART_FILETYPE_NV2);
    state.ResumeTiming();
    vReadWhole(state, static_cast<S32>(id), buffer);
    state.PauseTiming();
    U_CHART_CACHE_vCloseChartFile(id);
    state.ResumeTiming();
  }
  U_CHART_CACHE_vDisarm();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BIG_SIZE);
}
BENCHMARK(BM_ReadBlockSequentialCold)->Unit(benchmark::kMillisecond);

void BM_ReadBlockSequentialWarm(benchmark::State& state) {
  FIXTURE& f = Fixture();
  std::vector<U8> buffer(REQUEST);
  U_CHART_CACHE_vArm();
  if (setjmp(*U_CHART_CACHE_pJumpBuffer()) != 0) abort();
  // Only the big file: all its 131,072 blocks fit.
  U_CHART_CACHE_vCloseChartFile(static_cast<U32>(f.s32Small));
  const U32 id = U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, f.sBig.c_str(), CHART_FILETYPE_NV2);
  vReadWhole(state, static_cast<S32>(id), buffer);
  for (auto _ : state) vReadWhole(state, static_cast<S32>(id), buffer);
  U_CHART_CACHE_vCloseChartFile(id);
  f.s32Small = static_cast<S32>(U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, f.sSmall.c_str(), CHART_FILETYPE_NV2));
  U_CHART_CACHE_vDisarm();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BIG_SIZE);
}
BENCHMARK(BM_ReadBlockSequentialWarm)->Unit(benchmark::kMillisecond);

void BM_AnchorPreadSequential(benchmark::State& state) {
  FIXTURE& f = Fixture();
  std::vector<U8> buffer(REQUEST);
  const int fd = open(f.sBig.c_str(), O_RDONLY);
  if (fd < 0) abort();
  for (auto _ : state) {
    for (U32 a = 0; a < BIG_SIZE; a += REQUEST) {
      if (pread(fd, buffer.data(), REQUEST, a) != static_cast<ssize_t>(REQUEST)) {
        state.SkipWithError("short read");
        break;
      }
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  close(fd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BIG_SIZE);
}
BENCHMARK(BM_AnchorPreadSequential)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
