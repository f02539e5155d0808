// Speed of the sonar processing stages on a 55,000-sample ping, in samples per
// second beside memcpy of the same bytes, and the whole chain of a two-beam
// ping at 1,000 m against its ping interval 2R/c (1.37 s at 1,463 m/s).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "sonar/s_depth.h"
#include "sonar/s_filter.h"
#include "sonar/s_fresamp.h"
#include "sonar/s_grayscale.h"
#include "sonar/s_tvg.h"

namespace {

constexpr U32 N = MAX_SAMPLES_PER_PING;

// A ping of noise with a bottom echo near its end and a few fish above it.
struct PING {
  std::vector<U8> raw = std::vector<U8>(N), tvg = std::vector<U8>(N), prev = std::vector<U8>(N),
                  work = std::vector<U8>(N), tmp = std::vector<U8>(N);
  PING_DESCRIPTOR d{};
  explicit PING(U32 u32Samples, BEAM beam = BEAM_200) {
    std::mt19937 rng(7);
    for (U32 i = 0; i < N; ++i) raw[i] = static_cast<U8>(40 + rng() % 30);
    for (U32 f = 1000; f < u32Samples - 3000; f += 7001) std::fill(&raw[f], &raw[f] + 6, 230);
    const U32 u32Bottom = u32Samples - 2500;
    std::fill(&raw[u32Bottom], &raw[u32Bottom] + 120, 250);
    prev = raw;
    d.Beam = beam;
    d.u32NumberOfSamples = u32Samples;
    d.u32SamplePeriodMicroSeconds = SAMPLE_PERIOD_US;
    d.u32TransmitFrequencyHertz = beam == BEAM_200 ? 200000 : 83000;
    d.u32TimeStampMilliSeconds = 100000;
    d.pu8RawSonarData = raw.data();
    d.pu8TvgdData = tvg.data();
    S_TVG_TvgRawSonar(&d, raw.data(), tvg.data(), 5, TRUE, WATER_FRESH, 0);
  }
};

void Samples(benchmark::State& state, U64 u64PerIteration) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * u64PerIteration));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * u64PerIteration));
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<U8> a(N, 1), b(N);
  for (auto _ : state) {
    memcpy(b.data(), a.data(), N);
    benchmark::ClobberMemory();
  }
  Samples(state, N);
}
BENCHMARK(BM_Memcpy);

void BM_Tvg(benchmark::State& state) {
  PING p(N);
  for (auto _ : state) {
    S_TVG_TvgRawSonar(&p.d, p.raw.data(), p.tvg.data(), 5, TRUE, WATER_FRESH, 0);
    benchmark::ClobberMemory();
  }
  Samples(state, N);
}
BENCHMARK(BM_Tvg);

void BM_TwoOfTwo(benchmark::State& state) {
  PING p(N);
  for (auto _ : state) {
    S_FILTER_v2of2Filter(N, p.raw.data(), p.prev.data(), p.work.data());
    benchmark::ClobberMemory();
  }
  Samples(state, N);
}
BENCHMARK(BM_TwoOfTwo);

void BM_ExponentialAverage(benchmark::State& state) {
  PING p(N);
  for (auto _ : state) {
    S_FILTER_vGetExponentialAverageData(N, BEAM_200, p.raw.data(), p.work.data(), 3);
    benchmark::ClobberMemory();
  }
  Samples(state, N);
}
BENCHMARK(BM_ExponentialAverage);

void BM_NoiseRemoval(benchmark::State& state) {
  PING p(N);
  for (auto _ : state) {
    S_FILTER_vNoiseRemoval(N, p.raw.data(), p.tvg.data(), p.work.data(), 50);
    benchmark::ClobberMemory();
  }
  Samples(state, N);
}
BENCHMARK(BM_NoiseRemoval);

void BM_FindDepth(benchmark::State& state) {
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  PING p(N, static_cast<BEAM>(state.range(0)));
  S_DEPTH_vInit();
  U32 u32Us = 0;
  for (auto _ : state) {
    p.d.u32TimeStampMilliSeconds += 100;
    u32Us = S_DEPTH_u32FindDepth(&p.d, 0, 0);
    benchmark::DoNotOptimize(u32Us);
  }
  state.counters["bottom_sample"] = u32Us / SAMPLE_PERIOD_US;
  Samples(state, N);
}
BENCHMARK(BM_FindDepth)->Arg(BEAM_LF)->Arg(BEAM_200);

// A whole ping squeezed into a 480-row window, and into a 2048-byte store
// column (factor 27: 2,037 samples), on the path the processor takes and on
// the plain group-by-group loop (what a processor without AVX2 runs); the
// label names the path. On the 8-core AMD EPYC development machine (AVX2 and
// AVX-512, other builds running; medians of five runs) memcpy takes 0.52 us;
// the AVX2 path squeezes into the store column in 1.05 us (2.0x memcpy, goal
// 4x) and into the window in 1.0 us (1.9x); the plain loop takes 3.1-3.6 us
// (5.9x or more) and 1.5 us (2.9x).
const char* pcSqueezePath(FRESAMPLE_PATH ePath) { return ePath == FRESAMPLE_PATH::AVX2 ? "avx2" : "plain"; }

void BM_Resample(benchmark::State& state) {
  PING p(N);
  const U32 m = static_cast<U32>(state.range(0));
  std::vector<U8> out(m);
  for (auto _ : state) {
    S_FRESAMPLE_vFastResample(p.tvg.data(), N, N, out.data(), m);
    benchmark::ClobberMemory();
  }
  state.SetLabel(pcSqueezePath(S_FRESAMPLE_eSqueezePath()));
  Samples(state, N);
}
BENCHMARK(BM_Resample)->Arg(480)->Arg(2037);

void BM_ResamplePlain(benchmark::State& state) {
  PING p(N);
  const U32 m = static_cast<U32>(state.range(0));
  std::vector<U8> out(m);
  for (auto _ : state) {
    S_FRESAMPLE_vFastResampleOnPath(FRESAMPLE_PATH::PLAIN, p.tvg.data(), N, N, out.data(), m);
    benchmark::ClobberMemory();
  }
  state.SetLabel(pcSqueezePath(FRESAMPLE_PATH::PLAIN));
  Samples(state, N);
}
BENCHMARK(BM_ResamplePlain)->Arg(480)->Arg(2037);

// A whole ping coloured with gain 0 and 10 and the last 1,000 samples
// below the bottom, on the path the processor takes and on the plain loop.
// On the same machine the AVX-512 VBMI path takes 1.3 us with either gain
// (2.5x memcpy, goal 4x; it writes twice the bytes memcpy does), the plain
// loop 15 us (28x), which is also what a processor without VBMI runs.
const char* pcColourPath(GRAYSCALE_PATH ePath) { return ePath == GRAYSCALE_PATH::AVX512_VBMI ? "avx512vbmi" : "plain"; }

void Categorize(benchmark::State& state, GRAYSCALE_PATH ePath) {
  PING p(N);
  GRAYSCALE_TABLE table{};
  S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&table, POST_PROCESS_BOTTOM_BLACK, 63, 143, 0);
  std::vector<COLOR> out(N);
  const S8 s8Gain = static_cast<S8>(state.range(0));
  for (auto _ : state) {
    S_GRAYSCALE_vCategorizeOnPath(ePath, p.tvg.data(), out.data(), N, &table, N - 1000, s8Gain);
    benchmark::ClobberMemory();
  }
  state.SetLabel(pcColourPath(ePath));
  Samples(state, N);
}

void BM_Categorize(benchmark::State& state) { Categorize(state, S_GRAYSCALE_eCategorizePath()); }
BENCHMARK(BM_Categorize)->Arg(0)->Arg(10);

void BM_CategorizePlain(benchmark::State& state) { Categorize(state, GRAYSCALE_PATH::PLAIN); }
BENCHMARK(BM_CategorizePlain)->Arg(0)->Arg(10);

// Both down beams of one ping at 1,000 m through every stage of this chain:
// two-of-two filter, average, both gain passes, noise removal, bottom search,
// the store column, a 480-row window and its colours.
void BM_ChainTwoBeams1000m(benchmark::State& state) {
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  S_DEPTH_vInit();
  const U32 n = S_SONAR_u32DepthToSample(1000.0, g_u32SpeedOfSoundInWater);
  PING lf(n, BEAM_LF), hf(n, BEAM_200);
  GRAYSCALE_TABLE table{};
  S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&table, POST_PROCESS_NONE, 63, 143, 0);
  std::vector<U8> store(2048), window(480);
  std::vector<COLOR> colours(480);
  const U32 u32Factor = (n + 2047) / 2048;
  for (auto _ : state) {
    for (PING* p : {&lf, &hf}) {
      p->d.u32TimeStampMilliSeconds += 1367;
      S_FILTER_v2of2Filter(n, p->raw.data(), p->prev.data(), p->work.data());
      S_FILTER_vGetExponentialAverageData(n, p->d.Beam, p->work.data(), p->tmp.data(), 3);
      S_TVG_TvgRawSonar(&p->d, p->tmp.data(), p->tvg.data(), 5, TRUE, WATER_FRESH, 0);
      S_TVG_TvgRawSonar(&p->d, p->work.data(), p->tmp.data(), 5, TRUE, WATER_FRESH, 308);
      S_FILTER_vNoiseRemoval(n, p->raw.data(), p->tmp.data(), p->tmp.data(), 45);
      benchmark::DoNotOptimize(S_DEPTH_u32FindDepth(&p->d, 0, 0));
      S_FRESAMPLE_vFastResample(p->tmp.data(), n, n, store.data(), n / u32Factor);
      S_FRESAMPLE_vFastResample(store.data(), n / u32Factor, n / u32Factor, window.data(), 480);
      S_GRAYSCALE_vCategorize(window.data(), colours.data(), 480, &table, 0, 0);
    }
    benchmark::ClobberMemory();
  }
  const double dIntervalUs = 2.0 * 1000.0 / g_u32SpeedOfSoundInWater * 1e6;
  state.counters["ping_interval_us"] = dIntervalUs;
  state.counters["samples_per_beam"] = n;
}
BENCHMARK(BM_ChainTwoBeams1000m)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
