// The service-location calls the software-update task makes: announce and
// withdraw a URL, and search a service type (own announcements included)
// with one call of the callback per URL found. Each call opens its own
// handle and closes it before returning. Backed by the stand-in
// t_netupdate_slp_standin.cpp until the registration wrapper is in.
#pragma once

#include <cstddef>

#include "runtime/l_types.h"

constexpr U16 NETUPDATE_SLP_LIFETIME_S = 65535;
constexpr U32 NETUPDATE_SLP_URL_SIZE = 256;

// FALSE when the registration was refused or no handle could be opened.
[[nodiscard]] BOOLEAN T_NETUPDATE_SLP_bRegister(const char* pcUrl, U16 u16LifetimeSeconds);
[[nodiscard]] BOOLEAN T_NETUPDATE_SLP_bDeregister(const char* pcUrl);
// Calls pfnFound for each URL of the type (abstract types match their
// concrete ones: "service:ethhost.varnel" finds "service:ethhost.varnel:0001:...")
// until it returns FALSE. FALSE when the search itself failed.
using NETUPDATE_SLP_FOUND = BOOLEAN (*)(const char* pcUrl, void* pvCookie);
[[nodiscard]] BOOLEAN T_NETUPDATE_SLP_bFind(const char* pcType, NETUPDATE_SLP_FOUND pfnFound, void* pvCookie);

// ---- stand-in only ----
constexpr U32 NETUPDATE_SLP_STANDIN_URLS = 8;
// URLs other units announce (searched after the unit's own), and whether a
// registration is refused; the counts of calls; all cleared by the reset.
void T_NETUPDATE_SLP_vStandInAddPeerUrl(const char* pcUrl);
void T_NETUPDATE_SLP_vStandInRefuseRegistrations(BOOLEAN bRefuse);
struct NETUPDATE_SLP_STANDIN_CALLS {
  U32 u32Registered;
  U32 u32Deregistered;
  U32 u32Searches;
  U32 u32Announced;  // URLs announced now
};
[[nodiscard]] NETUPDATE_SLP_STANDIN_CALLS T_NETUPDATE_SLP_sStandInCalls();
// The n-th URL announced now; FALSE past the last.
[[nodiscard]] BOOLEAN T_NETUPDATE_SLP_bStandInAnnounced(U32 u32Index, char* pcUrl, size_t nUrl);
void T_NETUPDATE_SLP_vStandInReset();
