// Network source connections: the nine selector rows and their connection
// manager, the consumers' reports, the start-up check of the chosen sources,
// the client monitors and the navigation-sharing registrations. The rows and
// monitors are private to the discovery task's thread; the global directory
// is only read, between obtain and release.
#include "network/t_netsrc.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "generated/g_cmd_id.h"
#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_network.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "network/t_ethernet.h"
#include "network/t_ethernet_sources.h"
#include "network/t_netmenu.h"
#include "network/u_sudp.h"
#include "platform/t_startup.h"
#include "platform/t_startup_edit.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_testreset.h"
#include "runtime/u_gmsg.h"
#include "sonar/t_n_ping_net.h"

namespace {

constexpr U32 ID_MASK = 0xFFFFFFu;
constexpr U32 NONE = SLP_CLIENT_NO_CHOICE;
constexpr PRIORITY CONSUMER_PRIORITY = 3;
constexpr U32 ROW_GPS = 4;
constexpr U32 ROW_FIRST_TEMP = 5;
constexpr U32 ROW_ORB = 3;
constexpr U32 ADDRESS_TEXT = 16;
constexpr U32 FILTER_TEXT = 40;
// The instance of a service is matched by its whole term, so that a unit
// named "base2" or "aux" does not pass for an instance.
constexpr const char* INSTANCE_BASE = "(instance=base)";
constexpr const char* INSTANCE_AUX = "(instance=aux)";
constexpr const char* CLIENT_SERVICE = "(service=client)";
constexpr const char* NAVIGATION_SERVICE = "(service=navigation)";
// The consumers a silent client is reported to, in order.
constexpr MBOX CLIENT_CONSUMERS[] = {M_PING, M_WTEMP, M_NMEA};

constexpr selectorServiceMapType row(FOURCHARID fcid, MBOX mbox, const char* pcService, U32 u32Pattern, U32 u32NotFound,
                                     U32 u32Lost) {
  return selectorServiceMapType{fcid, mbox, pcService, NONE, u32Pattern, u32Pattern, CLIENT_STATE_UNSELECTED,
                                FALSE, 0,    0,          u32NotFound, u32Lost};
}

constexpr selectorServiceMapType INITIAL_ROWS[SLP_CLIENT_SELECTOR_ROWS] = {
    row(KEY_SN2D, M_PING, "(service=sonar2DStream)", 0, 1, 10),
    row(KEY_SNPK, M_PING, "(service=sonarPKStream)", 0, 2, 11),
    row(KEY_SNFK, M_PING, "(service=sonarFKStream)", 0, 3, 12),
    row(KEY_SORB, M_PING, "(service=sonarOrbStream)", 0, 4, 13),
    row(KEY_SNGP, M_NMEA, "(service=gpsStream)", 0, 5, 14),
    row(KEY_SNT1, M_WTEMP, "(service=temperatureStream)", 0, 6, 15),
    row(KEY_SNT2, M_WTEMP, "(service=temperatureStream)", 0x40, 7, 16),
    row(KEY_SNT3, M_WTEMP, "(service=temperatureStream)", 0x80, 8, 17),
    row(KEY_SNT4, M_WTEMP, "(service=temperatureStream)", 0xC0, 9, 18),
};

// The row of each dialog: 1 to 9 and again 10 to 18; 0 has none.
constexpr S32 s_DialogServiceIndex[DIA_LAST + 1] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8};

struct CLIENT_MONITOR_TYPE {
  GMSG_ADDRESS gaClientAddress;
  BOOLEAN bActive;
  U32 u32LastUpdatedTime;
};

selectorServiceMapType selectorServiceMap[SLP_CLIENT_SELECTOR_ROWS] = {
    INITIAL_ROWS[0], INITIAL_ROWS[1], INITIAL_ROWS[2], INITIAL_ROWS[3], INITIAL_ROWS[4],
    INITIAL_ROWS[5], INITIAL_ROWS[6], INITIAL_ROWS[7], INITIAL_ROWS[8]};
CLIENT_MONITOR_TYPE s_aClientMonitorList[SLP_CLIENT_MONITORS]{};
U32 u32MaxClientsUsed = 0;
BOOLEAN bClientListInitialized = FALSE;
BOOLEAN s_bPeersChecked = FALSE;
U32 s_u32Dropped = 0;
U32 (*s_pfnNowMs)() = nullptr;

U32 u32Now() { return s_pfnNowMs != nullptr ? s_pfnNowMs() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

U32 u32Smac() {
  U32 u32 = 0;
  return H_DATABASE_bFetchU32(KEY_SMAC, &u32) ? u32 : 0;
}

BOOLEAN bIsSonarKey(U32 u32Fcid) {
  return u32Fcid == KEY_SN2D || u32Fcid == KEY_SNPK || u32Fcid == KEY_SNFK || u32Fcid == KEY_SORB ? TRUE : FALSE;
}

// The MAC text of a unit's 24-bit value: the prefix every unit shares (taken
// from this unit's own text), then the value's three octets.
void vMacText(U32 u32Mac, char acOut[STARTUP_EDIT_MAC_TEXT]) {
  char acOwn[STARTUP_EDIT_MAC_TEXT];
  T_STARTUP_EDIT_vFormatMACAddress(acOwn);
  (void)snprintf(acOut, STARTUP_EDIT_MAC_TEXT, "%.9s%02x:%02x:%02x", acOwn, (u32Mac >> 16) & 0xFF,
                 (u32Mac >> 8) & 0xFF, u32Mac & 0xFF);
}

// The items of the global directory holding every text (a null-ended list
// of up to three); null when none.
ServiceDirectoryType* pMatches(const char* pcA, const char* pcB, const char* pcC = nullptr) {
  ServiceDirectoryType* pGlobal = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  if (pGlobal == nullptr) return nullptr;
  ServiceDirectoryType* p = U_SERVICE_DIRECTORY_pcFindElementsMatchingAttributes(pGlobal, pcA, pcB, pcC, nullptr);
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(pGlobal);
  return p;
}

void vSendRegister(MBOX mbox, BOOLEAN bRegister, U32 u32Ip, U32 u32Port, U32 userData, U32 userDataLocal) {
  auto* pMsg = static_cast<NETWORK_REGISTER_4DATA_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(NETWORK_REGISTER_4DATA_MESSAGE)));
  if (pMsg == nullptr) return;
  memset(pMsg, 0, sizeof *pMsg);
  pMsg->header.Cmd = CMD_ID_NETWORK_REGISTER_4DATA;
  pMsg->bRegister = bRegister;
  pMsg->ip = u32Ip;
  pMsg->port = u32Port;
  pMsg->userData = userData;
  pMsg->userDataLocal = userDataLocal;
  (void)L_MBOX_Send(mbox, pMsg, CONSUMER_PRIORITY, 0);
}

const char* pcInstanceTerm(U32 u32Row, U32 b) {
  if (u32Row == ROW_GPS) return b != 0 ? INSTANCE_AUX : INSTANCE_BASE;
  if (u32Row >= ROW_FIRST_TEMP) return (b & 1) != 0 ? INSTANCE_AUX : INSTANCE_BASE;
  return INSTANCE_BASE;
}

void vShowDialog(U32 u32Dialog, U32 u32Mac) {
  log_me("[%d] show dialog %u", __LINE__, u32Dialog);
  T_ETHERNET_vShowDialog(static_cast<DIALOG_TYPE_ENUM>(u32Dialog), u32Mac);
}

// The manager's attempt: find the chosen service and register with it.
BOOLEAN bTryToConnect(U32 u32Row, U32 v, U32 b) {
  selectorServiceMapType& r = selectorServiceMap[u32Row];
  char acMac[STARTUP_EDIT_MAC_TEXT];
  vMacText(v & ID_MASK, acMac);
  char acFilter[FILTER_TEXT];
  (void)snprintf(acFilter, sizeof acFilter, "(macaddress=%s)", acMac);
  ServiceDirectoryType* pFound = pMatches(r.serviceString, acFilter, pcInstanceTerm(u32Row, b));
  if (pFound == nullptr) return FALSE;
  U32 u32Ip = 0, u32Port = 0;
  const U32 n = U_SERVICE_DIRECTORY_u32GetNumberOfItems(pFound);
  const BOOLEAN bServer = n > 0 && T_SLP_CLIENT_bGetServerFromMACFromItem(U_SERVICE_DIRECTORY_u32GetItem(pFound, n - 1),
                                                                         v, &u32Ip, &u32Port);
  U_SERVICE_DIRECTORY_vFree(pFound);
  if (!bServer) return FALSE;
  log_me("[%d]%s: mapIndex = %d, fcid = %c%c%c%c\n", __LINE__, "T_SLP_CLIENT_bManageNetworkConnection",
         static_cast<int>(u32Row), static_cast<char>(r.u32Fcid), static_cast<char>(r.u32Fcid >> 8),
         static_cast<char>(r.u32Fcid >> 16), static_cast<char>(r.u32Fcid >> 24));
  if (u32Row != ROW_ORB && T_ETHERNET_bIsAddressReady()) {
    const U32 userData = bIsSonarKey(r.u32Fcid) ? r.u32Fcid : b;
    vSendRegister(r.u32Mailbox, TRUE, u32Ip, u32Port, userData, 0);
  }
  r.u32ServerMac = v;
  r.eClientState = r.eClientState == CLIENT_STATE_REMOTE_DISCONNECTED ? CLIENT_STATE_REMOTE_REGISTER
                                                                       : CLIENT_STATE_REMOTE_TIMEOUT_REGISTER;
  r.u32UserData = b;
  r.u32RegistrationTime = u32Now();
  if (u32Row == ROW_ORB) {
    log_me("T_SLP_CLIENT_bManageNetworkConnection: no multicast registration for the rotating sonar stream");
    return TRUE;
  }
  T_SLP_CLIENT_vRegisterForMulticast(r.u32Fcid, r.serviceString, v, FALSE);
  T_SLP_CLIENT_vRegisterForMulticast(r.u32Fcid, r.serviceString, v, TRUE);
  return TRUE;
}

BOOLEAN bValidRow(U32 u32Row) {
  if (u32Row < SLP_CLIENT_SELECTOR_ROWS) return TRUE;
  ++s_u32Dropped;
  log_me("T_SLP_CLIENT: report for row %u dropped", u32Row);
  return FALSE;
}

// Sends the time-out of one client to the three consumers: all three blocks
// are taken first, without waiting, so a short pool sends none and the
// client is reported whole on a later call.
BOOLEAN bSendClientDisconnect(const CLIENT_MONITOR_TYPE& m) {
  static const char* const s_apcFailed[] = {"T_SLP_CLIENT_vSendClientDisconnectMessage Ping malloc failed",
                                            "T_SLP_CLIENT_vSendClientDisconnectMessage Temp malloc failed",
                                            "T_SLP_CLIENT_vSendClientDisconnectMessage NMEA malloc failed"};
  MSG_GMSG_DISCONNECT* apMsg[3] = {};
  for (U32 i = 0; i < 3; ++i) {
    apMsg[i] = static_cast<MSG_GMSG_DISCONNECT*>(H_MEMORY_pvMallocNoWait(sizeof(MSG_GMSG_DISCONNECT)));
    if (apMsg[i] == nullptr) {
      log_me("%s", s_apcFailed[i]);
      for (U32 j = 0; j < i; ++j) H_MEMORY_vFree(apMsg[j]);
      return FALSE;
    }
  }
  log_me("T_SLP_CLIENT_vSendClientDisconnectMessage client %x\n", m.gaClientAddress.u.Socket.u32Address);
  for (U32 i = 0; i < 3; ++i) {
    memset(apMsg[i], 0, sizeof *apMsg[i]);
    apMsg[i]->Generic.Cmd = CMD_ID_CLIENT_MONITOR_TIMEOUT;
    apMsg[i]->Address = m.gaClientAddress;
    log_me("[%d]: send %d source disconnect for addr %08X port %d\n", __LINE__, static_cast<int>(CLIENT_CONSUMERS[i]),
           m.gaClientAddress.u.Socket.u32Address, static_cast<int>(m.gaClientAddress.u.Socket.u32Port));
    (void)L_MBOX_Send(CLIENT_CONSUMERS[i], apMsg[i], CONSUMER_PRIORITY, 0);
  }
  return TRUE;
}

void vUpdateClientTimes() {
  ServiceDirectoryType* pGlobal = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  if (pGlobal == nullptr) return;
  ServiceDirectoryType* pClients = U_SERVICE_DIRECTORY_pcFindElementsMatchingAttribute(pGlobal, CLIENT_SERVICE);
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(pGlobal);
  if (pClients == nullptr) return;
  const U32 u32Time = u32Now();
  for (U32 i = 0; i < U_SERVICE_DIRECTORY_u32GetNumberOfItems(pClients); ++i) {
    const char* pcItem = U_SERVICE_DIRECTORY_u32GetItem(pClients, i);
    U32 u32Ip = 0, u32Port = 0;
    if (!T_SLP_CLIENT_bAttributeAddress(pcItem, "address", &u32Ip) || !T_SLP_CLIENT_bAttributePort(pcItem, &u32Port)) {
      continue;
    }
    GMSG_ADDRESS a{};
    GMSG_vMakeSocketAddress(&a, u32Ip, u32Port);
    U32 k = 0;
    while (k < u32MaxClientsUsed && !GMSG_bAddressEqual(&s_aClientMonitorList[k].gaClientAddress, &a)) ++k;
    if (k == u32MaxClientsUsed) {
      if (u32MaxClientsUsed >= SLP_CLIENT_MONITORS_USED) {
        log_me("T_SLP_CLIENT_vUpdateClientTime too namy clients\n");
        continue;
      }
      s_aClientMonitorList[k].gaClientAddress = a;
      ++u32MaxClientsUsed;
    }
    s_aClientMonitorList[k].bActive = TRUE;
    s_aClientMonitorList[k].u32LastUpdatedTime = u32Time;
  }
  U_SERVICE_DIRECTORY_vFree(pClients);
}

// The consumers' reports, read by other threads.
std::mutex s_ReportsLock;
SLP_CLIENT_CONSUMER_REPORTS s_Reports{};

void vCountReport(const GENERIC_MESSAGE* pMsg) {
  std::lock_guard<std::mutex> g(s_ReportsLock);
  switch (pMsg->Cmd) {
    case CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE:
      ++s_Reports.u32Connected;
      s_Reports.lastConnected = *reinterpret_cast<const NETWORK_SERVER_CONNECT_MESSAGE*>(pMsg);
      break;
    case CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE:
      ++s_Reports.u32Lost;
      s_Reports.lastLost = *reinterpret_cast<const NETWORK_SERVER_CONNECTION_LOST_MESSAGE*>(pMsg);
      break;
    case CMD_ID_NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE:
      ++s_Reports.u32Succeeded;
      s_Reports.lastSucceeded = *reinterpret_cast<const NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE*>(pMsg);
      break;
    default:
      break;
  }
}

}  // namespace

void T_SLP_CLIENT_vDeriveSelectorTable() {
  U32 u32Mac = 0;
  const BOOLEAN bMac = H_DATABASE_bFetchU32(KEY_SMAC, &u32Mac);
  for (selectorServiceMapType& r : selectorServiceMap) {
    r.u32UserData = r.u32UserDataPattern;
    r.u32ConnectionLostTime = 0;
    r.bLocalSourceIsAvailable = FALSE;
    U32 v = NONE;
    if (!H_DATABASE_bFetchU32(r.u32Fcid, &v)) v = NONE;
    r.u32ServerMac = v;
    if (v == NONE || !bMac) {
      r.eClientState = CLIENT_STATE_UNSELECTED;
    } else if (((v ^ u32Mac) & ID_MASK) == 0) {
      r.eClientState = CLIENT_STATE_LOCAL;
    } else {
      r.eClientState = CLIENT_STATE_REMOTE_DISCONNECTED;
    }
  }
}

BOOLEAN T_SLP_CLIENT_bManageNetworkConnection(int mapIndex) {
  if (mapIndex < 0 || mapIndex >= static_cast<int>(SLP_CLIENT_SELECTOR_ROWS)) return FALSE;
  const U32 u32Row = static_cast<U32>(mapIndex);
  selectorServiceMapType& r = selectorServiceMap[u32Row];
  const U32 u32Mac = u32Smac();
  U32 v = NONE;
  if (!H_DATABASE_bFetchU32(r.u32Fcid, &v)) {
    log_me("T_SLP_CLIENT_bManageNetworkConnection: H_DATABASE_bFetchU32 failed. mapIndex = %d\n", mapIndex);
    return FALSE;
  }
  const U32 b = v >> 24;
  const CLIENT_STATE_TYPE e = r.eClientState;
  const BOOLEAN bWorking = e == CLIENT_STATE_REMOTE_DISCONNECTED || e == CLIENT_STATE_REMOTE_REGISTER ||
                           e == CLIENT_STATE_REMOTE_TIMEOUT || e == CLIENT_STATE_REMOTE_TIMEOUT_REGISTER;
  if (v == r.u32ServerMac && !bWorking && r.u32UserData == b) return TRUE;
  if (v == NONE || ((v ^ u32Mac) & ID_MASK) == 0) {
    // Nothing or this unit chosen: the consumer leaves the old server.
    U32 u32Ip = 0, u32Port = 0;
    if (!T_SLP_CLIENT_bGetServerFromMAC(r.serviceString, r.u32ServerMac, &u32Ip, &u32Port)) u32Ip = u32Port = 0;
    vSendRegister(r.u32Mailbox, FALSE, u32Ip, u32Port, bIsSonarKey(r.u32Fcid) ? r.u32Fcid : r.u32UserData, b);
    T_SLP_CLIENT_vRegisterForMulticast(r.u32Fcid, r.serviceString, r.u32ServerMac, FALSE);
    r.u32UserData = b;
    r.eClientState = v == NONE ? CLIENT_STATE_UNSELECTED : CLIENT_STATE_LOCAL;
    r.u32ServerMac = v;
    return TRUE;
  }
  const U32 u32Time = u32Now();
  switch (r.eClientState) {
    case CLIENT_STATE_UNSELECTED:
    case CLIENT_STATE_LOCAL:
      r.eClientState = CLIENT_STATE_REMOTE_DISCONNECTED;
      r.u32ConnectionLostTime = u32Time;
      break;
    case CLIENT_STATE_REMOTE_CONNECTED: {
      U32 u32Ip = 0, u32Port = 0;
      if (T_SLP_CLIENT_bGetServerFromMAC(r.serviceString, r.u32ServerMac, &u32Ip, &u32Port)) {
        sendUnregisterForDataMessage(r.u32Mailbox, u32Ip, u32Port, r.u32UserData, b, r.u32Fcid);
        T_SLP_CLIENT_vRegisterForMulticast(r.u32Fcid, r.serviceString, r.u32ServerMac, FALSE);
      }
      r.eClientState = CLIENT_STATE_REMOTE_DISCONNECTED;
      r.u32ConnectionLostTime = u32Time;
      break;
    }
    case CLIENT_STATE_REMOTE_REGISTER:
    case CLIENT_STATE_REMOTE_TIMEOUT_REGISTER:
      if (u32Time - r.u32RegistrationTime <= SLP_CLIENT_REGISTER_WAIT_MS) {
        log_me("T_SLP_CLIENT_bManageNetworkConnection: mapIndex = %d neither disconnected nor timed out", mapIndex);
        return TRUE;
      }
      if (r.eClientState == CLIENT_STATE_REMOTE_REGISTER) {
        r.eClientState = CLIENT_STATE_REMOTE_DISCONNECTED;
        break;
      }
      r.eClientState = CLIENT_STATE_REMOTE_TIMEOUT;
      [[fallthrough]];
    case CLIENT_STATE_REMOTE_TIMEOUT:
      if (u32Time - r.u32ConnectionLostTime > SLP_CLIENT_RETRY_MS) r.eClientState = CLIENT_STATE_REMOTE_DISCONNECTED;
      break;
    case CLIENT_STATE_REMOTE_DISCONNECTED:
      break;
  }
  return bTryToConnect(u32Row, v, b);
}

void T_SLP_CLIENT_vConsumerReport(const GENERIC_MESSAGE* pMsg) {
  if (pMsg == nullptr) return;
  vCountReport(pMsg);
  switch (pMsg->Cmd) {
    case CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE: {
      const auto* p = reinterpret_cast<const NETWORK_SERVER_CONNECT_MESSAGE*>(pMsg);
      const U32 u32Row = static_cast<U32>(p->eService);
      if (!bValidRow(u32Row)) return;
      selectorServiceMapType& r = selectorServiceMap[u32Row];
      if (r.eClientState == CLIENT_STATE_REMOTE_REGISTER || r.eClientState == CLIENT_STATE_REMOTE_TIMEOUT_REGISTER) {
        r.eClientState = CLIENT_STATE_REMOTE_CONNECTED;
        T_ETHERNET_vNetsourceConnected(r.u32Fcid, r.u32ServerMac);
        if (u32Row <= ROW_ORB) {
          T_SLP_CLIENT_vRegisterForMulticast(r.u32Fcid, r.serviceString, r.u32ServerMac, FALSE);
          T_SLP_CLIENT_vRegisterForMulticast(r.u32Fcid, r.serviceString, r.u32ServerMac, TRUE);
        }
      }
      T_ETHERNET_vDismissDialogByMessage(static_cast<DIALOG_TYPE_ENUM>(r.eDialogEnumLost));
      break;
    }
    case CMD_ID_NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE: {
      const auto* p = reinterpret_cast<const NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE*>(pMsg);
      const U32 u32Row = static_cast<U32>(p->eServiceSel);
      if (!bValidRow(u32Row)) return;
      T_ETHERNET_vDismissDialogByMessage(static_cast<DIALOG_TYPE_ENUM>(selectorServiceMap[u32Row].eDialogEnumLost));
      break;
    }
    case CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE: {
      const auto* p = reinterpret_cast<const NETWORK_SERVER_CONNECTION_LOST_MESSAGE*>(pMsg);
      T_SLP_CLIENT_vServerConnectionLostUI(p->u32SourceEnum, &p->sServerAddress, p->eConnectionLostReason);
      break;
    }
    default:
      break;
  }
}

void T_SLP_CLIENT_vServerConnectionLostUI(U32 u32SourceEnum, const GMSG_ADDRESS* pFaultServerAddress,
                                          CONNECTION_LOST_REASON eConnectionLostReason) {
  if (u32SourceEnum == 0 || u32SourceEnum > DIA_LAST) {
    ++s_u32Dropped;
    log_me("T_SLP_CLIENT_vServerConnectionLostUI: dialog %u dropped", u32SourceEnum);
    return;
  }
  const U32 u32Row = static_cast<U32>(s_DialogServiceIndex[u32SourceEnum]);
  selectorServiceMapType& r = selectorServiceMap[u32Row];
  const U32 u32FaultMac =
      pFaultServerAddress != nullptr ? T_SLP_CLIENT_u32GetMACFromAddress(pFaultServerAddress->u.Socket.u32Address) : NONE;
  const CLIENT_STATE_TYPE e = r.eClientState;
  switch (eConnectionLostReason) {
    case CONNECTION_LOST_NOT_FOUND:
      vShowDialog(u32SourceEnum, NONE);
      r.eClientState = CLIENT_STATE_REMOTE_DISCONNECTED;
      break;
    case CONNECTION_LOST_REG_FAILED:
      if (e == CLIENT_STATE_REMOTE_REGISTER || e == CLIENT_STATE_REMOTE_TIMEOUT_REGISTER) {
        r.eClientState = CLIENT_STATE_REMOTE_TIMEOUT;
      }
      break;
    case CONNECTION_LOST_TIMEOUT:
      if (e == CLIENT_STATE_REMOTE_CONNECTED) {
        vShowDialog(u32SourceEnum, u32FaultMac);
        r.eClientState = CLIENT_STATE_REMOTE_DISCONNECTED;
      }
      break;
    case CONNECTION_LOST_DISCONNECT:
      if (e <= CLIENT_STATE_REMOTE_DISCONNECTED) break;
      if (u32Row == ROW_GPS && e == CLIENT_STATE_REMOTE_CONNECTED && r.bLocalSourceIsAvailable) {
        log_me("DO NOT call T_ETHERNET_vShowDialog  !!!\n");
        break;
      }
      r.eClientState = CLIENT_STATE_REMOTE_TIMEOUT;
      r.u32ConnectionLostTime = u32Now();
      vShowDialog(u32SourceEnum, u32FaultMac);
      break;
    default:
      ++s_u32Dropped;
      break;
  }
}

void T_SLP_CLIENT_vCheckForPeersAndWarn() {
  if (s_bPeersChecked || u32Now() < SLP_CLIENT_PEER_CHECK_MS) return;
  s_bPeersChecked = TRUE;
  const U32 u32Mac = u32Smac();
  for (U32 i = 0; i < SLP_CLIENT_SELECTOR_ROWS; ++i) {
    const selectorServiceMapType& r = selectorServiceMap[i];
    U32 v = NONE;
    if (!H_DATABASE_bFetchU32(r.u32Fcid, &v) || v == NONE) continue;
    log_me("[%d]: t_slp_client.c - u32ServerMac = %X\n", __LINE__, v);
    if (((v ^ u32Mac) & ID_MASK) == 0 && T_STARTUP_bIsSonarTransducerDetected()) continue;
    log_me("[%d]: t_slp_client.c - looking for index %d, servermac %X macLow %X\n", __LINE__, static_cast<int>(i), v,
           v & ID_MASK);
    log_me("[%d]: t_slp_client.c - serviceString = %s\n", __LINE__, r.serviceString);
    U32 u32Ip = 0, u32Port = 0;
    if (T_SLP_CLIENT_bGetServerFromMAC(r.serviceString, v & ID_MASK, &u32Ip, &u32Port)) continue;
    log_me("[%d]: t_slp_client.c - send lost message for index = %d\n", __LINE__, static_cast<int>(i));
    T_SLP_CLIENT_vServerConnectionLostUI(r.eDialogEnumNotFound, nullptr, CONNECTION_LOST_NOT_FOUND);
  }
}

void T_SLP_CLIENT_vCheckForClientTimeouts() {
  if (!bClientListInitialized) {
    for (CLIENT_MONITOR_TYPE& m : s_aClientMonitorList) m = CLIENT_MONITOR_TYPE{};
    u32MaxClientsUsed = 0;
    bClientListInitialized = TRUE;
  }
  vUpdateClientTimes();
  const U32 u32Time = u32Now();
  for (U32 k = 0; k < u32MaxClientsUsed; ++k) {
    CLIENT_MONITOR_TYPE& m = s_aClientMonitorList[k];
    if (!m.bActive || u32Time - m.u32LastUpdatedTime <= SLP_CLIENT_CLIENT_TIMEOUT_MS) continue;
    log_me("T_SLP_CLIENT_vCheckForClientTimeouts: Timeout! s_aClientMonitorList[%d] address = %x \n",
           static_cast<int>(k), m.gaClientAddress.u.Socket.u32Address);
    if (!bSendClientDisconnect(m)) continue;
    m.bActive = FALSE;
    log_me("T_SLP_CLIENT_vSendClientDisconnectMessage done");
    if (!T_N_PING_bActiveClients()) T_N_PING_vReset2DAdvClients();
  }
}

void T_SLP_CLIENT_vSetLocalSourceAvailable(U32 u32MapIndex, BOOLEAN bAvailable) {
  if (u32MapIndex < SLP_CLIENT_SELECTOR_ROWS) selectorServiceMap[u32MapIndex].bLocalSourceIsAvailable = bAvailable;
}

BOOLEAN T_SLP_CLIENT_bLocalSourceAvailable(U32 u32MapIndex) {
  return u32MapIndex < SLP_CLIENT_SELECTOR_ROWS ? selectorServiceMap[u32MapIndex].bLocalSourceIsAvailable : FALSE;
}

void T_SLP_CLIENT_vRegisterForMulticast(U32 u32Fcid, const char* pcServiceString, U32 u32Mac, BOOLEAN bRegister) {
  U32 u32Port = 0;
  if (u32Fcid == KEY_SN2D) {
    u32Port = 50880;
  } else if (u32Fcid == KEY_SNPK || u32Fcid == KEY_SNFK) {
    u32Port = 50882;
  } else if (u32Fcid == KEY_SORB) {
    u32Port = 50883;
  } else {
    return;
  }
  char acMac[STARTUP_EDIT_MAC_TEXT];
  vMacText(u32Mac & ID_MASK, acMac);
  char acFilter[FILTER_TEXT];
  (void)snprintf(acFilter, sizeof acFilter, "(macaddress=%s)", acMac);
  ServiceDirectoryType* pFound = pMatches(pcServiceString, acFilter);
  if (pFound == nullptr) return;
  const char* pcItem = U_SERVICE_DIRECTORY_u32GetItem(pFound, 0);
  U32 u32Group = 0, u32Server = 0;
  if (pcItem == nullptr || !T_SLP_CLIENT_bAttributeAddress(pcItem, "multicastaddress", &u32Group)) {
    log_me("T_SLP_CLIENT_bGetMulticastAddressFromMAC: SERVICE_bParseAttribute multicastaddress failed!\n");
  } else {
    // The stream is taken from its server alone when the item names it.
    if (!T_SLP_CLIENT_bAttributeAddress(pcItem, "address", &u32Server)) u32Server = 0;
    (void)U_SUDP_bRequestStream(bRegister, u32Port, u32Group, u32Server, M_NETPING);
  }
  U_SERVICE_DIRECTORY_vFree(pFound);
}

BOOLEAN T_SLP_CLIENT_bGetServerFromMAC(const char* serviceString, U32 mac, U32* u32ServerIP, U32* u32ServerPort) {
  char acMac[STARTUP_EDIT_MAC_TEXT];
  vMacText(mac & ID_MASK, acMac);
  char acFilter[FILTER_TEXT];
  (void)snprintf(acFilter, sizeof acFilter, "(macaddress=%s)", acMac);
  ServiceDirectoryType* pFound = pMatches(serviceString, acFilter);
  if (pFound == nullptr) return FALSE;
  BOOLEAN bResult = FALSE;
  for (U32 i = 0; i < U_SERVICE_DIRECTORY_u32GetNumberOfItems(pFound); ++i) {
    const char* pcItem = U_SERVICE_DIRECTORY_u32GetItem(pFound, i);
    *u32ServerIP = 0;
    *u32ServerPort = 0;
    bResult = TRUE;
    if (!T_SLP_CLIENT_bAttributeAddress(pcItem, "address", u32ServerIP)) {
      log_me("T_SLP_CLIENT_bGetServerFromMAC: SERVICE_bParseAttribute unitname failed!\n");
      *u32ServerIP = 0;
      bResult = FALSE;
    }
    if (!T_SLP_CLIENT_bAttributePort(pcItem, u32ServerPort)) {
      log_me("T_SLP_CLIENT_bGetServerFromMAC: SERVICE_bParseAttribute port failed!\n");
      *u32ServerPort = 0;
      bResult = FALSE;
    }
  }
  U_SERVICE_DIRECTORY_vFree(pFound);
  return bResult;
}

BOOLEAN T_SLP_CLIENT_bGetServerFromMACFromItem(const char* item, U32, U32* u32ServerIP, U32* u32ServerPort) {
  if (item == nullptr) return FALSE;
  BOOLEAN bResult = TRUE;
  if (!T_SLP_CLIENT_bAttributeAddress(item, "address", u32ServerIP)) {
    log_me("T_SLP_CLIENT_bGetServerFromMACFromItem: SERVICE_bParseAttribute address failed!\n");
    *u32ServerIP = 0;
    bResult = FALSE;
  }
  if (!T_SLP_CLIENT_bAttributePort(item, u32ServerPort)) {
    *u32ServerPort = 0;
    bResult = FALSE;
  }
  return bResult;
}

U32 T_SLP_CLIENT_u32GetMACFromAddress(U32 u32IpAddress) {
  ServiceDirectoryType* pGlobal = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  if (pGlobal == nullptr) {
    log_me("T_SLP_CLIENT_u32GetMACFromAddress: U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory failed!\n");
    return NONE;
  }
  char acAddress[ADDRESS_TEXT];
  in_addr a{};
  memcpy(&a, &u32IpAddress, sizeof a);
  (void)inet_ntop(AF_INET, &a, acAddress, sizeof acAddress);
  char acFilter[FILTER_TEXT];
  (void)snprintf(acFilter, sizeof acFilter, "(address=%s)", acAddress);
  ServiceDirectoryType* pFound = U_SERVICE_DIRECTORY_pcFindElementsMatchingAttribute(pGlobal, acFilter);
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(pGlobal);
  U32 u32Mac = NONE;
  if (pFound != nullptr) {
    const char* pcItem = U_SERVICE_DIRECTORY_u32GetItem(pFound, 0);
    if (pcItem == nullptr || !T_SLP_CLIENT_bAttributeMac(pcItem, &u32Mac)) u32Mac = NONE;
    U_SERVICE_DIRECTORY_vFree(pFound);
  }
  return u32Mac;
}

void sendUnregisterForDataMessage(U32 u32Mailbox, U32 u32ServerIP, U32 u32ServerPort, U32 userData, U32 userDataLocal,
                                  FOURCHARID FourCharID) {
  vSendRegister(static_cast<MBOX>(u32Mailbox), FALSE, u32ServerIP, u32ServerPort,
                bIsSonarKey(FourCharID) ? FourCharID : userData, userDataLocal);
}

selectorServiceMapType T_SLP_CLIENT_sSelectorRow(U32 u32MapIndex) {
  return u32MapIndex < SLP_CLIENT_SELECTOR_ROWS ? selectorServiceMap[u32MapIndex] : selectorServiceMapType{};
}

void T_SLP_CLIENT_vSetSelectorState(U32 u32MapIndex, CLIENT_STATE_TYPE eState, U32 u32ServerMac, U32 u32UserData) {
  if (u32MapIndex >= SLP_CLIENT_SELECTOR_ROWS) return;
  selectorServiceMapType& r = selectorServiceMap[u32MapIndex];
  r.eClientState = eState;
  r.u32ServerMac = u32ServerMac;
  r.u32UserData = u32UserData;
  r.u32RegistrationTime = u32Now();
  r.u32ConnectionLostTime = u32Now();
}

U32 T_SLP_CLIENT_u32ReportsDropped() { return s_u32Dropped; }

void T_SLP_CLIENT_vSetConnectionClock(U32 (*pfnNowMs)()) { s_pfnNowMs = pfnNowMs; }

SLP_CLIENT_CONSUMER_REPORTS T_SLP_CLIENT_sConsumerReports() {
  std::lock_guard<std::mutex> g(s_ReportsLock);
  return s_Reports;
}

void T_SLP_CLIENT_vConnectionsTestReset() {
  {
    std::lock_guard<std::mutex> g(s_ReportsLock);
    s_Reports = SLP_CLIENT_CONSUMER_REPORTS{};
  }
  for (U32 i = 0; i < SLP_CLIENT_SELECTOR_ROWS; ++i) selectorServiceMap[i] = INITIAL_ROWS[i];
  for (CLIENT_MONITOR_TYPE& m : s_aClientMonitorList) m = CLIENT_MONITOR_TYPE{};
  u32MaxClientsUsed = 0;
  bClientListInitialized = FALSE;
  s_bPeersChecked = FALSE;
  s_u32Dropped = 0;
  s_pfnNowMs = nullptr;
}

TEST_RESET(TEST_RESET_LINKS, T_SLP_CLIENT_vConnectionsTestReset);
