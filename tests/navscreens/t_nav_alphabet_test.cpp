// The name-entry alphabets: each language's length, the order rules (upper
// case, lower case, digits, then the four signs), no character twice, the
// shared strings, and stepping through them.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "generated/g_language.h"
#include "navscreens/t_nav_alphabet.h"

namespace {

struct CASE {
  LANGUAGE eLang;
  size_t nLength;
  const char* pcStart;  // the first letters in order
};

const CASE s_aCases[] = {
    {LANGUAGE_ENGLISH, 66, "ABC"},    {LANGUAGE_DANISH, 72, "ABC"},     {LANGUAGE_DUTCH, 82, "ABC"},
    {LANGUAGE_FINNISH, 72, "ABC"},    {LANGUAGE_FRENCH, 86, "ABC"},     {LANGUAGE_GERMAN, 73, "A\304B"},
    {LANGUAGE_GREEK, 62, "\301\302\303"}, {LANGUAGE_HUNGARIAN, 80, "A\301B"}, {LANGUAGE_ITALIAN, 81, "ABC"},
    {LANGUAGE_NORWEGIAN, 72, "ABC"},  {LANGUAGE_POLISH, 84, "A\002B"},  {LANGUAGE_PORTUGUESE, 92, "ABC"},
    {LANGUAGE_SPANISH, 76, "ABC"},    {LANGUAGE_SWEDISH, 72, "ABC"},    {LANGUAGE_CZECH, 95, "A\301B"},
    {LANGUAGE_CROATIAN, 68, "ABC"},   {LANGUAGE_RUSSIAN, 78, "\300\301\302"}, {LANGUAGE_BULGARIAN, 74, "\300\301\302"},
    {LANGUAGE_ESTONIAN, 73, "ABC"},   {LANGUAGE_LATVIAN, 79, "A\302B"}, {LANGUAGE_LITHUANIAN, 77, "A\300B"},
    {LANGUAGE_TURKISH, 72, "ABC"},
};
static_assert(sizeof s_aCases / sizeof s_aCases[0] == NUMBER_OF_LANGUAGES);

TEST(NavAlphabet, EachLanguageHasItsLengthOrderAndNoRepeats) {
  for (const CASE& c : s_aCases) {
    const std::string s = T_NAV_pcAlphabet(c.eLang);
    EXPECT_EQ(s.size(), c.nLength) << c.eLang;
    EXPECT_EQ(s.compare(0, std::strlen(c.pcStart), c.pcStart), 0) << c.eLang;
    EXPECT_EQ(std::set<char>(s.begin(), s.end()).size(), s.size()) << "no character twice, " << c.eLang;
    const std::string sTail = s.substr(s.size() - 14);
    EXPECT_EQ(sTail, c.eLang == LANGUAGE_BULGARIAN ? "0123456789 +/-" : "0123456789 -/+") << c.eLang;
  }
}

TEST(NavAlphabet, LatinLettersKeepTheirOrder) {
  struct ORDER {
    LANGUAGE eLang;
    const char* pcSub;  // a run that must appear as it stands
  };
  const ORDER aOrders[] = {
      {LANGUAGE_ENGLISH, "XYZabc"},           {LANGUAGE_DANISH, "Z\306\330\305a"},
      {LANGUAGE_FINNISH, "Z\305\304\326a"},   {LANGUAGE_GERMAN, "s\337t"},
      {LANGUAGE_GERMAN, "O\326P"},            {LANGUAGE_HUNGARIAN, "O\323\326P"},
      {LANGUAGE_SPANISH, "xyz\301\311\321"},  {LANGUAGE_ESTONIAN, "V\325W\304\326\334XYZ"},
      {LANGUAGE_ESTONIAN, "v\364\344\366\374xyz0"}, {LANGUAGE_POLISH, "O\323P"},
      {LANGUAGE_ITALIAN, "z\300\310\311\314"}, {LANGUAGE_FRENCH, "z\300\302\307"},
  };
  for (const ORDER& o : aOrders) {
    EXPECT_NE(std::string(T_NAV_pcAlphabet(o.eLang)).find(o.pcSub), std::string::npos) << o.eLang << " " << o.pcSub;
  }
  // Languages without some Latin letters.
  EXPECT_EQ(std::string(T_NAV_pcAlphabet(LANGUAGE_CROATIAN)).find_first_of("QWXYqwxy"), std::string::npos);
  EXPECT_EQ(std::string(T_NAV_pcAlphabet(LANGUAGE_LATVIAN)).find_first_of("QWXYqwxy"), std::string::npos);
  EXPECT_EQ(std::string(T_NAV_pcAlphabet(LANGUAGE_TURKISH)).find_first_of("QWXqwx"), std::string::npos);
  EXPECT_EQ(std::string(T_NAV_pcAlphabet(LANGUAGE_ESTONIAN)).find('w'), std::string::npos);
  // Danish and Norwegian share one string, Finnish and Swedish another.
  EXPECT_EQ(T_NAV_pcAlphabet(LANGUAGE_DANISH), T_NAV_pcAlphabet(LANGUAGE_NORWEGIAN));
  EXPECT_EQ(T_NAV_pcAlphabet(LANGUAGE_FINNISH), T_NAV_pcAlphabet(LANGUAGE_SWEDISH));
}

TEST(NavAlphabet, SteppingWrapsAndStartsOutsideCharactersAtTheEnds) {
  for (const CASE& c : s_aCases) {
    const std::string s = T_NAV_pcAlphabet(c.eLang);
    // Next through the whole alphabet comes back to its start.
    char ch = s[0];
    for (size_t i = 1; i <= s.size(); ++i) {
      ch = T_NAV_cNextCharInAlphabet(c.eLang, ch);
      ASSERT_EQ(ch, s[i % s.size()]) << c.eLang << " step " << i;
    }
    for (size_t i = s.size(); i > 0; --i) {
      ch = T_NAV_cPrevCharInAlphabet(c.eLang, ch);
      ASSERT_EQ(ch, s[i - 1]) << c.eLang << " back " << i;
    }
    for (char cOut : {'\0', '*', '\x7f'}) {
      EXPECT_EQ(T_NAV_cNextCharInAlphabet(c.eLang, cOut), s.front()) << c.eLang;
      EXPECT_EQ(T_NAV_cPrevCharInAlphabet(c.eLang, cOut), s.back()) << c.eLang;
    }
  }
  EXPECT_EQ(T_NAV_pcAlphabet(99), T_NAV_pcAlphabet(LANGUAGE_ENGLISH));
}

}  // namespace
