// Transducer detection: up to ten test pings, of which six must show the
// ring-down at least the threshold above the noise. A read that brings no
// whole block counts as a failed ping and is never measured, so stale bytes
// of an earlier block cannot pass it, nor can the thermistor reading taken
// from the tail of a partial one. DET1 to DET5 keep the first five
// pings' scaled differences for the service screens.
#include "s_detect.h"

#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "platform/h_coproc.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_options.h"
#include "sonar/s_coproc.h"
#include "sonar/s_demultiplex.h"
#include "sonar_view/s_transducer.h"

namespace {

constexpr FOURCHARID detect_fcids[5] = {KEY_DET1, KEY_DET2, KEY_DET3, KEY_DET4, KEY_DET5};

constexpr U32 THERMISTOR_OPEN = 0xFD00;  // AD02 at or above: no sensor on the line
constexpr U8 DEFAULT_DETECT_DELTA = 32;
constexpr U32 TEST_PINGS = 10;
constexpr U32 PINGS_TO_PASS = 6;
constexpr U16 TEST_NOISE_SAMPLES = 256;
constexpr U16 TEST_ECHO_SAMPLES = 32;
constexpr S32 DETECT_SCALE_NUM = 90;
constexpr S32 DETECT_SCALE_DEN = 256;

U8 au8NoiseData[TEST_NOISE_SAMPLES];
U8 au8SampleData[TEST_ECHO_SAMPLES];

U8 u8GetDetectDelta() {
  U32 u32 = 0;
  if (!H_DATABASE_bFetchU32(KEY_SDET, &u32) || (u32 & 0xFF) == 0) {
    (void)H_DATABASE_bUpdateValueU32(KEY_SDET, DEFAULT_DETECT_DELTA, P_NORMAL);
    return DEFAULT_DETECT_DELTA;
  }
  return static_cast<U8>(u32 & 0xFF);
}

BOOLEAN bThermistorConnected() {
  U32 u32 = 0;
  return H_DATABASE_bFetchU32(KEY_AD02, &u32) && u32 < THERMISTOR_OPEN ? TRUE : FALSE;
}

U8 u8AverageLevel(const U8* pu8, U32 u32Count) {
  if (u32Count == 0) return 0;
  U32 u32Sum = 0;
  for (U32 k = 0; k < u32Count; ++k) u32Sum += pu8[k];
  return static_cast<U8>(u32Sum / u32Count);
}

// One 200 kHz sequence of 26 cycles at low power with a long noise window.
void vLoadTestProgram() {
  MULTI_TX tx{};
  TX_SEQUENCE& seq = tx.MultiSonar[0];
  seq.TxPulse[0] = {200, 26, TXMODE_DMA, TX_OUTPUT_IMAGING_A, FALSE};
  seq.TxPulse[1] = {0, 0, TXMODE_NONE, 0, TRUE};
  seq.TxPulse[2] = {0, 0, TXMODE_NONE, 0, TRUE};
  seq.eTxPower0 = TXPOWER_LOW;
  seq.eTxPower1 = TXPOWER_LOW;
  seq.u16Samples = TEST_ECHO_SAMPLES;
  seq.u16NoiseSamples = TEST_NOISE_SAMPLES;
  seq.bRxFrequency = 1;
  seq.bBandwidth = 1;
  seq.bRxEnable = 0xFD;
  tx.u8NumberOfSequences = 1;
  S_COPROC_vEncodeMultiTx(&tx, std::span<U8, MULTI_TX_SIZE>(gpu8NonCachedDataBlock, MULTI_TX_SIZE));
  (void)H_COPROC_u32Transfer(gpu8NonCachedDataBlock, MULTI_TX_SIZE, SEND_TO_COPROC);
}

// Reads one block; FALSE when none came.
BOOLEAN bReadBlock() {
  const U32 u32Result = H_COPROC_u32Transfer(gpu8NonCachedDataBlock, H_COPROC_BLOCK_SIZE, RECEIVE_FROM_COPROC);
  return S_DEMULTIPLEX_bBlockComplete(gpu8NonCachedDataBlock, u32Result);
}

// Noise and echo means of channel 0 of the block in the transfer area. The
// echo samples follow all the noise the coprocessor took, however much of it
// is measured.
void vMeasure(U8* pu8EchoMean, U8* pu8NoiseMean) {
  TX_SEQUENCE seq;
  const U8* pu8Start = nullptr;
  (void)S_DEMULTIPLEX_bExtractTxSequence(gpu8NonCachedDataBlock, &seq, &pu8Start);
  const U16 u16Noise = seq.u16NoiseSamples < TEST_NOISE_SAMPLES ? seq.u16NoiseSamples : TEST_NOISE_SAMPLES;
  const U16 u16Echo = seq.u16Samples < TEST_ECHO_SAMPLES ? seq.u16Samples : TEST_ECHO_SAMPLES;
  S_DEMULTIPLEX_vGetExtractRxData(pu8Start, 0, u16Noise, 0, au8NoiseData, nullptr);
  S_DEMULTIPLEX_vGetExtractRxData(pu8Start, 0, seq.u16NoiseSamples, u16Echo, nullptr, au8SampleData);
  *pu8NoiseMean = u8AverageLevel(au8NoiseData, u16Noise);
  *pu8EchoMean = u8AverageLevel(au8SampleData, u16Echo);
}

}  // namespace

BOOLEAN S_DETECT_bTransducerConnected() {
  H_COPROC_vInitialize();
  if (opt_fake_transducer) return FALSE;
  if (!S_TRANSDUCER_bIsDefaultTransducer()) return TRUE;
  for (FOURCHARID id : detect_fcids) (void)H_DATABASE_bUpdateValueS32(id, 0, P_NORMAL);
  const S32 s32Threshold = u8GetDetectDelta() * DETECT_SCALE_DEN / DETECT_SCALE_NUM;

  // Clear whatever block the coprocessor holds, load the test program and
  // take its first block, which may still belong to the old program.
  (void)bReadBlock();
  vLoadTestProgram();
  (void)bReadBlock();

  U32 u32Passed = 0;
  for (U32 u32Ping = 0; u32Ping < TEST_PINGS && u32Passed < PINGS_TO_PASS; ++u32Ping) {
    // The readings at the end of a partial block are not readings: the
    // thermistor is asked only after a whole one.
    if (!bReadBlock()) {
      log_me("attempt #%d no block", static_cast<int>(u32Ping));
      continue;
    }
    if (bThermistorConnected()) return TRUE;
    U8 u8EchoMean = 0, u8NoiseMean = 0;
    vMeasure(&u8EchoMean, &u8NoiseMean);
    const S32 s32Difference = static_cast<S32>(u8EchoMean) - static_cast<S32>(u8NoiseMean);
    const S32 s32Scaled = s32Difference * DETECT_SCALE_NUM / DETECT_SCALE_DEN;
    if (u32Ping < 5) (void)H_DATABASE_bUpdateValueS32(detect_fcids[u32Ping], s32Scaled, P_NORMAL);
    log_me("attempt #%d ping_energy %d noise measure %d calc value %d", static_cast<int>(u32Ping), u8EchoMean,
           u8NoiseMean, s32Scaled);
    if (s32Difference >= s32Threshold) ++u32Passed;
  }
  return u32Passed >= PINGS_TO_PASS ? TRUE : FALSE;
}
