// Multi-select mode of the manager: the user picks a bulk command, marks
// items while moving freely through groups and routes, and runs the command
// on everything marked with the command button above the list. Here are the
// ten entry commands, which items each command admits, the done button, the
// cancels that return to marking, the return to browse mode, the entry of a
// group's membership editing and the "Select All and. . ." hand-overs.
//
// Everything runs in the navigation task under RES_NAV_DATA (taken here
// where the caller does not hold it already).
#pragma once

#include "navscreens/t_nav_group_state.h"

// ---- entry commands (menu leaves; the argument is not used) ----
// Each empties the selection, enters MODE_MULTI_SELECT with the first row
// highlighted and the focus on the list, and sets the command button, the
// instruction and the done action of its command. Share and lock are
// refused with a note in a directory of the other state (the root excepted).
void T_NAV_GROUP_vSelectMultipleAndDelete(U32 u32Unused);
void T_NAV_GROUP_vSelectMultipleAndExport(U32 u32Unused);
void T_NAV_GROUP_vSelectMultipleAndDuplicate(U32 u32Unused);
void T_NAV_GROUP_vSelectMultipleAndMove(U32 u32Unused);
void T_NAV_GROUP_vSelectMultipleAndShare(U32 u32Unused);
void T_NAV_GROUP_vSelectMultipleAndLock(U32 u32Unused);
void T_NAV_GROUP_vSelectMultipleAndShow(U32 u32Unused);
void T_NAV_GROUP_vSelectMultipleAndHide(U32 u32Unused);
void T_NAV_GROUP_vSelectMultipleAndSetWaypointIcon(U32 u32Unused);
void T_NAV_GROUP_vSelectMultipleAndExportToPivora(U32 u32Unused);

// The most waypoints, and the most Wakelines, marked for the autopilot.
constexpr U16 NAV_GROUP_PIVORA_EXPORT_MAX = 16;

// The select key on the highlighted row in multi-select mode: a group or
// route opens its selection menu (or is opened at once while choosing icons
// or the autopilot export), another item is marked or unmarked under the
// command's admission rules; a refusal gives the bad click and changes
// nothing.
void T_NAV_GROUP_vMultiSelectSelectKey();
// The command button pressed in multi-select mode: marks of items deleted
// since are dropped, the done action runs (the duplicate and move then paste
// into the directory shown), and the done action and command are cleared.
// Choosing icons with nothing marked returns to browse mode instead.
void T_NAV_GROUP_vMultiSelectDone();

// Back to browse mode: the default group's path as the instruction, "Sort
// By" (a group shown) or "Reverse" (a route), "Options" on the command
// button, MODE_BROWSE, the hide state refreshed. The selection, command and
// focus are the caller's.
void T_NAV_GROUP_vSwitchToBrowseMode();

// Group menu "Add/Remove": membership editing of the highlighted group.
void T_NAV_GROUP_vAddRemoveGroup(U32 u32Unused);

// "No" of a confirmation or dialog of a bulk command: the command and its
// done action are armed again, the marks kept.
void T_NAV_GROUP_vCancelDeleteSelectedItemsEx();
// Arms the command again (button, instruction, done action), the marks kept;
// the cancels above do this and add their click.
void T_NAV_GROUP_vArmMultiSelect(GROUP_MGR_MULTI_SELECT_MODE eMode);
void T_NAV_GROUP_vCancelExportSelectedItems();
void T_NAV_GROUP_vCancelExportSelectedItemsToPivora();
void T_NAV_GROUP_vCancelWaypointIconForMultiSelect(U16 u16Unused);

// "Select All and. . ." hand-overs: each asks its owner's question.
void T_NAV_GROUP_vSelectAllAndDelete(U32 u32Unused);
void T_NAV_GROUP_vSelectAllAndExport(U32 u32Unused);
void T_NAV_GROUP_vSelectAllAndDeleteShared(U32 u32Unused);
