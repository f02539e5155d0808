// Small filled triangles (arrows) for menu controls, dialogs and views. A
// triangle of size n is drawn as one-pixel lines: n is made odd (an even n loses one), the base line is n
// long, and each of the next n / 2 lines moves one pixel towards the tip and
// loses one pixel at each end, so the tip is a single pixel.
#pragma once

#include "ui/g_types.h"

// Base line from the anchor to the right, tip upwards or downwards.
void U_MENU_vDrawArrowUp(BITMAP* pBitmap, POINT anchor, U32 arrowWidth, COLOR color);
void U_MENU_vDrawArrowDown(BITMAP* pBitmap, POINT anchor, U32 arrowWidth, COLOR color);
// Base line from the anchor upwards, tip to the right or to the left.
void U_MENU_vDrawArrowRight(BITMAP* pBitmap, POINT anchor, U32 arrowHeight, COLOR color);
void U_MENU_vDrawArrowLeft(BITMAP* pBitmap, POINT anchor, U32 arrowHeight, COLOR color);
