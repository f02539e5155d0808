// The outline of the bird's-eye view on the 2-D chart pane of the
// chart-plus-bird's-eye split: the ground footprint of the perspective pane,
// from its bottom corners out to the horizon arc. The bottom corners and the
// half field of view are found by bisection against the perspective
// projection (of the 3-D renderer when it draws the pane, else of the
// highway view) until they land on the pane's bottom-right pixel and its
// right clip column.
#include <iterator>

#include "chart/t_chart_3d.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_overlay_int.h"
#include "nav/t_nav_view.h"
#include "ui/u_view.h"

using namespace nav_ovl;

namespace {

constexpr SINT COLOUR_OUTLINE = 32;
constexpr S32 ARC_STEP = 8;

NAV_VIEW_INFO NVI_3D{};
DISPLAY_3D Display_3D{};

struct PROJECTION {
  bool bRenderer;
  S32 nRightColumn;  // IBCR
  GP_ROTCONTEXT rot;  // the view's own frame to the projection's
  GP_ROTCONTEXT none;
};

POINT ptProject(const PROJECTION& pr, POINT pt) {
  SINT x = 0, y = 0;
  (void)gr_RotatePoint(&pr.rot, pt.x, pt.y, &x, &y);
  POINT p{x, y};
  if (pr.bRenderer) {
    T_CHART_3D_vProjectPoint(&p, 0, &NVI_3D.ptOffsetCenterMM, &NVI_3D.ptDataOrigin, &Display_3D);
  } else {
    U_NAV_vConvertMMToHighwayViewPixel(&p, 0, &pr.none, &NVI_3D.CenterOffset, NVI_3D.nPixelsPerMMM,
                                       NVI_3D.nEyeOffsetMM);
  }
  return p;
}

// The ground point that projects onto the pane's bottom-right pixel.
POINT ptNearCorner(const PROJECTION& pr) {
  S32 L = NVI_3D.nEyeOffsetMM / 2;
  POINT pt{L, -L};
  while (L > 0) {
    const POINT px = ptProject(pr, pt);
    if (px.x == pr.nRightColumn && px.y == 0) break;
    L /= 2;
    if (px.x != pr.nRightColumn) pt.x += px.x < pr.nRightColumn ? L : -L;
    if (px.y != 0) pt.y += px.y < 0 ? L : -L;
  }
  return pt;
}

S32 s32Horizon(S32 R, S32 a, bool bSin) {
  return static_cast<S32>((S64{R} * (bSin ? U_NAV_nIntSin(a) : U_NAV_nIntCos(a)) + 0x8000) >> 16);
}

// The half field of view in degrees: the horizon point on the right column.
S32 nHalfFieldOfView(const PROJECTION& pr) {
  const S32 R = NVI_3D.nHorizonMM;
  S32 a = 32;
  for (S32 nStep = 16; nStep >= 1; nStep /= 2) {
    const POINT px = ptProject(pr, POINT{s32Horizon(R, a, true), s32Horizon(R, a, false)});
    if (px.x == pr.nRightColumn) break;
    a += px.x < pr.nRightColumn ? nStep : -nStep;
  }
  return a;
}

}  // namespace

void T_NAV_vRender3DViewOutline(NAV_VIEW_INFO* pNVI) {
  PROJECTION pr{};
  (void)bS32(KEY_IBCR, &pr.nRightColumn);
  pr.bRenderer = bTrue(KEY_IBP3);
  (void)gr_ResetRotationContext(&pr.rot);
  (void)gr_ResetRotationContext(&pr.none);
  POINT ptCentre{};
  if (pr.bRenderer) {
    if (!T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(&NVI_3D, &Display_3D)) return;
    ptCentre = NVI_3D.ptCenterMM;
    (void)gr_SetRotationAngle(&pr.rot, -NVI_3D.fHeading);
  } else {
    S32 x = 0, y = 0;
    if (!bS32(KEY_IBCX, &x) || !bS32(KEY_IBCY, &y) || !bS32(KEY_IBEO, &NVI_3D.nEyeOffsetMM) ||
        !bS32(KEY_IBPM, &NVI_3D.nPixelsPerMMM) || NVI_3D.nEyeOffsetMM <= 0 ||
        NVI_3D.nEyeOffsetMM > 0x1FFFFFFF / 4) {
      return;
    }
    NVI_3D.CenterOffset = POINT{x, y};
    (void)gr_ResetRotationContext(&NVI_3D.RotContext);
    NVI_3D.nHorizonMM = 4 * NVI_3D.nEyeOffsetMM;
    S32 nLat = 0, nLon = 0;
    if (pNVI->bCursorActive && T_NAV_bIsMyBirdsEyeCursorView(UNKNOWN_VIEW, UNKNOWN_SPLIT) &&
        bS32(KEY_ICLT, &nLat) && bS32(KEY_ICLN, &nLon)) {
      ptCentre = POINT{nLon, nLat};
      NVI_3D.fHeading = fOr(KEY_ICHD, 0.0f);
    } else {
      ptCentre = pNVI->ptBoatMM;
      NVI_3D.fHeading = pNVI->fBoatHeading;
    }
  }
  const POINT centre = ptOffset(pNVI, ptCentre);
  const POINT corner = ptNearCorner(pr);
  const S32 a = nHalfFieldOfView(pr);
  const S32 R = NVI_3D.nHorizonMM, k = a / ARC_STEP;
  POINT apt[2 * 45 + 6];
  S32 n = 0;
  apt[n++] = POINT{-corner.x, corner.y};
  apt[n++] = corner;
  apt[n++] = POINT{s32Horizon(R, a, true), s32Horizon(R, a, false)};
  for (S32 i = k; i >= -k && n < static_cast<S32>(std::size(apt)) - 2; --i) {
    apt[n++] = POINT{s32Horizon(R, ARC_STEP * i, true), s32Horizon(R, ARC_STEP * i, false)};
  }
  apt[n++] = POINT{-s32Horizon(R, a, true), s32Horizon(R, a, false)};
  apt[n++] = POINT{-corner.x, corner.y};
  // From the view's own frame to offsets on this pane.
  GP_ROTCONTEXT toNorth{};
  (void)gr_SetRotationAngle(&toNorth, -NVI_3D.fHeading);
  for (S32 i = 0; i < n; ++i) {
    SINT x = 0, y = 0;
    (void)gr_RotatePoint(&toNorth, apt[i].x, apt[i].y, &x, &y);
    apt[i] = POINT{s32Saturate(S64{x} + centre.x), s32Saturate(S64{y} + centre.y)};
  }
  vPen(pNVI, COLOUR_OUTLINE, BRUSH, 2);
  T_NAV_vRenderPolyLineMM(apt, n, pNVI, FALSE);
  vRestorePen(pNVI);
}

void T_NAV_OVERLAY_3D_vTestReset() {
  NVI_3D = NAV_VIEW_INFO{};
  Display_3D = DISPLAY_3D{};
}
