// Characters and strings of the chart library's bitmap fonts (chart labels
// and soundings): one character at the pen with zoom, quarter-turned
// direction and an opaque or transparent background, strings along a
// baseline at any angle, and measuring. A set glyph bit paints the context's
// colour; a clear one paints palette entry 0 unless `transpflag` is set. The
// pen marks the cell's lower-left pixel and advances by the cell; glyphs
// stay upright on a sloping baseline. Device coordinates; the caller's task.
#pragma once

#include "chartlib/gr_context.h"

// Print one character at the pen and advance it. GR_WARN_CLIPPED when some
// pixel fell outside the clip (the others are drawn). A zoom of 0, or a
// context without a font, draws nothing and leaves the pen.
ERRORCODE gf_PrintChar(GR_CONTEXT* gc, UCHAR c);
// The unturned, unzoomed case: the pen advances along x only.
ERRORCODE gf_PrintFastChar(GR_CONTEXT* gc, UCHAR c);
// A NUL-terminated 8-bit text along the baseline `PrintDir`; a baseline
// pointing leftward (90 ... 269 degrees) prints the last character first so
// the text still reads left to right. The status of the last character;
// GR_OK for an empty text.
ERRORCODE gr_PrintString(GR_CONTEXT* gc, const char* pcText);

// Width in pixels with the context's horizontal zoom: mode 'S'/'s' for a
// NUL-terminated text, 'L'/'l' for a text whose first byte is its length;
// -1 for any other mode.
[[nodiscard]] SINT gf_GetPStrLen(const GR_CONTEXT* gc, const FONT* font, const char* pcText, char mode);
[[nodiscard]] SINT gr_GetPStrLen(const GR_CONTEXT* gc, const char* pcText, char mode);
// out[0] = width, out[1] = zoomed cell height of a NUL-terminated text;
// GR_ERR_DIRECTION (out unchanged) for a turned font or a sloping baseline.
ERRORCODE gr_StringPixelDim(const GR_CONTEXT* gc, const char* pcText, SINT out[2]);
