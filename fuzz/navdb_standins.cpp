// The navigation database calls the navigation core, its screens, the chart
// library and the interface, none of which the navigation targets link. Their
// stand-ins here do nothing and hold nothing: a unit with no route being
// followed, no track being recorded, no menus and no screen. Icons are 16
// pixels square for the declutter tables.
#include <atomic>

#include "chartlib/nv_distn.h"
#include "chartlib/nv_conv.h"
#include "instruments/ais/t_nmea_ais.h"
#include "nav/t_nav.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_end.h"
#include "nav/t_nav_icons.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_route_menu.h"
#include "nav/t_nav_target.h"
#include "nav/t_nav_track.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_export.h"
#include "navscreens/t_nav_group_group.h"
#include "platform/t_mmc.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/u_convert.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

__attribute__((weak)) void T_NAV_ALARM_vSetNavUIRawNote(const char*) {}
__attribute__((weak)) void T_NAV_GROUP_vUpdateGroupNameCounter() {}
// The manager's screen is not part of this target: its refreshes and its
// return to browsing do nothing.
__attribute__((weak)) void T_NAV_GROUP_vRefreshDirectory() {}
__attribute__((weak)) void T_NAV_GROUP_vRefreshData() {}
__attribute__((weak)) void T_NAV_GROUP_vReturnToBrowseState() {}
__attribute__((weak)) void T_NAV_vSetNavUINote(const PHRASE*, const char*, BOOLEAN) {}
__attribute__((weak)) void T_NAV_CONF_vSetup(const char*, NAV_CONF_ACTION, NAV_CONF_ACTION) {}
__attribute__((weak)) ROUTE* T_NAV_pGetCurrentRoute() {
  static ROUTE s_route{};
  return &s_route;
}
__attribute__((weak)) TRACK* T_NAV_pGetCurrentTrackPtr() {
  static TRACK s_track{};
  return &s_track;
}
__attribute__((weak)) void T_NAV_vActivateUpdateHideStatus() {}
__attribute__((weak)) BOOLEAN T_NAV_bIsBusyNotice() { return FALSE; }
__attribute__((weak)) void T_NAV_vSetBusyNotice(BOOLEAN) {}
__attribute__((weak)) void T_NAV_vDeleteRouteMenuInExpressMenu(ROUTE*) {}
__attribute__((weak)) void T_NAV_vRemoveGridNow() {}
__attribute__((weak)) void T_NAV_vRemoveTargetNow() {}
__attribute__((weak)) void T_NAV_vUnregister_Last_Saved_Route_Menu() {}
__attribute__((weak)) void T_NAV_vUnregister_Last_Waypoint_Menu() {}
__attribute__((weak)) void T_NAV_vUpdateCurrentRouteArray(U32) {}
__attribute__((weak)) void T_NAV_vUpdateCursorToWaypointMenuRegistration() {}
__attribute__((weak)) void T_NAV_vUpdateCursorWaypoint(U32) {}
__attribute__((weak)) BOOLEAN T_NMEA_bScanAisPoints(S32, ais_DeviceInfo**) { return FALSE; }
__attribute__((weak)) BOOLEAN U_KEYBOARD_bRegisterKeys(MBOX, U32, KEY_STATE, BOOLEAN, BOOLEAN, CURSOR_MODE,
                                                       KEY_USAGE) {
  return FALSE;
}
__attribute__((weak)) BOOLEAN U_KEYBOARD_bUnregisterKeys(MBOX, U32) { return FALSE; }
__attribute__((weak)) BOOLEAN U_VIEW_bUnRegisterLayer(LAYER_ID) { return FALSE; }
__attribute__((weak)) char* T_MMC_pcDeviceMakeDirectory(const char* const*, const U32*) { return nullptr; }
__attribute__((weak)) double dConvertFromInternal(double dValue, DATA_TYPE, UNIT_TYPE) { return dValue; }
__attribute__((weak)) double dConvertToInternal(double dValue, DATA_TYPE, UNIT_TYPE) { return dValue; }
__attribute__((weak)) ERRORCODE nv_CalcDistance(const POSITION*, const POSITION*, double, double* nm) {
  *nm = 0.0;
  return 0;
}
__attribute__((weak)) ERRORCODE nv_DegrToMeter(const POSITION*, POINT* m) {
  *m = POINT{};
  return 0;
}
__attribute__((weak)) ERRORCODE nv_MeterToDegr(const POINT*, POSITION* deg) {
  *deg = POSITION{};
  return 0;
}
__attribute__((weak)) ERRORCODE nv_RouteAngle(const POINT*, const POINT*, double* angle) {
  *angle = 0.0;
  return 0;
}
__attribute__((weak)) U32 G_ICON_u32GetWidth(const ICON*) { return 16; }
__attribute__((weak)) U32 G_ICON_u32GetHeight(const ICON*) { return 16; }
__attribute__((weak)) extern const ICON* const g_NAV_Icons_Large[NAV_ICON_COUNT] = {};
__attribute__((weak)) std::atomic<const FONT_DEF*> std_11x14_font_def_ptr{nullptr};
// No manager selection waits for the card.
__attribute__((weak)) SELECT_EXPORT_DATA* T_NAV_GROUP_vExportSelectedDataItems(SELECT_EXPORT_DATA* pSelect) {
  if (pSelect != nullptr) pSelect->SelectedExportCount = 0;
  return pSelect;
}
