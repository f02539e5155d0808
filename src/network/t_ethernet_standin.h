// STAND-IN for the Ethernet task's address queries that System Status uses;
// the unit network is not built yet and replaces this file with its own.
#pragma once

#include "runtime/l_types.h"

// TRUE when the interface is running and has an IPv4 address; writes the
// result to IERD (priority 2) on every call.
[[nodiscard]] BOOLEAN T_ETHERNET_bIsAddressReady();
// TRUE when the unit's address comes from DHCP (SIPD non-zero).
[[nodiscard]] BOOLEAN T_ETHERNET_bIsDynamic();
// Copies the current address as dotted text (at least 16 bytes); FALSE when
// there is none.
BOOLEAN T_ETHERNET_vGetIPAddress(char* pcIPAddress);
