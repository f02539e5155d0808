// Radar settings on the master: their defaults, the server task's local
// copies, the antenna commands each change sends (mirrored to every client
// unit), the two fixed command sequences (after warm-up, before transmission)
// and transmission: on, off and timed. Runs in the radar server task only.
// A range index is always brought within the model's ranges before it picks
// a gain, an STC or a range; a park position outside 0..360 degrees and a
// range that is not a finite number are refused.
#include <cmath>

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_ui.h"
#include "radar/t_radar_server_int.h"
#include "radar/u_radar.h"
#include "radar/u_radar_server.h"
#include "radar/t_radar_share.h"
#include "radar/t_radar_menu.h"
#include "radar/t_radar_view.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/system_state.h"

namespace {

constexpr float PARK_STEPS_PER_DEGREE = 2.8444445f;  // 1024 / 360
constexpr U32 SECTOR_FULL_TURN = 1024;
constexpr U32 RADAR_DEFAULT_GAIN = 128;
constexpr U32 RADAR_DEFAULT_STC = 128;

constexpr RADAR_DEFAULT_TABLE s_STCTableDefaults_MDS9 = {
    {170, 170, 160, 155, 155, 170, 170, 170, 175, 175, 175, 175, 175, 175, 175, 175, 175}};

constexpr FOURCHARID GAIN_KEYS[RADAR_TABLE_SIZE] = {KEY_SG00, KEY_SG01, KEY_SG02, KEY_SG03, KEY_SG04, KEY_SG05,
                                                    KEY_SG06, KEY_SG07, KEY_SG08, KEY_SG09, KEY_SG10, KEY_SG11,
                                                    KEY_SG12, KEY_SG13, KEY_SG14, KEY_SG15, KEY_SG16};
constexpr FOURCHARID STC_KEYS[RADAR_TABLE_SIZE] = {KEY_SS00, KEY_SS01, KEY_SS02, KEY_SS03, KEY_SS04, KEY_SS05,
                                                   KEY_SS06, KEY_SS07, KEY_SS08, KEY_SS09, KEY_SS10, KEY_SS11,
                                                   KEY_SS12, KEY_SS13, KEY_SS14, KEY_SS15, KEY_SS16};

RADAR_SERVER_STATE& S() { return g_sRadarServer; }

void vMirror(FOURCHARID id, U32 u32) { T_RADAR_SERVER_vSendSettingsAll(id, &u32); }
void vMirrorFloat(FOURCHARID id, float f) { T_RADAR_SERVER_vSendSettingsAll(id, &f); }

void vSendSector() {
  const RADAR_SERVER_STATE& s = S();
  U_RADAR_SERVER_vOnSectorTransmissionOff(s.u32SectorTransmissionOffStart, s.u32SectorTransmissionOffEnd,
                                          SECTOR_FULL_TURN - s.u32HeadingLineAdjustment);
}

// Gain and STC remembered for the current range, written to CRGN and CRSC.
void vWriteGainSTCForRange() {
  RADAR_SERVER_STATE& s = S();
  const U32 u32Idx = T_RADAR_SERVER_u32ClampRangeIdx(s.u32RangeIdx, s.u32MaxOperationRange);
  H_KEY_vSetAt(KEY_CRGN, s.GainTable.Data[u32Idx], P_NORMAL);
  H_KEY_vSetAt(KEY_CRSC, s.STCTable.Data[u32Idx], P_NORMAL);
}

U32 u32TimerMs(U32 u32Seconds) {
  const U64 u64 = static_cast<U64>(u32Seconds) * 1000u;
  return u64 > 0x7FFFFFFFu ? 0x7FFFFFFFu : static_cast<U32>(u64);
}

// ---- reactions to changes ----

void vOnHeadingLine(U32 v) {
  S().u32HeadingLineAdjustment = v;
  U_RADAR_SERVER_vOnHeadingLineAdjustment(v);
  vSendSector();
  vMirror(KEY_SRHA, v);
}

// One end of the no-transmit sector; the sector goes out once both ends came.
void vOnSectorEnd(bool bStart, U32 v) {
  RADAR_SERVER_STATE& s = S();
  (bStart ? s.u32SectorTransmissionOffStart : s.u32SectorTransmissionOffEnd) = v;
  (bStart ? s.bSectorStartSet : s.bSectorEndSet) = TRUE;
  if (s.bSectorStartSet && s.bSectorEndSet) {
    vSendSector();
    s.bSectorStartSet = s.bSectorEndSet = FALSE;
    T_RADAR_SERVER_vSendSectorBlankToRadarData(s.u32SectorTransmissionOffStart, s.u32SectorTransmissionOffEnd);
  }
  vMirror(bStart ? KEY_SRSB : KEY_SRSE, v);
}

void vOnPark(float f) {
  RADAR_SERVER_STATE& s = S();
  if (!T_RADAR_SERVER_bParkPosition(f, &s.fParkDegree, &s.u32ParkPosition)) {
    log_me("T_RADAR_SERVER: park position %f refused", static_cast<double>(f));
    return;
  }
  U_RADAR_SERVER_vOnParkPosition(s.u32ParkPosition);
  vMirrorFloat(KEY_SRPP, s.fParkDegree);
}

void vOnTune(bool bCoarse, U32 v) {
  RADAR_SERVER_STATE& s = S();
  (bCoarse ? s.u32CoarseTune : s.u32FineTune) = v;
  U_RADAR_SERVER_vManualTuneStart();
  if (bCoarse) {
    U_RADAR_SERVER_vOnCoarseTuneSet(static_cast<int>(v));
  } else {
    U_RADAR_SERVER_vOnFineTuneSet(static_cast<int>(v));
  }
  T_RADAR_SERVER_vSetRadarState(RADAR_STATE_TUNING_DONE);
  U_RADAR_SERVER_vOnManualTuneEnd();
  vMirror(bCoarse ? KEY_SRCT : KEY_SRFT, v);
}

// Gain or STC at the current range: sent, and remembered for that range.
void vOnGainOrSTC(bool bGain, U32 v) {
  RADAR_SERVER_STATE& s = S();
  const U32 u32Idx = T_RADAR_SERVER_u32ClampRangeIdx(s.u32RangeIdx, s.u32MaxOperationRange);
  if (bGain) {
    s.u32Gain = v;
    U_RADAR_SERVER_vOnSetGain(static_cast<int>(v));
  } else {
    s.u32STC = v;
    U_RADAR_SERVER_vOnSetSTC(static_cast<int>(v));
  }
  vMirror(bGain ? KEY_CRGN : KEY_CRSC, v);
  (bGain ? s.GainTable : s.STCTable).Data[u32Idx] = v;
  const FOURCHARID id = bGain ? GAIN_KEYS[u32Idx] : STC_KEYS[u32Idx];
  T_RADAR_SERVER_vWriteU32(id, v, P_NORMAL);
  vMirror(id, v);
}

void vOnRange(float f) {
  RADAR_SERVER_STATE& s = S();
  if (!std::isfinite(f)) {
    log_me("T_RADAR_SERVER: range that is no number refused");
    return;
  }
  s.fRangeInNM = f;
  vMirrorFloat(KEY_CRRG, f);
  s.u32RangeIdx = T_RADAR_SERVER_u32ClampRangeIdx(U_RADAR_SERVER_u32ConvertRangeToIdx(f), s.u32MaxOperationRange);
  U_RADAR_SERVER_vOnSetOpRange(s.u32RangeIdx);
  H_KEY_vSetAt(KEY_SRRI, s.u32RangeIdx, P_NORMAL);
  vMirror(KEY_SRRI, s.u32RangeIdx);
  vWriteGainSTCForRange();
}

void vOnTransmission(U32 v) {
  RADAR_SERVER_STATE& s = S();
  const bool bNormal = s.u32SystemState == STATE_NORMAL_RUN;
  if (v == 1) {
    T_RADAR_SERVER_vSetupForTransmission();
    s.bTransmissionOn = TRUE;
    if (bNormal) {
      U_RADAR_SERVER_vStartTransmission();
    } else {
      T_RADAR_SERVER_vStartTimer(RADAR_PLAYBACK_MS, RADAR_PLAYBACK_MS, SEMA_TIMER_RADAR_PLAYBACK);
      T_RADAR_SERVER_vSetRadarState(RADAR_STATE_ACTIVE);
    }
  } else {
    if (bNormal) {
      (void)U_RADAR_SERVER_bStopTransmission();
    } else {
      T_RADAR_SERVER_vCancelTimer(SEMA_TIMER_RADAR_PLAYBACK);
      T_RADAR_SERVER_vSetRadarState(RADAR_STATE_READY);
    }
    // Off means off: a timed cycle left running would switch it on again.
    T_RADAR_SERVER_vCancelTimer(SEMA_TIMER_RADAR_XMIT);
    s.bTimedTransmissionOn = FALSE;
    s.bTransmissionOn = FALSE;
    T_RADAR_vLoadStandbyMessageLayer(FALSE);
  }
  (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  vMirror(KEY_CRXM, s.bTransmissionOn);
}

void vOnTimedTransmission(U32 v) {
  RADAR_SERVER_STATE& s = S();
  if (v == 1) {
    T_RADAR_SERVER_vSetupForTransmission();
    if (s.u32TimedTransmissionPause != 0) {
      T_RADAR_SERVER_vStartTimedTransmissionTimer(u32TimerMs(s.u32TimedTransmissionOn));
      s.bTimedTransmissionOn = TRUE;
    }
    T_RADAR_vToggleStartTransmission();
  } else {
    s.bTimedTransmissionOn = FALSE;
    T_RADAR_SERVER_vCancelTimer(SEMA_TIMER_RADAR_XMIT);
  }
  (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  vMirror(KEY_CRXT, s.bTimedTransmissionOn);
}

void vOnAutoTuneRequest(U32 v) {
  const RADAR_STATE e = S().eRadarState;
  if (v == 1) {
    if (e == RADAR_STATE_ACTIVE) {
      T_RADAR_vToggleStopTransmission();
      T_RADAR_SERVER_vSetRadarState(RADAR_STATE_AUTO_TUNING_START);
    } else if (e <= RADAR_STATE_READY) {
      T_RADAR_SERVER_vStartAutoTune();
    }
  }
  vMirror(KEY_CRAT, v);
}

void vOnManualTuneRequest(U32 v) {
  if (v == 1) {
    if (S().eRadarState == RADAR_STATE_ACTIVE) {
      T_RADAR_vToggleStopTransmission();
      T_RADAR_SERVER_vSetRadarState(RADAR_STATE_MANUAL_TUNING_START);
    } else {
      T_RADAR_SERVER_vSetRadarState(RADAR_STATE_MANUAL_TUNE);
    }
  }
  vMirror(KEY_CRMT, v);
}

struct NEW_DATA_HANDLER {
  FOURCHARID id;
  void (*pfHandle)(const DB_DATA_TYPE& v);
};

constexpr NEW_DATA_HANDLER s_aHandlers[] = {
    {KEY_SRHA, [](const DB_DATA_TYPE& v) { vOnHeadingLine(v.u32Val); }},
    {KEY_SRMB,
     [](const DB_DATA_TYPE& v) {
       S().u32MainBangSuppression = v.u32Val;
       U_RADAR_SERVER_vOnMainBangSuppression(v.u32Val);
       vMirror(KEY_SRMB, v.u32Val);
     }},
    {KEY_SRTD,
     [](const DB_DATA_TYPE& v) {
       S().u32TriggerDelay = v.u32Val;
       U_RADAR_SERVER_vOnTriggerDelay(v.u32Val);
       vMirror(KEY_SRTD, v.u32Val);
     }},
    {KEY_SRIR,
     [](const DB_DATA_TYPE& v) {
       S().u32IR = v.u32Val;
       U_RADAR_SERVER_vOnSetIR(v.u32Val);
       vMirror(KEY_SRIR, v.u32Val);
     }},
    {KEY_SRFC,
     [](const DB_DATA_TYPE& v) {
       S().u32FTC = v.u32Val;
       U_RADAR_SERVER_vOnSetFTC(v.u32Val);
       vMirror(KEY_SRFC, v.u32Val);
     }},
    {KEY_SRTR,
     [](const DB_DATA_TYPE& v) {
       S().u32TimedTransmissionOn = v.u32Val;
       vMirror(KEY_SRTR, v.u32Val);
     }},
    {KEY_SRTP,
     [](const DB_DATA_TYPE& v) {
       S().u32TimedTransmissionPause = v.u32Val;
       vMirror(KEY_SRTP, v.u32Val);
     }},
    {KEY_SRSB, [](const DB_DATA_TYPE& v) { vOnSectorEnd(true, v.u32Val); }},
    {KEY_SRSE, [](const DB_DATA_TYPE& v) { vOnSectorEnd(false, v.u32Val); }},
    {KEY_SRPP, [](const DB_DATA_TYPE& v) { vOnPark(v.fVal); }},
    {KEY_SRCT, [](const DB_DATA_TYPE& v) { vOnTune(true, v.u32Val); }},
    {KEY_SRFT, [](const DB_DATA_TYPE& v) { vOnTune(false, v.u32Val); }},
    {KEY_CRGN, [](const DB_DATA_TYPE& v) { vOnGainOrSTC(true, v.u32Val); }},
    {KEY_CRSC, [](const DB_DATA_TYPE& v) { vOnGainOrSTC(false, v.u32Val); }},
    {KEY_CRRG, [](const DB_DATA_TYPE& v) { vOnRange(v.fVal); }},
    {KEY_CRXM, [](const DB_DATA_TYPE& v) { vOnTransmission(v.u32Val); }},
    {KEY_CRXT, [](const DB_DATA_TYPE& v) { vOnTimedTransmission(v.u32Val); }},
    {KEY_CRAT, [](const DB_DATA_TYPE& v) { vOnAutoTuneRequest(v.u32Val); }},
    {KEY_CRMT, [](const DB_DATA_TYPE& v) { vOnManualTuneRequest(v.u32Val); }},
    {KEY_CVEW, [](const DB_DATA_TYPE& v) { S().s32CurrentView = v.s32Val; }},
};

}  // namespace

FOURCHARID T_RADAR_SERVER_idGainKey(U32 u32Idx) { return GAIN_KEYS[u32Idx < RADAR_TABLE_SIZE ? u32Idx : 0]; }
FOURCHARID T_RADAR_SERVER_idSTCKey(U32 u32Idx) { return STC_KEYS[u32Idx < RADAR_TABLE_SIZE ? u32Idx : 0]; }

U32 T_RADAR_SERVER_u32ClampRangeIdx(U32 u32Idx, U32 u32MaxOperationRange) {
  const U32 u32Max = u32MaxOperationRange < RADAR_TABLE_SIZE ? u32MaxOperationRange : RADAR_TABLE_SIZE - 1;
  return u32Idx > u32Max ? u32Max : u32Idx;
}

BOOLEAN T_RADAR_SERVER_bParkPosition(float fDegrees, float* pfDegrees, U32* pu32Position) {
  if (!std::isfinite(fDegrees) || fDegrees < 0.0f || fDegrees > 360.0f) return FALSE;
  if (fDegrees == 360.0f) fDegrees = 0.0f;
  *pfDegrees = fDegrees;
  *pu32Position = static_cast<U32>(fDegrees * PARK_STEPS_PER_DEGREE) & 0x3FF;
  return TRUE;
}

void T_RADAR_SERVER_vWriteU32(FOURCHARID id, U32 u32, U32 u32Priority) {
  (void)H_DATABASE_bUpdateEverythingU32(id, u32, u32Priority, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}
void T_RADAR_SERVER_vWriteFloat(FOURCHARID id, float f, U32 u32Priority) {
  (void)H_DATABASE_bUpdateEverythingFloat(id, f, u32Priority, D_FLOAT, nullptr, DB_NEVER_TIMES_OUT);
}
void T_RADAR_SERVER_vReadU32(FOURCHARID id, U32* pu32) {
  U32 u32 = 0;
  if (H_DATABASE_bFetchU32(id, &u32)) *pu32 = u32;
}

void T_RADAR_SERVER_vResetLocalSettings(RADAR_LOCAL_SETTINGS* pSettings) {
  *pSettings = RADAR_LOCAL_SETTINGS{};
  pSettings->u32MaxOperationRange = U_RADAR_u32MaxOperationalRange(0);
}

BOOLEAN T_RADAR_SERVER_bReadStoredSettings(RADAR_LOCAL_SETTINGS* pSettings) {
  RADAR_LOCAL_SETTINGS& s = *pSettings;
  T_RADAR_SERVER_vReadU32(KEY_SRRI, &s.u32RangeIdx);
  T_RADAR_SERVER_vReadU32(KEY_SRMC, &s.u32ModelCode);
  for (U32 i = 0; i < RADAR_TABLE_SIZE; ++i) T_RADAR_SERVER_vReadU32(GAIN_KEYS[i], &s.GainTable.Data[i]);
  for (U32 i = 0; i < RADAR_TABLE_SIZE; ++i) T_RADAR_SERVER_vReadU32(STC_KEYS[i], &s.STCTable.Data[i]);
  T_RADAR_SERVER_vReadU32(KEY_SRTR, &s.u32TimedTransmissionOn);
  T_RADAR_SERVER_vReadU32(KEY_SRTP, &s.u32TimedTransmissionPause);
  T_RADAR_SERVER_vReadU32(KEY_SRTD, &s.u32TriggerDelay);
  T_RADAR_SERVER_vReadU32(KEY_SRMB, &s.u32MainBangSuppression);
  T_RADAR_SERVER_vReadU32(KEY_SRHA, &s.u32HeadingLineAdjustment);
  T_RADAR_SERVER_vReadU32(KEY_SRCT, &s.u32CoarseTune);
  T_RADAR_SERVER_vReadU32(KEY_SRFT, &s.u32FineTune);
  T_RADAR_SERVER_vReadU32(KEY_SRSB, &s.u32SectorTransmissionOffStart);
  T_RADAR_SERVER_vReadU32(KEY_SRSE, &s.u32SectorTransmissionOffEnd);
  float fPark = s.fParkDegree;
  (void)H_DATABASE_bFetchFloat(KEY_SRPP, &fPark);
  T_RADAR_SERVER_vReadU32(KEY_SRIR, &s.u32IR);
  T_RADAR_SERVER_vReadU32(KEY_SRFC, &s.u32FTC);
  // A stored or client-written index may lie beyond the model's ranges.
  s.u32MaxOperationRange = U_RADAR_u32MaxOperationalRange(s.u32ModelCode);
  s.u32RangeIdx = T_RADAR_SERVER_u32ClampRangeIdx(s.u32RangeIdx, s.u32MaxOperationRange);
  s.fRangeInNM = U_RADAR_fConvertIdxToRange(s.u32RangeIdx);
  s.u32Gain = s.GainTable.Data[s.u32RangeIdx];
  s.u32STC = s.STCTable.Data[s.u32RangeIdx];
  return T_RADAR_SERVER_bParkPosition(fPark, &s.fParkDegree, &s.u32ParkPosition);
}

void T_RADAR_SERVER_vSetDefaults(BOOLEAN bFactory) {
  T_RADAR_SERVER_vWriteDefaultSettings(bFactory, S().GainTable, S().STCTable);
  T_RADAR_SERVER_vResetLocalItems();
}

void T_RADAR_SERVER_vWriteDefaultSettings(BOOLEAN bFactory, const RADAR_DEFAULT_TABLE& gain,
                                          const RADAR_DEFAULT_TABLE& stc) {
  const U32 P = bFactory ? P_NORMAL : P_DEFAULT_SETTING;
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_CRXM, FALSE, P, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_CRXT, FALSE, P, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  T_RADAR_SERVER_vWriteU32(KEY_SRTR, 30, P);
  T_RADAR_SERVER_vWriteU32(KEY_SRTP, 30, P);
  T_RADAR_SERVER_vWriteU32(KEY_SRTD, 166, P);
  T_RADAR_SERVER_vWriteU32(KEY_SRMB, 221, P);
  T_RADAR_SERVER_vWriteU32(KEY_CRGN, RADAR_DEFAULT_GAIN, P);
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_SRHA, KEY_CRAT, KEY_CRMT, KEY_SRCT, KEY_SRFT,
                                                         KEY_SRSB, KEY_SRSE}) T_RADAR_SERVER_vWriteU32(id, 0, P);
  T_RADAR_SERVER_vWriteFloat(KEY_SRPP, 0.0f, P);
  T_RADAR_SERVER_vWriteU32(KEY_SRIR, 0, P);
  T_RADAR_SERVER_vWriteU32(KEY_CRSC, RADAR_DEFAULT_STC, P);
  T_RADAR_SERVER_vWriteU32(KEY_SRFC, 0, P);
  T_RADAR_SERVER_vWriteFloat(KEY_CRRG, 0.125f, P);
  T_RADAR_SERVER_vWriteU32(KEY_SRRI, 0, P);
  T_RADAR_SERVER_vWriteU32(KEY_SRMC, 0, P);
  for (U32 i = 0; i < RADAR_TABLE_SIZE; ++i) T_RADAR_SERVER_vWriteU32(GAIN_KEYS[i], gain.Data[i], P);
  for (U32 i = 0; i < RADAR_TABLE_SIZE; ++i) T_RADAR_SERVER_vWriteU32(STC_KEYS[i], stc.Data[i], P);
  T_RADAR_SERVER_vWriteU32(KEY_IRDR, 0, P);
}

void T_RADAR_SERVER_vResetLocalItems() {
  RADAR_SERVER_STATE& s = S();
  const BOOLEAN bParkTaken = T_RADAR_SERVER_bReadStoredSettings(&s);
  H_KEY_vSetAt(KEY_CRRG, s.fRangeInNM, P_NORMAL);
  H_KEY_vSetAt(KEY_CRGN, s.u32Gain, P_NORMAL);
  H_KEY_vSetAt(KEY_CRSC, s.u32STC, P_NORMAL);
  if (!bParkTaken) log_me("T_RADAR_SERVER: stored park position refused");
  U32 u32State = s.eRadarState;
  T_RADAR_SERVER_vReadU32(KEY_CRSE, &u32State);
  if (u32State <= RADAR_STATE_TUNE_FAIL) s.eRadarState = static_cast<RADAR_STATE>(u32State);
}

void T_RADAR_SERVER_vSetGainSTCDefaults(U32 u32Model) {
  RADAR_SERVER_STATE& s = S();
  const U32 u32Gain = u32Model == 10 ? RADAR_GAIN_DEFAULT_MDS10 : RADAR_GAIN_DEFAULT_MDS9;
  for (U32 i = 0; i < RADAR_TABLE_SIZE; ++i) s.GainTable.Data[i] = u32Gain;
  s.STCTable = s_STCTableDefaults_MDS9;
  for (U32 i = 0; i < RADAR_TABLE_SIZE; ++i) T_RADAR_SERVER_vWriteU32(GAIN_KEYS[i], s.GainTable.Data[i], P_NORMAL);
  for (U32 i = 0; i < RADAR_TABLE_SIZE; ++i) T_RADAR_SERVER_vWriteU32(STC_KEYS[i], s.STCTable.Data[i], P_NORMAL);
  vWriteGainSTCForRange();
}

void T_RADAR_SERVER_vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
  for (const NEW_DATA_HANDLER& h : s_aHandlers) {
    if (h.id == pMsg->FourCharId) {
      h.pfHandle(pMsg->dbValue);
      return;
    }
  }
}

void T_RADAR_SERVER_vSetDefaultValues() {
  U_RADAR_SERVER_vOnRadarData(512, 1024, 4, 4);
  U_RADAR_SERVER_vOnSetTransferMode(0x22);
  U_RADAR_SERVER_vOnSetImageSize(480);
  U_RADAR_SERVER_vOnDefaultUnknown_62();
  U_RADAR_SERVER_vOnAntennaRotationSpeed(0);
  U_RADAR_SERVER_vOnDemoMode();
  U_RADAR_SERVER_vOnBroadcastSetting();
  U_RADAR_SERVER_vOnDefaultUnknown_9b();
  U_RADAR_SERVER_vOnDefaultUnknown_fb();
  U_RADAR_SERVER_vOnDefaultUnknown_fc();
}

void T_RADAR_SERVER_vSetupForTransmission() {
  const RADAR_SERVER_STATE& s = S();
  U_RADAR_SERVER_vOnAutoGainPreset();
  U_RADAR_SERVER_vOnManualGainPreset();
  U_RADAR_SERVER_vOnAutoSTCPreset();
  U_RADAR_SERVER_vOnManualSTCPreset();
  U_RADAR_SERVER_vOnHarborSTCPreset();
  U_RADAR_SERVER_vOnSTCCurvePreset();
  U_RADAR_SERVER_vOnMainBangSuppression(s.u32MainBangSuppression);
  U_RADAR_SERVER_vOnUnknown1();
  U_RADAR_SERVER_vOnRadarData(512, 1024, 4, 4);
  U_RADAR_SERVER_vOnSetTransferMode(0x22);
  U_RADAR_SERVER_vOnSetImageSize(480);
  U_RADAR_SERVER_vOnSetPulseWidth(0);
  U_RADAR_SERVER_vOnSetOpRange(T_RADAR_SERVER_u32ClampRangeIdx(s.u32RangeIdx, s.u32MaxOperationRange));
  U_RADAR_SERVER_vOnManualTuneEnd();
  U_RADAR_SERVER_vOnSetIR(s.u32IR);
  U_RADAR_SERVER_vOnEXPOnOff();
  U_RADAR_SERVER_vOnDirectionMode();
  U_RADAR_SERVER_vOnBearing();
  U_RADAR_SERVER_vOnTrailSetting();
  U_RADAR_SERVER_vOnBroadcastSetting();
  U_RADAR_SERVER_vOnAutoGain();
  U_RADAR_SERVER_vOnAutoSTC_FTC();
  U_RADAR_SERVER_vOnSetGain(static_cast<int>(s.u32Gain));
  U_RADAR_SERVER_vOnSetSTC(static_cast<int>(s.u32STC));
  U_RADAR_SERVER_vOnSetFTC(s.u32FTC);
  U_RADAR_SERVER_vOnTriggerDelay(s.u32TriggerDelay);
  U_RADAR_SERVER_vOnHeadingLineAdjustment(s.u32HeadingLineAdjustment);
  T_RADAR_SERVER_vSetRadarState(RADAR_STATE_READY);
  vSendSector();
}

void T_RADAR_SERVER_vOnTimedTransmissionTimer() {
  RADAR_SERVER_STATE& s = S();
  if (!T_RADAR_SERVER_bTimerRunning(SEMA_TIMER_RADAR_XMIT)) return;
  const BOOLEAN bWasTransmitting = s.bTimedTransmissionOn;
  if (s.u32SystemState == STATE_NORMAL_RUN) {
    if (bWasTransmitting) {
      (void)U_RADAR_SERVER_bStopTransmission();
      T_RADAR_vLoadStandbyMessageLayer(TRUE);
    } else {
      U_RADAR_SERVER_vStartTransmission();
      T_RADAR_vLoadStandbyMessageLayer(FALSE);
    }
  }
  T_RADAR_SERVER_vStartTimedTransmissionTimer(
      u32TimerMs(bWasTransmitting ? s.u32TimedTransmissionPause : s.u32TimedTransmissionOn));
  s.bTimedTransmissionOn = s.bTransmissionOn = bWasTransmitting ? FALSE : TRUE;
}
