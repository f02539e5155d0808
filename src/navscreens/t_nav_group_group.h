// The manager's group windows: New Group with its default name "GP%03d"
// from the counter SGID, Edit Group, and Set As Default on the directory
// shown. The commands run in the navigation task under RES_NAV_DATA.
#pragma once

#include "navscreens/t_nav_group_edit.h"
#include "runtime/l_types.h"

void T_NAV_GROUP_vNewGroup(U32 u32Unused);
// Opens only on an existing group; any other item gives the bad click.
void T_NAV_GROUP_vEditGroup(U32 u32Unused);
void T_NAV_GROUP_vSetAsDefaultGroup(U32 u32Unused);

// Update of New and Edit Group: name, shared and visible into the record;
// always TRUE.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bUpdateEditDataGroup(POPUP_EDIT_WINDOW* pWindow);

// The counter of default group names advanced by one (the card import calls
// it for each group it stores). A counter that is missing, below 1 or too
// long for a group name counts as 1.
void T_NAV_GROUP_vUpdateGroupNameCounter();
// The number the next default group name takes: SGID, or 1 when it is
// missing, below 1 or would not fit "GP" in a group name.
[[nodiscard]] S32 T_NAV_GROUP_s32GroupNameNumber();

// Tests: windows closed and cleared.
void T_NAV_GROUP_vGroupTestReset();
