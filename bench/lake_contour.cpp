// Lake-chart contour following: tracing a contour 2 km round on a generated
// circular basin (1 m per pixel, 4 x 4 tiles of 256 pixels, the contour
// crossing eight of them; every tile decoded afresh for the pass as a trace
// does, 8 m spacing, 352 points at most) beside one 1,024 x 1,024 render of
// the same window, in the same binary. Goals: the trace under 50 ms and
// within 1x of the render.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lakecard_writer.h"
#include "lakechart/cl_bitmap.h"
#include "lakechart/cl_fs.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/cl_palette.h"
#include "lakechart/fnw_card.h"
#include "lakechart/fnw_contour.h"
#include "lakechart/fnw_render.h"
#include "lakechart/fnw_request.h"
#include "lakechart/fnw_tile.h"
#include "lakechart/fnw_view.h"

namespace {

constexpr double RES = 1.0;
constexpr double CENTRE = 512.0;
constexpr double CONTOUR_RADIUS = 2000.0 / (2.0 * 3.14159265358979);  // 2 km round
constexpr double MAX_DEPTH = 40.0;
constexpr double CONTOUR = 20.0;
constexpr U8 CONTOUR_SYMBOL = 9;  // 1 + 2 x (20 / 5)

struct SCENE {
  std::vector<U8> heap;
  std::string sFolder;
  lakecard::CARD card;
  BM_IMAGE work{};
  FtcRequest pick{};
  bool bReady = false;
  SCENE() {
    heap.resize(16u << 20);
    if (!ClSetHeap(heap.data(), static_cast<S32>(heap.size())) || !InitLZO()) return;
    char acDir[] = "/tmp/tolvex_bench_contour.XXXXXX";
    if (mkdtemp(acDir) == nullptr) return;
    sFolder = std::string(acDir) + "/";
    card = lakecard::DefaultCard(sFolder);
    card.grids = {lakecard::GRID{1, RES, 4, 4, 1}};
    const double dRadius = CONTOUR_RADIUS / std::sqrt(1.0 - CONTOUR / MAX_DEPTH);
    card.basin = lakecard::BASIN{card.s32OriginE + CENTRE, card.s32OriginN + CENTRE, dRadius, dRadius, MAX_DEPTH,
                                 MAX_DEPTH * (1.0 - 0.35 * 0.35 - 0.1 * 0.1), 5};
    card.bSkipLand = false;
    card.points.clear();
    card.gridObjects.clear();
    card.names.clear();
    card.contourLabels.clear();
    if (!lakecard::bWriteCard(card)) return;
    if (FnwToCorvaneInit(sFolder.c_str(), nullptr) != card.s32Zone || !BmCreate(&work, 1024, 1024, nullptr)) return;
    CorvaneImageBounds = FNW_BOUNDS{card.s32OriginE - 10000, card.s32OriginN - 10000, card.s32OriginE + 10000,
                                    card.s32OriginN + 10000};
    bReady = bPick();
  }
  ~SCENE() {
    if (!sFolder.empty()) std::filesystem::remove_all(sFolder);
  }

  // The pick on the contour's west side, walked once.
  bool bPick() {
    const double dWest = CENTRE - CONTOUR_RADIUS;
    const S32 s32Cell = static_cast<S32>(dWest / 256.0) + 4 * static_cast<S32>(CENTRE / 256.0);
    S32 s32Error = 0;
    FNW_TILE* p = GetFnwImageTileFromScaleAndID(0, s32Cell, nullptr, &s32Error, FALSE);
    if (p == nullptr) return false;
    const S32 y = static_cast<S32>(CENTRE - 512.0);
    S32 x = 0;
    while (x < p->s32TileWidth && p->pu8Pixels[y * p->s32TileWidth + x] != CONTOUR_SYMBOL) ++x;
    memcpy(pick.pickCode, p->au8Palette[CONTOUR_SYMBOL], 4);
    cl_free(p);
    if (x >= 256) return false;
    pick.state = FTC_STATE_PICK;
    pick.pickCell = s32Cell;
    pick.pickColumn = x;
    pick.pickRow = y;
    pick.crossingCapacity = FTC_CROSSING_CAPACITY;
    pick.crossingPoints = static_cast<FNW_POINT*>(cl_malloc(FTC_CROSSING_CAPACITY * sizeof(FNW_POINT)));
    pick.maxPoints = 352;
    pick.spacing = 8.0;
    return pick.crossingPoints != nullptr && FnwWalkContour(&pick);
  }
};

SCENE& Scene() {
  static SCENE s_Scene;
  return s_Scene;
}

// The anchor: one render of the 1,024 m window holding the whole contour.
void BM_RenderWindow(benchmark::State& state) {
  SCENE& s = Scene();
  if (!s.bReady) {
    state.SkipWithError("no scene");
    return;
  }
  FNW_RENDER r{};
  r.s32Width = r.s32Height = 1024;
  r.s32CentreEasting = s.card.s32OriginE + static_cast<S32>(CENTRE);
  r.s32CentreNorthing = s.card.s32OriginN + static_cast<S32>(CENTRE);
  r.s32DepthColors = 4;
  r.s32ContourLines = 1;
  S32 s32Index = 0;
  for (auto _ : state) {
    PaletteClear(&s.work.palette);
    (void)PaletteColorAdd(&s.work.palette, CL_u32Rgb(64, 64, 64), &s32Index);
    BmClear(&s.work, 0);
    r.dScale = RES;
    CL_BOOL bDataError = FALSE;
    if (!FenwaterToCorvaneImage(&s.work, &r, &bDataError) || bDataError) {
      state.SkipWithError("render failed");
      return;
    }
    benchmark::DoNotOptimize(s.work.pu8Pixels);
  }
  if (GetReadStats()->s32StretchCalls != 16) state.SkipWithError("not 16 tiles");
}
BENCHMARK(BM_RenderWindow)->Unit(benchmark::kMillisecond);

void BM_TraceContour(benchmark::State& state) {
  SCENE& s = Scene();
  if (!s.bReady) {
    state.SkipWithError("no scene");
    return;
  }
  FtcRequest r = s.pick;
  r.state = FTC_STATE_TRACE;
  r.direction = 1;
  r.linePoints = nullptr;
  S32 s32Points = 0;
  for (auto _ : state) {
    r.crossingCount = 0;
    if (!FnwTraceSetUp(&r) || !FnwWalkContour(&r)) {
      state.SkipWithError("trace failed");
      return;
    }
    s32Points = r.lineCount;
    benchmark::DoNotOptimize(r.linePoints);
  }
  // A 2 km ring at 8 m and more apart: some 220 to 250 points.
  if (s32Points < 200 || !r.continuous) state.SkipWithError("the trace did not go round");
  state.counters["points"] = s32Points;
  cl_free(r.linePoints);
}
BENCHMARK(BM_TraceContour)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
