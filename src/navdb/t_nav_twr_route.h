// The route store: 50 routes split like the waypoint table, shared routes
// from slot 0 upward and not-shared ones from slot 49 downward with a
// separator between them, so the link box sees the shared routes as one
// block. A shared route uses only shared waypoints and a not-shared route
// only not-shared ones: storing or moving a route shares, or copies, its
// waypoints. Every change reaches the route's flash file, the backup copy
// (what was last written, compared by the link-box code), the route hash and
// the link box. Everything runs under RES_NAV_DATA in the caller's task.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "runtime/h_database.h"


// Allocates a slot of the route's shared state and stores it; index or
// 0xFFFF. No free place in the link box stores it not-shared (the caller's
// record gets the bit too).
U16 T_NAV_u16RouteAdd(ROUTE* pRoute);
// Adds, writes CLRT and, for a shared route, shares its waypoints and sends
// the route to the link box.
U16 T_NAV_nAddRoute(ROUTE* pRoute);
// The autopilot's route: as T_NAV_nAddRoute, then linked into the default group.
U16 T_NAV_u16SaveRouteFromPivora(ROUTE* pRoute);
// Stores an edited route n: peer waypoints become own ones (found or copied
// as temporary), a shared route's waypoints are shared. FALSE, with nothing
// stored, for a point 0xFFFF or a copy that finds no room.
BOOLEAN T_NAV_bSaveRoute(U32 n, ROUTE* pRoute, BOOLEAN bOverridePointOfSale);
// Writes slot n with its counters, flash file, backup and hash.
void T_NAV_vRouteStore(U32 n, ROUTE* pRoute, BOOLEAN bOverridePointOfSale, BOOLEAN bFromGateway);
// Makes a shared route not-shared (the storage update is always sent).
void T_NAV_vLockRoute(U32 n, BOOLEAN bUpdateILstorage);
BOOLEAN T_NAV_bDeleteRoute(U32 n, BOOLEAN bOverridePointOfSale);
// The link box deleted it; the caller holds the lock.
void T_NAV_vRouteDelete(U32 n, BOOLEAN bUpdateStorage);
// Raw slot writes of the link box's synchronisation: 128 big-endian bytes.
void T_NAV_vSaveRouteSlot(U16 n, const U8* pu8BigEndian);
void T_NAV_vDeleteRouteSlot(U16 n);
// Re-saves route old (in slot new, or in old when new is 0xFFFF and a point
// changed) with each waypoint of the other shared state replaced by a copy.
BOOLEAN T_NAV_bProcessRouteWaypoints(U16 u16Old, U16 u16New);
// Moves a route across the partition; its new index or 0xFFFF.
U16 T_NAV_u16MoveRoute(U16 n);
// Recomputes the route partition and, unless counting only, restores it.
void T_NAV_TWR_vStatisticRouteStore(BOOLEAN bOnlyStatistic);
void T_NAV_TWR_vHashRoutes();
void T_NAV_vUpdateRouteHashTableItem(U16 n);
// TRUE when the navigated route's count is not the route's plus its origin;
// otherwise FALSE at the first point that differs from the route's, TRUE
// when none does.
[[nodiscard]] BOOLEAN T_NAV_bCheckCurrentRoute(const ROUTE* pRoute);
// TRUE when a used route holds the waypoint id among its points.
[[nodiscard]] BOOLEAN T_NAV_TWR_bAnyRouteUses(U16 id);

// Route bookkeeping, read under the lock (tests and diagnostics).
struct NAV_ROUTE_COUNTS {
  S16 nUsed;
  S16 nLocked;
  S16 nMaxShare;
  S16 nMinLock;
  S16 nSeparator;
};
[[nodiscard]] NAV_ROUTE_COUNTS T_NAV_TWR_sGetRouteCounts();

// Tests: the orphan list of the last re-partition.
void T_NAV_TWR_vRouteTestReset();
