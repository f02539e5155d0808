// Keeping the group tree whole: the start-up that finds the root or builds a
// new tree, the garbage collection, and the merge of identical items. The
// collection walks the tree from the root depth first (an explicit stack of
// {group, body, next entry} frames), marks every slot, route, track and
// Wakeline it reaches in a 3,150-byte pool block, repairs the links it finds
// broken, merges identical waypoints and routes, and deletes what no group
// reaches. It holds RES_NAV_DATA from start to end, with the per-change
// duplicate and declutter scans switched off; one rescan follows when it
// deleted waypoints.
#include <algorithm>
#include <iterator>
#include <cstring>

#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_navdb.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "navdb/t_nav_group_int.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/version.h"

namespace {

constexpr U32 CHECK_BUFFER_BYTES = NAV_WAYPOINT_SLOTS + NAV_ROUTES + NAV_TRACKS + NAV_WAKELINES;  // 3,150
constexpr U16 UNIT_ID_MAX = 1984;
constexpr U32 UNIT_IDS = 31;
constexpr U32 COLLECTION_RUNS = 4;  // a run that cut a broken chain runs again, a few times at most

U8* s_pCheckBuffer = nullptr;  // non-null while a collection runs
U8* s_pWapointCheckBuffer = nullptr;
U8* s_pRouteCheckBuffer = nullptr;
U8* s_pTrackCheckBuffer = nullptr;
U8* s_pWakelineCheckBuffer = nullptr;
BOOLEAN s_bForceBreakLink = FALSE;

struct GC_FRAME {
  U16 u16Group;
  U16 u16Body;
  U32 u32Entry;
  BOOLEAN bDirty;  // an entry of the body was repaired
};

BOOLEAN bWaypointSlot(U8 u8Status) { return T_NAV_TWR_bIsWaypointStatus(u8Status); }

// The first body of a group as the walk takes it: 0xFFFF when it has none,
// is not a body, or was met already. Only the root's chain may hold 0xCFFF.
U16 u16FirstBody(U16 u16Group, const GROUP_HEADER* pHeader) {
  const U16 u16First = pHeader->u16FirstBodyIndex;
  if (u16First == NAV_NO_ID || (u16First == NAV_GROUP_ID_SLOT_2999 && u16Group != s_IdRootGroup)) return NAV_NO_ID;
  return T_NAV_GROUP_DATA_bIsUniqueLinkedGroupBodyEX(nullptr, u16First) ? u16First : NAV_NO_ID;
}

void vMarkSlot(U16 id) { s_pWapointCheckBuffer[T_NAV_GROUP_u32Slot(id)] = 1; }

// Checks one entry; FALSE when it must be repaired. A sub-group to walk
// goes to *pu16Enter.
BOOLEAN bEntrySound(U16 e, U16* pu16Enter) {
  if ((e & 0xC000u) == 0) {
    if (T_NAV_TWR_u32IdTable(e) != 0) return TRUE;  // a peer's waypoint keeps no own slot alive
    if (e >= NAV_WAYPOINT_SLOTS) return FALSE;
    const WAYPOINT& w = s_Waypoint[0][e];
    if (!bWaypointSlot(w.u8Status) || w.u32DateTime == 0) return FALSE;
    s_pWapointCheckBuffer[e] = 1;
    return TRUE;
  }
  if (T_NAV_GROUP_bIsPlainGroupId(e)) {
    if (T_NAV_GROUP_pHeader(e) == nullptr || !T_NAV_GROUP_bWalkAdd(&s_GroupHeaderList, e)) return FALSE;
    *pu16Enter = e;  // linked twice: the second link found was refused above
    return TRUE;
  }
  if (T_NAV_TWR_bIsRouteId(e) && T_NAV_TWR_u32RouteIndex(e) < NAV_ROUTES) {
    const U32 n = T_NAV_TWR_u32RouteIndex(e);
    const ROUTE& r = s_Route[n];
    if (!T_NAV_TWR_bIsRouteUsed(&r) || r.nCount > NAV_ROUTE_POINTS || r.u32DateTime == 0) return FALSE;
    s_pRouteCheckBuffer[n] = 1;
    BOOLEAN bSound = TRUE;
    for (U32 i = 0; i < r.nCount; ++i) {
      const U16 p = r.anWaypoint[i];
      if (p == NAV_NO_ID || T_NAV_TWR_u32IdTable(p) != 0) continue;
      if (p >= NAV_WAYPOINT_SLOTS || !bWaypointSlot(s_Waypoint[0][p].u8Status)) bSound = FALSE;
      else s_pWapointCheckBuffer[p] = 1;
    }
    return bSound;  // a route through a freed slot loses this link, and goes at the next collection
  }
  if (T_NAV_GROUP_bIsOwnTrackId(e)) s_pTrackCheckBuffer[T_NAV_TWR_u32TrackIndex(e)] = 1;
  else if (T_NAV_TWR_bIsWakelineId(e)) s_pWakelineCheckBuffer[T_NAV_TWR_u32WakelineIndex(e)] = 1;
  return TRUE;
}

// Cuts a chain after the body: the next link becomes 0xFFFF and is written.
void vCut(U16 u16Body) {
  GROUP_BODY body = *T_NAV_GROUP_pBody(u16Body);
  body.u16NextIndex = NAV_NO_ID;
  T_NAV_GROUP_vWrite(u16Body, &body);
  s_bForceBreakLink = TRUE;
}

// The walk from the root: marks what it reaches and repairs broken links.
void vWalkFromRoot() {
  static GC_FRAME s_aStack[NAV_WAYPOINT_SLOTS];  // under the lock
  U32 nDepth = 0;
  const auto vEnter = [&](U16 u16Group) {
    const GROUP_HEADER* pHeader = T_NAV_GROUP_pHeader(u16Group);
    if (pHeader == nullptr || nDepth == NAV_WAYPOINT_SLOTS) return;
    vMarkSlot(u16Group);
    const U16 u16First = u16FirstBody(u16Group, pHeader);
    if (u16First != NAV_NO_ID) vMarkSlot(u16First);
    s_aStack[nDepth++] = GC_FRAME{u16Group, u16First, 0, FALSE};
  };
  vEnter(s_IdRootGroup);
  while (nDepth > 0) {
    GC_FRAME& f = s_aStack[nDepth - 1];
    GROUP_BODY* pBody = f.u16Body != NAV_NO_ID ? T_NAV_GROUP_pBody(f.u16Body) : nullptr;
    if (pBody == nullptr) {
      --nDepth;
      continue;
    }
    // The body's entries in order; a sub-group is walked at once, this body
    // taken up again after it.
    U16 u16Enter = NAV_NO_ID;
    while (f.u32Entry < GROUP_BODY_ITEMS && u16Enter == NAV_NO_ID) {
      const U32 i = f.u32Entry++;
      const U16 e = pBody->u16Item[i];
      if (e == NAV_NO_ID) continue;
      if (!bEntrySound(e, &u16Enter)) {
        pBody->u16Item[i] = NAV_NO_ID;
        f.bDirty = TRUE;
      }
    }
    if (u16Enter != NAV_NO_ID) {
      vEnter(u16Enter);
      continue;
    }
    if (f.bDirty) T_NAV_GROUP_vWrite(f.u16Body, pBody);
    const U16 u16Next = pBody->u16NextIndex;
    const U16 u16Here = f.u16Body;
    f = GC_FRAME{f.u16Group, NAV_NO_ID, 0, FALSE};
    if (u16Next == NAV_NO_ID) continue;
    // Only the root's shared chain may lead into its locked chain.
    const BOOLEAN bBad = (u16Next == u16Here || (u16Next == NAV_GROUP_ID_SLOT_2999 && f.u16Group != s_IdRootGroup) ||
                          !T_NAV_GROUP_DATA_bIsUniqueLinkedGroupBodyEX(nullptr, u16Next))
                             ? TRUE
                             : FALSE;
    if (bBad) {
      vCut(u16Here);
      continue;
    }
    vMarkSlot(u16Next);
    f.u16Body = u16Next;
  }
}

BOOLEAN bSameSlot(U32 a, U32 b) {
  return std::memcmp(&s_Waypoint[0][a], &s_Waypoint[0][b], sizeof(WAYPOINT)) == 0 ? TRUE : FALSE;
}

// After the walk, identical waypoints and routes merge into one. Only slots whose
// hash another slot shares can have an equal twin.
void vMergeDuplicates() {
  static U16 s_au16Twins[NAV_WAYPOINT_SLOTS];  // under the lock
  const U32 nTwins = T_NAV_TWR_u32SlotsWithTwinHash(s_au16Twins);
  const auto bCandidate = [](S32 j) {
    return s_pWapointCheckBuffer[j] && bWaypointSlot(s_Waypoint[0][j].u8Status) && s_WaypointHashTable[j] != 0;
  };
  // Shared: each slot against the later ones, the first of a pair staying.
  const S32 nMaxShare = std::min<S32>(s_nMaxShareWaypointIndex, NAV_WAYPOINT_SLOTS - 1);
  for (U32 t = 0; t < nTwins && s_au16Twins[t] <= nMaxShare; ++t) {
    const S32 j = s_au16Twins[t];
    if (!bCandidate(j)) continue;
    const U16 h = s_WaypointHashTable[j];
    for (U16 k = T_NAV_TWR_u16NextSlotWithHash(h, j); k != NAV_NO_ID && k <= nMaxShare;
         k = T_NAV_TWR_u16NextSlotWithHash(h, k)) {
      if (bWaypointSlot(s_Waypoint[0][k].u8Status) && bSameSlot(j, k)) {
        (void)T_NAV_GROUP_DATA_bRemoveDuplicateItemReference(FALSE, TRUE, j, k);
      }
    }
  }
  // Not shared: from the top down, each slot against the lower ones; slot
  // 2999 takes no part.
  const S32 nMinLock = std::max<S32>(s_nMinLockWaypointIndex, 0);
  for (U32 t = nTwins; t-- > 0;) {
    const S32 j = s_au16Twins[t];
    if (j < nMinLock) break;
    if (j > static_cast<S32>(NAV_WAYPOINT_SLOTS) - 2 || !bCandidate(j)) continue;
    const U16 h = s_WaypointHashTable[j];
    for (U16 k = T_NAV_TWR_u16NextSlotWithHash(h, nMinLock - 1); k != NAV_NO_ID && k < j;
         k = T_NAV_TWR_u16NextSlotWithHash(h, k)) {
      if (bWaypointSlot(s_Waypoint[0][k].u8Status) && bSameSlot(j, k)) {
        (void)T_NAV_GROUP_DATA_bRemoveDuplicateItemReference(TRUE, TRUE, j, k);
      }
    }
  }
  // Equal records have equal hashes: the hash passes over most pairs.
  const auto bSameRoute = [](U32 a, U32 b) {
    return s_RouteHashTable[a] == s_RouteHashTable[b] && T_NAV_TWR_bIsRouteUsed(&s_Route[a]) &&
           std::memcmp(&s_Route[a], &s_Route[b], sizeof(ROUTE)) == 0;
  };
  const S32 nMaxShareRoute = std::min<S32>(s_nMaxShareRouteIndex, NAV_ROUTES - 1);
  for (S32 i = 0; i <= nMaxShareRoute; ++i) {
    for (S32 k = i + 1; s_pRouteCheckBuffer[i] && k <= nMaxShareRoute; ++k) {
      if (bSameRoute(i, k)) {
        (void)T_NAV_GROUP_DATA_bRemoveDuplicateItemReference(FALSE, FALSE, T_NAV_TWR_u16MakeRouteId(i),
                                                             T_NAV_TWR_u16MakeRouteId(k));
      }
    }
  }
  const S32 nMinLockRoute = std::max<S32>(s_nMinLockRouteIndex, 0);
  for (S32 i = NAV_ROUTES - 1; i >= nMinLockRoute; --i) {
    for (S32 k = i - 1; s_pRouteCheckBuffer[i] && k >= nMinLockRoute; --k) {
      if (bSameRoute(i, k)) {
        (void)T_NAV_GROUP_DATA_bRemoveDuplicateItemReference(TRUE, FALSE, T_NAV_TWR_u16MakeRouteId(i),
                                                             T_NAV_TWR_u16MakeRouteId(k));
      }
    }
  }
}

// Last, what the walk did not reach goes (or, with an autopilot link, its
// waypoints and Wakelines go on the autopilot's lists). TRUE when waypoints
// were deleted.
BOOLEAN bDeleteUnreached() {
  BOOLEAN bAutopilot = FALSE;
  if (!H_DATABASE_bFetchBoolean(KEY_KVUF, &bAutopilot)) bAutopilot = FALSE;
  BOOLEAN bWaypointsGone = FALSE;
  for (U32 n = 0; n < NAV_ROUTES; ++n) {
    if (!s_pRouteCheckBuffer[n] && T_NAV_TWR_bIsRouteUsed(&s_Route[n])) (void)T_NAV_bDeleteRoute(n, FALSE);
  }
  for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
    const U8 u8Status = s_Waypoint[0][s].u8Status;
    if (s_pWapointCheckBuffer[s] || u8Status == WAYPOINT_STATUS_FREE || u8Status == WAYPOINT_STATUS_TEMPORARY) continue;
    if (T_NAV_TWR_bIsGroupStatus(u8Status)) {
      // A collected group slot loses its file and hash too: no stale group returns.
      T_NAV_vFreeGroupSlot(T_NAV_TWR_u16MakeGroupId(s));
    } else if (bAutopilot && u8Status == WAYPOINT_STATUS_SAVED) {
      if (s_u16WaypointsDeleted < NAV_WAYPOINT_SLOTS) s_au16Waypoints2Delete[s_u16WaypointsDeleted++] = static_cast<U16>(s);
    } else {
      bWaypointsGone |= T_NAV_bDeleteWaypoint(s, FALSE);
    }
  }
  for (U32 n = 0; n < NAV_TRACKS; ++n) {
    if (!s_pTrackCheckBuffer[n] && s_TrackHeader[n].u16Count != 0) T_NAV_vDeleteTrack(n, FALSE);
  }
  for (U32 n = 0; n < NAV_WAKELINES; ++n) {
    if (s_pWakelineCheckBuffer[n] || s_Wakeline[n].tHeader.nCount == 0) continue;
    if (bAutopilot) {
      if (s_u16WakelinesDeleted < NAV_WAKELINES) s_au16Wakelines2Delete[s_u16WakelinesDeleted++] = static_cast<U16>(n);
    } else {
      (void)T_NAV_bDeleteWakeline(n, FALSE);
      log_me("Delete Wakeline: %d", n);
    }
  }
  return bWaypointsGone;
}

// One collection run; FALSE when the root is missing (nothing is deleted).
BOOLEAN bCollectOnce() {
  if (T_NAV_GROUP_pHeader(s_IdRootGroup) == nullptr) {
    log_me("navigation groups: no root group, nothing collected");
    return FALSE;
  }
  std::memset(s_pCheckBuffer, 0, CHECK_BUFFER_BYTES);
  s_bForceBreakLink = FALSE;
  T_NAV_GROUP_vWalkReset(&s_GroupHeaderList, s_IdRootGroup);
  T_NAV_GROUP_vWalkReset(&s_GroupBodyList, s_IdRootGroup);
  vWalkFromRoot();
  vMergeDuplicates();
  return TRUE;
}

// The root the start-up takes: a header without a parent whose chain leads
// to the locked body 0xCFFF, else the first header without a parent.
U16 u16FindRoot() {
  U16 u16First = NAV_NO_ID;
  for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
    const GROUP_HEADER* p = reinterpret_cast<const GROUP_HEADER*>(&s_Waypoint[0][s]);
    if (p->u8Status != WAYPOINT_STATUS_GROUP_HEADER || p->u16ParentIndex != NAV_NO_ID) continue;
    const U16 id = T_NAV_TWR_u16MakeGroupId(s);
    if (u16First == NAV_NO_ID) u16First = id;
    T_NAV_GROUP_vWalkReset(&s_GroupBodyList, p->u16FirstBodyIndex);
    for (U16 b = p->u16FirstBodyIndex;;) {
      if (b == NAV_GROUP_ID_SLOT_2999) return id;
      const GROUP_BODY* pBody = T_NAV_GROUP_pBody(b);
      if (pBody == nullptr || !T_NAV_GROUP_DATA_bIsUniqueLinkedGroupBodyEX(nullptr, pBody->u16NextIndex)) break;
      if (pBody->u16NextIndex == NAV_NO_ID) break;
      b = pBody->u16NextIndex;
    }
  }
  return u16First;
}

// The default group from SNDG; a value that names no group header becomes
// the root's id.
void vTakeDefaultGroup() {
  U32 u32Default = 0;
  const U16 u16Default = H_KEY_bRead(KEY_SNDG, &u32Default) ? T_NAV_TWR_u16IdFromU32(u32Default) : NAV_NO_ID;
  if (!T_NAV_GROUP_bIsPlainGroupId(u16Default) || T_NAV_GROUP_pHeader(u16Default) == nullptr) {
    (void)H_DATABASE_bUpdateValueU32(KEY_SNDG, s_IdRootGroup, P_NORMAL);
    s_DefaultGroupID = s_IdRootGroup;
  } else {
    s_DefaultGroupID = u16Default;
  }
}

void vRecountPartitions(BOOLEAN bOnlyStatistic) {
  T_NAV_TWR_vStatisticWaypointStore(bOnlyStatistic);
  T_NAV_TWR_vStatisticRouteStore(bOnlyStatistic);
}

}  // namespace

void T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(U16 groupID) {
  if (groupID == NAV_NO_ID) return;
  const NAV_DATA_LOCK lock;
  if (s_pCheckBuffer != nullptr || groupID != s_IdRootGroup) return;  // one collection, from the root
  s_pCheckBuffer = static_cast<U8*>(H_MEMORY_pvMalloc(CHECK_BUFFER_BYTES));
  s_pWapointCheckBuffer = s_pCheckBuffer;
  s_pRouteCheckBuffer = s_pWapointCheckBuffer + NAV_WAYPOINT_SLOTS;
  s_pTrackCheckBuffer = s_pRouteCheckBuffer + NAV_ROUTES;
  s_pWakelineCheckBuffer = s_pTrackCheckBuffer + NAV_TRACKS;
  const BOOLEAN bDuplicatesOff = s_bTemporarilyDisableScanForDuplicates;
  const BOOLEAN bDeclutterOff = s_bTemporarilyDisableDeclutterScan;
  T_NAV_TWR_vTemporarilyDisableScanForDuplicates(TRUE);
  T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(TRUE);
  BOOLEAN bWaypointsGone = FALSE;
  for (U32 r = 0; r < COLLECTION_RUNS; ++r) {
    if (!bCollectOnce()) break;
    bWaypointsGone |= bDeleteUnreached();
    if (!s_bForceBreakLink) break;
  }
  T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(bDeclutterOff);
  T_NAV_TWR_vTemporarilyDisableScanForDuplicates(bDuplicatesOff);
  H_MEMORY_vFree(s_pCheckBuffer);
  s_pCheckBuffer = s_pWapointCheckBuffer = s_pRouteCheckBuffer = s_pTrackCheckBuffer = s_pWakelineCheckBuffer = nullptr;
  if (bWaypointsGone && !s_bMultiWaypointAddDelete) {
    T_NAV_TWR_vScanForDuplicates();
    T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE_BOTH);
  }
}

BOOLEAN T_NAV_GROUP_DATA_bRemoveDuplicateItemReference(BOOLEAN bNotShared, BOOLEAN bItemType, U32 originID,
                                                       U32 duplicateID) {
  const NAV_DATA_LOCK lock;
  const U16 u16Origin = static_cast<U16>(originID), u16Dup = static_cast<U16>(duplicateID);
  const S32 nLow = bNotShared ? s_nMinLockWaypointIndex : 0;
  const S32 nHigh = bNotShared ? static_cast<S32>(NAV_WAYPOINT_SLOTS) - 1 : s_nMaxShareWaypointIndex;
  if ((bNotShared ? s_nMinLockWaypointIndex : s_nMaxShareWaypointIndex) > static_cast<S32>(NAV_WAYPOINT_SLOTS)) {
    return FALSE;
  }
  for (S32 s = std::max(nLow, 0); s <= nHigh; ++s) {
    U16 u16Start = NAV_NO_ID;
    if (bNotShared && s == static_cast<S32>(NAV_WAYPOINT_SLOTS) - 1) u16Start = NAV_GROUP_ID_SLOT_2999;
    else if (const GROUP_HEADER* p = T_NAV_GROUP_pHeader(T_NAV_TWR_u16MakeGroupId(s))) u16Start = p->u16FirstBodyIndex;
    else continue;
    // In each group the first entry equal to either id stays (as the
    // origin); every later one goes.
    BOOLEAN bMet = FALSE;
    T_NAV_GROUP_vWalkReset(&s_GroupBodyList, u16Start);
    for (U16 b = u16Start; GROUP_BODY* pBody = T_NAV_GROUP_pBody(b);) {
      GROUP_BODY body = *pBody;
      BOOLEAN bChanged = FALSE;
      for (U16& e : body.u16Item) {
        if (e != u16Origin && e != u16Dup) continue;
        const U16 u16New = bMet ? NAV_NO_ID : u16Origin;
        bChanged |= u16New != e ? TRUE : FALSE;
        e = u16New;
        bMet = TRUE;
      }
      if (bChanged) T_NAV_GROUP_vWrite(b, &body);
      const U16 u16Next = body.u16NextIndex;
      if (u16Next == NAV_NO_ID || u16Next == NAV_GROUP_ID_SLOT_2999 ||
          !T_NAV_GROUP_DATA_bIsUniqueLinkedGroupBodyEX(nullptr, u16Next)) {
        break;
      }
      b = u16Next;
    }
  }
  if (bItemType) {
    const S32 nRouteLow = bNotShared ? std::max<S32>(s_nMinLockRouteIndex, 0) : 0;
    const S32 nRouteHigh = bNotShared ? static_cast<S32>(NAV_ROUTES) - 1 : s_nMaxShareRouteIndex;
    if (nRouteHigh > static_cast<S32>(NAV_ROUTES)) return FALSE;
    for (S32 n = nRouteLow; n <= nRouteHigh; ++n) {
      ROUTE route = s_Route[n];
      const U32 nPoints = T_NAV_TWR_u32RoutePoints(&route);
      if (std::find(route.anWaypoint, route.anWaypoint + nPoints, u16Dup) == route.anWaypoint + nPoints) continue;
      std::replace(route.anWaypoint, route.anWaypoint + nPoints, u16Dup, u16Origin);
      (void)T_NAV_bSaveRoute(static_cast<U32>(n), &route, FALSE);
    }
    (void)T_NAV_bDeleteWaypoint(u16Dup, FALSE);
  } else {
    (void)T_NAV_bDeleteRoute(T_NAV_TWR_u32RouteIndex(u16Dup), FALSE);
  }
  return FALSE;
}

// ---- start-up ----

void T_NAV_GROUP_DATA_vInitGroups() {
  const NAV_DATA_LOCK lock;
  U32 u32Unit = 0;
  if (H_KEY_bRead(KEY_SUID, &u32Unit) && u32Unit <= UNIT_ID_MAX) {
    s_u7UnitID = static_cast<U16>(u32Unit);
  } else {
    const U32 u32Model = H_KEY_tGet(KEY_SMDL, 0), u32Serial = H_KEY_tGet(KEY_SENU, 0);
    const U64 u64 = (static_cast<U64>(u32Model) << 32) | u32Serial;
    s_u7UnitID = static_cast<U16>(((u64 % UNIT_IDS) + 1) << 6);
    (void)H_DATABASE_bUpdateValueU32(KEY_SUID, s_u7UnitID, P_NORMAL);
  }
  U32 u32 = 0;
  if (!H_KEY_bRead(KEY_CGRP, &u32)) (void)H_DATABASE_bUpdateValueU32(KEY_CGRP, 1, P_NORMAL);

  s_IdRootGroup = VERSION_bIsUpgradingToGroupedWaypointManagement() ? NAV_NO_ID : u16FindRoot();
  if (s_IdRootGroup != NAV_NO_ID) {
    vRecountPartitions(TRUE);
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(s_IdRootGroup);
    vRecountPartitions(TRUE);
  } else {
    for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
      if (T_NAV_TWR_bIsGroupStatus(s_Waypoint[0][s].u8Status)) T_NAV_vDeleteGpWpSlot(static_cast<U16>(s));
    }
    vRecountPartitions(FALSE);
    (void)T_NAV_GROUP_DATA_bBuildRootGroup();
    T_NAV_GROUP_DATA_vLinkAllTwrIntoRootGroup();
  }
  vTakeDefaultGroup();
}

BOOLEAN T_NAV_GROUP_DATA_bCreateRootGroupForLoading() {
  const NAV_DATA_LOCK lock;
  GROUP_HEADER h = T_NAV_GROUP_DATA_sMakeHeader(FALSE, NAV_NO_ID, T_NAV_GROUP_DATA_pcHomeName());
  h.u8Icon = NAV_HOME_ICON;
  const U16 id = T_NAV_nAllocGroupSlot(FALSE);
  if (id == NAV_NO_ID) return FALSE;
  T_NAV_GROUP_vWrite(id, &h);
  s_IdRootGroup = s_DefaultGroupID = id;
  (void)H_DATABASE_bUpdateValueU32(KEY_SNDG, id, P_NORMAL);
  return TRUE;
}

BOOLEAN T_NAV_GROUP_DATA_bBuildRootGroup() {
  const NAV_DATA_LOCK lock;
  if (!T_NAV_GROUP_DATA_bCreateRootGroupForLoading()) return FALSE;
  return T_NAV_GROUP_DATA_bAddShareLockBody(s_IdRootGroup);
}

void T_NAV_GROUP_DATA_vLinkAllTwrIntoRootGroup() {
  const NAV_DATA_LOCK lock;
  auto* pu16List = static_cast<U16*>(H_MEMORY_pvMalloc(6200));
  U32 n = 0;
  const auto vLink = [&]() {
    if (n > 0) (void)T_NAV_GROUP_DATA_bAddLinks(s_IdRootGroup, pu16List, n);
    n = 0;
  };
  // Shared waypoints, then the not-shared ones, each in slot order.
  for (U8 u8NotShared = 0; u8NotShared < 2; ++u8NotShared) {
    for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
      const WAYPOINT& w = s_Waypoint[0][s];
      if (bWaypointSlot(w.u8Status) && w.bWpNotShared == u8NotShared) pu16List[n++] = static_cast<U16>(s);
    }
    vLink();
  }
  for (U8 u8NotShared = 0; u8NotShared < 2; ++u8NotShared) {
    for (U32 r = 0; r < NAV_ROUTES; ++r) {
      const ROUTE& route = s_Route[r];
      const BOOLEAN bCounts = ((route.nCount >= 1 && route.nCount <= NAV_ROUTE_POINTS) || route.u32DateTime != 0) ? TRUE : FALSE;
      if (bCounts && route.bRtNotShared == u8NotShared) pu16List[n++] = T_NAV_TWR_u16MakeRouteId(r);
    }
    vLink();
  }
  for (U32 t = 0; t < NAV_TRACKS; ++t) {
    if (s_TrackHeader[t].u16Count != 0) pu16List[n++] = T_NAV_TWR_u16MakeTrackId(s_u7UnitID, t);
  }
  vLink();
  H_MEMORY_vFree(pu16List);
}

BOOLEAN T_NAV_GROUP_DATA_bLoadRootGroup() {
  const NAV_DATA_LOCK lock;
  s_IdRootGroup = s_DefaultGroupID = 0;
  (void)H_DATABASE_bUpdateValueU32(KEY_SNDG, 0, P_NORMAL);
  return TRUE;
}

void T_NAV_GROUP_DATA_vReloadGroups() {
  const NAV_DATA_LOCK lock;
  (void)T_NAV_GROUP_DATA_bCreateRootGroupForLoading();
  (void)T_NAV_GROUP_DATA_bLoadRootGroup();
  T_NAV_GROUP_DATA_vLinkAllTwrIntoRootGroup();
  vTakeDefaultGroup();
}
