// Rotation context: angle folding, the quadrant and residual, the truncated
// fixed-point factors and the two integer point rotations.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "chartlib/gr_rotcontext.h"

namespace {

struct ANGLE_CASE {
  double dIn;
  double dFolded;  // degrees
  SINT nQuadrant;
  double dResidual;  // degrees
};

TEST(GrRotation, AnglesFoldIntoTheHalfOpenTurnWithTheirQuadrant) {
  const ANGLE_CASE cases[] = {
      {0, 0, 1, 0},       {90, 90, 2, 0},     {450, 90, 2, 0},     {-180, 180, 3, 0},  {270, -90, 4, 0},
      {45, 45, 2, -45},   {-45, -45, 1, -45}, {135, 135, 3, -45},  {-135, -135, 4, -45}, {-136, -136, 3, 44},
      {180, 180, 3, 0},   {-540, 180, 3, 0},  {360, 0, 1, 0},      {-360, 0, 1, 0},    {1000, -80, 4, 10},
      {-1000, 80, 2, -10}, {44.9, 44.9, 1, 44.9},
  };
  for (const auto& c : cases) {
    GP_ROTCONTEXT rc{};
    EXPECT_EQ(gr_SetRotationAngle(&rc, c.dIn), GR_OK);
    EXPECT_NEAR(rc.AngleRad * 180.0 / M_PI, c.dFolded, 1e-6) << c.dIn;
    EXPECT_EQ(rc.Quadrant, c.nQuadrant) << c.dIn;
    EXPECT_NEAR(rc.AngleNorm * 180.0 / M_PI, c.dResidual, 1e-6) << c.dIn;
    EXPECT_EQ(rc.IntSinAngle, static_cast<SLONG>(std::sin(rc.AngleRad) * 1024.0)) << c.dIn;
    EXPECT_EQ(rc.IntCosAngle, static_cast<SLONG>(std::cos(rc.AngleRad) * 1024.0)) << c.dIn;
    EXPECT_EQ(rc.IntShearX, static_cast<SLONG>(std::tan(-rc.AngleNorm / 2.0) * 1024.0)) << c.dIn;
    EXPECT_EQ(rc.IntShearY, static_cast<SLONG>(std::sin(rc.AngleNorm) * 1024.0)) << c.dIn;
  }
}

TEST(GrRotation, QuarterTurnHasExactFactorsAndTurnsEastToNorth) {
  GP_ROTCONTEXT rc{};
  (void)gr_SetRotationAngle(&rc, 90.0);
  EXPECT_EQ(rc.IntSinAngle, 1024);
  EXPECT_EQ(rc.IntCosAngle, 0);  // the stored radian factor is a hair above pi / 2
  EXPECT_EQ(rc.IntShearX, 0);
  EXPECT_EQ(rc.IntShearY, 0);
  SINT x = 7, y = 7;
  (void)gr_RotatePoint(&rc, 100, 0, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 100);
}

TEST(GrRotation, ThirtyDegreesRoundsFromTheTruncatedFactors) {
  GP_ROTCONTEXT rc{};
  (void)gr_SetRotationAngle(&rc, 30.0);
  EXPECT_EQ(rc.IntSinAngle, 512);
  EXPECT_EQ(rc.IntCosAngle, 886);
  SINT x = 0, y = 0;
  (void)gr_RotatePoint(&rc, 1, 0, &x, &y);
  EXPECT_EQ(x, 1);  // 886 / 1,024 rounds up
  EXPECT_EQ(y, 1);  // 512 / 1,024 is a half: away from zero
  (void)gr_RotatePoint(&rc, -1, 0, &x, &y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  (void)gr_RotatePoint(&rc, 0, 2, &x, &y);
  EXPECT_EQ(x, -1);  // -1,024 / 1,024
  EXPECT_EQ(y, 2);   // 1,772 / 1,024
}

TEST(GrRotation, StraighteningUndoesTheRotationWithinRounding) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> angle(-720.0, 720.0);
  std::uniform_int_distribution<SINT> coord(-100000, 100000);
  for (int i = 0; i < 500; ++i) {
    GP_ROTCONTEXT rc{};
    (void)gr_SetRotationAngle(&rc, angle(rng));
    const SINT x = coord(rng), y = coord(rng);
    SINT rx = 0, ry = 0, bx = 0, by = 0;
    (void)gr_RotatePoint(&rc, x, y, &rx, &ry);
    (void)gr_PutStraightPoint(&rc, rx, ry, &bx, &by);
    // The truncated factors shrink a vector by up to 2 / 1,024 on each pass.
    const double tol = 2.0 + std::hypot(x, y) * 4.0 / 1024.0;
    EXPECT_NEAR(bx, x, tol);
    EXPECT_NEAR(by, y, tol);
  }
}

TEST(GrRotation, ResetAndZeroAngleClearTheDestinationOrigin) {
  GP_ROTCONTEXT rc{};
  (void)gr_SetRotationAngle(&rc, 33.0);
  (void)gr_SetRotationAreaDestOrg(&rc, 5, 6);
  (void)gr_SetRotationAreaDim(&rc, 10, 20);
  (void)gr_SetCenterOfRotation(&rc, 3, 4);
  EXPECT_EQ(rc.RotAreaDim.pw, 9);
  EXPECT_EQ(rc.RotAreaDim.ph, 19);
  (void)gr_SetRotationAngle(&rc, 0.0);
  EXPECT_EQ(rc.RotAreaDestOrg.px, 0);
  EXPECT_EQ(rc.RotAreaDestOrg.py, 0);
  EXPECT_EQ(rc.CenterX, 3);  // only the destination origin goes

  (void)gr_SetRotationAngle(&rc, 33.0);
  (void)gr_StepRotationAngle(&rc, 10.0);
  EXPECT_NEAR(rc.AngleRad * 180.0 / M_PI, 43.0, 1e-6);
  (void)gr_ResetRotationContext(&rc);
  EXPECT_EQ(rc.Quadrant, 1);
  EXPECT_EQ(rc.IntCosAngle, 1024);
  EXPECT_EQ(rc.IntSinAngle, 0);
  EXPECT_EQ(rc.CenterX, 0);
  EXPECT_EQ(rc.RotAreaDim.pw, 0);
}

}  // namespace
