// Delete commands of the manager and the removal of every link to an item.
#include "navscreens/t_nav_group_delete.h"

#include <algorithm>
#include <iterator>

#include "generated/g_mutexes.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_wakeline_menu.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "generated/keys/g_keys_nav.h"
#include "runtime/h_key.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_route.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_keys.h"
#include "navscreens/t_nav_group_multi.h"
#include "navscreens/t_nav_group_multi_pause.h"
#include "navscreens/t_nav_group_note.h"
#include "navscreens/t_nav_group_search.h"
#include "navscreens/t_nav_group_select.h"
#include "navscreens/t_nav_group_share.h"
#include "navscreens/t_nav_group_sort.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"
#include "runtime/language.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;
namespace NT = NAV_TEXT;

// The items of a pending "All Instances" delete, remembered when asked.
S32 WaypointInstanceIndex = NAV_NO_ID;
U16 s_u16RouteInstanceIndex = NAV_NO_ID;
U16 s_u16WakelineInstanceIndex = NAV_NO_ID;

constexpr U32 NOTE_TICKS_DEFAULT_GROUP = 2;

// ---- helpers ----

// The waypoint is one of the route being navigated (a go-to target too).
BOOLEAN bInCurrentRoute(U16 id) {
  const ROUTE* p = T_NAV_pGetCurrentRoute();
  return (p != nullptr && p->nCount != 0 && T_NAV_bWaypointUsedInRoute(id, p)) ? TRUE : FALSE;
}

void vRefuseWaypointInRoute() {
  T_NAV_vSetNavUIError(&NT::Waypoint_Used_In_Route);
  T_NAV_GROUP_vBadClick();
}

BOOLEAN bRouteInUse(U16 id) { return T_NAV_bIsRouteActive(T_NAV_TWR_u32RouteIndex(id)); }
BOOLEAN bWakelineFollowed(U16 id) { return T_NAV_PIVORA_bIsWakelineUnderNavigation(T_NAV_TWR_u32WakelineIndex(id)); }

void vCollect() { T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_nGetRootGroup()); }

// The directory shown, entered again from its first row. A directory that
// went with the delete makes the root shown.
void vEnterAgain() {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  if (!T_NAV_GROUP_bItemExists(s.s_u16CurrentGroupID)) {
    s.s_u16CurrentGroupID = T_NAV_GROUP_DATA_nGetRootGroup();
    T_NAV_GROUP_vGenerateGroupPath(s.s_u16CurrentGroupID);
  }
  (void)T_NAV_GROUP_bEnterDirectory(s.s_u16CurrentGroupID, NAV_NO_ID);
}

// Unlinks the item from the directory shown; the tree is collected, the
// directory entered again, the hidden state refreshed and the autopilot
// hears of the records that went.
void vUnlinkCollectAndReport(U16 id) {
  T_NAV_GROUP_vInitPivoraDeleteData();
  (void)T_NAV_GROUP_DATA_bRemoveLink(T_NAV_GROUP_rState().s_u16CurrentGroupID, id);
  vCollect();
  vEnterAgain();
  T_NAV_vActivateUpdateHideStatus();
  T_NAV_GROUP_vSendNavDataBeingDeletedToPivora();
}

// The root made the default group, with the note saying so.
void vDefaultGroupToRoot() {
  T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(LANGUAGE_pcText(P::Delete_Default_Group), NOTE_TICKS_DEFAULT_GROUP);
  (void)T_NAV_GROUP_DATA_bSetDefaultGroup(T_NAV_GROUP_DATA_nGetRootGroup());
}

// Every link to the item from the root, the tree collected, the autopilot
// told.
void vDeleteEverywhere(U16 id) {
  T_NAV_GROUP_vInitPivoraDeleteData();
  T_NAV_GROUP_vDeleteAllInstancesFromGroup(T_NAV_GROUP_DATA_nGetRootGroup(), id);
  vCollect();
  vEnterAgain();
  T_NAV_GROUP_vSendNavDataBeingDeletedToPivora();
}

// The highlighted row's id when it is of the kind, else 0xFFFF.
U16 u16Highlighted(NAV_GROUP_ITEM_KIND eKind) {
  const U16 id = T_NAV_GROUP_u16HighlightedId();
  return T_NAV_GROUP_eItemKind(id) == eKind ? id : NAV_NO_ID;
}

// A marked item navigation uses: a waypoint of the route being navigated,
// an active route or the followed Wakeline. Asked only while navigation runs
// or a Wakeline is followed.
BOOLEAN bSelectionInUse() {
  if (H_KEY_tGet(KEY_INIP, 0) == 0 && !U_NAV_PIVORA_bIsWakelineNavActive()) return FALSE;
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  for (U32 i = 0; i < s.s_u16SelectedCount && i < NAV_GROUP_LIST_MAX; ++i) {
    const U16 id = s.s_u16SelectedIDs[i];
    switch (T_NAV_GROUP_eItemKind(id)) {
      case NAV_ITEM_WAYPOINT:
        if (bInCurrentRoute(id)) return TRUE;
        break;
      case NAV_ITEM_ROUTE:
        if (bRouteInUse(id)) return TRUE;
        break;
      case NAV_ITEM_WAKELINE:
        if (bWakelineFollowed(id)) return TRUE;
        break;
      default: break;
    }
  }
  return FALSE;
}

// Each marked item leaves the directory it was marked in; a marked group
// that is or holds the default group makes the root the default first. The
// marks are read against the store again: the busy notice may have let the
// lock go before.
void vUnlinkSelection() {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const U16 u16Default = T_NAV_GROUP_DATA_nGetDefaultGroup();
  const U32 n = s.s_u16SelectedCount < NAV_GROUP_LIST_MAX ? s.s_u16SelectedCount : NAV_GROUP_LIST_MAX;
  for (U32 i = 0; i < n; ++i) {
    const U16 id = s.s_u16SelectedIDs[i];
    if (T_NAV_GROUP_eItemKind(id) == NAV_ITEM_GROUP && T_NAV_GROUP_bIsGroupOrAncestor(id, u16Default)) {
      vDefaultGroupToRoot();
      break;
    }
  }
  for (U32 i = 0; i < n; ++i) {
    const U16 id = s.s_u16SelectedIDs[i], u16Parent = s.s_u16SelectedIDParents[i];
    if (T_NAV_GROUP_bMarkStillStored(id, u16Parent)) (void)T_NAV_GROUP_DATA_bRemoveLink(u16Parent, id);
  }
}

// Browse mode with the selection emptied and the directory shown read again
// (the root when it went with the selection).
void vBrowseAfterDelete() {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  T_NAV_GROUP_vClearSelection();
  s.s_InputState = STATE_ITEM_LIST;
  s.s_u16HighlightIndex = 0;
  vEnterAgain();
  T_NAV_GROUP_vSwitchToBrowseMode();
}

void vTestReset() {
  WaypointInstanceIndex = NAV_NO_ID;
  s_u16RouteInstanceIndex = NAV_NO_ID;
  s_u16WakelineInstanceIndex = NAV_NO_ID;
}
TEST_RESET(TEST_RESET_UI + 6, vTestReset);

// Asks whether every instance of the highlighted item goes (the caller has
// kept the item for the answer's action). Under the lock.
void vAskAllInstances(const PHRASE& question, NAV_GROUP_ACTION pYes) {
  T_NAV_GROUP_vAskConfirmation(LANGUAGE_pcText(question), pYes, nullptr);
  T_NAV_GROUP_vGoodClick();
}

}  // namespace

// ---- menu entries ----

void T_NAV_GROUP_vDeleteWaypointEX(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = u16Highlighted(NAV_ITEM_WAYPOINT);
  if (id == NAV_NO_ID) return;
  if (bInCurrentRoute(id)) {
    vRefuseWaypointInRoute();
    return;
  }
  T_NAV_GROUP_vAskConfirmation(LANGUAGE_pcText(P::Delete_Waypoint), T_NAV_GROUP_vDeleteWaypoint, nullptr);
}

void T_NAV_GROUP_vDeleteAllInstancesWaypoint(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = u16Highlighted(NAV_ITEM_WAYPOINT);
  if (id == NAV_NO_ID) return;
  if (bInCurrentRoute(id)) {
    vRefuseWaypointInRoute();
    return;
  }
  // Parked like every other delete, so its action runs under the lock.
  WaypointInstanceIndex = id;
  vAskAllInstances(P::Delete_All_Waypoint_Instances, T_NAV_GROUP_vDeleteAllInstancesWaypointMsgConfirm);
}

void T_NAV_GROUP_vDeleteRouteEX(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  T_NAV_GROUP_vAskConfirmation(LANGUAGE_pcText(P::Delete_Route), T_NAV_GROUP_vDeleteRoute, nullptr);
}

void T_NAV_GROUP_vDeleteAllInstancesRoute(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = u16Highlighted(NAV_ITEM_ROUTE);
  if (id == NAV_NO_ID) return;
  s_u16RouteInstanceIndex = id;
  vAskAllInstances(P::Delete_All_Route_Instances, T_NAV_GROUP_vDeleteAllInstancesRouteMsgConfirm);
}

void T_NAV_GROUP_vDeleteTrackEX(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  T_NAV_GROUP_vAskConfirmation(LANGUAGE_pcText(P::Delete_Track), T_NAV_GROUP_vDeleteTrack, nullptr);
}

void T_NAV_GROUP_vDeleteAllInstancesTrack(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = u16Highlighted(NAV_ITEM_TRACK);
  if (id == NAV_NO_ID) return;
  // The track itself goes at the next collection, when the manager closes.
  T_NAV_GROUP_vDeleteAllInstancesFromGroup(T_NAV_GROUP_DATA_nGetRootGroup(), id);
  vEnterAgain();
}

void T_NAV_GROUP_vDeleteWakelineEX(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  T_NAV_GROUP_vAskConfirmation(LANGUAGE_pcText(P::Delete_Wakeline), T_NAV_GROUP_vDeleteWakeline, nullptr);
}

void T_NAV_GROUP_vDeleteAllInstancesWakeline(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = u16Highlighted(NAV_ITEM_WAKELINE);
  if (id == NAV_NO_ID) return;
  s_u16WakelineInstanceIndex = id;
  vAskAllInstances(P::Delete_All_Wakeline_Instances, T_NAV_GROUP_vDeleteAllInstancesWakelineMsgConfirm);
}

void T_NAV_GROUP_vDeleteGroupEX(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  T_NAV_GROUP_vAskConfirmation(LANGUAGE_pcText(P::Delete_Group), T_NAV_GROUP_vDeleteGroup, nullptr);
}

void T_NAV_GROUP_vSearchDeleteEX(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  T_NAV_GROUP_vAskConfirmation(LANGUAGE_pcText(P::Are_you_sure_to_delete), T_NAV_GROUP_vSearchDelete, nullptr);
}

void T_NAV_GROUP_vDeleteSelectedConfirm(U32) {
  T_NAV_GROUP_vAskConfirmation(LANGUAGE_pcText(P::Are_you_sure_to_delete), T_NAV_GROUP_vDeleteSelectedItemsEx,
                               T_NAV_GROUP_vCancelDeleteSelectedItemsEx);
}

// ---- "Yes" actions ----

void T_NAV_GROUP_vDeleteSelectedItemsEx() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  if (bSelectionInUse()) {
    T_NAV_vSetNavUINote(&P::MultiDelete_Canceled_By_Nav, nullptr, FALSE);
    T_NAV_GROUP_vBadClick();
    T_NAV_GROUP_vArmMultiSelect(GROUP_MULTI_SELECT_DELETE);
    return;
  }
  T_NAV_GROUP_vInitPivoraDeleteData();
  T_NAV_GROUP_vBusyNotice(TRUE);
  vUnlinkSelection();
  vCollect();
  vBrowseAfterDelete();
  T_NAV_GROUP_vBusyNotice(FALSE);
  T_NAV_GROUP_vSendNavDataBeingDeletedToPivora();
}

void T_NAV_GROUP_vDeleteSelectedItems(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  // Nothing is collected here: what went goes when the manager closes.
  vUnlinkSelection();
  vBrowseAfterDelete();
}

void T_NAV_GROUP_vDeleteWaypoint() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = u16Highlighted(NAV_ITEM_WAYPOINT);
  if (id == NAV_NO_ID || T_NAV_GROUP_pWaypoint(id) == nullptr) return;
  const U16 d = T_NAV_GROUP_rState().s_u16CurrentGroupID;
  if (T_NAV_GROUP_eItemKind(d) != NAV_ITEM_ROUTE) {
    vUnlinkCollectAndReport(id);
    return;
  }
  // From a route only: the route is written again, the waypoint stays in
  // its groups.
  const U32 u32Slot = T_NAV_TWR_u32RouteIndex(d);
  T_NAV_GROUP_vInitPivoraDeleteData();
  (void)T_NAV_bStoreOldRoute(u32Slot);
  (void)T_NAV_GROUP_DATA_bRemoveLink(d, id);
  if (const ROUTE* p = T_NAV_pGetRoute(u32Slot); p != nullptr && T_NAV_TWR_bIsRouteUsed(p)) {
    ROUTE r = *p;
    (void)T_NAV_bSaveRoute(u32Slot, &r, FALSE);
  }
  vEnterAgain();
  T_NAV_GROUP_vSendNavDataBeingDeletedToPivora();
  T_NAV_vActivateUpdateHideStatus();
}

void T_NAV_GROUP_vDeleteRoute() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = u16Highlighted(NAV_ITEM_ROUTE);
  if (id == NAV_NO_ID) return;
  if (bRouteInUse(id)) {
    T_NAV_vSetNavUINote(&P::Route_Del_Canceled_By_Nav, nullptr, FALSE);
    T_NAV_GROUP_vBadClick();
    return;
  }
  vUnlinkCollectAndReport(id);
}

void T_NAV_GROUP_vDeleteTrack() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = u16Highlighted(NAV_ITEM_TRACK);
  if (id == NAV_NO_ID) return;
  // Nothing is collected: the track goes when the manager closes.
  (void)T_NAV_GROUP_DATA_bRemoveLink(T_NAV_GROUP_rState().s_u16CurrentGroupID, id);
  vEnterAgain();
  T_NAV_vActivateUpdateHideStatus();
}

void T_NAV_GROUP_vDeleteWakeline() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = u16Highlighted(NAV_ITEM_WAKELINE);
  if (id == NAV_NO_ID) return;
  if (bWakelineFollowed(id)) {
    T_NAV_vSetNavUINote(&NT::Wakeline_In_Use_Cannot_Delete, nullptr, FALSE);
    T_NAV_GROUP_vBadClick();
    return;
  }
  vUnlinkCollectAndReport(id);
}

void T_NAV_GROUP_vDeleteGroup() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = u16Highlighted(NAV_ITEM_GROUP);
  if (id == NAV_NO_ID || T_NAV_GROUP_pGroupHeader(id) == nullptr) return;
  T_NAV_GROUP_vInitPivoraDeleteData();
  if (T_NAV_GROUP_bIsGroupOrAncestor(id, T_NAV_GROUP_DATA_nGetDefaultGroup())) {
    vDefaultGroupToRoot();
    T_NAV_GROUP_vSwitchToBrowseMode();
  }
  (void)T_NAV_GROUP_DATA_bRemoveLink(T_NAV_GROUP_rState().s_u16CurrentGroupID, id);
  // Cut off from the tree: no parent any more, and a default group below
  // it is given up.
  if (const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(id)) {
    GROUP_HEADER h = *p;
    h.u16ParentIndex = NAV_NO_ID;
    (void)T_NAV_GROUP_DATA_bModifyGroup(id, &h);
    T_NAV_GROUP_vUpdateDefaultGroup();
  }
  vCollect();
  vEnterAgain();
  T_NAV_vActivateUpdateHideStatus();
  T_NAV_GROUP_vSendNavDataBeingDeletedToPivora();
}

void T_NAV_GROUP_vDeleteAllInstancesWaypointMsgConfirm() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = static_cast<U16>(WaypointInstanceIndex);
  if (T_NAV_GROUP_eItemKind(id) != NAV_ITEM_WAYPOINT) return;
  vDeleteEverywhere(id);
}

void T_NAV_GROUP_vDeleteAllInstancesRouteMsgConfirm() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = s_u16RouteInstanceIndex;
  if (T_NAV_GROUP_eItemKind(id) != NAV_ITEM_ROUTE) return;
  if (bRouteInUse(id)) {
    T_NAV_vSetNavUINote(&P::Route_Del_Canceled_By_Nav, nullptr, FALSE);
    T_NAV_GROUP_vBadClick();
    return;
  }
  vDeleteEverywhere(id);
}

void T_NAV_GROUP_vDeleteAllInstancesWakelineMsgConfirm() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = s_u16WakelineInstanceIndex;
  if (T_NAV_GROUP_eItemKind(id) != NAV_ITEM_WAKELINE) return;
  if (bWakelineFollowed(id)) {
    T_NAV_vSetNavUINote(&NT::Wakeline_In_Use_Cannot_Delete, nullptr, FALSE);
    T_NAV_GROUP_vBadClick();
    return;
  }
  vDeleteEverywhere(id);
}

void T_NAV_GROUP_vSearchDelete() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const U16 u16Index = s.s_u16HighLightSearchResultListIndex;
  const BOOLEAN bListed = u16Index < s.s_u16ListCount && u16Index < NAV_GROUP_LIST_MAX ? TRUE : FALSE;
  const U16 id = bListed ? s.s_u16ListIDs[u16Index] : NAV_NO_ID;
  const U16 u16Parent = bListed ? s.s_u16CurrentParentID[u16Index] : NAV_NO_ID;
  switch (T_NAV_GROUP_eItemKind(id)) {
    case NAV_ITEM_WAYPOINT:
      // Listed under a route, the route itself loses the point.
      if (T_NAV_GROUP_eItemKind(u16Parent) != NAV_ITEM_ROUTE && bInCurrentRoute(id)) {
        vRefuseWaypointInRoute();
      } else if (T_NAV_GROUP_pWaypoint(id) != nullptr) {
        T_NAV_GROUP_vInitPivoraDeleteData();
        (void)T_NAV_GROUP_DATA_bRemoveLink(u16Parent, id);
        vCollect();
        T_NAV_GROUP_vSendNavDataBeingDeletedToPivora();
        T_NAV_GROUP_vGoodClick();
      }
      break;
    case NAV_ITEM_WAKELINE:
      if (T_NAV_GROUP_pWakelineHeader(id) != nullptr && T_NAV_GROUP_bItemExists(id)) {
        T_NAV_GROUP_vInitPivoraDeleteData();
        (void)T_NAV_GROUP_DATA_bRemoveLink(u16Parent, id);
        vCollect();
        T_NAV_GROUP_vSendNavDataBeingDeletedToPivora();
        T_NAV_GROUP_vGoodClick();
      }
      break;
    case NAV_ITEM_GROUP:
    case NAV_ITEM_ROUTE:
    case NAV_ITEM_TRACK:
      if (T_NAV_GROUP_bItemExists(id)) {
        (void)T_NAV_GROUP_DATA_bRemoveLink(u16Parent, id);
        T_NAV_GROUP_vGoodClick();
      }
      break;
    default: break;
  }
  // The result leaves the list, also after a refusal; an index past the
  // list takes nothing out and the counts stay.
  if (bListed) {
    const U16 n = s.s_u16ListCount;
    std::copy(s.s_u16ListIDs + u16Index + 1, s.s_u16ListIDs + n, s.s_u16ListIDs + u16Index);
    std::copy(s.s_u16CurrentParentID + u16Index + 1, s.s_u16CurrentParentID + n, s.s_u16CurrentParentID + u16Index);
    std::copy(s.s_u16CurrentGrandParentID + u16Index + 1, s.s_u16CurrentGrandParentID + n,
              s.s_u16CurrentGrandParentID + u16Index);
    s.s_u16ListIDs[n - 1] = NAV_NO_ID;
    s.s_u16CurrentParentID[n - 1] = NAV_NO_ID;
    s.s_u16CurrentGrandParentID[n - 1] = NAV_NO_ID;
    s.s_u16ListCount = static_cast<U16>(n - 1);
    const U16 u16Results = T_NAV_GROUP_u16SearchResultCount();
    T_NAV_GROUP_vSetSearchResultCount(u16Results > 0 ? static_cast<U16>(u16Results - 1) : 0);
  }
  T_NAV_GROUP_vShowSearchResultsFromTop();
  T_NAV_GROUP_vGetRootPath();
  T_NAV_vActivateUpdateHideStatus();
}

// ---- edits ----

void T_NAV_GROUP_vRouteEditDelete(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const U16 d = s.s_u16CurrentGroupID;
  const BOOLEAN bRoute = T_NAV_GROUP_eItemKind(d) == NAV_ITEM_ROUTE ? TRUE : FALSE;
  const U16 id = T_NAV_GROUP_u16HighlightedId();
  // The row the removed waypoint stood on stays lit (the last one when it
  // was the last).
  const U32 u32Row = s.s_u16HighlightIndex == NAV_NO_ID ? 0u : static_cast<U32>(s.s_u16FirstShowItemIndexInList) +
                                                                    s.s_u16HighlightIndex;
  (void)T_NAV_bStoreOldRoute(bRoute ? T_NAV_TWR_u32RouteIndex(d) : NAV_NO_ID);
  if (!bRoute || T_NAV_GROUP_eItemKind(id) != NAV_ITEM_WAYPOINT || !T_NAV_GROUP_DATA_bRouteRemoveLink(d, id)) return;
  (void)T_NAV_GROUP_bEnterRoute(d, NAV_NO_ID);
  if (s.s_u16ListCount == 0) return;
  const U32 u32Lit = u32Row < s.s_u16ListCount ? u32Row : s.s_u16ListCount - 1u;
  const U32 u32Rows = s.s_u16MaxShowItems > 0 ? s.s_u16MaxShowItems : 1u;
  T_NAV_GROUP_vRebuildShownRows(static_cast<U16>(u32Lit - u32Lit % u32Rows));
  s.s_u16HighlightIndex = static_cast<U16>(u32Lit % u32Rows);
}

void T_NAV_GROUP_vRemoveItemConfirm() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = T_NAV_GROUP_u16HighlightedId();
  if (id != NAV_NO_ID && T_NAV_GROUP_DATA_bRemoveLink(T_NAV_GROUP_rState().s_u16CurrentEditGroupID, id)) {
    // A full undo list leaves the removal done but not undoable.
    (void)T_NAV_GROUP_bNoteGroupEditUndo(NAV_GROUP_UNDO_REMOVED | id);
  }
  vCollect();
  vEnterAgain();
}
