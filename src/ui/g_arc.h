// Circular arcs: angles in degrees, 0 along +x, counter-clockwise from the
// start angle to the end angle.
#pragma once

#include "g_types.h"

// Negative angles, a radius of 0 or of 2^30 and more draw nothing.
void G_ARC_vDraw(BITMAP* pDest, COLOR color, POINT* pCenter, U32 u32Radius, float fStartAngle, float fEndAngle);
