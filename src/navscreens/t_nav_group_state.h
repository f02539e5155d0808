// The waypoints, routes and tracks manager: the state every module of it
// shares (mode, input state, the items of the directory shown with its window
// of rows and highlight, the group path, the selection list), the decoding of
// item ids, the cache of own waypoints that lie in visible groups, and the
// dispatch of the yes/no answers of its confirmations.
//
// The manager has no task: the navigation task works it and the view task
// draws it, both under RES_NAV_DATA (mutex 9). Everything the drawing reads
// changes only under that lock; the visibility flags are atomics, read by
// the chart overlays without it. One static instance; nothing is allocated.
#pragma once

#include <atomic>

#include "navdb/t_nav_twr_records.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_keyboard.h"

// ---- bounds ----
constexpr U32 NAV_GROUP_LIST_MAX = 3150;  // items of a directory, search results, selections
constexpr U32 NAV_GROUP_ROWS_MAX = 32;    // rows on screen
constexpr U32 NAV_GROUP_PATH_DEPTH = 16;  // group names above the list
constexpr U32 NAV_GROUP_PATH_NAME = 20;   // bytes per path entry, NUL included
constexpr U16 NAV_GROUP_ROWS_BEFORE_OPEN = 12;
constexpr U32 NAV_GROUP_ROUTE_NAME = 20;  // name fields of routes and tracks
constexpr U32 NAV_GROUP_SHORT_NAME = 12;  // waypoints, groups, Wakelines
// Keys of mailbox 16 while the manager is open: all but CURSOR taken plain,
// CURSOR with repeat; on closing every key but POWER is given back.
constexpr U32 NAV_GROUP_KEYS_BUT_CURSOR = 0xFFEF;
constexpr U32 NAV_GROUP_KEYS_OF_MANAGER = 0xFFFE;

// ---- item ids ----
enum NAV_GROUP_ITEM_KIND : U32 {
  NAV_ITEM_NONE = 0,  // 0xFFFF
  NAV_ITEM_GROUP,
  NAV_ITEM_WAYPOINT,  // own or a peer unit's table
  NAV_ITEM_ROUTE,
  NAV_ITEM_TRACK,     // a saved track of this unit
  NAV_ITEM_WAKELINE,
  NAV_ITEM_OTHER,     // of no kind here (another unit's track, garbled id): skipped
};
// The kind of an id, decoded through the database's checked id tests: a
// route id with bits 12-13 set, a group id with bits 12-13 set (other than
// 0xCFFF) or a track stamped with another unit's id is NAV_ITEM_OTHER.
[[nodiscard]] NAV_GROUP_ITEM_KIND T_NAV_GROUP_eItemKind(U16 id);
// The records behind ids, null when the id is not of that kind or the slot
// holds no such record (the group header only for status 16).
[[nodiscard]] const GROUP_HEADER* T_NAV_GROUP_pGroupHeader(U16 id);
[[nodiscard]] const ROUTE* T_NAV_GROUP_pRoute(U16 id);
[[nodiscard]] const WAYPOINT* T_NAV_GROUP_pWaypoint(U16 id);  // saved, temporary or MOB
[[nodiscard]] const TRACK_HEADER* T_NAV_GROUP_pTrackHeader(U16 id);
[[nodiscard]] const WAKELINE_HEADER* T_NAV_GROUP_pWakelineHeader(U16 id);
// TRUE when the id names an item that exists: a group header, a waypoint
// record, a used route, a track or Wakeline holding points.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bItemExists(U16 id);
// The parent group of a group (0xFFFF for the root or a missing header).
[[nodiscard]] U16 T_NAV_GROUP_u16ParentOf(U16 u16Group);
// TRUE when u16Ancestor is u16Group or lies above it by parent links; a
// chain that loops ends the walk with FALSE.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bIsGroupOrAncestor(U16 u16Ancestor, U16 u16Group);

// Walks the member entries of a group's body chain in order (the root's
// chain runs on into its locked bodies); a body met before, a missing body
// or 0xFFFF ends the walk. pfVisit gets each non-empty entry and returns
// FALSE to stop. The return is FALSE when the group has no header.
typedef BOOLEAN (*NAV_GROUP_VISIT)(U16 u16Item, void* pvUser);
BOOLEAN T_NAV_GROUP_bForEachMember(U16 u16Group, NAV_GROUP_VISIT pfVisit, void* pvUser);

// ---- modes ----
enum GROUP_MGR_MODE : U32 {
  MODE_INVALID = 0,
  MODE_BROWSE = 1,
  MODE_EDIT_GROUP = 2,
  MODE_EDIT_ROUTE = 3,
  MODE_MULTI_SELECT = 4,
  MODE_SEARCH = 5,
  MODE_PASTE = 6,
  MODE_WAYPOINTSETTINGS = 7,
  MODE_REORDER_WAYPOINT_IN_ROUTE = 8,
  MODE_WAKELINE_SETTINGS = 9,
};
enum GROUP_MGR_INPUT_STATE : U32 {
  STATE_SLEEP = 0,
  STATE_ITEM_LIST = 1,
  STATE_OPTIONS_MENU = 2,
  STATE_SORTBY_MENU = 3,
};

// ---- popups ----
struct tagPOPUP_WINDOW;
typedef tagPOPUP_WINDOW POPUP_WINDOW;
typedef void (*POPUP_DRAW_FUNC)(POPUP_WINDOW* pWindow, BITMAP* pBitmap);
typedef BOOLEAN (*POPUP_KEY_FUNC)(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg);
typedef void (*POPUP_DESTROY_FUNC)(POPUP_WINDOW* pWindow);
// The base of every popup of the manager (edit, menu and note windows).
struct tagPOPUP_WINDOW {
  const char* const* strTitle;  // phrase table, or null
  BOOLEAN bActive;
  POINT ptAnchor;               // top-left corner on the 800 x 480 screen
  S32 nWidth;
  S32 nHeight;
  const char* const* ppStrFooter;
  POPUP_DRAW_FUNC pDrawFunc;
  POPUP_KEY_FUNC pKeyHandleFunc;
  POPUP_DESTROY_FUNC pDestoryFunc;
  void* pData;
};

// ---- multi-select ----
enum GROUP_MGR_MULTI_SELECT_MODE : U32 {
  GROUP_MULTI_SELECT_INVALID = 0,
  GROUP_MULTI_SELECT_DELETE = 1,
  GROUP_MULTI_SELECT_EXPORT = 2,
  GROUP_MULTI_SELECT_DUPLICATE = 3,
  GROUP_MULTI_SELECT_MOVE = 4,
  GROUP_MULTI_SELECT_SHARE = 5,
  GROUP_MULTI_SELECT_LOCK = 6,
  GROUP_MULTI_SELECT_SHOW = 7,
  GROUP_MULTI_SELECT_HIDE = 8,
  GROUP_MULTI_SELECT_SETWAYPOINTICON = 9,
  GROUP_MULTI_SELECT_EXPORT_TO_PIVORA = 10,
};
typedef void (*NAV_GROUP_DONE_ACTION)(U32 u32Unused);
constexpr U32 NAV_GROUP_INSTRUCTION_TEXT = 256;
constexpr U32 NAV_GROUP_BAR_TEXT = 64;

// ---- the shared state ----
struct NAV_GROUP_STATE {
  GROUP_MGR_INPUT_STATE s_InputState;
  GROUP_MGR_MODE s_GroupMgrMode;
  U16 s_u16CurrentGroupID;  // the directory shown: a group or a route
  U16 s_u16ParentGroupID;   // its parent group, 0xFFFF above the root
  U16 s_u16ListIDs[NAV_GROUP_LIST_MAX];
  U16 s_u16ListCount;
  U16 s_u16CurrentParentID[NAV_GROUP_LIST_MAX];       // search results only
  U16 s_u16CurrentGrandParentID[NAV_GROUP_LIST_MAX];  // search results only
  U16 s_u16ShowItemIDs[NAV_GROUP_ROWS_MAX];
  U16 s_u16ShowItemsCount;
  U16 s_u16ShowCurrentParentID[NAV_GROUP_ROWS_MAX];
  U16 s_u16FirstShowItemIndexInList;
  U16 s_u16HighlightIndex;  // within the shown rows, 0xFFFF none
  U16 s_u16HighLightSearchResultListIndex;
  U16 s_u16MaxShowItems;
  char s_strGroupPath[NAV_GROUP_PATH_DEPTH][NAV_GROUP_PATH_NAME];
  U16 s_u16CurrentGroupPathDepth;
  U16 s_u16NewMarkedWpUid;
  POPUP_WINDOW* s_pActivePopup;  // the popup over the list (menu, edit window), or null
  // The selection list.
  U16 s_u16SelectedIDs[NAV_GROUP_LIST_MAX];
  U16 s_u16SelectedIDParents[NAV_GROUP_LIST_MAX];
  U16 s_u16SelectedIDGrandparents[NAV_GROUP_LIST_MAX];
  U16 s_u16SelectedCount;
  BOOLEAN s_bSelectedWaypointInRoute[NAV_ROUTE_POINTS];
  // The bulk command being selected for, its done action and the counters
  // of the autopilot export.
  GROUP_MGR_MULTI_SELECT_MODE s_GroupMultiSelectMode;
  NAV_GROUP_DONE_ACTION s_FuncPtr_MultiSelectDone;
  U16 s_nWaypointsSelected;
  U16 s_nWakelinesSelected;
  BOOLEAN s_bCutSelectedItems;     // the paste moves (TRUE) or copies the picked-up items
  U16 s_u16CurrentEditGroupID;     // the group whose members are being edited
  U32 s_u32GroupEditUndoListCount;
  // What "Exit and Discard?" takes away again: a route or group made by the
  // New window that started the edit (0xFFFF none) and the group the new
  // route was linked into.
  U16 s_u16RouteIndexBackupForDelete;
  U16 s_u16NewAddedItemParentGroupID;
  U16 s_u16GroupIndexBackupForDelete;
  // The texts above the list: instruction line, command button, sort button.
  char s_strInstructionText[NAV_GROUP_INSTRUCTION_TEXT];
  char s_strLowSelectionBarText[NAV_GROUP_BAR_TEXT];
  char s_strHighSelectionBarText[NAV_GROUP_BAR_TEXT];
  // The edit windows: MARK saves while the new-mark icon popup is up; the
  // new-item windows note that they took the next default name, and the
  // counters as they were before, to give the number back when the item is
  // not saved.
  BOOLEAN s_bMarkFlag;
  BOOLEAN s_bNewWaypointCreated;
  BOOLEAN s_bNewGroupCreated;
  BOOLEAN s_bNewRouteCreated;
  S32 s_s32OldWaypointCount2Name;
  S32 s_s32OldGroupCount2Name;
};
// The one instance. Callers hold RES_NAV_DATA while they change it or read
// more than one field that belong together.
[[nodiscard]] NAV_GROUP_STATE& T_NAV_GROUP_rState();

// ---- opening and closing ----
// TRUE while the manager is open (input state not STATE_SLEEP).
[[nodiscard]] BOOLEAN T_NAV_GROUP_vWindowExist();
// TRUE while the manager is closed.
[[nodiscard]] BOOLEAN T_NAV_GROUP_vKeepInputStateMode();
// Closes the manager when open: keys of mailbox 16 (mask 0xFFFE) and layer
// 276 released; nothing when closed.
void T_NAV_GROUP_vShutdown();
// A waypoint just marked elsewhere, highlighted when the manager next opens.
void T_NAV_GROUP_vSetCurrentHighlight(U16 uid);

// ---- the list ----
// Fills the list with the items of a group (body order) or the points of a
// route, at most NAV_GROUP_LIST_MAX, items of no kind left out; the rest
// padded with 0xFFFF. Makes it the directory shown. FALSE when the id names
// neither an existing group nor a used route (the list is then left as it
// was).
[[nodiscard]] BOOLEAN T_NAV_GROUP_bFillList(U16 u16Directory);
// Rows from list index u16First: count = min(max rows, items left), row 0
// 0xFFFF for an empty list; the highlight is left as it is.
void T_NAV_GROUP_vRebuildShownRows(U16 u16First);
// The rows that fit: clamped to 1..32.
void T_NAV_GROUP_vSetMaxShowItems(U32 u32Rows);
// The rows from the top of the list, the first one highlighted (none for an
// empty list).
void T_NAV_GROUP_vHighlightFirstRow();
// The highlighted row's id, 0xFFFF when none.
[[nodiscard]] U16 T_NAV_GROUP_u16HighlightedId();
// When the busy notice is up and the item is a shown row, takes it down.
void T_NAV_vCheckShowItemExist(U16 item);

// ---- the path ----
void T_NAV_GROUP_vGenerateGroupPath(U16 groupID);
// TRUE when the parent links from the group end at the root group.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bIsValidAllParentGroup(U16 groupID);

// ---- visibility of own waypoints ----
void T_NAV_GROUP_vCheckWaypointInVisibleGroup();
[[nodiscard]] BOOLEAN T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(U32 index);
void T_NAV_GROUP_vSetWaypointVisible(U32 index);

// The own slot (status saved or MOB) equal to the waypoint in status,
// not-shared bit, icon, depth, time, position and 12-byte name (the hide
// bit not compared), or 0xFFFF.
[[nodiscard]] U16 T_NAV_GROUP_u16FindWaypoint(const WAYPOINT* pWaypoint);

// ---- confirmations ----
typedef void (*NAV_GROUP_ACTION)();
// Parks the actions and asks the question; pNo null hands no no-callback to
// the dialog (the pending no-action is then cleared).
void T_NAV_GROUP_vAskConfirmation(const char* pcStatement, NAV_GROUP_ACTION pYes, NAV_GROUP_ACTION pNo);
// The callbacks handed to the dialog: each runs its pending action under
// RES_NAV_DATA and clears it; the other stays.
void T_NAV_GROUP_vNavConfYes();
void T_NAV_GROUP_vNavConfNo();

// ---- feedback ----
void T_NAV_GROUP_vGoodClick();
void T_NAV_GROUP_vBadClick();

// Tests: the manager closed, lists empty, caches cleared.
void T_NAV_GROUP_vTestReset();
