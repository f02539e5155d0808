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
