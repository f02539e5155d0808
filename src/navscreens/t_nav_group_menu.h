// The manager's popup menus: the options menu of the browse mode (a tree for
// units without a link box and one for units with it), the menu of each item
// kind, the search-result menu and the small menus of multi-select mode. Each
// is a fixed tree of static nodes; entries shown only under conditions are
// filtered when listed, never relinked, so drawing and the keys always walk
// the same entries. The key handler moves between shown entries, opens and
// closes sub-menus and runs a leaf's command under RES_NAV_DATA, collecting
// the group tree after the commands that need it. A menu is drawn beside its
// anchor, kept on the 800 x 480 screen (y upwards from the bottom edge).
#pragma once

#include "navscreens/t_nav_group_state.h"

enum GROUP_MGR_MENU_ITEM_STATE : U32 {
  GROUP_MGR_MENU_ITEM_STATE_IDLE = 0,
  GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED = 1,
  GROUP_MGR_MENU_ITEM_STATE_EXPANDED = 2,
};
typedef void (*NAV_GROUP_COMMAND)(U32 u32Unused);
typedef BOOLEAN (*NAV_GROUP_MENU_SHOWN)();

// One menu entry. An entry with children starts no command.
struct GROUP_MGR_MENU_ITEM {
  GROUP_MGR_MENU_ITEM_STATE status;
  const char* const* strName;  // phrase table
  GROUP_MGR_MENU_ITEM* parent;
  GROUP_MGR_MENU_ITEM* first_child;
  NAV_GROUP_COMMAND p2Function;
  GROUP_MGR_MENU_ITEM* last;
  GROUP_MGR_MENU_ITEM* next;
  NAV_GROUP_MENU_SHOWN pfShown;  // null: always shown
};

struct POPUP_MENU_WINDOW {
  POPUP_WINDOW base;
  GROUP_MGR_MENU_ITEM* pMenu;  // first top-level entry
  BOOLEAN bVeticalCentered;
  void* pData;
};

enum NAV_GROUP_MENU_TREE : U32 {
  NAV_MENU_OPTIONS = 0,         // the standard tree, or the link-box tree when a link box answered
  NAV_MENU_OPTIONS_STANDARD,
  NAV_MENU_OPTIONS_LINKBOX,
  NAV_MENU_WAYPOINT,
  NAV_MENU_PEER_WAYPOINT,
  NAV_MENU_WAYPOINT_IN_ROUTE,
  NAV_MENU_GROUP,
  NAV_MENU_ROUTE,
  NAV_MENU_ROUTE_EDIT,
  NAV_MENU_TRACK,
  NAV_MENU_WAKELINE,
  NAV_MENU_SEARCH_RESULT,
  NAV_MENU_MSB_OPEN,             // "Open", then "Select" or "Deselect" as set below, or neither
  NAV_MENU_MSB_SELECT_FOR_SHARE_OR_LOCK,
  NAV_MENU_MSB_DESELECT_FOR_SHARE_OR_LOCK,
  NAV_MENU_MSB_OPEN_FOR_DUPLICATE,
  NAV_MENU_TREES,
};
enum NAV_MENU_MSB_FOLLOWER : U32 { NAV_MSB_NONE = 0, NAV_MSB_SELECT, NAV_MSB_DESELECT };

// The first top-level node of a tree (the link-box choice resolved).
[[nodiscard]] GROUP_MGR_MENU_ITEM* T_NAV_GROUP_pMenuTree(NAV_GROUP_MENU_TREE eTree);
// The follower of "Open" in the multi-select menu, chosen by the opener.
void T_NAV_GROUP_vSetMSBFollower(NAV_MENU_MSB_FOLLOWER eFollower);
// Opens the manager's menu window on a tree, its first shown top-level entry
// highlighted and the others idle, as the active popup: an item's menu,
// centred on the item menu anchor.
POPUP_MENU_WINDOW* T_NAV_GROUP_pOpenMenu(NAV_GROUP_MENU_TREE eTree, POPUP_DESTROY_FUNC pfDestroy = nullptr);
// The same at an anchor of the caller's, its top entry at the anchor or
// centred on it.
POPUP_MENU_WINDOW* T_NAV_GROUP_pOpenMenuAt(NAV_GROUP_MENU_TREE eTree, POINT ptAnchor, BOOLEAN bCentred,
                                           POPUP_DESTROY_FUNC pfDestroy = nullptr);
// The options menu of browse mode, beside the options bar's text, with the
// good click.
void T_NAV_GROUP_vOpenOptionsMenu();
// The anchor of item menus: the right end of the highlighted row's name,
// set by the page's drawing under RES_NAV_DATA.
void T_NAV_GROUP_vSetItemMenuAnchor(POINT pt);
[[nodiscard]] POINT T_NAV_GROUP_ptItemMenuAnchor();

// Placement of one menu level: entry i has its box's bottom-left corner at
// (s32X, s32Y0 - i * u32Pitch), w x (h + 6).
struct NAV_GROUP_MENU_LAYOUT {
  S32 s32X;
  S32 s32Y0;
  U32 u32Width;
  U32 u32FontHeight;
  U32 u32Pitch;
  U32 u32Entries;
  S32 s32RowsAbove;  // entries above the anchor's row
};
// The placement of the shown entries that begin at pFirst; u32Entries 0 for
// a null level.
[[nodiscard]] NAV_GROUP_MENU_LAYOUT T_NAV_GROUP_sMenuLayout(const GROUP_MGR_MENU_ITEM* pFirst, POINT ptAnchor,
                                                           BOOLEAN bCenter);
// Draws one level and, beside its expanded entry, that entry's sub-menu;
// FALSE only for a null level.
BOOLEAN T_NAV_GROUP_bMenuDraw(BITMAP* pBitmap, const GROUP_MGR_MENU_ITEM* pMenu, const POINT* pptAnchor,
                              BOOLEAN bCenter);
// The draw function of every menu window.
void T_NAV_GROUP_vMenuWindowDraw(POPUP_WINDOW* pWindow, BITMAP* pBitmap);
// Whether an entry is shown now.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bMenuEntryShown(const GROUP_MGR_MENU_ITEM* pEntry);
// The shown entries of the list that begins at pFirst, in order (at most nMax).
[[nodiscard]] U32 T_NAV_GROUP_u32ShownMenuEntries(const GROUP_MGR_MENU_ITEM* pFirst,
                                                  const GROUP_MGR_MENU_ITEM** apOut, U32 nMax);
// The key handler of every menu window: TRUE when the key was consumed,
// FALSE when the tree has no current entry.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bMenuWindowHandleKeys(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg);

void T_NAV_GROUP_vMenuTestReset();
