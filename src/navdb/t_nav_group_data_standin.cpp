// STAND-IN group tree: calls are recorded under one lock.
#include "navdb/t_nav_group_data_standin.h"

#include <mutex>

#include "runtime/l_log.h"

namespace {
std::mutex s_lock;
T_NAV_GROUP_DATA_CALLS s_sCalls{0, 0xFFFF, 0xFFFF, 0};
U16 s_u16Root = 0xFFFF;
U16 s_u16Default = 0xFFFF;
}  // namespace

U16 T_NAV_GROUP_DATA_nGetRootGroup() {
  std::lock_guard<std::mutex> guard(s_lock);
  return s_u16Root;
}

U16 T_NAV_GROUP_DATA_nGetDefaultGroup() {
  std::lock_guard<std::mutex> guard(s_lock);
  return s_u16Default;
}

BOOLEAN T_NAV_GROUP_DATA_bAddLink(U16 indexGroup, U16 indexLinkToAdd) {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32Links;
  s_sCalls.u16LastGroup = indexGroup;
  s_sCalls.u16LastItem = indexLinkToAdd;
  return TRUE;
}

void T_NAV_GROUP_DATA_vDisplayGroupNavDataError(const char* pFileName, U32 nLine) {
  {
    std::lock_guard<std::mutex> guard(s_lock);
    ++s_sCalls.u32Errors;
  }
  log_me("navigation data inconsistent (%s, line %u)", pFileName != nullptr ? pFileName : "", nLine);
}

T_NAV_GROUP_DATA_CALLS T_NAV_GROUP_DATA_sStandInCalls() {
  std::lock_guard<std::mutex> guard(s_lock);
  return s_sCalls;
}

void T_NAV_GROUP_DATA_vStandInReset() {
  std::lock_guard<std::mutex> guard(s_lock);
  s_sCalls = T_NAV_GROUP_DATA_CALLS{0, 0xFFFF, 0xFFFF, 0};
  s_u16Root = s_u16Default = 0xFFFF;
}

void T_NAV_GROUP_DATA_vStandInSetGroups(U16 u16Root, U16 u16Default) {
  std::lock_guard<std::mutex> guard(s_lock);
  s_u16Root = u16Root;
  s_u16Default = u16Default;
}
