// Requests to the channel task that owns the four serial channels: take a
// channel outright or by force, leave a match byte that claims it for the
// first line beginning with that byte, release it, change its rate, and send
// bytes through its transmit queue. Any task may call them; each request
// goes to the channel task's mailbox (published under TURT) and is served in
// mailbox order, so TRUE only means that the request is on its way.
#pragma once

#include "runtime/l_mbox.h"
#include "runtime/l_types.h"

constexpr U8 UART_CHANNEL_COUNT = 4;

// The capture message's semaphore: 0 takes the channel outright, -1 by force;
// any other value is the semaphore a match byte's claim signals.
constexpr SEMA UART_TAKE_OUTRIGHT = 0;
constexpr SEMA UART_TAKE_BY_FORCE = -1;

// The three requests; the channel task writes flag before it releases the
// message, so a sender that waits for the acknowledgement can read it.
struct MSG_CHANGE_BAUD_RATE {
  GENERIC_MESSAGE Generic;  // CMD_ID_CHANGE_BAUD_RATE
  U32 baud_rate;
  U8 uart;
  BOOLEAN flag;  // granted
};
struct MSG_DISCONNECT {
  GENERIC_MESSAGE Generic;  // CMD_ID_DISCONNECT
  U8 channel;
  BOOLEAN flag;  // leave the channel at 4800 baud instead of its initial rate
};
struct MSG_CAPTURE_CHANNEL {
  GENERIC_MESSAGE Generic;  // CMD_ID_CAPTURE_CHANNEL
  U8 uart;
  BYTE byteMatchCharacter;
  SEMA semaphore;
  BOOLEAN flag;  // granted
};

// FALSE for a channel above 3 or while the channel task's mailbox is unknown.
[[nodiscard]] BOOLEAN U_UART_bAllocateChannel(U8 u8Port);
// A match byte with its semaphore, or with UART_TAKE_BY_FORCE the channel
// itself (byteMatchChar ignored).
[[nodiscard]] BOOLEAN U_UART_bRegisterForChannel(U8 u8Port, BYTE byteMatchChar, SEMA semaphore);
[[nodiscard]] BOOLEAN U_UART_bReleaseChannel(U8 u8Port, BOOLEAN bForce4800);
[[nodiscard]] BOOLEAN U_UART_bChangeBaudRate(U8 u8Port, U32 u32BaudRate);
// Queues nSize bytes for sending, waiting while the queue is full; returns
// once every byte is queued. FALSE only for a channel above 3.
BOOLEAN U_UART_bTransmitData(U8 u8Port, const char* pcData, int nSize);
