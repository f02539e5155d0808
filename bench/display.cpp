// Display copies: the full-frame fast copy and the colour-keyed merge of an
// 800 x 480 RGB565 frame, beside memcpy of the same bytes in the same binary.
// Goals: the fast copy within 1.2x of memcpy, the keyed merge within 3x.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/dd_util.h"

namespace {

constexpr size_t PIXELS = 800 * 480;
constexpr size_t BYTES = PIXELS * 2;

struct FRAMES {
  std::vector<U16> fg, bg, dst;
  FRAMES() : fg(PIXELS), bg(PIXELS), dst(PIXELS) {
    // A frame with a 3D window: a quarter of the pixels carry the key.
    for (size_t i = 0; i < PIXELS; ++i) {
      fg[i] = (i % 800) < 400 && (i / 800) < 240 ? DD_LCD_COLOUR_KEY : static_cast<U16>(i * 13);
      bg[i] = static_cast<U16>(i * 7);
    }
  }
};

FRAMES& Frames() {
  static FRAMES s_Frames;
  return s_Frames;
}

void BM_Memcpy(benchmark::State& state) {
  FRAMES& f = Frames();
  for (auto _ : state) {
    std::memcpy(f.dst.data(), f.fg.data(), BYTES);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BYTES));
}
BENCHMARK(BM_Memcpy);

void BM_FastCopy(benchmark::State& state) {
  FRAMES& f = Frames();
  for (auto _ : state) {
    DD_UTIL_Memcpy(f.dst.data(), f.fg.data(), BYTES);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BYTES));
}
BENCHMARK(BM_FastCopy);

void BM_KeyedMerge(benchmark::State& state) {
  FRAMES& f = Frames();
  for (auto _ : state) {
    Neon_ChromaBlit16(f.dst.data(), f.bg.data(), f.fg.data(), static_cast<S32>(PIXELS) - 1, DD_LCD_COLOUR_KEY);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BYTES));
}
BENCHMARK(BM_KeyedMerge);

}  // namespace

BENCHMARK_MAIN();
