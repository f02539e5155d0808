// Serial port host layer: thin operations over the serial driver.
#include "h_uart.h"

#include "dd_uart.h"

namespace {

U32 u32CharacterTime(U32 u32Baud) { return u32Baud / 10 == 0 ? 0 : 1000000u / (u32Baud / 10); }

struct MODE_ENABLES {
  UART_MODE eMode;
  BOOLEAN bTx;
  BOOLEAN bRx;
};
constexpr MODE_ENABLES s_aModes[] = {
    {UART_OFF, FALSE, FALSE},
    {UART_HALF_DUPLEX_RECEIVE, FALSE, TRUE},
    {UART_HALF_DUPLEX_TRANSMIT, TRUE, FALSE},
    {UART_FULL_DUPLEX, TRUE, TRUE},
};

}  // namespace

U32 H_UART_u32Setup(U8 u8Port, U32 u32Baud, BOOLEAN) {
  DD_UART_vInit(u8Port);
  if (u32Baud != 0) DD_UART_vChangeBaudRate(u8Port, u32Baud);
  DD_UART_vTxRxEnable(u8Port, FALSE, TRUE);
  return u32CharacterTime(u32Baud);
}

U32 H_UART_u32SetBaudRate(U8 u8Port, U32 u32BaudRate) {
  if (u32BaudRate == 0) return 0;
  DD_UART_vChangeBaudRate(u8Port, u32BaudRate);
  return u32CharacterTime(u32BaudRate);
}

void H_UART_vSetMode(U8 u8Port, UART_MODE mode) {
  for (const MODE_ENABLES& m : s_aModes) {
    if (m.eMode == mode) {
      DD_UART_vTxRxEnable(u8Port, m.bTx, m.bRx);
      return;
    }
  }
}

U16 H_UART_u16FetchRx(U8 u8Port) { return DD_UART_u8Getch(u8Port); }

void H_UART_vPutChar(U8 u8Port, BYTE c) {
  while (!DD_UART_bTxBufferEmpty(u8Port)) {
  }
  DD_UART_vSendByte(u8Port, c);
}

void H_UART_vShutdown(U8 u8Port) { DD_UART_vKill(u8Port); }
