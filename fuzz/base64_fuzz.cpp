// libFuzzer target for the Base64 decoder and validity check, which take text
// from cards and peers. Build and run:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc -Isrc/runtime \
//     fuzz/base64_fuzz.cpp src/runtime/base64.cpp -o /tmp/base64_fuzz && /tmp/base64_fuzz
// Every text decodes without fault and within the decoder's bound; the bytes of
// a text the check accepts survive encoding and decoding again.
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  const std::string sText(reinterpret_cast<const char*>(pu8Data), strnlen(reinterpret_cast<const char*>(pu8Data), nSize));
  int nLen = -1;
  U8* pu8 = BASE64_pu8Decode(sText.c_str(), &nLen);
  if (pu8 == nullptr || nLen < 0 || static_cast<size_t>(nLen) > (sText.size() + 3) / 4 * 3) abort();
  if (BASE64_bIsBase64(sText.c_str()) && nLen > 0) {
    char* pcAgain = BASE64_pcEncode(pu8, nLen);
    if (pcAgain == nullptr) abort();
    int nAgain = -1;
    U8* pu8Again = BASE64_pu8Decode(pcAgain, &nAgain);
    if (nAgain != nLen || memcmp(pu8Again, pu8, static_cast<size_t>(nLen)) != 0) abort();
    free(pu8Again);
    free(pcAgain);
  }
  free(pu8);
  return 0;
}
