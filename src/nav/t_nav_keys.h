// The navigation keys while a chart, highway or weather view shows: zoom,
// the cursor (screen steps that grow while held, snapping onto waypoints
// and Wakeline ends, the highway view's drive-and-turn cursor), INFO, MARK,
// GO TO and EXIT. The view keys are taken and given back as the view
// changes; MARK and GO TO stay with the task from GPS detection on.
// Navigation task only.
#pragma once

#include "runtime/l_types.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

// UNKNOWN_VIEW / UNKNOWN_SPLIT: the current view or pane.
void T_NAV_vCheckKeyRegistration(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
void T_NAV_vHandleKeys(MSG_KEY_CHANGE* pMsg);

// The cursor key in a chart view and in a highway cursor view.
void T_NAV_KEYS_vMoveChartCursor(const MSG_KEY_CHANGE* pMsg);
void T_NAV_KEYS_vMoveBirdsEyeCursor(const MSG_KEY_CHANGE* pMsg);

// Mercator limits of the cursor: the longitude wraps, the latitude stops.
constexpr S32 NAV_CURSOR_EAST_WRAP = 20037277;
constexpr S32 NAV_CURSOR_WEST_WRAP = -20037276;
constexpr S32 NAV_CURSOR_WRAP_SPAN = 40074552;
constexpr S32 NAV_CURSOR_LAT_LIMIT = 15433198;

// ---- tests ----
struct T_NAV_KEYS_STATE {
  BOOLEAN bViewKeysRegistered;
  S32 nSnapCount;
  POINT ptLastSnap;
};
[[nodiscard]] T_NAV_KEYS_STATE T_NAV_KEYS_sState();
void T_NAV_KEYS_vTestReset();
