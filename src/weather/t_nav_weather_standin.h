// STAND-IN for what the navigation core asks of the satellite weather views:
// whether the weather view owns the cursor, and INFO in the weather view.
// The weather views are not built yet; the INFO request is noted
// (nav/t_nav_standin_log.h). Replaced by the weather views' own module.
#pragma once

#include "runtime/l_types.h"

// TRUE in the full weather view and in the right pane of the chart and
// weather view (the current view and pane).
[[nodiscard]] BOOLEAN T_NAV_WEATHER_bIsMyWeatherCursorView();
void T_NAV_WEATHER_vHandleXMWeatherInfo();
