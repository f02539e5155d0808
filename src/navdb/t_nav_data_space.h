// Second sets of navigation records: the selection space an export of
// selected items fills, the import buffer a card import reads into, the
// operations with the ending EX that work on a data space (or on the unit's
// own tables when given none), and the operations on the shared part as a
// whole: a backup in memory, a rewrite of every record to flash, the
// replacement of the shared part by a data space, the store of grouped data
// received in a sync, and CRC-32 hashes of the whole set in exchange order.
//
// The selection space and the import buffer belong to the task running the
// export or import and exist only while it runs (pool blocks); the whole-set
// operations run under RES_NAV_DATA. In a space a slot, route, track or
// Wakeline exists when its index is below the space's count.
#pragma once

#include "navdb/t_nav_twr_records.h"

// ---- the selection space ----
// Makes a new, empty space of 3,000 slots, 50 routes, 50 track headers and
// 50 Wakeline headers; when a block cannot be had there is no space (the
// getter gives null).
void T_NAV_vInitializeNavDataBuffer();
[[nodiscard]] NAV_DATA_SPACE* T_NAV_nGetSelectNavDataSpace();
void T_NAV_vFreeNavDataBuffer();

// ---- the import buffer ----
// Root group in slot 0; the group id 0xCFFF names the slot at the count.
// FALSE when its blocks cannot be had (nothing is then held).
BOOLEAN T_NAV_vInitializeImportingBuffer();
void T_NAV_vFreeImportingBuffer();
[[nodiscard]] WAYPOINT* T_NAV_pGetWaypointDataSpaceOnMMC();
void T_NAV_TWR_vSetMaxUsedWaypointIndexMMC(S32 s32Count);
[[nodiscard]] S32 T_NAV_TWR_s32GetMaxUsedWaypointIndexMMC();
// The record into the slot at the count; that slot (0xFFFF at 3,000 or
// without a buffer). The count is the caller's to advance.
U16 T_NAV_nAddWaypointFromMMC(const WAYPOINT* pWaypoint, BOOLEAN bImport);
U16 T_NAV_nAddGroupFromMMC(const WAYPOINT* pWaypoint, BOOLEAN bImport);
U16 T_NAV_u16WaypointAddFromMMC(const WAYPOINT* pWaypoint);
U16 T_NAV_u16GroupAddFromMMC(const WAYPOINT* pWaypoint);
// A group slot into slot 0 (the count at least 1); 0xFFFF for another record.
U16 T_NAV_nReplaceRootGroup(const WAYPOINT* pWaypoint);
U16 T_NAV_u16ReplaceRootGroup(const WAYPOINT* pWaypoint);
void T_NAV_vSaveRouteFromMMC(U16 n, const ROUTE* pRoute, BOOLEAN bOverridePointOfSale);
[[nodiscard]] U16 T_NAV_u16FindAvailableRouteFromMMC();
// The header into the first free place, the caller's date set; 0xFFFF when
// all 50 are used (the date then unchanged).
U16 T_NAV_nAddTrackFromMMC(TRACK* pTrack, U32 u32DateTime);
U16 T_NAV_nAddWakelineHeaderFromMMC(WAKELINE_HEADER* pHeader, U32 u32DateTime);
[[nodiscard]] WAYPOINT* T_NAV_pGetWaypointFromMMC(U16 n);
[[nodiscard]] ROUTE* T_NAV_pGetRouteFromMMC(U16 n);
[[nodiscard]] TRACK_HEADER* T_NAV_pGetTrackHeaderFromMMC(U16 n);
[[nodiscard]] WAKELINE_HEADER* T_NAV_pGetWakelineHeaderFromMMC(U16 n);
[[nodiscard]] GROUP_HEADER* T_NAV_pGetGroupSlotFromMMC(U16 id);
[[nodiscard]] GROUP_HEADER* T_NAV_pGetRootSlotFromMMC();
// The import buffer seen as a data space (its slots, routes, tracks and
// Wakeline headers); null without a buffer.
[[nodiscard]] NAV_DATA_SPACE* T_NAV_pGetImportSpace();

// ---- accessors with a data space (null: the unit's tables) ----
[[nodiscard]] WAYPOINT* T_NAV_pGetWaypointEX(const NAV_DATA_SPACE* pData, U16 n);
[[nodiscard]] ROUTE* T_NAV_pGetRouteEX(const NAV_DATA_SPACE* pData, U16 n);
[[nodiscard]] TRACK_HEADER* T_NAV_pGetTrackHeaderEX(const NAV_DATA_SPACE* pData, U16 n);
[[nodiscard]] WAKELINE_HEADER* T_NAV_pGetWakelineHeaderEX(const NAV_DATA_SPACE* pData, U16 n);
[[nodiscard]] BOOLEAN T_NAV_bIsNotSharedLinkEX(const NAV_DATA_SPACE* pData, U16 id);
[[nodiscard]] BOOLEAN T_NAV_bGetTrackVisibilityEX(const NAV_DATA_SPACE* pData, U16 n);
[[nodiscard]] BOOLEAN T_NAV_bWaypointsExistEX(const NAV_DATA_SPACE* pData);
BOOLEAN T_NAV_bSetGroupSlotEX(NAV_DATA_SPACE* pData, U16 id, const GROUP_HEADER* pRecord);
void T_NAV_vFreeGroupSlotEX(NAV_DATA_SPACE* pData, U16 id);
U16 T_NAV_u16FindAvailableRouteEX(NAV_DATA_SPACE* pData, BOOLEAN bNotShared);
U16 T_NAV_nAddWakelineHeaderEX(NAV_DATA_SPACE* pData, const WAKELINE_HEADER* pHeader, BOOLEAN bOverridePointOfSale);
void T_NAV_vDeleteWakelineEX(NAV_DATA_SPACE* pData, U16 n, BOOLEAN bOverridePointOfSale);
[[nodiscard]] U16 T_NAV_vGetRootGroupIDEx(const NAV_DATA_SPACE* pData);
[[nodiscard]] GROUP_HEADER* T_NAV_pGetRootGroupSlotEX(const NAV_DATA_SPACE* pData);

// ---- the stores with a data space (null: the unit's operations) ----
// A space takes records into its first free place; when all are used it
// collects its group tree once and tries again. The unit's answers are
// passed on.
U16 T_NAV_u16WaypointAddEX(NAV_DATA_SPACE* pData, WAYPOINT* pWaypoint, BOOLEAN bImport);
U16 T_NAV_nAddWaypointEX(NAV_DATA_SPACE* pData, WAYPOINT* pWaypoint, BOOLEAN bImport);
BOOLEAN T_NAV_bDeleteWaypointEX(NAV_DATA_SPACE* pData, U32 id, BOOLEAN bOverridePointOfSale);
U16 T_NAV_nAllocGroupSlotEX(NAV_DATA_SPACE* pData, BOOLEAN bNotShared);
void T_NAV_vShareAllRouteWaypointsEX(NAV_DATA_SPACE* pData, const ROUTE* pRoute);
U16 T_NAV_u16RouteAddEX(NAV_DATA_SPACE* pData, ROUTE* pRoute);
U16 T_NAV_nAddRouteEX(NAV_DATA_SPACE* pData, ROUTE* pRoute);
void T_NAV_vRouteStoreEX(NAV_DATA_SPACE* pData, U32 n, ROUTE* pRoute, BOOLEAN bOverridePointOfSale,
                         BOOLEAN bFromGateway);
void T_NAV_vSaveRouteEX(NAV_DATA_SPACE* pData, U32 n, ROUTE* pRoute, BOOLEAN bOverridePointOfSale);
BOOLEAN T_NAV_bDeleteRouteEX(NAV_DATA_SPACE* pData, U32 n, BOOLEAN bOverridePointOfSale);
U16 T_NAV_nAddTrackEX(NAV_DATA_SPACE* pData, TRACK* pTrack, U32 u32Date, const char* pcName,
                      BOOLEAN bOverridePointOfSale, U16 u16Slot);
void T_NAV_vDeleteTrackEX(NAV_DATA_SPACE* pData, U32 n, BOOLEAN bOverridePointOfSale);

// ---- the shared part as a whole ----
// An in-memory copy of the shared slots and routes; FALSE while one is held
// or when no block is free.
BOOLEAN T_NAV_bBackupAllWaypointsRoutes();
// Puts the backup back (the slots and routes above it up to the shared
// marks emptied) and uses it up; FALSE without one.
BOOLEAN T_NAV_bRestoreAllWaypointsRoutes();
void T_NAV_vSolidStoreAllWaypointsRoutes();
// Replaces the shared part by the space's records; FALSE when they would
// reach the not-shared part.
BOOLEAN T_NAV_bReplaceSharedNavDataSpace(const NAV_DATA_SPACE* pSource);
// Bare big-endian bodies received in a sync, converted in place and stored
// from slot and route 0; counts beyond the tables are refused whole.
void T_NAV_vStoreAllSyncedGroupNavDataReceived(U8* pu8Waypoints, U32 nWaypoints, U8* pu8Routes, U32 nRoutes);
[[nodiscard]] U32 T_NAV_u32HashAllNavData();
[[nodiscard]] U32 T_NAV_u32HashAllSharedNavData();
[[nodiscard]] U32 T_NAV_u32HashAllSharedNavDataInBuffer(const U8* pu8Buffer);

// A new unit record from a waypoint of a space or file: man overboard stays
// so, anything else becomes a saved waypoint; its place, name, icon, depth,
// time, hidden and not-shared flags are kept.
[[nodiscard]] WAYPOINT T_NAV_DATA_sWaypointCopy(const WAYPOINT& w);

// Tests: no space, no import buffer, no backup.
void T_NAV_DATA_vSpaceTestReset();
void T_NAV_DATA_vWholeTestReset();
