// The shared state of items; see the header.
#include "navscreens/t_nav_group_share.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "linkbox/t_gateway_standin.h"
#include "linkbox/t_nav_linkbox_standin.h"
#include "nav/t_nav.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_notice.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_find.h"
#include "navdb/t_nav_twr_route.h"
#include "ui/t_view.h"
#include "navscreens/t_nav_group_copy.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_multi.h"
#include "navscreens/t_nav_group_multi_pause.h"
#include "navscreens/t_nav_group_popup.h"
#include "navscreens/t_nav_group_select.h"
#include "navscreens/t_nav_group_wptset.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "ui/g_fonts.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_testreset.h"

void T_NAV_GROUP_vOperateShareProperty(BOOLEAN* pbDisabled, U8* pu8Shared) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 d = T_NAV_GROUP_rState().s_u16CurrentGroupID;
  U8 u8Shared = 1;
  BOOLEAN bKnown = TRUE;
  if (T_NAV_GROUP_eItemKind(d) == NAV_ITEM_GROUP) {
    const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(d);
    bKnown = p != nullptr ? TRUE : FALSE;
    if (p != nullptr) u8Shared = p->bWpNotShared ? 0 : 1;
  } else if (T_NAV_GROUP_eItemKind(d) == NAV_ITEM_ROUTE) {
    const ROUTE* p = T_NAV_GROUP_pRoute(d);
    bKnown = p != nullptr ? TRUE : FALSE;
    if (p != nullptr) u8Shared = p->bRtNotShared ? 0 : 1;
  }
  if (pu8Shared != nullptr && bKnown) *pu8Shared = u8Shared;
  if (pbDisabled != nullptr) *pbDisabled = d == T_NAV_GROUP_DATA_nGetRootGroup() ? FALSE : TRUE;
}

// ---- bulk share, lock, hide and show ----

namespace {

namespace P = T_NAV_GROUP_PHRASES;

constexpr U8 BULK_NONE = 0, BULK_SHARE = 1, BULK_LOCK = 2;
U8 s_BulkShareMode = BULK_NONE;
U8 s_u8WptBulkFlag[NAV_WAYPOINT_SLOTS];
U16 s_u16WptDeleteFlag[NAV_WAYPOINT_SLOTS];
U8 s_u8RtBulkFlag[NAV_ROUTES];
U16 s_u16RtDeleteFlag[NAV_ROUTES];
// The members of a group taken before a group-wide change alters its bodies.
U16 s_au16Members[NAV_GROUP_LIST_MAX];

void vClearBulkFlags() {
  std::fill(std::begin(s_u8WptBulkFlag), std::end(s_u8WptBulkFlag), 0);
  std::fill(std::begin(s_u16WptDeleteFlag), std::end(s_u16WptDeleteFlag), NAV_NO_ID);
  std::fill(std::begin(s_u8RtBulkFlag), std::end(s_u8RtBulkFlag), 0);
  std::fill(std::begin(s_u16RtDeleteFlag), std::end(s_u16RtDeleteFlag), NAV_NO_ID);
}

BOOLEAN bIsMob(const WAYPOINT* p) { return (p != nullptr && p->u8Status == WAYPOINT_STATUS_MOB) ? TRUE : FALSE; }

// An own waypoint (table 0) that exists.
const WAYPOINT* pOwnWaypoint(U16 id) {
  return T_NAV_TWR_u32IdTable(id) == 0 ? T_NAV_GROUP_pWaypoint(id) : nullptr;
}

// The item's link in P moves to its replacement; the old record goes when
// nothing links it any more.
void vReplaceLink(U16 P, U16 X, U16 u16New) {
  (void)T_NAV_GROUP_DATA_bRemoveLink(P, X);
  (void)T_NAV_GROUP_DATA_bAddLink(P, u16New);
}

S32 s32ConvertWaypoint(U16 X, U16 P, BOOLEAN N) {
  const WAYPOINT* p = pOwnWaypoint(X);
  // A man-overboard waypoint is never converted.
  if (p == nullptr || bIsMob(p) || (p->bWpNotShared ? TRUE : FALSE) == N) return 1;
  BOOLEAN bAdded = FALSE;
  const U16 u16New = T_NAV_GROUP_u16FindOrAddRebuilt(p, N, &bAdded);
  if (u16New == NAV_NO_ID) return -1;
  const U32 u32New = T_NAV_TWR_u32IdSlot(u16New);
  if (s_BulkShareMode == BULK_LOCK) {
    s_u8WptBulkFlag[u32New] = BULK_LOCK;
    s_u16WptDeleteFlag[u32New] = X;
  } else if (s_BulkShareMode == BULK_SHARE && bAdded) {
    s_u8WptBulkFlag[u32New] = BULK_SHARE;
  }
  vReplaceLink(P, X, u16New);
  // A route outside every group may still hold the old waypoint.
  if (!T_NAV_TWR_bAnyRouteUses(X) && !T_NAV_GROUP_DATA_bIsInAnyGroup(X)) (void)T_NAV_bDeleteWaypoint(X, FALSE);
  return 1;
}

S32 s32ConvertRoute(U16 X, U16 P, BOOLEAN N) {
  const ROUTE* p = T_NAV_GROUP_pRoute(X);
  if (p == nullptr || !T_NAV_TWR_bIsRouteUsed(p) || (p->bRtNotShared ? TRUE : FALSE) == N) return 1;
  const ROUTE src = *p;
  ROUTE rec{};
  rec.bHide = src.bHide;
  rec.bRtNotShared = N ? 1 : 0;
  rec.u32DateTime = src.u32DateTime;
  memcpy(rec.sName, src.sName, sizeof rec.sName);
  const U32 nPoints = (src.nCount >= 1 && src.nCount <= NAV_ROUTE_POINTS) ? src.nCount : 0;
  for (U32 i = 0; i < nPoints; ++i) {
    const WAYPOINT* pPoint = pOwnWaypoint(src.anWaypoint[i]);
    if (pPoint == nullptr) continue;
    BOOLEAN bAdded = FALSE;
    const U16 u16Point = T_NAV_GROUP_u16FindOrAddRebuilt(pPoint, N, &bAdded);
    if (u16Point == NAV_NO_ID) return -1;
    if (s_BulkShareMode == BULK_SHARE && bAdded) s_u8WptBulkFlag[T_NAV_TWR_u32IdSlot(u16Point)] = BULK_SHARE;
    rec.anWaypoint[rec.nCount++] = u16Point;
  }
  T_NAV_vActivateUpdateHideStatus();
  U16 n = T_NAV_u16FindRoute(&rec);
  BOOLEAN bStored = FALSE;
  if (n == NAV_NO_ID || n >= NAV_ROUTES) {
    n = T_NAV_nAddRoute(&rec);
    if (n == NAV_NO_ID || n >= NAV_ROUTES) return -1;
    bStored = TRUE;
    if (s_BulkShareMode == BULK_SHARE) s_u8RtBulkFlag[n] = BULK_SHARE;
  }
  if (s_BulkShareMode == BULK_LOCK) {
    s_u8RtBulkFlag[n] = BULK_LOCK;
    s_u16RtDeleteFlag[n] = static_cast<U16>(T_NAV_TWR_u32RouteIndex(X));
  }
  const U16 u16New = T_NAV_TWR_u16MakeRouteId(n);
  vReplaceLink(P, X, u16New);
  if (!T_NAV_GROUP_DATA_bIsInAnyGroup(X)) (void)T_NAV_bDeleteRoute(T_NAV_TWR_u32RouteIndex(X), FALSE);
  (void)T_NAV_bStoreOldRoute(n);
  if (bStored) {
    ROUTE stored = *T_NAV_pGetRoute(n);
    (void)T_NAV_bSaveRoute(n, &stored, FALSE);
  }
  return 1;
}

S32 s32ConvertGroup(U16 X, U16 P, BOOLEAN N) {
  const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(X);
  if (p == nullptr || (p->bWpNotShared ? TRUE : FALSE) == N) return 1;
  if (T_NAV_GROUP_u16CopySelectedGroupContent(X, P, N) == NAV_NO_ID) return -1;
  (void)T_NAV_GROUP_DATA_bRemoveLink(P, X);
  return 1;
}

// A list of the entries flagged with the running mode, up to the last one;
// null (length 0) when none or when no block is free.
BOOLEAN* pList(const U8* pu8Flags, U32 n, U16* pu16Length) {
  *pu16Length = 0;
  U32 u32Length = 0;
  for (U32 i = 0; i < n; ++i) {
    if (pu8Flags[i] == s_BulkShareMode) u32Length = i + 1;
  }
  if (u32Length == 0) return nullptr;
  auto* p = static_cast<BOOLEAN*>(H_MEMORY_pvMalloc(u32Length));
  if (p == nullptr) return nullptr;
  memset(p, 0, u32Length);
  *pu16Length = static_cast<U16>(u32Length);
  return p;
}

BOOLEAN bWaypointShared(U16 id) {
  const WAYPOINT* p = T_NAV_pGetWaypoint(id);
  return (p != nullptr && (p->u8Status == WAYPOINT_STATUS_SAVED || p->u8Status == WAYPOINT_STATUS_MOB) &&
          !p->bWpNotShared)
             ? TRUE
             : FALSE;
}
BOOLEAN bWaypointLive(U16 id) {
  const WAYPOINT* p = T_NAV_pGetWaypoint(id);
  return (p != nullptr && (p->u8Status == WAYPOINT_STATUS_SAVED || p->u8Status == WAYPOINT_STATUS_MOB)) ? TRUE
                                                                                                      : FALSE;
}
BOOLEAN bRouteLive(U16 n) {
  const ROUTE* p = n < NAV_ROUTES ? T_NAV_pGetRoute(n) : nullptr;
  return (p != nullptr && p->nCount > 0 && p->u32DateTime != 0) ? TRUE : FALSE;
}

// Hide (TRUE) or show one item; the hide-state refresh is the caller's.
void vSetHidden(U16 id, BOOLEAN bHide) {
  if (id == NAV_NO_ID) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);  // from the read to the save
  switch (T_NAV_GROUP_eItemKind(id)) {
    case NAV_ITEM_WAYPOINT: {
      const WAYPOINT* p = pOwnWaypoint(id);
      if (p == nullptr || bIsMob(p)) return;
      WAYPOINT w = *p;
      w.bHide = bHide ? 1 : 0;
      if (!T_GATEWAY_bLocalSupportGroupNavData() && !w.bWpNotShared) (void)U_VELLICOR_u16SendWayPointEdit(id, &w);
      T_NAV_vSaveWaypoint(id, &w, FALSE, FALSE);
      return;
    }
    case NAV_ITEM_GROUP: {
      const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(id);
      if (p == nullptr) return;
      GROUP_HEADER h = *p;
      h.bHide = bHide ? 1 : 0;
      (void)T_NAV_GROUP_DATA_bModifyGroup(id, &h);
      return;
    }
    case NAV_ITEM_ROUTE: {
      const U32 n = T_NAV_TWR_u32RouteIndex(id);
      const ROUTE* p = T_NAV_GROUP_pRoute(id);
      if (p == nullptr || !T_NAV_TWR_bIsRouteUsed(p)) return;
      (void)T_NAV_bStoreOldRoute(static_cast<U16>(n));
      ROUTE r = *T_NAV_pGetRoute(static_cast<U16>(n));
      r.bHide = bHide ? 1 : 0;
      (void)T_NAV_bSaveRoute(n, &r, FALSE);
      return;
    }
    case NAV_ITEM_TRACK: {
      const U16 n = static_cast<U16>(T_NAV_TWR_u32TrackIndex(id));
      if (T_NAV_GROUP_pTrackHeader(id) == nullptr) return;
      if ((T_NAV_bGetTrackVisibility(n) ? TRUE : FALSE) == bHide) T_NAV_vSetTrackVisibility(n, bHide ? FALSE : TRUE);
      return;
    }
    case NAV_ITEM_WAKELINE: {
      const U16 n = static_cast<U16>(T_NAV_TWR_u32WakelineIndex(id));
      if (T_NAV_GROUP_pWakelineHeader(id) == nullptr) return;
      if ((T_NAV_bGetWakelineVisibility(n) ? TRUE : FALSE) == bHide) {
        T_NAV_vSetWakelineVisibility(n, bHide ? FALSE : TRUE);
      }
      return;
    }
    default: return;
  }
}

BOOLEAN bPushMember(U16 u16Item, void* pv) {
  U32& n = *static_cast<U32*>(pv);
  if (n >= NAV_GROUP_LIST_MAX) return FALSE;
  s_au16Members[n++] = u16Item;
  return TRUE;
}

// Browse mode in the root group with the selection emptied.
void vBackToRoot() {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  T_NAV_GROUP_vClearSelection();
  s.s_InputState = STATE_ITEM_LIST;
  T_NAV_GROUP_vSwitchToBrowseMode();
  (void)T_NAV_GROUP_bEnterGroup(T_NAV_GROUP_DATA_nGetRootGroup(), NAV_NO_ID);
}

// The note of a share or lock that ran out of room; while this unit takes
// part in the link-box sharing it is given time to show before the link
// box's exchange takes the screen.
void vOutOfRoom() {
  T_NAV_vSetNavUINoteWithTimeout(&P::Out_of_waypoint_route_memory, nullptr, 5, FALSE);
  T_VIEW_vRequestExpeditedViewUpdate();
  if (T_GATEWAY_NAV_bIsParticipating()) T_NAV_GROUP_vPause(NAV_GROUP_PAUSE::BEFORE_LINK_EXCHANGE);
}

// A bulk share or lock of the selection.
void vBulkSelection(BOOLEAN bLock) {
  T_NAV_GROUP_vBusyNotice(TRUE);
  // One flush of the records at the end, not one per waypoint rebuilt; the
  // batch holds the lock, so it ends before the notice lets the lock go.
  std::optional<NAV_NVRAM_BATCH> batch;
  batch.emplace();
  vClearBulkFlags();
  s_BulkShareMode = bLock ? BULK_LOCK : BULK_SHARE;
  (void)U_VELLICOR_bEnableSingleSend(FALSE);
  // One duplicate and declutter scan at the end, not one per waypoint.
  T_NAV_TWR_vHoldWaypointScans(TRUE);
  BOOLEAN bFailed = FALSE;
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  for (U32 i = 0; i < s.s_u16SelectedCount && i < NAV_GROUP_LIST_MAX; ++i) {
    // Read again: the busy notice let the lock go.
    if (!T_NAV_GROUP_bMarkStillStored(s.s_u16SelectedIDs[i], s.s_u16SelectedIDParents[i])) continue;
    if (T_NAV_GROUP_s32HandleShareLockSelectedItem(s.s_u16SelectedIDs[i], s.s_u16SelectedIDParents[i], bLock) < 0) {
      bFailed = TRUE;
      break;
    }
  }
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_nGetRootGroup());
  T_NAV_TWR_vHoldWaypointScans(FALSE);
  vBackToRoot();
  (void)T_NAV_GROUP_bStopBulkMode();
  batch.reset();
  T_NAV_GROUP_vBusyNotice(FALSE);
  if (bFailed) vOutOfRoom();
}

// Every shared route and own waypoint handed to the link box for a bulk
// share; each stored one counts as a change made offline. No list is sent
// when the pools have no block for it.
void vStartShareOfAll() {
  const U16 nRoutes = T_NAV_TWR_u16GetMaxUsedRoute(), nWaypoints = T_NAV_TWR_u16GetMaxUsedWaypoint();
  auto* pRoutes = static_cast<BOOLEAN*>(nRoutes > 0 ? H_MEMORY_pvMalloc(nRoutes) : nullptr);
  auto* pWaypoints = static_cast<BOOLEAN*>(nWaypoints > 0 ? H_MEMORY_pvMalloc(nWaypoints) : nullptr);
  if ((nRoutes > 0 && pRoutes == nullptr) || (nWaypoints > 0 && pWaypoints == nullptr)) {
    if (pRoutes != nullptr) H_MEMORY_vFree(pRoutes);
    if (pWaypoints != nullptr) H_MEMORY_vFree(pWaypoints);
    return;
  }
  for (U16 n = 0; n < nRoutes; ++n) {
    const ROUTE* p = T_NAV_pGetRoute(n);
    pRoutes[n] = 0;
    if (p == nullptr || p->nCount == 0 || p->u32DateTime == 0) continue;
    U_VELLICOR_vIncOfflineOperation();
    if (!p->bRtNotShared) pRoutes[n] = 1;
  }
  for (U16 n = 0; n < nWaypoints; ++n) {
    const WAYPOINT* p = T_NAV_pGetWaypoint(n);
    pWaypoints[n] = 0;
    if (p == nullptr || (p->u8Status != WAYPOINT_STATUS_SAVED && p->u8Status != WAYPOINT_STATUS_MOB)) continue;
    U_VELLICOR_vIncOfflineOperation();
    if (!p->bWpNotShared) pWaypoints[n] = 1;
  }
  T_GATEWAY_NAV_vStartBulkShare(nRoutes, pRoutes, nWaypoints, pWaypoints);
}

// "Select All and. . ." Share or Lock: every item of the root group. The
// link box then takes all shared data (share) or deletes its copies of it
// (lock).
void vBulkAll(BOOLEAN bLock) {
  T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
  (void)U_VELLICOR_bEnableSingleSend(FALSE);
  T_NAV_GROUP_vBusyNotice(TRUE);
  std::optional<NAV_NVRAM_BATCH> batch;  // ends before the notice lets the lock go
  batch.emplace();
  T_NAV_TWR_vHoldWaypointScans(TRUE);
  vClearBulkFlags();
  s_BulkShareMode = BULK_NONE;
  const U16 u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
  // Both halves may use the whole table while the items move.
  (void)T_NAV_TWR_bDisableShareLockSeperator(TRUE);
  const S32 s32Result =
      T_NAV_GROUP_s32ChangeAllItemShareOrHide(u16Root, bLock ? CHANGE_ITEM_TO_LOCK : CHANGE_ITEM_TO_SHARE);
  batch.reset();
  if (!bLock) T_NAV_GROUP_vBusyNotice(FALSE);
  (void)T_NAV_TWR_bDisableShareLockSeperator(FALSE);
  T_NAV_TWR_vStatisticWaypointStore(TRUE);
  T_NAV_TWR_vStatisticRouteStore(TRUE);
  if (bLock) T_NAV_GROUP_vBusyNotice(FALSE);
  if (s32Result < 0) vOutOfRoom();
  batch.emplace();  // the records the collection deletes, together
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(u16Root);
  batch.reset();
  T_NAV_TWR_vStatisticWaypointStore(TRUE);
  T_NAV_TWR_vStatisticRouteStore(TRUE);
  (void)U_VELLICOR_bEnableSingleSend(TRUE);
  T_NAV_TWR_vHoldWaypointScans(FALSE);
  if (bLock) {
    T_GATEWAY_NAV_vStartBulkDeleteAll();
  } else {
    vStartShareOfAll();
  }
  T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
  vBackToRoot();
}

// Hide or show of the selection (bAll FALSE) or of the root group.
void vHideShow(BOOLEAN bHide, BOOLEAN bAll) {
  const NAV_NVRAM_BATCH batch;
  T_NAV_GROUP_vBusyNotice(TRUE);
  (void)U_VELLICOR_bEnableSingleSend(FALSE);
  if (bAll) {
    (void)T_NAV_GROUP_s32ChangeAllItemShareOrHide(T_NAV_GROUP_DATA_nGetRootGroup(),
                                                  bHide ? CHANGE_ITEM_TO_HIDE : CHANGE_ITEM_TO_SHOW);
  } else {
    const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    for (U32 i = 0; i < s.s_u16SelectedCount && i < NAV_GROUP_LIST_MAX; ++i) {
      if (s.s_u16SelectedIDs[i] == NAV_NO_ID || s.s_u16SelectedIDParents[i] == NAV_NO_ID) continue;
      vSetHidden(s.s_u16SelectedIDs[i], bHide);
    }
  }
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  T_NAV_GROUP_vClearSelection();
  if (T_NAV_GROUP_bFillList(s.s_u16CurrentGroupID)) T_NAV_GROUP_vHighlightFirstRow();
  s.s_InputState = STATE_ITEM_LIST;
  T_NAV_GROUP_vSwitchToBrowseMode();
  (void)U_VELLICOR_bEnableSingleSend(TRUE);
  T_NAV_GROUP_vBusyNotice(FALSE);
  T_NAV_vActivateUpdateHideStatus();
}

}  // namespace

S32 T_NAV_GROUP_s32HandleShareLockSelectedItem(U16 u16Id, U16 u16Parent, BOOLEAN bDestNotShared) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const BOOLEAN N = bDestNotShared ? TRUE : FALSE;
  switch (T_NAV_GROUP_eItemKind(u16Id)) {
    case NAV_ITEM_GROUP: return s32ConvertGroup(u16Id, u16Parent, N);
    case NAV_ITEM_WAYPOINT: return s32ConvertWaypoint(u16Id, u16Parent, N);
    case NAV_ITEM_ROUTE: return s32ConvertRoute(u16Id, u16Parent, N);
    default: return 1;
  }
}

BOOLEAN T_NAV_GROUP_bStopBulkMode() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U8 M = s_BulkShareMode;
  (void)U_VELLICOR_bEnableSingleSend(TRUE);
  U16 u16Routes = 0, u16Waypoints = 0;
  BOOLEAN* pRoutes = M != BULK_NONE ? pList(s_u8RtBulkFlag, NAV_ROUTES, &u16Routes) : nullptr;
  for (U16 n = 0; pRoutes != nullptr && n < u16Routes; ++n) {
    if (s_u8RtBulkFlag[n] != M || !bRouteLive(n)) continue;
    const BOOLEAN bLocked = T_NAV_pGetRoute(n)->bRtNotShared ? TRUE : FALSE;
    if (M == BULK_SHARE && !bLocked) {
      pRoutes[n] = 1;
    } else if (M == BULK_LOCK && bLocked && s_u16RtDeleteFlag[n] != NAV_NO_ID) {
      const U16 o = s_u16RtDeleteFlag[n];
      if (bRouteLive(o) && !T_NAV_pGetRoute(o)->bRtNotShared) continue;  // the old shared one stays
      pRoutes[n] = 2;
    } else {
      continue;
    }
    U_VELLICOR_vIncOfflineOperation();
  }
  BOOLEAN* pWaypoints = M != BULK_NONE ? pList(s_u8WptBulkFlag, NAV_WAYPOINT_SLOTS - 1, &u16Waypoints) : nullptr;
  for (U16 n = 0; pWaypoints != nullptr && n < u16Waypoints; ++n) {
    if (s_u8WptBulkFlag[n] != M || !bWaypointLive(n)) continue;
    const BOOLEAN bShared = bWaypointShared(n);
    if (M == BULK_SHARE && bShared) {
      pWaypoints[n] = 1;
    } else if (M == BULK_LOCK && !bShared && s_u16WptDeleteFlag[n] != NAV_NO_ID) {
      if (bWaypointShared(s_u16WptDeleteFlag[n])) continue;  // the old shared one stays
      pWaypoints[n] = 2;
    } else {
      continue;
    }
    U_VELLICOR_vIncOfflineOperation();
  }
  (void)U_VELLICOR_u16SendStorageUpdate();
  T_NAV_TWR_vHashWaypoints();
  if (pRoutes != nullptr && pWaypoints != nullptr) {
    T_GATEWAY_NAV_vStartBulkShare(u16Routes, pRoutes, u16Waypoints, pWaypoints);
  } else if (pWaypoints != nullptr) {
    T_GATEWAY_NAV_vStartBulkWayptShare(u16Waypoints, pWaypoints);
  } else if (pRoutes != nullptr) {
    T_GATEWAY_NAV_vStartBulkRouteShare(u16Routes, pRoutes);
  }
  s_BulkShareMode = BULK_NONE;
  return TRUE;
}

S32 T_NAV_GROUP_s32ChangeAllItemShareOrHide(U16 u16Group, CHANGE_ITEM_MODE eMode) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  if (T_NAV_GROUP_pGroupHeader(u16Group) == nullptr) return 1;
  // The members as they were: the conversions change the bodies.
  U32 nMembers = 0;
  (void)T_NAV_GROUP_bForEachMember(u16Group, bPushMember, &nMembers);
  for (U32 i = 0; i < nMembers; ++i) {
    const U16 m = s_au16Members[i];
    const NAV_GROUP_ITEM_KIND e = T_NAV_GROUP_eItemKind(m);
    if (e == NAV_ITEM_WAYPOINT && bIsMob(pOwnWaypoint(m))) {
      T_NAV_GROUP_vBadClick();
      continue;
    }
    if (e != NAV_ITEM_WAYPOINT && e != NAV_ITEM_GROUP && e != NAV_ITEM_ROUTE && e != NAV_ITEM_TRACK &&
        e != NAV_ITEM_WAKELINE) {
      continue;
    }
    switch (eMode) {
      case CHANGE_ITEM_TO_SHARE:
      case CHANGE_ITEM_TO_LOCK:
        if (T_NAV_GROUP_s32HandleShareLockSelectedItem(m, u16Group, eMode == CHANGE_ITEM_TO_LOCK) < 0) return -1;
        break;
      case CHANGE_ITEM_TO_HIDE: vSetHidden(m, TRUE); break;
      case CHANGE_ITEM_TO_SHOW: vSetHidden(m, FALSE); break;
    }
    if (e == NAV_ITEM_WAKELINE) {
      const U16 n = static_cast<U16>(T_NAV_TWR_u32WakelineIndex(m));
      if (const WAKELINE* p = T_NAV_pGetWakeline(n)) T_NAV_NVRAM_vSaveWakeline(p, n, FALSE);
    }
  }
  return 1;
}

void T_NAV_GROUP_vHideOneItem(U16 u16Id) {
  vSetHidden(u16Id, TRUE);
  T_NAV_vActivateUpdateHideStatus();
}
void T_NAV_GROUP_vShowOneItem(U16 u16Id) {
  vSetHidden(u16Id, FALSE);
  T_NAV_vActivateUpdateHideStatus();
}

void T_NAV_GROUP_vHideSelectedItems(U32) { vHideShow(TRUE, FALSE); }
void T_NAV_GROUP_vShowSelectedItems(U32) { vHideShow(FALSE, FALSE); }
void T_NAV_GROUP_vSelectAllAndHide(U32) { vHideShow(TRUE, TRUE); }
void T_NAV_GROUP_vSelectAllAndShow(U32) { vHideShow(FALSE, TRUE); }
void T_NAV_GROUP_vShareSelectedItems(U32) { vBulkSelection(FALSE); }
void T_NAV_GROUP_vNoShareSelectedItems(U32) { vBulkSelection(TRUE); }
void T_NAV_GROUP_vSelectAllAndShare(U32) { vBulkAll(FALSE); }
void T_NAV_GROUP_vSelectAllAndLock(U32) { vBulkAll(TRUE); }

namespace {
struct ICON_DIALOG {
  POPUP_EDIT_WINDOW w;
  EDIT_FIELD aRows[4];
  WAYPOINT_ICON rec;
  U8 u8Category;
  U8 u8Icon;
};
ICON_DIALOG EditWinWaypointIcon{};

EDIT_FIELD sIconRow(const char* const* name, GROUP_MGR_EDIT_TYPE e, void* pv, const char* mask, EDIT_HOOK_FUNC hook,
                    const void* pList, U16 nList, S16 highlight) {
  EDIT_FIELD f{};
  f.name = name;
  f.highlight = highlight;
  f.type = e;
  f.string_len = e == EDIT_TYPE_SAVE ? 0 : 1;
  f.value_string = static_cast<char*>(pv);
  f.candidate_mask = mask;
  f.pHookDataFunc = hook;
  f.pDisplayList = pList;
  f.nDisplayList = nList;
  return f;
}
}  // namespace

void T_NAV_GROUP_vSetWaypointIconForSelectedItems(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  ICON_DIALOG& x = EditWinWaypointIcon;
  x.u8Category = 0;
  x.u8Icon = 0;
  x.rec = WAYPOINT_ICON{};
  U16 n = 0;
  const U16* pu16All = T_NAV_GROUP_pu16IconCategoryList(ICONCATEGORY_DEFAULT, &n);
  x.aRows[0] = sIconRow(P::Icon_Category, EDIT_TYPE_STRING_LIST, &x.u8Category, "L",
                        T_NAV_GROUP_vEditIconCategoryChange, s_StringListIconCategory, ICONCATEGORY_COUNT, 0);
  x.aRows[1] = sIconRow(P::Icon, EDIT_TYPE_ICON_ARRAY, &x.u8Icon, "A", nullptr, pu16All, n, -1);
  x.aRows[2] = sIconRow(NAV_TEXT::Save, EDIT_TYPE_SAVE, nullptr, nullptr, nullptr, nullptr, 0, -1);
  x.aRows[3] = EDIT_FIELD{};
  const S32 h = static_cast<S32>(G_FONTS_u32GetHeight(&tolvex_11x14_font_def));
  x.w = POPUP_EDIT_WINDOW{};
  x.w.parent.strTitle = P::New_Waypoint_Icon;
  x.w.parent.nWidth = 384;
  x.w.parent.nHeight = 4 * (h + 15);
  x.w.parent.ptAnchor = POINT{288, (480 - x.w.parent.nHeight) / 2};
  x.w.parent.pKeyHandleFunc = T_NAV_GROUP_bEditWindowHandleKeys;
  x.w.parent.pDrawFunc = T_NAV_GROUP_vEditWindowDraw;
  x.w.parent.pData = &x.rec;
  x.w.parent.bActive = TRUE;
  x.w.pEditFields = x.aRows;
  x.w.pUpdateDataFunc = T_NAV_GROUP_vUpdateEditWaypointIcon;
  x.w.pSaveFunc = T_NAV_GROUP_vSaveWaypointIconForMultiSelect;
  x.w.pCancelFunc = T_NAV_GROUP_vCancelWaypointIconForMultiSelect;
  x.w.pData = &x.rec;
  x.w.u32Index = NAV_NO_ID;
  T_NAV_GROUP_rState().s_pActivePopup = &x.w.parent;
}

namespace {
// A marked waypoint takes the icon; a man-overboard mark keeps its own.
void vSetWaypointIcon(U16 id, U8 u8Icon) {
  const WAYPOINT* p = T_NAV_GROUP_eItemKind(id) == NAV_ITEM_WAYPOINT ? pOwnWaypoint(id) : nullptr;
  if (p == nullptr || bIsMob(p) || p->u8Icon == MOB_ICON) return;
  WAYPOINT w = *p;
  w.u8Icon = u8Icon;
  if (!T_GATEWAY_bLocalSupportGroupNavData() && !w.bWpNotShared) (void)U_VELLICOR_u16SendWayPointEdit(id, &w);
  T_NAV_vSaveWaypoint(id, &w, FALSE, FALSE);
}
}  // namespace

void T_NAV_GROUP_vDoSetIconOfSelectedItems(void* pData, U16) {
  if (pData == nullptr) return;
  const U8 u8Icon = *static_cast<const U8*>(pData);
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  T_NAV_GROUP_vBusyNotice(TRUE);
  for (U32 i = 0; i < s.s_u16SelectedCount && i < NAV_GROUP_LIST_MAX; ++i) {
    const U16 id = s.s_u16SelectedIDs[i];
    // Read again: the busy notice let the lock go.
    if (!T_NAV_GROUP_bMarkStillStored(id, s.s_u16SelectedIDParents[i])) continue;
    if (const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(id)) {
      GROUP_HEADER h = *p;
      h.u8Icon = u8Icon;
      (void)T_NAV_GROUP_DATA_bModifyGroup(id, &h);
    } else {
      vSetWaypointIcon(id, u8Icon);
    }
  }
  T_NAV_GROUP_vBusyNotice(FALSE);
  T_NAV_GROUP_vSwitchToBrowseMode();
  T_NAV_GROUP_vClearSelection();
  s.s_InputState = STATE_ITEM_LIST;
  (void)T_NAV_GROUP_bEnterDirectory(s.s_u16CurrentGroupID, NAV_NO_ID);
  s.s_u16HighlightIndex = s.s_u16ShowItemsCount > 0 ? 0 : NAV_NO_ID;
}

void T_NAV_GROUP_vSaveWaypointIconForMultiSelect(void* pData, U16) {
  if (pData == nullptr) return;
  const U8 u8Icon = static_cast<const WAYPOINT_ICON*>(pData)->u8WaypointIconUsed;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);  // from each read to its save
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  for (U32 i = 0; i < s.s_u16SelectedCount && i < NAV_GROUP_LIST_MAX; ++i) vSetWaypointIcon(s.s_u16SelectedIDs[i], u8Icon);
  T_NAV_GROUP_vSwitchToBrowseMode();
  T_NAV_GROUP_vClearSelection();
  s.s_InputState = STATE_ITEM_LIST;
  (void)T_NAV_GROUP_bEnterDirectory(s.s_u16CurrentGroupID, NAV_NO_ID);
  s.s_u16HighlightIndex = s.s_u16ShowItemsCount > 0 ? 0 : NAV_NO_ID;
  T_NAV_GROUP_vGoodClick();
}

U8 T_NAV_GROUP_u8BulkShareMode() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  return s_BulkShareMode;
}

namespace {
void vShareTestReset() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_BulkShareMode = BULK_NONE;
  vClearBulkFlags();
  EditWinWaypointIcon = ICON_DIALOG{};
}
}  // namespace
TEST_RESET(TEST_RESET_UI + 6, vShareTestReset);

void T_NAV_GROUP_vBusyNotice(BOOLEAN bStart) {
  // Every level held is let go: the key handling, the confirmation and the
  // action may each hold one.
  const NAV_GROUP_NAV_DATA_RELEASED released;
  if (bStart) {
    T_NAV_vStartBusy();
  } else {
    T_NAV_vStopBusy();
  }
}
