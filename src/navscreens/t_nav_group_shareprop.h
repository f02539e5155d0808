// The Shared field of a new or edited item: it can be changed only in the
// root group; anywhere else the item takes the state of the directory it is
// made or edited in.
#pragma once

#include "runtime/l_types.h"

// For the directory shown: a group or a route gives shared = its not-shared
// bit clear (left as it is when the group or route is missing), anything else
// shared = 1. Disabled = FALSE in the root group, TRUE elsewhere. Callers hold
// RES_NAV_DATA.
void T_NAV_GROUP_vOperateShareProperty(BOOLEAN* pbDisabled, U8* pu8Shared);
