// Beam accumulators: each beam folds its pings into a display column (the
// larger sample wins where pings overlap) until the column pipeline collects
// it; the Nowscan strip keeps the latest ping alone. Every access takes the
// beam's own mutex (RES_ACC_83, RES_ACC_200, RES_ACC_455_L, RES_ACC_455_R),
// one at a time and never two at once; the fish merge takes RES_FISHID inside
// it. The processing task writes; the column pipeline (same thread), the
// history code and the view task's Nowscan strip read and empty.
#include <algorithm>
#include <cstring>

#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_sonar.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "sonar/s_fishid.h"
#include "sonar/s_fresamp.h"
#include "sonar/t_n_process_int.h"

RETURN_ACCUMULATOR Accumulator[SONAR_BEAMS];

namespace {

constexpr MUTEX s_aResource[SONAR_BEAMS] = {RES_ACC_83, RES_ACC_200, RES_ACC_455_L, RES_ACC_455_R};
constexpr U32 SMOOTHING_SHIFT = 3;  // new + 7 x old, over 8
constexpr U32 NOISE_FLAG_DECAY_MS = 500;
constexpr U32 NOISE_FLAG_SET_MARGIN = 25;
constexpr U32 s_au32NoiseThreshold[SONAR_BEAMS] = {145, 255, 255, 255};

// The damped noise measure of each beam and its flag; under the beam's lock.
struct NOISE_FLAG {
  U32 u32Damped;
  U32 u32LastMs;
  BOOLEAN bTooHigh;
};
NOISE_FLAG s_aNoise[SONAR_BEAMS];

void vEmpty(RETURN_ACCUMULATOR& a) {
  a.u32NumberOfSamples[0] = a.u32NumberOfSamples[1] = 0;
  a.bNoiseTooHigh[0] = a.bNoiseTooHigh[1] = FALSE;
  a.FishTargetList.u8NumberOfTargets = 0;
  a.FishTargetList.bSimulatedFishList = FALSE;
  a.u32TimeStamp = 0;
  a.u32PingIndex = 0;
}

// The part of a buffer from an offset: its start and extent (0 past the end).
struct SPAN {
  const U8* p;
  U32 u32Extent;
};
SPAN sFrom(const U8* pu8, U32 u32Samples, U32 u32Offset) {
  if (u32Offset >= u32Samples) return {pu8, 0};
  return {pu8 + u32Offset, u32Samples - u32Offset};
}

// Through the plan when one is given (the beam's lock held).
void vResample(const U8* pu8Buffer, U32 u32Samples, U32 u32Offset, U32 u32ToUse, U8* pu8Out, U32 u32OutSize,
               FRESAMPLE_PLAN* pPlan = nullptr) {
  if (pu8Out == nullptr || u32OutSize == 0) return;
  const SPAN span = sFrom(pu8Buffer, u32Samples, u32Offset);
  if (pPlan != nullptr) {
    S_FRESAMPLE_vResampleByPlan(pPlan, span.p, u32ToUse, span.u32Extent, pu8Out, u32OutSize);
  } else {
    S_FRESAMPLE_vFastResample(span.p, u32ToUse, span.u32Extent, pu8Out, u32OutSize);
  }
}

// The column store's heading: the compass (ICHT, else IHDC), else the GPS
// (IHDG), else none.
void vStoreHeading(TSU_STORE_COLUMN* pColumn) {
  float f = 0.0f;
  BOOLEAN bValid = FALSE;
  pColumn->HeadingSource = HEADING_SOURCE_NO_DATA;
  pColumn->fHeadingTrueDegrees = 0.0f;
  if ((H_DATABASE_bFetchFloat(KEY_ICHT, &f, &bValid) && bValid) ||
      (H_DATABASE_bFetchFloat(KEY_IHDC, &f, &bValid) && bValid)) {
    pColumn->HeadingSource = HEADING_SOURCE_COMPASS;
    pColumn->fHeadingTrueDegrees = f;
  } else if (H_DATABASE_bFetchFloat(KEY_IHDG, &f, &bValid) && bValid) {
    pColumn->HeadingSource = HEADING_SOURCE_GPS;
    pColumn->fHeadingTrueDegrees = f;
  }
}

// Writes the collected buffer into the store column; the factor it used.
U32 u32Store(const RETURN_ACCUMULATOR& a, U32 u32Buffer, TSU_STORE_COLUMN* pColumn) {
  const U32 u32Samples = a.u32NumberOfSamples[u32Buffer];
  if (pColumn->au8Data == nullptr || pColumn->u32TSUDataLength == 0) return 0;
  const U32 u32Factor = std::max<U32>(1, (u32Samples + pColumn->u32TSUDataLength - 1) / pColumn->u32TSUDataLength);
  pColumn->u8SampleFactor = static_cast<U8>(std::min<U32>(u32Factor, 255));
  pColumn->u32SamplesInStore = u32Samples / u32Factor;
  S_FRESAMPLE_vFastResample(a.pu8Data[u32Buffer], u32Samples, u32Samples, pColumn->au8Data, pColumn->u32SamplesInStore);
  pColumn->Location = a.Location;
  pColumn->fDepthMetres = a.fDepthMetres;
  pColumn->u32SmoothedDepthInSamples = a.u32SmoothedDepthInSamples;
  pColumn->bNoiseTooHighForBlend = a.bNoiseTooHigh[u32Buffer];
  pColumn->u32TimeStamp = a.u32TimeStamp;
  pColumn->u32PingIndex = a.u32PingIndex;
  vStoreHeading(pColumn);
  return u32Factor;
}

}  // namespace

void T_N_PROCESS_vInitAccumulators() {
  for (U32 b = 0; b < SONAR_BEAMS; ++b) {
    RETURN_ACCUMULATOR& a = Accumulator[b];
    a.Resource = s_aResource[b];
    L_MUTEX_GUARD guard(a.Resource);
    vEmpty(a);
    a.Location = SONAR_PING_LOCATION{};
    a.fDepthMetres = 0.0f;
    a.u32DepthInSamples = 0;
    a.u32SmoothedDepthInSamples = 0;
    a.u8Use = 0;
    a.u32NowscanSamples = 0;
    s_aNoise[b] = NOISE_FLAG{};
  }
}

void T_N_PROCESS_vAccumulate(const PING_DESCRIPTOR* pPing, const FISH_TARGET_LIST* pFish, const U8* pu8Source,
                             BOOLEAN bCopyMode) {
  const BEAM b = pPing->Beam;
  if (b >= SONAR_BEAMS) return;
  RETURN_ACCUMULATOR& a = Accumulator[b];
  const U32 n = std::min(pPing->u32NumberOfSamples, MAX_SAMPLES_PER_PING);
  const U32 u32Depth = S_SONAR_u32DepthToSample(pPing->fDepthMetres, g_u32SpeedOfSoundInWater);
  {
    L_MUTEX_GUARD guard(a.Resource);
    const U32 u = a.u8Use & 1u;
    U8* pu8Data = a.pu8Data[u];
    if (bCopyMode) {
      memcpy(pu8Data, pu8Source, n);
      a.u32NumberOfSamples[u] = n;
      a.u32SmoothedDepthInSamples = u32Depth;
      a.u32TimeStamp = pPing->u32TimeStampMilliSeconds;
      a.u32PingIndex = pPing->u32PingIndex;
    } else {
      const U32 u32Overlap = std::min(n, a.u32NumberOfSamples[u]);
      for (U32 i = 0; i < u32Overlap; ++i) pu8Data[i] = std::max(pu8Data[i], pu8Source[i]);
      if (n > u32Overlap) memcpy(pu8Data + u32Overlap, pu8Source + u32Overlap, n - u32Overlap);
      a.u32NumberOfSamples[u] = std::max(n, a.u32NumberOfSamples[u]);
      if (pPing->bSimulated || a.u32SmoothedDepthInSamples == 0) {
        a.u32SmoothedDepthInSamples = u32Depth;
      } else if (u32Depth != 0) {
        a.u32SmoothedDepthInSamples = (u32Depth + 7 * a.u32SmoothedDepthInSamples) >> SMOOTHING_SHIFT;
      }
      S_FISHID_vMergeFishTargetLists(&a.FishTargetList, pFish);
      if (a.u32TimeStamp == 0) a.u32TimeStamp = pPing->u32TimeStampMilliSeconds;
      if (a.u32PingIndex == 0) a.u32PingIndex = pPing->u32PingIndex;
    }
    memcpy(a.pu8NowscanData, pu8Source, n);
    a.u32NowscanSamples = n;
    a.Location = pPing->Location;
    a.fDepthMetres = pPing->fDepthMetres;
    a.u32DepthInSamples = u32Depth;
    if (s_aNoise[b].bTooHigh) a.bNoiseTooHigh[u] = TRUE;
  }
  U32 u32NowscanBeam = 0;
  if (H_DATABASE_bFetchU32(KEY_CSRB, &u32NowscanBeam) && u32NowscanBeam == b) (void)L_SEMA_Signal(SEMA_NOWSCAN);
}

void T_N_PROCESS_vBlankAccumulator(BEAM Beam) {
  if (Beam >= SONAR_BEAMS) return;
  RETURN_ACCUMULATOR& a = Accumulator[Beam];
  L_MUTEX_GUARD guard(a.Resource);
  vEmpty(a);
  a.u8Use = 0;
}

ACCUMULATOR_STATUS T_N_PROCESS_eGetDataForDisplay(const COLUMN_REQUEST& r) {
  const BEAM Beam = r.Beam;
  BOOLEAN bNoiseDummy = FALSE;
  BOOLEAN* pbNoise = r.pbNoiseTooHigh != nullptr ? r.pbNoiseTooHigh : &bNoiseDummy;
  if (Beam >= SONAR_BEAMS) return ACCUMULATOR_HAD_NO_DATA;
  RETURN_ACCUMULATOR& a = Accumulator[Beam];
  L_MUTEX_GUARD guard(a.Resource);
  if (a.u8Use > 1) {
    log_me("T_N_PROCESS: accumulator %u fill buffer %u", Beam, a.u8Use);
    *pbNoise = TRUE;
    return ACCUMULATOR_HAD_NO_DATA;
  }
  const U32 u = a.u8Use;
  const U32 o = 1 - u;
  const bool bNew = a.u32NumberOfSamples[u] != 0;
  U32 x = u;
  if (bNew) {
    *pbNoise = a.bNoiseTooHigh[u];
  } else {
    *pbNoise = a.bNoiseTooHigh[o];
    if (!r.bForceResample) {
      a.FishTargetList.u8NumberOfTargets = 0;
      a.FishTargetList.bSimulatedFishList = FALSE;
      a.u32TimeStamp = 0;
      a.u32PingIndex = 0;
      return a.u32NumberOfSamples[o] == 0 ? ACCUMULATOR_HAD_NO_DATA : ACCUMULATOR_HAD_NO_NEW_DATA;
    }
    x = o;
  }
  const U32 u32Samples = a.u32NumberOfSamples[x];
  if (r.pTsuStore != nullptr) {
    const U32 u32Factor = u32Store(a, x, r.pTsuStore);
    const COLUMN_DESTINATION& d = r.sDisplay;
    if (d.pu8Dest != nullptr && u32Factor != 0) {
      vResample(r.pTsuStore->au8Data, r.pTsuStore->u32SamplesInStore, d.u32InputOffset / u32Factor,
                d.u32InputSamples / u32Factor, d.pu8Dest, d.u32Size, &a.aPlan[0]);
    }
  }
  const COLUMN_DESTINATION& z = r.sZoom;
  vResample(a.pu8Data[x], u32Samples, z.u32InputOffset, z.u32InputSamples, z.pu8Dest, z.u32Size, &a.aPlan[1]);
  const COLUMN_DESTINATION& p = r.sPlumbscope;
  vResample(a.pu8Data[x], u32Samples, p.u32InputOffset, p.u32InputSamples, p.pu8Dest, p.u32Size, &a.aPlan[2]);
  if (r.pFishTargetList != nullptr) S_FISHID_vCopyFishTargetList(r.pFishTargetList, &a.FishTargetList);
  if (bNew) {
    // The next ping starts a fresh column; the one just read stays for a
    // forced redraw.
    a.u8Use = static_cast<U8>(o);
    a.u32NumberOfSamples[o] = 0;
    a.bNoiseTooHigh[o] = FALSE;
  }
  a.FishTargetList.u8NumberOfTargets = 0;
  a.FishTargetList.bSimulatedFishList = FALSE;
  a.u32TimeStamp = 0;
  a.u32PingIndex = 0;
  return ACCUMULATOR_HAD_NEW_DATA;
}

void T_N_PROCESS_vGetNowscanDataForDisplay(BEAM Beam, U8* pu8DisplayDestination, U32 u32InputOffset,
                                           U32 u32InputSamplesToUse, U32 u32SizeOfDestination) {
  if (pu8DisplayDestination == nullptr || Beam >= SONAR_BEAMS) return;
  RETURN_ACCUMULATOR& a = Accumulator[Beam];
  L_MUTEX_GUARD guard(a.Resource);
  vResample(a.pu8NowscanData, a.u32NowscanSamples, u32InputOffset, u32InputSamplesToUse, pu8DisplayDestination,
            u32SizeOfDestination);
}

U32 T_N_PROCESS_u32GetSmoothedDepthInSamples(BEAM Beam) {
  if (Beam >= SONAR_BEAMS) return 0;
  RETURN_ACCUMULATOR& a = Accumulator[Beam];
  L_MUTEX_GUARD guard(a.Resource);
  return a.u32SmoothedDepthInSamples;
}

void T_N_PROCESS_vClearAllAccumulators() {
  for (RETURN_ACCUMULATOR& a : Accumulator) {
    L_MUTEX_GUARD guard(a.Resource);
    vEmpty(a);
    a.Location = SONAR_PING_LOCATION{};
    a.fDepthMetres = 0.0f;
    a.u32DepthInSamples = 0;
    a.u32SmoothedDepthInSamples = 0;
  }
}

void T_N_PROCESS_vUpdateNoiseTooHighFlags(BEAM Beam, U8 u8NoiseMeasure) {
  if (Beam >= SONAR_BEAMS) return;
  const U32 u32Now = T_N_PROCESS_u32Now();
  L_MUTEX_GUARD guard(Accumulator[Beam].Resource);
  NOISE_FLAG& f = s_aNoise[Beam];
  if (u8NoiseMeasure > f.u32Damped) {
    f.u32Damped = u8NoiseMeasure;
  } else {
    const U32 e = u32Now - f.u32LastMs;
    if (e == 0) {
      f.u32Damped = f.u32Damped * 5 / 6;
    } else {
      const U32 k = NOISE_FLAG_DECAY_MS / e;
      f.u32Damped = f.u32Damped * k / (k + 1);
    }
  }
  f.u32LastMs = u32Now;
  const U32 u32Threshold = s_au32NoiseThreshold[Beam];
  if (!f.bTooHigh && f.u32Damped >= u32Threshold + NOISE_FLAG_SET_MARGIN) f.bTooHigh = TRUE;
  if (f.bTooHigh && f.u32Damped <= u32Threshold) f.bTooHigh = FALSE;
}

BOOLEAN T_N_PROCESS_bNoiseTooHigh(BEAM Beam) {
  if (Beam >= SONAR_BEAMS) return FALSE;
  L_MUTEX_GUARD guard(Accumulator[Beam].Resource);
  return s_aNoise[Beam].bTooHigh;
}
