// STAND-IN for the two AIS screens of the navigation management screens
// that the AIS menu opens: the target list and the CPA and TCPA limits. The
// screens are not built yet: the list "opens" exactly when it would have
// something to show, and both requests are noted (nav/t_nav_standin_log.h).
// Replaced by the management screens.
#pragma once

#include "runtime/l_types.h"

// TRUE when SAIS is on and the pool holds targets (the list would open).
[[nodiscard]] BOOLEAN T_NAV_vAisTargetListSetup();
void T_NAV_EDIT_vAisLimitsSetUp();
