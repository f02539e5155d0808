// Directories of the manager: entering a group or a route (the item list,
// its page of rows, the highlight and the group path), opening the
// highlighted one, and checking the default group after changes made
// elsewhere.
//
// Everything runs under RES_NAV_DATA, taken here (it nests); callers from
// other tasks call them without holding it.
#pragma once

#include "runtime/h_database.h"
#include "runtime/l_types.h"

// Makes the group the directory shown: its items in body order (repeats,
// missing items, other units' tracks and, until an autopilot was connected
// once, Wakelines left out; the root adds the peer units' waypoints), at most
// 3,150, sorted; the page that holds the child (0xFFFF: the first page)
// with the child lit. An empty page lights nothing and, while the manager is
// open, moves the focus to the options bar. TRUE always.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bEnterGroup(U16 indexGroup, U16 indexChildToHighlight);
// Makes the route the directory shown: its points in route order, repeats
// kept, at most 50; its name in the last path entry. TRUE always.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bEnterRoute(U16 indexRoute, U16 indexChildToHighlight);
// Either of the two above; FALSE for an id that is neither.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bEnterDirectory(U16 indexDir, U16 indexChildToHighlight);
// The directory shown, entered again with the item lit.
void T_NAV_GROUP_vReEnterDirectory(U16 u16Child);

// Menu "Open": the highlighted group or route, one path level down.
void T_NAV_GROUP_vOpenDirectory(U32 u32Unused);

// A default group cut off from the root makes the root the default (with
// the note saying so).
void T_NAV_GROUP_vUpdateDefaultGroup();
// The default group entered for drawing.
void T_NAV_GROUP_vSetDirectoryForRender();

// ---- opening, refreshing, new data ----
// Opens the manager on the default group (or route): browse mode, nothing
// lit but row 0, the rows that fit the small font, the keys of mailbox 16
// and layer 276 taken, the pop-up chart on.
void T_NAV_GROUP_vSetup();
// Closes the manager when it is open (a settings reset, EXIT, GO TO): the
// group tree collected, the pop-up chart off, the keys and layer 276 given
// back, the menu task told that no menu is open. The priority is not used.
void T_NAV_GROUP_vReset(U32 u32Priority);
// After waypoints, routes, groups or tracks changed elsewhere: a search is
// left, the focus goes back to the list, and the directory shown is entered
// again (the default one when it vanished); works the same while closed.
// Takes RES_NAV_DATA itself: callers must not hold it.
void T_NAV_GROUP_vRefreshDirectory();
// After everything was deleted: the default group entered, nothing lit, the
// instruction line naming it.
void T_NAV_GROUP_vRefreshData();
// A notification of the navigation task (CLWC, CLRT): closes the manager's
// note; a new waypoint is lit in the list unless a popup is open.
void T_NAV_GROUP_vHandleNewData(const MESSAGE_NEW_DATA* pMessage);
