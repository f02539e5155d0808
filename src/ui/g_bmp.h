// Whole-surface fill and block copies between drawing surfaces.
#pragma once

#include "g_types.h"

// Fills the whole buffer (stride x buffer rows, padding included; the clip
// rectangle is ignored) with one colour.
void G_BMP_vSet(const BITMAP* pDest, const COLOR color);
// Copies u32Length pixels of every source row, starting at buffer pixel
// offsets pixSource and pixDestination and advancing each by its own stride.
// Only the rows that fit in both buffers are copied.
void G_BMP_vCopyRegion(BITMAP* pbitmapSource, BITMAP* pbitmapDestination, PIXEL pixSource, PIXEL pixDestination,
                       U32 u32Length);
// Copies the width x height rectangle with lower-left corner pLogicalSrc to the
// one with lower-left corner pLogicalDest; the part outside the destination's
// clip rectangle or outside the source's buffer is not copied.
void G_BMP_vPlaceLogicalOnLogical(const BITMAP* pDestBitmap, const POINT* pLogicalDest, const BITMAP* pSrcBitmap,
                                  const POINT* pLogicalSrc, U32 u32Width, U32 u32Height);
// Copies a rectangle given in physical coordinates of the source (its top row
// at pSrc->y) upright to logical coordinates of the destination, skipping the
// pixels of colorTransparency unless it is G_BMP_NO_TRANSPARENCY.
void G_BMP_vCopyPhysicalToLogical(const BITMAP* pDestBitmap, const POINT* pLogicalDest, const BITMAP* pSrcBitmap,
                                  const POINT* pSrc, U32 u32Width, U32 u32Height, const COLOR colorTransparency);

constexpr COLOR G_BMP_NO_TRANSPARENCY = 0xFFFE;
