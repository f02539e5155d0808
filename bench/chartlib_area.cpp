// Speed of the chart presentation's area layer on a full 800 x 480 pane of
// generated land and depth areas (an island's coast and eight depth
// contours, each a ring of 3000 vertices, the outer ones reaching far past
// the pane), read from a card of the chart card writer and drawn through
// the layer dispatch with the safety depth colouring every depth area;
// beside the anchor, the same polygons filled in one colour by the polygon
// fill alone from memory. Goal: the area layer within 3x of the anchor.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "chart/u_chart_cache.h"
#include "chartcard/cc_writer.h"
#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/gl_polyf.h"
#include "chartlib/pl_area.h"
#include "chartlib/pl_layer.h"
#include "pane_contours.h"

namespace {

using bench_pane::CONTOURS;
using bench_pane::PANE_H;
using bench_pane::PANE_W;
using bench_pane::contour;
constexpr SINT ORIGIN = 2000;  // file units left of and below the pane
constexpr UCHAR SAFETY_METRES = 50;  // every depth area shallower than this is painted


CC_COORDS Block(const std::vector<SINT>& ring, bool bNewRing) {
  CC_COORDS c;
  for (size_t i = 0; i + 1 < ring.size(); i += 2)
    c.points.push_back(CC_XY{static_cast<U16>(ring[i] + ORIGIN), static_cast<U16>(ring[i + 1] + ORIGIN)});
  c.bNewRing = bNewRing;
  return c;
}

CC_CHART Card(const std::vector<std::vector<SINT>>& contours) {
  CC_MAP m;
  m.left = 1000000;
  m.bottom = 4000000;
  m.right = m.left + 10000;
  m.top = m.bottom + 10000;
  CC_FEATURE land;
  land.u8Type = 24;
  land.u8S57Type = static_cast<U8>(ch2_GetS57TypeFromAcronym("LNDARE"));
  land.boundary = {Block(contours[0], false)};
  CC_LAYER landLayer;
  landLayer.u8Code = 62;
  landLayer.features.push_back(land);
  m.layers.push_back(landLayer);
  for (SINT k = 1; k < CONTOURS; ++k) {
    CC_FEATURE depth;
    depth.u8Type = 24;
    depth.u8S57Type = static_cast<U8>(ch2_GetS57TypeFromAcronym("DEPARE"));
    depth.boundary = {Block(contours[k], false), Block(contours[k - 1], true)};
    CC_LAYER l;
    l.u8Code = 38;
    l.s32Lower = (k - 1) * 50;
    l.s32Upper = k * 50;
    l.features.push_back(depth);
    m.layers.push_back(l);
  }
  CC_CHART c;
  c.maps.push_back(m);
  return c;
}

struct SCENE {
  std::vector<std::vector<SINT>> contours;
  std::vector<U32> image = std::vector<U32>(static_cast<size_t>(PANE_W / 2) * PANE_H);
  std::vector<S32> work = std::vector<S32>(static_cast<size_t>(GL_nPolyFillWords(PANE_W, PANE_H)));
  std::vector<S32> mask = std::vector<S32>(work.size());
  std::unique_ptr<GL_POLYFILL> pf = std::make_unique<GL_POLYFILL>();
  GR_CONTEXT gc{};
  S32 s32Chart = -1;
  U32 u32FirstLayer = 0;
  SCENE() {
    for (SINT k = 0; k < CONTOURS; ++k) contours.push_back(contour(k));
    (void)gr_InitGC(&gc, PANE_W, PANE_H, reinterpret_cast<VSCREENPTR>(image.data()));
    std::vector<U8> bytes;
    CC_LAYOUT layout;
    if (!CC_bWriteChart(Card(contours), &bytes, &layout)) abort();
    u32FirstLayer = layout.maps.at(0).u32FirstLayer;
    char acDir[] = "/tmp/tolvex-bench-XXXXXX";
    if (mkdtemp(acDir) == nullptr) abort();
    const std::string sPath = std::string(acDir) + "/AREA.NV2";
    FILE* pfile = fopen(sPath.c_str(), "wb");
    if (pfile == nullptr || fwrite(bytes.data(), 1, bytes.size(), pfile) != bytes.size() || fclose(pfile) != 0)
      abort();
    s32Chart = static_cast<S32>(U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, sPath.c_str(), CHART_FILETYPE_NV2));
    (void)unlink(sPath.c_str());
    (void)rmdir(acDir);
  }
};

BOOLEAN bGoOn() { return FALSE; }
BOOL bNeverStop() { return FALSE; }

void BM_PaneOneColourFillAnchor(benchmark::State& state) {
  SCENE s;
  GL_POLYFILL* pf = s.pf.get();
  for (auto _ : state) {
    (void)gr_PolyFillInit(pf, PANE_W, PANE_H, s.work.data());
    for (SINT k = 0; k < CONTOURS; ++k) {
      (void)gr_PolyFillStart(pf, nullptr, 1);
      (void)gr_PolyFillAddVertices(pf, s.contours[k].data(), static_cast<SINT>(s.contours[k].size() / 2));
      if (k > 0)
        (void)gr_PolyFillAddVertices(pf, s.contours[k - 1].data(), static_cast<SINT>(s.contours[k - 1].size() / 2));
      if (gr_PolyFillProcess(pf, bGoOn) != GR_OK) continue;
      (void)gr_PolyFillDraw(pf, &s.gc, GR_DIRECT_COLOUR(static_cast<COLOR>(0x1000 + k)), bGoOn);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PaneOneColourFillAnchor)->Unit(benchmark::kMillisecond);

void BM_PaneAreaLayer(benchmark::State& state) {
  SCENE s;
  GP_ROTCONTEXT rot{};
  (void)gr_ResetRotationContext(&rot);
  POINT centreRel{0, 0}, centrePixel{0, 0};
  PLTK_WINDOWINFO wi{};
  (void)pltr_InitWL(&wi, &s.gc, &rot, &centreRel, &centrePixel);
  wi.pCheckpointFunction = bNeverStop;
  PLT_CONSTDBASE db{};
  db.DepthUnit = PL_METERS;
  db.ucSafetyContour = SAFETY_METRES;
  db.pRotateInfo = &rot;
  db.pPolyFillDescr = s.pf.get();
  db.DispMode = PL_DISPMODE_DAY;
  db.ChartDetail = PL_DETAILED;
  db.PortogueseSeabedAreaOn = PL_TOGGLE_OFF;
  RESOURCECONTEXT2 rc{};
  static MAPCONTEXT2 map;
  static SINT layers;
  static ERRORCODE e;
  map = MAPCONTEXT2{};
  (void)ch2_ClearMapHeader(&map);
  map.sMapHeader.iChartDeviceId = s.s32Chart;
  map.sMapHeader.ulAddrOfTheFirstMapLayerRec = s.u32FirstLayer;
  map.sMapHeader.sEnvLim.iMaxOvz = 1;
  map.sRecordContext.sChartContext.ChartId = s.s32Chart;
  map.sChartView.ulViewOrigX = ORIGIN;
  map.sChartView.ulViewOrigY = ORIGIN;
  map.sVideoSize.iWidth = PANE_W;
  map.sVideoSize.iHeight = PANE_H;
  plt_SetLayerOnOff(&wi, &map, 2, nullptr, nullptr);
  for (auto _ : state) {
    (void)gr_PolyFillInit(s.pf.get(), PANE_W, PANE_H, s.work.data());
    PL_DRAW_FLAGS flags{};
    layers = 0;
    e = NV_OK;
    U_CHART_CACHE_vArm();
    if (setjmp(*U_CHART_CACHE_pJumpBuffer()) != 0) abort();
    for (SINT first = 1; e == NV_OK; first = 0, ++layers) e = pltr_DrawLayer(&wi, &map, &rc, &db, first, &flags);
    U_CHART_CACHE_vDisarm();
    if (e != CH2_WARN_NO_MORE_LAYERS || layers != CONTOURS + 1) abort();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PaneAreaLayer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
