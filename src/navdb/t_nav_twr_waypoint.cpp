// The waypoint store: adding, saving, moving, locking and deleting waypoints
// in the own table, allocating group slots, the re-partition that restores
// the gap between the shared and the not-shared part, the default-name
// counter, and the peer units' tables.
//
// Invariants kept by every change: the used, shared and locked counts, the
// max-used mark and the hash table equal what a recount
// (T_NAV_TWR_vHashWaypoints) gives; a slot found by a search is free; the
// separator and the six slots on each side of it go only to man-overboard
// marks. A change is written to the record's flash file, told to the peers
// and, for shared data, to the link box, with RES_NAV_DATA held.
#include <algorithm>
#include <iterator>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navdb.h"
#include "linkbox/t_gateway_standin.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_target.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_network.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_data.h"
#include "navdb/t_nav_twr_int.h"
#include "navscreens/t_nav_group_delete.h"
#include "navscreens/t_nav_group_state.h"
#include "navscreens/t_nav_group_wptname.h"

namespace {

constexpr S32 RESERVE = 6;  // slots an ordinary waypoint keeps clear of the separator
constexpr S32 TOP = NAV_WAYPOINT_SLOTS - 2;   // waypoints never take slot 2999
constexpr S32 LAST = NAV_WAYPOINT_SLOTS - 1;  // the first not-shared group slot
constexpr S32 REPARTITION_GAP = 9;
constexpr U32 SHARED_RING = 100;
constexpr S32 COUNTER_MAX = 99999;
constexpr S32 COUNTER_NAME_MAX = 9999;

struct MOVE {
  U16 u16Old;
  U16 u16New;
};
constexpr MOVE NO_MOVE{NAV_NO_ID, NAV_NO_ID};

// Work tables of the re-partition (under the lock).
MOVE s_aNotSharedMoves[NAV_WAYPOINT_SLOTS];
MOVE s_aSharedRing[SHARED_RING];
MOVE s_aSharedMoves[SHARED_RING];

BOOLEAN bOwnId(U32 id) { return id < NAV_WAYPOINT_SLOTS ? TRUE : FALSE; }
BOOLEAN bFree(S32 s) { return s_Waypoint[0][s].u8Status == WAYPOINT_STATUS_FREE ? TRUE : FALSE; }
BOOLEAN bLinkBoxHasRoom() { return T_GATEWAY_NAV_s16GetVellicorEmptyWaypoints() > 0 ? TRUE : FALSE; }
BOOLEAN bPerWaypointScans() {
  return (!s_bMultiWaypointAddDelete && !s_bDeferWaypointScans && !s_bHoldWaypointScans) ? TRUE : FALSE;
}

void vRecomputeSeparator() { s_nSeperateWaypointIndex = (s_nMinLockWaypointIndex + s_nMaxShareWaypointIndex) / 2; }

void vRaiseMaxUsed(U32 u32Table, S32 s) {
  s_nMaxUsedWaypointIndex[u32Table] = std::max(s_nMaxUsedWaypointIndex[u32Table], s + 1);
}

// The record's name ends within its field.
void vTerminateName(WAYPOINT* p) { p->sName[sizeof p->sName - 1] = '\0'; }

// Flash file and, while asked for, CLWC of a stored saved or man-overboard waypoint.
void vStoreToFlash(S32 s, BOOLEAN bOverridePointOfSale) {
  const WAYPOINT* p = &s_Waypoint[0][s];
  if (p->u8Status != WAYPOINT_STATUS_SAVED && p->u8Status != WAYPOINT_STATUS_MOB) return;
  T_NAV_NVRAM_vSaveWaypoint(p, static_cast<U16>(s), bOverridePointOfSale);
  if (s_bTemporarilyEnableCLWCUpdateForAllModels) {
    (void)H_DATABASE_bUpdateValueU32(KEY_CLWC, static_cast<U32>(s), P_NORMAL);
  }
}

void vRehash(S32 s) { T_NAV_TWR_vSetSlotHash(static_cast<U32>(s), T_NAV_TWR_u16SlotHash(static_cast<U32>(s))); }

// The duplicate and declutter entries of a newly filled id.
void vScanNewWaypoint(U32 id) {
  if (!bPerWaypointScans()) return;
  s_bWaypointDuplicateTable[id] = FALSE;  // a reused slot starts afresh
  s_nWaypointDuplicateTable[id] = 0;
  T_NAV_TWR_vSetDuplicateFlag(id, 0);
  T_NAV_TWR_vDeclutterWaypointsAdd(id);
}

void vRescanAll() {
  T_NAV_TWR_vScanForDuplicates();
  T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE_BOTH);
}

// The first free slot in [nFrom, nTo] searching up, or down when bDown; -1
// when the search reaches its limit.
S32 s32FindFree(S32 nFrom, S32 nTo, BOOLEAN bDown) {
  nFrom = std::max(nFrom, 0);
  nTo = std::min(nTo, LAST);
  if (!bDown) {
    for (S32 s = nFrom; s <= nTo; ++s) {
      if (bFree(s)) return s;
    }
  } else {
    for (S32 s = nTo; s >= nFrom; --s) {
      if (bFree(s)) return s;
    }
  }
  return -1;
}

// The slot an ordinary (R = 6) or man-overboard (R = 0) waypoint takes, or -1.
S32 s32WaypointSlot(BOOLEAN bNotShared, S32 R) {
  if (s_bDisableShareLockSeperator) return s32FindFree(1, TOP, bNotShared);  // never slot 0 or 2999
  const S32 sep = s_nSeperateWaypointIndex;
  const S32 s = bNotShared ? s32FindFree(sep + R, TOP, TRUE) : s32FindFree(0, std::min(sep - R, TOP), FALSE);
  return (s < 0 || s == sep || s == sep - R || s == sep + R) ? -1 : s;
}

// Re-partitions first when the reserve is reached; FALSE when the add must
// then still be refused.
BOOLEAN bPartitionAllows(S32 R) {
  if (s_bDisableShareLockSeperator) return TRUE;
  const auto bReached = [R] {
    return (s_nMaxShareWaypointIndex >= s_nSeperateWaypointIndex - R ||
            s_nMinLockWaypointIndex <= s_nSeperateWaypointIndex + R);
  };
  if (bReached()) T_NAV_TWR_vStatisticWaypointStore(FALSE);
  return (s_nSeperateWaypointIndex != 0 && s_nMinLockWaypointIndex != 0 && bReached()) ? FALSE : TRUE;
}

// The allocator's search for a free group slot on the side of the separator
// the waypoint belongs to, or -1.
S32 s32GroupSlot(BOOLEAN bNotShared, BOOLEAN bWaypointVariant) {
  if (s_bDisableShareLockSeperator) return s32FindFree(1, TOP, bNotShared);
  const auto bAtSeparator = [] {
    return s_nSeperateWaypointIndex == s_nMaxShareWaypointIndex || s_nSeperateWaypointIndex == s_nMinLockWaypointIndex;
  };
  if (bAtSeparator()) T_NAV_TWR_vStatisticWaypointStore(FALSE);
  if (s_nSeperateWaypointIndex != 0 && s_nMinLockWaypointIndex != 0 && bAtSeparator()) return -1;
  const S32 sep = s_nSeperateWaypointIndex;
  S32 s = -1;
  if (!bNotShared) {
    s = s32FindFree(0, sep, FALSE);
  } else if (!bWaypointVariant && bFree(LAST)) {
    s = LAST;
  } else {
    s = s32FindFree(sep, TOP, TRUE);
  }
  return s == sep ? -1 : s;
}

U16 u16Map(U16 id, const MOVE* pMoves, U32 nMoves) {
  for (U32 i = 0; i < nMoves; ++i) {
    if (pMoves[i].u16New != NAV_NO_ID && id == pMoves[i].u16Old) id = pMoves[i].u16New;
  }
  return id;
}

// Route points and group members that name moved waypoints follow them, and
// the changed records are written back, so nothing stored points at a slot
// that was vacated.
void vFollowMoves(U32 nNotShared, U32 nShared) {
  const auto u16Follow = [&](U16 id) {
    return u16Map(u16Map(id, s_aNotSharedMoves, nNotShared), s_aSharedMoves, nShared);
  };
  for (U32 r = 0; r < NAV_ROUTES; ++r) {
    ROUTE& route = s_Route[r];
    if (route.nCount == 0 || route.u32DateTime == 0) continue;
    BOOLEAN bChanged = FALSE;
    for (U32 i = 0; i < T_NAV_TWR_u32RoutePoints(&route); ++i) {
      const U16 u16 = u16Follow(route.anWaypoint[i]);
      bChanged |= u16 != route.anWaypoint[i] ? TRUE : FALSE;
      route.anWaypoint[i] = u16;
    }
    if (!bChanged) continue;
    s_RouteHashTable[r] = T_NAV_TWR_u16HashRoute(&route);
    T_NAV_NVRAM_vSaveRoute(&route, static_cast<U16>(r), FALSE);
  }
  for (S32 s = 0; s < static_cast<S32>(NAV_WAYPOINT_SLOTS); ++s) {
    if (s_Waypoint[0][s].u8Status != WAYPOINT_STATUS_GROUP_BODY) continue;
    auto* pBody = reinterpret_cast<GROUP_BODY*>(&s_Waypoint[0][s]);
    BOOLEAN bChanged = FALSE;
    for (U16& u16Item : pBody->u16Item) {
      if (!T_NAV_TWR_bIsWaypointId(u16Item) || T_NAV_TWR_u32IdTable(u16Item) != 0) continue;
      const U16 u16 = u16Follow(u16Item);
      bChanged |= u16 != u16Item ? TRUE : FALSE;
      u16Item = u16;
    }
    if (bChanged) T_NAV_NVRAM_vSaveWaypoint(&s_Waypoint[0][s], static_cast<U16>(s), FALSE);
  }
}

// The number behind a default name "WP%03d": -1 when the name's characters
// from the third on are not all digits (the name does not count).
S32 s32NameCounter(const char* pcField) {
  char acName[sizeof(WAYPOINT::sName) + 1] = {};
  std::memcpy(acName, pcField, sizeof(WAYPOINT::sName));
  const size_t n = strlen(acName);
  for (size_t i = 2; i < n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(acName[i]))) return -1;
  }
  if (n == 0) return 0;
  int nValue = 0;
  if (sscanf(acName, "WP%010d", &nValue) != 1 || nValue > COUNTER_NAME_MAX) nValue = 1;
  return nValue;
}

S32 s32StoredCounter() {
  return H_KEY_tGet(KEY_SWID, 0);
}

}  // namespace

// ---- adding ----

U16 T_NAV_u16WaypointAdd(WAYPOINT* pWaypoint, BOOLEAN bImport, BOOLEAN bFromGateway) {
  if (pWaypoint == nullptr || !T_NAV_TWR_bIsWaypointStatus(pWaypoint->u8Status)) return NAV_NO_ID;
  const S32 R = pWaypoint->u8Status == WAYPOINT_STATUS_MOB ? 0 : RESERVE;
  const NAV_DATA_LOCK lock;
  if (!bPartitionAllows(R)) return NAV_NO_ID;
  const S32 s = s32WaypointSlot(pWaypoint->bWpNotShared, R);
  if (s < 0) return NAV_NO_ID;

  WAYPOINT& w = s_Waypoint[0][s];
  w = *pWaypoint;
  vTerminateName(&w);
  if (!bImport && w.sName[0] == '\0') T_NAV_TWR_vCopyName(w.sName, sizeof w.sName, T_NAV_GROUP_pGetDefaultWaypointName());
  if (w.u32DateTime == 0) w.u32DateTime = T_NAV_TWR_u32Now();
  vRaiseMaxUsed(0, s);
  const BOOLEAN bTemporary = w.u8Status == WAYPOINT_STATUS_TEMPORARY ? TRUE : FALSE;
  if (!bFromGateway && !bTemporary && !bLinkBoxHasRoom()) w.bWpNotShared = 1;
  vStoreToFlash(s, FALSE);
  ++s_nWaypointsUsed[0];
  T_NAV_TWR_vCount(T_NAV_TWR_eSlotClass(&w), +1);
  T_NAV_NETWORK_vAddWaypoint(static_cast<U16>(s), 1, &w);
  if (!s_bDisableShareLockSeperator && !bTemporary) {
    if (w.bWpNotShared) {
      if (s_nMinLockWaypointIndex < 0 || s < s_nMinLockWaypointIndex) s_nMinLockWaypointIndex = s;
    } else {
      s_nMaxShareWaypointIndex = std::max(s_nMaxShareWaypointIndex, s);
    }
    vRecomputeSeparator();
  }
  vRehash(s);
  vScanNewWaypoint(static_cast<U32>(s));
  return static_cast<U16>(s);
}

U16 T_NAV_nAddWaypoint(WAYPOINT* pWaypoint, BOOLEAN bImport) {
  const NAV_DATA_LOCK lock;
  const U16 u16Slot = T_NAV_u16WaypointAdd(pWaypoint, bImport, FALSE);
  if (u16Slot != NAV_NO_ID) (void)U_VELLICOR_u16SendWayPointAdd(&s_Waypoint[0][u16Slot]);
  return u16Slot;
}

U16 T_NAV_u16SaveWaypointFromPivora(WAYPOINT* pWaypoint) {
  const NAV_DATA_LOCK lock;
  const U16 u16Slot = T_NAV_u16WaypointAdd(pWaypoint, FALSE, FALSE);
  if (u16Slot == NAV_NO_ID) return NAV_NO_ID;
  (void)U_VELLICOR_u16SendWayPointAdd(&s_Waypoint[0][u16Slot]);
  if (s_Waypoint[0][u16Slot].u8Status != WAYPOINT_STATUS_TEMPORARY) {
    T_NAV_GROUP_vSetWaypointVisible(u16Slot);
    (void)T_NAV_GROUP_DATA_bAddLink(T_NAV_GROUP_DATA_nGetDefaultGroup(), u16Slot);
    T_NAV_GROUP_vSetCurrentHighlight(u16Slot);
  }
  return u16Slot;
}

// ---- saving over a slot ----

void T_NAV_vSaveWaypoint(U32 id, WAYPOINT* pWaypoint, BOOLEAN bOverridePointOfSale, BOOLEAN bFromGateway) {
  if (!bOwnId(id) || pWaypoint == nullptr || !T_NAV_TWR_bIsWaypointStatus(pWaypoint->u8Status)) return;
  const NAV_DATA_LOCK lock;
  const S32 s = static_cast<S32>(id);
  WAYPOINT& w = s_Waypoint[0][s];
  const WAYPOINT old = w;
  if (T_NAV_TWR_bIsGroupStatus(old.u8Status)) return;  // a group slot is not overwritten by a waypoint
  WAYPOINT rec = *pWaypoint;
  vTerminateName(&rec);
  const BOOLEAN bRoom = (bFromGateway || bLinkBoxHasRoom()) ? TRUE : FALSE;
  if (old.u8Status == WAYPOINT_STATUS_FREE) {
    ++s_nWaypointsUsed[0];
    if (rec.u8Status == WAYPOINT_STATUS_TEMPORARY) rec.bWpNotShared = 0;
    if (!rec.bWpNotShared && !bRoom) rec.bWpNotShared = pWaypoint->bWpNotShared = 1;
  } else if (old.bWpNotShared != rec.bWpNotShared || old.u8Status == WAYPOINT_STATUS_TEMPORARY) {
    // Becoming shared, or a temporary waypoint becoming saved, needs room.
    if (!rec.bWpNotShared && !bRoom) rec.bWpNotShared = 1;
  }
  if (rec.u8Status == WAYPOINT_STATUS_TEMPORARY) rec.u8Status = WAYPOINT_STATUS_SAVED;
  T_NAV_TWR_vCount(T_NAV_TWR_eSlotClass(&old), -1);
  T_NAV_TWR_vCount(T_NAV_TWR_eSlotClass(&rec), +1);
  w = rec;
  vRaiseMaxUsed(0, s);
  T_NAV_NVRAM_vSaveWaypoint(&w, static_cast<U16>(s), bOverridePointOfSale);
  T_NAV_NETWORK_vEditWaypoint(static_cast<U16>(s), 1, &w, 0);
  (void)U_VELLICOR_u16SendStorageUpdate();
  vRehash(s);
}

// ---- moving across the partition ----

U16 T_NAV_u16MoveWaypoint(U16 u16Slot) {
  if (!bOwnId(u16Slot)) return NAV_NO_ID;
  const NAV_DATA_LOCK lock;
  const WAYPOINT w = s_Waypoint[0][u16Slot];
  if (!T_NAV_TWR_bIsWaypointStatus(w.u8Status)) return NAV_NO_ID;
  S32 n = -1;
  if (w.bWpNotShared) {
    // Compacts the not-shared part toward the top.
    n = s32FindFree(s_nMaxShareWaypointIndex + 1, TOP, TRUE);
    if (n == s_nMaxShareWaypointIndex + 1) n = -1;
  } else {
    n = s32FindFree(2, std::min(s_nMinLockWaypointIndex - 1, TOP - 1), FALSE);
    if (n == s_nMinLockWaypointIndex - 1) n = -1;
  }
  if (n < 0) return NAV_NO_ID;

  WAYPOINT& nw = s_Waypoint[0][n];
  nw = w;
  if (nw.u32DateTime == 0) nw.u32DateTime = T_NAV_TWR_u32Now();
  vRaiseMaxUsed(0, n);
  ++s_nWaypointsUsed[0];  // the old slot's deletion takes one away
  vStoreToFlash(n, FALSE);
  vRehash(n);
  vScanNewWaypoint(static_cast<U32>(n));
  if (w.u8Status == WAYPOINT_STATUS_SAVED || w.u8Status == WAYPOINT_STATUS_MOB) {
    T_NAV_NVRAM_vDeleteWaypoint(u16Slot, FALSE);
  }
  T_NAV_vProcessWaypointDeletion(u16Slot, FALSE);
  return static_cast<U16>(n);
}

// ---- locking and making permanent ----

void T_NAV_vLockWaypoint(U32 id, BOOLEAN bUpdateILstorage) {
  if (!bOwnId(id)) return;
  {
    const NAV_DATA_LOCK lock;
    WAYPOINT& w = s_Waypoint[0][id];
    if (!T_NAV_TWR_bIsWaypointStatus(w.u8Status) || w.bWpNotShared) return;
    T_NAV_TWR_vCount(T_NAV_TWR_eSlotClass(&w), -1);
    w.bWpNotShared = 1;
    T_NAV_TWR_vCount(T_NAV_TWR_eSlotClass(&w), +1);
    vStoreToFlash(static_cast<S32>(id), FALSE);
    T_NAV_NETWORK_vEditWaypoint(static_cast<U16>(id), 1, &w, 0);
    vRehash(static_cast<S32>(id));
  }
  if (bUpdateILstorage) (void)U_VELLICOR_u16SendStorageUpdate();
}

void T_NAV_vMakeWaypointPermanent(U32 id) {
  if (!bOwnId(id)) return;
  const NAV_DATA_LOCK lock;
  WAYPOINT& w = s_Waypoint[0][id];
  if (w.u8Status != WAYPOINT_STATUS_TEMPORARY) return;
  T_NAV_TWR_vCount(T_NAV_TWR_eSlotClass(&w), -1);
  w.u8Status = WAYPOINT_STATUS_SAVED;
  T_NAV_TWR_vCount(T_NAV_TWR_eSlotClass(&w), +1);
  vStoreToFlash(static_cast<S32>(id), FALSE);
  T_NAV_NETWORK_vEditWaypoint(static_cast<U16>(id), 1, &w, 0);
  vRehash(static_cast<S32>(id));
}

void T_NAV_vShareAllRouteWaypoints(const ROUTE* pRoute) {
  if (pRoute == nullptr || pRoute->bRtNotShared || pRoute->nCount == 0) return;
  const NAV_DATA_LOCK lock;
  for (U32 i = 0; i < T_NAV_TWR_u32RoutePoints(pRoute); ++i) {
    const U16 id = pRoute->anWaypoint[i];
    if (!bOwnId(id)) continue;
    WAYPOINT rec = s_Waypoint[0][id];
    if (!T_NAV_TWR_bIsWaypointStatus(rec.u8Status) || !rec.bWpNotShared) continue;
    rec.bWpNotShared = 0;
    (void)U_VELLICOR_u16SendWayPointEdit(id, &rec);
    T_NAV_vSaveWaypoint(id, &rec, FALSE, FALSE);
  }
}

// ---- deleting ----

BOOLEAN T_NAV_bDeleteWaypoint(U32 id, BOOLEAN bOverridePointOfSale) {
  if (!bOwnId(id)) return FALSE;
  (void)L_MUTEX_LockWait(RES_NAV_DATA);
  const WAYPOINT old = s_Waypoint[0][id];
  if (!T_NAV_TWR_bIsWaypointStatus(old.u8Status)) {
    (void)L_MUTEX_Unlock(RES_NAV_DATA);
    return FALSE;
  }
  if (old.u8Status != WAYPOINT_STATUS_TEMPORARY) {
    if (!old.bWpNotShared) (void)U_VELLICOR_u16SendWayPointDel(&old);
    T_NAV_TWR_vSetSlotHash(id, 0);
    T_NAV_NVRAM_vDeleteWaypoint(static_cast<U16>(id), bOverridePointOfSale);
  }
  T_NAV_TWR_vCount(T_NAV_TWR_eSlotClass(&old), -1);
  T_NAV_NETWORK_vDeleteWaypoint(static_cast<U16>(id), 1, 0);
  T_NAV_vProcessWaypointDeletion(id, TRUE);
  (void)U_VELLICOR_u16SendStorageUpdate();
  return TRUE;
}

void T_NAV_vRemoveWaypoint(U32 id, BOOLEAN bUpdateStorage) {
  if (!bOwnId(id)) return;
  (void)L_MUTEX_LockWait(RES_NAV_DATA);
  const WAYPOINT old = s_Waypoint[0][id];
  if (!T_NAV_TWR_bIsWaypointStatus(old.u8Status)) {
    (void)L_MUTEX_Unlock(RES_NAV_DATA);
    return;
  }
  if (old.u8Status != WAYPOINT_STATUS_TEMPORARY) {
    T_NAV_TWR_vSetSlotHash(id, 0);
    T_NAV_GROUP_vDeleteAllInstancesFromGroup(T_NAV_GROUP_DATA_nGetRootGroup(), static_cast<U16>(id));
    T_NAV_NVRAM_vDeleteWaypoint(static_cast<U16>(id), TRUE);
  }
  T_NAV_TWR_vCount(T_NAV_TWR_eSlotClass(&old), -1);
  T_NAV_NETWORK_vDeleteWaypoint(static_cast<U16>(id), 1, 0);
  T_NAV_vProcessWaypointDeletion(id, TRUE);
  if (bUpdateStorage) (void)U_VELLICOR_u16SendStorageUpdate();
}

BOOLEAN T_NAV_bDeleteTemporaryWaypoint(U32 id) {
  if (!bOwnId(id)) return FALSE;
  const NAV_DATA_LOCK lock;
  WAYPOINT& w = s_Waypoint[0][id];
  if (w.u8Status != WAYPOINT_STATUS_TEMPORARY) return FALSE;
  --s_nWaypointsUsed[0];
  T_NAV_TWR_vCount(T_NAV_TWR_eSlotClass(&w), -1);
  w.u8Status = WAYPOINT_STATUS_FREE;
  T_NAV_NETWORK_vDeleteWaypoint(static_cast<U16>(id), 1, 0);
  std::memset(static_cast<void*>(&w), 0, sizeof w);
  T_NAV_TWR_vSetSlotHash(id, 0);
  T_NAV_TWR_vTrimMaxUsed();
  if (bPerWaypointScans()) vRescanAll();
  return TRUE;
}

BOOLEAN T_NAV_bClearTemporaryWaypoint(U32 id) {
  if (!bOwnId(id)) return FALSE;
  const NAV_DATA_LOCK lock;
  WAYPOINT& w = s_Waypoint[0][id];
  if (w.u8Status != WAYPOINT_STATUS_TEMPORARY) return FALSE;
  // The counts follow the slot, so that a later save into it is not counted twice.
  --s_nWaypointsUsed[0];
  T_NAV_TWR_vCount(T_NAV_TWR_eSlotClass(&w), -1);
  std::memset(static_cast<void*>(&w), 0, sizeof w);
  T_NAV_TWR_vSetSlotHash(id, 0);
  T_NAV_TWR_vTrimMaxUsed();
  if (bPerWaypointScans()) vRescanAll();
  return TRUE;
}

void T_NAV_TWR_vHoldWaypointScans(BOOLEAN bHold) {
  const NAV_DATA_LOCK lock;
  const BOOLEAN bWasHeld = s_bHoldWaypointScans;
  s_bHoldWaypointScans = bHold;
  if (bWasHeld && !bHold) vRescanAll();
}

void T_NAV_vProcessWaypointDeletion(U32 id, BOOLEAN bUnLock) {
  const U32 u32Table = (id >> 12) & 3u, u32Slot = id & 0xFFFu;
  if (u32Slot < NAV_WAYPOINT_SLOTS) {
    s_Waypoint[u32Table][u32Slot].u8Status = WAYPOINT_STATUS_FREE;
    --s_nWaypointsUsed[u32Table];
    if (u32Table == 0) {
      T_NAV_TWR_vSetSlotHash(u32Slot, 0);
      if (s_nMaxUsedWaypointIndex[0] == static_cast<S32>(id) + 1) T_NAV_TWR_vTrimMaxUsed();
    }
    U32 u32 = 0;
    if (H_KEY_bRead(KEY_ICWP, &u32) && u32 == id) T_NAV_vUpdateCursorWaypoint(NAV_NO_ID);
    if (H_KEY_bRead(KEY_CLWC, &u32) && u32 == id) T_NAV_vUnregister_Last_Waypoint_Menu();
    if (H_KEY_bRead(KEY_ITWP, &u32) && u32 == id) {
      T_NAV_vRemoveTargetNow();
    } else if (H_KEY_bRead(KEY_IGWP, &u32) && u32 == id) {
      T_NAV_vRemoveGridNow();
    }
    if (bPerWaypointScans()) vRescanAll();
  }
  if (bUnLock) (void)L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
}

// ---- raw slots of the link box's synchronisation ----

void T_NAV_vSaveGpWpSlot(U16 u16Slot, const U8* pu8BigEndian) {
  if (!bOwnId(u16Slot) || pu8BigEndian == nullptr) return;
  U8 au8[NAV_SLOT_BYTES];
  std::memcpy(au8, pu8BigEndian, sizeof au8);
  T_NAV_DATA_vGNDBigEndianToHost(NAV_DATA_VERSION_CURRENT, NAV_DATA_TYPE_WAYPOINT, au8);
  T_NAV_TWR_vDecodeSlot(au8, &s_Waypoint[0][u16Slot]);
  vRehash(u16Slot);
  T_NAV_NVRAM_vSaveWaypoint(&s_Waypoint[0][u16Slot], u16Slot, FALSE);
}

void T_NAV_vDeleteGpWpSlot(U16 u16Slot) {
  if (!bOwnId(u16Slot)) return;
  if (T_NAV_TWR_bIsWaypointStatus(s_Waypoint[0][u16Slot].u8Status)) T_NAV_vUpdateCurrentRouteArray(u16Slot);
  std::memset(static_cast<void*>(&s_Waypoint[0][u16Slot]), 0, sizeof(WAYPOINT));
  vRehash(u16Slot);
  T_NAV_NVRAM_vDeleteWaypoint(u16Slot, FALSE);
}

// ---- group slots ----

U16 T_NAV_nAllocGroupSlot(BOOLEAN bNotShared) {
  const NAV_DATA_LOCK lock;
  const S32 s = s32GroupSlot(bNotShared, FALSE);
  if (s < 0) return NAV_NO_ID;
  WAYPOINT& w = s_Waypoint[0][s];
  std::memset(static_cast<void*>(&w), 0, sizeof w);
  w.u8Status = WAYPOINT_STATUS_GROUP_ALLOCATED;
  w.bWpNotShared = bNotShared ? 1 : 0;  // a reserved slot lies in its part of the table from the start
  T_NAV_TWR_vSetSlotHash(s, 0);
  if (bNotShared) {
    if (s_nMinLockWaypointIndex <= 0 || s < s_nMinLockWaypointIndex) s_nMinLockWaypointIndex = s;
  } else {
    s_nMaxShareWaypointIndex = std::max(s_nMaxShareWaypointIndex, s);
    ++s_nWaypointsUsed[0];
  }
  if (s_nSeperateWaypointIndex != 0 && s_nMinLockWaypointIndex != 0) vRecomputeSeparator();
  else s_nSeperateWaypointIndex = s_nMaxShareWaypointIndex;
  return T_NAV_TWR_u16MakeGroupId(static_cast<U32>(s));
}

BOOLEAN T_NAV_bThereIsMoreRoomForGroup(BOOLEAN bNotShared) {
  const NAV_DATA_LOCK lock;
  return s32GroupSlot(bNotShared, FALSE) >= 0 ? TRUE : FALSE;
}

BOOLEAN T_NAV_bThereIsMoreRoomForWP(BOOLEAN bNotShared) {
  const NAV_DATA_LOCK lock;
  return s32GroupSlot(bNotShared, TRUE) >= 0 ? TRUE : FALSE;
}

// ---- re-partition ----

void T_NAV_TWR_vStatisticWaypointStore(BOOLEAN bOnlyStatistic) {
  const BOOLEAN bFull = bOnlyStatistic ? FALSE : TRUE;
  const NAV_DATA_LOCK lock;
  s_nMaxShareWaypointIndex = s_nMinLockWaypointIndex = s_nSeperateWaypointIndex = -1;
  U32 nNotShared = 0, nRing = 0, nSharedMoves = 0;
  std::fill(std::begin(s_aSharedMoves), std::end(s_aSharedMoves), NO_MOVE);
  for (S32 s = 0; s < static_cast<S32>(NAV_WAYPOINT_SLOTS); ++s) {
    const WAYPOINT& w = s_Waypoint[0][s];
    if (w.u8Status == WAYPOINT_STATUS_FREE) continue;
    const BOOLEAN bGroup = T_NAV_TWR_bIsGroupStatus(w.u8Status);
    if (w.bWpNotShared) {
      if (s_nMinLockWaypointIndex < 0) {
        s_nMinLockWaypointIndex = s;
        // A group slot at the bottom of the not-shared part cannot move:
        // the table's first entry stays empty and no waypoint moves.
        if (bFull && bGroup) s_aNotSharedMoves[nNotShared++] = NO_MOVE;
      }
      if (bFull && !bGroup) s_aNotSharedMoves[nNotShared++] = MOVE{static_cast<U16>(s), NAV_NO_ID};
    } else {
      s_nMaxShareWaypointIndex = s;
      if (bFull && !bGroup) {
        if (nRing == SHARED_RING) std::move(s_aSharedRing + 1, s_aSharedRing + SHARED_RING, s_aSharedRing);
        else ++nRing;
        s_aSharedRing[nRing - 1] = MOVE{static_cast<U16>(s), NAV_NO_ID};
      }
    }
  }
  if (s_nMinLockWaypointIndex < 0) s_nMinLockWaypointIndex = LAST;

  U32 nMoved = 0;
  if (bFull) {
    s_bDeferWaypointScans = TRUE;
    U32 e = 0;
    // With no shared item at all (mark -1) a not-shared one within the gap
    // of slot 0 still moves up, or the shared part could never grow again.
    while (s_nMaxShareWaypointIndex + REPARTITION_GAP >= s_nMinLockWaypointIndex) {
      if (e >= nNotShared || s_aNotSharedMoves[e].u16Old == NAV_NO_ID) break;
      const U16 u16New = T_NAV_u16MoveWaypoint(s_aNotSharedMoves[e].u16Old);
      if (u16New != NAV_NO_ID) {
        s_aNotSharedMoves[e++].u16New = u16New;
        ++nMoved;
        s_nMinLockWaypointIndex = (e < nNotShared && s_aNotSharedMoves[e].u16Old != NAV_NO_ID)
                                      ? s_aNotSharedMoves[e].u16Old
                                      : NAV_NO_ID;
        continue;
      }
      // No room above: move the highest shared waypoint down instead.
      const U16 u16Shared = nRing > 1 ? T_NAV_u16MoveWaypoint(s_aSharedRing[nRing - 1].u16Old) : NAV_NO_ID;
      if (u16Shared == NAV_NO_ID) {
        T_NAV_GROUP_DATA_vDisplayGroupNavDataError(__FILE__, __LINE__);
        break;
      }
      s_aSharedMoves[nSharedMoves++] = MOVE{s_aSharedRing[nRing - 1].u16Old, u16Shared};
      ++nMoved;
      --nRing;
      s_nMaxShareWaypointIndex = s_aSharedRing[nRing - 1].u16Old;
    }
    s_bDeferWaypointScans = FALSE;
    if (nMoved > 0) {
      // The marks as the table now stands.
      s_nMaxShareWaypointIndex = -1;
      s_nMinLockWaypointIndex = -1;
      for (S32 s = 0; s < static_cast<S32>(NAV_WAYPOINT_SLOTS); ++s) {
        const WAYPOINT& w = s_Waypoint[0][s];
        if (w.u8Status == WAYPOINT_STATUS_FREE) continue;
        if (!w.bWpNotShared) s_nMaxShareWaypointIndex = s;
        else if (s_nMinLockWaypointIndex < 0) s_nMinLockWaypointIndex = s;
      }
      if (s_nMinLockWaypointIndex < 0) s_nMinLockWaypointIndex = LAST;
      vFollowMoves(nNotShared, nSharedMoves);
      if (!s_bMultiWaypointAddDelete) vRescanAll();
    }
  }
  if (s_nMinLockWaypointIndex >= s_nMaxShareWaypointIndex) vRecomputeSeparator();
  T_NAV_TWR_vHashWaypoints();
}

// ---- default-name counter ----

void T_NAV_vUpdateWaypointCounter(U32 u32Slot) {
  if (!bOwnId(u32Slot)) return;
  S32 s32Value = 0;
  {
    const NAV_DATA_LOCK lock;
    const WAYPOINT& w = s_Waypoint[0][u32Slot];
    if (w.u8Status != WAYPOINT_STATUS_SAVED && w.u8Status != WAYPOINT_STATUS_MOB) return;
    s32Value = s32NameCounter(w.sName);
  }
  if (s32Value < 0) return;
  const S32 s32Stored = s32StoredCounter();
  const S32 s32New = std::min(std::max(s32Stored, s32Value), COUNTER_MAX);
  if (s32New != s32Stored) {
    (void)H_DATABASE_bUpdateEverythingS32(KEY_SWID, s32New, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  }
}

S32 T_NAV_s32GetMaxWayPointCounter() {
  S32 s32Max = s32StoredCounter();
  const NAV_DATA_LOCK lock;
  for (const WAYPOINT& w : s_Waypoint[0]) {
    if (T_NAV_TWR_bIsWaypointStatus(w.u8Status)) s32Max = std::max(s32Max, s32NameCounter(w.sName));
  }
  return std::min(s32Max, COUNTER_MAX);
}

// ---- peer units' tables ----

U16 T_NAV_TWR_nAddNetworkWaypoint(U32 u32Slot, const WAYPOINT* pWaypoint, int nTable) {
  if (nTable < 1 || nTable > 3 || pWaypoint == nullptr || !T_NAV_TWR_bIsWaypointStatus(pWaypoint->u8Status)) {
    return NAV_NO_ID;
  }
  const U32 t = static_cast<U32>(nTable);
  const NAV_DATA_LOCK lock;
  S32 s = -1;
  if (u32Slot == NAV_NO_ID) {
    for (S32 i = 0; i < static_cast<S32>(NAV_WAYPOINT_SLOTS) && s < 0; ++i) {
      if (s_Waypoint[t][i].u8Status == WAYPOINT_STATUS_FREE) s = i;
    }
  } else if (u32Slot < NAV_WAYPOINT_SLOTS) {
    s = static_cast<S32>(u32Slot);
  }
  if (s < 0) return NAV_NO_ID;
  WAYPOINT& w = s_Waypoint[t][s];
  const BOOLEAN bWasUsed = w.u8Status != WAYPOINT_STATUS_FREE ? TRUE : FALSE;
  w = *pWaypoint;
  vTerminateName(&w);
  const U16 id = T_NAV_TWR_u16MakeWaypointId(t, static_cast<U32>(s));
  if (bWasUsed) {
    if (bPerWaypointScans()) vRescanAll();
    return id;
  }
  ++s_nWaypointsUsed[t];
  vRaiseMaxUsed(t, s);
  vScanNewWaypoint(id);
  return id;
}

BOOLEAN T_NAV_TWR_bDeleteNetworkWaypoint(U32 u32Slot, int nTable) {
  if (nTable < 1 || nTable > 3 || u32Slot >= NAV_WAYPOINT_SLOTS) return FALSE;
  const NAV_DATA_LOCK lock;
  if (s_Waypoint[nTable][u32Slot].u8Status == WAYPOINT_STATUS_FREE) return FALSE;
  T_NAV_vProcessWaypointDeletion(T_NAV_TWR_u16MakeWaypointId(static_cast<U32>(nTable), u32Slot), FALSE);
  return TRUE;
}
