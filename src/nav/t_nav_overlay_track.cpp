// Tracks on the chart: one track walked point by point in one of five styles
// (dots, dashed, thin, thick, thick coloured by depth), the current track
// joined to the boat, and the saved tracks near the view. A track is read
// through its walk, never copied; dots are thinned to one per 3-pixel
// neighbourhood. The caller holds RES_NAV_DATA, except for the saved tracks,
// which take it themselves.
#include "chart/t_chart_overlay_standin.h"
#include "chartlib/gf_bitmap.h"
#include "generated/g_mutexes.h"
#include "nav/t_nav_overlay_data_standin.h"
#include "nav/t_nav_overlay_int.h"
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

LINE_END sDrawLines(const TRACK* pTrack, NAV_VIEW_INFO* pNVI, U32 u32Style, S32 L, BOOLEAN bRadar) {
  LINE_END end{false, false, {}};
  bool bPrevious = false;  // the previous point was a visible normal point
  U16 u16It = 0, u16Depth = 0;
  POINT pt{};
  for (;;) {
    const TRACKPOINT_TYPE e = U_NAV_eScanTrack(pTrack, &u16It, &pt, &u16Depth);
    if (e == TRACKPOINT_INVALID) break;
    const POINT off = ptOffset(pNVI, pt);
    if (!bStrictlyInside(off, L)) {
      bPrevious = false;
      end.bVisible = false;
      continue;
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
  }
  return end;
}

void vDrawDots(const TRACK* pTrack, NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack, S32 L, BOOLEAN bRadar) {
  const SINT nSlot = bCurrentTrack ? NAV_DOT_BITMAP_CURRENT : NAV_DOT_BITMAP_SAVED;
  (void)gr_SetBitmapDirection(&pNVI->GrContext, 0);
  (void)gr_SetBitmapZoom(&pNVI->GrContext, 1, 1);
  POINT last{-1000, -1000};
  U16 u16It = 0, u16Depth = 0;
  POINT pt{};
  for (;;) {
    const TRACKPOINT_TYPE e = U_NAV_eScanTrack(pTrack, &u16It, &pt, &u16Depth);
    if (e == TRACKPOINT_INVALID) break;
    const POINT off = ptOffset(pNVI, pt);
    if (!bStrictlyInside(off, L)) continue;
    const POINT px = ptPixel(pNVI, off, bRadar);
    if (std::abs(px.x - last.x) <= 3 && std::abs(px.y - last.y) <= 3) continue;
    vMoveTo(pNVI, POINT{px.x - 1, px.y - 1});
    if (e == TRACKPOINT_NORMAL) (void)gr_PrintBitmapWithType(&pNVI->GrContext, nSlot, 0);
    last = px;
  }
}

}  // namespace

COLOR T_NAV_nColorByDepth(U16 u16Depth) {
  const float fRange = fOr(MAKE_FCID("SNTN"), 0.0f) * 100.0f;
  const S64 D = fRange > 0.0f ? static_cast<S64>(std::min(fRange, 1.0e9f)) : 0;
  if (u16Depth > D) return u32Or(MAKE_FCID("SPAL"), 0) == PALETTE_WHITE ? 0x0000 : 0xFFE0;
  const S64 E = D > 0 ? 255 - (S64{u16Depth} * 255) / D : 255;
  return static_cast<COLOR>((E >> 2) << 5);
}

void T_NAV_vRenderTrack(const TRACK* pTrack, NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack, U32 u32Style, U32 u32Color,
                        BOOLEAN bRadar) {
  if (pTrack == nullptr) return;
  BOOLEAN bShown = TRUE, bValid = FALSE;
  if (bCurrentTrack && H_DATABASE_bFetchBoolean(MAKE_FCID("SCTV"), &bShown, &bValid) && bValid && !bShown) return;
  const S32 L = s32BoxLimit(pNVI, bRadar);
  if (L <= 0) return;
  (void)gr_SetColor(&pNVI->GrContext, nTrackColour(u32Color, u32Or(MAKE_FCID("SPAL"), 0)));
  if (U_CHART_GENERIC_bIsPOSMode()) return;
  if (u32Style == TRACK_STYLE_BREADCRUMBS) {
    vDrawDots(pTrack, pNVI, bCurrentTrack, L, bRadar);
    return;
  }
  vSetStyle(pNVI, u32Style);
  const LINE_END end = sDrawLines(pTrack, pNVI, u32Style, L, bRadar);
  if (bCurrentTrack && end.bVisible && !T_NAV_OVERLAY_DATA_bFollowingContour()) {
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
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  S32 n = -1;
  TRACK_HEADER* pHeader = nullptr;
  while (T_NAV_bScanVisibleTracks(&pNVI->ptCenterMM, L, &n, &pHeader)) {
    const TRACK* pTrack = T_NAV_NVRAM_pLoadTrack(n);
    if (pTrack != nullptr) {
      T_NAV_vRenderTrack(pTrack, pNVI, FALSE, T_NAV_nGetTrackStyle(static_cast<U16>(n)),
                         T_NAV_nGetTrackColor(static_cast<U16>(n)), bRadar);
    }
    T_NAV_NVRAM_vReleaseTrack();
  }
}
