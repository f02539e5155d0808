// Satellite and heading sentences, parsed in the NMEA task's thread. The
// satellite slots and the heading filter are task-wide: two receivers mix in
// the same slots and two HDG sources in the same filter. The sky view has an
// owner: the port that wrote the last accepted GSV keeps it against ports of
// a worse priority for 3 s, so their satellites never overwrite its slots.
//
// GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39
//   1 selection mode  2 fix mode (1 none, 2 2D, 3 3D)  3-14 satellites used
//   15-17 PDOP, HDOP, VDOP (not read here)
// GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75
//   1 messages in the group  2 this message  3 satellites in view
//   4-7, 8-11, 12-15, 16-19 number, elevation, azimuth, SNR
// HCHDG,98.3,0.0,E,12.6,W*57
//   1 sensor heading  2 deviation  3 E/W  4 variation  5 E/W
#include "instruments/t_nmea_sat.h"

#include <array>
#include <cmath>
#include <cstring>

#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "instruments/t_nmea_int.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"

namespace {


constexpr U32 SKY_OWNER_MS = 3000;
constexpr ITEM_PRIORITY UNOWNED_SKY = 14;
constexpr int GSV_SLOTTED_MESSAGES = 5;  // 5 × 4 = 20 slots
constexpr int FILTER_SAMPLES = 5;

// ---- task-wide state ----

U32 u32SatLastUpdate = 0;
ITEM_PRIORITY prSat = UNOWNED_SKY;
int nMsgSequence = 0;
U32 (*s_pfnNowMs)() = nullptr;

float s_fMagDeviation = 0.0f;
char s_cMagDevDirection = '\0';  // '\0' until an HDG gave one

std::array<float, FILTER_SAMPLES> TrueHeading_5_Samples{};
U32 Sample_Index_5 = 0;
float fPreIncomingTrueHeading = 0.0f;

U32 u32NowMs() { return s_pfnNowMs != nullptr ? s_pfnNowMs() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

// ---- fields ----

// The sentence split at its commas, up to the "*"; absent fields are null.
struct FIELDS {
  static constexpr int MAX = 24;
  std::array<const char*, MAX> apc{};
  int n = 0;
  [[nodiscard]] const char* operator[](int i) const { return i < n ? apc[static_cast<size_t>(i)] : nullptr; }
};

FIELDS Split(char* pc) {
  FIELDS f;
  if (char* pcStar = std::strchr(pc, '*')) *pcStar = '\0';
  while (f.n < FIELDS::MAX) {
    f.apc[static_cast<size_t>(f.n++)] = pc;
    char* pcComma = std::strchr(pc, ',');
    if (pcComma == nullptr) break;
    *pcComma = '\0';
    pc = pcComma + 1;
  }
  return f;
}

S32 s32Of(const char* pc) { return pc != nullptr ? T_NMEA_s32Integer(pc) : 0; }

int* pnSatsInUse(NMEA_PORT_INFO* p) {
  if (p->pnSatsInUse == nullptr) {
    p->pnSatsInUse = static_cast<int*>(H_MEMORY_pvMalloc(sizeof(int) * SAT_IDS_IN_USE));
    std::memset(p->pnSatsInUse, 0, sizeof(int) * SAT_IDS_IN_USE);
  }
  return p->pnSatsInUse;
}

float fWrap360(float f) {
  if (f >= 360.0f) return f - 360.0f;
  if (f < 0.0f) return f + 360.0f;
  return f;
}

void vWriteSlot(int nSlot, U32 u32Word, ITEM_PRIORITY prio) {
  const FOURCHARID fcid = T_NMEA_fcidSatSlot(nSlot);
  if (fcid == 0) return;
  (void)H_DATABASE_bUpdateEverythingU32(fcid, u32Word, prio, D_SAT_DATA, nullptr, NMEA_ITEM_TIMEOUT_S);
}

// ---- GSV ----

// The owner of the sky view keeps it for 3 s after its last sentence; after
// that the first port heard takes it over.
bool bAcceptSky(const NMEA_PORT_INFO* p) {
  const U32 u32Now = u32NowMs();
  if (H_TICK_u32ElapsedTime(u32SatLastUpdate, u32Now) > SKY_OWNER_MS) {
    prSat = UNOWNED_SKY;
  }
  if (p->GPSWritePriority > prSat) return false;
  prSat = p->GPSWritePriority;
  u32SatLastUpdate = u32Now;
  return true;
}

U32 u32SatelliteWord(const NMEA_PORT_INFO* p, S32 n, S32 e, S32 a, S32 s) {
  if (n <= 0 || n >= 100 || e < 0 || e > 90 || a < 0 || a >= 360 || s < 0 || s >= 100) return 0;
  bool bUsed = false;
  for (int i = 0; i < SAT_IDS_IN_USE && p->pnSatsInUse[i] != 0; ++i) bUsed = bUsed || p->pnSatsInUse[i] == n;
  return T_NMEA_u32PackSatellite(static_cast<U32>(n), static_cast<U32>(e), static_cast<U32>(a), static_cast<U32>(s),
                                 bUsed);
}

void vGSVSlots(const FIELDS& f, NMEA_PORT_INFO* p, int nMessage) {
  (void)pnSatsInUse(p);
  GATEWAY_GPS_DATA* g = p->pGatewayGPSData;
  for (int nGroup = 0; nGroup < 4; ++nGroup) {
    const int nFirst = 3 + nGroup * 4;
    if (f[nFirst] == nullptr) break;
    const bool bWhole = f[nFirst + 3] != nullptr;
    const U32 u32Word =
        u32SatelliteWord(p, s32Of(f[nFirst]), s32Of(f[nFirst + 1]), s32Of(f[nFirst + 2]), s32Of(f[nFirst + 3]));
    const int nSlot = 4 * (nMessage - 1) + nGroup + 1;
    vWriteSlot(nSlot, u32Word, p->eSourceID);
    if (g != nullptr && nSlot <= SAT_IDS_IN_USE) g->GSV_Data.SatelliteInfo[nSlot - 1] = u32Word;
    if (!bWhole) break;  // fields missing at the end: no further group
  }
}

}  // namespace

FOURCHARID T_NMEA_fcidSatSlot(int nSlot) {
  static constexpr char s_acSuffix[] = "123456789ABCDEFGHIJK";
  static_assert(sizeof s_acSuffix - 1 == SAT_SLOT_COUNT);
  if (nSlot < 1 || nSlot > SAT_SLOT_COUNT) return 0;
  const char ac[5] = {'I', 'S', 'A', s_acSuffix[nSlot - 1], '\0'};
  return H_DATABASE_fcidFromText(ac);
}

void T_NMEA_vParseGSA(char* pSentence, NMEA_PORT_INFO* p) {
  const FIELDS f = Split(pSentence);
  if (f[2] == nullptr) return;
  const S32 s32Mode = s32Of(f[1]);
  (void)H_DATABASE_bUpdateEverythingU32(KEY_IGSM, static_cast<U16>(s32Mode), p->GPSWritePriority, D_UNKNOWN, nullptr,
                                        NMEA_ITEM_TIMEOUT_S);
  GATEWAY_GPS_DATA* g = p->pGatewayGPSData;
  if (g != nullptr) g->GSA_Data.SolutionMode = static_cast<U16>(s32Mode);
  int* pnUsed = pnSatsInUse(p);
  for (int i = 0; i < SAT_IDS_IN_USE; ++i) {
    // A satellite field ends at a comma; a sentence cut before it stops here.
    if (f[2 + i + 1] == nullptr) return;
    const S32 s32Number = s32Of(f[2 + i]);
    pnUsed[i] = s32Number;
    if (g != nullptr) g->GSA_Data.SatelliteIds[i] = static_cast<U16>(s32Number);
  }
  if (g != nullptr) T_NMEA_vSendGatewayData(p, GW_GSA_Data, &g->GSA_Data, sizeof g->GSA_Data);
}

void T_NMEA_vParseGSV(char* pSentence, NMEA_PORT_INFO* p) {
  if (!bAcceptSky(p)) return;
  const FIELDS f = Split(pSentence);
  const S32 s32Total = s32Of(f[0]);
  const S32 s32Message = s32Of(f[1]);
  if (f[1] == nullptr || s32Message <= 0) return;
  ++nMsgSequence;
  if (s32Message <= GSV_SLOTTED_MESSAGES && f[2] != nullptr) vGSVSlots(f, p, s32Message);
  if (s32Message != s32Total) return;
  // A group of five or more sentences fills every slot: nothing is left to
  // empty, and the group size (any number a sentence gives) is never scaled.
  if (s32Total < GSV_SLOTTED_MESSAGES) {
    for (int nSlot = 4 * s32Total + 1; nSlot <= SAT_SLOT_COUNT; ++nSlot) vWriteSlot(nSlot, 0, p->GPSWritePriority);
  }
  if (GATEWAY_GPS_DATA* g = p->pGatewayGPSData) {
    if (nMsgSequence == s32Total) T_NMEA_vSendGatewayData(p, GW_GSV_Data, &g->GSV_Data, sizeof g->GSV_Data);
    g->GSV_Data = {};
  }
  nMsgSequence = 0;
}

void T_NMEA_vParseHDG(char* pSentence, NMEA_PORT_INFO* p) {
  const FIELDS f = Split(pSentence);
  if (f[1] == nullptr) return;
  float fHeading = T_NMEA_fDecimal(f[0]);
  S32 s32Offset = 0;
  if (H_DATABASE_bFetchS32(KEY_SCHO, &s32Offset)) fHeading = fWrap360(fHeading + static_cast<float>(s32Offset));
  T_NMEA_vWriteFloat(KEY_IHDM, fHeading, p->GPSWritePriority, D_HEADING);
  GATEWAY_GPS_DATA* g = p->pGatewayGPSData;
  HDG_GPS_DATA scratch{};
  HDG_GPS_DATA& h = g != nullptr ? g->HDG_Data : scratch;
  h.MagSensorHeading = fHeading;

  if (f[2] == nullptr) return;
  s_fMagDeviation = T_NMEA_fDecimal(f[1]);
  h.MagneticDeviation = s_fMagDeviation;
  if (std::strcmp(f[2], "E") != 0 && std::strcmp(f[2], "W") != 0) return;
  s_cMagDevDirection = f[2][0];

  if (f[4] == nullptr) return;
  const float fVariation = T_NMEA_fDecimal(f[3]);
  h.MagneticVariation = fVariation;
  if (std::strcmp(f[4], "E") != 0 && std::strcmp(f[4], "W") != 0) return;
  const float fTrue = fWrap360(f[4][0] == 'E' ? fHeading + fVariation : fHeading - fVariation);

  // Five-sample mean; samples leave [0, 360) so the mean stays continuous
  // across north.
  float fOut = fTrue;
  auto& s = TrueHeading_5_Samples;
  if (Sample_Index_5 < FILTER_SAMPLES) {
    s[Sample_Index_5] = fTrue;
  } else {
    const size_t nSlot = Sample_Index_5 % FILTER_SAMPLES;
    const size_t nPrev = nSlot == 0 ? FILTER_SAMPLES - 1 : nSlot - 1;
    const float fPrev = s[nPrev];
    const float fDiff = fPrev - fTrue;
    float fStored = fTrue;
    if (fDiff > 180.0f) {
      fStored = fTrue + 360.0f;
      if (fPreIncomingTrueHeading > 270.0f && fTrue < 90.0f && fPrev > 360.0f) {
        for (float& x : s) x -= 360.0f;
        // Back near the samples: the new one is stored as it came.
        fStored = s[nPrev] - fTrue > 180.0f ? fTrue + 360.0f : fTrue;
      }
    } else if (fDiff < -180.0f) {
      fStored = fTrue - 360.0f;
      if (fPreIncomingTrueHeading < 90.0f && fTrue > 270.0f && fPrev < -270.0f) {
        for (float& x : s) x += 360.0f;
      }
    }
    s[nSlot] = fStored;
    float fSum = 0.0f;
    for (float x : s) fSum += x;
    fOut = fSum / FILTER_SAMPLES;
  }
  fPreIncomingTrueHeading = fTrue;
  ++Sample_Index_5;
  if (fOut >= 360.0f) {
    fOut = std::fmod(fOut - 360.0f, 360.0f);
  } else if (fOut < 0.0f) {
    fOut = std::fmod(fOut + 360.0f, 360.0f);
  }
  if (Sample_Index_5 % 2 == 1) T_NMEA_vWriteFloat(KEY_IHDC, fOut, p->GPSWritePriority, D_HEADING);
  if (g != nullptr) T_NMEA_vSendGatewayData(p, GW_HDG_Data, &g->HDG_Data, sizeof g->HDG_Data);
}

BOOLEAN T_NMEA_bMagDeviation(float* pfDeviation, char* pcDirection) {
  if (s_cMagDevDirection == '\0') return FALSE;
  *pfDeviation = s_fMagDeviation;
  *pcDirection = s_cMagDevDirection;
  return TRUE;
}

void T_NMEA_vResetSatState() {
  u32SatLastUpdate = 0;
  prSat = UNOWNED_SKY;
  nMsgSequence = 0;
  s_fMagDeviation = 0.0f;
  s_cMagDevDirection = '\0';
  TrueHeading_5_Samples = {};
  Sample_Index_5 = 0;
  fPreIncomingTrueHeading = 0.0f;
}

void T_NMEA_vSetSatClock(U32 (*pfnNowMs)()) { s_pfnNowMs = pfnNowMs; }
