// STAND-IN for the navigation-group manager's service that the menu task uses;
// the navigation management screens are not built yet. Replaced by their own
// module.
#pragma once

#include "runtime/l_types.h"

// Closes the navigation-group manager's window when it is open; otherwise nothing.
void T_NAV_GROUP_vShutdown();
// Test hook: how often the stand-in was asked to close the window.
[[nodiscard]] U32 T_NAV_GROUP_u32ShutdownCalls();
