// SHA-1 (FIPS 180-1). The context keeps the 64-bit bit length in two words;
// input after the digest was finished, or beyond 2^64 bits, marks the context
// corrupted. Used by the trolling-motor link to derive recorded-track ids.
#include "u_sha1.h"

#include <cstring>

namespace {

inline U32 u32Rol(U32 x, int n) { return (x << n) | (x >> (32 - n)); }

inline U32 u32LoadBE(const U8* b) {
  return (static_cast<U32>(b[0]) << 24) | (static_cast<U32>(b[1]) << 16) | (static_cast<U32>(b[2]) << 8) | b[3];
}

// One block of compression; the message schedule is kept in a ring of 16
// words and the rounds are unrolled five at a time, renaming the registers
// instead of moving them.
void vCompress(U32 H[5], const U8* pu8Block) {
  U32 W[16];
  for (int t = 0; t < 16; ++t) W[t] = u32LoadBE(pu8Block + 4 * t);
  U32 a = H[0], b = H[1], c = H[2], d = H[3], e = H[4];
#define SHA1_W(t) (W[(t)&15] = u32Rol(W[((t) + 13) & 15] ^ W[((t) + 8) & 15] ^ W[((t) + 2) & 15] ^ W[(t)&15], 1))
#define SHA1_STEP(f, k, v, w, x, y, z, wt) \
  do {                                   \
    z += u32Rol(v, 5) + (f) + (k) + (wt); \
    w = u32Rol(w, 30);                   \
  } while (0)
#define F1(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define F2(x, y, z) ((x) ^ (y) ^ (z))
#define F3(x, y, z) (((x) & (y)) | ((z) & ((x) | (y))))
#define ROUND5(F, K, t, WT)                                  \
  SHA1_STEP(F(b, c, d), K, a, b, c, d, e, WT(t));            \
  SHA1_STEP(F(a, b, c), K, e, a, b, c, d, WT((t) + 1));      \
  SHA1_STEP(F(e, a, b), K, d, e, a, b, c, WT((t) + 2));      \
  SHA1_STEP(F(d, e, a), K, c, d, e, a, b, WT((t) + 3));      \
  SHA1_STEP(F(c, d, e), K, b, c, d, e, a, WT((t) + 4))
#define W0(t) W[(t)]
  ROUND5(F1, 0x5A827999u, 0, W0);
  ROUND5(F1, 0x5A827999u, 5, W0);
  ROUND5(F1, 0x5A827999u, 10, W0);
  SHA1_STEP(F1(b, c, d), 0x5A827999u, a, b, c, d, e, W[15]);
  SHA1_STEP(F1(a, b, c), 0x5A827999u, e, a, b, c, d, SHA1_W(16));
  SHA1_STEP(F1(e, a, b), 0x5A827999u, d, e, a, b, c, SHA1_W(17));
  SHA1_STEP(F1(d, e, a), 0x5A827999u, c, d, e, a, b, SHA1_W(18));
  SHA1_STEP(F1(c, d, e), 0x5A827999u, b, c, d, e, a, SHA1_W(19));
  for (int t = 20; t < 40; t += 5) { ROUND5(F2, 0x6ED9EBA1u, t, SHA1_W); }
  for (int t = 40; t < 60; t += 5) { ROUND5(F3, 0x8F1BBCDCu, t, SHA1_W); }
  for (int t = 60; t < 80; t += 5) { ROUND5(F2, 0xCA62C1D6u, t, SHA1_W); }
#undef W0
#undef ROUND5
#undef F1
#undef F2
#undef F3
#undef SHA1_STEP
#undef SHA1_W
  H[0] += a;
  H[1] += b;
  H[2] += c;
  H[3] += d;
  H[4] += e;
}

void U_SHA1_vProcessBlock(SHA1_CTX* p) {
  vCompress(p->H, p->au8Block);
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
    if (pSha1->nIndex == 0 && u32Take == 64) {
      vCompress(pSha1->H, pu8);  // a whole block straight from the input
      pu8 += 64;
      u32Length -= 64;
      continue;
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
