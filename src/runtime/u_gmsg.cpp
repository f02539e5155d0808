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
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include <cstring>
#include <mutex>

#include "g_mailboxes.h"
#include "g_mutexes.h"
#include "g_semaphores.h"
#include "h_memory.h"
#include "l_log.h"
#include "l_mutex.h"
#include "l_sema.h"

namespace {

GMSG_REG_MAILBOX_LIST s_RegMailboxList = {nullptr};

// Wakes the socket task out of its select when the set of pollable sockets
// grows (a registration gave back its messages), besides semaphore 205.
int s_anWakePipe[2] = {-1, -1};
std::once_flag s_WakeOnce;

void vWakeSocketTask() {
  (void)L_SEMA_Signal(SEMA_GMSG_SELECT);
  (void)U_GMSG_nWakeFd();
  if (s_anWakePipe[1] >= 0) {
    const U8 u8 = 1;
    (void)!write(s_anWakePipe[1], &u8, 1);
  }
}
constexpr PRIORITY GMSG_PRIORITY = 3;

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
  if (!bShared) (void)GSOCKET_bClose(&pSocket->MsgSocket.Socket);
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
  H_MEMORY_vFree(pNode);
}

GMSG_REG_MAILBOX_NODE* pFindLocked(MBOX Mailbox, bool bSkipMarked) {
  for (GMSG_REG_MAILBOX_NODE* p = s_RegMailboxList.pHead; p; p = p->pNext) {
    if (p->Mailbox.RtxcMailbox == Mailbox && !(bSkipMarked && p->Mailbox.bMarkForDelete)) return p;
  }
  return nullptr;
}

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
  auto* pNode = static_cast<GMSG_REG_MAILBOX_NODE*>(H_MEMORY_pvMalloc(sizeof(GMSG_REG_MAILBOX_NODE)));
  memset(pNode, 0, sizeof *pNode);
  if (!GMSG_bInitSocketMailbox(&pNode->Mailbox, pMsgMapInfo, u16Port, 16, Mailbox, ResLock, Sema, bUdp)) {
    H_MEMORY_vFree(pNode);
    return nullptr;
  }
  L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
  pNode->pNext = s_RegMailboxList.pHead;
  s_RegMailboxList.pHead = pNode;
  return pNode;
}

BOOLEAN U_GMSG_bDeleteMailboxNode(GMSG_REG_MAILBOX_NODE* pNode) {
  if (!pNode) return FALSE;
  L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
  if (pNode->Mailbox.nReading > 0 || pNode->Mailbox.nAccess > 0) {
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

GMSG_SOCKET_NODE* U_GMSG_pAddNewSocketNode(GMSG_REG_MAILBOX_NODE* pNode, const GMSG_ADDRESS* pAddress, BOOLEAN bReading,
                                           BOOLEAN bAcquire) {
  GSOCKET s{};
  if (pAddress) {
    if (!GMSG_bNewSocket(&s, pAddress)) return nullptr;
  } else if (!GMSG_bAcceptMessage(&pNode->Mailbox, &s)) {
    return nullptr;
  }
  auto* p = static_cast<GMSG_SOCKET_NODE*>(H_MEMORY_pvMalloc(sizeof(GMSG_SOCKET_NODE)));
  memset(p, 0, sizeof *p);
  p->MsgSocket.Socket = s;
  if (pAddress) {
    p->MsgSocket.MsgAddress = *pAddress;
    p->bAddressSet = TRUE;
    // A unit's messages to itself: this one only sends.
    p->bWriteOnly = GMSG_bAddressEqual(pAddress, &pNode->Mailbox.MsgAddress);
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

BOOLEAN U_GMSG_bGetMailboxFdSet(fd_set* pReadFdSet, int* pnMaxSocket) {
  FD_ZERO(pReadFdSet);
  *pnMaxSocket = -1;
  BOOLEAN bAny = FALSE;
  L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
  for (GMSG_REG_MAILBOX_NODE* p = s_RegMailboxList.pHead; p; p = p->pNext) {
    if (p->Mailbox.nReading > 0 || p->Mailbox.bMarkForDelete) continue;
    const int nOwn = p->Mailbox.MsgObject.Socket.nSocket;
    if (nOwn < 0 || nOwn >= FD_SETSIZE) continue;
    FD_SET(nOwn, pReadFdSet);
    *pnMaxSocket = std::max(*pnMaxSocket, nOwn);
    bAny = TRUE;
    L_MUTEX_GUARD g2(p->Mailbox.MsgSocketInfo.SocketMutex);
    for (GMSG_SOCKET_NODE* s = p->Mailbox.MsgSocketInfo.pHead; s; s = s->pNext) {
      const int fd = s->MsgSocket.Socket.nSocket;
      if (s->bMarkForDelete || s->nReading > 0 || s->bWriteOnly || fd == nOwn || fd < 0 || fd >= FD_SETSIZE) continue;
      FD_SET(fd, pReadFdSet);
      *pnMaxSocket = std::max(*pnMaxSocket, fd);
    }
  }
  return bAny;
}

BOOLEAN U_GMSG_bSignal(MBOX Mailbox) {
  bool bSignal;
  {
    L_MUTEX_GUARD guard(RES_GMSG_MBOX_LIST);
    GMSG_REG_MAILBOX_NODE* p = pFindLocked(Mailbox, false);
    bSignal = (p == nullptr || p->Mailbox.nReading <= 0);
  }
  if (bSignal) vWakeSocketTask();
  return TRUE;
}

int U_GMSG_nWakeFd() {
  std::call_once(s_WakeOnce, [] {
    if (pipe2(s_anWakePipe, O_NONBLOCK | O_CLOEXEC) != 0) s_anWakePipe[0] = s_anWakePipe[1] = -1;
  });
  return s_anWakePipe[0];
}

void U_GMSG_vDrainWake() {
  U8 au8[64];
  while (s_anWakePipe[0] >= 0 && read(s_anWakePipe[0], au8, sizeof au8) > 0) {
  }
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
  GMSG_REG_MAILBOX_NODE* pNode = U_GMSG_pAcquireMailboxNodeById(Mailbox, FALSE);
  if (!pNode) return FALSE;
  if (altTransport) {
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
        (void)U_GMSG_bReleaseMailboxNode(pNode, FALSE);
        return FALSE;
      }
      pOut->ucpMessage = info.pMsgHeader;
      pOut->u32MessageLength = GMSG_HEADER_SIZE + info.Header.u32MsgSize;
    }
    (void)L_MBOX_Send(M_SUDPOUT, pOut, GMSG_PRIORITY, 0);
    (void)U_GMSG_bReleaseMailboxNode(pNode, FALSE);
    return TRUE;
  }
  const SEMA sema = pNode->Mailbox.RtxcSema;
  (void)U_GMSG_bReleaseMailboxNode(pNode, FALSE);
  auto* pMsg = pNewMessage<MSG_GMSG_SEND>(CMD_ID_GMSG_SEND);
  if (!GMSG_bCompose(&pMsg->MsgInfo, nullptr, pDstAddress, eMsgId, pDataType, pData, u64UserToken, __u64ReplyToken,
                     u32Flags, bUdp, u32UdpLength)) {
    H_MEMORY_vFree(pMsg);
    return FALSE;
  }
  pMsg->Mailbox = Mailbox;
  pMsg->MsgInfo.u32TimeoutInMs = u32TimeoutInMs;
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
    --pNode->Mailbox.nReading;
    bSignal = pNode->Mailbox.nReading <= 0;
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
