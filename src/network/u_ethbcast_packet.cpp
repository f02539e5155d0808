// Decoding of the gateway's data-item datagram, field by field.
#include "network/u_ethbcast_packet.h"

#include <cmath>
#include <cstring>

#include "runtime/u_crc16.h"

namespace {

U16 u16Le(const U8* pu8) { return static_cast<U16>(pu8[0] | (pu8[1] << 8)); }
U32 u32Le(const U8* pu8) {
  return static_cast<U32>(pu8[0]) | (static_cast<U32>(pu8[1]) << 8) | (static_cast<U32>(pu8[2]) << 16) |
         (static_cast<U32>(pu8[3]) << 24);
}

bool bPositionInRange(U32 u32DataId, U32 u32Value) {
  float f;
  memcpy(&f, &u32Value, sizeof f);
  if (!std::isfinite(f)) return false;
  const float fLimit = u32DataId == ETH_DI_POSITION_1 ? 90.0f : 180.0f;
  return f >= -fLimit && f <= fLimit;
}

}  // namespace

ETH_ITEM_CHECK U_ETHBCAST_eDecode(const U8* pu8, U32 u32Length, ETH_DATA_ITEM* pItem) {
  if (pu8 == nullptr || u32Length != ETH_ITEM_PACKET_SIZE) return ETH_ITEM_BAD_SIZE;
  if (u32Le(pu8) != ETH_START_TAG || u32Le(pu8 + ETH_OFF_END_TAG) != ETH_END_TAG) return ETH_ITEM_BAD_TAG;
  U16 u16Crc = 0;
  U_CRC16_vCrc16(&u16Crc, pu8 + ETH_ITEM_CRC_OFFSET, static_cast<U16>(ETH_ITEM_CRC_LEN), TRUE);
  if (u16Crc != u16Le(pu8 + ETH_OFF_CRC)) return ETH_ITEM_BAD_CRC;
  if (pu8[ETH_OFF_VERSION] != ETH_ITEM_VERSION) return ETH_ITEM_BAD_VERSION;
  if (u16Le(pu8 + ETH_OFF_LEN) != ETH_ITEM_CRC_LEN) return ETH_ITEM_BAD_LEN;
  const U32 u32DataId = u32Le(pu8 + ETH_OFF_DATA_ID);
  if (u32DataId > ETH_DATA_ID_MAX) return ETH_ITEM_BAD_ID;
  if (pu8[ETH_OFF_DATA_TYPE] >= NUMBER_OF_DATA_TYPES) return ETH_ITEM_BAD_TYPE;
  const U32 u32Value = u32Le(pu8 + ETH_OFF_VALUE);
  if ((u32DataId == ETH_DI_POSITION_1 || u32DataId == ETH_DI_POSITION_2) && !bPositionInRange(u32DataId, u32Value)) {
    return ETH_ITEM_BAD_POSITION;
  }
  pItem->u8PacketType = pu8[ETH_OFF_PACKET_TYPE];
  pItem->u8SourceType = pu8[ETH_OFF_SOURCE_TYPE];
  pItem->eDataType = static_cast<DATA_TYPE>(pu8[ETH_OFF_DATA_TYPE]);
  pItem->u32Ip = u32Le(pu8 + ETH_OFF_IP);
  pItem->u32Sequence = u32Le(pu8 + ETH_OFF_SEQUENCE);
  pItem->u32Value = u32Value;
  pItem->u32DataId = u32DataId;
  memcpy(pItem->acSourceInfo, pu8 + ETH_OFF_SOURCE_INFO, ETH_SOURCE_INFO_SIZE);
  pItem->acSourceInfo[ETH_SOURCE_INFO_SIZE] = '\0';
  return ETH_ITEM_OK;
}

U32 U_ETHBCAST_u32Serial(const char* pcSourceInfo) {
  const char* pcEnd = pcSourceInfo + strnlen(pcSourceInfo, ETH_SOURCE_INFO_SIZE);
  const char* pc = pcSourceInfo;
  for (int nLine = 0; nLine < 2; ++nLine) {
    pc = static_cast<const char*>(memchr(pc, '\n', static_cast<size_t>(pcEnd - pc)));
    if (pc == nullptr) return 0;
    ++pc;
  }
  U32 u32 = 0;
  // Digits beyond what a U32 holds are not a serial number of this bus.
  for (; pc < pcEnd && *pc >= '0' && *pc <= '9'; ++pc) {
    const U32 u32Digit = static_cast<U32>(*pc - '0');
    if (u32 > (0xFFFFFFFFu - u32Digit) / 10) return 0;
    u32 = u32 * 10 + u32Digit;
  }
  return u32;
}
