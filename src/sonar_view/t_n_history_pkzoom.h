// The Plumbscope zoom window: while the sonar cursor is on in a pane that
// shows the down-looking imaging picture and a zoom factor is chosen (IPKZ),
// a magnified copy of the picture around the cursor, half the pane wide and
// high, floats over it. It is rebuilt from the raw column store, each zoom
// column interpolated between two stored ping columns and the two imaging
// channels merged, so it shows more than the screen bitmap holds. The
// Plumbscope renderers call the update, the cursor's readout layer the
// drawing; both run in the view task.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

// Zoom columns hold at most this many samples; the window's bitmap is
// at most this wide and PK_ZOOM_MAX_HEIGHT high.
constexpr U32 PK_ZOOM_MAX_SAMPLES = 320;
constexpr U32 PK_ZOOM_MAX_WIDTH = 320;
constexpr U32 PK_ZOOM_MAX_HEIGHT = 240;

// Rebuilds the window for the pane being drawn when the cursor, the factor
// or a forced update asks for it; TRUE while the window is active.
[[nodiscard]] BOOLEAN T_N_HISTORY_bUpdatePkZoomWindow(WINDOW_SPECIFICATION* psWindowSpec);
// Draws the active window with its frame and guide marks over the pane; TRUE
// when drawn. The factor and the top offset (either pointer may be null)
// receive the window's, or 0 and 0 when nothing was drawn.
[[nodiscard]] BOOLEAN T_N_HISTORY_bDrawPkZoomWindow(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec,
                                                    S32* ps32PkZoomFactor, S32* ps32TopOffset);

// The zoom factor of IPKZ 0 to 3 (0 for anything else).
[[nodiscard]] S32 T_N_HISTORY_s32PkZoomFactor(U32 u32Ipkz);
// The window's record back to its start: a 320 x 240 bitmap filled with
// colour 0, inactive, a rebuild forced. History task start and tests.
void T_N_HISTORY_vInitPkZoomWindow();
// Rebuilds since the last init, for tests and the benchmark.
[[nodiscard]] U32 T_N_HISTORY_u32PkZoomRebuilds();
