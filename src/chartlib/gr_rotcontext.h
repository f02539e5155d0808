// The chart library's rotation context: one rotation angle in the forms the
// drawing code needs (radians, quadrant and residual for shear rotation, and
// sine, cosine and shears scaled by 1,024 for integer point rotation), with the
// centre and areas of an image rotation. Owned by the view that embeds it;
// the trigonometry runs only when the angle changes.
#pragma once

#include "chartlib/gr_types.h"

typedef struct gp_rotcontext_tag {
  double AngleRad;   // normalised angle, (-pi, pi]
  double AngleNorm;  // residual after the quadrant's base turn, [-45, 45) degrees
  SINT Quadrant;     // 1 to 4
  SINT CenterX;
  SINT CenterY;
  SINT CurrX, CurrY, PrevRotX, PrevRotY, x, y, xrot, yrot;  // working points of a rotation
  GRCONTEXTPTR pSrcGC;  // borrowed: the source image of an image rotation
  PIXELPOS RotAreaSrcOrg;
  PIXELPOS RotAreaDestOrg;
  PIXELDIM RotAreaDim;  // size minus one
  SLONG IntSinAngle;    // sin * 1,024, truncated
  SLONG IntCosAngle;    // cos * 1,024, truncated
  SLONG IntShearX;      // tan(-AngleNorm / 2) * 1,024, truncated
  SLONG IntShearY;      // sin(AngleNorm) * 1,024, truncated
} GP_ROTCONTEXT;

// Any angle in degrees, folded into (-180, 180]; an angle of exactly 0 also
// puts the destination origin at (0, 0).
ERRORCODE gr_SetRotationAngle(GP_ROTCONTEXT* rc, double dDegrees);
ERRORCODE gr_StepRotationAngle(GP_ROTCONTEXT* rc, double dDeltaDegrees);
// Angle 0 and every other field 0.
ERRORCODE gr_ResetRotationContext(GP_ROTCONTEXT* rc);
ERRORCODE gr_SetCenterOfRotation(GP_ROTCONTEXT* rc, SINT x, SINT y);
ERRORCODE gr_SetRotationAreaSource(GP_ROTCONTEXT* rc, GRCONTEXTPTR gc);
ERRORCODE gr_SetRotationAreaDim(GP_ROTCONTEXT* rc, SINT w, SINT h);
ERRORCODE gr_SetRotationAreaSrcOrg(GP_ROTCONTEXT* rc, SINT x, SINT y);
ERRORCODE gr_SetRotationAreaDestOrg(GP_ROTCONTEXT* rc, SINT x, SINT y);
// Forward rotation by the angle, and its inverse; each coordinate rounded to
// the nearest, halves away from zero.
ERRORCODE gr_RotatePoint(const GP_ROTCONTEXT* rc, SINT x, SINT y, SINT* outX, SINT* outY);
ERRORCODE gr_PutStraightPoint(const GP_ROTCONTEXT* rc, SINT x, SINT y, SINT* outX, SINT* outY);
