// Transmit program builders. Each builder writes its sequences from the first
// on, all three pulses of each, and the sequence count; what follows the used
// sequences stays as the caller cleared it. Where a sequence carries two
// pulses the imaging or high-frequency pulse is pulse 0, except in the two
// parallel low-frequency programs, whose pulse 0 is the low frequency.
#include "s_coproc.h"

namespace {

// Offsets of the encoded layout.
constexpr U32 PULSE_FREQ = 0, PULSE_CYCLES = 2, PULSE_MODE = 3, PULSE_OUTPUT = 4, PULSE_DUTY = 5;
constexpr U32 SEQ_POWER0 = 18, SEQ_POWER1 = 19, SEQ_TX0_LEVEL = 20, SEQ_TX1_LEVEL = 21, SEQ_PING_RATE = 22;
constexpr U32 SEQ_SAMPLES = 23, SEQ_NOISE_SAMPLES = 25, SEQ_RX_FREQUENCY = 27, SEQ_BANDWIDTH = 28;
constexpr U32 SEQ_RX_ENABLE = 29, SEQ_TX_FAIL = 30;
static_assert(TX_PULSES_PER_SEQUENCE * TX_PULSE_SIZE == SEQ_POWER0);
static_assert(SEQ_TX_FAIL + 1 == TX_SEQUENCE_SIZE);
static_assert(SEQ_SAMPLES == TX_SEQUENCE_SAMPLES && SEQ_NOISE_SAMPLES == TX_SEQUENCE_NOISE_SAMPLES);
static_assert(PULSE_MODE == TX_PULSE_TX_MODE);

// Receiver enable patterns (a clear bit enables a channel).
constexpr U8 RX_ENABLE_CH0 = 0xFD;
constexpr U8 RX_ENABLE_CH0_CH1 = 0xF5;
constexpr U8 RX_ENABLE_SIDE = 0xEB;
constexpr U8 RX_ENABLE_PK = 0xEF;
constexpr U8 RX_ENABLE_PK_200 = 0xED;
constexpr U8 RX_ENABLE_SIDE_DOWN = 0xE9;

// Receiver frequency codes.
constexpr U8 RX_LF_50KHZ = 3;
constexpr U8 RX_LF_83KHZ = 1;
constexpr U8 RX_455KHZ = 4;
constexpr U8 RX_200KHZ = 8;

constexpr U16 SHORT_TX_FREQUENCY_KHZ = 400;
constexpr U8 SHORT_TX_CYCLES = 1;

void vPutLe16(U8* pu8, U16 u16) {
  pu8[0] = static_cast<U8>(u16);
  pu8[1] = static_cast<U8>(u16 >> 8);
}

U16 u16GetLe16(const U8* pu8) { return static_cast<U16>(pu8[0] | (pu8[1] << 8)); }

void vSetTxPulse(TX_PULSE* pPulse, U16 u16FrequencykHz, U8 u8Cycles, TXMODE eMode, U8 u8Output, BOOLEAN bDutyCycle) {
  pPulse->u16TxFreq = u16FrequencykHz;
  pPulse->u8TxCycles = u8Cycles;
  pPulse->eTxMode = eMode;
  pPulse->u8TxOutput = u8Output;
  pPulse->bDutyCycle = bDutyCycle;
}

void vSetBeamPulse(TX_PULSE* pPulse, const TX_BEAM_PARAMS& beam, TXMODE eMode, U8 u8Output, BOOLEAN bDutyCycle) {
  vSetTxPulse(pPulse, beam.u16FrequencykHz, beam.u8Cycles, eMode, u8Output, bDutyCycle);
}

// The down beams' pulse: timer mode, down output, 50 % duty.
void vSetDownPulse(TX_PULSE* pPulse, const TX_BEAM_PARAMS& beam) {
  vSetBeamPulse(pPulse, beam, TXMODE_TIMER, TX_OUTPUT_DOWN, TRUE);
}

// Sequence n with its three pulses unused; the builder fills the pulses it uses.
TX_SEQUENCE* pStartSequence(MULTI_TX* pMultiTx, U32 u32Index) {
  TX_SEQUENCE* pSeq = &pMultiTx->MultiSonar[u32Index];
  for (TX_PULSE& pulse : pSeq->TxPulse) vSetTxPulse(&pulse, 0, 0, TXMODE_NONE, 0, TRUE);
  return pSeq;
}

void vSetReceive(TX_SEQUENCE* pSeq, TXPOWER ePower0, TXPOWER ePower1, U16 u16Samples, U8 u8RxFrequency,
                 U8 u8Bandwidth, U8 u8RxEnable) {
  pSeq->eTxPower0 = ePower0;
  pSeq->eTxPower1 = ePower1;
  pSeq->u8Tx0Level = 0;
  pSeq->u8Tx1Level = 0;
  pSeq->u8PingRate = 0;
  pSeq->u16Samples = u16Samples;
  pSeq->u16NoiseSamples = COPROC_NOISE_SAMPLES;
  pSeq->bRxFrequency = u8RxFrequency;
  pSeq->bBandwidth = u8Bandwidth;
  pSeq->bRxEnable = u8RxEnable;
  pSeq->bTxFail = 0;
}

// Receive without transmitting: every pulse of the sequence is silent.
void vApplyNoTransmit(TX_SEQUENCE* pSeq, BOOLEAN bNoTransmit) {
  if (!bNoTransmit) return;
  for (TX_PULSE& pulse : pSeq->TxPulse) pulse.eTxMode = TXMODE_NONE;
}

U8 u8Bw(const TX_BEAM_PARAMS& beam) { return beam.u8Bandwidth & 0x3; }

U8 u8LowFrequencyCode(U16 u16FrequencykHz) { return u16FrequencykHz < 60 ? RX_LF_50KHZ : RX_LF_83KHZ; }

// The 455 kHz receiver hears the side and high-frequency elements from 400 to
// 699 kHz; at 800 kHz the element is heard without it.
U8 u8SideReceiverCode(U16 u16FrequencykHz) {
  return u16FrequencykHz >= 400 && u16FrequencykHz <= 699 ? RX_455KHZ : 0;
}

U16 u16Larger(U16 a, U16 b) { return a > b ? a : b; }

// 20 m of range at 26 us a sample.
U16 u16ShortTransmitSamples() {
  const U32 cNow = g_u32SpeedOfSoundInWater.load();
  const U32 c = cNow != 0 ? cNow : 1;
  return static_cast<U16>((40000000u / c + 13u) / SAMPLE_PERIOD_US);
}

// Appends the short-transmit sequence when enabled: a 400 kHz, one-cycle
// pulse that always transmits, heard on the given receiver bytes.
void vFinish(MULTI_TX* pMultiTx, U32 u32Sequences, BOOLEAN bEnableShortTransmit, U8 u8RxFrequency, U8 u8Bandwidth,
             U8 u8RxEnable) {
  if (bEnableShortTransmit) {
    TX_SEQUENCE* pSeq = pStartSequence(pMultiTx, u32Sequences);
    vSetTxPulse(&pSeq->TxPulse[0], SHORT_TX_FREQUENCY_KHZ, SHORT_TX_CYCLES, TXMODE_DMA, TX_OUTPUT_DOWN, TRUE);
    vSetReceive(pSeq, TXPOWER_LOW, TXPOWER_LOW, u16ShortTransmitSamples(), u8RxFrequency, u8Bandwidth, u8RxEnable);
    ++u32Sequences;
  }
  pMultiTx->u8NumberOfSequences = static_cast<U8>(u32Sequences);
}

void vFinish(MULTI_TX* pMultiTx, U32 u32Sequences) { vFinish(pMultiTx, u32Sequences, FALSE, 0, 0, 0); }

// The 200 kHz down beam alone.
void v200kHzSequence(MULTI_TX* pMultiTx, U32 u32Index, const TX_BEAM_PARAMS& b200, BOOLEAN bNoTransmit) {
  TX_SEQUENCE* pSeq = pStartSequence(pMultiTx, u32Index);
  vSetDownPulse(&pSeq->TxPulse[0], b200);
  vSetReceive(pSeq, b200.ePower, b200.ePower, b200.u16Samples, 0, u8Bw(b200), RX_ENABLE_CH0);
  vApplyNoTransmit(pSeq, bNoTransmit);
}

// The low-frequency down beam alone.
void vLFSequence(MULTI_TX* pMultiTx, U32 u32Index, const TX_BEAM_PARAMS& bLF, BOOLEAN bNoTransmit) {
  TX_SEQUENCE* pSeq = pStartSequence(pMultiTx, u32Index);
  vSetDownPulse(&pSeq->TxPulse[0], bLF);
  vSetReceive(pSeq, bLF.ePower, bLF.ePower, bLF.u16Samples, u8LowFrequencyCode(bLF.u16FrequencykHz), u8Bw(bLF),
              RX_ENABLE_CH0);
  vApplyNoTransmit(pSeq, bNoTransmit);
}

// The side elements with a down beam (200 kHz or low frequency) in parallel.
void vSideWithDownSequence(MULTI_TX* pMultiTx, U32 u32Index, const TX_BEAM_PARAMS& down, U8 u8DownRxCode,
                           const TX_BEAM_PARAMS& b455, BOOLEAN bNoTransmit) {
  TX_SEQUENCE* pSeq = pStartSequence(pMultiTx, u32Index);
  vSetBeamPulse(&pSeq->TxPulse[0], b455, TXMODE_DMA, TX_OUTPUT_SIDE_PAIR, FALSE);
  vSetDownPulse(&pSeq->TxPulse[1], down);
  vSetReceive(pSeq, down.ePower, b455.ePower, u16Larger(down.u16Samples, b455.u16Samples),
              static_cast<U8>(u8DownRxCode + u8SideReceiverCode(b455.u16FrequencykHz)),
              static_cast<U8>(u8Bw(b455) << 4 | u8Bw(b455) << 2 | u8Bw(down)), RX_ENABLE_SIDE_DOWN);
  vApplyNoTransmit(pSeq, bNoTransmit);
}

// The down-looking element with the 200 kHz beam in parallel.
void vPKWith200kHzSequence(MULTI_TX* pMultiTx, U32 u32Index, const TX_BEAM_PARAMS& b200, const TX_BEAM_PARAMS& bPK,
                           BOOLEAN bNoTransmit) {
  TX_SEQUENCE* pSeq = pStartSequence(pMultiTx, u32Index);
  vSetBeamPulse(&pSeq->TxPulse[0], bPK, TXMODE_DMA, TX_OUTPUT_IMAGING_B, FALSE);
  vSetDownPulse(&pSeq->TxPulse[1], b200);
  vSetReceive(pSeq, b200.ePower, bPK.ePower, u16Larger(b200.u16Samples, bPK.u16Samples),
              bPK.u16FrequencykHz < 700 ? RX_455KHZ : 0, static_cast<U8>(u8Bw(bPK) << 4 | u8Bw(b200)),
              RX_ENABLE_PK_200);
  vApplyNoTransmit(pSeq, bNoTransmit);
}

// The 455 kHz down beam alone, heard on the second receiver.
void v455kHzDownSequence(MULTI_TX* pMultiTx, U32 u32Index, const TX_BEAM_PARAMS& b455, TXPOWER ePower1,
                         BOOLEAN bNoTransmit) {
  TX_SEQUENCE* pSeq = pStartSequence(pMultiTx, u32Index);
  vSetBeamPulse(&pSeq->TxPulse[0], b455, TXMODE_DMA, TX_OUTPUT_DOWN, TRUE);
  vSetReceive(pSeq, b455.ePower, ePower1, b455.u16Samples, 0, static_cast<U8>(u8Bw(b455) << 2), RX_ENABLE_CH0_CH1);
  vApplyNoTransmit(pSeq, bNoTransmit);
}

void vSingleDown(MULTI_TX* pMultiTx, const TX_BEAM_PARAMS& beam, U8 u8Receiver, BOOLEAN bNoTransmit) {
  TX_SEQUENCE* pSeq = pStartSequence(pMultiTx, 0);
  vSetDownPulse(&pSeq->TxPulse[0], beam);
  const U16 f = beam.u16FrequencykHz;
  const bool b200kHzReceiver = u8Receiver != 0 && f > 150;
  U8 u8RxFrequency = RX_200KHZ;
  if (!b200kHzReceiver) u8RxFrequency = f > 150 ? 0 : u8LowFrequencyCode(f);
  vSetReceive(pSeq, beam.ePower, beam.ePower, beam.u16Samples, u8RxFrequency,
              b200kHzReceiver ? static_cast<U8>(u8Bw(beam) << 2) : u8Bw(beam),
              b200kHzReceiver ? RX_ENABLE_CH0_CH1 : RX_ENABLE_CH0);
  vApplyNoTransmit(pSeq, bNoTransmit);
}

void vParallelLF(MULTI_TX* pMultiTx, const TX_BEAM_PARAMS& b200, const TX_BEAM_PARAMS& bLF) {
  TX_SEQUENCE* pSeq = pStartSequence(pMultiTx, 0);
  vSetDownPulse(&pSeq->TxPulse[0], bLF);
  vSetDownPulse(&pSeq->TxPulse[1], b200);
  vSetReceive(pSeq, bLF.ePower, b200.ePower, u16Larger(b200.u16Samples, bLF.u16Samples),
              static_cast<U8>(RX_200KHZ + u8LowFrequencyCode(bLF.u16FrequencykHz)),
              static_cast<U8>(u8Bw(b200) << 2 | u8Bw(bLF)), RX_ENABLE_CH0_CH1);
}

}  // namespace

void S_COPROC_vEncodeTxSequence(const TX_SEQUENCE* pTxSequence, std::span<U8, TX_SEQUENCE_SIZE> au8Out) {
  U8* pu8 = au8Out.data();
  for (U32 k = 0; k < TX_PULSES_PER_SEQUENCE; ++k) {
    const TX_PULSE& pulse = pTxSequence->TxPulse[k];
    U8* pu8Pulse = pu8 + k * TX_PULSE_SIZE;
    vPutLe16(pu8Pulse + PULSE_FREQ, pulse.u16TxFreq);
    pu8Pulse[PULSE_CYCLES] = pulse.u8TxCycles;
    pu8Pulse[PULSE_MODE] = pulse.eTxMode;
    pu8Pulse[PULSE_OUTPUT] = pulse.u8TxOutput;
    pu8Pulse[PULSE_DUTY] = pulse.bDutyCycle;
  }
  pu8[SEQ_POWER0] = pTxSequence->eTxPower0;
  pu8[SEQ_POWER1] = pTxSequence->eTxPower1;
  pu8[SEQ_TX0_LEVEL] = pTxSequence->u8Tx0Level;
  pu8[SEQ_TX1_LEVEL] = pTxSequence->u8Tx1Level;
  pu8[SEQ_PING_RATE] = pTxSequence->u8PingRate;
  vPutLe16(pu8 + SEQ_SAMPLES, pTxSequence->u16Samples);
  vPutLe16(pu8 + SEQ_NOISE_SAMPLES, pTxSequence->u16NoiseSamples);
  pu8[SEQ_RX_FREQUENCY] = pTxSequence->bRxFrequency;
  pu8[SEQ_BANDWIDTH] = pTxSequence->bBandwidth;
  pu8[SEQ_RX_ENABLE] = pTxSequence->bRxEnable;
  pu8[SEQ_TX_FAIL] = pTxSequence->bTxFail;
}

void S_COPROC_vDecodeTxSequence(std::span<const U8, TX_SEQUENCE_SIZE> au8In, TX_SEQUENCE* pTxSequence) {
  const U8* pu8 = au8In.data();
  for (U32 k = 0; k < TX_PULSES_PER_SEQUENCE; ++k) {
    const U8* pu8Pulse = pu8 + k * TX_PULSE_SIZE;
    vSetTxPulse(&pTxSequence->TxPulse[k], u16GetLe16(pu8Pulse + PULSE_FREQ), pu8Pulse[PULSE_CYCLES],
                static_cast<TXMODE>(pu8Pulse[PULSE_MODE]), pu8Pulse[PULSE_OUTPUT], pu8Pulse[PULSE_DUTY]);
  }
  pTxSequence->eTxPower0 = static_cast<TXPOWER>(pu8[SEQ_POWER0]);
  pTxSequence->eTxPower1 = static_cast<TXPOWER>(pu8[SEQ_POWER1]);
  pTxSequence->u8Tx0Level = pu8[SEQ_TX0_LEVEL];
  pTxSequence->u8Tx1Level = pu8[SEQ_TX1_LEVEL];
  pTxSequence->u8PingRate = pu8[SEQ_PING_RATE];
  pTxSequence->u16Samples = u16GetLe16(pu8 + SEQ_SAMPLES);
  pTxSequence->u16NoiseSamples = u16GetLe16(pu8 + SEQ_NOISE_SAMPLES);
  pTxSequence->bRxFrequency = pu8[SEQ_RX_FREQUENCY];
  pTxSequence->bBandwidth = pu8[SEQ_BANDWIDTH];
  pTxSequence->bRxEnable = pu8[SEQ_RX_ENABLE];
  pTxSequence->bTxFail = pu8[SEQ_TX_FAIL];
}

void S_COPROC_vEncodeMultiTx(const MULTI_TX* pMultiTx, std::span<U8, MULTI_TX_SIZE> au8Out) {
  for (U32 s = 0; s < MULTI_TX_MAX_SEQUENCES; ++s)
    S_COPROC_vEncodeTxSequence(&pMultiTx->MultiSonar[s], au8Out.subspan(s * TX_SEQUENCE_SIZE).first<TX_SEQUENCE_SIZE>());
  au8Out[MULTI_TX_NUMBER_OF_SEQUENCES] = pMultiTx->u8NumberOfSequences;
}

U8 S_COPROC_u8SetRxFrequencies(RXFREQ eRx3, RXFREQ eRx2, RXFREQ eRx1) {
  U8 u8 = 0;
  if (eRx1 == RXFREQ_50KHZ) u8 = RX_LF_50KHZ;
  if (eRx1 == RXFREQ_83KHZ) u8 = RX_LF_83KHZ;
  if (eRx2 == RXFREQ_200KHZ) u8 += RX_200KHZ;
  if (eRx3 == RXFREQ_455KHZ) u8 += RX_455KHZ;
  return u8;
}

void S_COPROC_vCopyAndConvertEndianTxSequence(const TX_SEQUENCE* pSource, TX_SEQUENCE* pDestination) {
  if (pSource != pDestination) *pDestination = *pSource;
}

void S_COPROC_vBuildSingleBeamSSPing455kHzLR(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& side, BOOLEAN bNoTransmit) {
  TX_SEQUENCE* pSeq = pStartSequence(pMultiTxLE, 0);
  vSetBeamPulse(&pSeq->TxPulse[0], side, TXMODE_DMA, TX_OUTPUT_SIDE_PAIR, FALSE);
  vSetReceive(pSeq, side.ePower, side.ePower, side.u16Samples, u8SideReceiverCode(side.u16FrequencykHz),
              static_cast<U8>(u8Bw(side) << 4 | u8Bw(side) << 2), RX_ENABLE_SIDE);
  vApplyNoTransmit(pSeq, bNoTransmit);
  vFinish(pMultiTxLE, 1);
}

void S_COPROC_vBuildSingleBeamMSSPing455kHzLR(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& side, BEAM Beam) {
  TX_SEQUENCE* pSeq = pStartSequence(pMultiTxLE, 0);
  vSetBeamPulse(&pSeq->TxPulse[0], side, TXMODE_DMA, Beam == BEAM_IMAGING_LEFT ? TX_OUTPUT_IMAGING_A : TX_OUTPUT_IMAGING_B,
                TRUE);
  vSetReceive(pSeq, side.ePower, side.ePower, side.u16Samples, u8SideReceiverCode(side.u16FrequencykHz),
              static_cast<U8>(u8Bw(side) << 4 | u8Bw(side) << 2), RX_ENABLE_SIDE);
  vFinish(pMultiTxLE, 1);
}

void S_COPROC_vBuildSingleBeamPKPing(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& pk, BOOLEAN bNoTransmit) {
  TX_SEQUENCE* pSeq = pStartSequence(pMultiTxLE, 0);
  vSetBeamPulse(&pSeq->TxPulse[0], pk, TXMODE_DMA, TX_OUTPUT_IMAGING_B, FALSE);
  vSetReceive(pSeq, pk.ePower, pk.ePower, pk.u16Samples, pk.u16FrequencykHz < 700 ? RX_455KHZ : 0,
              static_cast<U8>(u8Bw(pk) << 4), RX_ENABLE_PK);
  vApplyNoTransmit(pSeq, bNoTransmit);
  vFinish(pMultiTxLE, 1);
}

void S_COPROC_vBuildTxSequence200kHz(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200, BOOLEAN bNoTransmit) {
  v200kHzSequence(pMultiTxLE, 0, b200, bNoTransmit);
  vFinish(pMultiTxLE, 1);
}

void S_COPROC_vBuildTxSequenceForShortTransmit(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& beam) {
  TX_SEQUENCE* pSeq = pStartSequence(pMultiTxLE, 0);
  vSetBeamPulse(&pSeq->TxPulse[0], beam, TXMODE_DMA, TX_OUTPUT_DOWN, TRUE);
  vSetReceive(pSeq, beam.ePower, beam.ePower, beam.u16Samples, 0, u8Bw(beam), RX_ENABLE_CH0);
  vFinish(pMultiTxLE, 1);
}

void S_COPROC_vBuildTxSequenceForSingleDown(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& beam, U8 u8Receiver,
                                            BOOLEAN bNoTransmit) {
  vSingleDown(pMultiTxLE, beam, u8Receiver, bNoTransmit);
  vFinish(pMultiTxLE, 1);
}

void S_COPROC_vBuildTxSequenceForSingleDownAltShortTransmit(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& beam,
                                                            U8 u8Receiver, BOOLEAN bNoTransmit,
                                                            BOOLEAN bEnableShortTransmit) {
  vSingleDown(pMultiTxLE, beam, u8Receiver, bNoTransmit);
  vFinish(pMultiTxLE, 1, bEnableShortTransmit, RX_200KHZ, 0x0C, RX_ENABLE_CH0_CH1);
}

void S_COPROC_vBuildTxSequenceForPKSonarTest(MULTI_TX* pMultiTxLE, U8 u8TxCycles, TXPOWER eTxPower, U8 u8Bandwidth,
                                             U16 u16Samples, U16 u16TxFrequencykHz, U8 u8Receiver,
                                             BOOLEAN bNoTransmit, U8 u8TxOutput) {
  const U16 f = u16TxFrequencykHz;
  const U8 b = u8Bandwidth & 0x3;
  TX_SEQUENCE* pSeq = pStartSequence(pMultiTxLE, 0);
  vSetTxPulse(&pSeq->TxPulse[0], f, u8TxCycles, f <= 200 ? TXMODE_TIMER : TXMODE_DMA, u8TxOutput,
              f > 200 && u8TxOutput == TX_OUTPUT_IMAGING_B ? FALSE : TRUE);
  U8 u8RxFrequency, u8Bandwidth2, u8RxEnable;
  if (u8Receiver == 0) {
    u8RxFrequency = f > 150 ? 0 : u8LowFrequencyCode(f);
    u8Bandwidth2 = b;
    u8RxEnable = RX_ENABLE_CH0_CH1;
  } else if (u8Receiver == 1) {
    u8RxFrequency = 0;
    u8Bandwidth2 = static_cast<U8>(b << 2);
    u8RxEnable = RX_ENABLE_CH0_CH1;
  } else {
    u8RxFrequency = f > 300 && f < 501 ? RX_455KHZ : 0;
    u8Bandwidth2 = static_cast<U8>(b << 4);
    u8RxEnable = RX_ENABLE_PK_200;
  }
  vSetReceive(pSeq, eTxPower, eTxPower, u16Samples, u8RxFrequency, u8Bandwidth2, u8RxEnable);
  vApplyNoTransmit(pSeq, bNoTransmit);
  vFinish(pMultiTxLE, 1);
}

void S_COPROC_vBuildTxSequence200kHzParLF(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200, const TX_BEAM_PARAMS& bLF) {
  vParallelLF(pMultiTxLE, b200, bLF);
  vFinish(pMultiTxLE, 1);
}

void S_COPROC_vBuildTxSequence200kHzParLFAltShortTransmit(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                          const TX_BEAM_PARAMS& bLF, BOOLEAN bEnableShortTransmit) {
  vParallelLF(pMultiTxLE, b200, bLF);
  vFinish(pMultiTxLE, 1, bEnableShortTransmit, RX_200KHZ, 0x0C, RX_ENABLE_CH0_CH1);
}

void S_COPROC_vBuildTxSequence200kHzAltLFAltShortTransmit(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                          const TX_BEAM_PARAMS& bLF, BOOLEAN bNoTransmit,
                                                          BOOLEAN bEnableShortTransmit) {
  vLFSequence(pMultiTxLE, 0, bLF, bNoTransmit);
  v200kHzSequence(pMultiTxLE, 1, b200, bNoTransmit);
  vFinish(pMultiTxLE, 2, bEnableShortTransmit, 0, 0x03, RX_ENABLE_CH0);
}

void S_COPROC_vBuildTxSequence200kHzAltLFAltShortTx(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                    const TX_BEAM_PARAMS& bLF, BOOLEAN bNoTransmit,
                                                    BOOLEAN bEnableShortTransmit) {
  v200kHzSequence(pMultiTxLE, 0, b200, bNoTransmit);
  vLFSequence(pMultiTxLE, 1, bLF, bNoTransmit);
  vFinish(pMultiTxLE, 2, bEnableShortTransmit, 0, 0x03, RX_ENABLE_CH0);
}

void S_COPROC_vBuildTxSequence200kHzAltShortTransmit(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                     BOOLEAN bNoTransmit, BOOLEAN bEnableShortTransmit) {
  v200kHzSequence(pMultiTxLE, 0, b200, bNoTransmit);
  vFinish(pMultiTxLE, 1, bEnableShortTransmit, 0, 0x03, RX_ENABLE_CH0);
}

void S_COPROC_vBuildTxSequence200kHzParHighFrequency(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                     const TX_BEAM_PARAMS& b455, BOOLEAN bNoTransmit) {
  vSideWithDownSequence(pMultiTxLE, 0, b200, 0, b455, bNoTransmit);
  vFinish(pMultiTxLE, 1);
}

void S_COPROC_vBuildTxSequence200kHzParHighFrequencyAltShortTransmit(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                                     const TX_BEAM_PARAMS& b455, BOOLEAN bNoTransmit,
                                                                     BOOLEAN bEnableShortTransmit) {
  vSideWithDownSequence(pMultiTxLE, 0, b200, 0, b455, bNoTransmit);
  vFinish(pMultiTxLE, 1, bEnableShortTransmit, 0, 0x03, RX_ENABLE_CH0);
}

void S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequency(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                          const TX_BEAM_PARAMS& bLF, const TX_BEAM_PARAMS& b455,
                                                          BOOLEAN bNoTransmit) {
  vSideWithDownSequence(pMultiTxLE, 0, b200, 0, b455, bNoTransmit);
  vSideWithDownSequence(pMultiTxLE, 1, bLF, u8LowFrequencyCode(bLF.u16FrequencykHz), b455, bNoTransmit);
  vFinish(pMultiTxLE, 2);
}

void S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequencyAltShortTx(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                                    const TX_BEAM_PARAMS& bLF,
                                                                    const TX_BEAM_PARAMS& b455, BOOLEAN bNoTransmit,
                                                                    BOOLEAN bEnableShortTransmit) {
  vSideWithDownSequence(pMultiTxLE, 0, b200, 0, b455, bNoTransmit);
  vSideWithDownSequence(pMultiTxLE, 1, bLF, u8LowFrequencyCode(bLF.u16FrequencykHz), b455, bNoTransmit);
  vFinish(pMultiTxLE, 2, bEnableShortTransmit, 0, 0x03, RX_ENABLE_CH0);
}

void S_COPROC_vBuildTxSequence200kHzParPKFrequency(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                   const TX_BEAM_PARAMS& bPK, BOOLEAN bNoTransmit) {
  vPKWith200kHzSequence(pMultiTxLE, 0, b200, bPK, bNoTransmit);
  vFinish(pMultiTxLE, 1);
}

void S_COPROC_vBuildTxSequence200kHzAlt455kHzParPKFrequency(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                            const TX_BEAM_PARAMS& bPK, const TX_BEAM_PARAMS& b455,
                                                            BOOLEAN bNoTransmit) {
  vPKWith200kHzSequence(pMultiTxLE, 0, b200, bPK, bNoTransmit);
  v455kHzDownSequence(pMultiTxLE, 1, b455, bPK.ePower, bNoTransmit);
  vFinish(pMultiTxLE, 2);
}

void S_COPROC_vBuildTxSequence200kHzAlt83And50kHzParPKFrequency(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                                const TX_BEAM_PARAMS& bPK, const TX_BEAM_PARAMS& bLF,
                                                                BOOLEAN bNoTransmit) {
  vPKWith200kHzSequence(pMultiTxLE, 0, b200, bPK, bNoTransmit);
  TX_SEQUENCE* pSeq = pStartSequence(pMultiTxLE, 1);
  vSetDownPulse(&pSeq->TxPulse[0], bLF);
  vSetReceive(pSeq, bLF.ePower, bPK.ePower, bLF.u16Samples, u8LowFrequencyCode(bLF.u16FrequencykHz), u8Bw(bLF),
              RX_ENABLE_CH0_CH1);
  vApplyNoTransmit(pSeq, bNoTransmit);
  vFinish(pMultiTxLE, 2);
}

void S_COPROC_vBuildTxSequence200kHzAltDownLookingPing(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                       const TX_BEAM_PARAMS& b455, BOOLEAN bNoTransmit) {
  v200kHzSequence(pMultiTxLE, 0, b200, bNoTransmit);
  v455kHzDownSequence(pMultiTxLE, 1, b455, b455.ePower, bNoTransmit);
  vFinish(pMultiTxLE, 2);
}
