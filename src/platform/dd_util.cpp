// Copy and pixel routines. The board's versions are NEON; this build uses the
// vector unit of its own processor (SSE2 on x86-64, NEON on ARM) and plain C++
// elsewhere. Every version gives the same bytes.
#include "dd_util.h"

#include <cstring>

#if defined(__SSE2__)
#include <cpuid.h>
#include <immintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

#if defined(__SSE2__)
namespace {

void vChromaBlitSse2(U16* pu16Dest, const U16* pu16Background, const U16* pu16Foreground, S32 s32Count, U16 u16Key) {
  const __m128i key = _mm_set1_epi16(static_cast<short>(u16Key));
  while (s32Count > 0) {
    for (int i = 0; i < 2; ++i) {
      const __m128i fg = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pu16Foreground) + i);
      const __m128i bg = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pu16Background) + i);
      const __m128i mask = _mm_cmpeq_epi16(fg, key);
      const __m128i out = _mm_or_si128(_mm_and_si128(mask, bg), _mm_andnot_si128(mask, fg));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pu16Dest) + i, out);
    }
    pu16Dest += 16;
    pu16Background += 16;
    pu16Foreground += 16;
    s32Count -= 16;
  }
}

// One 16-pixel step is one 32-byte register here.
__attribute__((target("avx2"))) void vChromaBlitAvx2(U16* pu16Dest, const U16* pu16Background,
                                                     const U16* pu16Foreground, S32 s32Count, U16 u16Key) {
  const __m256i key = _mm256_set1_epi16(static_cast<short>(u16Key));
  while (s32Count > 0) {
    const __m256i fg = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pu16Foreground));
    const __m256i bg = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pu16Background));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pu16Dest), _mm256_blendv_epi8(fg, bg, _mm256_cmpeq_epi16(fg, key)));
    pu16Dest += 16;
    pu16Background += 16;
    pu16Foreground += 16;
    s32Count -= 16;
  }
  _mm256_zeroupper();
}

using BLIT_FN = void (*)(U16*, const U16*, const U16*, S32, U16);
BLIT_FN s_pfBlit = __builtin_cpu_supports("avx2") ? vChromaBlitAvx2 : vChromaBlitSse2;

}  // namespace
#endif

void Neon_ChromaBlit16(U16* pu16Dest, const U16* pu16Background, const U16* pu16Foreground, S32 s32Count, U16 u16Key) {
#if defined(__SSE2__)
  s_pfBlit(pu16Dest, pu16Background, pu16Foreground, s32Count, u16Key);
#elif defined(__ARM_NEON)
  const uint16x8_t key = vdupq_n_u16(u16Key);
  while (s32Count > 0) {
    for (int i = 0; i < 2; ++i) {
      const uint16x8_t fg = vld1q_u16(pu16Foreground + 8 * i);
      const uint16x8_t bg = vld1q_u16(pu16Background + 8 * i);
      vst1q_u16(pu16Dest + 8 * i, vbslq_u16(vceqq_u16(fg, key), bg, fg));
    }
    pu16Dest += 16;
    pu16Background += 16;
    pu16Foreground += 16;
    s32Count -= 16;
  }
#else
  while (s32Count > 0) {
    for (int i = 0; i < 16; ++i) pu16Dest[i] = pu16Foreground[i] == u16Key ? pu16Background[i] : pu16Foreground[i];
    pu16Dest += 16;
    pu16Background += 16;
    pu16Foreground += 16;
    s32Count -= 16;
  }
#endif
}

namespace {

// Copies of 1, 2, 4 and 8 bytes by memcpy of a constant size, which compiles
// to single moves without alignment demands.
template <size_t N>
inline void vMove(U8*& pd, const U8*& ps) {
  std::memcpy(pd, ps, N);
  pd += N;
  ps += N;
}

#if defined(__SSE2__)
// The bulk of a copy with a 16-byte aligned destination: 64 bytes a step.
// Returns the bytes left (under 64).
size_t nBulkSse2(U8*& pd, const U8*& ps, size_t nLength) {
  while (nLength >= 64) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ps));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ps) + 1);
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ps) + 2);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ps) + 3);
    _mm_store_si128(reinterpret_cast<__m128i*>(pd), a);
    _mm_store_si128(reinterpret_cast<__m128i*>(pd) + 1, b);
    _mm_store_si128(reinterpret_cast<__m128i*>(pd) + 2, c);
    _mm_store_si128(reinterpret_cast<__m128i*>(pd) + 3, d);
    pd += 64;
    ps += 64;
    nLength -= 64;
  }
  return nLength;
}

// The same with 32-byte registers where the processor has them: 128 bytes a
// step, the destination first brought to a 32-byte boundary.
__attribute__((target("avx2"))) size_t nBulkAvx2(U8*& pd, const U8*& ps, size_t nLength) {
  if ((reinterpret_cast<uintptr_t>(pd) & 16u) != 0 && nLength >= 16) {
    _mm_store_si128(reinterpret_cast<__m128i*>(pd), _mm_loadu_si128(reinterpret_cast<const __m128i*>(ps)));
    pd += 16;
    ps += 16;
    nLength -= 16;
  }
  while (nLength >= 128) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ps));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ps) + 1);
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ps) + 2);
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ps) + 3);
    _mm256_store_si256(reinterpret_cast<__m256i*>(pd), a);
    _mm256_store_si256(reinterpret_cast<__m256i*>(pd) + 1, b);
    _mm256_store_si256(reinterpret_cast<__m256i*>(pd) + 2, c);
    _mm256_store_si256(reinterpret_cast<__m256i*>(pd) + 3, d);
    pd += 128;
    ps += 128;
    nLength -= 128;
  }
  _mm256_zeroupper();
  return nBulkSse2(pd, ps, nLength);
}

// Processors with fast string moves copy large blocks quickest with the
// string instruction itself: it writes whole cache lines without reading them.
constexpr size_t STRING_MOVE_MIN = 4096;
size_t nBulkStringMove(U8*& pd, const U8*& ps, size_t nLength) {
  if (nLength < STRING_MOVE_MIN) return nBulkSse2(pd, ps, nLength);
  size_t n = nLength & ~static_cast<size_t>(63);
  __asm__ __volatile__("rep movsb" : "+D"(pd), "+S"(ps), "+c"(n) : : "memory");
  return nLength & 63;
}

bool bFastStringMoves() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & (1u << 9)) != 0;  // ERMS
}

using BULK_FN = size_t (*)(U8*&, const U8*&, size_t);
BULK_FN s_pfBulk = bFastStringMoves()               ? nBulkStringMove
                         : __builtin_cpu_supports("avx2") ? nBulkAvx2
                                                          : nBulkSse2;
#endif

}  // namespace

void* DD_UTIL_Memcpy(void* pvDest, const void* pvSrc, size_t nLength) {
  auto* pd = static_cast<U8*>(pvDest);
  const auto* ps = static_cast<const U8*>(pvSrc);
  if (nLength >= 16) {
    // Align the destination to 16 bytes so that every block store is aligned.
    const size_t nMis = reinterpret_cast<uintptr_t>(pd) & 15u;
    if (nMis != 0) {
      const size_t nHead = 16 - nMis;
      if (nHead & 1) vMove<1>(pd, ps);
      if (nHead & 2) vMove<2>(pd, ps);
      if (nHead & 4) vMove<4>(pd, ps);
      if (nHead & 8) vMove<8>(pd, ps);
      nLength -= nHead;
    }
#if defined(__SSE2__)
    nLength = s_pfBulk(pd, ps, nLength);
    while (nLength >= 16) {
      _mm_store_si128(reinterpret_cast<__m128i*>(pd), _mm_loadu_si128(reinterpret_cast<const __m128i*>(ps)));
      pd += 16;
      ps += 16;
      nLength -= 16;
    }
#elif defined(__ARM_NEON)
    while (nLength >= 32) {
      __builtin_prefetch(ps + 320);
      vst1q_u8(pd, vld1q_u8(ps));
      vst1q_u8(pd + 16, vld1q_u8(ps + 16));
      pd += 32;
      ps += 32;
      nLength -= 32;
    }
    while (nLength >= 16) vMove<16>(pd, ps), nLength -= 16;
#else
    while (nLength >= 16) vMove<16>(pd, ps), nLength -= 16;
#endif
  }
  if (nLength & 8) vMove<8>(pd, ps);
  if (nLength & 4) vMove<4>(pd, ps);
  if (nLength & 2) vMove<2>(pd, ps);
  if (nLength & 1) vMove<1>(pd, ps);
  return pvDest;
}

void* DD_UTIL_FastMemcpyProxy(void* pvDest, const void* pvSrc, size_t nLength) {
  return DD_UTIL_Memcpy(pvDest, pvSrc, nLength);
}

void* DD_UTIL_MemcpyProxy(void* pvDest, const void* pvSrc, size_t nLength, const char*, int) {
  return std::memcpy(pvDest, pvSrc, nLength);
}

void* DD_UTIL_MemsetProxy(void* pvDest, int nValue, size_t nLength, const char*, int) {
  return std::memset(pvDest, nValue, nLength);
}

U32 DD_UTIL_EndianSwap(U32 u32Value) {
  return (u32Value >> 24) | ((u32Value >> 8) & 0xFF00u) | ((u32Value << 8) & 0xFF0000u) | (u32Value << 24);
}

U32 DD_UTIL_XlatCapNumeric(U32 u32Char) {
  const U32 c = u32Char & 0x7F;
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 0;
}

BOOLEAN DD_UTIL_bSelectVectorPath(DD_UTIL_PATH ePath) {
#if defined(__SSE2__)
  const bool bAvx2 = __builtin_cpu_supports("avx2");
  switch (ePath) {
    case DD_UTIL_PATH::Best:
      s_pfBlit = bAvx2 ? vChromaBlitAvx2 : vChromaBlitSse2;
      s_pfBulk = bFastStringMoves() ? nBulkStringMove : bAvx2 ? nBulkAvx2 : nBulkSse2;
      return TRUE;
    case DD_UTIL_PATH::Narrow:
      s_pfBlit = vChromaBlitSse2;
      s_pfBulk = nBulkSse2;
      return TRUE;
    case DD_UTIL_PATH::Wide:
      if (!bAvx2) return FALSE;
      s_pfBlit = vChromaBlitAvx2;
      s_pfBulk = nBulkAvx2;
      return TRUE;
    case DD_UTIL_PATH::StringMove:
      if (!bFastStringMoves()) return FALSE;
      s_pfBulk = nBulkStringMove;
      return TRUE;
  }
  return FALSE;
#else
  return ePath == DD_UTIL_PATH::Best ? TRUE : FALSE;
#endif
}

char DD_UTIL_FormCapNumeric(U32 u32Value) {
  return static_cast<char>(u32Value < 10 ? '0' + u32Value : 'A' + (u32Value - 10));
}
