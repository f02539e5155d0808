// Tracks on the chart: one track walked point by point in one of five styles
// (dots, dashed, thin, thick, thick coloured by depth), the current track
// joined to the boat, and the saved tracks near the view. The current track
// is read through its walk, never copied; the saved tracks come from the
// track cache, their runs off the pane passed over and points closer than a
// pixel to the one before held back. Dots are thinned to one per 3-pixel
// neighbourhood. The caller holds RES_NAV_DATA, except for the saved tracks,
// which take it themselves.
#include "chart/t_chart_3d.h"
#include "chart/u_chart_generic.h"
#include "chartlib/gf_bitmap.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_contour.h"
#include "nav/t_nav_overlay_int.h"
#include "nav/t_nav_track_cache.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr_track.h"
#include "nav/u_nav_track.h"
#include "navdb/t_nav_twr.h"
#include "runtime/l_mutex.h"

using namespace nav_ovl;

namespace {

constexpr U32 ENTRY_DEPTH_COLOUR = 176;
constexpr SINT PALETTE_DEPTH_COLOUR = 28;  // the chart palette's index of entry 176
constexpr U32 PALETTE_WHITE = 1, PALETTE_BLUE = 2, PALETTE_BLACK = 3;

// A colour that would vanish on the background palette is swapped.
SINT nTrackColour(U32 u32Color, U32 u32Palette) {
  if (u32Color == 15 && u32Palette == PALETTE_WHITE) return 0;
  if (u32Color == 12 && u32Palette == PALETTE_BLUE) return 15;
  if (u32Color == 0 && u32Palette == PALETTE_BLACK) return 15;
  return static_cast<SINT>(u32Color);
}

void vSetStyle(NAV_VIEW_INFO* pNVI, U32 u32Style) {
  switch (u32Style) {
    case TRACK_STYLE_SHORT_DASHED_LINE:
      (void)gr_SetDrawingTool(&pNVI->GrContext, STD_PEN);
      (void)gr_SetPixelSize(&pNVI->GrContext, 1);
      vDashed(pNVI);
      break;
    case TRACK_STYLE_WIDE_LINE:
    case TRACK_STYLE_COLOR_BY_DEPTH:
      (void)gr_SetDrawingTool(&pNVI->GrContext, BRUSH);
      (void)gr_SetPixelSize(&pNVI->GrContext, 2);
      break;
    default:
      (void)gr_SetDrawingTool(&pNVI->GrContext, STD_PEN);
      (void)gr_SetPixelSize(&pNVI->GrContext, 1);
      break;
  }
}

// The walk of a track in a line style; the last point's state is returned
// for the join to the boat.
struct LINE_END {
  bool bVisible;
  bool bNormal;
  POINT pixel;
};

template <class WALK>
LINE_END sDrawLines(WALK&& fnWalk, NAV_VIEW_INFO* pNVI, U32 u32Style, S32 L, BOOLEAN bRadar) {
  LINE_END end{false, false, {}};
  bool bPrevious = false;  // the previous point was a visible normal point
  fnWalk([&](POINT pt, U16 u16Depth, TRACKPOINT_TYPE e) {
    const POINT off = ptOffset(pNVI, pt);
    if (!bStrictlyInside(off, L)) {
      bPrevious = false;
      end.bVisible = false;
      return;
    }
    const POINT px = ptPixel(pNVI, off, bRadar);
    const bool bNormal = e == TRACKPOINT_NORMAL;
    if (bPrevious && bNormal) {
      if (u32Style == TRACK_STYLE_COLOR_BY_DEPTH) {
        const COLOR c = T_NAV_nColorByDepth(u16Depth);
        COLOR_vSetColorTableSection(ENTRY_DEPTH_COLOUR, 1, &c);
        (void)gr_SetColor(&pNVI->GrContext, PALETTE_DEPTH_COLOUR);
      }
      vLineTo(pNVI, px);
    } else {
      vMoveTo(pNVI, px);
    }
    bPrevious = bNormal;
    end = LINE_END{true, bNormal, px};
  });
  return end;
}

template <class WALK>
void vDrawDots(WALK&& fnWalk, NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack, S32 L, BOOLEAN bRadar) {
  const SINT nSlot = bCurrentTrack ? NAV_DOT_BITMAP_CURRENT : NAV_DOT_BITMAP_SAVED;
  (void)gr_SetBitmapDirection(&pNVI->GrContext, 0);
  (void)gr_SetBitmapZoom(&pNVI->GrContext, 1, 1);
  POINT last{-1000, -1000};
  fnWalk([&](POINT pt, U16, TRACKPOINT_TYPE e) {
    const POINT off = ptOffset(pNVI, pt);
    if (!bStrictlyInside(off, L)) return;
    const POINT px = ptPixel(pNVI, off, bRadar);
    if (std::abs(px.x - last.x) <= 3 && std::abs(px.y - last.y) <= 3) return;
    vMoveTo(pNVI, POINT{px.x - 1, px.y - 1});
    if (e == TRACKPOINT_NORMAL) (void)gr_PrintBitmapWithType(&pNVI->GrContext, nSlot, 0);
    last = px;
  });
}

// One track in its style; the line's end for the join to the boat, or none
// for dots.
template <class WALK>
LINE_END sRender(WALK&& fnWalk, NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack, U32 u32Style, U32 u32Color, S32 L,
                 BOOLEAN bRadar) {
  (void)gr_SetColor(&pNVI->GrContext, nTrackColour(u32Color, H_KEY_tGet(KEY_SPAL, 0)));
  if (U_CHART_GENERIC_bIsPOSMode()) return LINE_END{false, false, {}};
  if (u32Style == TRACK_STYLE_BREADCRUMBS) {
    vDrawDots(fnWalk, pNVI, bCurrentTrack, L, bRadar);
    return LINE_END{false, false, {}};
  }
  vSetStyle(pNVI, u32Style);
  return sDrawLines(fnWalk, pNVI, u32Style, L, bRadar);
}

// What the walk of a saved track needs of the pane.
struct PANE {
  const NAV_VIEW_INFO* pNVI;
  S32 L;
  S32 s32Tolerance;
};

// The box as offsets from the centre; FALSE when it may straddle the 180th
// meridian as seen from the centre (its offsets then do not form one span).
bool bBoxOffsets(const NAV_VIEW_INFO* pNVI, const NAV_TRACK_BOX* pBox, POINT* pLow, POINT* pHigh) {
  if (S64{pBox->ptUpperRight.x} - pBox->ptLowerLeft.x >= HALF_WORLD) return false;
  *pLow = ptOffset(pNVI, pBox->ptLowerLeft);
  *pHigh = ptOffset(pNVI, pBox->ptUpperRight);
  return pLow->x <= pHigh->x;
}

// No point of the box lies strictly inside the clip square.
BOOLEAN bPaneHidden(const NAV_TRACK_BOX* pBox, const void* pv) {
  const PANE& p = *static_cast<const PANE*>(pv);
  POINT lo{}, hi{};
  if (!bBoxOffsets(p.pNVI, pBox, &lo, &hi)) return FALSE;
  return (hi.x <= -p.L || lo.x >= p.L || hi.y <= -p.L || lo.y >= p.L) ? TRUE : FALSE;
}

S32 s32PaneTolerance(const NAV_TRACK_BOX*, const void* pv) { return static_cast<const PANE*>(pv)->s32Tolerance; }

// The metres of one pixel of the pane, 0 when the scale is unknown.
S32 s32MetresPerPixel(const NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  if (bRadar) {
    const float f = pNVI->fPixelsPerMM;
    return (f > 0.0f && std::isfinite(f)) ? static_cast<S32>(std::min(1.0f / f, 1.0e9f)) : 0;
  }
  return pNVI->nPixelsPerMMM > 0 ? static_cast<S32>((S64{1} << 20) / pNVI->nPixelsPerMMM) : 0;
}

}  // namespace

COLOR T_NAV_nColorByDepth(U16 u16Depth) {
  const float fRange = fOr(KEY_SNTN, 0.0f) * 100.0f;
  const S64 D = fRange > 0.0f ? static_cast<S64>(std::min(fRange, 1.0e9f)) : 0;
  if (u16Depth > D) return H_KEY_tGet(KEY_SPAL, 0) == PALETTE_WHITE ? 0x0000 : 0xFFE0;
  const S64 E = D > 0 ? 255 - (S64{u16Depth} * 255) / D : 255;
  return static_cast<COLOR>((E >> 2) << 5);
}

void T_NAV_vRenderTrack(const TRACK* pTrack, NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack, U32 u32Style, U32 u32Color,
                        BOOLEAN bRadar) {
  if (pTrack == nullptr) return;
  BOOLEAN bShown = TRUE, bValid = FALSE;
  if (bCurrentTrack && H_DATABASE_bFetchBoolean(KEY_SCTV, &bShown, &bValid) && bValid && !bShown) return;
  const S32 L = s32BoxLimit(pNVI, bRadar);
  if (L <= 0) return;
  const auto fnWalk = [pTrack](auto&& fnPoint) { U_NAV_vForEachTrackPoint(pTrack, fnPoint); };
  const LINE_END end = sRender(fnWalk, pNVI, bCurrentTrack, u32Style, u32Color, L, bRadar);
  if (u32Style == TRACK_STYLE_BREADCRUMBS || U_CHART_GENERIC_bIsPOSMode()) return;
  if (bCurrentTrack && end.bVisible && !T_NAV_bFollowingContour()) {
    // The stretch from the last recorded point to the boat.
    const POINT off = ptOffset(pNVI, pNVI->ptBoatMM);
    if (bStrictlyInside(off, L)) {
      const POINT px = ptPixel(pNVI, off, bRadar);
      if (end.bNormal) {
        vLineTo(pNVI, px);
      } else {
        vMoveTo(pNVI, px);
      }
    }
  }
  vRestorePen(pNVI);
}

void T_NAV_vRenderSavedTracks(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  if (U_CHART_GENERIC_bIsPOSMode()) return;
  const S32 L = s32PointLimit(pNVI, bRadar);
  const S32 nBox = s32BoxLimit(pNVI, bRadar);
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const PANE pane{pNVI, nBox, s32MetresPerPixel(pNVI, bRadar)};
  const NAV_TRACK_WALK walk{bPaneHidden, s32PaneTolerance, &pane};
  S32 n = -1;
  TRACK_HEADER* pHeader = nullptr;
  while (T_NAV_bScanVisibleTracks(&pNVI->ptCenterMM, L, &n, &pHeader)) {
    if (nBox <= 0) continue;
    const NAV_CACHED_TRACK t = T_NAV_TRACK_CACHE_sGet(static_cast<U16>(n));
    const auto fnWalk = [&t, &walk](auto&& fnPoint) { T_NAV_TRACK_CACHE_vWalk(t, walk, fnPoint); };
    const U32 u32Style = T_NAV_nGetTrackStyle(static_cast<U16>(n));
    (void)sRender(fnWalk, pNVI, FALSE, u32Style, T_NAV_nGetTrackColor(static_cast<U16>(n)), nBox, bRadar);
    if (u32Style != TRACK_STYLE_BREADCRUMBS && !U_CHART_GENERIC_bIsPOSMode()) vRestorePen(pNVI);
  }
}
