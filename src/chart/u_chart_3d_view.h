// The geometry of the 3-D and bird's-eye views: a view info (NAV_VIEW_INFO)
// turned into the renderer's matrices, and overlay points projected, tested
// and clipped against the resulting view. A stack of up to four view infos
// lets an overlay work on a changed copy (heading, centre) and return to the
// view on screen; entry 0 is the 3-D task's own view info. The clip factors
// in the view info describe the trapezoid of ground the window shows, for a
// view with heading 0, in metres relative to the view centre; callers rotate
// their geometry into that frame. No lock: the 3-D task while it draws an
// overlay, the view task while it draws the highway view, never both.
#pragma once

#include "chart/u_chart_3d_display.h"
#include "chartlib/gr_rotcontext.h"
#include "nav/t_nav_overlay.h"
#include "runtime/l_types.h"

// The view's clip masks: right edge, left edge, near edge (and the plane
// below), every plane and the horizon distance (mask 0 tests that distance alone).
constexpr U32 CHART_3D_CLIP_RIGHT = TS_CLIP_RIGHT;
constexpr U32 CHART_3D_CLIP_LEFT = TS_CLIP_LEFT;
constexpr U32 CHART_3D_CLIP_NEAR = TS_CLIP_ABOVE | TS_CLIP_NEAR;
constexpr U32 CHART_3D_CLIP_ALL = TS_CLIP_ALL;

// The camera: 35 degrees of view, looking 23 degrees down.
constexpr float CHART_3D_FOV_DEGREES = 35.0f;
constexpr S32 CHART_3D_PITCH = 245396;  // 337 degrees in 2^18 units a turn
// Screen rows of the horizon and of the bottom of the trapezoid.
constexpr S32 CHART_3D_HORIZON_ROW = 94;
constexpr S32 CHART_3D_BOTTOM_ROW = 479;
// Half the Mercator circumference: x beyond it is folded across the date line.
constexpr S32 CHART_3D_HALF_WORLD_MM = 20038300;
// The vertex origin follows the camera when it is more than 1024 m away (24.8).
constexpr S32 CHART_3D_ORIGIN_SLACK = 0x40000;

// The 3-D task's renderer and view info (entry 0 of the stack).
[[nodiscard]] tsDisplay* T_CHART_3D_pDisplay();
[[nodiscard]] NAV_VIEW_INFO* T_CHART_3D_pTaskView();

// A copy of the top made the new top (its matrices saved); at most three
// deep, deeper is fatal.
[[nodiscard]] NAV_VIEW_INFO* T_CHART_3D_pPush3DView();
// Back to the view below, its matrices and clip factors; popping entry 0 is fatal.
NAV_VIEW_INFO* T_CHART_3D_pPop3DView();
// Pushes not yet popped.
[[nodiscard]] U32 T_CHART_3D_u32ViewStackDepth();
// Matrices of the renderer from the view info, and its clip factors.
void T_CHART_3D_vUpdate3DView(NAV_VIEW_INFO* pNVI);
void T_CHART_3D_vCalculateClipFactors(NAV_VIEW_INFO* pNVI);
// TRUE once after an update moved the vertex origin: every tile's vertices
// are to be uploaded again.
[[nodiscard]] BOOLEAN T_CHART_3D_bTakeTileReload();

// x folded across the date line.
[[nodiscard]] S32 T_CHART_3D_s32WrapX(S64 x);
// ppt (metres relative to the view centre) to a screen pixel, rows from the
// bottom; unchanged when the point is in the camera's plane (w = 0).
// pDisplay none: the task's renderer.
void T_CHART_3D_vProjectPoint(POINT* ppt, S32 nAltitude, const POINT* pptOffsetCenterMM, const POINT* pptDataOrigin,
                              const tsDisplay* pDisplay);
[[nodiscard]] BOOLEAN T_CHART_3D_bIn3DView(const POINT* ppt, U32 u32ClipMask, const NAV_VIEW_INFO* pNVI);
// Draws the segment between two points (metres relative to the view
// centre, altitudes in metres) in the renderer's software path, in its
// current colour; FALSE when nothing of it can be in view.
[[nodiscard]] BOOLEAN T_CHART_3D_bDrawClippedLine(const POINT* ppt1, S32 nAlt1, const POINT* ppt2, S32 nAlt2,
                                                  const NAV_VIEW_INFO* pNVI);
// Cuts the segment (metres relative to the view centre) to the visible ground
// trapezoid; FALSE, the points untouched, when nothing of it is visible.
[[nodiscard]] BOOLEAN T_CHART_3D_bClipLineTo3DView(POINT* ppt0, POINT* ppt1, const GP_ROTCONTEXT* pRotContext,
                                                   const NAV_VIEW_INFO* pNVI);
