// Deleting all navigation data or all shared data, and the snapshot of the
// shared part for the link box. The full delete works through the tables
// slot by slot, letting go of RES_NAV_DATA between tracks and every five
// Wakelines so other tasks run during the flash work; the waypoint files go
// at once by a sweep of the waypoint folder and one flush. It ends with the
// tables empty but consistent: a new root group, zero counters, the peers
// told that all 3,000 own slots are gone.
#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <zlib.h>

#include "autopilot/u_pivora_standin.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navdb.h"
#include "linkbox/t_gateway_standin.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_route_menu.h"
#include "nav/t_nav_target.h"
#include "navdb/t_nav_data.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_network.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_phrases.h"
#include "navdb/t_nav_twr_init.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_delete.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/l_clock.h"
#include "runtime/l_fs.h"
#include "runtime/l_log.h"

namespace {

constexpr U32 WAKELINES_PER_HOLD = 5;

U32 s_u32AfterLinkBoxMillis = 1000;
U32 s_u32AtEndMillis = 5000;

// The settings that name waypoints, and whether each named a deleted one.
struct NAMED {
  DB_KEY<U32> id;
  U32 u32Value;
  BOOLEAN bSet;
  BOOLEAN bDeleted;
};

struct NAMED_WAYPOINTS {
  NAMED aKeys[4]{{KEY_ICWP, 0, FALSE, FALSE},
                 {KEY_CLWC, 0, FALSE, FALSE},
                 {KEY_ITWP, 0, FALSE, FALSE},
                 {KEY_IGWP, 0, FALSE, FALSE}};
  NAMED_WAYPOINTS() {
    for (NAMED& k : aKeys) k.bSet = H_KEY_bRead(k.id, &k.u32Value);
  }
  void vNoteDeleted(U32 u32Slot) {
    for (NAMED& k : aKeys) k.bDeleted |= (k.bSet && k.u32Value == u32Slot) ? TRUE : FALSE;
  }
  BOOLEAN bDeleted(FOURCHARID id) const {
    for (const NAMED& k : aKeys) {
      if (k.id == id) return k.bDeleted;
    }
    return FALSE;
  }
};

// Removes every file of the waypoint folder, then flushes once.
void vSweepWaypointFolder() {
  char acDir[512];
  T_NAV_NVRAM_vDirectory(NAV_DIR_WAYPOINTS, acDir, sizeof acDir);
  TOLVEX_DIR* pDir = FS_OpenDir(acDir);
  if (pDir == nullptr) return;
  while (TOLVEX_DIRENT* pEntry = FS_ReadDir(pDir)) {
    char acName[FS_NAME_SIZE], acPath[sizeof acDir + FS_NAME_SIZE];
    FS_DirEnt2Name(pEntry, acName, sizeof acName);
    if (snprintf(acPath, sizeof acPath, "%s/%s", acDir, acName) < static_cast<int>(sizeof acPath)) (void)remove(acPath);
  }
  FS_CloseDir(pDir);
  LS_vFlushNow();
}

// The end of a bulk change as the deletes make it: the peers' pending
// transfer, the duplicate and declutter tables rebuilt.
void vEndBulkChange() {
  s_bMultiWaypointAddDelete = FALSE;
  T_NAV_NETWORK_vMultiWaypointTransfer();
  T_NAV_TWR_vScanForDuplicates();
  T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE_BOTH);
}

void vReleaseAndRetake() {
  (void)L_MUTEX_Unlock(RES_NAV_DATA);
  (void)L_MUTEX_LockWait(RES_NAV_DATA);
}

// Empties an own slot as the deletes count it.
void vClearSlot(U32 s, NAMED_WAYPOINTS* pNamed) {
  WAYPOINT& w = s_Waypoint[0][s];
  if (w.u8Status == WAYPOINT_STATUS_FREE) return;
  pNamed->vNoteDeleted(s);
  if (T_NAV_TWR_bIsWaypointStatus(w.u8Status)) {
    --s_nWaypointsUsed[0];
    T_NAV_TWR_vCount(T_NAV_TWR_eSlotClass(&w), -1);
  }
  std::memset(static_cast<void*>(&w), 0, sizeof w);
  T_NAV_TWR_vSetSlotHash(s, 0);
}

// The snapshot of the shared part into pu8Buffer; its end.
U8* pu8Snapshot(U8* pu8Buffer) {
  if (pu8Buffer == nullptr) return nullptr;
  const U32 nWaypoints = static_cast<U32>(std::clamp<S32>(s_nMaxShareWaypointIndex + 1, 0, NAV_WAYPOINT_SLOTS));
  const U32 nRoutes = static_cast<U32>(std::clamp<S32>(s_nMaxShareRouteIndex + 1, 0, NAV_ROUTES));
  U8* p = pu8Buffer + NAV_SNAPSHOT_HEAD_BYTES;
  for (U32 s = 0; s < nWaypoints; ++s, p += NAV_SLOT_BYTES) {
    T_NAV_TWR_vEncodeSlot(&s_Waypoint[0][s], p);
    T_NAV_DATA_vGNDHostToBigEndian(NAV_DATA_TYPE_WAYPOINT, p);
  }
  for (U32 n = 0; n < nRoutes; ++n, p += NAV_ROUTE_BYTES) {
    T_NAV_TWR_vEncodeRoute(&s_Route[n], p);
    T_NAV_DATA_vGNDHostToBigEndian(NAV_DATA_TYPE_ROUTE, p);
  }
  const U8* pRecords = pu8Buffer + NAV_SNAPSHOT_HEAD_BYTES;
  const uLong u32Crc = crc32(0L, pRecords, static_cast<uInt>(p - pRecords));
  const U32 au32Head[] = {static_cast<U32>(u32Crc), nWaypoints << 16 | nRoutes, 0};
  for (U32 i = 0; i < 3; ++i) {
    for (U32 b = 0; b < 4; ++b) pu8Buffer[4 * i + b] = static_cast<U8>(au32Head[i] >> (24 - 8 * b));
  }
  return p;
}

}  // namespace

void T_NAV_TWR_vSetDeleteAllWaits(U32 u32AfterLinkBoxMillis, U32 u32AtEndMillis) {
  s_u32AfterLinkBoxMillis = u32AfterLinkBoxMillis;
  s_u32AtEndMillis = u32AtEndMillis;
}

void T_NAV_vDeleteAllTracksWaypointsRoutes(BOOLEAN bOverridePointOfSale) {
  (void)L_MUTEX_LockWait(RES_NAV_DATA);
  s_bMultiWaypointAddDelete = TRUE;
  NAMED_WAYPOINTS named;

  for (U32 n = 0; n < NAV_TRACKS; ++n) {
    T_NAV_vDeleteTrack(n, bOverridePointOfSale);
    vReleaseAndRetake();
  }
  for (U32 n = 0; n < NAV_WAKELINES; ++n) {
    WAKELINE_HEADER& h = s_Wakeline[n].tHeader;
    if (h.nCount != 0) {
      --s_nWakelinesUsed;
      T_NAV_NVRAM_vDeleteWakeline(static_cast<U16>(n), bOverridePointOfSale);
      h.nCount = 0;
    }
    if ((n + 1) % WAKELINES_PER_HOLD == 0) {
      T_NAV_vUpdateCursorToWaypointMenuRegistration();
      vReleaseAndRetake();
    }
  }
  U_PIVORA_vDeleteAllTWR();
  (void)H_DATABASE_bUpdateValueU32(KEY_SIID, 0, P_NORMAL);
  const U16 u16LinkBoxAnswer = U_VELLICOR_u16SendDeleteSharedNavData();
  L_CLOCK_Sleep(s_u32AfterLinkBoxMillis);

  for (U32 n = 0; n < NAV_ROUTES; ++n) {
    if (T_NAV_TWR_bIsRouteUsed(&s_Route[n])) T_NAV_NVRAM_vDeleteRoute(static_cast<U16>(n), bOverridePointOfSale);
  }
  std::memset(static_cast<void*>(s_Route), 0, sizeof s_Route);
  std::memset(static_cast<void*>(s_RouteBackup), 0, sizeof s_RouteBackup);
  std::fill(std::begin(s_RouteHashTable), std::end(s_RouteHashTable), 0);
  s_nRoutesUsed = s_nNumberLockedRoutes = 0;
  U_VELLICOR_vIncOfflineOperation();

  s_bTemporarilyDisableScanForDuplicates = s_bTemporarilyDisableDeclutterScan = TRUE;
  // Waypoint and group files alike: a stale group file would bring an old
  // tree back at the next start.
  BOOLEAN bAny = FALSE;
  for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
    bAny |= s_Waypoint[0][s].u8Status != WAYPOINT_STATUS_FREE ? TRUE : FALSE;
    vClearSlot(s, &named);
  }
  if (bAny && (bOverridePointOfSale || T_NAV_NVRAM_bWritesAllowed())) vSweepWaypointFolder();
  s_bTemporarilyDisableScanForDuplicates = s_bTemporarilyDisableDeclutterScan = FALSE;

  s_nMaxUsedWaypointIndex[0] = 0;
  s_nWaypointsUsed[0] = s_nNumberSharedWaypoints = s_nNumberLockedWaypoints = 0;
  (void)H_DATABASE_bUpdateEverythingS32(KEY_SWID, 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  U_VELLICOR_vIncOfflineOperation();
  T_NAV_TWR_vStatisticWaypointStore(TRUE);
  T_NAV_TWR_vStatisticRouteStore(TRUE);
  (void)T_NAV_GROUP_DATA_bBuildRootGroup();
  if (!T_NAV_GROUP_vKeepInputStateMode()) T_NAV_GROUP_vRefreshData();
  T_NAV_TWR_vStatisticWaypointStore(TRUE);
  T_NAV_TWR_vStatisticRouteStore(TRUE);

  if ((u16LinkBoxAnswer & 0xFFu) != 0) {
    T_GATEWAY_NAV_vStartBulkDeleteAll();
  } else {
    (void)U_VELLICOR_u16SendStorageUpdate();
    (void)U_VELLICOR_u16SendStorageRequest();
    U_VELLICOR_vDecOfflineOperation();
    U_VELLICOR_vDecOfflineOperation();
  }
  vEndBulkChange();
  T_NAV_NETWORK_vDeleteWaypoint(0, static_cast<U16>(NAV_WAYPOINT_SLOTS), 0);
  (void)L_MUTEX_Unlock(RES_NAV_DATA);

  if (named.bDeleted(KEY_ICWP)) T_NAV_vUpdateCursorWaypoint(NAV_NO_ID);
  if (named.bDeleted(KEY_CLWC)) T_NAV_vUnregister_Last_Waypoint_Menu();
  if (named.bDeleted(KEY_ITWP)) T_NAV_vRemoveTargetNow();
  if (named.bDeleted(KEY_IGWP)) T_NAV_vRemoveGridNow();
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
  T_NAV_vUnregister_Last_Saved_Route_Menu();
  if (T_GATEWAY_NAV_bGatewayFound()) L_CLOCK_Sleep(s_u32AtEndMillis);
}

void T_NAV_TWR_vDeleteSharedNavData() {
  NAMED_WAYPOINTS named;
  {
    const NAV_DATA_LOCK lock;
    s_bMultiWaypointAddDelete = TRUE;
    const U16 u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
    // Waypoints of a kept (locked) route stay, locked.
    for (const ROUTE& r : s_Route) {
      if (!r.bRtNotShared || r.nCount == 0) continue;
      for (U32 i = 0; i < T_NAV_TWR_u32RoutePoints(&r); ++i) T_NAV_vLockWaypoint(r.anWaypoint[i], FALSE);
    }
    for (U32 n = 0; n < NAV_ROUTES; ++n) {
      const ROUTE& r = s_Route[n];
      if (r.bRtNotShared || r.nCount == 0) continue;
      T_NAV_NVRAM_vDeleteRoute(static_cast<U16>(n), FALSE);
      std::memset(static_cast<void*>(&s_RouteBackup[n]), 0, sizeof(ROUTE));
      s_RouteHashTable[n] = 0;
      --s_nRoutesUsed;
      T_NAV_GROUP_vDeleteAllInstancesFromGroup(u16Root, T_NAV_TWR_u16MakeRouteId(n));
      std::memset(static_cast<void*>(&s_Route[n]), 0, sizeof(ROUTE));
    }
    U_VELLICOR_vIncOfflineOperation();
    for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
      const WAYPOINT& w = s_Waypoint[0][s];
      if ((w.u8Status != WAYPOINT_STATUS_SAVED && w.u8Status != WAYPOINT_STATUS_MOB) || w.bWpNotShared) continue;
      T_NAV_GROUP_vDeleteAllInstancesFromGroup(u16Root, static_cast<U16>(s));
      T_NAV_NVRAM_vDeleteWaypoint(static_cast<U16>(s), FALSE);
      vClearSlot(s, &named);
    }
    T_NAV_TWR_vTrimMaxUsed();
    U_VELLICOR_vIncOfflineOperation();
    T_NAV_vSetNavUINote(&T_NAV_DB_PHRASES::PHRASE_Shared_Deleted, nullptr, FALSE);
    vEndBulkChange();
    T_NAV_NETWORK_vEditWaypoint(0, static_cast<U16>(NAV_WAYPOINT_SLOTS), s_Waypoint[0], 0);
  }
  if (named.bDeleted(KEY_ICWP)) T_NAV_vUpdateCursorWaypoint(NAV_NO_ID);
  if (named.bDeleted(KEY_ITWP)) T_NAV_vRemoveTargetNow();
  if (named.bDeleted(KEY_IGWP)) T_NAV_vRemoveGridNow();
  T_NAV_vUnregister_Last_Waypoint_Menu();
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
  T_NAV_GROUP_vRefreshDirectory();
}

void T_NAV_vDeleteAllTracksWaypointsRoutesForKeepDataOnNetwork(BOOLEAN bOverridePointOfSale) {
  const NAV_DATA_LOCK lock;
  for (U32 n = 0; n < NAV_TRACKS; ++n) T_NAV_vDeleteTrack(n, bOverridePointOfSale);
  for (U32 n = 0; n < NAV_ROUTES; ++n) (void)T_NAV_bDeleteRoute(n, bOverridePointOfSale);
  if (bOverridePointOfSale || T_NAV_NVRAM_bWritesAllowed()) vSweepWaypointFolder();
  (void)H_DATABASE_bUpdateEverythingS32(KEY_SWID, 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}

U8* T_NAV_pBufferSendSyncedGroupNavDataToVellicor(U8* pu8Buffer) {
  const NAV_DATA_LOCK lock;
  return pu8Snapshot(pu8Buffer);
}

U8* T_NAV_pGetGroupNavData(U8* pu8Buffer) { return pu8Snapshot(pu8Buffer); }

U8* T_NAV_pBufferSendSyncedGroupNavDataBack(U8* pu8Buffer) {
  const NAV_DATA_LOCK lock;
  return pu8Snapshot(pu8Buffer);
}
