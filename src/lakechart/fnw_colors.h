// Depth colours: before a tile is drawn, every palette entry in use is turned
// from the card's code into the colour the display options give it: depth
// shading, the lake-level offset, contour lines, the highlighted depth band,
// the hazard (safety) depth, and transparency while a custom map is drawn as
// an overlay. Entries are {blue, green, red, marker}. The options are
// module-wide, set by every render and by the layer-type and overlay calls,
// under the caller's chart-instance lock.
#pragma once

#include <array>

#include "lakechart/cl_types.h"

using FNW_QUAD = std::array<U8, 4>;  // {blue, green, red, marker}

// Fixed colours.
constexpr FNW_QUAD FNW_TRANSPARENT{255, 0, 255, 0};
constexpr FNW_QUAD FNW_CONTOUR_COLOR{0, 0, 0, 0};
constexpr FNW_QUAD HighlightDepthColor{0, 243, 8, 0};
constexpr FNW_QUAD FNW_FLAT_WATER{255, 180, 180, 0};
// The resolution markers of tile palettes, as stored on the card.
constexpr FNW_QUAD StandardResColorIn{240, 240, 0, 0};
constexpr FNW_QUAD CalveraColorIn{251, 128, 0, 0};
// A plain colour the conversion never changes.
constexpr FNW_QUAD FNW_KEPT_COLOR{82, 124, 255, 0};
// Depth symbols: blue 254 (standard resolution) or 255 (high definition),
// symbol = red + 256 x green - 32,768; blue >= 254 with green and red 255 is
// the white marker.
constexpr S32 FNW_SYMBOL_BIAS = 32768;

// Display options of the render (iLakeLevelOffset, iWantDepthColors and the
// rest of the render request).
extern S32 DepthOffset;
extern S32 ShowDepthColors;
extern S32 DepthFactor;       // max(1, depth colours)
extern S32 ShowContourLines;  // 0 off; 1 every contour; n > 1 multiples of n - 1
extern S32 HighlightDepth;    // 0: no highlighted band
extern S32 HighlightDepthRange;
extern CL_BOOL ShowHazardAreas;
extern S32 HazardDepth;
extern CL_BOOL g_bRenderingOverlay;
extern S32 g_eLayerType;  // the custom-map display option, 1 to 3; 0 a base chart

// Rewrites the first s32Count entries of a tile palette in place; TRUE.
CL_BOOL ConvertCorvaneColors(S32 s32Count, U8 (*pau8Palette)[4]);
// The water colour of the area between depths a and b.
[[nodiscard]] FNW_QUAD DepthColor(S32 s32A, S32 s32B, S32 s32Highlight, S32 s32Range, S32 s32DepthColors);
// The shade of one depth: white at 0 darkening toward blue.
[[nodiscard]] FNW_QUAD ColorOfDepth(S32 s32Depth);
// Whether an entry names a depth symbol, and which.
[[nodiscard]] CL_BOOL FnwIsDepthSymbol(const U8* pu8Entry, S32* ps32Symbol);

void ClSetLayerType(S32 s32Type);
void SetOverlayInProgressFenwater(CL_BOOL bOverlay);
void SetShowContourLines(S32 s32Value);
void SetShowDepthColors(S32 s32Value);
void SetHighlightDepth(S32 s32Depth);
