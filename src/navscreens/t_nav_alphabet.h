// The name-entry alphabets of the 22 interface languages: every character a
// waypoint, track, route or unit name may hold, in stepping order (upper
// case, lower case, digits, then blank, hyphen, slash and plus), as 8-bit
// strings in the interface font's code page. Pure functions of constant
// tables, callable from any task.
#pragma once

#include "generated/g_language.h"
#include "runtime/l_types.h"

// The alphabet of language nLang (English for a language out of range).
[[nodiscard]] const char* T_NAV_pcAlphabet(U32 nLang);
// The character after cThis; the first one after the last or for a
// character outside the alphabet.
[[nodiscard]] char T_NAV_cNextCharInAlphabet(U32 nLang, char cThis);
// The character before cThis; the last one before the first or for a
// character outside the alphabet.
[[nodiscard]] char T_NAV_cPrevCharInAlphabet(U32 nLang, char cThis);
