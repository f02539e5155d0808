// Speed of the feature search on a dense card of the chart card writer:
// one 50 km map with 9,600 buoys in point groups, 1,440 contours and 720
// depth areas with holes, the view the whole map (the cursor query a user
// reaches zoomed out over a dense harbour chart). The nearest ten buoys,
// the lines at the cursor and the areas around it (goal: each under 2 ms),
// beside the anchors in the same binary: a plain walk over the same
// features, with and without their coordinate vectors.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "chartcard/cc_writer.h"
#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_featu.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/ch2_mpzoom.h"
#include "chartlib/ch2_search.h"
#include "chartlib/ch2_vector.h"

namespace {

constexpr S32 X0 = 1000000, Y0 = 4000000, SIZE = 50000;
constexpr int LAYERS_PER_KIND = 20;
constexpr int RECORDS_PER_LAYER = 24;
constexpr int MEMBERS = 20;
constexpr int POINTS_PER_RING = 40;

CC_MASK Mask(const char* pcClass) {
  const SINT type = ch2_GetS57TypeFromAcronym(pcClass);
  return CC_MASK{static_cast<U8>(type),
                 0x80000000u >> ch2_PositionOfAttributeInList(type, ch2_GetAttributeCodeFromAcronym("uniqid")), 0};
}

// A closed ring of points around a centre, in file units (a metre each).
CC_COORDS Ring(std::mt19937* g, int cx, int cy, int r, bool bHole) {
  CC_COORDS c;
  for (int i = 0; i < POINTS_PER_RING; ++i) {
    const double a = 6.283185307179586 * i / POINTS_PER_RING;
    const double rr = r * (0.8 + 0.2 * ((*g)() % 100) / 100.0);
    c.points.push_back(CC_XY{static_cast<U16>(cx + rr * std::cos(a)), static_cast<U16>(cy + rr * std::sin(a))});
  }
  c.points.push_back(c.points.front());
  c.bNewRing = bHole;
  return c;
}

CC_CHART sCard() {
  std::mt19937 g(57);
  CC_MAP map;
  map.left = X0;
  map.bottom = Y0;
  map.right = X0 + SIZE;
  map.top = Y0 + SIZE;
  map.s32ResolutionX = map.s32ResolutionY = SIZE;
  const std::vector<CC_MASK> masks = {Mask("BOYLAT"), Mask("DEPCNT"), Mask("DEPARE")};
  U32 id = 1;
  auto ids = [&id] {
    std::vector<U8> v;
    CC_vPutU32(&v, id++);
    return v;
  };
  for (int l = 0; l < 3 * LAYERS_PER_KIND; ++l) {
    CC_LAYER layer;
    layer.u8Code = static_cast<U8>(l % 3 == 0 ? 88 : (l % 3 == 1 ? 37 : 38));
    layer.masks = masks;
    for (int f = 0; f < RECORDS_PER_LAYER; ++f) {
      CC_FEATURE r;
      const int cx = 2000 + static_cast<int>(g() % (SIZE - 4000)), cy = 2000 + static_cast<int>(g() % (SIZE - 4000));
      switch (l % 3) {
        case 0:
          r.u8Type = 42;
          r.u8S57Type = masks[0].u8S57Type;
          for (int k = 0; k < MEMBERS; ++k) {
            CC_MEMBER b;
            b.attributes = ids();
            b.x = X0 + cx + k * 40;
            b.y = Y0 + cy + static_cast<int>(g() % 1000);
            r.members.push_back(b);
          }
          break;
        case 1:
          for (int k = 0; k < 3; ++k) {
            CC_FEATURE line;
            line.u8Type = 32;
            line.u8S57Type = masks[1].u8S57Type;
            line.attributes = ids();
            line.boundary = {Ring(&g, cx, cy, 300 + 400 * k, false)};
            layer.features.push_back(line);
          }
          continue;
        default:
          r.u8Type = 24;
          r.u8S57Type = masks[2].u8S57Type;
          r.attributes = ids();
          r.boundary = {Ring(&g, cx, cy, 1500, false), Ring(&g, cx, cy, 400, true)};
          break;
      }
      layer.features.push_back(r);
    }
    map.layers.push_back(layer);
  }
  CC_CHART chart;
  chart.maps = {map};
  return chart;
}

struct CARD {
  S32 s32Id = -1;
  MAPHEADER2 header{};
};

const CARD& Card() {
  static const CARD card = [] {
    CARD c;
    std::vector<U8> bytes;
    if (!CC_bWriteChart(sCard(), &bytes)) abort();
    char acDir[] = "/tmp/tolvex-bench-XXXXXX";
    if (mkdtemp(acDir) == nullptr) abort();
    const std::string sPath = std::string(acDir) + "/SEARCH.NV2";
    FILE* pf = fopen(sPath.c_str(), "wb");
    if (pf == nullptr || fwrite(bytes.data(), 1, bytes.size(), pf) != bytes.size() || fclose(pf) != 0) abort();
    c.s32Id = static_cast<S32>(U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, sPath.c_str(), CHART_FILETYPE_NV2));
    (void)unlink(sPath.c_str());
    (void)rmdir(acDir);
    MAPDIRECTORY2 dir{0, 1, &c.header};
    const CHARTCONFIG2 cfg{c.s32Id, TRUE, 2};
    U_CHART_CACHE_vArm();
    if (setjmp(*U_CHART_CACHE_pJumpBuffer()) != 0 || ch2_LoadMapDirectory(&cfg, &dir, nullptr) != NV_OK) abort();
    U_CHART_CACHE_vDisarm();
    return c;
  }();
  return card;
}

// The whole map in view, one view pixel a file unit, all layers on.
void vMapContext(MAPCONTEXT2* ctx) {
  (void)ch2_ClearMapHeader(ctx);
  (void)ch2_SetMapHeader(ctx, &Card().header);
  ctx->sMapZoom.iScaling = CH2_ENV_MAX_OVZ;
  ctx->sMapView.sLeftBottomInMM = POINT{X0, Y0};
  ctx->sMapView.sRightTopInMM = POINT{X0 + SIZE, Y0 + SIZE};
  ctx->sMapView.fRange = 1.0;
  ctx->sVideoSize = VIDEOMEMORYSIZE2{SIZE, SIZE};
  (void)ch2_CalcChartView(ctx);
  (void)ch2_SetAllLayersOn(ctx);
}

enum SEARCH { POINTS, LINES, AREAS };

// Cursor positions spread over the map; each search hands out its first
// page (up to ten matches).
void BM_Search(benchmark::State& state) {
  const SEARCH kind = static_cast<SEARCH>(state.range(0));
  static MAPCONTEXT2 ctx{};
  static SEARCHCONTEXT2 sc{};
  vMapContext(&ctx);
  std::mt19937 g(7);
  std::vector<POINT> cursors(64);
  for (POINT& p : cursors) p = POINT{X0 + 2000 + static_cast<S32>(g() % (SIZE - 4000)), Y0 + 2000 + static_cast<S32>(g() % (SIZE - 4000))};
  size_t i = 0;
  U64 u64Matches = 0;
  U_CHART_CACHE_vArm();
  if (setjmp(*U_CHART_CACHE_pJumpBuffer()) != 0) {
    state.SkipWithError("read error");
    return;
  }
  for (auto _ : state) {
    sc = SEARCHCONTEXT2{};
    const POINT p = cursors[i++ % cursors.size()];
    sc.sCriteria.lLongitudeCoordinates = p.x;
    sc.sCriteria.lLatitudeCoordinates = p.y;
    FEATURECONTEXT2 out{};
    for (SINT n = 0; n < CH2_NEAREST; ++n) {
      const SINT first = n == 0 ? 1 : 0;
      const ERRORCODE e = kind == POINTS  ? ch2_FindPoint(&ctx, 0, &out, &sc, first, 1, FALSE)
                          : kind == LINES ? ch2_FindLine(&ctx, 0, &out, &sc, first, 1, FALSE, 0)
                                          : ch2_FindArea(&ctx, 0, &out, &sc, first, 1, FALSE, 0);
      if (e != NV_OK) break;
      ++u64Matches;
    }
  }
  U_CHART_CACHE_vDisarm();
  state.counters["matches"] = static_cast<double>(u64Matches) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Search)->Arg(POINTS)->Arg(LINES)->Arg(AREAS)->Unit(benchmark::kMicrosecond);

// The anchors: every feature of the layers of one geometry, with the same
// filters, and (for lines and areas) their coordinate vectors decoded.
void BM_PlainWalk(benchmark::State& state) {
  const SINT geometry = static_cast<SINT>(state.range(0));
  static MAPCONTEXT2 ctx{};
  static LAYERCONTEXT2 layer{};
  vMapContext(&ctx);
  U64 u64Features = 0;
  U_CHART_CACHE_vArm();
  if (setjmp(*U_CHART_CACHE_pJumpBuffer()) != 0) {
    state.SkipWithError("read error");
    return;
  }
  for (auto _ : state) {
    for (SINT first = 1; ch2_GetLayer(&ctx, &layer, first) == NV_OK; first = 0) {
      if (ch2_GetLayerTypeFromLayerCode(layer.sLayerInformation.ucLayerCode) != geometry) continue;
      FEATURECONTEXT2 feat{};
      while (ch2_GetFeature(&ctx, &layer, &feat, CH2_FILTER_VIEW | CH2_FILTER_ZOOM) == NV_OK) {
        ++u64Features;
        if (geometry == 0) continue;
        VECTORCONTEXT2 vec{};
        MAPDATA2 out{};
        while (layer.usCurrentState != LAYERSTATE_ENDOF_RECORD2) (void)ch2_GetVector(&ctx, &layer, &feat, &vec, &out);
        benchmark::DoNotOptimize(out);
      }
    }
  }
  U_CHART_CACHE_vDisarm();
  state.counters["features"] = static_cast<double>(u64Features) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlainWalk)->Arg(POINTS)->Arg(LINES)->Arg(AREAS)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
