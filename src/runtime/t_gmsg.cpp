// GMSG tasks.
//
// Design. The socket task (task 52) sleeps on semaphore 205 while no
// registration can be polled; otherwise it selects every 7.5 ms on the
// listening sockets and connections of every registration that has no
// message outstanding at its task. It only peeks, accepts and deletes: a
// connection with a whole 72-byte header waiting is announced to the GMSG
// task (CMD_ID_GMSG_NEW_MESSAGE) with reading holds on the registration and
// the connection, which keeps both out of the poll until the GMSG task has
// read. A header that has arrived in part waits for the rest (up to 5 s);
// end of stream or an error closes the connection.
//
// The GMSG task (task 51) waits on its mailbox (semaphore 202) and its 250 ms
// timer (semaphore 203). It reads up to five messages per announcement and
// forwards each to the registered task's mailbox (CMD_ID_GMSG_RECEIVE), writes
// every message a task sends (CMD_ID_GMSG_SEND) one at a time, and reports
// expired requests as status-3 replies. A synchronous sender waits on its
// registration's semaphore, which the loop's release of the mailbox message
// signals once the write is done and bSuccess is stored.
#include "t_gmsg.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/select.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "g_mailboxes.h"
#include "g_semaphores.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_clock.h"
#include "l_log.h"
#include "l_sema.h"
#include "l_timer.h"
#include "platform/u_reset.h"
#include "runtime_error.h"
#include "u_gmsg.h"

namespace {

std::atomic<bool> s_bShutdown{false};
TIMER_INFO* s_pGmsgTimer = nullptr;

constexpr int MAX_READS_PER_ANNOUNCEMENT = 5;
constexpr TICKS REQUEST_TIMER_MS = 250;
constexpr long POLL_US = 7500;
// A header that stays incomplete this long closes its connection.
constexpr U64 PARTIAL_HEADER_LIMIT_MS = 5000;
constexpr PRIORITY GMSG_PRIORITY = 3;

// The interface has an address (in place of the unit network's readiness check).
BOOLEAN bAddressReady() {
  U32 u32 = 0;
  return GSOCKET_bGetUnitAddress(&u32);
}

void vForward(GMSG_REG_MAILBOX_NODE* pNode, MSG_GMSG_RECEIVE* pRec) {
  pRec->Generic.Cmd = CMD_ID_GMSG_RECEIVE;
  pRec->Mailbox = pNode->Mailbox.RtxcMailbox;
  (void)U_GMSG_bAcquireMailboxNode(pNode, TRUE);
  (void)L_MBOX_Send(pNode->Mailbox.RtxcMailbox, pRec, GMSG_PRIORITY, 0);
}

MSG_GMSG_RECEIVE* pNewReceive() {
  auto* p = static_cast<MSG_GMSG_RECEIVE*>(H_MEMORY_pvMalloc(sizeof(MSG_GMSG_RECEIVE)));
  memset(p, 0, sizeof *p);
  return p;
}

void vHandleNewMessage(MSG_GMSG_NEW_MESSAGE* pMsg) {
  GMSG_REG_MAILBOX_NODE* pNode = U_GMSG_pFindMailboxNodeById(pMsg->Mailbox);
  if (!pNode) {
    log_me("T_GMSG_vHandleNewMessage: Mailbox Node not found");
    (void)U_GMSG_bSignal(pMsg->Mailbox);
    return;
  }
  GMSG_SOCKET_NODE* pSocket = U_GMSG_pFindSocketNodeByFd(pNode, pMsg->nSocket);
  if (pNode->Mailbox.bUdp) {
    if (GMSG_bMsgAvailableUdp(&pNode->Mailbox.MsgObject.Socket)) {
      MSG_GMSG_RECEIVE* pRec = pNewReceive();
      if (GMSG_bReceiveUDPSocket(&pNode->Mailbox.MsgObject.Socket, &pRec->MsgInfo))
        vForward(pNode, pRec);
      else
        H_MEMORY_vFree(pRec);
    }
    (void)U_GMSG_bReleaseSocketNode(pNode, pSocket, TRUE);
  } else if (!pSocket) {
    log_me("T_GMSG_vHandleNewMessage: Socket Node not found");
  } else {
    bool bDeleted = false;
    for (int i = 0; i < MAX_READS_PER_ANNOUNCEMENT && GMSG_bMsgAvailable(&pSocket->MsgSocket.Socket, nullptr); ++i) {
      MSG_GMSG_RECEIVE* pRec = pNewReceive();
      if (!GMSG_bReceiveMessage(&pNode->Mailbox, &pSocket->MsgSocket.Socket, &pRec->MsgInfo)) {
        H_MEMORY_vFree(pRec);
        (void)U_GMSG_bDeleteSocketNode(pNode, pSocket);
        (void)U_GMSG_bReleaseSocketNode(pNode, pSocket, TRUE);
        bDeleted = true;
        log_me("T_GMSG_vHandleNewMessage: Receive Message Failure");
        break;
      }
      if (!pSocket->bAddressSet)
        (void)U_GMSG_bUpdateSocketNodeAddress(pNode, pSocket, &pRec->MsgInfo.Header.SrcAddress);
      vForward(pNode, pRec);
    }
    if (!bDeleted) (void)U_GMSG_bReleaseSocketNode(pNode, pSocket, TRUE);
  }
  (void)U_GMSG_bReleaseMailboxNode(pNode, TRUE);
  (void)U_GMSG_bSignal(pMsg->Mailbox);
}

void vHandleNewMessageExt(MSG_GMSG_NEW_MESSAGE_EXT* pMsg) {
  GMSG_REG_MAILBOX_NODE* pNode = U_GMSG_pFindMailboxNodeById(pMsg->Mailbox);
  if (!pNode) {
    log_me("T_GMSG_vHandleNewMessage: Socket Node not found");
    H_MEMORY_vFree(pMsg->cpMessageBody);
  } else {
    MSG_GMSG_RECEIVE* pRec = pNewReceive();
    if (GMSG_bReceiveSocketAdapter(pMsg->cpMessageBody, pMsg->u32MessageLength, &pRec->MsgInfo))
      vForward(pNode, pRec);
    else
      H_MEMORY_vFree(pRec);
  }
  pMsg->cpMessageBody = nullptr;
  (void)U_GMSG_bSignal(pMsg->Mailbox);
}

void vHandleSendMessage(MSG_GMSG_SEND* pMsg) {
  BOOLEAN bSuccess = FALSE;
  GMSG_REG_MAILBOX_NODE* pNode = nullptr;
  if (bAddressReady()) pNode = U_GMSG_pAcquireMailboxNodeById(pMsg->Mailbox, FALSE);
  if (pNode) {
    GMSG_INFO* pInfo = &pMsg->MsgInfo;
    pInfo->Header.SrcAddress = pNode->Mailbox.MsgAddress;
    const GMSG_ADDRESS& dst = pInfo->Header.DstAddress;
    if (pNode->Mailbox.bUdp) {
      struct sockaddr_in sa;
      memset(&sa, 0, sizeof sa);
      sa.sin_family = AF_INET;
      sa.sin_addr.s_addr = dst.u.Socket.u32Address;
      sa.sin_port = htons(static_cast<U16>(dst.u.Socket.u32Port));
      bSuccess = GMSG_bSendSocketUDP(pNode->Mailbox.MsgObject.Socket, pInfo->pStructMsg,
                                     static_cast<int>(pInfo->u32UdpLength), reinterpret_cast<struct sockaddr*>(&sa));
      if (!bSuccess) log_me("T_GMSG_vHandleSendMessage: Handle UDP Send Failure");
    } else {
      GMSG_SOCKET_NODE* pSocket = U_GMSG_pAcquireSocketNodeByAddress(pNode, &dst, FALSE);
      if (!pSocket) pSocket = U_GMSG_pAddNewSocketNode(pNode, &dst, FALSE, TRUE);
      if (!pSocket) {
        log_me("T_GMSG_vHandleSendMessage: Socket Node not found");
      } else {
        if (!GMSG_bHandleRequests(&pNode->Mailbox.MsgRequestInfo, pInfo)) {
          log_me("T_GMSG_vHandleSendMessage: Handle Request Failure");
          (void)U_GMSG_bDeleteSocketNode(pNode, pSocket);
        } else if (!GMSG_bSendSocket(pInfo, &pSocket->MsgSocket.Socket, FALSE)) {
          log_me("T_GMSG_vHandleSendMessage: Send Failure");
          (void)U_GMSG_bDeleteSocketNode(pNode, pSocket);
        } else {
          bSuccess = TRUE;
        }
        (void)U_GMSG_bReleaseSocketNode(pNode, pSocket, FALSE);
      }
    }
    (void)U_GMSG_bReleaseMailboxNode(pNode, FALSE);
  } else if (bAddressReady()) {
    log_me("T_GMSG_vHandleNewMessage: Mailbox Node not found");
  }
  pMsg->bSuccess = bSuccess;
  (void)GMSG_bFree(&pMsg->MsgInfo);
}

// ---- socket task ----

enum class READ_RESULT { ANNOUNCED, PARTIAL, OTHER };

void vAnnounce(MBOX Mailbox, int fd) {
  auto* p = static_cast<MSG_GMSG_NEW_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(MSG_GMSG_NEW_MESSAGE)));
  memset(p, 0, sizeof *p);
  p->Generic.Cmd = CMD_ID_GMSG_NEW_MESSAGE;
  p->Mailbox = Mailbox;
  p->nSocket = fd;
  (void)L_MBOX_Send(M_GMSG, p, GMSG_PRIORITY, 0);
}

// TRUE when the peer has shut its side: the bytes waiting are all that will come.
bool bPeerClosed(int fd) {
  struct pollfd p = {fd, POLLRDHUP, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

READ_RESULT eHandleReadable(int fd) {
  BOOLEAN bListen = FALSE;
  GMSG_REG_MAILBOX_NODE* pNode = U_GMSG_pAcquireMailboxNodeByFd(fd, &bListen, TRUE);
  if (!pNode) return READ_RESULT::OTHER;
  const MBOX mbox = pNode->Mailbox.RtxcMailbox;
  if (pNode->Mailbox.bUdp) {
    GMSG_SOCKET_NODE* pSocket = U_GMSG_pAcquireSocketNodeByFd(pNode, fd, TRUE);
    if (!pSocket) {
      (void)U_GMSG_pAddNewSocketNodeUdp(pNode, nullptr, FALSE, FALSE);
      pSocket = U_GMSG_pAcquireSocketNodeByFd(pNode, fd, TRUE);
    }
    if (pSocket && GMSG_bMsgAvailableUdp(&pSocket->MsgSocket.Socket)) {
      vAnnounce(mbox, fd);
      return READ_RESULT::ANNOUNCED;
    }
    if (pSocket) {
      (void)U_GMSG_bDeleteSocketNode(pNode, pSocket);
      (void)U_GMSG_bReleaseSocketNode(pNode, pSocket, TRUE);
    }
    (void)U_GMSG_bReleaseMailboxNode(pNode, TRUE);
    return READ_RESULT::OTHER;
  }
  if (bListen) {
    (void)U_GMSG_pAddNewSocketNode(pNode, nullptr, FALSE, FALSE);
    (void)U_GMSG_bReleaseMailboxNode(pNode, TRUE);
    return READ_RESULT::OTHER;
  }
  GMSG_SOCKET_NODE* pSocket = U_GMSG_pAcquireSocketNodeByFd(pNode, fd, TRUE);
  if (!pSocket) {
    (void)U_GMSG_bReleaseMailboxNode(pNode, TRUE);
    return READ_RESULT::OTHER;
  }
  U8 au8[GMSG_HEADER_SIZE];
  const int n = GSOCKET_nDataAvailable(&pSocket->MsgSocket.Socket, au8, GMSG_HEADER_SIZE);
  const bool bWouldBlock = (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
  if (n == GMSG_HEADER_SIZE) {
    pSocket->u64PartialSinceMs = 0;
    vAnnounce(mbox, fd);
    return READ_RESULT::ANNOUNCED;
  }
  if ((n > 0 || bWouldBlock) && !bPeerClosed(fd)) {
    // Part of a header: wait for the rest, within limits.
    const U64 u64Now = L_CLOCK_qwGetTimeInMillis() + 1;
    if (pSocket->u64PartialSinceMs == 0) pSocket->u64PartialSinceMs = u64Now;
    if (u64Now - pSocket->u64PartialSinceMs <= PARTIAL_HEADER_LIMIT_MS) {
      (void)U_GMSG_bReleaseSocketNode(pNode, pSocket, TRUE);
      (void)U_GMSG_bReleaseMailboxNode(pNode, TRUE);
      return READ_RESULT::PARTIAL;
    }
    log_me("T_GMSG_vSocketMain: incomplete header, closing the connection");
  }
  // End of stream, an error, or a header that never completed.
  (void)U_GMSG_bDeleteSocketNode(pNode, pSocket);
  (void)U_GMSG_bReleaseSocketNode(pNode, pSocket, TRUE);
  (void)U_GMSG_bReleaseMailboxNode(pNode, TRUE);
  return READ_RESULT::OTHER;
}

void vHandleError(int fd) {
  BOOLEAN bListen = FALSE;
  GMSG_REG_MAILBOX_NODE* pNode = U_GMSG_pAcquireMailboxNodeByFd(fd, &bListen, TRUE);
  if (!pNode) return;
  if (!bListen) {
    GMSG_SOCKET_NODE* pSocket = U_GMSG_pFindSocketNodeByFd(pNode, fd);
    if (pSocket && pSocket->MsgSocket.Socket.nSocket != pNode->Mailbox.MsgObject.Socket.nSocket)
      (void)U_GMSG_bDeleteSocketNode(pNode, pSocket);
  }
  (void)U_GMSG_bReleaseMailboxNode(pNode, TRUE);
}

}  // namespace

BOOLEAN T_GMSG_bIsShutdown() { return s_bShutdown ? TRUE : FALSE; }

void T_GMSG_vHandleCommand(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_SHUTDOWN:
      s_bShutdown = true;
      if (s_pGmsgTimer) {
        (void)L_TIMER_Stop(s_pGmsgTimer);
        (void)L_TIMER_Release(s_pGmsgTimer);
        s_pGmsgTimer = nullptr;
      }
      U_GMSG_vShutdown();
      break;
    case CMD_ID_GMSG_REGISTER: {
      auto* p = reinterpret_cast<MSG_GMSG_REGISTER*>(pMsg);
      p->bSuccess = U_GMSG_pAddNewMailboxNode(p->pMsgMapInfo, p->u16Port, p->Mailbox, p->ResLock, p->Sema, p->bUdp)
                        ? TRUE
                        : FALSE;
      (void)U_GMSG_bSignal(p->Mailbox);
      break;
    }
    case CMD_ID_GMSG_UNREGISTER: {
      auto* p = reinterpret_cast<MSG_GMSG_UNREGISTER*>(pMsg);
      p->bSuccess = U_GMSG_bDeleteMailboxNodeById(p->Mailbox);
      (void)U_GMSG_bSignal(p->Mailbox);
      break;
    }
    case CMD_ID_GMSG_NEW_MESSAGE: vHandleNewMessage(reinterpret_cast<MSG_GMSG_NEW_MESSAGE*>(pMsg)); break;
    case CMD_ID_GMSG_NEW_MESSAGE_EXT: vHandleNewMessageExt(reinterpret_cast<MSG_GMSG_NEW_MESSAGE_EXT*>(pMsg)); break;
    case CMD_ID_GMSG_SEND: vHandleSendMessage(reinterpret_cast<MSG_GMSG_SEND*>(pMsg)); break;
    default: break;
  }
}

void T_GMSG_vRun() {
  // A task started again after a shutdown serves again.
  s_bShutdown = false;
  s_pGmsgTimer = L_TIMER_Allocate();
  if (s_pGmsgTimer) (void)L_TIMER_Start(s_pGmsgTimer, REQUEST_TIMER_MS, REQUEST_TIMER_MS, SEMA_TIMER_GMSG);
  const SEMA aWait[] = {SEMA_MBOX_GMSG, SEMA_TIMER_GMSG, 0};
  for (;;) {
    const SEMA s = L_SEMA_WaitMultiple(aWait);
    if (s == SEMA_TIMER_GMSG) {
      U_GMSG_vOnTimer();
    } else if (s == SEMA_MBOX_GMSG) {
      while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_GMSG))) {
        T_GMSG_vHandleCommand(pMsg);
        H_MEMORY_vDumpMail(&pMsg->msghdr);
      }
    }
  }
}

void T_GMSG_vMain() {
  // Other tasks find mailbox 53 under TMSG; a second owner is a design error.
  if (H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TMSG"), static_cast<U32>(M_GMSG), P_NORMAL, D_MAILBOX, nullptr, 0)) {
    ERROR_error("t_gmsg.cpp", 148, "Somebody else registered the GMSG Task Maibox");
    U_RESET_vReset();
  }
  T_GMSG_vRun();
}

void T_GMSG_vSocketMain() {
  for (;;) {
    (void)L_SEMA_Wait(SEMA_GMSG_SELECT);
    (void)L_SEMA_SetPending(SEMA_GMSG_SELECT);
    while (!s_bShutdown) {
      fd_set rset;
      int nMax = -1;
      if (!U_GMSG_bGetMailboxFdSet(&rset, &nMax)) break;
      fd_set eset = rset;
      const int nWake = U_GMSG_nWakeFd();
      if (nWake >= 0 && nWake < FD_SETSIZE) {
        FD_SET(nWake, &rset);
        nMax = std::max(nMax, nWake);
      }
      struct timeval tv = {0, POLL_US};
      const int r = select(nMax + 1, &rset, nullptr, &eset, &tv);
      if (r <= 0) continue;
      bool bPartialOnly = true;
      for (int fd = 0; fd <= nMax; ++fd) {
        if (fd == nWake) {
          if (FD_ISSET(fd, &rset)) {
            U_GMSG_vDrainWake();
            bPartialOnly = false;
          }
        } else if (FD_ISSET(fd, &rset)) {
          if (eHandleReadable(fd) != READ_RESULT::PARTIAL) bPartialOnly = false;
        } else if (FD_ISSET(fd, &eset)) {
          vHandleError(fd);
          bPartialOnly = false;
        }
      }
      // Only incomplete headers waiting: poll again after the usual period
      // instead of spinning on a readable socket.
      if (bPartialOnly) (void)L_SEMA_WaitTicks(SEMA_GMSG_SELECT, 8);
    }
  }
}
