// One ping through the processing task: refusal of what cannot be indexed,
// recording, filtering and noise cut-off, the two gain passes, the transducer
// depth offset, noise removal, the bottom search and depth keys, the depth
// publication and ping rate, the fish scan, accumulation, the descriptor's
// return and the column decision. The working buffers are static and belong
// to this thread; no memory is allocated per ping.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "generated/g_queues.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "platform/t_mmc_record.h"
#include "platform/u_reset.h"
#include "runtime/l_clock.h"
#include "runtime/l_queue.h"
#include "runtime/runtime_error.h"
#include "runtime/system_state.h"
#include "sonar/s_depth.h"
#include "sonar/s_depthalarm.h"
#include "sonar/s_filter.h"
#include "sonar/s_fishid.h"
#include "sonar/s_tvg.h"
#include "sonar/t_n_process_depth.h"
#include "sonar/t_n_process_int.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/t_n_history.h"
#include "sonar_view/t_n_history_upkeep.h"
#include "ui/u_convert.h"

namespace {

constexpr U8 DEFAULT_SUPPRESSION_LEVEL = 5;
constexpr U32 TRANSDUCER_QVII = 11;
constexpr U32 TRANSDUCER_455_DOWN = 15;
constexpr U32 TVG_SCALE_FULL = 0;
constexpr U32 TVG_SCALE_LF_VIEW = 308;
constexpr U32 TVG_SCALE_NONE = 1;
constexpr float AVERAGING_DEPTH_M = 50.0f;
constexpr U32 AVERAGING_COUNT_MAX = 13;
constexpr U32 AVERAGING_COUNT_ON = 5;
constexpr float OFFSET_DEAD_BAND_M = 0.03f;
constexpr double METRES_TO_FEET = 3.2808333290409095;
constexpr U32 NOISE_STEP_MAX = 20;
constexpr U32 NOISE_SPREAD_FAST = 20;
constexpr U32 NOISE_FILTER_STRONGEST = 125;
constexpr float SALT_START_SHARE = 0.05f;
constexpr float SALT_START_MAX_M = 22.0f;
constexpr float SALT_LONG_PING_M = 60.96f;       // 200 ft
constexpr float SALT_DEEP_START_M = 3.048f;      // 10 ft
constexpr float SALT_SHALLOW_START_M = 0.6096f;  // 2 ft
constexpr float SSF5_BEAM2_MIN_M = 5.0f;
constexpr float SSF5_BEAM3_MAX_M = 6.0f;
constexpr U32 FREQUENCY_50KHZ = 50000;
constexpr U32 DEPTH_KEY_TIMEOUT_S = 2;
constexpr U32 IDEP_TIMEOUT_S = 6;

U8 s_u8TemporaryStore[MAX_SAMPLES_PER_PING];
U8 s_u8ExpAveragedData[MAX_SAMPLES_PER_PING];
U8 s_u8TmpTvgData[MAX_SAMPLES_PER_PING];
U8 s_u8PreviousRawData[SONAR_BEAMS][MAX_SAMPLES_PER_PING];
float s_fPreviousNoiseCutoff[SONAR_BEAMS];
U32 s_u32ThresholdCntForExpAvg[SONAR_BEAMS];
FISH_TARGET_LIST FishTargetList;

U32 (*s_pfClock)() = nullptr;

U32 u32MicrosOf(float fMetres) {
  return fMetres > 0.0f ? static_cast<U32>(fMetres * 2000000.0 / g_u32SpeedOfSoundInWater) : 0;
}
float fMetresOf(U32 u32Micros) { return static_cast<float>(g_u32SpeedOfSoundInWater * 5e-7 * u32Micros); }

// Beams whose data are copied rather than peak-held, and which find no fish.
bool bCopyMode(BEAM b, U32 t) {
  return ((b == BEAM_IMAGING_LEFT || b == BEAM_IMAGING_RIGHT) && S_TRANSDUCER_bIsSideLooking(t)) ||
         (b == BEAM_IMAGING_RIGHT && S_TRANSDUCER_bIsDownLooking(t));
}

bool bSuppression(BEAM b, U32 t) { return b <= BEAM_200 || (b == BEAM_IMAGING_LEFT && S_TRANSDUCER_bIsDownLooking(t)); }

// The first check of every ping: what can be indexed and divided by.
bool bUsable(const PING_DESCRIPTOR* p) {
  return p->Beam < SONAR_BEAMS && p->u32SamplePeriodMicroSeconds != 0 &&
         p->u32NumberOfSamples <= MAX_SAMPLES_PER_PING && p->pu8RawSonarData != nullptr && p->pu8TvgdData != nullptr;
}

void vReturnDescriptor(PING_DESCRIPTOR* p) {
  if (L_QUEUE_Put(Q_PING, &p) != lsSUCCESS) {
    ERROR_error("t_n_process", __LINE__, "Couldn't return descriptor to queue");
    U_RESET_vReset();
  }
}

// Both gain passes of a ping.
void vGain(PING_DESCRIPTOR* p) {
  PROCESS_TASK_STATE& s = g_sProcess;
  const BEAM b = p->Beam;
  const U32 t = p->u8Transducer;
  const auto eWater = static_cast<WATER_TYPE>(s.u32WaterType);
  U32 u32Level = DEFAULT_SUPPRESSION_LEVEL;
  (void)H_DATABASE_bFetchU32(KEY_SSCL, &u32Level);
  const U8 u8Level = static_cast<U8>(std::min<U32>(u32Level, 255));
  const BOOLEAN bSuppress = bSuppression(b, t) ? TRUE : FALSE;
  const bool bAveraging = s.bExpAverageSelect && b <= BEAM_200;
  const U8* pFirst = bAveraging ? s_u8ExpAveragedData : s_u8TemporaryStore;
  if (b == BEAM_IMAGING_RIGHT && S_TRANSDUCER_bIsDownLooking(t)) pFirst = s_u8TemporaryStore;
  S_TVG_TvgRawSonar(p, pFirst, p->pu8TvgdData, u8Level, bSuppress, eWater, TVG_SCALE_FULL);

  const bool bSideImaging =
      (b == BEAM_IMAGING_LEFT || b == BEAM_IMAGING_RIGHT) && (S_TRANSDUCER_bIsSideLooking(t));
  if (bSideImaging || (b == BEAM_IMAGING_RIGHT && S_TRANSDUCER_bIsDownLooking(t))) return;
  U32 u32Scale = TVG_SCALE_FULL;
  if (b != BEAM_IMAGING_RIGHT && !s.bSelectTvgView) u32Scale = b == BEAM_LF ? TVG_SCALE_LF_VIEW : TVG_SCALE_NONE;
  U32& u32Count = s_u32ThresholdCntForExpAvg[b];
  if (s.fCurrentDepth > AVERAGING_DEPTH_M) {
    u32Count = std::min(u32Count + 1, AVERAGING_COUNT_MAX);
  } else {
    u32Count = u32Count > AVERAGING_COUNT_ON ? u32Count - 1 : 0;
  }
  const U8* pSecond = bAveraging && u32Count > AVERAGING_COUNT_ON ? s_u8ExpAveragedData : s_u8TemporaryStore;
  S_TVG_TvgRawSonar(p, pSecond, s_u8TmpTvgData, u8Level, bSuppress, eWater, u32Scale);
}

void vShiftDeeper(U8* pu8, U32 u32Count, U32 n) {
  if (n >= MAX_SAMPLES_PER_PING) {
    memset(pu8, 0, MAX_SAMPLES_PER_PING);
    return;
  }
  const U32 u32Kept = std::min(u32Count, MAX_SAMPLES_PER_PING - n);
  memmove(pu8 + n, pu8, u32Kept);
  memset(pu8, 0, n);
}

void vShiftShallower(U8* pu8, U32 u32Count, U32 n) {
  if (n >= MAX_SAMPLES_PER_PING) {
    memset(pu8, 0, MAX_SAMPLES_PER_PING);
  } else if (n >= u32Count) {
    memset(pu8, 0, u32Count);
  } else {
    memmove(pu8, pu8 + n, u32Count - n);
    memset(pu8 + u32Count - n, 0, n);
  }
}

// The beam's own depth, published, or the best depth of the others.
void vDepth(PING_DESCRIPTOR* p, float fOffsetMetres) {
  PROCESS_TASK_STATE& s = g_sProcess;
  const BEAM b = p->Beam;
  const U32 t = p->u8Transducer;
  const bool bOwnDepth =
      b <= BEAM_200 || (S_TRANSDUCER_bIsDownLooking(t) && s.u32DigitalDepthSource == 0 &&
                        (b == BEAM_IMAGING_RIGHT || (b == BEAM_IMAGING_LEFT && s.fcidSideViewFreq == KEY_SSF5)));
  if (!bOwnDepth) {
    p->fDepthMetres = fSelectBestDepth();
    return;
  }
  const FOURCHARID fcidKey = b == BEAM_200 ? KEY_IDE2 : (t == TRANSDUCER_455_DOWN ? KEY_IDE4 : KEY_IDE8);
  float fDepth;
  if (p->bSimulated) {
    fDepth = p->fDepthMetres + fOffsetMetres;
  } else {
    const U32 u32PingMicros = p->u32NumberOfSamples * p->u32SamplePeriodMicroSeconds;
    U32 u32Start;
    if (s.u32WaterType == WATER_SALT_DEEP) {
      if (s.fLowerDepth > 0.0f) {
        u32Start = u32MicrosOf(std::min(SALT_START_SHARE * s.fLowerDepth, SALT_START_MAX_M));
      } else {
        u32Start =
            u32MicrosOf(u32PingMicros > u32MicrosOf(SALT_LONG_PING_M) ? SALT_DEEP_START_M : SALT_SHALLOW_START_M);
      }
    } else {
      u32Start = u32MicrosOf(H_KEY_tStored(KEY_SSSD, 0.3048f));
    }
    fDepth = fMetresOf(S_DEPTH_u32FindDepth(p, u32Start, u32PingMicros));
  }
  if (s.u32SystemState == STATE_PLAYBACK && s.bReverseScroll) {
    float afDepth[SONAR_BEAMS] = {};
    if (b <= BEAM_200 && fDepth > 0.0f) afDepth[b] = fDepth;
    p->fDepthMetres = T_N_PROCESS_fSelectBestDepthInMeters(afDepth[BEAM_200], afDepth[BEAM_LF], -1.0f);
    return;
  }
  if (s.fcidSideViewFreq == KEY_SSF5 && ((b == BEAM_IMAGING_LEFT && fDepth <= SSF5_BEAM2_MIN_M) ||
                                         (b == BEAM_IMAGING_RIGHT && fDepth > SSF5_BEAM3_MAX_M))) {
    p->fDepthMetres = 0.0f;
    return;
  }
  (void)H_DATABASE_bUpdateEverythingFloat(fcidKey, fDepth, P_NORMAL, D_DEPTH, nullptr, DEPTH_KEY_TIMEOUT_S);
  p->fDepthMetres = fSelectBestDepth();
  T_N_PROCESS_vUpdateDepthInDatabase(p->fDepthMetres);
}

// The average period between 200 kHz pings, into CSPT.
void vPingRate() {
  PROCESS_TASK_STATE& s = g_sProcess;
  const U32 u32Now = T_N_PROCESS_u32Now();
  if (!s.bRateStarted) {
    // No earlier ping to measure from: an uptime is no ping period.
    s.bRateStarted = TRUE;
    s.u32LastRateTimeMs = u32Now;
    return;
  }
  const U32 u32Period = u32Now - s.u32LastRateTimeMs;
  s.u32LastRateTimeMs = u32Now;
  s.u32PeriodSum = s.u32PeriodSum - s.s_au32LastPeriod[s.u32NextPeriodSlot] + u32Period;
  s.s_au32LastPeriod[s.u32NextPeriodSlot] = u32Period;
  s.u32NextPeriodSlot = (s.u32NextPeriodSlot + 1) % PING_RATE_PERIODS;
  U32 u32Average = s.u32PeriodSum / PING_RATE_PERIODS;
  if (static_cast<U64>(u32Period) * 2 > static_cast<U64>(u32Average) * 3 ||
      u32Period < s.u32PeriodSum / (2 * PING_RATE_PERIODS)) {
    for (U32& u32 : s.s_au32LastPeriod) u32 = u32Period;
    s.u32PeriodSum = u32Period * PING_RATE_PERIODS;
    u32Average = u32Period;
  }
  (void)H_DATABASE_bUpdateEverythingU32(KEY_CSPT, u32Average, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}

// The ping's fish: the simulator's list as it came (moved with the data),
// or those found in the echo while the noise is under the beam's cut-off.
void vFish(const PING_DESCRIPTOR* p, S32 s32Shift) {
  PROCESS_TASK_STATE& s = g_sProcess;
  const BEAM b = p->Beam;
  FishTargetList.u8NumberOfTargets = 0;
  FishTargetList.bSimulatedFishList = FALSE;
  if (p->bSimulated) {
    if (!T_N_PROCESS_bTakeFishList(&FishTargetList, &p->SimulatedFishList)) ++s.u32RejectedFishLists;
    U32 u32Kept = 0;
    for (U32 k = 0; k < FishTargetList.u8NumberOfTargets; ++k) {
      FISH_TARGET t = FishTargetList.target[k];
      const S64 s64Depth = static_cast<S64>(t.u32DepthInSamples) + s32Shift;
      if (s64Depth < 0) continue;  // moved above the transducer with the data
      t.u32DepthInSamples = static_cast<U32>(s64Depth);
      FishTargetList.target[u32Kept++] = t;
    }
    FishTargetList.u8NumberOfTargets = static_cast<U8>(u32Kept);
    return;
  }
  if (bCopyMode(b, p->u8Transducer)) return;
  U32 u32Cutoff = s.u32FishCutoff455;
  if (b == BEAM_LF) u32Cutoff = p->u32TransmitFrequencyHertz == FREQUENCY_50KHZ ? s.u32FishCutoff50 : s.u32FishCutoff83;
  if (b == BEAM_200) u32Cutoff = s.u32FishCutoff200;
  if (p->u8PeakNoiseLevel >= u32Cutoff) return;
  S_FISHID_vScanForFish(&FishTargetList, p, static_cast<WATER_TYPE>(s.u32WaterType),
                        static_cast<U8>(std::min<U32>(s.u32FishSensitivity, 10)));
}

}  // namespace

U32 vFilterSonarData(PING_DESCRIPTOR* pPing) {
  PROCESS_TASK_STATE& s = g_sProcess;
  const BEAM b = pPing->Beam;
  const U32 n = pPing->u32NumberOfSamples;
  U32 u32Strength = 0;
  (void)H_DATABASE_bFetchU32(pPing->u8Transducer == TRANSDUCER_QVII ? KEY_YSNU : KEY_YSNF, &u32Strength);
  const U32 u32Lowest = H_KEY_tStored(KEY_SSZC, 0);
  U32 u32Cutoff;
  if (u32Strength > 0) {
    const double dNoise = pPing->u8NoiseLevel;
    const double dSpread = static_cast<double>(pPing->u8PeakNoiseLevel) - dNoise;
    const S32 s32Target = static_cast<S32>(dNoise + u32Strength * 0.02 * dSpread);
    S32 s32Step = static_cast<S32>(s32Target - s_fPreviousNoiseCutoff[b]);
    if (s32Step > static_cast<S32>(NOISE_STEP_MAX)) s32Step = NOISE_STEP_MAX;
    double dGain = 0.6;
    if (s32Step <= 0) {
      dGain = 0.04;
    } else if (dSpread > NOISE_SPREAD_FAST) {
      dGain = 0.15;
    } else if (u32Strength == NOISE_FILTER_STRONGEST) {
      dGain = 0.9;
    }
    s_fPreviousNoiseCutoff[b] = static_cast<float>(s_fPreviousNoiseCutoff[b] + s32Step * dGain);
    const S32 s32Cutoff = std::max<S32>(static_cast<S32>(s_fPreviousNoiseCutoff[b]), 0);
    u32Cutoff = std::max(static_cast<U32>(s32Cutoff), u32Lowest);
    S_FILTER_v2of2Filter(n, pPing->pu8RawSonarData, s_u8PreviousRawData[b], s_u8TemporaryStore);
    if (b <= BEAM_200) s.bExpAverageSelect = TRUE;
  } else {
    s_fPreviousNoiseCutoff[b] = 0.0f;
    u32Cutoff = u32Lowest;
    memcpy(s_u8TemporaryStore, pPing->pu8RawSonarData, n);
    memcpy(s_u8PreviousRawData[b], pPing->pu8RawSonarData, n);
    s.bExpAverageSelect = FALSE;
  }
  if (b <= BEAM_200) {
    S_FILTER_vGetExponentialAverageData(n, b, s_u8TemporaryStore, s_u8ExpAveragedData,
                                        static_cast<U8>(std::min<U32>(s.u32ExpAverageFactor, 255)));
  }
  return u32Cutoff;
}

S32 T_N_PROCESS_s32ApplyDepthOffset(PING_DESCRIPTOR* pPing, U8* pu8SecondPass, float fOffsetMetres) {
  pPing->fDepthOffsetFeet = fOffsetMetres > 0.0f ? static_cast<float>(fOffsetMetres * METRES_TO_FEET) : 0.0f;
  if (std::fabs(fOffsetMetres) <= OFFSET_DEAD_BAND_M || pPing->u32SamplePeriodMicroSeconds == 0) return 0;
  const U32 e = pPing->u32SamplePeriodMicroSeconds;
  const U64 u64Micros = static_cast<U64>(std::fabs(fOffsetMetres) * 2000000.0 / g_u32SpeedOfSoundInWater);
  const U32 n = static_cast<U32>(std::min<U64>((u64Micros + e / 2) / e, MAX_SAMPLES_PER_PING));
  U8* apBuffers[] = {pPing->pu8RawSonarData, pPing->pu8TvgdData, pu8SecondPass};
  const U32 u32Count = pPing->u32NumberOfSamples;
  if (fOffsetMetres > 0.0f) {
    for (U8* pu8 : apBuffers) vShiftDeeper(pu8, u32Count, n);
    pPing->u32NumberOfSamples = std::min(u32Count + n, MAX_SAMPLES_PER_PING);
    return static_cast<S32>(n);
  }
  for (U8* pu8 : apBuffers) vShiftShallower(pu8, u32Count, n);
  pPing->u32NumberOfSamples = n >= u32Count ? 0 : u32Count - n;
  return -static_cast<S32>(n);
}

BOOLEAN T_N_PROCESS_bTakeFishList(FISH_TARGET_LIST* pDest, const FISH_TARGET_LIST* pSource) {
  pDest->u8NumberOfTargets = 0;
  pDest->bSimulatedFishList = FALSE;
  if (pSource->u8NumberOfTargets > MAX_FISH_TARGETS) return FALSE;
  for (U32 k = 0; k < pSource->u8NumberOfTargets; ++k) {
    const FISH_TARGET& t = pSource->target[k];
    if (t.u8Size > FISH_SIZE_LARGE || t.beam >= SONAR_BEAMS) return FALSE;
  }
  for (U32 k = 0; k < pSource->u8NumberOfTargets; ++k) {
    pDest->target[k] = pSource->target[k];
    pDest->target[k].pPreviousInstance = nullptr;
  }
  pDest->u8NumberOfTargets = pSource->u8NumberOfTargets;
  pDest->bSimulatedFishList = pSource->bSimulatedFishList ? TRUE : FALSE;
  return TRUE;
}

const U8* T_N_PROCESS_pu8SecondPassData() { return s_u8TmpTvgData; }

void T_N_PROCESS_vProcessPing(PING_DESCRIPTOR* pPing) {
  if (pPing == nullptr) return;
  PROCESS_TASK_STATE& s = g_sProcess;
  if (!bUsable(pPing)) {
    ++s.u32RejectedPings;
    vReturnDescriptor(pPing);
    return;
  }
  if (pPing->bIsLocal && !s.bSonarEnabled) {
    vReturnDescriptor(pPing);
    return;
  }
  if (s.bRecordSonarActive) T_MMC_vSaveRawDataToMMC(pPing);
  if (s.bPrepareForPlayback && pPing->u32PingIndex != 0) {
    T_N_HISTORY_vPrepareForPlayback();
    s.bPrepareForPlayback = FALSE;
  }
  const BEAM b = pPing->Beam;
  const U8 u8Transducer = pPing->u8Transducer;
  if (pPing->u8TransmitCycles != 0) {
    const U32 u32Cutoff = vFilterSonarData(pPing);
    vGain(pPing);
    float fOffset = 0.0f;
    (void)H_DATABASE_bFetchFloat(KEY_YDPO, &fOffset);
    const S32 s32Shift = T_N_PROCESS_s32ApplyDepthOffset(pPing, s_u8TmpTvgData, fOffset);
    if (u32Cutoff != 0) {
      S_FILTER_vNoiseRemoval(pPing->u32NumberOfSamples, pPing->pu8RawSonarData, s_u8TmpTvgData, s_u8TmpTvgData,
                             static_cast<U8>(std::min<U32>(u32Cutoff, 255)));
    }
    vDepth(pPing, fOffset);
    if (b == BEAM_200) vPingRate();
    vFish(pPing, s32Shift);
    const bool bCopy = bCopyMode(b, u8Transducer);
    const bool bSecondPass = b <= BEAM_200 || (b == BEAM_IMAGING_LEFT && S_TRANSDUCER_bIsDownLooking(u8Transducer));
    T_N_PROCESS_vAccumulate(pPing, &FishTargetList, bSecondPass ? s_u8TmpTvgData : pPing->pu8TvgdData,
                            bCopy ? TRUE : FALSE);
  }
  const U32 u32TimeStamp = pPing->u32TimeStampMilliSeconds;
  if (b <= BEAM_200) s.u32LastProcessed2DBeam = b;
  vReturnDescriptor(pPing);  // the descriptor is the pool's from here on

  if (s.u32RefillAccumulatorBeams != 0) {
    --s.u32RefillAccumulatorBeams;
    return;
  }
  const bool bPlayback = s.u32SystemState == STATE_PLAYBACK;
  if (!bCheckAddColumns(b, 0, u8Transducer) && !bPlayback) return;
  if (b >= BEAM_IMAGING_LEFT && s.bJiggingModeOn && H_KEY_tStored(KEY_YST3, 0) != 0 &&
      s.u32LastProcessed2DBeam != BEAM_200) {
    return;
  }
  vAddNewColumns(u32TimeStamp, b, u8Transducer);
}

void T_N_PROCESS_vUpdateDepthInDatabase(float fDepthInMetres) {
  PROCESS_TASK_STATE& s = g_sProcess;
  const U32 u32Now = T_N_PROCESS_u32Now();
  if (s.bDepthPublished && u32Now - s.u32LastDepthPublishMs < DEPTH_PUBLISH_INTERVAL_MS) return;
  const bool bPlayback = s.u32SystemState == STATE_PLAYBACK;
  if (!bPlayback) {
    s.u32LastDepthPublishMs = u32Now;
    s.bDepthPublished = TRUE;
  }
  const float fValue = static_cast<float>(dConvertToInternal(fDepthInMetres, D_DEPTH, U_METRES));
  if (!(fValue > 0.0f)) return;
  (void)H_DATABASE_bUpdateEverythingFloat(KEY_IDEP, fValue, P_NORMAL, D_DEPTH, nullptr,
                                          bPlayback ? DB_NEVER_TIMES_OUT : IDEP_TIMEOUT_S);
  if (bPlayback) {
    s.u32LastDepthPublishMs = u32Now;
    s.bDepthPublished = TRUE;
  }
  s.fCurrentDepth = fDepthInMetres;
  S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_LOCAL_DEPTH, fValue, s.fLocalAlarmSetPoint);
}

void T_N_PROCESS_vSetClock(U32 (*pfMillis)()) { s_pfClock = pfMillis; }

U32 T_N_PROCESS_u32Now() { return s_pfClock != nullptr ? s_pfClock() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

void T_N_PROCESS_vInitFilterState() {
  memset(s_u8PreviousRawData, 0, sizeof s_u8PreviousRawData);
  for (U32 b = 0; b < SONAR_BEAMS; ++b) {
    s_fPreviousNoiseCutoff[b] = 0.0f;
    s_u32ThresholdCntForExpAvg[b] = 0;
  }
}
