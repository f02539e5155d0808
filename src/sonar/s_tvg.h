// Time-varied gain: turns raw echo amplitudes into display amplitudes by
// subtracting an attenuation that falls with the echo's travel time, plus a
// surface-clutter slope over the first 8,192 us; and the inverse, with which
// the simulator makes raw data from display data. Five curves by transmit
// frequency, each reached through a pointer so that a curve can be replaced at
// run time. Called per ping by the processing task and by the simulator; works
// between caller-owned buffers, takes no lock and allocates nothing.
#pragma once

#include "runtime/l_types.h"
#include "sonar/s_sonar_types.h"

// One step of a curve: this attenuation applies for the run length after the
// previous step's end.
struct ATT_DEPTH_PAIR {
  U8 u8Attenuation;
  U32 u32RunLengthMicroSeconds;
};

struct RLE_TVG_DESCRIPTOR {
  U32 u32TableLength;  // pairs
  const ATT_DEPTH_PAIR* pAttDepthTable;
};

// The water type of setting YSWA.
enum WATER_TYPE : U32 { WATER_FRESH = 0, WATER_SALT_DEEP = 1, WATER_SALT_SHALLOW = 2 };

// Suppression levels run from 1 to 10; the slopes hold the extra attenuation
// at transmit time (row 1 for deep salt water).
constexpr U8 TVG_SUPPRESSION_LEVELS = 10;
constexpr U32 TVG_SUPPRESSION_SPAN_US = 8192;
extern const S16 s16SuppressionSlopes[2][TVG_SUPPRESSION_LEVELS];

// The default curves; the 83 kHz one lies in writable memory.
constexpr U32 TVG_LONG_CURVE_PAIRS = 198;   // 50, 83 and 200 kHz
constexpr U32 TVG_SHORT_CURVE_PAIRS = 121;  // 455 and 800 kHz
extern ATT_DEPTH_PAIR TVG_Curve83kHz[TVG_LONG_CURVE_PAIRS];
extern const RLE_TVG_DESCRIPTOR DefaultTvg50kHzTable;
extern const RLE_TVG_DESCRIPTOR DefaultTvg83kHzTable;
extern const RLE_TVG_DESCRIPTOR DefaultTvg200kHzTable;
extern const RLE_TVG_DESCRIPTOR DefaultTvg455kHzTable;
extern const RLE_TVG_DESCRIPTOR DefaultTvg800kHzTable;

// The current curves, initially the defaults.
extern const RLE_TVG_DESCRIPTOR* pTvg50kHzTable;
extern const RLE_TVG_DESCRIPTOR* pTvg83kHzTable;
extern const RLE_TVG_DESCRIPTOR* pTvg200kHzTable;
extern const RLE_TVG_DESCRIPTOR* pTvg455kHzTable;
extern const RLE_TVG_DESCRIPTOR* pTvg800kHzTable;

// The current curve for a transmit frequency in hertz.
[[nodiscard]] const RLE_TVG_DESCRIPTOR* S_TVG_pCurveForFrequency(U32 u32FrequencyHertz);

// Gain-corrects the ping's u32NumberOfSamples samples (at most 55,000) of
// pu8RawData into pu8TvgdData with the curve of its frequency. u32TvgScale 0
// applies the whole curve, otherwise scale / 1024 of it. A suppression level
// outside 1 to 10 counts as the nearest end.
void S_TVG_TvgRawSonar(const PING_DESCRIPTOR* pPing, const U8* pu8RawData, U8* pu8TvgdData, U8 u8SuppressionLevel,
                       BOOLEAN bUseSuppression, WATER_TYPE eWaterType, U32 u32TvgScale);

// The inverse without scale or suppression: 0 stays 0, anything else gains
// the attenuation, held at 255.
void S_TVG_ReverseTvgSonar(const PING_DESCRIPTOR* pPing, const U8* pu8TvgdData, U8* pu8RawData);
