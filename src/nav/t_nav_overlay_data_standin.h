// STAND-IN for the records and navigation state that the chart overlay reads
// and that other modules own but do not offer yet: whether a contour is
// followed, the saved tracks' store, the group tree's visibility and unit
// id, the autopilot's Wakeline navigation and contour track, and the
// Wakeline end point the autopilot link reports. Each accessor returns what a test set (through
// the setters below); nothing here is used by the running unit's other
// modules. Replaced by the navigation core, the navigation database and the
// autopilot link when they land.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// ---- contour following (navigation core) ----
// The autopilot follows a contour.
[[nodiscard]] BOOLEAN T_NAV_OVERLAY_DATA_bFollowingContour();

// ---- saved tracks (navigation database) ----
// The next shown saved track whose box meets the square of half side
// nDistance around the centre (start with *pnIndex -1).
[[nodiscard]] BOOLEAN T_NAV_OVERLAY_DATA_bScanVisibleTracks(const POINT* pCentre, S32 nDistance, S32* pnIndex,
                                                            TRACK_HEADER** ppHeader);
// Saved track n's points in one shared buffer until the release; null when
// the slot is empty.
[[nodiscard]] TRACK* T_NAV_OVERLAY_DATA_pLoadTrack(S32 nIndex);
void T_NAV_OVERLAY_DATA_vReleaseTrack();

// ---- the group tree (navigation database) ----
[[nodiscard]] BOOLEAN T_NAV_OVERLAY_DATA_bIsInAnyVisibleGroup(U16 u16Waypoint);
[[nodiscard]] U16 T_NAV_OVERLAY_DATA_u16UnitId();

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
  U16 u16UnitId;
  NAV_OVERLAY_WAKELINE_NAV sWakelineNav;
  POINT ptWakelineEnd;
};
// The state as at power-on: no saved track points, nothing navigated.
[[nodiscard]] NAV_OVERLAY_DATA* T_NAV_OVERLAY_DATA_psStandIn();
void T_NAV_OVERLAY_DATA_vStandInReset();
// Saved track n (0 to 49) to fill; its header goes into the navigation
// database's table by the caller. At most four slots at once; null beyond.
[[nodiscard]] TRACK* T_NAV_OVERLAY_DATA_pStandInSavedTrack(S32 nIndex);
// Waypoints (own slots) that lie in some visible group.
void T_NAV_OVERLAY_DATA_vStandInSetInVisibleGroup(U16 u16Waypoint, BOOLEAN bIn);
// The contour track.
[[nodiscard]] WAKELINE* T_NAV_OVERLAY_DATA_pStandInContour();
