// STAND-IN for the services of the navigation management screens that the
// navigation core calls and the screens do not offer yet: the screens its
// menu items open, the lake list's points, the manager's reaction to new
// data, the selection lists, the edit popups and the older screens' key
// handling (none of them is ever open).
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
void T_NAV_GROUP_vSetup();
void T_NAV_GROUP_vHandleNewData(const MESSAGE_NEW_DATA* pMessage);
// The lake's point and chart scale; nothing for a record without one.
void T_NAV_vCopyLakeListPoint(U32 u32Record, POINT* pPoint, S32* ps32Scale);

// The older screens' keys: none is open, so FALSE.
[[nodiscard]] BOOLEAN T_NAV_EDIT_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
void T_NAV_EDIT_vResetState();
// The edit popups: a waypoint of the current route is refused with the note
// "The selected data is in use and cannot be edited" and the bad click.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(U16 u16Id);
[[nodiscard]] BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup(U16 u16Route);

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

// The drawing of the manager's layer (276): returns at once while the manager
// is closed; otherwise, holding RES_NAV_DATA, takes what the main frame shows
// (path, rows, highlight, the open menu's shown entries, the note) into a
// frame record that tests read, and draws the note into the bitmap when one
// is given.
void T_NAV_GROUP_vRender(BITMAP* pBitmap);
struct NAV_GROUP_FRAME {
  U32 u32Frames;             // drawn since the reset
  U32 u32Inconsistent;       // frames whose rows were not a window of the list
  U16 u16PathDepth;
  char acPathLast[20];
  U16 u16Rows;
  U16 au16Rows[32];
  U16 u16Highlight;
  U32 u32MenuEntries;        // shown entries of the open menu's top level
  char acNote[64];
};
[[nodiscard]] NAV_GROUP_FRAME T_NAV_GROUP_sStandInFrame();
void T_NAV_GROUP_vStandInResetFrame();
