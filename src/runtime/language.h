// Interface languages: the 22 languages, the current one (settings key SLNG)
// and the convention that every text of the interface is a phrase table of
// 22 strings indexed by language, English first.
#pragma once

#include "l_types.h"

enum LANGUAGE : int {
  LANGUAGE_ENGLISH = 0,
  LANGUAGE_DANISH = 1,
  LANGUAGE_DUTCH = 2,
  LANGUAGE_FINNISH = 3,
  LANGUAGE_FRENCH = 4,
  LANGUAGE_GERMAN = 5,
  LANGUAGE_GREEK = 6,
  LANGUAGE_HUNGARIAN = 7,
  LANGUAGE_ITALIAN = 8,
  LANGUAGE_NORWEGIAN = 9,
  LANGUAGE_POLISH = 10,
  LANGUAGE_PORTUGUESE = 11,
  LANGUAGE_SPANISH = 12,
  LANGUAGE_SWEDISH = 13,
  LANGUAGE_CZECH = 14,
  LANGUAGE_CROATIAN = 15,
  LANGUAGE_RUSSIAN = 16,
  LANGUAGE_BULGARIAN = 17,
  LANGUAGE_ESTONIAN = 18,
  LANGUAGE_LATVIAN = 19,
  LANGUAGE_LITHUANIAN = 20,
  LANGUAGE_TURKISH = 21,
  LANGUAGE_CROATIAN_OBSOLETE = 1,
  LANGUAGE_RUSSIAN_OBSOLETE = 2,
};

constexpr int LANGUAGE_COUNT = 22;

// A text of the interface: one string per language.
typedef const char* PHRASE_TABLE[LANGUAGE_COUNT];

enum FONT_SET : int {
  FONT_SET_1 = 0,
  FONT_SET_2 = 1,
  FONT_SET_3 = 2,
  FONT_SET_4 = 3,
};

// The font set of each language.
extern const FONT_SET g_eFontSet[LANGUAGE_COUNT];

// SLNG when it is set, valid and at most 21; else 0 (English).
[[nodiscard]] unsigned int nCurrentLanguage();
