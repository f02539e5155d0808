// Fish identification: finds fish echoes in one gain-corrected ping, sizes them
// with tables chosen by frequency, transducer and water type, merges the
// targets of several pings into a display column, keeps one fish history of
// 820 columns per beam window in which the same fish is linked across columns,
// raises the fish alarm for a fish seen for the first time and draws the
// histories as icons with depth labels. The processing task scans and merges;
// the column pipeline adds history columns and checks the alarm; the view task
// draws. Every list and history operation holds RES_FISHID (taken after an
// accumulator mutex, never before one); the alarm check reads the newest
// column without it. Links between targets are only ever compared with null,
// never followed, so a stale link cannot lead anywhere.
#pragma once

#include "runtime/l_types.h"
#include "sonar/s_depth.h"
#include "sonar/s_sonar_types.h"
#include "sonar/s_tvg.h"
#include "sonar_view/s_tsu.h"
#include "ui/g_icon.h"
#include "ui/u_convert.h"

constexpr U32 FISH_HISTORY_COLUMNS = 820;
constexpr U32 MAX_POTENTIAL_FISH_TARGETS = 12;
// Columns the history looks back for an earlier instance of a new target.
constexpr U32 FISH_LOOK_BACK_COLUMNS = 12;
constexpr U32 FISH_SENSITIVITY_STEPS = 11;  // 0 to 10
constexpr U8 FISH_SIZE_SMALL = 0;
constexpr U8 FISH_SIZE_MEDIUM = 1;
constexpr U8 FISH_SIZE_LARGE = 2;

struct POTENTIAL_FISH_TARGET_LIST {
  U8 u8NumberOfTargets;
  FISH_TARGET target[MAX_POTENTIAL_FISH_TARGETS];
};

// One list per display column, used as a ring; u16IndexToMostRecentTargets is
// the newest column.
struct FISH_TARGET_HISTORY {
  U16 u16IndexToMostRecentTargets;
  FISH_TARGET_LIST Items[FISH_HISTORY_COLUMNS];
};

struct FISH_SIZE_THRESHOLD {
  U8 u8Small;
  U8 u8Medium;
  U8 u8Large;
};
struct FISH_SIZING_TABLE {
  U8 u8MaxPeak;
  FISH_SIZE_THRESHOLD Table[FISH_SENSITIVITY_STEPS];  // by fish sensitivity
};

enum FISH_SIZE_ALARM : U32 {
  FISH_SIZE_ALARM_OFF = 0,
  FISH_SIZE_ALARM_SML = 1,  // small, medium and large fish
  FISH_SIZE_ALARM_ML = 2,   // medium and large
  FISH_SIZE_ALARM_L = 3,    // large only
};

extern const FISH_SIZING_TABLE FishThresholdTable50kHzFresh;
extern const FISH_SIZING_TABLE FishThresholdTable50kHzSalt;
extern const FISH_SIZING_TABLE FishThresholdTable83kHzFreshQVII;
extern const FISH_SIZING_TABLE FishThresholdTable83kHzSaltQVII;
extern const FISH_SIZING_TABLE FishThresholdTable83kHzFresh;
extern const FISH_SIZING_TABLE FishThresholdTable83kHzSalt;
extern const FISH_SIZING_TABLE FishThresholdTable200kHzFreshQVII;
extern const FISH_SIZING_TABLE FishThresholdTable200kHzSaltQVII;
extern const FISH_SIZING_TABLE FishThresholdTable200kHzFresh;
extern const FISH_SIZING_TABLE FishThresholdTable200kHzSalt;
extern const FISH_SIZING_TABLE FishThresholdTableSplaybeam455kHzFresh;
extern const FISH_SIZING_TABLE FishThresholdTableSplaybeam455kHzSalt;
extern const FISH_SIZING_TABLE FishThresholdTableQuadBeam455kHzFresh;
extern const FISH_SIZING_TABLE FishThresholdTableQuadBeam455kHzSalt;

// Minimum rise of an echo's leading edge by depth (in 26 us samples).
extern const SLOPETESTVALUE FishSlopeTestValues[4];

// Icons by beam 0 to 3 and size small, medium, large.
extern const ICON* const FishIconsHorizontal[SONAR_BEAMS][3];
extern const ICON* const FishIconsVertical[SONAR_BEAMS][3];

// The sizing table the scan uses for a ping (beam 0 to 3; null for another).
[[nodiscard]] const FISH_SIZING_TABLE* S_FISHID_pGetSizingTable(const PING_DESCRIPTOR* pReturn, WATER_TYPE eWaterType);

// Fills the list with up to six targets of one ping, strongest first, from its
// pu8TvgdData above its depth fDepthMetres. A beam outside 0 to 3 is fatal.
void S_FISHID_vScanForFish(FISH_TARGET_LIST* pFishTargetList, const PING_DESCRIPTOR* pReturn, WATER_TYPE eWaterType,
                           U8 u8FishSensitivity);
// Merges a ping's targets into an accumulated list: a target within half a
// foot of one already there is the same fish (larger size and beam kept);
// others are appended while there is room.
void S_FISHID_vMergeFishTargetLists(FISH_TARGET_LIST* pExistingFish, const FISH_TARGET_LIST* pNewFish);
// Count, simulated flag and the targets in use.
void S_FISHID_vCopyFishTargetList(FISH_TARGET_LIST* pDestination, const FISH_TARGET_LIST* pSource);

void S_FISHID_vInitialiseHistory(FISH_TARGET_HISTORY* pFishTargetHistory);
// Advances the history by one column holding the list, linking each new
// target to an earlier instance of the same fish or, failing that, testing it
// against its criteria. The list takes the column's final state.
void S_FISHID_vAddFishTargetListToHistory(FISH_TARGET_HISTORY* pFishTargetHistory, FISH_TARGET_LIST* pFishTargetList);
void S_FISHID_vAddEmptyFishTargetListToHistory(FISH_TARGET_HISTORY* pFishTargetHistory);
// A column that repeats the last one: the copies stand for the fish now, the
// originals are no longer drawn.
void S_FISHID_vDuplicateFishTargetListInHistory(FISH_TARGET_HISTORY* pFishTargetHistory);
// The direction new columns take: forward to higher indices, reverse to lower.
void S_FISHID_vSetReverseScroll(BOOLEAN bState);
[[nodiscard]] BOOLEAN S_FISHID_bGetReverseScroll();
// Signals the fish alarm semaphore (116 large, 117 medium, 118 small) for the
// largest fish seen for the first time in the newest column, as the setting
// allows; at most one signal.
void S_FISHID_vCheckAlarm(const FISH_TARGET_HISTORY* pTargetHistory, FISH_SIZE_ALARM FishAlarmSize);

// Draws a horizontally scrolling history: one history column per screen
// column from NewestColumn toward OldestColumn, depths u32UpperSamples to
// u32LowerSamples between BottomPixel and TopPixel, labels in DepthUnits.
void S_FISHID_vDrawStandardFishHistory(const BITMAP* pBmp, const FISH_TARGET_HISTORY* pTargetHistory,
                                       PIXEL OldestColumn, PIXEL NewestColumn, PIXEL BottomPixel, PIXEL TopPixel,
                                       U32 u32UpperSamples, U32 u32LowerSamples, UNIT_TYPE DepthUnits,
                                       COLOR NumberColor, BOOLEAN bSlanted);
// Draws a history locked to the bottom of each stored column: u32UpperSamples
// above it to u32LowerSamples below it over the window's height; labels give
// the height above the bottom.
void S_FISHID_vDrawBottomLockFishHistory(const BITMAP* pBmp, const FISH_TARGET_HISTORY* pTargetHistory,
                                         const FULL_SCREEN_TSU* pTSUStore, PIXEL LeftHandEdgePixel,
                                         PIXEL RightHandEdgePixel, U32 u32DisplayHeight, U32 u32UpperSamples,
                                         U32 u32LowerSamples, UNIT_TYPE DepthUnits, COLOR NumberColor);
// Draws a vertically scrolling side view: one history column per row from the
// shallow, young corner toward the deep, old one; distance across the width.
void S_FISHID_vDrawVerticalFishHistory(const FISH_TARGET_HISTORY* pTargetHistory, const BITMAP* pBmp,
                                       const POINT* pDeepestOldest, const POINT* pShallowestYoungest,
                                       U32 u32LowerSamples, UNIT_TYPE DepthUnits, BOOLEAN bSplaybeamActive);
