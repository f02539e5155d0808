// Menu registration interface, client side: each function builds a descriptor
// on the stack, looks up the menu task's mailbox under TMNU on every call,
// takes one message from the block pools, fills it and sends it at priority 3
// without an acknowledgement. Nothing comes back and no state is kept; a
// caller that gets FALSE (no menu task yet) registers again when it needs to.
// Safe from any task.
#include "ui/u_menu.h"

#include <cstdio>
#include <cstring>

#include "generated/keys/g_keys_ui.h"
#include "runtime/h_memory.h"

namespace {

constexpr PRIORITY MENU_MESSAGE_PRIORITY = 3;

BOOLEAN bMenuMailbox(MBOX* pMbox) {
  U32 u32 = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_TMNU, &u32, &bValid) || !bValid) return FALSE;
  *pMbox = static_cast<MBOX>(u32);
  return TRUE;
}

template <typename T>
T* pNewMessage(CMD_ID eCmd) {
  auto* p = static_cast<T*>(H_MEMORY_pvCalloc(1, sizeof(T)));
  p->header.Cmd = eCmd;
  return p;
}

void vSend(MBOX mbox, void* pMsg) { (void)L_MBOX_Send(mbox, pMsg, MENU_MESSAGE_PRIORITY, 0); }

// Where an item goes: the addressing fields of MSG_ADD_MENU_ITEM.
struct TARGET {
  MENU_NAME pTabName;
  LAYER_ID view;
  SPLIT_WINDOW_TYPE splitType;
  MENU_NAME pSubMenuName;
  MENU_NAME pInfoMenuName;
  const ICON* pMenuIcon;
};

TARGET sTab(MENU_NAME pTab, const ICON* pIcon = nullptr) {
  return {pTab, USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr, nullptr, pIcon};
}
TARGET sSub(MENU_NAME pSub, const ICON* pIcon) { return {nullptr, USED_BY_ALL, SPLIT_FULL_WINDOW, pSub, nullptr, pIcon}; }
TARGET sHot(LAYER_ID view, SPLIT_WINDOW_TYPE split, const ICON* pIcon) {
  return {nullptr, view, split, nullptr, nullptr, pIcon};
}
TARGET sInfo(MENU_NAME pInfo) { return {nullptr, USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr, pInfo, nullptr}; }
TARGET sQuick() { return {nullptr, USED_BY_ALL, SPLIT_QUICK_WINDOW, nullptr, nullptr, nullptr}; }

void vFillItem(MSG_ADD_MENU_ITEM* p, const TARGET& t, const MENU_DESCRIPTOR& d) {
  p->pTabName = t.pTabName;
  p->view = t.view;
  p->splitType = t.splitType;
  p->pSubMenuName = t.pSubMenuName;
  p->pInfoMenuName = t.pInfoMenuName;
  p->pMenuIcon = t.pMenuIcon;
  p->descriptor = d;
}

BOOLEAN bSendItem(CMD_ID eCmd, const TARGET& t, const MENU_DESCRIPTOR& d) {
  MBOX mbox = 0;
  if (!bMenuMailbox(&mbox)) return FALSE;
  auto* p = pNewMessage<MSG_ADD_MENU_ITEM>(eCmd);
  vFillItem(p, t, d);
  vSend(mbox, p);
  return TRUE;
}

MENU_DESCRIPTOR sHead(MENU_NAME pName, MENU_PRIORITY prio, MENU_USER_LEVEL level, MENU_CONTROL control) {
  MENU_DESCRIPTOR d{};
  d.pMenuName = pName;
  d.menuPriority = prio;
  d.menuUserLevel = level;
  d.control = control;
  return d;
}

// The fields that sliders, progress bars and numeric entries share: a key
// stepped within limits, with texts at both ends and a value suffix.
template <typename PARAMETERS>
void vBounded(PARAMETERS& s, FOURCHARID id, const MENU_LIMITS* pLimits, MENU_NAME pLeft, MENU_NAME pRight,
              MENU_NAME pSuffix) {
  s.FourCharId = id;
  s.pLimits = pLimits;
  s.pCtrlTextLeft = pLeft;
  s.pCtrlTextRight = pRight;
  s.valueStrSuffix = pSuffix;
}

MENU_DESCRIPTOR sSlider(MENU_CONTROL control, MENU_NAME pName, MENU_PRIORITY prio, MENU_USER_LEVEL level,
                        FOURCHARID id, const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pLevels,
                        MENU_NAME pLeft, MENU_NAME pRight, MENU_NAME pSuffix) {
  MENU_DESCRIPTOR d = sHead(pName, prio, level, control);
  vBounded(d.parameters.slider, id, pLimits, pLeft, pRight, pSuffix);
  d.parameters.slider.pLevels = pLevels;
  return d;
}

MENU_DESCRIPTOR sProgBar(MENU_NAME pName, MENU_PRIORITY prio, MENU_USER_LEVEL level, FOURCHARID id,
                         const MENU_LIMITS* pLimits, MENU_NAME pLeft, MENU_NAME pRight, MENU_NAME pSuffix) {
  MENU_DESCRIPTOR d = sHead(pName, prio, level, M_PROGRESS_BAR);
  vBounded(d.parameters.progressBar, id, pLimits, pLeft, pRight, pSuffix);
  return d;
}

MENU_DESCRIPTOR sNumEntry(MENU_NAME pName, MENU_PRIORITY prio, MENU_USER_LEVEL level, FOURCHARID id,
                          const MENU_LIMITS* pLimits, MENU_NAME pLeft, MENU_NAME pRight, MENU_NAME pSuffix) {
  MENU_DESCRIPTOR d = sHead(pName, prio, level, M_NUMERIC_ENTRY);
  vBounded(d.parameters.numericEntry, id, pLimits, pLeft, pRight, pSuffix);
  return d;
}

MENU_DESCRIPTOR sSelector(MENU_NAME pName, MENU_PRIORITY prio, MENU_USER_LEVEL level, FOURCHARID id, U32 n,
                          const MENU_NAME* pList, const ICON* const* pIcons, const U32* pValues) {
  MENU_DESCRIPTOR d = sHead(pName, prio, level, M_SELECTION_BOX);
  M_SELECTION_BOX_PARAMETERS& s = d.parameters.selectionBox;
  s.FourCharId = id;
  s.numberSelections = n;
  s.pSelectionList = pList;
  s.pSelectionIcons = pIcons;
  s.pSelectionValueArray = pValues;
  return d;
}

MENU_DESCRIPTOR sAction(MENU_CONTROL control, MENU_NAME pName, MENU_PRIORITY prio, MENU_USER_LEVEL level,
                        MENU_FUNCTION fn, BOOLEAN bConfirm) {
  MENU_DESCRIPTOR d = sHead(pName, prio, level, control);
  d.parameters.action.pt2Function = fn;
  d.parameters.action.confirm = bConfirm;
  return d;
}

MENU_DESCRIPTOR sActionList(MENU_CONTROL control, MENU_NAME pName, MENU_PRIORITY prio, MENU_USER_LEVEL level,
                            const MENU_NAME* pChoices, const MENU_FUNCTION* pFns, U32 n, FOURCHARID id,
                            const BOOLEAN* pConfirm) {
  MENU_DESCRIPTOR d = sHead(pName, prio, level, control);
  M_ACTION_LIST_PARAMETERS& s = d.parameters.actionList;
  s.pActionListChoices = pChoices;
  s.pt2Function = pFns;
  s.numberChoices = n;
  s.FourCharId = id;
  s.bConfirm = pConfirm;
  return d;
}

MENU_DESCRIPTOR sSubRow(MENU_CONTROL control, MENU_NAME pName, MENU_PRIORITY prio, MENU_USER_LEVEL level,
                        const MENU_NAME* pChoices, const MENU_NAME* pNames, const ICON* const* pIcons, U32 n,
                        MENU_FUNCTION fn) {
  MENU_DESCRIPTOR d = sHead(pName, prio, level, control);
  M_SUB_MENU_PARAMETERS& s = d.parameters.subMenu;
  s.pSubMenuChoices = pChoices;
  s.pSubMenuNames = pNames;
  s.pSubMenuIcons = pIcons;
  s.numberChoices = n;
  s.pt2Function = fn;
  return d;
}

MENU_DESCRIPTOR sCheck(MENU_CONTROL control, MENU_NAME pName, MENU_PRIORITY prio, MENU_USER_LEVEL level,
                       U32 u32Context, GET_CHECK_FUNC getCheck, SET_CHECK_FUNC setCheck) {
  MENU_DESCRIPTOR d = sHead(pName, prio, level, control);
  d.parameters.checkList.context = u32Context;
  d.parameters.checkList.getCheck = getCheck;
  d.parameters.checkList.setCheck = setCheck;
  return d;
}

BOOLEAN bSendSingleCentered(const MENU_DESCRIPTOR& d, const ICON* pIcon, BOOLEAN bDisplayMenu, BOOLEAN bLoop) {
  MBOX mbox = 0;
  if (!bMenuMailbox(&mbox)) return FALSE;
  auto* p = static_cast<MSG_ADD_SINGLE_CENTERED_MENU_ITEM*>(H_MEMORY_pvCalloc(1, sizeof(MSG_ADD_SINGLE_CENTERED_MENU_ITEM)));
  p->item.header.Cmd = CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM;
  vFillItem(&p->item, sTab(d.pMenuName, pIcon), d);
  p->bDisplayMenu = bDisplayMenu;
  p->bLoopSelection = bLoop;
  vSend(mbox, p);
  return TRUE;
}

BOOLEAN bSendRemove(MENU_NAME pMenuName, MENU_NAME pTabName, LAYER_ID view, SPLIT_WINDOW_TYPE split,
                    MENU_NAME pSubMenuName) {
  MBOX mbox = 0;
  if (!bMenuMailbox(&mbox)) return FALSE;
  auto* p = pNewMessage<MSG_REMOVE_MENU>(CMD_ID_UNREGISTER_MENU_ITEM);
  p->pMenuName = pMenuName;
  p->pTabName = pTabName;
  p->view = view;
  p->splitType = split;
  p->pSubMenuName = pSubMenuName;
  vSend(mbox, p);
  return TRUE;
}

template <typename T>
BOOLEAN bSendNamed(CMD_ID eCmd, MENU_NAME pName, MENU_NAME T::*pField) {
  MBOX mbox = 0;
  if (!bMenuMailbox(&mbox)) return FALSE;
  auto* p = pNewMessage<T>(eCmd);
  p->*pField = pName;
  vSend(mbox, p);
  return TRUE;
}

}  // namespace

void U_MENU_vPrecisionFormat(char* endString, float value, U8 precision) {
  static constexpr const char* s_apcFormats[] = {"%.0f", "%.1f", "%.2f", "%.3f"};
  std::snprintf(endString, 12, s_apcFormats[precision > 3 ? 3 : precision], static_cast<double>(value));
}

// Containers.
BOOLEAN U_MENU_bRegisterTab(MENU_NAME pTabName, TAB_PRIORITY priority, const ICON* pTabIcon,
                            MENU_USER_LEVEL userLevel) {
  MBOX mbox = 0;
  if (!bMenuMailbox(&mbox)) return FALSE;
  auto* p = pNewMessage<MSG_ADD_MENU_TAB>(CMD_ID_REGISTER_MENU_TAB);
  p->pTabName = pTabName;
  p->priority = priority;
  p->pTabIcon = pTabIcon;
  p->menuUserLevel = userLevel;
  vSend(mbox, p);
  return TRUE;
}

BOOLEAN U_MENU_bRegisterSubMenu(MENU_NAME pSubMenuName, MENU_PRIORITY priority, const ICON* pMenuIcon,
                                MENU_USER_LEVEL userLevel) {
  MBOX mbox = 0;
  if (!bMenuMailbox(&mbox)) return FALSE;
  auto* p = pNewMessage<MSG_ADD_SUB_MENU>(CMD_ID_REGISTER_SUB_MENU);
  p->pSubMenuName = pSubMenuName;
  p->priority = static_cast<TAB_PRIORITY>(priority);
  p->pMenuIcon = pMenuIcon;
  p->menuUserLevel = userLevel;
  vSend(mbox, p);
  return TRUE;
}

BOOLEAN U_MENU_bRegisterExpressMenu(LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
  MBOX mbox = 0;
  if (!bMenuMailbox(&mbox)) return FALSE;
  auto* p = pNewMessage<MSG_ADD_HOT_MENU>(CMD_ID_REGISTER_HOT_MENU);
  p->view = view;
  p->type = splitType;
  vSend(mbox, p);
  return TRUE;
}

BOOLEAN U_MENU_bRegisterInfoMenu(MENU_NAME pMenuTitle) {
  return bSendNamed<MSG_ADD_INFO_MENU>(CMD_ID_REGISTER_INFO_MENU, pMenuTitle, &MSG_ADD_INFO_MENU::pInfoMenuName);
}

BOOLEAN U_MENU_bRegisterFloatingMenu(MENU_NAME pMenuTitle, MENU_FUNCTION fnCbOnGoTo, MENU_FUNCTION fnCbOnExit,
                                     BOOLEAN bDisplayAltName, const char* pStrAltName) {
  MBOX mbox = 0;
  if (!bMenuMailbox(&mbox)) return FALSE;
  auto* p = pNewMessage<MSG_ADD_FLOATING_MENU>(CMD_ID_REGISTER_FLOATING_MENU);
  p->pFloatingMenuName = pMenuTitle;
  p->GoToKeyHandler = fnCbOnGoTo;
  p->ExitKeyHandler = fnCbOnExit;
  if (pStrAltName == nullptr) {
    p->bDisplayAltName = FALSE;
  } else {
    p->bDisplayAltName = bDisplayAltName;
    std::strncpy(p->aStrAltName, pStrAltName, sizeof p->aStrAltName);
    p->aStrAltName[sizeof p->aStrAltName - 1] = '\0';
  }
  vSend(mbox, p);
  return TRUE;
}

// Main-menu tab items.
BOOLEAN U_MENU_bRegisterMainSliderMenu(MENU_NAME pMenuName, MENU_NAME pTabName, MENU_PRIORITY menuPriority,
                                       FOURCHARID FourCharId, const MENU_LIMITS* pLimits, MENU_NAME pControlTextLeft,
                                       MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
                                       MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sTab(pTabName),
                   sSlider(M_SLIDER, pMenuName, menuPriority, userLevel, FourCharId, pLimits, nullptr,
                           pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterMainVarStepSliderMenu(MENU_NAME pMenuName, MENU_NAME pTabName, MENU_PRIORITY menuPriority,
                                              FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                              const MENU_STEP_LEVELS* pLevels, MENU_NAME pControlTextLeft,
                                              MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
                                              MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sTab(pTabName),
                   sSlider(M_SLIDER_VARIABLE_STEP, pMenuName, menuPriority, userLevel, FourCharId, pLimits, pLevels,
                           pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterMainSelectorMenu(MENU_NAME pMenuName, MENU_NAME pTabName, MENU_PRIORITY menuPriority,
                                         FOURCHARID FourCharId, U32 numSelctions, const MENU_NAME* pSelectionList,
                                         const U32* pSelectionValues, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sTab(pTabName),
                   sSelector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, pSelectionList, nullptr,
                             pSelectionValues));
}

BOOLEAN U_MENU_bRegisterMainIconSelectorMenu(MENU_NAME pMenuName, MENU_NAME pTabName, MENU_PRIORITY menuPriority,
                                             FOURCHARID FourCharId, U32 numSelctions,
                                             const ICON* const* pSelectionIcons, const U32* pSelectionValues,
                                             MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sTab(pTabName),
                   sSelector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, nullptr, pSelectionIcons,
                             pSelectionValues));
}

BOOLEAN U_MENU_bRegisterMainProgBarMenu(MENU_NAME pMenuName, MENU_NAME pTabName, MENU_PRIORITY menuPriority,
                                        FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                        MENU_NAME pControlTextLeft, MENU_NAME pControlTextRight,
                                        MENU_NAME pValueSuffix, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sTab(pTabName),
                   sProgBar(pMenuName, menuPriority, userLevel, FourCharId, pLimits, pControlTextLeft,
                            pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterMainNumEntryMenu(MENU_NAME pMenuName, MENU_NAME pTabName, MENU_PRIORITY menuPriority,
                                         FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                         MENU_NAME pControlTextLeft, MENU_NAME pControlTextRight,
                                         MENU_NAME pValueSuffix, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sTab(pTabName),
                   sNumEntry(pMenuName, menuPriority, userLevel, FourCharId, pLimits, pControlTextLeft,
                             pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterMainActionMenu(MENU_NAME pMenuName, MENU_NAME pTabName, MENU_PRIORITY menuPriority,
                                       MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sTab(pTabName),
                   sAction(M_ACTION, pMenuName, menuPriority, userLevel, p2Function, bConfirm));
}

BOOLEAN U_MENU_bRegisterMainActionListMenu(MENU_NAME pMenuName, MENU_NAME pTabName, MENU_PRIORITY menuPriority,
                                           const MENU_NAME* pActionListChoices, const MENU_FUNCTION* pt2Function,
                                           U32 u32numActionItems, FOURCHARID fourCharId, const BOOLEAN* bConfirm,
                                           MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sTab(pTabName),
                   sActionList(M_ACTION_LIST, pMenuName, menuPriority, userLevel, pActionListChoices, pt2Function,
                               u32numActionItems, fourCharId, bConfirm));
}

BOOLEAN U_MENU_bRegisterMainSubMenu(MENU_NAME pMenuName, MENU_NAME pTabName, MENU_PRIORITY menuPriority,
                                    const MENU_NAME* pSumMenuChoices, const MENU_NAME* pSumMenuNames,
                                    const ICON* const* pSubMenuIcons, U32 u32numSubMenus, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sTab(pTabName),
                   sSubRow(M_SUB_MENU, pMenuName, menuPriority, userLevel, pSumMenuChoices, pSumMenuNames,
                           pSubMenuIcons, u32numSubMenus, nullptr));
}

BOOLEAN U_MENU_bRegisterMainSubMenuWithIcon(MENU_NAME pMenuName, MENU_NAME pTabName, const ICON* pMenuIcon,
                                            MENU_PRIORITY menuPriority, const MENU_NAME* pSumMenuChoices,
                                            const MENU_NAME* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                            U32 u32numSubMenus, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sTab(pTabName, pMenuIcon),
                   sSubRow(M_SUB_MENU, pMenuName, menuPriority, userLevel, pSumMenuChoices, pSumMenuNames,
                           pSubMenuIcons, u32numSubMenus, nullptr));
}

BOOLEAN U_MENU_bRegisterMainSubMenuWithAction(MENU_NAME pMenuName, MENU_NAME pTabName, MENU_PRIORITY menuPriority,
                                              const MENU_NAME* pSumMenuChoices, const MENU_NAME* pSumMenuNames,
                                              const ICON* const* pSubMenuIcons, U32 u32numSubMenus,
                                              MENU_USER_LEVEL userLevel, MENU_FUNCTION p2Function) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sTab(pTabName),
                   sSubRow(M_SUB_MENU, pMenuName, menuPriority, userLevel, pSumMenuChoices, pSumMenuNames,
                           pSubMenuIcons, u32numSubMenus, p2Function));
}

// Sub-menu items.
BOOLEAN U_MENU_bRegisterSubMenuSliderMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName, const ICON* pMenuIcon,
                                          MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                          const MENU_LIMITS* pLimits, MENU_NAME pControlTextLeft,
                                          MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
                                          MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sSub(pSubMenuName, pMenuIcon),
                   sSlider(M_SLIDER, pMenuName, menuPriority, userLevel, FourCharId, pLimits, nullptr,
                           pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterSubMenuSelectorMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName, const ICON* pMenuIcon,
                                            MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                            const MENU_NAME* pSelectionList, const U32* pSelectionValues,
                                            MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sSub(pSubMenuName, pMenuIcon),
                   sSelector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, pSelectionList, nullptr,
                             pSelectionValues));
}

BOOLEAN U_MENU_bRegisterSubMenuIconSelectorMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName, const ICON* pMenuIcon,
                                                MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                                const ICON* const* pSelectionIcons, const U32* pSelectionValues,
                                                MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sSub(pSubMenuName, pMenuIcon),
                   sSelector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, nullptr, pSelectionIcons,
                             pSelectionValues));
}

BOOLEAN U_MENU_bRegisterSubMenuProgBarMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName, const ICON* pMenuIcon,
                                           MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                           const MENU_LIMITS* pLimits, MENU_NAME pControlTextLeft,
                                           MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
                                           MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sSub(pSubMenuName, pMenuIcon),
                   sProgBar(pMenuName, menuPriority, userLevel, FourCharId, pLimits, pControlTextLeft,
                            pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterSubMenuNumEntryMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName, const ICON* pMenuIcon,
                                            MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                            const MENU_LIMITS* pLimits, MENU_NAME pControlTextLeft,
                                            MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
                                            MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sSub(pSubMenuName, pMenuIcon),
                   sNumEntry(pMenuName, menuPriority, userLevel, FourCharId, pLimits, pControlTextLeft,
                             pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterSubMenuActionMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName, const ICON* pMenuIcon,
                                          MENU_PRIORITY menuPriority, MENU_FUNCTION p2Function, BOOLEAN bConfirm,
                                          MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sSub(pSubMenuName, pMenuIcon),
                   sAction(M_ACTION, pMenuName, menuPriority, userLevel, p2Function, bConfirm));
}

BOOLEAN U_MENU_bRegisterHotSubMenuActionMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName, const ICON* pMenuIcon,
                                             MENU_PRIORITY menuPriority, MENU_FUNCTION p2Function, BOOLEAN bConfirm,
                                             MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sSub(pSubMenuName, pMenuIcon),
                   sAction(M_ACTION_HOT, pMenuName, menuPriority, userLevel, p2Function, bConfirm));
}

BOOLEAN U_MENU_bRegisterSubMenuActionListMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName, const ICON* pMenuIcon,
                                              MENU_PRIORITY menuPriority, const MENU_NAME* pActionListChoices,
                                              const MENU_FUNCTION* pt2Function, U32 u32numActionItems,
                                              FOURCHARID FourCharId, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sSub(pSubMenuName, pMenuIcon),
                   sActionList(M_ACTION_LIST, pMenuName, menuPriority, userLevel, pActionListChoices, pt2Function,
                               u32numActionItems, FourCharId, nullptr));
}

BOOLEAN U_MENU_bRegisterSubMenuSubMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName, const ICON* pMenuIcon,
                                       MENU_PRIORITY menuPriority, const MENU_NAME* pSumMenuChoices,
                                       const MENU_NAME* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                       U32 u32numSubMenus, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sSub(pSubMenuName, pMenuIcon),
                   sSubRow(M_SUB_MENU, pMenuName, menuPriority, userLevel, pSumMenuChoices, pSumMenuNames,
                           pSubMenuIcons, u32numSubMenus, nullptr));
}

BOOLEAN U_MENU_bRegisterSubMenuCheckBoxMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName, const ICON* pMenuIcon,
                                            MENU_PRIORITY menuPriority, U32 u32Context, GET_CHECK_FUNC getCheck,
                                            SET_CHECK_FUNC setCheck, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sSub(pSubMenuName, pMenuIcon),
                   sCheck(M_CHECK_BOX, pMenuName, menuPriority, userLevel, u32Context, getCheck, setCheck));
}

BOOLEAN U_MENU_bRegisterSubMenuCheckListMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName, const ICON* pMenuIcon,
                                             MENU_PRIORITY menuPriority, U32 u32Context, GET_CHECK_FUNC getCheck,
                                             SET_CHECK_FUNC setCheck, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sSub(pSubMenuName, pMenuIcon),
                   sCheck(M_CHECK_LIST, pMenuName, menuPriority, userLevel, u32Context, getCheck, setCheck));
}

// Express-menu items.
BOOLEAN U_MENU_bRegisterHotSliderMenu(MENU_NAME pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                      const ICON* pMenuIcon, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                      const MENU_LIMITS* pLimits, MENU_NAME pControlTextLeft,
                                      MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
                                      MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sHot(view, splitType, pMenuIcon),
                   sSlider(M_SLIDER, pMenuName, menuPriority, userLevel, FourCharId, pLimits, nullptr,
                           pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterHotVarStepSliderMenu(MENU_NAME pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                             const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                             FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                             const MENU_STEP_LEVELS* pLevels, MENU_NAME pControlTextLeft,
                                             MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
                                             MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sHot(view, splitType, pMenuIcon),
                   sSlider(M_SLIDER_VARIABLE_STEP, pMenuName, menuPriority, userLevel, FourCharId, pLimits, pLevels,
                           pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterHotImmediateSliderMenu(MENU_NAME pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                               const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                               MENU_NAME pControlTextLeft, MENU_NAME pControlTextRight,
                                               MENU_NAME pValueSuffix, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sHot(view, splitType, pMenuIcon),
                   sSlider(M_SLIDER_IMMEDIATE, pMenuName, menuPriority, userLevel, FourCharId, pLimits, nullptr,
                           pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterHotSelectorMenu(MENU_NAME pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                        const ICON* pMenuIcon, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                        U32 numSelctions, const MENU_NAME* pSelectionList,
                                        const U32* pSelectionValues, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sHot(view, splitType, pMenuIcon),
                   sSelector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, pSelectionList, nullptr,
                             pSelectionValues));
}

BOOLEAN U_MENU_bRegisterHotIconSelectorMenu(MENU_NAME pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                            const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                            FOURCHARID FourCharId, U32 numSelctions,
                                            const ICON* const* pSelectionIcons, const U32* pSelectionValues,
                                            MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sHot(view, splitType, pMenuIcon),
                   sSelector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, nullptr, pSelectionIcons,
                             pSelectionValues));
}

BOOLEAN U_MENU_bRegisterHotProgBarMenu(MENU_NAME pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                       const ICON* pMenuIcon, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                       const MENU_LIMITS* pLimits, MENU_NAME pControlTextLeft,
                                       MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
                                       MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sHot(view, splitType, pMenuIcon),
                   sProgBar(pMenuName, menuPriority, userLevel, FourCharId, pLimits, pControlTextLeft,
                            pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterHotNumEntryMenu(MENU_NAME pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                        const ICON* pMenuIcon, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                        const MENU_LIMITS* pLimits, MENU_NAME pControlTextLeft,
                                        MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
                                        MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sHot(view, splitType, pMenuIcon),
                   sNumEntry(pMenuName, menuPriority, userLevel, FourCharId, pLimits, pControlTextLeft,
                             pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterHotActionMenu(MENU_NAME pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                      const ICON* pMenuIcon, MENU_PRIORITY menuPriority, MENU_FUNCTION p2Function,
                                      BOOLEAN bConfirm, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sHot(view, splitType, pMenuIcon),
                   sAction(M_ACTION, pMenuName, menuPriority, userLevel, p2Function, bConfirm));
}

BOOLEAN U_MENU_bRegisterHotActionListMenu(MENU_NAME pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                          const MENU_NAME* pActionListChoices, const MENU_FUNCTION* pt2Function,
                                          U32 u32numActionItems, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                          FOURCHARID FourCharId, const BOOLEAN* bConfirm,
                                          MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sHot(view, splitType, pMenuIcon),
                   sActionList(M_ACTION_LIST, pMenuName, menuPriority, userLevel, pActionListChoices, pt2Function,
                               u32numActionItems, FourCharId, bConfirm));
}

BOOLEAN U_MENU_bRegisterHotActionListShrunkenMenu(MENU_NAME pMenuName, const ICON* pMenuIcon,
                                                  MENU_PRIORITY menuPriority, const MENU_NAME* pActionListChoices,
                                                  const MENU_FUNCTION* pt2Function, U32 u32numActionItems,
                                                  LAYER_ID view, SPLIT_WINDOW_TYPE splitType, FOURCHARID FourCharId,
                                                  const BOOLEAN* bConfirm, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sHot(view, splitType, pMenuIcon),
                   sActionList(M_ACTION_LIST_SHRUNKEN, pMenuName, menuPriority, userLevel, pActionListChoices,
                               pt2Function, u32numActionItems, FourCharId, bConfirm));
}

BOOLEAN U_MENU_bRegisterHotSubMenu(MENU_NAME pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                   const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                   const MENU_NAME* pSumMenuChoices, const MENU_NAME* pSumMenuNames,
                                   const ICON* const* pSubMenuIcons, U32 u32numSubMenus, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sHot(view, splitType, pMenuIcon),
                   sSubRow(M_SUB_MENU, pMenuName, menuPriority, userLevel, pSumMenuChoices, pSumMenuNames,
                           pSubMenuIcons, u32numSubMenus, nullptr));
}

BOOLEAN U_MENU_bRegisterHotSubMenuWithNoArrow(MENU_NAME pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                              const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                              const MENU_NAME* pSumMenuChoices, const MENU_NAME* pSumMenuNames,
                                              const ICON* const* pSubMenuIcons, U32 u32numSubMenus,
                                              MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sHot(view, splitType, pMenuIcon),
                   sSubRow(M_SUB_MENU_HOT, pMenuName, menuPriority, userLevel, pSumMenuChoices, pSumMenuNames,
                           pSubMenuIcons, u32numSubMenus, nullptr));
}

// Info-menu items.
BOOLEAN U_MENU_bRegisterInfoActionMenu(MENU_NAME pMenuName, MENU_NAME pInfoMenuName, MENU_PRIORITY menuPriority,
                                       MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sInfo(pInfoMenuName),
                   sAction(M_ACTION, pMenuName, menuPriority, userLevel, p2Function, bConfirm));
}

BOOLEAN U_MENU_bRegisterInfoActionListMenu(MENU_NAME pMenuName, MENU_NAME pInfoMenuName, MENU_PRIORITY menuPriority,
                                           const MENU_NAME* pActionListChoices, const MENU_FUNCTION* pt2Function,
                                           U32 u32numActionItems, FOURCHARID fourCharId, const BOOLEAN* bConfirm,
                                           MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sInfo(pInfoMenuName),
                   sActionList(M_ACTION_LIST, pMenuName, menuPriority, userLevel, pActionListChoices, pt2Function,
                               u32numActionItems, fourCharId, bConfirm));
}

// Quick-menu items.
BOOLEAN U_MENU_bRegisterQuickSliderMenu(MENU_NAME pMenuName, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                        const MENU_LIMITS* pLimits, MENU_NAME pControlTextLeft,
                                        MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
                                        MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sQuick(),
                   sSlider(M_SLIDER, pMenuName, menuPriority, userLevel, FourCharId, pLimits, nullptr,
                           pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterQuickVarStepSliderMenu(MENU_NAME pMenuName, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                               const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pLevels,
                                               MENU_NAME pControlTextLeft, MENU_NAME pControlTextRight,
                                               MENU_NAME pValueSuffix, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sQuick(),
                   sSlider(M_SLIDER_VARIABLE_STEP, pMenuName, menuPriority, userLevel, FourCharId, pLimits, pLevels,
                           pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterQuickSelectorMenu(MENU_NAME pMenuName, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                          U32 numSelctions, const MENU_NAME* pSelectionList,
                                          const U32* pSelectionValues, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_MENU_ITEM, sQuick(),
                   sSelector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, pSelectionList, nullptr,
                             pSelectionValues));
}

// Floating-menu items.
BOOLEAN U_MENU_bRegisterFloatingMenuSliderItem(MENU_NAME pFloatingMenuName, MENU_NAME pSliderName,
                                               const ICON* pFloatingMenuItemIcon, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                               MENU_NAME pControlTextLeft, MENU_NAME pControlTextRight,
                                               MENU_NAME pValueSuffix, MENU_USER_LEVEL userLevel) {
  return bSendItem(CMD_ID_REGISTER_FLOATING_MENU_ITEM, sTab(pFloatingMenuName, pFloatingMenuItemIcon),
                   sSlider(M_SLIDER, pSliderName, menuPriority, userLevel, FourCharId, pLimits, nullptr,
                           pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterFloatingMenuActionExtItem(MENU_NAME pFloatingMenuName, MENU_NAME pFloatingMenuItemName,
                                                  const ICON* pIcon, BOOLEAN bDispIconAlways, BOOLEAN bDispIconOnly,
                                                  MENU_PRIORITY menuItemPriority, MENU_FUNCTION p2Function,
                                                  BOOLEAN bConfirm, MENU_USER_LEVEL userLevel) {
  MENU_DESCRIPTOR d = sHead(pFloatingMenuItemName, menuItemPriority, userLevel, M_ACTION_EXT);
  d.parameters.actionExt.pt2Function = p2Function;
  d.parameters.actionExt.confirm = bConfirm;
  d.parameters.actionExt.bDispIconAlways = bDispIconAlways;
  d.parameters.actionExt.bDispIconOnly = bDispIconOnly;
  return bSendItem(CMD_ID_REGISTER_FLOATING_MENU_ITEM, sTab(pFloatingMenuName, pIcon), d);
}

BOOLEAN U_MENU_bRegisterFloatingMenuAngleAdjustItem(MENU_NAME pFloatingMenuName, MENU_NAME pMenuItemName,
                                                    const ICON* pItemIcon, MENU_FUNCTION fnCbOnInfo,
                                                    FOURCHARID FourCharId, S32 s32MinVal, S32 s32MaxVal,
                                                    S32 s32StepVal, BOOLEAN bWrapOver, MENU_NAME pChkItemName,
                                                    const ICON* pChkIcon, MENU_PRIORITY menuPriority,
                                                    MENU_USER_LEVEL userLevel) {
  MENU_DESCRIPTOR d = sHead(pMenuItemName, menuPriority, userLevel, M_ANGLE_ADJUST);
  M_ANGLE_ADJUST_PARAMETERS& a = d.parameters.angleAdjust;
  a.FourCharId = FourCharId;
  a.minValue.s32Val = s32MinVal;
  a.maxValue.s32Val = s32MaxVal;
  a.stepValue.s32Val = s32StepVal;
  a.bWrapOver = bWrapOver;
  a.pChkItemName = pChkItemName;
  a.pChkIcon = pChkIcon;
  a.fnCbOnInfo = fnCbOnInfo;
  return bSendItem(CMD_ID_REGISTER_FLOATING_MENU_ITEM, sTab(pFloatingMenuName, pItemIcon), d);
}

// Single-centred menu.
BOOLEAN U_MENU_bRegisterSingleCenteredMenuSliderMenu(MENU_NAME pMenuName, FOURCHARID FourCharId,
                                                     const MENU_LIMITS* pLimits, MENU_NAME pControlTextLeft,
                                                     MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
                                                     BOOLEAN bDisplayMenu, BOOLEAN bLoopValues) {
  return bSendSingleCentered(sSlider(M_SLIDER, pMenuName, MENU_PRIORITY_0, M_BASIC, FourCharId, pLimits, nullptr,
                                     pControlTextLeft, pControlTextRight, pValueSuffix),
                             nullptr, bDisplayMenu, bLoopValues);
}

BOOLEAN U_MENU_bRegisterSingleCenteredMenuVarStepSliderMenu(MENU_NAME pMenuName, const ICON* pIcon,
                                                            FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                                            const MENU_STEP_LEVELS* pLevels,
                                                            MENU_NAME pControlTextLeft, MENU_NAME pControlTextRight,
                                                            MENU_NAME pValueSuffix, BOOLEAN bDisplayMenu,
                                                            BOOLEAN bLoopValues) {
  return bSendSingleCentered(sSlider(M_SLIDER_VARIABLE_STEP, pMenuName, MENU_PRIORITY_0, M_BASIC, FourCharId,
                                     pLimits, pLevels, pControlTextLeft, pControlTextRight, pValueSuffix),
                             pIcon, bDisplayMenu, bLoopValues);
}

BOOLEAN U_MENU_bRegisterSingleCenteredMenuSelectorMenu(MENU_NAME pMenuName, FOURCHARID FourCharId,
                                                       U32 u32numSelections, const MENU_NAME* pSelectionList,
                                                       const U32* pSelectionValues, BOOLEAN bDisplayMenu,
                                                       BOOLEAN bLoopValues) {
  return bSendSingleCentered(sSelector(pMenuName, MENU_PRIORITY_0, M_BASIC, FourCharId, u32numSelections,
                                       pSelectionList, nullptr, pSelectionValues),
                             nullptr, bDisplayMenu, bLoopValues);
}

// Removal and activation.
BOOLEAN U_MENU_bUnregisterTab(MENU_NAME pTabName) {
  return bSendNamed<MSG_REMOVE_TAB>(CMD_ID_UNREGISTER_MENU_TAB, pTabName, &MSG_REMOVE_TAB::pTabName);
}

BOOLEAN U_MENU_bUnregisterMainMenuItem(MENU_NAME pMenuName, MENU_NAME pTabName) {
  return bSendRemove(pMenuName, pTabName, USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr);
}

BOOLEAN U_MENU_bUnregisterSubMenuItem(MENU_NAME pSubMenuName, MENU_NAME pSubMenuItemName) {
  return bSendRemove(pSubMenuItemName, nullptr, USED_BY_ALL, SPLIT_FULL_WINDOW, pSubMenuName);
}

BOOLEAN U_MENU_bUnregisterHotMenuItem(MENU_NAME pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
  return bSendRemove(pMenuName, nullptr, view, splitType, nullptr);
}

BOOLEAN U_MENU_bUnregisterQuickMenuItem(MENU_NAME pMenuName) {
  // Addressed like a quick-menu registration, so that only the quick menu loses it.
  return bSendRemove(pMenuName, nullptr, USED_BY_ALL, SPLIT_QUICK_WINDOW, nullptr);
}

BOOLEAN U_MENU_bUnregisterFloatingMenu(MENU_NAME pFloatingMenuName) {
  return bSendNamed<MSG_REMOVE_FLOATING_MENU>(CMD_ID_UNREGISTER_FLOATING_MENU, pFloatingMenuName,
                                              &MSG_REMOVE_FLOATING_MENU::pFloatingMenuName);
}

BOOLEAN U_MENU_bUnregisterSingleCenteredMenu(MENU_NAME pSingleCenteredMenuName) {
  return bSendNamed<MSG_REMOVE_SINGLE_CENTERED_MENU>(CMD_ID_UNREGISTER_SINGLE_CENTERED_MENU, pSingleCenteredMenuName,
                                                     &MSG_REMOVE_SINGLE_CENTERED_MENU::pSingleCenteredMenuName);
}

void U_MENU_ActivateFloatingMenu(MENU_NAME pFloatingMenuName) {
  (void)bSendNamed<MSG_ACTIVATE_FLOATING_MENU>(CMD_ID_ACTIVATE_FLOATING_MENU, pFloatingMenuName,
                                               &MSG_ACTIVATE_FLOATING_MENU::pFloatingMenuName);
}

void U_MENU_vActivateSingleCenteredMenu(MENU_NAME pMenuName, LAYER_ID eCurrentView, BOOLEAN bDisplayMenu,
                                        BOOLEAN bLoopValues, MENU_NAME pMenuLocation) {
  MBOX mbox = 0;
  if (!bMenuMailbox(&mbox)) return;
  auto* p = pNewMessage<MSG_ACTIVATE_SINGLE_CENTERED_MENU>(CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU);
  p->pSingleCenteredMenuName = pMenuName;
  p->eCurrentView = eCurrentView;
  p->bDisplayMenu = bDisplayMenu;
  p->bLoopSelection = bLoopValues;
  p->pMenuLocation = pMenuLocation;
  vSend(mbox, p);
}

void U_MENU_ActivateInfoMenu(MENU_NAME pInfoMenuName, const MENU_NAME* pActiveMenus, U8 u8numActiveMenus) {
  MBOX mbox = 0;
  if (!bMenuMailbox(&mbox)) return;
  auto* p = pNewMessage<MSG_ACTIVATE_INFO_MENU>(CMD_ID_ACTIVATE_INFO_MENU);
  p->pInfoMenuName = pInfoMenuName;
  p->pActiveMenus = pActiveMenus;
  p->u8numActiveMenus = u8numActiveMenus;
  vSend(mbox, p);
}

namespace {
void vSendBare(CMD_ID eCmd) {
  MBOX mbox = 0;
  if (!bMenuMailbox(&mbox)) return;
  vSend(mbox, pNewMessage<MSG_CLEAR_MENU>(eCmd));
}
}  // namespace

void U_MENU_vClearMenus() { vSendBare(CMD_ID_CLEAR_MENU); }
void U_MENU_vHideMenus() { vSendBare(CMD_ID_HIDE_MENU); }
void U_MENU_vRestoreMenus() { vSendBare(CMD_ID_RESTORE_MENU); }
