// Icons of the chart library: 16-colour pictures of 4-bit pixels (two to a
// byte, high nibble first, the bottom row stored first) in the icon tables
// of the registry, printed at the pen (their lower-left pixel in direction
// 0) with an optional transparent value, integer zoom and quarter turns.
// A value v is painted as palette entry v. The pen does not move.
#pragma once

#include "chartlib/gr_context.h"

// Prints icon n of table slot at the pen; the fast path when unturned and
// unzoomed. GR_WARN_CLIPPED when some pixel fell outside the clip (the
// others are drawn) or the table is empty.
ERRORCODE gr_PrintBitmapWithType(GR_CONTEXT* gc, SINT slot, SINT n);
ERRORCODE gf_PrintFastBitmap(GR_CONTEXT* gc, SINT n);
ERRORCODE gf_PrintBitmap(GR_CONTEXT* gc, SINT n);
