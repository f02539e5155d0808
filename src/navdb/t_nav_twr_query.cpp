// Reading and probing the navigation tables: records by id, copies under the
// lock, counts, membership, finds, iterators, free-slot searches, the group
// slot primitives and the display attributes of saved tracks and Wakelines.
// Searches are linear over at most 3,000 slots, 50 routes or 50 Wakelines
// and allocate nothing. Indexes are checked: a slot of 3,000 or more and a
// route, track or Wakeline of 50 or more name nothing.
#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstring>

#include "generated/keys/g_keys_nav.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr_int.h"
#include "linkbox/t_gateway_standin.h"
#include "navscreens/t_nav_group_note.h"

namespace {

constexpr U32 ROOM_RESERVE = 6;  // slots an ordinary waypoint keeps clear of the separator
constexpr U32 TRACKS_PER_KEY = 8;
constexpr U32 TRACK_COLOR_MISSING = 16;
constexpr DB_KEY<U32> s_afcidTrackColor[] = {KEY_SNC1, KEY_SNC2, KEY_SNC3, KEY_SNC4,
                                            KEY_SNC5, KEY_SNC6, KEY_SNC7, KEY_SNC8};
constexpr DB_KEY<U32> s_afcidTrackStyle[] = {KEY_SNS1, KEY_SNS2, KEY_SNS3, KEY_SNS4,
                                            KEY_SNS5, KEY_SNS6, KEY_SNS7, KEY_SNS8};
constexpr const char* NOTE_GROUP_SLOT = "Set Group Slot ERR: ";

WAYPOINT* pWaypointSlot(U32 u32Table, U32 u32Slot) {
  return u32Slot < NAV_WAYPOINT_SLOTS ? &s_Waypoint[u32Table & 3u][u32Slot] : nullptr;
}

BOOLEAN bNamesEqual(const char* a, const char* b, size_t n) { return strncmp(a, b, n) == 0 ? TRUE : FALSE; }

BOOLEAN bRouteHolds(const ROUTE* p, U16 id) {
  const U32 n = T_NAV_TWR_u32RoutePoints(p);
  return std::find(p->anWaypoint, p->anWaypoint + n, id) != p->anWaypoint + n ? TRUE : FALSE;
}

BOOLEAN bRouteFree(const ROUTE& r) { return (r.nCount == 0 && r.u32DateTime == 0) ? TRUE : FALSE; }

void vCopyBoundedName(char* pcOut, U32 nLimit, const char* pcField, size_t nField) {
  if (pcOut == nullptr || nLimit == 0) return;
  const size_t n = std::min<size_t>(strnlen(pcField, nField), nLimit - 1);
  std::memcpy(pcOut, pcField, n);
  pcOut[n] = '\0';
}

// A 4-bit field of a track's setting; u32Missing when the key is not set.
U32 u32TrackField(const DB_KEY<U32>* pafcid, U16 n, U32 u32Missing) {
  if (n >= NAV_TRACKS) return u32Missing;
  U32 u32 = 0;
  if (!H_KEY_bRead(pafcid[n / TRACKS_PER_KEY], &u32)) return u32Missing;
  return (u32 >> (4 * (n % TRACKS_PER_KEY))) & 0xFu;
}

BOOLEAN bSetTrackField(const DB_KEY<U32>* pafcid, U16 n, U32 u32Value) {
  if (n >= NAV_TRACKS) return FALSE;
  const DB_KEY<U32> id = pafcid[n / TRACKS_PER_KEY];
  U32 u32 = 0;
  if (!H_KEY_bRead(id, &u32)) u32 = 0;
  const U32 u32Shift = 4 * (n % TRACKS_PER_KEY);
  u32 = (u32 & ~(0xFu << u32Shift)) | ((u32Value & 0xFu) << u32Shift);
  (void)H_DATABASE_bUpdateValueU32(id, u32, P_NORMAL);
  return TRUE;
}

// The free slot that the allocator's search for an ordinary waypoint would
// reach, or -1 when it reaches its limit first.
S32 s32RoomSearch(BOOLEAN bNotShared) {
  constexpr S32 R = ROOM_RESERVE, TOP = NAV_WAYPOINT_SLOTS - 2;
  const auto bFree = [](S32 i) { return s_Waypoint[0][i].u8Status == WAYPOINT_STATUS_FREE; };
  S32 nFrom = 1, nTo = TOP;  // separator disabled: slots 0 and 2999 are never handed out
  if (!s_bDisableShareLockSeperator) {
    nFrom = bNotShared ? std::max(s_nSeperateWaypointIndex + R, 0) : 0;
    nTo = bNotShared ? TOP : std::min(s_nSeperateWaypointIndex - R, TOP);
  }
  if (!bNotShared) {
    for (S32 i = nFrom; i <= nTo; ++i) {
      if (bFree(i)) return i;
    }
  } else {
    for (S32 i = nTo; i >= nFrom; --i) {
      if (bFree(i)) return i;
    }
  }
  return -1;
}

}  // namespace

// ---- record access ----

WAYPOINT* T_NAV_pGetWaypoint(U16 id) {
  if (id == NAV_NO_ID) return nullptr;
  return pWaypointSlot(T_NAV_TWR_u32IdTable(id), T_NAV_TWR_u32IdSlot(id));
}

WAYPOINT* T_NAV_TWR_pGetNetworkWaypoint(U16 u16Slot, S32 nTable) {
  const U32 u32Id = u16Slot | (static_cast<U32>(nTable) << 12);
  if ((u32Id & 0xFFFFu) == NAV_NO_ID) return nullptr;
  return pWaypointSlot(((u16Slot >> 12) & 3u) | (static_cast<U32>(nTable) & 3u), u16Slot & 0xFFFu);
}

BOOLEAN T_NAV_TWR_bIsLocalWaypoint(U16 id) { return T_NAV_TWR_u32IdTable(id) == 0 ? TRUE : FALSE; }
ROUTE* T_NAV_pGetRoute(U16 n) { return n < NAV_ROUTES ? &s_Route[n] : nullptr; }
ROUTE* T_NAV_pGetOldRoute(U16 n) { return n < NAV_ROUTES ? &s_RouteBackup[n] : nullptr; }
BOOLEAN T_NAV_bStoreOldRoute(U16 n) { return n < NAV_ROUTES ? TRUE : FALSE; }
TRACK_HEADER* T_NAV_pGetTrackHeader(U16 n) { return n < NAV_TRACKS ? &s_TrackHeader[n] : nullptr; }
WAKELINE* T_NAV_pGetWakeline(U16 n) { return n < NAV_WAKELINES ? &s_Wakeline[n] : nullptr; }
WAKELINE_HEADER* T_NAV_pGetWakelineHeader(U16 n) { return n < NAV_WAKELINES ? &s_Wakeline[n].tHeader : nullptr; }

// ---- copies ----

void T_NAV_vCopyWaypoint(U16 id, WAYPOINT* pWaypoint) {
  const NAV_DATA_LOCK lock;
  const WAYPOINT* p = T_NAV_pGetWaypoint(id);
  if (p != nullptr && pWaypoint != nullptr) *pWaypoint = *p;
}

void T_NAV_vCopyWaypointPoint(U16 id, POINT* pPoint) {
  const NAV_DATA_LOCK lock;
  const WAYPOINT* p = T_NAV_pGetWaypoint(id);
  if (p != nullptr && pPoint != nullptr) *pPoint = p->pt;
}

U8 T_NAV_u8GetWaypointIcon(U16 id) {
  const NAV_DATA_LOCK lock;
  const WAYPOINT* p = T_NAV_pGetWaypoint(id);
  return p != nullptr ? p->u8Icon : 0;
}

void T_NAV_vCopyWaypointName(U16 id, char* sName, U32 nLimit) {
  const NAV_DATA_LOCK lock;
  const WAYPOINT* p = T_NAV_pGetWaypoint(id);
  if (p != nullptr) vCopyBoundedName(sName, nLimit, p->sName, sizeof p->sName);
}

void T_NAV_vCopyRoute(U16 n, ROUTE* pRoute) {
  const NAV_DATA_LOCK lock;
  if (n < NAV_ROUTES && pRoute != nullptr) *pRoute = s_Route[n];
}

void T_NAV_vCopyTrackInfo(U16 n, char* sName, U32 nLimit, U16* pu16Count, U32* pu32Date) {
  if (n >= NAV_TRACKS) return;
  const NAV_DATA_LOCK lock;
  const TRACK_HEADER& h = s_TrackHeader[n];
  vCopyBoundedName(sName, nLimit, h.sName, sizeof h.sName);
  if (pu16Count != nullptr) *pu16Count = h.u16Count;
  if (pu32Date != nullptr) *pu32Date = h.u32DateTime;
}

void T_NAV_vCopyWakelineHeader(U16 n, WAKELINE_HEADER* pHeader) {
  if (n >= NAV_WAKELINES || pHeader == nullptr) return;
  const NAV_DATA_LOCK lock;
  *pHeader = s_Wakeline[n].tHeader;
}

// ---- counts and marks ----

void T_NAV_vGetWaypointStatus(S16* pShared, S16* pLocked, S16* pAvail) {
  const NAV_DATA_LOCK lock;
  S16 nShared = 0, nLocked = 0, nAvail = 0;
  for (const WAYPOINT& w : s_Waypoint[0]) {
    if (w.u8Status == WAYPOINT_STATUS_FREE) ++nAvail;
    else if (T_NAV_TWR_bIsWaypointStatus(w.u8Status)) ++(w.bWpNotShared ? nLocked : nShared);
  }
  if (pShared != nullptr) *pShared = nShared;
  if (pLocked != nullptr) *pLocked = nLocked;
  if (pAvail != nullptr) *pAvail = nAvail;
}

S16 T_NAV_vGetRouteStatus(S16* pShared, S16* pLocked, S16* pAvail) {
  const NAV_DATA_LOCK lock;
  S16 nShared = 0, nLocked = 0, nAvail = 0;
  for (const ROUTE& r : s_Route) {
    if (!T_NAV_TWR_bIsRouteUsed(&r)) ++nAvail;
    else ++(r.bRtNotShared ? nLocked : nShared);
  }
  if (pShared != nullptr) *pShared = nShared;
  if (pLocked != nullptr) *pLocked = nLocked;
  if (pAvail != nullptr) *pAvail = nAvail;
  return nLocked;
}

S32 T_NAV_TWR_nGetGroupTotalCount() {
  const NAV_DATA_LOCK lock;
  return static_cast<S32>(std::count_if(std::begin(s_Waypoint[0]), std::end(s_Waypoint[0]), [](const WAYPOINT& w) {
    return w.u8Status == WAYPOINT_STATUS_GROUP_HEADER || w.u8Status == WAYPOINT_STATUS_GROUP_BODY;
  }));
}

S32 T_NAV_TWR_nGetGroupVisibleCount() {
  const NAV_DATA_LOCK lock;
  return static_cast<S32>(std::count_if(std::begin(s_Waypoint[0]), std::end(s_Waypoint[0]),
                                        [](const WAYPOINT& w) { return w.u8Status == WAYPOINT_STATUS_GROUP_HEADER; }));
}

S32 T_NAV_TWR_nGetWaypointCount() {
  const NAV_DATA_LOCK lock;
  S32 n = 0;
  for (const auto& table : s_Waypoint) {
    n += static_cast<S32>(std::count_if(std::begin(table), std::end(table), [](const WAYPOINT& w) {
      return w.u8Status == WAYPOINT_STATUS_SAVED || w.u8Status == WAYPOINT_STATUS_MOB;
    }));
  }
  return n;
}

BOOLEAN T_NAV_bWaypointsExist() {
  const NAV_DATA_LOCK lock;
  for (const auto& table : s_Waypoint) {
    for (const WAYPOINT& w : table) {
      if (T_NAV_TWR_bIsWaypointStatus(w.u8Status)) return TRUE;
    }
  }
  return FALSE;
}

BOOLEAN T_NAV_TWR_bWakelineExist() {
  const NAV_DATA_LOCK lock;
  for (const WAKELINE& w : s_Wakeline) {
    if (w.tHeader.nCount != 0 && w.tHeader.u32DateTime != 0) return TRUE;
  }
  return FALSE;
}

S32 T_NAV_TWR_nGetMaxUsedWaypointIndex(S32 nTable) {
  const NAV_DATA_LOCK lock;
  return s_nMaxUsedWaypointIndex[nTable & 3];
}

U16 T_NAV_TWR_u16GetMaxUsedWaypoint() {
  const NAV_DATA_LOCK lock;
  return s_nMaxUsedWaypointIndex[0] < 1 ? 0 : static_cast<U16>(s_nMaxUsedWaypointIndex[0]);
}

U16 T_NAV_TWR_u16GetMaxUsedRoute() {
  const NAV_DATA_LOCK lock;
  for (U32 n = NAV_ROUTES; n > 0; --n) {
    if (s_Route[n - 1].nCount != 0) return static_cast<U16>(n);
  }
  return 0;
}

U16 T_NAV_TWR_u16GetMaxUsedWakeline() {
  const NAV_DATA_LOCK lock;
  for (U32 n = NAV_WAKELINES; n > 0; --n) {
    if (s_Wakeline[n - 1].tHeader.nCount != 0) return static_cast<U16>(n);
  }
  return 0;
}

U16 T_NAV_TWR_u16GetWakelineCount() {
  const NAV_DATA_LOCK lock;
  return static_cast<U16>(s_nWakelinesUsed);
}

S16 T_NAV_s16GetMaxShareWaypointIndex() {
  const NAV_DATA_LOCK lock;
  return static_cast<S16>(s_nMaxShareWaypointIndex);
}
S16 T_NAV_s16GetMinLockWaypointIndex() {
  const NAV_DATA_LOCK lock;
  return static_cast<S16>(s_nMinLockWaypointIndex);
}
S16 T_NAV_s16GetMaxShareRouteIndex() {
  const NAV_DATA_LOCK lock;
  return s_nMaxShareRouteIndex;
}
S16 T_NAV_s16GetMinLockRouteIndex() {
  const NAV_DATA_LOCK lock;
  return s_nMinLockRouteIndex;
}

// ---- membership ----

BOOLEAN T_NAV_TWR_bIsWaypointShared(U16 id) {
  const WAYPOINT* p = T_NAV_pGetWaypoint(id);
  return (p != nullptr && !p->bWpNotShared) ? TRUE : FALSE;
}

BOOLEAN T_NAV_TWR_bIsRouteShared(U16 n) { return (n < NAV_ROUTES && !s_Route[n].bRtNotShared) ? TRUE : FALSE; }

BOOLEAN T_NAV_bIsNotSharedLink(U16 id) {
  if (T_NAV_TWR_bIsWaypointId(id)) return T_NAV_pGetWaypoint(id)->bWpNotShared;
  if (T_NAV_TWR_bIsGroupId(id)) return s_Waypoint[0][T_NAV_TWR_u32GroupSlot(id)].bWpNotShared;
  if (T_NAV_TWR_bIsRouteId(id) && T_NAV_TWR_u32RouteIndex(id) < NAV_ROUTES) {
    return s_Route[T_NAV_TWR_u32RouteIndex(id)].bRtNotShared;
  }
  return FALSE;
}

BOOLEAN T_NAV_TWR_bIsWaypointInSharedRoute(U16 id) {
  for (const ROUTE& r : s_Route) {
    if (!r.bRtNotShared && r.nCount != 0 && bRouteHolds(&r, id)) return TRUE;
  }
  return FALSE;
}

BOOLEAN T_NAV_bWaypointUsedInRoute(U16 id, const ROUTE* pRoute) {
  return (pRoute != nullptr && bRouteHolds(pRoute, id)) ? TRUE : FALSE;
}

BOOLEAN T_NAV_bWaypointUsedInSavedRoute(U16 id) {
  for (const ROUTE& r : s_Route) {
    if (bRouteHolds(&r, id)) return TRUE;
  }
  return FALSE;
}

S32 T_NAV_vGetRoutesUsingWaypoint(U16 id, S32 anList[5]) {
  constexpr S32 LIST = 5;
  std::fill(anList, anList + LIST, -1);
  S32 nCount = 0, nListed = 0;
  for (S32 r = 0; r < static_cast<S32>(NAV_ROUTES); ++r) {
    if (s_Route[r].nCount == 0 || !bRouteHolds(&s_Route[r], id)) continue;
    ++nCount;
    const U32 u32Date = s_Route[r].u32DateTime;
    // After the last listed route at least as new, or at the front.
    S32 nPos = 0;
    for (S32 i = 0; i < nListed; ++i) {
      if (s_Route[anList[i]].u32DateTime >= u32Date) nPos = i + 1;
    }
    if (nPos >= LIST) {
      anList[LIST - 1] = r;
      continue;
    }
    for (S32 i = std::min(nListed, LIST - 1); i > nPos; --i) anList[i] = anList[i - 1];
    anList[nPos] = r;
    nListed = std::min(nListed + 1, LIST);
  }
  return std::min(nCount, LIST);
}

S32 T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(U16 id) {
  if (id == NAV_NO_ID) return -1;
  S32 nFound = -1;
  for (S32 r = 0; r < static_cast<S32>(NAV_ROUTES); ++r) {
    const ROUTE& route = s_Route[r];
    // A route without points starts nowhere.
    if (route.bHide || route.nCount == 0 || route.anWaypoint[0] != id) continue;
    if (nFound < 0 || route.u32DateTime > s_Route[nFound].u32DateTime) nFound = r;
  }
  return nFound;
}

BOOLEAN T_NAV_TWR_bGetNameOfLastRouteStartingAt(U16 id, char* pcOut) {
  const S32 r = T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(id);
  if (r < 0 || pcOut == nullptr) return FALSE;
  vCopyBoundedName(pcOut, sizeof s_Route[r].sName, s_Route[r].sName, sizeof s_Route[r].sName);
  return TRUE;
}

// ---- finds and equality ----

U16 T_NAV_nFindWaypointAtPosition(S32 x, S32 y, BOOLEAN bAllTables) {
  const NAV_DATA_LOCK lock;
  for (U32 t = 0; t < (bAllTables ? NAV_WAYPOINT_TABLES : 1u); ++t) {
    const S32 nEnd = std::min<S32>(s_nMaxUsedWaypointIndex[t], NAV_WAYPOINT_SLOTS);
    for (S32 s = 0; s < nEnd; ++s) {
      const WAYPOINT& w = s_Waypoint[t][s];
      if (T_NAV_TWR_bIsWaypointStatus(w.u8Status) && w.pt.x == x && w.pt.y == y) {
        return T_NAV_TWR_u16MakeWaypointId(t, static_cast<U32>(s));
      }
    }
  }
  return NAV_NO_ID;
}

U16 T_NAV_TWR_u16FindRouteHash(U16 u16Hash) {
  const U16* const p = std::find(std::begin(s_RouteHashTable), std::end(s_RouteHashTable), u16Hash);
  return p != std::end(s_RouteHashTable) ? static_cast<U16>(p - s_RouteHashTable) : NAV_NO_ID;
}

U16 T_NAV_u16FindWakelineByUid(U64 u64Uid) {
  for (U32 n = 0; n < NAV_WAKELINES; ++n) {
    if (s_Wakeline[n].tHeader.nCount != 0 && s_Wakeline[n].tHeader.u64UID == u64Uid) return static_cast<U16>(n);
  }
  return NAV_NO_ID;
}

U16 T_NAV_u16FindWakelineTrackPoints(const WAKELINE* pWakeline) {
  if (pWakeline == nullptr) return NAV_NO_ID;
  const U32 nPoints = T_NAV_TWR_u32WakelinePoints(&pWakeline->tHeader);
  const S32 nEnd = std::min<S32>(s_nMaxUsedWakelineIndex, NAV_WAKELINES);
  for (S32 n = 0; n < nEnd; ++n) {
    const WAKELINE& w = s_Wakeline[n];
    if (w.tHeader.nCount == 0 || w.tHeader.nCount != pWakeline->tHeader.nCount) continue;
    if (std::equal(w.aTrackPoints, w.aTrackPoints + nPoints, pWakeline->aTrackPoints,
                   [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; })) {
      return static_cast<U16>(n);
    }
  }
  return NAV_NO_ID;
}

U16 T_NAV_u16FindRouteByPts(const ROUTE* pRoute) {
  if (pRoute == nullptr || pRoute->nCount == 0) return NAV_NO_ID;
  const U32 n = T_NAV_TWR_u32RoutePoints(pRoute);
  for (U32 r = 0; r < NAV_ROUTES; ++r) {
    if (s_Route[r].nCount == pRoute->nCount && std::equal(pRoute->anWaypoint, pRoute->anWaypoint + n, s_Route[r].anWaypoint)) {
      return static_cast<U16>(r);
    }
  }
  return NAV_NO_ID;
}

BOOLEAN T_NAV_bWaypointCompare(const WAYPOINT* p1, const WAYPOINT* p2) {
  return (p1->u8Icon == p2->u8Icon && p1->u16Depth == p2->u16Depth && p1->u32DateTime == p2->u32DateTime &&
          p1->pt.x == p2->pt.x && p1->pt.y == p2->pt.y && bNamesEqual(p1->sName, p2->sName, sizeof p1->sName))
             ? TRUE
             : FALSE;
}

BOOLEAN T_NAV_bGroupCompare(const GROUP_HEADER* p1, const GROUP_HEADER* p2) {
  return (p1->u8Status == p2->u8Status && p1->bHide == p2->bHide && p1->bWpNotShared == p2->bWpNotShared &&
          p1->u8Icon == p2->u8Icon && p1->u16Depth == p2->u16Depth && p1->u32DateTime == p2->u32DateTime &&
          bNamesEqual(p1->sName, p2->sName, sizeof p1->sName))
             ? TRUE
             : FALSE;
}

BOOLEAN T_NAV_bCompareRoutes(const ROUTE* p1, const ROUTE* p2) {
  const U32 n = T_NAV_TWR_u32RoutePoints(p1);
  return (p1->nCount == p2->nCount && p1->bRtNotShared == p2->bRtNotShared && p1->u32DateTime == p2->u32DateTime &&
          std::equal(p1->anWaypoint, p1->anWaypoint + n, p2->anWaypoint) &&
          bNamesEqual(p1->sName, p2->sName, sizeof p1->sName))
             ? TRUE
             : FALSE;
}

BOOLEAN T_NAV_bCompareRoutes1(const ROUTE* pCurrent, const ROUTE* pStored) {
  // The current route's entry 0 is the inserted origin: it holds one point
  // fewer than its 50 for the stored route's.
  const U32 n = pStored->nCount;
  if (n > NAV_ROUTE_POINTS - 1) return FALSE;
  return (std::equal(pStored->anWaypoint, pStored->anWaypoint + n, pCurrent->anWaypoint + 1) &&
          bNamesEqual(pCurrent->sName, pStored->sName, sizeof pCurrent->sName))
             ? TRUE
             : FALSE;
}

BOOLEAN T_NAV_bCompareWakelines(const WAKELINE* p1, const WAKELINE* p2) {
  const U32 n = T_NAV_TWR_u32WakelinePoints(&p1->tHeader);
  return (p1->tHeader.nCount == p2->tHeader.nCount && p1->tHeader.u32DateTime == p2->tHeader.u32DateTime &&
          bNamesEqual(p1->tHeader.sName, p2->tHeader.sName, sizeof p1->tHeader.sName) &&
          std::equal(p1->aTrackPoints, p1->aTrackPoints + n, p2->aTrackPoints,
                     [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }))
             ? TRUE
             : FALSE;
}

BOOLEAN T_NAV_bHasSameContentLinkInTargetRoute(U16 u16RouteId, U16 u16WaypointId) {
  if (!T_NAV_TWR_bIsRouteId(u16RouteId) || !T_NAV_TWR_bIsWaypointId(u16WaypointId)) return FALSE;
  const ROUTE* pRoute = T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(u16RouteId)));
  if (pRoute == nullptr || pRoute->nCount == 0) return FALSE;  // an empty route has no last point
  const U16 u16Last = pRoute->anWaypoint[T_NAV_TWR_u32RoutePoints(pRoute) - 1];
  if (!T_NAV_TWR_bIsWaypointId(u16Last)) return FALSE;
  return T_NAV_bWaypointCompare(T_NAV_pGetWaypoint(u16Last), T_NAV_pGetWaypoint(u16WaypointId));
}

BOOLEAN T_NAV_TWR_bIsDuplicateWaypoint(U16 id) { return id < NAV_WAYPOINT_IDS ? s_bWaypointDuplicateTable[id] : FALSE; }

U32 T_NAV_TWR_nGetDuplicateWaypointIndex(U16 id) { return id < NAV_WAYPOINT_IDS ? s_nWaypointDuplicateTable[id] : 0; }

// ---- iterators ----

BOOLEAN T_NAV_bScanWaypoints(S32* pnIndex, WAYPOINT** ppWaypoint, BOOLEAN bOnlyScanRemote) {
  const U32 u32Id = static_cast<U32>(*pnIndex) & 0xFFFFu;
  U32 u32Table = (u32Id >> 12) & 3u, u32Slot = u32Id & 0xFFFu;
  if (u32Slot >= NAV_WAYPOINT_SLOTS) {
    u32Table = bOnlyScanRemote ? 1u : 0u;
    u32Slot = 0;
  } else {
    ++u32Slot;
  }
  for (; u32Table < NAV_WAYPOINT_TABLES; ++u32Table, u32Slot = 0) {
    const S32 nMark = std::min<S32>(s_nMaxUsedWaypointIndex[u32Table], NAV_WAYPOINT_SLOTS);
    if (static_cast<S32>(u32Slot) < nMark) {
      *pnIndex = T_NAV_TWR_u16MakeWaypointId(u32Table, u32Slot);
      *ppWaypoint = &s_Waypoint[u32Table][u32Slot];
      return TRUE;
    }
  }
  return FALSE;
}

BOOLEAN T_NAV_bScanRoutes(S32* pnIndex, ROUTE** ppRoute) {
  if (*pnIndex + 1 >= static_cast<S32>(NAV_ROUTES) || *pnIndex + 1 < 0) return FALSE;
  ++*pnIndex;
  *ppRoute = &s_Route[*pnIndex];
  return TRUE;
}

// ---- free-slot searches ----

U16 T_NAV_u16FindAvailableRoute(BOOLEAN bNotShared) {
  const NAV_DATA_LOCK lock;
  constexpr S32 LAST = NAV_ROUTES - 1;
  if (s_bDisableShareLockSeperator) {
    for (S32 i = 0; i <= LAST; ++i) {
      const S32 r = bNotShared ? LAST - i : i;
      if (bRouteFree(s_Route[r])) return static_cast<U16>(r);
    }
    return NAV_NO_ID;
  }
  const S32 s = s_nSeperateRouteIndex;
  S32 nFound = -1;
  if (!bNotShared) {
    for (S32 r = 0; r <= LAST && nFound < 0; ++r) {
      if (r > 0 && r == s) break;  // the separator is handed out only as the first slot tried
      if (bRouteFree(s_Route[r])) nFound = r;
    }
  } else {
    for (S32 r = LAST; r >= 0 && nFound < 0; --r) {
      if (r < LAST && r == s) break;
      if (bRouteFree(s_Route[r])) nFound = r;
    }
  }
  if (nFound < 0) return NAV_NO_ID;
  if (bNotShared && nFound < s_nMinLockRouteIndex) s_nMinLockRouteIndex = static_cast<S16>(nFound);
  if (!bNotShared && nFound > s_nMaxShareRouteIndex) s_nMaxShareRouteIndex = static_cast<S16>(nFound);
  if (s_nMaxShareRouteIndex < s_nMinLockRouteIndex) {
    s_nSeperateRouteIndex = static_cast<S16>((s_nMinLockRouteIndex + s_nMaxShareRouteIndex) / 2);
  }
  return static_cast<U16>(nFound);
}

U16 T_NAV_u16FindAvailableWakeline() {
  const NAV_DATA_LOCK lock;
  for (U32 n = 0; n < NAV_WAKELINES; ++n) {
    if (s_Wakeline[n].tHeader.nCount == 0) return static_cast<U16>(n);
  }
  return NAV_NO_ID;
}

BOOLEAN T_NAV_vRoomForWptOrGroup(BOOLEAN bWpNotShared) {
  const NAV_DATA_LOCK lock;
  const S32 nStop = s32RoomSearch(bWpNotShared);
  const S32 s = s_nSeperateWaypointIndex;
  if (nStop < 0) return FALSE;
  if (s_bDisableShareLockSeperator) return TRUE;
  return (nStop == s || nStop == s - static_cast<S32>(ROOM_RESERVE) || nStop == s + static_cast<S32>(ROOM_RESERVE))
             ? FALSE
             : TRUE;
}

// ---- group slots ----

GROUP_HEADER* T_NAV_pGetGroupSlot(U16 id) {
  const U32 u32Slot = T_NAV_TWR_u32GroupSlot(id);
  if (u32Slot >= NAV_WAYPOINT_SLOTS) return nullptr;
  WAYPOINT* p = &s_Waypoint[0][u32Slot];
  return T_NAV_TWR_bIsGroupStatus(p->u8Status) ? reinterpret_cast<GROUP_HEADER*>(p) : nullptr;
}

BOOLEAN T_NAV_bSetGroupSlot(U16 id, const GROUP_HEADER* pRecord) {
  if (pRecord == nullptr) return FALSE;
  const NAV_DATA_LOCK lock;
  const BOOLEAN bGroupRecord = (pRecord->u8Status == WAYPOINT_STATUS_GROUP_HEADER ||
                                pRecord->u8Status == WAYPOINT_STATUS_GROUP_BODY)
                                   ? TRUE
                                   : FALSE;
  const U32 u32Slot = T_NAV_TWR_u32GroupSlot(id);
  if (id != NAV_GROUP_ID_SLOT_2999 && ((id & 0xC000u) != 0xC000u || (id & 0x3FFFu) >= NAV_WAYPOINT_SLOTS)) {
    char ac[64];
    snprintf(ac, sizeof ac, "%sSLOT INDEX INVALID !!!", NOTE_GROUP_SLOT);
    T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(ac, 2);
    return FALSE;
  }
  if (!bGroupRecord || u32Slot >= NAV_WAYPOINT_SLOTS) return FALSE;
  // The two bytes at offset 2: a body's next link (a header's depth).
  const U16 u16Link = reinterpret_cast<const GROUP_BODY*>(pRecord)->u16NextIndex;
  if ((u16Link & 0xC000u) == 0xC000u && (u16Link & 0x3FFFu) < NAV_WAYPOINT_SLOTS && (u16Link & 0x3FFFu) == u32Slot) {
    char ac[64];
    snprintf(ac, sizeof ac, "%sSLOT LINK ITSELF !!!", NOTE_GROUP_SLOT);
    T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(ac, 2);
    return FALSE;
  }
  std::memcpy(static_cast<void*>(&s_Waypoint[0][u32Slot]), pRecord, NAV_SLOT_BYTES);
  T_NAV_NVRAM_vSaveWaypoint(&s_Waypoint[0][u32Slot], static_cast<U16>(u32Slot), FALSE);
  if (static_cast<S32>(u32Slot) < s_nSeperateWaypointIndex) (void)T_GATEWAY_bLocalSupportGroupNavData();
  return TRUE;
}

void T_NAV_vFreeGroupSlot(U16 id) {
  const U32 u32Slot = T_NAV_TWR_u32GroupSlot(id);
  if (u32Slot >= NAV_WAYPOINT_SLOTS || !T_NAV_TWR_bIsGroupStatus(s_Waypoint[0][u32Slot].u8Status)) return;
  std::memset(static_cast<void*>(&s_Waypoint[0][u32Slot]), 0, sizeof(WAYPOINT));
  T_NAV_TWR_vSetSlotHash(u32Slot, 0);
  --s_nWaypointsUsed[0];
  if (s_nMaxUsedWaypointIndex[0] == static_cast<S32>(u32Slot) + 1) s_nMaxUsedWaypointIndex[0] = static_cast<S32>(u32Slot);
  T_NAV_NVRAM_vDeleteWaypoint(static_cast<U16>(u32Slot), TRUE);
}

// ---- display attributes ----

U32 T_NAV_nGetTrackColor(U16 n) { return u32TrackField(s_afcidTrackColor, n, TRACK_COLOR_MISSING); }
BOOLEAN T_NAV_bSetTrackColor(U16 n, U32 u32Color) { return bSetTrackField(s_afcidTrackColor, n, u32Color); }
U32 T_NAV_nGetTrackStyle(U16 n) { return u32TrackField(s_afcidTrackStyle, n, TRACK_STYLE_COLOR_BY_DEPTH); }
BOOLEAN T_NAV_bSetTrackStyle(U16 n, U32 u32Style) { return bSetTrackField(s_afcidTrackStyle, n, u32Style); }

BOOLEAN T_NAV_bGetTrackVisibility(U16 n) {
  if (n >= NAV_TRACKS) return FALSE;
  U32 u32 = 0;
  if (!H_KEY_bRead(n < 32 ? KEY_SNTV : KEY_SNV2, &u32)) return TRUE;
  return ((u32 >> (n % 32)) & 1u) ? TRUE : FALSE;
}

void T_NAV_vSetTrackVisibility(U16 n, BOOLEAN bVisible) {
  if (n >= NAV_TRACKS) return;
  const DB_KEY<U32> id = n < 32 ? KEY_SNTV : KEY_SNV2;
  U32 u32 = 0;
  if (!H_KEY_bRead(id, &u32)) u32 = 0xFFFFFFFFu;
  u32 = bVisible ? (u32 | (1u << (n % 32))) : (u32 & ~(1u << (n % 32)));
  (void)H_DATABASE_bUpdateValueU32(id, u32, P_NORMAL);
}

BOOLEAN T_NAV_bGetWakelineVisibility(U16 n) {
  return (n < NAV_WAKELINES && s_Wakeline[n].tHeader.u32Visible != 0) ? TRUE : FALSE;
}

void T_NAV_vSetWakelineVisibility(U16 n, BOOLEAN bVisible) {
  if (n < NAV_WAKELINES) s_Wakeline[n].tHeader.u32Visible = bVisible ? 1u : 0u;
}

U32 T_NAV_nGetWakelineStyle(U16 n) {
  if (n >= NAV_WAKELINES) return WAKELINE_STYLE_THIN_LINE;
  const U32 u32 = s_Wakeline[n].tHeader.u32Style;
  return u32 <= WAKELINE_STYLE_WIDE_LINE ? u32 : WAKELINE_STYLE_THIN_LINE;
}

BOOLEAN T_NAV_bSetWakelineStyle(U16 n, U32 u32Style) {
  if (n >= NAV_WAKELINES) return FALSE;
  s_Wakeline[n].tHeader.u32Style = u32Style != 0 ? WAKELINE_STYLE_WIDE_LINE : WAKELINE_STYLE_THIN_LINE;
  return TRUE;
}

U32 T_NAV_nGetWakelineColor(U16 n) { return n < NAV_WAKELINES ? s_Wakeline[n].tHeader.u32Color : 0; }

BOOLEAN T_NAV_bSetWakelineColor(U16 n, U32 u32Color) {
  if (n >= NAV_WAKELINES) return FALSE;
  s_Wakeline[n].tHeader.u32Color = u32Color;
  return TRUE;
}

void T_NAV_vRenameWakeline(U16 n, const char* pcName) {
  if (n < NAV_WAKELINES) T_NAV_TWR_vCopyName(s_Wakeline[n].tHeader.sName, sizeof s_Wakeline[n].tHeader.sName, pcName);
}

void T_NAV_PIVORA_vCalculateLLURPoints(WAKELINE* pWakeline) {
  if (pWakeline == nullptr) return;
  WAKELINE_HEADER& h = pWakeline->tHeader;
  const U32 n = T_NAV_TWR_u32WakelinePoints(&h);
  if (n == 0) {
    h.ptLowerLeft = h.ptUpperRight = POINT{0, 0};
    return;
  }
  h.ptLowerLeft = h.ptUpperRight = pWakeline->aTrackPoints[0];
  for (U32 i = 1; i < n; ++i) {
    const POINT& p = pWakeline->aTrackPoints[i];
    h.ptLowerLeft = POINT{std::min(h.ptLowerLeft.x, p.x), std::min(h.ptLowerLeft.y, p.y)};
    h.ptUpperRight = POINT{std::max(h.ptUpperRight.x, p.x), std::max(h.ptUpperRight.y, p.y)};
  }
}
