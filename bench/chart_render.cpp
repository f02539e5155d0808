// Speed of the chart task's detailed render: one 1024 x 768 chart image of a
// card of the chart card writer holding an island's coast and eight depth
// contours (rings of 3000 vertices, the outer ones reaching far past the
// image), rendered as the background render does it (image cleared, layers
// chosen, area fill set up, every layer drawn with its checkpoints); beside
// the anchor, the same polygons filled in one colour by the polygon fill
// alone from memory. Goal: the render within 3x of the anchor, and inside
// the 1 s render tick.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "chart/t_chart_image.h"
#include "chart/t_chart_render.h"
#include "chart/t_chart_task.h"
#include "chart/u_chart_cache.h"
#include "chartcard/cc_writer.h"
#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/gl_polyf.h"
#include "generated/keys/g_keys_runtime.h"
#include "pane_card.h"
#include "pane_contours.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "ui/u_convert.h"

namespace {

using bench_pane::contour;
using bench_pane::CONTOURS;
using bench_pane::Card;
using bench_pane::ORIGIN;
constexpr SINT W = T_CHART_IMAGE_WIDTH, H = T_CHART_IMAGE_HEIGHT;
constexpr double SAFETY_METRES = 50.0;
// The pane's rings moved to the middle of the larger image.
constexpr SINT SHIFT_X = (W - bench_pane::PANE_W) / 2, SHIFT_Y = (H - bench_pane::PANE_H) / 2;

std::vector<SINT> Ring(SINT k) {
  std::vector<SINT> v = contour(k);
  for (size_t i = 0; i + 1 < v.size(); i += 2) {
    v[i] += SHIFT_X;
    v[i + 1] += SHIFT_Y;
  }
  return v;
}

struct SCENE {
  std::vector<std::vector<SINT>> rings;
  std::vector<U32> image = std::vector<U32>(static_cast<size_t>(W / 2) * H);
  std::vector<S32> work = std::vector<S32>(static_cast<size_t>(GL_nPolyFillWords(W, H)));
  std::unique_ptr<GL_POLYFILL> pf = std::make_unique<GL_POLYFILL>();
  BITMAP bitmap{};
  GR_CONTEXT gc{};
  S32 s32Chart = -1;
  U32 u32FirstLayer = 0;
  SCENE() {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_CHART_vApplyPalette();
    (void)gr_SetColorPalette(gCOLOR_pcolColorTable + 148);
    // A safety depth below every contour: every depth area is painted.
    (void)H_DATABASE_bUpdateEverythingFloat(KEY_SCSD,
                                            static_cast<float>(dConvertToInternal(SAFETY_METRES, D_DEPTH, U_METRES)),
                                            P_NORMAL, D_DEPTH, nullptr, DB_NEVER_TIMES_OUT);
    for (SINT k = 0; k < CONTOURS; ++k) rings.push_back(Ring(k));
    (void)gr_InitGC(&gc, W, H, reinterpret_cast<VSCREENPTR>(image.data()));
    bitmap.pBuffer = image.data();
    bitmap.pixels_wide = W;
    bitmap.pixels_high = H;
    bitmap.__u32PixelWidthOfBuffer = W;
    bitmap.__u32PixelHeightOfBuffer = H;
    std::vector<U8> bytes;
    CC_LAYOUT layout;
    if (!CC_bWriteChart(Card(rings), &bytes, &layout)) abort();
    u32FirstLayer = layout.maps.at(0).u32FirstLayer;
    char acDir[] = "/tmp/tolvex-bench-XXXXXX";
    if (mkdtemp(acDir) == nullptr) abort();
    const std::string sPath = std::string(acDir) + "/RENDER.NV2";
    FILE* pfile = fopen(sPath.c_str(), "wb");
    if (pfile == nullptr || fwrite(bytes.data(), 1, bytes.size(), pfile) != bytes.size() || fclose(pfile) != 0) abort();
    s32Chart = static_cast<S32>(U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, sPath.c_str(), CHART_FILETYPE_NV2));
    (void)unlink(sPath.c_str());
    (void)rmdir(acDir);
  }
};

BOOLEAN bGoOn() { return FALSE; }

void BM_ImageOneColourFillAnchor(benchmark::State& state) {
  SCENE s;
  GL_POLYFILL* pf = s.pf.get();
  for (auto _ : state) {
    (void)gr_PolyFillInit(pf, W, H, s.work.data());
    for (SINT k = 0; k < CONTOURS; ++k) {
      (void)gr_PolyFillStart(pf, nullptr, 1);
      (void)gr_PolyFillAddVertices(pf, s.rings[k].data(), static_cast<SINT>(s.rings[k].size() / 2));
      if (k > 0) (void)gr_PolyFillAddVertices(pf, s.rings[k - 1].data(), static_cast<SINT>(s.rings[k - 1].size() / 2));
      if (gr_PolyFillProcess(pf, bGoOn) != GR_OK) continue;
      (void)gr_PolyFillDraw(pf, &s.gc, GR_DIRECT_COLOUR(static_cast<COLOR>(0x1000 + k)), bGoOn);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ImageOneColourFillAnchor)->Unit(benchmark::kMillisecond);

void BM_DetailedRender(benchmark::State& state) {
  SCENE s;
  static NAV_VIEW_INFO nvi;
  static MAPCONTEXT2 map;
  nvi = NAV_VIEW_INFO{};
  nvi.pBitmap = &s.bitmap;
  nvi.GrContext = s.gc;
  (void)gr_ResetRotationContext(&nvi.RotContext);
  nvi.nWindowWidth = W;
  nvi.nWindowHeight = H;
  RESOURCECONTEXT2 rc{};
  map = MAPCONTEXT2{};
  T_CHART_vInitializeMapContext(&map, W, H);
  map.sMapHeader.iChartDeviceId = s.s32Chart;
  map.sMapHeader.ulAddrOfTheFirstMapLayerRec = s.u32FirstLayer;
  map.sMapHeader.sEnvLim.iMaxOvz = 1;
  map.sRecordContext.sChartContext.ChartId = s.s32Chart;
  map.sChartView.ulViewOrigX = ORIGIN;
  map.sChartView.ulViewOrigY = ORIGIN;
  for (auto _ : state) {
    if (T_CHART_eRenderDetailedMap(&map, &rc, &nvi, TRUE) != T_CHART_RENDER_DONE) abort();
    if (static_cast<const U16*>(static_cast<void*>(s.image.data()))[static_cast<size_t>(H / 2) * W + W / 2] ==
        static_cast<const U16*>(static_cast<void*>(s.image.data()))[0])
      abort();  // the island's centre is painted, unlike the image's corner
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DetailedRender)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
