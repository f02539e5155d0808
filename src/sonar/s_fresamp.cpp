// Column resampler. The ratio r = (n << 15) / m steps through the input in
// 17.15 fixed point; the squeeze's group k ends at input index (k + 1) * r >>
// 15 (held below the extent) and starts after group k - 1. Accumulators are
// 64-bit so that an over-long input cannot wrap them. The group maximum uses
// the byte-wise vector maximum, overlapping its last load with the previous
// one (the maximum does not mind a byte seen twice).
#include "s_fresamp.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline U8 u8MaxBytes(const U8* p, U32 u32Len) {
  U8 u8Max = 0;
  for (U32 i = 0; i < u32Len; ++i) u8Max = std::max(u8Max, p[i]);
  return u8Max;
}

#if defined(__SSE2__)
inline U8 u8Reduce(__m128i v) {
  v = _mm_max_epu8(v, _mm_srli_si128(v, 8));
  v = _mm_max_epu8(v, _mm_srli_si128(v, 4));
  v = _mm_max_epu8(v, _mm_srli_si128(v, 2));
  v = _mm_max_epu8(v, _mm_srli_si128(v, 1));
  return static_cast<U8>(_mm_cvtsi128_si32(v) & 0xFF);
}
#endif

// The largest of u32Len (at least 1) bytes.
inline U8 u8MaxRun(const U8* p, U32 u32Len) {
#if defined(__SSE2__)
  if (u32Len >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    U32 i = 16;
    for (; i + 16 <= u32Len; i += 16) v = _mm_max_epu8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
    if (i < u32Len) v = _mm_max_epu8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + u32Len - 16)));
    return u8Reduce(v);
  }
  if (u32Len >= 8) {
    const __m128i v = _mm_max_epu8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + u32Len - 8)));
    return u8Reduce(v);  // the upper lanes are 0
  }
#endif
  return u8MaxBytes(p, u32Len);
}

void vStretch(const U8* pu8In, U32 n, U32 e, U8* pu8Out, U32 m) {
  U32 k = 0;
  if (n != 0 && m != 0 && e != 0) {
    const U64 r = (static_cast<U64>(n) << 15) / m;
    U64 a = 0;
    U64 i = 0;
    for (;;) {
      pu8Out[k++] = pu8In[i];
      a += r;
      i = a >> 15;
      if (!(k < m && i < n && i < e)) break;
    }
  }
  memset(pu8Out + k, 0, m - k);
}

void vSqueeze(const U8* pu8In, U32 n, U32 e, U8* pu8Out, U32 m) {
  if (m == 0) return;
  U32 k = 0;
  if (e != 0) {
    const U64 r = (static_cast<U64>(n) << 15) / m;
    U64 s = 0;
    U64 u = r;
    for (;;) {
      const U64 t = std::min<U64>(u >> 15, e - 1);
      pu8Out[k++] = t < s ? 0 : u8MaxRun(pu8In + s, static_cast<U32>(t - s + 1));
      s = t + 1;
      if (k == m || s >= n || s >= e) break;
      u += r;
    }
  }
  memset(pu8Out + k, 0, m - k);
}

}  // namespace

U8 S_FRESAMPLE_u8FindMax(const U8* pu8FirstElement, const U8* pu8LastElement) {
  if (pu8LastElement < pu8FirstElement) return 0;
  return u8MaxRun(pu8FirstElement, static_cast<U32>(pu8LastElement - pu8FirstElement + 1));
}

void S_FRESAMPLE_vFastResample(const U8* pu8InData, U32 u32InputLength, U32 u32ExtentOfInputData, U8* pu8OutData,
                               U32 u32OutputLength) {
  const U32 n = u32InputLength;
  const U32 m = u32OutputLength;
  const U32 e = u32ExtentOfInputData;
  if (n < m) {
    vStretch(pu8InData, n, e, pu8OutData, m);
  } else if (n == m) {
    const U32 u32Copy = std::min(m, e);
    memcpy(pu8OutData, pu8InData, u32Copy);
    memset(pu8OutData + u32Copy, 0, m - u32Copy);
  } else {
    vSqueeze(pu8InData, n, e, pu8OutData, m);
  }
}
