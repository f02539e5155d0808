// Geometry of the image being rendered: its size and centre, the world
// position of the centre, the scale, and the world window that tiles and
// sub-files are tested against. Work-image x grows east and y south.
#pragma once

#include "lakechart/cl_types.h"

struct FNW_POINT {
  S32 x;
  S32 y;
};

// A world rectangle in whole UTM metres, edges included.
struct FNW_BOUNDS {
  S32 s32MinX;
  S32 s32MinY;
  S32 s32MaxX;
  S32 s32MaxY;
};

extern S32 ImageWidth, ImageHeight;
extern FNW_POINT CorvaneImageCenter;       // width / 2, height / 2
extern FNW_POINT CorvaneImageCenterWorld;  // UTM metres
extern double MetersPerPixel;
extern FNW_BOUNDS CorvaneImageBounds;  // the image window

// Sets size, centre and scale of the image.
void FnwSetImageGeometry(S32 s32Width, S32 s32Height, S32 s32CentreEasting, S32 s32CentreNorthing,
                         double dMetersPerPixel);
// World (e, n) to work-image pixel: x = centre x - trunc((centre e - e) / m),
// y = centre y + trunc((centre n - n) / m); clamped to 32 bits, the centre for
// a scale that is not positive.
void WorldPointToImagePoint(S32 s32Easting, S32 s32Northing, S32* ps32X, S32* ps32Y);
// Whether two rectangles overlap (edges included).
[[nodiscard]] CL_BOOL FnwBoundsOverlap(const FNW_BOUNDS& a, const FNW_BOUNDS& b);
