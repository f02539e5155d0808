// What the overlay modules share: reading settings, placing a position on
// the pane (fold across the 180th meridian, clip square, conversion to a
// pixel) and setting the graphics context's pen. Internal to the overlays.
#pragma once

#include <algorithm>
#include <cmath>

#include "chartlib/gf_line.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_overlay.h"
#include "nav/u_nav.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "ui/g_icon.h"

namespace nav_ovl {

// ---- settings: a value counts only when it exists and has not timed out ----
using nav_db::bS32;
using nav_db::bTrue;
using nav_db::bU32;
// A float counts only when it is also finite: the overlays scale pixels by it.
[[nodiscard]] inline bool bFloat(FOURCHARID key, float* p) { return nav_db::bFloat(key, p) && std::isfinite(*p); }
// A float setting, or the fallback when it is unset, invalid or not finite.
[[nodiscard]] inline float fOr(DB_KEY<float> key, float fDefault) {
  const float f = H_KEY_tGet(key, fDefault);
  return std::isfinite(f) ? f : fDefault;
}

constexpr S32 WORLD = 40076600;
constexpr S32 HALF_WORLD = 20038300;
constexpr S32 SCREEN_SPAN = 0x32000000;  // 800 pixels in units of 2^-20 pixel

// ---- placement ----
// An east-west difference folded across the 180th meridian; differences of
// corrupt records saturate, so the clip tests below reject them.
[[nodiscard]] inline S32 s32Fold(S64 d) {
  if (d > HALF_WORLD) d -= WORLD;
  if (d < -HALF_WORLD) d += WORLD;
  return static_cast<S32>(std::clamp<S64>(d, -0x7FFFFFFF, 0x7FFFFFFF));
}
[[nodiscard]] inline S32 s32Saturate(S64 d) { return static_cast<S32>(std::clamp<S64>(d, -0x7FFFFFFF, 0x7FFFFFFF)); }
// The offset of a position from the view centre.
[[nodiscard]] inline POINT ptOffset(const NAV_VIEW_INFO* pNVI, POINT pt) {
  return POINT{s32Fold(S64{pt.x} - pNVI->ptCenterMM.x), s32Saturate(S64{pt.y} - pNVI->ptCenterMM.y)};
}
// Clip limit of points and polylines: the Mercator metres that span 800 pixels.
[[nodiscard]] inline S32 s32PointLimit(const NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  if (bRadar) {
    const float f = pNVI->fPixelsPerMM;
    return (f > 0.0f && std::isfinite(f)) ? static_cast<S32>(std::min(800.0f / f, 2.0e9f)) : 0;
  }
  return pNVI->nPixelsPerMMM > 0 ? SCREEN_SPAN / pNVI->nPixelsPerMMM : 0;
}
// Clip limit of whole records tested by their boxes: the bitmap's larger side.
[[nodiscard]] inline S32 s32BoxLimit(const NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  const S64 nSide = std::clamp<S64>(std::max(pNVI->pBitmap->pixels_wide, pNVI->pBitmap->pixels_high), 0, 4096);
  if (bRadar) {
    const float f = pNVI->fPixelsPerMM;
    return (f > 0.0f && std::isfinite(f)) ? static_cast<S32>(std::min(static_cast<float>(nSide) / f, 2.0e9f)) : 0;
  }
  return pNVI->nPixelsPerMMM > 0 ? static_cast<S32>((nSide << 20) / pNVI->nPixelsPerMMM) : 0;
}
[[nodiscard]] inline bool bStrictlyInside(POINT pt, S32 L) { return pt.x > -L && pt.x < L && pt.y > -L && pt.y < L; }
[[nodiscard]] inline bool bWithin(POINT pt, S32 L) { return pt.x >= -L && pt.x <= L && pt.y >= -L && pt.y <= L; }
// Both ends beyond one side of the square.
[[nodiscard]] inline bool bSameSideOut(POINT a, POINT b, S32 L) {
  return (a.x < -L && b.x < -L) || (a.x > L && b.x > L) || (a.y < -L && b.y < -L) || (a.y > L && b.y > L);
}
// The pixel of an offset that lies within the clip square. An unturned chart
// skips the rotation, which would give every offset back unchanged.
[[nodiscard]] inline POINT ptPixel(const NAV_VIEW_INFO* pNVI, POINT off, BOOLEAN bRadar) {
  const GP_ROTCONTEXT* pRot = &pNVI->RotContext;
  if (pRot->IntSinAngle == 0 && pRot->IntCosAngle == 1024) pRot = nullptr;
  if (bRadar) {
    U_NAV_vConvertMMToRadarPixel(&off, pRot, &pNVI->CenterOffset, pNVI->fPixelsPerMM);
  } else {
    U_NAV_vConvertMMToPixel(&off, pRot, &pNVI->CenterOffset, pNVI->nPixelsPerMMM);
  }
  return off;
}
// The pixel of any offset, however far: 64-bit products, saturated.
[[nodiscard]] inline POINT ptPixelFar(const NAV_VIEW_INFO* pNVI, POINT off) {
  const S64 c = pNVI->RotContext.IntCosAngle, s = pNVI->RotContext.IntSinAngle;
  const S64 rx = (S64{off.x} * c - S64{off.y} * s + 512) >> 10;
  const S64 ry = (S64{off.x} * s + S64{off.y} * c + 512) >> 10;
  const auto px = [&](S64 v, S32 centre) {
    const __int128 p = (static_cast<__int128>(v) * pNVI->nPixelsPerMMM + 0x80000) >> 20;
    return static_cast<S32>(std::clamp<__int128>(p + centre, -0x40000000, 0x40000000));
  };
  return POINT{px(rx, pNVI->CenterOffset.x), px(ry, pNVI->CenterOffset.y)};
}

// ---- the graphics context ----
inline void vPen(NAV_VIEW_INFO* pNVI, SINT colour, DRAWING_TOOL eTool, SINT nSize) {
  (void)gr_SetColor(&pNVI->GrContext, colour);
  (void)gr_SetDrawingTool(&pNVI->GrContext, eTool);
  (void)gr_SetPixelSize(&pNVI->GrContext, nSize);
}
inline void vDirectColour(NAV_VIEW_INFO* pNVI, COLOR c) { pNVI->GrContext.colour = c; }
// Tool 0, pixel size 1, pattern off: how every line drawer leaves the context.
inline void vRestorePen(NAV_VIEW_INFO* pNVI) {
  (void)gr_SetDrawingTool(&pNVI->GrContext, STD_PEN);
  (void)gr_SetPixelSize(&pNVI->GrContext, 1);
  (void)gr_SetPatternStatus(&pNVI->GrContext, FALSE);
}
inline void vDashed(NAV_VIEW_INFO* pNVI) {
  (void)gr_SetPatternType(&pNVI->GrContext, NAV_DASH_PATTERN_TABLE);
  (void)gr_SetPatternIndex(&pNVI->GrContext, 0);
  (void)gr_ResetPattern(&pNVI->GrContext);
  (void)gr_SetPatternStatus(&pNVI->GrContext, TRUE);
}
inline void vMoveTo(NAV_VIEW_INFO* pNVI, POINT px) { (void)gr_SetAbsPenPos(&pNVI->GrContext, px.x, px.y); }
inline void vLineTo(NAV_VIEW_INFO* pNVI, POINT px) { (void)gr_DrawAbsLine(&pNVI->GrContext, px.x, px.y); }
// One segment of offsets: clipped to the square and drawn when anything of
// it is left.
inline void vSegmentMM(NAV_VIEW_INFO* pNVI, POINT a, POINT b, BOOLEAN bRadar) {
  const S32 L = s32PointLimit(pNVI, bRadar);
  if (L <= 0 || bSameSideOut(a, b, L)) return;
  U_NAV_vClipLineToBox(&a, &b, -L, L);
  if (!bWithin(a, L) || !bWithin(b, L)) return;
  vMoveTo(pNVI, ptPixel(pNVI, a, bRadar));
  vLineTo(pNVI, ptPixel(pNVI, b, bRadar));
}

// Whether a rectangle of logical pixels (edges included) meets the pane. The
// square the overlays test positions against is twice the screen, so most
// symbols inside it lie off the pane: they are not decoded at all.
[[nodiscard]] inline bool bMeetsPane(const BITMAP* p, S32 x0, S32 y0, S32 x1, S32 y1) {
  return x1 >= p->s32ClipLeft && x0 <= p->s32ClipRight && y1 >= p->s32ClipBottom && y0 <= p->s32ClipTop;
}
// An icon put with its lower-left corner at the point, when it shows.
inline void vPutIcon(const NAV_VIEW_INFO* pNVI, const ICON* pIcon, POINT corner) {
  if (bMeetsPane(pNVI->pBitmap, corner.x, corner.y, corner.x + pIcon->nWidth - 1, corner.y + pIcon->nHeight - 1)) {
    G_ICON_vPut(pNVI->pBitmap, pIcon, &corner);
  }
}
// A name from its anchor (the text's lower-left), when any of it could show:
// at most 15 characters of at most 16 pixels, and the font's descender.
[[nodiscard]] inline bool bNameMayShow(const NAV_VIEW_INFO* pNVI, POINT anchor) {
  return bMeetsPane(pNVI->pBitmap, anchor.x, anchor.y - 8, anchor.x + 15 * 16, anchor.y + 24);
}

// An entry of the interface's colour table.
[[nodiscard]] inline COLOR colEntry(U32 u32Index) { return COLOR_colEntry(u32Index); }

// The waypoint has a duplicate that is a stored waypoint no visible group
// shows (defined with the chart overlay; the radar overlay shares it).
[[nodiscard]] bool bTwinHiddenByItsGroups(U16 id);
// The position of the waypoint a setting names, when it holds a used slot.
[[nodiscard]] bool bWaypointOfSetting(DB_KEY<U32> key, POINT* pPt);

}  // namespace nav_ovl

// Test resets of the overlay modules' statics.
void T_NAV_OVERLAY_3D_vTestReset();
