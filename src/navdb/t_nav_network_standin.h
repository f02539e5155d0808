// STAND-IN for the copies of this unit's waypoints on up to three networked
// units, until they are built: what the waypoint store tells the peers is
// recorded, nothing is sent.
#pragma once

#include "runtime/l_types.h"

void T_NAV_NETWORK_vAddWaypoint(U16 u16Slot, U16 u16Count);
void T_NAV_NETWORK_vEditWaypoint(U16 u16Slot, S32 nTable);
void T_NAV_NETWORK_vDeleteWaypoint(U16 u16Slot);
void T_NAV_NETWORK_vMultiWaypointTransfer();

// Stand-in only: the calls so far and their reset.
struct T_NAV_NETWORK_CALLS {
  U32 u32Adds;
  U32 u32Edits;
  U32 u32Deletes;
  U32 u32Transfers;
  U16 u16LastSlot;
};
[[nodiscard]] T_NAV_NETWORK_CALLS T_NAV_NETWORK_sStandInCalls();
void T_NAV_NETWORK_vStandInReset();
