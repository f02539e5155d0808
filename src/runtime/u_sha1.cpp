// SHA-1 (FIPS 180-1). The context keeps the 64-bit bit length in two words;
// input after the digest was finished, or beyond 2^64 bits, marks the context
// corrupted. Used by the trolling-motor link to derive recorded-track ids.
#include "u_sha1.h"

#include <cstring>

namespace {

inline U32 u32Rol(U32 x, int n) { return (x << n) | (x >> (32 - n)); }

void U_SHA1_vProcessBlock(SHA1_CTX* p) {
  U32 W[80];
  for (int t = 0; t < 16; ++t) {
    const U8* b = &p->au8Block[4 * t];
    W[t] = (static_cast<U32>(b[0]) << 24) | (static_cast<U32>(b[1]) << 16) | (static_cast<U32>(b[2]) << 8) | b[3];
  }
  for (int t = 16; t < 80; ++t) W[t] = u32Rol(W[t - 3] ^ W[t - 8] ^ W[t - 14] ^ W[t - 16], 1);
  U32 A = p->H[0], B = p->H[1], C = p->H[2], D = p->H[3], E = p->H[4];
  auto step = [&](U32 f, U32 k, U32 w) {
    const U32 tmp = u32Rol(A, 5) + f + E + w + k;
    E = D;
    D = C;
    C = u32Rol(B, 30);
    B = A;
    A = tmp;
  };
  for (int t = 0; t < 20; ++t) step((B & C) | (~B & D), 0x5A827999u, W[t]);
  for (int t = 20; t < 40; ++t) step(B ^ C ^ D, 0x6ED9EBA1u, W[t]);
  for (int t = 40; t < 60; ++t) step((B & C) | (B & D) | (C & D), 0x8F1BBCDCu, W[t]);
  for (int t = 60; t < 80; ++t) step(B ^ C ^ D, 0xCA62C1D6u, W[t]);
  p->H[0] += A;
  p->H[1] += B;
  p->H[2] += C;
  p->H[3] += D;
  p->H[4] += E;
  p->nIndex = 0;
}

}  // namespace

void U_SHA1_vReset(SHA1_CTX* pSha1) {
  pSha1->H[0] = 0x67452301u;
  pSha1->H[1] = 0xEFCDAB89u;
  pSha1->H[2] = 0x98BADCFEu;
  pSha1->H[3] = 0x10325476u;
  pSha1->H[4] = 0xC3D2E1F0u;
  pSha1->u32LengthLow = 0;
  pSha1->u32LengthHigh = 0;
  pSha1->nIndex = 0;
  pSha1->bComputed = FALSE;
  pSha1->bCorrupted = FALSE;
}

void U_SHA1_vInput(SHA1_CTX* pSha1, const void* pvData, U32 u32Length) {
  if (u32Length == 0 || pSha1->bCorrupted) return;
  if (pSha1->bComputed) {
    pSha1->bCorrupted = TRUE;
    return;
  }
  const U8* pu8 = static_cast<const U8*>(pvData);
  while (u32Length > 0) {
    // Copy as much as fits in the block, then count the bits it adds.
    U32 u32Take = 64u - static_cast<U32>(pSha1->nIndex);
    if (u32Take > u32Length) u32Take = u32Length;
    const U32 u32Bits = u32Take * 8u;
    const U32 u32Old = pSha1->u32LengthLow;
    pSha1->u32LengthLow += u32Bits;
    if (pSha1->u32LengthLow < u32Old) {
      if (++pSha1->u32LengthHigh == 0) {
        pSha1->bCorrupted = TRUE;
        return;
      }
    }
    memcpy(&pSha1->au8Block[pSha1->nIndex], pu8, u32Take);
    pSha1->nIndex += static_cast<int>(u32Take);
    pu8 += u32Take;
    u32Length -= u32Take;
    if (pSha1->nIndex == 64) U_SHA1_vProcessBlock(pSha1);
  }
}

BOOLEAN U_SHA1_bFinal(SHA1_CTX* pSha1) {
  if (pSha1->bCorrupted || pSha1->bComputed) return pSha1->bCorrupted;
  pSha1->au8Block[pSha1->nIndex++] = 0x80;
  if (pSha1->nIndex > 56) {
    while (pSha1->nIndex < 64) pSha1->au8Block[pSha1->nIndex++] = 0;
    U_SHA1_vProcessBlock(pSha1);
  }
  while (pSha1->nIndex < 56) pSha1->au8Block[pSha1->nIndex++] = 0;
  for (int i = 0; i < 4; ++i) {
    pSha1->au8Block[56 + i] = static_cast<U8>(pSha1->u32LengthHigh >> (24 - 8 * i));
    pSha1->au8Block[60 + i] = static_cast<U8>(pSha1->u32LengthLow >> (24 - 8 * i));
  }
  U_SHA1_vProcessBlock(pSha1);
  pSha1->bComputed = TRUE;
  return pSha1->bCorrupted;
}
