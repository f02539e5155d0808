// The confirmation queue under RES_NAV_CONF. The head is on screen; the
// popup's keys and layer are registered while the queue holds anything.
// Actions run in the navigation task after the answered entry has left the
// queue and the lock is released, so an action may queue a further question
// and may take RES_NAV_DATA, which queueing tasks hold before this lock.
#include "nav/t_nav_conf.h"

#include <algorithm>
#include <cstdio>

#include "generated/g_language.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "runtime/color.h"
#include "runtime/h_memory.h"
#include "runtime/language.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_line.h"
#include "ui/g_string.h"
#include "ui/u_dialog.h"
#include "ui/u_menu_arrow.h"

namespace {

constexpr U32 CONF_MAX_LINES = 10;
constexpr U16 WRAP_WIDTH = 533;
constexpr TICKS RENDER_LOCK_MS = 100;
constexpr U32 KEY_EXIT = 0x8;
constexpr U32 KEY_CURSOR = 0x10;
constexpr U32 KEYS_REFUSED = 0x80 | 0x100 | 0x200;  // MARK, GO TO, INFO
constexpr U32 KEYS_BUT_CURSOR = 0xFFEF;
constexpr U32 KEYS_BUT_POWER = 0xFFFE;
constexpr S32 LEFT_MARGIN = 160;  // the popup centres right of the first 160 pixels

struct CONF_INFO_TAG {
  CONF_INFO_TAG* pNext;
  const char* pStatement;
  U32 nLang;
  int nLines;
  LINEOFTEXT lines[CONF_MAX_LINES];
  NAV_CONF_ACTION pYes;
  NAV_CONF_ACTION pNo;
  const char* pTitle;
  const ICON* pTitleIcon;
  const char* pLeftChoice;
  const char* pRightChoice;
};
typedef CONF_INFO_TAG CONF_INFO_NODE;

CONF_INFO_NODE* s_pConf = nullptr;

const FONT_DEF* pFont() { return std_16x17_font_def_ptr.load(); }
COLOR colour(U32 u) { return COLOR_colEntry(u); }
S32 s32Width(const char* pc) { return pc != nullptr ? static_cast<S32>(G_STRING_u32GetWidth(pFont(), pc)) : 0; }

void vGoodClick() { (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
void vRun(NAV_CONF_ACTION pf) {
  if (pf != nullptr) {
    pf();
  } else {
    vGoodClick();
  }
}

void vOpen() {
  (void)U_KEYBOARD_bRegisterKeys(M_NAV, KEYS_BUT_CURSOR, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  (void)U_KEYBOARD_bRegisterKeys(M_NAV, KEY_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  (void)U_VIEW_bRegisterLayer(T_NAV_CONF_vRender, NAV_CONF_LAYER, static_cast<LAYER_ID>(-1), 0, 0, TRUE, nullptr,
                              nullptr, nullptr);
}

void vClose() {
  (void)U_KEYBOARD_bUnregisterKeys(M_NAV, KEYS_BUT_POWER);
  (void)U_VIEW_bUnRegisterLayer(NAV_CONF_LAYER);
}

// Unlinks the head; closes the popup when it was the last. Lock held.
void vRemoveHead() {
  CONF_INFO_NODE* p = s_pConf;
  if (p == nullptr) return;
  s_pConf = p->pNext;
  H_MEMORY_vFree(p);
  if (s_pConf == nullptr) vClose();
}

void vText(BITMAP* pBitmap, S32 x, S32 y, const char* pc) {
  POINT a{x, y};
  G_STRING_vPut(pBitmap, colour(68), &a, pFont(), pc);
}

}  // namespace

void T_NAV_CONF_vSetup(const char* pStatement, NAV_CONF_ACTION pYes, NAV_CONF_ACTION pNo) {
  T_NAV_CONF_vShowOptions(LANGUAGE_pcText(Confirm), &confirm_icon, pStatement, LANGUAGE_pcText(No),
                          LANGUAGE_pcText(Yes), pNo, pYes);
}

void T_NAV_CONF_vShowOptions(const char* pTitle, const ICON* pTitleIcon, const char* pStatement,
                             const char* pLeftChoice, const char* pRightChoice, NAV_CONF_ACTION pfLeftAction,
                             NAV_CONF_ACTION pfRightAction) {
  auto* p = static_cast<CONF_INFO_NODE*>(H_MEMORY_pvMalloc(sizeof(CONF_INFO_NODE)));
  *p = CONF_INFO_NODE{};
  p->pStatement = pStatement;
  p->nLang = nCurrentLanguage();
  // A statement that wraps further is cut to the lines an entry holds.
  LINEOFTEXT aLines[U_DIALOG_MAX_LINES] = {};
  const U16 u16Lines = pStatement != nullptr ? U_DIALOG_u16ExtractTextIntoLines(pStatement, aLines, pFont(), WRAP_WIDTH) : 0;
  p->nLines = static_cast<int>(std::min<U32>(u16Lines, CONF_MAX_LINES));
  std::copy_n(aLines, p->nLines, p->lines);
  p->pNo = pfLeftAction;
  p->pYes = pfRightAction;
  p->pTitle = pTitle;
  p->pTitleIcon = pTitleIcon;
  p->pLeftChoice = pLeftChoice;
  p->pRightChoice = pRightChoice;
  L_MUTEX_GUARD guard(RES_NAV_CONF);
  if (s_pConf != nullptr) {
    CONF_INFO_NODE* pTail = s_pConf;
    while (pTail->pNext != nullptr) pTail = pTail->pNext;
    pTail->pNext = p;
    return;
  }
  s_pConf = p;
  vOpen();
}

BOOLEAN T_NAV_CONF_bHandleKeys(const MSG_KEY_CHANGE* pMsg) {
  bool bUsed = true;
  // The chosen action runs after the lock is released: actions end
  // navigations and save routes under RES_NAV_DATA, which other tasks hold
  // while they queue a question.
  bool bRun = false;
  NAV_CONF_ACTION pfAction = nullptr;
  {
    L_MUTEX_GUARD guard(RES_NAV_CONF);
    if (s_pConf == nullptr) return FALSE;
    if (pMsg->key == KEY_EXIT) {
      pfAction = s_pConf->pNo;
      bRun = true;
      vRemoveHead();
    } else if (pMsg->key == KEY_CURSOR && (pMsg->cursor == CURSOR_EAST || pMsg->cursor == CURSOR_WEST)) {
      pfAction = pMsg->cursor == CURSOR_EAST ? s_pConf->pYes : s_pConf->pNo;
      bRun = true;
      vRemoveHead();
    } else if (pMsg->key == KEY_CURSOR || (pMsg->key & KEYS_REFUSED) != 0) {
      (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    } else {
      bUsed = false;
    }
  }
  if (!bUsed) return FALSE;
  if (bRun) vRun(pfAction);
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  return TRUE;
}

void T_NAV_CONF_vRemoveAllMatching(const char* pStatement) {
  L_MUTEX_GUARD guard(RES_NAV_CONF);
  const bool bWasOpen = s_pConf != nullptr;
  CONF_INFO_NODE** pp = &s_pConf;
  while (*pp != nullptr) {
    if ((*pp)->pStatement == pStatement) {
      CONF_INFO_NODE* p = *pp;
      *pp = p->pNext;
      H_MEMORY_vFree(p);
    } else {
      pp = &(*pp)->pNext;
    }
  }
  if (bWasOpen && s_pConf == nullptr) vClose();
}

void T_NAV_CONF_vReset(U32) {
  L_MUTEX_GUARD guard(RES_NAV_CONF);
  if (s_pConf == nullptr) return;
  while (s_pConf != nullptr) {
    CONF_INFO_NODE* p = s_pConf;
    s_pConf = p->pNext;
    H_MEMORY_vFree(p);
  }
  vClose();
}

void T_NAV_CONF_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  const ERC erc = L_MUTEX_LockTime(RES_NAV_CONF, RENDER_LOCK_MS);
  if (!L_MUTEX_bHeld(erc)) return;
  const CONF_INFO_NODE* p = s_pConf;
  if (p == nullptr) {
    (void)L_MUTEX_Unlock(RES_NAV_CONF);
    return;
  }
  const bool bTitle = p->pTitle != nullptr || p->pTitleIcon != nullptr;
  const S32 titleH = bTitle ? 36 : 0;
  const S32 h = p->nLines * 24 + (bTitle ? 78 : 42);
  const S32 iconW = p->pTitleIcon != nullptr ? p->pTitleIcon->nWidth : 0;
  const S32 titleW = s32Width(p->pTitle);
  S32 widest = 0;
  for (int i = 0; i < p->nLines; ++i) widest = std::max<S32>(widest, p->lines[i].u16WidthOfLine);
  const S32 t = titleW + 2 * iconW;
  S32 w = widest + 4 < t ? t + 16 : widest + 20;
  const S32 leftW = s32Width(p->pLeftChoice), rightW = s32Width(p->pRightChoice);
  if (leftW + rightW > w) w = leftW + rightW;
  const S32 x = (pBitmap->pixels_wide - w - LEFT_MARGIN) / 2 + LEFT_MARGIN;
  const S32 y = (pBitmap->pixels_high - h) / 2;
  const S32 top = y + h - 1;

  POINT a{x, y};
  G_BOX_vDrawRounded(pBitmap, colour(67), &a, static_cast<U32>(w), static_cast<U32>(h), 5);
  a = POINT{x + 1, y + 1};
  G_BOX_vDrawRounded(pBitmap, colour(67), &a, static_cast<U32>(w - 2), static_cast<U32>(h - 2), 3);
  a = POINT{x + 2, y + 2};
  G_BOX_vDrawRoundedFilled(pBitmap, colour(71), &a, static_cast<U32>(w - 4), static_cast<U32>(h - 4), 3);
  if (bTitle) {
    POINT l0{x, top - 36}, l1{x + w - 1, top - 36};
    G_LINE_vDraw(pBitmap, colour(67), &l0, &l1);
    const S32 titleX = x + (w - titleW) / 2;
    if (p->pTitle != nullptr) vText(pBitmap, titleX, top - 28, p->pTitle);
    if (p->pTitleIcon != nullptr) {
      const POINT icon{titleX - 6 - iconW, top - 29};
      G_ICON_vPut(pBitmap, p->pTitleIcon, &icon);
    }
  }
  for (int i = 0; i < p->nLines; ++i) {
    char ac[102];
    const int n = std::min<int>(p->lines[i].u8NumberOfCharsInLine, 100);
    std::snprintf(ac, sizeof ac, "%.*s", n, p->lines[i].pcStartOfText);
    vText(pBitmap, x + 10, top - (24 * (i + 1) + titleH), ac);
  }
  U_MENU_vDrawArrowLeft(pBitmap, POINT{x + 23, y + 5}, 26, colour(68));
  vText(pBitmap, x + 31, y + 9, p->pLeftChoice);
  U_MENU_vDrawArrowRight(pBitmap, POINT{x + w - 24, y + 5}, 26, colour(68));
  vText(pBitmap, x + w - 24 - 4 - rightW, y + 9, p->pRightChoice);
  (void)L_MUTEX_Unlock(RES_NAV_CONF);
}

U32 T_NAV_CONF_u32Queued(const char** apStatements, U32 u32Max) {
  L_MUTEX_GUARD guard(RES_NAV_CONF);
  U32 n = 0;
  for (const CONF_INFO_NODE* p = s_pConf; p != nullptr; p = p->pNext, ++n) {
    if (n < u32Max && apStatements != nullptr) apStatements[n] = p->pStatement;
  }
  return n;
}

U32 T_NAV_CONF_u32HeadLines() {
  L_MUTEX_GUARD guard(RES_NAV_CONF);
  return s_pConf != nullptr ? static_cast<U32>(s_pConf->nLines) : 0;
}
