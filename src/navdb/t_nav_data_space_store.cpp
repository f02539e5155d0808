// The stores of a data space: waypoints, group slots, routes and track
// headers go into the space's first free place (no flash, no link box, no
// settings); a full space collects its own group tree once (the tree reaches
// what stays) and, for routes and tracks, looks again. Called without a
// space, each passes the call and the answer of the unit's own store on.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "linkbox/t_gateway_standin.h"
#include "navdb/t_nav_data_space.h"
#include "navdb/t_nav_group_space.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"

namespace {

U32 u32Slots(const NAV_DATA_SPACE* p) {
  return p->pWaypoint != nullptr ? std::min<U32>(p->u16WaypointCount, NAV_WAYPOINT_SLOTS) : 0;
}
U32 u32Routes(const NAV_DATA_SPACE* p) { return p->pRoute != nullptr ? std::min<U32>(p->u16RouteCount, NAV_ROUTES) : 0; }
U32 u32Tracks(const NAV_DATA_SPACE* p) {
  return p->pTrackHeader != nullptr ? std::min<U32>(p->u16TrackCount, NAV_TRACKS) : 0;
}

// The space's own tree decides what stays, wherever the unit's root is.
void vCollect(NAV_DATA_SPACE* pData) {
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(pData, T_NAV_vGetRootGroupIDEx(pData));
}

// The first free slot of the space, or NAV_WAYPOINT_SLOTS.
U32 u32FreeSlot(const NAV_DATA_SPACE* pData) {
  const U32 n = u32Slots(pData);
  for (U32 s = 0; s < n; ++s) {
    if (pData->pWaypoint[s].u8Status == WAYPOINT_STATUS_FREE) return s;
  }
  return NAV_WAYPOINT_SLOTS;
}

U16 u16AddWaypoint(NAV_DATA_SPACE* pData, const WAYPOINT* pWaypoint) {
  if (pWaypoint == nullptr || !T_NAV_TWR_bIsWaypointStatus(pWaypoint->u8Status)) return NAV_NO_ID;
  U32 s = u32FreeSlot(pData);
  if (s >= NAV_WAYPOINT_SLOTS) {
    vCollect(pData);  // frees what no group reaches; this record still fails
    return NAV_NO_ID;
  }
  pData->pWaypoint[s] = *pWaypoint;
  return static_cast<U16>(s);
}

U16 u16AddRoute(NAV_DATA_SPACE* pData, const ROUTE* pRoute) {
  if (pRoute == nullptr) return NAV_NO_ID;
  for (int nTry = 0; nTry < 2; ++nTry) {
    for (U32 n = 0; n < u32Routes(pData); ++n) {
      if (T_NAV_TWR_bIsRouteUsed(&pData->pRoute[n])) continue;
      pData->pRoute[n] = *pRoute;
      return static_cast<U16>(n);
    }
    if (nTry == 0) vCollect(pData);
  }
  return NAV_NO_ID;
}

void vStoreRoute(NAV_DATA_SPACE* pData, U32 n, ROUTE* pRoute) {
  if (pRoute == nullptr || n >= u32Routes(pData)) return;
  const ROUTE& old = pData->pRoute[n];
  if (old.bRtNotShared && !pRoute->bRtNotShared && T_GATEWAY_NAV_s16AvailableLocalRoutes() < 1) {
    pRoute->bRtNotShared = 1;  // no room in the link box: the route stays locked
  }
  pData->pRoute[n] = *pRoute;
}

}  // namespace

U16 T_NAV_u16WaypointAddEX(NAV_DATA_SPACE* pData, WAYPOINT* pWaypoint, BOOLEAN bImport) {
  if (pData == nullptr) return T_NAV_u16WaypointAdd(pWaypoint, bImport, FALSE);
  return u16AddWaypoint(pData, pWaypoint);
}

U16 T_NAV_nAddWaypointEX(NAV_DATA_SPACE* pData, WAYPOINT* pWaypoint, BOOLEAN bImport) {
  if (pData == nullptr) return T_NAV_nAddWaypoint(pWaypoint, bImport);
  return u16AddWaypoint(pData, pWaypoint);
}

BOOLEAN T_NAV_bDeleteWaypointEX(NAV_DATA_SPACE* pData, U32 id, BOOLEAN bOverridePointOfSale) {
  if (pData == nullptr) return T_NAV_bDeleteWaypoint(id, bOverridePointOfSale);
  if (id >= u32Slots(pData)) return FALSE;
  WAYPOINT& w = pData->pWaypoint[id];
  const BOOLEAN bWasUsed = w.u8Status != WAYPOINT_STATUS_FREE ? TRUE : FALSE;
  std::memset(static_cast<void*>(&w), 0, sizeof w);
  return bWasUsed;
}

U16 T_NAV_nAllocGroupSlotEX(NAV_DATA_SPACE* pData, BOOLEAN bNotShared) {
  if (pData == nullptr) return T_NAV_nAllocGroupSlot(bNotShared);
  const U32 s = u32FreeSlot(pData);
  if (s >= NAV_WAYPOINT_SLOTS) {
    vCollect(pData);
    return NAV_NO_ID;
  }
  WAYPOINT& w = pData->pWaypoint[s];
  std::memset(static_cast<void*>(&w), 0, sizeof w);
  w.u8Status = WAYPOINT_STATUS_GROUP_ALLOCATED;
  w.bWpNotShared = bNotShared ? 1 : 0;
  return T_NAV_TWR_u16MakeGroupId(s);
}

void T_NAV_vShareAllRouteWaypointsEX(NAV_DATA_SPACE* pData, const ROUTE* pRoute) {
  if (pData == nullptr) T_NAV_vShareAllRouteWaypoints(pRoute);
}

U16 T_NAV_u16RouteAddEX(NAV_DATA_SPACE* pData, ROUTE* pRoute) {
  if (pData == nullptr) return T_NAV_u16RouteAdd(pRoute);
  return u16AddRoute(pData, pRoute);
}

U16 T_NAV_nAddRouteEX(NAV_DATA_SPACE* pData, ROUTE* pRoute) {
  if (pData == nullptr) return T_NAV_nAddRoute(pRoute);
  return u16AddRoute(pData, pRoute);
}

void T_NAV_vRouteStoreEX(NAV_DATA_SPACE* pData, U32 n, ROUTE* pRoute, BOOLEAN bOverridePointOfSale,
                         BOOLEAN bFromGateway) {
  if (pData == nullptr) {
    T_NAV_vRouteStore(n, pRoute, bOverridePointOfSale, bFromGateway);
    return;
  }
  vStoreRoute(pData, n, pRoute);
}

void T_NAV_vSaveRouteEX(NAV_DATA_SPACE* pData, U32 n, ROUTE* pRoute, BOOLEAN bOverridePointOfSale) {
  if (pData == nullptr) {
    (void)T_NAV_bSaveRoute(n, pRoute, bOverridePointOfSale);
    return;
  }
  vStoreRoute(pData, n, pRoute);
}

BOOLEAN T_NAV_bDeleteRouteEX(NAV_DATA_SPACE* pData, U32 n, BOOLEAN bOverridePointOfSale) {
  if (pData == nullptr) return T_NAV_bDeleteRoute(n, bOverridePointOfSale);
  if (n >= u32Routes(pData) || !T_NAV_TWR_bIsRouteUsed(&pData->pRoute[n])) return FALSE;
  std::memset(static_cast<void*>(&pData->pRoute[n]), 0, sizeof(ROUTE));
  return TRUE;
}

U16 T_NAV_nAddTrackEX(NAV_DATA_SPACE* pData, TRACK* pTrack, U32 u32Date, const char* pcName,
                      BOOLEAN bOverridePointOfSale, U16 u16Slot) {
  if (pData == nullptr) return T_NAV_nAddTrack(pTrack, u32Date, pcName, bOverridePointOfSale);
  if (pTrack == nullptr) return NAV_NO_ID;
  const U32 n = u32Tracks(pData);
  const bool bFull = n > 0 && std::all_of(pData->pTrackHeader, pData->pTrackHeader + n,
                                          [](const TRACK_HEADER& h) { return h.u16Count != 0; });
  if (bFull) vCollect(pData);
  if (u16Slot >= n) return NAV_NO_ID;
  TRACK_HEADER h = pTrack->sHeader;  // the caller's track (often the unit's own header) is not changed
  h.u32DateTime = u32Date;
  std::memset(h.sName, 0, sizeof h.sName);
  if (pcName != nullptr) {
    std::strncpy(h.sName, pcName, sizeof h.sName - 1);
  } else {
    std::snprintf(h.sName, sizeof h.sName, "%02d", u16Slot + 1);
  }
  pData->pTrackHeader[u16Slot] = h;
  return u16Slot;
}

void T_NAV_vDeleteTrackEX(NAV_DATA_SPACE* pData, U32 n, BOOLEAN bOverridePointOfSale) {
  if (pData == nullptr) {
    T_NAV_vDeleteTrack(n, bOverridePointOfSale);
    return;
  }
  if (n < u32Tracks(pData)) pData->pTrackHeader[n] = TRACK_HEADER{};
}
