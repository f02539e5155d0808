// Per-ping filters of the sonar chain: the two-of-two filter that holds a
// sudden echo until the next ping repeats it, the per-beam exponential
// average, noise removal against a cut-off, their combination, and the 3 x 3
// sharpening of imaging rows. The processing task calls the filters and the
// average per ping; the column pipeline, the screen rebuild and the zoom window
// sharpen the imaging columns they draw. Buffers belong to the callers (the
// averages excepted, which live here per beam and belong to the processing
// task); nothing allocates or locks.
#pragma once

#include "runtime/l_types.h"
#include "sonar/s_sonar_types.h"

enum FILTER_TYPE : U32 {
  NO_FILTER = 0,
  SHARP_FILTER_1L = 1,
  SHARP_FILTER_1M = 2,
  SHARP_FILTER_1H = 3,
};

// Rows of the sharpening filter are at most this wide.
constexpr U32 FILTER_MAX_ROW_PIXELS = 800;

// The stored running average of a beam 0 to 3 (null for another beam).
[[nodiscard]] const U8* S_FILTER_pu8ExponentialAverage(BEAM Beam);

// avg = (f - 1) * avg / f + raw / f per sample, into the output and the beam's
// stored average. Nothing happens for a null buffer, a factor of 1 or less,
// no samples, or a beam above 3.
void S_FILTER_vGetExponentialAverageData(U32 u32NumberOfSamples, BEAM Beam, const U8* pu8RawSonarData,
                                         U8* pu8DecayedAverageData, U8 u8AveragingFactor);
// Zeroes the averages of all four beams.
void S_FILTER_vInitExponentialAverageData();

// Output = input where it is below 5/4 of the previous ping's sample, else the
// previous sample; the previous ping then takes the input.
void S_FILTER_v2of2Filter(U32 u32NumberOfSamples, const U8* pu8Input, U8* pu8PrevInput, U8* pu8Output);

// Output = 0 where the noise reference is below the level, else the filter
// input. The output may be either input.
void S_FILTER_vNoiseRemoval(U32 u32NumberOfSamples, const U8* pu8NoiseIn, const U8* pu8FilterIn, U8* pu8FilterOut,
                            U8 u8NoiseLevel);

// Raw samples below the background level count as 0; with the flag the rest
// pass the two-of-two filter against the previous ping, without it they go
// straight to the output. The previous ping takes the (cut) raw samples.
void S_FILTER_vFilterAndNoiseRemoval(U32 u32NumberOfSamples, const U8* pu8RawSonarData, U8* pu8FilteredData,
                                     U8* pu8PreviousRawData, BOOLEAN b2Of2FilterActive, U8 u8BackgroundNoiseLevel);

// Sharpens one image row. pu8FilterBuffer holds three rows of u32PixelsInRow
// bytes; *ps32Line is the ring slot the row goes to and is advanced. The
// output is the middle row (one row behind the input). NO_FILTER, a row
// longer than 800 or than the ring's rows, or a slot outside 0 to 2 copies the
// input (at most 800 bytes) and leaves the slot.
void S_FILTER_v2D_Flankscope_Filter(U32 u32NumberOfSamples, const U8* pu8In, U8* pu8Out, FILTER_TYPE eFilter,
                                    S32* ps32Line, U8* pu8FilterBuffer, U32 u32PixelsInRow);
