// STAND-IN for the navigation state that the chart overlay reads and that
// other parts own but do not offer yet: whether a contour is followed, the
// Wakeline the autopilot navigates with its contour track (contour
// following), and the Wakeline end point the autopilot link reports. Each
// accessor returns what a test set (through the setters below); nothing here
// is used by the running unit's other modules. Replaced by contour
// following and the autopilot link when they are built.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// ---- contour following (navigation core) ----
// The autopilot follows a contour.
[[nodiscard]] BOOLEAN T_NAV_OVERLAY_DATA_bFollowingContour();

// ---- Wakelines under the autopilot (navigation core, autopilot link) ----
struct NAV_OVERLAY_WAKELINE_NAV {
  WAKELINE* pWakeline;  // the navigated Wakeline, null none
  BOOLEAN bToStart;
  U16 u16wpt;           // go-to waypoint, 0xFFFF none
  U32 u32ClosestTP;     // the track point reached from it or the contour segment
  WAKELINE_TYPE eWklnType;
  BOOLEAN bValidBoatPos;
  POINT ptBoatAtFTCSegStart;
};
[[nodiscard]] const NAV_OVERLAY_WAKELINE_NAV* T_NAV_OVERLAY_DATA_psWakelineNav();
[[nodiscard]] WAKELINE* T_NAV_OVERLAY_DATA_pContourWakeline();
// The end point of the Wakeline the autopilot follows, as the link reported it.
void T_PIVORA_vGetWakelineEndPt(POINT* pPt);

// ---- what tests feed ----
struct NAV_OVERLAY_DATA {
  BOOLEAN bFollowingContour;
  NAV_OVERLAY_WAKELINE_NAV sWakelineNav;
  POINT ptWakelineEnd;
};
// The state as at power-on: nothing navigated.
[[nodiscard]] NAV_OVERLAY_DATA* T_NAV_OVERLAY_DATA_psStandIn();
void T_NAV_OVERLAY_DATA_vStandInReset();
// The contour track.
[[nodiscard]] WAKELINE* T_NAV_OVERLAY_DATA_pStandInContour();
