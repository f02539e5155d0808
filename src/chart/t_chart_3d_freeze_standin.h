// STAND-IN for the 3D chart view's freeze request; the 3D chart task is not
// built yet. Replaced by the chart view's own module.
#pragma once

#include "runtime/l_types.h"

// Stops (TRUE) or resumes (FALSE) the updates of the 3D chart layer.
void T_CHART_3D_vToggleDisplayUpdateFreeze(BOOLEAN bFreeze);
// The last flag given (for tests of the callers).
[[nodiscard]] BOOLEAN T_CHART_3D_bFreezeRequested();
