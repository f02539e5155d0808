// Characters and strings: glyph bits, the opaque background, the four font
// directions with zoom, the pen's step along a baseline at any angle, string
// order, measuring, and the built-in fonts' glyph tables.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "chartlib/gf_font.h"
#include "chartlib/gf_text.h"
#include "gr_art.h"
#include "gr_fixture.h"

namespace {

constexpr COLOR FORE = 0x7777;
constexpr SINT TEST_SLOT = 69;

// A 3 x 4 font (one descender row) with four glyphs, rows written top first:
// L, A (its left column), B (its right column) and a W whose width byte (5)
// is wider than the cell.
struct TEST_GLYPH {
  UCHAR code;
  UCHAR width;
  const char* rows[4];
};
constexpr TEST_GLYPH s_aTestGlyphs[] = {
    {'L', 3, {"##.", "#..", "#..", "###"}},
    {'A', 3, {"#..", "#..", "#..", "#.."}},
    {'B', 3, {"..#", "..#", "..#", "..#"}},
    {'W', 5, {"#.#", "#.#", "###", "#.#"}},
};

class TestFont {
 public:
  TestFont() : m_table(1028 + 5 * (1 + std::size(s_aTestGlyphs)), 0) {
    auto put32 = [&](size_t at, U32 v) {
      for (size_t b = 0; b < 4; ++b) m_table[at + b] = static_cast<UCHAR>(v >> (8 * b));
    };
    for (size_t c = 0; c < 256; ++c) put32(4 * c, 1028);
    put32(1024, 0xFFFFFFFFu);
    m_table[1028] = 3;  // the blank default block
    size_t at = 1033;
    for (const TEST_GLYPH& g : s_aTestGlyphs) {
      put32(4u * g.code, static_cast<U32>(at));
      m_table[at] = g.width;
      for (size_t i = 0; i < 4; ++i) {
        const char* pc = g.rows[3 - i];  // stored bottom first
        for (size_t k = 0; k < 3; ++k) {
          if (pc[k] == '#') m_table[at + 1 + i] |= static_cast<UCHAR>(1u << k);
        }
      }
      at += 5;
    }
    std::memcpy(font.FontDescr, "test3x4", 8);
    font.TablePtr = m_table.data();
    font.PixWidth = 3;
    font.PixHeight = 4;
    font.BlockSize = 5;
    font.RowSize = 1;
    font.FirstChar = 0;
    font.LastChar = 255;
    font.Descender = 1;
  }
  FONT font{};

 private:
  std::vector<UCHAR> m_table;
};

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pSaved = FontsRack[TEST_SLOT];
    ASSERT_EQ(gr_AddFont(&m_font.font, TEST_SLOT), GR_OK);
    ASSERT_EQ(gr_SetFontType(&m_c.gc, TEST_SLOT), GR_OK);
    m_c.gc.colour = FORE;
    m_c.gc.transpflag = 1;
  }
  void TearDown() override { (void)gr_AddFont(m_pSaved, TEST_SLOT); }

  void vPen(SINT x, SINT row) { m_c.gc.cp = PIXELPOS{x, row}; }
  [[nodiscard]] std::pair<SINT, SINT> pen() const { return {m_c.gc.cp.px, m_c.gc.cp.py}; }

  TestFont m_font;
  GrCanvas m_c{40, 30};

 private:
  const FONT* m_pSaved = nullptr;
};

TEST_F(Text, FastCharPaintsSetBitsBottomRowFirstAndAdvancesByTheCell) {
  vPen(10, 12);
  EXPECT_EQ(gf_PrintFastChar(&m_c.gc, 'L'), GR_OK);
  EXPECT_EQ(m_c.lit(), GR_pixArt(10, 9, {"##.", "#..", "#..", "###"}));
  EXPECT_EQ(m_c.dev(10, 12), FORE);
  EXPECT_EQ(pen(), std::make_pair(13, 12));
  EXPECT_EQ(m_c.gc.colour, FORE);
}

TEST_F(Text, OpaqueCellTakesPaletteEntryZeroWhereBitsAreClear) {
  m_c.gc.transpflag = 0;
  for (const bool bFast : {true, false}) {
    std::fill(m_c.words().begin(), m_c.words().end(), 0u);
    vPen(10, 12);
    EXPECT_EQ(bFast ? gf_PrintFastChar(&m_c.gc, 'L') : gf_PrintChar(&m_c.gc, 'L'), GR_OK);
    EXPECT_EQ(m_c.lit(), GR_pixArt(10, 9, {"###", "###", "###", "###"}));
    EXPECT_EQ(m_c.dev(10, 9), FORE);
    EXPECT_EQ(m_c.dev(12, 9), m_c.palette()[0]);
    EXPECT_EQ(m_c.dev(11, 11), m_c.palette()[0]);
    EXPECT_EQ(m_c.gc.colour, FORE);
  }
}

TEST_F(Text, DrawnWidthIsCappedAtTheCellWhileTheWidthByteIsLarger) {
  vPen(10, 12);
  EXPECT_EQ(gf_PrintFastChar(&m_c.gc, 'W'), GR_OK);
  EXPECT_EQ(m_c.lit(), GR_pixArt(10, 9, {"#.#", "#.#", "###", "#.#"}));
  EXPECT_EQ(pen(), std::make_pair(13, 12));
}

struct DIRECTION_CASE {
  PRINTDIR dir;
  ZOOMFACTOR zx, zy;
  SINT artX, artRow;
  std::vector<const char*> art;
  SINT penX, penRow;
};

TEST_F(Text, DirectionsAndZoomPlaceTheGlyphAndStepThePen) {
  // The pen at device (10, 12) each time; the glyph is L.
  const DIRECTION_CASE aCases[] = {
      {0, 1, 1, 10, 9, {"##.", "#..", "#..", "###"}, 13, 12},
      {1, 1, 1, 10, 9, {"##.", "#..", "#..", "###"}, 10, 16},
      {2, 1, 1, 7, 10, {"...#", "#..#", "####"}, 10, 9},
      {3, 1, 1, 10, 12, {"####", "#..#", "#..."}, 10, 15},
      {0, 2, 1, 10, 9, {"####..", "##....", "##....", "######"}, 16, 12},
      {0, 1, 2, 10, 5, {"##.", "##.", "#..", "#..", "#..", "#..", "###", "###"}, 13, 12},
      {3, 2, 1, 10, 12, {"####", "####", "#..#", "#..#", "#...", "#..."}, 10, 18},
      {2, 1, 2, 3, 10, {"......##", "##....##", "########"}, 10, 9},
  };
  for (const DIRECTION_CASE& t : aCases) {
    SCOPED_TRACE(testing::Message() << "dir " << int{t.dir} << " zoom " << int{t.zx} << "x" << int{t.zy});
    std::fill(m_c.words().begin(), m_c.words().end(), 0u);
    (void)gr_SetFontDirection(&m_c.gc, t.dir);
    (void)gr_SetFontZoom(&m_c.gc, t.zx, t.zy);
    vPen(10, 12);
    EXPECT_EQ(gf_PrintChar(&m_c.gc, 'L'), GR_OK);
    EXPECT_EQ(m_c.lit(), GR_pixArt(t.artX, t.artRow, t.art));
    EXPECT_EQ(pen(), std::make_pair(t.penX, t.penRow));
  }
}

TEST_F(Text, PixelsOutsideTheClipAreDroppedWithAWarning) {
  ASSERT_EQ(gr_SetClipArea(&m_c.gc, 11, 0, 20, 30), GR_OK);  // columns 11 ... 30
  for (const bool bFast : {true, false}) {
    std::fill(m_c.words().begin(), m_c.words().end(), 0u);
    vPen(10, 12);
    EXPECT_EQ(bFast ? gf_PrintFastChar(&m_c.gc, 'L') : gf_PrintChar(&m_c.gc, 'L'), GR_WARN_CLIPPED);
    EXPECT_EQ(m_c.lit(), GR_pixArt(11, 9, {"#.", "..", "..", "##"}));
    EXPECT_EQ(pen(), std::make_pair(13, 12));
  }
}

TEST_F(Text, StringsPrintInReadingOrderWhateverTheBaselineDirection) {
  // A is its left column, B its right one.
  struct CASE {
    SINT printDir;
    ZOOMFACTOR zx;
    SINT penX;
    PIXELS expected;
    std::pair<SINT, SINT> penAfter;
  };
  const CASE aCases[] = {
      // The fast path.
      {0, 1, 10, GR_pixArt(10, 9, {"#....#", "#....#", "#....#", "#....#"}), {16, 12}},
      // B first at the pen, then A to its left.
      {180, 1, 20, GR_pixArt(17, 9, {"#....#", "#....#", "#....#", "#....#"}), {14, 12}},
      // Zoomed: character by character in order.
      {0, 2, 10, GR_pixArt(10, 9, {"##........##", "##........##", "##........##", "##........##"}), {22, 12}},
      // Steep and still reversed: B at the pen, A one cell height below it.
      {269, 1, 20, GR_pixArt(20, 9, {"..#", "..#", "..#", "..#", "#..", "#..", "#..", "#.."}), {20, 20}},
  };
  for (const CASE& t : aCases) {
    SCOPED_TRACE(t.printDir);
    std::fill(m_c.words().begin(), m_c.words().end(), 0u);
    (void)gr_SetFontZoom(&m_c.gc, t.zx, 1);
    ASSERT_EQ(gr_SetPrintingDirection(&m_c.gc, t.printDir), GR_OK);
    vPen(t.penX, 12);
    EXPECT_EQ(gr_PrintString(&m_c.gc, "AB"), GR_OK);
    EXPECT_EQ(m_c.lit(), t.expected);
    EXPECT_EQ(pen(), t.penAfter);
  }
}

TEST_F(Text, StringReturnsTheStatusOfItsLastCharacter) {
  ASSERT_EQ(gr_SetClipArea(&m_c.gc, 13, 0, 20, 30), GR_OK);  // A's cell is outside
  vPen(10, 12);
  EXPECT_EQ(gr_PrintString(&m_c.gc, "AB"), GR_OK);
  EXPECT_EQ(m_c.lit(), GR_pixArt(15, 9, {"#", "#", "#", "#"}));  // B still drawn
  ASSERT_EQ(gr_SetClipArea(&m_c.gc, 0, 0, 13, 30), GR_OK);  // now B's column is outside
  vPen(10, 12);
  EXPECT_EQ(gr_PrintString(&m_c.gc, "AB"), GR_WARN_CLIPPED);
  vPen(10, 12);
  EXPECT_EQ(gr_PrintString(&m_c.gc, ""), GR_OK);
  EXPECT_EQ(pen(), std::make_pair(10, 12));
}

TEST_F(Text, ZeroZoomDrawsNothingAndLeavesThePen) {
  struct CASE {
    ZOOMFACTOR zx, zy;
    SINT printDir;
  };
  for (const CASE& t : {CASE{0, 1, 0}, CASE{1, 0, 0}, CASE{0, 0, 45}, CASE{0, 1, 90}, CASE{1, 0, 200}}) {
    SCOPED_TRACE(testing::Message() << int{t.zx} << "x" << int{t.zy} << " at " << t.printDir);
    (void)gr_SetFontZoom(&m_c.gc, t.zx, t.zy);
    (void)gr_SetPrintingDirection(&m_c.gc, t.printDir);
    vPen(10, 12);
    EXPECT_EQ(gf_PrintChar(&m_c.gc, 'L'), GR_OK);
    EXPECT_EQ(gr_PrintString(&m_c.gc, "LAB"), GR_OK);
    EXPECT_TRUE(m_c.lit().empty());
    EXPECT_EQ(pen(), std::make_pair(10, 12));
  }
}

TEST_F(Text, MeasuringSumsWidthBytesTimesTheHorizontalZoom) {
  EXPECT_EQ(gr_GetPStrLen(&m_c.gc, "LAW", 'S'), 11);  // W counts its full width byte
  EXPECT_EQ(gr_GetPStrLen(&m_c.gc, "LAW", 's'), 11);
  EXPECT_EQ(gr_GetPStrLen(&m_c.gc, "\x02WL", 'L'), 8);
  EXPECT_EQ(gr_GetPStrLen(&m_c.gc, "\x01WL", 'l'), 5);
  EXPECT_EQ(gr_GetPStrLen(&m_c.gc, "\x00WL", 'L'), 0);
  EXPECT_EQ(gr_GetPStrLen(&m_c.gc, "", 'S'), 0);
  EXPECT_EQ(gr_GetPStrLen(&m_c.gc, "LAW", 'x'), -1);
  EXPECT_EQ(gr_GetPStrLen(&m_c.gc, "?", 'S'), 3);  // no glyph: the default block
  (void)gr_SetFontZoom(&m_c.gc, 2, 3);
  EXPECT_EQ(gf_GetPStrLen(&m_c.gc, &m_font.font, "LAW", 'S'), 22);
  SINT out[2] = {-7, -7};
  EXPECT_EQ(gr_StringPixelDim(&m_c.gc, "LW", out), GR_OK);
  EXPECT_EQ(out[0], 16);
  EXPECT_EQ(out[1], 12);
}

TEST_F(Text, PixelDimensionsRefuseTurnedFontsAndSlopingBaselines) {
  SINT out[2] = {-7, -7};
  (void)gr_SetFontDirection(&m_c.gc, 1);
  EXPECT_EQ(gr_StringPixelDim(&m_c.gc, "LW", out), GR_ERR_DIRECTION);
  (void)gr_SetFontDirection(&m_c.gc, 0);
  (void)gr_SetPrintingDirection(&m_c.gc, 10);
  EXPECT_EQ(gr_StringPixelDim(&m_c.gc, "LW", out), GR_ERR_DIRECTION);
  EXPECT_EQ(out[0], -7);
  EXPECT_EQ(out[1], -7);
}

// ---- the built-in fonts ----

class BuiltInFont : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pSaved = FontsRack[TEST_SLOT];
    ASSERT_EQ(fnt_INIT_Vuvedadis06x09(&m_font), 0);
    ASSERT_EQ(gr_AddFont(&m_font, TEST_SLOT), GR_OK);
    ASSERT_EQ(gr_SetFontType(&m_c.gc, TEST_SLOT), GR_OK);
    m_c.gc.colour = FORE;
  }
  void TearDown() override { (void)gr_AddFont(m_pSaved, TEST_SLOT); }
  FONT m_font{};
  GrCanvas m_c{100, 100};

 private:
  const FONT* m_pSaved = nullptr;
};

TEST_F(BuiltInFont, TwoDigitsPaintATwelveByNineBoxAndAdvanceTwoCells) {
  m_c.gc.cp = PIXELPOS{10, 50};
  EXPECT_EQ(gr_PrintString(&m_c.gc, "12"), GR_OK);
  EXPECT_EQ(m_c.gc.cp.px, 22);
  PIXELS box;
  for (SINT x = 10; x < 22; ++x)
    for (SINT row = 42; row <= 50; ++row) box.insert({x, row});
  EXPECT_EQ(m_c.lit(), box);
  std::set<U16> colours;
  for (const auto& [x, row] : box) colours.insert(m_c.dev(x, row));
  EXPECT_EQ(colours, (std::set<U16>{m_c.palette()[0], FORE}));
}

TEST_F(BuiltInFont, CodeWithoutAGlyphDrawsTheCellOfBackground) {
  m_c.gc.cp = PIXELPOS{10, 50};
  EXPECT_EQ(gf_PrintChar(&m_c.gc, 'A'), GR_OK);  // the sounding font has digits only
  EXPECT_EQ(m_c.gc.cp.px, 16);
  EXPECT_EQ(m_c.lit().size(), 6u * 9u);
  for (const auto& [x, row] : m_c.lit()) EXPECT_EQ(m_c.dev(x, row), m_c.palette()[0]);
}

TEST_F(BuiltInFont, PenStepsFollowTheFontDirectionOrTheBaselineAngle) {
  struct CASE {
    SINT printDir;
    PRINTDIR dir;
    ZOOMFACTOR zx, zy;
    SINT dx, dy;  // logical, y upward
  };
  const CASE aCases[] = {
      {0, 0, 1, 1, 6, 0},    {0, 1, 1, 1, 0, -9},   {0, 2, 1, 1, 0, 6},     {0, 3, 1, 1, 0, -6},
      {10, 0, 1, 1, 6, 1},   {80, 0, 1, 1, 2, 9},   {250, 0, 1, 1, -3, -9}, {45, 0, 1, 1, 6, 6},
      {90, 0, 1, 1, 0, 9},   {270, 0, 1, 1, 0, -9}, {180, 0, 1, 1, -6, 0},  {135, 0, 1, 1, -6, 6},
      {300, 0, 1, 1, 5, -9}, {0, 0, 2, 3, 12, 0},   {30, 2, 1, 1, 0, 6},    {45, 0, 2, 1, 9, 9},
  };
  for (const CASE& t : aCases) {
    SCOPED_TRACE(testing::Message() << t.printDir << " deg, dir " << int{t.dir} << ", zoom " << int{t.zx} << "x"
                                    << int{t.zy});
    (void)gr_SetPrintingDirection(&m_c.gc, t.printDir);
    (void)gr_SetFontDirection(&m_c.gc, t.dir);
    (void)gr_SetFontZoom(&m_c.gc, t.zx, t.zy);
    (void)gr_SetAbsPenPos(&m_c.gc, 50, 50);
    (void)gf_PrintChar(&m_c.gc, '8');
    SINT pos[2] = {0, 0};
    (void)gr_GetLogicPosition(&m_c.gc, pos);
    EXPECT_EQ(pos[0] - 50, t.dx);
    EXPECT_EQ(pos[1] - 50, t.dy);
  }
}

TEST_F(BuiltInFont, ReversedBaselineStepsLeftByTheCell) {
  (void)gr_SetPrintingDirection(&m_c.gc, 180);
  (void)gr_SetAbsPenPos(&m_c.gc, 50, 50);
  EXPECT_EQ(gr_PrintString(&m_c.gc, "123"), GR_OK);
  SINT pos[2] = {0, 0};
  (void)gr_GetLogicPosition(&m_c.gc, pos);
  EXPECT_EQ(pos[0], 32);
  EXPECT_EQ(pos[1], 50);
}

struct FONT_ROW {
  SINT (*init)(FONT*);
  const char* name;
  SINT w, h, blockSize, rowSize, descender, tableBytes;
  std::set<int> codes;
};

std::set<int> TextCodes() {
  std::set<int> s = {24, 25, 130, 138, 140, 154, 156, 161, 162, 163, 164, 165, 167, 169, 176, 177, 181, 182};
  for (int c = 33; c <= 127; ++c) s.insert(c);
  for (int c = 191; c <= 255; ++c) s.insert(c);
  return s;
}

U32 u32At(const UCHAR* p) {
  return static_cast<U32>(p[0]) | static_cast<U32>(p[1]) << 8 | static_cast<U32>(p[2]) << 16 |
         static_cast<U32>(p[3]) << 24;
}

TEST(BuiltInFonts, RecordsAndGlyphTablesHaveTheListedLayout) {
  const FONT_ROW aRows[] = {
      {fnt_INIT_Vuvedadis06x09, "Vuvedadis06x09", 6, 9, 10, 1, 2, 1188, {43, 45, 46, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 127}},
      {fnt_INIT_Vuvedadis06x11, "Vuvedadis06x11", 6, 11, 12, 1, 2, 3176, TextCodes()},
      {fnt_INIT_Vuvedadis09x15, "Vuvedadis09x15", 9, 15, 31, 2, 3, 6577, TextCodes()},
  };
  EXPECT_EQ(TextCodes().size(), 178u);
  for (const FONT_ROW& r : aRows) {
    SCOPED_TRACE(r.name);
    FONT f{};
    ASSERT_EQ(r.init(&f), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(f.FontDescr), r.name);
    EXPECT_EQ(f.PixWidth, r.w);
    EXPECT_EQ(f.PixHeight, r.h);
    EXPECT_EQ(f.BlockSize, r.blockSize);
    EXPECT_EQ(f.RowSize, r.rowSize);
    EXPECT_EQ(f.Descender, r.descender);
    EXPECT_EQ(f.FirstChar, 0);
    EXPECT_EQ(f.LastChar, 255);
    EXPECT_EQ(r.init(nullptr), 1);
    const UCHAR* t = f.TablePtr;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(u32At(t + 1024), 0xFFFFFFFFu);
    // The default block: the cell width, no ink.
    EXPECT_EQ(t[1028], r.w);
    for (SINT b = 1; b < r.blockSize; ++b) EXPECT_EQ(t[1028 + b], 0);
    std::set<U32> offsets;
    for (int c = 0; c < 256; ++c) {
      const U32 off = u32At(t + 4 * c);
      if (r.codes.count(c) == 0) {
        EXPECT_EQ(off, 1028u) << "code " << c;
        continue;
      }
      ASSERT_GT(off, 1028u) << "code " << c;
      ASSERT_EQ((off - 1028) % static_cast<U32>(r.blockSize), 0u) << "code " << c;
      ASSERT_LE(off + static_cast<U32>(r.blockSize), static_cast<U32>(r.tableBytes));
      offsets.insert(off);
      const UCHAR* g = t + off;
      EXPECT_EQ(g[0], r.w) << "code " << c;
      bool bInk = false;
      for (SINT i = 0; i < r.h; ++i) {
        U32 bits = 0;
        for (SINT b = 0; b < r.rowSize; ++b) bits |= static_cast<U32>(g[1 + i * r.rowSize + b]) << (8 * b);
        bInk = bInk || bits != 0;
        // The last column is the gap to the next character; nothing beyond the cell.
        EXPECT_EQ(bits >> (r.w - 1), 0u) << "code " << c << " row " << i;
      }
      EXPECT_TRUE(bInk) << "code " << c;
    }
    EXPECT_EQ(offsets.size(), r.codes.size());
    EXPECT_EQ(1028 + static_cast<SINT>(offsets.size() + 1) * r.blockSize, r.tableBytes);
    // Digits are told apart.
    std::set<std::vector<UCHAR>> digits;
    for (int c = '0'; c <= '9'; ++c) {
      const UCHAR* g = t + u32At(t + 4 * c);
      digits.insert(std::vector<UCHAR>(g, g + r.blockSize));
    }
    EXPECT_EQ(digits.size(), 10u);
  }
}

}  // namespace
