// The composition of one chart pane's overlay: the drawing order, which
// setting switches which element, the orientation text, the context kept for
// the snapshot preview, and the pop-up chart of a selection. Runs in the
// view task, inside the chart view's layer draw function. RES_NAV_DATA is
// held from the first element to the cursor items, so no task changes the
// records while they are drawn; RES_AIS_DATA is taken inside it for the AIS
// walk only. The boat and the orientation indicator come after the lock.
#include <cstring>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "instruments/ais/t_nmea_ais.h"
#include "nav/t_nav_ais_view.h"
#include "nav/t_nav_overlay_boat.h"
#include "nav/t_nav_overlay_int.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_nvram.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_track.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_preview.h"
#include "nav/t_nav_overlay_phrases.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_edit_draw.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"
#include "ui/u_view.h"

using namespace nav_ovl;

namespace {

constexpr U32 NOT_TRAVELLING = 0xFFFFFFFF;

// The dots of the current track (black) and of saved tracks (dark grey):
// 3 x 3 pixels, rows of two bytes.
constexpr UCHAR s_aDotCurrent[6] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr UCHAR s_aDotSaved[6] = {0x88, 0x80, 0x88, 0x80, 0x88, 0x80};
// Dashes of eight pixels with gaps of eight.
constexpr UCHAR s_aDash[8] = {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00};

NAV_VIEW_INFO s_SnapshotNVI{};

bool bShownRoute(const ROUTE* p, S32 nIndex, S32 nTravelled) {
  return p != nullptr && p->nCount > 0 && !p->bHide && nIndex != nTravelled;
}

// The waypoints of every table, with the group and duplicate rules.
void vRenderWaypoints(NAV_VIEW_INFO* pNVI, const S32* pDeclutter, U32 u32Holdfast) {
  bool bCheckForDuplicates = true;
  S32 nId = NAV_NO_ID;
  WAYPOINT* p = nullptr;
  while (T_NAV_bScanWaypoints(&nId, &p, FALSE)) {
    if (p == nullptr || !T_NAV_TWR_bIsWaypointStatus(p->u8Status) || p->bHide) continue;
    const U16 id = static_cast<U16>(nId);
    if (id == u32Holdfast) continue;
    const bool bTemporary = p->u8Status == WAYPOINT_STATUS_TEMPORARY;
    if (!bTemporary && T_NAV_TWR_bIsLocalWaypoint(id) &&
        !T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(T_NAV_TWR_u32IdSlot(id))) {
      continue;
    }
    if (bCheckForDuplicates && nav_ovl::bTwinHiddenByItsGroups(id)) bCheckForDuplicates = false;
    T_NAV_vRenderWaypoint(nId, p, pNVI, pDeclutter[id], FALSE, bCheckForDuplicates ? TRUE : FALSE);
  }
}

void vRenderAisTargets(NAV_VIEW_INFO* pNVI) {
  const L_MUTEX_GUARD lock(RES_AIS_DATA);
  ais_DeviceInfo* pTarget = nullptr;
  for (S32 i = 0; T_NMEA_bScanAisPoints(i, &pTarget); ++i) T_NAV_vRenderAIS(pTarget, pNVI, FALSE);
}

void vKeepSnapshotContext(const NAV_VIEW_INFO* pNVI) {
  s_SnapshotNVI.RotContext = pNVI->RotContext;
  s_SnapshotNVI.CenterOffset = pNVI->CenterOffset;
  s_SnapshotNVI.ptCenterMM = pNVI->ptCenterMM;
  s_SnapshotNVI.nPixelsPerMMM = pNVI->nPixelsPerMMM;
  s_SnapshotNVI.GrContext = pNVI->GrContext;
}

}  // namespace

bool nav_ovl::bWaypointOfSetting(DB_KEY<U32> key, POINT* pPt) {
  const WAYPOINT* p = T_NAV_pGetWaypoint(T_NAV_TWR_u16IdFromU32(H_KEY_tGet(key, NAV_NO_ID)));
  if (p == nullptr || p->u8Status == WAYPOINT_STATUS_FREE) return false;
  *pPt = p->pt;
  return true;
}

bool nav_ovl::bTwinHiddenByItsGroups(U16 id) {
  if (!T_NAV_TWR_bIsDuplicateWaypoint(id)) return false;
  const U16 idOther = T_NAV_TWR_u16IdFromU32(T_NAV_TWR_nGetDuplicateWaypointIndex(id));
  const WAYPOINT* pOther = T_NAV_pGetWaypoint(idOther);
  return pOther != nullptr && T_NAV_TWR_bIsWaypointStatus(pOther->u8Status) &&
         pOther->u8Status != WAYPOINT_STATUS_TEMPORARY && !T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(idOther);
}

void T_NAV_vInitNavViewGraphics(NAV_VIEW_INFO* pNVI, BITMAP* pBitmap) {
  pNVI->pBitmap = pBitmap;
  GR_CONTEXT& gc = pNVI->GrContext;
  (void)gr_InitGC(&gc, static_cast<SINT>(pBitmap->__u32PixelWidthOfBuffer), pBitmap->pixels_high_full_screen,
                  reinterpret_cast<VSCREENPTR>(pBitmap->pBuffer));
  (void)gr_SetClipArea(&gc, pBitmap->s32ClipLeft, pBitmap->s32ClipBottom,
                       pBitmap->s32ClipRight - pBitmap->s32ClipLeft + 1, pBitmap->s32ClipTop - pBitmap->s32ClipBottom + 1);
  (void)gr_SetPatternStatus(&gc, FALSE);
  (void)gr_SetBitmapDirection(&gc, 0);
  (void)gr_SetBitmapZoom(&gc, 1, 1);
}

void T_NAV_vInstallOverlayGraphics() {
  GR_CONTEXT gc{};
  (void)gr_InitBitmap(&gc, s_aDotCurrent, NAV_DOT_BITMAP_CURRENT, 3, 3, sizeof s_aDotCurrent);
  (void)gr_InitBitmap(&gc, s_aDotSaved, NAV_DOT_BITMAP_SAVED, 3, 3, sizeof s_aDotSaved);
  (void)gr_InitPattern(s_aDash, NAV_DASH_PATTERN_TABLE, 8, 8, sizeof s_aDash);
}

void T_NAV_vDrawChartOverlay(NAV_VIEW_INFO* pNVI, BOOLEAN bRenderCursorWaypoint, BOOLEAN bLeftPane) {
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    T_NAV_vResetProximityTable();
    if (bTrue(KEY_SAIS)) vRenderAisTargets(pNVI);
    T_NAV_vRenderWaypointTarget(pNVI, FALSE);
    T_NAV_vRenderWaypointGrid(pNVI, FALSE);
    if (U_VIEW_eCurrentView() == CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY && bTrue(KEY_SPVO)) {
      T_NAV_vRender3DViewOutline(pNVI);
    }
    T_NAV_vRenderAlarmLimits(pNVI, FALSE);
    const ROUTE* pRoute = T_NAV_pGetCurrentRoute();
    T_NAV_vRenderRoute(pRoute, pNVI, FALSE);
    T_NAV_vRenderTrack(T_NAV_pGetCurrentTrackPtr(), pNVI, TRUE, H_KEY_tGet(KEY_SNCP, 3),
                       H_KEY_tGet(KEY_SNCC, 7), FALSE);

    const S32* pDeclutter = T_NAV_TWR_pGetDeclutterWaypointTable(bLeftPane);
    const U32 u32Holdfast = H_KEY_tGet(KEY_KVQH, NAV_NO_ID);
    S32 nTravelled = static_cast<S32>(NOT_TRAVELLING);
    (void)bS32(KEY_CCRT, &nTravelled);
    T_NAV_vRenderAllSavedRoutes(pNVI);
    const U16 u16Cursor = T_NAV_TWR_u16IdFromU32(H_KEY_tGet(KEY_ICWP, NAV_NO_ID));
    if (u16Cursor != NAV_NO_ID) {
      const S32 nStarting = T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(u16Cursor);
      const ROUTE* pStarting = nStarting >= 0 ? T_NAV_pGetRoute(static_cast<U16>(nStarting)) : nullptr;
      if (bShownRoute(pStarting, nStarting, nTravelled)) T_NAV_vRenderSavedRoute(pStarting, pNVI, FALSE, TRUE);
    }
    T_NAV_vRenderRoute(pRoute, pNVI, FALSE);
    vRenderWaypoints(pNVI, pDeclutter, u32Holdfast);
    if (bTrue(KEY_SIUF)) T_NAV_vRenderWakelineStep(pNVI, FALSE);
    const U16 u16Holdfast = T_NAV_TWR_u16IdFromU32(u32Holdfast);
    const WAYPOINT* pHoldfast = T_NAV_TWR_bIsWaypointId(u16Holdfast) ? T_NAV_pGetWaypoint(u16Holdfast) : nullptr;
    if (pHoldfast != nullptr) {
      T_NAV_vRenderWaypoint(static_cast<S32>(u32Holdfast), pHoldfast, pNVI, pDeclutter[u32Holdfast], FALSE, FALSE);
    }
    T_NAV_vRenderProximityFlags(pNVI);
    if (bRenderCursorWaypoint) {
      T_NAV_vRenderCurosrWakeline(pNVI, FALSE);
      T_NAV_vRenderCursorWaypoint(pNVI, FALSE);
    }
  }
  T_NAV_vRenderBoat(pNVI);
  if (bTrue(KEY_SNUP)) {
    T_NAV_vRenderNupArrow(pNVI);
    T_NAV_vRenderOrientationText(pNVI);
  }
  if (bRenderCursorWaypoint && T_NAV_pSnapshotThumbnailPreview() != nullptr) vKeepSnapshotContext(pNVI);
  if (T_NAV_bTakeRegisterThumbnailLayer()) {
    (void)U_VIEW_bRegisterLayer(T_NAV_vDrawPreviewThumbnail, SNAPSHOT_THUMBNAIL_LAYER, U_VIEW_eCurrentView(), 0, 0,
                                TRUE, nullptr, nullptr, nullptr);
  }
}

void T_NAV_vRenderOrientationText(NAV_VIEW_INFO* pNVI) {
  const PHRASE* pText = nullptr;
  switch (H_KEY_tGet(KEY_SCOR, 0xFFFFFFFF)) {
    case 0: pText = &NAV_OVERLAY_TEXT::N_up; break;
    case 1: {
      float f = 0.0f;
      pText = bFloat(KEY_IHDC, &f) ? &NAV_OVERLAY_TEXT::H_up : &NAV_OVERLAY_TEXT::COG;
      break;
    }
    case 2: pText = &NAV_OVERLAY_TEXT::C_up; break;
    default: return;
  }
  const LAYER_ID eView = U_VIEW_eCurrentView();
  const S32 bw = static_cast<S32>(G_ICON_u32GetWidth(&NupBox)), bh = static_cast<S32>(G_ICON_u32GetHeight(&NupBox));
  POINT anchor{796 - bw, pNVI->pBitmap->s32ClipBottom + 25 + (bh / 2 - 6)};
  if (eView == CHART_PLUS_XMWEATHER_VIEW_PRIORITY) anchor.y += 26;
  if (eView == CHART_PLUS_XMWEATHER_VIEW_PRIORITY || eView == RADAR_PLUS_CHART_VIEW_PRIORITY) {
    anchor.x = pNVI->nWindowWidth - bw - 4;
  }
  const COLOR colour = colEntry(H_KEY_tGet(KEY_SPAL, 0) == 2 ? 40 : 32);
  G_STRING_vPut(pNVI->pBitmap, colour, &anchor, std_11x14_font_def_ptr.load(), LANGUAGE_pcText(*pText));
}

void T_NAV_vDrawChartTwrSelected(NAV_VIEW_INFO* pNVI, const U16* pTwrItemsSelected) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  T_NAV_vRenderBoat(pNVI);
  const U16 u16Unit = T_NAV_GROUP_DATA_u16Getu7UnitID();
  for (const U16* p = pTwrItemsSelected; p != nullptr && *p != NAV_NO_ID; ++p) {
    const U16 id = *p;
    if ((id & 0xC000u) == 0 && (id & 0xFFFu) < NAV_WAYPOINT_SLOTS) {
      const WAYPOINT* pW = T_NAV_pGetWaypoint(id);
      if (pW != nullptr) T_NAV_vRenderWaypoint(id, pW, pNVI, id, FALSE, FALSE);
    } else if ((id & 0xC800u) == 0x8800u && (id & 0x7FFu) < NAV_ROUTES) {
      const ROUTE* pR = T_NAV_pGetRoute(static_cast<U16>(id & 0x77FFu));
      if (pR != nullptr && pR->nCount > 0) T_NAV_vRenderRouteForPopupWindow(pR, pNVI, FALSE);
    } else if ((id & 0xC800u) == 0x8000u && (id & 0x3Fu) < NAV_TRACKS && (id & 0x17C0u) == (u16Unit & 0x17C0u)) {
      const S32 n = id & 0x3F;
      const TRACK* pT = T_NAV_NVRAM_pLoadTrack(n);
      if (pT != nullptr && pT->sHeader.u16Count > 0) {
        T_NAV_vRenderTrack(pT, pNVI, FALSE, T_NAV_nGetTrackStyle(static_cast<U16>(n)),
                           T_NAV_nGetTrackColor(static_cast<U16>(n)), FALSE);
      }
      T_NAV_NVRAM_vReleaseTrack();
    } else if ((id & 0x8200u) == 0 && (id & 0x4C00u) == 0x4C00u && (id & 0x1FFu) <= 49) {
      WAKELINE* pK = T_NAV_pGetWakeline(static_cast<U16>(id & 0x3F));
      if (pK != nullptr) T_NAV_vRenderWakeline(pK, pNVI, FALSE, TRUE, TRUE, FALSE);
    }
  }
}

NAV_VIEW_INFO T_NAV_sSnapshotViewInfo() { return s_SnapshotNVI; }

void T_NAV_OVERLAY_vTestReset() {
  s_SnapshotNVI = NAV_VIEW_INFO{};
  T_NAV_vResetProximityTable();
  T_NAV_vSetProximityAllocator(nullptr);
  T_NAV_OVERLAY_BOAT_vTestReset();
  T_NAV_OVERLAY_3D_vTestReset();
}
