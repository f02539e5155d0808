// Builders of the three framings as a receiver sends them, from their
// published layouts: NMEA 0183 text with its XOR checksum, u-blox UBX with
// the 8-bit Fletcher sums, SiRF binary with the 15-bit payload sum; and the
// payloads of the messages the NMEA task evaluates.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace nmea_frames {

using BYTES = std::vector<uint8_t>;

// "$" body "*" checksum CR LF.
inline std::string Sentence(const std::string& sBody, bool bLowerCase = false, char cStart = '$') {
  uint8_t u8 = 0;
  for (char c : sBody) u8 ^= static_cast<uint8_t>(c);
  char ac[8];
  std::snprintf(ac, sizeof ac, bLowerCase ? "*%02x\r\n" : "*%02X\r\n", u8);
  return std::string(1, cStart) + sBody + ac;
}

inline BYTES Bytes(const std::string& s) { return BYTES(s.begin(), s.end()); }

inline void vPutLE32(BYTES& v, size_t nAt, uint32_t u) {
  for (int i = 0; i < 4; ++i) v[nAt + i] = static_cast<uint8_t>(u >> (8 * i));
}
inline void vPutBE32(BYTES& v, size_t nAt, uint32_t u) {
  for (int i = 0; i < 4; ++i) v[nAt + i] = static_cast<uint8_t>(u >> (24 - 8 * i));
}

// B5 62 class id length(LE) payload CK_A CK_B; the sums run over class to
// the end of the payload.
inline BYTES Ubx(uint8_t u8Class, uint8_t u8Id, const BYTES& payload) {
  BYTES v = {0xB5, 0x62, u8Class, u8Id, static_cast<uint8_t>(payload.size() & 0xFF),
             static_cast<uint8_t>(payload.size() >> 8)};
  for (uint8_t u : payload) v.push_back(u);
  uint8_t a = 0, b = 0;
  for (size_t i = 2; i < v.size(); ++i) {
    a = static_cast<uint8_t>(a + v[i]);
    b = static_cast<uint8_t>(b + a);
  }
  v.push_back(a);
  v.push_back(b);
  return v;
}

// NAV-POSLLH: 28 bytes, horizontal accuracy (mm) at offset 20.
inline BYTES PosLlh(uint32_t u32HorizontalAccuracyMm) {
  BYTES p(28, 0);
  vPutLE32(p, 20, u32HorizontalAccuracyMm);
  return p;
}

// NAV-VELNED: 36 bytes, north and east velocity (cm/s) at 4 and 8, course
// accuracy (1e-5 degrees) at 32.
inline BYTES VelNed(int32_t s32North, int32_t s32East, uint32_t u32CourseAccuracy) {
  BYTES p(36, 0);
  vPutLE32(p, 4, static_cast<uint32_t>(s32North));
  vPutLE32(p, 8, static_cast<uint32_t>(s32East));
  vPutLE32(p, 32, u32CourseAccuracy);
  return p;
}

// A0 A2 length(BE) payload checksum(BE, 15 bits) B0 B3.
inline BYTES Sirf(const BYTES& payload) {
  BYTES v = {0xA0, 0xA2, static_cast<uint8_t>(payload.size() >> 8), static_cast<uint8_t>(payload.size() & 0xFF)};
  for (uint8_t u : payload) v.push_back(u);
  uint32_t u32Sum = 0;
  for (uint8_t u : payload) u32Sum += u;
  u32Sum &= 0x7FFF;
  v.push_back(static_cast<uint8_t>(u32Sum >> 8));
  v.push_back(static_cast<uint8_t>(u32Sum & 0xFF));
  v.push_back(0xB0);
  v.push_back(0xB3);
  return v;
}

// Message 41, Geodetic Navigation Data: 91 bytes, the id first, estimated
// horizontal position error (cm) at payload offset 50.
inline BYTES Geodetic(uint32_t u32ErrorCm) {
  BYTES p(91, 0);
  p[0] = 41;
  vPutBE32(p, 50, u32ErrorCm);
  return p;
}

// What the NMEA task sends a u-blox receiver to set its sentence rates (per
// navigation solution: RMC, GGA, GSV, GSA; VTG and GLL off), then NAV-POSLLH
// and NAV-VELNED off.
inline std::string UbloxSentenceSet(int nRmc, int nGga, int nGsv, int nGsa) {
  std::string s;
  const std::pair<const char*, int> a[] = {{"RMC", nRmc}, {"GGA", nGga}, {"GSV", nGsv},
                                           {"GSA", nGsa}, {"VTG", 0},    {"GLL", 0}};
  for (const auto& [pc, n] : a) s += Sentence(std::string("PUBX,40,") + pc + ",0," + std::to_string(n) + ",0,0");
  for (uint8_t u8Id : {0x02, 0x12}) {
    const BYTES v = Ubx(0x06, 0x01, {0x01, u8Id, 0, 0, 0, 0});
    s.append(v.begin(), v.end());
  }
  return s;
}

}  // namespace nmea_frames
