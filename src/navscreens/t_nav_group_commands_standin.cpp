// STAND-IN: each command notes its call, with whether the calling task
// holds the navigation data lock and whether a popup of the manager is open.
#include "navscreens/t_nav_group_commands_standin.h"

#include "generated/g_mutexes.h"
#include "nav/t_nav_standin_log.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/l_mutex.h"
#include "runtime/l_task.h"

namespace {
void vNote(const char* pcName) {
  const BOOLEAN bLocked = L_MUTEX_GetOwnerTaskID(RES_NAV_DATA) == L_TASK_GetID(0) ? TRUE : FALSE;
  const POPUP_WINDOW* p = T_NAV_GROUP_rState().s_pActivePopup;
  T_NAV_STANDIN_vNotef(pcName, "%s%s", bLocked ? "locked" : "unlocked", (p != nullptr && p->bActive) ? " popup" : "");
}
}  // namespace

#define NAV_GROUP_DEFINE_COMMAND(name) \
  void name(U32) { vNote(#name); }
NAV_GROUP_STANDIN_COMMANDS(NAV_GROUP_DEFINE_COMMAND)
#undef NAV_GROUP_DEFINE_COMMAND

#define NAV_GROUP_DEFINE_ACTION(name) \
  void name() { vNote(#name); }
NAV_GROUP_STANDIN_ACTIONS(NAV_GROUP_DEFINE_ACTION)
#undef NAV_GROUP_DEFINE_ACTION
