// The navigation tables in memory: the unit's waypoint table of 3,000 slots
// (waypoints and group slots), three peer units' waypoint tables, 50 routes,
// 50 saved-track headers and 50 Wakelines, with the counters, partition marks,
// record hashes, duplicate and declutter tables that follow them. There is no
// task: the navigation, link-box and autopilot tasks and the management
// screens call in, and everything runs under RES_NAV_DATA (mutex 9, nesting).
// Operations that return a pointer into a table leave the lock to the caller,
// who holds it while using the pointer; the others take it themselves.
//
// Own-table partition: shared items (mirrored by the link box) are allocated
// from slot 0 up, not-shared ("locked") ones from 2998 down, and a separator
// between them keeps six slots clear on each side for man-overboard marks.
// Every change reaches the record's flash file, the peer units and, for
// shared data, the link box.
#pragma once

#include "navdb/t_nav_twr_init.h"
#include "navdb/t_nav_twr_records.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"

// ---- tables ----

// Empties every table, counter, mark and derived table (marks -1, derived
// tables as after a rebuild of nothing); the switches go back to off.
void T_NAV_TWR_vClearTables();

// A U32 that holds an item id (a setting, a stored index): one too large for
// an id names nothing.
[[nodiscard]] constexpr U16 T_NAV_TWR_u16IdFromU32(U32 u32) { return u32 <= 0xFFFFu ? static_cast<U16>(u32) : NAV_NO_ID; }

// ---- record access by id (no lock; pointers into the live tables) ----

// Null for 0xFFFF and for a slot of 3,000 or more; otherwise table
// (id >> 12) & 3, slot id & 0xFFF.
[[nodiscard]] WAYPOINT* T_NAV_pGetWaypoint(U16 id);
[[nodiscard]] WAYPOINT* T_NAV_TWR_pGetNetworkWaypoint(U16 u16Slot, S32 nTable);
[[nodiscard]] BOOLEAN T_NAV_TWR_bIsLocalWaypoint(U16 id);
[[nodiscard]] ROUTE* T_NAV_pGetRoute(U16 n);
[[nodiscard]] ROUTE* T_NAV_pGetOldRoute(U16 n);
[[nodiscard]] BOOLEAN T_NAV_bStoreOldRoute(U16 n);
[[nodiscard]] TRACK_HEADER* T_NAV_pGetTrackHeader(U16 n);
[[nodiscard]] WAKELINE* T_NAV_pGetWakeline(U16 n);
[[nodiscard]] WAKELINE_HEADER* T_NAV_pGetWakelineHeader(U16 n);

// ---- copies under the lock (nothing for 0xFFFF or an index out of range) ----
void T_NAV_vCopyWaypoint(U16 id, WAYPOINT* pWaypoint);
void T_NAV_vCopyWaypointPoint(U16 id, POINT* pPoint);
[[nodiscard]] U8 T_NAV_u8GetWaypointIcon(U16 id);
// At most nLimit - 1 characters, always terminated.
void T_NAV_vCopyWaypointName(U16 id, char* sName, U32 nLimit);
void T_NAV_vCopyRoute(U16 n, ROUTE* pRoute);
void T_NAV_vCopyTrackInfo(U16 n, char* sName, U32 nLimit, U16* pu16Count, U32* pu32Date);
void T_NAV_vCopyWakelineHeader(U16 n, WAKELINE_HEADER* pHeader);

// ---- counts and marks ----
void T_NAV_vGetWaypointStatus(S16* pShared, S16* pLocked, S16* pAvail);
S16 T_NAV_vGetRouteStatus(S16* pShared, S16* pLocked, S16* pAvail);
[[nodiscard]] S32 T_NAV_TWR_nGetGroupTotalCount();
[[nodiscard]] S32 T_NAV_TWR_nGetGroupVisibleCount();
[[nodiscard]] S32 T_NAV_TWR_nGetWaypointCount();
[[nodiscard]] BOOLEAN T_NAV_bWaypointsExist();
[[nodiscard]] BOOLEAN T_NAV_TWR_bWakelineExist();
[[nodiscard]] S32 T_NAV_TWR_nGetMaxUsedWaypointIndex(S32 nTable);
[[nodiscard]] U16 T_NAV_TWR_u16GetMaxUsedWaypoint();
[[nodiscard]] U16 T_NAV_TWR_u16GetMaxUsedRoute();
[[nodiscard]] U16 T_NAV_TWR_u16GetMaxUsedWakeline();
[[nodiscard]] U16 T_NAV_TWR_u16GetWakelineCount();
[[nodiscard]] S16 T_NAV_s16GetMaxShareWaypointIndex();
[[nodiscard]] S16 T_NAV_s16GetMinLockWaypointIndex();
[[nodiscard]] S16 T_NAV_s16GetMaxShareRouteIndex();
[[nodiscard]] S16 T_NAV_s16GetMinLockRouteIndex();

// The own table's bookkeeping, read under the lock (tests and diagnostics).
struct NAV_WAYPOINT_COUNTS {
  S32 nMaxUsed;  // one past the highest used slot
  S16 nUsed;
  S16 nShared;
  S16 nLocked;
  S32 nMaxShare;
  S32 nMinLock;
  S32 nSeparator;
};
[[nodiscard]] NAV_WAYPOINT_COUNTS T_NAV_TWR_sGetWaypointCounts();

// ---- membership ----
[[nodiscard]] BOOLEAN T_NAV_TWR_bIsWaypointShared(U16 id);
[[nodiscard]] BOOLEAN T_NAV_TWR_bIsRouteShared(U16 n);
[[nodiscard]] BOOLEAN T_NAV_bIsNotSharedLink(U16 id);
[[nodiscard]] BOOLEAN T_NAV_TWR_bIsWaypointInSharedRoute(U16 id);
[[nodiscard]] BOOLEAN T_NAV_bWaypointUsedInRoute(U16 id, const ROUTE* pRoute);
[[nodiscard]] BOOLEAN T_NAV_bWaypointUsedInSavedRoute(U16 id);
// Up to five routes through the waypoint, newest first; the count (at most 5).
S32 T_NAV_vGetRoutesUsingWaypoint(U16 id, S32 anList[5]);
[[nodiscard]] S32 T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(U16 id);
[[nodiscard]] BOOLEAN T_NAV_TWR_bGetNameOfLastRouteStartingAt(U16 id, char* pcOut);

// ---- finds and equality ----
[[nodiscard]] U16 T_NAV_nFindWaypointAtPosition(S32 x, S32 y, BOOLEAN bAllTables);
[[nodiscard]] U16 T_NAV_TWR_u16FindWaypointHash(U16 u16Hash);
[[nodiscard]] U16 T_NAV_TWR_u16FindRouteHash(U16 u16Hash);
[[nodiscard]] U16 T_NAV_u16FindWakelineByUid(U64 u64Uid);
[[nodiscard]] U16 T_NAV_u16FindWakelineTrackPoints(const WAKELINE* pWakeline);
// The first route with the same points; an empty route matches none.
[[nodiscard]] U16 T_NAV_u16FindRouteByPts(const ROUTE* pRoute);
[[nodiscard]] BOOLEAN T_NAV_bWaypointCompare(const WAYPOINT* p1, const WAYPOINT* p2);
[[nodiscard]] BOOLEAN T_NAV_bGroupCompare(const GROUP_HEADER* p1, const GROUP_HEADER* p2);
[[nodiscard]] BOOLEAN T_NAV_bCompareRoutes(const ROUTE* p1, const ROUTE* p2);
[[nodiscard]] BOOLEAN T_NAV_bCompareRoutes1(const ROUTE* pCurrent, const ROUTE* pStored);
[[nodiscard]] BOOLEAN T_NAV_bCompareWakelines(const WAKELINE* p1, const WAKELINE* p2);
[[nodiscard]] BOOLEAN T_NAV_bHasSameContentLinkInTargetRoute(U16 u16RouteId, U16 u16WaypointId);
[[nodiscard]] BOOLEAN T_NAV_TWR_bIsDuplicateWaypoint(U16 id);
[[nodiscard]] U32 T_NAV_TWR_nGetDuplicateWaypointIndex(U16 id);

// ---- iterators ----
// Start with *pnIndex 0xFFFF; every slot below each table's max-used mark is
// visited, free or not.
[[nodiscard]] BOOLEAN T_NAV_bScanWaypoints(S32* pnIndex, WAYPOINT** ppWaypoint, BOOLEAN bOnlyScanRemote);
// Start with *pnIndex -1; all 50 slots are visited.
[[nodiscard]] BOOLEAN T_NAV_bScanRoutes(S32* pnIndex, ROUTE** ppRoute);

// ---- free-slot searches ----
// Moves the route partition marks as the route allocator expects.
[[nodiscard]] U16 T_NAV_u16FindAvailableRoute(BOOLEAN bNotShared);
[[nodiscard]] U16 T_NAV_u16FindAvailableWakeline();
// Whether an ordinary waypoint of that kind would find a slot.
[[nodiscard]] BOOLEAN T_NAV_vRoomForWptOrGroup(BOOLEAN bWpNotShared);
BOOLEAN T_NAV_TWR_bDisableShareLockSeperator(BOOLEAN bDisable);

// ---- group slots ----
[[nodiscard]] GROUP_HEADER* T_NAV_pGetGroupSlot(U16 id);
[[nodiscard]] BOOLEAN T_NAV_bSetGroupSlot(U16 id, const GROUP_HEADER* pRecord);
// Caller holds the lock.
void T_NAV_vFreeGroupSlot(U16 id);

// ---- display attributes ----
[[nodiscard]] U32 T_NAV_nGetTrackColor(U16 n);
BOOLEAN T_NAV_bSetTrackColor(U16 n, U32 u32Color);
[[nodiscard]] U32 T_NAV_nGetTrackStyle(U16 n);
BOOLEAN T_NAV_bSetTrackStyle(U16 n, U32 u32Style);
[[nodiscard]] BOOLEAN T_NAV_bGetTrackVisibility(U16 n);
void T_NAV_vSetTrackVisibility(U16 n, BOOLEAN bVisible);
[[nodiscard]] BOOLEAN T_NAV_bGetWakelineVisibility(U16 n);
void T_NAV_vSetWakelineVisibility(U16 n, BOOLEAN bVisible);
[[nodiscard]] U32 T_NAV_nGetWakelineStyle(U16 n);
BOOLEAN T_NAV_bSetWakelineStyle(U16 n, U32 u32Style);
[[nodiscard]] U32 T_NAV_nGetWakelineColor(U16 n);
BOOLEAN T_NAV_bSetWakelineColor(U16 n, U32 u32Color);
void T_NAV_vRenameWakeline(U16 n, const char* pcName);
void T_NAV_PIVORA_vCalculateLLURPoints(WAKELINE* pWakeline);

// ---- switches and small accessors ----
[[nodiscard]] BOOLEAN T_NAV_TWR_bGetMultiWaypointFlag();
void T_NAV_TWR_vTemporarilyDisableScanForDuplicates(BOOLEAN bDisable);
void T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(BOOLEAN bDisable);
[[nodiscard]] S32* T_NAV_TWR_pGetDeclutterWaypointTable(BOOLEAN bLeftPane);
// Read only: the per-slot hashes of the own table.
[[nodiscard]] U16* T_NAV_TWR_pu16GetWaypointsHash();
void T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(BOOLEAN bEnable);
void T_NAV_TWR_vTemporarilyDisableCLWCUpdate(BOOLEAN bDisable);
[[nodiscard]] BOOLEAN T_NAV_TWR_bIsFlashHashCorrect();
void T_NAV_TWR_vSetFlashHashCorrectFlag(BOOLEAN bCorrect);
void T_NAV_vCancelWaypointCounterIncrease();

// ---- hashes, duplicates and declutter ----

enum DCLTR_TABLE : U32 {
  DCLTR_TABLE_RIGHT = 0,  // main pane
  DCLTR_TABLE_LEFT = 1,   // left pane of a split view
  DCLTR_TABLE_BOTH = 2,
};
constexpr S32 NAV_DECLUTTER_OVERLAP = -1;
constexpr S32 NAV_DECLUTTER_NONE = 0x7FFFFFFF;

void T_NAV_TWR_vHashWaypoints();
void T_NAV_vUpdateWaypointHashTableItem(U16 u16Slot);
void T_NAV_TWR_vScanForDuplicates();
void T_NAV_TWR_vSetDuplicateFlag(U32 nSrcIdx, U32 nCompareIdx);
void T_NAV_TWR_vSetDeclutterFlag(U32 nSrcIdx, U32 nCompareIdx, U32 nChartScale, S32* pTable);
void T_NAV_TWR_vDeclutterTable(S32* pTable, DB_KEY<S32> kScale);
void T_NAV_TWR_vDeclutterWaypointsAdd(U32 id);
void T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE eTable);
void T_NAV_TWR_vSetMultiWaypointFlag(BOOLEAN bMulti);
void T_NAV_TWR_vInitialScan();
// Holds the duplicate and declutter scans that single adds and deletions
// start, while many waypoints change under one hold of the data lock; the
// release scans the tables once.
void T_NAV_TWR_vHoldWaypointScans(BOOLEAN bHold);

// ---- waypoint store ----
[[nodiscard]] U16 T_NAV_u16WaypointAdd(WAYPOINT* pWaypoint, BOOLEAN bImport, BOOLEAN bFromGateway);
U16 T_NAV_nAddWaypoint(WAYPOINT* pWaypoint, BOOLEAN bImport);
U16 T_NAV_u16SaveWaypointFromPivora(WAYPOINT* pWaypoint);
void T_NAV_vSaveWaypoint(U32 id, WAYPOINT* pWaypoint, BOOLEAN bOverridePointOfSale, BOOLEAN bFromGateway);
U16 T_NAV_u16MoveWaypoint(U16 u16Slot);
void T_NAV_vLockWaypoint(U32 id, BOOLEAN bUpdateILstorage);
void T_NAV_vMakeWaypointPermanent(U32 id);
void T_NAV_vShareAllRouteWaypoints(const ROUTE* pRoute);
BOOLEAN T_NAV_bDeleteWaypoint(U32 id, BOOLEAN bOverridePointOfSale);
void T_NAV_vRemoveWaypoint(U32 id, BOOLEAN bUpdateStorage);
BOOLEAN T_NAV_bDeleteTemporaryWaypoint(U32 id);
BOOLEAN T_NAV_bClearTemporaryWaypoint(U32 id);
// Caller holds the lock; it is released when bUnLock.
void T_NAV_vProcessWaypointDeletion(U32 id, BOOLEAN bUnLock);
// Raw slot writes of the link box's synchronisation: 28 big-endian bytes.
void T_NAV_vSaveGpWpSlot(U16 u16Slot, const U8* pu8BigEndian);
void T_NAV_vDeleteGpWpSlot(U16 u16Slot);
// Caller holds the lock.
U16 T_NAV_nAllocGroupSlot(BOOLEAN bNotShared);
[[nodiscard]] BOOLEAN T_NAV_bThereIsMoreRoomForGroup(BOOLEAN bNotShared);
[[nodiscard]] BOOLEAN T_NAV_bThereIsMoreRoomForWP(BOOLEAN bNotShared);
void T_NAV_TWR_vStatisticWaypointStore(BOOLEAN bOnlyStatistic);
void T_NAV_vUpdateWaypointCounter(U32 u32Slot);
[[nodiscard]] S32 T_NAV_s32GetMaxWayPointCounter();
U16 T_NAV_TWR_nAddNetworkWaypoint(U32 u32Slot, const WAYPOINT* pWaypoint, int nTable);
BOOLEAN T_NAV_TWR_bDeleteNetworkWaypoint(U32 u32Slot, int nTable);

// Settings of the store.
