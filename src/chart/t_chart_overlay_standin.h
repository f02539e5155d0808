// STAND-IN for the chart view's services that the chart overlay calls: the
// chart orientation angle, and the 3-D renderer's copy of its view and its
// point projection. The angle is built as the chart view defines it; the 3-D
// renderer does not exist yet, so its copy always fails and the outline is
// drawn from the highway view's settings. The store demonstration mode comes
// from the lake-chart doorway (chart/u_chart_generic.h). Replaced by the
// chart view.
#pragma once

#include "chart/u_chart_generic.h"
#include "nav/t_nav_overlay.h"
#include "runtime/l_types.h"

// The 3-D renderer's display: its pane's pixel size and origin.
struct DISPLAY_3D {
  S32 nWidth;
  S32 nHeight;
  POINT ptOrigin;
};

// The chart's rotation for SCOR: north-up 0; head-up IHDC when valid, else
// IHDG; course-up the leg's course ITRK; ICHH while the cursor is active.
[[nodiscard]] S32 T_CHART_s32GetChartOrientationAngle(BOOLEAN bCursorActive);
// FALSE: no 3-D renderer draws.
[[nodiscard]] BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(NAV_VIEW_INFO* pNVI, DISPLAY_3D* pDisplay);
// Projects an offset to a pixel of the 3-D view: nothing without a renderer.
void T_CHART_3D_vProjectPoint(POINT* pPoint, S32 nAltitude, const POINT* pptOffsetCenterMM,
                              const POINT* pptDataOrigin, const DISPLAY_3D* pDisplay);
