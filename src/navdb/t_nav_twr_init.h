// Bringing the navigation tables up from flash at start (with the repairs
// stored records may need and a full recount), storing whole records a PC
// sends, deleting all data or all shared data, and the snapshot of the
// shared part sent to the link box. The navigation task calls the loading at
// its start; the management screens, the link-box code, the in-line test and
// the PC link call the rest. Everything runs under RES_NAV_DATA.
#pragma once

#include "navdb/t_nav_twr_records.h"

// Clears every table, loads the flash files, repairs empty routes, Wakeline
// names and ids and the waypoint counter, recounts and builds the group tree.
void T_NAV_vInitTracksWaypointsRoutes();
// One record from the PC link: header and body big-endian, any accepted
// version; stored at its own index with its flash file (counts are left to
// the recount after the upload).
void T_NAV_vConvertAndSaveItem(U8* pu8Record);
// Deletes every track, Wakeline, route, waypoint and group (a new root
// follows), on flash too, and tells the link box, the autopilot and the peers.
void T_NAV_vDeleteAllTracksWaypointsRoutes(BOOLEAN bOverridePointOfSale);
// Deletes the shared waypoints and routes; waypoints a locked route uses
// become locked and stay.
void T_NAV_TWR_vDeleteSharedNavData();
// Deletes the flash copies only; the tables stay.
void T_NAV_vDeleteAllTracksWaypointsRoutesForKeepDataOnNetwork(BOOLEAN bOverridePointOfSale);

// The shared part as the link box takes it, built into pu8Buffer (room for
// 12 + 3,000 x 28 + 50 x 128 bytes): U32 CRC-32, U16 waypoint count, U16
// route count, two U16 0, the shared slots and routes big-endian. The end of
// what was written.
U8* T_NAV_pBufferSendSyncedGroupNavDataToVellicor(U8* pu8Buffer);
U8* T_NAV_pGetGroupNavData(U8* pu8Buffer);
U8* T_NAV_pBufferSendSyncedGroupNavDataBack(U8* pu8Buffer);
constexpr U32 NAV_SNAPSHOT_HEAD_BYTES = 12;
constexpr U32 NAV_SNAPSHOT_MAX_BYTES = NAV_SNAPSHOT_HEAD_BYTES + NAV_WAYPOINT_SLOTS * NAV_SLOT_BYTES +
                                       NAV_ROUTES * NAV_ROUTE_BYTES;

// The two waits of the full delete (for the link box, 1 s and 5 s); tests
// shorten them.
void T_NAV_TWR_vSetDeleteAllWaits(U32 u32AfterLinkBoxMillis, U32 u32AtEndMillis);

// The reset of every table and module state of the navigation database
// (tests): as a fresh process has them.
void T_NAV_TWR_vTestReset();
