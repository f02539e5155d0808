// Chart card writer and chart library together: written cards read back
// exactly (directory, headers with their scale values, layers in order,
// switched and counted), over a hand-described card and over random
// descriptions; the aerial-photo index's record chain; the demonstration
// card around the simulator's start; and the generator program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>

#include "ch2_fixture.h"
#include "ch2_walk.h"
#include "chartcard/cc_demo.h"
#include "chartcard/cc_random.h"
#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/ch2_mpzoom.h"
#include "chartlib/ch2_text.h"
#include "chartlib/ch2_utils.h"
#include "nav/t_nav_sim.h"
#include "test_support.h"

namespace {

constexpr S32 PLANE_X = 20038300, PLANE_Y = 15433198;

bool bBeyond(S32 v, S32 limit) { return v < -limit || v > limit; }

// The header a map's description should load as, worked out apart from the library.
MAPHEADER2 ExpectedHeader(const CC_MAP& m, SINT chartId, SINT index) {
  MAPHEADER2 h{};
  h.iChartDeviceId = chartId;
  h.iMapId = index;
  h.usMapCode = m.u16Code;
  h.usMapType = m.s16Type;
  h.slLeftInMercatorMeters = m.left;
  h.slBottomInMercatorMeters = m.bottom;
  h.slRightInMercatorMeters = m.right;
  h.slTopInMercatorMeters = m.top;
  h.usMapTitle = m.u16Title;
  h.usMapNotes = m.u16Notes;
  h.slResolutionX = m.s32ResolutionX * 16384;
  h.slResolutionY = m.s32ResolutionY * 16384;
  h.usIntendedUsage = m.u16Usage;
  h.usUsageLimitations = m.u16Limitations;
  h.slRangeUpper = m.s32RangeUpper;
  h.slRangeLower = m.s32RangeLower;
  h.ulAddressOfSpatialDataRecordForMap = m.u32SpatialData;
  h.fMaxField = 6.0;
  h.fMinField = -14.0;
  h.sEnvLim = LIMITS2{6, 14};
  const bool bOff = bBeyond(m.left, PLANE_X) || bBeyond(m.right, PLANE_X) || bBeyond(m.bottom, PLANE_Y + 1) ||
                    bBeyond(m.top, PLANE_Y + 1);
  if (bOff || m.s32ResolutionX <= 0 || m.s32ResolutionY <= 0) return h;
  h.iMaxScale = static_cast<SINT>(std::floor(std::log2(m.s32ResolutionY * 32.0)));
  const double l = std::trunc((m.top - m.bottom) / (static_cast<double>(m.s32ResolutionY) / m.s32ResolutionX));
  if (std::fabs(m.bottom + l) > PLANE_Y) {
    h.fMaxField = 0.0;
    return h;
  }
  h.fMaxField = FieldFromLatitudes(m.bottom, static_cast<S32>(m.bottom + l), h.iMaxScale, h.iMaxScale);
  h.fMinField = FieldFromLatitudes(m.bottom, static_cast<S32>(m.bottom + l), h.iMaxScale, 0);
  return h;
}

void ExpectHeader(const MAPHEADER2& got, const MAPHEADER2& want, const std::string& sWhere) {
  EXPECT_EQ(got.iChartDeviceId, want.iChartDeviceId) << sWhere;
  EXPECT_EQ(got.iMapId, want.iMapId) << sWhere;
  EXPECT_EQ(got.iMaxScale, want.iMaxScale) << sWhere;
  EXPECT_EQ(got.usMapCode, want.usMapCode) << sWhere;
  EXPECT_EQ(got.usMapType, want.usMapType) << sWhere;
  EXPECT_EQ(got.slLeftInMercatorMeters, want.slLeftInMercatorMeters) << sWhere;
  EXPECT_EQ(got.slBottomInMercatorMeters, want.slBottomInMercatorMeters) << sWhere;
  EXPECT_EQ(got.slRightInMercatorMeters, want.slRightInMercatorMeters) << sWhere;
  EXPECT_EQ(got.slTopInMercatorMeters, want.slTopInMercatorMeters) << sWhere;
  EXPECT_EQ(got.usMapTitle, want.usMapTitle) << sWhere;
  EXPECT_EQ(got.usMapNotes, want.usMapNotes) << sWhere;
  EXPECT_EQ(got.slResolutionX, want.slResolutionX) << sWhere;
  EXPECT_EQ(got.slResolutionY, want.slResolutionY) << sWhere;
  EXPECT_EQ(got.usIntendedUsage, want.usIntendedUsage) << sWhere;
  EXPECT_EQ(got.usUsageLimitations, want.usUsageLimitations) << sWhere;
  EXPECT_EQ(got.slRangeUpper, want.slRangeUpper) << sWhere;
  EXPECT_EQ(got.slRangeLower, want.slRangeLower) << sWhere;
  EXPECT_EQ(got.ulAddressOfSpatialDataRecordForMap, want.ulAddressOfSpatialDataRecordForMap) << sWhere;
  EXPECT_FLOAT_EQ(got.fMaxField, want.fMaxField) << sWhere;
  EXPECT_FLOAT_EQ(got.fMinField, want.fMinField) << sWhere;
  EXPECT_EQ(got.sEnvLim.iMaxScale, 6) << sWhere;
  EXPECT_EQ(got.sEnvLim.iMaxOvz, 14) << sWhere;
}

struct VIEW {
  POINT lb, rt;
};

// Outcodes of a box's corners against the view, as the walk must test them.
bool bTouches(const CC_BOX32& b, const VIEW& v) {
  auto code = [&](S32 x, S32 y) {
    S32 left = v.lb.x, right = v.rt.x;
    if (right < left) {
      x = nv_AllAround(x);
      left = nv_AllAround(left);
      right = nv_AllAround(right);
    }
    return (y > v.rt.y ? 1 : 0) | (y < v.lb.y ? 2 : 0) | (x > right ? 4 : 0) | (x < left ? 8 : 0);
  };
  return (code(b.x1, b.y1) & code(b.x2, b.y2)) == 0;
}

// The layers a walk over the view must return, in order.
void ExpectedWalk(const std::vector<CC_LAYER>& layers, const VIEW& v, std::vector<const CC_LAYER*>* pOut) {
  for (const CC_LAYER& l : layers) {
    if (l.u8Type == 18) pOut->push_back(&l);
    if (l.u8Type == 19 && bTouches(l.box, v)) ExpectedWalk(l.children, v, pOut);
  }
}

bool bDepthLike(U8 c) {
  return (c >= 36 && c <= 39) || (c >= 112 && c <= 115) || (c >= 140 && c <= 143) || (c >= 180 && c <= 183);
}

// Walks the map's layers over the view and checks each against its description.
void CheckWalk(S32 chartId, const MAPHEADER2& header, const CC_MAP& map, const VIEW& v, const std::string& sWhere) {
  MAPCONTEXT2 ctx{};
  (void)ch2_ClearMapHeader(&ctx);
  (void)ch2_SetMapHeader(&ctx, &header);
  ctx.sMapView.sLeftBottomInMM = v.lb;
  ctx.sMapView.sRightTopInMM = v.rt;
  ctx.sRecordContext.sChartContext.ChartId = chartId;
  std::vector<const CC_LAYER*> want;
  ExpectedWalk(map.layers, v, &want);
  std::vector<LAYERCONTEXT2> got;
  std::vector<SINT> firstTypes;
  std::vector<std::vector<WALKED>> features;
  std::vector<ERRORCODE> featureEnds;
  LAYERCONTEXT2 layer{};
  ERRORCODE e = NV_OK;
  ASSERT_TRUE(TEST_CHART_bRead([&] {
    for (SINT first = 1; (e = ch2_GetLayer(&ctx, &layer, first)) == NV_OK && got.size() <= want.size(); first = 0) {
      got.push_back(layer);
      RECORDCONTEXT2 rc{};
      (void)SetRecordContext(&rc, chartId, layer.sLayerInformation.ulAddressOfFirstFeatureRecord);
      firstTypes.push_back(GetRecordTypeAndLength(&rc));
      // Every feature of the layer, on copies so the layer walk goes on.
      MAPCONTEXT2 walk = ctx;
      LAYERCONTEXT2 walkLayer = layer;
      features.emplace_back();
      featureEnds.push_back(WalkFeatures(&walk, &walkLayer, 0, &features.back()));
    }
  })) << sWhere;
  EXPECT_EQ(e, CH2_WARN_NO_MORE_LAYERS) << sWhere;
  ASSERT_EQ(got.size(), want.size()) << sWhere;
  for (size_t i = 0; i < want.size(); ++i) {
    const CC_LAYER& w = *want[i];
    const MAPLAYER2& g = got[i].sLayerInformation;
    const std::string s = sWhere + " layer " + std::to_string(i);
    EXPECT_EQ(g.ucLayerCode, w.u8Code) << s;
    EXPECT_EQ(g.usLayerDescription, w.u16Description) << s;
    EXPECT_EQ(g.ulAddressOfSpatialDataRecordOrCategoryOfAnnotation, w.u32SpatialOrCategory) << s;
    EXPECT_EQ(g.slLimitLower, w.s32Lower) << s;
    EXPECT_EQ(g.slLimitUpper, w.s32Upper) << s;
    const UCHAR unit = bDepthLike(w.u8Code) && w.u8Unit < 3 ? static_cast<UCHAR>(w.u8Unit + 2) : 0;
    EXPECT_EQ(got[i].ucUnitOfMeasure, unit) << s;
    EXPECT_EQ(firstTypes[i], w.features.empty() ? 0 : w.features[0].u8Type) << s << ": its feature chain";
    std::vector<WALKED> wantFeatures;
    ExpectedFeatures(w.features, &wantFeatures);
    EXPECT_EQ(featureEnds[i], CH2_WARN_NO_MORE_FEATURES) << s;
    ExpectSameFeatures(features[i], wantFeatures, s);
    std::map<U8, std::pair<U32, U32>> masks;
    for (const CC_MASK& m : w.masks) masks[m.u8S57Type] = {m.u32Mask1, m.u32Mask2};
    for (int t = 0; t < 256; ++t) {
      const auto it = masks.find(static_cast<U8>(t));
      const std::pair<U32, U32> m = it == masks.end() ? std::pair<U32, U32>{0, 0} : it->second;
      ASSERT_EQ(g.sAttributesPresentMask[t].ulAttributeBitMask1, m.first) << s << " object type " << t;
      ASSERT_EQ(g.sAttributesPresentMask[t].ulAttributeBitMask2, m.second) << s << " object type " << t;
    }
  }
}

// The count and depth list the map's leading layer records give.
void CheckCount(S32 chartId, const MAPHEADER2& header, const CC_MAP& map, const std::string& sWhere) {
  UINT16 count = 0;
  std::vector<S32> list(4, CH2_LIMIT_NONE);
  S32 last = CH2_LIMIT_NONE;
  auto push = [&](S32 v) {
    list.insert(list.begin(), v);
    list.pop_back();
    last = v;
  };
  for (const CC_LAYER& l : map.layers) {
    if (l.u8Type != 18) break;
    ++count;
    if (l.u8Code != 38) continue;
    if (l.s32Lower == CH2_LIMIT_NONE || l.s32Lower == CH2_LIMIT_NONE_TOO) {
      if (last != 0) push(0);
    } else if (l.s32Lower != 0 || l.s32Upper != 0) {
      const double f = l.u8Unit == 1 ? 0.3048000000012192 : (l.u8Unit == 2 ? 1.8280867578532185 : 1.0);
      const S32 v = static_cast<S32>(l.s32Lower * f);
      if (v != last) push(v);
    }
  }
  MAPCONTEXT2 ctx{};
  (void)ch2_SetMapHeader(&ctx, &header);
  ERRORCODE e = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_CountLayers(&ctx); })) << sWhere;
  const bool bEmpty = map.layers.empty();
  EXPECT_EQ(e, bEmpty ? CH2_WARN_NO_MORE_LAYERS : NV_OK) << sWhere;
  EXPECT_EQ(ctx.usNumberOfLayers, count) << sWhere;
  EXPECT_EQ(std::vector<S32>(ctx.slDepthValuesList, ctx.slDepthValuesList + 4), list) << sWhere;
  (void)chartId;
}

// Loads the written chart's directory and checks every map of the description.
// Every text of every language, by the index of each, and the port-services
// directory's addresses.
void CheckTexts(S32 chartId, const CC_CHART& chart, const CC_LAYOUT& layout, const std::string& sWhere) {
  auto rc = std::make_unique<RESOURCECONTEXT2>();
  rc->iChartDeviceId = chartId;
  SINT count = -1;
  ERRORCODE e = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_LoadLanguageDirectory(chartId, rc.get(), &count); })) << sWhere;
  EXPECT_EQ(e, chart.languages.empty() ? CH2_ERR_NO_LANGUAGE_DIRECTORY : NV_OK) << sWhere;
  ASSERT_EQ(count, static_cast<SINT>(std::min<size_t>(chart.languages.size(), CH2_LANGUAGES))) << sWhere;
  std::vector<UCHAR> buf(256);
  for (SINT li = 0; li < count; ++li) {
    const CC_LANGUAGE& l = chart.languages[static_cast<size_t>(li)];
    rc->usCurrentlySelectedLanguage = static_cast<UINT16>(li);  // codes may repeat
    ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_LoadTextResourceTable(rc.get()); })) << sWhere;
    ASSERT_EQ(e, NV_OK) << sWhere;
    for (const CC_TEXT& t : l.texts) {
      UINT16 n = 256;
      ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_GetResourceText(t.u16Id, rc.get(), buf.data(), &n); })) << sWhere;
      const std::string s = sWhere + " language " + std::to_string(li) + " text " + std::to_string(t.u16Id);
      EXPECT_EQ(e, NV_OK) << s;
      EXPECT_EQ(n, t.bytes.size()) << s;
      const size_t copied = l.u8Unicode == 1 ? t.bytes.size() & ~size_t{1} : t.bytes.size();
      EXPECT_EQ(std::string(buf.begin(), buf.begin() + static_cast<long>(copied)), t.bytes.substr(0, copied)) << s;
    }
  }
  BLUEPAGESCONTEXT2 bp{};
  std::vector<UINT32> addresses;
  ASSERT_TRUE(TEST_CHART_bRead([&] {
    e = ch2_LoadBluePagesDirectory(chartId, &bp);
    UINT32 a = 0;
    for (SINT first = 1; ch2_GetBluePagesAddress(&bp, &a, first) == NV_OK && addresses.size() < 100; first = 0)
      addresses.push_back(a);
  })) << sWhere;
  const bool bPorts = chart.bPortDirectory || !chart.portTables.empty();
  EXPECT_EQ(e, bPorts ? NV_OK : CH2_WARN_NO_PORT_DIRECTORY) << sWhere;
  EXPECT_EQ(addresses, layout.portTables) << sWhere;
}

void CheckChart(const CC_CHART& chart, const std::vector<U8>& bytes, const std::vector<VIEW>& views,
                const std::string& sWhere) {
  const TestChartFile f(bytes);
  ASSERT_GE(f.id(), 0);
  if (chart.u32Signature == CH2_CHART_SIGNATURE) {
    std::vector<U8> again;
    CC_LAYOUT layout{};
    ASSERT_TRUE(CC_bWriteChart(chart, &again, &layout)) << sWhere;
    CheckTexts(f.id(), chart, layout, sWhere);
  }
  const CHARTCONFIG2 cfg{f.id(), TRUE, 2};
  SINT count = -1, loaded = -1;
  ERRORCODE eCount = 0, eLoad = 0;
  std::vector<MAPHEADER2> headers(chart.maps.size());
  MAPDIRECTORY2 dir{0, static_cast<SINT>(headers.size()), headers.data()};
  ASSERT_TRUE(TEST_CHART_bRead([&] {
    eCount = ch2_GetMapDirectoryCount(&cfg, &count);
    (void)ch2_ClearMapDirectory(&dir);
    eLoad = ch2_LoadMapDirectory(&cfg, &dir, &loaded);
  })) << sWhere;
  if (!chart.bMapDirectory) {
    EXPECT_EQ(eCount, CH2_ERR_NO_MAP_DIRECTORY) << sWhere;
    EXPECT_EQ(eLoad, CH2_ERR_NO_MAP_DIRECTORY) << sWhere;
    return;
  }
  ASSERT_EQ(eCount, NV_OK) << sWhere;
  ASSERT_EQ(count, static_cast<SINT>(chart.maps.size())) << sWhere;
  ASSERT_EQ(eLoad, NV_OK) << sWhere;
  ASSERT_EQ(loaded, count) << sWhere;
  for (size_t i = 0; i < chart.maps.size(); ++i) {
    const std::string s = sWhere + " map " + std::to_string(i);
    const CC_MAP& m = chart.maps[i];
    ExpectHeader(headers[i], ExpectedHeader(m, f.id(), static_cast<SINT>(i)), s);
    for (const VIEW& v : views) CheckWalk(f.id(), headers[i], m, v, s);
    CheckCount(f.id(), headers[i], m, s);
  }
}

const VIEW WHOLE_PLANE{{-PLANE_X, -PLANE_Y}, {PLANE_X, PLANE_Y}};

// A hand-described card of two maps.
CC_CHART TwoMaps() {
  CC_CHART c;
  auto layer = [](U8 code, S32 lower, S32 upper, U8 unit = 0) {
    CC_LAYER l;
    l.u8Code = code;
    l.s32Lower = lower;
    l.s32Upper = upper;
    l.u8Unit = unit;
    return l;
  };
  CC_MAP a;
  a.u16Code = 11;
  a.s16Type = -2;
  a.left = 1000000;
  a.bottom = 4000000;
  a.right = 1100000;
  a.top = 4100000;
  a.u16Title = 20;
  a.u16Notes = 21;
  a.s32ResolutionX = a.s32ResolutionY = 2048;
  a.u16Usage = 5;
  a.s32RangeUpper = 8;
  a.s32RangeLower = 2;
  a.u32SpatialData = 0xABCD;
  for (S32 lower : {20, 50, 100}) a.layers.push_back(layer(38, lower, lower * 2, 1));
  CC_LAYER land = layer(62, CH2_LIMIT_NONE, CH2_LIMIT_NONE);
  land.masks = {{74, 0xC0000000u, 0}, {29, 1, 2}};
  CC_FEATURE area;
  area.u8Type = 24;
  area.u8S57Type = 74;
  area.boundary = {CC_COORDS{{{0, 0}, {100, 0}, {100, 100}, {0, 0}}, false, false}};
  CC_FEATURE gone = area;
  gone.bDeleted = true;
  land.features = {gone, area};
  a.layers.push_back(land);
  CC_LAYER harbour;
  harbour.u8Type = 19;
  harbour.box = CC_BOX32{1040000, 4040000, 1060000, 4060000};
  harbour.children = {layer(88, 0, 0), layer(140, 10, 20, 2)};
  a.layers.push_back(harbour);
  CC_LAYER west;
  west.u8Type = 19;
  west.box = CC_BOX32{0, 4000000, 10000, 4100000};
  west.children = {layer(176, 0, 0)};
  a.layers.push_back(west);
  CC_LAYER pier = layer(137, 0, 0);
  pier.u8Width = 4;
  a.layers.push_back(pier);
  CC_LAYER eleven = layer(61, 0, 0);
  eleven.u8Width = CC_WIDTH_4_AS_11;
  a.layers.push_back(eleven);
  c.maps.push_back(a);

  CC_MAP b;
  b.u16Code = 12;
  b.left = 19000000;
  b.right = -19000000;  // across 180 degrees
  b.bottom = -300000;
  b.top = 200000;
  b.s32ResolutionX = 40000;
  b.s32ResolutionY = 9000;
  b.u8Width = 2;
  b.layers = {layer(60, 0, 0), layer(38, CH2_LIMIT_NONE, CH2_LIMIT_NONE), layer(37, 30, 30)};
  c.maps.push_back(b);
  c.languages.resize(1);
  c.languages[0].texts = {{20, "Bay"}, {21, "Notes"}};
  c.portTables = {{1, 2, 3}};
  return c;
}

TEST(ChartCard, TwoMapsReadBackExactly) {
  const CC_CHART chart = TwoMaps();
  std::vector<U8> bytes;
  CC_LAYOUT layout{};
  std::string sWhy;
  ASSERT_TRUE(CC_bWriteChart(chart, &bytes, &layout, &sWhy)) << sWhy;
  // The searched chain goes through two links and passes a deleted directory.
  ASSERT_GT(layout.u32Directory, layout.u32DeletedDirectory);
  ASSERT_NE(layout.u32TopLink, 0u);
  CheckChart(chart, bytes, {WHOLE_PLANE, VIEW{{1045000, 4045000}, {1050000, 4050000}}}, "two maps");

  // Layers in order, switched on and off, and counted.
  const TestChartFile f(bytes);
  std::vector<MAPHEADER2> headers(2);
  MAPDIRECTORY2 dir{0, 2, headers.data()};
  const CHARTCONFIG2 cfg{f.id(), TRUE, 2};
  ASSERT_TRUE(TEST_CHART_bRead([&] { ASSERT_EQ(ch2_LoadMapDirectory(&cfg, &dir, nullptr), NV_OK); }));
  MAPCONTEXT2 ctx{};
  (void)ch2_ClearMapHeader(&ctx);
  (void)ch2_SetMapHeader(&ctx, &headers[0]);
  ctx.sMapView.sLeftBottomInMM = POINT{1045000, 4045000};
  ctx.sMapView.sRightTopInMM = POINT{1050000, 4050000};
  (void)ch2_SetAllLayersOff(&ctx);
  (void)ch2_SetLayerOn(&ctx, 38);
  (void)ch2_SetLayerOn(&ctx, 140);
  (void)ch2_SetLayerOn(&ctx, 176);
  std::vector<int> codes, on;
  ERRORCODE eCount = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] {
    eCount = ch2_CountLayers(&ctx);
    LAYERCONTEXT2 layer{};
    for (SINT first = 1; ch2_GetLayer(&ctx, &layer, first) == NV_OK; first = 0) {
      codes.push_back(layer.sLayerInformation.ucLayerCode);
      if (ch2_LayerMatching(&ctx, layer.sLayerInformation.ucLayerCode, 0, FALSE) != 0)
        on.push_back(layer.sLayerInformation.ucLayerCode);
    }
  }));
  EXPECT_EQ(codes, (std::vector<int>{38, 38, 38, 62, 88, 140, 137, 61})) << "the west group skipped";
  EXPECT_EQ(on, (std::vector<int>{38, 38, 38, 140}));
  EXPECT_EQ(eCount, NV_OK);
  EXPECT_EQ(ctx.usNumberOfLayers, 4) << "up to the first group";
  EXPECT_EQ(std::vector<S32>(ctx.slDepthValuesList, ctx.slDepthValuesList + 4),
            (std::vector<S32>{30, 15, 6, CH2_LIMIT_NONE}))
      << "feet limits in metres, newest first";

  // The zoom of the map across 180 degrees is sound all the same.
  MAPCONTEXT2 b{};
  (void)ch2_SetMapHeader(&b, &headers[1]);
  EXPECT_EQ(ch2_CalcMapZoom(&b, 10, 800, 480), NV_OK);
  EXPECT_EQ(b.sMapZoom.fMmPixX, CH2_fSingle(2076600.0 / (40000 * 16384.0)));
}

TEST(ChartCard, RandomDescriptionsReadBackExactly) {
  for (U32 seed = 1; seed <= 300; ++seed) {
    const CC_CHART chart = CC_sRandomChart(seed);
    std::vector<U8> bytes;
    std::string sWhy;
    ASSERT_TRUE(CC_bWriteChart(chart, &bytes, nullptr, &sWhy)) << "seed " << seed << ": " << sWhy;
    // A view somewhere, across 180 degrees now and then.
    const S32 x = static_cast<S32>((seed * 2654435761u) % 40000000) - PLANE_X;
    const S32 y = static_cast<S32>((seed * 40503u) % 30000000) - PLANE_Y;
    const S32 w = 1000 + static_cast<S32>((seed * 7919u) % 5000000);
    VIEW v{{x, y}, {x + w > PLANE_X ? x + w - 40076600 : x + w, std::min(PLANE_Y, y + w)}};
    CheckChart(chart, bytes, {WHOLE_PLANE, v}, "seed " + std::to_string(seed));
    if (HasFatalFailure()) return;
  }
}

// ---- a harbour card: features with their attributes and names in three languages ----

// Attribute values of one feature, in the position order of its class.
struct STORED {
  const char* pcAcronym;
  std::vector<U8> bytes;
};

// The attribute bytes and the mask of the values given.
std::pair<std::vector<U8>, CC_MASK> Attributes(const char* pcClass, const std::vector<STORED>& values) {
  const SINT type = ch2_GetS57TypeFromAcronym(pcClass);
  std::vector<std::pair<SINT, const STORED*>> byPosition;
  for (const STORED& v : values)
    byPosition.emplace_back(ch2_PositionOfAttributeInList(type, ch2_GetAttributeCodeFromAcronym(v.pcAcronym)), &v);
  std::sort(byPosition.begin(), byPosition.end());
  std::vector<U8> bytes;
  CC_MASK mask{static_cast<U8>(type), 0, 0};
  for (const auto& [p, v] : byPosition) {
    EXPECT_GE(p, 0) << v->pcAcronym << " of " << pcClass;
    bytes.insert(bytes.end(), v->bytes.begin(), v->bytes.end());
    if (p < 32) mask.u32Mask1 |= 0x80000000u >> p;
    else mask.u32Mask2 |= 0x80000000u >> (p - 32);
  }
  return {bytes, mask};
}

TEST(ChartCard, HarbourCardReadsBackExactly) {
  CC_CHART chart;
  CC_MAP m;
  m.left = 1000000;
  m.bottom = 4000000;
  m.right = 1020000;
  m.top = 4020000;
  m.s32ResolutionX = m.s32ResolutionY = 20000;
  auto xy = [&](S32 x, S32 y) { return CC_xyToFile(m, m.left + x, m.bottom + y); };
  // Depth area 5 to 10 m (feet layer) and its contour.
  CC_LAYER depth;
  depth.u8Code = 38;
  depth.u8Unit = 1;
  const auto depare = Attributes("DEPARE", {{"DRVAL1", {50, 0, 0, 0}}, {"DRVAL2", {100, 0, 0, 0}}});
  depth.masks = {depare.second};
  CC_FEATURE area;
  area.u8Type = 24;
  area.u8S57Type = depare.second.u8S57Type;
  area.attributes = depare.first;
  area.boundary = {CC_COORDS{{xy(0, 0), xy(5000, 0), xy(5000, 5000), xy(0, 0)}, false, false},
                   CC_COORDS{{xy(1000, 1000), xy(2000, 1000), xy(1000, 1000)}, true, true}};
  depth.features = {area};
  CC_LAYER contour;
  contour.u8Code = 37;
  const auto depcnt = Attributes("DEPCNT", {{"VALDCO", {100, 0, 0, 0}}});
  contour.masks = {depcnt.second};
  CC_FEATURE line;
  line.u8Type = 32;
  line.u8S57Type = depcnt.second.u8S57Type;
  line.attributes = depcnt.first;
  line.boundary = {CC_COORDS{{xy(0, 100), xy(3000, 130), xy(6000, 90)}, false, false}};
  contour.features = {line};
  // Soundings sharing their attributes.
  CC_LAYER soundings;
  soundings.u8Code = 140;
  const auto soundg = Attributes("SOUNDG", {{"EXPSOU", {1}}, {"TECSOU", {1, 3}}});
  soundings.masks = {soundg.second};
  CC_FEATURE group;
  group.u8Type = 45;
  group.u8S57Type = soundg.second.u8S57Type;
  group.attributes = soundg.first;
  for (S32 i = 0; i < 5; ++i) {
    CC_MEMBER s;
    s.x = m.left + 100 + 900 * i;
    s.y = m.bottom + 2000 + 37 * i;
    s.u16Value = CC_u16ValueWord(4.5 + i);
    group.members.push_back(s);
  }
  soundings.features = {group};
  // A lateral buoy and a light, named.
  CC_LAYER navaids;
  navaids.u8Code = 88;
  const auto boylat = Attributes("BOYLAT", {{"BOYSHP", {2}}, {"CATLAM", {1}}, {"COLOUR", {2, 3, 1}}, {"OBJNAM", {100, 0}}});
  const auto lights = Attributes("LIGHTS", {{"COLOUR", {1, 3}}, {"LITCHR", {2}}, {"SIGPER", {40, 0}}, {"OBJNAM", {101, 0}}});
  navaids.masks = {boylat.second, lights.second};
  CC_FEATURE buoy;
  buoy.u8Type = 40;
  buoy.u8S57Type = boylat.second.u8S57Type;
  buoy.attributes = boylat.first;
  buoy.x = m.left + 2500;
  buoy.y = m.bottom + 2600;
  CC_FEATURE light;
  light.u8Type = 42;
  light.u8S57Type = lights.second.u8S57Type;
  CC_MEMBER lm;
  lm.attributes = lights.first;
  lm.x = m.left + 4000;
  lm.y = m.bottom + 4100;
  light.members = {lm};
  navaids.features = {buoy, light};
  m.layers = {depth, contour, soundings, navaids};
  chart.maps = {m};
  const std::vector<std::pair<const char*, std::vector<std::string>>> names = {
      {"en", {"Harbour buoy", "Pier light"}}, {"de", {"Hafentonne", "Molenfeuer"}}, {"fr", {"Bouee du port", "Feu"}}};
  for (const auto& [code, texts] : names) {
    CC_LANGUAGE l;
    l.acCode[0] = code[0];
    l.acCode[1] = code[1];
    l.texts = {{100, texts[0]}, {101, texts[1]}};
    chart.languages.push_back(l);
  }
  chart.portTables = {{9, 9, 9}};
  std::vector<U8> bytes;
  ASSERT_TRUE(CC_bWriteChart(chart, &bytes));
  // Features, vectors and raw attribute bytes read back as the round trips check them.
  CheckChart(chart, bytes, {WHOLE_PLANE}, "harbour");

  // Every attribute decoded, and the names in each language.
  const TestChartFile f(bytes);
  std::vector<MAPHEADER2> headers(1);
  MAPDIRECTORY2 dir{0, 1, headers.data()};
  const CHARTCONFIG2 cfg{f.id(), TRUE, 2};
  auto rc = std::make_unique<RESOURCECONTEXT2>();
  rc->iChartDeviceId = f.id();
  struct DECODED {
    UINT16 code;
    ERRORCODE e;
    ATTRIBUTEINFO2 info;
  };
  std::vector<DECODED> decoded;
  decoded.reserve(64);
  std::vector<double> values;
  values.reserve(16);
  SINT count = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] {
    ASSERT_EQ(ch2_LoadMapDirectory(&cfg, &dir, nullptr), NV_OK);
    ASSERT_EQ(ch2_LoadLanguageDirectory(f.id(), rc.get(), &count), NV_OK);
    MAPCONTEXT2 ctx{};
    (void)ch2_SetMapHeader(&ctx, &headers[0]);
    ctx.sRecordContext.sChartContext.ChartId = f.id();
    LAYERCONTEXT2 layer{};
    for (SINT first = 1; ch2_GetLayer(&ctx, &layer, first) == NV_OK; first = 0) {
      FEATURECONTEXT2 feat{};
      while (ch2_GetFeature(&ctx, &layer, &feat, 0) == NV_OK) {
        if (feat.usRecordTypeOfFeature == CH2_REC_SOUNDING_GROUP) values.push_back(feat.sFeatureRecordInfo.fValue);
        ATTRIBUTEINFO2 out{};
        for (SINT a = 1; decoded.size() < 64; a = 0) {
          const ERRORCODE e = ch2_GetAttribute(&ctx, &feat, &out, a);
          if (e == CH2_WARN_NO_MORE_ATTRIBUTES) break;
          decoded.push_back(DECODED{out.usAttributeCode, e, out});
        }
      }
    }
  }));
  ASSERT_EQ(count, 3);
  EXPECT_EQ(values, (std::vector<double>{4.5, 5.5, 6.5, 7.5, 8.5}));
  auto code = [](const char* a) { return ch2_GetAttributeCodeFromAcronym(a); };
  // In walk order: the depth area, the contour, five soundings, the buoy, the light.
  std::vector<UINT16> codes;
  for (const DECODED& d : decoded) {
    codes.push_back(d.code);
    EXPECT_EQ(d.e, NV_OK) << d.code;
  }
  std::vector<UINT16> want = {code("DRVAL1"), code("DRVAL2"), code("VALDCO")};
  for (int i = 0; i < 5; ++i) want.insert(want.end(), {code("EXPSOU"), code("TECSOU")});
  want.insert(want.end(), {code("BOYSHP"), code("CATLAM"), code("COLOUR"), code("OBJNAM")});
  want.insert(want.end(), {code("COLOUR"), code("LITCHR"), code("OBJNAM"), code("SIGPER")});
  ASSERT_EQ(codes, want);
  EXPECT_DOUBLE_EQ(decoded[0].info.uAttributeValue.fFloat, 5.0);
  EXPECT_EQ(decoded[0].info.ucUnitOfMeasure, CH2_UNIT_FEET) << "the layer's depth unit";
  EXPECT_DOUBLE_EQ(decoded[1].info.uAttributeValue.fFloat, 10.0);
  EXPECT_DOUBLE_EQ(decoded[2].info.uAttributeValue.fFloat, 10.0);
  EXPECT_EQ(decoded[2].info.ucUnitOfMeasure, CH2_UNIT_METRES);
  EXPECT_EQ(decoded[3].info.uAttributeValue.ucEnum, 1);
  EXPECT_EQ(decoded[4].info.uAttributeValue.sList.iNoInList, 1);
  EXPECT_STREQ(ch2_GetAttributeEnumText(code("BOYSHP"), decoded[13].info.uAttributeValue.ucEnum), "Can (cylindrical)");
  EXPECT_EQ(decoded[15].info.uAttributeValue.sList.iNoInList, 2);
  EXPECT_STREQ(ch2_GetAttributeEnumText(code("COLOUR"), decoded[15].info.uAttributeValue.sList.ucAttributeListValue[0]),
               "Red");
  EXPECT_DOUBLE_EQ(decoded[20].info.uAttributeValue.fFloat, 0.4) << "hundredths of a second";
  const UINT32 buoyName = decoded[16].info.uAttributeValue.ulResourceId;
  const UINT32 lightName = decoded[19].info.uAttributeValue.ulResourceId;
  EXPECT_EQ(decoded[16].info.ucAttributeType, CH2_ATTR_TEXT_ID);
  for (size_t li = 0; li < names.size(); ++li) {
    ASSERT_EQ(ch2_SetLanguage(reinterpret_cast<const UCHAR*>(names[li].first), rc.get()), NV_OK);
    std::vector<UCHAR> buf(64);
    std::string got[2];
    ASSERT_TRUE(TEST_CHART_bRead([&] {
      ASSERT_EQ(ch2_LoadTextResourceTable(rc.get()), NV_OK);
      for (int k = 0; k < 2; ++k) {
        UINT16 n = 64;
        ASSERT_EQ(ch2_GetResourceText(k == 0 ? buoyName : lightName, rc.get(), buf.data(), &n), NV_OK);
        got[k].assign(buf.begin(), buf.begin() + n);
      }
    }));
    EXPECT_EQ(got[0], names[li].second[0]);
    EXPECT_EQ(got[1], names[li].second[1]);
  }
}

TEST(ChartCard, AerialIndexChainsItsRecords) {
  CC_AERIAL_INDEX index;
  index.chartInfo.assign(126, 0x5A);
  CC_PHOTO p;
  p.left = 10;
  p.bottom = 20;
  p.right = 30;
  p.top = 40;
  p.u8Extras = 2;
  p.sPath = "A/B.JPG";
  CC_PHOTO_ITEM one{false, p, {}, {}};
  CC_PHOTO_ITEM group{true, {}, CC_BOX32{1, 2, 3, 4}, {one, one}};
  index.items = {one, group, one};
  std::vector<U8> bytes;
  ASSERT_TRUE(CC_bWriteAerialIndex(index, &bytes));
  const TestChartFile f(bytes, CHART_FILETYPE_AP);
  std::vector<SINT> types;
  U32 signature = 0, firstPhoto = 0, skip = 0, afterGroup = 0;
  U32 infoLength = 0, photoLength = 0;
  std::vector<U8> path(7);
  ASSERT_TRUE(TEST_CHART_bRead([&] {
    RECORDCONTEXT2 rc{};
    CHARTCONTEXT2 c{f.id(), 4, 0};
    signature = ch2_ReadLong(&c);
    (void)SetRecordContext(&rc, f.id(), 0);
    types.push_back(GetRecordTypeAndLength(&rc));
    infoLength = rc.ulRecordLength;
    types.push_back(GetNextRecordTypeAndLength(&rc));
    firstPhoto = ch2_ReadLong(&rc.sChartContext);
    (void)SetRecordPointer(&rc, firstPhoto);
    types.push_back(GetRecordTypeAndLength(&rc));
    photoLength = rc.ulRecordLength;
    MoveRecordPointer(&rc, 52 + 1 + 32 + 1);
    (void)ch2_ReadBlock(path.data(), 7, &rc.sChartContext);
    types.push_back(GetNextRecordTypeAndLength(&rc));
    MoveRecordPointer(&rc, 16);
    skip = ch2_ReadLong(&rc.sChartContext);
    types.push_back(GetNextRecordTypeAndLength(&rc));
    types.push_back(GetNextRecordTypeAndLength(&rc));
    NextRecord(&rc);
    afterGroup = rc.sChartContext.Address;
    types.push_back(GetRecordTypeAndLength(&rc));
    types.push_back(GetNextRecordTypeAndLength(&rc));
  }));
  EXPECT_EQ(signature, AP_CHART_SIGNATURE);
  EXPECT_EQ(types, (std::vector<SINT>{16, 4, 17, 19, 17, 17, 17, 0}));
  EXPECT_EQ(infoLength, 130u) << "the shortest chart information the reader takes";
  EXPECT_EQ(photoLength, 53u + 32u + 1u + 7u);
  EXPECT_EQ(std::string(path.begin(), path.end()), "A/B.JPG");
  EXPECT_EQ(skip, afterGroup) << "the group's skip address is the record after its photos";
}

// ---- the demonstration card ----

bool bInsidePolygon(const std::vector<CC_XY>& ring, double x, double y) {
  bool bIn = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const double xi = ring[i].x, yi = ring[i].y, xj = ring[j].x, yj = ring[j].y;
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) bIn = !bIn;
  }
  return bIn;
}

TEST(ChartCard, DemonstrationChartLiesAroundTheSimulatorsStart) {
  CC_CHART chart;
  ASSERT_TRUE(CC_bDemoChart(T_NAV_SIM_START, &chart));
  POINT start{};
  ASSERT_EQ(nv_DegrToMeter(&T_NAV_SIM_START, &start), NV_OK);
  ASSERT_EQ(chart.maps.size(), 3u);
  EXPECT_EQ(chart.languages.size(), 3u);
  std::vector<U8> bytes;
  ASSERT_TRUE(CC_bWriteChart(chart, &bytes));
  CheckChart(chart, bytes, {WHOLE_PLANE, VIEW{{start.x - 500, start.y - 500}, {start.x + 500, start.y + 500}}},
             "demonstration");
  for (const CC_MAP& m : chart.maps) {
    EXPECT_LT(m.left, start.x - 1000);
    EXPECT_GT(m.right, start.x);
    EXPECT_LT(m.bottom, start.y);
    EXPECT_GT(m.top, start.y + 1000);
    // The boat's square course, 1 km north and west of the start, is off the land.
    const CC_LAYER* land = nullptr;
    for (const CC_LAYER& l : m.layers)
      if (l.u8Code == 62) land = &l;
    ASSERT_NE(land, nullptr);
    const std::vector<CC_XY>& ring = land->features.at(0).boundary.at(0).points;
    for (S32 dx = -1000; dx <= 0; dx += 100) {
      for (S32 dy = 0; dy <= 1000; dy += 100) {
        const CC_XY p = CC_xyToFile(m, start.x + dx, start.y + dy);
        EXPECT_FALSE(bInsidePolygon(ring, p.x, p.y)) << "map " << m.u16Code << " at " << dx << ", " << dy;
      }
    }
    // Depth areas come first: the map's depth list holds the band limits.
    EXPECT_EQ(m.layers.front().u8Code, 38);
  }
}

int RunGenerator(const std::string& sArgs) {
  const int n = std::system((std::string(TOLVEX_GEN_CHARTCARD) + " " + sArgs + " 2>/dev/null").c_str());
  return WIFEXITED(n) ? WEXITSTATUS(n) : -1;
}

std::vector<U8> ReadFile(const std::string& sPath) {
  std::ifstream in(sPath, std::ios::binary);
  return std::vector<U8>(std::istreambuf_iterator<char>(in), {});
}

TEST(ChartCard, GeneratorWritesTheCardFolder) {
  const std::string sDir = TEST_sTempDir();
  ASSERT_EQ(RunGenerator(sDir), 0);
  const std::vector<U8> demo = ReadFile(sDir + "/VUVEDADI/CHARTS/DEMO.NV2");
  CC_CHART chart;
  ASSERT_TRUE(CC_bDemoChart(T_NAV_SIM_START, &chart));
  std::vector<U8> bytes;
  ASSERT_TRUE(CC_bWriteChart(chart, &bytes));
  EXPECT_EQ(demo, bytes) << "the demonstration card around the simulator's start";

  ASSERT_EQ(RunGenerator(sDir + " --center -33.85,151.25 --name SYDNEY"), 0);
  ASSERT_TRUE(CC_bDemoChart(POSITION{-33.85, 151.25}, &chart));
  ASSERT_TRUE(CC_bWriteChart(chart, &bytes));
  EXPECT_EQ(ReadFile(sDir + "/VUVEDADI/CHARTS/SYDNEY.NV2"), bytes);

  ASSERT_EQ(RunGenerator(sDir + " --random 7"), 0);
  ASSERT_TRUE(CC_bWriteChart(CC_sRandomChart(7, CC_SMALL_LIMITS), &bytes));
  EXPECT_EQ(ReadFile(sDir + "/VUVEDADI/CHARTS/RANDOM.NV2"), bytes);

  const struct {
    const char* pcArgs;
    int status;
  } bad[] = {{"", 1},
             {"--center 1,2", 1},
             {"DIR --center 95,0", 1},
             {"DIR --center 10", 1},
             {"DIR --center 10,200", 1},
             {"DIR --name TOOLONGNAME", 1},
             {"DIR --name A.B", 1},
             {"DIR --random -1", 1},
             {"DIR --bogus 1", 1},
             {"DIR --center", 1},
             {"/proc/no/such/folder", 2}};
  for (const auto& b : bad) {
    std::string s = b.pcArgs;
    if (s.rfind("DIR", 0) == 0) s.replace(0, 3, sDir);
    EXPECT_EQ(RunGenerator(s), b.status) << b.pcArgs;
  }
  (void)std::system(("rm -rf '" + sDir + "'").c_str());
}

}  // namespace
