// Word-wise CRC-32 (MPEG-2 form when started from 0xFFFFFFFF). Words are read
// as numbers, so the result does not depend on the byte order of memory. Used
// by the accessory update server and the recorded-track checksums.
#include "u_crcst.h"

#include <array>

namespace {

constexpr std::array<U32, 256> s_au32CrcTable = [] {
  std::array<U32, 256> a{};
  for (U32 i = 0; i < 256; ++i) {
    U32 r = i << 24;
    for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? ((r << 1) ^ 0x04C11DB7u) : (r << 1);
    a[i] = r;
  }
  return a;
}();
static_assert(s_au32CrcTable[1] == 0x04C11DB7u);

inline U32 u32Word(U32 u32Crc, U32 w) {
  for (int k = 0; k < 4; ++k) {
    u32Crc = s_au32CrcTable[((u32Crc ^ (w << (8 * k))) >> 24) & 0xFF] ^ (u32Crc << 8);
  }
  return u32Crc;
}

}  // namespace

U32 U_CRCST_u32Calc(U32 u32Crc, const U32* pu32Data, int nLen) {
  if (nLen <= 0) return u32Crc;
  int i = 0;
  // One odd word first, then two per round.
  if (nLen & 1) u32Crc = u32Word(u32Crc, pu32Data[i++]);
  for (; i < nLen; i += 2) {
    u32Crc = u32Word(u32Crc, pu32Data[i]);
    u32Crc = u32Word(u32Crc, pu32Data[i + 1]);
  }
  return u32Crc;
}
