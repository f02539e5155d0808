// SHA-1 message digest computed incrementally in a caller-owned context.
#pragma once

#include "l_types.h"

typedef struct _tag_SHA1_CTX {
  U32 H[5];
  U32 u32LengthLow;
  U32 u32LengthHigh;
  U8 au8Block[64];
  int nIndex;
  BOOLEAN bComputed;
  BOOLEAN bCorrupted;
} SHA1_CTX;

void U_SHA1_vReset(SHA1_CTX* pSha1);
void U_SHA1_vInput(SHA1_CTX* pSha1, const void* pvData, U32 u32Length);
// FALSE on success; the digest is then H[0..4], each most significant byte first.
[[nodiscard]] BOOLEAN U_SHA1_bFinal(SHA1_CTX* pSha1);
