// Shared and locked items: waypoints, routes and groups are either shared
// with the other display through the link box or locked on this unit, kept
// in separate halves of the navigation store; any item can also be hidden
// from the chart. Here is the shared state a new or edited item takes from
// the directory it lands in.
//
// Everything runs in the navigation task under RES_NAV_DATA.
#pragma once

#include "navscreens/t_nav_group_state.h"

// The Shared row of a new or edited item in the directory shown: *pu8Shared
// = the state of the group or route shown (left as it is when that is
// missing), 1 for any other directory; *pbDisabled = FALSE only in the root
// group, where an item may take either state.
void T_NAV_GROUP_vOperateShareProperty(BOOLEAN* pbDisabled, U8* pu8Shared);

// ---- converting, hiding and showing ----
enum CHANGE_ITEM_MODE : U32 {
  CHANGE_ITEM_TO_SHARE = 0,
  CHANGE_ITEM_TO_LOCK = 1,
  CHANGE_ITEM_TO_HIDE = 2,
  CHANGE_ITEM_TO_SHOW = 3,
};
// Converts one item linked in u16Parent to the other state (a copy in that
// state replaces its link; the old waypoint or route is deleted when no
// group holds it any more). 1 when done or nothing to do (tracks,
// Wakelines, man-overboard waypoints, missing items), -1 when the store ran
// out of room. During a bulk share or lock the change is flagged for the
// link box.
[[nodiscard]] S32 T_NAV_GROUP_s32HandleShareLockSelectedItem(U16 u16Id, U16 u16Parent, BOOLEAN bDestNotShared);
// Ends a bulk share or lock: single sends enabled again, the change lists
// of what the running mode flagged handed to the link box; TRUE.
BOOLEAN T_NAV_GROUP_bStopBulkMode();
// Applies the change to every item linked directly in the group (the
// root's locked chain included); man-overboard waypoints are skipped with
// the bad click. 1, or -1 when a share or lock ran out of room.
[[nodiscard]] S32 T_NAV_GROUP_s32ChangeAllItemShareOrHide(U16 u16Group, CHANGE_ITEM_MODE eMode);
// Hides or shows one item; a shared waypoint's change is sent to the link
// box. Man-overboard waypoints and 0xFFFF are left alone.
void T_NAV_GROUP_vHideOneItem(U16 u16Id);
void T_NAV_GROUP_vShowOneItem(U16 u16Id);

// ---- bulk commands (the argument is not used) ----
// Done actions of the hide, show, share and lock selections.
void T_NAV_GROUP_vHideSelectedItems(U32 u32Unused);
void T_NAV_GROUP_vShowSelectedItems(U32 u32Unused);
void T_NAV_GROUP_vShareSelectedItems(U32 u32Unused);
void T_NAV_GROUP_vNoShareSelectedItems(U32 u32Unused);
// "Select All and. . ." on every item of the root group.
void T_NAV_GROUP_vSelectAllAndHide(U32 u32Unused);
void T_NAV_GROUP_vSelectAllAndShow(U32 u32Unused);
void T_NAV_GROUP_vSelectAllAndShare(U32 u32Unused);
void T_NAV_GROUP_vSelectAllAndLock(U32 u32Unused);

// Done action of the icon selection: opens the "New Waypoint Icon" dialog
// over the marks; its save gives each marked waypoint (not a man-overboard
// one) the icon, its cancel returns to marking.
void T_NAV_GROUP_vSetWaypointIconForSelectedItems(U32 u32Unused);
// The save of that dialog (pData a WAYPOINT_ICON): browse mode follows.
void T_NAV_GROUP_vSaveWaypointIconForMultiSelect(void* pData, U16 u16Unused);

// "Set Icon" of the marked items (pData the one-byte icon): groups and
// waypoints take it, man-overboard marks keep theirs; browse mode follows
// in the directory shown.
void T_NAV_GROUP_vDoSetIconOfSelectedItems(void* pData, U16 u16Unused);

// The bulk mode running: 0 none, 1 share, 2 lock.
[[nodiscard]] U8 T_NAV_GROUP_u8BulkShareMode();

// Puts the busy notice up or takes it down with RES_NAV_DATA let go (every
// level this task holds), so the view task drawing under that lock is never
// waited for.
void T_NAV_GROUP_vBusyNotice(BOOLEAN bStart);
