// Icons: small constant pictures in one of six compression kinds (4-bit
// palette pictures packed, padded or nibble run-length coded, with a mask or a
// transparent index; or 16/32-bit pictures), drawn upright, by quarter turns
// about their lower-left pixel, or at any angle. The built-in icons are
// generated at build time (g_icons.h).
#pragma once

#include "g_icons.h"
#include "ui/g_types.h"

// Called for every pixel to draw, with x and y counted from the icon's
// lower-left pixel (y upwards).
typedef void G_ICON_PUT_PIXEL_FUNCTION(BITMAP* pDest, const POINT* pptAnchor, S32 x, S32 y, COLOR color,
                                       void* vpOther);

enum G_ICON_ROTATION : U32 {
  G_ICON_ROTATE_0 = 0,
  G_ICON_ROTATE_90 = 1,  // a quarter turn clockwise
  G_ICON_ROTATE_180 = 2,
  G_ICON_ROTATE_270 = 3,
};

void G_ICON_vPut(BITMAP* pDest, const ICON* pIcon, const POINT* pptLowerLeft);
// A 4-bit icon turned about its lower-left pixel, which lands on the anchor.
void G_ICON_vPutRotated(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor, G_ICON_ROTATION eRotation);
// Any angle in radians. 16/32-bit icons turn counter-clockwise about
// pptRotateCenter (icon pixels from the lower-left corner), which lands on
// pptAnchor. 4-bit icons snap to the nearest quarter turn clockwise about
// their lower-left pixel placed on the anchor.
void G_ICON_vPutRotatedAngle(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor, const POINT* pptRotateCenter,
                             double dRotateAngle);
// Decodes a 4-bit icon (kinds 0 to 4) and calls pPutPixel for every pixel to draw.
void G_ICON_vDecompressAndPutIndirect(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor,
                                      G_ICON_PUT_PIXEL_FUNCTION* pPutPixel, void* vpOther);
// Installs the 16-colour palette (kept by pointer). Until then the icons use
// the colour table's entries from 80.
void G_ICON_vSetIconPalette(const COLOR* pcolorTable);
[[nodiscard]] U32 G_ICON_u32GetWidth(const ICON* pIcon);
[[nodiscard]] U32 G_ICON_u32GetHeight(const ICON* pIcon);

// The quarter-turn pixel writers, through the clipped pixel put.
void G_ICON_vRot0PutPixel(BITMAP* pDest, const POINT* pptAnchor, S32 x, S32 y, COLOR color, void* vpOther);
void G_ICON_vRot90PutPixel(BITMAP* pDest, const POINT* pptAnchor, S32 x, S32 y, COLOR color, void* vpOther);
void G_ICON_vRot180PutPixel(BITMAP* pDest, const POINT* pptAnchor, S32 x, S32 y, COLOR color, void* vpOther);
void G_ICON_vRot270PutPixel(BITMAP* pDest, const POINT* pptAnchor, S32 x, S32 y, COLOR color, void* vpOther);
