// Interface code page conversions. The table is constant and searched from the
// first row (the first match wins); the strings are short names exchanged now
// and then, so a linear search is enough. Stateless: any task may call it.
// Every write stays within the caller's stated capacity.
#include "u_unicode.h"

namespace {

// The font set of a language, or -1 when the language has no usable set.
int FontSetOf(U32 u32Language) {
  if (u32Language >= NUMBER_OF_LANGUAGES) return -1;
  const FONT_SET e = g_eFontSet[u32Language];
  return (e == FONT_SET_1 || e == FONT_SET_2) ? static_cast<int>(e) : -1;
}

U8 CodeIn(const UNICODE_TABLE_ROW& r, int nSet) { return nSet == 0 ? r.u8Set1 : r.u8Set2; }

void WriteError(char* corvaneStr, int nMaxLen) {
  if (corvaneStr == nullptr || nMaxLen <= 0) return;
  int i = 0;
  for (; i < nMaxLen - 1 && U_UNICODE_ERROR_TEXT[i] != '\0'; ++i) corvaneStr[i] = U_UNICODE_ERROR_TEXT[i];
  corvaneStr[i] = '\0';
}

}  // namespace

void U_UNICODE_vFromCorvane(UCHAR16* uStr, const char* corvaneStr, int nMaxLen, U32 u32Language) {
  if (uStr == nullptr || nMaxLen <= 0) return;
  const int nSet = FontSetOf(u32Language);
  int nOut = 0;
  if (nSet >= 0 && corvaneStr != nullptr) {
    for (const char* p = corvaneStr; *p != '\0' && nOut < nMaxLen - 1; ++p) {
      const U8 u8Code = static_cast<U8>(*p);
      UCHAR16 u16 = '.';
      for (const UNICODE_TABLE_ROW& r : Unicode_Table_Hex) {
        if (CodeIn(r, nSet) == u8Code) {
          u16 = r.u16Unicode;
          break;
        }
      }
      uStr[nOut++] = u16;
    }
  }
  uStr[nOut] = 0;
}

void U_UNICODE_vToCorvane(char* corvaneStr, const UCHAR16* uStr, int nMaxLen, U32 u32Language) {
  if (corvaneStr == nullptr || nMaxLen <= 0) return;
  const int nSet = FontSetOf(u32Language);
  if (nSet < 0 || uStr == nullptr || uStr[0] == 0 || nMaxLen - 1 <= 0) {
    WriteError(corvaneStr, nMaxLen);
    return;
  }
  int nOut = 0;
  for (const UCHAR16* p = uStr; *p != 0 && nOut < nMaxLen - 1; ++p) {
    for (const UNICODE_TABLE_ROW& r : Unicode_Table_Hex) {
      if (r.u16Unicode == *p && CodeIn(r, nSet) != 0) {
        corvaneStr[nOut++] = static_cast<char>(CodeIn(r, nSet));
        break;
      }
    }
  }
  if (nOut == 0) {
    WriteError(corvaneStr, nMaxLen);
    return;
  }
  corvaneStr[nOut] = '\0';
}
