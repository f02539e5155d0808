// STAND-IN for the fish histories of fish identification: one list per
// display column in a ring of 820 per beam window, kept by the column
// pipeline. Fish identification is not built yet; its history operations
// here keep the lists without linking fish across columns, and the alarm
// check counts its calls instead of sounding. Every operation holds
// RES_FISHID.
#pragma once

#include "runtime/l_types.h"
#include "sonar/s_sonar_types.h"

constexpr U32 FISH_HISTORY_COLUMNS = 820;

// One list per display column, used as a ring; u16IndexToMostRecentTargets is
// the newest column.
struct FISH_TARGET_HISTORY {
  U16 u16IndexToMostRecentTargets;
  FISH_TARGET_LIST Items[FISH_HISTORY_COLUMNS];
};

enum FISH_SIZE_ALARM : U32 {
  FISH_SIZE_ALARM_OFF = 0,
  FISH_SIZE_ALARM_SML = 1,
  FISH_SIZE_ALARM_ML = 2,
  FISH_SIZE_ALARM_L = 3,
};

void S_FISHID_vMergeFishTargetLists(FISH_TARGET_LIST* pExistingFish, const FISH_TARGET_LIST* pNewFish);
void S_FISHID_vCopyFishTargetList(FISH_TARGET_LIST* pDestination, const FISH_TARGET_LIST* pSource);
void S_FISHID_vInitialiseHistory(FISH_TARGET_HISTORY* pFishTargetHistory);
void S_FISHID_vAddFishTargetListToHistory(FISH_TARGET_HISTORY* pFishTargetHistory, FISH_TARGET_LIST* pFishTargetList);
void S_FISHID_vAddEmptyFishTargetListToHistory(FISH_TARGET_HISTORY* pFishTargetHistory);
void S_FISHID_vDuplicateFishTargetListInHistory(FISH_TARGET_HISTORY* pFishTargetHistory);
void S_FISHID_vSetReverseScroll(BOOLEAN bState);
[[nodiscard]] BOOLEAN S_FISHID_bGetReverseScroll();
void S_FISHID_vCheckAlarm(const FISH_TARGET_HISTORY* pTargetHistory, FISH_SIZE_ALARM FishAlarmSize);
// Stand-in only: alarm checks so far and their reset (tests).
[[nodiscard]] U32 S_FISHID_u32StandInAlarmChecks();
void S_FISHID_vStandInReset();
