// The current route, its point cache and the navigation state around them.
// All of it is one block of statics guarded by RES_NAV_DATA (9); the settings
// keys that publish the destination and the leg (INIP, IDWP, IOWP, ITRK) go
// through the settings database, whose own lock may be taken inside ours.
// Lock order: RES_NAV_DATA, then the settings database and the block pools.
#include "nav/t_nav_route.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_end.h"
#include "linkbox/t_nav_linkbox_standin.h"
#include "nav/t_nav_menu_ids.h"
#include "nav/t_nav_panes.h"
#include "nav/t_nav_phrases.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr_find.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"
#include "nav/t_nav_track.h"
#include "navdb/t_nav_twr.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"
#include "runtime/system_state.h"
#include "ui/g_icon.h"
#include "ui/u_menu.h"

namespace {

constexpr U8 ROUTE_START_ICON = 23;
constexpr U32 MAX_ENTRIES = NAV_ROUTE_POINTS;

NAV_ROUTE_STATE sIdleState() {
  NAV_ROUTE_STATE s{};
  s.u16UnifiedRouteSave = NAV_NO_ID;
  s.s16RouteStartWPIndex = -1;
  s.s32MiddleWPIndex = -1;
  s.s16RouteWPCount = -1;
  return s;
}

ROUTE s_CurrentRoute;
NAV_ROUTE_STATE s_sState = sIdleState();
POINT s_ptRoutePoint[NAV_ROUTE_CACHE_POINTS];
S32 s_nRoutePointUsed;
S32 s_nRoutePointTarget;

std::atomic<float> s_fDistTraveled{-1.0f};
std::atomic<U32> s_u32NavStartTime{0};
std::atomic<BOOLEAN> s_bCurrentRouteHasChanged{FALSE};

POINT ptWaypoint(U32 u32Id) {
  POINT pt{};
  T_NAV_vCopyWaypointPoint(T_NAV_TWR_u16IdFromU32(u32Id), &pt);
  return pt;
}

bool bWaypointExists(U32 u32Id) {
  const WAYPOINT* p = T_NAV_pGetWaypoint(T_NAV_TWR_u16IdFromU32(u32Id));
  return p != nullptr && p->u8Status != WAYPOINT_STATUS_FREE;
}

// The waypoint's name for a note (its 12 characters, terminated).
void vName(U32 u32Id, char (&ac)[13]) {
  ac[0] = '\0';
  T_NAV_vCopyWaypointName(T_NAV_TWR_u16IdFromU32(u32Id), ac, sizeof ac);
}

void vNoteWithName(const PHRASE* pPhrase, U32 u32Id) {
  char ac[13];
  vName(u32Id, ac);
  T_NAV_vSetNavUINote(pPhrase, ac, TRUE);
}

void vSetCount(U32 u32Count) { s_CurrentRoute.nCount = u32Count & 0x3FFFFFFFu; }

// A temporary waypoint at the point with the boat's depth.
WAYPOINT sTemporary(POINT pt, U8 u8Icon, const char* pcName) {
  WAYPOINT w{};
  w.u8Status = WAYPOINT_STATUS_TEMPORARY;
  w.u8Icon = u8Icon;
  w.u16Depth = T_NAV_u16GetDepth();
  w.pt = pt;
  T_NAV_TWR_vCopyName(w.sName, sizeof w.sName, pcName);
  return w;
}

void vHotItemForAllViews(MENU_NAME pName, const ICON* pIcon, MENU_PRIORITY ePriority, MENU_FUNCTION pf,
                         BOOLEAN bConfirm) {
  (void)U_MENU_bRegisterHotActionMenu(pName, USED_BY_ALL, SPLIT_FULL_WINDOW, pIcon, ePriority, pf, bConfirm, M_BASIC);
}

}  // namespace

// ---- state ----

ROUTE* T_NAV_pGetCurrentRoute() { return &s_CurrentRoute; }
NAV_ROUTE_STATE* T_NAV_psRouteState() { return &s_sState; }
float T_NAV_fDistTraveled() { return s_fDistTraveled; }
void T_NAV_vSetDistTraveled(float f) { s_fDistTraveled = f; }
U32 T_NAV_u32NavStartTime() { return s_u32NavStartTime; }
void T_NAV_vSetNavStartTime(U32 u32Time) { s_u32NavStartTime = u32Time; }
void T_NAV_vSetRouteHasChanged() { s_bCurrentRouteHasChanged = TRUE; }
BOOLEAN T_NAV_bRouteHasChanged() { return s_bCurrentRouteHasChanged; }
void T_NAV_vClearRouteHasChanged() { s_bCurrentRouteHasChanged = FALSE; }

void T_NAV_ROUTE_vReset() {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  s_CurrentRoute = ROUTE{};
  s_CurrentRoute.bRtNotShared = 1;
  s_sState = sIdleState();
  std::fill(std::begin(s_ptRoutePoint), std::end(s_ptRoutePoint), POINT{});
  s_nRoutePointUsed = 0;
  s_nRoutePointTarget = -1;
  s_fDistTraveled = -1.0f;
  s_u32NavStartTime = 0;
  s_bCurrentRouteHasChanged = FALSE;
}

// ---- the point cache ----

void T_NAV_vClearRoutePoint() {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  s_nRoutePointTarget = 1;
  s_nRoutePointUsed = 0;
}

void T_NAV_vAddRoutePoint(POINT pt) {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  if (s_nRoutePointUsed >= static_cast<S32>(NAV_ROUTE_CACHE_POINTS)) return;
  s_ptRoutePoint[s_nRoutePointUsed++] = pt;
}

void T_NAV_vInsertRoutePoint() {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  if (s_nRoutePointUsed >= static_cast<S32>(NAV_ROUTE_CACHE_POINTS) || s_nRoutePointTarget < 0) return;
  for (S32 i = s_nRoutePointUsed; i > s_nRoutePointTarget; --i) s_ptRoutePoint[i] = s_ptRoutePoint[i - 1];
  ++s_nRoutePointUsed;
}

void T_NAV_vReplaceRoutePoint() {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  if (s_nRoutePointTarget >= static_cast<S32>(NAV_ROUTE_CACHE_POINTS) || s_nRoutePointTarget < 0) return;
  s_ptRoutePoint[s_nRoutePointTarget++] = s_sState.ptRecalculateOrigin;
}

void T_NAV_vNextTarget() {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  ++s_nRoutePointTarget;
}

NAV_ROUTE_POINTS_COPY T_NAV_sRoutePoints() {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  NAV_ROUTE_POINTS_COPY c{};
  std::copy(std::begin(s_ptRoutePoint), std::end(s_ptRoutePoint), c.apt);
  c.nUsed = s_nRoutePointUsed;
  c.nTarget = s_nRoutePointTarget;
  return c;
}

void T_NAV_vRecalculate() {
  U32 u32Inip = 0;
  POINT ptFix{};
  if (!nav_db::bU32(KEY_INIP, &u32Inip) || u32Inip == 0 || !nav_db::bFix(&ptFix)) return;
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  s_sState.ptRecalculateOrigin = ptFix;
  s_sState.bRecalculate = TRUE;
  const POINT ptDest = ptWaypoint(u32Inip < MAX_ENTRIES ? s_CurrentRoute.anWaypoint[u32Inip] : NAV_NO_ID);
  nav_db::vFloat(KEY_ITRK, static_cast<float>(T_NAV_dCourseBetweenPoints(&ptFix, &ptDest)));
}

// ---- starting and appending ----

BOOLEAN T_NAV_bStartRouteWithWayptOrigin(U32 nIndex, const POINT* ptOrigin) {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  BOOLEAN bAutoRange = FALSE;
  nav_db::vBool(KEY_IAZR, H_DATABASE_bFetchBoolean(KEY_SARS, &bAutoRange) ? !bAutoRange : TRUE);
  U32 u32Date = 0;
  if (!nav_db::bU32(KEY_IDTM, &u32Date)) u32Date = 0;
  s_CurrentRoute.u32DateTime = u32Date;

  U16 u16Origin = T_NAV_nFindWaypointAtPosition(ptOrigin->x, ptOrigin->y, FALSE);
  if (u16Origin == NAV_NO_ID) {
    WAYPOINT w = sTemporary(*ptOrigin, WAYPOINT1_ICON, LANGUAGE_pcText(NAV_TEXT::START));
    u16Origin = T_NAV_nAddWaypoint(&w, FALSE);
  }
  if (s_sState.s16RouteStartWPIndex == -1) {
    s_sState.sRouteStartWaypoint = sTemporary(*ptOrigin, ROUTE_START_ICON, "BEGIN");
    s_sState.s16RouteStartWPIndex = static_cast<S16>(u16Origin);
  }
  const U16 u16Dest = T_NAV_TWR_u16MakeLocal(T_NAV_TWR_u16IdFromU32(nIndex));
  if (u16Origin == NAV_NO_ID || u16Dest == NAV_NO_ID) {
    T_NAV_vSetNavUIError(&NAV_TEXT::No_Waypoints);
    return FALSE;
  }
  vNoteWithName(&NAV_TEXT::Navigation_Started, u16Dest);

  vSetCount(2);
  s_CurrentRoute.anWaypoint[0] = u16Origin;
  s_CurrentRoute.anWaypoint[1] = u16Dest;
  const POINT ptFrom = ptWaypoint(u16Origin);
  const POINT ptTo = ptWaypoint(u16Dest);
  T_NAV_vClearRoutePoint();
  T_NAV_vAddRoutePoint(ptFrom);
  T_NAV_vAddRoutePoint(ptTo);
  s_bCurrentRouteHasChanged = FALSE;

  nav_db::vU32(KEY_INIP, 1);
  nav_db::vBool(KEY_IARO, FALSE);
  nav_db::vTypedU32(KEY_IOWP, u16Origin, D_WAYPOINT);
  nav_db::vTypedU32(KEY_IDWP, u16Dest, D_WAYPOINT);
  s_sState.ptOWT = ptFrom;
  s_sState.u32TimeOWT = u32Date;
  s_u32NavStartTime = u32Date;
  s_fDistTraveled = -1.0f;
  nav_db::vFloat(KEY_ITRK, static_cast<float>(T_NAV_dCourseBetweenPoints(ptOrigin, &ptTo)));

  if (!T_NAV_bTrackEnabled()) {
    for (const VIEW_AND_SPLIT& v : s_aNavViews) {
      (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Clear_Current_Track, v.eView, v.eSplit);
      (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Save_Current_Track, v.eView, v.eSplit);
    }
  }
  if (!nav_db::bTrue(KEY_KVNE)) {
    vHotItemForAllViews(&NAV_TEXT::Cancel_Navigation, &CancelNav_icon, MENU_CANCEL_NAV, T_NAV_vCancelNavigation, TRUE);
  }
  vHotItemForAllViews(&NAV_TEXT::Reset_XTE, &ResetXTE_icon, MENU_RESET_XTE, T_NAV_vResetXTE, FALSE);
  return TRUE;
}

BOOLEAN T_NAV_bStartCurrentRouteWithWaypt(U32 nIndex) {
  POINT ptFix{};
  if (!nav_db::bFix(&ptFix)) {
    T_NAV_vSetNavUIError(&Fix_Required);
    return FALSE;
  }
  return T_NAV_bStartRouteWithWayptOrigin(nIndex, &ptFix);
}

BOOLEAN T_NAV_bWaypointToCurrentRoute(U32 nIndex) {
  U32 u32State = 0;
  if (nav_db::bU32(KEY_CCST, &u32State) && u32State == STATE_PLAYBACK) return FALSE;
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  if (nIndex == NAV_NO_ID || !bWaypointExists(nIndex)) return FALSE;
  const U32 n = s_CurrentRoute.nCount;
  if (n == 0) {
    POINT ptFix{};
    if (!nav_db::bFix(&ptFix)) {
      T_NAV_vSetNavUIError(&Fix_Required);
      return FALSE;
    }
    return T_NAV_bStartRouteWithWayptOrigin(nIndex, &ptFix);
  }
  if (n == 2) {
    for (const VIEW_AND_SPLIT& v : s_aNavViews) {
      (void)U_MENU_bRegisterHotActionMenu(&NAV_TEXT::Skip_Next_Waypoint, v.eView, v.eSplit, nullptr,
                                          MENU_SKIP_NEXT_WPT, T_NAV_vSkipNextWaypoint, FALSE, M_BASIC);
      (void)U_MENU_bRegisterHotActionMenu(&NAV_TEXT::Save_Current_Route, v.eView, v.eSplit, &Save_icon,
                                          MENU_SAVE_CROUTE, T_NAV_vSaveCurrentRoute, FALSE, M_BASIC);
    }
  }
  if (n <= MAX_ENTRIES && s_CurrentRoute.anWaypoint[n - 1] == nIndex) {
    vNoteWithName(&NAV_TEXT::Waypoint_Already_In_Route, nIndex);
    return TRUE;
  }
  if (n >= MAX_ENTRIES) {
    T_NAV_vSetNavUIError(&NAV_TEXT::Route_Full);
    return FALSE;
  }
  const U16 u16Local = T_NAV_TWR_u16MakeLocal(T_NAV_TWR_u16IdFromU32(nIndex));
  if (u16Local == NAV_NO_ID) {
    T_NAV_vSetNavUIError(&NAV_TEXT::No_Waypoints);
    return FALSE;
  }
  s_CurrentRoute.anWaypoint[n] = u16Local;
  vSetCount(n + 1);
  T_NAV_vAddRoutePoint(ptWaypoint(u16Local));
  vNoteWithName(&NAV_TEXT::Waypoint_Added, u16Local);
  s_bCurrentRouteHasChanged = TRUE;
  return TRUE;
}

// ---- changes from the store, the link box and the autopilot link ----

void T_NAV_vUpdateCurrentRouteArray(U32 uCheckWptIndex) {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  const U32 n = std::min<U32>(s_CurrentRoute.nCount, MAX_ENTRIES);
  for (U32 i = 1; i < n; ++i) {
    if (s_CurrentRoute.anWaypoint[i] != uCheckWptIndex) continue;
    std::memmove(&s_CurrentRoute.anWaypoint[i], &s_CurrentRoute.anWaypoint[i + 1], (n - 1 - i) * sizeof(U16));
    s_CurrentRoute.anWaypoint[n - 1] = 0;
    vSetCount(n - 1);
    return;
  }
}

void T_NAV_vUpdateCurrentRoute(const ROUTE* pRoute) {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  const U32 n = s_CurrentRoute.nCount;
  if (n != pRoute->nCount + 1u || n > MAX_ENTRIES) return;
  s_CurrentRoute.u32DateTime = pRoute->u32DateTime;
  for (U32 i = 1; i < n; ++i) {
    (void)T_NAV_bClearTemporaryWaypoint(s_CurrentRoute.anWaypoint[i]);
    s_CurrentRoute.anWaypoint[i] = pRoute->anWaypoint[i - 1];
  }
}

BOOLEAN T_NAV_bUpdateCurrentGoToWayPt(const WAYPOINT* pWaypt, U16 WayptIndex) {
  U32 u32Inip = 0;
  if (!nav_db::bU32(KEY_INIP, &u32Inip) || u32Inip != 1) return FALSE;
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  s_CurrentRoute.anWaypoint[1] = WayptIndex;
  s_ptRoutePoint[1] = pWaypt->pt;
  const POINT ptOrigin = ptWaypoint(s_CurrentRoute.anWaypoint[0]);
  nav_db::vFloat(KEY_ITRK, static_cast<float>(T_NAV_dCourseBetweenPoints(&ptOrigin, &pWaypt->pt)));
  return TRUE;
}

BOOLEAN T_NAV_bUpdateCurrentRoute(const ROUTE* pUpdatedRoute, U16 NewIndex, BOOLEAN bReversed) {
  U32 u32Inip = 0;
  if (!nav_db::bU32(KEY_INIP, &u32Inip) || u32Inip == 0) return FALSE;
  // The origin and at most 49 destinations; a destination inside them.
  const U32 c = pUpdatedRoute->nCount;
  if (c == 0 || c + 1 > MAX_ENTRIES || NewIndex >= (bReversed ? c : c + 1) || (!bReversed && NewIndex == 0)) {
    return FALSE;
  }
  auto* pIds = static_cast<U16*>(H_MEMORY_pvMalloc((c + 1) * sizeof(U16)));
  if (pIds == nullptr) return FALSE;
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  T_NAV_vClearRoutePoint();
  pIds[0] = s_CurrentRoute.anWaypoint[0];
  s_nRoutePointUsed = 1;
  for (U32 k = 1; k <= c; ++k) {
    pIds[k] = bReversed ? pUpdatedRoute->anWaypoint[c - k] : pUpdatedRoute->anWaypoint[k - 1];
    T_NAV_vAddRoutePoint(ptWaypoint(pIds[k]));
  }
  const U16 u16Target = bReversed ? static_cast<U16>(c - NewIndex) : NewIndex;
  s_nRoutePointTarget = u16Target;
  s_sState.bCurrentRouteIsInReverse = bReversed;
  vSetCount(c + 1);
  std::copy(pIds, pIds + c + 1, s_CurrentRoute.anWaypoint);
  nav_db::vU32(KEY_INIP, u16Target);
  nav_db::vU32(KEY_IDWP, s_CurrentRoute.anWaypoint[u16Target]);
  T_NAV_vRecalculate();
  s_bCurrentRouteHasChanged = TRUE;
  H_MEMORY_vFree(pIds);
  return TRUE;
}

BOOLEAN T_NAV_bReLoadCurrentRoute(U16* pNewIndexArray, U16 NewIndex, U32 nNewCnt) {
  U32 u32Inip = 0;
  if (!nav_db::bU32(KEY_INIP, &u32Inip) || u32Inip == 0) return FALSE;
  if (nNewCnt + 1 > MAX_ENTRIES || NewIndex == 0 || NewIndex > nNewCnt) return FALSE;
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  T_NAV_vClearRoutePoint();
  s_nRoutePointUsed = 1;
  for (U32 k = 1; k <= nNewCnt; ++k) T_NAV_vAddRoutePoint(ptWaypoint(pNewIndexArray[k]));
  s_nRoutePointTarget = NewIndex;
  vSetCount(nNewCnt + 1);
  std::copy(pNewIndexArray, pNewIndexArray + nNewCnt + 1, s_CurrentRoute.anWaypoint);
  nav_db::vU32(KEY_INIP, NewIndex);
  nav_db::vU32(KEY_IDWP, s_CurrentRoute.anWaypoint[NewIndex]);
  T_NAV_vRecalculate();
  H_MEMORY_vFree(pNewIndexArray);
  return TRUE;
}

BOOLEAN T_NAV_bReverseCurrentRoute() {
  U32 u32Inip = 0;
  if (!nav_db::bU32(KEY_INIP, &u32Inip) || u32Inip == 0) return FALSE;
  if (u32Inip == 1) {
    T_NAV_vStopNavigating(TRUE, nullptr);
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    s_sState.bRecalculate = FALSE;
    return FALSE;
  }
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  const U32 n = std::min<U32>(s_CurrentRoute.nCount, MAX_ENTRIES);
  if (u32Inip >= n) return FALSE;
  auto* pIds = static_cast<U16*>(H_MEMORY_pvMalloc(n * sizeof(U16)));
  if (pIds == nullptr) return FALSE;
  pIds[0] = s_CurrentRoute.anWaypoint[0];
  for (U32 k = 1; k < n; ++k) pIds[k] = s_CurrentRoute.anWaypoint[n - k];
  std::copy(pIds, pIds + n, s_CurrentRoute.anWaypoint);
  H_MEMORY_vFree(pIds);
  const U32 u32NewInip = n - u32Inip + 1;
  // The boat turns back where it is: the origin moves to the fix.
  POINT ptFix{};
  WAYPOINT* pOrigin = T_NAV_pGetWaypoint(s_CurrentRoute.anWaypoint[0]);
  if (pOrigin != nullptr && nav_db::bFix(&ptFix)) {
    WAYPOINT w = *pOrigin;
    w.pt = ptFix;
    T_NAV_vSaveWaypoint(s_CurrentRoute.anWaypoint[0], &w, FALSE, FALSE);
  }
  s_sState.bCurrentRouteIsInReverse = !s_sState.bCurrentRouteIsInReverse;
  nav_db::vU32(KEY_INIP, u32NewInip);
  nav_db::vU32(KEY_IDWP, s_CurrentRoute.anWaypoint[u32NewInip]);
  T_NAV_vRecalculate();
  T_NAV_vReplaceRoutePoint();
  return TRUE;
}

BOOLEAN T_NAV_bIsRouteActive(U32 u32RteId) {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  const ROUTE* pStored = u32RteId < NAV_ROUTES ? T_NAV_pGetRoute(static_cast<U16>(u32RteId)) : nullptr;
  if (pStored == nullptr) return FALSE;
  const U32 n = std::min<U32>(pStored->nCount, MAX_ENTRIES);
  for (U32 i = 0; i < n; ++i) {
    if (T_NAV_bWaypointUsedInRoute(pStored->anWaypoint[i], &s_CurrentRoute)) return TRUE;
  }
  return FALSE;
}

void T_NAV_vSendRemainingCurrentRoute() {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  U32 u32Inip = 0;
  const U32 n = std::min<U32>(s_CurrentRoute.nCount, MAX_ENTRIES);
  if (!nav_db::bU32(KEY_INIP, &u32Inip) || u32Inip == 0 || u32Inip >= n) return;
  ROUTE r = s_CurrentRoute;
  const U32 u32Left = n - u32Inip;
  for (U32 k = 0; k < u32Left; ++k) {
    r.anWaypoint[k] = s_sState.bCurrentRouteIsInReverse ? s_CurrentRoute.anWaypoint[n - 1 - k]
                                                       : s_CurrentRoute.anWaypoint[u32Inip + k];
  }
  r.nCount = u32Left;
  (void)U_VELLICOR_u16SendCurrentRoute(&r, s_sState.bCurrentRouteIsInReverse);
}
