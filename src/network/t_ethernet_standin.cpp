// STAND-IN: until the Ethernet task exists no interface is brought up, so no
// address is ever ready.
#include "t_ethernet_standin.h"

#include "runtime/h_database.h"

BOOLEAN T_ETHERNET_bIsAddressReady() {
  (void)H_DATABASE_bUpdateValueBoolean(MAKE_FCID("IERD"), FALSE, 2);
  return FALSE;
}

BOOLEAN T_ETHERNET_bIsDynamic() {
  U32 u32 = 0;
  return H_DATABASE_bFetchU32(MAKE_FCID("SIPD"), &u32) && u32 != 0 ? TRUE : FALSE;
}

BOOLEAN T_ETHERNET_vGetIPAddress(char* pcIPAddress) {
  if (pcIPAddress != nullptr) pcIPAddress[0] = '\0';
  return FALSE;
}
