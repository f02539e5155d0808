// Speed of text and codecs on the 800 x 480 screen surface: a 40-character
// string in a bitmap font and in TrueType at 24 pixels, a full screen of text
// (about 2,000 characters) in both, and decoding full-screen run-length data
// (the byte codec and a nibble-coded icon the size of the screen).
#include <benchmark/benchmark.h>

#include <vector>

#include "ui/g_bmp.h"
#include "ui/g_buffers.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"
#include "ui/g_truetype.h"
#include "ui/u_rle.h"
#include "ui/u_rle_nibble.h"

namespace {

constexpr char TEXT40[] = "Depth 12.4 ft  Speed 5.2 kts  Temp 18.5C";
static_assert(sizeof(TEXT40) == 41);

struct SCREEN {
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  SCREEN() { G_BMP_vSet(p, 0x0000); }
  ~SCREEN() { G_BUFFERS_vFreeFullScreenBitmap(p); }
};

// 24 lines of 84 characters: 2,016 characters.
std::vector<std::string> ScreenLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < 24; ++i) {
    std::string s;
    while (s.size() < 84) s += "Waypoint 17 N 45.1234 W 093.5678 ";
    s.resize(84);
    lines.push_back(s);
  }
  return lines;
}

void BM_BitmapString40(benchmark::State& state) {
  SCREEN s;
  for (auto _ : state) {
    POINT a{10, 200};
    G_STRING_vPut(s.p, 0xFFFF, &a, &tolvex_11x14_font_def, TEXT40);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 40);
}

void BM_BitmapFullScreen(benchmark::State& state) {
  SCREEN s;
  const auto lines = ScreenLines();
  for (auto _ : state) {
    for (size_t i = 0; i < lines.size(); ++i) {
      POINT a{2, 470 - static_cast<PIXEL>(i) * 20};
      G_STRING_vPut(s.p, 0xFFFF, &a, &tolvex_6x11short_font_def, lines[i].c_str());
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 24 * 84);
}

void BM_TrueTypeString40At24(benchmark::State& state) {
  SCREEN s;
  (void)G_TRUETYPE_bInit();
  for (auto _ : state) {
    const POINT a{10, 200};
    G_TRUETYPE_vPut(s.p, TEXT40, &a, 0xFFFF, 24, 0);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 40);
}

void BM_TrueTypeFullScreen(benchmark::State& state) {
  SCREEN s;
  (void)G_TRUETYPE_bInit();
  const auto lines = ScreenLines();
  for (auto _ : state) {
    for (size_t i = 0; i < lines.size(); ++i) {
      const POINT a{2, 460 - static_cast<PIXEL>(i) * 19};
      G_TRUETYPE_vPut(s.p, lines[i].c_str(), &a, 0xFFFF, 12, 0);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 24 * 84);
}

// A screen-sized picture with runs and detail: bands of colour with dots.
std::vector<U8> ScreenBytes() {
  std::vector<U8> v(800 * 480 * 2);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<U8>((i / 4096) % 7 + ((i % 997) == 0 ? 100 : 0));
  return v;
}

void BM_RleDecodeFullScreen(benchmark::State& state) {
  const auto raw = ScreenBytes();
  std::vector<U8> code(raw.size() + raw.size() / 256 + 1);
  code.resize(static_cast<size_t>(U_RLE_Compress(raw.data(), code.data(), static_cast<unsigned>(raw.size()))));
  std::vector<U8> out(raw.size());
  for (auto _ : state) {
    U32 n = 0;
    benchmark::DoNotOptimize(U_RLE_bUncompressChecked(code.data(), static_cast<U32>(code.size()), out.data(),
                                                      static_cast<U32>(out.size()), &n));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * raw.size()));
}

void BM_RleIconFullScreen(benchmark::State& state) {
  SCREEN s;
  // 800 x 480 palette indexes, nibble run-length coded.
  std::vector<U8> nibbles(800 * 480 / 2);
  for (size_t i = 0; i < nibbles.size(); ++i) nibbles[i] = static_cast<U8>(((i / 200) % 5) * 0x11);
  std::vector<U8> code(nibbles.size());
  const int n = U_RLE_NIBBLE_nCompress(nibbles.data(), code.data(), static_cast<int>(nibbles.size()));
  if (n <= 0) {
    state.SkipWithError("picture did not compress");
    return;
  }
  const ICON icon{code.data(), nullptr, 800, 480, ICON_RLE_BUFFERS};
  for (auto _ : state) {
    const POINT a{0, 0};
    G_ICON_vPut(s.p, &icon, &a);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 800 * 480);
}

}  // namespace

BENCHMARK(BM_BitmapString40);
BENCHMARK(BM_BitmapFullScreen);
BENCHMARK(BM_TrueTypeString40At24);
BENCHMARK(BM_TrueTypeFullScreen);
BENCHMARK(BM_RleDecodeFullScreen);
BENCHMARK(BM_RleIconFullScreen);
BENCHMARK_MAIN();
