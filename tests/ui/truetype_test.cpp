// TrueType text: measuring and drawing within the box, the coverage rule,
// fixed-width digits, rotation, outlines, clipping, character-map switching
// and the lock between drawing and emptying the glyph list.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "draw_fixture.h"
#include "ui/g_fonts.h"
#include "ui/g_pixel.h"
#include "ui/g_string.h"
#include "ui/g_truetype.h"
#include "ui/u_fonts.h"

namespace {

constexpr COLOR WHITE = 0xFFFF, BLACK = 0x0000, RED = 0xF800, BLUE = 0x001F;

struct Box {
  int bottom = 100000, top = -1, left = 100000, right = -1, n = 0;
};
Box Changed(const Surface& s, COLOR background) {
  Box b;
  for (S32 y = 0; y < s->pixels_high; ++y)
    for (S32 x = 0; x < s->pixels_wide; ++x)
      if (s.at(x, y) != background) {
        b.bottom = std::min(b.bottom, y);
        b.top = std::max(b.top, y);
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        ++b.n;
      }
  return b;
}

class TrueType : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(G_TRUETYPE_bInit()); }
};

}  // namespace

TEST(TrueTypeStart, NothingHappensBeforeInitialisation) {
  EXPECT_EQ(G_TRUETYPE_u32GetWidth("abc", 24, 0), 0u);
  EXPECT_EQ(G_TRUETYPE_nCurrentMap(), -1);
  Surface s(100, 60);
  const POINT a{5, 20};
  G_TRUETYPE_vPut(s.p(), "abc", &a, WHITE, 24, 0);
  EXPECT_EQ(s.count(BLACK), 100 * 60);
  ASSERT_TRUE(G_TRUETYPE_bInit());
  ASSERT_TRUE(G_TRUETYPE_bInit());  // a second start changes nothing
  EXPECT_GT(G_TRUETYPE_u32GetWidth("abc", 24, 0), 0u);
  EXPECT_EQ(G_TRUETYPE_nCurrentMap(), 2);  // the Unicode map until a font set is chosen
}

TEST(TrueTypeStart, FontSetChosenBeforeTheStartIsApplied) {
  U_FONTS_vSelectFontSet(LANGUAGE_BULGARIAN);
  ASSERT_TRUE(G_TRUETYPE_bInit());
  EXPECT_EQ(G_TRUETYPE_nCurrentMap(), 1);
}

TEST_F(TrueType, WidthFollowsTheAdvanceRule) {
  for (U32 h : {12u, 24u, 44u, 90u}) {
    const U32 w1 = G_TRUETYPE_u32GetWidth("1", h, 0), w2 = G_TRUETYPE_u32GetWidth("2", h, 0);
    // Each glyph counts its bitmap width + h / 64 + 1; a space h / 2.
    EXPECT_EQ(G_TRUETYPE_u32GetWidth("1 2", h, 0), w1 + w2 + h / 2) << h;
    EXPECT_EQ(G_TRUETYPE_u32GetWidth(" ", h, 0), h / 2);
    EXPECT_GT(w1, h / 64 + 1);
    EXPECT_EQ(G_TRUETYPE_u32GetWidth("", h, 0), 0u);
  }
  EXPECT_EQ(G_TRUETYPE_u32GetWidth(nullptr, 24, 0), 0u);
  // Measuring never keeps glyphs; drawing does, once per (character, height).
  G_TRUETYPE_vRemoveList();
  (void)G_TRUETYPE_u32GetWidth("abc", 20, 0);
  EXPECT_EQ(G_TRUETYPE_u32ListLength(), 0u);
  Surface s(200, 60);
  const POINT a{5, 20};
  G_TRUETYPE_vPut(s.p(), "abca", &a, WHITE, 20, 0);
  EXPECT_EQ(G_TRUETYPE_u32ListLength(), 3u);
  G_TRUETYPE_vPut(s.p(), "abc", &a, WHITE, 21, 0);
  EXPECT_EQ(G_TRUETYPE_u32ListLength(), 6u);
  G_TRUETYPE_vRemoveList();
  EXPECT_EQ(G_TRUETYPE_u32ListLength(), 0u);
  // The list is bounded: the oldest glyphs give way.
  for (U32 h = 8; h < 8 + 40; ++h) G_TRUETYPE_vPut(s.p(), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefgh", &a, WHITE, h, 0);
  EXPECT_EQ(G_TRUETYPE_u32ListLength(), 1024u);
  const U32 before = G_TRUETYPE_u32GetWidth("ABC", 8, 0);
  G_TRUETYPE_vPut(s.p(), "ABC", &a, WHITE, 8, 0);  // dropped ones are rendered again
  EXPECT_EQ(G_TRUETYPE_u32GetWidth("ABC", 8, 0), before);
  G_TRUETYPE_vRemoveList();
}

// A glyph larger than the largest pool block is drawn, not kept, and the
// unit carries on; smaller ones are kept as before.
TEST_F(TrueType, GlyphLargerThanAnyPoolBlockIsDrawnWithoutBeingKept) {
  G_TRUETYPE_vRemoveList();
  Surface s(800, 480);
  const POINT a{0, -400};  // the glyph's upper part lies on the surface
  G_TRUETYPE_vPut(s.p(), "W", &a, WHITE, 810, 0);
  EXPECT_GT(s.count(WHITE), 10000);
  EXPECT_EQ(G_TRUETYPE_u32ListLength(), 0u);
  EXPECT_GT(G_TRUETYPE_u32GetWidth("W", 810, 0), 800u);
  G_TRUETYPE_vPut(s.p(), "W", &a, WHITE, 60, 0);
  EXPECT_EQ(G_TRUETYPE_u32ListLength(), 1u);
  G_TRUETYPE_vRemoveList();
}

TEST_F(TrueType, TextDrawsWithinItsBox) {
  for (U32 h : {10u, 24u, 44u, 120u}) {
    SCOPED_TRACE(h);
    Surface s(800, 300);
    const POINT a{50, 100};
    const char* text = "Hg 12.5 kts";
    G_TRUETYPE_vPut(s.p(), text, &a, WHITE, h, 0);
    const Box b = Changed(s, BLACK);
    ASSERT_GT(b.n, 0);
    EXPECT_GE(b.left, 50);
    EXPECT_LT(b.right, 50 + static_cast<int>(G_TRUETYPE_u32GetWidth(text, h, 0)));
    EXPECT_LE(b.top, 100 + static_cast<int>(h * 60 / 44));
    EXPECT_GE(b.bottom, 100 - static_cast<int>(h * 60 / 44) / 3);
    // The capital H stands on the baseline.
    Surface hs(800, 300);
    G_TRUETYPE_vPut(hs.p(), "H", &a, WHITE, h, 0);
    EXPECT_EQ(Changed(hs, BLACK).bottom, 100);
  }
}

TEST_F(TrueType, CoverageIsWrittenBlendedOrLeft) {
  // White on black: a pixel is either untouched, white (coverage above 208) or
  // a grey blended from coverage 48 to 208, so its red channel lies within
  // 48 * 31 / 255 and 208 * 31 / 255.
  Surface s(400, 80);
  const POINT a{5, 30};
  G_TRUETYPE_vPut(s.p(), "Wave @ 18.4", &a, WHITE, 28, 0);
  int white = 0, grey = 0;
  for (S32 y = 0; y < 80; ++y)
    for (S32 x = 0; x < 400; ++x) {
      const COLOR v = s.at(x, y);
      if (v == BLACK) continue;
      if (v == WHITE) {
        ++white;
        continue;
      }
      ++grey;
      const U32 r = v >> 11, g = (v >> 5) & 0x3F, b = v & 0x1F;
      EXPECT_GE(r, 48u * 31 / 255);
      EXPECT_LE(r, 208u * 31 / 255);
      EXPECT_EQ(r, b);
      EXPECT_NEAR(static_cast<double>(g), r * 63.0 / 31.0, 2.5);
    }
  EXPECT_GT(white, 0);
  EXPECT_GT(grey, 0);
}

TEST_F(TrueType, FixedWidthDigitsKeepANumbersWidth) {
  const U32 h = 30, w0 = G_TRUETYPE_u32GetWidth("0", h, 0);
  EXPECT_EQ(G_TRUETYPE_u32GetWidthNumWidthFixed("111", h, 0), 3 * w0);
  EXPECT_EQ(G_TRUETYPE_u32GetWidthNumWidthFixed("888", h, 0), 3 * w0);
  EXPECT_NE(G_TRUETYPE_u32GetWidth("111", h, 0), G_TRUETYPE_u32GetWidth("888", h, 0));
  // Other characters keep their own width.
  EXPECT_EQ(G_TRUETYPE_u32GetWidthNumWidthFixed("1.5", h, 0), 2 * w0 + G_TRUETYPE_u32GetWidth(".", h, 0));
  for (const char* n : {"111", "888", "404"}) {
    Surface s(300, 80);
    const POINT a{10, 20};
    G_TRUETYPE_vPutNumWidthFixed(s.p(), n, &a, WHITE, h, 0);
    const Box b = Changed(s, BLACK);
    EXPECT_GE(b.left, 10);
    // Each digit sits at the left of its cell; a digit wider than "0" may reach into the next.
    const char last[2] = {n[2], 0};
    EXPECT_LT(b.right, 10 + static_cast<int>(2 * w0 + G_TRUETYPE_u32GetWidth(last, h, 0))) << n;
  }
  // The last digit of "111" starts in the third cell.
  Surface one(300, 80), last(300, 80);
  const POINT a{10, 20}, third{10 + static_cast<PIXEL>(2 * w0), 20};
  G_TRUETYPE_vPutNumWidthFixed(one.p(), "111", &a, WHITE, h, 0);
  G_TRUETYPE_vPut(last.p(), "1", &third, WHITE, h, 0);
  EXPECT_EQ(Changed(one, BLACK).right, Changed(last, BLACK).right);
}

TEST_F(TrueType, TextReachingTheTopRowStopsAndAllTextIsClipped) {
  // "8" at height 30 with the anchor at y = 470 would reach row 480: nothing.
  BITMAP* screen = G_BUFFERS_pCreateFullScreenBitmap();
  G_BMP_vSet(screen, BLACK);
  const POINT high{100, 470};
  G_TRUETYPE_vPut(screen, "8", &high, WHITE, 30, 0);
  const G_PIXEL16* px = reinterpret_cast<const G_PIXEL16*>(screen->pBuffer);
  int n = 0;
  for (U32 i = 0; i < 800u * 480u; ++i) n += px[i] != BLACK;
  EXPECT_EQ(n, 0);
  G_BUFFERS_vFreeFullScreenBitmap(screen);

  // Text running off a small surface and over a clip rectangle never writes outside it.
  for (auto draw : {0, 1, 2}) {
    Surface s(60, 40, BLUE);
    s.setClip(5, 6, 50, 30);
    const POINT a{-10, 2};
    const POINT centre{0, 0};
    if (draw == 0) G_TRUETYPE_vPut(s.p(), "Clipped text", &a, WHITE, 36, 0);
    if (draw == 1) G_TRUETYPE_vPutOutlined(s.p(), "Clipped text", &a, WHITE, 36, 0, RED);
    if (draw == 2) G_TRUETYPE_vPutRotated(s.p(), "Clipped text", &a, &centre, 0.3, WHITE, 36, 0);
    int inside = 0;
    for (S32 y = 0; y < 40; ++y)
      for (S32 x = 0; x < 60; ++x) {
        const bool in = x >= 5 && x <= 50 && y >= 6 && y <= 30;
        if (!in) {
          EXPECT_EQ(s.at(x, y), BLUE) << draw << " " << x << "," << y;
        } else {
          inside += s.at(x, y) != BLUE;
        }
      }
    EXPECT_GT(inside, 0) << draw;
  }
}

TEST_F(TrueType, RotatedTextTurnsAboutItsCentre) {
  const U32 h = 24;
  const U32 w = G_TRUETYPE_u32GetWidth("Rotate", h, 0);
  // Angle 0: the same place as upright text.
  Surface up(400, 400), r0(400, 400);
  const POINT a{150, 150}, origin{0, 0};
  G_TRUETYPE_vPut(up.p(), "Rotate", &a, WHITE, h, 0);
  G_TRUETYPE_vPutRotated(r0.p(), "Rotate", &a, &origin, 0.0, WHITE, h, 0);
  const Box bu = Changed(up, BLACK), b0 = Changed(r0, BLACK);
  EXPECT_NEAR(b0.left, bu.left, 1);
  EXPECT_NEAR(b0.right, bu.right, 1);
  EXPECT_NEAR(b0.bottom, bu.bottom, 1);
  EXPECT_NEAR(b0.top, bu.top, 1);
  // A quarter turn counter-clockwise about the baseline's left end: the text
  // runs upwards from the anchor and its letters stand to the left.
  Surface r90(400, 400);
  G_TRUETYPE_vPutRotated(r90.p(), "Rotate", &a, &origin, M_PI / 2, WHITE, h, 0);
  const Box b90 = Changed(r90, BLACK);
  EXPECT_NEAR(b90.bottom, bu.left - a.x + a.y, 2);
  EXPECT_NEAR(b90.top - b90.bottom, bu.right - bu.left, 2);
  EXPECT_LE(b90.right, a.x + 1);
  EXPECT_NEAR(b90.left, a.x - (bu.top - a.y), 2);
  EXPECT_LT(b90.top, a.y + static_cast<int>(w) + 2);
  // The rotation centre lands on the anchor: turning about the middle of the
  // text keeps its middle in place.
  Surface mid(400, 400);
  const POINT centre{static_cast<PIXEL>(w / 2), 0};
  G_TRUETYPE_vPutRotated(mid.p(), "Rotate", &a, &centre, M_PI, WHITE, h, 0);
  const Box bm = Changed(mid, BLACK);
  EXPECT_NEAR((bm.left + bm.right) / 2.0, a.x, 3);
  // Upside down, the letters hang below the baseline's row.
  EXPECT_LT(bm.bottom, a.y - 10);
  EXPECT_LE(bm.top, a.y + static_cast<int>(h) / 2);
}

TEST_F(TrueType, OutlinedTextHasATwoPixelOutline) {
  const U32 h = 30;
  Surface s(400, 120, BLUE);
  const POINT a{20, 40};
  G_TRUETYPE_vPutOutlined(s.p(), "Fish 4", &a, WHITE, h, 0, RED);
  const Box b = Changed(s, BLUE);
  ASSERT_GT(b.n, 0);
  EXPECT_GE(b.left, a.x - 2);
  EXPECT_GE(b.bottom, a.y - static_cast<int>(h) - 2);
  EXPECT_LE(b.top, a.y + static_cast<int>(h) + 2);
  int white = 0, red = 0;
  for (S32 y = 0; y < 120; ++y)
    for (S32 x = 0; x < 400; ++x) {
      white += s.at(x, y) == WHITE;
      red += s.at(x, y) == RED;
    }
  EXPECT_GT(white, 50);
  EXPECT_GT(red, 50);
  // Every fully white pixel has outline within two pixels of it on the outside:
  // the left-most white pixel of the middle row has red or a blend to its left.
  for (S32 y = b.bottom; y <= b.top; ++y) {
    for (S32 x = 0; x < 400; ++x) {
      if (s.at(x, y) != WHITE) continue;
      EXPECT_NE(s.at(x - 1, y), BLUE) << x << "," << y;
      EXPECT_NE(s.at(x - 2, y), BLUE) << x << "," << y;
      break;
    }
  }
}

TEST_F(TrueType, FontSetSelectsTheCharacterMap) {
  auto image = [](const char* t) {
    Surface s(100, 60);
    const POINT a{5, 15};
    G_TRUETYPE_vPut(s.p(), t, &a, WHITE, 30, 0);
    return s.art(WHITE);
  };
  G_TRUETYPE_vSelectFontSet(2);
  const auto unicodeA = image("\xC4");  // A-diaeresis through the Unicode map
  G_TRUETYPE_vSelectFontSet(0);
  EXPECT_EQ(G_TRUETYPE_nCurrentMap(), 0);
  EXPECT_EQ(image("\xC4"), unicodeA);  // the same letter in font set 1
  G_TRUETYPE_vSelectFontSet(1);
  EXPECT_EQ(G_TRUETYPE_nCurrentMap(), 1);
  // A changed map empties the list, so code 0xC4 is now the Cyrillic De.
  EXPECT_EQ(G_TRUETYPE_u32ListLength(), 0u);
  G_TRUETYPE_vRemoveList();
  const auto de = image("\xC4");
  EXPECT_NE(de, unicodeA);
  G_TRUETYPE_vSelectFontSet(7);
  EXPECT_EQ(G_TRUETYPE_nCurrentMap(), 2);

  // The language switch drives the bitmap fonts and this map together.
  U_FONTS_vSelectFontSet(LANGUAGE_RUSSIAN);
  EXPECT_EQ(std_11x14_font_def_ptr, &tolvex_11x14_Cro_Rus_font_def);
  EXPECT_EQ(std_16x17_font_def_ptr, &tolvex_16x17_Cro_Rus_font_def);
  EXPECT_EQ(G_TRUETYPE_nCurrentMap(), 1);
  EXPECT_EQ(image("\xC4"), de);
  U_FONTS_vSelectFontSet(LANGUAGE_GREEK);
  EXPECT_EQ(std_11x14_font_def_ptr, &tolvex_11x14_font_def);
  EXPECT_EQ(std_16x17_font_def_ptr, &tolvex_16x17_font_def);
  EXPECT_EQ(G_TRUETYPE_nCurrentMap(), 0);
  U_FONTS_vSelectFontSet(LANGUAGE_CROATIAN);
  EXPECT_EQ(std_11x14_font_def_ptr, &tolvex_11x14_Cro_Rus_font_def);
  U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
  EXPECT_EQ(std_16x17_font_def_ptr, &tolvex_16x17_font_def);
}

TEST_F(TrueType, EmptyingTheListNeverOverlapsADraw) {
  // One thread draws and measures, as the view task does; another empties the
  // list and switches maps, as the info task does on a language change.
  std::atomic<bool> stop{false};
  std::atomic<int> draws{0};
  const U32 expected = G_TRUETYPE_u32GetWidth("Depth 12.5 ft", 22, 0);
  std::thread view([&] {
    Surface s(400, 60);
    const POINT a{3, 20};
    while (!stop.load()) {
      G_TRUETYPE_vPut(s.p(), "Depth 12.5 ft", &a, WHITE, 22, 0);
      EXPECT_EQ(G_TRUETYPE_u32GetWidth("Depth 12.5 ft", 22, 0), expected);
      ++draws;
    }
  });
  for (int i = 0; i < 2000; ++i) {
    G_TRUETYPE_vRemoveList();
    G_TRUETYPE_vSelectFontSet(i & 1 ? 0 : 2);  // both maps give ASCII the same glyphs
  }
  // Let the drawing thread finish at least a few rounds in any case.
  while (draws.load() < 20) std::this_thread::yield();
  stop = true;
  view.join();
  EXPECT_GE(draws.load(), 20);
}

// The language switch changes the standard font pointers while other tasks
// draw with them: a reader always gets one of the two whole fonts.
TEST(FontSet, StandardFontsSwitchWhileOthersDraw) {
  std::atomic<bool> bStop{false};
  std::atomic<int> nBad{0}, nReads{0};
  std::thread reader([&] {
    Surface s(300, 40);
    while (!bStop.load()) {
      const FONT_DEF* p11 = std_11x14_font_def_ptr;
      const FONT_DEF* p16 = std_16x17_font_def_ptr;
      if (p11 != &tolvex_11x14_font_def && p11 != &tolvex_11x14_Cro_Rus_font_def) ++nBad;
      if (p16 != &tolvex_16x17_font_def && p16 != &tolvex_16x17_Cro_Rus_font_def) ++nBad;
      POINT a{2, 10};
      G_STRING_vPut(s.p(), WHITE, &a, p16, reinterpret_cast<const BYTE*>("Depth"));
      ++nReads;
    }
  });
  // Switch while the reader runs: from its first read until it has read 100 more.
  while (nReads.load() == 0) std::this_thread::yield();
  const int nFrom = nReads.load();
  for (int i = 0; i < 2000 || nReads.load() < nFrom + 100; ++i) {
    U_FONTS_vSelectFontSet(i & 1 ? LANGUAGE_CROATIAN : LANGUAGE_ENGLISH);
  }
  bStop = true;
  reader.join();
  U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
  EXPECT_EQ(nBad.load(), 0);
  EXPECT_EQ(std_11x14_font_def_ptr, &tolvex_11x14_font_def);
}
