// Channel task: owns the four serial devices, moves received bytes into each
// channel's receive queue and queued bytes out to the device, and lends each
// channel to one task at a time, outright or to the first line that begins
// with a byte some task registered. Requests come through u_uart.h.
#pragma once

#include "runtime/l_mbox.h"
#include "runtime/l_types.h"

// One match-byte registration, from the block pools; newest first.
struct CONDITIONAL_CHANNEL_LOCK {
  BYTE cTriggerCharacter;
  SEMA semaNotify;  // signalled when the byte claims the channel
  TASK taskOwner;   // the task that registered
  CONDITIONAL_CHANNEL_LOCK* pNext;
};

// A receive-queue element: the byte in the low 8 bits; bits 8 to 11 carry
// device receive errors (never set by this board's devices).
constexpr U16 UART_RX_STATUS_MASK = 0x0F00;

// The channel's transmit (TRUE) or receive queue; -1 for a channel above 3.
[[nodiscard]] QUEUE T_UART_nGetQueue(U8 u8Channel, BOOLEAN bTxNotRx);
[[nodiscard]] BOOLEAN T_UART_bChannelIsOwned(U8 u8Channel);
void T_UART_vMain();  // task entry; never returns

// Sends what the channel's transmit queue holds; the channel task's own
// handling, which U_UART_bTransmitData runs when the channel task itself
// finds the queue full.
void T_UART_vHandleTransmit(U8 u8Channel);

// Readable from any thread, for diagnostics and tests: the owner (0 none),
// the rate the device runs at, bytes lost to a full receive queue, and
// whether the task still discards everything after its start.
[[nodiscard]] TASK T_UART_s32Owner(U8 u8Channel);
[[nodiscard]] U32 T_UART_u32BaudRate(U8 u8Channel);
[[nodiscard]] U32 T_UART_u32DroppedBytes(U8 u8Channel);
[[nodiscard]] BOOLEAN T_UART_bInitialPeriod();
// TRUE from the task's start until its thread has ended.
[[nodiscard]] BOOLEAN T_UART_bRunning();
// Tests: the length of the discarding period after start (800 ms), taken at
// the next start of the task.
void T_UART_vSetInitialPeriod(TICKS tMillis);
