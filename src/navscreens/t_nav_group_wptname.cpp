// The default waypoint name; see the header.
#include "navscreens/t_nav_group_wptname.h"

#include <cstdio>

#include "generated/keys/g_keys_navdb.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_records.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/h_database.h"

namespace {

// "WP" and nine digits fill the 11 characters of a name.
constexpr S64 NAME_NUMBER_MAX = 999999999;

char* pcTakeName(char* pcBuffer, size_t nBuffer) {
  const S32 s32Number = T_NAV_GROUP_s32NextNameNumber(T_NAV_s32GetMaxWayPointCounter());
  T_NAV_GROUP_rState().s_s32OldWaypointCount2Name = s32Number - 1;
  snprintf(pcBuffer, nBuffer, "WP%03d", static_cast<int>(s32Number));
  (void)H_DATABASE_bUpdateEverythingS32(KEY_SWID, s32Number, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  return pcBuffer;
}

}  // namespace

S32 T_NAV_GROUP_s32NextNameNumber(S32 s32Counter) {
  const S64 s64Next = static_cast<S64>(s32Counter) + 1;
  return (s64Next < 1 || s64Next > NAME_NUMBER_MAX) ? 1 : static_cast<S32>(s64Next);
}

char* T_NAV_GROUP_pGetDefaultWaypointName() {
  static char s_acName[sizeof(WAYPOINT::sName)];
  return pcTakeName(s_acName, sizeof s_acName);
}

char* T_NAV_GROUP_pGetDefaultWaypointNameForUNICODE() {
  static char s_acName[sizeof(WAYPOINT::sName)];
  return pcTakeName(s_acName, sizeof s_acName);
}
