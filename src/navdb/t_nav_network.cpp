// Peer units' waypoint copies and the changes told to them. A slice is a run
// of slots of one table, {start, count, records, operation}; a peer sends
// its own table's changes as slices, applied here to that peer's copy.
#include "navdb/t_nav_network.h"

#include "navdb/t_nav_twr_int.h"
#include "navscreens/t_nav_group_dir.h"
#include "runtime/gsocket.h"

namespace {

constexpr U32 PEER_ENTRIES = 4;
U32 s_NavPeers[PEER_ENTRIES];
NAV_WAYPOINT_CALLBACK s_pfWaypointCallback = nullptr;
S32 s_s32BulkTransfer = 0;

BOOLEAN bOwnAlias(U32 u32Address) {
  return (u32Address == NAV_NETWORK_LOOPBACK || u32Address == 0 || u32Address == s_NavPeers[0]) ? TRUE : FALSE;
}

S32 s32Table(U32 u32Address) {
  if (bOwnAlias(u32Address)) return 0;
  for (U32 n = 1; n < PEER_ENTRIES; ++n) {
    if (s_NavPeers[n] == u32Address) return static_cast<S32>(n);
  }
  return -1;
}

BOOLEAN bWithinTable(U32 u32Start, U32 u32Count) { return u32Start + u32Count <= NAV_WAYPOINT_SLOTS ? TRUE : FALSE; }

// A local change: counted while a bulk change runs, else sent.
void vTell(U32 u32Address, U16 u16Start, U16 u16Count, const WAYPOINT* pWaypoints, NAV_NETWORK_OP eOp) {
  if (s_bMultiWaypointAddDelete) {
    ++s_s32BulkTransfer;
    return;
  }
  if (s_pfWaypointCallback != nullptr && bWithinTable(u16Start, u16Count)) {
    s_pfWaypointCallback(u32Address, u16Start, u16Count, pWaypoints, eOp);
  }
}

// Applies one slot of a slice; FALSE for an unknown operation.
BOOLEAN bApply(U32 u32Slot, const WAYPOINT* pRecord, S32 nTable, NAV_NETWORK_OP eOp) {
  const U8 u8Status = pRecord != nullptr ? pRecord->u8Status : WAYPOINT_STATUS_FREE;
  switch (eOp) {
    case NAV_NETWORK_OP_ADD:
      if (T_NAV_TWR_bIsWaypointStatus(u8Status)) (void)T_NAV_TWR_nAddNetworkWaypoint(u32Slot, pRecord, nTable);
      return TRUE;
    case NAV_NETWORK_OP_EDIT:
      if (T_NAV_TWR_bIsWaypointStatus(u8Status)) (void)T_NAV_TWR_nAddNetworkWaypoint(u32Slot, pRecord, nTable);
      else if (u8Status == WAYPOINT_STATUS_FREE) (void)T_NAV_TWR_bDeleteNetworkWaypoint(u32Slot, nTable);
      return TRUE;
    case NAV_NETWORK_OP_DELETE:
      (void)T_NAV_TWR_bDeleteNetworkWaypoint(u32Slot, nTable);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

BOOLEAN T_NAV_NETWORK_bInit(NAV_WAYPOINT_CALLBACK pfCallback) {
  const NAV_DATA_LOCK lock;
  U32 u32Address = 0;
  if (!GSOCKET_bGetLocalAddress(&u32Address, "eth0") && !GSOCKET_bGetLocalAddress(&u32Address, "eth0:avahi")) {
    return FALSE;
  }
  s_NavPeers[0] = u32Address;
  s_pfWaypointCallback = pfCallback;
  return TRUE;
}

S32 T_NAV_NETWORK_nGetPeer(U32 u32Address) {
  const NAV_DATA_LOCK lock;
  return s32Table(u32Address);
}

S32 T_NAV_NETWORK_nAddPeer(U32 u32Address) {
  const NAV_DATA_LOCK lock;
  const S32 nKnown = s32Table(u32Address);
  if (nKnown >= 0) return nKnown;
  for (U32 n = 1; n < PEER_ENTRIES; ++n) {
    if (s_NavPeers[n] != 0) continue;
    s_NavPeers[n] = u32Address;
    T_NAV_TWR_vInitWaypointTable(static_cast<S32>(n));
    return static_cast<S32>(n);
  }
  return -1;
}

S32 T_NAV_NETWORK_nDeletePeer(U32 u32Address) {
  const NAV_DATA_LOCK lock;
  const S32 n = s32Table(u32Address);
  if (n <= 0) return -1;
  s_NavPeers[n] = 0;
  T_NAV_TWR_vInitWaypointTable(n);
  return n;
}

BOOLEAN T_NAV_NETWORK_bSetWaypointData(U32 u32Address, U16 u16Start, U16 u16Count, const WAYPOINT* pWaypoints,
                                       NAV_NETWORK_OP eOp) {
  BOOLEAN bResult = TRUE;
  {
    const NAV_DATA_LOCK lock;
    const S32 nTable = s32Table(u32Address);
    // A slice beyond the table, or one without its records, is refused whole.
    if (nTable < 0 || !bWithinTable(u16Start, u16Count) || (pWaypoints == nullptr && eOp != NAV_NETWORK_OP_DELETE)) {
      bResult = FALSE;
    } else if (u16Count > 0) {
      const BOOLEAN bBulk = u16Count > 1 ? TRUE : FALSE;
      if (bBulk) T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
      for (U32 i = 0; i < u16Count && bResult; ++i) {
        bResult = bApply(u16Start + i, pWaypoints != nullptr ? &pWaypoints[i] : nullptr, nTable, eOp);
      }
      if (bBulk) T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
    }
  }
  T_NAV_GROUP_vRefreshDirectory();
  return bResult;
}

BOOLEAN T_NAV_NETWORK_bFetchWaypointData(U32 u32Address, U16 u16Start, U16 u16Count, WAYPOINT* pWaypoints) {
  const NAV_DATA_LOCK lock;
  const S32 nTable = s32Table(u32Address);
  if (nTable < 0 || pWaypoints == nullptr || !bWithinTable(u16Start, u16Count)) return FALSE;
  for (U32 i = 0; i < u16Count; ++i) pWaypoints[i] = s_Waypoint[nTable][u16Start + i];
  return TRUE;
}

S32 T_NAV_NETWORK_nGetMaxWaypointIndex(U32 u32Address) {
  const NAV_DATA_LOCK lock;
  const S32 nTable = s32Table(u32Address);
  return nTable < 0 ? -1 : s_nMaxUsedWaypointIndex[nTable];
}

void T_NAV_NETWORK_vAddWaypoint(U16 u16Slot, U16 u16Count, const WAYPOINT* pWaypoints) {
  const NAV_DATA_LOCK lock;
  if (pWaypoints != nullptr) vTell(0, u16Slot, u16Count, pWaypoints, NAV_NETWORK_OP_ADD);
}

void T_NAV_NETWORK_vEditWaypoint(U16 u16Slot, U16 u16Count, const WAYPOINT* pWaypoints, S32 nTable) {
  const NAV_DATA_LOCK lock;
  if (pWaypoints == nullptr || nTable < 0 || nTable >= static_cast<S32>(PEER_ENTRIES)) return;
  vTell(nTable == 0 ? 0 : s_NavPeers[nTable], u16Slot, u16Count, pWaypoints, NAV_NETWORK_OP_EDIT);
}

void T_NAV_NETWORK_vDeleteWaypoint(U16 u16Slot, U16 u16Count, S32 nTable) {
  const NAV_DATA_LOCK lock;
  if (nTable < 0 || nTable >= static_cast<S32>(PEER_ENTRIES)) return;
  vTell(nTable == 0 ? 0 : s_NavPeers[nTable], u16Slot, u16Count, nullptr, NAV_NETWORK_OP_DELETE);
}

void T_NAV_NETWORK_vMultiWaypointTransfer() {
  const NAV_DATA_LOCK lock;
  if (s_s32BulkTransfer <= 0) return;
  s_s32BulkTransfer = 0;
  if (s_bMultiWaypointAddDelete) {
    ++s_s32BulkTransfer;  // still due when this bulk change ends
  } else if (s_pfWaypointCallback != nullptr) {
    s_pfWaypointCallback(0, 0, static_cast<U16>(NAV_WAYPOINT_SLOTS), s_Waypoint[0], NAV_NETWORK_OP_EDIT);
  }
}

void T_NAV_TWR_vInitWaypointTable(S32 nTable) {
  if (nTable < 1 || nTable > 3) return;
  const NAV_DATA_LOCK lock;
  for (WAYPOINT& w : s_Waypoint[nTable]) w.u8Status = WAYPOINT_STATUS_FREE;
  s_nMaxUsedWaypointIndex[nTable] = 0;
  s_nWaypointsUsed[nTable] = 0;
}

void T_NAV_NETWORK_vTestReset() {
  const NAV_DATA_LOCK lock;
  for (U32& u32 : s_NavPeers) u32 = 0;
  s_pfWaypointCallback = nullptr;
  s_s32BulkTransfer = 0;
}

void T_NAV_NETWORK_vTestSetCallback(NAV_WAYPOINT_CALLBACK pfCallback) {
  const NAV_DATA_LOCK lock;
  s_pfWaypointCallback = pfCallback;
}
