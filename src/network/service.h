// Service registration and search for the unit's tasks, over the service
// location calls: how the unit spells its service URLs
// ("service:<class>.varnel://<address>:<port>/<instance>") and attribute
// lists, how a search is narrowed to one unit or to this unit, and how the
// URLs found become entries with an address ready for connecting. Every
// string of an entry or a type list comes from the block pools and belongs
// to its record; the free operations release them and leave the record empty.
#pragma once

#include "network/u_slp_api.h"
#include "runtime/gmsg.h"
#include "runtime/l_types.h"

typedef SLPHandle SERVICE_HANDLE;  // nullptr: none

// The naming authority of every service type of the unit.
constexpr const char* SERVICE_NAMING_AUTHORITY = "varnel";
// Lifetime of a registration, seconds.
constexpr U16 SERVICE_LIFETIME = 65535;

struct SERVICE_ENTRY {
  char* pcURL;       // as the search returned it
  char* pcService;   // the class ("gpsStream")
  char* pcInstance;  // none when the URL's instance reads "NULL"
  GMSG_ADDRESS MsgAddress;
};

struct SERVICE_SEARCH_INFO {
  int nCount;
  SERVICE_ENTRY* ServiceInfoArray;  // grown four entries at a time
};

struct SERVICE_TYPE_INFO {
  int nCount;
  char** pcServiceTypes;  // "service:gpsStream", grown four at a time
};

enum SERVICE_SEARCH_SCOPE : U32 {
  SERVICE_SEARCH_LOCAL = 0,    // this unit's services
  SERVICE_SEARCH_ADDRESS = 1,  // those of the unit at an address
  SERVICE_SEARCH_GLOBAL = 2,   // every unit's
};

[[nodiscard]] SERVICE_HANDLE SERVICE_hOpenServiceHandle();
void SERVICE_vCloseServiceHandle(SERVICE_HANDLE hServiceHandle);

// The URL and attribute list of a service, written into the buffers (with
// their NULs); FALSE for an address of another type, a queue address while
// the unit has no address of its own, or texts that do not fit.
[[nodiscard]] BOOLEAN SERVICE_bServiceUrl(const char* pcService, const char* pcInstance,
                                          const GMSG_ADDRESS* pServiceAddress, char* pcUrl, U32 u32Url);
[[nodiscard]] BOOLEAN SERVICE_bAttributeList(const char* pcService, const char* pcInstance,
                                             const GMSG_ADDRESS* pServiceAddress, const char* pcAttributes,
                                             char* pcList, U32 u32List);
// The predicate of a search: empty without instance, address and filter,
// else "(&" the terms present ")"; FALSE when it does not fit.
[[nodiscard]] BOOLEAN SERVICE_bPredicate(const char* pcInstance, U32 u32IpAddress, const char* pcAttributeFilter,
                                         char* pcOut, U32 u32Out);

[[nodiscard]] BOOLEAN SERVICE_bRegister(SERVICE_HANDLE hServiceHandle, const char* pcService, const char* pcInstance,
                                        const GMSG_ADDRESS* pServiceAddress, const char* pcAttributes);
[[nodiscard]] BOOLEAN SERVICE_bUnregister(SERVICE_HANDLE hServiceHandle, const char* pcService, const char* pcInstance,
                                          const GMSG_ADDRESS* pServiceAddress);

// Finds the services of one class: of this unit, of the unit at
// u32IpAddress (network order) or of every unit, narrowed by instance and
// filter. On failure the entries gathered stay in the record for the caller
// to release with SERVICE_bFreeSearchInfo.
[[nodiscard]] BOOLEAN SERVICE_bSearch(SERVICE_HANDLE hServiceHandle, SERVICE_SEARCH_INFO* pSearchInfo,
                                      const char* pcService, const char* pcInstance, U32 u32IpAddress,
                                      const char* pcAttributeFilter, SERVICE_SEARCH_SCOPE eSearchScope);

// Completes an entry from its URL (class, instance, address; the queue of a
// port-0 URL asked of its service); FALSE when the URL does not parse.
[[nodiscard]] BOOLEAN SERVICE_bCompleteEntry(SERVICE_HANDLE hServiceHandle, SERVICE_ENTRY* pEntry);

[[nodiscard]] BOOLEAN SERVICE_bGetAttributes(SERVICE_HANDLE hServiceHandle, const SERVICE_ENTRY* pServiceEntry,
                                             const char* pAttributeIds, char** ppAttributeList);
[[nodiscard]] BOOLEAN SERVICE_bParseAttribute(const char* pAttributeList, const char* pAttribute, char** ppValue);
[[nodiscard]] BOOLEAN SERVICE_bGetServiceTypeInfo(SERVICE_HANDLE hServiceHandle, SERVICE_TYPE_INFO* pServiceTypeInfo);
// Splits a type list into the record: each item up to its last full stop
// ("service:gpsStream.varnel" -> "service:gpsStream"); items without one skipped.
[[nodiscard]] BOOLEAN SERVICE_bAddServiceTypes(SERVICE_TYPE_INFO* pServiceTypeInfo, const char* pcTypes);

// Release every string and the array, and leave the record empty (count 0,
// no array), so a second release or a new search after a failed one is safe.
BOOLEAN SERVICE_bFreeSearchInfo(SERVICE_SEARCH_INFO* pServiceSearchInfo);
BOOLEAN SERVICE_bFreeServiceTypeInfo(SERVICE_TYPE_INFO* pServiceTypeInfo);
BOOLEAN SERVICE_bFreeAttribute(char* pAttributeListOrValue);
