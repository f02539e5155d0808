// Median filters over a run of 8-bit samples: fixed comparison trees for
// windows of 3 and 5, a sorted sliding window for 7, and a histogram for any
// other length. A utility offered to the sonar chain; no state, the working
// window and histogram live on the caller's stack.
#pragma once

#include "runtime/l_types.h"

// One member of the sorted window of seven: its value and the position of the
// sample it came from (positions before the start are negative).
struct MEDIAN_MEMBER {
  U8 u8Value;
  S32 s32Position;
};
constexpr U32 MEDIAN_WINDOW_7 = 7;

// The median of five values, by a fixed tree of six comparisons.
[[nodiscard]] U32 u32FastMedian5(U32 a, U32 b, U32 c, U32 d, U32 e);

// Replaces the member that came from s32Leaving in a window of seven sorted by
// value with (u8Value, s32Entering), keeping the window sorted.
void U_MEDIAN_vReplace7(MEDIAN_MEMBER* pWindow, S32 s32Leaving, U8 u8Value, S32 s32Entering);

// Filters u32DataLength samples with a window of u32FilterLength into a buffer
// that does not overlap the data. Windows of 3 and 5 copy the end samples (5
// copies fewer than 4 samples whole); a window of 7 does nothing below 7
// samples; a window of 1 or 0 copies the data.
void U_MEDIAN_vFilter(const U8* pu8Data, U8* pu8Filtered, U32 u32DataLength, U32 u32FilterLength);
