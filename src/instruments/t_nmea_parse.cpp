// Sentence dispatch and GPS fix publication. Every complete sentence of any
// port comes here: remote-control and AIS sentences go to their handlers, the
// fix, speed, course, time, heading and rate-of-turn sentences are parsed and
// published at the port's write priority with a 4-second time-out, which is
// how GPS sources compete, and each is copied into the port's gateway record
// for the link box. Runs in the NMEA task; the position and heading
// publication also serve the link-box task from its own thread.
//
// GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
//   1 time (not used)  2-5 latitude ddmm.mmm, N/S, longitude dddmm.mmm, E/W
//   6 fix indicator  7 satellites  8 HDOP  9 altitude  10 its unit
//   11 geoid separation  12 its unit  13 age of differential data
//   14 reference station (up to the "*")
// GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
//   1 time hhmmss  2 status (A valid)  3-6 position  7 speed, knots
//   8 course, degrees true  9 date ddmmyy (UTC)  the rest not used
// A position needs 4 digits before the point of a latitude (5 of a
// longitude), minutes below 60 and a hemisphere letter; a date and time must
// be a real UTC calendar time. Anything else publishes nothing.
#include <pthread.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "chartlib/nv_conv.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "instruments/ais/t_nmea_ais.h"
#include "instruments/t_nmea_int.h"
#include "instruments/t_nmea_sat.h"
#include "instruments/t_nmea_remote.h"
#include "instruments/t_nmea_setup.h"
#include "instruments/t_nmea_net.h"
#include "instruments/t_nmea_remote.h"
#include "instruments/u_nmea_adaptor.h"
#include "nav/t_nav_ais_menu.h"
#include "nav/t_nav_view.h"
#include "nav/u_datum.h"
#include "nav/u_geomag.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_sync.h"
#include "runtime/l_utils.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"

namespace {


constexpr float COURSE_NOT_VALID = 0.0001f;
constexpr U32 NMEA2K_SILENCE_MS = 3000;
constexpr U8 SPEED_SAMPLES = 10;

// ---- task-wide state ----

// A published position: KEY_IPOS points at one of these. Writers fill a slot
// that KEY_IPOS does not name and then point KEY_IPOS at it; a reader that copies
// through T_NMEA_bFetchCurrentPosition sees a whole position by the slot's
// sequence count (odd while it is written).
struct POSITION_SLOT {
  std::atomic<U32> u32Seq{0};
  POSITION Pos{};
};
constexpr size_t POSITION_SLOTS = 8;
std::array<POSITION_SLOT, POSITION_SLOTS> s_aCurPos;
size_t s_nNextSlot = 0;
pthread_mutex_t s_PositionLock = PTHREAD_MUTEX_INITIALIZER;  // the writers: NMEA and link-box tasks

std::atomic<float> s_fMagVar{0.0f};
BOOLEAN s_bAisMenuSetup = FALSE;
std::atomic<BOOLEAN> s_bNMEA2kGPSAlive{FALSE};
U32 u32NMEA2kTimeOut = 0;

// Speed smoothing per class of source.
struct SPEED_RING {
  float afSamples[SPEED_SAMPLES];
  U32 u32Index;     // samples taken
  float fPreCourse;  // last course
};
SPEED_RING SOG_Samples_Network{}, SOG_Samples_External{}, SOG_Samples_Internal{};

// ---- numbers and fields ----

// Decimal text: a sign, digits, a point and digits, up to the first
// character that cannot continue it. *pbNumber tells whether a digit came.
double dDecimal(const char* pc, bool* pbNumber = nullptr) {
  bool bNegative = false;
  if (*pc == '-' || *pc == '+') bNegative = *pc++ == '-';
  U64 u64Mantissa = 0;
  int nScale = 0;
  bool bDigits = false;
  for (; *pc >= '0' && *pc <= '9'; ++pc) {
    bDigits = true;
    if (u64Mantissa < 100000000000000000ull) {
      u64Mantissa = u64Mantissa * 10 + static_cast<U64>(*pc - '0');
    } else {
      --nScale;  // digits beyond a double's precision only scale
    }
  }
  if (*pc == '.') {
    for (++pc; *pc >= '0' && *pc <= '9'; ++pc) {
      bDigits = true;
      if (u64Mantissa < 100000000000000000ull) {
        u64Mantissa = u64Mantissa * 10 + static_cast<U64>(*pc - '0');
        ++nScale;
      }
    }
  }
  if (pbNumber != nullptr) *pbNumber = bDigits;
  static constexpr double s_adPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                         1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
  double d = static_cast<double>(u64Mantissa);
  if (nScale > 0) {
    // Leading zeros of a fraction scale without filling the mantissa.
    d /= nScale < static_cast<int>(std::size(s_adPow10)) ? s_adPow10[nScale] : std::pow(10.0, nScale);
  } else if (nScale < 0) {
    d *= std::pow(10.0, -nScale);
  }
  return bNegative ? -d : d;
}

// The same as a float, held within the float's range.
float fDecimal(const char* pc, bool* pbNumber = nullptr) {
  const double d = dDecimal(pc, pbNumber);
  constexpr double dMax = std::numeric_limits<float>::max();
  return static_cast<float>(d > dMax ? dMax : (d < -dMax ? -dMax : d));
}

// A decimal integer, 0 without one; saturates instead of wrapping.
S32 s32Integer(const char* pc) {
  const double d = dDecimal(pc);
  if (d >= 2147483647.0) return 2147483647;
  if (d <= -2147483648.0) return -2147483647 - 1;
  return static_cast<S32>(d);
}

U32 u32Count(const char* pc) {
  const S32 s = s32Integer(pc);
  return s < 0 ? 0 : static_cast<U32>(s);
}

// The field at *ppc up to its comma, NUL-terminated in place, *ppc moved past
// the comma; null when the text ends inside the field.
char* pcField(char** ppc) {
  char* pcComma = std::strchr(*ppc, ',');
  if (pcComma == nullptr) return nullptr;
  *pcComma = '\0';
  char* pc = *ppc;
  *ppc = pcComma + 1;
  return pc;
}

// The text up to a "*", cut there.
char* pcUpToStar(char* pc) {
  if (char* pcStar = std::strchr(pc, '*')) *pcStar = '\0';
  return pc;
}

bool bDigits(const char* pc, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (pc[i] < '0' || pc[i] > '9') return false;
  }
  return true;
}

int nPair(const char* pc) { return (pc[0] - '0') * 10 + (pc[1] - '0'); }

// Degrees of "ddmm.mmmm" (nDegreeDigits 2) or "dddmm.mmmm" (3): the whole
// part exactly that many digits and two more, minutes below 60.
bool bDegrees(const char* pc, int nDegreeDigits, double* pd) {
  const size_t nWhole = std::strspn(pc, "0123456789");
  if (nWhole != static_cast<size_t>(nDegreeDigits) + 2) return false;
  if (pc[nWhole] != '\0' && (pc[nWhole] != '.' || std::strspn(pc + nWhole + 1, "0123456789") !=
                                                      std::strlen(pc + nWhole + 1))) {
    return false;
  }
  int nDegrees = 0;
  for (int i = 0; i < nDegreeDigits; ++i) nDegrees = nDegrees * 10 + (pc[i] - '0');
  const double dMinutes = dDecimal(pc + nDegreeDigits);
  if (!(dMinutes < 60.0)) return false;
  *pd = nDegrees + dMinutes / 60.0;
  return true;
}

// The four position fields as text: latitude, N/S, longitude, E/W.
bool bPosition(const char* pcLat, const char* pcNS, const char* pcLon, const char* pcEW, POSITION* pPos) {
  double dLat = 0.0, dLon = 0.0;
  if (!bDegrees(pcLat, 2, &dLat)) return false;
  if (std::strcmp(pcNS, "S") == 0) {
    dLat = -dLat;
  } else if (std::strcmp(pcNS, "N") != 0) {
    return false;
  }
  if (!bDegrees(pcLon, 3, &dLon)) return false;
  if (std::strcmp(pcEW, "W") == 0) {
    dLon = -dLon;
  } else if (std::strcmp(pcEW, "E") != 0) {
    return false;
  }
  *pPos = {dLat, dLon};
  return true;
}

// Seconds since 1970-01-01 UTC of a civil date: days from the civil calendar,
// independent of the process's time zone.
U32 u32UtcSeconds(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond) {
  const int y = nYear - (nMonth <= 2 ? 1 : 0);
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (nMonth + (nMonth > 2 ? -3 : 9)) + 2) / 5 + nDay - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const S64 s64Days = static_cast<S64>(era) * 146097 + doe - 719468;
  return static_cast<U32>(s64Days * 86400 + nHour * 3600 + nMinute * 60 + nSecond);
}

int nDaysInMonth(int nYear, int nMonth) {
  static constexpr int s_anDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bLeap = (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
  return nMonth == 2 && bLeap ? 29 : s_anDays[nMonth - 1];
}

// hhmmss, the first six characters digits; a leap second counts.
bool bTime(const char* pc, int* pnSeconds) {
  if (std::strlen(pc) < 6 || !bDigits(pc, 6)) return false;
  const int h = nPair(pc), m = nPair(pc + 2), s = nPair(pc + 4);
  if (h > 23 || m > 59 || s > 60) return false;
  *pnSeconds = h * 3600 + m * 60 + s;
  return true;
}

// ddmmyy of the years 2000 to 2099.
bool bDate(const char* pc, int* pnDay, int* pnMonth, int* pnYear) {
  if (std::strlen(pc) < 6 || !bDigits(pc, 6)) return false;
  const int d = nPair(pc), m = nPair(pc + 2), y = 2000 + nPair(pc + 4);
  if (m < 1 || m > 12 || d < 1 || d > nDaysInMonth(y, m)) return false;
  *pnDay = d;
  *pnMonth = m;
  *pnYear = y;
  return true;
}

// ---- publication helpers ----

bool bWriteFloat(FOURCHARID id, float f, ITEM_PRIORITY prio, DATA_TYPE e) {
  return H_DATABASE_bUpdateEverythingFloat(id, f, prio, e, nullptr, NMEA_ITEM_TIMEOUT_S) == FALSE;
}

void vDetect(NMEA_PORT_INFO* p) { T_NMEA_vGPSDetected(p); }

GATEWAY_GPS_DATA* pGateway(NMEA_PORT_INFO* p) {
  static GATEWAY_GPS_DATA s_Scratch;  // for a port without its record: filled and never sent
  return p->pGatewayGPSData != nullptr ? p->pGatewayGPSData : &s_Scratch;
}

U32 u32PositionTime() {
  U32 u32 = 0;
  // Before any RMC has given a time, the unit's own clock stands in.
  if (!H_DATABASE_bFetchU32(KEY_IDTM, &u32)) u32 = static_cast<U32>(time(nullptr));
  return u32;
}

// Fills a slot that KEY_IPOS does not name and points KEY_IPOS at it. Under the
// position lock.
void vPublishCurrentPosition(double dLat, double dLon, ITEM_PRIORITY prio) {
  void* pvCurrent = nullptr;
  (void)H_DATABASE_bFetchVoidPointer(KEY_IPOS, &pvCurrent);
  POSITION_SLOT* pSlot = &s_aCurPos[s_nNextSlot];
  if (&pSlot->Pos == pvCurrent) {
    s_nNextSlot = (s_nNextSlot + 1) % POSITION_SLOTS;
    pSlot = &s_aCurPos[s_nNextSlot];
  }
  s_nNextSlot = (s_nNextSlot + 1) % POSITION_SLOTS;
  const U32 u32Seq = pSlot->u32Seq.load(std::memory_order_relaxed);
  pSlot->u32Seq.store(u32Seq + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  std::atomic_ref<double>(pSlot->Pos.lat).store(dLat, std::memory_order_relaxed);
  std::atomic_ref<double>(pSlot->Pos.lon).store(dLon, std::memory_order_relaxed);
  pSlot->u32Seq.store(u32Seq + 2, std::memory_order_release);
  (void)H_DATABASE_bUpdateEverythingVoidPointer(KEY_IPOS, &pSlot->Pos, prio, D_POINTER, nullptr, NMEA_ITEM_TIMEOUT_S);
}

// ---- the link box ----

bool bLinkBoxListening() {
  U32 u32 = 0;
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(KEY_TX03, &u32, &bValid) && bValid && u32 == static_cast<U32>(M_GATEWAY);
}

// ---- sentences ----

SPEED_RING* pRingOf(GPS_SOURCE_ID e) {
  if (e == ID_NETWORK_GPS) return &SOG_Samples_Network;
  if (e == ID_EXTERNAL_GPS) return &SOG_Samples_External;
  return nullptr;
}

void vParseGGA(char* pc, NMEA_PORT_INFO* p) {
  GGA_GPS_DATA& g = pGateway(p)->GGA_Data;
  g = {};
  const ITEM_PRIORITY prio = p->GPSWritePriority;
  if (pcField(&pc) == nullptr) return;  // the time comes from RMC only
  double dLat = 0.0, dLon = 0.0;
  if (!T_NMEA_bParseLatLon(&pc, prio, &dLat, &dLon)) {
    std::atomic_ref<U32>(p->u32PFI).store(0, std::memory_order_relaxed);
    T_NMEA_vWriteU32(KEY_IPFI, 0, prio, D_UNKNOWN);
    return;
  }
  g.Latitude = static_cast<float>(dLat);
  g.Longitude = static_cast<float>(dLon);
  const char* pcField6 = pcField(&pc);
  if (pcField6 == nullptr) return;
  const U32 u32Fix = u32Count(pcField6);
  std::atomic_ref<U32>(p->u32PFI).store(u32Fix, std::memory_order_relaxed);
  T_NMEA_vWriteU32(KEY_IPFI, u32Fix, prio, D_UNKNOWN);
  g.FixType = static_cast<U16>(u32Fix);
  const char* pcField7 = pcField(&pc);
  if (pcField7 == nullptr) return;
  U32 u32Sats = u32Count(pcField7);
  if (u32Sats == 0 && u32Fix != 0) u32Sats = 12;  // some receivers leave it out
  T_NMEA_vWriteU32(KEY_ISAN, u32Sats, prio, D_UNKNOWN);
  g.NumberSatellites = static_cast<U16>(u32Sats);
  const char* pcField8 = pcField(&pc);
  if (pcField8 == nullptr) return;
  const float fHdop = fDecimal(pcField8);
  T_NMEA_vWriteFloat(KEY_IHDP, fHdop, prio, D_FLOAT);
  g.HDOP = fHdop;
  if (p->eGPSType == GPS_TYPE_LEGACY || p->eSourceID == ID_NMEA2K_GPS) T_NMEA_vPublishPositionError(p, fHdop * 5.3f);
  const char* pcField9 = pcField(&pc);
  if (pcField9 == nullptr) return;
  const float fAlt = fDecimal(pcField9);
  g.Altitude = fAlt;
  T_NMEA_vWriteFloat(KEY_IALT, static_cast<float>(dConvertToInternal(fAlt, D_DEPTH, U_METRES)), prio, D_DEPTH);
  for (int i = 10; i <= 12; ++i) {
    if (pcField(&pc) == nullptr) return;
  }
  const char* pcField13 = pcField(&pc);
  if (pcField13 == nullptr) return;
  const float fAge = fDecimal(pcField13);
  T_NMEA_vWriteFloat(KEY_IDGA, fAge, prio, D_FLOAT);
  g.AgeDifferential = fAge;
  const bool bStar = std::strchr(pc, '*') != nullptr;
  const U32 u32Station = bStar ? u32Count(pcUpToStar(pc)) : 0;
  T_NMEA_vWriteU32(KEY_IDGS, u32Station, prio, D_UNKNOWN);
  g.ReferenceStation = static_cast<U16>(u32Station);
  g.PositionError = p->fPositionError;
  T_NMEA_vSendGatewayData(p, GW_GGA_Data, &g, sizeof g);
}

// Writes KEY_ISOG from an RMC; with a valid course from the network or external
// receiver (u-blox receivers excepted) the speed and course are smoothed
// first, and *pfSpeed and *pfCourse become the smoothed values.
void vWriteSpeed(NMEA_PORT_INFO* p, float* pfSpeed, BOOLEAN bCourseValid, float* pfCourse) {
  SPEED_RING* pRing = pRingOf(p->eSourceID);
  float fSpeed = *pfSpeed;
  if (!bCourseValid || pRing == nullptr || p->eGPSType == GPS_TYPE_UBLOX) {
    T_NMEA_vWriteFloat(KEY_ISOG, fSpeed, p->GPSWritePriority, D_SPEED);
    return;
  }
  // A receiver that repeats its position gives no new course, and a crawl
  // at the same place is no speed.
  if (p->RMC_Lat == p->RMC_pre_Lat && p->RMC_Lon == p->RMC_pre_Lon) {
    *pfCourse = pRing->fPreCourse;
    if (fSpeed <= 0.09f) fSpeed = 0.0f;
  }
  float fAverage = 0.0f;
  T_NMEA_vCalulateMovingAvgSOGAndCOG(fSpeed, SPEED_SAMPLES, pRing->u32Index, pRing->afSamples, &fAverage);
  fSpeed = fAverage;
  *pfSpeed = fSpeed;
  ++pRing->u32Index;
  p->RMC_pre_Lat = p->RMC_Lat;
  p->RMC_pre_Lon = p->RMC_Lon;
  pRing->fPreCourse = *pfCourse;
  // A smoothed current source updates the speed on every second sentence.
  U32 u32Current = 0;
  if (H_DATABASE_bFetchU32(KEY_CGPS, &u32Current)) {
    const SPEED_RING* pCurrent = pRingOf(static_cast<GPS_SOURCE_ID>(u32Current));
    if (pCurrent != nullptr && (pCurrent->u32Index & 1u) != 0) return;
  }
  T_NMEA_vWriteFloat(KEY_ISOG, fSpeed, p->GPSWritePriority, D_SPEED);
}

void vParseHeadingSentence(char* pc, NMEA_PORT_INFO* p, FOURCHARID id, GATEWAY_DATA_IDS eType) {
  const char* pcValue = pcField(&pc);
  if (pcValue == nullptr) return;
  const float f = fDecimal(pcValue);
  T_NMEA_vWriteFloat(id, f, p->GPSWritePriority, D_HEADING);
  GATEWAY_GPS_DATA* g = pGateway(p);
  if (eType == GW_HDT_Data) {
    g->HDT_Data.TrueHeading = f;
    T_NMEA_vSendGatewayData(p, eType, &g->HDT_Data, sizeof g->HDT_Data);
  } else {
    g->HDM_Data.MagneticHeading = f;
    T_NMEA_vSendGatewayData(p, eType, &g->HDM_Data, sizeof g->HDM_Data);
  }
}

void vParseROT(char* pc, NMEA_PORT_INFO* p) {
  ROT_GPS_DATA& r = pGateway(p)->ROT_Data;
  r = {};
  const char* pcRate = pcField(&pc);
  if (pcRate == nullptr) return;
  const float fRate = fDecimal(pcRate);
  // The status ends at the next comma or at the "*".
  if (pc[0] == 'A') {
    T_NMEA_vWriteFloat(KEY_IROT, fRate, p->GPSWritePriority, D_FLOAT);
    r.RateOfTurn = fRate;
    r.eStatus = DATA_VALID;
  } else {
    r.eStatus = DATA_INVALID;
  }
  T_NMEA_vSendGatewayData(p, GW_ROT_Data, &r, sizeof r);
}

void vParsePUBX(char* pcAddress, char* pc, NMEA_PORT_INFO* p) {
  std::atomic_ref<GPS_TYPE>(p->eGPSType).store(GPS_TYPE_UBLOX, std::memory_order_relaxed);
  if (std::strncmp(pcAddress, "PUBXEPE", 7) != 0) return;
  bool bNumber = false;
  const float f = fDecimal(pcUpToStar(pc), &bNumber);
  if (bNumber) T_NMEA_vPublishPositionError(p, f);
}

void vParsePSRF(char* pcAddress, char* pc, NMEA_PORT_INFO* p) {
  if (!(p->eGPSType == GPS_TYPE_COMPASS && p->eState == NMEA_STATE_ONLINE)) {
    std::atomic_ref<GPS_TYPE>(p->eGPSType).store(GPS_TYPE_NAVMAN, std::memory_order_relaxed);
  }
  if (p->eSourceID == ID_EXTERNAL_GPS && p->ePortType == NMEA_PORT_TYPE_SERIAL && p->pSerialInfo != nullptr) {
    p->pSerialInfo->nNewBaudRate = 38400;
  }
  if (std::strncmp(pcAddress, "PSRFEPE", 7) != 0) return;
  (void)pcField(&pc);
  const char* pcStatus = pcField(&pc);
  if (pcStatus == nullptr || pcStatus[0] != 'A') return;
  (void)pcField(&pc);
  const char* pcError = pcField(&pc);
  if (pcError == nullptr) return;
  bool bNumber = false;
  const float f = fDecimal(pcError, &bNumber);
  if (bNumber) T_NMEA_vPublishPositionError(p, f);
}

// Remote-control sentences take precedence on every port and in every state.
bool bRemoteControl(const char* pSentence, NMEA_PORT_INFO* p) {
  if (std::strncmp(pSentence, "PVNL", 4) != 0) return false;
  char ac[NMEA_FRAME_SIZE + 1];
  std::strncpy(ac, pSentence, NMEA_FRAME_SIZE);
  ac[NMEA_FRAME_SIZE] = '\0';
  if (char* pcComma = std::strchr(ac, ',')) *pcComma = '\0';
  const S32 s = s32Integer(ac + 4);
  if (s != 100 && s != 101 && s != 102 && s != 103 && s != 125) return false;
  T_NMEA_vHandleRemoteSentence(pSentence, p);
  return true;
}

// The AIS formatters and the fields after the address of each:
// VDM and VDO: parts, part, sequence, channel, payload, fill bits;
// BBM: parts, part, sequence, channel, message id, payload, fill bits;
// ABM: parts, part, sequence, MMSI, channel, message id, payload, fill bits.
struct AIS_FORMATTER {
  const char* pcName;
  int nFields;
};
constexpr AIS_FORMATTER s_aAisFormatters[] = {{"VDM", 6}, {"VDO", 6}, {"BBM", 7}, {"ABM", 8}};

const AIS_FORMATTER* pAisFormatter(const char* pcFormatter) {
  for (const AIS_FORMATTER& f : s_aAisFormatters) {
    if (std::strcmp(pcFormatter, f.pcName) == 0) return &f;
  }
  return nullptr;
}

bool bIsAisFormatter(const char* pcFormatter) { return pAisFormatter(pcFormatter) != nullptr; }

// A whole AIS sentence: every field of its formatter there, the payload not
// empty, and a right checksum. Only such a sentence may give a port the AIS
// role: a line cut short, or one without a checksum, on the GPS port must not
// end GPS reception there.
bool bWholeAisSentence(const char* pSentence, const char* pcFormatter) {
  const AIS_FORMATTER* pf = pAisFormatter(pcFormatter);
  const char* pcStar = std::strchr(pSentence, '*');
  if (pf == nullptr || pcStar == nullptr) return false;
  const size_t nLength = static_cast<size_t>(pcStar - pSentence) + std::strlen(pcStar);
  if (!T_NMEA_bChecksumRight(pSentence, nLength)) return false;
  int nCommas = 0;
  const char* pcPayload = nullptr;
  for (const char* pc = pSentence; pc < pcStar; ++pc) {
    if (*pc != ',') continue;
    if (++nCommas == pf->nFields - 1) pcPayload = pc + 1;
  }
  return nCommas == pf->nFields && pcPayload != nullptr && *pcPayload != ',';
}

// The three letters after the talker when the address is exactly five long.
void vFormatter(const char* pSentence, char acFormatter[4]) {
  acFormatter[0] = '\0';
  const char* pcComma = std::strchr(pSentence, ',');
  const size_t nAddress = pcComma != nullptr ? static_cast<size_t>(pcComma - pSentence) : std::strlen(pSentence);
  if (nAddress != 5) return;
  std::memcpy(acFormatter, pSentence + 2, 3);
  acFormatter[3] = '\0';
}

// The AIS rows; TRUE when the sentence is done with.
bool bAis(char* pSentence, NMEA_PORT_INFO* p, const char* pcFormatter) {
  const bool bVDM = std::strcmp(pcFormatter, "VDM") == 0;
  if (!s_bAisMenuSetup && bWholeAisSentence(pSentence, pcFormatter)) {
    T_NAV_vSetupAISMenuItems();
    s_bAisMenuSetup = TRUE;
    p->bChannelIsAIS = TRUE;
    if (!bVDM) return true;
  }
  BOOLEAN bAisOn = FALSE;
  if (bVDM && H_DATABASE_bFetchBoolean(KEY_SAIS, &bAisOn) && bAisOn) {
    const U32 u32Time = u32PositionTime();
    const L_MUTEX_GUARD lock(RES_AIS_DATA);
    // Only the sentence's own target changed; the task's tick follows the own boat for all.
    UINT nTarget = AIS_POOL_SIZE;
    if (T_NMEA_u32DecodeAis(pSentence, p->eSourceID, u32Time, &nTarget) == AIS_SUCCESS) {
      T_NMEA_vAisCalculateTargetCollisionValue(nTarget);
    }
    return true;
  }
  return false;
}

void vNmea2kLiveness(const NMEA_PORT_INFO* p) {
  const U32 u32Now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  if (p->eSourceID == ID_NMEA2K_GPS) {
    if (p->GPSWritePriority == P_SELECTED_GPS_OVERRIDE) {
      s_bNMEA2kGPSAlive = TRUE;
      u32NMEA2kTimeOut = u32Now;
    }
  } else if (U_NMEA_Adaptor_bNMEA2kGPSSelected() && H_TICK_u32ElapsedTime(u32NMEA2kTimeOut, u32Now) >= NMEA2K_SILENCE_MS) {
    s_bNMEA2kGPSAlive = FALSE;
  }
}

}  // namespace

// ---- shared with the framing and the other parsers ----

float T_NMEA_fDecimal(const char* pcText, bool* pbNumber) { return fDecimal(pcText, pbNumber); }
S32 T_NMEA_s32Integer(const char* pcText) { return s32Integer(pcText); }

void T_NMEA_vWriteFloat(FOURCHARID id, float fValue, ITEM_PRIORITY prio, DATA_TYPE eType) {
  (void)H_DATABASE_bUpdateEverythingFloat(id, fValue, prio, eType, nullptr, NMEA_ITEM_TIMEOUT_S);
}

void T_NMEA_vWriteU32(FOURCHARID id, U32 u32Value, ITEM_PRIORITY prio, DATA_TYPE eType) {
  (void)H_DATABASE_bUpdateEverythingU32(id, u32Value, prio, eType, nullptr, NMEA_ITEM_TIMEOUT_S);
}

void T_NMEA_vPublishPositionError(NMEA_PORT_INFO* p, float fError) {
  p->fPositionError = fError;
  T_NMEA_vWriteFloat(KEY_IEPE, fError, p->GPSWritePriority, D_DISTANCE);
}

void T_NMEA_vSendGatewayData(const NMEA_PORT_INFO* p, GATEWAY_DATA_IDS eType, const void* pvData, size_t nSize) {
  // A copy nobody frees would drain the pools: only while the link box listens.
  if (p->pGatewayGPSData == nullptr || !bLinkBoxListening()) return;
  void* pvCopy = H_MEMORY_pvMalloc(nSize);
  std::memcpy(pvCopy, pvData, nSize);
  auto* pMsg = static_cast<GATEWAY_DATA_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GATEWAY_DATA_MESSAGE)));
  *pMsg = {};
  pMsg->Generic.Cmd = CMD_ID_GATEWAY_DATA;
  pMsg->datatype = eType;
  pMsg->datasrc = p->eSourceID;
  pMsg->gwdata = pvCopy;
  if (L_MBOX_Send(M_GATEWAY, pMsg, 3, 0) != lsSUCCESS) {
    H_MEMORY_vFree(pvCopy);
    H_MEMORY_vFree(pMsg);
  }
}

void T_NMEA_vChecksumDigits(const char* pcText, size_t nLength, char acDigits[2]) {
  static constexpr char s_acHex[] = "0123456789ABCDEF";
  U8 u8 = 0;
  for (size_t i = 0; i < nLength; ++i) u8 ^= static_cast<U8>(pcText[i]);
  acDigits[0] = s_acHex[u8 >> 4];
  acDigits[1] = s_acHex[u8 & 0x0F];
}

void T_NMEA_vResetParseState() {
  const L_SYNC_LOCK lock(&s_PositionLock);
  for (POSITION_SLOT& s : s_aCurPos) {
    s.u32Seq = 0;
    s.Pos = {};
  }
  s_nNextSlot = 0;
  s_fMagVar = 0.0f;
  s_bAisMenuSetup = FALSE;
  s_bNMEA2kGPSAlive = FALSE;
  u32NMEA2kTimeOut = 0;
  SOG_Samples_Network = SOG_Samples_External = SOG_Samples_Internal = SPEED_RING{};
}

BOOLEAN T_NMEA_bNMEA2kGPSAlive() { return s_bNMEA2kGPSAlive.load(); }

// ---- the interface ----

BOOLEAN T_NMEA_bFetchCurrentPosition(POSITION* pPos) {
  for (;;) {
    void* pv = nullptr;
    if (!H_DATABASE_bFetchVoidPointer(KEY_IPOS, &pv) || pv == nullptr) return FALSE;
    const POSITION_SLOT* pSlot = nullptr;
    for (const POSITION_SLOT& s : s_aCurPos) {
      if (&s.Pos == pv) pSlot = &s;
    }
    if (pSlot == nullptr) return FALSE;
    const U32 u32Before = pSlot->u32Seq.load(std::memory_order_acquire);
    const double dLat = std::atomic_ref<const double>(pSlot->Pos.lat).load(std::memory_order_relaxed);
    const double dLon = std::atomic_ref<const double>(pSlot->Pos.lon).load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if ((u32Before & 1u) == 0 && pSlot->u32Seq.load(std::memory_order_relaxed) == u32Before) {
      *pPos = {dLat, dLon};
      return TRUE;
    }
  }
}

void T_NMEA_vCalulateMovingAvgSOGAndCOG(float fSpeedOvrGnd, U8 Number_Samples, U32 i, float* SOG_Samples,
                                        float* SOG_avg) {
  if (Number_Samples == 0) return;
  SOG_Samples[i % Number_Samples] = fSpeedOvrGnd;
  float fSum = 0.0f;
  for (U8 k = 0; k < Number_Samples; ++k) fSum += SOG_Samples[k];
  *SOG_avg = fSum / Number_Samples;
}

BOOLEAN T_NMEA_bUpdateLatLon(const POSITION* NewPos, U32 TimeOfPos, ITEM_PRIORITY prio) {
  POINT m{};
  if (nv_DegrToMeter(NewPos, &m) != NV_OK) return FALSE;
  (void)H_DATABASE_bUpdateEverythingS32(KEY_ILAT, m.y, prio, D_POSITION_LAT_MM, nullptr, NMEA_ITEM_TIMEOUT_S);
  (void)H_DATABASE_bUpdateEverythingS32(KEY_ILON, m.x, prio, D_POSITION_LON_MM, nullptr, NMEA_ITEM_TIMEOUT_S);
  const float fVariation = static_cast<float>(dMagneticVariation(0.0, NewPos->lat, NewPos->lon, TimeOfPos));
  s_fMagVar = fVariation;
  T_NMEA_vWriteFloat(KEY_IMGV, fVariation, prio, D_UNKNOWN);
  S32 s32Datum = 0;
  if (H_DATABASE_bFetchS32(KEY_SDTM, &s32Datum)) {
    double dLat = 0.0, dLon = 0.0;
    WGS84_2_Datum(NewPos->lat, NewPos->lon, &dLat, &dLon, static_cast<DATUM_PLANE>(s32Datum));
    const L_SYNC_LOCK lock(&s_PositionLock);
    const bool bLat = bWriteFloat(KEY_ILTD, static_cast<float>(dLat), prio, D_POSITION_LAT);
    const bool bLon = bWriteFloat(KEY_ILND, static_cast<float>(dLon), prio, D_POSITION_LON);
    // Only a source whose position was taken may move what KEY_IPOS shows.
    if (bLat && bLon) vPublishCurrentPosition(dLat, dLon, prio);
  }
  return TRUE;
}

BOOLEAN T_NMEA_bParseLatLon(char** ppSentence, ITEM_PRIORITY prio, double* pf_ParsedLat, double* pf_ParsedLon) {
  const U32 u32Time = u32PositionTime();
  const char* apc[4] = {};
  for (const char*& pc : apc) {
    pc = pcField(ppSentence);
    if (pc == nullptr) return FALSE;
  }
  POSITION pos{};
  if (!bPosition(apc[0], apc[1], apc[2], apc[3], &pos)) return FALSE;
  if (pf_ParsedLat != nullptr) *pf_ParsedLat = pos.lat;
  if (pf_ParsedLon != nullptr) *pf_ParsedLon = pos.lon;
  return T_NMEA_bUpdateLatLon(&pos, u32Time, prio);
}

float T_NMEA_fUpdateHeading_RMC(BOOLEAN bCOGValid, float fCourseOvrGnd, float fSpeedOvrGnd, NMEA_PORT_INFO* p) {
  const float fThreshold = p->eSourceID == ID_EXTERNAL_GPS ? 0.09f : 0.12f;
  float fHeading = fCourseOvrGnd;
  if (!bCOGValid || fSpeedOvrGnd < fThreshold) {
    float fCurrent = 0.0f;
    BOOLEAN bValid = FALSE;
    if (H_DATABASE_bFetchFloat(KEY_IHDG, &fCurrent, &bValid) && bValid) fHeading = fCurrent;
  }
  T_NMEA_vWriteFloat(KEY_IHDG, fHeading, p->GPSWritePriority, D_HEADING);
  return fHeading;
}

float T_NMEA_fUpdateHeading(BOOLEAN bCOGValid, float fCourseOvrGnd, float fSpeedOvrGnd, ITEM_PRIORITY prio) {
  float fHeading = fCourseOvrGnd;
  if (!bCOGValid || fSpeedOvrGnd < 0.25f) {
    float fCurrent = 0.0f;
    BOOLEAN bValid = FALSE;
    if (H_DATABASE_bFetchFloat(KEY_IHDG, &fCurrent, &bValid) && bValid) fHeading = fCurrent;
  }
  T_NMEA_vWriteFloat(KEY_IHDG, fHeading, prio, D_HEADING);
  return fHeading;
}

void T_NMEA_vParseRMC(char* pSentence, NMEA_PORT_INFO* p) {
  // Fields 1 to 9, as far as each ends in a comma.
  char* apc[10] = {};
  int n = 0;
  char* pc = pSentence;
  while (n < 9 && (apc[n + 1] = pcField(&pc)) != nullptr) ++n;
  RMC_GPS_DATA& rmc = pGateway(p)->RMC_Data;
  int nSeconds = 0;
  if (n < 1 || !bTime(apc[1], &nSeconds)) return;
  if (n < 2 || apc[2][0] != 'A') return;
  // An impossible date publishes nothing of the sentence.
  int nDay = 0, nMonth = 0, nYear = 0;
  if (n >= 9 && !bDate(apc[9], &nDay, &nMonth, &nYear)) return;
  const ITEM_PRIORITY prio = p->GPSWritePriority;
  POSITION pos{};
  bool bPositionOk = n >= 6 && bPosition(apc[3], apc[4], apc[5], apc[6], &pos);
  if (bPositionOk) {
    p->RMC_Lat = pos.lat;
    p->RMC_Lon = pos.lon;
    bPositionOk = T_NMEA_bUpdateLatLon(&pos, u32PositionTime(), prio) != FALSE;
  }
  rmc.Latitude = static_cast<float>(p->RMC_Lat);
  rmc.Longitude = static_cast<float>(p->RMC_Lon);
  if (!bPositionOk || n < 7) return;
  const float fKnots = fDecimal(apc[7]);
  rmc.SpeedOvrGnd = fKnots;
  float fSpeed = static_cast<float>(dConvertToInternal(fKnots, D_SPEED, U_KNOTS));
  if (n < 8) return;
  bool bNumber = false;
  float fCourse = fDecimal(apc[8], &bNumber);
  const BOOLEAN bCourseValid = (fCourse > 0.0f || bNumber) ? TRUE : FALSE;
  vWriteSpeed(p, &fSpeed, bCourseValid, &fCourse);
  const float fHeading = T_NMEA_fUpdateHeading_RMC(bCourseValid, fCourse, fSpeed, p);
  rmc.CourseOvrGnd = bCourseValid ? fHeading : COURSE_NOT_VALID;
  if (n < 9) return;
  const U32 u32Time = u32UtcSeconds(nYear, nMonth, nDay, 0, 0, 0) + static_cast<U32>(nSeconds);
  T_NMEA_vWriteU32(KEY_ITME, u32Time, prio, D_DATETIME);
  T_NMEA_vWriteU32(KEY_IDTM, u32Time, prio, D_DATETIME);
  L_UTILS_vSetSysDate(u32Time);
  if (T_NAV_bIsMyChartView(UNKNOWN_VIEW) || T_NAV_bIsMyBirdsEyeView(UNKNOWN_VIEW)) (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  rmc.Time = u32Time;
  T_NMEA_vSendGatewayData(p, GW_RMC_Data, &rmc, sizeof rmc);
}

namespace {

// What each sentence does: found by its formatter (the three letters after the
// talker) or, for a receiver maker's own sentences, by the start of the
// address. Where a parser does not clear its part of the gateway record, its
// row does. FALSE from a row: the sentence does not count as the receiver heard.
using SENTENCE_PARSER = bool (*)(char* pcAddress, char* pcFields, NMEA_PORT_INFO* p);
struct SENTENCE_ROW {
  const char* pcName;
  size_t nCompared;  // characters compared; one past the name asks for all of it
  SENTENCE_PARSER pfnParse;
};

// A port's serial GPS announcing itself (text sentence) is told to restart hot.
bool bRestartOnSerial(char*, char*, NMEA_PORT_INFO* p) {
  if (p->ePortType == NMEA_PORT_TYPE_SERIAL) T_NMEA_vInitializeGPS(NMEA_RESET_HOT, p);
  return true;
}

constexpr SENTENCE_ROW s_aFormatterRows[] = {
    {"GGA", 4, [](char*, char* pc, NMEA_PORT_INFO* p) { vParseGGA(pc, p); return true; }},
    {"RMC", 4, [](char*, char* pc, NMEA_PORT_INFO* p) {
       pGateway(p)->RMC_Data = {};
       T_NMEA_vParseRMC(pc, p);
       return true;
     }},
    {"HDG", 4, [](char*, char* pc, NMEA_PORT_INFO* p) {
       pGateway(p)->HDG_Data = {};
       T_NMEA_vParseHDG(pc, p);
       return true;
     }},
    {"HDT", 4, [](char*, char* pc, NMEA_PORT_INFO* p) {
       pGateway(p)->HDT_Data = {};
       vParseHeadingSentence(pc, p, KEY_IHDT, GW_HDT_Data);
       return true;
     }},
    {"HDM", 4, [](char*, char* pc, NMEA_PORT_INFO* p) {
       pGateway(p)->HDM_Data = {};
       vParseHeadingSentence(pc, p, KEY_IHDM, GW_HDM_Data);
       return true;
     }},
    {"ROT", 4, [](char*, char* pc, NMEA_PORT_INFO* p) { vParseROT(pc, p); return true; }},
    {"GSA", 4, [](char*, char* pc, NMEA_PORT_INFO* p) {
       pGateway(p)->GSA_Data = {};
       T_NMEA_vParseGSA(pc, p);
       return true;
     }},
    {"GSV", 4, [](char*, char* pc, NMEA_PORT_INFO* p) { T_NMEA_vParseGSV(pc, p); return true; }},
    {"TXT", 4, bRestartOnSerial},
};

// Matched on the address: PEMT whole, the others on its start.
constexpr SENTENCE_ROW s_aProprietaryRows[] = {
    {"PEMT", 5, bRestartOnSerial},
    {"PUBX", 4, [](char* pcAddress, char* pc, NMEA_PORT_INFO* p) { vParsePUBX(pcAddress, pc, p); return true; }},
    {"PSRF", 4, [](char* pcAddress, char* pc, NMEA_PORT_INFO* p) { vParsePSRF(pcAddress, pc, p); return true; }},
    {"PVNL", 4, [](char* pcAddress, char* pc, NMEA_PORT_INFO* p) {
       const S32 s32Number = s32Integer(pcAddress + 4);
       if (s32Number != 151 && s32Number != 160) return false;
       T_NMEA_vHandleHeadingSensorReport(pc, static_cast<U32>(s32Number), p);
       return true;
     }},
};

const SENTENCE_ROW* pSentenceRow(const char acFormatter[4], const char* pcAddress) {
  if (acFormatter[0] != '\0') {
    for (const SENTENCE_ROW& r : s_aFormatterRows) {
      if (std::strncmp(acFormatter, r.pcName, r.nCompared) == 0) return &r;
    }
  }
  for (const SENTENCE_ROW& r : s_aProprietaryRows) {
    if (std::strncmp(pcAddress, r.pcName, r.nCompared) == 0) return &r;
  }
  return nullptr;
}

}  // namespace

void T_NMEA_vParseSentence(char* pSentence, NMEA_PORT_INFO* p) {
  if (pSentence == nullptr || p == nullptr) return;
  if (bRemoteControl(pSentence, p)) return;
  if (p->ePortType != NMEA_PORT_TYPE_NETWORK && p->ePortType != NMEA_PORT_TYPE_NMEA2K) {
    (void)T_NMEA_bSendToNetworkDestinations(pSentence, p->eSourceID);
  }
  const U32 u32State = T_NMEA_u32State();
  if (u32State == STATE_PLAYBACK) return;
  p->bSentenceReceived = TRUE;
  char acFormatter[4];
  vFormatter(pSentence, acFormatter);
  if (bIsAisFormatter(acFormatter)) {
    if (bAis(pSentence, p, acFormatter)) return;
  } else if (u32State == STATE_SIMULATION) {
    return;
  }
  if (p->bChannelIsAIS) return;
  vNmea2kLiveness(p);

  char* pc = pSentence;
  char* pcAddress = pcField(&pc);
  if (pcAddress == nullptr) return;
  const SENTENCE_ROW* pRow = pSentenceRow(acFormatter, pcAddress);
  if (pRow != nullptr && !pRow->pfnParse(pcAddress, pc, p)) return;
  vDetect(p);
}
