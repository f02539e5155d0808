// Matched filter: correlates the samples with the shape of the transmitted
// pulse, whose length in samples follows from the transmit frequency, cycles
// and the coprocessor's pulse stretching. Offered to the processing chain; no
// state, no allocation.
#pragma once

#include <array>

#include "runtime/l_types.h"

constexpr U32 MATCHED_FILTER_TAPS = 64;
constexpr U32 MATCHED_FILTER_MAX_PULSE = 127;

// Row N - 1 serves a pulse of N samples (2 to 127); row 0 is not used.
using MATCHED_FILTER_WEIGHTS = std::array<std::array<S8, MATCHED_FILTER_TAPS>, MATCHED_FILTER_MAX_PULSE>;
extern const MATCHED_FILTER_WEIGHTS as8FilterWeights;

// The pulse length in samples, capped at 127; 0 for a frequency of 0.
[[nodiscard]] U32 S_MATCHEDFILTER_u32PulseLength(U32 u32TxFrequencyHertz, U8 u8TxCycles, U8 u8PulseStretchingFactor);

// Filters u32OutLength samples; pu8Input must hold them. A pulse shorter than
// 2 samples (a frequency of 0 among them) copies the input.
void S_MATCHEDFILTER_vFilter(const U8* pu8Input, U8* pu8Output, U32 u32OutLength, U32 u32TxFrequencyHertz,
                             U8 u8TxCycles, U8 u8PulseStretchingFactor);
