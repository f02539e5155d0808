// The history task's settings: their registration with defaults, labels and
// subscriptions, and what each notification changes in the windows, ranges,
// colouring and transducer choice. Runs in the history task; the handling of
// one notification holds RES_S_INFO throughout. A value outside a setting's
// choices is refused and the previous one kept, since these keys also arrive
// from other units.
#include <algorithm>
#include <cmath>

#include "g_icons.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_t_n_history_settings_phrases.h"
#include "network/t_ethernet_sources.h"
#include "platform/u_reset.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/model.h"
#include "runtime/runtime_error.h"
#include "runtime/system_state.h"
#include "sonar/t_n_ping.h"
#include "sonar/t_n_ping_controls.h"
#include "sonar/t_n_ping_net.h"
#include "sonar/t_n_process.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/s_transducer_enable.h"
#include "sonar_view/t_n_history_color.h"
#include "sonar_view/t_n_history_int.h"
#include "sonar_view/t_n_history_upkeep.h"
#include "ui/u_menu.h"

namespace {

using namespace T_N_HISTORY_SETTINGS_PHRASES;

constexpr MENU_PRIORITY MENU_SONAR_ZOOM = static_cast<MENU_PRIORITY>(46);
const MENU_LIMITS BottomRangeLimits[4] = {
    {U_FEET, 10, 60, 5}, {U_METRES, 3, 20, 1}, {U_FATHOMS, 2, 10, 1}, {U_NONE, 1, 10, 1}};

constexpr U32 MAX_TRANSDUCER_ID = 18;
constexpr U32 SOURCE_2D = 1u << SONAR_SOURCE_2D;
constexpr U32 SOURCE_PK = 1u << SONAR_SOURCE_PK;
constexpr U32 SOURCE_FK = 1u << SONAR_SOURCE_FK;
constexpr U32 SOURCE_ORB = 1u << SONAR_SOURCE_ORB;

// ---- registration ----

enum class SUB : U8 { NONE, CHANGES, UPDATES, INVALID };

void vSubscribe(FOURCHARID id, SUB eSub = SUB::CHANGES) {
  if (eSub == SUB::NONE) return;
  (void)H_DATABASE_bRegisterForDataWithConditions(id, M_HISTORY, TRUE, eSub == SUB::INVALID ? TRUE : FALSE,
                                                  eSub == SUB::UPDATES ? TRUE : FALSE);
}

void vU32(FOURCHARID id, U32 u32, U32 p, const PHRASE* pLabel = nullptr, SUB eSub = SUB::NONE,
          DATA_TYPE eType = D_UNKNOWN) {
  (void)H_DATABASE_bUpdateEverythingU32(id, T_N_PING_u32ControlStart(id, u32, p), p, eType,
                                        pLabel == nullptr ? nullptr : *pLabel, DB_NEVER_TIMES_OUT);
  vSubscribe(id, eSub);
}
void vS32(FOURCHARID id, S32 s32, U32 p, const PHRASE* pLabel, SUB eSub, DATA_TYPE eType = D_SIGNED32) {
  (void)H_DATABASE_bUpdateEverythingS32(id, T_N_PING_s32ControlStart(id, s32, p), p, eType,
                                        pLabel == nullptr ? nullptr : *pLabel, DB_NEVER_TIMES_OUT);
  vSubscribe(id, eSub);
}
void vBool(FOURCHARID id, BOOLEAN b, U32 p, const PHRASE* pLabel, SUB eSub = SUB::NONE) {
  (void)H_DATABASE_bUpdateEverythingBoolean(id, T_N_PING_u32ControlStart(id, b, p) != 0 ? TRUE : FALSE, p, D_UNKNOWN,
                                            pLabel == nullptr ? nullptr : *pLabel,
                                            DB_NEVER_TIMES_OUT);
  vSubscribe(id, eSub);
}
void vDepth(FOURCHARID id, float f, U32 p, const PHRASE* pLabel = nullptr, SUB eSub = SUB::NONE) {
  (void)H_DATABASE_bUpdateEverythingFloat(id, T_N_PING_fControlStart(id, f, p), p, D_DEPTH,
                                          pLabel == nullptr ? nullptr : *pLabel, DB_NEVER_TIMES_OUT);
  vSubscribe(id, eSub);
}
void vValueOnly(FOURCHARID id, U32 u32, U32 p, SUB eSub = SUB::NONE) {
  (void)H_DATABASE_bUpdateValueU32(id, T_N_PING_u32ControlStart(id, u32, p), p);
  vSubscribe(id, eSub);
}

float fFromFeetOrMetres(double dFeet, double dMetres) {
  return MODEL_bDomesticModel() ? static_cast<float>(dConvertToInternal(dFeet, D_DEPTH, U_FEET))
                                : static_cast<float>(dMetres);
}

// ---- the named steps of the notifications ----

void vRelayout() {
  vSetupSonarWindows();
  vTriggerAllTotalScreenUpdate();
}

void vRangeTail() {
  const LAYER_ID e = g_sHistory.CurrentView;
  if (e == SONAR_ZOOM_VIEW_PRIORITY) {
    vSetupZoomRange(TRUE);
  } else if (T_N_HISTORY_bSideRangeView(e)) {
    vSetSideBeamRange(TRUE);
  } else if (e == SONAR_DUAL_BEAM_VIEW_PRIORITY) {
    vCopyWindow0RangeToWindow1();
  }
  if (g_sHistory.s_bCursorActive.load()) vUpdateCursorDepthHorizScroll();
}

void vRangeUpdate() {
  if (!SonarViewInfo.Window[0].bManualDepthRange) vAutoSelectLowerDepthRange();
  vCalculateDisplayedDepthRanges(TRUE);
  vRangeTail();
}

void vTransducerApply() {
  T_N_HISTORY_vUpdateAllViews();
  vSetLFBeamRelativeGain(S_TRANSDUCER_u32LFBeamFrequencyHertz());
  S32 s32View = NO_VIEW_PRIORITY;
  (void)H_DATABASE_bFetchS32(KEY_CVEW, &s32View);
  vSelectPingMode();
  if (T_N_HISTORY_bSideRangeView(static_cast<LAYER_ID>(s32View))) vSetSideBeamRange(TRUE);
  (void)bUpdate455kHzGain(static_cast<U8>(g_sHistory.s_db_TransducerSelectArray[1].load()));
  T_N_HISTORY_vRebuild2D();
  T_N_HISTORY_vRedraw();
}

bool bSonarOn() {
  BOOLEAN b = FALSE;
  return H_DATABASE_bFetchBoolean(KEY_ISEN, &b) && b;
}

bool bSimulation(U32 u32State) { return u32State == STATE_SIMULATION || u32State == STATE_POINT_OF_SALE; }

U32 u32StateNow() { return H_KEY_tStored(KEY_CCST, g_sHistory.s_u32SystemState); }

void vRefuse(const MESSAGE_NEW_DATA& m) {
  log_me("[%d]%s: %.4s = %u refused, %s kept\n", __LINE__, __func__, reinterpret_cast<const char*>(&m.FourCharId),
         m.dbValue.u32Val, "the previous value");
}

S8 s8Clamp(S32 s) { return static_cast<S8>(std::clamp<S32>(s, -128, 127)); }

// ---- handlers ----

using HANDLER = void (*)(const MESSAGE_NEW_DATA& m);
HISTORY_MODULE_STATE& H() { return g_sHistory; }
SONAR_WINDOW& W(U32 i) { return SonarViewInfo.Window[i]; }

void vOnDepthUnits(const MESSAGE_NEW_DATA& m) {
  const auto e = static_cast<UNIT_TYPE>(m.dbValue.s32Val);
  float fMin = 0.0f;
  if (!T_N_HISTORY_bMinRangeDifference(e, &fMin)) return vRefuse(m);
  SonarViewInfo.unitsDepth = e;
  SonarViewInfo.fMinDepthRangeDifference = fMin;
  vRangeUpdate();
}

void vOnWaterType(const MESSAGE_NEW_DATA& m) {
  g_u32SpeedOfSoundInWater = m.dbValue.u32Val != 0 ? 1500 : 1463;
  vRangeUpdate();
}

void vOnLowerRange(const MESSAGE_NEW_DATA& m) {
  const float f = m.dbValue.fVal;
  if (T_N_PING_bAutoDepthRange(f, SonarViewInfo.unitsDepth)) {
    vAutoSelectLowerDepthRange();
    W(0).bManualDepthRange = FALSE;
  } else {
    W(0).fLowerDisplayedMetres = f;
    W(0).bManualDepthRange = TRUE;
    float fUpper = 0.0f;
    const float fMin = SonarViewInfo.fMinDepthRangeDifference;
    if (H_DATABASE_bFetchFloat(KEY_SSUD, &fUpper) && fUpper > f - fMin) {
      (void)H_DATABASE_bUpdateValueFloat(KEY_SSUD, std::max(0.0f, f - fMin), P_NORMAL);
    }
  }
  if (H().CurrentView == PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY) {
    W(1).bManualDepthRange = W(0).bManualDepthRange;
    W(1).fLowerDisplayedMetres = W(0).fLowerDisplayedMetres;
  }
  vCalculateDisplayedDepthRanges(TRUE);
  vRangeTail();
}

void vOnUpperRange(const MESSAGE_NEW_DATA& m) {
  const float f = m.dbValue.fVal;
  const bool bZoom = H().CurrentView == SONAR_ZOOM_VIEW_PRIORITY;
  if (!bZoom) {
    W(0).fUpperDisplayedMetres = f;
    vCalculateDisplayedDepthRanges(FALSE);
  }
  const float fMin = SonarViewInfo.fMinDepthRangeDifference;
  if (W(0).bManualDepthRange && f > W(0).fLowerDisplayedMetres - fMin) {
    W(0).fLowerDisplayedMetres = f + fMin;
    (void)H_DATABASE_bUpdateValueFloat(KEY_YSLD, W(0).fLowerDisplayedMetres, P_NORMAL);
    vCalculateDisplayedDepthRanges(FALSE);
  }
  if (!bZoom) {
    if (H().CurrentView == SONAR_DUAL_BEAM_VIEW_PRIORITY) vCopyWindow0RangeToWindow1();
    if (H().s_bCursorActive.load()) vUpdateCursorDepthHorizScroll();
  }
}

void vZoomIfZoomView(BOOLEAN bForce) {
  if (H().CurrentView == SONAR_ZOOM_VIEW_PRIORITY) vSetupZoomRange(bForce);
}
void vOnZoomLevel(const MESSAGE_NEW_DATA& m) {
  if (m.dbValue.u32Val > 3) return vRefuse(m);
  SonarViewInfo.u32ZoomLevel = m.dbValue.u32Val;
  vZoomIfZoomView(FALSE);
}
void vOnBottomRange(const MESSAGE_NEW_DATA& m) {
  SonarViewInfo.fBottomRange = m.dbValue.fVal;
  vZoomIfZoomView(FALSE);
}
void vOnBottomLock(const MESSAGE_NEW_DATA& m) {
  SonarViewInfo.bBottomLockZoom = m.dbValue.u32Val != 0 ? TRUE : FALSE;
  vZoomIfZoomView(TRUE);
  T_N_HISTORY_vBottomRangeSlider(SonarViewInfo.bBottomLockZoom);
}
void vOnZoomBias(const MESSAGE_NEW_DATA& m) { H().s_s32ZoomBias = m.dbValue.s32Val; }

void vOnDepth(const MESSAGE_NEW_DATA& m) {
  H().s_fCurrentDepth.store(m.bValid ? m.dbValue.fVal : 0.0f);
  vSelectPingMode();
}
void vOnPingDepth(const MESSAGE_NEW_DATA& m) { H().fCurrentPingDepthMetres = m.dbValue.fVal; }

void vRebuild2DRedraw() {
  T_N_HISTORY_vRebuild2D();
  T_N_HISTORY_vRedraw();
}
void vOnSensitivity(const MESSAGE_NEW_DATA& m) {
  if (m.dbValue.u32Val > 255) return vRefuse(m);
  H().s_u8FullScreenSensitivity200kHz = static_cast<U8>(m.dbValue.u32Val);
  vRebuild2DRedraw();
}
void vOnWhiteLine(const MESSAGE_NEW_DATA& m) {
  if (m.dbValue.u32Val > 255) return vRefuse(m);
  H().s_u8WhiteLineLevel = static_cast<U8>(m.dbValue.u32Val);
  vRebuild2DRedraw();
}
void vOnBottomView(const MESSAGE_NEW_DATA& m) {
  if (m.dbValue.u32Val > POST_PROCESS_SIDESCAN) return vRefuse(m);
  SonarViewInfo.BottomView = static_cast<POST_PROCESS_MODE>(m.dbValue.u32Val);
  vRebuild2DRedraw();
}
void vOnTvgView(const MESSAGE_NEW_DATA& m) {
  H().s_bSelectTvgView = m.dbValue.u32Val != 0 ? TRUE : FALSE;
  vRebuild2DRedraw();
}
void vOnPalette(const MESSAGE_NEW_DATA& m) {
  T_N_HISTORY_vSet2DColorTable(static_cast<COLOR_PALETTE_ID>(m.dbValue.u32Val));
  vRebuild2DRedraw();
}
void vOnSonarPalette(const MESSAGE_NEW_DATA&) {
  T_N_HISTORY_vSet2DColorTable(static_cast<COLOR_PALETTE_ID>(H_KEY_tStored(KEY_SPAL, DEFAULT_PALETTE)));
  vRebuild2DRedraw();
}

void vOnSideSensitivity(const MESSAGE_NEW_DATA& m) {
  H().s_u32SideScanSensitivity = m.dbValue.u32Val;
  T_N_HISTORY_vSetSonarColorTable(0);
  if (m.dbValue.u32Val == 0) {
    H().s_bSideScanAutoSensitivity.store(TRUE);
  } else {
    T_N_HISTORY_vRebuildSide();
    H().s_bSideScanAutoSensitivity.store(FALSE);
  }
  T_N_HISTORY_vRedraw();
}

void vRebuildDownRedraw() {
  PkZoomWin.bForceUpdate = TRUE;
  T_N_HISTORY_vSetSonarColorTable(H().s_u32PKColor);
  T_N_HISTORY_vRebuildDown();
  T_N_HISTORY_vRedraw();
}
void vOnDownSensitivity(const MESSAGE_NEW_DATA& m) {
  H().s_u32PlumbscopeSensitivity = m.dbValue.u32Val;
  if (m.dbValue.u32Val == 0) {
    H().s_bPlumbscopeAutoSensitivity.store(TRUE);
    T_N_HISTORY_vRedraw();
    return;
  }
  H().s_bPlumbscopeAutoSensitivity.store(FALSE);
  vRebuildDownRedraw();
}
void vOnDownContrast(const MESSAGE_NEW_DATA& m) {
  if (m.dbValue.u32Val == H().s_u32PlumbscopeContrast) return;
  H().s_u32PlumbscopeContrast = m.dbValue.u32Val;
  if (H().s_u32PlumbscopeGamma != 10) {
    H().s_u32PlumbscopeGamma = 10;
    (void)H_DATABASE_bUpdateValueU32(KEY_SDSG, 10, P_NORMAL);
  }
  vRebuildDownRedraw();
}
void vOnDownFilter(const MESSAGE_NEW_DATA& m) {
  H().s_u32PlumbscopeFilter = m.dbValue.u32Val;
  vRebuildDownRedraw();
}
void vOnDownPalette(const MESSAGE_NEW_DATA& m) {
  if (m.dbValue.u32Val < 1 || m.dbValue.u32Val > 8) return vRefuse(m);
  H().s_u32PKColor = m.dbValue.u32Val;
  vRebuildDownRedraw();
}
void vOnSideFrequency(const MESSAGE_NEW_DATA& m) {
  const FOURCHARID f = m.dbValue.u32Val;
  const U32 u32Beams = H().s_u32SupportedBeams;
  if ((f == KEY_SSF3 && (u32Beams & BEAM_BIT_262KHZ_SIDE_SCAN) == 0) ||
      (f == KEY_SSF5 && (u32Beams & BEAM_BIT_800KHZ_SIDE_SCAN) == 0)) {
    return;
  }
  H().s_fcidSideViewFreq = f;
  T_N_HISTORY_vRebuildSide();
  T_N_HISTORY_vSetSonarColorTable(H().s_u32PKColor);
  T_N_HISTORY_vRebuildDown();
  T_N_HISTORY_vRedraw();
}

void vOnBalance83(const MESSAGE_NEW_DATA& m) {
  H().s_s8RelativeGainSetting83kHz = s8Clamp(m.dbValue.s32Val);
  if (S_TRANSDUCER_u32LFBeamFrequencyHertz() >= 83000) {
    vSetLFBeamRelativeGain(83000);
    T_N_HISTORY_vRedraw();
  }
}
void vOnBalance50(const MESSAGE_NEW_DATA& m) {
  H().s_s8RelativeGainSetting50kHz = s8Clamp(m.dbValue.s32Val);
  if (S_TRANSDUCER_u32LFBeamFrequencyHertz() <= 50000) {
    vSetLFBeamRelativeGain(50000);
    T_N_HISTORY_vRedraw();
  }
}
void vOnBalance455(const MESSAGE_NEW_DATA& m) {
  H().db_s32SidebeamSensitivity = m.dbValue.s32Val;
  if (bUpdate455kHzGain(S_TRANSDUCER_u8CurrentTransducer(1))) T_N_HISTORY_vRedraw();
}
void vOnPlayedFrequencies(const MESSAGE_NEW_DATA&) {
  T_N_HISTORY_vRebuild2D();
  T_N_HISTORY_vRebuildSide();
  T_N_HISTORY_vRebuildDown();
  T_N_HISTORY_vRedraw();
}

void vOnRelayout(const MESSAGE_NEW_DATA&) { vRelayout(); }
void vOnQuadLayout(const MESSAGE_NEW_DATA& m) {
  if (m.dbValue.u32Val > QUAD_LAYOUT_3_PANE_SLANTED) return vRefuse(m);
  SonarViewInfo.eQuadLayout = static_cast<QUAD_LAYOUT>(m.dbValue.u32Val);
  if (H().CurrentView == SONAR_SIDEVIEW_AND_DOWN) {
    vRelayout();
    H().bForceResample.store(TRUE);
  }
}
void vOnComboPane(const MESSAGE_NEW_DATA& m) {
  (m.FourCharId == KEY_CSCH ? H().db_u32ComboViewSonarWindowHeight : H().db_u32ComboViewSonarWindowWidth) =
      m.dbValue.u32Val;
  if (H().CurrentView == CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY || H().CurrentView == CHART_PLUS_2D_VIEW_PRIORITY) {
    vRelayout();
    H().bForceResample.store(TRUE);
  }
}
void vOnBeamWidth(const MESSAGE_NEW_DATA&) {
  const LAYER_ID e = H().CurrentView;
  if (e == PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY || e == PLUMBSCOPE_VIEW_PRIORITY ||
      e == CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY) {
    vRelayout();
    H().bForceResample.store(TRUE);
  }
}
void vOnSideBeamView(const MESSAGE_NEW_DATA& m) {
  H().db_u32SideBeamView = std::min<U32>(m.dbValue.u32Val, SIDE_BEAM_BOTH);
  vSetupSonarWindows();
  vSelectPingMode();
  T_N_HISTORY_vRedraw();
}
void vOnUnzoomedWidth(const MESSAGE_NEW_DATA& m) {
  H().s_u32UnZoomedWidth = m.dbValue.u32Val;
  vRelayout();
}
void vOnNowscanWidth(const MESSAGE_NEW_DATA& m) {
  SonarViewInfo.u32NowscanWidth = m.dbValue.u32Val;
  vTriggerAllTotalScreenUpdate();
}
void vOnDepthLines(const MESSAGE_NEW_DATA& m) {
  SonarViewInfo.u32DepthLines = m.dbValue.u32Val;
  PkZoomWin.bForceUpdate = TRUE;
}
void vOnColorBar(const MESSAGE_NEW_DATA& m) { SonarViewInfo.bColorIntensityBar = m.dbValue.u32Val ? TRUE : FALSE; }
void vOnFishId(const MESSAGE_NEW_DATA& m) { SonarViewInfo.bFishID = m.dbValue.u32Val ? TRUE : FALSE; }
void vOnChartSpeed(const MESSAGE_NEW_DATA& m) { SonarViewInfo.u32ChartSpeed = m.dbValue.u32Val; }
void vOnTemperatureOverlay(const MESSAGE_NEW_DATA& m) { H().bTemperatureOverlay = m.dbValue.u32Val ? TRUE : FALSE; }
void vOnTerrain(const MESSAGE_NEW_DATA& m) {
  H().s_bTerrainMode.store(m.dbValue.u32Val ? TRUE : FALSE);
  vTriggerAllTotalScreenUpdate();
}
void vOnFishAlarm(const MESSAGE_NEW_DATA& m) {
  if (m.dbValue.u32Val > FISH_SIZE_ALARM_L) return vRefuse(m);
  H().s_FishAlarmSize.store(static_cast<FISH_SIZE_ALARM>(m.dbValue.u32Val));
}

void vOnBeamSelect(const MESSAGE_NEW_DATA& m) {
  const U32 v = m.dbValue.u32Val;
  const BEAM sel = v < 5 && v != 3 ? static_cast<BEAM>(v) : BEAM_COMPOSITE_DOWN;
  const U32 b =
      S_TRANSDUCER_u32GetBeamsForTransducerAndSource(static_cast<U8>(H_KEY_tStored(KEY_YST1, 0)), SONAR_SOURCE_2D) &
      H().s_u32SupportedBeams;
  if ((b & (BEAM_BIT_83KHZ | BEAM_BIT_50KHZ)) == 0 && (sel == BEAM_LF || sel == BEAM_COMPOSITE_DOWN)) {
    H().s_beamSelect = BEAM_200;
    return;
  }
  if ((b & BEAM_BIT_455KHZ_DOWN) == 0 && sel == BEAM_IMAGING_LEFT) {
    H().s_beamSelect = BEAM_200;
    return;
  }
  H().s_beamSelect = sel;
  vSetupSonarWindows();
  T_N_PROCESS_vClearAllAccumulators();
  vSelectPingMode();
  vTriggerAllTotalScreenUpdate();
  T_N_HISTORY_vEnableShortTransmit(TRUE);
}

void vOnView(const MESSAGE_NEW_DATA& m) {
  const auto e = static_cast<LAYER_ID>(m.dbValue.s32Val);
  vVerifyAndUpdateWindowSettings(e);
  vCheckKeyRegistration(e, U_VIEW_eCurrentSplit());
  vMakeCursorInactive();
}
void vOnPane(const MESSAGE_NEW_DATA& m) {
  vCheckKeyRegistration(H().CurrentView, static_cast<SPLIT_WINDOW_TYPE>(m.dbValue.s32Val));
  vMakeCursorInactive();
}

void vOnSonarEnabled(const MESSAGE_NEW_DATA& m) {
  HISTORY_MODULE_STATE& h = H();
  h.db_SonarEnabled.store(m.dbValue.u32Val);
  const U32 mask = (m.dbValue.u32Val != 0 ? h.s_u32LocalPingMask : 0) | h.s_u32NetworkPingMask.load();
  if (mask == 0) {
    T_N_HISTORY_vWithdrawTransducers();
    return;
  }
  const U32 t0 = h.s_db_TransducerSelectArray[0].load(), t1 = h.s_db_TransducerSelectArray[1].load();
  TRANSDUCER_WALK w{};
  if ((mask & SOURCE_2D) != 0) w.u8TwoD = static_cast<U8>(t0);
  if ((mask & (SOURCE_PK | SOURCE_FK)) != 0 && t1 != 0) {
    log_me("[%d]%s: call S_TRANDUCER_vImagingEnable(%d)\n", __LINE__, __func__, t1);
    w.au8Imaging[0] = static_cast<U8>(t1);
  }
  w.u8Composite = static_cast<U8>(t1);
  w.u32Sources = mask;
  T_N_HISTORY_vWalkTransducers(w);
}

void vOnSonarSwitch(const MESSAGE_NEW_DATA& m) {
  HISTORY_MODULE_STATE& h = H();
  if (h.bSonarEnableSeen && m.dbValue.u32Val == h.u32LastSonarEnable) return;
  h.bSonarEnableSeen = TRUE;
  h.u32LastSonarEnable = m.dbValue.u32Val;
  if (m.dbValue.u32Val == 0) {
    h.s_u32LocalPingMask = 0;
    return;
  }
  T_ETHERNET_vRestoreSavedSonarSource(&h.s_u32LocalPingMask);
  constexpr struct {
    U32 u32Bit;
    FOURCHARID fcid;
  } s_aSources[] = {{SOURCE_2D, KEY_SN2D}, {SOURCE_PK, KEY_SNPK}, {SOURCE_FK, KEY_SNFK}};
  for (const auto& s : s_aSources) {
    if ((h.s_u32LocalPingMask & s.u32Bit) != 0) T_ETHERNET_vNetsourceConnected(s.fcid, 0xFFFFFFFFu);
  }
}

void vOnLocalMask(const MESSAGE_NEW_DATA& m) {
  HISTORY_MODULE_STATE& h = H();
  if (bSimulation(u32StateNow())) {
    const U32 t = H_KEY_tStored(KEY_SSTS, 15);
    h.s_u32LocalPingMask = S_TRANSDUCER_u32GetSonarSources(static_cast<U8>(std::min(t, MAX_TRANSDUCER_ID)));
    if (S_TRANSDUCER_bIsSideLooking(t)) h.s_u32LocalPingMask |= SOURCE_ORB;
    h.s_db_SonarElementSelect = h.s_u32LocalPingMask;
    log_me("[%d]%s: s_db_SonarElementSelect = %d\n", __LINE__, __func__, h.s_db_SonarElementSelect);
  } else {
    h.s_u32LocalPingMask = m.dbValue.u32Val;
    h.s_db_SonarElementSelect = m.dbValue.u32Val | h.s_u32NetworkPingMask.load();
    log_me("[%d]%s: vHandleNewData(): ELPM = %d call T_N_HISTORY_vUpdateAllViews, s_db_SonarElementSelect = %d\n",
           __LINE__, __func__, m.dbValue.u32Val, h.s_db_SonarElementSelect);
  }
  T_N_HISTORY_vUpdateAllViews();
}

void vOnNetworkMask(const MESSAGE_NEW_DATA& m) {
  HISTORY_MODULE_STATE& h = H();
  if (bSimulation(u32StateNow())) {
    h.s_u32NetworkPingMask.store(0);
    return;
  }
  h.s_u32NetworkPingMask.store(m.dbValue.u32Val);
  h.s_db_SonarElementSelect = m.dbValue.u32Val | h.s_u32LocalPingMask;
  log_me("[%d]%s: vHandleNewData(): ENPM = %d call T_N_HISTORY_vUpdateAllViews, s_db_SonarElementSelect = %d\n",
         __LINE__, __func__, m.dbValue.u32Val, h.s_db_SonarElementSelect);
  T_N_HISTORY_vUpdateAllViews();
}

// A transducer id outside the table is refused, the previous one kept.
bool bTransducerRefused(const MESSAGE_NEW_DATA& m) {
  if (m.dbValue.u32Val <= MAX_TRANSDUCER_ID) return false;
  vRefuse(m);
  return true;
}

void vOn2DTransducer(const MESSAGE_NEW_DATA& m) {
  HISTORY_MODULE_STATE& h = H();
  const U32 v = m.dbValue.u32Val;
  if (bTransducerRefused(m) || v == h.s_db_TransducerSelectArray[0].load()) return;
  const U32 b = S_TRANSDUCER_u32GetBeamsForTransducerAndSource(static_cast<U8>(v), SONAR_SOURCE_2D);
  h.s_bTransducerChanged = TRUE;
  h.s_db_TransducerSelectArray[0].store(v);
  vMenuJigging(v, h.s_db_TransducerSelectArray[1].load());
  if (b != h.s_u32SupportedBeamsLast2D) {
    h.s_u32SupportedBeamsLast2D = b;
    h.s_b2DBeamChange = TRUE;
  }
  if ((v != 0 && bSonarOn()) || (h.s_u32NetworkPingMask.load() & SOURCE_2D) != 0) vTransducerApply();
}

void vOnDownTransducer(const MESSAGE_NEW_DATA& m) {
  HISTORY_MODULE_STATE& h = H();
  const U32 v = m.dbValue.u32Val;
  if (bTransducerRefused(m) || v == h.s_db_TransducerSelectArray[1].load()) return;
  h.s_bTransducerChanged = TRUE;
  h.s_db_TransducerSelectArray[1].store(v);
  vMenuSideScanFrequency(v);
  if ((v != 0 && bSonarOn()) || (h.s_u32NetworkPingMask.load() & SOURCE_PK) != 0) vTransducerApply();
}

void vOnSideTransducer(const MESSAGE_NEW_DATA& m) {
  HISTORY_MODULE_STATE& h = H();
  const U32 v = m.dbValue.u32Val;
  const U32 u32Old = h.s_db_TransducerSelectArray[1].load();
  if (bTransducerRefused(m) || v == u32Old) return;
  h.s_bTransducerChanged = TRUE;
  if (S_TRANSDUCER_bIsFourBeam(u32Old) || S_TRANSDUCER_bIsFourBeam(v)) {
    log_me("=== change From/To Quad\n");
    h.s_bQuadBeamChange = TRUE;
  }
  h.s_db_TransducerSelectArray[1].store(v);
  log_me("[%d]%s: YST3 changed to %d\n", __LINE__, __func__, v);
  vMenuJigging(h.s_db_TransducerSelectArray[0].load(), v);
  vMenuSideScanFrequency(v);
  if ((v != 0 && bSonarOn()) || (h.s_u32NetworkPingMask.load() & SOURCE_FK) != 0) vTransducerApply();
}

void vOnSavedSideRange(const MESSAGE_NEW_DATA& m) {
  if (U_PING_eGetNetworkClientState(SONAR_SOURCE_FK) == NETWORK_CLIENT_STATE_LOCAL) {
    (void)H_DATABASE_bUpdateValueFloat(KEY_SSDR, m.dbValue.fVal, P_NORMAL);
    vSetSideBeamRange(TRUE);
  }
  T_N_PING_vResetLocalSideScanRangeCondVar();
}

void vOnSideRange(const MESSAGE_NEW_DATA& m) {
  log_me("[%d]%s: received YSSR, ELPM = %d, ENPM = %d\n", __LINE__, __func__, H_KEY_tStored(KEY_ELPM, 0),
         H_KEY_tStored(KEY_ENPM, 0));
  if (T_N_PING_bSyncLocalSideScanRange()) {
    T_N_PING_vResetLocalSideScanRangeCondVar();
    return;
  }
  (void)H_DATABASE_bUpdateValueFloat(KEY_SSDR, m.dbValue.fVal, P_NORMAL);
  vSetSideBeamRange(TRUE);
}

void vOnRecordedBeams(const MESSAGE_NEW_DATA& m) {
  if (m.dbValue.u32Val == H().s_u32ReadBeamPingMask) return;
  H().s_u32ReadBeamPingMask = m.dbValue.u32Val;
  vSelectPingMode();
  if (u32StateNow() == STATE_PLAYBACK) T_N_PROCESS_vClearAllAccumulators();
}

void vOnSystemState(const MESSAGE_NEW_DATA& m) {
  HISTORY_MODULE_STATE& h = H();
  if (m.dbValue.u32Val == h.s_u32SystemState) return;
  if (h.s_u32SystemState == STATE_PLAYBACK) {
    h.s_u32OldPlaybackMode = PLAYBACK_MODE_FORWARD;
    h.s_u32ReadBeamPingMask = 0;
    h.s_bReverseScroll.store(FALSE);
    h.s_bEndFill.store(FALSE);
    h.s_bWaitEndFillDone.store(FALSE);
    S_FISHID_vSetReverseScroll(FALSE);
    vOnPlayedFrequencies(m);
  }
  h.s_u32SystemState = m.dbValue.u32Val;
}

struct NEW_DATA_HANDLER {
  FOURCHARID id;
  HANDLER pfHandle;
};

// Subscribed keys without a row (SSVL, SSIN, CFKR, SSSC, SSTS, YST4, ISPD)
// change nothing.
constexpr NEW_DATA_HANDLER s_aHandlers[] = {
    {KEY_YUDP, vOnDepthUnits},
    {KEY_YSWA, vOnWaterType},
    {KEY_YSLD, vOnLowerRange},
    {KEY_SSUD, vOnUpperRange},
    {KEY_SSZL, vOnZoomLevel},
    {KEY_SSBR, vOnBottomRange},
    {KEY_SSBL, vOnBottomLock},
    {KEY_SSZB, vOnZoomBias},
    {KEY_IDEP, vOnDepth},
    {KEY_CSPD, vOnPingDepth},
    {KEY_SSS2, vOnSensitivity},
    {KEY_SSWF, vOnWhiteLine},
    {KEY_SSBV, vOnBottomView},
    {KEY_YTVG, vOnTvgView},
    {KEY_SPAL, vOnPalette},
    {KEY_SSPL, vOnSonarPalette},
    {KEY_SSSS, vOnSideSensitivity},
    {KEY_SDSS, vOnDownSensitivity},
    {KEY_SDSN, vOnDownContrast},
    {KEY_SDSL, vOnDownFilter},
    {KEY_SDSC, vOnDownPalette},
    {KEY_YSSF, vOnSideFrequency},
    {KEY_SSS8, vOnBalance83},
    {KEY_SSS5, vOnBalance50},
    {KEY_SSS4, vOnBalance455},
    {KEY_CPTS, vOnPlayedFrequencies},
    {KEY_CPFL, vOnPlayedFrequencies},
    {KEY_CPF2, vOnPlayedFrequencies},
    {KEY_CPFS, vOnPlayedFrequencies},
    {KEY_SZS2, vOnRelayout},
    {KEY_SZD2, vOnRelayout},
    {KEY_FKRO, vOnRelayout},
    {KEY_SSQL, vOnQuadLayout},
    {KEY_CSCH, vOnComboPane},
    {KEY_CSCW, vOnComboPane},
    {KEY_SDBW, vOnBeamWidth},
    {KEY_SSWV, vOnSideBeamView},
    {KEY_SSZW, vOnUnzoomedWidth},
    {KEY_SSRW, vOnNowscanWidth},
    {KEY_SSDL, vOnDepthLines},
    {KEY_SSCI, vOnColorBar},
    {KEY_YSFI, vOnFishId},
    {KEY_SSSP, vOnChartSpeed},
    {KEY_SSTO, vOnTemperatureOverlay},
    {KEY_FKTM, vOnTerrain},
    {KEY_YSFA, vOnFishAlarm},
    {KEY_YSSV, vOnBeamSelect},
    {KEY_CVEW, vOnView},
    {KEY_CVAS, vOnPane},
    {KEY_ISEN, vOnSonarEnabled},
    {KEY_SSEN, vOnSonarSwitch},
    {KEY_ELPM, vOnLocalMask},
    {KEY_ENPM, vOnNetworkMask},
    {KEY_YST1, vOn2DTransducer},
    {KEY_YST2, vOnDownTransducer},
    {KEY_YST3, vOnSideTransducer},
    {KEY_SSSR, vOnSavedSideRange},
    {KEY_YSSR, vOnSideRange},
    {KEY_CSBP, vOnRecordedBeams},
    {KEY_CCST, vOnSystemState},
};

}  // namespace

std::mutex& T_N_HISTORY_rGrayScaleLock() {
  static std::mutex s_Lock;
  return s_Lock;
}

void T_N_HISTORY_vCopyGrayScaleTable(const GRAYSCALE_TABLE* pTable, GRAYSCALE_TABLE* pCopy) {
  std::lock_guard<std::mutex> tables(T_N_HISTORY_rGrayScaleLock());
  *pCopy = *pTable;
}

void T_N_HISTORY_vCategorize(const U8* pu8Data, COLOR* pColors, U32 u32Length, const GRAYSCALE_TABLE* pTable,
                             U32 u32BlackStart, S8 s8Gain) {
  std::lock_guard<std::mutex> tables(T_N_HISTORY_rGrayScaleLock());
  S_GRAYSCALE_vCategorize(pu8Data, pColors, u32Length, pTable, u32BlackStart, s8Gain);
}

void T_N_HISTORY_vRebuild2D() {
  HISTORY_MODULE_STATE& h = g_sHistory;
  std::lock_guard<std::mutex> tables(T_N_HISTORY_rGrayScaleLock());
  S_GRAYSCALE_vRecalulateGrayScaleTable(&h.StandardBeamGrayScaleTable, h.s_u8FullScreenSensitivity200kHz, 10, 10,
                                        SonarViewInfo.BottomView, h.s_u8WhiteLineLevel, 0);
}

void T_N_HISTORY_vRebuildSide() {
  HISTORY_MODULE_STATE& h = g_sHistory;
  std::lock_guard<std::mutex> tables(T_N_HISTORY_rGrayScaleLock());
  S_GRAYSCALE_vRecalulateGrayScaleTable(&h.SidescanGrayScaleTable, static_cast<U8>(h.s_u32SideScanSensitivity),
                                        static_cast<U8>(h.s_u32SideScanGamma), static_cast<U8>(h.s_u32SideScanContrast),
                                        POST_PROCESS_SIDESCAN, 0, 0);
}

void T_N_HISTORY_vRebuildDown() {
  HISTORY_MODULE_STATE& h = g_sHistory;
  std::lock_guard<std::mutex> tables(T_N_HISTORY_rGrayScaleLock());
  S_GRAYSCALE_vRecalulateGrayScaleTable(&h.PlumbscopeGrayScaleTable, static_cast<U8>(h.s_u32PlumbscopeSensitivity),
                                        static_cast<U8>(h.s_u32PlumbscopeGamma),
                                        static_cast<U8>(h.s_u32PlumbscopeContrast), POST_PROCESS_SIDESCAN, 0, 0);
}

void T_N_HISTORY_vRedraw() {
  vTriggerAllTotalScreenUpdate();
  g_sHistory.bForceResample.store(TRUE);
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_N_HISTORY_vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
  L_MUTEX_GUARD guard(RES_S_INFO);
  for (const NEW_DATA_HANDLER& h : s_aHandlers) {
    if (h.id == pMsg->FourCharId) {
      h.pfHandle(*pMsg);
      return;
    }
  }
}

void T_N_HISTORY_vBottomRangeSlider(BOOLEAN bRegister) {
  if (bRegister) {
    (void)U_MENU_bRegisterHotSliderMenu(&PHRASE_Bottom_Range, SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW,
                                        &BottomRange_icon, MENU_SONAR_ZOOM, KEY_SSBR, BottomRangeLimits, nullptr,
                                        nullptr, nullptr, M_BASIC);
  } else {
    (void)U_MENU_bUnregisterHotMenuItem(&PHRASE_Bottom_Range, SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  }
}

void T_N_HISTORY_vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults) {
  HISTORY_MODULE_STATE& h = g_sHistory;
  U32 u32State = 0;
  while (!H_DATABASE_bFetchU32(KEY_CCST, &u32State)) L_CLOCK_Sleep(1);
  const U32 p = bForceFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;
  const bool bDomestic = MODEL_bDomesticModel() != FALSE;
  const UNIT_TYPE eDefaultUnits = bDomestic ? U_FEET : U_METRES;

  vBool(KEY_SVSO, TRUE, p, &PHRASE_Sonar_View);
  vBool(KEY_SVDO, TRUE, p, &PHRASE_Plumbscope_View);
  vBool(KEY_SVSS, FALSE, p, &PHRASE_Split_Sonar_View);
  vBool(KEY_SVSZ, TRUE, p, &PHRASE_Sonar_Zoom_View);
  vBool(KEY_SVBD, TRUE, p, &PHRASE_Big_Digits_View);
  vBool(KEY_SVSB, TRUE, p, &PHRASE_Side_Beam_View);
  vBool(KEY_SSVL, FALSE, p, &PHRASE_FK_Range_Lines, SUB::UPDATES);
  vBool(KEY_SSIN, TRUE, p, &PHRASE_FK_Navigation, SUB::UPDATES);
  vBool(KEY_SVSV, TRUE, p, &PHRASE_Flankscope_View);
  vBool(KEY_FKRO, TRUE, p, &PHRASE_FK_Readouts, SUB::UPDATES);
  vDepth(KEY_CFKR, 0.0f, P_NORMAL, nullptr, SUB::CHANGES);
  vValueOnly(KEY_SSBD, 0, P_NORMAL);
  vU32(KEY_SSIE, 0, p);
  vSubscribe(KEY_YSSF);
  vU32(KEY_SDSL, 0, p, nullptr, SUB::CHANGES);
  vSubscribe(KEY_SPAL);
  vU32(KEY_SSPL, 1, p, &PHRASE_Sonar, SUB::CHANGES);
  vBool(KEY_SSCI, TRUE, p, &PHRASE_Color_Bar, SUB::CHANGES);
  vBool(KEY_SSTO, TRUE, p, &PHRASE_Temperature, SUB::CHANGES);
  vU32(KEY_SSBV, POST_PROCESS_NONE, p, &PHRASE_Bottom_View, SUB::CHANGES);
  vValueOnly(KEY_ISEN, TRUE, P_UNOWNED, SUB::CHANGES);
  vSubscribe(KEY_SSEN);
  vDepth(KEY_SSLD, 0.0f, p);
  vDepth(KEY_YSLD, 0.0f, p, nullptr, SUB::CHANGES);
  vDepth(KEY_SSUD, 0.0f, p, nullptr, SUB::CHANGES);
  vU32(KEY_SSS2, 10, p, &PHRASE_Sensitivity, SUB::CHANGES);
  vS32(KEY_SSS8, 0, p, &PHRASE_83kHz_Balance, SUB::CHANGES);
  vS32(KEY_SSS5, 0, p, &PHRASE_50kHz_Sensitivity, SUB::CHANGES);
  vS32(KEY_SSS4, 0, p, &PHRASE_455kHz_Balance, SUB::CHANGES);
  vU32(KEY_SDSC, 6, p, nullptr, SUB::CHANGES);
  vU32(KEY_SSSC, 6, p, nullptr, SUB::CHANGES);
  vS32(KEY_SSST, 256, p, &PHRASE_TVG_Adjust, SUB::NONE);
  vU32(KEY_SSSS, 10, p, nullptr, SUB::CHANGES);
  vU32(KEY_SDSS, 10, p, nullptr, SUB::CHANGES);
  vU32(KEY_SDSN, 10, p, nullptr, SUB::CHANGES);
  vU32(KEY_SDSG, 10, p);
  vU32(KEY_SSWV, SIDE_BEAM_BOTH, p, nullptr, SUB::CHANGES);
  vU32(KEY_SSZL, 0, p, &PHRASE_Zoom_Level, SUB::CHANGES);
  vBool(KEY_SSBL, FALSE, p, &PHRASE_Bottom_Lock, SUB::CHANGES);
  const float fBottomRangeDefault = fFromFeetOrMetres(15.0, 5.0);
  vDepth(KEY_SSBR, fBottomRangeDefault, p, &PHRASE_Bottom_Range, SUB::CHANGES);
  vS32(KEY_SSZB, 25, p, nullptr, SUB::CHANGES, D_PERCENT);
  vU32(KEY_SSWF, 140, p, &PHRASE_WhiteLine_Level, SUB::CHANGES);
  vU32(KEY_SUDP, eDefaultUnits, p, &PHRASE_Units_Depth, SUB::NONE, D_UNITS);
  vU32(KEY_YUDP, eDefaultUnits, p, &PHRASE_Units_Depth, SUB::CHANGES, D_UNITS);
  {
    constexpr UNIT_TYPE aValid[] = {U_FEET, U_FATHOMS};
    H_DATABASE_vCheckForValidUnits(KEY_YUDP, aValid, 2, U_FEET);
    if (!T_N_HISTORY_bMinRangeDifference(eDefaultUnits, &SonarViewInfo.fMinDepthRangeDifference)) {
      ERROR_error(__FILE__, __LINE__, "Invalid units");
      U_RESET_vReset();
    }
  }
  vU32(KEY_SSSP, 5, p, &PHRASE_Chart_Speed, SUB::CHANGES);
  vU32(KEY_SSRW, 66, p, nullptr, SUB::CHANGES);
  vU32(KEY_SSQL, QUAD_LAYOUT_HORIZONTAL, p, nullptr, SUB::CHANGES);
  vSubscribe(KEY_IDEP, SUB::INVALID);
  vValueOnly(KEY_CSCH, 480, P_UNOWNED, SUB::CHANGES);
  vValueOnly(KEY_CSCW, 400, P_UNOWNED, SUB::CHANGES);
  vValueOnly(KEY_YSWA, 0, P_UNOWNED, SUB::CHANGES);
  vValueOnly(KEY_SDBW, 2, P_UNOWNED, SUB::CHANGES);
  BOOLEAN bTvg = TRUE;
  h.s_bSelectTvgView = H_DATABASE_bFetchBoolean(KEY_YTVG, &bTvg) ? bTvg : TRUE;
  vSubscribe(KEY_YTVG);
  vSubscribe(KEY_ISPD);
  vU32(KEY_SSSV, 1, p, &PHRASE_Beam_Select);
  vU32(KEY_YSSV, 1, p, &PHRASE_Beam_Select, SUB::CHANGES);

  // The transducer: the default after a factory reset, else the one saved.
  U32 t = bForceFactoryDefaults ? H_KEY_tStored(KEY_SSTD, 15) : H_KEY_tStored(KEY_SSTS, 15);
  if (t == 0 && bForceFactoryDefaults) t = 15;
  t = std::min(t, MAX_TRANSDUCER_ID);
  h.s_db_TransducerSelectArray[0].store(t);
  h.s_db_TransducerSelectArray[1].store(t);
  U32 u32Local = t;
  h.s_db_SonarElementSelect = S_TRANSDUCER_u32GetSonarSources(static_cast<U8>(t));
  L_CLOCK_Sleep(h.tRegistrationPause);
  vU32(KEY_SSTS, u32Local, p, &PHRASE_Connected_Transducer);
  vU32(KEY_SSES, h.s_db_SonarElementSelect, p, &PHRASE_Connected_Transducer);
  if (!bSimulation(u32State)) {
    const U32 u32Detected = H_KEY_tStored(KEY_ITXD, 0);
    if (u32Detected == 0 || u32Detected == 0xFFFFFFFFu) h.s_db_SonarElementSelect = u32Local = 0;
  }
  if (h.s_db_SonarElementSelect & SOURCE_2D) vU32(KEY_YST1, u32Local, p, &PHRASE_Connected_Transducer);
  if (h.s_db_SonarElementSelect & SOURCE_PK) vU32(KEY_YST2, u32Local, p, &PHRASE_Connected_Transducer);
  if (h.s_db_SonarElementSelect & SOURCE_FK) vU32(KEY_YST3, u32Local, p, &PHRASE_Connected_Transducer);
  if (h.s_db_SonarElementSelect & SOURCE_ORB) {
    vU32(KEY_YST4, bSimulation(u32State) ? 16 : 0, p, &PHRASE_Connected_Transducer);
  }
  for (FOURCHARID id :
       std::initializer_list<FOURCHARID>{KEY_SSTS, KEY_YST1, KEY_YST2, KEY_YST3, KEY_YST4, KEY_ENPM, KEY_ELPM})
    vSubscribe(id);
  h.s_u32NetworkPingMask.store(H_KEY_tStored(KEY_ENPM, 0));
  h.s_u32LocalPingMask = H_KEY_tStored(KEY_ELPM, 0);
  U32 u32Side = 0;
  if (H_DATABASE_bFetchU32(KEY_YST3, &u32Side) && u32Side <= MAX_TRANSDUCER_ID) {
    h.s_db_TransducerSelectArray[1].store(u32Side);
  }
  const U32 tImaging = h.s_db_TransducerSelectArray[1].load();
  // The fixed side-scan transducers start with a shorter side range.
  const bool bFlank = S_TRANSDUCER_bIsSideLooking(tImaging) && !S_TRANSDUCER_bIsRotating(tImaging);
  const float f120 = fFromFeetOrMetres(120.0, 36.0);
  const float f130 = fFromFeetOrMetres(130.0, 40.0);
  vDepth(KEY_SSSR, bFlank ? f120 : f130, p, &PHRASE_FK_Range, SUB::CHANGES);
  vDepth(KEY_SSDR, f120, p, &PHRASE_FK_Range);
  vDepth(KEY_YSSR, bFlank ? f120 : f130, p, &PHRASE_FK_Range, SUB::CHANGES);

  vU32(KEY_SSDL, 3, p, &PHRASE_Depth_Lines, SUB::CHANGES);
  vBool(KEY_SSFI, FALSE, p, &PHRASE_Pisceon);
  vBool(KEY_YSFI, FALSE, p, &PHRASE_Pisceon, SUB::CHANGES);
  vU32(KEY_SSFA, FISH_SIZE_ALARM_OFF, p, &PHRASE_Fish_Alarm);
  vU32(KEY_YSFA, FISH_SIZE_ALARM_OFF, p, &PHRASE_Fish_Alarm, SUB::CHANGES);
  vDepth(KEY_CSPD, 30.0f, P_UNOWNED, nullptr, SUB::CHANGES);
  vU32(KEY_SSZW, 320, p, nullptr, SUB::CHANGES);
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_CVEW, KEY_CVAS}) vSubscribe(id);
  vS32(KEY_SZS2, 30, p, nullptr, SUB::CHANGES);
  vBool(KEY_SVS2, TRUE, p, &PHRASE_Side_Sonar_Combo_View);
  vS32(KEY_SZD2, 50, p, nullptr, SUB::CHANGES);
  vBool(KEY_SV2D, TRUE, p, &PHRASE_Down_Sonar_Combo_View);
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_CSBP, KEY_CCST, KEY_CPTS, KEY_CPFL, KEY_CPF2, KEY_CPFS})
    vSubscribe(id);
  vBool(KEY_FKTM, bForceFactoryDefaults ? FALSE : h.s_bTerrainMode.load(), p, nullptr, SUB::CHANGES);
  vU32(KEY_TSMG, M_HISTORY, P_NORMAL, nullptr, SUB::NONE, D_MAILBOX);
  h.s_u32SystemState = u32State;

  // Module values whatever the database holds; the notifications below then
  // bring the stored ones. The column pipeline may be reading them.
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    h.s_u32SideScanSensitivity = h.s_u32SideScanGamma = h.s_u32SideScanContrast = 10;
    h.s_u32PlumbscopeSensitivity = h.s_u32PlumbscopeGamma = h.s_u32PlumbscopeContrast = 10;
    h.s_u32PlumbscopeFilter = 0;
    SonarViewInfo.bColorIntensityBar = TRUE;
    SonarViewInfo.BottomView = POST_PROCESS_NONE;
    SonarViewInfo.u32ZoomLevel = 0;
    SonarViewInfo.bBottomLockZoom = FALSE;
    SonarViewInfo.fBottomRange = fBottomRangeDefault;
    h.s_s32ZoomBias = 25;
    h.s_u8WhiteLineLevel = 140;
    h.s_u8FullScreenSensitivity200kHz = 10;
    SonarViewInfo.unitsDepth = eDefaultUnits;
    SonarViewInfo.u32NowscanWidth = 66;
    SonarViewInfo.eQuadLayout = QUAD_LAYOUT_HORIZONTAL;
    h.db_u32ComboViewSonarWindowHeight = 480;
    h.db_u32ComboViewSonarWindowWidth = 400;
    SonarViewInfo.u32DepthLines = 3;
    SonarViewInfo.bFishID = FALSE;
    h.s_FishAlarmSize.store(FISH_SIZE_ALARM_OFF);
    h.fCurrentPingDepthMetres = 30.0f;
    h.s_u32UnZoomedWidth = 320;
    h.bInitialTemperatureCycle.store(TRUE);
    h.bTemperatureOverlay = TRUE;
  }
  H_DATABASE_vSendMailboxAllRegisteredItems(M_HISTORY);
}
