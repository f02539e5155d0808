// Tracks in the highway view: one track walked point by point, as dots that
// shrink towards the horizon or as a dashed, thin, thick or depth-coloured
// line joined by the perspective rules (a gap point starts a new line), the
// current track continued to the boat. A track is read through its walk,
// never copied. The caller holds RES_NAV_DATA.
#include "nav/t_nav_highway_int.h"
#include "nav/u_nav_track.h"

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

void vDots(const TRACK* pTrack, NAV_VIEW_INFO* pNVI, bool bCurrent) {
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
  U16 u16It = 0, u16Depth = 0;
  POINT pt{};
  for (;;) {
    const TRACKPOINT_TYPE e = U_NAV_eScanTrack(pTrack, &u16It, &pt, &u16Depth);
    if (e == TRACKPOINT_INVALID) break;
    vPoint(pt, e == TRACKPOINT_NORMAL);
  }
  if (bCurrent) vPoint(pNVI->ptBoatMM, true);
}

void vLines(const TRACK* pTrack, NAV_VIEW_INFO* pNVI, bool bCurrent, U32 u32Style) {
  const bool bByDepth = u32Style == TRACK_STYLE_COLOR_BY_DEPTH;
  if (u32Style == TRACK_STYLE_SHORT_DASHED_LINE) vDashed(pNVI);
  if (u32Style == TRACK_STYLE_WIDE_LINE || bByDepth) vThick(pNVI);
  PATH path(sView(pNVI));
  U16 u16It = 0, u16Depth = 0;
  POINT pt{};
  for (;;) {
    const TRACKPOINT_TYPE e = U_NAV_eScanTrack(pTrack, &u16It, &pt, &u16Depth);
    if (e == TRACKPOINT_INVALID) break;
    if (e != TRACKPOINT_NORMAL) {
      path.vMove(ptOffset(pNVI, pt));
      continue;
    }
    if (bByDepth) {
      const COLOR c = T_NAV_nColorByDepth(u16Depth);
      COLOR_vSetColorTableSection(ENTRY_DEPTH_COLOUR, 1, &c);
      (void)gr_SetColor(&pNVI->GrContext, PALETTE_DEPTH_COLOUR);
    }
    path.vLine(ptOffset(pNVI, pt));
  }
  if (bCurrent) path.vLine(ptOffset(pNVI, pNVI->ptBoatMM));
}

}  // namespace

void T_NAV_vRenderPerspectiveTrack(const TRACK* pTrack, NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack, U32 u32Style,
                                   U32 u32Color) {
  if (pTrack == nullptr) return;
  BOOLEAN bShown = TRUE, bValid = FALSE;
  if (bCurrentTrack && H_DATABASE_bFetchBoolean(MAKE_FCID("SCTV"), &bShown, &bValid) && bValid && !bShown) return;
  vRestorePen(pNVI);
  (void)gr_SetColor(&pNVI->GrContext, nTrackColour(u32Color, u32Or(MAKE_FCID("SPAL"), 0)));
  if (u32Style == TRACK_STYLE_BREADCRUMBS) {
    vDots(pTrack, pNVI, bCurrentTrack != FALSE);
    return;
  }
  if (pTrack->sHeader.u16Count < (bCurrentTrack ? 1 : 2)) return;
  vLines(pTrack, pNVI, bCurrentTrack != FALSE, u32Style);
  vRestorePen(pNVI);
}
