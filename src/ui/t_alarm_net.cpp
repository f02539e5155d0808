// Alarm clears between units: the alarm task registers mailbox 20 with the
// GMSG client on port 50752 once the unit's address is ready, keeps the peers
// that the network data services announce, tells every peer when an alarm is
// cleared or acknowledged here, and clears locally what a peer cleared,
// without telling anybody. Runs in the alarm task only.
//
// A clear of slot 22 on the wire: the 72-byte GMSG header with message id
// 0x00190001 and body size 12, then the body
//   01 00 00 00   structure version 1
//   00 00 00 00   activate: 0, a clear (anything else is ignored)
//   16 00 00 00   priority: the slot, 0 to 73 (anything else is ignored)
// A body that does not decode never reaches the handler (the GMSG layer
// answers it with status 2).
#include <atomic>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "network/t_ethernet_sources.h"
#include "network/u_networkdest.h"
#include "ui/t_alarm_int.h"
#include "runtime/l_testreset.h"

namespace {

constexpr U32 PEER_USER_DATA = 0;

const G_DATA_TYPE* const s_apAlarmMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};

struct ALARM_NET {
  void* pPeers = nullptr;
  BOOLEAN bRegistered = FALSE;
};
ALARM_NET s_Net;
std::atomic<BOOLEAN> s_bRegistered{FALSE};
std::atomic<U32> s_u32Sent{0};
std::atomic<U32> s_u32Received{0};
std::atomic<U32> s_u32Peers{0};
std::atomic<BOOLEAN (*)()> s_pfAddressReady{T_ETHERNET_bIsAddressReady};

}  // namespace

const G_DATA_TYPE DT_NETWORK_ALARM_MESSAGE =
    DATATYPE_Struct("DT_NETWORK_ALARM_MESSAGE", sizeof(NETWORK_ALARM_MESSAGE), s_apAlarmMembers);

namespace {

const GMSG_MAP_INFO s_aAlarmMap[] = {
    {GMSG_ID_ALARM_RECEIVE_DATA, T_ALARM_bHandleDataRecieve, &DT_NETWORK_ALARM_MESSAGE, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr},
};

void vCountPeers() {
  U32 u32Index = 0, u32UserData = 0, n = 0;
  while (U_NETWORKDEST_gapNext(s_Net.pPeers, &u32Index, &u32UserData) != nullptr) ++n;
  s_u32Peers = n;
}

}  // namespace

void T_ALARM_vNetStart() {
  // The set exists from the start, so a peer announced before the unit's
  // address is ready is not lost. A start in the same process again (tests)
  // empties the set of the earlier run.
  void* pPeers = s_Net.pPeers;
  if (pPeers == nullptr) pPeers = U_NETWORKDEST_pvNew();
  U32 u32Index = 0, u32UserData = 0;
  while (const GMSG_ADDRESS* p = U_NETWORKDEST_gapNext(pPeers, &u32Index, &u32UserData)) {
    const GMSG_ADDRESS address = *p;
    (void)U_NETWORKDEST_bRegisterNetworkDestination(pPeers, &address, FALSE, U_NETWORKDEST_ANY_USER_DATA);
  }
  s_Net = ALARM_NET{};
  s_Net.pPeers = pPeers;
  s_bRegistered = FALSE;
  s_u32Sent = 0;
  s_u32Received = 0;
  s_u32Peers = 0;
}

void T_ALARM_vNetTryRegister() {
  if (s_Net.bRegistered || !s_pfAddressReady.load()()) return;
  if (U_GMSG_bRegisterMailbox(M_ALARM, RES_ALARM, SEMA_GMSG_ALARM, T_ALARM_pServiceMap(), ALARM_NETWORK_PORT)) {
    s_Net.bRegistered = TRUE;
    s_bRegistered = TRUE;
  }
}

void T_ALARM_vNetPeer(const ALARM_NETWORK_PEER_ADD_MSG* pMsg) {
  GMSG_ADDRESS address = pMsg->gmsgAddress;
  address.u.Socket.u32Port = ALARM_NETWORK_PORT;
  (void)U_NETWORKDEST_bRegisterNetworkDestination(s_Net.pPeers, &address, pMsg->bAdd != FALSE ? TRUE : FALSE,
                                                  PEER_USER_DATA);
  vCountPeers();
}

void T_ALARM_vNetDisconnect(const MSG_GMSG_DISCONNECT* pMsg) {
  (void)U_NETWORKDEST_bRegisterNetworkDestination(s_Net.pPeers, &pMsg->Address, FALSE, PEER_USER_DATA);
  vCountPeers();
}

void T_ALARM_vNetSendClear(S32 s32Slot) {
  if (!s_Net.bRegistered) return;
  NETWORK_ALARM_MESSAGE body{0, static_cast<U32>(s32Slot)};
  U32 u32Index = 0;
  U32 u32UserData = 0;
  while (const GMSG_ADDRESS* pPeer = U_NETWORKDEST_gapNext(s_Net.pPeers, &u32Index, &u32UserData)) {
    ++s_u32Sent;
    // An unreachable peer is the GMSG layer's to report.
    (void)U_GMSG_bSendMsgNoReply(M_ALARM, pPeer, GMSG_ID_ALARM_RECEIVE_DATA, &DT_NETWORK_ALARM_MESSAGE, &body, 0);
  }
}

BOOLEAN T_ALARM_bHandleDataRecieve(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2) {
  (void)Mailbox;
  (void)pvParam1;
  (void)pvParam2;
  if (pMsgInfo == nullptr || pMsgInfo->pStructMsg == nullptr) return TRUE;
  ++s_u32Received;
  const auto* p = static_cast<const NETWORK_ALARM_MESSAGE*>(pMsgInfo->pStructMsg);
  // Peers only share clears; a slot out of range (0xFFFFFFFF included) names nothing.
  if (p->activate != 0 || p->priority >= static_cast<U32>(NUMBER_OF_SUPPORTED_ALARMS)) return TRUE;
  T_ALARM_vRemoveSlot(static_cast<S32>(p->priority));
  return TRUE;
}

const GMSG_MAP_INFO* T_ALARM_pServiceMap() { return s_aAlarmMap; }

T_ALARM_NET_STATS T_ALARM_sNetStats() {
  return {s_bRegistered.load(), s_u32Sent.load(), s_u32Received.load(), s_u32Peers.load()};
}

void T_ALARM_vSetAddressReadyCheck(BOOLEAN (*pfReady)()) {
  s_pfAddressReady = pfReady != nullptr ? pfReady : T_ETHERNET_bIsAddressReady;
}

// Test support: no peer set, nothing registered or counted, the Ethernet
// task's address check; the alarm task has ended.
void T_ALARM_vTestResetNet() {
  U_NETWORKDEST_pvFree(s_Net.pPeers);
  s_Net = ALARM_NET{};
  s_bRegistered = FALSE;
  s_u32Sent = 0;
  s_u32Received = 0;
  s_u32Peers = 0;
  s_pfAddressReady = T_ETHERNET_bIsAddressReady;
}
TEST_RESET(TEST_RESET_UI + 1, T_ALARM_vTestResetNet);
