// The reset of the navigation actions' state; see the header.
#include "nav/t_nav_contour.h"
#include "nav/t_nav_pivora.h"
#include "nav/t_nav_wakeline_menu.h"
#include "nav/t_nav_actions.h"

#include "nav/t_nav_conf.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_goto.h"
#include "nav/t_nav_keys.h"
#include "linkbox/t_nav_linkbox_standin.h"
#include "nav/t_nav_mob.h"
#include "nav/t_nav_notice.h"
#include "nav/t_nav_preview.h"
#include "nav/t_nav_route_menu.h"
#include "nav/t_nav_sim.h"
#include "radar/t_radar_view.h"

void T_NAV_ACTIONS_vTestReset() {
  // Questions the actions queued (their blocks go back before the pools reset).
  T_NAV_CONF_vReset(P_NORMAL);
  T_NAV_vResetMOB();
  T_NAV_KEYS_vTestReset();
  T_NAV_CURSOR_MENU_vTestReset();
  T_NAV_ROUTE_MENU_vTestReset();
  T_NAV_GOTO_vTestReset();
  T_NAV_SIM_vTestReset();
  T_NAV_NOTICE_vTestReset();
  T_NAV_PREVIEW_vTestReset();
  T_GATEWAY_NAV_vStandInSetParticipating(FALSE);
  T_NAV_PIVORA_vTestReset();
  T_NAV_CONTOUR_vTestReset();
  T_NAV_WAKELINE_MENU_vTestReset();
}
