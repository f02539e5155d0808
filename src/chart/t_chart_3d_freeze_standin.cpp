// STAND-IN for the 3D chart view's freeze request: with no 3D chart task to
// tell, it only remembers the flag.
#include "t_chart_3d_freeze_standin.h"

#include <atomic>

namespace {
std::atomic<BOOLEAN> s_bFrozen{FALSE};
}

void T_CHART_3D_vToggleDisplayUpdateFreeze(BOOLEAN bFreeze) { s_bFrozen = bFreeze; }

BOOLEAN T_CHART_3D_bFreezeRequested() { return s_bFrozen; }
