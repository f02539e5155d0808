// Waypoint and Wakeline navigation from the manager; see the header.
#include "navscreens/t_nav_group_navigate.h"

#include "autopilot/t_nav_pivora_standin.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_goto.h"
#include "nav/t_nav_target.h"
#include "navdb/t_nav_twr_records.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/h_key.h"
#include "runtime/l_mutex.h"
#include "ui/u_view.h"

namespace {

// The highlighted row's id when it names a waypoint (own or another
// unit's), else 0xFFFF.
U16 u16HighlightedWaypoint() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = T_NAV_GROUP_u16HighlightedId();
  return T_NAV_TWR_bIsWaypointId(id) ? id : NAV_NO_ID;
}

// The chart view, unless it is up already or the view is not known.
void vShowChart() {
  S32 s32View = 0;
  if (H_KEY_bFetch(KEY_CVEW, &s32View) && s32View != CHART_VIEW_PRIORITY) {
    H_KEY_vSetAt(KEY_CVEW, CHART_VIEW_PRIORITY, P_NORMAL);
  }
}

void vOnWaypoint(void (*pfAction)(U32 nIndex), BOOLEAN bShowChart) {
  const U16 id = u16HighlightedWaypoint();
  if (id == NAV_NO_ID) return;
  pfAction(id);
  T_NAV_GROUP_vExitMainWindow();
  if (bShowChart) vShowChart();
}

void vOnWakeline(BOOLEAN bToStart) {
  U16 id = NAV_NO_ID;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    id = T_NAV_GROUP_u16HighlightedId();
    if (T_NAV_GROUP_eItemKind(id) != NAV_ITEM_WAKELINE) return;
  }
  U_PIVORA_vFollowWakeline(T_NAV_TWR_u32WakelineIndex(id), bToStart);
  T_NAV_GROUP_vExitMainWindow();
  vShowChart();
}

}  // namespace

void T_NAV_GROUP_vWaypointGoTo(U32) { vOnWaypoint(T_NAV_vGoToWaypoint, FALSE); }
void T_NAV_GROUP_vWaypointTarget(U32) { vOnWaypoint(T_NAV_vTargetWaypoint, FALSE); }
void T_NAV_GROUP_vWaypointGrid(U32) { vOnWaypoint(T_NAV_vGridWaypoint, FALSE); }
void T_NAV_GROUP_vWaypointCursorTo(U32) { vOnWaypoint(T_NAV_vCursorToWaypoint, TRUE); }
void T_NAV_GROUP_vNavToWakelineStart(U32) { vOnWakeline(TRUE); }
void T_NAV_GROUP_vNavToWakelineEnd(U32) { vOnWakeline(FALSE); }
