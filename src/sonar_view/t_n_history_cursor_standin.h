// Stand-in for the sonar history's cursor services that the readouts use,
// until the history task is built: which views show a sonar picture owning
// the cursor (the history's own rule), and the zoom window of the imaging
// view, which has nothing to draw without a history.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

// TRUE when the pane shows a sonar picture that owns the cursor;
// UNKNOWN_VIEW / UNKNOWN_SPLIT stand for the current view and pane.
[[nodiscard]] BOOLEAN T_N_HISTORY_bIsMyCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
// Draws the imaging view's zoom window; TRUE when it was drawn. The zoom
// factor and top offset (each may be null) receive 0 when it was not.
[[nodiscard]] BOOLEAN T_N_HISTORY_bDrawPkZoomWindow(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec,
                                                  S32* ps32PkZoomFactor, S32* ps32TopOffset);

// The sonar cursor switched off (ICAC FALSE).
void vMakeCursorInactive();
// The cursor's depth readout after a range change; nothing until the cursor
// exists.
void vUpdateCursorDepthHorizScroll();
