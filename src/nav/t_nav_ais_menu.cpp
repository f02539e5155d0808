// The AIS menu; see the header. All its items live in the sub-menu "AIS" of
// the Accessories tab at the basic user level.
#include "nav/t_nav_ais_menu.h"

#include <atomic>

#include "chart/t_chart_infotask.h"
#include "chart/t_chart_3d.h"
#include "chartlib/nv_calc.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_phrases.h"
#include "nav/t_nav_route.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_ais_limits.h"
#include "navscreens/t_nav_ais_list.h"
#include "platform/t_startup_phrases.h"
#include "radar/t_radar_view.h"
#include "runtime/l_mutex.h"
#include "ui/u_convert.h"
#include "generated/phrases/g_phrases_t_nav_ais_menu_phrases.h"

namespace {

using namespace T_NAV_AIS_MENU_PHRASES;

const MENU_NAME s_apAis[] = {&AIS};
// The course line in seconds of travel, 0 ("Off") to an hour in steps of 10.
const MENU_LIMITS aTargetCourseLineLimits[] = {{U_NONE, 0.0f, 3600.0f, 10.0f}};

std::atomic<BOOLEAN> s_bAISMenusRegistered{FALSE};

}  // namespace

void T_NAV_vSetupAISMenuItems() {
  auto* pTab = const_cast<MENU_NAME>(&T_STARTUP_PHRASES::PHRASE_Accessories);
  (void)U_MENU_bRegisterMainSubMenu(&AIS, pTab, MENU_AIS, s_apAis, s_apAis, nullptr, 1, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSelectorMenu(&Track_Target, &AIS, nullptr, MENU_AIS_TRACK_OPTION, KEY_SAIS, 2,
                                            NAV_TEXT::apOffOn, NAV_TEXT::au32OffOn, M_BASIC);
  (void)U_MENU_bRegisterSubMenuActionMenu(&CPA_Limits, &AIS, nullptr, MENU_AIS_CPA_LIMIT, T_NAV_vAisCPALimit, FALSE,
                                          M_BASIC);
  (void)U_MENU_bRegisterSubMenuActionMenu(&Target_List, &AIS, nullptr, MENU_AIS_TARGET_LIST, T_NAV_vAisTargetList,
                                          FALSE, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSliderMenu(&Target_Course_Line, &AIS, nullptr, MENU_AIS_COURSE_LINE, KEY_STCL,
                                          aTargetCourseLineLimits, &NAV_TEXT::Off, &time_60_00, nullptr, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSelectorMenu(&MMSI_Label, &AIS, nullptr, MENU_AIS_LABEL_OPTION, KEY_SLBL, 2,
                                            NAV_TEXT::apHiddenVisible, NAV_TEXT::au32OffOn, M_BASIC);
  T_CHART_INFO_vAddNearestTargetVessel();
  T_RADAR_vSetAisConnected(TRUE);
  s_bAISMenusRegistered.store(TRUE);
}

BOOLEAN T_NAV_bAISMenusRegistered() { return s_bAISMenusRegistered.load(); }

void T_NAV_vAisTargetList() {
  if (T_NAV_vAisTargetListSetup()) {
    nav_db::vGoodClick();
  } else {
    nav_db::vBadClick();
  }
}

void T_NAV_vAisCPALimit() {
  T_NAV_EDIT_vAisLimitsSetUp();
  nav_db::vGoodClick();
}

float T_NAV_vGetTargetBearing(U32 Navigation_target) {
  POINT ptFix{};
  if (!nav_db::bFix(&ptFix)) return 0.0f;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const ROUTE* pRoute = T_NAV_pGetCurrentRoute();
  if (Navigation_target >= T_NAV_TWR_u32RoutePoints(pRoute)) return 0.0f;
  const WAYPOINT* p = T_NAV_pGetWaypoint(pRoute->anWaypoint[Navigation_target]);
  if (p == nullptr || p->u8Status == WAYPOINT_STATUS_FREE) return 0.0f;
  double d = 0.0;
  if (NV_bIsError(nv_RouteAngle(&ptFix, &p->pt, &d))) return 0.0f;
  return static_cast<float>(d);
}

void T_NAV_AIS_MENU_vTestReset() {
  s_bAISMenusRegistered.store(FALSE);
  T_RADAR_vSetAisConnected(FALSE);
}
