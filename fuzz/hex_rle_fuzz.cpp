// libFuzzer target for the decoders that may meet outside data: the checked
// hexadecimal decoder (accessory frames, PC-link records) and the checked
// byte and nibble run-length decoders. Build and run:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc -Isrc/ui \
//     fuzz/hex_rle_fuzz.cpp src/ui/u_hex.cpp src/ui/u_rle.cpp src/ui/u_rle_nibble.cpp -o /tmp/hex_rle_fuzz \
//     && /tmp/hex_rle_fuzz
// Every input is accepted or rejected without reading or writing out of bounds;
// accepted hex text encodes back to the same digits (upper case).
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ui/u_hex.h"
#include "ui/u_rle.h"
#include "ui/u_rle_nibble.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  // Hex: the text up to the first NUL, decoded as many bytes as it claims.
  const std::string sText(reinterpret_cast<const char*>(pu8Data), strnlen(reinterpret_cast<const char*>(pu8Data), nSize));
  const U32 u32Bytes = static_cast<U32>(sText.size() / 2);
  std::vector<U8> bytes(u32Bytes + 1);
  if (U_HEX_bToBytes(sText.c_str(), bytes.data(), u32Bytes)) {
    std::string again(2 * u32Bytes, '\0');
    U_HEX_v2ASCII(bytes.data(), again.data(), u32Bytes);
    for (size_t i = 0; i < again.size(); ++i)
      if (again[i] != std::toupper(static_cast<unsigned char>(sText[i]))) abort();
  }
  // Run-length: the raw bytes as coded data, into a bounded output.
  std::vector<U8> out(4096);
  U32 u32Written = 0;
  if (U_RLE_bUncompressChecked(pu8Data, static_cast<U32>(nSize), out.data(), 4096, &u32Written) && u32Written > 4096)
    abort();
  (void)U_RLE_NIBBLE_bDecompressChecked(out.data(), 4096, pu8Data, static_cast<U32>(nSize));
  return 0;
}
