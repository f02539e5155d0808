// Processing task. Thread: task 11 (PROCESSTASK). At its start it registers
// its settings and empties its accumulators, then waits on semaphore 220
// until the history task has built its windows; from then on it waits on its
// mailbox semaphore 50 and handles mail in order of priority and arrival:
// pings (each filtered, gained, searched, published, accumulated, returned to
// the descriptor pool and turned into history columns, the column pipeline
// running in this thread), blank pings, playback direction changes and
// settings changes. Messages are released as they are handled (acknowledged
// when the sender waits); nothing else is answered. After CMD_ID_SHUTDOWN the
// task closes a recording and only releases the mail that still arrives,
// every ping descriptor back in the pool, so the ping side never runs dry
// while the unit stops. A process stopped by SIGINT or SIGTERM sends the same
// CMD_ID_SHUTDOWN from its signal thread, so a recording ends with its
// summary then too.
#include <cstring>
#include <new>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_queues.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_t_n_process_phrases.h"
#include "platform/t_mmc_playback.h"
#include "platform/t_mmc_record.h"
#include "platform/u_reset.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/runtime_error.h"
#include "runtime/system_state.h"
#include "sonar/s_depth.h"
#include "sonar/s_depthalarm.h"
#include "sonar/s_filter.h"
#include "sonar/t_n_ping.h"
#include "sonar/t_n_ping_controls.h"
#include "sonar/t_n_process_depth.h"
#include "sonar/t_n_process_int.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/t_n_history.h"
#include "sonar_view/t_n_history_tsu.h"
#include "sonar_view/t_n_history_upkeep.h"
#include "ui/u_convert.h"

PROCESS_TASK_STATE g_sProcess;

namespace {

using namespace T_N_PROCESS_PHRASES;

constexpr U32 SELECT_BOTH_BEAMS = 4;
constexpr U32 BEAMS_LOW_FREQUENCY = BEAM_BIT_83KHZ | BEAM_BIT_50KHZ;
constexpr float SHALLOWEST_SEARCH_FEET = 1.0f;

// ---- settings ----

void vSubscribe(FOURCHARID id) { (void)H_DATABASE_bRegisterForDataWithConditions(id, M_PROCESS, TRUE, FALSE, FALSE); }

void vDefaultU32(FOURCHARID id, U32 u32, U32 u32Priority, DATA_TYPE eType = D_UNKNOWN,
                 const char* const* ppcText = nullptr) {
  (void)H_DATABASE_bUpdateEverythingU32(id, T_N_PING_u32ControlStart(id, u32, u32Priority), u32Priority, eType,
                                        ppcText, DB_NEVER_TIMES_OUT);
}
void vDefaultS32(FOURCHARID id, S32 s32, U32 u32Priority) {
  (void)H_DATABASE_bUpdateEverythingS32(id, T_N_PING_s32ControlStart(id, s32, u32Priority), u32Priority, D_SIGNED32,
                                        nullptr, DB_NEVER_TIMES_OUT);
}
void vDefaultDepth(FOURCHARID id, float f, U32 u32Priority, const char* const* ppcText = nullptr) {
  (void)H_DATABASE_bUpdateEverythingFloat(id, T_N_PING_fControlStart(id, f, u32Priority), u32Priority, D_DEPTH,
                                          ppcText, DB_NEVER_TIMES_OUT);
}
void vDefaultBoolean(FOURCHARID id, BOOLEAN b, U32 u32Priority) {
  (void)H_DATABASE_bUpdateEverythingBoolean(id, b, u32Priority, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}

void vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults) {
  const U32 P = bForceFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;
  PROCESS_TASK_STATE& s = g_sProcess;
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_SSDA, KEY_YSDA})
    vDefaultDepth(id, 0.0f, P, PHRASE_Depth_Alarm);
  vSubscribe(KEY_YSDA);
  vDefaultDepth(KEY_CRDA, 0.0f, P, PHRASE_Remote_Depth_Alarm);
  vSubscribe(KEY_CRDA);
  vSubscribe(KEY_IDER);
  vDefaultU32(KEY_SSCL, 5, P);
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_SSNF, KEY_YSNF}) vDefaultU32(id, 25, P);
  vSubscribe(KEY_YSNF);
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_SSNU, KEY_YSNU}) vDefaultU32(id, 75, P);
  vSubscribe(KEY_YSNU);
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_SDPO, KEY_YDPO})
    vDefaultDepth(id, 0.0f, P, PHRASE_Depth_Offset);
  vSubscribe(KEY_YDPO);
  vDefaultU32(KEY_SSZC, 0, P);
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_SSWA, KEY_YSWA})
    vDefaultU32(id, 0, P, D_UNKNOWN, PHRASE_Water_Type);
  vSubscribe(KEY_YSWA);
  vDefaultU32(KEY_SDBW, 2, P, D_UNKNOWN, PHRASE_Plumbscope_Beam_Width);
  vSubscribe(KEY_SDBW);
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_SSFS, KEY_YSFS})
    vDefaultU32(id, 5, P, D_UNKNOWN, PHRASE_Fish_ID_Sensitivity);
  vSubscribe(KEY_YSFS);
  vDefaultU32(KEY_SSN8, 100, P);
  vDefaultU32(KEY_SSN5, 80, P);
  vDefaultU32(KEY_SSN2, 160, P);
  vDefaultU32(KEY_SSN4, 255, P);
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_SSN8, KEY_SSN5, KEY_SSN2, KEY_SSN4}) vSubscribe(id);
  vDefaultU32(KEY_CSRB, 255, P_UNOWNED);
  vDefaultU32(KEY_BDEP, KEY_IDEP, P_NORMAL, D_FCID, PHRASE_Depth);
  vDefaultS32(KEY_SSDB, 1637, P);
  vDefaultDepth(KEY_SSSD, static_cast<float>(dConvertToInternal(SHALLOWEST_SEARCH_FEET, D_DEPTH, U_FEET)), P);
  vDefaultS32(KEY_SSMB, 3, P);
  vDefaultU32(KEY_TSNR, static_cast<U32>(M_PROCESS), P_NORMAL, D_MAILBOX);

  s.u32SystemState = H_KEY_tStored(KEY_CCST, s.u32SystemState);
  s.u32PlaybackMode = H_KEY_tStored(KEY_CPSP, s.u32PlaybackMode);
  const bool bDemo = s.u32SystemState == STATE_SIMULATION || s.u32SystemState == STATE_POINT_OF_SALE;
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_STVG, KEY_YTVG})
    vDefaultBoolean(id, bDemo ? FALSE : TRUE, P);
  vSubscribe(KEY_YTVG);
  s.bSelectTvgView = bDemo ? FALSE : TRUE;
  vDefaultBoolean(KEY_SEAS, TRUE, P);
  vSubscribe(KEY_SEAS);
  s.bExpAverageSelect = TRUE;
  vDefaultU32(KEY_SEAF, 3, P);
  vSubscribe(KEY_SEAF);
  s.u32ExpAverageFactor = 3;
  S_FILTER_vInitExponentialAverageData();
  vDefaultBoolean(KEY_SJIG, FALSE, P);
  BOOLEAN bJig = FALSE;
  s.bJiggingModeOn = H_DATABASE_bFetchBoolean(KEY_SJIG, &bJig) && bJig ? TRUE : FALSE;
  vSubscribe(KEY_SJIG);
  vSubscribe(KEY_YJIG);
  vDefaultU32(KEY_SDDS, 0, P);
  s.u32DigitalDepthSource = H_KEY_tStored(KEY_SDDS, 0);
  vSubscribe(KEY_SDDS);
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_CSRE, KEY_CCST, KEY_ISEN, KEY_FKTM, KEY_YSSV, KEY_YSSF,
                                                         KEY_YSLD, KEY_CVEW, KEY_ENPM})
    vSubscribe(id);
  H_DATABASE_vSendMailboxAllRegisteredItems(M_PROCESS);
}

// ---- settings changes ----

void vOnRecording(const MESSAGE_NEW_DATA& m) {
  PROCESS_TASK_STATE& s = g_sProcess;
  if (m.dbValue.u32Val != 0) {
    if (s.bRecordSonarActive) return;
    if (T_MMC_bOpenSonarMMCFiles()) {
      s.bRecordSonarActive = TRUE;
    } else {
      (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD);
      (void)H_DATABASE_bUpdateValueU32(KEY_CSRE, 0, P_NORMAL);
      T_MMC_vDrawErrorMessage();
    }
  } else if (s.bRecordSonarActive) {
    T_MMC_vCloseSonarMMCFiles(FALSE);
    s.bRecordSonarActive = FALSE;
  }
}

void vOnSideFrequency(const MESSAGE_NEW_DATA& m) {
  const FOURCHARID f = m.dbValue.u32Val;
  const U32 u32Beams = g_sProcess.u32SupportedBeams;
  if ((f == KEY_SSF3 && (u32Beams & BEAM_BIT_262KHZ_SIDE_SCAN) == 0) ||
      (f == KEY_SSF5 && (u32Beams & BEAM_BIT_800KHZ_SIDE_SCAN) == 0)) {
    log_me("T_N_PROCESS: side frequency %08x not supported by this unit", f);
    return;
  }
  g_sProcess.fcidSideViewFreq = f;
}

void vOnSonarEnable(const MESSAGE_NEW_DATA& m) {
  g_sProcess.bSonarEnabled = m.dbValue.u32Val != 0 ? TRUE : FALSE;
  if (!g_sProcess.bSonarEnabled) H_DATABASE_vDeleteEntry(KEY_IDEP);
}

void vOnBeamSelect(const MESSAGE_NEW_DATA& m) {
  U32 u32Beam = m.dbValue.u32Val;
  if (u32Beam == 3 || u32Beam > SELECT_BOTH_BEAMS) u32Beam = SELECT_BOTH_BEAMS;
  const U32 u32Beams =
      S_TRANSDUCER_u32GetBeamsForTransducer(static_cast<U8>(H_KEY_tStored(KEY_YST1, 0))) & g_sProcess.u32SupportedBeams;
  if ((u32Beams & BEAMS_LOW_FREQUENCY) == 0 && (u32Beam == BEAM_LF || u32Beam == SELECT_BOTH_BEAMS)) {
    u32Beam = BEAM_200;
  }
  if ((u32Beams & BEAM_BIT_455KHZ_DOWN) == 0 && u32Beam == BEAM_IMAGING_LEFT) u32Beam = BEAM_200;
  g_sProcess.u32BeamSelected = u32Beam;
  if (u32Beam == BEAM_LF) T_N_PROCESS_vBiasDepthHistoryToLowFrequency();
}

void vOnExpAveraging(const MESSAGE_NEW_DATA& m) {
  g_sProcess.bExpAverageSelect = m.dbValue.u32Val != 0 ? TRUE : FALSE;
  if (g_sProcess.bExpAverageSelect) S_FILTER_vInitExponentialAverageData();
}

void vOnSystemState(const MESSAGE_NEW_DATA& m) {
  g_sProcess.u32SystemState = m.dbValue.u32Val;
  if (m.dbValue.u32Val == STATE_PLAYBACK) g_sProcess.bPrepareForPlayback = TRUE;
}

void vOnRemoteDepth(const MESSAGE_NEW_DATA& m) {
  if (m.bValid) {
    S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_REMOTE_DEPTH, m.dbValue.fVal,
                                                      g_sProcess.fRemoteAlarmSetPoint);
  }
}

void vOnJigging(const MESSAGE_NEW_DATA& m) {
  g_sProcess.bJiggingModeOn = m.dbValue.u32Val != 0 ? TRUE : FALSE;
  log_me("T_N_PROCESS: jigging mode %s", g_sProcess.bJiggingModeOn ? "on" : "off");
}

BOOLEAN bOn(const MESSAGE_NEW_DATA& m) { return m.dbValue.u32Val != 0 ? TRUE : FALSE; }

struct NEW_DATA_HANDLER {
  FOURCHARID id;
  void (*pfHandle)(const MESSAGE_NEW_DATA& m);
};

constexpr NEW_DATA_HANDLER s_aNewDataHandlers[] = {
    // Values that are simply kept.
    {KEY_SSN2, [](const MESSAGE_NEW_DATA& m) { g_sProcess.u32FishCutoff200 = m.dbValue.u32Val; }},
    {KEY_SSN4, [](const MESSAGE_NEW_DATA& m) { g_sProcess.u32FishCutoff455 = m.dbValue.u32Val; }},
    {KEY_SSN5, [](const MESSAGE_NEW_DATA& m) { g_sProcess.u32FishCutoff50 = m.dbValue.u32Val; }},
    {KEY_SSN8, [](const MESSAGE_NEW_DATA& m) { g_sProcess.u32FishCutoff83 = m.dbValue.u32Val; }},
    {KEY_CRDA, [](const MESSAGE_NEW_DATA& m) { g_sProcess.fRemoteAlarmSetPoint = m.dbValue.fVal; }},
    {KEY_YSDA, [](const MESSAGE_NEW_DATA& m) { g_sProcess.fLocalAlarmSetPoint = m.dbValue.fVal; }},
    {KEY_YSWA, [](const MESSAGE_NEW_DATA& m) { g_sProcess.u32WaterType = m.dbValue.u32Val; }},
    {KEY_YSFS, [](const MESSAGE_NEW_DATA& m) { g_sProcess.u32FishSensitivity = m.dbValue.u32Val; }},
    {KEY_SEAF, [](const MESSAGE_NEW_DATA& m) { g_sProcess.u32ExpAverageFactor = m.dbValue.u32Val; }},
    {KEY_SDDS, [](const MESSAGE_NEW_DATA& m) { g_sProcess.u32DigitalDepthSource = m.dbValue.u32Val; }},
    {KEY_ENPM, [](const MESSAGE_NEW_DATA& m) { g_sProcess.u32SonarNetworkElementSelect = m.dbValue.u32Val; }},
    {KEY_FKTM, [](const MESSAGE_NEW_DATA& m) { g_sProcess.bTerrainMode = bOn(m); }},
    {KEY_YTVG, [](const MESSAGE_NEW_DATA& m) { g_sProcess.bSelectTvgView = bOn(m); }},
    {KEY_CVEW, [](const MESSAGE_NEW_DATA& m) { g_sProcess.s32CurrentView = m.dbValue.s32Val; }},
    {KEY_YSLD, [](const MESSAGE_NEW_DATA& m) { g_sProcess.fLowerDepth = m.dbValue.fVal; }},
    {KEY_SJIG, [](const MESSAGE_NEW_DATA& m) { g_sProcess.bJiggingModeOn = bOn(m); }},
    // Values that act.
    {KEY_CSRE, vOnRecording},
    {KEY_YSSF, vOnSideFrequency},
    {KEY_YJIG, vOnJigging},
    {KEY_ISEN, vOnSonarEnable},
    {KEY_IDER, vOnRemoteDepth},
    {KEY_SEAS, vOnExpAveraging},
    {KEY_CCST, vOnSystemState},
    {KEY_YSSV, vOnBeamSelect},
};

void vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
  for (const NEW_DATA_HANDLER& h : s_aNewDataHandlers) {
    if (h.id == pMsg->FourCharId) {
      h.pfHandle(*pMsg);
      return;
    }
  }
}

void vReturnDescriptor(PING_DESCRIPTOR* pPing) {
  if (pPing == nullptr) return;
  if (L_QUEUE_Put(Q_PING, &pPing) != lsSUCCESS) {
    ERROR_error("t_n_process", __LINE__, "Couldn't return descriptor to queue");
    U_RESET_vReset();
  }
}

}  // namespace

void T_N_PROCESS_vNewPlaybackState(U32 u32PlaybackMode) {
  PROCESS_TASK_STATE& s = g_sProcess;
  if (u32PlaybackMode == s.u32PlaybackMode) return;
  if (s.u32SystemState == STATE_PLAYBACK) {
    const BOOLEAN bReverse = T_N_HISTORY_bReverseScrollForMode(u32PlaybackMode, s.bReverseScroll);
    if (s.u32PlaybackMode == PLAYBACK_MODE_END_FILL) {
      T_N_HISTORY_vSetReverseScroll(bReverse, FALSE);
    } else if (bReverse != s.bReverseScroll) {
      if (u32PlaybackMode == PLAYBACK_MODE_END_FILL) {
        T_N_HISTORY_vSetReverseScroll(bReverse, TRUE);
      } else {
        // The recording goes back to the pings on screen, and the pings
        // already on their way are swallowed.
        U32 au32TimeStamps[SONAR_BEAMS] = {};
        T_N_HISTORY_vLookupColumnPingTimeStamps(bReverse, au32TimeStamps);
        T_MMC_vSeekPingsInPlaybackFile(au32TimeStamps);
        T_N_HISTORY_vSetReverseScroll(bReverse, FALSE);
        s.u32RefillAccumulatorBeams = REFILL_PINGS_AFTER_SEEK;
      }
    }
    s.bReverseScroll = bReverse;
  } else if (s.bReverseScroll) {
    s.bReverseScroll = FALSE;
    T_N_HISTORY_vSetReverseScroll(FALSE, FALSE);
  }
  s.u32PlaybackMode = u32PlaybackMode;
}

BOOLEAN T_N_PROCESS_bHandleMessage(GENERIC_MESSAGE* pMsg) {
  BOOLEAN bRunning = TRUE;
  switch (pMsg->Cmd) {
    case CMD_ID_SHUTDOWN:
      if (g_sProcess.bRecordSonarActive) {
        T_MMC_vCloseSonarMMCFiles(FALSE);
        g_sProcess.bRecordSonarActive = FALSE;
      }
      g_sProcess.bRunning.store(FALSE);
      bRunning = FALSE;
      break;
    case CMD_ID_NEW_DATA:
      vHandleNewData(reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg));
      break;
    case CMD_ID_RESET_POS:
      vRegisterDatabaseItems(TRUE);
      break;
    case CMD_ID_SONAR_PROCESS_PING:
      T_N_PROCESS_vProcessPing(reinterpret_cast<PING_MESSAGE*>(pMsg)->pReturnDescriptor);
      break;
    case CMD_ID_BLANK_SCROLL_PING: {
      const BEAM Beam = reinterpret_cast<const MSG_BLANK_SCROLL_PING*>(pMsg)->Beam;
      if (Beam >= SONAR_BEAMS) {
        ++g_sProcess.u32RejectedBlankPings;
        break;
      }
      T_N_PROCESS_vBlankAccumulator(Beam);
      if (bCheckAddColumns(Beam, 0, 0)) vAddNewColumns(0, Beam, T_N_PROCESS_u8CurrentTransducer());
      break;
    }
    case CMD_ID_NEW_PLAYBACK_STATE:
      T_N_PROCESS_vNewPlaybackState(reinterpret_cast<const MSG_NEW_PLAYBACK_STATE*>(pMsg)->u32PlaybackMode);
      break;
    default:
      break;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
  return bRunning;
}

void T_N_PROCESS_vReleaseAfterShutdown(GENERIC_MESSAGE* pMsg) {
  if (pMsg->Cmd == CMD_ID_SONAR_PROCESS_PING)
    vReturnDescriptor(reinterpret_cast<PING_MESSAGE*>(pMsg)->pReturnDescriptor);
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

BOOLEAN T_N_PROCESS_bStopBeforeExit() {
  // One message for the one exit. Should the wait run out, the task's late
  // release of it finds no pool block and is only logged.
  static GENERIC_MESSAGE s_Msg;
  s_Msg.Cmd = CMD_ID_SHUTDOWN;
  // The sonar's stop semaphore: besides this exit only the factory test's
  // stop of the sonar tasks waits on it.
  const ERC erc = L_MBOX_SendWaitTicks(M_PROCESS, &s_Msg, 3, SEMA_SONAR_SHUTDOWN, PROCESS_SIGNAL_STOP_MS);
  if (erc == lsSUCCESS) return TRUE;
  if (erc == -lsTIMEOUT && L_MBOX_bReclaimAfterTimeout(&s_Msg, SEMA_SONAR_SHUTDOWN)) return TRUE;
  log_me("T_N_PROCESS - not stopped before the exit (%d)", static_cast<int>(erc));
  return FALSE;
}

void T_N_PROCESS_vInit() {
  PROCESS_TASK_STATE& s = g_sProcess;
  s.bRunning.store(TRUE);
  // From now on an interrupted process ends a recording as a power-off does.
  L_LOG_vAddSignalHook([] { (void)T_N_PROCESS_bStopBeforeExit(); });
  if (L_MBOX_GetSema(M_PROCESS) == 0) (void)L_MBOX_DefineSema(M_PROCESS, SEMA_MBOX_PROCESS);
  for (U32 b = 0; b < SONAR_BEAMS; ++b) s.su32PingCnt[b] = s.su32ColumnCnt[b] = 0;
  s.s_u32ChartSpeed = 0;
  for (U32 b = 0; b < SONAR_BEAMS; ++b) s.bBeamSeq1[b] = s.bBeamSeq2[b] = FALSE;
  vRegisterDatabaseItems(FALSE);
  T_N_PROCESS_vInitAccumulators();
  S_DEPTHALARM_vInitDepthAlarms();
  T_N_PROCESS_vInitFilterState();
  S_DEPTH_vInit();
  s.u32SupportedBeams = S_TRANSDUCER_u32GetBeamsSupportedByModel();
  T_N_PROCESS_vInitDepthHistory();
}

void T_N_PROCESS_vResetState() {
  g_sProcess.~PROCESS_TASK_STATE();
  new (&g_sProcess) PROCESS_TASK_STATE();
  T_N_PROCESS_vInitAccumulators();
  T_N_PROCESS_vInitFilterState();
  S_FILTER_vInitExponentialAverageData();
  S_DEPTH_vInit();
  T_N_PROCESS_vInitDepthHistory();
  T_N_PROCESS_vSetClock(nullptr);
}

void T_N_PROCESS_vRun() {
  T_N_PROCESS_vInit();
  (void)L_SEMA_Wait(SEMA_TNHIST_WAIT);
  constexpr SEMA aWait[] = {SEMA_MBOX_PROCESS, 0};
  while (g_sProcess.bRunning.load()) {
    if (L_SEMA_WaitMultiple(aWait) != SEMA_MBOX_PROCESS) {
      ERROR_error("t_n_process", __LINE__, "RTXC Fault");
      U_RESET_vReset();
    }
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_PROCESS))) {
      if (!T_N_PROCESS_bHandleMessage(pMsg)) break;
    }
  }
  log_me("%s shut down", "T_N_PROCESS");
}

void T_N_PROCESS_vMain() {
  T_N_PROCESS_vRun();
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_ReceiveWait(M_PROCESS))) {
    T_N_PROCESS_vReleaseAfterShutdown(pMsg);
  }
}
