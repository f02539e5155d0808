// Serial port host layer: the operations the UART task uses (set-up, speed,
// direction, fetch and put a byte, shut down), over the serial driver.
#pragma once

#include "runtime/l_types.h"

enum UART_MODE {
  UART_OFF = 1,
  UART_HALF_DUPLEX_RECEIVE = 2,
  UART_HALF_DUPLEX_TRANSMIT = 3,
  UART_FULL_DUPLEX = 4,
};

// Opens and configures the port, sets the speed unless 0, transmit off and
// receive on; the character time in microseconds (ten bits a character), 0
// for a speed of 0.
U32 H_UART_u32Setup(U8 u8Port, U32 u32Baud, BOOLEAN bHalfDuplex);
U32 H_UART_u32SetBaudRate(U8 u8Port, U32 u32BaudRate);
void H_UART_vSetMode(U8 u8Port, UART_MODE mode);
[[nodiscard]] U16 H_UART_u16FetchRx(U8 u8Port);
void H_UART_vPutChar(U8 u8Port, BYTE c);
void H_UART_vShutdown(U8 u8Port);
