// Shared and locked items: waypoints, routes and groups are either shared
// with the other display through the link box or locked on this unit, kept
// in separate halves of the navigation store; any item can also be hidden
// from the chart. Here is the shared state a new or edited item takes from
// the directory it lands in.
//
// Everything runs in the navigation task under RES_NAV_DATA.
#pragma once

#include "navscreens/t_nav_group_state.h"

// The Shared row of a new or edited item in the directory shown: *pu8Shared
// = the state of the group or route shown (left as it is when that is
// missing), 1 for any other directory; *pbDisabled = FALSE only in the root
// group, where an item may take either state.
void T_NAV_GROUP_vOperateShareProperty(BOOLEAN* pbDisabled, U8* pu8Shared);
