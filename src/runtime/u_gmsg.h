// GMSG client interface for tasks: registration of a task's mailbox with a
// dispatch table and a port, sends, requests and replies by function call,
// and the registry of registrations and their connections that the two GMSG
// tasks work on. All socket work happens in those tasks.
#pragma once

#include <poll.h>
#include <pthread.h>

#include "gmsg.h"
#include "l_mbox.h"

struct GMSG_REG_MAILBOX_NODE {
  GMSG_MAILBOX Mailbox;
  // Held by whoever writes a message of this registration (the GMSG task or
  // a synchronous sender writing in its own thread), so messages never
  // interleave on a connection.
  pthread_mutex_t SendLock;
  int nQueued;  // sends waiting in mailbox 53; under SendLock
  GMSG_REG_MAILBOX_NODE* pNext;
};
struct GMSG_REG_MAILBOX_LIST {
  GMSG_REG_MAILBOX_NODE* pHead;
};

// Mailbox messages exchanged with the GMSG task (mailbox 53).
struct MSG_GMSG_REGISTER {
  GENERIC_MESSAGE Generic;
  MBOX Mailbox;
  MUTEX ResLock;
  SEMA Sema;
  const GMSG_MAP_INFO* pMsgMapInfo;
  U16 u16Port;
  BOOLEAN bSuccess;
  BOOLEAN bUdp;
};
struct MSG_GMSG_UNREGISTER {
  GENERIC_MESSAGE Generic;
  MBOX Mailbox;
  BOOLEAN bSuccess;
};
struct MSG_GMSG_NEW_MESSAGE_EXT {
  GENERIC_MESSAGE Generic;
  MBOX Mailbox;
  void* cpMessageBody;
  U32 u32MessageLength;
  BOOLEAN bIsRaw;
};
struct MSG_GMSG_RECEIVE {
  GENERIC_MESSAGE Generic;
  MBOX Mailbox;
  GMSG_INFO MsgInfo;
};
struct MSG_GMSG_SEND {
  GENERIC_MESSAGE Generic;
  MBOX Mailbox;
  GMSG_INFO MsgInfo;
  BOOLEAN bSuccess;
};
struct MSG_GMSG_DISCONNECT {
  GENERIC_MESSAGE Generic;
  MBOX Mailbox;
  GMSG_ADDRESS Address;
};
// Send request of the unit network's packet transport (mailbox 58).
struct MSG_SUDP_OUT_SEND {
  GENERIC_MESSAGE Generic;
  U8* ucpMessage;
  U32 u32MessageLength;
  U32 u32Address;
  U32 u32Port;
  U32 u32Raw;
  U32 u32MultiPacket;
};

struct GMSG_ALT_TRANSPORT {
  BOOLEAN bRaw;
  U32 u32DataLength;
  U32 u32MultiPacket;
};

// ---- for registered tasks ----

[[nodiscard]] BOOLEAN U_GMSG_bRegisterMailbox(MBOX Mailbox, MUTEX ResLock, SEMA Sema, const GMSG_MAP_INFO* pMsgMapInfo,
                                              U16 u16Port);
[[nodiscard]] BOOLEAN U_GMSG_bRegisterMailboxAll(MBOX Mailbox, MUTEX ResLock, SEMA Sema,
                                                 const GMSG_MAP_INFO* pMsgMapInfo, U16 u16Port, BOOLEAN bUdp);
BOOLEAN U_GMSG_bUnregisterMailbox(MBOX Mailbox);
BOOLEAN U_GMSG_bSend(MBOX Mailbox, const GMSG_ADDRESS* pDstAddress, GMSG_ID_TYPE eMsgId, const G_DATA_TYPE* pDataType,
                     void* pData, U64 u64UserToken, U64 __u64ReplyToken, U32 u32Flags,
                     const GMSG_ALT_TRANSPORT* altTransport, BOOLEAN bUdp, U32 u32UdpLength, BOOLEAN bAsync,
                     U32 u32TimeoutInMs);
BOOLEAN U_GMSG_bSendMsgNoReply(MBOX Mailbox, const GMSG_ADDRESS* pDstAddress, GMSG_ID_TYPE eMsgId,
                               const G_DATA_TYPE* pDataType, void* pData, U64 u64UserToken);
BOOLEAN U_GMSG_bSendMsgNoWait(MBOX Mailbox, const GMSG_ADDRESS* pDstAddress, GMSG_ID_TYPE eMsgId,
                              const G_DATA_TYPE* pDataType, void* pData, U64 u64UserToken, U32 u32TimeoutInMs);
// As U_GMSG_bSendMsgNoWait, handed to the GMSG task, but for a caller that
// must never wait for memory: FALSE, nothing sent, when no block is free.
BOOLEAN U_GMSG_bSendMsgNoWaitForMemory(MBOX Mailbox, const GMSG_ADDRESS* pDstAddress, GMSG_ID_TYPE eMsgId,
                                       const G_DATA_TYPE* pDataType, void* pData, U64 u64UserToken,
                                       U32 u32TimeoutInMs);
BOOLEAN U_GMSG_bSendMsgNoWaitAsync(MBOX Mailbox, const GMSG_ADDRESS* pDstAddress, GMSG_ID_TYPE eMsgId,
                                   const G_DATA_TYPE* pDataType, void* pData, U64 u64UserToken, U32 u32TimeoutInMs);
BOOLEAN U_GMSG_bSendMsgNoReplyAlt(MBOX Mailbox, const GMSG_ADDRESS* pDstAddress, GMSG_ID_TYPE eMsgId,
                                  const G_DATA_TYPE* pDataType, void* pData, U64 u64UserToken,
                                  const GMSG_ALT_TRANSPORT* altTransport);
BOOLEAN U_GMSG_bSendUdpMsgNoReply(MBOX Mailbox, const GMSG_ADDRESS* pDstAddress, void* pData, U32 u32MsgLength);
BOOLEAN U_GMSG_bRequest(MBOX Mailbox, const GMSG_ADDRESS* pDstAddress, GMSG_ID_TYPE eMsgId,
                        const G_DATA_TYPE* pDataType, void* pData, U64 u64UserToken);
BOOLEAN U_GMSG_bReply(MBOX Mailbox, GMSG_INFO* pMsgInfo, GMSG_ID_TYPE eMsgId, const G_DATA_TYPE* pDataType,
                      void* pData);
BOOLEAN U_GMSG_bReplyWithStatus(MBOX Mailbox, GMSG_INFO* pMsgInfo, U32 u32MsgStatus);
BOOLEAN U_GMSG_bDisconnect(MBOX Mailbox, const GMSG_ADDRESS* pAddress);
BOOLEAN U_GMSG_bHandleReceive(MSG_GMSG_RECEIVE* pMsgReceive);
BOOLEAN U_GMSG_bSkipReceive(MSG_GMSG_RECEIVE* pMsgReceive);
[[nodiscard]] BOOLEAN U_GMSG_bGetMailboxAddress(GMSG_ADDRESS* pAddress, MBOX Mailbox);

// ---- for the GMSG tasks ----

[[nodiscard]] GMSG_REG_MAILBOX_NODE* U_GMSG_pAddNewMailboxNode(const GMSG_MAP_INFO* pMsgMapInfo, U16 u16Port,
                                                               MBOX Mailbox, MUTEX ResLock, SEMA Sema, BOOLEAN bUdp);
BOOLEAN U_GMSG_bDeleteMailboxNode(GMSG_REG_MAILBOX_NODE* pNode);
BOOLEAN U_GMSG_bDeleteMailboxNodeById(MBOX Mailbox);
[[nodiscard]] GMSG_REG_MAILBOX_NODE* U_GMSG_pFindMailboxNodeById(MBOX Mailbox);
[[nodiscard]] GMSG_REG_MAILBOX_NODE* U_GMSG_pAcquireMailboxNodeById(MBOX Mailbox, BOOLEAN bReading);
[[nodiscard]] GMSG_REG_MAILBOX_NODE* U_GMSG_pAcquireMailboxNodeByFd(int nSocket, BOOLEAN* pbListenSocket,
                                                                    BOOLEAN bReading);
BOOLEAN U_GMSG_bAcquireMailboxNode(GMSG_REG_MAILBOX_NODE* pNode, BOOLEAN bReading);
BOOLEAN U_GMSG_bReleaseMailboxNode(GMSG_REG_MAILBOX_NODE* pNode, BOOLEAN bReading);
[[nodiscard]] GMSG_SOCKET_NODE* U_GMSG_pFindSocketNodeByFd(GMSG_REG_MAILBOX_NODE* pNode, int nSocket);
[[nodiscard]] GMSG_SOCKET_NODE* U_GMSG_pAcquireSocketNodeByFd(GMSG_REG_MAILBOX_NODE* pNode, int nSocket,
                                                              BOOLEAN bReading);
[[nodiscard]] GMSG_SOCKET_NODE* U_GMSG_pAcquireSocketNodeByAddress(GMSG_REG_MAILBOX_NODE* pNode,
                                                                   const GMSG_ADDRESS* pAddress, BOOLEAN bReading);
BOOLEAN U_GMSG_bReleaseSocketNode(GMSG_REG_MAILBOX_NODE* pNode, GMSG_SOCKET_NODE* pSocketNode, BOOLEAN bWasReading);
GMSG_SOCKET_NODE* U_GMSG_pAddNewSocketNode(GMSG_REG_MAILBOX_NODE* pNode, const GMSG_ADDRESS* pAddress, BOOLEAN bReading,
                                           BOOLEAN bAcquire);
// Takes up to nMax pending connections of a listening registration (those
// beyond the connection bound are closed at once); how many were taken.
int U_GMSG_nAcceptPending(GMSG_REG_MAILBOX_NODE* pNode, int nMax);
GMSG_SOCKET_NODE* U_GMSG_pAddNewSocketNodeUdp(GMSG_REG_MAILBOX_NODE* pNode, const GMSG_ADDRESS* pAddress,
                                              BOOLEAN bReading, BOOLEAN bAcquire);
// The peer's address of a connection, from its first message; FALSE (nothing
// set) for a connection the peer opened from another address than it names.
[[nodiscard]] BOOLEAN U_GMSG_bUpdateSocketNodeAddress(GMSG_REG_MAILBOX_NODE* pNode, GMSG_SOCKET_NODE* pSocketNode,
                                                      const GMSG_ADDRESS* pAddress);
BOOLEAN U_GMSG_bDeleteSocketNode(GMSG_REG_MAILBOX_NODE* pNode, GMSG_SOCKET_NODE* pSocketNode);
// The GMSG task's write of a send taken from mailbox 53: to the destination's
// connection (opened when there is none) or as a datagram. TRUE when written.
[[nodiscard]] BOOLEAN U_GMSG_bWriteQueued(MBOX Mailbox, GMSG_INFO* pMsgInfo);
// Messages a registration may have outstanding at its task (received, not
// yet given back); beyond it the registration is not polled until the task
// gives one back, which throttles each task to what it consumes.
constexpr int GMSG_MAX_OUTSTANDING = 16;
// Registrations served at once; with the connection bounds this sizes the
// socket task's poll set, so every descriptor it must watch has a place.
constexpr int GMSG_MAX_REGISTRATIONS = 16;
constexpr int GMSG_POLL_MAX = GMSG_MAX_REGISTRATIONS * (2 * GMSG_MAX_CONNECTIONS + 1) + 1;
// What the socket task polls: every registration under its window of
// outstanding messages, with its connections that are not write-only,
// plus one free place for the wake-up descriptor.
struct GMSG_POLL_SET {
  struct pollfd aPoll[GMSG_POLL_MAX];
  int nCount;
  U64 u64DeadlineMs;  // earliest time a stalled message or an accept pause ends; 0 none
};
// TRUE when at least one registration could be polled.
[[nodiscard]] BOOLEAN U_GMSG_bGetMailboxFdSet(GMSG_POLL_SET* pSet);
// Drops the polled connections whose message in progress is past its
// deadline (socket task only: it alone touches the messages in progress).
void U_GMSG_vDropStalled(U64 u64NowMs);
// TRUE while the registration, held for reading by the socket task, may
// take another message (it is under GMSG_MAX_OUTSTANDING).
[[nodiscard]] BOOLEAN U_GMSG_bMayRead(GMSG_REG_MAILBOX_NODE* pNode);
BOOLEAN U_GMSG_bSignal(MBOX Mailbox);
// The socket task's wake-up descriptor (an eventfd, written with every
// signal of semaphore 205 while it is not yet pending), and its draining.
[[nodiscard]] int U_GMSG_nWakeFd();
void U_GMSG_vDrainWake();
void U_GMSG_vOnTimer();
void U_GMSG_vShutdown();

// Notification hooks of the unit network; they do nothing.
void U_NETMSG_vConnectSucceeded(GMSG_ADDRESS* pAddress, char* pcText);
BOOLEAN U_NETMSG_bConnectFailed(GMSG_ADDRESS* pAddress, char* pcText);
BOOLEAN U_NETMSG_bSendDataSucceeded(GMSG_ADDRESS* pAddress, char* pcText);
BOOLEAN U_NETMSG_bSendDataFailed(GMSG_ADDRESS* pAddress, char* pcText);
BOOLEAN U_NETMSG_bConnectionLost(GMSG_ADDRESS* pAddress, char* pcText);
