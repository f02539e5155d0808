// GMSG tasks.
//
// Design. The socket task (task 52) sleeps on semaphore 205 while no
// registration can be polled; otherwise it polls the listening sockets and
// connections of every registration under its window of outstanding
// messages, plus an eventfd written whenever that set grows, so it never
// waits out a period to see new work. It accepts connections (at most
// GMSG_MAX_CONNECTIONS per registration), receives datagrams, and reads each
// readable connection without waiting: every connection keeps the message it
// is part-way through, so a peer that trickles its bytes holds up nobody, and
// a message still incomplete GMSG_RX_DEADLINE_MS after its first byte closes
// its connection. Up to five whole messages per readable connection go
// straight to the registered task's mailbox (CMD_ID_GMSG_RECEIVE), each with
// a reading hold on the registration; with GMSG_MAX_OUTSTANDING held, the
// registration is not polled until its task gives one back. End of stream or
// a malformed header closes the connection, and the task gets
// CMD_ID_GMSG_DISCONNECT. Asked to end, it leaves between two rounds (within
// one poll period), never from inside a socket call, so that whoever waits
// for its end sees everything it did, and a socket task started after it
// never meets it on the poll set.
//
// The GMSG task (task 51) waits on its mailbox (semaphore 202) and its 250 ms
// timer (semaphore 203). It registers and unregisters mailboxes, writes the
// sends queued to it (CMD_ID_GMSG_SEND: every asynchronous one, and a
// synchronous one whose destination is not connected yet or which comes
// behind queued sends of its registration) one at a time, forwards messages
// the packet transport received, and reports expired requests as status-3
// replies. A synchronous sender waits on its registration's semaphore, which
// the loop's release of the mailbox message signals once the write is done
// and bSuccess is stored.
#include "t_gmsg.h"

#include <poll.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "g_mailboxes.h"
#include "g_semaphores.h"
#include "generated/keys/g_keys_runtime.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_clock.h"
#include "l_log.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "platform/u_reset.h"
#include "runtime_error.h"
#include "u_gmsg.h"

namespace {

std::atomic<bool> s_bShutdown{false};
TIMER_INFO* s_pGmsgTimer = nullptr;

constexpr int MAX_READS_PER_ROUND = 5;
constexpr int ACCEPTS_PER_ROUND = 64;
constexpr TICKS REQUEST_TIMER_MS = 250;
// Every change of the poll set wakes the socket task; the period is only a
// safety net.
constexpr int POLL_PERIOD_MS = 250;
constexpr PRIORITY GMSG_PRIORITY = 3;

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
  pMsg->bSuccess = U_GMSG_bWriteQueued(pMsg->Mailbox, &pMsg->MsgInfo);
  (void)GMSG_bFree(&pMsg->MsgInfo);
}

// ---- socket task ----

GMSG_POLL_SET s_PollSet;  // built afresh each round; large, so not on the stack

// A whole message read from a connection goes to the registered task, with
// the connection's address as its sender: a peer is known by its own
// connection, whatever a header names. The first message of a connection the
// peer opened names its listening address, which must be on the address the
// connection comes from; FALSE (the message freed) when it is not.
bool bDeliver(GMSG_REG_MAILBOX_NODE* pNode, GMSG_SOCKET_NODE* pSocket, GMSG_INFO* pInfo) {
  if (!pSocket->bAddressSet && !U_GMSG_bUpdateSocketNodeAddress(pNode, pSocket, &pInfo->Header.SrcAddress)) {
    log_me("T_GMSG_vHandleNewMessage: a peer names an address it does not come from");
    (void)GMSG_bFree(pInfo);
    return false;
  }
  MSG_GMSG_RECEIVE* pRec = pNewReceive();
  pRec->MsgInfo = *pInfo;
  pRec->MsgInfo.Header.SrcAddress = pSocket->MsgSocket.MsgAddress;
  (void)GMSG_bMatchReply(&pNode->Mailbox, &pRec->MsgInfo);
  vForward(pNode, pRec);
  return true;
}

// Reads what a readable connection holds, without waiting.
void vReadConnection(GMSG_REG_MAILBOX_NODE* pNode, GMSG_SOCKET_NODE* pSocket) {
  for (int i = 0; i < MAX_READS_PER_ROUND && U_GMSG_bMayRead(pNode); ++i) {
    GMSG_INFO info;
    const GMSG_RX_RESULT e = GMSG_eReceiveStep(&pSocket->MsgSocket.Socket, &pSocket->Rx, &info);
    if (e == GMSG_RX_RESULT::COMPLETE) {
      if (bDeliver(pNode, pSocket, &info)) continue;
      (void)U_GMSG_bDeleteSocketNode(pNode, pSocket);
      return;
    }
    if (e == GMSG_RX_RESULT::PARTIAL) return;
    // The peer closed, or sent what cannot be read: the connection goes
    // (when the reading hold is given back), with its message in progress.
    if (e == GMSG_RX_RESULT::FAILED || pSocket->Rx.u32Have > 0)
      log_me("T_GMSG_vHandleNewMessage: Receive Message Failure");
    (void)U_GMSG_bDeleteSocketNode(pNode, pSocket);
    return;
  }
}

void vHandleReadable(int fd) {
  BOOLEAN bListen = FALSE;
  GMSG_REG_MAILBOX_NODE* pNode = U_GMSG_pAcquireMailboxNodeByFd(fd, &bListen, TRUE);
  if (!pNode) return;
  if (pNode->Mailbox.bUdp) {
    // One datagram per round: the registration then waits for its task.
    MSG_GMSG_RECEIVE* pRec = pNewReceive();
    if (GMSG_bReceiveUDPSocket(&pNode->Mailbox.MsgObject.Socket, &pRec->MsgInfo))
      vForward(pNode, pRec);
    else
      H_MEMORY_vFree(pRec);
  } else if (bListen) {
    // The whole backlog at once: connections left waiting there would make
    // the kernel drop new ones (a peer then retries after a second).
    (void)U_GMSG_nAcceptPending(pNode, ACCEPTS_PER_ROUND);
  } else if (GMSG_SOCKET_NODE* pSocket = U_GMSG_pAcquireSocketNodeByFd(pNode, fd, TRUE)) {
    vReadConnection(pNode, pSocket);
    (void)U_GMSG_bReleaseSocketNode(pNode, pSocket, TRUE);
  }
  (void)U_GMSG_bReleaseMailboxNode(pNode, TRUE);
}

// One round: poll the set until something is ready, a stalled message's
// deadline or the safety period, then serve what is ready.
void vPollRound(GMSG_POLL_SET* pSet) {
  const int nWake = U_GMSG_nWakeFd();
  if (nWake >= 0) pSet->aPoll[pSet->nCount++] = {nWake, POLLIN, 0};
  int nTimeout = POLL_PERIOD_MS;
  if (pSet->u64DeadlineMs != 0) {
    const U64 u64Now = L_CLOCK_qwGetTimeInMillis();
    const U64 u64Left = pSet->u64DeadlineMs > u64Now ? pSet->u64DeadlineMs - u64Now : 0;
    nTimeout = static_cast<int>(std::min<U64>(u64Left, POLL_PERIOD_MS));
  }
  const int r = poll(pSet->aPoll, static_cast<nfds_t>(pSet->nCount), nTimeout);
  if (r < 0 && errno != EINTR) {
    log_me("T_GMSG_vSocketMain: poll error %d", errno);
    L_CLOCK_Sleep(static_cast<TICKS>(POLL_PERIOD_MS));
  }
  for (int i = 0; r > 0 && i < pSet->nCount; ++i) {
    if (pSet->aPoll[i].revents == 0) continue;
    if (pSet->aPoll[i].fd == nWake)
      U_GMSG_vDrainWake();
    else
      vHandleReadable(pSet->aPoll[i].fd);
  }
  if (pSet->u64DeadlineMs != 0) U_GMSG_vDropStalled(L_CLOCK_qwGetTimeInMillis());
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
  if (H_DATABASE_bUpdateEverythingU32(KEY_TMSG, static_cast<U32>(M_GMSG), P_NORMAL, D_MAILBOX, nullptr, 0)) {
    ERROR_error("t_gmsg.cpp", 148, "Somebody else registered the GMSG Task Maibox");
    U_RESET_vReset();
  }
  T_GMSG_vRun();
}

void T_GMSG_vSocketMain() {
  // Not cancelled inside poll() or a receive: the end request is looked at
  // between rounds (the semaphore wait looks at it too).
  int nOldCancel;
  (void)pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &nOldCancel);
  for (;;) {
    (void)L_SEMA_Wait(SEMA_GMSG_SELECT);
    (void)L_SEMA_SetPending(SEMA_GMSG_SELECT);
    while (!s_bShutdown && !L_TASK_bMyEndRequested() && U_GMSG_bGetMailboxFdSet(&s_PollSet)) vPollRound(&s_PollSet);
    L_TASK_vExitIfTerminated();
  }
}
