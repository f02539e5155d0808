// STAND-IN for the chart view's (and the pilot-book viewer's) services that the navigation core calls
// (the 3-D chart and pilot-book drawing functions, re-rendering, the custom-map folder masks, chart
// information at the cursor, the chart select and declutter items); the chart
// view is not built yet. Lake-chart cards, folders and the lake list come
// from the lake-chart doorway (chart/u_chart_generic.h), which slots hold
// charts from the card set-up's scan (chart/t_chart_readb.h). The chart pane
// is the chart view's (chart/t_chart_view.h); the other drawing functions
// draw nothing, the questions answer from a state tests set, the
// requests are noted (nav/t_nav_standin_log.h). Replaced by the chart view.
#pragma once

#include "chart/t_chart_readb.h"
#include "chart/t_chart_view.h"
#include "chart/u_chart_generic.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

// The chart pane's draw function is the chart view's.
// Draw function of the 3D chart view.
void T_CHART_3D_vDrawRoduvade(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// Every chart pane and cached image is drawn again.
void T_CHART_vReRenderAll();
void T_CHART_vCallRegisterChartSelectMenuItem();
void T_CHART_vChartDeclutter();
// Custom-map folders of card slot 0 or 1, as a mask.
[[nodiscard]] U32 T_CHART_vGetPlotsmithMask(U32 u32Slot);
void T_CHART_INFO_vHandlePortInfoMenu(POINT ptCursorMM, double dLat, double dLon);
// A zoom key ends the temporary declutter early.
void T_CHART_vChartDeclutterHandleZoom();
// The chart information screens' keys while one is open: none is, so FALSE.
[[nodiscard]] BOOLEAN T_NAV_INFO_bHandleKeys(const MSG_KEY_CHANGE* pMsg);

// The pilot-book viewer's pane (its viewer is not built either).
void T_HTML_vDrawHtmlView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// Stand-in only: what the questions answer, and its reset.
struct T_CHART_NAV_STANDIN {
  U32 au32PlotsmithMask[2];
};
void T_CHART_vStandInSet(const T_CHART_NAV_STANDIN& s);
void T_CHART_vStandInReset();
