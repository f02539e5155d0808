// The unit's service location agents: the registrations of this process in
// a fixed table under one lock, the service agent's thread on UDP 427 that
// answers from it, and the user agent's rounds of requests and replies.
#include "network/u_slp_agent.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "network/t_ethernet.h"
#include "runtime/l_log.h"
#include "runtime/l_testreset.h"

namespace {

struct REGISTRATION {
  bool bUsed;
  U16 u16Lifetime;
  U16 u16TypeLength;  // the URL up to "://"
  char acUrl[SLP_AGENT_URL_CHARS];
  char acAttributes[SLP_AGENT_ATTR_CHARS];
  SLP_ATTRIBUTE_INDEX index;  // of acAttributes, for the filters
};

std::mutex s_Lock;  // the table
REGISTRATION s_aRegs[SLP_AGENT_MAX_REGISTRATIONS];

std::mutex s_RunLock;  // start and stop
std::thread s_Thread;
int s_nSocket = -1;
int s_anWake[2] = {-1, -1};

std::atomic<U32> s_u32Malformed{0}, s_u32Unmatched{0}, s_u32Answered{0};
std::atomic<U16> s_u16Xid{static_cast<U16>(getpid() * 37u)};

constexpr const char* DEFAULT_SCOPE = "DEFAULT";

SLP_TEXT Text(const char* pc) { return SLP_TEXT{pc, static_cast<U16>(strlen(pc))}; }

bool bSame(SLP_TEXT s, const char* pc, U32 n) { return s.u16Length == n && (n == 0 || strncasecmp(s.pc, pc, n) == 0); }

// Each comma-separated item of a list, trimmed of blanks; stops when fn says so.
template <typename F>
void vEachItem(SLP_TEXT s, F fn) {
  U32 i = 0;
  while (i < s.u16Length) {
    U32 e = i;
    while (e < s.u16Length && s.pc[e] != ',') ++e;
    U32 a = i, b = e;
    while (a < b && s.pc[a] == ' ') ++a;
    while (b > a && s.pc[b - 1] == ' ') --b;
    if (b > a && !fn(SLP_TEXT{s.pc + a, static_cast<U16>(b - a)})) return;
    i = e + 1;
  }
}

bool bListHas(SLP_TEXT sList, const char* pc) {
  bool bFound = false;
  const U32 n = static_cast<U32>(strlen(pc));
  vEachItem(sList, [&](SLP_TEXT s) {
    bFound = bSame(s, pc, n);
    return !bFound;
  });
  return bFound;
}

// The unit answers the default scope only; an empty list means it.
bool bScopeServed(SLP_TEXT s) { return s.u16Length == 0 || bListHas(s, DEFAULT_SCOPE); }

void vDotted(U32 u32Address, char* pc) {
  in_addr a{};
  a.s_addr = u32Address;
  if (inet_ntop(AF_INET, &a, pc, INET_ADDRSTRLEN) == nullptr) pc[0] = '\0';
}

U32 u32OwnAddress() {
  char ac[ETH_ADDRESS_TEXT];
  if (!T_ETHERNET_vGetIPAddress(ac)) return 0;
  in_addr a{};
  return inet_pton(AF_INET, ac, &a) == 1 ? a.s_addr : 0;
}

// The naming authority of a type: what follows the first full stop of its
// abstract type ("service:gpsStream.varnel" -> "varnel"); empty for IANA's.
SLP_TEXT Authority(const char* pcType, U32 n) {
  const char* pcStart = pcType;
  if (n > 8 && strncasecmp(pcType, "service:", 8) == 0) pcStart += 8;
  const char* pcEnd = pcType + n;
  const char* pcColon = static_cast<const char*>(memchr(pcStart, ':', static_cast<size_t>(pcEnd - pcStart)));
  if (pcColon != nullptr) pcEnd = pcColon;
  const char* pcDot = static_cast<const char*>(memchr(pcStart, '.', static_cast<size_t>(pcEnd - pcStart)));
  if (pcDot == nullptr) return {pcEnd, 0};
  return {pcDot + 1, static_cast<U16>(pcEnd - pcDot - 1)};
}

// Appends the item to a comma-separated list of at most u32Size bytes with
// its NUL, unless it is there already; false when it does not fit.
bool bAddOnce(char* pcList, U32 u32Size, SLP_TEXT s) {
  bool bThere = false;
  vEachItem(Text(pcList), [&](SLP_TEXT t) {
    bThere = t.u16Length == s.u16Length && memcmp(t.pc, s.pc, s.u16Length) == 0;
    return !bThere;
  });
  if (bThere) return true;
  const U32 n = static_cast<U32>(strlen(pcList));
  const U32 u32Need = (n != 0 ? 1 : 0) + s.u16Length;
  if (n + u32Need + 1 > u32Size) return false;
  if (n != 0) pcList[n] = ',';
  memcpy(pcList + n + (n != 0 ? 1 : 0), s.pc, s.u16Length);
  pcList[n + u32Need] = '\0';
  return true;
}

// ---- the service agent's answers (under s_Lock) ----

U32 u32AnswerServices(const SLP_MESSAGE& q, SLP_MESSAGE* r, U8* pu8Out, U32 u32Out, bool bMulticast) {
  // No directory agent here, and no advertisement of this agent.
  if (U_SLP_bTypeMatches(q.sServiceType, "service:directory-agent")) return 0;
  // The predicate is read once; a malformed one matches nothing.
  static SLP_FILTER s_Filter;  // under s_Lock
  const bool bMalformed = !U_SLP_bParseFilter(q.sPredicate, &s_Filter);
  U32 u32Matched = 0;
  for (const REGISTRATION& g : s_aRegs) {
    if (!g.bUsed || bMalformed || !U_SLP_bTypeIs(q.sServiceType, SLP_TEXT{g.acUrl, g.u16TypeLength}) ||
        !U_SLP_bFilterMatchesIndexed(&s_Filter, g.acAttributes, &g.index)) {
      continue;
    }
    ++u32Matched;
    if (r->u32Urls < SLP_MAX_URLS) r->asUrls[r->u32Urls++] = {g.u16Lifetime, Text(g.acUrl)};
  }
  if (u32Matched == 0 && bMulticast) return 0;
  if (u32Matched > r->u32Urls) r->header.u16Flags |= SLP_FLAG_OVERFLOW;
  // Entries that do not fit the datagram are left out, the overflow flag set.
  for (;;) {
    const U32 n = U_SLP_u32Encode(r, pu8Out, u32Out);
    if (n != 0 || r->u32Urls == 0) return n;
    --r->u32Urls;
    r->header.u16Flags |= SLP_FLAG_OVERFLOW;
  }
}

U32 u32AnswerAttributes(const SLP_MESSAGE& q, SLP_MESSAGE* r, U8* pu8Out, U32 u32Out, bool bMulticast) {
  char acList[SLP_AGENT_ATTR_CHARS] = "";
  bool bFound = false;
  for (const REGISTRATION& g : s_aRegs) {
    if (!g.bUsed) continue;
    // A URL asks for that service; a type for the first service of it.
    const bool bUrl = q.sUrl.u16Length == strlen(g.acUrl) && strncasecmp(q.sUrl.pc, g.acUrl, q.sUrl.u16Length) == 0;
    const bool bType = memmem(q.sUrl.pc, q.sUrl.u16Length, "://", 3) == nullptr && U_SLP_bTypeMatches(q.sUrl, g.acUrl);
    if (!bUrl && !bType) continue;
    if (!U_SLP_bSelectAttributes(g.acAttributes, q.sTags, acList, sizeof acList)) acList[0] = '\0';
    bFound = true;
    break;
  }
  if (!bFound && bMulticast) return 0;
  r->sAttributes = Text(acList);
  return U_SLP_u32Encode(r, pu8Out, u32Out);
}

U32 u32AnswerTypes(const SLP_MESSAGE& q, SLP_MESSAGE* r, U8* pu8Out, U32 u32Out, bool bMulticast) {
  char acTypes[SLP_MAX_DATAGRAM] = "";
  for (const REGISTRATION& g : s_aRegs) {
    if (!g.bUsed) continue;
    const SLP_TEXT sAuthority = Authority(g.acUrl, g.u16TypeLength);
    if (!q.bAllAuthorities && !bSame(sAuthority, q.sServiceType.pc, q.sServiceType.u16Length)) continue;
    (void)bAddOnce(acTypes, sizeof acTypes - 64, SLP_TEXT{g.acUrl, g.u16TypeLength});
  }
  if (acTypes[0] == '\0' && bMulticast) return 0;
  r->sTypes = Text(acTypes);
  return U_SLP_u32Encode(r, pu8Out, u32Out);
}

// ---- the service agent's thread ----

void vServe(int nSocket, int nWake) {
  U8 au8In[SLP_MAX_DATAGRAM + 1], au8Out[SLP_MAX_DATAGRAM];
  for (;;) {
    pollfd a[2] = {{nSocket, POLLIN, 0}, {nWake, POLLIN, 0}};
    if (poll(a, 2, -1) < 0) continue;
    if (a[1].revents != 0) return;
    sockaddr_in from{};
    socklen_t nFrom = sizeof from;
    const ssize_t n = recvfrom(nSocket, au8In, sizeof au8In, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &nFrom);
    if (n <= 0) continue;
    if (static_cast<size_t>(n) > SLP_MAX_DATAGRAM) {
      s_u32Malformed.fetch_add(1);
      continue;
    }
    const U32 u32Reply = U_SLP_AGENT_u32Answer(au8In, static_cast<U32>(n), u32OwnAddress(), au8Out, sizeof au8Out);
    if (u32Reply != 0) {
      (void)sendto(nSocket, au8Out, u32Reply, 0, reinterpret_cast<sockaddr*>(&from), nFrom);
    }
  }
}

int nOpenAgentSocket() {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int nOn = 1;
  (void)setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &nOn, sizeof nOn);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_ANY);
  sa.sin_port = htons(SLP_PORT);
  if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
    log_me("U_SLP_AGENT: no agent on port %u (errno %d)", SLP_PORT, errno);
    close(fd);
    return -1;
  }
  // The group on the unit's interface, else where the routes say; without
  // it the agent still answers directed requests.
  ip_mreq m{};
  (void)inet_pton(AF_INET, SLP_MULTICAST_GROUP, &m.imr_multiaddr);
  m.imr_interface.s_addr = u32OwnAddress();
  if (setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) != 0) {
    m.imr_interface.s_addr = htonl(INADDR_ANY);
    if (setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) != 0) {
      log_me("U_SLP_AGENT: not in group %s (errno %d)", SLP_MULTICAST_GROUP, errno);
    }
  }
  return fd;
}

// ---- the user agent ----

void vTake(const SLP_MESSAGE& m, SLP_AGENT_FOUND* p) {
  ++p->u32Replies;
  switch (m.header.u8Function) {
    case SLP_SRVRPLY:
      if (m.u16Error != SLP_WIRE_OK) return;
      for (U32 i = 0; i < m.u32Urls; ++i) {
        const SLP_TEXT s = m.asUrls[i].sUrl;
        if (s.u16Length == 0 || s.u16Length >= SLP_AGENT_URL_CHARS) continue;
        bool bThere = false;
        for (U32 k = 0; k < p->u32Urls && !bThere; ++k) {
          bThere = strlen(p->aacUrl[k]) == s.u16Length && memcmp(p->aacUrl[k], s.pc, s.u16Length) == 0;
        }
        if (bThere || p->u32Urls == SLP_AGENT_MAX_FOUND) continue;
        memcpy(p->aacUrl[p->u32Urls], s.pc, s.u16Length);
        p->aacUrl[p->u32Urls][s.u16Length] = '\0';
        p->au16Lifetime[p->u32Urls++] = m.asUrls[i].u16Lifetime;
      }
      break;
    case SLP_ATTRRPLY:
      if (m.u16Error != SLP_WIRE_OK || p->bAttributes || m.sAttributes.u16Length >= sizeof p->acAttributes) return;
      memcpy(p->acAttributes, m.sAttributes.pc, m.sAttributes.u16Length);
      p->acAttributes[m.sAttributes.u16Length] = '\0';
      p->bAttributes = TRUE;
      break;
    case SLP_SRVTYPERPLY:
      if (m.u16Error != SLP_WIRE_OK) return;
      vEachItem(m.sTypes, [&](SLP_TEXT s) { return bAddOnce(p->acTypes, sizeof p->acTypes, s); });
      break;
    default:
      break;
  }
}

int nOpenAskSocket(U32 u32Own) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  in_addr a{};
  a.s_addr = u32Own;
  const unsigned char ucLoop = 0, ucTtl = 8;
  if (u32Own != 0) (void)setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &a, sizeof a);
  // The own agent is asked in-process, never over the wire.
  (void)setsockopt(fd, IPPROTO_IP, IP_MULTICAST_LOOP, &ucLoop, sizeof ucLoop);
  (void)setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ucTtl, sizeof ucTtl);
  return fd;
}

// Replies to one sent request for up to the round's time; the number of
// new responders taken.
U32 u32Gather(int fd, U16 u16Xid, U8 u8Reply, U32 u32Target, U32* au32Heard, U32* pu32Heard, SLP_AGENT_FOUND* p) {
  using CLOCK = std::chrono::steady_clock;
  const auto tEnd = CLOCK::now() + std::chrono::milliseconds(SLP_AGENT_ROUND_MS);
  U32 u32New = 0;
  U8 au8[SLP_MAX_DATAGRAM + 1];
  for (;;) {
    const auto nLeft = std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - CLOCK::now()).count();
    if (nLeft <= 0) return u32New;
    pollfd pf{fd, POLLIN, 0};
    if (poll(&pf, 1, static_cast<int>(nLeft)) <= 0) continue;
    sockaddr_in from{};
    socklen_t nFrom = sizeof from;
    const ssize_t n = recvfrom(fd, au8, sizeof au8, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &nFrom);
    if (n <= 0) continue;
    const U32 u32From = from.sin_addr.s_addr;
    if ((u32Target != 0 && u32From != u32Target) || ntohs(from.sin_port) != SLP_PORT) {
      s_u32Unmatched.fetch_add(1);
      continue;
    }
    bool bHeard = false;
    for (U32 i = 0; i < *pu32Heard && !bHeard; ++i) bHeard = au32Heard[i] == u32From;
    if (bHeard) continue;
    if (U_SLP_AGENT_eTakeReply(au8, static_cast<U32>(n), u8Reply, u16Xid, p) != SLP_AGENT_TAKEN) continue;
    if (*pu32Heard < SLP_AGENT_MAX_RESPONDERS) au32Heard[(*pu32Heard)++] = u32From;
    ++u32New;
    if (u32Target != 0) return u32New;
  }
}

BOOLEAN bStopAgent() {
  U_SLP_AGENT_vStop();
  s_u32Malformed = 0;
  s_u32Unmatched = 0;
  s_u32Answered = 0;
  return TRUE;
}
TEST_RESET_STOP(TEST_RESET_THREADS, bStopAgent);

}  // namespace

BOOLEAN U_SLP_AGENT_bStart() {
  std::lock_guard<std::mutex> g(s_RunLock);
  if (s_Thread.joinable()) return TRUE;
  const int fd = nOpenAgentSocket();
  if (fd < 0) return FALSE;
  if (pipe2(s_anWake, O_CLOEXEC) != 0) {
    close(fd);
    return FALSE;
  }
  s_nSocket = fd;
  s_Thread = std::thread(vServe, s_nSocket, s_anWake[0]);
  return TRUE;
}

void U_SLP_AGENT_vStop() {
  {
    std::lock_guard<std::mutex> g(s_RunLock);
    if (s_Thread.joinable()) {
      const char c = 0;
      (void)!write(s_anWake[1], &c, 1);
      s_Thread.join();
      close(s_nSocket);
      close(s_anWake[0]);
      close(s_anWake[1]);
      s_nSocket = s_anWake[0] = s_anWake[1] = -1;
    }
  }
  std::lock_guard<std::mutex> g(s_Lock);
  for (REGISTRATION& r : s_aRegs) r.bUsed = false;
}

BOOLEAN U_SLP_AGENT_bRunning() {
  std::lock_guard<std::mutex> g(s_RunLock);
  return s_Thread.joinable() ? TRUE : FALSE;
}

U16 U_SLP_AGENT_u16Register(const char* pcUrl, U16 u16Lifetime, const char* pcAttributes) {
  if (pcUrl == nullptr) return SLP_WIRE_INVALID_REGISTRATION;
  if (pcAttributes == nullptr) pcAttributes = "";
  const char* pcSep = strstr(pcUrl, "://");
  const size_t nUrl = strlen(pcUrl);
  if (pcSep == nullptr || pcSep == pcUrl || nUrl >= SLP_AGENT_URL_CHARS ||
      strlen(pcAttributes) >= SLP_AGENT_ATTR_CHARS) {
    return SLP_WIRE_INVALID_REGISTRATION;
  }
  std::lock_guard<std::mutex> g(s_Lock);
  REGISTRATION* pFree = nullptr;
  REGISTRATION* pReg = nullptr;
  for (REGISTRATION& r : s_aRegs) {
    if (r.bUsed && strcasecmp(r.acUrl, pcUrl) == 0) pReg = &r;
    if (!r.bUsed && pFree == nullptr) pFree = &r;
  }
  if (pReg == nullptr) pReg = pFree;
  if (pReg == nullptr) return SLP_WIRE_INVALID_REGISTRATION;
  SLP_ATTRIBUTE_INDEX index;
  U_SLP_vIndexAttributes(pcAttributes, &index);
  if (!index.bComplete) return SLP_WIRE_INVALID_REGISTRATION;
  memcpy(pReg->acUrl, pcUrl, nUrl + 1);
  snprintf(pReg->acAttributes, sizeof pReg->acAttributes, "%s", pcAttributes);
  pReg->index = index;
  pReg->u16Lifetime = u16Lifetime;
  pReg->u16TypeLength = static_cast<U16>(pcSep - pcUrl);
  pReg->bUsed = true;
  return SLP_WIRE_OK;
}

U16 U_SLP_AGENT_u16Deregister(const char* pcUrl) {
  if (pcUrl == nullptr) return SLP_WIRE_INVALID_REGISTRATION;
  std::lock_guard<std::mutex> g(s_Lock);
  for (REGISTRATION& r : s_aRegs) {
    if (r.bUsed && strcasecmp(r.acUrl, pcUrl) == 0) {
      r.bUsed = false;
      return SLP_WIRE_OK;
    }
  }
  return SLP_WIRE_INVALID_REGISTRATION;
}

U32 U_SLP_AGENT_u32Registrations() {
  std::lock_guard<std::mutex> g(s_Lock);
  U32 n = 0;
  for (const REGISTRATION& r : s_aRegs) n += r.bUsed ? 1 : 0;
  return n;
}

U32 U_SLP_AGENT_u32Answer(const U8* pu8Request, U32 u32Length, U32 u32OwnAddress, U8* pu8Out, U32 u32Out) {
  SLP_MESSAGE q;
  if (U_SLP_eDecode(pu8Request, u32Length, &q) != SLP_CHECK_OK) {
    s_u32Malformed.fetch_add(1);
    return 0;
  }
  const bool bMulticast = (q.header.u16Flags & SLP_FLAG_MCAST) != 0;
  if (u32OwnAddress != 0) {
    char acOwn[INET_ADDRSTRLEN];
    vDotted(u32OwnAddress, acOwn);
    if (bListHas(q.sPrList, acOwn)) return 0;
  }
  SLP_MESSAGE r{};
  r.header = {static_cast<U8>(q.header.u8Function + 1), 0, q.header.u16Xid, q.header.sLanguage, 0};
  if (q.header.u8Function != SLP_SRVRQST && q.header.u8Function != SLP_ATTRRQST &&
      q.header.u8Function != SLP_SRVTYPERQST) {
    return 0;  // registrations are this process's own; no directory agent here
  }
  if (!bScopeServed(q.sScopes)) {
    if (bMulticast) return 0;
    r.u16Error = 4;  // scope not supported
    return U_SLP_u32Encode(&r, pu8Out, u32Out);
  }
  U32 n = 0;
  {
    std::lock_guard<std::mutex> g(s_Lock);
    if (q.header.u8Function == SLP_SRVRQST) {
      n = u32AnswerServices(q, &r, pu8Out, u32Out, bMulticast);
    } else if (q.header.u8Function == SLP_ATTRRQST) {
      n = u32AnswerAttributes(q, &r, pu8Out, u32Out, bMulticast);
    } else {
      n = u32AnswerTypes(q, &r, pu8Out, u32Out, bMulticast);
    }
  }
  if (n != 0) s_u32Answered.fetch_add(1);
  return n;
}

BOOLEAN U_SLP_AGENT_bAsk(const SLP_MESSAGE* pReq, U32 u32Target, SLP_AGENT_FOUND* pFound) {
  if (pReq == nullptr || pFound == nullptr) return FALSE;
  pFound->u32Urls = 0;
  pFound->bAttributes = FALSE;
  pFound->acAttributes[0] = '\0';
  pFound->acTypes[0] = '\0';
  pFound->u32Replies = 0;
  const U32 u32Own = u32OwnAddress();
  SLP_MESSAGE q = *pReq;
  const U8 u8Reply = static_cast<U8>(q.header.u8Function + 1);
  q.header.u16Xid = s_u16Xid.fetch_add(1);
  q.header.u16Flags = u32Target == 0 ? SLP_FLAG_MCAST : 0;
  q.header.sLanguage = Text(SLP_LANGUAGE);
  if (q.sScopes.u16Length == 0) q.sScopes = Text(DEFAULT_SCOPE);
  q.sPrList = {};
  U8 au8Out[SLP_MAX_DATAGRAM], au8In[SLP_MAX_DATAGRAM];
  // This unit's own services, when it is among those asked.
  if (u32Target == 0 || u32Target == u32Own || u32Target == htonl(INADDR_LOOPBACK)) {
    const U32 n = U_SLP_u32Encode(&q, au8Out, sizeof au8Out);
    if (n == 0) return FALSE;
    const U32 u32Reply = U_SLP_AGENT_u32Answer(au8Out, n, 0, au8In, sizeof au8In);
    SLP_MESSAGE m;
    if (u32Reply != 0 && U_SLP_eDecode(au8In, u32Reply, &m) == SLP_CHECK_OK) vTake(m, pFound);
    if (u32Target != 0) return TRUE;
  }
  const int fd = nOpenAskSocket(u32Own);
  if (fd < 0) return FALSE;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(SLP_PORT);
  to.sin_addr.s_addr = u32Target;
  if (u32Target == 0) (void)inet_pton(AF_INET, SLP_MULTICAST_GROUP, &to.sin_addr);
  U32 au32Heard[SLP_AGENT_MAX_RESPONDERS];
  U32 u32Heard = 0;
  char acPrList[SLP_AGENT_MAX_RESPONDERS * INET_ADDRSTRLEN] = "";
  bool bSent = false;
  for (U32 u32Round = 0; u32Round < SLP_AGENT_ROUNDS; ++u32Round) {
    // Units already heard keep quiet in the next round.
    acPrList[0] = '\0';
    for (U32 i = 0; i < u32Heard; ++i) {
      char ac[INET_ADDRSTRLEN];
      vDotted(au32Heard[i], ac);
      (void)bAddOnce(acPrList, sizeof acPrList, Text(ac));
    }
    q.sPrList = Text(acPrList);
    const U32 n = U_SLP_u32Encode(&q, au8Out, sizeof au8Out);
    if (n == 0) break;
    bSent = sendto(fd, au8Out, n, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) == static_cast<ssize_t>(n) || bSent;
    const U32 u32New = u32Gather(fd, q.header.u16Xid, u8Reply, u32Target, au32Heard, &u32Heard, pFound);
    if (u32Target != 0 ? u32New != 0 || u32Round == 1 : u32New == 0) break;
  }
  close(fd);
  return bSent || u32Target == 0 ? TRUE : FALSE;
}

SLP_AGENT_TAKE U_SLP_AGENT_eTakeReply(const U8* pu8, U32 u32Length, U8 u8Reply, U16 u16Xid, SLP_AGENT_FOUND* pFound) {
  SLP_MESSAGE m;
  if (u32Length > SLP_MAX_DATAGRAM || U_SLP_eDecode(pu8, u32Length, &m) != SLP_CHECK_OK) {
    s_u32Malformed.fetch_add(1);
    return SLP_AGENT_MALFORMED;
  }
  if (m.header.u8Function != u8Reply || m.header.u16Xid != u16Xid) {
    s_u32Unmatched.fetch_add(1);
    return SLP_AGENT_UNMATCHED;
  }
  vTake(m, pFound);
  return SLP_AGENT_TAKEN;
}

SLP_AGENT_COUNTS U_SLP_AGENT_sCounts() {
  return SLP_AGENT_COUNTS{s_u32Malformed.load(), s_u32Unmatched.load(), s_u32Answered.load()};
}
