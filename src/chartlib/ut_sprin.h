// The chart library's one-value decimal formatter for heights and speeds.
#pragma once

#include "chartlib/gr_types.h"

// Formats one double: the format is literal text, then "%" P W "." D with P
// the padding character, W one width digit and D one precision digit;
// whatever follows D (the "f" of "% 4.2f") is ignored and not copied. Halves
// round up in magnitude. The field is padded in front with P up to W
// characters. Returns the characters written (literal and field, the
// terminator not counted); 0 for a format without that directive (out then
// holds the literal text) and for an infinite or not-a-number value.
SINT ut_sprintf(char* out, const char* format, double value);
