// Palettes of the engine's 8-bit images. Every tile brings a palette of its
// own; as it is stretched into the work image, each of its colours is found in
// or added to the work image's single palette of at most 256 colours, through
// a palette map that remembers, per source index, the work index it became.
#pragma once

#include "lakechart/cl_types.h"

// Work index per source index, and which source indices are mapped.
struct CL_PALETTE_MAP {
  U8 au8Index[CL_PALETTE_SIZE];
  U32 au32Mapped[CL_PALETTE_SIZE / 32];
};

void PaletteClear(ClPalette* pPalette);
void PaletteCopy(ClPalette* pTo, const ClPalette* pFrom);
// The index of the first entry equal to the colour, else the colour appended;
// FALSE (index 0) when it is absent and the palette is full.
[[nodiscard]] CL_BOOL PaletteColorAdd(ClPalette* pPalette, U32 u32Colour, S32* ps32Index);
// The work index for source index s32Source of the given colour: mapped
// before, found, or added and mapped. FALSE, the pixel left as it was, when
// the colour is absent and the palette full.
[[nodiscard]] CL_BOOL PaletteColorIndexGet(ClPalette* pPalette, CL_PALETTE_MAP* pMap, U32 u32Colour, S32 s32Source,
                                           U8* pu8Pixel);
void PaletteMapInit(CL_PALETTE_MAP* pMap);
// From / to 4-byte entries {blue, green, red, reserved}, at most 256.
void PaletteCopyFromRgbQuad(ClPalette* pPalette, const U8* pu8Quads, S32 s32Count);
void PaletteCopyToRgbQuad(U8* pu8Quads, S32 s32Count, const ClPalette* pPalette);

// The colour value of a 4-byte entry {blue, green, red, x}.
[[nodiscard]] inline U32 PaletteQuadColor(const U8* pu8Quad) { return CL_u32Rgb(pu8Quad[2], pu8Quad[1], pu8Quad[0]); }
