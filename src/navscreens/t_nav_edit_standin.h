// STAND-IN for the navigation management screens' services that the chart
// overlay calls: writing and measuring the name of a waypoint, route or
// track, and the manager's per-waypoint flag that a waypoint lies in a
// visible group. The names are written with the plain text primitive; the
// flags are what a test sets (every waypoint visible at start, as a unit
// without groups shows them all). Replaced by the management screens.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_font_types.h"
#include "ui/g_types.h"

void T_NAV_EDIT_vRenderWyptRteTrkName(BITMAP* pBitmap, COLOR color, POINT* pAnchor, const FONT_DEF* pFont,
                                      const char* pcText);
[[nodiscard]] U32 T_NAV_EDIT_u32GetWidthWaypointName(const FONT_DEF* pFont, const char* pcText);
// FALSE for indexes of 3,000 and above.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(U32 u32Index);

// Stand-in only.
void T_NAV_GROUP_vStandInSetWaypointVisible(U32 u32Index, BOOLEAN bVisible);
void T_NAV_EDIT_vStandInReset();
