// STAND-IN for the radar services that the menu task, the readouts and the
// navigation core use; the radar is not built yet. Replaced by the radar's own module.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

// TRUE when the view is the radar view (65) or the radar split view (66) in
// the right pane; UNKNOWN_VIEW / UNKNOWN_SPLIT stand for the current view and pane.
[[nodiscard]] BOOLEAN T_RADAR_bIsMyRadarView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
// TRUE in the normal run state (3); otherwise refuses with the bad key click.
[[nodiscard]] BOOLEAN T_RADAR_bHandleTune();
// Toggles the radar's manual-tune mode and publishes it in CRMT.
void T_RADAR_vHandleManualTune();
// TRUE for view 65, and for view 66 while the current pane is the right one;
// UNKNOWN_VIEW stands for the current view.
[[nodiscard]] BOOLEAN T_RADAR_bIsMyRadarInfoView(LAYER_ID eView);
// TRUE for view 66 in the right pane; UNKNOWN_VIEW / UNKNOWN_SPLIT stand for
// the current view and pane.
[[nodiscard]] BOOLEAN T_RADAR_bIsMyRadarSplitView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
// Draws the radar readout box with its left edge at s32XPos and returns its
// height. Without a radar there is no box: nothing is drawn and 0 returned.
U32 T_RADAR_vDrawReadoutInfoBox(BITMAP* pBitmap, S32 s32XPos, S32 s32YPos);
// Moves the radar cursor with the boat (the simulator's step): counted only,
// as there is no radar cursor.
void T_RADAR_vUpdateCursorPosition();
[[nodiscard]] U32 T_RADAR_u32StandInCursorUpdates();
void T_RADAR_vStandInReset();
