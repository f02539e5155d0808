// Bitmap fonts: drawing and measuring one character. Text is anchored on its
// baseline at the left end: glyph row r (0 = top) lands on
// y = anchor.y + u32Height - u32Descender - 1 - r. The 48 fonts are constant
// data generated from DejaVu at build time (g_font_defs.h).
#pragma once

#include <atomic>

#include "g_font_defs.h"
#include "ui/g_font_types.h"
#include "ui/g_types.h"

// The standard text fonts of the current language (Latin or the second code
// page's glyphs), switched by U_FONTS_vSelectFontSet while other tasks draw:
// atomic, so a draw reads one whole pointer.
extern std::atomic<const FONT_DEF*> std_11x14_font_def_ptr;
extern std::atomic<const FONT_DEF*> std_16x17_font_def_ptr;

// Draws one character; a missing glyph is a filled square one pixel smaller
// than the cell, a font without glyphs a 6 x 6 box. A null anchor or font is a
// fatal error.
void G_FONTS_vPut(BITMAP* pDest, COLOR colorFont, const POINT* pAnchor, const FONT_DEF* pFont, BYTE ucCharacter);

// Advance width: the glyph's width; the cell height for a missing glyph; 6 for
// a font without glyphs; 0 for a null font.
[[nodiscard]] U32 G_FONTS_u32GetWidth(const FONT_DEF* pFont, BYTE ucCharacter);
[[nodiscard]] U32 G_FONTS_u32GetHeight(const FONT_DEF* pFont);
[[nodiscard]] U32 G_FONTS_u32GetAscenderHeight(const FONT_DEF* pFont);
[[nodiscard]] U32 G_FONTS_u32GetDescenderHeight(const FONT_DEF* pFont);
[[nodiscard]] U32 G_FONTS_u32GetMaxWidth(const FONT_DEF* pFont);
[[nodiscard]] U32 G_FONTS_u32GetInterCharSpacing(const FONT_DEF* pFont);
// Height - ascender - descender: the height of capitals and digits.
[[nodiscard]] U32 G_FONTS_u32GetCoreHeight(const FONT_DEF* pFont);
