// STAND-IN for the chart view's services the chart task and its renderer
// call: the choice of the chart view for a centre and a scale, and the map
// borders on a finished image. The chart view is being built beside the
// chart task; this file goes when it lands. The view choice takes the map
// of the loaded charts whose best scale is the closest at or below the
// requested one (else the closest above it) among the maps holding the
// centre, and sets the map context up for it; the borders draw nothing.
// The orientation comes from the overlay stand-in until then.
#pragma once

#include "chartlib/ch2_types.h"
#include "nav/t_nav_overlay.h"
#include "runtime/l_types.h"

constexpr ERRORCODE T_CHART_WARN_NO_VIEW = 0x10008108u;

[[nodiscard]] ERRORCODE T_CHART_eChooseView(CHART_FILETYPE eChartFileType, S32 nChartScale, const POINT* pptCenterMM,
                                            MAPCONTEXT2* pMapContext, POINT* pptCenterRel, S32 nAllowedOverzoomLevels,
                                            S32* pnSuitability, BOOLEAN* pbCovered, BOOLEAN bChartView);
[[nodiscard]] S32 T_CHART_s32GetChartOrientationAngle(BOOLEAN bCursorActive);
void T_CHART_vRenderMapBorders(MAPDIRECTORY2** ppMapDirectory, NAV_VIEW_INFO* pNVI);
