// STAND-IN for the pixel helper that the navigation database's declutter
// tables use: a Mercator-metre offset to pixels with a U32 factor and 64-bit
// products that saturate, where the overlays' conversion (nav/u_nav.h) takes
// an S32 factor and keeps its products in 32 bits for pre-clipped offsets.
// The track ring the database also includes from here lives in
// nav/u_nav_track.h.
#pragma once

#include "nav/u_nav_track.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// Converts a Mercator-metre offset to pixels at u32PixelFactor pixels per
// 2^20 m (truncated toward zero, so an offset and its negation give opposite
// pixels) and adds the centre; no rotation.
void U_NAV_vConvertMMToPixelNoRotation(POINT* pOffset, const POINT* pCentre, U32 u32PixelFactor);
