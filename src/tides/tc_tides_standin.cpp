// STAND-IN tide predictions; see the header.
#include "tides/tc_tides_standin.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "runtime/l_testreset.h"

namespace {

constexpr double DEFAULT_AMPLITUDE = 1.0;
constexpr S32 DEFAULT_PERIOD = 44700;  // 12 h 25 min
constexpr size_t SERIES_MAX = 100;

struct TABLE {
  double dMean = 0.0;
  double dAmplitude = DEFAULT_AMPLITUDE;
  S32 s32Period = DEFAULT_PERIOD;
  bool bTides = false, bCurrents = false;
  DAILY_TIDES sTides{};
  DAILY_CURRENTS sCurrents{};
  bool bFails = false;
};
std::mutex s_Lock;
TABLE s_Table;

void vTestReset() {
  const std::lock_guard lock(s_Lock);
  s_Table = TABLE{};
}
TEST_RESET(TEST_RESET_UI, vTestReset);

double dSine(const TABLE& t, S32 s32Seconds) {
  const double dPhase = std::fmod(static_cast<double>(s32Seconds), t.s32Period) / t.s32Period;
  return t.dMean + t.dAmplitude * std::sin(2.0 * std::numbers::pi * dPhase);
}

bool bStart(UT_DATETIME start, S32* ps32Seconds) { return ut_date2time(start.Date, start.Time, 0, ps32Seconds) == 0; }

// A series' start in seconds and its point count (at most SERIES_MAX);
// false for a failing table, an empty span or a zero step.
bool bSeries(UT_DATETIME start, S32 s32Hours, U16 u16Step, S32* ps32Start, size_t* pnPoints) {
  if (s_Table.bFails || u16Step == 0 || s32Hours <= 0 || !bStart(start, ps32Start)) return false;
  *pnPoints = std::min<size_t>(SERIES_MAX, static_cast<size_t>(s32Hours) * 20 / u16Step);
  return true;
}

}  // namespace

ERRORCODE tc_DailyTidesByPortCode(BPTABLE*, S32, UT_DATE date, DAILY_TIDES* pOut) {
  const std::lock_guard lock(s_Lock);
  S32 s32Day = 0;
  if (s_Table.bFails || ut_date2time(date, 0, 0, &s32Day) != 0) return TC_ERR_NO_DATA;
  if (s_Table.bTides) {
    *pOut = s_Table.sTides;
    return NV_OK;
  }
  const S32 aHours[4] = {3, 9, 15, 21};
  for (size_t i = 0; i < 4; ++i) {
    const double h = dSine(s_Table, s32Day + aHours[i] * 3600);
    pOut->Tide[i] = TIDE{static_cast<UCHAR>(i % 2 == 0 ? 0 : 1), aHours[i] * 10000, h};
  }
  pOut->Tide[4] = TIDE{TC_TIDE_NONE, 0, 0.0};
  return NV_OK;
}

ERRORCODE tc_DailyCurrentsByPortCode(BPTABLE*, S32, UT_DATE date, DAILY_CURRENTS* pOut) {
  const std::lock_guard lock(s_Lock);
  S32 s32Day = 0;
  if (s_Table.bFails || ut_date2time(date, 0, 0, &s32Day) != 0) return TC_ERR_NO_DATA;
  if (s_Table.bCurrents) {
    *pOut = s_Table.sCurrents;
    return NV_OK;
  }
  for (CURRENT& c : pOut->Curr) c = CURRENT{TC_CURRENT_NONE, 0, 0.0, 0.0};
  pOut->Curr[0] = CURRENT{0, 30000, 90.0, std::fabs(dSine(s_Table, s32Day + 3 * 3600))};
  pOut->Curr[1] = CURRENT{7, 60000, -1.0, 0.0};
  pOut->Curr[2] = CURRENT{1, 90000, 270.0, std::fabs(dSine(s_Table, s32Day + 9 * 3600))};
  return NV_OK;
}

ERRORCODE tc_GetTidesByPortCode(BPTABLE*, S32, UT_DATETIME start, S32 s32Hours, U16 u16Step, TIDE* pOut) {
  const std::lock_guard lock(s_Lock);
  S32 s32Start = 0;
  size_t n = 0;
  if (!bSeries(start, s32Hours, u16Step, &s32Start, &n)) return TC_ERR_NO_DATA;
  for (size_t i = 0; i < n; ++i) {
    const S32 s = static_cast<S32>(i) * u16Step * 180;
    pOut[i] = TIDE{4, ut_secstotimeofs(s), dSine(s_Table, s32Start + s)};
  }
  return NV_OK;
}

ERRORCODE tc_GetCurrentsByPortCode(BPTABLE*, S32, UT_DATETIME start, S32 s32Hours, U16 u16Step, CURRENT* pOut) {
  const std::lock_guard lock(s_Lock);
  S32 s32Start = 0;
  size_t n = 0;
  if (!bSeries(start, s32Hours, u16Step, &s32Start, &n)) return TC_ERR_NO_DATA;
  for (size_t i = 0; i < n; ++i) {
    const S32 s = static_cast<S32>(i) * u16Step * 180;
    const double v = dSine(s_Table, s32Start + s);
    pOut[i] = CURRENT{static_cast<UCHAR>(v >= 0 ? 4 : 5), ut_secstotimeofs(s), v >= 0 ? 90.0 : 270.0, std::fabs(v)};
  }
  return NV_OK;
}

void TC_STANDIN_vSetSine(double dMean, double dAmplitude, S32 s32PeriodSeconds) {
  const std::lock_guard lock(s_Lock);
  s_Table.dMean = dMean;
  s_Table.dAmplitude = dAmplitude;
  s_Table.s32Period = s32PeriodSeconds > 0 ? s32PeriodSeconds : DEFAULT_PERIOD;
}

double TC_STANDIN_dHeight(S32 s32LocalSeconds) {
  const std::lock_guard lock(s_Lock);
  return dSine(s_Table, s32LocalSeconds);
}

void TC_STANDIN_vSetDailyTides(const DAILY_TIDES* pTides) {
  const std::lock_guard lock(s_Lock);
  s_Table.bTides = pTides != nullptr;
  if (pTides != nullptr) s_Table.sTides = *pTides;
}

void TC_STANDIN_vSetDailyCurrents(const DAILY_CURRENTS* pCurrents) {
  const std::lock_guard lock(s_Lock);
  s_Table.bCurrents = pCurrents != nullptr;
  if (pCurrents != nullptr) s_Table.sCurrents = *pCurrents;
}

void TC_STANDIN_vSetFails(BOOLEAN bFails) {
  const std::lock_guard lock(s_Lock);
  s_Table.bFails = bFails != FALSE;
}
