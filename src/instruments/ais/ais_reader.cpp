// AIS message reader; see the header. Field positions, first bit and width:
//   all: type 0/6, repeat 6/2, MMSI 8/30
//   1-3: status 38/4, turn 42/8, SOG 50/10, accuracy 60, lon 61/28s,
//        lat 89/27s, COG 116/12, heading 128/9, second 137/6   (168 bits)
//   5:   version 38/2, IMO 40/30, call sign 70/7ch, name 112/20ch,
//        type 232/8, dimension 240/30, EPFD 270/4, ETA 274/20,
//        draught 294/8, destination 302/20ch, DTE 422           (424 bits)
//   9:   altitude 38/12, SOG 50/10, then as 1-3 to COG, second 128/6
//   18:  SOG 46/10, accuracy 56, lon 57/28s, lat 85/27s, COG 112/12,
//        heading 124/9, second 133/6                              (168 bits)
//   19:  as 18, name 143/20ch, type 263/8, dimension 271/30      (312 bits)
//   24:  part 38/2; A: name 40/20ch (160 bits); B: type 40/8,
//        call sign 90/7ch, dimension 132/30                       (168 bits)
#include "instruments/ais/ais_reader.h"

#include <cstring>
#include <new>

#include "runtime/h_memory.h"

namespace {

// The shortest payload of each type in bits; message 5 is often sent 4 bits
// short and message 24 part A without its spare byte.
constexpr U32 MIN_BITS_POSITION = 168, MIN_BITS_STATIC = 420, MIN_BITS_CLASS_B_EXT = 312;
constexpr U32 MIN_BITS_24A = 160, MIN_BITS_24B = 162;

template <class T>
T* pNew() {
  void* pv = H_MEMORY_pvMalloc(sizeof(T));
  return new (pv) T();
}

void vReadClassAPositionReport(const AIS_BITS& b, AISClassAPositionReport& m) {
  m.NavStatus = static_cast<S32>(AISReader::u32Field(b, 38, 4));
  m.RateOfTurn = static_cast<S32>(AISReader::u32Field(b, 42, 8));
  m.SOG = static_cast<S32>(AISReader::u32Field(b, 50, 10));
  m.PosAccuracy = static_cast<S32>(AISReader::u32Field(b, 60, 1));
  m.Longitude = AISReader::s32Field(b, 61, 28);
  m.Latitude = AISReader::s32Field(b, 89, 27);
  m.COG = static_cast<S32>(AISReader::u32Field(b, 116, 12));
  m.TrueHeading = static_cast<S32>(AISReader::u32Field(b, 128, 9));
  m.TimeStamp = static_cast<S32>(AISReader::u32Field(b, 137, 6));
  m.Regional = static_cast<S32>(AISReader::u32Field(b, 143, 2));
  m.Spare = static_cast<S32>(AISReader::u32Field(b, 145, 3));
  m.RAIM = static_cast<S32>(AISReader::u32Field(b, 148, 1));
  m.CommState = static_cast<S32>(AISReader::u32Field(b, 149, 19));
}

void vReadClassAExtendedPositionReport(const AIS_BITS& b, AISClassAExtendedPositionReport& m) {
  m.AISVersion = static_cast<S32>(AISReader::u32Field(b, 38, 2));
  m.IMO = static_cast<S32>(AISReader::u32Field(b, 40, 30));
  AISReader::Read6BitString(b, 70, 7, m.CallSign);
  AISReader::Read6BitString(b, 112, 20, m.Name);
  m.ShipType = static_cast<S32>(AISReader::u32Field(b, 232, 8));
  m.Dimension = static_cast<S32>(AISReader::u32Field(b, 240, 30));
  m.EPFD = static_cast<S32>(AISReader::u32Field(b, 270, 4));
  m.ETA = static_cast<S32>(AISReader::u32Field(b, 274, 20));
  m.Draught = static_cast<S32>(AISReader::u32Field(b, 294, 8));
  AISReader::Read6BitString(b, 302, 20, m.Destination);
  m.DTE = static_cast<S32>(AISReader::u32Field(b, 422, 1));
  m.Spare = static_cast<S32>(AISReader::u32Field(b, 423, 1));
}

void vReadAircraftPositionReport(const AIS_BITS& b, AISAircraftPositionReport& m) {
  m.Altitude = static_cast<S32>(AISReader::u32Field(b, 38, 12));
  m.SOG = static_cast<S32>(AISReader::u32Field(b, 50, 10));
  m.PosAccuracy = static_cast<S32>(AISReader::u32Field(b, 60, 1));
  m.Longitude = AISReader::s32Field(b, 61, 28);
  m.Latitude = AISReader::s32Field(b, 89, 27);
  m.COG = static_cast<S32>(AISReader::u32Field(b, 116, 12));
  m.TimeStamp = static_cast<S32>(AISReader::u32Field(b, 128, 6));
  m.Regional = static_cast<S32>(AISReader::u32Field(b, 134, 8));
  m.DTE = static_cast<S32>(AISReader::u32Field(b, 142, 1));
  m.Spare = static_cast<S32>(AISReader::u32Field(b, 143, 3));
  m.Assigned = static_cast<S32>(AISReader::u32Field(b, 146, 1));
  m.RAIM = static_cast<S32>(AISReader::u32Field(b, 147, 1));
  m.CommState = static_cast<S32>(AISReader::u32Field(b, 148, 20));
}

// The position part shared by messages 18 and 19.
template <class T>
void vReadClassBPosition(const AIS_BITS& b, T& m) {
  m.Regional = static_cast<S32>(AISReader::u32Field(b, 38, 8));
  m.SOG = static_cast<S32>(AISReader::u32Field(b, 46, 10));
  m.PosAccuracy = static_cast<S32>(AISReader::u32Field(b, 56, 1));
  m.Longitude = AISReader::s32Field(b, 57, 28);
  m.Latitude = AISReader::s32Field(b, 85, 27);
  m.COG = static_cast<S32>(AISReader::u32Field(b, 112, 12));
  m.TrueHeading = static_cast<S32>(AISReader::u32Field(b, 124, 9));
  m.TimeStamp = static_cast<S32>(AISReader::u32Field(b, 133, 6));
}

void vReadClassBPositionReport(const AIS_BITS& b, AISClassBPositionReport& m) {
  vReadClassBPosition(b, m);
  m.Regional2 = static_cast<S32>(AISReader::u32Field(b, 139, 2));
  m.Flags = static_cast<S32>(AISReader::u32Field(b, 141, 7));
  m.CommState = static_cast<S32>(AISReader::u32Field(b, 148, 20));
}

void vReadClassBExtendedPositionReport(const AIS_BITS& b, AISClassBExtendedPositionReport& m) {
  vReadClassBPosition(b, m);
  m.Regional2 = static_cast<S32>(AISReader::u32Field(b, 139, 4));
  AISReader::Read6BitString(b, 143, 20, m.Name);
  m.ShipType = static_cast<S32>(AISReader::u32Field(b, 263, 8));
  m.Dimension = static_cast<S32>(AISReader::u32Field(b, 271, 30));
  m.EPFD = static_cast<S32>(AISReader::u32Field(b, 301, 4));
  m.RAIM = static_cast<S32>(AISReader::u32Field(b, 305, 1));
  m.DTE = static_cast<S32>(AISReader::u32Field(b, 306, 1));
  m.Spare = static_cast<S32>(AISReader::u32Field(b, 307, 5));
}

void vReadClassBStaticDataReport(const AIS_BITS& b, AISClassBExtendedPositionReport& m) {
  if (m.PartNumber == 0) {
    AISReader::Read6BitString(b, 40, 20, m.Name);
  } else if (m.PartNumber == 1) {
    m.ShipType = static_cast<S32>(AISReader::u32Field(b, 40, 8));
    AISReader::Read6BitString(b, 90, 7, m.CallSign);
    m.Dimension = static_cast<S32>(AISReader::u32Field(b, 132, 30));
  }
}

// Bits a message of the type needs; 0 for a type not read.
U32 u32MinBits(U32 u32Type, U32 u32Part) {
  switch (u32Type) {
    case 1: case 2: case 3: case 9: case 18: return MIN_BITS_POSITION;
    case 5: return MIN_BITS_STATIC;
    case 19: return MIN_BITS_CLASS_B_EXT;
    // Message 24 only has forms A (0) and B (1): nothing to read for others.
    case 24: return u32Part == 0 ? MIN_BITS_24A : u32Part == 1 ? MIN_BITS_24B : 0;
    default: return 0;
  }
}

template <class T>
T* pHeader(T* p, const AIS_BITS& b) {
  p->MessageType = static_cast<S32>(AISReader::u32Field(b, 0, 6));
  p->RepeatIndicator = static_cast<S32>(AISReader::u32Field(b, 6, 2));
  p->MMSI = static_cast<S32>(AISReader::u32Field(b, 8, 30));
  return p;
}

}  // namespace

BOOLEAN AISReader::bUnarmour(const char* pPayload, U32 u32FillBits, AIS_BITS* pBits) {
  std::memset(pBits->au8, 0, sizeof pBits->au8);
  U32 u32Bit = 0;
  for (U32 i = 0; pPayload[i] != '\0'; ++i) {
    const U8 c = static_cast<U8>(pPayload[i]);
    if (i >= AIS_BITS::MAX_CHARS || c < '0' || c > 'w' || (c > 'W' && c < '`')) return FALSE;
    const U32 v = _8Bit_2_6Bit(static_cast<char>(c));
    // Six bits into the big-endian bit string.
    const U32 u32Byte = u32Bit >> 3, u32Shift = u32Bit & 7u;
    const U32 u32Word = v << (10u - u32Shift);
    pBits->au8[u32Byte] |= static_cast<U8>(u32Word >> 8);
    pBits->au8[u32Byte + 1] |= static_cast<U8>(u32Word);
    u32Bit += 6;
  }
  if (u32Bit == 0 || u32FillBits > 5 || u32FillBits > u32Bit) return FALSE;
  pBits->u32Bits = u32Bit - u32FillBits;
  return TRUE;
}

U32 AISReader::u32Field(const AIS_BITS& b, U32 u32First, U32 u32Width) {
  if (u32First >= b.u32Bits) return 0;
  if (u32First + u32Width > b.u32Bits) u32Width = b.u32Bits - u32First;
  // Five bytes hold any 32-bit field at any bit offset.
  const U8* p = b.au8 + (u32First >> 3);
  const U64 u64 = (static_cast<U64>(p[0]) << 32) | (static_cast<U64>(p[1]) << 24) | (static_cast<U64>(p[2]) << 16) |
                  (static_cast<U64>(p[3]) << 8) | p[4];
  const U32 u32Shift = 40u - (u32First & 7u) - u32Width;
  return static_cast<U32>((u64 >> u32Shift) & ((1ull << u32Width) - 1u));
}

S32 AISReader::s32Field(const AIS_BITS& b, U32 u32First, U32 u32Width) {
  const U32 u = u32Field(b, u32First, u32Width);
  const U32 u32Sign = 1u << (u32Width - 1);
  return static_cast<S32>((u ^ u32Sign)) - static_cast<S32>(u32Sign);
}

void AISReader::Read6BitString(const AIS_BITS& b, U32 u32First, U32 u32Chars, char* pOut) {
  U32 n = 0;
  for (; n < u32Chars; ++n) {
    const U32 v = u32Field(b, u32First + n * 6, 6);
    if (v == 0) break;  // the at sign ends the text
    pOut[n] = static_cast<char>(v < 32 ? v + 64 : v);
  }
  pOut[n] = '\0';
}

AISMessage* AISReader::ReadAISBlob(const char* pPayload, U32 u32FillBits) {
  AIS_BITS b;
  if (!bUnarmour(pPayload, u32FillBits, &b)) return nullptr;
  return ReadAISBits(b);
}

AISMessage* AISReader::ReadAISBits(const AIS_BITS& b) {
  const U32 u32Type = u32Field(b, 0, 6);
  const U32 u32Part = u32Field(b, 38, 2);
  const U32 u32Need = u32MinBits(u32Type, u32Part);
  if (u32Need == 0 || b.u32Bits < u32Need) return nullptr;
  switch (u32Type) {
    case 1: case 2: case 3: {
      auto* p = pHeader(pNew<AISClassAPositionReport>(), b);
      vReadClassAPositionReport(b, *p);
      return p;
    }
    case 5: {
      auto* p = pHeader(pNew<AISClassAExtendedPositionReport>(), b);
      vReadClassAExtendedPositionReport(b, *p);
      return p;
    }
    case 9: {
      auto* p = pHeader(pNew<AISAircraftPositionReport>(), b);
      vReadAircraftPositionReport(b, *p);
      return p;
    }
    case 18: {
      auto* p = pHeader(pNew<AISClassBPositionReport>(), b);
      vReadClassBPositionReport(b, *p);
      return p;
    }
    case 19: {
      auto* p = pHeader(pNew<AISClassBExtendedPositionReport>(), b);
      vReadClassBExtendedPositionReport(b, *p);
      return p;
    }
    default: {  // 24
      auto* p = pHeader(pNew<AISClassBExtendedPositionReport>(), b);
      p->PartNumber = static_cast<S32>(u32Part);
      vReadClassBStaticDataReport(b, *p);
      return p;
    }
  }
}

BOOLEAN AISReader::bTypeRead(const AIS_BITS& b) {
  return u32MinBits(u32Field(b, 0, 6), u32Field(b, 38, 2)) != 0 ? TRUE : FALSE;
}

void AISReader::Destroy(AISMessage* pMessage) {
  if (pMessage == nullptr) return;
  pMessage->~AISMessage();
  H_MEMORY_vFree(pMessage);
}
