// STAND-IN navigation-core parts; see the header.
#include "nav/t_nav_parts_standin.h"

#include <atomic>

#include "nav/t_nav_standin_log.h"

namespace {
std::atomic<BOOLEAN> s_bContourPick{FALSE};
}

void T_NAV_vUpdateCursorWakeline(U32 u32Wakeline) {
  T_NAV_STANDIN_vNotef("T_NAV_vUpdateCursorWakeline", "%u", u32Wakeline);
  (void)H_DATABASE_bUpdateValueU32(MAKE_FCID("ICIT"), u32Wakeline, P_NORMAL);
}
void T_NAV_vGoToCursorWakeline_NavToStart() { T_NAV_STANDIN_vNote("T_NAV_vGoToCursorWakeline_NavToStart"); }
void T_NAV_vGoToCursorWakeline_NavToEnd() { T_NAV_STANDIN_vNote("T_NAV_vGoToCursorWakeline_NavToEnd"); }

BOOLEAN T_NAV_bPickContourUnderCursor() {
  T_NAV_STANDIN_vNote("T_NAV_bPickContourUnderCursor");
  return s_bContourPick;
}
void T_NAV_vClearContour() { T_NAV_STANDIN_vNote("T_NAV_vClearContour"); }
void T_NAV_vHandleGoTo_ShowFollowContour() { T_NAV_STANDIN_vNote("T_NAV_vHandleGoTo_ShowFollowContour"); }
void T_NAV_vStandInSetContourPick(BOOLEAN bFound) { s_bContourPick = bFound; }
