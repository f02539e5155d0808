// Whole repaint of a sonar window from the column stores, and the drawing of
// a window into the frame with its fish, depth lines and scale. View task
// only, on the renderer's private copy of the window record.
#pragma once

#include "runtime/l_types.h"
#include "sonar/s_grayscale.h"
#include "sonar_view/t_n_history.h"
#include "ui/g_types.h"
#include "ui/u_convert.h"

// Paints the u32Width newest stored columns (the whole bitmap in reverse
// scroll) into the window's history, each u32ScreenHeight pixels deep,
// oldest first. FALSE when a view change stopped it before the last column:
// the caller keeps the window marked so that the next frame finishes it.
[[nodiscard]] BOOLEAN vTotalScreenUpdate(const SONAR_WINDOW* pSonarWindow, U32 u32ScreenHeight, U32 u32Width,
                                         POST_PROCESS_MODE BottomView, BOOLEAN bBottomLockZoom);

// The window's history between the two x pixels, u32Height rows high with its
// lower edge at row 480 - u32Height, then fish, depth lines and the scale.
void vDrawSonarWindow(const BITMAP* pBitmap, const SONAR_WINDOW* pWindow, U32 u32LeftPixel, U32 u32RightPixel,
                      U32 u32Height, UNIT_TYPE unitsDepth, U32 u32DepthLines, BOOLEAN bFishID, BOOLEAN bDrawScale);

// Suppresses the depth lines and scale of vDrawSonarWindow while the chart
// combination draws its narrowest sonar pane.
void T_N_HISTORY_vSuppressSonarScale(BOOLEAN bSuppress);

// The window bitmap's next free column, for the renderers' own copies.
[[nodiscard]] U32 T_N_HISTORY_u32NextFreeColumn(const SONAR_WINDOW* pWindow);
