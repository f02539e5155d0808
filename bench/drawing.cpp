// Speed of the drawing primitives on the 800 x 480 screen surface: fill and
// copy beside memset and memcpy of the same bytes, a set of 1000 random lines
// and a full-screen blend.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "ui/g_bmp.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_line.h"

namespace {

constexpr size_t SCREEN_BYTES = 800 * 480 * 2;

struct SCREENS {
  BITMAP* pA = G_BUFFERS_pCreateFullScreenBitmap();
  BITMAP* pB = G_BUFFERS_pCreateFullScreenBitmap();
  SCREENS() {
    G_BMP_vSet(pA, 0x1234);
    G_BMP_vSet(pB, 0x4321);
  }
  ~SCREENS() {
    G_BUFFERS_vFreeFullScreenBitmap(pA);
    G_BUFFERS_vFreeFullScreenBitmap(pB);
  }
};

void BM_FillScreen(benchmark::State& state) {
  SCREENS s;
  COLOR c = 0;
  for (auto _ : state) {
    G_BMP_vSet(s.pA, c++);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SCREEN_BYTES));
}
BENCHMARK(BM_FillScreen);

void BM_MemsetScreen(benchmark::State& state) {
  SCREENS s;
  int c = 0;
  for (auto _ : state) {
    memset(s.pA->pBuffer, c++ & 0xFF, SCREEN_BYTES);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SCREEN_BYTES));
}
BENCHMARK(BM_MemsetScreen);

void BM_CopyRegionScreen(benchmark::State& state) {
  SCREENS s;
  for (auto _ : state) {
    G_BMP_vCopyRegion(s.pA, s.pB, 0, 0, 800);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SCREEN_BYTES));
}
BENCHMARK(BM_CopyRegionScreen);

void BM_PlaceScreen(benchmark::State& state) {
  SCREENS s;
  const POINT origin{0, 0};
  for (auto _ : state) {
    G_BMP_vPlaceLogicalOnLogical(s.pB, &origin, s.pA, &origin, 800, 480);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SCREEN_BYTES));
}
BENCHMARK(BM_PlaceScreen);

// A window copy whose rows are not contiguous: an odd source x onto an even
// destination x, 700 x 400.
void BM_PlaceWindowOddToEven(benchmark::State& state) {
  SCREENS s;
  const POINT src{51, 40}, dst{20, 30};
  for (auto _ : state) {
    G_BMP_vPlaceLogicalOnLogical(s.pB, &dst, s.pA, &src, 700, 400);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 700 * 400 * 2));
}
BENCHMARK(BM_PlaceWindowOddToEven);

void BM_MemcpyScreen(benchmark::State& state) {
  SCREENS s;
  for (auto _ : state) {
    memcpy(s.pB->pBuffer, s.pA->pBuffer, SCREEN_BYTES);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SCREEN_BYTES));
}
BENCHMARK(BM_MemcpyScreen);

void BM_RandomLines1000(benchmark::State& state) {
  SCREENS s;
  std::mt19937 rng(1);
  std::uniform_int_distribution<S32> x(-50, 849), y(-50, 529);
  std::vector<POINT> ends(2000);
  for (POINT& p : ends) p = POINT{x(rng), y(rng)};
  for (auto _ : state) {
    for (size_t i = 0; i < ends.size(); i += 2) {
      POINT a = ends[i], b = ends[i + 1];
      G_LINE_vDraw(s.pA, static_cast<COLOR>(i), &a, &b);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 1000));
}
BENCHMARK(BM_RandomLines1000);

void BM_AlphaBlendScreen(benchmark::State& state) {
  SCREENS s;
  const POINT origin{0, 0};
  for (auto _ : state) {
    G_BOX_vDrawFilledAlpha(s.pA, 0xFFFF, &origin, 800, 480, 128);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SCREEN_BYTES));
}
BENCHMARK(BM_AlphaBlendScreen);

}  // namespace

BENCHMARK_MAIN();
