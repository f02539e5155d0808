// The navigation store of the manager benchmarks: opened once per process in
// a temporary folder, in the point-of-sale state that keeps the tables off
// the flash files, the waypoint records the scenes fill it with and the
// scene of a shared group of waypoints beside a second, empty group.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <span>

#include "generated/keys/g_keys_nav.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_init.h"
#include "navdb/t_nav_twr_route.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"

namespace bench_nav {

inline void vOpenStore() {
  static const bool s_bOnce = [] {
    char ac[] = "/tmp/tolvex-bench-XXXXXX";
    const char* pc = mkdtemp(ac);
    setenv("TOLVEX_CWD", pc, 1);
    std::atexit([] { (void)rmdir(getenv("TOLVEX_CWD")); });
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    (void)H_DATABASE_bUpdateEverythingU32(KEY_CCST, STATE_POINT_OF_SALE, P_NORMAL, D_UNSIGNED32, nullptr,
                                          DB_NEVER_TIMES_OUT);
    return true;
  }();
  (void)s_bOnce;
}

// A saved waypoint "WP<i>" on a diagonal line, each with its own icon,
// depth and date.
inline WAYPOINT sWaypoint(U32 i, BOOLEAN bNotShared) {
  WAYPOINT w{};
  w.u8Status = WAYPOINT_STATUS_SAVED;
  w.bWpNotShared = bNotShared;
  w.u8Icon = static_cast<U8>(i % 72);
  w.u16Depth = static_cast<U16>(i);
  w.u32DateTime = 1600000000u + i;
  w.pt = POINT{1000000 + static_cast<S32>(i) * 37, 5000000 - static_cast<S32>(i) * 53};
  snprintf(w.sName, sizeof w.sName, "WP%04u", i);
  return w;
}

// The groups of sGroupScene.
struct GROUP_SCENE {
  U16 u16Root;
  U16 u16Shared;
  U16 u16Other;
};

// Fresh tables: the root holding the shared group pcShared, linked to one
// saved waypoint sWaypoint(i, FALSE) for each entry of au16Waypoints (which
// receives their ids), and after it the empty group pcOther, locked when
// bOtherLocked.
inline GROUP_SCENE sGroupScene(const char* pcShared, const char* pcOther, BOOLEAN bOtherLocked,
                               std::span<U16> au16Waypoints) {
  vOpenStore();
  T_NAV_TWR_vTestReset();
  T_NAV_TWR_vStatisticWaypointStore(FALSE);
  T_NAV_TWR_vStatisticRouteStore(FALSE);
  (void)T_NAV_GROUP_DATA_bBuildRootGroup();
  GROUP_SCENE scene{};
  scene.u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
  GROUP_HEADER s = T_NAV_GROUP_DATA_sMakeHeader(FALSE, scene.u16Root, pcShared);
  scene.u16Shared = T_NAV_GROUP_DATA_nNewGroup(&s);
  (void)T_NAV_GROUP_DATA_bAddLink(scene.u16Root, scene.u16Shared);
  GROUP_HEADER o = T_NAV_GROUP_DATA_sMakeHeader(bOtherLocked, scene.u16Root, pcOther);
  scene.u16Other = T_NAV_GROUP_DATA_nNewGroup(&o);
  (void)T_NAV_GROUP_DATA_bAddLink(scene.u16Root, scene.u16Other);
  for (size_t i = 0; i < au16Waypoints.size(); ++i) {
    WAYPOINT w = sWaypoint(static_cast<U32>(i), FALSE);
    au16Waypoints[i] = T_NAV_nAddWaypoint(&w, FALSE);
  }
  (void)T_NAV_GROUP_DATA_bAddLinks(scene.u16Shared, au16Waypoints.data(), static_cast<U32>(au16Waypoints.size()));
  return scene;
}

}  // namespace bench_nav
