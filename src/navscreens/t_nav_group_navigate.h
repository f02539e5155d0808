// Navigation started from the manager: Go To, Target, Grid and Cursor To on
// the highlighted waypoint (the navigation task does the work), and Navigate
// to Start or End on the highlighted Wakeline (the trolling-motor autopilot
// follows it). Each closes the manager so that the user sees the result on
// the chart; Cursor To and the Wakeline actions also bring the chart view up.
//
// Menu-entry functions of the navigation task (the argument is not used);
// RES_NAV_DATA may be held by the caller. A highlighted row of another kind,
// or none, does nothing and leaves the manager open.
#pragma once

#include "runtime/l_types.h"

void T_NAV_GROUP_vWaypointGoTo(U32 u32Unused);
void T_NAV_GROUP_vWaypointTarget(U32 u32Unused);
void T_NAV_GROUP_vWaypointGrid(U32 u32Unused);
void T_NAV_GROUP_vWaypointCursorTo(U32 u32Unused);
void T_NAV_GROUP_vNavToWakelineStart(U32 u32Unused);
void T_NAV_GROUP_vNavToWakelineEnd(U32 u32Unused);
