// Radar view task (task 57): the radar view and the chart/radar split view,
// their layers, messages, keys and menus on every unit, master or client.
// The predicates, loaders and setters below run in their callers' threads.
#pragma once

#include "runtime/l_mbox.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

void T_RADAR_vMain();

// TRUE for view 65 with any pane, or view 66 in its right pane (3).
// UNKNOWN_VIEW / UNKNOWN_SPLIT stand for the current view and pane.
[[nodiscard]] BOOLEAN T_RADAR_bIsMyRadarView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
// The same test in the current pane.
[[nodiscard]] BOOLEAN T_RADAR_bIsMyRadarInfoView(LAYER_ID eView);
// TRUE only for view 66 in its right pane.
[[nodiscard]] BOOLEAN T_RADAR_bIsMyRadarSplitView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);

// AIS data are available: the radar may offer its AIS overlay.
void T_RADAR_vSetAisConnected(BOOLEAN bConnected);
// The next frame's readout boxes are drawn by the info code in the waypoint box.
void T_RADAR_vSetReadoutBoxDrawing();
void T_RADAR_vSetShowTopGrayBorder();
void T_RADAR_vClearShowTopGrayBorder();
// (width - 160) * percent / 100 + 160, truncated toward zero.
[[nodiscard]] S32 T_RADAR_s32CalculateSplitPosition(S32 s32ViewWidth, S32 s32PositionPercent);

// Show (TRUE) or hide the blinking "Radar Standby" / "Simulation" message.
// Called by the radar server and client tasks: the request is posted to the
// radar view task, which owns the layers and their blink timers.
void T_RADAR_vLoadStandbyMessageLayer(BOOLEAN bRadarStandby);
void T_RADAR_vLoadSimMessageLayer(BOOLEAN bTransmit);

// Draws the radar readout boxes at s32YPos (-1: the bottom of the pane);
// returns the height of the left column. Called by the info code too.
U32 T_RADAR_vDrawReadoutInfoBox(BITMAP* pBitmap, S32 s32XPos, S32 s32YPos);
// Follows the boat with the radar cursor; called by the navigation task.
void T_RADAR_vUpdateCursorPosition();
