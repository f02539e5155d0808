// The manager's route windows and modes: New, Edit and Save as Route (popup
// edit windows), the route information window with the bearing and distance
// of each leg, route edit mode (Add/Remove) and reorder mode with the swap of
// two neighbouring points, and the default name of a new route.
//
// The commands run in the navigation task under RES_NAV_DATA; the view task
// reads and refreshes the leg tables under the same lock, so a frame never
// shows them half filled. Every window and table is static.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "navscreens/t_nav_group_edit.h"
#include "runtime/l_types.h"

// ---- menu commands (the argument is not used) ----
void T_NAV_GROUP_vNewRoute(U32 u32Unused);
void T_NAV_GROUP_vEditRoute(U32 u32Unused);
void T_NAV_GROUP_vSaveAsRoute(U32 u32Unused);
void T_NAV_GROUP_vRouteInfo(U32 u32Unused);
void T_NAV_GROUP_vAddRemoveRoute(U32 u32Unused);
void T_NAV_GROUP_vRouteEditReorder(U32 u32Unused);

// Update of New and Edit Route: name, shared and visible into the record;
// always TRUE (a blank name is the save's cancellation).
[[nodiscard]] BOOLEAN T_NAV_GROUP_bUpdateEditDataRoute(POPUP_EDIT_WINDOW* pWindow);
// Update of Save as Route: FALSE, with the error "You must specify a new
// name", when the name is the source route's; otherwise the record takes the
// source's points, flags and creation time.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bUpdateSaveAsDataRoute(POPUP_EDIT_WINDOW* pWindow);

// Opens Edit Route over route id (null, nothing opened, when it is not a
// used route). bShareFixed greys the Shared row; otherwise the share rule
// decides.
POPUP_EDIT_WINDOW* T_NAV_GROUP_pOpenEditRouteWindow(U16 id, BOOLEAN bShareFixed);

// "RT%03d" of the first free shared route slot + 1; null when no slot is
// free. The text lives until the next call.
[[nodiscard]] const char* T_NAV_GROUP_pGetDefaultRouteName();

// ---- route information ----
constexpr U16 NAV_GROUP_ROUTE_INFO_ROWS = 8;
struct NAV_GROUP_ROUTE_INFO {
  U16 u16Route;                           // the route's id, 0xFFFF none
  U16 au16Points[NAV_ROUTE_POINTS];       // its points in travel order
  U16 u16Count;                           // points, at most 50
  U16 u16First;                           // first leg shown
  U16 u16Shown;                           // legs shown
  U16 u16Highlight;                       // among the legs shown
  U16 u16MaxShown;                        // rows of the window
  double adBearing[NAV_ROUTE_POINTS];     // leg i: from point i to i + 1, degrees (magnetic when asked)
  double adDistance[NAV_ROUTE_POINTS];    // internal distance unit
};
// The window's tables; read under RES_NAV_DATA.
[[nodiscard]] const NAV_GROUP_ROUTE_INFO& T_NAV_GROUP_rRouteInfo();
// Every leg of the window's route worked out again from its points (a leg
// with a missing end keeps its values).
void T_NAV_GROUP_vRouteInfoLegs();
// The leg rows the window has room for; the legs shown and the lit one
// follow.
void T_NAV_GROUP_vRouteInfoRows(U16 u16Rows);
// Key function of the information window: scrolls the legs, EXIT closes.
BOOLEAN T_NAV_GROUP_vRouteInfoHandleKeys(POPUP_WINDOW* pWin, const MSG_KEY_CHANGE* pMsg);

// ---- route edit and reorder ----
// Swaps point Index of the route shown with the one before (IsUp) or after
// it, in the route table, and rebuilds the list from the route keeping the
// highlight and the first row. Nothing is swapped at the ends.
void T_NAV_GROUP_vRouteEditChangeWaypointOrder(S32 Index, BOOLEAN IsUp);
// Leaving route edit or reorder mode without placing: the route edited gets
// back the points, name and flags it had when the mode began (the copy is
// taken by both modes); browse mode, the route shown again.
void T_NAV_GROUP_vRouteEditRestore();
// The texts of route edit mode: "Edit Route: NAME, then select Save" as the
// instruction and "Save NAME" on the options bar.
void T_NAV_GROUP_vSetRouteEditTexts(U16 u16Route);
// The edit was kept (saved): no copy to put back any more.
void T_NAV_GROUP_vForgetRouteBackupForEdit();
// The copy to put back is this record of route u16Route.
void T_NAV_GROUP_vSetRouteBackupForEdit(U16 u16Route, const ROUTE* pRoute);
// The route as it was when route edit or reorder mode began, and its id.
[[nodiscard]] const ROUTE& T_NAV_GROUP_rRouteBackupForEdit();
[[nodiscard]] U16 T_NAV_GROUP_u16RouteIndexBackupForEdit();

// Tests: windows closed, tables and the copy cleared.
void T_NAV_GROUP_vRouteTestReset();
