// The chart library's string routines.
#include "chartlib/ut_str.h"

namespace {

// A byte as the library compares it: signed.
SINT nSigned(char c) { return static_cast<signed char>(c); }

SINT nFolded(char c) {
  const SINT n = nSigned(c);
  return (n >= 'A' && n <= 'Z') ? n + ('a' - 'A') : n;
}

}  // namespace

char* ut_strcpy(char* dst, const char* src) {
  SINT i = 0;
  while ((dst[i] = src[i]) != '\0') ++i;
  return dst;
}

void ut_strcat(char* dst, const char* src) { (void)ut_strcpy(dst + ut_strlen(dst), src); }

SINT ut_strlen(const char* s) {
  SINT n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

char* ut_strncpy(char* dst, const char* src, SINT n) {
  if (n <= 0) return dst;
  SINT i = 0;
  for (; i < n && src[i] != '\0'; ++i) dst[i] = src[i];
  dst[i] = '\0';
  return dst;
}

char* ut_strncat(char* dst, const char* src, SINT n) {
  if (n > 0) (void)ut_strncpy(dst + ut_strlen(dst), src, n);
  return dst;
}

SINT ut_strcmp(const char* a, const char* b) {
  SINT i = 0;
  while (a[i] == b[i] && a[i] != '\0') ++i;
  return nSigned(a[i]) - nSigned(b[i]);
}

SINT ut_stricmp(const char* a, const char* b) {
  SINT i = 0;
  while (nFolded(a[i]) == nFolded(b[i]) && a[i] != '\0') ++i;
  return nFolded(a[i]) - nFolded(b[i]);
}

SINT ut_strnicmp(const char* a, const char* b, SINT n) {
  for (SINT i = 0; i < n; ++i) {
    const SINT d = nFolded(a[i]) - nFolded(b[i]);
    if (d != 0) return d;
    if (a[i] == '\0') return 0;
  }
  return 0;
}

char* ut_itoa(SINT value, char* buf, SINT base) {
  if (base != 2 && base != 10 && base != 16) return nullptr;
  // Base 10 carries the sign; the others show the bits as an unsigned value.
  const bool bNegative = base == 10 && value < 0;
  U32 u = static_cast<U32>(value);
  if (bNegative) u = 0u - u;
  SINT n = 0;
  do {
    const U32 d = u % static_cast<U32>(base);
    buf[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    u /= static_cast<U32>(base);
  } while (u != 0);
  if (bNegative) buf[n++] = '-';
  buf[n] = '\0';
  for (SINT i = 0, j = n - 1; i < j; ++i, --j) {
    const char c = buf[i];
    buf[i] = buf[j];
    buf[j] = c;
  }
  return buf;
}
