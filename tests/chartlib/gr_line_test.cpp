// Pixels, spans, the solid line with its end-point and clip rules, the
// second line routine and rectangles: the cases in device coordinates as
// tables, and random segments far outside the clip that must never paint
// outside it and must stay on the ideal line.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "chartlib/gf_line.h"
#include "gr_fixture.h"

namespace {

struct LINE_CASE {
  const char* pcName;
  SINT x0, row0, x1, row1;
  PIXELPOS clipOrig, clipLim;
  ERRORCODE e;
  PIXELS px;
};

TEST(GrLine, SolidLinePlotsItsStartNotItsEndUnlessClipped) {
  const PIXELPOS o{0, 0}, l{15, 11};
  const LINE_CASE cases[] = {
      {"short diagonal plots only its start", 2, 2, 3, 3, o, l, GR_OK, {{2, 2}}},
      {"a point plots itself", 2, 2, 2, 2, o, l, GR_OK, {{2, 2}}},
      {"short line outside the clip", 2, 2, 3, 3, {3, 3}, l, GR_WARN_CLIPPED, {}},
      {"ties step diagonally", 0, 0, 4, 2, o, l, GR_OK, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      {"y-major", 1, 1, 2, 5, o, l, GR_OK, {{1, 1}, {1, 2}, {2, 3}, {2, 4}}},
      {"horizontal leftward", 6, 3, 2, 3, o, l, GR_OK, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
      {"vertical upward", 4, 8, 4, 5, o, l, GR_OK, {{4, 8}, {4, 7}, {4, 6}}},
      {"diagonal", 5, 5, 2, 2, o, l, GR_OK, {{5, 5}, {4, 4}, {3, 3}}},
      // A vertical line from row 10 to row 2 with the lowest clip row 5.
      {"end clipped keeps the border", 3, 10, 3, 2, {0, 5}, l, GR_OK, {{3, 5}, {3, 6}, {3, 7}, {3, 8}, {3, 9}, {3, 10}}},
      {"start clipped starts one row in", 3, 2, 3, 8, {0, 5}, l, GR_OK, {{3, 5}, {3, 6}, {3, 7}}},
      {"end clipped horizontally", 1, 4, 12, 4, o, {9, 11}, GR_OK,
       {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {9, 4}}},
      {"start clipped diagonally: crossing plotted, end not", 0, 0, 6, 6, {3, 0}, l, GR_OK, {{3, 3}, {4, 4}, {5, 5}}},
      {"both ends outside: spans the clip", 0, 6, 15, 6, {4, 0}, {8, 11}, GR_OK,
       {{4, 6}, {5, 6}, {6, 6}, {7, 6}, {8, 6}}},
      {"wholly left of the clip", 0, 0, 2, 9, {5, 0}, l, GR_WARN_CLIPPED, {}},
      {"misses the clip's corner", 0, 5, 5, 0, {4, 4}, l, GR_WARN_CLIPPED, {}},
  };
  for (const auto& k : cases) {
    GrCanvas c(16, 12);
    c.gc.cliporig = k.clipOrig;
    c.gc.cliplim = k.clipLim;
    c.gc.colour = 0xF800;
    EXPECT_EQ(gf_DrawSolidLine(&c.gc, k.x0, k.row0, k.x1, k.row1, 1), k.e) << k.pcName;
    EXPECT_EQ(c.lit(), k.px) << k.pcName;
    EXPECT_EQ(c.gc.cp.px, k.x1) << k.pcName;  // the pen goes to the given end, drawn or not
    EXPECT_EQ(c.gc.cp.py, k.row1) << k.pcName;
  }
}

TEST(GrLine, DispatchedShortLinesFromThePenFollowTheSameRules) {
  // Logical coordinates through the pen: (2, 2) is device row 9 of 12.
  GrCanvas c(16, 12);
  (void)gr_SetAbsPenPos(&c.gc, 2, 2);
  EXPECT_EQ(gr_DrawAbsLine(&c.gc, 3, 3), GR_OK);
  EXPECT_EQ(gr_DrawAbsLine(&c.gc, 3, 3), GR_OK);  // from the pen to itself: plots it
  EXPECT_EQ(c.lit(), (PIXELS{{2, 9}, {3, 8}}));
  c.gc.cliporig = PIXELPOS{5, 0};
  EXPECT_EQ(gr_DrawAbsLine(&c.gc, 4, 4), GR_WARN_CLIPPED);  // its start lies outside the clip
  EXPECT_EQ(c.gc.cp.px, 4);
  EXPECT_EQ(c.gc.cp.py, 7);
  EXPECT_EQ(c.lit().size(), 2u);
}

TEST(GrLine, PolylineSegmentsShareNoPixelSoXorRestores) {
  GrCanvas c(16, 12);
  c.gc.colour = 0x0F0F;
  (void)gr_SetGMode(&c.gc, GR_MODE_XOR);
  const SINT pts[][2] = {{1, 1}, {12, 3}, {7, 10}, {2, 6}, {14, 9}};
  for (int pass = 0; pass < 2; ++pass) {
    (void)gr_SetAbsPenPos(&c.gc, pts[0][0], pts[0][1]);
    for (size_t i = 1; i < std::size(pts); ++i) (void)gr_DrawAbsLine(&c.gc, pts[i][0], pts[i][1]);
    if (pass == 0) {
      // One XOR pass leaves every pixel either untouched or the colour: no pixel twice.
      for (const auto& p : c.lit()) EXPECT_EQ(c.dev(p.first, p.second), 0x0F0F);
      EXPECT_FALSE(c.lit().empty());
    }
  }
  EXPECT_TRUE(c.lit().empty());
}

TEST(GrLine, RasterOperationsKeepTheNeighbouringHalfWord) {
  GrCanvas c(4, 1);
  c.words()[0] = 0xAAAA5555u;
  c.words()[1] = 0x0000FFFFu;
  c.gc.colour = 0x0FF0;
  const struct {
    UCHAR mode;
    U32 w0;
  } cases[] = {{GR_MODE_REPLACE, 0xAAAA0FF0u}, {GR_MODE_AND, 0xAAAA0550u}, {GR_MODE_OR, 0xAAAA5FF5u},
               {GR_MODE_XOR, 0xAAAA5AA5u}, {3, 0xAAAA5555u}};
  for (const auto& k : cases) {
    c.words()[0] = 0xAAAA5555u;
    c.gc.mode = k.mode;
    gf_PutPixel(&c.gc, 0, 0);
    EXPECT_EQ(c.words()[0], k.w0) << int{k.mode};
  }
  c.gc.mode = GR_MODE_REPLACE;
  gf_PutPixel(&c.gc, 3, 0);
  EXPECT_EQ(c.words()[1], 0x0FF0FFFFu);
  EXPECT_EQ(gf_GetPixel(&c.gc, 3, 0), 0x0FF0u);
  EXPECT_EQ(gf_GetPixel(&c.gc, 2, 0), 0xFFFFu);
}

TEST(GrLine, SpansCoverTheirLengthInEitherDirection) {
  struct SPAN_CASE {
    bool bHorizontal;
    SINT at, len;
    PIXELS px;
  };
  const SPAN_CASE cases[] = {
      {true, 5, -3, {{3, 2}, {4, 2}, {5, 2}}},
      {true, 5, 3, {{5, 2}, {6, 2}, {7, 2}}},
      {true, 5, 0, {}},
      {true, 0, 16, {}},  // filled below: the whole row through word-wide stores
      {false, 5, -2, {{2, 4}, {2, 5}}},
      {false, 5, 2, {{2, 5}, {2, 6}}},
  };
  for (const auto& k : cases) {
    GrCanvas c(16, 8);
    c.gc.colour = 0x1234;
    PIXELS want = k.px;
    if (k.bHorizontal) {
      gf_HorLine(&c.gc, k.at, 2, k.len);
      if (k.len == 16) {
        for (SINT x = 0; x < 16; ++x) want.insert({x, 2});
      }
    } else {
      gf_VertLine(&c.gc, 2, k.at, k.len);
    }
    EXPECT_EQ(c.lit(), want) << k.at << " " << k.len;
  }
}

TEST(GrLine, RectanglesFillTheirOrderedBoundsInsideTheClip) {
  struct RECT_CASE {
    SINT x, y, w, h;
    PIXELPOS clipOrig, clipLim;
    ERRORCODE e;
    PIXELS px;  // device (x, row) of an 8 x 6 buffer: logical y 0 is row 5
  };
  const PIXELPOS o{0, 0}, l{7, 5};
  const RECT_CASE cases[] = {
      {0, 0, 3, 2, o, l, GR_OK, {{0, 5}, {1, 5}, {2, 5}, {0, 4}, {1, 4}, {2, 4}}},
      {0, 0, 3, 2, {2, 0}, {2, 5}, GR_OK, {{2, 5}, {2, 4}}},
      {5, 2, 0, 1, o, l, GR_OK, {{4, 3}, {5, 3}}},
      {5, 2, -2, 1, o, l, GR_OK, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
      {1, 2, 1, 0, o, l, GR_OK, {{1, 3}, {1, 4}}},  // height 0: rows y - 1 and y
      {9, 0, 3, 3, o, l, GR_WARN_CLIPPED, {}},
  };
  for (const auto& k : cases) {
    GrCanvas c(8, 6);
    c.gc.cliporig = k.clipOrig;
    c.gc.cliplim = k.clipLim;
    EXPECT_EQ(gr_DrawRectangle(&c.gc, k.x, k.y, k.w, k.h), k.e) << k.x << "," << k.y << " " << k.w << "x" << k.h;
    EXPECT_EQ(c.lit(), k.px) << k.x << "," << k.y << " " << k.w << "x" << k.h;
  }
}

TEST(GrLine, SetPixelMovesThePenAndHonoursClipAndPattern) {
  GrCanvas c(8, 8);
  EXPECT_EQ(gr_SetPixel(&c.gc, 3, 2), GR_OK);
  EXPECT_EQ(c.lit(), (PIXELS{{3, 5}}));
  EXPECT_EQ(c.gc.cp.py, 5);
  c.gc.cliplim = PIXELPOS{4, 7};
  EXPECT_EQ(gr_SetPixel(&c.gc, 6, 2), GR_WARN_CLIPPED);
  EXPECT_EQ(c.gc.cp.px, 6);
  static const UCHAR s_aNone[8] = {};
  const PATTERN_INFO saved = PatternInfo[41];
  (void)gr_InitPattern(s_aNone, 41, 8, 8, 8);
  (void)gr_SetPatternType(&c.gc, 41);
  (void)gr_SetPatternStatus(&c.gc, TRUE);
  EXPECT_EQ(gr_SetPixel(&c.gc, 1, 1), GR_OK);  // pattern bit clear: nothing
  EXPECT_EQ(c.lit().size(), 1u);
  PatternInfo[41] = saved;
}

// Distance of a pixel from the segment's line.
double dOffLine(SINT x0, SINT r0, SINT x1, SINT r1, SINT x, SINT r) {
  const double dx = x1 - x0, dy = r1 - r0;
  return std::fabs((x - x0) * dy - (r - r0) * dx) / std::hypot(dx, dy);
}

TEST(GrLine, FarSegmentsNeverPaintOutsideTheClipAndStayOnTheirLine) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<SINT> far(-3000, 3000);
  GrCanvas c(64, 48);
  for (int i = 0; i < 2000; ++i) {
    std::fill(c.words().begin(), c.words().end(), 0u);
    c.gc.cliporig = PIXELPOS{10, 8};
    c.gc.cliplim = PIXELPOS{50, 40};
    const SINT x0 = far(rng), r0 = far(rng), x1 = far(rng), r1 = far(rng);
    (void)gf_DrawSolidLine(&c.gc, x0, r0, x1, r1, 1);
    const bool bSmart = (i % 2) == 1;
    if (bSmart) (void)gr_SmartDrawLine(&c.gc, 1, x0, 47 - r0, x1, 47 - r1);
    for (const auto& p : c.lit()) {
      ASSERT_TRUE(p.first >= 10 && p.first <= 50 && p.second >= 8 && p.second <= 40)
          << x0 << "," << r0 << " " << x1 << "," << r1 << " painted " << p.first << "," << p.second;
      ASSERT_LE(dOffLine(x0, r0, x1, r1, p.first, p.second), 1.5)
          << x0 << "," << r0 << " " << x1 << "," << r1 << " painted " << p.first << "," << p.second;
    }
  }
}

TEST(GrLine, SmartLineDrawsFromTheSmallerEndAndMissesReject) {
  GrCanvas a(16, 12), b(16, 12);
  // Logical (1, 10) is device row 1; both directions paint the same pixels.
  EXPECT_EQ(gr_SmartDrawLine(&a.gc, 1, 1, 10, 9, 6), GR_OK);
  EXPECT_EQ(gr_SmartDrawLine(&b.gc, 1, 9, 6, 1, 10), GR_OK);
  EXPECT_EQ(a.lit(), b.lit());
  EXPECT_EQ(a.lit().size(), 8u);  // x-major: the far end is left out
  EXPECT_EQ(a.lit().count({1, 1}), 1u);
  EXPECT_EQ(a.gc.cp.px, 0);  // the pen stays
  a.gc.cliporig = PIXELPOS{12, 0};
  EXPECT_EQ(gr_SmartDrawLine(&a.gc, 1, 0, 0, 5, 5), GR_WARN_CLIPPED);
}

}  // namespace
