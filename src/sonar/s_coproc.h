// Transmit programs of the sonar coprocessor: the program held in memory, its
// 187-byte little-endian encoding, and one builder per ping kind. The ping
// task builds a program only when one of its inputs changed, encodes it into
// the transfer area and sends it; the transducer detection and the in-line
// sonar test build single test pings. Builders only store values: the caller
// clears the program first and passes values in range.
//
// A builder takes, per beam it uses, the beam's frequency, cycles, power,
// bandwidth code (low two bits used) and sample count, and the flags its ping
// kind honours. A baseband power that some callers hold has no effect on a
// program, so no builder takes it.
#pragma once

#include <span>

#include "platform/h_coproc.h"
#include "platform/h_selects.h"
#include "sonar/s_sonar_types.h"

enum RXFREQ : U8 {
  RXFREQ_UNUSED = 0,
  RXFREQ_50KHZ = 1,
  RXFREQ_83KHZ = 2,
  RXFREQ_200KHZ = 3,
  RXFREQ_260KHZ = 4,
  RXFREQ_455KHZ = 5,
  RXFREQ_800KHZ = 6
};

// Transmit outputs of a pulse, as a bit mask.
constexpr U8 TX_OUTPUT_DOWN = 1;
constexpr U8 TX_OUTPUT_IMAGING_A = 2;
constexpr U8 TX_OUTPUT_IMAGING_B = 4;
constexpr U8 TX_OUTPUT_SIDE_PAIR = 6;

constexpr U16 COPROC_NOISE_SAMPLES = 50;
constexpr U32 TX_PULSES_PER_SEQUENCE = 3;

typedef struct tag_TX_PULSE {
  U16 u16TxFreq;  // kHz
  U8 u8TxCycles;
  TXMODE eTxMode;
  U8 u8TxOutput;
  BOOLEAN bDutyCycle;  // 50 % duty cycle
} TX_PULSE;

typedef struct tag_TX_SEQUENCE {
  TX_PULSE TxPulse[TX_PULSES_PER_SEQUENCE];
  TXPOWER eTxPower0;
  TXPOWER eTxPower1;
  U8 u8Tx0Level;
  U8 u8Tx1Level;
  U8 u8PingRate;
  U16 u16Samples;       // echo samples per receive channel
  U16 u16NoiseSamples;  // taken before the transmit
  U8 bRxFrequency;  // bits 0-1 low-frequency receiver (3 = 50, 1 = 83 kHz), bit 2 455 kHz, bit 3 200 kHz
  U8 bBandwidth;    // 2-bit codes of receivers 1, 2, 3 from bit 0
  U8 bRxEnable;     // a clear bit enables a receive channel
  U8 bTxFail;
} TX_SEQUENCE;

typedef struct tag_MULTI_TX {
  TX_SEQUENCE MultiSonar[MULTI_TX_MAX_SEQUENCES];  // in the order they run
  U8 u8NumberOfSequences;
} MULTI_TX;

// The parameters of one beam in a program.
struct TX_BEAM_PARAMS {
  U16 u16FrequencykHz;
  U8 u8Cycles;
  TXPOWER ePower;
  U8 u8Bandwidth;
  U16 u16Samples;
};

// Byte images of the coprocessor's layout.
void S_COPROC_vEncodeTxSequence(const TX_SEQUENCE* pTxSequence, std::span<U8, TX_SEQUENCE_SIZE> au8Out);
void S_COPROC_vDecodeTxSequence(std::span<const U8, TX_SEQUENCE_SIZE> au8In, TX_SEQUENCE* pTxSequence);
void S_COPROC_vEncodeMultiTx(const MULTI_TX* pMultiTx, std::span<U8, MULTI_TX_SIZE> au8Out);

// The receiver frequency byte for receivers 3, 2 and 1.
[[nodiscard]] U8 S_COPROC_u8SetRxFrequencies(RXFREQ eRx3, RXFREQ eRx2, RXFREQ eRx1);
// Sequences in memory are already in host order: a copy.
void S_COPROC_vCopyAndConvertEndianTxSequence(const TX_SEQUENCE* pSource, TX_SEQUENCE* pDestination);

// Single-beam programs.
void S_COPROC_vBuildSingleBeamSSPing455kHzLR(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& side, BOOLEAN bNoTransmit);
// Transmits on one side element: output 2 for beam 2, 4 for any other beam.
void S_COPROC_vBuildSingleBeamMSSPing455kHzLR(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& side, BEAM Beam);
void S_COPROC_vBuildSingleBeamPKPing(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& pk, BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHz(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200, BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequenceForShortTransmit(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& beam);
// Receiver 0 hears on the first receiver; another receiver puts a pulse above
// 150 kHz on the 200 kHz receiver.
void S_COPROC_vBuildTxSequenceForSingleDown(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& beam, U8 u8Receiver,
                                            BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequenceForSingleDownAltShortTransmit(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& beam,
                                                            U8 u8Receiver, BOOLEAN bNoTransmit,
                                                            BOOLEAN bEnableShortTransmit);
// The in-line sonar test's single ping on receiver 0, 1 or another.
void S_COPROC_vBuildTxSequenceForPKSonarTest(MULTI_TX* pMultiTxLE, U8 u8TxCycles, TXPOWER eTxPower, U8 u8Bandwidth,
                                             U16 u16Samples, U16 u16TxFrequencykHz, U8 u8Receiver,
                                             BOOLEAN bNoTransmit, U8 u8TxOutput);

// Down beams together. The two parallel low-frequency programs always
// transmit: in simulation the coprocessor link silences every program.
void S_COPROC_vBuildTxSequence200kHzParLF(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200, const TX_BEAM_PARAMS& bLF);
void S_COPROC_vBuildTxSequence200kHzParLFAltShortTransmit(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                          const TX_BEAM_PARAMS& bLF, BOOLEAN bEnableShortTransmit);
// Low frequency first, then 200 kHz.
void S_COPROC_vBuildTxSequence200kHzAltLFAltShortTransmit(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                          const TX_BEAM_PARAMS& bLF, BOOLEAN bNoTransmit,
                                                          BOOLEAN bEnableShortTransmit);
// 200 kHz first, then the low frequency.
void S_COPROC_vBuildTxSequence200kHzAltLFAltShortTx(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                    const TX_BEAM_PARAMS& bLF, BOOLEAN bNoTransmit,
                                                    BOOLEAN bEnableShortTransmit);
void S_COPROC_vBuildTxSequence200kHzAltShortTransmit(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                     BOOLEAN bNoTransmit, BOOLEAN bEnableShortTransmit);

// 200 kHz with the side elements (the high frequency, u16HighFrequencykHz).
void S_COPROC_vBuildTxSequence200kHzParHighFrequency(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                     const TX_BEAM_PARAMS& b455, BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHzParHighFrequencyAltShortTransmit(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                                     const TX_BEAM_PARAMS& b455, BOOLEAN bNoTransmit,
                                                                     BOOLEAN bEnableShortTransmit);
void S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequency(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                          const TX_BEAM_PARAMS& bLF, const TX_BEAM_PARAMS& b455,
                                                          BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequencyAltShortTx(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                                    const TX_BEAM_PARAMS& bLF,
                                                                    const TX_BEAM_PARAMS& b455, BOOLEAN bNoTransmit,
                                                                    BOOLEAN bEnableShortTransmit);

// 200 kHz with the down-looking imaging element.
void S_COPROC_vBuildTxSequence200kHzParPKFrequency(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                   const TX_BEAM_PARAMS& bPK, BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHzAlt455kHzParPKFrequency(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                            const TX_BEAM_PARAMS& bPK, const TX_BEAM_PARAMS& b455,
                                                            BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHzAlt83And50kHzParPKFrequency(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                                const TX_BEAM_PARAMS& bPK, const TX_BEAM_PARAMS& bLF,
                                                                BOOLEAN bNoTransmit);
// 200 kHz, then a second down beam (the 455 kHz beam, or the low frequency).
void S_COPROC_vBuildTxSequence200kHzAltDownLookingPing(MULTI_TX* pMultiTxLE, const TX_BEAM_PARAMS& b200,
                                                       const TX_BEAM_PARAMS& b455, BOOLEAN bNoTransmit);
