// Network destination sets. Called by the serving tasks in their own
// threads; a set is one pool block that lives as long as its owner.
#include "network/u_networkdest.h"

#include "runtime/h_memory.h"

namespace {

GMSG_ADDRESS sNullAddress() {
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, 0, 0);
  return a;
}

BOOLEAN bIsFree(const GMSG_ADDRESS& a) {
  const GMSG_ADDRESS null = sNullAddress();
  return GMSG_bAddressEqual(&a, &null);
}

}  // namespace

void* U_NETWORKDEST_pvNew() {
  auto* p = static_cast<NetworkDestinationsType*>(H_MEMORY_pvMalloc(sizeof(NetworkDestinationsType)));
  if (p == nullptr) return nullptr;
  for (U32 i = 0; i < NETWORK_DESTINATIONS_MAX; ++i) {
    p->slot[i] = sNullAddress();
    p->userData[i] = 0;
  }
  return p;
}

void U_NETWORKDEST_pvFree(void* pThis) {
  if (pThis != nullptr) H_MEMORY_vFree(pThis);
}

BOOLEAN U_NETWORKDEST_bRegisterNetworkDestination(void* pThis, const GMSG_ADDRESS* pMsgAddress, BOOLEAN bRegister,
                                                  U32 u32UserData) {
  auto* p = static_cast<NetworkDestinationsType*>(pThis);
  // A queue address never compares equal and the null address marks a free
  // slot: neither could be found again once stored.
  if (p == nullptr || pMsgAddress == nullptr || pMsgAddress->MsgAddressType != GMSG_ADDRESS_SOCKET ||
      bIsFree(*pMsgAddress)) {
    return FALSE;
  }
  if (bRegister) {
    for (U32 i = 0; i < NETWORK_DESTINATIONS_MAX; ++i) {
      if (GMSG_bAddressEqual(&p->slot[i], pMsgAddress) && p->userData[i] == u32UserData) return TRUE;
    }
    for (U32 i = 0; i < NETWORK_DESTINATIONS_MAX; ++i) {
      if (bIsFree(p->slot[i])) {
        p->slot[i] = *pMsgAddress;
        p->userData[i] = u32UserData;
        return TRUE;
      }
    }
    return FALSE;
  }
  for (U32 i = 0; i < NETWORK_DESTINATIONS_MAX; ++i) {
    if (GMSG_bAddressEqual(&p->slot[i], pMsgAddress) &&
        (u32UserData == U_NETWORKDEST_ANY_USER_DATA || p->userData[i] == u32UserData)) {
      p->slot[i] = sNullAddress();
      return TRUE;
    }
  }
  return FALSE;
}

GMSG_ADDRESS* U_NETWORKDEST_gapNext(void* pThis, U32* pu32Index, U32* pu32UserData) {
  auto* p = static_cast<NetworkDestinationsType*>(pThis);
  if (p == nullptr || pu32Index == nullptr) return nullptr;
  for (U32 i = *pu32Index; i < NETWORK_DESTINATIONS_MAX; ++i) {
    if (bIsFree(p->slot[i])) continue;
    if (pu32UserData != nullptr) *pu32UserData = p->userData[i];
    *pu32Index = i + 1;
    return &p->slot[i];
  }
  if (*pu32Index < NETWORK_DESTINATIONS_MAX) *pu32Index = NETWORK_DESTINATIONS_MAX;
  return nullptr;
}

void U_NETWORKDEST_vFindUserData(void* pThis, U32 u32ClientIP, U32* pu32UserData) {
  auto* p = static_cast<NetworkDestinationsType*>(pThis);
  if (p == nullptr || pu32UserData == nullptr || u32ClientIP == 0) return;
  for (U32 i = 0; i < NETWORK_DESTINATIONS_MAX; ++i) {
    if (p->slot[i].MsgAddressType == GMSG_ADDRESS_SOCKET && p->slot[i].u.Socket.u32Address == u32ClientIP) {
      *pu32UserData = p->userData[i];
      return;
    }
  }
}
