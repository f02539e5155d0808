// Soft-key task. Thread: task BUTTON, mailbox 32 (M_BUTTON, published under
// TBUT). It waits on its mailbox semaphore 30 and its one timer's semaphore
// 68. It owns soft keys 1 to 3 with REGISTER_EXCLUSIVE, so any menu or dialog
// takes them over while it is open. The timer times a hold (2 s), then shows
// the hint for the rest of 1.5 s after a short press or the confirmation for
// 1 s after a stored shortcut. The stored views are S settings, so they
// survive power-off. The hint layer's draw function runs in the view task and
// only reads the timer use.
#include "t_button.h"

#include <atomic>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/u_reset.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/language.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/runtime_error.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/t_tone.h"
#include "ui/u_dialog.h"
#include "ui/u_keyboard.h"
#include "runtime/l_testreset.h"

namespace {

constexpr U32 SOFT_KEYS = KEYMASK_SOFT_KEY_1 | KEYMASK_SOFT_KEY_2 | KEYMASK_SOFT_KEY_3;
constexpr U32 READOUT_BACKGROUND = 128;
constexpr U32 READOUT_TEXT = 131;

struct KEY_CONTROL {
  U32 key;
  FOURCHARID fcID;
  LAYER_ID eDefaultLayerID;
  LAYER_ID eCurrentLayer;
};

KEY_CONTROL s_aKeys[3] = {
    {KEYMASK_SOFT_KEY_1, KEY_SKY1, SONAR_DUAL_BEAM_VIEW_PRIORITY, SONAR_DUAL_BEAM_VIEW_PRIORITY},
    {KEYMASK_SOFT_KEY_2, KEY_SKY2, SONAR_ZOOM_VIEW_PRIORITY, SONAR_ZOOM_VIEW_PRIORITY},
    {KEYMASK_SOFT_KEY_3, KEY_SKY3, SONAR_VIEW_PRIORITY, SONAR_VIEW_PRIORITY},
};

// Two pulses: a short one, then a long one.
constexpr TONE_BURST s_SavedTone = {
    2, 1, {{{2000, 1200, 1000}, 100, 100}, {{2000, 1200, 1000}, 500, 0}}, 0};


S32 s_s32Pressed = -1;
std::atomic<S32> s_eTimerUse{BUTTON_TIMER_NOT_IN_USE};
std::atomic<U32> s_u32Divisor{1};
TIMER_INFO* s_pTimer = nullptr;

TICKS tScaled(U32 u32Ms) { return static_cast<TICKS>(u32Ms / s_u32Divisor.load()); }

void vShowLayer() {
  (void)U_VIEW_bRegisterLayer(T_BUTTON_vDrawMessage, BUTTON_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                              nullptr);
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void vPlaySavedTone() {
  U32 u32Mbox = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_TTON, &u32Mbox, &bValid) || !bValid) return;
  auto* pMsg = static_cast<MSG_PLAY_TONE*>(H_MEMORY_pvMalloc(sizeof(MSG_PLAY_TONE)));
  if (pMsg == nullptr) return;
  pMsg->header.Cmd = CMD_ID_PLAY_TONE;
  pMsg->u32Priority = 0;
  pMsg->StandardToneID = TONE_USE_CUSTOM;
  pMsg->pCustomTone = &s_SavedTone;
  pMsg->bAlarmTone = FALSE;
  if (L_MBOX_Send(static_cast<MBOX>(u32Mbox), pMsg, 3, 0) != lsSUCCESS) H_MEMORY_vFree(pMsg);
}

S32 s32IndexOf(U32 u32Key) {
  for (S32 i = 0; i < 3; ++i)
    if (s_aKeys[i].key == u32Key) return i;
  return -1;
}

void vOnKey(const MSG_KEY_CHANGE& m) {
  const S32 s32Index = s32IndexOf(m.key);
  if (s32Index < 0) return;
  if (m.state == KEY_DOWN) {
    (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    s_s32Pressed = s32Index;
    s_eTimerUse = BUTTON_KEY_DOWN;
    (void)L_TIMER_Start(s_pTimer, tScaled(T_BUTTON_HOLD_MS), 0, SEMA_TIMER_BUTTON);
    vShowLayer();
  } else if (m.state == KEY_UP && s_s32Pressed >= 0) {
    s_eTimerUse = BUTTON_HELPER_MESSAGE;
    const TICKS tLeft = L_TIMER_GetRemaining(s_pTimer);
    const TICKS tShorten = tScaled(T_BUTTON_HINT_SHORTEN_MS);
    (void)L_TIMER_Start(s_pTimer, tLeft > tShorten ? tLeft - tShorten : 0, 0, SEMA_TIMER_BUTTON);
    (void)H_DATABASE_bUpdateValueS32(KEY_CVEW, s_aKeys[s_s32Pressed].eCurrentLayer, P_NORMAL);
    s_s32Pressed = -1;
  }
}

void vOnTimer() {
  if (s_eTimerUse.load() == BUTTON_KEY_DOWN && s_s32Pressed >= 0) {
    S32 s32View = 0;
    if (H_DATABASE_bFetchS32(KEY_CVEW, &s32View)) {
      KEY_CONTROL& k = s_aKeys[s_s32Pressed];
      k.eCurrentLayer = static_cast<LAYER_ID>(s32View);
      (void)H_DATABASE_bUpdateValueS32(k.fcID, s32View, P_NORMAL);
      s_eTimerUse = BUTTON_SAVED_MESSAGE;
      (void)L_TIMER_Start(s_pTimer, tScaled(T_BUTTON_SAVED_MS), 0, SEMA_TIMER_BUTTON);
      (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
      vPlaySavedTone();
    }
    s_s32Pressed = -1;
    return;
  }
  (void)L_TIMER_Stop(s_pTimer);
  s_eTimerUse = BUTTON_TIMER_NOT_IN_USE;
  (void)U_VIEW_bUnRegisterLayer(BUTTON_MESSAGE_LAYER);
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  s_s32Pressed = -1;
}

void vResetDefaults() {
  for (KEY_CONTROL& k : s_aKeys) {
    k.eCurrentLayer = k.eDefaultLayerID;
    (void)H_DATABASE_bUpdateValueS32(k.fcID, k.eDefaultLayerID, P_NORMAL);
  }
}

void vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_SHUTDOWN:
      (void)L_TIMER_Stop(s_pTimer);
      (void)L_TIMER_Release(s_pTimer);
      s_pTimer = nullptr;
      (void)U_KEYBOARD_bUnregisterKeys(M_BUTTON, SOFT_KEYS);
      break;
    case CMD_ID_RESET_POS:
      vResetDefaults();
      break;
    case CMD_ID_KEY_CHANGE:
      if (s_pTimer != nullptr) vOnKey(*reinterpret_cast<MSG_KEY_CHANGE*>(pMsg));
      break;
    default:
      break;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

void vStart() {
  if (H_DATABASE_bUpdateEverythingU32(KEY_TBUT, M_BUTTON, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Button Task Maibox");
    U_RESET_vReset();
  }
  (void)U_KEYBOARD_bRegisterKeys(M_BUTTON, SOFT_KEYS, KEY_CHANGE, FALSE, FALSE, CURSOR_4, REGISTER_EXCLUSIVE);
  for (KEY_CONTROL& k : s_aKeys) {
    DB_DATA_TYPE v{};
    v.s32Val = k.eDefaultLayerID;
    const DB_ATTRIBUTES attr{};
    H_DATABASE_vReadOrSetDefault(k.fcID, &v, P_NORMAL, &attr);
    k.eCurrentLayer = static_cast<LAYER_ID>(v.s32Val);
  }
  s_pTimer = L_TIMER_Allocate();
  if (s_pTimer == nullptr) {
    ERROR_error(__FILE__, __LINE__, "No Timers");
    U_RESET_vReset();
  }
}

constexpr SEMA s_aWaitList[] = {SEMA_MBOX_BUTTON, SEMA_TIMER_BUTTON, 0};

}  // namespace

void T_BUTTON_vDrawMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  if (pBitmap == nullptr) return;
  const COLOR colBack = COLOR_colEntry(READOUT_BACKGROUND);
  const COLOR colText = COLOR_colEntry(READOUT_TEXT);
  const U32 u32Language = nCurrentLanguage();
  switch (s_eTimerUse.load()) {
    case BUTTON_KEY_DOWN:
    case BUTTON_HELPER_MESSAGE:
      // The readout palette's colours reversed.
      if (std_11x14_font_def_ptr != nullptr) {
        POINT ptAnchor{0, 0};
        (void)U_DIALOG_u32DrawMessageBlock(pBitmap, Radio_press_and_hold[u32Language], std_11x14_font_def_ptr, 0,
                                           JUSTIFICATION_CENTER, JUSTIFICATION_BOTTOM, &ptAnchor,
                                           static_cast<U32>(pBitmap->pixels_wide), colText, colBack);
      }
      break;
    case BUTTON_SAVED_MESSAGE: {
      const FONT_DEF* pFont = std_16x17_font_def_ptr;
      if (pFont == nullptr) break;
      const char* pc = Shortcut_Saved[u32Language];
      U32 u32Width = G_STRING_u32GetWidth(pFont, pc) + 9;
      const U32 u32Max = static_cast<U32>(pBitmap->pixels_wide) - 10;
      if (u32Width > u32Max) u32Width = u32Max;
      U_DIALOG_vDrawDialog(pBitmap, pc, pFont, 0, static_cast<U16>(u32Width), nullptr, nullptr, JUSTIFICATION_CENTER,
                           JUSTIFICATION_CENTER);
      break;
    }
    default:
      // Nothing to show: the layer takes itself away.
      (void)U_VIEW_bUnRegisterLayer(BUTTON_MESSAGE_LAYER);
      (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
      break;
  }
}

void T_BUTTON_vSetTimeDivisor(U32 u32Divisor) { s_u32Divisor = u32Divisor != 0 ? u32Divisor : 1; }

BUTTON_TIMER_USE T_BUTTON_eTimerUse() { return static_cast<BUTTON_TIMER_USE>(s_eTimerUse.load()); }

void T_BUTTON_vMain() {
  vStart();
  for (;;) {
    switch (L_SEMA_WaitMultiple(s_aWaitList)) {
      case SEMA_MBOX_BUTTON:
        while (void* pv = L_MBOX_Receive(M_BUTTON)) vHandleMessage(static_cast<GENERIC_MESSAGE*>(pv));
        break;
      case SEMA_TIMER_BUTTON:
        if (s_pTimer != nullptr) vOnTimer();
        break;
      default:
        L_TASK_vExitIfTerminated();
        break;
    }
  }
}

// Test support: the soft keys on their default views, none pressed, no timer.
void T_BUTTON_vTestReset() {
  for (KEY_CONTROL& k : s_aKeys) k.eCurrentLayer = k.eDefaultLayerID;
  s_s32Pressed = -1;
  s_eTimerUse = BUTTON_TIMER_NOT_IN_USE;
  s_u32Divisor = 1;
  s_pTimer = nullptr;
}
TEST_RESET(TEST_RESET_UI + 4, T_BUTTON_vTestReset);
