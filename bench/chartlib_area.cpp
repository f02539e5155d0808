// Speed of the chart presentation's area layer on a full 800 x 480 pane of
// generated land and depth areas (an island's coast and eight depth
// contours, each a ring of 3000 vertices, the outer ones reaching far past
// the pane), read from a card of the chart card writer and drawn through
// the layer dispatch with the safety depth colouring every depth area;
// beside the anchor, the same polygons filled in one colour by the polygon
// fill alone from memory. Goal: the area layer within 3x of the anchor.
//
// Every layer of a dense pane beside the same anchor: the areas, the coast
// and the depth contours stroked along them, roads, cables and a railway,
// a sounding every 24 pixels, sixty buoys with topmarks and sectored
// lights (sectors on), wrecks, rocks, seabed letters and landmarks. Goal:
// within 6x of the anchor.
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
#include "chart_attrs.h"
#include "chartlib/gf_font.h"
#include "chartlib/pl_layer.h"
#include "pane_card.h"
#include "pane_contours.h"

namespace {

using bench_pane::CONTOURS;
using bench_pane::Card;
using bench_pane::ORIGIN;
using bench_pane::PANE_H;
using bench_pane::PANE_W;
using bench_pane::contour;
constexpr UCHAR SAFETY_METRES = 50;  // every depth area shallower than this is painted


CC_CHART DenseCard(const std::vector<std::vector<SINT>>& contours);

struct SCENE {
  std::vector<std::vector<SINT>> contours;
  std::vector<U32> image = std::vector<U32>(static_cast<size_t>(PANE_W / 2) * PANE_H);
  std::vector<S32> work = std::vector<S32>(static_cast<size_t>(GL_nPolyFillWords(PANE_W, PANE_H)));
  std::vector<S32> mask = std::vector<S32>(work.size());
  std::unique_ptr<GL_POLYFILL> pf = std::make_unique<GL_POLYFILL>();
  GR_CONTEXT gc{};
  S32 s32Chart = -1;
  U32 u32FirstLayer = 0;
  U32 u32Header = 0;
  explicit SCENE(bool bDense = false) {
    for (SINT k = 0; k < CONTOURS; ++k) contours.push_back(contour(k));
    (void)gr_InitGC(&gc, PANE_W, PANE_H, reinterpret_cast<VSCREENPTR>(image.data()));
    std::vector<U8> bytes;
    CC_LAYOUT layout;
    if (!CC_bWriteChart(bDense ? DenseCard(contours) : Card(contours), &bytes, &layout)) abort();
    u32FirstLayer = layout.maps.at(0).u32FirstLayer;
    u32Header = layout.maps.at(0).u32Header;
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

// ---- the dense pane ----
using namespace chartattrs;
constexpr S32 MAP_LEFT = 1000000, MAP_BOTTOM = 4000000, MAP_SIZE = 10000;  // metres = file units

// A polyline of pane pixels in blocks of at most 100 points sharing joints.
CC_VECTOR Polyline(const std::vector<SINT>& xy) {
  CC_VECTOR v;
  const size_t n = xy.size() / 2;
  for (size_t i = 0; i + 1 < n; i += 99) {
    CC_COORDS block;
    for (size_t k = i; k < n && k <= i + 99; ++k)
      block.points.push_back(CC_XY{static_cast<U16>(xy[2 * k] + ORIGIN), static_cast<U16>(xy[2 * k + 1] + ORIGIN)});
    v.push_back(block);
  }
  return v;
}

CC_FEATURE LineOf(CC_LAYER* l, const char* s57, const std::vector<SINT>& xy, const std::vector<ATTR>& attrs = {}) {
  CC_FEATURE f;
  f.u8Type = 32;
  f.u8S57Type = Type(s57);
  f.boundary = Polyline(xy);
  if (!Attach(l, &f, attrs)) abort();
  return f;
}

CC_FEATURE PointAt(CC_LAYER* l, const char* s57, SINT x, SINT y, const std::vector<ATTR>& attrs = {},
                   bool bGroup = false) {
  CC_FEATURE f;
  f.u8Type = 40;
  f.u8S57Type = Type(s57);
  f.x = MAP_LEFT + ORIGIN + x;
  f.y = MAP_BOTTOM + ORIGIN + y;
  f.bGroupFlag = bGroup;
  if (!Attach(l, &f, attrs)) abort();
  return f;
}

CC_LAYER LayerOf(U8 code) {
  CC_LAYER l;
  l.u8Code = code;
  return l;
}

CC_CHART DenseCard(const std::vector<std::vector<SINT>>& contours) {
  CC_CHART c = Card(contours);
  CC_MAP& m = c.maps[0];
  m.right = m.left + MAP_SIZE;
  m.top = m.bottom + MAP_SIZE;
  m.s32ResolutionX = m.s32ResolutionY = MAP_SIZE;
  CC_LAYER coast = LayerOf(61), depth = LayerOf(37), roads = LayerOf(121), cables = LayerOf(25), rail = LayerOf(109);
  coast.features.push_back(LineOf(&coast, "COALNE", contours[0]));
  for (SINT k = 1; k < CONTOURS; ++k)
    depth.features.push_back(LineOf(&depth, "DEPCNT", contours[k], {Number("VALDCO", 5.0 * k)}));
  for (SINT r = 0; r < 6; ++r) {
    std::vector<SINT> road;
    for (SINT i = 0; i <= 40; ++i) {
      road.push_back(300 + 5 * i);
      road.push_back(200 + 12 * r + static_cast<SINT>(std::lround(8 * std::sin(i * 0.4 + r))));
    }
    roads.features.push_back(LineOf(&roads, "roaedg", road, {Enum("catroa", static_cast<U8>(1 + r % 3))}));
  }
  cables.features.push_back(LineOf(&cables, "CBLSUB", {0, 40, 799, 120}));
  cables.features.push_back(LineOf(&cables, "CBLSUB", {0, 420, 799, 360}));
  rail.features.push_back(LineOf(&rail, "COALNE", {340, 150, 460, 330}));
  CC_LAYER soundings = LayerOf(140);
  for (SINT y = 12; y < PANE_H; y += 24) {
    for (SINT x = 12; x < PANE_W; x += 24) {
      CC_FEATURE f;
      f.u8Type = 44;
      f.u8S57Type = Type("SOUNDG");
      f.x = MAP_LEFT + ORIGIN + x;
      f.y = MAP_BOTTOM + ORIGIN + y;
      f.u16Value = CC_u16ValueWord(((x * 7 + y * 3) % 450) / 10.0 - 2.0);
      soundings.features.push_back(f);
    }
  }
  CC_LAYER navaids = LayerOf(88), wrecks = LayerOf(176), rocks = LayerOf(124), seabed = LayerOf(84),
           landmarks = LayerOf(64);
  for (SINT i = 0; i < 60; ++i) {
    const SINT x = 20 + (i * 131) % 760, y = 20 + (i * 71) % 440;
    const U8 colour = i % 2 == 0 ? 3 : 4;
    navaids.features.push_back(PointAt(&navaids, "BOYLAT", x, y, {List("COLOUR", {colour}), Enum("BOYSHP", 2)}, true));
    navaids.features.push_back(
        PointAt(&navaids, "TOPMAR", x, y, {List("COLOUR", {colour}), Enum("TOPSHP", static_cast<U8>(1 + i % 7))}, true));
    navaids.features.push_back(PointAt(&navaids, "LIGHTS", x, y,
                                       {List("COLOUR", {colour}), List("LITVIS", {static_cast<U8>(i % 4 == 0 ? 3 : 1)}),
                                        Number("SECTR1", (i * 37) % 360), Number("SECTR2", (i * 37 + 120) % 360),
                                        Number("VALNMR", i % 20)}));
  }
  for (SINT i = 0; i < 40; ++i) {
    wrecks.features.push_back(PointAt(&wrecks, "WRECKS", 15 + (i * 97) % 770, 15 + (i * 53) % 450,
                                      {Enum("CATWRK", static_cast<U8>(1 + i % 5))}));
    rocks.features.push_back(PointAt(&rocks, "UWTROC", 25 + (i * 89) % 750, 25 + (i * 61) % 430,
                                     {Enum("WATLEV", static_cast<U8>(1 + i % 5))}));
  }
  for (SINT i = 0; i < 60; ++i)
    seabed.features.push_back(PointAt(&seabed, "SBDARE", 10 + (i * 113) % 780, 10 + (i * 47) % 460,
                                      {List("NATSUR", {static_cast<U8>(1 + i % 18)})}));
  for (SINT i = 0; i < 30; ++i)
    landmarks.features.push_back(PointAt(&landmarks, "LNDMRK", 30 + (i * 83) % 740, 30 + (i * 29) % 420,
                                         {List("CATLMK", {static_cast<U8>(1 + i % 20)}), List("FUNCTN", {20})}));
  for (CC_LAYER* l : {&coast, &depth, &roads, &cables, &rail, &soundings, &seabed, &rocks, &wrecks, &landmarks,
                      &navaids})
    m.layers.push_back(*l);
  return c;
}
constexpr SINT DENSE_LAYERS = CONTOURS + 11;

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

// The chart fonts and the presentation's tables, as the platform installs them.
void vInstallGraphics() {
  static FONT s_aFonts[3];
  (void)fnt_INIT_Vuvedadis06x09(&s_aFonts[0]);
  (void)fnt_INIT_Vuvedadis06x11(&s_aFonts[1]);
  (void)fnt_INIT_Vuvedadis09x15(&s_aFonts[2]);
  for (SINT i = 0; i < 3; ++i) (void)gr_AddFont(&s_aFonts[i], i);
  if (plt_InstallPatternsAndBitmaps() != NV_OK) abort();
  // A palette of distinct colours, so that every pass writes what it draws.
  static COLOR s_aPalette[64];
  for (SINT i = 0; i < 64; ++i) s_aPalette[i] = static_cast<COLOR>((i * 0x2B7D) ^ 0x5A5A);
  s_aPalette[0] = 0x0000;
  s_aPalette[15] = 0xFFFF;
  (void)gr_SetColorPalette(s_aPalette);
}

void BM_PaneEveryLayer(benchmark::State& state) {
  vInstallGraphics();
  SCENE s(true);
  GP_ROTCONTEXT rot{};
  (void)gr_ResetRotationContext(&rot);
  POINT centreRel{0, 0}, centrePixel{0, 0};
  PLTK_WINDOWINFO wi{};
  (void)pltr_InitWL(&wi, &s.gc, &rot, &centreRel, &centrePixel);
  wi.pCheckpointFunction = bNeverStop;
  PLT_CONSTDBASE db{};
  db.DepthUnit = PL_METERS;
  db.ucDepthContour = 255;
  db.ucSafetyContour = SAFETY_METRES;
  db.pRotateInfo = &rot;
  db.pPolyFillDescr = s.pf.get();
  db.LightSectorsOn = PL_TOGGLE_ON;
  db.PresentationType = PL_TOGGLE_INT;
  db.DispMode = PL_DISPMODE_DAY;
  db.ChartDetail = PL_DETAILED;
  db.PortogueseSeabedAreaOn = PL_TOGGLE_OFF;
  static RESOURCECONTEXT2 rc;
  static MAPCONTEXT2 map;
  static SINT layers;
  static ERRORCODE e;
  map = MAPCONTEXT2{};
  U_CHART_CACHE_vArm();
  if (setjmp(*U_CHART_CACHE_pJumpBuffer()) != 0) abort();
  (void)ch2_ClearMapHeader(&map);
  CHARTCONTEXT2 at{s.s32Chart, s.u32Header, 0};
  if (ch2_ReadMapHeader(&at, 0, &map.sMapHeader) != NV_OK) abort();
  U_CHART_CACHE_vDisarm();
  map.sMapHeader.iMapId = 0;
  map.sMapHeader.iChartDeviceId = s.s32Chart;
  map.sMapHeader.ulAddrOfTheFirstMapLayerRec = s.u32FirstLayer;
  map.sMapHeader.sEnvLim.iMaxOvz = 15;
  map.sRecordContext.sChartContext.ChartId = s.s32Chart;
  // One file unit (a metre) a pixel, the pane ORIGIN units in from the corner.
  map.sMapZoom.iScaling = 14;
  map.sMapView.sPointScreenOrg = {ORIGIN * CH2_PIXELS_PER_UNIT, ORIGIN * CH2_PIXELS_PER_UNIT};
  map.sMapView.sLeftBottomInMM = {MAP_LEFT + ORIGIN, MAP_BOTTOM + ORIGIN};
  map.sMapView.sRightTopInMM = {MAP_LEFT + ORIGIN + PANE_W, MAP_BOTTOM + ORIGIN + PANE_H};
  map.sMapView.fRange = 0.25;  // zoomed in: the large icons
  map.sChartView.ulViewOrigX = ORIGIN;
  map.sChartView.ulViewOrigY = ORIGIN;
  map.sVideoSize.iWidth = PANE_W;
  map.sVideoSize.iHeight = PANE_H;
  plt_SetLayerOnOff(&wi, &map, 2, nullptr, nullptr);
  rc.iChartDeviceId = s.s32Chart;
  for (auto _ : state) {
    (void)gr_PolyFillInit(s.pf.get(), PANE_W, PANE_H, s.work.data());
    PL_DRAW_FLAGS flags{};
    layers = 0;
    e = NV_OK;
    U_CHART_CACHE_vArm();
    if (setjmp(*U_CHART_CACHE_pJumpBuffer()) != 0) abort();
    for (SINT first = 1; e == NV_OK; first = 0, ++layers) e = pltr_DrawLayer(&wi, &map, &rc, &db, first, &flags);
    U_CHART_CACHE_vDisarm();
    if (e != CH2_WARN_NO_MORE_LAYERS || layers != DENSE_LAYERS + 1) abort();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PaneEveryLayer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
