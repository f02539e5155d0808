// Bottom detection: finds the bottom in one gain-corrected ping. A per-sample
// (median) or whole-ping (mean) threshold marks echo candidates where a moving
// average of the samples stays above it; surface clutter and echoes too short
// for their depth are dropped; the beam's tracker picks the candidate that
// continues the bottom of the previous pings, the second-return test catches a
// doubled shallow bottom, and a 500 ms history smooths the result. Also the
// standard display ranges, the candidate list and the minimum-slope lookup of
// the fish detector. The trackers, histories and threshold buffer belong to
// the processing task, which alone calls S_DEPTH_u32FindDepth.
#pragma once

#include <array>

#include "runtime/l_types.h"
#include "sonar/s_depthalgorithms.h"
#include "sonar/s_sonar_types.h"
#include "ui/u_convert.h"

constexpr U32 DEPTH_MAX_CANDIDATES = 10;
constexpr U32 DEPTH_HISTORY_ENTRIES = 5;
constexpr U32 DEPTH_HISTORY_MS = 500;

// The trackers of beams 0 to 3.
extern BOTTOMTRACKER BottomTrackerInfo[SONAR_BEAMS];

// Amplitude step to linear energy: round((2^32 - 1) * 10^(9 (i - 255) / 255)),
// about 4.3 * 10^(0.0353 i).
extern const std::array<U32, 256> g_pu32AntiLogTable;

// A minimum slope of the fish detector, valid up to a sample of 26 us.
struct SLOPETESTVALUE {
  U8 u8MinimumSlope;
  U32 u32ValidUntilSample;
};
constexpr U32 SLOPE_TABLE_END = 0xFFFFFFFFu;  // the last entry's limit

// Standard display ranges.
extern const std::array<U16, 29> g_au16DepthRangesFeet;
extern const std::array<U16, 24> g_au16DepthRangesMetres;
extern const std::array<U16, 25> g_au16DepthRangesFathoms;

// Empties the trackers and result histories (the processing task's start).
void S_DEPTH_vInit();

// The bottom's two-way time in us, 0 for none. Works on the ping's
// pu8TvgdData and reads its raw samples; the search starts at
// u32StartSearchMicroSeconds and ends 5 samples before the end of the ping
// (the stop argument is not used).
[[nodiscard]] U32 S_DEPTH_u32FindDepth(const PING_DESCRIPTOR* pPing, U32 u32StartSearchMicroSeconds,
                                       U32 u32StopSearchMicroSeconds);

// Fills the ping's u32NumberOfSamples thresholds from running medians of
// pData, raised by the mean deviation (held at 255).
void S_DEPTH_vMedianThreshold(const PING_DESCRIPTOR* pPing, U8* pu8Threshold, const U8* pData);

// Inserts a candidate into a list ordered by u64Energy, largest first: before
// the first member whose energy is not larger; a full list drops its last.
void S_DEPTH_vAddCandidateToList(TARGETCANDIDATE* pSortedCandidates, U32* pu32CandidatesInList,
                                 const TARGETCANDIDATE* pCandidate, U32 u32SizeOfList);

// The slope of the first table entry valid at the sample count (in 26 us
// samples), and through pu32NextSlopeChangeIndex the sample (of this ping's
// period) at which the next entry applies.
[[nodiscard]] U8 S_DEPTH_u8GetMinimumSlopeValue(U32* pu32NextSlopeChangeIndex, U32 u32SamplesSinceTransmit,
                                                const SLOPETESTVALUE* pSlopeTable, U32 u32SamplePeriodMicroseconds);

// The display range for a depth: the first range above depth * 100 / 85 (the
// bottom at most at 85 %), else the largest; 11 for units other than feet,
// metres and fathoms.
[[nodiscard]] U16 S_DEPTH_u16SelectDepthRange(U16 u16DepthInAnyUnits, UNIT_TYPE uUnits);
