// Ranges and view geometry: rounding, ratios, the zoom exponent of a range,
// distances and automatic ranges, and points, segments and lines against a
// view.
#include <gtest/gtest.h>

#include <cmath>

#include "ch2_fixture.h"
#include "chartlib/ch2_mpzoom.h"
#include "chartlib/ch2_range.h"

namespace {

TEST(ChartRanges, RoundingAndRatios) {
  const struct {
    double range, rounded;
  } ranges[] = {{3.0, 4.0}, {1.0, 1.0}, {2.0, 4.0}, {4.0, 8.0}, {0.5, 0.5}, {0.3, 0.5}, {100.0, 128.0}};
  for (const auto& c : ranges) {
    double out = -1.0;
    EXPECT_EQ(ch2_RoundRange(c.range, &out), NV_OK);
    EXPECT_EQ(out, c.rounded) << c.range;
  }
  const struct {
    double value, fraction;
    ERRORCODE e;
    double out;
  } fracs[] = {{1.26, 0.25, NV_OK, 1.25},
               {1.375, 0.25, NV_OK, 1.5},
               {-0.2, 0.5, NV_OK, 0.0},
               {3.0, 0.0, CH2_ERR_FRACTION, 0.0},
               {3.0, -1.0, CH2_ERR_FRACTION, 0.0}};
  for (const auto& c : fracs) {
    double out = -1.0;
    EXPECT_EQ(ch2_RoundToMileFrac(c.value, c.fraction, &out), c.e) << c.value << " " << c.fraction;
    EXPECT_EQ(out, c.out) << c.value << " " << c.fraction;
  }
  const struct {
    double a;
    SINT b;
    ERRORCODE e;
    double out;
  } ratios[] = {{10.0, -4, NV_OK, 2.5}, {1.0, 3, NV_OK, static_cast<float>(1.0 / 3.0)}, {5.0, 0, CH2_ERR_ZERO_DIVISOR, 0.0}};
  for (const auto& c : ratios) {
    double out = -1.0;
    EXPECT_EQ(ch2_CalcRatio(c.a, c.b, &out), c.e) << c.a << " / " << c.b;
    EXPECT_EQ(out, c.out) << c.a << " / " << c.b;
  }
  EXPECT_FLOAT_EQ(ch2_RoundGridStep(1.0), 0.5f);
}

TEST(ChartRanges, ScaleOfARangeAndScreenSize) {
  MAPCONTEXT2 ctx = MapContext(1000000, 4000000, 1100000, 4100000, 2048 * 16384, 2048 * 16384, 16);
  ctx.sMapHeader.fMinField = 5000.0;
  // The view's own range gives back its exponent.
  for (SINT s = 0; s <= 5; ++s) {
    ASSERT_EQ(ch2_CalcMapZoom(&ctx, s, 800, 480), NV_OK);
    const POINT centre{ctx.sMapHeader.slResolutionX / 2, ctx.sMapHeader.slResolutionY / 2};
    BOOL centred = FALSE;
    ASSERT_FALSE(NV_bIsError(ch2_CalcMapView(&ctx, &centre, 0, &centred)));
    SINT exponent = -99;
    EXPECT_EQ(ch2_CalcScale(&ctx, ctx.sMapView.fRange, &exponent), NV_OK) << s;
    EXPECT_EQ(exponent, s);
  }
  const double unit = 5000.0 * CH2_NM_PER_FIELD_METRE;
  const struct {
    double range;
    ERRORCODE e;
    SINT exponent;
  } cases[] = {{unit * 8, NV_OK, 3},
               {unit * 0.5, CH2_WARN_OVERZOOM, -1},
               {unit * 131072, CH2_WARN_ZOOM_ABOVE, 17},
               {unit * 32768 * 1.3, NV_OK, 15}};
  for (const auto& c : cases) {
    SINT exponent = -99;
    EXPECT_EQ(ch2_CalcScale(&ctx, c.range, &exponent), c.e) << c.range;
    EXPECT_EQ(exponent, c.exponent) << c.range;
  }
  ctx.sMapZoom.fEle = 2.0;
  EXPECT_EQ(ch2_SetScreenSize(&ctx, 100, 600), NV_OK);
  EXPECT_EQ(ctx.sMapZoom.slGCSizeX, 1024);
  EXPECT_EQ(ctx.sMapZoom.slGCSizeY, 1200);
}

TEST(ChartRanges, DistancesAndAutomaticRanges) {
  // A pixel pair measures as the metres it stands for.
  MAPCONTEXT2 ctx = MapContext(1000000, 4000000, 1100000, 4100000, 100000, 100000, 16);
  const POINT pa{1000, 2000}, pb{60000, 90000};
  POINT ma{}, mb{};
  ASSERT_EQ(ch2_PixelToMeter(&ctx, &pa, &ma), NV_OK);
  ASSERT_EQ(ch2_PixelToMeter(&ctx, &pb, &mb), NV_OK);
  double byPixels = 0.0, byMetres = 0.0, same = -1.0, off = -1.0;
  EXPECT_EQ(ch2_LinearDistance(&ctx, &pa, &pb, FALSE, &byPixels), NV_OK);
  EXPECT_EQ(ch2_LinearDistance(&ctx, &ma, &mb, TRUE, &byMetres), NV_OK);
  EXPECT_DOUBLE_EQ(byPixels, byMetres);
  EXPECT_EQ(ch2_LinearDistance(&ctx, &ma, &ma, TRUE, &same), NV_OK);
  EXPECT_EQ(same, 0.0);
  const POINT far{0, 16000000};
  EXPECT_TRUE(NV_bIsError(ch2_LinearDistance(&ctx, &ma, &far, TRUE, &off)));
  EXPECT_EQ(off, 0.0);

  // About 10 NM each way at the equator: half of it rounds to 8 NM.
  const POINT a{0, 0}, b{18520, 18520};
  const struct {
    double minRange;
    SINT size;
    ERRORCODE e;
    double range;
  } cases[] = {{1.0, 512, NV_OK, 8.0},  {1.0, 256, NV_OK, 16.0},   {1.0, 1024, NV_OK, 8.0},
               {20.0, 512, NV_OK, 20.0}, {1.0, 0, NV_OK, 8.0}};
  for (const auto& c : cases) {
    double r = -1.0;
    EXPECT_EQ(ch2_AutoRange(a, b, c.minRange, c.size, &r), c.e) << c.size;
    EXPECT_EQ(r, c.range) << c.minRange << " " << c.size;
  }
  double r = -1.0;
  EXPECT_EQ(ch2_AutoRange(a, a, 0.25, 512, &r), CH2_WARN_MIN_RANGE);
  EXPECT_EQ(r, 0.25);
  EXPECT_TRUE(NV_bIsError(ch2_AutoRange(a, far, 1.0, 512, &r)));
  EXPECT_EQ(r, 0.0);
}

TEST(ChartRanges, PointsSegmentsAndLinesAgainstTheView) {
  MAPCONTEXT2 ctx{};
  ctx.sMapView.sPointLeftBottom = POINT{100, 100};
  ctx.sMapView.sPointRightTop = POINT{200, 200};
  const struct {
    POINT p;
    SINT margin;
    BOOL inside;
  } points[] = {{{100, 100}, 0, TRUE}, {{200, 150}, 0, TRUE}, {{201, 150}, 0, FALSE},
                {{105, 150}, 10, FALSE}, {{110, 190}, 10, TRUE}, {{150, 99}, 0, FALSE}};
  for (const auto& c : points) {
    BOOL inside = 2;
    EXPECT_EQ(ch2_IsPointInsideView(&ctx, &c.p, c.margin, &inside), NV_OK);
    EXPECT_EQ(inside, c.inside) << c.p.x << "," << c.p.y << " margin " << c.margin;
  }
  const struct {
    POINT a, b;
    SINT margin;
    BOOL outside;
  } segments[] = {{{0, 0}, {99, 300}, 0, TRUE},     {{0, 0}, {100, 300}, 0, FALSE}, {{0, 150}, {300, 150}, 0, FALSE},
                  {{150, 201}, {160, 300}, 0, TRUE}, {{150, 195}, {160, 300}, 10, TRUE}, {{150, 50}, {160, 99}, 0, TRUE},
                  {{201, 0}, {250, 0}, 0, TRUE}};
  for (const auto& c : segments) {
    BOOL outside = 2;
    EXPECT_EQ(ch2_IsSegmentOutsideView(&ctx, &c.a, &c.b, c.margin, &outside), NV_OK);
    EXPECT_EQ(outside, c.outside) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
  }
  const POINT unset{-1, -1};
  const struct {
    const char* pcName;
    double k, c;
    POINT p1, p2;
  } lines[] = {{"horizontal: left and right", 0.0, 150.0, {100, 150}, {200, 150}},
               {"diagonal through the corners", 1.0, 0.0, {100, 100}, {200, 200}},
               {"left edge and top", 1.0, 50.0, {100, 150}, {150, 200}},
               {"steep: bottom and top", 10000.0, -1500000.0, {150, 100}, {150, 200}},
               {"bottom and right", 1.0, -50.0, {200, 150}, {150, 100}},
               {"missing the view", 0.0, 500.0, unset, unset}};
  for (const auto& c : lines) {
    POINT p1 = unset, p2 = unset;
    EXPECT_EQ(ch2_ViewIntersection(&ctx, c.k, c.c, &p1, &p2), NV_OK);
    EXPECT_EQ(std::pair(p1.x, p1.y), std::pair(c.p1.x, c.p1.y)) << c.pcName;
    EXPECT_EQ(std::pair(p2.x, p2.y), std::pair(c.p2.x, c.p2.y)) << c.pcName;
  }
}

}  // namespace
