// Grayscale tables and categorisation. 2D tables spread the clip range over
// the 31 palette colours after the background; the white-line mode gives the
// lower quarter of the range half the palette and paints the strongest
// returns in the white-line colour; the imaging curve maps the clip range onto
// the 32 imaging colours, strongest first, through a knee, a straight line, an
// arctangent S-curve or a flattened curve by gamma and contrast.
// Categorisation is one table lookup per sample; where the processor has
// AVX-512 VBMI (looked up once, at the first call) byte permutes look up 64
// samples at a time. The plain loop stays the reference and the path of other
// processors: AVX2 has no lookup that beats it (its gathers are slower).
#include "s_grayscale.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "runtime/system_state.h"
#include "sonar_view/s_transducer.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define S_GRAYSCALE_X86 1
#endif

namespace {

// Imaging clip levels for each sensitivity setting, 0 to 20.
constexpr std::array<U8, 21> s_u8Sensitivity455KhzLE = {84, 77, 70, 63, 56, 49, 42, 35, 32, 28, 25,
                                                        22, 19, 16, 13, 10, 7,  4,  2,  0,  0};
constexpr std::array<U8, 21> s_u8Sensitivity455KhzUE = {250, 245, 240, 235, 230, 225, 220, 215, 210, 206, 200,
                                                        192, 186, 180, 170, 160, 155, 150, 145, 140, 135};
constexpr std::array<U8, 21> s_u8Sensitivity800KhzLE = {0,  38, 35, 32, 29, 26, 23, 20, 17, 14, 12,
                                                        11, 10, 9,  8,  7,  6,  5,  4,  2,  0};
constexpr std::array<U8, 21> s_u8Sensitivity800KhzUE = {0,  168, 160, 151, 142, 131, 122, 114, 106, 100, 97,
                                                        92, 86,  81,  76,  71,  66,  61,  57,  53,  50};

// The 2D clip levels: L or U = max(0, offset + slope * (n - s) / q).
struct CLIP_RULE {
  S32 s32LowerSlope, s32UpperSlope, s32LowerOffset, s32UpperOffset, s32N, s32Q;
};
constexpr CLIP_RULE CLIP_TRESSIAL = {36, 24, 0, 100, 20, 19};  // transducer 11, view on or off
constexpr CLIP_RULE CLIP_VIEW_OFF = {120, 120, 0, 80, 20, 19};
constexpr CLIP_RULE CLIP_VIEW_ON_DOWN_IMAGING = {120, 120, -20, 60, 17, 16};
constexpr CLIP_RULE CLIP_VIEW_ON = {120, 120, -20, 60, 20, 19};

constexpr U32 TRANSDUCER_TRESSIAL = 11;

U8 u8Clip(S32 s32Offset, S32 s32Slope, S32 s32N, S32 s32Q, U8 u8Sensitivity) {
  const S32 s32Level = s32Offset + s32Slope * (s32N - static_cast<S32>(u8Sensitivity)) / s32Q;
  return static_cast<U8>(std::clamp<S32>(s32Level, 0, 255));
}

COLOR colEntry(U32 u32Entry) { return COLOR_colEntry(u32Entry); }

// Standard table: background up to L, the palette over (L, U], the strongest
// above.
void vBuildStandard(GRAYSCALE_TABLE* pTable, U32 L, U32 U) {
  for (U32 i = 0; i < 256; ++i) {
    U32 u32Entry;
    if (i <= L) {
      u32Entry = 0;
    } else if (i <= U) {
      u32Entry = 30 * (i - L) / (U - L) + 1;
    } else {
      u32Entry = 31;
    }
    pTable->acColor[i] = colEntry(u32Entry);
  }
}

// White-line table: the lower quarter of the clip range takes half the
// palette; above U the values from the white-line level up draw the white
// line.
void vBuildWhiteLine(GRAYSCALE_TABLE* pTable, U32 L, U32 U, U32 u32WhiteLineLevel) {
  const U32 M = U > L ? L + (U - L) / 4 : L;
  for (U32 i = 0; i < 256; ++i) {
    U32 u32Entry;
    if (i <= L) {
      u32Entry = 0;
    } else if (i <= M) {
      u32Entry = 14 * (i - L) / (M - L) + 1;
    } else if (i <= U) {
      u32Entry = 16 * (i - M) / (U - M) + 15;
    } else {
      u32Entry = i < u32WhiteLineLevel ? 31 : GRAYSCALE_WHITE_LINE_ENTRY;
    }
    pTable->acColor[i] = colEntry(u32Entry);
  }
}

// The imaging curve over N levels: entry 200 the strongest, T = 199 + N the
// weakest. Positions outside the palette take T.
void S_GRAYSCALE_vCreateSideScanTable(COLOR* pcolorGrayScaleLookUpTable, U8 u8NumberOfLevels, U8 u8LowerClip,
                                      U8 u8UpperClip, U8 u8Gamma, U8 u8Contrast) {
  const S32 N = u8NumberOfLevels;
  const S32 L = u8LowerClip;
  const S32 U = u8UpperClip;
  const S32 g = u8Gamma;
  const S32 c = u8Contrast;
  const U32 T = GRAYSCALE_IMAGING_FIRST_ENTRY - 1 + static_cast<U32>(N);
  COLOR* pOut = pcolorGrayScaleLookUpTable;
  const auto Set = [&](S32 j, S32 p) {
    pOut[j] = colEntry((p >= 0 && p < N) ? GRAYSCALE_IMAGING_FIRST_ENTRY + static_cast<U32>(p) : T);
  };
  for (S32 j = 0; j <= std::min(L, 255); ++j) pOut[j] = colEntry(T);
  for (S32 j = U; j <= 255; ++j) pOut[j] = colEntry(GRAYSCALE_IMAGING_FIRST_ENTRY);
  if (U - L < 2) return;  // no value lies strictly between the clips

  if (g != 10) {
    S32 a, b;
    if (g < 10) {
      a = N * (10 - g) / 36 + N / 2;
      b = (U - L) * (10 - g) / 36 + (L + U) / 2;
    } else {
      a = N * (20 - g) / 40 + N / 4;
      b = L + (U - L) / 4 + (U - L) * (20 - g) / 40;
    }
    for (S32 j = L + 1; j < U; ++j) {
      Set(j, j > b ? a * (U - j) / (U - b) : a + (b - j) * (N - a) / (b - L));
    }
  } else if (c == 9) {
    for (S32 j = L + 1; j < U; ++j) Set(j, 1 + (N - 1) * (U - j) / (U - L));
  } else if (c >= 10) {
    // Arctangent S-curve, single precision with the arctangent in double.
    const float d = static_cast<float>(c - 9) * 0.1f;
    const float e = static_cast<float>(U - L) * 0.5f;
    const float y0 =
        static_cast<float>(std::atan(static_cast<double>(5.0f * d * (1.0f - static_cast<float>(L) - e) / e)));
    const float k = static_cast<float>(N) / (static_cast<float>(std::atan(static_cast<double>(5.0f * d))) - y0);
    for (S32 j = L + 1; j < U; ++j) {
      const float x = 5.0f * d / e * (static_cast<float>(L) - 1.0f + e - static_cast<float>(j));
      const float p = (static_cast<float>(std::atan(static_cast<double>(x))) - y0) * k;
      const S32 s32P = static_cast<S32>(p);
      pOut[j] = colEntry(s32P >= N ? T
                                   : (s32P < 0 ? GRAYSCALE_IMAGING_FIRST_ENTRY
                                               : GRAYSCALE_IMAGING_FIRST_ENTRY + static_cast<U32>(s32P)));
    }
  } else {
    // Flattened curve through N thresholds, falling from near U to L.
    std::array<U8, 256> au8Threshold{};
    const float d = static_cast<float>(9 - c) * 0.1f;
    const float e = static_cast<float>(N) * 0.5f;
    const float y0 = static_cast<float>(std::atan(static_cast<double>((1.0f - e) * 5.0f * d / e)));
    const float k = static_cast<float>(U - L) / (static_cast<float>(std::atan(static_cast<double>(5.0f * d))) - y0);
    for (S32 i = 0; i < N; ++i) {
      const float x = 5.0f * d * (e - static_cast<float>(i) - 1.0f) / e;
      const float t = static_cast<float>(L) + k * (static_cast<float>(std::atan(static_cast<double>(x))) - y0);
      au8Threshold[static_cast<U32>(i)] = t < 0.0f ? 0 : static_cast<U8>(static_cast<S32>(t) & 0xFF);
    }
    for (S32 j = L + 1; j < U; ++j) {
      S32 p = 0;
      while (p < N && j < au8Threshold[static_cast<U32>(p)]) ++p;
      Set(j, p);
    }
  }
}

U8 u8Step(U8 u8Sensitivity) { return std::min(u8Sensitivity, GRAYSCALE_MAX_SENSITIVITY_STEP); }

}  // namespace

U8 S_GRAYSCALE_pu8GetSSSensitivityUE(FOURCHARID fcidSideViewFreq, U8 u8Sensitivity) {
  const U8 s = u8Step(u8Sensitivity);
  return fcidSideViewFreq == KEY_SSF5 ? s_u8Sensitivity800KhzUE[s] : s_u8Sensitivity455KhzUE[s];
}

U8 S_GRAYSCALE_pu8GetSSSensitivityLE(FOURCHARID fcidSideViewFreq, U8 u8Sensitivity) {
  const U8 s = u8Step(u8Sensitivity);
  return fcidSideViewFreq == KEY_SSF5 ? s_u8Sensitivity800KhzLE[s] : s_u8Sensitivity455KhzLE[s];
}

void S_GRAYSCALE_vRecalulateGrayScaleTable(GRAYSCALE_TABLE* pTable, U8 u8Sensitivity, U8 u8Gamma, U8 u8Contrast,
                                           POST_PROCESS_MODE ePostProcessMode, U8 u8WhiteLineLevel, U8 u8Flags) {
  (void)u8Flags;
  U32 u32State = 0;
  U32 u32Transducer = 0;
  FOURCHARID fcidFrequency = KEY_SSF4;
  if (H_DATABASE_bFetchU32(KEY_CCST, &u32State) && u32State == STATE_PLAYBACK) {
    if (!H_DATABASE_bFetchU32(KEY_CPTS, &u32Transducer)) u32Transducer = 0;
    U32 u32Hertz = 0;
    if (H_DATABASE_bFetchU32(KEY_CPFS, &u32Hertz) && u32Hertz > 750000) fcidFrequency = KEY_SSF5;
  } else {
    if (!H_DATABASE_bFetchU32(KEY_SSTS, &u32Transducer)) u32Transducer = 0;
    if (!H_DATABASE_bFetchU32(KEY_YSSF, &fcidFrequency)) fcidFrequency = KEY_SSF4;
  }
  BOOLEAN bTvgView = FALSE;
  if (!H_DATABASE_bFetchBoolean(KEY_YTVG, &bTvgView)) bTvgView = FALSE;

  pTable->ePostProcessMode = ePostProcessMode;
  if (ePostProcessMode == POST_PROCESS_SIDESCAN) {
    S_GRAYSCALE_vCreateSideScanTable(
        pTable->acColor, GRAYSCALE_IMAGING_LEVELS, S_GRAYSCALE_pu8GetSSSensitivityLE(fcidFrequency, u8Sensitivity),
        S_GRAYSCALE_pu8GetSSSensitivityUE(fcidFrequency, u8Sensitivity), u8Gamma, u8Contrast);
    return;
  }
  const CLIP_RULE& rule = u32Transducer == TRANSDUCER_TRESSIAL ? CLIP_TRESSIAL
                          : !bTvgView                          ? CLIP_VIEW_OFF
                          : S_TRANSDUCER_bIsDownLooking(u32Transducer) ? CLIP_VIEW_ON_DOWN_IMAGING
                                                               : CLIP_VIEW_ON;
  const U8 L = u8Clip(rule.s32LowerOffset, rule.s32LowerSlope, rule.s32N, rule.s32Q, u8Sensitivity);
  const U8 U = u8Clip(rule.s32UpperOffset, rule.s32UpperSlope, rule.s32N, rule.s32Q, u8Sensitivity);
  if (ePostProcessMode == POST_PROCESS_WHITE_LINE) {
    vBuildWhiteLine(pTable, L, U, u8WhiteLineLevel);
  } else {
    vBuildStandard(pTable, L, U);
  }
}

void S_GRAYSCALE_vRecalulateGrayScaleTableDirect(GRAYSCALE_TABLE* pTable, POST_PROCESS_MODE ePostProcessMode,
                                                 U8 u8LowerClip, U8 u8UpperClip, U8 u8WhiteLineLevel) {
  pTable->ePostProcessMode = ePostProcessMode;
  if (ePostProcessMode == POST_PROCESS_SIDESCAN) {
    S_GRAYSCALE_vCreateSideScanTable(pTable->acColor, GRAYSCALE_IMAGING_LEVELS, u8LowerClip, u8UpperClip, 10, 10);
  } else if (ePostProcessMode == POST_PROCESS_WHITE_LINE) {
    vBuildWhiteLine(pTable, u8LowerClip, u8UpperClip, u8WhiteLineLevel);
  } else {
    vBuildStandard(pTable, u8LowerClip, u8UpperClip);
  }
}

namespace {

// Colours the first u32Coloured samples through the table moved by the gain.
typedef void (*COLOUR_FN)(const U8* pu8In, COLOR* pcolOut, U32 u32Coloured, const COLOR* pcolTable, S8 s8Gain);

void vColourPlain(const U8* pu8In, COLOR* pcolOut, U32 u32Coloured, const COLOR* pcolTable, S8 s8Gain) {
  // With a gain the table is moved once, so the column takes one lookup per
  // sample either way; a zero sample keeps the colour of 0.
  const COLOR* pcolLookup = pcolTable;
  std::array<COLOR, 256> acGained;
  if (s8Gain != 0) {
    acGained[0] = pcolTable[0];
    for (S32 v = 1; v < 256; ++v) acGained[static_cast<U32>(v)] = pcolTable[std::clamp(v + s8Gain, 0, 255)];
    pcolLookup = acGained.data();
  }
  // Eight samples a pass, their colours stored as two 64-bit words.
  static_assert(std::endian::native == std::endian::little);
  U32 i = 0;
  for (; i + 8 <= u32Coloured; i += 8) {
    U64 u64In;
    memcpy(&u64In, pu8In + i, 8);
    const U64 lo = static_cast<U64>(pcolLookup[u64In & 0xFF]) |
                   static_cast<U64>(pcolLookup[(u64In >> 8) & 0xFF]) << 16 |
                   static_cast<U64>(pcolLookup[(u64In >> 16) & 0xFF]) << 32 |
                   static_cast<U64>(pcolLookup[(u64In >> 24) & 0xFF]) << 48;
    const U64 hi =
        static_cast<U64>(pcolLookup[(u64In >> 32) & 0xFF]) | static_cast<U64>(pcolLookup[(u64In >> 40) & 0xFF]) << 16 |
        static_cast<U64>(pcolLookup[(u64In >> 48) & 0xFF]) << 32 | static_cast<U64>(pcolLookup[u64In >> 56]) << 48;
    memcpy(pcolOut + i, &lo, 8);
    memcpy(pcolOut + i + 4, &hi, 8);
  }
  for (; i < u32Coloured; ++i) pcolOut[i] = pcolLookup[pu8In[i]];
}

#ifdef S_GRAYSCALE_X86
// The byte-permute path holds the 256 colours in eight registers: their low
// bytes in four (64 colours each) and their high bytes in four. A two-register
// permute looks up 128 entries for 64 samples at once; the sample's top bit
// picks the half. The two result bytes are then interleaved into colours.
#define S_GRAYSCALE_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

struct VBMI_INDICES {
  alignas(64) U8 au8Even[64];    // bytes 0, 2, ..., 126 of two registers: 64 colours' low bytes
  alignas(64) U8 au8Odd[64];     // bytes 1, 3, ..., 127: their high bytes
  alignas(64) U8 au8Spread[64];  // lane k takes samples 8k to 8k + 7 and 32 + 8k to 32 + 8k + 7,
                                 // so the in-lane unpacks give colours in sample order
  alignas(64) U8 au8Values[64];  // 0 to 63
};

constexpr VBMI_INDICES sMakeVbmiIndices() {
  VBMI_INDICES x{};
  for (U32 j = 0; j < 64; ++j) {
    x.au8Even[j] = static_cast<U8>(2 * j);
    x.au8Odd[j] = static_cast<U8>(2 * j + 1);
    x.au8Values[j] = static_cast<U8>(j);
    const U32 u32Lane = j / 16, u32Byte = j % 16;
    x.au8Spread[j] = static_cast<U8>(u32Byte < 8 ? 8 * u32Lane + u32Byte : 32 + 8 * u32Lane + u32Byte - 8);
  }
  return x;
}
constexpr VBMI_INDICES s_sVbmiIndices = sMakeVbmiIndices();

// Bytes of a 256-entry plane held in four registers, for 64 indices.
S_GRAYSCALE_VBMI inline __m512i mLookupPlane(const __m512i aPlane[4], __m512i mIndex, __mmask64 kUpperHalf) {
  const __m512i mLower = _mm512_permutex2var_epi8(aPlane[0], mIndex, aPlane[1]);
  const __m512i mUpper = _mm512_permutex2var_epi8(aPlane[2], mIndex, aPlane[3]);
  return _mm512_mask_blend_epi8(kUpperHalf, mLower, mUpper);
}

S_GRAYSCALE_VBMI void vColourVbmi(const U8* pu8In, COLOR* pcolOut, U32 u32Coloured, const COLOR* pcolTable, S8 s8Gain) {
  // The planes come from the table at every call: a rebuild between calls
  // shows in the next column, and the split costs a few permutes.
  const __m512i mEven = _mm512_load_si512(s_sVbmiIndices.au8Even);
  const __m512i mOdd = _mm512_load_si512(s_sVbmiIndices.au8Odd);
  __m512i aLow[4], aHigh[4];
  for (U32 j = 0; j < 4; ++j) {
    const __m512i mFirst = _mm512_loadu_si512(pcolTable + 64 * j);
    const __m512i mSecond = _mm512_loadu_si512(pcolTable + 64 * j + 32);
    aLow[j] = _mm512_permutex2var_epi8(mFirst, mEven, mSecond);
    aHigh[j] = _mm512_permutex2var_epi8(mFirst, mOdd, mSecond);
  }
  if (s8Gain != 0) {
    // The planes are moved once: value v takes the colour of v + gain held
    // within 0 to 255, and value 0 keeps its own.
    const S32 s32Step = s8Gain > 0 ? s8Gain : -static_cast<S32>(s8Gain);  // 1 to 128
    const __m512i mStep = _mm512_set1_epi8(static_cast<char>(s32Step));
    const __m512i mValues = _mm512_load_si512(s_sVbmiIndices.au8Values);
    __m512i aMovedLow[4], aMovedHigh[4];
    for (U32 j = 0; j < 4; ++j) {
      const __m512i mValue = _mm512_add_epi8(mValues, _mm512_set1_epi8(static_cast<char>(64 * j)));
      const __m512i mMoved = s8Gain > 0 ? _mm512_maskz_adds_epu8(_mm512_test_epi8_mask(mValue, mValue), mValue, mStep)
                                        : _mm512_subs_epu8(mValue, mStep);
      const __mmask64 kUpperHalf = _mm512_movepi8_mask(mMoved);
      aMovedLow[j] = mLookupPlane(aLow, mMoved, kUpperHalf);
      aMovedHigh[j] = mLookupPlane(aHigh, mMoved, kUpperHalf);
    }
    for (U32 j = 0; j < 4; ++j) {
      aLow[j] = aMovedLow[j];
      aHigh[j] = aMovedHigh[j];
    }
  }
  const __m512i mSpread = _mm512_load_si512(s_sVbmiIndices.au8Spread);
  U32 i = 0;
  for (; i + 64 <= u32Coloured; i += 64) {
    const __m512i mSamples = _mm512_maskz_permutexvar_epi8(~0ull, mSpread, _mm512_loadu_si512(pu8In + i));
    const __mmask64 kUpperHalf = _mm512_movepi8_mask(mSamples);
    const __m512i mLowBytes = mLookupPlane(aLow, mSamples, kUpperHalf);
    const __m512i mHighBytes = mLookupPlane(aHigh, mSamples, kUpperHalf);
    _mm512_storeu_si512(pcolOut + i, _mm512_unpacklo_epi8(mLowBytes, mHighBytes));
    _mm512_storeu_si512(pcolOut + i + 32, _mm512_unpackhi_epi8(mLowBytes, mHighBytes));
  }
  if (i < u32Coloured) {
    // The last samples under a mask: nothing past the column is read or written.
    const __mmask64 kLeft = (1ull << (u32Coloured - i)) - 1;
    const __m512i mSamples = _mm512_maskz_permutexvar_epi8(~0ull, mSpread, _mm512_maskz_loadu_epi8(kLeft, pu8In + i));
    const __mmask64 kUpperHalf = _mm512_movepi8_mask(mSamples);
    const __m512i mLowBytes = mLookupPlane(aLow, mSamples, kUpperHalf);
    const __m512i mHighBytes = mLookupPlane(aHigh, mSamples, kUpperHalf);
    _mm512_mask_storeu_epi16(pcolOut + i, static_cast<__mmask32>(kLeft), _mm512_unpacklo_epi8(mLowBytes, mHighBytes));
    _mm512_mask_storeu_epi16(pcolOut + i + 32, static_cast<__mmask32>(kLeft >> 32),
                             _mm512_unpackhi_epi8(mLowBytes, mHighBytes));
  }
}
#endif

BOOLEAN bPathAvailable(GRAYSCALE_PATH ePath) {
  switch (ePath) {
    case GRAYSCALE_PATH::PLAIN:
      return TRUE;
    case GRAYSCALE_PATH::AVX512_VBMI:
#ifdef S_GRAYSCALE_X86
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") ? TRUE : FALSE;
#else
      return FALSE;
#endif
  }
  return FALSE;
}

COLOUR_FN pfColourOn(GRAYSCALE_PATH ePath) {
#ifdef S_GRAYSCALE_X86
  if (ePath == GRAYSCALE_PATH::AVX512_VBMI && bPathAvailable(ePath)) return vColourVbmi;
#endif
  (void)ePath;
  return vColourPlain;
}

GRAYSCALE_PATH eBestPath() {
  return bPathAvailable(GRAYSCALE_PATH::AVX512_VBMI) ? GRAYSCALE_PATH::AVX512_VBMI : GRAYSCALE_PATH::PLAIN;
}

// n pixels of one colour, eight at a store where SSE2 is there (the
// compiler leaves a plain fill of 16-bit values one store a pixel).
void vFillColour(COLOR* p, U32 n, COLOR c) {
  U32 i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi16(static_cast<short>(c));
  for (; i + 8 <= n; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
#endif
  for (; i < n; ++i) p[i] = c;
}

void vCategorizeWith(COLOUR_FN pfColour, const U8* pu8ReturnData, COLOR* pCategorizedData, U32 u32Length,
                     const GRAYSCALE_TABLE* pTable, U32 u32BottomBlackStartIndex, S8 s8GainAdjustment) {
  const U32 s = u32BottomBlackStartIndex;
  const U32 m = (pTable->ePostProcessMode == POST_PROCESS_BOTTOM_BLACK && s != 0 && s < u32Length) ? s : u32Length;
  pfColour(pu8ReturnData, pCategorizedData, m, pTable->acColor, s8GainAdjustment);
  vFillColour(pCategorizedData + m, u32Length - m, colEntry(GRAYSCALE_BOTTOM_BLACK_ENTRY));
}

}  // namespace

void S_GRAYSCALE_vCategorize(const U8* pu8ReturnData, COLOR* pCategorizedData, U32 u32Length,
                             const GRAYSCALE_TABLE* pTable, U32 u32BottomBlackStartIndex, S8 s8GainAdjustment) {
  static const COLOUR_FN s_pfColour = pfColourOn(eBestPath());
  vCategorizeWith(s_pfColour, pu8ReturnData, pCategorizedData, u32Length, pTable, u32BottomBlackStartIndex,
                  s8GainAdjustment);
}

BOOLEAN S_GRAYSCALE_bPathAvailable(GRAYSCALE_PATH ePath) { return bPathAvailable(ePath); }

GRAYSCALE_PATH S_GRAYSCALE_eCategorizePath() {
  static const GRAYSCALE_PATH s_ePath = eBestPath();
  return s_ePath;
}

void S_GRAYSCALE_vCategorizeOnPath(GRAYSCALE_PATH ePath, const U8* pu8ReturnData, COLOR* pCategorizedData,
                                   U32 u32Length, const GRAYSCALE_TABLE* pTable, U32 u32BottomBlackStartIndex,
                                   S8 s8GainAdjustment) {
  vCategorizeWith(pfColourOn(ePath), pu8ReturnData, pCategorizedData, u32Length, pTable, u32BottomBlackStartIndex,
                  s8GainAdjustment);
}
