// The navigation store of the manager benchmarks: opened once per process in
// a temporary folder, in the point-of-sale state that keeps the tables off
// the flash files, and the waypoint records the scenes fill it with.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "generated/keys/g_keys_nav.h"
#include "navdb/t_nav_twr.h"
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

}  // namespace bench_nav
