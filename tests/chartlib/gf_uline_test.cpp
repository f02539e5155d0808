// Undulated and cross lines, pixel for pixel on small images: the wave's
// half circles, their sides and count for either direction, the ticks and
// gaps of the cross line, the clip, and how both leave pen and pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "chartlib/gf_line.h"
#include "chartlib/gf_uline.h"
#include "gr_art.h"
#include "gr_fixture.h"

namespace {

PIXELS Union(std::initializer_list<PIXELS> parts) {
  PIXELS s;
  for (const PIXELS& p : parts) s.insert(p.begin(), p.end());
  return s;
}

// Half circles of radius 2 between two pixels 4 apart, written out.
PIXELS OverRow(SINT x, SINT row) { return GR_pixArt(x, row - 2, {".###.", "#...#", "#...#"}); }
PIXELS UnderRow(SINT x, SINT row) { return GR_pixArt(x, row, {"#...#", "#...#", ".###."}); }
PIXELS RightOfColumn(SINT x, SINT row) { return GR_pixArt(x, row, {"##.", "..#", "..#", "..#", "##."}); }
PIXELS LeftOfColumn(SINT x, SINT row) { return GR_pixArt(x - 2, row, {".##", "#..", "#..", "#..", ".##"}); }

struct LINE_CASE {
  const char* what;
  SINT x0, row0, x1, row1;
  PIXELS expected;
};

TEST(UndulatedLine, HalfCirclesAlternateSidesFromTheLeftOfTravel) {
  const LINE_CASE aCases[] = {
      {"toward +x, one period", 2, 10, 6, 10, OverRow(2, 10)},
      {"toward +x, past the end", 2, 10, 7, 10, Union({OverRow(2, 10), UnderRow(6, 10)})},
      {"toward -x, shorter than a half circle", 12, 10, 10, 10, {}},
      {"toward -x, one half circle", 14, 10, 10, 10, UnderRow(10, 10)},
      {"toward -x, stops short of the start", 17, 10, 10, 10, UnderRow(10, 10)},
      {"toward -x, two", 18, 10, 10, 10, Union({UnderRow(10, 10), OverRow(14, 10)})},
      {"down the screen", 10, 2, 10, 12, Union({RightOfColumn(10, 2), LeftOfColumn(10, 6), RightOfColumn(10, 10)})},
      {"up the screen", 10, 12, 10, 2, Union({LeftOfColumn(10, 2), RightOfColumn(10, 6)})},
      // Slope 1/2: samples at (2, 10) and (6, 12), the circle point (2, 1)
      // toward the end, the first half circle above, the second below.
      {"oblique", 2, 10, 10, 14,
       GR_pixArt(2, 9, {".###.....", "#...#....", "....#....", "....#....", "....#....", "....#...#", ".....###."})},
  };
  for (const LINE_CASE& t : aCases) {
    SCOPED_TRACE(t.what);
    GrCanvas c(24, 24);
    c.gc.cp = PIXELPOS{1, 1};
    EXPECT_EQ(gf_DrawUndulatedLine(&c.gc, t.x0, t.row0, t.x1, t.row1), GR_OK);
    EXPECT_EQ(c.lit(), t.expected);
    EXPECT_EQ(c.gc.cp.px, 1);  // the pen stays
    EXPECT_EQ(c.gc.cp.py, 1);
  }
}

// The columns a horizontal wave covers.
std::pair<SINT, SINT> Extent(const PIXELS& s) {
  SINT lo = 1 << 20, hi = -1;
  for (const auto& [x, row] : s) {
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  return {lo, hi};
}

TEST(UndulatedLine, ForwardWavePassesTheEndAndAReversedOneStopsShort) {
  GrCanvas fwd(70, 30), rev(70, 30);
  (void)gf_DrawUndulatedLine(&fwd.gc, 2, 20, 60, 20);
  (void)gf_DrawUndulatedLine(&rev.gc, 60, 20, 2, 20);
  EXPECT_EQ(Extent(fwd.lit()), std::make_pair(2, 62));
  EXPECT_EQ(Extent(rev.lit()), std::make_pair(2, 58));
  // Amplitude 2 either side of the row, period 8: x and x + 8 look alike.
  for (const auto& [x, row] : fwd.lit()) {
    EXPECT_LE(std::abs(row - 20), 2);
    if (x + 8 <= 58) {
      EXPECT_EQ(fwd.lit().count({x + 8, row}), 1u) << x << "," << row;
    }
  }
}

TEST(UndulatedLine, LongObliqueWavesFollowTheLineToItsEnd) {
  struct CASE {
    SINT x1, row1;
  };
  // From (5, 5): near-diagonal, shallow and steep lines longer than 21 pixels.
  for (const CASE& t : {CASE{60, 55}, CASE{55, 60}, CASE{60, 30}, CASE{30, 60}, CASE{60, 60}}) {
    SCOPED_TRACE(testing::Message() << t.x1 << "," << t.row1);
    GrCanvas c(70, 70);
    EXPECT_EQ(gf_DrawUndulatedLine(&c.gc, 5, 5, t.x1, t.row1), GR_OK);
    const double dx = t.x1 - 5, dr = t.row1 - 5, len = std::hypot(dx, dr);
    double dFar = 0;
    for (const auto& [x, row] : c.lit()) {
      // Within the wave's amplitude (and the quantised direction) of the line.
      const double across = std::fabs((x - 5) * dr - (row - 5) * dx) / len;
      EXPECT_LE(across, 3.5) << x << "," << row;
      dFar = std::max(dFar, ((x - 5) * dx + (row - 5) * dr) / len);
    }
    // The last half circle reaches the end point.
    EXPECT_GE(dFar, len - 0.5);
  }
}

TEST(UndulatedLine, ZeroLengthPlotsThePointWithTheBrush) {
  GrCanvas c(10, 10);
  c.gc.cp = PIXELPOS{0, 0};
  EXPECT_EQ(gf_DrawUndulatedLine(&c.gc, 4, 5, 4, 5), GR_OK);
  EXPECT_EQ(c.lit(), (PIXELS{{4, 5}}));
  (void)gr_SetDrawingTool(&c.gc, BRUSH);
  (void)gr_SetPixelSize(&c.gc, 2);
  EXPECT_EQ(gf_DrawUndulatedLine(&c.gc, 7, 5, 7, 5), GR_OK);
  EXPECT_EQ(c.lit(), Union({PIXELS{{4, 5}}, GR_pixArt(6, 4, {"###", "###", "###"})}));
  EXPECT_EQ(c.gc.cp.px, 0);
  EXPECT_EQ(c.gc.cp.py, 0);
}

TEST(UndulatedLine, PixelsOutsideTheClipAreSkippedSilently) {
  GrCanvas c(24, 24);
  ASSERT_EQ(gr_SetClipArea(&c.gc, 0, 0, 24, 14), GR_OK);  // rows 10 ... 23
  EXPECT_EQ(gf_DrawUndulatedLine(&c.gc, 2, 10, 7, 10), GR_OK);
  EXPECT_EQ(c.lit(), Union({GR_pixArt(2, 10, {"#...#"}), UnderRow(6, 10)}));
}

TEST(CrossLine, TicksEverySevenPixelsWithTwoBlanksBetween) {
  const LINE_CASE aCases[] = {
      {"along x", 2, 10, 16, 10,
       GR_pixArt(2, 8, {"#......#......#", "#......#......#", "###..#####..###", "#......#......#",
                        "#......#......#"})},
      {"along x, backwards", 16, 10, 2, 10,
       GR_pixArt(2, 8, {"#......#......#", "#......#......#", "###..#####..###", "#......#......#",
                        "#......#......#"})},
      {"along rows", 5, 2, 5, 9,
       GR_pixArt(3, 2, {"#####", "..#..", "..#..", ".....", ".....", "..#..", "..#..", "#####"})},
      // Slope 1/2: the ticks lean by the slope rounded to sevenths (4 / 7).
      {"oblique", 2, 10, 16, 17,
       GR_pixArt(0, 8, {"...#", "..#", "..#", ".#.##", "#.........#", ".......###", ".........##",
                        "........#..#.....#", ".......#......#.#", "...............##", "...............#",
                        "..............#"})},
      {"a point", 6, 6, 6, 6, GR_pixArt(6, 4, {"#", "#", "#", "#", "#"})},
  };
  for (const LINE_CASE& t : aCases) {
    SCOPED_TRACE(t.what);
    GrCanvas c(24, 24);
    c.gc.cp = PIXELPOS{1, 1};
    EXPECT_EQ(gf_DrawCrossLine(&c.gc, t.x0, t.row0, t.x1, t.row1, 1), GR_OK);
    EXPECT_EQ(c.lit(), t.expected);
    EXPECT_EQ(c.gc.cp.px, 1);
  }
}

TEST(CrossLine, WithoutGapsEveryStepIsPlotted) {
  GrCanvas c(24, 24);
  EXPECT_EQ(gf_DrawCrossLine(&c.gc, 2, 10, 16, 10, 0), GR_OK);
  EXPECT_EQ(c.lit(), GR_pixArt(2, 8, {"#......#......#", "#......#......#", "###############",
                                       "#......#......#", "#......#......#"}));
}

TEST(CrossLine, ClippedPixelsWarnAndTheRestIsDrawn) {
  GrCanvas c(24, 24);
  ASSERT_EQ(gr_SetClipArea(&c.gc, 0, 0, 24, 14), GR_OK);  // rows 10 ... 23
  EXPECT_EQ(gf_DrawCrossLine(&c.gc, 2, 10, 9, 10, 1), GR_WARN_CLIPPED);
  EXPECT_EQ(c.lit(), GR_pixArt(2, 10, {"###..###", "#......#", "#......#"}));
}

TEST(ShapeLines, DispatchedByThePatternAndLeaveItOnWithCountersReset) {
  struct CASE {
    UCHAR index;
    ERRORCODE (*draw)(GR_CONTEXT*, SINT, SINT, SINT, SINT);
  };
  const CASE aCases[] = {
      {255, gf_DrawUndulatedLine},
      {254, [](GR_CONTEXT* gc, SINT x0, SINT r0, SINT x1, SINT r1) { return gf_DrawCrossLine(gc, x0, r0, x1, r1, 1); }},
  };
  for (const CASE& t : aCases) {
    SCOPED_TRACE(int{t.index});
    GrCanvas direct(30, 30), dispatched(30, 30);
    (void)t.draw(&direct.gc, 3, 20, 21, 12);
    (void)gr_SetPatternType(&dispatched.gc, 0);
    (void)gr_SetPatternIndex(&dispatched.gc, t.index);
    (void)gr_SetPatternStatus(&dispatched.gc, TRUE);
    dispatched.gc.ptrnattrib.curbit = 3;
    dispatched.gc.cp = PIXELPOS{3, 20};
    (void)gf_DrawAbsLine(&dispatched.gc, 21, 12);
    EXPECT_EQ(dispatched.lit(), direct.lit());
    EXPECT_FALSE(direct.lit().empty());
    EXPECT_TRUE(dispatched.gc.ptrnattrib.status);
    EXPECT_EQ(dispatched.gc.ptrnattrib.curbit, 0);
    EXPECT_EQ(dispatched.gc.ptrnattrib.curbyte, 0);
    EXPECT_EQ(dispatched.gc.cp.px, 3);  // neither style moves the pen
    EXPECT_EQ(dispatched.gc.cp.py, 20);
  }
}

}  // namespace
