// Route travel: a stored route copied into the current route waypoint by
// waypoint, forward or in reverse, from its start or from a waypoint in its
// middle; the reversal of a travel under way; the travel and route-waypoint
// reports of the autopilot link. CCRT names the stored route travelled. Runs
// in the navigation and menu tasks and, for the autopilot's travel, in the
// link tasks; the current route changes under RES_NAV_DATA.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// Ends any navigation, then travels stored route nIndex from its entry
// u32StartAt (0: its start); good click on success.
void T_NAV_vTravelSavedRoute(U32 nIndex, U32 u32StartAt, BOOLEAN bReverse);
// The same, then the link box told.
void T_NAV_vTravelSelectedRoute(U32 nIndex, U32 u32StartAt, BOOLEAN bReverse);
// Copies the route into the current route; TRUE when it failed (an empty
// route, or a waypoint refused: the boat navigates what was copied).
[[nodiscard]] BOOLEAN T_NAV_vTravelMemoryRoute(ROUTE* pRoute, U32 u32StartAt, BOOLEAN bReverse);
// The last saved route (CLRT) from its start.
void T_NAV_vTravelForward();
void T_NAV_vTravelReverse();
// The routes under the cursor, slot 0 to 4 (IRT0 to IRT4): from their start,
// or from the cursor waypoint.
void T_NAV_vTravelForwardRoute0();
void T_NAV_vTravelForwardRoute1();
void T_NAV_vTravelForwardRoute2();
void T_NAV_vTravelForwardRoute3();
void T_NAV_vTravelForwardRoute4();
void T_NAV_vTravelReverseRoute0();
void T_NAV_vTravelReverseRoute1();
void T_NAV_vTravelReverseRoute2();
void T_NAV_vTravelReverseRoute3();
void T_NAV_vTravelReverseRoute4();
void T_NAV_vForwardFromPoint0();
void T_NAV_vForwardFromPoint1();
void T_NAV_vForwardFromPoint2();
void T_NAV_vForwardFromPoint3();
void T_NAV_vForwardFromPoint4();
void T_NAV_vReverseFromPoint0();
void T_NAV_vReverseFromPoint1();
void T_NAV_vReverseFromPoint2();
void T_NAV_vReverseFromPoint3();
void T_NAV_vReverseFromPoint4();
void T_NAV_vTravelCursoredRouteFromPoint(U32 u32Index, BOOLEAN bReverse);
// The express item "Reverse": the boat turns back toward the waypoint it
// last passed; on the first leg the navigation ends.
void T_NAV_vReverseRoute();
// The autopilot link's travel: from entry u16StartNdx (1-based; 0 the
// start), from ptStart when both its coordinates are non-zero, else from the
// fix; u16RouteNdx 0xFFFF for a route that is not stored.
void T_NAV_vTravelRoute(ROUTE* pRoute, U16 u16RouteNdx, U16 u16StartNdx, BOOLEAN bReverse, const POINT* ptStart);
// The autopilot reached the current destination of stored route u16RteNdx.
void T_NAV_vUnifiedNextRouteWaypoint(U16 u16RteNdx);
