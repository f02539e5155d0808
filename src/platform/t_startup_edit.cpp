// Network address editor and address formatting. The editor is a table-driven
// state machine over (state, cursor direction); it runs in the start-up
// task's thread, and its two screens are drawn by the view task from the
// single edit record and the confirmation queue, which only the start-up task
// changes. Confirmations are pool blocks queued in arrival order; the head is
// the one shown and answered.
#include "t_startup_edit.h"

#include <cstdio>
#include <cstring>

#include "g_icons.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "runtime/color.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "runtime/language.h"
#include "t_startup_phrases.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_line.h"
#include "ui/g_string.h"
#include "ui/u_dialog.h"
#include "ui/u_menu_arrow.h"

using namespace T_STARTUP_PHRASES;

namespace {

// Key masks of the two keys the editor reads.
constexpr U32 KEY_EXIT = 0x0008;
constexpr U32 KEY_CURSOR = 0x0010;

// The unit maker's organisation prefix of the MAC address: a locally
// administered placeholder on this build.
constexpr U8 s_au8MacPrefix[3] = {0x02, 0x54, 0x56};

// Direction columns of the tables.
enum : int { DIR_UP = 0, DIR_RIGHT = 1, DIR_DOWN = 2, DIR_LEFT = 3 };

typedef BOOLEAN IPA_ACTION();


IPA_EDIT s_IPAddressEdit{};
STARTUP_EDIT_STATE s_eStartupEditState = STARTUP_EDIT_NONE;

// Confirmation queue, oldest first.
constexpr int CONF_MAX_LINES = 10;
constexpr U16 CONF_LINE_WIDTH = 533;
struct STARTUP_CONF_INFO_TAG {
  STARTUP_CONF_INFO_TAG* pNext;
  const char* pStatement;
  U32 nLang;
  int nLines;
  LINEOFTEXT lines[CONF_MAX_LINES];  // into pStatement, which outlives the node
  STARTUP_CONF_FUNCTION* pYes;
  STARTUP_CONF_FUNCTION* pNo;
};
typedef STARTUP_CONF_INFO_TAG STARTUP_CONF_NODE;
STARTUP_CONF_NODE* s_pConf = nullptr;

// Keys and layers of the two screens: the start-up task's mailbox takes the
// keys while a screen is open; the view task draws the screen's layer.
void vOpenScreen(LAYER_ID eLayer);
void vCloseScreen(LAYER_ID eLayer);

void vClick() { (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
void vBadClick() { (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
void vRedraw() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

U32 u32FetchOrZero(FOURCHARID fcid) {
  U32 u32 = 0;
  if (!H_DATABASE_bFetchU32(fcid, &u32)) u32 = 0;
  return u32;
}

void vFormat(U32 u32, const char* pcFormat, char* sAddress) {
  (void)snprintf(sAddress, STARTUP_EDIT_ADDRESS_TEXT, pcFormat, (u32 >> 24) & 0xFF, (u32 >> 16) & 0xFF,
                 (u32 >> 8) & 0xFF, u32 & 0xFF);
}

// The text being edited in the current value state.
char* pcFieldText() {
  switch (s_IPAddressEdit.eState) {
    case IPA_EDIT_ADDR_VALUE: return s_IPAddressEdit.sIPAddress;
    case IPA_EDIT_MASK_VALUE: return s_IPAddressEdit.sSubnetMask;
    case IPA_EDIT_GATE_VALUE: return s_IPAddressEdit.sDefaultGateway;
    default: return nullptr;
  }
}

bool bDigitAt(const char* pc, S32 nPos) {
  return nPos >= 0 && nPos < static_cast<S32>(strlen(pc)) && pc[nPos] >= '0' && pc[nPos] <= '9';
}

// Steps the three-digit octet at the position by one, wrapping 255 <-> 0.
BOOLEAN bStepOctet(int nDelta) {
  char* pc = pcFieldText();
  const S32 nPos = s_IPAddressEdit.nPosition;
  if (pc == nullptr || nPos + 3 > static_cast<S32>(strlen(pc))) return FALSE;
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    if (!bDigitAt(pc, nPos + i)) return FALSE;
    n = n * 10 + (pc[nPos + i] - '0');
  }
  n = (n + nDelta + 256) % 256;
  pc[nPos] = static_cast<char>('0' + n / 100);
  pc[nPos + 1] = static_cast<char>('0' + (n / 10) % 10);
  pc[nPos + 2] = static_cast<char>('0' + n % 10);
  s_IPAddressEdit.bDirty = TRUE;
  return TRUE;
}

BOOLEAN bOctetRight() {
  const char* pc = pcFieldText();
  if (pc == nullptr) return FALSE;
  S32 nPos = s_IPAddressEdit.nPosition + 4;
  while (nPos <= 12 && nPos < static_cast<S32>(strlen(pc)) && !bDigitAt(pc, nPos)) nPos += 4;
  if (nPos > 12 || nPos >= static_cast<S32>(strlen(pc))) {
    s_IPAddressEdit.nPosition = 0;
    s_IPAddressEdit.eState = IPA_EDIT_SAVE;
  } else {
    s_IPAddressEdit.nPosition = nPos;
  }
  return TRUE;
}

BOOLEAN bOctetLeft(IPA_EDIT_STATE eRow) {
  const char* pc = pcFieldText();
  if (pc == nullptr) return FALSE;
  S32 nPos = s_IPAddressEdit.nPosition;
  if (nPos <= 0 || pc[0] == '\0') {
    s_IPAddressEdit.nPosition = 0;
    s_IPAddressEdit.eState = eRow;
    return TRUE;
  }
  do {
    nPos -= 4;
  } while (nPos > 0 && !bDigitAt(pc, nPos));
  s_IPAddressEdit.nPosition = nPos < 0 ? 0 : nPos;
  return TRUE;
}

}  // namespace

// The actions of the table; each sets the state itself.
BOOLEAN T_STARTUP_EDIT_bEditModeDown() {
  s_IPAddressEdit.eState = s_IPAddressEdit.nMode != 0 ? IPA_EDIT_SAVE : IPA_EDIT_ADDR;
  s_IPAddressEdit.nPosition = 0;
  return TRUE;
}
BOOLEAN T_STARTUP_EDIT_bEditSaveUp() {
  s_IPAddressEdit.eState = s_IPAddressEdit.nMode != 0 ? IPA_EDIT_MODE : IPA_EDIT_GATE;
  s_IPAddressEdit.nPosition = 0;
  return TRUE;
}
BOOLEAN T_STARTUP_EDIT_bEditToggleMode() {
  s_IPAddressEdit.nMode = s_IPAddressEdit.nMode != 0 ? 0 : 1;
  s_IPAddressEdit.bDirty = TRUE;
  return TRUE;
}
BOOLEAN T_STARTUP_EDIT_bEditAddrUp() { return bStepOctet(1); }
BOOLEAN T_STARTUP_EDIT_bEditAddrDown() { return bStepOctet(-1); }
BOOLEAN T_STARTUP_EDIT_bEditAddrRight() { return bOctetRight(); }
BOOLEAN T_STARTUP_EDIT_bEditAddrLeft() { return bOctetLeft(IPA_EDIT_ADDR); }
BOOLEAN T_STARTUP_EDIT_bEditMaskUp() { return bStepOctet(1); }
BOOLEAN T_STARTUP_EDIT_bEditMaskDown() { return bStepOctet(-1); }
BOOLEAN T_STARTUP_EDIT_bEditMaskRight() { return bOctetRight(); }
BOOLEAN T_STARTUP_EDIT_bEditMaskLeft() { return bOctetLeft(IPA_EDIT_MASK); }
BOOLEAN T_STARTUP_EDIT_bEditGateUp() { return bStepOctet(1); }
BOOLEAN T_STARTUP_EDIT_bEditGateDown() { return bStepOctet(-1); }
BOOLEAN T_STARTUP_EDIT_bEditGateRight() { return bOctetRight(); }
BOOLEAN T_STARTUP_EDIT_bEditGateLeft() { return bOctetLeft(IPA_EDIT_GATE); }

namespace {

BOOLEAN bSaveAndClose();
BOOLEAN T_STARTUP_EDIT_bEditSave() { return bSaveAndClose(); }

// By state, then direction (up, right, down, left).
constexpr IPA_ACTION* s_apAction[IPA_EDIT_STATE_COUNT][4] = {
    {nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, T_STARTUP_EDIT_bEditModeDown, nullptr},
    {T_STARTUP_EDIT_bEditToggleMode, nullptr, T_STARTUP_EDIT_bEditToggleMode, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
    {T_STARTUP_EDIT_bEditAddrUp, T_STARTUP_EDIT_bEditAddrRight, T_STARTUP_EDIT_bEditAddrDown,
     T_STARTUP_EDIT_bEditAddrLeft},
    {nullptr, nullptr, nullptr, nullptr},
    {T_STARTUP_EDIT_bEditMaskUp, T_STARTUP_EDIT_bEditMaskRight, T_STARTUP_EDIT_bEditMaskDown,
     T_STARTUP_EDIT_bEditMaskLeft},
    {nullptr, nullptr, nullptr, nullptr},
    {T_STARTUP_EDIT_bEditGateUp, T_STARTUP_EDIT_bEditGateRight, T_STARTUP_EDIT_bEditGateDown,
     T_STARTUP_EDIT_bEditGateLeft},
    {T_STARTUP_EDIT_bEditSaveUp, T_STARTUP_EDIT_bEditSave, nullptr, nullptr},
};

constexpr IPA_EDIT_STATE s_aeNextState[IPA_EDIT_STATE_COUNT][4] = {
    {IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE},
    {IPA_EDIT_MODE, IPA_EDIT_MODE_VALUE, IPA_EDIT_NONE, IPA_EDIT_MODE},
    {IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_MODE},
    {IPA_EDIT_MODE, IPA_EDIT_ADDR_VALUE, IPA_EDIT_MASK, IPA_EDIT_ADDR},
    {IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE},
    {IPA_EDIT_ADDR, IPA_EDIT_MASK_VALUE, IPA_EDIT_GATE, IPA_EDIT_MASK},
    {IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE},
    {IPA_EDIT_MASK, IPA_EDIT_GATE_VALUE, IPA_EDIT_SAVE, IPA_EDIT_GATE},
    {IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_NONE},
    {IPA_EDIT_NONE, IPA_EDIT_NONE, IPA_EDIT_SAVE, IPA_EDIT_NONE},
};

// Writes the settings when changed and tells the Ethernet task in either case.
void vSendSave() {
  auto* pMsg = static_cast<MSG_SAVE_IP_SETUP*>(H_MEMORY_pvCalloc(1, sizeof(MSG_SAVE_IP_SETUP)));
  if (pMsg == nullptr) return;
  pMsg->header.Cmd = CMD_ID_SAVE_IP_SETUP;
  pMsg->bChanged = s_IPAddressEdit.bDirty;
  if (s_IPAddressEdit.bDirty) {
    (void)H_DATABASE_bUpdateValueU32(KEY_SIPD, s_IPAddressEdit.nMode, P_NORMAL);
    if (s_IPAddressEdit.nMode == 0) {
      (void)H_DATABASE_bUpdateValueU32(KEY_SIPA, T_STARTUP_EDIT_u32ParseAddress(s_IPAddressEdit.sIPAddress),
                                       P_NORMAL);
      (void)H_DATABASE_bUpdateValueU32(KEY_SIPM, T_STARTUP_EDIT_u32ParseAddress(s_IPAddressEdit.sSubnetMask),
                                       P_NORMAL);
      (void)H_DATABASE_bUpdateValueU32(KEY_SIPG, T_STARTUP_EDIT_u32ParseAddress(s_IPAddressEdit.sDefaultGateway),
                                       P_NORMAL);
      T_STARTUP_EDIT_vFormatAddressLinux(KEY_SIPA, pMsg->sIPAddress);
      T_STARTUP_EDIT_vFormatAddressLinux(KEY_SIPM, pMsg->sSubnetMask);
      T_STARTUP_EDIT_vFormatAddressLinux(KEY_SIPG, pMsg->sDefaultGateway);
      pMsg->bDynamic = FALSE;
    } else {
      pMsg->bDynamic = TRUE;
    }
  }
  if (L_MBOX_Send(M_ETHERNET, pMsg, 3, 0) != 0) H_MEMORY_vFree(pMsg);
}

BOOLEAN bSaveAndClose() {
  vSendSave();
  T_STARTUP_EDIT_vResetState();
  return TRUE;
}

}  // namespace

void T_STARTUP_EDIT_vFormatAddressLinux(FOURCHARID fcid, char* sAddress) {
  vFormat(u32FetchOrZero(fcid), "%d.%d.%d.%d", sAddress);
}

void T_STARTUP_EDIT_vFormatAddress(FOURCHARID fcid, char* sAddress) {
  vFormat(u32FetchOrZero(fcid), "%03d.%03d.%03d.%03d", sAddress);
}

void T_STARTUP_EDIT_vFormatMACAddress(char* sAddress) {
  const U32 u32 = u32FetchOrZero(KEY_SMAC);
  (void)snprintf(sAddress, STARTUP_EDIT_MAC_TEXT, "%02x:%02x:%02x:%02x:%02x:%02x", s_au8MacPrefix[0],
                 s_au8MacPrefix[1], s_au8MacPrefix[2], (u32 >> 16) & 0xFF, (u32 >> 8) & 0xFF, u32 & 0xFF);
}

U32 T_STARTUP_EDIT_u32ParseAddress(const char* sAddress) {
  U32 u32 = 0;
  int nParts = 0;
  const char* pc = sAddress;
  while (nParts < 4 && pc != nullptr && *pc != '\0') {
    U32 u32Part = 0;
    while (*pc >= '0' && *pc <= '9') u32Part = u32Part * 10 + static_cast<U32>(*pc++ - '0');
    u32 = (u32 << 8) | (u32Part & 0xFF);
    ++nParts;
    pc = strchr(pc, '.');
    if (pc != nullptr) ++pc;
  }
  return nParts == 0 ? 0 : u32 << (8 * (4 - nParts));
}

void T_STARTUP_EDIT_vIPAddressSetup() {
  vClick();
  s_eStartupEditState = STARTUP_EDIT_IPADDRESS;
  s_IPAddressEdit.eState = IPA_EDIT_MODE;
  s_IPAddressEdit.nPosition = 0;
  s_IPAddressEdit.nMode = u32FetchOrZero(KEY_SIPD);
  T_STARTUP_EDIT_vFormatAddress(KEY_SIPA, s_IPAddressEdit.sIPAddress);
  T_STARTUP_EDIT_vFormatAddress(KEY_SIPM, s_IPAddressEdit.sSubnetMask);
  T_STARTUP_EDIT_vFormatAddress(KEY_SIPG, s_IPAddressEdit.sDefaultGateway);
  s_IPAddressEdit.bDirty = FALSE;
  vOpenScreen(STARTUP_EDIT_LAYER);
}

void T_STARTUP_EDIT_vResetState() {
  if (s_eStartupEditState == STARTUP_EDIT_NONE) return;
  s_eStartupEditState = STARTUP_EDIT_NONE;
  s_IPAddressEdit.eState = IPA_EDIT_NONE;
  vCloseScreen(STARTUP_EDIT_LAYER);
}

void T_STARTUP_EDIT_vEditCancel() {
  T_STARTUP_EDIT_vResetState();
  vClick();
}

void T_STARTUP_EDIT_vEditSave() {
  (void)bSaveAndClose();
  vClick();
}

BOOLEAN T_STARTUP_EDIT_bHandleKey(U32 u32Key, CURSOR_POSITION eCursor, U32 u32Count) {
  if (s_eStartupEditState == STARTUP_EDIT_NONE) return FALSE;
  IPA_EDIT& e = s_IPAddressEdit;
  if (u32Key == KEY_EXIT) {
    if (e.eState == IPA_EDIT_NONE) {
      T_STARTUP_EDIT_vResetState();
    } else if ((e.eState % 2) == 0) {
      e.eState = static_cast<IPA_EDIT_STATE>(e.eState - 1);
      e.nPosition = 0;
      vClick();
    } else if (e.bDirty) {
      T_STARTUP_EDIT_vConfirmationSetup(LANGUAGE_pcText(PHRASE_Save_Changes), T_STARTUP_EDIT_vEditSave,
                                        T_STARTUP_EDIT_vEditCancel);
      vClick();
    } else {
      T_STARTUP_EDIT_vEditCancel();
    }
  } else if (u32Key == KEY_CURSOR) {
    int nDir = -1;
    switch (eCursor) {
      case CURSOR_NORTH: nDir = DIR_UP; break;
      case CURSOR_EAST: nDir = DIR_RIGHT; break;
      case CURSOR_SOUTH: nDir = DIR_DOWN; break;
      case CURSOR_WEST: nDir = DIR_LEFT; break;
      default: break;
    }
    if (nDir >= 0 && e.eState >= IPA_EDIT_NONE && e.eState < IPA_EDIT_STATE_COUNT) {
      IPA_ACTION* pAction = s_apAction[e.eState][nDir];
      if (pAction != nullptr) {
        if (pAction()) {
          if (u32Count == 1) vClick();
        } else {
          vBadClick();
        }
      } else if (s_aeNextState[e.eState][nDir] != IPA_EDIT_NONE) {
        e.eState = s_aeNextState[e.eState][nDir];
        e.nPosition = 0;
        vClick();
      }
    }
  } else {
    return FALSE;
  }
  vRedraw();
  return TRUE;
}

void T_STARTUP_EDIT_vConfirmationSetup(const char* pStatement, STARTUP_CONF_FUNCTION* pYes,
                                       STARTUP_CONF_FUNCTION* pNo) {
  auto* pNode = static_cast<STARTUP_CONF_NODE*>(H_MEMORY_pvCalloc(1, sizeof(STARTUP_CONF_NODE)));
  if (pNode == nullptr) return;
  pNode->pStatement = pStatement;
  pNode->nLang = nCurrentLanguage();
  pNode->pYes = pYes;
  pNode->pNo = pNo;
  LINEOFTEXT aLines[U_DIALOG_MAX_LINES];
  const U16 u16Lines = U_DIALOG_u16ExtractTextIntoLines(pStatement, aLines, std_16x17_font_def_ptr, CONF_LINE_WIDTH);
  pNode->nLines = u16Lines < CONF_MAX_LINES ? u16Lines : CONF_MAX_LINES;
  for (int i = 0; i < pNode->nLines; ++i) pNode->lines[i] = aLines[i];
  const bool bWasEmpty = s_pConf == nullptr;
  STARTUP_CONF_NODE** ppTail = &s_pConf;
  while (*ppTail != nullptr) ppTail = &(*ppTail)->pNext;
  *ppTail = pNode;
  if (bWasEmpty) vOpenScreen(STARTUP_CONF_LAYER);
}

void T_STARTUP_EDIT_vResetConfState() {
  STARTUP_CONF_NODE* pHead = s_pConf;
  if (pHead == nullptr) return;
  s_pConf = pHead->pNext;
  H_MEMORY_vFree(pHead);
  if (s_pConf == nullptr) vCloseScreen(STARTUP_CONF_LAYER);
}

BOOLEAN T_STARTUP_EDIT_bHandleConfKey(U32 u32Key, CURSOR_POSITION eCursor) {
  if (s_pConf == nullptr) return FALSE;
  STARTUP_CONF_FUNCTION* pAnswer = nullptr;
  bool bAnswered = false;
  if (u32Key == KEY_EXIT || (u32Key == KEY_CURSOR && eCursor == CURSOR_WEST)) {
    pAnswer = s_pConf->pNo;
    bAnswered = true;
  } else if (u32Key == KEY_CURSOR && eCursor == CURSOR_EAST) {
    pAnswer = s_pConf->pYes;
    bAnswered = true;
  } else if (u32Key == KEY_CURSOR) {
    vBadClick();
  } else {
    return FALSE;
  }
  if (bAnswered) {
    // The head goes before the answer runs, so an answer may queue another.
    T_STARTUP_EDIT_vResetConfState();
    if (pAnswer != nullptr) {
      pAnswer();
    } else {
      vClick();
    }
  }
  vRedraw();
  return TRUE;
}

U32 T_STARTUP_EDIT_u32PendingConfirmations() {
  U32 n = 0;
  for (const STARTUP_CONF_NODE* p = s_pConf; p != nullptr; p = p->pNext) ++n;
  return n;
}

STARTUP_EDIT_STATE T_STARTUP_EDIT_eState() { return s_eStartupEditState; }
const IPA_EDIT* T_STARTUP_EDIT_psEdit() { return &s_IPAddressEdit; }

namespace {

COLOR colTable(U32 u32Index) { return COLOR_colEntry(u32Index); }

void vText(BITMAP* p, COLOR c, S32 x, S32 y, const FONT_DEF* pFont, const char* pc) {
  POINT pt{x, y};
  G_STRING_vPut(p, c, &pt, pFont, pc);
}

void vDoubleOutline(BITMAP* p, COLOR c, S32 x, S32 y, U32 w, U32 h, U32 r) {
  POINT pt{x, y};
  G_BOX_vDrawRounded(p, c, &pt, w, h, r);
  POINT ptIn{x + 1, y + 1};
  if (w > 2 && h > 2) G_BOX_vDrawRounded(p, c, &ptIn, w - 2, h - 2, r > 0 ? r - 1 : 0);
}

}  // namespace

void T_STARTUP_EDIT_vDrawConf(BITMAP* pBitmap) {
  const STARTUP_CONF_NODE* pNode = s_pConf;
  if (pNode == nullptr) return;
  const FONT_DEF* pFont = std_16x17_font_def_ptr;
  const U32 u32Lang = LANGUAGE_u32Index(pNode->nLang);
  const char* pcTitle = PHRASE_Confirm[u32Lang];
  const U32 u32Icon = G_ICON_u32GetWidth(&confirm_icon);
  const U32 u32Title = G_STRING_u32GetWidth(pFont, pcTitle);
  U32 u32Longest = 0;
  for (int i = 0; i < pNode->nLines; ++i) {
    const U32 w = pNode->lines[i].u16WidthOfLine;
    if (w > u32Longest) u32Longest = w;
  }
  const U32 u32Width = (u32Longest + 4 < u32Title + 2 * u32Icon) ? u32Title + 2 * u32Icon + 16 : u32Longest + 20;
  const U32 u32Height = 24 * static_cast<U32>(pNode->nLines) + 78;
  const S32 x0 = (pBitmap->pixels_wide - static_cast<S32>(u32Width)) / 2;
  const S32 y0 = (pBitmap->pixels_high - static_cast<S32>(u32Height)) / 2;
  POINT pt{x0, y0};
  G_BOX_vDrawRoundedFilled(pBitmap, colTable(71), &pt, u32Width, u32Height, 6);
  vDoubleOutline(pBitmap, colTable(67), x0, y0, u32Width, u32Height, 6);
  const S32 yTop = y0 + static_cast<S32>(u32Height) - 1;
  // Title row with the icon, over a rule 36 pixels above the bottom.
  POINT ptIcon{x0 + 8, yTop - 6 - static_cast<S32>(G_ICON_u32GetHeight(&confirm_icon))};
  G_ICON_vPut(pBitmap, &confirm_icon, &ptIcon);
  vText(pBitmap, colTable(68), x0 + 8 + static_cast<S32>(u32Icon) + 4, yTop - 24, pFont, pcTitle);
  POINT a{x0 + 4, y0 + 36}, b{x0 + static_cast<S32>(u32Width) - 5, y0 + 36};
  G_LINE_vDraw(pBitmap, colTable(67), &a, &b);
  for (int i = 0; i < pNode->nLines; ++i) {
    char acLine[U_DIALOG_LINE_BUFFER];
    const size_t n = pNode->lines[i].u8NumberOfCharsInLine < sizeof acLine - 1 ? pNode->lines[i].u8NumberOfCharsInLine
                                                                               : sizeof acLine - 1;
    memcpy(acLine, pNode->lines[i].pcStartOfText, n);
    acLine[n] = '\0';
    const S32 w = pNode->lines[i].u16WidthOfLine;
    vText(pBitmap, colTable(68), x0 + (static_cast<S32>(u32Width) - w) / 2, yTop - 40 - 24 * (i + 1) + 8, pFont,
          acLine);
  }
  // No on the left, Yes on the right.
  constexpr U32 ARROW = 12;
  U_MENU_vDrawArrowLeft(pBitmap, POINT{x0 + 14, y0 + 12}, ARROW, colTable(68));
  vText(pBitmap, colTable(68), x0 + 18, y0 + 12, pFont, PHRASE_No[u32Lang]);
  const char* pcYes = PHRASE_Yes[u32Lang];
  const S32 wYes = static_cast<S32>(G_STRING_u32GetWidth(pFont, pcYes));
  const S32 xArrow = x0 + static_cast<S32>(u32Width) - 14;
  U_MENU_vDrawArrowRight(pBitmap, POINT{xArrow, y0 + 12}, ARROW, colTable(68));
  vText(pBitmap, colTable(68), xArrow - 4 - wYes, y0 + 12, pFont, pcYes);
}

void T_STARTUP_EDIT_vDrawIPAddressSetup(BITMAP* pBitmap) {
  if (s_eStartupEditState == STARTUP_EDIT_NONE) return;
  const IPA_EDIT& e = s_IPAddressEdit;
  const FONT_DEF* pFont = std_16x17_font_def_ptr;
  constexpr U32 PANEL_W = 362, PANEL_H = 402;
  const S32 x0 = (pBitmap->pixels_wide - static_cast<S32>(PANEL_W)) / 2;
  const S32 y0 = (pBitmap->pixels_high - static_cast<S32>(PANEL_H)) / 2 - 16;
  // Title box over the panel.
  const char* pcTitle = LANGUAGE_pcText(PHRASE_IP_Address_Setup);
  POINT ptTitle{x0, y0 + static_cast<S32>(PANEL_H) + 2};
  G_BOX_vDrawRoundedFilled(pBitmap, colTable(128), &ptTitle, PANEL_W, 30, 6);
  vDoubleOutline(pBitmap, colTable(130), x0, ptTitle.y, PANEL_W, 30, 6);
  vText(pBitmap, colTable(131), x0 + (static_cast<S32>(PANEL_W) - static_cast<S32>(G_STRING_u32GetWidth(pFont, pcTitle))) / 2,
        ptTitle.y + 8, pFont, pcTitle);
  POINT ptPanel{x0, y0};
  G_BOX_vDrawRoundedFilled(pBitmap, colTable(129), &ptPanel, PANEL_W, PANEL_H, 6);
  vDoubleOutline(pBitmap, colTable(130), x0, y0, PANEL_W, PANEL_H, 6);

  struct ROW {
    IPA_EDIT_STATE eRow;
    const char* pcLabel1;
    const char* pcLabel2;
    const char* pcValue;
  };
  const U32 u32Lang = nCurrentLanguage();
  const ROW aRows[] = {
      {IPA_EDIT_MODE, PHRASE_Mode[u32Lang], nullptr, e.nMode != 0 ? PHRASE_Dynamic[u32Lang] : PHRASE_Static[u32Lang]},
      {IPA_EDIT_ADDR, PHRASE_Address[u32Lang], nullptr, e.sIPAddress},
      {IPA_EDIT_MASK, PHRASE_Subnet[u32Lang], PHRASE_Mask[u32Lang], e.sSubnetMask},
      {IPA_EDIT_GATE, PHRASE_Default[u32Lang], PHRASE_Gateway[u32Lang], e.sDefaultGateway},
      {IPA_EDIT_SAVE, PHRASE_Save[u32Lang], nullptr, nullptr},
  };
  const S32 s32RowH = 72;
  for (size_t i = 0; i < sizeof aRows / sizeof aRows[0]; ++i) {
    const ROW& r = aRows[i];
    const S32 yRow = y0 + static_cast<S32>(PANEL_H) - 20 - s32RowH * static_cast<S32>(i + 1) + 24;
    const bool bSelected = e.eState == r.eRow || e.eState == r.eRow + 1;
    const bool bValue = e.eState == r.eRow + 1 && r.eRow != IPA_EDIT_SAVE;
    POINT ptLabel{x0 + 8, yRow};
    if (bSelected) {
      G_BOX_vDrawRoundedFilled(pBitmap, colTable(128), &ptLabel, 92, 44, 4);
      G_BOX_vDrawRounded(pBitmap, colTable(130), &ptLabel, 92, 44, 4);
      U_MENU_vDrawArrowRight(pBitmap, POINT{x0 + 104, yRow + 16}, 13, colTable(131));
    }
    vText(pBitmap, colTable(131), x0 + 13, yRow + (r.pcLabel2 ? 24 : 14), pFont, r.pcLabel1);
    if (r.pcLabel2) vText(pBitmap, colTable(131), x0 + 13, yRow + 4, pFont, r.pcLabel2);
    if (r.pcValue == nullptr) continue;
    const bool bAddress = r.eRow != IPA_EDIT_MODE;
    const COLOR colValue = (bAddress && e.nMode != 0) ? colTable(130) : colTable(131);
    const S32 xValue = x0 + 120;
    // Digits one fixed step apart, so the edited octet keeps its place.
    const S32 s32DigitW = static_cast<S32>(G_STRING_u32GetWidth(pFont, "0"));
    const S32 s32DotW = static_cast<S32>(G_STRING_u32GetWidth(pFont, "."));
    const S32 s32Len = static_cast<S32>(strlen(r.pcValue));
    if (bValue) {
      const S32 wText = bAddress ? 12 * (s32DigitW + 2) + 3 * (s32DotW + 2)
                                 : static_cast<S32>(G_STRING_u32GetWidth(pFont, r.pcValue));
      POINT ptBox{xValue - 5, yRow + 6};
      G_BOX_vDrawRounded(pBitmap, colTable(130), &ptBox, static_cast<U32>(wText + 10), 30, 3);
    }
    if (bValue && bAddress) {
      // The edited octet digit by digit in its own box, arrows above and below.
      S32 x = xValue, xOctet = xValue;
      for (S32 k = 0; k < s32Len; ++k) {
        const char ac[2] = {r.pcValue[k], '\0'};
        const bool bEdited = k >= e.nPosition && k < e.nPosition + 3;
        if (k == e.nPosition) xOctet = x;
        if (bEdited) {
          POINT ptDigit{x - 1, yRow + 10};
          G_BOX_vDrawFilled(pBitmap, colTable(128), &ptDigit, static_cast<U32>(s32DigitW) + 2, 22);
          G_BOX_vDraw(pBitmap, colTable(130), &ptDigit, static_cast<U32>(s32DigitW) + 2, 22);
        }
        vText(pBitmap, colValue, x, yRow + 14, pFont, ac);
        x += (ac[0] == '.' ? s32DotW : s32DigitW) + 2;
      }
      const S32 xMid = xOctet + (3 * (s32DigitW + 2)) / 2;
      U_MENU_vDrawArrowUp(pBitmap, POINT{xMid - 6, yRow + 36}, 13, colTable(131));
      U_MENU_vDrawArrowDown(pBitmap, POINT{xMid - 6, yRow + 4}, 13, colTable(131));
    } else {
      vText(pBitmap, colValue, xValue, yRow + 14, pFont, r.pcValue);
    }
  }
}

void T_STARTUP_EDIT_vRenderIPAddressSetup(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  T_STARTUP_EDIT_vDrawIPAddressSetup(pBitmap);
}
void T_STARTUP_EDIT_vRenderConf(BITMAP* pBitmap, WINDOW_SPECIFICATION*) { T_STARTUP_EDIT_vDrawConf(pBitmap); }

BOOLEAN T_STARTUP_EDIT_bHandleKeys(const MSG_KEY_CHANGE* pMsg) {
  return T_STARTUP_EDIT_bHandleKey(pMsg->key, pMsg->cursor, pMsg->count);
}
BOOLEAN T_STARTUP_EDIT_bHandleConfKeys(const MSG_KEY_CHANGE* pMsg) {
  return T_STARTUP_EDIT_bHandleConfKey(pMsg->key, pMsg->cursor);
}

namespace {

void vOpenScreen(LAYER_ID eLayer) {
  (void)U_KEYBOARD_bRegisterKeys(M_STARTUP, 0xFFEF, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  (void)U_KEYBOARD_bRegisterKeys(M_STARTUP, KEY_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  DRAW_FUNCTION* pfn = eLayer == STARTUP_EDIT_LAYER ? T_STARTUP_EDIT_vRenderIPAddressSetup : T_STARTUP_EDIT_vRenderConf;
  (void)U_VIEW_bRegisterLayer(pfn, eLayer, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
}

void vCloseScreen(LAYER_ID eLayer) {
  (void)U_KEYBOARD_bUnregisterKeys(M_STARTUP, 0xFFFE);
  (void)U_VIEW_bUnRegisterLayer(eLayer);
}

}  // namespace

// Test support: no screen open, no confirmation queued (the pools are reset
// on their own).
void T_STARTUP_EDIT_vTestReset() {
  s_IPAddressEdit = IPA_EDIT{};
  s_eStartupEditState = STARTUP_EDIT_NONE;
  s_pConf = nullptr;
}
