// Painters of 16-bit run-coded pictures (IMAGE), anchored at their lower-left
// pixel and drawn through the clipped pixel put.
#pragma once

#include "g_types.h"

void G_IMAGE_vPut(BITMAP* pDest, const IMAGE* pImage, const POINT* pptLowerLeft);
// The lower part: rows below fHightPercent of the height, columns below
// fwidthPercent of the width (fractions clamped to [0, 1]).
void G_IMAGE_PART_vPutNew(BITMAP* pDest, const IMAGE* pImage, const POINT* pptLowerLeft, float fwidthPercent,
                          float fHightPercent);
// The same for an uncoded picture (plain RGB565 words, no run markers).
void G_IMAGE_PART_vPut(BITMAP* pDest, const IMAGE* pImage, const POINT* pptLowerLeft, float fwidthPercent,
                       float fHightPercent);
