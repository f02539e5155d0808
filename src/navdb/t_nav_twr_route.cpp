// The route store. A route file (routes/2), 136 bytes: the 8-byte header of
// t_nav_nvram.cpp, then the record, "LAKE" with points 5 and 7:
//
//   02 00 00 00 | 00 F1 53 65 | "LAKE" NUL x 16 | 05 00 07 00 | 00 00 ...
//   count, flags  date          name, 20           points      unused points
//
// Invariants kept by every change: the used and locked counts and the hash
// table equal a recount (T_NAV_TWR_vHashRoutes); a used route has a flash
// file equal to its backup copy; a route id that a group or the current
// route names follows the route when it moves.
#include <algorithm>
#include <iterator>
#include <cstring>

#include "generated/keys/g_keys_nav.h"
#include "linkbox/t_gateway_standin.h"
#include "nav/t_nav_route_menu.h"
#include "nav/t_nav_end.h"
#include "nav/t_nav_route.h"
#include "navdb/t_nav_data.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr_find.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_route.h"
#include "runtime/l_log.h"

namespace {

constexpr S16 LAST = NAV_ROUTES - 1;
constexpr U32 SHARED_RING = 12;
constexpr U32 ORPHANS = 500;
constexpr S16 REPARTITION_GAP = 2;

// Waypoints replaced by copies in some route, which may have become orphans.
U16 s_nCheckWptDelete[ORPHANS];
U32 s_nCheckWptDelCount = 0;

BOOLEAN bUsed(const ROUTE& r) { return T_NAV_TWR_bIsRouteUsed(&r); }
// Counted by the re-partition: 1 to 50 points, or none and a date.
BOOLEAN bCounts(const ROUTE& r) {
  return ((r.nCount >= 1 && r.nCount <= NAV_ROUTE_POINTS) || (r.nCount == 0 && r.u32DateTime != 0)) ? TRUE : FALSE;
}
BOOLEAN bLinkBoxHasRoom() { return T_GATEWAY_NAV_s16GetVellicorEmptyRoutes() > 0 ? TRUE : FALSE; }

void vRehash(U32 n) { s_RouteHashTable[n] = bUsed(s_Route[n]) ? T_NAV_TWR_u16HashRoute(&s_Route[n]) : 0; }

void vWrite(U32 n, BOOLEAN bOverridePointOfSale) {
  T_NAV_NVRAM_vSaveRoute(&s_Route[n], static_cast<U16>(n), bOverridePointOfSale);
  s_RouteBackup[n] = s_Route[n];
}

// Counts a slot's change from old to new.
void vCount(const ROUTE& old, const ROUTE& rec) {
  const S32 nUsed = (bUsed(rec) ? 1 : 0) - (bUsed(old) ? 1 : 0);
  const S32 nLocked = (bUsed(rec) && rec.bRtNotShared ? 1 : 0) - (bUsed(old) && old.bRtNotShared ? 1 : 0);
  s_nRoutesUsed = static_cast<S16>(s_nRoutesUsed + nUsed);
  s_nNumberLockedRoutes = static_cast<S16>(s_nNumberLockedRoutes + nLocked);
}

// Empties slot n: counts, hash, file and backup.
void vClear(U32 n, BOOLEAN bOverridePointOfSale) {
  vCount(s_Route[n], ROUTE{});
  s_RouteHashTable[n] = 0;
  T_NAV_NVRAM_vDeleteRoute(static_cast<U16>(n), bOverridePointOfSale);
  std::memset(static_cast<void*>(&s_RouteBackup[n]), 0, sizeof(ROUTE));
  std::memset(static_cast<void*>(&s_Route[n]), 0, sizeof(ROUTE));
}

// Group members that name a moved route follow it.
void vFollowRouteMove(U16 u16Old, U16 u16New) {
  const U16 u16OldId = T_NAV_TWR_u16MakeRouteId(u16Old), u16NewId = T_NAV_TWR_u16MakeRouteId(u16New);
  for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
    if (s_Waypoint[0][s].u8Status != WAYPOINT_STATUS_GROUP_BODY) continue;
    GROUP_BODY body = *reinterpret_cast<const GROUP_BODY*>(&s_Waypoint[0][s]);
    if (std::find(std::begin(body.u16Item), std::end(body.u16Item), u16OldId) == std::end(body.u16Item)) continue;
    std::replace(std::begin(body.u16Item), std::end(body.u16Item), u16OldId, u16NewId);
    (void)T_NAV_bSetGroupSlot(T_NAV_TWR_u16MakeGroupId(s), reinterpret_cast<const GROUP_HEADER*>(&body));
  }
  U32 u32Last = 0;
  if (H_KEY_bRead(KEY_CLRT, &u32Last) && u32Last == u16Old) {
    (void)H_DATABASE_bUpdateValueU32(KEY_CLRT, u16New, P_NORMAL);
  }
}

void vNoteOrphan(U16 id) {
  const U16* pBegin = s_nCheckWptDelete;
  const U16* pEnd = pBegin + s_nCheckWptDelCount;
  if (std::find(pBegin, pEnd, id) == pEnd && s_nCheckWptDelCount < ORPHANS) {
    s_nCheckWptDelete[s_nCheckWptDelCount++] = id;
  }
}

// The marks as the table stands.
void vMarksFromTable() {
  s_nMaxShareRouteIndex = -1;
  s_nMinLockRouteIndex = -1;
  for (S16 n = 0; n <= LAST; ++n) {
    if (!bCounts(s_Route[n])) continue;
    if (!s_Route[n].bRtNotShared) s_nMaxShareRouteIndex = n;
    else if (s_nMinLockRouteIndex < 0) s_nMinLockRouteIndex = n;
  }
  if (s_nMinLockRouteIndex < 0) s_nMinLockRouteIndex = LAST;
}

// A waypoint of the route's shared state made from one of the other.
WAYPOINT sFittingCopy(const WAYPOINT& w, BOOLEAN bNotShared) {
  WAYPOINT copy = w;
  copy.u8Status = WAYPOINT_STATUS_SAVED;
  copy.bWpNotShared = bNotShared ? 1 : 0;
  return copy;
}

}  // namespace

// ---- adding ----

U16 T_NAV_u16RouteAdd(ROUTE* pRoute) {
  if (pRoute == nullptr || pRoute->nCount > NAV_ROUTE_POINTS) return NAV_NO_ID;
  const NAV_DATA_LOCK lock;
  const U16 n = T_NAV_u16FindAvailableRoute(pRoute->bRtNotShared);
  if (n == NAV_NO_ID) return NAV_NO_ID;
  ROUTE rec = *pRoute;
  if (rec.u32DateTime == 0) rec.u32DateTime = T_NAV_TWR_u32Now();
  if (bUsed(rec) && !bLinkBoxHasRoom()) rec.bRtNotShared = pRoute->bRtNotShared = 1;
  vCount(s_Route[n], rec);
  s_Route[n] = rec;
  if (bUsed(rec)) {
    vRehash(n);
    vWrite(n, FALSE);
  }
  return n;
}

U16 T_NAV_nAddRoute(ROUTE* pRoute) {
  const NAV_DATA_LOCK lock;
  const U16 n = T_NAV_u16RouteAdd(pRoute);
  if (n == NAV_NO_ID) return NAV_NO_ID;
  (void)H_DATABASE_bUpdateValueU32(KEY_CLRT, n, P_NORMAL);
  log_me("[%d]%s: CLRT updated to %d\n", __LINE__, __func__, n);
  if (pRoute->nCount == 0 || pRoute->bRtNotShared) return n;
  T_NAV_vShareAllRouteWaypoints(&s_Route[n]);
  (void)U_VELLICOR_u16SendRouteAdd(&s_Route[n]);
  return n;
}

U16 T_NAV_u16SaveRouteFromPivora(ROUTE* pRoute) {
  const NAV_DATA_LOCK lock;
  const U16 n = T_NAV_nAddRoute(pRoute);
  if (n != NAV_NO_ID) {
    (void)T_NAV_GROUP_DATA_bAddLink(T_NAV_GROUP_DATA_nGetDefaultGroup(), T_NAV_TWR_u16MakeRouteId(n));
  }
  return n;
}

// ---- storing ----

void T_NAV_vRouteStore(U32 n, ROUTE* pRoute, BOOLEAN bOverridePointOfSale, BOOLEAN bFromGateway) {
  if (n >= NAV_ROUTES || pRoute == nullptr || pRoute->nCount > NAV_ROUTE_POINTS) return;
  const NAV_DATA_LOCK lock;
  const ROUTE old = s_Route[n];
  ROUTE rec = *pRoute;
  if (bUsed(old) && old.bRtNotShared && !rec.bRtNotShared && !bFromGateway && !bLinkBoxHasRoom()) {
    rec.bRtNotShared = pRoute->bRtNotShared = 1;
  }
  vCount(old, rec);
  s_Route[n] = rec;
  if (!bUsed(rec)) {
    // An emptied slot keeps no file that would bring the old route back.
    s_RouteHashTable[n] = 0;
    if (bUsed(old)) {
      T_NAV_NVRAM_vDeleteRoute(static_cast<U16>(n), bOverridePointOfSale);
      std::memset(static_cast<void*>(&s_RouteBackup[n]), 0, sizeof(ROUTE));
    }
    return;
  }
  vWrite(n, bOverridePointOfSale);
  (void)U_VELLICOR_u16SendStorageUpdate();
  vRehash(n);
}

BOOLEAN T_NAV_bSaveRoute(U32 n, ROUTE* pRoute, BOOLEAN bOverridePointOfSale) {
  if (n >= NAV_ROUTES || pRoute == nullptr || pRoute->nCount > NAV_ROUTE_POINTS) return FALSE;
  const NAV_DATA_LOCK lock;
  ROUTE rec = *pRoute;
  const U32 nPoints = rec.nCount;
  for (U32 i = 0; i < nPoints; ++i) {
    if (T_NAV_pGetWaypoint(rec.anWaypoint[i]) == nullptr) return FALSE;  // 0xFFFF or no slot
  }
  U16 au16Made[NAV_ROUTE_POINTS];
  U32 nMade = 0;
  for (U32 i = 0; i < nPoints; ++i) {
    const U16 id = rec.anWaypoint[i];
    if (T_NAV_TWR_bIsLocalWaypoint(id)) continue;
    const WAYPOINT* pPeer = T_NAV_pGetWaypoint(id);
    U16 u16Own = T_NAV_TWR_bIsWaypointStatus(pPeer->u8Status) ? T_NAV_TWR_u16FindWaypoint(pPeer) : NAV_NO_ID;
    if (u16Own == NAV_NO_ID && T_NAV_TWR_bIsWaypointStatus(pPeer->u8Status)) {
      WAYPOINT copy = *pPeer;
      copy.u8Status = WAYPOINT_STATUS_TEMPORARY;
      u16Own = T_NAV_u16WaypointAdd(&copy, FALSE, FALSE);
      if (u16Own != NAV_NO_ID) {
        (void)U_VELLICOR_u16SendWayPointAdd(&s_Waypoint[0][u16Own]);
        au16Made[nMade++] = u16Own;
      }
    }
    if (u16Own == NAV_NO_ID) {
      // Nothing is stored: the copies made for this save go again.
      for (U32 k = 0; k < nMade; ++k) (void)T_NAV_bDeleteTemporaryWaypoint(au16Made[k]);
      return FALSE;
    }
    rec.anWaypoint[i] = u16Own;
  }
  if (!rec.bRtNotShared && nPoints > 0) T_NAV_vShareAllRouteWaypoints(&rec);
  (void)U_VELLICOR_u16SendRouteSave(static_cast<U16>(n), &rec);
  T_NAV_vRouteStore(n, &rec, bOverridePointOfSale, FALSE);
  *pRoute = rec;
  return TRUE;
}

BOOLEAN T_NAV_bProcessRouteWaypoints(U16 u16Old, U16 u16New) {
  if (u16Old >= NAV_ROUTES) return FALSE;
  const NAV_DATA_LOCK lock;
  ROUTE copy = s_Route[u16Old];
  BOOLEAN bChanged = FALSE;
  if (copy.nCount >= 1 && copy.nCount <= NAV_ROUTE_POINTS) {
    // One copy per waypoint, however often the route passes it.
    U16 au16From[NAV_ROUTE_POINTS], au16To[NAV_ROUTE_POINTS];
    U32 nCopies = 0;
    for (U32 i = 0; i < copy.nCount; ++i) {
      const U16 id = copy.anWaypoint[i];
      if (id >= NAV_WAYPOINT_SLOTS) continue;
      const WAYPOINT& w = s_Waypoint[0][id];
      if (!T_NAV_TWR_bIsWaypointStatus(w.u8Status) || w.bWpNotShared == copy.bRtNotShared) continue;
      const U16* pDone = std::find(au16From, au16From + nCopies, id);
      U16 u16Copy = pDone != au16From + nCopies ? au16To[pDone - au16From] : NAV_NO_ID;
      if (u16Copy == NAV_NO_ID) {
        WAYPOINT fit = sFittingCopy(w, copy.bRtNotShared);
        u16Copy = T_NAV_u16WaypointAdd(&fit, FALSE, FALSE);
        if (u16Copy == NAV_NO_ID) continue;  // no room: the route keeps the waypoint it has
        (void)U_VELLICOR_u16SendWayPointAdd(&s_Waypoint[0][u16Copy]);
        au16From[nCopies] = id;
        au16To[nCopies++] = u16Copy;
        vNoteOrphan(id);
      }
      copy.anWaypoint[i] = u16Copy;
      bChanged = TRUE;
    }
  }
  if (u16New == NAV_NO_ID) {
    if (bChanged) (void)T_NAV_bSaveRoute(u16Old, &copy, FALSE);
  } else {
    (void)T_NAV_bSaveRoute(u16New, &copy, FALSE);
  }
  return TRUE;
}

// ---- moving and re-partition ----

U16 T_NAV_u16MoveRoute(U16 n) {
  if (n >= NAV_ROUTES) return NAV_NO_ID;
  const NAV_DATA_LOCK lock;
  const ROUTE route = s_Route[n];
  if (!bUsed(route)) return NAV_NO_ID;
  S16 nNew = -1;
  if (route.bRtNotShared) {
    for (S16 s = LAST; s > s_nMaxShareRouteIndex && nNew < 0; --s) {
      if (!bUsed(s_Route[s])) nNew = s;
    }
  } else {
    for (S16 s = 0; s <= LAST && s < s_nMinLockRouteIndex && nNew < 0; ++s) {
      if (!bUsed(s_Route[s])) nNew = s;
    }
  }
  if (nNew < 0) return NAV_NO_ID;
  (void)T_NAV_bProcessRouteWaypoints(n, static_cast<U16>(nNew));
  if (!bUsed(s_Route[nNew])) return NAV_NO_ID;  // the route could not be saved there
  vClear(n, FALSE);
  vFollowRouteMove(n, static_cast<U16>(nNew));
  return static_cast<U16>(nNew);
}

void T_NAV_TWR_vStatisticRouteStore(BOOLEAN bOnlyStatistic) {
  const BOOLEAN bFull = bOnlyStatistic ? FALSE : TRUE;
  const NAV_DATA_LOCK lock;
  s_nSeperateRouteIndex = -1;
  if (bFull) s_nCheckWptDelCount = 0;
  U16 au16NotShared[NAV_ROUTES], au16Ring[SHARED_RING];
  U32 nNotShared = 0, nRing = 0;
  vMarksFromTable();
  for (U16 n = 0; n <= static_cast<U16>(LAST); ++n) {
    if (!bCounts(s_Route[n])) continue;
    if (s_Route[n].bRtNotShared) {
      au16NotShared[nNotShared++] = n;
    } else {
      if (nRing == SHARED_RING) std::move(au16Ring + 1, au16Ring + SHARED_RING, au16Ring);
      else ++nRing;
      au16Ring[nRing - 1] = n;
    }
  }
  if (bFull) {
    U32 e = 0;
    BOOLEAN bMoved = FALSE;
    while (s_nMaxShareRouteIndex != -1 && s_nMaxShareRouteIndex + REPARTITION_GAP >= s_nMinLockRouteIndex) {
      if (s_nMaxShareRouteIndex > static_cast<S16>(NAV_ROUTES) || s_nMinLockRouteIndex > static_cast<S16>(NAV_ROUTES)) {
        T_NAV_GROUP_DATA_vDisplayGroupNavDataError(__FILE__, __LINE__);
        break;
      }
      if (e < nNotShared && T_NAV_u16MoveRoute(au16NotShared[e]) != NAV_NO_ID) {
        bMoved = TRUE;
        ++e;
        if (e < nNotShared) s_nMinLockRouteIndex = static_cast<S16>(au16NotShared[e]);
        else vMarksFromTable();
        continue;
      }
      // No room above: the highest shared route moves down instead.
      if (nRing <= 1 || T_NAV_u16MoveRoute(au16Ring[nRing - 1]) == NAV_NO_ID) {
        T_NAV_GROUP_DATA_vDisplayGroupNavDataError(__FILE__, __LINE__);
        break;
      }
      bMoved = TRUE;
      --nRing;
      s_nMaxShareRouteIndex = static_cast<S16>(au16Ring[nRing - 1]);
    }
    if (bMoved) vMarksFromTable();
    for (S16 n = std::max<S16>(s_nMaxShareRouteIndex, 0); n <= LAST; ++n) {
      (void)T_NAV_bProcessRouteWaypoints(static_cast<U16>(n), NAV_NO_ID);
    }
    // Waypoints replaced by copies go when nothing reaches them any more.
    for (U32 i = 0; i < s_nCheckWptDelCount; ++i) {
      const U16 id = s_nCheckWptDelete[i];
      if (T_NAV_TWR_bAnyRouteUses(id) || T_NAV_GROUP_DATA_bIsInAnyGroup(id)) continue;
      (void)T_NAV_bDeleteWaypoint(id, FALSE);
    }
    s_nCheckWptDelCount = 0;
    vMarksFromTable();
  }
  if (s_nMinLockRouteIndex >= s_nMaxShareRouteIndex) {
    s_nSeperateRouteIndex = static_cast<S16>((s_nMinLockRouteIndex + s_nMaxShareRouteIndex) / 2);
  }
  T_NAV_TWR_vHashRoutes();
}

BOOLEAN T_NAV_TWR_bAnyRouteUses(U16 id) {
  return std::any_of(std::begin(s_Route), std::end(s_Route), [id](const ROUTE& r) {
    return bUsed(r) && std::find(r.anWaypoint, r.anWaypoint + T_NAV_TWR_u32RoutePoints(&r), id) !=
                           r.anWaypoint + T_NAV_TWR_u32RoutePoints(&r);
  });
}

void T_NAV_TWR_vHashRoutes() {
  const NAV_DATA_LOCK lock;
  s_nRoutesUsed = s_nNumberLockedRoutes = 0;
  for (U32 n = 0; n < NAV_ROUTES; ++n) {
    if (bUsed(s_Route[n])) {
      ++s_nRoutesUsed;
      if (s_Route[n].bRtNotShared) ++s_nNumberLockedRoutes;
    }
    vRehash(n);
  }
}

void T_NAV_vUpdateRouteHashTableItem(U16 n) {
  if (n >= NAV_ROUTES) return;
  const NAV_DATA_LOCK lock;
  vRehash(n);
}

NAV_ROUTE_COUNTS T_NAV_TWR_sGetRouteCounts() {
  const NAV_DATA_LOCK lock;
  return NAV_ROUTE_COUNTS{s_nRoutesUsed, s_nNumberLockedRoutes, s_nMaxShareRouteIndex, s_nMinLockRouteIndex,
                          s_nSeperateRouteIndex};
}

// ---- locking and deleting ----

void T_NAV_vLockRoute(U32 n, BOOLEAN) {
  if (n >= NAV_ROUTES) return;
  {
    const NAV_DATA_LOCK lock;
    ROUTE& r = s_Route[n];
    if (r.nCount == 0 || r.bRtNotShared) return;
    const ROUTE old = r;
    r.bRtNotShared = 1;
    vCount(old, r);
    vWrite(n, FALSE);
    vRehash(n);
  }
  (void)U_VELLICOR_u16SendStorageUpdate();
}

BOOLEAN T_NAV_bDeleteRoute(U32 n, BOOLEAN bOverridePointOfSale) {
  if (n >= NAV_ROUTES) return FALSE;
  {
    const NAV_DATA_LOCK lock;
    ROUTE route = s_Route[n];
    if (!bUsed(route)) return FALSE;
    // A deleted route is never navigated on.
    T_NAV_vDeleteRouteMenuInExpressMenu(&route);
    if (route.bRtNotShared) (void)U_VELLICOR_u16SendStorageUpdate();
    else (void)U_VELLICOR_u16SendRouteDelete(&route);
    vClear(n, bOverridePointOfSale);
    T_NAV_TWR_vStatisticRouteStore(TRUE);
    (void)U_VELLICOR_u16SendStorageUpdate();
  }
  U32 u32Last = 0;
  if (H_KEY_bRead(KEY_CLRT, &u32Last) && u32Last == n) T_NAV_vUnregister_Last_Saved_Route_Menu();
  return TRUE;
}

void T_NAV_vRouteDelete(U32 n, BOOLEAN bUpdateStorage) {
  if (n >= NAV_ROUTES) return;
  const NAV_DATA_LOCK lock;
  ROUTE& r = s_Route[n];
  if (r.nCount == 0) return;
  const ROUTE old = r;
  r.nCount = 0;
  r.u32DateTime = 0;  // the flag bits stay
  vCount(old, r);
  s_RouteHashTable[n] = 0;
  T_NAV_NVRAM_vDeleteRoute(static_cast<U16>(n), TRUE);
  std::memset(static_cast<void*>(&s_RouteBackup[n]), 0, sizeof(ROUTE));
  if (bUpdateStorage) (void)U_VELLICOR_u16SendStorageUpdate();
}

void T_NAV_vSaveRouteSlot(U16 n, const U8* pu8BigEndian) {
  if (n >= NAV_ROUTES || pu8BigEndian == nullptr) return;
  const NAV_DATA_LOCK lock;
  U8 au8[NAV_ROUTE_BYTES];
  std::memcpy(au8, pu8BigEndian, sizeof au8);
  T_NAV_DATA_vGNDBigEndianToHost(NAV_DATA_VERSION_CURRENT, NAV_DATA_TYPE_ROUTE, au8);
  T_NAV_TWR_vDecodeRoute(au8, &s_Route[n]);
  vRehash(n);
  vWrite(n, FALSE);
}

void T_NAV_vDeleteRouteSlot(U16 n) {
  if (n >= NAV_ROUTES) return;
  const NAV_DATA_LOCK lock;
  std::memset(static_cast<void*>(&s_Route[n]), 0, sizeof(ROUTE));
  s_RouteHashTable[n] = T_NAV_TWR_u16HashRoute(&s_Route[n]);
  T_NAV_NVRAM_vDeleteRoute(n, FALSE);
  std::memset(static_cast<void*>(&s_RouteBackup[n]), 0, sizeof(ROUTE));
}

// ---- the route being navigated ----

BOOLEAN T_NAV_bCheckCurrentRoute(const ROUTE* pRoute) {
  const ROUTE* pCurrent = T_NAV_pGetCurrentRoute();
  if (pRoute == nullptr || pCurrent == nullptr || pCurrent->nCount != pRoute->nCount + 1 ||
      pCurrent->nCount > NAV_ROUTE_POINTS) {
    return TRUE;
  }
  const NAV_DATA_LOCK lock;
  for (U32 i = 1; i < pCurrent->nCount; ++i) {
    const WAYPOINT* pTemp = T_NAV_pGetWaypoint(pCurrent->anWaypoint[i]);
    if (pTemp == nullptr || pTemp->u8Status != WAYPOINT_STATUS_TEMPORARY) continue;
    const WAYPOINT* pStored = T_NAV_pGetWaypoint(pRoute->anWaypoint[i - 1]);
    if (pStored == nullptr) return FALSE;
    WAYPOINT saved = *pTemp;
    saved.u8Status = WAYPOINT_STATUS_SAVED;
    U8 au8A[NAV_SLOT_BYTES], au8B[NAV_SLOT_BYTES];
    T_NAV_TWR_vEncodeSlot(&saved, au8A);
    T_NAV_TWR_vEncodeSlot(pStored, au8B);
    if (std::memcmp(au8A, au8B, sizeof au8A) != 0) return FALSE;
  }
  return TRUE;
}

void T_NAV_TWR_vRouteTestReset() { s_nCheckWptDelCount = 0; }
