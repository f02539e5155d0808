// Port-services icons on a finished chart image: the chart task adds the
// port, tide-station and current-station symbols of every chart's own
// port-services table after a vendor-chart render (never over a lake chart).
// Runs in the chart task inside the chart library; every site read goes
// through the block cache, so a chart read error unwinds here and ends the
// drawing with T_CHART_RENDER_STOPPED. Icons already drawn stay.
#pragma once

#include <span>

#include "chartinfo/bp_table_standin.h"
#include "chartlib/nv_types.h"
#include "nav/t_nav_overlay.h"

// Icon table slots of the three symbols (one icon each).
constexpr SINT T_CHART_ICON_PORT = 10;
constexpr SINT T_CHART_ICON_TIDE_STATION = 11;
constexpr SINT T_CHART_ICON_CURRENT_STATION = 12;
// The coarsest chart scale that shows station symbols; ports stop three
// levels earlier.
constexpr S32 T_CHART_BLUEPAGE_MAX_SCALE = 18;
constexpr S32 T_CHART_PORT_MAX_SCALE = 15;

// The symbols of these port tables (null entries skipped) on the view's
// image: T_CHART_RENDER_DONE, or T_CHART_RENDER_STOPPED after a chart read
// error.
[[nodiscard]] ERRORCODE T_CHART_eRenderPortIcons(NAV_VIEW_INFO* pNVI, std::span<BPTABLE* const> apTables);
// Registers the three icon tables with the graphics library (once).
void T_CHART_vInstallPortIcons();
// Size of a symbol's picture (width = height); its centre is its offset.
[[nodiscard]] SINT T_CHART_nPortIconSize(SINT nSlot);
