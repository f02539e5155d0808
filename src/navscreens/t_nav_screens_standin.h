// STAND-IN for the services of the navigation management screens that the
// navigation core calls and the screens do not offer yet: the track screens
// its menu items open.
// Requests are noted (nav/t_nav_standin_log.h).
// Replaced by the management screens.
#pragma once

#include "navscreens/t_nav_group_state.h"
#include "runtime/l_types.h"

void T_NAV_EDIT_vCurrentTrackAppearanceSetup();
void T_NAV_EDIT_vTrackDefaultsSetup();

