// Generated from the system tables; edit the table, not the code.
#include "g_queues.h"

constexpr QUEUE_PARAM QueueParams[nqueues] = {
    {1, 128},  // Q_TRANSMIT_UART0
    {2, 1050},  // Q_RECEIVE_UART0
    {1, 256},  // Q_TRANSMIT_UART1
    {2, 1024},  // Q_RECEIVE_UART1
    {1, 128},  // Q_TRANSMIT_UART2
    {2, 256},  // Q_RECEIVE_UART2
    {1, 128},  // Q_TRANSMIT_UART3
    {2, 128},  // Q_RECEIVE_UART3
    {2, 64},  // Q_PING
    {4, 256},  // Q_ETHERNET_TX
    {2, 16},  // Q_SOUND
    {2, 1024},  // Q_MSSBCAST_RX
};
static_assert(sizeof(QueueParams) / sizeof(QueueParams[0]) == nqueues);

constexpr const char* str_queues[nqueues + 1] = {
    "",
    "Q_TRANSMIT_UART0",
    "Q_RECEIVE_UART0",
    "Q_TRANSMIT_UART1",
    "Q_RECEIVE_UART1",
    "Q_TRANSMIT_UART2",
    "Q_RECEIVE_UART2",
    "Q_TRANSMIT_UART3",
    "Q_RECEIVE_UART3",
    "Q_PING",
    "Q_ETHERNET_TX",
    "Q_SOUND",
    "Q_MSSBCAST_RX",
};
static_assert(sizeof(str_queues) / sizeof(str_queues[0]) == 13);
