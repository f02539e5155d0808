// How the MARK key picks its waypoint's icon: the Waypoint Settings dialog
// (the default icon SWDI and whether a mark takes it or asks, STOS) and the
// New Waypoint Icon popup that MARK opens when it asks, whose save (the save
// row, or MARK again) marks at the position taken at the first press. Both
// are edit windows shown on their own over the current view.
//
// Opened by the navigation task (menu action, MARK key); rows, updates and
// saves change under RES_NAV_DATA.
#pragma once

#include "navscreens/t_nav_group_edit.h"

struct WAYPOINT_SETTINGS {
  U8 u8DefaultWaypointIcon;
  BOOLEAN s_bTurnOnSelection;
};
struct WAYPOINT_ICON {
  U8 u8WaypointIconUsed;
};

// The navigation menu's "Waypoint Settings": the dialog on its own. A
// missing or invalid SWDI or STOS is written 0 or FALSE on opening.
void T_NAV_GROUP_vWaypointSettings_Setup();
// Fills and opens the dialog.
void T_NAV_GROUP_vEditWaypointSettingsDiag(U32 u32Unused);
[[nodiscard]] BOOLEAN T_NAV_GROUP_vUpdateEditWaypointSettings(POPUP_EDIT_WINDOW* pWindow);
// Stores SWDI and STOS and asks for a new hide-state check.
void T_NAV_GROUP_vSaveWaypointSettings(void* pData, U16 u16Index);

// MARK while STOS is on: takes the position to mark (cursor or fix) and
// opens the icon popup; without a position nothing opens (bad click).
void T_NAV_GROUP_vSelectWaypointIconForMark();
// The icon chosen in an icon window (also the multi-select icon dialog).
[[nodiscard]] BOOLEAN T_NAV_GROUP_vUpdateEditWaypointIcon(POPUP_EDIT_WINDOW* pWindow);
// Marks a waypoint with the default name and the chosen icon at the position
// taken when the popup opened.
void T_NAV_GROUP_vSaveWaypointIcon(void* pData, U16 u16Index);
