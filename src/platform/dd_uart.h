// Serial port driver: the four ports of the board (0 /dev/ttyS0, 1
// /dev/ttyS1 read-only, 2 /dev/ttySC0, 3 /dev/ttySC1) in raw mode, one reader
// thread per port filling a 256-byte receive ring and signalling the port's
// receive semaphore once per byte, and byte-at-a-time writes. Only the UART
// task calls it (through h_uart). The ring has one producer (the reader) and
// one consumer (the UART task): only the reader moves putidx, only the
// consumer moves getidx.
#pragma once

#include <pthread.h>

#include <atomic>

#include "runtime/l_types.h"

constexpr U32 DD_UART_NUM_PORTS = 4;
constexpr U32 DD_UART_RING_SIZE = 256;

typedef struct UART_INFO_STD {
  const char* dev_name;
  int dev_handle;  // 0 or less: not open
  SEMA receive_sema;
  BOOLEAN xmit_enable;
  std::atomic<pthread_t> uart_read_thread;  // 0 while no reader runs; the reader clears it as it ends
  std::atomic<U32> getidx;
  std::atomic<U32> putidx;
  volatile U8 qbuffer[DD_UART_RING_SIZE];
} UART_INFO;

typedef struct XLAT_BAUD_STD {
  int baudrate;
  int baudbits;
} XLAT_BAUD;

void DD_UART_vInit(U8 u8Port);
void DD_UART_vChangeBaudRate(U8 u8Port, U32 u32BaudRate);
void DD_UART_vTxRxEnable(U8 u8Port, BOOLEAN bTxEnable, BOOLEAN bRxEnable);
void DD_UART_vSendByte(U8 u8Port, U8 u8Data);
// 0xFF for an empty ring or a bad port; test DD_UART_bRxCharAvail first.
[[nodiscard]] U8 DD_UART_u8Getch(U8 u8Port);
[[nodiscard]] BOOLEAN DD_UART_bRxCharAvail(U8 u8Port);
void DD_UART_vKill(U8 u8Port);
[[nodiscard]] U32 DD_UART_u32FetchTxCount(U8 u8Port);
[[nodiscard]] BOOLEAN DD_UART_bIsTxShifterEmpty(U8 u8Port);
[[nodiscard]] BOOLEAN DD_UART_bTxComplete(U8 u8Port);
[[nodiscard]] U8 DD_UART_u8GetRxStatus(U8 u8Port);
[[nodiscard]] U32 DD_UART_u32ReadReceiveError(U8 u8Port);
[[nodiscard]] BOOLEAN DD_UART_bTxBufferEmpty(U8 u8Port);
[[nodiscard]] BOOLEAN DD_UART_bIsRxIntEnabled(U8 u8Port);

// For tests: the port's descriptor (0 or less when closed) and whether its
// reader thread runs.
[[nodiscard]] int DD_UART_nHandle(U8 u8Port);
[[nodiscard]] BOOLEAN DD_UART_bReaderRunning(U8 u8Port);
// Bytes waiting in the port's receive ring.
[[nodiscard]] U32 DD_UART_u32RxCount(U8 u8Port);
