// The current interface language and the font set of each language.
#include "language.h"

#include "h_database.h"

const FONT_SET g_eFontSet[LANGUAGE_COUNT] = {
    FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1,
    FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1,
    FONT_SET_2,  // Croatian
    FONT_SET_2,  // Russian
    FONT_SET_2,  // Bulgarian
    FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1,
};
static_assert(sizeof g_eFontSet / sizeof g_eFontSet[0] == LANGUAGE_COUNT);

unsigned int nCurrentLanguage() {
  U32 u32Language = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(MAKE_FCID("SLNG"), &u32Language, &bValid) || !bValid) return LANGUAGE_ENGLISH;
  return u32Language < static_cast<U32>(LANGUAGE_COUNT) ? u32Language : static_cast<U32>(LANGUAGE_ENGLISH);
}
