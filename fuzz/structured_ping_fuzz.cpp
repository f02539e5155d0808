// libFuzzer target for the structured ping, the body of a sonar message a
// peer may send: the bytes decoded as a body, directly and through the data
// type's routines as the GMSG layer calls them. A body that decodes is
// exactly 63 bytes and its samples, at most 55,000 of them, all within the
// input; encoded again it gives the same bytes back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/h_memory.h"
#include "sonar/t_n_ping_net.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  static const bool s_bInit = [] {
    H_MEMORY_vInit();
    return true;
  }();
  (void)s_bInit;
  // A copy of exactly the input's size, so that a read beyond it is seen.
  std::vector<U8> body(pu8Data, pu8Data + nSize);
  const U32 u32Length = static_cast<U32>(nSize);
  PING_DESCRIPTOR d{};
  const BOOLEAN bDecoded = T_N_PING_bDecodeStructuredPing(body.data(), u32Length, &d);
  if (bDecoded) {
    if (d.u32NumberOfSamples > MAX_SAMPLES_PER_PING || STRUCTURED_PING_FIXED_BYTES + d.u32NumberOfSamples != nSize)
      abort();
    if (d.u32NumberOfSamples != 0 && (d.pu8RawSonarData < body.data() ||
                                      d.pu8RawSonarData + d.u32NumberOfSamples > body.data() + body.size()))
      abort();
    std::vector<U8> again(nSize);
    if (T_N_PING_u32EncodeStructuredPing(&d, again.data(), u32Length) != u32Length) abort();
    // Truth values come back as 0 or 1; every other byte as it was sent.
    const size_t n = d.u32NumberOfSamples;
    for (size_t i = 0; i < nSize; ++i) {
      const bool bTruth = i == 12 + n || i == 25 + n || i == 58 + n;
      if (again[i] != (bTruth ? (body[i] != 0 ? 1 : 0) : body[i])) abort();
    }
  }
  void* pv = nullptr;
  int nRemaining = static_cast<int>(nSize), nDone = 0;
  const int r = DT_PING_DESCRIPTOR.pfDeserialize(&pv, body.data(), &nRemaining, &nDone, &DT_PING_DESCRIPTOR);
  if ((r >= 0) != (bDecoded != FALSE)) abort();
  if (pv != nullptr) (void)DT_PING_DESCRIPTOR.pfDeallocate(pv, TRUE, &DT_PING_DESCRIPTOR);
  return 0;
}
