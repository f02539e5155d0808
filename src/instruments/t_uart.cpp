// Channel task. Thread: task UARTTASK, mailbox 2 (M_COM1A, published under
// KEY_TURT). It waits on every channel's receive-ready semaphore (signalled by
// the device's reader thread per byte), its transmit semaphores (the
// not-empty signal of each transmit queue), the receive-error and
// turn-around semaphores, its mailbox and the one-shot timer that ends the
// 800 ms after start during which every received byte is discarded.
// Requests are served in mailbox order and never answered except through
// the message's flag, which a sender that waits for the acknowledgement may
// read. Only this task touches the channel table and the registration lists;
// other threads read the owner, rate and counters through atomics and reach
// the devices only through the queues.
#include "instruments/t_uart.h"

#include <array>
#include <atomic>

#include "generated/g_mailboxes.h"
#include "generated/g_queues.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "instruments/u_uart.h"
#include "platform/dd_uart.h"
#include "platform/h_uart.h"
#include "platform/u_reset.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/runtime_error.h"

namespace {

constexpr U32 FORCED_BAUD_RATE = 4800;
constexpr U32 FINE_TICK_US = 200;

struct CHANNEL_CONTROL {
  std::atomic<TASK> taskOwner{0};
  U32 u32CharacterTime = 0;
  std::atomic<U32> u32CurrentBaudrate{0};
  CONDITIONAL_CHANNEL_LOCK* pConditionalList = nullptr;
  BOOLEAN bFindInitialCR = TRUE;
  BOOLEAN bLastCharCR = FALSE;
  std::atomic<U32> u32Dropped{0};
};

// What never changes about a channel.
struct CHANNEL_SETUP {
  BOOLEAN bHalfDuplex;
  U32 u32InitialBaudRate;
  QUEUE queueTransmit;
  QUEUE queueReceive;
  SEMA semaTransmit;
  SEMA semaReceive;
  SEMA semaReceiveReady;
  SEMA semaReceiveError;
  SEMA semaTransmitReady;
  SEMA semaTransmitComplete;
  SEMA semaFineTimer;
};

constexpr std::array<CHANNEL_SETUP, UART_CHANNEL_COUNT> s_aSetup = {{
    {FALSE, 38400, Q_TRANSMIT_UART0, Q_RECEIVE_UART0, SEMA_QUEUE_TX0, SEMA_QUEUE_RX0, SEMA_RECEIVE_RDY_UART0,
     SEMA_RECEIVE_ERROR, SEMA_TRANSMIT_RDY_UART0, SEMA_HDTX0_COMPLETE, SEMA_FINE_TIMER0},
    {TRUE, 115200, Q_TRANSMIT_UART1, Q_RECEIVE_UART1, SEMA_QUEUE_TX1, SEMA_QUEUE_RX1, SEMA_RECEIVE_RDY_UART1,
     SEMA_UART1_RECEIVE_ERROR, SEMA_TRANSMIT_RDY_UART1, SEMA_HDTX1_COMPLETE, SEMA_FINE_TIMER1},
    {FALSE, 4800, Q_TRANSMIT_UART2, Q_RECEIVE_UART2, SEMA_QUEUE_TX2, SEMA_QUEUE_RX2, SEMA_RECEIVE_RDY_UART2,
     SEMA_UART2_RECEIVE_ERROR, SEMA_TRANSMIT_RDY_UART2, SEMA_HDTX2_COMPLETE, SEMA_FINE_TIMER2},
    {FALSE, 4800, Q_TRANSMIT_UART3, Q_RECEIVE_UART3, SEMA_QUEUE_TX3, SEMA_QUEUE_RX3, SEMA_RECEIVE_RDY_UART3,
     SEMA_UART3_RECEIVE_ERROR, SEMA_TRANSMIT_RDY_UART3, SEMA_HDTX3_COMPLETE, SEMA_FINE_TIMER3},
}};

CHANNEL_CONTROL s_sControl[UART_CHANNEL_COUNT];
std::atomic<BOOLEAN> s_bInitPeriod{TRUE};
BOOLEAN s_bShutdown = FALSE;
TIMER_INFO* s_pInitTimer = nullptr;
std::atomic<TICKS> s_tInitPeriodMs{800};
std::atomic<BOOLEAN> s_bRunning{FALSE};

// Marks the task's thread alive while the entry function's frame exists; an
// ended task's frame is unwound, which clears the mark.
struct RUNNING_MARK {
  RUNNING_MARK() { s_bRunning = TRUE; }
  ~RUNNING_MARK() { s_bRunning = FALSE; }
};

constexpr SEMA s_aWaitList[] = {
    SEMA_RECEIVE_RDY_UART0, SEMA_RECEIVE_RDY_UART1, SEMA_RECEIVE_RDY_UART2, SEMA_RECEIVE_RDY_UART3,
    SEMA_TRANSMIT_RDY_UART0, SEMA_TRANSMIT_RDY_UART1, SEMA_TRANSMIT_RDY_UART2, SEMA_TRANSMIT_RDY_UART3,
    SEMA_QUEUE_TX0, SEMA_QUEUE_TX1, SEMA_QUEUE_TX2, SEMA_QUEUE_TX3,
    SEMA_RECEIVE_ERROR, SEMA_UART1_RECEIVE_ERROR, SEMA_UART2_RECEIVE_ERROR, SEMA_UART3_RECEIVE_ERROR,
    SEMA_HDTX0_COMPLETE, SEMA_HDTX1_COMPLETE, SEMA_HDTX2_COMPLETE, SEMA_HDTX3_COMPLETE,
    SEMA_FINE_TIMER0, SEMA_FINE_TIMER1, SEMA_FINE_TIMER2, SEMA_FINE_TIMER3,
    SEMA_MBOX_COM1A, SEMA_TIMER_UART_INIT, 0};

bool bLineEnd(BYTE b) { return b == '\r' || b == '\n'; }

// The device first: a reader of the rate finds the line already at it.
void vSetRate(U8 c, U32 u32Baud) {
  s_sControl[c].u32CharacterTime = H_UART_u32SetBaudRate(c, u32Baud);
  s_sControl[c].u32CurrentBaudrate = u32Baud;
}

void vPurge(U8 c) {
  (void)L_QUEUE_Purge(s_aSetup[c].queueTransmit);
  (void)L_QUEUE_Purge(s_aSetup[c].queueReceive);
}

void vFreeRegistrations(U8 c) {
  CONDITIONAL_CHANNEL_LOCK* p = s_sControl[c].pConditionalList;
  s_sControl[c].pConditionalList = nullptr;
  while (p != nullptr) {
    CONDITIONAL_CHANNEL_LOCK* pNext = p->pNext;
    H_MEMORY_vFree(p);
    p = pNext;
  }
}

// Opens the device at its start rate and readies the channel.
void vSetUpChannel(U8 c) {
  const CHANNEL_SETUP& s = s_aSetup[c];
  CHANNEL_CONTROL& ch = s_sControl[c];
  (void)L_QUEUE_DefineSema(s.queueTransmit, s.semaTransmit, QNE);
  (void)L_QUEUE_DefineSema(s.queueReceive, s.semaReceive, QNE);
  ch.taskOwner = 0;
  // Left by an earlier run of the task in this process; its blocks went with
  // the pools it came from.
  ch.pConditionalList = nullptr;
  ch.u32CharacterTime = H_UART_u32Setup(c, s.u32InitialBaudRate, s.bHalfDuplex);
  ch.u32CurrentBaudrate = s.u32InitialBaudRate;
  if (!s.bHalfDuplex) H_UART_vSetMode(c, UART_FULL_DUPLEX);
  vPurge(c);
  ch.bFindInitialCR = TRUE;
  ch.bLastCharCR = FALSE;
  ch.u32Dropped = 0;
}

void vPutReceived(U8 c, U16 u16Element) {
  if (L_QUEUE_Put(s_aSetup[c].queueReceive, &u16Element) != lsSUCCESS) ++s_sControl[c].u32Dropped;
}

// The first registration of the byte on an unowned channel at a line start
// takes the channel; its match byte is the first element the owner reads.
void vClaimByMatch(U8 c, BYTE b, U16 u16Element) {
  for (const CONDITIONAL_CHANNEL_LOCK* p = s_sControl[c].pConditionalList; p != nullptr; p = p->pNext) {
    if (p->cTriggerCharacter == b) {
      (void)L_SEMA_Signal(p->semaNotify);
      vPutReceived(c, u16Element);
      s_sControl[c].taskOwner = p->taskOwner;
      return;
    }
  }
}

void vHandleReceive(U8 c) {
  CHANNEL_CONTROL& ch = s_sControl[c];
  while (DD_UART_bRxCharAvail(c)) {
    const U16 u16Element = H_UART_u16FetchRx(c);
    if (s_bInitPeriod) continue;
    const BYTE b = static_cast<BYTE>(u16Element & 0xFF);
    if (ch.bFindInitialCR) {
      if (bLineEnd(b)) {
        ch.bFindInitialCR = FALSE;
        ch.bLastCharCR = TRUE;
      }
      continue;
    }
    if (ch.taskOwner != 0) {
      vPutReceived(c, u16Element);
    } else if (ch.bLastCharCR) {
      vClaimByMatch(c, b, u16Element);
    }
    ch.bLastCharCR = bLineEnd(b) ? TRUE : FALSE;
  }
}

void vHandleReceiveError(U8 c) {
  CHANNEL_CONTROL& ch = s_sControl[c];
  ch.u32CharacterTime = H_UART_u32Setup(c, ch.u32CurrentBaudrate, s_aSetup[c].bHalfDuplex);
  if (!s_aSetup[c].bHalfDuplex) H_UART_vSetMode(c, UART_FULL_DUPLEX);
  vPurge(c);
  ch.bLastCharCR = FALSE;
  ch.bFindInitialCR = TRUE;
}

// Fine ticks until what is still queued or in the device has left the line.
U32 u32TurnAroundTicks(U8 c) {
  const S32 s32Queued = L_QUEUE_Inquire(s_aSetup[c].queueTransmit);
  const U32 u32Bytes = (s32Queued > 0 ? static_cast<U32>(s32Queued) : 0) + DD_UART_u32FetchTxCount(c);
  return u32Bytes * s_sControl[c].u32CharacterTime / FINE_TICK_US + 1;
}

void vHandleTurnAround(U8 c) {
  if (DD_UART_bIsTxShifterEmpty(c) && L_QUEUE_Inquire(s_aSetup[c].queueTransmit) == 0) {
    H_UART_vSetMode(c, UART_HALF_DUPLEX_RECEIVE);
  } else {
    H_TICK_vSetFineTimer(c, u32TurnAroundTicks(c), nullptr);
  }
}

void vOnChangeBaudRate(MSG_CHANGE_BAUD_RATE* p) {
  const U8 c = p->uart;
  if (c >= UART_CHANNEL_COUNT) {
    p->flag = FALSE;
    return;
  }
  CHANNEL_CONTROL& ch = s_sControl[c];
  const TASK owner = ch.taskOwner;
  if (owner != 0 && owner != p->Generic.msghdr.task) {
    p->flag = FALSE;
    return;
  }
  p->flag = TRUE;
  if (p->baud_rate != ch.u32CurrentBaudrate) vSetRate(c, p->baud_rate);
}

void vOnDisconnect(const MSG_DISCONNECT* p) {
  const U8 c = p->channel;
  if (c >= UART_CHANNEL_COUNT) return;
  CHANNEL_CONTROL& ch = s_sControl[c];
  if (ch.taskOwner == 0 || ch.taskOwner != p->Generic.msghdr.task) return;
  ch.taskOwner = 0;
  vSetRate(c, p->flag ? FORCED_BAUD_RATE : s_aSetup[c].u32InitialBaudRate);
  ch.bFindInitialCR = TRUE;
  ch.bLastCharCR = FALSE;
}

void vOnCapture(MSG_CAPTURE_CHANNEL* p) {
  const U8 c = p->uart;
  if (c >= UART_CHANNEL_COUNT) {
    p->flag = FALSE;
    return;
  }
  CHANNEL_CONTROL& ch = s_sControl[c];
  const TASK sender = p->Generic.msghdr.task;
  const bool bRegistered = ch.pConditionalList != nullptr;
  bool bGranted = false;
  bool bTakes = false;
  if (p->semaphore == UART_TAKE_OUTRIGHT) {
    bGranted = ch.taskOwner == 0 || (ch.taskOwner == sender && !bRegistered);
    bTakes = bGranted;
  } else if (p->semaphore == UART_TAKE_BY_FORCE) {
    bGranted = bTakes = true;
  } else if (ch.taskOwner == 0 || bRegistered) {
    auto* pLock = static_cast<CONDITIONAL_CHANNEL_LOCK*>(H_MEMORY_pvMalloc(sizeof(CONDITIONAL_CHANNEL_LOCK)));
    *pLock = {p->byteMatchCharacter, p->semaphore, sender, ch.pConditionalList};
    ch.pConditionalList = pLock;
    bGranted = true;
  }
  if (bTakes) {
    ch.taskOwner = sender;
    ch.bFindInitialCR = FALSE;
  }
  p->flag = bGranted ? TRUE : FALSE;
}

void vOnShutdown() {
  for (U8 c = 0; c < UART_CHANNEL_COUNT; ++c) {
    H_TICK_vSetFineTimer(c, 0, nullptr);
    H_UART_vShutdown(c);
    s_sControl[c].taskOwner = 0;
    vFreeRegistrations(c);
  }
  s_bShutdown = TRUE;
}

void vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_CHANGE_BAUD_RATE:
      vOnChangeBaudRate(reinterpret_cast<MSG_CHANGE_BAUD_RATE*>(pMsg));
      break;
    case CMD_ID_DISCONNECT:
      vOnDisconnect(reinterpret_cast<MSG_DISCONNECT*>(pMsg));
      break;
    case CMD_ID_CAPTURE_CHANNEL:
      vOnCapture(reinterpret_cast<MSG_CAPTURE_CHANNEL*>(pMsg));
      break;
    case CMD_ID_SHUTDOWN:
      vOnShutdown();
      break;
    default:
      break;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

void vStart() {
  if (H_DATABASE_bUpdateEverythingU32(KEY_TURT, M_COM1A, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    ERROR_error("t_uart", __LINE__, "Somebody else registered the UART Task Mailbox");
    U_RESET_vReset();
  }
  s_bShutdown = FALSE;
  s_bInitPeriod = TRUE;
  for (U8 c = 0; c < UART_CHANNEL_COUNT; ++c) vSetUpChannel(c);
  s_pInitTimer = L_TIMER_Start(nullptr, s_tInitPeriodMs.load(), 0, SEMA_TIMER_UART_INIT);
  if (s_pInitTimer == nullptr) {
    ERROR_error("t_uart", __LINE__, "No TImers");
    U_RESET_vReset();
  }
}

// The channel whose member of a four-semaphore family fired, or -1.
int nChannelOf(SEMA s, SEMA CHANNEL_SETUP::*pMember) {
  for (U8 c = 0; c < UART_CHANNEL_COUNT; ++c) {
    if (s_aSetup[c].*pMember == s) return c;
  }
  return -1;
}

void vServe(SEMA s) {
  if (s == SEMA_MBOX_COM1A) {
    while (void* pv = L_MBOX_Receive(M_COM1A)) vHandleMessage(static_cast<GENERIC_MESSAGE*>(pv));
    return;
  }
  if (s == SEMA_TIMER_UART_INIT) {
    s_bInitPeriod = FALSE;
    (void)L_TIMER_Stop(s_pInitTimer);
    (void)L_TIMER_Release(s_pInitTimer);
    s_pInitTimer = nullptr;
    return;
  }
  int c = nChannelOf(s, &CHANNEL_SETUP::semaReceiveReady);
  if (c >= 0) return vHandleReceive(static_cast<U8>(c));
  if ((c = nChannelOf(s, &CHANNEL_SETUP::semaTransmit)) >= 0 ||
      (c = nChannelOf(s, &CHANNEL_SETUP::semaTransmitReady)) >= 0) {
    return T_UART_vHandleTransmit(static_cast<U8>(c));
  }
  if ((c = nChannelOf(s, &CHANNEL_SETUP::semaReceiveError)) >= 0) return vHandleReceiveError(static_cast<U8>(c));
  if ((c = nChannelOf(s, &CHANNEL_SETUP::semaTransmitComplete)) >= 0) {
    return H_TICK_vSetFineTimer(static_cast<U32>(c), u32TurnAroundTicks(static_cast<U8>(c)), nullptr);
  }
  if ((c = nChannelOf(s, &CHANNEL_SETUP::semaFineTimer)) >= 0) return vHandleTurnAround(static_cast<U8>(c));
  L_TASK_vExitIfTerminated();
}

}  // namespace

QUEUE T_UART_nGetQueue(U8 u8Channel, BOOLEAN bTxNotRx) {
  if (u8Channel >= UART_CHANNEL_COUNT) return -1;
  return bTxNotRx ? s_aSetup[u8Channel].queueTransmit : s_aSetup[u8Channel].queueReceive;
}

BOOLEAN T_UART_bChannelIsOwned(U8 u8Channel) { return T_UART_s32Owner(u8Channel) != 0 ? TRUE : FALSE; }

TASK T_UART_s32Owner(U8 u8Channel) {
  return u8Channel < UART_CHANNEL_COUNT ? s_sControl[u8Channel].taskOwner.load() : 0;
}

U32 T_UART_u32BaudRate(U8 u8Channel) {
  return u8Channel < UART_CHANNEL_COUNT ? s_sControl[u8Channel].u32CurrentBaudrate.load() : 0;
}

U32 T_UART_u32DroppedBytes(U8 u8Channel) {
  return u8Channel < UART_CHANNEL_COUNT ? s_sControl[u8Channel].u32Dropped.load() : 0;
}

BOOLEAN T_UART_bInitialPeriod() { return s_bInitPeriod.load(); }

BOOLEAN T_UART_bRunning() { return s_bRunning.load(); }

void T_UART_vSetInitialPeriod(TICKS tMillis) { s_tInitPeriodMs = tMillis; }

void T_UART_vHandleTransmit(U8 u8Channel) {
  if (u8Channel >= UART_CHANNEL_COUNT) return;
  if (s_bShutdown) {
    vPurge(u8Channel);
    return;
  }
  const CHANNEL_SETUP& s = s_aSetup[u8Channel];
  if (L_QUEUE_Inquire(s.queueTransmit) <= 0) return;
  if (s.bHalfDuplex) H_UART_vSetMode(u8Channel, UART_HALF_DUPLEX_TRANSMIT);
  BYTE b = 0;
  while (L_QUEUE_Get(s.queueTransmit, &b) == lsSUCCESS) H_UART_vPutChar(u8Channel, b);
}

void T_UART_vMain() {
  vStart();
  const RUNNING_MARK mark;  // after the start: the discarding period is already on
  for (;;) {
    L_TASK_vExitIfTerminated();
    vServe(L_SEMA_WaitMultiple(s_aWaitList));
  }
}
