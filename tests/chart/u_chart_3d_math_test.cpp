// Fixed-point maths of the 3-D view: the quarter-wave table and its sine,
// the camera and perspective matrices against double-precision geometry,
// matrix products against a double-precision reference, and the 16.16
// toolbox, including its wrap at the ends of the integer range.
#include "chart/u_chart_3d_math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

namespace {

double dFix(S64 v) { return static_cast<double>(v) / 65536.0; }

tsMatrix mIdentity() {
  tsMatrix m;
  tsMatrix_Identity(&m);
  return m;
}

TEST(ChartMathSine, TableHoldsTheStoredQuarterWave) {
  const struct {
    int i;
    S16 v;
  } rows[] = {{0, 0},         {1, 25},        {2, 50},        {64, 1607},     {128, 3199},
              {256, 6275},    {384, 9110},    {512, 11594},   {640, 13631},   {768, 15144},
              {896, 16073},   {1000, 16373},  {1023, 16384},  {1024, 16384}};
  for (const auto& r : rows) EXPECT_EQ(SinTab[r.i], r.v) << "entry " << r.i;
  for (int i = 0; i <= 1024; ++i) {
    const double exact = 16384.0 * std::sin(i * M_PI / 2048.0);
    EXPECT_GE(SinTab[i], std::floor(exact) - 0.0) << i;
    EXPECT_LE(SinTab[i], exact + 9.0) << i;
  }
}

TEST(ChartMathSine, QuadrantsAndFullTurns) {
  const struct {
    S32 angle;
    S32 q14;
  } cases[] = {
      {0, 0},          {0x10000, 16384}, {0x20000, 0},   {0x30000, -16384}, {0x40000, 0},
      {-0x10000, -16384}, {0x50000, 16384}, {0x8000, SinTab[512]}, {0x18000, SinTab[512]},
      {0x28000, -SinTab[512]}, {0x38000, -SinTab[512]}, {INT_MIN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(tsMatrix_Sin14(c.angle), c.q14) << std::hex << c.angle;
  TrigRec t;
  tsMatrix_Trig(0x10000, &t);
  EXPECT_EQ(t.sin, 16384 << 16);
  EXPECT_EQ(t.cos, 0);
  tsMatrix_Trig(0x20000, &t);
  EXPECT_EQ(t.sin, 0);
  EXPECT_EQ(t.cos, -(16384 << 16));
}

TEST(ChartMathMatrix, CameraWithoutRotationIsIdentityOrTranslation) {
  const S32 zero[3] = {0, 0, 0};
  tsMatrix m;
  tsMatrix_Set(&m, 0, 0, 0, zero);
  const tsMatrix I = mIdentity();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m.m[r][c], I.m[r][c]) << r << "," << c;
  const S32 along[3] = {123456, 0, 0};
  tsMatrix_Set(&m, 0, 0, 0, along);
  tsMatrix want = I;
  want.m[3][0] = 123456;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m.m[r][c], want.m[r][c]) << r << "," << c;
}

// p is mapped to (p + centre) x yaw x pitch: checked on points in double.
TEST(ChartMathMatrix, CameraMatchesRotationsInDouble) {
  const struct {
    S32 yaw, pitch;
    S32 centre[3];
  } cases[] = {
      {0x10000, 0, {0x1000, 0x2000, 0x3000}},
      {0, 245396, {0, 0x8000, 0x40000}},
      {32768, 245396, {-0x123456, 0x10000, 0x654321}},
      {200000, 70000, {0x7000, -0x9000, 0x100}},
  };
  for (const auto& c : cases) {
    tsMatrix m;
    tsMatrix_Set(&m, c.yaw, c.pitch, 0, c.centre);
    const double y = c.yaw * 2 * M_PI / 0x40000, p = c.pitch * 2 * M_PI / 0x40000;
    const double Y[3][3] = {{cos(y), 0, sin(y)}, {0, 1, 0}, {-sin(y), 0, cos(y)}};
    const double P[3][3] = {{1, 0, 0}, {0, cos(p), -sin(p)}, {0, sin(p), cos(p)}};
    const double pt[3] = {1000.0, -250.0, 4000.0};  // 16.16 units
    double q[3], r[3], s[3];
    for (int k = 0; k < 3; ++k) q[k] = pt[k] + dFix(c.centre[k]);
    for (int j = 0; j < 3; ++j) r[j] = q[0] * Y[0][j] + q[1] * Y[1][j] + q[2] * Y[2][j];
    for (int j = 0; j < 3; ++j) s[j] = r[0] * P[0][j] + r[1] * P[1][j] + r[2] * P[2][j];
    for (int j = 0; j < 3; ++j) {
      const double got =
          pt[0] * dFix(m.m[0][j]) + pt[1] * dFix(m.m[1][j]) + pt[2] * dFix(m.m[2][j]) + dFix(m.m[3][j]);
      // The table's sine lies up to 9 / 16384 above the exact one.
      EXPECT_NEAR(got, s[j], 2e-3 * (std::fabs(s[j]) + 5000.0)) << "yaw " << c.yaw << " column " << j;
    }
    EXPECT_EQ(m.m[3][3], TS_ONE);
  }
}

TEST(ChartMathMatrix, ProductAgreesWithDoubleWithinOneUnit) {
  std::mt19937_64 rng(59);
  std::uniform_int_distribution<S64> v(-(S64{1} << 24), S64{1} << 24);
  for (int n = 0; n < 500; ++n) {
    tsMatrix a, b, p;
    for (auto& row : a.m)
      for (S64& e : row) e = v(rng);
    for (auto& row : b.m)
      for (S64& e : row) e = v(rng);
    tsMatrix_Multiply(&p, &a, &b);  // p = b x a
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        double ref = 0.0;
        for (int k = 0; k < 4; ++k) ref += static_cast<double>(b.m[r][k]) * static_cast<double>(a.m[k][c]);
        ASSERT_LE(std::fabs(static_cast<double>(p.m[r][c]) - std::floor(ref / 65536.0)), 1.0) << r << "," << c;
      }
    }
  }
}

TEST(ChartMathMatrix, IdentityOnEitherSideAndWrap) {
  tsMatrix a;
  for (int i = 0; i < 16; ++i) a.m[i / 4][i % 4] = (i - 7) * 0x12345;
  const tsMatrix I = mIdentity();
  tsMatrix p, q;
  tsMatrix_Multiply(&p, &a, &I);
  tsMatrix_Multiply(&q, &I, &a);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(p.m[i / 4][i % 4], a.m[i / 4][i % 4]);
    EXPECT_EQ(q.m[i / 4][i % 4], a.m[i / 4][i % 4]);
  }
  // Products beyond 2^63 wrap modulo 2^64 (and stay defined behaviour).
  tsMatrix big = I, huge = I;
  big.m[0][0] = S64{1} << 40;
  huge.m[0][0] = S64{1} << 40;
  tsMatrix_Multiply(&p, &big, &huge);
  EXPECT_EQ(p.m[0][0], 0);  // 2^80 mod 2^64, shifted
  huge.m[0][0] = (S64{1} << 38) + 3;
  tsMatrix_Multiply(&p, &big, &huge);
  EXPECT_EQ(p.m[0][0], S64{3} << 24);
}

TEST(ChartMathMatrix, PerspectiveTranslationAndConversions) {
  tsMatrix f;
  tsMatrix_SetFOV(&f, 90.0f, 2.0f, 1.0f, 3.0f);
  EXPECT_NEAR(f.m[0][0], 32768, 2);
  EXPECT_NEAR(f.m[1][1], 65536, 2);
  EXPECT_EQ(f.m[2][2], 98304);
  EXPECT_EQ(f.m[3][2], -98304);
  EXPECT_EQ(f.m[2][3], TS_ONE);
  EXPECT_EQ(f.m[3][3], 0);
  // depth / w runs from 0 at the near plane to 1 at the far plane.
  for (const auto& [z, want] : {std::pair{1.0, 0.0}, {3.0, 1.0}}) {
    EXPECT_NEAR((z * dFix(f.m[2][2]) + dFix(f.m[3][2])) / (z * dFix(f.m[2][3])), want, 1e-4);
  }
  tsMatrix m = mIdentity();
  tsMatrix_Translatex(&m, -5, 6, INT_MIN);
  EXPECT_EQ(m.m[3][0], -5);
  EXPECT_EQ(m.m[3][1], 6);
  EXPECT_EQ(m.m[3][2], S64{INT_MIN});
  float af[16];
  S32 an[16];
  m.m[1][2] = (S64{1} << 32) + 0x18000;
  tsMatrix_ToFloat(af, &m);
  tsMatrix_ToFix(an, &m);
  EXPECT_FLOAT_EQ(af[0], 1.0f);
  EXPECT_FLOAT_EQ(af[12], -5.0f / 65536.0f);
  EXPECT_EQ(an[6], 0x18000);  // the low 32 bits
  EXPECT_EQ(an[14], INT_MIN);
}

constexpr FIXED_POINT DEG(double d) { return static_cast<FIXED_POINT>(d * 65536.0); }

TEST(ChartFixedPoint, SineAndCosineInDegrees) {
  const struct {
    FIXED_POINT a;
    FIXED_POINT sin;
  } cases[] = {
      {DEG(30), 32768}, {DEG(-30), -32768}, {DEG(390), 32768}, {DEG(360), 0},      {DEG(-360), 0},
      {DEG(90), 65536}, {DEG(180), 0},      {DEG(270), -65536}, {DEG(720), 0},     {DEG(150), 32768},
  };
  for (const auto& c : cases) EXPECT_EQ(U_FIXED_POINT_fpnSin(c.a), c.sin) << c.a / 65536.0;
  EXPECT_EQ(U_FIXED_POINT_fpnCos(0), 65536);
  EXPECT_EQ(U_FIXED_POINT_fpnCos(DEG(90)), 0);
  EXPECT_EQ(U_FIXED_POINT_fpnCos(DEG(180)), -65536);
  // Everywhere within the nearest sixteenth of a degree, the range's ends included.
  for (S64 a = INT_MIN; a <= INT_MAX; a += 9876543) {
    const double rad = static_cast<double>(a) / 65536.0 * M_PI / 180.0;
    ASSERT_NEAR(U_FIXED_POINT_fpnSin(static_cast<FIXED_POINT>(a)), 65536.0 * std::sin(rad), 40.0) << a;
  }
  EXPECT_NEAR(U_FIXED_POINT_fpnSin(INT_MIN), 65536.0 * std::sin(-32768.0 * M_PI / 180.0), 40.0);
  EXPECT_NEAR(U_FIXED_POINT_fpnCos(INT_MAX), 65536.0 * std::cos(INT_MAX / 65536.0 * M_PI / 180.0), 40.0);
}

TEST(ChartFixedPoint, RootsAndLengths) {
  const struct {
    FIXED_POINT a, root;
  } roots[] = {{0x40000, 0x20000}, {0, 0}, {-0x40000, 0}, {INT_MIN, 0}, {1, 256}, {0x20000, 362 << 8},
               {INT_MAX, 46340 << 8}};
  for (const auto& r : roots) EXPECT_EQ(U_FIXED_POINT_fpnSqrt(r.a), r.root) << r.a;

  const VECTOR_3D v345{3 << 16, -(4 << 16), 0};
  EXPECT_EQ(U_FIXED_POINT_fpnVectorLength(&v345), 5 << 16);
  const VECTOR_3D big{DEG(18000), DEG(-18000), DEG(18000)};
  EXPECT_NEAR(U_FIXED_POINT_fpnVectorLength(&big), 18000.0 * std::sqrt(3.0) * 65536.0, 1.0);
}

TEST(ChartFixedPoint, NormalisedCrossProduct) {
  const struct {
    VECTOR_3D l, r, want;
  } cases[] = {
      {{65536, 0, 0}, {0, 65536, 0}, {0, 0, 65536}},
      {{2 << 16, 0, 0}, {0, 3 << 16, 0}, {0, 0, 65536}},
      {{0, 0, 5 << 16}, {7 << 16, 0, 0}, {0, 65536, 0}},
      {{1 << 16, 2 << 16, 3 << 16}, {2 << 16, 4 << 16, 6 << 16}, {0, 0, 0}},  // parallel: the zero vector
  };
  for (const auto& c : cases) {
    VECTOR_3D got{1, 1, 1};
    U_FIXED_POINT_vNormalizedCrossProduct(&got, &c.l, &c.r);
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
    EXPECT_EQ(got.z, c.want.z);
  }
  const VECTOR_3D l{3 << 16, 1 << 16, 0}, r{0, 1 << 16, 2 << 16};
  VECTOR_3D n;
  U_FIXED_POINT_vNormalizedCrossProduct(&n, &l, &r);
  // (2, -6, 3) / 7
  EXPECT_NEAR(n.x, 2 * 65536 / 7.0, 1.0);
  EXPECT_NEAR(n.y, -6 * 65536 / 7.0, 1.0);
  EXPECT_NEAR(n.z, 3 * 65536 / 7.0, 1.0);
}

}  // namespace
