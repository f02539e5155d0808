// Integer geometry of the overlays: the edge cases as tables, the sine and
// cosine and the latitude scaling against libm, conversions and the
// intersection against double-precision formulas, and random segments
// through the box clip.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "nav/u_nav.h"

namespace {

// A rotation context as the chart library fills it.
GP_ROTCONTEXT sRotation(double dDegrees) {
  GP_ROTCONTEXT rc{};
  (void)gr_SetRotationAngle(&rc, dDegrees);
  return rc;
}

TEST(NavMaths, IntLog2) {
  const struct {
    S32 v;
    S32 n;
  } aCases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {-4, 2}, {0xFFFF, 15}, {0x10000, 16}, {0x7FFFFFFF, 30},
                {-0x7FFFFFFF, 30}, {static_cast<S32>(0x80000000), 0}};
  for (const auto& c : aCases) EXPECT_EQ(U_NAV_nIntLog2(c.v), c.n) << c.v;
}

TEST(NavMaths, SineAndCosineEdgeCases) {
  const struct {
    S32 a;
    S32 sin;
  } aSin[] = {{-90, -65536}, {180, 0}, {270, -65536}, {725, 5712}, {5, 5712}, {0, 0}, {90, 65536}, {-725, -5712}};
  for (const auto& c : aSin) EXPECT_EQ(U_NAV_nIntSin(c.a), c.sin) << c.a;
  EXPECT_EQ(U_NAV_nIntCos(0), 65536);
  EXPECT_EQ(U_NAV_nIntCos(90), 0);
  EXPECT_EQ(U_NAV_nIntCos(180), -65536);
}

// Every whole degree over several turns either way, and far-off angles,
// against libm rounded to the table's scale.
TEST(NavMaths, SineAndCosineAgreeWithLibmAtEveryWholeDegree) {
  auto check = [](S32 a) {
    const double r = std::fmod(static_cast<double>(a), 360.0) * M_PI / 180.0;
    EXPECT_NEAR(U_NAV_nIntSin(a), std::sin(r) * 65536.0, 0.5 + 1e-6) << a;
    EXPECT_NEAR(U_NAV_nIntCos(a), std::cos(r) * 65536.0, 0.5 + 1e-6) << a;
  };
  for (S32 a = -1080; a <= 1080; ++a) check(a);
  for (S32 a : {100000, -100000, 2147483000, -2147483000}) check(a);
}

TEST(NavMaths, HeadingDifferenceAndSum) {
  const struct {
    U16 h1, h2;
    S16 d;
  } aDiff[] = {{0, 180, 180}, {180, 0, 180}, {10, 350, 20}, {350, 10, -20}, {0, 181, 179}, {181, 0, -179},
               {0, 0, 0}, {359, 0, -1}};
  for (const auto& c : aDiff) EXPECT_EQ(U_NAV_nHeadingDiff(c.h1, c.h2), c.d) << c.h1 << " " << c.h2;
  const struct {
    U16 h;
    S16 o;
    U16 s;
  } aSum[] = {{359, 1, 0}, {0, -1, 359}, {10, -370, 0}, {0, 720, 0}, {100, 30000, 220}, {350, -32768, 342}};
  for (const auto& c : aSum) EXPECT_EQ(U_NAV_nHeadingSum(c.h, c.o), c.s) << c.h << " " << c.o;
  // The difference always lands in its range and undoes the sum.
  for (U16 h1 = 0; h1 < 360; ++h1) {
    for (U16 h2 = 0; h2 < 360; ++h2) {
      const S16 d = U_NAV_nHeadingDiff(h1, h2);
      ASSERT_GE(d, -179);
      ASSERT_LE(d, 180);
      ASSERT_EQ(U_NAV_nHeadingSum(h2, d), h1);
    }
  }
}

// The ground-to-Mercator rows follow the projection's meridian derivative.
TEST(NavMaths, LatitudeScalingFollowsTheProjection) {
  const struct {
    S32 row;
    U16 v;
  } aTelling[] = {{0, 1019}, {3, 1019}, {10, 1025}, {27, 1060}, {50, 1160}, {100, 1619},
                  {128, 2055}, {150, 2517}, {200, 4094}, {240, 6122}, {255, 7129}};
  for (const auto& c : aTelling) EXPECT_EQ(U_NAV_u16ScalingMMPerKm(c.row * 65536), c.v) << c.row;
  constexpr double R = 6378388.0, k = 0.99328;
  for (S32 row = 0; row < 256; ++row) {
    if (row == 27) continue;  // kept at 1060 where the rule gives 1059.499
    const double y = row * 65536.0;
    const double psi = 2.0 * std::atan(std::exp(y / R)) - M_PI / 2.0;
    const double phi = std::atan(std::tan(psi) / k);
    const double dydphi = R * k / (std::cos(phi) * std::sqrt(std::cos(phi) * std::cos(phi) +
                                                            k * k * std::sin(phi) * std::sin(phi)));
    const double dExpected = std::floor(1024.0 * dydphi * M_PI / (180.0 * 60.0 * 1852.0) + 0.5);
    EXPECT_EQ(U_NAV_u16ScalingMMPerKm(row * 65536), dExpected) << row;
    EXPECT_EQ(U_NAV_u16ScalingMMPerKm(-row * 65536), dExpected) << row;
  }
  // Bands round to the nearest row; beyond the last row the last holds.
  EXPECT_EQ(U_NAV_u16ScalingMMPerKm(10 * 65536 + 32767), 1025);
  EXPECT_EQ(U_NAV_u16ScalingMMPerKm(10 * 65536 - 32768), 1025);
  EXPECT_EQ(U_NAV_u16ScalingMMPerKm(static_cast<S32>(255.5 * 65536)), 7129);
  EXPECT_EQ(U_NAV_u16ScalingMMPerKm(-0x7FFFFFFF - 1), 7129);
}

TEST(NavMaths, TwoDimensionalConversion) {
  const POINT centre{400, 240};
  POINT p{16, -16};
  U_NAV_vConvertMMToPixel(&p, nullptr, &centre, 65536);
  EXPECT_EQ(p.x, 401);
  EXPECT_EQ(p.y, 239);
  p = POINT{16, -16};
  U_NAV_vConvertMMToPixel(&p, nullptr, &centre, 65537);  // pre-multiplied by 16
  EXPECT_EQ(p.x, 401);
  EXPECT_EQ(p.y, 239);
  // A quarter turn to the left takes east to north.
  const GP_ROTCONTEXT quarter = sRotation(90.0);
  p = POINT{100, 0};
  U_NAV_vConvertMMToPixel(&p, &quarter, &centre, 1 << 20);
  EXPECT_EQ(p.x, 400);
  EXPECT_EQ(p.y, 340);
  p = POINT{-12345, 678};
  U_NAV_vConvertMMToPixelNoRotation(&p, &centre, 4096);
  EXPECT_EQ(p.x, 400 + static_cast<S32>(std::floor(-12345 * 4096.0 / 1048576.0 + 0.5)));
  EXPECT_EQ(p.y, 240 + static_cast<S32>(std::floor(678 * 4096.0 / 1048576.0 + 0.5)));
}

// Random offsets and rotations against the same conversion in doubles:
// within a pixel (the rotation keeps 1/1024 of its factors).
TEST(NavMaths, ConversionsAgreeWithDoubleArithmetic) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<S32> angle(-180, 180);
  std::uniform_int_distribution<S32> scale(256, 1 << 22);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const POINT centre{400, 240};
  for (int i = 0; i < 5000; ++i) {
    const GP_ROTCONTEXT rot = sRotation(angle(rng));
    const S32 nScale = scale(rng);
    const double dLimit = 0x32000000 / static_cast<double>(nScale);  // 800 pixels
    const POINT in{static_cast<S32>(unit(rng) * dLimit), static_cast<S32>(unit(rng) * dLimit)};
    POINT p = in;
    U_NAV_vConvertMMToPixel(&p, &rot, &centre, nScale);
    const double c = rot.IntCosAngle / 1024.0, s = rot.IntSinAngle / 1024.0;
    const double k = nScale / 1048576.0;
    EXPECT_NEAR(p.x, centre.x + (in.x * c - in.y * s) * k, 1.5);
    EXPECT_NEAR(p.y, centre.y + (in.x * s + in.y * c) * k, 1.5);
    // The radar rotation keeps whole metres and its product is truncated.
    const float f = static_cast<float>(nScale / 1048576.0);
    p = in;
    U_NAV_vConvertMMToRadarPixel(&p, &rot, &centre, f);
    EXPECT_NEAR(p.x, centre.x + (in.x * c - in.y * s) * f, 1.0 + 0.5 * f + 1e-3);
    EXPECT_NEAR(p.y, centre.y + (in.x * s + in.y * c) * f, 1.0 + 0.5 * f + 1e-3);
  }
  // The radar conversion truncates toward zero.
  POINT p{-15, 15};
  U_NAV_vConvertMMToRadarPixelNoRotation(&p, &centre, 0.1f);
  EXPECT_EQ(p.x, 399);
  EXPECT_EQ(p.y, 241);
}

TEST(NavMaths, HighwayProjection) {
  const POINT centre{400, 300};
  const S32 e = 1 << 14;
  const S32 nScale = 11 << 12;
  POINT p{5000, -e};
  U_NAV_vConvertMMToHighwayViewPixel(&p, 0, nullptr, &centre, nScale, e);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  // The view centre on the water lies E * scale / 2^21 below the horizon.
  p = POINT{0, 0};
  U_NAV_vConvertMMToHighwayViewPixel(&p, 0, nullptr, &centre, nScale, e);
  EXPECT_EQ(p.x, 400);
  EXPECT_NEAR(p.y, 300 - static_cast<double>(e) * nScale / (1 << 21), 1.0);
  // Points ahead against the pinhole formula in doubles, both scale paths.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (S32 nPpm : {11 << 12, 0x50000}) {
    for (int i = 0; i < 2000; ++i) {
      const POINT in{static_cast<S32>(unit(rng) * 2 * e), static_cast<S32>(-e / 2 + (unit(rng) + 1) * 2 * e)};
      const S32 alt = static_cast<S32>((unit(rng) + 1) * e);
      POINT q = in;
      U_NAV_vConvertMMToHighwayViewPixel(&q, alt, nullptr, &centre, nPpm, e);
      const double d = in.y + static_cast<double>(e);
      const double k = nPpm / 1048576.0;
      EXPECT_NEAR(q.x, centre.x + e * in.x / d * k, 1.0);
      EXPECT_NEAR(q.y, centre.y + e * (alt - e / 2.0) / d * k, 1.0);
    }
  }
}

TEST(NavMaths, DistanceTest) {
  const struct {
    POINT p;
    S32 t;
    BOOLEAN b;
  } aCases[] = {{{60, 80}, 100, TRUE},          {{61, 80}, 100, FALSE},          {{-60, -80}, 100, TRUE},
                {{60000, 80000}, 100000, TRUE}, {{101, 0}, 100, FALSE},          {{0, 100}, 100, TRUE},
                {{70000, 71000}, 100000, TRUE}, {{71000, 71000}, 100000, FALSE}, {{0, 0}, 0, TRUE}};
  for (const auto& c : aCases) EXPECT_EQ(U_NAV_bDistanceLessThanOrEqual(c.p, c.t), c.b) << c.p.x << "," << c.p.y;
  // Away from the boundary the answer is the Euclidean one.
  std::mt19937 rng(3);
  std::uniform_int_distribution<S32> coord(-2000000, 2000000);
  for (int i = 0; i < 20000; ++i) {
    const POINT p{coord(rng), coord(rng)};
    const S32 t = std::abs(coord(rng));
    const double len = std::hypot(p.x, p.y);
    if (std::fabs(len - t) < t * 1e-3 + 2) continue;
    ASSERT_EQ(U_NAV_bDistanceLessThanOrEqual(p, t), len <= t ? TRUE : FALSE) << p.x << "," << p.y << " " << t;
  }
}

TEST(NavMaths, SegmentIntersection) {
  S32 s32Cross = 12345;
  EXPECT_EQ(U_NAV_s32LineSegmentIntersection({0, 0}, {10, 10}, {0, 5}, {10, 15}, &s32Cross), 0x7FFFFFFF);
  EXPECT_EQ(s32Cross, 0);
  // Halfway along: from the right of the line to its left the cross product
  // is negative, from its left to its right positive.
  EXPECT_EQ(U_NAV_s32LineSegmentIntersection({0, -10}, {0, 10}, {-5, 0}, {5, 0}, &s32Cross), 32768);
  EXPECT_EQ(s32Cross, -200);
  EXPECT_EQ(U_NAV_s32LineSegmentIntersection({-10, 0}, {10, 0}, {0, -5}, {0, 5}, &s32Cross), 32768);
  EXPECT_EQ(s32Cross, 200);
  // Beyond the segment, and a quotient that cannot fit.
  EXPECT_EQ(U_NAV_s32LineSegmentIntersection({0, 0}, {1, 0}, {3, -1}, {3, 1}, nullptr), 3 * 65536);
  EXPECT_EQ(U_NAV_s32LineSegmentIntersection({0, 0}, {1, 0}, {2000000000, -1}, {2000000000, 1}, nullptr),
            0x7FFFFFFF);
  EXPECT_EQ(U_NAV_s32LineSegmentIntersection({0, 0}, {1, 0}, {-2000000000, -1}, {-2000000000, 1}, nullptr),
            static_cast<S32>(0x80000000));
  // The cross product saturates when stored.
  EXPECT_EQ(U_NAV_s32LineSegmentIntersection({0, 0}, {1000000000, 0}, {0, -1000000000}, {0, 1000000000},
                                              &s32Cross),
            0);
  EXPECT_EQ(s32Cross, 0x7FFFFFFF);
  // Random lines of large coordinates, both the direct and the scaled path,
  // against long double.
  std::mt19937 rng(5);
  std::uniform_int_distribution<S32> coord(-1000000000, 1000000000);
  for (int i = 0; i < 20000; ++i) {
    const POINT a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)}, c{coord(rng), coord(rng)},
        d{coord(rng), coord(rng)};
    const S32 t = U_NAV_s32LineSegmentIntersection(a, b, c, d, nullptr);
    const long double cross = static_cast<long double>(b.x - static_cast<long double>(a.x)) * (d.y - 0.0L - c.y) -
                              (b.y - 0.0L - a.y) * (d.x - 0.0L - c.x);
    const long double num = (a.y - 0.0L - c.y) * (d.x - 0.0L - c.x) - (a.x - 0.0L - c.x) * (d.y - 0.0L - c.y);
    const long double expected = num * 65536.0L / cross;
    if (std::fabs(expected) > 2.0e9L) continue;
    ASSERT_NEAR(static_cast<double>(t), static_cast<double>(expected), std::fabs(static_cast<double>(expected)) * 1e-9 + 1.0);
  }
}

struct BOX_CASE {
  POINT p0, p1;
};

// Liang-Barsky in doubles: whether the segment meets the box.
bool bMeetsBox(POINT p0, POINT p1, double lo, double hi) {
  double t0 = 0, t1 = 1;
  const double d[2] = {static_cast<double>(p1.x) - p0.x, static_cast<double>(p1.y) - p0.y};
  const double s[2] = {static_cast<double>(p0.x), static_cast<double>(p0.y)};
  for (int a = 0; a < 2; ++a) {
    for (double limit : {lo, hi}) {
      const double q = limit == lo ? s[a] - lo : hi - s[a];
      const double p = limit == lo ? -d[a] : d[a];
      if (p == 0) {
        if (q < 0) return false;
        continue;
      }
      const double r = q / p;
      if (p < 0) t0 = std::max(t0, r);
      else t1 = std::min(t1, r);
    }
  }
  return t0 < t1 - 1e-6;
}

bool bInside(POINT p, S32 lo, S32 hi) { return p.x >= lo && p.x <= hi && p.y >= lo && p.y <= hi; }

double dOffLine(POINT q, POINT a, POINT b) {
  const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  return std::fabs((q.x - static_cast<double>(a.x)) * dy - (q.y - static_cast<double>(a.y)) * dx) /
         std::hypot(dx, dy);
}

bool bOnEdge(POINT q, S32 lo, S32 hi) {
  return std::abs(q.x - lo) <= 1 || std::abs(q.x - hi) <= 1 || std::abs(q.y - lo) <= 1 || std::abs(q.y - hi) <= 1;
}

TEST(NavMaths, BoxClip) {
  constexpr S32 LO = -1000, HI = 1000;
  POINT a{-500, 200}, b{700, -900};
  U_NAV_vClipLineToBox(&a, &b, LO, HI);
  EXPECT_EQ(a.x, -500);
  EXPECT_EQ(a.y, 200);
  EXPECT_EQ(b.x, 700);
  EXPECT_EQ(b.y, -900);
  // Vertical and horizontal segments across the box.
  a = POINT{0, -5000};
  b = POINT{0, 5000};
  U_NAV_vClipLineToBox(&a, &b, LO, HI);
  EXPECT_EQ(a.x, 0);
  EXPECT_NEAR(a.y, LO, 1);
  EXPECT_NEAR(b.y, HI, 1);
  // Wholly outside: collapsed onto the box.
  a = POINT{5000, 5000};
  b = POINT{6000, 7000};
  U_NAV_vClipLineToBox(&a, &b, LO, HI);
  EXPECT_TRUE(bInside(a, LO, HI) && bInside(b, LO, HI));

  // Random segments that meet the box: an end that was outside ends on the
  // box edge and on the original line; an end inside stays where it was.
  std::mt19937 rng(13);
  std::uniform_int_distribution<S32> coord(-4000000, 4000000);
  std::uniform_int_distribution<S32> half(1000, 400000);
  int nChecked = 0;
  for (int i = 0; i < 50000; ++i) {
    const S32 h = half(rng);
    const POINT p0{coord(rng), coord(rng)}, p1{coord(rng), coord(rng)};
    if (!bMeetsBox(p0, p1, -h, h)) continue;
    ++nChecked;
    POINT q0 = p0, q1 = p1;
    U_NAV_vClipLineToBox(&q0, &q1, -h, h);
    for (const auto& [orig, clipped] : {std::pair{p0, q0}, std::pair{p1, q1}}) {
      ASSERT_TRUE(bInside(clipped, -h, h));
      if (bInside(orig, -h, h)) {
        ASSERT_EQ(clipped.x, orig.x);
        ASSERT_EQ(clipped.y, orig.y);
      } else {
        ASSERT_TRUE(bOnEdge(clipped, -h, h)) << clipped.x << "," << clipped.y << " box " << h;
        ASSERT_LE(dOffLine(clipped, p0, p1), 2.0);
      }
    }
  }
  EXPECT_GT(nChecked, 1000);
}

TEST(NavMaths, HighwayClip) {
  const S32 e = 1 << 16;
  const GP_ROTCONTEXT none = sRotation(0.0);
  // Wholly behind the near edge, and wholly beyond 4E: not visible, untouched.
  for (const BOX_CASE& c : {BOX_CASE{{-100, -e + 10}, {100, -e + 100}}, BOX_CASE{{-e, 5 * e}, {e, 6 * e}}}) {
    POINT a = c.p0, b = c.p1;
    EXPECT_FALSE(U_NAV_bClipLineToHighwayView(&a, &b, &none, e));
    EXPECT_EQ(a.x, c.p0.x);
    EXPECT_EQ(a.y, c.p0.y);
    EXPECT_EQ(b.x, c.p1.x);
    EXPECT_EQ(b.y, c.p1.y);
  }
  // Inside: unchanged.
  POINT a{-100, 0}, b{200, e};
  EXPECT_TRUE(U_NAV_bClipLineToHighwayView(&a, &b, &none, e));
  EXPECT_EQ(a.x, -100);
  EXPECT_EQ(b.y, e);
  // A line along the view's axis from behind the eye to far beyond: cut at
  // the near edge (y = -E/2) and at the far chords (y near 4E), each end
  // within two steps of 1/65,536 of the segment (the truncated parameter and
  // the step inwards).
  const auto step = [](POINT p0, POINT p1) { return 2.0 * std::hypot(p1.x - p0.x, p1.y - p0.y) / 65536.0 + 2.0; };
  a = POINT{0, -2 * e};
  b = POINT{0, 10 * e};
  double dStep = step(a, b);
  EXPECT_TRUE(U_NAV_bClipLineToHighwayView(&a, &b, &none, e));
  EXPECT_NEAR(a.y, -e / 2, dStep);
  EXPECT_GE(a.y, -e / 2);
  EXPECT_NEAR(b.y, 4 * e, dStep);
  EXPECT_LE(b.y, 4 * e);
  // A crossing line: cut at the side edges |x| = (y + E) / 2.
  a = POINT{-10 * e, e};
  b = POINT{10 * e, e};
  dStep = step(a, b);
  EXPECT_TRUE(U_NAV_bClipLineToHighwayView(&a, &b, &none, e));
  EXPECT_NEAR(a.x, -e, dStep);
  EXPECT_NEAR(b.x, e, dStep);
  // The same with the view turned: the parameters of the turned ends apply
  // to the given ones.
  const GP_ROTCONTEXT quarter = sRotation(90.0);
  a = POINT{e, 10 * e};
  b = POINT{e, -10 * e};
  EXPECT_TRUE(U_NAV_bClipLineToHighwayView(&a, &b, &quarter, e));
  EXPECT_EQ(a.x, e);
  EXPECT_NEAR(a.y, e, dStep);
  EXPECT_NEAR(b.y, -e, dStep);
}

}  // namespace
