// Transmit program builders: the exact 187 bytes each builder produces, the
// no-transmit and short-transmit variants, and the receiver codes.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sonar/s_coproc.h"

namespace {

constexpr U8 T = TXMODE_TIMER, D = TXMODE_DMA, N = TXMODE_NONE;

// The expected image of one sequence, written byte by byte below.
struct XPULSE {
  U16 u16Freq;
  U8 u8Cycles, u8Mode, u8Output, u8Duty;
};
constexpr XPULSE UNUSED{0, 0, N, 0, 1};
struct XSEQ {
  XPULSE pulses[3];
  U8 u8Power0, u8Power1;
  U16 u16Samples;
  U8 u8RxFrequency, u8Bandwidth, u8RxEnable;
};

constexpr U8 FILL = 0x5A;  // what the caller left in the program

std::array<U8, MULTI_TX_SIZE> Image(const std::vector<XSEQ>& seqs) {
  std::array<U8, MULTI_TX_SIZE> a;
  a.fill(FILL);
  for (size_t s = 0; s < seqs.size(); ++s) {
    U8* p = a.data() + s * 31;
    for (int k = 0; k < 3; ++k) {
      const XPULSE& x = seqs[s].pulses[k];
      p[6 * k + 0] = static_cast<U8>(x.u16Freq);
      p[6 * k + 1] = static_cast<U8>(x.u16Freq >> 8);
      p[6 * k + 2] = x.u8Cycles;
      p[6 * k + 3] = x.u8Mode;
      p[6 * k + 4] = x.u8Output;
      p[6 * k + 5] = x.u8Duty;
    }
    p[18] = seqs[s].u8Power0;
    p[19] = seqs[s].u8Power1;
    p[20] = p[21] = p[22] = 0;
    p[23] = static_cast<U8>(seqs[s].u16Samples);
    p[24] = static_cast<U8>(seqs[s].u16Samples >> 8);
    p[25] = 50;
    p[26] = 0;
    p[27] = seqs[s].u8RxFrequency;
    p[28] = seqs[s].u8Bandwidth;
    p[29] = seqs[s].u8RxEnable;
    p[30] = 0;
  }
  a[186] = static_cast<U8>(seqs.size());
  return a;
}

// Every pulse of the first u32Count sequences silent.
std::array<U8, MULTI_TX_SIZE> Silenced(std::array<U8, MULTI_TX_SIZE> a, U32 u32Count) {
  for (U32 s = 0; s < u32Count; ++s)
    for (int k = 0; k < 3; ++k) a[s * 31 + 6 * k + 3] = N;
  return a;
}

std::array<U8, MULTI_TX_SIZE> Build(const std::function<void(MULTI_TX*)>& fn) {
  MULTI_TX tx;
  std::memset(&tx, FILL, sizeof tx);
  fn(&tx);
  std::array<U8, MULTI_TX_SIZE> a{};
  S_COPROC_vEncodeMultiTx(&tx, a);
  return a;
}

// Beam parameters, each value distinct; the 200 kHz bandwidth has high bits
// that must be dropped.
constexpr TX_BEAM_PARAMS B200{200, 9, TXPOWER_MED, 0x06, 1000};
constexpr TX_BEAM_PARAMS BLF{83, 12, TXPOWER_HI, 1, 1500};
constexpr TX_BEAM_PARAMS B50{50, 14, TXPOWER_HI, 1, 1500};
constexpr TX_BEAM_PARAMS B455{455, 7, TXPOWER_LOW, 3, 800};
constexpr TX_BEAM_PARAMS BPK{800, 28, TXPOWER_AUTO, 2, 700};

constexpr XPULSE P200{200, 9, T, 1, 1};
constexpr XPULSE PLF{83, 12, T, 1, 1};
constexpr XPULSE P50{50, 14, T, 1, 1};
constexpr XSEQ S200{{P200, UNUSED, UNUSED}, 2, 2, 1000, 0, 2, 0xFD};
constexpr XSEQ SLF{{PLF, UNUSED, UNUSED}, 3, 3, 1500, 1, 1, 0xFD};
constexpr XSEQ SSIDE200{{{455, 7, D, 6, 0}, P200, UNUSED}, 2, 1, 1000, 4, 0x3E, 0xE9};
constexpr XSEQ SSIDELF{{{455, 7, D, 6, 0}, PLF, UNUSED}, 3, 1, 1500, 5, 0x3D, 0xE9};
constexpr XSEQ SPK200{{{800, 28, D, 4, 0}, P200, UNUSED}, 2, 0, 1000, 0, 0x22, 0xED};
constexpr XSEQ S455DOWN{{{455, 7, D, 1, 1}, UNUSED, UNUSED}, 1, 0, 800, 0, 0x0C, 0xF5};

// The short-transmit sequence at 1463 m/s with its receiver bytes.
constexpr XSEQ Short(U8 u8RxFrequency, U8 u8Bandwidth, U8 u8RxEnable) {
  return {{{400, 1, D, 1, 1}, UNUSED, UNUSED}, 1, 1, 1052, u8RxFrequency, u8Bandwidth, u8RxEnable};
}

struct CASE {
  const char* pcName;
  std::function<void(MULTI_TX*, BOOLEAN bNoTransmit)> build;
  std::vector<XSEQ> want;
  bool bTakesNoTransmit;
  bool bShortLast;  // the last sequence is the short transmit, which always transmits
};

std::vector<CASE> Cases() {
  const BOOLEAN S = TRUE;
  return {
      {"SSPing455kHzLR", [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildSingleBeamSSPing455kHzLR(p, B455, n); },
       {{{{455, 7, D, 6, 0}, UNUSED, UNUSED}, 1, 1, 800, 4, 0x3C, 0xEB}}, true, false},
      {"MSSPing455kHzLR beam 2", [](MULTI_TX* p, BOOLEAN) { S_COPROC_vBuildSingleBeamMSSPing455kHzLR(p, B455, 2); },
       {{{{455, 7, D, 2, 1}, UNUSED, UNUSED}, 1, 1, 800, 4, 0x3C, 0xEB}}, false, false},
      {"MSSPing455kHzLR beam 3", [](MULTI_TX* p, BOOLEAN) { S_COPROC_vBuildSingleBeamMSSPing455kHzLR(p, B455, 3); },
       {{{{455, 7, D, 4, 1}, UNUSED, UNUSED}, 1, 1, 800, 4, 0x3C, 0xEB}}, false, false},
      {"PKPing 800 kHz", [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildSingleBeamPKPing(p, BPK, n); },
       {{{{800, 28, D, 4, 0}, UNUSED, UNUSED}, 0, 0, 700, 0, 0x20, 0xEF}}, true, false},
      {"PKPing 455 kHz", [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildSingleBeamPKPing(p, B455, n); },
       {{{{455, 7, D, 4, 0}, UNUSED, UNUSED}, 1, 1, 800, 4, 0x30, 0xEF}}, true, false},
      {"200kHz", [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequence200kHz(p, B200, n); }, {S200}, true, false},
      {"ForShortTransmit", [](MULTI_TX* p, BOOLEAN) { S_COPROC_vBuildTxSequenceForShortTransmit(p, B200); },
       {{{{200, 9, D, 1, 1}, UNUSED, UNUSED}, 2, 2, 1000, 0, 2, 0xFD}}, false, false},
      {"SingleDown 200 kHz receiver 1",
       [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequenceForSingleDown(p, B200, 1, n); },
       {{{P200, UNUSED, UNUSED}, 2, 2, 1000, 8, 0x08, 0xF5}}, true, false},
      {"SingleDown 200 kHz receiver 0",
       [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequenceForSingleDown(p, B200, 0, n); }, {S200}, true, false},
      {"SingleDown 83 kHz receiver 1",
       [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequenceForSingleDown(p, BLF, 1, n); }, {SLF}, true, false},
      {"SingleDown 50 kHz", [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequenceForSingleDown(p, B50, 0, n); },
       {{{P50, UNUSED, UNUSED}, 3, 3, 1500, 3, 1, 0xFD}}, true, false},
      {"SingleDownAltShortTransmit",
       [S](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequenceForSingleDownAltShortTransmit(p, B200, 1, n, S); },
       {{{P200, UNUSED, UNUSED}, 2, 2, 1000, 8, 0x08, 0xF5}, Short(8, 0x0C, 0xF5)}, true, true},
      {"SingleDownAltShortTransmit off",
       [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequenceForSingleDownAltShortTransmit(p, B200, 0, n, FALSE); },
       {S200}, true, false},
      {"PKSonarTest 455 kHz receiver 2",
       [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequenceForPKSonarTest(p, 40, TXPOWER_HI, 1, 4096, 455, 2, n, 4); },
       {{{{455, 40, D, 4, 0}, UNUSED, UNUSED}, 3, 3, 4096, 4, 0x10, 0xED}}, true, false},
      {"PKSonarTest 800 kHz receiver 2",
       [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequenceForPKSonarTest(p, 40, TXPOWER_HI, 1, 4096, 800, 2, n, 4); },
       {{{{800, 40, D, 4, 0}, UNUSED, UNUSED}, 3, 3, 4096, 0, 0x10, 0xED}}, true, false},
      {"PKSonarTest 200 kHz receiver 0",
       [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequenceForPKSonarTest(p, 40, TXPOWER_HI, 1, 4096, 200, 0, n, 1); },
       {{{{200, 40, T, 1, 1}, UNUSED, UNUSED}, 3, 3, 4096, 0, 1, 0xF5}}, true, false},
      {"PKSonarTest 83 kHz receiver 1",
       [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequenceForPKSonarTest(p, 40, TXPOWER_HI, 1, 4096, 83, 1, n, 1); },
       {{{{83, 40, T, 1, 1}, UNUSED, UNUSED}, 3, 3, 4096, 0, 0x04, 0xF5}}, true, false},
      {"PKSonarTest 455 kHz on output 1",
       [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequenceForPKSonarTest(p, 40, TXPOWER_HI, 1, 4096, 455, 3, n, 1); },
       {{{{455, 40, D, 1, 1}, UNUSED, UNUSED}, 3, 3, 4096, 4, 0x10, 0xED}}, true, false},
      {"200kHzParLF", [](MULTI_TX* p, BOOLEAN) { S_COPROC_vBuildTxSequence200kHzParLF(p, B200, BLF); },
       {{{PLF, P200, UNUSED}, 3, 2, 1500, 9, 0x09, 0xF5}}, false, false},
      {"200kHzParLF 50 kHz", [](MULTI_TX* p, BOOLEAN) { S_COPROC_vBuildTxSequence200kHzParLF(p, B200, B50); },
       {{{P50, P200, UNUSED}, 3, 2, 1500, 11, 0x09, 0xF5}}, false, false},
      {"200kHzParLFAltShortTransmit",
       [S](MULTI_TX* p, BOOLEAN) { S_COPROC_vBuildTxSequence200kHzParLFAltShortTransmit(p, B200, BLF, S); },
       {{{PLF, P200, UNUSED}, 3, 2, 1500, 9, 0x09, 0xF5}, Short(8, 0x0C, 0xF5)}, false, true},
      {"200kHzAltLFAltShortTransmit",
       [S](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequence200kHzAltLFAltShortTransmit(p, B200, BLF, n, S); },
       {SLF, S200, Short(0, 0x03, 0xFD)}, true, true},
      {"200kHzAltLFAltShortTx",
       [S](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequence200kHzAltLFAltShortTx(p, B200, BLF, n, S); },
       {S200, SLF, Short(0, 0x03, 0xFD)}, true, true},
      {"200kHzAltLFAltShortTx off",
       [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequence200kHzAltLFAltShortTx(p, B200, BLF, n, FALSE); },
       {S200, SLF}, true, false},
      {"200kHzAltShortTransmit",
       [S](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequence200kHzAltShortTransmit(p, B200, n, S); },
       {S200, Short(0, 0x03, 0xFD)}, true, true},
      {"200kHzParHighFrequency",
       [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequence200kHzParHighFrequency(p, B200, B455, n); }, {SSIDE200},
       true, false},
      {"200kHzParHighFrequencyAltShortTransmit",
       [S](MULTI_TX* p, BOOLEAN n) {
         S_COPROC_vBuildTxSequence200kHzParHighFrequencyAltShortTransmit(p, B200, B455, n, S);
       },
       {SSIDE200, Short(0, 0x03, 0xFD)}, true, true},
      {"200kHzAltLFParHighFrequency",
       [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequency(p, B200, BLF, B455, n); },
       {SSIDE200, SSIDELF}, true, false},
      {"200kHzAltLFParHighFrequencyAltShortTx",
       [S](MULTI_TX* p, BOOLEAN n) {
         S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequencyAltShortTx(p, B200, BLF, B455, n, S);
       },
       {SSIDE200, SSIDELF, Short(0, 0x03, 0xFD)}, true, true},
      {"200kHzParPKFrequency",
       [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequence200kHzParPKFrequency(p, B200, BPK, n); }, {SPK200},
       true, false},
      {"200kHzAlt455kHzParPKFrequency",
       [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequence200kHzAlt455kHzParPKFrequency(p, B200, BPK, B455, n); },
       {SPK200, S455DOWN}, true, false},
      {"200kHzAlt83And50kHzParPKFrequency",
       [](MULTI_TX* p, BOOLEAN n) {
         S_COPROC_vBuildTxSequence200kHzAlt83And50kHzParPKFrequency(p, B200, BPK, BLF, n);
       },
       {SPK200, {{PLF, UNUSED, UNUSED}, 3, 0, 1500, 1, 1, 0xF5}}, true, false},
      {"200kHzAltDownLookingPing",
       [](MULTI_TX* p, BOOLEAN n) { S_COPROC_vBuildTxSequence200kHzAltDownLookingPing(p, B200, B455, n); },
       {S200, {{{455, 7, D, 1, 1}, UNUSED, UNUSED}, 1, 1, 800, 0, 0x0C, 0xF5}}, true, false},
  };
}

class CoprocProgram : public ::testing::Test {
 protected:
  void SetUp() override { g_u32SpeedOfSoundInWater = 1463; }
  void TearDown() override { g_u32SpeedOfSoundInWater = 1463; }
};

TEST_F(CoprocProgram, EveryBuilderWritesTheBytesOfItsRow) {
  for (const CASE& c : Cases()) {
    EXPECT_EQ(Build([&](MULTI_TX* p) { c.build(p, FALSE); }), Image(c.want)) << c.pcName;
  }
}

// With no transmit every pulse is silent, except in the short-transmit
// sequence; the two parallel low-frequency builders take no such flag.
TEST_F(CoprocProgram, NoTransmitSilencesEveryPulseButTheShortTransmit) {
  for (const CASE& c : Cases()) {
    if (!c.bTakesNoTransmit) continue;
    const U32 u32Silent = static_cast<U32>(c.want.size()) - (c.bShortLast ? 1 : 0);
    EXPECT_EQ(Build([&](MULTI_TX* p) { c.build(p, TRUE); }), Silenced(Image(c.want), u32Silent)) << c.pcName;
  }
}

TEST_F(CoprocProgram, ShortTransmitListensTwentyMetres) {
  struct SPEED {
    U32 u32Speed;
    U16 u16Samples;
  };
  for (const SPEED s : {SPEED{1463, 1052}, SPEED{1500, 1026}}) {
    g_u32SpeedOfSoundInWater = s.u32Speed;
    const auto a = Build([](MULTI_TX* p) { S_COPROC_vBuildTxSequence200kHzAltShortTransmit(p, B200, FALSE, TRUE); });
    EXPECT_EQ(a[31 + 23] | (a[31 + 24] << 8), s.u16Samples) << s.u32Speed;
  }
}

// Receiver codes at the edges: the low-frequency receiver switches at 60 kHz,
// the 455 kHz receiver hears 400 to 699 kHz.
TEST_F(CoprocProgram, ReceiverCodesAtTheirEdges) {
  struct CASE {
    U16 u16Freq;
    U8 u8LowCode;   // low-frequency sequence of the alternating program
    U8 u8SideCode;  // side elements at that frequency
  };
  for (const CASE c : {CASE{59, 3, 0}, CASE{60, 1, 0}, CASE{399, 1, 0}, CASE{400, 1, 4}, CASE{699, 1, 4},
                       CASE{700, 1, 0}, CASE{800, 1, 0}}) {
    const TX_BEAM_PARAMS beam{c.u16Freq, 5, TXPOWER_LOW, 1, 100};
    const auto lf = Build([&](MULTI_TX* p) { S_COPROC_vBuildTxSequence200kHzAltLFAltShortTx(p, B200, beam, 0, 0); });
    EXPECT_EQ(lf[31 + 27], c.u8LowCode) << c.u16Freq;
    const auto side = Build([&](MULTI_TX* p) { S_COPROC_vBuildSingleBeamSSPing455kHzLR(p, beam, FALSE); });
    EXPECT_EQ(side[27], c.u8SideCode) << c.u16Freq;
  }
}

TEST_F(CoprocProgram, RxFrequencyByte) {
  struct CASE {
    RXFREQ e3, e2, e1;
    U8 u8Want;
  };
  const CASE cases[] = {
      {RXFREQ_UNUSED, RXFREQ_UNUSED, RXFREQ_50KHZ, 3}, {RXFREQ_UNUSED, RXFREQ_UNUSED, RXFREQ_83KHZ, 1},
      {RXFREQ_UNUSED, RXFREQ_200KHZ, RXFREQ_83KHZ, 9}, {RXFREQ_455KHZ, RXFREQ_200KHZ, RXFREQ_50KHZ, 15},
      {RXFREQ_455KHZ, RXFREQ_UNUSED, RXFREQ_UNUSED, 4}, {RXFREQ_800KHZ, RXFREQ_260KHZ, RXFREQ_200KHZ, 0},
  };
  for (const CASE& c : cases) EXPECT_EQ(S_COPROC_u8SetRxFrequencies(c.e3, c.e2, c.e1), c.u8Want);
}

TEST_F(CoprocProgram, SequenceBytesRoundTrip) {
  MULTI_TX tx{};
  S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequencyAltShortTx(&tx, B200, BLF, B455, FALSE, TRUE);
  std::array<U8, MULTI_TX_SIZE> a{};
  S_COPROC_vEncodeMultiTx(&tx, a);
  for (U32 s = 0; s < 3; ++s) {
    TX_SEQUENCE back{};
    S_COPROC_vDecodeTxSequence(std::span<const U8, TX_SEQUENCE_SIZE>(a.data() + s * TX_SEQUENCE_SIZE, TX_SEQUENCE_SIZE),
                               &back);
    std::array<U8, TX_SEQUENCE_SIZE> again{};
    S_COPROC_vEncodeTxSequence(&back, again);
    EXPECT_EQ(0, std::memcmp(again.data(), a.data() + s * TX_SEQUENCE_SIZE, TX_SEQUENCE_SIZE)) << s;
    TX_SEQUENCE copy{};
    S_COPROC_vCopyAndConvertEndianTxSequence(&back, &copy);
    EXPECT_EQ(copy.u16Samples, back.u16Samples);
    EXPECT_EQ(copy.TxPulse[1].u16TxFreq, back.TxPulse[1].u16TxFreq);
    S_COPROC_vCopyAndConvertEndianTxSequence(&copy, &copy);
    EXPECT_EQ(copy.bRxEnable, back.bRxEnable);
  }
}

}  // namespace
