// STAND-IN for the navigation management screens' services that the chart
// overlay calls: writing and measuring the name of a waypoint, route or
// track. The names are written with the plain text primitive. Replaced by
// the management screens.
#pragma once

#include "navscreens/t_nav_group_state.h"
#include "runtime/l_types.h"
#include "ui/g_font_types.h"
#include "ui/g_types.h"

void T_NAV_EDIT_vRenderWyptRteTrkName(BITMAP* pBitmap, COLOR color, POINT* pAnchor, const FONT_DEF* pFont,
                                      const char* pcText);
[[nodiscard]] U32 T_NAV_EDIT_u32GetWidthWaypointName(const FONT_DEF* pFont, const char* pcText);
