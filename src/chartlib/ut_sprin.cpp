// The chart library's decimal formatter. The whole part of the scaled value
// is converted exactly (base-10,000 digit groups, doubled up from the
// mantissa for values past 64 bits), so the digits are those of the value the
// double holds; only the rounding of the last digit is the library's own.
#include "chartlib/ut_sprin.h"

#include <cmath>

namespace {

constexpr SINT GROUPS = 100;  // 400 digits: more than any finite double needs
constexpr U32 GROUP_BASE = 10000;

struct DIGITS {
  U32 au32Group[GROUPS];  // least significant first
  SINT nGroups;
};

BOOLEAN bAddToGroup(DIGITS* d, SINT i, U32 u32Add) {
  while (u32Add != 0) {
    if (i == d->nGroups) {
      if (d->nGroups == GROUPS) return FALSE;
      d->au32Group[d->nGroups++] = 0;
    }
    const U32 sum = d->au32Group[i] + u32Add;
    d->au32Group[i++] = sum % GROUP_BASE;
    u32Add = sum / GROUP_BASE;
  }
  return TRUE;
}

BOOLEAN bDouble(DIGITS* d) {
  U32 carry = 0;
  for (SINT i = 0; i < d->nGroups; ++i) {
    const U32 v = d->au32Group[i] * 2 + carry;
    d->au32Group[i] = v % GROUP_BASE;
    carry = v / GROUP_BASE;
  }
  return bAddToGroup(d, d->nGroups, carry);
}

BOOLEAN bFromU64(DIGITS* d, U64 u) {
  d->nGroups = 0;
  while (u != 0) {
    if (d->nGroups == GROUPS) return FALSE;
    d->au32Group[d->nGroups++] = static_cast<U32>(u % GROUP_BASE);
    u /= GROUP_BASE;
  }
  return TRUE;
}

// The whole number w (already floor()ed, not negative) as digit groups.
BOOLEAN bFromWhole(DIGITS* d, double w) {
  if (w < 18446744073709551616.0) return bFromU64(d, static_cast<U64>(w));
  int e = 0;
  const double m = std::frexp(w, &e);  // w = m * 2^e, m in [0.5, 1)
  if (!bFromU64(d, static_cast<U64>(std::ldexp(m, 53)))) return FALSE;
  for (int i = 53; i < e; ++i)
    if (!bDouble(d)) return FALSE;
  return TRUE;
}

}  // namespace

SINT ut_sprintf(char* out, const char* format, double value) {
  SINT n = 0;
  while (format[n] != '\0' && format[n] != '%') {
    out[n] = format[n];
    ++n;
  }
  out[n] = '\0';
  const char* p = format + n;
  if (*p != '%' || p[1] == '\0') return 0;
  const char cPad = p[1];
  const char cWidth = p[2];
  if (cWidth < '0' || cWidth > '9' || p[3] != '.' || p[4] < '0' || p[4] > '9') return 0;
  const SINT nWidth = cWidth - '0';
  const SINT nDecimals = p[4] - '0';

  double scaled = value * std::pow(10.0, nDecimals);
  if (!std::isfinite(scaled)) return 0;
  const bool bNegative = scaled < 0.0;
  scaled = std::fabs(scaled);
  const double whole = std::floor(scaled);
  DIGITS d{};
  if (!bFromWhole(&d, whole)) return 0;
  // Rounding on the fraction taken in whole ten-thousandths: half goes up.
  if (static_cast<U32>((scaled - whole) * 10000.0) > 4999 && !bAddToGroup(&d, 0, 1)) return 0;

  // The field, built backwards: digits from the least significant one.
  char acField[GROUPS * 4 + 4];
  SINT nLen = 0;
  for (SINT g = 0; g < d.nGroups; ++g) {
    U32 v = d.au32Group[g];
    for (SINT k = 0; k < 4 && (g + 1 < d.nGroups || v != 0); ++k) {
      acField[nLen++] = static_cast<char>('0' + v % 10);
      v /= 10;
    }
  }
  while (nLen < nDecimals + 1) acField[nLen++] = '0';  // a digit before the point
  if (nDecimals > 0) {
    for (SINT i = nLen; i > nDecimals; --i) acField[i] = acField[i - 1];
    acField[nDecimals] = '.';
    ++nLen;
  }
  if (bNegative) acField[nLen++] = '-';

  char* pOut = out + n;
  const SINT nPad = nWidth > nLen ? nWidth - nLen : 0;
  for (SINT i = 0; i < nPad; ++i) *pOut++ = cPad;
  for (SINT i = nLen - 1; i >= 0; --i) *pOut++ = acField[i];
  *pOut = '\0';
  return n + nPad + nLen;
}
