// The highway overlay's route and alarm limits: the current route's passed,
// active and remaining legs (or, in continuous navigation, one line from the
// boat to the route's end), the legs of the travelled stored route that the
// current route skipped, and the drift circle, arrival circle and off-course
// corridor. Circles are worked in a space scaled up by a precision shift at
// close zoom so that their 5-degree points keep their place. The caller
// holds RES_NAV_DATA.
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_highway_int.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_mob.h"
#include "navdb/t_nav_twr.h"

using namespace nav_hwy;

namespace {

constexpr SINT COLOUR_PASSED = 7;
constexpr SINT COLOUR_ACTIVE = 10;
constexpr SINT COLOUR_LIMITS = 20;
constexpr SINT COLOUR_REMAINING = 21;
constexpr U32 PIVORA_COLOUR_ARRIVAL = 16;
constexpr U32 PIVORA_COLOUR_LEG = 19;

bool bWaypointPoint(U16 id, POINT* pPt) {
  const WAYPOINT* p = T_NAV_pGetWaypoint(id);
  if (p == nullptr || p->u8Status == WAYPOINT_STATUS_FREE) return false;
  *pPt = p->pt;
  return true;
}

bool bRouteWaypoint(const ROUTE* pRoute, U32 u32Index, POINT* pPt) {
  return u32Index < T_NAV_TWR_u32RoutePoints(pRoute) && bWaypointPoint(pRoute->anWaypoint[u32Index], pPt);
}

bool bRouteHas(const ROUTE* pRoute, U16 id) {
  const U32 n = T_NAV_TWR_u32RoutePoints(pRoute);
  for (U32 i = 0; i < n; ++i) {
    if (pRoute->anWaypoint[i] == id) return true;
  }
  return false;
}

// One stretch of the route's offsets, first to last inclusive.
void vStretch(const POINT* pOffsets, S32 nUsed, S32 nFirst, S32 nLast, NAV_VIEW_INFO* pNVI) {
  nFirst = std::max<S32>(nFirst, 0);
  nLast = std::min<S32>(nLast, nUsed - 1);
  if (nLast > nFirst) T_NAV_vRenderPerspectivePolyLineMM(pOffsets + nFirst, nLast - nFirst + 1, pNVI);
}

// Ground metres as Mercator metres at the view centre: the metres cut to a
// whole number (and to a distance any chart could show) first.
S64 s64LimitMM(const NAV_VIEW_INFO* pNVI, float fMetres) {
  const S64 nMetres = static_cast<S64>(std::clamp(fMetres, 0.0f, 1.0e8f));
  return nMetres * U_NAV_u16ScalingMMPerKm(pNVI->ptCenterMM.y) / 1024;
}

S32 s32Log2(S64 v) { return U_NAV_nIntLog2(static_cast<S32>(std::min<S64>(v, 0x7FFFFFFF))); }

// The shift of a space that keeps radii of up to 2^14 and the scale above 2^15.
S32 s32PrecisionShift(const NAV_VIEW_INFO* pNVI, std::initializer_list<S64> radii) {
  if (pNVI->nPixelsPerMMM < 0x10000) return 0;
  S32 s = U_NAV_nIntLog2(pNVI->nPixelsPerMMM) - 15;
  for (const S64 r : radii) s = std::min(s, 14 - s32Log2(r));
  return std::max(s, S32{0});
}

// Which limits apply, at what distances and in which colour.
struct LIMITS {
  bool bArrivalAllowed;
  bool bWakelineEnd;
  bool bAutopilotColour;
  float fOffCourse;
  float fArrival;
};

// FALSE when no limit is drawn: a distance missing, man overboard, or
// neither a leg nor a followed Wakeline.
bool bLimits(U32 u32Dest, U32 u32Points, LIMITS* pl) {
  const bool bAutopilot = bTrue(KEY_KVNO);
  *pl = LIMITS{true, false, false, 0.0f, 0.0f};
  if (bAutopilot) {
    const U32 u32Mode = H_KEY_tGet(KEY_KVMD, 0);
    if (u32Mode == 1 || u32Mode == 2) {
      pl->bWakelineEnd = pl->bAutopilotColour = true;
    } else if (u32Dest != 0) {
      pl->bAutopilotColour = true;
      pl->bArrivalAllowed = u32Dest + 1 == u32Points;
    }
  }
  if (!bFloat(bAutopilot ? KEY_SIOC : KEY_SNAO, &pl->fOffCourse) ||
      !bFloat(bAutopilot ? KEY_SIAA : KEY_SNAA, &pl->fArrival)) {
    return false;
  }
  return !T_NAV_bIsMOBInProgress() && (u32Dest != 0 || pl->bWakelineEnd);
}

void vDriftCircle(NAV_VIEW_INFO* pNVI) {
  float fDrift = 0.0f;
  S32 s32Lat = 0, s32Lon = 0;
  if (!bFloat(KEY_CNDA, &fDrift) || !(fDrift > 0.0f) || !bS32(KEY_IDLT, &s32Lat) ||
      !bS32(KEY_IDLN, &s32Lon)) {
    return;
  }
  const S64 r = s64LimitMM(pNVI, fDrift);
  const S32 s = s32PrecisionShift(pNVI, {r});
  VIEW v = sShiftedView(sView(pNVI), s);
  const VIEW_3D_SCOPE scope(&v, v.E);
  vPen(pNVI, COLOUR_LIMITS, BRUSH, 2);
  vCircle(v, ptShifted(pNVI, POINT{s32Lon, s32Lat}, s), r << s, 0, 360);
  vRestorePen(pNVI);
}

// The corridor's two half circles and two sides about the leg A to B.
void vCorridor(const VIEW& v, POINT A, POINT B, S64 r) {
  const S32 c = static_cast<S32>(std::clamp(fOr(KEY_ITRK, 0.0f), -720.0f, 720.0f));
  vCircle(v, B, r, c - 90, c + 90);
  vCircle(v, A, r, c + 90, c + 270);
  for (const S32 a : {c - 90, c + 90}) {
    const S64 dx = (r * U_NAV_nIntSin(a)) >> 16, dy = (r * U_NAV_nIntCos(a)) >> 16;
    vSegment(v, POINT{s32Saturate(A.x + dx), s32Saturate(A.y + dy)}, POINT{s32Saturate(B.x + dx), s32Saturate(B.y + dy)});
  }
}

}  // namespace

void T_NAV_vRenderPerspectiveAlarmLimits(NAV_VIEW_INFO* pNVI) {
  vDriftCircle(pNVI);
  const ROUTE* pRoute = T_NAV_pGetCurrentRoute();
  const U32 u32Dest = H_KEY_tGet(KEY_INIP, 0);
  LIMITS l{};
  if (!bLimits(u32Dest, T_NAV_TWR_u32RoutePoints(pRoute), &l) || bTrue(KEY_CCNC)) return;
  const S64 rArrival = s64LimitMM(pNVI, l.fArrival), rOffCourse = s64LimitMM(pNVI, l.fOffCourse);
  const S32 s = s32PrecisionShift(pNVI, {rArrival, rOffCourse});
  VIEW v = sShiftedView(sView(pNVI), s);
  const VIEW_3D_SCOPE scope(&v, v.E);
  vPen(pNVI, COLOUR_LIMITS, BRUSH, 2);
  POINT pt{};
  if (l.bArrivalAllowed && rArrival != 0) {
    bool bCentre = true;
    if (l.bWakelineEnd) {
      T_PIVORA_vGetWakelineEndPt(&pt);
    } else {
      bCentre = bRouteWaypoint(pRoute, u32Dest, &pt);
    }
    if (bCentre) {
      // The colour stays for the corridor.
      if (l.bAutopilotColour) vDirectColour(pNVI, COLOR_vGetPivoraColorDef(PIVORA_COLOUR_ARRIVAL));
      vCircle(v, ptShifted(pNVI, pt, s), rArrival << s, 0, 360);
    }
  }
  POINT ptOrigin{}, ptTarget{};
  if (rOffCourse != 0 && u32Dest >= 1 && bRouteWaypoint(pRoute, u32Dest - 1, &ptOrigin) &&
      bRouteWaypoint(pRoute, u32Dest, &ptTarget)) {
    const NAV_ROUTE_STATE* pState = T_NAV_psRouteState();
    if (pState->bRecalculate) ptOrigin = pState->ptRecalculateOrigin;
    vCorridor(v, ptShifted(pNVI, ptOrigin, s), ptShifted(pNVI, ptTarget, s), rOffCourse << s);
  }
  vRestorePen(pNVI);
}

void T_NAV_vRenderPerspectiveSkipedLeg(const ROUTE* pRoute, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  (void)bRadar;
  const U32 n = pRoute != nullptr ? T_NAV_TWR_u32RoutePoints(pRoute) : 0;
  if (n == 0) return;
  const ROUTE* pCurrent = T_NAV_pGetCurrentRoute();
  bool abSkipped[NAV_ROUTE_POINTS] = {};
  for (U32 i = 0; i < n; ++i) abSkipped[i] = !bRouteHas(pCurrent, pRoute->anWaypoint[i]);
  vPen(pNVI, COLOUR_PASSED, BRUSH, 2);
  POINT a{}, b{};
  const auto vLeg = [pNVI](POINT ptFrom, POINT ptTo) {
    const POINT apt[2] = {ptOffset(pNVI, ptFrom), ptOffset(pNVI, ptTo)};
    T_NAV_vRenderPerspectivePolyLineMM(apt, 2, pNVI);
  };
  if (abSkipped[0] && T_NAV_TWR_u32RoutePoints(pCurrent) > 0 && bWaypointPoint(pCurrent->anWaypoint[0], &a) &&
      bWaypointPoint(pRoute->anWaypoint[0], &b)) {
    vLeg(a, b);
  }
  for (U32 i = 1; i < n; ++i) {
    if (!abSkipped[i - 1] && !abSkipped[i]) continue;
    if (bWaypointPoint(pRoute->anWaypoint[i - 1], &a) && bWaypointPoint(pRoute->anWaypoint[i], &b)) vLeg(a, b);
  }
  vRestorePen(pNVI);
}

void T_NAV_vRenderPerspectiveRoute(NAV_VIEW_INFO* pNVI) {
  const ROUTE* pRoute = T_NAV_pGetCurrentRoute();
  const U32 nCount = T_NAV_TWR_u32RoutePoints(pRoute);
  if (nCount == 0) return;
  const bool bAutopilotLeg = bTrue(KEY_KVNE);
  if (!T_NAV_bIsMOBInProgress() && bTrue(KEY_CCNC)) {
    // Continuous navigation: one thin line from the boat to the route's end.
    POINT ptLast{};
    if (!bWaypointPoint(pRoute->anWaypoint[nCount - 1], &ptLast)) return;
    vPen(pNVI, COLOUR_LIMITS, STD_PEN, 1);
    vSegment(sView(pNVI), ptOffset(pNVI, pNVI->ptBoatMM), ptOffset(pNVI, ptLast));
    vRestorePen(pNVI);
    return;
  }
  T_NAV_vRenderPerspectiveSkipedLeg(T_NAV_psRouteState()->pCurrentRoute, pNVI, FALSE);
  const NAV_ROUTE_POINTS_COPY pts = T_NAV_sRoutePoints();
  const S32 nUsed = std::clamp<S32>(pts.nUsed, 0, static_cast<S32>(NAV_ROUTE_CACHE_POINTS));
  POINT aOffsets[NAV_ROUTE_CACHE_POINTS];
  for (S32 i = 0; i < nUsed; ++i) aOffsets[i] = ptOffset(pNVI, pts.apt[i]);
  const S32 nTarget = pts.nTarget;
  (void)gr_SetColor(&pNVI->GrContext, COLOUR_PASSED);
  vStretch(aOffsets, nUsed, 0, nTarget - 1, pNVI);
  if (bAutopilotLeg) {
    vDirectColour(pNVI, COLOR_vGetPivoraColorDef(PIVORA_COLOUR_LEG));
  } else {
    (void)gr_SetColor(&pNVI->GrContext, COLOUR_ACTIVE);
  }
  vStretch(aOffsets, nUsed, nTarget - 1, nTarget, pNVI);
  (void)gr_SetColor(&pNVI->GrContext, COLOUR_REMAINING);
  vStretch(aOffsets, nUsed, nTarget, nUsed - 1, pNVI);
  vRestorePen(pNVI);
}
