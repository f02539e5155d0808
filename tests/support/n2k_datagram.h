// The NMEA 2000 gateway's data-item datagram as tests and benchmarks send it:
// 96 bytes, little-endian, CRC-16 over bytes 6 to 91, written field by field
// from the wire layout (not with the receiver's decoder).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/u_crc16.h"

namespace n2k_datagram {

using DATAGRAM = std::array<uint8_t, 96>;

inline void PutLe(DATAGRAM& d, size_t nOffset, uint32_t u32, size_t nBytes) {
  for (size_t i = 0; i < nBytes; ++i) d[nOffset + i] = static_cast<uint8_t>(u32 >> (8 * i));
}

// Writes the CRC of bytes 6 to 91 into bytes 4 and 5.
inline void Seal(DATAGRAM& d) {
  U16 u16 = 0;
  U_CRC16_vCrc16(&u16, d.data() + 6, 86, TRUE);
  PutLe(d, 4, u16, 2);
}

// One item: data id, data type, raw value bits and the source text.
inline DATAGRAM Item(uint32_t u32DataId, uint8_t u8DataType, uint32_t u32Value, const std::string& sSource) {
  DATAGRAM d{};
  PutLe(d, 0, 0x45448083, 4);
  PutLe(d, 6, 86, 2);
  d[8] = 1;
  d[11] = u8DataType;
  PutLe(d, 12, 0x0A000001, 4);
  PutLe(d, 20, u32Value, 4);
  PutLe(d, 24, u32DataId, 4);
  memcpy(d.data() + 28, sSource.data(), sSource.size() < 64 ? sSource.size() : 64);
  PutLe(d, 92, 0x45448045, 4);
  Seal(d);
  return d;
}

inline uint32_t FloatBits(float f) {
  uint32_t u;
  memcpy(&u, &f, sizeof u);
  return u;
}

// A position item (129 latitude, 130 longitude) in degrees.
inline DATAGRAM Position(uint32_t u32DataId, float fDegrees, const std::string& sSource) {
  return Item(u32DataId, u32DataId == 129 ? 19 : 20, FloatBits(fDegrees), sSource);
}

// A source text of three lines: name, maker/model/instance, serial.
inline std::string Source(const std::string& sName, uint32_t u32Serial) {
  return sName + "\nMaker,Model,Instance 0\n" + std::to_string(u32Serial);
}

}  // namespace n2k_datagram
