// The chart library's calendar arithmetic: seconds since 1970-01-01 00:00
// UTC to packed decimal dates (DDMMYY) and times (HHMMSS) and back, signed
// packed offsets (+-HHHHMMSS), validity checks and field accessors. Tide
// tables and port-service opening hours are kept in these packed forms.
// Pure functions: every conversion keeps its month lengths on its own
// stack, so the chart and tide tasks may convert at the same time.
//
// Results are 0 on success, else UT_DATE_INVALID (a date or time that does
// not exist), UT_DATE_UNREPRESENTABLE (no 32-bit second matches, or a
// negative result) or UT_DATE_NEGATIVE (negative seconds given).
#pragma once

#include "chartlib/gr_types.h"

typedef U32 UT_DATE;     // day x 10,000 + month x 100 + year 70..99 (19xx) or 00..69 (20xx)
typedef U32 UT_TIME;     // hour x 10,000 + minute x 100 + second
typedef S32 UT_TIMEOFS;  // the same over hours 0..9999, each field carrying the sign

typedef struct ut_datetime_tag {
  UT_DATE Date;
  UT_TIME Time;
} UT_DATETIME;

// Broken-down UTC time.
typedef struct ut_brokentime_tag {
  S32 tm_sec;
  S32 tm_min;
  S32 tm_hour;
  S32 tm_mday;  // 1..31
  S32 tm_mon;   // 0..11
  S32 tm_year;  // years since 1900
  S32 tm_wday;  // not filled
  S32 tm_yday;  // 0..365
} UT_BROKENTIME;

constexpr SINT UT_DATE_INVALID = 1;
constexpr SINT UT_DATE_UNREPRESENTABLE = 3;
constexpr SINT UT_DATE_NEGATIVE = 4;
// The largest offset, 9999 h 59 min 59 s, packed and in seconds.
constexpr S32 UT_TIMEOFS_MAX = 99995959;
constexpr S32 UT_TIMEOFS_MAX_SECONDS = 35999999;

SINT ut_gmtime(S32 seconds, UT_BROKENTIME* broken);
// Day number since 1970-01-01 to year, month, day of month and day of year.
SINT ut_calcsUTCdate(S32 days, UT_BROKENTIME* broken);
// Month and day of month of a day of the year; UT_DATE_INVALID for a day
// outside the year.
SINT ut_calcsdate(S32 yearsSince1900, S32 dayOfYear, UT_BROKENTIME* broken);
// Hours (not wrapped at 24), minutes and seconds of a number of seconds.
SINT ut_calcstime(S32 seconds, UT_BROKENTIME* broken);
SINT ut_yearofuttimet(S32 seconds, S32* year);
[[nodiscard]] SINT ut_yearisleap(S32 year);
// The second whose UTC time is the given one: UT_DATE_UNREPRESENTABLE when
// none matches exactly, UT_DATE_NEGATIVE when it lies before 1970.
SINT ut_tm2gmt(S32* seconds, const UT_BROKENTIME* broken);
// Packed local date and time, less the offset, to seconds.
SINT ut_date2time(UT_DATE date, UT_TIME time, UT_TIMEOFS offset, S32* seconds);
// Seconds plus the offset to a packed date and time.
SINT ut_time2date(S32 seconds, UT_DATE* date, UT_TIME* time, UT_TIMEOFS offset);
// Packing and unpacking offsets: 0 for a value beyond 9999 h 59 min 59 s.
[[nodiscard]] UT_TIMEOFS ut_secstotimeofs(S32 seconds);
[[nodiscard]] S32 ut_timeofstosecs(UT_TIMEOFS offset);
[[nodiscard]] UT_TIMEOFS ut_addtimeofs(UT_TIMEOFS a, UT_TIMEOFS b);
// 1 when the packed date or time does not exist, else 0.
[[nodiscard]] SINT ut_dateisvalid(UT_DATE date);
[[nodiscard]] SINT ut_timeisvalid(UT_TIME time);
// Stores both when both exist (0); 1, the record unchanged, otherwise.
SINT ut_mkdatetime(UT_DATETIME* datetime, UT_DATE date, UT_TIME time);
SINT ut_getdate(const UT_DATETIME* datetime, UT_DATE* date);
SINT ut_gettime(const UT_DATETIME* datetime, UT_TIME* time);
SINT ut_getday(UT_DATE date, S32* day);
SINT ut_getmonth(UT_DATE date, S32* month);
SINT ut_getyear(UT_DATE date, S32* year);  // two digits
SINT ut_getcompleteyear(UT_DATE date, S32* year);
SINT ut_gethour(UT_TIME time, S32* hour);
SINT ut_getmin(UT_TIME time, S32* minute);
SINT ut_getsec(UT_TIME time, S32* second);
