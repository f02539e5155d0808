// STAND-IN for the name-entry alphabets of the waypoint edit screen: until
// those are built every language steps through the English alphabet (upper
// case, lower case, digits, then blank, hyphen, slash and plus).
#pragma once

#include "runtime/l_types.h"

// The character after cThis; the first one after the last or for a
// character outside the alphabet.
[[nodiscard]] char T_NAV_cNextCharInAlphabet(U32 nLang, char cThis);
// The character before cThis; the last one before the first or for a
// character outside the alphabet.
[[nodiscard]] char T_NAV_cPrevCharInAlphabet(U32 nLang, char cThis);
