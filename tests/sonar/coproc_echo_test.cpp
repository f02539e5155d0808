// The coprocessor stand-in's echoes, read back through the coprocessor link
// and taken apart as the ping task does: each channel's gain-corrected ping
// is known exactly (bottom, fish, noise), channels follow the program, the
// bottom follows the course, reads block for the listen time and faults are
// no block.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/h_coproc.h"
#include "platform/host/h_sonardev.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "sonar/s_coproc.h"
#include "sonar/s_demultiplex.h"

namespace {

constexpr U32 SPEED = 1463;

struct CHANNELS {
  TX_SEQUENCE seq{};
  std::vector<U8> noise[3], echo[3];
};

class CoprocEcho : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    H_SONARDEV_vReset();
    H_SONARDEV_vSetListenNanosPerSample(0);
    H_COPROC_vSetMaxBackoff(1);
    H_COPROC_vSimulate(FALSE);
    H_COPROC_vInitialize();
    ASSERT_TRUE(H_COPROC_bCoprocessorReady());
  }
  void TearDown() override {
    H_SONARDEV_vReset();
    H_COPROC_vSimulate(FALSE);
  }

  static void Send(const MULTI_TX& tx) {
    std::span<U8, MULTI_TX_SIZE> program(gpu8NonCachedDataBlock, MULTI_TX_SIZE);
    S_COPROC_vEncodeMultiTx(&tx, program);
    ASSERT_EQ(H_COPROC_u32Transfer(gpu8NonCachedDataBlock, MULTI_TX_SIZE, SEND_TO_COPROC), MULTI_TX_SIZE);
  }

  // Reads one block and takes every channel apart.
  static CHANNELS Read() {
    CHANNELS ch;
    const U32 u32Result = H_COPROC_u32Transfer(gpu8NonCachedDataBlock, H_COPROC_BLOCK_SIZE, RECEIVE_FROM_COPROC);
    EXPECT_TRUE(S_DEMULTIPLEX_bBlockComplete(gpu8NonCachedDataBlock, u32Result));
    const U8* pStart = nullptr;
    (void)S_DEMULTIPLEX_bExtractTxSequence(gpu8NonCachedDataBlock, &ch.seq, &pStart);
    U8* apNoise[3];
    U8* apEcho[3];
    for (int c = 0; c < 3; ++c) {
      ch.noise[c].resize(ch.seq.u16NoiseSamples);
      ch.echo[c].resize(ch.seq.u16Samples);
      apNoise[c] = ch.noise[c].data();
      apEcho[c] = ch.echo[c].data();
    }
    S_DEMULTIPLEX_vGetExtractRxDataAllChannels(pStart, ch.seq.u16NoiseSamples, ch.seq.u16Samples, apNoise, apEcho);
    return ch;
  }
};

// The unit's gain correction without suppression: raw less the attenuation.
std::vector<U8> Corrected(const std::vector<U8>& raw, U32 u32FrequencyHertz) {
  std::vector<U8> out(raw.size());
  for (size_t k = 0; k < raw.size(); ++k) {
    const U8 a = H_SONARECHO_u8Attenuation(u32FrequencyHertz, static_cast<U32>(k * 26));
    out[k] = raw[k] > a ? static_cast<U8>(raw[k] - a) : 0;
  }
  return out;
}

U32 Sample(float fMetres) { return H_SONARECHO_u32DepthToSample(fMetres, SPEED); }

bool AllAtMost(const std::vector<U8>& v, U8 u8Max) {
  return std::all_of(v.begin(), v.end(), [u8Max](U8 x) { return x <= u8Max; });
}

H_SONARECHO_SCENE FlatScene() {
  H_SONARECHO_SCENE scene;
  scene.fBottomMetres = 10.0f;
  scene.u8BottomPeak = 120;
  scene.u8BackgroundMax = H_SONARECHO_BACKGROUND_MAX;  // the water's own echo
  scene.u32Fish = 2;
  scene.aFish[0] = {4.0f, 100};
  scene.aFish[1] = {6.0f, 90};
  return scene;
}

// 200 kHz on channel 0 and the side pair at 455 kHz on channels 1 and 2.
MULTI_TX SideProgram(U16 u16Samples) {
  MULTI_TX tx{};
  S_COPROC_vBuildTxSequence200kHzParHighFrequency(&tx, {200, 8, TXPOWER_MED, 1, u16Samples},
                                                  {455, 7, TXPOWER_HI, 1, u16Samples}, FALSE);
  return tx;
}

TEST_F(CoprocEcho, GainCorrectedEchoesAreKnownExactly) {
  H_SONARDEV_vSetScene(FlatScene());
  Send(SideProgram(2000));
  const CHANNELS ch = Read();
  ASSERT_EQ(ch.seq.u16Samples, 2000);
  ASSERT_EQ(ch.seq.u16NoiseSamples, 50);
  const U32 au32Frequency[3] = {200000, 455000, 455000};
  const U32 au32HalfWidth[3] = {2, 1, 1};  // the pulse: 40 us at 200 kHz, 15 us at 455 kHz
  for (int c = 0; c < 3; ++c) {
    EXPECT_TRUE(AllAtMost(ch.noise[c], H_SONARECHO_NOISE_MAX)) << "noise before the transmit, channel " << c;
    const std::vector<U8> v = Corrected(ch.echo[c], au32Frequency[c]);
    const U32 b = Sample(10.0f), f0 = Sample(4.0f), f1 = Sample(6.0f);
    // The bottom echo starts at the bottom and peaks a few samples deeper.
    EXPECT_EQ(v[b + H_SONARECHO_BOTTOM_RISE_SAMPLES], 120) << "bottom, channel " << c;
    EXPECT_EQ(*std::max_element(v.begin() + b - 20, v.begin() + b + 20), 120);
    EXPECT_LE(v[b - 1], H_SONARECHO_BACKGROUND_MAX) << "nothing before the bottom, channel " << c;
    EXPECT_EQ(v[f0], 100) << "fish at 4 m, channel " << c;
    EXPECT_EQ(v[f1], 90) << "fish at 6 m, channel " << c;
    for (U32 j = 1; j <= au32HalfWidth[c]; ++j) {
      EXPECT_EQ(v[f0 - j], v[f0 + j]) << "symmetric fish, channel " << c;
      EXPECT_LT(v[f0 + j], v[f0 + j - 1]);
    }
    // Between the fish and the bottom only the background, 1 to 6.
    const U32 m = Sample(8.0f);
    EXPECT_GE(v[m], 1);
    EXPECT_LE(v[m], H_SONARECHO_BACKGROUND_MAX);
    // The ring-down right after the transmit.
    EXPECT_GE(v[0], H_SONARECHO_RINGDOWN_PEAK - 1) << "channel " << c;
  }
}

TEST_F(CoprocEcho, SecondReturnAtTwiceTheDepth) {
  H_SONARECHO_SCENE scene = FlatScene();
  scene.u32Fish = 0;
  scene.bSecondReturn = TRUE;
  H_SONARDEV_vSetScene(scene);
  MULTI_TX tx{};
  S_COPROC_vBuildTxSequence200kHz(&tx, {200, 8, TXPOWER_MED, 1, 2000}, FALSE);
  Send(tx);
  const std::vector<U8> v = Corrected(Read().echo[0], 200000);
  EXPECT_EQ(v[Sample(10.0f) + H_SONARECHO_BOTTOM_RISE_SAMPLES], 120);
  EXPECT_EQ(v[2 * Sample(10.0f) + H_SONARECHO_BOTTOM_RISE_SAMPLES], 60);
}

// Which channels hear echoes: those the program enables and gives a pulse,
// and only when something was transmitted into water with a transducer.
TEST_F(CoprocEcho, ChannelsFollowTheProgram) {
  H_SONARDEV_vSetScene(FlatScene());
  MULTI_TX single{};
  S_COPROC_vBuildTxSequence200kHz(&single, {200, 8, TXPOWER_MED, 1, 1000}, FALSE);
  Send(single);
  CHANNELS ch = Read();
  EXPECT_FALSE(AllAtMost(ch.echo[0], H_SONARECHO_NOISE_MAX));
  EXPECT_TRUE(AllAtMost(ch.echo[1], H_SONARECHO_NOISE_MAX)) << "channel 1 is not enabled";
  EXPECT_TRUE(AllAtMost(ch.echo[2], H_SONARECHO_NOISE_MAX)) << "channel 2 is not enabled";

  H_COPROC_vSimulate(TRUE);  // the link silences the program
  Send(SideProgram(1000));
  ch = Read();
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(AllAtMost(ch.echo[c], H_SONARECHO_NOISE_MAX)) << "silent, channel " << c;
  H_COPROC_vSimulate(FALSE);

  H_SONARECHO_SCENE scene = FlatScene();
  scene.bTransducer = FALSE;
  H_SONARDEV_vSetScene(scene);
  Send(SideProgram(1000));
  ch = Read();
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(AllAtMost(ch.echo[c], H_SONARECHO_NOISE_MAX)) << "no transducer, " << c;
}

// The 200 kHz beam with the down-looking element on output 4, as the unit
// pings transducer 15.
MULTI_TX DownLookingProgram(U16 u16Samples) {
  MULTI_TX tx{};
  S_COPROC_vBuildTxSequence200kHzParPKFrequency(&tx, {200, 8, TXPOWER_MED, 1, u16Samples},
                                                {455, 7, TXPOWER_HI, 1, u16Samples}, FALSE);
  return tx;
}

// Without a flat bottom the bottom follows the course and the course moves on
// by each read's listen time. The elements on the side outputs see the
// course's side offsets only on a transducer with side elements; on the
// default one every element looks down and sees the down beam's bottom.
TEST_F(CoprocEcho, BottomFollowsTheCourse) {
  struct CASE {
    const char* pcWhat;
    BOOLEAN bSideElements;
    MULTI_TX (*pfProgram)(U16);
    float afDepth[3];  // metres, by channel; 0: channel not heard
    U32 au32Frequency[3];
  };
  // At count 1100 the course is 8.5 m down, 9.5 m to the left, 7.5 m to the right.
  const CASE aCases[] = {
      {"side elements, side program", TRUE, SideProgram, {8.5f, 9.5f, 7.5f}, {200000, 455000, 455000}},
      {"down-looking, side program", FALSE, SideProgram, {8.5f, 8.5f, 8.5f}, {200000, 455000, 455000}},
      {"down-looking, element program", FALSE, DownLookingProgram, {8.5f, 0.0f, 8.5f}, {200000, 0, 455000}},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    H_SONARECHO_SCENE scene;
    scene.bSideElements = c.bSideElements;
    H_SONARDEV_vSetScene(scene);
    H_SONARDEV_vSetCourseCount(1100);
    ASSERT_EQ(H_SONARDEV_u32CourseCount(), 1100u);
    Send(c.pfProgram(2000));
    const CHANNELS ch = Read();
    for (int k = 0; k < 3; ++k) {
      if (c.afDepth[k] == 0.0f) continue;
      const std::vector<U8> v = Corrected(ch.echo[k], c.au32Frequency[k]);
      const auto it = std::max_element(v.begin() + 100, v.end());
      EXPECT_EQ(static_cast<U32>(it - v.begin()), Sample(c.afDepth[k]) + H_SONARECHO_BOTTOM_RISE_SAMPLES)
          << "channel " << k;
      EXPECT_EQ(*it, H_SONARECHO_u8BottomPeak(64));
    }
    // 2,050 samples of 26 us are 53.3 ms: two counts on.
    EXPECT_EQ(H_SONARDEV_u32CourseCount(), 1102u);
  }
}

TEST_F(CoprocEcho, SameSeedSameBlock) {
  H_SONARDEV_vSetScene(FlatScene());
  std::vector<U8> first, second, third;
  for (U32 u32Seed : {7u, 7u, 8u}) {
    H_SONARDEV_vSetSeed(u32Seed);
    H_SONARDEV_vSetCourseCount(1);
    Send(SideProgram(500));
    const U32 n = H_COPROC_u32Transfer(gpu8NonCachedDataBlock, H_COPROC_BLOCK_SIZE, RECEIVE_FROM_COPROC);
    std::vector<U8> block(gpu8NonCachedDataBlock + 4, gpu8NonCachedDataBlock + n);
    (first.empty() ? first : second.empty() ? second : third) = block;
  }
  EXPECT_EQ(first, second);
  EXPECT_NE(first, third);
}

TEST_F(CoprocEcho, ReadsBlockForTheListenTime) {
  MULTI_TX tx{};
  S_COPROC_vBuildTxSequence200kHz(&tx, {200, 8, TXPOWER_MED, 1, 19950}, FALSE);
  Send(tx);
  H_SONARDEV_vSetListenNanosPerSample(1000);  // 20,000 samples: 20 ms
  const auto t0 = std::chrono::steady_clock::now();
  (void)Read();
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(20));
}

// A failed, short or truncated read is no block; the reads before the fault
// are whole.
TEST_F(CoprocEcho, FaultsAreNoBlock) {
  Send(SideProgram(1000));
  for (SONARDEV_FAULT e : {SONARDEV_FAULT::ReadFails, SONARDEV_FAULT::ShortRead, SONARDEV_FAULT::Truncated}) {
    H_SONARDEV_vSetFault(e, 1);
    U32 u32 = H_COPROC_u32Transfer(gpu8NonCachedDataBlock, H_COPROC_BLOCK_SIZE, RECEIVE_FROM_COPROC);
    EXPECT_TRUE(S_DEMULTIPLEX_bBlockComplete(gpu8NonCachedDataBlock, u32)) << "before the fault";
    u32 = H_COPROC_u32Transfer(gpu8NonCachedDataBlock, H_COPROC_BLOCK_SIZE, RECEIVE_FROM_COPROC);
    EXPECT_FALSE(S_DEMULTIPLEX_bBlockComplete(gpu8NonCachedDataBlock, u32)) << static_cast<int>(e);
  }
  H_SONARDEV_vSetFault(SONARDEV_FAULT::None);
}

// The system's own inverse gain can replace the echo model's curves.
TEST_F(CoprocEcho, InverseGainHook) {
  H_SONARDEV_vSetScene(FlatScene());
  H_SONARDEV_vSetInverseGain([](U32, const U8* pu8In, U8* pu8Out, U32 n) {
    for (U32 k = 0; k < n; ++k) pu8Out[k] = static_cast<U8>(pu8In[k] + 7);
  });
  MULTI_TX tx{};
  S_COPROC_vBuildTxSequence200kHz(&tx, {200, 8, TXPOWER_MED, 1, 1000}, FALSE);
  Send(tx);
  const CHANNELS ch = Read();
  EXPECT_EQ(ch.echo[0][Sample(4.0f)], 107);
}

}  // namespace
