// STAND-IN navigation-core parts; see the header.
#include "nav/t_nav_parts_standin.h"

#include "nav/t_nav_standin_log.h"

void T_NAV_vUpdateCursorWakeline(U32 u32Wakeline) {
  T_NAV_STANDIN_vNotef("T_NAV_vUpdateCursorWakeline", "%u", u32Wakeline);
  (void)H_DATABASE_bUpdateValueU32(MAKE_FCID("ICIT"), u32Wakeline, P_NORMAL);
}
void T_NAV_vDropSnapshotThumbnailPreview() { T_NAV_STANDIN_vNote("T_NAV_vDropSnapshotThumbnailPreview"); }
void T_NAV_vRegisterWaypointAndRouteMenuItems() { T_NAV_STANDIN_vNote("T_NAV_vRegisterWaypointAndRouteMenuItems"); }
void T_NAV_vSelectLakeListToCursorTo() { T_NAV_STANDIN_vNote("T_NAV_vSelectLakeListToCursorTo"); }
void T_NAV_vRegister_Routes_Under_Cursor_Menu(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, U32 u32Slot, S32 s32Route) {
  T_NAV_STANDIN_vNotef("T_NAV_vRegister_Routes_Under_Cursor_Menu", "%d %d %u %d", eView, eSplit, u32Slot, s32Route);
}
void T_NAV_vUnregister_Routes_Under_Cursor_Menu(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, S32 s32Slot) {
  T_NAV_STANDIN_vNotef("T_NAV_vUnregister_Routes_Under_Cursor_Menu", "%d %d %d", eView, eSplit, s32Slot);
}
void T_NAV_vUpdateBoatPosition() { T_NAV_STANDIN_vNote("T_NAV_vUpdateBoatPosition"); }
void T_NAV_vSetBoatSimulationStartPosition() { T_NAV_STANDIN_vNote("T_NAV_vSetBoatSimulationStartPosition"); }
void T_NAV_vReverseRoute() { T_NAV_STANDIN_vNote("T_NAV_vReverseRoute"); }
void T_NAV_vTravelForward() { T_NAV_STANDIN_vNote("T_NAV_vTravelForward"); }
void T_NAV_vTravelReverse() { T_NAV_STANDIN_vNote("T_NAV_vTravelReverse"); }
void T_NAV_vEditLastSavedRoute() { T_NAV_STANDIN_vNote("T_NAV_vEditLastSavedRoute"); }
void T_NAV_vEditLastWaypoint() { T_NAV_STANDIN_vNote("T_NAV_vEditLastWaypoint"); }
void T_NAV_vDeleteLastWaypoint() { T_NAV_STANDIN_vNote("T_NAV_vDeleteLastWaypoint"); }
void T_NAV_vGoToLastWaypoint() { T_NAV_STANDIN_vNote("T_NAV_vGoToLastWaypoint"); }
void T_NAV_vTargetLastWaypoint() { T_NAV_STANDIN_vNote("T_NAV_vTargetLastWaypoint"); }
void T_NAV_vGridLastWaypoint() { T_NAV_STANDIN_vNote("T_NAV_vGridLastWaypoint"); }
void T_NAV_vHoldfastLastWaypoint() { T_NAV_STANDIN_vNote("T_NAV_vHoldfastLastWaypoint"); }
