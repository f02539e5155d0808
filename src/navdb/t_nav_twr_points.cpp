// Selectable points (a waypoint, the start or end of a route or Wakeline):
// their names, dates, positions and distances; and the nearby searches of
// the cursor keys. A nearby search looks in a box that starts at the cursor
// and reaches nLengthMM metres in the key's direction and nWidthMM metres to
// each side; offsets are turned into that direction with the integer sine
// and cosine (65,536 = 1.0) after scaling them so that no product leaves 32
// bits, and the candidate with the smallest |dx| + |dy| wins (the first on a
// tie).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "nav/u_nav.h"
#include "navdb/t_nav_phrases.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_sort.h"
#include "runtime/l_log.h"
#include "runtime/language.h"
#include "ui/u_convert.h"

namespace {

constexpr S32 UNSCALED_LIMIT = 16383;

void vCopy(char* pBuf, S32 nBufLen, const char* pc, size_t nField) {
  if (pBuf == nullptr || nBufLen <= 0) return;
  const size_t n = std::min(strnlen(pc, nField), static_cast<size_t>(nBufLen - 1));
  std::memcpy(pBuf, pc, n);
  pBuf[n] = '\0';
}

void vAppend(char* pBuf, S32 nBufLen, const char* pc) {
  const size_t nHave = strlen(pBuf);
  if (nHave + 1 >= static_cast<size_t>(nBufLen)) return;
  vCopy(pBuf + nHave, static_cast<S32>(nBufLen - nHave), pc, strlen(pc));
}

// The point a route or Wakeline end stands for, or null.
const POINT* pRouteEnd(U32 n, U32 u32End) {
  if (n >= NAV_ROUTES) return nullptr;
  const ROUTE& r = s_Route[n];
  const U32 nPoints = T_NAV_TWR_u32RoutePoints(&r);
  if (nPoints == 0) return nullptr;
  const WAYPOINT* p = T_NAV_pGetWaypoint(r.anWaypoint[u32End == NAV_POINT_END ? nPoints - 1 : 0]);
  return p != nullptr ? &p->pt : nullptr;
}

const POINT* pWakelineEnd(U32 n, U32 u32End) {
  if (n >= NAV_WAKELINES) return nullptr;
  const WAKELINE& w = s_Wakeline[n];
  const U32 nPoints = T_NAV_TWR_u32WakelinePoints(&w.tHeader);
  if (nPoints == 0) return nullptr;
  return &w.aTrackPoints[u32End == NAV_POINT_END ? nPoints - 1 : 0];
}

// The nearby test of one candidate; TRUE (and *pnBest lowered) when it
// becomes the result.
struct NEARBY {
  S32 x, y, nWidth, nLength;
  S64 m;
  S32 s, c;
  S64 nBest;
  BOOLEAN bTake(const POINT& p) {
    // Most candidates lie outside the square round the box: that test comes
    // first and is kept in line (the x difference folded across 180°).
    S64 dx = static_cast<S64>(p.x) - x;
    if (dx > NAV_MERCATOR_HALF) {
      dx -= NAV_MERCATOR_CIRCUMFERENCE;
    } else if (dx < -NAV_MERCATOR_HALF) {
      dx += NAV_MERCATOR_CIRCUMFERENCE;
    }
    S64 dy = static_cast<S64>(p.y) - y;
    if (dx < -m || dx > m || dy < -m || dy > m || (dx == 0 && dy == 0)) return FALSE;
    S32 nShift = 16;
    if (dx < -UNSCALED_LIMIT || dx > UNSCALED_LIMIT || dy < -UNSCALED_LIMIT || dy > UNSCALED_LIMIT) {
      const S32 k = std::max<S32>(29 - std::max(U_NAV_nIntLog2(static_cast<S32>(dx)), U_NAV_nIntLog2(static_cast<S32>(dy))), 0);
      dx = (dx + (S64{1} << (15 - k))) >> (16 - k);
      dy = (dy + (S64{1} << (15 - k))) >> (16 - k);
      nShift = k;
    }
    const S64 along = (dx * s + dy * c) >> nShift;
    if (along < 1 || along > nLength) return FALSE;
    const S64 across = (dx * c - dy * s) >> nShift;
    if (across < -nWidth || across > nWidth) return FALSE;
    const S64 d = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
    if (d >= nBest) return FALSE;
    nBest = d;
    return TRUE;
  }
};

NEARBY sNearby(S32 x, S32 y, S32 nWidth, S32 nLength, U16 nDirection) {
  const S64 m = std::max(nWidth, nLength);
  return NEARBY{x, y, nWidth, nLength, m, U_NAV_nIntSin(nDirection), U_NAV_nIntCos(nDirection), 2 * m + 1};
}

}  // namespace

void T_NAV_vGetTwrPointName(const ST_POINT_TYPE_INDEX* pPoint, char* pBuf, S32 nBufLen, BOOLEAN bIncludeStartEnd) {
  if (pPoint == nullptr || pBuf == nullptr || nBufLen <= 0) return;
  pBuf[0] = '\0';
  U32 u32End = NAV_POINT_WHOLE;
  switch (pPoint->nType) {
    case NAV_POINT_WAYPOINT:
      if (const WAYPOINT* p = T_NAV_pGetWaypoint(static_cast<U16>(pPoint->nIndex))) vCopy(pBuf, nBufLen, p->sName, sizeof p->sName);
      return;
    case NAV_POINT_ROUTE:
      if (pPoint->nIndex < NAV_ROUTES) vCopy(pBuf, nBufLen, s_Route[pPoint->nIndex].sName, sizeof(ROUTE::sName));
      u32End = pPoint->nRouteStartEnd;
      break;
    case NAV_POINT_WAKELINE:
      if (pPoint->nIndex < NAV_WAKELINES) {
        vCopy(pBuf, nBufLen, s_Wakeline[pPoint->nIndex].tHeader.sName, sizeof(WAKELINE_HEADER::sName));
      }
      u32End = pPoint->nWakelineStartEnd;
      break;
    default:
      log_me("WRONG TWR nType: %d", static_cast<int>(pPoint->nType));
      return;
  }
  if (!bIncludeStartEnd || (u32End != NAV_POINT_START && u32End != NAV_POINT_END)) return;
  const U32 nLang = nCurrentLanguage();
  vAppend(pBuf, nBufLen, " ");
  vAppend(pBuf, nBufLen,
          (u32End == NAV_POINT_START ? T_NAV_DB_PHRASES::PHRASE_to_start : T_NAV_DB_PHRASES::PHRASE_to_end)[nLang]);
}

void T_NAV_vGetTwrPointDateTime(const ST_POINT_TYPE_INDEX* pPoint, U32* pu32Date, POINT* pPosition) {
  if (pPoint == nullptr || pu32Date == nullptr || pPosition == nullptr) return;
  const U32 n = pPoint->nIndex;
  const POINT* pEnd = nullptr;
  switch (pPoint->nType) {
    case NAV_POINT_WAYPOINT:
      if (const WAYPOINT* p = T_NAV_pGetWaypoint(static_cast<U16>(n))) {
        *pu32Date = p->u32DateTime;
        *pPosition = p->pt;
      }
      return;
    case NAV_POINT_ROUTE:
      if (n >= NAV_ROUTES) return;
      *pu32Date = s_Route[n].u32DateTime;
      pEnd = pRouteEnd(n, pPoint->nRouteStartEnd);
      break;
    case NAV_POINT_WAKELINE:
      if (n >= NAV_WAKELINES) return;
      *pu32Date = s_Wakeline[n].tHeader.u32DateTime;
      pEnd = pWakelineEnd(n, pPoint->nWakelineStartEnd);
      break;
    default:
      return;
  }
  if (pEnd != nullptr) *pPosition = *pEnd;
}

double T_NAV_dGetTwrPointDistance(const ST_POINT_TYPE_INDEX* pPoint) {
  if (pPoint == nullptr) return -1.0;
  const U32 n = pPoint->nIndex;
  switch (pPoint->nType) {
    case NAV_POINT_WAYPOINT:
      return T_NAV_TWR_dWaypointDistance(static_cast<U16>(n));
    case NAV_POINT_ROUTE: {
      const POINT* p = pRouteEnd(n, pPoint->nRouteStartEnd);
      return p != nullptr ? T_NAV_TWR_dDistanceFromBoat(*p) : -1.0;
    }
    case NAV_POINT_WAKELINE:
      if (n >= NAV_WAKELINES) return -1.0;
      return dConvertFromInternal(s_Wakeline[n].tHeader.u32ClosestDTG, D_DISTANCE, U_NAUT_MILES);
    default:
      return -1.0;
  }
}

U16 T_NAV_nFindNearbyWaypoint(S32 x, S32 y, S32 nWidthMM, S32 nLengthMM, U16 nDirection) {
  NEARBY search = sNearby(x, y, nWidthMM, nLengthMM, nDirection);
  U16 u16Result = NAV_NO_ID;
  const NAV_DATA_LOCK lock;
  for (U32 t = 0; t < NAV_WAYPOINT_TABLES; ++t) {
    const U32 nEnd = static_cast<U32>(std::clamp<S32>(s_nMaxUsedWaypointIndex[t], 0, NAV_WAYPOINT_SLOTS));
    for (U32 s = 0; s < nEnd; ++s) {
      // Group slots carry no position: only waypoints are candidates.
      const WAYPOINT& w = s_Waypoint[t][s];
      if (T_NAV_TWR_bIsWaypointStatus(w.u8Status) && search.bTake(w.pt)) u16Result = T_NAV_TWR_u16MakeWaypointId(t, s);
    }
  }
  return u16Result;
}

U16 T_NAV_nFindNearbyWakelineStartEnd(S32 x, S32 y, S32 nWidthMM, S32 nLengthMM, U16 nDirection, POINT* ptNear) {
  NEARBY search = sNearby(x, y, nWidthMM, nLengthMM, nDirection);
  U16 u16Result = NAV_NO_ID;
  const NAV_DATA_LOCK lock;
  for (U16 n = 0; n < NAV_WAKELINES; ++n) {
    const WAKELINE_HEADER& h = s_Wakeline[n].tHeader;
    if (h.nCount == 0 || h.u32DateTime == 0 || h.u32Visible == 0 || h.u32DisplayedOnChart == 0) continue;
    const POINT* pStart = pWakelineEnd(n, NAV_POINT_START);
    const POINT* pEnd = pWakelineEnd(n, NAV_POINT_END);
    if (search.bTake(*pStart)) {
      u16Result = n;
      if (ptNear != nullptr) *ptNear = *pStart;
    } else if (search.bTake(*pEnd)) {
      u16Result = n;
      if (ptNear != nullptr) *ptNear = *pEnd;
    }
  }
  return u16Result;
}

U32 T_NAV_u32BoatPosToWayptinFt(U16 id) {
  const NAV_DATA_LOCK lock;
  const WAYPOINT* p = T_NAV_TWR_bIsWaypointId(id) ? T_NAV_pGetWaypoint(id) : nullptr;
  if (p == nullptr) return 0;
  T_NAV_TWR_vReadBoatForDistances();
  const double dNM = std::max(T_NAV_TWR_dDistanceFromBoat(p->pt), 0.0);
  return static_cast<U32>(dConvertFromInternal(dConvertToInternal(dNM, D_DISTANCE, U_NAUT_MILES), D_DISTANCE, U_FEET));
}
