// The selection space, the import buffer and the accessors that take a data
// space. Both sets live in pool blocks only while their export or import
// runs; every accessor checks its index against the space's count, so an id
// that names nothing in the space gives null, FALSE or 0xFFFF.
#include <algorithm>
#include <cstring>

#include "linkbox/t_gateway_standin.h"
#include "navdb/t_nav_data_space.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_group_space.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_track.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"

namespace {

NAV_DATA_SPACE* s_pSelectNavData = nullptr;

// The import buffer: four arrays and the count of slots filled so far.
WAYPOINT* s_pWaypoint_MMC = nullptr;
ROUTE* s_pRoute_MMC = nullptr;
TRACK_HEADER* s_pTrackHeader_MMC = nullptr;
WAKELINE_HEADER* s_pWakelineHeader_MMC = nullptr;
S32 s_nMaxUsedWaypointIndex_MMC = 0;
NAV_DATA_SPACE s_ImportSpace;

template <class T>
T* pNew(U32 n) {
  void* pv = H_MEMORY_pvMallocNoWait(static_cast<U32>(n * sizeof(T)));
  if (pv != nullptr) std::memset(pv, 0, n * sizeof(T));
  return static_cast<T*>(pv);
}

template <class T>
void vRelease(T*& p) {
  if (p != nullptr) H_MEMORY_vFree(p);
  p = nullptr;
}

U32 u32Count(U16 u16Count, U32 u32Capacity) { return std::min<U32>(u16Count, u32Capacity); }

// A root group of a space: status 16, no parent, named "Home".
BOOLEAN bIsRoot(const WAYPOINT& w) {
  const auto& h = reinterpret_cast<const GROUP_HEADER&>(w);
  return (h.u8Status == WAYPOINT_STATUS_GROUP_HEADER && h.u16ParentIndex == NAV_NO_ID &&
          strncmp(h.sName, T_NAV_GROUP_DATA_pcHomeName(), sizeof h.sName) == 0)
             ? TRUE
             : FALSE;
}

BOOLEAN bGroupRecord(const GROUP_HEADER* p) {
  return (p != nullptr && (p->u8Status == WAYPOINT_STATUS_GROUP_HEADER || p->u8Status == WAYPOINT_STATUS_GROUP_BODY))
             ? TRUE
             : FALSE;
}

// A plain group id's slot (0xC000 | slot, slot at most 2999), or 3,000.
U32 u32PlainGroupSlot(U16 id) {
  return ((id & 0xC000u) == 0xC000u && (id & 0x3FFFu) < NAV_WAYPOINT_SLOTS) ? (id & 0x3FFFu) : NAV_WAYPOINT_SLOTS;
}

U16 u16IntoImportSlot(const WAYPOINT* pWaypoint) {
  if (s_pWaypoint_MMC == nullptr || pWaypoint == nullptr || s_nMaxUsedWaypointIndex_MMC < 0 ||
      s_nMaxUsedWaypointIndex_MMC >= static_cast<S32>(NAV_WAYPOINT_SLOTS)) {
    return NAV_NO_ID;
  }
  s_pWaypoint_MMC[s_nMaxUsedWaypointIndex_MMC] = *pWaypoint;
  return static_cast<U16>(s_nMaxUsedWaypointIndex_MMC);
}

}  // namespace

// ---- the selection space ----

void T_NAV_vInitializeNavDataBuffer() {
  T_NAV_vFreeNavDataBuffer();
  NAV_DATA_SPACE* p = pNew<NAV_DATA_SPACE>(1);
  if (p == nullptr) return;
  p->pWaypoint = pNew<WAYPOINT>(NAV_WAYPOINT_SLOTS);
  p->pRoute = pNew<ROUTE>(NAV_ROUTES);
  p->pTrackHeader = pNew<TRACK_HEADER>(NAV_TRACKS);
  p->pWakelineHeader = pNew<WAKELINE_HEADER>(NAV_WAKELINES);
  if (p->pWakelineHeader == nullptr) log_me("IntializeNavData Buffer - Memory Allocation for pWakelineHeader failed");
  p->u16WaypointCount = NAV_WAYPOINT_SLOTS;
  p->u16RouteCount = NAV_ROUTES;
  p->u16TrackCount = NAV_TRACKS;
  p->u16WakelineCount = NAV_WAKELINES;
  s_pSelectNavData = p;
  if (p->pWaypoint == nullptr || p->pRoute == nullptr || p->pTrackHeader == nullptr || p->pWakelineHeader == nullptr) {
    T_NAV_vFreeNavDataBuffer();  // a space missing a table would take records it cannot hold
  }
}

NAV_DATA_SPACE* T_NAV_nGetSelectNavDataSpace() { return s_pSelectNavData; }

void T_NAV_vFreeNavDataBuffer() {
  if (s_pSelectNavData == nullptr) return;
  vRelease(s_pSelectNavData->pWaypoint);
  vRelease(s_pSelectNavData->pRoute);
  vRelease(s_pSelectNavData->pTrackHeader);
  vRelease(s_pSelectNavData->pWakelineHeader);
  vRelease(s_pSelectNavData);
}

// ---- the import buffer ----

BOOLEAN T_NAV_vInitializeImportingBuffer() {
  T_NAV_vFreeImportingBuffer();
  s_pWaypoint_MMC = pNew<WAYPOINT>(NAV_WAYPOINT_SLOTS);
  s_pRoute_MMC = pNew<ROUTE>(NAV_ROUTES);
  s_pTrackHeader_MMC = pNew<TRACK_HEADER>(NAV_TRACKS);
  s_pWakelineHeader_MMC = pNew<WAKELINE_HEADER>(NAV_WAKELINES);
  if (s_pWaypoint_MMC == nullptr || s_pRoute_MMC == nullptr || s_pTrackHeader_MMC == nullptr ||
      s_pWakelineHeader_MMC == nullptr) {
    T_NAV_vFreeImportingBuffer();
    return FALSE;
  }
  s_ImportSpace = NAV_DATA_SPACE{s_pWaypoint_MMC, s_pRoute_MMC, s_pTrackHeader_MMC, s_pWakelineHeader_MMC,
                                 NAV_WAKELINES, NAV_WAYPOINT_SLOTS, NAV_ROUTES, NAV_TRACKS};
  return TRUE;
}

void T_NAV_vFreeImportingBuffer() {
  s_nMaxUsedWaypointIndex_MMC = 0;
  vRelease(s_pWaypoint_MMC);
  vRelease(s_pRoute_MMC);
  vRelease(s_pTrackHeader_MMC);
  vRelease(s_pWakelineHeader_MMC);
  s_ImportSpace = NAV_DATA_SPACE{};
}

NAV_DATA_SPACE* T_NAV_pGetImportSpace() { return s_pWaypoint_MMC != nullptr ? &s_ImportSpace : nullptr; }
WAYPOINT* T_NAV_pGetWaypointDataSpaceOnMMC() { return s_pWaypoint_MMC; }
void T_NAV_TWR_vSetMaxUsedWaypointIndexMMC(S32 s32Count) { s_nMaxUsedWaypointIndex_MMC = s32Count; }
S32 T_NAV_TWR_s32GetMaxUsedWaypointIndexMMC() { return s_nMaxUsedWaypointIndex_MMC; }
U16 T_NAV_nAddWaypointFromMMC(const WAYPOINT* pWaypoint, BOOLEAN) { return u16IntoImportSlot(pWaypoint); }
U16 T_NAV_nAddGroupFromMMC(const WAYPOINT* pWaypoint, BOOLEAN) { return u16IntoImportSlot(pWaypoint); }
U16 T_NAV_u16WaypointAddFromMMC(const WAYPOINT* pWaypoint) { return u16IntoImportSlot(pWaypoint); }
U16 T_NAV_u16GroupAddFromMMC(const WAYPOINT* pWaypoint) { return u16IntoImportSlot(pWaypoint); }

U16 T_NAV_nReplaceRootGroup(const WAYPOINT* pWaypoint) {
  if (s_pWaypoint_MMC == nullptr || pWaypoint == nullptr || !T_NAV_TWR_bIsGroupStatus(pWaypoint->u8Status) ||
      pWaypoint->u8Status == WAYPOINT_STATUS_GROUP_ALLOCATED) {
    return NAV_NO_ID;
  }
  s_pWaypoint_MMC[0] = *pWaypoint;
  s_nMaxUsedWaypointIndex_MMC = std::max<S32>(s_nMaxUsedWaypointIndex_MMC, 1);
  return 0;
}

U16 T_NAV_u16ReplaceRootGroup(const WAYPOINT* pWaypoint) { return T_NAV_nReplaceRootGroup(pWaypoint); }

void T_NAV_vSaveRouteFromMMC(U16 n, const ROUTE* pRoute, BOOLEAN) {
  if (s_pRoute_MMC != nullptr && pRoute != nullptr && n < NAV_ROUTES) s_pRoute_MMC[n] = *pRoute;
}

U16 T_NAV_u16FindAvailableRouteFromMMC() {
  for (U16 n = 0; s_pRoute_MMC != nullptr && n < NAV_ROUTES; ++n) {
    if (!T_NAV_TWR_bIsRouteUsed(&s_pRoute_MMC[n])) return n;
  }
  return NAV_NO_ID;
}

U16 T_NAV_nAddTrackFromMMC(TRACK* pTrack, U32 u32DateTime) {
  if (s_pTrackHeader_MMC == nullptr || pTrack == nullptr) return NAV_NO_ID;
  const NAV_DATA_LOCK lock;
  for (U16 n = 0; n < NAV_TRACKS; ++n) {
    if (s_pTrackHeader_MMC[n].u16Count != 0) continue;
    pTrack->sHeader.u32DateTime = u32DateTime;
    s_pTrackHeader_MMC[n] = pTrack->sHeader;
    return n;
  }
  return NAV_NO_ID;
}

U16 T_NAV_nAddWakelineHeaderFromMMC(WAKELINE_HEADER* pHeader, U32 u32DateTime) {
  if (s_pWakelineHeader_MMC == nullptr || pHeader == nullptr) return NAV_NO_ID;
  const NAV_DATA_LOCK lock;
  for (U16 n = 0; n < NAV_WAKELINES; ++n) {
    if (s_pWakelineHeader_MMC[n].nCount != 0) continue;
    pHeader->u32DateTime = u32DateTime;
    s_pWakelineHeader_MMC[n] = *pHeader;
    return n;
  }
  return NAV_NO_ID;
}

WAYPOINT* T_NAV_pGetWaypointFromMMC(U16 n) {
  return (s_pWaypoint_MMC != nullptr && n < NAV_WAYPOINT_SLOTS) ? &s_pWaypoint_MMC[n] : nullptr;
}
ROUTE* T_NAV_pGetRouteFromMMC(U16 n) { return (s_pRoute_MMC != nullptr && n < NAV_ROUTES) ? &s_pRoute_MMC[n] : nullptr; }
TRACK_HEADER* T_NAV_pGetTrackHeaderFromMMC(U16 n) {
  return (s_pTrackHeader_MMC != nullptr && n < NAV_TRACKS) ? &s_pTrackHeader_MMC[n] : nullptr;
}
WAKELINE_HEADER* T_NAV_pGetWakelineHeaderFromMMC(U16 n) {
  return (s_pWakelineHeader_MMC != nullptr && n < NAV_WAKELINES) ? &s_pWakelineHeader_MMC[n] : nullptr;
}

GROUP_HEADER* T_NAV_pGetGroupSlotFromMMC(U16 id) {
  if (s_pWaypoint_MMC == nullptr) return nullptr;
  const U32 u32Slot = id == NAV_GROUP_ID_SLOT_2999 ? static_cast<U32>(s_nMaxUsedWaypointIndex_MMC) & 0xFFFFu
                                                   : u32PlainGroupSlot(id);
  if (u32Slot >= NAV_WAYPOINT_SLOTS || !T_NAV_TWR_bIsGroupStatus(s_pWaypoint_MMC[u32Slot].u8Status)) return nullptr;
  return reinterpret_cast<GROUP_HEADER*>(&s_pWaypoint_MMC[u32Slot]);
}

GROUP_HEADER* T_NAV_pGetRootSlotFromMMC() {
  for (U32 s = 0; s_pWaypoint_MMC != nullptr && s < NAV_WAYPOINT_SLOTS; ++s) {
    if (bIsRoot(s_pWaypoint_MMC[s])) return reinterpret_cast<GROUP_HEADER*>(&s_pWaypoint_MMC[s]);
  }
  return nullptr;
}

// ---- accessors with a data space ----

WAYPOINT* T_NAV_pGetWaypointEX(const NAV_DATA_SPACE* pData, U16 n) {
  if (pData == nullptr) return T_NAV_pGetWaypoint(n);
  return (pData->pWaypoint != nullptr && n < u32Count(pData->u16WaypointCount, NAV_WAYPOINT_SLOTS))
             ? &pData->pWaypoint[n]
             : nullptr;
}

ROUTE* T_NAV_pGetRouteEX(const NAV_DATA_SPACE* pData, U16 n) {
  if (pData == nullptr) return T_NAV_pGetRoute(n);
  return (pData->pRoute != nullptr && n < u32Count(pData->u16RouteCount, NAV_ROUTES)) ? &pData->pRoute[n] : nullptr;
}

TRACK_HEADER* T_NAV_pGetTrackHeaderEX(const NAV_DATA_SPACE* pData, U16 n) {
  if (pData == nullptr) return T_NAV_pGetTrackHeader(n);
  return (pData->pTrackHeader != nullptr && n < u32Count(pData->u16TrackCount, NAV_TRACKS)) ? &pData->pTrackHeader[n]
                                                                                            : nullptr;
}

WAKELINE_HEADER* T_NAV_pGetWakelineHeaderEX(const NAV_DATA_SPACE* pData, U16 n) {
  if (pData == nullptr) return T_NAV_pGetWakelineHeader(n);
  return (pData->pWakelineHeader != nullptr && n < u32Count(pData->u16WakelineCount, NAV_WAKELINES))
             ? &pData->pWakelineHeader[n]
             : nullptr;
}

BOOLEAN T_NAV_bIsNotSharedLinkEX(const NAV_DATA_SPACE* pData, U16 id) {
  if (pData == nullptr) return T_NAV_bIsNotSharedLink(id);
  const U32 u32Slot = (id & 0xF000u) == 0 ? id : u32PlainGroupSlot(id);
  if (u32Slot < NAV_WAYPOINT_SLOTS) {
    const WAYPOINT* p = T_NAV_pGetWaypointEX(pData, static_cast<U16>(u32Slot));
    return p != nullptr ? p->bWpNotShared : FALSE;
  }
  if (T_NAV_TWR_bIsRouteId(id)) {
    const ROUTE* p = T_NAV_pGetRouteEX(pData, static_cast<U16>(T_NAV_TWR_u32RouteIndex(id)));
    return p != nullptr ? p->bRtNotShared : FALSE;
  }
  return FALSE;
}

BOOLEAN T_NAV_bGetTrackVisibilityEX(const NAV_DATA_SPACE* pData, U16 n) {
  if (pData == nullptr) return T_NAV_bGetTrackVisibility(n);
  return n < NAV_TRACKS ? TRUE : FALSE;
}

BOOLEAN T_NAV_bWaypointsExistEX(const NAV_DATA_SPACE* pData) {
  if (pData == nullptr) return T_NAV_bWaypointsExist();
  const U32 n = pData->pWaypoint != nullptr ? u32Count(pData->u16WaypointCount, NAV_WAYPOINT_SLOTS) : 0;
  return std::any_of(pData->pWaypoint, pData->pWaypoint + n,
                     [](const WAYPOINT& w) { return T_NAV_TWR_bIsWaypointStatus(w.u8Status) != 0; })
             ? TRUE
             : FALSE;
}

BOOLEAN T_NAV_bSetGroupSlotEX(NAV_DATA_SPACE* pData, U16 id, const GROUP_HEADER* pRecord) {
  if (pData == nullptr) return T_NAV_bSetGroupSlot(id, pRecord);
  WAYPOINT* p = T_NAV_pGetWaypointEX(pData, static_cast<U16>(u32PlainGroupSlot(id)));
  if (p == nullptr || id == NAV_GROUP_ID_SLOT_2999 || !bGroupRecord(pRecord)) return FALSE;
  std::memcpy(static_cast<void*>(p), pRecord, NAV_SLOT_BYTES);
  return TRUE;
}

void T_NAV_vFreeGroupSlotEX(NAV_DATA_SPACE* pData, U16 id) {
  if (pData == nullptr) {
    const NAV_DATA_LOCK lock;
    T_NAV_vFreeGroupSlot(id);
    return;
  }
  WAYPOINT* p = T_NAV_pGetWaypointEX(pData, static_cast<U16>(u32PlainGroupSlot(id)));
  if (p != nullptr && T_NAV_TWR_bIsGroupStatus(p->u8Status)) std::memset(static_cast<void*>(p), 0, sizeof *p);
}

U16 T_NAV_u16FindAvailableRouteEX(NAV_DATA_SPACE* pData, BOOLEAN bNotShared) {
  if (pData == nullptr) return T_NAV_u16FindAvailableRoute(bNotShared);
  for (int nTry = 0; nTry < 2; ++nTry) {
    for (U16 n = 0; n < u32Count(pData->u16RouteCount, NAV_ROUTES) && pData->pRoute != nullptr; ++n) {
      if (!T_NAV_TWR_bIsRouteUsed(&pData->pRoute[n])) return n;
    }
    if (nTry == 0) T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(pData, T_NAV_vGetRootGroupIDEx(pData));
  }
  return NAV_NO_ID;
}

U16 T_NAV_nAddWakelineHeaderEX(NAV_DATA_SPACE* pData, const WAKELINE_HEADER* pHeader, BOOLEAN) {
  if (pData == nullptr) {
    log_me("WakelineHeaderEX is called for DEFAULT_NAV_DATA_SPACE. We shouldn't be here");
    return NAV_NO_ID;
  }
  if (pHeader == nullptr) return NAV_NO_ID;
  for (int nTry = 0; nTry < 2; ++nTry) {
    for (U16 n = 0; n < u32Count(pData->u16WakelineCount, NAV_WAKELINES) && pData->pWakelineHeader != nullptr; ++n) {
      if (pData->pWakelineHeader[n].nCount != 0) continue;
      pData->pWakelineHeader[n] = *pHeader;
      return n;
    }
    if (nTry == 0) T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(pData, T_NAV_vGetRootGroupIDEx(pData));
  }
  return NAV_NO_ID;
}

void T_NAV_vDeleteWakelineEX(NAV_DATA_SPACE* pData, U16 n, BOOLEAN) {
  if (pData == nullptr) {
    log_me("DeleteWakeline EX function is called with DEFAULT_NAV_DATA_SPACE. We shouldn't be here");
    return;
  }
  if (WAKELINE_HEADER* p = T_NAV_pGetWakelineHeaderEX(pData, n)) *p = WAKELINE_HEADER{};
}

U16 T_NAV_vGetRootGroupIDEx(const NAV_DATA_SPACE* pData) {
  if (pData == nullptr || pData->pWaypoint == nullptr) return NAV_NO_ID;
  const U32 n = u32Count(pData->u16WaypointCount, NAV_WAYPOINT_SLOTS);
  for (U32 s = 0; s < n; ++s) {
    if (bIsRoot(pData->pWaypoint[s])) return T_NAV_TWR_u16MakeGroupId(s);
  }
  return NAV_NO_ID;
}

GROUP_HEADER* T_NAV_pGetRootGroupSlotEX(const NAV_DATA_SPACE* pData) {
  const U16 id = T_NAV_vGetRootGroupIDEx(pData);
  return id != NAV_NO_ID ? reinterpret_cast<GROUP_HEADER*>(&pData->pWaypoint[id & 0xFFFu]) : nullptr;
}

void T_NAV_DATA_vSpaceTestReset() {
  T_NAV_vFreeNavDataBuffer();
  T_NAV_vFreeImportingBuffer();
  T_NAV_DATA_vWholeTestReset();
}

WAYPOINT T_NAV_DATA_sWaypointCopy(const WAYPOINT& w) {
  WAYPOINT c{};
  c.u8Status = w.u8Status == WAYPOINT_STATUS_MOB ? WAYPOINT_STATUS_MOB : WAYPOINT_STATUS_SAVED;
  c.bWpNotShared = w.bWpNotShared;
  c.bHide = w.bHide;
  c.u8Icon = w.u8Icon;
  c.u16Depth = w.u16Depth;
  c.u32DateTime = w.u32DateTime;
  c.pt = w.pt;
  std::memcpy(c.sName, w.sName, sizeof c.sName);
  return c;
}
