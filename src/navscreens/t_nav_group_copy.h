// Picking items up for a paste, and the copies that let an item land in a
// directory of the other shared state. Shared and locked items live in
// separate halves of the navigation store, so a waypoint, route or group
// linked into a group of the other state is replaced by a copy made in that
// state; tracks and Wakelines are shared by both and never copied.
//
// Everything runs in the navigation task under RES_NAV_DATA (taken by the
// menu, the done handling or the group tree's link function).
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "navscreens/t_nav_group_state.h"

// ---- pick-up (menu leaves; the argument is not used) ----
// The highlighted item becomes the one picked-up entry (the directory shown
// as its parent) and the manager waits in paste mode for "Paste here". A
// man-overboard waypoint is refused with the bad click.
void T_NAV_GROUP_vCopyHighlightedItem(U32 u32Unused);  // waypoint "Duplicate"
void T_NAV_GROUP_vCutHighlightedItem(U32 u32Unused);   // waypoint "Move"
void T_NAV_GROUP_vDupicateTrack(U32 u32Unused);
void T_NAV_GROUP_vDupicateRoute(U32 u32Unused);
void T_NAV_GROUP_vDupicateWakeline(U32 u32Unused);
void T_NAV_GROUP_vMoveTrack(U32 u32Unused);
void T_NAV_GROUP_vMoveWakeline(U32 u32Unused);
void T_NAV_GROUP_vMoveRoute(U32 u32Unused);  // these two also refresh the hide state
void T_NAV_GROUP_vMoveGroup(U32 u32Unused);
// The done actions of the duplicate and move selections: the marked items
// are the picked-up ones.
void T_NAV_GROUP_vCopySelectedItems(U32 u32Unused);
void T_NAV_GROUP_vCutSelectedItems(U32 u32Unused);

// ---- content copies ----
// Asked by the group tree before it links an item into a group other than
// the root, while the manager browses, edits a group or route, or pastes:
// the id to link instead. A waypoint or route of the other state comes back
// as a new copy in the group's state (a waypoint always as a new record), a
// group of the other state is copied with its contents and linked into the
// destination here; anything else, and every id in other modes, comes back
// unchanged. 0xFFFF for a missing record or a copy that failed.
[[nodiscard]] U16 T_NAV_GROUP_u16CopyContentForAddLink(BOOLEAN bDestNotShared, U16 uToParentGroup, U16 nUidLinkToAdd);
// Stores a new route with the record's flags, time and name, whose points
// are the record's waypoints (at most 50) found or copied in the record's
// shared state; the new route id (0x8800 | index), or 0xFFFF. A failed point
// removes the partly filled new route again.
[[nodiscard]] U16 T_NAV_GROUP_u16CopyRouteContent(const ROUTE* pRoute);
// The waypoint rebuilt in the given state (status saved or man overboard,
// the hide bit and every field kept): an equal own waypoint already stored,
// else the copy added (*pbAdded TRUE); 0xFFFF when the store has no room.
[[nodiscard]] U16 T_NAV_GROUP_u16FindOrAddRebuilt(const WAYPOINT* pSource, BOOLEAN bNotShared, BOOLEAN* pbAdded);
// Copies group u16Source and everything below it into a new group of the
// given state linked into u16NewParent: waypoints and routes found or
// rebuilt in that state, sub-groups copied in turn, tracks and Wakelines
// linked as they are. The copy of the default group becomes the default.
// The new group's id; 0xFFFF when the source is missing, when the new parent
// is the source or lies below it, or when the group could not be stored or
// linked (nothing is then left behind).
[[nodiscard]] U16 T_NAV_GROUP_u16CopySelectedGroupContent(U16 u16Source, U16 u16NewParent, BOOLEAN bNotShared);
