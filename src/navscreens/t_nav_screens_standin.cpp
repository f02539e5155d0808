// STAND-IN management-screen services; see the header.
#include "navscreens/t_nav_screens_standin.h"

#include "generated/g_mutexes.h"
#include "generated/phrases/g_phrases_t_nav_screens_standin_phrases.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_standin_log.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_note.h"
#include "runtime/l_mutex.h"

namespace {
using namespace T_NAV_SCREENS_STANDIN_PHRASES;
}  // namespace

void T_NAV_EDIT_vCurrentTrackAppearanceSetup() { T_NAV_STANDIN_vNote("T_NAV_EDIT_vCurrentTrackAppearanceSetup"); }
void T_NAV_EDIT_vTrackDefaultsSetup() { T_NAV_STANDIN_vNote("T_NAV_EDIT_vTrackDefaultsSetup"); }

BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(U16 u16Id) {
  T_NAV_STANDIN_vNotef("T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup", "%u", u16Id);
  BOOLEAN bInUse = FALSE;
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    bInUse = T_NAV_pGetCurrentRoute()->nCount != 0 && T_NAV_bWaypointUsedInRoute(u16Id, T_NAV_pGetCurrentRoute());
  }
  if (bInUse) {
    T_NAV_vSetNavUINote(&s_aInUse, nullptr, FALSE);
    nav_db::vBadClick();
    return FALSE;
  }
  return TRUE;
}
BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup(U16 u16Route) {
  T_NAV_STANDIN_vNotef("T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup", "%u", u16Route);
  return TRUE;
}
