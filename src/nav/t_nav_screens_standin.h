// STAND-IN for the services of the navigation management screens that the
// navigation core calls and the screens do not offer yet: the default route
// name, the screens its menu items open, the Wakeline information popup, the
// lake list's points and the manager's reaction to new data. Requests are
// noted (nav/t_nav_standin_log.h). Replaced by the management screens.
#pragma once

#include "runtime/h_database.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// "RT%03d" of the first free route slot + 1 (the text lives until the next
// call); null when all 50 are used.
[[nodiscard]] const char* T_NAV_GROUP_pGetDefaultRouteName();
void T_NAV_EDIT_vCurrentTrackAppearanceSetup();
void T_NAV_EDIT_vTrackDefaultsSetup();
void T_NAV_GROUP_vSetup();
void T_NAV_GROUP_vWaypointSettings_Setup();
void T_NAV_GROUP_vSelectedWakelineInfo(U32 u32Wakeline, U32 u32Flag);
void T_NAV_GROUP_vHandleNewData(const MESSAGE_NEW_DATA* pMessage);
// The lake's point and chart scale; nothing for a record without one.
void T_NAV_vCopyLakeListPoint(U32 u32Record, POINT* pPoint, S32* ps32Scale);

// Stand-in only: the lake list (up to 8 records) and its reset.
void T_NAV_vStandInSetLake(U32 u32Record, POINT pt, S32 s32Scale);
void T_NAV_vStandInResetLakes();
