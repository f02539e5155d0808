// Receive state machine of a serial NMEA port: one pass per byte recognises
// text sentences, u-blox UBX and SiRF binary frames at once, checks each
// frame's checksum and hands complete sentences to the dispatcher. Runs in
// the NMEA task; the framing record is private to its port and lives across
// receive events, so a frame may span any number of them.
//
// Text, as received:        $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47<CR><LF>
//   start "$" or "!"        not stored
//   text, bytes 32 to 126   stored; XOR of its bytes is the checksum
//   "*" and two hex digits  either case; a sentence ended by CR instead has none
//   fits the 150-byte frame with "*", both digits and the terminating NUL:
//   146 bytes of text with a checksum, 149 without
// UBX: B5 62 class id len_lo len_hi payload[len] ck_a ck_b
//   Fletcher sums over class to the end of the payload. NAV-POSLLH (01 02,
//   28 bytes: hAcc in mm at payload 20) and NAV-VELNED (01 12, 36 bytes:
//   velN, velE in cm/s at payload 4 and 8, cAcc in 1e-5 degrees at 32) are
//   evaluated; any other accepted message only marks the receiver present.
// SiRF: A0 A2 len_hi len_lo payload[len] (payload[0] the id) ck_hi ck_lo B0 B3
//   15-bit sum of the payload. Id 41 (Geodetic Navigation Data, EHPE in cm at
//   payload 50) is evaluated; any other id means the receiver talks binary.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "instruments/t_nmea_int.h"
#include "instruments/t_nmea_setup.h"
#include "instruments/t_nmea_net.h"
#include "runtime/h_memory.h"
#include "runtime/l_queue.h"
#include "runtime/system_state.h"

NMEA_RX_COUNTERS g_NMEARxCounters;

namespace {


constexpr int TEXT_MAX_WITH_CHECKSUM = NMEA_FRAME_SIZE - 4;  // "*", two digits, NUL
constexpr int TEXT_MAX_ALONE = NMEA_FRAME_SIZE - 1;          // the NUL
constexpr U8 UBX_SYNC2 = 0x62;
constexpr U8 UBX_CLASS_NAV = 0x01;
constexpr U8 UBX_ID_POSLLH = 0x02;
constexpr U8 UBX_ID_VELNED = 0x12;
constexpr U32 UBX_POSLLH_LENGTH = 28;
constexpr U32 UBX_VELNED_LENGTH = 36;
constexpr int UBX_HEADER = 6;  // sync, class, id, length
constexpr U8 SIRF_SYNC2 = 0xA2;
constexpr U8 SIRF_GEODETIC_ID = 41;
constexpr U16 SIRF_EHPE_OFFSET = 50;  // in the payload
constexpr int SIRF_HEADER = 4;        // sync, length

bool bIsStart(U8 c) { return c == '$' || c == '!'; }

bool bHexValue(U8 c, U8* pu8) {
  if (c >= '0' && c <= '9') {
    *pu8 = static_cast<U8>(c - '0');
  } else if (c >= 'A' && c <= 'F') {
    *pu8 = static_cast<U8>(c - 'A' + 10);
  } else if (c >= 'a' && c <= 'f') {
    *pu8 = static_cast<U8>(c - 'a' + 10);
  } else {
    return false;
  }
  return true;
}

U32 u32LittleEndian(const char* pc) {
  const auto* p = reinterpret_cast<const U8*>(pc);
  return static_cast<U32>(p[0]) | (static_cast<U32>(p[1]) << 8) | (static_cast<U32>(p[2]) << 16) |
         (static_cast<U32>(p[3]) << 24);
}

U32 u32BigEndian(const char* pc) {
  const auto* p = reinterpret_cast<const U8*>(pc);
  return (static_cast<U32>(p[0]) << 24) | (static_cast<U32>(p[1]) << 16) | (static_cast<U32>(p[2]) << 8) |
         static_cast<U32>(p[3]);
}

void vStore(RX_PARSE_INFO& r, U8 c) { r.sSentence[r.nCharCount++] = static_cast<char>(c); }

void vReset(RX_PARSE_INFO& r) { r.eReceiveState = WAITING_DOLLAR; }

void vStartText(RX_PARSE_INFO& r) {
  r.nCharCount = 0;
  r.cRunningChecksum = 0;
  r.eReceiveState = WAITING_STAR;
}

// A complete text sentence: dispatched, or in simulation (and, for one
// without a checksum, at point of sale) only noted.
void vTextComplete(NMEA_PORT_INFO* p, RX_PARSE_INFO& r, bool bChecked) {
  ++g_NMEARxCounters.u32Sentences;
  const U32 u32State = T_NMEA_u32State();
  if (u32State == STATE_SIMULATION || (!bChecked && u32State == STATE_POINT_OF_SALE)) {
    p->bSentenceReceived = TRUE;
  } else {
    T_NMEA_vParseSentence(r.sSentence, p);
  }
}

void vUbxAccepted(NMEA_PORT_INFO* p, const RX_PARSE_INFO& r) {
  ++g_NMEARxCounters.u32UbxMessages;
  p->bSentenceReceived = TRUE;
  if (T_NMEA_u32State() == STATE_SIMULATION) return;
  const U8 u8Class = static_cast<U8>(r.sSentence[2]);
  const U8 u8Id = static_cast<U8>(r.sSentence[3]);
  const char* pcPayload = r.sSentence + UBX_HEADER;
  // Evaluated by class and id together and only at the message's own length,
  // so that nothing is read beyond this frame.
  if (u8Class == UBX_CLASS_NAV && u8Id == UBX_ID_POSLLH && r.u32Length == UBX_POSLLH_LENGTH) {
    const float fError = static_cast<float>(u32LittleEndian(pcPayload + 20)) * 0.001f;
    T_NMEA_vPublishPositionError(p, fError);
    char ac[48];
    const int n = std::snprintf(ac, sizeof ac - 5, "$PUBXEPE,%f*", static_cast<double>(fError));
    if (n > 0) {
      const size_t nText = static_cast<size_t>(n);
      T_NMEA_vChecksumDigits(ac + 1, nText - 2, ac + nText);
      std::memcpy(ac + nText + 2, "\r\n", 3);
      (void)T_NMEA_bSendToNetworkDestinations(ac + 1, p->eSourceID);
    }
  } else if (u8Class == UBX_CLASS_NAV && u8Id == UBX_ID_VELNED && r.u32Length == UBX_VELNED_LENGTH &&
             p->bCalculateCOG) {
    p->bReceivedVELNED = TRUE;
    T_NMEA_vPublishVelocityCourse(p, static_cast<S32>(u32LittleEndian(pcPayload + 4)),
                                  static_cast<S32>(u32LittleEndian(pcPayload + 8)),
                                  static_cast<S32>(u32LittleEndian(pcPayload + 32)));
  }
  T_NMEA_vGPSDetected(p);
}

void vSirfAccepted(NMEA_PORT_INFO* p, const RX_PARSE_INFO& r) {
  ++g_NMEARxCounters.u32SirfMessages;
  p->bBinaryMsgReceived = TRUE;
  const U8 u8Id = static_cast<U8>(r.sSentence[SIRF_HEADER]);
  if (u8Id == SIRF_GEODETIC_ID) {
    // Only a payload that holds the four bytes of the error.
    if (r.u16Length >= SIRF_EHPE_OFFSET + 4) {
      const float fError = static_cast<float>(u32BigEndian(r.sSentence + SIRF_HEADER + SIRF_EHPE_OFFSET)) * 0.01f;
      T_NMEA_vPublishPositionError(p, fError);
    }
  } else if (p->pSerialInfo != nullptr) {
    T_NMEA_vSirfSwitchToNMEA(p->pSerialInfo);
  }
  T_NMEA_vGPSDetected(p);
}

void vUbxSum(RX_PARSE_INFO& r, U8 c) {
  r.cRunningChecksumA = static_cast<U8>(r.cRunningChecksumA + c);
  r.cRunningChecksumB = static_cast<U8>(r.cRunningChecksumB + r.cRunningChecksumA);
}

void vWaitingStart(RX_PARSE_INFO& r, U8 c) {
  if (bIsStart(c)) {
    vStartText(r);
  } else if (c == 0xB5) {
    r.sSentence[0] = static_cast<char>(c);
    r.nCharCount = 1;
    r.cRunningChecksumA = r.cRunningChecksumB = 0;
    r.eReceiveState = WAITING_SCHAR2;
  } else if (c == 0xA0) {
    r.sSentence[0] = static_cast<char>(c);
    r.nCharCount = 1;
    r.u16Length = r.u16RunningChecksum = r.u16GivenChecksum = 0;
    r.eReceiveState = WAITING_NM_SCHAR2;
  }
}

// A byte that does not fit the frame in progress ends it, and is looked at
// again as the possible start of the next frame rather than lost with it.
void vDropAndRestart(RX_PARSE_INFO& r, U8 c) {
  vReset(r);
  vWaitingStart(r, c);
}

void vText(NMEA_PORT_INFO* p, RX_PARSE_INFO& r, U8 c) {
  const int i = r.nCharCount;
  if (c == '\r') {
    r.sSentence[i] = '\0';
    vTextComplete(p, r, false);
    vReset(r);
  } else if (c == '*') {
    if (i > TEXT_MAX_WITH_CHECKSUM) {
      // The digits and the NUL would not fit behind it: dropped.
      ++g_NMEARxCounters.u32Overflows;
      vReset(r);
      return;
    }
    vStore(r, c);
    r.eReceiveState = WAITING_CHECKSUM1;
  } else if (bIsStart(c)) {
    vStartText(r);
  } else if (c >= 32 && c <= 126 && i < TEXT_MAX_ALONE) {
    vStore(r, c);
    r.cRunningChecksum ^= c;
  } else {
    ++(c >= 32 && c <= 126 ? g_NMEARxCounters.u32Overflows : g_NMEARxCounters.u32BadBytes);
    vDropAndRestart(r, c);
  }
}

void vChecksumDigit(NMEA_PORT_INFO* p, RX_PARSE_INFO& r, U8 c) {
  U8 u8 = 0;
  if (!bHexValue(c, &u8)) {
    // Not a digit: a start byte here begins the next sentence instead of
    // being lost as a bad digit of this one.
    ++g_NMEARxCounters.u32ChecksumErrors;
    vDropAndRestart(r, c);
    return;
  }
  vStore(r, c);
  if (r.eReceiveState == WAITING_CHECKSUM1) {
    r.cGivenChecksum = static_cast<U8>(u8 << 4);
    r.eReceiveState = WAITING_CHECKSUM2;
    return;
  }
  r.sSentence[r.nCharCount] = '\0';
  r.cGivenChecksum = static_cast<U8>(r.cGivenChecksum | u8);
  vReset(r);
  if (r.cGivenChecksum == r.cRunningChecksum) {
    vTextComplete(p, r, true);
  } else {
    ++g_NMEARxCounters.u32ChecksumErrors;
  }
}

void vUbx(NMEA_PORT_INFO* p, RX_PARSE_INFO& r, U8 c) {
  const int i = r.nCharCount;
  switch (r.eReceiveState) {
    case WAITING_SCHAR2:
      if (c != UBX_SYNC2) return vDropAndRestart(r, c);
      vStore(r, c);
      r.cRunningChecksumA = r.cRunningChecksumB = 0;
      r.eReceiveState = WAITING_CLASS;
      return;
    case WAITING_CLASS:
      if (c != 0x01 && c != 0x06 && c != 0x0A) return vDropAndRestart(r, c);
      vUbxSum(r, c);
      vStore(r, c);
      r.eReceiveState = WAITING_ID;
      return;
    case WAITING_ID:
      if (c != 0x02 && c != 0x12 && c != 0x0D && c != 0x41) return vDropAndRestart(r, c);
      vUbxSum(r, c);
      vStore(r, c);
      r.u32Length = 0;
      r.eReceiveState = WAITING_LENGTH1;
      return;
    case WAITING_LENGTH1:
      vUbxSum(r, c);
      vStore(r, c);
      r.u32LengthLSW = c;
      r.eReceiveState = WAITING_LENGTH2;
      return;
    case WAITING_LENGTH2:
      vUbxSum(r, c);
      vStore(r, c);
      r.u32Length = r.u32LengthLSW + 256u * c;
      r.eReceiveState = WAITING_PAYLOAD;
      return;
    case WAITING_PAYLOAD: {
      const U32 u32Last = r.u32Length + UBX_HEADER - 1;
      if (static_cast<U32>(i) > u32Last) return vDropAndRestart(r, c);  // a payload of length 0
      vUbxSum(r, c);
      vStore(r, c);
      if (static_cast<U32>(i) == u32Last) r.eReceiveState = WAITING_CHECKSUMA;
      return;
    }
    case WAITING_CHECKSUMA:
      vStore(r, c);
      r.cGivenChecksumA = c;
      if (c == r.cRunningChecksumA) {
        r.eReceiveState = WAITING_CHECKSUMB;
      } else {
        ++g_NMEARxCounters.u32ChecksumErrors;
        vDropAndRestart(r, c);
      }
      return;
    case WAITING_CHECKSUMB:
      vStore(r, c);
      r.cGivenChecksumB = c;
      vReset(r);
      if (c == r.cRunningChecksumB) {
        vUbxAccepted(p, r);
      } else {
        ++g_NMEARxCounters.u32ChecksumErrors;
      }
      return;
    default:
      return vReset(r);
  }
}

void vSirf(NMEA_PORT_INFO* p, RX_PARSE_INFO& r, U8 c) {
  const int i = r.nCharCount;
  switch (r.eReceiveState) {
    case WAITING_NM_SCHAR2:
      if (c != SIRF_SYNC2) return vDropAndRestart(r, c);
      vStore(r, c);
      r.eReceiveState = WAITING_NM_LENGTH1;
      return;
    case WAITING_NM_LENGTH1:
      vStore(r, c);
      r.u16Length = static_cast<U16>(c << 8);
      r.eReceiveState = WAITING_NM_LENGTH2;
      return;
    case WAITING_NM_LENGTH2:
      vStore(r, c);
      r.u16Length = static_cast<U16>(r.u16Length + c);
      r.eReceiveState = WAITING_NM_PAYLOAD;
      return;
    case WAITING_NM_PAYLOAD: {
      const int nLast = r.u16Length + SIRF_HEADER - 1;
      if (i > nLast) return vDropAndRestart(r, c);  // a payload of length 0
      vStore(r, c);
      r.u16RunningChecksum = static_cast<U16>(r.u16RunningChecksum + c);
      if (i == nLast) {
        r.u16RunningChecksum &= 0x7FFF;
        r.eReceiveState = WAITING_NM_CHECKSUM1;
      }
      return;
    }
    case WAITING_NM_CHECKSUM1:
      vStore(r, c);
      r.u16GivenChecksum = static_cast<U16>(c << 8);
      r.eReceiveState = WAITING_NM_CHECKSUM2;
      return;
    case WAITING_NM_CHECKSUM2:
      vStore(r, c);
      r.u16GivenChecksum = static_cast<U16>(r.u16GivenChecksum + c);
      vReset(r);
      if (r.u16GivenChecksum == r.u16RunningChecksum) {
        vSirfAccepted(p, r);
      } else {
        ++g_NMEARxCounters.u32ChecksumErrors;
      }
      return;
    default:
      return vReset(r);
  }
}

}  // namespace

bool T_NMEA_bChecksumRight(const char* pcText, size_t nLength) {
  U8 u8High = 0, u8Low = 0;
  if (nLength < 3 || pcText[nLength - 3] != '*' || !bHexValue(static_cast<U8>(pcText[nLength - 2]), &u8High) ||
      !bHexValue(static_cast<U8>(pcText[nLength - 1]), &u8Low)) {
    return false;
  }
  U8 u8 = 0;
  for (size_t i = 0; i + 3 < nLength; ++i) u8 ^= static_cast<U8>(pcText[i]);
  return u8 == static_cast<U8>(u8High << 4 | u8Low);
}

void T_NMEA_vReceiveElement(NMEA_PORT_INFO* p, U16 u16Element) {
  RX_PARSE_INFO& r = *p->pRxParseInfo;
  if ((u16Element & 0x0F00) != 0) {
    vReset(r);
    return;
  }
  const U8 c = static_cast<U8>(u16Element & 0xFF);
  if (r.nCharCount > NMEA_FRAME_SIZE - 1 && r.eReceiveState != WAITING_DOLLAR) {
    ++g_NMEARxCounters.u32Overflows;
    vReset(r);
  }
  switch (r.eReceiveState) {
    case WAITING_DOLLAR:
      vWaitingStart(r, c);
      break;
    case WAITING_STAR:
      vText(p, r, c);
      break;
    case WAITING_CHECKSUM1:
    case WAITING_CHECKSUM2:
      vChecksumDigit(p, r, c);
      break;
    case WAITING_NM_SCHAR2:
    case WAITING_NM_LENGTH1:
    case WAITING_NM_LENGTH2:
    case WAITING_NM_PAYLOAD:
    case WAITING_NM_CHECKSUM1:
    case WAITING_NM_CHECKSUM2:
      vSirf(p, r, c);
      break;
    default:
      vUbx(p, r, c);
      break;
  }
}

void T_NMEA_vHandleReceive(BOOLEAN bIgnoreInput, NMEA_PORT_INFO* p) {
  if (p == nullptr || p->pSerialInfo == nullptr) return;
  const QUEUE q = p->pSerialInfo->RxDataQueue;
  U16 u16 = 0;
  if (bIgnoreInput && T_NMEA_u32State() != STATE_SIMULATION) {
    while (L_QUEUE_Get(q, &u16) == lsSUCCESS) {
    }
    return;
  }
  if (p->pRxParseInfo == nullptr) {
    p->pRxParseInfo = static_cast<RX_PARSE_INFO*>(H_MEMORY_pvMalloc(sizeof(RX_PARSE_INFO)));
    std::memset(p->pRxParseInfo, 0, sizeof(RX_PARSE_INFO));
  }
  p->bDataReceived = TRUE;
  while (L_QUEUE_Get(q, &u16) == lsSUCCESS) T_NMEA_vReceiveElement(p, u16);
}

void T_NMEA_vPublishVelocityCourse(NMEA_PORT_INFO* p, S32 s32North, S32 s32East, S32 s32CourseAccuracy) {
  const float fNorth = static_cast<float>(s32North) * 0.01f;
  const float fEast = static_cast<float>(s32East) * 0.01f;
  const float w = fNorth * fNorth + fEast * fEast;  // speed squared, (m/s)^2
  const float fAccuracy = static_cast<float>(s32CourseAccuracy) * 0.00001f;
  if (w > 0.0001f) {
    float c = std::atan2(fEast, fNorth) * 57.29577951308232f;
    if (c < 0.0f) c += 360.0f;
    // Slower means noisier: the smoothing weight grows as the speed falls.
    float f = 8.0f;
    if (w < 0.010000001f) {
      f = 32.0f;
    } else if (w < 1.0f) {
      f = 16.0f;
    } else if (fAccuracy <= 360.0f) {
      f = 1.0f;
    }
    if (f == 1.0f) {
      p->fLastCOG = c;
    } else {
      const float fLast = p->fLastCOG;
      if (fLast - c > 180.0f) c += 360.0f;
      if (fLast - c < -180.0f) c -= 360.0f;
      float fNew = (c + (f - 1.0f) * fLast) / f;
      if (fNew < 0.0f) fNew += 360.0f;
      if (fNew >= 360.0f) fNew -= 360.0f;
      p->fLastCOG = fNew;
    }
  }
  float fHeading = p->fLastCOG;
  float fCurrent = 0.0f;
  BOOLEAN bValid = FALSE;
  if (w < 0.0625f && H_DATABASE_bFetchFloat(KEY_IHDG, &fCurrent, &bValid) && bValid) fHeading = fCurrent;
  // At the source's own rank: a selected source's override does not apply here.
  T_NMEA_vWriteFloat(KEY_IHDG, fHeading, p->eSourceID, D_HEADING);
}
