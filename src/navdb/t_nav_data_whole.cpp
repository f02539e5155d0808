// Operations on the shared part of the own tables as a whole: the backup in
// memory and its restore, the rewrite of every record to flash, the
// replacement of the shared part by a data space, the store of grouped data
// received in a sync, and CRC-32 hashes of the whole set in the exchange
// byte order (so another unit or the link box can compare them). Each runs
// under RES_NAV_DATA; after a change of the tables the hashes and counts are
// made again, so the finds by hash see the new records.
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "navdb/t_nav_data.h"
#include "navdb/t_nav_data_space.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_route.h"
#include "runtime/h_memory.h"

namespace {

BOOLEAN s_bWaypointsRoutesBackuped = FALSE;
U16 s_cntWaypointsBackup = 0;
U16 s_cntRoutesBackup = 0;
WAYPOINT* s_pWaypointsBackup = nullptr;
ROUTE* s_pRoutesBackup = nullptr;

// Scratch copies in the exchange byte order for the hashes.
U8 s_BigendianWaypoint[NAV_WAYPOINT_SLOTS * NAV_SLOT_BYTES];
U8 s_BigendianRoute[NAV_ROUTES * NAV_ROUTE_BYTES];

U32 u32SharedSlots() { return static_cast<U32>(std::clamp<S32>(s_nMaxShareWaypointIndex + 1, 0, NAV_WAYPOINT_SLOTS)); }
U32 u32SharedRoutes() { return static_cast<U32>(std::clamp<S32>(s_nMaxShareRouteIndex + 1, 0, NAV_ROUTES)); }

void vReleaseBackup() {
  if (s_pWaypointsBackup != nullptr) H_MEMORY_vFree(s_pWaypointsBackup);
  if (s_pRoutesBackup != nullptr) H_MEMORY_vFree(s_pRoutesBackup);
  s_pWaypointsBackup = nullptr;
  s_pRoutesBackup = nullptr;
  s_bWaypointsRoutesBackuped = FALSE;
  s_cntWaypointsBackup = s_cntRoutesBackup = 0;
}

// The slots and routes given, in the exchange byte order, CRC-32 over both.
U32 u32Hash(U32 nSlots, U32 nRoutes) {
  for (U32 s = 0; s < nSlots; ++s) {
    U8* p = &s_BigendianWaypoint[s * NAV_SLOT_BYTES];
    T_NAV_TWR_vEncodeSlot(&s_Waypoint[0][s], p);
    T_NAV_DATA_vGNDHostToBigEndian(NAV_DATA_TYPE_WAYPOINT, p);
  }
  for (U32 n = 0; n < nRoutes; ++n) {
    U8* p = &s_BigendianRoute[n * NAV_ROUTE_BYTES];
    T_NAV_TWR_vEncodeRoute(&s_Route[n], p);
    T_NAV_DATA_vGNDHostToBigEndian(NAV_DATA_TYPE_ROUTE, p);
  }
  uLong u = crc32(0L, s_BigendianWaypoint, static_cast<uInt>(nSlots * NAV_SLOT_BYTES));
  u = crc32(u, s_BigendianRoute, static_cast<uInt>(nRoutes * NAV_ROUTE_BYTES));
  return static_cast<U32>(u);
}

void vStoreSlot(U32 s, const WAYPOINT& w) {
  s_Waypoint[0][s] = w;
  T_NAV_NVRAM_vSaveWaypoint(&s_Waypoint[0][s], static_cast<U16>(s), FALSE);
}

void vEmptySlot(U32 s) {
  std::memset(static_cast<void*>(&s_Waypoint[0][s]), 0, sizeof(WAYPOINT));
  T_NAV_NVRAM_vDeleteWaypoint(static_cast<U16>(s), FALSE);
}

void vStoreRoute(U32 n, const ROUTE& r) {
  s_Route[n] = r;
  T_NAV_NVRAM_vSaveRoute(&s_Route[n], static_cast<U16>(n), FALSE);
  s_RouteBackup[n] = s_Route[n];
}

void vEmptyRoute(U32 n) {
  std::memset(static_cast<void*>(&s_Route[n]), 0, sizeof(ROUTE));
  T_NAV_NVRAM_vDeleteRoute(static_cast<U16>(n), FALSE);
  std::memset(static_cast<void*>(&s_RouteBackup[n]), 0, sizeof(ROUTE));
}

// The counts and hashes after a whole-set change.
void vRecount() {
  T_NAV_TWR_vHashWaypoints();
  T_NAV_TWR_vHashRoutes();
  T_NAV_TWR_vStatisticWaypointStore(TRUE);
  T_NAV_TWR_vStatisticRouteStore(TRUE);
}

}  // namespace

BOOLEAN T_NAV_bBackupAllWaypointsRoutes() {
  const NAV_DATA_LOCK lock;
  if (s_bWaypointsRoutesBackuped) return FALSE;
  const U32 nSlots = u32SharedSlots(), nRoutes = u32SharedRoutes();
  s_pWaypointsBackup = static_cast<WAYPOINT*>(H_MEMORY_pvMallocNoWait(std::max<U32>(nSlots, 1) * sizeof(WAYPOINT)));
  s_pRoutesBackup = static_cast<ROUTE*>(H_MEMORY_pvMallocNoWait(std::max<U32>(nRoutes, 1) * sizeof(ROUTE)));
  if (s_pWaypointsBackup == nullptr || s_pRoutesBackup == nullptr) {
    vReleaseBackup();
    return FALSE;
  }
  std::memcpy(static_cast<void*>(s_pWaypointsBackup), s_Waypoint[0], nSlots * sizeof(WAYPOINT));
  std::memcpy(static_cast<void*>(s_pRoutesBackup), s_Route, nRoutes * sizeof(ROUTE));
  s_cntWaypointsBackup = static_cast<U16>(nSlots);
  s_cntRoutesBackup = static_cast<U16>(nRoutes);
  s_bWaypointsRoutesBackuped = TRUE;
  return TRUE;
}

BOOLEAN T_NAV_bRestoreAllWaypointsRoutes() {
  const NAV_DATA_LOCK lock;
  if (!s_bWaypointsRoutesBackuped) return FALSE;
  const U32 nSharedSlots = u32SharedSlots(), nSharedRoutes = u32SharedRoutes();
  for (U32 s = 0; s < s_cntWaypointsBackup; ++s) {
    if (s_pWaypointsBackup[s].u8Status == WAYPOINT_STATUS_FREE) {
      vEmptySlot(s);
    } else {
      vStoreSlot(s, s_pWaypointsBackup[s]);
    }
  }
  for (U32 s = s_cntWaypointsBackup; s < nSharedSlots; ++s) vEmptySlot(s);
  for (U32 n = 0; n < s_cntRoutesBackup; ++n) {
    if (T_NAV_TWR_bIsRouteUsed(&s_pRoutesBackup[n])) {
      vStoreRoute(n, s_pRoutesBackup[n]);
    } else {
      vEmptyRoute(n);
    }
  }
  for (U32 n = s_cntRoutesBackup; n < nSharedRoutes; ++n) vEmptyRoute(n);
  vReleaseBackup();
  vRecount();
  return TRUE;
}

void T_NAV_vSolidStoreAllWaypointsRoutes() {
  const NAV_DATA_LOCK lock;
  const NAV_NVRAM_BATCH batch;
  for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) T_NAV_NVRAM_vSaveWaypoint(&s_Waypoint[0][s], static_cast<U16>(s), FALSE);
  for (U32 n = 0; n < NAV_ROUTES; ++n) {
    T_NAV_NVRAM_vSaveRoute(&s_Route[n], static_cast<U16>(n), FALSE);
    s_RouteBackup[n] = s_Route[n];
  }
}

BOOLEAN T_NAV_bReplaceSharedNavDataSpace(const NAV_DATA_SPACE* pSource) {
  if (pSource == nullptr) return FALSE;
  const NAV_DATA_LOCK lock;
  // No locked part counted (a mark below 0) leaves the whole table.
  const S32 s32SlotLimit = s_nMinLockWaypointIndex < 0 ? static_cast<S32>(NAV_WAYPOINT_SLOTS) : s_nMinLockWaypointIndex;
  const S32 s32RouteLimit = s_nMinLockRouteIndex < 0 ? static_cast<S32>(NAV_ROUTES) : s_nMinLockRouteIndex;
  if (pSource->pWaypoint == nullptr || pSource->u16WaypointCount == 0 ||
      pSource->u16WaypointCount >= s32SlotLimit || pSource->u16RouteCount >= s32RouteLimit) {
    return FALSE;
  }
  const NAV_NVRAM_BATCH batch;
  const U32 nSlots = std::min<U32>(pSource->u16WaypointCount, NAV_WAYPOINT_SLOTS);
  s_nMaxShareWaypointIndex = static_cast<S32>(nSlots) - 1;
  for (U32 s = 0; s < nSlots; ++s) {
    s_Waypoint[0][s] = pSource->pWaypoint[s];
    if (s_Waypoint[0][s].u8Status != WAYPOINT_STATUS_FREE) {
      T_NAV_NVRAM_vSaveWaypoint(&s_Waypoint[0][s], static_cast<U16>(s), FALSE);
    }
  }
  if (pSource->pRoute != nullptr && pSource->u16RouteCount != 0) {
    const U32 nRoutes = std::min<U32>(pSource->u16RouteCount, NAV_ROUTES);
    s_nMaxShareRouteIndex = static_cast<S16>(nRoutes - 1);
    for (U32 n = 0; n < nRoutes; ++n) {
      s_Route[n] = pSource->pRoute[n];
      if (s_Route[n].u32DateTime != 0) {
        T_NAV_NVRAM_vSaveRoute(&s_Route[n], static_cast<U16>(n), FALSE);
        s_RouteBackup[n] = s_Route[n];
      }
    }
  } else {
    s_nMaxShareRouteIndex = 0;
  }
  T_NAV_TWR_vHashWaypoints();
  T_NAV_TWR_vHashRoutes();
  return TRUE;
}

void T_NAV_vStoreAllSyncedGroupNavDataReceived(U8* pu8Waypoints, U32 nWaypoints, U8* pu8Routes, U32 nRoutes) {
  if (nWaypoints > NAV_WAYPOINT_SLOTS || nRoutes > NAV_ROUTES) return;  // not a set these tables can hold
  if ((nWaypoints > 0 && pu8Waypoints == nullptr) || (nRoutes > 0 && pu8Routes == nullptr)) return;
  const NAV_DATA_LOCK lock;
  const NAV_NVRAM_BATCH batch;
  for (U32 i = 0; i < nWaypoints; ++i) {
    U8* p = pu8Waypoints + i * NAV_SLOT_BYTES;
    T_NAV_DATA_vGNDBigEndianToHost(NAV_DATA_VERSION_CURRENT, NAV_DATA_TYPE_WAYPOINT, p);
    WAYPOINT w{};
    T_NAV_TWR_vDecodeSlot(p, &w);
    vStoreSlot(i, w);
  }
  for (U32 s = nWaypoints; s < u32SharedSlots(); ++s) vEmptySlot(s);
  for (U32 i = 0; i < nRoutes; ++i) {
    U8* p = pu8Routes + i * NAV_ROUTE_BYTES;
    T_NAV_DATA_vGNDBigEndianToHost(NAV_DATA_VERSION_CURRENT, NAV_DATA_TYPE_ROUTE, p);
    ROUTE r{};
    T_NAV_TWR_vDecodeRoute(p, &r);
    vStoreRoute(i, r);
  }
  for (U32 n = nRoutes; n < u32SharedRoutes(); ++n) vEmptyRoute(n);
  T_NAV_TWR_vHashWaypoints();
  T_NAV_TWR_vHashRoutes();
}

U32 T_NAV_u32HashAllNavData() {
  const NAV_DATA_LOCK lock;
  return u32Hash(NAV_WAYPOINT_SLOTS, NAV_ROUTES);
}

U32 T_NAV_u32HashAllSharedNavData() {
  const NAV_DATA_LOCK lock;
  return u32Hash(u32SharedSlots(), u32SharedRoutes());
}

U32 T_NAV_u32HashAllSharedNavDataInBuffer(const U8* pu8Buffer) {
  if (pu8Buffer == nullptr) return 0;
  const NAV_DATA_LOCK lock;
  const U32 nSlotBytes = u32SharedSlots() * NAV_SLOT_BYTES;
  uLong u = crc32(0L, pu8Buffer, static_cast<uInt>(nSlotBytes));
  u = crc32(u, pu8Buffer + nSlotBytes, static_cast<uInt>(u32SharedRoutes() * NAV_ROUTE_BYTES));
  return static_cast<U32>(u);
}

void T_NAV_DATA_vWholeTestReset() {
  const NAV_DATA_LOCK lock;
  vReleaseBackup();
}
