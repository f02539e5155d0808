// Noise measure over one ping's raw samples.
#include "s_noise.h"

#include <algorithm>

U8 S_NOISE_u8Measure(const PING_DESCRIPTOR* pPing, U8* pu8Max) {
  if (pu8Max != nullptr) *pu8Max = 0;
  const U32 n = std::min(pPing->u32NumberOfSamples, MAX_SAMPLES_PER_PING);
  const U32 u32Period = pPing->u32SamplePeriodMicroSeconds;
  if (n == 0 || u32Period == 0 || pPing->pu8RawSonarData == nullptr) return 0;
  const U32 u32Skip = std::min(n - 1, NOISE_RING_DOWN_US / u32Period);
  const U8* pu8Raw = pPing->pu8RawSonarData;
  U64 u64Sum = 0;
  U8 u8Max = 0;
  for (U32 i = u32Skip; i < n; ++i) {
    u64Sum += pu8Raw[i];
    u8Max = std::max(u8Max, pu8Raw[i]);
  }
  if (pu8Max != nullptr) *pu8Max = u8Max;
  return static_cast<U8>(std::min<U64>(u64Sum / (n - u32Skip), 255));
}
