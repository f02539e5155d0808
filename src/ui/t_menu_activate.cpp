// Menu activation, nesting and the row list: opening each menu kind, pushing
// and leaving up to four nested sub-menu levels, and rebuilding the visible
// rows (only those of the user level) with their scroll window whenever the
// open menu or its contents change. Called in the menu task and, for the
// express-menu and quick-menu activations, from other tasks; every entry point
// takes RES_MENU (it nests). Invariants: s_numActiveMenuItems <= 60; the
// selection and the window lie within the rows; s_menuLevel <= 4.
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "radar/t_radar_menu.h"
#include "radar/t_radar_view.h"
#include "n2k/gui_readout_standin.h"
#include "nav/t_nav_alarm.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "ui/t_menu.h"
#include "ui/t_menu_state.h"
#include "ui/u_keyboard.h"

namespace {

constexpr S32 READOUT_VIEW_FIRST = 67;
constexpr S32 READOUT_VIEW_LAST = 70;

void vRegisterLayer(DRAW_FUNCTION* pfnDraw, LAYER_ID eLayer) {
  (void)U_VIEW_bRegisterLayer(pfnDraw, eLayer, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
}

MENU_ITEM* pSelectedRow() {
  if (s_activeMenuItemIndex < 0 || s_activeMenuItemIndex >= s_numActiveMenuItems) return nullptr;
  return s_activeMenuList[s_activeMenuItemIndex];
}

S32* ps32TopIndex() { return T_MENU_bIsSubMenuKind(s_activeMenu) ? &s_TopSubMenuItem : &s_TopMenuItem; }

// A fresh menu: no row of the previous one counts as "selected before".
void vForgetRows() { s_numActiveMenuItems = 0; }

BOOLEAN bInList(const MENU_ITEM* pFirst, const MENU_ITEM* pItem) {
  for (const MENU_ITEM* p = pFirst; p != nullptr; p = p->pNextMenu) {
    if (p == pItem) return TRUE;
  }
  return FALSE;
}

// The first express slot of the view whose side is the one given or full screen.
S32 s32FindHotMenu(LAYER_ID eView, SPLIT_WINDOW_TYPE eSide, BOOLEAN bFullMatches) {
  for (S32 i = 0; i < static_cast<S32>(MENU_NUM_HOT_MENUS); ++i) {
    const HOT_MENU& h = s_hotMenus[i];
    if (h.view == 0 || h.view != eView) continue;
    if (h.type == eSide || (bFullMatches && h.type == SPLIT_FULL_WINDOW)) return i;
  }
  return -1;
}

void vOpenHotSlot(S32 s32Slot) {
  vForgetRows();
  s_activeMenuItemIndex = s_hotMenus[s32Slot].lastUsedMenuItem;
  s_activeHotMenu = static_cast<U8>(s32Slot);
  T_MENU_vSetActiveMenu(EXPRESS_MENU);
  s_bMenuItemActive = TRUE;
  s_TopMenuItem = 0;
  T_MENU_vUpdateActiveMenuList();
  T_MENU_vRefreshList(s_hotMenus[s32Slot].pFirstItem, TRUE);
  vRegisterLayer(T_MENU_vDrawHotMenuLayer, EXPRESS_MENU_LAYER);
}

// The container whose list the open kind shows.
const MENU_ITEM* pContainerFirst() {
  switch (s_activeMenu) {
    case EXPRESS_MENU:
      return s_hotMenus[s_activeHotMenu].pFirstItem;
    case MAIN_MENU:
      return s_mainMenuTabs[s_activeTab].pFirstItem;
    case INFO_MENU:
      return s_infoMenus[s_activeInfoMenu].pFirstItem;
    default:
      return nullptr;
  }
}

void vAddRows(const MENU_ITEM* pFirst, U32 u32Level, BOOLEAN bTestLevel, BOOLEAN bActiveOnly) {
  for (const MENU_ITEM* p = pFirst; p != nullptr && s_numActiveMenuItems < static_cast<S16>(MENU_MAX_ACTIVE_ITEMS);
       p = p->pNextMenu) {
    if (bTestLevel && static_cast<U32>(p->activeLevel) > u32Level) continue;
    if (bActiveOnly && !p->bActive) continue;
    s_activeMenuList[s_numActiveMenuItems++] = const_cast<MENU_ITEM*>(p);
  }
}

void vRecomputeTabs(U32 u32Level) {
  s_lastTabIndex = 0;
  for (S32 i = 0; i < static_cast<S32>(MENU_NUM_TABS); ++i) {
    MENU_TAB& t = s_mainMenuTabs[i];
    t.bTabActive = (t.pTabTitle != nullptr && u32Level >= static_cast<U32>(t.activeLevel)) ? TRUE : FALSE;
    if (t.bTabActive) s_lastTabIndex = i;
  }
  // A tab that the user level now hides gives way to the first shown one.
  if (!s_mainMenuTabs[s_activeTab].bTabActive) {
    for (S32 i = 0; i < static_cast<S32>(MENU_NUM_TABS); ++i) {
      if (s_mainMenuTabs[i].bTabActive) {
        s_activeTab = i;
        break;
      }
    }
  }
}

}  // namespace

void T_MENU_vRefreshList(MENU_ITEM* pFirst, BOOLEAN bForce) {
  for (MENU_ITEM* p = pFirst; p != nullptr; p = p->pNextMenu) T_MENU_vUpdateDisplayStrings(p, bForce);
}

void T_MENU_vUpdateBottomMenuIndex(U8 u8MaxMenuItems, S32* ps32TopIndex) {
  const S32 n = s_numActiveMenuItems;
  const S32 m = u8MaxMenuItems;
  if (n == 0) {
    s_BottomMenuItem = *ps32TopIndex;
  } else if (n < m) {
    s_BottomMenuItem = *ps32TopIndex + n - 1;
  } else {
    s_BottomMenuItem = *ps32TopIndex + m - 1;
    if (s_BottomMenuItem > n - 1) {
      s_BottomMenuItem = n - 1;
      *ps32TopIndex = n - m;
    }
  }
}

BOOLEAN T_MENU_bMoveUpMenuList(U8 u8MaxMenuItems) {
  L_MUTEX_GUARD guard(RES_MENU);
  S32* pTop = ps32TopIndex();
  if (s_activeMenuItemIndex <= 0) {
    if (s_activeMenu != MAIN_MENU) return FALSE;
    s_activeMenuItemIndex = 0;
    *pTop = 0;
    s_bMenuItemActive = FALSE;
    T_MENU_vUpdateBottomMenuIndex(u8MaxMenuItems, pTop);
    return TRUE;
  }
  if (s_activeMenuItemIndex == *pTop) --*pTop;
  --s_activeMenuItemIndex;
  T_MENU_vUpdateBottomMenuIndex(u8MaxMenuItems, pTop);
  return TRUE;
}

BOOLEAN T_MENU_bMoveDownMenuList(U8 u8MaxMenuItems) {
  L_MUTEX_GUARD guard(RES_MENU);
  S32* pTop = ps32TopIndex();
  if (s_numActiveMenuItems == 0) return FALSE;
  if (s_activeMenuItemIndex >= s_numActiveMenuItems - 1) return FALSE;
  if (s_activeMenuItemIndex >= s_BottomMenuItem) ++*pTop;
  ++s_activeMenuItemIndex;
  T_MENU_vUpdateBottomMenuIndex(u8MaxMenuItems, pTop);
  return TRUE;
}

void T_MENU_vUpdateActiveMenuList() {
  L_MUTEX_GUARD guard(RES_MENU);
  // The row selected before the rebuild, if the old rows still name one.
  MENU_ITEM* pBefore = pSelectedRow();
  const BOOLEAN bHadRows = (s_numActiveMenuItems > 0) ? TRUE : FALSE;
  s_bLoopSelections = FALSE;
  s_numActiveMenuItems = 0;
  const U32 u32Level = T_MENU_u32UserLevel();
  const BOOLEAN bSub = T_MENU_bIsSubMenuKind(s_activeMenu);

  switch (s_activeMenu) {
    case QUICK_SETUP_MENU:
      vAddRows(s_quickMenu.pFirstItem, u32Level, FALSE, FALSE);
      s_TopMenuItem = 0;
      s_BottomMenuItem = (s_numActiveMenuItems < MENU_QUICK_VISIBLE_ROWS ? s_numActiveMenuItems : MENU_QUICK_VISIBLE_ROWS) - 1;
      return;
    case EXPRESS_MENU:
      vAddRows(s_hotMenus[s_activeHotMenu].pFirstItem, u32Level, TRUE, FALSE);
      break;
    case MAIN_MENU:
      vRecomputeTabs(u32Level);
      vAddRows(s_mainMenuTabs[s_activeTab].pFirstItem, u32Level, TRUE, FALSE);
      break;
    case INFO_MENU:
      vAddRows(s_infoMenus[s_activeInfoMenu].pFirstItem, u32Level, TRUE, TRUE);
      break;
    case FLOATING_MENU:
      vAddRows(s_floatingMenus[s_activeFloatingMenu].pFirstItem, u32Level, TRUE, TRUE);
      s_activeMenuItemIndex = 0;
      s_currentFloatingMenuTopOffset = 0;
      s_TopFloatingMenuItem = 0;
      s_TopMenuItem = 0;
      break;
    case SINGLE_CENTERED_MENU:
      vAddRows(s_singleCenteredMenus[0].pFirstItem, u32Level, TRUE, TRUE);
      s_activeMenuItemIndex = 0;
      s_currentSingleCenteredMenuTopOffset = 0;
      s_TopSingleCenteredMenuItem = 0;
      s_TopMenuItem = 0;
      s_bLoopSelections = s_singleCenteredMenus[0].bLoopSelection;
      break;
    default:
      if (bSub && s_menuLevel > 0) {
        const SUB_MENU& sub = s_subMenus[s_activeSubMenu[s_menuLevel - 1]];
        vAddRows(sub.pFirstItem, u32Level, TRUE, FALSE);
        if (sub.numMenuItems == 0) {
          s_activeMenuItemIndex = 0;
          s_TopSubMenuItem = 0;
        }
      }
      break;
  }

  // Keeping the selection.
  const S32 n = s_numActiveMenuItems;
  if (s_activeMenu == EXPRESS_MENU || s_activeMenu == MAIN_MENU || s_activeMenu == INFO_MENU) {
    MENU_ITEM* pTarget = pBefore;
    BOOLEAN bKnown = bHadRows;
    if (s_menuLevel < static_cast<S32>(MENU_MAX_LEVELS) && s_subMenuCallingItem[s_menuLevel] != nullptr) {
      // Back from a sub menu: the row that opened it.
      pTarget = s_subMenuCallingItem[s_menuLevel];
      s_subMenuCallingItem[s_menuLevel] = nullptr;
      bKnown = TRUE;
    }
    if (!bKnown || pTarget == nullptr) {
      if (!bKnown && s_activeMenuItemIndex >= 0 && s_activeMenuItemIndex < n) {
        // A fresh menu keeps the selection its opener chose.
      } else {
        s_activeMenuItemIndex = 0;
      }
    } else {
      S32 s32Found = -1;
      for (S32 i = 0; i < n && s32Found < 0; ++i) s32Found = (s_activeMenuList[i] == pTarget) ? i : -1;
      if (s32Found >= 0) {
        s_activeMenuItemIndex = s32Found;
      } else {
        s_activeMenuItemIndex = 0;
        if (!bInList(pContainerFirst(), pTarget)) {
          s_TopMenuItem = 0;
          if (s_activeMenu == MAIN_MENU) s_bMenuItemActive = FALSE;
        }
      }
    }
  } else if (bSub) {
    if (s_activeMenuItemIndex < 0 || s_activeMenuItemIndex >= n) s_activeMenuItemIndex = 0;
  }
  if (s_activeMenu == MAIN_MENU) {
    s_TopMenuItem = (s_currentTopOffset < s_activeMenuItemIndex && n > MENU_VISIBLE_ROWS)
                        ? s_activeMenuItemIndex - s_currentTopOffset
                        : 0;
  } else if (bSub) {
    s_TopSubMenuItem = (s_currentSubMenuTopOffset < s_activeMenuItemIndex)
                           ? s_activeMenuItemIndex - s_currentSubMenuTopOffset
                           : 0;
  }
  T_MENU_vUpdateBottomMenuIndex(MENU_VISIBLE_ROWS, ps32TopIndex());
}

void T_MENU_vActivateHotMenu() {
  L_MUTEX_GUARD guard(RES_MENU);
  s_timer = static_cast<TICKS>(L_CLOCK_qwGetTimeInMillis());
  const LAYER_ID eView = T_MENU_eCurrentView();
  const SPLIT_WINDOW_TYPE eSide = T_MENU_eCurrentSplit();
  s_activeHotMenu = 0;
  s_menuLevel = 0;
  s_bShowMenuList = TRUE;
  const S32 s32Slot = s32FindHotMenu(eView, eSide, TRUE);
  T_MENU_vTakeMenuKeys(FALSE);
  if (s32Slot >= 0 && s_hotMenus[s32Slot].numMenuItems > 0) {
    vOpenHotSlot(s32Slot);
  } else {
    T_MENU_vActivateMainMenu();
  }
}

void T_MENU_vActivateSpecifiedHotMenu(U32 u32View) {
  L_MUTEX_GUARD guard(RES_MENU);
  const BOOLEAN bWasOpen = (s_activeMenu != NO_MENU) ? TRUE : FALSE;
  if (bWasOpen) (void)U_KEYBOARD_bUnregisterKeys(M_MENU, MENU_VIEW_AND_EXIT_KEYS);
  (void)U_VIEW_bUnRegisterLayer(CONFIRM_MENU_LAYER);
  (void)U_VIEW_bUnRegisterLayer(SUB_MENU_LAYER);
  (void)U_VIEW_bUnRegisterLayer(MAIN_MENU_LAYER);
  (void)U_VIEW_bUnRegisterLayer(EXPRESS_MENU_LAYER);
  for (MENU_ITEM*& p : s_subMenuCallingItem) p = nullptr;
  s_repeatActive = FALSE;
  s_bConfirmActive = FALSE;
  s_TopMenuItem = 0;
  s_menuLevel = 0;
  s_timer = static_cast<TICKS>(L_CLOCK_qwGetTimeInMillis());
  s_bShowMenuList = TRUE;
  const S32 s32Slot = s32FindHotMenu(static_cast<LAYER_ID>(u32View), T_MENU_eCurrentSplit(), TRUE);
  if (s32Slot >= 0 && s_hotMenus[s32Slot].numMenuItems > 0) {
    if (bWasOpen && s_bMenuKeysTaken) {
      // Only view and exit were given up: taking all again would leave the
      // other keys registered twice.
      (void)U_KEYBOARD_bRegisterKeys(M_MENU, MENU_VIEW_AND_EXIT_KEYS, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                     REGISTER_MENU);
    } else {
      T_MENU_vTakeMenuKeys(FALSE);
    }
    vOpenHotSlot(s32Slot);
  } else if (bWasOpen) {
    // Nothing to show: the menu keys go back to their owners.
    (void)U_KEYBOARD_bUnregisterKeys(M_MENU, MENU_KEYS_RELEASE_MASK | KEYMASK_EXIT);
    s_bMenuKeysTaken = FALSE;
    T_MENU_vSetActiveMenu(NO_MENU);
  }
}

void T_MENU_vUpdateActiveHotMenu() {
  L_MUTEX_GUARD guard(RES_MENU);
  const S32 s32Slot = s32FindHotMenu(T_MENU_eCurrentView(), T_MENU_eCurrentSplit(), FALSE);
  s_TopMenuItem = 0;
  s_bShowMenuList = TRUE;
  if (s32Slot >= 0) {
    vForgetRows();
    s_activeHotMenu = static_cast<U8>(s32Slot);
    s_activeMenuItemIndex = s_hotMenus[s32Slot].lastUsedMenuItem;
  }
  T_MENU_vUpdateActiveMenuList();
}

void T_MENU_vActivateMainMenu() {
  L_MUTEX_GUARD guard(RES_MENU);
  if (s_activeMenu == EXPRESS_MENU) s_hotMenus[s_activeHotMenu].lastUsedMenuItem = s_activeMenuItemIndex;
  T_MENU_vSetActiveMenu(MAIN_MENU);
  s_menuLevel = 0;
  s_TopMenuItem = 0;
  s_currentTopOffset = 0;
  s_bActivatingMainMenu = TRUE;
  (void)U_VIEW_bUnRegisterLayer(EXPRESS_MENU_LAYER);
  vForgetRows();
  s_activeMenuItemIndex = 0;
  s_bMenuItemActive = FALSE;
  T_MENU_vUpdateActiveMenuList();
  T_MENU_vRefreshList(s_mainMenuTabs[s_activeTab].pFirstItem, TRUE);
  vRegisterLayer(T_MENU_vDrawMainMenuLayer, MAIN_MENU_LAYER);
}

void T_MENU_vActivateQuickMenu() {
  L_MUTEX_GUARD guard(RES_MENU);
  s_bShowMenuList = TRUE;
  s_bQuickConfigMenuDisplayed = TRUE;
  T_MENU_vSetActiveMenu(QUICK_SETUP_MENU);
  s_menuLevel = 0;
  s_activeMenuItemIndex = 0;
  s_bMenuItemActive = TRUE;
  T_MENU_vUpdateActiveMenuList();
  vRegisterLayer(T_MENU_vDrawQuickMenuLayer, QUICK_CONFIGURE_LAYER);
  T_MENU_vTakeMenuKeys(TRUE);
}

void T_MENU_vActivateInfoMenu(const MSG_ACTIVATE_INFO_MENU* pMsg) {
  L_MUTEX_GUARD guard(RES_MENU);
  if (s_activeMenu == INFO_MENU) return;
  S32 s32Slot = -1;
  for (S32 i = 0; i <= s_InfoMenuIndex && i < static_cast<S32>(MENU_NUM_INFO_MENUS) && s32Slot < 0; ++i) {
    if (s_infoMenus[i].pInfoMenuName != nullptr && s_infoMenus[i].pInfoMenuName == pMsg->pInfoMenuName) s32Slot = i;
  }
  if (s32Slot < 0) return;  // not registered: ignored
  s_BottomInfoMenuItem = static_cast<S32>(pMsg->u8numActiveMenus) - 1;
  for (MENU_ITEM* p = s_infoMenus[s32Slot].pFirstItem; p != nullptr; p = p->pNextMenu) {
    p->bActive = FALSE;
    for (U32 i = 0; i < pMsg->u8numActiveMenus && pMsg->pActiveMenus != nullptr; ++i) {
      if (p->pMenuTitle == pMsg->pActiveMenus[i]) p->bActive = TRUE;
    }
  }
  T_MENU_vSetActiveMenu(INFO_MENU);
  s_menuLevel = 0;
  s_activeInfoMenu = s32Slot;
  s_currentInfoMenuTopOffset = 0;
  s_TopInfoMenuItem = 0;
  s_TopMenuItem = 0;
  vForgetRows();
  s_activeMenuItemIndex = 0;
  s_bMenuItemActive = TRUE;
  T_MENU_vUpdateActiveMenuList();
  T_MENU_vTakeMenuKeys(FALSE);
  vRegisterLayer(T_MENU_vDrawSubMenuLayer, SUB_MENU_LAYER);
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_MENU_vActivateFloatingMenu(const MSG_ACTIVATE_FLOATING_MENU* pMsg) {
  L_MUTEX_GUARD guard(RES_MENU);
  if (s_activeMenu == FLOATING_MENU) return;
  for (S32 i = 0; i < static_cast<S32>(MENU_NUM_FLOATING_MENUS); ++i) {
    const FLOATING_MENU_TYPE& f = s_floatingMenus[i];
    if (f.pFloatingMenuName == nullptr || f.pFloatingMenuName != pMsg->pFloatingMenuName) continue;
    if (f.numMenuItems == 0) return;
    s_activeFloatingMenu = i;
    s_menuLevel = 0;
    s_currentFloatingMenuTopOffset = 0;
    s_TopFloatingMenuItem = 0;
    T_MENU_vSetActiveMenu(FLOATING_MENU);
    s_activeMenuItemIndex = 0;
    s_bMenuItemActive = TRUE;
    T_MENU_vUpdateActiveMenuList();
    T_MENU_vTakeMenuKeys(FALSE);
    vRegisterLayer(T_MENU_vDrawSubMenuLayer, SUB_MENU_LAYER);
    return;
  }
}

void T_MENU_vOpenSingleCenteredMenu(BOOLEAN bDisplayMenu, BOOLEAN bLoopSelection) {
  L_MUTEX_GUARD guard(RES_MENU);
  s_singleCenteredMenus[0].bLoopSelection = bLoopSelection;
  T_MENU_vSetActiveMenu(SINGLE_CENTERED_MENU);
  s_menuLevel = 0;
  s_currentSingleCenteredMenuTopOffset = 0;
  s_TopSingleCenteredMenuItem = 0;
  s_activeSingleCenteredMenu = 0;
  s_activeMenuItemIndex = 0;
  s_bMenuItemActive = TRUE;
  T_MENU_vUpdateActiveMenuList();
  // Worked by the keys whether it is drawn or not.
  T_MENU_vTakeMenuKeys(FALSE);
  if (bDisplayMenu) {
    vRegisterLayer(T_MENU_vDrawSubMenuLayer, SUB_MENU_LAYER);
  } else if (MENU_ITEM* pRow = pSelectedRow(); pRow != nullptr) {
    T_MENU_vUpdateDisplayStrings(pRow, TRUE);
  }
}

void T_MENU_vActivateSingleCenteredMenu(const MSG_ACTIVATE_SINGLE_CENTERED_MENU* pMsg) {
  L_MUTEX_GUARD guard(RES_MENU);
  if (s_activeMenu == SINGLE_CENTERED_MENU) return;
  const MENU_ITEM* pMatch = nullptr;
  if (pMsg->pMenuLocation != nullptr) {
    for (const MENU_TAB& t : s_mainMenuTabs) {
      if (t.pTabTitle == nullptr || t.pTabTitle != pMsg->pMenuLocation) continue;
      for (const MENU_ITEM* p = t.pFirstItem; p != nullptr && pMatch == nullptr; p = p->pNextMenu) {
        if (p->pMenuTitle == pMsg->pSingleCenteredMenuName) pMatch = p;
      }
    }
  } else {
    for (const HOT_MENU& h : s_hotMenus) {
      if (h.view == 0 || h.view != pMsg->eCurrentView) continue;
      for (const MENU_ITEM* p = h.pFirstItem; p != nullptr && pMatch == nullptr; p = p->pNextMenu) {
        if (p->pMenuTitle == pMsg->pSingleCenteredMenuName) pMatch = p;
      }
    }
  }
  for (const SUB_MENU& s : s_subMenus) {
    if (pMatch != nullptr || !s.menuRegistered || s.pSubMenuName != pMsg->pMenuLocation) continue;
    for (const MENU_ITEM* p = s.pFirstItem; p != nullptr && pMatch == nullptr; p = p->pNextMenu) {
      if (p->pMenuTitle == pMsg->pSingleCenteredMenuName) pMatch = p;
    }
  }
  if (pMatch == nullptr) return;
  (void)T_MENU_bAddSingleCenteredMenu(pMatch);
  T_MENU_vOpenSingleCenteredMenu(pMsg->bDisplayMenu, pMsg->bLoopSelection);
}

void T_MENU_vActivateSubMenu(S32 subMenuID) {
  L_MUTEX_GUARD guard(RES_MENU);
  if (subMenuID < 0 || subMenuID >= static_cast<S32>(MENU_NUM_SUB_MENUS)) return;
  SUB_MENU& sub = s_subMenus[subMenuID];
  // Four levels at most; an empty sub menu does not open.
  if (sub.numMenuItems == 0 || s_menuLevel >= static_cast<S32>(MENU_MAX_LEVELS)) {
    (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    if (sub.numMenuItems == 0) GUI_vResetReadoutSubMenuStatus();
    return;
  }
  MENU_ITEM* pCaller = pSelectedRow();
  const LAYER_ID eView = T_MENU_eCurrentView();
  if (eView >= READOUT_VIEW_FIRST && eView <= READOUT_VIEW_LAST && pCaller != nullptr &&
      pCaller->pMenuTitle == &PHRASE_MENU_SELECT_READOUTS) {
    s_bReadoutMenuActivate = TRUE;
  }
  if (sub.pSubMenuName == &PHRASE_MENU_INSTALLATION && !T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) {
    (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    T_NAV_vSetNavUINoteWithTimeout(&PHRASE_MENU_RADAR_VIEW_NOTE, nullptr, 5, FALSE);
    return;
  }
  if (sub.pSubMenuName == &PHRASE_MENU_TRIGGER_DELAY) (void)L_SEMA_Signal(SEMA_RADAR_TRIGGER_DELAY);
  if (sub.pSubMenuName == &PHRASE_MENU_MANUAL_TUNE) T_RADAR_vHandleManualTune();
  if (sub.pSubMenuName == &PHRASE_MENU_TUNE && !T_RADAR_bHandleTune()) return;
  T_MENU_vRefreshList(sub.pFirstItem, TRUE);

  const ACTIVE_MENU eFrom = s_activeMenu;
  const S32 s32CallerTop = *ps32TopIndex();
  MenuItemRange[s_menuLevel] = {s_BottomMenuItem, s32CallerTop, s_activeMenuItemIndex};
  s_callingMenu[s_menuLevel] = eFrom;
  ++s_menuLevel;
  ACTIVE_MENU eNew = eFrom;
  switch (eFrom) {
    case EXPRESS_MENU:
      s_hotMenus[s_activeHotMenu].lastUsedMenuItem = s_activeMenuItemIndex;
      eNew = EXPRESS_SUB_MENU;
      break;
    case MAIN_MENU:
      s_u32LastMainMenuIndex = static_cast<U32>(s_activeMenuItemIndex);
      eNew = MAIN_SUB_MENU;
      break;
    case MAIN_SUB_MENU:
      eNew = MAIN_SUB_MENU_1;
      break;
    case MAIN_SUB_MENU_1:
      eNew = MAIN_SUB_MENU_2;
      break;
    case MAIN_SUB_MENU_2:
      eNew = MAIN_SUB_MENU_3;
      break;
    case INFO_MENU:
      eNew = INFO_SUB_MENU;
      break;
    default:
      break;
  }
  T_MENU_vSetActiveMenu(eNew);
  s_subMenuCallingItem[s_menuLevel - 1] = pCaller;
  s_activeSubMenu[s_menuLevel - 1] = subMenuID;
  s_currentTopOffset = s_activeMenuItemIndex - s32CallerTop;
  s_currentSubMenuTopOffset = 0;
  s_TopSubMenuItem = 0;
  s_activeMenuItemIndex = 0;
  T_MENU_vUpdateActiveMenuList();
  if (eFrom == EXPRESS_MENU || eFrom == MAIN_MENU || eFrom == INFO_MENU) {
    vRegisterLayer(T_MENU_vDrawSubMenuLayer, SUB_MENU_LAYER);
  }
}

void T_MENU_vActiveSubMenuByMenuName(MENU_NAME pSubMenuName) {
  L_MUTEX_GUARD guard(RES_MENU);
  for (S32 i = 0; i <= s_SubMenuIndex && i < static_cast<S32>(MENU_NUM_SUB_MENUS); ++i) {
    if (s_subMenus[i].menuRegistered && s_subMenus[i].pSubMenuName == pSubMenuName) {
      T_MENU_vActivateSubMenu(i);
      return;
    }
  }
  GUI_vResetReadoutSubMenuStatus();
}

void T_MENU_vReturnFromSubMenu() {
  L_MUTEX_GUARD guard(RES_MENU);
  if (s_menuLevel <= 0) return;
  --s_menuLevel;
  const ACTIVE_MENU eBack = s_callingMenu[s_menuLevel];
  const MENU_ITEM_RANGE range = MenuItemRange[s_menuLevel];
  T_MENU_vSetActiveMenu(eBack);
  if (T_MENU_bIsSubMenuKind(eBack)) {
    // The calling level's window as it was.
    s_activeMenuItemIndex = range.s32Selected;
    s_TopSubMenuItem = range.s32Top;
    s_currentSubMenuTopOffset = range.s32Selected - range.s32Top;
    s_subMenuCallingItem[s_menuLevel] = nullptr;
  } else {
    (void)U_VIEW_bUnRegisterLayer(SUB_MENU_LAYER);
    s_activeMenuItemIndex = static_cast<S32>(s_u32LastMainMenuIndex);
    s_currentTopOffset = range.s32Selected - range.s32Top;
  }
  T_MENU_vUpdateActiveMenuList();
}
