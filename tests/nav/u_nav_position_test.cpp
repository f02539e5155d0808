// Position texts: the formats' edge cases as tables, texts that cannot be
// read, format-then-parse of random positions within each format's
// resolution, and degrees-minutes-seconds against GeographicLib's GeoConvert.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "generated/g_language.h"
#include "nav/u_nav.h"
#include "oracle_tool.h"

namespace {

std::string Format(DATA_TYPE eType, double d, NAV_FORMAT_ENUM eFormat, INFO_POSITION_SPACING eSpace = IPS_SPACE,
                   U32 nLang = LANGUAGE_ENGLISH) {
  char ac[NAV_POSITION_TEXT_SIZE];
  U_NAV_vFormatPosition(eType, d, ac, eFormat, nLang, eSpace);
  return ac;
}

TEST(NavPosition, FormatEdgeCases) {
  const struct {
    DATA_TYPE eType;
    double d;
    U32 eFormat;
    INFO_POSITION_SPACING eSpace;
    const char* pcText;
  } aCases[] = {
      {D_POSITION_LAT, 45.1234, F_DD_DDDDD, IPS_SPACE, "N 45.12340\xB0"},
      {D_POSITION_LON, -93.1234, F_DD_DDDDD, IPS_SPACE, "W 093.12340\xB0"},
      {D_POSITION_LAT, 45.1234, F_DD_MM_MMM, IPS_SPACE, "N 45\xB0" "07.404'"},
      {D_POSITION_LON, -93.1234, F_DD_MM_MMM, IPS_SPACE, "W 093\xB0" "07.404'"},
      {D_POSITION_LAT, 45.1234, F_DD_MM_SS, IPS_SPACE, "N 45\xB0" "07'24\""},
      {D_POSITION_LON, -93.1234, F_DD_MM_SS, IPS_SPACE, "W 093\xB0" "07'24\""},
      {D_POSITION_LAT, -45.5, F_DD_MM_MMM, IPS_SPACE, "S 45\xB0" "30.000'"},
      {D_POSITION_LAT, 45.99999999, F_DD_MM_MMM, IPS_SPACE, "N 46\xB0" "00.000'"},
      {D_POSITION_LAT, 10.9999999, F_DD_MM_SS, IPS_SPACE, "N 11\xB0" "00'00\""},
      {D_POSITION_LON, 0.0, F_DD_MM_MMM, IPS_SPACE, "E 000\xB0" "00.000'"},
      {D_POSITION_LON, -0.0, F_DD_MM_MMM, IPS_SPACE, "E 000\xB0" "00.000'"},
      {D_POSITION_LAT, 7.5, F_DD_DDDDD, IPS_SPACE, "N 07.50000\xB0"},
      {D_POSITION_LAT, 45.5, F_DD_MM_MMM, IPS_NO_SPACE, "N45\xB0" "30.000'"},
      {D_POSITION_LAT, 45.5, F_12HOUR, IPS_SPACE, "N 45\xB0" "30.000'"},
      {D_POSITION_LON, -179.99999, F_DD_MM_MMM, IPS_SPACE, "W 179\xB0" "59.999'"},
      {D_POSITION_LON, 12.0, static_cast<U32>(99), IPS_SPACE, "E 012\xB0" "00.000'"},
  };
  for (const auto& c : aCases) {
    EXPECT_EQ(Format(c.eType, c.d, static_cast<NAV_FORMAT_ENUM>(c.eFormat), c.eSpace), c.pcText) << c.d;
  }
  // A value far off the globe is cut to the 14 bytes a caller holds.
  const std::string sHuge = Format(D_POSITION_LON, 1e300, F_DD_DDDDD);
  EXPECT_EQ(sHuge.size(), NAV_POSITION_TEXT_SIZE - 1);
}

TEST(NavPosition, ParseEdgeCases) {
  const struct {
    DATA_TYPE eType;
    const char* pcText;
    BOOLEAN bOk;
    double d;  // the value stored; NAN: *pdValue untouched
  } aCases[] = {
      {D_POSITION_LAT, "S 45\xB0" "30'00\"", TRUE, -45.5},
      {D_POSITION_LAT, "N 45.12345\xB0", TRUE, 45.12345},
      {D_POSITION_LAT, "N 45\xB0" "07.404'", TRUE, 45.1234},
      {D_POSITION_LON, "W 093\xB0" "07.404'", TRUE, -93.1234},
      {D_POSITION_LON, "E 000\xB0" "00.000'", TRUE, 0.0},
      {D_POSITION_LAT, "N 45\xB0", TRUE, 45.0},
      // Texts that cannot be read completely store nothing.
      {D_POSITION_LAT, "N 45", FALSE, NAN},
      {D_POSITION_LAT, "X 45\xB0", FALSE, NAN},
      {D_POSITION_LAT, "N45\xB0", FALSE, NAN},
      {D_POSITION_LAT, "E 45\xB0", FALSE, NAN},
      {D_POSITION_LON, "N 45\xB0", FALSE, NAN},
      {D_POSITION_LAT, "N \xB0", FALSE, NAN},
      {D_POSITION_LAT, "N -45\xB0", FALSE, NAN},
      {D_POSITION_LAT, "N 45\xB0" "07.404", FALSE, NAN},
      {D_POSITION_LAT, "N 45\xB0" "07'24", FALSE, NAN},
      {D_POSITION_LAT, "N 45\xB0" "07'24\"x", FALSE, NAN},
      {D_POSITION_LAT, "N 4 5\xB0", FALSE, NAN},
      {D_POSITION_LAT, "N 45.1.2\xB0", FALSE, NAN},
      {D_POSITION_LAT, "N inf\xB0", FALSE, NAN},
      {D_POSITION_LAT, "N 0x10\xB0", FALSE, NAN},
      {D_POSITION_LAT, "N 1111111111111111111111\xB0", FALSE, NAN},
      {D_POSITION_LAT, "N", FALSE, NAN},
      {D_POSITION_LAT, "", FALSE, NAN},
  };
  for (const auto& c : aCases) {
    double d = 1234.5;
    EXPECT_EQ(U_NAV_bParsePosition(c.eType, c.pcText, &d, F_DD_MM_MMM, LANGUAGE_ENGLISH), c.bOk) << c.pcText;
    if (std::isnan(c.d)) {
      EXPECT_EQ(d, 1234.5) << c.pcText;
    } else {
      EXPECT_NEAR(d, c.d, 1e-12) << c.pcText;
    }
  }
  double d = 1.0;
  EXPECT_FALSE(U_NAV_bParsePosition(D_POSITION_LAT, nullptr, &d, F_DD_MM_MMM, LANGUAGE_ENGLISH));
  EXPECT_EQ(d, 1.0);
}

// Random positions of every format and sign read back within the format's
// resolution, whatever the format value passed to the reader.
TEST(NavPosition, FormatThenParseKeepsTheResolution) {
  const struct {
    NAV_FORMAT_ENUM eFormat;
    double dResolution;  // degrees
  } aFormats[] = {{F_DD_DDDDD, 0.5e-5}, {F_DD_MM_MMM, 0.5e-3 / 60.0}, {F_DD_MM_SS, 0.5 / 3600.0}};
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> lat(-90.0, 90.0);
  std::uniform_real_distribution<double> lon(-180.0, 180.0);
  for (const auto& f : aFormats) {
    for (int i = 0; i < 20000; ++i) {
      const DATA_TYPE eType = i % 2 == 0 ? D_POSITION_LAT : D_POSITION_LON;
      const double dIn = eType == D_POSITION_LAT ? lat(rng) : lon(rng);
      const std::string s = Format(eType, dIn, f.eFormat);
      double dOut = NAN;
      ASSERT_TRUE(U_NAV_bParsePosition(eType, s.c_str(), &dOut, F_DD_DDDDD, LANGUAGE_ENGLISH)) << s;
      ASSERT_NEAR(dOut, dIn, f.dResolution + 1e-9) << s;
    }
  }
}

// The hemisphere letters come from the language's phrases; an index beyond
// the languages reads as English.
TEST(NavPosition, LanguageLetters) {
  for (U32 nLang : {0u, 5u, 21u, 99u}) {
    const U32 n = nLang < NUMBER_OF_LANGUAGES ? nLang : 0;
    const std::string s = Format(D_POSITION_LAT, -1.0, F_DD_MM_MMM, IPS_SPACE, nLang);
    EXPECT_EQ(s[0], Direction_S[n][0]);
    double d = 0;
    EXPECT_TRUE(U_NAV_bParsePosition(D_POSITION_LAT, s.c_str(), &d, F_DD_MM_MMM, nLang));
    EXPECT_DOUBLE_EQ(d, -1.0);
  }
}

// GeoConvert's "45d07'24"N" layout of our "N 45\xB007'24"".
std::string GeoConvertLayout(const std::string& s) {
  std::string out = s.substr(2);
  for (char& c : out) {
    if (c == '\xB0') c = 'd';
  }
  return out + s[0];
}

TEST(NavPosition, DegreesMinutesSecondsMatchGeoConvert) {
  ORACLE_REQUIRE("GeoConvert");
  std::mt19937 rng(23);
  std::uniform_real_distribution<double> lat(-89.9, 89.9);
  std::uniform_real_distribution<double> lon(-179.9, 179.9);
  std::vector<std::string> input;
  std::vector<std::string> expected;
  for (int i = 0; i < 2000; ++i) {
    const double dLat = lat(rng), dLon = lon(rng);
    char ac[64];
    std::snprintf(ac, sizeof ac, "%.12f %.12f", dLat, dLon);
    input.emplace_back(ac);
    expected.push_back(GeoConvertLayout(Format(D_POSITION_LAT, dLat, F_DD_MM_SS)) + " " +
                       GeoConvertLayout(Format(D_POSITION_LON, dLon, F_DD_MM_SS)));
  }
  const std::vector<std::string> out = oracle::Run("GeoConvert -d -p -1", input);
  ASSERT_EQ(out.size(), input.size());
  for (size_t i = 0; i < out.size(); ++i) {
    std::string line = out[i];
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    EXPECT_EQ(line, expected[i]) << input[i];
  }
}

}  // namespace
