// Hexadecimal text of bytes. Used by the PC link, the accessory bus and the
// card driver; stateless, callable from any task. Outside text is checked
// character by character before a single byte is written.
#include "u_hex.h"

namespace {
constexpr char s_acDigits[] = "0123456789ABCDEF";
}

void U_HEX_v2ASCII(const U8* u8Input, char* u8Output, U32 u32Count) {
  for (U32 i = 0; i < u32Count; ++i) {
    u8Output[2 * i] = s_acDigits[u8Input[i] >> 4];
    u8Output[2 * i + 1] = s_acDigits[u8Input[i] & 0x0F];
  }
}

int U_HEX_nDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void U_HEX_v2Hex(const char* pInput, U8* pOutput, U32 u32Count) {
  U32 i = 0;
  for (; i < u32Count; ++i) {
    const int nHigh = U_HEX_nDigitValue(pInput[2 * i]);
    if (nHigh < 0) break;  // also stops at the terminator: never reads past it
    const int nLow = U_HEX_nDigitValue(pInput[2 * i + 1]);
    if (nLow < 0) break;
    pOutput[i] = static_cast<U8>(nHigh * 16 + nLow);
  }
  for (; i < u32Count; ++i) pOutput[i] = 0;
}

BOOLEAN U_HEX_bToBytes(const char* pInput, U8* pOutput, U32 u32Count) {
  for (U32 i = 0; i < 2 * u32Count; ++i) {
    if (U_HEX_nDigitValue(pInput[i]) < 0) return FALSE;
  }
  U_HEX_v2Hex(pInput, pOutput, u32Count);
  return TRUE;
}
