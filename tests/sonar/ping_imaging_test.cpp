// The imaging ping cycles against the coprocessor stand-in, the test's
// thread acting as the ping task: which beams each read brings (the channel
// tables) for each transducer and set of sources pinged, counted at the
// coprocessor with the programs it was sent; the pass through a program's
// sequences before any rebuild; power, cycles and the rebuild tolerances;
// the channel filling of hand-made sequences; and the simulator's pings.
#include <cstdio>
#include <cstdlib>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "ping_fixture.h"
#include "sonar/s_synthsim.h"

namespace ping_test {
namespace {

U32 Programs() { return H_SONARDEV_u32ProgramsWritten(); }
U32 Blocks() { return H_SONARDEV_u32BlocksRead(); }

// The program in the coprocessor: its sequences.
std::vector<TX_SEQUENCE> Program() {
  U8 au8[MULTI_TX_SIZE] = {};
  EXPECT_EQ(H_SONARDEV_nLastProgram(au8, sizeof au8), MULTI_TX_SIZE);
  std::vector<TX_SEQUENCE> v(au8[MULTI_TX_NUMBER_OF_SEQUENCES]);
  for (size_t k = 0; k < v.size(); ++k) {
    S_COPROC_vDecodeTxSequence(std::span<const U8, TX_SEQUENCE_SIZE>(au8 + k * TX_SEQUENCE_SIZE, TX_SEQUENCE_SIZE),
                               &v[k]);
  }
  return v;
}

std::vector<BEAM> Beams(const std::vector<CONSUMED>& v) {
  std::vector<BEAM> b;
  for (const CONSUMED& c : v) b.push_back(c.beam);
  return b;
}

class PingImaging : public PingFixture {
 protected:
  // A unit with that transducer pinging the sources of the mask.
  static void Start(U32 u32Transducer, U32 u32Sources, U32 u32BeamSelection = 4) {
    SetUpUnit(u32Transducer);
    Set(KEY_SSSV, u32BeamSelection);
    StartDirect();
    Change([u32Sources] { Set(KEY_ELPM, u32Sources); });
  }
};

// Each read brings the beams of one sequence; a program is sent once.
struct CYCLE_CASE {
  const char* pcName;
  U32 u32Transducer;
  U32 u32Sources;
  U32 u32BeamSelection;
  size_t nSequences;
  std::vector<std::vector<BEAM>> beamsPerRead;  // repeating with the sequences
};

class ImagingCycles : public PingImaging, public ::testing::WithParamInterface<CYCLE_CASE> {};

TEST_P(ImagingCycles, BeamsFollowTheChannelTables) {
  const CYCLE_CASE& c = GetParam();
  Start(c.u32Transducer, c.u32Sources, c.u32BeamSelection);
  const U32 u32Programs = Programs(), u32Blocks = Blocks();
  constexpr size_t READS = 6;
  for (size_t n = 0; n < READS; ++n) {
    const std::vector<CONSUMED> v = Cycle();
    EXPECT_EQ(Beams(v), c.beamsPerRead[n % c.beamsPerRead.size()]) << "read " << n;
    for (const CONSUMED& p : v) {
      EXPECT_EQ(p.u8Transducer, c.u32Transducer);
      EXPECT_GT(p.u32Samples, 0u);
      EXPECT_GT(p.u8Cycles, 0);
    }
    EXPECT_EQ(FreeDescriptors(), 21) << "every unused channel's descriptor went back";
  }
  EXPECT_EQ(Programs(), u32Programs + 1) << "one program for the whole run";
  EXPECT_EQ(Blocks(), u32Blocks + READS) << "one read per ping";
  EXPECT_EQ(Program().size(), c.nSequences);
}

constexpr BEAM LF = BEAM_LF, B200 = BEAM_200, LEFT = BEAM_IMAGING_LEFT, RIGHT = BEAM_IMAGING_RIGHT;
INSTANTIATE_TEST_SUITE_P(
    Cases, ImagingCycles,
    ::testing::Values(
        // Side-looking: channel 0 the down beam, 1 and 2 the two side elements.
        CYCLE_CASE{"SideElementsOnly", 2, 4, 4, 1, {{LEFT, RIGHT}}},
        CYCLE_CASE{"SideWithTheHighBeamAlone", 2, 5, 1, 1, {{B200, LEFT, RIGHT}}},
        CYCLE_CASE{"SideWithBothDownBeams", 2, 5, 4, 2, {{B200, LEFT, RIGHT}, {LF, LEFT, RIGHT}}},
        CYCLE_CASE{"SideTransducerForTwoDOnly", 9, 1, 4, 2, {{B200}, {LF}}},
        CYCLE_CASE{"SideHighBeamOnly", 10, 1, 1, 1, {{B200}}},
        // Down-looking, transducer 15: the 455 kHz beam on channel 1, the element on 2.
        CYCLE_CASE{"DownLookingElementOnly", 15, 2, 4, 1, {{RIGHT}}},
        CYCLE_CASE{"DownLookingWithTheHighBeam", 15, 3, 4, 1, {{B200, RIGHT}}},
        CYCLE_CASE{"DownLooking455Selected", 15, 3, 2, 2, {{B200, RIGHT}, {LEFT}}},
        CYCLE_CASE{"DownLookingTwoDOnlyFull", 15, 1, 2, 2, {{B200}, {LEFT}}},
        CYCLE_CASE{"DownLookingTwoDOnlySingle", 15, 1, 4, 1, {{B200}}},
        // Transducers 17 and 18: the low frequency on channel 0, always both down beams.
        CYCLE_CASE{"LowFrequencyDownLooking", 17, 3, 4, 2, {{B200, RIGHT}, {LF}}},
        CYCLE_CASE{"LowFrequencyTwoDOnly", 18, 1, 1, 2, {{B200}, {LF}}},
        CYCLE_CASE{"LowFrequencyElementOnly", 17, 2, 4, 1, {{RIGHT}}}),
    [](const ::testing::TestParamInfo<CYCLE_CASE>& info) { return std::string(info.param.pcName); });

// A program of n sequences is read n times before its inputs are looked at
// again: a change during the pass waits for its end, and the new program is
// read from its first sequence.
TEST_F(PingImaging, ProgramIsReadThroughBeforeAnyRebuild) {
  Start(2, 5);
  EXPECT_EQ(Beams(Cycle()), (std::vector<BEAM>{B200, LEFT, RIGHT}));
  ASSERT_EQ(Program().size(), 2u);
  const U32 u32Programs = Programs();
  Change([] { SetF(KEY_SSSR, 30.0f); });
  EXPECT_EQ(Beams(Cycle()), (std::vector<BEAM>{LF, LEFT, RIGHT})) << "the second sequence of the old program";
  EXPECT_EQ(Programs(), u32Programs);
  EXPECT_EQ(Beams(Cycle()), (std::vector<BEAM>{B200, LEFT, RIGHT})) << "the first sequence of the new one";
  EXPECT_EQ(Programs(), u32Programs + 1);
  EXPECT_EQ(Program()[0].u16Samples, T_N_PING_u16SamplesForDepth(30.0f)) << "the side elements' new range";
  EXPECT_FLOAT_EQ(GetF(KEY_CSSD), 30.0f);
  EXPECT_FLOAT_EQ(GetF(KEY_CSPD), 25.0f);
  Change([] { Set(KEY_ELPM, 4); });
  (void)Cycle();
  EXPECT_EQ(Programs(), u32Programs + 1) << "again the pass ends first";
  EXPECT_EQ(Beams(Cycle()), (std::vector<BEAM>{LEFT, RIGHT}));
  EXPECT_EQ(Programs(), u32Programs + 2);
  EXPECT_EQ(Program().size(), 1u);
  // A single-sequence program changes at the next ping.
  Change([] { SetF(KEY_SSSR, 20.0f); });
  (void)Cycle();
  EXPECT_EQ(Programs(), u32Programs + 3);
}

// A null ping in the middle of a pass leaves the coprocessor without the
// cycle's program: the next ping sends it again at once.
TEST_F(PingImaging, NullPingMidPassBringsTheProgramBack) {
  Start(2, 5);
  (void)Cycle();
  const U32 u32Programs = Programs();
  vPerformNullPing();
  EXPECT_EQ(Programs(), u32Programs + 1) << "the null program";
  EXPECT_EQ(Beams(Cycle()), (std::vector<BEAM>{B200, LEFT, RIGHT}));
  EXPECT_EQ(Programs(), u32Programs + 2);
  EXPECT_EQ(FreeDescriptors(), 21);
}

// The side-looking cycle takes range changes of 0.05 m or less as none; the
// down-looking cycle rebuilds for any change.
TEST_F(PingImaging, RangeChangesThatRebuild) {
  struct ROW {
    U32 u32Transducer;
    U32 u32Sources;
    float fChange;
    bool bRebuild;
  };
  for (const ROW& r : {ROW{2, 4, 0.04f, false}, ROW{2, 4, 0.2f, true}, ROW{15, 2, 0.01f, true}}) {
    ResetAll();
    Start(r.u32Transducer, r.u32Sources);
    (void)Cycle();
    const U32 u32Programs = Programs();
    (void)Cycle();
    EXPECT_EQ(Programs(), u32Programs) << "nothing changed";
    Change([&r] { SetF(KEY_SSSR, 10.0f + r.fChange); });
    (void)Cycle();
    EXPECT_EQ(Programs(), u32Programs + (r.bRebuild ? 1 : 0)) << r.u32Transducer << " " << r.fChange;
  }
}

// With the power set high the down beams still go at medium power beside the
// down-looking element, which transmits high; burn-in is medium for all.
TEST_F(PingImaging, DownLookingPowerAndCycles) {
  Start(15, 3);
  Change([] { Set(KEY_SSTP, TXPOWER_HI); });
  (void)Cycle();
  TX_SEQUENCE seq = Program()[0];
  EXPECT_EQ(seq.eTxPower0, TXPOWER_MED) << "200 kHz";
  EXPECT_EQ(seq.eTxPower1, TXPOWER_HI) << "element";
  // 800 kHz gives the element 28 cycles at any depth.
  for (float fDepth : {3.0f, 20.0f, 150.0f}) {
    Change([fDepth] {
      Set(KEY_SSSF, KEY_SSF5);
      SetF(KEY_IDEP, fDepth);
      SetF(KEY_SSMD, 0.0f);
    });
    (void)Cycle();
    seq = Program()[0];
    EXPECT_EQ(seq.TxPulse[0].u16TxFreq, 800);
    EXPECT_EQ(seq.TxPulse[0].u8TxCycles, 28) << fDepth;
  }
  g_sPing.bBurnInMode = TRUE;
  (void)Cycle();
  seq = Program()[0];
  EXPECT_EQ(seq.eTxPower0, TXPOWER_MED);
  EXPECT_EQ(seq.eTxPower1, TXPOWER_MED);
}

// The side elements transmit high on automatic power; the down beam follows
// the depth.
TEST_F(PingImaging, SideLookingAutomaticPower) {
  Start(2, 5, 1);
  (void)Cycle();
  const TX_SEQUENCE seq = Program()[0];
  EXPECT_EQ(seq.eTxPower1, TXPOWER_HI) << "side elements";
  EXPECT_EQ(seq.eTxPower0, H_XMITPOWER_eSelectTransmitPower(25.0f));
}

// ---- channel filling of hand-made sequences ----

TX_SEQUENCE Sequence(std::initializer_list<TX_PULSE> pulses, U8 u8RxEnable) {
  TX_SEQUENCE s{};
  size_t k = 0;
  for (const TX_PULSE& p : pulses) s.TxPulse[k++] = p;
  s.bRxEnable = u8RxEnable;
  s.u16Samples = 100;
  return s;
}

struct FILL_CASE {
  const char* pcName;
  void (*pfFill)(const TX_SEQUENCE&, U32, U32, PING_DESCRIPTOR*);
  U32 u32Transducer;
  TX_SEQUENCE seq;
  BEAM aBeam[3];
};

class ChannelFilling : public PingFixture, public ::testing::WithParamInterface<FILL_CASE> {};

TEST_P(ChannelFilling, Table) {
  const FILL_CASE& c = GetParam();
  g_sPing.db_TransducerSelect.store(c.u32Transducer);
  Set(KEY_CSF2, 200);
  Set(KEY_CSFL, 83);
  Set(KEY_SSSF, KEY_SSF4);
  Set(KEY_SSF4, 455);
  for (U32 ch = 0; ch < 3; ++ch) {
    PING_DESCRIPTOR d{};
    c.pfFill(c.seq, ch, 100, &d);
    EXPECT_EQ(d.Beam, c.aBeam[ch]) << "channel " << ch;
    if (d.Beam == BEAM_NONE) continue;
    EXPECT_EQ(d.u32NumberOfSamples, 100u);
    EXPECT_EQ(d.u32SamplePeriodMicroSeconds, SAMPLE_PERIOD_US);
    EXPECT_EQ(d.u8Transducer, c.u32Transducer);
    EXPECT_EQ(d.u8TransmitPower, 1);
  }
}

constexpr TX_PULSE DOWN_200 = {200, 10, TXMODE_TIMER, TX_OUTPUT_DOWN, TRUE};
constexpr TX_PULSE DOWN_83 = {83, 10, TXMODE_TIMER, TX_OUTPUT_DOWN, TRUE};
constexpr TX_PULSE DOWN_455 = {455, 10, TXMODE_DMA, TX_OUTPUT_DOWN, TRUE};
constexpr TX_PULSE SHORT = {400, 1, TXMODE_DMA, TX_OUTPUT_DOWN, TRUE};
constexpr TX_PULSE SIDES = {455, 20, TXMODE_DMA, TX_OUTPUT_SIDE_PAIR, FALSE};
constexpr TX_PULSE ELEMENT = {455, 20, TXMODE_DMA, TX_OUTPUT_IMAGING_B, FALSE};
constexpr U8 ALL_ON = 0xE1, CH0_ONLY = 0xFD, CH2_ONLY = 0xEF;
constexpr BEAM NONE = BEAM_NONE;
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelFilling,
    ::testing::Values(
        FILL_CASE{"SideWithHighBeam", vConvertSideScanTxSequenceToPingDescriptor, 2, Sequence({SIDES, DOWN_200}, ALL_ON),
                  {B200, LEFT, RIGHT}},
        FILL_CASE{"SideWithLowBeam", vConvertSideScanTxSequenceToPingDescriptor, 2, Sequence({SIDES, DOWN_83}, ALL_ON),
                  {LF, LEFT, RIGHT}},
        FILL_CASE{"ShortTransmitGivesNothing", vConvertSideScanTxSequenceToPingDescriptor, 2, Sequence({SHORT}, ALL_ON),
                  {NONE, NONE, NONE}},
        FILL_CASE{"SideChannelsSwitchedOff", vConvertSideScanTxSequenceToPingDescriptor, 2,
                  Sequence({SIDES, DOWN_200}, CH0_ONLY), {B200, NONE, NONE}},
        FILL_CASE{"DownLookingFifteen", vConvertPKTxSequenceToPingDescriptor, 15,
                  Sequence({ELEMENT, DOWN_200}, ALL_ON), {B200, LEFT, RIGHT}},
        FILL_CASE{"Fifteen455OnChannelOne", vConvertPKTxSequenceToPingDescriptor, 15, Sequence({DOWN_455}, 0xF5),
                  {NONE, LEFT, NONE}},
        FILL_CASE{"OtherDownLookingLowOnChannelZero", vConvertPKTxSequenceToPingDescriptor, 17,
                  Sequence({DOWN_83}, CH0_ONLY), {LF, NONE, NONE}},
        FILL_CASE{"SeventeenBoth", vConvertPKLFTxSequenceToPingDescriptor, 17, Sequence({ELEMENT, DOWN_200}, 0xED),
                  {B200, NONE, RIGHT}},
        FILL_CASE{"SeventeenLowFrequency", vConvertPKLFTxSequenceToPingDescriptor, 17, Sequence({DOWN_83}, 0xF5),
                  {LF, NONE, NONE}},
        FILL_CASE{"SeventeenElementAloneNoLowFrequencyPing", vConvertPKLFTxSequenceToPingDescriptor, 17,
                  Sequence({ELEMENT}, CH2_ONLY), {NONE, NONE, RIGHT}}),
    [](const ::testing::TestParamInfo<FILL_CASE>& info) { return std::string(info.param.pcName); });

// In the simulator each imaging channel gets the next ping of the
// simulator's recording, without noise; without a recording nothing is shown.
TEST_F(PingImaging, SimulatorFillsTheImagingPings) {
  const std::string sFolder = SONAR_TEST_sBase() + "/" + SYNTHSIM_FOLDER;
  S_SYNTHSIM_vRestart();
  SetUpUnit(15, STATE_SIMULATION);
  StartDirect();
  Change([] { Set(KEY_ELPM, 3); });
  EXPECT_TRUE(Cycle().empty());
  EXPECT_EQ(FreeDescriptors(), 21);
  const std::string sCommand =
      std::string(TOLVEX_GEN_SONARSIM) + " " + SONAR_TEST_sBase() + " --pings 6 --beams 1,2,3 --seed 5 2>/dev/null";
  ASSERT_EQ(std::system(sCommand.c_str()), 0);
  S_SYNTHSIM_vRestart();
  std::vector<CONSUMED> v;
  for (int n = 0; n < 4; ++n)
    for (CONSUMED& c : Cycle()) v.push_back(std::move(c));
  ASSERT_GE(v.size(), 4u);
  for (const CONSUMED& c : v) {
    EXPECT_NE(c.beam, BEAM_LF) << "only recorded beams";
    EXPECT_EQ(c.u8Noise, 0);
    EXPECT_EQ(c.u8PeakNoise, 0);
    EXPECT_GT(c.u32Samples, 0u);
  }
  EXPECT_EQ(FreeDescriptors(), 21);
  S_SYNTHSIM_vRestart();
  std::remove((sFolder + "/" + SYNTHSIM_DATA_FILE).c_str());
  std::remove((sFolder + "/" + SYNTHSIM_INDEX_FILE).c_str());
}

}  // namespace
}  // namespace ping_test
