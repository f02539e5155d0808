// Ping task. Thread: task 12 (PINGTASK), one step above its table priority.
// It waits on its mailbox semaphore 47 and on 126, which every put into Q_PING
// signals: mail is drained message by message (settings changes, run-system,
// reset to defaults, the GMSG messages of the sonar service, lost peers),
// and a free descriptor runs one ping cycle (t_n_ping_cycle.cpp). Mail is
// handled between cycles, so a cycle always sees one consistent set of
// settings; messages are released as they are handled and nothing is
// answered beyond the acknowledgement of a waiting sender. The task alone
// talks to the coprocessor. RES_SONAR_SHARE is held while the system state,
// the beam selection, the view and the source states change, since the
// network ping reception task and the unit network read and change them too.
// After CMD_ID_SHUTDOWN the task only releases the mail that still arrives.
#include <cstring>
#include <new>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_queues.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "network/t_ethernet_sources.h"
#include "network/u_networkdest.h"
#include "network/u_server_monitor.h"
#include "platform/h_coproc.h"
#include "platform/t_mmc_playback.h"
#include "platform/t_startup.h"
#include "platform/u_reset.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/runtime_error.h"
#include "sonar/t_n_ping_controls.h"
#include "sonar/t_n_ping_int.h"
#include "sonar/t_n_ping_net.h"
#include "sonar/t_net_ping_receive.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/s_transducer_enable.h"
#include "sonar_view/t_n_history.h"
#include "sonar_view/t_n_history_upkeep.h"

PING_MODULE_STATE g_sPing;

namespace {

constexpr TICKS TSMG_POLL_MS = 5;
constexpr TICKS CCST_POLL_MS = 1;
constexpr S32 PRIORITY_STEP = 5;
constexpr U32 MONITOR_TIMEOUT_MS = 60000;
constexpr U32 SEND_TIMEOUT_MS = 500;
constexpr PRIORITY CONSUMER_PRIORITY = 3;
constexpr U32 IDENTITY_MASK = 0x00FFFFFFu;
constexpr const char* MONITOR_USER_NAME = "T_N_PING";

bool bSimulationState(SYSTEM_STATE e) { return e == STATE_SIMULATION || e == STATE_POINT_OF_SALE; }

void vWriteZeroDepth(FOURCHARID id) {
  (void)H_DATABASE_bUpdateEverythingFloat(id, 0.0f, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_TIMES_OUT);
}

// ---- settings changes ----

void vDeepWaterSearch() {
  U_PING_vSetDeepWaterMode(TRUE);
  U_PING_vSetDepthKnownCnt(0);
}

void vOnSystemState(const MESSAGE_NEW_DATA& m) {
  const auto eState = static_cast<SYSTEM_STATE>(m.dbValue.s32Val);
  {
    L_MUTEX_GUARD guard(RES_SONAR_SHARE);
    vUpdateSystemState(eState);
    g_sPing.bSystemPinging.store(bShouldSystemPing());
    g_sPing.bBurnInMode = eState == STATE_BURN_IN ? TRUE : FALSE;
  }
  if (!bSimulationState(eState)) return;
  g_sPing.bSystemPinging.store(bShouldSystemPing());
  U32 u32Transducer = 0;
  if (H_DATABASE_bFetchU32(KEY_SSTS, &u32Transducer)) g_sPing.db_TransducerSelect.store(u32Transducer);
  (void)H_DATABASE_bUpdateValueU32(KEY_ITXD, 1, P_NORMAL);
  (void)T_N_PING_vSwitchToLocalSonar(SONAR_SOURCE_2D);
  (void)T_N_PING_vSwitchToLocalSonar(SONAR_SOURCE_PK);
}

// The selected transducer's settings: which sources it offers, which of them
// this unit pings, and its clients told of the change.
void vOnTransducer(const MESSAGE_NEW_DATA& m) {
  const U32 u32New = m.dbValue.u32Val;
  {
    L_MUTEX_GUARD guard(RES_SONAR_SHARE);
    U32 u32Detected = 0;
    U32 u32Offered = 0;
    if (!H_DATABASE_bFetchU32(KEY_ITXD, &u32Detected) || u32Detected == 0xFFFFFFFFu || u32Detected == 0) {
      g_sPing.db_TransducerSelect.store(0);
    } else {
      g_sPing.db_TransducerSelect.store(u32New);
      u32Offered = S_TRANSDUCER_u32GetSonarSources(static_cast<U8>(u32New));
    }
    const U32 u32Transducer = g_sPing.db_TransducerSelect.load();
    U32 u32State = 0;
    while (!H_DATABASE_bFetchU32(KEY_CCST, &u32State)) L_CLOCK_Sleep(CCST_POLL_MS);
    const bool bSimulation = bSimulationState(static_cast<SYSTEM_STATE>(u32State));
    if (bSimulation) {
      const U32 u32Sources = S_TRANSDUCER_u32GetSonarSources(static_cast<U8>(u32New == 0 ? 15 : u32New));
      (void)H_DATABASE_bUpdateValueU32(SOURCE_TRANSDUCER_KEY[SONAR_SOURCE_2D], (u32Sources & 1u) ? u32Transducer : 0,
                                       P_NORMAL);
      (void)H_DATABASE_bUpdateValueU32(SOURCE_TRANSDUCER_KEY[SONAR_SOURCE_PK], (u32Sources & 2u) ? u32Transducer : 0,
                                       P_NORMAL);
    } else {
      const bool bDetected = T_STARTUP_bIsSonarTransducerDetected() != FALSE;
      for (U16 i = SONAR_SOURCE_2D; i <= SONAR_SOURCE_FK; ++i) {
        if (U_PING_eGetNetworkClientState(i) != NETWORK_CLIENT_STATE_LOCAL) continue;
        const U32 u32Value = (u32Offered & (1u << i)) != 0 && bDetected ? u32Transducer : 0;
        (void)H_DATABASE_bUpdateValueU32(SOURCE_TRANSDUCER_KEY[i], u32Value, P_NORMAL);
        if (i != SONAR_SOURCE_2D && u32Value != 0) vMenuSideScanFrequency(u32Value);
      }
      (void)H_DATABASE_bUpdateValueU32(SOURCE_TRANSDUCER_KEY[SONAR_SOURCE_ORB], u32Transducer, P_NORMAL);
    }
    U32 au32Element[SONAR_SOURCE_COUNT];
    for (U32 i = 0; i < SONAR_SOURCE_COUNT; ++i) au32Element[i] = u32Offered & (1u << i);
    const U32 u32Network = g_sPing.u32NetworkPingMask.load();
    if (u32Network != 0) {
      for (U32 i = 0; i < SONAR_SOURCE_ORB; ++i)
        if (u32Network & (1u << i)) au32Element[i] = 0;
      au32Element[SONAR_SOURCE_ORB] = 0;
    }
    if (!bSimulation) {
      U32 u32Mac = 0;
      BOOLEAN bValid = FALSE;
      if (H_DATABASE_bFetchU32(KEY_SMAC, &u32Mac, &bValid) && bValid) {
        // A source stays this unit's only while its sonar is this unit's.
        for (U32 i = 0; i < SONAR_SOURCE_ORB; ++i)
          if (g_sPing.au32SonarSourceMAC[i].load() != (u32Mac & IDENTITY_MASK)) au32Element[i] = 0;
      }
      T_N_PING_vSetPingBitMask(au32Element[0], au32Element[1], au32Element[2], au32Element[3]);
    }
    T_N_PING_vSendTransducerChange();
  }
  DB_DATA_TYPE beam, frequency;
  BOOLEAN bBeamValid = FALSE, bFrequencyValid = FALSE;
  if (!H_DATABASE_bFetch(KEY_SSSV, &beam, &bBeamValid, nullptr) || !bBeamValid ||
      !H_DATABASE_bFetch(KEY_SSSF, &frequency, &bFrequencyValid, nullptr) || !bFrequencyValid) {
    return;
  }
  const FOURCHARID f = frequency.u32Val;
  switch (u32New) {
    case 1:
    case 4:
    case 11:
    case 12:
    case 13:
    case 14:
      if (beam.u32Val > 4) (void)H_DATABASE_bUpdateValueU32(KEY_SSSV, 1, P_NORMAL);
      break;
    case 2:
    case 3:
    case 9:
      if (f != KEY_SSF4) (void)H_DATABASE_bUpdateValueU32(KEY_SSSF, KEY_SSF4, P_NORMAL);
      break;
    case 5:
      if (f != KEY_SSF4 && f != KEY_SSF3) (void)H_DATABASE_bUpdateValueU32(KEY_SSSF, KEY_SSF4, P_NORMAL);
      break;
    case 10:
    case 15:
    case 17:
    case 18:
      if (f != KEY_SSF5 && f != KEY_SSF4) (void)H_DATABASE_bUpdateValueU32(KEY_SSSF, KEY_SSF4, P_NORMAL);
      break;
    default:
      break;
  }
}

void vOnSonarEnable(const MESSAGE_NEW_DATA& m) {
  const BOOLEAN bOn = m.dbValue.u32Val != 0 ? TRUE : FALSE;
  g_sPing.bSonarEnabled.store(bOn);
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  const SYSTEM_STATE eState = U_PING_eGetSystemState();
  if (eState == 0) return;
  if (bOn) {
    if (g_sPing.s32LocalPingMaskSonarOff != 0) {
      if (bSimulationState(eState)) {
        log_me("System State SIM or POS DO NOT zero ELPM\n");
      } else if (g_sPing.s32LocalPingMaskSonarOff != -1) {
        (void)H_DATABASE_bUpdateValueU32(KEY_ELPM, static_cast<U32>(g_sPing.s32LocalPingMaskSonarOff), P_NORMAL);
      }
    }
    vPerformNullPing();
  } else {
    g_sPing.s32LocalPingMaskSonarOff = static_cast<S32>(H_KEY_tStored(KEY_ELPM, 0));
    (void)H_DATABASE_bUpdateValueU32(KEY_ELPM, 0, P_NORMAL);
  }
  T_N_PING_vSetSonarViewEnable();
}

void vOnBeamSelect(const MESSAGE_NEW_DATA& m) {
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  U_PING_vSetBeamSelected(static_cast<BEAM>(m.dbValue.u32Val));
  const BEAM b = U_PING_beamGetBeamSelected();
  if (g_sPing.u32WaterType == 1 && (b == BEAM_LF || b == BEAM_COMPOSITE_DOWN)) vDeepWaterSearch();
}

void vOnView(const MESSAGE_NEW_DATA& m) {
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  U_PING_vSetCurrentView(static_cast<LAYER_ID>(m.dbValue.s32Val));
  if (m.dbValue.s32Val == SONAR_DUAL_BEAM_VIEW_PRIORITY && g_sPing.u32WaterType == 1 &&
      U_PING_beamGetBeamSelected() == BEAM_200) {
    vDeepWaterSearch();
  }
}

void vOnWaterType(const MESSAGE_NEW_DATA& m) {
  g_sPing.u32WaterType = m.dbValue.u32Val & 0xFFFF;
  if (g_sPing.u32WaterType == 1) vDeepWaterSearch();
}

void vOnLowerRange(const MESSAGE_NEW_DATA& m) {
  g_sPing.bAutoDepthRange = T_N_PING_bAutoDepthRange(m.dbValue.fVal, g_sPing.unitsDepth);
}

void vOnMaximumDepth(const MESSAGE_NEW_DATA& m) {
  const float fTwoFeet = static_cast<float>(dConvertToInternal(2.0, D_DEPTH, U_FEET));
  g_sPing.db_MaximumDepthToPing = m.dbValue.fVal < fTwoFeet ? 0.0f : m.dbValue.fVal;
}

void vOnDepthUnits(const MESSAGE_NEW_DATA& m) { g_sPing.unitsDepth = static_cast<UNIT_TYPE>(m.dbValue.s32Val); }
void vOnCycles(const MESSAGE_NEW_DATA& m) { g_sPing.db_u32TransmitCycles = m.dbValue.u32Val; }
void vOnPower(const MESSAGE_NEW_DATA& m) { g_sPing.db_u32TransmitPower = m.dbValue.u32Val; }
void vOnDelayAfterLF(const MESSAGE_NEW_DATA& m) { g_sPing.u32DelayAfterLFBeamMS = m.dbValue.u32Val; }
void vOnPingRate(const MESSAGE_NEW_DATA& m) { g_sPing.u32MaxPingsPerSecond = m.dbValue.u32Val; }
void vOnJigging(const MESSAGE_NEW_DATA& m) { g_sPing.bJiggingModeOn = m.dbValue.u32Val != 0 ? TRUE : FALSE; }
void vOnTvgView(const MESSAGE_NEW_DATA& m) { g_sPing.bSelectTvgView = m.dbValue.u32Val != 0 ? TRUE : FALSE; }

void vOnLocalMask(const MESSAGE_NEW_DATA& m) {
  g_sPing.u32LocalPingMask.store(m.dbValue.u32Val);
  g_sPing.bPingMaskChanged = TRUE;
  log_me("[%d]: t_n_ping.c - ELPM = %d\n", __LINE__, m.dbValue.u32Val);
}

void vOnClientMask(const MESSAGE_NEW_DATA& m) {
  g_sPing.u32ClientPingMask.store(m.dbValue.u32Val);
  g_sPing.bPingMaskChanged = TRUE;
  log_me("[%d]: t_n_ping.c - ECPM = %d\n", __LINE__, m.dbValue.u32Val);
}

void vOnNetworkMask(const MESSAGE_NEW_DATA& m) {
  g_sPing.u32NetworkPingMask.store(m.dbValue.u32Val);
  log_me("[%d]: t_n_ping.c - ENPM = %d\n", __LINE__, m.dbValue.u32Val);
}

void vOnRecording(const MESSAGE_NEW_DATA& m) {
  g_sPing.bRecordingActive = m.dbValue.u32Val != 0 ? TRUE : FALSE;
  if (g_sPing.bRecordingActive) g_sPing.u32TimeStampOfLastPing = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

void vOnPlaybackMode(const MESSAGE_NEW_DATA& m) {
  const U32 u32Mode = m.dbValue.u32Val;
  if (u32Mode == g_sPing.u32PlaybackMode.load()) return;
  auto* pMsg = static_cast<MSG_NEW_PLAYBACK_STATE*>(H_MEMORY_pvMalloc(sizeof(MSG_NEW_PLAYBACK_STATE)));
  pMsg->header.Cmd = CMD_ID_NEW_PLAYBACK_STATE;
  pMsg->u32PlaybackMode = u32Mode;
  (void)L_MBOX_Send(M_PROCESS, pMsg, CONSUMER_PRIORITY, 0);
  const BOOLEAN bReverse = T_N_HISTORY_bReverseScrollForMode(u32Mode, g_sPing.bReverseScroll);
  g_sPing.u32PlaybackMode.store(u32Mode);
  // A change of direction makes the reader seek back to the pings on screen.
  if (bReverse != g_sPing.bReverseScroll && u32Mode != PLAYBACK_MODE_END_FILL) g_sPing.bNeedSeekPing.store(TRUE);
  g_sPing.bReverseScroll = bReverse;
  g_sPing.bSystemPinging.store(bShouldSystemPing());
}

struct NEW_DATA_HANDLER {
  FOURCHARID id;
  void (*pfHandle)(const MESSAGE_NEW_DATA& m);
};

// Keys the task follows; others it is subscribed to (SSCL, SJIG, SSES and
// the controls' keys) change nothing here.
constexpr NEW_DATA_HANDLER s_aNewDataHandlers[] = {
    {KEY_CCST, vOnSystemState}, {KEY_SSTS, vOnTransducer},  {KEY_SSEN, vOnSonarEnable}, {KEY_SSSV, vOnBeamSelect},
    {KEY_CVEW, vOnView},        {KEY_YSWA, vOnWaterType},   {KEY_YSLD, vOnLowerRange},  {KEY_SSMD, vOnMaximumDepth},
    {KEY_SUDP, vOnDepthUnits},  {KEY_SSTC, vOnCycles},      {KEY_SSTP, vOnPower},       {KEY_SLFD, vOnDelayAfterLF},
    {KEY_SRPS, vOnPingRate},    {KEY_YJIG, vOnJigging},     {KEY_STVG, vOnTvgView},     {KEY_ELPM, vOnLocalMask},
    {KEY_ECPM, vOnClientMask},  {KEY_ENPM, vOnNetworkMask}, {KEY_CSRE, vOnRecording},   {KEY_CPSP, vOnPlaybackMode},
};

// ---- network ----

void T_N_PING_SetupNetworkInterface() {
  (void)U_GMSG_bRegisterMailbox(M_PING, RES_PING, SEMA_GMSG_PING, T_N_PING_pServiceMap(), SONAR_SERVICE_PORT);
  g_sPing.networkDestinations = U_NETWORKDEST_pvNew();
  for (U16 i = SONAR_SOURCE_2D; i <= SONAR_SOURCE_PK; ++i) {
    const SERVER_MOINITOR_HANDLE_TYPE h = U_SERVER_MONITOR_u32Allocate();
    U_SERVER_MONITOR_vSetUserName(h, MONITOR_USER_NAME);
    U_SERVER_MONITOR_vSetMailbox(h, M_PING);
    U_SERVER_MONITOR_vSetTimeoutInterval(h, MONITOR_TIMEOUT_MS);
    U_PING_vSetServerMonitorHandle(h, i);
  }
  T_ETHERNET_vGetMulticastIpAddress(SONAR_SOURCE_2D, &g_sPing.u32Sonar2DMulticastIpAddress);
  T_ETHERNET_vGetMulticastIpAddress(SONAR_SOURCE_PK, &g_sPing.u32SonarPKMulticastIpAddress);
  g_sPing.bNetworkSetUp = TRUE;
}

BOOLEAN T_N_PING_bIsLocalSonarInUse() {
  U32 u32Index = 0;
  if (U_NETWORKDEST_gapNext(g_sPing.networkDestinations, &u32Index, nullptr) != nullptr) return TRUE;
  for (U16 i = 0; i < SONAR_SOURCE_COUNT; ++i)
    if (U_PING_eGetNetworkClientState(i) == NETWORK_CLIENT_STATE_LOCAL) return TRUE;
  return FALSE;
}

// This unit as a client of other units' sonar withdraws from all of them.
void vUnregisterFromServers() {
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  for (U16 i = 0; i < SONAR_SOURCE_COUNT; ++i) {
    GMSG_ADDRESS ServerAddress;
    U_PING_vGetServerAddress(&ServerAddress, i);
    (void)T_N_PING_vUnregisterForNetworkData(ServerAddress.u.Socket.u32Address, ServerAddress.u.Socket.u32Port, i);
  }
}

void vDropAllClients() {
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  for (sonarRegisteredClientNode*& pHead : g_sPing.sonarSourcesArray) U_PING_vAllDeleteClientNodes(&pHead);
}

void vReleaseTimer() {
  if (g_sPing.pTimer == nullptr) return;
  (void)L_TIMER_Stop(g_sPing.pTimer);
  (void)L_TIMER_Release(g_sPing.pTimer);
  g_sPing.pTimer = nullptr;
}

}  // namespace

void vUpdateSystemState(SYSTEM_STATE eNewState) {
  const SYSTEM_STATE eOld = U_PING_eGetSystemState();
  if (eNewState == eOld) return;
  bool bOtherState = false;
  if (eOld == STATE_PLAYBACK) {
    (void)T_MMC_bOpenPlaybackFile(FALSE, nullptr);
    if (eNewState == STATE_NORMAL_RUN) {
      T_MMC_vCleanupDatabaseAfterPlayback();
      bOtherState = true;
    }
  }
  if (!bOtherState && bSimulationState(eNewState)) {
    g_sPing.bSimulateCoprocessor.store(TRUE);
    H_COPROC_vSimulate(TRUE);
    U_PING_vSetPlayback(FALSE);
    g_sPing.bNeedSeekPing.store(FALSE);
    g_sPing.bReverseScroll = FALSE;
    T_N_PING_vSetSonarViewEnable();
    vWriteZeroDepth(KEY_IDE2);
    vWriteZeroDepth(KEY_IDE8);
  } else if (!bOtherState && eNewState == STATE_PLAYBACK) {
    g_sPing.bSimulateCoprocessor.store(FALSE);
    H_COPROC_vSimulate(FALSE);
    U_PING_vSetPlayback(TRUE);
    g_sPing.bNeedSeekPing.store(FALSE);
    g_sPing.bReverseScroll = FALSE;
    T_N_PING_vSetSonarViewEnable();
    g_sPing.u32TimeOfNextRecordedPing.store(0);
    vWriteZeroDepth(KEY_IDE2);
    vWriteZeroDepth(KEY_IDE8);
    vUpdateReadBeamPinging(BEAM_LF, TRUE, FALSE);
  } else {
    g_sPing.bSimulateCoprocessor.store(FALSE);
    H_COPROC_vSimulate(FALSE);
    U_PING_vSetPlayback(FALSE);
    g_sPing.bNeedSeekPing.store(FALSE);
    g_sPing.bReverseScroll = FALSE;
    T_N_PING_vSetSonarViewEnable();
    T_N_HISTORY_vEnableShortTransmit(TRUE);
  }
  U_PING_vSetSystemState(eNewState);
}

void vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
  if (pMsg == nullptr) return;
  for (const NEW_DATA_HANDLER& h : s_aNewDataHandlers) {
    if (h.id == pMsg->FourCharId) {
      h.pfHandle(*pMsg);
      return;
    }
  }
}

void T_N_PING_vSendTransducerChange() {
  const U32 u32Transducer = g_sPing.db_TransducerSelect.load();
  sonarTransducerChangeType body{S_TRANSDUCER_u32GetBeamsForTransducer(static_cast<U8>(u32Transducer)),
                                 u32Transducer};
  for (sonarRegisteredClientNode* pHead : g_sPing.sonarSourcesArray) {
    for (sonarRegisteredClientNode* p = pHead; p != nullptr; p = p->next) {
      GMSG_ADDRESS client;
      GMSG_vMakeSocketAddress(&client, p->u32ClientAddress, SONAR_SERVICE_PORT);
      const BOOLEAN bSent = U_GMSG_bSendMsgNoWaitAsync(M_PING, &client, GMSG_ID_SONAR_TRANSDUCER_CHANGE,
                                                       &DT_SONAR_TRANSDUCER_CHANGE, &body, 0, SEND_TIMEOUT_MS);
      T_N_PING_vCountClientSend(p->u32ClientAddress, bSent, "T_N_PING_vSendTransducerChange");
    }
  }
}

void vRegisterFcidsOfInterest() {
  for (const FCID_TRANSLATE_TYPE& row : s_fcidTranslateTable) {
    (void)H_DATABASE_bRegisterForDataWithConditions(row.fcidUIControl, M_PING, TRUE, FALSE, FALSE);
    (void)H_DATABASE_bRegisterForDataWithConditions(row.fcidSavedSetting, M_PING, TRUE, FALSE, FALSE);
  }
}

void T_N_PING_vRunSystem() {
  U32 u32State = 0;
  if (H_DATABASE_bFetchU32(KEY_CCST, &u32State)) {
    L_MUTEX_GUARD guard(RES_SONAR_SHARE);
    vUpdateSystemState(static_cast<SYSTEM_STATE>(u32State));
    g_sPing.bSystemPinging.store(bShouldSystemPing());
    g_sPing.bBurnInMode = u32State == STATE_BURN_IN ? TRUE : FALSE;
  }
  if (g_sPing.bSystemPinging.load()) {
    // A first read starts the coprocessor cycling.
    H_COPROC_vInitialize();
    if (gpu8NonCachedDataBlock != nullptr) {
      memset(gpu8NonCachedDataBlock, 0, MULTI_TX_SIZE);
      (void)H_COPROC_u32Transfer(gpu8NonCachedDataBlock, H_COPROC_BLOCK_SIZE, RECEIVE_FROM_COPROC);
    }
  }
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_CCST, M_PING, TRUE, FALSE, FALSE);
  g_sPing.u32PlaybackMode.store(H_KEY_tStored(KEY_CPSP, g_sPing.u32PlaybackMode.load()));
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_CPSP, M_PING, TRUE, FALSE, FALSE);
  U32 u32Recording = g_sPing.bRecordingActive;  // the whole stored word, valid or not
  (void)H_DATABASE_bFetchU32(KEY_CSRE, &u32Recording);
  g_sPing.bRecordingActive = u32Recording != 0 ? TRUE : FALSE;
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_CSRE, M_PING, TRUE, FALSE, FALSE);
}

void T_N_PING_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_SHUTDOWN:
      vUnregisterFromServers();
      vDropAllClients();
      vReleaseTimer();
      g_sPing.bRunning.store(FALSE);
      break;
    case CMD_ID_NEW_DATA:
      if (g_sPing.bRunning.load()) {
        const auto* pNew = reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg);
        (void)T_N_PING_bControlChangeSend(pNew->FourCharId, pNew->dbValue.u32Val, 0, nullptr);
        vHandleNewData(pNew);
      }
      break;
    case CMD_ID_RESET_POS:
      vUnregisterFromServers();
      if (!T_ETHERNET_bIsAddressReady()) {
        vDropAllClients();
        (void)H_DATABASE_bUpdateValueU32(KEY_ENPM, 0, P_NORMAL);
        (void)H_DATABASE_bUpdateValueU32(KEY_ECPM, 0, P_NORMAL);
      }
      vRegisterDatabaseItems(TRUE);
      break;
    case CMD_ID_RUN_SYSTEM:
      T_N_PING_vRunSystem();
      break;
    case CMD_ID_GMSG_RECEIVE:
      (void)U_GMSG_bHandleReceive(reinterpret_cast<MSG_GMSG_RECEIVE*>(pMsg));
      break;
    case CMD_ID_GMSG_DISCONNECT:
    case CMD_ID_CLIENT_MONITOR_TIMEOUT:
      T_N_PING_vSetClientLost(TRUE);
      (void)T_N_PING_bHandlePeerDisconnect(reinterpret_cast<MSG_GMSG_DISCONNECT*>(pMsg), FALSE);
      break;
    case CMD_ID_NETWORK_REGISTER_4DATA:
      (void)T_NET_PING_RECEIVE_bHandleServerConnection(reinterpret_cast<NETWORK_REGISTER_4DATA_MESSAGE*>(pMsg));
      break;
    case CMD_ID_SERVER_MONITOR_TIMEOUT:
      (void)T_N_PING_bHandlePeerDisconnect(reinterpret_cast<MSG_GMSG_DISCONNECT*>(pMsg), TRUE);
      break;
    default:
      break;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

BOOLEAN T_N_PING_bDrainMailbox() {
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_PING))) T_N_PING_vHandleMessage(pMsg);
  return g_sPing.bRunning.load();
}

void T_N_PING_vBeforeWait() {
  if (!g_sPing.bNetworkSetUp && T_ETHERNET_bIsAddressReady()) T_N_PING_SetupNetworkInterface();
  const SYSTEM_STATE eState = U_PING_eGetSystemState();
  {
    L_MUTEX_GUARD guard(RES_SONAR_SHARE);
    if (T_N_PING_bIsLocalSonarInUse() && g_sPing.bSonarEnabled.load() && !bSimulationState(eState)) {
      g_sPing.bSimulateCoprocessor.store(FALSE);
      g_sPing.bZeroAllPingDataBeforeSending.store(FALSE);
      H_COPROC_vSimulate(FALSE);
    } else {
      // Nothing to transmit for: the coprocessor runs its programs silently.
      g_sPing.bZeroAllPingDataBeforeSending.store(bSimulationState(eState) ? FALSE : TRUE);
      g_sPing.bSimulateCoprocessor.store(TRUE);
      H_COPROC_vSimulate(TRUE);
    }
  }
  if (bSimulationState(eState)) {
    L_MUTEX_GUARD guard(RES_SONAR_SHARE);
    (void)H_DATABASE_bUpdateValueBoolean(KEY_ISEN, TRUE, P_NORMAL);
  }
}

void T_N_PING_vInit() {
  g_sPing.bRunning.store(TRUE);
  if (L_MBOX_GetSema(M_PING) == 0) (void)L_MBOX_DefineSema(M_PING, SEMA_MBOX_PING);
  vRegisterDatabaseItems(FALSE);
  vDropAllClients();
  vRegisterFcidsOfInterest();
  vInitialisePingDescriptorQueue();
  if (L_TASK_GetMyID() == PINGTASK) {
    (void)L_TASK_SetPriority(0, static_cast<PRIORITY>(L_TASK_GetPriority(0) - PRIORITY_STEP));
  }
  // The history task's mailbox tells that the sonar settings it owns exist.
  U32 u32HistoryMailbox = 0;
  while (!H_DATABASE_bFetchU32(KEY_TSMG, &u32HistoryMailbox)) L_CLOCK_Sleep(TSMG_POLL_MS);
  g_sPing.pTimer = L_TIMER_Allocate();
  if (g_sPing.pTimer == nullptr) {
    ERROR_error("t_n_ping", __LINE__, "No timers available");
    U_RESET_vReset();
  }
}

void T_N_PING_vResetState() {
  vDropAllClients();
  vReleaseTimer();
  U_NETWORKDEST_pvFree(g_sPing.networkDestinations);
  g_sPing.~PING_MODULE_STATE();
  new (&g_sPing) PING_MODULE_STATE();
  T_N_PING_vResetClientRecords();
}

void T_N_PING_vRun() {
  T_N_PING_vInit();
  constexpr SEMA aWait[] = {SEMA_MBOX_PING, SEMA_PING_QNE, 0};
  while (g_sPing.bRunning.load()) {
    T_N_PING_vBeforeWait();
    const SEMA s = L_SEMA_WaitMultiple(aWait);
    if (s == SEMA_MBOX_PING) {
      if (!T_N_PING_bDrainMailbox()) break;
      // A cycle that sent nothing leaves no put behind it: with a descriptor
      // free, the changed settings get their cycle now.
      if (L_QUEUE_Inquire(Q_PING) > 0) (void)L_SEMA_Signal(SEMA_PING_QNE);
    } else if (s == SEMA_PING_QNE) {
      T_N_PING_vPingCycle();
    } else {
      ERROR_error("t_n_ping", __LINE__, "RTXC Fault");
      U_RESET_vReset();
    }
  }
  log_me("%s shut down", "T_N_PING");
}

void T_N_PING_vMain() {
  T_N_PING_vRun();
  constexpr SEMA aMailbox[] = {SEMA_MBOX_PING, 0};
  for (;;) {
    (void)L_SEMA_WaitMultiple(aMailbox);
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_PING))) H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
}
