// Ping cycles. Each time a descriptor is free the ping task runs one cycle:
// a null ping while nothing is to be transmitted, else the cycle of the
// selected transducer. The down-beam cycle pings the low-frequency and the
// 200 kHz beam together (or the 200 kHz beam alone in shallow water), sends
// the coprocessor a new program only when one of its inputs changed (the
// listen depth, which moves with the ping depth factors, among them), reads
// one block back and hands each beam's ping to the director. A read that
// brings no usable block gives both descriptors back.
#include <algorithm>

#include "generated/g_queues.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "network/u_networkdest.h"
#include "platform/h_coproc.h"
#include "platform/h_selects.h"
#include "platform/t_startup.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_queue.h"
#include "sonar/s_demultiplex.h"
#include "sonar/s_synthsim.h"
#include "sonar/s_txcycles.h"
#include "sonar/t_n_ping_int.h"
#include "sonar_view/t_n_history.h"
#include "sonar_view/t_n_history_upkeep.h"

namespace {

constexpr float SINGLE_BEAM_MAX_DEPTH_METRES = 200.0f;
constexpr float HIGH_FREQUENCY_MAX_LISTEN_METRES = 350.0f;
constexpr float CLIENT_DEFAULT_DEPTH_METRES = 10.0f;
constexpr float NO_CLIENT_DEPTH = 0.05f;
constexpr float JIGGING_MIN_RANGE_METRES = 10.0f;
constexpr float JIGGING_SHALLOW_DEPTH_METRES = 12.0f;
constexpr float JIGGING_MARGIN_METRES = 2.0f;
constexpr U8 HIGH_FREQUENCY_RECEIVER = 1;
constexpr U32 CHANNELS = 2;  // channel 0 the low-frequency beam, channel 1 the 200 kHz beam
constexpr U32 NOISE_SAMPLES = COPROC_NOISE_SAMPLES;
constexpr TICKS NOTHING_TO_PING_SLEEP_MS = 100;

U8 au8NoiseData[CHANNELS][NOISE_SAMPLES];

// Every input of the down-beam program; a cycle with the same inputs as the
// last program sent repeats that program.
struct DOWN_BEAM_INPUTS {
  BEAM BeamSelected;
  U32 u32TxPowerSetting;
  U32 u32TxCyclesSetting;
  float fDepthToPing;
  float fDepthToListen;
  U8 u8Bw200;
  U8 u8BwLF;
  BOOLEAN bSimulate;
  U32 u32View;
  BOOLEAN bBurnIn;
  U32 u32High;
  U32 u32Low;
  U32 u32Transducer;
  BOOLEAN bClientUsing;
};

bool bSameProgram(const DOWN_BEAM_INPUTS& in, const DOWN_BEAM_PROGRAM& last) {
  return in.BeamSelected == last.CurrentBeamSelected && in.u32TxPowerSetting == last.u32PreviousTxPowerSetting &&
         in.u32TxCyclesSetting == last.u32PreviousTransmitCycles && in.fDepthToPing == last.fLastDepthPinged &&
         in.fDepthToListen == last.fLastDepthListened &&
         in.u8Bw200 == last.u8LastBWControl200KHz && in.u8BwLF == last.u8LastBWControlLF &&
         in.bSimulate == last.bPreviousSimulateState && in.u32View == last.u32PreviousView &&
         in.bBurnIn == last.bPreviousBurnInMode && in.u32High == last.u32PreviousTransmitFrequencyHighkHz &&
         in.u32Low == last.u32PreviousTransmitFrequencyLowkHz && in.u32Transducer == last.CurrentTransducer &&
         in.bClientUsing == last.bPreviousClientUsingLFBeam;
}

void vRemember(const DOWN_BEAM_INPUTS& in, DOWN_BEAM_PROGRAM* pLast) {
  pLast->CurrentBeamSelected = in.BeamSelected;
  pLast->u32PreviousTxPowerSetting = in.u32TxPowerSetting;
  pLast->u32PreviousTransmitCycles = in.u32TxCyclesSetting;
  pLast->fLastDepthPinged = in.fDepthToPing;
  pLast->fLastDepthListened = in.fDepthToListen;
  pLast->u8LastBWControl200KHz = in.u8Bw200;
  pLast->u8LastBWControlLF = in.u8BwLF;
  pLast->bPreviousSimulateState = in.bSimulate;
  pLast->u32PreviousView = in.u32View;
  pLast->bPreviousBurnInMode = in.bBurnIn;
  pLast->u32PreviousTransmitFrequencyHighkHz = in.u32High;
  pLast->u32PreviousTransmitFrequencyLowkHz = in.u32Low;
  pLast->CurrentTransducer = in.u32Transducer;
  pLast->bPreviousClientUsingLFBeam = in.bClientUsing;
}

void vSendDownBeamProgram(const DOWN_BEAM_INPUTS& in) {
  MULTI_TX tx{};
  g_sPing.bLastPingWasNullPing = FALSE;
  TXPOWER ePower = TXPOWER_MED;
  if (!in.bBurnIn) {
    ePower = static_cast<TXPOWER>(in.u32TxPowerSetting);
    if (ePower == TXPOWER_AUTO) ePower = H_XMITPOWER_eSelectTransmitPower(in.fDepthToPing);
  }
  U8 u8Cycles200 = static_cast<U8>(in.u32TxCyclesSetting);
  U8 u8CyclesLF = u8Cycles200;
  if (in.u32TxCyclesSetting == 0) {
    u8Cycles200 = S_TXCYCLES_u8CalculateTxCycles(BEAM_200, in.fDepthToPing, 0.0f, in.u32Transducer);
    u8CyclesLF = S_TXCYCLES_u8CalculateTxCycles(BEAM_LF, in.fDepthToPing, 0.0f, in.u32Transducer);
  }
  (void)H_DATABASE_bUpdateValueFloat(KEY_CSPD, in.fDepthToPing, P_NORMAL);
  const bool bSingle = in.BeamSelected != BEAM_LF && in.BeamSelected != BEAM_COMPOSITE_DOWN &&
                       in.fDepthToPing <= SINGLE_BEAM_MAX_DEPTH_METRES &&
                       in.u32View != static_cast<U32>(SONAR_DUAL_BEAM_VIEW_PRIORITY) && !in.bClientUsing;
  if (bSingle) {
    const TX_BEAM_PARAMS b200{static_cast<U16>(in.u32High), u8Cycles200, ePower, in.u8Bw200,
                              T_N_PING_u16SamplesForDepth(in.fDepthToListen)};
    S_COPROC_vBuildTxSequenceForSingleDownAltShortTransmit(&tx, b200, HIGH_FREQUENCY_RECEIVER, in.bSimulate, FALSE);
  } else {
    const float f200Listen = std::min(in.fDepthToListen, HIGH_FREQUENCY_MAX_LISTEN_METRES);
    const TX_BEAM_PARAMS b200{static_cast<U16>(in.u32High), u8Cycles200, ePower, in.u8Bw200,
                              T_N_PING_u16SamplesForDepth(f200Listen)};
    const TX_BEAM_PARAMS bLF{static_cast<U16>(in.u32Low), u8CyclesLF, ePower, in.u8BwLF,
                             T_N_PING_u16SamplesForDepth(in.fDepthToListen)};
    S_COPROC_vBuildTxSequence200kHzParLFAltShortTransmit(&tx, b200, bLF, FALSE);
  }
  if (gpu8NonCachedDataBlock == nullptr) H_COPROC_vInitialize();
  if (gpu8NonCachedDataBlock == nullptr) return;
  S_COPROC_vEncodeMultiTx(&tx, std::span<U8, MULTI_TX_SIZE>(gpu8NonCachedDataBlock, MULTI_TX_SIZE));
  const bool bSent = H_COPROC_u32Transfer(gpu8NonCachedDataBlock, MULTI_TX_SIZE, SEND_TO_COPROC) == MULTI_TX_SIZE;
  g_sPing.bNullProgramLoaded = FALSE;
  vRemember(in, &g_sPing.program);
  // A program the coprocessor did not take is sent again at the next cycle.
  if (!bSent) g_sPing.bLastPingWasNullPing = TRUE;
}

// Channel 0 is the low-frequency beam when the echoed first pulse is at CSFL;
// channel 1 the 200 kHz beam when either pulse is at CSF2. A pulse at
// another frequency (the short transmit's 400 kHz) gives no usable ping.
void vConvertDownBeamSequenceToPingDescriptor(const TX_SEQUENCE& seq, U32 u32Channel, U32 u32Samples,
                                              PING_DESCRIPTOR* pPing) {
  const U32 u32High = H_KEY_tStored(KEY_CSF2, 200);
  const U32 u32Low = H_KEY_tStored(KEY_CSFL, 83);
  const TX_PULSE* pPulse = nullptr;
  if (u32Channel == 0) {
    if (seq.TxPulse[0].u16TxFreq == u32Low) pPulse = &seq.TxPulse[0];
  } else if (seq.TxPulse[0].u16TxFreq == u32High) {
    pPulse = &seq.TxPulse[0];
  } else if (seq.TxPulse[1].u16TxFreq == u32High) {
    pPulse = &seq.TxPulse[1];
  }
  if (pPulse == nullptr) {
    pPing->Beam = BEAM_NONE;
    return;
  }
  pPing->Beam = u32Channel == 0 ? BEAM_LF : BEAM_200;
  pPing->u32TransmitFrequencyHertz = pPulse->u16TxFreq * 1000u;
  pPing->u8TransmitCycles = pPulse->u8TxCycles;
  pPing->u32SamplePeriodMicroSeconds = SAMPLE_PERIOD_US;
  pPing->u32NumberOfSamples = u32Samples;
  pPing->u8Transducer = static_cast<U8>(g_sPing.db_TransducerSelect.load());
  pPing->u8TransmitPower = 1;
}

}  // namespace

// The depths of a 2D ping: this unit's own rule, or the depths a client
// asked for when 2D is pinged for clients only; jigging pings just below the
// displayed range.
float T_N_PING_fFindDepthToPing(float* pfDepthToListen, BOOLEAN bJigging) {
  const bool bLocal2D = (g_sPing.u32LocalPingMask.load() & 1u) != 0;
  const bool bClient2D = (g_sPing.u32ClientPingMask.load() & 1u) != 0;
  float fPing, fListen;
  if (bLocal2D || !bClient2D) {
    fPing = fLocalFindDepthToPing(&fListen);
  } else if (g_sPing.fNetworkActualDepthToListen < NO_CLIENT_DEPTH &&
             g_sPing.fNetworkActualDepthToListen > -NO_CLIENT_DEPTH) {
    fPing = fListen = CLIENT_DEFAULT_DEPTH_METRES;
  } else {
    fListen = g_sPing.fNetworkActualDepthToListen;
    fPing = g_sPing.fNetworkActualDepthToPing;
  }
  if (bJigging && g_sPing.bJiggingModeOn) {
    const float fRange = T_N_HISTORY_fGetLowerRangeForDisplay();
    fPing = fListen = fRange < JIGGING_MIN_RANGE_METRES ? JIGGING_SHALLOW_DEPTH_METRES : fRange + JIGGING_MARGIN_METRES;
  }
  *pfDepthToListen = fListen;
  return fPing;
}

SONAR_PING_LOCATION T_N_PING_sPingLocation() {
  SONAR_PING_LOCATION loc{};
  BOOLEAN bLatValid = FALSE, bLonValid = FALSE;
  const BOOLEAN bLat = H_DATABASE_bFetchS32(KEY_ILAT, &loc.s32LatitudeMM, &bLatValid);
  const BOOLEAN bLon = H_DATABASE_bFetchS32(KEY_ILON, &loc.s32LongitudeMM, &bLonValid);
  loc.bPositionValid = bLat && bLon && bLatValid && bLonValid ? TRUE : FALSE;
  return loc;
}

void T_N_PING_vNoiseLevels(const U8* pu8Noise, U32 u32Count, PING_DESCRIPTOR* pPing) {
  U32 u32Sum = 0;
  U8 u8Peak = 0;
  for (U32 k = 0; k < u32Count; ++k) {
    u32Sum += pu8Noise[k];
    u8Peak = std::max(u8Peak, pu8Noise[k]);
  }
  pPing->u8NoiseLevel = static_cast<U8>(u32Count != 0 ? u32Sum / u32Count : 0);
  pPing->u8PeakNoiseLevel = u8Peak;
}

U32 T_N_PING_u32ReadBlock(TX_SEQUENCE* pSeq, const U8** ppu8Start) {
  const U32 u32Read =
      gpu8NonCachedDataBlock != nullptr
          ? H_COPROC_u32Transfer(gpu8NonCachedDataBlock, H_COPROC_BLOCK_SIZE, RECEIVE_FROM_COPROC)
          : H_COPROC_FAILED;
  // A failed transfer reads as all ones; anything short of the sequence is no block.
  if (u32Read == H_COPROC_FAILED || (u32Read & 0x80000000u) != 0 || u32Read < BLOCK_SAMPLES_OFFSET) return 0;
  TX_SEQUENCE echoed;
  (void)S_DEMULTIPLEX_bExtractTxSequence(gpu8NonCachedDataBlock, &echoed, ppu8Start);
  S_COPROC_vCopyAndConvertEndianTxSequence(&echoed, pSeq);
  // What was extracted: the echoed count, at most a full ping and at most
  // what the read brought after all the noise samples.
  const U32 u32Held = (u32Read - BLOCK_SAMPLES_OFFSET) / BLOCK_CHANNELS;
  const U32 u32AfterNoise = u32Held > pSeq->u16NoiseSamples ? u32Held - pSeq->u16NoiseSamples : 0;
  return std::min({static_cast<U32>(pSeq->u16Samples), MAX_SAMPLES_PER_PING, u32AfterNoise});
}

U16 T_N_PING_u16SamplesForDepth(float fMetres) {
  const U32 u32Samples = S_SONAR_u32DepthToSample(fMetres, g_u32SpeedOfSoundInWater);
  // The program's field is 16 bits: a deeper listen is held to a full ping.
  return static_cast<U16>(std::min(u32Samples, MAX_SAMPLES_PER_PING));
}

void vPerformDownBeamOnlyPing() {
  U8 u8Bw200 = u8FetchBandwidth(BEAM_200);
  if (u8Bw200 == 0) u8Bw200 = 1;
  U8 u8BwLF = u8FetchBandwidth(BEAM_LF);
  if (u8BwLF == 0) u8BwLF = 2;
  U32 u32View = NO_VIEW_PRIORITY;
  (void)H_DATABASE_bFetchU32(KEY_CVEW, &u32View);
  const U32 u32High = H_KEY_tStored(KEY_CSF2, 200);
  const U32 u32Low = H_KEY_tStored(KEY_CSFL, 83);
  PING_DESCRIPTOR* apPing[CHANNELS] = {nullptr, nullptr};
  for (PING_DESCRIPTOR*& p : apPing) (void)L_QUEUE_GetWait(Q_PING, &p);
  if ((T_N_PING_u32GetSourcesToPingOnLocalTx() & 1u) == 0) {
    for (PING_DESCRIPTOR* p : apPing) T_N_PING_vReturnDescriptor(p, "Couldn't return descriptor to queue");
    L_CLOCK_Sleep(NOTHING_TO_PING_SLEEP_MS);
    return;
  }
  for (PING_DESCRIPTOR* p : apPing) {
    p->u32PingIndex = 0;
    p->bReversePing = FALSE;
  }
  float fDepthToListen = 0.0f;
  const float fDepthToPing = T_N_PING_fFindDepthToPing(&fDepthToListen, TRUE);
  U32 u32Index = 0;
  const BOOLEAN bClientUsing = U_NETWORKDEST_gapNext(g_sPing.networkDestinations, &u32Index, nullptr) != nullptr;
  const DOWN_BEAM_INPUTS in{U_PING_beamGetBeamSelected(),
                            g_sPing.db_u32TransmitPower,
                            g_sPing.db_u32TransmitCycles,
                            fDepthToPing,
                            fDepthToListen,
                            u8Bw200,
                            u8BwLF,
                            g_sPing.bSimulateCoprocessor.load(),
                            u32View,
                            g_sPing.bBurnInMode,
                            u32High,
                            u32Low,
                            g_sPing.db_TransducerSelect.load(),
                            bClientUsing};
  if (!bSameProgram(in, g_sPing.program) || g_sPing.bLastPingWasNullPing) vSendDownBeamProgram(in);

  const SONAR_PING_LOCATION location = T_N_PING_sPingLocation();
  const U32 u32Stamp = T_N_PING_u32Now();
  for (PING_DESCRIPTOR* p : apPing) {
    p->Location = location;
    p->u32TimeStampMilliSeconds = u32Stamp;
  }
  TX_SEQUENCE seq{};
  const U8* pu8Start = nullptr;
  const U32 u32Samples = T_N_PING_u32ReadBlock(&seq, &pu8Start);
  if (u32Samples == 0) {
    for (PING_DESCRIPTOR* p : apPing) T_N_PING_vReturnDescriptor(p, "Couldn't return descriptor to queue");
    return;
  }
  for (U32 c = 0; c < CHANNELS; ++c) vConvertDownBeamSequenceToPingDescriptor(seq, c, u32Samples, apPing[c]);

  if (g_sPing.bSimulateCoprocessor.load()) {
    for (PING_DESCRIPTOR* p : apPing) {
      if (p->Beam == BEAM_NONE) continue;
      (void)S_SYNTHSIM_fSynthesizeReturn(p);
      p->u8NoiseLevel = 0;
      p->u8PeakNoiseLevel = 0;
    }
  } else {
    // Both channels in one pass over the block: the noise first, then the
    // echoes, which follow every noise sample the coprocessor took.
    const U32 u32Noise = std::min(static_cast<U32>(seq.u16NoiseSamples), NOISE_SAMPLES);
    U8* apu8Noise[BLOCK_CHANNELS] = {nullptr, nullptr, nullptr};
    U8* apu8Data[BLOCK_CHANNELS] = {nullptr, nullptr, nullptr};
    for (U32 c = 0; c < CHANNELS; ++c) {
      if (apPing[c]->Beam == BEAM_NONE) continue;
      apu8Noise[c] = au8NoiseData[c];
      apu8Data[c] = apPing[c]->pu8RawSonarData;
    }
    S_DEMULTIPLEX_vGetExtractRxDataAllChannels(pu8Start, static_cast<U16>(u32Noise), 0, apu8Noise, apu8Data);
    S_DEMULTIPLEX_vGetExtractRxDataAllChannels(pu8Start + BLOCK_CHANNELS * seq.u16NoiseSamples, 0,
                                               static_cast<U16>(u32Samples), apu8Noise, apu8Data);
    for (U32 c = 0; c < CHANNELS; ++c)
      if (apPing[c]->Beam != BEAM_NONE) T_N_PING_vNoiseLevels(au8NoiseData[c], u32Noise, apPing[c]);
  }
  for (PING_DESCRIPTOR* p : apPing) {
    if (p->Beam == BEAM_NONE) {
      T_N_PING_vReturnDescriptor(p, "Couldn't return descriptor to queue");
      continue;
    }
    X_pingDataDirector(T_N_PING_eGetNetSourceType(p->Beam), FALSE, NETWORK_SONAR_PROCESS, 0, p, nullptr, nullptr);
  }
}

void vRecordPingRateDelay() {
  const U32 u32Elapsed = H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - g_sPing.u32TimeStampOfLastPing;
  const U32 u32Rate = g_sPing.u32MaxPingsPerSecond;
  if (g_sPing.bRecordingActive && u32Rate >= 1 && u32Rate <= 10) {
    const U32 u32Period = 1000 / u32Rate;
    if (u32Elapsed < u32Period) L_CLOCK_Sleep(u32Period - u32Elapsed);
  }
  g_sPing.u32TimeStampOfLastPing = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

void T_N_PING_vPingCycle() {
  if (!g_sPing.bSystemPinging.load() || T_N_PING_u32GetSourcesToPingOnLocalTx() == 0 || !g_sPing.bSonarEnabled.load()) {
    vPerformNullPing();
    return;
  }
  const SYSTEM_STATE eState = U_PING_eGetSystemState();
  const bool bDetected = T_STARTUP_bIsSonarTransducerDetected() != FALSE;
  const bool bSimulation = eState == STATE_SIMULATION || eState == STATE_POINT_OF_SALE;
  if (!bSimulation && !(eState == STATE_NORMAL_RUN && bDetected)) {
    if (!bDetected && eState == STATE_STARTUP) {
      log_me("DO NOT Call vPerformNullPing, DMA channel not ready\n");
      return;
    }
    vPerformNullPing();
    return;
  }
  switch (g_sPing.db_TransducerSelect.load()) {
    case 1:
    case 4:
    case 11:
      vPerformDownBeamOnlyPing();
      break;
    case 2:
    case 5:
    case 9:
    case 10:
      vPerformSideScanPing();
      break;
    case 15:
    case 17:
    case 18:
      vPerformPKPing();
      break;
    case 16:
      if (bSimulation) vPerformSideScanPing();
      break;
    default:
      vPerformNullPing();
      break;
  }
  vRecordPingRateDelay();
}
