// Sonar test and sonar tuning of the factory test: single test pings on the
// sonar coprocessor, which the stopped ping task has left to this task. The
// sonar test pings on every tick of the test timer and measures the
// strongest echo (signal and depth) and the noise before the transmit; the
// tuning ping answers at once with the samples around a depth, or the
// strongest one. A transfer that brings no whole block is a failed test, not
// a reason to stop the unit.
#include <cstdio>
#include <cstring>
#include <span>

#include "generated/g_mutexes.h"
#include "platform/h_coproc.h"
#include "platform/t_inlinetest_int.h"
#include "runtime/l_log.h"
#include "sonar/s_coproc.h"
#include "sonar/s_demultiplex.h"

const BEAM_ORDER aBeamOrder[INLINETEST_SONAR_BEAMS] = {
    {1, " KHz ", "Switch #2 ", 0},      {0, " KHz ", "Switch #2 ", 0},      {0, " KHz ", "Switch #2 ", 0},
    {2, " KHz Down ", "Switch #4 ", 1}, {2, " KHz Down ", "Switch #4 ", 1}, {3, " KHz PK ", "Switch #4 ", 2},
    {3, " KHz PK ", "Switch #4 ", 2},
};

namespace {

constexpr U16 SONAR_SAMPLES = 4096;
constexpr U16 NOISE_SAMPLES = 50;
constexpr U8 SONAR_CYCLES = 40;
constexpr U32 SIGNAL_FIRST_SAMPLE = 50;
constexpr U32 SAMPLE_US = 26;
constexpr U32 DEPTH_DIVISOR = 416;
constexpr TICKS FIRST_PING_MS = 15;
constexpr TICKS PING_PERIOD_MS = 985;
constexpr U8 PK_BEAM_CODE = 3;
constexpr U8 PK_TX_OUTPUT = 4;
constexpr U8 DOWN_TX_OUTPUT = 1;
constexpr S32 TUNING_HALF_WINDOW = 9;
constexpr S32 TUNING_DETAIL_MODE = 99;

U8 s_au8SonarData[SONAR_SAMPLES];
U8 s_au8NoiseData[NOISE_SAMPLES];

// The echoed sequence is the test ping's: an old program's block is not.
bool bIsTestPing(const TX_SEQUENCE& seq) {
  return seq.u16Samples == SONAR_SAMPLES && seq.u16NoiseSamples == NOISE_SAMPLES;
}

bool bReadTestBlock(TX_SEQUENCE* pSeq, const U8** ppu8Start) {
  const U32 u32Result = H_COPROC_u32Transfer(gpu8NonCachedDataBlock, H_COPROC_BLOCK_SIZE, RECEIVE_FROM_COPROC);
  if (!S_DEMULTIPLEX_bBlockComplete(gpu8NonCachedDataBlock, u32Result)) return false;
  (void)S_DEMULTIPLEX_bExtractTxSequence(gpu8NonCachedDataBlock, pSeq, ppu8Start);
  return bIsTestPing(*pSeq);
}

// One ping of the beam's stored frequency, receiver and bandwidth into the
// two sample buffers; FALSE when no whole block of it came back.
bool bPing(U32 u32Beam) {
  memset(s_au8SonarData, 0, sizeof s_au8SonarData);
  memset(s_au8NoiseData, 0, sizeof s_au8NoiseData);
  const V3_BEAM_DATA& b = g_sInlineTest.testParams.aBeamData[u32Beam];
  const BEAM_ORDER& row = aBeamOrder[u32Beam];
  MULTI_TX tx{};
  S_COPROC_vBuildTxSequenceForPKSonarTest(&tx, SONAR_CYCLES, TXPOWER_HI, static_cast<U8>(b.s16Bandwidth),
                                          SONAR_SAMPLES, static_cast<U16>(b.s16TransmitFrequency),
                                          static_cast<U8>(b.s16RecieverNumber), FALSE,
                                          row.sonarBeamEnum == PK_BEAM_CODE ? PK_TX_OUTPUT : DOWN_TX_OUTPUT);
  S_COPROC_vEncodeMultiTx(&tx, std::span<U8, MULTI_TX_SIZE>(gpu8NonCachedDataBlock, MULTI_TX_SIZE));
  if (H_COPROC_u32Transfer(gpu8NonCachedDataBlock, MULTI_TX_SIZE, SEND_TO_COPROC) == H_COPROC_FAILED) {
    log_me("factory test: sonar program not sent");
    return false;
  }
  TX_SEQUENCE seq{};
  const U8* pu8Start = nullptr;
  // The first block after a new program may still be the old program's.
  if (!bReadTestBlock(&seq, &pu8Start) && !bReadTestBlock(&seq, &pu8Start)) {
    log_me("factory test: no sonar block from the coprocessor");
    return false;
  }
  S_DEMULTIPLEX_vGetExtractRxData(pu8Start, row.u8Reciever, NOISE_SAMPLES, SONAR_SAMPLES, s_au8NoiseData,
                                  s_au8SonarData);
  return true;
}

// The strongest echo after the first 50 samples, the first of equals.
U32 u32StrongestSample() {
  U32 u32Index = SIGNAL_FIRST_SAMPLE;
  for (U32 k = SIGNAL_FIRST_SAMPLE + 1; k < SONAR_SAMPLES; ++k) {
    if (s_au8SonarData[k] > s_au8SonarData[u32Index]) u32Index = k;
  }
  return u32Index;
}

void vMeasure() {
  INLINETEST_STATE& s = g_sInlineTest;
  const V3_BEAM_DATA& b = s.testParams.aBeamData[s.u32BeamIndex];
  const U32 u32Index = u32StrongestSample();
  U32 u32NoiseSum = 0;
  for (U8 u8 : s_au8NoiseData) u32NoiseSum += u8;
  SONAR_DISPLAY_DATA d{};
  d.u16Signal = s_au8SonarData[u32Index];
  d.u16Depth = static_cast<U16>(u32Index * SAMPLE_US / DEPTH_DIVISOR);
  d.u16Noise = static_cast<U16>((u32NoiseSum / NOISE_SAMPLES) % 256);
  d.bSignalPass = d.u16Signal >= b.s16MinSignalLevel && d.u16Signal <= b.s16MaxSignalLevel;
  d.bDepthPass = d.u16Depth >= b.s16MinDepth && d.u16Depth <= b.s16MaxDepth;
  d.bNoisePass = d.u16Noise <= b.s16NoiseFloor;
  ++s.u32SonarTicks;
  L_MUTEX_GUARD guard(RES_INLINETEST);
  s.sSonar = d;
  if (d.bSignalPass && d.bDepthPass && d.bNoisePass) {
    s.eTestResult = PASS;
    s.u32SonarTicks = 0;
  } else if (static_cast<S64>(s.u32SonarTicks) * PING_PERIOD_MS >= s.s32SonarTimeout) {
    s.eTestResult = FAIL;
  }
}

// The result line of this test command, once. The beams that passed are
// counted; the first of them marks the sonar test passed.
void vReport() {
  INLINETEST_STATE& s = g_sInlineTest;
  const bool bPass = s.eTestResult == PASS;
  char acLine[80];
  snprintf(acLine, sizeof acLine, "Sonar Test %s,%d,%d,%d\n\r", bPass ? "Pass" : "Fail", s.sSonar.u16Signal,
           s.sSonar.u16Depth, s.sSonar.u16Noise);
  T_INLINETEST_vSend(acLine);
  if (bPass) {
    if (s.eTestControl == PC_DRIVEN_TEST && s.testParams.u8NumberSonarBeams == 0) {
      T_INLINETEST_vRecordPassed(TESTING_SONAR - 1);
    }
    L_MUTEX_GUARD guard(RES_INLINETEST);
    ++s.testParams.u8NumberSonarBeams;
  }
  s.bSonarReported = TRUE;
}

void vStoreBeam(U32 u32Beam, const INLINETEST_FIELDS* pFields, U32 u32Values) {
  L_MUTEX_GUARD guard(RES_INLINETEST);
  V3_BEAM_DATA& b = g_sInlineTest.testParams.aBeamData[u32Beam];
  S16* const aps16[] = {&b.s16TransmitFrequency, &b.s16RecieverNumber, &b.s16Bandwidth, &b.s16MinSignalLevel,
                        &b.s16MaxSignalLevel,    &b.s16MinDepth,       &b.s16MaxDepth,  &b.s16NoiseFloor};
  for (U32 i = 0; i < u32Values && i < std::size(aps16); ++i) {
    *aps16[i] = static_cast<S16>(T_INLINETEST_s32Field(pFields, 2 + i));
  }
  g_sInlineTest.u32BeamIndex = u32Beam;
}

}  // namespace

void T_INLINETEST_vStartSonarTest(char* pcLine, const INLINETEST_FIELDS* pFields) {
  const U32 u32Beam = static_cast<U32>(T_INLINETEST_s32Field(pFields, 1));
  vStoreBeam(u32Beam, pFields, 8);
  const S32 s32Timeout = T_INLINETEST_s32Field(pFields, 10);
  {
    L_MUTEX_GUARD guard(RES_INLINETEST);
    INLINETEST_STATE& s = g_sInlineTest;
    s.sSonar = SONAR_DISPLAY_DATA{};
    s.bSonarReported = FALSE;
    s.u32SonarTicks = 0;
    s.s32SonarTimeout = s32Timeout;
  }
  T_INLINETEST_vStartTimer(FIRST_PING_MS, s32Timeout != 0 ? PING_PERIOD_MS : 0);
  pcLine[0] = '\0';
}

void T_INLINETEST_vSonarTick() {
  INLINETEST_STATE& s = g_sInlineTest;
  if (s.eTestResult != PENDING && !s.bSonarReported) vReport();
  if (!bPing(s.u32BeamIndex)) {
    if (s.eTestResult == PENDING) {
      L_MUTEX_GUARD guard(RES_INLINETEST);
      s.sSonar = SONAR_DISPLAY_DATA{};
      s.eTestResult = FAIL;
    }
    return;
  }
  if (s.eTestResult == PENDING) vMeasure();
}

void T_INLINETEST_vSonarTuning(char* pcLine, const INLINETEST_FIELDS* pFields) {
  const U32 u32Beam = static_cast<U32>(T_INLINETEST_s32Field(pFields, 1));
  vStoreBeam(u32Beam, pFields, 3);
  if (!bPing(u32Beam)) {
    T_INLINETEST_vSetResult(FAIL);
    snprintf(pcLine, INLINETEST_LINE_SIZE, "Fail\n\r");
    return;
  }
  if (T_INLINETEST_s32Field(pFields, 6) <= TUNING_DETAIL_MODE) {
    snprintf(pcLine, INLINETEST_LINE_SIZE, "%d\n\r", s_au8SonarData[u32StrongestSample()]);
    return;
  }
  // The window lies inside the ping: the command was checked before.
  const S32 s32Index = T_INLINETEST_s32Field(pFields, 5) * static_cast<S32>(DEPTH_DIVISOR / SAMPLE_US);
  size_t n = 0;
  for (S32 k = s32Index - TUNING_HALF_WINDOW; k <= s32Index + TUNING_HALF_WINDOW; ++k) {
    const char* pcFormat = k == s32Index ? ">> %d << " : "%d, ";
    n += static_cast<size_t>(snprintf(pcLine + n, INLINETEST_LINE_SIZE - n, pcFormat, s_au8SonarData[k]));
  }
  snprintf(pcLine + n, INLINETEST_LINE_SIZE - n, "\n\r");
}
