// STAND-IN for the chart view's services that the highway overlay calls: the
// highway projection's eye offset and scale of a chart scale (built as the
// chart view defines them) and the 3-D view's custom colour. The 3-D view's
// tests, clip and view stack are the view geometry's (u_chart_3d_view.h).
// Replaced by the chart view.
#pragma once

#include "chart/u_chart_3d_view.h"
#include "chartlib/gr_rotcontext.h"
#include "nav/t_nav_overlay.h"
#include "runtime/l_types.h"

// 2^(s - 6) Mercator metres, 0 when s - 6 is outside 0 to 31.
[[nodiscard]] S32 T_CHART_nCalculateHighwayEyeOffsetMM(S32 nChartScale);
// 11 x 2^(32 - s), 0 when 32 - s is outside 0 to 31 (or the product
// would not fit).
[[nodiscard]] S32 T_CHART_nCalculateHighwayPixelsPerMMM(S32 nChartScale);

void T_CHART_vSetRoduvadeHighwayViewCustomColor(U32 u32Index);

// Stand-in only: pops the views left pushed.
void T_CHART_3D_vStandInReset();
