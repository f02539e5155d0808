// The share screens of the older screens (states 10 and 11): which of the
// unit's own waypoints and routes are shared with the other display through
// the link box and which stay local ("locked"), item by item or all at once.
// The screens change a working copy of the flags; only Yes to "Save Changes?"
// writes the records and hands the link-box task one change list. The box
// holds 2950 waypoints and 50 routes: the screens count what is shared and
// offer only to discard a selection beyond that.
//
// Set-ups and keys run in the navigation task, drawing in the view task, all
// under NAV_EDIT_LOCK (the frame's dispatchers take it). A waypoint of a
// shared route cannot be locked. The excess counts outlive the screens: each
// screen's warning names both.
#pragma once

#include <span>

#include "navscreens/t_nav_edit.h"

enum WYPT_SHARE_STATUS : S32 {
  WYPT_NOT_LOCKABLE = -1,  // shared and in a shared route
  WYPT_SHARED = 0,
  WYPT_LOCKED = 1,
};

// One listed waypoint's chosen state, kept beside its id through re-sorts.
struct TMP_SHARE_STATUS {
  U16 sortedIndex;  // the waypoint id
  WYPT_SHARE_STATUS eShareState;
};

constexpr U32 NAV_SHARE_WAYPOINT_LIMIT = 2950;  // the link box's capacity
constexpr U32 NAV_SHARE_ROUTE_LIMIT = 50;
constexpr U32 NAV_SHARE_MSG_SIZE = 200;  // the warning, terminator included
// The fixed rows above the lists.
constexpr S32 NAV_SHARE_WPT_SHARE_ALL = -3, NAV_SHARE_WPT_LOCK_ALL = -2, NAV_SHARE_WPT_SORT_BY = -1;
constexpr S32 NAV_SHARE_RTE_SHARE_ALL = -2, NAV_SHARE_RTE_LOCK_ALL = -1;
// Change bytes of the lists handed to the link box.
constexpr BOOLEAN NAV_SHARE_CHANGE_NONE = 0, NAV_SHARE_CHANGE_SHARED = 1, NAV_SHARE_CHANGE_LOCKED = 2;

struct NAV_WPT_SHARE {
  S32 nPosition;  // -3 Share All, -2 Lock All, -1 Sort By, 0.. the waypoints
  S32 nTop;       // first list index shown
  U16* au16SortedIndexes;
  TMP_SHARE_STATUS* shareStatus;  // same order as the ids
  U32 nCount;
  U32 sharedCount;  // entries not locked
  NAV_WPT_SORT_ORDER eSortBy;
  NAV_FORMAT_ENUM ePosFormat;
  U32 nLang;
  BOOLEAN bIsDirty;
  BOOLEAN bTooMany;
  S32 nCountTooMany;  // shared beyond the limit, 0 within it
};

struct NAV_RTE_SHARE {
  S32 nPosition;  // -2 Share All, -1 Lock All, 0.. the routes
  S32 nTop;
  U16* au16SortedIndexes;  // route numbers by name
  U32 nCount;
  U32 sharedCount;
  NAV_FORMAT_ENUM ePosFormat;
  U32 nLang;
  BOOLEAN bNotShared[NAV_ROUTES];  // per listed route, TRUE = locked
  BOOLEAN bIsDirty;
  BOOLEAN bTooMany;
  S32 nCountTooMany;
};

// Open the screens; FALSE (nothing opened) when there is nothing to list.
[[nodiscard]] BOOLEAN T_NAV_EDIT_bShareWaypointSetup();
[[nodiscard]] BOOLEAN T_NAV_EDIT_bShareRoutesSetup();
// Keys of states 10 and 11: TRUE for EXIT and CURSOR.
[[nodiscard]] BOOLEAN T_NAV_EDIT_bShareWaypointsHandleKeys(const MSG_KEY_CHANGE* pMsg);
[[nodiscard]] BOOLEAN T_NAV_EDIT_bShareRoutesHandleKeys(const MSG_KEY_CHANGE* pMsg);
// Write the changed flags and hand the change list to the link-box task.
void T_NAV_EDIT_vSaveSharedWaypoints();
void T_NAV_EDIT_vSaveSharedRoutes();
// Yes of "Save Changes?": save, close, good click.
void T_NAV_EDIT_vDoSaveSharedWaypoints();
void T_NAV_EDIT_vDoSaveSharedRoutes();
// Renderers of states 10 and 11.
void T_NAV_vShareWaypointsRender(BITMAP* pBitmap);
void T_NAV_vShareRoutesRender(BITMAP* pBitmap);

// The records (callers hold NAV_EDIT_LOCK) and the last warning built.
[[nodiscard]] NAV_WPT_SHARE& T_NAV_EDIT_rWptShare();
[[nodiscard]] NAV_RTE_SHARE& T_NAV_EDIT_rRteShare();
[[nodiscard]] const char* T_NAV_EDIT_pcTooManyMsg();

// The warning from a phrase with two "#" marks: the waypoint and route
// excesses put in their places, all within u32Size bytes. A phrase without
// both marks is copied unchanged (cut to fit).
void T_NAV_EDIT_vBuildTooManyMsg(const char* pcPhrase, S32 nWaypointExcess, S32 nRouteExcess, char* pcOut,
                                 U32 u32Size);
// Brings the first nOld states into the order of the new id list by swaps;
// an id that was not listed before gets its record's state. Room for
// max(nOld, new size) entries.
void T_NAV_EDIT_vPermuteShareStatus(std::span<TMP_SHARE_STATUS> aStatus, U32 nOld, std::span<const U16> au16New);
// A waypoint's state from its record.
[[nodiscard]] WYPT_SHARE_STATUS T_NAV_EDIT_eWaypointShareState(U16 id);

// Tests: clears both records and the warning.
void T_NAV_EDIT_vShareTestReset();
