// Circles of a given diameter (radius diameter / 2 in whole pixels) about a
// centre point.
#pragma once

#include "g_types.h"

// Points beyond the bitmap are drawn on its edge, then clipped.
void G_CIRCLE_vDraw(BITMAP* pDest, COLOR color, POINT* pCenter, U32 u32Diameter);
// Points outside the clip rectangle are dropped.
void G_CIRCLE_vDrawWithNoBound(BITMAP* pDest, COLOR color, POINT* pCenter, U32 u32Diameter);
// A diameter that is negative as a signed value draws nothing.
void G_CIRCLE_vDrawFilled(BITMAP* pDest, COLOR color, POINT* pCenter, U32 u32Diameter);
