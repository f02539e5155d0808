// STAND-IN for the services of the navigation management screens that the
// navigation core calls and the screens do not offer yet: the screens its
// menu items open, the lake list's points and the selection lists (none of
// them is ever open).
// Requests are noted (nav/t_nav_standin_log.h).
// Replaced by the management screens.
#pragma once

#include "nav/t_nav_cursor.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/h_database.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_keyboard.h"
#include "ui/u_menu.h"

void T_NAV_EDIT_vCurrentTrackAppearanceSetup();
void T_NAV_EDIT_vTrackDefaultsSetup();
// The lake's point and chart scale; nothing for a record without one.
void T_NAV_vCopyLakeListPoint(U32 u32Record, POINT* pPoint, S32* ps32Scale);

// The older screens' keys: none is open, so FALSE.
[[nodiscard]] BOOLEAN T_NAV_EDIT_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
void T_NAV_EDIT_vResetState();

// The selection lists, which call the select function with the chosen
// entry; FALSE when there is nothing to list (no waypoint; for the point
// list no waypoint and, when Wakeline ends are asked for, no Wakeline; no
// lake).
typedef void (*NAV_SELECT_INDEX)(U32 nIndex);
typedef void (*NAV_SELECT_POINT)(const ST_POINT_TYPE_INDEX* pPoint);
[[nodiscard]] BOOLEAN T_NAV_EDIT_bSelectWaypointSetup(NAV_SELECT_INDEX pfSelect, const char* pcConfirm,
                                                     MENU_NAME pTitle, BOOLEAN bIncludePeers);
[[nodiscard]] BOOLEAN T_NAV_EDIT_bSelectTWRPointSetup(NAV_SELECT_POINT pfSelect, const char* pcConfirm,
                                                     MENU_NAME pTitle, BOOLEAN bIncludePeers,
                                                     BOOLEAN bWakelineStartEnd);
[[nodiscard]] BOOLEAN T_NAV_EDIT_bSelectLakeListSetup(NAV_SELECT_INDEX pfSelect, const char* pcConfirm,
                                                     MENU_NAME pTitle);

// Stand-in only: the list opened last (its title and select functions, null
// before the first) so that a test can choose an entry.
struct T_NAV_SCREENS_LIST {
  MENU_NAME pTitle;
  NAV_SELECT_INDEX pfIndex;
  NAV_SELECT_POINT pfPoint;
  BOOLEAN bIncludePeers;
  BOOLEAN bWakelineStartEnd;
};
[[nodiscard]] T_NAV_SCREENS_LIST T_NAV_SCREENS_sStandInList();

// Stand-in only: the lake list (up to 8 records) and its reset.
void T_NAV_vStandInSetLake(U32 u32Record, POINT pt, S32 s32Scale);
void T_NAV_vStandInResetLakes();
