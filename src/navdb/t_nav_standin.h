// Stand-in for the parts of the navigation database not built yet: the
// exchange with cards that the card task starts and the deletion of every
// item that the factory test asks for (counted and logged), the
// big-endian records of the link box (waypoint slots only), and the note the
// start-up scan makes of each waypoint slot's stored version.
#pragma once

#include "navdb/t_nav_twr_records.h"

// Exchange with cards: export of everything or of the selected items, and the
// import offer for the card in a slot.
void T_NAV_DATA_vExportAllTracksWaypointsRoutes();
void T_NAV_DATA_vExportSelectedTracksWaypointsRoutes();
void T_NAV_DATA_vImportFromMMC(int nSlot);

// Deletes every waypoint, route, track and group, in memory and on flash;
// bShare tells the units and accessories that share them.
void T_NAV_vDeleteAllTracksWaypointsRoutes(BOOLEAN bShare);

// Stand-in only: the exchange calls so far (tests) and their reset.
struct T_NAV_DATA_CALLS {
  U32 u32ExportAll;
  U32 u32ExportSelected;
  U32 u32Imports;
  int nLastImportSlot;  // -1 before the first import
  U32 u32DeleteAll;
  U32 u32VersionNotes;  // slots handed over by the start-up scan
  U8 u8LastVersion;
};
[[nodiscard]] T_NAV_DATA_CALLS T_NAV_DATA_sStandInCalls();
void T_NAV_DATA_vStandInResetCalls();

// Record type 2 of the exchange: a waypoint or group slot.
constexpr U32 NAV_DATA_RECORD_WAYPOINT = 2;
// Converts a big-endian record of the link box into the host record; only
// waypoint and group slots (type 2) are known here, others leave it cleared.
void T_NAV_DATA_vGNDBigEndianToHost(const U8* pu8BigEndian, U32 u32RecordType, WAYPOINT* pHost);

// The start-up scan hands over each waypoint slot with its file's version;
// the import that rewrites older records and mends their icons is not built,
// so the slot is only noted.
void T_NAV_DATA_vFixBadHoldfastIcon(WAYPOINT* pWaypoint, U16 u16Slot, U8 u8Version);
