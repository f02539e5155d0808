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
SELECT_EXPORT_DATA s_sSelection{};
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

void T_NAV_GROUP_vDeleteAllInstancesFromGroup(U16 u16GroupId, U16 u16ItemId) {
  {
    std::lock_guard<std::mutex> guard(s_lock);
    ++s_sCalls.u32Unlinks;
    s_sCalls.u16LastUnlinkGroup = u16GroupId;
    s_sCalls.u16LastUnlinkItem = u16ItemId;
  }
  // The groups below, each once; the member routes of each.
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  static U16 s_au16Groups[NAV_WAYPOINT_SLOTS];
  static BOOLEAN s_abSeen[NAV_WAYPOINT_SLOTS];
  static BOOLEAN s_abBodies[NAV_WAYPOINT_SLOTS];
  std::fill(std::begin(s_abSeen), std::end(s_abSeen), FALSE);
  U32 nGroups = 0;
  s_au16Groups[nGroups++] = u16GroupId;
  for (U32 g = 0; g < nGroups; ++g) {
    const GROUP_HEADER* pHeader = T_NAV_pGetGroupSlot(s_au16Groups[g]);
    if (pHeader == nullptr || pHeader->u8Status != WAYPOINT_STATUS_GROUP_HEADER) continue;
    while (T_NAV_GROUP_DATA_bRemoveLink(s_au16Groups[g], u16ItemId)) {
    }
    std::fill(std::begin(s_abBodies), std::end(s_abBodies), FALSE);
    for (U16 b = pHeader->u16FirstBodyIndex;;) {
      const GROUP_HEADER* pSlot = T_NAV_pGetGroupSlot(b);
      const U32 u32Slot = T_NAV_TWR_u32GroupSlot(b);
      if (pSlot == nullptr || pSlot->u8Status != WAYPOINT_STATUS_GROUP_BODY || s_abBodies[u32Slot]) break;
      s_abBodies[u32Slot] = TRUE;
      const auto* pBody = reinterpret_cast<const GROUP_BODY*>(pSlot);
      for (U16 m : pBody->u16Item) {
        if (T_NAV_TWR_bIsRouteId(m)) {
          while (T_NAV_GROUP_DATA_bRouteRemoveLink(m, u16ItemId)) {
          }
        } else if (T_NAV_TWR_bIsGroupId(m) && m != NAV_GROUP_ID_SLOT_2999 && !s_abSeen[m & 0xFFFu] &&
                   nGroups < NAV_WAYPOINT_SLOTS) {
          s_abSeen[m & 0xFFFu] = TRUE;
          s_au16Groups[nGroups++] = m;
        }
      }
      b = pBody->u16NextIndex;
    }
  }
}

void T_NAV_GROUP_vRefreshData() {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32RefreshData;
}

void T_NAV_GROUP_vRefreshDirectory() {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32RefreshDirectory;
}

T_NAV_GROUP_CALLS T_NAV_GROUP_sStandInCalls() {
  std::lock_guard<std::mutex> guard(s_lock);
  return s_sCalls;
}

void T_NAV_GROUP_vStandInReset() {
  std::lock_guard<std::mutex> guard(s_lock);
  s_sCalls = T_NAV_GROUP_CALLS{};
  s_sSelection.SelectedExportCount = 0;
}

void T_NAV_GROUP_vExportSelectedDataItems(SELECT_EXPORT_DATA* pSelect) {
  if (pSelect == nullptr) return;
  std::lock_guard<std::mutex> guard(s_lock);
  *pSelect = s_sSelection;
}

void T_NAV_GROUP_vReturnToBrowseState() {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32ReturnToBrowse;
}

void T_NAV_GROUP_vStandInSetExportSelection(const U16* pu16Ids, U16 u16Count) {
  std::lock_guard<std::mutex> guard(s_lock);
  const U16 n = std::min<U16>(u16Count, static_cast<U16>(NAV_WAYPOINT_SLOTS));
  s_sSelection.SelectedExportCount = n;
  if (pu16Ids != nullptr) std::copy(pu16Ids, pu16Ids + n, s_sSelection.SelectedExportIDs);
}
