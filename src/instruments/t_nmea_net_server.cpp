// The GPS server: units that take a source of this one subscribe to it, and
// every sentence of that source is forwarded to them as it arrives. The
// destination list (20 slots) pairs each subscriber's address with the index
// of its record here; a record keeps the source taken, the wish for satellite
// detail and the subscriber's own count of consecutive failed forwards. All
// of it lives in the NMEA task's thread and needs no lock; only the counters
// are read from other threads.
//
// A forwarded sentence is one 0x160004 message whose body is the whole
// sentence, "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n".
#include <array>
#include <atomic>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "instruments/t_nmea_int.h"
#include "instruments/t_nmea_net.h"
#include "instruments/t_nmea_setup.h"
#include "network/u_networkdest.h"
#include "runtime/l_log.h"
#include "ui/u_alarm.h"

namespace {

struct NMEA_CLIENT_RECORD {
  BOOLEAN bInUse;
  GPS_SOURCE_ID source;  // what the subscriber takes
  BOOLEAN diag;          // it wants satellite detail
  U32 u32SendConsecutiveErrorCount;
};

void* s_pvNetworkDestinations = nullptr;
std::array<NMEA_CLIENT_RECORD, NETWORK_DESTINATIONS_MAX> s_aClients{};

struct NET_COUNTERS {
  std::atomic<U32> u32Subscribers{0};
  std::atomic<U32> u32Forwarded{0};
  std::atomic<U32> u32ForwardFailures{0};
  std::atomic<U32> u32Dropped{0};
  std::atomic<U32> u32Refused{0};
};
NET_COUNTERS s_Counters;

NMEA_CLIENT_RECORD* pRecord(U32 u32UserData) {
  return u32UserData < s_aClients.size() && s_aClients[u32UserData].bInUse ? &s_aClients[u32UserData] : nullptr;
}

void vCountSubscribers() {
  U32 u32Index = 0, u32 = 0;
  while (U_NETWORKDEST_gapNext(s_pvNetworkDestinations, &u32Index, nullptr) != nullptr) ++u32;
  s_Counters.u32Subscribers = u32;
}

const GMSG_ADDRESS* pSender(const GMSG_INFO* pMsgInfo) { return &pMsgInfo->Header.SrcAddress; }

void vLogCompare(U32 u32UserData, const GMSG_ADDRESS* pClient, const GMSG_ADDRESS* pDestination) {
  const NMEA_CLIENT_RECORD* p = pRecord(u32UserData);
  log_me("pClientData = (%d,%d)  pClientAddress->uAddr.Socket.u32Address = %08X  pClientAddress->uAddr.Socket.u32Port "
         "= %d   pDestinationAddress->uAddr.Socket.u32Address = %08X pDestinationAddress->uAddr.Socket.u32Port = %d\n",
         p != nullptr ? static_cast<int>(p->source) : -1, p != nullptr ? static_cast<int>(p->diag) : -1,
         pClient->u.Socket.u32Address, static_cast<int>(pClient->u.Socket.u32Port),
         pDestination->u.Socket.u32Address, static_cast<int>(pDestination->u.Socket.u32Port));
}

// The first destination of the address, its record's index in *pu32UserData.
bool bFindDestination(const GMSG_ADDRESS* pAddress, U32* pu32UserData) {
  U32 u32Index = 0, u32UserData = 0;
  while (const GMSG_ADDRESS* p = U_NETWORKDEST_gapNext(s_pvNetworkDestinations, &u32Index, &u32UserData)) {
    vLogCompare(u32UserData, pAddress, p);
    if (GMSG_bAddressEqual(p, pAddress)) {
      *pu32UserData = u32UserData;
      return true;
    }
  }
  return false;
}

// The destination found goes with its record; without one, the first slot of
// the address (there is none to go).
void vRemove(const GMSG_ADDRESS* pAddress, bool bFound, U32 u32UserData) {
  (void)U_NETWORKDEST_bRegisterNetworkDestination(s_pvNetworkDestinations, pAddress, FALSE,
                                                  bFound ? u32UserData : U_NETWORKDEST_ANY_USER_DATA);
  if (NMEA_CLIENT_RECORD* p = bFound ? pRecord(u32UserData) : nullptr) *p = {};
  vCountSubscribers();
}

void vSubscribe(const GMSG_ADDRESS* pAddress, GPS_SOURCE_ID eSource) {
  U32 u32Free = 0;
  while (u32Free < s_aClients.size() && s_aClients[u32Free].bInUse) ++u32Free;
  // Every entry has its record, so a full record table means a full list.
  if (u32Free == s_aClients.size() ||
      !U_NETWORKDEST_bRegisterNetworkDestination(s_pvNetworkDestinations, pAddress, TRUE, u32Free)) {
    ++s_Counters.u32Refused;
    return;
  }
  s_aClients[u32Free] = {TRUE, eSource, FALSE, 0};
  vCountSubscribers();
}

// The detail wish of the sender's first destination; its receiver is told
// the sentence rate that follows.
void vSetDetail(const GMSG_INFO* pMsgInfo, BOOLEAN bDiag) {
  if (pMsgInfo == nullptr) return;
  U32 u32UserData = 0;
  NMEA_CLIENT_RECORD* p = bFindDestination(pSender(pMsgInfo), &u32UserData) ? pRecord(u32UserData) : nullptr;
  if (p == nullptr) return;
  p->diag = bDiag;
  NMEA_PORT_INFO* pPort = T_NMEA_pPortOfSource(p->source);
  if (pPort != nullptr && pPort->ePortType == NMEA_PORT_TYPE_SERIAL) T_NMEA_vSetupSentences(pPort, UNKNOWN_VIEW);
}

// "$" or "!" (AIS formatters), the text up to its line end, its checksum
// when it came without one, CR LF. FALSE when it does not fit.
bool bWholeSentence(const char* pcText, char* pcOut, size_t nOut) {
  const size_t n = std::strcspn(pcText, "\r\n");
  const bool bAis = n >= 5 && (std::strncmp(pcText + 2, "VDM", 3) == 0 || std::strncmp(pcText + 2, "VDO", 3) == 0);
  const bool bSum = std::memchr(pcText, '*', n) != nullptr;
  if (n + (bSum ? 0 : 3) + 4 > nOut) return false;
  pcOut[0] = bAis ? '!' : '$';
  std::memcpy(pcOut + 1, pcText, n);
  size_t nAt = n + 1;
  if (!bSum) {
    pcOut[nAt++] = '*';
    T_NMEA_vChecksumDigits(pcText, n, pcOut + nAt);
    nAt += 2;
  }
  std::memcpy(pcOut + nAt, "\r\n", 3);
  return true;
}

}  // namespace

void T_NMEA_vOpenDestinations() {
  if (s_pvNetworkDestinations == nullptr) s_pvNetworkDestinations = U_NETWORKDEST_pvNew();
  s_aClients = {};
  vCountSubscribers();
}

void T_NMEA_vResetDestinations() {
  s_pvNetworkDestinations = nullptr;
  s_aClients = {};
  for (std::atomic<U32>* p : {&s_Counters.u32Subscribers, &s_Counters.u32Forwarded, &s_Counters.u32ForwardFailures,
                              &s_Counters.u32Dropped, &s_Counters.u32Refused}) {
    p->store(0);
  }
}

void* T_NMEA_pvNetworkDestinations() { return s_pvNetworkDestinations; }

BOOLEAN T_NMEA_bHandleNewDataRequest(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  const auto* pRequest = pMsgInfo != nullptr ? static_cast<const NMEA_REQUEST_DATA_TYPE*>(pMsgInfo->pStructMsg)
                                             : nullptr;
  if (pRequest == nullptr || s_pvNetworkDestinations == nullptr) return TRUE;
  log_me("T_NMEA_bHandleNewDataRequest: nmeaRequest->registerFlag = %d nmeaRequest->source = %d\n",
         static_cast<int>(pRequest->registerFlag), static_cast<int>(pRequest->source));
  if (pRequest->registerFlag != 0) {
    vSubscribe(pSender(pMsgInfo), static_cast<GPS_SOURCE_ID>(pRequest->source));
  } else {
    U32 u32UserData = 0;
    const bool bFound = bFindDestination(pSender(pMsgInfo), &u32UserData);
    vRemove(pSender(pMsgInfo), bFound, u32UserData);
  }
  return TRUE;
}

BOOLEAN T_NMEA_bHandleDiagGPSData(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  vSetDetail(pMsgInfo, TRUE);
  return TRUE;
}

BOOLEAN T_NMEA_bHandleChartGPSData(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  vSetDetail(pMsgInfo, FALSE);
  return TRUE;
}

BOOLEAN T_NMEA_bDestinationWantsDiag(GPS_SOURCE_ID eSourceID) {
  for (const NMEA_CLIENT_RECORD& r : s_aClients) {
    if (r.bInUse && r.diag && r.source == eSourceID) return TRUE;
  }
  return FALSE;
}

BOOLEAN T_NMEA_bSendToNetworkDestinations(const char* pcSentence, GPS_SOURCE_ID eSourceID) {
  U32 u32Index = 0, u32UserData = 0;
  if (pcSentence == nullptr || U_NETWORKDEST_gapNext(s_pvNetworkDestinations, &u32Index, nullptr) == nullptr) {
    return FALSE;
  }
  char acSentence[NMEA_FRAME_SIZE + 8];
  if (!bWholeSentence(pcSentence, acSentence, sizeof acSentence)) return TRUE;
  u32Index = 0;
  while (const GMSG_ADDRESS* p = U_NETWORKDEST_gapNext(s_pvNetworkDestinations, &u32Index, &u32UserData)) {
    NMEA_CLIENT_RECORD* pClient = pRecord(u32UserData);
    if (pClient == nullptr || pClient->source != eSourceID) continue;
    const GMSG_ADDRESS destination = *p;
    // The send waits for its write, at most the time-out, so that a failure is known here.
    if (U_GMSG_bSendMsgNoWaitAsync(M_NMEA, &destination, GMSG_ID_NMEA_RECEIVE_DATA, &DT_DATASTR, acSentence, 0,
                                   NMEA_FORWARD_TIMEOUT_MS)) {
      ++s_Counters.u32Forwarded;
      pClient->u32SendConsecutiveErrorCount = 0;
      continue;
    }
    ++s_Counters.u32ForwardFailures;
    // Each subscriber counts its own failures: one that has gone does not
    // stay for ever beside a healthy one, nor takes a healthy one with it.
    if (pClient->u32SendConsecutiveErrorCount++ < NMEA_FORWARD_FAILURES_KEPT) continue;
    log_me("T_NMEA_bSendToNetworkDestinations: U_GMSG_bSendMsgNoReply failed\n");
    (void)U_GMSG_bDisconnect(M_NMEA, &destination);
    ++s_Counters.u32Dropped;
    vRemove(&destination, true, u32UserData);
  }
  return TRUE;
}

BOOLEAN T_NMEA_bHandleClientLost(const GMSG_ADDRESS* pLost) {
  U32 u32UserData = 0;
  const bool bFound = s_pvNetworkDestinations != nullptr && bFindDestination(pLost, &u32UserData);
  log_me("T_NMEA_bHandlePeerDisconnect: Client connection lost!\n");
  if (s_pvNetworkDestinations != nullptr) vRemove(pLost, bFound, u32UserData);
  (void)U_ALARM_bRemovePeer(pLost);
  return bFound ? TRUE : FALSE;
}

NMEA_NET_STATS T_NMEA_sNetStats() {
  return {s_Counters.u32Subscribers.load(), s_Counters.u32Forwarded.load(), s_Counters.u32ForwardFailures.load(),
          s_Counters.u32Dropped.load(), s_Counters.u32Refused.load()};
}
