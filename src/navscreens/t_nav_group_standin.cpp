// STAND-IN for the navigation-group manager: its window is never open here,
// so closing it only counts the request; the navigation database's calls are
// answered from the tables and the settings, or recorded under one lock.
#include "navscreens/t_nav_group_standin.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "generated/g_mutexes.h"
#include "navdb/t_nav_twr.h"
#include "runtime/l_mutex.h"

namespace {
std::atomic<U32> s_u32ShutdownCalls{0};
std::mutex s_lock;
T_NAV_GROUP_CALLS s_sCalls{};
char s_acDefaultName[16];
}  // namespace

void T_NAV_GROUP_vShutdown() { s_u32ShutdownCalls.fetch_add(1); }

U32 T_NAV_GROUP_u32ShutdownCalls() { return s_u32ShutdownCalls.load(); }

char* T_NAV_GROUP_pGetDefaultWaypointName() {
  S32 s32Counter = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchS32(NAV_KEY_SWID, &s32Counter, &bValid) || !bValid) s32Counter = 0;
  ++s32Counter;
  (void)H_DATABASE_bUpdateEverythingS32(NAV_KEY_SWID, s32Counter, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  snprintf(s_acDefaultName, sizeof s_acDefaultName, "WP%03d", s32Counter);
  return s_acDefaultName;
}

U16 T_NAV_GROUP_u16FindWaypoint(const WAYPOINT* pWaypoint) {
  if (pWaypoint == nullptr) return 0xFFFF;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  for (U16 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
    const WAYPOINT* p = T_NAV_pGetWaypoint(s);
    if ((p->u8Status == WAYPOINT_STATUS_SAVED || p->u8Status == WAYPOINT_STATUS_MOB) &&
        p->u8Status == pWaypoint->u8Status && p->bWpNotShared == pWaypoint->bWpNotShared &&
        T_NAV_bWaypointCompare(p, pWaypoint)) {
      return s;
    }
  }
  return 0xFFFF;
}

void T_NAV_GROUP_vSetWaypointVisible(U32 u32Slot) {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32Visible;
  s_sCalls.u32LastVisibleSlot = u32Slot;
}

void T_NAV_GROUP_vSetCurrentHighlight(U16 u16Id) {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32Highlights;
  s_sCalls.u16LastHighlight = u16Id;
}

void T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(const char* pString, U32 nUINoteCountdown) {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32Notes;
  snprintf(s_sCalls.acLastNote, sizeof s_sCalls.acLastNote, "%s", pString != nullptr ? pString : "");
  s_sCalls.u32LastNoteCountdown = nUINoteCountdown;
}

void T_NAV_GROUP_vDeleteAllInstancesFromGroup(U16 u16GroupId, U16 u16ItemId) {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32Unlinks;
  s_sCalls.u16LastUnlinkGroup = u16GroupId;
  s_sCalls.u16LastUnlinkItem = u16ItemId;
}

T_NAV_GROUP_CALLS T_NAV_GROUP_sStandInCalls() {
  std::lock_guard<std::mutex> guard(s_lock);
  return s_sCalls;
}

void T_NAV_GROUP_vStandInReset() {
  std::lock_guard<std::mutex> guard(s_lock);
  s_sCalls = T_NAV_GROUP_CALLS{};
}
