// Sonar coprocessor link against the coprocessor stand-in: transmit programs,
// sample blocks, the analogue readings, simulation, failed transfers and the
// beam selectors.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

#include "generated/g_keys.h"
#include "platform/h_coproc.h"
#include "platform/h_selects.h"
#include "platform/host/h_sonardev.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "test_settings.h"
#include "test_support.h"

namespace {

U32 s_u32Now = 1000;
U32 u32FakeNow() { return s_u32Now; }

// A transmit program of nSequences sequences with the given sample counts.
std::vector<U8> Program(U8 u8Sequences, std::vector<std::pair<U16, U16>> counts) {
  std::vector<U8> p(MULTI_TX_SIZE);
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<U8>(i + 1);
  for (size_t s = 0; s < counts.size(); ++s) {
    U8* pSeq = &p[s * TX_SEQUENCE_SIZE];
    pSeq[TX_SEQUENCE_SAMPLES] = static_cast<U8>(counts[s].second);
    pSeq[TX_SEQUENCE_SAMPLES + 1] = static_cast<U8>(counts[s].second >> 8);
    pSeq[TX_SEQUENCE_NOISE_SAMPLES] = static_cast<U8>(counts[s].first);
    pSeq[TX_SEQUENCE_NOISE_SAMPLES + 1] = static_cast<U8>(counts[s].first >> 8);
  }
  p[MULTI_TX_NUMBER_OF_SEQUENCES] = u8Sequences;
  return p;
}

class Coproc : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    s_u32Now = 1000;
    H_COPROC_vSetClock(u32FakeNow);
    H_COPROC_vSetMaxBackoff(20);
    H_SONARDEV_vReset();
    H_SONARDEV_vSetListenNanosPerSample(0);
  }
};

TEST_F(Coproc, TransmitProgramReachesTheCoprocessorByteForByte) {
  EXPECT_FALSE(H_COPROC_bCoprocessorReady());
  H_COPROC_vInitialize();
  ASSERT_TRUE(H_COPROC_bCoprocessorReady());
  ASSERT_NE(gpu8NonCachedDataBlock, nullptr);
  std::vector<U8> p = Program(2, {{50, 1000}, {10, 200}});
  const std::vector<U8> sent = p;
  EXPECT_EQ(H_COPROC_u32Transfer(p.data(), MULTI_TX_SIZE, SEND_TO_COPROC), MULTI_TX_SIZE);
  std::vector<U8> back(MULTI_TX_SIZE);
  ASSERT_EQ(H_SONARDEV_nLastProgram(back.data(), back.size()), MULTI_TX_SIZE);
  EXPECT_EQ(back, sent);
  EXPECT_EQ(p, sent) << "outside simulation the caller's program is untouched";
}

TEST_F(Coproc, BlockReadGivesTheSampleCountAndPublishesTheReadings) {
  H_COPROC_vInitialize();
  std::vector<U8> p = Program(2, {{50, 1000}, {80, 60000}});
  ASSERT_EQ(H_COPROC_u32Transfer(p.data(), MULTI_TX_SIZE, SEND_TO_COPROC), MULTI_TX_SIZE);
  H_SONARDEV_vSetAnalogue(100, 200, 1023);
  // Sequence 1: 4 head bytes, the 31-byte sequence, 3 x (50 + 1000) samples.
  EXPECT_EQ(H_COPROC_u32Transfer(gpu8NonCachedDataBlock, H_COPROC_BLOCK_SIZE, RECEIVE_FROM_COPROC), 35u + 3150u);
  EXPECT_EQ(0, memcmp(gpu8NonCachedDataBlock + 4, p.data(), TX_SEQUENCE_SIZE));
  EXPECT_EQ(test_settings::Get(KEY_AD00, 0xFFFFFFFF), 100u << 6);
  EXPECT_EQ(test_settings::Get(KEY_AD02, 0xFFFFFFFF), 200u << 6);
  EXPECT_EQ(test_settings::Get(KEY_AD05, 0xFFFFFFFF), 1023u << 6);
  // Sequence 2 runs next, its counts capped at 50 noise and 55,000 echo
  // samples: the largest block fills the whole buffer, and the echoed
  // sequence carries the counts that were produced.
  EXPECT_EQ(H_COPROC_u32Transfer(gpu8NonCachedDataBlock, H_COPROC_BLOCK_SIZE, RECEIVE_FROM_COPROC),
            H_COPROC_BLOCK_SIZE - 6);
  std::vector<U8> echoed(p.begin() + TX_SEQUENCE_SIZE, p.begin() + 2 * TX_SEQUENCE_SIZE);
  echoed[TX_SEQUENCE_SAMPLES] = 55000 & 0xFF;
  echoed[TX_SEQUENCE_SAMPLES + 1] = 55000 >> 8;
  echoed[TX_SEQUENCE_NOISE_SAMPLES] = 50;
  echoed[TX_SEQUENCE_NOISE_SAMPLES + 1] = 0;
  EXPECT_EQ(0, memcmp(gpu8NonCachedDataBlock + 4, echoed.data(), TX_SEQUENCE_SIZE));
}

TEST_F(Coproc, ReadingsArePublishedAtMostEvery500Ms) {
  H_COPROC_vInitialize();
  struct CASE {
    U32 u32At;
    U16 u16Ad05;
    U32 u32Want;  // AD05 afterwards
  };
  const CASE cases[] = {
      {1000, 10, 10u << 6}, {1499, 20, 10u << 6}, {1500, 30, 30u << 6}, {1700, 40, 30u << 6}, {2000, 50, 50u << 6}};
  for (const CASE& c : cases) {
    s_u32Now = c.u32At;
    H_SONARDEV_vSetAnalogue(1, 2, c.u16Ad05);
    ASSERT_NE(H_COPROC_u32Transfer(gpu8NonCachedDataBlock, H_COPROC_BLOCK_SIZE, RECEIVE_FROM_COPROC), H_COPROC_FAILED);
    EXPECT_EQ(test_settings::Get(KEY_AD05, 0xFFFFFFFF), c.u32Want) << c.u32At;
  }
  opt_noadc = TRUE;
  s_u32Now = 9000;
  H_SONARDEV_vSetAnalogue(1, 2, 60);
  (void)H_COPROC_u32Transfer(gpu8NonCachedDataBlock, H_COPROC_BLOCK_SIZE, RECEIVE_FROM_COPROC);
  EXPECT_EQ(test_settings::Get(KEY_AD05, 0xFFFFFFFF), 50u << 6) << "no_adc: never published";
  opt_noadc = FALSE;
}

// A read of 8 bytes is no block; one of 9 is 3 sample bytes and its last six
// bytes are the readings.
TEST_F(Coproc, ShortestBlocks) {
  H_COPROC_vInitialize();
  std::vector<U8> buf(16, 0);
  EXPECT_EQ(H_COPROC_u32Transfer(buf.data(), 8, RECEIVE_FROM_COPROC), 8u);
  EXPECT_EQ(test_settings::Get(KEY_AD00, 0xFFFFFFFF), 0xFFFFFFFFu) << "nothing published";
  EXPECT_EQ(H_COPROC_u32Transfer(buf.data(), 9, RECEIVE_FROM_COPROC), 3u);
  EXPECT_EQ(test_settings::Get(KEY_AD00, 0xFFFFFFFF), static_cast<U32>(buf[3] | (buf[4] << 8)) << 6);
  EXPECT_EQ(test_settings::Get(KEY_AD02, 0xFFFFFFFF), static_cast<U32>(buf[5] | (buf[6] << 8)) << 6);
  EXPECT_EQ(test_settings::Get(KEY_AD05, 0xFFFFFFFF), static_cast<U32>(buf[7] | (buf[8] << 8)) << 6);
}

TEST_F(Coproc, SimulationSilencesTheUsedSequencesOnly) {
  H_COPROC_vInitialize();
  H_COPROC_vSimulate(TRUE);
  struct CASE {
    U8 u8Sequences;
    U32 u32Silenced;  // sequences whose pulses become TXMODE_NONE
  };
  for (const CASE c : {CASE{2, 2}, CASE{0, 0}, CASE{6, 6}, CASE{200, 6}}) {
    std::vector<U8> p = Program(c.u8Sequences, {});
    const std::vector<U8> before = p;
    ASSERT_EQ(H_COPROC_u32Transfer(p.data(), MULTI_TX_SIZE, SEND_TO_COPROC), MULTI_TX_SIZE);
    for (U32 i = 0; i < MULTI_TX_SIZE; ++i) {
      const U32 s = i / TX_SEQUENCE_SIZE, k = i % TX_SEQUENCE_SIZE;
      const bool bMode = s < c.u32Silenced && (k == 3 || k == 9 || k == 15);
      ASSERT_EQ(p[i], bMode ? static_cast<U8>(TXMODE_NONE) : before[i]) << int(c.u8Sequences) << " byte " << i;
    }
    std::vector<U8> back(MULTI_TX_SIZE);
    (void)H_SONARDEV_nLastProgram(back.data(), back.size());
    EXPECT_EQ(back, p) << "the silenced program is what the coprocessor gets";
  }
  // A program shorter than a whole one is sent as it is.
  std::vector<U8> shortProgram(20, 0x11);
  EXPECT_EQ(H_COPROC_u32Transfer(shortProgram.data(), 20, SEND_TO_COPROC), 20u);
  EXPECT_EQ(shortProgram, std::vector<U8>(20, 0x11));
}

TEST_F(Coproc, FailedTransfersAreNoBlockAndNeverPublished) {
  EXPECT_EQ(H_COPROC_u32Transfer(gpu8NonCachedDataBlock, 100, RECEIVE_FROM_COPROC), H_COPROC_FAILED)
      << "before the open";
  H_SONARDEV_vSetFault(SONARDEV_FAULT::Absent);
  H_COPROC_vInitialize();
  EXPECT_FALSE(H_COPROC_bCoprocessorReady()) << "a failed open is not ready";
  EXPECT_EQ(H_COPROC_u32Transfer(gpu8NonCachedDataBlock, H_COPROC_BLOCK_SIZE, RECEIVE_FROM_COPROC), H_COPROC_FAILED);
  H_SONARDEV_vSetFault(SONARDEV_FAULT::None);
  H_COPROC_vInitialize();
  ASSERT_TRUE(H_COPROC_bCoprocessorReady()) << "the next initialisation opens it";

  struct CASE {
    SONARDEV_FAULT eFault;
    U32 u32Want;
  };
  for (const CASE c : {CASE{SONARDEV_FAULT::ReadFails, H_COPROC_FAILED}, CASE{SONARDEV_FAULT::ShortRead, 4u}}) {
    H_SONARDEV_vSetFault(c.eFault);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(H_COPROC_u32Transfer(gpu8NonCachedDataBlock, H_COPROC_BLOCK_SIZE, RECEIVE_FROM_COPROC), c.u32Want);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(9)) << "backed off";
    EXPECT_EQ(test_settings::Get(KEY_AD00, 0xFFFFFFFF), 0xFFFFFFFFu);
  }
  H_SONARDEV_vSetFault(SONARDEV_FAULT::None);
  EXPECT_NE(H_COPROC_u32Transfer(gpu8NonCachedDataBlock, H_COPROC_BLOCK_SIZE, RECEIVE_FROM_COPROC), H_COPROC_FAILED);
  EXPECT_NE(test_settings::Get(KEY_AD00, 0xFFFFFFFF), 0xFFFFFFFFu);
  EXPECT_EQ(H_COPROC_u32Transfer(gpu8NonCachedDataBlock, 10, COPROC_INVALID), H_COPROC_FAILED);
}

TEST(CoprocSelects, TransmitPowerByDepth) {
  struct CASE {
    float fDepth;
    TXPOWER eWant;
  };
  for (const CASE c : {CASE{0.0f, TXPOWER_LOW}, CASE{14.9f, TXPOWER_LOW}, CASE{15.0f, TXPOWER_MED},
                       CASE{55.0f, TXPOWER_MED}, CASE{55.1f, TXPOWER_HI}, CASE{300.0f, TXPOWER_HI}}) {
    EXPECT_EQ(H_XMITPOWER_eSelectTransmitPower(c.fDepth), c.eWant) << c.fDepth;
  }
}

std::string FatalLog(const std::string& dir) {
  std::ifstream f(dir + "/FATAL.LOG");
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(CoprocSelects, UnknownBeamsAndBandwidthsAreFatal) {
  const std::string dir = TEST_sTempDir();
  setenv("TOLVEX_CWD", dir.c_str(), 1);
  for (BEAM b : {1, 2, 3, 255}) {
    H_BPF_vSetReceiverCenterFrequency(b, 200000);
    H_RECSELECT_vConnectElementToReceiver(b, 800000);
  }
  DD_MUTE_vRequestBandwidth(3);
  DD_PING_vRestoreBandwidth();
  EXPECT_EXIT(H_BPF_vSetReceiverCenterFrequency(4, 0), ::testing::ExitedWithCode(10), "");
  EXPECT_NE(FatalLog(dir).find("error: Invalid beam in h_bpf at 81"), std::string::npos);
  EXPECT_EXIT(H_RECSELECT_vConnectElementToReceiver(0, 0), ::testing::ExitedWithCode(10), "");
  EXPECT_NE(FatalLog(dir).find("error: Invalid beam in h_recselect at 135"), std::string::npos);
  DD_MUTE_vRequestBandwidth(4);
  EXPECT_EXIT(DD_PING_vRestoreBandwidth(), ::testing::ExitedWithCode(10), "");
  EXPECT_NE(FatalLog(dir).find("error: Invalid bandwidth in dd_mute at 126"), std::string::npos);
}

}  // namespace
