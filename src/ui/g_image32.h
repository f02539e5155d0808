// Painters of 32-bit pictures with alpha (IMAGE32, and the same data held in
// an ICON record): upright, partial, turned by any angle, and limited to a
// half-plane or a sector around a point. Every painter stays inside the
// destination's clip rectangle.
#pragma once

#include "g_types.h"

// Blends with (A * src + (255 - A) * dst) >> 8.
void G_IMAGE32_vPut(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft);
// Blends with (A * src + (255 - A) * dst) / 255.
void G_IMAGE32_vPutOld(BITMAP* pDest, const ICON* pImage32, const POINT* pptLowerLeft);
// The lower part (fractions clamped to [0, 1]); the 255-divisor blend.
void G_IMAGE32_PART_vPutNew(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft, float fwidthPercent,
                            float fHightPercent);
// The pixels on one side of the line through pptCenter at u32RotatedAngle
// degrees; run copies are drawn without the test.
void G_IMAGE32_PART_vPut(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft, const POINT* pptCenter,
                         U32 u32RotatedAngle);
// An uncoded picture turned by dRotateAngle radians (counter-clockwise) about
// its point pptRotateCenter, which lands on pptAnchor; bilinear filtering.
void G_IMAGE32_vPutRotated(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptAnchor,
                           const POINT* pptRotateCenter, double dRotateAngle);
void G_IMAGE32_vPutRotatedOld(BITMAP* pDest, const ICON* pImage32, const POINT* pptAnchor,
                              const POINT* pptRotateCenter, double dRotateAngle);
// The pixels inside the sector of a dial with apex archor, from the start
// angle's quadrant to the end angle; direction >= 1 puts 0 degrees left of the
// apex with angles growing counter-clockwise, direction <= 0 mirrors it.
void G_IMAGE32_vPutCondition(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft, U32 u32Radius,
                             float fStartAngle, float fEndAngle, POINT* archor, S32 direction);
