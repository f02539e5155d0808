// Card and autopilot exports of the marked items, route travel, BackTrack.
#include "navscreens/t_nav_group_export.h"

#include <algorithm>

#include "autopilot/u_pivora_standin.h"
#include "generated/g_mutexes.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_mob.h"
#include "nav/t_nav_notice.h"
#include "nav/t_nav_travel.h"
#include "navdb/t_nav_twr_track.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_multi.h"
#include "navscreens/t_nav_group_select.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"
#include "runtime/language.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;

constexpr F32 BACKTRACK_SPACING_M = 10.0f;

// The ids waiting for the card task, under RES_NAV_DATA: their count (0 when
// none wait) and when they were confirmed.
U16 s_u16SelectedForExportCount = 0;
U16 s_au16ExportIDs[NAV_GROUP_EXPORT_MAX];
U64 s_qwExportSince = 0;

void vResetExport() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_u16SelectedForExportCount = 0;
}
TEST_RESET(TEST_RESET_UI + 6, vResetExport);

// Browse mode in the directory shown, the selection emptied, the first row
// highlighted and the focus on the list.
void vBackToBrowse() {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  T_NAV_GROUP_vSwitchToBrowseMode();
  T_NAV_GROUP_vClearSelection();
  s.s_InputState = STATE_ITEM_LIST;
  (void)T_NAV_GROUP_bEnterDirectory(s.s_u16CurrentGroupID, NAV_NO_ID);
  s.s_u16HighlightIndex = s.s_u16ShowItemsCount > 0 ? 0 : NAV_NO_ID;
}

// Why a confirmed card export cannot be kept for the card task, or null.
const PHRASE* pExportRefusal(U16 u16Count) {
  if (u16Count > NAV_GROUP_EXPORT_MAX) return &P::Export_Too_Many;
  if (s_u16SelectedForExportCount != 0 &&
      L_CLOCK_qwGetTimeInMillis() - s_qwExportSince < NAV_GROUP_EXPORT_STALE_MS) {
    return &P::Export_Pending;
  }
  return nullptr;
}

void vTravel(BOOLEAN bReverse) {
  U16 id = NAV_NO_ID;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    id = T_NAV_GROUP_u16HighlightedId();
    if (T_NAV_GROUP_pRoute(id) == nullptr) return;
  }
  if (T_NAV_bIsMOBInProgress()) {
    T_NAV_vSetNavUINoteWithTimeout(&P::MOB_navigation_in_progress, nullptr, 2, FALSE);
    T_NAV_GROUP_vBadClick();
    return;
  }
  T_NAV_vTravelSelectedRoute(T_NAV_TWR_u32RouteIndex(id), 0, bReverse);
  T_NAV_GROUP_vExitMainWindow();
}

}  // namespace

// ---- card ----

void T_NAV_GROUP_vExportSelectedItems(U32) {
  T_NAV_CONF_vSetup(LANGUAGE_pcText(NAV_TEXT::Chartplotter_save), T_NAV_GROUP_vDoExportSelectedItems,
                    T_NAV_GROUP_vCancelExportSelectedItems);
}

void T_NAV_GROUP_vDoExportSelectedItems() {
  const PHRASE* pRefusal = nullptr;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    const U16 n = s.s_u16SelectedCount;
    pRefusal = pExportRefusal(n);
    if (pRefusal == nullptr) {
      // In place before the request can reach the card task.
      std::copy(s.s_u16SelectedIDs, s.s_u16SelectedIDs + n, s_au16ExportIDs);
      s_u16SelectedForExportCount = n;
      s_qwExportSince = L_CLOCK_qwGetTimeInMillis();
    }
    vBackToBrowse();
  }
  if (pRefusal != nullptr) {
    T_NAV_vSetNavUINote(pRefusal, nullptr, FALSE);
    T_NAV_GROUP_vBadClick();
    return;
  }
  T_NAV_vExportSelectNavData();
  T_NAV_GROUP_vGoodClick();
}

SELECT_EXPORT_DATA* T_NAV_GROUP_vExportSelectedDataItems(SELECT_EXPORT_DATA* pSelect) {
  if (pSelect == nullptr) return pSelect;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 n = std::min<U16>(s_u16SelectedForExportCount, NAV_GROUP_EXPORT_MAX);
  pSelect->SelectedExportCount = n;
  std::copy(s_au16ExportIDs, s_au16ExportIDs + n, pSelect->SelectedExportIDs);
  s_u16SelectedForExportCount = 0;
  return pSelect;
}

// ---- autopilot ----

void T_NAV_GROUP_vExportSelectedItemsToPivora(U32) {
  T_NAV_CONF_vSetup(LANGUAGE_pcText(P::Export_To_Pivora_Confirm), T_NAV_GROUP_vDoExportSelectedItemsToPivora,
                    T_NAV_GROUP_vCancelExportSelectedItemsToPivora);
}

void T_NAV_GROUP_vDoExportSelectedItemsToPivora() {
  U16 au16Waypoints[NAV_GROUP_PIVORA_EXPORT_MAX], au16Wakelines[NAV_GROUP_PIVORA_EXPORT_MAX];
  U16 nWaypoints = 0, nWakelines = 0;
  BOOLEAN bAgree = TRUE;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    for (U32 i = 0; i < s.s_u16SelectedCount && i < NAV_GROUP_LIST_MAX && bAgree; ++i) {
      const U16 id = s.s_u16SelectedIDs[i];
      const NAV_GROUP_ITEM_KIND k = T_NAV_GROUP_eItemKind(id);
      U16* pu16List = k == NAV_ITEM_WAYPOINT ? au16Waypoints : (k == NAV_ITEM_WAKELINE ? au16Wakelines : nullptr);
      if (pu16List == nullptr) break;  // an item of another kind ends the lists
      U16& rCount = k == NAV_ITEM_WAYPOINT ? nWaypoints : nWakelines;
      if (rCount >= NAV_GROUP_PIVORA_EXPORT_MAX) {
        bAgree = FALSE;  // more than the counters can ever admit
        break;
      }
      pu16List[rCount++] = k == NAV_ITEM_WAYPOINT ? id : static_cast<U16>(T_NAV_TWR_u32WakelineIndex(id));
    }
    bAgree = (bAgree && nWaypoints == s.s_nWaypointsSelected && nWakelines == s.s_nWakelinesSelected) ? TRUE : FALSE;
    vBackToBrowse();
  }
  if (!bAgree) {
    log_me("Selection List doesn't match the counters");
    T_NAV_GROUP_vBadClick();
    return;
  }
  U_PIVORA_vExportToPivora(nWaypoints, au16Waypoints, nWakelines, au16Wakelines);
  T_NAV_GROUP_vGoodClick();
}

// ---- travel and BackTrack ----

void T_NAV_GROUP_vTravelRouteForward(U32) { vTravel(FALSE); }
void T_NAV_GROUP_vTravelRouteReverse(U32) { vTravel(TRUE); }

void T_NAV_GROUP_vBackTrack(U32) {
  log_me("BackTrack is called");
  T_NAV_TWR_vCreateBackTrackWkln(BACKTRACK_SPACING_M);
}
