// The NMEA 2000 gateway's broadcast datagram: one data item per 96-byte UDP
// datagram, little-endian, framed by two tags and guarded by a CRC-16 over
// bytes 6 to 91. Decoding checks every field the unit relies on; anything
// else is dropped by the caller and counted.
#pragma once

#include "runtime/h_database.h"
#include "runtime/l_types.h"

constexpr U16 ETHBCAST_PORT = 60000;
constexpr U32 ETH_ITEM_PACKET_SIZE = 96;
// Bytes that the CRC covers (6 to 91), also the value of the len field.
constexpr U32 ETH_ITEM_CRC_OFFSET = 6;
constexpr U32 ETH_ITEM_CRC_LEN = 86;
constexpr U32 ETH_START_TAG = 0x45448083;
constexpr U32 ETH_END_TAG = 0x45448045;
constexpr U8 ETH_ITEM_VERSION = 1;
constexpr U32 ETH_SOURCE_INFO_SIZE = 64;
// The highest data id; the gateway's heartbeat carries it with this value.
constexpr U32 ETH_DATA_ID_MAX = 333;
constexpr U32 ETH_GATEWAY_HEARTBEAT = 0xAA55A55A;
// Field offsets of the data-item datagram.
constexpr U32 ETH_OFF_CRC = 4, ETH_OFF_LEN = 6, ETH_OFF_VERSION = 8, ETH_OFF_PACKET_TYPE = 9,
              ETH_OFF_SOURCE_TYPE = 10, ETH_OFF_DATA_TYPE = 11, ETH_OFF_IP = 12, ETH_OFF_SEQUENCE = 16,
              ETH_OFF_VALUE = 20, ETH_OFF_DATA_ID = 24, ETH_OFF_SOURCE_INFO = 28, ETH_OFF_END_TAG = 92;

// One decoded data item. acSourceInfo holds the 64 bytes as received (compared
// whole) and one NUL after them, so that it is always a terminated text.
struct ETH_DATA_ITEM {
  U8 u8PacketType;
  U8 u8SourceType;
  DATA_TYPE eDataType;
  U32 u32Ip;
  U32 u32Sequence;
  U32 u32Value;
  U32 u32DataId;
  char acSourceInfo[ETH_SOURCE_INFO_SIZE + 1];
};

// Why a datagram was refused, in the order of the checks.
enum ETH_ITEM_CHECK : U8 {
  ETH_ITEM_OK = 0,
  ETH_ITEM_BAD_SIZE,      // not the 96 bytes of a data item
  ETH_ITEM_BAD_TAG,       // start or end tag wrong
  ETH_ITEM_BAD_CRC,
  ETH_ITEM_BAD_VERSION,
  ETH_ITEM_BAD_LEN,       // len field other than 86
  ETH_ITEM_BAD_ID,        // data id above 333
  ETH_ITEM_BAD_TYPE,      // data type outside the known kinds
  ETH_ITEM_BAD_POSITION,  // a position that is not a finite latitude or longitude
  ETH_ITEM_CHECKS
};

// Data ids of the position items.
constexpr U32 ETH_DI_POSITION_1 = 129;  // latitude, degrees
constexpr U32 ETH_DI_POSITION_2 = 130;  // longitude, degrees

// Checks a received datagram and, when it is a data item, decodes it.
[[nodiscard]] ETH_ITEM_CHECK U_ETHBCAST_eDecode(const U8* pu8Datagram, U32 u32Length, ETH_DATA_ITEM* pItem);
// The serial number that begins the third line of a source text; 0 when the
// text has no third line or the line does not begin with a digit.
[[nodiscard]] U32 U_ETHBCAST_u32Serial(const char* pcSourceInfo);
