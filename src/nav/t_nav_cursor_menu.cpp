// Cursor menus. The items are registered for the pane the user looks at:
// the view CVEW, in its full pane for the chart view, else the active side
// CVAS. The choice lists are static: the menu task keeps pointing at them.
#include "nav/t_nav_cursor_menu.h"

#include <atomic>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "instruments/t_nmea_setup.h"
#include "nav/t_nav_action_phrases.h"
#include "nav/t_nav_alarm.h"
#include "chart/t_nav_chart_standin.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_goto.h"
#include "nav/t_nav_menu_ids.h"
#include "nav/t_nav_mob.h"
#include "nav/t_nav_panes.h"
#include "nav/t_nav_phrases.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_route_menu.h"
#include "navscreens/t_nav_edit_lake.h"
#include "navscreens/t_nav_edit_pick.h"
#include "navscreens/t_nav_group_state.h"
#include "nav/t_nav_settings.h"
#include "nav/t_nav_target.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_delete.h"
#include "navscreens/t_nav_group_popup.h"
#include "runtime/l_mutex.h"
#include "ui/g_icon.h"
#include "ui/u_menu.h"
#include "ui/u_convert.h"
#include "nav/t_nav.h"
#include "nav/t_nav_view.h"

namespace {

constexpr U32 NONE = NAV_NO_ID;
constexpr U32 ROUTE_SLOTS = 5;

const MENU_NAME s_apOwnChoices[] = {&NAV_TEXT::Edit, &NAV_TEXT::Delete, &NAV_TEXT::Target, &NAV_TEXT::Grid,
                                    &NAV_TEXT::Holdfast};
const MENU_FUNCTION s_apfOwn[] = {T_NAV_vEditCursorWaypoint, T_NAV_vDeleteCursorWaypoint, T_NAV_vTargetCursorWaypoint,
                                  T_NAV_vGridCursorWaypoint, T_NAV_vHoldfastCursorWaypoint};
const BOOLEAN s_abOwnConfirm[] = {FALSE, TRUE, FALSE, FALSE, FALSE};
const MENU_NAME s_apPeerChoices[] = {&NAV_TEXT::Target, &NAV_TEXT::Grid, &NAV_TEXT::Holdfast};
const MENU_FUNCTION s_apfPeer[] = {T_NAV_vTargetCursorWaypoint, T_NAV_vGridCursorWaypoint,
                                   T_NAV_vHoldfastCursorWaypoint};
const BOOLEAN s_abPeerConfirm[] = {FALSE, FALSE, FALSE};

constexpr MENU_LIMITS s_aAlarmDistance[] = {{U_METRES, 0, 1000, 10}, {U_NONE, 0, 1000, 10}};

// The preview: the card task's buffer, or null. Written by the navigation
// and menu tasks under RES_NAV_DATA, read by the view task under it.
THUMBNAIL_HEADER_TYPE* s_pSnapshotThumbnailPreview = nullptr;
std::atomic<BOOLEAN> s_bRegisterThumbnailLayer{FALSE};

// Caller holds RES_NAV_DATA.
void vDropLocked() {
  if (s_pSnapshotThumbnailPreview == nullptr) return;
  (void)U_VIEW_bUnRegisterLayer(SNAPSHOT_THUMBNAIL_LAYER);
  s_pSnapshotThumbnailPreview = nullptr;
}

void vPreview(U32 n) {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  const WAYPOINT* pWaypoint = T_NAV_pGetWaypoint(T_NAV_TWR_u16IdFromU32(n));
  const bool bExists = pWaypoint != nullptr && pWaypoint->u8Status != WAYPOINT_STATUS_FREE;
  if (s_pSnapshotThumbnailPreview != nullptr && bExists && s_pSnapshotThumbnailPreview->snapshot != nullptr) {
    const WAYPOINT_V2& at = s_pSnapshotThumbnailPreview->snapshot->Header.Image_Waypoint;
    if (at.pt.x == pWaypoint->pt.x && at.pt.y == pWaypoint->pt.y) return;
  }
  vDropLocked();
  s_pSnapshotThumbnailPreview = T_MMC_pFindThumbNailInListByLocation(n);
  s_bRegisterThumbnailLayer = TRUE;
}

// The Holdfast choice: while the autopilot may navigate, for a waypoint that
// is not a position-hold point already.
bool bOfferHoldfast(U32 n) {
  return nav_db::bTrue(KEY_KVNE) &&
         T_NAV_u8GetWaypointIcon(T_NAV_TWR_u16IdFromU32(n)) != PIVORA_HOLDFAST_ICON;
}

}  // namespace

void T_NAV_vUpdateCursorWaypoint(U32 nCursorWaypoint) {
  nav_db::vU32(KEY_ICWP, nCursorWaypoint);
  LAYER_ID eView;
  SPLIT_WINDOW_TYPE eSplit;
  T_NAV_vActivePane(&eView, &eSplit);
  if (nCursorWaypoint == NONE) {
    T_NAV_vDropSnapshotThumbnailPreview();
    (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Waypoint, eView, eSplit);
    T_NAV_vUnregister_Routes_Under_Cursor_Menu(eView, eSplit, -1);
    return;
  }
  T_NAV_vUnregister_Routes_Under_Cursor_Menu(eView, eSplit, -1);
  const U16 id = T_NAV_TWR_u16IdFromU32(nCursorWaypoint);
  const U32 nHoldfast = bOfferHoldfast(nCursorWaypoint) ? 1 : 0;
  if (T_NAV_TWR_bIsLocalWaypoint(id)) {
    (void)U_MENU_bRegisterHotActionListMenu(&NAV_TEXT::Waypoint, nullptr, MENU_MARK, s_apOwnChoices, s_apfOwn,
                                            4 + nHoldfast, eView, eSplit, KEY_ICWP, s_abOwnConfirm, M_BASIC);
    S32* pSlots = T_NAV_ps32RoutesUnderCursor();
    S32 aRoutes[ROUTE_SLOTS] = {-1, -1, -1, -1, -1};
    S32 nRoutes = 0;
    {
      L_MUTEX_GUARD guard(RES_NAV_DATA);
      nRoutes = T_NAV_vGetRoutesUsingWaypoint(id, aRoutes);
    }
    for (U32 i = 0; i < ROUTE_SLOTS; ++i) pSlots[i] = aRoutes[i];
    for (U32 i = 0; nRoutes != 0 && i < ROUTE_SLOTS; ++i) {
      if (pSlots[i] >= 0) T_NAV_vRegister_Routes_Under_Cursor_Menu(eView, eSplit, i, pSlots[i]);
    }
  } else {
    (void)U_MENU_bRegisterHotActionListMenu(&NAV_TEXT::Waypoint, nullptr, MENU_MARK, s_apPeerChoices, s_apfPeer,
                                            2 + nHoldfast, eView, eSplit, KEY_ICWP, s_abPeerConfirm, M_BASIC);
  }
  vPreview(nCursorWaypoint);
}

void T_NAV_vEditCursorWaypoint() {
  if (T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(static_cast<U16>(nav_db::u32Stored(KEY_ICWP, NONE) & 0xFFFFu))) {
    nav_db::vGoodClick();
  }
}

void T_NAV_vEditLastWaypoint() {
  if (T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(static_cast<U16>(nav_db::u32Stored(KEY_CLWC, NONE) & 0xFFFFu))) {
    nav_db::vGoodClick();
  }
}

void T_NAV_vDeleteCursorWaypoint() { T_NAV_vDeleteSelectedWaypoint(nav_db::u32Stored(KEY_ICWP, NONE)); }
void T_NAV_vDeleteLastWaypoint() { T_NAV_vDeleteSelectedWaypoint(nav_db::u32Stored(KEY_CLWC, NONE)); }

void T_NAV_vDeleteSelectedWaypoint(U32 nIndex) {
  const U16 id = T_NAV_TWR_u16IdFromU32(nIndex);
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  const ROUTE* pCurrent = T_NAV_pGetCurrentRoute();
  if ((pCurrent->nCount != 0 && T_NAV_bWaypointUsedInRoute(id, pCurrent)) || T_NAV_bWaypointUsedInSavedRoute(id)) {
    T_NAV_vSetNavUIError(&NAV_TEXT::Waypoint_Used_In_Route);
    nav_db::vBadClick();
    return;
  }
  WAYPOINT w{};
  T_NAV_vCopyWaypoint(id, &w);
  T_NAV_GROUP_vDeleteAllInstancesFromGroup(T_NAV_GROUP_DATA_nGetRootGroup(), id);
  (void)T_NAV_bDeleteWaypoint(id, FALSE);
  if (T_NAV_pGetWaypoint(id) != nullptr) U_PIVORA_vDeleteWaypoint(&w);
  nav_db::vGoodClick();
}

void T_NAV_vUnregister_Last_Waypoint_Menu() {
  for (const VIEW_AND_SPLIT& v : s_aNavViews) {
    (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Waypoint_MRC, v.eView, v.eSplit);
  }
  T_NAV_vSetLastWaypointMenuCreated(FALSE);
}

void T_NAV_vUnregister_Current_Traveling_Route_Menu() {
  for (const VIEW_AND_SPLIT& v : s_aNavViews) (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Reverse, v.eView, v.eSplit);
  T_NAV_vSetCurrentActiveRouteMenuCreated(FALSE);
}

void T_NAV_vUpdateCursorToWaypointMenuRegistration() {
  const bool bSomething = T_NAV_bWaypointsExist() || (U_NAV_PIVORA_bIsPivoraConnectedBefore() && T_NAV_TWR_bWakelineExist());
  if (!bSomething) {
    if (T_NAV_bCursorToWaypointMenuCreated()) T_NAV_vUnregister_CursorTo_Waypoint_Menu();
    return;
  }
  if (T_NAV_bCursorToWaypointMenuCreated()) return;
  const bool bPivora = nav_db::bTrue(KEY_KVNE);
  MENU_NAME pName = bPivora ? &NAV_TEXT::Cursor_To : &NAV_TEXT::Cursor_to_Waypoint;
  const MENU_FUNCTION pf = bPivora ? T_NAV_vSelectTWRPointToCursorTo : T_NAV_vSelectWaypointToCursorTo;
  for (const VIEW_AND_SPLIT& v : s_aChartViews) {
    (void)U_MENU_bRegisterHotActionMenu(pName, v.eView, v.eSplit, &CursorTo_icon, MENU_CURSOR_WAYPOINT, pf, FALSE,
                                        M_BASIC);
  }
  T_NAV_vSetCursorToWaypointMenu(pName);
}

void T_NAV_vUnregister_CursorTo_Waypoint_Menu() {
  if (MENU_NAME pName = T_NAV_pCursorToWaypointMenu(); pName != nullptr) {
    for (const VIEW_AND_SPLIT& v : s_aChartViews) (void)U_MENU_bUnregisterHotMenuItem(pName, v.eView, v.eSplit);
  }
  T_NAV_vSetCursorToWaypointMenu(nullptr);
}

void T_NAV_vSelectWaypointToCursorTo() {
  if (!T_NAV_EDIT_bSelectWaypointSetup(T_NAV_vCursorToWaypoint, nullptr, &NAV_TEXT::Select_Waypoint_To_Move_Cursor_To,
                                       TRUE)) {
    T_NAV_vSetNavUIError(&NAV_TEXT::No_Saved_Waypoints);
    nav_db::vBadClick();
    return;
  }
  nav_db::vGoodClick();
}

void T_NAV_vSelectTWRPointToCursorTo() {
  (void)T_NAV_EDIT_bSelectTWRPointSetup(T_NAV_vCursorToTWRPoint, nullptr, &NAV_TEXT::Select_Point_To_Cursor_To, TRUE,
                                        FALSE);
  nav_db::vGoodClick();
}

void T_NAV_vSelectPointToGoTo() {
  if (T_NAV_bIsMOBInProgress()) {
    T_NAV_vSetNavUINoteWithTimeout(&NAV_TEXT::MOB_In_Progress, nullptr, 2, FALSE);
    nav_db::vBadClick();
    return;
  }
  const bool bWakelines = U_NAV_PIVORA_bIsPivoraConnectedBefore() && T_NAV_TWR_bWakelineExist();
  if (T_NAV_bWaypointsExist() || bWakelines) {
    (void)T_NAV_EDIT_bSelectTWRPointSetup(T_NAV_vGoToPoint, nullptr, &NAV_TEXT::Select_Point_to_Go_To, TRUE, TRUE);
    nav_db::vGoodClick();
    return;
  }
  T_NAV_vSetNavUIError(&NAV_TEXT::No_Saved_Waypoints);
  nav_db::vBadClick();
}

void T_NAV_vSelectLakeListToCursorTo() {
  if (!T_NAV_EDIT_bSelectLakeListSetup(T_NAV_vCursorToLakeList, nullptr, &NAV_TEXT::Select_Lake_to_Move_Cursor_To)) {
    T_NAV_vSetNavUIError(&NAV_TEXT::Lake_List_Empty);
    nav_db::vBadClick();
    return;
  }
  nav_db::vGoodClick();
}

void T_NAV_vRegisterLakeList() {
  if (U_CHART_GENERIC_nLakeListGetNumberOfRecords() > 0) {
    (void)U_MENU_bRegisterMainActionMenu(&NAV_TEXT::Lake_List, &NAV_TEXT::Chart_Tab, MENU_CHART_LOCATIONS,
                                         T_NAV_vSelectLakeListToCursorTo, FALSE, M_BASIC);
  } else {
    (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Lake_List, &NAV_TEXT::Chart_Tab);
  }
}

void T_NAV_vRegisterWaypointAndRouteMenuItems() {
  (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Waypoints, T_NMEA_pNavTabName());
  (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Routes, T_NMEA_pNavTabName());
}

void T_NAV_vRegisterArrivalAlarms(BOOLEAN bRemove) {
  MENU_NAME pAlarms = const_cast<MENU_NAME>(&Alarms);
  if (bRemove) {
    (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Off_Course_Alarm, pAlarms);
    (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Arrival_Alarm, pAlarms);
    return;
  }
  (void)U_MENU_bRegisterMainSliderMenu(&NAV_TEXT::Off_Course_Alarm, pAlarms, MENU_OFF_COURSE_ALARM, KEY_SNAO,
                                       s_aAlarmDistance, &NAV_TEXT::Off, nullptr, nullptr, M_BASIC);
  (void)U_MENU_bRegisterMainSliderMenu(&NAV_TEXT::Arrival_Alarm, pAlarms, MENU_ARRIVAL_ALARM, KEY_SNAA,
                                       s_aAlarmDistance, &NAV_TEXT::Off, nullptr, nullptr, M_BASIC);
}

THUMBNAIL_HEADER_TYPE* T_NAV_pSnapshotThumbnailPreview() {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  return s_pSnapshotThumbnailPreview;
}

BOOLEAN T_NAV_bTakeRegisterThumbnailLayer() { return s_bRegisterThumbnailLayer.exchange(FALSE); }

void T_NAV_vDropSnapshotThumbnailPreview() {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  vDropLocked();
}

void T_NAV_CURSOR_MENU_vTestReset() {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  s_pSnapshotThumbnailPreview = nullptr;
  s_bRegisterThumbnailLayer = FALSE;
}

void T_NAV_CURSOR_MENU_vTestSetPreview(THUMBNAIL_HEADER_TYPE* pPreview) {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  s_pSnapshotThumbnailPreview = pPreview;
  s_bRegisterThumbnailLayer = TRUE;
}
