// The manager's track and Wakeline windows: Edit and Save as Track, the
// Wakeline edit rows, the Wakeline information window (from the manager or
// from the chart) and the start and stop of a Wakeline recording on the
// autopilot.
//
// The commands run in the navigation task under RES_NAV_DATA, which the view
// task holds while it draws the windows. Every window is static.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "navscreens/t_nav_group_edit.h"
#include "runtime/l_types.h"

// The record of Edit Track: the header with the track's display settings.
struct TRACK_INFO {
  TRACK_HEADER trackHeader;
  U8 u8TrackVisible;  // 1 visible
  U8 u8TrackStyle;    // tag_TRACK_STYLE
  U8 u8TrackColor;    // 0-15
};
// The record of the Wakeline edit window.
struct WAKELINE_INFO {
  WAKELINE_HEADER WakelineHeader;
  U8 u8WakelineVisible;
  U8 u8WakelineStyle;  // tag_WAKELINE_STYLE
  U8 u8WakelineColor;  // 0-16
};

// ---- menu commands (the argument is not used) ----
// Edit Track and Save as Track open only on an existing track of this unit;
// any other item gives the bad click.
void T_NAV_GROUP_vEditTrack(U32 u32Unused);
void T_NAV_GROUP_vSaveAsTrack(U32 u32Unused);
void T_NAV_GROUP_vWakelineInfo(U32 u32Unused);
// Start and stop a Wakeline recording on the autopilot.
void T_NAV_GROUP_vNewWakeline(U32 u32Unused);
void T_NAV_GROUP_vStopWakelineRecording(U32 u32Unused);

// ---- updates and hooks ----
[[nodiscard]] BOOLEAN T_NAV_GROUP_bUpdateEditDataTrack(POPUP_EDIT_WINDOW* pWindow);
// FALSE, with the error "You must specify a new name", for the source
// track's own name; FALSE also when the source track is gone.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bUpdateEditDataSaveAsTrack(POPUP_EDIT_WINDOW* pWindow);
[[nodiscard]] BOOLEAN T_NAV_GROUP_bUpdateEditDataWakeline(POPUP_EDIT_WINDOW* pWindow);
// After a step of the style: the track's colour row shows only for the
// dashed, thin and wide lines; the Wakeline's colour row always shows.
void T_NAV_GROUP_vEditTrackStyleChange(void* pWindow);
void T_NAV_GROUP_vEditWakelineStyleChange(void* pWindow);

// The rows of the Wakeline edit window (name, visible, style, colour, save)
// over its record, filled from Wakeline n's header and settings; null when
// Wakeline n does not exist. Callers hold RES_NAV_DATA.
[[nodiscard]] EDIT_FIELD* T_NAV_GROUP_pWakelineEditRows(U32 n, WAKELINE_INFO** ppRecord);

// ---- Wakeline information ----
// Opens the information of Wakeline n (its point closest to the boat worked
// out first): over the manager's list when bFromManager, else on its own
// over the chart, where EXIT closes the whole screen.
void T_NAV_GROUP_vSelectedWakelineInfo(U32 n, U32 bFromManager);
BOOLEAN T_NAV_GROUP_vWakelineInfoHandleKeys(POPUP_WINDOW* pWin, const MSG_KEY_CHANGE* pMsg);

// Tests: windows closed and cleared.
void T_NAV_GROUP_vTrackTestReset();
