// The manager's waypoint windows: New Waypoint (at the fix, with the next
// default name), Edit Waypoint and Save as Waypoint (a copy under a new
// name), their rows, the updates that turn the rows into a waypoint record
// and check it, the commits that store it, and the default waypoint name
// with its counter SWID.
//
// Everything runs in the navigation task under RES_NAV_DATA (the menu holds
// it while a window opens; the edit keys hold it for updates and saves).
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_wptname.h"

// ---- menu commands (the argument is not used) ----
// New Waypoint: refused with an error and the bad click without a fix or
// without room for a waypoint.
void T_NAV_GROUP_vNewWaypoint(U32 u32Unused);
// Edit and Save As of the highlighted waypoint; refused with the bad click
// when the highlighted item is not an existing waypoint, and Edit with a note
// when the waypoint is on the route being navigated.
void T_NAV_GROUP_vEditWaypoint(U32 u32Unused);
void T_NAV_GROUP_vSaveAsWaypoint(U32 u32Unused);

// ---- updates ----
// New and Edit: name, icon, shared and hide bits; a blank name is refused;
// an untouched latitude or longitude text keeps the stored value exactly,
// an edited one is parsed (latitude within 80 degrees, longitude within 180
// degrees, "Invalid Longitude" otherwise).
[[nodiscard]] BOOLEAN T_NAV_GROUP_vUpdateEditDataWaypoint(POPUP_EDIT_WINDOW* pWindow);
// Save As: the name must differ from the source's ("You must specify a new
// name"); the copy takes the source's other fields.
[[nodiscard]] BOOLEAN T_NAV_GROUP_vUpdateSaveAsDataWaypoint(POPUP_EDIT_WINDOW* pWindow);

// ---- the Edit window on its own ----
// TRUE, with the note "The selected data is in use and cannot be edited"
// and the bad click, when the waypoint is on the route being navigated.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bRefuseWaypointInUse(U16 u16Id);
// Opens Edit Waypoint over waypoint id (null, nothing opened, when it does
// not exist). bShareFixed greys the Shared row; otherwise the share rule
// decides. The caller places the window and adds what its opening needs.
POPUP_EDIT_WINDOW* T_NAV_GROUP_pOpenEditWaypointWindow(U16 id, BOOLEAN bShareFixed);
// The saves forget the position texts the Edit window opened with.
void T_NAV_GROUP_vClearOriginPosition();

// ---- shared helpers of the item windows ----
// The position masks of a format (SIPF); any format other than decimal
// degrees and seconds is written as degrees and minutes.
struct NAV_GROUP_POSITION_MASKS {
  const char* pcLatitude;
  const char* pcLongitude;
};
[[nodiscard]] NAV_GROUP_POSITION_MASKS T_NAV_GROUP_sPositionMasks(U32 u32Format);
// A point as the latitude and longitude texts of the format, English
// hemisphere letters and a blank after the letter; each buffer of 32 bytes.
void T_NAV_GROUP_vFormatPoint(const POINT* pPoint, U32 u32Format, char* pcLat, char* pcLon);

// Tests: the window statics and the origin texts cleared.
void T_NAV_GROUP_WPT_vTestReset();
