// Text form of latitudes and longitudes: "N 45.12340°", "N 45°07.404'" and
// "N 45°07'24\"" (the degree sign of the interface code page), the hemisphere
// letter in the interface language.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "generated/g_language.h"
#include "nav/u_nav.h"
#include "runtime/language.h"

namespace {

constexpr char DEGREE_MARK = LANGUAGE_DEGREE_SIGN[0];
// The text after the hemisphere letter and its space that a reader accepts.
constexpr size_t PARSE_LIMIT = 20;
constexpr U32 MAX_DIGITS = 17;

struct HEMISPHERES {
  const PHRASE* pPositive;
  const PHRASE* pNegative;
};

HEMISPHERES sHemispheres(DATA_TYPE eType) {
  if (eType == D_POSITION_LAT) return HEMISPHERES{&Direction_N, &Direction_S};
  return HEMISPHERES{&Direction_E, &Direction_W};
}

const char* pcPhrase(const PHRASE* pPhrase, U32 nLang) {
  return (*pPhrase)[LANGUAGE_u32Index(nLang)];
}

// Reads an unsigned decimal number ("45", "07.404", ".5") at pc; the end in
// *ppcEnd. FALSE without a digit or with more digits than a double keeps.
bool bReadNumber(const char* pc, const char** ppcEnd, double* pd) {
  constexpr std::array<double, MAX_DIGITS + 1> adPow10 = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                                          1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
  U64 u64Mantissa = 0;
  U32 u32Digits = 0;
  U32 u32Fraction = 0;
  bool bPoint = false;
  for (;; ++pc) {
    if (*pc >= '0' && *pc <= '9') {
      if (++u32Digits > MAX_DIGITS) return false;
      u64Mantissa = u64Mantissa * 10 + static_cast<U64>(*pc - '0');
      if (bPoint) ++u32Fraction;
    } else if (*pc == '.' && !bPoint) {
      bPoint = true;
    } else {
      break;
    }
  }
  if (u32Digits == 0) return false;
  *ppcEnd = pc;
  *pd = static_cast<double>(u64Mantissa) / adPow10[u32Fraction];
  return true;
}

// Degrees, then optionally minutes and seconds, each closed by its mark; the
// text must end after the last mark.
bool bReadDegrees(const char* pc, double* pdValue) {
  double dDegrees = 0, dMinutes = 0, dSeconds = 0;
  if (!bReadNumber(pc, &pc, &dDegrees) || *pc++ != DEGREE_MARK) return false;
  if (*pc != '\0') {
    if (!bReadNumber(pc, &pc, &dMinutes) || *pc++ != '\'') return false;
    if (*pc != '\0') {
      if (!bReadNumber(pc, &pc, &dSeconds) || *pc++ != '"') return false;
    }
  }
  if (*pc != '\0') return false;
  *pdValue = dDegrees + dMinutes / 60.0 + dSeconds / 3600.0;
  return true;
}

}  // namespace

void U_NAV_vFormatPosition(DATA_TYPE eType, double dValue, char* sValue, NAV_FORMAT_ENUM eFormat, U32 nLang,
                           INFO_POSITION_SPACING ePositionHasSpace) {
  if (sValue == nullptr) return;
  const bool bLat = eType == D_POSITION_LAT;
  const HEMISPHERES h = sHemispheres(eType);
  const char* pcLetter = pcPhrase(dValue < 0 ? h.pNegative : h.pPositive, nLang);
  const double v = std::fabs(dValue);
  char acNumber[40];
  if (eFormat == F_DD_DDDDD) {
    std::snprintf(acNumber, sizeof acNumber, bLat ? "%08.5f" LANGUAGE_DEGREE_SIGN : "%09.5f" LANGUAGE_DEGREE_SIGN, v);
  } else if (eFormat == F_DD_MM_SS) {
    double d = std::floor(v);
    const double m = (v - d) * 60;
    double mi = std::floor(m);
    double s = std::floor((m - mi) * 60 + 0.5);
    // Rounded seconds carry into the minutes and on into the degrees.
    if (s >= 59.5) {
      s = 0;
      mi += 1;
      if (mi >= 59.5) {
        mi = 0;
        d += 1;
      }
    }
    std::snprintf(acNumber, sizeof acNumber, bLat ? "%02.0f" LANGUAGE_DEGREE_SIGN "%02.0f'%02.0f\"" : "%03.0f" LANGUAGE_DEGREE_SIGN "%02.0f'%02.0f\"", d,
                  mi, s);
  } else {
    double d = std::floor(v);
    double m = (v - d) * 60;
    if (m >= 59.9995) {  // never "60.000" minutes
      m = 0;
      d += 1;
    }
    std::snprintf(acNumber, sizeof acNumber, bLat ? "%02.0f" LANGUAGE_DEGREE_SIGN "%06.3f'" : "%03.0f" LANGUAGE_DEGREE_SIGN "%06.3f'", d, m);
  }
  // A value far outside the globe is cut to the caller's 14 bytes.
  size_t n = 0;
  auto append = [&](const char* pc) {
    for (; *pc != '\0' && n < NAV_POSITION_TEXT_SIZE - 1; ++pc) sValue[n++] = *pc;
  };
  append(pcLetter);
  if (ePositionHasSpace == IPS_SPACE) append(" ");
  append(acNumber);
  sValue[n] = '\0';
}

BOOLEAN U_NAV_bParsePosition(DATA_TYPE eType, const char* sValue, double* pdValue, NAV_FORMAT_ENUM, U32 nLang) {
  if (sValue == nullptr || pdValue == nullptr || sValue[0] == '\0' || sValue[1] != ' ') return FALSE;
  const HEMISPHERES h = sHemispheres(eType);
  const bool bNegative = sValue[0] == pcPhrase(h.pNegative, nLang)[0];
  if (!bNegative && sValue[0] != pcPhrase(h.pPositive, nLang)[0]) return FALSE;
  const char* pcText = sValue + 2;
  if (strnlen(pcText, PARSE_LIMIT + 1) > PARSE_LIMIT) return FALSE;
  double dValue = 0;
  if (!bReadDegrees(pcText, &dValue)) return FALSE;
  *pdValue = bNegative ? -dValue : dValue;
  return TRUE;
}
