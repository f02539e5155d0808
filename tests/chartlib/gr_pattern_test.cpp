// Brush squares and wide lines, dashed lines with a phase that runs on
// across segments, the patterned run, and arcs.
#include <gtest/gtest.h>

#include <cmath>

#include "chartlib/gf_line.h"
#include "chartlib/gf_pattern.h"
#include "gr_fixture.h"

namespace {

PIXELS square(SINT x, SINT row, SINT half) {
  PIXELS s;
  for (SINT r = row - half; r <= row + half; ++r) {
    for (SINT c = x - half; c <= x + half; ++c) s.insert({c, r});
  }
  return s;
}

TEST(GrBrush, SetPixelPaintsTheWholeSquare) {
  for (SINT nSize : {2, 3}) {
    GrCanvas c(12, 12);
    (void)gr_SetDrawingTool(&c.gc, BRUSH);
    (void)gr_SetPixelSize(&c.gc, nSize);
    (void)gr_SetPixel(&c.gc, 5, 6);  // device row 5
    EXPECT_EQ(c.lit(), square(5, 5, nSize - 1)) << nSize;
  }
}

TEST(GrBrush, WideLineCoversItsCorridorAndLeavesThePenAtTheEnd) {
  GrCanvas c(20, 14);
  (void)gr_SetDrawingTool(&c.gc, BRUSH);
  (void)gr_SetPixelSize(&c.gc, 2);
  c.gc.cp = PIXELPOS{3, 3};
  EXPECT_EQ(gf_DrawBrushLine(&c.gc, 3, 3, 15, 9), GR_OK);
  EXPECT_EQ(c.gc.cp.px, 15);
  EXPECT_EQ(c.gc.cp.py, 9);
  const PIXELS lit = c.lit();
  // The full square at the start; nothing right of the last step's edge.
  for (const auto& p : square(3, 3, 1)) EXPECT_EQ(lit.count(p), 1u) << p.first << "," << p.second;
  for (const auto& p : lit) EXPECT_LE(p.first, 15);
  EXPECT_EQ(lit.count({16, 9}), 0u);
  // Every pixel of the thin line lies inside the wide one, with a pixel
  // either side of it across the major axis.
  GrCanvas thin(20, 14);
  (void)gf_DrawSolidLine(&thin.gc, 3, 3, 15, 9, 1);
  for (const auto& p : thin.lit()) {
    EXPECT_EQ(lit.count(p), 1u) << p.first << "," << p.second;
    EXPECT_EQ(lit.count({p.first, p.second - 1}) + lit.count({p.first, p.second + 1}), 2u);
  }
  // A zero-length wide line draws nothing and keeps the pen.
  GrCanvas z(8, 8);
  z.gc.cp = PIXELPOS{1, 1};
  (void)gr_SetPixelSize(&z.gc, 2);
  EXPECT_EQ(gf_DrawBrushLine(&z.gc, 4, 4, 4, 4), GR_OK);
  EXPECT_TRUE(z.lit().empty());
  EXPECT_EQ(z.gc.cp.px, 1);
}

TEST(GrBrush, WideLineUnderOtherRasterOperationsPaintsTheSamePixels) {
  // OR over an empty buffer lights what a replace lights; the edges of a
  // diagonal step share a corner, so XOR (which the context warns of with
  // the brush) turns some pixels back off.
  GrCanvas replace(20, 14), orC(20, 14), xorC(20, 14);
  for (GrCanvas* p : {&replace, &orC, &xorC}) {
    (void)gr_SetPixelSize(&p->gc, 2);
    p->gc.DrTool = BRUSH;
    p->gc.colour = 0x0F0F;
    p->gc.cp = PIXELPOS{2, 2};
  }
  (void)gr_SetGMode(&orC.gc, GR_MODE_OR);
  (void)gr_SetGMode(&xorC.gc, GR_MODE_XOR);
  for (GrCanvas* p : {&replace, &orC, &xorC}) (void)gf_DrawBrushLine(&p->gc, 2, 2, 16, 11);
  EXPECT_EQ(orC.lit(), replace.lit());
  EXPECT_LT(xorC.lit().size(), replace.lit().size());
  for (const auto& px : xorC.lit()) EXPECT_EQ(replace.lit().count(px), 1u);
}

TEST(GrBrush, PolylineOfWideSegmentsHasNoHoleAtTheJoints) {
  GrCanvas c(30, 30);
  (void)gr_SetDrawingTool(&c.gc, BRUSH);
  (void)gr_SetPixelSize(&c.gc, 2);
  (void)gr_SetAbsPenPos(&c.gc, 5, 5);
  (void)gr_DrawAbsLine(&c.gc, 20, 5);
  (void)gr_DrawAbsLine(&c.gc, 20, 20);
  const PIXELS lit = c.lit();
  // The joint at logical (20, 5), device row 24, is covered by the second
  // segment's full square.
  for (const auto& p : square(20, 24, 1)) EXPECT_EQ(lit.count(p), 1u) << p.first << "," << p.second;
}

TEST(GrDash, FirstPixelReadsBitOneAndThePatternRepeatsEvery64) {
  // Byte 0 = 0b00000010: only bit 1 of the 64 is set.
  static const UCHAR s_a[8] = {0x02, 0, 0, 0, 0, 0, 0, 0};
  PatternSlot slot(42, s_a, 8, 8, 8);
  GrCanvas c(160, 4);
  (void)gr_SetPatternType(&c.gc, 42);
  (void)gr_SetPatternStatus(&c.gc, TRUE);
  c.gc.cp = PIXELPOS{0, 1};
  EXPECT_EQ(gf_DrawAbsLine(&c.gc, 150, 1), GR_OK);
  EXPECT_EQ(c.lit(), (PIXELS{{0, 1}, {64, 1}, {128, 1}}));
}

TEST(GrDash, PhaseRunsOnAcrossSegmentsUntilReset) {
  // Alternating bits, read from bit 1: on, off, on, off...
  static const UCHAR s_b[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
  PatternSlot slot(43, s_b, 8, 8, 8);
  GrCanvas c(40, 4);
  (void)gr_SetPatternType(&c.gc, 43);
  (void)gr_SetPatternStatus(&c.gc, TRUE);
  c.gc.cp = PIXELPOS{0, 1};
  (void)gf_DrawAbsLine(&c.gc, 5, 1);   // pixels 0..4: on off on off on
  (void)gf_DrawAbsLine(&c.gc, 10, 1);  // pixels 5..9 carry on: off on off on off
  EXPECT_EQ(c.lit(), (PIXELS{{0, 1}, {2, 1}, {4, 1}, {6, 1}, {8, 1}}));
  (void)gr_ResetPattern(&c.gc);
  (void)gf_DrawAbsLine(&c.gc, 13, 1);  // restarts: 10 on, 11 off, 12 on
  EXPECT_EQ(c.lit().count({10, 1}), 1u);
  EXPECT_EQ(c.lit().count({12, 1}), 1u);
  EXPECT_EQ(c.lit().count({11, 1}), 0u);
}

TEST(GrDash, ClippedEndIsPlottedWithoutThePatternAndShortLinesReadOneBit) {
  static const UCHAR s_a[8] = {};
  PatternSlot slot(44, s_a, 8, 8, 8);
  GrCanvas c(20, 4);
  (void)gr_SetPatternType(&c.gc, 44);
  (void)gr_SetPatternStatus(&c.gc, TRUE);
  c.gc.cliplim = PIXELPOS{9, 3};
  // An all-clear pattern: only the clipped end point shows.
  EXPECT_EQ(gf_DrawPttrnLine(&c.gc, 2, 1, 15, 1, 1), GR_OK);
  EXPECT_EQ(c.lit(), (PIXELS{{9, 1}}));
  EXPECT_EQ(gf_DrawPttrnLine(&c.gc, 2, 2, 3, 2, 1), GR_WARN_CLIPPED);  // its one bit is clear
  EXPECT_EQ(gf_DrawPttrnLine(&c.gc, 12, 0, 19, 3, 1), GR_WARN_CLIPPED);
}

TEST(GrDash, BrushWithPatternDrawsTheThinDashedLine) {
  static const UCHAR s_a[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  PatternSlot slot(45, s_a, 8, 8, 8);
  GrCanvas c(20, 8);
  (void)gr_SetDrawingTool(&c.gc, BRUSH);
  (void)gr_SetPixelSize(&c.gc, 2);
  (void)gr_SetPatternType(&c.gc, 45);
  (void)gr_SetPatternStatus(&c.gc, TRUE);
  c.gc.cp = PIXELPOS{1, 3};
  (void)gf_DrawAbsLine(&c.gc, 10, 3);
  EXPECT_EQ(c.lit().size(), 9u);  // one row, the end left out
}

TEST(GrDash, PatternedRunIsAnchoredAtTheLogicalOrigin) {
  // 8 x 2 pattern: logical row 0 (the bottom) = 0x0F, row 1 = 0xF0; rows are
  // stored top first.
  static const UCHAR s_a[2] = {0xF0, 0x0F};
  PatternSlot slot(46, s_a, 8, 2, 2);
  GrCanvas c(16, 4);
  (void)gr_SetPatternType(&c.gc, 46);
  // Both ends included: len 9 covers 2..11, len -10 from 11 covers 2..12.
  (void)gf_HorLineWithPattern(&c.gc, 2, 3, 9);     // device row 3 = logical row 0
  (void)gf_HorLineWithPattern(&c.gc, 11, 2, -10);  // logical row 1
  PIXELS want;
  for (SINT x = 2; x <= 12; ++x) {
    if (x <= 11 && ((0x0F >> (x % 8)) & 1)) want.insert({x, 3});
    if ((0xF0 >> (x % 8)) & 1) want.insert({x, 2});
  }
  EXPECT_EQ(c.lit(), want);
}

TEST(GrArc, QuarterArcRunsCounterClockwiseAndPlotsItsLastPoint) {
  GrCanvas c(40, 40);
  c.gc.cp = PIXELPOS{20, 20};
  EXPECT_EQ(gr_DrawArc(&c.gc, 0, 0, 0.0, M_PI / 2, 10), GR_OK);
  const PIXELS lit = c.lit();
  EXPECT_EQ(lit.count({30, 20}), 1u);  // from (cx + 10, cr)
  EXPECT_EQ(lit.count({20, 10}), 1u);  // to (cx, cr - 10), up on the screen
  EXPECT_EQ(c.gc.cp.px, 20);
  EXPECT_EQ(c.gc.cp.py, 10);
  for (const auto& p : lit) {
    EXPECT_NEAR(std::hypot(p.first - 20, p.second - 20), 10.0, 1.0);
    EXPECT_GE(p.first, 20);
    EXPECT_LE(p.second, 20);
  }
  GrCanvas z(8, 8);
  EXPECT_EQ(gr_DrawArc(&z.gc, 0, 0, 0.0, 1.0, 0), GR_OK);
  EXPECT_TRUE(z.lit().empty());
}

TEST(GrArc, TablesHoldSixDecimals) {
  const double* pc = gr_pdArcCos();
  const double* ps = gr_pdArcSin();
  EXPECT_EQ(pc[0], 1.0);
  EXPECT_EQ(ps[50], 1.0);
  EXPECT_EQ(pc[1], 0.999507);
  EXPECT_EQ(ps[1], 0.031411);
}

}  // namespace
