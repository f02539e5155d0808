// Stand-in: counts the calls under one lock.
#include "navscreens/t_nav_task_standin.h"

#include <mutex>

namespace {
std::mutex s_Lock;
T_NAV_TASK_CALLS s_sCalls{};
U32 s_u32Seq = 0;

void vCount(T_NAV_TASK_CALL T_NAV_TASK_CALLS::*pCall) {
  std::lock_guard<std::mutex> guard(s_Lock);
  T_NAV_TASK_CALL& c = s_sCalls.*pCall;
  ++c.u32Count;
  c.u32LastSeq = ++s_u32Seq;
}
}  // namespace

void T_NAV_EDIT_vUpdateWyptStateTable() { vCount(&T_NAV_TASK_CALLS::wyptStateTable); }
void T_NAV_EDIT_vReset(U32) { vCount(&T_NAV_TASK_CALLS::editReset); }
void T_NAV_EDIT_vResetWyptStateTable() { vCount(&T_NAV_TASK_CALLS::wyptStateReset); }

T_NAV_TASK_CALLS T_NAV_sStandInTaskCalls() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s_sCalls;
}

void T_NAV_vStandInResetTaskCalls() {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_sCalls = T_NAV_TASK_CALLS{};
  s_u32Seq = 0;
}
