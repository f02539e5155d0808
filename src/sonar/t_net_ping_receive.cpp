// Network ping reception task. Thread: task 67, five steps below its table
// priority; it waits on its mailbox semaphore 263 and drains mailbox 69,
// which the UDP receive task fills with one message per reassembled ping.
// Each ping is taken only from the stream of a source that is connected to
// its server (the group's last two octets are the server's) and only when
// the server sent it, bounded by the message it came in, copied into a free
// descriptor (waiting at most 20 ticks for one) and sent to the processing
// task, which returns the descriptor to the pool; the body is freed at once.
// Nothing here waits for a pool block: a ping or report without one is
// dropped, so a flood of the stream can slow this task but never stop it. The source states and
// server addresses it reads are the ping task's, read under RES_SONAR_SHARE.
// Registration and withdrawal run in the ping task's thread.
//
// The raw image of a ping of beam 1 with 2,000 samples begins
//   01 00 0C 01  D0 07 00 00  (sender's two pointers)  00 . . .  1A 00 00 00
// and is laid out as the sender's memory: offsets 0 beam, 1 ADC channel,
// 2 cycles, 3 power, 4 sample count N (U32), 8 and 12 pointers (ignored),
// 16 simulated, 20 sample period (U32), 24 and 26 ms between and before
// pings (U16), 28 fish list (count, simulated flag, 6 targets of 32 bytes
// from 32), 224 position valid, 228 longitude, 232 latitude (S32), 236 depth
// m, 240 offset ft (float), 244 noise, 245 peak noise, 246 transducer, 248
// frequency Hz, 252 time stamp ms (U32), 256 bandwidth code, 260 ping index
// (U32), 264 reverse, 268 PPI position (U32), 272 local flag; the N samples
// follow from 276. All multi-byte fields little-endian.
#include "sonar/t_net_ping_receive.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>

#include <atomic>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_queues.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "network/t_ethernet_sources.h"
#include "network/t_slp_client.h"
#include "network/u_server_monitor.h"
#include "network/u_sudp.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "sonar/t_n_ping_int.h"
#include "sonar/t_n_ping_net.h"
#include "sonar_view/s_transducer.h"
#include "ui/u_alarm.h"

namespace {

constexpr TICKS DESCRIPTOR_WAIT_MS = 20;
constexpr S32 PRIORITY_STEP = 5;
constexpr PRIORITY MESSAGE_PRIORITY = 3;
constexpr U32 SEND_TIMEOUT_MS = 500;
constexpr U32 PACKETS_PER_DEPTH_REPORT = 12;
constexpr U32 NO_IDENTITY = 0xFFFFFFFFu;
constexpr U8 GROUP_2D = 0, GROUP_IMAGING = 2, GROUP_ROTATING = 4;

// The image's layout (sender's memory).
constexpr U32 IMG_SAMPLES = 4, IMG_SIMULATED = 16, IMG_PERIOD = 20, IMG_BETWEEN = 24, IMG_BEFORE = 26;
constexpr U32 IMG_FISH_COUNT = 28, IMG_FISH_SIMULATED = 29, IMG_FISH_TARGETS = 32, IMG_FISH_TARGET_SIZE = 32;
constexpr U32 IMG_POSITION_VALID = 224, IMG_LONGITUDE = 228, IMG_LATITUDE = 232, IMG_DEPTH = 236, IMG_OFFSET = 240;
constexpr U32 IMG_NOISE = 244, IMG_PEAK_NOISE = 245, IMG_TRANSDUCER = 246, IMG_FREQUENCY = 248, IMG_TIME = 252;
constexpr U32 IMG_BANDWIDTH = 256, IMG_INDEX = 260, IMG_REVERSE = 264, IMG_PPI = 268;
static_assert(IMG_FISH_TARGETS + MAX_FISH_TARGETS * IMG_FISH_TARGET_SIZE == IMG_POSITION_VALID);
static_assert(IMG_PPI + 8 == PING_IMAGE_SIZE);

// Frequencies of the 2D beams a model may lack, with the beam bit each needs.
struct FREQUENCY_BEAM {
  U32 u32Hertz;
  U32 u32BeamBit;
};
constexpr FREQUENCY_BEAM s_aModelBeams[] = {
    {83000, BEAM_BIT_83KHZ}, {50000, BEAM_BIT_50KHZ}, {455000, BEAM_BIT_455KHZ_DOWN}};

std::atomic<U32> s_au32LastUpdate[SONAR_SOURCE_COUNT];
U32 s_u32PacketCounter = 0;
std::atomic<BOOLEAN> s_bSonarEnabled{TRUE};

struct COUNTS {
  std::atomic<U32> u32Received{0}, u32Processed{0}, u32NoSource{0}, u32NotConnected{0}, u32Malformed{0},
      u32NoDescriptor{0}, u32Rejected{0}, u32DepthReports{0}, u32Foreign{0};
} s_Counts;

void vCount(std::atomic<U32>& u32) { u32.fetch_add(1, std::memory_order_relaxed); }

U8 u8At(const U8* pu8, U32 u32Offset) { return pu8[u32Offset]; }
BOOLEAN bAt(const U8* pu8, U32 u32Offset) { return pu8[u32Offset] != 0 ? TRUE : FALSE; }
U16 u16At(const U8* pu8, U32 u32Offset) { return static_cast<U16>(pu8[u32Offset] | pu8[u32Offset + 1] << 8); }
U32 u32At(const U8* pu8, U32 u32Offset) {
  const U8* p = pu8 + u32Offset;
  return static_cast<U32>(p[0]) | static_cast<U32>(p[1]) << 8 | static_cast<U32>(p[2]) << 16 |
         static_cast<U32>(p[3]) << 24;
}
float fAt(const U8* pu8, U32 u32Offset) {
  const U32 u32 = u32At(pu8, u32Offset);
  float f;
  memcpy(&f, &u32, sizeof f);
  return f;
}

void vDecodeFishTarget(const U8* pu8, FISH_TARGET* pTarget) {
  pTarget->u32DepthInSamples = u32At(pu8, 0);
  pTarget->u8Size = u8At(pu8, 4);
  pTarget->u8Peak = u8At(pu8, 5);
  pTarget->beam = u8At(pu8, 6);
  pTarget->bIgnoreThisFish = bAt(pu8, 7);
  pTarget->bPisceonThisFish = bAt(pu8, 8);
  pTarget->criteria.u8MinPeakAmplitude = u8At(pu8, 12);
  pTarget->criteria.u8MaxPeakAmplitude = u8At(pu8, 13);
  pTarget->criteria.bRemovedFish = bAt(pu8, 14);
  pTarget->criteria.u32MinElongationUs = u32At(pu8, 16);
  pTarget->criteria.u32MaxElongationUs = u32At(pu8, 20);
  pTarget->criteria.u32ElongationUs = u32At(pu8, 24);
  // The sender's link to an earlier instance means nothing here.
  pTarget->pPreviousInstance = nullptr;
}

// The source a group names by its second octet, with its last two octets;
// FALSE for a group of no sonar source.
bool bSourceOfGroup(const char acGroup[SUDP_GROUP_TEXT], U16* pu16Source, U8 au8Tail[2]) {
  char acText[SUDP_GROUP_TEXT + 1];
  memcpy(acText, acGroup, SUDP_GROUP_TEXT);
  acText[SUDP_GROUP_TEXT] = '\0';
  // Four decimal octets of 0 to 255 and nothing else.
  in_addr group{};
  if (inet_pton(AF_INET, acText, &group) != 1) return false;
  U8 an[4];
  memcpy(an, &group.s_addr, sizeof an);  // network order: the first octet first
  switch (an[1]) {
    case GROUP_2D:
      *pu16Source = SONAR_SOURCE_2D;
      break;
    case GROUP_IMAGING:
      *pu16Source = SONAR_SOURCE_PK;
      break;
    case GROUP_ROTATING:
      *pu16Source = SONAR_SOURCE_ORB;
      break;
    default:
      return false;
  }
  au8Tail[0] = static_cast<U8>(an[2]);
  au8Tail[1] = static_cast<U8>(an[3]);
  return true;
}

// The source a registration names by its key, or -1.
S32 s32SourceOfKey(U32 u32Key) {
  constexpr FOURCHARID aKeys[SONAR_SOURCE_COUNT] = {KEY_SN2D, KEY_SNPK, KEY_SNFK, KEY_SORB};
  for (U32 i = 0; i < SONAR_SOURCE_COUNT; ++i)
    if (aKeys[i] == u32Key) return static_cast<S32>(i);
  return -1;
}

void vReturnDescriptor(PING_DESCRIPTOR* pPing) {
  if (L_QUEUE_PutWaitTicks(Q_PING, &pPing, DESCRIPTOR_WAIT_MS) != lsSUCCESS) {
    log_me("T_NET_PING_RECEIVE: cannot return the ping buffer");
  }
}

// The model shows the 2D frequency the ping was made at.
bool bModelHasFrequency(U32 u32Hertz) {
  const U32 u32Beams = S_TRANSDUCER_u32GetBeamsSupportedByModel();
  for (const FREQUENCY_BEAM& f : s_aModelBeams)
    if (f.u32Hertz == u32Hertz) return (u32Beams & f.u32BeamBit) != 0;
  return true;
}

// Every 12th 2D packet tells the server how deep this unit wants it to ping.
void vReportPingDepth(const GMSG_ADDRESS& server) {
  if (++s_u32PacketCounter < PACKETS_PER_DEPTH_REPORT) return;
  s_u32PacketCounter = 0;
  sonarPingDepthType body{};
  body.fActualDepthToPing = fLocalFindDepthToPing(&body.fActualDepthToListen);
  if (server.u.Socket.u32Address == 0) return;
  if (U_GMSG_bSendMsgNoWaitForMemory(M_PING, &server, GMSG_ID_SONAR_PING_DEPTH_DATA, &DT_SONAR_PING_DEPTH, &body, 0,
                                     SEND_TIMEOUT_MS)) {
    vCount(s_Counts.u32DepthReports);
  }
}

// Whether the message's source is connected, its group the stream of the
// source's server and its sender that server; the server's address and
// monitor come with it.
enum class STREAM { USE, OTHER_SERVER, FOREIGN_SENDER, NOT_CONNECTED };

STREAM eCheckStream(U16 u16Source, const U8 au8Tail[2], U32 u32Sender, GMSG_ADDRESS* pServer) {
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  U_PING_vGetServerAddress(pServer, u16Source);
  U8 au8Server[4];
  memcpy(au8Server, &pServer->u.Socket.u32Address, sizeof au8Server);
  if (pServer->u.Socket.u32Address == 0 || au8Server[2] != au8Tail[0] || au8Server[3] != au8Tail[1]) {
    return STREAM::OTHER_SERVER;
  }
  if (u32Sender != pServer->u.Socket.u32Address) return STREAM::FOREIGN_SENDER;
  const NETWORK_CLIENT_STATE e = U_PING_eGetNetworkClientState(u16Source);
  if (e == NETWORK_CLIENT_STATE_REGISTER) {
    // The server shows it is sending: its transducer, until the ping task connects the source.
    const U32 u32Transducer =
        T_SLP_CLIENT_u32GetTransducerFromServerIP(pServer->u.Socket.u32Address, pServer->u.Socket.u32Port, u16Source);
    (void)H_DATABASE_bUpdateEverythingU32(SOURCE_TRANSDUCER_KEY[u16Source], u32Transducer, P_NORMAL, D_UNKNOWN, nullptr,
                                          DB_NEVER_TIMES_OUT);
  }
  if (e != NETWORK_CLIENT_STATE_CONNECTED) return STREAM::NOT_CONNECTED;
  U_SERVER_MONITOR_vReceivedMessage(U_PING_s32GetServerMonitorHandle(u16Source));
  s_au32LastUpdate[u16Source].store(H_TICK_u32ReadFreeRunningTimerInMilliSeconds());
  return STREAM::USE;
}

// TRUE when the ping went to the processing task.
bool bReceivePing(const MSG_SUDP_IN_RECEIVE& msg) {
  U16 u16Source = 0;
  U8 au8Tail[2];
  GMSG_ADDRESS server;
  if (!bSourceOfGroup(msg.mcastAddress, &u16Source, au8Tail)) {
    vCount(s_Counts.u32NoSource);
    return false;
  }
  switch (eCheckStream(u16Source, au8Tail, msg.u32SourceAddress, &server)) {
    case STREAM::OTHER_SERVER:
      vCount(s_Counts.u32NoSource);
      return false;
    case STREAM::FOREIGN_SENDER:
      vCount(s_Counts.u32Foreign);
      return false;
    case STREAM::NOT_CONNECTED:
      vCount(s_Counts.u32NotConnected);
      return false;
    case STREAM::USE:
      break;
  }
  if (u16Source == SONAR_SOURCE_2D) vReportPingDepth(server);
  if (U_PING_eGetSystemState() == STATE_PLAYBACK) {
    vCount(s_Counts.u32Rejected);
    return false;
  }
  PING_DESCRIPTOR probe{};
  if (!T_NET_PING_RECEIVE_bDecodePingImage(msg.cpMessageBody, msg.u32MessageLength, &probe)) {
    vCount(s_Counts.u32Malformed);
    return false;
  }
  // Pings nothing here processes go back before any copy.
  if (probe.Beam >= SONAR_BEAMS ||
      (u16Source == SONAR_SOURCE_2D && !bModelHasFrequency(probe.u32TransmitFrequencyHertz))) {
    vCount(s_Counts.u32Rejected);
    return false;
  }
  PING_DESCRIPTOR* pPing = nullptr;
  if (L_QUEUE_GetWaitTicks(Q_PING, &pPing, DESCRIPTOR_WAIT_MS) != lsSUCCESS || pPing == nullptr) {
    log_me("T_NET_PING_RECEIVE: no ping buffer available");
    vCount(s_Counts.u32NoDescriptor);
    return false;
  }
  auto* pMsg = static_cast<PING_MESSAGE*>(H_MEMORY_pvMallocNoWait(sizeof(PING_MESSAGE)));
  if (pMsg == nullptr) {
    vReturnDescriptor(pPing);
    vCount(s_Counts.u32NoDescriptor);
    return false;
  }
  U8* pu8Raw = pPing->pu8RawSonarData;
  U8* pu8Tvg = pPing->pu8TvgdData;
  *pPing = probe;
  pPing->pu8RawSonarData = pu8Raw;
  pPing->pu8TvgdData = pu8Tvg;
  memcpy(pu8Raw, msg.cpMessageBody + PING_IMAGE_SIZE, probe.u32NumberOfSamples);
  pMsg->Header.Cmd = CMD_ID_SONAR_PROCESS_PING;
  pMsg->pReturnDescriptor = pPing;
  vCount(s_Counts.u32Processed);
  (void)L_MBOX_Send(M_PROCESS, pMsg, MESSAGE_PRIORITY, 0);
  return true;
}

void vSendSlp(void* pMsg) { (void)L_MBOX_Send(M_SLPCLIENT, pMsg, MESSAGE_PRIORITY, 0); }

void vReportRegistered(U32 u32Source, const GMSG_ADDRESS& server) {
  auto* pMsg = static_cast<NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE*>(
      H_MEMORY_pvMalloc(sizeof(NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE)));
  memset(pMsg, 0, sizeof *pMsg);
  pMsg->header.Cmd = CMD_ID_NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE;
  pMsg->eServiceSel = static_cast<SERVICE_SEL>(u32Source);
  pMsg->sServerAddress = server;
  pMsg->eConnectionReason = CONNECTION_SUCCESS_REG_SUCCESS;
  vSendSlp(pMsg);
}

void vReportRegistrationFailed(U32 u32Source, const GMSG_ADDRESS& server) {
  auto* pMsg = static_cast<NETWORK_SERVER_CONNECTION_LOST_MESSAGE*>(
      H_MEMORY_pvMalloc(sizeof(NETWORK_SERVER_CONNECTION_LOST_MESSAGE)));
  memset(pMsg, 0, sizeof *pMsg);
  pMsg->header.Cmd = CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE;
  pMsg->u32SourceEnum = LOST_SOURCE_SONAR_2D + u32Source;
  pMsg->sServerAddress = server;
  pMsg->eConnectionLostReason = CONNECTION_LOST_REG_FAILED;
  vSendSlp(pMsg);
}

// ISEN after a registration change: the sonar views go only when a network
// is there, this unit cannot ping for itself and a source still counts on it.
void vDecideSonarViews() {
  BOOLEAN bSonarOn = TRUE;
  if (H_DATABASE_bFetchBoolean(KEY_SSEN, &bSonarOn)) s_bSonarEnabled.store(bSonarOn ? TRUE : FALSE);
  BOOLEAN bNetwork = FALSE, bNetworkValid = FALSE;
  const bool bNetworkPresent =
      H_DATABASE_bFetchBoolean(KEY_SFEF, &bNetwork, &bNetworkValid) && bNetworkValid && bNetwork;
  U32 u32Detected = 0;
  const bool bTransducer =
      H_DATABASE_bFetchU32(KEY_ITXD, &u32Detected) && u32Detected != 0xFFFFFFFFu && u32Detected != 0;
  const bool bLocalCannotServe = !bTransducer || !s_bSonarEnabled.load();
  const bool bLocalSource = U_PING_eGetNetworkClientState(SONAR_SOURCE_2D) == NETWORK_CLIENT_STATE_LOCAL ||
                            U_PING_eGetNetworkClientState(SONAR_SOURCE_PK) == NETWORK_CLIENT_STATE_LOCAL;
  const BOOLEAN bEnable = !U_PING_bGetPlayback() && bNetworkPresent && bLocalCannotServe && bLocalSource ? FALSE : TRUE;
  (void)H_DATABASE_bUpdateValueBoolean(KEY_ISEN, bEnable, P_NORMAL);
}

// The source update after a registration change, with the identity the
// source's saved key holds (none for the rotating source).
void vUpdateSourceOfKey(U32 u32Key) {
  U32 u32Value = 0;
  BOOLEAN bValid = FALSE;
  const BOOLEAN bRead = H_DATABASE_bFetchU32(u32Key, &u32Value, &bValid);
  if (u32Key == KEY_SNPK || u32Key == KEY_SN2D) {
    T_NET_PING_RECEIVE_vUpdateSonarSource(bRead && bValid ? u32Value : NO_IDENTITY,
                                          u32Key == KEY_SN2D ? SONAR_SOURCE_2D : SONAR_SOURCE_PK);
  } else if (u32Key == KEY_SNFK) {
    T_NET_PING_RECEIVE_vUpdateSonarSource(bRead ? u32Value : NO_IDENTITY, SONAR_SOURCE_FK);
  }
}

BOOLEAN bRegister(const NETWORK_REGISTER_4DATA_MESSAGE& m) {
  const S32 s32Source = s32SourceOfKey(m.userData);
  if (s32Source < 0) {
    log_me("T_NET_PING_RECEIVE_bRegisterForNetworkData: registration failed, key 0x%08X", m.userData);
    return FALSE;
  }
  const U32 u32Source = static_cast<U32>(s32Source);
  GMSG_ADDRESS old;
  U_PING_vGetServerAddress(&old, static_cast<U16>(u32Source));
  if (old.u.Socket.u32Address != 0) {
    (void)T_NET_PING_RECEIVE_vUnregisterForNetworkData(old.u.Socket.u32Address, old.u.Socket.u32Port, m.userData);
  }
  GMSG_ADDRESS server;
  GMSG_vMakeSocketAddress(&server, m.ip, m.port);
  sonarRequestDataType body{1, MAX_SAMPLES_PER_PING, u32Source};
  if (!U_GMSG_bSendMsgNoWait(M_PING, &server, GMSG_ID_SONAR_REQUEST_DATA, &DT_SONAR_REQUEST_DATA, &body, 0,
                             SEND_TIMEOUT_MS)) {
    vReportRegistrationFailed(u32Source, server);
    log_me("T_NET_PING_RECEIVE_bRegisterForNetworkData: U_GMSG_bSendMsgNoReply failed! from %08X", m.ip);
    log_me("T_NET_PING_RECEIVE_bRegisterForNetworkData: registration failed");
    return FALSE;
  }
  {
    L_MUTEX_GUARD guard(RES_SONAR_SHARE);
    U_PING_vSetServerAddress(server, static_cast<U16>(u32Source));
    U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_REGISTER, static_cast<U16>(u32Source));
  }
  vReportRegistered(u32Source, server);
  log_me("T_NET_PING_RECEIVE_bRegisterForNetworkData: registered for data source %d from %08X", u32Source, m.ip);
  vDecideSonarViews();
  vUpdateSourceOfKey(m.userData);
  return TRUE;
}

}  // namespace

BOOLEAN T_NET_PING_RECEIVE_bDecodePingImage(const U8* pu8, U32 u32Length, PING_DESCRIPTOR* pPing) {
  if (pu8 == nullptr || pPing == nullptr || u32Length < PING_IMAGE_SIZE) return FALSE;
  const U32 u32Samples = u32At(pu8, IMG_SAMPLES);
  if (u32Samples > MAX_SAMPLES_PER_PING || u32Length - PING_IMAGE_SIZE < u32Samples) return FALSE;
  PING_DESCRIPTOR& d = *pPing;
  d.Beam = u8At(pu8, 0);
  d.u8AdcChannel = u8At(pu8, 1);
  d.u8TransmitCycles = u8At(pu8, 2);
  d.u8TransmitPower = u8At(pu8, 3);
  d.u32NumberOfSamples = u32Samples;
  d.bSimulated = bAt(pu8, IMG_SIMULATED);
  d.u32SamplePeriodMicroSeconds = u32At(pu8, IMG_PERIOD);
  d.u16MilliSecondsBetweenPings = u16At(pu8, IMG_BETWEEN);
  d.u16MilliSecondsBeforeNextPing = u16At(pu8, IMG_BEFORE);
  const U8 u8Targets = u8At(pu8, IMG_FISH_COUNT);
  d.SimulatedFishList.u8NumberOfTargets = u8Targets < MAX_FISH_TARGETS ? u8Targets : static_cast<U8>(MAX_FISH_TARGETS);
  d.SimulatedFishList.bSimulatedFishList = bAt(pu8, IMG_FISH_SIMULATED);
  for (U32 k = 0; k < MAX_FISH_TARGETS; ++k) {
    vDecodeFishTarget(pu8 + IMG_FISH_TARGETS + k * IMG_FISH_TARGET_SIZE, &d.SimulatedFishList.target[k]);
  }
  d.Location.bPositionValid = bAt(pu8, IMG_POSITION_VALID);
  d.Location.s32LongitudeMM = static_cast<S32>(u32At(pu8, IMG_LONGITUDE));
  d.Location.s32LatitudeMM = static_cast<S32>(u32At(pu8, IMG_LATITUDE));
  d.fDepthMetres = fAt(pu8, IMG_DEPTH);
  d.fDepthOffsetFeet = fAt(pu8, IMG_OFFSET);
  d.u8NoiseLevel = u8At(pu8, IMG_NOISE);
  d.u8PeakNoiseLevel = u8At(pu8, IMG_PEAK_NOISE);
  d.u8Transducer = u8At(pu8, IMG_TRANSDUCER);
  d.u32TransmitFrequencyHertz = u32At(pu8, IMG_FREQUENCY);
  d.u32TimeStampMilliSeconds = u32At(pu8, IMG_TIME);
  d.u8BandwidthControl = u8At(pu8, IMG_BANDWIDTH);
  d.u32PingIndex = u32At(pu8, IMG_INDEX);
  d.bReversePing = bAt(pu8, IMG_REVERSE);
  d.u32PPIPositionInfo = u32At(pu8, IMG_PPI);
  d.bIsLocal = FALSE;
  return TRUE;
}

void T_NET_PING_RECEIVE_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  bool bProcessed = false;
  if (pMsg->Cmd == CMD_ID_SUDP_IN_RECEIVE) {
    auto* pReceive = reinterpret_cast<MSG_SUDP_IN_RECEIVE*>(pMsg);
    vCount(s_Counts.u32Received);
    if (pReceive->cpMessageBody != nullptr) bProcessed = bReceivePing(*pReceive);
    H_MEMORY_vFree(pReceive->cpMessageBody);
    pReceive->cpMessageBody = nullptr;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
  // A stream that is not used leaves the processor to the tasks that work.
  if (!bProcessed) (void)sched_yield();
}

void T_NET_PING_RECEIVE_vInit() {
  BOOLEAN bSonarOn = TRUE;
  s_bSonarEnabled.store(H_DATABASE_bFetchBoolean(KEY_SSEN, &bSonarOn) && !bSonarOn ? FALSE : TRUE);
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  U_PING_vInitServerAddress();
}

void T_NET_PING_RECEIVE_vMain() {
  if (L_MBOX_GetSema(M_NETPING) == 0) (void)L_MBOX_DefineSema(M_NETPING, SEMA_MBOX_NETPING_RECEIVE);
  T_NET_PING_RECEIVE_vInit();
  if (L_TASK_GetMyID() == NETPINGRECEIVETASK) {
    (void)L_TASK_SetPriority(0, static_cast<PRIORITY>(L_TASK_GetPriority(0) - PRIORITY_STEP));
  }
  constexpr SEMA aWait[] = {SEMA_MBOX_NETPING_RECEIVE, 0};
  for (;;) {
    (void)L_SEMA_WaitMultiple(aWait);
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_NETPING))) {
      T_NET_PING_RECEIVE_vHandleMessage(pMsg);
    }
  }
}

BOOLEAN T_NET_PING_RECEIVE_bHandleServerConnection(NETWORK_REGISTER_4DATA_MESSAGE* pMsg) {
  if (pMsg == nullptr) return FALSE;
  if (pMsg->bRegister) return bRegister(*pMsg);
  if (!T_NET_PING_RECEIVE_vUnregisterForNetworkData(pMsg->ip, pMsg->port, pMsg->userData)) return FALSE;
  vDecideSonarViews();
  vUpdateSourceOfKey(pMsg->userData);
  return TRUE;
}

BOOLEAN T_NET_PING_RECEIVE_vUnregisterForNetworkData(U32 u32ServerIP, U32 u32ServerPort, U32 u32UserData) {
  if (u32ServerIP == 0) return FALSE;
  const S32 s32Source = s32SourceOfKey(u32UserData);
  if (s32Source < 0) return FALSE;
  const U16 u16Source = static_cast<U16>(s32Source);
  GMSG_ADDRESS server;
  GMSG_vMakeSocketAddress(&server, u32ServerIP, u32ServerPort);
  sonarRequestDataType body{0, 0, static_cast<U32>(s32Source)};
  if (!U_GMSG_bSendMsgNoWait(M_PING, &server, GMSG_ID_SONAR_REQUEST_DATA, &DT_SONAR_REQUEST_DATA, &body, 0,
                             SEND_TIMEOUT_MS)) {
    log_me("T_NET_PING_RECEIVE_vUnregisterForNetworkData: U_GMSG_bSendMsgNoReply failed!\n");
    return FALSE;
  }
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  GMSG_ADDRESS stored;
  U_PING_vGetServerAddress(&stored, u16Source);
  if (stored.u.Socket.u32Address == 0 || !GMSG_bAddressEqual(&stored, &server)) return TRUE;
  (void)U_ALARM_bRemovePeer(&server);
  U_SERVER_MONITOR_vSetActive(U_PING_s32GetServerMonitorHandle(u16Source), FALSE);
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_DISCONNECTED, u16Source);
  GMSG_ADDRESS none;
  GMSG_vMakeSocketAddress(&none, 0, 0);
  U_PING_vSetServerAddress(none, u16Source);
  return TRUE;
}

void T_NET_PING_RECEIVE_vUpdateSonarSource(U32 u32SonarSource, U16 u16SourceType) {
  T_N_PING_vUpdateSonarSourceForReceiver(u32SonarSource, u16SourceType);
}

U32 T_NET_PING_RECEIVE_u32LastUpdateTick(U8 u8Source) {
  return u8Source < SONAR_SOURCE_COUNT ? s_au32LastUpdate[u8Source].load() : 0;
}

NET_PING_RECEIVE_STATS T_NET_PING_RECEIVE_sStats() {
  return {s_Counts.u32Received.load(),     s_Counts.u32Processed.load(), s_Counts.u32NoSource.load(),
          s_Counts.u32NotConnected.load(), s_Counts.u32Malformed.load(), s_Counts.u32NoDescriptor.load(),
          s_Counts.u32Rejected.load(),     s_Counts.u32DepthReports.load(), s_Counts.u32Foreign.load()};
}

void T_NET_PING_RECEIVE_vReset() {
  for (std::atomic<U32>* p : {&s_Counts.u32Received, &s_Counts.u32Processed, &s_Counts.u32NoSource,
                              &s_Counts.u32NotConnected, &s_Counts.u32Malformed, &s_Counts.u32NoDescriptor,
                              &s_Counts.u32Rejected, &s_Counts.u32DepthReports, &s_Counts.u32Foreign}) {
    p->store(0);
  }
  for (std::atomic<U32>& u : s_au32LastUpdate) u.store(0);
  s_u32PacketCounter = 0;
  s_bSonarEnabled.store(TRUE);
}
