// Generated from the system tables; edit the table, not the code.
#pragma once

#include "l_types.h"

constexpr QUEUE Q_TRANSMIT_UART0 = 1;
constexpr QUEUE Q_RECEIVE_UART0 = 2;
constexpr QUEUE Q_TRANSMIT_UART1 = 3;
constexpr QUEUE Q_RECEIVE_UART1 = 4;
constexpr QUEUE Q_TRANSMIT_UART2 = 5;
constexpr QUEUE Q_RECEIVE_UART2 = 6;
constexpr QUEUE Q_TRANSMIT_UART3 = 7;
constexpr QUEUE Q_RECEIVE_UART3 = 8;
constexpr QUEUE Q_PING = 9;
constexpr QUEUE Q_ETHERNET_TX = 10;
constexpr QUEUE Q_SOUND = 11;
constexpr QUEUE Q_MSSBCAST_RX = 12;

struct QUEUE_PARAM {
  U32 QParamWidth;
  U32 QParamDepth;
};

extern const QUEUE_PARAM QueueParams[nqueues];
extern const char* const str_queues[nqueues + 1];
