// The service-location calls the software-update task makes: announce and
// withdraw a URL, and search a service type (own announcements included)
// with one call of the callback per URL found. Each call opens its own
// handle and closes it before returning.
#pragma once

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
