// Target rings and the trolling grid around a waypoint: ITWP and IGWP (at
// most one of them names a waypoint after any operation here), the express
// items "Remove Target" and "Remove Grid" of the 14 navigation panes, and the
// link box told of the user's choices so that a joined unit shows the same.
// Menu actions run in the menu task, the link box's in its own task; each
// only writes settings and posts messages.
#pragma once

#include "runtime/l_types.h"

void T_NAV_vTargetCursorWaypoint();
void T_NAV_vTargetLastWaypoint();
void T_NAV_vTargetWaypoint(U32 nIndex);
// The other unit's target: the link box is not told back.
void T_NAV_vAddWaypointTarget(U32 nIndex);
void T_NAV_vGridCursorWaypoint();
void T_NAV_vGridLastWaypoint();
void T_NAV_vGridWaypoint(U32 nIndex);
void T_NAV_vAddWaypointGrid(U32 nIndex);

// The menu items: clear, tell the link box, good click.
void T_NAV_vRemoveTarget();
void T_NAV_vRemoveGrid();
// Quiet removals: no click, the link box not told.
void T_NAV_vRemoveTargetNow();
void T_NAV_vRemoveGridNow();
