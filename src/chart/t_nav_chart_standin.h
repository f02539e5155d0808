// STAND-IN for the chart view's (and the pilot-book viewer's) services that the navigation core calls
// (the 3-D chart and pilot-book drawing functions, chart information at the
// cursor); those are not built yet. The chart pane is the chart view's
// (chart/t_chart_view.h); re-rendering, the custom-map folder masks and the
// chart select and declutter items are the chart task's (included here for
// the callers). Lake-chart cards, folders and the lake list come from the
// lake-chart doorway (chart/u_chart_generic.h), which slots hold charts from
// the card set-up's scan (chart/t_chart_readb.h). The drawing functions draw
// nothing, the requests are noted (nav/t_nav_standin_log.h). Replaced by the
// 3-D chart, chart information and pilot-book viewers.
#pragma once

#include "chart/t_chart_readb.h"
#include "chart/t_chart_settings.h"
#include "chart/t_chart_task.h"
#include "chart/t_chart_view.h"
#include "chart/u_chart_generic.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

// Draw function of the 3D chart view.
void T_CHART_3D_vDrawRoduvade(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_CHART_INFO_vHandlePortInfoMenu(POINT ptCursorMM, double dLat, double dLon);
// The chart information screens' keys while one is open: none is, so FALSE.
[[nodiscard]] BOOLEAN T_NAV_INFO_bHandleKeys(const MSG_KEY_CHANGE* pMsg);

// The pilot-book viewer's pane (its viewer is not built either).
void T_HTML_vDrawHtmlView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

