// The navigation tables and their bookkeeping: the definitions of every
// table, the recount that rebuilds the own table's counters and hashes, and
// the switches. The tables are about 0.9 MB of static memory; all of it is
// touched only under RES_NAV_DATA.
#include <algorithm>
#include <iterator>
#include <cstring>

#include "generated/keys/g_keys_navdb.h"
#include "navdb/t_nav_twr_int.h"

WAYPOINT s_Waypoint[NAV_WAYPOINT_TABLES][NAV_WAYPOINT_SLOTS];
S32 s_nMaxUsedWaypointIndex[NAV_WAYPOINT_TABLES];
S16 s_nWaypointsUsed[NAV_WAYPOINT_TABLES];

U16 s_WaypointHashTable[NAV_WAYPOINT_SLOTS];
S16 s_nNumberSharedWaypoints;
S16 s_nNumberLockedWaypoints;
S32 s_nMaxShareWaypointIndex = -1;
S32 s_nMinLockWaypointIndex = -1;
S32 s_nSeperateWaypointIndex = -1;
BOOLEAN s_bDisableShareLockSeperator;

BOOLEAN s_bWaypointDuplicateTable[NAV_WAYPOINT_IDS];
U32 s_nWaypointDuplicateTable[NAV_WAYPOINT_IDS];
S32 s_bDeclutterWaypoints[NAV_WAYPOINT_IDS];
S32 s_bDeclutterWaypointsLeft[NAV_WAYPOINT_IDS];

ROUTE s_Route[NAV_ROUTES];
ROUTE s_RouteBackup[NAV_ROUTES];
U16 s_RouteHashTable[NAV_ROUTES];
S16 s_nRoutesUsed;
S16 s_nNumberLockedRoutes;
S16 s_nMaxShareRouteIndex = -1;
S16 s_nMinLockRouteIndex = -1;
S16 s_nSeperateRouteIndex = -1;

TRACK_HEADER s_TrackHeader[NAV_TRACKS];

WAKELINE s_Wakeline[NAV_WAKELINES];
S32 s_nMaxUsedWakelineIndex;
S16 s_nWakelinesUsed;

BOOLEAN s_bMultiWaypointAddDelete;
BOOLEAN s_bTemporarilyDisableScanForDuplicates;
BOOLEAN s_bTemporarilyDisableDeclutterScan;
BOOLEAN s_bTemporarilyEnableCLWCUpdateForAllModels;
BOOLEAN s_bIsFlashHashCorrect;
BOOLEAN s_bDeferWaypointScans;
BOOLEAN s_bHoldWaypointScans;

namespace {

// Index of the hash table for the find by hash: per bucket (the hash's low
// 12 bits) a chain of the slots with a non-zero hash in that bucket, in
// ascending slot order, so the first match is the lowest slot. Links hold
// slot + 1, 0 ending a chain, so the zeroed index at start is empty. Slots of
// hash 0 (free and group slots) stay out; their find scans the table.
constexpr U32 HASH_BUCKETS = 4096;
U16 s_au16HashHead[HASH_BUCKETS];
U16 s_au16HashNext[NAV_WAYPOINT_SLOTS];

U16& rBucket(U16 u16Hash) { return s_au16HashHead[u16Hash & (HASH_BUCKETS - 1)]; }

void vUnlinkHash(U32 u32Slot, U16 u16Hash) {
  U16* pLink = &rBucket(u16Hash);
  while (*pLink != 0 && *pLink != u32Slot + 1) pLink = &s_au16HashNext[*pLink - 1];
  if (*pLink != 0) *pLink = s_au16HashNext[u32Slot];
}

void vLinkHash(U32 u32Slot, U16 u16Hash) {
  U16* pLink = &rBucket(u16Hash);
  while (*pLink != 0 && *pLink < u32Slot + 1) pLink = &s_au16HashNext[*pLink - 1];
  s_au16HashNext[u32Slot] = *pLink;
  *pLink = static_cast<U16>(u32Slot + 1);
}

void vRebuildHashIndex() {
  std::fill(std::begin(s_au16HashHead), std::end(s_au16HashHead), 0);
  for (U32 s = NAV_WAYPOINT_SLOTS; s-- > 0;) {
    if (s_WaypointHashTable[s] == 0) continue;
    U16& rHead = rBucket(s_WaypointHashTable[s]);
    s_au16HashNext[s] = rHead;
    rHead = static_cast<U16>(s + 1);
  }
}

// The declutter tables start as "nothing near" before the first scan.
struct DECLUTTER_START {
  DECLUTTER_START() {
    std::fill(std::begin(s_bDeclutterWaypoints), std::end(s_bDeclutterWaypoints), NAV_DECLUTTER_NONE);
    std::fill(std::begin(s_bDeclutterWaypointsLeft), std::end(s_bDeclutterWaypointsLeft), NAV_DECLUTTER_NONE);
  }
};
const DECLUTTER_START s_DeclutterStart;

}  // namespace

void T_NAV_TWR_vClearTables() {
  const NAV_DATA_LOCK lock;
  std::memset(static_cast<void*>(s_Waypoint), 0, sizeof s_Waypoint);
  std::fill(std::begin(s_nMaxUsedWaypointIndex), std::end(s_nMaxUsedWaypointIndex), 0);
  std::fill(std::begin(s_nWaypointsUsed), std::end(s_nWaypointsUsed), 0);
  std::fill(std::begin(s_WaypointHashTable), std::end(s_WaypointHashTable), 0);
  vRebuildHashIndex();
  s_nNumberSharedWaypoints = s_nNumberLockedWaypoints = 0;
  s_nMaxShareWaypointIndex = s_nMinLockWaypointIndex = s_nSeperateWaypointIndex = -1;
  s_bDisableShareLockSeperator = FALSE;
  std::fill(std::begin(s_bWaypointDuplicateTable), std::end(s_bWaypointDuplicateTable), FALSE);
  std::fill(std::begin(s_nWaypointDuplicateTable), std::end(s_nWaypointDuplicateTable), 0);
  std::fill(std::begin(s_bDeclutterWaypoints), std::end(s_bDeclutterWaypoints), NAV_DECLUTTER_NONE);
  std::fill(std::begin(s_bDeclutterWaypointsLeft), std::end(s_bDeclutterWaypointsLeft), NAV_DECLUTTER_NONE);
  std::memset(static_cast<void*>(s_Route), 0, sizeof s_Route);
  std::memset(static_cast<void*>(s_RouteBackup), 0, sizeof s_RouteBackup);
  std::fill(std::begin(s_RouteHashTable), std::end(s_RouteHashTable), 0);
  s_nRoutesUsed = s_nNumberLockedRoutes = 0;
  s_nMaxShareRouteIndex = s_nMinLockRouteIndex = s_nSeperateRouteIndex = -1;
  std::memset(static_cast<void*>(s_TrackHeader), 0, sizeof s_TrackHeader);
  std::memset(static_cast<void*>(s_Wakeline), 0, sizeof s_Wakeline);
  s_nMaxUsedWakelineIndex = 0;
  s_nWakelinesUsed = 0;
  s_bMultiWaypointAddDelete = s_bTemporarilyDisableScanForDuplicates = s_bTemporarilyDisableDeclutterScan = FALSE;
  s_bTemporarilyEnableCLWCUpdateForAllModels = s_bIsFlashHashCorrect = s_bDeferWaypointScans = FALSE;
  s_bHoldWaypointScans = FALSE;
}

U16 T_NAV_TWR_u16SlotHash(U32 u32Slot) {
  const WAYPOINT* p = &s_Waypoint[0][u32Slot];
  if (p->u8Status == WAYPOINT_STATUS_FREE || p->u8Status == WAYPOINT_STATUS_GROUP_HEADER ||
      p->u8Status == WAYPOINT_STATUS_GROUP_BODY) {
    return 0;
  }
  return T_NAV_TWR_u16HashWaypoint(p);
}

NAV_SLOT_CLASS T_NAV_TWR_eSlotClass(const WAYPOINT* p) {
  if (p->u8Status == WAYPOINT_STATUS_FREE || p->u8Status == WAYPOINT_STATUS_GROUP_HEADER ||
      p->u8Status == WAYPOINT_STATUS_GROUP_BODY) {
    return NAV_SLOT_CLASS::NONE;
  }
  if (p->bWpNotShared) return NAV_SLOT_CLASS::LOCKED;
  return p->u8Status == WAYPOINT_STATUS_TEMPORARY ? NAV_SLOT_CLASS::NONE : NAV_SLOT_CLASS::SHARED;
}

void T_NAV_TWR_vCount(NAV_SLOT_CLASS eClass, S32 s32Step) {
  if (eClass == NAV_SLOT_CLASS::SHARED) s_nNumberSharedWaypoints = static_cast<S16>(s_nNumberSharedWaypoints + s32Step);
  if (eClass == NAV_SLOT_CLASS::LOCKED) s_nNumberLockedWaypoints = static_cast<S16>(s_nNumberLockedWaypoints + s32Step);
}

void T_NAV_TWR_vTrimMaxUsed() {
  S32& nMark = s_nMaxUsedWaypointIndex[0];
  nMark = std::min<S32>(nMark, NAV_WAYPOINT_SLOTS);
  while (nMark > 1 && s_Waypoint[0][nMark - 1].u8Status == WAYPOINT_STATUS_FREE) --nMark;
}

BOOLEAN T_NAV_TWR_bIsComparable(U32 id) {
  const U32 u32Table = (id >> 12) & 3u, u32Slot = id & 0xFFFu;
  if (u32Slot >= NAV_WAYPOINT_SLOTS || static_cast<S32>(u32Slot) >= s_nMaxUsedWaypointIndex[u32Table]) return FALSE;
  return T_NAV_TWR_bIsWaypointStatus(s_Waypoint[u32Table][u32Slot].u8Status);
}

void T_NAV_TWR_vHashWaypoints() {
  const NAV_DATA_LOCK lock;
  s_nMaxUsedWaypointIndex[0] = 0;
  s_nWaypointsUsed[0] = 0;
  s_nNumberSharedWaypoints = s_nNumberLockedWaypoints = 0;
  U32 u32Highest = 0;
  for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
    const WAYPOINT* p = &s_Waypoint[0][s];
    s_WaypointHashTable[s] = T_NAV_TWR_u16SlotHash(s);  // the index is rebuilt below
    if (p->u8Status == WAYPOINT_STATUS_FREE || p->u8Status == WAYPOINT_STATUS_GROUP_HEADER ||
        p->u8Status == WAYPOINT_STATUS_GROUP_BODY) {
      continue;
    }
    u32Highest = s;
    ++s_nWaypointsUsed[0];
    T_NAV_TWR_vCount(T_NAV_TWR_eSlotClass(p), +1);
  }
  s_nMaxUsedWaypointIndex[0] = static_cast<S32>(u32Highest) + 1;
  vRebuildHashIndex();
}

void T_NAV_TWR_vSetSlotHash(U32 u32Slot, U16 u16Hash) {
  if (u32Slot >= NAV_WAYPOINT_SLOTS) return;
  const U16 u16Old = s_WaypointHashTable[u32Slot];
  if (u16Old == u16Hash) return;
  if (u16Old != 0) vUnlinkHash(u32Slot, u16Old);
  s_WaypointHashTable[u32Slot] = u16Hash;
  if (u16Hash != 0) vLinkHash(u32Slot, u16Hash);
}

U16 T_NAV_TWR_u16FindWaypointHash(U16 u16Hash) {
  const S32 nEnd = std::clamp<S32>(s_nMaxUsedWaypointIndex[0], 0, NAV_WAYPOINT_SLOTS);
  if (u16Hash == 0) {
    const U16* const p = std::find(s_WaypointHashTable, s_WaypointHashTable + nEnd, u16Hash);
    return p != s_WaypointHashTable + nEnd ? static_cast<U16>(p - s_WaypointHashTable) : NAV_NO_ID;
  }
  for (U32 u32Link = rBucket(u16Hash); u32Link != 0 && u32Link <= static_cast<U32>(nEnd);
       u32Link = s_au16HashNext[u32Link - 1]) {
    if (s_WaypointHashTable[u32Link - 1] == u16Hash) return static_cast<U16>(u32Link - 1);
  }
  return NAV_NO_ID;
}

U16 T_NAV_TWR_u16NextSlotWithHash(U16 u16Hash, S32 nAfter) {
  if (u16Hash == 0) {
    for (S32 s = std::max(nAfter + 1, 0); s < static_cast<S32>(NAV_WAYPOINT_SLOTS); ++s) {
      if (s_WaypointHashTable[s] == 0) return static_cast<U16>(s);
    }
    return NAV_NO_ID;
  }
  for (U32 u32Link = rBucket(u16Hash); u32Link != 0; u32Link = s_au16HashNext[u32Link - 1]) {
    if (static_cast<S32>(u32Link - 1) > nAfter && s_WaypointHashTable[u32Link - 1] == u16Hash) {
      return static_cast<U16>(u32Link - 1);
    }
  }
  return NAV_NO_ID;
}

U32 T_NAV_TWR_u32SlotsWithTwinHash(U16* pu16Out) {
  U32 n = 0;
  // Only buckets that hold two slots or more can hold twins.
  for (U32 b = 0; b < HASH_BUCKETS; ++b) {
    const U32 u32Head = s_au16HashHead[b];
    if (u32Head == 0 || s_au16HashNext[u32Head - 1] == 0) continue;
    for (U32 i = u32Head; i != 0; i = s_au16HashNext[i - 1]) {
      for (U32 k = u32Head; k != 0; k = s_au16HashNext[k - 1]) {
        if (k != i && s_WaypointHashTable[k - 1] == s_WaypointHashTable[i - 1]) {
          pu16Out[n++] = static_cast<U16>(i - 1);
          break;
        }
      }
    }
  }
  std::sort(pu16Out, pu16Out + n);
  return n;
}

void T_NAV_vUpdateWaypointHashTableItem(U16 u16Slot) {
  if (u16Slot >= NAV_WAYPOINT_SLOTS) return;
  const NAV_DATA_LOCK lock;
  T_NAV_TWR_vSetSlotHash(u16Slot, T_NAV_TWR_u16SlotHash(u16Slot));
}

NAV_WAYPOINT_COUNTS T_NAV_TWR_sGetWaypointCounts() {
  const NAV_DATA_LOCK lock;
  return NAV_WAYPOINT_COUNTS{s_nMaxUsedWaypointIndex[0], s_nWaypointsUsed[0],      s_nNumberSharedWaypoints,
                             s_nNumberLockedWaypoints,   s_nMaxShareWaypointIndex, s_nMinLockWaypointIndex,
                             s_nSeperateWaypointIndex};
}

BOOLEAN T_NAV_TWR_bGetMultiWaypointFlag() {
  const NAV_DATA_LOCK lock;
  return s_bMultiWaypointAddDelete;
}

void T_NAV_TWR_vTemporarilyDisableScanForDuplicates(BOOLEAN bDisable) {
  const NAV_DATA_LOCK lock;
  s_bTemporarilyDisableScanForDuplicates = bDisable;
}

void T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(BOOLEAN bDisable) {
  const NAV_DATA_LOCK lock;
  s_bTemporarilyDisableDeclutterScan = bDisable;
}

S32* T_NAV_TWR_pGetDeclutterWaypointTable(BOOLEAN bLeftPane) {
  return bLeftPane ? s_bDeclutterWaypointsLeft : s_bDeclutterWaypoints;
}

U16* T_NAV_TWR_pu16GetWaypointsHash() { return s_WaypointHashTable; }

void T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(BOOLEAN bEnable) {
  const NAV_DATA_LOCK lock;
  s_bTemporarilyEnableCLWCUpdateForAllModels = bEnable;
}

void T_NAV_TWR_vTemporarilyDisableCLWCUpdate(BOOLEAN) {}

BOOLEAN T_NAV_TWR_bIsFlashHashCorrect() {
  const NAV_DATA_LOCK lock;
  return s_bIsFlashHashCorrect;
}

void T_NAV_TWR_vSetFlashHashCorrectFlag(BOOLEAN bCorrect) {
  const NAV_DATA_LOCK lock;
  s_bIsFlashHashCorrect = bCorrect;
}

BOOLEAN T_NAV_TWR_bDisableShareLockSeperator(BOOLEAN bDisable) {
  const NAV_DATA_LOCK lock;
  s_bDisableShareLockSeperator = bDisable;
  return TRUE;
}

void T_NAV_vCancelWaypointCounterIncrease() {
  S32 s32 = 0;
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchS32(KEY_SWID, &s32, &bValid)) {
    if (s32 > 0) --s32;
  } else {
    s32 = 0;
  }
  (void)H_DATABASE_bUpdateEverythingS32(KEY_SWID, s32, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}
