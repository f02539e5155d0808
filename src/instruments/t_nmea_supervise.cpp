// Port supervision, run by the NMEA task on its 500 ms timer. Each tick first
// releases channel 0 once, 20 s after the run command, when no receiver
// answered there; then steps every port's state (scan, identify, change
// rate, SiRF SBAS detour, online with warm starts and resets); then ends the
// acquisition period, which locks every channel's scan, and after it clocks
// the NMEA output once a second. Only the NMEA task calls in here; the send
// sequences block it for their pauses (at least 400 ms).
#include "instruments/t_nmea_supervise.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "instruments/t_nmea_int.h"
#include "instruments/t_nmea_out.h"
#include "instruments/t_nmea_setup.h"
#include "instruments/t_uart.h"
#include "instruments/u_uart.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/system_state.h"

namespace {


constexpr int s_BaudRates[3] = {38400, 9600, 4800};
constexpr int SCAN_MIN_SHIFT = 3, SCAN_MAX_SHIFT = 13;
constexpr S8 RELEASE_TICK = 40;
constexpr int STATE_TIMEOUT_TICKS = 10;
constexpr int DATA_TIMEOUT_TICKS = 10;
constexpr int MAX_WARM_STARTS = 2;
constexpr int OUTPUT_DIVIDER = 2;
constexpr TICKS PAUSE_MS = 100;
constexpr TICKS RATE_CHANGE_WAIT_MS = 2000;
constexpr int DRAIN_POLLS_MAX = 50;

// ---- task-wide state ----

S8 timerCtr = 1;
S8 s_s8AcquisitionPeriod = 0;
int s_nTimeDivider = OUTPUT_DIVIDER;
U32 s_u32ScanSeed = 0x2545F491u;
void (*s_pfnPause)(TICKS) = nullptr;

bool bNoScanState(U32 s) { return s == STATE_POINT_OF_SALE || s == STATE_PC_CONNECT || s == STATE_INLINE_TEST; }

// Dwell times need only differ from one change to the next: a xorshift.
U32 u32Random() {
  s_u32ScanSeed ^= s_u32ScanSeed << 13;
  s_u32ScanSeed ^= s_u32ScanSeed >> 17;
  s_u32ScanSeed ^= s_u32ScanSeed << 5;
  return s_u32ScanSeed;
}

void vPurgeQueues(const NMEA_SERIAL_INFO* s) {
  if (s->RxDataQueue != 0) (void)L_QUEUE_Purge(s->RxDataQueue);
  if (s->TxDataQueue != 0) (void)L_QUEUE_Purge(s->TxDataQueue);
}

// The channel task moves the channel and acknowledges on SEMA_BAUDRATE_CHANGED.
// A request it has not served in time stays its to release.
void vSetChannelRate(U8 u8Channel, int nRate) {
  U32 u32Mbox = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_TURT, &u32Mbox, &bValid) || !bValid) return;
  auto* m = static_cast<MSG_CHANGE_BAUD_RATE*>(H_MEMORY_pvMalloc(sizeof(MSG_CHANGE_BAUD_RATE)));
  *m = {};
  m->Generic.Cmd = CMD_ID_CHANGE_BAUD_RATE;
  m->uart = u8Channel;
  m->baud_rate = static_cast<U32>(nRate);
  const ERC erc = L_MBOX_SendWaitTicks(static_cast<MBOX>(u32Mbox), m, 3, SEMA_BAUDRATE_CHANGED, RATE_CHANGE_WAIT_MS);
  if (erc == lsSUCCESS) {
    H_MEMORY_vFree(m);
  } else {
    log_me("NMEA: channel %d rate change to %d not acknowledged", u8Channel, nRate);
  }
}

// "$...*" completed with its checksum and CR LF.
void vFormatCommand(char* pcOut, size_t nSize, const char* pcFormat, int nRate) {
  const int n = std::snprintf(pcOut, nSize, pcFormat, nRate);
  if (n <= 2 || static_cast<size_t>(n) + 4 >= nSize) return;
  char ac[2];
  T_NMEA_vChecksumDigits(pcOut + 1, static_cast<size_t>(n) - 2, ac);
  std::snprintf(pcOut + n, nSize - static_cast<size_t>(n), "%c%c\r\n", ac[0], ac[1]);
}

void vWarmStart(NMEA_PORT_INFO* p) {
  if (p->ePortType == NMEA_PORT_TYPE_SERIAL && ++p->nWarmStarts > MAX_WARM_STARTS) {
    (void)T_NMEA_pInitPortInfo(p->eSourceID);
    return;
  }
  T_NMEA_vInitializeGPS(NMEA_RESET_HOT, p);
}

void vLock(const NMEA_PORT_INFO* p) { T_NMEA_vLockChannel(p->pSerialInfo->u8Port); }

bool bNmeaOutOn() {
  BOOLEAN b = FALSE;
  return H_DATABASE_bFetchBoolean(KEY_SNOE, &b) && b;
}

void vRewriteNmeaOut() {
  if (bNmeaOutOn()) (void)H_DATABASE_bUpdateEverythingBoolean(KEY_SNOE, TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}

// ---- one state step per port; returns the next state ----

NMEA_STATE eOffline(NMEA_PORT_INFO* p) {
  if (p->ePortType != NMEA_PORT_TYPE_SERIAL) return p->bSentenceReceived ? NMEA_STATE_ONLINE : NMEA_STATE_OFFLINE;
  if (p->bSentenceReceived) {
    p->nWarmStarts = 0;
    if (p->bChannelIsAIS || p->eGPSType == GPS_TYPE_COMPASS) return NMEA_STATE_ONLINE;
    T_NMEA_vIdentifyGPS(p);
    return NMEA_STATE_IDENT;
  }
  const bool bAisPort = p->eSourceID == ID_EXTERNAL_AIS || p->eSourceID == ID_EXTERNAL_AIS2;
  if (p->eSourceID == ID_EXTERNAL_GPS && p->bBinaryMsgReceived) {
    p->nWarmStarts = 0;
    std::atomic_ref<GPS_TYPE>(p->eGPSType).store(GPS_TYPE_NAVMAN, std::memory_order_relaxed);
    vLock(p);
    return NMEA_STATE_NAVMAN_SBAS_1;
  }
  if (p->eSourceID == ID_EXTERNAL_GPS || bAisPort) {
    p->nWarmStarts = 0;
    T_NMEA_vHandleScanBaudRate(p->pSerialInfo, SCAN_MIN_SHIFT, SCAN_MAX_SHIFT);
    return NMEA_STATE_SCAN;
  }
  return NMEA_STATE_OFFLINE;
}

NMEA_STATE eScan(NMEA_PORT_INFO* p) {
  NMEA_SERIAL_INFO* s = p->pSerialInfo;
  if (p->bSentenceReceived) {
    p->nWarmStarts = 0;
    NMEA_STATE eNext = NMEA_STATE_ONLINE;
    if (p->bChannelIsAIS) {
    } else if (p->eGPSType == GPS_TYPE_COMPASS) {
      (void)L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
    } else {
      T_NMEA_vIdentifyGPS(p);
      eNext = NMEA_STATE_IDENT;
    }
    vLock(p);
    return eNext;
  }
  if (s_s8AcquisitionPeriod >= 0 || !bNmeaOutOn()) {
    p->nWarmStarts = 0;
    T_NMEA_vHandleScanBaudRate(s, SCAN_MIN_SHIFT, SCAN_MAX_SHIFT);
    return NMEA_STATE_SCAN;
  }
  if (s->nBaudRate != 4800) {
    s->nBaudRate = 4800;
    (void)U_UART_bChangeBaudRate(s->u8Port, 4800);
    p->nWarmStarts = 0;
    vPurgeQueues(s);
  }
  vLock(p);
  return NMEA_STATE_OFFLINE;
}

NMEA_STATE eIdent(NMEA_PORT_INFO* p) {
  const GPS_TYPE e = p->eGPSType;
  if (e == GPS_TYPE_UBLOX || e == GPS_TYPE_NAVMAN || e == GPS_TYPE_TESEOII || e == GPS_TYPE_COMPASS) {
    p->nWarmStarts = 0;
    T_NMEA_vInitializeGPS(NMEA_RESET_HOT, p);
    return NMEA_STATE_ONLINE;
  }
  if (p->nStateTimeout > STATE_TIMEOUT_TICKS) {
    T_NMEA_vIdentifyGPS(p);
    p->nStateTimeout = 0;
  }
  return NMEA_STATE_IDENT;
}

NMEA_STATE eBaudRate(NMEA_PORT_INFO* p) {
  if (p->bSentenceReceived) {
    BOOLEAN bInlineTest = FALSE;
    if (!H_DATABASE_bFetchBoolean(KEY_SITP, &bInlineTest) || !bInlineTest) T_NMEA_vSetIgnoreInput(FALSE);
    p->pSerialInfo->nBaudRate = p->pSerialInfo->nNewBaudRate;
    return NMEA_STATE_ONLINE;
  }
  if (p->nStateTimeout > STATE_TIMEOUT_TICKS) {
    T_NMEA_vChangeBaudRate(p->pSerialInfo->nNewBaudRate, p);
    p->nStateTimeout = 0;
    p->bSentenceReceived = FALSE;
  }
  return NMEA_STATE_BAUDRATE;
}

NMEA_STATE eSbas1(NMEA_PORT_INFO* p) {
  if (p->bBinaryMsgReceived) {
    p->nWarmStarts = 0;
    U8 au8[SIRF_SBAS_SOURCE_SIZE];
    T_NMEA_vBuildSirfSbasSource(au8);
    (void)U_UART_bTransmitData(p->pSerialInfo->u8Port, reinterpret_cast<const char*>(au8), sizeof au8);
    T_NMEA_vDrainTransmit(p->pSerialInfo->u8Port);
    return NMEA_STATE_NAVMAN_SBAS_2;
  }
  if (p->nStateTimeout > STATE_TIMEOUT_TICKS) {
    T_NMEA_vSirfSwitchToBinary(p->pSerialInfo);
    p->nStateTimeout = 0;
    p->bBinaryMsgReceived = FALSE;
  } else if (p->eGPSType == GPS_TYPE_COMPASS && p->nDataTimeout > DATA_TIMEOUT_TICKS) {
    vWarmStart(p);
  }
  return NMEA_STATE_NAVMAN_SBAS_1;
}

NMEA_STATE eSbas2(NMEA_PORT_INFO* p) {
  T_NMEA_vSirfSwitchToNMEA(p->pSerialInfo);
  p->nStateTimeout = 0;
  p->bSentenceReceived = FALSE;
  return NMEA_STATE_NAVMAN_SBAS_3;
}

NMEA_STATE eSbas3(NMEA_PORT_INFO* p) {
  if (p->bSentenceReceived) {
    p->nWarmStarts = 0;
    T_NMEA_vSetupSirfSentences(p);
    p->bConfiguredSirfSBAS = TRUE;
    vRewriteNmeaOut();
    return NMEA_STATE_ONLINE;
  }
  if (p->nStateTimeout > STATE_TIMEOUT_TICKS) {
    if (p->ePortType == NMEA_PORT_TYPE_SERIAL && ++p->nWarmStarts > MAX_WARM_STARTS) {
      (void)T_NMEA_pInitPortInfo(p->eSourceID);
      return NMEA_STATE_OFFLINE;
    }
    T_NMEA_vSirfSwitchToNMEA(p->pSerialInfo);
    p->bSentenceReceived = FALSE;
    p->nStateTimeout = 0;
  }
  return NMEA_STATE_NAVMAN_SBAS_3;
}

NMEA_STATE eOnline(NMEA_PORT_INFO* p) {
  if (p->ePortType != NMEA_PORT_TYPE_SERIAL) return NMEA_STATE_ONLINE;
  // An AIS receiver's sentences are its life: it is never taken for a silent GPS.
  if (p->bChannelIsAIS) {
    std::atomic_ref<int>(p->nDataTimeout).store(0, std::memory_order_relaxed);
    return NMEA_STATE_ONLINE;
  }
  NMEA_SERIAL_INFO* s = p->pSerialInfo;
  if (s->nBaudRate != s->nNewBaudRate) {
    T_NMEA_vChangeBaudRate(s->nNewBaudRate, p);
    p->bSentenceReceived = FALSE;
    return NMEA_STATE_BAUDRATE;
  }
  if (p->eGPSType == GPS_TYPE_NAVMAN && !p->bConfiguredSirfSBAS) {
    T_NMEA_vSirfSwitchToBinary(s);
    p->bBinaryMsgReceived = FALSE;
    return NMEA_STATE_NAVMAN_SBAS_1;
  }
  if (p->nDataTimeout > DATA_TIMEOUT_TICKS) vWarmStart(p);
  return p->eState;  // a reset port is OFFLINE already
}

NMEA_STATE eStep(NMEA_PORT_INFO* p) {
  switch (p->eState) {
    case NMEA_STATE_OFFLINE:
      return eOffline(p);
    case NMEA_STATE_SCAN:
      return eScan(p);
    case NMEA_STATE_IDENT:
      return eIdent(p);
    case NMEA_STATE_BAUDRATE:
      return eBaudRate(p);
    case NMEA_STATE_NAVMAN_SBAS_1:
      return eSbas1(p);
    case NMEA_STATE_NAVMAN_SBAS_2:
      return eSbas2(p);
    case NMEA_STATE_NAVMAN_SBAS_3:
      return eSbas3(p);
    case NMEA_STATE_ONLINE:
      return eOnline(p);
    default:
      return p->eState;  // DETECT, INIT, RESET: declared, nothing done
  }
}

void vStartupRelease(SEMA* wait_list) {
  if (timerCtr > RELEASE_TICK) return;
  if (timerCtr < RELEASE_TICK) {
    ++timerCtr;
    return;
  }
  timerCtr = RELEASE_TICK + 1;
  const NMEA_PORT_INFO* p = T_NMEA_pPortOfSource(ID_EXTERNAL_GPS);
  if (p == nullptr || p->pSerialInfo == nullptr || p->bSentenceReceived || p->bBinaryMsgReceived) return;
  (void)U_UART_bReleaseChannel(p->pSerialInfo->u8Port, TRUE);
  if (wait_list == nullptr) return;
  // Channel 0's queue leaves the wait list; a later claim puts it back.
  SEMA* ps = wait_list;
  while (*ps != 0 && *ps != SEMA_QUEUE_RX0) ++ps;
  for (; *ps != 0; ++ps) ps[0] = ps[1];
}

}  // namespace

void T_NMEA_vHandleTimer(SEMA* wait_list) {
  vStartupRelease(wait_list);
  for (S32 i = 0; i < NMEA_PORT_COUNT; ++i) {
    NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(static_cast<PORT_INDEX>(i));
    if (p == nullptr) continue;
    std::atomic_ref<int>(p->nDataTimeout).fetch_add(1, std::memory_order_relaxed);
    ++p->nStateTimeout;
    const NMEA_STATE eNext = eStep(p);
    if (eNext != p->eState) {
      p->eState = eNext;
      p->nStateTimeout = 0;
    }
  }
  if (bNoScanState(T_NMEA_u32State())) return;
  if (s_s8AcquisitionPeriod >= 0) {
    if (--s_s8AcquisitionPeriod == 0) {
      vRewriteNmeaOut();
      for (U8 c = 0; c < UART_CHANNEL_COUNT; ++c) T_NMEA_vLockChannel(c);
    }
    return;
  }
  if (--s_nTimeDivider <= 0) {
    T_NMEA_vHandleTransmit();
    s_nTimeDivider = OUTPUT_DIVIDER;
  }
}

void T_NMEA_vHandleScanBaudRate(NMEA_SERIAL_INFO* s, int nMinShift, int nMaxShift) {
  if (s == nullptr || bNoScanState(T_NMEA_u32State()) || T_NMEA_bChannelLocked(s->u8Port)) return;
  if (s->u8BaudShiftCounter > 0) {
    --s->u8BaudShiftCounter;
    return;
  }
  s->nNewBaudRate = s_BaudRates[s->u8BaudRateIndex % 3];
  s->u8BaudRateIndex = static_cast<U8>((s->u8BaudRateIndex + 1) % 3);
  s->u8BaudShiftCounter = static_cast<U8>(nMinShift + static_cast<int>(u32Random() % static_cast<U32>(nMaxShift - nMinShift)));
  if (s->nNewBaudRate != s->nBaudRate) {
    s->nBaudRate = s->nNewBaudRate;
    (void)U_UART_bChangeBaudRate(s->u8Port, static_cast<U32>(s->nBaudRate));
    vPurgeQueues(s);
  }
  --s->u8BaudShiftCounter;
}

void T_NMEA_vChangeBaudRate(int nBaudRate, NMEA_PORT_INFO* p) {
  if (p == nullptr || p->pSerialInfo == nullptr) return;
  const U32 u32State = T_NMEA_u32State();
  if (u32State == STATE_POINT_OF_SALE || u32State == STATE_BURN_IN) nBaudRate = 4800;
  char acUblox[64], acSirf[64];
  vFormatCommand(acUblox, sizeof acUblox, "$PUBX,41,1,0007,0003,%d,0*", nBaudRate);
  vFormatCommand(acSirf, sizeof acSirf, "$PSRF100,1,%d,8,1,0*", nBaudRate);
  if (p->eGPSType != GPS_TYPE_NAVMAN) T_NMEA_vSendBaudRateCommand(nBaudRate, p->pSerialInfo, acUblox);
  if (p->eGPSType != GPS_TYPE_UBLOX) T_NMEA_vSendBaudRateCommand(nBaudRate, p->pSerialInfo, acSirf);
}

void T_NMEA_vSendBaudRateCommand(int nTargetRate, NMEA_SERIAL_INFO* s, const char* pCommand) {
  for (int nRate : {4800, 9600, 38400}) {
    vSetChannelRate(s->u8Port, nRate);
    if (pCommand != nullptr) {
      (void)U_UART_bTransmitData(s->u8Port, pCommand, static_cast<int>(std::strlen(pCommand)));
      T_NMEA_vDrainTransmit(s->u8Port);
    } else {
      T_NMEA_vPause(PAUSE_MS);
    }
  }
  vSetChannelRate(s->u8Port, nTargetRate);
  T_NMEA_vPause(PAUSE_MS);
  vPurgeQueues(s);
}

void T_NMEA_vStartAcquisition() { s_s8AcquisitionPeriod = RELEASE_TICK; }

void T_NMEA_vResetSupervision() {
  timerCtr = 1;
  s_s8AcquisitionPeriod = 0;
  s_nTimeDivider = OUTPUT_DIVIDER;
}

void T_NMEA_vPause(TICKS tMillis) {
  if (s_pfnPause != nullptr) {
    s_pfnPause(tMillis);
  } else {
    L_CLOCK_Sleep(tMillis);
  }
}

void T_NMEA_vSetPauseHook(void (*pfnPause)(TICKS)) { s_pfnPause = pfnPause; }

void T_NMEA_vDrainTransmit(U8 u8Channel) {
  const QUEUE q = T_UART_nGetQueue(u8Channel, TRUE);
  // The channel's real progress, whatever the pauses are.
  for (int i = 0; i < DRAIN_POLLS_MAX && q >= 0 && L_QUEUE_Inquire(q) > 0; ++i) L_CLOCK_Sleep(PAUSE_MS);
  T_NMEA_vPause(PAUSE_MS);
}
