// STAND-IN for the records and navigation state that the chart overlay reads
// and that other modules own but do not offer yet: the current route with its
// point cache and travel flags, the current track and the walk over a
// track's points, the saved tracks' store, the group tree's visibility and
// unit id, the autopilot's Wakeline navigation, move/copy and contour state,
// the new-heading flag of the autopilot menu, and the Wakeline end point the
// autopilot link reports. Each accessor returns what a test set (through
// the setters below); nothing here is used by the running unit's other
// modules. Replaced by the navigation core, the navigation database and the
// autopilot link when they land.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// ---- the current route and the travel state (navigation core) ----
struct NAV_OVERLAY_ROUTE_POINTS {
  POINT apt[NAV_ROUTE_POINTS];  // in travel order
  S32 nUsed;
  S32 nTarget;  // the point the boat heads for
};
[[nodiscard]] const ROUTE* T_NAV_OVERLAY_DATA_pCurrentRoute();
// The stored route being travelled, null for a go-to or MOB route.
[[nodiscard]] const ROUTE* T_NAV_OVERLAY_DATA_pTravelledRoute();
[[nodiscard]] NAV_OVERLAY_ROUTE_POINTS T_NAV_OVERLAY_DATA_sRoutePoints();
[[nodiscard]] BOOLEAN T_NAV_OVERLAY_DATA_bStartedRouteInMiddle();
// TRUE with the leg origin when the leg was recomputed from the fix.
[[nodiscard]] BOOLEAN T_NAV_OVERLAY_DATA_bRecalculated(POINT* pptOrigin);
// The autopilot follows a contour.
[[nodiscard]] BOOLEAN T_NAV_OVERLAY_DATA_bFollowingContour();

// ---- tracks (navigation core and navigation database) ----
enum NAV_OVERLAY_TRACKPOINT : U32 {
  NAV_OVERLAY_TRACKPOINT_END = 0,
  NAV_OVERLAY_TRACKPOINT_NORMAL = 1,
  NAV_OVERLAY_TRACKPOINT_GAP = 2,  // the first point after a recording gap
};
[[nodiscard]] TRACK* T_NAV_OVERLAY_DATA_pCurrentTrack();
// Walks a track's points from the oldest: start with *pu16Iterator 0 and
// pass the same *ppt to every call.
[[nodiscard]] NAV_OVERLAY_TRACKPOINT T_NAV_OVERLAY_DATA_eScanTrack(const TRACK* pTrack, U16* pu16Iterator, POINT* ppt,
                                                                  U16* pu16Depth);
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
// The shifted working copy of a move or copy, and the slot of its source
// (0xFFFF none).
[[nodiscard]] WAKELINE* T_NAV_OVERLAY_DATA_pMoveCopyWakeline();
[[nodiscard]] U32 T_NAV_OVERLAY_DATA_u32MoveCopyWakelineId();
[[nodiscard]] WAKELINE* T_NAV_OVERLAY_DATA_pContourWakeline();
// The end point of the Wakeline the autopilot follows, as the link reported it.
void T_PIVORA_vGetWakelineEndPt(POINT* pPt);

// ---- what tests feed ----
struct NAV_OVERLAY_DATA {
  ROUTE sCurrentRoute;
  BOOLEAN bTravelling;  // the current route travels sTravelledRoute
  ROUTE sTravelledRoute;
  NAV_OVERLAY_ROUTE_POINTS sPoints;
  BOOLEAN bStartedRouteInMiddle;
  BOOLEAN bRecalculate;
  POINT ptRecalculateOrigin;
  BOOLEAN bFollowingContour;
  U16 u16UnitId;
  NAV_OVERLAY_WAKELINE_NAV sWakelineNav;
  U32 u32MoveCopyWakelineId;
  POINT ptWakelineEnd;
};
// The state as at power-on: no route, empty tracks, nothing navigated.
[[nodiscard]] NAV_OVERLAY_DATA* T_NAV_OVERLAY_DATA_psStandIn();
void T_NAV_OVERLAY_DATA_vStandInReset();
// Appends a point to a track (a gap point starts a new line); far steps are
// the caller's business.
void T_NAV_OVERLAY_DATA_vAddTrackPoint(TRACK* pTrack, POINT pt, U16 u16Depth, BOOLEAN bGap);
// Saved track n (0 to 49) to fill; its header goes into the navigation
// database's table by the caller. At most four slots at once; null beyond.
[[nodiscard]] TRACK* T_NAV_OVERLAY_DATA_pStandInSavedTrack(S32 nIndex);
// Waypoints (own slots) that lie in some visible group.
void T_NAV_OVERLAY_DATA_vStandInSetInVisibleGroup(U16 u16Waypoint, BOOLEAN bIn);
// The move/copy working copy and the contour track.
[[nodiscard]] WAKELINE* T_NAV_OVERLAY_DATA_pStandInMoveCopy();
[[nodiscard]] WAKELINE* T_NAV_OVERLAY_DATA_pStandInContour();
