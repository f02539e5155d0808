// Strings in bitmap fonts: NUL-terminated 8-bit strings of the interface code
// page, drawn from the left end of the baseline and measured by the sum of
// their characters' advance widths.
#pragma once

#include "ui/g_fonts.h"

// Draws the string and leaves pAnchor->x just past its last character (the
// old x plus G_STRING_u32GetWidth). A null string draws nothing.
void G_STRING_vPut(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont, const BYTE* pString);
// Sum of the advance widths; 0 for a null or empty string.
[[nodiscard]] U32 G_STRING_u32GetWidth(const FONT_DEF* pFont, const BYTE* pString);
// The font's cell height.
[[nodiscard]] U32 G_STRING_u32GetHeight(const FONT_DEF* pFont);

// The same for the phrase tables' char strings.
inline void G_STRING_vPut(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont, const char* pString) {
  G_STRING_vPut(pDest, colorFont, pAnchor, pFont, reinterpret_cast<const BYTE*>(pString));
}
[[nodiscard]] inline U32 G_STRING_u32GetWidth(const FONT_DEF* pFont, const char* pString) {
  return G_STRING_u32GetWidth(pFont, reinterpret_cast<const BYTE*>(pString));
}
