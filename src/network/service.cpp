// Service registration and search over the service location calls. Every
// text built for a call lives on the stack; the records' strings come from
// the block pools.
#include "network/service.h"

#include <arpa/inet.h>
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "network/t_ethernet.h"
#include "runtime/h_memory.h"

namespace {

constexpr U32 URL_CHARS = SLP_AGENT_URL_CHARS;
constexpr U32 LIST_CHARS = SLP_AGENT_ATTR_CHARS;
constexpr int GROW = 4;

char* pcCopy(const char* pc, size_t n) {
  auto* p = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(n + 1)));
  memcpy(p, pc, n);
  p[n] = '\0';
  return p;
}
char* pcCopy(const char* pc) { return pcCopy(pc, strlen(pc)); }

bool bDotted(U32 u32Address, char* pc) {
  in_addr a{};
  a.s_addr = u32Address;
  return inet_ntop(AF_INET, &a, pc, INET_ADDRSTRLEN) != nullptr;
}

const char* pcInstanceOrNull(const char* pcInstance) {
  return pcInstance != nullptr && pcInstance[0] != '\0' ? pcInstance : "NULL";
}

// The address and port a URL carries: a socket address's own, or this
// unit's address and port 0 for a queue address.
bool bUrlAddress(const GMSG_ADDRESS* p, char* pcAddress, U32* pu32Port) {
  if (p == nullptr) return false;
  if (p->MsgAddressType == GMSG_ADDRESS_SOCKET) {
    *pu32Port = p->u.Socket.u32Port;
    return bDotted(p->u.Socket.u32Address, pcAddress);
  }
  if (p->MsgAddressType == GMSG_ADDRESS_QUEUE) {
    *pu32Port = 0;
    return T_ETHERNET_vGetIPAddress(pcAddress) != FALSE;
  }
  return false;
}

bool bFits(int n, U32 u32Out) { return n >= 0 && static_cast<U32>(n) < u32Out; }

void vRegReport(SLPHandle, SLPError e, void* pv) { *static_cast<SLPError*>(pv) = e; }

struct SEARCH_COOKIE {
  SERVICE_SEARCH_INFO* pInfo;
  SLPError err;
  int nAllocated;
};

// Each URL found, appended as an entry with no class, instance or address yet.
SLPBoolean bSearchCallback(SLPHandle, const char* pcUrl, unsigned short, SLPError e, void* pv) {
  auto* p = static_cast<SEARCH_COOKIE*>(pv);
  if (e == SLP_LAST_CALL) {
    return SLP_FALSE;
  }
  if (e != SLP_OK) {
    p->err = e;
    return SLP_FALSE;
  }
  SERVICE_SEARCH_INFO* pInfo = p->pInfo;
  if (pInfo->nCount == p->nAllocated) {
    p->nAllocated += GROW;
    pInfo->ServiceInfoArray = static_cast<SERVICE_ENTRY*>(
        H_MEMORY_pvRealloc(pInfo->ServiceInfoArray, static_cast<U32>(p->nAllocated * sizeof(SERVICE_ENTRY))));
  }
  SERVICE_ENTRY& s = pInfo->ServiceInfoArray[pInfo->nCount++];
  memset(&s, 0, sizeof s);
  s.pcURL = pcCopy(pcUrl);
  return SLP_TRUE;
}

struct LIST_COOKIE {
  char* pcList;  // a copy of the first list
  SLPError err;
};

SLPBoolean bFirstList(SLPHandle, const char* pcList, SLPError e, void* pv) {
  auto* p = static_cast<LIST_COOKIE*>(pv);
  if (e == SLP_LAST_CALL) return SLP_FALSE;
  if (e != SLP_OK) {
    p->err = e;
    return SLP_FALSE;
  }
  if (p->pcList == nullptr && pcList != nullptr) p->pcList = pcCopy(pcList);
  return SLP_FALSE;
}

void vFreeEntry(SERVICE_ENTRY* p) {
  for (char** pp : {&p->pcURL, &p->pcService, &p->pcInstance}) {
    if (*pp != nullptr) H_MEMORY_vFree(*pp);
    *pp = nullptr;
  }
}

}  // namespace

SERVICE_HANDLE SERVICE_hOpenServiceHandle() {
  SLPHandle h = nullptr;
  return SLPOpen("en", SLP_FALSE, &h) == SLP_OK ? h : nullptr;
}

void SERVICE_vCloseServiceHandle(SERVICE_HANDLE hServiceHandle) {
  if (hServiceHandle != nullptr) SLPClose(hServiceHandle);
}

BOOLEAN SERVICE_bServiceUrl(const char* pcService, const char* pcInstance, const GMSG_ADDRESS* pServiceAddress,
                            char* pcUrl, U32 u32Url) {
  char acAddress[INET_ADDRSTRLEN];
  U32 u32Port = 0;
  if (pcService == nullptr || pcUrl == nullptr || !bUrlAddress(pServiceAddress, acAddress, &u32Port)) return FALSE;
  const int n = snprintf(pcUrl, u32Url, "service:%s.%s://%s:%u/%s", pcService, SERVICE_NAMING_AUTHORITY, acAddress,
                         u32Port, pcInstanceOrNull(pcInstance));
  return bFits(n, u32Url) ? TRUE : FALSE;
}

BOOLEAN SERVICE_bAttributeList(const char* pcService, const char* pcInstance, const GMSG_ADDRESS* pServiceAddress,
                               const char* pcAttributes, char* pcList, U32 u32List) {
  char acAddress[INET_ADDRSTRLEN];
  U32 u32Port = 0;
  if (pcService == nullptr || pcList == nullptr || !bUrlAddress(pServiceAddress, acAddress, &u32Port)) return FALSE;
  char acPair[40];
  if (pServiceAddress->MsgAddressType == GMSG_ADDRESS_SOCKET) {
    snprintf(acPair, sizeof acPair, "(port=%u)", u32Port);
  } else {
    snprintf(acPair, sizeof acPair, "(queue=%.*s)", static_cast<int>(sizeof pServiceAddress->u.Queue.acName),
             pServiceAddress->u.Queue.acName);
  }
  const int n = snprintf(pcList, u32List, "(service=%s),(instance=%s),(address=%s),%s,%s", pcService,
                         pcInstanceOrNull(pcInstance), acAddress, acPair, pcAttributes != nullptr ? pcAttributes : "");
  return bFits(n, u32List) ? TRUE : FALSE;
}

BOOLEAN SERVICE_bPredicate(const char* pcInstance, U32 u32IpAddress, const char* pcAttributeFilter, char* pcOut,
                           U32 u32Out) {
  if (pcOut == nullptr || u32Out == 0) return FALSE;
  pcOut[0] = '\0';
  const bool bInstance = pcInstance != nullptr && pcInstance[0] != '\0';
  const bool bFilter = pcAttributeFilter != nullptr && pcAttributeFilter[0] != '\0';
  if (!bInstance && u32IpAddress == 0 && !bFilter) return TRUE;
  char acInstance[96] = "", acAddress[40] = "", acDotted[INET_ADDRSTRLEN];
  if (bInstance && !bFits(snprintf(acInstance, sizeof acInstance, "(instance=%s)", pcInstance), sizeof acInstance)) {
    return FALSE;
  }
  if (u32IpAddress != 0 && bDotted(u32IpAddress, acDotted)) {
    snprintf(acAddress, sizeof acAddress, "(address=%s)", acDotted);
  }
  const int n = snprintf(pcOut, u32Out, "(&%s%s%s)", acInstance, acAddress, bFilter ? pcAttributeFilter : "");
  return bFits(n, u32Out) ? TRUE : FALSE;
}

BOOLEAN SERVICE_bRegister(SERVICE_HANDLE hServiceHandle, const char* pcService, const char* pcInstance,
                          const GMSG_ADDRESS* pServiceAddress, const char* pcAttributes) {
  char acUrl[URL_CHARS], acList[LIST_CHARS];
  if (!SERVICE_bServiceUrl(pcService, pcInstance, pServiceAddress, acUrl, sizeof acUrl) ||
      !SERVICE_bAttributeList(pcService, pcInstance, pServiceAddress, pcAttributes, acList, sizeof acList)) {
    return FALSE;
  }
  SLPError err = SLP_INTERNAL_SYSTEM_ERROR;
  const SLPError e = SLPReg(hServiceHandle, acUrl, SERVICE_LIFETIME, "", acList, SLP_TRUE, vRegReport, &err);
  return e == SLP_OK && err == SLP_OK ? TRUE : FALSE;
}

BOOLEAN SERVICE_bUnregister(SERVICE_HANDLE hServiceHandle, const char* pcService, const char* pcInstance,
                            const GMSG_ADDRESS* pServiceAddress) {
  char acUrl[URL_CHARS];
  if (!SERVICE_bServiceUrl(pcService, pcInstance, pServiceAddress, acUrl, sizeof acUrl)) return FALSE;
  SLPError err = SLP_INTERNAL_SYSTEM_ERROR;
  const SLPError e = SLPDereg(hServiceHandle, acUrl, vRegReport, &err);
  return e == SLP_OK && err == SLP_OK ? TRUE : FALSE;
}

BOOLEAN SERVICE_bCompleteEntry(SERVICE_HANDLE hServiceHandle, SERVICE_ENTRY* pEntry) {
  if (pEntry == nullptr || pEntry->pcURL == nullptr) return FALSE;
  SLPSrvURL* pUrl = nullptr;
  if (SLPParseSrvURL(pEntry->pcURL, &pUrl) != SLP_OK) return FALSE;
  BOOLEAN bOk = FALSE;
  // The class: the second token of the type split at ':' and '.'.
  const char* pcType = pUrl->s_pcSrvType;
  const char* pcClass = pcType + strcspn(pcType, ":.");
  if (*pcClass != '\0') ++pcClass;
  const size_t nClass = strcspn(pcClass, ":.");
  const char* pcInstance = pUrl->s_pcSrvPart[0] == '/' ? pUrl->s_pcSrvPart + 1 : pUrl->s_pcSrvPart;
  in_addr a{};
  if (nClass != 0) {
    pEntry->pcService = pcCopy(pcClass, nClass);
    if (pcInstance[0] != '\0' && strcasecmp(pcInstance, "NULL") != 0) pEntry->pcInstance = pcCopy(pcInstance);
    if (pUrl->s_iPort != 0) {
      if (inet_pton(AF_INET, pUrl->s_pcHost, &a) == 1) {
        GMSG_vMakeSocketAddress(&pEntry->MsgAddress, a.s_addr, static_cast<U32>(pUrl->s_iPort));
        bOk = TRUE;
      }
    } else {
      char* pcList = nullptr;
      char* pcQueue = nullptr;
      if (SERVICE_bGetAttributes(hServiceHandle, pEntry, "queue", &pcList) && pcList != nullptr &&
          SERVICE_bParseAttribute(pcList, "queue", &pcQueue)) {
        memset(&pEntry->MsgAddress, 0, sizeof pEntry->MsgAddress);
        pEntry->MsgAddress.MsgAddressType = GMSG_ADDRESS_QUEUE;
        // A name of 16 characters fills the field without a NUL, as the peers send it.
        memcpy(pEntry->MsgAddress.u.Queue.acName, pcQueue, strnlen(pcQueue, sizeof pEntry->MsgAddress.u.Queue.acName));
        bOk = TRUE;
      }
      (void)SERVICE_bFreeAttribute(pcList);
      (void)SERVICE_bFreeAttribute(pcQueue);
    }
  }
  SLPFree(pUrl);
  return bOk;
}

BOOLEAN SERVICE_bSearch(SERVICE_HANDLE hServiceHandle, SERVICE_SEARCH_INFO* pSearchInfo, const char* pcService,
                        const char* pcInstance, U32 u32IpAddress, const char* pcAttributeFilter,
                        SERVICE_SEARCH_SCOPE eSearchScope) {
  if (pcService == nullptr || pSearchInfo == nullptr) return FALSE;
  char acType[URL_CHARS], acAddress[ETH_ADDRESS_TEXT] = "", acPredicate[LIST_CHARS];
  if (!bFits(snprintf(acType, sizeof acType, "%s.%s", pcService, SERVICE_NAMING_AUTHORITY), sizeof acType)) {
    return FALSE;
  }
  U32 u32Address = 0;
  in_addr a{};
  if (eSearchScope == SERVICE_SEARCH_LOCAL) {
    if (!T_ETHERNET_vGetIPAddress(acAddress) || inet_pton(AF_INET, acAddress, &a) != 1) return FALSE;
    u32Address = a.s_addr;
  } else if (eSearchScope == SERVICE_SEARCH_ADDRESS) {
    u32Address = u32IpAddress;
    if (!bDotted(u32Address, acAddress)) return FALSE;
  } else if (eSearchScope != SERVICE_SEARCH_GLOBAL) {
    return FALSE;
  }
  // A handle's direction holds for its next requests: a global search clears it.
  if (SLPAssociateIP(hServiceHandle, acAddress) != SLP_OK) return FALSE;
  if (!SERVICE_bPredicate(pcInstance, u32Address, pcAttributeFilter, acPredicate, sizeof acPredicate)) return FALSE;
  pSearchInfo->nCount = 0;
  pSearchInfo->ServiceInfoArray = nullptr;
  SEARCH_COOKIE c{pSearchInfo, SLP_OK, 0};
  const SLPError e = SLPFindSrvs(hServiceHandle, acType, "", acPredicate, bSearchCallback, &c);
  if (e != SLP_OK || c.err != SLP_OK) {
    (void)SERVICE_bFreeSearchInfo(pSearchInfo);
    return FALSE;
  }
  for (int i = 0; i < pSearchInfo->nCount; ++i) {
    if (!SERVICE_bCompleteEntry(hServiceHandle, &pSearchInfo->ServiceInfoArray[i])) return FALSE;
  }
  return TRUE;
}

BOOLEAN SERVICE_bGetAttributes(SERVICE_HANDLE hServiceHandle, const SERVICE_ENTRY* pServiceEntry,
                               const char* pAttributeIds, char** ppAttributeList) {
  if (pServiceEntry == nullptr || pServiceEntry->pcURL == nullptr || ppAttributeList == nullptr) return FALSE;
  *ppAttributeList = nullptr;
  LIST_COOKIE c{nullptr, SLP_OK};
  const SLPError e = SLPFindAttrs(hServiceHandle, pServiceEntry->pcURL, "",
                                  pAttributeIds != nullptr ? pAttributeIds : "", bFirstList, &c);
  if (e != SLP_OK || c.err != SLP_OK) {
    (void)SERVICE_bFreeAttribute(c.pcList);
    return FALSE;
  }
  *ppAttributeList = c.pcList;
  return TRUE;
}

BOOLEAN SERVICE_bParseAttribute(const char* pAttributeList, const char* pAttribute, char** ppValue) {
  if (ppValue == nullptr) return FALSE;
  *ppValue = nullptr;
  return SLPParseAttrs(pAttributeList, pAttribute, ppValue) == SLP_OK ? TRUE : FALSE;
}

BOOLEAN SERVICE_bAddServiceTypes(SERVICE_TYPE_INFO* pInfo, const char* pcTypes) {
  if (pInfo == nullptr || pcTypes == nullptr) return FALSE;
  int nAllocated = pInfo->nCount;
  for (const char* pc = pcTypes; *pc != '\0';) {
    const size_t n = strcspn(pc, ",");
    const char* pcDot = nullptr;
    for (size_t i = 0; i < n; ++i) {
      if (pc[i] == '.') pcDot = pc + i;
    }
    if (pcDot != nullptr) {
      if (pInfo->nCount == nAllocated) {
        nAllocated = (pInfo->nCount / GROW + 1) * GROW;
        pInfo->pcServiceTypes = static_cast<char**>(
            H_MEMORY_pvRealloc(pInfo->pcServiceTypes, static_cast<U32>(nAllocated * sizeof(char*))));
      }
      pInfo->pcServiceTypes[pInfo->nCount++] = pcCopy(pc, static_cast<size_t>(pcDot - pc));
    }
    pc += n;
    while (*pc == ',') ++pc;
  }
  return TRUE;
}

BOOLEAN SERVICE_bGetServiceTypeInfo(SERVICE_HANDLE hServiceHandle, SERVICE_TYPE_INFO* pServiceTypeInfo) {
  if (pServiceTypeInfo == nullptr) return FALSE;
  pServiceTypeInfo->nCount = 0;
  pServiceTypeInfo->pcServiceTypes = nullptr;
  LIST_COOKIE c{nullptr, SLP_OK};
  const SLPError e = SLPFindSrvTypes(hServiceHandle, SERVICE_NAMING_AUTHORITY, "", bFirstList, &c);
  if (e != SLP_OK || c.err != SLP_OK) {
    (void)SERVICE_bFreeAttribute(c.pcList);
    return FALSE;
  }
  if (c.pcList != nullptr) {
    (void)SERVICE_bAddServiceTypes(pServiceTypeInfo, c.pcList);
    H_MEMORY_vFree(c.pcList);
  }
  return TRUE;
}

BOOLEAN SERVICE_bFreeSearchInfo(SERVICE_SEARCH_INFO* p) {
  if (p == nullptr) return TRUE;
  for (int i = 0; i < p->nCount && p->ServiceInfoArray != nullptr; ++i) vFreeEntry(&p->ServiceInfoArray[i]);
  if (p->ServiceInfoArray != nullptr) H_MEMORY_vFree(p->ServiceInfoArray);
  p->ServiceInfoArray = nullptr;
  p->nCount = 0;
  return TRUE;
}

BOOLEAN SERVICE_bFreeServiceTypeInfo(SERVICE_TYPE_INFO* p) {
  if (p == nullptr) return TRUE;
  for (int i = 0; i < p->nCount && p->pcServiceTypes != nullptr; ++i) H_MEMORY_vFree(p->pcServiceTypes[i]);
  if (p->pcServiceTypes != nullptr) H_MEMORY_vFree(p->pcServiceTypes);
  p->pcServiceTypes = nullptr;
  p->nCount = 0;
  return TRUE;
}

BOOLEAN SERVICE_bFreeAttribute(char* pAttributeListOrValue) {
  if (pAttributeListOrValue != nullptr) H_MEMORY_vFree(pAttributeListOrValue);
  return TRUE;
}
