// STAND-IN for the manager's commands that its menus start and that are not
// built yet (searches, deletes, opening a directory, a waypoint's cursor
// commands, a Wakeline's edit and navigation, and the done actions of the bulk
// commands those bring), and the Yes actions of two questions the manager's
// keys ask ("Exit and Discard?", the removal of an item from the group being
// edited). Each notes its call by
// name (nav/t_nav_standin_log.h), so tests can see which command a menu ran.
// Replaced command by command by the manager's own modules.
#pragma once

#include "runtime/l_types.h"

#define NAV_GROUP_STANDIN_COMMANDS(X) \
  X(T_NAV_GROUP_vWaypointCursorTo) X(T_NAV_GROUP_vWaypointGoTo) X(T_NAV_GROUP_vWaypointTarget) \
  X(T_NAV_GROUP_vWaypointGrid) X(T_NAV_GROUP_vRouteEditDelete) \
  X(T_NAV_GROUP_vNavToWakelineStart) X(T_NAV_GROUP_vNavToWakelineEnd)

#define NAV_GROUP_DECLARE_COMMAND(name) void name(U32 u32Unused);
NAV_GROUP_STANDIN_COMMANDS(NAV_GROUP_DECLARE_COMMAND)
#undef NAV_GROUP_DECLARE_COMMAND

#define NAV_GROUP_STANDIN_ACTIONS(X) X(T_NAV_GROUP_vRemoveItemConfirm)

#define NAV_GROUP_DECLARE_ACTION(name) void name();
NAV_GROUP_STANDIN_ACTIONS(NAV_GROUP_DECLARE_ACTION)
#undef NAV_GROUP_DECLARE_ACTION
