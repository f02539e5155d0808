// Rotation context: angle normalisation and the fixed-point factors derived
// from it, and integer point rotation. The two stored constants (1/360 and
// degrees to radians) are kept as written so that angles derive the same
// factors they always did.
#include "chartlib/gr_rotcontext.h"

#include <cmath>

namespace {

constexpr double INV_360 = 0.002777777777777778;
constexpr double RAD_PER_DEGREE = 0.017453292520882225;

// Folds the angle into (-180, 180] and derives every angle field.
void vCheckAndSetRotAng(GP_ROTCONTEXT* rc, double a) {
  if (a > 360.0) {
    a -= 360.0 * std::trunc(a * INV_360);
  } else if (a <= -180.0) {
    a += 360.0 * (std::trunc(-a * INV_360) + 1.0);
  }
  if (a > 180.0) a -= 360.0;
  rc->AngleRad = a * RAD_PER_DEGREE;
  double dResidual = 0.0;
  if (a >= -45.0 && a < 45.0) {
    rc->Quadrant = 1;
    dResidual = a;
  } else if (a >= 45.0 && a < 135.0) {
    rc->Quadrant = 2;
    dResidual = a - 90.0;
  } else if (a >= 135.0) {
    rc->Quadrant = 3;
    dResidual = a - 180.0;
  } else if (a < -135.0) {
    rc->Quadrant = 3;
    dResidual = a + 180.0;
  } else {
    rc->Quadrant = 4;
    dResidual = a + 90.0;
  }
  rc->AngleNorm = dResidual * RAD_PER_DEGREE;
  rc->IntSinAngle = static_cast<SLONG>(std::sin(rc->AngleRad) * 1024.0);
  rc->IntCosAngle = static_cast<SLONG>(std::cos(rc->AngleRad) * 1024.0);
  rc->IntShearX = static_cast<SLONG>(std::tan(-rc->AngleNorm / 2.0) * 1024.0);
  rc->IntShearY = static_cast<SLONG>(std::sin(rc->AngleNorm) * 1024.0);
}

// num / 1,024 rounded to the nearest, halves away from zero.
inline SINT s32Round1024(S64 num) { return static_cast<SINT>((num >= 0 ? num + 512 : num - 512) / 1024); }

}  // namespace

ERRORCODE gr_SetRotationAngle(GP_ROTCONTEXT* rc, double dDegrees) {
  vCheckAndSetRotAng(rc, dDegrees);
  if (rc->AngleRad == 0.0) rc->RotAreaDestOrg = PIXELPOS{0, 0};
  return GR_OK;
}

ERRORCODE gr_StepRotationAngle(GP_ROTCONTEXT* rc, double dDeltaDegrees) {
  return gr_SetRotationAngle(rc, dDeltaDegrees + 57.29577951 * rc->AngleRad);
}

ERRORCODE gr_ResetRotationContext(GP_ROTCONTEXT* rc) {
  *rc = GP_ROTCONTEXT{};
  vCheckAndSetRotAng(rc, 0.0);
  return GR_OK;
}

ERRORCODE gr_SetCenterOfRotation(GP_ROTCONTEXT* rc, SINT x, SINT y) {
  rc->CenterX = x;
  rc->CenterY = y;
  return GR_OK;
}

ERRORCODE gr_SetRotationAreaSource(GP_ROTCONTEXT* rc, GRCONTEXTPTR gc) {
  rc->pSrcGC = gc;
  return GR_OK;
}

ERRORCODE gr_SetRotationAreaDim(GP_ROTCONTEXT* rc, SINT w, SINT h) {
  rc->RotAreaDim = PIXELDIM{w - 1, h - 1};
  return GR_OK;
}

ERRORCODE gr_SetRotationAreaSrcOrg(GP_ROTCONTEXT* rc, SINT x, SINT y) {
  rc->RotAreaSrcOrg = PIXELPOS{x, y};
  return GR_OK;
}

ERRORCODE gr_SetRotationAreaDestOrg(GP_ROTCONTEXT* rc, SINT x, SINT y) {
  rc->RotAreaDestOrg = PIXELPOS{x, y};
  return GR_OK;
}

ERRORCODE gr_RotatePoint(const GP_ROTCONTEXT* rc, SINT x, SINT y, SINT* outX, SINT* outY) {
  const S64 c = rc->IntCosAngle, s = rc->IntSinAngle;
  *outX = s32Round1024(x * c - y * s);
  *outY = s32Round1024(x * s + y * c);
  return GR_OK;
}

ERRORCODE gr_PutStraightPoint(const GP_ROTCONTEXT* rc, SINT x, SINT y, SINT* outX, SINT* outY) {
  const S64 c = rc->IntCosAngle, s = rc->IntSinAngle;
  *outX = s32Round1024(x * c + y * s);
  *outY = s32Round1024(y * c - x * s);
  return GR_OK;
}
