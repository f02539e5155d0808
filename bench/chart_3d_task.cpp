// Speed of the 3-D chart task's progressive frame on Mesa's llvmpipe: a
// frame that loads one terrain tile (tile file, 512 x 512 aerial photo,
// shade and height maps, the fusion, the refined mesh of 6,144 vertices and
// the upload) and draws the other 63 from the cache, with the overlay and
// the frame swap, beside the anchor: the same frame with all 64 tiles
// cached. The scene is the worst a user reaches: photos on, a whole set of
// 64 tiles in view at the default scale. Goals: the loading frame within 3x
// of the cached one and under the 100 ms frame.
#include <benchmark/benchmark.h>

#include "bench_runtime.h"
#include "chart/t_chart_3d.h"
#include "chart/u_chart_3d_gl.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_chart.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/dd_lcd_gl.h"
#include "platform/dd_lcd_gl_api.h"
#include "runtime/l_sema.h"
#include "terrain_writer.h"

namespace {

constexpr S32 OX = 1000000, OY = 6000000;
constexpr S32 TILES = 64;

struct SCENE {
  NAV_VIEW_INFO* pNVI = nullptr;
  bool bReady = false;
  SCENE() {
    BENCH_vStartRuntime();
    std::string sRoot;
    (void)BENCH_sNewChartFolder(&sRoot);
    TERRAIN_DATASET s;
    s.u16Columns = s.u16Rows = 8;
    s.u16Grid = 33;
    s.tile.u8Height = 160;
    for (S32 t = 0; t < TILES; ++t) {
      s.aPhotos.push_back(TERRAIN_PHOTO{t, 2, "P" + std::to_string(t), 512, 512, static_cast<U16>(t * 977)});
    }
    if (TERRAIN_sWrite(sRoot + "/mnt/mmc0", s).empty()) std::abort();
    const auto set = [](FOURCHARID id, U32 v) { (void)H_DATABASE_bUpdateValueU32(id, v, P_NORMAL); };
    set(KEY_CSD0, TRUE);
    set(KEY_SCSL, 0);
    set(KEY_SP3E.id, TRUE);
    set(KEY_SP3O.id, TRUE);
    set(KEY_SPVT.id, 1);
    (void)H_DATABASE_bUpdateValueS32(KEY_SNBS.id, 18, P_NORMAL);
    (void)H_DATABASE_bUpdateValueS32(KEY_CVEW.id, BIRDS_EYE_VIEW_PRIORITY, P_NORMAL);
    (void)H_DATABASE_bUpdateValueS32(KEY_ILAT.id, OY + 4 * 4096 - 900, P_NORMAL);
    (void)H_DATABASE_bUpdateValueS32(KEY_ILON.id, OX + 4 * 4096 - 900, P_NORMAL);
    (void)H_DATABASE_bUpdateValueFloat(KEY_IHDG.id, 30.0f, P_NORMAL);
    T_CHART_3D_vInit();
    if (!DD_LCD_bGraphicsReady()) return;
    (void)L_SEMA_Signal(SEMA_CHART3D_SETUP);
    T_CHART_3D_vSetup3dCharts();
    pNVI = T_CHART_3D_pTaskView();
    for (S32 k = 0; k <= TILES; ++k) Frame();
    bReady = T_CHART_3D_sStatus().nDrawOrder == TILES && T_CHART_3D_u32TilesLoaded() == TILES;
  }
  void Frame() {
    if (!T_CHART_3D_bPrepareView(pNVI)) std::abort();
    T_CHART_3D_vRenderFrame(pNVI);
    DD_LCD_psGl()->glFinish();
  }
};

SCENE& scene() {
  static SCENE s;
  return s;
}

void BM_FrameLoadingOneTile(benchmark::State& state) {
  SCENE& s = scene();
  if (!s.bReady) {
    state.SkipWithError("no graphics context or dataset");
    return;
  }
  const CHART_3D_STATUS st = T_CHART_3D_sStatus();
  // The farthest tile leaves the cache before each frame, so the frame
  // draws 63 from the cache and loads it again.
  const S32 nLast = static_cast<S32>(st.au32DrawOrder[TILES - 1]);
  for (auto _ : state) {
    state.PauseTiming();
    tsDisplay_KickTiles(T_CHART_3D_pDisplay(), &nLast, 1);
    state.ResumeTiming();
    s.Frame();
  }
  state.counters["tiles_loaded"] = T_CHART_3D_u32TilesLoaded();
}
BENCHMARK(BM_FrameLoadingOneTile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AnchorFrameOf64CachedTiles(benchmark::State& state) {
  SCENE& s = scene();
  if (!s.bReady) {
    state.SkipWithError("no graphics context or dataset");
    return;
  }
  for (auto _ : state) s.Frame();
}
BENCHMARK(BM_AnchorFrameOf64CachedTiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
