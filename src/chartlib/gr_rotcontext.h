// The chart library's rotation context: the angle a chart is turned by, kept
// also as a sine and cosine scaled by 1,024 for the integer overlays.
#pragma once

#include "runtime/l_types.h"

typedef struct gp_rotcontext_tag {
  double AngleRad;
  S32 IntSinAngle;  // sin(angle) * 1024, truncated
  S32 IntCosAngle;  // cos(angle) * 1024, truncated
  S32 Quadrant;     // 0 to 3: the quarter turn the angle lies in
} GP_ROTCONTEXT;
