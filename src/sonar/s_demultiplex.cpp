// Demultiplexing: a strided byte copy with stride 3. It runs for every ping
// over up to 3 x 55,050 bytes. Reading the interleaved block is what costs,
// so the copy takes every wanted channel out of each group of samples in one
// pass; on x86 it moves 64, 32 or 16 samples at a time with byte permutes
// (AVX-512 VBMI, AVX2, SSSE3: the widest the processor has, chosen once),
// each width handing what is left to the next narrower and the last samples
// to a plain loop. Every path reads only the sample bytes of the samples it
// copies (whole groups of three channels) and writes exactly the counts
// asked for.
#include "s_demultiplex.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define S_DEMULTIPLEX_X86 1
#endif

namespace {

// Destination of each channel, or null for a channel not wanted. The gather
// loops keep local copies: their byte stores may alias the caller's array.
typedef U8* const* CHANNEL_OUTPUTS;
// Copies samples u32Done up to u32Count; returns how far it got.
typedef U32 (*GATHER_FN)(const U8* pu8Group0, CHANNEL_OUTPUTS apu8Out, U32 u32Done, U32 u32Count);

U32 u32GatherPlain(const U8* pu8Group0, CHANNEL_OUTPUTS apu8Out, U32 u32Done, U32 u32Count) {
  for (U32 c = 0; c < BLOCK_CHANNELS; ++c) {
    if (apu8Out[c] == nullptr) continue;
    const U8* pu8 = pu8Group0 + BLOCK_CHANNELS * u32Done + c;
    for (U32 k = u32Done; k < u32Count; ++k, pu8 += BLOCK_CHANNELS) apu8Out[c][k] = *pu8;
  }
  return u32Count;
}

#ifdef S_DEMULTIPLEX_X86
// Shuffle masks taking sample j of channel c (byte 3j + c of a 48-byte group)
// from each 16-byte third of the group; 0x80 yields 0.
struct MASKS {
  alignas(16) U8 au8[3][3][16];  // [channel][third][output byte]
};

constexpr MASKS sMakeMasks() {
  MASKS m{};
  for (U32 c = 0; c < 3; ++c)
    for (U32 t = 0; t < 3; ++t)
      for (U32 j = 0; j < 16; ++j) {
        const U32 u32Byte = 3 * j + c;
        m.au8[c][t][j] = u32Byte >= 16 * t && u32Byte < 16 * (t + 1) ? static_cast<U8>(u32Byte - 16 * t) : 0x80;
      }
  return m;
}
constexpr MASKS s_sMasks = sMakeMasks();

// Masks of the 64-sample step: sample j of channel c is byte 3j + c of a
// 192-byte group; bytes below 128 come from a two-register permute, the rest
// from a one-register permute of the last 64 bytes.
struct WIDE_MASKS {
  alignas(64) U8 au8Low[3][64];   // index into the first 128 bytes
  alignas(64) U8 au8High[3][64];  // index into the last 64 bytes
  U64 au64High[3];                // samples taken from the last 64 bytes
};

constexpr WIDE_MASKS sMakeWideMasks() {
  WIDE_MASKS m{};
  for (U32 c = 0; c < 3; ++c)
    for (U32 j = 0; j < 64; ++j) {
      const U32 u32Byte = 3 * j + c;
      m.au8Low[c][j] = static_cast<U8>(u32Byte & 127);
      m.au8High[c][j] = static_cast<U8>(u32Byte & 63);
      if (u32Byte >= 128) m.au64High[c] |= 1ull << j;
    }
  return m;
}
constexpr WIDE_MASKS s_sWideMasks = sMakeWideMasks();

__attribute__((target("ssse3"))) U32 u32GatherSsse3(const U8* pu8Group0, CHANNEL_OUTPUTS apu8Out, U32 u32Done,
                                                     U32 u32Count) {
  __m128i am[BLOCK_CHANNELS][3];
  for (U32 ch = 0; ch < BLOCK_CHANNELS; ++ch)
    for (U32 t = 0; t < 3; ++t) am[ch][t] = _mm_load_si128(reinterpret_cast<const __m128i*>(s_sMasks.au8[ch][t]));
  U8* const apu8[BLOCK_CHANNELS] = {apu8Out[0], apu8Out[1], apu8Out[2]};
  U32 k = u32Done;
  for (; k + 16 <= u32Count; k += 16) {
    const auto* p = reinterpret_cast<const __m128i*>(pu8Group0 + 3 * k);
    const __m128i a = _mm_loadu_si128(p), b = _mm_loadu_si128(p + 1), c = _mm_loadu_si128(p + 2);
#pragma GCC unroll 3
    for (U32 ch = 0; ch < BLOCK_CHANNELS; ++ch) {
      if (apu8[ch] == nullptr) continue;
      const __m128i r = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, am[ch][0]), _mm_shuffle_epi8(b, am[ch][1])),
                                     _mm_shuffle_epi8(c, am[ch][2]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(apu8[ch] + k), r);
    }
  }
  return k;
}

// Two 48-byte groups per step, read as three whole 32-byte loads and
// regrouped so that the low lanes hold the first group's thirds and the high
// lanes the second's; the in-lane shuffles of SSSE3 then serve both.
__attribute__((target("avx2"))) U32 u32GatherAvx2(const U8* pu8Group0, CHANNEL_OUTPUTS apu8Out, U32 u32Done,
                                                   U32 u32Count) {
  __m256i am[BLOCK_CHANNELS][3];
  for (U32 ch = 0; ch < BLOCK_CHANNELS; ++ch)
    for (U32 t = 0; t < 3; ++t)
      am[ch][t] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(s_sMasks.au8[ch][t])));
  U8* const apu8[BLOCK_CHANNELS] = {apu8Out[0], apu8Out[1], apu8Out[2]};
  U32 k = u32Done;
  for (; k + 32 <= u32Count; k += 32) {
    const auto* p = reinterpret_cast<const __m256i*>(pu8Group0 + 3 * k);
    const __m256i a = _mm256_loadu_si256(p);                    // bytes 0-15 | 16-31
    const __m256i b = _mm256_loadu_si256(p + 1);                // bytes 32-47 | 48-63
    const __m256i c = _mm256_loadu_si256(p + 2);                // bytes 64-79 | 80-95
    const __m256i t0 = _mm256_blend_epi32(a, b, 0xF0);          // 0-15 | 48-63
    const __m256i t1 = _mm256_permute2x128_si256(a, c, 0x21);   // 16-31 | 64-79
    const __m256i t2 = _mm256_blend_epi32(b, c, 0xF0);          // 32-47 | 80-95
#pragma GCC unroll 3
    for (U32 ch = 0; ch < BLOCK_CHANNELS; ++ch) {
      if (apu8[ch] == nullptr) continue;
      const __m256i r = _mm256_or_si256(
          _mm256_or_si256(_mm256_shuffle_epi8(t0, am[ch][0]), _mm256_shuffle_epi8(t1, am[ch][1])),
          _mm256_shuffle_epi8(t2, am[ch][2]));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(apu8[ch] + k), r);
    }
  }
  return u32GatherSsse3(pu8Group0, apu8Out, k, u32Count);
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) U32 u32GatherVbmi(const U8* pu8Group0,
                                                                          CHANNEL_OUTPUTS apu8Out, U32 u32Done,
                                                                          U32 u32Count) {
  __m512i amLow[BLOCK_CHANNELS], amHigh[BLOCK_CHANNELS];
  __mmask64 akHigh[BLOCK_CHANNELS];
  for (U32 ch = 0; ch < BLOCK_CHANNELS; ++ch) {
    amLow[ch] = _mm512_load_si512(s_sWideMasks.au8Low[ch]);
    amHigh[ch] = _mm512_load_si512(s_sWideMasks.au8High[ch]);
    akHigh[ch] = s_sWideMasks.au64High[ch];
  }
  U8* const apu8[BLOCK_CHANNELS] = {apu8Out[0], apu8Out[1], apu8Out[2]};
  U32 k = u32Done;
  for (; k + 64 <= u32Count; k += 64) {
    const U8* pu8 = pu8Group0 + 3 * k;
    const __m512i a = _mm512_loadu_si512(pu8), b = _mm512_loadu_si512(pu8 + 64), c = _mm512_loadu_si512(pu8 + 128);
#pragma GCC unroll 3
    for (U32 ch = 0; ch < BLOCK_CHANNELS; ++ch) {
      if (apu8[ch] == nullptr) continue;
      const __m512i r =
          _mm512_mask_permutexvar_epi8(_mm512_permutex2var_epi8(a, amLow[ch], b), akHigh[ch], amHigh[ch], c);
      _mm512_storeu_si512(apu8[ch] + k, r);
    }
  }
  return u32GatherAvx2(pu8Group0, apu8Out, k, u32Count);
}
#endif

GATHER_FN pfChooseGather() {
#ifdef S_DEMULTIPLEX_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw")) return u32GatherVbmi;
  if (__builtin_cpu_supports("avx2")) return u32GatherAvx2;
  if (__builtin_cpu_supports("ssse3")) return u32GatherSsse3;
#endif
  return u32GatherPlain;
}

// Copies u32Count samples of the wanted channels from the groups at pu8Group0.
void vGather(const U8* pu8Group0, CHANNEL_OUTPUTS apu8Out, U32 u32Count) {
  static const GATHER_FN s_pfGather = pfChooseGather();
  const U32 u32Done = s_pfGather(pu8Group0, apu8Out, 0, u32Count);
  (void)u32GatherPlain(pu8Group0, apu8Out, u32Done, u32Count);
}

U32 u32Le16(const U8* pu8) { return static_cast<U32>(pu8[0]) | (static_cast<U32>(pu8[1]) << 8); }

}  // namespace

BOOLEAN S_DEMULTIPLEX_bExtractTxSequence(const U8* pau8ReceivedCoprocData, TX_SEQUENCE* pTxSequence,
                                         const U8** ppau8StartOfData) {
  S_COPROC_vDecodeTxSequence(std::span<const U8, TX_SEQUENCE_SIZE>(pau8ReceivedCoprocData + BLOCK_SEQUENCE_OFFSET,
                                                                   TX_SEQUENCE_SIZE),
                             pTxSequence);
  *ppau8StartOfData = pau8ReceivedCoprocData + BLOCK_SAMPLES_OFFSET;
  return TRUE;
}

void S_DEMULTIPLEX_vGetExtractRxData(const U8* pau8StartOfData, U8 u8Channel, U16 u16NoiseSamples, U16 u16RxSamples,
                                     U8* pau8Noise, U8* pau8SonarData) {
  U8* apu8Noise[BLOCK_CHANNELS] = {};
  U8* apu8Data[BLOCK_CHANNELS] = {};
  if (u8Channel < BLOCK_CHANNELS) {
    apu8Noise[u8Channel] = pau8Noise;
    apu8Data[u8Channel] = pau8SonarData;
  }
  S_DEMULTIPLEX_vGetExtractRxDataAllChannels(pau8StartOfData, u16NoiseSamples, u16RxSamples, apu8Noise, apu8Data);
}

void S_DEMULTIPLEX_vGetExtractRxDataAllChannels(const U8* pau8StartOfData, U16 u16NoiseSamples, U16 u16RxSamples,
                                                U8* const apau8Noise[BLOCK_CHANNELS],
                                                U8* const apau8SonarData[BLOCK_CHANNELS]) {
  if (u16NoiseSamples != 0) vGather(pau8StartOfData, apau8Noise, u16NoiseSamples);
  if (u16RxSamples != 0) vGather(pau8StartOfData + BLOCK_CHANNELS * u16NoiseSamples, apau8SonarData, u16RxSamples);
}

BOOLEAN S_DEMULTIPLEX_bBlockComplete(const U8* pau8ReceivedCoprocData, U32 u32TransferResult) {
  // All ones is a failed transfer; a count that reads as negative is one too.
  if (u32TransferResult == H_COPROC_FAILED || (u32TransferResult & 0x80000000u) != 0) return FALSE;
  if (pau8ReceivedCoprocData == nullptr || u32TransferResult < BLOCK_SAMPLES_OFFSET) return FALSE;
  const U8* pu8Seq = pau8ReceivedCoprocData + BLOCK_SEQUENCE_OFFSET;
  const U32 u32Samples = u32Le16(pu8Seq + TX_SEQUENCE_NOISE_SAMPLES) + u32Le16(pu8Seq + TX_SEQUENCE_SAMPLES);
  return u32TransferResult >= BLOCK_SAMPLES_OFFSET + BLOCK_CHANNELS * u32Samples ? TRUE : FALSE;
}
