// Waypoints and the autopilot's Wakeline in the highway view: a pin
// standing on every waypoint in view with its name above it (hidden ones
// and those of hidden groups only when temporary), and the Wakeline the
// autopilot works with by its kind: followed contour, recording, or a route
// to it from a go-to waypoint with the part still to travel highlighted.
// The caller holds RES_NAV_DATA; the Wakeline step takes it once more.
#include <cstring>

#include "chart/u_chart_generic.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_highway_int.h"
#include "nav/t_nav_pivora.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_edit_draw.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/l_mutex.h"
#include "ui/g_fonts.h"

using namespace nav_hwy;

namespace {

constexpr U32 ENTRY_SAVED_NAME = 98;
constexpr U32 ENTRY_TEMPORARY_NAME = 99;
constexpr U32 PALETTE_WHITE = 1;
constexpr U32 PIVORA_COLOUR_HIGHLIGHT = 19;
constexpr size_t NAME_CHARS = 11;

U32 u32Points(const WAKELINE* p) { return p != nullptr ? T_NAV_TWR_u32WakelinePoints(&p->tHeader) : 0; }

// The icon's lower-left corner for a pixel it stands on.
POINT ptStanding(const ICON* pIcon, POINT px) {
  return POINT{px.x - (static_cast<S32>(G_ICON_u32GetWidth(pIcon)) - 1) / 2, px.y};
}

void vWaypoint(const VIEW& v, const WAYPOINT* p, const ICON* pIcon, U32 u32Entry) {
  NAV_VIEW_INFO* pNVI = v.pNVI;
  const POINT off = ptOffset(pNVI, p->pt);
  if (!bInView(v, off)) return;
  const POINT px = ptProject(v, off);
  const POINT corner = ptStanding(pIcon, px);
  vPutIcon(pNVI, pIcon, corner);
  char acName[NAME_CHARS + 1] = {};
  std::memcpy(acName, p->sName, NAME_CHARS);
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  const S32 w = static_cast<S32>(G_ICON_u32GetWidth(pIcon)), h = static_cast<S32>(G_ICON_u32GetHeight(pIcon));
  POINT anchor{corner.x + 1 + (w - 1) / 2 - static_cast<S32>(T_NAV_EDIT_u32GetWidthWaypointName(pFont, acName)) / 2,
               px.y + 1 + h};
  if (bNameMayShow(pNVI, anchor)) {
    T_NAV_EDIT_vRenderWyptRteTrkName(pNVI->pBitmap, colEntry(u32Entry), &anchor, pFont, acName);
  }
}

}  // namespace

void T_NAV_vRenderPerspectiveWaypoint(NAV_VIEW_INFO* pNVI) {
  const VIEW v = sView(pNVI);
  const ICON* pIcon = H_KEY_tGet(KEY_SPAL, 0) == PALETTE_WHITE ? &Wpt_pin_blk_icon : &Wpt_pin_icon;
  S32 nId = NAV_NO_ID;
  WAYPOINT* p = nullptr;
  while (T_NAV_bScanWaypoints(&nId, &p, FALSE)) {
    if (p == nullptr) continue;
    const U16 id = static_cast<U16>(nId);
    const bool bTemporary = p->u8Status == WAYPOINT_STATUS_TEMPORARY;
    const bool bHidden = p->bHide || (T_NAV_TWR_bIsLocalWaypoint(id) &&
                                      !T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(T_NAV_TWR_u32IdSlot(id)));
    if (bHidden && !bTemporary) continue;
    switch (p->u8Status) {
      case WAYPOINT_STATUS_SAVED:
      case WAYPOINT_STATUS_MOB: vWaypoint(v, p, pIcon, ENTRY_SAVED_NAME); break;
      case WAYPOINT_STATUS_TEMPORARY: vWaypoint(v, p, pIcon, ENTRY_TEMPORARY_NAME); break;
      default: break;
    }
  }
}

void T_NAV_vRenderPerspectiveWakelineIcon(NAV_VIEW_INFO* pNVI, POINT pt, const ICON* pIcon) {
  const VIEW v = sView(pNVI);
  const POINT off = ptOffset(pNVI, pt);
  if (bInView(v, off)) vPutIcon(pNVI, pIcon, ptStanding(pIcon, ptProject(v, off)));
}

void T_NAV_vRenderPerspectiveWakeline(NAV_VIEW_INFO* pNVI, const WAKELINE* pWakeline, int nStart, int nEnd,
                                      U32 u32Color, U32 u32Style, BOOLEAN bShowStart, BOOLEAN bShowEnd) {
  const S32 n = static_cast<S32>(u32Points(pWakeline));
  if (n == 0 || pWakeline->tHeader.u32DateTime == 0) return;
  vRestorePen(pNVI);
  vDirectColour(pNVI, COLOR_vGetPivoraColorDef(u32Color));
  if (u32Style == WAKELINE_STYLE_WIDE_LINE) vThick(pNVI);
  const S32 nFirst = std::max<S32>(nStart, 0), nLast = std::min<S32>(nEnd, n - 1);
  PATH path(sView(pNVI));
  for (S32 i = nFirst; i <= nLast; ++i) path.vLine(ptOffset(pNVI, pWakeline->aTrackPoints[i]));
  vRestorePen(pNVI);
  const bool bBlack = H_KEY_tGet(KEY_SPAL, 0) == PALETTE_WHITE;
  if (bShowStart) {
    T_NAV_vRenderPerspectiveWakelineIcon(pNVI, pWakeline->aTrackPoints[0],
                                         bBlack ? &Wpt_pin_start_icon : &Wpt_pin_start_wht_icon);
  }
  if (bShowEnd) {
    T_NAV_vRenderPerspectiveWakelineIcon(pNVI, pWakeline->aTrackPoints[n - 1],
                                         bBlack ? &Wpt_pin_end_icon : &Wpt_pin_end_wht_icon);
  }
}

void T_NAV_vRenderPerspectiveRouteToWakeline(NAV_VIEW_INFO* pNVI) {
  const ST_NAV_WAKELINE_DATA* pNav = T_NAV_PIVORA_psNavWklnData();
  const WAKELINE* p = pNav->pWakeline;
  const WAYPOINT* pGoTo = T_NAV_pGetWaypoint(pNav->u16wpt);
  if (pGoTo == nullptr || pGoTo->u8Status == WAYPOINT_STATUS_FREE || pNav->u32ClosestTP >= u32Points(p)) return;
  vDirectColour(pNVI, COLOR_vGetPivoraColorDef(PIVORA_COLOUR_HIGHLIGHT));
  const POINT apt[2] = {ptOffset(pNVI, pGoTo->pt), ptOffset(pNVI, p->aTrackPoints[pNav->u32ClosestTP])};
  T_NAV_vRenderPerspectivePolyLineMM(apt, 2, pNVI);
}

void T_NAV_PIVORA_vRenderNavWakelinePerspective(NAV_VIEW_INFO* pNVI) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const ST_NAV_WAKELINE_DATA* pNav = T_NAV_PIVORA_psNavWklnData();
  const WAKELINE* p = pNav->pWakeline;
  const S32 n = static_cast<S32>(u32Points(p));
  if (n == 0) return;
  const U32 u32Colour = p->tHeader.u32Color, u32Style = p->tHeader.u32Style;
  switch (pNav->eWklnType) {
    case WAKELINE_TYPE_FTC: T_NAV_vRenderPerspectiveWakeline(pNVI, p, 0, n - 1, u32Colour, u32Style, FALSE, FALSE); break;
    case WAKELINE_TYPE_RECORDING:
      T_NAV_vRenderPerspectiveWakeline(pNVI, p, 0, n - 1, u32Colour, u32Style, TRUE, FALSE);
      break;
    case WAKELINE_TYPE_REGULAR: {
      const S32 nClosest = static_cast<S32>(std::min<U32>(pNav->u32ClosestTP, 0x7FFFFFFF));
      if (pNav->u16wpt == NAV_NO_ID || nClosest >= n || U_CHART_GENERIC_bIsPOSMode()) break;
      T_NAV_vRenderPerspectiveWakeline(pNVI, p, 0, n - 1, u32Colour, u32Style, TRUE, TRUE);
      T_NAV_vRenderPerspectiveRouteToWakeline(pNVI);
      if (pNav->bToStart) {
        T_NAV_vRenderPerspectiveWakeline(pNVI, p, 0, nClosest, PIVORA_COLOUR_HIGHLIGHT, WAKELINE_STYLE_WIDE_LINE, TRUE,
                                         TRUE);
      } else {
        T_NAV_vRenderPerspectiveWakeline(pNVI, p, nClosest, n - 1, PIVORA_COLOUR_HIGHLIGHT, WAKELINE_STYLE_WIDE_LINE,
                                         TRUE, TRUE);
      }
      break;
    }
    default: break;  // a backtrack is not drawn here
  }
}
