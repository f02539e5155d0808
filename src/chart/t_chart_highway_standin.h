// STAND-IN for the chart view's services that the highway overlay calls: the
// highway projection's eye offset and scale of a chart scale (built as the
// chart view defines them), and the 3-D renderer's view tests, clip, view
// stack and custom colour. The 3-D renderer does not exist yet: nothing is
// in its view, no segment survives its clip, and its stack only counts, so
// an overlay drawn for it draws nothing and leaves the stack as it found
// it. Replaced by the chart view.
#pragma once

#include "chartlib/gr_rotcontext.h"
#include "nav/t_nav_overlay.h"
#include "runtime/l_types.h"

// 2^(s - 6) Mercator metres, 0 when s - 6 is outside 0 to 31.
[[nodiscard]] S32 T_CHART_nCalculateHighwayEyeOffsetMM(S32 nChartScale);
// 11 x 2^(32 - s), 0 when 32 - s is outside 0 to 31 (or the product
// would not fit).
[[nodiscard]] S32 T_CHART_nCalculateHighwayPixelsPerMMM(S32 nChartScale);

// The 3-D view's clip masks: right edge, left edge, near edge, every plane
// and the horizon distance (mask 0 tests that distance alone).
constexpr U32 CHART_3D_CLIP_RIGHT = 8;
constexpr U32 CHART_3D_CLIP_LEFT = 4;
constexpr U32 CHART_3D_CLIP_NEAR = 18;
constexpr U32 CHART_3D_CLIP_ALL = 127;
[[nodiscard]] BOOLEAN T_CHART_3D_bIn3DView(const POINT* pptOffset, U32 u32ClipMask, const NAV_VIEW_INFO* pNVI);
[[nodiscard]] BOOLEAN T_CHART_3D_bClipLineTo3DView(POINT* ppt0, POINT* ppt1, const GP_ROTCONTEXT* pRotContext,
                                                   const NAV_VIEW_INFO* pNVI);
// At most three views deep; deeper, or a pop with none pushed, is fatal.
[[nodiscard]] NAV_VIEW_INFO* T_CHART_3D_pPush3DView();
void T_CHART_3D_vUpdate3DView(NAV_VIEW_INFO* pNVI);
NAV_VIEW_INFO* T_CHART_3D_pPop3DView();
void T_CHART_vSetRoduvadeHighwayViewCustomColor(U32 u32Index);

// Stand-in only: views pushed and not popped, and the reset.
[[nodiscard]] U32 T_CHART_3D_u32StandInDepth();
void T_CHART_3D_vStandInReset();
