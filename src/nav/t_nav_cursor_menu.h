// The express items that follow the cursor: the cursor waypoint's list (own
// or a peer's), the routes through it (t_nav_route_menu), the snapshot
// previewed at it; the waypoint actions Edit and Delete for the cursor
// waypoint and the last created one; the "Cursor To" item and the selection
// lists; a few registrations of the Nav, Chart and Alarms tabs. Runs in the
// navigation and menu tasks; the menu task serialises the registrations.
#pragma once

#include "nav/t_nav_cursor.h"
#include "platform/t_mmc_thumbnail.h"
#include "runtime/l_types.h"

// Makes the waypoint (0xFFFF: none) the cursor waypoint and rebuilds its items.
void T_NAV_vUpdateCursorWaypoint(U32 nCursorWaypoint);
void T_NAV_vEditCursorWaypoint();
void T_NAV_vEditLastWaypoint();
void T_NAV_vDeleteCursorWaypoint();
void T_NAV_vDeleteLastWaypoint();
// Refused, with the error and the bad click, while any route uses it.
void T_NAV_vDeleteSelectedWaypoint(U32 nIndex);
void T_NAV_vUnregister_Last_Waypoint_Menu();
void T_NAV_vUnregister_Current_Traveling_Route_Menu();
void T_NAV_vUpdateCursorToWaypointMenuRegistration();
void T_NAV_vUnregister_CursorTo_Waypoint_Menu();

// Selection lists and the tab items.
void T_NAV_vSelectWaypointToCursorTo();
void T_NAV_vSelectTWRPointToCursorTo();
void T_NAV_vSelectPointToGoTo();
void T_NAV_vSelectLakeListToCursorTo();
void T_NAV_vRegisterLakeList();
void T_NAV_vRegisterWaypointAndRouteMenuItems();
void T_NAV_vRegisterArrivalAlarms(BOOLEAN bRemove);

// The snapshot taken at the cursor waypoint (null: none). Its picture lives
// in the card task's preview buffer, read and replaced under RES_NAV_DATA.
[[nodiscard]] THUMBNAIL_HEADER_TYPE* T_NAV_pSnapshotThumbnailPreview();
// TRUE once after a new preview was selected: its layer is to be registered.
[[nodiscard]] BOOLEAN T_NAV_bTakeRegisterThumbnailLayer();
// Drops the preview and its layer.
void T_NAV_vDropSnapshotThumbnailPreview();

// Back to power-on (tests).
void T_NAV_CURSOR_MENU_vTestReset();
// Makes pPreview the preview with its layer still to register (tests).
void T_NAV_CURSOR_MENU_vTestSetPreview(THUMBNAIL_HEADER_TYPE* pPreview);
