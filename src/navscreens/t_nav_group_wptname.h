// The default waypoint name "WP%03d" and its counter SWID, taken by the New
// Waypoint window and by the waypoint store for waypoints added without a
// name. Callers hold RES_NAV_DATA.
#pragma once

#include "runtime/l_types.h"

// The number after a name counter: counter + 1, or 1 when that is below 1
// or would not fit a two-letter prefix and the number into 11 characters.
[[nodiscard]] S32 T_NAV_GROUP_s32NextNameNumber(S32 s32Counter);
// Takes the next default waypoint name: the number after the greater of SWID
// and the highest "WP" number among the stored names; SWID moves on to it,
// its value before kept for the give-back of an unsaved new waypoint. Each
// returns its own buffer, valid until its next call.
[[nodiscard]] char* T_NAV_GROUP_pGetDefaultWaypointName();
[[nodiscard]] char* T_NAV_GROUP_pGetDefaultWaypointNameForUNICODE();
