// STAND-IN for the tide library's predictions by port code, for the chart
// information page: the day's tide and current events and the 15-minute
// series of a station come from a test table instead of the station's
// harmonic data. The series is one sine: height = mean + amplitude x
// sin(2 pi t / period) at the local time t in seconds since 1970 (a 1 m
// amplitude and a 12 h 25 min period unless a test sets others); currents
// run at |height| knots, flooding (090) while the sine rises above 0 and
// ebbing (270) else. Times crossing this interface are local: the date and
// date-time given are the unit's local ones. Replaced by the tides and
// currents subsystem.
#pragma once

#include "chartinfo/bp_table_standin.h"
#include "chartlib/ch2_types.h"
#include "chartlib/ut_date.h"

typedef struct tag_TIDE {
  UCHAR Type;       // 0 high, 1 low, 2 up, 3 down, 4 rising, 5 falling, 6 none
  UT_TIMEOFS Time;  // HHMMSS
  FLOAT Intensity;  // height, metres
} TIDE;
typedef struct tag_DAILY_TIDES {
  TIDE Tide[5];
} DAILY_TIDES;

typedef struct tag_CURRENT {
  UCHAR Type;  // 0 max flood, 1 max ebb, 2 slack before flood, 3 slack before ebb,
               // 4 flood, 5 ebb, 6 indirect, 7 slack, 8 none
  UT_TIMEOFS Time;  // HHMMSS
  FLOAT Direction;  // degrees
  FLOAT Intensity;  // knots
} CURRENT;
typedef struct tag_DAILY_CURRENTS {
  CURRENT Curr[11];
} DAILY_CURRENTS;

constexpr UCHAR TC_TIDE_NONE = 6;
constexpr UCHAR TC_CURRENT_NONE = 8;
// The station has no predictions (the stand-in's only failure).
constexpr ERRORCODE TC_ERR_NO_DATA = 0x10010017u;

// The day's events; NV_OK or TC_ERR_NO_DATA.
[[nodiscard]] ERRORCODE tc_DailyTidesByPortCode(BPTABLE* pTable, S32 nCode, UT_DATE date, DAILY_TIDES* pOut);
[[nodiscard]] ERRORCODE tc_DailyCurrentsByPortCode(BPTABLE* pTable, S32 nCode, UT_DATE date, DAILY_CURRENTS* pOut);
// hours x 20 / step samples (at most 100), step x 180 s apart from start.
[[nodiscard]] ERRORCODE tc_GetTidesByPortCode(BPTABLE* pTable, S32 nCode, UT_DATETIME start, S32 s32Hours, U16 u16Step,
                                              TIDE* pOut);
[[nodiscard]] ERRORCODE tc_GetCurrentsByPortCode(BPTABLE* pTable, S32 nCode, UT_DATETIME start, S32 s32Hours,
                                                 U16 u16Step, CURRENT* pOut);

// ---- the test table ----
// The sine of the series (metres; seconds).
void TC_STANDIN_vSetSine(double dMean, double dAmplitude, S32 s32PeriodSeconds);
// The height the series gives at a local time (seconds since 1970).
[[nodiscard]] double TC_STANDIN_dHeight(S32 s32LocalSeconds);
// The day's events handed out instead of the default ones (high and low
// waters of the sine at 03:00, 09:00, 15:00, 21:00; no others); null: the default.
void TC_STANDIN_vSetDailyTides(const DAILY_TIDES* pTides);
void TC_STANDIN_vSetDailyCurrents(const DAILY_CURRENTS* pCurrents);
// Every entry fails with TC_ERR_NO_DATA while set.
void TC_STANDIN_vSetFails(BOOLEAN bFails);
