// The down-beam ping cycle against the coprocessor stand-in, the test's
// thread acting as the ping task: the beams and sample counts that reach
// mailbox 9, the descriptors that go back to the pool, the programs counted
// at the coprocessor for each changed input, the null ping, the 55,000-sample
// limit, failed reads, and the samples themselves through the system's own
// gain and its inverse.
#include <numeric>
#include <set>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "ping_fixture.h"
#include "sonar/s_tvg.h"

namespace ping_test {
namespace {

U32 Samples(float fMetres) { return ((static_cast<U32>(fMetres * 2000000.0 / 1463)) + 13) / 26; }

U32 Programs() { return H_SONARDEV_u32ProgramsWritten(); }

// The program in the coprocessor, first sequence.
TX_SEQUENCE LastSequence() {
  U8 au8[MULTI_TX_SIZE] = {};
  EXPECT_EQ(H_SONARDEV_nLastProgram(au8, sizeof au8), MULTI_TX_SIZE);
  TX_SEQUENCE seq;
  S_COPROC_vDecodeTxSequence(std::span<const U8, TX_SEQUENCE_SIZE>(au8, TX_SEQUENCE_SIZE), &seq);
  return seq;
}

class PingCycle : public PingFixture {};

TEST_F(PingCycle, BothDownBeamsEachCycleWithTheListenDepthsSamples) {
  SetUpUnit();
  StartDirect();
  ASSERT_EQ(FreeDescriptors(), 21);
  for (int n = 0; n < 3; ++n) {
    const std::vector<CONSUMED> v = Cycle();
    ASSERT_EQ(v.size(), 2u) << "cycle " << n;
    EXPECT_EQ(v[0].beam, BEAM_LF);
    EXPECT_EQ(v[0].u32FrequencyHertz, 83000u);
    EXPECT_EQ(v[1].beam, BEAM_200);
    EXPECT_EQ(v[1].u32FrequencyHertz, 200000u);
    for (const CONSUMED& c : v) {
      EXPECT_EQ(c.eCmd, CMD_ID_SONAR_PROCESS_PING);
      EXPECT_EQ(c.u32Samples, Samples(30.0f)) << "listen depth held to the 30 m limit";
      EXPECT_TRUE(c.bIsLocal);
      EXPECT_EQ(c.u8Transducer, 1);
      EXPECT_GT(c.u8Cycles, 0);
      EXPECT_LE(c.u8PeakNoise, H_SONARECHO_NOISE_MAX);
      EXPECT_LE(c.u8Noise, c.u8PeakNoise);
    }
    EXPECT_EQ(FreeDescriptors(), 21);
  }
  EXPECT_FLOAT_EQ(GetF(KEY_CSPD), 25.0f) << "1.25 x the 20 m bottom";
}

TEST_F(PingCycle, LowFrequencyFollowsCsfl) {
  SetUpUnit();
  Set(KEY_CSFL, 50);
  StartDirect();
  const std::vector<CONSUMED> v = Cycle();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].u32FrequencyHertz, 50000u);
  EXPECT_EQ(v[1].u32FrequencyHertz, 200000u);
}

// With the 200 kHz beam selected in shallow water, no client and not the
// dual-beam view, the single-beam program runs: channel 0's descriptor goes
// straight back to the pool.
TEST_F(PingCycle, SingleBeamInShallowWaterReturnsChannelZero) {
  SetUpUnit();
  StartDirect();
  (void)Cycle();
  Change([] { Set(KEY_YSSV, 1); });
  EXPECT_EQ(Get(KEY_SSSV), 1u) << "the menu key reaches the saved key";
  T_N_PING_vPingCycle();
  EXPECT_EQ(FreeDescriptors(), 20) << "only the 200 kHz ping is held by the consumer";
  const std::vector<CONSUMED> v = Consume();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].beam, BEAM_200);
  EXPECT_EQ(v[0].u32Samples, Samples(30.0f));
  EXPECT_EQ(LastSequence().TxPulse[1].u16TxFreq, 0) << "a single pulse";
  EXPECT_EQ(FreeDescriptors(), 21);

  // The dual-beam view pings both beams whatever the selection.
  Change([] { Set(KEY_CVEW, SONAR_DUAL_BEAM_VIEW_PRIORITY); });
  EXPECT_EQ(Cycle().size(), 2u);
}

// Every input of the program sends exactly one program before the next read;
// a cycle with the same inputs sends none.
struct PROGRAM_CASE {
  const char* pcName;
  std::function<void()> fnChange;
};

class ProgramInputs : public PingFixture, public ::testing::WithParamInterface<PROGRAM_CASE> {};

TEST_P(ProgramInputs, OneProgramPerChange) {
  SetUpUnit();
  StartDirect();
  (void)Cycle();
  U32 u32Before = Programs();
  ASSERT_GE(u32Before, 1u);
  (void)Cycle();
  EXPECT_EQ(Programs(), u32Before) << "an unchanged cycle";
  Change(GetParam().fnChange);
  u32Before = Programs();
  const U32 u32Blocks = H_SONARDEV_u32BlocksRead();
  (void)Cycle();
  EXPECT_EQ(Programs(), u32Before + 1);
  EXPECT_EQ(H_SONARDEV_u32BlocksRead(), u32Blocks + 1) << "and one read";
  (void)Cycle();
  EXPECT_EQ(Programs(), u32Before + 1) << "the next cycle repeats it";
  EXPECT_EQ(FreeDescriptors(), 21);
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramInputs,
                         ::testing::Values(PROGRAM_CASE{"LowFrequency", [] { Set(KEY_CSFL, 50); }},
                                           PROGRAM_CASE{"HighFrequency", [] { Set(KEY_CSF2, 201); }},
                                           PROGRAM_CASE{"Power", [] { Set(KEY_SSTP, TXPOWER_HI); }},
                                           PROGRAM_CASE{"Cycles", [] { Set(KEY_SSTC, 20); }},
                                           PROGRAM_CASE{"View", [] { Set(KEY_CVEW, 35); }},
                                           PROGRAM_CASE{"Depth", [] { SetF(KEY_IDEP, 22.0f); }},
                                           PROGRAM_CASE{"Bandwidth", [] { Set(KEY_SSW1, 2); }},
                                           PROGRAM_CASE{"BeamSelection", [] { Set(KEY_YSSV, 1); }},
                                           PROGRAM_CASE{"Transducer", [] { Set(KEY_SSTS, 4); }},
                                           PROGRAM_CASE{"Simulate",
                                                        [] {
                                                          // No source is this unit's own any more: the
                                                          // coprocessor runs silently.
                                                          for (U16 i = 0; i < SONAR_SOURCE_COUNT; ++i)
                                                            U_PING_vSetNetworkClientState(
                                                                NETWORK_CLIENT_STATE_DISCONNECTED, i);
                                                        }},
                                           PROGRAM_CASE{"NullPingBefore", [] { vPerformNullPing(); }}),
                         [](const ::testing::TestParamInfo<PROGRAM_CASE>& info) {
                           return std::string(info.param.pcName);
                         });

// The listen depth moves with the ping depth factor from ping to ping, so
// that pings do not listen in step with an echo of the one before; each
// cycle's program listens as deep as its own factor says, whichever cycle
// the transducer pings with.
struct LISTEN_CASE {
  const char* pcName;
  U32 u32Transducer;
};

class ListenDepths : public PingFixture, public ::testing::WithParamInterface<LISTEN_CASE> {};

TEST_P(ListenDepths, EveryFactorIsListenedWith) {
  SetUpUnit(GetParam().u32Transducer);
  Set(KEY_SSSV, 1);
  SetF(KEY_SSMD, 100.0f);  // no limit below the deepest listen
  StartDirect();
  Change([] { Set(KEY_ELPM, 1); });  // the 200 kHz beam alone
  // A 20 m bottom listened to 20 m x (factor + 1), the narrow beam's rule.
  const float afFactor[16] = {1.294f, 1.345f, 1.385f, 1.228f, 1.263f, 1.338f, 1.322f, 1.279f,
                              1.326f, 1.307f, 1.221f, 1.245f, 1.398f, 1.251f, 1.273f, 1.306f};
  std::set<U32> expected;
  for (float f : afFactor) expected.insert(Samples(20.0f * (f + 1.0f)));
  std::set<U32> listened;
  for (int n = 0; n < 40; ++n) {
    for (const CONSUMED& c : Cycle()) {
      if (c.beam == BEAM_200 && n >= 8) listened.insert(c.u32Samples);
    }
  }
  EXPECT_EQ(listened, expected);
  EXPECT_EQ(FreeDescriptors(), 21);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ListenDepths,
    ::testing::Values(LISTEN_CASE{"DownBeam", 1}, LISTEN_CASE{"SideLooking", 9}, LISTEN_CASE{"DownLooking", 15}),
    [](const ::testing::TestParamInfo<LISTEN_CASE>& info) { return std::string(info.param.pcName); });

// A program the coprocessor did not take (its device closed) is sent again
// once the device is back, not taken for loaded.
TEST_F(PingCycle, AProgramTheCoprocessorDidNotTakeIsSentAgain) {
  SetUpUnit();
  StartDirect();
  ASSERT_EQ(Cycle().size(), 2u);
  H_COPROC_vTestReset();  // the device closed
  H_COPROC_vSetMaxBackoff(1);
  const U32 u32Before = Programs();
  Change([] { SetF(KEY_IDEP, 22.0f); });  // a new program is due
  EXPECT_TRUE(Cycle().empty());
  EXPECT_EQ(Programs(), u32Before) << "nothing reached the closed device";
  H_COPROC_vInitialize();  // the device open again
  EXPECT_EQ(Cycle().size(), 2u) << "the program is sent again and pings come";
  EXPECT_EQ(Programs(), u32Before + 1);
  EXPECT_EQ(FreeDescriptors(), 21);
}

TEST_F(PingCycle, SonarOffSendsOnlyTheNullProgram) {
  SetUpUnit();
  StartDirect();
  (void)Cycle();
  Change([] { Set(KEY_SSEN, FALSE); });
  EXPECT_EQ(Get(KEY_ELPM), 0u) << "the local ping mask is off with the sonar";
  const U32 u32Programs = Programs();
  const U32 u32Blocks = H_SONARDEV_u32BlocksRead();
  for (int n = 0; n < 5; ++n) EXPECT_TRUE(Cycle().empty());
  EXPECT_EQ(Programs(), u32Programs + 1) << "the null program, once";
  EXPECT_EQ(H_SONARDEV_u32BlocksRead(), u32Blocks + 5) << "the coprocessor keeps cycling";
  const TX_SEQUENCE seq = LastSequence();
  EXPECT_EQ(seq.u16Samples, 0);
  for (const TX_PULSE& p : seq.TxPulse) EXPECT_EQ(p.eTxMode, TXMODE_NONE);
  EXPECT_EQ(FreeDescriptors(), 21);

  // Switching it on again restores the mask saved at switch-off.
  Change([] { Set(KEY_SSEN, TRUE); });
  EXPECT_EQ(Get(KEY_ELPM), 1u);
  EXPECT_EQ(Cycle().size(), 2u);
}

TEST_F(PingCycle, NothingPingedForTwoDSleepsAndReturnsBoth) {
  SetUpUnit();
  StartDirect();
  Change([] { Set(KEY_ELPM, 2); });  // only the down-looking source, which this transducer lacks
  const U32 u32Blocks = H_SONARDEV_u32BlocksRead();
  EXPECT_TRUE(Cycle().empty());
  EXPECT_EQ(H_SONARDEV_u32BlocksRead(), u32Blocks) << "no read";
  EXPECT_EQ(FreeDescriptors(), 21);
}

// A deep bottom asks for more than a ping holds: the program and the
// descriptors stop at 55,000 samples instead of wrapping the 16-bit field.
TEST_F(PingCycle, ListenDepthBeyondAFullPingIsHeldAtIt) {
  SetUpUnit();
  SetF(KEY_IDEP, 1100.0f);
  SetF(KEY_SSMD, 2000.0f);
  StartDirect();
  const std::vector<CONSUMED> v = Cycle();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_GT(Samples(1100.0f * 1.221f), 65535u) << "the listen depth, at the smallest factor, would wrap";
  EXPECT_EQ(LastSequence().u16Samples, MAX_SAMPLES_PER_PING);
  for (const CONSUMED& c : v) EXPECT_EQ(c.u32Samples, MAX_SAMPLES_PER_PING);
}

TEST_F(PingCycle, FailedOrShortReadsGiveBothBack) {
  SetUpUnit();
  StartDirect();
  (void)Cycle();
  for (SONARDEV_FAULT e : {SONARDEV_FAULT::ReadFails, SONARDEV_FAULT::ShortRead}) {
    H_SONARDEV_vSetFault(e);
    EXPECT_TRUE(Cycle().empty()) << static_cast<int>(e);
    EXPECT_EQ(FreeDescriptors(), 21);
  }
  // Half a block: the pings hold what was read after the noise, no more.
  H_SONARDEV_vSetFault(SONARDEV_FAULT::Truncated);
  const size_t nBlock = H_SONARDEV_nNextBlockSize();
  const std::vector<CONSUMED> v = Cycle();
  ASSERT_EQ(v.size(), 2u);
  const U32 u32Held = static_cast<U32>((nBlock / 2 - 6 - 35) / 3 - COPROC_NOISE_SAMPLES);
  for (const CONSUMED& c : v) EXPECT_EQ(c.u32Samples, u32Held);
  H_SONARDEV_vSetFault(SONARDEV_FAULT::None);
  EXPECT_EQ(Cycle().size(), 2u);
}

void InverseGain(U32 u32FrequencyHertz, const U8* pu8In, U8* pu8Out, U32 u32Samples) {
  PING_DESCRIPTOR d{};
  d.u32TransmitFrequencyHertz = u32FrequencyHertz;
  d.u32NumberOfSamples = u32Samples;
  d.u32SamplePeriodMicroSeconds = SAMPLE_PERIOD_US;
  S_TVG_ReverseTvgSonar(&d, pu8In, pu8Out);
}

// With the system's own inverse gain in the coprocessor, the gain applied to
// each beam's ping gives the water back exactly: the bottom and a fish at
// their samples with their amplitudes, so the channels, the noise skipped
// before the echoes and the sample count all line up.
TEST_F(PingCycle, GainGivesTheSceneBackOnEachBeam) {
  H_SONARDEV_vSetInverseGain(InverseGain);
  H_SONARECHO_SCENE scene;
  scene.fBottomMetres = 20.0f;
  scene.u8BottomPeak = 150;
  scene.u32Fish = 1;
  scene.aFish[0] = {8.0f, 90};
  H_SONARDEV_vSetScene(scene);
  SetUpUnit();
  StartDirect();
  T_N_PING_vPingCycle();
  std::vector<std::vector<U8>> tvg;
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_PROCESS))) {
    PING_DESCRIPTOR* p = reinterpret_cast<PING_MESSAGE*>(pMsg)->pReturnDescriptor;
    std::vector<U8> v(p->u32NumberOfSamples);
    S_TVG_TvgRawSonar(p, p->pu8RawSonarData, v.data(), 1, FALSE, WATER_FRESH, 0);
    tvg.push_back(v);
    EXPECT_EQ(L_QUEUE_Put(Q_PING, &p), lsSUCCESS);
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
  ASSERT_EQ(tvg.size(), 2u);
  const U32 b = Samples(20.0f), f = Samples(8.0f);
  for (const std::vector<U8>& v : tvg) {
    ASSERT_GT(v.size(), b);
    // The bottom echo starts at the bottom and peaks a few samples deeper.
    EXPECT_LE(v[b - 1], H_SONARECHO_BACKGROUND_MAX);
    EXPECT_EQ(v[b + H_SONARECHO_BOTTOM_RISE_SAMPLES], 150);
    EXPECT_EQ(*std::max_element(v.begin() + b - 40, v.begin() + b + 40), 150);
    EXPECT_EQ(v[f], 90);
    EXPECT_LE(*std::max_element(v.begin() + f + 40, v.begin() + b - 40), H_SONARECHO_BACKGROUND_MAX);
  }
}

}  // namespace
}  // namespace ping_test
