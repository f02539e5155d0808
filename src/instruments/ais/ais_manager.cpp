// AIS sentence decoding: split, field checks, joining and merging into the
// pool; see the header.
//
// AIVDM,2,1,3,B,55P5TL01VIaAL@7WKO@mBplU@<PDhh000000001S;AJ::4A80?4i@E53,0*3E
//   0 part count 1..9   1 part number 1..count   2 sequence id, empty or 0..9
//   3 channel A, B, 1, 2 or empty   4 armoured payload   5 fill bits 0..5
// Every field is checked before the join state changes; a failed sentence
// leaves the pool and the join state as they were.
#include "instruments/ais/ais_manager.h"

#include <cstring>

#include "chartlib/ut_str.h"

namespace ais_manager {

namespace {

constexpr U32 BAD_PART_COUNT = 0x01, BAD_PART_NUMBER = 0x02, BAD_SEQUENCE = 0x04, BAD_CHANNEL = 0x08;
constexpr U32 BAD_FILL_BITS = 0x11, BAD_JOIN = 0x10;
constexpr U32 SPLIT_START = 6, SPLIT_LAST_INDEX = 83, FIELD_CHARS = 63;

// A number field within [lo, hi]; bOk set FALSE otherwise.
U32 u32Number(const char* p, int lo, int hi, bool& bOk) {
  const int n = AISManager::ut_atoi(p);
  bOk = AISManager::ut_NMEAValidNum(p) && n >= lo && n <= hi;
  return bOk ? static_cast<U32>(n) : 0;
}

// ---- field setters ----

void vSetFlag(aisTargetINFO& t, enValFlagIndex e, bool b) { t.validityFlag[e] = b ? TRUE : FALSE; }

U32 setMMSI_LastMsg(aisTargetINFO& t, S32 s32MMSI, S32 s32Type) {
  t.MMSI = static_cast<ULONG>(static_cast<U32>(s32MMSI));
  vSetFlag(t, MMSI_FLAG_INDEX, true);
  t.LastMsg = static_cast<UCHAR>(s32Type);
  switch (s32Type) {
    case 1: case 2: case 3: case 5: case 9: case 18: case 19: case 24:
      vSetFlag(t, LASTMSG_FLAG_INDEX, true);
      return AIS_SUCCESS;
    default:
      return AIS_ERR_MALFORMED;
  }
}

// Rate of turn as ITU-R M.1371 codes it: (raw / 4.733)^2 degrees per minute,
// negative to port, +-127 faster than 5 degrees in 30 s, -128 not available.
void setNavStatus_Rot(aisTargetINFO& t, S32 s32Status, S32 s32RawRot) {
  t.NavStatus = static_cast<enNavStatus>(s32Status & 15);
  vSetFlag(t, NAVSTATUS_FLAG_INDEX, true);
  const S32 r = static_cast<S8>(static_cast<U8>(s32RawRot));
  t.Rot = strRot{};
  if (r == -128) return;
  t.Rot.Right = r > 0 ? TRUE : FALSE;
  if (r == 127 || r == -127) {
    t.Rot.Fast = TRUE;
  } else {
    const double d = r / 4.733;
    t.Rot.Value = d * d;
  }
  vSetFlag(t, ROT_FLAG_INDEX, true);
}

void setSog_PosAccuracy_Cog(aisTargetINFO& t, S32 s32Sog, double dSogScale, S32 s32Acc, S32 s32Cog) {
  if (s32Sog != 1023) {
    t.Sog = s32Sog * dSogScale;
    vSetFlag(t, SOG_FLAG_INDEX, true);
  }
  t.PosAccuracy = s32Acc != 0 ? LOWER_TEN_METERS : GREATER_TEN_METERS;
  vSetFlag(t, POSACC_FLAG_INDEX, true);
  // 3600 is "not available"; above it the code is not used.
  if (s32Cog < 3600) {
    t.Cog = s32Cog * 0.1;
    vSetFlag(t, COG_FLAG_INDEX, true);
  }
}

void setShipPosition(aisTargetINFO& t, S32 s32Lon, S32 s32Lat) {
  constexpr S32 LON_NOT_AVAILABLE = 108600000, LAT_NOT_AVAILABLE = 54600000;
  if (s32Lon == LON_NOT_AVAILABLE || s32Lat == LAT_NOT_AVAILABLE) return;
  t.Latitude = s32Lat / 600000.0;
  t.Longitude = s32Lon / 600000.0;
  vSetFlag(t, SHIPPOS_FLAG_INDEX, t.Latitude >= -90.0 && t.Latitude <= 90.0 && t.Longitude >= -180.0 &&
                                      t.Longitude <= 180.0);
}

void setTrueHeading(aisTargetINFO& t, S32 s32Heading) {
  t.TrueHeading = static_cast<UINT>(s32Heading);
  vSetFlag(t, TRUEHEAD_FLAG_INDEX, s32Heading < 360);
}

void setUTCSec(aisTargetINFO& t, S32 s32Second) {
  t.TimeStamp_UTCsec = static_cast<UCHAR>(s32Second);
  vSetFlag(t, UTCSEC_FLAG_INDEX, s32Second <= 59);
}

void setAltitude(aisTargetINFO& t, S32 s32Altitude) {
  t.Altitude = static_cast<UINT>(s32Altitude);
  vSetFlag(t, ALTITUDE_FLAG_INDEX, s32Altitude <= 4094);
}

// Clears, copies at most n characters up to NUL, CR or LF; TRUE when any.
bool bCopyText(UCHAR* pDst, U32 u32Size, const char* pSrc) {
  std::memset(pDst, 0, u32Size);
  bool bAny = false;
  for (U32 i = 0; i + 1 < u32Size && pSrc[i] != '\0' && pSrc[i] != '\r' && pSrc[i] != '\n'; ++i) {
    pDst[i] = static_cast<UCHAR>(pSrc[i]);
    bAny = bAny || pSrc[i] != '@';
  }
  return bAny;
}

void setName(aisTargetINFO& t, const char* p) { vSetFlag(t, NAME_FLAG_INDEX, bCopyText(t.Name, sizeof t.Name, p)); }
void setCallSign(aisTargetINFO& t, const char* p) {
  vSetFlag(t, CALLSIGN_FLAG_INDEX, bCopyText(t.CallSign, sizeof t.CallSign, p));
}
void setCallSign_Destination(aisTargetINFO& t, const char* pCall, const char* pDest) {
  setCallSign(t, pCall);
  vSetFlag(t, DEST_FLAG_INDEX, bCopyText(t.Destination, sizeof t.Destination, pDest));
}

void setType_Dimension(aisTargetINFO& t, S32 s32Type, S32 s32Dim) {
  if (s32Type >= 1 && s32Type <= 99) {
    t.ShipType = static_cast<UCHAR>(s32Type);
    vSetFlag(t, SHIPTYPE_FLAG_INDEX, true);
  }
  const U32 u = static_cast<U32>(s32Dim);
  const strDimRefPos d{(u >> 21) & 511u, (u >> 12) & 511u, (u >> 6) & 63u, u & 63u};
  if ((d.DimBow_A != 0 || d.DimStern_B != 0) && (d.DimPort_C != 0 || d.DimStarboard_D != 0)) {
    t.ShipDimension = d;
    vSetFlag(t, SHIPDIM_FLAG_INDEX, true);
  }
}

void setImo_Eta_Draught(aisTargetINFO& t, S32 s32Imo, S32 s32Eta, S32 s32Draught) {
  const U32 u32Imo = static_cast<U32>(s32Imo);
  if (u32Imo >= 1 && u32Imo <= 999999999u) {
    t.IMO = u32Imo;
    vSetFlag(t, IMO_FLAG_INDEX, true);
  }
  const U32 e = static_cast<U32>(s32Eta);
  const U32 u32Min = e & 63u, u32Hour = (e >> 6) & 31u, u32Day = (e >> 11) & 31u, u32Month = (e >> 16) & 15u;
  if (u32Month >= 1 && u32Month <= 12 && u32Day >= 1 && u32Day <= 31 && u32Hour <= 23 && u32Min <= 59) {
    t.Eta.Date = u32Day * 10000u + u32Month * 100u;
    t.Eta.Time = u32Hour * 10000u + u32Min * 100u;
    vSetFlag(t, ETA_FLAG_INDEX, true);
  }
  if (s32Draught != 0) {
    t.Draught = s32Draught * 0.1;
    vSetFlag(t, DRAUGHT_FLAG_INDEX, true);
  }
}

// ---- merging ----

// Copies one field (the group of its flag) from a new record.
void vCopyField(aisTargetINFO& d, const aisTargetINFO& s, U32 f) {
  switch (f) {
    case MMSI_FLAG_INDEX: d.MMSI = s.MMSI; break;
    case LASTMSG_FLAG_INDEX: d.LastMsg = s.LastMsg; break;
    case NAVSTATUS_FLAG_INDEX: d.NavStatus = s.NavStatus; break;
    case ROT_FLAG_INDEX: d.Rot = s.Rot; break;
    case SOG_FLAG_INDEX: d.Sog = s.Sog; break;
    case COG_FLAG_INDEX: d.Cog = s.Cog; break;
    case POSACC_FLAG_INDEX: d.PosAccuracy = s.PosAccuracy; break;
    case SHIPPOS_FLAG_INDEX: d.Latitude = s.Latitude; d.Longitude = s.Longitude; break;
    case SHIPTYPE_FLAG_INDEX: d.ShipType = s.ShipType; break;
    case SHIPDIM_FLAG_INDEX: d.ShipDimension = s.ShipDimension; break;
    case TRUEHEAD_FLAG_INDEX: d.TrueHeading = s.TrueHeading; break;
    case UTCSEC_FLAG_INDEX: d.TimeStamp_UTCsec = s.TimeStamp_UTCsec; break;
    case ALTITUDE_FLAG_INDEX: d.Altitude = s.Altitude; break;
    case NAME_FLAG_INDEX: (void)bCopyText(d.Name, sizeof d.Name, reinterpret_cast<const char*>(s.Name)); break;
    case IMO_FLAG_INDEX: d.IMO = s.IMO; break;
    case DEST_FLAG_INDEX:
      (void)bCopyText(d.Destination, sizeof d.Destination, reinterpret_cast<const char*>(s.Destination));
      break;
    case ETA_FLAG_INDEX: d.Eta = s.Eta; break;
    case CALLSIGN_FLAG_INDEX:
      (void)bCopyText(d.CallSign, sizeof d.CallSign, reinterpret_cast<const char*>(s.CallSign));
      break;
    case DRAUGHT_FLAG_INDEX: d.Draught = s.Draught; break;
    default: break;
  }
}

constexpr U32 B(enValFlagIndex e) { return 1u << e; }
constexpr U32 GROUPS_HEADER = B(MMSI_FLAG_INDEX) | B(LASTMSG_FLAG_INDEX);
constexpr U32 GROUPS_POSITION = B(SOG_FLAG_INDEX) | B(POSACC_FLAG_INDEX) | B(COG_FLAG_INDEX) |
                                B(SHIPPOS_FLAG_INDEX) | B(UTCSEC_FLAG_INDEX);
constexpr U32 GROUPS_123 = GROUPS_HEADER | GROUPS_POSITION | B(NAVSTATUS_FLAG_INDEX) | B(ROT_FLAG_INDEX) |
                           B(TRUEHEAD_FLAG_INDEX);
constexpr U32 GROUPS_5 = GROUPS_HEADER | B(NAME_FLAG_INDEX) | B(SHIPTYPE_FLAG_INDEX) | B(SHIPDIM_FLAG_INDEX) |
                         B(CALLSIGN_FLAG_INDEX) | B(DEST_FLAG_INDEX) | B(IMO_FLAG_INDEX) | B(ETA_FLAG_INDEX) |
                         B(DRAUGHT_FLAG_INDEX);
constexpr U32 GROUPS_9 = GROUPS_HEADER | GROUPS_POSITION | B(ALTITUDE_FLAG_INDEX);
constexpr U32 GROUPS_18 = GROUPS_HEADER | GROUPS_POSITION | B(TRUEHEAD_FLAG_INDEX);
constexpr U32 GROUPS_19 = GROUPS_18 | B(NAME_FLAG_INDEX) | B(SHIPTYPE_FLAG_INDEX) | B(SHIPDIM_FLAG_INDEX);
constexpr U32 GROUPS_24A = GROUPS_HEADER | B(NAME_FLAG_INDEX);
constexpr U32 GROUPS_24B = GROUPS_HEADER | B(CALLSIGN_FLAG_INDEX) | B(SHIPTYPE_FLAG_INDEX) | B(SHIPDIM_FLAG_INDEX);

U32 u32Groups(int nType, int nPart) {
  switch (nType) {
    case 1: case 2: case 3: return GROUPS_123;
    case 5: return GROUPS_5;
    case 9: return GROUPS_9;
    case 18: return GROUPS_18;
    case 19: return GROUPS_19;
    case 24: return nPart == 0 ? GROUPS_24A : GROUPS_24B;
    default: return 0;
  }
}

}  // namespace

// ---- field routines ----

BOOLEAN AISManager::ut_NMEAValidNum(const char* p) {
  if (*p == '-') ++p;
  if (*p < '0' || *p > '9') return FALSE;
  while (*p >= '0' && *p <= '9') ++p;
  if (*p == '.') {
    ++p;
    if (*p < '0' || *p > '9') return FALSE;
    while (*p >= '0' && *p <= '9') ++p;
  }
  return *p == '\0' ? TRUE : FALSE;
}

int AISManager::ut_atoi(const char* p) {
  const bool bNegative = *p == '-';
  if (bNegative) ++p;
  if (*p == '+') ++p;
  if (*p < '0' || *p > '9') return 0;
  long long n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (n < 1000000000000LL) n = n * 10 + (*p - '0');
  }
  if (*p != '\0' || n > 0x7FFFFFFF) return 0;
  return static_cast<int>(bNegative ? -n : n);
}

BOOLEAN AISManager::ut_NMEAValidChannel(const char* p) {
  return (p[0] == 'A' || p[0] == 'B') && p[1] == '\0' ? TRUE : FALSE;
}

int AISManager::ut_strcmp(const char* a, const char* b) { return ::ut_strcmp(a, b); }

U32 AISManager::ais_CopyPartialSentence(const char* src, char* dst) {
  U32 n = 0;
  for (; n < FIELD_CHARS && src[n] != '\0'; ++n) dst[n] = src[n];
  dst[n] = '\0';
  return n;
}

// ---- sentence checks ----

U32 AISManager::ais_ApprovedSentence(const char* p) {
  if (p == nullptr) return AIS_ERR_NO_SENTENCE;
  U32 u32Bang = 0;
  while (u32Bang < 4 && p[u32Bang] != '!' && p[u32Bang] != '\0') ++u32Bang;
  if (u32Bang >= 4 || p[u32Bang] != '!') return AIS_ERR_MALFORMED;
  U8 u8Sum = 0;
  U32 i = u32Bang + 1;
  for (; p[i] != '\0' && p[i] != '*' && p[i] != '\r'; ++i) u8Sum ^= static_cast<U8>(p[i]);
  const U32 u32At = i - u32Bang;
  auto nHex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  if (p[i] == '*' && u32At <= 79 && p[i + 1] != '\0' && p[i + 2] != '\0' && p[i + 3] == '\r' && p[i + 4] == '\n') {
    const int hi = nHex(p[i + 1]), lo = nHex(p[i + 2]);
    return hi >= 0 && lo >= 0 && ((hi << 4) | lo) == u8Sum ? AIS_SUCCESS : AIS_ERR_CHECKSUM;
  }
  if (p[i] == '\r' && u32At <= 82 && p[i + 1] == '\n') return AIS_ERR_NO_CHECKSUM;
  return AIS_ERR_MALFORMED;
}

U32 AISManager::findStringCode(const char* pFormatter, enCode_ais& code) {
  for (const aisStringRow& r : aisString) {
    if (ut_strcmp(pFormatter, r.pcFormatter) == 0) {
      code = r.code;
      return AIS_SUCCESS;
    }
  }
  return AIS_ERR_MALFORMED;
}

U32 AISManager::ais_MsgCheck(const char* pSentence, enCode_ais& code) {
  code = AIS_CODE_NONE;
  const U32 r = ais_ApprovedSentence(pSentence);
  if (r != AIS_SUCCESS && r != AIS_ERR_NO_CHECKSUM) return r;
  const char* pBang = std::strchr(pSentence, '!');
  char acFormatter[4] = {};
  for (U32 i = 0; i < 3; ++i) {
    const char c = pBang[3 + i];
    if (c == ',' || c == '\r' || c == '\0') break;
    acFormatter[i] = c;
  }
  return findStringCode(acFormatter, code);
}

U32 AISManager::ais_GetEncaplsulatedString(char* pSentence, char*& pPayload) {
  enCode_ais code = AIS_CODE_NONE;
  char* pBang = std::strchr(pSentence, '!');
  // "!", talker, formatter and the comma after it at the least.
  if (pBang == nullptr || std::strlen(pBang) < 7) return AIS_ERR_MALFORMED;
  const char acFormatter[4] = {pBang[3], pBang[4], pBang[5], '\0'};
  if (findStringCode(acFormatter, code) != AIS_SUCCESS) return AIS_ERR_MALFORMED;
  U32 u32Commas = code == AIS_CODE_ABM ? 6 : code == AIS_CODE_BBM ? 5 : 4;
  char* p = pBang + 6;  // the comma after the formatter
  for (U32 i = 0; u32Commas > 0; ++i, ++p) {
    if (*p == '\r' || *p == '\0' || (p - pSentence) >= 83) return AIS_ERR_MALFORMED;
    if (*p == ',' && i > 0) --u32Commas;
  }
  pPayload = p;
  return AIS_SUCCESS;
}

// ---- decoding ----

void AISManager::vResetJoin() {
  for (JOIN& j : m_aJoin) j.bUsed = FALSE;
}

AISManager::JOIN* AISManager::pFindJoin(U32 u32Port, U32 u32Sequence, char cChannel) {
  for (JOIN& j : m_aJoin) {
    if (j.bUsed && j.u32Port == u32Port && j.u32Sequence == u32Sequence && j.cChannel == cChannel) return &j;
  }
  return nullptr;
}

AISManager::JOIN* AISManager::pNewJoin(U32 u32Port, U32 u32Sequence, char cChannel) {
  JOIN* p = pFindJoin(u32Port, u32Sequence, cChannel);
  for (JOIN& j : m_aJoin) {
    if (p != nullptr) break;
    if (!j.bUsed) p = &j;
  }
  if (p == nullptr) {
    p = &m_aJoin[0];
    for (JOIN& j : m_aJoin) {
      if (j.u32Age < p->u32Age) p = &j;
    }
  }
  *p = JOIN{TRUE, u32Port, u32Sequence, cChannel, 0, 1, ++m_u32Clock, 0, {}};
  return p;
}

// Adds one checked part; the message when it completes one.
U32 AISManager::u32Join(const aisDataVDM& d, const char* pPayload, U32 u32Port, AISMessage** ppMessage) {
  JOIN* p = d.partNumber == 1 ? pNewJoin(u32Port, d.sequenceId, d.channel)
                              : pFindJoin(u32Port, d.sequenceId, d.channel);
  const U32 u32Length = static_cast<U32>(std::strlen(pPayload));
  if (p == nullptr) return AIS_ERR_FIELD;  // a later part without its first
  if (d.partNumber != p->u32NextPart || d.partCount != (d.partNumber == 1 ? d.partCount : p->u32Count) ||
      p->u32Length + u32Length > JOIN_SIZE) {
    p->bUsed = FALSE;  // out of order, or too long: the partial message goes
    return AIS_ERR_FIELD;
  }
  p->u32Count = d.partCount;
  std::memcpy(p->acPayload + p->u32Length, pPayload, u32Length + 1);
  p->u32Length += u32Length;
  ++p->u32NextPart;
  if (d.partNumber < d.partCount) return AIS_SUCCESS;
  p->bUsed = FALSE;
  *ppMessage = AISReader::ReadAISBlob(p->acPayload, d.fillBits);
  return *ppMessage != nullptr ? AIS_SUCCESS : AIS_ERR_FIELD;
}

U32 AISManager::ais_DecodeSentence(char* pSentence, U32& partCount, U32& partNumber, aisDataVDM& data,
                                   U32 u32Port) {
  data = aisDataVDM{};
  char f[AIS_FIELDS][AIS_FIELD_SIZE];
  ais_MsgBreak(pSentence, f);
  U32 u32Mask = 0;
  bool bOk = false;
  data.partCount = u32Number(f[0], 1, 9, bOk);
  if (!bOk) u32Mask |= BAD_PART_COUNT;
  data.partNumber = u32Number(f[1], 1, 9, bOk);
  if (!bOk || data.partNumber > data.partCount) u32Mask |= BAD_PART_NUMBER;
  if (f[2][0] != '\0') {
    data.sequenceId = u32Number(f[2], 0, 9, bOk);
    if (!bOk) u32Mask |= BAD_SEQUENCE;
  }
  if (ut_NMEAValidChannel(f[3])) {
    data.channel = f[3][0];
  } else if (f[3][0] != '\0') {
    const U32 u32Channel = u32Number(f[3], 1, 2, bOk);
    if (bOk) data.channel = static_cast<char>('0' + u32Channel);
    else u32Mask |= BAD_CHANNEL;
  }
  data.fillBits = u32Number(f[5], 0, 5, bOk);
  if (!bOk) u32Mask |= BAD_FILL_BITS;
  if (u32Mask == 0) {
    partCount = data.partCount;
    partNumber = data.partNumber;
    if (data.partCount == 1) {
      // Another type is no error; a bad character or a short payload is.
      AIS_BITS b;
      if (!AISReader::bUnarmour(f[4], data.fillBits, &b)) {
        u32Mask |= BAD_JOIN;
      } else {
        data.message = AISReader::ReadAISBits(b);
        if (data.message == nullptr && AISReader::bTypeRead(b)) u32Mask |= BAD_JOIN;
      }
    } else if (u32Join(data, f[4], u32Port, &data.message) != AIS_SUCCESS) {
      u32Mask |= BAD_JOIN;
    }
  }
  data.result = u32Mask == 0 ? AIS_SUCCESS : AIS_ERR_FIELD;
  return data.result;
}

U32 AISManager::ais_DecodeSentence(char* pSentence, U32&, U32&, aisDataABM& data) {
  char f[AIS_FIELDS][AIS_FIELD_SIZE];
  ais_MsgBreak(pSentence, f);
  data.result = AIS_SUCCESS;
  return data.result;
}

U32 AISManager::ais_DecodeSentence(char* pSentence, U32&, U32&, aisDataBBM& data) {
  char f[AIS_FIELDS][AIS_FIELD_SIZE];
  ais_MsgBreak(pSentence, f);
  data.result = AIS_SUCCESS;
  return data.result;
}

U32 AISManager::DecodeData(const AISMessage* pMessage, aisTargetINFO& t) {
  for (BOOL& b : t.validityFlag) b = FALSE;
  switch (pMessage->MessageType) {
    case 1: case 2: case 3: {
      const auto& m = *static_cast<const AISClassAPositionReport*>(pMessage);
      const U32 r = setMMSI_LastMsg(t, m.MMSI, m.MessageType);
      setNavStatus_Rot(t, m.NavStatus, m.RateOfTurn);
      setSog_PosAccuracy_Cog(t, m.SOG, 0.1, m.PosAccuracy, m.COG);
      setShipPosition(t, m.Longitude, m.Latitude);
      setTrueHeading(t, m.TrueHeading);
      setUTCSec(t, m.TimeStamp);
      return r;
    }
    case 5: {
      const auto& m = *static_cast<const AISClassAExtendedPositionReport*>(pMessage);
      const U32 r = setMMSI_LastMsg(t, m.MMSI, m.MessageType);
      setName(t, m.Name);
      setType_Dimension(t, m.ShipType, m.Dimension);
      setCallSign_Destination(t, m.CallSign, m.Destination);
      setImo_Eta_Draught(t, m.IMO, m.ETA, m.Draught);
      return r;
    }
    case 9: {
      // Aircraft speed comes in whole knots.
      const auto& m = *static_cast<const AISAircraftPositionReport*>(pMessage);
      const U32 r = setMMSI_LastMsg(t, m.MMSI, m.MessageType);
      setSog_PosAccuracy_Cog(t, m.SOG, 1.0, m.PosAccuracy, m.COG);
      setShipPosition(t, m.Longitude, m.Latitude);
      setUTCSec(t, m.TimeStamp);
      setAltitude(t, m.Altitude);
      return r;
    }
    case 18: {
      const auto& m = *static_cast<const AISClassBPositionReport*>(pMessage);
      const U32 r = setMMSI_LastMsg(t, m.MMSI, m.MessageType);
      setSog_PosAccuracy_Cog(t, m.SOG, 0.1, m.PosAccuracy, m.COG);
      setShipPosition(t, m.Longitude, m.Latitude);
      setTrueHeading(t, m.TrueHeading);
      setUTCSec(t, m.TimeStamp);
      return r;
    }
    case 19: case 24: {
      const auto& m = *static_cast<const AISClassBExtendedPositionReport*>(pMessage);
      const U32 r = setMMSI_LastMsg(t, m.MMSI, m.MessageType);
      if (m.MessageType == 19) {
        setSog_PosAccuracy_Cog(t, m.SOG, 0.1, m.PosAccuracy, m.COG);
        setShipPosition(t, m.Longitude, m.Latitude);
        setTrueHeading(t, m.TrueHeading);
        setUTCSec(t, m.TimeStamp);
        setName(t, m.Name);
        setType_Dimension(t, m.ShipType, m.Dimension);
      } else if (m.PartNumber == 0) {
        setName(t, m.Name);
      } else {
        setCallSign(t, m.CallSign);
        setType_Dimension(t, m.ShipType, m.Dimension);
      }
      return r;
    }
    default:
      return AIS_ERR_MALFORMED;
  }
}

U32 AISManager::UpdateData(int nMessageType, int nPartNumber, aisTargetINFO n, aisTargetINFO& s) {
  const U32 u32Mask = u32Groups(nMessageType, nPartNumber);
  bool bAny = false;
  for (U32 f = 0; f < LAST_VALFLAG_INDEX; ++f) {
    if ((u32Mask & (1u << f)) == 0) continue;
    if (n.validityFlag[f]) {
      vCopyField(s, n, f);
      s.validityFlag[f] = TRUE;
      bAny = true;
    } else {
      s.validityFlag[f] = FALSE;
    }
  }
  return bAny ? AIS_SUCCESS : AIS_NO_CHANGE;
}

AISManager& ais_Manager() {
  static AISManager s_Manager;
  return s_Manager;
}

}  // namespace ais_manager

using ais_manager::AIS_FIELD_SIZE;
using ais_manager::AIS_FIELDS;
using ais_manager::AISManager;

void ais_MsgBreak(const char* pSentence, char fields[][AIS_FIELD_SIZE]) {
  for (U32 i = 0; i < AIS_FIELDS; ++i) fields[i][0] = '\0';
  // Shorter than talker, formatter and comma: no fields.
  for (U32 i = 0; i < ais_manager::SPLIT_START; ++i) {
    if (pSentence[i] == '\0') return;
  }
  U32 u32Field = 0, u32Chars = 0;
  for (U32 i = ais_manager::SPLIT_START; i <= ais_manager::SPLIT_LAST_INDEX; ++i) {
    const char c = pSentence[i];
    if (c == '\0' || c == '*' || c == '\r') break;
    if (c == ',') {
      if (u32Field + 1 >= AIS_FIELDS) break;
      fields[u32Field][u32Chars] = '\0';
      ++u32Field;
      u32Chars = 0;
      continue;
    }
    if (u32Chars == ais_manager::FIELD_CHARS) {
      // A full field loses this character; the rest goes to the next one.
      fields[u32Field][u32Chars] = '\0';
      if (u32Field + 1 >= AIS_FIELDS) break;
      ++u32Field;
      u32Chars = 0;
      continue;
    }
    fields[u32Field][u32Chars++] = c;
  }
  fields[u32Field][u32Chars] = '\0';
}

U32 ais_DecodeVDM(AISPOOL* pPool, U32* pPartCount, U32* pPartNumber, char* pSentence, U32* pReceiveTime,
                  U32 u32Port, UINT* pnTarget) {
  if (pnTarget != nullptr) *pnTarget = AIS_POOL_SIZE;
  if (pPool == nullptr || pSentence == nullptr || pReceiveTime == nullptr) return AIS_ERR_NO_SENTENCE;
  AISManager& m = ais_manager::ais_Manager();
  ais_manager::aisDataVDM d;
  U32 u32Count = 0, u32Number = 0;
  const U32 r = m.ais_DecodeSentence(pSentence, u32Count, u32Number, d, u32Port);
  if (u32Count != 0 && pPartCount != nullptr) *pPartCount = u32Count;
  if (u32Number != 0 && pPartNumber != nullptr) *pPartNumber = u32Number;
  if (r != AIS_SUCCESS || d.message == nullptr) {
    AISReader::Destroy(d.message);
    return r;
  }
  aisTargetINFO t{};
  const U32 u32Decoded = m.DecodeData(d.message, t);
  t.validTarget = u32Decoded == AIS_SUCCESS ? TRUE : FALSE;
  const int nType = d.message->MessageType, nPart = d.message->PartNumber;
  AISReader::Destroy(d.message);
  for (UINT i = 0; i < pPool->NumOfTargets; ++i) {
    ais_DeviceInfo& s = pPool->TargetStruct[i];
    if (s.aisInfo.validityFlag[MMSI_FLAG_INDEX] && s.aisInfo.MMSI == t.MMSI) {
      (void)m.UpdateData(nType, nPart, t, s.aisInfo);
      s.ReceiveLastTime = static_cast<UT_TIMEOFS>(*pReceiveTime);
      if (pnTarget != nullptr) *pnTarget = i;
      return u32Decoded;
    }
  }
  const U32 r2 = ais_InsertTarget(pPool, &t, *pReceiveTime);
  // The pool is ordered by MMSI: the new target sits before the first larger one.
  for (UINT i = 0; r2 == AIS_SUCCESS && pnTarget != nullptr && i < pPool->NumOfTargets; ++i) {
    if (pPool->TargetStruct[i].aisInfo.MMSI == t.MMSI) {
      *pnTarget = i;
      break;
    }
  }
  return r2;
}

U32 ais_DecodeABM(AISPOOL*, U32* pPartCount, U32* pPartNumber, char* pSentence) {
  ais_manager::aisDataABM d{};
  U32 c = 0, n = 0;
  (void)pPartCount, (void)pPartNumber;
  return ais_manager::ais_Manager().ais_DecodeSentence(pSentence, c, n, d);
}

U32 ais_DecodeBBM(AISPOOL*, U32* pPartCount, U32* pPartNumber, char* pSentence) {
  ais_manager::aisDataBBM d{};
  U32 c = 0, n = 0;
  (void)pPartCount, (void)pPartNumber;
  return ais_manager::ais_Manager().ais_DecodeSentence(pSentence, c, n, d);
}

U32 ais_MsgCheck(char* pSentence, enCode_ais* pCode) {
  enCode_ais code = AIS_CODE_NONE;
  const U32 r = AISManager::ais_MsgCheck(pSentence, code);
  if (pCode != nullptr) *pCode = code;
  if (r != AIS_ERR_CHECKSUM) return r;
  char* pPayload = nullptr;
  if (AISManager::ais_GetEncaplsulatedString(pSentence, pPayload) != AIS_SUCCESS) return AIS_ERR_MALFORMED;
  bool bChanged = false;
  for (char* p = pPayload; *p != '\0' && *p != ',' && *p != '\n'; ++p) {
    if (*p == '?') {
      *p = '<';
      bChanged = true;
    }
  }
  if (!bChanged) return r;
  const U32 r2 = AISManager::ais_MsgCheck(pSentence, code);
  if (pCode != nullptr) *pCode = code;
  return r2 == AIS_ERR_NO_CHECKSUM ? AIS_SUCCESS : r2;
}
