// STAND-IN for the manager's command that its menus start and that is not
// built yet (a Wakeline's edit), and the Yes action of "Exit and Discard?"
// that the manager's keys ask. Each notes its call by
// name (nav/t_nav_standin_log.h), so tests can see which command a menu ran.
// Replaced command by command by the manager's own modules.
#pragma once

#include "runtime/l_types.h"

#define NAV_GROUP_STANDIN_COMMANDS(X) \
  X(T_NAV_GROUP_vEditWakeline)

#define NAV_GROUP_DECLARE_COMMAND(name) void name(U32 u32Unused);
NAV_GROUP_STANDIN_COMMANDS(NAV_GROUP_DECLARE_COMMAND)
#undef NAV_GROUP_DECLARE_COMMAND

#define NAV_GROUP_STANDIN_ACTIONS(X) X(T_NAV_GROUP_vDiscardChangesConfirm)

#define NAV_GROUP_DECLARE_ACTION(name) void name();
NAV_GROUP_STANDIN_ACTIONS(NAV_GROUP_DECLARE_ACTION)
#undef NAV_GROUP_DECLARE_ACTION
