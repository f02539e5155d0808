// The navigation task: start-up, the loop over its six semaphores, the
// mailbox commands and the order of the one-second work. The work itself
// lives in the modules it calls.
#include "nav/t_nav.h"

#include <atomic>
#include <initializer_list>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_ais_menu.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_contour.h"
#include "nav/t_nav_pivora.h"
#include "nav/t_nav_goto.h"
#include "nav/t_nav_gps.h"
#include "nav/t_nav_keys.h"
#include "nav/t_nav_mob.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_settings.h"
#include "nav/t_nav_share.h"
#include "nav/t_nav_sim.h"
#include "navscreens/t_nav_edit_wpt.h"
#include "nav/t_nav_track.h"
#include "nav/t_nav_track_cache.h"
#include "nav/t_nav_update.h"
#include "chart/t_nav_chart_standin.h"
#include "nav/t_nav_end.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_standin_log.h"
#include "nav/u_nav_track.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_note.h"
#include "navscreens/t_nav_group_state.h"
#include "network/t_ethernet_sources.h"
#include "platform/u_reset.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/runtime_error.h"
#include "runtime/system_state.h"
#include "runtime/u_gmsg.h"
#include "runtime/l_testreset.h"

namespace {

constexpr const char* SOURCE_NAME = "./Working/SOURCE/t_nav";
constexpr TICKS HIDE_STATUS_FIRST_MS = 500;
constexpr TICKS HIDE_STATUS_EVERY_MS = 5000;
constexpr TICKS AUTOZOOM_RESTORE_MS = 5000;

constexpr SEMA s_aWaitList[] = {SEMA_MBOX_NAV,          SEMA_TIMER_NAV,           SEMA_TIMER_WAYPOINT_TIMER,
                                SEMA_KEYBOARD_LONG_GOTO, SEMA_GPS_DETECTED,        SEMA_NAVI_AUTOZOOM_RESTORE,
                                0};

// Single words read by other tasks without a lock.
std::atomic<BOOLEAN> s_b_GPSDetected{FALSE};
std::atomic<BOOLEAN> s_bUpdateHideStatus{FALSE};
std::atomic<BOOLEAN> s_bProcessingData{FALSE};
std::atomic<BOOLEAN> bRegistered{FALSE};
std::atomic<S32> s_nOffsetWklnTimeout{0};

TIMER_INFO* s_clkAutoZoom = nullptr;
TIMER_INFO* s_pUpdateHideStatusTimer = nullptr;

std::atomic<TIMER_INFO* (*)()> s_pfAllocate{L_TIMER_Allocate};
std::atomic<BOOLEAN (*)()> s_pfAddressReady{T_ETHERNET_bIsAddressReady};

[[noreturn]] void vFatal(U32 u32Line, const char* pcText) {
  ERROR_error(SOURCE_NAME, u32Line, pcText);
  U_RESET_vReset();
}

void vUpdate(FOURCHARID id, U32 u32Value, DATA_TYPE eType, U32 u32TimeOut = 0) {
  (void)H_DATABASE_bUpdateEverythingU32(id, u32Value, P_NORMAL, eType, nullptr, u32TimeOut);
}

void vUpdateFloat(FOURCHARID id, float fValue, DATA_TYPE eType, U32 u32TimeOut = 0) {
  (void)H_DATABASE_bUpdateEverythingFloat(id, fValue, P_NORMAL, eType, nullptr, u32TimeOut);
}

void vSubscribe(FOURCHARID key, BOOLEAN bUpdated = FALSE) {
  (void)H_DATABASE_bRegisterForDataWithConditions(key, M_NAV, TRUE, FALSE, bUpdated);
}

// Registration with the GMSG task for waypoint sharing, once the unit's
// address is ready; never undone.
}  // namespace

void T_NAV_vTryRegisterWithGmsg() {
  if (bRegistered || !s_pfAddressReady.load()()) return;
  if (!U_GMSG_bRegisterMailbox(M_NAV, RES_NAV, SEMA_GMSG_NAV, s_NAV_MsgMapInfo, NAV_SHARE_PORT)) return;
  T_NAV_SHARE_vStart();
  bRegistered = TRUE;
}

namespace {

void vStartUp() {
  // A start again in the same process (tests) keeps the task's timers.
  if (s_clkAutoZoom == nullptr) s_clkAutoZoom = s_pfAllocate.load()();
  if (H_DATABASE_bUpdateEverythingU32(KEY_TNAV, static_cast<U32>(M_NAV), P_NORMAL, D_MAILBOX, nullptr, 0)) {
    vFatal(__LINE__, "Somebody else registered the Nav Task Mailbox");
  }
  T_NAV_vSetDistTraveled(-1.0f);
  T_NAV_vSetNavStartTime(0);
  s_bUpdateHideStatus = TRUE;
  if (s_pUpdateHideStatusTimer == nullptr) s_pUpdateHideStatusTimer = s_pfAllocate.load()();
  if (s_pUpdateHideStatusTimer == nullptr) {
    vFatal(__LINE__, "Could allocate waypoint management hide status timer");
  }
  vUpdateFloat(KEY_IDST, 0.0f, D_DISTANCE);
  vUpdate(KEY_IETM, 0, D_TIME);
  vSubscribe(KEY_KVNE);
  vSubscribe(KEY_SCLO);
  vUpdateFloat(KEY_KVOT, 0.0f, D_DISTANCE, 1);
  vUpdateFloat(KEY_KVID, 0.0f, D_FLOAT);
  vUpdateFloat(KEY_KVIO, 0.0f, D_DISTANCE);
  T_NAV_vSetDefaultSettings(FALSE);
  T_NAV_ALARM_vInit();
  vSubscribe(KEY_IERD);
  T_NAV_vTryRegisterWithGmsg();
  for (FOURCHARID key : std::initializer_list<FOURCHARID>{KEY_CVEW, KEY_CNDA, KEY_CVAS, KEY_SCCP, KEY_SNTN,
                         KEY_CCST, KEY_IPEN, KEY_IPPB, KEY_SPCO}) {
    vSubscribe(key);
  }
  const struct {
    FOURCHARID key;
    BOOLEAN b;
  } aInitial[] = {{KEY_CCNC, FALSE},
                  {KEY_SCTV, TRUE},
                  {KEY_IARO, FALSE},
                  {KEY_IARA, TRUE},
                  {KEY_IAZR, TRUE}};
  for (const auto& i : aInitial) {
    (void)H_DATABASE_bUpdateEverythingBoolean(i.key, i.b, P_NORMAL, D_UNKNOWN, nullptr, 0);
  }
  (void)H_DATABASE_bUpdateValueBoolean(KEY_KZHD, FALSE, P_NORMAL);
  vSubscribe(KEY_SNLF);
  BOOLEAN bLinkBox = FALSE, bValid = FALSE;
  if (H_DATABASE_bFetchBoolean(KEY_SNLF, &bLinkBox, &bValid) && bValid && bLinkBox) {
    T_NAV_EDIT_vUpdateWyptStateTable();
  }
  vSubscribe(KEY_SNHL);
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    U_NAV_vClearTrack(&T_NAV_pGetCurrentTrackPtr()->sHeader);
    ROUTE* pRoute = T_NAV_pGetCurrentRoute();
    *pRoute = ROUTE{};
    pRoute->bRtNotShared = 1;
    T_NAV_vInitTracksWaypointsRoutes();
  }
  for (FOURCHARID key : std::initializer_list<FOURCHARID>{KEY_CLWC, KEY_CLRT}) vSubscribe(key, TRUE);
  (void)H_DATABASE_bUpdateValueS32(KEY_CCRT, -1, P_NORMAL);
  for (FOURCHARID key : std::initializer_list<FOURCHARID>{KEY_CCRT, KEY_IRT0, KEY_IRT1, KEY_IRT2, KEY_IRT3,
                         KEY_IRT4}) {
    vSubscribe(key, TRUE);
  }
}

bool bSimulating() {
  U32 u32State = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_CCST, &u32State, &bValid) || !bValid) return false;
  return u32State == STATE_SIMULATION || u32State == STATE_POINT_OF_SALE;
}

void vRunSystem() {
  T_NAV_GOTO_vRegisterMenus();
  if (bSimulating()) T_NAV_vInitSimulation();
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    T_NAV_NVRAM_vScanCurrentTrack(T_NAV_pGetCurrentTrackPtr());
  }
  T_NAV_TWR_vInitialScan();
  (void)L_TIMER_Start(s_pUpdateHideStatusTimer, HIDE_STATUS_FIRST_MS, HIDE_STATUS_EVERY_MS,
                      SEMA_TIMER_WAYPOINT_TIMER);
}

void vResetPos() {
  T_NAV_vSetDefaultSettings(TRUE);
  if (!bSimulating()) return;
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    U_NAV_vClearTrack(&T_NAV_pGetCurrentTrackPtr()->sHeader);
    T_NAV_vInitTracksWaypointsRoutes();
  }
  T_NAV_vInitSimulation();
  T_NAV_SIM_vRestartCourse();
}

void vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_SHUTDOWN:
      T_NAV_GROUP_vShutdown();
      T_NAV_vUnregisterForAllNetworkData();
      break;
    case CMD_ID_NEW_DATA: T_NAV_vHandleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(pMsg)); break;
    case CMD_ID_RESET_POS: vResetPos(); break;
    case CMD_ID_KEY_CHANGE: T_NAV_vHandleKeys(reinterpret_cast<MSG_KEY_CHANGE*>(pMsg)); break;
    case CMD_ID_RUN_SYSTEM: vRunSystem(); break;
    case CMD_ID_NAV_PIVORA: T_NAV_vHandlePivoraMessage(pMsg); break;
    case CMD_ID_GMSG_RECEIVE: (void)U_GMSG_bHandleReceive(reinterpret_cast<MSG_GMSG_RECEIVE*>(pMsg)); break;
    case CMD_ID_GMSG_DISCONNECT:
    case CMD_ID_SERVER_MONITOR_TIMEOUT:
      T_NAV_SHARE_vForgetDestination(&reinterpret_cast<MSG_GMSG_DISCONNECT*>(pMsg)->Address);
      break;
    case CMD_ID_NETWORK_REGISTER_4DATA: T_NAV_vHandleNetworkRegister4Data(pMsg); break;
    case CMD_ID_NAV_SHARE_SEND: T_NAV_SHARE_vSendChange(pMsg); break;
    default: break;
  }
}

void vOneSecond() {
  T_NAV_vHandleUpdateNAVUITimer();
  T_NAV_vHandleUpdateTimer();
  // A changed contour offset goes to the autopilot when its countdown ends.
  S32 n = s_nOffsetWklnTimeout;
  if (n >= 1) {
    s_nOffsetWklnTimeout = n - 1;
    if (n == 1) T_NAV_CONTOUR_vSendOffsetTrack();
  }
}

}  // namespace

void T_NAV_vMain() {
  vStartUp();
  for (;;) {
    T_NAV_vTryRegisterWithGmsg();
    switch (L_SEMA_WaitMultiple(s_aWaitList)) {
      case SEMA_MBOX_NAV:
        while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_NAV))) {
          vHandleMessage(pMsg);
          H_MEMORY_vDumpMail(&pMsg->msghdr);
        }
        break;
      case SEMA_TIMER_NAV: vOneSecond(); break;
      case SEMA_TIMER_WAYPOINT_TIMER:
        if (s_bUpdateHideStatus.exchange(FALSE)) T_NAV_GROUP_vCheckWaypointInVisibleGroup();
        break;
      case SEMA_KEYBOARD_LONG_GOTO:
        if (!T_NAV_bIsMOBInProgress()) T_NAV_vStartMOB();
        break;
      case SEMA_GPS_DETECTED:
        s_b_GPSDetected = TRUE;
        T_NAV_vHandleGPSDetected();
        break;
      case SEMA_NAVI_AUTOZOOM_RESTORE:
        if (s_clkAutoZoom != nullptr) (void)H_DATABASE_bUpdateValueBoolean(KEY_IAZR, TRUE, P_NORMAL);
        break;
      default: L_TASK_vExitIfTerminated(); break;
    }
  }
}

void T_NAV_vStartAutoZoomRestore() {
  if (s_clkAutoZoom != nullptr) (void)L_TIMER_Start(s_clkAutoZoom, AUTOZOOM_RESTORE_MS, 0, SEMA_NAVI_AUTOZOOM_RESTORE);
}

BOOLEAN T_NAV_bGPSDetected() { return s_b_GPSDetected; }
void T_NAV_vActivateUpdateHideStatus() { s_bUpdateHideStatus = TRUE; }
void T_NAV_vSetOffsetWklnTimeout(S32 s32Seconds) { s_nOffsetWklnTimeout = s32Seconds; }
BOOLEAN T_NAV_bIsBusyNotice() { return s_bProcessingData; }
void T_NAV_vSetBusyNotice(BOOLEAN bBusy) { s_bProcessingData = bBusy; }
void T_NAV_vRefreshBusy() {}

int T_NAV_iProximitySortBoat(const void* a, const void* b) {
  const float fa = static_cast<const NAV_PROXIMITY_ITEM*>(a)->fDistBoat;
  const float fb = static_cast<const NAV_PROXIMITY_ITEM*>(b)->fDistBoat;
  return fa == fb ? 0 : (fa < fb ? -1 : 1);
}

int T_NAV_iProximitySortCenter(const void* a, const void* b) {
  const float fa = static_cast<const NAV_PROXIMITY_ITEM*>(a)->fDistCenter;
  const float fb = static_cast<const NAV_PROXIMITY_ITEM*>(b)->fDistCenter;
  return fa == fb ? 0 : (fa < fb ? -1 : 1);
}

T_NAV_TASK_STATE T_NAV_sTaskState() {
  return T_NAV_TASK_STATE{s_b_GPSDetected,          bRegistered,           s_bUpdateHideStatus,
                          T_NAV_bRouteHasChanged(), T_NAV_fDistTraveled(), T_NAV_u32NavStartTime(),
                          s_nOffsetWklnTimeout};
}

void T_NAV_vTestReset() {
  s_clkAutoZoom = nullptr;
  s_pUpdateHideStatusTimer = nullptr;
  s_b_GPSDetected = FALSE;
  bRegistered = FALSE;
  s_nOffsetWklnTimeout = 0;
  T_NAV_AIS_MENU_vTestReset();
  T_NAV_GPS_vTestReset();
  T_NAV_ROUTE_vReset();
  T_NAV_TRACK_vReset();
  T_NAV_SETTINGS_vTestReset();
  T_NAV_vSetEndNavigationComplete(nullptr);
  T_NAV_vSetZoomKeyDownTime(0);
  T_NAV_ALARM_vReset();
  T_NAV_STANDIN_vReset();
  T_NAV_PIVORA_vStandInReset();
  T_NAV_EDIT_vTestReset();
  T_NAV_ACTIONS_vTestReset();
  T_NAV_SHARE_vTestReset();
  T_NAV_TRACK_CACHE_vTestReset();
}
TEST_RESET(TEST_RESET_INSTRUMENTS + 3, T_NAV_vTestReset);

TIMER_INFO* T_NAV_pAllocateTimer() { return s_pfAllocate.load()(); }

void T_NAV_vSetTimerAllocator(TIMER_INFO* (*pfAllocate)()) {
  s_pfAllocate = pfAllocate != nullptr ? pfAllocate : L_TIMER_Allocate;
}

void T_NAV_vSetAddressReadyCheck(BOOLEAN (*pfReady)()) {
  s_pfAddressReady = pfReady != nullptr ? pfReady : T_ETHERNET_bIsAddressReady;
}
