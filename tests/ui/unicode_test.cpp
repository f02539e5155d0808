// The interface code page and the conversions between 8-bit interface strings
// and UTF-16.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "nav/u_nav.h"
#include "runtime/h_database.h"
#include "ui/u_convert.h"
#include "ui/u_unicode.h"

namespace {

std::u16string FromCorvane(const char* s, int nMaxLen, U32 lang) {
  std::vector<UCHAR16> buf(static_cast<size_t>(std::max(nMaxLen, 0)) + 4, 0xBEEF);
  U_UNICODE_vFromCorvane(buf.data(), s, nMaxLen, lang);
  std::u16string out;
  for (size_t i = 0; buf[i] != 0 && buf[i] != 0xBEEF; ++i) out.push_back(static_cast<char16_t>(buf[i]));
  if (nMaxLen > 0) {
    EXPECT_EQ(buf[out.size()], 0);
    EXPECT_LT(static_cast<int>(out.size()), nMaxLen);
  }
  for (size_t i = static_cast<size_t>(std::max(nMaxLen, 0)); i < buf.size(); ++i) EXPECT_EQ(buf[i], 0xBEEF);
  return out;
}

std::string ToCorvane(const std::u16string& s, int nMaxLen, U32 lang) {
  std::vector<UCHAR16> in(s.begin(), s.end());
  in.push_back(0);
  std::vector<char> buf(static_cast<size_t>(std::max(nMaxLen, 0)) + 8, '#');
  U_UNICODE_vToCorvane(buf.data(), in.data(), nMaxLen, lang);
  // Nothing is written past the stated capacity.
  for (size_t i = static_cast<size_t>(std::max(nMaxLen, 0)); i < buf.size(); ++i) EXPECT_EQ(buf[i], '#') << i;
  if (nMaxLen <= 0) return "<nothing>";
  return std::string(buf.data());
}

}  // namespace

TEST(CodePage, TableHasItsSpecifiedShape) {
  std::set<unsigned> set1, set2, unicodes;
  for (const auto& r : Unicode_Table_Hex) {
    EXPECT_TRUE(unicodes.insert(r.u16Unicode).second) << std::hex << r.u16Unicode;
    if (r.u8Set1 != 0) {
      EXPECT_TRUE(set1.insert(r.u8Set1).second);
    }
    if (r.u8Set2 != 0) {
      EXPECT_TRUE(set2.insert(r.u8Set2).second);
    }
  }
  EXPECT_EQ(unicodes.size(), 321u);
  // Font set 1 codes 2-9, 11-12 and 14-254; font set 2 has 229 codes.
  EXPECT_EQ(set1.size(), 251u);
  for (unsigned c = 2; c <= 254; ++c) EXPECT_EQ(set1.count(c), (c == 10 || c == 13) ? 0u : 1u) << c;
  EXPECT_EQ(set2.size(), 229u);
  // Both sets carry ASCII unchanged, and code 186 of set 1 is the masculine
  // ordinal (the degree sign has a code of its own).
  for (const auto& r : Unicode_Table_Hex) {
    if (r.u16Unicode >= 32 && r.u16Unicode < 127) {
      EXPECT_EQ(r.u8Set1, r.u16Unicode);
      EXPECT_EQ(r.u8Set2, r.u16Unicode);
    }
    if (r.u8Set1 == 186) {
      EXPECT_EQ(r.u16Unicode, 0x00BA);
    }
  }
  EXPECT_EQ(g_eFontSet[LANGUAGE_CROATIAN], FONT_SET_2);
  EXPECT_EQ(g_eFontSet[LANGUAGE_RUSSIAN], FONT_SET_2);
  EXPECT_EQ(g_eFontSet[LANGUAGE_BULGARIAN], FONT_SET_2);
  EXPECT_EQ(g_eFontSet[LANGUAGE_GREEK], FONT_SET_1);
  EXPECT_EQ(g_eFontSet[LANGUAGE_ENGLISH], FONT_SET_1);
}

TEST(Unicode, ConvertsBothWaysInEachFontSet) {
  // "Žaba é" in set 1; Russian "Да" in set 2.
  const std::u16string latin = u"\u017Daba \u00E9";
  const std::string latin8 = ToCorvane(latin, 32, LANGUAGE_GERMAN);
  EXPECT_EQ(latin8, "\x8E" "aba \xE9");
  EXPECT_EQ(FromCorvane(latin8.c_str(), 32, LANGUAGE_GERMAN), latin);

  const std::u16string russian = u"\u0414\u0430 1";
  const std::string russian8 = ToCorvane(russian, 32, LANGUAGE_RUSSIAN);
  EXPECT_EQ(russian8, "\xC4\xE0 1");
  EXPECT_EQ(FromCorvane(russian8.c_str(), 32, LANGUAGE_RUSSIAN), russian);
  // The same bytes read in a set 1 language are Latin-1 letters.
  EXPECT_EQ(FromCorvane(russian8.c_str(), 32, LANGUAGE_ENGLISH), u"\u00C4\u00E0 1");

  // Every character of every row goes through both directions in its sets.
  for (const auto& r : Unicode_Table_Hex) {
    const std::u16string one(1, static_cast<char16_t>(r.u16Unicode));
    if (r.u8Set1 != 0) {
      EXPECT_EQ(ToCorvane(one, 4, LANGUAGE_ENGLISH), std::string(1, static_cast<char>(r.u8Set1)));
      const char s[2] = {static_cast<char>(r.u8Set1), 0};
      EXPECT_EQ(FromCorvane(s, 4, LANGUAGE_ENGLISH), one);
    }
    if (r.u8Set2 != 0) {
      const char s[2] = {static_cast<char>(r.u8Set2), 0};
      EXPECT_EQ(FromCorvane(s, 4, LANGUAGE_CROATIAN), one);
    }
  }
}

TEST(Unicode, MissingCharactersAndBadArguments) {
  // A byte no row has in set 2 becomes "."; the UTF-16 string is as long as the input.
  const char withGap[] = {'a', static_cast<char>(0x1F), 'b', 0};  // 0x1F has no code in set 2
  EXPECT_EQ(FromCorvane(withGap, 16, LANGUAGE_RUSSIAN), u"a.b");
  // Characters without a code in the set are dropped; none at all gives "U-ERR".
  EXPECT_EQ(ToCorvane(u"a\u0416b", 16, LANGUAGE_ENGLISH), "ab");
  EXPECT_EQ(ToCorvane(u"\u0416\u0416", 16, LANGUAGE_ENGLISH), "U-ERR");
  // Language 22: empty UTF-16, or "U-ERR".
  EXPECT_EQ(FromCorvane("abc", 16, 22), u"");
  EXPECT_EQ(ToCorvane(u"abc", 16, 22), "U-ERR");
  EXPECT_EQ(ToCorvane(u"", 16, LANGUAGE_ENGLISH), "U-ERR");
  EXPECT_EQ(FromCorvane("", 16, LANGUAGE_ENGLISH), u"");
  // Capacity 5 on a 10-character input: 4 characters and the terminator.
  EXPECT_EQ(FromCorvane("0123456789", 5, LANGUAGE_ENGLISH), u"0123");
  EXPECT_EQ(ToCorvane(u"0123456789", 5, LANGUAGE_ENGLISH), "0123");
}

TEST(Unicode, ErrorTextRespectsTheStatedCapacity) {
  struct Case {
    int nMaxLen;
    const char* expected;
  };
  const Case cases[] = {{6, "U-ERR"}, {5, "U-ER"}, {3, "U-"}, {1, ""}, {0, "<nothing>"}, {-4, "<nothing>"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ToCorvane(u"\u0416", c.nMaxLen, LANGUAGE_ENGLISH), c.expected) << c.nMaxLen;
    EXPECT_EQ(ToCorvane(u"abc", c.nMaxLen, 30), c.expected) << c.nMaxLen;
  }
  // Capacity 1 gives an empty UTF-16 string; 0 writes nothing.
  EXPECT_EQ(FromCorvane("abc", 1, LANGUAGE_ENGLISH), u"");
  EXPECT_EQ(FromCorvane("abc", 0, LANGUAGE_ENGLISH), u"");
}

TEST(Phrases, EverySlotHoldsTheEnglishTextUnlessTranslated) {
  EXPECT_STREQ(PHRASE_LANGUAGE[LANGUAGE_ENGLISH], "Language");
  for (U32 i = 0; i < NUMBER_OF_LANGUAGES; ++i) EXPECT_STREQ(PHRASE_LANGUAGE[i], "Language");
  // A translation is stored in its font set's code page.
  EXPECT_STREQ(PHRASE_LANGUAGE_RUSSIAN[LANGUAGE_ENGLISH], "Russian");
  std::vector<UCHAR16> u(16);
  U_UNICODE_vFromCorvane(u.data(), PHRASE_LANGUAGE_RUSSIAN[LANGUAGE_RUSSIAN], 16, LANGUAGE_RUSSIAN);
  EXPECT_EQ(std::u16string(u.begin(), u.begin() + 7), u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439");
  EXPECT_STREQ(PHRASE_LANGUAGE_RUSSIAN[LANGUAGE_GERMAN], "Russian");
}

// Every text the unit writes with a degree sign (unit texts, positions in the
// three formats) reads back as U+00B0 in both font sets, never as the
// masculine ordinal of set 1 or the letter that shares its code in set 2.
TEST(CodePage, DegreeTextsReadAsTheDegreeSignInEveryFontSet) {
  struct CASE {
    const char* pcWhat;
    std::string sText;
  };
  const auto Position = [](DATA_TYPE e, double d, NAV_FORMAT_ENUM eFormat) {
    char ac[NAV_POSITION_TEXT_SIZE];
    U_NAV_vFormatPosition(e, d, ac, eFormat, LANGUAGE_ENGLISH, IPS_SPACE);
    return std::string(ac);
  };
  const CASE aCases[] = {
      {"Celsius", H_DATABASE_pcUnitsString(U_CELSIUS, LANGUAGE_ENGLISH)},
      {"Fahrenheit", H_DATABASE_pcUnitsString(U_FAHRENHEIT, LANGUAGE_ENGLISH)},
      {"degrees true", H_DATABASE_pcUnitsString(U_DEG_TRUE, LANGUAGE_ENGLISH)},
      {"degrees magnetic", H_DATABASE_pcUnitsString(U_DEG_MAGNETIC, LANGUAGE_ENGLISH)},
      {"degrees", H_DATABASE_pcUnitsString(U_DEG_GEOMETRIC, LANGUAGE_ENGLISH)},
      {"latitude in degrees", Position(D_POSITION_LAT, 45.1234, F_DD_DDDDD)},
      {"longitude in degrees and minutes", Position(D_POSITION_LON, -122.25, F_DD_MM_MMM)},
      {"latitude in degrees, minutes and seconds", Position(D_POSITION_LAT, -33.5, F_DD_MM_SS)},
  };
  for (const CASE& c : aCases) {
    for (const U32 u32Lang : {static_cast<U32>(LANGUAGE_ENGLISH), static_cast<U32>(LANGUAGE_RUSSIAN)}) {
      SCOPED_TRACE(testing::Message() << c.pcWhat << ", language " << u32Lang);
      const std::u16string s = FromCorvane(c.sText.c_str(), 32, u32Lang);
      EXPECT_EQ(std::count(s.begin(), s.end(), u'\u00B0'), 1);
      EXPECT_EQ(s.find_first_of(u"\u00BA\u00E7"), std::u16string::npos);
    }
  }
}
