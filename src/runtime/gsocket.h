// Thin layer over BSD sockets for the message layer and other network code:
// non-blocking TCP listen, accept and connect, UDP datagrams and broadcast,
// non-consuming peeks, and the unit's own IPv4 and MAC address. Addresses are
// kept as the socket calls return them (network byte order), ports as plain
// host-order numbers.
#pragma once

#include <netinet/in.h>

#include "l_types.h"

struct GSOCKET_ADDRESS {
  U32 u32Address;  // IPv4, network byte order
  U32 u32Port;     // host order
  U32 u32Unused1;
  U32 u32Unused2;
};

struct GSOCKET {
  int nSocket;
  GSOCKET_ADDRESS Address;
  int nBacklog;
  BOOLEAN bListen;
  BOOLEAN bNonBlocking;
};

union GMSG_OBJECT {
  GSOCKET Socket;
};

[[nodiscard]] BOOLEAN GSOCKET_bCreate(GSOCKET* pSocket, U32 u32Address, U16 u16Port, BOOLEAN bListen, int nBacklog,
                                      BOOLEAN bNonBlocking);
[[nodiscard]] BOOLEAN GSOCKET_bCreateUdp(GSOCKET* pSocket, U32 u32Address, U16 u16Port, BOOLEAN bListen,
                                         int nBacklog, BOOLEAN bNonBlocking);
[[nodiscard]] BOOLEAN GSOCKET_bOpenSocket(int* pSocket, struct sockaddr_in* pSockAddr, const char* hostname,
                                          U32 u32IPaddress, U16 u16PortNumber, BOOLEAN bSetLinger, BOOLEAN bUdp);
// Connects to pSocket->Address within 250 ms; TRUE only when the connection
// was established (the socket's pending error is zero). A failure closes the
// descriptor.
[[nodiscard]] BOOLEAN GSOCKET_bConnect(GSOCKET* pSocket);
// Before connecting: the connection goes out from this local address (any
// port); 0 leaves the choice to the system. FALSE when it cannot be bound.
[[nodiscard]] BOOLEAN GSOCKET_bBindLocal(GSOCKET* pSocket, U32 u32Address);
// FALSE with errno EAGAIN (not logged) when no connection is pending.
[[nodiscard]] BOOLEAN GSOCKET_bAccept(GSOCKET* pListenSocket, GSOCKET* pConnectSocket, BOOLEAN bNonBlocking);
BOOLEAN GSOCKET_bClose(GSOCKET* pSocket);
// Bytes sent; 0 when the socket would block; -1 on error.
[[nodiscard]] int GSOCKET_nSend(GSOCKET* pSocket, const void* pData, int nDataLength);
// Bytes read; 0 when nothing is waiting or at end of stream; -1 on error.
[[nodiscard]] int GSOCKET_nReceive(GSOCKET* pSocket, void* pData, int nMaxData);
// Reads without waiting: bytes read, 0 at end of stream, GSOCKET_WOULD_BLOCK
// when nothing is waiting, -1 on error (logged). Unlike GSOCKET_nReceive it
// tells a peer that has closed from one that has not sent yet.
constexpr int GSOCKET_WOULD_BLOCK = -2;
[[nodiscard]] int GSOCKET_nReceiveNoWait(GSOCKET* pSocket, void* pData, int nMaxData);
// The same into the buffers in order (at most their total), in one call.
[[nodiscard]] int GSOCKET_nReceiveVectorNoWait(GSOCKET* pSocket, struct iovec* pIov, int nIov);
[[nodiscard]] int GSOCKET_nReceiveFrom(GSOCKET* pSocket, void* pData, int nMaxData);
// Non-blocking, non-consuming peeks: the result of recv (0 at end of stream,
// -1 with errno EAGAIN when nothing is waiting).
[[nodiscard]] int GSOCKET_nDataAvailable(GSOCKET* pSocket, void* pData, int nMaxData);
[[nodiscard]] int GSOCKET_nDataAvailableUdp(GSOCKET* pSocket, void* pData, int nMaxData);
BOOLEAN GSOCKET_bSetBroadcastOptions(GSOCKET* pSocket);
// Sends small writes at once instead of holding them for the peer's
// acknowledgement of earlier data; always TRUE.
BOOLEAN GSOCKET_bSetNoDelay(GSOCKET* pSocket);
[[nodiscard]] BOOLEAN GSOCKET_bGetLocalAddress(U32* pu32Address, const char* pDevice);
[[nodiscard]] BOOLEAN GSOCKET_bGetMacAddress(U8* pcMacAddress, const char* pDevice);

// The unit's own address for the message layer: that of "eth0", then of its
// ":avahi" alias, as the host interface layer answers ($TOLVEX_NET_ADDR on
// loopback runs, else the interface $TOLVEX_NET_IF, default "eth0").
[[nodiscard]] BOOLEAN GSOCKET_bGetUnitAddress(U32* pu32Address);
