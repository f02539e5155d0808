// The RFC 2614 calls over the unit's agents: a fixed table of handles, each
// with the record its searches gather into.
#include "network/u_slp_api.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "runtime/h_memory.h"
#include "runtime/l_testreset.h"

struct SLP_HANDLE_RECORD {
  bool bOpen;
  bool bBusy;         // a call is running on it
  U32 u32Associated;  // requests directed there (network order); 0: every unit
  SLP_AGENT_FOUND found;
};

namespace {

std::mutex s_Lock;
SLP_HANDLE_RECORD s_aHandles[SLP_API_MAX_HANDLES];

SLP_TEXT Text(const char* pc) { return SLP_TEXT{pc, static_cast<U16>(pc != nullptr ? strnlen(pc, 0xFFFF) : 0)}; }

SLPError eWire(U16 u16Error) { return u16Error == SLP_WIRE_OK ? SLP_OK : static_cast<SLPError>(-u16Error); }

// Takes the handle for one call; false for a closed or busy one.
bool bEnter(SLPHandle h) {
  std::lock_guard<std::mutex> g(s_Lock);
  if (h == nullptr || h < s_aHandles || h >= s_aHandles + SLP_API_MAX_HANDLES || !h->bOpen || h->bBusy) return false;
  h->bBusy = true;
  return true;
}
void vLeave(SLPHandle h) {
  std::lock_guard<std::mutex> g(s_Lock);
  h->bBusy = false;
}

SLPError eAsk(SLPHandle h, SLP_MESSAGE* pReq) {
  return U_SLP_AGENT_bAsk(pReq, h->u32Associated, &h->found) ? SLP_OK : SLP_NETWORK_ERROR;
}

void vResetHandles() {
  std::lock_guard<std::mutex> g(s_Lock);
  for (SLP_HANDLE_RECORD& r : s_aHandles) r.bOpen = r.bBusy = false;
}
TEST_RESET(TEST_RESET_LINKS, vResetHandles);

}  // namespace

SLPError SLPOpen(const char* pcLang, SLPBoolean isAsync, SLPHandle* phSLP) {
  if (phSLP == nullptr) return SLP_PARAMETER_BAD;
  *phSLP = nullptr;
  (void)pcLang;  // every message goes out as English
  if (isAsync == SLP_TRUE) return SLP_NOT_IMPLEMENTED;
  {
    std::lock_guard<std::mutex> g(s_Lock);
    for (SLP_HANDLE_RECORD& r : s_aHandles) {
      if (r.bOpen) continue;
      r.bOpen = true;
      r.bBusy = false;
      r.u32Associated = 0;
      *phSLP = &r;
      break;
    }
  }
  if (*phSLP == nullptr) return SLP_MEMORY_ALLOC_FAILED;
  // Without an address yet the agent starts with the first registration.
  (void)U_SLP_AGENT_bStart();
  return SLP_OK;
}

void SLPClose(SLPHandle hSLP) {
  std::lock_guard<std::mutex> g(s_Lock);
  if (hSLP >= s_aHandles && hSLP < s_aHandles + SLP_API_MAX_HANDLES) hSLP->bOpen = hSLP->bBusy = false;
}

SLPError SLPReg(SLPHandle hSLP, const char* pcSrvURL, unsigned short usLifetime, const char* pcSrvType,
                const char* pcAttrs, SLPBoolean fresh, SLPRegReport* callback, void* pvCookie) {
  (void)pcSrvType;  // the type is the URL's
  (void)fresh;      // a registration of the same URL is replaced either way
  if (callback == nullptr || pcSrvURL == nullptr) return SLP_PARAMETER_BAD;
  if (!bEnter(hSLP)) return SLP_HANDLE_IN_USE;
  (void)U_SLP_AGENT_bStart();
  const SLPError e = eWire(U_SLP_AGENT_u16Register(pcSrvURL, usLifetime, pcAttrs));
  callback(hSLP, e, pvCookie);
  vLeave(hSLP);
  return SLP_OK;
}

SLPError SLPDereg(SLPHandle hSLP, const char* pcSrvURL, SLPRegReport* callback, void* pvCookie) {
  if (callback == nullptr || pcSrvURL == nullptr) return SLP_PARAMETER_BAD;
  if (!bEnter(hSLP)) return SLP_HANDLE_IN_USE;
  const SLPError e = eWire(U_SLP_AGENT_u16Deregister(pcSrvURL));
  callback(hSLP, e, pvCookie);
  vLeave(hSLP);
  return SLP_OK;
}

SLPError SLPFindSrvs(SLPHandle hSLP, const char* pcServiceType, const char* pcScopeList, const char* pcSearchFilter,
                     SLPSrvURLCallback* callback, void* pvCookie) {
  if (callback == nullptr || pcServiceType == nullptr || pcServiceType[0] == '\0') return SLP_PARAMETER_BAD;
  if (!bEnter(hSLP)) return SLP_HANDLE_IN_USE;
  SLP_MESSAGE q{};
  q.header.u8Function = SLP_SRVRQST;
  q.sServiceType = Text(pcServiceType);
  q.sScopes = Text(pcScopeList);
  q.sPredicate = Text(pcSearchFilter);
  const SLPError e = eAsk(hSLP, &q);
  if (e == SLP_OK) {
    bool bMore = true;
    for (U32 i = 0; i < hSLP->found.u32Urls && bMore; ++i) {
      bMore = callback(hSLP, hSLP->found.aacUrl[i], hSLP->found.au16Lifetime[i], SLP_OK, pvCookie) == SLP_TRUE;
    }
    (void)callback(hSLP, nullptr, 0, SLP_LAST_CALL, pvCookie);
  }
  vLeave(hSLP);
  return e;
}

SLPError SLPFindSrvTypes(SLPHandle hSLP, const char* pcNamingAuthority, const char* pcScopeList,
                         SLPSrvTypeCallback* callback, void* pvCookie) {
  if (callback == nullptr || pcNamingAuthority == nullptr) return SLP_PARAMETER_BAD;
  if (!bEnter(hSLP)) return SLP_HANDLE_IN_USE;
  SLP_MESSAGE q{};
  q.header.u8Function = SLP_SRVTYPERQST;
  q.bAllAuthorities = strcmp(pcNamingAuthority, "*") == 0 ? TRUE : FALSE;
  if (!q.bAllAuthorities) q.sServiceType = Text(pcNamingAuthority);
  q.sScopes = Text(pcScopeList);
  const SLPError e = eAsk(hSLP, &q);
  if (e == SLP_OK) {
    bool bMore = true;
    if (hSLP->found.acTypes[0] != '\0') bMore = callback(hSLP, hSLP->found.acTypes, SLP_OK, pvCookie) == SLP_TRUE;
    if (bMore) (void)callback(hSLP, nullptr, SLP_LAST_CALL, pvCookie);
  }
  vLeave(hSLP);
  return e;
}

SLPError SLPFindAttrs(SLPHandle hSLP, const char* pcURLOrServiceType, const char* pcScopeList, const char* pcAttrIds,
                      SLPAttrCallback* callback, void* pvCookie) {
  if (callback == nullptr || pcURLOrServiceType == nullptr || pcURLOrServiceType[0] == '\0') return SLP_PARAMETER_BAD;
  if (!bEnter(hSLP)) return SLP_HANDLE_IN_USE;
  SLP_MESSAGE q{};
  q.header.u8Function = SLP_ATTRRQST;
  q.sUrl = Text(pcURLOrServiceType);
  q.sScopes = Text(pcScopeList);
  q.sTags = Text(pcAttrIds);
  const SLPError e = eAsk(hSLP, &q);
  if (e == SLP_OK) {
    bool bMore = true;
    if (hSLP->found.bAttributes) bMore = callback(hSLP, hSLP->found.acAttributes, SLP_OK, pvCookie) == SLP_TRUE;
    if (bMore) (void)callback(hSLP, nullptr, SLP_LAST_CALL, pvCookie);
  }
  vLeave(hSLP);
  return e;
}

SLPError SLPParseSrvURL(const char* pcSrvURL, SLPSrvURL** ppSrvURL) {
  if (pcSrvURL == nullptr || ppSrvURL == nullptr) return SLP_PARAMETER_BAD;
  *ppSrvURL = nullptr;
  const char* pcSep = strstr(pcSrvURL, "://");
  if (pcSep == nullptr || pcSep == pcSrvURL) return SLP_PARSE_ERROR;
  const char* pcHost = pcSep + 3;
  const char* pcPart = pcHost + strcspn(pcHost, "/");
  const char* pcColon = static_cast<const char*>(memchr(pcHost, ':', static_cast<size_t>(pcPart - pcHost)));
  const char* pcHostEnd = pcColon != nullptr ? pcColon : pcPart;
  long lPort = 0;
  if (pcColon != nullptr) {
    char* pcEnd = nullptr;
    lPort = strtol(pcColon + 1, &pcEnd, 10);
    if (pcEnd != pcPart || pcColon + 1 == pcPart || lPort < 0 || lPort > 65535) return SLP_PARSE_ERROR;
  }
  // One block: the record, then its texts.
  const size_t nType = static_cast<size_t>(pcSep - pcSrvURL), nHost = static_cast<size_t>(pcHostEnd - pcHost);
  const size_t nPart = strlen(pcPart);
  const size_t nSize = sizeof(SLPSrvURL) + nType + 1 + nHost + 1 + 1 + nPart + 1;
  auto* p = static_cast<SLPSrvURL*>(H_MEMORY_pvMalloc(static_cast<U32>(nSize)));
  char* pc = reinterpret_cast<char*>(p + 1);
  const auto Put = [&pc](const char* pcFrom, size_t n) {
    char* pcAt = pc;
    memcpy(pc, pcFrom, n);
    pc[n] = '\0';
    pc += n + 1;
    return pcAt;
  };
  p->s_pcSrvType = Put(pcSrvURL, nType);
  p->s_pcHost = Put(pcHost, nHost);
  p->s_pcNetFamily = Put("", 0);
  p->s_pcSrvPart = Put(pcPart, nPart);
  p->s_iPort = static_cast<int>(lPort);
  *ppSrvURL = p;
  return SLP_OK;
}

SLPError SLPParseAttrs(const char* pcAttrList, const char* pcAttrId, char** ppcAttrVal) {
  if (pcAttrList == nullptr || pcAttrId == nullptr || ppcAttrVal == nullptr) return SLP_PARAMETER_BAD;
  *ppcAttrVal = nullptr;
  const size_t n = strlen(pcAttrList) + 1;
  auto* pc = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(n)));
  if (!U_SLP_bAttributeValue(pcAttrList, pcAttrId, pc, static_cast<U32>(n))) {
    H_MEMORY_vFree(pc);
    return SLP_PARSE_ERROR;
  }
  *ppcAttrVal = pc;
  return SLP_OK;
}

void SLPFree(void* pvMem) {
  if (pvMem != nullptr) H_MEMORY_vFree(pvMem);
}

SLPError SLPAssociateIP(SLPHandle hSLP, const char* pcUnicastIp) {
  U32 u32 = 0;
  if (pcUnicastIp != nullptr && pcUnicastIp[0] != '\0') {
    in_addr a{};
    if (inet_pton(AF_INET, pcUnicastIp, &a) != 1) return SLP_PARAMETER_BAD;
    u32 = a.s_addr;
  }
  if (!bEnter(hSLP)) return SLP_HANDLE_IN_USE;
  hSLP->u32Associated = u32;
  vLeave(hSLP);
  return SLP_OK;
}
