// Sonar acquisition: building a transmit program, and demultiplexing the
// largest sample block (three channels of 50 noise and 55,000 echo samples)
// beside memcpy of the same 165,191 bytes in the same binary. Goal: the
// demultiplexing within 3x of the memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "sonar/s_coproc.h"
#include "sonar/s_demultiplex.h"

namespace {

constexpr U16 NOISE = 50;
constexpr U16 ECHO = 55000;

struct BLOCK {
  std::vector<U8> block, copy, noise[3], echo[3];
  BLOCK() : block(H_COPROC_BLOCK_SIZE), copy(H_COPROC_BLOCK_SIZE) {
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<U8>(i * 31 + (i >> 9));
    for (auto& n : noise) n.resize(NOISE);
    for (auto& e : echo) e.resize(ECHO);
  }
};

BLOCK& Block() {
  static BLOCK s_Block;
  return s_Block;
}

void BM_MemcpyBlock(benchmark::State& state) {
  BLOCK& b = Block();
  for (auto _ : state) {
    std::memcpy(b.copy.data(), b.block.data(), H_COPROC_BLOCK_SIZE);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * H_COPROC_BLOCK_SIZE));
}
BENCHMARK(BM_MemcpyBlock);

// All three channels, noise and echo, in one pass.
void BM_DemultiplexBlock(benchmark::State& state) {
  BLOCK& b = Block();
  const U8* pStart = b.block.data() + BLOCK_SAMPLES_OFFSET;
  U8* const apNoise[3] = {b.noise[0].data(), b.noise[1].data(), b.noise[2].data()};
  U8* const apEcho[3] = {b.echo[0].data(), b.echo[1].data(), b.echo[2].data()};
  for (auto _ : state) {
    S_DEMULTIPLEX_vGetExtractRxDataAllChannels(pStart, NOISE, ECHO, apNoise, apEcho);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * H_COPROC_BLOCK_SIZE));
}
BENCHMARK(BM_DemultiplexBlock);

// The same three channels one call each: every call reads the whole block.
void BM_DemultiplexBlockByChannel(benchmark::State& state) {
  BLOCK& b = Block();
  const U8* pStart = b.block.data() + BLOCK_SAMPLES_OFFSET;
  for (auto _ : state) {
    for (U8 c = 0; c < 3; ++c) {
      S_DEMULTIPLEX_vGetExtractRxData(pStart, c, NOISE, ECHO, b.noise[c].data(), b.echo[c].data());
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * H_COPROC_BLOCK_SIZE));
}
BENCHMARK(BM_DemultiplexBlockByChannel);

// The widest program: three sequences, two of them with two pulses.
void BM_BuildProgram(benchmark::State& state) {
  const TX_BEAM_PARAMS b200{200, 9, TXPOWER_MED, 1, 1052};
  const TX_BEAM_PARAMS bLF{83, 8, TXPOWER_MED, 2, 1052};
  const TX_BEAM_PARAMS b455{455, 7, TXPOWER_HI, 1, 2000};
  U8 au8Program[MULTI_TX_SIZE];
  for (auto _ : state) {
    MULTI_TX tx{};
    S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequencyAltShortTx(&tx, b200, bLF, b455, FALSE, TRUE);
    S_COPROC_vEncodeMultiTx(&tx, au8Program);
    benchmark::DoNotOptimize(au8Program);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BuildProgram);

}  // namespace

BENCHMARK_MAIN();
