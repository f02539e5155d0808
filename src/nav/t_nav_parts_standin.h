// STAND-IN for parts of the navigation core that are not built yet and that
// the built parts call: the Wakeline under the cursor and its go-to from the
// GO TO key's menu, and the contour pick under the cursor with its menu
// actions. Each call is noted (nav/t_nav_standin_log.h). Replaced by those
// parts.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

// Wakelines at the cursor: the cursor Wakeline (ICIT) and the GO TO menu's
// "Navigate to Start" and "Navigate to End".
void T_NAV_vUpdateCursorWakeline(U32 u32Wakeline);
void T_NAV_vGoToCursorWakeline_NavToStart();
void T_NAV_vGoToCursorWakeline_NavToEnd();

// Following a contour: the pick under the cursor (what a test set, FALSE at
// reset), its clearing, and the GO TO menu's "Follow the Contour".
[[nodiscard]] BOOLEAN T_NAV_bPickContourUnderCursor();
void T_NAV_vClearContour();
void T_NAV_vHandleGoTo_ShowFollowContour();
void T_NAV_vStandInSetContourPick(BOOLEAN bFound);
