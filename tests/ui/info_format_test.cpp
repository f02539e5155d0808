// Value texts of the readouts: one table of settings entries and the texts
// they read as (thresholds of depth and speed, the distance unit switch,
// magnetic headings, times, dates and offsets), the formatters called
// directly, the tenths split, and values that cannot be shown in the
// caller's buffer.
#include <algorithm>
#include <cstring>

#include "info_fixture.h"

namespace {

using namespace infotest;

class InfoFormat : public InfoFixture {
 protected:
  struct TEXTS {
    S32 nResult;
    std::string sValue, sUnits;
    BOOLEAN bValid;
  };
  static TEXTS Strings(FOURCHARID fcid, DIGITS_FORMAT eFormat = SMALL_TENTHS, S32 nSize = 17, S32 nMinWidth = 156) {
    char acValue[32], acUnits[32];
    std::memset(acValue, 'X', sizeof acValue);
    std::memset(acUnits, 'X', sizeof acUnits);
    BOOLEAN bValid = FALSE;
    S32 nValueWidth = -1, nUnitsWidth = -1;
    const S32 n = T_INFO_nInfoStrings(acValue, acUnits, &bValid, nMinWidth, fcid, &f34x62_font_def,
                                      std_16x17_font_def_ptr, &f18x32_font_def, eFormat, 0, nSize, &nValueWidth,
                                      &nUnitsWidth);
    EXPECT_EQ(acValue[31], 'X') << "wrote past its buffer";
    return {n, acValue, acUnits, bValid};
  }
};

// ---- one table of entries --------------------------------------------------------

struct ENTRY_CASE {
  const char* pcName;
  DATA_TYPE eType;
  double dValue;           // in the units given; integers for the whole-number types
  const char* pcUnitsKey;  // the units setting, or null (then dValue is stored as it is)
  UNIT_TYPE eUnits;
  DIGITS_FORMAT eFormat;
  const char* pcValue;
  const char* pcUnits;
};

class InfoFormatEntries : public InfoFormat, public ::testing::WithParamInterface<ENTRY_CASE> {};

TEST_P(InfoFormatEntries, ReadsAs) {
  const ENTRY_CASE& c = GetParam();
  test_settings::PublishF(KEY_IMGV, 10.0f, D_FLOAT);
  if (c.pcUnitsKey != nullptr) {
    (void)H_DATABASE_bUpdateValueU32(H_DATABASE_fcidFromText(c.pcUnitsKey), c.eUnits, P_NORMAL);
  }
  const FOURCHARID k = MAKE_FCID("IVAL");
  const DATA_TYPE aFloats[] = {D_TEMPERATURE, D_SPEED, D_DISTANCE, D_HEADING, D_DEPTH, D_PRESSURE, D_VOLTAGE, D_FLOAT};
  if (std::find(std::begin(aFloats), std::end(aFloats), c.eType) != std::end(aFloats)) {
    const double dInternal = c.pcUnitsKey != nullptr ? dConvertToInternal(c.dValue, c.eType, c.eUnits) : c.dValue;
    (void)H_DATABASE_bUpdateEverythingFloat(k, static_cast<float>(dInternal), P_NORMAL, c.eType, nullptr,
                                            DB_NEVER_TIMES_OUT);
  } else {
    (void)H_DATABASE_bUpdateEverythingS32(k, static_cast<S32>(static_cast<long long>(c.dValue)), P_NORMAL, c.eType,
                                          nullptr, DB_NEVER_TIMES_OUT);
  }
  const TEXTS t = Strings(k, c.eFormat);
  EXPECT_EQ(t.sValue, c.pcValue);
  EXPECT_EQ(t.sUnits, c.pcUnits);
  EXPECT_TRUE(t.bValid);
  EXPECT_GT(t.nResult, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InfoFormatEntries,
    ::testing::Values(
        ENTRY_CASE{"SpeedJustBelowTen", D_SPEED, 9.94, "SUSP", U_KNOTS, SMALL_TENTHS, "9.9", "kts"},
        ENTRY_CASE{"SpeedTenAfterRounding", D_SPEED, 9.95, "SUSP", U_KNOTS, SMALL_TENTHS, "10", "kts"},
        ENTRY_CASE{"SpeedInMphKeepsTenthsTo100", D_SPEED, 99.9, "SUSP", U_MPH, SMALL_TENTHS, "99.9", "mph"},
        ENTRY_CASE{"SpeedWithoutTenths", D_SPEED, 3.2, "SUSP", U_KNOTS, NO_TENTHS, "3", "kts"},
        ENTRY_CASE{"NegativeSpeed", D_SPEED, -12.0, "SUSP", U_KNOTS, SMALL_TENTHS, "-12", "kts"},
        ENTRY_CASE{"DepthFeet", D_DEPTH, 25.0, "YUDP", U_FEET, SMALL_TENTHS, "25.0", "ft"},
        ENTRY_CASE{"DepthMetresNoTenths", D_DEPTH, 7.62, "YUDP", U_METRES, NO_TENTHS, "8", "m"},
        ENTRY_CASE{"DepthFathoms", D_DEPTH, 10.0, "YUDP", U_FATHOMS, SMALL_TENTHS, "10.0", "fthm"},
        ENTRY_CASE{"DistanceSwitchesToFeet", D_DISTANCE, 0.05, "SUDS", U_NAUT_MILES_FT, SMALL_TENTHS, "304",
                   "ft"},
        ENTRY_CASE{"DistanceSwitchesToMetres", D_DISTANCE, 0.05, "SUDS", U_NAUT_MILES_M, SMALL_TENTHS, "93",
                   "m"},
        ENTRY_CASE{"DistanceTwoDecimals", D_DISTANCE, 0.2, "SUDS", U_NAUT_MILES_FT, SMALL_TENTHS, "0.20", "nm"},
        ENTRY_CASE{"DistanceOneDecimal", D_DISTANCE, 12.34, "SUDS", U_NAUT_MILES_FT, SMALL_TENTHS, "12.3",
                   "nm"},
        ENTRY_CASE{"DistanceWhole", D_DISTANCE, 150.0, "SUDS", U_NAUT_MILES_FT, SMALL_TENTHS, "150", "nm"},
        ENTRY_CASE{"DistanceWithoutSign", D_DISTANCE, -12.34, "SUDS", U_NAUT_MILES_FT, SMALL_TENTHS, "12.3",
                   "nm"},
        ENTRY_CASE{"HeadingRoundsToNorth", D_HEADING, 359.6, "SUHD", U_DEG_TRUE, SMALL_TENTHS, "000", "\xB0t"},
        ENTRY_CASE{"HeadingThreeDigits", D_HEADING, 7.2, "SUHD", U_DEG_TRUE, SMALL_TENTHS, "007", "\xB0t"},
        ENTRY_CASE{"HeadingMagnetic", D_HEADING, 5.0, "SUHD", U_DEG_MAGNETIC, SMALL_TENTHS, "355", "\xB0m"},
        ENTRY_CASE{"TemperatureFahrenheit", D_TEMPERATURE, 70.7, "SUTE", U_FAHRENHEIT, SMALL_TENTHS, "70.7",
                   "\xB0" "F"},
        ENTRY_CASE{"TemperatureNoTenths", D_TEMPERATURE, 21.5, "SUTE", U_CELSIUS, NO_TENTHS, "22", "\xB0" "C"},
        ENTRY_CASE{"PressureInchesKeepsTenths", D_PRESSURE, 29.92, "SUPR", U_INCHESHG, SMALL_TENTHS, "29.9",
                   "In.Hg"},
        ENTRY_CASE{"PressureMillibarWhole", D_PRESSURE, 1013.25, "SUPR", U_MILLIBAR, SMALL_TENTHS, "1013", "mb"},
        ENTRY_CASE{"VoltageNotConverted", D_VOLTAGE, 12.64, nullptr, U_NONE, SMALL_TENTHS, "12.6", "V"},
        ENTRY_CASE{"TimeHoursAndMinutes", D_TIME, 3725, nullptr, U_NONE, SMALL_TENTHS, "1:02", ""},
        ENTRY_CASE{"TimeMinutesAndSeconds", D_TIME, 125, nullptr, U_NONE, SMALL_TENTHS, "2:05", ""},
        ENTRY_CASE{"TimeNegative", D_TIME, -1, nullptr, U_NONE, SMALL_TENTHS, "---", ""},
        ENTRY_CASE{"LongTime", D_LONG_TIME, 3725, nullptr, U_NONE, SMALL_TENTHS, "01:02:05", ""},
        ENTRY_CASE{"LongTimeNegative", D_LONG_TIME, -5, nullptr, U_NONE, SMALL_TENTHS, "---", ""},
        ENTRY_CASE{"Float", D_FLOAT, 3.14159, nullptr, U_NONE, SMALL_TENTHS, "3.14", ""},
        ENTRY_CASE{"Signed", D_SIGNED32, -42, nullptr, U_NONE, SMALL_TENTHS, "-42", ""},
        ENTRY_CASE{"FixedPoint", D_FIXED_POINT, 98304, nullptr, U_NONE, SMALL_TENTHS, "1.50", ""},
        ENTRY_CASE{"ElevationAngle", D_ELEVATION_ANGLE, 35, nullptr, U_NONE, SMALL_TENTHS, "35", "\xB0"},
        ENTRY_CASE{"Unknown", D_UNKNOWN, 4000000000.0, nullptr, U_NONE, SMALL_TENTHS, "4000000000", ""},
        ENTRY_CASE{"OtherTypesInHex", D_PERCENT, 255, nullptr, U_NONE, SMALL_TENTHS, "000000ff", ""}),
    [](const ::testing::TestParamInfo<ENTRY_CASE>& i) { return std::string(i.param.pcName); });

// ---- the formatters called directly ------------------------------------------------

TEST_F(InfoFormat, DepthThresholds) {
  struct CASE {
    double dFeet;
    UNIT_TYPE eUnits;
    BOOLEAN bNoTenths;
    const char* pc;
  };
  const CASE aCases[] = {
      {99.94, U_FEET, FALSE, "99.9"}, {99.95, U_FEET, FALSE, "100"},  {5.0, U_FEET, TRUE, "5"},
      {-3.24, U_FEET, FALSE, "-3.2"}, {200.0, U_FEET, FALSE, "200"},
  };
  for (const CASE& c : aCases) {
    char ac[17];
    T_INFO_vFormatDepth(dConvertToInternal(c.dFeet, D_DEPTH, U_FEET), c.eUnits, ac, c.bNoTenths);
    EXPECT_STREQ(ac, c.pc) << c.dFeet;
  }
  char ac[17];
  T_INFO_vFormatDepth(12.34, U_METRES, ac, TRUE);
  EXPECT_STREQ(ac, "12") << "metres without tenths";
  T_INFO_vFormatDepth(12.34, U_NONE, ac, FALSE);
  EXPECT_STREQ(ac, "12") << "a unit that is not a depth unit shows no tenths";
}

TEST_F(InfoFormat, DistanceSwitchesShortDistancesToFeetOrMetres) {
  struct CASE {
    double dMetres;
    UNIT_TYPE eIn, eOut;
    const char* pc;
  };
  const CASE aCases[] = {
      {0.05 * 1852, U_NAUT_MILES_FT, U_FEET, "304"},
      {0.05 * 1852, U_NAUT_MILES_M, U_METRES, "93"},
      {500.0, U_KM, U_METRES, "500"},  // whole metres, as every other switch
      {1500.0, U_KM, U_KM, "1.50"},
      {0.05 * 1609.3472, U_STAT_MILES, U_FEET, "264"},
      {0.11 * 1852, U_NAUT_MILES_FT, U_NAUT_MILES_FT, "0.11"},
      {0.05, U_METRES, U_METRES, "0.05"},  // a distance in metres keeps its unit
  };
  for (const CASE& c : aCases) {
    UNIT_TYPE e = c.eIn;
    char ac[17];
    T_INFO_vFormatDistance(c.dMetres, &e, ac);
    EXPECT_STREQ(ac, c.pc) << c.dMetres << " in unit " << c.eIn;
    EXPECT_EQ(e, c.eOut) << c.dMetres << " in unit " << c.eIn;
  }
}

// A magnetic heading needs the variation; without it the box shows dashes.
TEST_F(InfoFormat, MagneticHeadingWithoutVariationShowsDashes) {
  test_settings::Publish(KEY_SUHD, U_DEG_MAGNETIC, D_UNITS);
  test_settings::PublishF(KEY_IHDG, 5.0f, D_HEADING);
  const TEXTS t = Strings(MAKE_FCID("IHDG"));
  EXPECT_EQ(t.sValue, "---");
  EXPECT_EQ(t.sUnits, "");
}

struct TIME_CASE {
  const char* pcName;
  time_t tUtc;
  int nZone;      // SLTZ minutes, or kNone
  int nDst;       // SDST, or kNone
  U32 u32Format;  // SITF
  U32 u32Date;    // SIDF
  BOOLEAN bSeconds, bAmPm;
  const char* pcTime;
  const char* pcDate;
};
constexpr int kNone = -99999;

class InfoFormatTimes : public InfoFormat, public ::testing::WithParamInterface<TIME_CASE> {};

TEST_P(InfoFormatTimes, ReadsAs) {
  const TIME_CASE& c = GetParam();
  if (c.nZone != kNone) test_settings::PublishS(KEY_SLTZ, c.nZone);
  if (c.nDst != kNone) test_settings::PublishS(KEY_SDST, c.nDst);
  test_settings::Set(KEY_SITF, c.u32Format);
  test_settings::Set(KEY_SIDF, c.u32Date);
  char acTime[17], acDate[17];
  BOOLEAN bBlink = FALSE;
  T_INFO_vFormatTimeAscii(c.tUtc, c.bSeconds, c.bAmPm, acTime, acDate, &bBlink, FALSE);
  EXPECT_STREQ(acTime, c.pcTime);
  EXPECT_STREQ(acDate, c.pcDate);
  EXPECT_TRUE(bBlink) << "the blink phase is passed on";
}

// 2015-06-01 00:30:15 UTC and 12:05:00 UTC.
constexpr time_t HALF_PAST_MIDNIGHT = 1433118615;
constexpr time_t FIVE_PAST_NOON = 1433160300;

INSTANTIATE_TEST_SUITE_P(
    Table, InfoFormatTimes,
    ::testing::Values(
        TIME_CASE{"TwelveHourAfterMidnight", HALF_PAST_MIDNIGHT, 0, 0, 3, 0, FALSE, TRUE, "12:30 AM", "06/01/15"},
        TIME_CASE{"TwelveHourAfterNoon", FIVE_PAST_NOON, 0, 0, 3, 0, FALSE, TRUE, "12:05 PM", "06/01/15"},
        TIME_CASE{"TwelveHourWithSecondsNoSuffix", HALF_PAST_MIDNIGHT, 0, 0, 3, 0, TRUE, FALSE, "12:30:15",
                  "06/01/15"},
        TIME_CASE{"TwentyFourHour", HALF_PAST_MIDNIGHT, 0, 0, 4, 1, FALSE, TRUE, "00:30", "01.06.15"},
        TIME_CASE{"TwentyFourHourSeconds", FIVE_PAST_NOON, 0, 0, 4, 2, TRUE, FALSE, "12:05:00", "15.06.01"},
        TIME_CASE{"OffsetWithDaylightSaving", FIVE_PAST_NOON, -300, 1, 4, 0, FALSE, FALSE, "08:05", "06/01/15"},
        TIME_CASE{"OffsetBackOverMidnight", HALF_PAST_MIDNIGHT, -60, 0, 4, 1, FALSE, FALSE, "23:30", "31.05.15"},
        TIME_CASE{"ZoneWithoutDaylightSavingIsNotApplied", FIVE_PAST_NOON, -300, kNone, 4, 0, FALSE, FALSE, "12:05",
                  "06/01/15"},
        TIME_CASE{"OtherTimeFormatsAreTwelveHour", FIVE_PAST_NOON, 0, 0, 99, 0, FALSE, FALSE, "12:05", "06/01/15"},
        TIME_CASE{"ZeroTimeIsEmpty", 0, 0, 0, 4, 0, TRUE, TRUE, "", ""}),
    [](const ::testing::TestParamInfo<TIME_CASE>& i) { return std::string(i.param.pcName); });

TEST_F(InfoFormat, MissingTimeAndDateFormatsShowDashes) {
  char acTime[17], acDate[17];
  T_INFO_vFormatTime(FIVE_PAST_NOON, FALSE, FALSE, acTime, acDate, nullptr);
  EXPECT_STREQ(acTime, "---");
  EXPECT_STREQ(acDate, "---");
  test_settings::Set(KEY_SITF, 4);
  T_INFO_vFormatTime(FIVE_PAST_NOON, FALSE, FALSE, acTime, nullptr, nullptr);
  EXPECT_STREQ(acTime, "12:05") << "either text may be left out";
  // A date and time setting shows the time without seconds or suffix.
  test_settings::Publish(KEY_IDTM, static_cast<U32>(FIVE_PAST_NOON), D_DATETIME);
  EXPECT_EQ(Strings(MAKE_FCID("IDTM")).sValue, "12:05");
}

TEST_F(InfoFormat, SplitTenths) {
  struct CASE {
    const char* pcSource;
    BOOLEAN bKeep;
    BOOLEAN bResult;
    const char* pcInteger;
    const char* pcTenths;  // null: none
  };
  const CASE aCases[] = {
      {"12.3", FALSE, TRUE, "12", "3"}, {"12.3", TRUE, TRUE, "12.", "3"}, {"12", TRUE, FALSE, "12", nullptr},
      {"0.25", FALSE, TRUE, "0", "25"}, {"1.2.3", TRUE, TRUE, "1.", "2.3"},
  };
  for (const CASE& c : aCases) {
    char ac[17];
    const char* pcTenths = "unset";
    EXPECT_EQ(T_INFO_pSplitTenths(c.pcSource, ac, &pcTenths, c.bKeep), c.bResult) << c.pcSource;
    EXPECT_STREQ(ac, c.pcInteger) << c.pcSource;
    if (c.pcTenths == nullptr) {
      EXPECT_EQ(pcTenths, nullptr) << c.pcSource;
    } else {
      EXPECT_STREQ(pcTenths, c.pcTenths) << c.pcSource;
    }
  }
  const char* pc = nullptr;
  EXPECT_FALSE(T_INFO_pSplitTenths("1.5", nullptr, &pc, FALSE));
  char ac[8];
  EXPECT_FALSE(T_INFO_pSplitTenths("1.5", ac, nullptr, FALSE));
}

// ---- what the caller gets -------------------------------------------------------------

TEST_F(InfoFormat, MissingKeyGivesNothing) {
  const TEXTS t = Strings(MAKE_FCID("INON"));
  EXPECT_EQ(t.nResult, 0);
  EXPECT_EQ(t.sValue, "");
  EXPECT_EQ(t.sUnits, "");
  EXPECT_FALSE(t.bValid);
}

// Values whose text cannot be shown in the caller's buffer read "---"
// instead of running past it; a buffer too small even for that stays empty.
TEST_F(InfoFormat, ValuesThatDoNotFitShowDashes) {
  test_settings::PublishF(MAKE_FCID("IHUG"), 3.0e30f, D_FLOAT);
  EXPECT_EQ(Strings(MAKE_FCID("IHUG")).sValue, "---");
  test_settings::PublishF(KEY_ITMP, 1.0e20f, D_TEMPERATURE);
  test_settings::Publish(KEY_SUTE, U_CELSIUS, D_UNITS);
  EXPECT_EQ(Strings(MAKE_FCID("ITMP")).sValue, "---");
  test_settings::PublishF(KEY_IDEP, 1.0e19f, D_DEPTH);
  EXPECT_EQ(Strings(MAKE_FCID("IDEP")).sValue, "---");
  char ac[17];
  T_INFO_vFormatDepth(1.0e300, U_METRES, ac, FALSE);
  EXPECT_STREQ(ac, "---");
  UNIT_TYPE e = U_KM;
  T_INFO_vFormatDistance(1.0e300, &e, ac);
  EXPECT_STREQ(ac, "---");
  // Sixteen characters fit, seventeen do not.
  test_settings::PublishF(MAKE_FCID("IF16"), 1234567890123.0f, D_FLOAT);
  EXPECT_EQ(Strings(MAKE_FCID("IF16")).sValue, "1234567954432.00");
  test_settings::PublishF(MAKE_FCID("IF17"), 12345678901234.0f, D_FLOAT);
  EXPECT_EQ(Strings(MAKE_FCID("IF17")).sValue, "---");
  // The caller's own buffer size counts too.
  test_settings::PublishF(MAKE_FCID("IVAL"), 123.25f, D_FLOAT);
  EXPECT_EQ(Strings(MAKE_FCID("IVAL"), SMALL_TENTHS, 7).sValue, "123.25");
  EXPECT_EQ(Strings(MAKE_FCID("IVAL"), SMALL_TENTHS, 6).sValue, "---");
  EXPECT_EQ(Strings(MAKE_FCID("IVAL"), SMALL_TENTHS, 3).sValue, "");
}

// A damaged units setting reads as no unit rather than stopping the unit.
TEST_F(InfoFormat, UnknownUnitsSettingShowsTheValueWithoutUnits) {
  test_settings::Publish(KEY_SUSP, 999, D_UNITS);
  test_settings::PublishF(KEY_ISPD, 2.0f, D_SPEED);
  const TEXTS t = Strings(MAKE_FCID("ISPD"));
  EXPECT_EQ(t.sValue, "2.0");
  EXPECT_EQ(t.sUnits, "");
}

// Positions need the position format; a waypoint's name is cut to the box.
TEST_F(InfoFormat, PositionsAndWaypointNames) {
  test_settings::PublishF(KEY_ILTD, 45.1234f, D_POSITION_LAT);
  EXPECT_EQ(Strings(MAKE_FCID("ILTD")).sValue, "---") << "no position format";
  test_settings::Set(KEY_SIPF, F_DD_MM_MMM);
  EXPECT_EQ(Strings(MAKE_FCID("ILTD")).sValue, "N 45\xB0" "07.404'");
  test_settings::PublishF(KEY_ILND, -93.1234f, D_POSITION_LON);
  test_settings::Set(KEY_SIPF, F_DD_DDDDD);
  EXPECT_EQ(Strings(MAKE_FCID("ILND")).sValue, "W 093.12340\xB0");

  INFO_vSetWaypoint(4, "LONGNAME10", 0);
  test_settings::Publish(MAKE_FCID("IWPT"), 4, D_WAYPOINT);
  const std::string sFull = Strings(MAKE_FCID("IWPT"), SMALL_TENTHS, 17, 10000).sValue;
  EXPECT_EQ(sFull, "LONGNAME10");
  const std::string sCut = Strings(MAKE_FCID("IWPT"), SMALL_TENTHS, 17, 156).sValue;
  EXPECT_LT(sCut.size(), sFull.size()) << "ten characters of the 34 x 62 font are wider than 156 pixels";
  EXPECT_EQ(sFull.compare(0, sCut.size(), sCut), 0);
  EXPECT_LE(static_cast<S32>(G_STRING_u32GetWidth(&f34x62_font_def, sCut.c_str())), 156);
  const std::string sLonger = sFull.substr(0, sCut.size() + 1);
  EXPECT_GT(static_cast<S32>(G_STRING_u32GetWidth(&f34x62_font_def, sLonger.c_str())), 156);
}

// The destination readout shows the destination's name, without units.
TEST_F(InfoFormat, DestinationShowsItsName) {
  INFO_vSetWaypoint(7, "HOME", 1);
  test_settings::Publish(KEY_IDWP, 7, D_WAYPOINT);
  EXPECT_EQ(Strings(MAKE_FCID("IDWP")).sValue, "") << "not navigating: no destination";
  test_settings::Set(KEY_INIP, 1);
  const TEXTS t = Strings(MAKE_FCID("IDWP"));
  EXPECT_EQ(t.sValue, "HOME");
  EXPECT_EQ(t.sUnits, "");
}

// With small tenths in their own font the value's width is the two parts'.
TEST_F(InfoFormat, WidthsOfSmallTenths) {
  test_settings::PublishF(MAKE_FCID("IVAL"), 12.3f, D_FLOAT);  // "12.30"
  char acValue[17], acUnits[17];
  S32 nValue = 0, nUnits = 0;
  const auto W = [](const FONT_DEF* p, const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(p, pc)); };
  (void)T_INFO_nInfoStrings(acValue, acUnits, nullptr, 0, MAKE_FCID("IVAL"), &f34x62_font_def, std_16x17_font_def_ptr,
                            &f18x32_font_def, SMALL_TENTHS, 0, 17, &nValue, &nUnits);
  EXPECT_EQ(nValue, W(&f34x62_font_def, "12.") + W(&f18x32_font_def, "30"));
  (void)T_INFO_nInfoStrings(acValue, acUnits, nullptr, 0, MAKE_FCID("IVAL"), &f34x62_font_def, std_16x17_font_def_ptr,
                            &f18x32_font_def, LARGE_TENTHS, 0, 17, &nValue, &nUnits);
  EXPECT_EQ(nValue, W(&f34x62_font_def, "12.30"));
}

}  // namespace
