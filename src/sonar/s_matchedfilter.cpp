// Matched filter. The kernels are the rectangular envelope of the transmitted
// pulse: min(N, 64) equal taps that sum to 128, so a pulse that fills the
// kernel comes out at its own amplitude and shorter echoes are suppressed.
#include "s_matchedfilter.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr MATCHED_FILTER_WEIGHTS BuildWeights() {
  MATCHED_FILTER_WEIGHTS w{};
  for (U32 r = 1; r < MATCHED_FILTER_MAX_PULSE; ++r) {
    const U32 u32Taps = std::min(r + 1, MATCHED_FILTER_TAPS);
    const U32 u32Base = 128 / u32Taps;
    const U32 u32Extra = 128 % u32Taps;  // spread over the middle taps
    const U32 u32First = (u32Taps - u32Extra) / 2;
    for (U32 k = 0; k < u32Taps; ++k) {
      const bool bExtra = k >= u32First && k < u32First + u32Extra;
      w[r][k] = static_cast<S8>(u32Base + (bExtra ? 1 : 0));
    }
  }
  return w;
}

}  // namespace

constinit const MATCHED_FILTER_WEIGHTS as8FilterWeights = BuildWeights();

U32 S_MATCHEDFILTER_u32PulseLength(U32 u32TxFrequencyHertz, U8 u8TxCycles, U8 u8PulseStretchingFactor) {
  if (u32TxFrequencyHertz == 0) return 0;
  const U64 f = u32TxFrequencyHertz;
  const U64 u64N = (1000000ull * u8TxCycles * u8PulseStretchingFactor + 832ull * f) / (1664ull * f);
  return static_cast<U32>(std::min<U64>(u64N, MATCHED_FILTER_MAX_PULSE));
}

void S_MATCHEDFILTER_vFilter(const U8* pu8Input, U8* pu8Output, U32 u32OutLength, U32 u32TxFrequencyHertz,
                             U8 u8TxCycles, U8 u8PulseStretchingFactor) {
  const U32 u32Pulse = S_MATCHEDFILTER_u32PulseLength(u32TxFrequencyHertz, u8TxCycles, u8PulseStretchingFactor);
  if (u32Pulse < 2) {
    if (pu8Input != pu8Output) memmove(pu8Output, pu8Input, u32OutLength);
    return;
  }
  const S8* ps8W = as8FilterWeights[u32Pulse - 1].data();
  for (U32 i = 0; i < u32OutLength; ++i) {
    const U32 u32Taps = std::min(MATCHED_FILTER_TAPS, u32OutLength - i);
    S32 s32Sum = 0;
    for (U32 k = 0; k < u32Taps; ++k) s32Sum += ps8W[k] * pu8Input[i + k];
    pu8Output[i] = s32Sum > 32767 ? 255 : (s32Sum < -127 ? 0 : static_cast<U8>(s32Sum / 128));
  }
}
