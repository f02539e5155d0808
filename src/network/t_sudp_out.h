// UDP send task (task 56, mailbox 58): sends the messages that the GMSG layer
// hands it (MSG_SUDP_OUT_SEND) to a multicast group or address, whole or cut
// into the 1,040-byte parts of the multi-packet transport, from one socket
// that sends multicast through the unit's own address with loopback off.
#pragma once

#include <netinet/in.h>

#include "runtime/u_gmsg.h"

void T_SUDP_OUT_vMain();

// The task's steps: its socket (after the address is ready), one request
// (released, its body freed). For tests and the benchmark.
void T_SUDP_OUT_vInit();
void T_SUDP_OUT_vHandleMessage(GENERIC_MESSAGE* pMsg);
// Cuts one message into parts of one sequence number and sends them; 0.
S32 T_SUDP_OUT_s32SudpSend(const U8* message, U32 len, U32 messageSequenceNumber, int udpSocket,
                           const sockaddr_in* destAddr);
// For tests: the socket closed, the sequence counter back to 0, sending on.
void T_SUDP_OUT_vReset();
