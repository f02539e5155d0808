// Item equality and lookup: whether an item already exists, in the main
// tables, in a data space or among the direct members of a group, before it
// is added again; local copies of peer waypoints; and two position queries
// of the cursor menus. Equal means, by kind:
//
//   waypoint      icon, depth, date, position and 12-character name (by-hash
//                 finds also need an equal hash, which covers the status byte)
//   group header  status byte, icon, depth, date, 12-character name
//   route         count, not-shared bit, date, the points, 20-character name
//   saved track   its header (T_NAV_DATA_bTrackHeaderCompareEX); this unit's only
//   Wakeline      count, date, name and points in the table; in groups count,
//                 date and name (T_NAV_DATA_bWakelineCompareEX)
//
// The finds read the tables without taking RES_NAV_DATA; their callers hold
// it. The local copies add through the waypoint store, which takes it.
#pragma once

#include "instruments/ais/ais_types.h"
#include "navdb/t_nav_twr_records.h"

[[nodiscard]] U16 T_NAV_TWR_u16FindWaypoint(const WAYPOINT* pWaypoint);
// With a data space: the first equal saved or man-overboard waypoint in it.
[[nodiscard]] U16 T_NAV_TWR_u16FindWaypointEX(const NAV_DATA_SPACE* pData, const WAYPOINT* pWaypoint);
[[nodiscard]] U16 T_NAV_TWR_u16FindRoute(const ROUTE* pRoute);
[[nodiscard]] U16 T_NAV_u16FindRoute(const ROUTE* pRoute);
// A route of the main table equal to a route of the data space, whose point
// ids index the space's waypoints; without one, by T_NAV_bCompareRoutes.
[[nodiscard]] U16 T_NAV_u16FindRouteEx(const ROUTE* pRoute, const NAV_DATA_SPACE* pData);
[[nodiscard]] U16 T_NAV_u16FindWakeline(const WAKELINE* pWakeline);
// The own id of a peer waypoint: an equal own one, or a copy added (kept as
// it is, or made temporary); own ids come back unchanged, 0xFFFF when no
// copy could be added.
U16 T_NAV_TWR_u16CopyLocal(U16 id);
U16 T_NAV_TWR_u16MakeLocal(U16 id);
// A group slot (header or body) of a data space, or of the main table.
[[nodiscard]] GROUP_HEADER* T_NAV_pGetGroupSlotEX(const NAV_DATA_SPACE* pData, U16 u16GroupId);
// The first direct member of the group equal to the item (a WAYPOINT,
// GROUP_HEADER, ROUTE, TRACK_HEADER or WAKELINE_HEADER by the style); 0xFFFF.
[[nodiscard]] U16 T_NAV_u16FindInGroup(COMPARE_STYLE eStyle, const void* pItem, U32 u32GroupId);
// The group holds an item equal to the one the id names.
[[nodiscard]] BOOLEAN T_NAV_bHasSameContentLinkInTargetGroup(U16 u16GroupId, U16 u16ItemId);
// The group holds a route equal to pRoute (whose points index pData's
// waypoints when pData is given).
[[nodiscard]] BOOLEAN T_NAV_bFindRouteInGroup(const ROUTE* pRoute, const NAV_DATA_SPACE* pData, U32 u32GroupId);
// A route equal to a data-space route: count, date, name, and each point's
// waypoint equal (28 bytes) to the one the other's point names in the space.
[[nodiscard]] BOOLEAN T_NAV_bCompareRouteWithSpace(const ROUTE* pLocal, const ROUTE* pSpaceRoute,
                                                  const NAV_DATA_SPACE* pData);
// The waypoint's latitude and longitude (degrees) and its distance from the
// boat (internal distance unit).
void T_NAV_TWR_vEvalWP(U32 id, double* pdLat, double* pdLon, float* pfDist);
// The nearest shown AIS target within fMaxNM (any distance when 0 or less).
[[nodiscard]] BOOLEAN T_NAV_bFindNearbyAisTarget(const POINT* pPoint, F32 fMaxNM, ais_DeviceInfo** ppTarget);
