// The sonar test and sonar tuning on the host's sonar coprocessor: a flat
// bottom the echo model places gives a passing beam with one result line,
// a missing transducer a failing one, a failed transfer a "Fail" instead of
// a reset, and beam or window numbers outside the table a NAK that changes
// nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "inlinetest_fixture.h"
#include "platform/host/h_sonarecho.h"

namespace {

using inlinetest::InlineTest;

constexpr float BOTTOM_METRES = 6.0f;

struct SONAR_LINE {
  std::string sVerdict;
  int nSignal = -1, nDepth = -1, nNoise = -1;
};

SONAR_LINE Parse(const std::string& s) {
  SONAR_LINE l;
  char acVerdict[8] = "";
  int nEnd = 0;
  if (sscanf(s.c_str(), "Sonar Test %4[a-zA-Z],%d,%d,%d\n\r%n", acVerdict, &l.nSignal, &l.nDepth, &l.nNoise, &nEnd) == 4 &&
      static_cast<size_t>(nEnd) == s.size()) {
    l.sVerdict = acVerdict;
  }
  return l;
}

class InlineTestSonar : public InlineTest {
 protected:
  void SetUp() override {
    InlineTest::SetUp();
    H_SONARECHO_SCENE scene;
    scene.fBottomMetres = BOTTOM_METRES;
    H_SONARDEV_vSetScene(scene);
  }
  // The result line of a sonar test command, read as it comes (a tick after
  // the measuring ping).
  SONAR_LINE RunSonar(const std::string& sLine) {
    EXPECT_EQ(Ask(sLine), "");
    std::string s;
    for (int i = 0; i < 400 && (s.size() < 2 || s.compare(s.size() - 2, 2, "\n\r") != 0); ++i) {
      s += m_lines.Read(0, 1, 10);
    }
    return Parse(s);
  }
  static U32 BottomDepth() { return H_SONARECHO_u32DepthToSample(BOTTOM_METRES, H_SONARECHO_DEFAULT_SOUND_SPEED) / 16; }
  // The tuning position nearest the bottom echo's peak, a few samples past
  // the bottom's depth.
  static U32 BottomPeakPosition() {
    return (H_SONARECHO_u32DepthToSample(BOTTOM_METRES, H_SONARECHO_DEFAULT_SOUND_SPEED) +
            H_SONARECHO_BOTTOM_RISE_SAMPLES + 8) /
           16;
  }
};

TEST_F(InlineTestSonar, PassingBeamReportsOnceAndCountsOnce) {
  StartRun();
  // Beam 0 (channel 0) and beam 3 (channel 1): 200 kHz, wide limits of
  // signal and depth, the noise of the water before the transmit.
  for (const char* pcLine : {"#t7,0,200,0,1,100,255,1,200,15,3000\r", "#t7,3,200,1,1,100,255,1,200,15,3000\r"}) {
    const SONAR_LINE l = RunSonar(pcLine);
    EXPECT_EQ(l.sVerdict, "Pass") << pcLine;
    EXPECT_GE(l.nSignal, 100);
    EXPECT_GE(l.nDepth, static_cast<int>(BottomDepth()) - 2) << "the strongest echo is the bottom's";
    EXPECT_LE(l.nDepth, static_cast<int>(BottomDepth()) + 1);
    EXPECT_LE(l.nNoise, H_SONARECHO_NOISE_MAX);
  }
  EXPECT_EQ(test_settings::Get(KEY_STTP, 0), 1u << 6) << "the sonar's bit, once";
  V3_TEST_PARAMETERS p{};
  T_INLINETEST_vGetTestParameters(&p);
  EXPECT_EQ(p.u8NumberSonarBeams, 2);
  EXPECT_EQ(p.aBeamData[3].s16TransmitFrequency, 200);
  EXPECT_EQ(p.aBeamData[3].s16RecieverNumber, 1);
  EXPECT_EQ(p.aBeamData[3].s16MaxDepth, 200);
  EXPECT_EQ(p.aBeamData[3].s16NoiseFloor, 15);
  // Pings go on, but the result was told: a tick later nothing more comes.
  EXPECT_EQ(m_lines.Read(0, 1, 1200), "");
  EXPECT_EQ(T_INLINETEST_sStatus().eCurrentTest, TESTING_SONAR);
  // Keys during the sonar test are refused.
  (void)Signalled(SEMA_KEYCLICK_BAD, 1);
  Key(KEYMASK_MENU, KEY_DOWN);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(Ask("#S\r"), "");
}

TEST_F(InlineTestSonar, FailingBeamReportsItsMeasure) {
  H_SONARECHO_SCENE scene;
  scene.bTransducer = FALSE;
  H_SONARDEV_vSetScene(scene);
  StartRun();
  const SONAR_LINE l = RunSonar("#t7,0,200,0,1,100,255,1,200,15,500\r");
  EXPECT_EQ(l.sVerdict, "Fail");
  EXPECT_LT(l.nSignal, 100) << "no transducer, no echo";
  EXPECT_EQ(test_settings::Get(KEY_STTP, 0), 0u);
  V3_TEST_PARAMETERS p{};
  T_INLINETEST_vGetTestParameters(&p);
  EXPECT_EQ(p.u8NumberSonarBeams, 0) << "only beams that passed count";
}

TEST_F(InlineTestSonar, WithoutTimeOutOnePingAndNoLine) {
  StartRun();
  const U32 u32Blocks = H_SONARDEV_u32BlocksRead();
  EXPECT_EQ(Ask("#t7,0,200,0,1,100,255,1,200,15,0\r"), "");
  EXPECT_EQ(m_lines.Read(0, 1, 1500), "");
  EXPECT_EQ(H_SONARDEV_u32BlocksRead(), u32Blocks + 1);
}

// A transfer that fails ends the test as failed; the unit carries on.
TEST_F(InlineTestSonar, FailedTransferIsAFailNotAReset) {
  StartRun();
  H_SONARDEV_vSetFault(SONARDEV_FAULT::ReadFails);
  EXPECT_EQ(RunSonar("#t7,0,200,0,1,100,255,1,200,15,3000\r").sVerdict, "Fail");
  EXPECT_EQ(Ask("#t21,0,200,0,1,20,100\r"), "Fail\n\r");
  H_SONARDEV_vSetFault(SONARDEV_FAULT::Truncated);
  EXPECT_EQ(Ask("#t21,0,200,0,1,20,0\r"), "Fail\n\r");
  EXPECT_TRUE(T_INLINETEST_bRunning());
}

// Beam numbers outside the table, and tuning windows that leave the ping,
// answer NAK and leave the parameters and the running test alone.
TEST_F(InlineTestSonar, OutsideTheTableIsRefused) {
  StartRun();
  EXPECT_EQ(Ask("#t8,3,1\r"), "Paddle Wheel Test --No speed detected\n\r");
  V3_TEST_PARAMETERS before{};
  T_INLINETEST_vGetTestParameters(&before);
  const U32 u32Programs = H_SONARDEV_u32ProgramsWritten();
  for (const char* pc : {"#t7,7,200,0,1,100,255,1,200,15,3000\r", "#t7,-1,200,0,1,100,255,1,200,15,3000\r",
                         "#t21,7,200,0,1,20,100\r", "#t21,0,200,0,1,0,100\r", "#t21,0,200,0,1,256,100\r",
                         "#t21,0,200,0,1,-3,100\r"}) {
    EXPECT_EQ(Ask(pc), "#NAK\n\r") << pc;
  }
  V3_TEST_PARAMETERS after{};
  T_INLINETEST_vGetTestParameters(&after);
  EXPECT_EQ(memcmp(&before, &after, sizeof before), 0);
  EXPECT_EQ(H_SONARDEV_u32ProgramsWritten(), u32Programs);
  EXPECT_EQ(T_INLINETEST_sStatus().eCurrentTest, TESTING_SPEED);
}

TEST_F(InlineTestSonar, TuningShowsTheSamplesAroundADepth) {
  StartRun();
  const int nPosition = static_cast<int>(BottomPeakPosition());
  const std::string s = Ask("#t21,0,200,0,1," + std::to_string(nPosition) + ",100\r");
  const std::regex re("((\\d+), ){9}>> (\\d+) << ((\\d+), ){9}\n\r");
  ASSERT_TRUE(std::regex_match(s, re)) << s;
  int nMax = 0;
  const std::regex reNumber("\\d+");
  for (std::sregex_iterator it(s.begin(), s.end(), reNumber), end; it != end; ++it) {
    const int n = std::stoi(it->str());
    EXPECT_LE(n, 255);
    nMax = std::max(nMax, n);
  }
  EXPECT_GE(nMax, 100) << "the bottom lies in the window";
  // The edges of the ping still fit: position 1 starts at sample 7, 255 ends at 4,089.
  EXPECT_TRUE(std::regex_match(Ask("#t21,0,200,0,1,1,100\r"), re));
  EXPECT_TRUE(std::regex_match(Ask("#t21,0,200,0,1,255,100\r"), re));

  const std::string sMax = Ask("#t21,0,200,0,1,0,99\r");
  ASSERT_TRUE(std::regex_match(sMax, std::regex("\\d+\n\r"))) << sMax;
  EXPECT_GE(std::stoi(sMax), 100);
  V3_TEST_PARAMETERS p{};
  T_INLINETEST_vGetTestParameters(&p);
  EXPECT_EQ(p.aBeamData[0].s16TransmitFrequency, 200);
  EXPECT_EQ(p.aBeamData[0].s16Bandwidth, 1);
}

TEST_F(InlineTestSonar, TuningEndsWithTheOperatorsVerdict) {
  StartRun();
  EXPECT_NE(Ask("#t21,0,200,0,1,0,0\r"), "");
  (void)Signalled(SEMA_KEYCLICK_BAD, 1);
  Key(KEYMASK_ZOOM_IN, KEY_DOWN);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
  Key(KEYMASK_MENU, KEY_UP);  // releases do nothing
  Key(KEYMASK_MENU, KEY_DOWN);
  EXPECT_EQ(m_lines.Read(0, 6), "Pass\n\r");
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(T_INLINETEST_sStatus().eCurrentTest, WAITING_FOR_TEST);
  EXPECT_EQ(test_settings::Get(KEY_STTP, 0), 1u << 20);

  EXPECT_NE(Ask("#t21,0,200,0,1,0,0\r"), "");
  Key(KEYMASK_EXIT, KEY_DOWN);
  EXPECT_EQ(m_lines.Read(0, 6), "Fail\n\r");
  EXPECT_EQ(T_INLINETEST_sStatus().eCurrentTest, WAITING_FOR_TEST);
  EXPECT_EQ(test_settings::Get(KEY_STTP, 0), 1u << 20);
}

}  // namespace
