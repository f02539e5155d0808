// STAND-IN for the navigation-group manager's services that the navigation
// database uses and the manager does not offer yet: recorded. Replaced by
// their own modules.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "navscreens/t_nav_group_delete.h"
#include "navscreens/t_nav_group_export.h"  // the card export's selection
#include "navscreens/t_nav_group_note.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/l_types.h"

// The saves of the route, track, Wakeline and group windows (record, item
// id): each notes its call with the id and the record's name
// (nav/t_nav_standin_log.h).
void T_NAV_GROUP_vSaveRouteHeader(void* pRoute, U16 u16Id);
void T_NAV_GROUP_vSaveAsRouteHeader(void* pRoute, U16 u16Id);
void T_NAV_GROUP_vSaveTrack(void* pTrackInfo, U16 u16Id);
void T_NAV_GROUP_vDoSaveAsTrack(void* pTrackHeader, U16 u16Id);
void T_NAV_GROUP_vSaveWakeline(void* pWakelineInfo, U16 u16Id);
void T_NAV_GROUP_vSaveGroupHeader(void* pGroupHeader, U16 u16Id);

// Opens the Edit Wakeline popup for Wakeline n (recorded).
void T_NAV_GROUP_vEditSelectedWakeline_Setup(U32 n, U32 u32Flag);

// Stand-in only: the recorded calls and their reset.
struct T_NAV_GROUP_CALLS {
  U32 u32EditWakeline;
  U32 u32LastEditWakeline;
};
[[nodiscard]] T_NAV_GROUP_CALLS T_NAV_GROUP_sStandInCalls();
void T_NAV_GROUP_vStandInReset();
