// Stand-in for the navigation database: the record copies that the menu
// drawing uses to name routes, waypoints and recorded autopilot tracks in
// menu rows, the exchange with cards that the card task starts, and the
// erasure of everything that the factory test asks for. The
// database itself is not built yet; the copies come from a small table that
// stays empty unless something (a test) fills it, and the exchange is only
// counted and logged.
#pragma once

#include "runtime/l_types.h"

// Route record, 128 bytes; only the name is read here.
struct NAV_ROUTE {
  char sName[20];
  U8 au8Rest[108];
};
static_assert(sizeof(NAV_ROUTE) == 128);

// Waypoint record, 28 bytes: its symbol and name.
struct NAV_WAYPOINT {
  U8 u8Icon;
  char sName[12];
  U8 au8Rest[15];
};
static_assert(sizeof(NAV_WAYPOINT) == 28);

// Header of a recorded autopilot track, 256 bytes.
struct NAV_WAKELINE_HEADER {
  char sName[12];
  U8 au8Rest[244];
};
static_assert(sizeof(NAV_WAKELINE_HEADER) == 256);

void T_NAV_vCopyRoute(U32 nIndex, NAV_ROUTE* pRoute);
void T_NAV_vCopyWaypoint(U32 nIndex, NAV_WAYPOINT* pWaypoint);
void T_NAV_vCopyWakelineHeader(U32 nIndex, NAV_WAKELINE_HEADER* pWakelineHeader);
// Copies at most nLimit characters of waypoint nIndex's name into sName and
// puts a NUL in its last place (sName[nLimit - 1]); index 0xFFFF (and, here,
// a limit of 0) copies nothing.
void T_NAV_vCopyWaypointName(U32 nIndex, char* sName, U32 nLimit);

// Stand-in only: puts a record into the table (index below 16).
void T_NAV_vStandInSetRoute(U32 nIndex, const char* pcName);
void T_NAV_vStandInSetWaypoint(U32 nIndex, const char* pcName, U8 u8Icon);

// Exchange with cards: export of everything or of the selected items, and the
// import offer for the card in a slot.
void T_NAV_DATA_vExportAllTracksWaypointsRoutes();
void T_NAV_DATA_vExportSelectedTracksWaypointsRoutes();
void T_NAV_DATA_vImportFromMMC(int nSlot);

// Deletes every waypoint, route, track and group, in memory and on flash;
// bShare tells the units and accessories that share them.
void T_NAV_vDeleteAllTracksWaypointsRoutes(BOOLEAN bShare);
// Removes every navigation file and folder from internal flash, and makes
// the folders again when missing.
void T_NAV_NVRAM_vErase();
void T_NAV_NVRAM_vInit();

// Stand-in only: the exchange and erasure calls so far (tests) and their reset.
struct T_NAV_DATA_CALLS {
  U32 u32ExportAll;
  U32 u32ExportSelected;
  U32 u32Imports;
  int nLastImportSlot;  // -1 before the first import
  U32 u32DeleteAll;
  U32 u32NvramErase;
  U32 u32NvramInit;
};
[[nodiscard]] T_NAV_DATA_CALLS T_NAV_DATA_sStandInCalls();
void T_NAV_DATA_vStandInResetCalls();
