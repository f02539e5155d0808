// STAND-IN for the radar menus' transmission toggles and the radar view's
// standby and simulation messages, which the server and client tasks call in
// their own threads: the
// toggles write the settings the menus write (CRXM, CRXT), and the standby
// message is only remembered. Replaced by the radar menus and view modules.
#pragma once

#include "runtime/l_types.h"

void T_RADAR_vToggleStartTransmission();  // CRXM on
void T_RADAR_vToggleStopTransmission();   // CRXM and CRXT off
void T_RADAR_vToggleTimedTransmission();  // CRXT on
void T_RADAR_vLoadStandbyMessageLayer(BOOLEAN bShow);
// The message that the master's radar is simulated, shown on a client.
void T_RADAR_vLoadSimMessageLayer(BOOLEAN bShow);

// Stand-in only: whether the standby and simulation messages are shown, and the reset.
[[nodiscard]] BOOLEAN T_RADAR_bStandInStandbyShown();
[[nodiscard]] BOOLEAN T_RADAR_bStandInSimShown();
void T_RADAR_vStandInResetToggles();
