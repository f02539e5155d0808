// Palette operations: linear search over at most 256 colours, done at most
// once per source colour of a tile thanks to the palette map.
#include "lakechart/cl_palette.h"

#include <algorithm>
#include <cstring>

namespace {

U32 u32ColourOf(const ClColor& c) { return CL_u32Rgb(c.ucRed, c.ucGreen, c.ucBlue); }

}  // namespace

void PaletteClear(ClPalette* pPalette) { memset(pPalette, 0, sizeof *pPalette); }

void PaletteCopy(ClPalette* pTo, const ClPalette* pFrom) {
  pTo->nColorCount = pFrom->nColorCount;
  memcpy(pTo->colors, pFrom->colors, sizeof pTo->colors);
}

CL_BOOL PaletteColorAdd(ClPalette* pPalette, U32 u32Colour, S32* ps32Index) {
  const S32 nCount = std::clamp<S32>(pPalette->nColorCount, 0, CL_PALETTE_SIZE);
  for (S32 i = 0; i < nCount; ++i) {
    if (u32ColourOf(pPalette->colors[i]) == (u32Colour & 0xFFFFFF)) {
      *ps32Index = i;
      return TRUE;
    }
  }
  if (nCount >= CL_PALETTE_SIZE) {
    *ps32Index = 0;
    return FALSE;
  }
  pPalette->colors[nCount] = ClColor{static_cast<U8>(u32Colour), static_cast<U8>(u32Colour >> 8),
                                     static_cast<U8>(u32Colour >> 16)};
  pPalette->nColorCount = nCount + 1;
  *ps32Index = nCount;
  return TRUE;
}

CL_BOOL PaletteColorIndexGet(ClPalette* pPalette, CL_PALETTE_MAP* pMap, U32 u32Colour, S32 s32Source,
                             U8* pu8Pixel) {
  const U32 u32Source = static_cast<U32>(s32Source) & 0xFF;
  const U32 u32Bit = 1u << (u32Source & 31);
  if (pMap->au32Mapped[u32Source >> 5] & u32Bit) {
    *pu8Pixel = pMap->au8Index[u32Source];
    return TRUE;
  }
  S32 s32Index = 0;
  if (!PaletteColorAdd(pPalette, u32Colour, &s32Index)) return FALSE;
  pMap->au8Index[u32Source] = static_cast<U8>(s32Index);
  pMap->au32Mapped[u32Source >> 5] |= u32Bit;
  *pu8Pixel = static_cast<U8>(s32Index);
  return TRUE;
}

void PaletteMapInit(CL_PALETTE_MAP* pMap) { memset(pMap, 0, sizeof *pMap); }

void PaletteCopyFromRgbQuad(ClPalette* pPalette, const U8* pu8Quads, S32 s32Count) {
  const S32 n = std::clamp<S32>(s32Count, 0, CL_PALETTE_SIZE);
  for (S32 i = 0; i < n; ++i) {
    const U8* q = pu8Quads + 4 * i;
    pPalette->colors[i] = ClColor{q[2], q[1], q[0]};
  }
  pPalette->nColorCount = n;
}

void PaletteCopyToRgbQuad(U8* pu8Quads, S32 s32Count, const ClPalette* pPalette) {
  const S32 n = std::min(std::clamp<S32>(s32Count, 0, CL_PALETTE_SIZE),
                         std::clamp<S32>(pPalette->nColorCount, 0, CL_PALETTE_SIZE));
  for (S32 i = 0; i < n; ++i) {
    U8* q = pu8Quads + 4 * i;
    q[0] = pPalette->colors[i].ucBlue;
    q[1] = pPalette->colors[i].ucGreen;
    q[2] = pPalette->colors[i].ucRed;
    q[3] = 0;
  }
}
