// Calendar arithmetic of the chart library (see ut_date.h). Called by the
// tide tables, the port-service hours and the chart information. Each
// conversion builds its month lengths for the year at hand on its own
// stack: nothing is shared between callers.
#include "chartlib/ut_date.h"

#include <array>

namespace {

constexpr S32 SECONDS_PER_DAY = 86400;
constexpr S32 EPOCH_YEAR = 1970;

using MONTHS = std::array<S32, 12>;

// The month lengths of a year, February by the Gregorian rule.
MONTHS sMonthLengths(S32 year) {
  return MONTHS{31, ut_yearisleap(year) != 0 ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}

S32 s32YearLength(S32 year) { return ut_yearisleap(year) != 0 ? 366 : 365; }

// The full year of a packed two-digit year: 70..99 are 19xx, 00..69 20xx.
constexpr S32 s32FullYear(U32 yy) { return static_cast<S32>(yy > 69 ? 1900 + yy : 2000 + yy); }

// -1, 0 or 1 as a is earlier than, equal to or later than b, field by field.
S32 s32Compare(const UT_BROKENTIME& a, const UT_BROKENTIME& b) {
  const std::array<S32, 6> x{a.tm_year, a.tm_mon, a.tm_mday, a.tm_hour, a.tm_min, a.tm_sec};
  const std::array<S32, 6> y{b.tm_year, b.tm_mon, b.tm_mday, b.tm_hour, b.tm_min, b.tm_sec};
  for (size_t i = 0; i < x.size(); ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

}  // namespace

SINT ut_yearisleap(S32 year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0; }

SINT ut_calcstime(S32 seconds, UT_BROKENTIME* broken) {
  broken->tm_hour = seconds / 3600;
  broken->tm_min = seconds % 3600 / 60;
  broken->tm_sec = seconds % 60;
  return 0;
}

SINT ut_calcsdate(S32 yearsSince1900, S32 dayOfYear, UT_BROKENTIME* broken) {
  const S32 year = yearsSince1900 + 1900;
  if (dayOfYear < 0 || dayOfYear >= s32YearLength(year)) return UT_DATE_INVALID;
  const MONTHS months = sMonthLengths(year);
  S32 month = 0;
  while (dayOfYear >= months[static_cast<size_t>(month)]) dayOfYear -= months[static_cast<size_t>(month++)];
  broken->tm_mon = month;
  broken->tm_mday = dayOfYear + 1;
  return 0;
}

SINT ut_calcsUTCdate(S32 days, UT_BROKENTIME* broken) {
  if (days < 0) return UT_DATE_NEGATIVE;
  S32 year = EPOCH_YEAR;
  while (days >= s32YearLength(year)) days -= s32YearLength(year++);
  broken->tm_year = year - 1900;
  broken->tm_yday = days;
  return ut_calcsdate(year - 1900, days, broken);
}

SINT ut_gmtime(S32 seconds, UT_BROKENTIME* broken) {
  if (seconds < 0) return UT_DATE_NEGATIVE;
  (void)ut_calcsUTCdate(seconds / SECONDS_PER_DAY, broken);
  return ut_calcstime(seconds % SECONDS_PER_DAY, broken);
}

SINT ut_yearofuttimet(S32 seconds, S32* year) {
  UT_BROKENTIME t{};
  if (ut_gmtime(seconds, &t) != 0) return UT_DATE_NEGATIVE;
  *year = t.tm_year + 1900;
  return 0;
}

// A binary search over the 31 bits of the non-negative seconds.
SINT ut_tm2gmt(S32* seconds, const UT_BROKENTIME* broken) {
  S32 bit = 1 << 30;
  S32 best = 0;
  S32 candidate = bit;
  for (int i = 0; i < 31; ++i) {
    UT_BROKENTIME t{};
    (void)ut_gmtime(candidate, &t);
    bit >>= 1;
    if (s32Compare(t, *broken) <= 0) best = candidate;
    candidate = best + bit;
  }
  UT_BROKENTIME t{};
  (void)ut_gmtime(best, &t);
  const S32 cmp = s32Compare(t, *broken);
  if (cmp == 0) {
    *seconds = best;
    return 0;
  }
  return best == 0 && cmp > 0 ? UT_DATE_NEGATIVE : UT_DATE_UNREPRESENTABLE;
}

SINT ut_date2time(UT_DATE date, UT_TIME time, UT_TIMEOFS offset, S32* seconds) {
  UT_BROKENTIME t{};
  t.tm_mday = static_cast<S32>(date / 10000);
  t.tm_mon = static_cast<S32>(date / 100 % 100) - 1;
  t.tm_year = s32FullYear(date % 100) - 1900;
  t.tm_min = static_cast<S32>(time / 100 % 100);
  t.tm_sec = static_cast<S32>(time % 100);
  S32 s = 0;
  const SINT r = ut_tm2gmt(&s, &t);
  if (r != 0) return r;
  const S64 total = static_cast<S64>(s) + static_cast<S64>(time / 10000) * 3600 - ut_timeofstosecs(offset);
  if (total < 0 || total > INT32_MAX) return UT_DATE_UNREPRESENTABLE;
  *seconds = static_cast<S32>(total);
  return 0;
}

SINT ut_time2date(S32 seconds, UT_DATE* date, UT_TIME* time, UT_TIMEOFS offset) {
  const S64 total = static_cast<S64>(seconds) + ut_timeofstosecs(offset);
  if (total > INT32_MAX) return UT_DATE_UNREPRESENTABLE;
  UT_BROKENTIME t{};
  const SINT r = ut_gmtime(total < 0 ? -1 : static_cast<S32>(total), &t);
  if (r != 0) return r;
  const S32 year = t.tm_year + 1900;
  const S32 yy = year >= 2000 ? year - 2000 : year - 1900;
  *date = static_cast<UT_DATE>(t.tm_mday * 10000 + (t.tm_mon + 1) * 100 + yy);
  *time = static_cast<UT_TIME>(t.tm_hour * 10000 + t.tm_min * 100 + t.tm_sec);
  return 0;
}

UT_TIMEOFS ut_secstotimeofs(S32 seconds) {
  if (seconds > UT_TIMEOFS_MAX_SECONDS || seconds < -UT_TIMEOFS_MAX_SECONDS) return 0;
  return seconds / 3600 * 10000 + seconds % 3600 / 60 * 100 + seconds % 60;
}

S32 ut_timeofstosecs(UT_TIMEOFS offset) {
  if (offset > UT_TIMEOFS_MAX || offset < -UT_TIMEOFS_MAX) return 0;
  return offset / 10000 * 3600 + offset / 100 % 100 * 60 + offset % 100;
}

UT_TIMEOFS ut_addtimeofs(UT_TIMEOFS a, UT_TIMEOFS b) {
  if (a > UT_TIMEOFS_MAX || a < -UT_TIMEOFS_MAX || b > UT_TIMEOFS_MAX || b < -UT_TIMEOFS_MAX) return 0;
  // Unpacked, two offsets stay far inside 32 bits: at most 2 x 36,005,439 (minutes and seconds up to 99).
  return ut_secstotimeofs(ut_timeofstosecs(a) + ut_timeofstosecs(b));
}

SINT ut_dateisvalid(UT_DATE date) {
  const U32 day = date / 10000, month = date / 100 % 100, yy = date % 100;
  if (date > 311299 || month == 0 || month > 12 || day == 0) return 1;
  // Within the packed range every year divisible by 4 is a leap year (2000 too).
  const MONTHS months = sMonthLengths(yy % 4 == 0 ? 2000 : 2001);
  return day > static_cast<U32>(months[month - 1]) ? 1 : 0;
}

SINT ut_timeisvalid(UT_TIME time) { return time > 235959 || time / 100 % 100 > 59 || time % 100 > 59 ? 1 : 0; }

SINT ut_mkdatetime(UT_DATETIME* datetime, UT_DATE date, UT_TIME time) {
  if (ut_timeisvalid(time) != 0 || ut_dateisvalid(date) != 0) return 1;
  datetime->Date = date;
  datetime->Time = time;
  return 0;
}

SINT ut_getdate(const UT_DATETIME* datetime, UT_DATE* date) {
  *date = datetime->Date;
  return 0;
}
SINT ut_gettime(const UT_DATETIME* datetime, UT_TIME* time) {
  *time = datetime->Time;
  return 0;
}
SINT ut_getday(UT_DATE date, S32* day) {
  *day = static_cast<S32>(date / 10000);
  return 0;
}
SINT ut_getmonth(UT_DATE date, S32* month) {
  *month = static_cast<S32>(date / 100 % 100);
  return 0;
}
SINT ut_getyear(UT_DATE date, S32* year) {
  *year = static_cast<S32>(date % 100);
  return 0;
}
SINT ut_getcompleteyear(UT_DATE date, S32* year) {
  *year = s32FullYear(date % 100);
  return 0;
}
SINT ut_gethour(UT_TIME time, S32* hour) {
  *hour = static_cast<S32>(time / 10000);
  return 0;
}
SINT ut_getmin(UT_TIME time, S32* minute) {
  *minute = static_cast<S32>(time / 100 % 100);
  return 0;
}
SINT ut_getsec(UT_TIME time, S32* second) {
  *second = static_cast<S32>(time % 100);
  return 0;
}
