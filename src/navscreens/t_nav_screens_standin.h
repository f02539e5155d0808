// STAND-IN for the services of the navigation management screens that the
// navigation core calls and the screens do not offer yet: the track screens
// its menu items open and the edit popups' checks.
// Requests are noted (nav/t_nav_standin_log.h).
// Replaced by the management screens.
#pragma once

#include "navscreens/t_nav_group_state.h"
#include "runtime/l_types.h"

void T_NAV_EDIT_vCurrentTrackAppearanceSetup();
void T_NAV_EDIT_vTrackDefaultsSetup();

// The edit popups: a waypoint of the current route is refused with the note
// "The selected data is in use and cannot be edited" and the bad click.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(U16 u16Id);
[[nodiscard]] BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup(U16 u16Route);
