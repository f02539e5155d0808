// Tracks in the highway view: one track walked point by point, as dots that
// shrink towards the horizon or as a dashed, thin, thick or depth-coloured
// line joined by the perspective rules (a gap point starts a new line), the
// current track continued to the boat. The current track is read through its
// walk, never copied; a saved track comes from the track cache, its runs
// beside or behind the view passed over and points closer than a pixel at
// their distance to the one before held back. The caller holds RES_NAV_DATA.
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_highway_int.h"
#include "nav/t_nav_track_cache.h"
#include "nav/u_nav_track.h"
#include "navdb/t_nav_twr.h"

using namespace nav_hwy;

namespace {

constexpr U32 ENTRY_DEPTH_COLOUR = 176;
constexpr SINT PALETTE_DEPTH_COLOUR = 28;  // the chart palette's index of entry 176
constexpr U32 PALETTE_WHITE = 1, PALETTE_BLUE = 2, PALETTE_BLACK = 3;
constexpr S32 DOT_SPACING = 3;

// Dots by distance: the first for the nearest rows, the last up to the horizon.
constexpr size_t DOT_SIZES = 11;
const ICON* const s_apCurrentDots[DOT_SIZES] = {&Wpt_Temp1, &Wpt_Temp2, &Wpt_Temp3, &Wpt_Temp4,  &Wpt_Temp5, &Wpt_Temp6,
                                                &Wpt_Temp7, &Wpt_Temp8, &Wpt_Temp9, &Wpt_Temp10, &Wpt_Temp11};
const ICON* const s_apSavedDots[DOT_SIZES] = {&Wpt_Save1, &Wpt_Save2, &Wpt_Save3, &Wpt_Save4,  &Wpt_Save5, &Wpt_Save6,
                                              &Wpt_Save7, &Wpt_Save8, &Wpt_Save9, &Wpt_Save10, &Wpt_Save11};

// A colour that would vanish on the background palette is swapped.
SINT nTrackColour(U32 u32Color, U32 u32Palette) {
  if (u32Color == 15 && u32Palette == PALETTE_WHITE) return 0;
  if (u32Color == 12 && u32Palette == PALETTE_BLUE) return 15;
  if (u32Color == 0 && u32Palette == PALETTE_BLACK) return 15;
  return static_cast<SINT>(u32Color);
}

const ICON* pDot(const NAV_VIEW_INFO* pNVI, bool bCurrent, S32 y) {
  const S32 nHorizon = pNVI->CenterOffset.y;
  const S64 i = nHorizon > 0 ? std::clamp<S64>(S64{y} * S64{DOT_SIZES} / nHorizon, 0, DOT_SIZES - 1) : 0;
  return (bCurrent ? s_apCurrentDots : s_apSavedDots)[i];
}

template <class WALK>
void vDots(WALK&& fnWalk, NAV_VIEW_INFO* pNVI, bool bCurrent) {
  const VIEW v = sView(pNVI);
  bool bMarked = false;
  POINT last{};
  const auto vPoint = [&](POINT pt, bool bNormal) {
    const POINT off = ptOffset(pNVI, pt);
    if (!bInView(v, off)) return;
    const POINT px = ptProject(v, off);
    if (bMarked && std::abs(px.x - last.x) <= DOT_SPACING && std::abs(px.y - last.y) <= DOT_SPACING) return;
    if (bNormal) vPutIcon(pNVI, pDot(pNVI, bCurrent, px.y), POINT{px.x - 1, px.y - 1});
    last = px;
    bMarked = true;
  };
  fnWalk([&](POINT pt, U16, TRACKPOINT_TYPE e) { vPoint(pt, e == TRACKPOINT_NORMAL); });
  if (bCurrent) vPoint(pNVI->ptBoatMM, true);
}

template <class WALK>
void vLines(WALK&& fnWalk, NAV_VIEW_INFO* pNVI, bool bCurrent, U32 u32Style) {
  const bool bByDepth = u32Style == TRACK_STYLE_COLOR_BY_DEPTH;
  if (u32Style == TRACK_STYLE_SHORT_DASHED_LINE) vDashed(pNVI);
  if (u32Style == TRACK_STYLE_WIDE_LINE || bByDepth) vThick(pNVI);
  PATH path(sView(pNVI));
  fnWalk([&](POINT pt, U16 u16Depth, TRACKPOINT_TYPE e) {
    if (e != TRACKPOINT_NORMAL) {
      path.vMove(ptOffset(pNVI, pt));
      return;
    }
    if (bByDepth) {
      const COLOR c = T_NAV_nColorByDepth(u16Depth);
      COLOR_vSetColorTableSection(ENTRY_DEPTH_COLOUR, 1, &c);
      (void)gr_SetColor(&pNVI->GrContext, PALETTE_DEPTH_COLOUR);
    }
    path.vLine(ptOffset(pNVI, pt));
  });
  if (bCurrent) path.vLine(ptOffset(pNVI, pNVI->ptBoatMM));
}

// One track in its style.
template <class WALK>
void vRender(WALK&& fnWalk, U16 u16Count, NAV_VIEW_INFO* pNVI, bool bCurrent, U32 u32Style, U32 u32Color) {
  vRestorePen(pNVI);
  (void)gr_SetColor(&pNVI->GrContext, nTrackColour(u32Color, H_KEY_tGet(KEY_SPAL, 0)));
  if (u32Style == TRACK_STYLE_BREADCRUMBS) {
    vDots(fnWalk, pNVI, bCurrent);
    return;
  }
  if (u16Count < (bCurrent ? 1 : 2)) return;
  vLines(fnWalk, pNVI, bCurrent, u32Style);
  vRestorePen(pNVI);
}

// What the walk of a saved track needs of the view: the projection, and the
// metres of a pixel at the centre, where the eye stands E away.
struct SIGHT {
  const NAV_VIEW_INFO* pNVI;
  S32 E;
  double dMetresPerPixel;
};

constexpr S64 BOX_REACH = S64{1} << 28;  // beyond it a box's turned corners are not worked out
constexpr S64 ROUNDING = 4;              // what turning a point by the integer rotation may move a test by

// The box as offsets from the centre; FALSE when it may straddle the 180th
// meridian as seen from the centre or lies too far to turn.
bool bBoxOffsets(const NAV_VIEW_INFO* pNVI, const NAV_TRACK_BOX* pBox, POINT* pLow, POINT* pHigh) {
  if (S64{pBox->ptUpperRight.x} - pBox->ptLowerLeft.x >= HALF_WORLD) return false;
  *pLow = ptOffset(pNVI, pBox->ptLowerLeft);
  *pHigh = ptOffset(pNVI, pBox->ptUpperRight);
  return pLow->x <= pHigh->x && std::llabs(pLow->x) < BOX_REACH && std::llabs(pHigh->x) < BOX_REACH &&
         std::llabs(pLow->y) < BOX_REACH && std::llabs(pHigh->y) < BOX_REACH;
}

// The whole box lies beyond one of the view's side or near edges, so no
// point of it is in view and no segment between two of them crosses into it.
BOOLEAN bSightHidden(const NAV_TRACK_BOX* pBox, const void* pv) {
  const SIGHT& s = *static_cast<const SIGHT*>(pv);
  POINT lo{}, hi{};
  if (s.pNVI->bRoduvadeRender || s.E <= 0 || !bBoxOffsets(s.pNVI, pBox, &lo, &hi)) return FALSE;
  const S64 c = s.pNVI->RotContext.IntCosAngle, si = s.pNVI->RotContext.IntSinAngle, E = s.E;
  bool bRight = true, bLeft = true, bNear = true;
  for (const POINT corner : {lo, hi, POINT{lo.x, hi.y}, POINT{hi.x, lo.y}}) {
    const S64 rx = (corner.x * c - corner.y * si) / 1024, ry = (corner.x * si + corner.y * c) / 1024;
    bRight = bRight && 2 * rx - ry > E + ROUNDING;
    bLeft = bLeft && 2 * rx + ry < -E - ROUNDING;
    bNear = bNear && 2 * ry < -E - ROUNDING;
  }
  return (bRight || bLeft || bNear) ? TRUE : FALSE;
}

// A pixel at distance d from the eye spans d / E times a pixel at the
// centre; no point in view is nearer the eye than E / 2, and a point d from
// the centre is at least d - E from the eye.
S32 s32SightTolerance(const NAV_TRACK_BOX* pBox, const void* pv) {
  const SIGHT& s = *static_cast<const SIGHT*>(pv);
  POINT lo{}, hi{};
  if (s.pNVI->bRoduvadeRender || s.E <= 0 || s.dMetresPerPixel <= 0.0 || !bBoxOffsets(s.pNVI, pBox, &lo, &hi)) {
    return 0;
  }
  const double dx = std::max({S64{0}, S64{lo.x}, -S64{hi.x}}), dy = std::max({S64{0}, S64{lo.y}, -S64{hi.y}});
  const double dEye = std::max(std::sqrt(dx * dx + dy * dy) - s.E, s.E / 2.0);
  return static_cast<S32>(std::min(s.dMetresPerPixel * dEye / s.E, 1.0e9));
}

}  // namespace

void T_NAV_vRenderPerspectiveTrack(const TRACK* pTrack, NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack, U32 u32Style,
                                   U32 u32Color) {
  if (pTrack == nullptr) return;
  BOOLEAN bShown = TRUE, bValid = FALSE;
  if (bCurrentTrack && H_DATABASE_bFetchBoolean(KEY_SCTV, &bShown, &bValid) && bValid && !bShown) return;
  const auto fnWalk = [pTrack](auto&& fnPoint) { U_NAV_vForEachTrackPoint(pTrack, fnPoint); };
  vRender(fnWalk, pTrack->sHeader.u16Count, pNVI, bCurrentTrack != FALSE, u32Style, u32Color);
}

namespace nav_hwy {

void vRenderSavedTrack(U16 n, NAV_VIEW_INFO* pNVI) {
  const NAV_CACHED_TRACK t = T_NAV_TRACK_CACHE_sGet(n);
  const SIGHT sight{pNVI, pNVI->nEyeOffsetMM, pNVI->nPixelsPerMMM > 0 ? 1048576.0 / pNVI->nPixelsPerMMM : 0.0};
  const NAV_TRACK_WALK walk{bSightHidden, s32SightTolerance, &sight};
  const auto fnWalk = [&t, &walk](auto&& fnPoint) { T_NAV_TRACK_CACHE_vWalk(t, walk, fnPoint); };
  const U16 u16Count = static_cast<U16>(std::min<U32>(t.u32Points, 0xFFFF));
  vRender(fnWalk, u16Count, pNVI, false, T_NAV_nGetTrackStyle(n), T_NAV_nGetTrackColor(n));
}

}  // namespace nav_hwy
