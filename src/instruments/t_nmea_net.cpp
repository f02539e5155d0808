// Network side of the NMEA task: the NMEA service's bodies and handler table,
// its one-time registration, and the sentences another unit forwards. A
// forwarded sentence is outside input: it is checked (length, printable
// text, checksum) before it is queued for the task and again before it is
// parsed, as "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A"
// with an optional "$" or "!" before it and CR LF after it.
#include "instruments/t_nmea_net.h"

#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "instruments/t_nmea_int.h"
#include "instruments/t_nmea_standin.h"
#include "network/t_ethernet_standin.h"
#include "network/u_networkdest.h"
#include "network/u_server_monitor.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/u_gmsg.h"

const G_DATA_TYPE DT_DATASTR = DATATYPE_Descriptor("DT_DATASTR", G_DF_STRING, 4);

namespace {

const G_DATA_TYPE* const s_apRequestMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};

}  // namespace

const G_DATA_TYPE DT_NMEA_REQUEST_DATA =
    DATATYPE_Struct("DT_NMEA_REQUEST_DATA", sizeof(NMEA_REQUEST_DATA_TYPE), s_apRequestMembers);

namespace {

const GMSG_MAP_INFO s_NMEA_MsgMapInfo[] = {
    {GMSG_ID_NMEA_REQUEST_DATA, T_NMEA_bHandleNewDataRequest, &DT_NMEA_REQUEST_DATA, nullptr, nullptr},
    {GMSG_ID_NMEA_RECEIVE_DATA, T_NMEA_bHandleDataRecieve, &DT_DATASTR, nullptr, nullptr},
    {GMSG_ID_STATUS, T_NMEA_bHandleStatus, &DT_GMSG_STATUS, nullptr, nullptr},
    {GMSG_ID_NMEA_SEND_DIAG_GPS_DATA, T_NMEA_bHandleDiagGPSData, &DT_DATASTR, nullptr, nullptr},
    {GMSG_ID_NMEA_SEND_CHART_GPS_DATA, T_NMEA_bHandleChartGPSData, &DT_DATASTR, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr},
};

constexpr U32 SERVER_SILENCE_MS = 10000;
constexpr size_t TEXT_MAX_WITH_CHECKSUM = NMEA_FRAME_SIZE - 4;
constexpr size_t TEXT_MAX_ALONE = NMEA_FRAME_SIZE - 1;

BOOLEAN s_bNetworkSetUp = FALSE;
void* s_pvNetworkDestinations = nullptr;
SERVER_MOINITOR_HANDLE_TYPE s_s32ServerMonitor = SERVER_MONITOR_NONE;

bool bHex(char c, U8* pu8) {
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
    U8 u8High = 0, u8Low = 0, u8Sum = 0;
    if (nBody == 0 || nBody > TEXT_MAX_WITH_CHECKSUM || n != nBody + 3 || !bHex(pcStar[1], &u8High) ||
        !bHex(pcStar[2], &u8Low)) {
      return FALSE;
    }
    for (size_t i = 0; i < nBody; ++i) u8Sum ^= static_cast<U8>(pcText[i]);
    if (u8Sum != static_cast<U8>(u8High << 4 | u8Low)) return FALSE;
  }
  if (n + 1 > nOutSize) return FALSE;
  std::memcpy(pcOut, pcText, n);
  pcOut[n] = '\0';
  return TRUE;
}

BOOLEAN T_NMEA_bHandleStatus(MBOX, GMSG_INFO*, void*, void*) { return TRUE; }

BOOLEAN T_NMEA_bHandleDataRecieve(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  if (s_s32ServerMonitor != SERVER_MONITOR_NONE) U_SERVER_MONITOR_vReceivedMessage(s_s32ServerMonitor);
  const char* pcText = pMsgInfo != nullptr ? static_cast<const char*>(pMsgInfo->pStructMsg) : nullptr;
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
  s_pvNetworkDestinations = U_NETWORKDEST_pvNew();
  s_s32ServerMonitor = U_SERVER_MONITOR_u32Allocate();
  if (s_s32ServerMonitor != SERVER_MONITOR_NONE) {
    U_SERVER_MONITOR_vSetUserName(s_s32ServerMonitor, "T_NMEA");
    U_SERVER_MONITOR_vSetMailbox(s_s32ServerMonitor, M_NMEA);
    U_SERVER_MONITOR_vSetTimeoutInterval(s_s32ServerMonitor, SERVER_SILENCE_MS);
  }
}

void T_NMEA_vUnregisterFromServer() {
  NMEA_REQUEST_DATA_TYPE request = {0, 0};
  if (!U_GMSG_bSendMsgNoReply(M_NMEA, T_NMEA_pServerAddress(), GMSG_ID_NMEA_REQUEST_DATA, &DT_NMEA_REQUEST_DATA,
                              &request, 0)) {
    log_me("T_NMEA_vUnregisterForNetworkData: U_GMSG_bSendMsgNoReply failed!\n");
  } else {
    T_NMEA_vServerReleased();
  }
  if (s_s32ServerMonitor != SERVER_MONITOR_NONE) U_SERVER_MONITOR_vSetActive(s_s32ServerMonitor, FALSE);
}

void* T_NMEA_pvNetworkDestinations() { return s_pvNetworkDestinations; }

void T_NMEA_vResetNetworkState() {
  s_bNetworkSetUp = FALSE;
  s_pvNetworkDestinations = nullptr;
  s_s32ServerMonitor = SERVER_MONITOR_NONE;
}
