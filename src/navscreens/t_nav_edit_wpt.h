// The waypoint edit screen of the older screens: one stored waypoint edited
// field by field with the cursor key (name, latitude, longitude, icon, the
// Shared flag while a link box is present, Save). Field changes come from a
// table of actions, field moves from a next-state table whose link-box rows
// follow SNLF. Keys run in the navigation task under NAV_EDIT_LOCK (taken by
// the dispatcher), drawing in the view task under the same lock.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "navscreens/t_nav_edit.h"

enum WPT_EDIT_STATE : U32 {
  WPT_EDIT_NONE = 0,
  WPT_EDIT_NAME = 1,
  WPT_EDIT_NAME_VALUE = 2,
  WPT_EDIT_LAT = 3,
  WPT_EDIT_LAT_VALUE = 4,
  WPT_EDIT_LON = 5,
  WPT_EDIT_LON_VALUE = 6,
  WPT_EDIT_ICON = 7,
  WPT_EDIT_ICON_VALUE = 8,
  WPT_EDIT_SHARE = 9,
  WPT_EDIT_SHARE_VALUE = 10,
  WPT_EDIT_SAVE = 11,
  WPT_EDIT_STATE_COUNT = 12,
};
// Columns of both tables: the cursor directions.
enum WPT_EDIT_KEY : U32 { WPT_KEY_UP = 0, WPT_KEY_RIGHT = 1, WPT_KEY_DOWN = 2, WPT_KEY_LEFT = 3, WPT_KEY_COUNT = 4 };

constexpr U32 WPT_EDIT_POSITION_TEXT = 16;

struct NAV_WPT_EDIT {
  WPT_EDIT_STATE eState;
  S32 nPosition;  // cursor in the text edited; 0 while a field is only selected
  U32 nIndex;     // the waypoint's id
  WAYPOINT Waypoint;  // the working copy
  char sLat[WPT_EDIT_POSITION_TEXT];
  char sLon[WPT_EDIT_POSITION_TEXT];
  NAV_FORMAT_ENUM ePosFormat;
  U32 nLang;
  NAV_SELECT_INDEX pSave;
  NAV_SELECT_INDEX pCancel;
  BOOLEAN bLatDirty;
  BOOLEAN bLonDirty;
  BOOLEAN bDirty;
};

void T_NAV_EDIT_vEditWaypointSetup(U32 nIndex, NAV_SELECT_INDEX pSave, NAV_SELECT_INDEX pCancel,
                                   const PHRASE* pTitle);
void T_NAV_vEditWaypointRender(BITMAP* pBitmap);
[[nodiscard]] BOOLEAN T_NAV_vEditWaypointHandleKeys(const MSG_KEY_CHANGE* pMsg);
// The next-state table's link-box rows with (Update) or without (Reset) the
// Shared field.
void T_NAV_EDIT_vUpdateWyptStateTable();
void T_NAV_EDIT_vResetWyptStateTable();

// Field actions and commits (TRUE: the key did something useful).
[[nodiscard]] BOOLEAN T_NAV_bEWNameUp();
[[nodiscard]] BOOLEAN T_NAV_bEWNameDown();
[[nodiscard]] BOOLEAN T_NAV_bEWNameRight();
[[nodiscard]] BOOLEAN T_NAV_bEWNameLeft();
[[nodiscard]] BOOLEAN T_NAV_bEWLatUp();
[[nodiscard]] BOOLEAN T_NAV_bEWLatDown();
[[nodiscard]] BOOLEAN T_NAV_bEWLatRight();
[[nodiscard]] BOOLEAN T_NAV_bEWLatLeft();
[[nodiscard]] BOOLEAN T_NAV_bEWLonUp();
[[nodiscard]] BOOLEAN T_NAV_bEWLonDown();
[[nodiscard]] BOOLEAN T_NAV_bEWLonRight();
[[nodiscard]] BOOLEAN T_NAV_bEWLonLeft();
[[nodiscard]] BOOLEAN T_NAV_bEWIconUp();
[[nodiscard]] BOOLEAN T_NAV_bEWIconDown();
[[nodiscard]] BOOLEAN T_NAV_bEWToggleShare();
[[nodiscard]] BOOLEAN T_NAV_bEWSave();
void T_NAV_vEWSave();
void T_NAV_vEWCancel();
void T_NAV_vEWSaveCommon();

// The screen's record and next-state table (tests, drawing).
[[nodiscard]] NAV_WPT_EDIT& T_NAV_EDIT_rWptEdit();
[[nodiscard]] WPT_EDIT_STATE T_NAV_EDIT_eNextWptState(WPT_EDIT_STATE eState, WPT_EDIT_KEY eKey);
