// Depth colours: the palette of a generated tile converted under each set of
// display options: shading, contour lines, highlight, hazard, the lake-level
// offset, and the layer types of custom maps drawn as overlays.
#include "lakechart/fnw_colors.h"

#include <array>
#include <cstring>
#include <vector>

#include "lake_fixture.h"
#include "lakechart/fnw_objects.h"

namespace {

// Symbols of the test's depth list: {shallow, deep}; deep 0 is a contour.
constexpr S16 SYMBOLS[][2] = {
    {0, 0},    // 0: the shore line
    {8, 12},   // 1: an area
    {12, 0},   // 2: a contour at 12
    {10, 0},   // 3: a contour at 10
    {38, 42},  // 4: an area round 40
    {8, 10},   // 5: an area round 9
    {2, 0},    // 6: a contour at 2
    {4, 6},    // 7: an area round 5
};
constexpr S32 SYMBOL_COUNT = 8;
// Palette indices of the other entry classes, after the symbols.
enum : S32 { LAND = 0, STANDARD = 20, CALVERA, WHITE, KEPT, OTHER, OVERLAY, OUT_OF_LIST };

using RGB = std::array<U8, 3>;

class Colours : public LakeTest {
 protected:
  void SetUp() override {
    LakeTest::SetUp();
    // The writer's tile palette: index 1 + s is symbol s.
    lakecard::CARD card = lakecard::DefaultCard(Folder("palette"), 16);
    m_palette = lakecard::TilePalette(card);
    const auto Put = [this](S32 i, std::array<U8, 4> q) {
      memcpy(&m_palette[4 * static_cast<size_t>(i)], q.data(), 4);
    };
    Put(STANDARD, {240, 240, 0, 0});
    Put(CALVERA, {251, 128, 0, 0});
    Put(WHITE, {254, 255, 255, 0});
    Put(KEPT, {82, 124, 255, 0});
    Put(OTHER, {10, 20, 30, 0});
    Put(OVERLAY, {10, 20, 30, 1});
    Put(OUT_OF_LIST, {254, 0x80, 0x40, 0});  // symbol 64: beyond the list
    for (S32 i = 0; i < SYMBOL_COUNT; ++i) {
      SymDep[i][0] = SYMBOLS[i][0];
      SymDep[i][1] = SYMBOLS[i][1];
    }
    SymDepMinSym = 0;
    SymDepMaxSym = SYMBOL_COUNT - 1;
  }

  std::vector<U8> m_palette;
};

TEST_F(Colours, PaletteEntriesUnderTheDisplayOptions) {
  struct OPTIONS {
    S32 s32DepthColors = 4, s32Contours = 1, s32Highlight = 0, s32Range = 0;
    bool bHazard = false;
    S32 s32HazardDepth = 0, s32Offset = 0, s32LayerType = 0;
    bool bOverlay = false;
  };
  struct CASE {
    const char* pcName;
    OPTIONS o;
    S32 s32Index;
    RGB want;
  };
  const auto Symbol = [](S32 s) { return 1 + s; };
  const RGB sAbove{178, 165, 99}, sHazard{236, 0, 5}, sGreen{8, 243, 0}, sBlack{0, 0, 0}, sClear{255, 0, 255};
  const auto O = [](auto fn) {
    OPTIONS o;
    fn(o);
    return o;
  };
  const CASE cases[] = {
      {"shading 4, the area 8 to 12 shades as 10", OPTIONS{}, Symbol(1), {235, 235, 255}},
      {"shading 1 multiplies by 4: 40 is the deepest shade",
       O([](OPTIONS& o) { o.s32DepthColors = 1; }),
       Symbol(4),
       {1, 1, 255}},
      {"shading 6 divides by 3: 9 gives 3, made even 2",
       O([](OPTIONS& o) { o.s32DepthColors = 6; }),
       Symbol(5),
       {251, 251, 255}},
      {"no shading: flat water", O([](OPTIONS& o) { o.s32DepthColors = 0; }), Symbol(1), {180, 180, 255}},
      {"every contour is a line", OPTIONS{}, Symbol(3), sBlack},
      {"contours of value 5: 12 is a multiple of 4, a line", O([](OPTIONS& o) { o.s32Contours = 5; }), Symbol(2),
       sBlack},
      {"contours of value 5: 10 takes the water colour",
       O([](OPTIONS& o) { o.s32Contours = 5; }),
       Symbol(3),
       {235, 235, 255}},
      {"contour lines off: a contour is water", O([](OPTIONS& o) { o.s32Contours = 0; }), Symbol(2), {231, 231, 255}},
      {"offset -3 lifts the contour at 2 above the lake level", O([](OPTIONS& o) { o.s32Offset = -3; }), Symbol(6),
       sAbove},
      {"offset -9 lifts the area 8 to 12 above the lake level", O([](OPTIONS& o) { o.s32Offset = -9; }), Symbol(1),
       sAbove},
      {"offset +2 deepens the area 8 to 12 to 10 to 14",
       O([](OPTIONS& o) { o.s32Offset = 2; }),
       Symbol(1),
       {231, 231, 255}},
      {"highlight 10, range 0: the contour at 10", O([](OPTIONS& o) { o.s32Highlight = 10; }), Symbol(3), sGreen},
      {"highlight 10, range 0: the area 8 to 12 holds it", O([](OPTIONS& o) { o.s32Highlight = 10; }), Symbol(1),
       sGreen},
      {"highlight 10, range 0: the area 4 to 6 does not",
       O([](OPTIONS& o) { o.s32Highlight = 10; }),
       Symbol(7),
       {247, 247, 255}},
      {"no shading, highlight 10 range 2: the area 8 to 12", O([](OPTIONS& o) {
         o.s32DepthColors = 0;
         o.s32Highlight = 10;
         o.s32Range = 2;
       }),
       Symbol(1), sGreen},
      {"no shading, highlight 10 range 0: no band",
       O([](OPTIONS& o) {
         o.s32DepthColors = 0;
         o.s32Highlight = 10;
       }),
       Symbol(1),
       {180, 180, 255}},
      {"no highlight: the shore line stays a line", OPTIONS{}, Symbol(0), sBlack},
      {"hazard at 5: the area 4 to 6", O([](OPTIONS& o) {
         o.bHazard = true;
         o.s32HazardDepth = 5;
       }),
       Symbol(7), sHazard},
      {"hazard at 5, offset -5: above the lake level first", O([](OPTIONS& o) {
         o.bHazard = true;
         o.s32HazardDepth = 5;
         o.s32Offset = -5;
       }),
       Symbol(7), sAbove},
      {"hazard at 5, contour lines off: the contour at 2", O([](OPTIONS& o) {
         o.bHazard = true;
         o.s32HazardDepth = 5;
         o.s32Contours = 0;
       }),
       Symbol(6), sHazard},
      {"hazard at 5 with contour lines on: the contour at 2 is a line", O([](OPTIONS& o) {
         o.bHazard = true;
         o.s32HazardDepth = 5;
       }),
       Symbol(6), sBlack},
      {"standard-resolution marker", OPTIONS{}, STANDARD, {106, 196, 229}},
      {"high-definition marker", OPTIONS{}, CALVERA, {0, 128, 255}},
      {"a symbol beyond the list stays as stored", OPTIONS{}, OUT_OF_LIST, {0x40, 0x80, 254}},
      {"land stays as stored", OPTIONS{}, LAND, {120, 170, 90}},
      {"overlay of type 2: water clear", O([](OPTIONS& o) {
         o.s32LayerType = 2;
         o.bOverlay = true;
       }),
       Symbol(1), sClear},
      {"overlay of type 2: the highlight stays", O([](OPTIONS& o) {
         o.s32LayerType = 2;
         o.bOverlay = true;
         o.s32Highlight = 10;
       }),
       Symbol(1), sGreen},
      {"overlay of type 2: above the lake level clear", O([](OPTIONS& o) {
         o.s32LayerType = 2;
         o.bOverlay = true;
         o.s32Offset = -20;
       }),
       Symbol(1), sClear},
      {"overlay of type 2: markers clear", O([](OPTIONS& o) {
         o.s32LayerType = 2;
         o.bOverlay = true;
       }),
       STANDARD, sClear},
      {"overlay of type 2: plain colours clear", O([](OPTIONS& o) {
         o.s32LayerType = 2;
         o.bOverlay = true;
       }),
       OTHER, sClear},
      {"overlay of type 2: the white marker clear", O([](OPTIONS& o) {
         o.s32LayerType = 2;
         o.bOverlay = true;
       }),
       WHITE, sClear},
      {"overlay of type 2: the kept colour stays",
       O([](OPTIONS& o) {
         o.s32LayerType = 2;
         o.bOverlay = true;
       }),
       KEPT,
       {255, 124, 82}},
      {"overlay of type 1: water shaded",
       O([](OPTIONS& o) {
         o.s32LayerType = 1;
         o.bOverlay = true;
       }),
       Symbol(1),
       {235, 235, 255}},
      {"overlay of type 1: plain colours clear", O([](OPTIONS& o) {
         o.s32LayerType = 1;
         o.bOverlay = true;
       }),
       OTHER, sClear},
      {"overlay of type 1: markers replaced",
       O([](OPTIONS& o) {
         o.s32LayerType = 1;
         o.bOverlay = true;
       }),
       STANDARD,
       {106, 196, 229}},
      {"overlay of type 0: the overlay marker clear", O([](OPTIONS& o) { o.bOverlay = true; }), OVERLAY, sClear},
      {"no overlay: the overlay marker is a plain colour", OPTIONS{}, OVERLAY, {30, 20, 10}},
      {"type 2 without an overlay: water shaded",
       O([](OPTIONS& o) { o.s32LayerType = 2; }),
       Symbol(1),
       {235, 235, 255}},
  };
  for (const CASE& c : cases) {
    SetShowDepthColors(c.o.s32DepthColors);
    SetShowContourLines(c.o.s32Contours);
    SetHighlightDepth(c.o.s32Highlight);
    HighlightDepthRange = c.o.s32Range;
    ShowHazardAreas = c.o.bHazard ? TRUE : FALSE;
    HazardDepth = c.o.s32HazardDepth;
    DepthOffset = c.o.s32Offset;
    ClSetLayerType(c.o.s32LayerType);
    SetOverlayInProgressFenwater(c.o.bOverlay ? TRUE : FALSE);
    std::vector<U8> palette = m_palette;
    EXPECT_TRUE(ConvertCorvaneColors(256, reinterpret_cast<U8(*)[4]>(palette.data())));
    const U8* q = &palette[4 * static_cast<size_t>(c.s32Index)];
    EXPECT_EQ((RGB{q[2], q[1], q[0]}), c.want) << c.pcName;
  }
}

TEST_F(Colours, LayerType3AndTheEntriesInUse) {
  SetShowDepthColors(4);
  SetShowContourLines(1);
  ClSetLayerType(3);
  std::vector<U8> palette = m_palette;
  EXPECT_TRUE(ConvertCorvaneColors(256, reinterpret_cast<U8(*)[4]>(palette.data())));
  EXPECT_EQ(palette, m_palette) << "layer type 3 keeps the card's palette";
  // Only the entries in use are converted.
  ClSetLayerType(0);
  palette = m_palette;
  EXPECT_TRUE(ConvertCorvaneColors(3, reinterpret_cast<U8(*)[4]>(palette.data())));
  EXPECT_NE(memcmp(&palette[4], &m_palette[4], 4), 0);
  EXPECT_EQ(memcmp(&palette[12], &m_palette[12], palette.size() - 12), 0);
}

TEST_F(Colours, ShadeOfADepth) {
  struct CASE {
    S32 s32Factor, s32Depth;
    U8 u8RedGreen;
  };
  for (const CASE& c : {CASE{4, 0, 255}, CASE{4, 10, 235}, CASE{4, 11, 235}, CASE{4, 127, 3}, CASE{4, 500, 1},
                        CASE{1, 40, 1}, CASE{3, 5, 235}, CASE{6, 9, 251}, CASE{8, 25, 247}, CASE{4, -7, 255}}) {
    SetShowDepthColors(c.s32Factor);
    const FNW_QUAD q = ColorOfDepth(c.s32Depth);
    EXPECT_EQ(q[2], c.u8RedGreen) << c.s32Factor << "/" << c.s32Depth;
    EXPECT_EQ(q[1], c.u8RedGreen) << c.s32Factor << "/" << c.s32Depth;
    EXPECT_EQ(q[0], 255);
  }
}

}  // namespace
