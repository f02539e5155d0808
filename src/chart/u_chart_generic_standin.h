// STAND-IN for the chart view's store presentation switch, which the store
// demonstration turns on and off; the chart view is not built yet. Replaced
// by the chart view's generic chart module.
#pragma once

#include "runtime/l_types.h"

// Writes IPCG (BOOLEAN, priority 2, no time-out): bPOSMode while the system
// state CCST reads 6, else FALSE.
void U_CHART_GENERIC_vSetPOSMode(BOOLEAN bPOSMode);
// IPCG as written; FALSE when it is not set.
[[nodiscard]] BOOLEAN U_CHART_GENERIC_bIsPOSMode();
