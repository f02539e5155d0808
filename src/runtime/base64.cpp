// Base64 encoding and decoding of byte blocks for the card and network code
// that carries binary data in text (settings exports, key material). Pure
// functions with no state; every result is a fresh malloc block.
#include "base64.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char s_cBase64Chars[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr U8 BASE64_PAD = 64;      // value of "="
constexpr U8 BASE64_INVALID = 65;  // value of a character outside the alphabet

constexpr std::array<U8, 256> s_u8Base64Decode = [] {
  std::array<U8, 256> a{};
  for (auto& v : a) v = BASE64_INVALID;
  for (U8 i = 0; i < 64; ++i) a[static_cast<U8>(s_cBase64Chars[i])] = i;
  a[static_cast<U8>('=')] = BASE64_PAD;
  return a;
}();

U8 u8Value(char c) { return s_u8Base64Decode[static_cast<U8>(c)]; }

}  // namespace

char* BASE64_pcEncode(const U8* pu8Buffer, int nBufferLen) {
  if (pu8Buffer == nullptr || nBufferLen <= 0) return nullptr;
  const size_t n = static_cast<size_t>(nBufferLen);
  char* pcOut = static_cast<char*>(malloc((n + 2) / 3 * 4 + 1));
  if (pcOut == nullptr) return nullptr;
  char* pc = pcOut;
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    const U32 u32Group = (static_cast<U32>(pu8Buffer[i]) << 16) | (static_cast<U32>(pu8Buffer[i + 1]) << 8) | pu8Buffer[i + 2];
    *pc++ = s_cBase64Chars[(u32Group >> 18) & 0x3F];
    *pc++ = s_cBase64Chars[(u32Group >> 12) & 0x3F];
    *pc++ = s_cBase64Chars[(u32Group >> 6) & 0x3F];
    *pc++ = s_cBase64Chars[u32Group & 0x3F];
  }
  if (i < n) {
    // A final group of one or two bytes: two or three characters and padding.
    const U32 u32Group = (static_cast<U32>(pu8Buffer[i]) << 16) | (i + 1 < n ? static_cast<U32>(pu8Buffer[i + 1]) << 8 : 0u);
    *pc++ = s_cBase64Chars[(u32Group >> 18) & 0x3F];
    *pc++ = s_cBase64Chars[(u32Group >> 12) & 0x3F];
    *pc++ = i + 1 < n ? s_cBase64Chars[(u32Group >> 6) & 0x3F] : '=';
    *pc++ = '=';
  }
  *pc = '\0';
  return pcOut;
}

U8* BASE64_pu8Decode(const char* pcInput, int* pnBufferLen) {
  if (pnBufferLen != nullptr) *pnBufferLen = 0;
  if (pcInput == nullptr) return nullptr;
  const size_t len = strlen(pcInput);
  const size_t groups = (len + 3) / 4;
  // One spare byte keeps the block non-null for an empty text.
  U8* pu8Out = static_cast<U8*>(malloc(groups * 3 + 1));
  if (pu8Out == nullptr) return nullptr;
  size_t nOut = 0;
  for (size_t g = 0; g < groups; ++g) {
    const char* pc = pcInput + g * 4;
    const size_t nLeft = len - g * 4;
    // A missing character (past the end of the text) counts as padding.
    U8 v[4];
    for (size_t k = 0; k < 4; ++k) v[k] = k < nLeft ? u8Value(pc[k]) : BASE64_PAD;
    const U32 u32Group = (static_cast<U32>(v[0] & 0x3F) << 18) | (static_cast<U32>(v[1] & 0x3F) << 12) |
                         (static_cast<U32>(v[2] & 0x3F) << 6) | static_cast<U32>(v[3] & 0x3F);
    if (v[1] == BASE64_PAD) break;  // not even one byte in this group
    pu8Out[nOut++] = static_cast<U8>(u32Group >> 16);
    if (v[2] == BASE64_PAD) break;
    pu8Out[nOut++] = static_cast<U8>(u32Group >> 8);
    if (v[3] == BASE64_PAD) break;
    pu8Out[nOut++] = static_cast<U8>(u32Group);
  }
  if (pnBufferLen != nullptr) *pnBufferLen = static_cast<int>(nOut);
  return pu8Out;
}

BOOLEAN BASE64_bIsBase64(const char* pcInput) {
  if (pcInput == nullptr) return FALSE;
  const size_t len = strlen(pcInput);
  if (len % 4 != 0) return FALSE;
  for (size_t i = 0; i < len; ++i) {
    const U8 v = u8Value(pcInput[i]);
    if (v == BASE64_INVALID) return FALSE;
    if (v == BASE64_PAD && i + 3 < len) return FALSE;
  }
  return TRUE;
}
