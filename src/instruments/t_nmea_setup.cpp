// GPS receiver identification and set-up, in the NMEA task's thread. Every
// command is sent blind with its pause; the receiver's answers reach the
// dispatcher, which sets the port's type. Only serial ports are sent
// anything, and types below u-blox (unknown, legacy) are never configured.
//
// UBX frame: B5 62, class, id, length (2 bytes, little-endian), payload,
// ck_a ck_b (8-bit Fletcher over class … payload).
// SiRF frame: A0 A2, length (2 bytes, big-endian), payload, 15-bit sum of
// the payload (big-endian), B0 B3.
#include "instruments/t_nmea_setup.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <span>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "instruments/t_nmea_int.h"
#include "instruments/t_nmea_remote.h"
#include "instruments/t_nmea_diag.h"
#include "instruments/t_nmea_net.h"
#include "instruments/t_nmea_supervise.h"
#include "instruments/u_uart.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/system_state.h"
#include "ui/t_info.h"
#include "ui/u_menu.h"
#include "generated/phrases/g_phrases_t_nmea_setup_phrases.h"

namespace {


constexpr TICKS SHORT_PAUSE_MS = 10;
constexpr TICKS PAUSE_MS = 100;
constexpr U8 UBX_RATE_250_MS = 0xFA;

using namespace T_NMEA_SETUP_PHRASES;

constexpr std::array<U8, 12> UBX_ColdStart_Initialization = {0xB5, 0x62, 0x06, 0x04, 0x04, 0x00,
                                                              0xFF, 0xFF, 0x02, 0x00, 0x0E, 0x61};
constexpr std::array<U8, 16> UBX_SBAS_Initialization = {0xB5, 0x62, 0x06, 0x16, 0x08, 0x00, 0x03, 0x03,
                                                         0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2B, 0xBD};

// ---- task-wide state ----

std::atomic<BOOLEAN> s_bGPSDetected{FALSE};
BOOLEAN s_bExtGPSConnected = FALSE;
BOOLEAN s_balready_disconnected = TRUE;
BOOLEAN s_bcompassIdentified = FALSE;

// ---- framing of what is sent ----

void vUbxChecksum(std::span<U8> frame) {
  U8 a = 0, b = 0;
  for (size_t i = 2; i + 2 < frame.size(); ++i) {
    a = static_cast<U8>(a + frame[i]);
    b = static_cast<U8>(b + a);
  }
  frame[frame.size() - 2] = a;
  frame[frame.size() - 1] = b;
}

bool bSerial(const NMEA_PORT_INFO* p) { return p->ePortType == NMEA_PORT_TYPE_SERIAL && p->pSerialInfo != nullptr; }

void vSendBytes(const NMEA_PORT_INFO* p, std::span<const U8> bytes, TICKS tPause) {
  (void)U_UART_bTransmitData(p->pSerialInfo->u8Port, reinterpret_cast<const char*>(bytes.data()),
                             static_cast<int>(bytes.size()));
  T_NMEA_vPause(tPause);
}

// A "$...*" sentence from the format, completed with checksum and CR LF.
template <typename... ARGS>
void vSendSentence(U8 u8Channel, TICKS tPause, const char* pcFormat, ARGS... args) {
  char ac[96];
  const int n = std::snprintf(ac, sizeof ac - 5, pcFormat, args...);
  if (n < 2 || static_cast<size_t>(n) >= sizeof ac - 5) return;
  char acSum[2];
  T_NMEA_vChecksumDigits(ac + 1, static_cast<size_t>(n) - 2, acSum);
  const int nAll = n + std::snprintf(ac + n, 5, "%c%c\r\n", acSum[0], acSum[1]);
  (void)U_UART_bTransmitData(u8Channel, ac, nAll);
  T_NMEA_vPause(tPause);
}

bool bNmeaOutOnChannel0(const NMEA_PORT_INFO* p) {
  BOOLEAN b = FALSE;
  return p->pSerialInfo != nullptr && p->pSerialInfo->u8Port == 0 && H_DATABASE_bFetchBoolean(KEY_SNOE, &b) && b;
}

bool bFixHeld() {
  U32 u32Mode = 0, u32Fix = 0;
  BOOLEAN bModeValid = FALSE, bFixValid = FALSE;
  return H_DATABASE_bFetchU32(KEY_IGSM, &u32Mode, &bModeValid) && bModeValid &&
         H_DATABASE_bFetchU32(KEY_IPFI, &u32Fix, &bFixValid) && bFixValid && u32Mode > 1 && u32Fix != 0;
}

void vSendCompassMode(S32 s32Mode) {
  auto* m = static_cast<COMPASS_MSG*>(H_MEMORY_pvMalloc(sizeof(COMPASS_MSG)));
  *m = {};
  m->Generic.Cmd = CMD_ID_COMPASS_MODE_CMD;
  m->s32CompassCmd = s32Mode;
  if (L_MBOX_Send(M_NMEA, m, 3, 0) != lsSUCCESS) H_MEMORY_vFree(m);
}

template <typename MSG, typename FILL>
void vSendToTask(CMD_ID eCmd, FILL fnFill) {
  auto* m = static_cast<MSG*>(H_MEMORY_pvMalloc(sizeof(MSG)));
  *m = MSG{};
  m->Generic.Cmd = eCmd;
  fnFill(*m);
  if (L_MBOX_Send(M_NMEA, m, 3, 0) != lsSUCCESS) H_MEMORY_vFree(m);
}

void vFirstDetection() {
  (void)U_VIEW_bRegisterLayer(T_NMEA_vDrawDiagnosticView, DIAGNOSTIC_GPS_CARTOGRAPHY, USED_BY_ALL, 0, KEY_SVGD, FALSE,
                              nullptr, nullptr, nullptr);
  (void)U_VIEW_bRegisterLayer(T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView, INFO_GPS_DIAGNOSTIC_LAYER,
                              DIAGNOSTIC_GPS_CARTOGRAPHY, 0, 0, TRUE, nullptr, nullptr, nullptr);
  (void)U_MENU_bRegisterTab(&PHRASE_NAV_TAB, NAV_TAB_PRIORITY, nullptr, M_BASIC);
  T_NMEA_vRegenerateGPSSourcePriorityMenu();
  (void)L_SEMA_Signal(SEMA_GPS_DETECTED);
}

}  // namespace

void T_NMEA_vIdentifyGPS(NMEA_PORT_INFO* p) {
  if (!bSerial(p)) return;
  T_NMEA_vSetupUBloxSentences(p);
  vSendSentence(p->pSerialInfo->u8Port, PAUSE_MS, "$PUBX,04*");
  vSendSentence(p->pSerialInfo->u8Port, PAUSE_MS, "$PSRF101,0,0,0,0,0,0,12,1*");
}

void T_NMEA_vInitializeGPS(NMEA_RESET eReset, NMEA_PORT_INFO* p) {
  if (!bSerial(p)) return;
  if (p->eGPSType == GPS_TYPE_UBLOX) {
    T_NMEA_vTransmitUBloxInitialization(eReset, p);
  } else if (p->eGPSType == GPS_TYPE_COMPASS) {
    if (s_balready_disconnected) return;
    (void)H_DATABASE_bUpdateEverythingU32(KEY_GPSC, 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
    s_balready_disconnected = TRUE;
    s_bcompassIdentified = FALSE;
  } else {
    T_NMEA_vTransmitSirfInitialization(eReset, p);
  }
}

void T_NMEA_vTransmitUBloxInitialization(NMEA_RESET eReset, NMEA_PORT_INFO* p) {
  if (!bSerial(p)) return;
  if (eReset == NMEA_RESET_COLD) vSendBytes(p, UBX_ColdStart_Initialization, PAUSE_MS);
  T_NMEA_vSetupSentences(p, UNKNOWN_VIEW);
  std::array<U8, 14> rate = {0xB5, 0x62, 0x06, 0x08, 0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0, 0};
  rate[6] = UBX_RATE_250_MS;
  vUbxChecksum(rate);
  vSendBytes(p, rate, PAUSE_MS);
  vSendBytes(p, UBX_SBAS_Initialization, PAUSE_MS);
  std::array<U8, 16> inf = {0xB5, 0x62, 0x06, 0x02, 0x08, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0, 0};
  vUbxChecksum(inf);
  vSendBytes(p, inf, SHORT_PAUSE_MS);
}

void T_NMEA_vTransmitSirfInitialization(NMEA_RESET eReset, NMEA_PORT_INFO* p) {
  if (!bSerial(p)) return;
  const U8 c = p->pSerialInfo->u8Port;
  if (eReset == NMEA_RESET_COLD) vSendSentence(c, PAUSE_MS, "$PSRF101,0,0,0,0,0,0,12,4*");
  if (eReset == NMEA_RESET_FACTORY) vSendSentence(c, PAUSE_MS, "$PSRF101,0,0,0,0,0,0,12,8*");
  T_NMEA_vSetupSentences(p, UNKNOWN_VIEW);
  vSendSentence(c, PAUSE_MS, "$PSRF103,00,6,00,0*");
}

void T_NMEA_vSetupSentences(NMEA_PORT_INFO* p, LAYER_ID eView) {
  if (p->eGPSType < GPS_TYPE_UBLOX) return;
  if (eView == UNKNOWN_VIEW) eView = U_VIEW_eCurrentView();
  NMEA_SENTENCE_RATE eRate = NMEA_SENTENCE_RATE_CHART;
  S32 s32Mode = COMPASS_NORMAL_MODE;
  if (eView == DIAGNOSTIC_GPS_CARTOGRAPHY) {
    eRate = NMEA_SENTENCE_RATE_DIAG;
    s32Mode = COMPASS_DIAG_MODE;
  } else if (eView == IN_LINE_TEST_LAYER) {
    eRate = NMEA_SENTENCE_RATE_TEST;
  } else if (T_NMEA_bDestinationWantsDiag(p->eSourceID)) {
    eRate = NMEA_SENTENCE_RATE_DIAG;
    s32Mode = COMPASS_DIAG_MODE;
  }
  if (bNmeaOutOnChannel0(p)) eRate = NMEA_SENTENCE_RATE_DIAG;
  const bool bVelocityWanted = p->eSourceID == ID_INTERNAL_GPS && p->bCalculateCOG && !p->bReceivedVELNED;
  if (eRate == p->eSentenceRate && !bVelocityWanted) return;
  p->eSentenceRate = eRate;
  if (p->eGPSType == GPS_TYPE_NAVMAN) {
    T_NMEA_vSetupSirfSentences(p);
  } else if (p->eGPSType == GPS_TYPE_COMPASS) {
    vSendCompassMode(s32Mode);
  } else if (p->eGPSType == GPS_TYPE_UBLOX) {
    T_NMEA_vSetupUBloxSentences(p);
  }
}

void T_NMEA_vSetupUBloxSentences(NMEA_PORT_INFO* p) {
  if (!bSerial(p)) return;
  struct RATES {
    int rmc, gga, gsv, gsa, vtg, gll;
  };
  RATES r = {1, 4, 0, 0, 0, 0};
  if (p->eSentenceRate == NMEA_SENTENCE_RATE_DIAG) r = {4, 4, 8, 8, 0, 0};
  if (p->eSentenceRate == NMEA_SENTENCE_RATE_TEST) r = {4, 4, 4, 8, 0, 0};
  const U8 c = p->pSerialInfo->u8Port;
  const std::pair<const char*, int> aSet[] = {{"RMC", r.rmc}, {"GGA", r.gga}, {"GSV", r.gsv},
                                              {"GSA", r.gsa}, {"VTG", r.vtg}, {"GLL", r.gll}};
  for (const auto& [pcName, nRate] : aSet) vSendSentence(c, SHORT_PAUSE_MS, "$PUBX,40,%s,0,%d,0,0*", pcName, nRate);
  std::array<U8, 14> posllh = {0xB5, 0x62, 0x06, 0x01, 0x06, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0, 0};
  vUbxChecksum(posllh);
  vSendBytes(p, posllh, SHORT_PAUSE_MS);
  U8 u8Velocity = 0;
  if (p->eSourceID == ID_INTERNAL_GPS && p->bCalculateCOG) {
    u8Velocity = p->eSentenceRate == NMEA_SENTENCE_RATE_CHART ? 1 : 4;
  }
  std::array<U8, 14> velned = {0xB5, 0x62, 0x06, 0x01, 0x06, 0x00, 0x01, 0x12, 0x00, u8Velocity, 0x00, 0x00, 0, 0};
  vUbxChecksum(velned);
  vSendBytes(p, velned, SHORT_PAUSE_MS);
}

void T_NMEA_vSetupSirfSentences(NMEA_PORT_INFO* p) {
  if (!bSerial(p)) return;
  using RATES = std::array<int, 7>;
  static constexpr std::array<int, 7> s_anMessage = {4, 0, 3, 2, 5, 1, 7};
  static constexpr RATES s_Chart = {1, 5, 0, 0, 0, 0, 0};
  static constexpr RATES s_Test = {5, 5, 5, 10, 0, 0, 5};
  static constexpr RATES s_Diag = {1, 1, 2, 2, 0, 0, 1};
  static constexpr RATES s_Slow = {5, 5, 10, 10, 0, 0, 5};
  RATES r = s_Chart;
  if (p->eSentenceRate == NMEA_SENTENCE_RATE_TEST) r = s_Test;
  if (p->eSentenceRate == NMEA_SENTENCE_RATE_DIAG) r = bFixHeld() ? s_Slow : s_Diag;
  if (bNmeaOutOnChannel0(p)) r = s_Slow;
  if (T_NMEA_u32State() == STATE_INLINE_TEST) r = s_Test;
  for (size_t i = 0; i < s_anMessage.size(); ++i) {
    vSendSentence(p->pSerialInfo->u8Port, SHORT_PAUSE_MS, "$PSRF103,%02d,00,%02d,01*", s_anMessage[i], r[i]);
  }
}

void T_NMEA_vSirfSwitchToBinary(NMEA_SERIAL_INFO* pSerialInfo) {
  vSendSentence(pSerialInfo->u8Port, 0, "$PSRF100,0,38400,8,1,0*");
  T_NMEA_vDrainTransmit(pSerialInfo->u8Port);
}

void T_NMEA_vSirfSwitchToNMEA(NMEA_SERIAL_INFO* pSerialInfo) {
  U8 au8[SIRF_SWITCH_TO_NMEA_SIZE];
  T_NMEA_vBuildSirfSwitchToNMEA(au8);
  (void)U_UART_bTransmitData(pSerialInfo->u8Port, reinterpret_cast<const char*>(au8), sizeof au8);
  T_NMEA_vDrainTransmit(pSerialInfo->u8Port);
}

void T_NMEA_vBuildSirfSbasSource(U8 au8Message[SIRF_SBAS_SOURCE_SIZE]) {
  static constexpr U8 s_au8Payload[7] = {0x85, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
  static_assert(sizeof s_au8Payload + 8 == SIRF_SBAS_SOURCE_SIZE);
  au8Message[0] = 0xA0;
  au8Message[1] = 0xA2;
  au8Message[2] = 0x00;
  au8Message[3] = sizeof s_au8Payload;
  U16 u16Sum = 0;
  for (size_t i = 0; i < sizeof s_au8Payload; ++i) {
    au8Message[4 + i] = s_au8Payload[i];
    u16Sum = static_cast<U16>(u16Sum + s_au8Payload[i]);
  }
  u16Sum &= 0x7FFF;
  au8Message[11] = static_cast<U8>(u16Sum >> 8);
  au8Message[12] = static_cast<U8>(u16Sum & 0xFF);
  au8Message[13] = 0xB0;
  au8Message[14] = 0xB3;
}

void T_NMEA_vGPSDetected(NMEA_PORT_INFO* p) {
  if (!s_bGPSDetected.exchange(TRUE)) vFirstDetection();
  U32 u32Fix = 0;
  (void)H_DATABASE_bFetchU32(KEY_IPFI, &u32Fix);
  T_NMEA_vWriteU32(KEY_IPFI, u32Fix, p->GPSWritePriority, D_UNKNOWN);
  T_NMEA_vWriteU32(KEY_CGPS, p->eSourceID, p->GPSWritePriority, D_UNKNOWN);
  if (p->eGPSType == GPS_TYPE_COMPASS && u32Fix != 0 && s_balready_disconnected) {
    (void)H_DATABASE_bUpdateEverythingU32(KEY_GPSC, 5, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
    s_balready_disconnected = FALSE;
  }
  p->nWarmStarts = 0;
  std::atomic_ref<int>(p->nDataTimeout).store(0, std::memory_order_relaxed);
  if (p->eGPSType == GPS_TYPE_DISCONNECTED) {
    std::atomic_ref<GPS_TYPE>(p->eGPSType).store(GPS_TYPE_LEGACY, std::memory_order_relaxed);
  }
  if (p->fcidGPSStatus != 0) {
    (void)H_DATABASE_bUpdateEverythingU32(p->fcidGPSStatus, p->eGPSType, P_NORMAL, D_UNKNOWN, nullptr,
                                          DB_NEVER_TIMES_OUT);
  }
  if (p->eSourceID == ID_EXTERNAL_GPS) {
    s_bExtGPSConnected = TRUE;
    if (p->pSerialInfo != nullptr) T_NMEA_vLockChannel(p->pSerialInfo->u8Port);
  }
}

void T_NMEA_vGPSDetectedByID(GPS_SOURCE_ID eSourceID) {
  vSendToTask<GPS_DETECT_MSG>(CMD_ID_NMEA_GPS_DETECT, [&](GPS_DETECT_MSG& m) { m.eSourceID = eSourceID; });
}

void T_NMEA_vConfigureGPS(LAYER_ID eView) {
  vSendToTask<GPS_RATE_MSG>(CMD_ID_NMEA_GPS_RATE, [&](GPS_RATE_MSG& m) { m.eView = eView; });
}

void T_NMEA_vResetGPS(NMEA_RESET eReset, GPS_SOURCE_ID eSourceID) {
  vSendToTask<GPS_RESET_MSG>(CMD_ID_NMEA_GPS_RESET, [&](GPS_RESET_MSG& m) {
    m.eSourceID = eSourceID;
    m.eNMEAReset = eReset;
  });
}

GPSFixType T_NMEA_pFixTypeEnum() {
  U32 u32Mode = 0, u32Fix = 0;
  BOOLEAN bModeValid = FALSE, bFixValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_IGSM, &u32Mode, &bModeValid) || !bModeValid || u32Mode == 1) return GPS_FIXTYPE_NONE;
  if (!H_DATABASE_bFetchU32(KEY_IPFI, &u32Fix, &bFixValid) || !bFixValid || u32Fix == 0) return GPS_FIXTYPE_NONE;
  if (u32Fix > 1) return GPS_FIXTYPE_ENHANCED;
  if (u32Mode == 2) return GPS_FIXTYPE_2D;
  if (u32Mode == 3) return GPS_FIXTYPE_3D;
  return GPS_FIXTYPE_UNKNOWN;
}

const char* const* T_NMEA_pFixTypeFromEnum(GPSFixType eFixType) {
  switch (eFixType) {
    case GPS_FIXTYPE_NONE:
      return s_apcNoFix;
    case GPS_FIXTYPE_2D:
      return s_apc2D;
    case GPS_FIXTYPE_3D:
      return s_apc3D;
    case GPS_FIXTYPE_ENHANCED:
      return s_apcEnhanced;
    case GPS_FIXTYPE_FIX:
      return s_apcFix;
    default:
      return s_apcUnknown;
  }
}

PHRASE* T_NMEA_pNavTabName() { return &PHRASE_NAV_TAB; }

BOOLEAN T_NMEA_bCompassIdentified() { return s_bcompassIdentified; }
void T_NMEA_vSetCompassIdentified(BOOLEAN bIdentified) { s_bcompassIdentified = bIdentified; }

void T_NMEA_vResetCompassState() {
  s_balready_disconnected = TRUE;
  s_bcompassIdentified = FALSE;
}

void T_NMEA_vResetSetupState() {
  s_bGPSDetected = FALSE;
  s_bExtGPSConnected = FALSE;
  T_NMEA_vResetCompassState();
}
