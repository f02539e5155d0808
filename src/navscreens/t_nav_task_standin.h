// STAND-IN for the work the navigation task hands to modules not built yet:
// the older screens' reset and state table.
// Each call is only counted, with the order of the calls, so that the task's
// loop can be checked; the modules replace these functions with their own.
#pragma once

#include "runtime/h_database.h"
#include "runtime/l_mbox.h"
#include "navscreens/t_nav_group_note.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/l_types.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

void T_NAV_EDIT_vUpdateWyptStateTable();
void T_NAV_EDIT_vReset(U32 u32Priority);
void T_NAV_EDIT_vResetWyptStateTable();

// The calls so far: how many of each and the sequence number of the latest
// (0 before the first); the reset (tests).
struct T_NAV_TASK_CALL {
  U32 u32Count;
  U32 u32LastSeq;
};
struct T_NAV_TASK_CALLS {
  T_NAV_TASK_CALL wyptStateTable, editReset, wyptStateReset;
};
[[nodiscard]] T_NAV_TASK_CALLS T_NAV_sStandInTaskCalls();
void T_NAV_vStandInResetTaskCalls();
