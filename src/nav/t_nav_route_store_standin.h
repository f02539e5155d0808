// STAND-IN for the calls of the navigation database that the navigation core
// makes and the database does not offer yet: storing and deleting routes and
// saved tracks, copying a peer's waypoint into the own table, the Wakeline
// near a position and the unit's id in group links. They work on the
// database's own tables (under RES_NAV_DATA) without flash files, link-box
// messages or group links; every call is noted (nav/t_nav_standin_log.h).
// Replaced by the route store, the track and Wakeline store and the peer
// copies of the navigation database.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "ui/g_types.h"

// An own id as it is; a peer's waypoint becomes an equal own waypoint or a
// new saved copy. 0xFFFF when there is no room or no such waypoint.
[[nodiscard]] U16 T_NAV_TWR_u16MakeLocal(U16 u16Id);
// Stores the route in the first free slot and writes its index to CLRT;
// 0xFFFF when all 50 are used.
U16 T_NAV_nAddRoute(ROUTE* pRoute);
// Deletes stored route n; a not-shared route being navigated ends the
// navigation first. FALSE for a free slot or n above 49.
BOOLEAN T_NAV_bDeleteRoute(U32 n, BOOLEAN bOverridePointOfSale);
// Stores a copy of the track's header in the first free of 50 slots, named
// "%02d" of the slot + 1 without a name; 0xFFFF when all are used.
U16 T_NAV_nAddTrack(const TRACK* pTrack, U32 u32Date, const char* pcName, BOOLEAN bOverridePointOfSale);
// The shown Wakeline whose point nearest pos lies within the larger of the
// two half sizes on both axes; 0xFFFF when none.
[[nodiscard]] U16 T_NAV_nFindNearbyWakeline(POINT pos, S32 s32Width, S32 s32Length);
// The unit's id as group links carry it (bits 8 to 14); 0 here.
[[nodiscard]] U16 T_NAV_GROUP_DATA_u16Getu7UnitID();
