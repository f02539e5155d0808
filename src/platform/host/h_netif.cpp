// Interface queries: one datagram socket per query, SIOCGIFFLAGS and
// SIOCGIFADDR; the loopback variables answer in place of the interface.
#include "platform/host/h_netif.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* BOARD_INTERFACE = "eth0";

const char* pcEnv(const char* pcName) {
  const char* pc = getenv(pcName);
  return pc != nullptr && *pc != '\0' ? pc : nullptr;
}

// The variable that stands for a board name on loopback runs, or null.
const char* pcLoopbackVariable(const char* pcName) {
  if (strcmp(pcName, BOARD_INTERFACE) == 0) return "TOLVEX_NET_ADDR";
  if (strcmp(pcName, "eth0:serv") == 0) return "TOLVEX_NET_SERV_ADDR";
  return nullptr;
}

bool bRequest(int fd, const char* pcHost, unsigned long ulRequest, ifreq* pReq) {
  memset(pReq, 0, sizeof *pReq);
  (void)snprintf(pReq->ifr_name, sizeof pReq->ifr_name, "%s", pcHost);
  pReq->ifr_addr.sa_family = AF_INET;
  return ioctl(fd, ulRequest, pReq) == 0;
}

}  // namespace

BOOLEAN H_NETIF_bHostName(const char* pcName, char* pcOut, U32 u32Out) {
  if (pcName == nullptr || pcOut == nullptr || u32Out == 0) return FALSE;
  const char* pcIf = pcEnv("TOLVEX_NET_IF");
  const size_t nBoard = strlen(BOARD_INTERFACE);
  int n = 0;
  if (pcIf != nullptr && strncmp(pcName, BOARD_INTERFACE, nBoard) == 0 &&
      (pcName[nBoard] == '\0' || pcName[nBoard] == ':')) {
    n = snprintf(pcOut, u32Out, "%s%s", pcIf, pcName + nBoard);
  } else {
    n = snprintf(pcOut, u32Out, "%s", pcName);
  }
  return n >= 0 && static_cast<U32>(n) < u32Out ? TRUE : FALSE;
}

BOOLEAN H_NETIF_bQuery(const char* pcName, H_NETIF_STATE* pState) {
  if (pState == nullptr) return FALSE;
  *pState = {};
  if (pcName == nullptr) return FALSE;
  if (const char* pcVariable = pcLoopbackVariable(pcName); pcVariable != nullptr) {
    if (const char* pcAddress = pcEnv(pcVariable); pcAddress != nullptr) {
      in_addr a{};
      if (inet_pton(AF_INET, pcAddress, &a) != 1) return FALSE;
      *pState = {TRUE, TRUE, TRUE, a.s_addr};
      return TRUE;
    }
  }
  char acHost[IFNAMSIZ];
  if (!H_NETIF_bHostName(pcName, acHost, sizeof acHost)) return FALSE;
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return FALSE;
  ifreq req;
  // An alias has no flags of its own: the query answers with its interface's.
  const bool bExists = bRequest(fd, acHost, SIOCGIFFLAGS, &req);
  if (bExists) {
    pState->bUp = (req.ifr_flags & IFF_UP) != 0 ? TRUE : FALSE;
    pState->bRunning = (req.ifr_flags & IFF_RUNNING) != 0 ? TRUE : FALSE;
    if (bRequest(fd, acHost, SIOCGIFADDR, &req)) {
      pState->bAddress = TRUE;
      pState->u32Address = reinterpret_cast<sockaddr_in*>(&req.ifr_addr)->sin_addr.s_addr;
    }
  }
  close(fd);
  return bExists ? TRUE : FALSE;
}
