// Man overboard: the boat's position marked at once as a MOB waypoint, any
// navigation dropped and the boat navigated back to it, with target rings,
// here and on a unit joined through the link box; and the general request to
// end a navigation with its save question. Runs in the navigation task (the
// long GO TO, the menu's cancel) and in the link-box task (the other unit's
// MOB); every change of the navigation data is made under RES_NAV_DATA.
#pragma once

#include "nav/t_nav_end.h"
#include "runtime/l_types.h"

// The long GO TO press (navigation task, only while no MOB runs).
void T_NAV_vStartMOB();
// The current route [MOB, MOB] and the navigation outputs; nothing during
// sonar playback.
void T_NAV_vStartMOBNavigation();
// The other unit's MOB at the copied waypoint, and its cancel.
void T_NAV_vInitiateMOB(U16 u16MOBIndex);
void T_NAV_vStopMOB();
// The menu item "Cancel MOB Navigation".
void T_NAV_vCancelMOB();
[[nodiscard]] BOOLEAN T_NAV_bIsMOBInProgress();
[[nodiscard]] U16 T_NAV_u16GetMOBWaypoint();
// A reset to defaults: no MOB in progress (the waypoint stays).
void T_NAV_vResetMOB();
// Tests that draw a MOB in progress without starting one.
void T_NAV_MOB_vTestSet(U16 u16Waypoint);
// The waypoint's name: the phrase "MOB" and, with a valid IDTM, the local
// month, day, hour and minute ("%02d%02d%02d%02d"); sName holds 12 bytes.
void T_NAV_vCreateMOBName(char* sName);

// The user's end of navigation: the save question for a route of more than
// two points (outside the store demonstration) when bEndNavConfirm, else at
// once; pComplete runs when the navigation has ended. The link box is told
// to stop in every case.
void T_NAV_vEndNavigation(BOOLEAN bEndNavConfirm, NAV_END_COMPLETE pComplete);
