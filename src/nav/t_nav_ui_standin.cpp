// Stand-in: the destination text reads the navigation database and the
// autopilot's stand-in.
#include "nav/t_nav_ui_standin.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "autopilot/u_pivora_standin.h"
#include "nav/t_nav_panes.h"
#include "nav/t_nav_phrases.h"
#include "nav/t_nav_settings.h"
#include "ui/u_menu.h"
#include "navdb/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "ui/g_icon.h"

void T_NAV_INFOBOX_vGetPivoraActiveStr(char* pacStr, U8* pu8WayPtIcon, BOOLEAN) {
  if (pacStr == nullptr) return;
  pacStr[0] = '\0';
  constexpr U32 NO_WAYPOINT = 0xFFFF;
  U32 u32Waypoint = NO_WAYPOINT;
  U32 u32Navigating = 0;
  U32 u32Mode = 0;
  if (H_DATABASE_bFetchU32(MAKE_FCID("INIP"), &u32Navigating) && u32Navigating != 0) {
    if (!H_DATABASE_bFetchU32(MAKE_FCID("IDWP"), &u32Waypoint)) u32Waypoint = NO_WAYPOINT;
  } else if (H_DATABASE_bFetchU32(MAKE_FCID("KVMD"), &u32Mode)) {
    if (u32Mode == 1 || u32Mode == 2 || u32Mode == 9) {
      char ac[13] = {};
      T_PIVORA_vGetActiveStr(ac);  // 12 characters, not terminated when full
      std::memcpy(pacStr, ac, sizeof ac);
    } else if (u32Mode == 3) {
      u32Waypoint = T_PIVORA_u16GetHoldfastIndex();
    }
  }
  if (u32Waypoint == NO_WAYPOINT) return;
  T_NAV_vCopyWaypointName(T_NAV_TWR_u16IdFromU32(u32Waypoint), pacStr, 13);
  if (pu8WayPtIcon != nullptr) {
    WAYPOINT w{};
    T_NAV_vCopyWaypoint(T_NAV_TWR_u16IdFromU32(u32Waypoint), &w);
    *pu8WayPtIcon = w.u8Icon;
  }
}

