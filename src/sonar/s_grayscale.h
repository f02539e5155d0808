// Grayscale tables: the 256 colours a sample value takes on screen, built from
// the user's sensitivity (and for the imaging pictures gamma and contrast) and
// the post-processing mode; and the categorisation that colours a resampled
// column through a table, with the beam's relative gain and the bottom-black
// region. The history task keeps the tables and rebuilds them when a setting
// changes, the column pipeline rebuilds the imaging ones when the automatic
// sensitivity moves, and every sonar renderer categorises through them. No
// lock: a column coloured during a rebuild may mix old and new colours, and
// the writers repaint after every rebuild.
#pragma once

#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/l_types.h"

enum POST_PROCESS_MODE : U32 {
  POST_PROCESS_NONE = 0,
  POST_PROCESS_WHITE_LINE = 1,
  POST_PROCESS_BOTTOM_BLACK = 2,
  POST_PROCESS_INVERSE = 3,
  POST_PROCESS_SIDESCAN = 4,
};

// A table holds colour values copied from the system colour table when it is
// built, so a palette change shows only after a rebuild.
struct GRAYSCALE_TABLE {
  COLOR acColor[256];
  POST_PROCESS_MODE ePostProcessMode;
};

// Entries of the system colour table the tables draw on.
constexpr U32 GRAYSCALE_2D_FIRST_ENTRY = 0;  // 0 to 31, 0 the history background
constexpr U32 GRAYSCALE_2D_LAST_ENTRY = 31;
constexpr U32 GRAYSCALE_BOTTOM_BLACK_ENTRY = 32;
constexpr U32 GRAYSCALE_WHITE_LINE_ENTRY = 35;
constexpr U32 GRAYSCALE_IMAGING_FIRST_ENTRY = 200;  // 200 (strongest) to 231 (weakest)
constexpr U32 GRAYSCALE_IMAGING_LEVELS = 32;
// Sensitivity steps of the imaging clip tables.
constexpr U8 GRAYSCALE_MAX_SENSITIVITY_STEP = 20;

// Rebuilds a table from a sensitivity step and the transducer and side-view
// frequency in use (those of the recording in playback). Gamma and contrast
// count in POST_PROCESS_SIDESCAN only, the white-line level in
// POST_PROCESS_WHITE_LINE only; u8Flags has no effect.
void S_GRAYSCALE_vRecalulateGrayScaleTable(GRAYSCALE_TABLE* pTable, U8 u8Sensitivity, U8 u8Gamma, U8 u8Contrast,
                                           POST_PROCESS_MODE ePostProcessMode, U8 u8WhiteLineLevel, U8 u8Flags);
// Rebuilds a table from given clip levels; the imaging curve with gamma and
// contrast 10.
void S_GRAYSCALE_vRecalulateGrayScaleTableDirect(GRAYSCALE_TABLE* pTable, POST_PROCESS_MODE ePostProcessMode,
                                                 U8 u8LowerClip, U8 u8UpperClip, U8 u8WhiteLineLevel);

// The upper and lower imaging clip levels of a sensitivity step (held at 20)
// for a side-view frequency key (SSF5 the 800 kHz pair, any other 455 kHz).
[[nodiscard]] U8 S_GRAYSCALE_pu8GetSSSensitivityUE(FOURCHARID fcidSideViewFreq, U8 u8Sensitivity);
[[nodiscard]] U8 S_GRAYSCALE_pu8GetSSSensitivityLE(FOURCHARID fcidSideViewFreq, U8 u8Sensitivity);

// Colours u32Length samples. With a POST_PROCESS_BOTTOM_BLACK table and a
// black start s with 0 < s < length, samples from s on take the bottom-black
// colour. A non-zero gain moves every non-zero sample, held within 0 to 255.
void S_GRAYSCALE_vCategorize(const U8* pu8ReturnData, COLOR* pCategorizedData, U32 u32Length,
                             const GRAYSCALE_TABLE* pTable, U32 u32BottomBlackStartIndex, S8 s8GainAdjustment);

// The ways categorisation runs: the plain loop anywhere, and 64 samples per
// step through byte permutes where the processor has AVX-512 VBMI. The
// widest available is taken at the first call; every path gives the same
// colours.
enum class GRAYSCALE_PATH : U32 { PLAIN, AVX512_VBMI };
[[nodiscard]] BOOLEAN S_GRAYSCALE_bPathAvailable(GRAYSCALE_PATH ePath);
// The path S_GRAYSCALE_vCategorize takes on this processor.
[[nodiscard]] GRAYSCALE_PATH S_GRAYSCALE_eCategorizePath();
// S_GRAYSCALE_vCategorize on one path, for comparing the paths; a path this
// processor lacks runs the plain loop.
void S_GRAYSCALE_vCategorizeOnPath(GRAYSCALE_PATH ePath, const U8* pu8ReturnData, COLOR* pCategorizedData,
                                   U32 u32Length, const GRAYSCALE_TABLE* pTable, U32 u32BottomBlackStartIndex,
                                   S8 s8GainAdjustment);
