// STAND-IN management-screen services; see the header.
#include "navscreens/t_nav_screens_standin.h"

#include "nav/t_nav_standin_log.h"

void T_NAV_EDIT_vCurrentTrackAppearanceSetup() { T_NAV_STANDIN_vNote("T_NAV_EDIT_vCurrentTrackAppearanceSetup"); }
void T_NAV_EDIT_vTrackDefaultsSetup() { T_NAV_STANDIN_vNote("T_NAV_EDIT_vTrackDefaultsSetup"); }
