// The navigation task's settings: the defaults it offers at start (priority
// 14, so stored values stay) and on a factory reset (priority 2), and its
// reactions to changes of the keys it subscribes to. Navigation task only.
#pragma once

#include "runtime/h_database.h"
#include "runtime/l_types.h"

void T_NAV_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults);
void T_NAV_vHandleNewData(MESSAGE_NEW_DATA* pMessage);
// The chart information's pilot-book opening, just before it switches the
// pane and the view: those two changes keep the cursor active.
void T_NAV_vSetOpenPilotBook();
// Copy of SNHL for the boat drawing.
[[nodiscard]] BOOLEAN T_NAV_bHeadingLine();

// From the task: the GMSG registration when the address is ready, and the
// one-shot start of the auto-zoom restore timer.
void T_NAV_vTryRegisterWithGmsg();
void T_NAV_vStartAutoZoomRestore();
