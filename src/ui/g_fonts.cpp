// One character of a bitmap font. Stateless: any task may draw into a surface
// it owns. Every pixel goes through the clip rectangle; glyph rows are scanned
// a byte at a time and blank bytes are skipped whole. A glyph wholly inside
// the clip is written eight pixels to a byte, through a mask per byte value.
#include "g_fonts.h"

#include <cstring>

#include "g_box.h"
#include "g_pixel.h"
#include "platform/u_reset.h"
#include "runtime/runtime_error.h"

namespace {
constexpr U32 NO_TABLE_BOX = 6;  // the box drawn by a font without glyphs

// Eight pixels in one vector: each byte of a glyph row selects, through its
// mask, which of the eight pixels under it take the colour.
typedef U16 PIXEL8 __attribute__((vector_size(16)));
struct BYTE_MASKS {
  PIXEL8 a[256];
};
const BYTE_MASKS s_sMasks = [] {
  BYTE_MASKS m{};
  for (U32 u = 0; u < 256; ++u) {
    for (U32 k = 0; k < 8; ++k) m.a[u][k] = (u & (0x80u >> k)) != 0 ? 0xFFFF : 0;
  }
  return m;
}();

inline void vPutByte(G_PIXEL16* p, U32 u32Bits, const PIXEL8& colors) {
  if (u32Bits == 0xFF) {
    std::memcpy(p, &colors, sizeof colors);
    return;
  }
  PIXEL8 old;
  std::memcpy(&old, p, sizeof old);
  const PIXEL8& mask = s_sMasks.a[u32Bits];
  const PIXEL8 out = (colors & mask) | (old & ~mask);
  std::memcpy(p, &out, sizeof out);
}
}  // namespace

void G_FONTS_vPut(BITMAP* pDest, COLOR colorFont, const POINT* pAnchor, const FONT_DEF* pFont, BYTE ucCharacter) {
  if (pAnchor == nullptr || pFont == nullptr) {
    ERROR_error(__FILE__, __LINE__, "G_FONTS_vPut received bad pointer");
    U_RESET_vReset();
  }
  if (pFont->ppCharDesc == nullptr) {
    G_BOX_vDrawFilled(pDest, colorFont, pAnchor, NO_TABLE_BOX, NO_TABLE_BOX);
    return;
  }
  const CHAR_DESC* pGlyph = pFont->ppCharDesc[ucCharacter];
  if (pGlyph == nullptr) {
    if (pFont->u32Height > 1) G_BOX_vDrawFilled(pDest, colorFont, pAnchor, pFont->u32Height - 1, pFont->u32Height - 1);
    return;
  }
  const S32 s32RowBytes = static_cast<S32>((pGlyph->u32Width + 7) / 8);
  const S32 s32TopY = pAnchor->y + static_cast<S32>(pFont->u32Height) - static_cast<S32>(pFont->u32Descender) - 1;
  const S32 s32Left = pDest->s32ClipLeft, s32Right = pDest->s32ClipRight;
  // A glyph whose every column lies inside the clip needs no test per pixel:
  // each byte of a row is written as eight pixels at once.
  const bool bInside = pAnchor->x >= s32Left && pAnchor->x + 8 * s32RowBytes - 1 <= s32Right;
  const PIXEL8 colors = PIXEL8{} + colorFont;
  for (S32 r = 0; r < static_cast<S32>(pFont->u32Height); ++r) {
    const S32 y = s32TopY - r;
    if (y > pDest->s32ClipTop) continue;
    if (y < pDest->s32ClipBottom) break;
    const BYTE* pRow = pGlyph->pBuffer + r * s32RowBytes;
    G_PIXEL16* pLine = G_PIXEL_pLogical(pDest, 0, y);
    if (bInside) {
      for (S32 b = 0; b < s32RowBytes; ++b) {
        const U32 u32Bits = pRow[b];
        if (u32Bits != 0) vPutByte(pLine + pAnchor->x + 8 * b, u32Bits, colors);
      }
      continue;
    }
    for (S32 b = 0; b < s32RowBytes; ++b) {
      U32 u32Bits = pRow[b];
      if (u32Bits == 0) continue;
      const S32 x0 = pAnchor->x + 8 * b;
      for (S32 k = 0; u32Bits != 0; ++k, u32Bits = (u32Bits << 1) & 0xFF) {
        const S32 x = x0 + k;
        if ((u32Bits & 0x80) && x >= s32Left && x <= s32Right) pLine[x] = colorFont;
      }
    }
  }
}

U32 G_FONTS_u32GetWidth(const FONT_DEF* pFont, BYTE ucCharacter) {
  if (pFont == nullptr) return 0;
  if (pFont->ppCharDesc == nullptr) return NO_TABLE_BOX;
  const CHAR_DESC* pGlyph = pFont->ppCharDesc[ucCharacter];
  return pGlyph != nullptr ? pGlyph->u32Width : pFont->u32Height;
}

U32 G_FONTS_u32GetHeight(const FONT_DEF* pFont) { return pFont != nullptr ? pFont->u32Height : 0; }
U32 G_FONTS_u32GetAscenderHeight(const FONT_DEF* pFont) { return pFont != nullptr ? pFont->u32Ascender : 0; }
U32 G_FONTS_u32GetDescenderHeight(const FONT_DEF* pFont) { return pFont != nullptr ? pFont->u32Descender : 0; }
U32 G_FONTS_u32GetMaxWidth(const FONT_DEF* pFont) { return pFont != nullptr ? pFont->u32MaxWidth : 0; }
U32 G_FONTS_u32GetInterCharSpacing(const FONT_DEF* pFont) {
  return pFont != nullptr ? pFont->u32InterCharSpacing : 0;
}
U32 G_FONTS_u32GetCoreHeight(const FONT_DEF* pFont) {
  return pFont != nullptr ? pFont->u32Height - pFont->u32Ascender - pFont->u32Descender : 0;
}
