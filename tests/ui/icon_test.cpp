// Icons: every compression kind decoded from a small hand-made fixture to
// exact pixels, the quarter turns and any-angle drawing, and the generated
// icon records.
#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <set>
#include <tuple>
#include <string>

#include "draw_fixture.h"
#include "ui/g_icon.h"

namespace {

constexpr COLOR BG = 0x001F;

// A palette whose entries are all distinct and differ from the background.
struct Palette {
  COLOR c[16];
  Palette() {
    for (int i = 0; i < 16; ++i) c[i] = static_cast<COLOR>(0x8000 + 0x0841 * i);
    G_ICON_vSetIconPalette(c);
  }
};

// The 3 x 2 picture of the fixtures, top row first: 1 2 3 / 4 0 5.
const int kIndex[2][3] = {{1, 2, 3}, {4, 0, 5}};

// Expected surface at anchor (10, 10): icon pixel (x, y) -> palette entry, or
// -1 where nothing may be drawn.
void ExpectFixture(const Surface& s, const Palette& p, const std::set<std::pair<int, int>>& hidden) {
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const int idx = kIndex[1 - y][x];
      const bool bHidden = hidden.count({x, y}) > 0;
      EXPECT_EQ(s.at(10 + x, 10 + y), bHidden ? BG : p.c[idx]) << x << "," << y;
    }
  // Nothing outside the icon's box.
  int n = 0;
  for (S32 y = 0; y < s->pixels_high; ++y)
    for (S32 x = 0; x < s->pixels_wide; ++x) n += s.at(x, y) != BG;
  EXPECT_EQ(n, 6 - static_cast<int>(hidden.size()));
}

// Draws an icon with G_ICON_vPut at (10, 10) on a fresh surface.
void Draw(Surface& s, const ICON& icon) {
  const POINT a{10, 10};
  G_ICON_vPut(s.p(), &icon, &a);
}

// Kind 0 fixtures: padded 4-bit bitmaps, eight pixels per word, first pixel
// in the top nibble, rows `stride` pixels apart.
BITMAP PaddedBitmap(const U32* words, U32 stride) {
  BITMAP b{};
  b.pBuffer = const_cast<U32*>(words);
  b.pixels_wide = b.pixels_wide_full_screen = 3;
  b.pixels_high = b.pixels_high_full_screen = 2;
  b.__u32PixelWidthOfBuffer = stride;
  b.__u32PixelHeightOfBuffer = 2;
  return b;
}

}  // namespace

TEST(Icon, PaddedBitmapsWithAndWithoutMask) {
  Palette p;
  const U32 px8[] = {0x12300000u, 0x40500000u};
  const U32 mask8[] = {0x0F000000u, 0x00F00000u};
  const BITMAP bmp8 = PaddedBitmap(px8, 8), mask = PaddedBitmap(mask8, 8);
  Surface a(20, 20, BG), b(20, 20, BG), c(20, 20, BG);
  Draw(a, ICON{&bmp8, nullptr, 3, 2, ICON_PADDED_BITMAPS});
  ExpectFixture(a, p, {});
  Draw(b, ICON{&bmp8, &mask, 3, 2, ICON_PADDED_BITMAPS});
  ExpectFixture(b, p, {{1, 1}, {2, 0}});
  // Rows four pixels apart: the second row starts in the middle of a word.
  const U32 px4[] = {0x12304050u};
  const BITMAP bmp4 = PaddedBitmap(px4, 4);
  Draw(c, ICON{&bmp4, nullptr, 3, 2, ICON_PADDED_BITMAPS});
  ExpectFixture(c, p, {});
}

TEST(Icon, UnpaddedBuffersAndTransparentIndex) {
  Palette p;
  // 3 x 2 in three bytes: the second row begins in the low nibble of byte 2.
  const U8 px[] = {0x12, 0x34, 0x05};
  const U8 mask[] = {0x0F, 0x00, 0x0F};
  const U8 transparent0 = 0, transparent3 = 3;
  Surface a(20, 20, BG), b(20, 20, BG), c(20, 20, BG), d(20, 20, BG), e(20, 20, BG);
  Draw(a, ICON{px, nullptr, 3, 2, ICON_UNPADDED_BUFFERS});
  ExpectFixture(a, p, {});
  Draw(b, ICON{px, mask, 3, 2, ICON_UNPADDED_BUFFERS});
  ExpectFixture(b, p, {{1, 1}, {2, 0}});
  Draw(c, ICON{px, &transparent0, 3, 2, ICON_TRANSPARENT_COLOR});
  ExpectFixture(c, p, {{1, 0}});
  Draw(d, ICON{px, &transparent3, 3, 2, ICON_TRANSPARENT_COLOR});
  ExpectFixture(d, p, {{2, 1}});
  // Without its transparent index the icon draws nothing.
  Draw(e, ICON{px, nullptr, 3, 2, ICON_TRANSPARENT_COLOR});
  EXPECT_EQ(e.count(BG), 400);
}

TEST(Icon, RunLengthKinds) {
  Palette p;
  // Marker F, then the plain nibbles 1 2 3 4 0 5.
  const U8 plain[] = {0xF1, 0x23, 0x40, 0x50};
  Surface a(20, 20, BG);
  Draw(a, ICON{plain, nullptr, 3, 2, ICON_RLE_BUFFERS});
  ExpectFixture(a, p, {});  // index 0 is drawn in palette colour 0

  // 4 x 2: 7 7 7 7 / 7 7 0 0 as marker F, run "F 5 7" (six 7s), then 0 0.
  const U8 runs[] = {0xFF, 0x57, 0x00};
  // Mask: marker E, "E 6 0" (seven 0s), then F: the last pixel is hidden.
  const U8 maskRuns[] = {0xEE, 0x60, 0xF0};
  const U8 transparent0 = 0;
  struct Case {
    ICON icon;
    std::vector<std::string> art;  // '7' palette 7, '0' palette 0, '.' untouched
  };
  const Case cases[] = {
      {{runs, nullptr, 4, 2, ICON_RLE_BUFFERS}, {"7777", "7700"}},
      {{runs, maskRuns, 4, 2, ICON_RLE_BUFFERS}, {"7777", "770."}},
      {{runs, &transparent0, 4, 2, ICON_RLE_TRANSPARENT_COLOR}, {"7777", "77.."}},
      {{runs, nullptr, 4, 2, ICON_RLE_TRANSPARENT_COLOR}, {"....", "...."}},
  };
  for (const Case& c : cases) {
    Surface s(20, 20, BG);
    Draw(s, c.icon);
    std::vector<std::string> got;
    for (int y = 1; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < 4; ++x) {
        const COLOR v = s.at(10 + x, 10 + y);
        row += v == p.c[7] ? '7' : v == p.c[0] ? '0' : v == BG ? '.' : '?';
      }
      got.push_back(row);
    }
    EXPECT_EQ(got, c.art) << c.icon.eCompression;
  }
}

TEST(Icon, PictureKinds) {
  // Below 60 x 60: RGBA records, bottom row first; a record (90, n, 0, 0)
  // repeats the previous one n more times.
  const U8 rgba[] = {255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 255, 90, 1, 0, 0};
  Surface a(20, 20, BG);
  Draw(a, ICON{rgba, nullptr, 2, 2, ICON_PNG_IMAGE32});
  EXPECT_EQ(a.at(10, 10), 0xF800);
  EXPECT_EQ(a.at(11, 10), BG);
  EXPECT_EQ(a.at(10, 11), 0x07E0);
  EXPECT_EQ(a.at(11, 11), 0x07E0);
  EXPECT_EQ(a.count(BG), 400 - 3);

  // 60 x 60 and larger: RGB565 words with 0xFFFF runs, bottom row first.
  std::vector<U16> words;
  for (int r = 0; r < 60; ++r) {
    words.push_back(r == 0 ? 0x1234 : 0x4321);
    words.push_back(0xFFFF);
    words.push_back(59);
  }
  Surface b(100, 100, BG);
  Draw(b, ICON{words.data(), nullptr, 60, 60, ICON_PNG_IMAGE32});
  EXPECT_EQ(b.count(0x1234), 60);
  EXPECT_EQ(b.count(0x4321), 60 * 59);
  EXPECT_EQ(b.at(10, 10), 0x1234);
  EXPECT_EQ(b.at(69, 69), 0x4321);

  // Any angle: the picture turns about its rotation centre, placed on the anchor.
  Surface c(40, 40, BG);
  const ICON icon{rgba, nullptr, 2, 2, ICON_PNG_IMAGE32};
  const POINT anchor{20, 20}, centre{0, 0};
  G_ICON_vPutRotatedAngle(c.p(), &icon, &anchor, &centre, 0.0);
  EXPECT_EQ(c.at(20, 20), 0xF800);
  EXPECT_EQ(c.at(20, 21), 0x07E0);

  // A null icon or an unknown kind draws nothing.
  Surface d(20, 20, BG);
  Draw(d, ICON{rgba, nullptr, 2, 2, static_cast<ICON_COMPRESSION>(9)});
  const POINT p0{1, 1};
  G_ICON_vPut(d.p(), nullptr, &p0);
  EXPECT_EQ(d.count(BG), 400);
  EXPECT_EQ(G_ICON_u32GetWidth(nullptr), 0u);
  EXPECT_EQ(G_ICON_u32GetHeight(&icon), 2u);
}

// A picture of 60 x 60 or more turned by any angle is decoded from its 16-bit
// runs first: each row here is three words, far shorter than the 32-bit
// records the rotating painter reads.
TEST(Icon, LargePictureTurnsFromItsRuns) {
  auto* pWords = new U16[60 * 3];  // exactly the picture, so a longer read is caught by ASan
  for (int r = 0; r < 60; ++r) {
    pWords[3 * r] = r == 0 ? 0x1234 : 0x4321;
    pWords[3 * r + 1] = 0xFFFF;
    pWords[3 * r + 2] = 59;
  }
  const ICON icon{pWords, nullptr, 60, 60, ICON_PNG_IMAGE32};
  const POINT anchor{100, 100}, centre{0, 0};
  struct Case {
    double radians;
    POINT firstRowFrom, firstRowTo;  // where the bottom row's ends land
  };
  const Case cases[] = {
      {0.0, {100, 100}, {159, 100}},
      {std::numbers::pi / 2, {100, 100}, {100, 159}},  // counter-clockwise
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radians);
    Surface s(200, 200, BG);
    G_ICON_vPutRotatedAngle(s.p(), &icon, &anchor, &centre, c.radians);
    EXPECT_EQ(s.count(0x1234), 60);
    EXPECT_EQ(s.count(0x4321), 60 * 59);
    EXPECT_EQ(s.count(BG), 200 * 200 - 60 * 60);
    EXPECT_EQ(s.at(c.firstRowFrom.x, c.firstRowFrom.y), 0x1234);
    EXPECT_EQ(s.at(c.firstRowTo.x, c.firstRowTo.y), 0x1234);
  }
  // Turned by 0 it matches the upright painter pixel for pixel.
  Surface upright(200, 200, BG), turned(200, 200, BG);
  G_ICON_vPut(upright.p(), &icon, &anchor);
  G_ICON_vPutRotatedAngle(turned.p(), &icon, &anchor, &centre, 0.0);
  EXPECT_EQ(upright.art(0x1234, BG), turned.art(0x1234, BG));
  EXPECT_EQ(upright.art(0x4321, BG), turned.art(0x4321, BG));
  delete[] pWords;
}

TEST(Icon, QuarterTurnsLandWhereTheyShould) {
  Palette p;
  // 8 x 4, all index 1, except (0, 0) index 2 and (5, 2) index 3.
  U8 px[16];
  for (U8& b : px) b = 0x11;
  auto set = [&](int x, int y, U8 v) {
    const int n = (4 - 1 - y) * 8 + x;
    px[n / 2] = static_cast<U8>((n & 1) ? ((px[n / 2] & 0xF0) | v) : ((px[n / 2] & 0x0F) | (v << 4)));
  };
  set(0, 0, 2);
  set(5, 2, 3);
  const ICON icon{px, nullptr, 8, 4, ICON_UNPADDED_BUFFERS};
  struct Case {
    G_ICON_ROTATION rot;
    POINT origin, p52;  // where pixels (0, 0) and (5, 2) land from anchor (100, 100)
  };
  const Case cases[] = {
      {G_ICON_ROTATE_0, {100, 100}, {105, 102}},
      {G_ICON_ROTATE_90, {100, 100}, {102, 95}},
      {G_ICON_ROTATE_180, {100, 100}, {95, 98}},
      {G_ICON_ROTATE_270, {100, 100}, {98, 105}},
  };
  const POINT anchor{100, 100};
  for (const Case& c : cases) {
    Surface s(200, 200, BG);
    G_ICON_vPutRotated(s.p(), &icon, &anchor, c.rot);
    EXPECT_EQ(s.at(c.origin.x, c.origin.y), p.c[2]) << c.rot;
    EXPECT_EQ(s.at(c.p52.x, c.p52.y), p.c[3]) << c.rot;
    EXPECT_EQ(s.count(p.c[1]), 30) << c.rot;
  }
  // Any angle on a 4-bit icon snaps to the quarter turn: degrees + 45, over
  // 90, truncated towards zero.
  struct AngleCase {
    double radians;
    G_ICON_ROTATION same;
  };
  const AngleCase angles[] = {{0.0, G_ICON_ROTATE_0},   {1.0, G_ICON_ROTATE_90},  {2.4, G_ICON_ROTATE_180},
                              {4.0, G_ICON_ROTATE_270}, {-0.5, G_ICON_ROTATE_0},  {-1.0, G_ICON_ROTATE_0},
                              {-2.0, G_ICON_ROTATE_0},  {5.6, G_ICON_ROTATE_0},   {0.7, G_ICON_ROTATE_0},
                              {0.8, G_ICON_ROTATE_90}};
  const U8 transparent = 0;
  const ICON icon4{px, &transparent, 8, 4, ICON_TRANSPARENT_COLOR};
  for (const AngleCase& c : angles) {
    Surface byAngle(200, 200, BG), byTurn(200, 200, BG);
    const POINT centre{3, 3};  // not used for 4-bit icons
    G_ICON_vPutRotatedAngle(byAngle.p(), &icon4, &anchor, &centre, c.radians);
    G_ICON_vPutRotated(byTurn.p(), &icon4, &anchor, c.same);
    EXPECT_EQ(byAngle.art(p.c[3]), byTurn.art(p.c[3])) << c.radians;
    EXPECT_EQ(byAngle.art(p.c[2]), byTurn.art(p.c[2])) << c.radians;
  }
}

TEST(Icon, IndirectDecoderHandsOverEveryPixel) {
  Palette p;
  const U8 px[] = {0x12, 0x34, 0x05};
  const ICON icon{px, nullptr, 3, 2, ICON_UNPADDED_BUFFERS};
  struct Seen {
    std::vector<std::tuple<int, int, COLOR>> pixels;
  } seen;
  auto put = [](BITMAP*, const POINT* a, S32 x, S32 y, COLOR c, void* v) {
    EXPECT_EQ(a->x, 7);
    static_cast<Seen*>(v)->pixels.emplace_back(x, y, c);
  };
  const POINT anchor{7, 8};
  G_ICON_vDecompressAndPutIndirect(nullptr, &icon, &anchor, put, &seen);
  const std::vector<std::tuple<int, int, COLOR>> want{{0, 1, p.c[1]}, {1, 1, p.c[2]}, {2, 1, p.c[3]},
                                                      {0, 0, p.c[4]}, {1, 0, p.c[0]}, {2, 0, p.c[5]}};
  EXPECT_EQ(seen.pixels, want);
}

TEST(Icon, GeneratedIconsHaveTheirSizesAndKinds) {
  G_ICON_vSetIconPalette(nullptr);  // the colour table's icon section
  struct Size {
    const ICON* icon;
    S32 w, h;
  };
  const Size sizes[] = {{&confirm_icon, 20, 22},       {&red_x_icon, 14, 17}, {&XMroF_Storm15_icon, 50, 35},
                        {&XM_city_icon, 8, 7},         {&XMro_Clear_icon, 60, 60}, {&Zoom_in_icon, 16, 16}};
  for (const Size& s : sizes) {
    EXPECT_EQ(s.icon->nWidth, s.w);
    EXPECT_EQ(s.icon->nHeight, s.h);
  }
  int perKind[6] = {};
  for (unsigned i = 0; i < G_ICON_COUNT; ++i) {
    const ICON& icon = *g_apAllIcons[i];
    SCOPED_TRACE(g_apcAllIconNames[i]);
    ASSERT_LT(static_cast<U32>(icon.eCompression), 6u);
    ++perKind[icon.eCompression];
    Surface s(icon.nWidth + 20, icon.nHeight + 20, BG);
    const POINT a{10, 10};
    G_ICON_vPut(s.p(), &icon, &a);
    int inside = 0, outside = 0;
    for (S32 y = 0; y < s->pixels_high; ++y)
      for (S32 x = 0; x < s->pixels_wide; ++x) {
        const bool in = x >= 10 && x < 10 + icon.nWidth && y >= 10 && y < 10 + icon.nHeight;
        (in ? inside : outside) += s.at(x, y) != BG;
      }
    EXPECT_EQ(outside, 0);
    // The AIS symbols are hulls on a clear ground; the radar's bearing scale
    // is a ring of ticks with its middle clear; every other icon is the placeholder.
    if (std::strstr(g_apcAllIconNames[i], "_boat_") != nullptr) {
      EXPECT_GT(inside, icon.nWidth * icon.nHeight / 5);
      continue;
    }
    if (std::strcmp(g_apcAllIconNames[i], "Bearing_Scale_NUP") == 0) {
      EXPECT_GT(inside, 3 * icon.nWidth);
      EXPECT_EQ(s.at(10 + icon.nWidth / 2, 10 + icon.nHeight / 2), BG);
      EXPECT_NE(s.at(10 + icon.nWidth / 2, 10 + icon.nHeight - 1), BG);  // the ring's top
      continue;
    }
    EXPECT_GT(inside, icon.nWidth * icon.nHeight / 2);
    // The frame's lower-left pixel is drawn; 4-bit icons leave their top-right notch clear.
    EXPECT_NE(s.at(10, 10), BG);
    if (icon.eCompression != ICON_PNG_IMAGE32) {
      EXPECT_EQ(s.at(10, 10), gCOLOR_pcolColorTable[80 + 1]);
      EXPECT_EQ(s.at(10 + icon.nWidth - 1, 10 + icon.nHeight - 1), BG);
    }
  }
  for (int k = 0; k < 6; ++k) EXPECT_GT(perKind[k], 0) << k;
}
