// STAND-IN for parts of the navigation core that are not built yet and that
// the built parts call: the cursor-Wakeline and cursor-menu items, the
// routes-under-cursor items, the snapshot preview, the boat simulator's
// step and start-position action, the route-travel, target, grid, go-to and
// edit actions of the express items. Each call is noted
// (nav/t_nav_standin_log.h). Replaced by those parts.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

// Cursor menus, Wakelines under the cursor, snapshot preview.
void T_NAV_vUpdateCursorWakeline(U32 u32Wakeline);
void T_NAV_vDropSnapshotThumbnailPreview();
void T_NAV_vRegisterWaypointAndRouteMenuItems();
void T_NAV_vSelectLakeListToCursorTo();
void T_NAV_vRegister_Routes_Under_Cursor_Menu(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, U32 u32Slot, S32 s32Route);
void T_NAV_vUnregister_Routes_Under_Cursor_Menu(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, S32 s32Slot);

// Boat simulator: one second's step, and the menu action.
void T_NAV_vUpdateBoatPosition();
void T_NAV_vSetBoatSimulationStartPosition();

// Express-item actions.
void T_NAV_vReverseRoute();
void T_NAV_vTravelForward();
void T_NAV_vTravelReverse();
void T_NAV_vEditLastSavedRoute();
void T_NAV_vEditLastWaypoint();
void T_NAV_vDeleteLastWaypoint();
void T_NAV_vGoToLastWaypoint();
void T_NAV_vTargetLastWaypoint();
void T_NAV_vGridLastWaypoint();
void T_NAV_vHoldfastLastWaypoint();

