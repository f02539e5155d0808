// Arrival, skip and end of navigation. A stop asks "Save Current Route" when
// the user navigated a route of his own (more than two entries) outside the
// store demonstration; the answer comes later through the confirmation queue
// and either way ends in T_NAV_vEndNavigationNow, the only way back to idle.
#include "nav/t_nav_end.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_db.h"
#include "linkbox/t_nav_linkbox_standin.h"
#include "nav/t_nav_menu_ids.h"
#include "nav/t_nav_panes.h"
#include "nav/t_nav_phrases.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_route.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr_find.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"
#include "navscreens/t_nav_group_route.h"
#include "nav/t_nav_settings.h"
#include "nav/t_nav_track.h"
#include "navdb/t_nav_twr.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"
#include "runtime/system_state.h"
#include "ui/g_icon.h"
#include "ui/u_menu.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_mob.h"
#include "nav/t_nav_route_menu.h"
#include "nav/t_nav_view.h"

namespace {

constexpr U32 NO_ITEM = 0xFFFF;
constexpr U32 MAX_ENTRIES = NAV_ROUTE_POINTS;

std::atomic<NAV_END_COMPLETE> s_pEndNavigationComplete{nullptr};

U32 u32Entries() { return std::min<U32>(T_NAV_pGetCurrentRoute()->nCount, MAX_ENTRIES); }

// A route of the user's, and a state in which to ask about it.
bool bSaveQuestionApplies() {
  U32 u32State = 0;
  return T_NAV_pGetCurrentRoute()->nCount > 2 && H_DATABASE_bFetchU32(KEY_CCST, &u32State) &&
         u32State != STATE_POINT_OF_SALE;
}

void vAskToSave() { T_NAV_CONF_vSetup(T_NAV_pcSaveRouteStatement(), T_NAV_vSaveRouteAndEndNavigation, T_NAV_vEndNavigationOnly); }

void vAskOrEnd(bool bAsk) {
  if (bAsk && bSaveQuestionApplies()) {
    vAskToSave();
  } else {
    T_NAV_vEndNavigationNow();
  }
  T_NAV_vStartAutoZoomRestore();
}

void vDeleteRouteStartWaypoint() {
  NAV_ROUTE_STATE* s = T_NAV_psRouteState();
  if (s->s16RouteStartWPIndex < 0) return;
  (void)T_NAV_bDeleteTemporaryWaypoint(static_cast<U32>(s->s16RouteStartWPIndex));
  s->s16RouteStartWPIndex = -1;
}

void vRemoveFromPanes(MENU_NAME pName) {
  for (const VIEW_AND_SPLIT& v : s_aNavViews) (void)U_MENU_bUnregisterHotMenuItem(pName, v.eView, v.eSplit);
}

// The route slots under the cursor follow a route that is no longer travelled.
void vRefreshRouteUnderCursor(S32 s32Route) {
  if (s32Route < 0) return;
  const S32* pSlots = T_NAV_ps32RoutesUnderCursor();
  for (U32 n = 0; n < 5; ++n) {
    if (pSlots[n] != s32Route) continue;
    LAYER_ID eView;
    SPLIT_WINDOW_TYPE eSplit;
    T_NAV_vActivePane(&eView, &eSplit);
    T_NAV_vUnregister_Routes_Under_Cursor_Menu(eView, eSplit, static_cast<S32>(n));
    U32 u32Cursor = 0;
    if (H_DATABASE_bFetchU32(KEY_ICWP, &u32Cursor)) {
      T_NAV_vRegister_Routes_Under_Cursor_Menu(eView, eSplit, n, s32Route);
    }
    return;
  }
}

// Deletes the temporary waypoints of the route, with the cursor, target and
// grid items that named them.
void vReleaseTemporaryWaypoints() {
  const U32 u32Cursor = nav_db::u32Stored(KEY_ICWP, NO_ITEM);
  const U32 u32Target = nav_db::u32Stored(KEY_ITWP, NO_ITEM);
  const U32 u32Grid = nav_db::u32Stored(KEY_IGWP, NO_ITEM);
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  ROUTE* r = T_NAV_pGetCurrentRoute();
  U16 au16Ids[MAX_ENTRIES];
  const U32 n = u32Entries();
  std::copy(r->anWaypoint, r->anWaypoint + n, au16Ids);
  for (U32 i = 0; i < n; ++i) {
    const U32 id = au16Ids[i];
    if (id == NO_ITEM || !T_NAV_bDeleteTemporaryWaypoint(id)) continue;
    if (id == u32Cursor) T_NAV_vUpdateCursorWaypoint(NO_ITEM);
    if (id == u32Target) {
      nav_db::vU32(KEY_ITWP, NO_ITEM);
      vRemoveFromPanes(&NAV_TEXT::Remove_Target);
    }
    if (id == u32Grid) {
      nav_db::vU32(KEY_IGWP, NO_ITEM);
      vRemoveFromPanes(&NAV_TEXT::Remove_Grid);
    }
  }
  r->nCount = 0;
  r->u32DateTime = 0;
  std::memset(r->sName, 0, sizeof r->sName);
  T_NAV_vClearRoutePoint();
}

// The stored route behind an autopilot route, when it was only temporary.
void vReleaseUnifiedRoute() {
  NAV_ROUTE_STATE* s = T_NAV_psRouteState();
  if (s->u16UnifiedRouteSave == NAV_NO_ID) return;
  if (s->bUnifiedTempRoute) {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    const ROUTE* p = T_NAV_pGetRoute(s->u16UnifiedRouteSave);
    if (p != nullptr) {
      const U32 n = std::min<U32>(p->nCount, MAX_ENTRIES);
      for (U32 i = 0; i < n; ++i) (void)T_NAV_bDeleteTemporaryWaypoint(p->anWaypoint[i]);
    }
    (void)T_NAV_bDeleteRoute(s->u16UnifiedRouteSave, TRUE);
  }
  s->u16UnifiedRouteSave = NAV_NO_ID;
}

// The save of algorithm 8; FALSE after an error (already told).
bool bStoreCurrentRoute() {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  ROUTE* pCurrent = T_NAV_pGetCurrentRoute();
  NAV_ROUTE_STATE* s = T_NAV_psRouteState();
  ROUTE r{};
  const U32 n = u32Entries();
  r.nCount = n - 1;
  for (U32 i = 1; i < n; ++i) {
    const U16 id = pCurrent->anWaypoint[i];
    if (T_NAV_TWR_bIsLocalWaypoint(id)) T_NAV_vMakeWaypointPermanent(id);
    const U16 u16Local = T_NAV_TWR_u16MakeLocal(id);
    if (u16Local == NAV_NO_ID) {
      T_NAV_vSetNavUIError(&NAV_TEXT::No_Waypoints);
      nav_db::vBadClick();
      return false;
    }
    r.anWaypoint[i - 1] = u16Local;
  }
  const bool bUnified = s->u16UnifiedRouteSave != NAV_NO_ID;
  if (bUnified) {
    std::memcpy(r.sName, pCurrent->sName, sizeof r.sName);
    r.u32DateTime = pCurrent->u32DateTime;
  } else {
    const char* pcName = T_NAV_GROUP_pGetDefaultRouteName();
    if (pcName == nullptr) {
      T_NAV_vSetNavUIError(&NAV_TEXT::No_Routes);
      nav_db::vBadClick();
      return false;
    }
    std::memcpy(r.sName, pcName, strnlen(pcName, sizeof r.sName));
    std::memcpy(pCurrent->sName, r.sName, sizeof r.sName);
  }
  const U16 u16Index = T_NAV_nAddRoute(&r);
  T_NAV_vActivateUpdateHideStatus();
  if (u16Index == NAV_NO_ID) {
    T_NAV_vSetNavUIError(&NAV_TEXT::No_Routes);
    nav_db::vBadClick();
    if (bUnified) s->u16UnifiedRouteSave = NAV_NO_ID;
    return false;
  }
  (void)T_NAV_GROUP_DATA_bAddLink(T_NAV_GROUP_DATA_nGetDefaultGroup(), static_cast<U16>(0x8800u | u16Index));
  const ROUTE* pStored = T_NAV_pGetRoute(u16Index);
  if (pStored != nullptr) {
    char ac[sizeof r.sName + 1] = {};
    std::memcpy(ac, pStored->sName, sizeof r.sName);
    T_NAV_vSetNavUINote(&NAV_TEXT::Route_Saved, ac, FALSE);
  }
  nav_db::vGoodClick();
  if (bUnified) {
    (void)T_NAV_bDeleteRoute(s->u16UnifiedRouteSave, FALSE);
    s->u16UnifiedRouteSave = NAV_NO_ID;
  }
  return true;
}

}  // namespace

const char* T_NAV_pcSaveRouteStatement() {
  return LANGUAGE_pcText(NAV_TEXT::Save_Current_Route);
}

void T_NAV_vSetEndNavigationComplete(NAV_END_COMPLETE pComplete) { s_pEndNavigationComplete = pComplete; }

void T_NAV_vOnArrival(NAV_END_COMPLETE pComplete) {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  ROUTE* r = T_NAV_pGetCurrentRoute();
  NAV_ROUTE_STATE* s = T_NAV_psRouteState();
  U32 u32Inip = 0;
  const bool bRead = H_DATABASE_bFetchU32(KEY_INIP, &u32Inip) != FALSE;
  if (bRead && u32Inip != 0 && u32Inip + 1 < u32Entries()) {
    ++u32Inip;
    nav_db::vU32(KEY_INIP, u32Inip);
    T_NAV_vNextTarget();
    nav_db::vU32(KEY_IOWP, r->anWaypoint[u32Inip - 1]);
    S32 s32Lat = 0, s32Lon = 0;
    if (H_DATABASE_bFetchS32(KEY_ILAT, &s32Lat) && H_DATABASE_bFetchS32(KEY_ILON, &s32Lon)) {
      s->ptOWT = POINT{s32Lon, s32Lat};
    }
    U32 u32Time = 0;
    if (H_DATABASE_bFetchU32(KEY_IDTM, &u32Time)) s->u32TimeOWT = u32Time;
    nav_db::vU32(KEY_IDWP, r->anWaypoint[u32Inip]);
    const WAYPOINT* pFrom = T_NAV_pGetWaypoint(r->anWaypoint[u32Inip - 1]);
    const WAYPOINT* pTo = T_NAV_pGetWaypoint(r->anWaypoint[u32Inip]);
    if (pFrom != nullptr && pTo != nullptr && pFrom->u8Status != WAYPOINT_STATUS_FREE &&
        pTo->u8Status != WAYPOINT_STATUS_FREE) {
      nav_db::vFloat(KEY_ITRK, static_cast<float>(T_NAV_dCourseBetweenPoints(&pFrom->pt, &pTo->pt)));
    }
    if (pComplete != nullptr) pComplete();
    nav_db::vBool(KEY_IARO, FALSE);
  } else if (!nav_db::bTrue(KEY_KVNO)) {
    s_pEndNavigationComplete = pComplete;
    vAskOrEnd(true);
  }
  s->bRecalculate = FALSE;
  s->bStartedRouteInMiddle = FALSE;
}

void T_NAV_vStopNavigating(BOOLEAN bStopNavConfirm, NAV_END_COMPLETE pComplete) {
  s_pEndNavigationComplete = pComplete;
  vAskOrEnd(bStopNavConfirm != FALSE);
}

void T_NAV_vSaveChangedRouteAndEndNav(BOOLEAN bConfirm, NAV_END_COMPLETE pComplete, U16 u16SaveIndex,
                                      BOOLEAN bTempRoute) {
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    T_NAV_psRouteState()->u16UnifiedRouteSave = u16SaveIndex;
    T_NAV_psRouteState()->bUnifiedTempRoute = bTempRoute;
  }
  s_pEndNavigationComplete = pComplete;
  vAskOrEnd(T_NAV_bRouteHasChanged() && bConfirm);
}

void T_NAV_vCancelNavigation() {
  s_pEndNavigationComplete = nullptr;
  vAskOrEnd(true);
  (void)U_VELLICOR_u16SendStopNavigation();
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    NAV_ROUTE_STATE* s = T_NAV_psRouteState();
    s->bInitialTravelBackwards = FALSE;
    s->bRecalculate = FALSE;
    s->bShortenedRoute = FALSE;
    s->s32MiddleWPIndex = -1;
    vDeleteRouteStartWaypoint();
  }
  nav_db::vGoodClick();
}

void T_NAV_vEndNavigationOnly() {
  if (nav_db::bTrue(KEY_KVNE)) U_PIVORA_vSendCommandOneParam(KV_CMD_CLR_ROUTE_CONFIRM, 0);
  T_NAV_vEndNavigationNow();
  nav_db::vGoodClick();
}

void T_NAV_vSaveRouteAndEndNavigation() {
  if (nav_db::bTrue(KEY_KVNE)) U_PIVORA_vSendCommandOneParam(KV_CMD_CLR_ROUTE_CONFIRM, 0x80000);
  T_NAV_vSaveCurrentRoute();
  T_NAV_vEndNavigationNow();
  nav_db::vGoodClick();
}

void T_NAV_vEndNavigationNow() {
  // Every language's statement, so that a question queued before a language
  // change goes too.
  for (U32 n = 0; n < NUMBER_OF_LANGUAGES; ++n) T_NAV_CONF_vRemoveAllMatching(NAV_TEXT::Save_Current_Route[n]);
  const bool bPivora = nav_db::bTrue(KEY_KVNE);
  U32 u32OldInip = 0;
  if (!H_DATABASE_bFetchU32(KEY_INIP, &u32OldInip)) u32OldInip = 0;
  nav_db::vU32(KEY_INIP, 0);
  S32 s32OldRoute = -1;
  if (!H_DATABASE_bFetchS32(KEY_CCRT, &s32OldRoute)) s32OldRoute = -1;
  nav_db::vS32(KEY_CCRT, -1);
  vRefreshRouteUnderCursor(s32OldRoute);

  if (u32OldInip != 0 || bPivora) {
    if (u32OldInip != 0 && !bPivora) {
      (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Cancel_Navigation, USED_BY_ALL, SPLIT_FULL_WINDOW);
    }
    (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Reset_XTE, USED_BY_ALL, SPLIT_FULL_WINDOW);
    const bool bMob = T_NAV_bIsMOBInProgress() != FALSE;
    const bool bTrack = T_NAV_bTrackEnabled() != FALSE;
    for (const VIEW_AND_SPLIT& v : s_aNavViews) {
      if (!bMob) {
        (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Skip_Next_Waypoint, v.eView, v.eSplit);
        (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Save_Current_Route, v.eView, v.eSplit);
      }
      if (bTrack) T_NAV_vRegisterTrackExpressItems(v.eView, v.eSplit);
    }
  }
  vReleaseTemporaryWaypoints();

  const NAV_END_COMPLETE pComplete = s_pEndNavigationComplete;
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    NAV_ROUTE_STATE* s = T_NAV_psRouteState();
    if (pComplete != nullptr) {
      pComplete();
      s->bInitialTravelBackwards = FALSE;
      s->bShortenedRoute = FALSE;
      s->s32MiddleWPIndex = -1;
      vDeleteRouteStartWaypoint();
    }
    ROUTE* r = T_NAV_pGetCurrentRoute();
    *r = ROUTE{};
    r->bRtNotShared = 1;
    s->pCurrentRoute = nullptr;
    s->bCurrentRouteIsInReverse = FALSE;
  }
  vRemoveFromPanes(&NAV_TEXT::Reverse);
  T_NAV_vSetCurrentActiveRouteMenuCreated(FALSE);
  T_NAV_vClearRouteHasChanged();
  nav_db::vTypedBool(KEY_CCNC, FALSE);
  vReleaseUnifiedRoute();
}

void T_NAV_vSkipCurrentRouteWaypoint() {
  U32 u32Inip = 0;
  if (!H_DATABASE_bFetchU32(KEY_INIP, &u32Inip) || u32Inip == 0) return;
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  ROUTE* r = T_NAV_pGetCurrentRoute();
  const U32 n = u32Entries();
  if (u32Inip >= n) return;
  if (n == u32Inip + 1) {
    T_NAV_vStopNavigating(TRUE, nullptr);
    T_NAV_psRouteState()->bRecalculate = FALSE;
    return;
  }
  const U32 u32Dest = r->anWaypoint[u32Inip];
  if (T_NAV_bDeleteTemporaryWaypoint(u32Dest) && u32Dest == T_NAV_nCursorWaypoint()) {
    T_NAV_vUpdateCursorWaypoint(NO_ITEM);
  }
  std::memmove(&r->anWaypoint[u32Inip], &r->anWaypoint[u32Inip + 1], (n - 1 - u32Inip) * sizeof(U16));
  r->anWaypoint[n - 1] = 0;
  r->nCount = n - 1;
  nav_db::vU32(KEY_IDWP, r->anWaypoint[u32Inip]);
  T_NAV_vRecalculate();
  T_NAV_vReplaceRoutePoint();
}

void T_NAV_vSkipNextWaypoint() {
  U32 u32Inip = 0;
  if (!H_DATABASE_bFetchU32(KEY_INIP, &u32Inip) || u32Inip == 0) {
    nav_db::vBadClick();
    return;
  }
  if (nav_db::bTrue(KEY_KVNE)) {
    U_PIVORA_vSkipNextRoutePt();
  } else {
    T_NAV_vSkipCurrentRouteWaypoint();
    (void)U_VELLICOR_u16SendSkipWaypoint();
  }
  nav_db::vGoodClick();
}

void T_NAV_vSaveCurrentRoute() {
  if (T_NAV_pGetCurrentRoute()->nCount == 0) {
    nav_db::vGoodClick();
    return;
  }
  (void)bStoreCurrentRoute();
}

void T_NAV_vResetXTE() {
  {
    // Without navigation or a valid fix the leg stays as it was, and no stale
    // point joins the drawn route.
    U32 u32Inip = 0;
    POINT ptFix{};
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    if (nav_db::bU32(KEY_INIP, &u32Inip) && u32Inip != 0 && nav_db::bFix(&ptFix)) {
      T_NAV_vRecalculate();
      if (T_NAV_sRoutePoints().nUsed < static_cast<S32>(NAV_ROUTE_CACHE_POINTS)) {
        T_NAV_vInsertRoutePoint();
        T_NAV_vReplaceRoutePoint();
      }
    }
  }
  nav_db::vGoodClick();
}

void T_NAV_vDeleteLastSavedRoute() {
  U32 u32Route = 0;
  if (H_DATABASE_bFetchU32(KEY_CLRT, &u32Route)) (void)T_NAV_bDeleteRoute(u32Route, FALSE);
}

void T_NAV_vDeleteRouteMenuInExpressMenu(ROUTE* pRoute) {
  if (T_NAV_bCompareRoutes1(T_NAV_pGetCurrentRoute(), pRoute) == 1) T_NAV_vEndNavigationNow();
}
