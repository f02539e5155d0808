// The group tree of a data space. The space's slots are reached through the
// EX accessors only, so an index at or above the space's count names
// nothing. Recursive walks (collection, check, unreached items, group
// delete) use a work list of group ids instead of recursion; each header and
// each body enters the walk's lists once, so a loop in the chains or a group
// linked into itself ends the walk. The merge recurses (its target group
// changes per level) with the same lists and a depth bound.
#include "navdb/t_nav_group_space.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "navdb/t_nav_data_space.h"
#include "navdb/t_nav_group_int.h"
#include "navdb/t_nav_twr_find.h"
#include "navdb/t_nav_twr_route.h"
#include "runtime/l_log.h"

namespace {

// Nested group levels the merge follows; deeper groups are not merged.
constexpr U32 MERGE_MAX_DEPTH = 256;

NAV_WALK_LIST s_SpaceBodies;
NAV_WALK_LIST s_SpaceHeaders;
U16 s_au16Work[NAV_WAYPOINT_SLOTS];  // groups waiting to be walked

// References to each item of a space, counted by a walk of its tree.
struct SPACE_MARKS {
  U16 au16Slot[NAV_WAYPOINT_SLOTS];
  U16 au16Route[NAV_ROUTES];
  U16 au16Track[NAV_TRACKS];
  U16 au16Wakeline[NAV_WAKELINES];
};
SPACE_MARKS s_Marks;
BOOLEAN s_bMarksInUse = FALSE;
U16 s_au16UnitWaypoint[NAV_WAYPOINT_SLOTS];  // space slot -> unit waypoint (unreached items)
U32 s_u32MergeDepth = 0;

void vIncrease(U16& u16) {
  if (u16 < 0xFFFFu) ++u16;
}

// A plain slot id of the space's own table.
BOOLEAN bSlotId(U16 id) { return id < NAV_WAYPOINT_SLOTS ? TRUE : FALSE; }
BOOLEAN bRouteItem(U16 id) { return T_NAV_TWR_bIsRouteId(id); }
U16 u16PlainGroupId(U16 id) { return id == NAV_GROUP_ID_SLOT_2999 ? T_NAV_TWR_u16MakeGroupId(2999) : id; }

GROUP_HEADER* pHeader(const NAV_DATA_SPACE* pData, U16 id) {
  GROUP_HEADER* p = T_NAV_pGetGroupSlotEX(pData, id);
  return (p != nullptr && p->u8Status == WAYPOINT_STATUS_GROUP_HEADER) ? p : nullptr;
}

GROUP_BODY* pBody(const NAV_DATA_SPACE* pData, U16 id) {
  GROUP_HEADER* p = T_NAV_pGetGroupSlotEX(pData, id);
  return (p != nullptr && p->u8Status == WAYPOINT_STATUS_GROUP_BODY) ? reinterpret_cast<GROUP_BODY*>(p) : nullptr;
}

BOOLEAN bWrite(NAV_DATA_SPACE* pData, U16 id, const void* pRecord) {
  return T_NAV_bSetGroupSlotEX(pData, u16PlainGroupId(id), static_cast<const GROUP_HEADER*>(pRecord));
}

ROUTE* pRouteOf(const NAV_DATA_SPACE* pData, U16 id) {
  return bRouteItem(id) ? T_NAV_pGetRouteEX(pData, static_cast<U16>(T_NAV_TWR_u32RouteIndex(id))) : nullptr;
}

BOOLEAN bIsSpaceRoot(const NAV_DATA_SPACE* pData, U16 id) {
  return (id != NAV_NO_ID && id == T_NAV_vGetRootGroupIDEx(pData)) ? TRUE : FALSE;
}

enum class CHAIN_END { END, BROKEN, STOPPED };

// Calls fn(body id, body) for each body of a chain from u16First, in order,
// until it answers FALSE. A missing first body ends the chain; a missing
// later body, one met before (in this walk or an earlier chain of the same
// walk) or one linking to itself breaks it.
template <class FN>
CHAIN_END eForEachBody(const NAV_DATA_SPACE* pData, U16 u16First, FN&& fn) {
  for (U16 id = u16First; id != NAV_NO_ID;) {
    GROUP_BODY* p = pBody(pData, id);
    if (p == nullptr) return id == u16First ? CHAIN_END::END : CHAIN_END::BROKEN;
    if (!T_NAV_GROUP_bWalkAdd(&s_SpaceBodies, id)) return CHAIN_END::BROKEN;
    if (!fn(id, p)) return CHAIN_END::STOPPED;
    if (p->u16NextIndex == id) return CHAIN_END::BROKEN;
    id = p->u16NextIndex;
  }
  return CHAIN_END::END;
}

void vStartWalk(U16 u16Group) {
  T_NAV_GROUP_vWalkReset(&s_SpaceBodies, NAV_NO_ID);
  T_NAV_GROUP_vWalkReset(&s_SpaceHeaders, u16Group);
}

// Counts the references of the tree below u16Root into s_Marks. A route
// counts its points only when it has 1 to 50 (bPointsOfSoundRoutes) or up
// to 50 of them otherwise.
void vCountTree(const NAV_DATA_SPACE* pData, U16 u16Root, BOOLEAN bPointsOfSoundRoutes) {
  std::memset(&s_Marks, 0, sizeof s_Marks);
  if (u16Root == NAV_NO_ID) return;
  vStartWalk(u16Root);
  U32 nWork = 0;
  s_au16Work[nWork++] = u16Root;
  while (nWork > 0) {
    const U16 g = s_au16Work[--nWork];
    const GROUP_HEADER* pGroup = pHeader(pData, g);
    if (pGroup == nullptr) continue;
    vIncrease(s_Marks.au16Slot[T_NAV_GROUP_u32Slot(g)]);
    (void)eForEachBody(pData, pGroup->u16FirstBodyIndex, [&](U16 b, const GROUP_BODY* pB) -> BOOLEAN {
      vIncrease(s_Marks.au16Slot[T_NAV_GROUP_u32Slot(b)]);
      for (U16 e : pB->u16Item) {
        if (bSlotId(e)) {
          vIncrease(s_Marks.au16Slot[e]);
        } else if (T_NAV_GROUP_bIsPlainGroupId(e)) {
          if (T_NAV_GROUP_bWalkAdd(&s_SpaceHeaders, e)) s_au16Work[nWork++] = e;
        } else if (const ROUTE* pR = pRouteOf(pData, e)) {
          if (!T_NAV_TWR_bIsRouteUsed(pR)) continue;
          vIncrease(s_Marks.au16Route[T_NAV_TWR_u32RouteIndex(e)]);
          if (bPointsOfSoundRoutes && (pR->nCount < 1 || pR->nCount > NAV_ROUTE_POINTS)) continue;
          const U32 n = std::min<U32>(pR->nCount, NAV_ROUTE_POINTS);
          for (U32 j = 0; j < n; ++j) {
            if (bSlotId(pR->anWaypoint[j])) vIncrease(s_Marks.au16Slot[pR->anWaypoint[j]]);
          }
        } else if (T_NAV_GROUP_bIsOwnTrackId(e)) {
          vIncrease(s_Marks.au16Track[T_NAV_TWR_u32TrackIndex(e)]);
        } else if (T_NAV_TWR_bIsWakelineId(e)) {
          vIncrease(s_Marks.au16Wakeline[T_NAV_TWR_u32WakelineIndex(e)]);
        }
      }
      return TRUE;
    });
  }
}


BOOLEAN bSavedOrMob(const WAYPOINT* p) {
  return (p != nullptr && (p->u8Status == WAYPOINT_STATUS_SAVED || p->u8Status == WAYPOINT_STATUS_MOB)) ? TRUE : FALSE;
}

// The unit waypoint a space point names: one found equal, or a copy added;
// 0xFFFF when the point names no saved waypoint or the unit has no room.
// pu16Map (when given) remembers the answer per space slot.
U16 u16UnitWaypoint(const NAV_DATA_SPACE* pData, U16 u16Point, U16* pu16Map) {
  if (!bSlotId(u16Point)) return NAV_NO_ID;
  const WAYPOINT* pW = T_NAV_pGetWaypointEX(pData, u16Point);
  if (!bSavedOrMob(pW)) return NAV_NO_ID;
  if (pu16Map != nullptr && pu16Map[u16Point] != NAV_NO_ID) return pu16Map[u16Point];
  WAYPOINT copy = T_NAV_DATA_sWaypointCopy(*pW);
  U16 id = T_NAV_TWR_u16FindWaypoint(&copy);
  if (id == NAV_NO_ID) id = T_NAV_nAddWaypoint(&copy, FALSE);
  if (pu16Map != nullptr) pu16Map[u16Point] = id;
  return id;
}

// The slot a pointer into the space's table stands for, as a group id.
U16 u16IdOfSlotPointer(const NAV_DATA_SPACE* pData, const GROUP_HEADER* p) {
  const auto* pBase = reinterpret_cast<const U8*>(pData->pWaypoint);
  const auto* pAt = reinterpret_cast<const U8*>(p);
  if (pAt < pBase) return NAV_NO_ID;
  const size_t nOffset = static_cast<size_t>(pAt - pBase);
  const size_t nSlot = nOffset / sizeof(WAYPOINT);
  if (nOffset % sizeof(WAYPOINT) != 0 || nSlot >= std::min<U32>(pData->u16WaypointCount, NAV_WAYPOINT_SLOTS)) {
    return NAV_NO_ID;
  }
  return T_NAV_TWR_u16MakeGroupId(static_cast<U32>(nSlot));
}

}  // namespace

// ---- groups ----

U16 T_NAV_GROUP_DATA_nNewGroupEX(NAV_DATA_SPACE* pData, const GROUP_HEADER* pNewGroup) {
  if (pData == nullptr) return T_NAV_GROUP_DATA_nNewGroup(pNewGroup);
  if (pNewGroup == nullptr) return NAV_NO_ID;
  const NAV_DATA_LOCK lock;
  const U16 id = T_NAV_nAllocGroupSlotEX(pData, pNewGroup->bWpNotShared);
  if (id == NAV_NO_ID) return NAV_NO_ID;
  GROUP_HEADER h = *pNewGroup;
  h.u8Status = WAYPOINT_STATUS_GROUP_HEADER;
  (void)bWrite(pData, id, &h);
  return id;
}

BOOLEAN T_NAV_GROUP_DATA_bModifyGroupEX(NAV_DATA_SPACE* pData, U16 indexGroup, const GROUP_HEADER* pGroup) {
  if (pData == nullptr) return T_NAV_GROUP_DATA_bModifyGroup(indexGroup, pGroup);
  const NAV_DATA_LOCK lock;
  return bWrite(pData, indexGroup, pGroup);
}

BOOLEAN T_NAV_GROUP_DATA_bDeleteGroupEX(NAV_DATA_SPACE* pData, U16 indexGroup) {
  if (pData == nullptr) return T_NAV_GROUP_DATA_bDeleteGroup(indexGroup);
  const NAV_DATA_LOCK lock;
  if (pHeader(pData, indexGroup) == nullptr) return FALSE;
  vStartWalk(indexGroup);
  U32 nWork = 0, nDone = 0;
  s_au16Work[nWork++] = indexGroup;
  while (nDone < nWork) {  // collects every sub-group first, then frees them
    const GROUP_HEADER* pGroup = pHeader(pData, s_au16Work[nDone++]);
    if (pGroup == nullptr) continue;
    (void)eForEachBody(pData, pGroup->u16FirstBodyIndex, [&](U16, const GROUP_BODY* pB) -> BOOLEAN {
      for (U16 e : pB->u16Item) {
        if (T_NAV_GROUP_bIsPlainGroupId(e) && pHeader(pData, e) != nullptr && T_NAV_GROUP_bWalkAdd(&s_SpaceHeaders, e)) {
          s_au16Work[nWork++] = e;
        }
      }
      return TRUE;
    });
  }
  for (U32 i = nWork; i-- > 0;) T_NAV_vFreeGroupSlotEX(pData, s_au16Work[i]);
  return TRUE;
}

// ---- links ----

BOOLEAN T_NAV_GROUP_DATA_bAddLinkEX(NAV_DATA_SPACE* pData, U16 indexGroup, U16 indexLinkToAdd) {
  if (pData == nullptr) return T_NAV_GROUP_DATA_bAddLink(indexGroup, indexLinkToAdd);
  if (!T_NAV_GROUP_bIsPlainGroupId(indexGroup)) {
    return bRouteItem(indexGroup) ? T_NAV_GROUP_DATA_bRouteAddLinkEX(pData, indexGroup, indexLinkToAdd) : FALSE;
  }
  const NAV_DATA_LOCK lock;
  const GROUP_HEADER* pGroup = pHeader(pData, indexGroup);
  if (pGroup == nullptr || indexLinkToAdd == NAV_NO_ID) return FALSE;
  const BOOLEAN bRoot = bIsSpaceRoot(pData, indexGroup);
  U16 u16Start = pGroup->u16FirstBodyIndex;
  if (bRoot && T_NAV_bIsNotSharedLinkEX(pData, indexLinkToAdd) && pBody(pData, NAV_GROUP_ID_SLOT_2999) != nullptr) {
    u16Start = NAV_GROUP_ID_SLOT_2999;
  }
  T_NAV_GROUP_vWalkReset(&s_SpaceBodies, NAV_NO_ID);
  U16 u16Last = NAV_NO_ID, u16EmptyBody = NAV_NO_ID;
  U32 u32EmptyEntry = 0;
  for (U16 id = u16Start; id != NAV_NO_ID;) {
    GROUP_BODY* p = pBody(pData, id);
    if (p == nullptr || !T_NAV_GROUP_bWalkAdd(&s_SpaceBodies, id)) break;
    u16Last = id;
    for (U32 i = 0; i < GROUP_BODY_ITEMS; ++i) {
      if (p->u16Item[i] == indexLinkToAdd) return FALSE;
      if (p->u16Item[i] == NAV_NO_ID && u16EmptyBody == NAV_NO_ID) {
        u16EmptyBody = id;
        u32EmptyEntry = i;
      }
    }
    const U16 u16Next = p->u16NextIndex;
    if (u16Next == NAV_NO_ID || u16Next == NAV_GROUP_ID_SLOT_2999) break;
    if (pBody(pData, u16Next) == nullptr || T_NAV_GROUP_bWalkHas(&s_SpaceBodies, u16Next)) {
      p->u16NextIndex = NAV_NO_ID;  // a damaged link is cut here
      break;
    }
    id = u16Next;
  }
  if (u16EmptyBody != NAV_NO_ID) {
    GROUP_BODY* p = pBody(pData, u16EmptyBody);
    p->u16Item[u32EmptyEntry] = indexLinkToAdd;
    return TRUE;
  }
  const BOOLEAN bNotShared = u16Last == NAV_GROUP_ID_SLOT_2999 ? TRUE
                             : u16Last != NAV_NO_ID           ? static_cast<BOOLEAN>(pBody(pData, u16Last)->bWpNotShared)
                                                              : static_cast<BOOLEAN>(pGroup->bWpNotShared);
  const U16 u16New = T_NAV_nAllocGroupSlotEX(pData, bNotShared);
  if (u16New == NAV_NO_ID) return FALSE;
  GROUP_BODY body = T_NAV_GROUP_sEmptyBody(bNotShared, (bRoot && !bNotShared) ? NAV_GROUP_ID_SLOT_2999 : NAV_NO_ID);
  body.u16Item[0] = indexLinkToAdd;
  (void)bWrite(pData, u16New, &body);
  if (u16Last == NAV_NO_ID) {
    pHeader(pData, indexGroup)->u16FirstBodyIndex = u16New;
  } else {
    pBody(pData, u16Last)->u16NextIndex = u16New;
  }
  return TRUE;
}

BOOLEAN T_NAV_GROUP_DATA_bRouteAddLinkEX(NAV_DATA_SPACE* pData, U16 indexRoute, U16 indexWaypointToAdd) {
  if (pData == nullptr) return T_NAV_GROUP_DATA_bRouteAddLink(indexRoute, indexWaypointToAdd);
  const NAV_DATA_LOCK lock;
  ROUTE* pRoute = pRouteOf(pData, indexRoute);
  if (pRoute == nullptr || !bSlotId(indexWaypointToAdd)) return FALSE;
  const U32 n = std::min<U32>(pRoute->nCount, NAV_ROUTE_POINTS);
  if (n >= NAV_ROUTE_POINTS || std::find(pRoute->anWaypoint, pRoute->anWaypoint + n, indexWaypointToAdd) !=
                                   pRoute->anWaypoint + n) {
    return FALSE;
  }
  pRoute->anWaypoint[n] = indexWaypointToAdd;
  pRoute->nCount = n + 1;
  return TRUE;
}

BOOLEAN T_NAV_GROUP_DATA_bRouteRemoveLinkEX(NAV_DATA_SPACE* pData, U16 indexRoute, U16 indexWaypointToRemove) {
  if (pData == nullptr) return T_NAV_GROUP_DATA_bRouteRemoveLink(indexRoute, indexWaypointToRemove);
  ROUTE* pRoute = pRouteOf(pData, indexRoute);
  if (pRoute == nullptr) return FALSE;
  const U32 n = std::min<U32>(pRoute->nCount, NAV_ROUTE_POINTS);
  U16* pEnd = pRoute->anWaypoint + n;
  U16* pAt = std::find(pRoute->anWaypoint, pEnd, indexWaypointToRemove);
  if (pAt == pEnd) return FALSE;
  std::copy(pAt + 1, pEnd, pAt);
  *(pEnd - 1) = 0;
  pRoute->nCount = n - 1;
  return TRUE;
}

BOOLEAN T_NAV_GROUP_DATA_bRemoveLinkEX(NAV_DATA_SPACE* pData, U16 indexGroup, U16 indexLinkToRemove) {
  if (pData == nullptr) return T_NAV_GROUP_DATA_bRemoveLink(indexGroup, indexLinkToRemove);
  if (bRouteItem(indexGroup)) return T_NAV_GROUP_DATA_bRouteRemoveLinkEX(pData, indexGroup, indexLinkToRemove);
  if (!T_NAV_GROUP_bIsPlainGroupId(indexGroup)) return FALSE;
  const NAV_DATA_LOCK lock;
  GROUP_HEADER* pGroup = pHeader(pData, indexGroup);
  if (pGroup == nullptr || indexLinkToRemove == NAV_NO_ID) return FALSE;
  T_NAV_GROUP_vWalkReset(&s_SpaceBodies, NAV_NO_ID);
  U16 u16Previous = NAV_NO_ID;
  BOOLEAN bRemoved = FALSE;
  (void)eForEachBody(pData, pGroup->u16FirstBodyIndex, [&](U16 id, GROUP_BODY* p) -> BOOLEAN {
    U16* pAt = std::find(std::begin(p->u16Item), std::end(p->u16Item), indexLinkToRemove);
    if (pAt == std::end(p->u16Item)) {
      u16Previous = id;
      return TRUE;
    }
    *pAt = NAV_NO_ID;
    bRemoved = TRUE;
    if (T_NAV_GROUP_bBodyEmpty(p)) {
      if (u16Previous == NAV_NO_ID) {
        pGroup->u16FirstBodyIndex = p->u16NextIndex;
      } else {
        pBody(pData, u16Previous)->u16NextIndex = p->u16NextIndex;
      }
      T_NAV_vFreeGroupSlotEX(pData, u16PlainGroupId(id));
    }
    return FALSE;
  });
  return bRemoved;
}

BOOLEAN T_NAV_GROUP_DATA_bReplaceLinkEX(NAV_DATA_SPACE* pData, U16 indexGroup, U16 indexLinkToRemove,
                                        U16 indexLinkToAdd) {
  if (pData == nullptr) return T_NAV_GROUP_DATA_bReplaceLink(indexGroup, indexLinkToRemove, indexLinkToAdd);
  const NAV_DATA_LOCK lock;
  const GROUP_HEADER* pGroup = pHeader(pData, indexGroup);
  if (pGroup == nullptr) return FALSE;
  T_NAV_GROUP_vWalkReset(&s_SpaceBodies, NAV_NO_ID);
  BOOLEAN bReplaced = FALSE;
  (void)eForEachBody(pData, pGroup->u16FirstBodyIndex, [&](U16, GROUP_BODY* p) -> BOOLEAN {
    U16* pAt = std::find(std::begin(p->u16Item), std::end(p->u16Item), indexLinkToRemove);
    if (pAt == std::end(p->u16Item)) return TRUE;
    *pAt = indexLinkToAdd;
    bReplaced = TRUE;
    return FALSE;
  });
  return bReplaced;
}

// ---- collection and check ----

void T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(NAV_DATA_SPACE* pData, U16 groupID) {
  if (pData == nullptr) {
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(groupID);
    return;
  }
  if (groupID == NAV_NO_ID) return;
  const NAV_DATA_LOCK lock;
  const U16 u16Root = T_NAV_vGetRootGroupIDEx(pData);
  if (s_bMarksInUse || u16Root == NAV_NO_ID || (groupID != u16Root && groupID != s_IdRootGroup)) return;
  s_bMarksInUse = TRUE;
  vCountTree(pData, u16Root, FALSE);
  const U32 nSlots = std::min<U32>(pData->u16WaypointCount, NAV_WAYPOINT_SLOTS);
  for (U32 s = 0; pData->pWaypoint != nullptr && s < nSlots; ++s) {
    if (pData->pWaypoint[s].u8Status != WAYPOINT_STATUS_FREE && s_Marks.au16Slot[s] == 0) {
      (void)T_NAV_bDeleteWaypointEX(pData, s, FALSE);
    }
  }
  for (U16 n = 0; n < NAV_ROUTES; ++n) {
    const ROUTE* p = T_NAV_pGetRouteEX(pData, n);
    if (p != nullptr && T_NAV_TWR_bIsRouteUsed(p) && s_Marks.au16Route[n] == 0) (void)T_NAV_bDeleteRouteEX(pData, n, FALSE);
  }
  for (U16 n = 0; n < NAV_TRACKS; ++n) {
    const TRACK_HEADER* p = T_NAV_pGetTrackHeaderEX(pData, n);
    if (p != nullptr && p->u16Count != 0 && s_Marks.au16Track[n] == 0) T_NAV_vDeleteTrackEX(pData, n, FALSE);
  }
  for (U16 n = 0; n < NAV_WAKELINES; ++n) {
    const WAKELINE_HEADER* p = T_NAV_pGetWakelineHeaderEX(pData, n);
    if (p != nullptr && p->nCount != 0 && s_Marks.au16Wakeline[n] == 0) T_NAV_vDeleteWakelineEX(pData, n, FALSE);
  }
  s_bMarksInUse = FALSE;
}

BOOLEAN T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(const NAV_DATA_SPACE* pData, U16 groupID) {
  const U16 u16Root = pData != nullptr ? T_NAV_vGetRootGroupIDEx(pData) : s_IdRootGroup;
  if (groupID == NAV_NO_ID) return u16Root == NAV_NO_ID ? TRUE : FALSE;
  const NAV_DATA_LOCK lock;
  BOOLEAN bPassed = FALSE;  // set by the first member that passes its test, for this call only
  BOOLEAN bFault = FALSE;
  vStartWalk(groupID);
  U32 nWork = 0;
  s_au16Work[nWork++] = groupID;
  while (nWork > 0 && !bFault) {
    const GROUP_HEADER* pGroup = pHeader(pData, s_au16Work[--nWork]);
    if (pGroup == nullptr) continue;
    const CHAIN_END e = eForEachBody(pData, pGroup->u16FirstBodyIndex, [&](U16, const GROUP_BODY* pB) -> BOOLEAN {
      for (U16 m : pB->u16Item) {
        if (T_NAV_TWR_bIsWaypointId(m)) {
          const WAYPOINT* pW = T_NAV_pGetWaypointEX(pData, m);
          if (pW == nullptr || !T_NAV_TWR_bIsWaypointStatus(pW->u8Status)) return (bFault = TRUE, FALSE);
          bPassed = TRUE;
        } else if (T_NAV_GROUP_bIsPlainGroupId(m)) {
          if (pHeader(pData, m) == nullptr || !T_NAV_GROUP_bWalkAdd(&s_SpaceHeaders, m)) return (bFault = TRUE, FALSE);
          s_au16Work[nWork++] = m;
          bPassed = TRUE;
        } else if (bRouteItem(m)) {
          const ROUTE* pR = pRouteOf(pData, m);
          if (pR == nullptr || pR->nCount > NAV_ROUTE_POINTS || pR->u32DateTime == 0) return (bFault = TRUE, FALSE);
          for (U32 j = 0; j < pR->nCount; ++j) {
            const U16 u16Point = pR->anWaypoint[j];
            const WAYPOINT* pW = T_NAV_TWR_bIsWaypointId(u16Point) ? T_NAV_pGetWaypointEX(pData, u16Point) : nullptr;
            if (pW == nullptr || !T_NAV_TWR_bIsWaypointStatus(pW->u8Status)) return (bFault = TRUE, FALSE);
            bPassed = TRUE;
          }
        }
      }
      return TRUE;
    });
    if (e == CHAIN_END::BROKEN) bFault = TRUE;
  }
  return (bFault || !bPassed) ? FALSE : TRUE;
}

// ---- into the unit ----

void T_NAV_GROUP_DATA_vScanGroupForAddLinkIndependentNavData(U16 groupID, NAV_DATA_SPACE* pDataForAdd) {
  NAV_DATA_SPACE* pData = pDataForAdd;
  if (groupID == NAV_NO_ID || pData == nullptr || pData->pWaypoint == nullptr) return;
  const NAV_DATA_LOCK lock;
  const U16 u16SpaceRoot = T_NAV_vGetRootGroupIDEx(pData);
  if (s_bMarksInUse || (groupID != s_IdRootGroup && groupID != u16SpaceRoot)) return;
  s_bMarksInUse = TRUE;
  vCountTree(pData, u16SpaceRoot, TRUE);
  const U16 u16UnitRoot = T_NAV_GROUP_DATA_nGetRootGroup();
  std::fill(std::begin(s_au16UnitWaypoint), std::end(s_au16UnitWaypoint), NAV_NO_ID);
  const U32 nSlots = std::min<U32>(pData->u16WaypointCount, NAV_WAYPOINT_SLOTS);
  for (U32 s = 0; s < nSlots; ++s) {
    const WAYPOINT& w = pData->pWaypoint[s];
    if (s_Marks.au16Slot[s] != 0 || !bSavedOrMob(&w)) continue;
    WAYPOINT copy = T_NAV_DATA_sWaypointCopy(w);
    const U16 id = T_NAV_nAddWaypoint(&copy, FALSE);
    s_au16UnitWaypoint[s] = id;
    if (id != NAV_NO_ID) (void)T_NAV_GROUP_DATA_bAddLink(u16UnitRoot, id);
  }
  for (U16 n = 0; n < NAV_ROUTES; ++n) {
    const ROUTE* pR = T_NAV_pGetRouteEX(pData, n);
    if (pR == nullptr || s_Marks.au16Route[n] != 0 || pR->nCount < 1 || pR->nCount > NAV_ROUTE_POINTS ||
        pR->u32DateTime == 0) {
      continue;
    }
    ROUTE copy{};
    copy.bHide = pR->bHide;
    copy.bRtNotShared = pR->bRtNotShared;
    copy.u32DateTime = pR->u32DateTime;
    std::memcpy(copy.sName, pR->sName, sizeof copy.sName);
    U32 nKept = 0;
    for (U32 j = 0; j < pR->nCount; ++j) {  // the space's points become the unit waypoints they stand for
      const U16 id = u16UnitWaypoint(pData, pR->anWaypoint[j], s_au16UnitWaypoint);
      if (id != NAV_NO_ID) copy.anWaypoint[nKept++] = id;
    }
    copy.nCount = nKept;
    const U16 r = T_NAV_nAddRoute(&copy);
    (void)T_NAV_GROUP_DATA_bAddLink(u16UnitRoot, r == NAV_NO_ID ? NAV_NO_ID : T_NAV_TWR_u16MakeRouteId(r));
    if (r != NAV_NO_ID) (void)T_NAV_bSaveRoute(r, &copy, FALSE);
  }
  s_bMarksInUse = FALSE;
}

BOOLEAN T_NAV_GROUP_DATA_vMergeGroupedNavDataToLocal(NAV_DATA_SPACE* pDataForMerge, const GROUP_HEADER* pGroupHeader,
                                                     U16 u16ParentIndex) {
  const NAV_DATA_LOCK lock;
  return T_NAV_GROUP_DATA_vDoMergeGroupedNavDataToLocal(pDataForMerge, pGroupHeader, u16ParentIndex);
}

BOOLEAN T_NAV_GROUP_DATA_vDoMergeGroupedNavDataToLocal(NAV_DATA_SPACE* pDataForMerge,
                                                       const GROUP_HEADER* pGroupHeader, U16 u16ParentIndex) {
  NAV_DATA_SPACE* pData = pDataForMerge;
  if (pData == nullptr || pData->pWaypoint == nullptr || pGroupHeader == nullptr || pGroupHeader->bWpNotShared ||
      pGroupHeader->u16FirstBodyIndex == NAV_NO_ID) {
    return TRUE;
  }
  const NAV_DATA_LOCK lock;
  const U16 u16Self = u16IdOfSlotPointer(pData, pGroupHeader);
  if (s_u32MergeDepth == 0) vStartWalk(u16Self);
  if (s_u32MergeDepth > 0 && (u16Self == NAV_NO_ID || !T_NAV_GROUP_bWalkAdd(&s_SpaceHeaders, u16Self))) return TRUE;
  if (s_u32MergeDepth >= MERGE_MAX_DEPTH) return TRUE;
  ++s_u32MergeDepth;
  BOOLEAN bOk = TRUE;
  (void)eForEachBody(pData, pGroupHeader->u16FirstBodyIndex, [&](U16, const GROUP_BODY* pB) -> BOOLEAN {
    const GROUP_BODY body = *pB;  // the unit's adds below cannot change the space, but a copy keeps the walk simple
    for (U16 m : body.u16Item) {
      if (bSlotId(m)) {
        const WAYPOINT* pW = T_NAV_pGetWaypointEX(pData, m);
        if (!bSavedOrMob(pW) || pW->bWpNotShared) continue;
        WAYPOINT copy = T_NAV_DATA_sWaypointCopy(*pW);
        if (T_NAV_TWR_u16FindWaypoint(&copy) != NAV_NO_ID) continue;
        const U16 id = T_NAV_nAddWaypoint(&copy, FALSE);
        if (id == NAV_NO_ID) return (bOk = FALSE, FALSE);
        (void)T_NAV_GROUP_DATA_bAddLink(u16ParentIndex, id);
      } else if (T_NAV_GROUP_bIsPlainGroupId(m)) {
        const GROUP_HEADER* pG = pHeader(pData, m);
        if (pG == nullptr || pG->bWpNotShared) continue;
        U16 u16Target = T_NAV_u16FindInGroup(FIND_GROUPHEADER_IN_GROUP, pG, u16ParentIndex);
        if (u16Target == NAV_NO_ID) {
          GROUP_HEADER h = T_NAV_GROUP_DATA_sMakeHeader(FALSE, u16ParentIndex, "");
          h.bHide = pG->bHide;
          h.u8Icon = pG->u8Icon;
          h.u32DateTime = pG->u32DateTime;
          std::memcpy(h.sName, pG->sName, sizeof h.sName);
          u16Target = T_NAV_GROUP_DATA_nNewGroup(&h);
          if (u16Target == NAV_NO_ID) return (bOk = FALSE, FALSE);
          (void)T_NAV_GROUP_DATA_bAddLink(u16ParentIndex, u16Target);
        }
        if (!T_NAV_GROUP_DATA_vDoMergeGroupedNavDataToLocal(pData, pG, u16Target)) return (bOk = FALSE, FALSE);
      } else if (bRouteItem(m)) {
        const ROUTE* pR = pRouteOf(pData, m);
        if (pR == nullptr || pR->bRtNotShared || pR->u32DateTime == 0 || pR->nCount > NAV_ROUTE_POINTS) continue;
        if (T_NAV_u16FindRouteEx(pR, pData) != NAV_NO_ID) continue;
        ROUTE fresh{};
        fresh.bHide = pR->bHide;
        fresh.u32DateTime = pR->u32DateTime;
        std::memcpy(fresh.sName, pR->sName, sizeof fresh.sName);
        const U16 r = T_NAV_nAddRoute(&fresh);
        if (r == NAV_NO_ID) return (bOk = FALSE, FALSE);
        const U16 u16RouteId = T_NAV_TWR_u16MakeRouteId(r);
        if (!T_NAV_GROUP_DATA_bAddLink(u16ParentIndex, u16RouteId)) continue;
        for (U32 j = 0; j < pR->nCount; ++j) {
          if (!bSlotId(pR->anWaypoint[j]) || !bSavedOrMob(T_NAV_pGetWaypointEX(pData, pR->anWaypoint[j]))) continue;
          const U16 id = u16UnitWaypoint(pData, pR->anWaypoint[j], nullptr);
          if (id == NAV_NO_ID) return (bOk = FALSE, FALSE);
          (void)T_NAV_GROUP_DATA_bAddLink(u16RouteId, id);
        }
        if (const ROUTE* pNow = T_NAV_pGetRoute(r)) {
          ROUTE stored = *pNow;  // the points the links entered
          (void)T_NAV_bSaveRoute(r, &stored, FALSE);
        }
      } else if (T_NAV_TWR_bIsTrackId(m) && !T_NAV_GROUP_bIsOwnTrackId(m)) {
        (void)T_NAV_GROUP_DATA_bAddLink(u16ParentIndex, m);
      }
    }
    return TRUE;
  });
  --s_u32MergeDepth;
  return bOk;
}
