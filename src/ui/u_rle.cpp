// Byte run-length codec. Item layout after the leading marker byte:
//   b (not the marker)           -> b once
//   marker, c (c <= 2)           -> the marker c + 1 times
//   marker, c (3..127), s        -> s c + 1 times
//   marker, 0x80 | n >> 8, n & 0xFF, s (n 128..32767) -> s n + 1 times
// Stateless; nothing in the system calls it at present.
#include "u_rle.h"

#include <array>

namespace {

// Writes one run of u32Len (1..32768) copies of u8Sym; returns bytes written.
U32 WriteRun(U8* out, U8 u8Marker, U8 u8Sym, U32 u32Len) {
  U32 n = 0;
  if (u32Len >= 4) {
    const U32 u32Count = u32Len - 1;
    out[n++] = u8Marker;
    if (u32Count < 128) {
      out[n++] = static_cast<U8>(u32Count);
    } else {
      out[n++] = static_cast<U8>(0x80 | (u32Count >> 8));
      out[n++] = static_cast<U8>(u32Count & 0xFF);
    }
    out[n++] = u8Sym;
  } else if (u8Sym == u8Marker) {
    out[n++] = u8Marker;
    out[n++] = static_cast<U8>(u32Len - 1);
  } else {
    for (U32 i = 0; i < u32Len; ++i) out[n++] = u8Sym;
  }
  return n;
}

// Decodes items; bChecked makes every shortfall and overflow a failure.
BOOLEAN Decode(const U8* in, U32 u32InSize, U8* out, U32 u32OutSize, U32* pu32Written, bool bChecked) {
  U32 u32Out = 0;
  if (u32InSize == 0) {
    if (pu32Written != nullptr) *pu32Written = 0;
    return TRUE;
  }
  const U8 u8Marker = in[0];
  U32 i = 1;
  while (i < u32InSize) {
    U8 u8Sym = in[i++];
    U32 u32Len = 1;
    if (u8Sym == u8Marker) {
      if (i >= u32InSize) return bChecked ? FALSE : TRUE;
      U32 u32Count = in[i++];
      if (u32Count <= 2) {
        u32Len = u32Count + 1;
      } else {
        if (u32Count & 0x80) {
          if (i >= u32InSize) return bChecked ? FALSE : TRUE;
          u32Count = ((u32Count & 0x7F) << 8) | in[i++];
        }
        if (i >= u32InSize) return bChecked ? FALSE : TRUE;
        u8Sym = in[i++];
        u32Len = u32Count + 1;
      }
    }
    if (bChecked && u32Len > u32OutSize - u32Out) return FALSE;
    for (U32 k = 0; k < u32Len; ++k) out[u32Out++] = u8Sym;
  }
  if (pu32Written != nullptr) *pu32Written = u32Out;
  return TRUE;
}

}  // namespace

int U_RLE_Compress(const U8* in, U8* out, unsigned int insize) {
  if (insize == 0) return 0;
  std::array<U32, 256> au32Count{};
  for (unsigned int i = 0; i < insize; ++i) ++au32Count[in[i]];
  U8 u8Marker = 0;
  for (U32 v = 1; v < 256; ++v) {
    if (au32Count[v] < au32Count[u8Marker]) u8Marker = static_cast<U8>(v);
  }
  U32 n = 0;
  out[n++] = u8Marker;
  unsigned int i = 0;
  while (i < insize) {
    const U8 u8Sym = in[i];
    U32 u32Len = 1;
    while (i + u32Len < insize && in[i + u32Len] == u8Sym && u32Len < U_RLE_MAX_RUN) ++u32Len;
    n += WriteRun(out + n, u8Marker, u8Sym, u32Len);
    i += u32Len;
  }
  return static_cast<int>(n);
}

void U_RLE_Uncompress(const U8* in, U8* out, unsigned int insize) {
  (void)Decode(in, insize, out, 0, nullptr, false);
}

BOOLEAN U_RLE_bUncompressChecked(const U8* in, U32 u32InSize, U8* out, U32 u32OutSize, U32* pu32Written) {
  return Decode(in, u32InSize, out, u32OutSize, pu32Written, true);
}
