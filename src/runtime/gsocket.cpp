// Sockets for the message layer. Stateless; every failure is logged and
// returned as a plain result. A descriptor is used by one thread at a time
// through the callers' own locking.
#include "gsocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "l_log.h"
#include "platform/host/h_netif.h"
#include "platform/u_reset.h"
#include "runtime_error.h"

namespace {

constexpr int CONNECT_TIMEOUT_MS = 250;

BOOLEAN GSOCKET_bSetNonBlocking(GSOCKET* pSocket, BOOLEAN bNonBlocking) {
  int nFlags = fcntl(pSocket->nSocket, F_GETFL, 0);
  if (nFlags < 0) nFlags = 0;
  nFlags = bNonBlocking ? (nFlags | O_NONBLOCK) : (nFlags & ~O_NONBLOCK);
  if (fcntl(pSocket->nSocket, F_SETFL, nFlags) < 0) {
    log_me("GSOCKET_bSetNonBlocking: error setting O_NONBLOCK");
    return FALSE;
  }
  pSocket->bNonBlocking = bNonBlocking;
  return TRUE;
}

void vFillSockAddr(struct sockaddr_in* p, U32 u32Address, U32 u32Port) {
  memset(p, 0, sizeof *p);
  p->sin_family = AF_INET;
  p->sin_addr.s_addr = u32Address;
  p->sin_port = htons(static_cast<U16>(u32Port));
}

BOOLEAN bInterfaceRequest(const char* pDevice, unsigned long ulRequest, struct ifreq* pReq) {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return FALSE;
  memset(pReq, 0, sizeof *pReq);
  strncpy(pReq->ifr_name, pDevice, IFNAMSIZ - 1);  // at most 15 characters
  pReq->ifr_addr.sa_family = AF_INET;
  const int r = ioctl(s, ulRequest, pReq);
  close(s);
  return r == 0 ? TRUE : FALSE;
}

BOOLEAN bCreateCommon(GSOCKET* pSocket, U32 u32Address, U16 u16Port, BOOLEAN bListen, int nBacklog,
                      BOOLEAN bNonBlocking, BOOLEAN bUdp) {
  const char* pcName = bUdp ? "GSOCKET_bCreateUdp" : "GSOCKET_bCreate";
  pSocket->nSocket = -1;
  pSocket->Address = {u32Address, u16Port, 0, 0};
  pSocket->nBacklog = nBacklog;
  pSocket->bListen = bListen;
  pSocket->bNonBlocking = bNonBlocking;
  struct sockaddr_in sa;
  if (!GSOCKET_bOpenSocket(&pSocket->nSocket, &sa, nullptr, u32Address, u16Port, FALSE, bUdp)) {
    log_me("%s: Error creating socket", pcName);
    return FALSE;
  }
  if (bListen) {
    if (bind(pSocket->nSocket, reinterpret_cast<struct sockaddr*>(&sa), sizeof sa) < 0) {
      log_me("%s: Error binding socket", pcName);
      close(pSocket->nSocket);
      pSocket->nSocket = -1;
      return FALSE;
    }
    if (!bUdp && listen(pSocket->nSocket, nBacklog) < 0) {
      log_me("%s: Error listening on socket", pcName);
      close(pSocket->nSocket);
      pSocket->nSocket = -1;
      return FALSE;
    }
  }
  (void)GSOCKET_bSetNonBlocking(pSocket, bNonBlocking);
  return TRUE;
}

}  // namespace

BOOLEAN GSOCKET_bOpenSocket(int* pSocket, struct sockaddr_in* pSockAddr, const char* hostname, U32 u32IPaddress,
                            U16 u16PortNumber, BOOLEAN bSetLinger, BOOLEAN bUdp) {
  const int s = socket(AF_INET, bUdp ? SOCK_DGRAM : SOCK_STREAM, 0);
  if (s < 0) return FALSE;
  const int nOne = 1;
  if (!bUdp) (void)setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &nOne, sizeof nOne);
  (void)setsockopt(s, SOL_SOCKET, SO_KEEPALIVE, &nOne, sizeof nOne);
  if (bSetLinger) {
    const struct linger l = {1, 0};
    (void)setsockopt(s, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  }
  if (pSockAddr) {
    vFillSockAddr(pSockAddr, u32IPaddress, u16PortNumber);
    if (hostname) {
      struct hostent* pHost = gethostbyname(hostname);
      if (!pHost || pHost->h_addrtype != AF_INET || !pHost->h_addr_list[0]) {
        log_me("gethostbyname(): %s", strerror(errno));
        close(s);
        return FALSE;
      }
      pSockAddr->sin_family = static_cast<sa_family_t>(pHost->h_addrtype);
      memcpy(&pSockAddr->sin_addr, pHost->h_addr_list[0], sizeof pSockAddr->sin_addr);
    }
  }
  *pSocket = s;
  return TRUE;
}

BOOLEAN GSOCKET_bCreate(GSOCKET* pSocket, U32 u32Address, U16 u16Port, BOOLEAN bListen, int nBacklog,
                        BOOLEAN bNonBlocking) {
  return bCreateCommon(pSocket, u32Address, u16Port, bListen, nBacklog, bNonBlocking, FALSE);
}

BOOLEAN GSOCKET_bCreateUdp(GSOCKET* pSocket, U32 u32Address, U16 u16Port, BOOLEAN bListen, int nBacklog,
                           BOOLEAN bNonBlocking) {
  return bCreateCommon(pSocket, u32Address, u16Port, bListen, nBacklog, bNonBlocking, TRUE);
}

BOOLEAN GSOCKET_bBindLocal(GSOCKET* pSocket, U32 u32Address) {
  if (u32Address == 0) return TRUE;
  struct sockaddr_in sa;
  vFillSockAddr(&sa, u32Address, 0);
  return bind(pSocket->nSocket, reinterpret_cast<struct sockaddr*>(&sa), sizeof sa) == 0 ? TRUE : FALSE;
}

BOOLEAN GSOCKET_bConnect(GSOCKET* pSocket) {
  if (pSocket->bListen) {
    ERROR_error("gsocket.cpp", 369, "GSOCKET_bConnect: connect on listening socket");
    U_RESET_vReset();
  }
  struct sockaddr_in sa;
  vFillSockAddr(&sa, pSocket->Address.u32Address, pSocket->Address.u32Port);
  BOOLEAN bOk = FALSE;
  int r;
  do {
    r = connect(pSocket->nSocket, reinterpret_cast<struct sockaddr*>(&sa), sizeof sa);
  } while (r < 0 && errno == EINTR);
  if (r == 0) {
    bOk = TRUE;
  } else if (errno == EINPROGRESS) {
    // poll, not select: the descriptor may be 1024 or above.
    struct pollfd p = {pSocket->nSocket, POLLOUT, 0};
    int nPoll;
    do {
      nPoll = poll(&p, 1, CONNECT_TIMEOUT_MS);
    } while (nPoll < 0 && errno == EINTR);
    if (nPoll <= 0) {
      log_me("GSOCKET_bConnect: select returns ret=%d (errno=%d)\r\n", nPoll, nPoll < 0 ? errno : 0);
    } else {
      // Writable means the attempt ended: it succeeded only without a pending error.
      int nErr = 0;
      socklen_t nLen = sizeof nErr;
      if (getsockopt(pSocket->nSocket, SOL_SOCKET, SO_ERROR, &nErr, &nLen) == 0 && nErr == 0 &&
          !(p.revents & (POLLERR | POLLHUP)))
        bOk = TRUE;
    }
  }
  if (!bOk) {
    log_me("GSOCKET_bConnect: socket connect failure");
    close(pSocket->nSocket);
    pSocket->nSocket = -1;
  }
  return bOk;
}

BOOLEAN GSOCKET_bAccept(GSOCKET* pListenSocket, GSOCKET* pConnectSocket, BOOLEAN bNonBlocking) {
  if (!pListenSocket->bListen) {
    ERROR_error("gsocket.cpp", 329, "GSOCKET_bAccept: accept on non-listening socket");
    U_RESET_vReset();
  }
  struct sockaddr_in sa;
  socklen_t nLen = sizeof sa;
  int s;
  do {
    s = accept(pListenSocket->nSocket, reinterpret_cast<struct sockaddr*>(&sa), &nLen);
  } while (s < 0 && errno == EINTR);
  if (s < 0) {
    // Nothing pending is no failure: a listener drains its queue until then.
    const int nErr = errno;
    if (nErr != EAGAIN && nErr != EWOULDBLOCK) log_me("GSOCKET_bAccept: socket accept failure\n");
    errno = nErr;
    return FALSE;
  }
  pConnectSocket->nSocket = s;
  pConnectSocket->Address = {sa.sin_addr.s_addr, ntohs(sa.sin_port), 0, 0};
  pConnectSocket->nBacklog = 0;
  pConnectSocket->bListen = FALSE;
  (void)GSOCKET_bSetNonBlocking(pConnectSocket, bNonBlocking);
  const int nOne = 1;
  (void)setsockopt(s, SOL_SOCKET, SO_KEEPALIVE, &nOne, sizeof nOne);
  return TRUE;
}

BOOLEAN GSOCKET_bClose(GSOCKET* pSocket) {
  if (pSocket->nSocket < 0) return TRUE;
  // A thread still polling the descriptor would keep the socket alive past
  // close: a listening port would stay taken and a peer would see no end.
  (void)shutdown(pSocket->nSocket, SHUT_RDWR);
  const int r = close(pSocket->nSocket);
  pSocket->nSocket = -1;
  if (r < 0) {
    log_me("GSOCKET_bClose: error closing socket");
    return FALSE;
  }
  return TRUE;
}

int GSOCKET_nSend(GSOCKET* pSocket, const void* pData, int nDataLength) {
  ssize_t n;
  do {
    n = send(pSocket->nSocket, pData, static_cast<size_t>(nDataLength), MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    log_me("GSOCKET_bSend: socket send failure");
    return -1;
  }
  return static_cast<int>(n);
}

int GSOCKET_nReceive(GSOCKET* pSocket, void* pData, int nMaxData) {
  ssize_t n;
  do {
    n = recv(pSocket->nSocket, pData, static_cast<size_t>(nMaxData), 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    log_me("GSOCKET_nReceive: socket receive failure");
    return -1;
  }
  return static_cast<int>(n);
}

int GSOCKET_nReceiveNoWait(GSOCKET* pSocket, void* pData, int nMaxData) {
  ssize_t n;
  do {
    n = recv(pSocket->nSocket, pData, static_cast<size_t>(nMaxData), MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) return GSOCKET_WOULD_BLOCK;
    log_me("GSOCKET_nReceive: socket receive failure");
    return -1;
  }
  return static_cast<int>(n);
}

int GSOCKET_nReceiveVectorNoWait(GSOCKET* pSocket, struct iovec* pIov, int nIov) {
  msghdr m{};
  m.msg_iov = pIov;
  m.msg_iovlen = static_cast<size_t>(nIov);
  ssize_t n;
  do {
    n = recvmsg(pSocket->nSocket, &m, MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) return GSOCKET_WOULD_BLOCK;
    log_me("GSOCKET_nReceive: socket receive failure");
    return -1;
  }
  return static_cast<int>(n);
}

int GSOCKET_nReceiveFrom(GSOCKET* pSocket, void* pData, int nMaxData) {
  ssize_t n;
  do {
    n = recvfrom(pSocket->nSocket, pData, static_cast<size_t>(nMaxData), 0, nullptr, nullptr);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    log_me("GSOCKET_nReceiveFrom: socket receive failure");
    return -1;
  }
  return static_cast<int>(n);
}

int GSOCKET_nDataAvailable(GSOCKET* pSocket, void* pData, int nMaxData) {
  ssize_t n;
  do {
    n = recv(pSocket->nSocket, pData, static_cast<size_t>(nMaxData), MSG_PEEK | MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  return static_cast<int>(n);
}

int GSOCKET_nDataAvailableUdp(GSOCKET* pSocket, void* pData, int nMaxData) {
  ssize_t n;
  do {
    n = recvfrom(pSocket->nSocket, pData, static_cast<size_t>(nMaxData), MSG_PEEK | MSG_DONTWAIT, nullptr, nullptr);
  } while (n < 0 && errno == EINTR);
  return static_cast<int>(n);
}

BOOLEAN GSOCKET_bSetBroadcastOptions(GSOCKET* pSocket) {
  const int nOne = 1;
  (void)setsockopt(pSocket->nSocket, SOL_SOCKET, SO_BROADCAST, &nOne, sizeof nOne);
  return TRUE;
}

BOOLEAN GSOCKET_bSetNoDelay(GSOCKET* pSocket) {
  const int nOne = 1;
  (void)setsockopt(pSocket->nSocket, IPPROTO_TCP, TCP_NODELAY, &nOne, sizeof nOne);
  return TRUE;
}

BOOLEAN GSOCKET_bGetLocalAddress(U32* pu32Address, const char* pDevice) {
  struct ifreq req;
  if (!bInterfaceRequest(pDevice, SIOCGIFADDR, &req)) return FALSE;
  *pu32Address = reinterpret_cast<struct sockaddr_in*>(&req.ifr_addr)->sin_addr.s_addr;
  return TRUE;
}

BOOLEAN GSOCKET_bGetMacAddress(U8* pcMacAddress, const char* pDevice) {
  struct ifreq req;
  if (!bInterfaceRequest(pDevice, SIOCGIFHWADDR, &req)) return FALSE;
  memcpy(pcMacAddress, req.ifr_hwaddr.sa_data, 6);
  return TRUE;
}

BOOLEAN GSOCKET_bGetUnitAddress(U32* pu32Address) {
  H_NETIF_STATE s{};
  if ((H_NETIF_bQuery("eth0", &s) && s.bAddress) || (H_NETIF_bQuery("eth0:avahi", &s) && s.bAddress)) {
    *pu32Address = s.u32Address;
    return TRUE;
  }
  return FALSE;
}
