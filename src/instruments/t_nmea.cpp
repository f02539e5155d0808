// NMEA task shell. Thread: task NMEATASK, mailbox 19 (M_NMEA, published under
// KEY_TNME). It waits on its mailbox (semaphore 44), SEMA_NMEA_DETECTED (107, a
// match byte claimed a channel for it, or the run command took channel 0)
// and its 500 ms supervision timer (82); once 107 fires the receive queues of
// channels 0, 2 and 3 (16, 20, 22) join the wait. Received bytes are framed
// and dispatched in this thread, so each port's sentences are handled in
// order. Messages are released after handling; nobody waits for an answer
// except senders that ask for the release. Only this task touches the port
// table and the port records; the four getters are read from other threads
// through atomic loads of single words.
#include "instruments/t_nmea.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "generated/g_mailboxes.h"
#include "generated/g_queues.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "instruments/t_nmea_int.h"
#include "instruments/t_nmea_net.h"
#include "instruments/ais/t_nmea_ais.h"
#include "instruments/t_nmea_out.h"
#include "instruments/t_nmea_remote.h"
#include "instruments/t_nmea_setup.h"
#include "instruments/t_nmea_diag.h"
#include "instruments/u_nmea_adaptor.h"
#include "instruments/t_nmea_supervise.h"
#include "instruments/t_uart.h"
#include "instruments/u_uart.h"
#include "network/t_ethbcast.h"
#include "platform/u_reset.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/runtime_error.h"
#include "runtime/system_state.h"
#include "ui/t_info.h"
#include "ui/t_menu.h"
#include "ui/u_convert.h"
#include "ui/u_menu.h"
#include "generated/phrases/g_phrases_t_nmea_phrases.h"
#include "runtime/l_testreset.h"

namespace {


using namespace T_NMEA_PHRASES;

constexpr MENU_PRIORITY MENU_NMEA_OUTPUT = static_cast<MENU_PRIORITY>(402);
const MENU_NAME s_apOutputChoices[] = {&PHRASE_NMEA_OFF, &PHRASE_NMEA_ON};
constexpr U32 s_au32OutputValues[] = {0, 1};

constexpr TICKS TIMER_PERIOD_MS = 500;
constexpr TICKS DRAIN_POLL_MS = 100;
constexpr int DRAIN_POLLS_MAX = 50;  // a channel task that never sends must not hold the start for ever

// ---- task-wide state ----

BOOLEAN s_sbNmeaOutOn = FALSE;
TIMER_INFO* s_pNMEATimer = nullptr;
BOOLEAN s_bDiagnosticSvgd = FALSE;  // the diagnostic mode set KEY_SVGD
BOOLEAN s_bSavedSvgd = FALSE;
std::atomic<BOOLEAN> s_bRunning{FALSE};

// The NMEA 2000 synthesis.
NMEA_OUT_DATA NMEA2kData{};
U32 u32Ready = 0;  // 0x10 position, 0x100 heading, 0x1000 speed, 0x1 time: all four have come
float fHDOP = 0.0f;
float fAlt = 0.0f;

// The wait list; the receive queues join it at entries 4 to 6.
constexpr size_t WAIT_RX_FIRST = 3;
std::array<SEMA, 7> s_aWaitList = {SEMA_MBOX_NMEA, SEMA_NMEA_DETECTED, SEMA_TIMER_NMEA, 0, 0, 0, 0};

struct RUNNING_MARK {
  RUNNING_MARK() { s_bRunning = TRUE; }
  ~RUNNING_MARK() { s_bRunning = FALSE; }
};

// The factory values: this task's own keys from the key table, and the
// chart plotter's AIS and label switches, which this task sets up.
void vWriteDefaults(U32 prio) {
  H_KEY_vWriteDefaults(KEY_OWNER_INSTRUMENTS, prio);
  H_KEY_vPublish(KEY_SLBL, TRUE, prio);
  H_KEY_vPublish(KEY_SAIS, FALSE, prio);
  H_KEY_vPublish(KEY_STCL, 300, prio);
  H_KEY_vPublish(KEY_SNHL, FALSE, prio);
  s_sbNmeaOutOn = H_KEY_tStored(KEY_SNOE, s_sbNmeaOutOn);
  T_NMEA_vResetCompassState();
}

void vSubscribe(FOURCHARID id, BOOLEAN bChanged, BOOLEAN bInvalid, BOOLEAN bUpdated) {
  (void)H_DATABASE_bRegisterForDataWithConditions(id, M_NMEA, bChanged, bInvalid, bUpdated);
}

// The channel task publishes its mailbox when it starts, which on a busy
// start may be a moment after this task; the registrations wait for it.
void vWaitForChannelTask() {
  U32 u32 = 0;
  BOOLEAN bValid = FALSE;
  for (int i = 0; i < 100 && !(H_DATABASE_bFetchU32(KEY_TURT, &u32, &bValid) && bValid); ++i) {
    L_CLOCK_Sleep(20);
  }
}

void vRegister(U8 u8Channel, BYTE b) {
  if (!U_UART_bRegisterForChannel(u8Channel, b, SEMA_NMEA_DETECTED)) {
    log_me("NMEA: no channel task to register '%c' on channel %d", b, u8Channel);
  }
}

void vWatchReceiveQueues() {
  s_aWaitList[WAIT_RX_FIRST] = SEMA_QUEUE_RX0;
  s_aWaitList[WAIT_RX_FIRST + 1] = SEMA_QUEUE_RX2;
  s_aWaitList[WAIT_RX_FIRST + 2] = SEMA_QUEUE_RX3;
}

// ---- commands ----

void vSourceOverride(U32 u32Value) {
  static constexpr std::array<GPS_SOURCE_ID, 6> s_aGpsSources = {ID_NMEA2K_GPS,          ID_NETWORK_GPS,
                                                                  ID_EXTERNAL_GPS,        ID_GATEWAY_ATTACHED_GPS,
                                                                  ID_REMOTE_EXTERNAL_GPS, ID_REMOTE_INTERNAL_GPS};
  for (GPS_SOURCE_ID e : s_aGpsSources) {
    if (NMEA_PORT_INFO* p = T_NMEA_pPortOfSource(e)) p->GPSWritePriority = e;
  }
  // Only GPS sources are chosen; the AIS ports keep their own rank.
  if (u32Value < ID_NETWORK_GPS || u32Value > ID_NMEA2K_GPS) return;
  NMEA_PORT_INFO* p = T_NMEA_pPortOfSource(static_cast<GPS_SOURCE_ID>(u32Value));
  if (p == nullptr) return;
  p->GPSWritePriority = P_SELECTED_GPS_OVERRIDE;
  (void)H_DATABASE_bUpdateEverythingU32(KEY_CGPS, u32Value, P_SELECTED_GPS_OVERRIDE, D_UNKNOWN, nullptr,
                                        NMEA_ITEM_TIMEOUT_S);
}

void vOnNmeaOutput(BOOLEAN bOn) {
  s_sbNmeaOutOn = bOn;
  if (T_NMEA_u32State() == STATE_INLINE_TEST) return;
  NMEA_PORT_INFO* p = T_NMEA_pPortOfSource(ID_EXTERNAL_GPS);
  if (p == nullptr || p->pSerialInfo == nullptr || p->pSerialInfo->u8Port != 0 || p->eGPSType == GPS_TYPE_COMPASS) {
    return;
  }
  if (bOn) {
    T_NMEA_vConfigureGPS(UNKNOWN_VIEW);
    T_NMEA_vChangeBaudRate(4800, p);
  } else {
    T_NMEA_vChangeBaudRate(38400, p);
    p->eSentenceRate = NMEA_SENTENCE_RATE_CHART;
    T_NMEA_vConfigureGPS(UNKNOWN_VIEW);
  }
}

// The task's own values for the NMEA 2000 side.
void vToNmea2k(FOURCHARID id, DB_DATA_TYPE v) {
  struct ITEM {
    FOURCHARID id;
    DATA_ID eItem;
    const char* pcKey;
    DATA_TYPE eType;
  };
  static const ITEM s_aItems[] = {{KEY_IHDG, DI_COURSE_OVER_GROUND_TRUE, "NM01", D_FLOAT},
                                  {KEY_ISOG, DI_SPEED_OVER_GROUND_GPS_SPEED, "NM02", D_FLOAT},
                                  {KEY_ITME, DI_CURRENT_LOCAL_TIME, "NM03", D_UNSIGNED32},
                                  {KEY_IDTM, DI_CURRENT_LOCAL_DATE, "NM04", D_UNSIGNED32},
                                  {KEY_IPOS, DI_POSITION_1, "", D_POINTER},
                                  {KEY_IALT, DI_ALTITUDE, "NM05", D_FLOAT}};
  for (const ITEM& it : s_aItems) {
    if (it.id != id) continue;
    U32 u32 = v.u32Val;
    if (id == KEY_ISOG) {
      v.fVal *= 3.6f;  // the NMEA 2000 side counts kilometres an hour
      u32 = v.u32Val;
    }
    const FOURCHARID fcid = it.pcKey[0] != '\0' ? H_DATABASE_fcidFromText(it.pcKey) : KEY_IPOS;
    U_NMEA_Adaptor_vDataAdapt(TRUE, it.eItem, fcid, &u32, it.eType, nullptr);
  }
}

void vOnNewData(const MESSAGE_NEW_DATA& m) {
  const FOURCHARID id = m.FourCharId;
  if (id == KEY_IERD) {
    T_NMEA_SetupNetworkInterface();
  } else if (id == KEY_CCST) {
    T_NMEA_vSetSystemState(m.dbValue.u32Val);
  } else if (id == KEY_SNOE) {
    vOnNmeaOutput(m.dbValue.u32Val != 0 ? TRUE : FALSE);
  } else if (id == KEY_SCCG) {
    T_NMEA_vConfigureGPS(UNKNOWN_VIEW);
  } else if (id == KEY_SGPP) {
    vSourceOverride(m.dbValue.u32Val);
  } else if (id == KEY_GPSE || id == KEY_SFEF || id == KEY_GPSG || id == KEY_GPSX || id == KEY_GPSR) {
    T_NMEA_vRegenerateGPSSourcePriorityMenu();
  } else if (id == KEY_CVEW) {
    const S32 s32View = m.dbValue.s32Val;
    T_NMEA_vRequestGPSMessageDetail(s32View == DIAGNOSTIC_GPS_CARTOGRAPHY || s32View == IN_LINE_TEST_LAYER ? TRUE
                                                                                                          : FALSE);
    T_NMEA_vConfigureGPS(static_cast<LAYER_ID>(s32View));
  } else if (id == KEY_CHDR) {
    T_NMEA_vCompassHeadingRate(m.dbValue);
  } else {
    vToNmea2k(id, m.dbValue);
  }
}

void vSynthesise() {
  NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(PORT_NMEA2K_GPS);
  if (u32Ready != 0x1111 || p == nullptr) return;
  char ac[NMEA_FRAME_SIZE];
  std::snprintf(ac, sizeof ac, "NMGGA,%s%s%d,%s,%3.1f,%3.1f,M,%s,0,%s*55", NMEA2kData.sTime, NMEA2kData.sPosition,
                static_cast<int>(NMEA2kData.nFixIndicator), "00", static_cast<double>(fHDOP), static_cast<double>(fAlt),
                ",", "0000");
  T_NMEA_vParseSentence(ac, p);
  const double dKnots = dConvertFromInternal(NMEA2kData.fSpeed, D_SPEED, U_KNOTS);
  std::snprintf(ac, sizeof ac, "NMRMC,%sA,%s%3.1f,%3.1f,%s,*55", NMEA2kData.sTime, NMEA2kData.sPosition, dKnots,
                static_cast<double>(NMEA2kData.fHeading), NMEA2kData.sDate);
  T_NMEA_vParseSentence(ac, p);
  char aacSat[6][NMEA_FRAME_SIZE] = {};
  if (!U_NMEA_Adaptor_bFetchSatellites(aacSat[0], aacSat[1], aacSat[2], aacSat[3], aacSat[4], aacSat[5])) return;
  for (auto& acSat : aacSat) {
    acSat[NMEA_FRAME_SIZE - 1] = '\0';
    if (acSat[0] == 'N') T_NMEA_vParseSentence(acSat, p);
  }
}

void vOnNmea2k(const NMEA2K_MESSAGE& m) {
  const FOURCHARID id = m.fcid;
  if (id == KEY_ILTD) {
    float fLat = 0.0f, fLon = 0.0f;
    // Without a position there is nothing to format: the item has not come.
    if (!T_ETHBCAST_bFetctNMEA2kPosition(&fLat, &fLon)) return;
    T_NMEA_vPrintPosition(POSITION{fLat, fLon}, NMEA2kData.sPosition);
    u32Ready |= 0x10;
  } else if (id == KEY_IHDG) {
    NMEA2kData.fHeading = m.dbdata.fVal;
    u32Ready |= 0x100;
  } else if (id == KEY_ISOG) {
    NMEA2kData.fSpeed = m.dbdata.fVal;
    u32Ready |= 0x1000;
  } else if (id == KEY_IDTM) {
    const time_t t = static_cast<time_t>(m.dbdata.u32Val);
    tm parts{};
    gmtime_r(&t, &parts);
    auto fnTwo = [](int n) { return static_cast<unsigned>((n % 100 + 100) % 100); };
    std::snprintf(NMEA2kData.sTime, sizeof NMEA2kData.sTime, "%02u%02u%02u,", fnTwo(parts.tm_hour),
                  fnTwo(parts.tm_min), fnTwo(parts.tm_sec));
    // Two digits of the year: tm_year counts from 1900.
    std::snprintf(NMEA2kData.sDate, sizeof NMEA2kData.sDate, "%02u%02u%02u,", fnTwo(parts.tm_mday),
                  fnTwo(parts.tm_mon + 1), fnTwo(parts.tm_year));
    u32Ready |= 0x1;
  } else if (id == KEY_IHDP) {
    fHDOP = m.dbdata.fVal;
    NMEA2kData.nFixIndicator = 2;
  } else if (id == KEY_IALT) {
    fAlt = m.dbdata.fVal;
  } else {
    return;
  }
  vSynthesise();
}

// Sends and waits until the channel has sent it, then 100 ms more.
void vSendAndDrain(U8 u8Channel, const U8* pu8, size_t n) {
  (void)U_UART_bTransmitData(u8Channel, reinterpret_cast<const char*>(pu8), static_cast<int>(n));
  const QUEUE q = T_UART_nGetQueue(u8Channel, TRUE);
  for (int i = 0; i < DRAIN_POLLS_MAX && L_QUEUE_Inquire(q) > 0; ++i) L_CLOCK_Sleep(DRAIN_POLL_MS);
  L_CLOCK_Sleep(DRAIN_POLL_MS);
}

void vRunSystem() {
  const U32 s = T_NMEA_u32State();
  if (s != STATE_POINT_OF_SALE && s != STATE_PC_CONNECT && s != STATE_INLINE_TEST) {
    (void)U_UART_bRegisterForChannel(0, 0, UART_TAKE_BY_FORCE);
    (void)L_SEMA_Signal(SEMA_NMEA_DETECTED);
    if (s != STATE_BURN_IN) {
      (void)U_UART_bChangeBaudRate(0, 38400);
      U8 au8[SIRF_SWITCH_TO_NMEA_SIZE];
      T_NMEA_vBuildSirfSwitchToNMEA(au8);
      vSendAndDrain(0, au8, sizeof au8);
    }
    if (NMEA_PORT_INFO* p = T_NMEA_pPortOfSource(ID_EXTERNAL_GPS); p != nullptr && p->pSerialInfo != nullptr) {
      T_NMEA_vChangeBaudRate(p->pSerialInfo->nBaudRate, p);
    }
  }
  (void)L_TIMER_Start(s_pNMEATimer, TIMER_PERIOD_MS, TIMER_PERIOD_MS, SEMA_TIMER_NMEA);
  T_NMEA_vStartAcquisition();
  if (s == STATE_POINT_OF_SALE || s == STATE_BURN_IN) {
    for (U8 c = 0; c < UART_CHANNEL_COUNT; ++c) {
      (void)U_UART_bChangeBaudRate(c, 4800);
      T_NMEA_vLockChannel(c);
    }
  }
  (void)U_MENU_bRegisterMainSelectorMenu(&PHRASE_NMEA_OUTPUT, &PHRASE_MENU_SETUP, MENU_NMEA_OUTPUT, KEY_SNOE, 2,
                                         s_apOutputChoices, s_au32OutputValues, M_ADVANCED);
  U32 u32Now = 0;
  (void)H_DATABASE_bFetchU32(KEY_CCST, &u32Now);
  if (u32Now == STATE_POINT_OF_SALE || u32Now == STATE_SIMULATION) {
    (void)U_VIEW_bRegisterLayer(T_NMEA_vDrawDiagnosticView, DIAGNOSTIC_GPS_CARTOGRAPHY, USED_BY_ALL, 0, KEY_SVGD, FALSE,
                                PHRASE_NMEA_PLAYBACK, PHRASE_NMEA_SIMULATION, PHRASE_NMEA_SIMULATION);
    (void)U_VIEW_bRegisterLayer(T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView, INFO_GPS_DIAGNOSTIC_LAYER,
                                DIAGNOSTIC_GPS_CARTOGRAPHY, 0, 0, TRUE, nullptr, nullptr, nullptr);
    // The navigation views appear without a receiver.
    (void)L_SEMA_Signal(SEMA_GPS_DETECTED);
  } else {
    T_NMEA_vSetIgnoreInput(FALSE);
  }
  if (s == STATE_DIAGNOSTIC) {
    BOOLEAN b = FALSE;
    (void)H_DATABASE_bFetchBoolean(KEY_SVGD, &b);
    s_bSavedSvgd = b;
    s_bDiagnosticSvgd = TRUE;
    (void)H_DATABASE_bUpdateValueBoolean(KEY_SVGD, TRUE, P_NORMAL);
  }
}

void vShutdown() {
  if (s_bDiagnosticSvgd) {
    (void)H_DATABASE_bUpdateValueBoolean(KEY_SVGD, s_bSavedSvgd, P_NORMAL);
    s_bDiagnosticSvgd = FALSE;
  }
  if (T_NMEA_bUsingNetworkServer()) T_NMEA_vUnregisterFromServer();
}

void vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_SHUTDOWN:
      vShutdown();
      break;
    case CMD_ID_NEW_DATA:
      vOnNewData(*reinterpret_cast<MESSAGE_NEW_DATA*>(pMsg));
      break;
    case CMD_ID_RESET_POS:
      vWriteDefaults(P_NORMAL);
      break;
    case CMD_ID_RUN_SYSTEM:
      vRunSystem();
      break;
    case CMD_ID_NETWORK_NMEA_MESSAGE:
      T_NMEA_vOnNetworkSentence(reinterpret_cast<NMEA_NETWORK_MESSAGE*>(pMsg));
      break;
    case CMD_ID_NMEA2K_MESSAGE:
      vOnNmea2k(*reinterpret_cast<NMEA2K_MESSAGE*>(pMsg));
      break;
    case CMD_ID_NMEA_GPS_DETECT:
      if (NMEA_PORT_INFO* p = T_NMEA_pPortOfSource(reinterpret_cast<GPS_DETECT_MSG*>(pMsg)->eSourceID)) {
        p->bSentenceReceived = TRUE;
        T_NMEA_vGPSDetected(p);
      }
      break;
    case CMD_ID_NMEA_GPS_RATE:
      for (S32 i = 0; i < NMEA_PORT_COUNT; ++i) {
        NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(static_cast<PORT_INDEX>(i));
        if (p != nullptr && p->ePortType == NMEA_PORT_TYPE_SERIAL && p->eGPSType != GPS_TYPE_DISCONNECTED) {
          T_NMEA_vSetupSentences(p, reinterpret_cast<GPS_RATE_MSG*>(pMsg)->eView);
        }
      }
      break;
    case CMD_ID_NMEA_GPS_RESET: {
      const auto* pReset = reinterpret_cast<GPS_RESET_MSG*>(pMsg);
      NMEA_PORT_INFO* p = T_NMEA_pPortOfSource(pReset->eSourceID);
      if (p == nullptr || p->ePortType != NMEA_PORT_TYPE_SERIAL) break;
      if (p->eGPSType == GPS_TYPE_UBLOX) {
        T_NMEA_vTransmitUBloxInitialization(pReset->eNMEAReset, p);
      } else if (p->eGPSType == GPS_TYPE_COMPASS) {
        T_NMEA_vInitializeGPS(pReset->eNMEAReset, p);
      } else {
        T_NMEA_vTransmitSirfInitialization(pReset->eNMEAReset, p);
      }
      break;
    }
    case CMD_ID_COMPASS_HDG_RATE:
    case CMD_ID_COMPASS_BAUD_RATE:
    case CMD_ID_COMPASS_PNR_RATE:
    case CMD_ID_COMPASS_TEST_CMD:
    case CMD_ID_COMPASS_MODE_CMD:
      T_NMEA_vHandleCompassCommand(reinterpret_cast<COMPASS_MSG*>(pMsg));
      break;
    case CMD_ID_GMSG_RECEIVE:
      (void)U_GMSG_bHandleReceive(reinterpret_cast<MSG_GMSG_RECEIVE*>(pMsg));
      break;
    case CMD_ID_GMSG_DISCONNECT:
    case CMD_ID_CLIENT_MONITOR_TIMEOUT:
      (void)T_NMEA_bHandlePeerDisconnect(reinterpret_cast<MSG_GMSG_DISCONNECT*>(pMsg), FALSE);
      break;
    case CMD_ID_SERVER_MONITOR_TIMEOUT:
      (void)T_NMEA_bHandlePeerDisconnect(reinterpret_cast<MSG_GMSG_DISCONNECT*>(pMsg), TRUE);
      break;
    case CMD_ID_NETWORK_REGISTER_4DATA:
      (void)T_NMEA_bHandleServerConnection(reinterpret_cast<NETWORK_REGISTER_4DATA_MESSAGE*>(pMsg));
      break;
    case CMD_ID_BLUETOOTH_REMOTE_TX:
      T_NMEA_vHandleRemoteTransmit(pMsg);
      break;
    default:
      break;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

void vStart() {
  if (H_DATABASE_bUpdateEverythingU32(KEY_TNME, M_NMEA, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    ERROR_error("t_nmea", __LINE__, "Somebody else registered the NMEA Task Mailbox");
    U_RESET_vReset();
  }
  vWriteDefaults(P_DEFAULT_SETTING);
  vSubscribe(KEY_SGPP, TRUE, FALSE, TRUE);
  vSubscribe(KEY_SNOE, TRUE, FALSE, TRUE);
  vSubscribe(KEY_CCST, TRUE, FALSE, FALSE);
  // A state written before the subscription counts as seen.
  U32 u32State = 0;
  BOOLEAN bStateValid = FALSE;
  if (H_DATABASE_bFetchU32(KEY_CCST, &u32State, &bStateValid) && bStateValid) T_NMEA_vSetSystemState(u32State);
  vSubscribe(KEY_SFEF, TRUE, FALSE, FALSE);
  vSubscribe(KEY_IERD, TRUE, FALSE, FALSE);
  T_NMEA_SetupNetworkInterface();
  vSubscribe(KEY_CVEW, TRUE, FALSE, FALSE);
  H_KEY_vPublish(KEY_SCCG, TRUE, P_DEFAULT_SETTING);
  vSubscribe(KEY_SCCG, TRUE, FALSE, FALSE);

  (void)T_NMEA_pInitPortInfo(ID_NMEA2K_GPS);
  (void)T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
  (void)H_DATABASE_bUpdateEverythingU32(KEY_GPSE, 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  vWaitForChannelTask();
  vRegister(0, '$');
  vSubscribe(KEY_GPSE, TRUE, TRUE, FALSE);
  (void)T_NMEA_pInitPortInfo(ID_NETWORK_GPS);
  (void)T_NMEA_pInitPortInfo(ID_GATEWAY_ATTACHED_GPS);
  vSubscribe(KEY_GPSG, TRUE, TRUE, FALSE);
  (void)T_NMEA_pInitPortInfo(ID_REMOTE_EXTERNAL_GPS);
  vSubscribe(KEY_GPSX, TRUE, TRUE, FALSE);
  (void)T_NMEA_pInitPortInfo(ID_REMOTE_INTERNAL_GPS);
  vSubscribe(KEY_GPSR, TRUE, TRUE, FALSE);
  (void)T_NMEA_pInitPortInfo(ID_EXTERNAL_AIS);
  (void)T_NMEA_pInitPortInfo(ID_EXTERNAL_AIS2);

  H_KEY_vPublish(KEY_SITP, FALSE, P_DEFAULT_SETTING);
  for (U8 c : {0, 2, 3}) vRegister(c, '!');
  T_NMEA_vInitAisPool();
  vSubscribe(KEY_GPSC, TRUE, TRUE, FALSE);

  s_pNMEATimer = L_TIMER_Allocate();
  if (s_pNMEATimer == nullptr) {
    ERROR_error("t_nmea", __LINE__, "NO TIMER");
    U_RESET_vReset();
  }
}

void vResetTaskState() {
  s_sbNmeaOutOn = FALSE;
  s_bDiagnosticSvgd = FALSE;
  NMEA2kData = {};
  u32Ready = 0;
  fHDOP = fAlt = 0.0f;
  s_aWaitList = {SEMA_MBOX_NMEA, SEMA_NMEA_DETECTED, SEMA_TIMER_NMEA, 0, 0, 0, 0};
}

void vServe(SEMA s) {
  switch (s) {
    case SEMA_MBOX_NMEA:
      while (void* pv = L_MBOX_Receive(M_NMEA)) vHandleMessage(static_cast<GENERIC_MESSAGE*>(pv));
      break;
    case SEMA_QUEUE_RX0:
      T_NMEA_vHandleReceive(T_NMEA_bIgnoreInput(), T_NMEA_pGetPortInfo(PORT_EXTERNAL_GPS));
      break;
    case SEMA_QUEUE_RX2:
      T_NMEA_vHandleReceive(T_NMEA_bIgnoreInput(), T_NMEA_pGetPortInfo(PORT_EXTERNAL_AIS));
      break;
    case SEMA_QUEUE_RX3:
      T_NMEA_vHandleReceive(T_NMEA_bIgnoreInput(), T_NMEA_pGetPortInfo(PORT_EXTERNAL_AIS2));
      break;
    case SEMA_TIMER_NMEA:
      T_NMEA_vHandleTimer(s_aWaitList.data());
      // The own boat has moved: every AIS target's collision values, once a tick.
      T_NMEA_vAisCalculateCollisionValue();
      break;
    case SEMA_NMEA_DETECTED:
      vWatchReceiveQueues();
      break;
    default:
      break;
  }
}

}  // namespace

BOOLEAN T_NMEA_bRunning() { return s_bRunning.load(); }

void T_NMEA_vMain() {
  // A timer of an earlier run of this task is its own to give back; its port
  // records went with the pools they came from.
  if (s_pNMEATimer != nullptr) {
    (void)L_TIMER_Stop(s_pNMEATimer);
    (void)L_TIMER_Release(s_pNMEATimer);
    s_pNMEATimer = nullptr;
  }
  T_NMEA_vResetState();
  vResetTaskState();
  vStart();
  const RUNNING_MARK mark;
  for (;;) {
    L_TASK_vExitIfTerminated();
    vServe(L_SEMA_WaitMultiple(s_aWaitList.data()));
  }
}

void T_NMEA_vTestReset() { s_pNMEATimer = nullptr; }
TEST_RESET(TEST_RESET_INSTRUMENTS, T_NMEA_vTestReset);
