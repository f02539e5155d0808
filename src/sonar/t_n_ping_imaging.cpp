// Imaging ping cycles: the side-looking transducers (2, 5, 9, 10, and 16 in
// simulation) and the down-looking imaging transducers (15, 17, 18) ping the
// 2D down beams and the imaging element together, in programs of one to three
// sequences that the coprocessor runs in turn. Each wake-up of the ping task
// reads back one sequence and turns its three receive channels into up to
// three descriptors for the director. A program of n sequences is read n
// times before its inputs are compared again, so a steady state costs one
// read per ping; a rebuild starts again at the first sequence. The
// coprocessor keeps a program only while nothing else replaced it: after a
// null ping, or another cycle's program, the cycle sends its own at once.
// Runs in the ping task alone, as the down-beam cycle does.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "generated/g_queues.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "network/u_networkdest.h"
#include "platform/h_coproc.h"
#include "platform/h_selects.h"
#include "runtime/l_clock.h"
#include "runtime/l_options.h"
#include "runtime/l_queue.h"
#include "sonar/s_demultiplex.h"
#include "sonar/s_synthsim.h"
#include "sonar/s_txcycles.h"
#include "sonar/t_n_ping_int.h"

namespace {

constexpr U32 CHANNELS = BLOCK_CHANNELS;
constexpr float SINGLE_MODE_MAX_DEPTH_METRES = 200.0f;
constexpr float HIGH_FREQUENCY_MAX_LISTEN_METRES = 350.0f;
// The side-looking cycle takes depth and range changes up to this as no change.
constexpr float SIDE_REBUILD_METRES = 0.05f;
constexpr float SHALLOW_PING_METRES = 12.5f;
constexpr float SHALLOW_LOWER_RANGE_METRES = 10.0f;
constexpr U32 HIGH_IMAGING_KHZ = 800;
constexpr U8 HIGH_IMAGING_CYCLES = 28;
constexpr U32 SHORT_TRANSMIT_KHZ = 400;
constexpr U32 DOWN_LOOKING_455_KHZ = 455;
constexpr U32 DEFAULT_IMAGING_KHZ = 455;
constexpr TICKS NOTHING_TO_PING_SLEEP_MS = 100;
constexpr U32 SOURCE_2D = 1u << SONAR_SOURCE_2D, SOURCE_PK = 1u << SONAR_SOURCE_PK, SOURCE_FK = 1u << SONAR_SOURCE_FK;

// Output bits of the pulses each channel hears, and its enable bit (clear: on).
constexpr U8 OUTPUT_DOWN = TX_OUTPUT_DOWN;
constexpr U8 RX_OFF_CHANNEL_0 = 0x02, RX_OFF_SIDE_CHANNEL_1 = 0x04, RX_OFF_PK_CHANNEL_1 = 0x08,
             RX_OFF_CHANNEL_2 = 0x10;
constexpr U8 NO_PULSE = 0xFF;

// The imaging frequency: the value of the key SSSF names.
U32 u32ImagingkHz() {
  U32 u32Key = 0, u32kHz = 0;
  if (H_DATABASE_bFetchU32(KEY_SSSF, &u32Key) && H_DATABASE_bFetchU32(u32Key, &u32kHz) && u32kHz != 0) return u32kHz;
  return DEFAULT_IMAGING_KHZ;
}

U8 u8SetOr(DB_KEY<U32> k, U8 u8Default) {
  const U32 u32 = H_KEY_tStored(k, 0) & 0xFF;
  return u32 != 0 ? static_cast<U8>(u32) : u8Default;
}

bool bSideSameProgram(const IMAGING_PROGRAM& a, const IMAGING_PROGRAM& b) {
  return a.BeamSelected == b.BeamSelected && a.u32TxPowerSetting == b.u32TxPowerSetting &&
         a.u32TxCyclesSetting == b.u32TxCyclesSetting &&
         std::fabs(a.fDepthToPing - b.fDepthToPing) <= SIDE_REBUILD_METRES &&
         std::fabs(a.fDepthToListen - b.fDepthToListen) <= SIDE_REBUILD_METRES &&
         a.u32ImagingkHz == b.u32ImagingkHz && a.bSimulate == b.bSimulate && a.u32View == b.u32View &&
         a.bBurnIn == b.bBurnIn && std::fabs(a.fImagingRange - b.fImagingRange) <= SIDE_REBUILD_METRES &&
         a.bClientUsing == b.bClientUsing && a.u32Sources == b.u32Sources && a.u8Bw200 == b.u8Bw200 &&
         a.u8BwLF == b.u8BwLF && a.u8BwImaging == b.u8BwImaging && a.u32HighkHz == b.u32HighkHz &&
         a.u32LowkHz == b.u32LowkHz;
}

bool bPKSameProgram(const IMAGING_PROGRAM& a, const IMAGING_PROGRAM& b) {
  return a.BeamSelected == b.BeamSelected && a.u32TxPowerSetting == b.u32TxPowerSetting &&
         a.u32TxCyclesSetting == b.u32TxCyclesSetting && a.fDepthToPing == b.fDepthToPing &&
         a.fDepthToListen == b.fDepthToListen && a.u32ImagingkHz == b.u32ImagingkHz && a.bSimulate == b.bSimulate &&
         a.u32View == b.u32View && a.bBurnIn == b.bBurnIn && a.fImagingRange == b.fImagingRange &&
         a.bClientUsing == b.bClientUsing && a.u32Sources == b.u32Sources && a.u8Bw200 == b.u8Bw200 &&
         a.u8BwLF == b.u8BwLF && a.u8BwImaging == b.u8BwImaging && a.u8Bw455 == b.u8Bw455 &&
         a.u32HighkHz == b.u32HighkHz && a.u32LowkHz == b.u32LowkHz && a.u8ElementCycles == b.u8ElementCycles;
}

// Inputs read each ping by both cycles.
IMAGING_PROGRAM sCommonInputs(float fDepthToPing, float fDepthToListen, float fImagingRange, U32 u32Sources) {
  IMAGING_PROGRAM in;
  in.BeamSelected = U_PING_beamGetBeamSelected();
  in.u32TxPowerSetting = g_sPing.db_u32TransmitPower;
  in.u32TxCyclesSetting = g_sPing.db_u32TransmitCycles;
  in.fDepthToPing = fDepthToPing;
  in.fDepthToListen = fDepthToListen;
  in.u32ImagingkHz = u32ImagingkHz();
  in.bSimulate = g_sPing.bSimulateCoprocessor.load();
  in.u32View = NO_VIEW_PRIORITY;
  (void)H_DATABASE_bFetchU32(KEY_CVEW, &in.u32View);
  in.bBurnIn = g_sPing.bBurnInMode;
  in.fImagingRange = fImagingRange;
  U32 u32Index = 0;
  in.bClientUsing = U_NETWORKDEST_gapNext(g_sPing.networkDestinations, &u32Index, nullptr) != nullptr ? TRUE : FALSE;
  in.u32Sources = u32Sources;
  in.u32HighkHz = H_KEY_tStored(KEY_CSF2, 200);
  in.u32LowkHz = H_KEY_tStored(KEY_CSFL, 83);
  return in;
}

void vSendProgram(IMAGING_CYCLE* pCycle, const MULTI_TX& tx, const IMAGING_PROGRAM& in, U32 u32Transducer) {
  (void)H_DATABASE_bUpdateValueFloat(KEY_CSPD, in.fDepthToPing, P_NORMAL);
  (void)H_DATABASE_bUpdateValueFloat(KEY_CSSD, in.fImagingRange, P_NORMAL);
  if (gpu8NonCachedDataBlock == nullptr) H_COPROC_vInitialize();
  if (gpu8NonCachedDataBlock == nullptr) return;
  S_COPROC_vEncodeMultiTx(&tx, std::span<U8, MULTI_TX_SIZE>(gpu8NonCachedDataBlock, MULTI_TX_SIZE));
  const bool bSent = H_COPROC_u32Transfer(gpu8NonCachedDataBlock, MULTI_TX_SIZE, SEND_TO_COPROC) == MULTI_TX_SIZE;
  pCycle->s8BeamSequenceSave = static_cast<S8>(tx.u8NumberOfSequences);
  pCycle->s8BeamSequenceCountDown = 0;
  pCycle->last = in;
  g_sPing.program.CurrentTransducer = u32Transducer;
  // A program the coprocessor did not take is sent again at the next pass.
  g_sPing.bLastPingWasNullPing = bSent ? FALSE : TRUE;
  g_sPing.bNullProgramLoaded = FALSE;
}

// Whether this pass sends a new program: only at the end of a pass through
// the sequences and when an input changed, unless the coprocessor no longer
// holds the cycle's program at all.
bool bRebuild(const IMAGING_CYCLE& cycle, bool bSame, bool bForce, U32 u32Transducer) {
  if (g_sPing.bLastPingWasNullPing || g_sPing.program.CurrentTransducer != u32Transducer) return true;
  return cycle.s8BeamSequenceCountDown == 0 && (!bSame || bForce);
}

void vCountDown(IMAGING_CYCLE* pCycle) {
  if (pCycle->s8BeamSequenceCountDown > 0) {
    --pCycle->s8BeamSequenceCountDown;
  } else {
    pCycle->s8BeamSequenceCountDown = static_cast<S8>(pCycle->s8BeamSequenceSave - 1);
  }
}

// Power of the down beams and of the imaging element.
struct POWERS {
  TXPOWER eDown;
  TXPOWER eElement;
};

POWERS sPowers(const IMAGING_PROGRAM& in) {
  if (in.bBurnIn) return {TXPOWER_MED, TXPOWER_MED};
  const auto eSet = static_cast<TXPOWER>(in.u32TxPowerSetting);
  if (eSet != TXPOWER_AUTO) return {eSet, eSet};
  return {H_XMITPOWER_eSelectTransmitPower(in.fDepthToPing), TXPOWER_HI};
}

U8 u8Cycles(const IMAGING_PROGRAM& in, BEAM beam, U32 u32Transducer) {
  if (in.u32TxCyclesSetting != 0) return static_cast<U8>(in.u32TxCyclesSetting);
  return S_TXCYCLES_u8CalculateTxCycles(beam, in.fDepthToPing, 0.0f, u32Transducer);
}

// ---- side-looking ----

MULTI_TX sSideProgram(const IMAGING_PROGRAM& in, U32 u32Transducer) {
  MULTI_TX tx{};
  const POWERS p = sPowers(in);
  const bool bDown = (in.u32Sources & SOURCE_2D) != 0;
  const bool bImaging = (in.u32Sources & (SOURCE_PK | SOURCE_FK)) != 0;
  const U16 u16kHz = static_cast<U16>(in.u32ImagingkHz);
  const TX_BEAM_PARAMS side{u16kHz, u8Cycles(in, BEAM_IMAGING_LEFT, u32Transducer), p.eElement, in.u8BwImaging,
                            T_N_PING_u16SamplesForDepth(in.fImagingRange)};
  const BOOLEAN bNoTx = in.bSimulate;
  if (!bDown) {
    S_COPROC_vBuildSingleBeamSSPing455kHzLR(&tx, side, bNoTx);
    return tx;
  }
  const bool bSingle = in.BeamSelected != BEAM_LF && in.BeamSelected != BEAM_COMPOSITE_DOWN &&
                       in.fDepthToPing <= SINGLE_MODE_MAX_DEPTH_METRES &&
                       in.u32View != static_cast<U32>(SONAR_DUAL_BEAM_VIEW_PRIORITY) && !in.bClientUsing;
  const U8 u8Cycles200 = u8Cycles(in, BEAM_200, u32Transducer);
  if (bSingle) {
    const TX_BEAM_PARAMS b200{static_cast<U16>(in.u32HighkHz), u8Cycles200, p.eDown, in.u8Bw200,
                              T_N_PING_u16SamplesForDepth(in.fDepthToListen)};
    if (bImaging) {
      S_COPROC_vBuildTxSequence200kHzParHighFrequencyAltShortTransmit(&tx, b200, side, bNoTx, FALSE);
    } else {
      S_COPROC_vBuildTxSequence200kHzAltShortTransmit(&tx, b200, bNoTx, FALSE);
    }
    return tx;
  }
  const TX_BEAM_PARAMS b200{static_cast<U16>(in.u32HighkHz), u8Cycles200, p.eDown, in.u8Bw200,
                            T_N_PING_u16SamplesForDepth(std::min(in.fDepthToListen, HIGH_FREQUENCY_MAX_LISTEN_METRES))};
  const TX_BEAM_PARAMS bLF{static_cast<U16>(in.u32LowkHz), u8Cycles(in, BEAM_LF, u32Transducer), p.eDown, in.u8BwLF,
                           T_N_PING_u16SamplesForDepth(in.fDepthToListen)};
  if (bImaging) {
    S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequencyAltShortTx(&tx, b200, bLF, side, bNoTx, FALSE);
  } else {
    S_COPROC_vBuildTxSequence200kHzAltLFAltShortTx(&tx, b200, bLF, bNoTx, FALSE);
  }
  return tx;
}

// ---- down-looking ----

U8 u8ElementCycles(float fDepthToPing, U32 u32ImagingkHz, U32 u32Transducer) {
  if (u32ImagingkHz == HIGH_IMAGING_KHZ) return HIGH_IMAGING_CYCLES;
  // Shallow water with a shallow display keeps the element's pulse to the display.
  float fLower = 0.0f;
  if (fDepthToPing <= SHALLOW_PING_METRES && H_DATABASE_bFetchFloat(KEY_CSLD, &fLower) &&
      fLower < SHALLOW_LOWER_RANGE_METRES) {
    return S_TXCYCLES_u8CalculateTxCycles(BEAM_IMAGING_RIGHT, fLower, 0.0f, u32Transducer);
  }
  return S_TXCYCLES_u8CalculateTxCycles(BEAM_IMAGING_RIGHT, fDepthToPing, 0.0f, u32Transducer);
}

bool bLowFrequencyTransducer(U32 u32Transducer) { return u32Transducer == 17 || u32Transducer == 18; }

MULTI_TX sPKProgram(const IMAGING_PROGRAM& in, U32 u32Transducer) {
  MULTI_TX tx{};
  POWERS p = sPowers(in);
  // The down beams never transmit at high power beside the element.
  if (p.eDown == TXPOWER_HI) p.eDown = TXPOWER_MED;
  const bool bDown = (in.u32Sources & SOURCE_2D) != 0;
  const bool bElement = (in.u32Sources & SOURCE_PK) != 0;
  const BOOLEAN bNoTx = in.bSimulate;
  const U8 u8DownCycles = static_cast<U8>(in.u32TxCyclesSetting);
  auto u8DownCyclesOf = [&](BEAM b) {
    return in.u32TxCyclesSetting != 0 ? u8DownCycles
                                      : S_TXCYCLES_u8CalculateTxCycles(b, in.fDepthToPing, 0.0f, u32Transducer);
  };
  const U16 u16Listen = T_N_PING_u16SamplesForDepth(in.fDepthToListen);
  const TX_BEAM_PARAMS element{static_cast<U16>(in.u32ImagingkHz), in.u8ElementCycles, p.eElement, in.u8BwImaging,
                               u16Listen};
  const bool bFull = in.BeamSelected == BEAM_LF || in.BeamSelected == BEAM_IMAGING_LEFT || in.bClientUsing ||
                     in.u32View == static_cast<U32>(SONAR_DUAL_BEAM_VIEW_PRIORITY) ||
                     bLowFrequencyTransducer(u32Transducer);
  if (!bDown) {
    S_COPROC_vBuildSingleBeamPKPing(&tx, element, bNoTx);
    return tx;
  }
  const U16 u16Listen200 =
      bFull ? T_N_PING_u16SamplesForDepth(std::min(in.fDepthToListen, HIGH_FREQUENCY_MAX_LISTEN_METRES)) : u16Listen;
  const TX_BEAM_PARAMS b200{static_cast<U16>(in.u32HighkHz), u8DownCyclesOf(BEAM_200), p.eDown, in.u8Bw200,
                            u16Listen200};
  if (!bFull) {
    if (bElement) {
      S_COPROC_vBuildTxSequence200kHzParPKFrequency(&tx, b200, element, bNoTx);
    } else {
      S_COPROC_vBuildTxSequence200kHz(&tx, b200, bNoTx);
    }
    return tx;
  }
  // The second down beam: the 455 kHz beam of transducer 15, else the low frequency.
  const bool b455 = u32Transducer == 15;
  const TX_BEAM_PARAMS bSecond = b455 ? TX_BEAM_PARAMS{static_cast<U16>(DOWN_LOOKING_455_KHZ),
                                                       u8DownCyclesOf(BEAM_IMAGING_LEFT), p.eDown, in.u8Bw455,
                                                       u16Listen}
                                      : TX_BEAM_PARAMS{static_cast<U16>(in.u32LowkHz), u8DownCyclesOf(BEAM_LF),
                                                       p.eDown, in.u8BwLF, u16Listen};
  if (!bElement) {
    S_COPROC_vBuildTxSequence200kHzAltDownLookingPing(&tx, b200, bSecond, bNoTx);
  } else if (b455) {
    S_COPROC_vBuildTxSequence200kHzAlt455kHzParPKFrequency(&tx, b200, element, bSecond, bNoTx);
  } else {
    S_COPROC_vBuildTxSequence200kHzAlt83And50kHzParPKFrequency(&tx, b200, element, bSecond, bNoTx);
  }
  return tx;
}

// ---- reading a sequence ----

// The first pulse with a frequency whose outputs include the bit, or NO_PULSE.
U8 u8FindMatchingPulse(const TX_SEQUENCE& seq, U8 u8Output) {
  for (U8 k = 0; k < TX_PULSES_PER_SEQUENCE; ++k)
    if (seq.TxPulse[k].u16TxFreq != 0 && (seq.TxPulse[k].u8TxOutput & u8Output) != 0) return k;
  return NO_PULSE;
}

void vFill(const TX_PULSE& pulse, BEAM beam, U32 u32Samples, PING_DESCRIPTOR* pPing) {
  pPing->Beam = beam;
  if (beam == BEAM_NONE) return;
  pPing->u32TransmitFrequencyHertz = pulse.u16TxFreq * 1000u;
  pPing->u8TransmitCycles = pulse.u8TxCycles;
  pPing->u32SamplePeriodMicroSeconds = SAMPLE_PERIOD_US;
  pPing->u32NumberOfSamples = u32Samples;
  pPing->u8Transducer = static_cast<U8>(g_sPing.db_TransducerSelect.load());
  pPing->u8TransmitPower = 1;
}

// Channels whose enable bit is clear and that hear a pulse of their output.
struct CHANNEL_PLAN {
  U8 au8Output[CHANNELS];
  U8 au8RxOff[CHANNELS];
};
constexpr CHANNEL_PLAN SIDE_PLAN = {{OUTPUT_DOWN, TX_OUTPUT_IMAGING_A, TX_OUTPUT_IMAGING_B},
                                    {RX_OFF_CHANNEL_0, RX_OFF_SIDE_CHANNEL_1, RX_OFF_CHANNEL_2}};
constexpr CHANNEL_PLAN PK_PLAN = {{OUTPUT_DOWN, OUTPUT_DOWN, TX_OUTPUT_IMAGING_B},
                                  {RX_OFF_CHANNEL_0, RX_OFF_PK_CHANNEL_1, RX_OFF_CHANNEL_2}};

const TX_PULSE* pChannelPulse(const TX_SEQUENCE& seq, const CHANNEL_PLAN& plan, U32 u32Channel) {
  if ((seq.bRxEnable & plan.au8RxOff[u32Channel]) != 0) return nullptr;
  const U8 k = u8FindMatchingPulse(seq, plan.au8Output[u32Channel]);
  return k == NO_PULSE ? nullptr : &seq.TxPulse[k];
}

// One pass of an imaging cycle after its program is in place: the block
// read, each channel's descriptor filled and handed on or given back.
void vReadAndHandOn(IMAGING_CYCLE* pCycle, PING_DESCRIPTOR* const apPing[CHANNELS],
                    void (*pfFill)(const TX_SEQUENCE&, U32, U32, PING_DESCRIPTOR*)) {
  const SONAR_PING_LOCATION location = T_N_PING_sPingLocation();
  const U32 u32Stamp = T_N_PING_u32Now();
  for (U32 c = 0; c < CHANNELS; ++c) {
    apPing[c]->Location = location;
    apPing[c]->u32TimeStampMilliSeconds = u32Stamp;
  }
  TX_SEQUENCE seq{};
  const U8* pu8Start = nullptr;
  const U32 u32Samples = T_N_PING_u32ReadBlock(&seq, &pu8Start);
  if (u32Samples == 0) {
    for (U32 c = 0; c < CHANNELS; ++c) T_N_PING_vReturnDescriptor(apPing[c], "Couldn't return descriptor to queue");
    return;
  }
  for (U32 c = 0; c < CHANNELS; ++c) pfFill(seq, c, u32Samples, apPing[c]);
  const bool bSimulate = g_sPing.bSimulateCoprocessor.load() != FALSE;
  if (!bSimulate) {
    const U32 u32Noise = std::min(static_cast<U32>(seq.u16NoiseSamples), static_cast<U32>(COPROC_NOISE_SAMPLES));
    U8* apu8Noise[CHANNELS] = {nullptr, nullptr, nullptr};
    U8* apu8Data[CHANNELS] = {nullptr, nullptr, nullptr};
    for (U32 c = 0; c < CHANNELS; ++c) {
      if (apPing[c]->Beam == BEAM_NONE) continue;
      apu8Noise[c] = pCycle->au8NoiseData[c];
      apu8Data[c] = apPing[c]->pu8RawSonarData;
    }
    S_DEMULTIPLEX_vGetExtractRxDataAllChannels(pu8Start, static_cast<U16>(u32Noise), 0, apu8Noise, apu8Data);
    S_DEMULTIPLEX_vGetExtractRxDataAllChannels(pu8Start + CHANNELS * seq.u16NoiseSamples, 0,
                                               static_cast<U16>(u32Samples), apu8Noise, apu8Data);
    for (U32 c = 0; c < CHANNELS; ++c)
      if (apPing[c]->Beam != BEAM_NONE) T_N_PING_vNoiseLevels(pCycle->au8NoiseData[c], u32Noise, apPing[c]);
  }
  for (U32 c = 0; c < CHANNELS; ++c) {
    PING_DESCRIPTOR* p = apPing[c];
    if (p->Beam == BEAM_NONE) {
      T_N_PING_vReturnDescriptor(p, "Couldn't return descriptor to queue");
      continue;
    }
    if (bSimulate) {
      if (opt_sleeper > 0) {
        const timespec ts{static_cast<time_t>(opt_sleeper / 1000000), static_cast<long>(opt_sleeper % 1000000) * 1000};
        (void)nanosleep(&ts, nullptr);
      }
      // Without a recorded ping to give there is nothing to show.
      if (S_SYNTHSIM_fSynthesizeReturn(p) == SYNTHSIM_NOT_FILLED || p->Beam == BEAM_NONE) {
        T_N_PING_vReturnDescriptor(p, "Couldn't return descriptor to queue");
        continue;
      }
      p->u8NoiseLevel = 0;
      p->u8PeakNoiseLevel = 0;
    }
    X_pingDataDirector(T_N_PING_eGetNetSourceType(p->Beam), FALSE, NETWORK_SONAR_PROCESS, 0, p, nullptr, nullptr);
  }
}

// Three descriptors, or none given back when nothing the cycle serves is pinged.
bool bTakeDescriptors(PING_DESCRIPTOR* apPing[CHANNELS], U32 u32Served) {
  for (U32 c = 0; c < CHANNELS; ++c) (void)L_QUEUE_GetWait(Q_PING, &apPing[c]);
  if ((T_N_PING_u32GetSourcesToPingOnLocalTx() & u32Served) == 0) {
    for (U32 c = 0; c < CHANNELS; ++c) T_N_PING_vReturnDescriptor(apPing[c], "Couldn't return descriptor to queue");
    L_CLOCK_Sleep(NOTHING_TO_PING_SLEEP_MS);
    return false;
  }
  for (U32 c = 0; c < CHANNELS; ++c) {
    apPing[c]->u32PingIndex = 0;
    apPing[c]->bReversePing = FALSE;
  }
  return true;
}

}  // namespace

void vConvertSideScanTxSequenceToPingDescriptor(const TX_SEQUENCE& seq, U32 u32Channel, U32 u32Samples,
                                                PING_DESCRIPTOR* pPing) {
  const TX_PULSE* pPulse = u32Channel < CHANNELS ? pChannelPulse(seq, SIDE_PLAN, u32Channel) : nullptr;
  if (pPulse == nullptr) {
    pPing->Beam = BEAM_NONE;
    return;
  }
  BEAM beam = u32Channel == 1 ? BEAM_IMAGING_LEFT : BEAM_IMAGING_RIGHT;
  if (u32Channel == 0) {
    // The short transmit's pulse gives nothing to show.
    if (pPulse->u16TxFreq == H_KEY_tStored(KEY_CSF2, 200)) {
      beam = BEAM_200;
    } else {
      beam = pPulse->u16TxFreq == SHORT_TRANSMIT_KHZ ? BEAM_NONE : BEAM_LF;
    }
  }
  vFill(*pPulse, beam, u32Samples, pPing);
}

void vConvertPKTxSequenceToPingDescriptor(const TX_SEQUENCE& seq, U32 u32Channel, U32 u32Samples,
                                          PING_DESCRIPTOR* pPing) {
  const TX_PULSE* pPulse = u32Channel < CHANNELS ? pChannelPulse(seq, PK_PLAN, u32Channel) : nullptr;
  if (pPulse == nullptr) {
    pPing->Beam = BEAM_NONE;
    return;
  }
  BEAM beam = u32Channel == 1 ? BEAM_IMAGING_LEFT : BEAM_IMAGING_RIGHT;
  if (u32Channel == 0) {
    // Transducer 15's second down beam is heard on channel 1, not here.
    if (pPulse->u16TxFreq == H_KEY_tStored(KEY_CSF2, 200)) {
      beam = BEAM_200;
    } else {
      beam = g_sPing.db_TransducerSelect.load() == 15 ? BEAM_NONE : BEAM_LF;
    }
  }
  vFill(*pPulse, beam, u32Samples, pPing);
}

void vConvertPKLFTxSequenceToPingDescriptor(const TX_SEQUENCE& seq, U32 u32Channel, U32 u32Samples,
                                            PING_DESCRIPTOR* pPing) {
  const U16 u16High = static_cast<U16>(H_KEY_tStored(KEY_CSF2, 200));
  const U16 u16Low = static_cast<U16>(H_KEY_tStored(KEY_CSFL, 83));
  const U16 u16Imaging = static_cast<U16>(u32ImagingkHz());
  const TX_PULSE& p0 = seq.TxPulse[0];
  const TX_PULSE& p1 = seq.TxPulse[1];
  // A channel the program did not switch on heard nothing of its own.
  const U8 au8RxOff[CHANNELS] = {RX_OFF_CHANNEL_0, 0, RX_OFF_CHANNEL_2};
  BEAM beam = BEAM_NONE;
  const TX_PULSE* pPulse = nullptr;
  if (u32Channel == 0) {
    if (p0.u16TxFreq == u16High) {
      pPulse = &p0;
      beam = BEAM_200;
    } else if (p1.u16TxFreq == u16High) {
      pPulse = &p1;
      beam = BEAM_200;
    } else if (p0.u16TxFreq != 0 && (p0.u16TxFreq == u16Low || p0.u16TxFreq == u16Imaging)) {
      pPulse = &p0;
      beam = BEAM_LF;
    }
  } else if (u32Channel == 2 && p0.u16TxFreq != 0 && p0.u16TxFreq == u16Imaging) {
    pPulse = &p0;
    beam = BEAM_IMAGING_RIGHT;
  }
  if (pPulse == nullptr || (seq.bRxEnable & au8RxOff[u32Channel]) != 0) {
    pPing->Beam = BEAM_NONE;
    return;
  }
  vFill(*pPulse, beam, u32Samples, pPing);
}

void vPerformSideScanPing() {
  U8 u8Bw200 = u8FetchBandwidth(BEAM_200);
  if (u8Bw200 == 0) u8Bw200 = 1;
  U8 u8BwLF = u8FetchBandwidth(BEAM_LF);
  if (u8BwLF == 0) u8BwLF = 2;
  const U8 u8BwSide = u8FetchBandwidth(BEAM_IMAGING_RIGHT);
  PING_DESCRIPTOR* apPing[CHANNELS];
  if (!bTakeDescriptors(apPing, SOURCE_2D | SOURCE_PK | SOURCE_FK)) return;
  const U32 u32Sources = T_N_PING_u32GetSourcesToPingOnLocalTx();
  float fDepthToListen = 0.0f;
  float fDepthToPing = T_N_PING_fFindDepthToPing(&fDepthToListen, TRUE);
  const float fCurrentRange = H_KEY_tStored(KEY_CFKR, 0.0f);
  const float fImagingRange = fCurrentRange > 0.0f ? fCurrentRange : H_KEY_tStored(KEY_SSSR, 0.0f);
  if (g_sPing.bJiggingModeOn && (u32Sources & (SOURCE_PK | SOURCE_FK)) != 0 && fImagingRange > fDepthToPing) {
    fDepthToPing = fDepthToListen = fImagingRange;
  }
  IMAGING_PROGRAM in = sCommonInputs(fDepthToPing, fDepthToListen, fImagingRange, u32Sources);
  in.u8Bw200 = u8Bw200;
  in.u8BwLF = u8BwLF;
  in.u8BwImaging = u8BwSide;
  const U32 u32Transducer = g_sPing.db_TransducerSelect.load();
  IMAGING_CYCLE* pCycle = &g_sPing.sideScan;
  if (bRebuild(*pCycle, bSideSameProgram(in, pCycle->last), g_sPing.bPingMaskChanged != FALSE, u32Transducer)) {
    vSendProgram(pCycle, sSideProgram(in, u32Transducer), in, u32Transducer);
    g_sPing.bPingMaskChanged = FALSE;
  }
  vCountDown(pCycle);
  vReadAndHandOn(pCycle, apPing, vConvertSideScanTxSequenceToPingDescriptor);
}

void vPerformPKPing() {
  const U8 u8Bw455 = u8SetOr(KEY_SSW3, 1);
  const U32 u32kHz = u32ImagingkHz();
  const U8 u8BwElement = u8SetOr(KEY_SSW3, u32kHz == HIGH_IMAGING_KHZ ? 3 : 1);
  // One code serves both down beams: the 200 kHz beam's.
  const U8 u8BwDown = u8FetchBandwidth(BEAM_LF) != 0 ? u8FetchBandwidth(BEAM_200) : 1;
  PING_DESCRIPTOR* apPing[CHANNELS];
  if (!bTakeDescriptors(apPing, SOURCE_2D | SOURCE_PK)) return;
  const U32 u32Sources = T_N_PING_u32GetSourcesToPingOnLocalTx();
  float fDepthToListen = 0.0f;
  const float fDepthToPing = T_N_PING_fFindDepthToPing(&fDepthToListen, FALSE);
  IMAGING_PROGRAM in = sCommonInputs(fDepthToPing, fDepthToListen, H_KEY_tStored(KEY_SSSR, 0.0f), u32Sources);
  in.u8Bw200 = in.u8BwLF = u8BwDown;
  in.u8Bw455 = u8Bw455;
  in.u8BwImaging = u8BwElement;
  const U32 u32Transducer = g_sPing.db_TransducerSelect.load();
  in.u8ElementCycles = u8ElementCycles(fDepthToPing, in.u32ImagingkHz, u32Transducer);
  IMAGING_CYCLE* pCycle = &g_sPing.downLooking;
  if (bRebuild(*pCycle, bPKSameProgram(in, pCycle->last), false, u32Transducer)) {
    vSendProgram(pCycle, sPKProgram(in, u32Transducer), in, u32Transducer);
  }
  vCountDown(pCycle);
  vReadAndHandOn(pCycle, apPing,
                 bLowFrequencyTransducer(u32Transducer) ? vConvertPKLFTxSequenceToPingDescriptor
                                                        : vConvertPKTxSequenceToPingDescriptor);
}
