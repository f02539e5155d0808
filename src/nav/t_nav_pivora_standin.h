// STAND-IN for the trolling-motor autopilot's state and requests that the
// navigation core uses and the autopilot link does not offer yet (the
// followed recorded track's points, bearing and remaining distance, the
// one-parameter command, the followed contour's name), and for two parts of
// the navigation core not built yet that the settings reactions work on: the
// contour being followed with its offset request (contour following) and
// the working copy of a Wakeline being moved or copied. The state is what a
// test sets; requests are noted (nav/t_nav_standin_log.h).
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "ui/g_types.h"

// ---- autopilot link ----
void T_PIVORA_vGetWakelineCurrentPt(POINT* pPt);
void T_PIVORA_vGetWakelineTargetPt(POINT* pPt);
void T_PIVORA_vGetWakelineOriginPt(POINT* pPt);
[[nodiscard]] U32 T_PIVORA_u32GetPivoraBearingDeg();
[[nodiscard]] U32 T_PIVORA_u32GetPivoraRemainDistFt();
void U_PIVORA_vSendCommandOneParam(U32 u32Command, U32 u32Param);
void U_PIVORA_vUpdateContourStr(const char* pcText);
void U_PIVORA_vSkipNextRoutePt();
constexpr U32 KV_CMD_CLR_ROUTE_CONFIRM = 45;

// Requests handed to the autopilot: go to a waypoint (as a position hold),
// follow a stored route or Wakeline, turn the followed route round, stop
// the go-to, delete its copy of a waypoint. Each is noted.
void U_PIVORA_vGotoWaypoint(U32 u32Waypoint, BOOLEAN bHoldfast);
void U_PIVORA_vFollowRoute(U32 u32Route, BOOLEAN bToStart);
void U_PIVORA_vFollowRouteFromPt(U32 u32Route, U32 u32Point, BOOLEAN bToStart);
void U_PIVORA_vFollowWakeline(U32 u32Wakeline, BOOLEAN bToStart);
void U_PIVORA_vReverseRoute();
void U_PIVORA_vStopGoto();
void U_PIVORA_vDeleteWaypoint(const WAYPOINT* pWaypoint);
// Whether the target lies within the autopilot's reach of the boat, whether
// it follows a Wakeline, and whether a link unit was ever connected: what a
// test set (all FALSE at reset).
[[nodiscard]] BOOLEAN U_NAV_PIVORA_bIsWaypointCloseForPivoraNav(U32 u32Waypoint);
[[nodiscard]] BOOLEAN U_NAV_PIVORA_bIsWakelineCloseForPivoraNav(U32 u32Wakeline);
[[nodiscard]] BOOLEAN U_NAV_PIVORA_bIsCursorPointCloseForPivoraNav();
[[nodiscard]] BOOLEAN U_NAV_PIVORA_bIsWakelineNavActive();
[[nodiscard]] BOOLEAN U_NAV_PIVORA_bIsPivoraConnectedBefore();
struct T_PIVORA_REACH_STANDIN {
  BOOLEAN bClose;
  BOOLEAN bWakelineNavActive;
  BOOLEAN bConnectedBefore;
};
void T_PIVORA_vStandInSetReach(const T_PIVORA_REACH_STANDIN& s);

struct T_PIVORA_NAV_STANDIN {
  POINT ptCurrent;
  POINT ptTarget;
  POINT ptOrigin;
  U32 u32BearingDeg;
  U32 u32RemainDistFt;
};
void T_PIVORA_vStandInSetNav(const T_PIVORA_NAV_STANDIN& s);

// ---- the contour being followed ----
struct FTCDATA_STRUCT {
  void* pPivoraStructAddr;  // null: no contour is followed
  S32 nPickDepthActual;     // feet
  float fCtrOffsetInMeters;
  S32 nOffsetSign;          // +1 or -1
};
// The navigation task's contour state, and a pending pick (null: none).
[[nodiscard]] FTCDATA_STRUCT* T_NAV_psFTCData();
[[nodiscard]] void* T_NAV_pContourPick();
// Follows the contour again at the offset; the result a test set (TRUE).
[[nodiscard]] BOOLEAN T_NAV_PIVORA_bFollowContour(void* pContour, U32 u32Option, float fOffsetMetres);
void T_NAV_PIVORA_vCheckForMinDepth(void* pContour);
void T_NAV_vStandInSetContour(const FTCDATA_STRUCT& s, void* pPick, BOOLEAN bFollowResult);

// ---- a Wakeline being moved or copied ----
[[nodiscard]] WAKELINE* T_NAV_psMoveCopyWakeline();
[[nodiscard]] U32 T_NAV_u32MoveCopyWakelineId();  // source slot, 0xFFFF none
void T_NAV_vStandInSetMoveCopyWakelineId(U32 u32Id);

void T_NAV_PIVORA_vStandInReset();
