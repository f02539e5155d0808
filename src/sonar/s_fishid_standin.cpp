// STAND-IN fish histories: rings of lists without links between columns.
#include "sonar/s_fishid_standin.h"

#include <atomic>

#include "generated/g_mutexes.h"
#include "runtime/l_mutex.h"

namespace {
std::atomic<BOOLEAN> s_bReverseScroll{FALSE};
std::atomic<U32> s_u32AlarmChecks{0};

// The next column in the scroll direction; the caller holds RES_FISHID.
FISH_TARGET_LIST& rAdvance(FISH_TARGET_HISTORY* p) {
  const U32 i = p->u16IndexToMostRecentTargets;
  p->u16IndexToMostRecentTargets = static_cast<U16>(
      s_bReverseScroll.load() ? (i == 0 ? FISH_HISTORY_COLUMNS - 1 : i - 1) : (i + 1) % FISH_HISTORY_COLUMNS);
  return p->Items[p->u16IndexToMostRecentTargets];
}
}  // namespace

void S_FISHID_vMergeFishTargetLists(FISH_TARGET_LIST* pExistingFish, const FISH_TARGET_LIST* pNewFish) {
  L_MUTEX_GUARD guard(RES_FISHID);
  for (U32 i = 0; i < pNewFish->u8NumberOfTargets && pExistingFish->u8NumberOfTargets < MAX_FISH_TARGETS; ++i) {
    pExistingFish->target[pExistingFish->u8NumberOfTargets++] = pNewFish->target[i];
  }
}

void S_FISHID_vCopyFishTargetList(FISH_TARGET_LIST* pDestination, const FISH_TARGET_LIST* pSource) {
  L_MUTEX_GUARD guard(RES_FISHID);
  *pDestination = *pSource;
}

void S_FISHID_vInitialiseHistory(FISH_TARGET_HISTORY* pFishTargetHistory) {
  L_MUTEX_GUARD guard(RES_FISHID);
  pFishTargetHistory->u16IndexToMostRecentTargets = 0;
  for (FISH_TARGET_LIST& l : pFishTargetHistory->Items) l = FISH_TARGET_LIST{};
}

void S_FISHID_vAddFishTargetListToHistory(FISH_TARGET_HISTORY* pFishTargetHistory, FISH_TARGET_LIST* pFishTargetList) {
  L_MUTEX_GUARD guard(RES_FISHID);
  rAdvance(pFishTargetHistory) = *pFishTargetList;
}

void S_FISHID_vAddEmptyFishTargetListToHistory(FISH_TARGET_HISTORY* pFishTargetHistory) {
  L_MUTEX_GUARD guard(RES_FISHID);
  rAdvance(pFishTargetHistory) = FISH_TARGET_LIST{};
}

void S_FISHID_vDuplicateFishTargetListInHistory(FISH_TARGET_HISTORY* pFishTargetHistory) {
  L_MUTEX_GUARD guard(RES_FISHID);
  const FISH_TARGET_LIST last = pFishTargetHistory->Items[pFishTargetHistory->u16IndexToMostRecentTargets];
  rAdvance(pFishTargetHistory) = last;
}

void S_FISHID_vSetReverseScroll(BOOLEAN bState) { s_bReverseScroll.store(bState); }

BOOLEAN S_FISHID_bGetReverseScroll() { return s_bReverseScroll.load(); }

void S_FISHID_vCheckAlarm(const FISH_TARGET_HISTORY*, FISH_SIZE_ALARM) { ++s_u32AlarmChecks; }

U32 S_FISHID_u32StandInAlarmChecks() { return s_u32AlarmChecks.load(); }

void S_FISHID_vStandInReset() {
  s_u32AlarmChecks = 0;
  s_bReverseScroll = FALSE;
}
