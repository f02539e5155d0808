// Item equality and lookup. The by-hash finds take the record's CRC-16
// (t_nav_twr_records.cpp) and test only the slots of the hash table that
// carry it; the group searches walk one group's body chain, each next body
// through the body-walk test, so a chain that loops ends the search.
#include <algorithm>
#include <iterator>
#include <cstring>
#include <limits>

#include "chartlib/nv_conv.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "instruments/ais/t_nmea_ais.h"
#include "navdb/t_nav_data.h"
#include "navdb/t_nav_group_int.h"
#include "navdb/t_nav_twr_find.h"
#include "ui/u_convert.h"

namespace {


BOOLEAN bSameSlotBytes(const WAYPOINT* a, const WAYPOINT* b) {
  U8 au8A[NAV_SLOT_BYTES], au8B[NAV_SLOT_BYTES];
  T_NAV_TWR_vEncodeSlot(a, au8A);
  T_NAV_TWR_vEncodeSlot(b, au8B);
  return std::memcmp(au8A, au8B, sizeof au8A) == 0 ? TRUE : FALSE;
}

const WAYPOINT* pSpaceWaypoint(const NAV_DATA_SPACE* pData, U16 id) {
  const U32 nCount = std::min<U32>(pData->u16WaypointCount, NAV_WAYPOINT_SLOTS);
  return (pData->pWaypoint != nullptr && id < nCount) ? &pData->pWaypoint[id] : nullptr;
}

const ROUTE* pRouteOfId(U16 id) {
  if (!T_NAV_TWR_bIsRouteId(id) || T_NAV_TWR_u32RouteIndex(id) >= NAV_ROUTES) return nullptr;
  return T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(id)));
}

// An own waypoint id whose slot holds a waypoint.
const WAYPOINT* pOwnWaypoint(U16 id) {
  return ((id & 0xF000u) == 0 && id < NAV_WAYPOINT_SLOTS && T_NAV_TWR_bIsWaypointStatus(s_Waypoint[0][id].u8Status))
             ? &s_Waypoint[0][id]
             : nullptr;
}

// Calls fn(member) for each member of the chain from u16Start until it
// answers TRUE (then TRUE), until 0xFFFF, or (with bStopAt2999) 0xCFFF.
template <class FN>
BOOLEAN bForEachMember(U16 u16Start, BOOLEAN bStopAt2999, FN&& fn) {
  T_NAV_GROUP_vWalkReset(&s_GroupBodyList, u16Start);
  for (U16 id = u16Start; const GROUP_BODY* pBody = T_NAV_GROUP_pBody(id);) {
    for (U16 u16Member : pBody->u16Item) {
      if (u16Member != NAV_NO_ID && fn(u16Member)) return TRUE;
    }
    const U16 u16Next = pBody->u16NextIndex;
    if (u16Next == NAV_NO_ID || (bStopAt2999 && u16Next == NAV_GROUP_ID_SLOT_2999)) break;
    if (!T_NAV_GROUP_DATA_bIsUniqueLinkedGroupBodyEX(nullptr, u16Next)) break;
    id = u16Next;
  }
  return FALSE;
}

// The member equals the item the id names, by the rule of their kind.
BOOLEAN bSameContent(U16 u16Member, U16 u16Item) {
  if ((u16Item & 0xC000u) == 0) {
    const WAYPOINT* pItem = T_NAV_TWR_u32IdSlot(u16Item) < NAV_WAYPOINT_SLOTS ? T_NAV_pGetWaypoint(u16Item) : nullptr;
    const WAYPOINT* pMember = pOwnWaypoint(u16Member);
    return (pItem != nullptr && pMember != nullptr && T_NAV_bWaypointCompare(pMember, pItem)) ? TRUE : FALSE;
  }
  if (T_NAV_GROUP_bIsPlainGroupId(u16Item)) {
    const GROUP_HEADER* pItem = T_NAV_GROUP_pHeader(u16Item);
    const GROUP_HEADER* pMember = T_NAV_GROUP_bIsPlainGroupId(u16Member) ? T_NAV_GROUP_pHeader(u16Member) : nullptr;
    return (pItem != nullptr && pMember != nullptr && T_NAV_bGroupCompare(pMember, pItem)) ? TRUE : FALSE;
  }
  if (T_NAV_TWR_bIsRouteId(u16Item)) {
    const ROUTE* pItem = pRouteOfId(u16Item);
    const ROUTE* pMember = pRouteOfId(u16Member);
    return (pItem != nullptr && pMember != nullptr && T_NAV_bCompareRoutes(pMember, pItem)) ? TRUE : FALSE;
  }
  if (T_NAV_GROUP_bIsOwnTrackId(u16Item)) {
    return T_NAV_GROUP_bIsOwnTrackId(u16Member)
               ? T_NAV_DATA_bTrackHeaderCompareEX(&s_TrackHeader[T_NAV_TWR_u32TrackIndex(u16Member)],
                                                  &s_TrackHeader[T_NAV_TWR_u32TrackIndex(u16Item)])
               : FALSE;
  }
  if (T_NAV_TWR_bIsWakelineId(u16Item)) {
    return T_NAV_TWR_bIsWakelineId(u16Member)
               ? T_NAV_DATA_bWakelineCompareEX(&s_Wakeline[T_NAV_TWR_u32WakelineIndex(u16Member)].tHeader,
                                               &s_Wakeline[T_NAV_TWR_u32WakelineIndex(u16Item)].tHeader)
               : FALSE;
  }
  return FALSE;
}

}  // namespace

// ---- finds in the tables ----

U16 T_NAV_TWR_u16FindWaypoint(const WAYPOINT* pWaypoint) {
  if (pWaypoint == nullptr) return NAV_NO_ID;
  const U16 u16Hash = T_NAV_TWR_u16HashWaypoint(pWaypoint);
  for (U16 s = T_NAV_TWR_u16NextSlotWithHash(u16Hash, -1); s != NAV_NO_ID;
       s = T_NAV_TWR_u16NextSlotWithHash(u16Hash, s)) {
    const WAYPOINT& w = s_Waypoint[0][s];
    if (T_NAV_TWR_bIsWaypointStatus(w.u8Status) && T_NAV_bWaypointCompare(&w, pWaypoint)) return s;
  }
  return NAV_NO_ID;
}

U16 T_NAV_TWR_u16FindWaypointEX(const NAV_DATA_SPACE* pData, const WAYPOINT* pWaypoint) {
  if (pData == nullptr) return T_NAV_TWR_u16FindWaypoint(pWaypoint);
  if (pWaypoint == nullptr || pData->pWaypoint == nullptr) return NAV_NO_ID;
  const U32 nCount = std::min<U32>(pData->u16WaypointCount, NAV_WAYPOINT_SLOTS);
  for (U32 s = 0; s < nCount; ++s) {
    const WAYPOINT& w = pData->pWaypoint[s];
    if ((w.u8Status == WAYPOINT_STATUS_SAVED || w.u8Status == WAYPOINT_STATUS_MOB) &&
        T_NAV_bWaypointCompare(&w, pWaypoint)) {
      return static_cast<U16>(s);
    }
  }
  return NAV_NO_ID;
}

U16 T_NAV_TWR_u16FindRoute(const ROUTE* pRoute) {
  if (pRoute == nullptr) return NAV_NO_ID;
  const U16 u16Hash = T_NAV_TWR_u16HashRoute(pRoute);
  for (U32 n = 0; n < NAV_ROUTES; ++n) {
    if (s_RouteHashTable[n] == u16Hash && T_NAV_TWR_bIsRouteUsed(&s_Route[n]) && T_NAV_bCompareRoutes(&s_Route[n], pRoute)) {
      return static_cast<U16>(n);
    }
  }
  return NAV_NO_ID;
}

U16 T_NAV_u16FindRoute(const ROUTE* pRoute) { return T_NAV_TWR_u16FindRoute(pRoute); }

BOOLEAN T_NAV_bCompareRouteWithSpace(const ROUTE* pLocal, const ROUTE* pSpaceRoute, const NAV_DATA_SPACE* pData) {
  if (pLocal == nullptr || pSpaceRoute == nullptr || pData == nullptr) return FALSE;
  if (pLocal->nCount != pSpaceRoute->nCount || pLocal->u32DateTime != pSpaceRoute->u32DateTime ||
      strncmp(pLocal->sName, pSpaceRoute->sName, sizeof pLocal->sName) != 0) {
    return FALSE;
  }
  for (U32 i = 0; i < T_NAV_TWR_u32RoutePoints(pLocal); ++i) {
    const U16 a = pLocal->anWaypoint[i], b = pSpaceRoute->anWaypoint[i];
    if (a == NAV_NO_ID || b == NAV_NO_ID) return FALSE;
    const WAYPOINT* pA = T_NAV_pGetWaypoint(a);
    const WAYPOINT* pB = pSpaceWaypoint(pData, b);
    if (pA == nullptr || pB == nullptr || !bSameSlotBytes(pA, pB)) return FALSE;
  }
  return TRUE;
}

U16 T_NAV_u16FindRouteEx(const ROUTE* pRoute, const NAV_DATA_SPACE* pData) {
  if (pRoute == nullptr) return NAV_NO_ID;
  for (U32 n = 0; n < NAV_ROUTES; ++n) {
    const ROUTE& r = s_Route[n];
    if (!T_NAV_TWR_bIsRouteUsed(&r)) continue;
    const BOOLEAN bEqual = pData == nullptr ? T_NAV_bCompareRoutes(&r, pRoute) : T_NAV_bCompareRouteWithSpace(&r, pRoute, pData);
    if (bEqual) return static_cast<U16>(n);
  }
  return NAV_NO_ID;
}

U16 T_NAV_u16FindWakeline(const WAKELINE* pWakeline) {
  if (pWakeline == nullptr) return NAV_NO_ID;
  for (U32 n = 0; n < NAV_WAKELINES; ++n) {
    if (s_Wakeline[n].tHeader.nCount != 0 && T_NAV_bCompareWakelines(&s_Wakeline[n], pWakeline)) {
      return static_cast<U16>(n);
    }
  }
  return NAV_NO_ID;
}

// ---- local copies of peer waypoints ----

namespace {
U16 u16Local(U16 id, BOOLEAN bTemporary) {
  if (T_NAV_TWR_bIsLocalWaypoint(id)) return id;
  WAYPOINT copy{};
  {
    const NAV_DATA_LOCK lock;
    const WAYPOINT* p = T_NAV_TWR_u32IdSlot(id) < NAV_WAYPOINT_SLOTS && (id & 0xC000u) == 0 ? T_NAV_pGetWaypoint(id)
                                                                                            : nullptr;
    if (p == nullptr || !T_NAV_TWR_bIsWaypointStatus(p->u8Status)) return NAV_NO_ID;
    const U16 u16Own = T_NAV_TWR_u16FindWaypoint(p);
    if (u16Own != NAV_NO_ID) return u16Own;
    copy = *p;
  }
  if (bTemporary) copy.u8Status = WAYPOINT_STATUS_TEMPORARY;
  return T_NAV_nAddWaypoint(&copy, FALSE);
}
}  // namespace

U16 T_NAV_TWR_u16CopyLocal(U16 id) { return u16Local(id, FALSE); }
U16 T_NAV_TWR_u16MakeLocal(U16 id) { return u16Local(id, TRUE); }

// ---- groups ----

GROUP_HEADER* T_NAV_pGetGroupSlotEX(const NAV_DATA_SPACE* pData, U16 u16GroupId) {
  if (pData == nullptr) return T_NAV_pGetGroupSlot(u16GroupId);
  const U32 u32Slot = T_NAV_TWR_u32GroupSlot(u16GroupId);
  const U32 nCount = std::min<U32>(pData->u16WaypointCount, NAV_WAYPOINT_SLOTS);
  if (pData->pWaypoint == nullptr || u32Slot >= nCount) return nullptr;
  WAYPOINT* p = &pData->pWaypoint[u32Slot];
  return T_NAV_TWR_bIsGroupStatus(p->u8Status) ? reinterpret_cast<GROUP_HEADER*>(p) : nullptr;
}

U16 T_NAV_u16FindInGroup(COMPARE_STYLE eStyle, const void* pItem, U32 u32GroupId) {
  const GROUP_HEADER* pGroup = u32GroupId <= 0xFFFFu ? T_NAV_pGetGroupSlot(static_cast<U16>(u32GroupId)) : nullptr;
  if (pGroup == nullptr || pItem == nullptr) return NAV_NO_ID;
  U16 u16Found = NAV_NO_ID;
  (void)bForEachMember(pGroup->u16FirstBodyIndex, FALSE, [&](U16 m) -> BOOLEAN {
    BOOLEAN bEqual = FALSE;
    switch (eStyle) {
      case FIND_GROUPHEADER_IN_GROUP:
        if (const GROUP_HEADER* p = T_NAV_GROUP_bIsPlainGroupId(m) ? T_NAV_GROUP_pHeader(m) : nullptr) {
          bEqual = T_NAV_bGroupCompare(p, static_cast<const GROUP_HEADER*>(pItem));
        }
        break;
      case FIND_WAYPOINT_IN_GROUP:
        if (const WAYPOINT* p = pOwnWaypoint(m)) bEqual = T_NAV_bWaypointCompare(p, static_cast<const WAYPOINT*>(pItem));
        break;
      case FIND_ROUTE_IN_GROUP:
        if (const ROUTE* p = pRouteOfId(m); p != nullptr && T_NAV_TWR_bIsRouteUsed(p)) {
          bEqual = T_NAV_bCompareRoutes(p, static_cast<const ROUTE*>(pItem));
        }
        break;
      case FIND_TRACK_IN_GROUP:
        if (T_NAV_GROUP_bIsOwnTrackId(m)) {
          bEqual = T_NAV_DATA_bTrackHeaderCompareEX(&s_TrackHeader[T_NAV_TWR_u32TrackIndex(m)],
                                                    static_cast<const TRACK_HEADER*>(pItem));
        }
        break;
      case FIND_WAKELINE_IN_GROUP:
        if (T_NAV_TWR_bIsWakelineId(m)) {
          bEqual = T_NAV_DATA_bWakelineCompareEX(&s_Wakeline[T_NAV_TWR_u32WakelineIndex(m)].tHeader,
                                                 static_cast<const WAKELINE_HEADER*>(pItem));
        }
        break;
    }
    if (bEqual) u16Found = m;
    return bEqual;
  });
  return u16Found;
}

BOOLEAN T_NAV_bHasSameContentLinkInTargetGroup(U16 u16GroupId, U16 u16ItemId) {
  if (u16ItemId == NAV_NO_ID) return FALSE;
  const GROUP_HEADER* pGroup = T_NAV_GROUP_pHeader(u16GroupId);
  if (pGroup == nullptr) return FALSE;
  const U16 u16Start = T_NAV_GROUP_u16ChainStart(u16GroupId, pGroup, u16ItemId);
  return bForEachMember(u16Start, TRUE, [u16ItemId](U16 m) { return bSameContent(m, u16ItemId); });
}

BOOLEAN T_NAV_bFindRouteInGroup(const ROUTE* pRoute, const NAV_DATA_SPACE* pData, U32 u32GroupId) {
  const GROUP_HEADER* pGroup = u32GroupId <= 0xFFFFu ? T_NAV_GROUP_pHeader(static_cast<U16>(u32GroupId)) : nullptr;
  if (pRoute == nullptr || pGroup == nullptr) return FALSE;
  const U16 u16Start = (u32GroupId == s_IdRootGroup && pRoute->bRtNotShared) ? NAV_GROUP_ID_SLOT_2999
                                                                             : pGroup->u16FirstBodyIndex;
  return bForEachMember(u16Start, TRUE, [&](U16 m) -> BOOLEAN {
    const ROUTE* p = pRouteOfId(m);
    if (p == nullptr || !T_NAV_TWR_bIsRouteUsed(p)) return FALSE;
    return pData == nullptr ? T_NAV_bCompareRoutes(p, pRoute) : T_NAV_bCompareRouteWithSpace(p, pRoute, pData);
  });
}

// ---- position queries ----

void T_NAV_TWR_vEvalWP(U32 id, double* pdLat, double* pdLon, float* pfDist) {
  POINT pt{};
  {
    const NAV_DATA_LOCK lock;
    const WAYPOINT* p = id <= 0xFFFFu && T_NAV_TWR_bIsWaypointId(static_cast<U16>(id))
                            ? T_NAV_pGetWaypoint(static_cast<U16>(id))
                            : nullptr;
    if (p == nullptr) return;
    pt = p->pt;
  }
  POSITION pos{};
  (void)nv_MeterToDegr(&pt, &pos);
  if (pdLat != nullptr) *pdLat = pos.lat;
  if (pdLon != nullptr) *pdLon = pos.lon;
  double dNM = 0.0;
  if (!T_NAV_TWR_bDistanceNM(T_NAV_TWR_ptBoat(), pt, &dNM, nullptr)) dNM = 0.0;
  if (pfDist != nullptr) *pfDist = static_cast<float>(dConvertToInternal(dNM, D_DISTANCE, U_NAUT_MILES));
}

BOOLEAN T_NAV_bFindNearbyAisTarget(const POINT* pPoint, F32 fMaxNM, ais_DeviceInfo** ppTarget) {
  if (ppTarget == nullptr) return FALSE;
  *ppTarget = nullptr;
  BOOLEAN bShown = FALSE;
  POSITION pos{};
  if (pPoint == nullptr || !H_DATABASE_bFetchBoolean(KEY_SAIS, &bShown) || !bShown || nv_MeterToDegr(pPoint, &pos) != NV_OK) {
    return FALSE;
  }
  // Without a limit every target qualifies and the nearest still wins.
  double dLimit = fMaxNM > 0.0f ? static_cast<double>(fMaxNM) : std::numeric_limits<double>::infinity();
  const L_MUTEX_GUARD lock(RES_AIS_DATA);
  ais_DeviceInfo* pTarget = nullptr;
  for (S32 i = 0; T_NMEA_bScanAisPoints(i, &pTarget); ++i) {
    const aisTargetINFO& info = pTarget->aisInfo;
    if (!info.validTarget || !info.validityFlag[SHIPPOS_FLAG_INDEX]) continue;
    const POSITION target{info.Latitude, info.Longitude};
    POINT ptTarget{};
    if (nv_DegrToMeter(&target, &ptTarget) != NV_OK) continue;
    double dNM = 0.0;
    if (!T_NAV_TWR_bDistanceNM(*pPoint, ptTarget, &dNM, nullptr) || dNM > dLimit) continue;
    *ppTarget = pTarget;
    dLimit = dNM;
  }
  return *ppTarget != nullptr ? TRUE : FALSE;
}
