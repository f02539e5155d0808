// The current language and the font sets.
#include <gtest/gtest.h>

#include "generated/keys/g_keys_runtime.h"
#include "runtime/h_database.h"
#include "runtime/language.h"

TEST(Language, CurrentLanguageFromSlng) {
  EXPECT_EQ(nCurrentLanguage(), 0u);  // unset
  struct Case {
    U32 u32Value;
    unsigned int nWant;
  };
  for (const Case& c : {Case{5, 5}, Case{21, 21}, Case{22, 0}, Case{0xFFFFFFFFu, 0}, Case{16, 16}}) {
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SLNG, c.u32Value, P_NORMAL));
    EXPECT_EQ(nCurrentLanguage(), c.nWant) << c.u32Value;
  }
  // An invalid (timed-out) value counts as unset.
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(KEY_SLNG, 7, P_NORMAL, static_cast<DATA_TYPE>(0), nullptr, 4));
  EXPECT_EQ(nCurrentLanguage(), 7u);
  H_DATABASE_vTestAdvanceClock(10);
  EXPECT_EQ(nCurrentLanguage(), 0u);
}

TEST(Language, FontSets) {
  for (int i = 0; i < LANGUAGE_COUNT; ++i) {
    const bool bCyrillicOrCroatian = i == LANGUAGE_CROATIAN || i == LANGUAGE_RUSSIAN || i == LANGUAGE_BULGARIAN;
    EXPECT_EQ(g_eFontSet[i], bCyrillicOrCroatian ? FONT_SET_2 : FONT_SET_1) << i;
  }
}
