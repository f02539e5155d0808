// STAND-IN for what the navigation core and the chart task ask of the
// satellite weather views: whether the weather view owns the cursor, whether
// a weather view shows (tests set it), INFO in the weather view and the
// weather overlay of a pane. The weather views are not built yet; the INFO
// request and the overlay drawings are noted (nav/t_nav_standin_log.h).
// Replaced by the weather views' own module.
#pragma once

#include "nav/t_nav_overlay.h"
#include "runtime/l_types.h"

// TRUE in the full weather view and in the right pane of the chart and
// weather view (the current view and pane).
[[nodiscard]] BOOLEAN T_NAV_WEATHER_bIsMyWeatherCursorView();
void T_NAV_WEATHER_vHandleXMWeatherInfo();

// TRUE while a pane of the current view shows the satellite weather chart;
// the stand-in answers what was set (FALSE at start).
[[nodiscard]] BOOLEAN T_NAV_WEATHER_bIsMyWeatherView();
void T_NAV_WEATHER_vStandInSetWeatherView(BOOLEAN bShows);
// The weather overlay over a chart pane (noted).
void T_NAV_WEATHER_vRenderWeatherNavOverlay(NAV_VIEW_INFO* pNVI);
