// The settings reactions that keep the dynamic express items (the travelled
// route, the last saved route, the last created waypoint, the Roduvade
// items), the chart/sonar and chart/pilot-book split views, the contour
// offset and the Wakeline move preview in step. Navigation task; the flags
// are also cleared by the parts that remove the items.
#include <atomic>
#include <cmath>
#include <cstdio>

#include "chartlib/nv_calc.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav.h"
#include "nav/t_nav_contour.h"
#include "nav/t_nav_view.h"
#include "nav/t_nav_wakeline_menu.h"
#include "chart/t_nav_chart_standin.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_end.h"
#include "nav/t_nav_menu_ids.h"
#include "nav/t_nav_panes.h"
#include "nav/t_nav_phrases.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "navscreens/t_nav_group_dir.h"
#include "nav/t_nav_settings.h"
#include "nav/t_nav_settings_int.h"
#include "navdb/t_nav_twr.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/system_state.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/t_n_history_render.h"
#include "ui/g_icon.h"
#include "ui/t_info.h"
#include "ui/u_convert.h"
#include "ui/u_menu.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_goto.h"
#include "nav/t_nav_route_menu.h"
#include "nav/t_nav_target.h"
#include "nav/t_nav_travel.h"
#include "generated/phrases/g_phrases_t_nav_settings_menus_phrases.h"

namespace {

constexpr U32 NO_ITEM = 0xFFFF;
constexpr U32 ROUTE_SLOTS = 5;
constexpr S32 OFFSET_SEND_SECONDS = 3;
constexpr U32 FOLLOW_CONTOUR_OFFSET = 5;

std::atomic<BOOLEAN> s_bCurrentActiveRouteMenuCreated{FALSE};
std::atomic<BOOLEAN> s_bLastRouteMenuCreated{FALSE};
std::atomic<BOOLEAN> s_bLastWaypointMenuCreated{FALSE};
std::atomic<BOOLEAN> s_bCursorToWaypointMenuCreated{FALSE};
std::atomic<MENU_NAME> s_pCursorToWaypointMenuName{nullptr};
std::atomic<BOOLEAN> s_bComboViewRegistered{FALSE};
std::atomic<BOOLEAN> s_bChartPlusPKViewRegistered{FALSE};
std::atomic<BOOLEAN> s_bChartPlusFKViewRegistered{FALSE};
S32 s_aRoutesUnderCursor[ROUTE_SLOTS] = {-1, -1, -1, -1, -1};

// The last-saved-route list and the last-waypoint list.
const MENU_NAME s_apRouteChoices[] = {&NAV_TEXT::Travel_Forward, &NAV_TEXT::Travel_Reverse, &NAV_TEXT::Edit,
                                      &NAV_TEXT::Delete};
const MENU_FUNCTION s_apfRoute[] = {T_NAV_vTravelForward, T_NAV_vTravelReverse, T_NAV_vEditLastSavedRoute,
                                    T_NAV_vDeleteLastSavedRoute};
const BOOLEAN s_abRouteConfirm[] = {FALSE, FALSE, FALSE, TRUE};
const MENU_NAME s_apWaypointChoices[] = {&NAV_TEXT::Edit,   &NAV_TEXT::Delete, &NAV_TEXT::Go_To,
                                         &NAV_TEXT::Target, &NAV_TEXT::Grid,   &NAV_TEXT::Holdfast};
const MENU_FUNCTION s_apfWaypoint[] = {T_NAV_vEditLastWaypoint,   T_NAV_vDeleteLastWaypoint, T_NAV_vGoToLastWaypoint,
                                       T_NAV_vTargetLastWaypoint, T_NAV_vGridLastWaypoint,   T_NAV_vHoldfastLastWaypoint};
const BOOLEAN s_abWaypointConfirm[] = {FALSE, TRUE, FALSE, FALSE, FALSE, FALSE};

using namespace T_NAV_SETTINGS_MENUS_PHRASES;
const MENU_NAME s_apAerial[] = {&NAV_TEXT::Hidden, &NAV_TEXT::Land, &NAV_TEXT::Land_Water};
const U32 s_au32Aerial[] = {0, 1, 2};
constexpr MENU_LIMITS s_aTransparency[] = {{U_NONE, 0.0f, 100.0f, 10.0f}};
constexpr MENU_LIMITS s_aExaggeration[] = {{U_NONE, 1.0f, 8.0f, 1.0f}};

void vRegisterLastWaypointList() {
  const U32 u32Last = [] {
    U32 u = NO_ITEM;
    return H_DATABASE_bFetchU32(KEY_CLWC, &u) ? u : NO_ITEM;
  }();
  const bool bHoldfast = nav_db::bTrue(KEY_KVNE) &&
                         T_NAV_u8GetWaypointIcon(T_NAV_TWR_u16IdFromU32(u32Last)) != PIVORA_HOLDFAST_ICON;
  const U32 n = bHoldfast ? 6 : 5;
  for (const VIEW_AND_SPLIT& v : s_aNavViews) {
    (void)U_MENU_bRegisterHotActionListMenu(&NAV_TEXT::Waypoint_MRC, nullptr, MENU_LAST_CREATED_WYPT,
                                            s_apWaypointChoices, s_apfWaypoint, n, v.eView, v.eSplit,
                                            KEY_CLWC, s_abWaypointConfirm, M_BASIC);
  }
  s_bLastWaypointMenuCreated = TRUE;
}

// The Roduvade overlay's transparency, offered while an overlay is chosen.
void vRoduvadeTransparency(U32 u32Overlay) {
  const bool bOffer = u32Overlay != 0 && nav_db::bTrue(KEY_IPEN);
  for (const VIEW_AND_SPLIT& v : s_aChartViews) {
    if (bOffer) {
      (void)U_MENU_bRegisterHotSliderMenu(&NAV_TEXT::Overlay_Transparency, v.eView, v.eSplit, nullptr,
                                          MENU_RODUVADE_OVERLAY_TRANSPARENCY, KEY_SPOT, s_aTransparency,
                                          nullptr, nullptr, nullptr, M_BASIC);
    } else {
      (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Overlay_Transparency, v.eView, v.eSplit);
    }
  }
}

// A contour is followed and no new one is being picked.
bool bContourFollowed() { return T_NAV_psFTCData()->pPivoraStructAddr != nullptr && T_NAV_pContourPick() == nullptr; }

}  // namespace

// ---- flags ----

void T_NAV_vSetCurrentActiveRouteMenuCreated(BOOLEAN bCreated) { s_bCurrentActiveRouteMenuCreated = bCreated; }
void T_NAV_vSetLastRouteMenuCreated(BOOLEAN bCreated) { s_bLastRouteMenuCreated = bCreated; }
void T_NAV_vSetLastWaypointMenuCreated(BOOLEAN bCreated) { s_bLastWaypointMenuCreated = bCreated; }
void T_NAV_vSetCursorToWaypointMenu(MENU_NAME pName) {
  s_pCursorToWaypointMenuName = pName;
  s_bCursorToWaypointMenuCreated = pName != nullptr ? TRUE : FALSE;
}
BOOLEAN T_NAV_bCursorToWaypointMenuCreated() { return s_bCursorToWaypointMenuCreated; }
MENU_NAME T_NAV_pCursorToWaypointMenu() { return s_pCursorToWaypointMenuName; }
S32* T_NAV_ps32RoutesUnderCursor() { return s_aRoutesUnderCursor; }

void T_NAV_SETTINGS_vMenusTestReset() {
  s_bCurrentActiveRouteMenuCreated = FALSE;
  s_bLastRouteMenuCreated = FALSE;
  s_bLastWaypointMenuCreated = FALSE;
  s_bCursorToWaypointMenuCreated = FALSE;
  s_pCursorToWaypointMenuName = nullptr;
  s_bComboViewRegistered = FALSE;
  s_bChartPlusPKViewRegistered = FALSE;
  s_bChartPlusFKViewRegistered = FALSE;
  for (S32& n : s_aRoutesUnderCursor) n = -1;
}

// ---- routes and waypoints ----

void T_NAV_SETTINGS_vOnTravelledRoute(const MESSAGE_NEW_DATA* p) {
  const S32 s32Route = p->dbValue.s32Val;
  if (!s_bCurrentActiveRouteMenuCreated && s32Route >= 0) {
    for (const VIEW_AND_SPLIT& v : s_aNavViews) {
      (void)U_MENU_bRegisterHotActionMenu(&NAV_TEXT::Reverse, v.eView, v.eSplit, &route_icon,
                                          MENU_CURRENT_ACTIVE_ROUTE, T_NAV_vReverseRoute, FALSE, M_BASIC);
    }
    s_bCurrentActiveRouteMenuCreated = TRUE;
  }
  // An empty slot holds -1, which names no route.
  for (U32 n = 0; s32Route >= 0 && n < ROUTE_SLOTS; ++n) {
    if (s_aRoutesUnderCursor[n] != s32Route) continue;
    LAYER_ID eView;
    SPLIT_WINDOW_TYPE eSplit;
    T_NAV_vActivePane(&eView, &eSplit);
    T_NAV_vUnregister_Routes_Under_Cursor_Menu(eView, eSplit, static_cast<S32>(n));
    T_NAV_vRegister_Routes_Under_Cursor_Menu(eView, eSplit, n, s32Route);
    return;
  }
}

void T_NAV_vRegister_Last_Saved_Route_Menu() {
  if (s_bLastRouteMenuCreated) return;
  log_me("[%d]%s: index last saved route = %d\n", __LINE__, __func__,
         static_cast<S32>(nav_db::u32Stored(KEY_CLRT, 0)));
  for (const VIEW_AND_SPLIT& v : s_aNavViews) {
    (void)U_MENU_bRegisterHotActionListMenu(&NAV_TEXT::Route, &route_icon, MENU_LAST_SAVED_ROUTE, s_apRouteChoices,
                                            s_apfRoute, 4, v.eView, v.eSplit, KEY_CLRT, s_abRouteConfirm,
                                            M_BASIC);
  }
  U32 u32Cursor = NO_ITEM;
  if (H_DATABASE_bFetchU32(KEY_ICWP, &u32Cursor) && u32Cursor != NO_ITEM) {
    LAYER_ID eView;
    SPLIT_WINDOW_TYPE eSplit;
    T_NAV_vActivePane(&eView, &eSplit);
    T_NAV_vUnregister_Routes_Under_Cursor_Menu(eView, eSplit, -1);
    if (T_NAV_vGetRoutesUsingWaypoint(T_NAV_TWR_u16IdFromU32(u32Cursor), s_aRoutesUnderCursor) != 0) {
      for (U32 n = 0; n < ROUTE_SLOTS; ++n) {
        if (s_aRoutesUnderCursor[n] >= 0) T_NAV_vRegister_Routes_Under_Cursor_Menu(eView, eSplit, n, s_aRoutesUnderCursor[n]);
      }
    }
  }
  s_bLastRouteMenuCreated = TRUE;
}

void T_NAV_SETTINGS_vOnLastSavedRoute(const MESSAGE_NEW_DATA*) { T_NAV_vRegister_Last_Saved_Route_Menu(); }

void T_NAV_SETTINGS_vOnLastWaypoint(const MESSAGE_NEW_DATA* p) {
  U32 u32 = 0;
  if (!s_bLastWaypointMenuCreated && H_DATABASE_bFetchU32(KEY_CLWC, &u32)) vRegisterLastWaypointList();
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
  T_NAV_GROUP_vHandleNewData(p);
}

void T_NAV_SETTINGS_vOnAutopilotNavigates(const MESSAGE_NEW_DATA*) {
  if (MENU_NAME pName = s_pCursorToWaypointMenuName; pName != nullptr) {
    for (const VIEW_AND_SPLIT& v : s_aChartViews) (void)U_MENU_bUnregisterHotMenuItem(pName, v.eView, v.eSplit);
    T_NAV_vSetCursorToWaypointMenu(nullptr);
  }
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
  for (const VIEW_AND_SPLIT& v : s_aNavViews) (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Waypoint_MRC, v.eView, v.eSplit);
  s_bLastWaypointMenuCreated = FALSE;
  U32 u32 = 0;
  if (H_DATABASE_bFetchU32(KEY_CLWC, &u32)) vRegisterLastWaypointList();
  // The cursor items offer the autopilot's choices or not.
  U32 u32Item = NO_ITEM;
  if (H_DATABASE_bFetchU32(KEY_ICWP, &u32Item) && u32Item != NO_ITEM) {
    T_NAV_vUpdateCursorWaypoint(NO_ITEM);
    T_NAV_vUpdateCursorWaypoint(u32Item);
  }
  if (H_DATABASE_bFetchU32(KEY_ICIT, &u32Item) && u32Item != NO_ITEM) {
    T_NAV_vUpdateCursorWakeline(NO_ITEM);
    T_NAV_vUpdateCursorWakeline(u32Item);
  }
}

// ---- chart card features ----

void T_NAV_SETTINGS_vOnPilotBook(const MESSAGE_NEW_DATA* p) {
  if (p->dbValue.u32Val != 0) {
    (void)U_VIEW_bRegisterLayerSplit(T_CHART_vDrawChartView, CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, USED_BY_NONE, 0,
                                     KEY_SVCH, TRUE, nullptr, nullptr, nullptr, SPLIT_LEFT_WINDOW,
                                     KEY_SZCH);
    (void)U_VIEW_bRegisterLayerSplit(T_HTML_vDrawHtmlView, CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, USED_BY_NONE, 0,
                                     KEY_SVCH, TRUE, nullptr, nullptr, nullptr, SPLIT_RIGHT_WINDOW,
                                     KEY_SZCH);
    (void)U_VIEW_bRegisterLayer(T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView, INFO_CHART_PILOT_BOOK_LAYER,
                                CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, 0, 0, TRUE, nullptr, nullptr, nullptr);
    return;
  }
  // Out of the view before its panes go.
  if (U_VIEW_eCurrentView() == CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY) {
    nav_db::vS32(KEY_CVEW, CHART_VIEW_PRIORITY);
  }
  (void)U_VIEW_bUnRegisterLayer(INFO_CHART_PILOT_BOOK_LAYER);
  (void)U_VIEW_bUnRegisterLayerSplit(CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
  (void)U_VIEW_bUnRegisterLayerSplit(CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
}

void T_NAV_SETTINGS_vOnRoduvadeFeatures(const MESSAGE_NEW_DATA* p) {
  vRoduvadeTransparency(nav_db::u32Stored(KEY_SPCO, 0));
  const SPLIT_WINDOW_TYPE eSplits[] = {SPLIT_FULL_WINDOW, SPLIT_LEFT_WINDOW};
  const LAYER_ID eViews[] = {BIRDS_EYE_VIEW_PRIORITY, CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY};
  if (p->dbValue.u32Val == 0) {
    for (MENU_NAME pName : {&NAV_TEXT::Chart_Aerial_Overlay, &NAV_TEXT::Roduvade_3D, &NAV_TEXT::Aerial_Overlay_3D}) {
      (void)U_MENU_bUnregisterMainMenuItem(pName, &NAV_TEXT::Roduvade_Tab);
    }
    for (U32 i = 0; i < 2; ++i) (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Vertical_Exaggeration, eViews[i], eSplits[i]);
    (void)U_MENU_bUnregisterTab(&NAV_TEXT::Roduvade_Tab);
    return;
  }
  (void)U_MENU_bRegisterTab(&NAV_TEXT::Roduvade_Tab, RODUVADE_TAB_PRIORITY, nullptr, M_BASIC);
  (void)U_MENU_bRegisterMainSelectorMenu(&NAV_TEXT::Chart_Aerial_Overlay, &NAV_TEXT::Roduvade_Tab,
                                         MENU_RODUVADE_2D_AERIAL_OVERLAY, KEY_SPCO, 3, s_apAerial,
                                         s_au32Aerial, M_BASIC);
  (void)U_MENU_bRegisterMainSelectorMenu(&NAV_TEXT::Roduvade_3D, &NAV_TEXT::Roduvade_Tab, MENU_RODUVADE_3D_ENABLED,
                                         KEY_SP3E, 2, NAV_TEXT::apHiddenVisible, NAV_TEXT::au32OffOn, M_BASIC);
  (void)U_MENU_bRegisterMainSelectorMenu(&NAV_TEXT::Aerial_Overlay_3D, &NAV_TEXT::Roduvade_Tab,
                                         MENU_RODUVADE_3D_AERIAL_OVERLAY, KEY_SP3O, 2,
                                         NAV_TEXT::apHiddenVisible, NAV_TEXT::au32OffOn, M_BASIC);
  for (U32 i = 0; i < 2; ++i) {
    (void)U_MENU_bRegisterHotSliderMenu(&NAV_TEXT::Vertical_Exaggeration, eViews[i], eSplits[i], nullptr,
                                        MENU_RODUVADE_VERTICAL_EXAGGERATION, KEY_SPVT, s_aExaggeration,
                                        nullptr, nullptr, nullptr, M_BASIC);
  }
}

void T_NAV_SETTINGS_vOnAerialOverlay(const MESSAGE_NEW_DATA* p) { vRoduvadeTransparency(p->dbValue.u32Val); }

// ---- sonar sources ----

void T_NAV_vEnableSonar2DDisplays(BOOLEAN bEnable, U32) {
  const VIEW_PHRASE pb = NAV_TEXT::Playback, sim = NAV_TEXT::Simulation;
  if (bEnable && !s_bComboViewRegistered) {
    (void)U_VIEW_bRegisterLayerSplit(T_N_HISTORY_vDrawSonarSplit, CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, 0,
                                     KEY_SVCO, TRUE, pb, sim, sim, SPLIT_LEFT_WINDOW, KEY_SZCO);
    (void)U_VIEW_bRegisterLayerSplit(T_CHART_vDrawChartView, CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, 0,
                                     KEY_SVCO, TRUE, pb, sim, sim, SPLIT_RIGHT_WINDOW, KEY_SZCO);
    s_bComboViewRegistered = TRUE;
  } else if (!bEnable && s_bComboViewRegistered) {
    (void)U_VIEW_bUnRegisterLayerSplit(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
    (void)U_VIEW_bUnRegisterLayerSplit(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
    s_bComboViewRegistered = FALSE;
  }
}

void T_NAV_vEnableSonarAdvancedDisplays(BOOLEAN bEnable, U32 u32Transducer) {
  const auto vRemove = [] {
    (void)U_VIEW_bUnRegisterLayerSplit(CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
    (void)U_VIEW_bUnRegisterLayerSplit(CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
    s_bChartPlusPKViewRegistered = FALSE;
  };
  const bool bImaging = S_TRANSDUCER_bIsImaging(u32Transducer);
  if (bEnable && !s_bChartPlusFKViewRegistered) {
    if (bImaging) {
      const VIEW_PHRASE pb = NAV_TEXT::Playback, sim = NAV_TEXT::Simulation;
      (void)U_VIEW_bRegisterLayerSplit(T_N_HISTORY_vDrawPlumbscopeSplit, CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY,
                                       USED_BY_NONE, 0, KEY_SVCQ, TRUE, pb, sim, sim, SPLIT_LEFT_WINDOW,
                                       KEY_SZCD);
      (void)U_VIEW_bRegisterLayerSplit(T_CHART_vDrawChartView, CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY, USED_BY_NONE, 0,
                                       KEY_SVCQ, TRUE, pb, sim, sim, SPLIT_RIGHT_WINDOW, KEY_SZCD);
      s_bChartPlusPKViewRegistered = TRUE;
      s_bChartPlusFKViewRegistered = TRUE;
      return;
    }
    if (!s_bChartPlusPKViewRegistered) return;
  }
  if (bEnable) {
    // Another imaging source keeps the view it already has.
    if (bImaging) return;
    s_bChartPlusFKViewRegistered = FALSE;
    if (s_bChartPlusPKViewRegistered) vRemove();
    return;
  }
  U32 u32State = 0;
  if (!H_DATABASE_bFetchU32(KEY_CCST, &u32State) || u32State == STATE_SIMULATION ||
      u32State == STATE_POINT_OF_SALE) {
    return;
  }
  if (s_bChartPlusFKViewRegistered.exchange(FALSE)) log_me("[%d]%s: unregister Chart/FK view\n", __LINE__, __func__);
  if (s_bChartPlusPKViewRegistered) {
    vRemove();
    log_me("[%d]%s: unregister Chart/PK view\n", __LINE__, __func__);
  }
}

void T_NAV_SETTINGS_vOnSonarEnabled(const MESSAGE_NEW_DATA* p) {
  const BOOLEAN bSonar = p->dbValue.u32Val != 0 ? TRUE : FALSE;
  const U32 u32Yst1 = nav_db::u32Stored(KEY_YST1, 0), u32Yst2 = nav_db::u32Stored(KEY_YST2, 0);
  T_NAV_vEnableSonar2DDisplays(bSonar && u32Yst1 != 0 ? TRUE : FALSE, u32Yst1);
  T_NAV_vEnableSonarAdvancedDisplays(bSonar && u32Yst2 != 0 ? TRUE : FALSE, u32Yst2);
}

void T_NAV_SETTINGS_vOnSonar2D(const MESSAGE_NEW_DATA* p) {
  T_NAV_vEnableSonar2DDisplays(p->dbValue.u32Val != 0 ? TRUE : FALSE, p->dbValue.u32Val);
}

void T_NAV_SETTINGS_vOnSonarAdvanced(const MESSAGE_NEW_DATA* p) {
  T_NAV_vEnableSonarAdvancedDisplays(p->dbValue.u32Val != 0 ? TRUE : FALSE, p->dbValue.u32Val);
}

// ---- contour following and Wakeline moves ----

void T_NAV_SETTINGS_vOnContourOffset(const MESSAGE_NEW_DATA* p) {
  if (bContourFollowed()) nav_db::vFloat(KEY_KVOT, p->dbValue.fVal);
}

void T_NAV_SETTINGS_vOnContourOffsetPending(const MESSAGE_NEW_DATA* p) {
  if (p->bValid) {
    T_NAV_vSetOffsetWklnTimeout(-1);
    return;
  }
  // The slider stood still for a second: apply the offset.
  if (!bContourFollowed()) return;
  FTCDATA_STRUCT* f = T_NAV_psFTCData();
  const float m = static_cast<float>(dConvertFromInternal(p->dbValue.fVal, D_DISTANCE, U_METRES));
  if (m == f->fCtrOffsetInMeters) return;
  L_MUTEX_GUARD guard(RES_FNW_CORVANEIMAGE);
  if (T_NAV_PIVORA_bFollowContour(f->pPivoraStructAddr, FOLLOW_CONTOUR_OFFSET, m * static_cast<float>(f->nOffsetSign))) {
    T_NAV_vSetOffsetWklnTimeout(OFFSET_SEND_SECONDS);
    f->fCtrOffsetInMeters = m;
  } else {
    nav_db::vFloat(KEY_KVFO,
                   static_cast<float>(dConvertToInternal(f->fCtrOffsetInMeters, D_DISTANCE, U_METRES)));
  }
}

void T_NAV_SETTINGS_vOnWaterLevelOffset(const MESSAGE_NEW_DATA* p) {
  FTCDATA_STRUCT* f = T_NAV_psFTCData();
  if (f->pPivoraStructAddr == nullptr) return;
  L_MUTEX_GUARD guard(RES_FNW_CORVANEIMAGE);
  T_NAV_PIVORA_vCheckForMinDepth(f->pPivoraStructAddr);
  const S32 s32Feet = static_cast<S32>(std::trunc(dConvertFromInternal(p->dbValue.fVal, D_DEPTH, U_FEET)));
  char ac[24];
  std::snprintf(ac, sizeof ac, "%d feet", std::max<S32>(0, s32Feet + f->nPickDepthActual));
  U_PIVORA_vUpdateContourStr(ac);
}

void T_NAV_SETTINGS_vOnWakelineMove(const MESSAGE_NEW_DATA*) {
  const U32 u32Source = T_NAV_u32MoveCopyWakelineId();
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  const WAKELINE* pSource = u32Source < NAV_WAKELINES ? T_NAV_pGetWakeline(static_cast<U16>(u32Source)) : nullptr;
  if (pSource == nullptr || pSource->tHeader.nCount == 0) return;
  float fBearing = 0.0f, fDistance = 0.0f;
  (void)H_DATABASE_bFetchFloat(KEY_KVID, &fBearing);
  (void)H_DATABASE_bFetchFloat(KEY_KVIO, &fDistance);
  const POLAR polar{fDistance / 1852.0, fBearing < 0.0f ? fBearing + 360.0 : fBearing};
  WAKELINE* pCopy = T_NAV_psMoveCopyWakeline();
  const U32 n = std::min<U32>(pSource->tHeader.nCount, NAV_WAKELINE_POINTS);
  for (U32 i = 0; i < n; ++i) {
    POINT pt = pSource->aTrackPoints[i];
    if (nv_PolarToGeographic(pSource->aTrackPoints[i], polar, &pt) != NV_OK) pt = pSource->aTrackPoints[i];
    pCopy->aTrackPoints[i] = pt;
  }
  pCopy->tHeader.nCount = n;
}
