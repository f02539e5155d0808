// Radar server task. Thread: task 59 (RADARSERVERTASK). It runs on every unit
// but acts only while the unit is radar master (an address on "eth0:serv").
// It waits on its two mailbox semaphores (223: mailbox 61, the antenna link
// on UDP 10001 and settings changes; 224: mailbox 63, clients on TCP 50112)
// and its five timer semaphores (228 warm-up, 229 heartbeat, 230 playback,
// 227 timed transmission, 240 master check). Mail is handled in order of
// priority and arrival and released as it is handled; datagrams from the
// antenna unit arrive through the GMSG task as CMD_ID_GMSG_RECEIVE and are
// handled here, in this thread, by T_RADAR_SERVER_bHandleDataRecieve.
// Nobody waits on an answer: senders see the result in CRSE and the other
// radar settings. The silence (30 s) and tuning (20 s) checks read the
// monotonic clock, never the wall clock the unit may set.
//
// A sweep packet as the antenna unit sends it (4 sweeps of 512 samples):
//   7B .. (15: image errors) .. (37: 04) (38: 00 02) (40: 00 04) (42: 10 00) | 1024 bytes
// is 44 + 4 x 256 = 1068 bytes long; one whose sweeps run beyond the
// datagram or the data message is dropped and counted.
#include "radar/t_radar_server.h"

#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "network/t_ethernet.h"
#include "network/t_slp_client.h"
#include "platform/u_reset.h"
#include "radar/t_radar_server_int.h"
#include "radar/t_radar_server_playback.h"
#include "radar/u_radar.h"
#include "radar/u_radar_server.h"
#include "radar/t_radar_share.h"
#include "radar/t_radar_menu.h"
#include "radar/t_radar_view.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_testreset.h"
#include "runtime/runtime_error.h"
#include "runtime/system_state.h"
#include "runtime/u_gmsg.h"
#include "ui/u_view.h"

RADAR_SERVER_STATE g_sRadarServer;

namespace {

std::atomic<U64 (*)()> s_pfNowMs{nullptr};
std::atomic<U32> s_u32ShortReplies{0}, s_u32BadSweeps{0}, s_u32NotPresent{0};
std::atomic<BOOLEAN> s_bRunning{FALSE};
std::atomic<BOOLEAN> s_bMaster{FALSE};

const GMSG_MAP_INFO s_RADAR_SERVER_MsgMapInfo[4] = {
    {GMSG_ID_RADAR_RECEIVE_DATA, T_RADAR_SERVER_bHandleDataRecieve, nullptr, nullptr, nullptr},
    {GMSG_ID_RADAR_SETTING_CHANGE, T_RADAR_SERVER_bHandleSettingChange, &DT_RADAR_SETTING_CHANGE, nullptr, nullptr},
    {GMSG_ID_RADAR_REQUEST_DATA, T_RADAR_SERVER_bHandleNewRegisterRequest, &DT_RADAR_REQUEST_DATA, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr},
};

// The task's timers by their semaphore, with the text that stops the unit
// when none is left.
struct TIMER_SLOT {
  SEMA sSema;
  const char* pcOutOfTimers;
};
constexpr TIMER_SLOT TIMER_SLOTS[] = {
    {SEMA_TIMER_RADAR_WARMUP, "T_RADAR_SERVER_vStart Timer Warmup Timer- Out of timers"},
    {SEMA_TIMER_RADAR_HEARTBEAT, "T_RADAR_SERVER_vStartTimer Heartbeat TImer - Out of timers"},
    {SEMA_TIMER_RADAR_PLAYBACK, "T_RADAR_SERVER_vStart Timer Playback Timer- Out of timers"},
    {SEMA_TIMER_RADAR_SERVER_HB, "T_RADAR_SERVER_vStart Server network Timer- Out of timers"},
    {SEMA_TIMER_RADAR_XMIT, "T_RADAR_SERVER TImed Transmission - Out of timers"},
};
constexpr int TIMER_COUNT = sizeof TIMER_SLOTS / sizeof TIMER_SLOTS[0];
std::atomic<TIMER_INFO*> s_apTimer[TIMER_COUNT]{};

int nTimerSlot(SEMA sSema) {
  for (int i = 0; i < TIMER_COUNT; ++i)
    if (TIMER_SLOTS[i].sSema == sSema) return i;
  return -1;
}

TIMER_INFO* pAllocateTimer(int nSlot) {
  TIMER_INFO* p = L_TIMER_Allocate();
  if (p == nullptr) {
    ERROR_error(__FILE__, __LINE__, TIMER_SLOTS[nSlot].pcOutOfTimers);
    U_RESET_vReset();
  }
  s_apTimer[nSlot] = p;
  return p;
}

constexpr const char* STATE_TEXTS[] = {"Not Present", "WarmingUp", "Standby",     "Ready",  "Auto Tuning Start",
                                       "Auto Tune",   "Manual Tuning Start", "Manual Tune", "Tuning Done", "Active",
                                       "Tune Fail"};

bool bSimulated(U32 u32SystemState) {
  return u32SystemState == STATE_SIMULATION || u32SystemState == STATE_POINT_OF_SALE;
}

void vRefreshResponse() {
  g_sRadarServer.bResponseSeen = TRUE;
  g_sRadarServer.u64LastResponseMs = T_RADAR_SERVER_u64NowMs();
}

bool bAutoTuneExpired() {
  const RADAR_SERVER_STATE& s = g_sRadarServer;
  return s.bAutoTunePending && s.eRadarState == RADAR_STATE_AUTO_TUNE &&
         T_RADAR_SERVER_u64NowMs() - s.u64AutoTuneStartMs > RADAR_AUTO_TUNE_MS;
}

void vFailAutoTune() {
  g_sRadarServer.bAutoTunePending = FALSE;
  T_RADAR_SERVER_vSetRadarState(RADAR_STATE_TUNE_FAIL);
}

// ---- replies ----

void vProcessRawData(std::span<const U8> d, const RADAR_SWEEP_HEADER& h) {
  RADAR_SERVER_STATE& s = g_sRadarServer;
  vRefreshResponse();
  if (s.eRadarState <= RADAR_STATE_READY) {
    log_me("T_RADAR_SERVER: sweep data, state %s -> Active", T_RADAR_SERVER_pcStateText(s.eRadarState));
    T_RADAR_SERVER_vSetRadarState(RADAR_STATE_ACTIVE);
  } else if (s.eRadarState == RADAR_STATE_AUTO_TUNE) {
    s.bAutoTunePending = FALSE;
  }
  const BOOLEAN bMulticast = T_RADAR_SERVER_bAnyNetworkDestination();
  bool bForward = false;
  if (s.s32CurrentView == RADAR_VIEW_PRIORITY || s.s32CurrentView == RADAR_PLUS_CHART_VIEW_PRIORITY) {
    s.nImageErrorMask = h.u8ImageErrors;
    const S32 s32First = h.u16FirstSweep;
    bForward = h.u16FirstSweep < h.u16SweepsPerRotation && s32First != s.nOldSweepNumber;
    if (bForward) s.nOldSweepNumber = s32First;
  }
  if (!bForward) {
    if (bMulticast) T_RADAR_SERVER_vSendRadarMessageMulticast(d.data(), static_cast<U32>(d.size()));
    return;
  }
  // Clients and the data task get the packet from one copy.
  T_RADAR_SERVER_vSendSweep(d, bMulticast, 4096u / h.u16SweepsPerRotation, h.u16FirstSweep,
                            U_RADAR_SERVER_u32SweepPacketLength(h), h.u16SweepsPerRotation, h.u8Sweeps);
}

void vParseModelCode(U8 u8Code) {
  RADAR_SERVER_STATE& s = g_sRadarServer;
  log_me("T_RADAR_SERVER: model code %u, was %u", u8Code, s.u32ModelCode);
  const bool bSame = u8Code == s.u32ModelCode;
  s.u32ModelCode = u8Code;
  H_KEY_vSetAt(KEY_SRMC, s.u32ModelCode, P_NORMAL);
  s.u32MaxOperationRange = U_RADAR_u32MaxOperationalRange(s.u32ModelCode);
  if (!bSame) T_RADAR_SERVER_vSetGainSTCDefaults(s.u32ModelCode);
}

void vOnTransmissionReply(U8 u8Value) {
  const RADAR_STATE e = g_sRadarServer.eRadarState;
  if (u8Value == RADAR_ON) {
    T_RADAR_SERVER_vSetRadarState(RADAR_STATE_ACTIVE);
  } else if (u8Value == RADAR_OFF) {
    if (e == RADAR_STATE_AUTO_TUNING_START) {
      T_RADAR_SERVER_vStartAutoTune();
    } else if (e == RADAR_STATE_MANUAL_TUNING_START) {
      T_RADAR_SERVER_vSetRadarState(RADAR_STATE_MANUAL_TUNE);
    } else {
      T_RADAR_SERVER_vSetRadarState(RADAR_STATE_READY);
    }
  }
}

// The unit holds the sector antenna-relative; the display turns it by the
// heading line adjustment.
void vParseSectorBlank(std::span<const U8> d, U16 u16Start, U16 u16End) {
  const S32 s32Turn = 2 * static_cast<S32>(g_sRadarServer.u32HeadingLineAdjustment) - 2048;
  const U32 u32Start = static_cast<U32>(u16Start + s32Turn) & 0x3FF;
  const U32 u32End = static_cast<U32>(u16End + s32Turn) & 0x3FF;
  T_RADAR_SERVER_vSendSectorBlankToRadarData(u32Start, u32End);
  if (T_RADAR_SERVER_bAnyNetworkDestination()) T_RADAR_SERVER_vSendRadarMessageMulticast(d.data(), d.size());
}

void vOnHeartbeatReply() {
  RADAR_SERVER_STATE& s = g_sRadarServer;
  if (s.eRadarState == RADAR_STATE_NOT_PRESENT) T_RADAR_SERVER_vPostWarmupProcessing();
  const RADAR_STATE e = s.eRadarState;
  if (e == RADAR_STATE_ACTIVE) {
    BOOLEAN bTimed = FALSE, bValid = FALSE;
    if (H_KEY_bFetch(KEY_CRXT, &bTimed, &bValid) && bTimed && bValid) {
      log_me("T_RADAR_SERVER: heartbeat reply while transmitting timed");
    } else {
      log_me("T_RADAR_SERVER: heartbeat reply while active: the unit stands by");
      T_RADAR_SERVER_vSetRadarState(RADAR_STATE_READY);
      T_RADAR_vToggleStopTransmission();
    }
  } else if (s.bAutoTunePending) {
    if (bAutoTuneExpired()) vFailAutoTune();
  } else if (e == RADAR_STATE_AUTO_TUNING_START) {
    T_RADAR_SERVER_vStartAutoTune();
  } else if (e == RADAR_STATE_MANUAL_TUNING_START) {
    T_RADAR_SERVER_vSetRadarState(RADAR_STATE_MANUAL_TUNE);
  }
}

void vParseStatusReadMessage(const RADAR_STATUS_REPLY& r) {
  RADAR_SERVER_STATE& s = g_sRadarServer;
  if ((r.u8Flags & RADAR_STATUS_STANDBY) != 0 && s.eRadarState == RADAR_STATE_NOT_PRESENT) {
    T_RADAR_SERVER_vPostWarmupProcessing();
  }
  s.nSystemErrorMask = r.u8SystemErrors;
  s.nImageErrorMask = r.u8ImageErrors;
  log_me("T_RADAR_SERVER: status flags %02x tune %u trigger %u heading %u range %s/%s gain %u/%u ftc %u/%u "
         "stc %u/%u ir %u exp %u mode %u park %u",
         r.u8Flags, r.u8TuneMode & 1u, r.u8TriggerDelay, r.u16HeadingLine, U_RADAR_SERVER_pcRangeIdText(r.au8RangeId[0]),
         U_RADAR_SERVER_pcRangeIdText(r.au8RangeId[1]), r.au8Gain[0], r.au8Gain[1], r.au8FTC[0], r.au8FTC[1],
         r.au8STC[0], r.au8STC[1], r.u8IR, r.u8EXP, r.u8ImageMode, r.u16ParkPosition);
}

void vOnWarmupReport(U8 u8Value) {
  if (u8Value == RADAR_ON) {
    log_me("T_RADAR_SERVER: warm-up complete");
    U_RADAR_SERVER_vWarmupACK();
    T_RADAR_SERVER_vPostWarmupProcessing();
  } else if (u8Value != RADAR_WARMUP_IGNORED) {
    log_me("T_RADAR_SERVER: warm-up, %u s left", u8Value);
    T_RADAR_SERVER_vSetRadarState(RADAR_STATE_WARMING_UP);
  }
}

void vOnErrorReport(U8 u8Letter) {
  BOOLEAN bImage = FALSE;
  U32 u32Bit = 0;
  if (!U_RADAR_SERVER_bErrorBit(u8Letter, &bImage, &u32Bit)) return;
  int& nMask = bImage ? g_sRadarServer.nImageErrorMask : g_sRadarServer.nSystemErrorMask;
  nMask |= 1 << u32Bit;
}

void vOnAutoTuneDone(std::span<const U8> d) {
  g_sRadarServer.bAutoTunePending = FALSE;
  T_RADAR_SERVER_vSetRadarState(RADAR_STATE_TUNING_DONE);
  U_RADAR_SERVER_vAutoTuneDone(d);
  T_RADAR_SERVER_vSetRadarState(RADAR_STATE_READY);
}

void vOctets(const U8 au8[4], U32 au32Out[4], const char* pcWhat) {
  for (int i = 0; i < 4; ++i) au32Out[i] = au8[i];
  log_me("T_RADAR_SERVER: antenna %s %u.%u.%u.%u", pcWhat, au8[0], au8[1], au8[2], au8[3]);
}

// ---- master check ----

BOOLEAN bSetupNetworkInterface() {
  RADAR_SERVER_STATE& s = g_sRadarServer;
  if (!T_ETHERNET_bIsAddressReady()) return FALSE;
  if (!U_GMSG_bRegisterMailboxAll(M_RADAR_SERVER, RES_RADAR_SERVER, SEMA_GMSG_RADAR_SERVER, s_RADAR_SERVER_MsgMapInfo,
                                  RADAR_ANTENNA_PORT, TRUE)) {
    log_me("T_RADAR_SERVER: port %u could not be registered", RADAR_ANTENNA_PORT);
    return FALSE;
  }
  T_ETHERNET_vGetMulticastIpAddress(RADAR_SOURCE, &s.u32RadarMulticastIpAddress);
  T_RADAR_SERVER_vCreateClientList();
  s.bRegistered = TRUE;
  if (!U_GMSG_bRegisterMailbox(M_RADAR_SERVER_TCP, RES_RADAR_SERVER_TCP, SEMA_GMSG_RADAR_SERVER_TCP,
                               s_RADAR_SERVER_MsgMapInfo, RADAR_SERVER_TCP_PORT)) {
    log_me("T_RADAR_SERVER: port %u could not be registered", RADAR_SERVER_TCP_PORT);
  }
  s.s32CurrentView = H_KEY_tStored(KEY_CVEW, s.s32CurrentView);
  return TRUE;
}

// ---- mail ----

void vRelease(GENERIC_MESSAGE* pMsg, bool bDispatch) {
  if (pMsg->Cmd == CMD_ID_GMSG_RECEIVE) {
    auto* p = reinterpret_cast<MSG_GMSG_RECEIVE*>(pMsg);
    // The received message's block goes back either way.
    (void)(bDispatch ? U_GMSG_bHandleReceive(p) : U_GMSG_bSkipReceive(p));
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

void vRegisterMailboxKey(FOURCHARID id, MBOX mbox, const char* pcFailure) {
  if (H_DATABASE_bUpdateEverythingU32(id, static_cast<U32>(mbox), P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    ERROR_error(__FILE__, __LINE__, pcFailure);
    U_RESET_vReset();
  }
}

struct RUNNING_MARK {
  RUNNING_MARK() { s_bRunning = TRUE; }
  ~RUNNING_MARK() { s_bRunning = FALSE; }
};

}  // namespace

// ---- clock, state ----

// Read for every packet of the antenna; the checks count in seconds, so the
// coarse clock serves and costs a fraction of the fine one.
U64 T_RADAR_SERVER_u64NowMs() {
  U64 (*pf)() = s_pfNowMs.load();
  return pf != nullptr ? pf() : L_CLOCK_qwGetCoarseMillis();
}
void T_RADAR_SERVER_vSetClock(U64 (*pfMillis)()) { s_pfNowMs = pfMillis; }

const char* T_RADAR_SERVER_pcStateText(RADAR_STATE eState) {
  return eState <= RADAR_STATE_TUNE_FAIL ? STATE_TEXTS[eState] : "?";
}

void T_RADAR_SERVER_vSetRadarState(RADAR_STATE eState) {
  g_sRadarServer.eRadarState = eState;
  const U32 u32State = eState;
  H_KEY_vSetAt(KEY_CRSE, u32State, P_NORMAL);
  log_me("T_RADAR_SERVER: radar state %s", T_RADAR_SERVER_pcStateText(eState));
  T_RADAR_SERVER_vSendSettingsAll(KEY_CRSE, &u32State);
  H_KEY_vSetAt(KEY_IRDR, u32State, P_NORMAL);
}

void T_RADAR_SERVER_vStartAutoTune() {
  T_RADAR_SERVER_vSetRadarState(RADAR_STATE_AUTO_TUNING_START);
  if (U_RADAR_SERVER_bAutoTuneStart()) {
    g_sRadarServer.bAutoTunePending = TRUE;
    g_sRadarServer.u64AutoTuneStartMs = T_RADAR_SERVER_u64NowMs();
    T_RADAR_SERVER_vSetRadarState(RADAR_STATE_AUTO_TUNE);
  } else {
    T_RADAR_SERVER_vSetRadarState(RADAR_STATE_READY);
  }
}

// ---- timers ----

void T_RADAR_SERVER_vStartTimer(U32 u32FirstMs, U32 u32PeriodMs, SEMA sSema) {
  const int n = nTimerSlot(sSema);
  if (n < 0 || sSema == SEMA_TIMER_RADAR_XMIT || s_apTimer[n] != nullptr) return;
  (void)L_TIMER_Start(pAllocateTimer(n), u32FirstMs, u32PeriodMs, sSema);
}

void T_RADAR_SERVER_vStartTimedTransmissionTimer(U32 u32Ms) {
  const int n = nTimerSlot(SEMA_TIMER_RADAR_XMIT);
  TIMER_INFO* p = s_apTimer[n];
  if (p == nullptr) p = pAllocateTimer(n);
  (void)L_TIMER_Stop(p);
  (void)L_TIMER_Start(p, u32Ms, 0, SEMA_TIMER_RADAR_XMIT);
}

void T_RADAR_SERVER_vCancelTimer(SEMA sSema) {
  const int n = nTimerSlot(sSema);
  if (n < 0) return;
  TIMER_INFO* p = s_apTimer[n].exchange(nullptr);
  if (p == nullptr) return;
  (void)L_TIMER_Stop(p);
  (void)L_TIMER_Release(p);
}

BOOLEAN T_RADAR_SERVER_bTimerRunning(SEMA sSema) {
  const int n = nTimerSlot(sSema);
  return n >= 0 && s_apTimer[n] != nullptr ? TRUE : FALSE;
}

U32 T_RADAR_SERVER_u32TimerRemainingMs(SEMA sSema) {
  const int n = nTimerSlot(sSema);
  TIMER_INFO* p = n >= 0 ? s_apTimer[n].load() : nullptr;
  return p != nullptr ? static_cast<U32>(L_TIMER_GetRemaining(p)) : 0;
}

void T_RADAR_SERVER_vOnWarmupTimer() {
  RADAR_SERVER_STATE& s = g_sRadarServer;
  if (s.u32SystemState == STATE_NORMAL_RUN) {
    T_RADAR_SERVER_vCancelTimer(SEMA_TIMER_RADAR_WARMUP);
    if (s.eRadarState == RADAR_STATE_NOT_PRESENT) {
      U_RADAR_SERVER_vSendReadStatusMessage();
      U_RADAR_SERVER_vPresetValuesRequest();
    }
  } else if (bSimulated(s.u32SystemState)) {
    T_RADAR_SERVER_vCancelTimer(SEMA_TIMER_RADAR_WARMUP);
    T_RADAR_vToggleStartTransmission();
  }
}

void T_RADAR_SERVER_vOnHeartbeatTimer() {
  RADAR_SERVER_STATE& s = g_sRadarServer;
  U_RADAR_SERVER_vSendHeartBeat();
  if (s.bResponseSeen && T_RADAR_SERVER_u64NowMs() - s.u64LastResponseMs > RADAR_SILENCE_MS) {
    if (s.bTransmissionOn) {
      T_RADAR_vToggleStopTransmission();
      T_RADAR_SERVER_vSetRadarState(RADAR_STATE_READY);
    }
    log_me("T_RADAR_SERVER_vCheckHeartBeatResponse() state changed NOT_PRESENT");
    ++s_u32NotPresent;
    s.bResponseSeen = FALSE;
    T_RADAR_SERVER_vSetRadarState(RADAR_STATE_NOT_PRESENT);
  }
  if (bAutoTuneExpired()) vFailAutoTune();
}

void T_RADAR_SERVER_vOnPlaybackTimer() { T_RADAR_SERVER_vSimulateRadar(); }

void T_RADAR_SERVER_vOnServerNetworkTimer() {
  g_sRadarServer.bRadarMaster = T_RADAR_SERVER_bHandleRunSystem();
}

// ---- master check and start-up ----

BOOLEAN T_RADAR_SERVER_bHandleRunSystem() {
  RADAR_SERVER_STATE& s = g_sRadarServer;
  U32 u32MasterAddress = 0;
  BOOLEAN bIsRadarMaster = T_SLP_CLIENT_bIsRadarMaster(&u32MasterAddress);
  if (bIsRadarMaster && !s.bRegistered && !bSetupNetworkInterface()) bIsRadarMaster = FALSE;
  if (!bIsRadarMaster) {
    s_bMaster = FALSE;
    T_RADAR_SERVER_vCancelTimer(SEMA_TIMER_RADAR_HEARTBEAT);
    T_RADAR_SERVER_vCancelTimer(SEMA_TIMER_RADAR_WARMUP);
    T_RADAR_SERVER_vCancelTimer(SEMA_TIMER_RADAR_PLAYBACK);
    s.bFirstTime = TRUE;
    return FALSE;
  }
  if (!s.bFirstTime) return TRUE;
  T_RADAR_SERVER_vResetLocalItems();
  if (s.u32SystemState == STATE_NORMAL_RUN) {
    T_RADAR_SERVER_vStartTimer(RADAR_HEARTBEAT_MS, RADAR_HEARTBEAT_MS, SEMA_TIMER_RADAR_HEARTBEAT);
    T_RADAR_SERVER_vStartTimer(RADAR_WARMUP_MS, RADAR_WARMUP_MS, SEMA_TIMER_RADAR_WARMUP);
  } else if (bSimulated(s.u32SystemState)) {
    T_RADAR_SERVER_vSetRadarState(RADAR_STATE_STANDBY);
    s.bSimulation = TRUE;
    T_RADAR_SERVER_vOpenPlayback();
    T_RADAR_SERVER_vSetRadarState(RADAR_STATE_READY);
    H_KEY_vSetAt(KEY_SRMC, 6u, P_NORMAL);
    T_RADAR_SERVER_vStartTimer(RADAR_WARMUP_MS, RADAR_WARMUP_MS, SEMA_TIMER_RADAR_WARMUP);
  }
  s.bFirstTime = FALSE;
  s_bMaster = TRUE;  // observers see the master once its timers run
  return TRUE;
}

void T_RADAR_SERVER_vPostWarmupProcessing() {
  log_me("T_RADAR_SERVER_vPostWarmupProcessing()");
  T_RADAR_SERVER_vSetRadarState(RADAR_STATE_STANDBY);
  T_RADAR_SERVER_vSetDefaultValues();
  U_RADAR_SERVER_vPresetValuesRequest();
  T_RADAR_SERVER_vSetupForTransmission();
}

// ---- replies ----

BOOLEAN T_RADAR_SERVER_bHandleDataRecieve(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  if (pMsgInfo != nullptr && pMsgInfo->pRawMsg != nullptr) {
    const U32 u32Size = pMsgInfo->Header.u32MsgSize;
    T_RADAR_SERVER_vHandleDatagram({pMsgInfo->pRawMsg, u32Size <= RADAR_MAX_DATAGRAM ? u32Size : RADAR_MAX_DATAGRAM});
  }
  return TRUE;
}

void T_RADAR_SERVER_vHandleDatagram(std::span<const U8> d) {
  RADAR_REPLY_FIELDS f{};
  const RADAR_REPLY eKind = U_RADAR_SERVER_eReadReply(d, &f);
  if (eKind == RADAR_REPLY::TOO_SHORT) {
    ++s_u32ShortReplies;
    return;
  }
  if (eKind == RADAR_REPLY::BAD_SWEEP) {
    ++s_u32BadSweeps;
    return;
  }
  if (!d.empty() && d[0] == RADAR_LEAD_HASH) vRefreshResponse();
  switch (eKind) {
    case RADAR_REPLY::SWEEP: vProcessRawData(d, f.Sweep); break;
    case RADAR_REPLY::TUNE_END:
      if (g_sRadarServer.eRadarState == RADAR_STATE_TUNING_DONE) T_RADAR_SERVER_vSetRadarState(RADAR_STATE_READY);
      break;
    case RADAR_REPLY::MODEL: vParseModelCode(f.u8Value); break;
    case RADAR_REPLY::TRANSMISSION: vOnTransmissionReply(f.u8Value); break;
    case RADAR_REPLY::STATUS: vParseStatusReadMessage(f.Status); break;
    case RADAR_REPLY::SECTOR: vParseSectorBlank(d, f.u16Start, f.u16End); break;
    case RADAR_REPLY::IP_ADDRESS: vOctets(f.au8Octets, g_sRadarServer.SensorIP, "address"); break;
    case RADAR_REPLY::SUBNET_MASK: vOctets(f.au8Octets, g_sRadarServer.SubnetMask, "subnet mask"); break;
    case RADAR_REPLY::HEARTBEAT: vOnHeartbeatReply(); break;
    case RADAR_REPLY::WARMUP: vOnWarmupReport(f.u8Value); break;
    case RADAR_REPLY::ERROR: vOnErrorReport(f.u8Value); break;
    case RADAR_REPLY::AUTO_TUNE_DONE: vOnAutoTuneDone(d); break;
    default: break;
  }
}

// ---- mail ----

void T_RADAR_SERVER_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  RADAR_SERVER_STATE& s = g_sRadarServer;
  if (!s.bRadarMaster) {
    vRelease(pMsg, false);
    return;
  }
  bool bDispatch = false;
  switch (pMsg->Cmd) {
    case CMD_ID_SHUTDOWN:
      (void)U_RADAR_SERVER_bStopTransmission();
      for (SEMA sSema : {SEMA_TIMER_RADAR_HEARTBEAT, SEMA_TIMER_RADAR_WARMUP, SEMA_TIMER_RADAR_PLAYBACK,
                         SEMA_TIMER_RADAR_XMIT, SEMA_TIMER_RADAR_SERVER_HB})
        T_RADAR_SERVER_vCancelTimer(sSema);
      break;
    case CMD_ID_NEW_DATA: T_RADAR_SERVER_vHandleNewData(reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg)); break;
    case CMD_ID_RESET_POS:
      T_RADAR_SERVER_vSetDefaults(TRUE);
      if (bSimulated(s.u32SystemState)) {
        T_RADAR_SERVER_vStartTimer(RADAR_WARMUP_MS, RADAR_WARMUP_MS, SEMA_TIMER_RADAR_WARMUP);
      } else {
        U_RADAR_SERVER_vPresetValuesRequest();
      }
      break;
    case CMD_ID_RUN_SYSTEM:
      s.bRunSystemFlag = TRUE;
      if (H_KEY_bRead(KEY_CCST, &s.u32SystemState)) {
        s.bRadarMaster = T_RADAR_SERVER_bHandleRunSystem();
        T_RADAR_SERVER_vStartTimer(RADAR_SERVER_NETWORK_MS, RADAR_SERVER_NETWORK_MS, SEMA_TIMER_RADAR_SERVER_HB);
      }
      break;
    case CMD_ID_GMSG_RECEIVE: bDispatch = s.u32SystemState == STATE_NORMAL_RUN; break;
    default: break;
  }
  vRelease(pMsg, bDispatch);
}

void T_RADAR_SERVER_vHandleTcpMessage(GENERIC_MESSAGE* pMsg) {
  log_me("T_RADAR_SERVER: client port message %u", static_cast<U32>(pMsg->Cmd));
  vRelease(pMsg, g_sRadarServer.bRadarMaster && pMsg->Cmd == CMD_ID_GMSG_RECEIVE);
}

// ---- the task ----

void T_RADAR_SERVER_vMain() {
  T_RADAR_SERVER_vResetState();
  if (L_MBOX_GetSema(M_RADAR_SERVER) == 0) (void)L_MBOX_DefineSema(M_RADAR_SERVER, SEMA_MBOX_RADAR_SERVER);
  if (L_MBOX_GetSema(M_RADAR_SERVER_TCP) == 0) {
    (void)L_MBOX_DefineSema(M_RADAR_SERVER_TCP, SEMA_MBOX_RADAR_SERVER_TCP);
  }
  vRegisterMailboxKey(KEY_TRDS, M_RADAR_SERVER, "Somebody else registered the RadarServer Task Maibox");
  vRegisterMailboxKey(KEY_TRDT, M_RADAR_SERVER_TCP, "Somebody else registered the RadarServer TCP Task Maibox");
  T_RADAR_SERVER_vSetDefaults(FALSE);
  g_sRadarServer.bRunSystemFlag = FALSE;
  T_RADAR_SERVER_vSubscribe(M_RADAR_SERVER);
  (void)L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
  const RUNNING_MARK mark;
  static constexpr SEMA s_aWait[] = {SEMA_MBOX_RADAR_SERVER,     SEMA_MBOX_RADAR_SERVER_TCP, SEMA_TIMER_RADAR_WARMUP,
                                     SEMA_TIMER_RADAR_HEARTBEAT, SEMA_TIMER_RADAR_PLAYBACK,  SEMA_TIMER_RADAR_XMIT,
                                     SEMA_TIMER_RADAR_SERVER_HB, 0};
  for (;;) {
    L_TASK_vExitIfTerminated();
    switch (L_SEMA_WaitMultiple(s_aWait)) {
      case SEMA_TIMER_RADAR_WARMUP: T_RADAR_SERVER_vOnWarmupTimer(); break;
      case SEMA_TIMER_RADAR_HEARTBEAT: T_RADAR_SERVER_vOnHeartbeatTimer(); break;
      case SEMA_TIMER_RADAR_PLAYBACK: T_RADAR_SERVER_vOnPlaybackTimer(); break;
      case SEMA_TIMER_RADAR_XMIT: T_RADAR_SERVER_vOnTimedTransmissionTimer(); break;
      case SEMA_TIMER_RADAR_SERVER_HB: T_RADAR_SERVER_vOnServerNetworkTimer(); break;
      default: break;
    }
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_RADAR_SERVER))) T_RADAR_SERVER_vHandleMessage(p);
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_RADAR_SERVER_TCP))) {
      T_RADAR_SERVER_vHandleTcpMessage(p);
    }
  }
}

// ---- observation ----

void T_RADAR_SERVER_vSubscribe(MBOX mbox) {
  static constexpr FOURCHARID SUBSCRIPTIONS[] = {KEY_CVEW, KEY_CRXM, KEY_CRXT, KEY_SRTR, KEY_SRTP, KEY_SRTD, KEY_SRMB,
                                                 KEY_CRGN, KEY_SRHA, KEY_CRAT, KEY_CRMT, KEY_SRCT, KEY_SRFT, KEY_SRSB,
                                                 KEY_SRSE, KEY_SRPP, KEY_SRIR, KEY_CRSC, KEY_SRFC, KEY_CRRG};
  for (FOURCHARID id : SUBSCRIPTIONS) {
    const BOOLEAN bUpdates = id == KEY_SRSB || id == KEY_SRSE ? TRUE : FALSE;
    (void)H_DATABASE_bRegisterForDataWithConditions(id, mbox, TRUE, FALSE, bUpdates);
  }
}

RADAR_STATE T_RADAR_SERVER_eState() { return g_sRadarServer.eRadarState; }
RADAR_SERVER_STATS T_RADAR_SERVER_sStats() { return {s_u32ShortReplies, s_u32BadSweeps, s_u32NotPresent}; }
BOOLEAN T_RADAR_SERVER_bIsRunning() { return s_bRunning.load(); }
BOOLEAN T_RADAR_SERVER_bIsMaster() { return s_bMaster.load(); }

void T_RADAR_SERVER_vResetState() {
  for (int i = 0; i < TIMER_COUNT; ++i) T_RADAR_SERVER_vCancelTimer(TIMER_SLOTS[i].sSema);
  g_sRadarServer.eRadarState = RADAR_STATE_NOT_PRESENT;
  RADAR_SERVER_STATE& s = g_sRadarServer;
  s.bRadarMaster = TRUE;
  s.bRunSystemFlag = FALSE;
  s.u32SystemState = 0;
  s.bResponseSeen = FALSE;
  s.u64LastResponseMs = 0;
  s.bAutoTunePending = FALSE;
  s.u64AutoTuneStartMs = 0;
  s.nSystemErrorMask = s.nImageErrorMask = 0;
  memset(s.SensorIP, 0, sizeof s.SensorIP);
  memset(s.SubnetMask, 0, sizeof s.SubnetMask);
  T_RADAR_SERVER_vResetLocalSettings(&s);
  s.u32RadarMulticastIpAddress = 0;
  s.s32CurrentView = 0;
  s.nOldSweepNumber = -1;
  s.bFirstTime = TRUE;
  s.bRegistered = FALSE;
  s.bSimulation = FALSE;
  s.bTransmissionOn = s.bTimedTransmissionOn = FALSE;
  s.bSectorStartSet = s.bSectorEndSet = FALSE;
}

namespace {
void vTestReset() {
  T_RADAR_SERVER_vResetState();
  s_pfNowMs = nullptr;
  s_u32ShortReplies = 0;
  s_u32BadSweeps = 0;
  s_u32NotPresent = 0;
  s_bMaster = FALSE;
  U_RADAR_SERVER_vSetSendHook(nullptr);
}
}  // namespace
TEST_RESET(TEST_RESET_UI, vTestReset);
