// Packed dates, times and offsets: the documented values, the validity
// rules, a round trip against the C library's timegm over a table of dates
// (leap days, century rules, both ends of the 32-bit range and of the
// two-digit year window), and conversions of leap and common years running
// in two threads at once.
#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <thread>

#include "chartlib/ut_date.h"

namespace {

S32 Timegm(int year, int month, int day, int hour, int minute, int second) {
  struct tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return static_cast<S32>(timegm(&t));
}

TEST(ChartDates, BrokenDownTimesOfKnownSeconds) {
  const struct {
    S32 seconds;
    S32 year, mon, mday, yday, hour, min, sec;
  } cases[] = {
      {0, 70, 0, 1, 0, 0, 0, 0},
      {11016 * 86400, 100, 1, 29, 59, 0, 0, 0},  // 2000-02-29
      {11017 * 86400, 100, 2, 1, 60, 0, 0, 0},   // 2000-03-01
      {INT32_MAX, 138, 0, 19, 18, 3, 14, 7},     // 2038-01-19 03:14:07
      {Timegm(1972, 12, 31, 23, 59, 59), 72, 11, 31, 365, 23, 59, 59},
  };
  for (const auto& c : cases) {
    UT_BROKENTIME t{};
    ASSERT_EQ(ut_gmtime(c.seconds, &t), 0) << c.seconds;
    EXPECT_EQ((std::array<S32, 7>{t.tm_year, t.tm_mon, t.tm_mday, t.tm_yday, t.tm_hour, t.tm_min, t.tm_sec}),
              (std::array<S32, 7>{c.year, c.mon, c.mday, c.yday, c.hour, c.min, c.sec}))
        << c.seconds;
  }
  UT_BROKENTIME t{};
  EXPECT_EQ(ut_gmtime(-1, &t), UT_DATE_NEGATIVE);
  S32 year = 0;
  EXPECT_EQ(ut_yearofuttimet(-1, &year), UT_DATE_NEGATIVE);
  ASSERT_EQ(ut_yearofuttimet(Timegm(2024, 12, 31, 23, 59, 59), &year), 0);
  EXPECT_EQ(year, 2024);
  EXPECT_EQ(ut_calcsdate(101, 365, &t), UT_DATE_INVALID) << "2001 has 365 days";
  ASSERT_EQ(ut_calcstime(90061, &t), 0);
  EXPECT_EQ(t.tm_hour, 25) << "hours are not wrapped";
  EXPECT_EQ(ut_yearisleap(1900) + ut_yearisleap(2100), 0);
  EXPECT_EQ(ut_yearisleap(2000) + ut_yearisleap(2024), 2);
}

TEST(ChartDates, PackedDatesRoundTripAgainstTimegm) {
  const struct {
    int year, month, day, hour, minute, second;
  } cases[] = {
      {1970, 1, 1, 0, 0, 0},       // the first second
      {1970, 1, 1, 23, 59, 59},
      {1972, 2, 29, 12, 0, 0},     // the first leap day
      {1999, 12, 31, 23, 59, 59},  // the last of the 19xx window
      {2000, 1, 1, 0, 0, 0},
      {2000, 2, 29, 6, 30, 15},    // a century that is a leap year
      {2000, 3, 1, 0, 0, 1},
      {2004, 2, 29, 23, 59, 59},
      {2023, 2, 28, 23, 59, 59},
      {2024, 2, 29, 0, 0, 0},
      {2037, 12, 31, 23, 59, 59},
      {2038, 1, 19, 3, 14, 7},     // the last 32-bit second
  };
  for (const auto& c : cases) {
    const S32 expected = Timegm(c.year, c.month, c.day, c.hour, c.minute, c.second);
    const UT_DATE date = static_cast<UT_DATE>(c.day * 10000 + c.month * 100 + c.year % 100);
    const UT_TIME time = static_cast<UT_TIME>(c.hour * 10000 + c.minute * 100 + c.second);
    S32 seconds = -1;
    ASSERT_EQ(ut_date2time(date, time, 0, &seconds), 0) << date << " " << time;
    EXPECT_EQ(seconds, expected) << date << " " << time;
    UT_DATE back = 0;
    UT_TIME backTime = 0;
    ASSERT_EQ(ut_time2date(expected, &back, &backTime, 0), 0) << expected;
    EXPECT_EQ(back, date);
    EXPECT_EQ(backTime, time);
    EXPECT_EQ(ut_dateisvalid(date), 0) << date;
    // A local time two and a half hours east of UTC is the same instant.
    if (expected >= 9000) {
      ASSERT_EQ(ut_time2date(expected - 9000, &back, &backTime, 23000), 0);
      EXPECT_EQ(back, date);
      EXPECT_EQ(backTime, time);
      ASSERT_EQ(ut_date2time(date, time, 23000, &seconds), 0);
      EXPECT_EQ(seconds, expected - 9000);
    }
  }
}

TEST(ChartDates, ConversionsOutsideTheRangeFail) {
  const struct {
    UT_DATE date;
    UT_TIME time;
    UT_TIMEOFS offset;
    SINT result;
  } cases[] = {
      {10100, 0, 0, 0},
      {311269, 235959, 0, UT_DATE_UNREPRESENTABLE},  // 2069: past 32 bits
      {190138, 31408, 0, UT_DATE_UNREPRESENTABLE},   // one second after the last
      {310400, 0, 0, UT_DATE_UNREPRESENTABLE},       // 31 April
      {10170, 0, 10000, UT_DATE_UNREPRESENTABLE},    // an hour east of UTC: before 1970
      {10170, 0, -10000, 0},
  };
  for (const auto& c : cases) {
    S32 seconds = 0;
    EXPECT_EQ(ut_date2time(c.date, c.time, c.offset, &seconds), c.result) << c.date << " " << c.time;
  }
  S32 seconds = 0;
  ASSERT_EQ(ut_date2time(10100, 0, 0, &seconds), 0);
  EXPECT_EQ(seconds, 946684800);
  UT_DATE date = 0;
  UT_TIME time = 0;
  ASSERT_EQ(ut_time2date(946684800, &date, &time, 0), 0);
  EXPECT_EQ(date, 10100u);
  EXPECT_EQ(time, 0u);
  EXPECT_EQ(ut_time2date(INT32_MAX, &date, &time, 100), UT_DATE_UNREPRESENTABLE) << "no wrap past 2038";
  EXPECT_EQ(ut_time2date(0, &date, &time, -1), UT_DATE_NEGATIVE);
  UT_BROKENTIME before{};
  before.tm_year = 69;
  before.tm_mon = 11;
  before.tm_mday = 31;
  EXPECT_EQ(ut_tm2gmt(&seconds, &before), UT_DATE_NEGATIVE);
}

TEST(ChartDates, OffsetsPackUnpackAndAdd) {
  const struct {
    S32 seconds;
    UT_TIMEOFS packed;
  } cases[] = {
      {0, 0}, {-3661, -10101}, {3661, 10101}, {35999999, 99995959}, {-35999999, -99995959}, {59, 59},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ut_secstotimeofs(c.seconds), c.packed) << c.seconds;
    EXPECT_EQ(ut_timeofstosecs(c.packed), c.seconds) << c.packed;
  }
  // Out of range gives 0, never an overflowed value.
  for (S32 s : {36000000, -36000000, INT32_MAX, INT32_MIN}) EXPECT_EQ(ut_secstotimeofs(s), 0) << s;
  for (S32 o : {99995960, -99995960, INT32_MAX, INT32_MIN}) EXPECT_EQ(ut_timeofstosecs(o), 0) << o;
  EXPECT_EQ(ut_timeofstosecs(9999), 6039) << "minutes and seconds are not checked against 59";
  const struct {
    UT_TIMEOFS a, b, sum;
  } sums[] = {
      {99995959, 1, 0},
      {99995959, -1, 99995958},
      {13000, 3000, 20000},
      {-10101, 10101, 0},
      {-99995959, -1, 0},
      {INT32_MAX, 0, 0},
      {5959, 1, 10000},
  };
  for (const auto& c : sums) EXPECT_EQ(ut_addtimeofs(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(ChartDates, ValidityAndRecordAccessors) {
  const struct {
    UT_DATE date;
    SINT invalid;
  } dates[] = {
      {290200, 0}, {290201, 1}, {310400, 1}, {300400, 0}, {311299, 0}, {311300, 1}, {320100, 1},
      {10000, 1},  {100, 1},    {281201, 0}, {290296, 0}, {310170, 0}, {311269, 0},
  };
  for (const auto& c : dates) EXPECT_EQ(ut_dateisvalid(c.date), c.invalid) << c.date;
  const struct {
    UT_TIME time;
    SINT invalid;
  } times[] = {{0, 0}, {235959, 0}, {240000, 1}, {6000, 1}, {60, 1}, {125959, 0}};
  for (const auto& c : times) EXPECT_EQ(ut_timeisvalid(c.time), c.invalid) << c.time;

  UT_DATETIME dt{111111, 111111};
  EXPECT_EQ(ut_mkdatetime(&dt, 290201, 120000), 1);
  EXPECT_EQ(ut_mkdatetime(&dt, 290200, 126000), 1);
  EXPECT_EQ(dt.Date, 111111u) << "a refused pair leaves the record";
  ASSERT_EQ(ut_mkdatetime(&dt, 290296, 123456), 0);
  UT_DATE d = 0;
  UT_TIME t = 0;
  S32 day = 0, month = 0, year = 0, full = 0, hour = 0, minute = 0, second = 0;
  ASSERT_EQ(ut_getdate(&dt, &d) | ut_gettime(&dt, &t), 0);
  ASSERT_EQ(ut_getday(d, &day) | ut_getmonth(d, &month) | ut_getyear(d, &year) | ut_getcompleteyear(d, &full), 0);
  ASSERT_EQ(ut_gethour(t, &hour) | ut_getmin(t, &minute) | ut_getsec(t, &second), 0);
  EXPECT_EQ((std::array<S32, 7>{day, month, year, full, hour, minute, second}),
            (std::array<S32, 7>{29, 2, 96, 1996, 12, 34, 56}));
  ASSERT_EQ(ut_getcompleteyear(10169, &full), 0);
  EXPECT_EQ(full, 2069);
}

// Leap and common years converted at once in two threads never see each
// other's month lengths.
TEST(ChartDates, ConcurrentConversionsKeepTheirOwnMonths) {
  auto run = [](int year, int* pFailures) {
    const UT_DATE date = static_cast<UT_DATE>(10300 + year % 100);  // 1 March
    const S32 expected = Timegm(year, 3, 1, 0, 0, 0);
    for (int i = 0; i < 2000; ++i) {
      S32 s = 0;
      UT_DATE back = 0;
      UT_TIME t = 0;
      if (ut_date2time(date, 0, 0, &s) != 0 || s != expected || ut_time2date(s, &back, &t, 0) != 0 || back != date)
        ++*pFailures;
    }
  };
  int nLeap = 0, nCommon = 0;
  std::thread leap(run, 2024, &nLeap);
  std::thread common(run, 2023, &nCommon);
  leap.join();
  common.join();
  EXPECT_EQ(nLeap, 0);
  EXPECT_EQ(nCommon, 0);
}

}  // namespace
