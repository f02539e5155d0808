// Visible ranges of grid lines in the perspective views, against a direct
// test of every whole metre of the line: inside the wedge from the eye
// point, in front of the back line and within the horizon circle.
#include "chart/u_chart_3d_limits.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The ground point (x, y) is visible for the rotation (s, c) and eye offset E.
bool bVisible(S64 x, S64 y, S64 s, S64 c, S64 E) {
  const S64 X = x * c - y * s, Y = x * s + y * c;  // x 1024
  return 2 * X - Y <= 1024 * E && -1024 * E <= 2 * X + Y && -1024 * E <= 2 * Y && x * x + y * y <= 16 * E * E;
}

GP_ROTCONTEXT sRot(double dDegrees) {
  GP_ROTCONTEXT rc{};
  (void)gr_SetRotationAngle(&rc, dDegrees);
  return rc;
}

// Checks one line against the metres it passes; bAlongY: the line x = fixed.
void vCheckLine(S32 fixed, bool bAlongY, const GP_ROTCONTEXT& rc, S32 E) {
  S32 lo = 0, hi = 0;
  const BOOLEAN b = bAlongY ? T_CHART_bPerspectiveLimitsY(fixed, &lo, &hi, &rc, E)
                            : T_CHART_bPerspectiveLimitsX(fixed, &lo, &hi, &rc, E);
  S64 first = 1, last = 0;  // the visible metres of the line
  for (S64 v = -4 * S64{E}; v <= 4 * S64{E}; ++v) {
    const bool bIn = bAlongY ? bVisible(fixed, v, rc.IntSinAngle, rc.IntCosAngle, E)
                             : bVisible(v, fixed, rc.IntSinAngle, rc.IntCosAngle, E);
    if (!bIn) continue;
    if (first > last) first = v;
    last = v;
  }
  const std::string what = std::string(bAlongY ? "x = " : "y = ") + std::to_string(fixed) + " at " +
                           std::to_string(rc.IntSinAngle) + "/" + std::to_string(rc.IntCosAngle);
  if (last - first < 2) {
    // Empty, or a sliver the bounds' truncation may take or leave.
    if (first > last) {
      EXPECT_FALSE(b) << what;
    }
    return;
  }
  ASSERT_TRUE(b) << what;
  EXPECT_NEAR(lo, first, 1) << what;
  EXPECT_NEAR(hi, last, 1) << what;
}

TEST(ChartLimits3D, RangesMatchTheVisibleGround) {
  const S32 E = 64;
  for (double deg : {0.0, 20.0, 45.0, 63.43, 90.0, 116.57, 135.0, 180.0, -26.57, -90.0, -153.43, 300.0}) {
    const GP_ROTCONTEXT rc = sRot(deg);
    for (S32 v = -4 * E - 3; v <= 4 * E + 3; v += 7) {
      vCheckLine(v, true, rc, E);
      vCheckLine(v, false, rc, E);
    }
  }
  std::mt19937 rng(59);
  std::uniform_real_distribution<double> ang(-180.0, 180.0);
  std::uniform_int_distribution<S32> at(-300, 300);
  for (int i = 0; i < 300; ++i) {
    const GP_ROTCONTEXT rc = sRot(ang(rng));
    vCheckLine(at(rng), (i & 1) != 0, rc, E);
  }
}

TEST(ChartLimits3D, EdgeCases) {
  const GP_ROTCONTEXT north = sRot(0.0);
  S32 lo = 7, hi = 7;
  // Beyond the horizon radius: empty, whatever the sign.
  for (S32 v : {4 * 64 + 1, -(4 * 64 + 1), 2000000000, -2000000000}) {
    EXPECT_FALSE(T_CHART_bPerspectiveLimitsY(v, &lo, &hi, &north, 64)) << v;
    EXPECT_FALSE(T_CHART_bPerspectiveLimitsX(v, &lo, &hi, &north, 64)) << v;
  }
  // Heading north: the line through the centre runs from the back line to the horizon.
  ASSERT_TRUE(T_CHART_bPerspectiveLimitsY(0, &lo, &hi, &north, 64));
  EXPECT_EQ(lo, -32);
  EXPECT_EQ(hi, 256);
  // A cross line behind the back line is not seen, though the wedge's
  // sides alone would let it through.
  EXPECT_FALSE(T_CHART_bPerspectiveLimitsX(-40, &lo, &hi, &north, 64));
  ASSERT_TRUE(T_CHART_bPerspectiveLimitsX(0, &lo, &hi, &north, 64));
  EXPECT_EQ(lo, -32);
  EXPECT_EQ(hi, 32);
  // The largest eye offset and lines far out stay in 64-bit arithmetic.
  EXPECT_TRUE(T_CHART_bPerspectiveLimitsY(0, &lo, &hi, &north, 1 << 25));
  EXPECT_EQ(hi, 4 << 25);
  // An eye offset beyond any scale: the circle's square exceeds 64 bits, the
  // range is cut to what the coordinates hold.
  ASSERT_TRUE(T_CHART_bPerspectiveLimitsY(0, &lo, &hi, &north, INT32_MAX));
  EXPECT_EQ(hi, INT32_MAX);
  EXPECT_EQ(lo, -(INT32_MAX / 2));
}

}  // namespace
