// Texts the chart overlay draws: the unit phrases of the scale-bar rows, the
// ring labels and the course projection, and the orientation indicator.
#pragma once

#include "generated/g_language.h"

namespace NAV_OVERLAY_TEXT {
extern PHRASE m, km, ft, nm, sm, Unknown, min;
extern PHRASE N_up, H_up, COG, C_up;
}  // namespace NAV_OVERLAY_TEXT
