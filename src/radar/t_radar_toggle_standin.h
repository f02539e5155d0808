// STAND-IN for the radar menus' transmission toggles and the radar view's
// standby message, which the server task calls in its own thread: the
// toggles write the settings the menus write (CRXM, CRXT), and the standby
// message is only remembered. Replaced by the radar menus and view modules.
#pragma once

#include "runtime/l_types.h"

void T_RADAR_vToggleStartTransmission();  // CRXM on
void T_RADAR_vToggleStopTransmission();   // CRXM and CRXT off
void T_RADAR_vToggleTimedTransmission();  // CRXT on
void T_RADAR_vLoadStandbyMessageLayer(BOOLEAN bShow);

// Stand-in only: whether the standby message is shown, and the reset.
[[nodiscard]] BOOLEAN T_RADAR_bStandInStandbyShown();
void T_RADAR_vStandInResetToggles();
