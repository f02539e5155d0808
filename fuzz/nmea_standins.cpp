// Stand-ins of the NMEA task's neighbours for the fuzz targets that run its
// modules: the channel task, the menus, the info layers, the waypoint store,
// the AIS pool's collision maths and the network address are not there, so
// what the modules would send or register goes nowhere.
#include "instruments/ais/ais_manager.h"
#include "instruments/ais/t_nmea_ais.h"
#include "instruments/t_nmea.h"
#include "instruments/t_nmea_diag.h"
#include "instruments/t_uart.h"
#include "instruments/u_uart.h"
#include "nav/t_nav_ais_menu.h"
#include "navdb/t_nav_twr.h"
#include "ui/t_info.h"
#include "ui/t_menu.h"
#include "ui/u_alarm.h"
#include "ui/u_menu.h"

// The channel task is not here: what the receiver would be sent is dropped.
BOOLEAN U_UART_bTransmitData(U8, const char*, int) { return TRUE; }
BOOLEAN U_UART_bChangeBaudRate(U8, U32) { return TRUE; }
BOOLEAN U_UART_bReleaseChannel(U8, BOOLEAN) { return TRUE; }
QUEUE T_UART_nGetQueue(U8, BOOLEAN) { return -1; }
// Nor are the menus, the info layers and the waypoint store: a heading
// sensor's menus and the route sentences' names go nowhere.
BOOLEAN U_MENU_bRegisterTab(MENU_NAME, TAB_PRIORITY, const ICON*, MENU_USER_LEVEL) { return FALSE; }
BOOLEAN U_MENU_bRegisterMainActionMenu(MENU_NAME, MENU_NAME, MENU_PRIORITY, MENU_FUNCTION, BOOLEAN, MENU_USER_LEVEL) {
  return FALSE;
}
BOOLEAN U_MENU_bRegisterMainSelectorMenu(MENU_NAME, MENU_NAME, MENU_PRIORITY, FOURCHARID, U32, const MENU_NAME*,
                                         const U32*, MENU_USER_LEVEL) {
  return FALSE;
}
BOOLEAN U_MENU_bRegisterMainSliderMenu(MENU_NAME, MENU_NAME, MENU_PRIORITY, FOURCHARID, const MENU_LIMITS*, MENU_NAME,
                                       MENU_NAME, MENU_NAME, MENU_USER_LEVEL) {
  return FALSE;
}
BOOLEAN U_MENU_bUnregisterMainMenuItem(MENU_NAME, MENU_NAME) { return FALSE; }
void T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(BITMAP*, WINDOW_SPECIFICATION*) {}
void T_NMEA_vDrawDiagnosticView(BITMAP*, WINDOW_SPECIFICATION*) {}
BOOLEAN T_INFO_bFCIDNonZero(FOURCHARID) { return FALSE; }
BOOLEAN U_ALARM_bRemovePeer(const GMSG_ADDRESS*) { return FALSE; }
void T_NAV_vCopyWaypointName(U16, char* sName, U32 nLimit) {
  if (nLimit > 0) sName[0] = '\0';
}
void T_NAV_vCopyWaypointPoint(U16, POINT*) {}
// The NMEA task's AIS pool without the collision maths, which read no text:
// sentences still go through the decoder.
namespace {
AISPOOL s_FuzzAisPool;
}  // namespace
void T_NMEA_vInitAisPool() { (void)ais_InitStruct(&s_FuzzAisPool); }
U32 T_NMEA_u32DecodeAis(char* pSentence, U32 u32Port, U32 u32Time, UINT* pnTarget) {
  if (s_FuzzAisPool.NumOfTargets == AIS_POOL_SIZE) T_NMEA_vInitAisPool();
  U32 c = 0, n = 0;
  return ais_DecodeVDM(&s_FuzzAisPool, &c, &n, pSentence, &u32Time, u32Port, pnTarget);
}
void T_NMEA_vAisCalculateCollisionValue() {}
void T_NMEA_vAisCalculateTargetCollisionValue(UINT) {}
// Nor is the AIS menu the first AIS sentence asks for.
void T_NAV_vSetupAISMenuItems() {}
// Nor is the network: no address, so the NMEA service is never registered.
BOOLEAN T_ETHERNET_bIsAddressReady() { return FALSE; }
