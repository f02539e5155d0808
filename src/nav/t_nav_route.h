// The current route and the navigation state around it. Every kind of
// navigation is a current route: entry 0 the origin, entries 1 ... nCount - 1
// the destinations, INIP the index of the one the boat heads for (0: not
// navigating, and then the route is empty). The route, its point cache (what
// the overlays draw) and the flags below change only under RES_NAV_DATA; the
// operations take it themselves (it nests). Callers: the navigation task, the
// go-to and travel actions in the menu task, the link-box and autopilot tasks,
// the navigation database when a waypoint goes away.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// ---- the route ----
[[nodiscard]] ROUTE* T_NAV_pGetCurrentRoute();

// Navigation state of the route, read and changed under RES_NAV_DATA.
struct NAV_ROUTE_STATE {
  ROUTE* pCurrentRoute;             // the stored route travelled, null for a go-to
  BOOLEAN bCurrentRouteIsInReverse;
  U16 u16UnifiedRouteSave;          // stored route behind an autopilot route, 0xFFFF none
  BOOLEAN bUnifiedTempRoute;        // ... which is deleted at the end
  WAYPOINT sRouteStartWaypoint;     // remembered start of a travel ("BEGIN")
  S16 s16RouteStartWPIndex;         // its slot, -1 none
  BOOLEAN bStartedRouteInMiddle;
  S32 s32MiddleWPIndex;             // -1 none
  S16 s16RouteWPCount;              // -1 none
  BOOLEAN bReverse;
  BOOLEAN bInitialTravelBackwards;
  BOOLEAN bShortenedRoute;
  BOOLEAN bRecalculate;             // the leg was recomputed from ptRecalculateOrigin
  POINT ptRecalculateOrigin;
  POINT ptOWT;                      // leg origin and its IDTM
  U32 u32TimeOWT;
};
[[nodiscard]] NAV_ROUTE_STATE* T_NAV_psRouteState();

// The distance-travelled counter (-1: restart at the next tick) and the time
// the navigation started (0: the next tick takes IDTM). Single words.
[[nodiscard]] float T_NAV_fDistTraveled();
void T_NAV_vSetDistTraveled(float f);
[[nodiscard]] U32 T_NAV_u32NavStartTime();
void T_NAV_vSetNavStartTime(U32 u32Time);
// The route was added to or changed by the autopilot link since its start.
void T_NAV_vSetRouteHasChanged();
[[nodiscard]] BOOLEAN T_NAV_bRouteHasChanged();
void T_NAV_vClearRouteHasChanged();

// ---- the point cache ----
constexpr U32 NAV_ROUTE_CACHE_POINTS = NAV_ROUTE_POINTS;
struct NAV_ROUTE_POINTS_COPY {
  POINT apt[NAV_ROUTE_CACHE_POINTS];
  S32 nUsed;
  S32 nTarget;  // the point the boat heads for
};
void T_NAV_vClearRoutePoint();
void T_NAV_vAddRoutePoint(POINT pt);
void T_NAV_vInsertRoutePoint();
void T_NAV_vReplaceRoutePoint();
void T_NAV_vNextTarget();
[[nodiscard]] NAV_ROUTE_POINTS_COPY T_NAV_sRoutePoints();

// The leg from the fix: s_ptRecalculateOrigin, bRecalculate and ITRK; nothing
// without navigation or a valid fix.
void T_NAV_vRecalculate();

// ---- operations ----
[[nodiscard]] BOOLEAN T_NAV_bStartRouteWithWayptOrigin(U32 nIndex, const POINT* ptOrigin);
[[nodiscard]] BOOLEAN T_NAV_bStartCurrentRouteWithWaypt(U32 nIndex);
[[nodiscard]] BOOLEAN T_NAV_bWaypointToCurrentRoute(U32 nIndex);
// A deleted waypoint leaves the route (its first place after the origin).
void T_NAV_vUpdateCurrentRouteArray(U32 uCheckWptIndex);
void T_NAV_vUpdateCurrentRoute(const ROUTE* pRoute);
[[nodiscard]] BOOLEAN T_NAV_bUpdateCurrentGoToWayPt(const WAYPOINT* pWaypt, U16 WayptIndex);
[[nodiscard]] BOOLEAN T_NAV_bUpdateCurrentRoute(const ROUTE* pUpdatedRoute, U16 NewIndex, BOOLEAN bReversed);
// Takes over pNewIndexArray (a pool block) when it returns TRUE.
[[nodiscard]] BOOLEAN T_NAV_bReLoadCurrentRoute(U16* pNewIndexArray, U16 NewIndex, U32 nNewCnt);
[[nodiscard]] BOOLEAN T_NAV_bReverseCurrentRoute();
[[nodiscard]] BOOLEAN T_NAV_bIsRouteActive(U32 u32RteId);
void T_NAV_vSendRemainingCurrentRoute();

// Back to idle: the route zeroed with its not-shared bit, the cache and the
// flags as at start-up (the task's start; tests).
void T_NAV_ROUTE_vReset();
