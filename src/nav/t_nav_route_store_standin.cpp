// STAND-IN route and track store; see the header.
#include "nav/t_nav_route_store_standin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "generated/g_mutexes.h"
#include "nav/t_nav_end.h"
#include "nav/t_nav_standin_log.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_standin.h"
#include "runtime/l_mutex.h"

U16 T_NAV_TWR_u16MakeLocal(U16 u16Id) {
  T_NAV_STANDIN_vNotef("T_NAV_TWR_u16MakeLocal", "%u", u16Id);
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  const WAYPOINT* p = T_NAV_pGetWaypoint(u16Id);
  if (p == nullptr || p->u8Status == WAYPOINT_STATUS_FREE) return NAV_NO_ID;
  if (T_NAV_TWR_bIsLocalWaypoint(u16Id)) return u16Id;
  WAYPOINT w = *p;
  const U16 u16Own = T_NAV_GROUP_u16FindWaypoint(&w);
  if (u16Own != NAV_NO_ID) return u16Own;
  w.u8Status = WAYPOINT_STATUS_SAVED;
  return T_NAV_nAddWaypoint(&w, FALSE);
}

U16 T_NAV_nAddRoute(ROUTE* pRoute) {
  T_NAV_STANDIN_vNotef("T_NAV_nAddRoute", "%u %s", static_cast<unsigned>(pRoute->nCount), pRoute->sName);
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  for (U16 n = 0; n < NAV_ROUTES; ++n) {
    ROUTE* p = T_NAV_pGetRoute(n);
    if (p->nCount != 0 || p->u32DateTime != 0) continue;
    *p = *pRoute;
    (void)H_DATABASE_bUpdateValueU32(MAKE_FCID("CLRT"), n, P_NORMAL);
    return n;
  }
  return NAV_NO_ID;
}

BOOLEAN T_NAV_bDeleteRoute(U32 n, BOOLEAN) {
  T_NAV_STANDIN_vNotef("T_NAV_bDeleteRoute", "%u", n);
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  ROUTE* p = n < NAV_ROUTES ? T_NAV_pGetRoute(static_cast<U16>(n)) : nullptr;
  if (p == nullptr || (p->nCount == 0 && p->u32DateTime == 0)) return FALSE;
  if (p->bRtNotShared != 0) T_NAV_vDeleteRouteMenuInExpressMenu(p);
  *p = ROUTE{};
  return TRUE;
}

U16 T_NAV_nAddTrack(const TRACK* pTrack, U32 u32Date, const char* pcName, BOOLEAN) {
  T_NAV_STANDIN_vNotef("T_NAV_nAddTrack", "%u %s", pTrack->sHeader.u16Count, pcName != nullptr ? pcName : "(none)");
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  for (U16 n = 0; n < NAV_TRACKS; ++n) {
    TRACK_HEADER* p = T_NAV_pGetTrackHeader(n);
    if (p->u16Count != 0) continue;
    *p = pTrack->sHeader;
    p->u32DateTime = u32Date;
    std::memset(p->sName, 0, sizeof p->sName);
    if (pcName != nullptr) {
      std::strncpy(p->sName, pcName, sizeof p->sName - 1);
    } else {
      std::snprintf(p->sName, sizeof p->sName, "%02d", n + 1);
    }
    return n;
  }
  return NAV_NO_ID;
}

U16 T_NAV_nFindNearbyWakeline(POINT pos, S32 s32Width, S32 s32Length) {
  T_NAV_STANDIN_vNotef("T_NAV_nFindNearbyWakeline", "%d %d %d %d", pos.x, pos.y, s32Width, s32Length);
  const S64 d = s32Width > s32Length ? s32Width : s32Length;
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  for (U16 n = 0; n < NAV_WAKELINES; ++n) {
    const WAKELINE* w = T_NAV_pGetWakeline(n);
    const WAKELINE_HEADER& h = w->tHeader;
    if (h.nCount == 0 || h.u32DateTime == 0 || h.u32Visible == 0 || h.u32DisplayedOnChart == 0) continue;
    const U32 nCount = h.nCount < NAV_WAKELINE_POINTS ? h.nCount : NAV_WAKELINE_POINTS;
    S64 best = -1;
    S64 bx = 0, by = 0;
    for (U32 i = 0; i < nCount; ++i) {
      S64 dx = S64{w->aTrackPoints[i].x} - pos.x;
      if (dx > NAV_MERCATOR_HALF) dx -= NAV_MERCATOR_CIRCUMFERENCE;
      if (dx < -NAV_MERCATOR_HALF) dx += NAV_MERCATOR_CIRCUMFERENCE;
      const S64 dy = S64{w->aTrackPoints[i].y} - pos.y;
      const S64 q = dx * dx + dy * dy;
      if (best < 0 || q < best) best = q, bx = dx, by = dy;
    }
    if (best >= 0 && std::llabs(bx) <= d && std::llabs(by) <= d) return n;
  }
  return NAV_NO_ID;
}

U16 T_NAV_GROUP_DATA_u16Getu7UnitID() { return 0; }
