// Menu task: owns every menu of the interface, takes the registrations of the
// other subsystems, opens and closes menus, keeps the rows of the open menu and
// publishes which menu is open in CMNU. The functions here that other tasks
// call run in the caller's thread and take the menu mutex (RES_MENU) there.
#pragma once

#include "runtime/l_types.h"
#include "ui/u_menu.h"

// The menu kind that is open, mirrored in CMNU.
enum ACTIVE_MENU : S32 {
  NO_MENU = 0,
  QUICK_SETUP_MENU = 1,
  EXPRESS_MENU = 2,
  MAIN_MENU = 3,
  EXPRESS_SUB_MENU = 4,
  MAIN_SUB_MENU = 5,
  MAIN_SUB_MENU_1 = 6,
  MAIN_SUB_MENU_2 = 7,
  MAIN_SUB_MENU_3 = 8,
  INFO_MENU = 9,
  FLOATING_MENU = 10,
  SINGLE_CENTERED_MENU = 11,
  INFO_SUB_MENU = 12,
  MAIN_GRP_MENU = 13
};

// The task's entry.
void T_MENU_vMain();

// Start-up of the task's state and keys (the first step of T_MENU_vMain).
void T_MENU_vInit();
// Handles one mailbox message with the menu mutex held; does not release it.
void T_MENU_vHandleMessage(GENERIC_MESSAGE* pMsg);
// The exit-key timer expired: gives up EXIT.
void T_MENU_vHandleExitTimer();

void T_MENU_vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
void T_MENU_vHandleRunSystem();
void T_MENU_vHandleShutdown();
void T_MENU_vHandleKeys(GENERIC_MESSAGE* pMsg);
void T_MENU_vHideMenus();
void T_MENU_vRestoreMenus();

// Closing the menus; bWillPopNewMenu keeps the open kind (a new menu follows).
void T_MENU_vDoRemoveMenus(BOOLEAN bWillPopNewMenu);
void T_MENU_vRemoveMenus();
void T_MENU_vDoRemoveSingleCenteredMenu();
// Copies the value text of the open single-centred menu's item titled
// pMenuTitle (at most 32 bytes with the terminator).
void T_MENU_vGetSelection(MENU_NAME pMenuTitle, char* pSelection);
void T_MENU_vRemoveHotMenuListIfActive(MENU_NAME pMenuTitle);
void T_MENU_vUpdateActivateMenu(ACTIVE_MENU activeMenu);

// Activation (from the keys, from commands and from other tasks).
void T_MENU_vActivateHotMenu();
void T_MENU_vActivateMainMenu();
void T_MENU_vActivateSpecifiedHotMenu(U32 u32View);
void T_MENU_vActivateQuickMenu();
void T_MENU_vActivateSubMenu(S32 subMenuID);
void T_MENU_vActiveSubMenuByMenuName(MENU_NAME pSubMenuName);
// The sub-menu slot that choice u32Choice of a sub-menu row opens; -1 for a
// row of another kind or a choice it does not have.
[[nodiscard]] S32 T_MENU_s32ChoiceSubMenu(const MENU_ITEM* pRow, U32 u32Choice);
void T_MENU_vActivateInfoMenu(const MSG_ACTIVATE_INFO_MENU* pMsg);
void T_MENU_vActivateFloatingMenu(const MSG_ACTIVATE_FLOATING_MENU* pMsg);
void T_MENU_vActivateSingleCenteredMenu(const MSG_ACTIVATE_SINGLE_CENTERED_MENU* pMsg);
// Leaves one nested level (EXIT in a sub menu).
void T_MENU_vReturnFromSubMenu();
void T_MENU_vUpdateActiveHotMenu();

// The rows of the open menu and its scroll window.
void T_MENU_vUpdateActiveMenuList();
void T_MENU_vUpdateBottomMenuIndex(U8 u8MaxMenuItems, S32* ps32TopIndex);
[[nodiscard]] BOOLEAN T_MENU_bMoveUpMenuList(U8 u8MaxMenuItems);
[[nodiscard]] BOOLEAN T_MENU_bMoveDownMenuList(U8 u8MaxMenuItems);

// Registration inside the menu task.
[[nodiscard]] MENU_ITEM* T_MENU_pMenuItemInitEntry(const MSG_ADD_MENU_ITEM* pMessage);
[[nodiscard]] BOOLEAN T_MENU_bInsertItem(MENU_ITEM** ppHead, MENU_ITEM** ppTail, MENU_ITEM* pNew);
[[nodiscard]] BOOLEAN T_MENU_bDeleteItem(MENU_ITEM** ppHead, MENU_ITEM** ppTail, MENU_NAME pDelete);
void T_MENU_vRegisterMenuTab(const MSG_ADD_MENU_TAB* pMsg);
void T_MENU_vRegisterMenuItem(const MSG_ADD_MENU_ITEM* pMsg);
void T_MENU_vRegisterSubMenu(const MSG_ADD_SUB_MENU* pMsg);
void T_MENU_vRegisterHotMenu(const MSG_ADD_HOT_MENU* pMsg);
void T_MENU_vRegisterInfoMenu(const MSG_ADD_INFO_MENU* pMsg);
void T_MENU_vRegisterFloatingMenu(const MSG_ADD_FLOATING_MENU* pMsg);
void T_MENU_vRegisterFloatingMenuItem(const MSG_ADD_MENU_ITEM* pMsg);
void T_MENU_vRegisterSingleCenteredMenuItem(const MSG_ADD_SINGLE_CENTERED_MENU_ITEM* pMsg);
void T_MENU_vUnregisterMenuTab(const MSG_REMOVE_TAB* pMsg);
void T_MENU_vUnregisterMenuItem(const MSG_REMOVE_MENU* pMsg);
void T_MENU_vUnregisterFloatingMenu(const MSG_REMOVE_FLOATING_MENU* pMsg);
void T_MENU_vUnregisterSingleCenteredMenu(const MSG_REMOVE_SINGLE_CENTERED_MENU* pMsg);

// Item values.
void T_MENU_vUpdateDisplayStrings(MENU_ITEM* currentItem, BOOLEAN bForceUpdate);
[[nodiscard]] U8 T_MENU_u8FindPrecision(float stepValue);
[[nodiscard]] BOOLEAN T_MENU_bIncrementValue(DATA_TYPE dataType, DB_DATA_TYPE* value, DB_DATA_TYPE* unitsValue,
                                             DATA_FORMAT dataFormat, UNIT_TYPE currentUnits, DB_DATA_TYPE maxValue,
                                             DB_DATA_TYPE stepValue, U32 u32Count);
[[nodiscard]] BOOLEAN T_MENU_bDecrementValue(DATA_TYPE dataType, DB_DATA_TYPE* value, DB_DATA_TYPE* unitsValue,
                                             DATA_FORMAT dataFormat, UNIT_TYPE currentUnits, DB_DATA_TYPE minValue,
                                             DB_DATA_TYPE stepValue, U32 u32Count);
[[nodiscard]] STEP_LEVEL T_MENU_eGetStepLevel(float val, float lowerStep, float upperStep, U32* increment,
                                              BOOLEAN bUp);
// Writes an item's value back to its settings key at the normal priority.
void T_MENU_vWriteValue(const MENU_ITEM* pItem);

// The menu layers' draw functions.
void T_MENU_vDrawMainMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_MENU_vDrawHotMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_MENU_vDrawSubMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_MENU_vDrawQuickMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_MENU_vDrawConfirmMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// The menu task's own phrases.
extern const char* const PHRASE_MENU_SETUP[MENU_NUM_LANGUAGES];
extern const char* const PHRASE_MENU_USER_MODE[MENU_NUM_LANGUAGES];
extern const char* const PHRASE_MENU_NORMAL[MENU_NUM_LANGUAGES];
extern const char* const PHRASE_MENU_ADVANCED[MENU_NUM_LANGUAGES];
extern const char* const PHRASE_MENU_HIDDEN[MENU_NUM_LANGUAGES];
extern const char* const PHRASE_MENU_INSTALLATION[MENU_NUM_LANGUAGES];
// The notes of a refused installation sub menu and of a menu open elsewhere.
extern const char* const PHRASE_MENU_RADAR_VIEW_NOTE[MENU_NUM_LANGUAGES];
extern const char* const PHRASE_NETWORK_MENU_OPEN[MENU_NUM_LANGUAGES];
extern const char* const PHRASE_MENU_TRIGGER_DELAY[MENU_NUM_LANGUAGES];
extern const char* const PHRASE_MENU_MANUAL_TUNE[MENU_NUM_LANGUAGES];
extern const char* const PHRASE_MENU_TUNE[MENU_NUM_LANGUAGES];
extern const char* const PHRASE_MENU_SELECT_READOUTS[MENU_NUM_LANGUAGES];
