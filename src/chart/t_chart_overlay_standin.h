// STAND-IN for the 3-D renderer's services that the chart overlay calls: its
// copy of its view and its point projection (the chart orientation angle is
// the chart view's, chart/t_chart_view.h). The 3-D renderer does not exist
// yet, so its copy always fails and the outline is drawn from the highway
// view's settings. The store demonstration mode comes
// from the lake-chart doorway (chart/u_chart_generic.h). Replaced by the
// chart view.
#pragma once

#include "chart/t_chart_view.h"
#include "chart/u_chart_generic.h"
#include "nav/t_nav_overlay.h"
#include "runtime/l_types.h"

// The 3-D renderer's display: its pane's pixel size and origin.
struct DISPLAY_3D {
  S32 nWidth;
  S32 nHeight;
  POINT ptOrigin;
};

// FALSE: no 3-D renderer draws.
[[nodiscard]] BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(NAV_VIEW_INFO* pNVI, DISPLAY_3D* pDisplay);
// Projects an offset to a pixel of the 3-D view: nothing without a renderer.
void T_CHART_3D_vProjectPoint(POINT* pPoint, S32 nAltitude, const POINT* pptOffsetCenterMM,
                              const POINT* pptDataOrigin, const DISPLAY_3D* pDisplay);
