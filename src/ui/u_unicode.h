// Conversions between the interface's 8-bit strings (in the code page of a
// language's font set) and UTF-16, through Unicode_Table_Hex. The trolling-
// motor autopilot link exchanges waypoint, route and track names this way.
#pragma once

#include "generated/g_language.h"
#include "ui/g_font_types.h"

// The text written to the 8-bit side when nothing could be converted.
constexpr char U_UNICODE_ERROR_TEXT[] = "U-ERR";

// 8-bit to UTF-16. nMaxLen is the capacity of uStr in code units, terminator
// included; a byte without a code in the language's set becomes ".". An
// unknown language, an empty input or a capacity of 1 give an empty string; a
// capacity of 0 or less writes nothing.
void U_UNICODE_vFromCorvane(UCHAR16* uStr, const char* corvaneStr, int nMaxLen, U32 u32Language);

// UTF-16 to 8-bit. nMaxLen is the capacity of corvaneStr in bytes, terminator
// included; characters without a code in the language's set are dropped. When
// nothing is converted the output is "U-ERR", cut to the capacity (nothing at
// all for a capacity of 0 or less).
void U_UNICODE_vToCorvane(char* corvaneStr, const UCHAR16* uStr, int nMaxLen, U32 u32Language);
