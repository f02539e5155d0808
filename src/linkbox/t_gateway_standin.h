// STAND-IN for the link-box task, until the unit link box is built: it
// publishes its mailbox (M_GATEWAY under TX03), takes the GPS records the
// NMEA task sends it and the depth-alarm cancels, keeps count of them and the
// last one of each kind, and frees both blocks of each message as the real
// task will. The navigation database's questions (room in the link box) are
// answered from a settable figure and its posts are recorded.
#pragma once

#include "instruments/t_nmea_types.h"
#include "navdb/t_nav_twr_records.h"

void T_GATEWAY_vMain();  // task entry

// What the stand-in has taken: messages of a kind, and a copy of the last
// record of that kind (FALSE when none came).
[[nodiscard]] U32 T_GATEWAY_u32StandInCount(GATEWAY_DATA_IDS eType);
[[nodiscard]] BOOLEAN T_GATEWAY_bStandInLast(GATEWAY_DATA_IDS eType, void* pvOut, size_t nSize,
                                             GPS_SOURCE_ID* peSource);
// Forgets what came; TRUE from the task's start until its thread has ended.
void T_GATEWAY_vStandInReset();
[[nodiscard]] BOOLEAN T_GATEWAY_bStandInRunning();

// ---- navigation data shared through the link box ----

// Free waypoint places in the link box (2950 until a test sets another).
[[nodiscard]] S16 T_GATEWAY_NAV_s16GetVellicorEmptyWaypoints();
// Shared grouped navigation data changed locally.
BOOLEAN T_GATEWAY_bLocalSupportGroupNavData();
U16 U_VELLICOR_u16SendWayPointAdd(const WAYPOINT* pWaypoint);
U16 U_VELLICOR_u16SendWayPointDel(const WAYPOINT* pWaypoint);
U16 U_VELLICOR_u16SendWayPointEdit(U32 u32Id, const WAYPOINT* pWaypoint);
U16 U_VELLICOR_u16SendStorageUpdate();

// Stand-in only: the posts so far, the last waypoint posted, and the room.
struct T_GATEWAY_NAV_CALLS {
  U32 u32Adds;
  U32 u32Deletes;
  U32 u32Edits;
  U32 u32StorageUpdates;
  U32 u32GroupChanges;
  WAYPOINT sLast;
  U32 u32LastEditId;
};
[[nodiscard]] T_GATEWAY_NAV_CALLS T_GATEWAY_NAV_sStandInCalls();
void T_GATEWAY_NAV_vStandInReset();
void T_GATEWAY_NAV_vStandInSetEmptyWaypoints(S16 s16Empty);
