// The menu task's containers and menu state, shared by the menu task's
// modules (task, registration, values, activation) and read by its draw
// functions. Everything here is changed only with RES_MENU held.
#pragma once

#include "runtime/l_timer.h"
#include "ui/t_menu.h"
#include "ui/u_keyboard.h"
#include "ui/u_menu.h"

constexpr U32 MENU_NUM_TABS = 12;
constexpr U32 MENU_NUM_SUB_MENUS = 70;
constexpr U32 MENU_NUM_HOT_MENUS = 48;
constexpr U32 MENU_NUM_INFO_MENUS = 4;
constexpr U32 MENU_NUM_FLOATING_MENUS = 4;
constexpr U32 MENU_MAX_ACTIVE_ITEMS = 60;
constexpr U32 MENU_MAX_LEVELS = 4;
constexpr U8 MENU_VISIBLE_ROWS = 7;
constexpr U8 MENU_QUICK_VISIBLE_ROWS = 3;

// Key sets the menu task takes and gives up.
constexpr U32 MENU_KEYS_MASK = 0xFB8A;          // view, exit, mark, go-to, info, soft keys, two spare bits
constexpr U32 MENU_KEYS_RELEASE_MASK = 0xFB92;  // the same with cursor, without exit
constexpr U32 MENU_QUICK_KEYS_MASK = 0xFFEE;    // every key but power and menu
constexpr U32 MENU_VIEW_AND_EXIT_KEYS = 0xA;
constexpr U32 MENU_SINGLE_CENTERED_RELEASE_MASK = 0xFB9A;
constexpr TICKS MENU_EXIT_HOLD_MS = 400;

struct MENU_TAB {
  MENU_NAME pTabTitle;
  MENU_USER_LEVEL activeLevel;
  const ICON* pTabIcon;
  S16 numMenuItems;
  BOOLEAN bTabActive;
  MENU_ITEM* pFirstItem;
  MENU_ITEM* pLastItem;
};

struct SUB_MENU {
  MENU_NAME pSubMenuName;
  const ICON* pHelperIcon;
  BOOLEAN menuRegistered;
  S16 numMenuItems;
  MENU_ITEM* pFirstItem;
  MENU_ITEM* pLastItem;
  S32 lastUsedMenuItem;
};

struct HOT_MENU {
  LAYER_ID view;  // 0: free slot
  SPLIT_WINDOW_TYPE type;
  S16 numMenuItems;
  MENU_ITEM* pFirstItem;
  MENU_ITEM* pLastItem;
  S32 lastUsedMenuItem;
};

struct USED_BY_ALL_HOT_MENUS {
  S16 numMenuItems;
  MENU_ITEM* pFirstItem;
  MENU_ITEM* pLastItem;
};

struct INFO_MENU_TYPE {
  MENU_NAME pInfoMenuName;
  S16 numMenuItems;
  MENU_ITEM* pFirstItem;
  MENU_ITEM* pLastItem;
};

struct FLOATING_MENU_TYPE {
  MENU_NAME pFloatingMenuName;
  char aStrAltName[MENU_ALT_NAME_SIZE];
  BOOLEAN bDisplayAltName;
  MENU_FUNCTION GoToKeyHandler;
  MENU_FUNCTION ExitKeyHandler;
  S16 numMenuItems;
  MENU_ITEM* pFirstItem;
  MENU_ITEM* pLastItem;
};

struct SINGLE_CENTERED_MENU_TYPE {
  MENU_NAME pSingleCenteredMenuName;
  S16 numMenuItems;
  MENU_ITEM* pFirstItem;
  MENU_ITEM* pLastItem;
  BOOLEAN bLoopSelection;
};

struct QUICK_MENU {
  S16 numMenuItems;
  MENU_ITEM* pFirstItem;
  MENU_ITEM* pLastItem;
};

// Per nested level: last visible row, top row and selected row.
struct MENU_ITEM_RANGE {
  S32 s32Bottom;
  S32 s32Top;
  S32 s32Selected;
};

// Containers.
extern MENU_TAB s_mainMenuTabs[MENU_NUM_TABS];
extern S32 s_lastTabIndex;
extern SUB_MENU s_subMenus[MENU_NUM_SUB_MENUS];
extern S32 s_SubMenuIndex;
extern HOT_MENU s_hotMenus[MENU_NUM_HOT_MENUS];
extern USED_BY_ALL_HOT_MENUS s_savedHotMenuItems;
extern INFO_MENU_TYPE s_infoMenus[MENU_NUM_INFO_MENUS];
extern S32 s_InfoMenuIndex;
extern FLOATING_MENU_TYPE s_floatingMenus[MENU_NUM_FLOATING_MENUS];
extern SINGLE_CENTERED_MENU_TYPE s_singleCenteredMenus[1];
extern QUICK_MENU s_quickMenu;

// Menu state.
extern ACTIVE_MENU s_activeMenu;
extern MENU_ITEM* s_activeMenuList[MENU_MAX_ACTIVE_ITEMS];
extern S16 s_numActiveMenuItems;
extern S32 s_activeMenuItemIndex;
extern BOOLEAN s_bMenuItemActive;
extern S32 s_TopMenuItem;
extern S32 s_TopSubMenuItem;
extern S32 s_TopInfoMenuItem;
extern S32 s_TopFloatingMenuItem;
extern S32 s_TopSingleCenteredMenuItem;
extern S32 s_BottomMenuItem;
extern S32 s_BottomInfoMenuItem;
extern S32 s_currentTopOffset;
extern S32 s_currentSubMenuTopOffset;
extern S32 s_currentInfoMenuTopOffset;
extern S32 s_currentFloatingMenuTopOffset;
extern S32 s_currentSingleCenteredMenuTopOffset;
extern S32 s_activeTab;
extern U8 s_activeHotMenu;
extern S32 s_activeSubMenu[MENU_MAX_LEVELS];
extern S32 s_activeInfoMenu;
extern S32 s_activeFloatingMenu;
extern S32 s_activeSingleCenteredMenu;
extern S32 s_menuLevel;
extern ACTIVE_MENU s_callingMenu[MENU_MAX_LEVELS];
extern MENU_ITEM* s_subMenuCallingItem[MENU_MAX_LEVELS];
extern MENU_ITEM_RANGE MenuItemRange[MENU_MAX_LEVELS];
extern U32 s_u32LastMainMenuIndex;
extern BOOLEAN s_bConfirmActive;
extern BOOLEAN s_repeatActive;
extern BOOLEAN s_bShowMenuList;
extern BOOLEAN s_bMenuHidden;
extern BOOLEAN s_bReadoutMenuActivate;
extern BOOLEAN s_bQuickConfigMenuDisplayed;
extern BOOLEAN s_bActivatingMainMenu;
extern BOOLEAN s_bLoopSelections;
// The menu keys and the cursor are registered for the menu task (once, however
// many menus open over each other).
extern BOOLEAN s_bMenuKeysTaken;
extern TIMER_INFO* s_pExitTimer;
extern TICKS s_timer;
extern U32 s_u32LastCursorDown;
extern S32 s_s32MainMenuOffset;

// Helpers shared by the menu task's modules.
// Writes the open kind to s_activeMenu and CMNU (priority 2).
void T_MENU_vSetActiveMenu(ACTIVE_MENU eMenu);
// Takes the menu keys and the cursor (the quick-configuration set for the quick
// menu), unless an open menu holds them already.
void T_MENU_vTakeMenuKeys(BOOLEAN bQuickMenu);
// The current user level (CUSR); M_ADVANCED when it cannot be read.
[[nodiscard]] U32 T_MENU_u32UserLevel();
// The interface language (SLNG), 0 when unset or out of range.
[[nodiscard]] U32 T_MENU_u32Language();
// The text of a phrase in the current language ("" for a null phrase).
[[nodiscard]] const char* T_MENU_pcPhrase(MENU_NAME pPhrase);
// Frees every item of a list and empties it.
void T_MENU_vFreeList(MENU_ITEM** ppHead, MENU_ITEM** ppTail, S16* ps16Count);
// Refreshes every item of a list (value strings, with a forced fetch when asked).
void T_MENU_vRefreshList(MENU_ITEM* pFirst, BOOLEAN bForce);
// The single-centred list holds a copy of pItem only, shown or not; TRUE.
BOOLEAN T_MENU_bAddSingleCenteredMenu(const MENU_ITEM* pItem);
void T_MENU_vOpenSingleCenteredMenu(BOOLEAN bDisplayMenu, BOOLEAN bLoopSelection);
// The kinds whose rows come from a sub-menu slot (4 to 8 and 12).
[[nodiscard]] BOOLEAN T_MENU_bIsSubMenuKind(ACTIVE_MENU e);
// Reads CVEW / CVAS.
[[nodiscard]] LAYER_ID T_MENU_eCurrentView();
[[nodiscard]] SPLIT_WINDOW_TYPE T_MENU_eCurrentSplit();
// Test hook: empties every container and resets the state as at start.
void T_MENU_vTestReset();
