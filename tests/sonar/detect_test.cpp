// Transducer detection against the coprocessor stand-in: ring-down against
// noise, the thermistor, the fake_transducer option, a transducer chosen by
// the user, the threshold setting and reads that bring no block.
#include <gtest/gtest.h>

#include <cstring>

#include "generated/keys/g_keys_sonar.h"
#include "platform/h_coproc.h"
#include "platform/host/h_sonardev.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "sonar/s_detect.h"
#include "test_settings.h"

namespace {

constexpr FOURCHARID DET[5] = {KEY_DET1, KEY_DET2, KEY_DET3, KEY_DET4, KEY_DET5};
constexpr U16 NO_THERMISTOR = 1023;  // reads 0xFFC0, above the open-line level
constexpr U16 THERMISTOR = 300;

// Every transfer sees a clock 1 s on, so each block publishes its readings.
U32 s_u32Now = 0;
U32 u32SteppedClock() { return s_u32Now += 1000; }

struct CASE {
  const char* pcName;
  BOOLEAN bTransducer;
  U16 u16Ad02;
  SONARDEV_FAULT eFault;
  U32 u32GoodReads;  // reads before the fault
  BOOLEAN bFake;
  S32 s32Ssts;  // -1 unset
  S32 s32Sdet;  // -1 unset
  BOOLEAN bWant;
  U32 u32Blocks;       // blocks read by the detection
  U32 u32PassedPings;  // leading DETn values that pass (31 and up); the rest read 0
};

class Detect : public ::testing::TestWithParam<CASE> {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    H_SONARDEV_vReset();
    H_SONARDEV_vSetListenNanosPerSample(0);
    H_COPROC_vSetClock(u32SteppedClock);
    H_COPROC_vSetMaxBackoff(1);
    H_COPROC_vSimulate(FALSE);
  }
  void TearDown() override {
    opt_fake_transducer = FALSE;
    H_SONARDEV_vReset();
    H_COPROC_vSetClock(nullptr);
    H_DATABASE_vInit();
  }
};

S32 Det(int i) { return test_settings::GetS(DET[i], -999); }

TEST_P(Detect, Answer) {
  const CASE& c = GetParam();
  H_SONARECHO_SCENE scene;
  scene.bTransducer = c.bTransducer;
  H_SONARDEV_vSetScene(scene);
  H_SONARDEV_vSetAnalogue(512, c.u16Ad02, 700);
  H_SONARDEV_vSetFault(c.eFault, c.u32GoodReads);
  opt_fake_transducer = c.bFake;
  if (c.s32Ssts >= 0) {
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SSTS, static_cast<U32>(c.s32Ssts), P_NORMAL));
  }
  if (c.s32Sdet >= 0) {
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SDET, static_cast<U32>(c.s32Sdet), P_NORMAL));
  }

  EXPECT_EQ(S_DETECT_bTransducerConnected(), c.bWant);
  EXPECT_EQ(H_SONARDEV_u32BlocksRead(), c.u32Blocks);
  if (c.u32Blocks == 0) return;
  for (U32 i = 0; i < 5; ++i) {
    if (i < c.u32PassedPings) {
      EXPECT_GE(Det(i), 32) << "DET" << i + 1;
    } else {
      EXPECT_LT(Det(i), 31) << "DET" << i + 1;
      EXPECT_GT(Det(i), -5) << "DET" << i + 1;
    }
  }
}

// Blocks: one to clear the coprocessor, one after loading the test program,
// then one per test ping (at most ten, stopping at six passes).
INSTANTIATE_TEST_SUITE_P(
    Cases, Detect,
    ::testing::Values(
        CASE{"RingDown", TRUE, NO_THERMISTOR, SONARDEV_FAULT::None, 0, FALSE, -1, -1, TRUE, 8, 5},
        CASE{"NoiseOnly", FALSE, NO_THERMISTOR, SONARDEV_FAULT::None, 0, FALSE, -1, -1, FALSE, 12, 0},
        CASE{"Thermistor", FALSE, THERMISTOR, SONARDEV_FAULT::None, 0, FALSE, -1, -1, TRUE, 3, 0},
        CASE{"FakeTransducer", TRUE, THERMISTOR, SONARDEV_FAULT::None, 0, TRUE, 2, -1, FALSE, 0, 0},
        CASE{"ChosenByTheUser", FALSE, NO_THERMISTOR, SONARDEV_FAULT::None, 0, FALSE, 2, -1, TRUE, 0, 0},
        CASE{"DefaultSelected", TRUE, NO_THERMISTOR, SONARDEV_FAULT::None, 0, FALSE, 15, -1, TRUE, 8, 5},
        CASE{"ThresholdAboveAnyRingDown", TRUE, NO_THERMISTOR, SONARDEV_FAULT::None, 0, FALSE, -1, 200, FALSE, 12, 5},
        CASE{"FailedReadsNeverPass", TRUE, NO_THERMISTOR, SONARDEV_FAULT::ReadFails, 2, FALSE, -1, -1, FALSE, 2, 0},
        CASE{"TruncatedBlocksNeverPass", TRUE, NO_THERMISTOR, SONARDEV_FAULT::Truncated, 2, FALSE, -1, -1, FALSE, 12,
             0},
        CASE{"FiveGoodPingsAreNotEnough", TRUE, NO_THERMISTOR, SONARDEV_FAULT::ReadFails, 7, FALSE, -1, -1, FALSE, 7,
             5}),
    [](const ::testing::TestParamInfo<CASE>& info) { return std::string(info.param.pcName); });

class DetectSettings : public Detect {};

TEST_F(DetectSettings, ThresholdSettingAndTestProgram) {
  H_SONARDEV_vSetAnalogue(512, NO_THERMISTOR, 700);
  EXPECT_TRUE(S_DETECT_bTransducerConnected());
  U32 u32 = 0;
  ASSERT_TRUE(H_DATABASE_bFetchU32(KEY_SDET, &u32));
  EXPECT_EQ(u32, 32u) << "an unset threshold is written";
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SDET, 0x100, P_NORMAL));
  (void)S_DETECT_bTransducerConnected();
  ASSERT_TRUE(H_DATABASE_bFetchU32(KEY_SDET, &u32));
  EXPECT_EQ(u32, 32u) << "a threshold whose low byte is 0 is replaced";

  // The test program stays in the coprocessor.
  U8 au8[MULTI_TX_SIZE];
  ASSERT_EQ(H_SONARDEV_nLastProgram(au8, sizeof au8), MULTI_TX_SIZE);
  const U8 au8Sequence[31] = {200, 0, 26, TXMODE_DMA, 2, 0, 0, 0, 0, TXMODE_NONE, 0, 1, 0, 0, 0, TXMODE_NONE,
                              0, 1, 1, 1, 0, 0, 0, 32, 0, 0, 1, 1, 1, 0xFD, 0};
  EXPECT_EQ(0, std::memcmp(au8, au8Sequence, sizeof au8Sequence));
  EXPECT_EQ(au8[186], 1);
}

}  // namespace
