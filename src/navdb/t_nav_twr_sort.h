// Sorted lists of waypoints, routes, tracks, Wakelines and selectable points
// (a waypoint, the start or end of a route or Wakeline) for the management,
// go-to and cursor-to screens and the PC and autopilot links; and the nearby
// searches the chart and radar cursor keys jump with. Man-overboard
// waypoints always lead a list. The list operations hold RES_NAV_DATA for
// their whole work; the comparators run inside them.
#pragma once

#include "nav/t_nav_cursor.h"
#include "navdb/t_nav_twr_records.h"

enum NAV_WPT_SORT_ORDER : U32 {
  NAV_WPT_SORT_BY_NAME = 0,
  NAV_WPT_SORT_BY_TIME = 1,
  NAV_WPT_SORT_BY_DISTANCE = 2,
  NAV_WPT_SORT_BY_WAYPOINTS = 3,  // waypoints without the position-hold marks, by name
  NAV_WPT_SORT_BY_HOLDFASTS = 4,  // the position-hold marks only, by name
  NAV_WPT_SORT_BY_ROUTES = 5,
  NAV_WPT_SORT_BY_WAKELINES = 6,
};

enum NAV_POINT_TYPE : U32 { NAV_POINT_WAYPOINT = 0, NAV_POINT_WAKELINE = 1, NAV_POINT_ROUTE = 2 };
enum NAV_POINT_END : U32 { NAV_POINT_WHOLE = 0, NAV_POINT_START = 1, NAV_POINT_END = 2 };

// A selectable point (ST_POINT_TYPE_INDEX, declared with the chart cursor
// that takes one): a waypoint id, or a route or Wakeline slot with the end it
// names in nRouteStartEnd or nWakelineStartEnd; nType a NAV_POINT_TYPE.

// The most a list holds: 3,000 waypoints per table, and 100 route and 100
// Wakeline ends.
constexpr U32 NAV_SORTED_WAYPOINTS_MAX = NAV_WAYPOINT_TABLES * NAV_WAYPOINT_SLOTS;
constexpr U32 NAV_SORTED_POINTS_MAX = NAV_SORTED_WAYPOINTS_MAX + 2 * NAV_ROUTES + 2 * NAV_WAKELINES;

void T_NAV_vGetSortedWaypoints(NAV_WPT_SORT_ORDER eSortBy, S32* pnCount, U16* pu16Ids, BOOLEAN bIncludeTempWaypoints,
                               BOOLEAN bIncludeNonLocalWaypoints);
void T_NAV_vGetSortedPointsList(NAV_WPT_SORT_ORDER eSortBy, S32* pnCount, ST_POINT_TYPE_INDEX* pList,
                                BOOLEAN bIncludeTempWaypoints, BOOLEAN bIncludeNonLocalWaypoints,
                                BOOLEAN bPivoraConnected, BOOLEAN bInclWklnStartEnd);
void T_NAV_vGetRoutes(S32* pnCount, U16* pu16Slots);
void T_NAV_vGetTracks(S32* pnCount, U16* pu16Slots);
void T_NAV_vGetWakelines(U32* pnCount, U16* pu16Slots);
// Re-sorts a list of Wakeline slots: by distance (2), by date (1), else by name.
void T_NAV_vGetSortedWakelines(NAV_WPT_SORT_ORDER eSortBy, U32 u32Count, U16* pu16Slots);

// A point's display name (with " to start" or " to end" when asked), at
// most nBufLen - 1 characters; its date and position; its distance from the
// boat in nautical miles (-1.0 for a point that names nothing).
void T_NAV_vGetTwrPointName(const ST_POINT_TYPE_INDEX* pPoint, char* pBuf, S32 nBufLen, BOOLEAN bIncludeStartEnd);
void T_NAV_vGetTwrPointDateTime(const ST_POINT_TYPE_INDEX* pPoint, U32* pu32Date, POINT* pPosition);
[[nodiscard]] double T_NAV_dGetTwrPointDistance(const ST_POINT_TYPE_INDEX* pPoint);

// The nearest point in a box nLengthMM long in direction nDirection (whole
// degrees, 0 north, 90 east) from (x, y) and nWidthMM to each side.
[[nodiscard]] U16 T_NAV_nFindNearbyWaypoint(S32 x, S32 y, S32 nWidthMM, S32 nLengthMM, U16 nDirection);
[[nodiscard]] U16 T_NAV_nFindNearbyWakelineStartEnd(S32 x, S32 y, S32 nWidthMM, S32 nLengthMM, U16 nDirection,
                                                    POINT* ptNear);
// The distance from the boat to the waypoint in feet, truncated.
[[nodiscard]] U32 T_NAV_u32BoatPosToWayptinFt(U16 id);

// Comparators (qsort form; a negative result puts the first item first).
// Each is a total order: equal keys are ordered by the item's id or slot.
int T_NAV_nCompareWaypointsByName(const void* p1, const void* p2);
int T_NAV_nCompareWaypointsByTime(const void* p1, const void* p2);
int T_NAV_nCompareWaypointsByDistance(const void* p1, const void* p2);
int T_NAV_nCompareRouteNames(const void* p1, const void* p2);
int T_NAV_nCompareTracks(const void* p1, const void* p2);
int T_NAV_nCompareWakelineNames(const void* p1, const void* p2);
int T_NAV_nCompareWakelinesByName(const void* p1, const void* p2);
int T_NAV_nCompareWakelinesByTime(const void* p1, const void* p2);
int T_NAV_nCompareWakelinesByDistance(const void* p1, const void* p2);
int T_NAV_nCompareTwrPointsByName(const void* p1, const void* p2);
int T_NAV_nCompareTwrPointsByTime(const void* p1, const void* p2);
int T_NAV_nCompareTwrPointsByDistance(const void* p1, const void* p2);
