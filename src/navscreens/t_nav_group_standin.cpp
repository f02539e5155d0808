// STAND-IN for the navigation-group manager's services to the navigation
// database not built yet: answered from the tables and the settings, or
// recorded under one lock.
#include "navscreens/t_nav_group_standin.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <iterator>
#include <mutex>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_navdb.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "nav/t_nav_standin_log.h"
#include "navscreens/t_nav_group_track.h"
#include "runtime/l_mutex.h"

namespace {
std::mutex s_lock;
T_NAV_GROUP_CALLS s_sCalls{};
}  // namespace

namespace {
void vNoteSave(const char* pcFunction, const char* pcName, size_t nName, U16 u16Id) {
  T_NAV_STANDIN_vNotef(pcFunction, "%u %.*s", u16Id, static_cast<int>(strnlen(pcName, nName)), pcName);
}
}  // namespace

void T_NAV_GROUP_vSaveRouteHeader(void* pRoute, U16 u16Id) {
  const auto* p = static_cast<const ROUTE*>(pRoute);
  vNoteSave("T_NAV_GROUP_vSaveRouteHeader", p->sName, sizeof p->sName, u16Id);
}
void T_NAV_GROUP_vSaveAsRouteHeader(void* pRoute, U16 u16Id) {
  const auto* p = static_cast<const ROUTE*>(pRoute);
  vNoteSave("T_NAV_GROUP_vSaveAsRouteHeader", p->sName, sizeof p->sName, u16Id);
}
void T_NAV_GROUP_vSaveTrack(void* pTrackInfo, U16 u16Id) {
  const auto* p = static_cast<const TRACK_INFO*>(pTrackInfo);
  vNoteSave("T_NAV_GROUP_vSaveTrack", p->trackHeader.sName, sizeof p->trackHeader.sName, u16Id);
}
void T_NAV_GROUP_vDoSaveAsTrack(void* pTrackHeader, U16 u16Id) {
  const auto* p = static_cast<const TRACK_HEADER*>(pTrackHeader);
  vNoteSave("T_NAV_GROUP_vDoSaveAsTrack", p->sName, sizeof p->sName, u16Id);
}
void T_NAV_GROUP_vSaveWakeline(void* pWakelineInfo, U16 u16Id) {
  const auto* p = static_cast<const WAKELINE_INFO*>(pWakelineInfo);
  vNoteSave("T_NAV_GROUP_vSaveWakeline", p->WakelineHeader.sName, sizeof p->WakelineHeader.sName, u16Id);
}
void T_NAV_GROUP_vSaveGroupHeader(void* pGroupHeader, U16 u16Id) {
  const auto* p = static_cast<const GROUP_HEADER*>(pGroupHeader);
  vNoteSave("T_NAV_GROUP_vSaveGroupHeader", p->sName, sizeof p->sName, u16Id);
}

void T_NAV_GROUP_vEditSelectedWakeline_Setup(U32 n, U32) {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32EditWakeline;
  s_sCalls.u32LastEditWakeline = n;
}

T_NAV_GROUP_CALLS T_NAV_GROUP_sStandInCalls() {
  std::lock_guard<std::mutex> guard(s_lock);
  return s_sCalls;
}

void T_NAV_GROUP_vStandInReset() {
  std::lock_guard<std::mutex> guard(s_lock);
  s_sCalls = T_NAV_GROUP_CALLS{};
}
