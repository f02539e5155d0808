// Helpers the boat's modules share: a point along a screen direction, the
// base length of the course projection, and the COG/SOG marks. Internal to
// the overlays.
#pragma once

#include "nav/t_nav_overlay.h"

// pt + nLength along the screen direction nDegrees (clockwise from up),
// with the integer sine and cosine, rounded.
[[nodiscard]] POINT T_NAV_ptAlong(POINT pt, S32 nDegrees, S64 nLength);
// The projection's base length A: the pane's width (less 160 for a pane at
// the screen's left edge) or nine tenths of its height, the smaller.
[[nodiscard]] S32 T_NAV_nProjectionBase(const NAV_VIEW_INFO* pNVI);
// The "COG/SOG" projection: distance and time marks along the course and the
// line through them. B the boat's pixel, F the bow point.
void T_NAV_vRenderCogSogProjection(NAV_VIEW_INFO* pNVI, POINT B, POINT F, float fSpeed);
void T_NAV_OVERLAY_BOAT_vTestReset();
