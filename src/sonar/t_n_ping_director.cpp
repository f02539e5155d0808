// Ping descriptors and the ping data director. The 21 descriptors and their
// sample buffers are made once by the ping task and circulate through Q_PING:
// a producer (a ping cycle in the ping task, the replay in the recorded-ping
// reader task) takes one, fills it and gives it to the director, which sends
// a copy to this unit's network clients, the ping itself to the processing
// task, or the descriptor straight back. Whoever holds a descriptor last puts
// it back; a put that finds the queue full means a descriptor was returned
// twice and is fatal. The network copy never waits for memory, so a slow or
// absent network never holds up a ping.
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_queues.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "network/u_networkdest.h"
#include "platform/t_mmc_playback.h"
#include "platform/u_reset.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "runtime/runtime_error.h"
#include "runtime/u_gmsg.h"
#include "sonar/t_n_ping_int.h"

namespace {

constexpr U32 DESCRIPTORS_PER_BLOCK = 7;
constexpr U32 SAMPLE_BLOCKS = NUMBER_OF_PING_DESCRIPTORS / DESCRIPTORS_PER_BLOCK;
constexpr U32 SAMPLE_BLOCK_SIZE = 770000;
constexpr U32 DESCRIPTOR_SPAN = 2 * MAX_SAMPLES_PER_PING;  // raw then gain-corrected samples
static_assert(SAMPLE_BLOCKS * DESCRIPTORS_PER_BLOCK == NUMBER_OF_PING_DESCRIPTORS);
static_assert(DESCRIPTORS_PER_BLOCK * DESCRIPTOR_SPAN == SAMPLE_BLOCK_SIZE);

constexpr PRIORITY CONSUMER_PRIORITY = 3;
constexpr U32 BLANK_PING_FREQUENCY_HZ = 200000;
constexpr U32 CLIENT_RECORDS = NETWORK_DESTINATIONS_MAX;
constexpr U32 NO_RECORD = 0xFFFFFFFFu;
constexpr TICKS IDLE_REPLAY_SLEEP_MS = 500;
constexpr S32 LAST_BEAM_DELAY_MS = 300;

PING_DESCRIPTOR PingDescriptor[NUMBER_OF_PING_DESCRIPTORS];
PING_DESCRIPTOR* QueueOfAvailableDescriptorPointers[NUMBER_OF_PING_DESCRIPTORS];
// The sample memory belongs to the descriptors for the life of the process.
U8* s_apu8SampleBlocks[SAMPLE_BLOCKS];

// Client records of the destinations; a destination's word is its record's
// index (a 32-bit word cannot hold a pointer on every machine).
perClientDataType s_aClientRecords[CLIENT_RECORDS];
BOOLEAN s_abClientRecordInUse[CLIENT_RECORDS];

U32 (*s_pfMillis)() = nullptr;

void vFatal(const char* pcText) {
  ERROR_error("t_n_ping", __LINE__, pcText);
  U_RESET_vReset();
}

void vReturnWaiting(PING_DESCRIPTOR* pPing) { (void)L_QUEUE_PutWait(Q_PING, &pPing); }

// ---- the network copy ----

void vPut8(U8* pu8, U32 u32Offset, U8 u8) { pu8[u32Offset] = u8; }
void vPut16(U8* pu8, U32 u32Offset, U16 u16) {
  pu8[u32Offset] = static_cast<U8>(u16);
  pu8[u32Offset + 1] = static_cast<U8>(u16 >> 8);
}
void vPut32(U8* pu8, U32 u32Offset, U32 u32) {
  for (U32 i = 0; i < 4; ++i) pu8[u32Offset + i] = static_cast<U8>(u32 >> (8 * i));
}
void vPutFloat(U8* pu8, U32 u32Offset, float f) {
  U32 u32;
  memcpy(&u32, &f, sizeof u32);
  vPut32(pu8, u32Offset, u32);
}

// Offsets of the descriptor image as the board lays the structure out.
constexpr U32 IMG_FISH_LIST = 28, IMG_FISH_TARGETS = 32, IMG_FISH_TARGET_SIZE = 32;
constexpr U32 IMG_LOCATION = 224;
static_assert(IMG_FISH_TARGETS + MAX_FISH_TARGETS * IMG_FISH_TARGET_SIZE == IMG_LOCATION);

void vEncodeFishTarget(const FISH_TARGET& t, U8* pu8) {
  vPut32(pu8, 0, t.u32DepthInSamples);
  vPut8(pu8, 4, t.u8Size);
  vPut8(pu8, 5, t.u8Peak);
  vPut8(pu8, 6, t.beam);
  vPut8(pu8, 7, t.bIgnoreThisFish);
  vPut8(pu8, 8, t.bPisceonThisFish);
  vPut8(pu8, 12, t.criteria.u8MinPeakAmplitude);
  vPut8(pu8, 13, t.criteria.u8MaxPeakAmplitude);
  vPut8(pu8, 14, t.criteria.bRemovedFish);
  vPut32(pu8, 16, t.criteria.u32MinElongationUs);
  vPut32(pu8, 20, t.criteria.u32MaxElongationUs);
  vPut32(pu8, 24, t.criteria.u32ElongationUs);
  // 28: the sender's link to an earlier instance, meaningless elsewhere.
}

// Address and port of a source's stream; the side-looking and rotating
// streams have no group of their own.
void vStreamAddress(NET_SOURCE_TYPE eSource, GMSG_ADDRESS* pAddress) {
  switch (eSource) {
    case SONAR_SOURCE_2D:
      GMSG_vMakeSocketAddress(pAddress, g_sPing.u32Sonar2DMulticastIpAddress, PING_STREAM_PORT_2D);
      return;
    case SONAR_SOURCE_PK:
      GMSG_vMakeSocketAddress(pAddress, g_sPing.u32SonarPKMulticastIpAddress, PING_STREAM_PORT_IMAGING);
      return;
    case SONAR_SOURCE_FK:
      GMSG_vMakeSocketAddress(pAddress, 0, PING_STREAM_PORT_IMAGING);
      return;
    default:
      GMSG_vMakeSocketAddress(pAddress, 0, PING_STREAM_PORT_ROTATING);
      return;
  }
}

// Zeroes the samples of a ping taken while the coprocessor did not transmit,
// so that no client mistakes them for echoes.
void X_conditionallySetSonarDataToZero(PING_DESCRIPTOR* pPing) {
  if (pPing == nullptr || pPing->pu8RawSonarData == nullptr) return;
  const U32 n = pPing->u32NumberOfSamples < MAX_SAMPLES_PER_PING ? pPing->u32NumberOfSamples : MAX_SAMPLES_PER_PING;
  memset(pPing->pu8RawSonarData, 0, n);
}

// The copy goes to the stream of the source, with at most the first client's
// sample limit; the unit's own ping keeps all its samples.
BOOLEAN T_N_PING_bSendToNetworkDestinations(NET_SOURCE_TYPE eSource, networkSonarProcessType eKind,
                                            const PING_DESCRIPTOR* pPing) {
  if (g_sPing.networkDestinations == nullptr || !g_sPing.bSonarEnabled.load()) return FALSE;
  U32 u32Index = 0, u32UserData = NO_RECORD;
  const GMSG_ADDRESS* pFirst = U_NETWORKDEST_gapNext(g_sPing.networkDestinations, &u32Index, &u32UserData);
  if (eKind == NETWORK_SONAR_PROCESS_BLANK) {
    log_me("T_N_PING_bSendToNetworkDestinations: NETWORK_SONAR_PROCESS_BLANK\n");
    return FALSE;
  }
  if (eKind == NETWORK_SONAR_PROCESS_3D) {
    log_me("T_N_PING_bSendToNetworkDestinations: NETWORK_SONAR_PROCESS_3D\n");
    return FALSE;
  }
  if (eSource >= SONAR_SOURCE_COUNT || g_sPing.sonarSourcesArray[eSource] == nullptr || pFirst == nullptr) return FALSE;
  perClientDataType* pRecord = T_N_PING_pGetClientRecord(u32UserData);
  U32 u32Samples = pPing->u32NumberOfSamples < MAX_SAMPLES_PER_PING ? pPing->u32NumberOfSamples : MAX_SAMPLES_PER_PING;
  if (pRecord != nullptr && pRecord->u32MaximumSampleCount < u32Samples) u32Samples = pRecord->u32MaximumSampleCount;
  U8* pu8Copy = T_N_PING_pu8SerializePing(pPing, u32Samples);
  if (pu8Copy == nullptr) {
    log_me("T_N_PING_myPDSerializer malloc failed!! %d bytes", u32Samples + PING_IMAGE_SIZE);
    return FALSE;
  }
  GMSG_ADDRESS dst;
  vStreamAddress(eSource, &dst);
  // The raw stream carries the image, not a serialised body: no data type.
  const GMSG_ALT_TRANSPORT alt{TRUE, u32Samples + PING_IMAGE_SIZE, 1};
  if (U_GMSG_bSendMsgNoReplyAlt(M_PING, &dst, GMSG_ID_SONAR_RECEIVE_DATA, nullptr, pu8Copy, 0, &alt)) {
    if (pRecord != nullptr) pRecord->u32SendConsecutiveErrorCount = 0;
    return TRUE;
  }
  log_me("T_N_PING_bSendToNetworkDestinations: U_GMSG_bSendMsgNoReplyAlt failed!!!\n");
  H_MEMORY_vFree(pu8Copy);
  return FALSE;
}

// Drop rule: in playback only replayed pings are processed; outside it a
// source shown from another unit is not processed here.
bool bDropPing(NET_SOURCE_TYPE eSource, BOOLEAN isRecordPlayback) {
  const SYSTEM_STATE eState = U_PING_eGetSystemState();
  if (eState == STATE_PLAYBACK) return !isRecordPlayback;
  return U_PING_eGetNetworkClientState(static_cast<U16>(eSource)) == NETWORK_CLIENT_STATE_CONNECTED;
}

void vSendToProcessing(PING_DESCRIPTOR* pPing) {
  auto* pMsg = static_cast<PING_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(PING_MESSAGE)));
  pMsg->Header.Cmd = CMD_ID_SONAR_PROCESS_PING;
  pMsg->pReturnDescriptor = pPing;
  pPing->bIsLocal = TRUE;
  (void)L_MBOX_Send(M_PROCESS, pMsg, CONSUMER_PRIORITY, 0);
}

void vProcessPing(PING_DESCRIPTOR* pPing) {
  const SYSTEM_STATE eState = U_PING_eGetSystemState();
  const U32 u32NetworkMask = g_sPing.u32NetworkPingMask.load();
  const bool bImaging = pPing->Beam == BEAM_IMAGING_LEFT || pPing->Beam == BEAM_IMAGING_RIGHT;
  const bool bDown = pPing->Beam == BEAM_LF || pPing->Beam == BEAM_200;
  const bool bReplayState = eState == STATE_SIMULATION || eState == STATE_POINT_OF_SALE || eState == STATE_PLAYBACK;
  // A beam whose source this unit takes from another unit is not processed.
  if ((!bReplayState && bImaging && (u32NetworkMask & 4u) != 0) ||
      (eState != STATE_PLAYBACK && bDown && (u32NetworkMask & 1u) != 0)) {
    vReturnWaiting(pPing);
    return;
  }
  vSendToProcessing(pPing);
}

void vBlankPing(PING_DESCRIPTOR* pPing) {
  auto* pMsg = static_cast<MSG_BLANK_SCROLL_PING*>(H_MEMORY_pvMalloc(sizeof(MSG_BLANK_SCROLL_PING)));
  pMsg->header.Cmd = CMD_ID_BLANK_SCROLL_PING;
  pPing->bIsLocal = TRUE;
  pMsg->Beam = pPing->Beam;
  pMsg->u32TransmitFrequencyHertz = 0;
  // The descriptor is free before the column is asked for.
  vReturnWaiting(pPing);
  (void)L_MBOX_Send(M_PROCESS, pMsg, CONSUMER_PRIORITY, 0);
}

void vTriplePing(int blankPing, PING_DESCRIPTOR* p1, PING_DESCRIPTOR* p2, PING_DESCRIPTOR* p3) {
  auto* pMsg = static_cast<TRIPLE_PING_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(TRIPLE_PING_MESSAGE)));
  pMsg->Header.Cmd = CMD_ID_SONAR_PROCESS_TRIPLE_PING;
  pMsg->bBlankPing = blankPing != 0 ? TRUE : FALSE;
  PING_DESCRIPTOR* const ap[3] = {p1, p2, p3};
  for (U32 i = 0; i < 3; ++i) {
    if (ap[i] != nullptr) ap[i]->bIsLocal = TRUE;
    pMsg->apReturnDescriptor[i] = ap[i];
  }
  (void)L_MBOX_Send(M_3D_PROCESS, pMsg, CONSUMER_PRIORITY, 0);
}

// A descriptor for the replay: nothing of the last ping it held.
void vClearForReplay(PING_DESCRIPTOR* p) {
  p->Beam = BEAM_NONE;
  p->u8AdcChannel = 0;
  p->u8TransmitCycles = 0;
  p->u8TransmitPower = 0;
  p->bSimulated = FALSE;
  p->u32SamplePeriodMicroSeconds = 0;
  p->u32NumberOfSamples = 0;
  p->u16MilliSecondsBetweenPings = 0;
  p->u16MilliSecondsBeforeNextPing = 0;
  p->Location.bPositionValid = FALSE;
  p->fDepthMetres = 0.0f;
  p->fDepthOffsetFeet = 0.0f;
  p->u8NoiseLevel = 0;
  p->u8PeakNoiseLevel = 0;
  p->u8Transducer = 0;
  p->u32TransmitFrequencyHertz = 0;
  p->u32TimeStampMilliSeconds = 0;
  p->u8BandwidthControl = 0;
  p->SimulatedFishList.u8NumberOfTargets = 0;
  p->SimulatedFishList.bSimulatedFishList = TRUE;
  p->u32PingIndex = 0;
  p->bReversePing = FALSE;
}

bool bAnySourceConnected() {
  for (U16 i = 0; i < SONAR_SOURCE_COUNT; ++i)
    if (U_PING_eGetNetworkClientState(i) == NETWORK_CLIENT_STATE_CONNECTED) return true;
  return false;
}

bool bPaused(U32 u32Mode) {
  return u32Mode == PLAYBACK_MODE_PAUSED || u32Mode == PLAYBACK_MODE_PAUSED_BEGIN ||
         u32Mode == PLAYBACK_MODE_PAUSED_END;
}

// One read of the recording; the delay the reader asked for.
S32 vPerformReadPing(bool bPaced) {
  PING_DESCRIPTOR* pPing = nullptr;
  (void)L_QUEUE_GetWait(Q_PING, &pPing);
  vClearForReplay(pPing);
  S32 s32DelayMs = 0;
  const BOOLEAN bSeekAsked = g_sPing.bNeedSeekPing.load();
  BOOLEAN bNeedSeek = bSeekAsked;
  const U32 u32Result = T_MMC_u32ReadPingFromMMC(pPing, &s32DelayMs,
                                                 static_cast<PLAYBACK_MODE_TYPE>(g_sPing.u32PlaybackMode.load()),
                                                 &bNeedSeek);
  // The reader clears a pending seek once it is done; a seek asked for
  // meanwhile stays.
  if (bSeekAsked && !bNeedSeek) {
    BOOLEAN bExpected = TRUE;
    (void)g_sPing.bNeedSeekPing.compare_exchange_strong(bExpected, FALSE);
  }
  auto vSleep = [&] {
    if (!bPaced && s32DelayMs > 0) L_CLOCK_Sleep(static_cast<TICKS>(s32DelayMs));
  };
  switch (u32Result) {
    case MMC_PING_NOTHING_READ:
      vSleep();
      vReturnWaiting(pPing);
      break;
    case MMC_PING_GAP:
      vUpdateReadBeamPinging(pPing->Beam, FALSE, TRUE);
      vSleep();
      X_pingDataDirector(T_N_PING_eGetNetSourceType(pPing->Beam), TRUE, NETWORK_SONAR_PROCESS_BLANK, 0, pPing, nullptr,
                         nullptr);
      break;
    case MMC_PING_BEAM_ENDED: {
      vUpdateReadBeamPinging(pPing->Beam, FALSE, TRUE);
      U32 u32Beams = 0;
      if (H_DATABASE_bFetchU32(KEY_CSBP, &u32Beams) && u32Beams == 0) {
        (void)H_DATABASE_bUpdateValueU32(KEY_CPSP, PLAYBACK_MODE_PAUSED_END, P_NORMAL);
        s32DelayMs = LAST_BEAM_DELAY_MS;
      }
      vSleep();
      vReturnWaiting(pPing);
      break;
    }
    default:
      vUpdateReadBeamPinging(pPing->Beam, FALSE, FALSE);
      vSleep();
      X_pingDataDirector(T_N_PING_eGetNetSourceType(pPing->Beam), TRUE, NETWORK_SONAR_PROCESS, 0, pPing, nullptr,
                         nullptr);
      break;
  }
  return s32DelayMs;
}

}  // namespace

void vInitialisePingDescriptorQueue() {
  U32 u32Detected = 0;
  if (!H_DATABASE_bFetchU32(KEY_ITXD, &u32Detected) || u32Detected == 0xFFFFFFFFu) {
    (void)H_DATABASE_bUpdateValueBoolean(KEY_ISEN, FALSE, P_NORMAL);
  } else {
    (void)H_DATABASE_bUpdateValueBoolean(KEY_ISEN, u32Detected == 1 && g_sPing.bSonarEnabled.load(), P_NORMAL);
  }
  if (L_QUEUE_Define(Q_PING, sizeof(PING_DESCRIPTOR*), NUMBER_OF_PING_DESCRIPTORS,
                     reinterpret_cast<U8*>(QueueOfAvailableDescriptorPointers), 0) != lsSUCCESS) {
    vFatal("Couldn't define queue");
  }
  (void)L_QUEUE_DefineSema(Q_PING, SEMA_PING_QNE, QNE);
  for (U32 i = 0; i < NUMBER_OF_PING_DESCRIPTORS; ++i) {
    const U32 u32Block = i / DESCRIPTORS_PER_BLOCK;
    // The blocks are taken once per process; a second pool set-up reuses them.
    if (s_apu8SampleBlocks[u32Block] == nullptr) {
      s_apu8SampleBlocks[u32Block] = static_cast<U8*>(H_MEMORY_pvMalloc(SAMPLE_BLOCK_SIZE));
    }
    PING_DESCRIPTOR& d = PingDescriptor[i];
    d.pu8RawSonarData = s_apu8SampleBlocks[u32Block] + (i % DESCRIPTORS_PER_BLOCK) * DESCRIPTOR_SPAN;
    d.pu8TvgdData = d.pu8RawSonarData + MAX_SAMPLES_PER_PING;
    d.u16MilliSecondsBetweenPings = 0;
    d.u16MilliSecondsBeforeNextPing = 0;
    PING_DESCRIPTOR* p = &d;
    if (L_QUEUE_Put(Q_PING, &p) != lsSUCCESS) vFatal("Queue initialization failure");
  }
}

PING_DESCRIPTOR* T_N_PING_pDescriptor(U32 u32Index) {
  return u32Index < NUMBER_OF_PING_DESCRIPTORS ? &PingDescriptor[u32Index] : nullptr;
}

NET_SOURCE_TYPE T_N_PING_eGetNetSourceType(BEAM Beam) {
  if (Beam == BEAM_IMAGING_LEFT && g_sPing.db_TransducerSelect.load() == 15) return SONAR_SOURCE_2D;
  if (Beam == BEAM_IMAGING_LEFT || Beam == BEAM_IMAGING_RIGHT) return SONAR_SOURCE_PK;
  return SONAR_SOURCE_2D;
}

void T_N_PING_vReturnDescriptor(PING_DESCRIPTOR* pPing, const char* pcFatalText) {
  if (L_QUEUE_Put(Q_PING, &pPing) != lsSUCCESS) vFatal(pcFatalText);
}

void X_pingDataDirector(NET_SOURCE_TYPE eNetSourceType, BOOLEAN isRecordPlayback, networkSonarProcessType processType,
                        int blankPing, PING_DESCRIPTOR* pReturn1, PING_DESCRIPTOR* pReturn2,
                        PING_DESCRIPTOR* pReturn3) {
  if (pReturn1 == nullptr) return;
  if (pReturn1->Beam == BEAM_NONE) pReturn1->u32TransmitFrequencyHertz = BLANK_PING_FREQUENCY_HZ;
  if (!isRecordPlayback) {
    pReturn1->bIsLocal = FALSE;
    if (g_sPing.bZeroAllPingDataBeforeSending.load()) {
      X_conditionallySetSonarDataToZero(pReturn1);
      X_conditionallySetSonarDataToZero(pReturn2);
      X_conditionallySetSonarDataToZero(pReturn3);
    }
    (void)T_N_PING_bSendToNetworkDestinations(eNetSourceType, processType, pReturn1);
  }
  if (bDropPing(eNetSourceType, isRecordPlayback)) {
    if (processType == NETWORK_SONAR_PROCESS_3D) {
      T_N_PING_vReturnDescriptor(pReturn1, "Couldn't return descriptor 1 to queue");
      T_N_PING_vReturnDescriptor(pReturn2, "Couldn't return descriptor 2 to queue");
      T_N_PING_vReturnDescriptor(pReturn3, "Couldn't return descriptor 3 to queue");
    } else {
      T_N_PING_vReturnDescriptor(pReturn1, "Couldn't return descriptor to queue");
    }
    return;
  }
  switch (processType) {
    case NETWORK_SONAR_PROCESS:
      vProcessPing(pReturn1);
      return;
    case NETWORK_SONAR_PROCESS_BLANK:
      vBlankPing(pReturn1);
      return;
    case NETWORK_SONAR_PROCESS_3D:
      vTriplePing(blankPing, pReturn1, pReturn2, pReturn3);
      return;
  }
}

void T_N_PING_vEncodePingImage(const PING_DESCRIPTOR* p, U32 u32Samples, U8* pu8) {
  memset(pu8, 0, PING_IMAGE_SIZE);
  vPut8(pu8, 0, p->Beam);
  vPut8(pu8, 1, p->u8AdcChannel);
  vPut8(pu8, 2, p->u8TransmitCycles);
  vPut8(pu8, 3, p->u8TransmitPower);
  vPut32(pu8, 4, u32Samples);
  // 8 and 12: the sender's sample buffer pointers, meaningless elsewhere.
  vPut8(pu8, 16, p->bSimulated);
  vPut32(pu8, 20, p->u32SamplePeriodMicroSeconds);
  vPut16(pu8, 24, p->u16MilliSecondsBetweenPings);
  vPut16(pu8, 26, p->u16MilliSecondsBeforeNextPing);
  vPut8(pu8, IMG_FISH_LIST, p->SimulatedFishList.u8NumberOfTargets);
  vPut8(pu8, IMG_FISH_LIST + 1, p->SimulatedFishList.bSimulatedFishList);
  for (U32 k = 0; k < MAX_FISH_TARGETS; ++k)
    vEncodeFishTarget(p->SimulatedFishList.target[k], pu8 + IMG_FISH_TARGETS + k * IMG_FISH_TARGET_SIZE);
  vPut8(pu8, IMG_LOCATION, p->Location.bPositionValid);
  vPut32(pu8, 228, static_cast<U32>(p->Location.s32LongitudeMM));
  vPut32(pu8, 232, static_cast<U32>(p->Location.s32LatitudeMM));
  vPutFloat(pu8, 236, p->fDepthMetres);
  vPutFloat(pu8, 240, p->fDepthOffsetFeet);
  vPut8(pu8, 244, p->u8NoiseLevel);
  vPut8(pu8, 245, p->u8PeakNoiseLevel);
  vPut8(pu8, 246, p->u8Transducer);
  vPut32(pu8, 248, p->u32TransmitFrequencyHertz);
  vPut32(pu8, 252, p->u32TimeStampMilliSeconds);
  vPut8(pu8, 256, p->u8BandwidthControl);
  vPut32(pu8, 260, p->u32PingIndex);
  vPut8(pu8, 264, p->bReversePing);
  vPut32(pu8, 268, p->u32PPIPositionInfo);
  vPut8(pu8, 272, FALSE);  // the copy is never the receiver's own ping
}

U8* T_N_PING_pu8SerializePing(const PING_DESCRIPTOR* pPing, U32 u32Samples) {
  auto* pu8 = static_cast<U8*>(H_MEMORY_pvMallocNoWait(u32Samples + PING_IMAGE_SIZE));
  if (pu8 == nullptr) return nullptr;
  T_N_PING_vEncodePingImage(pPing, u32Samples, pu8);
  memcpy(pu8 + PING_IMAGE_SIZE, pPing->pu8RawSonarData, u32Samples);
  return pu8;
}

BOOLEAN T_N_PING_bRegisterNetworkDestination(void* networkDestinations1, const GMSG_ADDRESS* destAddr,
                                             BOOLEAN bRegister, U32 userData) {
  if (networkDestinations1 == nullptr || destAddr == nullptr) return FALSE;
  if (bRegister) {
    // A client that asks again keeps its one destination, with its new limit.
    U32 u32Index = 0, u32UserData = NO_RECORD;
    while (const GMSG_ADDRESS* p = U_NETWORKDEST_gapNext(networkDestinations1, &u32Index, &u32UserData)) {
      perClientDataType* pRecord = T_N_PING_pGetClientRecord(u32UserData);
      if (!GMSG_bAddressEqual(p, destAddr) || pRecord == nullptr) continue;
      pRecord->u32MaximumSampleCount = userData;
      return TRUE;
    }
    U32 r = 0;
    while (r < CLIENT_RECORDS && s_abClientRecordInUse[r]) ++r;
    if (r == CLIENT_RECORDS) {
      log_me("T_N_PING_bRegisterNetworkDestination: H_MEMORY_pvMalloc failed!");
      return FALSE;
    }
    if (!U_NETWORKDEST_bRegisterNetworkDestination(networkDestinations1, destAddr, TRUE, r)) return FALSE;
    s_abClientRecordInUse[r] = TRUE;
    s_aClientRecords[r] = {userData, 0};
    return TRUE;
  }
  BOOLEAN bRemoved = FALSE;
  U32 u32Index = 0, u32UserData = NO_RECORD;
  while (const GMSG_ADDRESS* p = U_NETWORKDEST_gapNext(networkDestinations1, &u32Index, &u32UserData)) {
    if (!GMSG_bAddressEqual(p, destAddr)) continue;
    const GMSG_ADDRESS found = *p;
    if (u32UserData < CLIENT_RECORDS) s_abClientRecordInUse[u32UserData] = FALSE;
    (void)U_NETWORKDEST_bRegisterNetworkDestination(networkDestinations1, &found, FALSE, u32UserData);
    bRemoved = TRUE;
    if (!g_sPing.bLostClient) break;
  }
  g_sPing.bLostClient = FALSE;
  return bRemoved;
}

perClientDataType* T_N_PING_pGetClientRecord(U32 u32UserData) {
  return u32UserData < CLIENT_RECORDS && s_abClientRecordInUse[u32UserData] ? &s_aClientRecords[u32UserData] : nullptr;
}

void T_N_PING_vSetClientLost(BOOLEAN bLost) { g_sPing.bLostClient = bLost; }

namespace {

// A lost client, as the GMSG layer reports one to the task's mailbox.
void vNoteClientGone(const GMSG_ADDRESS& client) {
  constexpr PRIORITY NOTICE_PRIORITY = 3;
  auto* pMsg = static_cast<MSG_GMSG_DISCONNECT*>(H_MEMORY_pvMallocNoWait(sizeof(MSG_GMSG_DISCONNECT)));
  if (pMsg == nullptr) return;
  memset(pMsg, 0, sizeof *pMsg);
  pMsg->Generic.Cmd = CMD_ID_GMSG_DISCONNECT;
  pMsg->Mailbox = M_PING;
  pMsg->Address = client;
  (void)L_MBOX_Send(M_PING, pMsg, NOTICE_PRIORITY, 0);
}

}  // namespace

void T_N_PING_vCountClientSend(U32 u32ClientAddress, BOOLEAN bSent, const char* pcCaller) {
  void* pDest = g_sPing.networkDestinations;
  U32 u32Index = 0, u32UserData = NO_RECORD;
  const GMSG_ADDRESS* pFound = nullptr;
  while (const GMSG_ADDRESS* p = U_NETWORKDEST_gapNext(pDest, &u32Index, &u32UserData)) {
    if (p->u.Socket.u32Address == u32ClientAddress) {
      pFound = p;
      break;
    }
  }
  perClientDataType* pRecord = pFound != nullptr ? T_N_PING_pGetClientRecord(u32UserData) : nullptr;
  if (pRecord == nullptr) return;
  if (bSent) {
    pRecord->u32SendConsecutiveErrorCount = 0;
    return;
  }
  if (pRecord->u32SendConsecutiveErrorCount++ > 10) {
    log_me("%s: calling U_GMSG_bDisconnect.\n", pcCaller);
    GMSG_ADDRESS client;
    GMSG_vMakeSocketAddress(&client, u32ClientAddress, SONAR_SERVICE_PORT);
    const BOOLEAN bClosed = U_GMSG_bDisconnect(M_PING, &client);
    const GMSG_ADDRESS destination = *pFound;
    (void)T_N_PING_bRegisterNetworkDestination(pDest, &destination, FALSE, 0);
    // Closing a connection tells the task; with none to close the task tells
    // itself, or the client would stay listed with no destination.
    if (!bClosed) vNoteClientGone(client);
  }
}

void T_N_PING_vResetClientRecords() {
  for (BOOLEAN& b : s_abClientRecordInUse) b = FALSE;
}

void T_N_PING_vSetClock(U32 (*pfMillis)()) { s_pfMillis = pfMillis; }

U32 T_N_PING_u32Now() { return s_pfMillis != nullptr ? s_pfMillis() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

void T_N_PING_vRecordPlayback() {
  const BOOLEAN bPlayback = U_PING_bGetPlayback();
  g_sPing.bPlayback.store(bPlayback);
  if (!bPlayback) {
    L_CLOCK_Sleep(IDLE_REPLAY_SLEEP_MS);
    return;
  }
  const U32 u32Now = T_N_PING_u32Now();
  if (bPaused(g_sPing.u32PlaybackMode.load())) {
    L_CLOCK_Sleep(IDLE_REPLAY_SLEEP_MS);
    return;
  }
  // While another unit's pings are shown the replay keeps to its own time
  // without sleeping; otherwise each read sleeps out its delay.
  const bool bPaced = bAnySourceConnected();
  if (bPaced && u32Now < g_sPing.u32TimeOfNextRecordedPing.load()) return;
  const S32 s32DelayMs = vPerformReadPing(bPaced);
  if (bAnySourceConnected()) {
    const U32 u32Last = g_sPing.u32TimeOfNextRecordedPing.load();
    const U32 u32Base = u32Last != 0 ? u32Last : T_N_PING_u32Now();
    g_sPing.u32TimeOfNextRecordedPing.store(u32Base + static_cast<U32>(s32DelayMs > 0 ? s32DelayMs : 0));
  }
}
