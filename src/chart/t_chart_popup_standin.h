// STAND-IN for the chart view's small chart in a popup pane (the preview of
// the waypoints, routes and tracks manager): the chart view does not draw it
// yet, so each request is recorded with its centre and item list. Replaced by
// the chart view's own popup drawing.
#pragma once

#include "ui/g_types.h"
#include "ui/u_view.h"

// Draws the small chart centred on *pptCenter at the zoom of setting INCN
// with the listed waypoints, routes, tracks and Wakelines; the list ends at
// the first 0xFFFF.
void T_CHART_vDrawChartInPopupWindow(BITMAP* pBitmap, WINDOW_SPECIFICATION* pWindow, const POINT* pptCenter,
                                     const U16* pu16Items);

// Stand-in only: the requests so far (the last centre and list, the list
// without its terminator, at most CHART_POPUP_STANDIN_ITEMS entries kept) and
// their reset (also after every test).
constexpr U32 CHART_POPUP_STANDIN_ITEMS = 4096;
struct T_CHART_POPUP_CALLS {
  U32 u32Draws;
  POINT ptLastCenter;
  U32 u32LastCount;
  U16 au16LastItems[CHART_POPUP_STANDIN_ITEMS];
};
[[nodiscard]] T_CHART_POPUP_CALLS T_CHART_sPopupStandInCalls();
void T_CHART_vPopupStandInReset();
