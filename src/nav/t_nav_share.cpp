// Waypoint sharing: requests, their statuses, slices in and out, and the
// destination list. A peer of the database is a unit whose table this unit
// holds; a destination is a unit that asked for this unit's table.
#include "nav/t_nav_share.h"

#include <arpa/inet.h>

#include <atomic>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_db.h"
#include "navscreens/t_nav_group_dir.h"
#include "network/t_slp_client.h"
#include "network/u_networkdest.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_sync.h"
#include "runtime/u_gmsg.h"

const GMSG_MAP_INFO s_NAV_MsgMapInfo[] = {
    {GMSG_ID_NAV_REQUEST_DATA, T_NAV_bHandleNewDataRequest, &DT_NAV_REQUEST_DATA, nullptr, nullptr},
    {GMSG_ID_NAV_RECEIVE_DATA, T_NAV_bHandleRecieveWaypointArraySlice, &DT_DYNAMIC_WAYPOINT_ARRAY_SLICE, nullptr,
     nullptr},
    {GMSG_ID_STATUS, T_NAV_bHandleStatus, &DT_GMSG_STATUS, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr},
};

namespace {

constexpr U32 MAX_SEND_ERRORS = 10;  // failures in a row before a failing destination is dropped

// Guards the destination list and serialises this module's sends. Not the
// registration's RES_NAV: the message layer takes that one itself while a
// send waits for it.
pthread_mutex_t s_ShareLock = PTHREAD_MUTEX_INITIALIZER;
class SHARE_LOCK : public L_SYNC_LOCK {
 public:
  SHARE_LOCK() : L_SYNC_LOCK(&s_ShareLock) {}
};

void* networkDestinations = nullptr;     // under s_ShareLock
U32 s_u32SendConsecutiveErrorCount = 0;  // under s_ShareLock

struct COUNTERS {
  std::atomic<U32> u32Applied{0};
  std::atomic<U32> au32ByOp[3] = {};
  std::atomic<U32> u32Malformed{0};
  std::atomic<U32> u32Strangers{0};
  std::atomic<U32> u32Forged{0};
  std::atomic<U32> u32ChangesDropped{0};
  std::atomic<U32> u32RequestsAccepted{0}, u32RequestsRefused{0};
  std::atomic<U32> u32StatusesAccepted{0}, u32StatusesRefused{0};
  std::atomic<S32> s32LastOp{-1}, s32LastFirst{-1}, s32LastCount{-1};
};
COUNTERS s_Counters;

BOOLEAN bSharing() { return nav_db::bTrue(KEY_SEND) ? TRUE : FALSE; }

U32 u32Ip(const GMSG_ADDRESS* p) { return p->u.Socket.u32Address; }

// The unit that sent a message: the far end of the connection it came in on.
// A header that names another unit than its connection is a forgery, and
// one that came by no connection has no sender: 0 for both.
U32 u32Sender(const GMSG_INFO* p) {
  const U32 u32Connection = p->Connection.u32Address;
  return u32Connection == u32Ip(&p->Header.SrcAddress) ? u32Connection : 0;
}

// A time-out is told by this unit's own message layer, which sends it to the
// registration over a connection from this host: from the registration's
// own address, or from the loopback one when that is a loopback address too.
bool bFromThisUnit(MBOX Mailbox, const GMSG_INFO* p) {
  const U32 u32Connection = p->Connection.u32Address;
  if (u32Connection == htonl(INADDR_LOOPBACK)) return true;
  GMSG_ADDRESS own{};
  return u32Connection != 0 && U_GMSG_bGetMailboxAddress(&own, Mailbox) && u32Connection == u32Ip(&own);
}

// A peer has a table of its own here; the own address and loopback name
// table 0, which no message from outside may touch.
bool bPeer(U32 u32Ip) { return u32Ip != 0 && T_NAV_NETWORK_nGetPeer(u32Ip) > 0; }

// A request; with a reply expected, its token is the peer's address, so a
// time-out the message layer reports names the peer it is about.
BOOLEAN bSendRequest(const GMSG_ADDRESS* pAddress, U32 bRegister, bool bReply) {
  NAV_REQUEST_DATA_TYPE request{bRegister, 0};
  const SHARE_LOCK lock;
  return bReply ? U_GMSG_bRequest(M_NAV, pAddress, GMSG_ID_NAV_REQUEST_DATA, &DT_NAV_REQUEST_DATA, &request,
                                  u32Ip(pAddress))
                : U_GMSG_bSendMsgNoReply(M_NAV, pAddress, GMSG_ID_NAV_REQUEST_DATA, &DT_NAV_REQUEST_DATA, &request, 0);
}

// One slice without reply; the caller holds the share lock.
BOOLEAN bSendSlice(const GMSG_ADDRESS* pAddress, NAV_NETWORK_OP eOp, U16 u16First, U16 u16Count,
                   const WAYPOINT* pRecords) {
  NAV_WAYPOINT_ARRAY_SLICE slice{static_cast<S32>(eOp), u16First, u16Count,
                                 DYNAMIC_ARRAY{pRecords != nullptr ? u16Count : 0, const_cast<WAYPOINT*>(pRecords)}};
  return U_GMSG_bSendMsgNoReply(M_NAV, pAddress, GMSG_ID_NAV_RECEIVE_DATA, &DT_DYNAMIC_WAYPOINT_ARRAY_SLICE, &slice,
                                0);
}

// The whole own table to a unit that asked; without memory for it the unit
// gets only the changes to come.
void vSendWholeTable(const GMSG_ADDRESS* pAddress) {
  const S32 n = T_NAV_NETWORK_nGetMaxWaypointIndex(0);
  if (n <= 0) return;
  auto* pRecords = static_cast<WAYPOINT*>(H_MEMORY_pvMallocNoWait(static_cast<U32>(n) * sizeof(WAYPOINT)));
  if (pRecords == nullptr) {
    log_me("T_NAV_bHandleNewDataRequest: no memory for %d waypoints\n", n);
    return;
  }
  if (T_NAV_NETWORK_bFetchWaypointData(0, 0, static_cast<U16>(n), pRecords)) {
    const SHARE_LOCK lock;
    (void)bSendSlice(pAddress, NAV_NETWORK_OP_ADD, 0, static_cast<U16>(n), pRecords);
  }
  H_MEMORY_vFree(pRecords);
}

// A waypoint change on its way to the peers: copied out of the tables by the
// task that made it, with RES_NAV_DATA held, and sent by the navigation task
// once that lock is released. The records follow the message in its block.
struct MSG_NAV_SHARE_SEND {
  GENERIC_MESSAGE Generic;
  U32 u32Address;  // 0: every destination; else that peer
  S32 s32Op;
  U16 u16First;
  U16 u16Count;
  BOOLEAN bRecords;
};
constexpr PRIORITY SEND_PRIORITY = 3;  // one priority: changes go out in the order they were made

const WAYPOINT* pRecordsOf(const MSG_NAV_SHARE_SEND* p) {
  return p->bRecords ? reinterpret_cast<const WAYPOINT*>(p + 1) : nullptr;
}

// A change of the own table to every destination, in slot order; a
// destination that keeps failing is disconnected and dropped.
void vTellDestinations(NAV_NETWORK_OP eOp, U16 u16First, U16 u16Count, const WAYPOINT* pRecords) {
  const SHARE_LOCK lock;
  U32 u32Index = 0;
  while (GMSG_ADDRESS* p = U_NETWORKDEST_gapNext(networkDestinations, &u32Index, nullptr)) {
    if (bSendSlice(p, eOp, u16First, u16Count, pRecords)) {
      s_u32SendConsecutiveErrorCount = 0;
      continue;
    }
    if (s_u32SendConsecutiveErrorCount++ > MAX_SEND_ERRORS) {
      const GMSG_ADDRESS failed = *p;
      (void)U_GMSG_bDisconnect(M_NAV, &failed);
      (void)U_NETWORKDEST_bRegisterNetworkDestination(networkDestinations, &failed, FALSE,
                                                      U_NETWORKDEST_ANY_USER_DATA);
    }
  }
}

// Called by the database, with RES_NAV_DATA held, for every change of the
// own table (address 0) or of a peer's copy made here (that peer's address).
// Only copies: a send may wait seconds for a stalled peer, and nothing may
// wait that long holding the lock every view and task reads waypoints under.
void vWaypointCallback(U32 u32IpAddress, U16 u16Index, U16 u16Count, const WAYPOINT* pWaypointData,
                       NAV_NETWORK_OP eNetworkOp) {
  if (!bSharing()) return;
  if (u32IpAddress != 0 && !bPeer(u32IpAddress)) return;
  const U32 u32Records = pWaypointData != nullptr ? u16Count : 0;
  auto* p = static_cast<MSG_NAV_SHARE_SEND*>(
      H_MEMORY_pvMallocNoWait(static_cast<U32>(sizeof(MSG_NAV_SHARE_SEND) + u32Records * sizeof(WAYPOINT))));
  if (p == nullptr) {
    log_me("T_NAV_SHARE: no memory for a change of %u waypoints, not sent\n", u16Count);
    ++s_Counters.u32ChangesDropped;
    return;
  }
  std::memset(static_cast<void*>(p), 0, sizeof *p);
  p->Generic.Cmd = CMD_ID_NAV_SHARE_SEND;
  p->u32Address = u32IpAddress;
  p->s32Op = static_cast<S32>(eNetworkOp);
  p->u16First = u16Index;
  p->u16Count = u16Count;
  p->bRecords = pWaypointData != nullptr ? TRUE : FALSE;
  if (u32Records > 0) std::memcpy(static_cast<void*>(p + 1), pWaypointData, u32Records * sizeof(WAYPOINT));
  (void)L_MBOX_Send(M_NAV, p, SEND_PRIORITY, 0);
}

void vReply(MBOX Mailbox, GMSG_INFO* pMsgInfo, U32 u32Status) {
  const SHARE_LOCK lock;
  (void)U_GMSG_bReplyWithStatus(Mailbox, pMsgInfo, u32Status);
}

}  // namespace

BOOLEAN T_NAV_bHandleNewDataRequest(MBOX Mailbox, GMSG_INFO* pMsgInfo, void*, void*) {
  const auto* pRequest = static_cast<const NAV_REQUEST_DATA_TYPE*>(pMsgInfo->pStructMsg);
  if (pRequest == nullptr) return TRUE;
  if (u32Sender(pMsgInfo) == 0) {
    ++s_Counters.u32Forged;
    return TRUE;
  }
  const GMSG_ADDRESS sender = pMsgInfo->Header.SrcAddress;
  const BOOLEAN bShare = bSharing();
  if (bShare) {
    const SHARE_LOCK lock;
    (void)U_NETWORKDEST_bRegisterNetworkDestination(networkDestinations, &sender, pRequest->bRegister ? TRUE : FALSE,
                                                    pRequest->u32UserData);
  }
  if (!bShare || pRequest->bRegister == 0) {
    (void)T_NAV_NETWORK_nDeletePeer(u32Ip(&sender));
    vReply(Mailbox, pMsgInfo, NAV_SHARE_REFUSED);
    ++s_Counters.u32RequestsRefused;
    return TRUE;
  }
  vReply(Mailbox, pMsgInfo, NAV_SHARE_ACCEPTED);
  ++s_Counters.u32RequestsAccepted;
  vSendWholeTable(&sender);
  // Asked by a unit whose table is not here yet: ask it in return.
  if (T_NAV_NETWORK_nGetPeer(u32Ip(&sender)) < 0) (void)bSendRequest(&sender, 1, true);
  return TRUE;
}

BOOLEAN T_NAV_bHandleStatus(MBOX Mailbox, GMSG_INFO* pMsgInfo, void*, void*) {
  const auto* pStatus = static_cast<const GMSG_STATUS*>(pMsgInfo->pStructMsg);
  if (pStatus == nullptr || pStatus->u32MsgId != GMSG_ID_NAV_REQUEST_DATA) return TRUE;
  // A time-out comes from the message layer of this unit: the request's
  // token names the peer. Any other status names the unit that sent it.
  const bool bTimeout = pStatus->u32MsgStatus == GMSG_STATUS_TIMEOUT;
  const U32 u32Peer = bTimeout ? (bFromThisUnit(Mailbox, pMsgInfo) ? static_cast<U32>(pStatus->u64Token) : 0)
                               : u32Sender(pMsgInfo);
  if (u32Peer == 0) {
    ++s_Counters.u32Forged;
    return TRUE;
  }
  switch (pStatus->u32MsgStatus) {
    case NAV_SHARE_ACCEPTED:
      (void)T_NAV_NETWORK_nAddPeer(u32Peer);
      T_NAV_GROUP_vRefreshDirectory();
      ++s_Counters.u32StatusesAccepted;
      break;
    case NAV_SHARE_REFUSED:
    case GMSG_STATUS_TIMEOUT:
      (void)T_NAV_NETWORK_nDeletePeer(u32Peer);
      T_NAV_GROUP_vRefreshDirectory();
      ++s_Counters.u32StatusesRefused;
      break;
    default:
      break;
  }
  return TRUE;
}

BOOLEAN T_NAV_bHandleRecieveWaypointArraySlice(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  const auto* pSlice = static_cast<const NAV_WAYPOINT_ARRAY_SLICE*>(pMsgInfo->pStructMsg);
  const U32 u32From = u32Sender(pMsgInfo);
  if (u32From == 0) {
    ++s_Counters.u32Forged;
    return TRUE;
  }
  if (!bPeer(u32From)) {
    ++s_Counters.u32Strangers;
    return TRUE;
  }
  if (!T_NAV_SHARE_bSliceFits(pSlice)) {
    ++s_Counters.u32Malformed;
    return TRUE;
  }
  const auto eOp = static_cast<NAV_NETWORK_OP>(pSlice->s32Operation);
  const WAYPOINT* pRecords = pSlice->records.nMembers > 0 ? static_cast<const WAYPOINT*>(pSlice->records.pData)
                                                          : nullptr;
  if (!T_NAV_NETWORK_bSetWaypointData(u32From, static_cast<U16>(pSlice->s32FirstIndex),
                                      static_cast<U16>(pSlice->s32Count), pRecords, eOp)) {
    ++s_Counters.u32Malformed;
    return TRUE;
  }
  s_Counters.s32LastOp = pSlice->s32Operation;
  s_Counters.s32LastFirst = pSlice->s32FirstIndex;
  s_Counters.s32LastCount = pSlice->s32Count;
  ++s_Counters.au32ByOp[pSlice->s32Operation];
  ++s_Counters.u32Applied;
  return TRUE;
}

void T_NAV_SHARE_vSendChange(const GENERIC_MESSAGE* pMsg) {
  const auto* p = reinterpret_cast<const MSG_NAV_SHARE_SEND*>(pMsg);
  const auto eOp = static_cast<NAV_NETWORK_OP>(p->s32Op);
  if (p->u32Address == 0) {
    vTellDestinations(eOp, p->u16First, p->u16Count, pRecordsOf(p));
    return;
  }
  if (!bPeer(p->u32Address)) return;  // forgotten since the change
  GMSG_ADDRESS address;
  GMSG_vMakeSocketAddress(&address, p->u32Address, NAV_SHARE_PORT);
  const SHARE_LOCK lock;
  (void)bSendSlice(&address, eOp, p->u16First, p->u16Count, pRecordsOf(p));
}

void T_NAV_SHARE_vStart() {
  {
    const SHARE_LOCK lock;
    if (networkDestinations == nullptr) networkDestinations = U_NETWORKDEST_pvNew();
  }
  (void)T_NAV_NETWORK_bInit(vWaypointCallback);
}

void T_NAV_vHandleNetworkRegister4Data(GENERIC_MESSAGE* pMsg) {
  const auto* p = reinterpret_cast<const NETWORK_REGISTER_4DATA_MESSAGE*>(pMsg);
  GMSG_ADDRESS address;
  GMSG_vMakeSocketAddress(&address, p->ip, p->port);
  if (p->bRegister) {
    if (bSharing() && T_NAV_NETWORK_nGetPeer(p->ip) < 0) (void)bSendRequest(&address, 1, true);
  } else if (p->ip == 0) {
    T_NAV_vUnregisterForAllNetworkData();
  } else if (bPeer(p->ip)) {
    // The peer stays known until its own status or leave says otherwise.
    (void)bSendRequest(&address, 0, false);
  }
}

void T_NAV_vUnregisterForAllNetworkData() {
  // The list is taken whole and a new one put in its place at once, so a
  // change told meanwhile from another task finds a list that stays.
  GMSG_ADDRESS aLeaving[NETWORK_DESTINATIONS_MAX];
  U32 u32Leaving = 0;
  {
    const SHARE_LOCK lock;
    U32 u32Index = 0;
    while (const GMSG_ADDRESS* p = U_NETWORKDEST_gapNext(networkDestinations, &u32Index, nullptr)) {
      aLeaving[u32Leaving++] = *p;
    }
    if (networkDestinations != nullptr) {
      U_NETWORKDEST_pvFree(networkDestinations);
      networkDestinations = U_NETWORKDEST_pvNew();
    }
  }
  for (U32 i = 0; i < u32Leaving; ++i) {
    if (!bPeer(u32Ip(&aLeaving[i]))) continue;
    (void)bSendRequest(&aLeaving[i], 0, true);
    (void)T_NAV_NETWORK_nDeletePeer(u32Ip(&aLeaving[i]));
  }
  T_NAV_GROUP_vRefreshDirectory();
}

void T_NAV_SHARE_vForgetDestination(const GMSG_ADDRESS* pAddress) {
  const SHARE_LOCK lock;
  (void)U_NETWORKDEST_bRegisterNetworkDestination(networkDestinations, pAddress, FALSE, U_NETWORKDEST_ANY_USER_DATA);
}

NAV_SHARE_STATS T_NAV_SHARE_sStats() {
  NAV_SHARE_STATS s{};
  {
    const SHARE_LOCK lock;
    U32 u32Index = 0;
    while (U_NETWORKDEST_gapNext(networkDestinations, &u32Index, nullptr) != nullptr) ++s.u32Destinations;
    s.u32SendConsecutiveErrors = s_u32SendConsecutiveErrorCount;
  }
  s.u32SlicesApplied = s_Counters.u32Applied;
  for (U32 i = 0; i < 3; ++i) s.au32AppliedByOp[i] = s_Counters.au32ByOp[i];
  s.u32SlicesMalformed = s_Counters.u32Malformed;
  s.u32SlicesFromStrangers = s_Counters.u32Strangers;
  s.u32Forged = s_Counters.u32Forged;
  s.u32ChangesDropped = s_Counters.u32ChangesDropped;
  s.u32RequestsAccepted = s_Counters.u32RequestsAccepted;
  s.u32RequestsRefused = s_Counters.u32RequestsRefused;
  s.u32StatusesAccepted = s_Counters.u32StatusesAccepted;
  s.u32StatusesRefused = s_Counters.u32StatusesRefused;
  s.s32LastOp = s_Counters.s32LastOp;
  s.s32LastFirst = s_Counters.s32LastFirst;
  s.s32LastCount = s_Counters.s32LastCount;
  return s;
}

NAV_WAYPOINT_CALLBACK T_NAV_SHARE_pfWaypointCallback() { return vWaypointCallback; }

void T_NAV_SHARE_vTestReset() {
  {
    const SHARE_LOCK lock;
    // The list's block went with the pools of the test that made it.
    networkDestinations = nullptr;
    s_u32SendConsecutiveErrorCount = 0;
  }
  s_Counters.u32Applied = 0;
  for (auto& a : s_Counters.au32ByOp) a = 0;
  s_Counters.u32Malformed = 0;
  s_Counters.u32Strangers = 0;
  s_Counters.u32Forged = 0;
  s_Counters.u32ChangesDropped = 0;
  s_Counters.u32RequestsAccepted = s_Counters.u32RequestsRefused = 0;
  s_Counters.u32StatusesAccepted = s_Counters.u32StatusesRefused = 0;
  s_Counters.s32LastOp = s_Counters.s32LastFirst = s_Counters.s32LastCount = -1;
}
