// Window and second-return tests. The window is centred on the tracked bottom
// while locked (else on the previous ping's strongest echo) and grows with the
// time since the last lock, so a bottom that moved while it was lost is found
// again. Lock is gained after four consecutive pings with a candidate in the
// window and lost after 2.5 s (5 s beyond 600 m) without one.
#include "s_depthalgorithms.h"

#include <algorithm>

#include "sonar/s_sonar_types.h"

namespace {

constexpr U64 FEET_1_5_TIMES_C = 914400;  // us x m/s: 1.5 ft two-way
constexpr U64 FEET_2_5_TIMES_C = 1524000;
constexpr U64 FEET_1_TIMES_C = 609600;
constexpr U64 FEET_5_TIMES_C = 3048000;
constexpr U64 FEET_10_TIMES_C = 6096000;
constexpr U64 FEET_20_TIMES_C = 12192000;
constexpr U32 LOCK_LOSS_MS = 2500;
constexpr U32 LOCK_LOSS_DEEP_MS = 5000;  // beyond 600 m
constexpr double LOCK_LOSS_DEEP_METRES = 600.0;
constexpr U64 RELOCK_MIN_ENERGY = 100;
constexpr U64 RELOCK_ENERGY_RATIO = 10;
constexpr U8 SECOND_RETURN_MIN_RAW = 230;

U64 u64Speed() { return std::max<U32>(g_u32SpeedOfSoundInWater, 1); }

U32 u32Saturate(U64 u64) { return static_cast<U32>(std::min<U64>(u64, 0xFFFFFFFFu)); }

U32 u32Position(const TARGETCANDIDATE& c, BOOLEAN bUsePeak) { return bUsePeak ? c.u32PeakIndex : c.u32StartIndex; }

U32 u32Distance(U64 a, U64 b) { return u32Saturate(a > b ? a - b : b - a); }

// Base half-window by the depth of the window's centre.
U64 u64BaseHalfWindow(U64 u64PrevUs) {
  const U64 c = u64Speed();
  if (u64PrevUs < FEET_5_TIMES_C / c) return FEET_1_5_TIMES_C / c;
  if (u64PrevUs < FEET_10_TIMES_C / c) return FEET_2_5_TIMES_C / c;
  if (u64PrevUs < FEET_20_TIMES_C / c) return FEET_5_TIMES_C / c;
  return FEET_10_TIMES_C / c;
}

void vTake(BOTTOMTRACKER* pT, U8 u8Counter, U64 u64Energy) {
  pT->u8LockedCounter = u8Counter;
  pT->u64LockedEnergy = u64Energy;
}

}  // namespace

U32 S_DEPTHALGORITHMS_u32FeetToMicroseconds(double dFeet) {
  if (!(dFeet > 0.0)) return 0;
  return u32Saturate(static_cast<U64>(dFeet * static_cast<double>(FEET_1_TIMES_C) / static_cast<double>(u64Speed())));
}

U8 S_DEPTHALGORITHMS_u8WindowTest(const TARGETCANDIDATE* pCandidates, U32 u32Candidates,
                                  U32 u32SamplePeriodMicroseconds, BOTTOMTRACKER* pBottomTrackerInfo, BOOLEAN bUsePeak,
                                  U32 u32TimeStampMs) {
  BOTTOMTRACKER* pT = pBottomTrackerInfo;
  const U64 p = u32SamplePeriodMicroseconds;
  u32Candidates = std::min<U32>(u32Candidates, DEPTH_HOLD_TRACKED);  // indices must stay below 254
  if (u32Candidates == 0 || p == 0) return DEPTH_NO_CANDIDATE;
  const U64 c = u64Speed();
  const bool bLocked = pT->u8LockedCounter >= DEPTH_TRACKER_LOCKED;
  const U64 u64PrevUs = bLocked ? pT->u32LastLockedDepthMicroseconds : pT->u32PrevTallestDepthMicroseconds;
  // Elapsed ping time; across a wrap of the millisecond clock one less.
  const U32 u32Elapsed = u32TimeStampMs >= pT->u32LastLockTimeMs ? u32TimeStampMs - pT->u32LastLockTimeMs
                                                                 : u32TimeStampMs - pT->u32LastLockTimeMs - 1;
  // The window grows by 1 ft every 100 ms without a lock; 64-bit, so a long
  // loss widens it to everything instead of wrapping it small.
  const U64 u64Half =
      u64BaseHalfWindow(u64PrevUs) + u64PrevUs / 50 + (static_cast<U64>(u32Elapsed / 100) * FEET_1_TIMES_C) / c;
  pT->u32DepthWindowSizeDividedBy2 = u32Saturate(u64Half);

  const U64 u64Centre = u64PrevUs / p;
  const U64 u64HalfIndex = u64Half / p;
  const U64 u64Low = u64Centre > u64HalfIndex ? u64Centre - u64HalfIndex : 0;
  const U64 u64High = u64Centre + u64HalfIndex;
  const auto InWindow = [&](U32 k) {
    const U64 u64Pos = u32Position(pCandidates[k], bUsePeak);
    return u64Pos > u64Low && u64Pos < u64High;
  };

  if (!bLocked) pT->u64LockedEnergy = 0;
  const U8 u8NewCounter = pT->u8LockedCounter == 255 ? 255 : static_cast<U8>(pT->u8LockedCounter + 1);
  U8 u8Result = DEPTH_NO_CANDIDATE;
  if (InWindow(0)) {
    u8Result = 0;
    vTake(pT, u8NewCounter, pCandidates[0].u64Energy);
    pT->u8TallestLockedCounter = 0;
    pT->u64TallestEnergy = 0;
  } else {
    for (U32 k = 1; k < u32Candidates; ++k) {
      if (InWindow(k)) {
        u8Result = static_cast<U8>(k);
        vTake(pT, u8NewCounter, pCandidates[k].u64Energy);
        break;
      }
    }
  }

  // A much stronger echo near where the strongest was last ping: re-lock on it.
  const U64 u64Strongest = pCandidates[0].u64Energy;
  const U64 u64PrevTallestIndex = pT->u32PrevTallestDepthMicroseconds / p;
  const U64 u64RelockIndex = FEET_10_TIMES_C / c / p;
  if (pT->u8LockedCounter >= DEPTH_TRACKER_LOCKED && u64Strongest > RELOCK_MIN_ENERGY &&
      u64Strongest > RELOCK_ENERGY_RATIO * pT->u64LockedEnergy &&
      u32Distance(u32Position(pCandidates[0], bUsePeak), u64PrevTallestIndex) < u64RelockIndex) {
    u8Result = 0;
    vTake(pT, DEPTH_TRACKER_LOCKED - 1, u64Strongest);
    pT->u8TallestLockedCounter = 0;
    pT->u64TallestEnergy = 0;
  }

  const U64 u64StrongestUs = static_cast<U64>(u32Position(pCandidates[0], bUsePeak)) * p;
  if (u8Result == DEPTH_NO_CANDIDATE) {
    const double dTrackedMetres =
        static_cast<double>(pT->u32LastLockedDepthMicroseconds) * static_cast<double>(c) * 5e-7;
    const U32 u32LossMs = dTrackedMetres > LOCK_LOSS_DEEP_METRES ? LOCK_LOSS_DEEP_MS : LOCK_LOSS_MS;
    if (u32Elapsed > u32LossMs) pT->u8LockedCounter = 0;
    pT->u32PrevTallestDepthMicroseconds = u32Saturate(u64StrongestUs);
    return DEPTH_NO_CANDIDATE;
  }

  pT->u32LastLockTimeMs = u32TimeStampMs;
  const U64 u64TakenUs = static_cast<U64>(u32Position(pCandidates[u8Result], bUsePeak)) * p;
  if (pT->u8LockedCounter == DEPTH_TRACKER_LOCKED - 1) {
    pT->u32LastLockedDepthMicroseconds = u32Saturate(u64TakenUs);
  } else if (pT->u8LockedCounter >= DEPTH_TRACKER_LOCKED) {
    // Follow the bottom at no more than 10 ft per second of ping time.
    const U64 u64MaxStep = FEET_10_TIMES_C / c * u32Elapsed / 1000;
    const U64 u64Tracked = pT->u32LastLockedDepthMicroseconds;
    const U64 u64Step = std::min<U64>(u32Distance(u64TakenUs, u64Tracked), u64MaxStep);
    pT->u32LastLockedDepthMicroseconds =
        u32Saturate(u64TakenUs >= u64Tracked ? u64Tracked + u64Step : u64Tracked - u64Step);
  }
  pT->u32PrevTallestDepthMicroseconds = u32Saturate(u64StrongestUs);
  return u8Result;
}

U8 S_DEPTHALGORITHMS_u8SecondReturnTest(const TARGETCANDIDATE* pCandidates, U32 u32Candidates,
                                        U32 u32SamplePeriodMicroseconds, BOTTOMTRACKER* pBottomTrackerInfo,
                                        BOOLEAN bUseModifiedSecondReturnTest, BOOLEAN bUsePeak) {
  const U32 p = u32SamplePeriodMicroseconds;
  u32Candidates = std::min<U32>(u32Candidates, DEPTH_HOLD_TRACKED);
  if (u32Candidates == 0 || p == 0) return DEPTH_NO_CANDIDATE;
  if (bUseModifiedSecondReturnTest) {
    // A candidate at half the strongest's depth with a third return at three
    // times its own depth is the bottom.
    U32 s = 0;
    for (U32 k = 1; k < u32Candidates; ++k) {
      if (pCandidates[k].u64Energy > pCandidates[s].u64Energy) s = k;
    }
    const U64 u64Window = 624 / p;
    const U64 u64StrongPeak = pCandidates[s].u32PeakIndex;
    for (U32 g = 0; g < u32Candidates; ++g) {
      const U64 u64Peak = pCandidates[g].u32PeakIndex;
      if (u32Distance(2 * u64Peak, u64StrongPeak) > u64Window) continue;
      for (U32 j = 0; j < u32Candidates; ++j) {
        if (j != g && u32Distance(pCandidates[j].u32PeakIndex, 3 * u64Peak) <= u64Window) return static_cast<U8>(g);
      }
    }
    return DEPTH_NO_CANDIDATE;
  }
  // Standard form: the shallowest candidate whose doubled position holds
  // another, saturated-looking candidate.
  U8 u8Best = DEPTH_NO_CANDIDATE;
  U64 u64BestPos = ~0ull;
  for (U32 k = 0; k < u32Candidates; ++k) {
    const U64 u64Pos = u32Position(pCandidates[k], bUsePeak);
    const U64 u64W = std::clamp<U64>(u64Pos * 75 / 1000, 12, 48);
    bool bQualifies = false;
    for (U32 j = 0; j < u32Candidates && !bQualifies; ++j) {
      bQualifies = j != k && pCandidates[j].u8RawPeak >= SECOND_RETURN_MIN_RAW &&
                   u32Distance(u32Position(pCandidates[j], bUsePeak), 2 * u64Pos) < u64W;
    }
    if (bQualifies && u64Pos < u64BestPos) {
      u8Best = static_cast<U8>(k);
      u64BestPos = u64Pos;
    }
  }
  if (u8Best != DEPTH_NO_CANDIDATE) pBottomTrackerInfo->u32LastLockedDepthMicroseconds = u32Saturate(u64BestPos * p);
  return u8Best;
}
