// The manager's edit windows seen from outside their tables: the one drawing
// of every edit window, the opening of an edit window for an item chosen
// elsewhere (the waypoint or route under the chart cursor, the last saved
// route, the Wakeline of the chart's hot menu) with the Edit entry of the
// Wakeline menu, and the answer to "Exit and Discard?" that undoes a route or
// group edit.
//
// The drawing runs in the view task while it composes layer 276, the rest in
// the navigation task's key handling; both hold RES_NAV_DATA (taken here as
// well, it nests).
#pragma once

#include "navscreens/t_nav_group_state.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// The draw function of every edit window: title band, body with its rows,
// the Save-type button, and the footer lines.
void T_NAV_GROUP_vEditWindowDraw(POPUP_WINDOW* pWin, BITMAP* pBitmap);

// Edit Wakeline for Wakeline slot n (0-49). From the manager's menu the
// window opens over the list; from elsewhere it opens on its own over the
// chart and closes the manager's keys and layer when it ends. A Wakeline
// that does not exist opens nothing.
void T_NAV_GROUP_vEditSelectedWakeline_Setup(U32 nWakelineIndex, BOOLEAN bFromManagerMenu);
// Menu entry Edit of the highlighted Wakeline: one the autopilot navigates
// is refused with a note and the bad click. The argument is not used.
void T_NAV_GROUP_vEditWakeline(U32 u32Unused);
// Edit Route for route slot u16Index over the chart; a slot that holds no
// route opens nothing. The result means nothing (callers ignore it).
[[nodiscard]] BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup(U16 u16Index);
// Edit Waypoint for waypoint id nIndex over the chart: TRUE when it opened;
// FALSE for a waypoint that does not exist, or (with the note and the bad
// click) one on the route being navigated.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(U16 nIndex);

// The yes answer of "Exit and Discard?" in route edit, route reorder and
// group edit: the route gets back its copy, a route or group made by the
// edit's New window is removed again, and the group's changes are undone
// newest first. Browse mode in every case.
void T_NAV_GROUP_vDiscardChangesConfirm();
