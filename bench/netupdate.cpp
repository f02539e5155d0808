// CRC-16 of a 4 MiB accessory update file as the update task computes it
// when it finds the file on a card (4,096-byte reads, byte by byte through
// the shared CRC table), beside pread of the same file in the same pieces:
// the checksum should not be what makes a card slow to read. Goal: 100 MB/s
// or more.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "network/t_netupdate.h"

namespace {

constexpr U32 FILE_BYTES = 4 * 1024 * 1024;

const std::string& sPath() {
  static const std::string s = [] {
    char ac[] = "/tmp/tolvex-bench-XXXXXX";
    const char* pc = mkdtemp(ac);
    const std::string sFile = std::string(pc != nullptr ? pc : "/tmp") + "/UPDATE.BIN";
    std::vector<U8> v(FILE_BYTES);
    for (U32 i = 0; i < FILE_BYTES; ++i) v[i] = static_cast<U8>(i * 2654435761u >> 24);
    FILE* pf = fopen(sFile.c_str(), "wb");
    if (pf != nullptr) {
      (void)fwrite(v.data(), 1, v.size(), pf);
      fclose(pf);
    }
    return sFile;
  }();
  return s;
}

void BM_Pread(benchmark::State& state) {
  const int n = open(sPath().c_str(), O_RDONLY);
  std::vector<U8> buffer(NETUPDATE_BUFFER_BYTES);
  for (auto _ : state) {
    U64 u64Sum = 0;
    for (off_t o = 0; o < static_cast<off_t>(FILE_BYTES); o += NETUPDATE_BUFFER_BYTES) {
      u64Sum += static_cast<U64>(pread(n, buffer.data(), buffer.size(), o));
    }
    benchmark::DoNotOptimize(u64Sum);
  }
  close(n);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * FILE_BYTES);
}
BENCHMARK(BM_Pread)->Unit(benchmark::kMillisecond);

void BM_UpdateFileCrc(benchmark::State& state) {
  FILE* pf = fopen(sPath().c_str(), "rb");
  for (auto _ : state) {
    U16 u16Crc = 0;
    if (pf == nullptr || !T_ETH_UPDATER_bFileCrc(pf, FILE_BYTES, &u16Crc)) {
      state.SkipWithError("cannot read the file");
      break;
    }
    benchmark::DoNotOptimize(u16Crc);
  }
  if (pf != nullptr) fclose(pf);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * FILE_BYTES);
}
BENCHMARK(BM_UpdateFileCrc)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
