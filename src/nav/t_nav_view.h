// Which views and panes show a chart, a highway (bird's-eye) view or the pane
// that owns the chart cursor. Pure functions of a view and a pane; UNKNOWN_VIEW
// and UNKNOWN_SPLIT stand for the view and the pane shown now.
#pragma once

#include "runtime/l_types.h"
#include "ui/u_view.h"

// A chart is shown in some pane of the view (the full-screen highway view
// is not a chart view).
[[nodiscard]] BOOLEAN T_NAV_bIsMyChartView(LAYER_ID eView);
[[nodiscard]] BOOLEAN T_NAV_bIsMyBirdsEyeView(LAYER_ID eView);
[[nodiscard]] BOOLEAN T_NAV_bIsMyChartPlusChartView(LAYER_ID eView);
[[nodiscard]] BOOLEAN T_NAV_bIsMyChartPlusChartLeftView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
[[nodiscard]] BOOLEAN T_NAV_bIsMyBirdsEyeCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
// The pane's chart follows the chart cursor.
[[nodiscard]] BOOLEAN T_NAV_bIsMyChartCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
// The pane shows the main chart, the one the chart cursor belongs to.
[[nodiscard]] BOOLEAN T_NAV_bIsMyChartMainView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
[[nodiscard]] BOOLEAN T_NAV_bIsMyView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);

// The view on screen and the pane that takes menu items: the whole window in
// the chart view, which has no split, else the active pane.
void T_NAV_vActivePane(LAYER_ID* peView, SPLIT_WINDOW_TYPE* peSplit);
