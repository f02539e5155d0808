// Speed of a highway view frame (goal: within 3x of the anchor): a chart card
// of the chart card writer holding an island whose ragged coast is a ring of
// 3000 vertices, seen from 80 m off its south shore at scale 13 (eye 128 m
// back, horizon 512 m ahead), so the coast fills the visible ground; each
// frame turns the view by a hundredth of a degree and so draws it whole as
// the view task does: view choice, land clipped and filled in perspective,
// grid, sky, compass and highway overlay. Beside it the anchor: the same
// land polygons filled flat into the 800 x 480 pane by the polygon fill
// alone, from memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_runtime.h"

#include "chart/t_chart_highway.h"
#include "chart/t_chart_image.h"
#include "chart/t_chart_setup.h"
#include "chart/t_chart_task.h"
#include "chart/u_chart_cache.h"
#include "chart_card.h"
#include "chartcard/cc_writer.h"
#include "chartlib/gl_polyf.h"
#include "generated/g_language.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "ui/g_buffers.h"

namespace {

constexpr S32 MAP_LEFT = 1000000, MAP_BOTTOM = 6000000, MAP_SIZE = 8000;
constexpr double CENTRE_X = MAP_LEFT + MAP_SIZE / 2, CENTRE_Y = MAP_BOTTOM + MAP_SIZE / 2;
constexpr double RADIUS = 400.0;
constexpr int RING_VERTICES = 3000;
constexpr S32 SCALE = 13;
constexpr S32 PANE_W = 800, PANE_H = 480;
constexpr double FLAT_PIXELS_PER_METRE = 0.45;  // the island across the flat pane

// The coast: (x, y) in Mercator metres, the first point repeated at the end.
std::vector<double> Coast() {
  std::vector<double> v;
  for (int i = 0; i <= RING_VERTICES; ++i) {
    const double a = 2.0 * M_PI * (i % RING_VERTICES) / RING_VERTICES;
    const double r = RADIUS + 40.0 * std::sin(7 * a) + 20.0 * std::sin(23 * a + 1) + 8.0 * std::sin(97 * a);
    v.push_back(CENTRE_X + r * std::cos(a));
    v.push_back(CENTRE_Y + r * std::sin(a));
  }
  return v;
}

CC_CHART Card(const std::vector<double>& coast) {
  // About a metre a file unit: the view two levels finer than the pane is
  // finer still, as charts are at the highway's close scales.
  CC_MAP m = test_chart_card::SquareMap(MAP_LEFT, MAP_BOTTOM, MAP_SIZE, 8192);
  CC_COORDS ring;
  for (size_t i = 0; i + 1 < coast.size(); i += 2) {
    ring.points.push_back(CC_xyToFile(m, static_cast<S32>(std::lround(coast[i])),
                                      static_cast<S32>(std::lround(coast[i + 1]))));
  }
  m.layers.push_back(test_chart_card::OneFeatureLayer(62, 24, "LNDARE", ring));
  return test_chart_card::OneMapChart(m);
}

void vSet(FOURCHARID id, S32 v) { (void)H_DATABASE_bUpdateValueS32(id, v, P_NORMAL); }

struct SCENE {
  std::string sRoot;
  std::vector<double> coast = Coast();
  std::vector<U32> buffer = std::vector<U32>(static_cast<size_t>(PANE_W / 2) * PANE_H);
  BITMAP frame{};
  WINDOW_SPECIFICATION window{};
  SCENE() {
    const std::string sFolder = BENCH_sNewChartFolder(&sRoot);
    std::vector<U8> bytes;
    if (!CC_bWriteChart(Card(coast), &bytes)) abort();
    BENCH_vWriteFile(sFolder + "ISLAND.NV2", bytes);
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CHART_CACHE_vInit();
    T_CHART_vInitChartImages();
    T_CHART_vApplyPalette();
    (void)gr_SetColorPalette(gCOLOR_pcolColorTable + 148);
    T_NAV_vInstallOverlayGraphics();
    (void)H_DATABASE_bUpdateValueBoolean(KEY_CSD0, TRUE, P_NORMAL);
    (void)H_DATABASE_bUpdateValueBoolean(KEY_CSD1, FALSE, P_NORMAL);
    T_CHART_vReloadCharts(LANGUAGE_ENGLISH, FALSE);
    if (T_CHART_SETUP_sTables().nNumCharts != 1) abort();
    vSet(KEY_SNBS.id, SCALE);
    (void)H_DATABASE_bUpdateValueU32(KEY_IPFI.id, 1, P_NORMAL);
    vSet(KEY_ILAT.id, static_cast<S32>(CENTRE_Y - RADIUS - 80.0));
    vSet(KEY_ILON.id, static_cast<S32>(CENTRE_X));
    (void)G_BUFFERS_pCreateBitmap(PANE_W, PANE_H, &frame, buffer.data());
    window.currentLayer = BIRDS_EYE_VIEW_PRIORITY;
    window.activeWindow = SPLIT_FULL_WINDOW;
    window.drawWindowType = SPLIT_FULL_WINDOW;
    window.drawWindow = WINDOW_LOCATION{0, PANE_H - 1, PANE_W - 1, 0};
  }
  ~SCENE() {
    U_CHART_CACHE_vCloseAllChartFiles();
    std::error_code ec;
    std::filesystem::remove_all(sRoot, ec);
  }
  // Pixels of the land colour in the frame.
  [[nodiscard]] size_t LandPixels() const {
    const COLOR land = gCOLOR_pcolColorTable[148 + 26];
    const auto* p = reinterpret_cast<const U16*>(buffer.data());
    return static_cast<size_t>(std::count(p, p + PANE_W * PANE_H, land));
  }
};

BOOLEAN bGoOn() { return FALSE; }

void BM_AnchorFlatLandFill(benchmark::State& state) {
  SCENE s;
  std::vector<SINT> ring;
  for (size_t i = 0; i + 1 < s.coast.size(); i += 2) {
    ring.push_back(static_cast<SINT>(std::lround(PANE_W / 2 + (s.coast[i] - CENTRE_X) * FLAT_PIXELS_PER_METRE)));
    ring.push_back(static_cast<SINT>(std::lround(PANE_H / 2 + (s.coast[i + 1] - CENTRE_Y) * FLAT_PIXELS_PER_METRE)));
  }
  auto pf = std::make_unique<GL_POLYFILL>();
  std::vector<S32> work(static_cast<size_t>(GL_nPolyFillWords(PANE_W, PANE_H)));
  GR_CONTEXT gc{};
  (void)gr_InitGC(&gc, PANE_W, PANE_H, reinterpret_cast<VSCREENPTR>(s.buffer.data()));
  for (auto _ : state) {
    (void)gr_PolyFillInit(pf.get(), PANE_W, PANE_H, work.data());
    (void)gr_PolyFillStart(pf.get(), nullptr, 1);
    (void)gr_PolyFillAddVertices(pf.get(), ring.data(), static_cast<SINT>(ring.size() / 2));
    if (gr_PolyFillProcess(pf.get(), bGoOn) == GR_OK) (void)gr_PolyFillDraw(pf.get(), &gc, 26, bGoOn);
    benchmark::ClobberMemory();
  }
  if (s.LandPixels() < 10000) state.SkipWithError("the flat island is missing");
}
BENCHMARK(BM_AnchorFlatLandFill)->Unit(benchmark::kMillisecond);

void BM_HighwayFrame(benchmark::State& state) {
  SCENE s;
  T_CHART_vResetHighwayView();
  float fHeading = 0.0f;
  for (auto _ : state) {
    fHeading = fHeading == 0.0f ? 0.01f : 0.0f;  // a turn: the whole frame again
    (void)H_DATABASE_bUpdateValueFloat(KEY_IHDG.id, fHeading, P_NORMAL);
    T_CHART_vDrawHighwayView(&s.frame, &s.window);
    benchmark::ClobberMemory();
  }
  const HIGHWAY_COUNTERS n = T_CHART_sHighwayCounters();
  if (n.u32Rendered != state.iterations() || n.u32LibraryBusy != 0) {
    state.SkipWithError("a frame was not rendered whole");
  } else if (s.LandPixels() < 10000) {
    state.SkipWithError("the island's land is missing");
  }
}
BENCHMARK(BM_HighwayFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
