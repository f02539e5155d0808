// Fish history: one target list per display column in a ring of 820 that
// scrolls with the sonar picture. A new target is linked to the same fish in
// the twelve columns before it, so that a fish is drawn only at its newest
// instance and raises the alarm once; a target found nowhere before must meet
// its own criteria. Runs in the processing task's thread (the column
// pipeline) under RES_FISHID; the alarm check reads the newest column alone.
#include <algorithm>
#include <atomic>

#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "s_fishid.h"

namespace {

constexpr U32 FISH_NEWER_DEEPER_SAMPLES = 16;

std::atomic<BOOLEAN> s_bReverseScroll{FALSE};

U32 u32Next(U32 u32Index) { return (u32Index + 1) % FISH_HISTORY_COLUMNS; }
U32 u32Previous(U32 u32Index) { return (u32Index + FISH_HISTORY_COLUMNS - 1) % FISH_HISTORY_COLUMNS; }

// The column a new list goes to, in the scroll direction.
U32 u32Advance(FISH_TARGET_HISTORY* pHistory) {
  const U32 u32Old = pHistory->u16IndexToMostRecentTargets % FISH_HISTORY_COLUMNS;
  const U32 u32New = s_bReverseScroll.load() ? u32Previous(u32Old) : u32Next(u32Old);
  pHistory->u16IndexToMostRecentTargets = static_cast<U16>(u32New);
  return u32New;
}

U32 u32Distance(U32 a, U32 b) { return a > b ? a - b : b - a; }

// One look-back column against the new column's unlinked targets.
void vLinkToColumn(FISH_TARGET_LIST* pNew, FISH_TARGET_LIST* pOld, U32 u32Tolerance) {
  const U32 u32Old = std::min<U32>(pOld->u8NumberOfTargets, MAX_FISH_TARGETS);
  for (U32 k = 0; k < pNew->u8NumberOfTargets; ++k) {
    FISH_TARGET& t = pNew->target[k];
    // Decided once per column: later matches in it overwrite earlier ones.
    if (t.pPreviousInstance != nullptr || t.bIgnoreThisFish) continue;
    for (U32 m = 0; m < u32Old; ++m) {
      FISH_TARGET& old = pOld->target[m];
      if (old.criteria.bRemovedFish) continue;
      if (u32Distance(t.u32DepthInSamples, old.u32DepthInSamples) >= u32Tolerance) continue;
      if (old.bIgnoreThisFish && old.u32DepthInSamples >= t.u32DepthInSamples) continue;
      t.pPreviousInstance = &old;
      if (old.beam == BEAM_200) t.beam = BEAM_200;
      if (old.bIgnoreThisFish) {
        t.bIgnoreThisFish = TRUE;
      } else if (t.u32DepthInSamples <= old.u32DepthInSamples + FISH_NEWER_DEEPER_SAMPLES) {
        old.bIgnoreThisFish = TRUE;
        t.u8Size = std::max(t.u8Size, old.u8Size);
      } else {
        t.bIgnoreThisFish = TRUE;
        old.u8Size = std::max(old.u8Size, t.u8Size);
      }
    }
  }
}

bool bMeetsCriteria(const FISH_TARGET& t) {
  const FISH_CRITERIA& c = t.criteria;
  return t.u8Peak > c.u8MinPeakAmplitude && t.u8Peak < c.u8MaxPeakAmplitude &&
         c.u32ElongationUs >= c.u32MinElongationUs && c.u32ElongationUs <= c.u32MaxElongationUs;
}

}  // namespace

void S_FISHID_vSetReverseScroll(BOOLEAN bState) { s_bReverseScroll.store(bState ? TRUE : FALSE); }
BOOLEAN S_FISHID_bGetReverseScroll() { return s_bReverseScroll.load(); }

void S_FISHID_vInitialiseHistory(FISH_TARGET_HISTORY* pFishTargetHistory) {
  L_MUTEX_GUARD guard(RES_FISHID);
  pFishTargetHistory->u16IndexToMostRecentTargets = 0;
  for (FISH_TARGET_LIST& l : pFishTargetHistory->Items) {
    l.u8NumberOfTargets = 0;
    l.bSimulatedFishList = FALSE;
  }
}

void S_FISHID_vAddFishTargetListToHistory(FISH_TARGET_HISTORY* pFishTargetHistory, FISH_TARGET_LIST* pFishTargetList) {
  const U32 cNow = g_u32SpeedOfSoundInWater.load();
  const U32 c = cNow != 0 ? cNow : 1463;
  const U32 u32Step = (304800u / c + 13) / SAMPLE_PERIOD_US;   // half a foot
  const U32 u32Limit = (914400u / c + 13) / SAMPLE_PERIOD_US;  // a foot and a half
  const bool bReverse = s_bReverseScroll.load() != FALSE;
  L_MUTEX_GUARD guard(RES_FISHID);
  const U32 u32MostRecent = pFishTargetHistory->u16IndexToMostRecentTargets % FISH_HISTORY_COLUMNS;
  const U32 u32Column = u32Advance(pFishTargetHistory);
  // The targets are linked where they are stored, so that a removed target
  // can be its own previous instance.
  FISH_TARGET_LIST& col = pFishTargetHistory->Items[u32Column];
  col.u8NumberOfTargets = static_cast<U8>(std::min<U32>(pFishTargetList->u8NumberOfTargets, MAX_FISH_TARGETS));
  col.bSimulatedFishList = pFishTargetList->bSimulatedFishList;
  for (U32 k = 0; k < col.u8NumberOfTargets; ++k) col.target[k] = pFishTargetList->target[k];
  if (!col.bSimulatedFishList) {
    U32 u32Back = u32MostRecent;
    for (U32 n = 1; n <= FISH_LOOK_BACK_COLUMNS; ++n) {
      vLinkToColumn(&col, &pFishTargetHistory->Items[u32Back], std::min(n * u32Step, u32Limit));
      u32Back = bReverse ? u32Next(u32Back) : u32Previous(u32Back);
    }
    for (U32 k = 0; k < col.u8NumberOfTargets; ++k) {
      FISH_TARGET& t = col.target[k];
      if (t.pPreviousInstance == nullptr && !bMeetsCriteria(t)) {
        t.bIgnoreThisFish = TRUE;
        t.criteria.bRemovedFish = TRUE;
        t.pPreviousInstance = &t;
      }
    }
  }
  *pFishTargetList = col;
}

void S_FISHID_vAddEmptyFishTargetListToHistory(FISH_TARGET_HISTORY* pFishTargetHistory) {
  L_MUTEX_GUARD guard(RES_FISHID);
  FISH_TARGET_LIST& col = pFishTargetHistory->Items[u32Advance(pFishTargetHistory)];
  col.u8NumberOfTargets = 0;
  col.bSimulatedFishList = FALSE;
}

void S_FISHID_vDuplicateFishTargetListInHistory(FISH_TARGET_HISTORY* pFishTargetHistory) {
  L_MUTEX_GUARD guard(RES_FISHID);
  FISH_TARGET_LIST& prev =
      pFishTargetHistory->Items[pFishTargetHistory->u16IndexToMostRecentTargets % FISH_HISTORY_COLUMNS];
  FISH_TARGET_LIST& col = pFishTargetHistory->Items[u32Advance(pFishTargetHistory)];
  col.u8NumberOfTargets = static_cast<U8>(std::min<U32>(prev.u8NumberOfTargets, MAX_FISH_TARGETS));
  col.bSimulatedFishList = prev.bSimulatedFishList;
  for (U32 k = 0; k < col.u8NumberOfTargets; ++k) {
    col.target[k] = prev.target[k];
    col.target[k].pPreviousInstance = &prev.target[k];
    prev.target[k].bIgnoreThisFish = TRUE;
  }
}

void S_FISHID_vCheckAlarm(const FISH_TARGET_HISTORY* pTargetHistory, FISH_SIZE_ALARM FishAlarmSize) {
  const FISH_TARGET_LIST& col =
      pTargetHistory->Items[pTargetHistory->u16IndexToMostRecentTargets % FISH_HISTORY_COLUMNS];
  bool abSeen[3] = {false, false, false};
  const U32 u32Count = std::min<U32>(col.u8NumberOfTargets, MAX_FISH_TARGETS);
  for (U32 k = 0; k < u32Count; ++k) {
    const FISH_TARGET& t = col.target[k];
    if (!t.bIgnoreThisFish && t.pPreviousInstance == nullptr && t.u8Size <= FISH_SIZE_LARGE) abSeen[t.u8Size] = true;
  }
  if (FishAlarmSize == FISH_SIZE_ALARM_OFF) return;
  if (abSeen[FISH_SIZE_LARGE]) {
    (void)L_SEMA_Signal(SEMA_FISH_ALARM_LARGE);
  } else if (abSeen[FISH_SIZE_MEDIUM]) {
    if (FishAlarmSize != FISH_SIZE_ALARM_L) (void)L_SEMA_Signal(SEMA_FISH_ALARM_MEDIUM);
  } else if (abSeen[FISH_SIZE_SMALL] && FishAlarmSize == FISH_SIZE_ALARM_SML) {
    (void)L_SEMA_Signal(SEMA_FISH_ALARM_SMALL);
  }
}
