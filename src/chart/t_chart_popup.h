// The two other 2-D chart panes: the chart under the satellite weather view
// (always North-Up, its own scale SNCW, the weather overlay on top) and the
// small chart of the navigation manager's pop-up window (centred on the item
// browsed, scale INCN, drawn only while the pop-up chart is switched on, with
// the listed items on top). Both draw like the chart view, each with its own
// statics; view task only.
#pragma once

#include "chart/t_chart_view.h"

void T_CHART_vDrawWeatherView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// Centred on *pChartCenterPosition (Mercator metres) with the navigation
// items listed (ending at the first 0xFFFF); nothing while the pop-up chart
// is off or without a surface.
void T_CHART_vDrawChartInPopupWindow(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec,
                                     const POINT* pChartCenterPosition, const U16* pTwrItemsToShow);

// How their frames were made, and the view info of the frame each saved.
[[nodiscard]] CHART_VIEW_COUNTERS T_CHART_sWeatherViewCounters();
[[nodiscard]] CHART_VIEW_COUNTERS T_CHART_sPopupViewCounters();
[[nodiscard]] NAV_VIEW_INFO T_CHART_sWeatherSavedViewInfo();
[[nodiscard]] NAV_VIEW_INFO T_CHART_sPopupSavedViewInfo();
// Forgets what both keep between frames.
void T_CHART_vResetPopupViews();
