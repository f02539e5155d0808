// The sonar cursor: what lies under the cursor in a sonar picture, published
// as IC settings for the readouts, the chart and the navigation code: the
// depth under it (ICCD), the bottom of the ping column under it (ICDP), the
// echo's position (ICLN, ICLT; for a side-looking picture offset sideways by
// the echo's ground distance), bearing and distance from the boat, latitude
// and longitude in the chosen datum (ICTD, ICND). The history task owns the
// cursor and calls the placing functions; the view queries are asked by the
// view, chart and navigation tasks and only read settings.
#pragma once

#include "runtime/l_types.h"
#include "sonar/s_sonar_types.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

// Publishes the cursor data of a picture scrolling sideways, the newest
// column at s32RightPixel.
void vUpdateSonarCursorPositionHorizScroll(const POINT* pCurrentCursorPosition, S32 s32RightPixel);
// Publishes the cursor data of a picture scrolling from the top down (the
// side-looking picture), the newest column at pWindow's top row.
void vUpdateSonarCursorPositionVerticalScroll(const POINT* pCurrentCursorPosition, const WINDOW_LOCATION* pWindow);
// ICCD again from ICPY after a range change.
void vUpdateCursorDepthHorizScroll();
// ICLN, ICLT, bearing and distance, ICTD, ICND and ICLV for a position.
void vUpdateCursorNavData(const SONAR_PING_LOCATION* pTargetLocation);
// Switches the cursor off (keys released, playback mode restored, ICAC
// FALSE); nothing when it is off.
void vMakeCursorInactive();

// The pane shows a sonar picture that owns the cursor. UNKNOWN_VIEW and
// UNKNOWN_SPLIT stand for the current view and pane.
[[nodiscard]] BOOLEAN T_N_HISTORY_bIsMyCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
// The pane shows the down-looking imaging (Plumbscope) picture.
[[nodiscard]] BOOLEAN T_N_HISTORY_bIsPlumbscopeView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
// The current view and pane show the side-looking picture.
[[nodiscard]] BOOLEAN T_N_HISTORY_bInFlankscopeView();

// The store column under the cursor: sideways, one column per pixel with the
// newest at the right edge; from the top down, one per row with the newest at
// the top. u32NextFree is the store's next free column.
[[nodiscard]] U32 T_N_HISTORY_u32CursorColumnHoriz(U32 u32NextFree, S32 x, S32 s32RightPixel);
[[nodiscard]] U32 T_N_HISTORY_u32CursorColumnVertical(U32 u32NextFree, S32 y, S32 s32TopRow);

// The pane the cursor moves in (CursorWindow), under RES_S_INFO.
[[nodiscard]] WINDOW_LOCATION T_N_HISTORY_sCursorWindow();
void T_N_HISTORY_vSetCursorWindow(const WINDOW_LOCATION& sWindow);
