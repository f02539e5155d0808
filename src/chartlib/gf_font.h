// The chart library's three built-in bitmap fonts: the 6 x 9 sounding
// digits and the 6 x 11 and 9 x 15 text fonts. Their glyph tables are
// generated at build time (tools/gen_fonts.cpp) in the layout the character
// printers read; the platform set-up fills one FONT record per font with the
// initialisers below and registers it in font-rack slots 0, 1 and 2.
#pragma once

#include "chartlib/gr_context.h"

// Bytes of each table: 1,028 bytes of offsets and end word, then the blank
// default block and one block per glyph.
constexpr SINT GF_GLYPHS06X09_BYTES = 1188;
constexpr SINT GF_GLYPHS06X11_BYTES = 3176;
constexpr SINT GF_GLYPHS09X15_BYTES = 6577;
// Offset of the blank default block, which every code without a glyph names.
constexpr SINT GF_GLYPH_DEFAULT_OFFSET = 1028;

extern const UCHAR gf_aucGlyphs06x09[GF_GLYPHS06X09_BYTES];
extern const UCHAR gf_aucGlyphs06x11[GF_GLYPHS06X11_BYTES];
extern const UCHAR gf_aucGlyphs09x15[GF_GLYPHS09X15_BYTES];

// Fill a caller-owned FONT with the font's name, metrics and glyph table;
// 0, or 1 for a null pointer.
SINT fnt_INIT_Vuvedadis06x09(FONT* pFont);
SINT fnt_INIT_Vuvedadis06x11(FONT* pFont);
SINT fnt_INIT_Vuvedadis09x15(FONT* pFont);
