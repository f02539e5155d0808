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
