// Helpers of the sonar tests: a ping descriptor over test-owned buffers and
// seeded sample data.
#pragma once

#include <random>
#include <vector>

#include "sonar/s_sonar_types.h"

struct TEST_PING {
  std::vector<U8> raw = std::vector<U8>(MAX_SAMPLES_PER_PING, 0);
  std::vector<U8> tvg = std::vector<U8>(MAX_SAMPLES_PER_PING, 0);
  PING_DESCRIPTOR ping{};
  TEST_PING(U32 u32Samples, U32 u32Period, U32 u32Frequency, BEAM beam = BEAM_200) {
    ping.Beam = beam;
    ping.u32NumberOfSamples = u32Samples;
    ping.u32SamplePeriodMicroSeconds = u32Period;
    ping.u32TransmitFrequencyHertz = u32Frequency;
    ping.pu8RawSonarData = raw.data();
    ping.pu8TvgdData = tvg.data();
    ping.u8TransmitCycles = 10;
  }
  TEST_PING(const TEST_PING&) = delete;
  TEST_PING& operator=(const TEST_PING&) = delete;
};

inline std::vector<U8> RandomBytes(size_t n, unsigned seed, U8 u8Max = 255) {
  std::mt19937 rng(seed);
  std::vector<U8> v(n);
  for (auto& b : v) b = static_cast<U8>(rng() % (static_cast<U32>(u8Max) + 1));
  return v;
}
