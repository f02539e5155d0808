// Navigation key handling: the view keys' registration, the order in which
// a key is offered (the track-memory warning, the popups and screens, the
// snapshot view, then the key's own action) and zoom. A zoom key is taken
// down and up: a short press steps the chart level on its release, a hold
// of 1.8 s is turned by the one-second update into the chart's own zoom.
#include "nav/t_nav_keys.h"

#include <atomic>
#include <mutex>

#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_action_phrases.h"
#include "chart/t_nav_chart_standin.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_goto.h"
#include "nav/t_nav_keys_int.h"
#include "nav/t_nav_mark.h"
#include "nav/t_nav_notice.h"
#include "nav/t_nav_phrases.h"
#include "navscreens/t_nav_group_keys.h"
#include "navscreens/t_nav_group_wptset.h"
#include "navscreens/t_nav_edit.h"
#include "nav/t_nav_track.h"
#include "nav/t_nav_update.h"
#include "nav/t_nav_view.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "ui/u_menu.h"
#include "weather/t_nav_weather_standin.h"
#include "navdb/t_nav_twr.h"

namespace {

constexpr U32 KEYS_ZOOM = KEYMASK_ZOOM_IN | KEYMASK_ZOOM_OUT;
constexpr U32 KEYS_VIEW = KEYS_ZOOM | KEYMASK_INFO | KEYMASK_CURSOR;
constexpr S32 LEVEL_MAX = 25;
constexpr S32 LEVEL_MAX_WEATHER = 22;
constexpr S32 LEVEL_MIN = 8;
constexpr S32 LEVEL_MIN_CARD = 9;
constexpr S32 LEVEL_MIN_WEATHER = 13;
constexpr U32 STATE_POINT_OF_SALE = 6;

std::atomic<BOOLEAN> s_bViewKeysRegistered{FALSE};
std::mutex s_registrationLock;

// The zoom level of the pane the keys work on.
FOURCHARID levelKey(bool bWeather) {
  const LAYER_ID eView = U_VIEW_eCurrentView();
  const SPLIT_WINDOW_TYPE eSplit = U_VIEW_eCurrentSplit();
  if (eView == BIRDS_EYE_VIEW_PRIORITY || (eView == CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY && eSplit == SPLIT_LEFT_WINDOW)) {
    return KEY_SNBS;
  }
  if (eView == CHART_PLUS_CHART_VIEW_PRIORITY && eSplit == SPLIT_LEFT_WINDOW) return KEY_SNCL;
  return bWeather ? KEY_SNCW : KEY_SNCS;
}

// One step of the level on a short press; FALSE at a limit or unreadable.
bool bStepZoom(bool bIn) {
  const bool bWeather = T_NAV_WEATHER_bIsMyWeatherCursorView() != FALSE;
  const FOURCHARID key = levelKey(bWeather);
  S32 s32Level = 0;
  if (!H_DATABASE_bFetchS32(key, &s32Level)) return false;
  if (bIn) {
    const S32 s32Min = bWeather ? LEVEL_MIN_WEATHER : (U_CHART_GENERIC_bIsChartCardOpen() ? LEVEL_MIN_CARD : LEVEL_MIN);
    if (s32Level <= s32Min) return false;
    nav_db::vS32(key, s32Level - 1);
    if (key == KEY_SNCS) {
      nav_db::vU32(KEY_KZMC, 1);
      nav_db::vFloat(KEY_KSMC, 0.0f);
      nav_db::vU32(KEY_KTMC, 0);
    } else if (key == KEY_SNCL) {
      nav_db::vU32(KEY_KZLC, 1);
      nav_db::vFloat(KEY_KSLC, 0.0f);
      nav_db::vU32(KEY_KTLC, 0);
    }
  } else {
    if (s32Level >= (bWeather ? LEVEL_MAX_WEATHER : LEVEL_MAX)) return false;
    nav_db::vS32(key, s32Level + 1);
  }
  U32 u32Inip = 0;
  if (!bWeather && H_DATABASE_bFetchU32(KEY_INIP, &u32Inip) && u32Inip != 0) {
    nav_db::vBool(KEY_IARO, TRUE);
  }
  return true;
}

void vZoom(const MSG_KEY_CHANGE* pMsg) {
  if (pMsg->state == KEY_DOWN) {
    // 0 means no press pending.
    const U32 u32Now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    T_NAV_vSetZoomKeyDownTime(u32Now != 0 ? u32Now : 1);
    T_CHART_vChartDeclutterHandleZoom();
    return;
  }
  nav_db::vBool(KEY_KZHD, FALSE);
  if (T_NAV_u32ZoomKeyDownTime() == 0) {
    T_CHART_vChartDeclutterHandleZoom();
    return;
  }
  if (bStepZoom(pMsg->key == KEYMASK_ZOOM_IN)) {
    nav_db::vGoodClick();
  } else {
    nav_db::vBadClick();
  }
  T_NAV_vSetZoomKeyDownTime(0);
  T_CHART_vChartDeclutterHandleZoom();
}

void vInfo() {
  if (!T_NAV_WEATHER_bIsMyWeatherCursorView()) {
    if (T_NAV_pSnapshotThumbnailPreview() == nullptr) {
      T_NAV_vHandleInfo();
      return;
    }
    static const MENU_NAME s_apItems[] = {&NAV_TEXT::Chart_Info, &NAV_TEXT::View_Snapshot};
    U_MENU_ActivateInfoMenu(&NAV_TEXT::Waypoint_Info, s_apItems, 2);
    nav_db::vGoodClick();
    return;
  }
  U32 u32State = 0;
  if (H_DATABASE_bFetchU32(KEY_CCST, &u32State) && u32State != STATE_POINT_OF_SALE) {
    T_NAV_WEATHER_vHandleXMWeatherInfo();
  } else {
    nav_db::vBadClick();
  }
}

void vCursor(const MSG_KEY_CHANGE* pMsg) {
  if (T_NAV_bIsMyBirdsEyeCursorView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) {
    T_NAV_KEYS_vMoveBirdsEyeCursor(pMsg);
  } else {
    T_NAV_KEYS_vMoveChartCursor(pMsg);
  }
}

}  // namespace

void T_NAV_vCheckKeyRegistration(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
  if (eView == UNKNOWN_VIEW) eView = U_VIEW_eCurrentView();
  if (eSplit == UNKNOWN_SPLIT) eSplit = U_VIEW_eCurrentSplit();
  // The view and the pane are told by different tasks' writes.
  std::lock_guard<std::mutex> guard(s_registrationLock);
  if (T_NAV_bIsMyView(eView, eSplit)) {
    if (s_bViewKeysRegistered) return;
    log_me("navigation keys taken in view %d, pane %d", eView, eSplit);
    (void)U_KEYBOARD_bRegisterKeys(M_NAV, KEYS_ZOOM, KEY_CHANGE, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
    (void)U_KEYBOARD_bRegisterKeys(M_NAV, KEYMASK_INFO, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
    (void)U_KEYBOARD_bRegisterKeys(M_NAV, KEYMASK_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_8, REGISTER_VIEW);
    s_bViewKeysRegistered = TRUE;
  } else if (s_bViewKeysRegistered) {
    (void)U_KEYBOARD_bUnregisterKeys(M_NAV, KEYS_VIEW);
    s_bViewKeysRegistered = FALSE;
  }
}

void T_NAV_vHandleKeys(MSG_KEY_CHANGE* pMsg) {
  if (pMsg == nullptr || T_NAV_TRACK_bKeyClosesWarning()) return;
  if (T_NAV_CONF_bHandleKeys(pMsg) || T_NAV_GROUP_bHandleKeys(pMsg) || T_NAV_EDIT_bHandleKeys(pMsg) ||
      T_NAV_INFO_bHandleKeys(pMsg)) {
    return;
  }
  if (T_NAV_bSnapshotPreviewShown()) {
    if (pMsg->key == KEYMASK_EXIT) {
      T_NAV_vUnRegisterSnapshotPreviewLayer();
      nav_db::vGoodClick();
    } else {
      nav_db::vBadClick();
    }
    return;
  }
  switch (pMsg->key) {
    case KEYMASK_ZOOM_IN:
    case KEYMASK_ZOOM_OUT: vZoom(pMsg); break;
    case KEYMASK_CURSOR: vCursor(pMsg); break;
    case KEYMASK_EXIT:
      if (nav_db::bTrue(KEY_ICAC)) {
        T_NAV_vMakeCursorInactive();
        nav_db::vGoodClick();
      } else {
        nav_db::vBadClick();
      }
      break;
    case KEYMASK_GOTO: T_NAV_vHandleGoTo(); break;
    case KEYMASK_INFO: vInfo(); break;
    case KEYMASK_MARK:
      if (nav_db::bTrue(KEY_STOS)) {
        T_NAV_GROUP_vSelectWaypointIconForMark();
      } else {
        T_NAV_vHandleMark();
      }
      break;
    default: nav_db::vBadClick(); break;
  }
}

T_NAV_KEYS_STATE T_NAV_KEYS_sState() {
  const T_NAV_KEYS_SNAP s = T_NAV_KEYS_sSnap();
  return T_NAV_KEYS_STATE{s_bViewKeysRegistered, s.nCount, s.ptLast};
}

void T_NAV_KEYS_vTestReset() {
  s_bViewKeysRegistered = FALSE;
  T_NAV_KEYS_vResetSnap();
}
