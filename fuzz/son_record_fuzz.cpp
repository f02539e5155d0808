// libFuzzer target for the sonar recording's ping record parser: the bytes of
// a .SON file read record after record, as playback reads a card. Build and
// run:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc -Isrc/runtime \
//     fuzz/son_record_fuzz.cpp src/platform/t_mmc_sonar_record.cpp -o /tmp/son_record_fuzz \
//     && /tmp/son_record_fuzz
// Every record is read or refused without reading beyond the bytes given; a
// taken header ends within them and never promises more than a ping holds.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/t_mmc_sonar_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  std::span<const U8> bytes(pu8Data, nSize);
  for (int n = 0; n < 64 && !bytes.empty(); ++n) {
    SON_PING_HEADER h;
    size_t nHeader = 0;
    const SON_RECORD_STATUS e = T_MMC_eParsePingHeader(bytes, &h, &nHeader);
    if (e != SON_RECORD_STATUS::OK) {
      if (nHeader != 0) abort();
      bytes = bytes.subspan(1);
      continue;
    }
    if (nHeader > bytes.size() || nHeader > SON_MAX_HEADER_SIZE) abort();
    if (T_MMC_u32SamplesToRead(h) > MAX_SAMPLES_PER_PING) abort();
    const size_t nSamples = T_MMC_u32SamplesToRead(h);
    bytes = bytes.subspan(nHeader + (nSamples < bytes.size() - nHeader ? nSamples : bytes.size() - nHeader));
  }
  return 0;
}
