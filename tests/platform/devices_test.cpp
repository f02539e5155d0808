// The small device layers: buzzer and its tone log, paddle-wheel speed and the
// stepper motor's position keeping.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "generated/keys/g_keys_platform.h"
#include "platform/h_ppi_motor.h"
#include "platform/h_speed.h"
#include "platform/h_tone.h"
#include "platform/host/h_buzzerdev.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "test_support.h"
#include "ui/u_convert.h"

namespace {

std::vector<TONE_LOG_ENTRY> ToneLog() {
  std::vector<TONE_LOG_ENTRY> v(64);
  v.resize(H_BUZZERDEV_nGetLog(v.data(), v.size()));
  return v;
}

std::vector<S32> ToneFrequencies() {
  std::vector<S32> v;
  for (const TONE_LOG_ENTRY& e : ToneLog()) v.push_back(e.s32Frequency);
  return v;
}

// Each buzzer test starts from an empty tone log.
class Buzzer : public ::testing::Test {
 protected:
  void SetUp() override { H_BUZZERDEV_vResetLog(); }
  void TearDown() override {
    H_TONE_vStopTone();
    H_BUZZERDEV_vResetLog();
  }
};

TEST_F(Buzzer, StartAndStopAppearInTheToneLog) {
  H_TONE_vInit();
  H_TONE_vStopTone();  // nothing open: nothing logged
  H_TONE_vStartTone(440.7f);
  H_TONE_vStartTone(2000.0f);  // a new pitch on the open device
  H_TONE_vStopTone();
  H_TONE_vStartTone(880.0f);
  H_TONE_vStopTone();
  EXPECT_EQ(ToneFrequencies(), (std::vector<S32>{440, 2000, H_BUZZERDEV_STOP, 880, H_BUZZERDEV_STOP}));
  EXPECT_EQ(H_BUZZERDEV_u32OpenCount(), 2u);
  const auto log = ToneLog();
  for (size_t i = 1; i < log.size(); ++i) EXPECT_GE(log[i].u32Millis, log[i - 1].u32Millis);
}

TEST_F(Buzzer, OlderDeviceNameAndNoDevice) {
  H_BUZZERDEV_vSetPresent(FALSE, TRUE);
  H_TONE_vStartTone(1000.0f);
  H_TONE_vStopTone();
  EXPECT_EQ(ToneFrequencies(), (std::vector<S32>{1000, H_BUZZERDEV_STOP}));
  H_BUZZERDEV_vSetPresent(FALSE, FALSE);
  H_TONE_vStartTone(1000.0f);
  H_TONE_vStopTone();
  EXPECT_EQ(ToneLog().size(), 2u) << "no device: nothing sounds";
}

// A unit that clicks for days keeps only the newest tones, oldest first.
TEST_F(Buzzer, ToneLogKeepsABoundedHistory) {
  const size_t nTones = H_BUZZERDEV_LOG_SIZE;  // twice as many entries: a start and a stop each
  for (size_t i = 0; i < nTones; ++i) {
    H_TONE_vStartTone(static_cast<float>(100 + i));
    H_TONE_vStopTone();
  }
  std::vector<TONE_LOG_ENTRY> v(H_BUZZERDEV_LOG_SIZE + 10);
  ASSERT_EQ(H_BUZZERDEV_nGetLog(v.data(), v.size()), H_BUZZERDEV_LOG_SIZE);
  v.resize(H_BUZZERDEV_LOG_SIZE);
  EXPECT_EQ(v.front().s32Frequency, static_cast<S32>(100 + nTones / 2));
  EXPECT_EQ(v[v.size() - 2].s32Frequency, static_cast<S32>(100 + nTones - 1));
  EXPECT_EQ(v.back().s32Frequency, H_BUZZERDEV_STOP);
  for (size_t i = 1; i < v.size(); ++i) ASSERT_GE(v[i].u32Millis, v[i - 1].u32Millis) << i;
  TONE_LOG_ENTRY a[3];
  EXPECT_EQ(H_BUZZERDEV_nGetLog(a, 3), H_BUZZERDEV_LOG_SIZE) << "a short copy still reports what is kept";
  EXPECT_EQ(a[0].s32Frequency, v[0].s32Frequency);
}

TEST_F(Buzzer, NotoneSilencesIt) {
  opt_notone = TRUE;
  H_TONE_vStartTone(500.0f);
  H_TONE_vStopTone();
  EXPECT_TRUE(ToneLog().empty());
  EXPECT_EQ(H_BUZZERDEV_u32OpenCount(), 0u);
  // A device opened before still takes the tone.
  opt_notone = FALSE;
  H_TONE_vStartTone(500.0f);
  opt_notone = TRUE;
  H_TONE_vStartTone(600.0f);
  H_TONE_vStopTone();
  H_TONE_vStartTone(700.0f);
  EXPECT_EQ(ToneFrequencies(), (std::vector<S32>{500, 600, H_BUZZERDEV_STOP}));
  opt_notone = FALSE;
}

U32 s_u32Now = 0;
U32 u32FakeNow() { return s_u32Now; }

class Speed : public ::testing::Test {
 protected:
  void SetUp() override {
    root = TEST_sTempDir();
    ASSERT_EQ(system(("mkdir -p " + root + "/dev").c_str()), 0);
    setenv("TOLVEX_HOST_ROOT", root.c_str(), 1);
    setenv("TOLVEX_CWD", root.c_str(), 1);
    s_u32Now = 10000;
    H_SPEED_vSetClock(u32FakeNow);
    U_CONVERT_vInitialiseConversionUtility();  // as Main does at boot
  }
  void TearDown() override { unsetenv("TOLVEX_HOST_ROOT"); }
  void Counter(U32 u32) {
    std::ofstream f(root + "/dev/pwheel0", std::ios::binary | std::ios::trunc);
    const char ac[4] = {static_cast<char>(u32), static_cast<char>(u32 >> 8), static_cast<char>(u32 >> 16),
                        static_cast<char>(u32 >> 24)};
    f.write(ac, 4);
  }
  std::string root;
};

TEST_F(Speed, PulsesOverTheIntervalGiveTheSpeed) {
  Counter(4294967000u);
  H_SPEED_vInit();
  float f = -1.0f;
  EXPECT_FALSE(H_SPEED_bGetSpeed(&f)) << "the first call only primes";
  EXPECT_EQ(f, -1.0f);
  struct CASE {
    U32 u32Counter;
    U32 u32Ms;
    float fWant;  // metres per second; < 0: not written
    bool bWant;
  };
  const CASE cases[] = {
      {1000, 10000, 129.6f * 1.9188033f * 0.1f * 0.5144456f, true},  // across the wrap: 1,296 pulses in 10 s
      {1010, 1000, 10 * 2.2063894f * 0.1f * 0.5144456f, true},       // 10 Hz: band 0
      {1060, 1000, 50 * 1.7007420f * 0.1f * 0.5144456f, true},       // 50 Hz: band 4
      {1060, 1000, 0.0f, true},                                        // no pulses: 0, result kept
      {61060, 1000, 60000 * 1.9188033f * 0.1f * 0.5144456f, false},  // above 50 m/s: stored, FALSE
      {61060, 1000, 0.0f, false},
      {61160, 0, -1.0f, false},  // no time passed
  };
  for (const CASE& c : cases) {
    Counter(c.u32Counter);
    s_u32Now += c.u32Ms;
    f = -1.0f;
    EXPECT_EQ(H_SPEED_bGetSpeed(&f) != FALSE, c.bWant) << c.u32Counter;
    if (c.fWant < 0) {
      EXPECT_EQ(f, -1.0f);
    } else {
      EXPECT_NEAR(f, c.fWant, 1e-3) << c.u32Counter;
    }
  }
}

TEST_F(Speed, FiftyPulsesInASecondAreAbout4375MillimetresPerSecond) {
  Counter(0);
  H_SPEED_vInit();
  float f = 0;
  (void)H_SPEED_bGetSpeed(&f);
  Counter(50);
  s_u32Now += 1000;
  EXPECT_TRUE(H_SPEED_bGetSpeed(&f));
  EXPECT_NEAR(f, 4.375, 0.001);
}

TEST_F(Speed, MissingDeviceIsFatal) {
  EXPECT_EXIT(H_SPEED_vInit(), ::testing::ExitedWithCode(10), "");
  std::ifstream log(root + "/FATAL.LOG");
  std::stringstream s;
  s << log.rdbuf();
  EXPECT_NE(s.str().find("error: DD_SPEED_vInit open? in dd_speed at 71"), std::string::npos) << s.str();
}

class Motor : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    (void)H_DATABASE_bUpdateValueU32(KEY_SPSY, 16, P_NORMAL);
  }
};

TEST_F(Motor, StepsWrapAroundTheTurn) {
  H_PPI_MOTOR_vInitialize();
  struct CASE {
    S32 s32Start;
    BOOLEAN bClockwise;
    S32 s32Steps;
    S32 s32Want;
  };
  for (const CASE c : {CASE{1590, TRUE, 20, 10}, CASE{5, FALSE, 20, 1585}, CASE{0, FALSE, 1, 1599},
                       CASE{1200, TRUE, 0, 1200}, CASE{800, TRUE, 1600, 800}}) {
    H_PPI_MOTOR_vSetSweepArea(c.s32Start, 100);
    H_PPI_MOTOR_vTurningDirection(c.bClockwise);
    BOOLEAN bDir = 7;
    EXPECT_EQ(H_PPI_MOTOR_s32Step(c.s32Steps, &bDir), c.s32Want) << c.s32Start << " " << c.s32Steps;
    EXPECT_EQ(bDir, c.bClockwise);
  }
}

TEST_F(Motor, SweepAreaAndFullSweep) {
  BOOLEAN bDir = 7;
  EXPECT_EQ(H_PPI_MOTOR_s32Step(10, &bDir), 1210) << "the first step initialises at 1200, clockwise";
  H_PPI_MOTOR_vSetSweepArea(300, 400);
  S32 s32Start, s32Range;
  BOOLEAN bOn;
  H_PPI_MOTOR_vGetSweepArea(&s32Start, &s32Range, &bOn);
  EXPECT_EQ(s32Start, 300);
  EXPECT_EQ(s32Range, 400);
  EXPECT_TRUE(bOn);
  EXPECT_FALSE(H_PPI_MOTOR_bIsTurningClockwise());
  H_PPI_MOTOR_vSweepAreaStart();
  EXPECT_TRUE(H_PPI_MOTOR_bIsTurningClockwise());
  H_PPI_MOTOR_vStartSweeping(FALSE);
  bDir = 7;
  EXPECT_EQ(H_PPI_MOTOR_s32Step(50, &bDir), 300) << "not sweeping: no step";
  EXPECT_EQ(bDir, 7);
  H_PPI_MOTOR_vStartSweeping(TRUE);
  H_PPI_MOTOR_vReturnFullSweep();
  H_PPI_MOTOR_vGetSweepArea(&s32Start, &s32Range, &bOn);
  EXPECT_EQ(s32Start, H_PPI_MOTOR_NO_SWEEP_AREA);
  EXPECT_EQ(s32Range, 0);
  EXPECT_FALSE(bOn);
  EXPECT_EQ(H_PPI_MOTOR_s32Position(), H_PPI_MOTOR_HOME);
  H_PPI_MOTOR_vSetSweepArea(5, 10);
  H_PPI_MOTOR_vMoveToSidePosition();
  EXPECT_EQ(H_PPI_MOTOR_s32Position(), H_PPI_MOTOR_HOME);
  EXPECT_TRUE(H_PPI_MOTOR_bIsTurningClockwise());
}

}  // namespace
