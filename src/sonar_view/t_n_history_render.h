// Draw functions of the sonar views: each brings the windows up to date for
// its view, repaints a window from the column stores when it is marked,
// copies the histories into its pane and adds its view's dividers, scales,
// labels, Nowscan strip, intensity bar and temperature chart. View task only.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

// The pane the sonar cursor may move in, as the last renderer left it;
// guarded by RES_S_INFO (T_N_HISTORY_sCursorWindow reads it).
extern WINDOW_LOCATION CursorWindow;

void T_N_HISTORY_vDrawFullScreenSonar(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_N_HISTORY_vDrawMegaDigitsScreenSonar(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_N_HISTORY_vDrawSonarSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_N_HISTORY_vDrawPlumbscope(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_N_HISTORY_vDrawPlumbscopeSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_N_HISTORY_vDrawDualBeamView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_N_HISTORY_vDrawZoomSonar(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_N_HISTORY_vDrawDownAndSidebeamView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_N_HISTORY_vDrawVerticalScrollView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// The sonar pane of the chart combination views, right of the chart: the 2D
// picture with its Nowscan strip, and the Plumbscope picture. CSCW and CSCH
// give the pane's width and height.
void T_N_HISTORY_vDrawComboViewSonarOverlay(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_N_HISTORY_vDrawComboViewPKOverlay(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// The 2D window in the downrigger view's frame; the shown depths in whole feet.
void T_N_HISTORY_vDrawSonarOverlay(BITMAP* pBitmap, U32 u32Width, U32* lowerDepth, U32* upperDepth,
                                   BOOLEAN bExpedite, U32 u32YOffset);

// The label of the dual-beam view's low-frequency window for a 2D
// transducer and the beams the model supports.
[[nodiscard]] const char* T_N_HISTORY_pcDualBeamLabel(U8 u8Transducer2D, U32 u32ModelBeams);
