// The current track: the ring the navigation task records the boat's path
// into once a second (at most one point per SNTI seconds, only when the boat
// moved more than SNTD, never while a contour is followed), the warning when
// ten minutes of room are left, and the user's start, stop, clear and save.
// The ring is read by the chart drawing and the navigation database; every
// change is made under RES_NAV_DATA.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

[[nodiscard]] TRACK* T_NAV_pGetCurrentTrackPtr();
[[nodiscard]] BOOLEAN T_NAV_bTrackEnabled();

// The per-second step of the navigation update with the boat position; the
// system state the update read before its simulator step.
void T_NAV_TRACK_vRecordingStep(POINT ptBoat, U32 u32StateBeforeSimulator);

// User operations (menu task and navigation task).
void T_NAV_vStartTrack();
void T_NAV_vStopTrack();
void T_NAV_vClearCurrentTrack();
void T_NAV_vSaveCurrentTrack();
void T_NAV_vCurrentTrackAppearance();
void T_NAV_vTrackDefaults();

// The "Current Track" list with its express items, as the start-up and a
// reset to defaults register them (tracking on); whether they are.
void T_NAV_vRegisterTrackMenus();
[[nodiscard]] BOOLEAN T_NAV_bTrackMenusRegistered();
// The "Current Track" list in the form of the tracking state.
void T_NAV_vRegisterCurrentTrackList();
// The two express items of one pane.
void T_NAV_vRegisterTrackExpressItems(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);

// The memory warning: its draw function (with the other notices in
// t_nav_notice.cpp), and a key reaching the navigation
// task while it shows (TRUE: the key closed it and is used).
void T_NAV_vTrackMemoryWarning(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
[[nodiscard]] BOOLEAN T_NAV_TRACK_bKeyClosesWarning();

// ---- tests and diagnostics ----
struct T_NAV_TRACK_STATE {
  BOOLEAN bTrackEnable;
  BOOLEAN bAddPowerOnGapPoint;
  U32 u32TickCounter;
  BOOLEAN bWarning;
  BOOLEAN bWarningDisplayed;
  U8 u8WarningAge;
  U32 u32Dropped;  // points lost to a busy RES_NAV_DATA
};
[[nodiscard]] T_NAV_TRACK_STATE T_NAV_TRACK_sState();
// The state of power-on: an empty track, tracking on, the gap requested.
void T_NAV_TRACK_vReset();
