// Go-to. The GO TO key decides by view and cursor: in a chart, sonar or
// radar pane with the cursor active it goes to what lies under the cursor
// (or offers the routes, the Wakeline or the contour there); anywhere else
// it opens the point list. A temporary waypoint made at the cursor for a
// go-to that then fails is deleted at once, so no stray mark is left behind.
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_contour.h"
#include "nav/t_nav_wakeline_menu.h"
#include "nav/t_nav_goto.h"

#include <atomic>
#include <cstring>

#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "nav/t_nav_action_phrases.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_db.h"
#include "navdb/t_nav_twr_sort.h"
#include "navdb/t_nav_twr_track.h"
#include "linkbox/t_nav_linkbox_standin.h"
#include "nav/t_nav_menu_ids.h"
#include "nav/t_nav_mob.h"
#include "nav/t_nav_phrases.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_travel.h"
#include "nav/t_nav_view.h"
#include "navdb/t_nav_twr.h"
#include "radar/t_radar_view.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "sonar_view/t_n_history_cursor.h"
#include "ui/u_menu.h"

namespace {

constexpr U32 NONE = NAV_NO_ID;
constexpr S32 TOO_FAR_SECONDS = 3;
constexpr S32 MOB_NOTE_SECONDS = 2;
constexpr U32 ROUTE_SLOTS = 5;

// The GO TO key was pressed in a sonar pane with its own cursor.
std::atomic<BOOLEAN> s_bSonarCursorView{FALSE};

bool bHoldfastIcon(U32 id) { return T_NAV_u8GetWaypointIcon(T_NAV_TWR_u16IdFromU32(id)) == PIVORA_HOLDFAST_ICON; }

void vTooFar() {
  T_NAV_vSetNavUINoteWithTimeout(&NAV_TEXT::Too_Far_For_Pivora, nullptr, TOO_FAR_SECONDS, FALSE);
  nav_db::vBadClick();
}

void vViewUpdate() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

void vClick(bool bGood) {
  if (bGood) {
    nav_db::vGoodClick();
  } else {
    nav_db::vBadClick();
  }
}

// Going to a route: the unit's own navigation, the link box told of a success.
bool bToCurrentRoute(U32 id) {
  if (!T_NAV_bWaypointToCurrentRoute(id)) return false;
  (void)U_VELLICOR_u16SendAddToTravelRoute(id);
  return true;
}

// The floating menu of the Wakeline under the cursor.
void vOpenWakelineMenu(U32 u32Wakeline) {
  nav_db::vGoodClick();
  T_NAV_vUpdateCursorWakeline(u32Wakeline);
  char acName[sizeof(WAKELINE_HEADER::sName) + 1] = {};
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    const WAKELINE* p = T_NAV_pGetWakeline(static_cast<U16>(u32Wakeline));
    if (p != nullptr) std::memcpy(acName, p->tHeader.sName, sizeof p->tHeader.sName);
  }
  MENU_NAME pMenu = &NAV_TEXT::Navigate_Wakeline;
  (void)U_MENU_bRegisterFloatingMenu(pMenu, nullptr, nullptr, TRUE, acName);
  (void)U_MENU_bRegisterFloatingMenuActionExtItem(pMenu, &NAV_TEXT::Navigate_to_Start, nullptr, FALSE, FALSE,
                                                  MENU_NAVIGATE_WAKELINE_START, T_NAV_vGoToCursorWakeline_NavToStart,
                                                  FALSE, M_BASIC);
  (void)U_MENU_bRegisterFloatingMenuActionExtItem(pMenu, &NAV_TEXT::Navigate_to_End, nullptr, FALSE, FALSE,
                                                  MENU_NAVIGATE_WAKELINE_END, T_NAV_vGoToCursorWakeline_NavToEnd, FALSE,
                                                  M_BASIC);
  (void)U_MENU_bRegisterFloatingMenuActionExtItem(pMenu, &NAV_TEXT::Go_To_Position, nullptr, FALSE, FALSE,
                                                  MENU_GOTO_POSITION, T_NAV_vHandleGoTo_GoToCursorPosition, FALSE,
                                                  M_BASIC);
  U_MENU_ActivateFloatingMenu(pMenu);
}

// A contour under the cursor is offered with "Follow the Contour"; without
// one the cursor position is the destination (the search clicked already).
void vContourOrCursor() {
  nav_db::vGoodClick();
  if (!T_NAV_bPickContourUnderCursor()) {
    T_NAV_vHandleGoTo_Waypoint(NONE, FALSE);
    return;
  }
  MENU_NAME pMenu = &NAV_TEXT::Go_To;
  (void)U_MENU_bRegisterFloatingMenu(pMenu, nullptr, T_NAV_vClearContour, FALSE, nullptr);
  (void)U_MENU_bRegisterFloatingMenuActionExtItem(pMenu, &NAV_TEXT::Follow_the_Contour, nullptr, FALSE, FALSE,
                                                  MENU_FOLLOW_CONTOUR, T_NAV_vHandleGoTo_ShowFollowContour, FALSE,
                                                  M_BASIC);
  (void)U_MENU_bRegisterFloatingMenuActionExtItem(pMenu, &NAV_TEXT::Go_To_Position, nullptr, FALSE, FALSE,
                                                  MENU_GOTO_POSITION, T_NAV_vHandleGoTo_GoToCursorPosition, FALSE,
                                                  M_BASIC);
  U_MENU_ActivateFloatingMenu(pMenu);
}

// Going to the cursor: what lies under the active cursor.
void vUnderCursor(U32 u32Waypoint, U32 u32Wakeline, bool bPivora, bool bSonar) {
  if (u32Waypoint != NONE) {
    S32 aRoutes[ROUTE_SLOTS] = {-1, -1, -1, -1, -1};
    S32 nRoutes = 0;
    {
      L_MUTEX_GUARD guard(RES_NAV_DATA);
      nRoutes = T_NAV_vGetRoutesUsingWaypoint(T_NAV_TWR_u16IdFromU32(u32Waypoint), aRoutes);
    }
    if (nRoutes <= 0) {
      T_NAV_vHandleGoTo_Waypoint(u32Waypoint, TRUE);
    } else {
      T_NAV_GOTO_vOpenRouteMenu(aRoutes, static_cast<U32>(nRoutes));
      nav_db::vGoodClick();
    }
  } else if (u32Wakeline != NONE) {
    vOpenWakelineMenu(u32Wakeline);
  } else if (!bSonar && bPivora && nav_db::bTrue(KEY_SCCL)) {
    vContourOrCursor();
  } else {
    T_NAV_vHandleGoTo_Waypoint(NONE, TRUE);
  }
  vViewUpdate();
}

}  // namespace

void T_NAV_vHandleGoTo() {
  const bool bPivora = nav_db::bTrue(KEY_KVNE);
  const bool bConnectedBefore = nav_db::bTrue(KEY_KVUF);
  if (T_NAV_bIsMOBInProgress()) {
    T_NAV_vSetNavUINoteWithTimeout(&NAV_TEXT::MOB_In_Progress, nullptr, MOB_NOTE_SECONDS, FALSE);
    nav_db::vBadClick();
    return;
  }
  POINT ptFix{};
  if (!nav_db::bFix(&ptFix)) {
    T_NAV_vSetNavUIError(&Fix_Required);
    nav_db::vBadClick();
    return;
  }
  const LAYER_ID eView = U_VIEW_eCurrentView();
  const SPLIT_WINDOW_TYPE eSplit = U_VIEW_eCurrentSplit();
  const bool bChart = T_NAV_bIsMyChartCursorView(eView, eSplit) != FALSE;
  const bool bSonar = T_N_HISTORY_bIsMyCursorView(eView, eSplit) != FALSE;
  const bool bRadar = T_RADAR_bIsMyRadarView(eView, eSplit) != FALSE;
  s_bSonarCursorView = bSonar ? TRUE : FALSE;
  if (!(bChart || bSonar || bRadar) || !nav_db::bTrue(KEY_ICAC)) {
    T_NAV_vSelectPointToGoTo();
    return;
  }
  S32 s32Lat = 0, s32Lon = 0;
  if (!H_DATABASE_bFetchS32(KEY_ICLT, &s32Lat) || !H_DATABASE_bFetchS32(KEY_ICLN, &s32Lon)) {
    nav_db::vBadClick();
    return;
  }
  U32 u32Waypoint = NONE, u32Wakeline = NONE;
  if (!bSonar) {
    u32Wakeline = bConnectedBefore ? T_NAV_nNearByCursorWakeline() : NONE;
    u32Waypoint = T_NAV_nCursorWaypoint();
  }
  if (bPivora) {
    if (u32Waypoint == NONE && u32Wakeline != NONE) {
      if (!U_NAV_PIVORA_bIsWakelineCloseForPivoraNav(u32Wakeline)) {
        vTooFar();
        return;
      }
    } else {
      U32 u32Inip = 0;
      const bool bNavigating = nav_db::bU32(KEY_INIP, &u32Inip) && u32Inip != 0;
      if (!bNavigating && !U_NAV_PIVORA_bIsCursorPointCloseForPivoraNav()) {
        vTooFar();
        return;
      }
    }
  } else if (u32Wakeline != NONE) {
    T_NAV_vSetNavUINoteWithTimeout(&NAV_TEXT::Pivora_Nav_Off, nullptr, TOO_FAR_SECONDS, FALSE);
    nav_db::vBadClick();
    return;
  }
  vUnderCursor(u32Waypoint, u32Wakeline, bPivora, bSonar);
}

void T_NAV_vHandleGoTo_Waypoint(U32 nCursorWaypoint, BOOLEAN bSignalKeyClick) {
  U32 id = nCursorWaypoint;
  bool bMadeHere = false;
  bool bOk = false;
  if (id == NONE) {
    S32 s32Lat = 0, s32Lon = 0;
    if (!H_DATABASE_bFetchS32(KEY_ICLT, &s32Lat) || !H_DATABASE_bFetchS32(KEY_ICLN, &s32Lon)) {
      if (bSignalKeyClick) nav_db::vBadClick();
      return;
    }
    WAYPOINT w{};
    w.u8Status = WAYPOINT_STATUS_TEMPORARY;
    w.pt = POINT{s32Lon, s32Lat};
    const U16 u16New = T_NAV_nAddWaypoint(&w, FALSE);
    if (u16New == NAV_NO_ID) {
      T_NAV_vSetNavUIError(&NAV_TEXT::No_Waypoints);
      if (bSignalKeyClick) nav_db::vBadClick();
      return;
    }
    id = u16New;
    bMadeHere = true;
    log_me("go-to: temporary waypoint %u at the cursor, %d %d", id, w.pt.x, w.pt.y);
    if (!s_bSonarCursorView) T_NAV_vUpdateCursorWaypoint(id);
  }
  if (nav_db::bTrue(KEY_KVNE)) {
    U_PIVORA_vGotoWaypoint(id, bHoldfastIcon(id) ? TRUE : FALSE);
    bOk = true;
  } else {
    bOk = bToCurrentRoute(id);
  }
  if (!bOk && bMadeHere && T_NAV_bDeleteTemporaryWaypoint(id) && T_NAV_nCursorWaypoint() == id) {
    T_NAV_vUpdateCursorWaypoint(NONE);
  }
  if (bSignalKeyClick) vClick(bOk);
}

void T_NAV_vHandleGoTo_GoToCursorPosition() {
  T_NAV_vClearContour();
  U_MENU_vClearMenus();
  T_NAV_vHandleGoTo_Waypoint(T_NAV_nCursorWaypoint(), TRUE);
}

void T_NAV_vGoToWaypointInMenu() {
  const U32 id = nav_db::u32Stored(KEY_ICWP, NONE);
  if (id != NONE) T_NAV_vHandleGoTo_Waypoint(id, TRUE);
}

void T_NAV_vGoToWaypoint(U32 nIndex) {
  if (nav_db::bTrue(KEY_KVNE)) {
    U_PIVORA_vGotoWaypoint(nIndex, bHoldfastIcon(nIndex) ? TRUE : FALSE);
    nav_db::vGoodClick();
  } else {
    vClick(bToCurrentRoute(nIndex));
  }
  vViewUpdate();
}

void T_NAV_vGoToLastWaypoint() { T_NAV_vGoToWaypoint(nav_db::u32Stored(KEY_CLWC, NONE)); }

void T_NAV_vHoldfastCursorWaypoint() {
  const U32 id = nav_db::u32Stored(KEY_ICWP, NONE);
  if (!U_NAV_PIVORA_bIsWaypointCloseForPivoraNav(id)) {
    vTooFar();
    return;
  }
  U_MENU_vClearMenus();
  if (nav_db::bTrue(KEY_KVNE)) {
    U_PIVORA_vGotoWaypoint(id, TRUE);
  } else {
    (void)T_NAV_bWaypointToCurrentRoute(id);
  }
  nav_db::vGoodClick();
}

void T_NAV_vHoldfastLastWaypoint() {
  const U32 id = nav_db::u32Stored(KEY_CLWC, NONE);
  if (!U_NAV_PIVORA_bIsWaypointCloseForPivoraNav(id)) {
    T_NAV_vSetNavUINoteWithTimeout(&NAV_TEXT::Too_Far_For_Pivora, nullptr, TOO_FAR_SECONDS, FALSE);
    return;
  }
  U_MENU_vClearMenus();
  if (nav_db::bTrue(KEY_KVNE)) {
    if (bHoldfastIcon(id)) U_PIVORA_vGotoWaypoint(id, TRUE);
  } else {
    (void)bToCurrentRoute(id);
  }
}

void T_NAV_vGoToPoint(const ST_POINT_TYPE_INDEX* ptSelectedIndex) {
  if (ptSelectedIndex == nullptr) {
    nav_db::vBadClick();
    return;
  }
  const U32 n = ptSelectedIndex->nIndex;
  if (!nav_db::bTrue(KEY_KVNE)) {
    switch (ptSelectedIndex->nType) {
      case 0:
        if (bToCurrentRoute(n)) nav_db::vGoodClick();
        break;
      // The travel clicks for itself; a second, bad click would tell the
      // user a started travel had failed.
      case 2: T_NAV_vTravelSelectedRoute(n, 0, ptSelectedIndex->nRouteStartEnd == 2 ? FALSE : TRUE); break;
      default: nav_db::vBadClick(); break;
    }
    vViewUpdate();
    return;
  }
  switch (ptSelectedIndex->nType) {
    case 1:
      T_NAV_vSetWakelineClosest(n);
      if (!U_NAV_PIVORA_bIsWakelineCloseForPivoraNav(n)) {
        vTooFar();
        break;
      }
      U_PIVORA_vFollowWakeline(n, ptSelectedIndex->nWakelineStartEnd == 1 ? TRUE : FALSE);
      nav_db::vGoodClick();
      break;
    case 2:
      U_PIVORA_vFollowRoute(n, ptSelectedIndex->nRouteStartEnd == 2 ? FALSE : TRUE);
      nav_db::vGoodClick();
      break;
    case 0:
      if (!U_NAV_PIVORA_bIsWaypointCloseForPivoraNav(n)) {
        vTooFar();
        break;
      }
      U_PIVORA_vGotoWaypoint(n, bHoldfastIcon(n) ? TRUE : FALSE);
      nav_db::vGoodClick();
      break;
    default: vTooFar(); break;
  }
  vViewUpdate();
}

BOOLEAN T_NAV_vGetPosBeforeMark(POINT* ptMark) {
  if (ptMark == nullptr) return FALSE;
  if (!nav_db::bTrue(KEY_ICAC)) {
    if (nav_db::bFix(ptMark)) return TRUE;
    T_NAV_vSetNavUIError(&Fix_Required);
    nav_db::vBadClick();
    return FALSE;
  }
  const LAYER_ID eView = U_VIEW_eCurrentView();
  const SPLIT_WINDOW_TYPE eSplit = U_VIEW_eCurrentSplit();
  S32 s32Lat = 0, s32Lon = 0;
  const bool bPosition = nav_db::bS32(KEY_ICLT, &s32Lat) && nav_db::bS32(KEY_ICLN, &s32Lon);
  bool bOk = false;
  if (T_NAV_bIsMyChartCursorView(eView, eSplit) || T_RADAR_bIsMyRadarView(eView, eSplit)) {
    bOk = bPosition;
  } else if (T_N_HISTORY_bIsMyCursorView(eView, eSplit)) {
    float fDepth = 0.0f;
    bOk = bPosition && nav_db::bTrue(KEY_ICLV) && nav_db::bFloat(KEY_ICDP, &fDepth);
  }
  if (!bOk) {
    nav_db::vBadClick();
    return FALSE;
  }
  *ptMark = POINT{s32Lon, s32Lat};
  return TRUE;
}

void T_NAV_GOTO_vTestReset() { s_bSonarCursorView = FALSE; }
