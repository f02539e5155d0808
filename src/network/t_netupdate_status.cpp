// The update decision, the question to the user and the status layer of the
// network software-update task. An older accessory is updated at once; a
// newer one only after the user agrees to put the card's older software on
// it. The decision and the keys run on the update task's thread; the draw
// function runs on the view task's and reads the state and the text only,
// the text under the task's lock (copied, then split into lines locally).
#include <atomic>
#include <cstring>

#include "generated/g_language.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/phrases/g_phrases_t_eth_updater_phrases.h"
#include "network/t_netupdate.h"
#include "runtime/color.h"
#include "runtime/h_key.h"
#include "runtime/l_sema.h"
#include "runtime/language.h"
#include "runtime/system_state.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_line.h"
#include "ui/g_string.h"
#include "ui/u_dialog.h"
#include "ui/u_keyboard.h"
#include "ui/u_menu_arrow.h"
#include "ui/u_view.h"

using namespace T_ETH_UPDATER_PHRASES;

namespace {

constexpr U32 KEYS_BUT_CURSOR = 0xFFEF;
constexpr U32 QUESTION_LINES_MAX = 8;
constexpr S32 QUESTION_MARGIN = 348;  // the question's lines are this much narrower than the screen
constexpr S32 LINE_PITCH = 24;
constexpr S32 BOX_EXTRA_HEIGHT = 78;
constexpr S32 SEPARATOR_RISE = 36;
constexpr S32 ARROW_HEIGHT = 26;
constexpr U32 COLOR_OUTLINE = 0x43;
constexpr U32 COLOR_TEXT = 0x44;
constexpr U32 COLOR_BACKGROUND = 0x47;
constexpr U16 STATUS_BOX_WIDTH = 533;

std::atomic<BOOLEAN> s_bKeysHeld{FALSE};

void vRedraw() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

void vShowLayer() {
  (void)U_VIEW_bRegisterLayer(T_ETH_UPDATER_vDrawStatus, CONFIRM_MENU_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                              nullptr);
}

void vReturnKeys() {
  if (!s_bKeysHeld.exchange(FALSE)) return;
  (void)U_KEYBOARD_bUnregisterKeys(M_ETHUPDATE, KEYS_BUT_CURSOR);
  (void)U_KEYBOARD_bUnregisterKeys(M_ETHUPDATE, KEYMASK_CURSOR);
}

void vAsk(S8 indx, const ETH_UPDATE_INFO& r) {
  T_ETH_UPDATER_vSetState(QUERYING);
  char ac[NETUPDATE_MESSAGE_SIZE];
  const PHRASE* pName = T_ETH_UPDATER_pDisplayName(indx);
  U_NETUPDATE_vFillPhrase(ac, LANGUAGE_pcText(Update_Accessory_Query), LANGUAGE_pcText(*pName), TRUE,
                          r.clientVersion, r.updateVersion);
  T_ETH_UPDATER_vSetMessage(ac);
  (void)U_KEYBOARD_bRegisterKeys(M_ETHUPDATE, KEYS_BUT_CURSOR, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                 REGISTER_REFLASH);
  (void)U_KEYBOARD_bRegisterKeys(M_ETHUPDATE, KEYMASK_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_REFLASH);
  s_bKeysHeld = TRUE;
  vShowLayer();
  vRedraw();
}

void vLineText(const LINEOFTEXT& l, char* pcOut, size_t nOut) {
  const size_t n = l.u8NumberOfCharsInLine < nOut - 1 ? l.u8NumberOfCharsInLine : nOut - 1;
  memcpy(pcOut, l.pcStartOfText, n);
  pcOut[n] = '\0';
}

void vDrawQuestion(BITMAP* pBitmap, const char* pcText) {
  const FONT_DEF* pFont = std_16x17_font_def_ptr.load();
  const S32 W = pBitmap->pixels_wide, H = pBitmap->pixels_high;
  LINEOFTEXT asLines[U_DIALOG_MAX_LINES]{};
  const S32 s32TextWidth = W - QUESTION_MARGIN > 1 ? W - QUESTION_MARGIN : 1;
  U16 nLines = U_DIALOG_u16ExtractTextIntoLines(pcText, asLines, pFont, static_cast<U16>(s32TextWidth));
  if (nLines > QUESTION_LINES_MAX) nLines = QUESTION_LINES_MAX;
  S32 s32Widest = 0;
  for (U16 i = 0; i < nLines; ++i) s32Widest = asLines[i].u16WidthOfLine > s32Widest ? asLines[i].u16WidthOfLine : s32Widest;
  const char* pcConfirm = LANGUAGE_pcText(Confirm);
  const S32 s32Icon = static_cast<S32>(G_ICON_u32GetWidth(&confirm_icon));
  const S32 s32Caption = static_cast<S32>(G_STRING_u32GetWidth(pFont, pcConfirm));
  const S32 w = s32Widest + 20 > s32Caption + 16 + 2 * s32Icon ? s32Widest + 20 : s32Caption + 16 + 2 * s32Icon;
  const S32 h = LINE_PITCH * nLines + BOX_EXTRA_HEIGHT;
  const POINT a0{(W - w) / 2, (H - h) / 2};
  const POINT a1{a0.x + 1, a0.y + 1}, a2{a0.x + 2, a0.y + 2};
  const COLOR outline = COLOR_colEntry(COLOR_OUTLINE), text = COLOR_colEntry(COLOR_TEXT);
  G_BOX_vDrawRounded(pBitmap, outline, &a0, static_cast<U32>(w), static_cast<U32>(h), 5);
  G_BOX_vDrawRounded(pBitmap, outline, &a1, static_cast<U32>(w - 2), static_cast<U32>(h - 2), 3);
  G_BOX_vDrawRoundedFilled(pBitmap, COLOR_colEntry(COLOR_BACKGROUND), &a2, static_cast<U32>(w - 4),
                           static_cast<U32>(h - 4), 3);
  // The separator, and below it the confirm icon and its caption, centred.
  const S32 ySeparator = a0.y + SEPARATOR_RISE;
  POINT sepL{a0.x, ySeparator}, sepR{a0.x + w - 1, ySeparator};
  G_LINE_vDraw(pBitmap, outline, &sepL, &sepR);
  const S32 s32IconH = static_cast<S32>(G_ICON_u32GetHeight(&confirm_icon));
  const S32 xCaption = a0.x + (w - (s32Icon + 4 + s32Caption)) / 2;
  const POINT icon{xCaption, a0.y + (SEPARATOR_RISE - s32IconH) / 2};
  G_ICON_vPut(pBitmap, &confirm_icon, &icon);
  const S32 fh = static_cast<S32>(G_FONTS_u32GetHeight(pFont));
  POINT caption{xCaption + s32Icon + 4, a0.y + (SEPARATOR_RISE - fh) / 2};
  G_STRING_vPut(pBitmap, text, &caption, pFont, pcConfirm);
  // The lines, the last directly above the separator.
  char acLine[U_DIALOG_LINE_BUFFER];
  for (U16 i = 0; i < nLines; ++i) {
    vLineText(asLines[i], acLine, sizeof acLine);
    POINT at{a0.x + 10, ySeparator + 4 + LINE_PITCH * (nLines - 1 - i)};
    G_STRING_vPut(pBitmap, text, &at, pFont, acLine);
  }
  // The answers at the top: No on the left, Yes on the right.
  const S32 yArrow = a0.y + h - 5 - ARROW_HEIGHT;
  U_MENU_vDrawArrowLeft(pBitmap, POINT{a0.x + 23, yArrow}, ARROW_HEIGHT, text);
  POINT no{a0.x + 23 + ARROW_HEIGHT / 2 + 6, yArrow + (ARROW_HEIGHT - fh) / 2};
  G_STRING_vPut(pBitmap, text, &no, pFont, LANGUAGE_pcText(No));
  const char* pcYes = LANGUAGE_pcText(Yes);
  const S32 xRightArrow = a0.x + w - 24;
  POINT yes{xRightArrow - ARROW_HEIGHT / 2 - 6 - static_cast<S32>(G_STRING_u32GetWidth(pFont, pcYes)),
            yArrow + (ARROW_HEIGHT - fh) / 2};
  G_STRING_vPut(pBitmap, text, &yes, pFont, pcYes);
  U_MENU_vDrawArrowRight(pBitmap, POINT{xRightArrow, yArrow}, ARROW_HEIGHT, text);
}

}  // namespace

void T_ETH_UPDATER_vCheckClientFileReady(S8 indx) {
  if (indx <= 0 || indx >= static_cast<S8>(NETUPDATE_ROWS)) return;
  if (H_KEY_u32Get(KEY_CCST) == static_cast<U32>(STATE_UPDATING_CODE)) return;
  const ETH_UPDATE_INFO r = T_ETH_UPDATER_sRow(indx);
  if (r.pFile == nullptr || r.updateVersion == 0 || T_ETH_UPDATER_s8RegisteredIndex() != 0 || !r.bClientReady ||
      r.bQueried) {
    return;
  }
  if (r.clientVersion == r.updateVersion) return;
  T_ETH_UPDATER_vSetRegisteredIndex(indx);
  if (r.clientVersion < r.updateVersion) {
    T_ETH_UPDATER_vSetState(UPDATING);
    vShowLayer();
    vRedraw();
    T_ETH_UPDATER_vStartUpdate(FALSE);
  } else {
    vAsk(indx, r);
  }
}

void T_ETH_UPDATER_vHandleKey(const MSG_KEY_CHANGE* pKey) {
  if (T_ETH_UPDATER_eState() != QUERYING) return;
  const BOOLEAN bCursor = pKey->key == KEYMASK_CURSOR;
  if (bCursor && pKey->cursor == CURSOR_EAST) {
    T_ETH_UPDATER_vSetState(UPDATING);
    vReturnKeys();
    (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    vRedraw();
    T_ETH_UPDATER_vStartUpdate(TRUE);
  } else if (pKey->key == KEYMASK_EXIT || (bCursor && pKey->cursor == CURSOR_WEST)) {
    T_ETH_UPDATER_vSetState(SEARCHING);
    vReturnKeys();
    const S8 indx = T_ETH_UPDATER_s8RegisteredIndex();
    ETH_UPDATE_INFO r = T_ETH_UPDATER_sRow(indx);
    r.bQueried = TRUE;
    T_ETH_UPDATER_vSetRow(indx, r);
    T_ETH_UPDATER_vSetRegisteredIndex(0);
    (void)U_VIEW_bUnRegisterLayer(CONFIRM_MENU_LAYER);
    (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    vRedraw();
    T_ETH_UPDATER_vLookForClients();
  } else {
    (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD);
  }
}

void T_ETH_UPDATER_vRemoveStatus() {
  vReturnKeys();
  (void)U_VIEW_bUnRegisterLayer(CONFIRM_MENU_LAYER);
}

void T_ETH_UPDATER_vDrawStatus(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  if (pBitmap == nullptr) return;
  const ETH_UPDATE_STATE e = T_ETH_UPDATER_eState();
  if (e < QUERYING || e > ERROR_UPDATING) return;
  char acText[NETUPDATE_MESSAGE_SIZE];
  T_ETH_UPDATER_vMessage(acText, sizeof acText);
  if (acText[0] == '\0') return;
  if (e == QUERYING) {
    vDrawQuestion(pBitmap, acText);
    return;
  }
  U_DIALOG_vDrawDialog(pBitmap, acText, std_11x14_font_def_ptr.load(), 2, STATUS_BOX_WIDTH, nullptr, nullptr,
                       JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
}

void T_ETH_UPDATER_vStatusTestReset() { s_bKeysHeld = FALSE; }
