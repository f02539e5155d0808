// Wakelines on the chart and radar overlays: the saved Wakelines, the
// working copy of a move or copy with its direction arrow, the Wakeline the
// autopilot navigates (towards it from a go-to waypoint, along a contour, or
// being recorded), the contour track, and the start marker and name of the
// Wakeline under the cursor. A Wakeline is rejected by its stored box before
// any point is touched; its points are converted in static buffers of the
// record's size, never more than the record holds, so drawing allocates
// nothing. The caller holds RES_NAV_DATA.
#include <cstring>

#include "chart/t_chart_3d.h"
#include "chart/u_chart_generic.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_contour.h"
#include "nav/t_nav_wakeline_menu.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_contour.h"
#include "nav/t_nav_pivora.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_overlay_int.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_edit_draw.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/l_mutex.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"

using namespace nav_ovl;

namespace {

constexpr U32 PIVORA_COLOUR_HIGHLIGHT = 19;
constexpr U32 ENTRY_NAME = 101;
constexpr U32 ENTRY_RADAR_NAME = 35;
constexpr U32 ENTRY_LABEL_BOX = 100;

// The whole Wakeline and the highlighted remainder of a route to it.
POINT s_aptWakeline[NAV_WAKELINE_POINTS];
POINT s_aptRemainder[NAV_WAKELINE_POINTS];

// The 73 arrows from -180 to 180 degrees in steps of 5.
const ICON* const s_apOffsetArrow[73] = {
    &WakelineOffsetArrow_180, &WakelineOffsetArrow_185, &WakelineOffsetArrow_190, &WakelineOffsetArrow_195,
    &WakelineOffsetArrow_200, &WakelineOffsetArrow_205, &WakelineOffsetArrow_210, &WakelineOffsetArrow_215,
    &WakelineOffsetArrow_220, &WakelineOffsetArrow_225, &WakelineOffsetArrow_230, &WakelineOffsetArrow_235,
    &WakelineOffsetArrow_240, &WakelineOffsetArrow_245, &WakelineOffsetArrow_250, &WakelineOffsetArrow_255,
    &WakelineOffsetArrow_260, &WakelineOffsetArrow_265, &WakelineOffsetArrow_270, &WakelineOffsetArrow_275,
    &WakelineOffsetArrow_280, &WakelineOffsetArrow_285, &WakelineOffsetArrow_290, &WakelineOffsetArrow_295,
    &WakelineOffsetArrow_300, &WakelineOffsetArrow_305, &WakelineOffsetArrow_310, &WakelineOffsetArrow_315,
    &WakelineOffsetArrow_320, &WakelineOffsetArrow_325, &WakelineOffsetArrow_330, &WakelineOffsetArrow_335,
    &WakelineOffsetArrow_340, &WakelineOffsetArrow_345, &WakelineOffsetArrow_350, &WakelineOffsetArrow_355,
    &WakelineOffsetArrow_360, &WakelineOffsetArrow_5,   &WakelineOffsetArrow_10,  &WakelineOffsetArrow_15,
    &WakelineOffsetArrow_20,  &WakelineOffsetArrow_25,  &WakelineOffsetArrow_30,  &WakelineOffsetArrow_35,
    &WakelineOffsetArrow_40,  &WakelineOffsetArrow_45,  &WakelineOffsetArrow_50,  &WakelineOffsetArrow_55,
    &WakelineOffsetArrow_60,  &WakelineOffsetArrow_65,  &WakelineOffsetArrow_70,  &WakelineOffsetArrow_75,
    &WakelineOffsetArrow_80,  &WakelineOffsetArrow_85,  &WakelineOffsetArrow_90,  &WakelineOffsetArrow_95,
    &WakelineOffsetArrow_100, &WakelineOffsetArrow_105, &WakelineOffsetArrow_110, &WakelineOffsetArrow_115,
    &WakelineOffsetArrow_120, &WakelineOffsetArrow_125, &WakelineOffsetArrow_130, &WakelineOffsetArrow_135,
    &WakelineOffsetArrow_140, &WakelineOffsetArrow_145, &WakelineOffsetArrow_150, &WakelineOffsetArrow_155,
    &WakelineOffsetArrow_160, &WakelineOffsetArrow_165, &WakelineOffsetArrow_170, &WakelineOffsetArrow_175,
    &WakelineOffsetArrow_180,
};

U32 u32Points(const WAKELINE* p) { return p != nullptr ? T_NAV_TWR_u32WakelinePoints(&p->tHeader) : 0; }

// The Wakeline's box meets the square around the view centre, edges included.
bool bBoxMeetsView(const NAV_VIEW_INFO* pNVI, const WAKELINE_HEADER& h, S32 L) {
  const POINT c = pNVI->ptCenterMM;
  return s32Fold(S64{h.ptLowerLeft.x} - c.x) <= L && S64{h.ptLowerLeft.y} - c.y <= L &&
         s32Fold(S64{h.ptUpperRight.x} - c.x) >= -L && S64{h.ptUpperRight.y} - c.y >= -L;
}

// The first 12 characters of a name field.
void vCopyName(char acOut[13], const char* pcField) {
  std::memcpy(acOut, pcField, 12);
  acOut[12] = '\0';
}

// A stretch of a Wakeline's points as one thick highlighted polyline.
void vHighlightStretch(NAV_VIEW_INFO* pNVI, const WAKELINE* p, U32 u32First, U32 u32Last, BOOLEAN bRadar) {
  if (u32First > u32Last || u32Last >= u32Points(p)) return;
  const U32 n = u32Last - u32First + 1;
  for (U32 i = 0; i < n; ++i) s_aptRemainder[i] = ptOffset(pNVI, p->aTrackPoints[u32First + i]);
  T_NAV_vRenderPolyLineMM(s_aptRemainder, static_cast<S32>(n), pNVI, bRadar);
}

}  // namespace

const ICON* T_NAV_pWakelineOffsetArrow(float fDegrees) {
  const S32 d = std::isfinite(fDegrees) ? static_cast<S32>(std::clamp(fDegrees, -180.0f, 180.0f)) : 0;
  return s_apOffsetArrow[36 + d / 5];
}

void T_NAV_vRenderWakeline(WAKELINE* pWakeline, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar, BOOLEAN bShowStart,
                           BOOLEAN bShowEnd, BOOLEAN bUseMoveCopyStyle) {
  const U32 n = u32Points(pWakeline);
  if (n == 0) return;
  WAKELINE_HEADER& h = pWakeline->tHeader;
  if (!bBoxMeetsView(pNVI, h, s32BoxLimit(pNVI, bRadar))) {
    h.u32DisplayedOnChart = 0;
    return;
  }
  h.u32DisplayedOnChart = 1;
  for (U32 i = 0; i < n; ++i) s_aptWakeline[i] = ptOffset(pNVI, pWakeline->aTrackPoints[i]);
  if (U_CHART_GENERIC_bIsPOSMode()) return;
  vRestorePen(pNVI);
  vDirectColour(pNVI, COLOR_vGetPivoraColorDef(h.u32Color));
  if (bUseMoveCopyStyle && u32Points(T_NAV_psMoveCopyWakeline()) > 0) vDashed(pNVI);
  if (h.u32Style == WAKELINE_STYLE_WIDE_LINE) {
    (void)gr_SetDrawingTool(&pNVI->GrContext, BRUSH);
    (void)gr_SetPixelSize(&pNVI->GrContext, 2);
  }
  T_NAV_vRenderPolyLineMM(s_aptWakeline, static_cast<S32>(n), pNVI, bRadar);
  vRestorePen(pNVI);
  if (bShowStart) {
    POINT at = pWakeline->aTrackPoints[0];
    if (T_NAV_bRenderWakelineIcon(pNVI, &wakelineStart_icon, &at, bRadar)) {
      char acName[13];
      vCopyName(acName, h.sName);
      POINT anchor{at.x + static_cast<S32>(G_ICON_u32GetWidth(&wakelineStart_icon)) + 1,
                   at.y + static_cast<S32>(G_ICON_u32GetHeight(&wakelineStart_icon)) / 2 - 7};
      if (bNameMayShow(pNVI, anchor)) {
        T_NAV_EDIT_vRenderWyptRteTrkName(pNVI->pBitmap, colEntry(bRadar ? ENTRY_RADAR_NAME : ENTRY_NAME), &anchor,
                                         std_11x14_font_def_ptr.load(), acName);
      }
    }
  }
  if (bShowEnd) {
    POINT at = pWakeline->aTrackPoints[n - 1];
    (void)T_NAV_bRenderWakelineIcon(pNVI, &wakelineEnd_icon, &at, bRadar);
  }
}

BOOLEAN T_NAV_bRenderWakelineIcon(NAV_VIEW_INFO* pNVI, const ICON* pIcon, POINT* ptAt, BOOLEAN bRadar) {
  const POINT off = ptOffset(pNVI, *ptAt);
  if (!bStrictlyInside(off, s32PointLimit(pNVI, bRadar))) return FALSE;
  const POINT P = ptPixel(pNVI, off, bRadar);
  vMoveTo(pNVI, P);
  const POINT corner{P.x - static_cast<S32>(G_ICON_u32GetWidth(pIcon)) / 2 + 1,
                     P.y - static_cast<S32>(G_ICON_u32GetHeight(pIcon)) / 2};
  vPutIcon(pNVI, pIcon, corner);
  *ptAt = corner;
  return TRUE;
}

void T_NAV_vRenderWakelineIcon(NAV_VIEW_INFO* pNVI, const ICON* pIcon, POINT* ptAt, BOOLEAN bRadar) {
  (void)T_NAV_bRenderWakelineIcon(pNVI, pIcon, ptAt, bRadar);
}

void T_NAV_vRenderMoveCopyWakelineOffsetArrow(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  (void)bRadar;
  const ICON* pArrow = T_NAV_pWakelineOffsetArrow(fOr(KEY_KVID, 0.0f));
  const POINT P = pNVI->CenterOffset;
  const POINT corner{P.x - static_cast<S32>(G_ICON_u32GetWidth(pArrow)) / 2 + 1,
                     P.y - static_cast<S32>(G_ICON_u32GetHeight(pArrow)) / 2};
  G_ICON_vPut(pNVI->pBitmap, pArrow, &corner);
}

void T_NAV_vRenderRouteToWakeline(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  const ST_NAV_WAKELINE_DATA* pNav = T_NAV_PIVORA_psNavWklnData();
  WAKELINE* p = pNav->pWakeline;
  const U32 n = u32Points(p);
  if (n == 0 || U_CHART_GENERIC_bIsPOSMode()) return;
  T_NAV_vRenderWakeline(p, pNVI, bRadar, TRUE, TRUE, FALSE);
  vPen(pNVI, GR_DIRECT_COLOUR(COLOR_vGetPivoraColorDef(PIVORA_COLOUR_HIGHLIGHT)), BRUSH, 2);
  const U32 u32Closest = pNav->u32ClosestTP;
  const WAYPOINT* pGoTo = T_NAV_pGetWaypoint(pNav->u16wpt);
  if (pGoTo != nullptr && pGoTo->u8Status != WAYPOINT_STATUS_FREE && u32Closest < n) {
    vSegmentMM(pNVI, ptOffset(pNVI, pGoTo->pt), ptOffset(pNVI, p->aTrackPoints[u32Closest]), bRadar);
  }
  if (pNav->bToStart) {
    vHighlightStretch(pNVI, p, 0, u32Closest, bRadar);
  } else {
    vHighlightStretch(pNVI, p, u32Closest, n - 1, bRadar);
  }
  vRestorePen(pNVI);
  POINT at = p->aTrackPoints[0];
  (void)T_NAV_bRenderWakelineIcon(pNVI, &wakelineStart_icon, &at, bRadar);
  at = p->aTrackPoints[n - 1];
  (void)T_NAV_bRenderWakelineIcon(pNVI, &wakelineEnd_icon, &at, bRadar);
}

void T_NAV_PIVORA_vRenderFTCWakeline(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  const ST_NAV_WAKELINE_DATA* pNav = T_NAV_PIVORA_psNavWklnData();
  WAKELINE* p = pNav->pWakeline;
  const U32 n = u32Points(p);
  if (n == 0) return;
  if (pNav->bValidBoatPos && pNav->u32ClosestTP < n) {
    vPen(pNVI, GR_DIRECT_COLOUR(COLOR_vGetPivoraColorDef(PIVORA_COLOUR_HIGHLIGHT)), BRUSH, 2);
    vSegmentMM(pNVI, ptOffset(pNVI, pNav->ptBoatAtFTCSegStart), ptOffset(pNVI, p->aTrackPoints[pNav->u32ClosestTP]),
               bRadar);
    vRestorePen(pNVI);
  }
  T_NAV_vRenderWakeline(p, pNVI, bRadar, FALSE, FALSE, FALSE);
}

void T_NAV_PIVORA_vRenderRecordingWakeline(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  WAKELINE* p = T_NAV_PIVORA_psNavWklnData()->pWakeline;
  const U32 n = u32Points(p);
  if (n == 0) return;
  S32 s32Lat = 0, s32Lon = 0;
  if (bS32(KEY_ILAT, &s32Lat) && bS32(KEY_ILON, &s32Lon)) {
    // The stretch from the last recorded point to the boat, not yet recorded.
    vPen(pNVI, GR_DIRECT_COLOUR(COLOR_vGetPivoraColorDef(p->tHeader.u32Color)), BRUSH, 2);
    vSegmentMM(pNVI, ptOffset(pNVI, p->aTrackPoints[n - 1]), ptOffset(pNVI, POINT{s32Lon, s32Lat}), bRadar);
    vRestorePen(pNVI);
  } else {
    T_NAV_vSetNavUIError(&Fix_Required);
  }
  T_NAV_vRenderWakeline(p, pNVI, bRadar, TRUE, FALSE, FALSE);
}

void T_NAV_vRenderCurosrWakeline(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  const U32 u32Slot = H_KEY_tGet(KEY_ICIT, NAV_NO_ID);
  if (u32Slot >= NAV_WAKELINES) return;
  WAKELINE* p = T_NAV_pGetWakeline(static_cast<U16>(u32Slot));
  if (u32Points(p) == 0) return;
  POINT at = p->aTrackPoints[0];
  if (!T_NAV_bRenderWakelineIcon(pNVI, &wakelineStart_icon, &at, bRadar)) return;
  char acName[13];
  vCopyName(acName, p->tHeader.sName);
  const FONT_DEF* pFont = std_16x17_font_def_ptr.load();
  POINT label{at.x + static_cast<S32>(G_ICON_u32GetWidth(&wakelineStart_icon)) + 1,
              at.y + static_cast<S32>(G_ICON_u32GetHeight(&wakelineStart_icon)) / 2 - 8};
  G_BOX_vDrawFilled(pNVI->pBitmap, colEntry(ENTRY_LABEL_BOX), &label, T_NAV_EDIT_u32GetWidthWaypointName(pFont, acName) + 1,
                    19);
  T_NAV_EDIT_vRenderWyptRteTrkName(pNVI->pBitmap, colEntry(bRadar ? ENTRY_RADAR_NAME : ENTRY_NAME), &label, pFont,
                                   acName);
}

void T_NAV_vRenderWakelineStep(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U32 u32Source = T_NAV_u32MoveCopyWakelineId();
  for (U16 n = 0; n < NAV_WAKELINES; ++n) {
    WAKELINE* p = T_NAV_pGetWakeline(n);
    if (u32Points(p) == 0 || !T_NAV_bGetWakelineVisibility(n)) continue;
    T_NAV_vRenderWakeline(p, pNVI, bRadar, TRUE, TRUE, n == u32Source ? TRUE : FALSE);
  }
  WAKELINE* pCopy = T_NAV_psMoveCopyWakeline();
  if (u32Points(pCopy) > 0 && pCopy->tHeader.u32Visible != 0) {
    T_NAV_vRenderWakeline(pCopy, pNVI, bRadar, TRUE, TRUE, FALSE);
    T_NAV_vRenderMoveCopyWakelineOffsetArrow(pNVI, bRadar);
  }
  const ST_NAV_WAKELINE_DATA* pNav = T_NAV_PIVORA_psNavWklnData();
  if (u32Points(pNav->pWakeline) > 0) {
    const L_MUTEX_GUARD lockNav(RES_NAV_DATA);
    switch (pNav->eWklnType) {
      case WAKELINE_TYPE_FTC: T_NAV_PIVORA_vRenderFTCWakeline(pNVI, bRadar); break;
      case WAKELINE_TYPE_RECORDING: T_NAV_PIVORA_vRenderRecordingWakeline(pNVI, bRadar); break;
      case WAKELINE_TYPE_REGULAR:
        if (pNav->u16wpt != NAV_NO_ID) T_NAV_vRenderRouteToWakeline(pNVI, bRadar);
        break;
      default: break;
    }
  }
  WAKELINE* pContour = T_NAV_pContourWakeline();
  if (pContour->tHeader.u32Visible != 0) T_NAV_vRenderWakeline(pContour, pNVI, bRadar, FALSE, FALSE, FALSE);
}
