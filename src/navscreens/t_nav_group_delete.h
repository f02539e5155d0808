// Deleting in the manager. An item is a link in a group (or a waypoint in a
// route): a delete removes links and the tree's garbage collection then
// frees the records linked nowhere. Here are the Delete entries of the item
// menus with the question each asks and the check made before asking, the
// actions their "Yes" runs, the delete of a search result with the update of
// the result list, and the removal of every link to an item from a tree,
// which the link-box, navigation and autopilot tasks and the database use
// too.
//
// Every action runs under RES_NAV_DATA, the lock those tasks hold around
// their own calls; the "Yes" actions are parked with the manager's
// confirmation and run under it as well.
#pragma once

#include "runtime/l_types.h"

// Menu entries, each on the highlighted row.
void T_NAV_GROUP_vDeleteWaypointEX(U32 u32Unused);
void T_NAV_GROUP_vDeleteAllInstancesWaypoint(U32 u32Unused);
void T_NAV_GROUP_vDeleteRouteEX(U32 u32Unused);
void T_NAV_GROUP_vDeleteAllInstancesRoute(U32 u32Unused);
void T_NAV_GROUP_vDeleteTrackEX(U32 u32Unused);
// Removes every link to the highlighted track at once (nothing asked).
void T_NAV_GROUP_vDeleteAllInstancesTrack(U32 u32Unused);
void T_NAV_GROUP_vDeleteWakelineEX(U32 u32Unused);
void T_NAV_GROUP_vDeleteAllInstancesWakeline(U32 u32Unused);
void T_NAV_GROUP_vDeleteGroupEX(U32 u32Unused);
void T_NAV_GROUP_vSearchDeleteEX(U32 u32Unused);

// The "Yes" actions. The single deletes unlink the highlighted row from the
// directory shown; a route in use or a followed Wakeline is refused with a
// note and the bad click; deleting the default group (or a group holding it)
// makes the root the default first.
void T_NAV_GROUP_vDeleteWaypoint();
void T_NAV_GROUP_vDeleteRoute();
void T_NAV_GROUP_vDeleteTrack();
void T_NAV_GROUP_vDeleteWakeline();
void T_NAV_GROUP_vDeleteGroup();
// "All Instances": every link to the item remembered when asking, from the
// root down; the tree collected and the autopilot told.
void T_NAV_GROUP_vDeleteAllInstancesWaypointMsgConfirm();
void T_NAV_GROUP_vDeleteAllInstancesRouteMsgConfirm();
void T_NAV_GROUP_vDeleteAllInstancesWakelineMsgConfirm();
// The highlighted search result: unlinked from the place it was found
// (unless it is a waypoint of the route being navigated listed under a
// group), then taken out of the result list.
void T_NAV_GROUP_vSearchDelete();

// Multi-select delete. The done action asks "Confirm deletion"; its "Yes"
// refuses the whole selection while navigation uses a marked waypoint (of
// the route being navigated), an active route or the followed Wakeline,
// keeping the marks and arming the command again; otherwise each marked
// item leaves the directory it was marked in (the root made the default
// group first when a marked group is or holds it), the tree is collected,
// the manager returns to browse mode with the selection emptied in the
// directory shown and the autopilot hears of what went.
void T_NAV_GROUP_vDeleteSelectedConfirm(U32 u32Unused);
void T_NAV_GROUP_vDeleteSelectedItemsEx();
// The same removal with neither the navigation check nor the report.
void T_NAV_GROUP_vDeleteSelectedItems(U32 u32Unused);

// Route edit menu "Delete": the highlighted waypoint leaves the route being
// edited (its first place in it) and the route is entered again with the
// same row lit.
void T_NAV_GROUP_vRouteEditDelete(U32 u32Unused);
// "Yes" to removing the highlighted item from the group being edited: the
// link goes and is kept in the edit's undo list (while it has room); the
// tree is collected and the directory entered again.
void T_NAV_GROUP_vRemoveItemConfirm();

// Removes every link to the item from the group, the groups below it and
// the routes linked in them (every position of a route that holds it). A
// group given as the item, or a group that is not one, changes nothing. The
// walk ends at a group or body met before; a removal that fails ends that
// item's retries. The record itself stays for the caller to collect.
void T_NAV_GROUP_vDeleteAllInstancesFromGroup(U16 u16GroupId, U16 u16ItemId);
