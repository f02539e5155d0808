// Inside the group tree: the module state and the body-walk helpers that the
// tree's modules (links, queries, maintenance, data spaces) share. All of it
// is touched only under RES_NAV_DATA. No other module includes this header.
#pragma once

#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr_int.h"

extern U16 s_IdRootGroup;
extern U16 s_DefaultGroupID;
extern U16 s_u7UnitID;

// The bodies and headers met by the walk in progress. Each holds a whole
// table, so a walk can never run past it; a stamp per slot makes the
// membership test constant time.
struct NAV_WALK_LIST {
  U16 au16Ids[NAV_WAYPOINT_SLOTS];
  U32 u32Count;
  U32 au32Stamp[NAV_WAYPOINT_SLOTS];  // s_u32WalkGeneration when the slot is in the list
  U32 u32Generation;
};
extern NAV_WALK_LIST s_GroupBodyList;
extern NAV_WALK_LIST s_GroupHeaderList;

// Starts a list with one id (0xFFFF: empty).
void T_NAV_GROUP_vWalkReset(NAV_WALK_LIST* pList, U16 id);
// TRUE when the id's slot is in the list.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bWalkHas(const NAV_WALK_LIST* pList, U16 id);
// Adds the id; FALSE when it was there already.
BOOLEAN T_NAV_GROUP_bWalkAdd(NAV_WALK_LIST* pList, U16 id);

// The slot a group id names: 0xCFFF is slot 2999; NAV_WAYPOINT_SLOTS for
// anything else than a group id.
[[nodiscard]] inline U32 T_NAV_GROUP_u32Slot(U16 id) { return T_NAV_TWR_u32GroupSlot(id); }
// A group id of an own slot (0xC000 | slot, slot below 3,000; 0xCFFF not).
[[nodiscard]] constexpr BOOLEAN T_NAV_GROUP_bIsPlainGroupId(U16 id) {
  return ((id & 0xC000u) == 0xC000u && (id & 0x3FFFu) < NAV_WAYPOINT_SLOTS) ? TRUE : FALSE;
}
// The header of a group (status 16) in the own table, or null.
[[nodiscard]] inline GROUP_HEADER* T_NAV_GROUP_pHeader(U16 id) {
  const U32 u32Slot = T_NAV_GROUP_u32Slot(id);
  if (u32Slot >= NAV_WAYPOINT_SLOTS || s_Waypoint[0][u32Slot].u8Status != WAYPOINT_STATUS_GROUP_HEADER) return nullptr;
  return reinterpret_cast<GROUP_HEADER*>(&s_Waypoint[0][u32Slot]);
}
// The body (status 17) a body id names in the own table, or null.
[[nodiscard]] inline GROUP_BODY* T_NAV_GROUP_pBody(U16 id) {
  const U32 u32Slot = T_NAV_GROUP_u32Slot(id);
  if (u32Slot >= NAV_WAYPOINT_SLOTS || s_Waypoint[0][u32Slot].u8Status != WAYPOINT_STATUS_GROUP_BODY) return nullptr;
  return reinterpret_cast<GROUP_BODY*>(&s_Waypoint[0][u32Slot]);
}
// Writes a slot (header or body) to the table and flash.
void T_NAV_GROUP_vWrite(U16 id, const void* pSlot);
// A fresh empty body record.
[[nodiscard]] GROUP_BODY T_NAV_GROUP_sEmptyBody(BOOLEAN bNotShared, U16 u16Next);
// TRUE when every member entry of the body is empty.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bBodyEmpty(const GROUP_BODY* pBody);
// This unit's saved-track id (0x8000 class, index at most 49, unit bits ours).
[[nodiscard]] BOOLEAN T_NAV_GROUP_bIsOwnTrackId(U16 id);
// The root's walk of one item starts at the chain its shared state selects.
[[nodiscard]] U16 T_NAV_GROUP_u16ChainStart(U16 u16Group, const GROUP_HEADER* pHeader, U16 u16Item);

// The lists a collection fills for the autopilot.
extern U16 s_au16Waypoints2Delete[NAV_WAYPOINT_SLOTS];
extern U16 s_u16WaypointsDeleted;
extern U16 s_au16Wakelines2Delete[NAV_WAKELINES];
extern U16 s_u16WakelinesDeleted;
