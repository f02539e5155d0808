// libFuzzer target: datagrams from the radar antenna unit on port 10001, read
// as the radar server reads them, and the same bytes read as a command frame
// as the unit's stand-in reads them. A kind is read only with all its fields:
// a status from 67 bytes on, a sweep whose sweeps fit the datagram and
// MSG_RADAR_DATA and whose turn has sweeps.
#include <cstdint>
#include <span>

#include "radar/u_radar_server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  const std::span<const U8> d(pData, nSize);
  RADAR_REPLY_FIELDS f{};
  switch (U_RADAR_SERVER_eReadReply(d, &f)) {
    case RADAR_REPLY::STATUS:
      if (nSize < RADAR_STATUS_REPLY_SIZE) __builtin_trap();
      (void)U_RADAR_SERVER_pcRangeIdText(f.Status.au8RangeId[0]);
      break;
    case RADAR_REPLY::SWEEP: {
      const U32 u32Length = U_RADAR_SERVER_u32SweepPacketLength(f.Sweep);
      if (u32Length > nSize || u32Length > RADAR_DATA_MSG_MAX || f.Sweep.u16SweepsPerRotation == 0) __builtin_trap();
      break;
    }
    case RADAR_REPLY::SECTOR:
    case RADAR_REPLY::IP_ADDRESS:
    case RADAR_REPLY::SUBNET_MASK:
      if (nSize < 6) __builtin_trap();
      break;
    case RADAR_REPLY::ERROR: {
      BOOLEAN bImage = FALSE;
      U32 u32Bit = 0;
      if (U_RADAR_SERVER_bErrorBit(f.u8Value, &bImage, &u32Bit) && u32Bit > 4) __builtin_trap();
      break;
    }
    default:
      break;
  }
  RADAR_COMMAND c{};
  if (U_RADAR_SERVER_bReadCommand(d, &c)) {
    U32 u32A = 0, u32B = 0;
    if (U_RADAR_SERVER_bReadOperationRange(c, &u32A, &u32B) && (u32A > 2 || u32B > 0x3FFFF)) __builtin_trap();
    (void)U_RADAR_SERVER_bReadSector(c, &u32A, &u32B);
  }
  return 0;
}
