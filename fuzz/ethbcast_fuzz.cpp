// libFuzzer target: the NMEA 2000 gateway's broadcast datagrams. Each input
// is checked as received, and then framed and sealed (tags, len, version,
// CRC) so that the checks behind the CRC are reached too. An accepted item
// must hold a terminated source text and, for a position, a finite value in
// range; the serial parser must stay inside the 64-byte text.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "network/u_ethbcast_packet.h"
#include "runtime/u_crc16.h"

namespace {

void vCheck(const ETH_DATA_ITEM& item) {
  if (strlen(item.acSourceInfo) > ETH_SOURCE_INFO_SIZE) __builtin_trap();
  if (item.u32DataId > ETH_DATA_ID_MAX || item.eDataType >= NUMBER_OF_DATA_TYPES) __builtin_trap();
  if (item.u32DataId == ETH_DI_POSITION_1 || item.u32DataId == ETH_DI_POSITION_2) {
    float f;
    memcpy(&f, &item.u32Value, sizeof f);
    if (!std::isfinite(f) || std::fabs(f) > 180.0f) __builtin_trap();
  }
  (void)U_ETHBCAST_u32Serial(item.acSourceInfo);
}

void vPutLe(U8* pu8, U32 u32, int nBytes) {
  for (int i = 0; i < nBytes; ++i) pu8[i] = static_cast<U8>(u32 >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  ETH_DATA_ITEM item;
  if (U_ETHBCAST_eDecode(pData, static_cast<U32>(nSize), &item) == ETH_ITEM_OK) vCheck(item);

  U8 au8[ETH_ITEM_PACKET_SIZE] = {};
  memcpy(au8, pData, nSize < sizeof au8 ? nSize : sizeof au8);
  vPutLe(au8, ETH_START_TAG, 4);
  vPutLe(au8 + ETH_OFF_LEN, ETH_ITEM_CRC_LEN, 2);
  au8[ETH_OFF_VERSION] = ETH_ITEM_VERSION;
  vPutLe(au8 + ETH_OFF_END_TAG, ETH_END_TAG, 4);
  U16 u16 = 0;
  U_CRC16_vCrc16(&u16, au8 + ETH_ITEM_CRC_OFFSET, static_cast<U16>(ETH_ITEM_CRC_LEN), TRUE);
  vPutLe(au8 + ETH_OFF_CRC, u16, 2);
  if (U_ETHBCAST_eDecode(au8, sizeof au8, &item) == ETH_ITEM_OK) vCheck(item);

  // The input as an unterminated source text.
  char ac[ETH_SOURCE_INFO_SIZE];
  memset(ac, 'x', sizeof ac);
  memcpy(ac, pData, nSize < sizeof ac ? nSize : sizeof ac);
  (void)U_ETHBCAST_u32Serial(ac);
  return 0;
}
