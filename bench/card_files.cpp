// Buffered sequential write and read of a card file through the card task's
// command-driven layer, beside plain fwrite/fread of the same file. The
// argument is the file size in MiB; records are 512 bytes, as sonar records.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/u_mmc.h"

namespace {

constexpr size_t RECORD = 512;

std::string sPath() {
  static const std::string s = [] {
    char ac[] = "/tmp/tolvex-bench-XXXXXX";
    const char* pc = mkdtemp(ac);
    return std::string(pc != nullptr ? pc : "/tmp") + "/card.dat";
  }();
  return s;
}

std::vector<char>& aRecord() {
  static std::vector<char> v(RECORD, 'r');
  return v;
}

size_t nRecords(const benchmark::State& state) { return static_cast<size_t>(state.range(0)) * 1024 * 1024 / RECORD; }

void BM_BufferedWrite(benchmark::State& state) {
  for (auto _ : state) {
    FILE* pf = fopen(sPath().c_str(), "wb");
    BUFFERED_IO_CONTROL c{};
    if (pf == nullptr || !U_MMC_bBufferedIO(INITIALIZE_WRITE, &c, nullptr, 0, pf)) {
      if (pf != nullptr) fclose(pf);
      state.SkipWithError("cannot open the card file for writing");
      break;
    }
    for (size_t i = 0; i < nRecords(state); ++i) {
      (void)U_MMC_bBufferedIO(BUFFERED_WRITE, &c, aRecord().data(), static_cast<int>(RECORD), pf);
    }
    if (!U_MMC_bBufferedIO(CLOSE_WRITE, &c, nullptr, 0, pf)) {
      state.SkipWithError("cannot close the card file");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 1024 * 1024);
}

void BM_StdioWrite(benchmark::State& state) {
  for (auto _ : state) {
    FILE* pf = fopen(sPath().c_str(), "wb");
    if (pf == nullptr) {
      state.SkipWithError("cannot open the file for writing");
      break;
    }
    for (size_t i = 0; i < nRecords(state); ++i) (void)fwrite(aRecord().data(), 1, RECORD, pf);
    fclose(pf);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 1024 * 1024);
}

void BM_BufferedRead(benchmark::State& state) {
  std::vector<char> rec(RECORD);
  for (auto _ : state) {
    FILE* pf = fopen(sPath().c_str(), "rb");
    BUFFERED_IO_CONTROL c{};
    if (pf == nullptr || !U_MMC_bBufferedIO(INITIALIZE_READ, &c, nullptr, 0, pf)) {
      // An empty file refuses the start; the close gives back its buffer.
      if (pf != nullptr) (void)U_MMC_bBufferedIO(CLOSE_READ, &c, nullptr, 0, pf);
      state.SkipWithError("cannot open the card file for reading");
      break;
    }
    for (size_t i = 0; i < nRecords(state); ++i) {
      (void)U_MMC_bBufferedIO(BUFFERED_READ, &c, rec.data(), static_cast<int>(RECORD), pf);
    }
    benchmark::DoNotOptimize(rec.data());
    (void)U_MMC_bBufferedIO(CLOSE_READ, &c, nullptr, 0, pf);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 1024 * 1024);
}

void BM_StdioRead(benchmark::State& state) {
  std::vector<char> rec(RECORD);
  for (auto _ : state) {
    FILE* pf = fopen(sPath().c_str(), "rb");
    if (pf == nullptr) {
      state.SkipWithError("cannot open the file for reading");
      break;
    }
    for (size_t i = 0; i < nRecords(state); ++i) (void)fread(rec.data(), 1, RECORD, pf);
    benchmark::DoNotOptimize(rec.data());
    fclose(pf);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 1024 * 1024);
}

}  // namespace

// Writes first, so that the reads find the file.
BENCHMARK(BM_StdioWrite)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferedWrite)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdioRead)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferedRead)->Arg(64)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The file and its folder are the benchmark's own.
  const std::string s = sPath();
  unlink(s.c_str());
  rmdir(s.substr(0, s.rfind('/')).c_str());
  return 0;
}
