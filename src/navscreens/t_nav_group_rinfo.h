// The read-only information windows over the manager: a route's legs (name
// of each point with the distance and bearing to the next, from the
// "Current Position" row down) with its creation time and point count, and a
// Wakeline's first point, the point closest to the boat with its bearing and
// distance, its creation time, point count and length.
//
// Both are popup draw functions, called by the manager's frame (or the
// layer of a popup shown on its own) with RES_NAV_DATA held.
#pragma once

#include "navscreens/t_nav_group_state.h"

void T_NAV_GROUP_vRouteInfoWindowDraw(POPUP_WINDOW* pWin, BITMAP* pBitmap);
// The window's u32Index (a POPUP_EDIT_WINDOW) names the Wakeline slot.
void T_NAV_GROUP_vWakelineInfoWindowDraw(POPUP_WINDOW* pWin, BITMAP* pBitmap);

// A true bearing in degrees as the user reads it: less the magnetic
// variation (IMGV), within 0-360, when the heading unit is magnetic and the
// variation is known; unchanged otherwise.
[[nodiscard]] double T_NAV_GROUP_dBearingInHeadingUnits(double dTrue);
