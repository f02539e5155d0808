// STAND-IN for the navigation-group manager's services that the menu task and
// the navigation database use; the navigation management screens are not
// built yet. The default waypoint name and the find of an equal waypoint are
// as the manager gives them; the rest is recorded. Replaced by their own
// module.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "runtime/l_types.h"

// Closes the navigation-group manager's window when it is open; otherwise nothing.
void T_NAV_GROUP_vShutdown();
// Test hook: how often the stand-in was asked to close the window.
[[nodiscard]] U32 T_NAV_GROUP_u32ShutdownCalls();

// The next default waypoint name "WP%03d" (counter SWID + 1, the new counter
// stored). The text lives until the next call; callers hold RES_NAV_DATA.
[[nodiscard]] char* T_NAV_GROUP_pGetDefaultWaypointName();
// The first own slot of status 1 or 3 equal to the waypoint in status,
// not-shared bit, icon, depth, time, position and 12-character name (the
// hide bit not compared), or 0xFFFF.
[[nodiscard]] U16 T_NAV_GROUP_u16FindWaypoint(const WAYPOINT* pWaypoint);
void T_NAV_GROUP_vSetWaypointVisible(U32 u32Slot);
void T_NAV_GROUP_vSetCurrentHighlight(U16 u16Id);
void T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(const char* pString, U32 nUINoteCountdown);
// Removes every link to the item from the group, its sub-groups and the
// routes linked in them (through the group tree's own unlink operations).
void T_NAV_GROUP_vDeleteAllInstancesFromGroup(U16 u16GroupId, U16 u16ItemId);
// The manager's copy of an item of the other shared state when it is linked
// into a group; the manager is never open here, so the id comes back
// unchanged.
[[nodiscard]] U16 T_NAV_GROUP_u16CopyContentForAddLink(BOOLEAN bDestNotShared, U16 uToParentGroup, U16 nUidLinkToAdd);
// TRUE when the manager is closed (always here).
[[nodiscard]] BOOLEAN T_NAV_GROUP_vKeepInputStateMode();
// The manager re-enters its default group, or refreshes its list (counted).
void T_NAV_GROUP_vRefreshData();
void T_NAV_GROUP_vRefreshDirectory();

// The items the user selected for export in the manager (item ids).
struct SELECT_EXPORT_DATA {
  U16 SelectedExportCount;
  U16 SelectedExportIDs[NAV_WAYPOINT_SLOTS];
};
// Copies the selection into pSelect (none here until a test sets one).
void T_NAV_GROUP_vExportSelectedDataItems(SELECT_EXPORT_DATA* pSelect);
// The manager leaves its export selection and browses again (counted).
void T_NAV_GROUP_vReturnToBrowseState();
// The counter of default group names moves on (counted).
void T_NAV_GROUP_vUpdateGroupNameCounter();

// Stand-in only: the recorded calls and their reset.
struct T_NAV_GROUP_CALLS {
  U32 u32Visible;
  U32 u32LastVisibleSlot;
  U32 u32Highlights;
  U16 u16LastHighlight;
  U32 u32Notes;
  char acLastNote[64];
  U32 u32LastNoteCountdown;
  U32 u32Unlinks;
  U16 u16LastUnlinkGroup;
  U16 u16LastUnlinkItem;
  U32 u32RefreshData;
  U32 u32RefreshDirectory;
  U32 u32ReturnToBrowse;
  U32 u32GroupNameCounter;
};
[[nodiscard]] T_NAV_GROUP_CALLS T_NAV_GROUP_sStandInCalls();
void T_NAV_GROUP_vStandInReset();
// Stand-in only: the selection the manager hands to the export (at most
// 3,000 ids; the reset empties it).
void T_NAV_GROUP_vStandInSetExportSelection(const U16* pu16Ids, U16 u16Count);
