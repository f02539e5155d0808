// STAND-IN nearby searches; see the header. Offsets are folded across the
// 180th meridian and turned into the key's direction in double precision.
#include "nav/t_nav_find_standin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "generated/g_mutexes.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_db.h"
#include "navdb/t_nav_twr.h"
#include "runtime/l_mutex.h"

namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;

S64 s64FoldX(S64 dx) {
  if (dx > NAV_MERCATOR_HALF) return dx - NAV_MERCATOR_CIRCUMFERENCE;
  if (dx < -NAV_MERCATOR_HALF) return dx + NAV_MERCATOR_CIRCUMFERENCE;
  return dx;
}

// One search: a square around the start rejects most points before the turn.
struct NEARBY {
  S64 x, y, nSquare;
  double dSin, dCos, dWidth, dLength;
  S64 nBest;
  bool bTake(POINT p) {
    const S64 dx = s64FoldX(S64{p.x} - x), dy = S64{p.y} - y;
    if (dx < -nSquare || dx > nSquare || dy < -nSquare || dy > nSquare || (dx == 0 && dy == 0)) return false;
    const double dAlong = static_cast<double>(dx) * dSin + static_cast<double>(dy) * dCos;
    if (dAlong < 1.0 || dAlong > dLength) return false;
    const double dAcross = static_cast<double>(dx) * dCos - static_cast<double>(dy) * dSin;
    if (dAcross < -dWidth || dAcross > dWidth) return false;
    const S64 d = std::llabs(dx) + std::llabs(dy);
    if (d >= nBest) return false;
    nBest = d;
    return true;
  }
};

NEARBY sNearby(S32 x, S32 y, S32 nWidth, S32 nLength, U16 nDirection) {
  const S64 m = std::max(nWidth, nLength);
  const double a = (nDirection % 360) * DEG;
  return NEARBY{x, y, m, std::sin(a), std::cos(a), static_cast<double>(nWidth), static_cast<double>(nLength),
                2 * m + 1};
}

}  // namespace

U16 T_NAV_nFindNearbyWaypoint(S32 x, S32 y, S32 nWidthMM, S32 nLengthMM, U16 nDirection) {
  NEARBY search = sNearby(x, y, nWidthMM, nLengthMM, nDirection);
  U16 u16Result = NAV_NO_ID;
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  for (U32 t = 0; t < NAV_WAYPOINT_TABLES; ++t) {
    const S32 nEnd = std::clamp<S32>(T_NAV_TWR_nGetMaxUsedWaypointIndex(static_cast<S32>(t)), 0,
                                     static_cast<S32>(NAV_WAYPOINT_SLOTS));
    for (S32 s = 0; s < nEnd; ++s) {
      const U16 id = T_NAV_TWR_u16MakeWaypointId(t, static_cast<U32>(s));
      const WAYPOINT* p = T_NAV_pGetWaypoint(id);
      if (p != nullptr && T_NAV_TWR_bIsWaypointStatus(p->u8Status) && search.bTake(p->pt)) u16Result = id;
    }
  }
  return u16Result;
}

U16 T_NAV_nFindNearbyWakelineStartEnd(S32 x, S32 y, S32 nWidthMM, S32 nLengthMM, U16 nDirection, POINT* ptNear) {
  NEARBY search = sNearby(x, y, nWidthMM, nLengthMM, nDirection);
  U16 u16Result = NAV_NO_ID;
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  for (U16 n = 0; n < NAV_WAKELINES; ++n) {
    const WAKELINE* w = T_NAV_pGetWakeline(n);
    const WAKELINE_HEADER& h = w->tHeader;
    if (h.nCount == 0 || h.u32DateTime == 0 || h.u32Visible == 0 || h.u32DisplayedOnChart == 0) continue;
    const U32 nLast = std::min<U32>(h.nCount, NAV_WAKELINE_POINTS) - 1;
    for (POINT p : {w->aTrackPoints[0], w->aTrackPoints[nLast]}) {
      if (!search.bTake(p)) continue;
      u16Result = n;
      if (ptNear != nullptr) *ptNear = p;
    }
  }
  return u16Result;
}

void T_NAV_vSetWakelineClosest(U32 n) {
  POINT ptBoat{};
  if (n >= NAV_WAKELINES || !nav_db::bFix(&ptBoat)) return;
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  WAKELINE* w = T_NAV_pGetWakeline(static_cast<U16>(n));
  const U32 nPoints = std::min<U32>(w->tHeader.nCount, NAV_WAKELINE_POINTS);
  if (nPoints == 0) return;
  U32 iBest = 0;
  float fBest = T_NAV_fDistanceBetweenPoints(&ptBoat, &w->aTrackPoints[0]);
  for (U32 i = 1; i < nPoints; ++i) {
    const float f = T_NAV_fDistanceBetweenPoints(&ptBoat, &w->aTrackPoints[i]);
    if (f < fBest) fBest = f, iBest = i;
  }
  w->tHeader.u32ClosestTP = iBest;
  w->tHeader.u32ClosestDTG = static_cast<U32>(std::lrint(fBest));
  w->tHeader.u32ClosestBRG = static_cast<U32>(std::lrint(T_NAV_dCourseBetweenPoints(&ptBoat, &w->aTrackPoints[iBest])));
}
