// Mailboxes: numbered, priority-ordered lists of messages. A mailbox's bound
// semaphore fires when mail arrives in an empty mailbox, so a receiver drains
// it completely each time. A message sent with an acknowledgement semaphore
// stays the sender's; every other message is freed by its receiver.
#pragma once

#include "g_cmd_id.h"
#include "l_types.h"

// Head of every mailbox message.
struct MsgHeader {
  MsgHeader* MsgNext;
  SEMA sema;
  PRIORITY MsgPriority;
  TASK task;
};
typedef MsgHeader RTXCMSG;
typedef MsgHeader MSGHEADER;

struct GENERIC_MESSAGE {
  RTXCMSG msghdr;
  CMD_ID Cmd;
};

ERC L_MBOX_Send(MBOX sMbox, void* pMsg, PRIORITY sPriority, SEMA sSemaphore);
// Queues the message only while the mailbox holds fewer than u32Limit: a
// producer that must not let its receiver's backlog grow drops instead.
// -lsQUEUE_FULL when it holds that many; the message then stays the caller's.
ERC L_MBOX_SendBounded(MBOX sMbox, void* pMsg, PRIORITY sPriority, U32 u32Limit);
ERC L_MBOX_SendWait(MBOX sMbox, void* pMsg, PRIORITY sPriority, SEMA sSemaphore);
ERC L_MBOX_SendWaitTicks(MBOX sMbox, void* pMsg, PRIORITY sPriority, SEMA sSemaphore, TICKS tMillis);
ERC L_MBOX_SendWaitSeconds(MBOX sMbox, void* pMsg, PRIORITY sPriority, SEMA sSemaphore, U32 u32Seconds);
[[nodiscard]] void* L_MBOX_Receive(MBOX sMbox);
[[nodiscard]] void* L_MBOX_ReceiveWait(MBOX sMbox);
[[nodiscard]] void* L_MBOX_ReceiveWaitTicks(MBOX sMbox, TICKS tMillis);
[[nodiscard]] void* L_MBOX_ReceiveWaitSeconds(MBOX sMbox, U32 u32Seconds);
ERC L_MBOX_DefineSema(MBOX sMbox, SEMA sSema);
[[nodiscard]] SEMA L_MBOX_GetSema(MBOX sMbox);
ERC L_MBOX_AckMessage(void* pMsg);
// After a SendWait that timed out: decides, in one atomic step against the
// receiver's release, who owns the message. TRUE: the receiver had already
// released it, its acknowledgement is consumed and the buffer is the
// sender's again. FALSE: the receiver still holds it (or never reads it) and
// will free it instead of answering; the sender must not touch it again.
[[nodiscard]] BOOLEAN L_MBOX_bReclaimAfterTimeout(void* pMsg, SEMA sSemaphore);
void L_MBOX_Debug();
// Tests only: holds or frees a mailbox's lock from the calling thread, to
// show that the object dump does not wait on a stuck lock.
void L_MBOX_vHoldLockForTest(MBOX sMbox, BOOLEAN bHold);
