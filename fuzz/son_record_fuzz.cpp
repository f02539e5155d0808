// libFuzzer target for the sonar recording's ping record parser: the bytes of
// a .SON file read record after record, as playback reads a card. Build and
// run:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc -Isrc/runtime \
//     fuzz/son_record_fuzz.cpp src/platform/t_mmc_sonar_record.cpp -o /tmp/son_record_fuzz \
//     && /tmp/son_record_fuzz
// Every record is read or refused without touching memory beyond the sample
// buffer of one ping; a refused record never claims samples.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/t_mmc_sonar_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  static std::vector<U8> s_au8Samples(MAX_SAMPLES_PER_PING);
  if (nSize == 0) return 0;
  std::vector<U8> bytes(pu8Data, pu8Data + nSize);
  FILE* pf = fmemopen(bytes.data(), bytes.size(), "rb");
  if (pf == nullptr) return 0;
  for (int n = 0; n < 64; ++n) {
    SON_PING_HEADER h;
    const SON_RECORD_STATUS e = T_MMC_eReadPingHeader(pf, &h);
    if (e == SON_RECORD_STATUS::STREAM_ERROR) break;
    if (e != SON_RECORD_STATUS::OK) continue;
    const U32 u32Read = T_MMC_u32ReadPingSamples(pf, h.u32NumberOfSamples, s_au8Samples.data());
    if (u32Read > MAX_SAMPLES_PER_PING || u32Read > h.u32NumberOfSamples) abort();
  }
  fclose(pf);
  return 0;
}
