// Network side of the NMEA task: the NMEA service's bodies and handler table,
// its one-time registration, the sentences a GPS server forwards, and this
// unit as the client of such a server. A forwarded sentence is outside
// input: it is taken only from the server in use, on its own connection,
// and checked (length, printable text, checksum) before it is queued for the
// task and again before it is parsed, as
// "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A"
// with an optional "$" or "!" before it and CR LF after it.
//
// Client: not using a server -> using (its subscription was written) -> not
// using (unsubscribed, registration failed, the connection was lost, or the
// server monitor heard nothing for 10 s). The monitor learns of every
// forwarded sentence; the service directory is told of each connection and
// each loss.
#include "instruments/t_nmea_net.h"

#include <atomic>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "instruments/t_nmea_compass.h"
#include "instruments/t_nmea_int.h"
#include "instruments/t_nmea_setup.h"
#include "network/t_ethernet_sources.h"
#include "network/u_server_monitor.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "ui/u_view.h"

const G_DATA_TYPE DT_DATASTR = DATATYPE_Descriptor("DT_DATASTR", G_DF_STRING, 4);

namespace {

const G_DATA_TYPE* const s_apRequestMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};

}  // namespace

const G_DATA_TYPE DT_NMEA_REQUEST_DATA =
    DATATYPE_Struct("DT_NMEA_REQUEST_DATA", sizeof(NMEA_REQUEST_DATA_TYPE), s_apRequestMembers);

namespace {

constexpr PRIORITY REPORT_PRIORITY = 3;

const GMSG_MAP_INFO s_NMEA_MsgMapInfo[] = {
    {GMSG_ID_NMEA_REQUEST_DATA, T_NMEA_bHandleNewDataRequest, &DT_NMEA_REQUEST_DATA, nullptr, nullptr},
    {GMSG_ID_NMEA_RECEIVE_DATA, T_NMEA_bHandleDataRecieve, &DT_DATASTR, nullptr, nullptr},
    {GMSG_ID_STATUS, T_NMEA_bHandleStatus, &DT_GMSG_STATUS, nullptr, nullptr},
    {GMSG_ID_NMEA_SEND_DIAG_GPS_DATA, T_NMEA_bHandleDiagGPSData, &DT_DATASTR, nullptr, nullptr},
    {GMSG_ID_NMEA_SEND_CHART_GPS_DATA, T_NMEA_bHandleChartGPSData, &DT_DATASTR, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr},
};

constexpr size_t TEXT_MAX_WITH_CHECKSUM = NMEA_FRAME_SIZE - 4;
constexpr size_t TEXT_MAX_ALONE = NMEA_FRAME_SIZE - 1;

BOOLEAN s_bNetworkSetUp = FALSE;
SERVER_MOINITOR_HANDLE_TYPE s_s32ServerMonitorHandle = SERVER_MONITOR_NONE;
BOOLEAN s_bUsingNetworkServer = FALSE;
GMSG_ADDRESS s_sServerAddress{};

// ---- the client ----

void vMonitorActive(BOOLEAN bActive) {
  if (s_s32ServerMonitorHandle == SERVER_MONITOR_NONE) return;
  if (bActive) U_SERVER_MONITOR_vSetServerAddress(s_s32ServerMonitorHandle, &s_sServerAddress);
  U_SERVER_MONITOR_vSetActive(s_s32ServerMonitorHandle, bActive);
}

template <typename MSG>
MSG* pReport(CMD_ID eCmd) {
  auto* p = static_cast<MSG*>(H_MEMORY_pvMalloc(sizeof(MSG)));
  std::memset(static_cast<void*>(p), 0, sizeof(MSG));
  p->header.Cmd = eCmd;
  return p;
}

void vSendReport(void* pMsg) {
  if (L_MBOX_Send(M_SLPCLIENT, pMsg, REPORT_PRIORITY, 0) != lsSUCCESS) H_MEMORY_vFree(pMsg);
}

void vReportLost(CONNECTION_LOST_REASON eReason) {
  auto* p = pReport<NETWORK_SERVER_CONNECTION_LOST_MESSAGE>(CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE);
  p->u32SourceEnum = DIA_GPS_SOURCE_LOST;
  p->sServerAddress = s_sServerAddress;
  p->eConnectionLostReason = eReason;
  vSendReport(p);
}

void vReportConnected() {
  auto* p = pReport<NETWORK_SERVER_CONNECT_MESSAGE>(CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE);
  p->sServerAddress = s_sServerAddress;
  p->eService = SERVICE_SEL_GPS;
  vSendReport(p);
}

void vClearServerAddress() { GMSG_vMakeSocketAddress(&s_sServerAddress, 0, 0); }

// Unsubscribes from the server in use; the monitor goes quiet.
void vLeaveServer() {
  NMEA_REQUEST_DATA_TYPE request = {0, 0};
  if (U_GMSG_bSendMsgNoReply(M_NMEA, &s_sServerAddress, GMSG_ID_NMEA_REQUEST_DATA, &DT_NMEA_REQUEST_DATA, &request,
                             0)) {
    s_bUsingNetworkServer = FALSE;
  } else {
    log_me("T_NMEA_vUnregisterForNetworkData: U_GMSG_bSendMsgNoReply failed!\n");
  }
  vMonitorActive(FALSE);
}

void vRegisterWithServer(const NMEA_REQUEST_DATA_TYPE& request) {
  NMEA_REQUEST_DATA_TYPE body = request;
  if (!U_GMSG_bSendMsgNoReply(M_NMEA, &s_sServerAddress, GMSG_ID_NMEA_REQUEST_DATA, &DT_NMEA_REQUEST_DATA, &body,
                              0)) {
    log_me("T_NMEA_bRegisterForNetworkData: U_GMSG_bSendMsgNoReply failed!\n");
    s_bUsingNetworkServer = FALSE;
    vMonitorActive(FALSE);
    vReportLost(CONNECTION_LOST_REG_FAILED);
    log_me("T_NMEA_bHandleServerConnection GPS Registration failed");
    return;
  }
  s_bUsingNetworkServer = TRUE;
  vMonitorActive(TRUE);
  vReportConnected();
  log_me("T_NMEA_bRegisterForNetworkData: U_GMSG_bSendMsgNoReply OK!\n");
  const LAYER_ID eView = U_VIEW_eCurrentView();
  T_NMEA_vRequestGPSMessageDetail(eView == DIAGNOSTIC_GPS_CARTOGRAPHY || eView == IN_LINE_TEST_LAYER ? TRUE : FALSE);
}

// Whatever the server did, the source choice starts again from Auto and the
// network port's receiver, with any heading sensor behind it, counts as gone.
void vForgetNetworkReceiver() {
  (void)H_DATABASE_bUpdateValueU32(KEY_SGPP, ID_AUTO_SELECT, P_NORMAL);
  (void)H_DATABASE_bUpdateEverythingU32(KEY_GPSC, 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  if (NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(PORT_NETWORK_GPS)) {
    std::atomic_ref<GPS_TYPE>(p->eGPSType).store(GPS_TYPE_DISCONNECTED, std::memory_order_relaxed);
  }
  T_NMEA_vResetCompassState();
  T_NMEA_vRemoveCompassMenus();
}

}  // namespace

BOOLEAN T_NMEA_bCheckForwardedSentence(const char* pcText, char* pcOut, size_t nOutSize) {
  if (pcText == nullptr) return FALSE;
  if (*pcText == '$' || *pcText == '!') ++pcText;
  size_t n = 0;
  // One sentence: printable text, then at most its line end.
  while (pcText[n] != '\0' && pcText[n] != '\r' && pcText[n] != '\n') {
    const char c = pcText[n];
    if (c < 32 || c > 126 || c == '$' || c == '!') return FALSE;
    if (++n > TEXT_MAX_ALONE) return FALSE;
  }
  if (std::strspn(pcText + n, "\r\n") != std::strlen(pcText + n) || n == 0) return FALSE;
  if (const char* pcStar = static_cast<const char*>(std::memchr(pcText, '*', n))) {
    const size_t nBody = static_cast<size_t>(pcStar - pcText);
    if (nBody == 0 || nBody > TEXT_MAX_WITH_CHECKSUM || n != nBody + 3 || !T_NMEA_bChecksumRight(pcText, n)) {
      return FALSE;
    }
  }
  if (n + 1 > nOutSize) return FALSE;
  std::memcpy(pcOut, pcText, n);
  pcOut[n] = '\0';
  return TRUE;
}

BOOLEAN T_NMEA_bHandleStatus(MBOX, GMSG_INFO*, void*, void*) { return TRUE; }

BOOLEAN T_NMEA_bHandleDataRecieve(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  // Only the server this unit subscribed to forwards sentences, on its own
  // connection: anyone else's would move the boat.
  if (pMsgInfo == nullptr || !s_bUsingNetworkServer ||
      !GMSG_bAddressEqual(&pMsgInfo->Header.SrcAddress, &s_sServerAddress)) {
    ++g_NMEARxCounters.u32ForwardedRefused;
    return TRUE;
  }
  if (s_s32ServerMonitorHandle != SERVER_MONITOR_NONE) U_SERVER_MONITOR_vReceivedMessage(s_s32ServerMonitorHandle);
  const char* pcText = static_cast<const char*>(pMsgInfo->pStructMsg);
  char acSentence[NMEA_FRAME_SIZE];
  if (!T_NMEA_bCheckForwardedSentence(pcText, acSentence, sizeof acSentence)) {
    ++g_NMEARxCounters.u32ForwardedRefused;
    return TRUE;
  }
  const size_t n = std::strlen(acSentence) + 1;
  auto* pcCopy = static_cast<char*>(H_MEMORY_pvMalloc(n));
  std::memcpy(pcCopy, acSentence, n);
  auto* pMsg = static_cast<NMEA_NETWORK_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(NMEA_NETWORK_MESSAGE)));
  *pMsg = {};
  pMsg->Generic.Cmd = CMD_ID_NETWORK_NMEA_MESSAGE;
  pMsg->cpMessage = pcCopy;
  if (L_MBOX_Send(M_NMEA, pMsg, 3, 0) != lsSUCCESS) {
    H_MEMORY_vFree(pcCopy);
    H_MEMORY_vFree(pMsg);
  }
  return TRUE;
}

void T_NMEA_vOnNetworkSentence(NMEA_NETWORK_MESSAGE* pMsg) {
  char* pcText = pMsg->cpMessage;
  pMsg->cpMessage = nullptr;
  if (pcText == nullptr) return;
  // The mailbox is open to any task: the text is checked here as well.
  char acSentence[NMEA_FRAME_SIZE];
  NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(PORT_NETWORK_GPS);
  if (T_NMEA_bCheckForwardedSentence(pcText, acSentence, sizeof acSentence)) {
    if (p != nullptr) T_NMEA_vParseSentence(acSentence, p);
  } else {
    ++g_NMEARxCounters.u32ForwardedRefused;
  }
  H_MEMORY_vFree(pcText);
}

void T_NMEA_SetupNetworkInterface() {
  if (s_bNetworkSetUp || !T_ETHERNET_bIsAddressReady()) return;
  s_bNetworkSetUp = TRUE;
  if (!U_GMSG_bRegisterMailbox(M_NMEA, RES_NMEA, SEMA_GMSG_NMEA, s_NMEA_MsgMapInfo, NMEA_SERVICE_PORT)) {
    log_me("T_NMEA: the NMEA service could not be registered");
  }
  T_NMEA_vCreateNetworkState();
}

void T_NMEA_vCreateNetworkState() {
  T_NMEA_vOpenDestinations();
  if (s_s32ServerMonitorHandle == SERVER_MONITOR_NONE) s_s32ServerMonitorHandle = U_SERVER_MONITOR_u32Allocate();
  if (s_s32ServerMonitorHandle != SERVER_MONITOR_NONE) {
    U_SERVER_MONITOR_vSetUserName(s_s32ServerMonitorHandle, "T_NMEA");
    U_SERVER_MONITOR_vSetMailbox(s_s32ServerMonitorHandle, M_NMEA);
    U_SERVER_MONITOR_vSetTimeoutInterval(s_s32ServerMonitorHandle, NMEA_SERVER_SILENCE_MS);
  }
}

BOOLEAN T_NMEA_bHandleServerConnection(NETWORK_REGISTER_4DATA_MESSAGE* pMsg) {
  if (pMsg == nullptr) return TRUE;
  const NMEA_REQUEST_DATA_TYPE request = {1, pMsg->userData != 0 ? static_cast<U32>(ID_INTERNAL_GPS)
                                                                 : static_cast<U32>(ID_EXTERNAL_GPS)};
  if (pMsg->bRegister) {
    if (s_bUsingNetworkServer) {
      vLeaveServer();
      vClearServerAddress();
    }
    GMSG_vMakeSocketAddress(&s_sServerAddress, pMsg->ip, pMsg->port);
    vRegisterWithServer(request);
  } else {
    if (s_bUsingNetworkServer) vLeaveServer();
    vMonitorActive(FALSE);
    vClearServerAddress();
  }
  vForgetNetworkReceiver();
  return TRUE;
}

BOOLEAN T_NMEA_bHandlePeerDisconnect(MSG_GMSG_DISCONNECT* pMsg, BOOLEAN bCauseServerMonitorTimeout) {
  if (pMsg == nullptr) return TRUE;
  const GMSG_ADDRESS lost = pMsg->Address;
  if (s_bUsingNetworkServer && GMSG_bAddressEqual(&lost, &s_sServerAddress)) {
    s_bUsingNetworkServer = FALSE;
    vMonitorActive(FALSE);
    vReportLost(bCauseServerMonitorTimeout ? CONNECTION_LOST_TIMEOUT : CONNECTION_LOST_DISCONNECT);
    if (bCauseServerMonitorTimeout) {
      (void)U_GMSG_bDisconnect(M_NMEA, &lost);
      return TRUE;
    }
  }
  if (bCauseServerMonitorTimeout) return TRUE;
  (void)T_NMEA_bHandleClientLost(&lost);
  return TRUE;
}

void T_NMEA_vRequestGPSMessageDetail(BOOLEAN bDiagMode) {
  if (!s_bUsingNetworkServer) return;
  char acEmpty[1] = "";
  if (U_GMSG_bSendMsgNoReply(M_NMEA, &s_sServerAddress,
                             bDiagMode ? GMSG_ID_NMEA_SEND_DIAG_GPS_DATA : GMSG_ID_NMEA_SEND_CHART_GPS_DATA,
                             &DT_DATASTR, acEmpty, 0)) {
    log_me("T_NMEA_vRequestGPSMessageDetail: U_GMSG_bSendMsgNoReply ok!\n");
  } else {
    log_me("T_NMEA_vRequestGPSMessageDetail: U_GMSG_bSendMsgNoReply failed\n");
  }
}

BOOLEAN T_NMEA_bUsingNetworkServer() { return s_bUsingNetworkServer; }
GMSG_ADDRESS T_NMEA_sServerAddress() { return s_sServerAddress; }
S32 T_NMEA_s32ServerMonitorHandle() { return s_s32ServerMonitorHandle; }

void T_NMEA_vUnregisterFromServer() {
  if (s_bUsingNetworkServer) vLeaveServer();
}

void T_NMEA_vResetNetworkState() {
  s_bNetworkSetUp = FALSE;
  s_s32ServerMonitorHandle = SERVER_MONITOR_NONE;
  s_bUsingNetworkServer = FALSE;
  vClearServerAddress();
  T_NMEA_vResetDestinations();
}
