// Registry of registered task mailboxes and their connections, and the calls
// tasks use to send, request and reply. The list and the hold counts of its
// nodes are guarded by resource 75; each registration's connection and
// request lists by the task's own resource (both reentrant; always taken in
// that order). Every node handed out for use carries a hold (reading, access
// or writing) that is given back exactly once; a node deleted while held is
// only marked and goes when its last hold is given back.
#include "u_gmsg.h"
#include "l_testreset.h"

#include <arpa/inet.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "g_mailboxes.h"
#include "g_mutexes.h"
#include "g_semaphores.h"
#include "h_memory.h"
#include "l_clock.h"
#include "l_log.h"
#include "l_mutex.h"
#include "l_sema.h"

namespace {

GMSG_REG_MAILBOX_LIST s_RegMailboxList = {nullptr};

// Registrations of each mailbox not marked for delete; changed under the list
// lock, read without it by sends that need only know one exists (those handed
// to the packet transport, which never touch the registration itself).
std::atomic<int> s_anLive[nmboxes + 1];

void vCountLive(MBOX Mailbox, int nChange) {
  if (Mailbox >= 1 && Mailbox <= nmboxes) s_anLive[Mailbox].fetch_add(nChange, std::memory_order_release);
}

bool bLive(MBOX Mailbox) {
  return Mailbox >= 1 && Mailbox <= nmboxes && s_anLive[Mailbox].load(std::memory_order_acquire) > 0;
}

// Wakes the socket task: semaphore 205 when it sleeps without anything to
// poll, the eventfd in its poll set otherwise. One write stands for every
// wake-up until the socket task drains it.
int s_nWakeFd = -1;
std::once_flag s_WakeOnce;
std::atomic<bool> s_bWakePending{false};

void vWakeSocketTask() {
  (void)L_SEMA_Signal(SEMA_GMSG_SELECT);
  const int fd = U_GMSG_nWakeFd();
  if (fd >= 0 && !s_bWakePending.exchange(true)) {
    const U64 u64One = 1;
    (void)!write(fd, &u64One, sizeof u64One);
  }
}
constexpr PRIORITY GMSG_PRIORITY = 3;
constexpr U64 ACCEPT_PAUSE_MS = 100;

template <typename T>
T* pNewMessage(CMD_ID eCmd) {
  auto* p = static_cast<T*>(H_MEMORY_pvMalloc(sizeof(T)));
  memset(p, 0, sizeof(T));
  p->Generic.Cmd = eCmd;
  return p;
}

// Unlinks and frees a connection; the registration's lock is held.
void vDestroySocketNode(GMSG_REG_MAILBOX_NODE* pNode, GMSG_SOCKET_NODE* pSocket, bool bNotify) {
  const bool bShared = pSocket->MsgSocket.Socket.nSocket == pNode->Mailbox.MsgObject.Socket.nSocket;
  if (bNotify && !bShared) {
    auto* pMsg = pNewMessage<MSG_GMSG_DISCONNECT>(CMD_ID_GMSG_DISCONNECT);
    pMsg->Mailbox = pNode->Mailbox.RtxcMailbox;
    pMsg->Address = pSocket->MsgSocket.MsgAddress;
    (void)L_MBOX_Send(pNode->Mailbox.RtxcMailbox, pMsg, GMSG_PRIORITY, 0);
  }
  // A datagram registration's nodes share its one socket: never closed here.
  if (!bShared) {
    (void)GSOCKET_bClose(&pSocket->MsgSocket.Socket);
    if (pSocket->bAccepted)
      --pNode->Mailbox.nAccepted;
    else
      --pNode->Mailbox.nOpened;
  }
  GMSG_vClearRx(&pSocket->Rx);
  H_MEMORY_vFree(pSocket);
}

bool bUnlinkSocketNode(GMSG_REG_MAILBOX_NODE* pNode, GMSG_SOCKET_NODE* pSocket) {
  for (GMSG_SOCKET_NODE** pp = &pNode->Mailbox.MsgSocketInfo.pHead; *pp; pp = &(*pp)->pNext) {
    if (*pp == pSocket) {
      *pp = pSocket->pNext;
      return true;
    }
  }
  return false;
}

// Frees a registration that nobody holds; the list lock is held.
void vDestroyMailboxNode(GMSG_REG_MAILBOX_NODE* pNode) {
  if (!pNode->Mailbox.bMarkForDelete) vCountLive(pNode->Mailbox.RtxcMailbox, -1);
  for (GMSG_REG_MAILBOX_NODE** pp = &s_RegMailboxList.pHead; *pp; pp = &(*pp)->pNext) {
    if (*pp == pNode) {
      *pp = pNode->pNext;
      break;
    }
  }
  {
    L_MUTEX_GUARD guard(pNode->Mailbox.MsgSocketInfo.SocketMutex);
    while (GMSG_SOCKET_NODE* p = pNode->Mailbox.MsgSocketInfo.pHead) {
      pNode->Mailbox.MsgSocketInfo.pHead = p->pNext;
      vDestroySocketNode(pNode, p, true);
    }
  }
  (void)GMSG_bCloseMailbox(&pNode->Mailbox);
  pthread_mutex_destroy(&pNode->SendLock);
  H_MEMORY_vFree(pNode);
}

GMSG_REG_MAILBOX_NODE* pFindLocked(MBOX Mailbox, bool bSkipMarked) {
  for (GMSG_REG_MAILBOX_NODE* p = s_RegMailboxList.pHead; p; p = p->pNext) {
    if (p->Mailbox.RtxcMailbox == Mailbox && !(bSkipMarked && p->Mailbox.bMarkForDelete)) return p;
  }
  return nullptr;
}

class SEND_GUARD {
 public:
  explicit SEND_GUARD(GMSG_REG_MAILBOX_NODE* pNode) : m_p(&pNode->SendLock) { pthread_mutex_lock(m_p); }
  ~SEND_GUARD() { pthread_mutex_unlock(m_p); }
  SEND_GUARD(const SEND_GUARD&) = delete;
  SEND_GUARD& operator=(const SEND_GUARD&) = delete;

 private:
  pthread_mutex_t* m_p;
};

// The interface has an address (in place of the unit network's readiness check).
BOOLEAN bAddressReady() {
  U32 u32 = 0;
  return GSOCKET_bGetUnitAddress(&u32);
}

// Too many messages outstanding at the task: not polled until it gives some back.
bool bThrottled(const GMSG_REG_MAILBOX_NODE* p) { return p->Mailbox.nReading >= GMSG_MAX_OUTSTANDING; }

void vHold(GMSG_REG_MAILBOX_NODE* p, BOOLEAN bReading) {
  if (bReading)
    ++p->Mailbox.nReading;
  else
    ++p->Mailbox.nAccess;
}

}  // namespace

// ---- registrations ----

GMSG_REG_MAILBOX_NODE* U_GMSG_pAddNewMailboxNode(const GMSG_MAP_INFO* pMsgMapInfo, U16 u16Port, MBOX Mailbox,
                                                 MUTEX ResLock, SEMA Sema, BOOLEAN bUdp) {
  {
    L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
    int n = 0;
    for (GMSG_REG_MAILBOX_NODE* p = s_RegMailboxList.pHead; p; p = p->pNext) ++n;
    if (n >= GMSG_MAX_REGISTRATIONS) {
      log_me("U_GMSG_pAddNewMailboxNode: %d registrations already, mailbox %d refused", n, static_cast<int>(Mailbox));
      return nullptr;
    }
  }
  auto* pNode = static_cast<GMSG_REG_MAILBOX_NODE*>(H_MEMORY_pvMalloc(sizeof(GMSG_REG_MAILBOX_NODE)));
  memset(pNode, 0, sizeof *pNode);
  if (!GMSG_bInitSocketMailbox(&pNode->Mailbox, pMsgMapInfo, u16Port, 16, Mailbox, ResLock, Sema, bUdp)) {
    H_MEMORY_vFree(pNode);
    return nullptr;
  }
  pthread_mutex_init(&pNode->SendLock, nullptr);
  L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
  pNode->pNext = s_RegMailboxList.pHead;
  s_RegMailboxList.pHead = pNode;
  vCountLive(Mailbox, 1);
  return pNode;
}

BOOLEAN U_GMSG_bDeleteMailboxNode(GMSG_REG_MAILBOX_NODE* pNode) {
  if (!pNode) return FALSE;
  L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
  if (pNode->Mailbox.nReading > 0 || pNode->Mailbox.nAccess > 0) {
    if (!pNode->Mailbox.bMarkForDelete) vCountLive(pNode->Mailbox.RtxcMailbox, -1);
    pNode->Mailbox.bMarkForDelete = TRUE;
    return FALSE;
  }
  vDestroyMailboxNode(pNode);
  return TRUE;
}

BOOLEAN U_GMSG_bDeleteMailboxNodeById(MBOX Mailbox) {
  L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
  return U_GMSG_bDeleteMailboxNode(pFindLocked(Mailbox, false));
}

GMSG_REG_MAILBOX_NODE* U_GMSG_pFindMailboxNodeById(MBOX Mailbox) {
  L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
  return pFindLocked(Mailbox, false);
}

GMSG_REG_MAILBOX_NODE* U_GMSG_pAcquireMailboxNodeById(MBOX Mailbox, BOOLEAN bReading) {
  L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
  GMSG_REG_MAILBOX_NODE* p = pFindLocked(Mailbox, true);
  if (p) vHold(p, bReading);
  return p;
}

GMSG_REG_MAILBOX_NODE* U_GMSG_pAcquireMailboxNodeByFd(int nSocket, BOOLEAN* pbListenSocket, BOOLEAN bReading) {
  L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
  for (GMSG_REG_MAILBOX_NODE* p = s_RegMailboxList.pHead; p; p = p->pNext) {
    if (p->Mailbox.bMarkForDelete) continue;
    if (p->Mailbox.MsgObject.Socket.nSocket == nSocket) {
      *pbListenSocket = TRUE;
      vHold(p, bReading);
      return p;
    }
    if (U_GMSG_pFindSocketNodeByFd(p, nSocket)) {
      *pbListenSocket = FALSE;
      vHold(p, bReading);
      return p;
    }
  }
  return nullptr;
}

BOOLEAN U_GMSG_bAcquireMailboxNode(GMSG_REG_MAILBOX_NODE* pNode, BOOLEAN bReading) {
  if (!pNode) return FALSE;
  L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
  vHold(pNode, bReading);
  return TRUE;
}

BOOLEAN U_GMSG_bReleaseMailboxNode(GMSG_REG_MAILBOX_NODE* pNode, BOOLEAN bReading) {
  if (!pNode) return TRUE;
  L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
  if (bReading)
    --pNode->Mailbox.nReading;
  else
    --pNode->Mailbox.nAccess;
  if (pNode->Mailbox.bMarkForDelete && pNode->Mailbox.nReading <= 0 && pNode->Mailbox.nAccess <= 0)
    vDestroyMailboxNode(pNode);
  return TRUE;
}

// ---- connections ----

GMSG_SOCKET_NODE* U_GMSG_pFindSocketNodeByFd(GMSG_REG_MAILBOX_NODE* pNode, int nSocket) {
  L_MUTEX_GUARD guard(pNode->Mailbox.MsgSocketInfo.SocketMutex);
  for (GMSG_SOCKET_NODE* p = pNode->Mailbox.MsgSocketInfo.pHead; p; p = p->pNext) {
    if (p->MsgSocket.Socket.nSocket == nSocket) return p;
  }
  return nullptr;
}

GMSG_SOCKET_NODE* U_GMSG_pAcquireSocketNodeByFd(GMSG_REG_MAILBOX_NODE* pNode, int nSocket, BOOLEAN bReading) {
  L_MUTEX_GUARD guard(pNode->Mailbox.MsgSocketInfo.SocketMutex);
  for (GMSG_SOCKET_NODE* p = pNode->Mailbox.MsgSocketInfo.pHead; p; p = p->pNext) {
    if (p->MsgSocket.Socket.nSocket == nSocket && !p->bMarkForDelete) {
      if (bReading)
        ++p->nReading;
      else
        ++p->nWriting;
      return p;
    }
  }
  return nullptr;
}

GMSG_SOCKET_NODE* U_GMSG_pAcquireSocketNodeByAddress(GMSG_REG_MAILBOX_NODE* pNode, const GMSG_ADDRESS* pAddress,
                                                     BOOLEAN bReading) {
  L_MUTEX_GUARD guard(pNode->Mailbox.MsgSocketInfo.SocketMutex);
  for (GMSG_SOCKET_NODE* p = pNode->Mailbox.MsgSocketInfo.pHead; p; p = p->pNext) {
    if (!p->bMarkForDelete && !p->bReadOnly && p->bAddressSet && GMSG_bAddressEqual(&p->MsgSocket.MsgAddress, pAddress)) {
      if (bReading)
        ++p->nReading;
      else
        ++p->nWriting;
      return p;
    }
  }
  return nullptr;
}

BOOLEAN U_GMSG_bReleaseSocketNode(GMSG_REG_MAILBOX_NODE* pNode, GMSG_SOCKET_NODE* pSocketNode, BOOLEAN bWasReading) {
  if (!pNode || !pSocketNode) return TRUE;
  L_MUTEX_GUARD guard(pNode->Mailbox.MsgSocketInfo.SocketMutex);
  if (bWasReading)
    --pSocketNode->nReading;
  else
    --pSocketNode->nWriting;
  if (pSocketNode->bMarkForDelete && pSocketNode->nReading <= 0 && pSocketNode->nWriting <= 0) {
    pSocketNode->bMarkForDelete = FALSE;
    return U_GMSG_bDeleteSocketNode(pNode, pSocketNode);
  }
  return TRUE;
}

namespace {

enum class ACCEPT_RESULT { TAKEN, REFUSED, NONE };

// Links a new connection node for socket s (accepted, or opened to pAddress).
GMSG_SOCKET_NODE* pLinkSocketNode(GMSG_REG_MAILBOX_NODE* pNode, const GSOCKET& s, const GMSG_ADDRESS* pAddress,
                                  BOOLEAN bReading, BOOLEAN bAcquire) {
  GMSG_MAILBOX& mb = pNode->Mailbox;
  auto* p = static_cast<GMSG_SOCKET_NODE*>(H_MEMORY_pvMalloc(sizeof(GMSG_SOCKET_NODE)));
  memset(p, 0, sizeof *p);
  p->MsgSocket.Socket = s;
  p->bAccepted = pAddress ? FALSE : TRUE;
  if (pAddress) {
    p->MsgSocket.MsgAddress = *pAddress;
    p->bAddressSet = TRUE;
    // A unit's messages to itself: this one only sends.
    p->bWriteOnly = GMSG_bAddressEqual(pAddress, &mb.MsgAddress);
  }
  if (bAcquire) {
    if (bReading)
      p->nReading = 1;
    else
      p->nWriting = 1;
  }
  L_MUTEX_GUARD guard(mb.MsgSocketInfo.SocketMutex);
  if (pAddress)
    ++mb.nOpened;
  else
    ++mb.nAccepted;
  p->pNext = mb.MsgSocketInfo.pHead;
  mb.MsgSocketInfo.pHead = p;
  return p;
}

// Takes one pending connection of the listening socket: linked as a node, or
// closed at once beyond the bound (said once until back under it).
ACCEPT_RESULT eAcceptOne(GMSG_REG_MAILBOX_NODE* pNode, GMSG_SOCKET_NODE** ppNew) {
  GMSG_MAILBOX& mb = pNode->Mailbox;
  *ppNew = nullptr;
  GSOCKET s{};
  if (!GMSG_bAcceptMessage(&mb, &s)) {
    // Out of descriptors: the pending connection stays in the backlog and
    // the listening socket rests a moment instead of waking the poll at once.
    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
      L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
      mb.u64AcceptPauseUntilMs = L_CLOCK_qwGetTimeInMillis() + ACCEPT_PAUSE_MS;
    }
    return ACCEPT_RESULT::NONE;
  }
  {
    L_MUTEX_GUARD guard(mb.MsgSocketInfo.SocketMutex);
    if (mb.nAccepted >= GMSG_MAX_CONNECTIONS) {
      if (!mb.bBoundLogged) log_me("U_GMSG_pAddNewSocketNode: %d connections accepted, closing new ones", mb.nAccepted);
      mb.bBoundLogged = TRUE;
      (void)GSOCKET_bClose(&s);
      return ACCEPT_RESULT::REFUSED;
    }
    mb.bBoundLogged = FALSE;
  }
  *ppNew = pLinkSocketNode(pNode, s, nullptr, FALSE, FALSE);
  return ACCEPT_RESULT::TAKEN;
}

}  // namespace

GMSG_SOCKET_NODE* U_GMSG_pAddNewSocketNode(GMSG_REG_MAILBOX_NODE* pNode, const GMSG_ADDRESS* pAddress, BOOLEAN bReading,
                                           BOOLEAN bAcquire) {
  if (!pAddress) {
    GMSG_SOCKET_NODE* p = nullptr;
    (void)eAcceptOne(pNode, &p);
    return p;
  }
  {
    L_MUTEX_GUARD guard(pNode->Mailbox.MsgSocketInfo.SocketMutex);
    if (pNode->Mailbox.nOpened >= GMSG_MAX_CONNECTIONS) {
      log_me("U_GMSG_pAddNewSocketNode: %d connections open, no more", pNode->Mailbox.nOpened);
      return nullptr;
    }
  }
  GSOCKET s{};
  if (!GMSG_bNewSocket(&s, pAddress, pNode->Mailbox.MsgAddress.u.Socket.u32Address)) return nullptr;
  GMSG_SOCKET_NODE* p = pLinkSocketNode(pNode, s, pAddress, bReading, bAcquire);
  // A connection opened for sending also carries the peer's answers.
  if (!p->bWriteOnly) vWakeSocketTask();
  return p;
}

int U_GMSG_nAcceptPending(GMSG_REG_MAILBOX_NODE* pNode, int nMax) {
  int n = 0;
  for (GMSG_SOCKET_NODE* p = nullptr; n < nMax && eAcceptOne(pNode, &p) != ACCEPT_RESULT::NONE; ++n) {
  }
  return n;
}

GMSG_SOCKET_NODE* U_GMSG_pAddNewSocketNodeUdp(GMSG_REG_MAILBOX_NODE* pNode, const GMSG_ADDRESS* pAddress,
                                              BOOLEAN bReading, BOOLEAN bAcquire) {
  auto* p = static_cast<GMSG_SOCKET_NODE*>(H_MEMORY_pvMalloc(sizeof(GMSG_SOCKET_NODE)));
  memset(p, 0, sizeof *p);
  p->MsgSocket.Socket = pNode->Mailbox.MsgObject.Socket;
  if (pAddress) {
    p->MsgSocket.MsgAddress = *pAddress;
    p->bAddressSet = TRUE;
  }
  if (bAcquire) {
    if (bReading)
      p->nReading = 1;
    else
      p->nWriting = 1;
  }
  L_MUTEX_GUARD guard(pNode->Mailbox.MsgSocketInfo.SocketMutex);
  p->pNext = pNode->Mailbox.MsgSocketInfo.pHead;
  pNode->Mailbox.MsgSocketInfo.pHead = p;
  return p;
}

BOOLEAN U_GMSG_bUpdateSocketNodeAddress(GMSG_REG_MAILBOX_NODE* pNode, GMSG_SOCKET_NODE* pSocketNode,
                                        const GMSG_ADDRESS* pAddress) {
  // A connection the peer opened: the address it names must be the one it comes from.
  if (pSocketNode->bAccepted && !GMSG_bClaimFitsConnection(&pSocketNode->MsgSocket.Socket, pAddress)) return FALSE;
  L_MUTEX_GUARD guard(pNode->Mailbox.MsgSocketInfo.SocketMutex);
  pSocketNode->MsgSocket.MsgAddress = *pAddress;
  pSocketNode->bAddressSet = TRUE;
  // The accepted end of a unit's connection to itself only receives.
  pSocketNode->bReadOnly = GMSG_bAddressEqual(pAddress, &pNode->Mailbox.MsgAddress);
  return TRUE;
}

BOOLEAN U_GMSG_bDeleteSocketNode(GMSG_REG_MAILBOX_NODE* pNode, GMSG_SOCKET_NODE* pSocketNode) {
  if (!pNode || !pSocketNode) return FALSE;
  L_MUTEX_GUARD guard(pNode->Mailbox.MsgSocketInfo.SocketMutex);
  if (pSocketNode->nReading > 0 || pSocketNode->nWriting > 0) {
    pSocketNode->bMarkForDelete = TRUE;
    return TRUE;
  }
  if (!bUnlinkSocketNode(pNode, pSocketNode)) return FALSE;
  vDestroySocketNode(pNode, pSocketNode, true);
  return TRUE;
}

namespace {
void vAddPoll(GMSG_POLL_SET* pSet, int fd) {
  // One place stays free for the wake-up descriptor.
  if (pSet->nCount >= GMSG_POLL_MAX - 1) return;
  pSet->aPoll[pSet->nCount++] = {fd, POLLIN, 0};
}
void vEarliest(U64* pu64, U64 u64) {
  if (*pu64 == 0 || u64 < *pu64) *pu64 = u64;
}
}  // namespace

BOOLEAN U_GMSG_bGetMailboxFdSet(GMSG_POLL_SET* pSet) {
  pSet->nCount = 0;
  pSet->u64DeadlineMs = 0;
  BOOLEAN bAny = FALSE;
  const U64 u64Now = L_CLOCK_qwGetTimeInMillis();
  L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
  for (GMSG_REG_MAILBOX_NODE* p = s_RegMailboxList.pHead; p; p = p->pNext) {
    if (bThrottled(p) || p->Mailbox.bMarkForDelete) continue;
    const int nOwn = p->Mailbox.MsgObject.Socket.nSocket;
    if (nOwn < 0) continue;
    bAny = TRUE;
    if (p->Mailbox.u64AcceptPauseUntilMs > u64Now)
      vEarliest(&pSet->u64DeadlineMs, p->Mailbox.u64AcceptPauseUntilMs);
    else
      vAddPoll(pSet, nOwn);
    L_MUTEX_GUARD g2(p->Mailbox.MsgSocketInfo.SocketMutex);
    for (GMSG_SOCKET_NODE* s = p->Mailbox.MsgSocketInfo.pHead; s; s = s->pNext) {
      const int fd = s->MsgSocket.Socket.nSocket;
      if (s->bMarkForDelete || s->nReading > 0 || s->bWriteOnly || fd == nOwn || fd < 0) continue;
      vAddPoll(pSet, fd);
      if (s->Rx.u32Have > 0) vEarliest(&pSet->u64DeadlineMs, s->Rx.u64StartMs + GMSG_RX_DEADLINE_MS);
    }
  }
  return bAny;
}

void U_GMSG_vDropStalled(U64 u64NowMs) {
  L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
  for (GMSG_REG_MAILBOX_NODE* p = s_RegMailboxList.pHead; p; p = p->pNext) {
    // A registration waiting for its task is not read: its stalls are not the peer's.
    if (bThrottled(p) || p->Mailbox.bMarkForDelete) continue;
    L_MUTEX_GUARD g2(p->Mailbox.MsgSocketInfo.SocketMutex);
    GMSG_SOCKET_NODE* s = p->Mailbox.MsgSocketInfo.pHead;
    while (s) {
      GMSG_SOCKET_NODE* pNext = s->pNext;
      if (!s->bMarkForDelete && s->nReading <= 0 && GMSG_bRxExpired(&s->Rx, u64NowMs))
        (void)U_GMSG_bDeleteSocketNode(p, s);
      s = pNext;
    }
  }
}

BOOLEAN U_GMSG_bMayRead(GMSG_REG_MAILBOX_NODE* pNode) {
  L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
  // The socket task's own reading hold is one of the counted ones.
  return pNode->Mailbox.nReading <= GMSG_MAX_OUTSTANDING ? TRUE : FALSE;
}

BOOLEAN U_GMSG_bSignal(MBOX Mailbox) {
  bool bSignal;
  {
    L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
    GMSG_REG_MAILBOX_NODE* p = pFindLocked(Mailbox, false);
    bSignal = (p == nullptr || !bThrottled(p));
  }
  if (bSignal) vWakeSocketTask();
  return TRUE;
}

int U_GMSG_nWakeFd() {
  std::call_once(s_WakeOnce, [] { s_nWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); });
  return s_nWakeFd;
}

void U_GMSG_vDrainWake() {
  // Read first, then clear: a wake-up that finds the flag still set is
  // covered by the poll set the socket task builds after this.
  U64 u64;
  if (s_nWakeFd >= 0) (void)!read(s_nWakeFd, &u64, sizeof u64);
  s_bWakePending = false;
}

// ---- writing ----

namespace {

enum class WRITE_RESULT { WRITTEN, FAILED, NO_CONNECTION };

// Writes a composed message of a held registration whose send lock is held.
// Without bMayOpen a destination not yet connected is left to the GMSG task,
// which may spend the connect time.
WRITE_RESULT eWrite(GMSG_REG_MAILBOX_NODE* pNode, GMSG_INFO* pInfo, bool bMayOpen) {
  pInfo->Header.SrcAddress = pNode->Mailbox.MsgAddress;
  const GMSG_ADDRESS& dst = pInfo->Header.DstAddress;
  if (pNode->Mailbox.bUdp) {
    struct sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = dst.u.Socket.u32Address;
    sa.sin_port = htons(static_cast<U16>(dst.u.Socket.u32Port));
    if (GMSG_bSendSocketUDP(pNode->Mailbox.MsgObject.Socket, pInfo->pStructMsg, static_cast<int>(pInfo->u32UdpLength),
                            reinterpret_cast<struct sockaddr*>(&sa)))
      return WRITE_RESULT::WRITTEN;
    log_me("T_GMSG_vHandleSendMessage: Handle UDP Send Failure");
    return WRITE_RESULT::FAILED;
  }
  GMSG_SOCKET_NODE* pSocket = U_GMSG_pAcquireSocketNodeByAddress(pNode, &dst, FALSE);
  if (!pSocket) {
    if (!bMayOpen) return WRITE_RESULT::NO_CONNECTION;
    pSocket = U_GMSG_pAddNewSocketNode(pNode, &dst, FALSE, TRUE);
  }
  if (!pSocket) {
    log_me("T_GMSG_vHandleSendMessage: Socket Node not found");
    return WRITE_RESULT::FAILED;
  }
  WRITE_RESULT e = WRITE_RESULT::FAILED;
  if (!GMSG_bHandleRequests(&pNode->Mailbox.MsgRequestInfo, pInfo)) {
    log_me("T_GMSG_vHandleSendMessage: Handle Request Failure");
    (void)U_GMSG_bDeleteSocketNode(pNode, pSocket);
  } else if (!GMSG_bSendSocket(pInfo, &pSocket->MsgSocket.Socket, FALSE)) {
    log_me("T_GMSG_vHandleSendMessage: Send Failure");
    (void)U_GMSG_bDeleteSocketNode(pNode, pSocket);
  } else {
    e = WRITE_RESULT::WRITTEN;
  }
  (void)U_GMSG_bReleaseSocketNode(pNode, pSocket, FALSE);
  return e;
}

}  // namespace

BOOLEAN U_GMSG_bWriteQueued(MBOX Mailbox, GMSG_INFO* pMsgInfo) {
  GMSG_REG_MAILBOX_NODE* pNode = U_GMSG_pAcquireMailboxNodeById(Mailbox, FALSE);
  if (!pNode) {
    if (bAddressReady()) log_me("T_GMSG_vHandleNewMessage: Mailbox Node not found");
    return FALSE;
  }
  BOOLEAN bWritten = FALSE;
  {
    SEND_GUARD guard(pNode);
    --pNode->nQueued;
    bWritten = (bAddressReady() && eWrite(pNode, pMsgInfo, true) == WRITE_RESULT::WRITTEN) ? TRUE : FALSE;
  }
  (void)U_GMSG_bReleaseMailboxNode(pNode, FALSE);
  return bWritten;
}

// ---- registration calls of tasks ----

BOOLEAN U_GMSG_bRegisterMailboxAll(MBOX Mailbox, MUTEX ResLock, SEMA Sema, const GMSG_MAP_INFO* pMsgMapInfo,
                                   U16 u16Port, BOOLEAN bUdp) {
  auto* pMsg = pNewMessage<MSG_GMSG_REGISTER>(CMD_ID_GMSG_REGISTER);
  pMsg->Mailbox = Mailbox;
  pMsg->ResLock = ResLock;
  pMsg->Sema = Sema;
  pMsg->pMsgMapInfo = pMsgMapInfo;
  pMsg->u16Port = u16Port;
  pMsg->bUdp = bUdp;
  pMsg->bSuccess = FALSE;
  const ERC erc = L_MBOX_SendWait(M_GMSG, pMsg, GMSG_PRIORITY, Sema);
  const BOOLEAN b = (erc == lsSUCCESS) ? pMsg->bSuccess : FALSE;
  H_MEMORY_vFree(pMsg);
  return b;
}

BOOLEAN U_GMSG_bRegisterMailbox(MBOX Mailbox, MUTEX ResLock, SEMA Sema, const GMSG_MAP_INFO* pMsgMapInfo,
                                U16 u16Port) {
  return U_GMSG_bRegisterMailboxAll(Mailbox, ResLock, Sema, pMsgMapInfo, u16Port, FALSE);
}

BOOLEAN U_GMSG_bUnregisterMailbox(MBOX Mailbox) {
  GMSG_REG_MAILBOX_NODE* p = U_GMSG_pFindMailboxNodeById(Mailbox);
  if (!p) return FALSE;
  const SEMA sema = p->Mailbox.RtxcSema;
  auto* pMsg = pNewMessage<MSG_GMSG_UNREGISTER>(CMD_ID_GMSG_UNREGISTER);
  pMsg->Mailbox = Mailbox;
  const ERC erc = L_MBOX_SendWait(M_GMSG, pMsg, GMSG_PRIORITY, sema);
  const BOOLEAN b = (erc == lsSUCCESS) ? pMsg->bSuccess : FALSE;
  H_MEMORY_vFree(pMsg);
  return b;
}

// ---- sending ----

BOOLEAN U_GMSG_bSend(MBOX Mailbox, const GMSG_ADDRESS* pDstAddress, GMSG_ID_TYPE eMsgId, const G_DATA_TYPE* pDataType,
                     void* pData, U64 u64UserToken, U64 __u64ReplyToken, U32 u32Flags,
                     const GMSG_ALT_TRANSPORT* altTransport, BOOLEAN bUdp, U32 u32UdpLength, BOOLEAN bAsync,
                     U32 u32TimeoutInMs) {
  if (altTransport) {
    // The packet transport sends it: the registration must exist, nothing
    // of it is used (a per-packet path, so no lock is taken for it).
    if (!bLive(Mailbox)) return FALSE;
    auto* pOut = pNewMessage<MSG_SUDP_OUT_SEND>(CMD_ID_SUDP_OUT_SEND);
    pOut->u32Address = pDstAddress->u.Socket.u32Address;
    pOut->u32Port = pDstAddress->u.Socket.u32Port;
    pOut->u32Raw = altTransport->bRaw;
    pOut->u32MultiPacket = altTransport->u32MultiPacket;
    if (altTransport->bRaw) {
      pOut->ucpMessage = static_cast<U8*>(pData);
      pOut->u32MessageLength = altTransport->u32DataLength;
    } else {
      GMSG_INFO info;
      if (!GMSG_bCompose(&info, nullptr, pDstAddress, eMsgId, pDataType, pData, u64UserToken, __u64ReplyToken,
                         u32Flags, FALSE, 0)) {
        log_me("Compose failed!\n");
        H_MEMORY_vFree(pOut);
        return FALSE;
      }
      pOut->ucpMessage = info.pMsgHeader;
      pOut->u32MessageLength = GMSG_HEADER_SIZE + info.Header.u32MsgSize;
    }
    (void)L_MBOX_Send(M_SUDPOUT, pOut, GMSG_PRIORITY, 0);
    return TRUE;
  }
  GMSG_REG_MAILBOX_NODE* pNode = U_GMSG_pAcquireMailboxNodeById(Mailbox, FALSE);
  if (!pNode) return FALSE;
  GMSG_INFO info;
  if (!GMSG_bCompose(&info, nullptr, pDstAddress, eMsgId, pDataType, pData, u64UserToken, __u64ReplyToken, u32Flags,
                     bUdp, u32UdpLength)) {
    (void)U_GMSG_bReleaseMailboxNode(pNode, FALSE);
    return FALSE;
  }
  info.u32TimeoutInMs = u32TimeoutInMs;
  const SEMA sema = pNode->Mailbox.RtxcSema;
  WRITE_RESULT e = WRITE_RESULT::NO_CONNECTION;
  {
    // A synchronous sender waits for the write anyway, so it writes in its
    // own thread (two thread hops fewer) when the destination is connected
    // and nothing of its registration waits in mailbox 53 before it.
    SEND_GUARD guard(pNode);
    if (!bAsync && pNode->nQueued <= 0) e = bAddressReady() ? eWrite(pNode, &info, false) : WRITE_RESULT::FAILED;
    if (e == WRITE_RESULT::NO_CONNECTION) ++pNode->nQueued;
  }
  (void)U_GMSG_bReleaseMailboxNode(pNode, FALSE);
  if (e != WRITE_RESULT::NO_CONNECTION) {
    (void)GMSG_bFree(&info);
    return e == WRITE_RESULT::WRITTEN ? TRUE : FALSE;
  }
  auto* pMsg = pNewMessage<MSG_GMSG_SEND>(CMD_ID_GMSG_SEND);
  pMsg->Mailbox = Mailbox;
  pMsg->MsgInfo = info;
  pMsg->bSuccess = FALSE;
  if (bAsync) {
    (void)L_MBOX_Send(M_GMSG, pMsg, GMSG_PRIORITY, 0);
    return TRUE;
  }
  const ERC erc = L_MBOX_SendWait(M_GMSG, pMsg, GMSG_PRIORITY, sema);
  const BOOLEAN b = (erc == lsSUCCESS) ? pMsg->bSuccess : FALSE;
  H_MEMORY_vFree(pMsg);
  return b;
}

BOOLEAN U_GMSG_bSendMsgNoReply(MBOX Mailbox, const GMSG_ADDRESS* pDstAddress, GMSG_ID_TYPE eMsgId,
                               const G_DATA_TYPE* pDataType, void* pData, U64 u64UserToken) {
  return U_GMSG_bSend(Mailbox, pDstAddress, eMsgId, pDataType, pData, u64UserToken, GMSG_NO_TOKEN, 0, nullptr, FALSE, 0,
                      FALSE, 0);
}

BOOLEAN U_GMSG_bSendMsgNoWait(MBOX Mailbox, const GMSG_ADDRESS* pDstAddress, GMSG_ID_TYPE eMsgId,
                              const G_DATA_TYPE* pDataType, void* pData, U64 u64UserToken, U32 u32TimeoutInMs) {
  return U_GMSG_bSend(Mailbox, pDstAddress, eMsgId, pDataType, pData, u64UserToken, GMSG_NO_TOKEN, 0, nullptr, FALSE, 0,
                      TRUE, u32TimeoutInMs);
}

BOOLEAN U_GMSG_bSendMsgNoWaitForMemory(MBOX Mailbox, const GMSG_ADDRESS* pDstAddress, GMSG_ID_TYPE eMsgId,
                                       const G_DATA_TYPE* pDataType, void* pData, U64 u64UserToken,
                                       U32 u32TimeoutInMs) {
  auto* pMsg = static_cast<MSG_GMSG_SEND*>(H_MEMORY_pvMallocNoWait(sizeof(MSG_GMSG_SEND)));
  if (!pMsg) return FALSE;
  memset(pMsg, 0, sizeof *pMsg);
  GMSG_REG_MAILBOX_NODE* pNode = U_GMSG_pAcquireMailboxNodeById(Mailbox, FALSE);
  if (!pNode || !GMSG_bComposeNoWait(&pMsg->MsgInfo, nullptr, pDstAddress, eMsgId, pDataType, pData, u64UserToken,
                                     GMSG_NO_TOKEN, 0)) {
    (void)U_GMSG_bReleaseMailboxNode(pNode, FALSE);
    H_MEMORY_vFree(pMsg);
    return FALSE;
  }
  pMsg->MsgInfo.u32TimeoutInMs = u32TimeoutInMs;
  {
    SEND_GUARD guard(pNode);
    ++pNode->nQueued;
  }
  (void)U_GMSG_bReleaseMailboxNode(pNode, FALSE);
  pMsg->Generic.Cmd = CMD_ID_GMSG_SEND;
  pMsg->Mailbox = Mailbox;
  (void)L_MBOX_Send(M_GMSG, pMsg, GMSG_PRIORITY, 0);
  return TRUE;
}

BOOLEAN U_GMSG_bSendMsgNoWaitAsync(MBOX Mailbox, const GMSG_ADDRESS* pDstAddress, GMSG_ID_TYPE eMsgId,
                                   const G_DATA_TYPE* pDataType, void* pData, U64 u64UserToken, U32 u32TimeoutInMs) {
  return U_GMSG_bSend(Mailbox, pDstAddress, eMsgId, pDataType, pData, u64UserToken, GMSG_NO_TOKEN, 0, nullptr, FALSE, 0,
                      FALSE, u32TimeoutInMs);
}

BOOLEAN U_GMSG_bSendMsgNoReplyAlt(MBOX Mailbox, const GMSG_ADDRESS* pDstAddress, GMSG_ID_TYPE eMsgId,
                                  const G_DATA_TYPE* pDataType, void* pData, U64 u64UserToken,
                                  const GMSG_ALT_TRANSPORT* altTransport) {
  return U_GMSG_bSend(Mailbox, pDstAddress, eMsgId, pDataType, pData, u64UserToken, GMSG_NO_TOKEN, 0, altTransport,
                      FALSE, 0, FALSE, 0);
}

BOOLEAN U_GMSG_bSendUdpMsgNoReply(MBOX Mailbox, const GMSG_ADDRESS* pDstAddress, void* pData, U32 u32MsgLength) {
  return U_GMSG_bSend(Mailbox, pDstAddress, GMSG_ID_DEFAULT_UNKNOWN, nullptr, pData, GMSG_NO_TOKEN, GMSG_NO_TOKEN, 0,
                      nullptr, TRUE, u32MsgLength, FALSE, 0);
}

BOOLEAN U_GMSG_bRequest(MBOX Mailbox, const GMSG_ADDRESS* pDstAddress, GMSG_ID_TYPE eMsgId,
                        const G_DATA_TYPE* pDataType, void* pData, U64 u64UserToken) {
  return U_GMSG_bSend(Mailbox, pDstAddress, eMsgId, pDataType, pData, u64UserToken, 0, GMSG_FLAG_REQUEST, nullptr,
                      FALSE, 0, FALSE, 0);
}

BOOLEAN U_GMSG_bReply(MBOX Mailbox, GMSG_INFO* pMsgInfo, GMSG_ID_TYPE eMsgId, const G_DATA_TYPE* pDataType,
                      void* pData) {
  return U_GMSG_bSend(Mailbox, &pMsgInfo->Header.SrcAddress, eMsgId, pDataType, pData, pMsgInfo->Header.u64Token,
                      pMsgInfo->Header.__u64ReplyToken, GMSG_FLAG_REPLY, nullptr, FALSE, 0, FALSE, 0);
}

BOOLEAN U_GMSG_bReplyWithStatus(MBOX Mailbox, GMSG_INFO* pMsgInfo, U32 u32MsgStatus) {
  GMSG_STATUS status{u32MsgStatus, pMsgInfo->Header.u32MsgId, pMsgInfo->Header.u64Token};
  return U_GMSG_bReply(Mailbox, pMsgInfo, GMSG_ID_STATUS, &DT_GMSG_STATUS, &status);
}

BOOLEAN U_GMSG_bDisconnect(MBOX Mailbox, const GMSG_ADDRESS* pAddress) {
  GMSG_REG_MAILBOX_NODE* pNode = U_GMSG_pAcquireMailboxNodeById(Mailbox, FALSE);
  if (!pNode) return FALSE;
  GMSG_SOCKET_NODE* pSocket = U_GMSG_pAcquireSocketNodeByAddress(pNode, pAddress, FALSE);
  if (pSocket) {
    (void)U_GMSG_bDeleteSocketNode(pNode, pSocket);
    (void)U_GMSG_bReleaseSocketNode(pNode, pSocket, FALSE);
  }
  (void)U_GMSG_bReleaseMailboxNode(pNode, FALSE);
  return pSocket ? TRUE : FALSE;
}

// ---- receiving ----

namespace {
BOOLEAN bFinishReceive(MSG_GMSG_RECEIVE* pMsgReceive, bool bDispatch) {
  GMSG_REG_MAILBOX_NODE* pNode = U_GMSG_pFindMailboxNodeById(pMsgReceive->Mailbox);
  if (pNode && bDispatch) (void)GMSG_bHandleMsg(&pNode->Mailbox, &pMsgReceive->MsgInfo);
  (void)GMSG_bFree(&pMsgReceive->MsgInfo);
  bool bSignal = true;
  if (pNode) {
    L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
    // Only the step back under the window changes what the socket task polls.
    bSignal = pNode->Mailbox.nReading-- == GMSG_MAX_OUTSTANDING;
    if (pNode->Mailbox.bMarkForDelete && pNode->Mailbox.nReading <= 0 && pNode->Mailbox.nAccess <= 0)
      vDestroyMailboxNode(pNode);
  }
  if (bSignal) vWakeSocketTask();
  return TRUE;
}
}  // namespace

BOOLEAN U_GMSG_bHandleReceive(MSG_GMSG_RECEIVE* pMsgReceive) { return bFinishReceive(pMsgReceive, true); }
BOOLEAN U_GMSG_bSkipReceive(MSG_GMSG_RECEIVE* pMsgReceive) { return bFinishReceive(pMsgReceive, false); }

BOOLEAN U_GMSG_bGetMailboxAddress(GMSG_ADDRESS* pAddress, MBOX Mailbox) {
  L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
  GMSG_REG_MAILBOX_NODE* p = pFindLocked(Mailbox, false);
  if (!p) return FALSE;
  if (pAddress) *pAddress = p->Mailbox.MsgAddress;
  return TRUE;
}

// ---- GMSG task services ----

void U_GMSG_vOnTimer() {
  {
    L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
    for (GMSG_REG_MAILBOX_NODE* p = s_RegMailboxList.pHead; p; p = p->pNext) (void)GMSG_bMessageTimeout(&p->Mailbox);
  }
  for (;;) {
    GMSG_REG_MAILBOX_NODE* pNode = nullptr;
    GMSG_REQUEST expired{};
    {
      L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
      for (GMSG_REG_MAILBOX_NODE* p = s_RegMailboxList.pHead; p && !pNode; p = p->pNext) {
        if (p->Mailbox.bMarkForDelete) continue;
        if (GMSG_REQUEST_NODE* r = GMSG_pFindExpiredRequest(&p->Mailbox.MsgRequestInfo)) {
          expired = r->MsgRequest;
          pNode = p;
          vHold(p, FALSE);
        }
      }
    }
    if (!pNode) return;
    // The status travels to the registration itself and is matched like a reply.
    GMSG_STATUS status{GMSG_STATUS_TIMEOUT, expired.u32MsgId, expired.u64Token};
    const GMSG_ADDRESS own = pNode->Mailbox.MsgAddress;
    (void)U_GMSG_bSend(pNode->Mailbox.RtxcMailbox, &own, GMSG_ID_STATUS, &DT_GMSG_STATUS, &status, expired.u64Token,
                       expired.__u64ReplyToken, GMSG_FLAG_REPLY, nullptr, FALSE, 0, TRUE, 0);
    (void)U_GMSG_bReleaseMailboxNode(pNode, FALSE);
  }
}

void U_GMSG_vShutdown() {
  L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
  GMSG_REG_MAILBOX_NODE* p = s_RegMailboxList.pHead;
  while (p) {
    GMSG_REG_MAILBOX_NODE* pNext = p->pNext;
    {
      L_MUTEX_GUARD g2(p->Mailbox.MsgSocketInfo.SocketMutex);
      GMSG_SOCKET_NODE* s = p->Mailbox.MsgSocketInfo.pHead;
      while (s) {
        GMSG_SOCKET_NODE* sNext = s->pNext;
        (void)U_GMSG_bDeleteSocketNode(p, s);
        s = sNext;
      }
    }
    (void)U_GMSG_bDeleteMailboxNode(p);
    p = pNext;
  }
  vWakeSocketTask();
}

void U_NETMSG_vConnectSucceeded(GMSG_ADDRESS*, char*) {}
BOOLEAN U_NETMSG_bConnectFailed(GMSG_ADDRESS*, char*) { return TRUE; }
BOOLEAN U_NETMSG_bSendDataSucceeded(GMSG_ADDRESS*, char*) { return TRUE; }
BOOLEAN U_NETMSG_bSendDataFailed(GMSG_ADDRESS*, char*) { return TRUE; }
BOOLEAN U_NETMSG_bConnectionLost(GMSG_ADDRESS*, char*) { return TRUE; }

// Test support: every registration closed and forgotten, even one a cancelled
// task still held, so the next test can bind its ports again.
void U_GMSG_vTestReset() {
  L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
  while (GMSG_REG_MAILBOX_NODE* p = s_RegMailboxList.pHead) vDestroyMailboxNode(p);
}
TEST_RESET(TEST_RESET_LINKS, U_GMSG_vTestReset);
