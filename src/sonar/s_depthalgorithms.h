// The bottom tracker's tests over one ping's echo candidates: the window test
// that keeps the search locked on the bottom of the previous pings (and
// re-locks onto a much stronger echo), and the second-return test that catches
// a shallow, saturated bottom whose echo repeats at twice its depth. Both run
// in the processing task on the tracker of the ping's beam.
#pragma once

#include "runtime/l_types.h"

// One echo candidate: a stretch of the ping where the moving average stays at
// or above the threshold.
struct TARGETCANDIDATE {
  U32 u32StartIndex;  // first sample at the threshold
  U32 u32StopIndex;   // last sample of the candidate
  U32 u32PeakIndex;   // sample of the largest gain-corrected value (the first on ties)
  U8 u8TVGPeak;
  U8 u8RawPeak;  // raw sample at the peak
  U32 u32ElongationMicroSeconds;
  U64 u64Energy;       // sum of antilog(sample - threshold) above the threshold
  U64 u64EnergyTotal;  // sum of antilog(sample)
};

// One per beam 0 to 3, all zero at start. Depths are two-way times in us.
struct BOTTOMTRACKER {
  U8 u8LockedCounter;  // consecutive pings with a candidate in the window; 4 or more is locked
  U8 u8TallestLockedCounter;
  U32 u32DepthWindowSizeDividedBy2;
  U32 u32PrevTallestDepthMicroseconds;
  U32 u32LastLockedDepthMicroseconds;  // the tracked bottom
  U32 u32LastLockTimeMs;
  U64 u64LockedEnergy;
  U64 u64TallestEnergy;
};

// The counter value from which a tracker counts as locked.
constexpr U8 DEPTH_TRACKER_LOCKED = 4;
// Results of the tests besides a candidate index.
constexpr U8 DEPTH_NO_CANDIDATE = 255;
constexpr U8 DEPTH_HOLD_TRACKED = 254;

// The index of the candidate the tracker takes (positions by peak when
// bUsePeak, else by start), or 255. The list is ordered strongest first.
// u32TimeStampMs is the ping's time stamp: the tracker ages by ping time, so a
// recording or another unit's pings keep their own pace.
[[nodiscard]] U8 S_DEPTHALGORITHMS_u8WindowTest(const TARGETCANDIDATE* pCandidates, U32 u32Candidates,
                                                U32 u32SamplePeriodMicroseconds, BOTTOMTRACKER* pBottomTrackerInfo,
                                                BOOLEAN bUsePeak, U32 u32TimeStampMs);

// The index of the true bottom when another candidate looks like its second
// (standard form) or third (modified form) return, else 255. The standard
// form also moves the tracked depth to the bottom it finds.
[[nodiscard]] U8 S_DEPTHALGORITHMS_u8SecondReturnTest(const TARGETCANDIDATE* pCandidates, U32 u32Candidates,
                                                      U32 u32SamplePeriodMicroseconds,
                                                      BOTTOMTRACKER* pBottomTrackerInfo,
                                                      BOOLEAN bUseModifiedSecondReturnTest, BOOLEAN bUsePeak);

// Two-way time in us of a distance in feet at the current speed of sound.
[[nodiscard]] U32 S_DEPTHALGORITHMS_u32FeetToMicroseconds(double dFeet);
