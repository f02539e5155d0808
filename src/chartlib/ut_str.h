// The chart library's own string routines, shared with the tide and
// object-text code: copying, appending, comparing (bytes as signed 8-bit
// values, so 0x80..0xFF sort below ASCII; case folding of A..Z only),
// measuring and integer-to-text conversion. Pure functions on the caller's
// NUL-terminated buffers.
#pragma once

#include "chartlib/gr_types.h"

char* ut_strcpy(char* dst, const char* src);
void ut_strcat(char* dst, const char* src);
[[nodiscard]] SINT ut_strlen(const char* s);
// At most n bytes, then always a terminator: dst holds n + 1 bytes. No zero
// padding; n <= 0 writes nothing.
char* ut_strncpy(char* dst, const char* src, SINT n);
// Appends at most n bytes and terminates; n <= 0 leaves dst unchanged.
char* ut_strncat(char* dst, const char* src, SINT n);
// a[i] - b[i] as signed bytes at the first difference, 0 when equal.
[[nodiscard]] SINT ut_strcmp(const char* a, const char* b);
[[nodiscard]] SINT ut_stricmp(const char* a, const char* b);
// 0 when n < 1 or the first n bytes match (case folded).
[[nodiscard]] SINT ut_strnicmp(const char* a, const char* b, SINT n);
// Base 10 signed with a leading "-", bases 2 and 16 unsigned (lower-case
// hex digits); any other base returns null and writes nothing. buf holds 33
// bytes for base 2.
char* ut_itoa(SINT value, char* buf, SINT base);
