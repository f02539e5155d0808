// The area layer drawn through the layer dispatch into a full 800 x 480
// image from a card written by the chart card writer: land, depth areas
// about the safety depth and a restricted area's border, against a golden
// frame; and what a different safety depth changes.
#include <gtest/gtest.h>

#include <functional>

#include <array>
#include <memory>
#include <vector>

#include "ch2_fixture.h"
#include "chart_read.h"
#include "chartcard/cc_writer.h"
#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/gl_polyf.h"
#include "chartlib/pl_area.h"
#include "chartlib/pl_layer.h"
#include "gr_fixture.h"
#include "test_png.h"

namespace {

constexpr SINT W = testpng::W, H = testpng::H;

// Depth strips (x ranges, file units = view pixels at zoom 0) and their
// limits in tenths of a metre.
struct STRIP {
  U16 x1, x2;
  S32 lower, upper;
};
constexpr STRIP STRIPS[] = {{250, 420, 0, 50}, {420, 600, 50, 200}, {600, 799, 200, 500}};
constexpr U16 LAND_EDGE = 250;

CC_FEATURE Area(U8 s57, std::vector<CC_XY> ring) {
  CC_FEATURE f;
  f.u8Type = 24;
  f.u8S57Type = s57;
  ring.push_back(ring.front());
  f.boundary = {CC_COORDS{ring, false, false}};
  return f;
}

CC_CHART Scene() {
  const U8 lndare = static_cast<U8>(ch2_GetS57TypeFromAcronym("LNDARE"));
  const U8 depare = static_cast<U8>(ch2_GetS57TypeFromAcronym("DEPARE"));
  const U8 resare = static_cast<U8>(ch2_GetS57TypeFromAcronym("RESARE"));
  CC_MAP m;
  m.left = 1000000;
  m.bottom = 4000000;
  m.right = 1000000 + W;
  m.top = 4000000 + H;
  for (const STRIP& s : STRIPS) {
    CC_LAYER l;
    l.u8Code = 38;
    l.s32Lower = s.lower;
    l.s32Upper = s.upper;
    l.features.push_back(Area(depare, {{s.x1, 0}, {s.x2, 0}, {s.x2, H - 1}, {s.x1, H - 1}}));
    m.layers.push_back(l);
  }
  CC_LAYER land;
  land.u8Code = 62;
  // A shore with a headland reaching into the shallows, and an island.
  land.features.push_back(
      Area(lndare, {{0, 0}, {LAND_EDGE, 0}, {LAND_EDGE, 180}, {330, 240}, {LAND_EDGE, 300}, {LAND_EDGE, H - 1}, {0, H - 1}}));
  land.features.push_back(Area(lndare, {{640, 300}, {700, 330}, {680, 400}, {620, 380}}));
  m.layers.push_back(land);
  CC_LAYER restricted;
  restricted.u8Code = 118;
  restricted.features.push_back(Area(resare, {{450, 60}, {560, 60}, {560, 160}, {450, 160}}));
  m.layers.push_back(restricted);
  CC_CHART c;
  c.maps.push_back(m);
  return c;
}

// Colours of the palette entries the scene uses, RGB565.
std::array<COLOR, 64> ChartPalette() {
  std::array<COLOR, 64> p{};
  p[0] = 0x0000;   // black
  p[2] = 0x8C42;   // drying
  p[3] = 0xEEAE;   // land
  p[6] = 0x5DDF;   // shallower than safe
  p[9] = 0xF800;   // restricted border
  p[14] = 0xAF1F;  // about the safety depth
  p[15] = 0xFFFF;  // deep water
  return p;
}

// Draws every layer of a chart (of nLayers) with the safety depth (metres),
// then calls after(); the frame, rows top first.
using AFTER = std::function<void(PLTK_WINDOWINFO*, MAPCONTEXT2*, const PLT_CONSTDBASE*, const PL_DRAW_FLAGS&)>;
std::vector<U16> Draw(const CC_CHART& chart, UCHAR safety, SINT nLayers, const AFTER& after = {}) {
  std::vector<U8> bytes;
  CC_LAYOUT layout;
  EXPECT_TRUE(CC_bWriteChart(chart, &bytes, &layout));
  const TestChartFile file(bytes);
  GrCanvas canvas(W, H);
  const std::array<COLOR, 64> palette = ChartPalette();
  (void)gr_SetColorPalette(palette.data());
  // The line dashes the borders use, as the unit installs them at start.
  EXPECT_EQ(plt_InstallPatternsAndBitmaps(), NV_OK);
  auto pf = std::make_unique<GL_POLYFILL>();
  std::vector<SINT> work(static_cast<size_t>(GL_nPolyFillWords(W, H)), 0);
  EXPECT_EQ(gr_PolyFillInit(pf.get(), W, H, work.data()), NV_OK);

  MAPCONTEXT2 map{};
  (void)ch2_ClearMapHeader(&map);
  map.sMapHeader.iChartDeviceId = file.id();
  map.sMapHeader.ulAddrOfTheFirstMapLayerRec = layout.maps.at(0).u32FirstLayer;
  map.sMapHeader.sEnvLim.iMaxOvz = 1;
  map.sRecordContext.sChartContext.ChartId = file.id();
  map.sVideoSize.iWidth = W;
  map.sVideoSize.iHeight = H;
  GP_ROTCONTEXT rot{};
  (void)gr_ResetRotationContext(&rot);
  POINT centreRel{0, 0}, centrePixel{0, 0};
  PLTK_WINDOWINFO wi{};
  (void)pltr_InitWL(&wi, &canvas.gc, &rot, &centreRel, &centrePixel);
  plt_SetLayerOnOff(&wi, &map, 2, nullptr, nullptr);
  wi.pCheckpointFunction = [] { return BOOL{FALSE}; };
  PLT_CONSTDBASE db{};
  db.DepthUnit = PL_METERS;
  db.ucSafetyContour = safety;
  db.pRotateInfo = &rot;
  db.pPolyFillDescr = pf.get();
  db.DispMode = PL_DISPMODE_DAY;
  db.ChartDetail = PL_DETAILED;
  db.PortogueseSeabedAreaOn = PL_TOGGLE_OFF;
  RESOURCECONTEXT2 rc{};
  ERRORCODE e = NV_OK;
  SINT layers = 0;
  EXPECT_TRUE(TEST_CHART_bRead([&] {
    PL_DRAW_FLAGS flags{};
    BOOL bDrg = FALSE;
    for (SINT first = 1; e == NV_OK && layers < 20; first = 0, ++layers) {
      e = pltr_DrawLayer(&wi, &map, &rc, &db, first, &flags);
      bDrg = bDrg || flags.bDrgAreaFound;
    }
    flags.bDrgAreaFound = bDrg;
    if (after) after(&wi, &map, &db, flags);
  }));
  EXPECT_EQ(e, CH2_WARN_NO_MORE_LAYERS);
  EXPECT_EQ(layers, nLayers + 1);  // the layers and the end
  std::vector<U16> frame(static_cast<size_t>(W) * H);
  for (SINT row = 0; row < H; ++row)
    for (SINT x = 0; x < W; ++x) frame[static_cast<size_t>(row) * W + x] = canvas.dev(x, row);
  return frame;
}

U16 At(const std::vector<U16>& f, SINT x, SINT yUp) { return f[static_cast<size_t>(H - 1 - yUp) * W + x]; }

TEST(AreaLayerDraw, LandDepthAreasAndBordersMatchTheGolden) {
  const std::vector<U16> frame = Draw(Scene(), 10, 5);
  const std::array<COLOR, 64> p = ChartPalette();
  // Land where land is, the strips about 10 m coloured, deep water left.
  EXPECT_EQ(At(frame, 100, 240), p[3]);
  EXPECT_EQ(At(frame, 300, 240), p[3]);  // the headland
  EXPECT_EQ(At(frame, 660, 350), p[3]);  // the island
  EXPECT_EQ(At(frame, 300, 50), p[6]);
  EXPECT_EQ(At(frame, 500, 300), p[14]);
  EXPECT_EQ(At(frame, 700, 100), 0);
  EXPECT_EQ(At(frame, 450, 100), p[9]);  // the restricted area's border
  EXPECT_EQ(At(frame, 500, 100), p[14]);  // and inside it
  // The border is dashed: the edge holds border pixels and gaps.
  int nBorder = 0;
  for (SINT y = 62; y < 158; ++y) nBorder += At(frame, 450, y) == p[9] ? 1 : 0;
  EXPECT_GT(nBorder, 20);
  EXPECT_LT(nBorder, 96);
  testpng::vCheckGolden("chartlib", "area_layer", frame);
}

TEST(AreaLayerDraw, SafetyDepthChangesExactlyTheAreasAboutIt) {
  const std::vector<U16> at10 = Draw(Scene(), 10, 5);
  struct CASE {
    UCHAR safety;
    std::vector<SINT> changed;  // the only strips whose open water changes
  };
  // 3 m: 5-20 m is deep enough and loses its fill. 30 m: 5-20 m is now
  // shallower than safe, 20-50 m about the safety depth.
  for (const CASE& c : {CASE{3, {1}}, CASE{30, {1, 2}}}) {
    const std::vector<U16> other = Draw(Scene(), c.safety, 5);
    int outside = 0, inside = 0;
    for (SINT row = 0; row < H; ++row) {
      for (SINT x = 0; x < W; ++x) {
        const size_t i = static_cast<size_t>(row) * W + x;
        if (at10[i] == other[i]) continue;
        bool bIn = false;
        for (SINT k : c.changed) bIn = bIn || (x >= STRIPS[k].x1 && x <= STRIPS[k].x2);
        (bIn ? inside : outside)++;
      }
    }
    EXPECT_EQ(outside, 0) << "safety " << int{c.safety};
    EXPECT_GT(inside, static_cast<int>(c.changed.size()) * 100 * (H / 2)) << "safety " << int{c.safety};
  }
}

// Dredged areas are filled with the layer; their borders come only from the
// separate dredged-area pass, which leaves the other areas alone and ends at
// the end of the layer's features, then at the end of the layers.
TEST(AreaLayerDraw, DredgedAreaBordersComeFromTheirOwnPass) {
  const U8 depare = static_cast<U8>(ch2_GetS57TypeFromAcronym("DEPARE"));
  CC_MAP m;
  m.left = 1000000;
  m.bottom = 4000000;
  m.right = 1000000 + W;
  m.top = 4000000 + H;
  CC_LAYER l;
  l.u8Code = 38;
  l.s32Lower = 0;
  l.s32Upper = 50;
  l.features.push_back(Area(depare, {{100, 100}, {300, 100}, {300, 300}, {100, 300}}));
  l.features.push_back(Area(PL_S57_DRGARE, {{400, 100}, {600, 100}, {600, 300}, {400, 300}}));
  m.layers.push_back(l);
  CC_CHART c;
  c.maps.push_back(m);
  const std::array<COLOR, 64> p = ChartPalette();
  auto nBorderPixels = [&p](const std::vector<U16>& f, SINT x) {
    int n = 0;
    for (SINT y = 102; y < 298; ++y) n += (At(f, x, y) != p[6]) ? 1 : 0;
    return n;
  };
  ERRORCODE eFirst = NV_OK, eSecond = NV_OK;
  BOOL bNoLayer = FALSE, bFound = FALSE;
  const std::vector<U16> plain = Draw(c, 10, 1);
  const std::vector<U16> framed =
      Draw(c, 10, 1, [&](PLTK_WINDOWINFO* wi, MAPCONTEXT2* map, const PLT_CONSTDBASE* db, const PL_DRAW_FLAGS& f) {
        bFound = f.bDrgAreaFound;
        eFirst = pltr_DrawDrgArea(wi, map, db, 1, &bNoLayer);
        eSecond = pltr_DrawDrgArea(wi, map, db, 0, &bNoLayer);
      });
  EXPECT_TRUE(bFound);
  EXPECT_EQ(eFirst, CH2_WARN_NO_MORE_FEATURES);
  EXPECT_EQ(eSecond, CH2_WARN_NO_MORE_LAYERS);
  EXPECT_TRUE(bNoLayer);
  EXPECT_EQ(At(plain, 500, 200), p[6]);
  EXPECT_EQ(nBorderPixels(plain, 400), 0) << "the layer draws no dredged border";
  EXPECT_GT(nBorderPixels(framed, 400), 20) << "the dredged pass strokes it";
  EXPECT_EQ(nBorderPixels(framed, 100), 0) << "and leaves the depth area alone";
}

}  // namespace
