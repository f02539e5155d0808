// STAND-IN for the radar services that the menu task uses; the radar is not
// built yet. Replaced by the radar's own module.
#pragma once

#include "runtime/l_types.h"
#include "ui/u_view.h"

// TRUE when the view is the radar view (65) or the radar split view (66) in
// the right pane; UNKNOWN_VIEW / UNKNOWN_SPLIT stand for the current view and pane.
[[nodiscard]] BOOLEAN T_RADAR_bIsMyRadarView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
// TRUE in the normal run state (3); otherwise refuses with the bad key click.
[[nodiscard]] BOOLEAN T_RADAR_bHandleTune();
// Toggles the radar's manual-tune mode and publishes it in CRMT.
void T_RADAR_vHandleManualTune();
