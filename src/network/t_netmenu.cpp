// The network menus' state, keys and dialogs. The editor and the source
// screen are one menu state; the dialogs (one per tab) are independent of it
// and take the right, left and EXIT keys first. The keys are held while a
// screen or a dialog is open. Drawing lives in t_netmenu_draw.cpp.
#include "network/t_netmenu.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_network.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/phrases/g_phrases_t_netmenu_phrases.h"
#include "navscreens/t_nav_alphabet.h"
#include "platform/t_startup.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_testreset.h"
#include "runtime/language.h"
#include "ui/u_menu.h"

using namespace T_NETMENU_PHRASES;

namespace {

constexpr U32 KEYS_BUT_CURSOR = 0xFFEF;
constexpr U32 ID_MASK = 0xFFFFFFu;
constexpr U32 NO_ID = 0xFFFFFFFFu;
constexpr S32 NAME_LAST = static_cast<S32>(ETH_NAME_LENGTH) - 1;
constexpr U8 DIALOG_TABS = ETH_TAB_STATUS;  // one dialog per source tab 0 to 8
constexpr MENU_PRIORITY MENU_UNIT_NAME = static_cast<MENU_PRIORITY>(620);
constexpr MENU_PRIORITY MENU_NETWORK_SOURCE_SETUP = static_cast<MENU_PRIORITY>(621);
constexpr MENU_PRIORITY MENU_SHARE_NAVIGATION_DATA = static_cast<MENU_PRIORITY>(622);

struct ethNetSetupMenuCtrl {
  ETH_MENU_STATE eEthMenuState;
  NET_DIALOG_STATE eNetDialogState;
  S32 s32ActiveItem;  // the highlighted entry's place in the active tab's list, -1 none
  BOOLEAN bConfirm;
  BOOLEAN bKeysRegistered;
};

struct unitNameMenuCtrl {
  S32 nPosition;
  char sName[ETH_NAME_LENGTH + 1];
  char sSavedName[ETH_NAME_LENGTH + 1];
  U32 nLang;
  BOOLEAN bNameChanged;
  BOOLEAN bConfirm;
};

ethNetSetupMenuCtrl s_ethNetSetupCtrl{ETH_MENU_NONE, NET_DIALOG_HIDDEN, -1, FALSE, FALSE};
unitNameMenuCtrl s_UnitNameMenuCtrl{};
ETH_DIALOG_CTRL s_DialogCtrl[DIALOG_TABS]{};
BOOLEAN s_bNoSourceActive[DIALOG_TABS]{};
U8 s_u8StatusTotalItems = ETH_STATUS_ROWS;
U8 s_u8StatusTopItem = 0;
std::atomic<U32> s_u32Dropped{0};

// The tab of each dialog (0 has none).
constexpr U8 DIALOG_TAB[DIA_LAST + 1] = {0, 0, 1, 2, 3, 8, 4, 5, 6, 7, 0, 1, 2, 3, 8, 4, 5, 6, 7};

BOOLEAN s_bRepeatedKey = FALSE;  // the key in hand is a held cursor key's repeat

void vClick(BOOLEAN bGood) {
  if (!s_bRepeatedKey) (void)L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD);
}
void vRedraw() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

void vTakeKeys() {
  if (s_ethNetSetupCtrl.bKeysRegistered) return;
  (void)U_KEYBOARD_bRegisterKeys(M_ETHERNET, KEYS_BUT_CURSOR, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                 REGISTER_DIALOG_BOX);
  (void)U_KEYBOARD_bRegisterKeys(M_ETHERNET, KEYMASK_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  s_ethNetSetupCtrl.bKeysRegistered = TRUE;
}

// The keys go back when neither a screen nor a dialog is open.
void vReleaseKeysIfIdle() {
  if (!s_ethNetSetupCtrl.bKeysRegistered || s_ethNetSetupCtrl.eEthMenuState != ETH_MENU_NONE ||
      s_ethNetSetupCtrl.eNetDialogState != NET_DIALOG_HIDDEN) {
    return;
  }
  (void)U_KEYBOARD_bUnregisterKeys(M_ETHERNET, KEYS_BUT_CURSOR);
  (void)U_KEYBOARD_bUnregisterKeys(M_ETHERNET, KEYMASK_CURSOR);
  s_ethNetSetupCtrl.bKeysRegistered = FALSE;
}

S32 s32ShownDialog() {
  for (U8 t = 0; t < DIALOG_TABS; ++t) {
    if (s_DialogCtrl[t].bShown) return t;
  }
  return -1;
}

BOOLEAN bOwnId(U32 u32Id) {
  U32 u32Mac = 0;
  return H_DATABASE_bFetchU32(KEY_SMAC, &u32Mac) && ((u32Id ^ u32Mac) & ID_MASK) == 0 ? TRUE : FALSE;
}

// The entry at a place of a tab's list (the list's own, not a copy), under
// mutex 82. The copies the lists hand out carry their neighbours' links, so
// an entry is reached through the entry before it, the head through the one
// after it, and a lone head by its id.
NETSOURCE_ITEM* pEntryAt(U8 u8Tab, S32 s32Nth) {
  if (s32Nth < 0) return nullptr;
  NETSOURCE_ITEM copy{};
  if (s32Nth > 0) {
    return T_ETHERNET_bSourceAt(u8Tab, static_cast<U32>(s32Nth - 1), &copy) ? copy.pNextItem : nullptr;
  }
  if (T_ETHERNET_bSourceAt(u8Tab, 1, &copy)) return copy.pPrevItem;
  if (!T_ETHERNET_bSourceAt(u8Tab, 0, &copy)) return nullptr;
  return T_ETHERNET_psFindItem(u8Tab, copy.id, copy.eCol3Val);
}

S32 s32Head(U8 u8Tab) { return T_ETHERNET_u32SourceCount(u8Tab) > 0 && u8Tab != ETH_TAB_STATUS ? 0 : -1; }

// ---- the unit-name editor ----

void vPadName(char* pc) {
  const size_t n = strnlen(pc, ETH_NAME_LENGTH);
  memset(pc + n, ' ', ETH_NAME_LENGTH - n);
  pc[ETH_NAME_LENGTH] = '\0';
}

void vCloseEditor() {
  s_UnitNameMenuCtrl.bConfirm = FALSE;
  T_ETHERNET_vRemoveEthMenus();
}

void vSaveUnitName() {
  unitNameMenuCtrl& u = s_UnitNameMenuCtrl;
  s_ethNetSetupCtrl.eEthMenuState = UNIT_EDIT_NONE;
  if (u.bNameChanged) {
    u.bNameChanged = FALSE;
    u.bConfirm = FALSE;
    (void)H_DATABASE_bUpdateValueBoolean(KEY_SSET, TRUE, P_NORMAL);
    T_ETHERNET_vSetUnitName(u.sName, THIS_UNIT_NAME, P_NORMAL);
    U32 u32Mac = 0;
    if (H_DATABASE_bFetchU32(KEY_SMAC, &u32Mac)) {
      // This unit's entries take the new name; a chosen one is saved again.
      for (U8 t = 0; t < ETH_TAB_STATUS; ++t) {
        BOOLEAN bChosen = FALSE;
        for (S32 i = 0;; ++i) {
          NETSOURCE_ITEM* p = pEntryAt(t, i);
          if (p == nullptr) break;
          if (((p->id ^ u32Mac) & ID_MASK) != 0) continue;
          memcpy(p->sourceName, u.sName, sizeof p->sourceName);
          bChosen = bChosen || p->bSelected;
        }
        if (bChosen) T_ETHERNET_vSaveNetSource(t);
      }
    }
  }
  vCloseEditor();
}

void vEditorKey(BOOLEAN bCursor, CURSOR_POSITION eDir, U32 u32Key) {
  unitNameMenuCtrl& u = s_UnitNameMenuCtrl;
  ETH_MENU_STATE& e = s_ethNetSetupCtrl.eEthMenuState;
  const BOOLEAN bExit = u32Key == KEYMASK_EXIT;
  BOOLEAN bGood = TRUE;
  if (bExit && e != UNIT_EDIT_SAVE) {
    if (u.bNameChanged) {
      e = UNIT_EDIT_SAVE;
      u.bConfirm = TRUE;
    } else {
      vCloseEditor();
    }
  } else if (bExit) {
    if (u.bConfirm) {
      bGood = FALSE;
    } else if (u.bNameChanged) {
      u.bConfirm = TRUE;
    } else {
      vCloseEditor();
    }
  } else if (!bCursor) {
    bGood = FALSE;
  } else if (e == UNIT_EDIT_NONE) {
    if (eDir == CURSOR_SOUTH) {
      e = UNIT_EDIT_SAVE;
    } else if (eDir == CURSOR_EAST) {
      e = UNIT_EDIT_NAME;
      u.nPosition = 0;
    } else {
      bGood = FALSE;
    }
  } else if (e == UNIT_EDIT_NAME) {
    char& c = u.sName[u.nPosition];
    if (eDir == CURSOR_NORTH) {
      c = T_NAV_cNextCharInAlphabet(u.nLang, c);
      u.bNameChanged = TRUE;
    } else if (eDir == CURSOR_SOUTH) {
      c = T_NAV_cPrevCharInAlphabet(u.nLang, c);
      u.bNameChanged = TRUE;
    } else if (eDir == CURSOR_EAST) {
      if (++u.nPosition > NAME_LAST) {
        u.nPosition = 0;
        e = UNIT_EDIT_SAVE;
      }
    } else if (eDir == CURSOR_WEST) {
      if (--u.nPosition < 0) {
        u.nPosition = 0;
        e = UNIT_EDIT_NONE;
      }
    } else {
      bGood = FALSE;
    }
  } else {  // UNIT_EDIT_SAVE
    if (eDir == CURSOR_NORTH) {
      e = UNIT_EDIT_NONE;
      u.bConfirm = FALSE;
    } else if (eDir == CURSOR_EAST) {
      vSaveUnitName();
    } else if (eDir == CURSOR_WEST && u.bConfirm) {
      memcpy(u.sName, u.sSavedName, sizeof u.sName);
      u.bNameChanged = FALSE;
      vCloseEditor();
    } else {
      bGood = FALSE;
    }
  }
  vClick(bGood);
  vRedraw();
}

// ---- the source screen ----

// The next shown tab from u8Tab in the direction, cyclic over 0 to 9.
U8 u8NextShownTab(U8 u8Tab, S32 s32Step) {
  for (U32 n = 0; n < ETH_SOURCE_TABS; ++n) {
    u8Tab = static_cast<U8>((u8Tab + ETH_SOURCE_TABS + s32Step) % ETH_SOURCE_TABS);
    if (u8Tab == ETH_TAB_STATUS || T_ETHERNET_bTabActive(u8Tab)) return u8Tab;
  }
  return ETH_TAB_STATUS;
}

BOOLEAN bChooseHighlighted(U8 u8Tab) {
  NETSOURCE_ITEM* p = pEntryAt(u8Tab, s_ethNetSetupCtrl.s32ActiveItem);
  if (p == nullptr) return FALSE;
  if (u8Tab >= ETH_TAB_TEMP1 && u8Tab < ETH_TAB_TEMP1 + ETH_TEMP_TABS) return T_ETHERNET_bToggleNetSource(u8Tab, p);
  return T_ETHERNET_bSelectNetSource(u8Tab, p, TRUE);
}

void vSourceScreenKey(BOOLEAN bCursor, CURSOR_POSITION eDir, U32 u32Key) {
  ethNetSetupMenuCtrl& m = s_ethNetSetupCtrl;
  const U8 u8Tab = T_ETHERNET_u8ActiveTab();
  const BOOLEAN bRight = (bCursor && eDir == CURSOR_EAST) || u32Key == KEYMASK_INFO;
  BOOLEAN bGood = TRUE;
  if (m.eEthMenuState == TAB_SELECT) {
    if (u32Key == KEYMASK_EXIT) {
      T_ETHERNET_vRemoveEthMenus();
    } else if (!bCursor) {
      bGood = FALSE;
    } else if (eDir == CURSOR_NORTH) {
      if (u8Tab == ETH_TAB_STATUS && s_u8StatusTopItem > 0) {
        --s_u8StatusTopItem;
      } else {
        bGood = FALSE;
      }
    } else if (eDir == CURSOR_SOUTH) {
      if (m.s32ActiveItem >= 0) {
        m.eEthMenuState = NET_SOURCE_SELECT;
      } else if (u8Tab == ETH_TAB_STATUS && s_u8StatusTotalItems > ETH_STATUS_ROWS_SHOWN &&
                 s_u8StatusTopItem < s_u8StatusTotalItems - ETH_STATUS_ROWS_SHOWN) {
        ++s_u8StatusTopItem;
      } else {
        bGood = FALSE;
      }
    } else if (eDir == CURSOR_EAST || eDir == CURSOR_WEST) {
      const U8 u8New = u8NextShownTab(u8Tab, eDir == CURSOR_EAST ? 1 : -1);
      T_ETHERNET_vSetActiveTab(u8New);
      m.s32ActiveItem = s32Head(u8New);
    } else {
      bGood = FALSE;
    }
  } else {  // NET_SOURCE_SELECT
    if (u32Key == KEYMASK_EXIT) {
      m.eEthMenuState = TAB_SELECT;
      m.s32ActiveItem = s32Head(u8Tab);
    } else if (bRight) {
      bGood = bChooseHighlighted(u8Tab);
    } else if (bCursor && eDir == CURSOR_NORTH) {
      if (m.s32ActiveItem > 0) {
        --m.s32ActiveItem;
      } else {
        m.eEthMenuState = TAB_SELECT;
      }
    } else if (bCursor && eDir == CURSOR_SOUTH &&
               m.s32ActiveItem + 1 < static_cast<S32>(T_ETHERNET_u32SourceCount(u8Tab))) {
      ++m.s32ActiveItem;
    } else {
      bGood = FALSE;
    }
  }
  vClick(bGood);
  vRedraw();
}

// ---- dialogs ----

void vCopyText(char* pcOut, const char* pcIn) { (void)snprintf(pcOut, ETH_DIALOG_TEXT, "%s", pcIn); }

// "Switch to #?" with the name in place of #, within the dialog's text.
void vQuestionNaming(char* pcOut, const char* pcName) {
  const char* pcPattern = LANGUAGE_pcText(Switch_To_Unit);
  const char* pcHash = strchr(pcPattern, '#');
  if (pcHash == nullptr) {
    vCopyText(pcOut, pcPattern);
    return;
  }
  char acName[ETH_NAME_LENGTH + 1];
  (void)snprintf(acName, sizeof acName, "%s", pcName);
  // Blanks that pad a name are left out.
  for (size_t n = strlen(acName); n > 0 && acName[n - 1] == ' '; --n) acName[n - 1] = '\0';
  (void)snprintf(pcOut, ETH_DIALOG_TEXT, "%.*s%s%s", static_cast<int>(pcHash - pcPattern), pcPattern, acName,
                 pcHash + 1);
}

void vShowDialogLayer() {
  if (s_ethNetSetupCtrl.eNetDialogState == NET_DIALOG_SHOWN || s32ShownDialog() < 0) return;
  s_ethNetSetupCtrl.eNetDialogState = NET_DIALOG_SHOWN;
  vTakeKeys();
  (void)U_VIEW_bRegisterLayer(T_ETHERNET_vDrawDialogMenu, ETHERNET_CONFIRM_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                              nullptr, nullptr);
}

void vHideDialogLayerIfDone() {
  if (s32ShownDialog() >= 0) return;
  if (s_ethNetSetupCtrl.eNetDialogState == NET_DIALOG_SHOWN) {
    s_ethNetSetupCtrl.eNetDialogState = NET_DIALOG_HIDDEN;
    (void)U_VIEW_bUnRegisterLayer(ETHERNET_CONFIRM_LAYER);
  }
  vReleaseKeysIfIdle();
}

void vOpenSourceScreen() {
  ethNetSetupMenuCtrl& m = s_ethNetSetupCtrl;
  m.eEthMenuState = TAB_SELECT;
  vTakeKeys();
  (void)U_VIEW_bRegisterLayer(T_ETHERNET_vDrawNetSourceMenu, ETHERNET_MENU_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                              nullptr, nullptr);
  T_ETHERNET_vSetActiveTab(ETH_TAB_STATUS);
  m.s32ActiveItem = s32Head(ETH_TAB_STATUS);
  vRedraw();
}

void vDialogKey(BOOLEAN bCursor, CURSOR_POSITION eDir, U32 u32Key) {
  if (bCursor && eDir == CURSOR_EAST) {
    T_ETHERNET_vHandleNetworkDialog(TRUE);
  } else if (u32Key == KEYMASK_EXIT || (bCursor && eDir == CURSOR_WEST)) {
    T_ETHERNET_vHandleNetworkDialog(FALSE);
  } else {
    vClick(FALSE);
  }
}

}  // namespace

void T_ETHERNET_vRegisterNetworkMenus(BOOLEAN bNetworkEnable) {
  static MENU_NAME s_apChoices[] = {&Off, &On};
  static const U32 s_au32Values[] = {0, 1};
  if (bNetworkEnable) {
    (void)U_MENU_bRegisterTab(&Network, NETWORK_TAB_PRIORITY, nullptr, M_BASIC);
    (void)U_MENU_bRegisterMainActionMenu(&Unit_Name, &Network, MENU_UNIT_NAME, T_ETHERNET_vUnitNameSetup, FALSE,
                                         M_BASIC);
    (void)U_MENU_bRegisterMainActionMenu(&Network_Source_Setup, &Network, MENU_NETWORK_SOURCE_SETUP,
                                         T_ETHERNET_vNetworkSourceSetup, FALSE, M_BASIC);
    (void)U_MENU_bRegisterMainSelectorMenu(&Share_Waypoints, &Network, MENU_SHARE_NAVIGATION_DATA, KEY_SEND, 2,
                                           s_apChoices, s_au32Values, M_BASIC);
  } else {
    (void)U_MENU_bUnregisterMainMenuItem(&Unit_Name, &Network);
    (void)U_MENU_bUnregisterMainMenuItem(&Network_Source_Setup, &Network);
    (void)U_MENU_bUnregisterMainMenuItem(&Share_Waypoints, &Network);
    (void)U_MENU_bUnregisterTab(&Network);
  }
}

void T_ETHERNET_vUnitNameSetup() {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  unitNameMenuCtrl& u = s_UnitNameMenuCtrl;
  T_ETHERNET_vGetUnitName(u.sSavedName, THIS_UNIT_NAME);
  vPadName(u.sSavedName);
  memcpy(u.sName, u.sSavedName, sizeof u.sName);
  u.nPosition = 0;
  u.nLang = nCurrentLanguage();
  u.bNameChanged = FALSE;
  u.bConfirm = FALSE;
  s_ethNetSetupCtrl.eEthMenuState = UNIT_EDIT_NONE;
  vTakeKeys();
  (void)U_VIEW_bRegisterLayer(T_ETHERNET_vDrawEditUnitName, ETHERNET_MENU_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                              nullptr, nullptr);
  vClick(TRUE);
  vRedraw();
}

void T_ETHERNET_vNetworkSourceSetup() {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  if (s_ethNetSetupCtrl.eEthMenuState != ETH_MENU_NONE) return;
  vOpenSourceScreen();
  vClick(TRUE);
}

void T_ETHERNET_vRemoveEthMenus() {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  s_ethNetSetupCtrl.eEthMenuState = ETH_MENU_NONE;
  s_UnitNameMenuCtrl.bConfirm = FALSE;
  vReleaseKeysIfIdle();
  (void)U_VIEW_bUnRegisterLayer(ETHERNET_MENU_LAYER);
  vRedraw();
}

void T_ETHERNET_vResetNetworkMenus() {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  s_ethNetSetupCtrl.eEthMenuState = ETH_MENU_NONE;
  T_ETHERNET_vSetActiveTab(ETH_TAB_STATUS);
  for (ETH_DIALOG_CTRL& d : s_DialogCtrl) {
    d.bShown = FALSE;
    d.bConfirmed = FALSE;
  }
  s_u8StatusTotalItems = ETH_STATUS_ROWS;
  s_u8StatusTopItem = 0;
  if (s_ethNetSetupCtrl.eNetDialogState == NET_DIALOG_SHOWN) (void)U_VIEW_bUnRegisterLayer(ETHERNET_CONFIRM_LAYER);
  s_ethNetSetupCtrl.eNetDialogState = NET_DIALOG_HIDDEN;
  (void)U_VIEW_bUnRegisterLayer(ETHERNET_MENU_LAYER);
  vReleaseKeysIfIdle();
}

void T_ETHERNET_vHandleMenuKey(const MSG_KEY_CHANGE* pKey) {
  if (pKey == nullptr || pKey->state != KEY_DOWN) return;
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  const BOOLEAN bCursor = pKey->key == KEYMASK_CURSOR ? TRUE : FALSE;
  // A held cursor key repeats silently.
  s_bRepeatedKey = bCursor && pKey->count > 1 ? TRUE : FALSE;
  if (s32ShownDialog() >= 0) {
    vDialogKey(bCursor, pKey->cursor, pKey->key);
    return;
  }
  switch (s_ethNetSetupCtrl.eEthMenuState) {
    case UNIT_EDIT_NONE:
    case UNIT_EDIT_NAME:
    case UNIT_EDIT_SAVE:
      vEditorKey(bCursor, pKey->cursor, pKey->key);
      break;
    case TAB_SELECT:
    case NET_SOURCE_SELECT:
      vSourceScreenKey(bCursor, pKey->cursor, pKey->key);
      break;
    default:
      break;
  }
}

void T_ETHERNET_vShowDialog(DIALOG_TYPE_ENUM eDialogType, U32 u32FaultedMacAddress) {
  if (eDialogType < DIA_SONAR_2D_SOURCE_NOT_FOUND || eDialogType > DIA_LAST) {
    ++s_u32Dropped;
    log_me("T_ETHERNET_vShowDialog: dialog %u dropped", static_cast<U32>(eDialogType));
    return;
  }
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  const U8 u8Tab = DIALOG_TAB[eDialogType];
  ETH_DIALOG_CTRL& d = s_DialogCtrl[u8Tab];
  vCopyText(d.sText1, LANGUAGE_pcText(s_DialogMessageArray[eDialogType]));
  if (u32FaultedMacAddress != NO_ID) {
    // The lost unit's entries of this tab are greyed wherever their type is listed.
    NETSOURCE_ITEM e{};
    for (U32 i = 0; T_ETHERNET_bSourceAt(u8Tab, i, &e); ++i) {
      if (!e.bGrayed && ((e.id ^ u32FaultedMacAddress) & ID_MASK) == 0) {
        T_ETHERNET_vDeleteNetSource(e.id, e.eCol3Val, e.eType);
      }
    }
  }
  const BOOLEAN bSonarNeedsTransducer = u8Tab <= ETH_TAB_SIDE ? TRUE : FALSE;
  BOOLEAN bLocal = FALSE;
  U32 u32Others = 0;
  NETSOURCE_ITEM last{};
  BOOLEAN bLast = FALSE;
  NETSOURCE_ITEM e{};
  for (U32 i = 0; T_ETHERNET_bSourceAt(u8Tab, i, &e); ++i) {
    if (e.bGrayed) continue;
    last = e;
    bLast = TRUE;
    if (bOwnId(e.id) && (!bSonarNeedsTransducer || T_STARTUP_bIsSonarTransducerDetected())) {
      bLocal = TRUE;
      break;
    }
    ++u32Others;
  }
  d.u32UniqueID = NO_ID;
  d.u32Col3Value = 0;
  if (bLast && (bLocal || u32Others == 1)) {
    d.u32UniqueID = last.id;
    d.u32Col3Value = last.eCol3Val;
  }
  if (bLocal) {
    vCopyText(d.sText2, LANGUAGE_pcText(Switch_To_Local));
  } else if (u32Others == 1) {
    vQuestionNaming(d.sText2, last.sourceName);
  } else if (u32Others > 1) {
    vCopyText(d.sText2, LANGUAGE_pcText(Switch_To_Other));
  } else {
    vCopyText(d.sText2, LANGUAGE_pcText(Turn_Off));
    s_bNoSourceActive[u8Tab] = TRUE;
  }
  if (!d.bConfirmed) d.bShown = TRUE;
  log_me("T_ETHERNET_vShowDialog: %s %s", d.sText1, d.sText2);
  vShowDialogLayer();
  vRedraw();
}

void T_ETHERNET_vDismissDialogByMessage(DIALOG_TYPE_ENUM eDialogEnumLost) {
  if (eDialogEnumLost < DIA_SONAR_2D_SOURCE_NOT_FOUND || eDialogEnumLost > DIA_LAST) {
    ++s_u32Dropped;
    return;
  }
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  ETH_DIALOG_CTRL& d = s_DialogCtrl[DIALOG_TAB[eDialogEnumLost]];
  d.bShown = FALSE;
  d.bConfirmed = FALSE;
}

void T_ETHERNET_vHandleNetworkDialog(BOOLEAN bResp) {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  const S32 s32Tab = s32ShownDialog();
  if (s32Tab < 0) return;
  const U8 u8Tab = static_cast<U8>(s32Tab);
  ETH_DIALOG_CTRL& d = s_DialogCtrl[u8Tab];
  BOOLEAN bOpenScreen = FALSE;
  if (bResp) {
    if (d.u32UniqueID == NO_ID) {
      NETSOURCE_ITEM e{};
      for (S32 i = 0; T_ETHERNET_bSourceAt(u8Tab, static_cast<U32>(i), &e); ++i) {
        if (e.bGrayed) continue;
        NETSOURCE_ITEM* p = pEntryAt(u8Tab, i);
        if (p != nullptr) (void)T_ETHERNET_bSelectNetSource(u8Tab, p, FALSE);
        break;
      }
      bOpenScreen = TRUE;
    } else {
      NETSOURCE_ITEM* p = T_ETHERNET_psFindItem(u8Tab, d.u32UniqueID, d.u32Col3Value);
      if (p != nullptr) {
        (void)T_ETHERNET_bSelectNetSource(u8Tab, p, FALSE);
      } else {
        bOpenScreen = TRUE;
      }
    }
  }
  d.bConfirmed = TRUE;
  d.bShown = FALSE;
  if (bOpenScreen && s_ethNetSetupCtrl.eEthMenuState == ETH_MENU_NONE) vOpenSourceScreen();
  vHideDialogLayerIfDone();
  vClick(TRUE);
  vRedraw();
}

void T_ETHERNET_vBreakASCIIStringInTwo(const char* inString, char* line1, char* line2) {
  const S32 n = static_cast<S32>(strlen(inString));
  const S32 s32Mid = n / 2;
  S32 s32Split = -1;
  // Outward from the middle, left then right, one step at a time.
  for (S32 k = 0; s32Mid - k >= 0 || s32Mid + 1 + k < n; ++k) {
    if (s32Mid - k >= 0 && s32Mid - k < n && inString[s32Mid - k] == ' ') {
      s32Split = s32Mid - k;
      break;
    }
    if (s32Mid + 1 + k < n && inString[s32Mid + 1 + k] == ' ') {
      s32Split = s32Mid + 1 + k;
      break;
    }
  }
  if (s32Split < 0 || (n < 4 && inString[s32Mid] != ' ')) {
    memcpy(line1, inString, static_cast<size_t>(n));
    return;
  }
  memcpy(line1, inString, static_cast<size_t>(s32Split));
  memcpy(line2, inString + s32Split + 1, static_cast<size_t>(n - s32Split - 1));
}

BOOLEAN T_ETHERNET_bNoSourceActive(U8 u8Tab) {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  return u8Tab < DIALOG_TABS ? s_bNoSourceActive[u8Tab] : FALSE;
}

void T_ETHERNET_vClearNoSourceActive(U8 u8Tab) {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  if (u8Tab < DIALOG_TABS) s_bNoSourceActive[u8Tab] = FALSE;
}

ETH_MENU_VIEW T_ETHERNET_sMenuView() {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  ETH_MENU_VIEW v{};
  v.eEthMenuState = s_ethNetSetupCtrl.eEthMenuState;
  v.eNetDialogState = s_ethNetSetupCtrl.eNetDialogState;
  v.activeTab = static_cast<S8>(T_ETHERNET_u8ActiveTab());
  v.s32Highlighted = s_ethNetSetupCtrl.s32ActiveItem;
  v.bKeysRegistered = s_ethNetSetupCtrl.bKeysRegistered;
  v.nPosition = s_UnitNameMenuCtrl.nPosition;
  memcpy(v.sName, s_UnitNameMenuCtrl.sName, sizeof v.sName);
  v.bNameChanged = s_UnitNameMenuCtrl.bNameChanged;
  v.bConfirm = s_UnitNameMenuCtrl.bConfirm;
  v.u8StatusTopItem = s_u8StatusTopItem;
  v.u8StatusTotalItems = s_u8StatusTotalItems;
  return v;
}

ETH_DIALOG_CTRL T_ETHERNET_sDialog(U8 u8Tab) {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  return u8Tab < DIALOG_TABS ? s_DialogCtrl[u8Tab] : ETH_DIALOG_CTRL{};
}

U32 T_ETHERNET_u32DialogsDropped() { return s_u32Dropped.load(); }

void T_ETHERNET_vMenusTestReset() {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  T_ETHERNET_vResetNetworkMenus();
  s_ethNetSetupCtrl = ethNetSetupMenuCtrl{ETH_MENU_NONE, NET_DIALOG_HIDDEN, -1, FALSE, FALSE};
  s_UnitNameMenuCtrl = unitNameMenuCtrl{};
  for (ETH_DIALOG_CTRL& d : s_DialogCtrl) d = ETH_DIALOG_CTRL{};
  for (BOOLEAN& b : s_bNoSourceActive) b = FALSE;
  s_u32Dropped = 0;
}

TEST_RESET(TEST_RESET_LINKS, T_ETHERNET_vMenusTestReset);
