// Stand-in for the parts of the navigation database not built yet: the
// exchange with cards that the card task starts (counted and logged).
#pragma once

#include "navdb/t_nav_twr_records.h"

// Exchange with cards: export of everything or of the selected items, and the
// import offer for the card in a slot.
void T_NAV_DATA_vExportAllTracksWaypointsRoutes();
void T_NAV_DATA_vExportSelectedTracksWaypointsRoutes();
void T_NAV_DATA_vImportFromMMC(int nSlot);

// Stand-in only: the exchange calls so far (tests) and their reset.
struct T_NAV_DATA_CALLS {
  U32 u32ExportAll;
  U32 u32ExportSelected;
  U32 u32Imports;
  int nLastImportSlot;  // -1 before the first import
};
[[nodiscard]] T_NAV_DATA_CALLS T_NAV_DATA_sStandInCalls();
void T_NAV_DATA_vStandInResetCalls();
