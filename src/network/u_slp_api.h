// The service location calls of the C interface of RFC 2614 that the unit
// uses, over its own agents (u_slp_agent.h): synchronous handles only, the
// callbacks run inside the call, in the calling thread. SLPAssociateIP
// directs a handle's requests to one unit. Results of SLPParseSrvURL and
// SLPParseAttrs come from the system's block pools and go back with SLPFree.
//
// Limits: SLP_API_MAX_HANDLES handles open at once; a search ends within
// SLP_AGENT_SEARCH_MS and hands over at most SLP_AGENT_MAX_FOUND URLs.
#pragma once

#include "network/u_slp_agent.h"

constexpr U32 SLP_API_MAX_HANDLES = 8;

enum SLPBoolean { SLP_FALSE = 0, SLP_TRUE = 1 };

enum SLPError {
  SLP_LAST_CALL = 1,
  SLP_OK = 0,
  SLP_LANGUAGE_NOT_SUPPORTED = -1,
  SLP_PARSE_ERROR = -2,
  SLP_INVALID_REGISTRATION = -3,
  SLP_SCOPE_NOT_SUPPORTED = -4,
  SLP_AUTHENTICATION_ABSENT = -6,
  SLP_AUTHENTICATION_FAILED = -7,
  SLP_INVALID_UPDATE = -13,
  SLP_REFRESH_REJECTED = -15,
  SLP_NOT_IMPLEMENTED = -17,
  SLP_BUFFER_OVERFLOW = -18,
  SLP_NETWORK_TIMED_OUT = -19,
  SLP_NETWORK_INIT_FAILED = -20,
  SLP_MEMORY_ALLOC_FAILED = -21,
  SLP_PARAMETER_BAD = -22,
  SLP_NETWORK_ERROR = -23,
  SLP_INTERNAL_SYSTEM_ERROR = -24,
  SLP_HANDLE_IN_USE = -25,
  SLP_TYPE_ERROR = -26,
};

struct SLP_HANDLE_RECORD;
typedef SLP_HANDLE_RECORD* SLPHandle;

struct SLPSrvURL {
  char* s_pcSrvType;    // "service:gpsStream.varnel"
  char* s_pcHost;       // "10.9.1.1"
  int s_iPort;          // 0 when the URL names none
  char* s_pcNetFamily;  // "" for IP
  char* s_pcSrvPart;    // the rest from its "/" on, "" when none
};

typedef void SLPRegReport(SLPHandle hSLP, SLPError errCode, void* pvCookie);
typedef SLPBoolean SLPSrvURLCallback(SLPHandle hSLP, const char* pcSrvURL, unsigned short sLifetime, SLPError errCode,
                                     void* pvCookie);
typedef SLPBoolean SLPSrvTypeCallback(SLPHandle hSLP, const char* pcSrvTypes, SLPError errCode, void* pvCookie);
typedef SLPBoolean SLPAttrCallback(SLPHandle hSLP, const char* pcAttrList, SLPError errCode, void* pvCookie);

// Opens a handle (synchronous only: isAsync gives SLP_NOT_IMPLEMENTED) and
// starts this process's service agent when it is not running yet.
[[nodiscard]] SLPError SLPOpen(const char* pcLang, SLPBoolean isAsync, SLPHandle* phSLP);
void SLPClose(SLPHandle hSLP);

// Registers the URL with its attributes in this process (fresh replaces a
// registration of the same URL); the callback gets the outcome.
[[nodiscard]] SLPError SLPReg(SLPHandle hSLP, const char* pcSrvURL, unsigned short usLifetime, const char* pcSrvType,
                              const char* pcAttrs, SLPBoolean fresh, SLPRegReport* callback, void* pvCookie);
[[nodiscard]] SLPError SLPDereg(SLPHandle hSLP, const char* pcSrvURL, SLPRegReport* callback, void* pvCookie);

// Each URL found goes to the callback until it answers SLP_FALSE; then one
// call with no URL and SLP_LAST_CALL.
[[nodiscard]] SLPError SLPFindSrvs(SLPHandle hSLP, const char* pcServiceType, const char* pcScopeList,
                                   const char* pcSearchFilter, SLPSrvURLCallback* callback, void* pvCookie);
// The types heard from every unit as one comma-separated list, then the last
// call. A naming authority of "*" asks for all.
[[nodiscard]] SLPError SLPFindSrvTypes(SLPHandle hSLP, const char* pcNamingAuthority, const char* pcScopeList,
                                       SLPSrvTypeCallback* callback, void* pvCookie);
// The first attribute list answered for a URL (or a type), then the last call.
[[nodiscard]] SLPError SLPFindAttrs(SLPHandle hSLP, const char* pcURLOrServiceType, const char* pcScopeList,
                                    const char* pcAttrIds, SLPAttrCallback* callback, void* pvCookie);

[[nodiscard]] SLPError SLPParseSrvURL(const char* pcSrvURL, SLPSrvURL** ppSrvURL);
// The value of one attribute of a list, its escapes undone.
[[nodiscard]] SLPError SLPParseAttrs(const char* pcAttrList, const char* pcAttrId, char** ppcAttrVal);
void SLPFree(void* pvMem);

// Directs the handle's requests to the unit at the dotted address; none or
// an empty text asks every unit again.
[[nodiscard]] SLPError SLPAssociateIP(SLPHandle hSLP, const char* pcUnicastIp);
