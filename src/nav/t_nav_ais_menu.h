// The AIS menu: registered once an AIS receiver has been heard (the NMEA
// task calls the set-up on the first AIS sentence), it switches the targets
// on and off, sets the course-line length and the MMSI label, and opens the
// target list and the CPA limits. The set-up runs in the NMEA task, the
// actions in the menu task; the registered flag is read by the navigation
// task's INFO key.
#pragma once

#include "nav/t_nav_menu_ids.h"
#include "runtime/l_types.h"

constexpr MENU_PRIORITY MENU_AIS = nav_menu::P(625);
constexpr MENU_PRIORITY MENU_AIS_TRACK_OPTION = nav_menu::P(626);
constexpr MENU_PRIORITY MENU_AIS_CPA_LIMIT = nav_menu::P(627);
constexpr MENU_PRIORITY MENU_AIS_TARGET_LIST = nav_menu::P(628);
constexpr MENU_PRIORITY MENU_AIS_COURSE_LINE = nav_menu::P(629);
constexpr MENU_PRIORITY MENU_AIS_LABEL_OPTION = nav_menu::P(630);

void T_NAV_vSetupAISMenuItems();
// TRUE once the AIS menu is registered (the INFO key then offers the
// nearest vessel).
[[nodiscard]] BOOLEAN T_NAV_bAISMenusRegistered();
// Menu actions: "Target List" and "CPA Limits".
void T_NAV_vAisTargetList();
void T_NAV_vAisCPALimit();
// Rhumb-line bearing from the fix to the current route's waypoint at that
// index; 0 without a valid fix or such a waypoint.
[[nodiscard]] float T_NAV_vGetTargetBearing(U32 Navigation_target);

// Tests: the menu as not yet registered, and the stand-ins of the radar
// and 3-D views the AIS and highway overlays use as at start.
void T_NAV_AIS_MENU_vTestReset();
