// Sonar network messages in the ping task: the handlers of its GMSG table and
// the operations that send to clients and servers. Everything runs in the
// ping task's thread. The client lists, the server addresses and the source
// states are shared with the network ping reception task and the service
// discovery, so they are read and changed under RES_SONAR_SHARE; a send that
// may wait for the GMSG task is made after the lists it needed were copied,
// never with the mutex held, so the reception task is not held up by a slow
// peer. A peer's message is used only when it comes from the right peer (a
// registered client, or the server of the source concerned) and its values
// fit their fields; anything else is dropped and counted.
#include "sonar/t_n_ping_net.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_queues.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "network/u_networkdest.h"
#include "network/u_server_monitor.h"
#include "network/u_sudp.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "runtime/model.h"
#include "sonar/t_n_ping_controls.h"
#include "sonar/t_n_ping_int.h"
#include "sonar_view/s_transducer.h"
#include "ui/u_alarm.h"
#include "ui/u_convert.h"

namespace {

constexpr U32 SEND_TIMEOUT_MS = 500;
constexpr PRIORITY MESSAGE_PRIORITY = 3;
constexpr float CLIENT_MIN_DEPTH_METRES = 10.0f;
constexpr U32 PINGS_PER_DEPTH_REPORT = 12;
constexpr U32 CLIENTS_PER_SEND = 32;
constexpr U8 LAST_TRANSDUCER = NUMBER_OF_TRANSDUCERS - 1;
constexpr U8 STREAM_GROUP_2D = 0, STREAM_GROUP_IMAGING = 2;

const G_DATA_TYPE* const DT_THREE_U32[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE* const DT_TWO_FLOATS[] = {&DT_FLOAT, &DT_FLOAT, nullptr};
const G_DATA_TYPE* const DT_TWO_U32[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};

std::atomic<BOOLEAN> s_bLocalSideRange{FALSE};
U32 s_u32StructuredPingCounter = 0;

struct NET_COUNTS {
  std::atomic<U32> u32Requests{0}, u32ControlsApplied{0}, u32DepthReports{0}, u32TransducerChanges{0},
      u32StructuredPings{0}, u32UnknownSender{0}, u32Refused{0}, u32NoDescriptor{0};
} s_Counts;

void vCount(std::atomic<U32>& u32) { u32.fetch_add(1, std::memory_order_relaxed); }

U32 u32Bit(U32 u32Source) { return 1u << u32Source; }

GMSG_ADDRESS sClient(U32 u32Ip) {
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, u32Ip, SONAR_SERVICE_PORT);
  return a;
}

const GMSG_ADDRESS* pSender(const GMSG_INFO* pMsgInfo) {
  const GMSG_ADDRESS* p = &pMsgInfo->Header.SrcAddress;
  return p->MsgAddressType == GMSG_ADDRESS_SOCKET && p->u.Socket.u32Address != 0 ? p : nullptr;
}

bool bInList(const sonarRegisteredClientNode* p, U32 u32Ip) {
  for (; p != nullptr; p = p->next)
    if (p->u32ClientAddress == u32Ip) return true;
  return false;
}

// A registered client of a source of the mask. Call under RES_SONAR_SHARE.
bool bClientOfMask(U32 u32Ip, U32 u32Mask) {
  for (U32 i = 0; i < SONAR_SOURCE_COUNT; ++i)
    if ((u32Mask & u32Bit(i)) != 0 && bInList(g_sPing.sonarSourcesArray[i], u32Ip)) return true;
  return false;
}

// The source's server is set and is the sender. Call under RES_SONAR_SHARE.
bool bIsServer(U32 u32Source, const GMSG_ADDRESS* pSenderAddress) {
  if (pSenderAddress == nullptr) return false;
  GMSG_ADDRESS server;
  U_PING_vGetServerAddress(&server, static_cast<U16>(u32Source));
  return server.u.Socket.u32Address != 0 && GMSG_bAddressEqual(&server, pSenderAddress);
}

bool bConnected(U32 u32Source) {
  return U_PING_eGetNetworkClientState(static_cast<U16>(u32Source)) == NETWORK_CLIENT_STATE_CONNECTED;
}

// Writes a mask with a source's bit set or cleared when that changes it, and
// the module's copy at once.
void vSetMaskBit(FOURCHARID id, std::atomic<U32>& copy, U32 u32Source, bool bSet) {
  const U32 u32Old = copy.load();
  const U32 u32New = bSet ? (u32Old | u32Bit(u32Source)) : (u32Old & ~u32Bit(u32Source));
  if (u32New == u32Old) return;
  (void)H_DATABASE_bUpdateValueU32(id, u32New, P_NORMAL);
  copy.store(u32New);
}

void vWriteSourceTransducer(U32 u32Source, U32 u32Transducer) {
  (void)H_DATABASE_bUpdateEverythingU32(SOURCE_TRANSDUCER_KEY[u32Source], u32Transducer, P_NORMAL, D_UNKNOWN, nullptr,
                                        DB_NEVER_TIMES_OUT);
}

// The addresses of a source's clients, taken under RES_SONAR_SHARE so that
// the sends can follow without it.
struct CLIENT_COPY {
  U32 au32Ip[CLIENTS_PER_SEND];
  U32 u32Count;
};

CLIENT_COPY sCopyClients(U32 u32Source) {
  CLIENT_COPY c{};
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  for (const sonarRegisteredClientNode* p = g_sPing.sonarSourcesArray[u32Source];
       p != nullptr && c.u32Count < CLIENTS_PER_SEND; p = p->next) {
    c.au32Ip[c.u32Count++] = p->u32ClientAddress;
  }
  return c;
}

// A control to one client, counted under the send-failure rule.
void vSendControlToClient(U32 u32Ip, FOURCHARID fcid, U32 u32Value, const char* pcCaller) {
  const GMSG_ADDRESS client = sClient(u32Ip);
  controlChangeType body{fcid, u32Value, 1};
  const BOOLEAN bSent = U_GMSG_bSendMsgNoWaitAsync(M_PING, &client, GMSG_ID_SONAR_CONTROL_CHANGE, &DT_CONTROL_CHANGE,
                                                   &body, 0, SEND_TIMEOUT_MS);
  T_N_PING_vCountClientSend(u32Ip, bSent, pcCaller);
}

void vApplyControl(FOURCHARID fcid, U32 u32Value) {
  // The ping task hears of the key here, not through its own mailbox.
  (void)H_DATABASE_bUpdateValueU32Except(fcid, u32Value, P_NORMAL, M_PING);
  MESSAGE_NEW_DATA msg{};
  msg.FourCharId = fcid;
  msg.dbValue.u32Val = u32Value;
  msg.bValid = TRUE;
  vHandleNewData(&msg);
}

// ---- data requests, server side ----

// A client the unit has no destination left for is refused: it would be
// listed, and sent controls, yet never get a ping.
void vRegisterClient(const GMSG_ADDRESS& client, U32 u32Limit, U32 u32Source) {
  const U32 u32Ip = client.u.Socket.u32Address;
  if (g_sPing.networkDestinations != nullptr &&
      !T_N_PING_bRegisterNetworkDestination(g_sPing.networkDestinations, &client, TRUE, u32Limit)) {
    log_me("T_N_PING_bHandleNewDataRequest: no destination left for client 0x%X, refused", u32Ip);
    vCount(s_Counts.u32Refused);
    return;
  }
  (void)U_ALARM_bAddPeer(&client);
  switch (u32Source) {
    case SONAR_SOURCE_2D: {
      (void)T_N_PING_bSynchronizeNewClientControls(&client, u32Source);
      L_MUTEX_GUARD guard(RES_SONAR_SHARE);
      U_PING_vAddClientNode(&g_sPing.sonarSourcesArray[SONAR_SOURCE_2D], u32Ip);
      vSetMaskBit(KEY_ECPM, g_sPing.u32ClientPingMask, SONAR_SOURCE_2D, true);
      break;
    }
    case SONAR_SOURCE_PK:
    case SONAR_SOURCE_FK: {
      (void)T_N_PING_bSynchronizeNewClientControls(&client, u32Source);
      L_MUTEX_GUARD guard(RES_SONAR_SHARE);
      // Both imaging sources share one stream: the client hears it in both lists.
      U_PING_vAddClientNode(&g_sPing.sonarSourcesArray[SONAR_SOURCE_FK], u32Ip);
      U_PING_vAddClientNode(&g_sPing.sonarSourcesArray[SONAR_SOURCE_PK], u32Ip);
      vSetMaskBit(KEY_ECPM, g_sPing.u32ClientPingMask, u32Source, true);
      break;
    }
    default:
      break;
  }
}

void vDeleteClient(U32 u32Source, U32 u32Ip) {
  if (g_sPing.sonarSourcesArray[u32Source] != nullptr) {
    U_PING_vDeleteClientNode(&g_sPing.sonarSourcesArray[u32Source], u32Ip);
  }
}

// The client leaves the source's lists; its destination and alarm peer go
// only once no source lists it, or a client of both streams that withdraws
// from one would stay listed for the other yet never get a ping.
void vWithdrawClient(const GMSG_ADDRESS& client, U32 u32Source) {
  const U32 u32Ip = client.u.Socket.u32Address;
  bool bStillListed = false;
  {
    L_MUTEX_GUARD guard(RES_SONAR_SHARE);
    switch (u32Source) {
      case SONAR_SOURCE_2D:
        if (g_sPing.sonarSourcesArray[SONAR_SOURCE_2D] == nullptr) break;
        vDeleteClient(SONAR_SOURCE_2D, u32Ip);
        T_N_PING_vHandleClients(SONAR_SOURCE_2D);
        break;
      case SONAR_SOURCE_PK:
      case SONAR_SOURCE_FK:
        for (U32 s : {static_cast<U32>(SONAR_SOURCE_FK), static_cast<U32>(SONAR_SOURCE_PK)}) {
          if (g_sPing.sonarSourcesArray[s] == nullptr) continue;
          vDeleteClient(s, u32Ip);
          T_N_PING_vHandleClients(s);
        }
        break;
      default:
        break;
    }
    bStillListed = bClientOfMask(u32Ip, u32Bit(SONAR_SOURCE_COUNT) - 1);
  }
  if (!bStillListed && g_sPing.networkDestinations != nullptr &&
      T_N_PING_bRegisterNetworkDestination(g_sPing.networkDestinations, &client, FALSE, 0)) {
    (void)U_ALARM_bRemovePeer(&client);
  }
}

// ---- losing a server ----

U32 u32StreamGroup(U32 u32Server, U8 u8X) {
  U8 au8[4];
  memcpy(au8, &u32Server, sizeof au8);
  const U8 au8Group[4] = {239, u8X, au8[2], au8[3]};
  U32 u32Group;
  memcpy(&u32Group, au8Group, sizeof u32Group);
  return u32Group;
}

void vSendLost(U32 u32Source, const GMSG_ADDRESS& lost, CONNECTION_LOST_REASON eReason) {
  auto* pMsg = static_cast<NETWORK_SERVER_CONNECTION_LOST_MESSAGE*>(
      H_MEMORY_pvMalloc(sizeof(NETWORK_SERVER_CONNECTION_LOST_MESSAGE)));
  memset(pMsg, 0, sizeof *pMsg);
  pMsg->header.Cmd = CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE;
  pMsg->u32SourceEnum = LOST_SOURCE_SONAR_2D + u32Source;
  pMsg->sServerAddress = lost;
  pMsg->eConnectionLostReason = eReason;
  (void)L_MBOX_Send(M_SLPCLIENT, pMsg, MESSAGE_PRIORITY, 0);
}

// A source whose server is gone: reported, withdrawn, its stream left and
// the source back to no server. Call under RES_SONAR_SHARE.
void vLeaveLostServer(U32 u32Source, const GMSG_ADDRESS& lost, BOOLEAN bTimeout) {
  vSendLost(u32Source, lost, bTimeout ? CONNECTION_LOST_TIMEOUT : CONNECTION_LOST_DISCONNECT);
  (void)T_N_PING_vUnregisterForNetworkData(lost.u.Socket.u32Address, lost.u.Socket.u32Port, u32Source);
  // Each source leaves its own stream: the 2D one, or the imaging one.
  if (u32Source == SONAR_SOURCE_2D) {
    (void)U_SUDP_bRequestStream(FALSE, PING_STREAM_PORT_2D, u32StreamGroup(lost.u.Socket.u32Address, STREAM_GROUP_2D),
                                lost.u.Socket.u32Address, M_NETPING);
  } else if (u32Source != SONAR_SOURCE_ORB) {
    (void)U_SUDP_bRequestStream(FALSE, PING_STREAM_PORT_IMAGING,
                                u32StreamGroup(lost.u.Socket.u32Address, STREAM_GROUP_IMAGING),
                                lost.u.Socket.u32Address, M_NETPING);
  }
  T_N_PING_vUpdateSonarSource(0xFFFFFFFFu, static_cast<U16>(u32Source));
  vSetMaskBit(KEY_ENPM, g_sPing.u32NetworkPingMask, u32Source, false);
  (void)H_DATABASE_bUpdateValueU32(SOURCE_TRANSDUCER_KEY[u32Source], 0, P_NORMAL);
}

// A lost client leaves every list, its destinations and the alarm peers.
// Call under RES_SONAR_SHARE.
void vForgetClient(const GMSG_ADDRESS& lost) {
  const U32 u32Ip = lost.u.Socket.u32Address;
  log_me("T_N_PING_bHandlePeerDisconnect: Client %x connection lost! ", u32Ip);
  for (U32 s : {static_cast<U32>(SONAR_SOURCE_FK), static_cast<U32>(SONAR_SOURCE_PK),
                static_cast<U32>(SONAR_SOURCE_2D)}) {
    if (g_sPing.sonarSourcesArray[s] == nullptr) continue;
    vDeleteClient(s, u32Ip);
    T_N_PING_vHandleClients(s);
  }
  // Every destination of the address goes, whatever its port.
  for (bool bRemoved = g_sPing.networkDestinations != nullptr; bRemoved;) {
    bRemoved = false;
    U32 u32Index = 0;
    while (const GMSG_ADDRESS* p = U_NETWORKDEST_gapNext(g_sPing.networkDestinations, &u32Index, nullptr)) {
      if (p->u.Socket.u32Address != u32Ip) continue;
      const GMSG_ADDRESS found = *p;
      T_N_PING_vSetClientLost(TRUE);
      bRemoved = T_N_PING_bRegisterNetworkDestination(g_sPing.networkDestinations, &found, FALSE, 0) != FALSE;
      break;
    }
  }
  (void)U_ALARM_bRemovePeer(&lost);
}

// ---- structured pings ----

// Every 12th ping of a connected source tells its server how deep to ping.
void vReportPingDepth() {
  if (++s_u32StructuredPingCounter < PINGS_PER_DEPTH_REPORT) return;
  s_u32StructuredPingCounter = 0;
  sonarPingDepthType body{};
  body.fActualDepthToPing = fLocalFindDepthToPing(&body.fActualDepthToListen);
  for (U16 i = 0; i < SONAR_SOURCE_COUNT; ++i) {
    GMSG_ADDRESS server;
    U_PING_vGetServerAddress(&server, i);
    if (server.u.Socket.u32Address == 0) continue;
    // Called under RES_SONAR_SHARE on the way in: never waits for a block.
    (void)U_GMSG_bSendMsgNoWaitForMemory(M_PING, &server, GMSG_ID_SONAR_PING_DEPTH_DATA, &DT_SONAR_PING_DEPTH, &body,
                                         0, SEND_TIMEOUT_MS);
  }
}

// The fields the body carried into a free descriptor, its samples into the
// descriptor's own buffer; the fish list and TVG data are not sent.
void vCopyStructuredPing(const PING_DESCRIPTOR& from, PING_DESCRIPTOR* pTo) {
  U8* pu8Raw = pTo->pu8RawSonarData;
  U8* pu8Tvg = pTo->pu8TvgdData;
  *pTo = from;
  pTo->pu8RawSonarData = pu8Raw;
  pTo->pu8TvgdData = pu8Tvg;
  pTo->SimulatedFishList = FISH_TARGET_LIST{};
  pTo->bIsLocal = FALSE;
  memcpy(pu8Raw, from.pu8RawSonarData, from.u32NumberOfSamples);
}

}  // namespace

const G_DATA_TYPE DT_SONAR_REQUEST_DATA =
    DATATYPE_Struct("DT_SONAR_REQUEST_DATA", sizeof(sonarRequestDataType), DT_THREE_U32);
const G_DATA_TYPE DT_CONTROL_CHANGE = DATATYPE_Struct("DT_CONTROL_CHANGE", sizeof(controlChangeType), DT_THREE_U32);
const G_DATA_TYPE DT_SONAR_PING_DEPTH =
    DATATYPE_Struct("DT_SONAR_PING_DEPTH", sizeof(sonarPingDepthType), DT_TWO_FLOATS);
const G_DATA_TYPE DT_SONAR_TRANSDUCER_CHANGE =
    DATATYPE_Struct("DT_SONAR_TRANSDUCER_CHANGE", sizeof(sonarTransducerChangeType), DT_TWO_U32);

namespace {

// The sonar service's messages, each body decoded by its data type.
const GMSG_MAP_INFO s_aServiceMap[] = {
    {GMSG_ID_SONAR_REQUEST_DATA, T_N_PING_bHandleNewDataRequest, &DT_SONAR_REQUEST_DATA, nullptr, nullptr},
    {GMSG_ID_SONAR_RECEIVE_DATA, T_N_PING_bHandleDataRecieve, &DT_PING_DESCRIPTOR, nullptr, nullptr},
    {GMSG_ID_SONAR_CONTROL_CHANGE, T_N_PING_bHandleControlChangeRecieve, &DT_CONTROL_CHANGE, nullptr, nullptr},
    {GMSG_ID_SONAR_PING_DEPTH_DATA, T_N_PING_bHandleReceivePingDepth, &DT_SONAR_PING_DEPTH, nullptr, nullptr},
    {GMSG_ID_SONAR_TRANSDUCER_CHANGE, T_N_PING_bHandleTransducerChange, &DT_SONAR_TRANSDUCER_CHANGE, nullptr,
     nullptr},
    {GMSG_ID_STATUS, T_N_PING_bHandleNiceMessageAboutSomethingInThePast, &DT_GMSG_STATUS, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

const GMSG_MAP_INFO* T_N_PING_pServiceMap() { return s_aServiceMap; }

BOOLEAN T_N_PING_bHandleNewDataRequest(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  const auto* pReq = static_cast<const sonarRequestDataType*>(pMsgInfo->pStructMsg);
  const GMSG_ADDRESS* pClient = pSender(pMsgInfo);
  if (pReq == nullptr || pClient == nullptr) {
    vCount(s_Counts.u32UnknownSender);
    return TRUE;
  }
  if (pReq->u32SonarSource >= SONAR_SOURCE_COUNT) {
    log_me("T_N_PING_bHandleNewDataRequest: source %u from 0x%X refused", pReq->u32SonarSource,
           pClient->u.Socket.u32Address);
    vCount(s_Counts.u32Refused);
    return TRUE;
  }
  vCount(s_Counts.u32Requests);
  if (pReq->registerFlag != 0) {
    vRegisterClient(*pClient, pReq->pingArrayLimit, pReq->u32SonarSource);
  } else {
    vWithdrawClient(*pClient, pReq->u32SonarSource);
  }
  return TRUE;
}

BOOLEAN T_N_PING_bSynchronizeNewClientControls(const GMSG_ADDRESS* address, U32 u32SonarSource) {
  if (address == nullptr || u32SonarSource >= SONAR_SOURCE_COUNT) return FALSE;
  for (const FCID_TRANSLATE_TYPE& row : s_fcidTranslateTable) {
    if ((row.u32SonarSources & u32Bit(u32SonarSource)) == 0) continue;
    DB_DATA_TYPE value;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetch(row.fcidSavedSetting, &value, &bValid, nullptr) || !bValid) continue;
    vSendControlToClient(address->u.Socket.u32Address, row.fcidSavedSetting, value.u32Val,
                         "T_N_PING_bSynchronizeNewClientControls");
  }
  return TRUE;
}

void T_N_PING_vHandleClients(U32 u32SonarSource) {
  if (u32SonarSource >= SONAR_SOURCE_COUNT) return;
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  const sonarRegisteredClientNode* p = g_sPing.sonarSourcesArray[u32SonarSource];
  if (p == nullptr) {
    vSetMaskBit(KEY_ECPM, g_sPing.u32ClientPingMask, u32SonarSource, false);
    return;
  }
  for (; p != nullptr; p = p->next) log_me("T_N_PING_vHandleClients: source %u client 0x%X", u32SonarSource, p->u32ClientAddress);
}

BOOLEAN T_N_PING_bControlChangeSend(FOURCHARID fcid, U32 value, U32 advise, const GMSG_ADDRESS* pOriginAddress) {
  const FCID_TRANSLATE_TYPE* pRow = T_N_PING_pFindControl(fcid);
  if (pRow == nullptr) return TRUE;
  const U32 u32Origin = pOriginAddress != nullptr ? pOriginAddress->u.Socket.u32Address : 0;
  BOOLEAN bOtherKeyWritten = FALSE;
  for (U32 i = 0; i < SONAR_SOURCE_COUNT; ++i) {
    if ((pRow->u32SonarSources & u32Bit(i)) == 0) continue;
    if ((g_sPing.u32LocalPingMask.load() & u32Bit(i)) != 0 && !bOtherKeyWritten) {
      vApplyControl(fcid == pRow->fcidUIControl ? pRow->fcidSavedSetting : pRow->fcidUIControl, value);
      bOtherKeyWritten = TRUE;
    }
    if (advise != 0) break;
    if ((g_sPing.u32ClientPingMask.load() & u32Bit(i)) != 0) {
      const CLIENT_COPY clients = sCopyClients(i);
      for (U32 k = 0; k < clients.u32Count; ++k) {
        if (clients.au32Ip[k] == u32Origin) continue;
        vSendControlToClient(clients.au32Ip[k], pRow->fcidSavedSetting, value, "T_N_PING_bControlChangeSend");
      }
    }
    if (fcid == pRow->fcidUIControl && (g_sPing.u32NetworkPingMask.load() & u32Bit(i)) != 0 && bConnected(i)) {
      GMSG_ADDRESS server;
      U_PING_vGetServerAddress(&server, static_cast<U16>(i));
      if (server.u.Socket.u32Address == 0) continue;
      log_me("[%d]: t_n_ping.c send data for index %d to 0x%X", __LINE__, i, server.u.Socket.u32Address);
      controlChangeType body{fcid, value, 0};
      (void)U_GMSG_bSendMsgNoWait(M_PING, &server, GMSG_ID_SONAR_CONTROL_CHANGE, &DT_CONTROL_CHANGE, &body, 0,
                                  SEND_TIMEOUT_MS);
    }
  }
  return TRUE;
}

BOOLEAN T_N_PING_bHandleControlChangeRecieve(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  const auto* pChange = static_cast<const controlChangeType*>(pMsgInfo->pStructMsg);
  const GMSG_ADDRESS* pFrom = pSender(pMsgInfo);
  if (pChange == nullptr || pFrom == nullptr) {
    vCount(s_Counts.u32UnknownSender);
    return TRUE;
  }
  const FOURCHARID fcid = pChange->fcid;
  const FCID_TRANSLATE_TYPE* pRow = T_N_PING_pFindControl(fcid);
  const U32 u32Mask = pRow != nullptr ? pRow->u32SonarSources : 0;
  bool bFromServer = false, bApply = false;
  {
    L_MUTEX_GUARD guard(RES_SONAR_SHARE);
    for (U32 i = SONAR_SOURCE_COUNT; i-- > 0;) {
      if ((u32Mask & u32Bit(i)) == 0 || !bIsServer(i, pFrom)) continue;
      if (U_PING_eGetNetworkClientState(static_cast<U16>(i)) == NETWORK_CLIENT_STATE_REGISTER) {
        T_N_PING_vSetConnected(static_cast<NET_SOURCE_TYPE>(i));
      }
      bFromServer = true;
    }
    const U32 u32ClientMask = g_sPing.u32ClientPingMask.load();
    const bool bFromClient = u32ClientMask != 0 && bClientOfMask(pFrom->u.Socket.u32Address, u32ClientMask);
    if (!bFromServer && !bFromClient) {
      vCount(s_Counts.u32UnknownSender);
      return TRUE;
    }
    if (!bFromServer && (fcid == KEY_SSSR || fcid == KEY_YSSR)) {
      log_me("[%d]: t_n_ping.c - sidescan range update for local transudcer, do not sync to MSS", __LINE__);
      s_bLocalSideRange.store(TRUE);
    }
    if (pRow != nullptr && fcid == pRow->fcidSavedSetting) {
      for (U32 i = 0; i < SONAR_SOURCE_COUNT && !bApply; ++i)
        bApply = (u32Mask & u32Bit(i)) != 0 && bConnected(i) && bIsServer(i, pFrom);
    } else if (pRow != nullptr && fcid == pRow->fcidUIControl) {
      bApply = bFromClient;
    }
  }
  if (!bApply) {
    vCount(s_Counts.u32UnknownSender);
    return TRUE;
  }
  U32 u32Value = pChange->value;
  if ((fcid == KEY_SUDP || fcid == KEY_YUDP) && MODEL_bDomesticModel() && u32Value == U_METRES) u32Value = U_FEET;
  if (!T_N_PING_bControlValueAcceptable(fcid, u32Value)) {
    log_me("T_N_PING_bHandleControlChangeRecieve: %c%c%c%c = 0x%X from 0x%X refused", static_cast<char>(fcid),
           static_cast<char>(fcid >> 8), static_cast<char>(fcid >> 16), static_cast<char>(fcid >> 24), u32Value,
           pFrom->u.Socket.u32Address);
    vCount(s_Counts.u32Refused);
    return TRUE;
  }
  vCount(s_Counts.u32ControlsApplied);
  vApplyControl(fcid, u32Value);
  (void)T_N_PING_bControlChangeSend(fcid, u32Value, pChange->advise, pFrom);
  return TRUE;
}

BOOLEAN T_N_PING_bHandleReceivePingDepth(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  const auto* pDepth = static_cast<const sonarPingDepthType*>(pMsgInfo->pStructMsg);
  const GMSG_ADDRESS* pFrom = pSender(pMsgInfo);
  bool bClient = false;
  if (pDepth != nullptr && pFrom != nullptr) {
    L_MUTEX_GUARD guard(RES_SONAR_SHARE);
    const U32 u32ClientMask = g_sPing.u32ClientPingMask.load();
    bClient = u32ClientMask != 0 && bClientOfMask(pFrom->u.Socket.u32Address, u32ClientMask);
  }
  if (!bClient) {
    vCount(s_Counts.u32UnknownSender);
    return TRUE;
  }
  if (!std::isfinite(pDepth->fActualDepthToListen) || !std::isfinite(pDepth->fActualDepthToPing)) {
    vCount(s_Counts.u32Refused);
    return TRUE;
  }
  // At least 10 m, and no deeper than this unit's transducer reaches.
  const float fDeepest = std::max(S_TRANSDUCER_fMaximumDepthRangeMetres(), CLIENT_MIN_DEPTH_METRES);
  g_sPing.fNetworkActualDepthToListen = std::clamp(pDepth->fActualDepthToListen, CLIENT_MIN_DEPTH_METRES, fDeepest);
  g_sPing.fNetworkActualDepthToPing = std::clamp(pDepth->fActualDepthToPing, CLIENT_MIN_DEPTH_METRES, fDeepest);
  vCount(s_Counts.u32DepthReports);
  return TRUE;
}

BOOLEAN T_N_PING_bHandleTransducerChange(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  const auto* pChange = static_cast<const sonarTransducerChangeType*>(pMsgInfo->pStructMsg);
  const GMSG_ADDRESS* pFrom = pSender(pMsgInfo);
  if (pChange == nullptr || pFrom == nullptr) {
    vCount(s_Counts.u32UnknownSender);
    return TRUE;
  }
  if (pChange->u32TransducerId > LAST_TRANSDUCER) {
    vCount(s_Counts.u32Refused);
    return TRUE;
  }
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  const U32 u32Network = g_sPing.u32NetworkPingMask.load();
  if (u32Network == 0) return TRUE;
  // The rotating source keeps its own transducer.
  for (U32 i = SONAR_SOURCE_2D; i < SONAR_SOURCE_ORB; ++i) {
    if ((u32Network & u32Bit(i)) == 0 || !bIsServer(i, pFrom)) continue;
    if (U_PING_eGetNetworkClientState(static_cast<U16>(i)) == NETWORK_CLIENT_STATE_REGISTER) {
      T_N_PING_vSetConnected(static_cast<NET_SOURCE_TYPE>(i));
    }
    vWriteSourceTransducer(i, pChange->u32TransducerId);
    vCount(s_Counts.u32TransducerChanges);
  }
  return TRUE;
}

BOOLEAN T_N_PING_bHandleDataRecieve(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  const auto* pPing = static_cast<const PING_DESCRIPTOR*>(pMsgInfo->pStructMsg);
  const GMSG_ADDRESS* pFrom = pSender(pMsgInfo);
  if (pPing == nullptr || pPing->Beam >= SONAR_BEAMS) {
    vCount(s_Counts.u32Refused);
    return TRUE;
  }
  const NET_SOURCE_TYPE eSource = T_N_PING_eGetNetSourceType(pPing->Beam);
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  // Only the source's own server feeds it.
  if (!bIsServer(eSource, pFrom)) {
    vCount(s_Counts.u32UnknownSender);
    return TRUE;
  }
  if (U_PING_eGetNetworkClientState(static_cast<U16>(eSource)) == NETWORK_CLIENT_STATE_REGISTER) {
    T_N_PING_vSetConnected(eSource);
  }
  if (!bConnected(eSource)) return TRUE;
  U_SERVER_MONITOR_vReceivedMessage(U_PING_s32GetServerMonitorHandle(static_cast<U16>(eSource)));
  vReportPingDepth();
  if (U_PING_eGetSystemState() == STATE_PLAYBACK) return TRUE;
  PING_DESCRIPTOR* pFree = nullptr;
  if (L_QUEUE_Get(Q_PING, &pFree) != lsSUCCESS || pFree == nullptr) {
    log_me("T_N_PING_bHandleDataRecieve: Failed to get ping buffer!");
    vCount(s_Counts.u32NoDescriptor);
    return TRUE;
  }
  auto* pMsg = static_cast<PING_MESSAGE*>(H_MEMORY_pvMallocNoWait(sizeof(PING_MESSAGE)));
  if (pMsg == nullptr) {
    T_N_PING_vReturnDescriptor(pFree, "Couldn't return descriptor to queue");
    vCount(s_Counts.u32NoDescriptor);
    return TRUE;
  }
  vCopyStructuredPing(*pPing, pFree);
  pMsg->Header.Cmd = CMD_ID_SONAR_PROCESS_PING;
  pMsg->pReturnDescriptor = pFree;
  vCount(s_Counts.u32StructuredPings);
  (void)L_MBOX_Send(M_PROCESS, pMsg, MESSAGE_PRIORITY, 0);
  return TRUE;
}

BOOLEAN T_N_PING_vUnregisterForNetworkData(U32 u32ServerIP, U32 u32ServerPort, U32 u32SonarSource) {
  if (u32ServerIP == 0) return TRUE;
  if (u32SonarSource >= SONAR_SOURCE_COUNT) return FALSE;
  GMSG_ADDRESS server;
  GMSG_vMakeSocketAddress(&server, u32ServerIP, u32ServerPort);
  sonarRequestDataType body{0, 0, u32SonarSource};
  const BOOLEAN bSent =
      U_GMSG_bSendMsgNoWait(M_PING, &server, GMSG_ID_SONAR_REQUEST_DATA, &DT_SONAR_REQUEST_DATA, &body, 0,
                            SEND_TIMEOUT_MS);
  log_me("T_N_PING_vUnregisterForNetworkData: source %u from 0x%X %s", u32SonarSource, u32ServerIP,
         bSent ? "sent" : "not sent");
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  if (!bIsServer(u32SonarSource, &server)) return TRUE;
  const U16 u16Source = static_cast<U16>(u32SonarSource);
  (void)U_ALARM_bRemovePeer(&server);
  U_SERVER_MONITOR_vSetActive(U_PING_s32GetServerMonitorHandle(u16Source), FALSE);
  GMSG_ADDRESS none;
  GMSG_vMakeSocketAddress(&none, 0, 0);
  U_PING_vSetServerAddress(none, u16Source);
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_DISCONNECTED, u16Source);
  return TRUE;
}

BOOLEAN T_N_PING_bHandlePeerDisconnect(MSG_GMSG_DISCONNECT* pMsg, BOOLEAN bCauseServerMonitorTimeout) {
  if (pMsg == nullptr) return TRUE;
  const GMSG_ADDRESS lost = pMsg->Address;
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  bool bServerLost = false;
  const U32 u32Network = g_sPing.u32NetworkPingMask.load();
  for (U32 i = 0; i < SONAR_SOURCE_COUNT && u32Network != 0; ++i) {
    if ((u32Network & u32Bit(i)) == 0 || lost.u.Socket.u32Address == 0 || !bIsServer(i, &lost)) continue;
    const NETWORK_CLIENT_STATE e = U_PING_eGetNetworkClientState(static_cast<U16>(i));
    if (e != NETWORK_CLIENT_STATE_CONNECTED && e != NETWORK_CLIENT_STATE_REGISTER) continue;
    vLeaveLostServer(i, lost, bCauseServerMonitorTimeout);
    bServerLost = true;
  }
  if (bServerLost && bCauseServerMonitorTimeout) {
    (void)U_GMSG_bDisconnect(M_PING, &lost);
    return TRUE;
  }
  const U32 u32ClientMask = g_sPing.u32ClientPingMask.load();
  if (!bCauseServerMonitorTimeout && u32ClientMask != 0 && bClientOfMask(lost.u.Socket.u32Address, u32ClientMask)) {
    vForgetClient(lost);
  }
  return TRUE;
}

BOOLEAN T_N_PING_bHandleNiceMessageAboutSomethingInThePast(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  const auto* pStatus = static_cast<const GMSG_STATUS*>(pMsgInfo->pStructMsg);
  if (pStatus != nullptr) {
    log_me("T_N_PING_bHandleNiceMessageAboutSomethingInThePast: MsgStatus->u32MsgId = %u MsgStatus->u32MsgStatus = %u "
           "MsgStatus->u64Token = %lu\n",
           pStatus->u32MsgId, pStatus->u32MsgStatus, static_cast<unsigned long>(pStatus->u64Token));
  }
  return TRUE;
}

BOOLEAN T_N_PING_bCheckActiveClientList(U32 u32SonarSource) {
  if (u32SonarSource >= SONAR_SOURCE_COUNT) return FALSE;
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  return g_sPing.sonarSourcesArray[u32SonarSource] != nullptr ? TRUE : FALSE;
}

BOOLEAN T_N_PING_bActiveClients() {
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  for (const sonarRegisteredClientNode* p : g_sPing.sonarSourcesArray)
    if (p != nullptr) return TRUE;
  return FALSE;
}

void T_N_PING_vReset2DAdvClients() {
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  U_PING_vAllDeleteClientNodes(&g_sPing.sonarSourcesArray[SONAR_SOURCE_PK]);
  U_PING_vAllDeleteClientNodes(&g_sPing.sonarSourcesArray[SONAR_SOURCE_FK]);
}

BOOLEAN T_N_PING_bSyncLocalSideScanRange() { return s_bLocalSideRange.load(); }

void T_N_PING_vResetLocalSideScanRangeCondVar() { s_bLocalSideRange.store(FALSE); }

T_N_PING_NET_STATS T_N_PING_sNetStats() {
  return {s_Counts.u32Requests.load(),        s_Counts.u32ControlsApplied.load(), s_Counts.u32DepthReports.load(),
          s_Counts.u32TransducerChanges.load(), s_Counts.u32StructuredPings.load(), s_Counts.u32UnknownSender.load(),
          s_Counts.u32Refused.load(),         s_Counts.u32NoDescriptor.load()};
}

void T_N_PING_vResetNet() {
  for (std::atomic<U32>* p : {&s_Counts.u32Requests, &s_Counts.u32ControlsApplied, &s_Counts.u32DepthReports,
                              &s_Counts.u32TransducerChanges, &s_Counts.u32StructuredPings,
                              &s_Counts.u32UnknownSender, &s_Counts.u32Refused, &s_Counts.u32NoDescriptor}) {
    p->store(0);
  }
  s_bLocalSideRange.store(FALSE);
  s_u32StructuredPingCounter = 0;
}
