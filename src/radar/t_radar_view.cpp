// Radar view task (task 57, RADARTASK): on every unit, master or client, it
// owns the radar views, their layers, the radar's pop-up messages, the
// standby and simulation messages and the radar keys, and follows the radar's
// state and picture settings through the settings database.
//
// Design: the thread waits on six semaphores: 221 (mailbox 59: settings
// notifications, keys, run-system, reset, shutdown and the requests of other
// tasks), 231 (the one-shot message timer, which also bounds the auto-tune
// question), 233 and 238 (the 1 s blink timers of the standby and simulation
// messages), 234 (the menu task opened "Trigger Delay") and 239 (the radar
// client's link to the master came back). Mail is handled in order of
// priority and arrival and released as it is handled; nobody waits for an
// answer. Only this thread allocates, starts, stops and releases the three
// timers: other tasks that show or clear a message, load the standby or
// simulation message or answer the auto-tune question post a request to
// mailbox 59 (CMD_ID_RADAR_VIEW_REQUEST), carried out here in arrival order.
// The view task draws the radar layers in its own thread from the state in
// g_sRadarView: atomics, and the image copy under its own lock.
#include "radar/t_radar_view.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "chart/t_chart_view.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_t_radar_phrases.h"
#include "nav/t_nav_conf.h"
#include "platform/u_reset.h"
#include "radar/t_radar_data.h"
#include "radar/t_radar_menu.h"
#include "radar/t_radar_view_range.h"
#include "radar/t_radar_view_task.h"
#include "radar/u_radar.h"
#include "runtime/h_key.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_testreset.h"
#include "runtime/l_timer.h"
#include "runtime/language.h"
#include "runtime/runtime_error.h"
#include "runtime/system_state.h"
#include "ui/u_keyboard.h"
#include "ui/u_menu.h"

RADAR_VIEW_STATE g_sRadarView;

namespace {

using namespace T_RADAR_PHRASES;

constexpr U32 BLINK_MS = 1000;
constexpr U32 BLINK_SHOWN_TICKS = 3;   // a blinking message shows for 3 s ...
constexpr U32 BLINK_HIDDEN_TICKS = 8;  // ... in every 11 s
constexpr U32 QUESTION_MS = 20000;
constexpr float TRIGGER_DELAY_RANGE_NM = 0.25f;
constexpr S32 DEFAULT_SPLIT_PERCENT = 40;

// The zoom keys, the cursor pad, and every key the view holds.
constexpr U32 KEYS_ZOOM = KEYMASK_ZOOM_IN | KEYMASK_ZOOM_OUT;
constexpr U32 KEYS_VIEW_ALL = KEYMASK_EXIT | KEYMASK_CURSOR | KEYS_ZOOM | KEYMASK_INFO;
static_assert(KEYS_ZOOM == 96 && KEYS_VIEW_ALL == 632);

// The pop-up messages: text, message-timer time (0: until cleared) and
// whether the exit key closes it.
struct MESSAGE_ROW {
  PHRASE* pText;
  U32 u32TimerMs;
  bool bExitKey;
};
constexpr MESSAGE_ROW s_aMessages[RADAR_DISPLAY_MSG_COUNT] = {
    {&PHRASE_Tuning_Stopped, 0, false},         {&PHRASE_Tuning_Stopped, 0, false},
    {&PHRASE_Radar_Tuning, 0, false},           {&PHRASE_Radar_Ready, 3000, false},
    {&PHRASE_Not_Allowed, 3000, false},         {&PHRASE_Tune_Failed, 0, true},
    {&PHRASE_Trigger_Delay_Advice, 5000, true}, {&PHRASE_Restart_Transmission, 10000, true},
};

using REQUEST = RADAR_VIEW_REQUEST;

// Timers: started, stopped and released in this task's thread only; atomic
// so that tests may look at them.
std::atomic<TIMER_INFO*> s_pUpdateTimer{nullptr};
std::atomic<TIMER_INFO*> s_pStandbyMessageTimer{nullptr};
std::atomic<TIMER_INFO*> s_pSimMessageTimer{nullptr};
std::atomic<BOOLEAN> s_bQuestionOpen{FALSE};
std::atomic<BOOLEAN> s_bStandbyBlinkRunning{FALSE};
std::atomic<BOOLEAN> s_bSimBlinkRunning{FALSE};
std::atomic<U32> s_u32TimerPercent{100};
std::atomic<U32> s_u32RequestsDropped{0};
std::atomic<BOOLEAN> s_bRunning{FALSE};

U32 u32Scaled(U32 u32Ms) {
  const U64 u64 = static_cast<U64>(u32Ms) * s_u32TimerPercent.load() / 100u;
  return u64 == 0 ? 1u : static_cast<U32>(u64);
}

bool bInTask() { return L_TASK_GetMyID() == RADARTASK; }

void vPost(REQUEST e, U32 u32Arg) {
  auto* p = static_cast<MSG_RADAR_VIEW_REQUEST*>(H_MEMORY_pvMallocNoWait(sizeof(MSG_RADAR_VIEW_REQUEST)));
  if (p == nullptr) {
    ++s_u32RequestsDropped;
    log_me("T_RADAR: no block for a view request %u", static_cast<unsigned>(e));
    return;
  }
  memset(p, 0, sizeof *p);
  p->header.Cmd = CMD_ID_RADAR_VIEW_REQUEST;
  p->eRequest = e;
  p->u32Arg = u32Arg;
  (void)L_MBOX_Send(M_RADAR, p, 3, 0);
}

// ---- the message timer ----

void vStopMessageTimer() {
  if (s_pUpdateTimer == nullptr) return;
  (void)L_TIMER_Stop(s_pUpdateTimer.load());
  (void)L_TIMER_Release(s_pUpdateTimer.load());
  s_pUpdateTimer = nullptr;
}

// Starts or restarts the one-shot message timer.
void vStartTimer(U32 u32Ms) {
  if (s_pUpdateTimer == nullptr) {
    s_pUpdateTimer = L_TIMER_Allocate();
    if (s_pUpdateTimer == nullptr) {
      ERROR_error(__FILE__, __LINE__, "T_RADAR_vStartTimer Update Timer- Out of timers");
      U_RESET_vReset();
      return;
    }
  }
  (void)L_TIMER_Start(s_pUpdateTimer.load(), u32Scaled(u32Ms), 0, SEMA_TIMER_RADAR_UPDATE);
}

void vTakeExitKey() {
  (void)U_KEYBOARD_bRegisterKeys(M_RADAR, KEYMASK_EXIT, KEY_DOWN, TRUE, TRUE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
}

// ---- messages, in this task ----

void vDoShowMessage(RADAR_DISPLAY_MSG e) {
  if (e >= RADAR_DISPLAY_MSG_COUNT) return;
  const MESSAGE_ROW& row = s_aMessages[e];
  (void)U_VIEW_bRegisterLayer(T_RADAR_vDrawMessage, RADAR_LOAD_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                              nullptr, nullptr);
  g_sRadarView.eMsgShowing = e;
  g_sRadarView.psRadarMsgShowing = LANGUAGE_pcText(*row.pText);
  if (row.bExitKey) vTakeExitKey();
  if (e == RADAR_TRIGGER_DELAY) g_sRadarView.bRadarTriggerDelayMsg = TRUE;
  if (e == RADAR_RESTART_TRANSMISSION) g_sRadarView.bRadarRestartTransmissionMsg = TRUE;
  if (row.u32TimerMs != 0) vStartTimer(row.u32TimerMs);
  T_RADAR_vViewUpdate();
}

// Clears the message when it is the one on show: a message asked away that
// is not showing leaves the one that is, and its timer.
void vDoClearMessage(RADAR_DISPLAY_MSG e) {
  if (e >= RADAR_DISPLAY_MSG_COUNT) return;
  if (g_sRadarView.psRadarMsgShowing.load() == nullptr || g_sRadarView.eMsgShowing.load() != e) return;
  const MESSAGE_ROW& row = s_aMessages[e];
  g_sRadarView.psRadarMsgShowing = nullptr;
  if (row.bExitKey) (void)U_KEYBOARD_bUnregisterKeys(M_RADAR, KEYMASK_EXIT);
  if (row.u32TimerMs != 0 && !s_bQuestionOpen) vStopMessageTimer();
  if (e == RADAR_TRIGGER_DELAY) g_sRadarView.bRadarTriggerDelayMsg = FALSE;
  if (e == RADAR_RESTART_TRANSMISSION) g_sRadarView.bRadarRestartTransmissionMsg = FALSE;
  (void)U_VIEW_bUnRegisterLayer(RADAR_LOAD_MESSAGE_LAYER);
  T_RADAR_vViewUpdate();
}

// The timed message on show, if any.
bool bTimedMessageShowing(RADAR_DISPLAY_MSG* pe) {
  if (g_sRadarView.psRadarMsgShowing.load() == nullptr) return false;
  *pe = g_sRadarView.eMsgShowing.load();
  return s_aMessages[*pe].u32TimerMs != 0;
}

// The question and a timed message share the one timer: whichever outlives
// the other gets it back.
void vCloseQuestion() {
  s_bQuestionOpen = FALSE;
  RADAR_DISPLAY_MSG e{};
  if (bTimedMessageShowing(&e)) {
    vStartTimer(s_aMessages[e].u32TimerMs);
  } else {
    vStopMessageTimer();
  }
  U_MENU_vRestoreMenus();
}

// The message timer ran out: the timed message on show ends; otherwise the
// auto-tune question was left unanswered and is withdrawn.
void vHandleTimer() {
  if (s_pUpdateTimer == nullptr) return;
  RADAR_DISPLAY_MSG e{};
  if (bTimedMessageShowing(&e)) {
    vDoClearMessage(e);
    // The message ran out on the question's timer: the question gets its own again.
    if (s_bQuestionOpen) {
      vStartTimer(QUESTION_MS);
    } else {
      vStopMessageTimer();
    }
    return;
  }
  if (s_bQuestionOpen) {
    T_NAV_CONF_vRemoveAllMatching(LANGUAGE_pcText(PHRASE_Auto_Tune_Complete));
    vCloseQuestion();
    return;
  }
  vStopMessageTimer();
}

// ---- blinking standby and simulation messages ----

struct BLINK {
  std::atomic<TIMER_INFO*>* ppTimer;
  SEMA sSema;
  LAYER_ID eFull, eSplit;
  DRAW_FUNCTION* pfDraw;
  std::atomic<BOOLEAN>* pbShown;
  std::atomic<U32>* pu32Count;
  std::atomic<BOOLEAN>* pbRunning;
  const char* pcOutOfTimers;
};
BLINK blinkStandby() {
  return {&s_pStandbyMessageTimer, SEMA_TIMER_RADAR_STANDBY_MSG, RADAR_STANDBY_MESSAGE_LAYER,
          RADAR_STANDBY_SPLIT_MESSAGE_LAYER, T_RADAR_vDrawStandbyMessage, &g_sRadarView.bDisplayStandbyMessage,
          &g_sRadarView.u32StandbyBlinkCount, &s_bStandbyBlinkRunning,
          "T_RADAR_vStartTimer Standby Msg Timer- Out of timers"};
}
BLINK blinkSim() {
  return {&s_pSimMessageTimer, SEMA_TIMER_RADAR_SIM_MSG, RADAR_SIM_MESSAGE_LAYER, RADAR_SIM_SPLIT_MESSAGE_LAYER,
          T_RADAR_vDrawSimMessage, &g_sRadarView.bDisplaySimMessage, &g_sRadarView.u32SimBlinkCount,
          &s_bSimBlinkRunning, "T_RADAR_vStartTimer Simulation Msg Timer- Out of timers"};
}

// Shows (the layers and a running blink timer) or hides the message. A second
// show while it runs keeps the timer and layers it has.
void vLoadBlink(const BLINK& b, bool bShow) {
  if (bShow) {
    if (*b.ppTimer != nullptr) return;
    *b.ppTimer = L_TIMER_Allocate();
    if (*b.ppTimer == nullptr) {
      ERROR_error(__FILE__, __LINE__, b.pcOutOfTimers);
      U_RESET_vReset();
      return;
    }
    (void)L_TIMER_Start(b.ppTimer->load(), u32Scaled(BLINK_MS), u32Scaled(BLINK_MS), b.sSema);
    *b.pbRunning = TRUE;
    (void)U_VIEW_bRegisterLayer(b.pfDraw, b.eFull, RADAR_VIEW_PRIORITY, 0, 0, TRUE, nullptr, nullptr, nullptr);
    (void)U_VIEW_bRegisterLayerSplit(b.pfDraw, b.eSplit, RADAR_PLUS_CHART_VIEW_PRIORITY, 0, 0, TRUE, nullptr,
                                     nullptr, nullptr, SPLIT_RIGHT_WINDOW, KEY_SZRC);
    *b.pu32Count = 0;
    *b.pbShown = TRUE;
    T_RADAR_vViewUpdate();
    return;
  }
  if (*b.ppTimer == nullptr) return;
  (void)L_TIMER_Stop(b.ppTimer->load());
  (void)L_TIMER_Release(b.ppTimer->load());
  *b.ppTimer = nullptr;
  *b.pbRunning = FALSE;
  (void)U_VIEW_bUnRegisterLayer(b.eFull);
  (void)U_VIEW_bUnRegisterLayerSplit(b.eSplit, SPLIT_RIGHT_WINDOW);
  *b.pbShown = FALSE;
  T_RADAR_vViewUpdate();
}

void vBlink(const BLINK& b) {
  if (*b.ppTimer == nullptr) return;
  const U32 n = ++*b.pu32Count;
  if (*b.pbShown && n >= BLINK_SHOWN_TICKS) {
    *b.pbShown = FALSE;
  } else if (!*b.pbShown && n >= BLINK_HIDDEN_TICKS) {
    *b.pbShown = TRUE;
  } else {
    return;
  }
  *b.pu32Count = 0;
  T_RADAR_vViewUpdate();
}

void vHandleRequest(const MSG_RADAR_VIEW_REQUEST& m) {
  switch (m.eRequest) {
    case REQUEST::SHOW_MESSAGE: vDoShowMessage(static_cast<RADAR_DISPLAY_MSG>(m.u32Arg)); break;
    case REQUEST::CLEAR_MESSAGE: vDoClearMessage(static_cast<RADAR_DISPLAY_MSG>(m.u32Arg)); break;
    case REQUEST::STANDBY_MESSAGE: vLoadBlink(blinkStandby(), m.u32Arg != 0); break;
    case REQUEST::SIM_MESSAGE: vLoadBlink(blinkSim(), m.u32Arg != 0); break;
    case REQUEST::CONFIRM_SELECT:
      if (!s_bQuestionOpen) break;
      vCloseQuestion();
      T_RADAR_vToggleStartTransmission();
      break;
    case REQUEST::CONFIRM_CANCEL:
      if (s_bQuestionOpen) vCloseQuestion();
      break;
  }
}

// ---- settings ----

// The range index, its ring count, the screen scale and the ring interval,
// then the background again.
void vSetRange(U32 u32Idx) {
  g_sRadarView.u32RangeIdx = u32Idx;
  const U32 u32Rings = U_RADAR_u32NumberOfRangeRings(u32Idx);
  g_sRadarView.u8NumberOfRangeRings = static_cast<U8>(u32Rings);
  g_sRadarView.fPixelsPerMM = T_RADAR_fCalcPixelsPerMM();
  const float fRange = T_RADAR_fRadarRangeInNM();
  g_sRadarView.fRadarRangeInNM = fRange;
  if (u32Rings != 0) g_sRadarView.fRadarRangeInterval = fRange / static_cast<float>(u32Rings);
  T_RADAR_vPreDrawView();
}

// The blanking state from the stored sector; the menu entry follows a change.
void vSetSectorBlanking() {
  const SECTOR_BLANKING_STATE eOld = g_sRadarView.eSectorBlankingState;
  const SECTOR_BLANKING_STATE eNew =
      (g_sRadarView.u32SectorBlankingStart != 0 || g_sRadarView.u32SectorBlankingEnd != 0)
          ? SECTOR_BLANKING_STATE_EXIST
          : SECTOR_BLANKING_STATE_NONE;
  g_sRadarView.eSectorBlankingState = eNew;
  if (eNew != eOld) T_RADAR_vToggleSectorBlankingMenu();
}

float fEblVrm(float f) { return T_RADAR_bEblVrmSet(f) ? f : RADAR_EBL_VRM_UNSET; }

// The picture settings as stored.
void vReadSettings() {
  g_sRadarView.u32ModelCode = H_KEY_tStored(KEY_SRMC, g_sRadarView.u32ModelCode);
  g_sRadarView.eRadarColorPalette =
      static_cast<RADAR_COLOR_PALETTE>(H_KEY_tStored(KEY_SRRC, g_sRadarView.eRadarColorPalette.load()));
  g_sRadarView.bRangeRingOverlayOn = H_KEY_tStored(KEY_SRRR, g_sRadarView.bRangeRingOverlayOn.load());
  g_sRadarView.bBearingScaleOn = H_KEY_tStored(KEY_SRBS, g_sRadarView.bBearingScaleOn.load());
  vSetRange(H_KEY_tStored(KEY_SRRI, g_sRadarView.u32RangeIdx.load()));
  g_sRadarView.eRadarOrientation =
      static_cast<RADAR_ORIENTATION>(H_KEY_tStored(KEY_SRRO, g_sRadarView.eRadarOrientation.load()));
  g_sRadarView.bAisOverlayOn = H_KEY_tStored(KEY_SRAO, g_sRadarView.bAisOverlayOn.load());
  g_sRadarView.bNavigationOverlayOn = H_KEY_tStored(KEY_SRWO, g_sRadarView.bNavigationOverlayOn.load());
  g_sRadarView.u32HeadingLineAdjustment = H_KEY_tStored(KEY_SRHA, g_sRadarView.u32HeadingLineAdjustment.load());
  g_sRadarView.u32SectorBlankingStart = H_KEY_tStored(KEY_SRSB, 0u);
  g_sRadarView.u32SectorBlankingEnd = H_KEY_tStored(KEY_SRSE, 0u);
  g_sRadarView.eSectorBlankingState = (g_sRadarView.u32SectorBlankingStart != 0 || g_sRadarView.u32SectorBlankingEnd != 0)
                                          ? SECTOR_BLANKING_STATE_EXIST
                                          : SECTOR_BLANKING_STATE_NONE;
  const DB_KEY<float> aEbl[2] = {KEY_CRE1, KEY_CRE2}, aVrm[2] = {KEY_CRV1, KEY_CRV2};
  for (U32 i = 0; i < 2; ++i) {
    g_sRadarView.afEbl[i] = fEblVrm(H_KEY_tStored(aEbl[i], g_sRadarView.afEbl[i].load()));
    g_sRadarView.afVrm[i] = fEblVrm(H_KEY_tStored(aVrm[i], g_sRadarView.afVrm[i].load()));
  }
}

// ---- radar state ----

void vOnRadarState(RADAR_STATE eNew) {
  RADAR_VIEW_STATE& v = g_sRadarView;
  const RADAR_STATE eOld = v.eRadarState;
  if (eNew > RADAR_STATE_WARMING_UP) T_RADAR_vUnitFound(TRUE);
  if (eOld <= RADAR_STATE_STANDBY && eNew > RADAR_STATE_STANDBY && !v.bPOS_mode) vDoShowMessage(RADAR_READY_MSG);
  if (eOld != RADAR_STATE_NOT_PRESENT && eNew == RADAR_STATE_NOT_PRESENT) T_RADAR_vUnitFound(FALSE);
  v.eRadarState = eNew;
  switch (eNew) {
    case RADAR_STATE_AUTO_TUNE:
      vDoClearMessage(RADAR_AUTO_TUNE_MSG);
      vDoShowMessage(RADAR_IS_TUNING_MSG);
      break;
    case RADAR_STATE_TUNING_DONE:
      vDoClearMessage(RADAR_IS_TUNING_MSG);
      U_MENU_vRestoreMenus();
      if (v.u32AutoTune == 1) {
        if (!v.bRemoteStartedAutoTune) T_RADAR_vConfirmStartTransmission();
        v.u32AutoTune = 0;
        H_KEY_vSetAt(KEY_CRAT, 0u, P_NORMAL);
        v.bRemoteStartedAutoTune = FALSE;
      }
      break;
    case RADAR_STATE_MANUAL_TUNE:
      v.u32ManualTune = 0;
      H_KEY_vSetAt(KEY_CRMT, FALSE, P_NORMAL);
      vDoClearMessage(RADAR_MANUAL_TUNE_MSG);
      U_MENU_vRestoreMenus();
      break;
    case RADAR_STATE_TUNE_FAIL:
      H_KEY_vSetAt(KEY_CRAT, 0u, P_NORMAL);
      vDoClearMessage(RADAR_IS_TUNING_MSG);
      vDoShowMessage(RADAR_TUNE_FAIL);
      v.bAutoTuneFailMsg = TRUE;
      break;
    default: break;
  }
}

// CRAT written elsewhere (another unit, or the server): follow it as the menu action does.
void vOnAutoTuneRequest(U32 u32Request) {
  RADAR_VIEW_STATE& v = g_sRadarView;
  if (u32Request == v.u32AutoTune) return;
  if (v.u32AutoTune == 0) {
    v.bRemoteStartedAutoTune = TRUE;
    BOOLEAN bTransmitting = FALSE;
    if (H_KEY_bRead(KEY_CRXM, &bTransmitting) && bTransmitting && v.psRadarMsgShowing.load() == nullptr)
      vDoShowMessage(RADAR_AUTO_TUNE_MSG);
  }
  T_RADAR_vHandleAutoTune();
}

// ---- views and keys ----

void vOnViewChange(LAYER_ID eView) {
  RADAR_VIEW_STATE& v = g_sRadarView;
  if (T_RADAR_bIsMyRadarView(eView, UNKNOWN_SPLIT)) {
    if (!v.bKeysRegistered) {
      (void)U_KEYBOARD_bRegisterKeys(M_RADAR, KEYS_ZOOM, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
      (void)U_KEYBOARD_bRegisterKeys(M_RADAR, KEYMASK_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_8, REGISTER_VIEW);
      v.bKeysRegistered = TRUE;
    }
  } else if (v.bKeysRegistered) {
    (void)U_KEYBOARD_bUnregisterKeys(M_RADAR, KEYS_VIEW_ALL);
    v.bKeysRegistered = FALSE;
  }
  T_RADAR_vMakeCursorInactive();
  v.eCurrentView = eView;
}

// A message that only the exit key closes: exit closes it, any other key is refused.
void vMessageKeys(const MSG_KEY_CHANGE* pKey, RADAR_DISPLAY_MSG e, std::atomic<BOOLEAN>* pbFlag,
                  const char* pcBadLog) {
  if (pKey->key == KEYMASK_EXIT) {
    vDoClearMessage(e);
    *pbFlag = FALSE;
    if (e == RADAR_TUNE_FAIL) U_MENU_vRestoreMenus();
    T_RADAR_vClickGood();
  } else {
    log_me("%s", pcBadLog);
    T_RADAR_vClickBad();
  }
  T_RADAR_vViewUpdate();
}

void vNormalKeys(const MSG_KEY_CHANGE* pKey) {
  switch (pKey->key) {
    case KEYMASK_EXIT:
      // The restart advice took the exit key to be closed by it.
      if (g_sRadarView.bRadarRestartTransmissionMsg) {
        vDoClearMessage(RADAR_RESTART_TRANSMISSION);
        g_sRadarView.bRadarRestartTransmissionMsg = FALSE;
      } else {
        T_RADAR_vMakeCursorInactive();
      }
      T_RADAR_vClickGood();
      break;
    case KEYMASK_CURSOR: T_RADAR_vHandleCursor(pKey->cursor, static_cast<S32>(pKey->count), TRUE); break;
    case KEYMASK_ZOOM_IN:
    case KEYMASK_ZOOM_OUT: (void)T_RADAR_eHandleZoomKey(pKey->key); break;
    case KEYMASK_INFO: T_RADAR_vPlaceEblVrmAtCursor(); break;
    default: break;
  }
}

// ---- defaults ----

void vWriteBool(DB_KEY<BOOLEAN> k, BOOLEAN b, U32 u32Priority) { H_KEY_vPublish(k, b, u32Priority); }

struct RUNNING_MARK {
  RUNNING_MARK() { s_bRunning = TRUE; }
  ~RUNNING_MARK() { s_bRunning = FALSE; }
};

}  // namespace

// ---- services of the view task ----

void T_RADAR_vClickGood() { (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
void T_RADAR_vClickBad() { (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
void T_RADAR_vViewUpdate() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }
MBOX T_RADAR_mboxView() { return M_RADAR; }

BOOLEAN T_RADAR_bRegisterOverlayLayer() {
  const LAYER_ID eView = U_VIEW_eCurrentView();
  if (eView == RADAR_VIEW_PRIORITY) {
    (void)U_VIEW_bRegisterLayer(T_RADAR_vDrawRadarOverlayLayer, RADAR_OVERLAY_LAYER, RADAR_VIEW_PRIORITY, 0, 0, TRUE,
                                nullptr, nullptr, nullptr);
    return TRUE;
  }
  if (eView == RADAR_PLUS_CHART_VIEW_PRIORITY) {
    (void)U_VIEW_bRegisterLayerSplit(T_RADAR_vDrawRadarOverlayLayer, RADAR_OVERLAY_LAYER,
                                     RADAR_PLUS_CHART_VIEW_PRIORITY, 0, 0, TRUE, nullptr, nullptr, nullptr,
                                     SPLIT_RIGHT_WINDOW, KEY_SZRC);
    return TRUE;
  }
  return FALSE;
}

void T_RADAR_vUnregisterOverlayLayer() {
  (void)U_VIEW_bUnRegisterLayer(RADAR_OVERLAY_LAYER);
  (void)U_VIEW_bUnRegisterLayerSplit(RADAR_OVERLAY_LAYER, SPLIT_RIGHT_WINDOW);
}

void T_RADAR_vShowMessage(RADAR_DISPLAY_MSG eMsg) {
  if (bInTask()) {
    vDoShowMessage(eMsg);
  } else {
    vPost(REQUEST::SHOW_MESSAGE, eMsg);
  }
}

void T_RADAR_vClearMessage(RADAR_DISPLAY_MSG eMsg) {
  if (bInTask()) {
    vDoClearMessage(eMsg);
  } else {
    vPost(REQUEST::CLEAR_MESSAGE, eMsg);
  }
}

void T_RADAR_vConfirmStartTransmission() {
  T_NAV_CONF_vSetup(LANGUAGE_pcText(PHRASE_Auto_Tune_Complete), T_RADAR_vConfirmSelect, T_RADAR_vConfirmCancel);
  s_bQuestionOpen = TRUE;
  vStartTimer(QUESTION_MS);
}

void T_RADAR_vConfirmSelect() { vPost(REQUEST::CONFIRM_SELECT, 0); }
void T_RADAR_vConfirmCancel() { vPost(REQUEST::CONFIRM_CANCEL, 0); }

void T_RADAR_vLoadStandbyMessageLayer(BOOLEAN bRadarStandby) {
  if (bInTask()) {
    vLoadBlink(blinkStandby(), bRadarStandby != FALSE);
  } else {
    vPost(REQUEST::STANDBY_MESSAGE, bRadarStandby ? 1u : 0u);
  }
}

void T_RADAR_vLoadSimMessageLayer(BOOLEAN bTransmit) {
  if (bInTask()) {
    vLoadBlink(blinkSim(), bTransmit != FALSE);
  } else {
    vPost(REQUEST::SIM_MESSAGE, bTransmit ? 1u : 0u);
  }
}

// ---- predicates and setters of other tasks ----

BOOLEAN T_RADAR_bIsMyRadarView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
  const LAYER_ID v = eView == UNKNOWN_VIEW ? U_VIEW_eCurrentView() : eView;
  if (v == RADAR_VIEW_PRIORITY) return TRUE;
  if (v != RADAR_PLUS_CHART_VIEW_PRIORITY) return FALSE;
  const SPLIT_WINDOW_TYPE s = eSplit == UNKNOWN_SPLIT ? U_VIEW_eCurrentSplit() : eSplit;
  return s == SPLIT_RIGHT_WINDOW ? TRUE : FALSE;
}

BOOLEAN T_RADAR_bIsMyRadarInfoView(LAYER_ID eView) { return T_RADAR_bIsMyRadarView(eView, UNKNOWN_SPLIT); }

BOOLEAN T_RADAR_bIsMyRadarSplitView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
  const LAYER_ID v = eView == UNKNOWN_VIEW ? U_VIEW_eCurrentView() : eView;
  if (v != RADAR_PLUS_CHART_VIEW_PRIORITY) return FALSE;
  const SPLIT_WINDOW_TYPE s = eSplit == UNKNOWN_SPLIT ? U_VIEW_eCurrentSplit() : eSplit;
  return s == SPLIT_RIGHT_WINDOW ? TRUE : FALSE;
}

void T_RADAR_vSetAisConnected(BOOLEAN bConnected) { g_sRadarView.bAisConnected = bConnected ? TRUE : FALSE; }
void T_RADAR_vSetReadoutBoxDrawing() { g_sRadarView.eReadoutBoxDraw = READOUTBOX_DRAW_IN_WAYPOINTBOX; }
void T_RADAR_vSetShowTopGrayBorder() { g_sRadarView.bShowTopGrayBorder = TRUE; }
void T_RADAR_vClearShowTopGrayBorder() { g_sRadarView.bShowTopGrayBorder = FALSE; }

S32 T_RADAR_s32CalculateSplitPosition(S32 s32ViewWidth, S32 s32PositionPercent) {
  return (s32ViewWidth - 160) * s32PositionPercent / 100 + 160;
}

// ---- set-up ----

void T_RADAR_vSetDefaults(BOOLEAN bFactory) {
  const U32 p = bFactory ? P_NORMAL : P_DEFAULT_SETTING;
  RADAR_VIEW_STATE& v = g_sRadarView;
  vWriteBool(KEY_SVRD, TRUE, p);
  vWriteBool(KEY_SVRC, TRUE, p);
  (void)H_DATABASE_bUpdateEverythingS32(KEY_SZRC, DEFAULT_SPLIT_PERCENT, p, D_UNKNOWN, PHRASE_Radar_View,
                                        DB_NEVER_TIMES_OUT);
  H_KEY_vPublish(KEY_SRRC, static_cast<U32>(RADAR_COLOR_PALETTE_1), p);
  vWriteBool(KEY_SRAO, v.bAisOverlayOn, p);
  H_KEY_vPublish(KEY_SRRO, static_cast<U32>(v.eRadarOrientation.load()), p);
  vWriteBool(KEY_SRRR, v.bRangeRingOverlayOn, p);
  vWriteBool(KEY_SRBS, v.bBearingScaleOn, p);
  vWriteBool(KEY_SRWO, v.bNavigationOverlayOn, p);
  H_KEY_vPublish(KEY_CRE1, v.afEbl[0].load(), p);
  H_KEY_vPublish(KEY_CRE2, v.afEbl[1].load(), p);
  H_KEY_vPublish(KEY_CRV1, v.afVrm[0].load(), p);
  H_KEY_vPublish(KEY_CRV2, v.afVrm[1].load(), p);
  vReadSettings();
}

void T_RADAR_vUnitFound(BOOLEAN bOnOffLine) {
  RADAR_VIEW_STATE& v = g_sRadarView;
  if (bOnOffLine) {
    if (v.bViewSetup) return;
    v.bUnitFound = TRUE;
    H_KEY_vSetAt(KEY_SVRD, TRUE, P_NORMAL);
    (void)U_VIEW_bRegisterLayer(T_RADAR_vDrawView, RADAR_VIEW_PRIORITY, USED_BY_NONE, 0, KEY_SVRD, TRUE, nullptr,
                                PHRASE_Simulation, PHRASE_POS_Accessory);
    (void)U_VIEW_bRegisterLayer(T_RADAR_vDrawRadarInfoLayer, INFO_RADAR_LAYER, RADAR_VIEW_PRIORITY, 0, 0, TRUE,
                                nullptr, nullptr, nullptr);
    H_KEY_vSetAt(KEY_SVRC, TRUE, P_NORMAL);
    (void)U_VIEW_bRegisterLayerSplit(T_RADAR_vDrawView, RADAR_PLUS_CHART_VIEW_PRIORITY, USED_BY_NONE, 0, KEY_SVRC,
                                     TRUE, nullptr, nullptr, nullptr, SPLIT_RIGHT_WINDOW, KEY_SZRC);
    (void)U_VIEW_bRegisterLayerSplit(T_CHART_vDrawChartView, RADAR_PLUS_CHART_VIEW_PRIORITY, USED_BY_NONE, 0,
                                     KEY_SVRC, TRUE, nullptr, nullptr, nullptr, SPLIT_LEFT_WINDOW, KEY_SZRC);
    (void)U_VIEW_bRegisterLayer(T_RADAR_vDrawRadarInfoLayer, INFO_CHART_RADAR_LAYER, RADAR_PLUS_CHART_VIEW_PRIORITY,
                                0, 0, TRUE, nullptr, nullptr, nullptr);
    (void)U_MENU_bRegisterExpressMenu(RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
    T_RADAR_vSetupExpressMenus();
    T_RADAR_vSetupAccessoryMenu(TRUE);
    (void)L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
    vSetRange(v.u32RangeIdx);
    v.bViewSetup = TRUE;
    return;
  }
  T_RADAR_vSetupAccessoryMenu(FALSE);
  (void)U_VIEW_bUnRegisterLayerSplit(RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
  (void)U_VIEW_bUnRegisterLayerSplit(RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
  (void)U_VIEW_bUnRegisterLayer(INFO_CHART_RADAR_LAYER);
  (void)U_VIEW_bUnRegisterLayer(RADAR_VIEW_PRIORITY);
  (void)U_VIEW_bUnRegisterLayer(INFO_RADAR_LAYER);
  (void)U_VIEW_bUnRegisterLayer(RADAR_LOAD_MESSAGE_LAYER);
  v.bUnitFound = FALSE;
  v.bViewSetup = FALSE;
}

// ---- the task ----

void T_RADAR_VIEW_vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
  RADAR_VIEW_STATE& v = g_sRadarView;
  const FOURCHARID id = pMsg->FourCharId;
  const DB_DATA_TYPE d = pMsg->dbValue;
  if (id == KEY_CVEW) {
    vOnViewChange(static_cast<LAYER_ID>(d.s32Val));
  } else if (id == KEY_CRSE) {
    vOnRadarState(static_cast<RADAR_STATE>(d.u32Val));
  } else if (id == KEY_CRDR) {
    if (!pMsg->bValid) return;
    const std::lock_guard<std::mutex> g(v.mtxRadarImage);
    if (!T_RADAR_DATA_bCopyRadarData(&v.RadarImageData)) log_me("T_RADAR_vPrepareRadarimageLayout couldn't copy data");
  } else if (id == KEY_SRRI) {
    vSetRange(d.u32Val);
  } else if (id == KEY_SRRC) {
    v.eRadarColorPalette = static_cast<RADAR_COLOR_PALETTE>(d.u32Val);
  } else if (id == KEY_SRRO) {
    v.eRadarOrientation = static_cast<RADAR_ORIENTATION>(d.u32Val);
  } else if (id == KEY_SRAO) {
    v.bAisOverlayOn = d.u32Val != 0 ? TRUE : FALSE;
  } else if (id == KEY_SRWO) {
    v.bNavigationOverlayOn = d.u32Val != 0 ? TRUE : FALSE;
  } else if (id == KEY_SRRR) {
    v.bRangeRingOverlayOn = d.u32Val != 0 ? TRUE : FALSE;
    T_RADAR_vPreDrawView();
  } else if (id == KEY_SRBS) {
    v.bBearingScaleOn = d.u32Val != 0 ? TRUE : FALSE;
    T_RADAR_vPreDrawView();
  } else if (id == KEY_SRMC) {
    v.u32ModelCode = d.u32Val;
    T_RADAR_vRebuildModelMenus();
  } else if (id == KEY_SRSB) {
    v.u32SectorBlankingStart = d.u32Val;
    vSetSectorBlanking();
  } else if (id == KEY_SRSE) {
    v.u32SectorBlankingEnd = d.u32Val;
    vSetSectorBlanking();
  } else if (id == KEY_CRAT) {
    vOnAutoTuneRequest(d.u32Val);
  } else if (id == KEY_ILAT || id == KEY_ILON) {
    T_RADAR_vOfferAisOverlay();
  }
}

void T_RADAR_VIEW_vHandleKey(const MSG_KEY_CHANGE* pKey) {
  RADAR_VIEW_STATE& v = g_sRadarView;
  if (!T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) return;
  if (v.bHeadingLineAdjustmentInProgress) {
    T_RADAR_vHandleHeadingLineAdjustmentKeys(pKey);
  } else if (v.bSectorBlankingInProgress) {
    T_RADAR_vHandleSectorBlankingKeys(pKey);
  } else if (v.bEblVrmInProgress) {
    T_RADAR_vHandleEblVrmKeys(pKey);
  } else if (v.bAutoTuneFailMsg) {
    vMessageKeys(pKey, RADAR_TUNE_FAIL, &v.bAutoTuneFailMsg, "T_RADAR_bHandleAutoTuneFailKeys bad");
  } else if (v.bRadarTriggerDelayMsg) {
    vMessageKeys(pKey, RADAR_TRIGGER_DELAY, &v.bRadarTriggerDelayMsg, "T_RADAR_bHandleTriggerDelayMessageKeys bad");
  } else {
    vNormalKeys(pKey);
  }
}

void T_RADAR_VIEW_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  RADAR_VIEW_STATE& v = g_sRadarView;
  switch (pMsg->Cmd) {
    case CMD_ID_SHUTDOWN: vStopMessageTimer(); break;
    case CMD_ID_NEW_DATA: T_RADAR_VIEW_vHandleNewData(reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg)); break;
    case CMD_ID_RESET_POS: T_RADAR_vSetDefaults(TRUE); break;
    case CMD_ID_KEY_CHANGE: T_RADAR_VIEW_vHandleKey(reinterpret_cast<const MSG_KEY_CHANGE*>(pMsg)); break;
    case CMD_ID_RUN_SYSTEM:
      v.bRunSystemFlag = TRUE;
      v.u32SystemState = H_KEY_tStored(KEY_CCST, 0u);
      v.bPOS_mode = v.u32SystemState == static_cast<U32>(STATE_POINT_OF_SALE) ? TRUE : FALSE;
      break;
    case CMD_ID_RADAR_VIEW_REQUEST: vHandleRequest(*reinterpret_cast<const MSG_RADAR_VIEW_REQUEST*>(pMsg)); break;
    default: break;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

// The menu task opened "Trigger Delay": the adjustment is made at 0.25 NM,
// best with STC and FTC at 0.
void T_RADAR_VIEW_vPrepareTriggerDelay() {
  float fRange = 0.0f;
  const bool bRange = H_KEY_bRead(KEY_CRRG, &fRange) != FALSE;
  if (!bRange || fRange != TRIGGER_DELAY_RANGE_NM) H_KEY_vSetAt(KEY_CRRG, TRIGGER_DELAY_RANGE_NM, P_NORMAL);
  if (H_KEY_tStored(KEY_SRFC, 0u) != 0 || H_KEY_tStored(KEY_CRSC, 0u) != 0) vDoShowMessage(RADAR_TRIGGER_DELAY);
}

// The client's link to the master came back: transmission starts again only
// when the user asks.
void T_RADAR_VIEW_vLinkRestored() {
  if (g_sRadarView.eRadarState == RADAR_STATE_ACTIVE) vDoShowMessage(RADAR_RESTART_TRANSMISSION);
  T_RADAR_vToggleStopTransmission();
}

void T_RADAR_VIEW_vStart() {
  RADAR_VIEW_STATE& v = g_sRadarView;
  if (L_MBOX_GetSema(M_RADAR) == 0) (void)L_MBOX_DefineSema(M_RADAR, SEMA_MBOX_RADAR);
  if (H_DATABASE_bUpdateEverythingU32(KEY_TRDR, static_cast<U32>(M_RADAR), P_NORMAL, D_MAILBOX, nullptr,
                                      DB_NEVER_TIMES_OUT)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Radar Task Maibox");
    U_RESET_vReset();
  }
  for (FOURCHARID id : {FOURCHARID(KEY_CVEW), FOURCHARID(KEY_CRSE), FOURCHARID(KEY_CRDR), FOURCHARID(KEY_SRRI),
                        FOURCHARID(KEY_SRRC), FOURCHARID(KEY_SRRO), FOURCHARID(KEY_SRAO), FOURCHARID(KEY_SRWO),
                        FOURCHARID(KEY_SRRR), FOURCHARID(KEY_SRBS), FOURCHARID(KEY_SRMC), FOURCHARID(KEY_SRSB),
                        FOURCHARID(KEY_SRSE), FOURCHARID(KEY_CRAT), FOURCHARID(KEY_ILAT), FOURCHARID(KEY_ILON)})
    (void)H_DATABASE_bRegisterForDataWithConditions(id, M_RADAR, TRUE, FALSE, FALSE);
  v.bRunSystemFlag = FALSE;
  v.bPOS_mode = FALSE;
  T_RADAR_vSetDefaults(FALSE);
}

void T_RADAR_vMain() {
  T_RADAR_VIEW_vStart();
  const RUNNING_MARK mark;
  static constexpr SEMA s_aWait[] = {SEMA_MBOX_RADAR,          SEMA_TIMER_RADAR_UPDATE,     SEMA_TIMER_RADAR_STANDBY_MSG,
                                     SEMA_TIMER_RADAR_SIM_MSG, SEMA_RADAR_TRIGGER_DELAY,    SEMA_RADAR_RESTART_TRANSMIT,
                                     0};
  for (;;) {
    L_TASK_vExitIfTerminated();
    switch (L_SEMA_WaitMultiple(s_aWait)) {
      case SEMA_TIMER_RADAR_UPDATE: vHandleTimer(); break;
      case SEMA_TIMER_RADAR_STANDBY_MSG: vBlink(blinkStandby()); break;
      case SEMA_TIMER_RADAR_SIM_MSG: vBlink(blinkSim()); break;
      case SEMA_RADAR_TRIGGER_DELAY: T_RADAR_VIEW_vPrepareTriggerDelay(); break;
      case SEMA_RADAR_RESTART_TRANSMIT: T_RADAR_VIEW_vLinkRestored(); break;
      default: break;
    }
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_RADAR))) T_RADAR_VIEW_vHandleMessage(p);
  }
}

// ---- observation ----

U32 T_RADAR_VIEW_u32MessageTimerRemainingMs() {
  TIMER_INFO* p = s_pUpdateTimer.load();
  return p == nullptr ? 0u : static_cast<U32>(L_TIMER_GetRemaining(p));
}
BOOLEAN T_RADAR_VIEW_bStandbyBlinkRunning() { return s_bStandbyBlinkRunning.load(); }
BOOLEAN T_RADAR_VIEW_bSimBlinkRunning() { return s_bSimBlinkRunning.load(); }
BOOLEAN T_RADAR_VIEW_bQuestionOpen() { return s_bQuestionOpen.load(); }
BOOLEAN T_RADAR_VIEW_bIsRunning() { return s_bRunning.load(); }
U32 T_RADAR_VIEW_u32RequestsDropped() { return s_u32RequestsDropped.load(); }
void T_RADAR_VIEW_vScaleTimers(U32 u32Percent) { s_u32TimerPercent = u32Percent == 0 ? 1u : u32Percent; }

void T_RADAR_VIEW_vResetState() {
  // The task has ended: its timers were released with the kernel's tables.
  s_pUpdateTimer = s_pStandbyMessageTimer = s_pSimMessageTimer = nullptr;
  s_bQuestionOpen = s_bStandbyBlinkRunning = s_bSimBlinkRunning = FALSE;
  s_u32TimerPercent = 100;
  s_u32RequestsDropped = 0;
  RADAR_VIEW_STATE& v = g_sRadarView;
  v.eRadarState = RADAR_STATE_NOT_PRESENT;
  v.u32SystemState = 0;
  v.bRunSystemFlag = v.bPOS_mode = FALSE;
  v.eCurrentView = NO_VIEW_PRIORITY;
  v.u32ModelCode = 0;
  v.eRadarColorPalette = RADAR_COLOR_PALETTE_1;
  v.eRadarOrientation = RADAR_HEADUP;
  v.bRangeRingOverlayOn = v.bBearingScaleOn = v.bAisOverlayOn = TRUE;
  v.bNavigationOverlayOn = v.bAisConnected = FALSE;
  v.u32RangeIdx = 0;
  v.u8NumberOfRangeRings = 2;
  v.fRadarRangeInNM = 0.125f;
  v.fRadarRangeInterval = 0.0f;
  v.fPixelsPerMM = 0.0f;
  for (U32 i = 0; i < 2; ++i) v.afEbl[i] = v.afVrm[i] = RADAR_EBL_VRM_UNSET;
  v.psRadarMsgShowing = nullptr;
  v.eMsgShowing = RADAR_MANUAL_TUNE_MSG;
  v.bRadarTriggerDelayMsg = v.bRadarRestartTransmissionMsg = v.bAutoTuneFailMsg = FALSE;
  v.u32AutoTune = v.u32ManualTune = 0;
  v.bRemoteStartedAutoTune = FALSE;
  v.bDisplayStandbyMessage = v.bDisplaySimMessage = FALSE;
  v.u32StandbyBlinkCount = v.u32SimBlinkCount = 0;
  v.bUnitFound = v.bViewSetup = v.bInstallationMenuSetup = v.bIsAisMenuSetup = v.bKeysRegistered = FALSE;
  v.bShowTopGrayBorder = FALSE;
  v.eReadoutBoxDraw = READOUTBOX_NOT_DRAWING;
  v.s32CursorX = v.s32CursorY = 0;
  v.u32CursorWaypoint = 0xFFFF;
  v.ptLastSnap = {0, 0};
  {
    const std::lock_guard<std::mutex> g(v.mtxCursorWindow);
    v.CursorWindow = {0, 479, 799, 0};
  }
  v.u8EblVrm = 0;
  v.bEblVrmInProgress = FALSE;
  v.fSavedEbl = v.fSavedVrm = RADAR_EBL_VRM_UNSET;
  v.bHeadingLineAdjustmentInProgress = FALSE;
  v.u32HeadingLineAdjustment = v.u32SavedHeadingLineAdjustment = 0;
  v.bSectorBlankingInProgress = FALSE;
  v.u32SectorBlankingStart = v.u32SectorBlankingEnd = 0;
  v.u32SavedSectorBlankingStart = v.u32SavedSectorBlankingEnd = 0;
  v.eSectorBlankingState = SECTOR_BLANKING_STATE_NONE;
  v.s8SectorFillDirection = 0;
  v.s32Delta = 0;
  {
    const std::lock_guard<std::mutex> g(v.mtxRadarImage);
    memset(&v.RadarImageData, 0, sizeof v.RadarImageData);
  }
  T_RADAR_vResetViewRange();
}

TEST_RESET(TEST_RESET_UI, T_RADAR_VIEW_vResetState);
