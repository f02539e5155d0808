// Small chart scenes for the presentation's line, point and light tests:
// feature attributes encoded by their storage letters, layers of the chart
// card writer carrying them, and one rendering of such a chart through the
// layer dispatch into a small canvas with the chart fonts and the icon and
// pattern tables installed. A map of W x H metres over W x H file units
// puts a feature at (x, y) metres from the map's corner on image pixel
// (x, y), y upward.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ch2_fixture.h"
#include "chart_attrs.h"
#include "chart_read.h"
#include "chartcard/cc_writer.h"
#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_featu.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/ch2_text.h"
#include "chartlib/gf_font.h"
#include "chartlib/pl_layer.h"
#include "gr_fixture.h"

namespace plscene {

constexpr S32 LEFT = 1000000, BOTTOM = 4000000;

using chartattrs::ATTR;
using chartattrs::Code;
using chartattrs::Display;
using chartattrs::DISPLAY;
using chartattrs::Enum;
using chartattrs::List;
using chartattrs::NotAvailable;
using chartattrs::Number;
using chartattrs::TextId;
using chartattrs::Type;

// Attaches the attributes, failing the test for a wrong one.
inline void AttachOrFail(CC_LAYER* layer, CC_FEATURE* f, const std::vector<ATTR>& attrs) {
  EXPECT_TRUE(chartattrs::Attach(layer, f, attrs))
      << "attributes of " << ch2_GetS57CodeTextPointer(f->u8S57Type) << " in layer " << int{layer->u8Code};
}

inline CC_FEATURE Point(CC_LAYER* layer, const char* s57, S32 x, S32 y, const std::vector<ATTR>& attrs = {},
                        bool bGroup = false) {
  CC_FEATURE f;
  f.u8Type = 40;
  f.u8S57Type = Type(s57);
  f.x = LEFT + x;
  f.y = BOTTOM + y;
  f.bGroupFlag = bGroup;
  AttachOrFail(layer, &f, attrs);
  return f;
}

inline CC_FEATURE Sounding(S32 x, S32 y, double depth) {
  CC_FEATURE f;
  f.u8Type = 44;
  f.u8S57Type = Type("SOUNDG");
  f.x = LEFT + x;
  f.y = BOTTOM + y;
  f.u16Value = CC_u16ValueWord(depth);
  return f;
}

inline CC_FEATURE Line(CC_LAYER* layer, const char* s57, const std::vector<CC_XY>& points,
                       const std::vector<ATTR>& attrs = {}) {
  CC_FEATURE f;
  f.u8Type = 32;
  f.u8S57Type = Type(s57);
  f.boundary = {CC_COORDS{points, false, false}};
  AttachOrFail(layer, &f, attrs);
  return f;
}

inline CC_LAYER Layer(U8 code, U8 unit = 0) {
  CC_LAYER l;
  l.u8Code = code;
  l.u8Unit = unit;
  return l;
}

// The chart fonts in slots 0 to 2 and the presentation's tables, as the
// platform installs them at start; the previous fonts come back after.
class ChartGraphics {
 public:
  ChartGraphics() {
    for (SINT i = 0; i < 3; ++i) m_saved[i] = FontsRack[i];
    (void)fnt_INIT_Vuvedadis06x09(&m_fonts[0]);
    (void)fnt_INIT_Vuvedadis06x11(&m_fonts[1]);
    (void)fnt_INIT_Vuvedadis09x15(&m_fonts[2]);
    for (SINT i = 0; i < 3; ++i) (void)gr_AddFont(&m_fonts[i], i);
    EXPECT_EQ(plt_InstallPatternsAndBitmaps(), NV_OK);
  }
  ~ChartGraphics() {
    for (SINT i = 0; i < 3; ++i) FontsRack[i] = m_saved[i];
  }
  ChartGraphics(const ChartGraphics&) = delete;
  ChartGraphics& operator=(const ChartGraphics&) = delete;

 private:
  std::array<FONT, 3> m_fonts{};
  std::array<const FONT*, 3> m_saved{};
};

struct VIEW {
  double range = 0.25;  // nautical miles: the large icons
  SINT zoomLevel = 0;
  SINT stopAt = 0;  // 0: the checkpoint never stops; n: it stops at its n-th question
  bool bSoundingsOff = false;  // the soundings' feature group off
};

// The map context of the chart's one map with the whole map in view: a
// point's metres and a line's file units both land on the same view pixel.
inline void SetUpMap(MAPCONTEXT2* map, S32 chart, const CC_MAP_LAYOUT& layout, SINT w, SINT h, const VIEW& view) {
  (void)ch2_ClearMapHeader(map);
  EXPECT_TRUE(TEST_CHART_bRead([&] {
    CHARTCONTEXT2 at{chart, layout.u32Header, 0};
    EXPECT_EQ(ch2_ReadMapHeader(&at, 0, &map->sMapHeader), NV_OK);
  }));
  map->sMapHeader.iMapId = 0;
  map->sMapHeader.iChartDeviceId = chart;
  map->sMapHeader.ulAddrOfTheFirstMapLayerRec = layout.u32FirstLayer;
  map->sMapHeader.sEnvLim.iMaxOvz = 15;
  map->sRecordContext.sChartContext.ChartId = chart;
  map->sMapZoom.iScaling = 14;  // one file unit a view pixel
  map->sChartView.iScaling = 0;
  map->sChartView.iZoomLevel = view.zoomLevel;
  map->sMapView.sLeftBottomInMM = {LEFT, BOTTOM};
  map->sMapView.sRightTopInMM = {LEFT + w, BOTTOM + h};
  map->sMapView.fRange = view.range;
  map->sVideoSize.iWidth = w;
  map->sVideoSize.iHeight = h;
}

inline PLT_CONSTDBASE Settings() {
  PLT_CONSTDBASE db{};
  db.DepthUnit = PL_METERS;
  db.ucDepthContour = 255;
  db.DispMode = PL_DISPMODE_DAY;
  db.ChartDetail = PL_DETAILED;
  db.PortogueseSeabedAreaOn = PL_TOGGLE_OFF;
  db.LightSectorsOn = PL_TOGGLE_ON;
  db.PresentationType = PL_TOGGLE_INT;
  return db;
}

// A rendering: the canvas (palette entry i drawn as 0x1000 + i, 0 where
// nothing was drawn) and the status of the last pltr_DrawLayer call.
struct RENDER {
  std::vector<U16> frame;  // rows top first
  SINT w = 0, h = 0;
  ERRORCODE e = NV_OK;
  // Image pixel (x, y), y upward.
  [[nodiscard]] U16 at(SINT x, SINT y) const { return frame[static_cast<size_t>(h - 1 - y) * w + x]; }
  [[nodiscard]] int count(U16 v) const { return static_cast<int>(std::count(frame.begin(), frame.end(), v)); }
  [[nodiscard]] int lit() const { return static_cast<int>(frame.size()) - count(0); }
};

constexpr U16 Pal(SINT i) { return static_cast<U16>(0x1000 + i); }

// Draws every layer of a chart of one w x h map; texts come from the
// chart's first language. `before` may prepare the canvas.
inline RENDER Draw(const std::vector<CC_LAYER>& layers, SINT w, SINT h, const PLT_CONSTDBASE& settings,
                   const VIEW& view = {}, const std::vector<CC_LANGUAGE>& languages = {},
                   const std::function<void(GR_CONTEXT*)>& before = {}) {
  CC_MAP m;
  m.left = LEFT;
  m.bottom = BOTTOM;
  m.right = LEFT + w;
  m.top = BOTTOM + h;
  m.s32ResolutionX = w;
  m.s32ResolutionY = h;
  m.layers = layers;
  CC_CHART chart;
  chart.maps.push_back(m);
  chart.languages = languages;
  std::vector<U8> bytes;
  CC_LAYOUT layout;
  RENDER r;
  r.w = w;
  r.h = h;
  std::string why;
  EXPECT_TRUE(CC_bWriteChart(chart, &bytes, &layout, &why)) << why;
  const TestChartFile file(bytes);
  GrCanvas canvas(w, h);
  if (before) before(&canvas.gc);
  MAPCONTEXT2 map{};
  SetUpMap(&map, file.id(), layout.maps.at(0), w, h, view);
  GP_ROTCONTEXT rot{};
  (void)gr_ResetRotationContext(&rot);
  POINT centre{0, 0};
  PLTK_WINDOWINFO wi{};
  (void)pltr_InitWL(&wi, &canvas.gc, &rot, &centre, &centre);
  plt_SetLayerOnOff(&wi, &map, 2, nullptr, nullptr);
  if (view.bSoundingsOff) wi.pltGroupOn[PL_GROUP_SOUNDINGS] = FALSE;
  static thread_local SINT t_asked, t_stopAt;
  t_asked = 0;
  t_stopAt = view.stopAt;
  wi.pCheckpointFunction = [] { return BOOL{(t_stopAt != 0 && ++t_asked >= t_stopAt) ? TRUE : FALSE}; };
  PLT_CONSTDBASE db = settings;
  db.pRotateInfo = &rot;
  auto rc = std::make_unique<RESOURCECONTEXT2>();
  rc->iChartDeviceId = file.id();
  EXPECT_TRUE(TEST_CHART_bRead([&] {
    if (!languages.empty()) {
      SINT count = 0;
      EXPECT_EQ(ch2_LoadLanguageDirectory(file.id(), rc.get(), &count), NV_OK);
      const UCHAR code[2] = {static_cast<UCHAR>(languages[0].acCode[0]), static_cast<UCHAR>(languages[0].acCode[1])};
      EXPECT_EQ(ch2_SetLanguage(code, rc.get()), NV_OK);
      EXPECT_EQ(ch2_LoadTextResourceTable(rc.get()), NV_OK);
    }
    PL_DRAW_FLAGS flags{};
    for (SINT first = 1, n = 0; n < 40; first = 0, ++n) {
      r.e = pltr_DrawLayer(&wi, &map, rc.get(), &db, first, &flags);
      if (r.e != NV_OK) break;
    }
  }));
  r.frame.resize(static_cast<size_t>(w) * h);
  for (SINT row = 0; row < h; ++row)
    for (SINT x = 0; x < w; ++x) r.frame[static_cast<size_t>(row) * w + x] = canvas.dev(x, row);
  return r;
}

// Reads the first feature of the single layer of a w x h map and hands it
// to fn with its map and layer.
using FEATURE_FN = std::function<void(MAPCONTEXT2*, LAYERCONTEXT2*, FEATURECONTEXT2*)>;
inline void WithFirstFeature(const CC_LAYER& layer, const VIEW& view, const FEATURE_FN& fn, SINT w = 64,
                             SINT h = 64) {
  CC_MAP m;
  m.left = LEFT;
  m.bottom = BOTTOM;
  m.right = LEFT + w;
  m.top = BOTTOM + h;
  m.s32ResolutionX = w;
  m.s32ResolutionY = h;
  m.layers = {layer};
  CC_CHART chart;
  chart.maps.push_back(m);
  std::vector<U8> bytes;
  CC_LAYOUT layout;
  ASSERT_TRUE(CC_bWriteChart(chart, &bytes, &layout));
  const TestChartFile file(bytes);
  MAPCONTEXT2 map{};
  SetUpMap(&map, file.id(), layout.maps.at(0), w, h, view);
  EXPECT_TRUE(TEST_CHART_bRead([&] {
    LAYERCONTEXT2 l{};
    ASSERT_EQ(ch2_GetLayer(&map, &l, 1), NV_OK);
    FEATURECONTEXT2 f{};
    ASSERT_EQ(ch2_GetFeature(&map, &l, &f, CH2_FILTER_VIEW), NV_OK);
    fn(&map, &l, &f);
  }));
}

}  // namespace plscene
