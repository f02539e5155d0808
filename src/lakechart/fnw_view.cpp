// Image geometry shared by tile decoding, rendering and labels.
#include "lakechart/fnw_view.h"

#include <cmath>

S32 ImageWidth = 0;
S32 ImageHeight = 0;
FNW_POINT CorvaneImageCenter{0, 0};
FNW_POINT CorvaneImageCenterWorld{0, 0};
double MetersPerPixel = 0.0;
FNW_BOUNDS CorvaneImageBounds{0, 0, 0, 0};

namespace {

S32 s32Clamp(double d) {
  if (!(d > -2147483648.0)) return d != d ? 0 : -2147483647 - 1;
  if (d >= 2147483647.0) return 2147483647;
  return static_cast<S32>(d);
}

}  // namespace

void FnwSetImageGeometry(S32 s32Width, S32 s32Height, S32 s32CentreEasting, S32 s32CentreNorthing,
                         double dMetersPerPixel) {
  ImageWidth = s32Width;
  ImageHeight = s32Height;
  CorvaneImageCenter = FNW_POINT{s32Width / 2, s32Height / 2};
  CorvaneImageCenterWorld = FNW_POINT{s32CentreEasting, s32CentreNorthing};
  MetersPerPixel = dMetersPerPixel;
}

void WorldPointToImagePoint(S32 s32Easting, S32 s32Northing, S32* ps32X, S32* ps32Y) {
  if (!(MetersPerPixel > 0.0)) {
    *ps32X = CorvaneImageCenter.x;
    *ps32Y = CorvaneImageCenter.y;
    return;
  }
  const double dx = std::trunc((static_cast<double>(CorvaneImageCenterWorld.x) - s32Easting) / MetersPerPixel);
  const double dy = std::trunc((static_cast<double>(CorvaneImageCenterWorld.y) - s32Northing) / MetersPerPixel);
  *ps32X = s32Clamp(CorvaneImageCenter.x - dx);
  *ps32Y = s32Clamp(CorvaneImageCenter.y + dy);
}

CL_BOOL FnwBoundsOverlap(const FNW_BOUNDS& a, const FNW_BOUNDS& b) {
  return a.s32MaxX >= b.s32MinX && b.s32MaxX >= a.s32MinX && a.s32MaxY >= b.s32MinY && b.s32MaxY >= a.s32MinY
             ? TRUE
             : FALSE;
}
