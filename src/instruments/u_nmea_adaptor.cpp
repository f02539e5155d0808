// NMEA 2000 GPS adaptor. The broadcast input calls the item conversion from
// its own task; the fetch and the local direction run in the NMEA task; the
// selection calls come from the network tasks. The table and the flag are
// shared without a lock: every field is one byte or word.
//
// Satellite slots: k 0-31 are GNSS satellites 1-32 (status item 205 + k,
// signal item 269 + k), k 32-63 the WAAS satellites 1-32, which the
// sentences number 33-64 as NMEA does. Status word: bits 8-15 elevation,
// 16-23 azimuth, 31 used in the fix.
// NMGSV,1,1,2,05,45,200,40,18,12,031,28,*55
// NMGSA,A,3,18,,,,,,,,,,,,0.0,1.2,0.0*55
#include "instruments/u_nmea_adaptor.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "instruments/t_nmea_types.h"
#include "n2k/gui_update.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_mbox.h"

namespace {

constexpr size_t SATELLITE_SLOTS = 64;
constexpr size_t GNSS_SLOTS = 32;
constexpr size_t MAX_LISTED = 20;
constexpr size_t MAX_USED = 12;
constexpr U32 FETCH_INTERVAL_MS = 1500;
constexpr U32 SATELLITE_AGE_MS = 5000;
constexpr size_t SENTENCE_SIZE = 100;
constexpr float KPH_TO_MPS = 0.2777777777777778f;

struct SATELLITE_INFO {
  U8 u8Azumith;
  U8 u8SNR;
  U8 u8Elevation;
  U8 u8SatNo;
  BOOLEAN bUsed;
  BOOLEAN bSearched;
  U32 u32LastUpdate;
};

std::atomic<BOOLEAN> s_bNMEA2kGPSActive{FALSE};
std::array<SATELLITE_INFO, SATELLITE_SLOTS> s_satellite{};
std::array<U8, MAX_LISTED> s_u8SatSearched{};
U8 s_u8SatNum = 0;
std::array<U8, MAX_USED> s_u8SatUsed{};
U8 s_u8SatUsedNum = 0;
U8 s_u8FixType = 0;
float s_fHDOP = 0.0f;
std::array<std::array<char, SENTENCE_SIZE>, 5> s_aGSVSentence{};
U32 u32lastFetch = 0;
bool s_bFetched = false;  // u32lastFetch holds a build's time
U32 (*s_pfnNowMs)() = nullptr;

U32 u32NowMs() { return s_pfnNowMs != nullptr ? s_pfnNowMs() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

void vToNmeaTask(FOURCHARID fcid, DB_DATA_TYPE v, DATA_TYPE eType) {
  auto* m = static_cast<NMEA2K_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(NMEA2K_MESSAGE)));
  if (m == nullptr) return;
  *m = {};
  m->Generic.Cmd = CMD_ID_NMEA2K_MESSAGE;
  m->fcid = fcid;
  m->dbdata = v;
  m->dtype = eType;
  if (L_MBOX_Send(M_NMEA, m, 3, 0) != lsSUCCESS) H_MEMORY_vFree(m);
}

float fOf(U32 u32) {
  float f = 0.0f;
  std::memcpy(&f, &u32, sizeof f);
  return f;
}

// Fix types of the NMEA 2000 GPS that hold a position.
bool bFixHeld(U32 u32) { return (u32 >= 1 && u32 <= 8) || (u32 >= 18 && u32 <= 20); }

}  // namespace

void U_NMEA_Adaptor_vDataAdapt(BOOLEAN bToNMEA2k, DATA_ID TargetDI, FOURCHARID TargetFcid, U32* pu32RawData,
                               DATA_TYPE, char*) {
  const U32 u32 = *pu32RawData;
  if (bToNMEA2k) {
    GUI_UpdateData(TargetFcid, pu32RawData);
    return;
  }
  DB_DATA_TYPE v{};
  v.u32Val = u32;
  switch (TargetDI) {
    case DI_SPEED_OVER_GROUND_GPS_SPEED:
      v.fVal = fOf(u32) * KPH_TO_MPS;
      return vToNmeaTask(KEY_ISOG, v, D_FLOAT);
    case DI_COURSE_OVER_GROUND_TRUE:
      return vToNmeaTask(KEY_IHDG, v, D_FLOAT);
    case DI_POSITION_1:
      return vToNmeaTask(KEY_ILTD, v, D_POINTER);
    case DI_POSITION_2:
      return vToNmeaTask(KEY_ILND, v, D_POINTER);
    case DI_ALTITUDE:
      return vToNmeaTask(KEY_IALT, v, D_FLOAT);
    case DI_GPS_FIX_TYPE:
      s_u8FixType = bFixHeld(u32) ? 3 : 1;
      v.u32Val = s_u8FixType;
      return vToNmeaTask(KEY_IGSM, v, D_UNSIGNED32);
    case DI_HORIZONTAL_DILUTION_OF_PRECISION:
      s_fHDOP = fOf(u32);
      return vToNmeaTask(KEY_IHDP, v, D_FLOAT);
    case DI_CURRENT_LOCAL_TIME:
      return vToNmeaTask(KEY_ITME, v, D_UNSIGNED32);
    case DI_CURRENT_LOCAL_DATE:
      return vToNmeaTask(KEY_IDTM, v, D_UNSIGNED32);
    default:
      break;
  }
  if (TargetDI >= DI_GNSS_PRN_1_STATUS && TargetDI <= DI_WASS_PRN_32_STATUS) {
    SATELLITE_INFO& s = s_satellite[TargetDI - DI_GNSS_PRN_1_STATUS];
    s.u32LastUpdate = u32NowMs();
    s.u8Elevation = static_cast<U8>(u32 >> 8);
    s.u8Azumith = static_cast<U8>(u32 >> 16);
    s.bUsed = (u32 & 0x80000000u) != 0 ? TRUE : FALSE;
    s.bSearched = TRUE;
  } else if (TargetDI >= DI_GNSS_SNR_1 && TargetDI <= DI_WASS_SNR_32) {
    s_satellite[TargetDI - DI_GNSS_SNR_1].u8SNR = static_cast<U8>(static_cast<U32>(fOf(u32)));
  }
}

BOOLEAN U_NMEA_Adaptor_bFetchSatellites(char* pGSA, char* pGSV1, char* pGSV2, char* pGSV3, char* pGSV4,
                                        char* pGSV5) {
  const U32 t = u32NowMs();
  if (s_bFetched && H_TICK_u32ElapsedTime(u32lastFetch, t) < FETCH_INTERVAL_MS) return FALSE;
  u32lastFetch = t;
  s_bFetched = true;
  s_u8SatNum = s_u8SatUsedNum = 0;
  for (size_t k = 0; k < SATELLITE_SLOTS && s_u8SatNum < MAX_LISTED; ++k) {
    SATELLITE_INFO& s = s_satellite[k];
    if (!s.bSearched || H_TICK_u32ElapsedTime(s.u32LastUpdate, t) > SATELLITE_AGE_MS) {
      s.bSearched = FALSE;
      continue;
    }
    // The satellite's own number: slot 0 is satellite 1, never an empty 0.
    s.u8SatNo = static_cast<U8>(k + 1);
    s_u8SatSearched[s_u8SatNum++] = static_cast<U8>(k);
    if (s.bUsed && s_u8SatUsedNum < MAX_USED) s_u8SatUsed[s_u8SatUsedNum++] = static_cast<U8>(k);
  }
  if (s_u8SatNum == 0) return FALSE;

  for (auto& a : s_aGSVSentence) a[0] = '\0';
  const int nTotal = (s_u8SatNum + 3) / 4;
  for (int m = 0; m < nTotal; ++m) {
    char* pc = s_aGSVSentence[static_cast<size_t>(m)].data();
    int n = std::snprintf(pc, SENTENCE_SIZE, "NMGSV,%d,%d,%d,", nTotal, m + 1, s_u8SatNum);
    for (int i = m * 4; i < s_u8SatNum && i < m * 4 + 4; ++i) {
      const SATELLITE_INFO& s = s_satellite[s_u8SatSearched[static_cast<size_t>(i)]];
      n += std::snprintf(pc + n, SENTENCE_SIZE - static_cast<size_t>(n), "%02u,%02u,%03u,%02u,", s.u8SatNo,
                         s.u8Elevation, s.u8Azumith, s.u8SNR);
    }
    std::snprintf(pc + n, SENTENCE_SIZE - static_cast<size_t>(n), "*55");
  }
  char* const apOut[] = {pGSV1, pGSV2, pGSV3, pGSV4, pGSV5};
  for (size_t m = 0; m < s_aGSVSentence.size(); ++m) {
    if (s_aGSVSentence[m][0] != '\0') std::memcpy(apOut[m], s_aGSVSentence[m].data(), SENTENCE_SIZE);
  }

  char acUsed[MAX_USED * 3 + 1] = "";
  size_t nUsed = 0;
  for (size_t i = 0; i < s_u8SatUsedNum; ++i) {
    const U8 u8No = s_satellite[s_u8SatUsed[i]].u8SatNo;
    if (u8No > SATELLITE_SLOTS) continue;
    nUsed += static_cast<size_t>(std::snprintf(acUsed + nUsed, sizeof acUsed - nUsed, "%02u,", u8No));
  }
  for (size_t i = s_u8SatUsedNum; i < MAX_USED; ++i) acUsed[nUsed++] = ',';
  acUsed[nUsed] = '\0';
  std::snprintf(pGSA, SENTENCE_SIZE, "NMGSA,A,%u,%s%.1f,%.1f,%.1f*55", s_u8FixType, acUsed, 0.0,
                static_cast<double>(s_fHDOP), 0.0);
  return TRUE;
}

void U_NMEA_Adaptor_vUnregisterToNMEA2kView(NMEA0183_DEVICE_TYPE) {
  s_bNMEA2kGPSActive = TRUE;
  for (size_t k = 0; k < GNSS_SLOTS; ++k) s_satellite[k] = {};
}

void U_NMEA_Adaptor_vRegisterToNMEA2kView(NMEA0183_DEVICE_TYPE, DATASOURCE_DEVICE_TYPE) {
  s_bNMEA2kGPSActive = FALSE;
}

BOOLEAN U_NMEA_Adaptor_bNMEA2kGPSSelected() { return s_bNMEA2kGPSActive.load(); }

void U_NMEA_Adaptor_vReset() {
  s_bNMEA2kGPSActive = FALSE;
  s_satellite = {};
  s_u8SatNum = s_u8SatUsedNum = 0;
  s_u8FixType = 0;
  s_fHDOP = 0.0f;
  s_aGSVSentence = {};
  u32lastFetch = 0;
  s_bFetched = false;
}

void U_NMEA_Adaptor_vSetClock(U32 (*pfnNowMs)()) { s_pfnNowMs = pfnNowMs; }
