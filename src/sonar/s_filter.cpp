// Per-ping filters and the exponential averages of beams 0 to 3. Integer rules
// throughout, so a replayed recording filters exactly as it did live.
#include "s_filter.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The running averages of beams 0 to 3, owned by the processing task.
U8 s_u8ExponentialAverageData[SONAR_BEAMS][MAX_SAMPLES_PER_PING];

// The 3 x 3 kernels: rows oldest, middle, newest; columns left, centre,
// right. Each sums to 4, the divisor.
constexpr S32 s_as32Kernels[4][3][3] = {
    {{0, 0, 0}, {0, 4, 0}, {0, 0, 0}},
    {{0, -1, 0}, {-1, 8, -1}, {0, -1, 0}},
    {{0, -2, 0}, {-2, 12, -2}, {0, -2, 0}},
    {{0, -3, 0}, {-3, 16, -3}, {0, -3, 0}},
};

// The two-of-two rule: a sample a quarter or more above the previous ping's is
// held at the previous value until it repeats.
inline U8 u8TwoOfTwo(U8 u8Input, U8 u8Previous) {
  return static_cast<U32>(u8Input) < ((5u * u8Previous) >> 2) ? u8Input : u8Previous;
}

}  // namespace

void S_FILTER_vGetExponentialAverageData(U32 u32NumberOfSamples, BEAM Beam, const U8* pu8RawSonarData,
                                         U8* pu8DecayedAverageData, U8 u8AveragingFactor) {
  if (pu8RawSonarData == nullptr || pu8DecayedAverageData == nullptr || u8AveragingFactor <= 1 ||
      u32NumberOfSamples == 0 || Beam >= SONAR_BEAMS) {
    return;
  }
  const U32 n = std::min(u32NumberOfSamples, MAX_SAMPLES_PER_PING);
  const U32 f = u8AveragingFactor;
  // Both divisions by f as tables of the 256 byte values: two lookups a sample.
  std::array<U8, 256> au8Keep, au8Add;
  for (U32 v = 0; v < 256; ++v) {
    au8Keep[v] = static_cast<U8>(((f - 1) * v) / f);
    au8Add[v] = static_cast<U8>(v / f);
  }
  U8* pu8Average = s_u8ExponentialAverageData[Beam];
  for (U32 i = 0; i < n; ++i) {
    const U8 u8New = static_cast<U8>(au8Keep[pu8Average[i]] + au8Add[pu8RawSonarData[i]]);
    pu8DecayedAverageData[i] = u8New;
    pu8Average[i] = u8New;
  }
}

const U8* S_FILTER_pu8ExponentialAverage(BEAM Beam) {
  return Beam < SONAR_BEAMS ? s_u8ExponentialAverageData[Beam] : nullptr;
}

void S_FILTER_vInitExponentialAverageData() {
  memset(s_u8ExponentialAverageData, 0, sizeof(s_u8ExponentialAverageData));
}

void S_FILTER_v2of2Filter(U32 u32NumberOfSamples, const U8* pu8Input, U8* pu8PrevInput, U8* pu8Output) {
  for (U32 i = 0; i < u32NumberOfSamples; ++i) {
    const U8 u8In = pu8Input[i];
    pu8Output[i] = u8TwoOfTwo(u8In, pu8PrevInput[i]);
    pu8PrevInput[i] = u8In;
  }
}

void S_FILTER_vNoiseRemoval(U32 u32NumberOfSamples, const U8* pu8NoiseIn, const U8* pu8FilterIn, U8* pu8FilterOut,
                            U8 u8NoiseLevel) {
  for (U32 i = 0; i < u32NumberOfSamples; ++i) {
    pu8FilterOut[i] = pu8NoiseIn[i] < u8NoiseLevel ? 0 : pu8FilterIn[i];
  }
}

void S_FILTER_vFilterAndNoiseRemoval(U32 u32NumberOfSamples, const U8* pu8RawSonarData, U8* pu8FilteredData,
                                     U8* pu8PreviousRawData, BOOLEAN b2Of2FilterActive, U8 u8BackgroundNoiseLevel) {
  for (U32 i = 0; i < u32NumberOfSamples; ++i) {
    const U8 u8Raw = pu8RawSonarData[i] < u8BackgroundNoiseLevel ? 0 : pu8RawSonarData[i];
    if (b2Of2FilterActive) {
      pu8FilteredData[i] = u8Raw == 0 ? 0 : u8TwoOfTwo(u8Raw, pu8PreviousRawData[i]);
    } else {
      pu8FilteredData[i] = u8Raw;
    }
    pu8PreviousRawData[i] = u8Raw;
  }
}

void S_FILTER_v2D_Flankscope_Filter(U32 u32NumberOfSamples, const U8* pu8In, U8* pu8Out, FILTER_TYPE eFilter,
                                    S32* ps32Line, U8* pu8FilterBuffer, U32 u32PixelsInRow) {
  const U32 n = u32NumberOfSamples;
  const S32 s32Slot = *ps32Line;
  // A row wider than the ring's rows would overrun the caller's ring: copy it.
  if (eFilter == NO_FILTER || eFilter > SHARP_FILTER_1H || n > FILTER_MAX_ROW_PIXELS || n > u32PixelsInRow ||
      s32Slot < 0 || s32Slot > 2) {
    if (pu8In != pu8Out) memmove(pu8Out, pu8In, std::min(n, FILTER_MAX_ROW_PIXELS));
    return;
  }
  U8* pu8Newest = pu8FilterBuffer + static_cast<U32>(s32Slot) * u32PixelsInRow;
  const U8* pu8Middle = pu8FilterBuffer + static_cast<U32>((s32Slot + 2) % 3) * u32PixelsInRow;
  const U8* pu8Oldest = pu8FilterBuffer + static_cast<U32>((s32Slot + 1) % 3) * u32PixelsInRow;
  memcpy(pu8Newest, pu8In, n);
  if (n > 0) {
    const auto& k = s_as32Kernels[eFilter];
    const U8* apRows[3] = {pu8Oldest, pu8Middle, pu8Newest};
    for (U32 c = 1; c + 1 < n; ++c) {
      S32 s32Sum = 0;
      for (U32 r = 0; r < 3; ++r) {
        s32Sum += k[r][0] * apRows[r][c - 1] + k[r][1] * apRows[r][c] + k[r][2] * apRows[r][c + 1];
      }
      pu8Out[c] = s32Sum < 0 ? 0 : (s32Sum >= 1020 ? 255 : static_cast<U8>(s32Sum / 4));
    }
    pu8Out[0] = pu8Middle[0];
    pu8Out[n - 1] = pu8Middle[n - 1];
  }
  *ps32Line = (s32Slot + 1) % 3;
}
