// The route screens of the older screens: the route picker (with an optional
// Direction row whose Reverse is handed to the caller with the route), the
// route editor (name, the route's points built from the All list and moved
// or deleted through a small point menu, the Shared flag while a link box is
// present, Save) and the route's leg list (its set-up and drawing; its keys
// are the frame's). Set-ups and keys run in the navigation task, drawing in
// the view task, all under NAV_EDIT_LOCK. A route holds at most 50 points;
// every count read from a record is held to that.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "navscreens/t_nav_edit.h"

enum RTE_EDIT_STATE : U32 {
  RTE_EDIT_NONE = 0,
  RTE_EDIT_NAME = 1,
  RTE_EDIT_NAME_VALUE = 2,
  RTE_EDIT_WPTS = 3,
  RTE_EDIT_WPTS_ALL = 4,
  RTE_EDIT_WPTS_RTE = 5,
  RTE_EDIT_MENU_UP = 6,
  RTE_EDIT_MENU_DOWN = 7,
  RTE_EDIT_MENU_DEL = 8,
  RTE_EDIT_SAVE = 9,
  RTE_EDIT_SHARE = 10,
  RTE_EDIT_SHARE_VALUE = 11,
};

constexpr S32 NAV_RTE_LIST_ROWS = 8;   // rows of the route lists shown at once
constexpr S32 NAV_RTE_DIRECTION_ROW = -1;

// The route picker.
struct NAV_RTE_SEL {
  S32 nPosition;  // highlighted row, -1 the Direction row
  S32 nTop;
  U16 au16SortedIndexes[NAV_ROUTES];  // route slots by name
  U32 nCount;
  U32 nLang;
  BOOLEAN bAskDirection;
  BOOLEAN bReverse;
  NAV_SELECT_ROUTE pSelect;
  const PHRASE* pConfirmation;
};

// The route editor.
struct NAV_RTE_EDIT {
  S32 nPosition;  // cursor in the name while it is edited, else the All list's highlight
  S32 nTop;
  U16* au16SortedIndexes;  // the frame's shared index buffer: the waypoints offered
  RTE_EDIT_STATE eState;
  U32 nCount;  // waypoints offered
  NAV_WPT_SORT_ORDER eSortBy;
  S32 nRtePosition;  // highlighted point of the route
  S32 nRteTop;
  U32 nIndex;   // route slot
  ROUTE Route;  // the working copy
  U32 nLang;
  NAV_SELECT_INDEX pSave;
  NAV_SELECT_INDEX pCancel;
  BOOLEAN bDirty;
};

// ---- route picker ----
// Opens the picker on the routes sorted by name; FALSE (nothing opened) when
// there is none. With bAskDirection it opens on the Direction row.
[[nodiscard]] BOOLEAN T_NAV_EDIT_bSelectRouteSetup(BOOLEAN bAskDirection, NAV_SELECT_ROUTE pSelect,
                                                  const PHRASE* pConfirmation, const PHRASE* pTitle);
[[nodiscard]] BOOLEAN T_NAV_vSelectRouteHandleKeys(const MSG_KEY_CHANGE* pMsg);
// Takes the highlighted route: closes the picker, then hands the slot and
// the direction to its select function (the good click without one).
void T_NAV_vSRSelect();
// Closes the picker with the good click.
void T_NAV_vSRCancel();
void T_NAV_vSelectRouteRender(BITMAP* pBitmap);

// ---- route editor ----
void T_NAV_EDIT_vEditRouteSetup(U32 nIndex, NAV_SELECT_INDEX pSave, NAV_SELECT_INDEX pCancel, const PHRASE* pTitle);
[[nodiscard]] BOOLEAN T_NAV_vEditRouteHandleKeys(const MSG_KEY_CHANGE* pMsg);
// Stores the working copy; on success closes the editor and calls pSave,
// on failure the bad click and the editor stays.
void T_NAV_vERSave();
// Closes the editor and calls pCancel.
void T_NAV_vERCancel();
void T_NAV_vEditRouteRender(BITMAP* pBitmap);

// ---- leg list ----
// Opens the leg list of route slot nIndex with its legs worked out.
void T_NAV_EDIT_vRouteInfoSetup(U32 nIndex, const PHRASE* pTitle);
void T_NAV_vRouteInfoRender(BITMAP* pBitmap);

// The records (tests, drawing) and their reset (tests).
[[nodiscard]] NAV_RTE_SEL& T_NAV_EDIT_rRteSel();
[[nodiscard]] NAV_RTE_EDIT& T_NAV_EDIT_rRteEdit();
void T_NAV_EDIT_vRouteScreensTestReset();
