// Go-to: the GO TO key and the "Go To" items of the menus and lists turn
// into a go-to of the current route: to the waypoint under the cursor, to
// the bare cursor (a temporary waypoint is made there), to the last waypoint
// created, to a point of the point list, or to a position-hold point; handed
// to the autopilot instead while it may navigate (KVNE). The key also opens
// the menus that lead to route travel, Wakelines and contours. Runs in the
// navigation task (the key) and the menu task (the items).
#pragma once

#include "nav/t_nav_cursor.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

void T_NAV_vHandleGoTo();
// nCursorWaypoint 0xFFFF: the cursor position.
void T_NAV_vHandleGoTo_Waypoint(U32 nCursorWaypoint, BOOLEAN bSignalKeyClick);
void T_NAV_vHandleGoTo_GoToCursorPosition();
void T_NAV_vGoToWaypointInMenu();
void T_NAV_vGoToWaypoint(U32 nIndex);
void T_NAV_vGoToLastWaypoint();
void T_NAV_vHoldfastCursorWaypoint();
void T_NAV_vHoldfastLastWaypoint();
void T_NAV_vGoToPoint(const ST_POINT_TYPE_INDEX* ptSelectedIndex);
// Where a new mark goes; FALSE (after the bad click) when there is no place.
[[nodiscard]] BOOLEAN T_NAV_vGetPosBeforeMark(POINT* ptMark);

// The info menus of the run-system set-up: "Waypoint Info", "GoTo Menu"
// with the route items of the five cursor slots, and "Format Nav
// Directories" in the Setup tab.
void T_NAV_GOTO_vRegisterMenus();
// The GoTo menu for the cursor waypoint on one or more stored routes.
void T_NAV_GOTO_vOpenRouteMenu(const S32* ps32Routes, U32 u32Routes);

// Tests: the state of power-on.
void T_NAV_GOTO_vTestReset();
