// libFuzzer target: random bytes through the NMEA receive state machine of a
// serial port (text, UBX and SiRF framing, and the dispatch of every
// sentence found), and the same bytes as a forwarded sentence (checked, then
// dispatched on the network port) and as a sentence handed straight to the
// dispatcher on the NMEA 2000 port. The first byte picks the system state.
// Nothing may read or write outside its buffers or end the process.
#include <cstring>
#include <vector>

#include "instruments/ais/ais_manager.h"
#include "instruments/ais/t_nmea_ais.h"
#include "instruments/t_nmea.h"
#include "instruments/t_nmea_diag.h"
#include "instruments/t_nmea_supervise.h"
#include "instruments/t_uart.h"
#include "instruments/u_uart.h"
#include "nav/t_nav_ais_menu.h"
#include "navdb/t_nav_twr.h"
#include "ui/t_info.h"
#include "ui/u_alarm.h"
#include "ui/t_menu.h"
#include "ui/u_menu.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"

// The channel task is not here: what the receiver would be sent is dropped.
BOOLEAN U_UART_bTransmitData(U8, const char*, int) { return TRUE; }
BOOLEAN U_UART_bChangeBaudRate(U8, U32) { return TRUE; }
BOOLEAN U_UART_bReleaseChannel(U8, BOOLEAN) { return TRUE; }
QUEUE T_UART_nGetQueue(U8, BOOLEAN) { return -1; }
// Nor are the menus, the info layers and the waypoint store: a heading
// sensor's menus and the route sentences' names go nowhere.
const char* const PHRASE_MENU_SETUP[MENU_NUM_LANGUAGES] = {};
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

namespace {

constexpr U32 s_au32States[] = {STATE_NORMAL_RUN, STATE_SIMULATION, STATE_POINT_OF_SALE, STATE_PLAYBACK};

// Commands to a receiver pause between sentences; here nobody listens.
void vNoPause(TICKS) {}

bool bInit() {
  T_NMEA_vSetPauseHook(vNoPause);
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  T_NMEA_vResetState();
  (void)H_DATABASE_bUpdateEverythingS32(MAKE_FCID("SDTM"), 22, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingBoolean(MAKE_FCID("SAIS"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingBoolean(MAKE_FCID("SCCG"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  for (GPS_SOURCE_ID e : {ID_EXTERNAL_GPS, ID_NETWORK_GPS, ID_NMEA2K_GPS, ID_EXTERNAL_AIS}) (void)T_NMEA_pInitPortInfo(e);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool s_bInit = bInit();
  (void)s_bInit;
  if (size == 0) return 0;
  T_NMEA_vSetSystemState(s_au32States[data[0] % 4]);
  NMEA_PORT_INFO* pSerial = T_NMEA_pGetPortInfo(data[0] & 0x10 ? PORT_EXTERNAL_AIS : PORT_EXTERNAL_GPS);
  for (size_t i = 1; i < size; ++i) {
    // Now and then a receive-status flag, as a device reports an error.
    const U16 u16Status = (data[0] & 0x20) != 0 && data[i] == 0x7E ? 0x0100 : 0;
    T_NMEA_vReceiveElement(pSerial, static_cast<U16>(data[i] | u16Status));
  }
  std::vector<char> text(data + 1, data + size);
  text.push_back('\0');
  char acChecked[NMEA_FRAME_SIZE];
  if (T_NMEA_bCheckForwardedSentence(text.data(), acChecked, sizeof acChecked)) {
    T_NMEA_vParseSentence(acChecked, T_NMEA_pGetPortInfo(PORT_NETWORK_GPS));
  }
  T_NMEA_vParseSentence(text.data(), T_NMEA_pGetPortInfo(PORT_NMEA2K_GPS));
  return 0;
}
