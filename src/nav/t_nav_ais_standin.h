// STAND-IN for the navigation core's AIS menu, which the first AIS sentence
// asks for; the AIS views replace this file with their own.
#pragma once

#include "runtime/l_types.h"

// Registers the AIS menu items: counted only.
void T_NAV_vSetupAISMenuItems();
[[nodiscard]] U32 T_NAV_u32StandInAisMenuSetups();
// TRUE once the AIS menu items were asked for.
[[nodiscard]] BOOLEAN T_NAV_bAISMenusRegistered();
