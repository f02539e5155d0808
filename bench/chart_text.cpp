// Chart labels: a 10-character string of each built-in chart font printed
// on an 800 x 480 image beside, in the same binary, the anchor: 10 icons of
// the font's cell size printed side by side. Both paint every pixel of their
// cells (an opaque label, icons without transparent pixels). Goal: the
// string within 2x of the icons. The sloping baseline (30 degrees) takes
// the general character path and is shown for comparison.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "chartlib/gf_bitmap.h"
#include "chartlib/gf_font.h"
#include "chartlib/gf_text.h"
#include "chartlib/gr_context.h"

namespace {

constexpr SINT W = 800, H = 480;
constexpr SINT FONT_SLOT = 60, ICON_SLOT = 98;
constexpr const char* LABEL = "Harbour 12";  // 10 characters

struct SCENE {
  std::vector<U32> words = std::vector<U32>(static_cast<size_t>((W + 1) / 2) * H, 0);
  std::array<COLOR, 16> palette{};
  FONT font{};
  std::vector<UCHAR> icons;
  GR_CONTEXT gc{};
  SINT cellW = 0, cellH = 0;

  explicit SCENE(int64_t nFont) {
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<COLOR>(0x0841 * i);
    (void)gr_SetColorPalette(palette.data());
    SINT (*const apInit[3])(FONT*) = {fnt_INIT_Vuvedadis06x09, fnt_INIT_Vuvedadis06x11, fnt_INIT_Vuvedadis09x15};
    (void)apInit[nFont](&font);
    (void)gr_AddFont(&font, FONT_SLOT);
    cellW = font.PixWidth;
    cellH = font.PixHeight;
    // One icon table of the cell's size, rows padded to 4 bytes as the
    // presentation's tables are; every pixel a colour, none transparent.
    const SINT nRowBytes = ((cellW + 1) / 2 + 3) / 4 * 4;
    icons.assign(static_cast<size_t>(nRowBytes * cellH) * 10, 0x5A);
    (void)gr_InitGC(&gc, W, H, reinterpret_cast<VSCREENPTR>(words.data()));
    (void)gr_InitBitmap(&gc, icons.data(), ICON_SLOT, cellW, cellH, nRowBytes * cellH);
    (void)gr_SetFontType(&gc, FONT_SLOT);
    (void)gr_SetColor(&gc, 9);
    (void)gr_SetTranspAttr(&gc, 0, 15);
  }
  ~SCENE() {
    (void)gr_AddFont(nullptr, FONT_SLOT);
    BitmapInfo[ICON_SLOT] = BITMAP_INFO{};
    (void)gr_SetColorPalette(nullptr);
  }
};

void BM_Label(benchmark::State& state) {
  SCENE s(state.range(0));
  for (auto _ : state) {
    (void)gr_SetAbsPenPos(&s.gc, 300, 200);
    benchmark::DoNotOptimize(gr_PrintString(&s.gc, LABEL));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_Label)->DenseRange(0, 2);

void BM_LabelIcons(benchmark::State& state) {
  SCENE s(state.range(0));
  for (auto _ : state) {
    for (SINT i = 0; i < 10; ++i) {
      (void)gr_SetAbsPenPos(&s.gc, 300 + i * s.cellW, 200);
      benchmark::DoNotOptimize(gr_PrintBitmapWithType(&s.gc, ICON_SLOT, i));
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_LabelIcons)->DenseRange(0, 2);

void BM_LabelSloping(benchmark::State& state) {
  SCENE s(state.range(0));
  (void)gr_SetPrintingDirection(&s.gc, 30);
  for (auto _ : state) {
    (void)gr_SetAbsPenPos(&s.gc, 300, 200);
    benchmark::DoNotOptimize(gr_PrintString(&s.gc, LABEL));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_LabelSloping)->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
