// AIS message objects and their reader: an armoured payload (6 bits per
// character) becomes one object of the class of its message type, its bit
// fields read as ITU-R M.1371 lays them out. Types 1, 2, 3, 5, 9, 18, 19 and
// 24 are read; any other type, a character outside the armouring alphabet or
// a payload shorter than its type's bit length gives no object. Objects live
// in a block from the pools and go back with AISReader::Destroy. Pure, called
// by the decoder in the NMEA task.
#pragma once

#include "runtime/l_types.h"

class AISMessage {
 public:
  static constexpr int SINGLE_CHAR_BIT = 6;
  AISMessage() : MessageType(0), RepeatIndicator(0), PartNumber(0) {}
  virtual ~AISMessage() = default;
  S32 MessageType;
  S32 RepeatIndicator;
  S32 PartNumber;  // message 24 only
};

class AISClassAPositionReport : public AISMessage {
 public:
  S32 MMSI = 0, SOG = 0, Latitude = 0, Longitude = 0, COG = 0, TrueHeading = 0, CommState = 0;
  S32 NavStatus = 0, RateOfTurn = 0, PosAccuracy = 0, TimeStamp = 0, Regional = 0, Spare = 0, RAIM = 0;
};

class AISClassAExtendedPositionReport : public AISMessage {
 public:
  char Name[21] = {};
  char CallSign[8] = {};
  char Destination[21] = {};
  S32 MMSI = 0, IMO = 0, Dimension = 0, ETA = 0, AISVersion = 0, ShipType = 0, EPFD = 0, Draught = 0;
  S32 DTE = 0, Spare = 0;
};

class AISAircraftPositionReport : public AISMessage {
 public:
  S32 PosAccuracy = 0, TimeStamp = 0, DTE = 0, Spare = 0, Assigned = 0, RAIM = 0, MMSI = 0, Altitude = 0;
  S32 SOG = 0, Longitude = 0, Latitude = 0, COG = 0, Regional = 0, CommState = 0;
};

class AISClassBPositionReport : public AISMessage {
 public:
  S32 MMSI = 0, SOG = 0, Longitude = 0, Latitude = 0, COG = 0, TrueHeading = 0, CommState = 0, Regional = 0;
  S32 PosAccuracy = 0, TimeStamp = 0, Regional2 = 0, Flags = 0;
};

// Messages 19 and 24 (parts A and B).
class AISClassBExtendedPositionReport : public AISMessage {
 public:
  char Name[21] = {};
  char CallSign[8] = {};
  S32 MMSI = 0, SOG = 0, Longitude = 0, Latitude = 0, COG = 0, TrueHeading = 0, Dimension = 0, Regional = 0;
  S32 PosAccuracy = 0, TimeStamp = 0, Regional2 = 0, ShipType = 0, EPFD = 0, RAIM = 0, DTE = 0, Spare = 0;
};

// The de-armoured payload: bit 0 is the most significant bit of the first
// character. Reads beyond the payload give zero bits.
struct AIS_BITS {
  static constexpr U32 MAX_CHARS = 128;
  U8 au8[MAX_CHARS * 6 / 8 + 8];
  U32 u32Bits;
};

class AISReader {
 public:
  // The 6-bit value of one armoured character.
  [[nodiscard]] static constexpr U8 _8Bit_2_6Bit(char c) {
    U32 v = (static_cast<U8>(c) + 40u) & 0xFFu;
    v += v > 128u ? 32u : 40u;
    return static_cast<U8>(v & 0x3Fu);
  }
  // Its inverse: the character of the low 6 bits of a value.
  [[nodiscard]] static constexpr char _6Bit_2_8Bit(char v) {
    const U8 u = static_cast<U8>(v) & 0x3Fu;
    return static_cast<char>(u + (u > 39u ? 56u : 48u));
  }
  // TRUE when the text (up to NUL) is all armouring characters, at most
  // MAX_CHARS; the bits then hold it less the fill bits.
  [[nodiscard]] static BOOLEAN bUnarmour(const char* pPayload, U32 u32FillBits, AIS_BITS* pBits);
  // Unsigned and signed fields of up to 32 bits.
  [[nodiscard]] static U32 u32Field(const AIS_BITS& b, U32 u32First, U32 u32Width);
  [[nodiscard]] static S32 s32Field(const AIS_BITS& b, U32 u32First, U32 u32Width);
  // A text of at most n characters, stopping at the at sign; NUL-terminated.
  static void Read6BitString(const AIS_BITS& b, U32 u32First, U32 u32Chars, char* pOut);

  // The message object of the payload, or none; u32FillBits: bits of the
  // last character that carry nothing.
  [[nodiscard]] static AISMessage* ReadAISBlob(const char* pPayload, U32 u32FillBits);
  [[nodiscard]] static AISMessage* ReadAISBits(const AIS_BITS& b);
  // TRUE when the payload's type (and message-24 part) is one that is read.
  [[nodiscard]] static BOOLEAN bTypeRead(const AIS_BITS& b);
  // Runs the destructor and returns the block to the pools.
  static void Destroy(AISMessage* pMessage);
};
