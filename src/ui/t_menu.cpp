// Menu task: the task loop, its messages, closing the menus and the functions
// other tasks call. It owns the menu containers and state (t_menu_state.h);
// registration, values and activation live in the sibling t_menu_* modules.
//
// Design: one thread (task MENUTASK) waits on the exit-key timer semaphore 89
// and on its mailbox semaphore 41 (mailbox 15, published as TMNU). Each mail
// is handled whole with RES_MENU (8) held, then released (acknowledged when
// the sender waits, else freed), so requests from one sender take effect in
// the order sent. Nothing is answered: senders see the result in CMNU, in the
// layers the task registers and in the keys it takes. Other tasks' calls into
// the menu task (activations, closing, reading a selection) take RES_MENU in
// their own thread, as do the view task's draw functions, so the state is
// never read half-changed.
#include "ui/t_menu.h"
#include "ui/t_menu_keys.h"

#include <cstring>
#include <initializer_list>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "navscreens/t_nav_group_state.h"
#include "platform/u_reset.h"
#include "nav/t_nav.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/language.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/runtime_error.h"
#include "ui/t_menu_state.h"
#include "ui/u_keyboard.h"
#include "generated/phrases/g_phrases_t_menu.h"
#include "runtime/l_testreset.h"

MENU_TAB s_mainMenuTabs[MENU_NUM_TABS];
S32 s_lastTabIndex;
SUB_MENU s_subMenus[MENU_NUM_SUB_MENUS];
S32 s_SubMenuIndex;
HOT_MENU s_hotMenus[MENU_NUM_HOT_MENUS];
USED_BY_ALL_HOT_MENUS s_savedHotMenuItems;
INFO_MENU_TYPE s_infoMenus[MENU_NUM_INFO_MENUS];
S32 s_InfoMenuIndex;
FLOATING_MENU_TYPE s_floatingMenus[MENU_NUM_FLOATING_MENUS];
SINGLE_CENTERED_MENU_TYPE s_singleCenteredMenus[1];
QUICK_MENU s_quickMenu;

ACTIVE_MENU s_activeMenu;
MENU_ITEM* s_activeMenuList[MENU_MAX_ACTIVE_ITEMS];
S16 s_numActiveMenuItems;
S32 s_activeMenuItemIndex;
BOOLEAN s_bMenuItemActive;
S32 s_TopMenuItem;
S32 s_TopSubMenuItem;
S32 s_TopInfoMenuItem;
S32 s_TopFloatingMenuItem;
S32 s_TopSingleCenteredMenuItem;
S32 s_BottomMenuItem;
S32 s_BottomInfoMenuItem;
S32 s_currentTopOffset;
S32 s_currentSubMenuTopOffset;
S32 s_currentInfoMenuTopOffset;
S32 s_currentFloatingMenuTopOffset;
S32 s_currentSingleCenteredMenuTopOffset;
S32 s_activeTab;
U8 s_activeHotMenu;
S32 s_activeSubMenu[MENU_MAX_LEVELS];
S32 s_activeInfoMenu;
S32 s_activeFloatingMenu;
S32 s_activeSingleCenteredMenu;
S32 s_menuLevel;
ACTIVE_MENU s_callingMenu[MENU_MAX_LEVELS];
MENU_ITEM* s_subMenuCallingItem[MENU_MAX_LEVELS];
MENU_ITEM_RANGE MenuItemRange[MENU_MAX_LEVELS];
U32 s_u32LastMainMenuIndex;
BOOLEAN s_bConfirmActive;
BOOLEAN s_repeatActive;
BOOLEAN s_bShowMenuList;
BOOLEAN s_bMenuHidden;
BOOLEAN s_bReadoutMenuActivate;
BOOLEAN s_bQuickConfigMenuDisplayed;
BOOLEAN s_bActivatingMainMenu;
BOOLEAN s_bLoopSelections;
BOOLEAN s_bMenuKeysTaken;
TIMER_INFO* s_pExitTimer;
TICKS s_timer;
U32 s_u32LastCursorDown;
S32 s_s32MainMenuOffset;

namespace {

constexpr S32 STATE_POINT_OF_SALE = 6;
constexpr S32 BIRDS_EYE_VIEW = 23;
constexpr S32 BIRDS_EYE_MENU_OFFSET = 38;

const MENU_NAME s_apUserModeChoices[] = {&PHRASE_MENU_NORMAL, &PHRASE_MENU_ADVANCED};
const U32 s_au32UserModeValues[] = {M_BASIC, M_ADVANCED};

void vFailStart(U32 u32Line, const char* pcText) {
  ERROR_error(__FILE__, u32Line, pcText);
  U_RESET_vReset();
}

// Closing with the release mask given; with bHoldExit the EXIT key stays with
// the menu task for a short while so that the press that closed the menu and
// presses right after it reach no other task.
void vRemoveMenus(BOOLEAN bWillPopNewMenu, U32 u32ReleaseMask, BOOLEAN bHoldExit) {
  (void)U_VIEW_bUnRegisterLayer(CONFIRM_MENU_LAYER);
  (void)U_VIEW_bUnRegisterLayer(SUB_MENU_LAYER);
  (void)U_VIEW_bUnRegisterLayer(MAIN_MENU_LAYER);
  (void)U_VIEW_bUnRegisterLayer(EXPRESS_MENU_LAYER);
  (void)U_KEYBOARD_bUnregisterKeys(M_MENU, u32ReleaseMask);
  s_bMenuKeysTaken = FALSE;
  // The hold-over timer belongs to the menu task, which alone handles its
  // expiry; a close requested from another thread gives EXIT up at once.
  if (bHoldExit && L_TASK_GetMyID() != MENUTASK) {
    (void)U_KEYBOARD_bUnregisterKeys(M_MENU, KEYMASK_EXIT);
  } else if (bHoldExit) {
    if (s_pExitTimer != nullptr) {
      (void)U_KEYBOARD_bUnregisterKeys(M_MENU, KEYMASK_EXIT);
    } else {
      s_pExitTimer = L_TIMER_Allocate();
      if (s_pExitTimer == nullptr) {
        (void)U_KEYBOARD_bUnregisterKeys(M_MENU, KEYMASK_EXIT);
      } else {
        (void)L_TIMER_Start(s_pExitTimer, MENU_EXIT_HOLD_MS, 0, SEMA_TIMER_EXIT_KEY);
      }
    }
  }
  if (s_activeMenu == EXPRESS_MENU && s_activeHotMenu < MENU_NUM_HOT_MENUS) {
    s_hotMenus[s_activeHotMenu].lastUsedMenuItem = s_activeMenuItemIndex;
  }
  if (s_activeMenuItemIndex >= 0 && s_activeMenuItemIndex < s_numActiveMenuItems &&
      s_activeMenuList[s_activeMenuItemIndex] != nullptr) {
    MENU_ITEM* pRow = s_activeMenuList[s_activeMenuItemIndex];
    if ((pRow->control == M_SUB_MENU || pRow->control == M_SUB_MENU_HOT) && pRow->parameters.subMenu.bIsActive) {
      pRow->parameters.subMenu.bIsActive = FALSE;
      pRow->value.RawData = 0;
    } else if ((pRow->control == M_ACTION_LIST || pRow->control == M_ACTION_LIST_SHRUNKEN) &&
               pRow->parameters.actionList.bIsActive) {
      pRow->parameters.actionList.bIsActive = FALSE;
      pRow->value.RawData = 0;
    }
  }
  s_repeatActive = FALSE;
  s_bConfirmActive = FALSE;
  s_menuLevel = 0;
  for (MENU_ITEM*& p : s_subMenuCallingItem) p = nullptr;
  if (!bWillPopNewMenu) T_MENU_vSetActiveMenu(NO_MENU);
}

void vEmptyContainers() {
  for (MENU_TAB& t : s_mainMenuTabs) {
    T_MENU_vFreeList(&t.pFirstItem, &t.pLastItem, &t.numMenuItems);
    t = MENU_TAB{};
  }
  for (SUB_MENU& s : s_subMenus) {
    T_MENU_vFreeList(&s.pFirstItem, &s.pLastItem, &s.numMenuItems);
    s = SUB_MENU{};
  }
  for (HOT_MENU& h : s_hotMenus) {
    T_MENU_vFreeList(&h.pFirstItem, &h.pLastItem, &h.numMenuItems);
    h = HOT_MENU{};
  }
  s_lastTabIndex = 0;
}

}  // namespace

void T_MENU_vSetActiveMenu(ACTIVE_MENU eMenu) {
  s_activeMenu = eMenu;
  (void)H_DATABASE_bUpdateValueS32(KEY_CMNU, eMenu, P_NORMAL);
}

void T_MENU_vTakeMenuKeys(BOOLEAN bQuickMenu) {
  // A second registration would outlive the one release at closing, and the
  // keys would stay with the menu task after every menu is gone.
  if (s_bMenuKeysTaken) return;
  s_bMenuKeysTaken = TRUE;
  if (bQuickMenu) {
    (void)U_KEYBOARD_bRegisterKeys(M_MENU, MENU_QUICK_KEYS_MASK, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_CONTRAST);
  } else {
    (void)U_KEYBOARD_bRegisterKeys(M_MENU, MENU_KEYS_MASK, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_MENU);
  }
  (void)U_KEYBOARD_bRegisterKeys(M_MENU, KEYMASK_CURSOR, KEY_CHANGE, TRUE, TRUE, CURSOR_4, REGISTER_MENU);
}

U32 T_MENU_u32UserLevel() {
  U32 u32Level = M_BASIC;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_CUSR, &u32Level, &bValid) || !bValid) return M_BASIC;
  return u32Level;
}

U32 T_MENU_u32Language() { return nCurrentLanguage(); }

const char* T_MENU_pcPhrase(MENU_NAME pPhrase) {
  if (pPhrase == nullptr) return "";
  const char* pc = (*pPhrase)[T_MENU_u32Language()];
  if (pc == nullptr) pc = (*pPhrase)[0];
  return pc != nullptr ? pc : "";
}

LAYER_ID T_MENU_eCurrentView() {
  S32 s32 = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchS32(KEY_CVEW, &s32, &bValid) || !bValid) return NO_VIEW_PRIORITY;
  return static_cast<LAYER_ID>(s32);
}

SPLIT_WINDOW_TYPE T_MENU_eCurrentSplit() {
  S32 s32 = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchS32(KEY_CVAS, &s32, &bValid) || !bValid) return NO_SPLIT_WINDOW;
  return static_cast<SPLIT_WINDOW_TYPE>(s32);
}

namespace {
// The floating, quick, single-centred and saved express rows.
void vFreeNamedMenus() {
  for (FLOATING_MENU_TYPE& f : s_floatingMenus) {
    T_MENU_vFreeList(&f.pFirstItem, &f.pLastItem, &f.numMenuItems);
    f = FLOATING_MENU_TYPE{};
  }
  T_MENU_vFreeList(&s_quickMenu.pFirstItem, &s_quickMenu.pLastItem, &s_quickMenu.numMenuItems);
  T_MENU_vFreeList(&s_singleCenteredMenus[0].pFirstItem, &s_singleCenteredMenus[0].pLastItem,
                   &s_singleCenteredMenus[0].numMenuItems);
  s_singleCenteredMenus[0] = SINGLE_CENTERED_MENU_TYPE{};
  T_MENU_vFreeList(&s_savedHotMenuItems.pFirstItem, &s_savedHotMenuItems.pLastItem,
                   &s_savedHotMenuItems.numMenuItems);
}
}  // namespace

void T_MENU_vInit() {
  if (L_MBOX_GetSema(M_MENU) == 0) (void)L_MBOX_DefineSema(M_MENU, SEMA_MBOX_MENU);
  if (H_DATABASE_bUpdateEverythingU32(KEY_TMNU, M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    vFailStart(__LINE__, "Somebody else registered the Menu Task Maibox");
  }
  L_MUTEX_GUARD guard(RES_MENU);
  s_activeMenu = NO_MENU;
  s_activeMenuItemIndex = 0;
  s_bConfirmActive = FALSE;
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_SLNG, KEY_CVEW, KEY_CVAS, KEY_KVCS})
    (void)H_DATABASE_bRegisterForDataWithConditions(id, M_MENU, TRUE, FALSE, FALSE);
  (void)H_DATABASE_bUpdateEverythingS32(KEY_CMNU, NO_MENU, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  for (S32 i = 0; i < static_cast<S32>(MENU_NUM_INFO_MENUS); ++i) s_infoMenus[i].pInfoMenuName = nullptr;
  vFreeNamedMenus();
  s_SubMenuIndex = 0;
  s_InfoMenuIndex = 0;
  s_bActivatingMainMenu = FALSE;
  s_s32MainMenuOffset = 0;
}

void T_MENU_vTestReset() {
  L_MUTEX_GUARD guard(RES_MENU);
  vEmptyContainers();
  for (INFO_MENU_TYPE& i : s_infoMenus) {
    T_MENU_vFreeList(&i.pFirstItem, &i.pLastItem, &i.numMenuItems);
    i = INFO_MENU_TYPE{};
  }
  vFreeNamedMenus();
  if (s_pExitTimer != nullptr) {
    (void)L_TIMER_Stop(s_pExitTimer);
    (void)L_TIMER_Release(s_pExitTimer);
    s_pExitTimer = nullptr;
  }
  s_numActiveMenuItems = 0;
  s_activeTab = 0;
  s_activeHotMenu = 0;
  s_menuLevel = 0;
  s_TopMenuItem = s_TopSubMenuItem = s_BottomMenuItem = 0;
  s_bMenuHidden = FALSE;
  s_bShowMenuList = TRUE;
  s_bQuickConfigMenuDisplayed = FALSE;
  s_repeatActive = FALSE;
  s_bMenuKeysTaken = FALSE;
}
TEST_RESET(TEST_RESET_UI + 2, T_MENU_vTestReset);

void T_MENU_vHandleExitTimer() {
  if (s_pExitTimer == nullptr) return;
  (void)U_KEYBOARD_bUnregisterKeys(M_MENU, KEYMASK_EXIT);
  (void)L_TIMER_Release(s_pExitTimer);
  s_pExitTimer = nullptr;
}

void T_MENU_vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
  const FOURCHARID id = pMsg->FourCharId;
  if (id == KEY_SLNG || id == KEY_CUSR || id == KEY_KVCS) {
    if (id == KEY_KVCS && T_NAV_bGPSDetected()) (void)L_SEMA_Signal(SEMA_GPS_DETECTED);
    T_MENU_vUpdateActiveMenuList();
  } else if (id == KEY_CVAS) {
    if (s_activeMenu == EXPRESS_MENU) T_MENU_vUpdateActiveHotMenu();
  } else if (id == KEY_CVEW) {
    if (s_activeMenu == EXPRESS_MENU) T_MENU_vUpdateActiveHotMenu();
    s_s32MainMenuOffset = (pMsg->dbValue.s32Val == BIRDS_EYE_VIEW) ? BIRDS_EYE_MENU_OFFSET : 0;
  }
}

void T_MENU_vHandleRunSystem() {
  S32 s32State = 0;
  U32 u32Level = M_ADVANCED;
  BOOLEAN bValid = FALSE;
  const BOOLEAN bPointOfSale =
      (H_DATABASE_bFetchS32(KEY_CCST, &s32State, &bValid) && bValid && s32State == STATE_POINT_OF_SALE) ? TRUE : FALSE;
  bValid = FALSE;
  if (bPointOfSale || !H_DATABASE_bFetchU32(KEY_SUSR, &u32Level, &bValid) || !bValid) u32Level = M_ADVANCED;
  (void)H_DATABASE_bUpdateValueU32(KEY_CUSR, u32Level, P_NORMAL);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_CUSR, M_MENU, TRUE, FALSE, FALSE);
  (void)U_KEYBOARD_bRegisterKeys(M_MENU, KEYMASK_MENU, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_EXCLUSIVE);
  (void)U_MENU_bRegisterMainSelectorMenu(&PHRASE_MENU_USER_MODE, &PHRASE_MENU_SETUP, MENU_USER_MODE, KEY_CUSR, 2,
                                         s_apUserModeChoices, s_au32UserModeValues, M_BASIC);
}

void T_MENU_vHandleShutdown() {
  const U32 u32Saved = (T_MENU_u32UserLevel() == M_ADVANCED) ? M_ADVANCED : M_BASIC;
  (void)H_DATABASE_bUpdateValueU32(KEY_SUSR, u32Saved, P_NORMAL);
  T_MENU_vDoRemoveMenus(FALSE);
  (void)U_KEYBOARD_bUnregisterKeys(M_MENU, KEYMASK_MENU);
}

void T_MENU_vHandleKeys(GENERIC_MESSAGE* pMsg) {
  const auto* pKey = reinterpret_cast<const MSG_KEY_CHANGE*>(pMsg);
  if (s_pExitTimer != nullptr) {
    // The EXIT press that closed a menu, and presses right after it, stay here.
    if (pKey->key == KEYMASK_EXIT) return;
    (void)U_KEYBOARD_bUnregisterKeys(M_MENU, KEYMASK_EXIT);
    (void)L_TIMER_Stop(s_pExitTimer);
    (void)L_TIMER_Release(s_pExitTimer);
    s_pExitTimer = nullptr;
    (void)L_SEMA_SetPending(SEMA_TIMER_EXIT_KEY);
  }
  T_MENU_vDispatchKey(pKey);
}

void T_MENU_vHideMenus() { s_bMenuHidden = TRUE; }
void T_MENU_vRestoreMenus() { s_bMenuHidden = FALSE; }

void T_MENU_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  L_MUTEX_GUARD guard(RES_MENU);
  switch (pMsg->Cmd) {
    case CMD_ID_SHUTDOWN:
      T_MENU_vHandleShutdown();
      break;
    case CMD_ID_NEW_DATA:
      T_MENU_vHandleNewData(reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg));
      break;
    case CMD_ID_RESET_POS:
      s_activeTab = 0;
      for (S32 i = 0; i <= s_lastTabIndex && i < static_cast<S32>(MENU_NUM_TABS); ++i) {
        if (s_mainMenuTabs[i].bTabActive) {
          s_activeTab = i;
          break;
        }
      }
      (void)H_DATABASE_bUpdateValueU32(KEY_CUSR, M_ADVANCED, P_NORMAL);
      if (s_activeMenu != QUICK_SETUP_MENU) T_MENU_vDoRemoveMenus(FALSE);
      break;
    case CMD_ID_REGISTER_MENU_TAB:
      T_MENU_vRegisterMenuTab(reinterpret_cast<const MSG_ADD_MENU_TAB*>(pMsg));
      break;
    case CMD_ID_REGISTER_MENU_ITEM:
      T_MENU_vRegisterMenuItem(reinterpret_cast<const MSG_ADD_MENU_ITEM*>(pMsg));
      break;
    case CMD_ID_REGISTER_SUB_MENU:
      T_MENU_vRegisterSubMenu(reinterpret_cast<const MSG_ADD_SUB_MENU*>(pMsg));
      break;
    case CMD_ID_REGISTER_HOT_MENU:
      T_MENU_vRegisterHotMenu(reinterpret_cast<const MSG_ADD_HOT_MENU*>(pMsg));
      break;
    case CMD_ID_REGISTER_INFO_MENU:
      T_MENU_vRegisterInfoMenu(reinterpret_cast<const MSG_ADD_INFO_MENU*>(pMsg));
      break;
    case CMD_ID_REGISTER_FLOATING_MENU:
      T_MENU_vRegisterFloatingMenu(reinterpret_cast<const MSG_ADD_FLOATING_MENU*>(pMsg));
      break;
    case CMD_ID_UNREGISTER_FLOATING_MENU:
      T_MENU_vUnregisterFloatingMenu(reinterpret_cast<const MSG_REMOVE_FLOATING_MENU*>(pMsg));
      break;
    case CMD_ID_REGISTER_FLOATING_MENU_ITEM:
      T_MENU_vRegisterFloatingMenuItem(reinterpret_cast<const MSG_ADD_MENU_ITEM*>(pMsg));
      break;
    case CMD_ID_ACTIVATE_FLOATING_MENU:
      T_MENU_vActivateFloatingMenu(reinterpret_cast<const MSG_ACTIVATE_FLOATING_MENU*>(pMsg));
      (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
      break;
    case CMD_ID_UNREGISTER_SINGLE_CENTERED_MENU:
      T_MENU_vUnregisterSingleCenteredMenu(reinterpret_cast<const MSG_REMOVE_SINGLE_CENTERED_MENU*>(pMsg));
      break;
    case CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM:
      T_MENU_vRegisterSingleCenteredMenuItem(reinterpret_cast<const MSG_ADD_SINGLE_CENTERED_MENU_ITEM*>(pMsg));
      break;
    case CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU:
      T_MENU_vActivateSingleCenteredMenu(reinterpret_cast<const MSG_ACTIVATE_SINGLE_CENTERED_MENU*>(pMsg));
      (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
      break;
    case CMD_ID_UNREGISTER_MENU_TAB:
      T_MENU_vUnregisterMenuTab(reinterpret_cast<const MSG_REMOVE_TAB*>(pMsg));
      break;
    case CMD_ID_UNREGISTER_MENU_ITEM:
      T_MENU_vUnregisterMenuItem(reinterpret_cast<const MSG_REMOVE_MENU*>(pMsg));
      break;
    case CMD_ID_ACTIVATE_INFO_MENU:
      T_MENU_vActivateInfoMenu(reinterpret_cast<const MSG_ACTIVATE_INFO_MENU*>(pMsg));
      (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
      break;
    case CMD_ID_CLEAR_MENU:
      T_MENU_vDoRemoveMenus(FALSE);
      T_NAV_GROUP_vShutdown();
      break;
    case CMD_ID_HIDE_MENU:
      T_MENU_vHideMenus();
      break;
    case CMD_ID_RESTORE_MENU:
      T_MENU_vRestoreMenus();
      break;
    case CMD_ID_KEY_CHANGE:
      T_MENU_vHandleKeys(pMsg);
      break;
    case CMD_ID_RUN_SYSTEM:
      T_MENU_vHandleRunSystem();
      break;
    default:
      break;
  }
}

void T_MENU_vMain() {
  T_MENU_vInit();
  static constexpr SEMA s_aWaitList[] = {SEMA_TIMER_EXIT_KEY, SEMA_MBOX_MENU, 0};
  for (;;) {
    const SEMA sFired = L_SEMA_WaitMultiple(s_aWaitList);
    if (sFired < 0) L_TASK_vExitIfTerminated();
    if (sFired == SEMA_TIMER_EXIT_KEY) {
      L_MUTEX_GUARD guard(RES_MENU);
      T_MENU_vHandleExitTimer();
    }
    if (sFired != SEMA_MBOX_MENU) continue;
    for (;;) {
      auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_MENU));
      if (pMsg == nullptr) break;
      T_MENU_vHandleMessage(pMsg);
      H_MEMORY_vDumpMail(&pMsg->msghdr);
    }
  }
}

void T_MENU_vDoRemoveMenus(BOOLEAN bWillPopNewMenu) {
  L_MUTEX_GUARD guard(RES_MENU);
  vRemoveMenus(bWillPopNewMenu, MENU_KEYS_RELEASE_MASK, TRUE);
}

void T_MENU_vRemoveMenus() { T_MENU_vDoRemoveMenus(FALSE); }

void T_MENU_vDoRemoveSingleCenteredMenu() {
  L_MUTEX_GUARD guard(RES_MENU);
  vRemoveMenus(FALSE, MENU_SINGLE_CENTERED_RELEASE_MASK, FALSE);
}

void T_MENU_vGetSelection(MENU_NAME pMenuTitle, char* pSelection) {
  L_MUTEX_GUARD guard(RES_MENU);
  if (s_activeMenu != SINGLE_CENTERED_MENU || pSelection == nullptr) return;
  if (s_activeMenuItemIndex < 0 || s_activeMenuItemIndex >= s_numActiveMenuItems) return;
  MENU_ITEM* pItem = s_activeMenuList[s_activeMenuItemIndex];
  if (pItem == nullptr || pItem->pMenuTitle != pMenuTitle) return;
  T_MENU_vUpdateDisplayStrings(pItem, TRUE);
  std::memcpy(pSelection, pItem->value_string, sizeof pItem->value_string);
  pSelection[sizeof pItem->value_string - 1] = '\0';
}

void T_MENU_vRemoveHotMenuListIfActive(MENU_NAME pMenuTitle) {
  L_MUTEX_GUARD guard(RES_MENU);
  if (s_activeMenu != EXPRESS_MENU || s_bShowMenuList) return;
  if (s_activeMenuItemIndex < 0 || s_activeMenuItemIndex >= s_numActiveMenuItems) return;
  const MENU_ITEM* pItem = s_activeMenuList[s_activeMenuItemIndex];
  if (pItem != nullptr && pItem->pMenuTitle == pMenuTitle) vRemoveMenus(FALSE, MENU_KEYS_RELEASE_MASK, TRUE);
}

void T_MENU_vUpdateActivateMenu(ACTIVE_MENU activeMenu) {
  L_MUTEX_GUARD guard(RES_MENU);
  if (activeMenu != NO_MENU) vRemoveMenus(TRUE, MENU_KEYS_RELEASE_MASK, TRUE);
  T_MENU_vSetActiveMenu(activeMenu);
}
