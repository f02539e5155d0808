// Run-coded 16-bit and 32-bit pictures: decoding, partial, rotated, half-plane
// and sector painting, blending and clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "draw_fixture.h"
#include "ui/g_image.h"
#include "ui/g_image32.h"

namespace {

using ART = std::vector<std::string>;
constexpr COLOR RED = 0xF800;
constexpr COLOR BACK = 0x0841;

IMAGE image16(const std::vector<U16>& words, S32 w, S32 h) { return IMAGE{words.data(), nullptr, w, h, 0}; }
IMAGE32 image32(const std::vector<U8>& bytes, S32 w, S32 h) { return IMAGE32{bytes.data(), nullptr, w, h, 0}; }

// A w x h picture of opaque records, each colour naming its position.
std::vector<U8> plainRecords(S32 w, S32 h, U8 a = 255) {
  std::vector<U8> v;
  for (S32 y = 0; y < h; ++y) {
    for (S32 x = 0; x < w; ++x) v.insert(v.end(), {static_cast<U8>(8 * x), static_cast<U8>(4 * y), 0x80, a});
  }
  return v;
}

COLOR colorOf(S32 x, S32 y) { return rgb565(x, y, 0x10); }

}  // namespace

TEST(GImage, RunsRepeatTheRowsLastColourAndStopAtTheRowEnd) {
  const std::vector<U16> words = {0x1234, 0xFFFF, 3, 0x0F0F, 0x0F0F, 0x0F0F, 0x0F0F};
  Surface s(6, 3, BACK);
  IMAGE img4 = image16(words, 4, 2);
  POINT at{1, 0};
  G_IMAGE_vPut(s.p(), &img4, &at);
  for (S32 x = 1; x <= 4; ++x) {
    EXPECT_EQ(s.at(x, 0), 0x1234);
    EXPECT_EQ(s.at(x, 1), 0x0F0F);
  }
  EXPECT_EQ(s.count(BACK), 18 - 8);
  // Three wide: the fourth run pixel is dropped and the next row starts with
  // the following word.
  Surface t(6, 3, BACK);
  IMAGE img3 = image16(words, 3, 2);
  G_IMAGE_vPut(t.p(), &img3, &at);
  for (S32 x = 1; x <= 3; ++x) {
    EXPECT_EQ(t.at(x, 0), 0x1234);
    EXPECT_EQ(t.at(x, 1), 0x0F0F);
  }
  EXPECT_EQ(t.at(4, 0), BACK);
  EXPECT_EQ(t.count(BACK), 18 - 6);
}

TEST(GImage, RunWithoutLiteralIsBlackAndZeroCountIsNothing) {
  const std::vector<U16> words = {0xFFFF, 2, 0xFFFF, 0, 0x00AA, 0x00BB};
  Surface s(4, 1, BACK);
  IMAGE img = image16(words, 4, 1);
  POINT at{0, 0};
  G_IMAGE_vPut(s.p(), &img, &at);
  EXPECT_EQ(s.at(0, 0), 0);
  EXPECT_EQ(s.at(1, 0), 0);
  EXPECT_EQ(s.at(2, 0), 0x00AA);
  EXPECT_EQ(s.at(3, 0), 0x00BB);
}

TEST(GImage, PicturesAreClippedAndPartsGrowFromTheBottom) {
  std::vector<U16> words;
  for (S32 r = 0; r < 40; ++r) words.insert(words.end(), {static_cast<U16>(r + 1), 0xFFFF, 9});
  IMAGE img = image16(words, 10, 40);
  Surface s(12, 42, BACK);
  s.setClip(2, 0, 11, 41);
  POINT at{0, 1};
  G_IMAGE_vPut(s.p(), &img, &at);
  EXPECT_EQ(s.at(1, 1), BACK);
  EXPECT_EQ(s.at(2, 1), 1);
  EXPECT_EQ(s.at(9, 40), 40);

  struct CASE {
    float fW, fH;
    S32 cols, rows;
  };
  const CASE aCases[] = {{1.0f, 0.5f, 10, 20}, {1.0f, 1.5f, 10, 40}, {0.5f, 0.25f, 5, 10}, {1.0f, -1.0f, 0, 0},
                         {1.0f, 0.0f, 0, 0}};
  for (const CASE& c : aCases) {
    Surface p(10, 40, BACK);
    POINT origin{0, 0};
    G_IMAGE_PART_vPutNew(p.p(), &img, &origin, c.fW, c.fH);
    EXPECT_EQ(p.count(BACK), 400 - c.cols * c.rows) << c.fW << " " << c.fH;
    if (c.rows > 0) {
      EXPECT_EQ(p.at(c.cols - 1, c.rows - 1), c.rows);
      EXPECT_EQ(p.at(0, c.rows - 1), c.rows);
    }
  }
}

TEST(GImage, UncodedPartReadsPlainWordsAndNeverPastThePicture) {
  std::vector<U16> words;
  for (S32 r = 0; r < 4; ++r) {
    for (S32 c = 0; c < 3; ++c) words.push_back(static_cast<U16>(0x100 * r + c + 0xFFF0 * (c == 2 && r == 0)));
  }
  IMAGE img = image16(words, 3, 4);
  Surface s(5, 6, BACK);
  POINT at{1, 1};
  G_IMAGE_PART_vPut(s.p(), &img, &at, 1.0f, 0.5f);
  EXPECT_EQ(s.at(1, 1), 0x0000);
  EXPECT_EQ(s.at(3, 1), 0xFFF2);  // no run markers in an uncoded picture
  EXPECT_EQ(s.at(2, 2), 0x0101);
  EXPECT_EQ(s.count(BACK), 30 - 6);
  // Fractions beyond 1 stop at the picture's size.
  Surface t(5, 6, BACK);
  G_IMAGE_PART_vPut(t.p(), &img, &at, 2.0f, 3.0f);
  EXPECT_EQ(t.count(BACK), 30 - 12);
  EXPECT_EQ(t.at(3, 4), 0x0302);
}

TEST(GImage32, RunMarkersRepeatThePreviousRecord) {
  const std::vector<U8> opaque = {255, 0, 0, 255, 90, 5, 0, 0, 0, 0, 255, 255, 90, 1, 0, 0};
  Surface s(8, 1, BACK);
  IMAGE32 img = image32(opaque, 8, 1);
  POINT at{0, 0};
  G_IMAGE32_vPut(s.p(), &img, &at);
  EXPECT_EQ(s.art(RED, BACK)[0], "######??");
  EXPECT_EQ(s.at(6, 0), 0x001F);
  EXPECT_EQ(s.at(7, 0), 0x001F);
  // After a transparent record the run skips its pixels.
  const std::vector<U8> clear = {7, 7, 7, 0, 90, 5, 0, 0, 255, 0, 0, 255, 90, 1, 0, 0};
  Surface t(8, 1, BACK);
  IMAGE32 img2 = image32(clear, 8, 1);
  G_IMAGE32_vPut(t.p(), &img2, &at);
  EXPECT_EQ(t.art(RED, BACK)[0], "......##");
}

TEST(GImage32, PreviousRecordCarriesAcrossRowsAndRunsStopAtTheRowEnd) {
  // Row 0: red and a run of 9 (cut to 3); row 1 starts with a run of red.
  const std::vector<U8> bytes = {255, 0, 0, 255, 90, 9, 0, 0, 90, 4, 0, 0};
  Surface s(4, 2, BACK);
  IMAGE32 img = image32(bytes, 4, 2);
  POINT at{0, 0};
  G_IMAGE32_vPut(s.p(), &img, &at);
  EXPECT_EQ(s.art(RED, BACK), (ART{"####", "####"}));
  // Before any record the previous one is opaque black.
  const std::vector<U8> lead = {90, 2, 0, 0, 255, 0, 0, 255};
  Surface t(3, 1, BACK);
  IMAGE32 img2 = image32(lead, 3, 1);
  G_IMAGE32_vPut(t.p(), &img2, &at);
  EXPECT_EQ(t.at(0, 0), 0);
  EXPECT_EQ(t.at(1, 0), 0);
  EXPECT_EQ(t.at(2, 0), RED);
}

TEST(GImage32, BlendRulesOfThePainters) {
  // White at alpha 128 over white: the shift rule loses a step, the 255 rule
  // does not. Black at alpha 128 over white: 127 * 31 / 256 = 15 both ways.
  const std::vector<U8> white = {255, 255, 255, 128};
  const std::vector<U8> black = {0, 0, 0, 128};
  struct CASE {
    const std::vector<U8>* pData;
    COLOR expectShift, expect255;
  };
  const CASE aCases[] = {{&white, rgb565(30, 62, 30), 0xFFFF}, {&black, rgb565(15, 31, 15), rgb565(15, 31, 15)}};
  for (const CASE& c : aCases) {
    IMAGE32 img = image32(*c.pData, 1, 1);
    ICON icon{c.pData->data(), nullptr, 1, 1, ICON_PNG_IMAGE32};
    POINT at{0, 0};
    Surface a(1, 1, 0xFFFF), b(1, 1, 0xFFFF), p(1, 1, 0xFFFF);
    G_IMAGE32_vPut(a.p(), &img, &at);
    G_IMAGE32_vPutOld(b.p(), &icon, &at);
    G_IMAGE32_PART_vPutNew(p.p(), &img, &at, 1.0f, 1.0f);
    EXPECT_EQ(a.at(0, 0), c.expectShift);
    EXPECT_EQ(b.at(0, 0), c.expect255);
    EXPECT_EQ(p.at(0, 0), c.expect255);
  }
}

TEST(GImage32, PutsAreClippedToTheScreenAndTheClipRectangle) {
  const std::vector<U8> bytes = {255, 0, 0, 255, 90, 9, 0, 0};
  IMAGE32 img = image32(bytes, 10, 1);
  Surface s(800, 2, BACK);
  POINT at{795, 0};
  G_IMAGE32_vPut(s.p(), &img, &at);
  EXPECT_EQ(s.count(RED), 5);
  EXPECT_EQ(s.at(799, 0), RED);
  // A smaller surface and a narrower clip rectangle bound every painter.
  ICON icon{bytes.data(), nullptr, 10, 1, ICON_PNG_IMAGE32};
  Surface t(12, 3, BACK);
  t.setClip(3, 1, 8, 1);
  for (S32 y = 0; y < 3; ++y) {
    POINT p{-2, y};
    G_IMAGE32_vPut(t.p(), &img, &p);
    G_IMAGE32_vPutOld(t.p(), &icon, &p);
    G_IMAGE32_PART_vPutNew(t.p(), &img, &p, 1.0f, 1.0f);
  }
  EXPECT_EQ(t.art(RED, BACK), (ART{"............", "...#####....", "............"}));
}

TEST(GImage32, PartialPaintingTakesTheLowerRows) {
  const std::vector<U8> bytes = plainRecords(3, 40);
  IMAGE32 img = image32(bytes, 3, 40);
  struct CASE {
    float fH;
    S32 rows;
  };
  for (const CASE& c : {CASE{0.5f, 20}, CASE{2.0f, 40}, CASE{0.0f, 0}, CASE{0.99f, 39}}) {
    Surface s(3, 40, BACK);
    POINT at{0, 0};
    G_IMAGE32_PART_vPutNew(s.p(), &img, &at, 1.0f, c.fH);
    EXPECT_EQ(s.count(BACK), 3 * (40 - c.rows)) << c.fH;
    if (c.rows > 0) {
      EXPECT_EQ(s.at(2, c.rows - 1), colorOf(2, c.rows - 1));
    }
  }
}

TEST(GImage32, HalfPlanePainting) {
  // A 10 x 10 opaque picture on a 10 x 10 surface, centre (5, 5).
  const std::vector<U8> bytes = plainRecords(10, 10);
  IMAGE32 img = image32(bytes, 10, 10);
  POINT at{0, 0}, centre{5, 5};
  auto art = [&](U32 angle) {
    Surface s(10, 10, BACK);
    G_IMAGE32_PART_vPut(s.p(), &img, &at, &centre, angle);
    ART out;
    for (S32 y = 9; y >= 0; --y) {
      std::string row;
      for (S32 x = 0; x < 10; ++x) row += s.at(x, y) == BACK ? '.' : (s.at(x, y) == colorOf(x, y) ? '#' : '?');
      out.push_back(row);
    }
    return out;
  };
  // 90 degrees: the quarter left of and below the centre.
  const ART a90 = art(90);
  for (S32 y = 0; y < 10; ++y) {
    for (S32 x = 0; x < 10; ++x) EXPECT_EQ(a90[9 - y][x] == '#', x < 5 && y < 5) << x << "," << y;
  }
  // 45 degrees: left of the centre and below the line of slope 1 through it.
  const ART a45 = art(45);
  for (S32 y = 0; y < 10; ++y) {
    for (S32 x = 0; x < 10; ++x) EXPECT_EQ(a45[9 - y][x] == '#', x < 5 && y < 5 - (5 - x)) << x << "," << y;
  }
  // 270 degrees: left of or on the centre column, and above the centre row
  // on the right (the centre row itself lies on the line: not checked).
  const ART a270 = art(270);
  for (S32 y = 0; y < 10; ++y) {
    for (S32 x = 0; x < 10; ++x) {
      if (y != 5 || x <= 5) {
        EXPECT_EQ(a270[9 - y][x] == '#', x <= 5 || y > 5) << x << "," << y;
      }
    }
  }
}

TEST(GImage32, RotationByZeroMapsPixelsOneToOne) {
  // Opaque red, alpha 1 and a half-transparent white on black.
  const std::vector<U8> bytes = {255, 0, 0, 255, 255, 255, 255, 1, 255, 255, 255, 128};
  IMAGE32 img = image32(bytes, 3, 1);
  ICON icon{bytes.data(), nullptr, 3, 1, ICON_PNG_IMAGE32};
  POINT anchor{4, 2}, centre{0, 0};
  Surface s(10, 5, 0), t(10, 5, 0);
  G_IMAGE32_vPutRotated(s.p(), &img, &anchor, &centre, 0.0);
  G_IMAGE32_vPutRotatedOld(t.p(), &icon, &anchor, &centre, 0.0);
  EXPECT_EQ(s.at(4, 2), rgb565(31, 0, 0));
  EXPECT_EQ(s.at(5, 2), 0);  // coverage 65,536: left alone
  EXPECT_EQ(s.at(6, 2), rgb565(15, 31, 15));
  EXPECT_EQ(s.count(0), 50 - 2);
  EXPECT_EQ(t.at(4, 2), rgb565(31, 0, 0));
  EXPECT_EQ(t.at(5, 2), 0);
  EXPECT_EQ(t.at(6, 2), rgb565(16, 32, 16));  // the older painter divides
  EXPECT_EQ(t.count(0), 50 - 2);
}

TEST(GImage32, RotationByAQuarterTurnIsExact) {
  // An L of three records: (0,0), (1,0), (0,1); turned counter-clockwise about
  // (0,0) placed on (5,5), image x goes up and image y goes left.
  const std::vector<U8> bytes = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0};
  IMAGE32 img = image32(bytes, 2, 2);
  POINT anchor{5, 5}, centre{0, 0};
  Surface s(10, 10, BACK);
  G_IMAGE32_vPutRotated(s.p(), &img, &anchor, &centre, std::numbers::pi / 2);
  EXPECT_EQ(s.at(5, 5), rgb565(31, 0, 0));
  EXPECT_EQ(s.at(5, 6), rgb565(0, 63, 0));
  EXPECT_EQ(s.at(4, 5), rgb565(0, 0, 31));
  EXPECT_EQ(s.count(BACK), 100 - 3);
}

TEST(GImage32, RotatedPicturesStayInsideTheClipRectangle) {
  const std::vector<U8> bytes = plainRecords(20, 20);
  IMAGE32 img = image32(bytes, 20, 20);
  ICON icon{bytes.data(), nullptr, 20, 20, ICON_PNG_IMAGE32};
  POINT anchor{10, 10}, centre{10, 10};
  Surface s(30, 30, BACK);
  s.setClip(6, 7, 14, 12);
  G_IMAGE32_vPutRotated(s.p(), &img, &anchor, &centre, 0.7);
  G_IMAGE32_vPutRotatedOld(s.p(), &icon, &anchor, &centre, -2.1);
  S32 nInside = 0;
  for (S32 y = 0; y < 30; ++y) {
    for (S32 x = 0; x < 30; ++x) {
      const bool bClip = x >= 6 && x <= 14 && y >= 7 && y <= 12;
      if (!bClip) {
        ASSERT_EQ(s.at(x, y), BACK) << x << "," << y;
      } else {
        nInside += s.at(x, y) != BACK;
      }
    }
  }
  EXPECT_EQ(nInside, 9 * 6);  // the turned picture covers the whole clip rectangle
}

TEST(GImage32, RotatedPictureCentreLandsOnTheAnchor) {
  // A single opaque record at (2, 1) of a 5 x 3 picture, turned half a turn
  // about (2, 1): it stays on the anchor; the bilinear weights stay exact.
  std::vector<U8> bytes(5 * 3 * 4, 0);
  const size_t i = 4 * (2 + 5 * 1);
  bytes[i] = 255, bytes[i + 3] = 255;
  IMAGE32 img = image32(bytes, 5, 3);
  POINT anchor{7, 7}, centre{2, 1};
  Surface s(15, 15, 0);
  G_IMAGE32_vPutRotated(s.p(), &img, &anchor, &centre, std::numbers::pi);
  EXPECT_EQ(s.at(7, 7), RED);
  EXPECT_EQ(s.count(0), 225 - 1);
}

namespace {

// The sector painter over an opaque 21 x 21 picture with the apex at its
// centre (10, 10); '#' where drawn.
ART sector(float fStart, float fEnd, S32 direction) {
  static const std::vector<U8> bytes = plainRecords(21, 21);
  IMAGE32 img = image32(bytes, 21, 21);
  Surface s(21, 21, BACK);
  POINT at{0, 0}, apex{10, 10};
  G_IMAGE32_vPutCondition(s.p(), &img, &at, 10, fStart, fEnd, &apex, direction);
  return s.art(0xFFFF, BACK);  // no pixel is white: drawn pixels show as '?'
}

int count(const ART& art, S32 x0, S32 x1, S32 y0, S32 y1) {
  int n = 0;
  for (S32 y = y0; y <= y1; ++y) {
    for (S32 x = x0; x <= x1; ++x) n += art[20 - y][x] != '.';
  }
  return n;
}

}  // namespace

TEST(GImage32, SectorFromZeroToHalfTurnIsTheLowerHalf) {
  const ART a = sector(0.0f, 180.0f, 1);
  EXPECT_EQ(count(a, 0, 20, 0, 9), 21 * 10);
  EXPECT_EQ(count(a, 0, 20, 10, 20), 0);
  // Direction 0 or below puts the dial upside down.
  const ART b = sector(0.0f, 180.0f, -1);
  EXPECT_EQ(count(b, 0, 20, 11, 20), 21 * 10);
  EXPECT_EQ(count(b, 0, 20, 0, 9), 0);
  EXPECT_EQ(count(b, 0, 10, 10, 10), 0);
}

TEST(GImage32, SectorEndLineCutsThePartialQuadrant) {
  // 0 to 45 degrees: in the lower-left quadrant, the pixels on or above the
  // diagonal through the apex (y >= x, measured from the apex).
  const ART a = sector(0.0f, 45.0f, 1);
  for (S32 y = 0; y < 21; ++y) {
    for (S32 x = 0; x < 21; ++x) {
      const bool bExpected = x <= 10 && y < 10 && (10 - y) <= (10 - x);
      EXPECT_EQ(a[20 - y][x] != '.', bExpected) << x << "," << y;
    }
  }
  // 0 to 90: the end line is vertical (down): the lower-left quadrant whole,
  // nothing right of the apex.
  const ART b = sector(0.0f, 90.0f, 1);
  EXPECT_EQ(count(b, 0, 10, 0, 9), 11 * 10);
  EXPECT_EQ(count(b, 11, 20, 0, 20), 0);
  // 0 to 89: the same within the two-column band around the vertical.
  EXPECT_EQ(sector(0.0f, 89.0f, 1), b);
}

TEST(GImage32, SectorEndingStraightUpKeepsTheWholeQuadrantsBeforeIt) {
  // 0 to 270 degrees: lower half and upper right drawn, upper left not.
  const ART a = sector(0.0f, 270.0f, 1);
  EXPECT_EQ(count(a, 0, 20, 0, 9), 21 * 10);
  EXPECT_EQ(count(a, 11, 20, 10, 20), 10 * 11);
  EXPECT_EQ(count(a, 0, 10, 10, 20), 0);
  // Start in the third quadrant and wrap round past quadrant 3 to 45 degrees.
  const ART b = sector(200.0f, 45.0f, 1);
  EXPECT_EQ(count(b, 11, 20, 10, 20), 10 * 11);  // quadrant 2 whole
  EXPECT_EQ(count(b, 0, 10, 10, 20), 11 * 11);   // quadrant 3 whole
  EXPECT_EQ(count(b, 11, 20, 0, 9), 0);          // quadrant 1 not drawn
  EXPECT_EQ(count(b, 0, 10, 0, 9), count(sector(0.0f, 45.0f, 1), 0, 10, 0, 9));
}
