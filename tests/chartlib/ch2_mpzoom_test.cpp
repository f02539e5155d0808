// Map zoom, view and conversions: the zoom at and beyond the map's limits,
// metres to pixels and back against the rounding formulas written out here,
// maps across 180 degrees, view and view pixels (overzoomed too), the view
// origin kept inside the map, the grid, and the chart view.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ch2_fixture.h"
#include "chartlib/ch2_mpzoom.h"
#include "chartlib/nv_calc.h"
#include "chartlib/nv_conv.h"

namespace {

constexpr S32 LEFT = 1000000, BOTTOM = 4000000, RIGHT = 1100000, TOP = 4100000;
constexpr S32 RES = 2048 * 16384;  // a map 2,048 units square: iMaxScale 16

MAPCONTEXT2 Map() { return MapContext(LEFT, BOTTOM, RIGHT, TOP, RES, RES, 16); }

struct ZOOM_CASE {
  const char* pcName;
  SINT exponent, width, height;
  ERRORCODE e;
  SINT scaling;
  double ele;
  S32 gcX, gcY;
};

TEST(ChartMapZoom, ZoomAtAndBeyondTheMapsLimits) {
  const ZOOM_CASE cases[] = {
      {"exponent 5 on an 800 x 480 area", 5, 800, 480, NV_OK, 5, 32.0, 25600, 15360},
      {"width and height 0 mean 512", 0, 0, 0, NV_OK, 0, 1.0, 512, 512},
      {"exponent -1: half a pixel, overzoom", -1, 800, 480, CH2_WARN_OVERZOOM, -1, 0.5, 400, 240},
      {"exponent -3", -3, 800, 0, CH2_WARN_OVERZOOM, -3, 0.125, 100, 64},
      {"exponent 15, just below the map's", 15, 800, 480, NV_OK, 15, 32768.0, 26214400, 15728640},
      {"exponent equal to iMaxScale: the 512 square", 16, 800, 480, NV_OK, 16, 65536.0, 33554432, 33554432},
      {"exponent above iMaxScale: held there, warned", 17, 800, 480, CH2_WARN_ZOOM_ABOVE, 16, 65536.0, 33554432,
       33554432},
  };
  for (const ZOOM_CASE& c : cases) {
    MAPCONTEXT2 ctx = Map();
    EXPECT_EQ(ch2_CalcMapZoom(&ctx, c.exponent, c.width, c.height), c.e) << c.pcName;
    const MAPZOOM2& z = ctx.sMapZoom;
    EXPECT_EQ(z.iScaling, c.scaling) << c.pcName;
    EXPECT_EQ(z.fEle, c.ele) << c.pcName;
    EXPECT_EQ(z.slGCSizeX, c.gcX) << c.pcName;
    EXPECT_EQ(z.slGCSizeY, c.gcY) << c.pcName;
    EXPECT_EQ(z.slMsize, 4194304) << c.pcName;
    EXPECT_EQ(z.fMmPixX, static_cast<float>(100000.0 / RES)) << c.pcName;
    EXPECT_EQ(z.fMmPixY, static_cast<float>(100000.0 / RES)) << c.pcName;
    EXPECT_EQ(z.fCve, static_cast<float>(LEFT * 8.982799339438e-6)) << c.pcName;
    EXPECT_EQ(z.fCvd, static_cast<float>(RIGHT * 8.982799339438e-6)) << c.pcName;
    EXPECT_EQ(z.fCvf, static_cast<float>(z.fMmPixX * 8.982799339438e-6)) << c.pcName;
  }
  // A map of a low scale limit: the limit is the smaller of 20 and iMaxScale.
  MAPCONTEXT2 wide = MapContext(LEFT, BOTTOM, RIGHT, TOP, RES, RES, 22);
  EXPECT_EQ(ch2_CalcMapZoom(&wide, 20, 800, 480), NV_OK);
  EXPECT_EQ(ch2_CalcMapZoom(&wide, 21, 800, 480), CH2_WARN_ZOOM_ABOVE);
  EXPECT_EQ(wide.sMapZoom.iScaling, 21) << "still below iMaxScale";
  // Across 180 degrees the width goes the short way round.
  MAPCONTEXT2 across = MapContext(19000000, BOTTOM, -19000000, TOP, RES, RES, 16);
  EXPECT_EQ(ch2_CalcMapZoom(&across, 4, 800, 480), NV_OK);
  EXPECT_EQ(across.sMapZoom.fMmPixX, static_cast<float>(2076600.0 / RES));
  EXPECT_EQ(across.sMapZoom.fCvd, static_cast<float>(-19000000 * 8.982799339438e-6)) << "the raw right edge";
}

// Rounding half away from zero of n / d, d > 0, written apart from the library's.
S64 Round(S64 n, S64 d) { return n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d)); }

struct M2P_CASE {
  const char* pcName;
  S32 left, bottom, right, top;
  S32 x, y;
  ERRORCODE e;
};

TEST(ChartMapZoom, MetresToPixelsAndBack) {
  const M2P_CASE cases[] = {
      {"lower-left corner", LEFT, BOTTOM, RIGHT, TOP, LEFT, BOTTOM, NV_OK},
      {"upper-right corner", LEFT, BOTTOM, RIGHT, TOP, RIGHT, TOP, NV_OK},
      {"inside", LEFT, BOTTOM, RIGHT, TOP, 1012345, 4067891, NV_OK},
      {"west of the map", LEFT, BOTTOM, RIGHT, TOP, LEFT - 1, 4050000, CH2_WARN_OUTSIDE_MAP},
      {"north of the map", LEFT, BOTTOM, RIGHT, TOP, 1050000, TOP + 7, CH2_WARN_OUTSIDE_MAP},
      {"south-east of the map", LEFT, BOTTOM, RIGHT, TOP, RIGHT + 3000, BOTTOM - 70000, CH2_WARN_OUTSIDE_MAP},
      {"across 180: east of the left edge", 19000000, -100000, -19000000, 100000, 19500000, 0, NV_OK},
      {"across 180: west of the right edge", 19000000, -100000, -19000000, 100000, -19500000, 0, NV_OK},
      {"an odd height", -3, -3, 4, 4, 0, 0, NV_OK},
  };
  for (const M2P_CASE& c : cases) {
    const MAPCONTEXT2 ctx = MapContext(c.left, c.bottom, c.right, c.top, RES, RES, 16);
    const POINT m{c.x, c.y};
    POINT abs{-1, -1};
    EXPECT_EQ(ch2_MeterToPixel(&ctx, &m, &abs), c.e) << c.pcName;
    const S64 H = static_cast<S64>(c.top) - c.bottom;
    S64 W = static_cast<S64>(c.right) - c.left, dx = static_cast<S64>(c.x) - c.left;
    if (W < 0) {
      W = nv_AllAround(c.right) - static_cast<S64>(nv_AllAround(c.left));
      dx = nv_AllAround(c.x) - static_cast<S64>(nv_AllAround(c.left));
    }
    EXPECT_EQ(abs.x, Round(static_cast<S64>(RES) * dx, W)) << c.pcName;
    EXPECT_EQ(abs.y, Round(static_cast<S64>(RES) * (static_cast<S64>(c.y) - c.bottom), H)) << c.pcName;
    // And back, to within one metre's rounding.
    POINT back{0, 0};
    EXPECT_EQ(ch2_PixelToMeter(&ctx, &abs, &back), c.e) << c.pcName;
    EXPECT_EQ(back.x, c.x) << c.pcName;
    EXPECT_EQ(back.y, c.y) << c.pcName;
  }
  // A point so far away that its pixels pass 32 bits stays outside the map:
  // held at the type's limits, never wrapped back into it.
  const MAPCONTEXT2 small = MapContext(LEFT, BOTTOM, RIGHT, TOP, RES, RES, 16);
  const POINT far{20038300, -15433198};
  POINT held{};
  EXPECT_EQ(ch2_MeterToPixel(&small, &far, &held), CH2_WARN_OUTSIDE_MAP);
  EXPECT_EQ(held.x, INT32_MAX);
  EXPECT_EQ(held.y, INT32_MIN);
  const MAPCONTEXT2 across = MapContext(19000000, -100000, -19000000, 100000, RES, RES, 16);
  POINT a{}, b{};
  const POINT east{19500000, 0}, west{-19500000, 0};
  (void)ch2_MeterToPixel(&across, &east, &a);
  (void)ch2_MeterToPixel(&across, &west, &b);
  EXPECT_LT(a.x, RES / 2) << "east of the left edge: the map's first half";
  EXPECT_GT(b.x, RES / 2) << "west of the right edge: its second half";
}

TEST(ChartMapZoom, ConversionsMatchTheFormulasOverRandomPoints) {
  std::mt19937 rng(51);
  for (int n = 0; n < 2000; ++n) {
    const S32 left = static_cast<S32>(rng() % 30000000) - 15000000, bottom = static_cast<S32>(rng() % 20000000) - 10000000;
    const S32 right = left + 1 + static_cast<S32>(rng() % 5000000), top = bottom + 1 + static_cast<S32>(rng() % 5000000);
    const S32 resX = 1 + static_cast<S32>(rng() % 65535) * 16384, resY = 1 + static_cast<S32>(rng() % 65535) * 16384;
    const MAPCONTEXT2 ctx = MapContext(left, bottom, right, top, resX, resY, 16);
    const POINT m{left + static_cast<S32>(rng() % static_cast<U32>(right - left + 1)),
                  bottom + static_cast<S32>(rng() % static_cast<U32>(top - bottom + 1))};
    POINT abs{};
    ASSERT_EQ(ch2_MeterToPixel(&ctx, &m, &abs), NV_OK);
    ASSERT_EQ(abs.x, Round(static_cast<S64>(resX) * (m.x - left), static_cast<S64>(right) - left)) << n;
    ASSERT_EQ(abs.y, Round(static_cast<S64>(resY) * (m.y - bottom), static_cast<S64>(top) - bottom)) << n;
    const POINT p{static_cast<S32>(rng() % static_cast<U32>(resX)), static_cast<S32>(rng() % static_cast<U32>(resY))};
    POINT back{};
    ASSERT_EQ(ch2_PixelToMeter(&ctx, &p, &back), NV_OK);
    ASSERT_EQ(back.x, left + Round(static_cast<S64>(p.x) * (static_cast<S64>(right) - left), resX)) << n;
    ASSERT_EQ(back.y, bottom + Round(static_cast<S64>(p.y) * (static_cast<S64>(top) - bottom), resY)) << n;
  }
}

struct BAD_CASE {
  const char* pcName;
  S32 top, x, y;
  ERRORCODE e;
};

TEST(ChartMapZoom, PointsOffThePlaneOrAMapOfNoExtent) {
  const BAD_CASE cases[] = {
      {"y beyond the plane", TOP, 1050000, 15433199, CH2_ERR_MERCATOR_Y},
      {"y beyond the plane, south", TOP, 1050000, -15433199, CH2_ERR_MERCATOR_Y},
      {"x beyond the plane", TOP, -20038301, 4050000, CH2_ERR_MERCATOR_X},
      {"both: y reported", TOP, 20038301, 15433199, CH2_ERR_MERCATOR_Y},
      {"a map of no height", BOTTOM, 1050000, 4050000, CH2_ERR_ZERO_DIVISOR},
  };
  for (const BAD_CASE& c : cases) {
    const MAPCONTEXT2 ctx = MapContext(LEFT, BOTTOM, RIGHT, c.top, RES, RES, 16);
    const POINT m{c.x, c.y};
    POINT abs{9, 9};
    EXPECT_EQ(ch2_MeterToPixel(&ctx, &m, &abs), c.e) << c.pcName;
    EXPECT_EQ(abs.x, 0) << c.pcName;
    EXPECT_EQ(abs.y, 0) << c.pcName;
  }
  // Pixels far outside give metres wrapped onto the plane and the warning.
  const MAPCONTEXT2 across = MapContext(19000000, -100000, -19000000, 100000, RES, RES, 16);
  const POINT p{RES, 0};
  POINT m{};
  EXPECT_EQ(ch2_PixelToMeter(&across, &p, &m), NV_OK);
  EXPECT_EQ(m.x, -19000000) << "past 20,038,300 taken round the world";
  const POINT q{-RES / 2, RES + 1};
  EXPECT_EQ(ch2_PixelToMeter(&across, &q, &m), CH2_WARN_OUTSIDE_MAP);
}

struct REL_CASE {
  const char* pcName;
  SINT scaling;
  POINT abs;
  POINT rel;
};

TEST(ChartMapZoom, ViewPixelsBothWays) {
  const REL_CASE cases[] = {
      {"exponent 3", 3, {1000 + 80, 2000 + 15}, {10, 1}},
      {"below the origin: rounded down", 3, {1000 - 1, 2000 - 9}, {-1, -2}},
      {"exponent 0", 0, {1005, 1990}, {5, -10}},
      {"overzoomed by 2: four view pixels a pixel", -2, {1003, 2001}, {12, 4}},
      {"exponent 31 at most", 40, {1000 + (1 << 30), 2000}, {0, 0}},
  };
  for (const REL_CASE& c : cases) {
    MAPCONTEXT2 ctx = Map();
    ctx.sMapZoom.iScaling = c.scaling;
    ctx.sMapView.sPointScreenOrg = POINT{1000, 2000};
    POINT rel{}, abs{};
    EXPECT_EQ(ch2_RelativePixels(&ctx, &c.abs, &rel), NV_OK);
    EXPECT_EQ(rel.x, c.rel.x) << c.pcName;
    EXPECT_EQ(rel.y, c.rel.y) << c.pcName;
    EXPECT_EQ(ch2_AbsolutePixels(&ctx, &c.rel, &abs), NV_OK);
    const auto up = [&](S32 v, S32 o) {
      if (c.scaling >= 32) return o;
      return c.scaling >= 0 ? static_cast<S32>(static_cast<S64>(v) * (S64{1} << c.scaling) + o)
                            : static_cast<S32>((static_cast<S64>(v) >> -c.scaling) + o);
    };
    EXPECT_EQ(abs.x, up(c.rel.x, 1000)) << c.pcName;
    EXPECT_EQ(abs.y, up(c.rel.y, 2000)) << c.pcName;
  }
}

struct VIEW_CASE {
  const char* pcName;
  SINT exponent;
  POINT centre;
  SINT margin;
  ERRORCODE e;
  POINT org;
  BOOL centred;
};

TEST(ChartMapZoom, ViewKeptInsideTheMap) {
  const S32 gcX = 800 << 10, gcY = 480 << 10;
  const VIEW_CASE cases[] = {
      {"centred in the map", 10, {RES / 2, RES / 2}, 4, NV_OK, {RES / 2 - gcX / 2, RES / 2 - gcY / 2}, TRUE},
      {"centre (0, 0): origin held at (0, 0)", 10, {0, 0}, 0, NV_OK, {0, 0}, FALSE},
      {"centre beyond the upper-right", 10, {RES + 5, RES}, 0, CH2_WARN_OUTSIDE_MAP, {RES - gcX, RES - gcY}, FALSE},
      {"only y moved", 10, {RES / 2, 5}, 0, NV_OK, {RES / 2 - gcX / 2, 0}, FALSE},
      {"whole map in view", 16, {RES / 2, RES / 2}, 0, NV_OK, {0, 0}, FALSE},
  };
  for (const VIEW_CASE& c : cases) {
    MAPCONTEXT2 ctx = Map();
    ctx.sMapHeader.fMinField = 1852.27 * 2;  // a range of 1 NM at exponent 0
    ASSERT_TRUE(NV_bIsError(ch2_CalcMapZoom(&ctx, c.exponent, 800, 480)) == FALSE);
    BOOL centred = 7;
    EXPECT_EQ(ch2_CalcMapView(&ctx, &c.centre, c.margin, &centred), c.e) << c.pcName;
    const MAPVIEW2& v = ctx.sMapView;
    EXPECT_EQ(centred, c.centred) << c.pcName;
    EXPECT_EQ(v.sPointScreenOrg.x, c.org.x) << c.pcName;
    EXPECT_EQ(v.sPointScreenOrg.y, c.org.y) << c.pcName;
    const MAPZOOM2& z = ctx.sMapZoom;
    const S32 m = static_cast<S32>(c.margin * z.fEle);
    EXPECT_EQ(v.sPointMiddle.x, c.org.x + z.slGCSizeX / 2) << c.pcName;
    EXPECT_EQ(v.sPointLeftBottom.x, c.org.x + m) << c.pcName;
    EXPECT_EQ(v.sPointRightTop.y, c.org.y + z.slGCSizeY - m) << c.pcName;
    POINT lb{};
    (void)ch2_PixelToMeter(&ctx, &v.sPointLeftBottom, &lb);
    EXPECT_EQ(v.sLeftBottomInMM.x, lb.x) << c.pcName;
    EXPECT_EQ(v.sLeftBottomInMM.y, lb.y) << c.pcName;
    EXPECT_EQ(v.fRange, static_cast<float>(ctx.sMapHeader.fMinField * z.fEle * 0.00026993904776301513)) << c.pcName;
    EXPECT_EQ(v.fGridStep, ch2_RoundGridStep(v.fRange)) << c.pcName;
  }
}

TEST(ChartMapZoom, GridStepsAndGridOrigin) {
  const struct {
    double range;
    float step;
  } steps[] = {{0.0, 0.1f}, {0.1, 0.1f}, {0.3, 0.2f}, {1.0, 0.5f}, {1.9, 0.5f}, {8.0, 2.0f},
               {-8.0, 2.0f}, {100.0, 20.0f}, {1000.0, 120.0f}, {3000.0, 600.0f}, {1e9, 2400.0f}};
  for (const auto& s : steps) EXPECT_EQ(ch2_RoundGridStep(s.range), s.step) << s.range;

  // Views across the equator and across 180 degrees: the grid starts on them.
  struct {
    const char* pcName;
    S32 left, bottom, right, top;
    double lat, lon;  // minutes of arc, before snapping to the step
  } const views[] = {
      {"north-east of both", 1000000, 4000000, 1100000, 4100000, -1, -1},
      {"straddling the equator", 1000000, -50000, 1100000, 50000, 0.0, -1},
      {"straddling Greenwich", -50000, 4000000, 50000, 4100000, -1, 0.0},
      {"straddling 180 degrees: 20,038,299 m, at the meridian", 20000000, 4000000, -20000000, 4100000, -1, 180 * 60},
  };
  for (const auto& c : views) {
    MAPCONTEXT2 ctx = MapContext(c.left, c.bottom, c.right, c.top, RES, RES, 16);
    ctx.sMapHeader.fMinField = 100.0;
    ASSERT_EQ(ch2_CalcMapZoom(&ctx, 16, 0, 0), NV_OK);
    const POINT centre{RES / 2, RES / 2};
    BOOL centred = FALSE;
    ASSERT_EQ(ch2_CalcMapView(&ctx, &centre, 0, &centred), NV_OK) << c.pcName;
    const MAPVIEW2& v = ctx.sMapView;
    const double step = v.fGridStep;
    POSITION mid{};
    const POINT lb = v.sLeftBottomInMM, rt = v.sRightTopInMM;
    const POINT origin{(lb.x < 0) == (rt.x < 0) ? static_cast<S32>((static_cast<S64>(lb.x) + rt.x) / 2)
                                                 : (lb.x < 0 ? 0 : 20038299),
                       (lb.y < 0) == (rt.y < 0) ? static_cast<S32>((static_cast<S64>(lb.y) + rt.y) / 2) : 0};
    ASSERT_EQ(nv_MeterToDegr(&origin, &mid), NV_OK);
    if (c.lat >= 0) {
      EXPECT_EQ(origin.y, 0) << c.pcName;
    }
    if (c.lon >= 0) {
      EXPECT_NEAR(mid.lon * 60, c.lon, 1e-6) << c.pcName;
    }
    EXPECT_EQ(v.sGridMiddle.lat, std::floor(60 * mid.lat / step) * step) << c.pcName;
    EXPECT_EQ(v.sGridMiddle.lon, std::floor(60 * mid.lon / step) * step) << c.pcName;
    double k = 0;
    (void)nv_DistCorrection(mid.lat, &k);
    EXPECT_EQ(v.fGridKlat, k) << c.pcName;
  }
}

TEST(ChartMapZoom, ChartViewInFileUnits) {
  const struct {
    const char* pcName;
    double range;
    SINT exponent;
    SINT level;
  } cases[] = {
      {"1 NM: level 3", 1.0, 14, 3},
      {"8 NM: level 6", 8.0, 15, 6},
      {"a quarter mile: level 1", 0.25, 10, 1},
      {"1.5 NM rounds to level 4", 1.5, 12, 4},
  };
  for (const auto& c : cases) {
    MAPCONTEXT2 ctx = Map();
    ctx.sMapZoom.iScaling = c.exponent;
    ctx.sMapZoom.slGCSizeX = 800 << c.exponent;
    ctx.sMapZoom.slGCSizeY = 480 << c.exponent;
    ctx.sMapView.fRange = c.range;
    ctx.sMapView.sPointScreenOrg = POINT{3 << 14, (5 << 14) + 77};
    EXPECT_EQ(ch2_CalcChartView(&ctx), NV_OK);
    const CHARTVIEW2& cv = ctx.sChartView;
    EXPECT_EQ(cv.iZoomLevel, c.level) << c.pcName;
    EXPECT_EQ(cv.iScaling, c.exponent - 14) << c.pcName;
    EXPECT_EQ(cv.ulViewOrigX, 3u) << c.pcName;
    EXPECT_EQ(cv.ulViewOrigY, 5u) << c.pcName;
    EXPECT_EQ(cv.ulViewSizeX, static_cast<UINT32>((800 << c.exponent) >> 14)) << c.pcName;
    EXPECT_EQ(cv.ulViewSizeY, static_cast<UINT32>((480 << c.exponent) >> 14)) << c.pcName;
  }
  // A cleared view has no range: the lowest level, below every feature's.
  MAPCONTEXT2 ctx = Map();
  (void)ch2_ClearMapView(&ctx);
  (void)ch2_ClearChartView(&ctx);
  EXPECT_EQ(ch2_CalcChartView(&ctx), NV_OK);
  EXPECT_LT(ctx.sChartView.iZoomLevel, 0);
}

TEST(ChartMapZoom, DegreesAndGeographicThroughMetres) {
  const MAPCONTEXT2 ctx = Map();
  POSITION deg{};
  const POINT inside{RES / 4, RES / 2};
  ASSERT_EQ(ch2_PixelToDegr(&ctx, &inside, &deg), NV_OK);
  POINT abs{};
  EXPECT_EQ(ch2_DegrToPixel(&ctx, &deg, &abs), NV_OK);
  EXPECT_NEAR(abs.x, inside.x, 16384) << "back within a metre";
  EXPECT_NEAR(abs.y, inside.y, 16384);
  GEOGRAPHIC g{};
  ASSERT_EQ(ch2_PixelToGeographic(&ctx, &g, &inside), NV_OK);
  EXPECT_EQ(ch2_GeographicToPixel(&ctx, &g, &abs), NV_OK);
  EXPECT_NEAR(abs.x, inside.x, 2 * 16384);

  // The navigation maths' errors come back; the outside warning does not.
  const POSITION polar{85.0, 9.0};
  abs = POINT{3, 3};
  EXPECT_EQ(ch2_DegrToPixel(&ctx, &polar, &abs), NV_ERR_LATITUDE);
  EXPECT_EQ(abs.x, 3) << "no pixel written";
  const GEOGRAPHIC bad{10, 61, 0, 9, 0, 0};
  EXPECT_EQ(ch2_GeographicToPixel(&ctx, &bad, &abs), NV_ERR_LATITUDE);
  const POINT outside{-RES, RES / 2};
  EXPECT_EQ(ch2_PixelToDegr(&ctx, &outside, &deg), NV_OK);
  const MAPCONTEXT2 flat = MapContext(LEFT, BOTTOM, RIGHT, TOP, 0, RES, 16);
  EXPECT_EQ(ch2_PixelToDegr(&flat, &inside, &deg), CH2_ERR_ZERO_DIVISOR);
}

TEST(ChartMapZoom, ClearsAndCopies) {
  MAPCONTEXT2 ctx = Map();
  ctx.sMapZoom.iScaling = 5;
  ctx.sMapZoom.fEle = 32.0;
  ctx.sMapView.fRange = 4.0;
  ctx.sChartView.iZoomLevel = 7;
  MAPZOOM2 z{};
  MAPVIEW2 v{};
  EXPECT_EQ(ch2_GetMapZoom(&ctx, &z), NV_OK);
  EXPECT_EQ(ch2_GetMapView(&ctx, &v), NV_OK);
  EXPECT_EQ(ch2_ClearMapZoom(&ctx), NV_OK);
  EXPECT_EQ(ctx.sMapZoom.iScaling, 0);
  EXPECT_EQ(ctx.sMapZoom.fEle, 1.0) << "the one field not 0";
  EXPECT_EQ(ch2_ClearMapView(&ctx), NV_OK);
  EXPECT_EQ(ctx.sMapView.fRange, 0.0);
  EXPECT_EQ(ch2_ClearChartView(&ctx), NV_OK);
  EXPECT_EQ(ctx.sChartView.iZoomLevel, 0);
  EXPECT_EQ(ch2_SetMapZoom(&ctx, &z), NV_OK);
  EXPECT_EQ(ch2_SetMapView(&ctx, &v), NV_OK);
  EXPECT_EQ(ctx.sMapZoom.fEle, 32.0);
  EXPECT_EQ(ctx.sMapView.fRange, 4.0);
}

}  // namespace
