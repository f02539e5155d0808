// Whole-ping noise measure: the mean and the largest raw sample after the
// transmit ring-down. Offered to the processing chain; no state.
#pragma once

#include "runtime/l_types.h"
#include "sonar/s_sonar_types.h"

// Time after transmit that the ring-down of the transducer lasts.
constexpr U32 NOISE_RING_DOWN_US = 832;

// Skips min(n - 1, 832 / period) samples and returns the mean of the rest,
// their maximum through pu8Max when given. A ping without samples, or with a
// sample period of 0, measures 0.
[[nodiscard]] U8 S_NOISE_u8Measure(const PING_DESCRIPTOR* pPing, U8* pu8Max);
