// TrueType text: the interface's embedded TrueType font (g_ttf_font.h) scaled
// to any pixel height through FreeType, anti-aliased, measured, drawn with
// fixed-width digits, turned by any angle or outlined. Strings are 8-bit
// strings of the interface code page, mapped to glyphs through the character
// map of the current font set. Rendered glyphs are kept per (character,
// height) in the module's own list, at most 1,024 of them (the oldest go).
// Drawing, measuring, switching the character map and emptying the list are
// serialised by one lock, so the info task may empty the list while the view
// task draws.
#pragma once

#include "ui/g_types.h"

// Starts FreeType on the embedded font; FALSE when any step fails. Called once
// by the start-up task; later calls return TRUE at once.
[[nodiscard]] BOOLEAN G_TRUETYPE_bInit();
// Character map 0 (set 0), 1 (set 1) or 2 (any other value), when the font has
// exactly three maps; the glyph list is emptied when the map changes. A set
// chosen before G_TRUETYPE_bInit is applied by it.
void G_TRUETYPE_vSelectFontSet(int nSelectSet);
// Frees every kept glyph.
void G_TRUETYPE_vRemoveList();
// Draws the string with the left end of its baseline at the anchor (the anchor
// is not changed), clipped to the surface. u32FontStyle is not used.
void G_TRUETYPE_vPut(BITMAP* pBmp, const char* pText, const POINT* pAnchor, COLOR colorText, U32 u32Height,
                     U32 u32FontStyle);
// The advance width of the string: h / 2 per space, glyph width + h / 64 + 1
// per other character.
[[nodiscard]] U32 G_TRUETYPE_u32GetWidth(const char* pText, U32 u32Height, U32 u32FontStyle);
// The same with every digit advancing by the width of "0".
void G_TRUETYPE_vPutNumWidthFixed(BITMAP* pBmp, const char* pText, const POINT* pAnchor, COLOR colorText,
                                  U32 u32Height, U32 u32FontStyle);
[[nodiscard]] U32 G_TRUETYPE_u32GetWidthNumWidthFixed(const char* pText, U32 u32Height, U32 u32FontStyle);
// The string turned by dRotateAngle radians (counter-clockwise) about
// pptRotateCenter, given relative to the left end of the baseline, which
// lands on pptAnchor.
void G_TRUETYPE_vPutRotated(BITMAP* pBmp, const char* pText, const POINT* pptAnchor, const POINT* pptRotateCenter,
                            double dRotateAngle, COLOR colorText, U32 u32Height, U32 u32FontStyle);
// The string with a two-pixel outline in colorOutline.
void G_TRUETYPE_vPutOutlined(BITMAP* pBmp, const char* pText, const POINT* pAnchor, COLOR colorText,
                             U32 u32HeightFont, U32 u32FontStyle, COLOR colorOutline);

// For tests: the number of kept glyphs and the index of the current map.
[[nodiscard]] U32 G_TRUETYPE_u32ListLength();
[[nodiscard]] int G_TRUETYPE_nCurrentMap();

// Tests only: the kept glyphs freed and FreeType closed, no font set chosen:
// as before G_TRUETYPE_bInit.
void G_TRUETYPE_vTestReset();
