// Waypoints on the chart and radar overlays: the symbol (own or another
// unit's, decluttered, the route's origin), its casting rings, the name cut
// to the room the declutter table leaves before the nearest neighbour, the
// collection for proximity flags, and the cursor waypoint in its highlighted
// form. The caller holds RES_NAV_DATA.
#include <cstring>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_overlay_int.h"
#include "nav/t_nav_route.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_edit_draw.h"
#include "navscreens/t_nav_group_state.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"

using namespace nav_ovl;

namespace {

constexpr U32 ENTRY_SAVED_NAME = 101;
constexpr U32 ENTRY_TEMPORARY_NAME = 102;
constexpr U32 ENTRY_RADAR_NAME = 35;
constexpr U32 ENTRY_LABEL_BOX = 100;
constexpr S32 MAX_PROXIMITY_SCALE = 16;
constexpr float MAX_PROXIMITY_SPEED = 15.0f;
constexpr size_t NAME_CHARS = 11;

U32 u32NameEntry(U8 u8Status, BOOLEAN bRadar) {
  if (bRadar) return ENTRY_RADAR_NAME;
  return u8Status == WAYPOINT_STATUS_TEMPORARY ? ENTRY_TEMPORARY_NAME : ENTRY_SAVED_NAME;
}

const ICON* pTableIcon(U16 id, U8 u8Icon) {
  const U32 i = u8Icon < NAV_ICON_COUNT ? u8Icon : static_cast<U32>(WAYPOINT1_ICON);
  return T_NAV_TWR_bIsLocalWaypoint(id) ? g_NAV_Icons_Large[i] : g_NAV_Icons_Remote[i];
}

// The origin of the current route is drawn as the route's start.
bool bIsRouteOrigin(U16 id) {
  const ROUTE* p = T_NAV_pGetCurrentRoute();
  return p != nullptr && p->nCount > 0 && p->anWaypoint[0] == id;
}

// The icon's lower-left corner for the waypoint pixel.
POINT ptIconCorner(const ICON* pIcon, POINT P) {
  return POINT{P.x - static_cast<S32>(G_ICON_u32GetWidth(pIcon)) / 2 + 1,
               P.y - static_cast<S32>(G_ICON_u32GetHeight(pIcon)) / 2};
}

POINT ptIconCentre(const ICON* pIcon, POINT corner) {
  return POINT{corner.x + static_cast<S32>(G_ICON_u32GetWidth(pIcon)) / 2,
               corner.y + static_cast<S32>(G_ICON_u32GetHeight(pIcon)) / 2};
}

// The name shortened to the room before the nearest neighbour: as many
// leading characters as fit, then "...", or nothing when not even that fits.
bool bFitName(const FONT_DEF* pFont, char* acName, S32 nRoom, S32 nIconWidth) {
  const S32 nWidth = static_cast<S32>(G_STRING_u32GetWidth(pFont, acName));
  if (nWidth + nIconWidth <= nRoom) return true;
  const S32 nDots = static_cast<S32>(G_STRING_u32GetWidth(pFont, "..."));
  S32 nLeft = nRoom - nIconWidth - nDots;
  if (nLeft < 0) return false;
  size_t n = 0;
  for (; acName[n] != '\0'; ++n) {
    const S32 w = static_cast<S32>(G_FONTS_u32GetWidth(pFont, static_cast<BYTE>(acName[n])));
    if (w >= nLeft) break;
    nLeft -= w;
  }
  std::memcpy(acName + n, "...", 4);
  return true;
}

// Mercator metres as pixels at the view's scale, without rotation.
S64 s64Pixels(const NAV_VIEW_INFO* pNVI, S32 nMM, BOOLEAN bRadar) {
  if (bRadar) return static_cast<S64>(std::clamp(nMM * static_cast<double>(pNVI->fPixelsPerMM), -1.0e9, 1.0e9));
  return (S64{nMM} * pNVI->nPixelsPerMMM + 0x80000) >> 20;
}

}  // namespace

void T_NAV_vRenderWaypoint(S32 nIndex, const WAYPOINT* pWaypoint, NAV_VIEW_INFO* pNVI, S32 s32DeclutterWaypoint,
                           BOOLEAN bRadar, BOOLEAN bCheckDuplicateWaypoint) {
  if (!T_NAV_TWR_bIsWaypointStatus(pWaypoint->u8Status)) return;
  const S32 L = s32PointLimit(pNVI, bRadar);
  const POINT off = ptOffset(pNVI, pWaypoint->pt);
  if (!bStrictlyInside(off, L)) return;
  const U16 id = T_NAV_TWR_u16IdFromU32(static_cast<U32>(nIndex));
  const bool bDeclutter = bTrue(KEY_SNWD) && pWaypoint->u8Icon != MOB_ICON;
  const bool bDecluttered = bDeclutter && s32DeclutterWaypoint == NAV_DECLUTTER_OVERLAP;
  if (bDeclutter && bCheckDuplicateWaypoint && T_NAV_TWR_bIsDuplicateWaypoint(id)) return;
  const ICON* pIcon = pTableIcon(id, pWaypoint->u8Icon);
  if (bDecluttered) pIcon = T_NAV_TWR_bIsLocalWaypoint(id) ? &Waypoint_dctr_icon : &Waypoint_dctr_remote_icon;
  if (bIsRouteOrigin(id)) pIcon = &WaypointStart_icon;

  const POINT P = ptPixel(pNVI, off, bRadar);
  const POINT corner = ptIconCorner(pIcon, P);
  vPutIcon(pNVI, pIcon, corner);
  if (!bRadar && !bDecluttered) {
    const POINT centre = ptIconCentre(pIcon, corner);
    T_NAV_vDrawCastingRings(pNVI, &centre);
  }
  float fSpeed = 0.0f;
  if (bTrue(KEY_SNWP) && pNVI->nChartScale <= MAX_PROXIMITY_SCALE &&
      (!bFloat(KEY_ISPD, &fSpeed) || fSpeed <= MAX_PROXIMITY_SPEED)) {
    T_NAV_vAddtoProximityTable(nIndex);
  }

  POINT anchor{P.x + static_cast<S32>(G_ICON_u32GetWidth(pIcon)) / 2 + 1, P.y - 7};
  if (bDecluttered || !bNameMayShow(pNVI, anchor)) return;
  if (bRadar && id == H_KEY_tGet(KEY_ICWP, NAV_NO_ID)) return;
  char acName[NAME_CHARS + 4] = {};
  std::memcpy(acName, pWaypoint->sName, NAME_CHARS);
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  const S32 w = static_cast<S32>(G_ICON_u32GetWidth(pIcon));
  const S64 nRoom = s64Pixels(pNVI, s32DeclutterWaypoint, bRadar);
  if (bDeclutter && nRoom >= 1 && !bFitName(pFont, acName, static_cast<S32>(std::min<S64>(nRoom, 0x7FFF)), w)) return;
  T_NAV_EDIT_vRenderWyptRteTrkName(pNVI->pBitmap, colEntry(u32NameEntry(pWaypoint->u8Status, bRadar)), &anchor, pFont,
                                   acName);
}

void T_NAV_vRenderCursorWaypoint(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  const U16 id = T_NAV_TWR_u16IdFromU32(H_KEY_tGet(KEY_ICWP, NAV_NO_ID));
  const WAYPOINT* p = T_NAV_pGetWaypoint(id);
  if (p == nullptr || !T_NAV_TWR_bIsWaypointStatus(p->u8Status)) return;
  const S32 L = s32PointLimit(pNVI, bRadar);
  const POINT off = ptOffset(pNVI, p->pt);
  if (!bStrictlyInside(off, L) || T_NAV_TWR_bIsDuplicateWaypoint(id)) return;
  const ICON* pIcon = pTableIcon(id, p->u8Icon);
  const POINT P = ptPixel(pNVI, off, bRadar);
  const POINT corner = ptIconCorner(pIcon, P);
  G_ICON_vPut(pNVI->pBitmap, pIcon, &corner);
  char acName[NAME_CHARS + 2] = {};
  std::memcpy(acName, p->sName, sizeof p->sName);
  const FONT_DEF* pFont = std_16x17_font_def_ptr.load();
  const S32 w = static_cast<S32>(G_ICON_u32GetWidth(pIcon));
  POINT anchor{P.x + w / 2 + 2, P.y - 8};
  if (bRadar) {
    T_NAV_EDIT_vRenderWyptRteTrkName(pNVI->pBitmap, colEntry(ENTRY_RADAR_NAME), &anchor, pFont, acName);
    return;
  }
  const POINT centre = ptIconCentre(pIcon, corner);
  T_NAV_vDrawCastingRings(pNVI, &centre);
  G_BOX_vDrawFilled(pNVI->pBitmap, colEntry(ENTRY_LABEL_BOX), &anchor,
                    T_NAV_EDIT_u32GetWidthWaypointName(pFont, acName) + 1, 19);
  T_NAV_EDIT_vRenderWyptRteTrkName(pNVI->pBitmap, colEntry(u32NameEntry(p->u8Status, FALSE)), &anchor, pFont, acName);
}
