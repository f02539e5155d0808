// Copies of the waypoints of up to three networked units ("peers") in
// waypoint tables 1 to 3, and this unit's changes told to them. Entry 0 of
// the peer list is the unit's own address, entries 1 to 3 the peers owning
// tables 1 to 3 (0 marks an empty entry). Changes to the own table go to one
// callback that the navigation task registers and that sends them over the
// network; during a bulk change they are only counted, and one whole-table
// transfer follows when it ends. The copies live in memory only.
//
// No thread of its own: the navigation task (network messages) and every
// task that changes waypoints call in; everything runs under RES_NAV_DATA,
// and the callback is called with it held, so it must not wait on anything
// that needs the lock.
#pragma once

#include "navdb/t_nav_twr_records.h"

enum NAV_NETWORK_OP : U32 {
  NAV_NETWORK_OP_ADD = 0,
  NAV_NETWORK_OP_EDIT = 1,
  NAV_NETWORK_OP_DELETE = 2,
};

// Address 0 for a change of this unit's own table (to every peer); a peer's
// address for a change made here to that peer's copy.
typedef void (*NAV_WAYPOINT_CALLBACK)(U32 u32Address, U16 u16Start, U16 u16Count, const WAYPOINT* pWaypoints,
                                      NAV_NETWORK_OP eOp);

constexpr U32 NAV_NETWORK_LOOPBACK = 0x7F000001;  // 127.0.0.1

// Reads the own address of "eth0", else "eth0:avahi"; registers the callback
// when either has one (FALSE and the earlier callback kept otherwise).
[[nodiscard]] BOOLEAN T_NAV_NETWORK_bInit(NAV_WAYPOINT_CALLBACK pfCallback);
// Table of an address: 0 for 127.0.0.1, 0 and the own address; -1 unknown.
[[nodiscard]] S32 T_NAV_NETWORK_nGetPeer(U32 u32Address);
// The address's table, made for a new peer (its table emptied); -1 when all
// three are taken.
S32 T_NAV_NETWORK_nAddPeer(U32 u32Address);
// Forgets a peer and empties its table; -1 for the own, loopback, 0 and
// unknown addresses.
S32 T_NAV_NETWORK_nDeletePeer(U32 u32Address);
// Applies a slice a peer sent; FALSE for an unknown address or operation,
// and for a slice that does not lie within the 3,000 slots.
BOOLEAN T_NAV_NETWORK_bSetWaypointData(U32 u32Address, U16 u16Start, U16 u16Count, const WAYPOINT* pWaypoints,
                                       NAV_NETWORK_OP eOp);
// Copies u16Count slots from u16Start of the address's table.
[[nodiscard]] BOOLEAN T_NAV_NETWORK_bFetchWaypointData(U32 u32Address, U16 u16Start, U16 u16Count,
                                                       WAYPOINT* pWaypoints);
[[nodiscard]] S32 T_NAV_NETWORK_nGetMaxWaypointIndex(U32 u32Address);

// Local changes: an add to the own table, a change or a deletion in any
// table (0 own, 1 to 3 a peer's copy).
void T_NAV_NETWORK_vAddWaypoint(U16 u16Slot, U16 u16Count, const WAYPOINT* pWaypoints);
void T_NAV_NETWORK_vEditWaypoint(U16 u16Slot, U16 u16Count, const WAYPOINT* pWaypoints, S32 nTable);
void T_NAV_NETWORK_vDeleteWaypoint(U16 u16Slot, U16 u16Count, S32 nTable);
// Sends the whole own table when changes were held back by a bulk change.
void T_NAV_NETWORK_vMultiWaypointTransfer();

// Empties peer table 1 to 3 (statuses cleared, flag bits kept).
void T_NAV_TWR_vInitWaypointTable(S32 nTable);

// Tests: no peers, no own address, no callback, nothing held back; and a
// callback registered without an own address.
void T_NAV_NETWORK_vTestReset();
void T_NAV_NETWORK_vTestSetCallback(NAV_WAYPOINT_CALLBACK pfCallback);
