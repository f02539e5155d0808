// Network destination sets: the peers (at most 20) to which a serving task
// sends its data, each with one word of the server's own (which stream,
// which source, which request). A set belongs to the task that serves from it
// and has no lock; it is handed around as an untyped pointer. Only socket
// addresses are kept: a free slot holds the null address 0.0.0.0, port 0.
#pragma once

#include "runtime/gmsg.h"
#include "runtime/l_types.h"

constexpr U32 NETWORK_DESTINATIONS_MAX = 20;

struct NetworkDestinationsType {
  GMSG_ADDRESS slot[NETWORK_DESTINATIONS_MAX];  // a free slot holds the null address (0.0.0.0, port 0)
  U32 userData[NETWORK_DESTINATIONS_MAX];       // meaningful for a slot in use
};

// Removal with this user data frees the first slot of the address, whatever its word.
constexpr U32 U_NETWORKDEST_ANY_USER_DATA = 0xFFFFFFFFu;

// A new set from the block pools, every slot free; null when no block could be had.
[[nodiscard]] void* U_NETWORKDEST_pvNew();
// Gives the set back to the pools; nothing for none.
void U_NETWORKDEST_pvFree(void* pThis);

// Adding: TRUE without change when a slot already holds the address with the
// same word; else the first free slot takes both (TRUE); FALSE when all are
// taken. Removing frees the first slot with the address and the word (any
// word for U_NETWORKDEST_ANY_USER_DATA), TRUE when one was freed. FALSE for no
// set, no address, or an address that is not a socket address or is null.
[[nodiscard]] BOOLEAN U_NETWORKDEST_bRegisterNetworkDestination(void* pThis, const GMSG_ADDRESS* pMsgAddress,
                                                                BOOLEAN bRegister, U32 u32UserData);

// Walks the slots in use: from slot *pu32Index on, the first one in use; its
// word goes to *pu32UserData, *pu32Index becomes the slot after it, and its
// address (inside the set) is returned. Null when none is left (the index
// then points past the end) or for no set (nothing touched). Start at 0.
[[nodiscard]] GMSG_ADDRESS* U_NETWORKDEST_gapNext(void* pThis, U32* pu32Index, U32* pu32UserData);

// The word of the first slot, counted from 0, whose IPv4 address (network
// byte order) is u32ClientIP, whatever its port; *pu32UserData is left as it
// is when none matches. Address 0 is never looked up: free slots carry it.
void U_NETWORKDEST_vFindUserData(void* pThis, U32 u32ClientIP, U32* pu32UserData);
