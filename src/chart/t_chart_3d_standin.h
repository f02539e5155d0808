// STAND-IN for the 3D chart view's services that the display driver uses; the
// chart view is not built yet. Replaced by the chart view's own module.
#pragma once

#include "runtime/l_types.h"

// Writes the 800 x 480 RGB565 picture of the graphics plane (the 3D view)
// into the caller's buffer (768,000 bytes).
void T_CHART_3D_vDumpActiveDisplayBuffer(U32* pu32Buffer);
