// The older list and edit screens' frame: which screen is open, the statics
// and the two list buffers they share, opening and closing a screen, the key
// and render dispatchers with their common rules, the reset, and the inline
// keys of the waypoint and lake picker and of the route leg list.
//
// No task of its own: the navigation task opens the screens and hands them
// the keys its confirmation dialog and the manager did not use; the view task
// draws layer 290 through T_NAV_EDIT_vRender. RES_NAV_EDIT (10) guards the
// statics; whoever also needs RES_NAV_DATA (9) takes it first, so the frame
// always takes 9 then 10 (NAV_EDIT_LOCK), as the manager does. Selection,
// save and cancel callbacks of a screen's caller run after both are given
// back. One screen at most is open; nothing is allocated.
#pragma once

#include "generated/g_language.h"
#include "nav/t_nav_cursor.h"
#include "nav/u_nav.h"
#include "navdb/t_nav_twr_records.h"
#include "navdb/t_nav_twr_sort.h"
#include "generated/g_mutexes.h"
#include "runtime/l_mutex.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_convert.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

enum NAV_EDIT_STATE : U32 {
  NAV_EDIT_NONE = 0,
  NAV_EDIT_SELECT_TRACK = 1,
  NAV_EDIT_CURRENT_TRACK_APPEARANCE = 2,
  NAV_EDIT_TRACK = 3,
  NAV_EDIT_TRACK_DEFAULT = 4,
  NAV_EDIT_SELECT_WAYPOINT = 5,
  NAV_EDIT_WAYPOINT = 6,
  NAV_EDIT_SELECT_ROUTE = 7,
  NAV_EDIT_ROUTE = 8,
  NAV_EDIT_ROUTE_INFO = 9,
  NAV_EDIT_SHARE_WAYPOINTS = 10,
  NAV_EDIT_SHARE_ROUTES = 11,
  NAV_EDIT_AIS_CPA_LIMIT = 12,
  NAV_AIS_LIST = 13,
  NAV_EDIT_SELECT_TWR_POINT = 14,
};

enum NAV_LAKELIST_SORT_ORDER : U32 {
  NAV_LAKELIST_SORT_BY_A_F = 0,
  NAV_LAKELIST_SORT_BY_G_L = 1,
  NAV_LAKELIST_SORT_BY_M_R = 2,
  NAV_LAKELIST_SORT_BY_S_Z = 3,
  NAV_LAKELIST_SORT_BY_HI_DEF = 4,
  NAV_LAKELIST_SORT_BY_SIZEOFLIST = 5,
};

// Keys of mailbox 16 while a screen is open: all but CURSOR plain, CURSOR
// with repeat; on closing every key but POWER is given back.
constexpr U32 NAV_EDIT_KEYS_BUT_CURSOR = 0xFFEF;
constexpr U32 NAV_EDIT_KEYS_RELEASED = 0xFFFE;
constexpr S32 NAV_EDIT_LIST_ROWS = 9;      // rows of a list shown at once
constexpr S32 NAV_EDIT_SORT_ROW = -1;      // the "Sort By" row
constexpr U32 NAV_EDIT_INDEX_BUFFER = 12000;  // four tables of 3,000 waypoints

typedef void (*NAV_SELECT_INDEX)(U32 nIndex);
typedef void (*NAV_SELECT_POINT)(const ST_POINT_TYPE_INDEX* pPoint);
typedef void (*NAV_SELECT_ROUTE)(U32 nRoute, BOOLEAN bReverse);

// The waypoint picker and, in lake-list mode, the lake list.
struct NAV_WPT_SEL {
  S32 nPosition;  // highlighted row, -1 the sort row
  S32 nTop;       // list index of the first row shown, -1 with the sort row
  U16* au16SortedIndexes;
  U32 nCount;
  NAV_WPT_SORT_ORDER eSortBy;
  NAV_LAKELIST_SORT_ORDER eSortByLakeList;
  NAV_FORMAT_ENUM ePosFormat;
  U32 nLang;
  NAV_SELECT_INDEX pSelect;
  const PHRASE* pConfirmation;
};

// The point picker: waypoints, routes and Wakelines.
struct NAV_TWR_POINT_SEL {
  S32 nPosition;
  S32 nTop;
  ST_POINT_TYPE_INDEX* atSortedList;
  U32 nCount;
  NAV_WPT_SORT_ORDER eSortBy;
  NAV_LAKELIST_SORT_ORDER eSortByLakeList;  // not used
  NAV_FORMAT_ENUM ePosFormat;
  U32 nLang;
  NAV_SELECT_POINT pSelect;
  const PHRASE* pConfirmation;
  BOOLEAN bPivoraConnected;   // KVNE: the autopilot link allows navigation
  BOOLEAN bInclWklnStartEnd;  // start and end entries of routes and Wakelines
};

// A route's leg list: a copy of the route and its legs, worked out once when
// the list opens.
struct NAV_RTE_INFO {
  U16 u16Route;  // route slot
  S32 nRteTop;   // first row shown, -1 with the heading row
  U32 nLang;
  ROUTE Route;
  UNIT_TYPE unitsBRG;
  UNIT_TYPE unitsDTG;
  double fBRG[NAV_ROUTE_POINTS];  // leg i: point i to i + 1, degrees in the heading unit
  double fDTG[NAV_ROUTE_POINTS];  // its length, internal distance unit
};

// Holds RES_NAV_DATA then RES_NAV_EDIT for a scope: the one lock order of
// the older screens. Nests; callbacks queued meanwhile run when the
// outermost hold on this thread ends.
class NAV_EDIT_LOCK {
 public:
  NAV_EDIT_LOCK() = default;
  NAV_EDIT_LOCK(const NAV_EDIT_LOCK&) = delete;
  NAV_EDIT_LOCK& operator=(const NAV_EDIT_LOCK&) = delete;

 private:
  // Counts this thread's holds; the last one out runs the queued callbacks,
  // after both mutexes (declared after it) are given back.
  struct DEPTH {
    DEPTH();
    ~DEPTH();
    DEPTH(const DEPTH&) = delete;
    DEPTH& operator=(const DEPTH&) = delete;
  };
  DEPTH m_depth;
  L_MUTEX_GUARD m_data{RES_NAV_DATA};
  L_MUTEX_GUARD m_edit{RES_NAV_EDIT};
};

// ---- the shared statics (callers hold NAV_EDIT_LOCK) ----
[[nodiscard]] NAV_EDIT_STATE T_NAV_EDIT_eState();
[[nodiscard]] const PHRASE* T_NAV_EDIT_pTitle();
[[nodiscard]] BOOLEAN T_NAV_EDIT_bLakeListMode();
void T_NAV_EDIT_vSetLakeListMode(BOOLEAN bLakeList);
[[nodiscard]] NAV_WPT_SEL& T_NAV_EDIT_rWptSel();
[[nodiscard]] NAV_TWR_POINT_SEL& T_NAV_EDIT_rTwrPointSel();
[[nodiscard]] NAV_RTE_INFO& T_NAV_EDIT_rRteInfo();
// The index buffer of the waypoint, lake, share and route lists.
[[nodiscard]] U16* T_NAV_EDIT_pu16SortedIndexes();
// The point list of the point picker, room for every point a full store
// lists (NAV_SORTED_POINTS_MAX).
[[nodiscard]] ST_POINT_TYPE_INDEX* T_NAV_EDIT_pPointList();

// Draw function of layer 290.
void T_NAV_EDIT_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// Opens screen eState with its title: takes the keys of mailbox 16 and
// registers layer 290 with T_NAV_EDIT_vRender (the AIS list with its own
// draw function). The caller holds the lock and has filled the screen's record.
void T_NAV_EDIT_vOpen(NAV_EDIT_STATE eState, const PHRASE* pTitle, DRAW_FUNCTION* pfDraw = T_NAV_EDIT_vRender);
// Closes the open screen (nothing when none is): gives the keys back and
// removes layer 290.
void T_NAV_EDIT_vResetState();
// Reset to defaults: closes the open screen and writes SNWS 0 at u32Priority.
void T_NAV_EDIT_vReset(U32 u32Priority);

// Runs a caller's callback once the outermost NAV_EDIT_LOCK of this thread
// is given back (at once when none is held).
void T_NAV_EDIT_vAfterUnlock(NAV_SELECT_INDEX pfIndex, U32 u32Index);
void T_NAV_EDIT_vAfterUnlockPoint(NAV_SELECT_POINT pfPoint, const ST_POINT_TYPE_INDEX& point);
void T_NAV_EDIT_vAfterUnlockRoute(NAV_SELECT_ROUTE pfRoute, U32 u32Route, BOOLEAN bReverse);

// TRUE when the key was used by the open screen (or swallowed while one is).
[[nodiscard]] BOOLEAN T_NAV_EDIT_bHandleKeys(const MSG_KEY_CHANGE* pMsg);

// The list movement rule: one row up (FALSE at the first row, the sort row
// by default) or down (FALSE at the last row), the window of nRows rows
// following the highlight.
[[nodiscard]] BOOLEAN T_NAV_EDIT_bListUp(S32* pnPosition, S32* pnTop, S32 nFirst = NAV_EDIT_SORT_ROW);
[[nodiscard]] BOOLEAN T_NAV_EDIT_bListDown(S32* pnPosition, S32* pnTop, U32 nCount,
                                           S32 nRows = NAV_EDIT_LIST_ROWS);
// The click of a key that did something: good, but silent for a repeat.
void T_NAV_EDIT_vMoveClick(const MSG_KEY_CHANGE* pMsg);
// The click of a refused key.
void T_NAV_EDIT_vBadClick();
void T_NAV_EDIT_vGoodClick();

// Right on a picker's entry: the picker's question pConfirmation in language
// nLang, pfSelect and pfCancel its answers, with a click; without a
// question, pfSelect at once.
void T_NAV_EDIT_vAskOrSelect(const PHRASE* pConfirmation, U32 nLang, void (*pfSelect)(), void (*pfCancel)());

// A picker's select action (pickers in state ePicker, their record s with
// the list member pList): the lit entry copied out (the list buffer is the
// next screen's once this one is closed), the picker closed and the entry
// handed with the caller's select function to vHandOver, which queues the
// call for after the lock; without a select function, the click alone. The
// picker may have gone (man overboard) while its question was up; a lit row
// outside the list only closes it.
template <typename SEL, typename LIST, typename HAND_OVER>
void T_NAV_EDIT_vSelectLit(NAV_EDIT_STATE ePicker, const SEL& s, LIST SEL::*pList, HAND_OVER vHandOver) {
  const NAV_EDIT_LOCK lock;
  if (T_NAV_EDIT_eState() != ePicker) return;
  if (s.nPosition < 0 || static_cast<U32>(s.nPosition) >= s.nCount) {
    T_NAV_EDIT_vResetState();
    return;
  }
  const auto entry = (s.*pList)[s.nPosition];
  T_NAV_EDIT_vResetState();
  if (s.pSelect != nullptr) {
    vHandOver(s.pSelect, entry);
  } else {
    T_NAV_EDIT_vGoodClick();
  }
}

// Tests: closes whatever is open and clears every record.
void T_NAV_EDIT_vTestReset();
