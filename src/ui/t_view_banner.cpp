// Banners of the view task. One timer, allocated on first use and then only
// started and stopped, ticks the blink every second on semaphore 84; the
// blink phase and its tick count carry over from one banner to the next.
// Layer 267 holds one banner at a time: the state banner, or the recording
// banner, which takes the layer while any recording runs and gives it back
// when the last one ends. A state-banner stop during a recording leaves the
// recording banner, its timer and its layer alone. The layer is registered
// and removed through the view task's own mailbox, so the list changes
// between frames and in order. Runs in the view task.
#include "ui/t_view_banner.h"

#include <cstring>

#include "autopilot/u_pivora_standin.h"
#include "g_icons.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/language.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"
#include "ui/t_menu.h"
#include "ui/t_view_list.h"
#include "ui/t_view_review_int.h"
#include "ui/u_dialog.h"
#include "ui/u_menu.h"
#include "generated/phrases/g_phrases_t_view_banner_phrases.h"

namespace {

constexpr TICKS TICK_MS = 1000;
constexpr U32 SHOW_TICKS = 3, HIDE_TICKS = 8;
constexpr U32 RECORDING_SHOW_TICKS = 2, RECORDING_HIDE_TICKS = 3;
constexpr MENU_PRIORITY MENU_SIM_MSG_MODE = static_cast<MENU_PRIORITY>(194);
constexpr size_t ACTIVE_TEXT = 12;

using namespace T_VIEW_BANNER_PHRASES;

const MENU_NAME s_apChoices[] = {&s_apcOff, &s_apcOn};
const U32 s_au32Choices[] = {0, 1};

struct BANNERS {
  TIMER_INFO* pSimMessageTimer = nullptr;
  BOOLEAN bTimerRunning = FALSE;
  BOOLEAN bDisplaySimMessage = FALSE;  // the blink phase
  U32 u32Ticks = 0;
  BOOLEAN bSimPlaybackMsgEnabled = TRUE;
  S32 s32State = STATE_STARTUP;
  BOOLEAN bSonarRecording = FALSE;
  BOOLEAN bAutopilotRecording = FALSE;
  BOOLEAN bSonarText = FALSE;
  BOOLEAN bAutopilotText = FALSE;
  T_VIEW_BANNER_KIND eLayer = T_VIEW_BANNER_KIND::NONE;
};
BANNERS s_b;

bool bBannerState(S32 s32State) {
  return s32State == STATE_SIMULATION || s32State == STATE_POINT_OF_SALE || s32State == STATE_PLAYBACK;
}

bool bRecording() { return s_b.bSonarRecording || s_b.bAutopilotRecording; }

void vRedraw() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

void vStartTimer() {
  s_b.pSimMessageTimer = L_TIMER_Start(s_b.pSimMessageTimer, TICK_MS, TICK_MS, SEMA_TIMER_SIM_MSG);
  s_b.bTimerRunning = s_b.pSimMessageTimer != nullptr ? TRUE : FALSE;
}

void vStopTimer() {
  if (s_b.pSimMessageTimer != nullptr) (void)L_TIMER_Stop(s_b.pSimMessageTimer);
  s_b.bTimerRunning = FALSE;
}

void vRegister(DRAW_FUNCTION* pfnDraw, T_VIEW_BANNER_KIND eKind) {
  (void)U_VIEW_bRegisterLayer(pfnDraw, SIMULATION_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  s_b.eLayer = eKind;
}

void vUnregister() {
  (void)U_VIEW_bUnRegisterLayer(SIMULATION_MESSAGE_LAYER);
  s_b.eLayer = T_VIEW_BANNER_KIND::NONE;
}

// The shown item of the current view, or null.
const LAYER_ITEM* pCurrentView() {
  const LAYER_ITEM* p = T_VIEW_pFindLayer(U_VIEW_eCurrentView());
  return p != nullptr && p->bCurrentDisplayMode ? p : nullptr;
}

void vDrawBanner(BITMAP* pBitmap, const char* pcText, const ICON* pIcon) {
  const FONT_DEF* pFont = std_16x17_font_def_ptr;
  U32 u32Width = G_STRING_u32GetWidth(pFont, pcText) + (pIcon != nullptr ? G_ICON_u32GetWidth(&rec_active_icon) + 15 : 9);
  const U32 u32Most = static_cast<U32>(G_SCREEN_WIDTH - 10);
  if (u32Width > u32Most) u32Width = u32Most;
  U_DIALOG_vDrawDialog(pBitmap, pcText, pFont, 0, static_cast<U16>(u32Width), pIcon, nullptr, JUSTIFICATION_CENTER,
                       JUSTIFICATION_TOP);
}

}  // namespace

void T_VIEW_vStartSimDisplay() {
  // While a recording runs its banner holds the layer; the state banner
  // comes back when the recording ends.
  if (bRecording()) return;
  vStartTimer();
  vRegister(T_VIEW_vDrawSimMessage, T_VIEW_BANNER_KIND::STATE);
  s_b.bDisplaySimMessage = TRUE;
  vRedraw();
}

void T_VIEW_vStopSimDisplay() {
  if (bRecording()) return;
  vStopTimer();
  vUnregister();
  s_b.bDisplaySimMessage = FALSE;
  vRedraw();
}

void T_VIEW_vStartRecordingDisplay() {
  if (bRecording()) return;
  if (s_b.pSimMessageTimer != nullptr) {
    vStopTimer();
    vUnregister();
    s_b.bDisplaySimMessage = FALSE;
    vRedraw();
  }
  vStartTimer();
  vRegister(T_VIEW_vDrawRecordingMessage, T_VIEW_BANNER_KIND::RECORDING);
  s_b.bDisplaySimMessage = TRUE;
  vRedraw();
}

void T_VIEW_vStopRecordingDisplay() {
  if (bRecording() || s_b.eLayer != T_VIEW_BANNER_KIND::RECORDING) return;
  vStopTimer();
  vUnregister();
  s_b.bDisplaySimMessage = FALSE;
  if (bBannerState(s_b.s32State) && s_b.bSimPlaybackMsgEnabled) T_VIEW_vStartSimDisplay();
  vRedraw();
}

void T_VIEW_vDrawSimMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  BOOLEAN bDemo = FALSE;
  if ((H_DATABASE_bFetchBoolean(KEY_CDSM, &bDemo) && bDemo) || !s_b.bDisplaySimMessage) return;
  const LAYER_ITEM* pView = pCurrentView();
  if (pView == nullptr) return;
  VIEW_PHRASE pText = nullptr;
  if (s_b.s32State == STATE_POINT_OF_SALE) {
    pText = pView->pPOSString;
  } else if (s_b.s32State == STATE_SIMULATION) {
    pText = pView->pSimString;
  } else if (s_b.s32State == STATE_PLAYBACK) {
    const U32 u32Mode = H_KEY_tStored(KEY_CPSP, PLAYBACK_MODE_STOP);
    const bool bPaused = u32Mode == PLAYBACK_MODE_PAUSED || u32Mode == PLAYBACK_MODE_PAUSED_BEGIN ||
                         u32Mode == PLAYBACK_MODE_PAUSED_END;
    pText = bPaused ? s_apcPlaybackPaused : pView->pPlaybackString;
  }
  if (pText == nullptr) return;
  vDrawBanner(pBitmap, pText[nCurrentLanguage()], nullptr);
}

void T_VIEW_vDrawRecordingMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  if (!s_b.bDisplaySimMessage || pCurrentView() == nullptr) return;
  char acActive[ACTIVE_TEXT + 1] = {};
  const char* pcText = nullptr;
  if (s_b.bAutopilotText) {
    T_PIVORA_vGetActiveStr(acActive);
    pcText = acActive;
  } else if (s_b.bSonarText) {
    pcText = s_apcRecording[nCurrentLanguage()];
  }
  if (pcText == nullptr) return;
  vDrawBanner(pBitmap, pcText, &remind_rec_icon);
}

void T_VIEW_BANNER_vRunSystem(S32 s32SystemState) {
  BOOLEAN bSuperUser = FALSE;
  if (H_DATABASE_bFetchBoolean(KEY_SMSU, &bSuperUser) && bSuperUser) {
    BOOLEAN bEnabled = TRUE;
    if (H_DATABASE_bFetchBoolean(KEY_SMSG, &bEnabled)) {
      s_b.bSimPlaybackMsgEnabled = bEnabled;
    } else {
      (void)H_DATABASE_bUpdateEverythingBoolean(KEY_SMSG, TRUE, P_NORMAL, D_UNKNOWN, s_apcMessagesSetting,
                                                DB_NEVER_TIMES_OUT);
      s_b.bSimPlaybackMsgEnabled = TRUE;
    }
    (void)U_MENU_bRegisterMainSelectorMenu(&s_apcMessagesSetting, &PHRASE_MENU_SETUP, MENU_SIM_MSG_MODE, KEY_SMSG, 2,
                                           s_apChoices, s_au32Choices, M_BASIC);
    (void)H_DATABASE_bRegisterForDataWithConditions(KEY_SMSG, M_VIEW, TRUE, FALSE, FALSE);
  } else {
    s_b.bSimPlaybackMsgEnabled = TRUE;
  }
  s_b.s32State = s32SystemState;
  if (bBannerState(s32SystemState) && s_b.bSimPlaybackMsgEnabled) T_VIEW_vStartSimDisplay();
}

void T_VIEW_BANNER_vOnSystemState(S32 s32New) {
  const bool bWasIn = bBannerState(s_b.s32State), bIsIn = bBannerState(s32New);
  s_b.s32State = s32New;
  if (!s_b.bSimPlaybackMsgEnabled) return;
  if (bWasIn && !bIsIn) T_VIEW_vStopSimDisplay();
  if (!bWasIn && bIsIn) T_VIEW_vStartSimDisplay();
}

void T_VIEW_BANNER_vOnEnable(BOOLEAN bEnabled) {
  s_b.bSimPlaybackMsgEnabled = bEnabled;
  if (!bBannerState(s_b.s32State)) return;
  if (bEnabled) {
    T_VIEW_vStartSimDisplay();
  } else {
    T_VIEW_vStopSimDisplay();
  }
}

void T_VIEW_BANNER_vOnSonarRecording(BOOLEAN bOn) {
  if (bOn) {
    T_VIEW_vStartRecordingDisplay();
    s_b.bSonarRecording = TRUE;
    if (!s_b.bAutopilotRecording) s_b.bSonarText = TRUE;
  } else {
    s_b.bSonarRecording = FALSE;
    T_VIEW_vStopRecordingDisplay();
  }
}

void T_VIEW_BANNER_vOnAutopilotRecording(U32 u32Value) {
  if (u32Value == 1) {
    T_VIEW_vStartRecordingDisplay();
    s_b.bAutopilotRecording = TRUE;
    if (!s_b.bSonarRecording) s_b.bAutopilotText = TRUE;
  } else {
    s_b.bAutopilotRecording = FALSE;
    T_VIEW_vStopRecordingDisplay();
  }
}

void T_VIEW_BANNER_vTick() {
  const U32 u32Show = bRecording() ? RECORDING_SHOW_TICKS : SHOW_TICKS;
  const U32 u32Hide = bRecording() ? RECORDING_HIDE_TICKS : HIDE_TICKS;
  ++s_b.u32Ticks;
  if (s_b.bDisplaySimMessage) {
    if (s_b.u32Ticks < u32Show) return;
    s_b.bDisplaySimMessage = FALSE;
  } else {
    if (s_b.u32Ticks < u32Hide) return;
    if (s_b.bSonarRecording && s_b.bAutopilotRecording) {
      const BOOLEAN bSonarNext = s_b.bAutopilotText;
      s_b.bSonarText = bSonarNext;
      s_b.bAutopilotText = bSonarNext ? FALSE : TRUE;
    } else {
      s_b.bSonarText = s_b.bSonarRecording;
      s_b.bAutopilotText = s_b.bAutopilotRecording;
    }
    s_b.bDisplaySimMessage = TRUE;
  }
  s_b.u32Ticks = 0;
  vRedraw();
}

T_VIEW_BANNER_STATE T_VIEW_sBannerState() {
  return {s_b.eLayer,          s_b.bDisplaySimMessage, s_b.u32Ticks,        s_b.bSimPlaybackMsgEnabled,
          s_b.bTimerRunning,   s_b.bSonarRecording,    s_b.bAutopilotRecording, s_b.bSonarText,
          s_b.bAutopilotText};
}

void T_VIEW_BANNER_vTestReset() { s_b = BANNERS{}; }
