// STAND-IN for the 3-D chart task's service that the chart overlay calls: its
// copy of its view and renderer (the point projection is the view
// geometry's, u_chart_3d_view.h; the chart orientation angle is the chart
// view's, chart/t_chart_view.h). The 3-D task does not exist yet, so its copy
// always fails and the outline is drawn from the highway view's settings.
// The store demonstration mode comes from the lake-chart doorway
// (chart/u_chart_generic.h). Replaced by the 3-D chart task.
#pragma once

#include "chart/t_chart_view.h"
#include "chart/u_chart_3d_view.h"
#include "chart/u_chart_generic.h"
#include "nav/t_nav_overlay.h"
#include "runtime/l_types.h"

// The 3-D task's renderer as other tasks copy it.
using DISPLAY_3D = tsDisplay;

// FALSE: no 3-D renderer draws.
[[nodiscard]] BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(NAV_VIEW_INFO* pNVI, DISPLAY_3D* pDisplay);

// Stand-in only: pops the views left pushed.
void T_CHART_3D_vStandInReset();
