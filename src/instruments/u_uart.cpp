// Requests to the channel task, built in the caller's thread from the block
// pools and sent without waiting; the channel task frees them.
#include "instruments/u_uart.h"

#include "generated/g_tasks.h"
#include "generated/keys/g_keys_instruments.h"
#include "instruments/t_uart.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_queue.h"
#include "runtime/l_task.h"

namespace {

constexpr PRIORITY REQUEST_PRIORITY = 3;
// A full transmit queue is looked at again this often while the channel task drains it.
constexpr TICKS TRANSMIT_RETRY_MS = 100;

// The channel task's mailbox, when it is published and valid.
BOOLEAN bMailbox(MBOX* pMbox) {
  U32 u32 = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_TURT, &u32, &bValid) || !bValid) return FALSE;
  *pMbox = static_cast<MBOX>(u32);
  return TRUE;
}

template <typename MSG, typename FILL>
BOOLEAN bSend(U8 u8Port, CMD_ID eCmd, FILL fnFill) {
  MBOX mbox = 0;
  if (u8Port >= UART_CHANNEL_COUNT || !bMailbox(&mbox)) return FALSE;
  auto* p = static_cast<MSG*>(H_MEMORY_pvMalloc(sizeof(MSG)));
  *p = MSG{};
  p->Generic.Cmd = eCmd;
  fnFill(*p);
  if (L_MBOX_Send(mbox, p, REQUEST_PRIORITY, 0) != lsSUCCESS) {
    H_MEMORY_vFree(p);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOLEAN U_UART_bAllocateChannel(U8 u8Port) { return U_UART_bRegisterForChannel(u8Port, 0, UART_TAKE_OUTRIGHT); }

BOOLEAN U_UART_bRegisterForChannel(U8 u8Port, BYTE byteMatchChar, SEMA semaphore) {
  return bSend<MSG_CAPTURE_CHANNEL>(u8Port, CMD_ID_CAPTURE_CHANNEL, [&](MSG_CAPTURE_CHANNEL& m) {
    m.uart = u8Port;
    m.byteMatchCharacter = byteMatchChar;
    m.semaphore = semaphore;
  });
}

BOOLEAN U_UART_bReleaseChannel(U8 u8Port, BOOLEAN bForce4800) {
  return bSend<MSG_DISCONNECT>(u8Port, CMD_ID_DISCONNECT, [&](MSG_DISCONNECT& m) {
    m.channel = u8Port;
    m.flag = bForce4800;
  });
}

BOOLEAN U_UART_bChangeBaudRate(U8 u8Port, U32 u32BaudRate) {
  return bSend<MSG_CHANGE_BAUD_RATE>(u8Port, CMD_ID_CHANGE_BAUD_RATE, [&](MSG_CHANGE_BAUD_RATE& m) {
    m.baud_rate = u32BaudRate;
    m.uart = u8Port;
  });
}

BOOLEAN U_UART_bTransmitData(U8 u8Port, const char* pcData, int nSize) {
  const QUEUE q = T_UART_nGetQueue(u8Port, TRUE);
  if (q < 0) return FALSE;
  const bool bChannelTask = L_TASK_GetMyID() == UARTTASK;
  for (int i = 0; i < nSize; ++i) {
    const BYTE b = static_cast<BYTE>(pcData[i]);
    if (bChannelTask) {
      // The channel task cannot wait for itself: it sends what is queued.
      while (L_QUEUE_Put(q, &b) == -lsQUEUE_FULL) T_UART_vHandleTransmit(u8Port);
    } else {
      // Every put signals the channel task, which empties the queue; a
      // writer that finds it full waits for room.
      while (L_QUEUE_PutWaitTicks(q, &b, TRANSMIT_RETRY_MS) == -lsQUEUE_FULL) {
      }
    }
  }
  return TRUE;
}
