// Route travel. Every travel first ends the navigation under way without a
// completion, which keeps the middle-start record and the remembered start
// of the route (both part of the route state), so that a later reversal knows
// where the travel began; only an end with a completion or a cancel clears
// them. The current route and its point cache change under RES_NAV_DATA.
#include "nav/t_nav_travel.h"

#include <algorithm>
#include <cstring>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_action_phrases.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_end.h"
#include "linkbox/t_nav_linkbox_standin.h"
#include "nav/t_nav_mob.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_settings.h"
#include "navdb/t_nav_twr.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"

namespace {

constexpr U32 ROUTE_SLOTS = 5;

U32 u32Count(const ROUTE* p) { return std::min<U32>(p->nCount, NAV_ROUTE_POINTS); }

// The key of route slot n: "IRT" and the digit.
FOURCHARID slotKey(U32 n) {
  const char ac[5] = {'I', 'R', 'T', static_cast<char>('0' + n), '\0'};
  return H_DATABASE_fcidFromText(ac);
}

S32 s32Slot(U32 n) {
  S32 s32 = -1;
  return H_DATABASE_bFetchS32(slotKey(n), &s32) ? s32 : -1;
}

// The start of every travel: nothing navigated, the auto-zoom restored later,
// no "Reverse" item until the travel writes CCRT again.
void vEndForTravel() {
  T_NAV_vSetEndNavigationComplete(nullptr);
  T_NAV_vEndNavigationNow();
  T_NAV_vStartAutoZoomRestore();
  T_NAV_vUnregister_Current_Traveling_Route_Menu();
}

void vNoteBegun(const ROUTE* pRoute, BOOLEAN bReverse) {
  char ac[sizeof pRoute->sName + 1] = {};
  std::memcpy(ac, pRoute->sName, sizeof pRoute->sName);
  T_NAV_vSetNavUINote(bReverse ? &NAV_TEXT::Navigation_Begun_Reverse : &NAV_TEXT::Navigation_Begun, ac, FALSE);
}

// Appends the stored entries from i0 toward i1 (either way); FALSE at the
// first refusal.
bool bAppend(const ROUTE* pRoute, S32 i0, S32 i1) {
  const S32 nStep = i1 >= i0 ? 1 : -1;
  for (S32 i = i0;; i += nStep) {
    log_me("[%d]%s: add WP %d to route\n", __LINE__, __func__, i);
    if (!T_NAV_bWaypointToCurrentRoute(pRoute->anWaypoint[i])) return false;
    if (i == i1) return true;
  }
}

void vTravelSlot(U32 n, BOOLEAN bReverse) {
  const S32 s32Route = s32Slot(n);
  const FOURCHARID key = slotKey(n);
  log_me("[%d]%s: (%c%c%c%c) travel route %d %s\n", __LINE__, "T_NAV_vTravelCursoredRoute",
         static_cast<char>(key & 0xFF), static_cast<char>((key >> 8) & 0xFF), static_cast<char>((key >> 16) & 0xFF),
         static_cast<char>(key >> 24), s32Route, bReverse ? "reverse" : "forward");
  T_NAV_vTravelSelectedRoute(static_cast<U32>(s32Route), 0, bReverse);
}

}  // namespace

void T_NAV_vTravelSavedRoute(U32 nIndex, U32 u32StartAt, BOOLEAN bReverse) {
  vEndForTravel();
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  ROUTE* pRoute = nIndex < NAV_ROUTES ? T_NAV_pGetRoute(static_cast<U16>(nIndex)) : nullptr;
  if (pRoute == nullptr) {
    nav_db::vBadClick();
    return;
  }
  if (nav_db::bTrue(KEY_KVNE)) {
    if (pRoute->nCount == 0) {
      nav_db::vBadClick();
      return;
    }
    U_PIVORA_vFollowRouteFromPt(nIndex, u32StartAt, bReverse);
    nav_db::vS32(KEY_CCRT, static_cast<S32>(nIndex));
    nav_db::vGoodClick();
    return;
  }
  if (T_NAV_vTravelMemoryRoute(pRoute, u32StartAt, bReverse)) {
    nav_db::vBadClick();
    return;
  }
  nav_db::vS32(KEY_CCRT, static_cast<S32>(nIndex));
  nav_db::vGoodClick();
}

void T_NAV_vTravelSelectedRoute(U32 nIndex, U32 u32StartAt, BOOLEAN bReverse) {
  T_NAV_vTravelSavedRoute(nIndex, u32StartAt, bReverse);
  (void)U_VELLICOR_u16SendTravelRoute(nIndex, bReverse);
}

BOOLEAN T_NAV_vTravelMemoryRoute(ROUTE* pRoute, U32 u32StartAt, BOOLEAN bReverse) {
  vEndForTravel();
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  NAV_ROUTE_STATE* s = T_NAV_psRouteState();
  log_me("[%d]%s: start from waypoint %u in list, s_s32MiddleWPIndex = %d, s_bReverse = %d, bReverse = %d, "
         "initial travel backwards = %d\n",
         __LINE__, __func__, u32StartAt, s->s32MiddleWPIndex, s->bReverse, bReverse, s->bInitialTravelBackwards);
  if (s->bShortenedRoute && !s->bInitialTravelBackwards) {
    log_me("[%d]%s: shortened route, increment start\n", __LINE__, __func__);
    ++u32StartAt;
    s->bShortenedRoute = FALSE;
  }
  const U32 n = pRoute != nullptr ? u32Count(pRoute) : 0;
  bool bFailed = n == 0;
  if (!bFailed) {
    ROUTE* pCurrent = T_NAV_pGetCurrentRoute();
    *pCurrent = *pRoute;
    pCurrent->nCount = 0;
    s->pCurrentRoute = pRoute;
    s->u16UnifiedRouteSave = NAV_NO_ID;
    s->bCurrentRouteIsInReverse = bReverse;
    T_NAV_vClearRoutePoint();

    const S32 nLast = static_cast<S32>(n) - 1;
    const S32 nMiddle = std::min(s->s32MiddleWPIndex, nLast);
    const bool bBackToStartReverse = bReverse && s->s32MiddleWPIndex != -1 && s->bReverse && !s->bInitialTravelBackwards;
    const bool bBackToStartForward = !bReverse && s->s32MiddleWPIndex >= 0 && s->bReverse && s->bInitialTravelBackwards;
    if (bBackToStartReverse || bBackToStartForward) {
      bFailed = bBackToStartReverse ? !bAppend(pRoute, nLast, nMiddle) : !bAppend(pRoute, 0, nMiddle);
      // The travel ends where it began, even after a refused waypoint.
      if (!T_NAV_bWaypointToCurrentRoute(static_cast<U32>(static_cast<U16>(s->s16RouteStartWPIndex)))) bFailed = true;
    } else {
      bFailed = bReverse ? !bAppend(pRoute, nLast, 0) : !bAppend(pRoute, 0, nLast);
    }
    vNoteBegun(pRoute, bReverse);

    if (u32StartAt != 0) {
      const U32 nCurrent = u32Count(pCurrent);
      if (static_cast<S32>(nCurrent) < s->s16RouteWPCount) {
        s->bShortenedRoute = TRUE;
        log_me("[%d]%s: shortened route = TRUE\n", __LINE__, __func__);
      }
      const U32 u32Target = bReverse ? n - u32StartAt : u32StartAt + 1;
      if (u32Target >= 1 && u32Target < nCurrent) {
        log_me("[%d]%s: start at %u, route WP count = %u, current route WP count = %u, point to target = %u\n",
               __LINE__, __func__, u32StartAt, n, nCurrent, u32Target);
        for (S32 k = T_NAV_sRoutePoints().nTarget; k < static_cast<S32>(u32Target); ++k) T_NAV_vNextTarget();
        nav_db::vU32(KEY_INIP, u32Target);
        nav_db::vU32(KEY_IDWP, pCurrent->anWaypoint[u32Target]);
        T_NAV_vRecalculate();
      }
    }
  }
  s->bReverse = FALSE;
  T_NAV_vClearRouteHasChanged();
  return bFailed ? TRUE : FALSE;
}

void T_NAV_vTravelForward() {
  U32 u32Route = NAV_NO_ID;
  (void)H_DATABASE_bFetchU32(KEY_CLRT, &u32Route);
  T_NAV_vTravelSelectedRoute(u32Route, 0, FALSE);
}

void T_NAV_vTravelReverse() {
  U32 u32Route = NAV_NO_ID;
  (void)H_DATABASE_bFetchU32(KEY_CLRT, &u32Route);
  T_NAV_vTravelSelectedRoute(u32Route, 0, TRUE);
}

#define NAV_TRAVEL_SLOT(n)                                                          \
  void T_NAV_vTravelForwardRoute##n() { vTravelSlot(n, FALSE); }                    \
  void T_NAV_vTravelReverseRoute##n() { vTravelSlot(n, TRUE); }                     \
  void T_NAV_vForwardFromPoint##n() { T_NAV_vTravelCursoredRouteFromPoint(n, FALSE); } \
  void T_NAV_vReverseFromPoint##n() { T_NAV_vTravelCursoredRouteFromPoint(n, TRUE); }
NAV_TRAVEL_SLOT(0)
NAV_TRAVEL_SLOT(1)
NAV_TRAVEL_SLOT(2)
NAV_TRAVEL_SLOT(3)
NAV_TRAVEL_SLOT(4)
#undef NAV_TRAVEL_SLOT

void T_NAV_vTravelCursoredRouteFromPoint(U32 u32Index, BOOLEAN bReverse) {
  U32 u32Cursor = NAV_NO_ID;
  if (!H_DATABASE_bFetchU32(KEY_ICWP, &u32Cursor)) u32Cursor = NAV_NO_ID;
  const S32 s32Route = u32Index < ROUTE_SLOTS ? s32Slot(u32Index) : -1;
  log_me("[%d]%s: (IRT%u) travel route %d (partial) %s\n", __LINE__, __func__, u32Index, s32Route,
         bReverse ? "reverse" : "forward");
  S32 a = -1;
  U32 n = 0;
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    const ROUTE* pRoute = s32Route >= 0 && s32Route < static_cast<S32>(NAV_ROUTES)
                              ? T_NAV_pGetRoute(static_cast<U16>(s32Route))
                              : nullptr;
    n = pRoute != nullptr ? u32Count(pRoute) : 0;
    for (U32 i = 0; i < n && a < 0; ++i) {
      if (pRoute->anWaypoint[i] == u32Cursor) a = static_cast<S32>(i);
    }
    if (a < 0) return;
    log_me("[%d]%s: cursored waypoint is %d of %u\n", __LINE__, __func__, a + 1, n);
    NAV_ROUTE_STATE* s = T_NAV_psRouteState();
    s->bStartedRouteInMiddle = TRUE;
    s->s32MiddleWPIndex = a;
    s->s16RouteWPCount = static_cast<S16>(n + 1);
    if (bReverse) s->bInitialTravelBackwards = TRUE;
  }
  T_NAV_vTravelSelectedRoute(static_cast<U32>(s32Route), static_cast<U32>(a), bReverse);
}

void T_NAV_vReverseRoute() {
  if (nav_db::bTrue(KEY_KVNE)) {
    U_PIVORA_vReverseRoute();
    return;
  }
  S32 s32Route = -1;
  if (!H_DATABASE_bFetchS32(KEY_CCRT, &s32Route) || s32Route < 0) return;
  U32 u32Inip = 0;
  (void)H_DATABASE_bFetchU32(KEY_INIP, &u32Inip);
  U32 u32StartAt = 0;
  BOOLEAN bBackward = FALSE;
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    NAV_ROUTE_STATE* s = T_NAV_psRouteState();
    WAYPOINT w = s->sRouteStartWaypoint;
    const U16 u16Start = T_NAV_nAddWaypoint(&w, FALSE);
    s->s16RouteStartWPIndex = u16Start == NAV_NO_ID ? -1 : static_cast<S16>(u16Start);
    s->bReverse = TRUE;
    log_me("[%d]%s: current stop = %u, start WP index = %d, WP name = %.12s\n", __LINE__, __func__, u32Inip,
           s->s16RouteStartWPIndex, w.sName);
    if (u32Inip < 2) {
      T_NAV_vEndNavigation(FALSE, nullptr);
      s->bRecalculate = FALSE;
      return;
    }
    const U32 nCount = u32Count(T_NAV_pGetCurrentRoute());
    bBackward = s->bCurrentRouteIsInReverse ? FALSE : TRUE;
    u32StartAt = bBackward ? u32Inip - 2 : nCount - u32Inip;
    log_me("[%d]%s: currently going %s, to wp index = %u, total WP = %u\n", __LINE__, __func__,
           bBackward ? "forward" : "reverse", u32StartAt, nCount);
  }
  T_NAV_vTravelSelectedRoute(static_cast<U32>(s32Route), u32StartAt, bBackward);
}

void T_NAV_vTravelRoute(ROUTE* pRoute, U16 u16RouteNdx, U16 u16StartNdx, BOOLEAN bReverse, const POINT* ptStart) {
  vEndForTravel();
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  NAV_ROUTE_STATE* s = T_NAV_psRouteState();
  ROUTE* pCurrent = T_NAV_pGetCurrentRoute();
  const U32 n = pRoute != nullptr ? u32Count(pRoute) : 0;
  if (n == 0) return;
  *pCurrent = *pRoute;
  pCurrent->nCount = 0;
  s->bCurrentRouteIsInReverse = bReverse;
  s->u16UnifiedRouteSave = NAV_NO_ID;
  if (u16RouteNdx != NAV_NO_ID) {
    s->pCurrentRoute = T_NAV_pGetRoute(u16RouteNdx);
    nav_db::vS32(KEY_CCRT, u16RouteNdx);
  } else {
    s->pCurrentRoute = nullptr;
  }
  T_NAV_vClearRoutePoint();
  const bool bStart = ptStart != nullptr && ptStart->x != 0 && ptStart->y != 0;
  S32 i0 = 0, i1 = static_cast<S32>(n) - 1;
  if (bReverse) {
    const U32 u32From = u16StartNdx <= 1 ? n : std::min<U32>(u16StartNdx, n);
    i0 = static_cast<S32>(u32From) - 1;
    i1 = 0;
  } else {
    i0 = u16StartNdx == 0 ? 0 : std::min<S32>(u16StartNdx - 1, i1);
  }
  const S32 nStep = i1 >= i0 ? 1 : -1;
  for (S32 i = i0;; i += nStep) {
    const U32 id = pRoute->anWaypoint[i];
    const bool bFirst = i == i0;
    const BOOLEAN bOk = bFirst && bStart ? T_NAV_bStartRouteWithWayptOrigin(id, ptStart)
                                         : T_NAV_bWaypointToCurrentRoute(id);
    if (!bOk || i == i1) break;
  }
  vNoteBegun(pRoute, bReverse);
  T_NAV_vClearRouteHasChanged();
}

void T_NAV_vUnifiedNextRouteWaypoint(U16 u16RteNdx) {
  U32 u32Inip = 0;
  if (!H_DATABASE_bFetchU32(KEY_INIP, &u32Inip) || u32Inip == 0) return;
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  ROUTE* pCurrent = T_NAV_pGetCurrentRoute();
  const U32 n = u32Count(pCurrent);
  if (u32Inip >= n) return;
  if (u32Inip == n - 1) {
    ROUTE* pStored = u16RteNdx < NAV_ROUTES ? T_NAV_pGetRoute(u16RteNdx) : nullptr;
    if (pStored == nullptr) return;
    POINT ptBoat{};
    S32 s32Lat = 0, s32Lon = 0;
    if (H_DATABASE_bFetchS32(KEY_ILAT, &s32Lat) && H_DATABASE_bFetchS32(KEY_ILON, &s32Lon)) {
      ptBoat = POINT{s32Lon, s32Lat};
    }
    const BOOLEAN bWasReverse = T_NAV_psRouteState()->bCurrentRouteIsInReverse;
    ROUTE r = *pStored;
    if (bWasReverse) {
      T_NAV_vTravelRoute(&r, u16RteNdx, 2, FALSE, &ptBoat);
    } else {
      T_NAV_vTravelRoute(&r, u16RteNdx, static_cast<U16>(u32Count(pStored) - 1), TRUE, &ptBoat);
    }
    return;
  }
  std::memmove(&pCurrent->anWaypoint[u32Inip], &pCurrent->anWaypoint[u32Inip + 1], (n - 1 - u32Inip) * sizeof(U16));
  pCurrent->anWaypoint[n - 1] = 0;
  pCurrent->nCount = n - 1;
  nav_db::vU32(KEY_IDWP, pCurrent->anWaypoint[u32Inip]);
  T_NAV_vRecalculate();
  T_NAV_vReplaceRoutePoint();
}
