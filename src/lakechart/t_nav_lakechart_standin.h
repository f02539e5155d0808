// STAND-IN test controls of contour following's engine half
// (lakechart/fnw_pilot_standin.h): puts it back to its start. The chart
// view's half (chart/t_chart_ftc.h) is built. Replaced with the engine's
// contour following.
#pragma once

#include "lakechart/fnw_pilot_standin.h"
#include "runtime/l_types.h"

// The engine half back to its start.
void T_FNW_vStandInReset();
