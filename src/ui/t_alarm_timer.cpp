// The countdown timer ("Timer Alarm"): its set-up screen (layer 312) with the
// keys and the held-key stepping, the countdown and its once-a-second check,
// and the expiry dialog (layer 313) that raises the timer alarm (slot 70).
// Four threads change the countdown: the menu task (menu actions), the alarm
// task (keys), the info task (the check) and the view task (stepping while a
// key is held); every change happens under RES_ALARMLIST. Times are
// milliseconds of the free-running clock and wrap at 2^32.
#include <algorithm>
#include <array>
#include <cstdio>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"
#include "ui/t_alarm_int.h"
#include "ui/u_dialog.h"
#include "ui/u_menu.h"
#include "ui/u_menu_arrow.h"
#include "ui/u_view.h"

namespace {

// Items of the set-up screen.
constexpr U32 ITEM_SAVE_AND_CLOSE = 0;
constexpr U32 ITEM_SAVE_AND_START = 1;
constexpr U32 ITEM_TITLE = 2;
constexpr U32 ITEM_HOURS = 3;
constexpr U32 ITEM_SECONDS = 5;
constexpr std::array<U32, 3> FIELD_MAX = {23, 59, 59};
constexpr U32 VALUE_MAX = 23 * 3600 + 59 * 60 + 59;

constexpr U32 SETUP_KEYS = ALARM_POPUP_KEYS & ~KEYMASK_CURSOR;
// Checks the expiry dialog waits for an answer before it closes itself.
constexpr U32 CONFIRMATION_CHECKS = 30;
// Frames of a held key before the field starts to run.
constexpr U8 HELD_FIRST_STEP_FRAME = 4;

struct COUNTDOWN {
  U32 u32Value = 0;     // seconds, persisted in STAW
  U32 u32ValueOld = 0;  // when the set-up screen opened
  std::array<U32, 3> au32Field{};  // hours, minutes, seconds
  U32 u32Item = ITEM_TITLE;
  BOOLEAN bScreenShown = FALSE;
  BOOLEAN bExitWarning = FALSE;
  BOOLEAN bRunning = FALSE;
  BOOLEAN bExpiryShown = FALSE;
  U32 u32Start = 0;
  U32 u32End = 0;
  CURSOR_POSITION eCursor = CURSOR_UP;
  BOOLEAN bHeld = FALSE;
  U8 u8Frames = 0;
  U32 u32Confirmations = 0;
};
COUNTDOWN s;

U32 (*s_pfClock)() = H_TICK_u32ReadFreeRunningTimerInMilliSeconds;

enum class CLICK { NONE, GOOD, BAD };

constexpr bool bField(U32 u32Item) { return u32Item >= ITEM_HOURS && u32Item <= ITEM_SECONDS; }

void vSplit(U32 u32Value) {
  s.u32Value = std::min(u32Value, VALUE_MAX);
  s.au32Field = {s.u32Value / 3600, s.u32Value / 60 % 60, s.u32Value % 60};
}

void vJoin() { s.u32Value = s.au32Field[0] * 3600 + s.au32Field[1] * 60 + s.au32Field[2]; }

void vWriteShown(U32 u32Seconds) { (void)H_DATABASE_bUpdateValueS32(KEY_ITAW, static_cast<S32>(u32Seconds), P_NORMAL); }

void vWriteStored() {
  (void)H_DATABASE_bUpdateEverythingU32(KEY_STAW, s.u32Value, P_NORMAL, D_TIME, nullptr, DB_NEVER_TIMES_OUT);
}

void vEndHeld() {
  s.bHeld = FALSE;
  s.u8Frames = 0;
}

void vCloseScreen() {
  s.bScreenShown = FALSE;
  s.bExitWarning = FALSE;
  vEndHeld();
  (void)U_VIEW_bUnRegisterLayer(ALARM_TIMER_LAYER);
  (void)U_KEYBOARD_bUnregisterKeys(M_ALARM, ALARM_POPUP_KEYS);
  T_ALARM_vRedraw();
  T_ALARM_vReclaimKeys();
}

void vCloseExpiryDialog() {
  s.bExpiryShown = FALSE;
  (void)U_VIEW_bUnRegisterLayer(ALARM_TIMER_WARNING_LAYER);
  (void)U_KEYBOARD_bUnregisterKeys(M_ALARM, ALARM_POPUP_KEYS);
  T_ALARM_vRedraw();
}

void vSaveAndClose() {
  vWriteShown(s.u32Value);
  vWriteStored();
  vCloseScreen();
}

// Steps the highlighted field by n within its limits; FALSE when it cannot move.
BOOLEAN bStepField(S32 s32Steps) {
  U32& u = s.au32Field[s.u32Item - ITEM_HOURS];
  const S32 s32New = std::clamp<S32>(static_cast<S32>(u) + s32Steps, 0,
                                     static_cast<S32>(FIELD_MAX[s.u32Item - ITEM_HOURS]));
  if (static_cast<U32>(s32New) == u) return FALSE;
  u = static_cast<U32>(s32New);
  vJoin();
  return TRUE;
}

void vRepeat() {
  vCloseExpiryDialog();
  T_ALARM_vPostTimerAlarm(FALSE);
  T_ALARM_vStartTimer();
  T_ALARM_vReclaimKeys();
}

CLICK eExpiryCursor(CURSOR_POSITION eCursor) {
  if (eCursor == CURSOR_EAST) {
    vRepeat();
    return CLICK::NONE;  // the restart clicks
  }
  if (eCursor == CURSOR_WEST) {
    T_ALARM_vClearTimer();
    return CLICK::NONE;
  }
  return CLICK::BAD;
}

CLICK eWarningCursor(CURSOR_POSITION eCursor) {
  if (eCursor == CURSOR_EAST) {
    vSaveAndClose();
    return CLICK::GOOD;
  }
  if (eCursor == CURSOR_WEST) {
    vSplit(s.u32ValueOld);
    vCloseScreen();
    return CLICK::GOOD;
  }
  return CLICK::BAD;
}

CLICK eSetupCursor(CURSOR_POSITION eCursor) {
  const U32 i = s.u32Item;
  switch (eCursor) {
    case CURSOR_NORTH:
      if (i == ITEM_SAVE_AND_CLOSE || i == ITEM_SAVE_AND_START) {
        s.u32Item = i + 1;
        return CLICK::GOOD;
      }
      return (bField(i) && bStepField(1)) ? CLICK::GOOD : CLICK::BAD;
    case CURSOR_SOUTH:
      if (i == ITEM_SAVE_AND_START || i == ITEM_TITLE) {
        s.u32Item = i - 1;
        return CLICK::GOOD;
      }
      return (bField(i) && bStepField(-1)) ? CLICK::GOOD : CLICK::BAD;
    case CURSOR_EAST:
      if (i == ITEM_SAVE_AND_CLOSE) {
        vSaveAndClose();
        return CLICK::GOOD;
      }
      if (i == ITEM_SAVE_AND_START) {
        if (s.u32Value == 0) return CLICK::BAD;
        vCloseScreen();
        T_ALARM_vStartTimer();
        vWriteStored();
        return CLICK::NONE;  // the start clicks
      }
      if (i < ITEM_SECONDS) {
        s.u32Item = i + 1;
        return CLICK::GOOD;
      }
      return CLICK::BAD;
    case CURSOR_WEST:
      if (i == ITEM_SAVE_AND_CLOSE || i == ITEM_SAVE_AND_START) {
        s.u32Item = i + 1;
        return CLICK::GOOD;
      }
      if (bField(i)) {
        s.u32Item = i - 1;
        return CLICK::GOOD;
      }
      return CLICK::BAD;
    default:
      return CLICK::BAD;
  }
}

CLICK eExit() {
  if (s.bExitWarning) return CLICK::BAD;
  if (bField(s.u32Item)) {
    s.u32Item = ITEM_TITLE;
  } else if (s.u32Value == s.u32ValueOld) {
    vCloseScreen();
  } else {
    s.bExitWarning = TRUE;
  }
  return CLICK::GOOD;
}

CLICK eCursorKey(CURSOR_POSITION eCursor) {
  s.eCursor = eCursor;
  s.bHeld = TRUE;
  s.u8Frames = 0;
  if (s.bExpiryShown) return eExpiryCursor(eCursor);
  if (s.bExitWarning) return eWarningCursor(eCursor);
  return eSetupCursor(eCursor);
}

// ---- drawing -------------------------------------------------------------------

constexpr S32 WINDOW_WIDTH = 380;
constexpr S32 WINDOW_HEIGHT = 236;
constexpr S32 BUTTON_HEIGHT = 28;
constexpr U32 ARROW_SIZE = 11;
constexpr U32 COLOR_INK = 32;
constexpr U32 COLOR_FAINT = 33;
constexpr U32 COLOR_PAPER = 35;
constexpr U32 COLOR_HIGHLIGHT = 65;

COLOR colour(U32 u32Entry) { return COLOR_colEntry(u32Entry); }
S32 s32Width(const FONT_DEF* pFont, const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(pFont, pc)); }

void vPut(BITMAP* pBitmap, const FONT_DEF* pFont, const char* pc, S32 x, S32 y) {
  POINT a{x, y};
  G_STRING_vPut(pBitmap, colour(COLOR_INK), &a, pFont, pc);
}

// A frame around an item; the highlighted one is filled.
void vItemFrame(BITMAP* pBitmap, S32 x, S32 y, S32 w, S32 h, BOOLEAN bHighlighted) {
  const POINT a{x, y};
  if (bHighlighted) G_BOX_vDrawRoundedFilled(pBitmap, colour(COLOR_HIGHLIGHT), &a, static_cast<U32>(w),
                                             static_cast<U32>(h), 3);
  G_BOX_vDrawRounded(pBitmap, colour(bHighlighted ? COLOR_INK : COLOR_FAINT), &a, static_cast<U32>(w),
                     static_cast<U32>(h), 3);
}

void vDrawButtons(BITMAP* pBitmap, S32 x0, S32 y0) {
  const FONT_DEF* pFont = std_11x14_font_def_ptr;
  const S32 w = (WINDOW_WIDTH - 3 * 16) / 2;
  const PHRASE* apText[2] = {&PHRASE_ALARM_SAVE_AND_CLOSE, &PHRASE_ALARM_SAVE_AND_START};
  for (U32 i = 0; i < 2; ++i) {
    const S32 x = x0 + 16 + static_cast<S32>(i) * (w + 16);
    vItemFrame(pBitmap, x, y0 + 16, w, BUTTON_HEIGHT, s.u32Item == i ? TRUE : FALSE);
    const char* pc = LANGUAGE_pcText(*apText[i]);
    vPut(pBitmap, pFont, pc, x + (w - s32Width(pFont, pc)) / 2, y0 + 16 + 9);
  }
}

// The three fields "hh : mm : ss" with their labels; arrows above and below
// the highlighted one.
void vDrawFields(BITMAP* pBitmap, S32 x0, S32 y0) {
  const FONT_DEF* pDigits = &f18x32_font_def;
  const FONT_DEF* pLabel = std_11x14_font_def_ptr;
  const S32 dw = s32Width(pDigits, "00");
  const S32 cw = s32Width(pDigits, ":");
  const S32 dh = static_cast<S32>(G_FONTS_u32GetHeight(pDigits));
  const S32 gap = 14;
  const S32 pitch = dw + 2 * gap + cw;
  const S32 xFirst = x0 + (WINDOW_WIDTH - (3 * dw + 2 * (2 * gap + cw))) / 2;
  const S32 yFrame = y0 + 94;
  const S32 yBase = yFrame + static_cast<S32>(G_FONTS_u32GetDescenderHeight(pDigits)) + 3;
  const PHRASE* apLabel[3] = {&PHRASE_ALARM_HOURS, &PHRASE_ALARM_MINUTES, &PHRASE_ALARM_SECONDS};
  for (U32 i = 0; i < 3; ++i) {
    const S32 x = xFirst + static_cast<S32>(i) * pitch;
    const BOOLEAN bHighlighted = s.u32Item == ITEM_HOURS + i ? TRUE : FALSE;
    if (bHighlighted) {
      vItemFrame(pBitmap, x - 6, yFrame, dw + 12, dh + 6, TRUE);
      const S32 ax = x + dw / 2 - static_cast<S32>(ARROW_SIZE) / 2;
      U_MENU_vDrawArrowUp(pBitmap, POINT{ax, yFrame + dh + 10}, ARROW_SIZE, colour(COLOR_INK));
      U_MENU_vDrawArrowDown(pBitmap, POINT{ax, yFrame - 4}, ARROW_SIZE, colour(COLOR_INK));
    }
    char ac[8];
    std::snprintf(ac, sizeof ac, "%02d", static_cast<int>(s.au32Field[i]));
    vPut(pBitmap, pDigits, ac, x, yBase);
    if (i < 2) vPut(pBitmap, pDigits, ":", x + dw + gap, yBase);
    const char* pcLabel = LANGUAGE_pcText(*apLabel[i]);
    vPut(pBitmap, pLabel, pcLabel, x + (dw - s32Width(pLabel, pcLabel)) / 2, y0 + 62);
  }
}

// Over the middle of the window, which is centred on the whole screen.
void vDrawExitWarning(BITMAP* pBitmap) {
  const FONT_DEF* pFont = std_11x14_font_def_ptr;
  const char* pcText = LANGUAGE_pcText(PHRASE_ALARM_SAVE_CHANGES);
  constexpr U16 WARNING_WIDTH = 240;
  U_DIALOG_vDrawDialogWithConfirm(pBitmap, pcText, pFont, 2, WARNING_WIDTH, LANGUAGE_pcText(PHRASE_ALARM_NO),
                                  LANGUAGE_pcText(PHRASE_ALARM_YES), JUSTIFICATION_CENTER,
                                  JUSTIFICATION_SCREEN_CENTER, TRUE, TRUE);
  const U32 u32Extra = G_FONTS_u32GetHeight(pFont) * 3 / 2;
  const U_DIALOG_BOX box = U_DIALOG_sMeasureDialog(pBitmap, pcText, pFont, 2, WARNING_WIDTH, nullptr, nullptr,
                                                   JUSTIFICATION_SCREEN_CENTER, u32Extra);
  const POINT a{box.anchor.x + 6,
                box.anchor.y + box.s32Height - static_cast<S32>(G_ICON_u32GetHeight(&confirm_icon)) - 6};
  G_ICON_vPut(pBitmap, &confirm_icon, &a);
}

// One frame of a held cursor on a field: from the fourth frame on the field
// runs by (frames / 5) + 1 a frame. Lock held.
void vStepHeldKey() {
  const BOOLEAN bOurKeys = (T_ALARM_s32Displayed() < 0 || T_ALARM_s32Displayed() == TIMER_ALARM) ? TRUE : FALSE;
  if (!s.bHeld || !bOurKeys || s.bExitWarning || s.bExpiryShown || !bField(s.u32Item) ||
      (s.eCursor != CURSOR_NORTH && s.eCursor != CURSOR_SOUTH)) {
    return;
  }
  ++s.u8Frames;
  if (s.u8Frames >= HELD_FIRST_STEP_FRAME) {
    const S32 s32Steps = s.u8Frames / 5 + 1;
    (void)bStepField(s.eCursor == CURSOR_NORTH ? s32Steps : -s32Steps);
  }
  T_ALARM_vRedraw();  // the next frame steps again
}

}  // namespace

// ---- inside the alarm manager ------------------------------------------------------

void T_ALARM_vTimerStart() {
  U32 u32Stored = 0;
  (void)H_DATABASE_bFetchU32(KEY_STAW, &u32Stored);
  L_MUTEX_GUARD guard(RES_ALARMLIST);
  s = COUNTDOWN{};
  vSplit(u32Stored);
}

BOOLEAN T_ALARM_bSetupShown() { return s.bScreenShown; }
BOOLEAN T_ALARM_bExpiryShown() { return s.bExpiryShown; }

void T_ALARM_vRegisterSetupKeys() {
  vEndHeld();
  (void)U_KEYBOARD_bRegisterKeys(M_ALARM, SETUP_KEYS, KEY_DOWN, FALSE, FALSE, CURSOR_8, REGISTER_ALARM);
  (void)U_KEYBOARD_bRegisterKeys(M_ALARM, KEYMASK_CURSOR, KEY_CHANGE, FALSE, FALSE, CURSOR_8, REGISTER_ALARM);
}

void T_ALARM_vTimerKey(const MSG_KEY_CHANGE* pKey) {
  if (!s.bScreenShown && !s.bExpiryShown) return;
  const bool bCursor = pKey->key == KEYMASK_CURSOR;
  if (bCursor && (pKey->state == KEY_UP || pKey->cursor == CURSOR_UP)) {
    vEndHeld();
    return;
  }
  if (pKey->state != KEY_DOWN) return;
  CLICK eClick = CLICK::BAD;
  if (pKey->key == KEYMASK_EXIT) {
    if (s.bExpiryShown) return;  // the dialog is answered with the cursor only
    eClick = eExit();
  } else if (bCursor) {
    eClick = eCursorKey(pKey->cursor);
  }
  if (eClick == CLICK::GOOD) T_ALARM_vGoodClick();
  if (eClick == CLICK::BAD) T_ALARM_vBadClick();
  T_ALARM_vRedraw();
}

// ---- public ----------------------------------------------------------------------

void T_ALARM_vInitTimer() {
  U_MENU_vClearMenus();
  L_MUTEX_GUARD guard(RES_ALARMLIST);
  s.u32ValueOld = s.u32Value;
  s.u32Item = ITEM_TITLE;
  s.bScreenShown = TRUE;
  s.bExitWarning = FALSE;
  (void)U_VIEW_bRegisterLayer(T_ALARM_vDrawTimer, ALARM_TIMER_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                              nullptr);
  T_ALARM_vGoodClick();
  T_ALARM_vRegisterSetupKeys();
  T_ALARM_vRedraw();
}

void T_ALARM_vStartTimer() {
  L_MUTEX_GUARD guard(RES_ALARMLIST);
  if (s.u32Value == 0) {
    T_ALARM_vBadClick();
    return;
  }
  T_ALARM_vGoodClick();
  s.u32Start = s_pfClock();
  s.u32End = s.u32Start + s.u32Value * 1000u;
  T_ALARM_vShowStopTimer(TRUE);
  s.bRunning = TRUE;
}

void T_ALARM_vClearTimer() {
  L_MUTEX_GUARD guard(RES_ALARMLIST);
  T_ALARM_vGoodClick();
  vWriteShown(s.u32Value);
  const BOOLEAN bWasShown = s.bExpiryShown;
  vCloseExpiryDialog();
  T_ALARM_vShowStopTimer(FALSE);
  if (bWasShown) T_ALARM_vPostTimerAlarm(FALSE);
  s.bRunning = FALSE;
  T_ALARM_vReclaimKeys();
}

void T_ALARM_vCheckTimer() {
  L_MUTEX_GUARD guard(RES_ALARMLIST);
  if (s.bRunning) {
    const U32 u32Now = s_pfClock();
    // Unsigned differences keep the interval right across the clock's wrap.
    if (u32Now - s.u32Start >= s.u32End - s.u32Start) {
      s.bRunning = FALSE;
      s.u32Confirmations = 0;
      (void)U_VIEW_bRegisterLayer(T_ALARM_vDrawTimerWarning, ALARM_TIMER_WARNING_LAYER, USED_BY_ALL, 0, 0, TRUE,
                                  nullptr, nullptr, nullptr);
      T_ALARM_vRegisterPopupKeys();
      s.bExpiryShown = TRUE;
      T_ALARM_vPostTimerAlarm(TRUE);
    } else {
      vWriteShown((s.u32End - u32Now) / 1000u);
    }
    return;
  }
  if (!s.bExpiryShown) return;
  if (s.u32Confirmations < CONFIRMATION_CHECKS) {
    ++s.u32Confirmations;
    return;
  }
  // Nobody answered: the dialog goes by itself.
  vWriteShown(s.u32Value);
  vCloseExpiryDialog();
  T_ALARM_vShowStopTimer(FALSE);
  T_ALARM_vPostTimerAlarm(FALSE);
  s.u32Confirmations = 0;
  s.bRunning = FALSE;
  T_ALARM_vReclaimKeys();
}

void T_ALARM_vDrawTimer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  (void)psWindowSpec;
  L_MUTEX_GUARD guard(RES_ALARMLIST);
  vStepHeldKey();
  const S32 x0 = (800 - WINDOW_WIDTH) / 2;
  const S32 y0 = (480 - WINDOW_HEIGHT) / 2;
  const POINT a{x0, y0};
  G_BOX_vDrawRoundedFilled(pBitmap, colour(COLOR_PAPER), &a, WINDOW_WIDTH, WINDOW_HEIGHT, 4);
  G_BOX_vDrawRounded(pBitmap, colour(COLOR_INK), &a, WINDOW_WIDTH, WINDOW_HEIGHT, 4);
  const FONT_DEF* pTitleFont = std_16x17_font_def_ptr;
  const char* pcTitle = LANGUAGE_pcText(PHRASE_ALARM_TIMER);
  const S32 tw = s32Width(pTitleFont, pcTitle);
  const S32 yTitle = y0 + WINDOW_HEIGHT - 32;
  if (s.u32Item == ITEM_TITLE) vItemFrame(pBitmap, x0 + (WINDOW_WIDTH - tw) / 2 - 10, yTitle - 7, tw + 20, 26, TRUE);
  vPut(pBitmap, pTitleFont, pcTitle, x0 + (WINDOW_WIDTH - tw) / 2, yTitle);
  vDrawFields(pBitmap, x0, y0);
  vDrawButtons(pBitmap, x0, y0);
  if (s.bExitWarning) vDrawExitWarning(pBitmap);
}

void T_ALARM_vDrawTimerWarning(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  (void)psWindowSpec;
  const FONT_DEF* pFont = std_11x14_font_def_ptr;
  const char* pcText = LANGUAGE_pcText(PHRASE_ALARM_TIMER_ALARM);
  const char* pcClear = LANGUAGE_pcText(PHRASE_ALARM_CLEAR);
  const char* pcRepeat = LANGUAGE_pcText(PHRASE_ALARM_REPEAT);
  const U32 u32Width = G_STRING_u32GetWidth(pFont, pcText) + G_STRING_u32GetWidth(pFont, pcClear) +
                       G_STRING_u32GetWidth(pFont, pcRepeat) + 100;
  U_DIALOG_vDrawDialogWithConfirm(pBitmap, pcText, pFont, 2, static_cast<U16>(u32Width), pcClear, pcRepeat,
                                  JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, TRUE, TRUE);
}

void T_ALARM_vPostTimerAlarm(BOOLEAN bSet) {
  if (bSet) {
    auto* p = static_cast<ALARM_SET_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(ALARM_SET_MESSAGE)));
    if (p == nullptr) return;
    *p = ALARM_SET_MESSAGE{};
    p->header.Cmd = CMD_ID_SET_ALARM;
    p->Priority = TIMER_ALARM;
    p->InitialToneID = TONE_ALARM_ALERT;
    p->ReminderToneID = TONE_ALARM_ALERT;
    T_ALARM_vSendToAlarmTask(&p->header);
    return;
  }
  auto* p = static_cast<ALARM_CLEAR_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(ALARM_CLEAR_MESSAGE)));
  if (p == nullptr) return;
  *p = ALARM_CLEAR_MESSAGE{};
  p->header.Cmd = CMD_ID_CLEAR_ALARM;
  p->Priority = TIMER_ALARM;
  T_ALARM_vSendToAlarmTask(&p->header);
}

T_ALARM_TIMER_STATE T_ALARM_sTimerState() {
  L_MUTEX_GUARD guard(RES_ALARMLIST);
  return {s.u32Value,     s.au32Field[0], s.au32Field[1], s.au32Field[2], s.u32Item,
          s.bScreenShown, s.bExitWarning, s.bRunning,     s.bExpiryShown, s.bHeld,
          s.u32Confirmations};
}

void T_ALARM_vSetClock(U32 (*pfMillis)()) {
  L_MUTEX_GUARD guard(RES_ALARMLIST);
  s_pfClock = pfMillis != nullptr ? pfMillis : H_TICK_u32ReadFreeRunningTimerInMilliSeconds;
}
