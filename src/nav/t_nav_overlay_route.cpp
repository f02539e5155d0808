// Routes on the chart: the clipped polyline every overlay line is drawn with,
// the current route (continuous navigation, skipped legs, passed, active and
// remaining legs, the cursor line), the saved routes with their names, and
// the route of the pop-up chart. The caller holds RES_NAV_DATA.
#include <cstring>

#include "chart/t_chart_3d.h"
#include "chart/u_chart_generic.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_overlay_int.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_mob.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_edit_draw.h"
#include "navscreens/t_nav_group_state.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"

using namespace nav_ovl;

namespace {

// Cartography colours of the route.
constexpr SINT COLOUR_PASSED = 7;
constexpr SINT COLOUR_ACTIVE = 10;
constexpr SINT COLOUR_CONTINUOUS = 20;
constexpr SINT COLOUR_REMAINING = 21;
constexpr U32 PIVORA_COLOUR_LEG = 19;
constexpr COLOR SAVED_ROUTE_COLOUR = 0x0008;
constexpr U32 ENTRY_HIGHLIGHT = 40;
constexpr U32 ENTRY_LABEL_BOX = 100;
constexpr U32 ENTRY_SAVED_NAME = 101;

// The position of a waypoint that exists (status other than free).
bool bWaypointPoint(U16 id, POINT* pPt) {
  const WAYPOINT* p = T_NAV_pGetWaypoint(id);
  if (p == nullptr || p->u8Status == WAYPOINT_STATUS_FREE) return false;
  *pPt = p->pt;
  return true;
}

bool bRouteHas(const ROUTE* pRoute, U16 id) {
  const U32 n = T_NAV_TWR_u32RoutePoints(pRoute);
  for (U32 i = 0; i < n; ++i) {
    if (pRoute->anWaypoint[i] == id) return true;
  }
  return false;
}

// Legs of the stored route being travelled that the current route no longer holds.
void vRenderSkippedLegs(const ROUTE* pRoute, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  const ROUTE* pSaved = T_NAV_psRouteState()->pCurrentRoute;
  if (pSaved == nullptr) return;
  const U32 n = T_NAV_TWR_u32RoutePoints(pSaved);
  bool abMissing[NAV_ROUTE_POINTS] = {};
  for (U32 i = 0; i < n; ++i) abMissing[i] = !bRouteHas(pRoute, pSaved->anWaypoint[i]);
  vPen(pNVI, COLOUR_PASSED, BRUSH, 2);
  POINT a{}, b{};
  if (n > 0 && abMissing[0] && bWaypointPoint(pRoute->anWaypoint[0], &a) && bWaypointPoint(pSaved->anWaypoint[0], &b)) {
    vSegmentMM(pNVI, ptOffset(pNVI, a), ptOffset(pNVI, b), bRadar);
  }
  for (U32 i = 1; i < n; ++i) {
    if (!abMissing[i - 1] && !abMissing[i]) continue;
    if (bWaypointPoint(pSaved->anWaypoint[i - 1], &a) && bWaypointPoint(pSaved->anWaypoint[i], &b)) {
      vSegmentMM(pNVI, ptOffset(pNVI, a), ptOffset(pNVI, b), bRadar);
    }
  }
}

// A stretch of the folded route points, first to last inclusive.
void vPolyStretch(const POINT* pOffsets, S32 nUsed, S32 nFirst, S32 nLast, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  nFirst = std::max<S32>(nFirst, 0);
  nLast = std::min<S32>(nLast, nUsed - 1);
  if (nFirst > nLast) return;
  T_NAV_vRenderPolyLineMM(pOffsets + nFirst, nLast - nFirst + 1, pNVI, bRadar);
}

}  // namespace

void T_NAV_vRenderPolyLineMM(const POINT* pptBuffer, S32 nPointCount, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  if (nPointCount <= 0) return;
  const S32 L = s32PointLimit(pNVI, bRadar);
  if (L <= 0) return;
  bool bVisible = bStrictlyInside(pptBuffer[0], L);
  if (bVisible) vMoveTo(pNVI, ptPixel(pNVI, pptBuffer[0], bRadar));
  for (S32 i = 1; i < nPointCount; ++i) {
    const POINT P = pptBuffer[i - 1], C = pptBuffer[i];
    if (bVisible && bStrictlyInside(C, L)) {
      vLineTo(pNVI, ptPixel(pNVI, C, bRadar));
      continue;
    }
    if (!bVisible && bSameSideOut(P, C, L)) continue;
    POINT c = C, p = P;
    U_NAV_vClipLineToBox(&c, &p, -L, L);
    bVisible = c.x == C.x && c.y == C.y;
    if (bWithin(c, L) && bWithin(p, L)) {
      vMoveTo(pNVI, ptPixel(pNVI, p, bRadar));
      vLineTo(pNVI, ptPixel(pNVI, c, bRadar));
    }
  }
}

void T_NAV_vRenderRoute(const ROUTE* pRoute, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  const U32 nCount = T_NAV_TWR_u32RoutePoints(pRoute);
  if (nCount == 0) return;
  POINT ptLast{};
  const bool bLastExists = bWaypointPoint(pRoute->anWaypoint[nCount - 1], &ptLast);
  if (!T_NAV_bIsMOBInProgress() && bTrue(KEY_CCNC)) {
    // Continuous navigation: one line from the boat to the route's end.
    if (!bLastExists) return;
    vPen(pNVI, COLOUR_CONTINUOUS, BRUSH, 1);
    vSegmentMM(pNVI, ptOffset(pNVI, pNVI->ptBoatMM), ptOffset(pNVI, ptLast), bRadar);
  } else {
    vRenderSkippedLegs(pRoute, pNVI, bRadar);
    const NAV_ROUTE_POINTS_COPY pts = T_NAV_sRoutePoints();
    const S32 nUsed = std::clamp<S32>(pts.nUsed, 0, static_cast<S32>(NAV_ROUTE_POINTS));
    POINT aOffsets[NAV_ROUTE_POINTS];
    for (S32 i = 0; i < nUsed; ++i) aOffsets[i] = ptOffset(pNVI, pts.apt[i]);
    const S32 nTarget = pts.nTarget;
    vPen(pNVI, COLOUR_PASSED, BRUSH, 2);
    vPolyStretch(aOffsets, nUsed, 1, nTarget, pNVI, bRadar);
    if (bTrue(KEY_KVNE)) {
      vDirectColour(pNVI, COLOR_vGetPivoraColorDef(PIVORA_COLOUR_LEG));
    } else {
      (void)gr_SetColor(&pNVI->GrContext, COLOUR_ACTIVE);
    }
    if (T_NAV_psRouteState()->bStartedRouteInMiddle) {
      const S32 nDest = static_cast<S32>(H_KEY_tGet(KEY_INIP, 0));
      if (nDest > 0 && nDest < nUsed) {
        const POINT aLeg[2] = {aOffsets[0], aOffsets[nDest]};
        T_NAV_vRenderPolyLineMM(aLeg, 2, pNVI, bRadar);
      }
    } else {
      vPolyStretch(aOffsets, nUsed, nTarget - 1, nTarget, pNVI, bRadar);
    }
    (void)gr_SetColor(&pNVI->GrContext, COLOUR_REMAINING);
    vPolyStretch(aOffsets, nUsed, nTarget, nUsed - 1, pNVI, bRadar);
  }
  vRestorePen(pNVI);
  if (pNVI->bCursorActive && bLastExists) {
    // Dashed from the route's end, cut to the square, to the cursor at the centre.
    const S32 L = s32PointLimit(pNVI, bRadar);
    POINT a = ptOffset(pNVI, ptLast), b{0, 0};
    if (L > 0) {
      U_NAV_vClipLineToBox(&a, &b, -L, L);
      (void)gr_SetColor(&pNVI->GrContext, COLOUR_REMAINING);
      vDashed(pNVI);
      vMoveTo(pNVI, ptPixel(pNVI, a, bRadar));
      vLineTo(pNVI, pNVI->CenterOffset);
      vRestorePen(pNVI);
    }
  }
}

void T_NAV_vRenderSavedRoute(const ROUTE* pRoute, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar, BOOLEAN bHighlightedRoute) {
  const U32 nCount = T_NAV_TWR_u32RoutePoints(pRoute);
  if (nCount == 0) return;
  POINT aOffsets[NAV_ROUTE_POINTS];
  S32 nPoints = 0;
  POINT lo{0x7FFFFFFF, 0x7FFFFFFF}, hi{-0x7FFFFFFF, -0x7FFFFFFF};
  for (U32 i = 0; i < nCount; ++i) {
    POINT pt{};
    if (!bWaypointPoint(pRoute->anWaypoint[i], &pt)) continue;
    const POINT off = ptOffset(pNVI, pt);
    aOffsets[nPoints++] = off;
    lo = POINT{std::min(lo.x, off.x), std::min(lo.y, off.y)};
    hi = POINT{std::max(hi.x, off.x), std::max(hi.y, off.y)};
  }
  const S32 nBox = s32BoxLimit(pNVI, bRadar);
  if (nPoints == 0 || lo.x > nBox || lo.y > nBox || hi.x < -nBox || hi.y < -nBox) return;
  if (U_CHART_GENERIC_bIsPOSMode()) return;
  vPen(pNVI, GR_DIRECT_COLOUR(bHighlightedRoute ? colEntry(ENTRY_HIGHLIGHT) : SAVED_ROUTE_COLOUR), BRUSH, 2);
  T_NAV_vRenderPolyLineMM(aOffsets, nPoints, pNVI, bRadar);
  vRestorePen(pNVI);

  // The name beside the first waypoint, when that lies on the pane.
  POINT ptFirst{};
  if (!bWaypointPoint(pRoute->anWaypoint[0], &ptFirst)) return;
  const POINT off = ptOffset(pNVI, ptFirst);
  if (!bStrictlyInside(off, s32PointLimit(pNVI, bRadar))) return;
  char acName[sizeof(pRoute->sName) + 1] = {};
  if (!T_NAV_TWR_bGetNameOfLastRouteStartingAt(pRoute->anWaypoint[0], acName)) return;
  acName[sizeof(pRoute->sName)] = '\0';
  POINT anchor = ptPixel(pNVI, off, bRadar);
  anchor.x += 16;
  anchor.y -= 37;
  if (pRoute->anWaypoint[0] == H_KEY_tGet(KEY_ICWP, NAV_NO_ID)) {
    const FONT_DEF* pFont = std_16x17_font_def_ptr.load();
    G_BOX_vDrawFilled(pNVI->pBitmap, colEntry(ENTRY_LABEL_BOX), &anchor,
                      T_NAV_EDIT_u32GetWidthWaypointName(pFont, acName) + 1, 19);
    T_NAV_EDIT_vRenderWyptRteTrkName(pNVI->pBitmap, colEntry(ENTRY_SAVED_NAME), &anchor, pFont, acName);
  } else {
    T_NAV_EDIT_vRenderWyptRteTrkName(pNVI->pBitmap, colEntry(ENTRY_SAVED_NAME), &anchor, std_11x14_font_def_ptr.load(),
                                     acName);
  }
}

void T_NAV_vRenderAllSavedRoutes(NAV_VIEW_INFO* pNVI) {
  S32 nTravelled = -1;
  (void)bS32(KEY_CCRT, &nTravelled);
  for (U16 n = 0; n < NAV_ROUTES; ++n) {
    const ROUTE* p = T_NAV_pGetRoute(n);
    if (p == nullptr || p->nCount == 0 || p->bHide || n == nTravelled) continue;
    T_NAV_vRenderSavedRoute(p, pNVI, FALSE, FALSE);
  }
}

void T_NAV_vRenderRouteForPopupWindow(const ROUTE* pRoute, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  POINT aOffsets[NAV_ROUTE_POINTS];
  S32 nPoints = 0;
  const U32 nCount = T_NAV_TWR_u32RoutePoints(pRoute);
  for (U32 i = 0; i < nCount; ++i) {
    POINT pt{};
    if (bWaypointPoint(pRoute->anWaypoint[i], &pt)) aOffsets[nPoints++] = ptOffset(pNVI, pt);
  }
  vPen(pNVI, COLOUR_REMAINING, BRUSH, 2);
  T_NAV_vRenderPolyLineMM(aOffsets, nPoints, pNVI, bRadar);
  vRestorePen(pNVI);
}
