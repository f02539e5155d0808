// Column resampler. The ratio r = (n << 15) / m steps through the input in
// 17.15 fixed point; the squeeze's group k ends at input index (k + 1) * r >>
// 15 (held below the extent) and starts after group k - 1. Accumulators are
// 64-bit so that an over-long input cannot wrap them. The group maximum uses
// the byte-wise vector maximum, overlapping its last load with the previous
// one (the maximum does not mind a byte seen twice). Where the processor has
// AVX2 (looked up once, at the first call) the squeeze reduces 32 groups at a
// time instead of each on its own; the group-by-group loop stays the
// reference and the path of other processors.
#include "s_fresamp.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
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

// The stretch's step (input samples per output, 17.15) and how many outputs
// take an input before the data's end: output k repeats input (k * r) >> 15,
// the first always.
U32 u32StretchCount(U32 n, U32 e, U32 m, U64* pr) {
  const U64 r = (static_cast<U64>(n) << 15) / m;
  const U64 u64Limit = static_cast<U64>(std::min(n, e)) << 15;
  const U64 u64Reach = r == 0 ? m : (u64Limit + r - 1) / r;
  *pr = r;
  return static_cast<U32>(std::min<U64>(m, std::max<U64>(u64Reach, 1)));
}

void vStretch(const U8* pu8In, U32 n, U32 e, U8* pu8Out, U32 m) {
  U32 k = 0;
  if (n != 0 && m != 0 && e != 0) {
    U64 r = 0;
    const U32 u32Count = u32StretchCount(n, e, m, &r);
    U64 a = 0;
    for (; k < u32Count; ++k, a += r) pu8Out[k] = pu8In[a >> 15];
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

#if defined(__x86_64__) || defined(__i386__)
// The squeeze 32 groups a step. Two neighbouring groups share a 32-byte
// register, each folded into its 16-byte half by overlapping loads (the
// maximum does not mind a byte seen twice); pairs are then reduced together,
// halving every group's width at each level as they arrive, so a group costs
// a few instructions instead of one horizontal reduction each. Only whole
// steps that the extent does not cut take this road; the rest is the plain
// loop's.
#define S_FRESAMPLE_AVX2 __attribute__((target("avx2")))

constexpr U32 STEP_GROUPS = 32;

// How a group of this squeeze folds into 16 lanes, by its span: one 8-byte
// load with the bytes past the group masked to 0 (1 to 8 samples), two
// 8-byte loads (8 to 16), two 16-byte loads (16 to 32), or a run of 16-byte
// loads and an overlapping last one (longer).
enum class FOLD { SHORT, EIGHT, SIXTEEN, LONG };

// Bytes 8 - len to 15 - len: len bytes of 0xFF, then 0.
alignas(16) constexpr U8 s_au8ShortMask[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The walk through the groups: the next group starts at s and ends at u >> 15.
struct WALK {
  const U8* pu8In;
  U64 s, u, r;
};

template <FOLD eFold>
S_FRESAMPLE_AVX2 inline __m128i mFoldNext(WALK& w) {
  const U64 t = w.u >> 15;
  const U8* pu8First = w.pu8In + w.s;
  const U8* pu8Last = w.pu8In + t;
  __m128i v;
  if constexpr (eFold == FOLD::SHORT) {
    const U64 u64Len = t - w.s + 1;
    v = _mm_and_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pu8First)),
                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s_au8ShortMask + 8 - u64Len)));
  } else if constexpr (eFold == FOLD::EIGHT) {
    v = _mm_max_epu8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pu8First)),
                     _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pu8Last - 7)));
  } else {
    v = _mm_max_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pu8First)),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(pu8Last - 15)));
    if constexpr (eFold == FOLD::LONG) {
      for (const U8* p = pu8First + 16; p + 15 < pu8Last; p += 16)
        v = _mm_max_epu8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
  }
  w.s = t + 1;
  w.u += w.r;
  return v;
}

// The next two groups, the first in the low half: each half of the step's
// registers carries every other group.
template <FOLD eFold>
S_FRESAMPLE_AVX2 inline __m256i mPair(WALK& w) {
  const __m128i mFirst = mFoldNext<eFold>(w);
  return _mm256_inserti128_si256(_mm256_castsi128_si256(mFirst), mFoldNext<eFold>(w), 1);
}

// The next eight groups, four to a half, folded to 4 lanes each: doubleword h
// of a half holds its h-th group.
template <FOLD eFold>
S_FRESAMPLE_AVX2 inline __m256i mQuads(WALK& w) {
  __m256i b[2];
  // Unrolled, so that both halves stay in registers.
#pragma GCC unroll 2
  for (__m256i& x : b) {
    const __m256i p = mPair<eFold>(w);
    const __m256i q = mPair<eFold>(w);
    x = _mm256_max_epu8(_mm256_unpacklo_epi64(p, q), _mm256_unpackhi_epi64(p, q));
  }
  const __m256 x = _mm256_castsi256_ps(b[0]), y = _mm256_castsi256_ps(b[1]);
  return _mm256_max_epu8(_mm256_castps_si256(_mm256_shuffle_ps(x, y, 0x88)),
                         _mm256_castps_si256(_mm256_shuffle_ps(x, y, 0xDD)));
}

// The next sixteen groups, eight to a half, folded to 2 lanes each: the
// first words of four groups go to one quadword and their second words to
// the other before the maximum.
template <FOLD eFold>
S_FRESAMPLE_AVX2 inline __m256i mOctets(WALK& w) {
  const __m256i mWords = _mm256_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15,  //
                                          0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
  const __m256i x = _mm256_shuffle_epi8(mQuads<eFold>(w), mWords);
  const __m256i y = _mm256_shuffle_epi8(mQuads<eFold>(w), mWords);
  return _mm256_max_epu8(_mm256_unpacklo_epi64(x, y), _mm256_unpackhi_epi64(x, y));
}

// Writes the step's 32 maxima: each half ends with its 16 groups' maxima in
// order (the low half's the even groups, the high half's the odd ones), and
// the two are interleaved on the way out.
template <FOLD eFold>
S_FRESAMPLE_AVX2 inline void vSqueezeStep(WALK& w, U8* pu8Out) {
  const __m256i mBytes = _mm256_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15,  //
                                          0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15);
  const __m256i x = _mm256_shuffle_epi8(mOctets<eFold>(w), mBytes);
  const __m256i y = _mm256_shuffle_epi8(mOctets<eFold>(w), mBytes);
  const __m256i v = _mm256_max_epu8(_mm256_unpacklo_epi64(x, y), _mm256_unpackhi_epi64(x, y));
  const __m128i mEven = _mm256_castsi256_si128(v), mOdd = _mm256_extracti128_si256(v, 1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pu8Out), _mm_unpacklo_epi8(mEven, mOdd));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pu8Out + 16), _mm_unpackhi_epi8(mEven, mOdd));
}

// Whole steps from the first group on while the extent cuts none of their
// groups and each starts before n, where the plain loop would have gone on;
// returns the first group not written. Short groups load 8 bytes from their
// start, so their steps also keep 8 bytes short of the extent.
template <FOLD eFold>
S_FRESAMPLE_AVX2 inline U32 u32SqueezeSteps(WALK& w, U32 n, U32 e, U8* pu8Out, U32 m) {
  constexpr U64 u64Reach = eFold == FOLD::SHORT ? 8 : 1;
  U32 k = 0;
  while (k + STEP_GROUPS <= m && ((w.u + (STEP_GROUPS - 1) * w.r) >> 15) + u64Reach <= e &&
         ((w.u + (STEP_GROUPS - 2) * w.r) >> 15) + 1 < n) {
    vSqueezeStep<eFold>(w, pu8Out + k);
    k += STEP_GROUPS;
  }
  return k;
}

// Pairs: output k is the larger of samples 2k and 2k + 1, 32 outputs from 64
// bytes a step while both lie below the extent; a pair the extent cuts keeps
// its first sample, and outputs past it are 0.
S_FRESAMPLE_AVX2 void vPairsAvx2(const U8* pu8In, U32 e, U8* pu8Out, U32 m) {
  const U32 u32Whole = std::min(m, e / 2);
  const __m256i mLow = _mm256_set1_epi16(0x00FF);
  U32 k = 0;
  for (; k + 32 <= u32Whole; k += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pu8In + 2 * k));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pu8In + 2 * k + 32));
    const __m256i x = _mm256_max_epu16(_mm256_and_si256(a, mLow), _mm256_srli_epi16(a, 8));
    const __m256i y = _mm256_max_epu16(_mm256_and_si256(b, mLow), _mm256_srli_epi16(b, 8));
    // The pack works within 128-bit lanes; the permute puts them in order.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pu8Out + k),
                        _mm256_permute4x64_epi64(_mm256_packus_epi16(x, y), 0xD8));
  }
  for (; k < u32Whole; ++k) pu8Out[k] = std::max(pu8In[2 * k], pu8In[2 * k + 1]);
  if (k < m && 2 * k < e) pu8Out[k] = pu8In[2 * k], ++k;
  memset(pu8Out + k, 0, m - k);
}

// The stretch 16 outputs a step: as an output moves on by less than one
// input, 16 outputs draw on at most 16 neighbouring inputs, taken by one
// 16-byte load (kept before the data's end) and a byte shuffle whose indices
// are the outputs' offsets from the step's first input.
S_FRESAMPLE_AVX2 void vStretchAvx2(const U8* pu8In, U32 n, U32 e, U8* pu8Out, U32 m) {
  U32 k = 0;
  if (n != 0 && m != 0 && e != 0) {
    U64 r = 0;
    const U32 u32Count = u32StretchCount(n, e, m, &r);
    const U64 u64Limit = std::min(n, e);
    const S32 s32R = static_cast<S32>(r);  // below 1 << 15
    const __m128i m0 = _mm_setr_epi32(0, s32R, 2 * s32R, 3 * s32R);
    const __m128i mStep4 = _mm_set1_epi32(4 * s32R);
    U64 a = 0;
    for (; k + 16 <= u32Count && (a >> 15) + 16 <= u64Limit; k += 16, a += 16 * r) {
      const __m128i mFrac = _mm_add_epi32(_mm_set1_epi32(static_cast<S32>(a & 0x7FFF)), m0);
      const __m128i o0 = _mm_srli_epi32(mFrac, 15);
      const __m128i o1 = _mm_srli_epi32(_mm_add_epi32(mFrac, mStep4), 15);
      const __m128i o2 = _mm_srli_epi32(_mm_add_epi32(mFrac, _mm_add_epi32(mStep4, mStep4)), 15);
      const __m128i o3 = _mm_srli_epi32(_mm_add_epi32(mFrac, _mm_add_epi32(mStep4, _mm_add_epi32(mStep4, mStep4))), 15);
      const __m128i mIndex = _mm_packus_epi16(_mm_packs_epi32(o0, o1), _mm_packs_epi32(o2, o3));
      const __m128i mIn = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pu8In + (a >> 15)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pu8Out + k), _mm_shuffle_epi8(mIn, mIndex));
    }
    for (; k < u32Count; ++k, a += r) pu8Out[k] = pu8In[a >> 15];
  }
  memset(pu8Out + k, 0, m - k);
}

S_FRESAMPLE_AVX2 void vSqueezeAvx2(const U8* pu8In, U32 n, U32 e, U8* pu8Out, U32 m) {
  if (m == 0) return;
  if (static_cast<U64>(m) * 2 == n && e != 0) {
    // Halving (a column store of factor 2 takes its pings so): group 0 is
    // samples 0 to 2, group k after it samples 2k + 1 and 2k + 2, that is
    // the pairs from sample 1 on, the first of them with sample 0 added.
    vPairsAvx2(pu8In + 1, e - 1, pu8Out, m);
    pu8Out[0] = std::max(pu8Out[0], pu8In[0]);
    return;
  }
  U32 k = 0;
  if (e != 0) {
    WALK w{pu8In, 0, 0, (static_cast<U64>(n) << 15) / m};
    w.u = w.r;
    // Groups span r >> 15 (at least 1, as n > m) or one more samples until
    // the extent cuts them.
    const U64 u64Span = w.r >> 15;
    if (u64Span >= 32) {
      k = u32SqueezeSteps<FOLD::LONG>(w, n, e, pu8Out, m);
    } else if (u64Span >= 16) {
      k = u32SqueezeSteps<FOLD::SIXTEEN>(w, n, e, pu8Out, m);
    } else if (u64Span >= 8) {
      k = u32SqueezeSteps<FOLD::EIGHT>(w, n, e, pu8Out, m);
    } else {
      k = u32SqueezeSteps<FOLD::SHORT>(w, n, e, pu8Out, m);
    }
    U64 s = w.s, u = w.u;
    while (k < m && s < n && s < e) {
      const U64 t = std::min<U64>(u >> 15, e - 1);
      pu8Out[k++] = t < s ? 0 : u8MaxRun(pu8In + s, static_cast<U32>(t - s + 1));
      s = t + 1;
      u += w.r;
    }
  }
  memset(pu8Out + k, 0, m - k);
}
#endif

#if defined(__x86_64__) || defined(__i386__)
#define S_FRESAMPLE_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// The bytes of the 64 from pu8From that lie before the extent (the rest read
// as 0 and are never touched).
S_FRESAMPLE_VBMI inline __m512i mLoadBefore(const U8* pu8In, U64 u64From, U32 e) {
  const U64 u64Left = e > u64From ? e - u64From : 0;
  const __mmask64 k = u64Left >= 64 ? ~0ull : (1ull << u64Left) - 1;
  return _mm512_maskz_loadu_epi8(k, pu8In + u64From);
}

// A planned squeeze. Each block's window of 128 samples is first folded so
// that lane i holds the maximum of samples i to i + run - 1; a group of run to
// 2 * run samples is then the larger of the lanes at its first sample and at
// its last less run - 1. Samples at and past the extent read as 0, which
// leaves a cut group its samples before the extent and a group past it 0, as
// the plain loop gives.
S_FRESAMPLE_VBMI void vPlannedVbmi(const FRESAMPLE_PLAN* p, const U8* pu8In, U32 e, U8* pu8Out) {
  const U32 u32Run = p->u32Run;
  U32 u32Done = 0;
  for (U32 b = 0; b < p->u32Blocks; ++b) {
    const U64 u64Base = p->au32Base[b];
    if (u64Base >= e) break;
    __m512i mLow, mHigh;
    if (u64Base + 127 + u32Run <= e) {
      mLow = _mm512_loadu_si512(pu8In + u64Base);
      mHigh = _mm512_loadu_si512(pu8In + u64Base + 64);
      for (U32 j = 1; j < u32Run; ++j) {
        mLow = _mm512_max_epu8(mLow, _mm512_loadu_si512(pu8In + u64Base + j));
        mHigh = _mm512_max_epu8(mHigh, _mm512_loadu_si512(pu8In + u64Base + 64 + j));
      }
    } else {
      mLow = mLoadBefore(pu8In, u64Base, e);
      mHigh = mLoadBefore(pu8In, u64Base + 64, e);
      for (U32 j = 1; j < u32Run; ++j) {
        mLow = _mm512_max_epu8(mLow, mLoadBefore(pu8In, u64Base + j, e));
        mHigh = _mm512_max_epu8(mHigh, mLoadBefore(pu8In, u64Base + 64 + j, e));
      }
    }
    const __m512i mHead = _mm512_permutex2var_epi8(mLow, _mm512_load_si512(p->au8Head[b]), mHigh);
    const __m512i mTail = _mm512_permutex2var_epi8(mLow, _mm512_load_si512(p->au8Tail[b]), mHigh);
    const U32 u32Count = p->au32Count[b];
    const __mmask64 kOut = u32Count >= 64 ? ~0ull : (1ull << u32Count) - 1;
    _mm512_mask_storeu_epi8(pu8Out + p->au32First[b], kOut, _mm512_max_epu8(mHead, mTail));
    u32Done = p->au32First[b] + u32Count;
  }
  memset(pu8Out + u32Done, 0, p->u32OutputLength - u32Done);
}
#endif

// Works out the blocks of a squeeze of n samples into m outputs: the plain
// loop's groups, ignoring the extent, cut into blocks of at most 64 whose
// folded lanes lie within one 128-sample window.
void vMakePlan(FRESAMPLE_PLAN* p, U32 n, U32 m) {
  p->u32InputLength = n;
  p->u32OutputLength = m;
  p->u32Blocks = 0;
#if defined(__x86_64__) || defined(__i386__)
  static const bool s_bVbmi = (__builtin_cpu_init(), __builtin_cpu_supports("avx512bw") != 0 &&
                                                         __builtin_cpu_supports("avx512vbmi") != 0);
  // Halving has its own faster road; 8 or more samples a group fold better
  // in long runs of loads.
  if (!s_bVbmi || m == 0 || n <= m || static_cast<U64>(m) * 2 == n) return;
  const U64 r = (static_cast<U64>(n) << 15) / m;
  const U32 u32Run = static_cast<U32>(r >> 15);
  if (u32Run >= 8 || m > FRESAMPLE_PLAN_BLOCKS * 16) return;
  p->u32Run = u32Run;
  U64 s = 0, u = r;
  U32 b = 0, k = 0;
  for (; k < m; ++k, u += r) {
    const U64 t = u >> 15;
    const U64 u64Tail = t - (u32Run - 1);
    if (k == 0 || p->au32Count[b] == 64 || u64Tail - p->au32Base[b] > 127) {
      if (k != 0) ++b;
      if (b == FRESAMPLE_PLAN_BLOCKS) return;  // not reached for lengths within the limits above
      p->au32Base[b] = static_cast<U32>(s);
      p->au32First[b] = k;
      p->au32Count[b] = 0;
      memset(p->au8Head[b], 0, 64);
      memset(p->au8Tail[b], 0, 64);
    }
    const U32 i = p->au32Count[b]++;
    p->au8Head[b][i] = static_cast<U8>(s - p->au32Base[b]);
    p->au8Tail[b][i] = static_cast<U8>(u64Tail - p->au32Base[b]);
    s = t + 1;
    if (s >= n) break;
  }
  p->u32Blocks = b + 1;
#else
  (void)n;
  (void)m;
#endif
}

typedef void (*SQUEEZE_FN)(const U8* pu8In, U32 n, U32 e, U8* pu8Out, U32 m);
typedef SQUEEZE_FN STRETCH_FN;

BOOLEAN bPathAvailable(FRESAMPLE_PATH ePath) {
  switch (ePath) {
    case FRESAMPLE_PATH::PLAIN:
      return TRUE;
    case FRESAMPLE_PATH::AVX2:
#if defined(__x86_64__) || defined(__i386__)
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2") ? TRUE : FALSE;
#else
      return FALSE;
#endif
  }
  return FALSE;
}

SQUEEZE_FN pfSqueezeOn(FRESAMPLE_PATH ePath) {
#if defined(__x86_64__) || defined(__i386__)
  if (ePath == FRESAMPLE_PATH::AVX2 && bPathAvailable(ePath)) return vSqueezeAvx2;
#endif
  (void)ePath;
  return vSqueeze;
}

STRETCH_FN pfStretchOn(FRESAMPLE_PATH ePath) {
#if defined(__x86_64__) || defined(__i386__)
  if (ePath == FRESAMPLE_PATH::AVX2 && bPathAvailable(ePath)) return vStretchAvx2;
#endif
  (void)ePath;
  return vStretch;
}

FRESAMPLE_PATH eBestPath() {
  return bPathAvailable(FRESAMPLE_PATH::AVX2) ? FRESAMPLE_PATH::AVX2 : FRESAMPLE_PATH::PLAIN;
}

void vResampleWith(SQUEEZE_FN pfSqueeze, STRETCH_FN pfStretch, const U8* pu8InData, U32 u32InputLength,
                   U32 u32ExtentOfInputData, U8* pu8OutData, U32 u32OutputLength) {
  const U32 n = u32InputLength;
  const U32 m = u32OutputLength;
  const U32 e = u32ExtentOfInputData;
  if (n < m) {
    pfStretch(pu8InData, n, e, pu8OutData, m);
  } else if (n == m) {
    const U32 u32Copy = std::min(m, e);
    memcpy(pu8OutData, pu8InData, u32Copy);
    memset(pu8OutData + u32Copy, 0, m - u32Copy);
  } else {
    pfSqueeze(pu8InData, n, e, pu8OutData, m);
  }
}

}  // namespace

U8 S_FRESAMPLE_u8FindMax(const U8* pu8FirstElement, const U8* pu8LastElement) {
  if (pu8LastElement < pu8FirstElement) return 0;
  return u8MaxRun(pu8FirstElement, static_cast<U32>(pu8LastElement - pu8FirstElement + 1));
}

void S_FRESAMPLE_vFastResample(const U8* pu8InData, U32 u32InputLength, U32 u32ExtentOfInputData, U8* pu8OutData,
                               U32 u32OutputLength) {
  static const SQUEEZE_FN s_pfSqueeze = pfSqueezeOn(eBestPath());
  static const STRETCH_FN s_pfStretch = pfStretchOn(eBestPath());
  vResampleWith(s_pfSqueeze, s_pfStretch, pu8InData, u32InputLength, u32ExtentOfInputData, pu8OutData,
                u32OutputLength);
}

BOOLEAN S_FRESAMPLE_bPathAvailable(FRESAMPLE_PATH ePath) { return bPathAvailable(ePath); }

FRESAMPLE_PATH S_FRESAMPLE_eSqueezePath() {
  static const FRESAMPLE_PATH s_ePath = eBestPath();
  return s_ePath;
}

void S_FRESAMPLE_vFastResampleOnPath(FRESAMPLE_PATH ePath, const U8* pu8InData, U32 u32InputLength,
                                     U32 u32ExtentOfInputData, U8* pu8OutData, U32 u32OutputLength) {
  vResampleWith(pfSqueezeOn(ePath), pfStretchOn(ePath), pu8InData, u32InputLength, u32ExtentOfInputData, pu8OutData,
                u32OutputLength);
}

void S_FRESAMPLE_vResampleByPlan(FRESAMPLE_PLAN* pPlan, const U8* pu8InData, U32 u32InputLength,
                                 U32 u32ExtentOfInputData, U8* pu8OutData, U32 u32OutputLength) {
  const U32 n = u32InputLength, m = u32OutputLength;
  const bool bRepeated = pPlan->u32LastInputLength == n && pPlan->u32LastOutputLength == m;
  pPlan->u32LastInputLength = n;
  pPlan->u32LastOutputLength = m;
  const bool bPlanned = pPlan->u32InputLength == n && pPlan->u32OutputLength == m;
  if (!bPlanned && bRepeated) vMakePlan(pPlan, n, m);
#if defined(__x86_64__) || defined(__i386__)
  if ((bPlanned || bRepeated) && pPlan->u32Blocks != 0 && u32ExtentOfInputData != 0) {
    vPlannedVbmi(pPlan, pu8InData, u32ExtentOfInputData, pu8OutData);
    return;
  }
#endif
  S_FRESAMPLE_vFastResample(pu8InData, u32InputLength, u32ExtentOfInputData, pu8OutData, u32OutputLength);
}
