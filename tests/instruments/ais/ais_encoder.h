// A test encoder of AIS messages: fields written most significant bit first,
// armoured six bits a character, and the payload cut into one or more
// !AIVDM sentences with the fill bits on the last. Random messages of every
// type the decoder reads, with field values that include the "not
// available" codes.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "../nmea_frames.h"

namespace ais_encoder {

class Bits {
 public:
  // Fields wider than 32 bits (spare runs) are zeros above bit 31.
  void Put(uint32_t v, int nWidth) {
    for (int i = nWidth - 1; i >= 0; --i) m_v.push_back(i < 32 ? static_cast<uint8_t>((v >> i) & 1u) : 0u);
  }
  void PutSigned(int32_t v, int nWidth) { Put(static_cast<uint32_t>(v), nWidth); }
  // Six-bit text padded with at signs.
  void PutText(const std::string& s, int nChars) {
    for (int i = 0; i < nChars; ++i) {
      const char c = i < static_cast<int>(s.size()) ? s[static_cast<size_t>(i)] : '@';
      Put(static_cast<uint32_t>(c >= 64 ? c - 64 : c), 6);
    }
  }
  size_t Size() const { return m_v.size(); }
  // The armoured payload and its fill bits.
  std::string Armour(int* pnFill) const {
    std::string s;
    for (size_t i = 0; i < m_v.size(); i += 6) {
      uint32_t v = 0;
      for (size_t k = 0; k < 6; ++k) v = (v << 1) | (i + k < m_v.size() ? m_v[i + k] : 0u);
      s.push_back(static_cast<char>(v < 40 ? v + 48 : v + 56));
    }
    *pnFill = static_cast<int>((6 - m_v.size() % 6) % 6);
    return s;
  }

 private:
  std::vector<uint8_t> m_v;
};

// The payload as nParts sentences (sequence identifier for more than one).
inline std::vector<std::string> Sentences(const std::string& sPayload, int nFill, int nParts, int nSequence,
                                          char cChannel) {
  std::vector<std::string> v;
  const size_t nEach = (sPayload.size() + static_cast<size_t>(nParts) - 1) / static_cast<size_t>(nParts);
  for (int k = 0; k < nParts; ++k) {
    const std::string sPart = sPayload.substr(static_cast<size_t>(k) * nEach, nEach);
    char ac[160];
    std::snprintf(ac, sizeof ac, "AIVDM,%d,%d,%s,%c,%s,%d", nParts, k + 1,
                  nParts > 1 ? std::to_string(nSequence).c_str() : "", cChannel, sPart.c_str(),
                  k + 1 == nParts ? nFill : 0);
    v.push_back(nmea_frames::Sentence(ac, false, '!'));
  }
  return v;
}

// The sentence without "!" and checksum, as the NMEA task hands it on.
inline std::string Body(const std::string& sSentence) {
  return sSentence.substr(1, sSentence.find('*') - 1);
}

class Random {
 public:
  explicit Random(uint32_t u32Seed) : m_g(u32Seed) {}
  uint32_t U(uint32_t lo, uint32_t hi) { return std::uniform_int_distribution<uint32_t>(lo, hi)(m_g); }
  int32_t S(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(m_g); }
  bool Chance(int nPercent) { return U(0, 99) < static_cast<uint32_t>(nPercent); }
  // Letters, digits and inner spaces; never an at sign inside.
  std::string Text(int nMax) {
    static const char acSet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -.";
    std::string s;
    const int n = static_cast<int>(U(0, static_cast<uint32_t>(nMax)));
    for (int i = 0; i < n; ++i) s.push_back(acSet[U(0, sizeof acSet - 2)]);
    if (!s.empty() && s.back() == ' ') s.back() = 'X';  // trailing spaces are trimmed by other decoders
    return s;
  }
  int32_t Lon() { return Chance(10) ? 108600000 : S(-108000000, 108000000); }
  int32_t Lat() { return Chance(10) ? 54600000 : S(-54000000, 54000000); }
  uint32_t Sog() { return Chance(10) ? 1023 : U(0, 1022); }
  uint32_t Cog() { return Chance(10) ? 3600 : U(0, 3599); }
  uint32_t Heading() { return Chance(15) ? 511 : U(0, 359); }
  uint32_t Second() { return U(0, 63); }
  uint32_t Dimension() { return (U(0, 511) << 21) | (U(0, 511) << 12) | (U(0, 63) << 6) | U(0, 63); }
  uint32_t ShipType() { return Chance(15) ? U(100, 255) : U(0, 99); }

 private:
  std::mt19937 m_g;
};

// One message of the type for an MMSI (type 24: nPart 0 or 1).
inline Bits Message(Random& r, uint32_t u32Type, uint32_t u32Mmsi, uint32_t u32Part = 0) {
  Bits b;
  b.Put(u32Type, 6);
  b.Put(r.U(0, 3), 2);
  b.Put(u32Mmsi, 30);
  switch (u32Type) {
    case 1: case 2: case 3:
      b.Put(r.U(0, 15), 4);
      b.PutSigned(r.S(-128, 127), 8);
      b.Put(r.Sog(), 10);
      b.Put(r.U(0, 1), 1);
      b.PutSigned(r.Lon(), 28);
      b.PutSigned(r.Lat(), 27);
      b.Put(r.Cog(), 12);
      b.Put(r.Heading(), 9);
      b.Put(r.Second(), 6);
      b.Put(r.U(0, 2), 2);
      b.Put(0, 3);
      b.Put(r.U(0, 1), 1);
      b.Put(r.U(0, (1u << 19) - 1), 19);
      break;
    case 5:
      b.Put(r.U(0, 3), 2);
      b.Put(r.Chance(10) ? 0 : r.U(1, 999999999), 30);
      b.PutText(r.Text(7), 7);
      b.PutText(r.Text(20), 20);
      b.Put(r.ShipType(), 8);
      b.Put(r.Dimension(), 30);
      b.Put(r.U(0, 8), 4);
      b.Put((r.U(0, 12) << 16) | (r.U(0, 31) << 11) | (r.U(0, 24) << 6) | r.U(0, 60), 20);
      b.Put(r.U(0, 255), 8);
      b.PutText(r.Text(20), 20);
      b.Put(r.U(0, 1), 1);
      b.Put(0, 1);
      break;
    case 9:
      b.Put(r.U(0, 4095), 12);
      b.Put(r.Sog(), 10);
      b.Put(r.U(0, 1), 1);
      b.PutSigned(r.Lon(), 28);
      b.PutSigned(r.Lat(), 27);
      b.Put(r.Cog(), 12);
      b.Put(r.Second(), 6);
      b.Put(0, 8);
      b.Put(r.U(0, 1), 1);
      b.Put(0, 3);
      b.Put(0, 1);
      b.Put(r.U(0, 1), 1);
      b.Put(r.U(0, (1u << 20) - 1), 20);
      break;
    case 18: case 19:
      b.Put(0, 8);
      b.Put(r.Sog(), 10);
      b.Put(r.U(0, 1), 1);
      b.PutSigned(r.Lon(), 28);
      b.PutSigned(r.Lat(), 27);
      b.Put(r.Cog(), 12);
      b.Put(r.Heading(), 9);
      b.Put(r.Second(), 6);
      if (u32Type == 18) {
        b.Put(0, 2);
        b.Put(r.U(0, 127), 7);
        b.Put(r.U(0, (1u << 20) - 1), 20);
      } else {
        b.Put(0, 4);
        b.PutText(r.Text(20), 20);
        b.Put(r.ShipType(), 8);
        b.Put(r.Dimension(), 30);
        b.Put(r.U(0, 8), 4);
        b.Put(r.U(0, 1), 1);
        b.Put(r.U(0, 1), 1);
        b.Put(0, 1);
        b.Put(0, 4);
      }
      break;
    case 24:
      b.Put(u32Part, 2);
      if (u32Part == 0) {
        b.PutText(r.Text(20), 20);
      } else {
        b.Put(r.ShipType(), 8);
        b.PutText("ABC1234", 7);  // vendor
        b.PutText(r.Text(7), 7);
        b.Put(r.Dimension(), 30);
        b.Put(0, 6);
      }
      break;
    default:
      break;
  }
  return b;
}

}  // namespace ais_encoder

namespace ais_encoder {

// A class A position report as the NMEA task hands it over (no "!", no
// checksum): degrees, knots and degrees true.
inline std::string PositionReport(uint32_t u32Mmsi, double dLat, double dLon, double dKnots, double dCog) {
  Bits b;
  b.Put(1, 6), b.Put(0, 2), b.Put(u32Mmsi, 30), b.Put(0, 4), b.PutSigned(-128, 8);
  b.Put(static_cast<uint32_t>(dKnots * 10.0 + 0.5), 10), b.Put(1, 1);
  b.PutSigned(static_cast<int32_t>(std::lround(dLon * 600000.0)), 28);
  b.PutSigned(static_cast<int32_t>(std::lround(dLat * 600000.0)), 27);
  b.Put(static_cast<uint32_t>(dCog * 10.0 + 0.5), 12), b.Put(511, 9), b.Put(60, 6), b.Put(0, 25);
  int nFill = 0;
  const std::string p = b.Armour(&nFill);
  return "AIVDM,1,1,,A," + p + "," + std::to_string(nFill);
}

}  // namespace ais_encoder
