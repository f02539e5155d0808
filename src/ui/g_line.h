// One-pixel lines: solid, alpha-blended and patterned. End points are both
// drawn; what falls outside the clip rectangle is dropped or clamped.
#pragma once

#include "g_types.h"

void G_LINE_vDraw(BITMAP* pDest, COLOR color, POINT* pStart, POINT* pEnd);
// Vertical and horizontal lines are blended (u8Alpha is the weight of the old
// pixel, 0 opaque); any other line is drawn opaque.
void G_LINE_vDrawAlpha(BITMAP* pDest, COLOR color, POINT* pStart, POINT* pEnd, U8 u8Alpha);
// Vertical and horizontal lines only. The ends are clamped into the
// full-screen clip rectangle and written back to *pStart and *pEnd.
void G_LINE_vDrawPatterned(BITMAP* pDest, COLOR color, POINT* pStart, POINT* pEnd, PATTERN pattern);
