// The current interface language (settings key SLNG). The languages, their
// font sets and the phrase tables are generated (generated/g_language.h).
#pragma once

#include "generated/g_language.h"
#include "l_types.h"

constexpr int LANGUAGE_COUNT = static_cast<int>(NUMBER_OF_LANGUAGES);

// SLNG when it is set, valid and at most 21; else 0 (English).
[[nodiscard]] unsigned int nCurrentLanguage();

// A phrase's text in the current language.
[[nodiscard]] inline const char* LANGUAGE_pcText(const PHRASE& phrase) { return phrase[nCurrentLanguage()]; }

// A stored language number as an index into the phrase tables: English for
// one out of range (a setting written by another software version).
[[nodiscard]] constexpr U32 LANGUAGE_u32Index(U32 u32Lang) {
  return u32Lang < NUMBER_OF_LANGUAGES ? u32Lang : static_cast<U32>(LANGUAGE_ENGLISH);
}
