// STAND-IN for the interface language query of the runtime core, which has no
// language module yet. Replaced by that module when it lands.
#pragma once

#include "l_types.h"

constexpr int U_LANGUAGE_COUNT = 22;

// The interface language 0..21 from setting SLNG; 0 when unset, invalid or out
// of range.
[[nodiscard]] int nCurrentLanguage();
