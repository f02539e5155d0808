// The area layer's draw descriptors: the layers' default passes, the night
// rules, depth areas against the safety depth, and the class rules read from
// a feature's attributes, with the descriptor's room of ten passes held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ch2_fixture.h"
#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_featu.h"
#include "chartlib/pl_area.h"
#include "chartlib/pl_layer.h"
#include "chartlib/pl_util.h"
#include "test_support.h"

namespace {

PLT_CONSTDBASE Db(UCHAR safety = 0, PL_DEPTHUNIT unit = PL_METERS, PL_DISPLAYMODE mode = PL_DISPMODE_DAY) {
  PLT_CONSTDBASE db{};
  db.DepthUnit = unit;
  db.ucSafetyContour = safety;
  db.DispMode = mode;
  db.PortogueseSeabedAreaOn = PL_TOGGLE_OFF;
  db.ChartDetail = PL_DETAILED;
  return db;
}

// A feature without attribute data: only the layer's row and the rules
// that read nothing apply.
PL_AREA_DESCR Plain(UCHAR code, const PLT_CONSTDBASE& db, UCHAR s57 = 0, SLONG lower = 0, SLONG upper = 0,
                    UCHAR unit = CH2_UNIT_METRES) {
  MAPCONTEXT2 map{};
  FEATURECONTEXT2 feat{};
  feat.sFeatureRecordInfo.ucS57Type = s57;
  const PL_AREA_CONTEXT ctx{code, lower, upper, unit, &db};
  PL_AREA_DESCR d{};
  EXPECT_EQ(pl_ProcessAreaData(&map, &feat, &ctx, &d), NV_OK);
  return d;
}

TEST(AreaDescriptor, LayerDefaultsAndNightRules) {
  struct CASE {
    UCHAR code;
    PL_DISPLAYMODE mode;
    PL_AREA_KIND kind;
    S64 borders;  // -1: none, else the first border's colour
    S64 fills;    // -1: none, else the first fill's colour
  };
  const CASE cases[] = {
      {2, PL_DISPMODE_DAY, PL_AREA_NOTHING, -1, -1},  // a layer not drawn
      {10, PL_DISPMODE_DAY, PL_AREA_BORDER, 13, -1},
      {10, PL_DISPMODE_NIGHT, PL_AREA_BORDER, 13, -1},  // magenta stays at night
      {14, PL_DISPMODE_DAY, PL_AREA_FILL_AND_BORDER, 10, 13},
      {58, PL_DISPMODE_DAY, PL_AREA_FILL_AND_BORDER, 0, 15},
      {58, PL_DISPMODE_NIGHT, PL_AREA_FILL_AND_BORDER, 15, 15},  // black border drawn white
      {62, PL_DISPMODE_DAY, PL_AREA_FILL, -1, 3},
      {158, PL_DISPMODE_DAY, PL_AREA_BORDER, 0, -1},  // its deep-water fill dropped
      {158, PL_DISPMODE_NIGHT, PL_AREA_FILL_AND_BORDER, 15, 0},
      {166, PL_DISPMODE_DAY, PL_AREA_FILL, -1, S64{PL_DIRECT(0x9F20)}},
      {254, PL_DISPMODE_DAY, PL_AREA_NOTHING, -1, -1},
  };
  for (const CASE& c : cases) {
    const PL_AREA_DESCR d = Plain(c.code, Db(0, PL_METERS, c.mode));
    const std::string s = "layer " + std::to_string(c.code) + " mode " + std::to_string(c.mode);
    EXPECT_EQ(d.kind, c.kind) << s;
    ASSERT_EQ(d.borderCount, c.borders < 0 ? 0 : 1) << s;
    ASSERT_EQ(d.fillCount, c.fills < 0 ? 0 : 1) << s;
    if (c.borders >= 0) {
      EXPECT_EQ(d.border[0].colour, static_cast<GL_COLOUR>(c.borders)) << s;
    }
    if (c.fills >= 0) {
      EXPECT_EQ(d.fill[0].colour, static_cast<GL_COLOUR>(c.fills)) << s;
    }
  }
  EXPECT_EQ(plt_GetAreaLayerColor(62), 3u);
  EXPECT_EQ(plt_GetAreaLayerColor(14), 13u);
}

TEST(AreaDescriptor, DepthAreasAgainstTheSafetyDepth) {
  constexpr SLONG NONE = 0x7FFFFFFF;
  struct CASE {
    const char* name;
    UCHAR safety;
    PL_DEPTHUNIT user;
    UCHAR layerUnit;
    SLONG lower, upper;
    SINT colour;  // -1: not filled
  };
  const CASE cases[] = {
      {"drying, safety off", 0, PL_METERS, CH2_UNIT_METRES, -20, 0, 2},
      {"deep, safety off", 0, PL_METERS, CH2_UNIT_METRES, 0, 50, -1},
      {"0-5 m under 10 m", 10, PL_METERS, CH2_UNIT_METRES, 0, 50, 6},
      {"5-20 m about 10 m", 10, PL_METERS, CH2_UNIT_METRES, 50, 200, 14},
      {"5-8 m under 10 m", 10, PL_METERS, CH2_UNIT_METRES, 50, 80, 6},
      {"20-50 m below 10 m", 10, PL_METERS, CH2_UNIT_METRES, 200, 500, -1},
      {"10 m on the limit", 10, PL_METERS, CH2_UNIT_METRES, 100, 200, -1},
      {"5 m to unbounded", 10, PL_METERS, CH2_UNIT_METRES, 50, NONE, 6},
      {"unbounded lower", 10, PL_METERS, CH2_UNIT_METRES, NONE, NONE, 6},
      {"feet safety, metre layer", 33, PL_FEET, CH2_UNIT_METRES, 50, 200, 14},
      {"feet safety, metre layer, deep", 33, PL_FEET, CH2_UNIT_METRES, 110, 200, -1},
  };
  for (const CASE& c : cases) {
    const PL_AREA_DESCR d = Plain(38, Db(c.safety, c.user), 0, c.lower, c.upper, c.layerUnit);
    if (c.colour < 0) {
      EXPECT_EQ(d.kind, PL_AREA_NOTHING) << c.name;
      EXPECT_EQ(d.fillCount, 0) << c.name;
    } else {
      EXPECT_EQ(d.kind, PL_AREA_FILL) << c.name;
      ASSERT_EQ(d.fillCount, 1) << c.name;
      EXPECT_EQ(d.fill[0].colour, static_cast<GL_COLOUR>(c.colour)) << c.name;
      EXPECT_EQ(d.fill[0].patternIndex, PL_PATTERN_NONE) << c.name;
    }
  }
  // At night deep water is painted black rather than left to the background.
  const PL_AREA_DESCR night = Plain(38, Db(10, PL_METERS, PL_DISPMODE_NIGHT), 0, 200, 500);
  ASSERT_EQ(night.fillCount, 1);
  EXPECT_EQ(night.fill[0].colour, 0u);
  // A dredged area keeps its dotted border on top of the colouring.
  const PL_AREA_DESCR drg = Plain(38, Db(10), PL_S57_DRGARE, 0, 50);
  EXPECT_EQ(drg.kind, PL_AREA_FILL_AND_BORDER);
  EXPECT_EQ(drg.border[0].dash, 4);
  EXPECT_EQ(drg.fill[0].colour, 6u);
}

// A feature of the class carrying list attributes (acronym, values), read
// back from a chart file, and its descriptor on the layer.
struct LIST_ATTR {
  const char* acronym;
  std::vector<U8> values;
};

struct GUARDED {
  PL_AREA_DESCR d;
  U8 guard[64];
};

ERRORCODE Describe(UCHAR code, const char* s57, std::vector<LIST_ATTR> attrs, GUARDED* out) {
  const UCHAR type = static_cast<UCHAR>(ch2_GetS57TypeFromAcronym(s57));
  std::sort(attrs.begin(), attrs.end(), [type](const LIST_ATTR& a, const LIST_ATTR& b) {
    return ch2_PositionOfAttributeInList(type, ch2_GetAttributeCodeFromAcronym(a.acronym)) <
           ch2_PositionOfAttributeInList(type, ch2_GetAttributeCodeFromAcronym(b.acronym));
  });
  ATTRIBUTESPRESENT2 mask{0, 0};
  std::vector<U8> bytes;
  for (const LIST_ATTR& a : attrs) {
    const SINT p = ch2_PositionOfAttributeInList(type, ch2_GetAttributeCodeFromAcronym(a.acronym));
    EXPECT_GE(p, 0) << a.acronym;
    if (p < 32)
      mask.ulAttributeBitMask1 |= 0x80000000u >> p;
    else
      mask.ulAttributeBitMask2 |= 1u << (63 - p);
    EXPECT_EQ(ch2_GetAttributeStorageType(ch2_GetAttributeCodeFromAcronym(a.acronym)), 'L') << a.acronym;
    bytes.push_back(static_cast<U8>(a.values.size()));
    bytes.insert(bytes.end(), a.values.begin(), a.values.end());
  }
  ChartImage im;
  const U32 first = im.here();
  std::vector<U8> body;  // type, zoom, attribute bytes, position
  body.push_back(type);
  body.push_back(0x0F);
  body.push_back(static_cast<U8>(bytes.size()));
  for (U8 b : bytes) body.push_back(b);
  body.resize(body.size() + 8, 0);
  (void)im.record(U8{40}, body);
  (void)im.link(CH2_CHAIN_END);
  const TestChartFile f(im.bytes());
  MAPCONTEXT2 map{};
  map.sMapHeader.iChartDeviceId = f.id();
  LAYERCONTEXT2 layer{};
  layer.usCurrentState = LAYERSTATE_LAYERSPECIFIED2;
  layer.sLayerInformation.ulAddressOfFirstFeatureRecord = first;
  layer.sLayerInformation.sAttributesPresentMask[type] = mask;
  const PLT_CONSTDBASE db = Db();
  const PL_AREA_CONTEXT ctx{code, 0, 0, CH2_UNIT_NONE, &db};
  std::memset(out, 0xA5, sizeof *out);
  ERRORCODE e = 0xFFFFFFFFu;
  EXPECT_TRUE(TEST_CHART_bRead([&] {
    FEATURECONTEXT2 feat{};
    if (ch2_GetFeature(&map, &layer, &feat, 0) != NV_OK) return;
    e = pl_ProcessAreaData(&map, &feat, &ctx, &out->d);
  }));
  return e;
}

TEST(AreaDescriptor, SymbolRulesInOrderAndTheRoomOfTenPasses) {
  struct CASE {
    const char* name;
    UCHAR code;
    const char* s57;
    std::vector<LIST_ATTR> attrs;
    std::vector<U8> symbols;  // pattern indexes of the fills, in order
  };
  const std::vector<U8> fifteen(15, 1);  // anchoring prohibited, fifteen times
  const std::vector<CASE> cases = {
      {"anchorage, RESTRN 1 and 3", 14, "ACHARE", {{"RESTRN", {1, 3}}}, {0, 3, 6}},
      {"anchorage, CATACH after RESTRN", 14, "ACHARE", {{"RESTRN", {7}}, {"CATACH", {5, 6}}}, {0, 5, 1, 2}},
      {"restricted, RESTRN then CATREA", 118, "RESARE", {{"RESTRN", {11, 2}}, {"CATREA", {9, 14, 4}}}, {4, 7, 8, 9}},
      {"military, own fill cleared", 82, "MIPARE", {{"CATMPA", {3, 5}}}, {11, 8}},
      {"restricted, more than ten", 118, "RESARE", {{"RESTRN", fifteen}}, std::vector<U8>(10, 3)},
      {"restricted, sixteenth value not looked at", 118, "RESARE",
       {{"RESTRN", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1}}}, {}},
  };
  for (const CASE& c : cases) {
    GUARDED g;
    ASSERT_EQ(Describe(c.code, c.s57, c.attrs, &g), NV_OK) << c.name;
    ASSERT_EQ(g.d.fillCount, c.symbols.size()) << c.name;
    for (size_t i = 0; i < c.symbols.size(); ++i) EXPECT_EQ(g.d.fill[i].patternIndex, c.symbols[i]) << c.name << i;
    for (U8 b : g.guard) ASSERT_EQ(b, 0xA5) << c.name << ": written past the descriptor";
  }
}

}  // namespace
