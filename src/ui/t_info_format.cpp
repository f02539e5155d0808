// Value texts of the readouts: a settings entry turned into its value and
// units texts by its data type, in the user's units and formats, and the
// depth, distance and time formatters that many screens call directly. Runs
// in whatever task draws (mostly the view task); reads settings only.
// Every text is printed into a bounded buffer and reaches the caller only
// when it fits T_INFO_MAX_TEXT characters; a number that does not fit reads
// "---", so a wild value can never write past a caller's buffer.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_infobox.h"
#include "nav/u_nav.h"
#include "navdb/t_nav_twr.h"
#include "ui/g_string.h"
#include "ui/t_info_int.h"

namespace {

constexpr U32 TIME_FORMAT_24_HOUR = 4;
constexpr U32 DATE_DAY_MONTH_YEAR = 1;
constexpr U32 DATE_YEAR_MONTH_DAY = 2;
constexpr U32 UNITS_MINUTES = 14;  // has no abbreviation

// What cannot be shown.
constexpr char DASHES[] = "---";

// A text being built: 20 characters of room, of which at most 16 are kept.
struct TEXT {
  char ac[20] = {};
};

// Keeps what snprintf made when it fits, else the dashes.
void vFit(TEXT& t, int n) {
  if (n < 0 || n > T_INFO_MAX_TEXT) std::strcpy(t.ac, DASHES);
}

void vPrintDouble(TEXT& t, const char* pcFormat, double d) { vFit(t, std::snprintf(t.ac, sizeof t.ac, pcFormat, d)); }
void vPrintInt(TEXT& t, const char* pcFormat, long long n) { vFit(t, std::snprintf(t.ac, sizeof t.ac, pcFormat, n)); }

// Copies a finished text into a caller's buffer of nSize bytes (nSize < 1:
// nothing). A text longer than the buffer holds becomes the dashes, or
// nothing when even they do not fit.
void vDeliver(char* pcDest, S32 nSize, const char* pcText) {
  if (pcDest == nullptr || nSize < 1) return;
  const size_t nRoom = static_cast<size_t>(nSize) - 1;
  const size_t n = std::strlen(pcText);
  if (n <= nRoom) {
    std::memcpy(pcDest, pcText, n + 1);
  } else if (sizeof DASHES - 1 <= nRoom) {
    std::memcpy(pcDest, DASHES, sizeof DASHES);
  } else {
    pcDest[0] = '\0';
  }
}

// A unit the abbreviation table knows; an unset or damaged units setting
// reads as no unit instead of stopping the unit.
bool bKnownUnit(UNIT_TYPE e) {
  return e >= U_NONE && e < NUMBER_OF_UNIT_TYPES && static_cast<U32>(e) != UNITS_MINUTES;
}
UNIT_TYPE eUserUnit(DATA_TYPE eType) {
  const UNIT_TYPE e = H_DATABASE_CurrentUnits(eType);
  return bKnownUnit(e) ? e : U_NONE;
}
const char* pcUnits(UNIT_TYPE e, U32 nLang) { return bKnownUnit(e) ? H_DATABASE_pcUnitsString(e, nLang) : ""; }


void vFormatSpeed(TEXT& t, double dValue, UNIT_TYPE eUnits, bool bNoTenths) {
  const double dLimit = eUnits == U_MPH ? 99.95 : 9.95;
  vPrintDouble(t, (bNoTenths || std::fabs(dValue) >= dLimit) ? "%.0f" : "%.1f", dValue);
}

// Magnetic headings subtract the variation IMGV; FALSE when it is unknown.
bool bFormatHeading(TEXT& t, double dValue, UNIT_TYPE eUnits) {
  if (eUnits == U_DEG_MAGNETIC) {
    float fVariation = 0;
    if (!H_DATABASE_bFetchFloat(KEY_IMGV, &fVariation)) return false;
    dValue = std::fmod(dValue + 360.0 - fVariation, 360.0);
    if (dValue < 0) dValue += 360.0;
  }
  if (dValue >= 359.5) dValue = 0;
  vPrintDouble(t, "%03.0f", dValue);
  return true;
}

void vFormatPosition(TEXT& t, DATA_TYPE eType, double dValue, U32 nLang) {
  U32 u32Format = 0;
  if (!H_DATABASE_bFetchU32(KEY_SIPF, &u32Format)) {
    std::strcpy(t.ac, DASHES);
    return;
  }
  char ac[32] = {};
  U_NAV_vFormatPosition(eType, dValue, ac, static_cast<NAV_FORMAT_ENUM>(u32Format), nLang, IPS_SPACE);
  vFit(t, std::snprintf(t.ac, sizeof t.ac, "%s", ac));
}

// The waypoint's name, cut before the first character that would take the
// text past nMinWidth pixels in the value font.
void vFormatWaypoint(TEXT& t, U32 u32Index, S32 nValueStringSize, S32 nMinWidth, const FONT_DEF* pFont) {
  const U32 u32Limit = nValueStringSize < 1 ? 1 : std::min<U32>(static_cast<U32>(nValueStringSize), sizeof t.ac);
  T_NAV_vCopyWaypointName(T_NAV_TWR_u16IdFromU32(u32Index), t.ac, u32Limit);
  t.ac[sizeof t.ac - 1] = '\0';
  S32 nSum = 0;
  for (char* pc = t.ac; *pc != '\0'; ++pc) {
    nSum += pFont != nullptr ? static_cast<S32>(G_FONTS_u32GetWidth(pFont, static_cast<BYTE>(*pc))) : 0;
    if (nSum > nMinWidth) {
      *pc = '\0';
      break;
    }
  }
  t.ac[T_INFO_MAX_TEXT] = '\0';
}

// The value and units of one entry by its data type.
void vFormatByType(TEXT& tValue, const char** ppcUnits, const DB_DATA_TYPE& d, DATA_TYPE eType, bool bNoTenths,
                   U32 nLang, S32 nMinWidth, S32 nValueStringSize, const FONT_DEF* pValueFont) {
  const double f = d.fVal;
  switch (eType) {
    case D_UNKNOWN:
      vPrintInt(tValue, "%llu", d.u32Val);
      return;
    case D_TEMPERATURE: {
      const UNIT_TYPE e = eUserUnit(eType);
      vPrintDouble(tValue, bNoTenths ? "%.0f" : "%.1f", dConvertFromInternal(f, eType, e));
      *ppcUnits = pcUnits(e, nLang);
      return;
    }
    case D_SPEED: {
      const UNIT_TYPE e = eUserUnit(eType);
      vFormatSpeed(tValue, dConvertFromInternal(f, eType, e), e, bNoTenths);
      *ppcUnits = pcUnits(e, nLang);
      return;
    }
    case D_DISTANCE: {
      UNIT_TYPE e = eUserUnit(eType);
      T_INFO_vFormatDistance(f, &e, tValue.ac);
      *ppcUnits = pcUnits(e, nLang);
      return;
    }
    case D_HEADING: {
      const UNIT_TYPE e = eUserUnit(eType);
      if (!bFormatHeading(tValue, dConvertFromInternal(f, eType, e), e)) {
        std::strcpy(tValue.ac, DASHES);
        return;
      }
      *ppcUnits = pcUnits(e, nLang);
      return;
    }
    case D_DEPTH: {
      const UNIT_TYPE e = eUserUnit(eType);
      T_INFO_vFormatDepth(f, e, tValue.ac, bNoTenths ? TRUE : FALSE);
      *ppcUnits = pcUnits(e, nLang);
      return;
    }
    case D_DATETIME:
      T_INFO_vFormatTime(static_cast<time_t>(d.u32Val), FALSE, FALSE, tValue.ac, nullptr, nullptr);
      return;
    case D_TIME:
      if (d.s32Val < 0) {
        std::strcpy(tValue.ac, DASHES);
      } else if (d.s32Val >= 3600) {
        vFit(tValue, std::snprintf(tValue.ac, sizeof tValue.ac, "%d:%02d", d.s32Val / 3600, d.s32Val / 60 % 60));
      } else {
        vFit(tValue, std::snprintf(tValue.ac, sizeof tValue.ac, "%d:%02d", d.s32Val / 60, d.s32Val % 60));
      }
      return;
    case D_LONG_TIME:
      if (d.s32Val < 0) {
        std::strcpy(tValue.ac, DASHES);
      } else {
        vFit(tValue, std::snprintf(tValue.ac, sizeof tValue.ac, "%02d:%02d:%02d", d.s32Val / 3600,
                                   d.s32Val / 60 % 60, d.s32Val % 60));
      }
      return;
    case D_PRESSURE: {
      const UNIT_TYPE e = eUserUnit(eType);
      vPrintDouble(tValue, (e == U_INCHESHG && !bNoTenths) ? "%.1f" : "%.0f", dConvertFromInternal(f, eType, e));
      *ppcUnits = pcUnits(e, nLang);
      return;
    }
    case D_VOLTAGE:
      vPrintDouble(tValue, bNoTenths ? "%.0f" : "%.1f", f);
      *ppcUnits = T_INFO_pcText(T_INFO_PHRASE::V, nLang);
      return;
    case D_POSITION_LAT:
    case D_POSITION_LON:
      vFormatPosition(tValue, eType, f, nLang);
      return;
    case D_WAYPOINT:
      vFormatWaypoint(tValue, d.u32Val, nValueStringSize, nMinWidth, pValueFont);
      return;
    case D_FLOAT:
      vPrintDouble(tValue, "%.2f", f);
      return;
    case D_SIGNED32:
      vPrintInt(tValue, "%lld", d.s32Val);
      return;
    case D_FIXED_POINT:
      vPrintDouble(tValue, "%.2f", d.s32Val / 65536.0);
      return;
    case D_ELEVATION_ANGLE:
      vPrintInt(tValue, "%lld", d.s32Val);
      *ppcUnits = pcUnits(U_DEG_GEOMETRIC, nLang);
      return;
    default:
      vPrintInt(tValue, "%08llx", d.u32Val);
      return;
  }
}

}  // namespace

S32 T_INFO_nInfoStrings(char* pcValue, char* pcUnits, BOOLEAN* pbValid, S32 nMinWidth, FOURCHARID fcid,
                        const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont, const FONT_DEF* pTenthsFont,
                        DIGITS_FORMAT eFormat, U32 nLang, S32 nValueStringSize, S32* pnValueWidth,
                        S32* pnUnitsWidth) {
  DB_DATA_TYPE d{};
  BOOLEAN bValid = FALSE;
  DB_ATTRIBUTES attr{};
  if (pbValid != nullptr) *pbValid = FALSE;
  if (pnValueWidth != nullptr) *pnValueWidth = 0;
  if (pnUnitsWidth != nullptr) *pnUnitsWidth = 0;
  vDeliver(pcValue, nValueStringSize, "");
  vDeliver(pcUnits, T_INFO_MAX_TEXT + 1, "");
  if (!H_DATABASE_bFetch(fcid, &d, &bValid, &attr)) return 0;

  TEXT tValue;
  const char* pcUnitText = "";
  vFormatByType(tValue, &pcUnitText, d, attr.DataType, eFormat == NO_TENTHS, nLang, nMinWidth, nValueStringSize,
                pValueFont);
  if (fcid == KEY_IDWP) {
    char ac[20] = {};
    T_NAV_INFOBOX_vGetPivoraActiveStr(ac, nullptr, FALSE);
    ac[T_INFO_MAX_TEXT] = '\0';
    std::strcpy(tValue.ac, ac);
    pcUnitText = "";
  }
  vDeliver(pcValue, nValueStringSize, tValue.ac);
  vDeliver(pcUnits, T_INFO_MAX_TEXT + 1, pcUnitText);
  if (pbValid != nullptr) *pbValid = bValid;

  // Widths of what the caller got.
  const char* pcShown = pcValue != nullptr ? pcValue : tValue.ac;
  S32 nValueWidth = T_INFO_s32Width(pValueFont, pcShown);
  const char* pcPoint = std::strchr(pcShown, '.');
  if (eFormat == SMALL_TENTHS && pTenthsFont != nullptr && pTenthsFont != pValueFont && pcPoint != nullptr) {
    char acInteger[T_INFO_MAX_TEXT + 1] = {};
    std::memcpy(acInteger, pcShown, static_cast<size_t>(pcPoint - pcShown) + 1);
    nValueWidth = T_INFO_s32Width(pValueFont, acInteger) + T_INFO_s32Width(pTenthsFont, pcPoint + 1);
  }
  const S32 nUnitsWidth = T_INFO_s32Width(pUnitsFont, pcUnitText);
  if (pnValueWidth != nullptr) *pnValueWidth = nValueWidth;
  if (pnUnitsWidth != nullptr) *pnUnitsWidth = nUnitsWidth;
  return nValueWidth + nUnitsWidth;
}

void T_INFO_vFormatDepth(double dDistance, UNIT_TYPE units, char* pcText, BOOLEAN bNoTenths) {
  const double v = dConvertFromInternal(dDistance, D_DEPTH, units);
  const bool bTenths = (units == U_METRES || units == U_FEET || units == U_FATHOMS) && !bNoTenths && v < 99.95;
  TEXT t;
  vPrintDouble(t, bTenths ? "%.1f" : "%.0f", v);
  vDeliver(pcText, T_INFO_MAX_TEXT + 1, t.ac);
}

void T_INFO_vFormatDistance(double dDistance, UNIT_TYPE* punits, char* pcText) {
  UNIT_TYPE eUnits = punits != nullptr ? *punits : U_NONE;
  const double a = std::fabs(dConvertFromInternal(dDistance, D_DISTANCE, eUnits));
  const char* pcFormat = a >= 99.95 ? "%.0f" : (a >= 9.995 ? "%.1f" : "%.2f");
  double dShown = a;
  // Short distances in whole feet or metres. Only the mile units switch: a
  // distance already in metres, feet or no unit keeps its own.
  struct SHORT_UNIT {
    UNIT_TYPE eFrom;
    double dBelow;
    double dFactor;
    UNIT_TYPE eTo;
  };
  static constexpr SHORT_UNIT s_aShort[] = {
      {U_NAUT_MILES_FT, 0.1, 6076.1, U_FEET}, {U_NAUT_MILES_M, 0.1, 1852.0, U_METRES},
      {U_KM, 1.0, 1000.0, U_METRES},          {U_STAT_MILES, 0.1, 5280.0, U_FEET},
      {U_NAUT_MILES, 0.1, 6076.1, U_FEET},
  };
  for (const SHORT_UNIT& s : s_aShort) {
    if (eUnits != s.eFrom || a >= s.dBelow) continue;
    dShown = a * s.dFactor;
    pcFormat = "%.0f";
    eUnits = s.eTo;
    break;
  }
  if (punits != nullptr) *punits = eUnits;
  TEXT t;
  vPrintDouble(t, pcFormat, dShown);
  vDeliver(pcText, T_INFO_MAX_TEXT + 1, t.ac);
}

void T_INFO_vFormatTimeAscii(time_t nTime, BOOLEAN bIncludeSeconds, BOOLEAN bIncludeAMPM, char* pcTime, char* pcDate,
                             BOOLEAN* pbBlinkStateOn, BOOLEAN) {
  if (pbBlinkStateOn != nullptr) *pbBlinkStateOn = T_INFO_bBlinkState();
  if (nTime == 0) {
    vDeliver(pcTime, T_INFO_MAX_TEXT + 1, "");
    vDeliver(pcDate, T_INFO_MAX_TEXT + 1, "");
    return;
  }
  // The unit's own offset only: the time is broken down as UTC after it, so
  // the offset of the machine it runs on is never added as well.
  S32 s32Zone = 0, s32Dst = 0;
  if (H_DATABASE_bFetchS32(KEY_SLTZ, &s32Zone) && H_DATABASE_bFetchS32(KEY_SDST, &s32Dst)) {
    nTime += static_cast<time_t>(s32Zone) * 60 + (s32Dst != 0 ? 3600 : 0);
  }
  struct tm tmTime {};
  if (gmtime_r(&nTime, &tmTime) == nullptr) {
    vDeliver(pcTime, T_INFO_MAX_TEXT + 1, DASHES);
    vDeliver(pcDate, T_INFO_MAX_TEXT + 1, DASHES);
    return;
  }
  TEXT tTime, tDate;
  U32 u32Format = 0;
  if (!H_DATABASE_bFetchU32(KEY_SITF, &u32Format)) {
    std::strcpy(tTime.ac, DASHES);
  } else if (u32Format == TIME_FORMAT_24_HOUR) {
    vFit(tTime, bIncludeSeconds ? std::snprintf(tTime.ac, sizeof tTime.ac, "%02d:%02d:%02d", tmTime.tm_hour,
                                                tmTime.tm_min, tmTime.tm_sec)
                                : std::snprintf(tTime.ac, sizeof tTime.ac, "%02d:%02d", tmTime.tm_hour, tmTime.tm_min));
  } else {
    const int nHour = tmTime.tm_hour % 12 == 0 ? 12 : tmTime.tm_hour % 12;
    const char* pcSuffix = bIncludeAMPM ? (tmTime.tm_hour < 12 ? " AM" : " PM") : "";
    vFit(tTime, bIncludeSeconds ? std::snprintf(tTime.ac, sizeof tTime.ac, "%d:%02d:%02d%s", nHour, tmTime.tm_min,
                                                tmTime.tm_sec, pcSuffix)
                                : std::snprintf(tTime.ac, sizeof tTime.ac, "%d:%02d%s", nHour, tmTime.tm_min,
                                                pcSuffix));
  }
  const int nDay = tmTime.tm_mday, nMonth = tmTime.tm_mon + 1, nYear = tmTime.tm_year - 100;
  if (!H_DATABASE_bFetchU32(KEY_SIDF, &u32Format)) {
    std::strcpy(tDate.ac, DASHES);
  } else if (u32Format == DATE_DAY_MONTH_YEAR) {
    vFit(tDate, std::snprintf(tDate.ac, sizeof tDate.ac, "%02d.%02d.%02d", nDay, nMonth, nYear));
  } else if (u32Format == DATE_YEAR_MONTH_DAY) {
    vFit(tDate, std::snprintf(tDate.ac, sizeof tDate.ac, "%02d.%02d.%02d", nYear, nMonth, nDay));
  } else {
    vFit(tDate, std::snprintf(tDate.ac, sizeof tDate.ac, "%02d/%02d/%02d", nMonth, nDay, nYear));
  }
  vDeliver(pcTime, T_INFO_MAX_TEXT + 1, tTime.ac);
  vDeliver(pcDate, T_INFO_MAX_TEXT + 1, tDate.ac);
}

void T_INFO_vFormatTime(time_t nTime, BOOLEAN bIncludeSeconds, BOOLEAN bIncludeAMPM, char* pcTime, char* pcDate,
                        BOOLEAN* pbBlinkStateOn) {
  T_INFO_vFormatTimeAscii(nTime, bIncludeSeconds, bIncludeAMPM, pcTime, pcDate, pbBlinkStateOn, TRUE);
}

BOOLEAN T_INFO_pSplitTenths(const char* pcSource, char* pcInteger, const char** ppcTenths, BOOLEAN bKeepDecimal) {
  if (pcInteger == nullptr || ppcTenths == nullptr) return FALSE;
  *ppcTenths = nullptr;
  if (pcSource == nullptr) {
    pcInteger[0] = '\0';
    return FALSE;
  }
  std::strcpy(pcInteger, pcSource);
  const char* pcPoint = std::strchr(pcSource, '.');
  if (pcPoint == nullptr) return FALSE;
  *ppcTenths = pcPoint + 1;
  pcInteger[(pcPoint - pcSource) + (bKeepDecimal ? 1 : 0)] = '\0';
  return TRUE;
}
