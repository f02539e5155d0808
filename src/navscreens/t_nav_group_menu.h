// The manager's popup menus: the options menu of the browse mode (a tree for
// units without a link box and one for units with it), the menu of each item
// kind, the search-result menu and the small menus of multi-select mode. Each
// is a fixed tree of static nodes; entries shown only under conditions are
// filtered when listed, never relinked. The key handler moves between shown
// entries, opens and closes sub-menus and runs a leaf's command under
// RES_NAV_DATA, collecting the group tree after the commands that need it.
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
// highlighted and the others idle, as the active popup.
POPUP_MENU_WINDOW* T_NAV_GROUP_pOpenMenu(NAV_GROUP_MENU_TREE eTree, POPUP_DESTROY_FUNC pfDestroy = nullptr);
// Whether an entry is shown now.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bMenuEntryShown(const GROUP_MGR_MENU_ITEM* pEntry);
// The shown entries of the list that begins at pFirst, in order (at most nMax).
[[nodiscard]] U32 T_NAV_GROUP_u32ShownMenuEntries(const GROUP_MGR_MENU_ITEM* pFirst,
                                                  const GROUP_MGR_MENU_ITEM** apOut, U32 nMax);
// The key handler of every menu window: TRUE when the key was consumed,
// FALSE when the tree has no current entry.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bMenuWindowHandleKeys(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg);

void T_NAV_GROUP_vMenuTestReset();
