// The alarm-limit shapes: the drift circle around the anchor position, the
// arrival circle around the waypoint being navigated to (or the end of the
// Wakeline the autopilot follows), and the off-course corridor of the
// current leg, with the autopilot's own distances while it navigates.
// Read under RES_NAV_DATA held by the overlay.
#include "autopilot/t_nav_pivora_standin.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_overlay_int.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_overlay_rings.h"
#include "nav/t_nav_mob.h"
#include "navdb/t_nav_twr.h"

using namespace nav_ovl;

namespace {

constexpr SINT COLOUR_LIMITS = 20;
constexpr U32 PIVORA_COLOUR_ARRIVAL = 16;

// Which limits apply and at what distances.
struct LIMITS {
  bool bArrivalAllowed;
  bool bWakelineEnd;       // W: the arrival circle sits on the followed Wakeline's end
  bool bAutopilotColour;   // P
  bool bHaveOffCourse;
  float fOffCourse;
  float fArrival;
};

LIMITS sLimits(U32 u32Dest, U32 u32Points) {
  LIMITS l{true, false, false, false, 0.0f, 0.0f};
  const bool bAutopilot = bTrue(KEY_KVNO);
  if (bAutopilot) {
    const U32 u32Mode = H_KEY_tGet(KEY_KVMD, 0);
    if (u32Mode == 1 || u32Mode == 2) {
      l.bWakelineEnd = l.bAutopilotColour = true;
    } else if (u32Dest != 0) {
      l.bAutopilotColour = true;
      l.bArrivalAllowed = u32Dest + 1 == u32Points;
    }
  }
  l.bHaveOffCourse = bFloat(bAutopilot ? KEY_SIOC : KEY_SNAO, &l.fOffCourse);
  l.fArrival = fOr(bAutopilot ? KEY_SIAA : KEY_SNAA, 0.0f);
  return l;
}

bool bRouteWaypoint(const ROUTE* pRoute, U32 u32Index, POINT* pPt) {
  if (u32Index >= T_NAV_TWR_u32RoutePoints(pRoute)) return false;
  const WAYPOINT* p = T_NAV_pGetWaypoint(pRoute->anWaypoint[u32Index]);
  if (p == nullptr || p->u8Status == WAYPOINT_STATUS_FREE) return false;
  *pPt = p->pt;
  return true;
}

// Ground metres as a radius of the ring space; distances beyond any chart
// are cut, never wrapped.
S64 s64Radius(const NAV_RING_SPACE& rs, float fMetres) {
  const S64 nMetres = static_cast<S64>(std::clamp(fMetres, 0.0f, 1.0e8f));
  return T_NAV_s64GroundToMM(rs.pNVI, nMetres) << rs.nShift;
}

void vCorridor(const NAV_RING_SPACE& rs, POINT A, POINT B, S64 r) {
  const S32 t = static_cast<S32>(std::clamp(fOr(KEY_ITRK, 0.0f), -720.0f, 720.0f));
  (void)T_NAV_bRingArc(rs, B, r, t - 90, t + 90);
  (void)T_NAV_bRingArc(rs, A, r, t + 90, t + 270);
  for (const S32 a : {t - 90, t + 90}) {
    const S64 dx = (r * U_NAV_nIntSin(a)) >> 16, dy = (r * U_NAV_nIntCos(a)) >> 16;
    T_NAV_vRingSegment(rs, POINT{s32Saturate(A.x + dx), s32Saturate(A.y + dy)},
                       POINT{s32Saturate(B.x + dx), s32Saturate(B.y + dy)});
  }
}

}  // namespace

void T_NAV_vRenderAlarmLimits(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  const NAV_RING_SPACE rs = T_NAV_sRingSpace(pNVI, bRadar);
  float fDrift = 0.0f;
  S32 s32AnchorLat = 0, s32AnchorLon = 0;
  if (bFloat(KEY_CNDA, &fDrift) && fDrift > 0.0f && bS32(KEY_IDLT, &s32AnchorLat) &&
      bS32(KEY_IDLN, &s32AnchorLon)) {
    vPen(pNVI, COLOUR_LIMITS, BRUSH, 2);
    (void)T_NAV_bRingArc(rs, T_NAV_ptRingOffset(rs, POINT{s32AnchorLon, s32AnchorLat}), s64Radius(rs, fDrift), 0, 360);
    vRestorePen(pNVI);
  }

  const ROUTE* pRoute = T_NAV_pGetCurrentRoute();
  const U32 u32Dest = H_KEY_tGet(KEY_INIP, 0);
  const U32 u32Points = T_NAV_TWR_u32RoutePoints(pRoute);
  const LIMITS l = sLimits(u32Dest, u32Points);
  if (T_NAV_bIsMOBInProgress() || !l.bHaveOffCourse || (u32Dest == 0 && !l.bWakelineEnd)) return;
  const bool bContinuous = bTrue(KEY_CCNC);
  vPen(pNVI, COLOUR_LIMITS, BRUSH, 2);
  if (l.bArrivalAllowed && !bContinuous && l.fArrival != 0.0f) {
    POINT ptCentre{};
    bool bCentre = true;
    if (l.bWakelineEnd) {
      T_PIVORA_vGetWakelineEndPt(&ptCentre);
    } else {
      bCentre = bRouteWaypoint(pRoute, u32Dest, &ptCentre);
    }
    if (bCentre) {
      if (l.bAutopilotColour) vDirectColour(pNVI, COLOR_vGetPivoraColorDef(PIVORA_COLOUR_ARRIVAL));
      (void)T_NAV_bRingArc(rs, T_NAV_ptRingOffset(rs, ptCentre), s64Radius(rs, l.fArrival), 0, 360);
      (void)gr_SetColor(&pNVI->GrContext, COLOUR_LIMITS);
    }
  }
  POINT ptOrigin{}, ptTarget{};
  if (l.fOffCourse != 0.0f && !bContinuous && !bTrue(KEY_KVNO) && u32Dest > 0 &&
      bRouteWaypoint(pRoute, u32Dest - 1, &ptOrigin) && bRouteWaypoint(pRoute, u32Dest, &ptTarget)) {
    const NAV_ROUTE_STATE* pState = T_NAV_psRouteState();
    if (pState->bRecalculate) ptOrigin = pState->ptRecalculateOrigin;
    vCorridor(rs, T_NAV_ptRingOffset(rs, ptOrigin), T_NAV_ptRingOffset(rs, ptTarget), s64Radius(rs, l.fOffCourse));
  }
  vRestorePen(pNVI);
}
