// STAND-IN for the trolling-motor autopilot's state and requests that the
// navigation core uses and the autopilot link does not offer yet (the
// followed recorded track's points, bearing and remaining distance, the
// one-parameter command, the followed contour's name, the contour and
// Wakeline requests) and for its messages to the navigation task, which post
// CMD_ID_NAV_PIVORA to mailbox 16 as the link will. The state is what a test
// sets; requests are noted (nav/t_nav_standin_log.h).
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "ui/g_types.h"

// ---- autopilot link ----
void T_PIVORA_vGetWakelineCurrentPt(POINT* pPt);
void T_PIVORA_vGetWakelineTargetPt(POINT* pPt);
void T_PIVORA_vGetWakelineOriginPt(POINT* pPt);
[[nodiscard]] U32 T_PIVORA_u32GetPivoraBearingDeg();
[[nodiscard]] U32 T_PIVORA_u32GetPivoraRemainDistFt();
// End point, Mercator metres, of the Wakeline the autopilot follows.
void T_PIVORA_vGetWakelineEndPt(POINT* pPt);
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
  POINT ptWakelineEnd;  // end of the followed Wakeline
};
void T_PIVORA_vStandInSetNav(const T_PIVORA_NAV_STANDIN& s);

// Contour and Wakeline requests: follow a contour track (micro-degrees),
// extend it, replace it by an offset one, steer a new heading, delete the
// autopilot's copy of a Wakeline. Each is noted with its count and name.
void U_PIVORA_vFollowContour(const POINT* pPoints, S32 nCount, const char* pcName);
void U_PIVORA_vExtendFTContour(const POINT* pPoints, S32 nCount);
void U_PIVORA_vOffsetFTContour(const POINT* pPoints, S32 nCount);
void U_PIVORA_vAdjustAutoPilot(U32 u32Heading);
void U_PIVORA_vDeleteWakeline(const WAKELINE* pWakeline);
// Index of the point the autopilot heads for on the followed track.
[[nodiscard]] U32 T_PIVORA_vGetWakelineTargetIndex();
void T_PIVORA_vStandInSetTargetIndex(U32 u32Index);

// ---- the link's messages to the navigation task ----
// Each allocates the message (and its data block) from the pools and posts
// it to mailbox 16 at priority 3; a Wakeline is copied into a pool block that
// passes to the navigation task. Nothing is posted when no block is free.
void U_NAV_PIVORA_vWklnNavStarted(const WAKELINE* pWakeline, BOOLEAN bToStart, U16 nClosestTP, WAKELINE_TYPE eType);
void U_NAV_PIVORA_vWklnNavReversed(BOOLEAN bToStart, U16 nClosestTP);
void U_NAV_PIVORA_vWklnNavEnded();
void U_NAV_PIVORA_vWklnRecordingStarted(POINT pt);
void U_NAV_PIVORA_vWklnRecordPoint(POINT pt);
void U_NAV_PIVORA_vWklnRecordingEnded();
void U_NAV_PIVORA_vWklnRecordingSync(const WAKELINE* pWakeline, WAKELINE_TYPE eType);
void U_NAV_PIVORA_vDisplayAutopilotAdjustMenu();
// The "Follow the Contour" menu's two ways.
void U_NAV_PIVORA_vFollowContour_1();
void U_NAV_PIVORA_vFollowContour_2();
// A contour command or notification (NAV_KV_FTC_CMD) with the Wakeline the
// autopilot now follows (null: none).
void U_NAV_PIVORA_vFTCCommand(int eSubCmd, const WAKELINE* pWakeline);

void T_NAV_PIVORA_vStandInReset();
