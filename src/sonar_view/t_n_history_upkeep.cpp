// View upkeep. The key registrations and the first-frame set-up run in the
// history task and the view task with RES_S_INFO held by the caller where
// noted; the playback operations run in the processing task and take RES_TSU
// per store and RES_S_INFO for the repaint marks. The short-transmit switch
// and the preparation count are atomics the ping task and tests read.
#include "sonar_view/t_n_history_upkeep.h"

#include <algorithm>
#include <atomic>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "runtime/system_state.h"
#include "sonar/t_n_process.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/s_transducer_enable.h"
#include "sonar_view/t_n_history_int.h"
#include "sonar_view/t_n_history_tsu.h"
#include "ui/g_bmp.h"
#include "ui/u_keyboard.h"

namespace {

std::atomic<BOOLEAN> s_bEnableShortTxPing{TRUE};
std::atomic<U32> s_u32Preparations{0};

constexpr LAYER_ID s_aNowscanViews[] = {
    static_cast<LAYER_ID>(4), CHART_PLUS_2D_VIEW_PRIORITY,     PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY,
    SONAR_VIEW_PRIORITY,      SONAR_SIDESCAN_PLUS_2D_PRIORITY, MEGA_DIGIT_VIEW_PRIORITY,
    SONAR_FLASHER_PRIORITY};

template <size_t N>
bool bIn(const LAYER_ID (&a)[N], LAYER_ID e) {
  return std::find(std::begin(a), std::end(a), e) != std::end(a);
}

S8 s8Clamp(S32 s32) { return static_cast<S8>(std::clamp<S32>(s32, -128, 127)); }

void vMarkAllWindows() {
  L_MUTEX_GUARD guard(RES_S_INFO);
  for (SONAR_WINDOW& w : SonarViewInfo.Window) w.bTriggerTotalScreenUpdate = TRUE;
}

}  // namespace

namespace {

constexpr U32 ZOOM_KEYS = 0x60;
constexpr U32 CURSOR_KEY = 0x10;

}  // namespace

void vCheckKeyRegistration(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
  HISTORY_MODULE_STATE& h = g_sHistory;
  const LAYER_ID v = eView == UNKNOWN_VIEW ? U_VIEW_eCurrentView() : eView;
  const SPLIT_WINDOW_TYPE p = eSplit == UNKNOWN_SPLIT ? U_VIEW_eCurrentSplit() : eSplit;
  if (v == SONAR_ZOOM_VIEW_PRIORITY) {
    if (!h.s_bZoomKeysRegistered && !h.s_bPKZoomKeysRegistered) {
      (void)U_KEYBOARD_bRegisterKeys(M_HISTORY, ZOOM_KEYS, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
    }
    h.s_bZoomKeysRegistered = TRUE;
  } else {
    // The Plumbscope zoom window keeps them while it owns them.
    if (!h.s_bPKZoomKeysRegistered) (void)U_KEYBOARD_bUnregisterKeys(M_HISTORY, ZOOM_KEYS);
    h.s_bZoomKeysRegistered = FALSE;
  }
  if (T_N_HISTORY_bIsMyCursorView(v, p)) {
    if (!h.s_bCursorKeysRegistered) {
      (void)U_KEYBOARD_bRegisterKeys(M_HISTORY, CURSOR_KEY, KEY_DOWN, TRUE, TRUE, CURSOR_8, REGISTER_VIEW);
      h.s_bCursorKeysRegistered = TRUE;
    }
  } else if (h.s_bCursorKeysRegistered) {
    (void)U_KEYBOARD_bUnregisterKeys(M_HISTORY, CURSOR_KEY);
    h.s_bCursorKeysRegistered = FALSE;
  }
}

void vVerifyAndUpdateWindowSettings(LAYER_ID LayerId) {
  HISTORY_MODULE_STATE& h = g_sHistory;
  if (LayerId == h.CurrentView) return;
  h.CurrentView = LayerId;
  vSetupSonarWindows();
  h.bNowscanWindowUpdateable.store(bIn(s_aNowscanViews, LayerId) ? TRUE : FALSE);
  SONAR_WINDOW& w0 = SonarViewInfo.Window[0];
  float fUpper = 0.0f;
  if (LayerId != SONAR_ZOOM_VIEW_PRIORITY) (void)H_DATABASE_bFetchFloat(KEY_SSUD, &fUpper);
  w0.fUpperDisplayedMetres = fUpper;
  vCalculateDisplayedDepthRanges(TRUE);
  if (LayerId == SONAR_ZOOM_VIEW_PRIORITY) vSetupZoomRange(TRUE);
  if (T_N_HISTORY_bSideRangeView(LayerId)) vSetSideBeamRange(TRUE);
  if (LayerId == PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY || LayerId == SONAR_DUAL_BEAM_VIEW_PRIORITY) {
    vCopyWindow0RangeToWindow1();
  }
  vMarkAllWindows();
  h.bForceResample.store(TRUE);
  vSelectPingMode();
}

void T_N_HISTORY_vUpdateAllViews() {
  HISTORY_MODULE_STATE& h = g_sHistory;
  U32 u32State = 0;
  (void)H_DATABASE_bFetchU32(KEY_CCST, &u32State);
  const bool bSimulation = u32State == STATE_SIMULATION || u32State == STATE_POINT_OF_SALE;
  const U32 u32Selected = H_KEY_tStored(KEY_SSTS, 0);
  const U32 t2D = bSimulation ? u32Selected : H_KEY_tStored(KEY_YST1, 0);
  const U32 tDown = bSimulation ? u32Selected : H_KEY_tStored(KEY_YST2, 0);
  const U32 tSide = bSimulation ? u32Selected : H_KEY_tStored(KEY_YST3, 0);
  BOOLEAN bSonarOn = FALSE;
  const U32 S = H_DATABASE_bFetchBoolean(KEY_ISEN, &bSonarOn) && bSonarOn ? h.s_db_SonarElementSelect
                                                                          : h.s_u32NetworkPingMask.load();
  if (S == 0) {
    T_N_HISTORY_vWithdrawTransducers();
  } else if (h.bTransducerViewsEnabled) {
    if (h.s_pTransducerSelectionDelay != nullptr) {
      (void)L_TIMER_Stop(h.s_pTransducerSelectionDelay);
      (void)L_TIMER_Start(h.s_pTransducerSelectionDelay, h.tTransducerSelectionDelay, h.tTransducerSelectionDelay,
                          SEMA_TIMER_TRANSELECTION);
    }
  } else {
    TRANSDUCER_WALK w{};
    if ((S & 1u) != 0) w.u8TwoD = static_cast<U8>(t2D);
    U32 tImaging = 0;
    if ((S & 2u) != 0 && tDown != 0) {
      log_me("[%d]%s: call S_TRANSDUCER_vImagingEnable(%d)\n", __LINE__, __func__, tDown);
      w.au8Imaging[0] = static_cast<U8>(tDown);
      tImaging = tDown;
    }
    if ((S & 4u) != 0 && tSide != 0) {
      log_me("[%d]%s - call S_TRANSDUCER_vImagingEnable(%d)\n", __LINE__, __func__, tSide);
      w.au8Imaging[1] = static_cast<U8>(tSide);
      tImaging = tSide;
    }
    w.u8Composite = static_cast<U8>(tImaging);
    w.u32Sources = S;
    T_N_HISTORY_vWalkTransducers(w);
    if ((S & 4u) != 0) vMenuJigging(t2D, tSide);
    h.bTransducerViewsEnabled = TRUE;
  }
  T_N_HISTORY_vRebuild2D();
  vMarkAllWindows();
  h.bForceResample.store(TRUE);
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_N_HISTORY_vWalkTransducers(const TRANSDUCER_WALK& sWalk) {
  HISTORY_MODULE_STATE& h = g_sHistory;
  const TRANSDUCER_ROWS rows = S_TRANSDUCER_sRowsOfWalk(sWalk.u8TwoD, sWalk.au8Imaging[0], sWalk.au8Imaging[1],
                                                        sWalk.u8Composite, sWalk.u32Sources);
  const U8 u8Imaging = sWalk.au8Imaging[1] != 0 ? sWalk.au8Imaging[1] : sWalk.au8Imaging[0];
  if (h.bWalked && h.sLastRows == rows && h.au8LastWalked[0] == sWalk.u8TwoD && h.au8LastWalked[1] == u8Imaging) {
    return;
  }
  S_TRANSDUCER_vEnable(TRUE);
  if (sWalk.u8TwoD != 0) S_TRANSDUCER_v2DEnable(sWalk.u8TwoD);
  for (U8 u8Imaging : sWalk.au8Imaging) {
    if (u8Imaging != 0) S_TRANSDUCER_vImagingEnable(u8Imaging);
  }
  S_TRANSDUCER_vCompositeEnable(sWalk.u8Composite, sWalk.u32Sources);
  h.sLastRows = rows;
  h.au8LastWalked[0] = sWalk.u8TwoD;
  h.au8LastWalked[1] = u8Imaging;
  h.bWalked = true;
}

void T_N_HISTORY_vWithdrawTransducers() {
  S_TRANSDUCER_vEnable(FALSE);
  g_sHistory.bWalked = false;
}

void T_N_HISTORY_vPrepareForPlayback() {
  ++s_u32Preparations;
  if (!gbSonarWindowsSetup.load()) return;
  T_N_HISTORY_vResetColumnStores();
  for (SONAR_WINDOW& w : SonarViewInfo.Window) {
    if (w.ScreenHistory.pBmp != nullptr) G_BMP_vSet(w.ScreenHistory.pBmp, BackGroundColor);
    L_MUTEX_GUARD guard(RES_HISTORY);
    w.ScreenHistory.u16NextFreeColumn = 0;
  }
  for (BEAM_INFO& b : s_sBeamInfo) S_FISHID_vInitialiseHistory(&b.FishHistory);
  T_N_PROCESS_vClearAllAccumulators();
  vMarkAllWindows();
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_N_HISTORY_vSetReverseScroll(BOOLEAN bReverseScroll, BOOLEAN bEndFill) {
  HISTORY_MODULE_STATE& h = g_sHistory;
  h.u32ScrollDirectionSets.fetch_add(1, std::memory_order_relaxed);
  if (bReverseScroll != h.s_bReverseScroll.load()) {
    h.s_bReverseScroll.store(bReverseScroll);
    S_FISHID_vSetReverseScroll(bReverseScroll);
    T_N_PROCESS_vClearAllAccumulators();
    vMarkAllWindows();
  }
  if (bEndFill == h.s_bEndFill.load()) return;
  if (bEndFill) {
    T_N_HISTORY_vPrepareForPlayback();
    (void)H_DATABASE_bUpdateEverythingU32(KEY_CTCU, 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
    h.s_bEndFill.store(TRUE);
  } else {
    vMarkAllWindows();
    h.s_bEndFill.store(FALSE);
    h.s_bWaitEndFillDone.store(FALSE);
  }
}

BOOLEAN T_N_HISTORY_bReverseScrollForMode(U32 u32PlaybackMode, BOOLEAN bReverseScroll) {
  if ((u32PlaybackMode >= PLAYBACK_MODE_4XREVERSE && u32PlaybackMode <= PLAYBACK_MODE_REVERSE_SLOW) ||
      u32PlaybackMode == PLAYBACK_MODE_END_FILL) {
    return TRUE;
  }
  if ((u32PlaybackMode >= PLAYBACK_MODE_FORWARD_SLOW && u32PlaybackMode <= PLAYBACK_MODE_4XFORWARD) ||
      u32PlaybackMode == PLAYBACK_MODE_STOP) {
    return FALSE;
  }
  return bReverseScroll;
}

COLOR colorBlend200(COLOR OriginalColor, U32 u32DepthInSamples, BOOLEAN) {
  // The 200 kHz echo covers the low-frequency one down to 220 m.
  const U32 u32Limit = (440000000u / g_u32SpeedOfSoundInWater + 13) / SAMPLE_PERIOD_US;
  return u32DepthInSamples < u32Limit ? OriginalColor : BackGroundColor;
}

COLOR colorBlend83(COLOR OriginalColor, U32, BOOLEAN bNoiseTooHigh) {
  return bNoiseTooHigh ? BackGroundColor : OriginalColor;
}

COLOR colorBlendPKLeft(COLOR OriginalColor, U32, BOOLEAN) { return OriginalColor; }

COLOR colorBlendPKRight(COLOR OriginalColor, U32, BOOLEAN) { return OriginalColor; }

void vSetLFBeamRelativeGain(U32 u32LFBeamFrequencyHz) {
  const HISTORY_MODULE_STATE& h = g_sHistory;
  S32 s32Setting = 0;
  if (u32LFBeamFrequencyHz == 50000) {
    s32Setting = h.s_s8RelativeGainSetting50kHz;
  } else if (u32LFBeamFrequencyHz == 83000) {
    s32Setting = h.s_s8RelativeGainSetting83kHz;
  } else {
    return;
  }
  s_sBeamInfo[BEAM_LF].s8Gain = s8Clamp(5 * s32Setting + 30);
}

BOOLEAN bUpdate455kHzGain(U8 u8Transducer) {
  const U32 t = g_sHistory.s_db_TransducerSelectArray[1].load();
  const S8 s8Gain = s8Clamp(5 * std::clamp<S32>(g_sHistory.db_s32SidebeamSensitivity, -1000, 1000));
  if (S_TRANSDUCER_bIsFourBeam(t)) {
    s_sBeamInfo[BEAM_IMAGING_LEFT].s8Gain = s_sBeamInfo[BEAM_IMAGING_RIGHT].s8Gain = s8Gain;
  } else if (S_TRANSDUCER_bIsDownLooking(t)) {
    s_sBeamInfo[BEAM_IMAGING_LEFT].s8Gain = s8Gain;
  } else {
    s_sBeamInfo[BEAM_IMAGING_LEFT].s8Gain = s_sBeamInfo[BEAM_IMAGING_RIGHT].s8Gain = 0;
  }
  return u8Transducer == t ? TRUE : FALSE;
}

void T_N_HISTORY_vEnableShortTransmit(BOOLEAN bEnable) {
  s_bEnableShortTxPing.store(bEnable && !S_TRANSDUCER_bIsPlumbscope() ? TRUE : FALSE);
}

BOOLEAN T_N_HISTORY_bShortTransmitEnabled() { return s_bEnableShortTxPing.load(); }

U32 T_N_HISTORY_u32PlaybackPreparations() { return s_u32Preparations.load(); }

void T_N_HISTORY_vResetPlaybackPreparations() { s_u32Preparations = 0; }

BOOLEAN bVerticalScrollingWindow(LAYER_ID eLayer, SPLIT_WINDOW_TYPE eSplit) {
  return eLayer == SONAR_SIDEVIEW || (eLayer == SONAR_SIDESCAN_PLUS_2D_PRIORITY && eSplit == SPLIT_RIGHT_WINDOW) ||
                 (eLayer == CHART_PLUS_SIDESCAN_VIEW_PRIORITY && eSplit == SPLIT_LEFT_WINDOW)
             ? TRUE
             : FALSE;
}

BOOLEAN T_N_HISTORY_bIsSideOrDownView(LAYER_ID eView) {
  static constexpr LAYER_ID aViews[] = {CHART_PLUS_SIDESCAN_VIEW_PRIORITY, SONAR_SIDEVIEW,
                                        PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY,  SONAR_SIDESCAN_PLUS_2D_PRIORITY,
                                        CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY, PLUMBSCOPE_VIEW_PRIORITY};
  return bIn(aViews, eView) ? TRUE : FALSE;
}

BOOLEAN T_N_HISTORY_bGetNonOrbFKOrQuadViewLastVisited() { return TRUE; }

U8 T_N_HISTORY_u8CurrentFKTransducer() {
  return static_cast<U8>(g_sHistory.s_db_TransducerSelectArray[1].load());
}
