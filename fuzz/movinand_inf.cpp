// libFuzzer target: the card's provisioning script (movinand.inf).
// Build: clang++ -std=c++20 -fsanitize=fuzzer,address -Isrc -Isrc/runtime -Isrc/generated fuzz/movinand_inf.cpp
//        with the sources of src/runtime, src/generated and src/platform (and host/).
#include <cstddef>
#include <cstdint>

#include "platform/u_movinand.h"
#include "runtime/h_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  MOVINAND_INF_DATA d;
  if (U_MOVINAND_bParseMovinandText(reinterpret_cast<const char*>(pu8Data), nSize, &d)) {
    H_MEMORY_vFree(d.pFileName);
    H_MEMORY_vFree(d.pSignature);
  }
  return 0;
}
