// Stand-in for the navigation task's user-interface services that the menus,
// the card task, the readouts, the sonar history and the navigation database
// use (go-to from an info menu, marks, man overboard, the cursor's bearing and distance, the
// cursor waypoint, the target and the trolling grid, menus that name
// waypoints), until the navigation core is built. Marks
// are stored as waypoints at the boat's position (ILAT, ILON when both are
// valid) and noted in a small table.
#pragma once

#include <cstddef>

#include "generated/g_language.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_icons.h"
#include "nav/t_nav_route.h"
#include "nav/u_nav.h"
#include "navdb/t_nav_twr_records.h"
#include "runtime/l_types.h"
#include "runtime/h_database.h"
#include "ui/g_types.h"

void T_NAV_vGoToWaypointInMenu();

// Marks a waypoint with the default icon at the boat's position.
void T_NAV_vHandleMark();
// Marks a waypoint with the name (at most 11 characters kept) and icon at the
// boat's position; gives the position and whether it was valid when the
// pointers are not null.
void T_NAV_vHandleNamedMarkWithIcon(const char* pcName, U8 u8Icon, POINT* pPoint, BOOLEAN* pbValid);

// Stand-in only: marks placed so far (numbered from 0), a copy of the record
// each asked for, and the reset of the table and of the waypoint tables
// (tests).
[[nodiscard]] U32 T_NAV_u32StandInMarks();
[[nodiscard]] WAYPOINT T_NAV_sStandInMark(U32 u32Item);
void T_NAV_vStandInResetMarks();

// What the navigation database asks of the navigation task when waypoints go
// away: the cursor waypoint (ICWP, 0xFFFF clears it), the last-waypoint menu
// (removed from the 14 navigation panes, and its flag cleared), the target
// (ITWP) and the trolling grid (IGWP), the cursor-to menu; the route being
// travelled is the current route's (nav/t_nav_route.h).
void T_NAV_vUpdateCursorWaypoint(U32 u32Id);
void T_NAV_vUnregister_Last_Waypoint_Menu();
void T_NAV_vRemoveTargetNow();
void T_NAV_vRemoveGridNow();
void T_NAV_vUpdateCursorToWaypointMenuRegistration();
// The last-saved-route list leaves the 14 panes (its flag cleared).
void T_NAV_vUnregister_Last_Saved_Route_Menu();

// Stand-in only: those calls so far and their reset.
struct T_NAV_UI_CALLS {
  U32 u32CursorWaypoint;
  U32 u32LastCursorWaypoint;
  U32 u32LastWaypointMenu;
  U32 u32TargetRemoved;
  U32 u32GridRemoved;
  U32 u32CursorToMenu;
};
[[nodiscard]] T_NAV_UI_CALLS T_NAV_sStandInUiCalls();
void T_NAV_vStandInResetUiCalls();
// TRUE while a man-overboard waypoint is set (stand-in: as a test says).
[[nodiscard]] BOOLEAN T_NAV_bIsMOBInProgress();
void T_NAV_vStandInSetMOB(BOOLEAN bInProgress);

