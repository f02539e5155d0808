// The cursor's state in settings, placing it, INFO and the map offset. The
// keys are the only state: any task may move the cursor through them, and the
// settings database serialises the writes.
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_contour.h"
#include "nav/t_nav_wakeline_menu.h"
#include "nav/t_nav_cursor.h"

#include <algorithm>
#include <cmath>

#include "chartlib/nv_calc.h"
#include "chartlib/nv_conv.h"
#include "chartlib/nv_distn.h"
#include "generated/g_mailboxes.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_ais_menu.h"
#include "chart/t_chart_infotask.h"
#include "chart/t_nav_chart_standin.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_phrases.h"
#include "nav/t_nav_menu_ids.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr_find.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"
#include "navscreens/t_nav_group_track.h"
#include "navscreens/t_nav_edit_lake.h"
#include "nav/t_nav_view.h"
#include "nav/u_datum.h"
#include "navdb/t_nav_twr.h"
#include "platform/u_reset.h"
#include "runtime/runtime_error.h"
#include "ui/u_convert.h"
#include "ui/u_keyboard.h"
#include "ui/u_menu.h"
#include "weather/t_nav_weather_standin.h"
#include "nav/t_nav_cursor_menu.h"

namespace {

constexpr const char* SOURCE_NAME = "./Working/SOURCE/t_nav_cursor";
constexpr U32 NO_ITEM = 0xFFFF;


// A key that exists, valid or not.

bool bCursorActive() {
  BOOLEAN b = FALSE;
  return H_DATABASE_bFetchBoolean(KEY_ICAC, &b) && b != FALSE;
}

// The boat and its heading (IHDC over IHDG); FALSE when one is missing.
bool bBoatAndHeading(POINT* pBoat, float* pfHeading) {
  S32 s32Lat = 0, s32Lon = 0;
  if (!H_KEY_bFetch(KEY_ILAT, &s32Lat) || !H_KEY_bFetch(KEY_ILON, &s32Lon) || !H_KEY_bFetch(KEY_IHDG, pfHeading)) {
    return false;
  }
  float fCompass = 0.0f;
  if (H_KEY_bFetch(KEY_IHDC, &fCompass)) *pfHeading = fCompass;
  *pBoat = POINT{s32Lon, s32Lat};
  return true;
}

// The start of every placing: the boat and heading, no preview, the cursor on.
bool bBeginPlacing(POINT* pBoat, float* pfHeading) {
  if (!bBoatAndHeading(pBoat, pfHeading)) {
    nav_db::vBadClick();
    return false;
  }
  T_NAV_vDropSnapshotThumbnailPreview();
  if (!bCursorActive()) T_NAV_vMakeCursorActive();
  return true;
}

// The end of every placing: the position keys, the datum degrees, bearing and distance.
void vFinishPlacing(const POINT& ptBoat, float fHeading, POINT pt) {
  nav_db::vTypedS32(KEY_ICLT, pt.y, D_POSITION_LAT_MM);
  nav_db::vTypedS32(KEY_ICLN, pt.x, D_POSITION_LON_MM);
  nav_db::vTypedFloat(KEY_ICHD, fHeading, D_HEADING);
  POSITION deg{};
  (void)nv_MeterToDegr(&pt, &deg);
  U32 u32Datum = 0;
  if (H_KEY_bFetch(KEY_SDTM, &u32Datum)) {
    WGS84_2_Datum(deg.lat, deg.lon, &deg.lat, &deg.lon, static_cast<DATUM_PLANE>(u32Datum));
  }
  nav_db::vTypedFloat(KEY_ICTD, static_cast<float>(deg.lat), D_POSITION_LAT);
  nav_db::vTypedFloat(KEY_ICND, static_cast<float>(deg.lon), D_POSITION_LON);
  T_NAV_vUpdateCursorDistAndBearing(&ptBoat, &pt);
  nav_db::vGoodClick();
}

S64 s64ShortX(S64 dx) {
  if (dx > NAV_MERCATOR_HALF) return dx - NAV_MERCATOR_CIRCUMFERENCE;
  if (dx < -NAV_MERCATOR_HALF) return dx + NAV_MERCATOR_CIRCUMFERENCE;
  return dx;
}

}  // namespace

// ---- measures ----

double T_NAV_dCourseBetweenPoints(const POINT* pptA, const POINT* pptB) {
  double d = 0.0;
  if (nv_RouteAngle(pptA, pptB, &d) != NV_OK) return 0.0;
  return d;
}

float T_NAV_fDistanceBetweenPoints(const POINT* pptA, const POINT* pptB) {
  const double dCourse = T_NAV_dCourseBetweenPoints(pptA, pptB);
  POSITION a{}, b{};
  (void)nv_MeterToDegr(pptA, &a);
  (void)nv_MeterToDegr(pptB, &b);
  double dNm = 0.0;
  if (nv_CalcDistance(&a, &b, dCourse, &dNm) != NV_OK) dNm = 0.0;
  return static_cast<float>(dConvertToInternal(dNm, D_DISTANCE, U_NAUT_MILES));
}

void T_NAV_vUpdateCursorDistAndBearing(const POINT* pptBoatMM, const POINT* pptCursorMM) {
  nav_db::vTypedFloat(KEY_ICBH, static_cast<float>(T_NAV_dCourseBetweenPoints(pptBoatMM, pptCursorMM)),
                      D_HEADING);
  nav_db::vTypedFloat(KEY_ICBD, T_NAV_fDistanceBetweenPoints(pptBoatMM, pptCursorMM), D_DISTANCE);
}

U16 T_NAV_u16GetDepth() {
  float fDepth = 0.0f;
  if (!H_DATABASE_bFetchFloat(KEY_IDEP, &fDepth) || !(fDepth > 0.0f)) return 0;
  return static_cast<U16>(std::lrint(std::min(fDepth, 655.35f) * 100.0f));
}

// ---- state ----

U32 T_NAV_nCursorWaypoint() {
  U32 u32 = NO_ITEM;
  return H_KEY_bFetch(KEY_ICWP, &u32) ? u32 : NO_ITEM;
}

U32 T_NAV_nCursorWakeline() {
  U32 u32 = NO_ITEM;
  return H_KEY_bFetch(KEY_ICIT, &u32) ? u32 : NO_ITEM;
}

void T_NAV_vMakeCursorActive() {
  if (bCursorActive()) return;
  nav_db::vTypedBool(KEY_ICAC, TRUE);
  (void)U_KEYBOARD_bRegisterKeys(M_NAV, KEYMASK_EXIT, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
}

BOOLEAN T_NAV_bBoatAndHeading(POINT* pptBoat, float* pfHeading) {
  return bBoatAndHeading(pptBoat, pfHeading) ? TRUE : FALSE;
}

void T_NAV_vPlaceCursor(const POINT* pptBoat, float fHeading, POINT ptCursor) {
  vFinishPlacing(*pptBoat, fHeading, ptCursor);
}

void T_NAV_vMakeCursorInactive() {
  nav_db::vTypedBool(KEY_ICAC, FALSE);
  (void)U_KEYBOARD_bUnregisterKeys(M_NAV, KEYMASK_EXIT);
  T_NAV_vUpdateCursorWaypoint(NO_ITEM);
  T_NAV_vUpdateCursorWakeline(NO_ITEM);
}

// ---- placing ----

void T_NAV_vMoveCursorToWaypoint(POINT ptCursorMM) {
  POINT ptBoat{};
  float fHeading = 0.0f;
  if (!bBeginPlacing(&ptBoat, &fHeading)) return;
  vFinishPlacing(ptBoat, fHeading, ptCursorMM);
}

void T_NAV_vCursorToWaypoint(U32 nIndex) {
  POINT pt{};
  T_NAV_vCopyWaypointPoint(T_NAV_TWR_u16IdFromU32(nIndex), &pt);
  T_NAV_vMoveCursorToWaypoint(pt);
  T_NAV_vUpdateCursorWaypoint(nIndex);
}

void T_NAV_vCursorToTWRPoint(const ST_POINT_TYPE_INDEX* ptSelectedIndex) {
  if (ptSelectedIndex->nType == 0) {
    T_NAV_vUpdateCursorWaypoint(ptSelectedIndex->nIndex);
    POINT pt{};
    T_NAV_vCopyWaypointPoint(static_cast<U16>(ptSelectedIndex->nIndex), &pt);
    T_NAV_vMoveCursorToWaypoint(pt);
  } else if (ptSelectedIndex->nType == 1) {
    const WAKELINE* p = T_NAV_pGetWakeline(static_cast<U16>(ptSelectedIndex->nIndex));
    if (p == nullptr) {
      nav_db::vBadClick();
      return;
    }
    T_NAV_vMoveCursorToWaypoint(p->aTrackPoints[0]);
    T_NAV_vUpdateCursorWakeline(ptSelectedIndex->nIndex);
  } else {
    nav_db::vBadClick();
  }
}

void T_NAV_vCursorToLakeList(U32 nIndex) {
  U_MENU_vClearMenus();
  POINT ptBoat{};
  float fHeading = 0.0f;
  if (!bBeginPlacing(&ptBoat, &fHeading)) return;
  POINT pt{};
  S32 s32Scale = 0;
  T_NAV_vCopyLakeListPoint(nIndex, &pt, &s32Scale);
  // The chart shows the lake moved by the map offset.
  S32 s32East = 0, s32North = 0;
  if (H_KEY_bFetch(KEY_SCON, &s32East)) {
    (void)H_KEY_bFetch(KEY_SCOT, &s32North);
    pt.x -= s32East;
    pt.y -= s32North;
  }
  if (s32Scale > 0) {
    const bool bLeft = T_NAV_bIsMyChartPlusChartLeftView(UNKNOWN_VIEW, UNKNOWN_SPLIT) != FALSE;
    nav_db::vTypedS32(bLeft ? KEY_SNCL : KEY_SNCS, s32Scale, D_UNKNOWN);
  }
  vFinishPlacing(ptBoat, fHeading, pt);
}

U32 T_NAV_nNearByCursorWakeline() {
  const LAYER_ID eView = U_VIEW_eCurrentView();
  if (eView == BIRDS_EYE_VIEW_PRIORITY) return NO_ITEM;
  if (eView == CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY && U_VIEW_eCurrentSplit() == SPLIT_LEFT_WINDOW) return NO_ITEM;
  S32 s32Lat = 0, s32Lon = 0;
  if (!H_KEY_bFetch(KEY_ICLT, &s32Lat) || !H_KEY_bFetch(KEY_ICLN, &s32Lon)) return NO_ITEM;
  const U32 u32Wakeline = T_NAV_nCursorWakeline();
  if (u32Wakeline != NO_ITEM) return u32Wakeline;
  // Ten pixels in metres at the pane's scale; a scale that cannot be read
  // leaves the smallest box.
  U32 u32Scale = 0;
  const DB_KEY<U32> scaleKey = T_NAV_WEATHER_bIsMyWeatherCursorView() ? KEY_IWPM : KEY_ICPM;
  S32 w = 5;
  if (H_KEY_bFetch(scaleKey, &u32Scale) && u32Scale != 0) w = std::max<S32>(5, static_cast<S32>((10u << 20) / u32Scale));
  return T_NAV_nFindNearbyWakeline(POINT{s32Lon, s32Lat}, w, w);
}

// ---- keys and menu actions ----

void T_NAV_vHandleInfo() {
  if (!bCursorActive()) {
    S32 s32Lat = 0;
    if (!nav_db::bS32(KEY_ILAT, &s32Lat)) {
      T_NAV_vSetNavUIError(&Fix_Required);
      nav_db::vBadClick();
      return;
    }
    static const MENU_NAME s_apItems[] = {&NAV_TEXT::Nearest_Port, &NAV_TEXT::Nearest_Tide_Station,
                                          &NAV_TEXT::Nearest_Current_Station, &NAV_TEXT::Nearest_Target_Vessel};
    const U8 u8Items = T_NAV_bAISMenusRegistered() ? 4 : 3;
    U_MENU_ActivateInfoMenu(&NAV_TEXT::Chart_Info, s_apItems, u8Items);
    nav_db::vGoodClick();
    return;
  }
  S32 s32Lat = 0, s32Lon = 0;
  float fLat = 0.0f, fLon = 0.0f;
  if (!nav_db::bS32(KEY_ICLT, &s32Lat) || !nav_db::bS32(KEY_ICLN, &s32Lon) || !nav_db::bFloat(KEY_ICTD, &fLat) ||
      !nav_db::bFloat(KEY_ICND, &fLon)) {
    nav_db::vBadClick();
    return;
  }
  const U32 u32Wakeline = T_NAV_nNearByCursorWakeline();
  nav_db::vGoodClick();
  if (u32Wakeline != NO_ITEM) {
    T_NAV_GROUP_vSelectedWakelineInfo(u32Wakeline, 0);
    return;
  }
  const POINT ptCursor{s32Lon, s32Lat};
  const POSITION posCursor{fLat, fLon};
  T_CHART_INFO_vHandlePortInfoMenu(&ptCursor, &posCursor);
}

void T_NAV_vSetMapOffset() {
  if (!bCursorActive()) {
    T_NAV_vSetNavUINote(&NAV_TEXT::Set_Map_Offset_Note, nullptr, FALSE);
    nav_db::vBadClick();
    return;
  }
  S32 s32CursorLat = 0, s32CursorLon = 0;
  if (!H_KEY_bFetch(KEY_ICLT, &s32CursorLat) || !H_KEY_bFetch(KEY_ICLN, &s32CursorLon)) {
    ERROR_error(SOURCE_NAME, __LINE__, "Cursor position unknown");
    U_RESET_vReset();
  }
  POINT ptBoat{};
  if (!nav_db::bFix(&ptBoat)) {
    T_NAV_vSetNavUIError(&Fix_Required);
    nav_db::vBadClick();
    return;
  }
  nav_db::vS32(KEY_SCOT, s32CursorLat - ptBoat.y);
  nav_db::vS32(KEY_SCON, static_cast<S32>(s64ShortX(S64{s32CursorLon} - ptBoat.x)));
  T_NAV_vMakeCursorInactive();
  T_NAV_vUpdateMapOffsetMenu();
  T_CHART_vReRenderAll();
  nav_db::vGoodClick();
}

void T_NAV_vClearMapOffset() {
  nav_db::vS32(KEY_SCOT, 0);
  nav_db::vS32(KEY_SCON, 0);
  T_NAV_vUpdateMapOffsetMenu();
  T_CHART_vReRenderAll();
  nav_db::vGoodClick();
}

void T_NAV_vUpdateMapOffsetMenu() {
  S32 s32North = 0, s32East = 0;
  const bool bOffset = H_KEY_bFetch(KEY_SCOT, &s32North) && H_KEY_bFetch(KEY_SCON, &s32East) && (s32North != 0 || s32East != 0);
  if (bOffset) {
    (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Set_Map_Offset, &NAV_TEXT::Chart_Tab);
    (void)U_MENU_bRegisterMainActionMenu(&NAV_TEXT::Clear_Map_Offset, &NAV_TEXT::Chart_Tab, MENU_MAP_OFFSET,
                                         T_NAV_vClearMapOffset, TRUE, M_ADVANCED);
  } else {
    (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Clear_Map_Offset, &NAV_TEXT::Chart_Tab);
    (void)U_MENU_bRegisterMainActionMenu(&NAV_TEXT::Set_Map_Offset, &NAV_TEXT::Chart_Tab, MENU_MAP_OFFSET,
                                         T_NAV_vSetMapOffset, TRUE, M_ADVANCED);
  }
}
