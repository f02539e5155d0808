// The Wakeline under the cursor: its express item (edit, delete, have the
// autopilot navigate it from either end, move or copy it) kept in step with
// ICIT, and the floating move/copy menu with its working copy, which the
// navigation task shifts on every slider change and the chart overlay draws.
// The actions run in the menu task; the working copy is written and read
// under RES_NAV_DATA.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "runtime/l_types.h"

// ICIT := the slot (0xFFFF none) and the item registered or removed.
void T_NAV_vUpdateCursorWakeline(U32 nCursorWakeline);

// The item's actions.
void T_NAV_vEditCursorWakeline();
void T_NAV_vDeleteCursorWakeline();
void T_NAV_vNavigateToCursorWakeline(BOOLEAN bStart);
void T_NAV_vNavigateToStartCursorWakeline();
void T_NAV_vNavigateToEndCursorWakeline();
// The same from the GO TO menu, after closing the menus.
void T_NAV_vGoToCursorWakeline_NavToStart();
void T_NAV_vGoToCursorWakeline_NavToEnd();

// Move and copy.
void T_NAV_vShowMoveCursorWakelineMenu();
void T_NAV_vShowCopyCursorWakelineMenu();
void T_NAV_vMoveCursorWakeline();
void T_NAV_vCopyCursorWakeline();
void T_NAV_vInitMoveCopyWakeline();
void T_NAV_vResetMoveCopyWakeline();
// The working copy (under RES_NAV_DATA) and its source slot (0xFFFF none).
[[nodiscard]] WAKELINE* T_NAV_psMoveCopyWakeline();
[[nodiscard]] U32 T_NAV_u32MoveCopyWakelineId();

// The stored Wakeline is the one the autopilot navigates.
[[nodiscard]] BOOLEAN T_NAV_PIVORA_bIsWakelineUnderNavigation(U32 u32WklnId);

void T_NAV_WAKELINE_MENU_vTestReset();
