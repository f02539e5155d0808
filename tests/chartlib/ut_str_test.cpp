// The chart library's string routines and decimal formatter: signed-byte
// comparison and ASCII-only case folding, bounded copies that always
// terminate, integers in three bases, and the one-value formatter against
// snprintf wherever the value is not a tie.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "chartlib/ut_sprin.h"
#include "chartlib/ut_str.h"

namespace {

int Sign(SINT n) { return (n > 0) - (n < 0); }

TEST(ChartStrings, ComparisonsUseSignedBytesAndFoldOnlyAsciiLetters) {
  const struct {
    const char* a;
    const char* b;
    int nCmp, nICmp;
  } cases[] = {
      {"abc", "abc", 0, 0},
      {"abc", "abd", -1, -1},
      {"Port", "PORTS", 1, -1},
      {"Port", "port", -1, 0},
      {"", "", 0, 0},
      {"", "a", -1, -1},
      {"\x80", "A", -1, -1},  // bytes from 0x80 sort below ASCII
      {"\xC4", "\xE4", -1, -1},  // no folding outside A..Z
      {"[", "z", -1, -1},  // '[' lies between the cases: 'Z' + 1 folds to nothing
      {"@", "`", -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(ut_strcmp(c.a, c.b)), c.nCmp) << c.a << " " << c.b;
    EXPECT_EQ(Sign(ut_strcmp(c.b, c.a)), -c.nCmp) << c.a << " " << c.b;
    EXPECT_EQ(Sign(ut_stricmp(c.a, c.b)), c.nICmp) << c.a << " " << c.b;
  }
  // The difference itself, as signed bytes.
  EXPECT_EQ(ut_strcmp("\x80", "A"), -128 - 65);
  EXPECT_EQ(ut_strcmp("b", "a"), 1);
  const struct {
    const char* a;
    const char* b;
    SINT n;
    int nSign;
  } bounded[] = {
      {"Port", "PORTS", 4, 0}, {"Port", "PORTS", 5, -1}, {"abc", "xyz", 0, 0},   {"abc", "xyz", -3, 0},
      {"ab", "ab", 10, 0},     {"abX", "aby", 3, -1},    {"abX", "aby", 2, 0},
  };
  for (const auto& c : bounded) EXPECT_EQ(Sign(ut_strnicmp(c.a, c.b, c.n)), c.nSign) << c.a << " " << c.n;
}

TEST(ChartStrings, CopiesAndAppendsAlwaysTerminateAndNeverPad) {
  char buf[16];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(ut_strncpy(buf, "abcdef", 3), buf);
  EXPECT_EQ(std::string(buf, 5), std::string("abc\0#", 5));
  std::memset(buf, '#', sizeof buf);
  (void)ut_strncpy(buf, "ab", 6);  // stops at the terminator, no padding
  EXPECT_EQ(std::string(buf, 4), std::string("ab\0#", 4));
  std::memset(buf, '#', sizeof buf);
  (void)ut_strncpy(buf, "ab", 0);
  (void)ut_strncpy(buf, "ab", -1);
  EXPECT_EQ(buf[0], '#');

  EXPECT_EQ(ut_strcpy(buf, "Har"), buf);
  ut_strcat(buf, "bour");
  EXPECT_STREQ(buf, "Harbour");
  EXPECT_EQ(ut_strlen(buf), 7);
  EXPECT_EQ(ut_strlen(""), 0);
  EXPECT_EQ(ut_strncat(buf, " lights", 3), buf);
  EXPECT_STREQ(buf, "Harbour li");
  (void)ut_strncat(buf, "xyz", 0);
  (void)ut_strncat(buf, "xyz", -2);
  EXPECT_STREQ(buf, "Harbour li");
  (void)ut_strncat(buf, "s", 9);
  EXPECT_STREQ(buf, "Harbour lis");
}

TEST(ChartStrings, IntegersInTheirBases) {
  const struct {
    SINT value;
    SINT base;
    const char* text;  // null: refused
  } cases[] = {
      {-255, 16, "ffffff01"}, {-255, 10, "-255"},   {-255, 8, nullptr},         {0, 10, "0"},
      {0, 2, "0"},            {0, 16, "0"},         {5, 2, "101"},              {-1, 2, "11111111111111111111111111111111"},
      {255, 16, "ff"},        {INT32_MIN, 10, "-2147483648"}, {INT32_MAX, 10, "2147483647"},
      {INT32_MIN, 16, "80000000"}, {7, 0, nullptr}, {7, 36, nullptr},
  };
  for (const auto& c : cases) {
    char buf[40];
    std::memset(buf, '#', sizeof buf);
    const char* p = ut_itoa(c.value, buf, c.base);
    if (c.text == nullptr) {
      EXPECT_EQ(p, nullptr) << c.value << " base " << c.base;
      EXPECT_EQ(buf[0], '#');
    } else {
      EXPECT_EQ(p, buf);
      EXPECT_STREQ(buf, c.text) << c.value << " base " << c.base;
    }
  }
}

struct FORMAT_CASE {
  const char* format;
  double value;
  const char* out;  // what is written (no directive: the literal part)
  SINT n;
};

TEST(ChartFormatter, OneValueWithPaddingRoundingAndLiteralText) {
  const FORMAT_CASE cases[] = {
      {"% 4.2f", 3.14159, "3.14", 4},
      {"% 4.2f", 2.5, "2.50", 4},
      {"% 4.2f", -0.5, "-0.50", 5},
      {"% 3.1f", 1.25, "1.3", 3},  // halves round up in magnitude
      {"% 3.1f", -1.25, "-1.3", 4},
      {"% 3.1f", 2.0, "2.0", 3},
      {"% 3.1f", 0.04, "0.0", 3},
      {"% 3.1f", 0.05, "0.1", 3},
      {"% 4.2f", 0.5, "0.50", 4},
      {"Height% 4.2fm", 1.0, "Height1.00", 10},
      {"% 5.1f", 3.0, "  3.0", 5},
      {"%*6.1f", -2.25, "**-2.3", 6},
      {"%03.0f", 7.0, "007", 3},
      {"% 1.0f", 9999.5, "10000", 5},  // the carry adds a digit
      {"% 2.3f", 99.9996, "100.000", 7},
      {"% 3.0f", 0.4, "  0", 3},
      {"% 1.9f", 1.0, "1.000000000", 11},
      {"% 0.1f", 123456789012.25, "123456789012.3", 14},
      {"%4.2f", 1.0, "", 0},  // no padding character
      {"Depth", 1.0, "Depth", 0},
      {"% 4,2f", 1.0, "", 0},
      {"% 4.xf", 1.0, "", 0},
      {"%", 1.0, "", 0},
      {"% 4.2f", INFINITY, "", 0},
      {"% 4.2f", -INFINITY, "", 0},
      {"% 4.2f", NAN, "", 0},
  };
  for (const FORMAT_CASE& c : cases) {
    char out[512];
    const SINT n = ut_sprintf(out, c.format, c.value);
    EXPECT_EQ(n, c.n) << c.format << " " << c.value;
    EXPECT_STREQ(out, c.out) << c.format << " " << c.value;
  }
}

TEST(ChartFormatter, HugeValuesKeepEveryDigitOfTheDouble) {
  char out[512], want[512];
  for (double v : {1e20, 1.23456789e300, -9.007199254740993e15, 18446744073709551616.0, 1.7976931348623157e306}) {
    const SINT n = ut_sprintf(out, "% 1.0f", v);
    std::snprintf(want, sizeof want, "%.0f", v);
    EXPECT_STREQ(out, want) << v;
    EXPECT_EQ(n, static_cast<SINT>(std::strlen(want)));
  }
  // The largest double in whole units; scaled past the double range it is infinite.
  EXPECT_EQ(ut_sprintf(out, "% 1.0f", 1.7976931348623157e308), 309);
  std::snprintf(want, sizeof want, "%.0f", 1.7976931348623157e308);
  EXPECT_STREQ(out, want);
  EXPECT_EQ(ut_sprintf(out, "% 1.9f", 1.7976931348623157e308), 0);
}

// Away from a tie the formatter writes what snprintf writes for the same
// width, precision and padding.
TEST(ChartFormatter, AgreesWithSnprintfOffTheTies) {
  std::mt19937 rng(146);
  std::uniform_real_distribution<double> mant(-1.0, 1.0);
  std::uniform_int_distribution<int> exp10(-4, 12), digits(0, 9);
  int nCompared = 0;
  for (int i = 0; i < 20000; ++i) {
    const double v = mant(rng) * std::pow(10.0, exp10(rng));
    const int w = digits(rng), d = digits(rng);
    const double scaled = std::fabs(v) * std::pow(10.0, d);
    const double frac = scaled - std::floor(scaled);
    if (std::fabs(frac - 0.5) < 1e-3 || scaled > 1e15) continue;  // a tie, or past exact scaling
    const char fmt[] = {'%', ' ', static_cast<char>('0' + w), '.', static_cast<char>('0' + d), 'f', '\0'};
    char out[512], want[512];
    const SINT n = ut_sprintf(out, fmt, v);
    std::snprintf(want, sizeof want, "%*.*f", w, d, v);
    // snprintf writes a sign for a negative value that rounds to zero; so does the formatter.
    ASSERT_STREQ(out, want) << fmt << " " << v;
    ASSERT_EQ(n, static_cast<SINT>(std::strlen(want)));
    ++nCompared;
  }
  EXPECT_GT(nCompared, 15000);
}

}  // namespace
