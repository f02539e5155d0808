// Radar client task. Thread: task 61 (RADARCLIENTTASK), on every unit. It
// waits on its mailbox semaphore 235 (mailbox 64: settings changes of this
// unit, the master's settings through the GMSG layer on TCP 50113, and the
// master's multicast from the UDP receive task) and its two timers (237
// timed transmission, 241 the 10 s check of the master). Mail is handled in
// order of priority and arrival and released as it is handled.
//
// The master is found through discovery ("radarMaster"), its group joined
// on port 50881, then a registration is sent to its TCP 50112; a
// registration the GMSG layer refuses is sent again at the next check. The
// user's changes go to the master and come back as its settings: the local
// copies follow only the master. Settings are taken only from the master's
// address, only radar settings and each within its range. Sweeps are
// checked as the data store checks them before they are handed on.
#include "radar/t_radar_client.h"

#include <arpa/inet.h>

#include <atomic>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "network/t_ethernet.h"
#include "network/t_slp_client.h"
#include "network/u_sudp.h"
#include "platform/u_reset.h"
#include "radar/t_radar_server_int.h"
#include "radar/t_radar_share.h"
#include "radar/t_radar_menu.h"
#include "radar/t_radar_view.h"
#include "radar/u_radar.h"
#include "radar/u_radar_data.h"
#include "radar/u_radar_server.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_testreset.h"
#include "runtime/l_timer.h"
#include "runtime/runtime_error.h"
#include "runtime/system_state.h"
#include "runtime/u_gmsg.h"
#include "ui/u_view.h"

namespace {

constexpr U32 MASTER_STATE_SIMULATION = 4;
constexpr PRIORITY MAIL_PRIORITY = 3;

// The stored settings' local copies, as the master sent them, are in the base.
struct CLIENT_STATE : RADAR_LOCAL_SETTINGS {
  BOOLEAN bRunSystemFlag = FALSE;
  U32 u32SystemState = 0;
  // the other local copies of the settings, as the master sent them
  BOOLEAN bTransmissionOn = FALSE, bTimedTransmissionOn = FALSE;
  U32 u32AutoTune = 0, u32ManualTune = 0;
  BOOLEAN bSectorStartSet = FALSE, bSectorEndSet = FALSE;
  std::atomic<RADAR_STATE> eRadarState{RADAR_STATE_NOT_PRESENT};
  S32 nOldSweepNumber = -1;
  // the link with the master
  std::atomic<U32> u32RadarServerIp{0};
  GMSG_ADDRESS RadarServerAddress{};
  char acMulticastIpAddress[24] = {};
  U32 u32RadarMasterState = 0;
  std::atomic<BOOLEAN> bMailboxRegistered{FALSE}, bRegistered{FALSE}, bRadarSync{FALSE}, bRestart{FALSE};
  U64 u64TransmissionReceived = 0;
  S32 s32CurrentView = 0;
};
CLIENT_STATE s_s;

std::atomic<U64 (*)()> s_pfNowMs{nullptr};
std::atomic<BOOLEAN> s_bRunning{FALSE};
std::atomic<TIMER_INFO*> s_pNetworkTimer{nullptr}, s_pXmitTimer{nullptr};
std::atomic<U32> s_u32Joins{0}, s_u32Drops{0}, s_u32Registrations{0}, s_u32Forwarded{0}, s_u32BadSweeps{0},
    s_u32Sectors{0}, s_u32Settings{0}, s_u32Refused{0}, s_u32Sent{0};
// A sweep message's fields checked as the data store checks them; its data is never read.
MSG_RADAR_DATA s_Check;

const GMSG_MAP_INFO s_RADAR_CLIENT_MsgMapInfo[2] = {
    {GMSG_ID_RADAR_SETTING_CHANGE, T_RADAR_CLIENT_bHandleSettingChange, &DT_RADAR_SETTING_CHANGE, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr},
};

// The settings whose local copy is a U32, as the master sends them.
struct U32_COPY {
  FOURCHARID id;
  U32 CLIENT_STATE::*pMember;
};
constexpr U32_COPY U32_COPIES[] = {
    {KEY_SRHA, &CLIENT_STATE::u32HeadingLineAdjustment}, {KEY_SRMB, &CLIENT_STATE::u32MainBangSuppression},
    {KEY_SRTD, &CLIENT_STATE::u32TriggerDelay},          {KEY_SRFC, &CLIENT_STATE::u32FTC},
    {KEY_CRSC, &CLIENT_STATE::u32STC},                   {KEY_CRGN, &CLIENT_STATE::u32Gain},
    {KEY_SRIR, &CLIENT_STATE::u32IR},                    {KEY_SRRI, &CLIENT_STATE::u32RangeIdx},
    {KEY_SRTR, &CLIENT_STATE::u32TimedTransmissionOn},   {KEY_SRTP, &CLIENT_STATE::u32TimedTransmissionPause},
    {KEY_SRCT, &CLIENT_STATE::u32CoarseTune},            {KEY_SRFT, &CLIENT_STATE::u32FineTune},
    {KEY_CRAT, &CLIENT_STATE::u32AutoTune},              {KEY_CRMT, &CLIENT_STATE::u32ManualTune},
    {KEY_SRMC, &CLIENT_STATE::u32ModelCode},             {KEY_SRSB, &CLIENT_STATE::u32SectorTransmissionOffStart},
    {KEY_SRSE, &CLIENT_STATE::u32SectorTransmissionOffEnd},
};

const U32_COPY* pU32Copy(FOURCHARID id) {
  for (const U32_COPY& c : U32_COPIES)
    if (c.id == id) return &c;
  return nullptr;
}

U64 u64NowMs() {
  U64 (*pf)() = s_pfNowMs.load();
  return pf != nullptr ? pf() : L_CLOCK_qwGetTimeInMillis();
}

bool bInRadarView() {
  return s_s.s32CurrentView == RADAR_VIEW_PRIORITY || s_s.s32CurrentView == RADAR_PLUS_CHART_VIEW_PRIORITY;
}

float fFromBits(U32 u32) {
  float f = 0.0f;
  memcpy(&f, &u32, sizeof f);
  return f;
}

// ---- timers ----

TIMER_INFO* pAllocate(std::atomic<TIMER_INFO*>* pSlot, const char* pcOutOfTimers) {
  TIMER_INFO* p = pSlot->load();
  if (p != nullptr) return p;
  p = L_TIMER_Allocate();
  if (p == nullptr) {
    ERROR_error(__FILE__, __LINE__, pcOutOfTimers);
    U_RESET_vReset();
    return nullptr;
  }
  *pSlot = p;
  return p;
}
void vCancel(std::atomic<TIMER_INFO*>* pSlot) {
  TIMER_INFO* p = pSlot->exchange(nullptr);
  if (p == nullptr) return;
  (void)L_TIMER_Stop(p);
  (void)L_TIMER_Release(p);
}
U32 u32TimerMs(U32 u32Seconds) {
  const U64 u64 = static_cast<U64>(u32Seconds) * 1000u;
  return u64 > 0x7FFFFFFFu ? 0x7FFFFFFFu : static_cast<U32>(u64);
}
void vStartTimedTransmission(U32 u32Ms) {
  const bool bNew = s_pXmitTimer.load() == nullptr;
  TIMER_INFO* p = pAllocate(&s_pXmitTimer, bNew ? "T_RADAR_CLIENT_vStart Timed Transmission Timer- Out of timers"
                                                : "T_RADAR_CLIENT Timed Transmission - Out of timers");
  if (p == nullptr) return;
  (void)L_TIMER_Stop(p);
  (void)L_TIMER_Start(p, u32Ms, 0, SEMA_TIMER_RADAR_CLIENT_XMIT);
}

// ---- the master ----

// Where a received message came from: the connection's far end when it came
// by one, else the address its header names.
U32 u32SourceIp(const GMSG_INFO& info) {
  return info.Connection.u32Address != 0 ? info.Connection.u32Address : info.Header.SrcAddress.u.Socket.u32Address;
}

BOOLEAN bSendRequest(const GMSG_ADDRESS& to, U32 u32Flag) {
  U32 u32Mac = 0;
  (void)H_DATABASE_bFetchU32(KEY_SMAC, &u32Mac);
  RADAR_REQUEST_DATA r{u32Flag, u32Mac};
  return U_GMSG_bSendMsgNoReply(M_RADAR_CLIENT, &to, GMSG_ID_RADAR_REQUEST_DATA, &DT_RADAR_REQUEST_DATA, &r, 0);
}

void vSendToMaster(FOURCHARID id, U32 u32Bits, BOOLEAN bValid) {
  // Without a master the change has nowhere to go; it is the master's value
  // that counts anyway.
  if (s_s.RadarServerAddress.u.Socket.u32Address == 0) return;
  RADAR_SETTING_CHANGE c{};
  c.Cmd = CMD_ID_RADAR_SETTING_CHANGE;
  c.FourCharId = id;
  c.dbValue.u32Val = u32Bits;
  c.bValid = bValid;
  if (U_GMSG_bSendMsgNoReply(M_RADAR_CLIENT, &s_s.RadarServerAddress, GMSG_ID_RADAR_SETTING_CHANGE,
                             &DT_RADAR_SETTING_CHANGE, &c, 0)) {
    ++s_u32Sent;
  }
}

void vJoin(BOOLEAN bJoin) {
  (void)T_SLP_CLIENT_bRegisterForRadarMulticast(s_s.acMulticastIpAddress, RADAR_MULTICAST_PORT, bJoin);
}

bool bFindMaster(char acServer[ETH_ADDRESS_TEXT], char acGroup[ETH_ADDRESS_TEXT]) {
  return T_SLP_CLIENT_bFindRadarMasterService(acServer, acGroup, &s_s.u32RadarMasterState) != FALSE;
}

void vDropMaster() {
  CLIENT_STATE& s = s_s;
  log_me("T_RADAR_CLIENT: master %08x dropped", s.u32RadarServerIp.load());
  if (s.u32RadarServerIp != 0) {
    GMSG_ADDRESS to;
    GMSG_vMakeSocketAddress(&to, s.u32RadarServerIp, RADAR_SERVER_TCP_PORT);
    (void)bSendRequest(to, 0);
  }
  (void)U_GMSG_bUnregisterMailbox(M_RADAR_CLIENT);
  vJoin(FALSE);
  s.RadarServerAddress.u.Socket.u32Address = 0;
  s.bRadarSync = FALSE;
  s.bRegistered = FALSE;
  s.bMailboxRegistered = FALSE;
  s.u32RadarServerIp = 0;
  s.bRestart = TRUE;
  ++s_u32Drops;
}

void vSignalRestart() {
  if (!s_s.bRestart) return;
  (void)L_SEMA_Signal(SEMA_RADAR_RESTART_TRANSMIT);
  s_s.bRestart = FALSE;
}

// Not joined yet: find and join the master; FALSE when there is nothing more to do in this check.
bool bFindAndJoin() {
  CLIENT_STATE& s = s_s;
  s.RadarServerAddress.u.Socket.u32Address = 0;
  if (!T_ETHERNET_bIsAddressReady()) {
    if (s.u32SystemState == STATE_NORMAL_RUN && s.bTransmissionOn) {
      T_RADAR_vToggleStopTransmission();
      T_RADAR_CLIENT_vSetRadarState(RADAR_STATE_NOT_PRESENT);
    }
    return false;
  }
  U32 u32Own = 0;
  if (T_SLP_CLIENT_bIsRadarMaster(&u32Own)) {
    s.u32RadarServerIp = u32Own;
    vSignalRestart();
    return false;
  }
  char acServer[ETH_ADDRESS_TEXT], acGroup[ETH_ADDRESS_TEXT];
  if ((s.bMailboxRegistered && s.bRegistered) || !bFindMaster(acServer, acGroup)) return false;
  char acOwn[ETH_ADDRESS_TEXT] = {};
  if (T_ETHERNET_vGetIPAddress(acOwn) && strcmp(acOwn, acServer) == 0) return false;
  in_addr a{};
  if (inet_pton(AF_INET, acServer, &a) != 1 || a.s_addr == 0) return false;
  vSignalRestart();
  if (!s.bMailboxRegistered) {
    if (!U_GMSG_bRegisterMailbox(M_RADAR_CLIENT, RES_RADAR_CLIENT, SEMA_GMSG_RADAR_CLIENT, s_RADAR_CLIENT_MsgMapInfo,
                                 RADAR_CLIENT_TCP_PORT)) {
      // Everything is tried again at the next check.
      log_me("T_RADAR_CLIENT: port %u could not be registered", RADAR_CLIENT_TCP_PORT);
      return false;
    }
    s.bMailboxRegistered = TRUE;
  }
  s.u32RadarServerIp = a.s_addr;
  (void)snprintf(s.acMulticastIpAddress, sizeof s.acMulticastIpAddress, "%s", acGroup);
  log_me("T_RADAR_CLIENT: master %s, group %s", acServer, acGroup);
  vJoin(TRUE);
  s.bRegistered = TRUE;
  ++s_u32Joins;
  return true;
}

// Joined: the registration, sent again at each check until the GMSG layer takes it.
void vRegister() {
  CLIENT_STATE& s = s_s;
  if (s.RadarServerAddress.u.Socket.u32Address != 0) (void)bSendRequest(s.RadarServerAddress, 0);
  GMSG_ADDRESS to;
  GMSG_vMakeSocketAddress(&to, s.u32RadarServerIp, RADAR_SERVER_TCP_PORT);
  if (bSendRequest(to, 1)) {
    s.RadarServerAddress = to;
    s.bRadarSync = TRUE;
    ++s_u32Registrations;
  } else {
    log_me("T_RADAR_CLIENT: registration with the master refused, tried again at the next check");
  }
}

// Registered: the same master still, and its sweeps still coming.
void vCheckMaster() {
  CLIENT_STATE& s = s_s;
  char acServer[ETH_ADDRESS_TEXT] = {}, acGroup[ETH_ADDRESS_TEXT] = {};
  const bool bFound = bFindMaster(acServer, acGroup);
  if (T_SLP_CLIENT_bIsRadarMaster(nullptr) || !bFound || strcmp(acGroup, s.acMulticastIpAddress) != 0) {
    vDropMaster();
    return;
  }
  const U64 u64Now = u64NowMs();
  if (s.bTransmissionOn && s.u64TransmissionReceived != 0 && u64Now - s.u64TransmissionReceived > RADAR_CLIENT_REJOIN_MS &&
      bInRadarView()) {
    log_me("T_RADAR_CLIENT: no sweeps for 30 s, joining the group again");
    vJoin(FALSE);
    vJoin(TRUE);
    s.u64TransmissionReceived = u64Now;
  }
}

// ---- settings ----

void vOnSector(bool bStart) {
  CLIENT_STATE& s = s_s;
  (bStart ? s.bSectorStartSet : s.bSectorEndSet) = TRUE;
  if (s.bSectorStartSet && s.bSectorEndSet) {
    s.bSectorStartSet = s.bSectorEndSet = FALSE;
    T_RADAR_CLIENT_vSendSectorBlankToRadarData(s.u32SectorTransmissionOffStart, s.u32SectorTransmissionOffEnd);
  }
}

void vOnTransmission(U32 v) {
  CLIENT_STATE& s = s_s;
  if (v == 1) {
    s.bTransmissionOn = TRUE;
    T_RADAR_vToggleStartTransmission();
    if (s.u32RadarMasterState == MASTER_STATE_SIMULATION && s.u32SystemState == STATE_NORMAL_RUN) {
      T_RADAR_vLoadSimMessageLayer(TRUE);
    }
    s.u64TransmissionReceived = u64NowMs();
  } else {
    s.u64TransmissionReceived = 0;
    s.bTimedTransmissionOn = FALSE;
    s.bTransmissionOn = FALSE;
    T_RADAR_vToggleStopTransmission();
    T_RADAR_vLoadStandbyMessageLayer(FALSE);
    T_RADAR_vLoadSimMessageLayer(FALSE);
  }
  if (s.bTransmissionOn != (v & 0xFF)) (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_CRXM, s.bTransmissionOn, P_NORMAL, D_UNKNOWN, nullptr,
                                            DB_NEVER_TIMES_OUT);
}

void vOnTimedTransmission(U32 v) {
  CLIENT_STATE& s = s_s;
  if (v == 1) {
    s.bTransmissionOn = TRUE;
    s.bTimedTransmissionOn = TRUE;
    if (s.u32TimedTransmissionPause != 0) vStartTimedTransmission(u32TimerMs(s.u32TimedTransmissionOn));
    T_RADAR_vToggleStartTransmission();
  } else {
    s.bTimedTransmissionOn = FALSE;
    vCancel(&s_pXmitTimer);
  }
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_CRXT, s.bTimedTransmissionOn, P_NORMAL, D_UNKNOWN, nullptr,
                                            DB_NEVER_TIMES_OUT);
  if (s.bTimedTransmissionOn != v) (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

// One setting the master sent, already checked.
void vTakeSetting(FOURCHARID id, U32 v) {
  CLIENT_STATE& s = s_s;
  for (U32 i = 0; i < RADAR_TABLE_SIZE; ++i) {
    if (id == T_RADAR_SERVER_idGainKey(i) || id == T_RADAR_SERVER_idSTCKey(i)) {
      (id == T_RADAR_SERVER_idGainKey(i) ? s.GainTable : s.STCTable).Data[i] = v;
      T_RADAR_SERVER_vWriteU32(id, v);
      return;
    }
  }
  if (id == KEY_CRSE) {
    T_RADAR_CLIENT_vSetRadarState(static_cast<RADAR_STATE>(v));
  } else if (id == KEY_CRRG) {
    s.fRangeInNM = fFromBits(v);
    T_RADAR_SERVER_vWriteFloat(KEY_CRRG, s.fRangeInNM);
  } else if (id == KEY_SRPP) {
    const float f = fFromBits(v);
    // Taken only within 0..360 degrees, so never refused here.
    (void)T_RADAR_SERVER_bParkPosition(f, &s.fParkDegree, &s.u32ParkPosition);
    T_RADAR_SERVER_vWriteFloat(KEY_SRPP, s.fParkDegree);
  } else if (id == KEY_CRXM) {
    vOnTransmission(v);
  } else if (id == KEY_CRXT) {
    vOnTimedTransmission(v);
  } else if (const U32_COPY* p = pU32Copy(id)) {
    s.*(p->pMember) = v;
    T_RADAR_SERVER_vWriteU32(id, v);
    if (id == KEY_SRMC) s.u32MaxOperationRange = U_RADAR_u32MaxOperationalRange(v);
    if (id == KEY_SRSB || id == KEY_SRSE) vOnSector(id == KEY_SRSB);
  }
}

// A change of this unit's setting: to the master when it differs from the master's value.
void vOnNewData(const MESSAGE_NEW_DATA& m) {
  CLIENT_STATE& s = s_s;
  const FOURCHARID id = m.FourCharId;
  const U32 v = m.dbValue.u32Val;
  if (id == KEY_CVEW) {
    s.s32CurrentView = m.dbValue.s32Val;
    return;
  }
  bool bDiffers = false;
  if (id == KEY_CRXM || id == KEY_CRXT) {
    (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    const BOOLEAN bLocal = id == KEY_CRXM ? s.bTransmissionOn : s.bTimedTransmissionOn;
    bDiffers = (v != 0) != (bLocal != FALSE);
  } else if (id == KEY_CRRG || id == KEY_SRPP) {
    bDiffers = m.dbValue.fVal != (id == KEY_CRRG ? s.fRangeInNM : s.fParkDegree);
  } else if (const U32_COPY* p = pU32Copy(id)) {
    bDiffers = v != s.*(p->pMember);
  } else {
    return;
  }
  if (bDiffers) vSendToMaster(id, v, m.bValid);
}

// ---- the master's multicast ----

void vProcessRawData(std::span<const U8> d) {
  CLIENT_STATE& s = s_s;
  s.u64TransmissionReceived = u64NowMs();
  if (!bInRadarView()) return;
  RADAR_REPLY_FIELDS f{};
  if (U_RADAR_SERVER_eReadReply(d, &f) != RADAR_REPLY::SWEEP) {
    ++s_u32BadSweeps;
    return;
  }
  const RADAR_SWEEP_HEADER& h = f.Sweep;
  const S32 s32First = h.u16FirstSweep;
  if (h.u16FirstSweep >= h.u16SweepsPerRotation || s32First == s.nOldSweepNumber) return;
  s_Check.u32Step = 4096u / h.u16SweepsPerRotation;
  s_Check.u32SweepPosition = h.u16FirstSweep;
  s_Check.u32DataLen = U_RADAR_SERVER_u32SweepPacketLength(h);
  s_Check.u32SweepsPerRevolution = h.u16SweepsPerRotation;
  s_Check.u32SweepsPerPacket = h.u8Sweeps;
  s_Check.u32RangeIdx = s.u32RangeIdx;
  s_Check.u32Gain = s.u32Gain;
  if (U_RADAR_DATA_eCheck(s_Check) != RADAR_DATA_CHECK::OK) {
    ++s_u32BadSweeps;
    return;
  }
  s.nOldSweepNumber = s32First;
  T_RADAR_SERVER_vSendRadarData(d.data(), s_Check.u32Step, s_Check.u32SweepPosition, s_Check.u32DataLen,
                                s_Check.u32SweepsPerRevolution, s_Check.u32SweepsPerPacket, s_Check.u32RangeIdx,
                                s_Check.u32Gain);
  ++s_u32Forwarded;
}

void vParseSectorBlank(std::span<const U8> d) {
  RADAR_REPLY_FIELDS f{};
  if (U_RADAR_SERVER_eReadReply(d, &f) != RADAR_REPLY::SECTOR) return;
  const S32 s32Turn = 2 * static_cast<S32>(s_s.u32HeadingLineAdjustment) - 2048;
  const U32 u32Start = static_cast<U32>(f.u16Start + s32Turn) & 0x3FF;
  const U32 u32End = static_cast<U32>(f.u16End + s32Turn) & 0x3FF;
  log_me("T_RADAR_CLIENT: blank sector %u .. %u", u32Start, u32End);
  T_RADAR_CLIENT_vSendSectorBlankToRadarData(u32Start, u32End);
}

// ---- mail ----

void vRelease(GENERIC_MESSAGE* pMsg) {
  if (pMsg->Cmd == CMD_ID_GMSG_RECEIVE) {
    auto* p = reinterpret_cast<MSG_GMSG_RECEIVE*>(pMsg);
    (void)(s_s.bRunSystemFlag ? U_GMSG_bHandleReceive(p) : U_GMSG_bSkipReceive(p));
  } else if (pMsg->Cmd == CMD_ID_SUDP_IN_RECEIVE) {
    auto* p = reinterpret_cast<MSG_SUDP_IN_RECEIVE*>(pMsg);
    if (s_s.bRunSystemFlag && p->cpMessageBody != nullptr) {
      (void)T_RADAR_CLIENT_bHandleReceiveSUDP(p->cpMessageBody, p->u32MessageLength);
    }
    if (p->cpMessageBody != nullptr) H_MEMORY_vFree(p->cpMessageBody);
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

void vOnRunSystem() {
  CLIENT_STATE& s = s_s;
  s.bRunSystemFlag = TRUE;
  if (!H_KEY_bRead(KEY_CCST, &s.u32SystemState)) return;
  if (s.u32SystemState != STATE_NORMAL_RUN && s.u32SystemState != STATE_SIMULATION &&
      s.u32SystemState != STATE_POINT_OF_SALE) {
    return;
  }
  T_RADAR_CLIENT_vSetupNetworkInterface();
  if (s_pNetworkTimer.load() != nullptr) return;
  TIMER_INFO* p = pAllocate(&s_pNetworkTimer, "T_RADAR_CLIENT_vStart Timer Client Network Timer- Out of timers");
  if (p != nullptr) (void)L_TIMER_Start(p, RADAR_CLIENT_NETWORK_MS, RADAR_CLIENT_NETWORK_MS, SEMA_TIMER_RADAR_CLIENT_HB);
}

void vOnShutdown() {
  CLIENT_STATE& s = s_s;
  if (s.u32RadarServerIp != 0 && s.bMailboxRegistered) {
    GMSG_ADDRESS to;
    GMSG_vMakeSocketAddress(&to, s.u32RadarServerIp, RADAR_SERVER_TCP_PORT);
    (void)bSendRequest(to, 0);
  }
  if (s.bRegistered) vJoin(FALSE);
  s.bRegistered = FALSE;
  vCancel(&s_pXmitTimer);
  vCancel(&s_pNetworkTimer);
}

struct RUNNING_MARK {
  RUNNING_MARK() { s_bRunning = TRUE; }
  ~RUNNING_MARK() { s_bRunning = FALSE; }
};

}  // namespace

// ---- settings ----

void T_RADAR_CLIENT_vSetDefaults(BOOLEAN bFactory) {
  CLIENT_STATE& s = s_s;
  T_RADAR_SERVER_vWriteDefaultSettings(bFactory, s.GainTable, s.STCTable);
  // A stored park position out of 0..360 degrees leaves the old one.
  (void)T_RADAR_SERVER_bReadStoredSettings(&s);
  T_RADAR_SERVER_vWriteFloat(KEY_CRRG, s.fRangeInNM);
  T_RADAR_SERVER_vWriteU32(KEY_CRGN, s.u32Gain);
  T_RADAR_SERVER_vWriteU32(KEY_CRSC, s.u32STC);
}

void T_RADAR_CLIENT_vSetRadarState(RADAR_STATE eState) {
  log_me("T_RADAR_CLIENT: radar state %s -> %s", T_RADAR_SERVER_pcStateText(s_s.eRadarState),
         T_RADAR_SERVER_pcStateText(eState));
  s_s.eRadarState = eState;
  const U32 u32State = eState;
  T_RADAR_SERVER_vWriteU32(KEY_CRSE, u32State);
  T_RADAR_SERVER_vWriteU32(KEY_IRDR, u32State);
}

BOOLEAN T_RADAR_CLIENT_bHandleSettingChange(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  if (pMsgInfo == nullptr || pMsgInfo->pStructMsg == nullptr) return TRUE;
  const auto& c = *static_cast<const RADAR_SETTING_CHANGE*>(pMsgInfo->pStructMsg);
  const U32 v = c.dbValue.u32Val;
  const U32 u32From = u32SourceIp(*pMsgInfo);
  if (s_s.u32RadarServerIp == 0 || u32From != s_s.u32RadarServerIp ||
      !T_RADAR_SHARE_bAcceptSetting(RADAR_SHARE_WAY::TO_CLIENT, c.FourCharId, v)) {
    ++s_u32Refused;
    log_me("T_RADAR_CLIENT: setting %08x = %08x from %08x refused", c.FourCharId, v, u32From);
    return TRUE;
  }
  ++s_u32Settings;
  vTakeSetting(c.FourCharId, v);
  return TRUE;
}

void T_RADAR_CLIENT_vSendSectorBlankToRadarData(U32 u32Start, U32 u32End) {
  T_RADAR_SERVER_vSendSectorBlankToRadarData(u32Start, u32End);
  ++s_u32Sectors;
}

BOOLEAN T_RADAR_CLIENT_bHandleReceiveSUDP(const U8* pu8Body, U32 u32Length) {
  if (pu8Body == nullptr || u32Length == 0) return FALSE;
  const std::span<const U8> d{pu8Body, u32Length <= RADAR_MAX_DATAGRAM ? u32Length : RADAR_MAX_DATAGRAM};
  switch (pu8Body[0]) {
    case RADAR_LEAD_SWEEP: vProcessRawData(d); return TRUE;
    case RADAR_LEAD_HASH:
      if (u32Length >= 2 && pu8Body[1] == RADAR_CMD_SECTOR_OFF) vParseSectorBlank(d);
      return TRUE;
    case RADAR_LEAD_AMP: return TRUE;
    default:
      log_me("T_RADAR_CLIENT_bHandleReceiveSUDP message type not handled 0x%02x", pu8Body[0]);
      return FALSE;
  }
}

// ---- network ----

void T_RADAR_CLIENT_vSetupNetworkInterface() {
  CLIENT_STATE& s = s_s;
  if (!s.bRegistered && !bFindAndJoin()) return;
  if (!s.bRadarSync) vRegister();
  vCheckMaster();
}

void T_RADAR_CLIENT_vOnNetworkTimer() { T_RADAR_CLIENT_vSetupNetworkInterface(); }

void T_RADAR_CLIENT_vOnTimedTransmissionTimer() {
  CLIENT_STATE& s = s_s;
  if (s_pXmitTimer.load() == nullptr) return;
  const BOOLEAN bWas = s.bTimedTransmissionOn;
  T_RADAR_vLoadStandbyMessageLayer(bWas);
  vStartTimedTransmission(u32TimerMs(bWas ? s.u32TimedTransmissionPause : s.u32TimedTransmissionOn));
  s.bTimedTransmissionOn = s.bTransmissionOn = bWas ? FALSE : TRUE;
}

// ---- mail ----

void T_RADAR_CLIENT_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_RUN_SYSTEM: vOnRunSystem(); break;
    case CMD_ID_RESET_POS: T_RADAR_CLIENT_vSetDefaults(TRUE); break;
    case CMD_ID_SHUTDOWN: vOnShutdown(); break;
    case CMD_ID_NEW_DATA: vOnNewData(*reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg)); break;
    default: break;
  }
  vRelease(pMsg);
}

void T_RADAR_CLIENT_vMain() {
  T_RADAR_CLIENT_vResetState();
  if (L_MBOX_GetSema(M_RADAR_CLIENT) == 0) (void)L_MBOX_DefineSema(M_RADAR_CLIENT, SEMA_MBOX_RADAR_CLIENT);
  if (H_DATABASE_bUpdateEverythingU32(KEY_TRDC, static_cast<U32>(M_RADAR_CLIENT), P_NORMAL, D_MAILBOX, nullptr,
                                      DB_NEVER_TIMES_OUT)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the RadarClient Task Maibox");
    U_RESET_vReset();
  }
  T_RADAR_CLIENT_vSetDefaults(FALSE);
  s_s.bRunSystemFlag = FALSE;
  T_RADAR_SERVER_vSubscribe(M_RADAR_CLIENT);
  const RUNNING_MARK mark;
  static constexpr SEMA s_aWait[] = {SEMA_MBOX_RADAR_CLIENT, SEMA_TIMER_RADAR_CLIENT_XMIT, SEMA_TIMER_RADAR_CLIENT_HB,
                                     0};
  for (;;) {
    L_TASK_vExitIfTerminated();
    switch (L_SEMA_WaitMultiple(s_aWait)) {
      case SEMA_TIMER_RADAR_CLIENT_XMIT: T_RADAR_CLIENT_vOnTimedTransmissionTimer(); break;
      case SEMA_TIMER_RADAR_CLIENT_HB: T_RADAR_CLIENT_vOnNetworkTimer(); break;
      default: break;
    }
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_RADAR_CLIENT))) T_RADAR_CLIENT_vHandleMessage(p);
  }
}

// ---- observation ----

RADAR_CLIENT_STATUS T_RADAR_CLIENT_sStatus() {
  const CLIENT_STATE& s = s_s;
  return {s_bRunning.load(),   s.bRegistered.load(),  s.bRadarSync.load(),   s.bMailboxRegistered.load(),
          s.bRestart.load(),   s.u32RadarServerIp.load(), s_u32Joins.load(), s_u32Drops.load(),
          s_u32Registrations.load(), s_u32Forwarded.load(), s_u32BadSweeps.load(), s_u32Sectors.load(),
          s_u32Settings.load(), s_u32Refused.load(), s_u32Sent.load()};
}

RADAR_STATE T_RADAR_CLIENT_eState() { return s_s.eRadarState.load(); }

void T_RADAR_CLIENT_vSetClock(U64 (*pfMillis)()) { s_pfNowMs = pfMillis; }

void T_RADAR_CLIENT_vResetState() {
  vCancel(&s_pXmitTimer);
  vCancel(&s_pNetworkTimer);
  CLIENT_STATE& s = s_s;
  s.bRunSystemFlag = FALSE;
  s.u32SystemState = 0;
  s.bTransmissionOn = s.bTimedTransmissionOn = FALSE;
  s.u32AutoTune = s.u32ManualTune = 0;
  s.bSectorStartSet = s.bSectorEndSet = FALSE;
  T_RADAR_SERVER_vResetLocalSettings(&s);
  s.eRadarState = RADAR_STATE_NOT_PRESENT;
  s.nOldSweepNumber = -1;
  s.u32RadarServerIp = 0;
  s.RadarServerAddress = {};
  memset(s.acMulticastIpAddress, 0, sizeof s.acMulticastIpAddress);
  s.u32RadarMasterState = 0;
  s.bMailboxRegistered = s.bRegistered = s.bRadarSync = s.bRestart = FALSE;
  s.u64TransmissionReceived = 0;
  s.s32CurrentView = 0;
}

namespace {
void vTestReset() {
  T_RADAR_CLIENT_vResetState();
  s_pfNowMs = nullptr;
  for (std::atomic<U32>* p : {&s_u32Joins, &s_u32Drops, &s_u32Registrations, &s_u32Forwarded, &s_u32BadSweeps,
                              &s_u32Sectors, &s_u32Settings, &s_u32Refused, &s_u32Sent})
    *p = 0;
}
}  // namespace
TEST_RESET(TEST_RESET_UI, vTestReset);
