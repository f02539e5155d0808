// The line layer: stroke passes chosen by layer row and class rule (depth
// contours against the user's limit, roads, rivers, recommended tracks, the
// night colours), the dash patterns and line styles on small images, and
// the layer's checkpoint and skipped layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chartlib/pl_line.h"
#include "pl_scene.h"

namespace {

using namespace plscene;

struct PASS {
  GL_COLOUR colour;
  UCHAR dash;
  UCHAR width;
};

std::vector<PASS> Passes(const CC_LAYER& layer, const PLT_CONSTDBASE& db, SINT zoomLevel = 0) {
  std::vector<PASS> out;
  VIEW view;
  view.zoomLevel = zoomLevel;
  WithFirstFeature(layer, view, [&](MAPCONTEXT2* map, LAYERCONTEXT2* l, FEATURECONTEXT2* f) {
    const PL_LINE_CONTEXT ctx{l->sLayerInformation.ucLayerCode, db.ucDepthContour, db.DepthUnit, db.DispMode};
    PL_LINE_DESCR d{};
    ASSERT_EQ(pl_ProcessLineData(map, f, &ctx, &d), NV_OK);
    for (SINT i = 0; i < d.passCount; ++i) out.push_back({d.pass[i].colour, d.pass[i].dash, d.pass[i].width});
  });
  return out;
}

CC_LAYER OneLine(U8 code, const char* s57, const std::vector<ATTR>& attrs = {}) {
  CC_LAYER l = Layer(code);
  l.features.push_back(Line(&l, s57, {{4, 10}, {60, 10}}, attrs));
  return l;
}

TEST(LineDescriptor, LayerRowsAndClassRules) {
  struct CASE {
    const char* name;
    CC_LAYER layer;
    UCHAR contour;
    PL_DEPTHUNIT unit;
    PL_DISPLAYMODE mode;
    SINT zoom;
    std::vector<PASS> want;
  };
  constexpr PL_DISPLAYMODE DAY = PL_DISPMODE_DAY, NIGHT = PL_DISPMODE_NIGHT;
  const std::vector<CASE> cases = {
      {"contour 12.4 m, limit 12 m", OneLine(37, "DEPCNT", {Number("VALDCO", 12.4)}), 12, PL_METERS, DAY, 0, {{8, 0, 1}}},
      {"contour 12.5 m, limit 12 m", OneLine(37, "DEPCNT", {Number("VALDCO", 12.5)}), 12, PL_METERS, DAY, 0, {}},
      {"contour 300 m, every contour", OneLine(37, "DEPCNT", {Number("VALDCO", 300)}), 255, PL_METERS, DAY, 0, {{8, 0, 1}}},
      {"contour at night", OneLine(37, "DEPCNT", {Number("VALDCO", 5)}), 255, PL_METERS, NIGHT, 0, {{15, 0, 1}}},
      // 40 ft is 12 m in the chart's metres (40 x 312 / 1024, truncated).
      {"contour 12.4 m, limit 40 ft", OneLine(37, "DEPCNT", {Number("VALDCO", 12.4)}), 40, PL_FEET, DAY, 0, {{8, 0, 1}}},
      {"contour 12.6 m, limit 40 ft", OneLine(37, "DEPCNT", {Number("VALDCO", 12.6)}), 40, PL_FEET, DAY, 0, {}},
      {"contour without VALDCO", OneLine(37, "DEPCNT"), 255, PL_METERS, DAY, 0, {}},
      {"road 1 zoomed in", OneLine(121, "roaedg", {Enum("catroa", 1)}), 255, PL_METERS, DAY, 5, {{4, 0, 4}, {15, 0, 2}}},
      {"road 1 at zoom level 10", OneLine(121, "roaedg", {Enum("catroa", 1)}), 255, PL_METERS, DAY, 10, {{4, 0, 2}}},
      {"road 2", OneLine(121, "roaedg", {Enum("catroa", 2)}), 255, PL_METERS, DAY, 0, {{9, 0, 3}, {11, 0, 2}}},
      {"road 4", OneLine(121, "roaedg", {Enum("catroa", 4)}), 255, PL_METERS, DAY, 0, {{0, 0, 2}, {9, 0, 1}}},
      {"road 6", OneLine(121, "roaedg", {Enum("catroa", 6)}), 255, PL_METERS, DAY, 0, {{0, 0, 2}, {15, 0, 1}}},
      {"road of another category", OneLine(121, "roaedg", {Enum("catroa", 9)}), 255, PL_METERS, DAY, 0, {{0, 0, 1}}},
      {"overhead pipeline by day", OneLine(101, "PIPOHD"), 255, PL_METERS, DAY, 0, {{0, 0, 1}}},
      {"overhead pipeline at night", OneLine(101, "PIPOHD"), 255, PL_METERS, NIGHT, 0, {{15, 0, 1}}},
      {"river without STATUS", OneLine(173, "RIVERS"), 255, PL_METERS, DAY, 0, {}},
      {"river, STATUS 5", OneLine(173, "RIVERS", {List("STATUS", {5})}), 255, PL_METERS, DAY, 0, {{12, 4, 1}}},
      {"river, STATUS 1 then 5", OneLine(173, "RIVERS", {List("STATUS", {1, 5})}), 255, PL_METERS, DAY, 0, {}},
      {"track on fixed marks", OneLine(149, "RECTRC", {Enum("CATTRK", 1)}), 255, PL_METERS, DAY, 0, {{0, 0, 1}}},
      {"track of another kind", OneLine(149, "RECTRC", {Enum("CATTRK", 2)}), 255, PL_METERS, DAY, 0, {{0, 1, 1}}},
      {"track without CATTRK: dotted", OneLine(149, "RECTRC"), 255, PL_METERS, DAY, 0, {{0, PL_DASH_TRACK_OTHER, 1}}},
      {"track at night", OneLine(149, "RECTRC", {Enum("CATTRK", 1)}), 255, PL_METERS, NIGHT, 0, {{15, 0, 1}}},
      {"submarine cable", OneLine(25, "CBLSUB"), 255, PL_METERS, DAY, 0, {{9, PL_DASH_UNDULATED, 1}}},
      {"overhead cable", OneLine(25, "CBLOHD"), 255, PL_METERS, DAY, 0, {{9, 0, 1}}},
      {"navigation line", OneLine(149, "NAVLNE"), 255, PL_METERS, DAY, 0, {{0, 3, 1}}},
      {"pontoon in the land colour", OneLine(137, "PONTON"), 255, PL_METERS, DAY, 0, {{3, 0, 1}}},
      {"cables row", OneLine(25, "COALNE"), 255, PL_METERS, DAY, 0, {{9, 4, 1}}},
      {"land row at night", OneLine(61, "COALNE"), 255, PL_METERS, NIGHT, 0, {{15, 0, 1}}},
      {"cables row at night keeps its colour", OneLine(25, "COALNE"), 255, PL_METERS, NIGHT, 0, {{9, 4, 1}}},
      {"railway row: cross line", OneLine(109, "COALNE"), 255, PL_METERS, DAY, 0, {{0, PL_DASH_CROSS, 1}}},
      {"a row not drawn", OneLine(181, "COALNE"), 255, PL_METERS, DAY, 0, {}},
  };
  for (const CASE& c : cases) {
    PLT_CONSTDBASE db = Settings();
    db.ucDepthContour = c.contour;
    db.DepthUnit = c.unit;
    db.DispMode = c.mode;
    const std::vector<PASS> got = Passes(c.layer, db, c.zoom);
    ASSERT_EQ(got.size(), c.want.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].colour, c.want[i].colour) << c.name << " pass " << i;
      EXPECT_EQ(got[i].dash, c.want[i].dash) << c.name << " pass " << i;
      EXPECT_EQ(got[i].width, c.want[i].width) << c.name << " pass " << i;
    }
  }
}

// One horizontal line from x 4 to x 60 on row 10 of a 64 x 24 image.
RENDER DrawOne(const CC_LAYER& layer, SINT zoomLevel = 0) {
  const ChartGraphics graphics;
  VIEW view;
  view.zoomLevel = zoomLevel;
  return Draw({layer}, 64, 24, Settings(), view);
}

TEST(LineLayerDraw, DashPatternsPixelForPixel) {
  struct CASE {
    const char* name;
    U8 code;
    U8 pattern;  // the dash's byte, stepped LSB first
    SINT colour;
  };
  const CASE cases[] = {
      {"solid", 61, 0xFF, 0}, {"dash 2", 85, 0x11, 0}, {"dash 3", 45, 0xCC, 13}, {"dash 4", 25, 0xF8, 9},
  };
  for (const CASE& c : cases) {
    const RENDER r = DrawOne(OneLine(c.code, "COALNE"));
    ASSERT_EQ(r.e, CH2_WARN_NO_MORE_LAYERS) << c.name;
    // Nothing off the line's row.
    int off = 0;
    for (SINT y = 0; y < r.h; ++y)
      for (SINT x = 0; x < r.w; ++x) off += (y != 10 && r.at(x, y) != 0) ? 1 : 0;
    EXPECT_EQ(off, 0) << c.name;
    // Along it, the pattern's bits in some phase; the end point is not covered.
    bool bMatched = false;
    for (SINT phase = 0; phase < 8 && !bMatched; ++phase) {
      bool ok = true;
      for (SINT x = 4; x < 60 && ok; ++x) {
        const bool bit = ((c.pattern >> ((x - 4 + phase) % 8)) & 1) != 0;
        ok = r.at(x, 10) == (bit ? Pal(c.colour) : 0);
      }
      bMatched = ok;
    }
    EXPECT_TRUE(bMatched) << c.name;
    EXPECT_EQ(r.at(3, 10), 0) << c.name;
    EXPECT_EQ(r.at(60, 10), 0) << c.name;
  }
}

TEST(LineLayerDraw, WidthsAndShapedLines) {
  // A main road zoomed in: a 4-pixel line in palette 4 under a 2-pixel
  // white one; at zoom level 10 one 2-pixel line in palette 4.
  const RENDER cased = DrawOne(OneLine(121, "roaedg", {Enum("catroa", 1)}), 5);
  const RENDER single = DrawOne(OneLine(121, "roaedg", {Enum("catroa", 1)}), 10);
  auto rows = [](const RENDER& r, U16 v) {
    std::vector<SINT> ys;
    for (SINT y = 0; y < r.h; ++y)
      if (r.at(30, y) == v) ys.push_back(y);
    return ys;
  };
  EXPECT_GE(rows(cased, Pal(4)).size(), 2u);
  EXPECT_GE(rows(cased, Pal(15)).size(), 2u);
  EXPECT_EQ(rows(cased, Pal(15)).size() + rows(cased, Pal(4)).size(), 7u);  // the brush squares of 7 and 3
  EXPECT_EQ(rows(single, Pal(4)).size(), 3u);
  EXPECT_EQ(single.count(Pal(15)), 0);
  // The cross line and the undulated line leave the row: ticks and waves.
  for (const CC_LAYER& l : {OneLine(109, "COALNE"), OneLine(25, "CBLSUB")}) {
    const RENDER r = DrawOne(l);
    int off = 0;
    for (SINT y = 0; y < r.h; ++y)
      for (SINT x = 0; x < r.w; ++x) off += (y != 10 && r.at(x, y) != 0) ? 1 : 0;
    EXPECT_GT(off, 10) << int{l.u8Code};
  }
}

TEST(LineLayerDraw, CheckpointEveryVectorsAndLayersNotDrawn) {
  // A line of n blocks is read as n vectors; the 64th asks the checkpoint.
  struct CASE {
    int blocks;
    ERRORCODE want;
  };
  for (const CASE& c : {CASE{63, CH2_WARN_NO_MORE_LAYERS}, CASE{64, PL_STOPPED}}) {
    CC_LAYER l = Layer(61);
    CC_FEATURE f = Line(&l, "COALNE", {{1, 1}, {2, 2}});
    f.boundary.clear();
    for (int i = 0; i < c.blocks; ++i) f.boundary.push_back(CC_COORDS{{{1, 1}, {9, 9}}, false, false});
    l.features.push_back(f);
    const ChartGraphics graphics;
    VIEW view;
    view.stopAt = 1;
    const RENDER r = Draw({l}, 16, 16, Settings(), view);
    EXPECT_EQ(r.e, c.want) << c.blocks;
  }
  // A layer whose row is not drawn reads no feature: its address is garbage.
  MAPCONTEXT2 map{};
  (void)ch2_ClearMapHeader(&map);
  map.sMapHeader.iChartDeviceId = 77;
  LAYERCONTEXT2 layer{};
  layer.usCurrentState = LAYERSTATE_LAYERSPECIFIED2;
  layer.sLayerInformation.ucLayerCode = 1;
  layer.sLayerInformation.ulAddressOfFirstFeatureRecord = 0xFFFFFF00u;
  PLTK_WINDOWINFO wi{};
  const PLT_CONSTDBASE db = Settings();
  ERRORCODE e = 0xFFFFFFFFu;
  EXPECT_TRUE(TEST_CHART_bRead([&] { e = pltr_DrawLineLayer(&wi, &db, &map, &layer); }));
  EXPECT_EQ(e, NV_OK);
}

}  // namespace
