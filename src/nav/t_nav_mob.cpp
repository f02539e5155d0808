// Man overboard. The MOB waypoint is an ordinary waypoint (status 3) that
// outlives the MOB; s_u16MOBWaypoint names it while the MOB lasts. The store
// keeps six slots for MOB waypoints, but when even those are used the add
// fails: the MOB then shows the store's error and neither navigates to nor
// targets a waypoint that does not exist.
#include "nav/t_nav_mob.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "chartlib/nv_conv.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav.h"
#include "nav/t_nav_action_phrases.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_db.h"
#include "linkbox/t_nav_linkbox_standin.h"
#include "nav/t_nav_menu_ids.h"
#include "nav/t_nav_panes.h"
#include "nav/t_nav_phrases.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_route.h"
#include "navscreens/t_nav_edit.h"
#include "nav/t_nav_settings.h"
#include "nav/t_nav_target.h"
#include "nav/t_nav_track.h"
#include "linkbox/t_gateway_standin.h"
#include "navdb/t_nav_group_data.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_state.h"
#include "navdb/t_nav_twr.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"
#include "runtime/system_state.h"
#include "ui/g_icon.h"
#include "ui/t_view.h"
#include "ui/u_menu.h"

namespace {

constexpr U32 NONE = NAV_NO_ID;
constexpr U32 LAST_SLOT = NAV_WAYPOINT_SLOTS - 1;

std::atomic<U16> s_u16MOBWaypoint{NAV_NO_ID};

// The end of any navigation that every MOB operation starts with.
void vEndAtOnce() {
  T_NAV_vSetEndNavigationComplete(nullptr);
  T_NAV_vEndNavigationNow();
  T_NAV_vStartAutoZoomRestore();
}

void vPublishPosition(POINT pt) {
  POSITION deg{};
  (void)nv_MeterToDegr(&pt, &deg);
  nav_db::vTypedFloat(KEY_MOBX, static_cast<float>(deg.lat), D_POSITION_LAT);
  nav_db::vTypedFloat(KEY_MOBY, static_cast<float>(deg.lon), D_POSITION_LON);
}

void vUnregisterCancel() {
  (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Cancel_MOB_Navigation, USED_BY_ALL, SPLIT_FULL_WINDOW);
}

void vShowStarted() {
  if (T_NAV_GROUP_vWindowExist()) {
    T_NAV_GROUP_vRefreshDirectory();
  } else {
    T_VIEW_vSetBackgroundLayer(CHART_VIEW_PRIORITY);
  }
  T_NAV_vSetNavUINote(&NAV_TEXT::MOB_Navigation_Started, nullptr, TRUE);
}

}  // namespace

BOOLEAN T_NAV_bIsMOBInProgress() { return s_u16MOBWaypoint.load() != NAV_NO_ID ? TRUE : FALSE; }
U16 T_NAV_u16GetMOBWaypoint() { return s_u16MOBWaypoint; }
void T_NAV_vResetMOB() { s_u16MOBWaypoint = NAV_NO_ID; }
void T_NAV_MOB_vTestSet(U16 u16Waypoint) { s_u16MOBWaypoint = u16Waypoint; }

void T_NAV_vCreateMOBName(char* sName) {
  const char* pcMob = LANGUAGE_pcText(NAV_TEXT::MOB);
  U32 u32Time = 0;
  if (!nav_db::bU32(KEY_IDTM, &u32Time)) {
    T_NAV_TWR_vCopyName(sName, sizeof(WAYPOINT::sName), pcMob);
    return;
  }
  S64 s64Local = u32Time;
  S32 s32Zone = 0;
  if (H_DATABASE_bFetchS32(KEY_SLTZ, &s32Zone)) {
    s64Local += S64{s32Zone} * 60;
    if (nav_db::bTrue(KEY_SDST)) s64Local += 3600;
  }
  const time_t t = static_cast<time_t>(s64Local);
  struct tm tmLocal {};
  (void)gmtime_r(&t, &tmLocal);
  char ac[32];
  std::snprintf(ac, sizeof ac, "%s%02d%02d%02d%02d", pcMob, tmLocal.tm_mon + 1, tmLocal.tm_mday, tmLocal.tm_hour,
                tmLocal.tm_min);
  T_NAV_TWR_vCopyName(sName, sizeof(WAYPOINT::sName), ac);
}

void T_NAV_vStartMOB() {
  const bool bPivora = nav_db::bTrue(KEY_KVNE);
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    T_NAV_EDIT_vResetState();
    vEndAtOnce();
    if (bPivora) U_PIVORA_vStopGoto();

    WAYPOINT w{};
    w.u8Status = WAYPOINT_STATUS_MOB;
    w.u8Icon = MOB_ICON;
    w.pt = POINT{nav_db::s32Stored(KEY_ILON, 0), nav_db::s32Stored(KEY_ILAT, 0)};
    w.u16Depth = T_NAV_u16GetDepth();
    T_NAV_vCreateMOBName(w.sName);
    const POINT ptMob = w.pt;
    T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(TRUE);
    const U16 u16Index = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
    T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(FALSE);
    if (u16Index == NAV_NO_ID) {
      log_me("MOB: no waypoint slot left");
      T_NAV_vSetNavUIError(&NAV_TEXT::No_Waypoints);
      nav_db::vBadClick();
      return;
    }
    s_u16MOBWaypoint = u16Index;
    (void)T_NAV_GROUP_DATA_bAddLink(T_NAV_GROUP_DATA_nGetRootGroup(), u16Index > LAST_SLOT ? NAV_NO_ID : u16Index);
    (void)U_VELLICOR_u16SendStorageUpdate();
    T_NAV_vAddWaypointTarget(u16Index);
    vPublishPosition(ptMob);
    T_NAV_vActivateUpdateHideStatus();
    (void)U_VELLICOR_u16SendMOBStart(u16Index);
    T_NAV_vStartMOBNavigation();
  }
  vShowStarted();
}

void T_NAV_vStartMOBNavigation() {
  U32 u32State = 0;
  if (nav_db::bU32(KEY_CCST, &u32State) && u32State == STATE_PLAYBACK) return;
  const U16 u16Mob = s_u16MOBWaypoint;
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  U32 u32Time = 0;
  if (!nav_db::bU32(KEY_IDTM, &u32Time)) u32Time = 0;
  POINT ptMob{};
  T_NAV_vCopyWaypointPoint(u16Mob, &ptMob);
  ROUTE* r = T_NAV_pGetCurrentRoute();
  r->u32DateTime = u32Time;
  r->nCount = 2;
  r->anWaypoint[0] = r->anWaypoint[1] = u16Mob;
  T_NAV_vClearRoutePoint();
  T_NAV_vAddRoutePoint(ptMob);
  T_NAV_vAddRoutePoint(ptMob);

  nav_db::vU32(KEY_INIP, 1);
  nav_db::vTypedU32(KEY_IOWP, u16Mob, D_WAYPOINT);
  NAV_ROUTE_STATE* s = T_NAV_psRouteState();
  s->ptOWT = ptMob;
  s->u32TimeOWT = u32Time;
  T_NAV_vSetNavStartTime(u32Time);
  T_NAV_vSetDistTraveled(-1.0f);
  nav_db::vTypedU32(KEY_IDWP, u16Mob, D_WAYPOINT);
  nav_db::vTypedFloat(KEY_ITRK, 0.0f, D_HEADING);
  if (!T_NAV_bTrackEnabled()) {
    for (const VIEW_AND_SPLIT& v : s_aNavViews) {
      (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Clear_Current_Track, v.eView, v.eSplit);
      (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Save_Current_Track, v.eView, v.eSplit);
    }
  }
  (void)U_MENU_bRegisterHotActionMenu(&NAV_TEXT::Cancel_MOB_Navigation, USED_BY_ALL, SPLIT_FULL_WINDOW,
                                      &MOB_cancel_icon, MENU_CANCEL_NAV, T_NAV_vCancelMOB, FALSE, M_BASIC);
}

void T_NAV_vInitiateMOB(U16 u16MOBIndex) {
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    vEndAtOnce();
    const WAYPOINT* p = T_NAV_pGetWaypoint(u16MOBIndex);
    if (p == nullptr || p->u8Status == WAYPOINT_STATUS_FREE) {
      // The copy never arrived: nothing to steer to or to draw rings round.
      log_me("MOB from the link box: waypoint %u missing", u16MOBIndex);
      return;
    }
    const POINT ptMob = p->pt;
    const U32 u32WaypointTime = p->u32DateTime;
    s_u16MOBWaypoint = u16MOBIndex;
    T_NAV_vAddWaypointTarget(u16MOBIndex);
    vPublishPosition(ptMob);
    T_NAV_vStartMOBNavigation();
    NAV_ROUTE_STATE* s = T_NAV_psRouteState();
    if (u32WaypointTime < s->u32TimeOWT) {
      // The elapsed time counts from the MOB on the other unit.
      s->u32TimeOWT = u32WaypointTime;
      T_NAV_vSetNavStartTime(u32WaypointTime);
      T_NAV_vSetDistTraveled(-1.0f);
    }
  }
  vShowStarted();
}

void T_NAV_vCancelMOB() {
  const bool bPivora = nav_db::bTrue(KEY_KVNE);
  U32 u32Inip = 0;
  (void)H_DATABASE_bFetchU32(KEY_INIP, &u32Inip);
  nav_db::vU32(KEY_INIP, 0);
  if (u32Inip != 0 || bPivora) vUnregisterCancel();
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    vEndAtOnce();
    T_NAV_vRemoveTargetNow();
    s_u16MOBWaypoint = NAV_NO_ID;
  }
  nav_db::vGoodClick();
  (void)U_VELLICOR_u16SendMOBCancel();
}

void T_NAV_vStopMOB() {
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    vEndAtOnce();
    T_NAV_vRemoveTargetNow();
    s_u16MOBWaypoint = NAV_NO_ID;
  }
  // A cancel item left behind would later end whatever is navigated then.
  vUnregisterCancel();
}

void T_NAV_vEndNavigation(BOOLEAN bEndNavConfirm, NAV_END_COMPLETE pComplete) {
  U32 u32State = 0;
  const bool bState = nav_db::bU32(KEY_CCST, &u32State);
  T_NAV_vSetEndNavigationComplete(pComplete);
  if (!bEndNavConfirm || T_NAV_pGetCurrentRoute()->nCount <= 2 || !bState || u32State == STATE_POINT_OF_SALE) {
    T_NAV_vEndNavigationNow();
  } else {
    T_NAV_CONF_vSetup(T_NAV_pcSaveRouteStatement(), T_NAV_vSaveRouteAndEndNavigation, T_NAV_vEndNavigationOnly);
  }
  T_NAV_vStartAutoZoomRestore();
  (void)U_VELLICOR_u16SendStopNavigation();
}
