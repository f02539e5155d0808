// The chart layer menus: the detail level of vendor charts, and for cards
// with custom maps the base layer, the overlay and its transparency, in the
// Chart tab and in the express menu of the chart-plus-chart view's right
// pane. Each registration rebuilds its list from what the cards hold and
// replaces the item of the same title. Called by the navigation task at GPS
// detection and by the chart task when cards change; the lists are the
// caller's task's, so the two never build them at the same time.
#pragma once

#include "runtime/l_types.h"

void T_NAV_vRegisterChartDetailMenuItem();
// Folder counts of the first and second card (0: no custom maps); TRUE for
// the express variant of the right pane.
void T_NAV_vRegisterBaseChartMenuItem(U32 TotalFoldersDevice0, U32 TotalFoldersDevice1, BOOLEAN Express_Menu);
void T_NAV_vRegisterOverlayChartMenuItem(U32 TotalFoldersDevice0, U32 TotalFoldersDevice1, BOOLEAN Express_Menu);
// The first card's overlay items are registered in the main (express) menu.
[[nodiscard]] BOOLEAN T_NAV_bLayerMainMenuRegistered();
[[nodiscard]] BOOLEAN T_NAV_bLayerExpressMenuRegistered();
// The GPS-detected set-up removed them.
void T_NAV_vLayerMenusRemoved(BOOLEAN bMain, BOOLEAN bExpress);

// The custom-map layer table's row count and the text of a row (tests).
constexpr U32 NAV_PLOTSMITH_ROWS = 63;
[[nodiscard]] const char* T_NAV_pcPlotsmithLayerName(U32 u32Row);
