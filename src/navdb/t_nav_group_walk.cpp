// The group tree's queries and small state: the root, the default group and
// the unit id; item validity; membership and visibility walks; the body-walk
// test; the autopilot's deletion lists. The walks of the whole tree go depth
// first with an explicit stack of {group, body, next entry} frames: a group
// already on the current path is not entered again, so a group that holds
// itself, directly or not, cannot make the walk loop, and the depth never
// exceeds the 3,000 slots. Every group, body, entry and route point visited
// counts one step; past 99,999 steps a walk gives up.
#include <algorithm>
#include <iterator>
#include <cstring>

#include "autopilot/u_pivora_standin.h"
#include "generated/keys/g_keys_navdb.h"
#include "navdb/t_nav_group_int.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"

U16 s_au16Waypoints2Delete[NAV_WAYPOINT_SLOTS];
U16 s_u16WaypointsDeleted;
U16 s_au16Wakelines2Delete[NAV_WAKELINES];
U16 s_u16WakelinesDeleted;

namespace {

constexpr U32 WALK_STEP_LIMIT = 99999;

struct FRAME {
  U16 u16Group;
  U16 u16Body;
  U32 u32Entry;
};

// What a tree walk does at each entry; answering TRUE ends the walk.
enum class WALK_KIND { MEMBER, VISIBLE, UNIT_ID };

struct TREE_WALK {
  WALK_KIND eKind;
  U16 u16Item;        // MEMBER, VISIBLE: the item looked for
  U16 u16NewUnitId;   // UNIT_ID
  U32* pu32Steps;
  BOOLEAN bGaveUp;
};

BOOLEAN bStep(TREE_WALK* pWalk) {
  if (++*pWalk->pu32Steps > WALK_STEP_LIMIT) pWalk->bGaveUp = TRUE;
  return pWalk->bGaveUp ? FALSE : TRUE;
}

// Searches a route's points for the item; TRUE when found.
BOOLEAN bRouteHolds(TREE_WALK* pWalk, U16 u16Route) {
  const ROUTE* pRoute = T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(u16Route)));
  if (pRoute == nullptr || !T_NAV_TWR_bIsRouteUsed(pRoute)) return FALSE;
  if (pWalk->eKind == WALK_KIND::VISIBLE && pRoute->bHide) return FALSE;
  for (U32 i = 0; i < T_NAV_TWR_u32RoutePoints(pRoute); ++i) {
    if (!bStep(pWalk)) return FALSE;
    if (pRoute->anWaypoint[i] == pWalk->u16Item) return TRUE;
  }
  return FALSE;
}

// Visits one entry of a body; TRUE ends the walk with success. A sub-group
// to enter goes to *pu16Enter.
BOOLEAN bVisitEntry(TREE_WALK* pWalk, U16 u16Body, U32 u32Entry, U16* pu16Enter) {
  GROUP_BODY* pBody = T_NAV_GROUP_pBody(u16Body);
  const U16 e = pBody->u16Item[u32Entry];
  if (pWalk->eKind == WALK_KIND::UNIT_ID) {
    if (T_NAV_GROUP_bIsOwnTrackId(e)) {
      GROUP_BODY body = *pBody;
      body.u16Item[u32Entry] = T_NAV_TWR_u16MakeTrackId(pWalk->u16NewUnitId, T_NAV_TWR_u32TrackIndex(e));
      T_NAV_GROUP_vWrite(u16Body, &body);
    }
  } else {
    if (e == pWalk->u16Item) return TRUE;
    const U16 X = pWalk->u16Item;
    if ((X & 0xC000u) == 0 && T_NAV_TWR_u32IdSlot(X) < NAV_WAYPOINT_SLOTS && T_NAV_TWR_bIsRouteId(e) &&
        bRouteHolds(pWalk, e)) {
      return TRUE;
    }
  }
  if (T_NAV_GROUP_bIsPlainGroupId(e)) *pu16Enter = e;
  return FALSE;
}

// The walk from one group; TRUE when an entry answered, FALSE when the tree
// was walked (or the walk gave up, pWalk->bGaveUp).
BOOLEAN bWalkTree(TREE_WALK* pWalk, U16 u16Top) {
  static FRAME s_aStack[NAV_WAYPOINT_SLOTS];  // under the lock
  static BOOLEAN s_abOnPath[NAV_WAYPOINT_SLOTS];
  U32 nDepth = 0;
  auto bEnter = [&](U16 u16Group) {
    if (!bStep(pWalk)) return FALSE;
    const GROUP_HEADER* pHeader = T_NAV_GROUP_pHeader(u16Group);
    if (pHeader == nullptr) return TRUE;
    if (pWalk->eKind == WALK_KIND::VISIBLE && pHeader->bHide) return TRUE;
    const U32 u32Slot = T_NAV_GROUP_u32Slot(u16Group);
    if (s_abOnPath[u32Slot]) return TRUE;  // a group that holds itself
    s_abOnPath[u32Slot] = TRUE;
    s_aStack[nDepth++] = FRAME{u16Group, pHeader->u16FirstBodyIndex, 0};
    return TRUE;
  };
  BOOLEAN bFound = FALSE;
  if (bEnter(u16Top)) {
    while (nDepth > 0 && !bFound && !pWalk->bGaveUp) {
      FRAME& f = s_aStack[nDepth - 1];
      const GROUP_BODY* pBody = T_NAV_GROUP_pBody(f.u16Body);
      if (pBody == nullptr) {
        s_abOnPath[T_NAV_GROUP_u32Slot(f.u16Group)] = FALSE;
        --nDepth;
        continue;
      }
      if (f.u32Entry == 0 && !bStep(pWalk)) break;
      if (f.u32Entry == GROUP_BODY_ITEMS) {
        f.u16Body = pBody->u16NextIndex;
        f.u32Entry = 0;
        continue;
      }
      const U32 u32Entry = f.u32Entry++;
      if (!bStep(pWalk)) break;
      U16 u16Enter = NAV_NO_ID;
      bFound = bVisitEntry(pWalk, f.u16Body, u32Entry, &u16Enter);
      if (!bFound && u16Enter != NAV_NO_ID) (void)bEnter(u16Enter);
    }
  }
  while (nDepth > 0) s_abOnPath[T_NAV_GROUP_u32Slot(s_aStack[--nDepth].u16Group)] = FALSE;
  return bFound;
}

BOOLEAN bIsRouteIndex(U16 id) { return (T_NAV_TWR_bIsRouteId(id) && T_NAV_TWR_u32RouteIndex(id) < NAV_ROUTES) ? TRUE : FALSE; }

BOOLEAN bNamed(const char* pc, size_t n) { return (n > 0 && pc[0] != '\0') ? TRUE : FALSE; }

}  // namespace

// ---- root, default group, unit id ----

U16 T_NAV_GROUP_DATA_nGetRootGroup() { return s_IdRootGroup; }
U16 T_NAV_GROUP_DATA_vGetRootGroupIndex() { return s_IdRootGroup; }
U16 T_NAV_GROUP_DATA_nGetDefaultGroup() { return s_DefaultGroupID; }
U16 T_NAV_GROUP_DATA_u16Getu7UnitID() { return s_u7UnitID; }

BOOLEAN T_NAV_GROUP_DATA_bSetDefaultGroup(U16 groupID) {
  // Only a header can hold members: a body or reserved slot is refused.
  if (!T_NAV_GROUP_bIsPlainGroupId(groupID) || T_NAV_GROUP_pHeader(groupID) == nullptr) return FALSE;
  s_DefaultGroupID = groupID;
  (void)H_DATABASE_bUpdateValueU32(KEY_SNDG, groupID, P_NORMAL);
  return TRUE;
}

BOOLEAN T_NAV_GROUP_DATA_bChangeu7UnitID(U16 u7UnitID) {
  if ((u7UnitID & ~NAV_UNIT_ID_MASK) != 0) return FALSE;
  const NAV_DATA_LOCK lock;
  if (s_IdRootGroup == NAV_NO_ID) return FALSE;
  U32 u32Steps = 0;
  TREE_WALK walk{WALK_KIND::UNIT_ID, NAV_NO_ID, u7UnitID, &u32Steps, FALSE};
  (void)bWalkTree(&walk, s_IdRootGroup);
  s_u7UnitID = u7UnitID;
  (void)H_DATABASE_bUpdateValueU32(KEY_SUID, u7UnitID, P_NORMAL);
  return walk.bGaveUp ? FALSE : TRUE;
}

// ---- queries ----

BOOLEAN T_NAV_GROUP_DATA_bIsValidGroupNavData(U16 X) {
  if (X == NAV_NO_ID) return FALSE;
  if ((X & 0xC000u) == 0) {
    if (T_NAV_TWR_u32IdSlot(X) >= NAV_WAYPOINT_SLOTS) return FALSE;
    const WAYPOINT* p = T_NAV_pGetWaypoint(X);
    return (T_NAV_TWR_bIsWaypointStatus(p->u8Status) && p->u32DateTime != 0) ? TRUE : FALSE;
  }
  if (T_NAV_GROUP_bIsPlainGroupId(X)) {
    const U8 u8 = s_Waypoint[0][X & 0x3FFFu].u8Status;
    return (u8 == WAYPOINT_STATUS_GROUP_HEADER || u8 == WAYPOINT_STATUS_GROUP_BODY) ? TRUE : FALSE;
  }
  if (bIsRouteIndex(X)) {
    const ROUTE* p = T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(X)));
    return (p->nCount <= NAV_ROUTE_POINTS && p->u32DateTime != 0) ? TRUE : FALSE;
  }
  if (T_NAV_TWR_bIsTrackId(X)) {
    if (!T_NAV_GROUP_bIsOwnTrackId(X)) return TRUE;
    const TRACK_HEADER* p = T_NAV_pGetTrackHeader(static_cast<U16>(T_NAV_TWR_u32TrackIndex(X)));
    return (p->u32DateTime != 0 && bNamed(p->sName, sizeof p->sName)) ? TRUE : FALSE;
  }
  if (T_NAV_TWR_bIsWakelineId(X)) {
    const WAKELINE_HEADER* p = T_NAV_pGetWakelineHeader(static_cast<U16>(T_NAV_TWR_u32WakelineIndex(X)));
    return (p->u32DateTime != 0 && bNamed(p->sName, sizeof p->sName)) ? TRUE : FALSE;
  }
  return FALSE;
}

BOOLEAN T_NAV_GROUP_DATA_bIsInGroup(U16 uidGroup, U16 uidItemToCheck, U32* pu32InfiniteLoopDetectCnt) {
  U32 u32Own = 0;
  TREE_WALK walk{WALK_KIND::MEMBER, uidItemToCheck, 0,
                 pu32InfiniteLoopDetectCnt != nullptr ? pu32InfiniteLoopDetectCnt : &u32Own, FALSE};
  const NAV_DATA_LOCK lock;
  return bWalkTree(&walk, uidGroup);
}

BOOLEAN T_NAV_GROUP_DATA_bIsInVisibleGroup(U16 uidGroup, U16 uidItemToCheck, U32* pu32InfiniteLoopDetectCnt) {
  U32 u32Own = 0;
  TREE_WALK walk{WALK_KIND::VISIBLE, uidItemToCheck, 0,
                 pu32InfiniteLoopDetectCnt != nullptr ? pu32InfiniteLoopDetectCnt : &u32Own, FALSE};
  const NAV_DATA_LOCK lock;
  return bWalkTree(&walk, uidGroup);
}

BOOLEAN T_NAV_GROUP_DATA_bIsInAnyGroup(U16 indexWaypoint) {
  if (s_IdRootGroup == NAV_NO_ID) return FALSE;
  U32 u32Steps = 0;
  return T_NAV_GROUP_DATA_bIsInGroup(s_IdRootGroup, indexWaypoint, &u32Steps);
}

BOOLEAN T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(U16 indexWaypoint) {
  if (s_IdRootGroup == NAV_NO_ID) return FALSE;
  U32 u32Steps = 0;
  return T_NAV_GROUP_DATA_bIsInVisibleGroup(s_IdRootGroup, indexWaypoint, &u32Steps);
}

BOOLEAN T_NAV_GROUP_DATA_bIsUniqueLinkedGroupBodyEX(const NAV_DATA_SPACE* pData, U16 groupBody) {
  if (groupBody == NAV_NO_ID) return TRUE;
  const U32 u32Slot = T_NAV_GROUP_u32Slot(groupBody);
  if (u32Slot >= NAV_WAYPOINT_SLOTS) return FALSE;
  const WAYPOINT* p = nullptr;
  if (pData == nullptr) {
    p = &s_Waypoint[0][u32Slot];
  } else if (pData->pWaypoint != nullptr && u32Slot <= pData->u16WaypointCount) {
    p = &pData->pWaypoint[u32Slot];
  } else {
    return groupBody == NAV_GROUP_ID_SLOT_2999 ? TRUE : FALSE;
  }
  if (p->u8Status != WAYPOINT_STATUS_GROUP_BODY) return FALSE;
  return T_NAV_GROUP_bWalkAdd(&s_GroupBodyList, groupBody);
}

// ---- the autopilot's lists ----

void T_NAV_GROUP_vInitPivoraDeleteData() {
  std::fill(std::begin(s_au16Waypoints2Delete), std::end(s_au16Waypoints2Delete), 0);
  std::fill(std::begin(s_au16Wakelines2Delete), std::end(s_au16Wakelines2Delete), 0);
  s_u16WaypointsDeleted = s_u16WakelinesDeleted = 0;
}

void T_NAV_GROUP_vSendNavDataBeingDeletedToPivora() {
  if (s_u16WaypointsDeleted == 0 && s_u16WakelinesDeleted == 0) return;
  auto pu16Copy = [](const U16* pu16, U16 n) -> U16* {
    if (n == 0) return nullptr;
    auto* p = static_cast<U16*>(H_MEMORY_pvMalloc(n * 2u));
    std::copy(pu16, pu16 + n, p);
    return p;
  };
  U_PIVORA_vDeleteWptsWklns(s_u16WaypointsDeleted, pu16Copy(s_au16Waypoints2Delete, s_u16WaypointsDeleted),
                            s_u16WakelinesDeleted, pu16Copy(s_au16Wakelines2Delete, s_u16WakelinesDeleted));
  T_NAV_GROUP_vInitPivoraDeleteData();
}

NAV_PIVORA_DELETE_LISTS T_NAV_GROUP_sPivoraDeleteCounts() {
  return NAV_PIVORA_DELETE_LISTS{s_u16WaypointsDeleted, s_u16WakelinesDeleted};
}

// ---- fixed answers ----

U16 T_NAV_GROUP_DATA_nGetGroupChildList(U16, U16, U16*, U32) { return 0; }
BOOLEAN T_NAV_GROUP_DATA_bRemoveLinks(U16, U16*, U32) { return FALSE; }

void T_NAV_GROUP_DATA_vDisplayGroupNavDataError(const char* pFileName, U32 nLine) {
  log_me("navigation data inconsistent (%s, line %u)", pFileName != nullptr ? pFileName : "", nLine);
}

void T_NAV_GROUP_DATA_vTestReset() {
  const NAV_DATA_LOCK lock;
  s_IdRootGroup = s_DefaultGroupID = NAV_NO_ID;
  s_u7UnitID = 0;
  T_NAV_GROUP_vInitPivoraDeleteData();
  T_NAV_GROUP_vWalkReset(&s_GroupBodyList, NAV_NO_ID);
  T_NAV_GROUP_vWalkReset(&s_GroupHeaderList, NAV_NO_ID);
}
