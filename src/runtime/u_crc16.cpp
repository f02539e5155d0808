// 16-bit CRC in the shift-in form: the byte enters the low end of the register
// and the high byte leaves through the table, so a string's CRC equals the
// CRC-16/XMODEM of the string followed by two zero bytes. Used by the XMODEM
// transfer, the NMEA 2000 receiver and the hashes of shared records.
#include "u_crc16.h"

#include <array>

namespace {

constexpr std::array<U16, 256> s_CRCTab = [] {
  std::array<U16, 256> a{};
  for (U32 i = 0; i < 256; ++i) {
    U32 r = i << 8;
    for (int k = 0; k < 8; ++k) r = (r & 0x8000u) ? ((r << 1) ^ 0x1021u) : (r << 1);
    a[i] = static_cast<U16>(r);
  }
  return a;
}();
static_assert(s_CRCTab[1] == 0x1021 && s_CRCTab[255] == 0x1EF0);

}  // namespace

U16 U_CRC16_u16CrcByte(U8 u8_DataByte, U16 u16_Crc) {
  return static_cast<U16>(((u16_Crc << 8) | u8_DataByte) ^ s_CRCTab[u16_Crc >> 8]);
}

void U_CRC16_vCrc16(U16* u16_Crc, const U8* u8_DataPtr, U16 u16_NumberBytes, BOOLEAN bInitCrcFlag) {
  if (bInitCrcFlag) *u16_Crc = 0;
  U16 u16 = *u16_Crc;
  for (U16 i = 0; i < u16_NumberBytes; ++i) u16 = U_CRC16_u16CrcByte(u8_DataPtr[i], u16);
  *u16_Crc = u16;
}

void U_CRC16_vCrcU16HighLow(U16* u16_Crc, const U16* u16_DataPtr, BOOLEAN bInitCrcFlag) {
  if (bInitCrcFlag) *u16_Crc = 0;
  *u16_Crc = U_CRC16_u16CrcByte(static_cast<U8>(*u16_DataPtr >> 8), *u16_Crc);
  *u16_Crc = U_CRC16_u16CrcByte(static_cast<U8>(*u16_DataPtr), *u16_Crc);
}
