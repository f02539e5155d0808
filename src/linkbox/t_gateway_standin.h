// STAND-IN for the link-box task, until the unit link box is built: it
// publishes its mailbox (M_GATEWAY under TX03), takes the GPS records the
// NMEA task sends it and the depth-alarm cancels, keeps count of them and the
// last one of each kind, and frees both blocks of each message as the real
// task will. The navigation database's questions (room in the link box) are
// answered from a settable figure and its posts are recorded.
#pragma once

#include "instruments/t_nmea_types.h"
#include "navdb/t_nav_twr_records.h"

void T_GATEWAY_vMain();  // task entry

// What the stand-in has taken: messages of a kind, and a copy of the last
// record of that kind (FALSE when none came).
[[nodiscard]] U32 T_GATEWAY_u32StandInCount(GATEWAY_DATA_IDS eType);
[[nodiscard]] BOOLEAN T_GATEWAY_bStandInLast(GATEWAY_DATA_IDS eType, void* pvOut, size_t nSize,
                                             GPS_SOURCE_ID* peSource);
// Forgets what came; TRUE from the task's start until its thread has ended.
void T_GATEWAY_vStandInReset();
[[nodiscard]] BOOLEAN T_GATEWAY_bStandInRunning();

// ---- navigation data shared through the link box ----

// Free waypoint places in the link box (2950 until a test sets another).
[[nodiscard]] S16 T_GATEWAY_NAV_s16GetVellicorEmptyWaypoints();
// Shared grouped navigation data changed locally.
BOOLEAN T_GATEWAY_bLocalSupportGroupNavData();
U16 U_VELLICOR_u16SendWayPointAdd(const WAYPOINT* pWaypoint);
U16 U_VELLICOR_u16SendWayPointDel(const WAYPOINT* pWaypoint);
U16 U_VELLICOR_u16SendWayPointEdit(U32 u32Id, const WAYPOINT* pWaypoint);
U16 U_VELLICOR_u16SendStorageUpdate();

// Routes: free route places of the link box and this unit's (50 until a
// test sets another), and the route posts.
[[nodiscard]] S16 T_GATEWAY_NAV_s16GetVellicorEmptyRoutes();
[[nodiscard]] S16 T_GATEWAY_NAV_s16AvailableLocalRoutes();
U16 U_VELLICOR_u16SendRouteAdd(const ROUTE* pRoute);
U16 U_VELLICOR_u16SendRouteDelete(const ROUTE* pRoute);
U16 U_VELLICOR_u16SendRouteSave(U16 u16Index, const ROUTE* pRoute);
U16 U_VELLICOR_u16SendStorageRequest();
// Whole-set operations: whether the link box has answered (FALSE until a
// test says), the delete of all shared data (its completion code, 0 until a
// test sets another), the two bulk synchronisations, and the count of
// changes made while not synchronising (SGNC, not below 0).
[[nodiscard]] BOOLEAN T_GATEWAY_NAV_bGatewayFound();
U16 U_VELLICOR_u16SendDeleteSharedNavData();
// The question before the shared data is deleted from the manager (noted).
void T_GATEWAY_NAV_vDeleteSharedNavData();
void T_GATEWAY_NAV_vStartBulkDeleteAll();
// Takes both flag lists over (pool blocks, one flag per waypoint slot or
// route): the stand-in notes how many flags are set and frees them; both
// addresses become null.
void T_GATEWAY_NAV_vStartBulkAdd(U16 u16Waypoints, U8** ppWaypointFlags, U16 u16Routes, U8** ppRouteFlags);
void U_VELLICOR_vIncOfflineOperation();
void U_VELLICOR_vDecOfflineOperation();
// The end of a bulk share or lock hands over its change lists (pool blocks,
// one entry per route index or waypoint slot: 0 none, 1 became shared, 2
// left the shared data) and takes them over: the stand-in keeps a copy of
// the last lists and frees them.
void T_GATEWAY_NAV_vStartBulkShare(U16 u16Routes, BOOLEAN* pRoutes, U16 u16Waypoints, BOOLEAN* pWaypoints);
void T_GATEWAY_NAV_vStartBulkRouteShare(U16 u16Routes, BOOLEAN* pRoutes);
void T_GATEWAY_NAV_vStartBulkWayptShare(U16 u16Waypoints, BOOLEAN* pWaypoints);
// Waypoint and route changes are sent one by one (TRUE, the start) or held
// back during a bulk change; always TRUE.
BOOLEAN U_VELLICOR_bEnableSingleSend(BOOLEAN bEnable);

// Shows a link feedback text through the alarm task (the stand-in keeps it).
void T_GATEWAY_NAV_vSetGatewayFeedbackMsg(const char* pcText);
// Stand-in only: the feedback texts shown and the last one.
struct T_GATEWAY_NAV_FEEDBACK {
  U32 u32Count;
  char acLast[96];
};
[[nodiscard]] T_GATEWAY_NAV_FEEDBACK T_GATEWAY_NAV_sStandInFeedback();

// Stand-in only: the posts so far, the last waypoint posted, and the room.
struct T_GATEWAY_NAV_CALLS {
  U32 u32Adds;
  U32 u32Deletes;
  U32 u32Edits;
  U32 u32StorageUpdates;
  U32 u32GroupChanges;
  WAYPOINT sLast;
  U32 u32LastEditId;
  U32 u32RouteAdds;
  U32 u32RouteDeletes;
  U32 u32RouteSaves;
  U32 u32StorageRequests;
  U32 u32DeleteShared;
  U32 u32DeleteSharedAsked;
  U32 u32BulkDeletes;
  U32 u32BulkAdds;
  U32 u32BulkWaypoints;  // flags set in the last bulk add's lists, and their counts
  U32 u32BulkRoutes;
  U16 u16BulkWaypointCount;
  U16 u16BulkRouteCount;
  S32 s32OfflineOperations;
};
[[nodiscard]] T_GATEWAY_NAV_CALLS T_GATEWAY_NAV_sStandInCalls();
// Stand-in only: the last bulk-share lists handed over and the single sends.
struct T_GATEWAY_NAV_BULK_SHARE {
  U32 u32Calls;            // hand-overs of either kind
  U16 u16Routes;           // length of the last route list (0: none handed)
  U8 au8Routes[NAV_ROUTES];
  U16 u16Waypoints;
  U8 au8Waypoints[NAV_WAYPOINT_SLOTS];
  BOOLEAN bSingleSend;     // as last set
  U32 u32SingleSendSwitches;
};
[[nodiscard]] T_GATEWAY_NAV_BULK_SHARE T_GATEWAY_NAV_sStandInBulkShare();
void T_GATEWAY_NAV_vStandInReset();
void T_GATEWAY_NAV_vStandInSetEmptyWaypoints(S16 s16Empty);
void T_GATEWAY_NAV_vStandInSetEmptyRoutes(S16 s16Empty);
void T_GATEWAY_NAV_vStandInSetLink(BOOLEAN bFound, U16 u16DeleteSharedAnswer);
