// The manager target links the manager, the navigation database and the
// drawing primitives; what they call of the navigation task, the chart view,
// the information task, the menu task and the instruments is stood in here:
// nothing navigates, marks, exports or notes anything. The pop-up chart only
// checks that its list of items ends within the preview's bounds.
#include <cstdlib>

#include "chart/t_chart_popup.h"
#include "chart/t_chart_task.h"
#include "chart/u_chart_generic.h"
#include "instruments/ais/ais_manager.h"
#include "instruments/ais/t_nmea_ais.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_goto.h"
#include "nav/t_nav_infobox.h"
#include "nav/t_nav_mark.h"
#include "nav/t_nav_mob.h"
#include "nav/t_nav_notice.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_target.h"
#include "nav/t_nav_travel.h"
#include "nav/t_nav_wakeline_menu.h"
#include "navscreens/t_nav_group_state.h"
#include "ui/g_string.h"
#include "ui/t_info.h"
#include "ui/t_info_int.h"
#include "ui/t_menu.h"
#include "ui/t_view.h"
#include "ui/u_menu_controls.h"
#include "ui/u_view.h"

void T_CHART_vDrawChartInPopupWindow(BITMAP*, WINDOW_SPECIFICATION*, const POINT* pCenter, const U16* pu16Items) {
  if (pCenter == nullptr || pu16Items == nullptr) abort();
  for (U32 i = 0; pu16Items[i] != NAV_NO_ID; ++i) {
    if (i >= NAV_GROUP_LIST_MAX) abort();  // the preview's list is not ended
  }
}
void T_CHART_vEnableChartInPopupWindow(BOOLEAN) {}
void T_CHART_vReRenderAll() {}
BOOLEAN T_INFO_bBlinkState() { return FALSE; }
const char* T_INFO_pcText(const char* const* ppcPhrase, U32 nLang) {
  return ppcPhrase != nullptr ? ppcPhrase[nLang % NUMBER_OF_LANGUAGES] : "";
}
S32 T_INFO_s32Width(const FONT_DEF* pFont, const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(pFont, pc)); }
void T_MENU_vUpdateActivateMenu(ACTIVE_MENU) {}
void T_NAV_INFOBOX_vGetPivoraActiveStr(char* pacStr, U8*, BOOLEAN) {
  if (pacStr != nullptr) pacStr[0] = '\0';
}
BOOLEAN T_NAV_PIVORA_bIsWakelineUnderNavigation(U32) { return FALSE; }
// The chart cursor holds no Wakeline.
U32 T_NAV_nCursorWakeline() { return NAV_NO_ID; }
void T_NAV_vUpdateCursorWakeline(U32) {}
BOOLEAN T_NAV_bIsMOBInProgress() { return FALSE; }
BOOLEAN T_NAV_bIsRouteActive(U32) { return FALSE; }
void T_NAV_vDeleteAllNavData() {}
void T_NAV_vExportAllNavData() {}
void T_NAV_vExportSelectNavData() {}
BOOLEAN T_NAV_vGetPosBeforeMark(POINT*) { return FALSE; }
void T_NAV_vGoToWaypoint(U32) {}
void T_NAV_vHandleMark() {}
void T_NAV_vHandleNamedMarkWithoutUpdatingPos(const char*, U8, POINT*, BOOLEAN* pbMarkValid) {
  if (pbMarkValid != nullptr) *pbMarkValid = FALSE;
}
void T_NAV_vSetNavUIError(const PHRASE*) {}
void T_NAV_vSetNavUINoteWithTimeout(const PHRASE*, const char*, S32, BOOLEAN) {}
void T_NAV_vStartBusy() {}
void T_NAV_vStopBusy() {}
void T_NAV_vTravelSelectedRoute(U32, U32, BOOLEAN) {}
U32 T_NMEA_u32GetAisNumOfTargets() { return 0; }
// The AIS screens: an empty pool, no boat position, no menus to remove.
int T_NMEA_s32GetAisIndex(ULONG) { return -1; }
const char* GetRegInfoFromMMSI(ULONG) { return ""; }
BOOLEAN T_NAV_bBoatAndHeading(POINT*, float*) { return FALSE; }
void T_NAV_vPlaceCursor(const POINT*, float, POINT) {}
void T_NAV_vMakeCursorActive() {}
void T_MENU_vRemoveMenus() {}
void T_INFO_vDrawText(BITMAP*, S32, S32, const char* const*, const FONT_DEF*, U32) {}
// No lake chart: the lake list is empty.
S32 U_CHART_GENERIC_nLakeListGetNumberOfRecords() { return 0; }
BOOLEAN U_CHART_GENERIC_bLakeListIsRecordValid(U32) { return FALSE; }
const char* U_CHART_GENERIC_pcLakeListGetName(U32) { return ""; }
double U_CHART_GENERIC_fLakeListGetLatitude(U32) { return 0.0; }
double U_CHART_GENERIC_fLakeListGetLongitude(U32) { return 0.0; }
BOOLEAN U_CHART_GENERIC_bLakeListIsHiDef(U32) { return FALSE; }
const char* U_CHART_GENERIC_pcLakeListGetHiDefCode() { return ""; }
const char* U_CHART_GENERIC_pcLakeListGetInfo1(U32) { return ""; }
const char* U_CHART_GENERIC_pcLakeListGetInfo2(U32) { return ""; }
S32 U_CHART_GENERIC_fLakeListGetChartScale(U32) { return 0; }
void T_NAV_vCursorToWaypoint(U32) {}
void T_NAV_vGridWaypoint(U32) {}
void T_NAV_vTargetWaypoint(U32) {}
void T_VIEW_vRequestExpeditedViewUpdate() {}
// The pickers' sort box is not drawn: the target never opens a picker.
void U_MENU_vDrawControlSelectionBox(BITMAP*, POINT, U8, const M_SELECTION_BOX_PARAMETERS*, U32, U32, COLOR) {}
// No view task: the manager's layer is drawn by the target itself.
BOOLEAN U_VIEW_bRegisterLayer(DRAW_FUNCTION*, LAYER_ID, LAYER_ID, U32, FOURCHARID, BOOLEAN, VIEW_PHRASE, VIEW_PHRASE,
                              VIEW_PHRASE) {
  return FALSE;
}
// The route leg list's measures (the navigation core's cursor module is not linked).
double T_NAV_dCourseBetweenPoints(const POINT*, const POINT*) { return 0.0; }
float T_NAV_fDistanceBetweenPoints(const POINT*, const POINT*) { return 0.0f; }
