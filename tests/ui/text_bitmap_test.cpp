// Bitmap fonts and strings: placement on the baseline, advance widths, the
// missing-character rule, clipping and the fatal bad-pointer check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "draw_fixture.h"
#include "test_support.h"
#include "ui/g_string.h"

namespace {

constexpr COLOR INK = 0xF800;

// Lowest and highest rows holding ink, and the leftmost and rightmost columns.
struct Box {
  int bottom = 100000, top = -1, left = 100000, right = -1;
};
Box InkBox(const Surface& s) {
  Box b;
  for (S32 y = 0; y < s->pixels_high; ++y)
    for (S32 x = 0; x < s->pixels_wide; ++x)
      if (s.at(x, y) == INK) {
        b.bottom = std::min(b.bottom, y);
        b.top = std::max(b.top, y);
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
      }
  return b;
}

const BYTE* B(const char* s) { return reinterpret_cast<const BYTE*>(s); }

}  // namespace

TEST(BitmapText, GlyphsSitOnTheBaseline) {
  {
    Surface s(200, 130);
    const POINT a{10, 100};
    G_FONTS_vPut(s.p(), INK, &a, &tolvex_11x14_font_def, 'A');
    const Box b = InkBox(s);
    EXPECT_EQ(b.bottom, 100);
    EXPECT_EQ(b.top, 113);
    EXPECT_GE(b.left, 10);
    EXPECT_LT(b.right, 10 + static_cast<int>(G_FONTS_u32GetWidth(&tolvex_11x14_font_def, 'A')));
  }
  {
    Surface s(200, 130);
    const POINT a{10, 100};
    G_FONTS_vPut(s.p(), INK, &a, &tolvex_11x14_font_def, 'g');
    EXPECT_EQ(InkBox(s).bottom, 96);
  }
  // The same rule for a tall font: the cell's rows from anchor.y - descender up.
  for (const FONT_DEF* f : {&tolvex_16x17_font_def, &a15x25_font_def, &atwentfourfourthreeRUS_font_def}) {
    Surface s(200, 200);
    const POINT a{5, 50};
    G_FONTS_vPut(s.p(), INK, &a, f, 'H');
    const Box b = InkBox(s);
    EXPECT_EQ(b.bottom, 50);
    EXPECT_EQ(b.top, 50 + static_cast<int>(G_FONTS_u32GetCoreHeight(f)) - 1);
  }
  EXPECT_EQ(G_FONTS_u32GetCoreHeight(&tolvex_11x14_font_def), 14u);
  EXPECT_EQ(G_FONTS_u32GetCoreHeight(&tolvex_16x17_font_def), 17u);
  EXPECT_EQ(G_FONTS_u32GetCoreHeight(nullptr), 0u);
  EXPECT_EQ(G_FONTS_u32GetHeight(nullptr), 0u);
  EXPECT_EQ(G_FONTS_u32GetAscenderHeight(&tolvex_16x17_font_def), 5u);
  EXPECT_EQ(G_FONTS_u32GetDescenderHeight(&tolvex_16x17_font_def), 5u);
  EXPECT_EQ(G_FONTS_u32GetMaxWidth(&tolvex_16x17_font_def), 22u);
  EXPECT_EQ(G_STRING_u32GetHeight(&tolvex_11x14_font_def), 22u);
}

TEST(BitmapText, WidthsAndTheMissingCharacterRule) {
  const FONT_DEF* f = &tolvex_11x14_font_def;
  EXPECT_EQ(G_STRING_u32GetWidth(f, B("")), 0u);
  EXPECT_EQ(G_STRING_u32GetWidth(f, static_cast<const BYTE*>(nullptr)), 0u);
  const U32 wA = G_FONTS_u32GetWidth(f, 'A'), wB = G_FONTS_u32GetWidth(f, 'B');
  EXPECT_EQ(G_STRING_u32GetWidth(f, B("AB")), wA + wB);
  // Code 1 has no glyph: it counts the font height.
  EXPECT_EQ(G_FONTS_u32GetWidth(f, 1), 22u);
  EXPECT_EQ(G_STRING_u32GetWidth(f, B("A\x01" "B")), wA + 22 + wB);
  EXPECT_EQ(G_FONTS_u32GetWidth(nullptr, 'A'), 0u);
  EXPECT_EQ(G_STRING_u32GetWidth(nullptr, B("AB")), 0u);

  // A digit font draws a letter it lacks as a filled square one pixel smaller
  // than its cell, lower-left corner on the anchor.
  const FONT_DEF* d = &f9x14_font_def;
  ASSERT_EQ(d->ppCharDesc['Q'], nullptr);
  Surface s(60, 60);
  const POINT a{7, 9};
  G_FONTS_vPut(s.p(), INK, &a, d, 'Q');
  const int side = static_cast<int>(d->u32Height) - 1;
  EXPECT_EQ(s.count(INK), side * side);
  const Box b = InkBox(s);
  EXPECT_EQ(b.left, 7);
  EXPECT_EQ(b.bottom, 9);
  EXPECT_EQ(b.right, 7 + side - 1);
  EXPECT_EQ(b.top, 9 + side - 1);

  // A font without glyphs: a 6 x 6 box, advance 6.
  const FONT_DEF empty = {{nullptr}, 12, 2, 2, 8, 1};
  Surface e(30, 30);
  G_FONTS_vPut(e.p(), INK, &a, &empty, 'x');
  EXPECT_EQ(e.count(INK), 36);
  EXPECT_EQ(G_FONTS_u32GetWidth(&empty, 'x'), 6u);
}

TEST(BitmapText, PutAdvancesTheAnchorByTheMeasuredWidth) {
  const char* texts[] = {"Hello, World", "", "12.5\xB0", "Ww\x01Mm", "\xC4\xD6\xDC"};
  for (const FONT_DEF* f : {&tolvex_11x14_font_def, &tolvex_16x17_Cro_Rus_font_def, &f22x32_font_def}) {
    for (const char* t : texts) {
      Surface s(400, 60);
      POINT a{3, 20};
      G_STRING_vPut(s.p(), INK, &a, f, t);
      EXPECT_EQ(a.x, 3 + static_cast<PIXEL>(G_STRING_u32GetWidth(f, t))) << t;
      EXPECT_EQ(a.y, 20);
      if (*t != '\0') {
        const Box b = InkBox(s);
        EXPECT_GE(b.left, 3);
        EXPECT_LT(b.right, a.x);
      }
    }
  }
  // A null string draws nothing and leaves the anchor alone.
  Surface s(40, 40);
  POINT a{5, 5};
  G_STRING_vPut(s.p(), INK, &a, &tolvex_11x14_font_def, static_cast<const BYTE*>(nullptr));
  EXPECT_EQ(a.x, 5);
  EXPECT_EQ(s.count(INK), 0);
  // Consecutive strings chain on one line as one string does.
  Surface one(300, 40), two(300, 40);
  POINT p1{2, 10}, p2{2, 10};
  G_STRING_vPut(one.p(), INK, &p1, &tolvex_11x14_font_def, "Depth 12.4");
  G_STRING_vPut(two.p(), INK, &p2, &tolvex_11x14_font_def, "Depth ");
  G_STRING_vPut(two.p(), INK, &p2, &tolvex_11x14_font_def, "12.4");
  EXPECT_EQ(p1.x, p2.x);
  EXPECT_EQ(one.art(INK), two.art(INK));
}

TEST(BitmapText, WritesStayInsideTheClipRectangle) {
  Surface full(120, 40), clipped(120, 40, 0x001F);
  POINT a{-5, 8}, b{-5, 8};
  G_STRING_vPut(full.p(), INK, &a, &tolvex_16x17_font_def, "WWWWWWWWWWWW");
  // Only the clip rectangle of the second surface may change; its inside
  // matches the unclipped drawing.
  clipped.setClip(10, 12, 60, 25);
  G_STRING_vPut(clipped.p(), INK, &b, &tolvex_16x17_font_def, "WWWWWWWWWWWW");
  for (S32 y = 0; y < 40; ++y)
    for (S32 x = 0; x < 120; ++x) {
      const bool inside = x >= 10 && x <= 60 && y >= 12 && y <= 25;
      if (inside) {
        EXPECT_EQ(clipped.at(x, y) == INK, full.at(x, y) == INK) << x << "," << y;
      } else {
        EXPECT_EQ(clipped.at(x, y), 0x001F) << x << "," << y;
      }
    }
  // A missing glyph's square is clipped too.
  Surface sq(20, 20, 0x001F);
  sq.setClip(0, 0, 9, 9);
  POINT c{5, 5};
  G_FONTS_vPut(sq.p(), INK, &c, &f9x14_font_def, 'Q');
  EXPECT_EQ(sq.count(INK), 25);
}

TEST(BitmapTextDeath, NullFontIsFatal) {
  const std::string dir = TEST_sTempDir();
  auto drawWithoutFont = [&] {
    setenv("TOLVEX_CWD", dir.c_str(), 1);
    Surface s(20, 20);
    const POINT a{1, 1};
    G_FONTS_vPut(s.p(), INK, &a, nullptr, 'A');
  };
  EXPECT_EXIT(drawWithoutFont(), ::testing::ExitedWithCode(10), "");
  std::ifstream log(dir + "/FATAL.LOG");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("error: G_FONTS_vPut received bad pointer"), std::string::npos) << text.str();
}
