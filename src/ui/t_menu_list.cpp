// Menu registration and item lists: the containers that hold menus, building
// an item from its descriptor, the one insertion rule that orders every list,
// routing an item to its container, and removal. Runs in the menu task with
// RES_MENU held. Invariants: every list is ordered by MENU_PRIORITY with
// NO_PRIORITY items last; a title pointer appears at most once per list; a
// list's numMenuItems equals its length; sub-menu and express slots are never
// released.
#include <cstring>

#include "runtime/h_memory.h"
#include "ui/t_menu.h"
#include "ui/t_menu_state.h"

namespace {

// True for the kinds whose rows come from one sub-menu slot.
BOOLEAN bIsSubMenuKind(ACTIVE_MENU e) {
  return (e == EXPRESS_SUB_MENU || e == MAIN_SUB_MENU || e == MAIN_SUB_MENU_1 || e == MAIN_SUB_MENU_2 ||
          e == MAIN_SUB_MENU_3 || e == INFO_SUB_MENU)
             ? TRUE
             : FALSE;
}

MENU_ITEM* pNewItem() { return static_cast<MENU_ITEM*>(H_MEMORY_pvCalloc(1, sizeof(MENU_ITEM))); }

// Reads the item's key into value and, when the entry is valid, its data type
// and how the menus store it.
void vFetchEntry(MENU_ITEM* pItem, FOURCHARID id) {
  BOOLEAN bValid = FALSE;
  DB_ATTRIBUTES attr;
  if (H_DATABASE_bFetch(id, &pItem->value, &bValid, &attr) && bValid) {
    pItem->DataType = attr.DataType;
    pItem->dataFormat = H_DATABASE_DataType(attr.DataType);
  }
}

S32 s32FindSubMenu(MENU_NAME pName, S32 s32Last) {
  for (S32 i = 0; i <= s32Last && i < static_cast<S32>(MENU_NUM_SUB_MENUS); ++i) {
    if (s_subMenus[i].menuRegistered && s_subMenus[i].pSubMenuName == pName) return i;
  }
  return -1;
}

void vRegisterSubMenuSlot(S32 s32Slot, MENU_NAME pName, const ICON* pIcon) {
  SUB_MENU& s = s_subMenus[s32Slot];
  s.pSubMenuName = pName;
  s.pHelperIcon = pIcon;
  s.menuRegistered = TRUE;
  s.numMenuItems = 0;
  s.pFirstItem = nullptr;
  s.pLastItem = nullptr;
  s.lastUsedMenuItem = 0;
  if (s32Slot > s_SubMenuIndex) s_SubMenuIndex = s32Slot;
}

// Finds or creates the sub menu of every choice of a sub-menu row and records
// each choice's slot in the item. FALSE, with nothing registered, when the row
// has too many choices or its new sub menus do not all fit.
BOOLEAN T_MENU_bRegisterRowSubMenus(MENU_ITEM* pItem) {
  M_SUB_MENU_PARAMETERS& p = pItem->parameters.subMenu;
  if (p.numberChoices > MENU_MAX_SUB_MENU_CHOICES || (p.numberChoices > 0 && p.pSubMenuNames == nullptr)) return FALSE;
  U32 u32New = 0;
  U32 u32Free = 0;
  for (U32 i = 0; i < MENU_NUM_SUB_MENUS; ++i) u32Free += s_subMenus[i].menuRegistered ? 0u : 1u;
  for (U32 c = 0; c < p.numberChoices; ++c) {
    BOOLEAN bSeen = s32FindSubMenu(p.pSubMenuNames[c], static_cast<S32>(MENU_NUM_SUB_MENUS) - 1) >= 0 ? TRUE : FALSE;
    for (U32 d = 0; d < c && !bSeen; ++d) bSeen = (p.pSubMenuNames[d] == p.pSubMenuNames[c]) ? TRUE : FALSE;
    if (!bSeen) ++u32New;
  }
  if (u32New > u32Free) return FALSE;
  for (U32 c = 0; c < p.numberChoices; ++c) {
    const ICON* pIcon = (p.pSubMenuIcons != nullptr) ? p.pSubMenuIcons[c] : nullptr;
    S32 s32Slot = s32FindSubMenu(p.pSubMenuNames[c], static_cast<S32>(MENU_NUM_SUB_MENUS) - 1);
    if (s32Slot >= 0) {
      if (p.pSubMenuIcons != nullptr && s_subMenus[s32Slot].pHelperIcon != pIcon) s_subMenus[s32Slot].pHelperIcon = pIcon;
    } else {
      for (S32 i = 0; i < static_cast<S32>(MENU_NUM_SUB_MENUS); ++i) {
        if (!s_subMenus[i].menuRegistered) {
          vRegisterSubMenuSlot(i, p.pSubMenuNames[c], pIcon);
          s32Slot = i;
          break;
        }
      }
    }
    p.au8SubMenuSlot[c] = static_cast<U8>(s32Slot);
  }
  p.subMenuID = (p.numberChoices > 0) ? p.au8SubMenuSlot[0] : 0;
  return TRUE;
}

// Inserts an item into a container's list and keeps its count.
BOOLEAN bInsertCounted(MENU_ITEM** ppHead, MENU_ITEM** ppTail, S16* ps16Count, MENU_ITEM* pNew) {
  if (!T_MENU_bInsertItem(ppHead, ppTail, pNew)) return FALSE;
  ++*ps16Count;
  return TRUE;
}

BOOLEAN bDeleteCounted(MENU_ITEM** ppHead, MENU_ITEM** ppTail, S16* ps16Count, MENU_NAME pName) {
  if (!T_MENU_bDeleteItem(ppHead, ppTail, pName)) return FALSE;
  --*ps16Count;
  return TRUE;
}

S32 s32FindTab(MENU_NAME pName) {
  if (pName == nullptr) return -1;
  for (S32 i = 0; i <= s_lastTabIndex && i < static_cast<S32>(MENU_NUM_TABS); ++i) {
    if (s_mainMenuTabs[i].pTabTitle == pName) return i;
  }
  return -1;
}

S32 s32FindInfoMenu(MENU_NAME pName) {
  for (S32 i = 0; i <= s_InfoMenuIndex && i < static_cast<S32>(MENU_NUM_INFO_MENUS); ++i) {
    if (s_infoMenus[i].pInfoMenuName == pName) return i;
  }
  return -1;
}

S32 s32FindFloatingMenu(MENU_NAME pName) {
  for (S32 i = 0; i < static_cast<S32>(MENU_NUM_FLOATING_MENUS); ++i) {
    if (pName != nullptr && s_floatingMenus[i].pFloatingMenuName == pName) return i;
  }
  return -1;
}

// Adds a copy of every all-views item to a new express menu.
void vCopySavedItems(HOT_MENU& hot) {
  for (const MENU_ITEM* p = s_savedHotMenuItems.pFirstItem; p != nullptr; p = p->pNextMenu) {
    MENU_ITEM* pCopy = pNewItem();
    *pCopy = *p;
    pCopy->pNextMenu = nullptr;
    (void)bInsertCounted(&hot.pFirstItem, &hot.pLastItem, &hot.numMenuItems, pCopy);
  }
}

void vEmptyFloatingMenu(FLOATING_MENU_TYPE& f) {
  T_MENU_vFreeList(&f.pFirstItem, &f.pLastItem, &f.numMenuItems);
  f.pFloatingMenuName = nullptr;
  f.GoToKeyHandler = nullptr;
  f.ExitKeyHandler = nullptr;
  f.bDisplayAltName = FALSE;
  f.aStrAltName[0] = '\0';
}

// Copies the fields that sliders, progress bars and numeric entries share.
template <typename PARAMETERS>
void vCopyBounded(PARAMETERS& dst, const PARAMETERS& src) {
  dst.FourCharId = src.FourCharId;
  dst.valueStrSuffix = src.valueStrSuffix;
  dst.pCtrlTextLeft = src.pCtrlTextLeft;
  dst.pCtrlTextRight = src.pCtrlTextRight;
  dst.pLimits = src.pLimits;
}

}  // namespace

MENU_ITEM* T_MENU_pMenuItemInitEntry(const MSG_ADD_MENU_ITEM* pMessage) {
  MENU_ITEM* pItem = pNewItem();
  const MENU_DESCRIPTOR& d = pMessage->descriptor;
  const CONTROL_PARAMETERS& src = d.parameters;
  CONTROL_PARAMETERS& dst = pItem->parameters;
  pItem->pMenuTitle = d.pMenuName;
  pItem->activeLevel = d.menuUserLevel;
  pItem->control = d.control;
  pItem->priority = d.menuPriority;
  pItem->pMenuIcon = pMessage->pMenuIcon;
  pItem->DataType = D_UNKNOWN;
  pItem->dataFormat = DF_ERROR;
  switch (d.control) {
    case M_SLIDER:
    case M_SLIDER_IMMEDIATE:
    case M_SLIDER_VARIABLE_STEP:
      vCopyBounded(dst.slider, src.slider);
      if (d.control == M_SLIDER_VARIABLE_STEP) dst.slider.pLevels = src.slider.pLevels;
      vFetchEntry(pItem, dst.slider.FourCharId);
      break;
    case M_PROGRESS_BAR:
      vCopyBounded(dst.progressBar, src.progressBar);
      vFetchEntry(pItem, dst.progressBar.FourCharId);
      break;
    case M_NUMERIC_ENTRY:
      vCopyBounded(dst.numericEntry, src.numericEntry);
      vFetchEntry(pItem, dst.numericEntry.FourCharId);
      break;
    case M_SELECTION_BOX:
      dst.selectionBox.FourCharId = src.selectionBox.FourCharId;
      dst.selectionBox.pSelectionList = src.selectionBox.pSelectionList;
      dst.selectionBox.pSelectionIcons = src.selectionBox.pSelectionIcons;
      dst.selectionBox.pSelectionValueArray = src.selectionBox.pSelectionValueArray;
      dst.selectionBox.numberSelections = src.selectionBox.numberSelections;
      break;
    case M_ACTION:
    case M_ACTION_HOT:
      dst.action.pt2Function = src.action.pt2Function;
      dst.action.confirm = src.action.confirm;
      break;
    case M_SUB_MENU:
    case M_SUB_MENU_HOT:
      dst.subMenu.pSubMenuChoices = src.subMenu.pSubMenuChoices;
      dst.subMenu.pSubMenuNames = src.subMenu.pSubMenuNames;
      dst.subMenu.pSubMenuIcons = src.subMenu.pSubMenuIcons;
      dst.subMenu.numberChoices = src.subMenu.numberChoices;
      dst.subMenu.pt2Function = src.subMenu.pt2Function;
      if (!T_MENU_bRegisterRowSubMenus(pItem)) {
        H_MEMORY_vFree(pItem);
        return nullptr;
      }
      break;
    case M_ACTION_LIST:
    case M_ACTION_LIST_SHRUNKEN:
      dst.actionList.pActionListChoices = src.actionList.pActionListChoices;
      dst.actionList.numberChoices = src.actionList.numberChoices;
      dst.actionList.pt2Function = src.actionList.pt2Function;
      dst.actionList.FourCharId = src.actionList.FourCharId;
      dst.actionList.bConfirm = src.actionList.bConfirm;
      break;
    case M_CHECK_LIST:
    case M_CHECK_BOX:
      dst.checkList = src.checkList;
      break;
    case M_ACTION_EXT:
      dst.actionExt = src.actionExt;
      break;
    case M_ANGLE_ADJUST:
      dst.angleAdjust.FourCharId = src.angleAdjust.FourCharId;
      dst.angleAdjust.minValue = src.angleAdjust.minValue;
      dst.angleAdjust.maxValue = src.angleAdjust.maxValue;
      dst.angleAdjust.stepValue = src.angleAdjust.stepValue;
      dst.angleAdjust.bWrapOver = src.angleAdjust.bWrapOver;
      dst.angleAdjust.pChkItemName = src.angleAdjust.pChkItemName;
      dst.angleAdjust.pChkIcon = src.angleAdjust.pChkIcon;
      dst.angleAdjust.fnCbOnInfo = src.angleAdjust.fnCbOnInfo;
      vFetchEntry(pItem, dst.angleAdjust.FourCharId);
      break;
    case M_SELECTION_BUTTONS:
    case M_ALPHA_NUMERIC_ENTRY:
    default:
      break;
  }
  return pItem;
}

BOOLEAN T_MENU_bInsertItem(MENU_ITEM** ppHead, MENU_ITEM** ppTail, MENU_ITEM* pNew) {
  // A title already in the list: the new content replaces it in place.
  for (MENU_ITEM* p = *ppHead; p != nullptr; p = p->pNextMenu) {
    if (p->pMenuTitle == pNew->pMenuTitle) {
      MENU_ITEM* pNext = p->pNextMenu;
      *p = *pNew;
      p->pNextMenu = pNext;
      H_MEMORY_vFree(pNew);
      T_MENU_vUpdateDisplayStrings(p, FALSE);
      return FALSE;
    }
  }
  pNew->pNextMenu = nullptr;
  if (*ppHead == nullptr) {
    *ppHead = pNew;
    *ppTail = pNew;
  } else if (pNew->priority == NO_PRIORITY) {
    (*ppTail)->pNextMenu = pNew;
    *ppTail = pNew;
  } else if (pNew->priority < (*ppHead)->priority || (*ppHead)->priority == NO_PRIORITY) {
    pNew->pNextMenu = *ppHead;
    *ppHead = pNew;
  } else {
    // After the first item, before the first later item that is NO_PRIORITY or
    // not below the new priority.
    MENU_ITEM* pPrev = *ppHead;
    while (pPrev->pNextMenu != nullptr && pPrev->pNextMenu->priority != NO_PRIORITY &&
           pPrev->pNextMenu->priority < pNew->priority) {
      pPrev = pPrev->pNextMenu;
    }
    pNew->pNextMenu = pPrev->pNextMenu;
    pPrev->pNextMenu = pNew;
    if (*ppTail == pPrev) *ppTail = pNew;
  }
  return TRUE;
}

BOOLEAN T_MENU_bDeleteItem(MENU_ITEM** ppHead, MENU_ITEM** ppTail, MENU_NAME pDelete) {
  MENU_ITEM* pPrev = nullptr;
  for (MENU_ITEM* p = *ppHead; p != nullptr; pPrev = p, p = p->pNextMenu) {
    if (p->pMenuTitle != pDelete) continue;
    if (pPrev == nullptr) {
      *ppHead = p->pNextMenu;
    } else {
      pPrev->pNextMenu = p->pNextMenu;
    }
    if (*ppTail == p) *ppTail = pPrev;
    // The open menu must not keep pointing at a freed row.
    for (S32 i = 0; i < static_cast<S32>(MENU_MAX_LEVELS); ++i) {
      if (s_subMenuCallingItem[i] == p) s_subMenuCallingItem[i] = nullptr;
    }
    for (S32 i = 0; i < s_numActiveMenuItems; ++i) {
      if (s_activeMenuList[i] == p) s_activeMenuList[i] = nullptr;
    }
    H_MEMORY_vFree(p);
    return TRUE;
  }
  return FALSE;
}

void T_MENU_vFreeList(MENU_ITEM** ppHead, MENU_ITEM** ppTail, S16* ps16Count) {
  while (*ppHead != nullptr) (void)T_MENU_bDeleteItem(ppHead, ppTail, (*ppHead)->pMenuTitle);
  *ppTail = nullptr;
  *ps16Count = 0;
}

void T_MENU_vRegisterMenuTab(const MSG_ADD_MENU_TAB* pMsg) {
  if (pMsg->priority < 0 || pMsg->priority >= static_cast<S32>(MENU_NUM_TABS)) return;
  MENU_TAB& tab = s_mainMenuTabs[pMsg->priority];
  tab.pTabTitle = pMsg->pTabName;
  tab.pTabIcon = pMsg->pTabIcon;
  tab.activeLevel = pMsg->menuUserLevel;
  tab.bTabActive = TRUE;
  if (pMsg->priority > s_lastTabIndex) s_lastTabIndex = pMsg->priority;
  T_MENU_vUpdateActiveMenuList();
}

void T_MENU_vRegisterSubMenu(const MSG_ADD_SUB_MENU* pMsg) {
  for (S32 i = 0; i < static_cast<S32>(MENU_NUM_SUB_MENUS); ++i) {
    if (s_subMenus[i].menuRegistered) {
      if (s_subMenus[i].pSubMenuName == pMsg->pSubMenuName) return;
      continue;
    }
    vRegisterSubMenuSlot(i, pMsg->pSubMenuName, pMsg->pMenuIcon);
    return;
  }
}

void T_MENU_vRegisterHotMenu(const MSG_ADD_HOT_MENU* pMsg) {
  if (pMsg->view == 0) return;  // 0 marks a free slot
  for (HOT_MENU& hot : s_hotMenus) {
    if (hot.view == pMsg->view && hot.type == pMsg->type) return;
  }
  for (HOT_MENU& hot : s_hotMenus) {
    if (hot.view != 0) continue;
    hot.view = pMsg->view;
    hot.type = pMsg->type;
    hot.lastUsedMenuItem = 0;
    vCopySavedItems(hot);
    return;
  }
}

void T_MENU_vRegisterInfoMenu(const MSG_ADD_INFO_MENU* pMsg) {
  for (S32 i = 0; i < static_cast<S32>(MENU_NUM_INFO_MENUS); ++i) {
    INFO_MENU_TYPE& info = s_infoMenus[i];
    if (info.pInfoMenuName != nullptr && info.pInfoMenuName != pMsg->pInfoMenuName) continue;
    info.pInfoMenuName = pMsg->pInfoMenuName;
    if (i > s_InfoMenuIndex) s_InfoMenuIndex = i;
    return;
  }
}

void T_MENU_vRegisterMenuItem(const MSG_ADD_MENU_ITEM* pMsg) {
  MENU_ITEM** ppHead = nullptr;
  MENU_ITEM** ppTail = nullptr;
  S16* ps16Count = nullptr;
  BOOLEAN bRebuild = TRUE;
  if (pMsg->pTabName != nullptr) {
    const S32 t = s32FindTab(pMsg->pTabName);
    if (t < 0) return;
    ppHead = &s_mainMenuTabs[t].pFirstItem;
    ppTail = &s_mainMenuTabs[t].pLastItem;
    ps16Count = &s_mainMenuTabs[t].numMenuItems;
  } else if (pMsg->pSubMenuName != nullptr) {
    const S32 s = s32FindSubMenu(pMsg->pSubMenuName, s_SubMenuIndex);
    if (s < 0) return;
    ppHead = &s_subMenus[s].pFirstItem;
    ppTail = &s_subMenus[s].pLastItem;
    ps16Count = &s_subMenus[s].numMenuItems;
  } else if (pMsg->pInfoMenuName != nullptr) {
    const S32 s = s32FindInfoMenu(pMsg->pInfoMenuName);
    if (s < 0) return;
    ppHead = &s_infoMenus[s].pFirstItem;
    ppTail = &s_infoMenus[s].pLastItem;
    ps16Count = &s_infoMenus[s].numMenuItems;
  } else if (pMsg->splitType == SPLIT_QUICK_WINDOW) {
    ppHead = &s_quickMenu.pFirstItem;
    ppTail = &s_quickMenu.pLastItem;
    ps16Count = &s_quickMenu.numMenuItems;
    bRebuild = FALSE;
  }
  if (ppHead != nullptr) {
    MENU_ITEM* pItem = T_MENU_pMenuItemInitEntry(pMsg);
    if (pItem == nullptr) return;
    if (bInsertCounted(ppHead, ppTail, ps16Count, pItem) && bRebuild) T_MENU_vUpdateActiveMenuList();
    return;
  }

  // Express menus. A view without any express menu gets one for this side.
  if (pMsg->view != USED_BY_ALL) {
    BOOLEAN bKnown = FALSE;
    for (const HOT_MENU& hot : s_hotMenus) bKnown = (bKnown || hot.view == pMsg->view) ? TRUE : FALSE;
    if (!bKnown) {
      MSG_ADD_HOT_MENU add{};
      add.view = pMsg->view;
      add.type = pMsg->splitType;
      T_MENU_vRegisterHotMenu(&add);
    }
  } else {
    // Kept for every express menu, existing and registered later.
    MENU_ITEM* pSaved = T_MENU_pMenuItemInitEntry(pMsg);
    if (pSaved == nullptr) return;
    (void)bInsertCounted(&s_savedHotMenuItems.pFirstItem, &s_savedHotMenuItems.pLastItem,
                         &s_savedHotMenuItems.numMenuItems, pSaved);
  }
  BOOLEAN bAdded = FALSE;
  for (HOT_MENU& hot : s_hotMenus) {
    const BOOLEAN bTakesPart =
        (hot.view == pMsg->view || (hot.view != 0 && pMsg->view == USED_BY_ALL)) ? TRUE : FALSE;
    if (!bTakesPart) continue;
    if (pMsg->view != USED_BY_ALL && hot.type != pMsg->splitType) continue;
    MENU_ITEM* pItem = T_MENU_pMenuItemInitEntry(pMsg);
    if (pItem == nullptr) return;
    if (bInsertCounted(&hot.pFirstItem, &hot.pLastItem, &hot.numMenuItems, pItem)) bAdded = TRUE;
  }
  if (bAdded) T_MENU_vUpdateActiveMenuList();
}

void T_MENU_vRegisterFloatingMenu(const MSG_ADD_FLOATING_MENU* pMsg) {
  if (s_activeMenu == FLOATING_MENU) return;
  S32 s32Slot = -1;
  for (S32 i = 0; i < static_cast<S32>(MENU_NUM_FLOATING_MENUS) && s32Slot < 0; ++i) {
    if (s_floatingMenus[i].pFloatingMenuName == nullptr || s_floatingMenus[i].pFloatingMenuName == pMsg->pFloatingMenuName) {
      s32Slot = i;
    }
  }
  if (s32Slot < 0) s32Slot = static_cast<S32>(MENU_NUM_FLOATING_MENUS) - 1;
  FLOATING_MENU_TYPE& f = s_floatingMenus[s32Slot];
  vEmptyFloatingMenu(f);
  f.pFloatingMenuName = pMsg->pFloatingMenuName;
  f.GoToKeyHandler = pMsg->GoToKeyHandler;
  f.ExitKeyHandler = pMsg->ExitKeyHandler;
  f.bDisplayAltName = pMsg->bDisplayAltName;
  if (f.bDisplayAltName) {
    std::memcpy(f.aStrAltName, pMsg->aStrAltName, sizeof f.aStrAltName);
    f.aStrAltName[sizeof f.aStrAltName - 1] = '\0';
  }
}

void T_MENU_vRegisterFloatingMenuItem(const MSG_ADD_MENU_ITEM* pMsg) {
  if (s_activeMenu == FLOATING_MENU) return;
  const S32 s32Slot = s32FindFloatingMenu(pMsg->pTabName);
  if (s32Slot < 0) return;
  MENU_ITEM* pItem = T_MENU_pMenuItemInitEntry(pMsg);
  if (pItem == nullptr) return;
  pItem->bActive = TRUE;
  FLOATING_MENU_TYPE& f = s_floatingMenus[s32Slot];
  (void)bInsertCounted(&f.pFirstItem, &f.pLastItem, &f.numMenuItems, pItem);
}

BOOLEAN T_MENU_bAddSingleCenteredMenu(const MENU_ITEM* pItem) {
  SINGLE_CENTERED_MENU_TYPE& sc = s_singleCenteredMenus[0];
  T_MENU_vFreeList(&sc.pFirstItem, &sc.pLastItem, &sc.numMenuItems);
  MENU_ITEM* pCopy = pNewItem();
  *pCopy = *pItem;
  pCopy->pNextMenu = nullptr;
  T_MENU_vUpdateDisplayStrings(pCopy, TRUE);
  pCopy->bActive = TRUE;
  (void)bInsertCounted(&sc.pFirstItem, &sc.pLastItem, &sc.numMenuItems, pCopy);
  sc.numMenuItems = 1;
  sc.pSingleCenteredMenuName = pCopy->pMenuTitle;
  return TRUE;
}

void T_MENU_vRegisterSingleCenteredMenuItem(const MSG_ADD_SINGLE_CENTERED_MENU_ITEM* pMsg) {
  MENU_ITEM* pItem = T_MENU_pMenuItemInitEntry(&pMsg->item);
  if (pItem == nullptr) return;
  (void)T_MENU_bAddSingleCenteredMenu(pItem);
  H_MEMORY_vFree(pItem);
  T_MENU_vOpenSingleCenteredMenu(pMsg->bDisplayMenu, pMsg->bLoopSelection);
}

void T_MENU_vUnregisterMenuTab(const MSG_REMOVE_TAB* pMsg) {
  const S32 t = s32FindTab(pMsg->pTabName);
  if (t < 0) return;
  s_mainMenuTabs[t].pTabTitle = nullptr;
  s_mainMenuTabs[t].bTabActive = FALSE;
  if (s_activeTab == t) {
    s_activeTab = 0;
    for (S32 i = 0; i <= s_lastTabIndex && i < static_cast<S32>(MENU_NUM_TABS); ++i) {
      if (s_mainMenuTabs[i].bTabActive) {
        s_activeTab = i;
        break;
      }
    }
  }
  T_MENU_vUpdateActiveMenuList();
}

void T_MENU_vUnregisterMenuItem(const MSG_REMOVE_MENU* pMsg) {
  BOOLEAN bRemoved = FALSE;
  if (pMsg->pTabName != nullptr) {
    const S32 t = s32FindTab(pMsg->pTabName);
    if (t >= 0) {
      MENU_TAB& tab = s_mainMenuTabs[t];
      bRemoved = bDeleteCounted(&tab.pFirstItem, &tab.pLastItem, &tab.numMenuItems, pMsg->pMenuName);
    }
  } else if (pMsg->pSubMenuName != nullptr) {
    const S32 s = s32FindSubMenu(pMsg->pSubMenuName, s_SubMenuIndex);
    if (s >= 0) {
      SUB_MENU& sub = s_subMenus[s];
      bRemoved = bDeleteCounted(&sub.pFirstItem, &sub.pLastItem, &sub.numMenuItems, pMsg->pMenuName);
    }
  } else if (pMsg->splitType == SPLIT_QUICK_WINDOW) {
    // A quick-menu item lives in the quick menu only.
    bRemoved = bDeleteCounted(&s_quickMenu.pFirstItem, &s_quickMenu.pLastItem, &s_quickMenu.numMenuItems,
                              pMsg->pMenuName);
  } else {
    if (pMsg->view == USED_BY_ALL) {
      (void)bDeleteCounted(&s_savedHotMenuItems.pFirstItem, &s_savedHotMenuItems.pLastItem,
                           &s_savedHotMenuItems.numMenuItems, pMsg->pMenuName);
    }
    for (HOT_MENU& hot : s_hotMenus) {
      const BOOLEAN bThisView =
          (hot.view == pMsg->view && (hot.type == pMsg->splitType || pMsg->splitType == SPLIT_FULL_WINDOW)) ? TRUE
                                                                                                            : FALSE;
      const BOOLEAN bEveryView = (hot.view != 0 && pMsg->view == USED_BY_ALL) ? TRUE : FALSE;
      if ((bThisView || bEveryView) &&
          bDeleteCounted(&hot.pFirstItem, &hot.pLastItem, &hot.numMenuItems, pMsg->pMenuName)) {
        bRemoved = TRUE;
      }
    }
  }
  if (bRemoved) T_MENU_vUpdateActiveMenuList();
}

void T_MENU_vUnregisterFloatingMenu(const MSG_REMOVE_FLOATING_MENU* pMsg) {
  const S32 s32Slot = s32FindFloatingMenu(pMsg->pFloatingMenuName);
  if (s32Slot < 0) return;
  // The floating menu on screen stays until it is closed.
  if (s_activeMenu == FLOATING_MENU && s_activeFloatingMenu == s32Slot) return;
  vEmptyFloatingMenu(s_floatingMenus[s32Slot]);
}

void T_MENU_vUnregisterSingleCenteredMenu(const MSG_REMOVE_SINGLE_CENTERED_MENU* pMsg) {
  SINGLE_CENTERED_MENU_TYPE& sc = s_singleCenteredMenus[0];
  if (pMsg->pSingleCenteredMenuName == nullptr || sc.pSingleCenteredMenuName != pMsg->pSingleCenteredMenuName) return;
  if (s_activeMenu == SINGLE_CENTERED_MENU) T_MENU_vDoRemoveMenus(FALSE);
  T_MENU_vFreeList(&sc.pFirstItem, &sc.pLastItem, &sc.numMenuItems);
  sc.pSingleCenteredMenuName = nullptr;
}

S32 T_MENU_s32ChoiceSubMenu(const MENU_ITEM* pRow, U32 u32Choice) {
  if (pRow == nullptr || (pRow->control != M_SUB_MENU && pRow->control != M_SUB_MENU_HOT)) return -1;
  const M_SUB_MENU_PARAMETERS& p = pRow->parameters.subMenu;
  if (u32Choice >= p.numberChoices || u32Choice >= MENU_MAX_SUB_MENU_CHOICES) return -1;
  return p.au8SubMenuSlot[u32Choice];
}

// Used by the activation module to tell sub-menu kinds apart.
BOOLEAN T_MENU_bIsSubMenuKind(ACTIVE_MENU e) { return bIsSubMenuKind(e); }
