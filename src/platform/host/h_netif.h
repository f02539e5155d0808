// Interface queries of the unit's network: the flags and IPv4 address of the
// interface "eth0" and of its aliases ("eth0:avahi", the link-local address;
// "eth0:serv", the radar master's address). Every module asks here.
//
// On a PC the interface is $TOLVEX_NET_IF (default "eth0") and an alias
// "eth0:x" is "<that>:x". Without root, several units run on loopback:
// $TOLVEX_NET_ADDR then stands for the address of "eth0" and
// $TOLVEX_NET_SERV_ADDR for that of "eth0:serv" (a set variable reports the
// interface running with that address). The variables are read on every call.
#pragma once

#include "runtime/l_types.h"

struct H_NETIF_STATE {
  BOOLEAN bUp;       // IFF_UP
  BOOLEAN bRunning;  // IFF_RUNNING: the link is there
  BOOLEAN bAddress;  // an IPv4 address is set
  U32 u32Address;    // the address, network order in memory
};

// The state of the unit's interface or one of its aliases, named as the
// board names it ("eth0", "eth0:avahi", "eth0:serv"); FALSE when the
// interface cannot be queried (it does not exist), with the state all zero.
[[nodiscard]] BOOLEAN H_NETIF_bQuery(const char* pcName, H_NETIF_STATE* pState);

// The host's name of a board interface name ("eth0:avahi" -> "<if>:avahi");
// FALSE when it does not fit in nOut bytes.
[[nodiscard]] BOOLEAN H_NETIF_bHostName(const char* pcName, char* pcOut, U32 u32Out);
