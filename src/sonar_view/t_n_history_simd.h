// Small SSE2 kernels the history's picture builders share: the 8 x 8
// transpose of 16-bit pixels that turns eight built columns into eight rows
// of a bitmap, and the byte-wise blend of two sample vectors. Inline, no
// state; only where the processor has SSE2 (every x86-64 one).
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

#include "runtime/l_types.h"

// in[k] holds eight pixels of column k; out[j] receives pixel j of the eight
// columns, in column order.
inline void T_N_HISTORY_vTranspose8x8(const __m128i in[8], __m128i out[8]) {
  const __m128i a0 = _mm_unpacklo_epi16(in[0], in[1]), a1 = _mm_unpackhi_epi16(in[0], in[1]);
  const __m128i a2 = _mm_unpacklo_epi16(in[2], in[3]), a3 = _mm_unpackhi_epi16(in[2], in[3]);
  const __m128i a4 = _mm_unpacklo_epi16(in[4], in[5]), a5 = _mm_unpackhi_epi16(in[4], in[5]);
  const __m128i a6 = _mm_unpacklo_epi16(in[6], in[7]), a7 = _mm_unpackhi_epi16(in[6], in[7]);
  const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
  const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
  const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
  const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
  out[0] = _mm_unpacklo_epi64(b0, b4);
  out[1] = _mm_unpackhi_epi64(b0, b4);
  out[2] = _mm_unpacklo_epi64(b1, b5);
  out[3] = _mm_unpackhi_epi64(b1, b5);
  out[4] = _mm_unpacklo_epi64(b2, b6);
  out[5] = _mm_unpackhi_epi64(b2, b6);
  out[6] = _mm_unpacklo_epi64(b3, b7);
  out[7] = _mm_unpackhi_epi64(b3, b7);
}

// (p * wP + q * wQ) >> 8 for 16 bytes, with wP + wQ = 256 in every 16-bit
// lane of the weights: the blend of p towards q, rounded down.
inline __m128i T_N_HISTORY_xBlend(__m128i p, __m128i q, __m128i wP, __m128i wQ) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), wP),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(q, zero), wQ));
  const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), wP),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(q, zero), wQ));
  return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
}
#endif
