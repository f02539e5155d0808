// The antenna unit's command frames byte for byte (builders and senders), the
// values each builder refuses, and the readers of the unit's replies, reports
// and sweep packets, including every kind cut one byte short.
#include "radar/u_radar_server.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using BYTES = std::vector<U8>;

BYTES Built(int nLength) {
  if (nLength <= 0) return {};
  return BYTES(U_RADAR_SERVER_pu8OutMsg(), U_RADAR_SERVER_pu8OutMsg() + nLength);
}

struct BUILDER_CASE {
  const char* pcName;
  std::function<int()> fnBuild;
  BYTES expected;
};

TEST(RadarCommandBuilders, EveryFrameByteForByte) {
  const U32 au32Mask[4] = {255, 255, 0x1FF, 0};
  const BUILDER_CASE cases[] = {
      {"serial number", [] { return U_RADAR_SERVER_nSerialNumber(); }, {0x24, 0x4E, 0x11, 0x0D}},
      {"fine tune 255", [] { return U_RADAR_SERVER_nFineTuning(255); }, {0x24, 0x54, 0xFF, 0x0D}},
      {"coarse tune 0", [] { return U_RADAR_SERVER_nCoarseTuning(0); }, {0x24, 0x55, 0x00, 0x0D}},
      {"manual tuning low byte", [] { return U_RADAR_SERVER_nManualTuning(0x122); }, {0x24, 0x41, 0x22, 0x0D}},
      {"gain 200", [] { return U_RADAR_SERVER_nGainAdjustment(200); }, {0x24, 0x47, 0xC8, 0x0D}},
      {"STC 170", [] { return U_RADAR_SERVER_nSTCAdjustment(170); }, {0x24, 0x53, 0xAA, 0x0D}},
      {"auto gain on", [] { return U_RADAR_SERVER_nAutoGain(1); }, {0x24, 0x67, 0x11, 0x0D}},
      {"auto STC/FTC off", [] { return U_RADAR_SERVER_nAutoSTC_FTC(0); }, {0x24, 0x80, 0x00, 0x0D}},
      {"unknown 5", [] { return U_RADAR_SERVER_nUnknown5(7); }, {0x24, 0x63, 0x07, 0x0D}},
      {"auto gain preset 50", [] { return U_RADAR_SERVER_nAutoGainPreset(50); }, {0x26, 0x81, 0x32, 0x0D}},
      {"auto STC preset 0", [] { return U_RADAR_SERVER_nAutoSTCPreset(0); }, {0x26, 0x83, 0x00, 0x0D}},
      {"manual STC preset", [] { return U_RADAR_SERVER_nManualSTCPreset(99); }, {0x26, 0x84, 0x63, 0x0D}},
      {"STC curve 8", [] { return U_RADAR_SERVER_nSTCCurvePreset(8); }, {0x26, 0x88, 0x08, 0x0D}},
      {"main bang 221", [] { return U_RADAR_SERVER_nMainBangSuppression(221); }, {0x26, 0x86, 0xDD, 0x0D}},
      {"trigger delay 166", [] { return U_RADAR_SERVER_nTriggerDelay(166); }, {0x26, 0x44, 0xA6, 0x0D}},
      {"heading line 0x3FF", [] { return U_RADAR_SERVER_nHeadingLineAdjustment(0x3FF); },
       {0x26, 0x30, 0x03, 0xFF, 0x0D}},
      {"park 256", [] { return U_RADAR_SERVER_nParkPosition(256); }, {0x26, 0xAA, 0x01, 0x00, 0x0D}},
      {"sector 100..200", [] { return U_RADAR_SERVER_nSectorTransmissionOff(100, 200); },
       {0x26, 0x9C, 0x00, 0x64, 0x00, 0xC8, 0x0D}},
      {"IR 2", [] { return U_RADAR_SERVER_nInterferenceRejection(2); }, {0x26, 0x49, 0x02, 0x0D}},
      {"FTC 136", [] { return U_RADAR_SERVER_nFTCAdjustment(136); }, {0x26, 0x46, 0x88, 0x0D}},
      {"range id 0, 88896 m", [] { return U_RADAR_SERVER_nOperationRange(0, 88896); }, {0x26, 0x21, 0x5B, 0x40, 0x0D}},
      {"range id 1, 231 m", [] { return U_RADAR_SERVER_nOperationRange(1, 231); }, {0x26, 0x24, 0x00, 0xE7, 0x0D}},
      {"range id 2, 0x3FFFF m", [] { return U_RADAR_SERVER_nOperationRange(2, 0x3FFFF); },
       {0x26, 0x2B, 0xFF, 0xFF, 0x0D}},
      {"auto tuning", [] { return U_RADAR_SERVER_nAutoTuning(); }, {0x26, 0x4D, 0x00, 0x0D}},
      {"EXP on", [] { return U_RADAR_SERVER_nEXPOnOff(1); }, {0x26, 0x45, 0x11, 0x0D}},
      {"direction mode", [] { return U_RADAR_SERVER_nDirectionMode(0x48); }, {0x26, 0x52, 0x48, 0x0D}},
      {"bearing 513", [] { return U_RADAR_SERVER_nBearing(513); }, {0x26, 0x10, 0x02, 0x01, 0x0D}},
      {"trails", [] { return U_RADAR_SERVER_nTrailSetting(3); }, {0x26, 0x73, 0x03, 0x0D}},
      {"broadcast off", [] { return U_RADAR_SERVER_nBroadcastSetting(0); }, {0x26, 0xFF, 0x00, 0x0D}},
      {"resolution 1024", [] { return U_RADAR_SERVER_nSweepResolution(1024); }, {0x26, 0xA0, 0x04, 0x00, 0x0D}},
      {"sweeps per turn 4096", [] { return U_RADAR_SERVER_nSweepsPerRotation(4096); },
       {0x26, 0xA1, 0x10, 0x00, 0x0D}},
      {"video level 2", [] { return U_RADAR_SERVER_nVideoLevel(2); }, {0x26, 0xA2, 0x02, 0x0D}},
      {"sweeps per packet 8", [] { return U_RADAR_SERVER_nSweepsPerPacket(8); }, {0x26, 0xA3, 0x08, 0x0D}},
      {"transfer mode 0x11", [] { return U_RADAR_SERVER_nTransferMode(0x11); }, {0x26, 0x69, 0x11, 0x0D}},
      {"image width 240", [] { return U_RADAR_SERVER_nRadarImageSizeX(240); }, {0x26, 0x78, 0x00, 0xF0, 0x0D}},
      {"image height 480", [] { return U_RADAR_SERVER_nRadarImageSizeY(480); }, {0x26, 0x79, 0x01, 0xE0, 0x0D}},
      {"pulse width 1", [] { return U_RADAR_SERVER_nPulseWidth(1); }, {0x26, 0xA4, 0x01, 0x0D}},
      {"rotation speed 1", [] { return U_RADAR_SERVER_nAntennaRotationSpeed(1); }, {0x26, 0xA5, 0x01, 0x0D}},
      {"demo mode", [] { return U_RADAR_SERVER_nDemoMode(0); }, {0x26, 0xAC, 0x00, 0x0D}},
      {"unknown 1", [] { return U_RADAR_SERVER_nUnknown1(6); }, {0x26, 0xB8, 0x06, 0x0D}},
      {"unknown 3", [] { return U_RADAR_SERVER_nUnknown3(0x1234); }, {0x26, 0x58, 0x12, 0x34, 0x0D}},
      {"unknown 4", [] { return U_RADAR_SERVER_nUnknown4(0xABCD); }, {0x26, 0x59, 0xAB, 0xCD, 0x0D}},
      {"default 0x62", [] { return U_RADAR_SERVER_nDefaultUnknown_62(); }, {0x26, 0x62, 0x00, 0x0D}},
      {"default 0x9B", [] { return U_RADAR_SERVER_nDefaultUnknown_9b(); }, {0x26, 0x9B, 0x00, 0x00, 0x0D}},
      {"subnet mask, low bytes", [&] { return U_RADAR_SERVER_nSubnetMaskSetting(au32Mask); },
       {0x26, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x0D}},
      {"auto tune done echo", [] { return U_RADAR_SERVER_nAutoTuneDoneResp(0x33); }, {0x23, 0x41, 0x33, 0x0D}},
  };
  for (const BUILDER_CASE& c : cases) {
    SCOPED_TRACE(c.pcName);
    const int n = c.fnBuild();
    EXPECT_EQ(Built(n), c.expected);
    // The NUL after the frame is written but never counted.
    EXPECT_EQ(U_RADAR_SERVER_pu8OutMsg()[n], 0);
  }
}

TEST(RadarCommandBuilders, RefusedValuesWriteNothing) {
  const std::pair<const char*, std::function<int()>> cases[] = {
      {"gain 256", [] { return U_RADAR_SERVER_nGainAdjustment(256); }},
      {"gain -1", [] { return U_RADAR_SERVER_nGainAdjustment(-1); }},
      {"STC 256", [] { return U_RADAR_SERVER_nSTCAdjustment(256); }},
      {"fine tune 256", [] { return U_RADAR_SERVER_nFineTuning(256); }},
      {"coarse tune 300", [] { return U_RADAR_SERVER_nCoarseTuning(300); }},
      {"auto gain preset 51", [] { return U_RADAR_SERVER_nAutoGainPreset(51); }},
      {"auto STC preset 51", [] { return U_RADAR_SERVER_nAutoSTCPreset(51); }},
      {"STC curve 9", [] { return U_RADAR_SERVER_nSTCCurvePreset(9); }},
      {"FTC 137", [] { return U_RADAR_SERVER_nFTCAdjustment(137); }},
      {"range id 3", [] { return U_RADAR_SERVER_nOperationRange(3, 231); }},
      {"range beyond 18 bits", [] { return U_RADAR_SERVER_nOperationRange(0, 0x40000); }},
      {"negative range", [] { return U_RADAR_SERVER_nOperationRange(0, -1); }},
      {"resolution 300", [] { return U_RADAR_SERVER_nSweepResolution(300); }},
      {"sweeps per turn 1000", [] { return U_RADAR_SERVER_nSweepsPerRotation(1000); }},
      {"video level 3", [] { return U_RADAR_SERVER_nVideoLevel(3); }},
      {"sweeps per packet 6", [] { return U_RADAR_SERVER_nSweepsPerPacket(6); }},
      {"transfer mode 0x33", [] { return U_RADAR_SERVER_nTransferMode(0x33); }},
      {"image width 300", [] { return U_RADAR_SERVER_nRadarImageSizeX(300); }},
      {"image height 0", [] { return U_RADAR_SERVER_nRadarImageSizeY(0); }},
      {"pulse width 2", [] { return U_RADAR_SERVER_nPulseWidth(2); }},
      {"rotation speed 2", [] { return U_RADAR_SERVER_nAntennaRotationSpeed(2); }},
      {"no subnet mask", [] { return U_RADAR_SERVER_nSubnetMaskSetting(nullptr); }},
  };
  for (const auto& [pcName, fnBuild] : cases) {
    SCOPED_TRACE(pcName);
    ASSERT_EQ(U_RADAR_SERVER_nBearing(0x5A5A), 5);
    const BYTES before = Built(5);
    EXPECT_EQ(fnBuild(), 0);
    EXPECT_EQ(Built(5), before) << "a refused value left the buffer changed";
  }
}

TEST(RadarCommandBuilders, RangeToIndexIsAnExactMatch) {
  const std::pair<float, U32> cases[] = {{0.125f, 0}, {0.75f, 3}, {36.0f, 15}, {48.0f, 16},
                                         {5.0f, 17},  {0.0f, 17}, {48.01f, 17}, {64.0f, 17}};
  for (const auto& [fRange, u32Idx] : cases) EXPECT_EQ(U_RADAR_SERVER_u32ConvertRangeToIdx(fRange), u32Idx) << fRange;
  // Every table range fits the frame's 18 bits and gives code 0x20 or 0x21.
  for (U32 i = 0; i < RADAR_NUM_OP_RANGES; ++i) {
    const S32 s32Metres = U_RADAR_SERVER_aOpRangeValues()[i];
    ASSERT_EQ(U_RADAR_SERVER_nOperationRange(0, s32Metres), 5);
    RADAR_COMMAND cmd;
    ASSERT_TRUE(U_RADAR_SERVER_bReadCommand(Built(5), &cmd));
    U32 u32Id = 9, u32Metres = 0;
    ASSERT_TRUE(U_RADAR_SERVER_bReadOperationRange(cmd, &u32Id, &u32Metres));
    EXPECT_EQ(u32Id, 0u);
    EXPECT_EQ(u32Metres, static_cast<U32>(s32Metres));
    EXPECT_TRUE(cmd.u8Code == 0x20 || cmd.u8Code == 0x21) << i;
  }
}

// ---- senders ----

std::vector<BYTES> s_aSent;
bool s_bAccept = true;

BOOLEAN bRecord(const U8* pu8, U32 u32Length) {
  s_aSent.emplace_back(pu8, pu8 + u32Length);
  return s_bAccept ? TRUE : FALSE;
}

class RadarCommandSenders : public ::testing::Test {
 protected:
  void SetUp() override {
    s_aSent.clear();
    s_bAccept = true;
    U_RADAR_SERVER_vSetSendHook(bRecord);
  }
  void TearDown() override { U_RADAR_SERVER_vSetSendHook(nullptr); }
};

struct SENDER_CASE {
  const char* pcName;
  std::function<void()> fnSend;
  std::vector<BYTES> expected;
};

TEST_F(RadarCommandSenders, EverySenderSendsItsFramesInOrder) {
  const SENDER_CASE cases[] = {
      {"gain 200", [] { U_RADAR_SERVER_vOnSetGain(200); }, {{0x24, 0x47, 0xC8, 0x0D}}},
      {"gain 256", [] { U_RADAR_SERVER_vOnSetGain(256); }, {}},
      {"STC 175", [] { U_RADAR_SERVER_vOnSetSTC(175); }, {{0x24, 0x53, 0xAF, 0x0D}}},
      {"range index 16", [] { U_RADAR_SERVER_vOnSetOpRange(16); }, {{0x26, 0x21, 0x5B, 0x40, 0x0D}}},
      {"range index 0", [] { U_RADAR_SERVER_vOnSetOpRange(0); }, {{0x26, 0x20, 0x00, 0xE7, 0x0D}}},
      {"range index 17", [] { U_RADAR_SERVER_vOnSetOpRange(17); }, {}},
      {"FTC level 3", [] { U_RADAR_SERVER_vOnSetFTC(3); }, {{0x26, 0x46, 0x33, 0x0D}}},
      {"FTC level 8", [] { U_RADAR_SERVER_vOnSetFTC(8); }, {{0x26, 0x46, 0x88, 0x0D}}},
      {"FTC level 9", [] { U_RADAR_SERVER_vOnSetFTC(9); }, {{0x26, 0x46, 0x00, 0x0D}}},
      {"FTC level 0", [] { U_RADAR_SERVER_vOnSetFTC(0); }, {{0x26, 0x46, 0x00, 0x0D}}},
      {"sector, offset 1024", [] { U_RADAR_SERVER_vOnSectorTransmissionOff(100, 200, 1024); },
       {{0x26, 0x9C, 0x00, 100, 0x00, 200, 0x0D}}},
      {"sector, offset 1000", [] { U_RADAR_SERVER_vOnSectorTransmissionOff(100, 200, 1000); },
       {{0x26, 0x9C, 0x00, 52, 0x00, 152, 0x0D}}},
      {"sector, offset -10 wraps below 0", [] { U_RADAR_SERVER_vOnSectorTransmissionOff(5, 1023, static_cast<U32>(-10)); },
       {{0x26, 0x9C, 0x03, 0xF1, 0x03, 0xEB, 0x0D}}},
      {"fine tune", [] { U_RADAR_SERVER_vOnFineTuneSet(12); }, {{0x24, 0x54, 12, 0x0D}}},
      {"coarse tune", [] { U_RADAR_SERVER_vOnCoarseTuneSet(34); }, {{0x24, 0x55, 34, 0x0D}}},
      {"manual tune start", [] { U_RADAR_SERVER_vManualTuneStart(); }, {{0x24, 0x41, 0x00, 0x0D}}},
      {"manual tune end", [] { U_RADAR_SERVER_vOnManualTuneEnd(); }, {{0x24, 0x41, 0x22, 0x0D}}},
      {"auto gain off", [] { U_RADAR_SERVER_vOnAutoGain(); }, {{0x24, 0x67, 0x00, 0x0D}}},
      {"auto STC/FTC off", [] { U_RADAR_SERVER_vOnAutoSTC_FTC(); }, {{0x24, 0x80, 0x00, 0x0D}}},
      {"auto gain preset", [] { U_RADAR_SERVER_vOnAutoGainPreset(); }, {{0x26, 0x81, 11, 0x0D}}},
      {"manual gain preset", [] { U_RADAR_SERVER_vOnManualGainPreset(); }, {{0x26, 0x82, 11, 0x0D}}},
      {"auto STC preset", [] { U_RADAR_SERVER_vOnAutoSTCPreset(); }, {{0x26, 0x83, 0, 0x0D}}},
      {"manual STC preset", [] { U_RADAR_SERVER_vOnManualSTCPreset(); }, {{0x26, 0x84, 0, 0x0D}}},
      {"harbour STC preset", [] { U_RADAR_SERVER_vOnHarborSTCPreset(); }, {{0x26, 0x87, 0, 0x0D}}},
      {"STC curve preset", [] { U_RADAR_SERVER_vOnSTCCurvePreset(); }, {{0x26, 0x88, 4, 0x0D}}},
      {"main bang", [] { U_RADAR_SERVER_vOnMainBangSuppression(221); }, {{0x26, 0x86, 221, 0x0D}}},
      {"trigger delay", [] { U_RADAR_SERVER_vOnTriggerDelay(166); }, {{0x26, 0x44, 166, 0x0D}}},
      {"heading line", [] { U_RADAR_SERVER_vOnHeadingLineAdjustment(24); }, {{0x26, 0x30, 0, 24, 0x0D}}},
      {"park 256", [] { U_RADAR_SERVER_vOnParkPosition(256); }, {{0x26, 0xAA, 1, 0, 0x0D}}},
      {"IR", [] { U_RADAR_SERVER_vOnSetIR(2); }, {{0x26, 0x49, 2, 0x0D}}},
      {"EXP off", [] { U_RADAR_SERVER_vOnEXPOnOff(); }, {{0x26, 0x45, 0, 0x0D}}},
      {"direction mode", [] { U_RADAR_SERVER_vOnDirectionMode(); }, {{0x26, 0x52, 0x48, 0x0D}}},
      {"bearing", [] { U_RADAR_SERVER_vOnBearing(); }, {{0x26, 0x10, 0, 0, 0x0D}}},
      {"trails", [] { U_RADAR_SERVER_vOnTrailSetting(); }, {{0x26, 0x73, 0, 0x0D}}},
      {"broadcast off", [] { U_RADAR_SERVER_vOnBroadcastSetting(); }, {{0x26, 0xFF, 0, 0x0D}}},
      {"radar data 512/1024/4/4", [] { U_RADAR_SERVER_vOnRadarData(512, 1024, 4, 4); },
       {{0x26, 0xA0, 0x02, 0x00, 0x0D}, {0x26, 0xA1, 0x04, 0x00, 0x0D}, {0x26, 0xA2, 4, 0x0D}, {0x26, 0xA3, 4, 0x0D}}},
      {"radar data, resolution 300 skipped", [] { U_RADAR_SERVER_vOnRadarData(300, 1024, 4, 4); },
       {{0x26, 0xA1, 0x04, 0x00, 0x0D}, {0x26, 0xA2, 4, 0x0D}, {0x26, 0xA3, 4, 0x0D}}},
      {"transfer mode", [] { U_RADAR_SERVER_vOnSetTransferMode(0x22); }, {{0x26, 0x69, 0x22, 0x0D}}},
      {"image size 480", [] { U_RADAR_SERVER_vOnSetImageSize(480); },
       {{0x26, 0x78, 0x01, 0xE0, 0x0D}, {0x26, 0x79, 0x01, 0xE0, 0x0D}}},
      {"pulse width", [] { U_RADAR_SERVER_vOnSetPulseWidth(0); }, {{0x26, 0xA4, 0, 0x0D}}},
      {"pulse width 2", [] { U_RADAR_SERVER_vOnSetPulseWidth(2); }, {}},
      {"rotation speed", [] { U_RADAR_SERVER_vOnAntennaRotationSpeed(0); }, {{0x26, 0xA5, 0, 0x0D}}},
      {"demo mode", [] { U_RADAR_SERVER_vOnDemoMode(); }, {{0x26, 0xAC, 0, 0x0D}}},
      {"unknown 1", [] { U_RADAR_SERVER_vOnUnknown1(); }, {{0x26, 0xB8, 6, 0x0D}}},
      {"default 0x62", [] { U_RADAR_SERVER_vOnDefaultUnknown_62(); }, {{0x26, 0x62, 0, 0x0D}}},
      {"default 0x9B", [] { U_RADAR_SERVER_vOnDefaultUnknown_9b(); }, {{0x26, 0x9B, 0, 0, 0x0D}}},
      {"default 0xFB", [] { U_RADAR_SERVER_vOnDefaultUnknown_fb(); }, {{0x26, 0xFB, 0, 0x0D}}},
      {"default 0xFC", [] { U_RADAR_SERVER_vOnDefaultUnknown_fc(); }, {{0x26, 0xFC, 1, 0x0D}}},
      {"start transmission", [] { U_RADAR_SERVER_vStartTransmission(); }, {{0x26, 0x74, 0x11, 0x0D}}},
      {"start transmission (on)", [] { U_RADAR_SERVER_vOnStartTransmission(); }, {{0x26, 0x74, 0x11, 0x0D}}},
      {"stop transmission", [] { (void)U_RADAR_SERVER_bStopTransmission(); }, {{0x26, 0x74, 0x00, 0x0D}}},
      {"auto tune start", [] { (void)U_RADAR_SERVER_bAutoTuneStart(); }, {{0x26, 0x4D, 0x00, 0x0D}}},
      {"heartbeat", [] { U_RADAR_SERVER_vSendHeartBeat(); }, {{0x26, 0xAB, 0x11, 0x0D}}},
      {"status request", [] { U_RADAR_SERVER_vSendReadStatusMessage(); }, {{0x26, 0x9A, 0x11, 0x0D}}},
      {"status request (on)", [] { U_RADAR_SERVER_vOnStatusRequest(); }, {{0x26, 0x9A, 0x11, 0x0D}}},
      {"IP request", [] { U_RADAR_SERVER_vOnIPRequest(); }, {{0x26, 0xA9, 0x11, 0x0D}}},
      {"preset values request", [] { U_RADAR_SERVER_vPresetValuesRequest(); },
       {{0x26, 0xA9, 0x11, 0x0D},
        {0x26, 0xFD, 0x11, 0x0D},
        {0x26, 0xA7, 0x11, 0x0D},
        {0x26, 0x72, 0xFF, 0x0D},
        {0x24, 0x4E, 0x11, 0x0D}}},
      {"preset values request (on)", [] { U_RADAR_SERVER_vOnPresetValuesRequest(); },
       {{0x26, 0xA9, 0x11, 0x0D},
        {0x26, 0xFD, 0x11, 0x0D},
        {0x26, 0xA7, 0x11, 0x0D},
        {0x26, 0x72, 0xFF, 0x0D},
        {0x24, 0x4E, 0x11, 0x0D}}},
      {"warm-up acknowledgement", [] { U_RADAR_SERVER_vWarmupACK(); }, {{0x23, 0x61, 0x11, 0x0D}}},
      {"auto tune done echoes byte 2", [] { U_RADAR_SERVER_vAutoTuneDone(BYTES{0x24, 0x41, 0x33}); },
       {{0x23, 0x41, 0x33, 0x0D}}},
      {"auto tune done, report cut short", [] { U_RADAR_SERVER_vAutoTuneDone(BYTES{0x24, 0x41}); }, {}},
      {"timed transmission timer", [] { U_RADAR_SERVER_vOnTimedTransmissionTimer(); }, {}},
  };
  for (const SENDER_CASE& c : cases) {
    SCOPED_TRACE(c.pcName);
    s_aSent.clear();
    c.fnSend();
    EXPECT_EQ(s_aSent, c.expected);
  }
}

TEST_F(RadarCommandSenders, RefusedValueAndRefusedSendAreLoggedNotRetried) {
  struct CASE {
    const char* pcName;
    bool bAccept;
    std::function<void()> fnSend;
    size_t nSent;
    const char* pcLog;
  };
  const CASE cases[] = {
      {"gain 256 sends nothing", true, [] { U_RADAR_SERVER_vOnSetGain(256); }, 0, "vOnSetGain UDP Send failed"},
      {"transfer mode 5 sends nothing", true, [] { U_RADAR_SERVER_vOnSetTransferMode(5); }, 0,
       "vOnSetupStartTransmission UDP Send failed"},
      {"refused heartbeat", false, [] { U_RADAR_SERVER_vSendHeartBeat(); }, 1, "vSendHeartBeat UDP Send failed"},
      {"refused park position", false, [] { U_RADAR_SERVER_vOnParkPosition(3); }, 1,
       "Antenna Park Position UDP Send failed"},
      {"refused model request", false, [] { U_RADAR_SERVER_vPresetValuesRequest(); }, 5,
       "vOnPresetValuesRequest::ModelCode UDP Send failed"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.pcName);
    s_aSent.clear();
    s_bAccept = c.bAccept;
    testing::internal::CaptureStdout();
    c.fnSend();
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s_aSent.size(), c.nSent);
    EXPECT_NE(sLog.find(c.pcLog), std::string::npos) << sLog;
  }
  s_bAccept = false;
  EXPECT_FALSE(U_RADAR_SERVER_bStopTransmission());
  EXPECT_FALSE(U_RADAR_SERVER_bAutoTuneStart());
  s_bAccept = true;
  EXPECT_TRUE(U_RADAR_SERVER_bStopTransmission());
  EXPECT_EQ(U_RADAR_SERVER_u32MsgLength(), 4u);
  U_RADAR_SERVER_vOnSetGain(256);
  EXPECT_EQ(U_RADAR_SERVER_u32MsgLength(), 0u) << "a refused value keeps no length to send";
  EXPECT_FALSE(U_RADAR_SERVER_bSendMessageToRadar());
}

// ---- replies ----

BYTES Status67(U8 u8Flags) {
  RADAR_STATUS_REPLY s{};
  s.u8Flags = u8Flags;
  s.u8SystemErrors = 0x12;
  s.u8ImageErrors = 0x05;
  s.u16HeadingLine = 0x3FF;
  s.au8RangeId[0] = 16;
  s.au8Gain[1] = 200;
  s.u16ParkPosition = 256;
  BYTES d(RADAR_STATUS_REPLY_SIZE);
  EXPECT_EQ(U_RADAR_SERVER_u32WriteStatusReply(s, d), RADAR_STATUS_REPLY_SIZE);
  return d;
}

BYTES Sweep(U8 u8Sweeps, U16 u16Samples, U16 u16PerTurn, U16 u16First, size_t nExtra) {
  BYTES d(RADAR_SWEEP_HEADER_SIZE + u8Sweeps * (u16Samples >> 1) + nExtra, 0x5A);
  const RADAR_SWEEP_HEADER h{3, u8Sweeps, u16Samples, u16PerTurn, u16First};
  EXPECT_EQ(U_RADAR_SERVER_u32WriteSweepHeader(h, d), RADAR_SWEEP_HEADER_SIZE);
  return d;
}

BYTES Cut(BYTES d) {
  d.pop_back();
  return d;
}

TEST(RadarReplies, EachKindReadWithItsFields) {
  struct CASE {
    const char* pcName;
    BYTES datagram;
    RADAR_REPLY eKind;
    std::function<void(const RADAR_REPLY_FIELDS&)> fnCheck;
  };
  const CASE cases[] = {
      {"manual tune ended", {0x23, 0x41, 0x22}, RADAR_REPLY::TUNE_END, nullptr},
      {"# A other byte", {0x23, 0x41, 0x21}, RADAR_REPLY::IGNORED, nullptr},
      {"model 10", {0x23, 0x72, 10}, RADAR_REPLY::MODEL, [](auto& f) { EXPECT_EQ(f.u8Value, 10); }},
      {"transmitting", {0x23, 0x74, 0x11}, RADAR_REPLY::TRANSMISSION, [](auto& f) { EXPECT_EQ(f.u8Value, 0x11); }},
      {"sector", {0x23, 0x9C, 0x01, 0x02, 0x03, 0xFF}, RADAR_REPLY::SECTOR,
       [](auto& f) {
         EXPECT_EQ(f.u16Start, 0x102);
         EXPECT_EQ(f.u16End, 0x3FF);
       }},
      {"address", {0x23, 0xA9, 10, 9, 1, 7}, RADAR_REPLY::IP_ADDRESS,
       [](auto& f) { EXPECT_EQ(BYTES(f.au8Octets, f.au8Octets + 4), (BYTES{10, 9, 1, 7})); }},
      {"mask", {0x23, 0xFD, 255, 255, 255, 0}, RADAR_REPLY::SUBNET_MASK,
       [](auto& f) { EXPECT_EQ(f.au8Octets[3], 0); }},
      {"heartbeat", {0x23, 0xAB}, RADAR_REPLY::HEARTBEAT, nullptr},
      {"status", Status67(RADAR_STATUS_STANDBY), RADAR_REPLY::STATUS,
       [](auto& f) {
         EXPECT_EQ(f.Status.u8Flags, RADAR_STATUS_STANDBY);
         EXPECT_EQ(f.Status.u8SystemErrors, 0x12);
         EXPECT_EQ(f.Status.u8ImageErrors, 0x05);
         EXPECT_EQ(f.Status.u16HeadingLine, 0x3FF);
         EXPECT_EQ(f.Status.au8RangeId[0], 16);
         EXPECT_EQ(f.Status.au8Gain[1], 200);
         EXPECT_EQ(f.Status.u16ParkPosition, 256);
       }},
      {"other # code", {0x23, 0x55, 0x00}, RADAR_REPLY::IGNORED, nullptr},
      {"$ warm-up 30 s", {0x24, 0x61, 30}, RADAR_REPLY::WARMUP, [](auto& f) { EXPECT_EQ(f.u8Value, 30); }},
      {"& warm-up done", {0x26, 0x61, 0x11}, RADAR_REPLY::WARMUP, [](auto& f) { EXPECT_EQ(f.u8Value, 0x11); }},
      {"error letter", {0x24, 0x65, 'R'}, RADAR_REPLY::ERROR, [](auto& f) { EXPECT_EQ(f.u8Value, 'R'); }},
      {"auto tune done", {0x26, 0x41, 0x33}, RADAR_REPLY::AUTO_TUNE_DONE, nullptr},
      {"$ A other byte", {0x26, 0x41, 0x34}, RADAR_REPLY::IGNORED, nullptr},
      {"other $ code", {0x24, 0x47, 0x10}, RADAR_REPLY::IGNORED, nullptr},
      {"sweep packet of 1,068 bytes", Sweep(4, 512, 1024, 8, 0), RADAR_REPLY::SWEEP,
       [](auto& f) {
         EXPECT_EQ(f.Sweep.u8ImageErrors, 3);
         EXPECT_EQ(f.Sweep.u8Sweeps, 4);
         EXPECT_EQ(f.Sweep.u16Samples, 512);
         EXPECT_EQ(f.Sweep.u16SweepsPerRotation, 1024);
         EXPECT_EQ(f.Sweep.u16FirstSweep, 8);
         EXPECT_EQ(U_RADAR_SERVER_u32SweepPacketLength(f.Sweep), 1068u);
       }},
      {"sweep packet with trailing bytes", Sweep(2, 256, 2048, 0, 10), RADAR_REPLY::SWEEP, nullptr},
      {"sweeps beyond the datagram", Cut(Sweep(4, 512, 1024, 0, 0)), RADAR_REPLY::BAD_SWEEP, nullptr},
      {"sweeps beyond MSG_RADAR_DATA", Sweep(255, 1024, 4096, 0, 0), RADAR_REPLY::BAD_SWEEP, nullptr},
      {"a turn of no sweeps", Sweep(4, 512, 0, 0, 0), RADAR_REPLY::BAD_SWEEP, nullptr},
      {"other lead", {0x40, 0x74, 0x11}, RADAR_REPLY::IGNORED, nullptr},
      {"empty", {}, RADAR_REPLY::IGNORED, nullptr},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.pcName);
    RADAR_REPLY_FIELDS f{};
    EXPECT_EQ(U_RADAR_SERVER_eReadReply(c.datagram, &f), c.eKind);
    if (c.fnCheck) c.fnCheck(f);
  }
}

TEST(RadarReplies, EveryKindOneByteShortIsRefused) {
  const BYTES whole[] = {
      {0x23, 0x41, 0x22}, {0x23, 0x72, 10},      {0x23, 0x74, 0x11}, Status67(0), {0x23, 0x9C, 0, 1, 0, 2},
      {0x23, 0xA9, 1, 2, 3, 4}, {0x23, 0xFD, 1, 2, 3, 4}, {0x23, 0xAB},       {0x24, 0x61, 5}, {0x26, 0x65, 'r'},
      {0x24, 0x41, 0x33}, Sweep(4, 512, 1024, 0, 0),
  };
  for (const BYTES& d : whole) {
    SCOPED_TRACE(testing::Message() << "lead " << int(d[0]) << " code " << int(d[1]) << " length " << d.size());
    RADAR_REPLY_FIELDS f{};
    EXPECT_NE(U_RADAR_SERVER_eReadReply(d, &f), RADAR_REPLY::TOO_SHORT);
    const RADAR_REPLY e = U_RADAR_SERVER_eReadReply(Cut(d), &f);
    EXPECT_TRUE(e == RADAR_REPLY::TOO_SHORT || e == RADAR_REPLY::BAD_SWEEP) << static_cast<int>(e);
  }
  RADAR_REPLY_FIELDS f{};
  EXPECT_EQ(U_RADAR_SERVER_eReadReply(BYTES(43, 0x7B), &f), RADAR_REPLY::TOO_SHORT);
  EXPECT_EQ(U_RADAR_SERVER_eReadReply(BYTES{0x23}, &f), RADAR_REPLY::TOO_SHORT);
}

TEST(RadarReplies, ErrorLettersSetTheirBits) {
  struct CASE {
    U8 u8Letter;
    BOOLEAN bKnown, bImage;
    U32 u32Bit;
  };
  const CASE cases[] = {{'r', TRUE, FALSE, 0}, {'R', TRUE, FALSE, 1}, {'D', TRUE, FALSE, 4}, {'A', TRUE, TRUE, 0},
                        {'S', TRUE, TRUE, 1},  {'T', TRUE, TRUE, 2},  {'s', TRUE, TRUE, 3},  {'x', FALSE, FALSE, 0},
                        {'d', FALSE, FALSE, 0}};
  for (const CASE& c : cases) {
    BOOLEAN bImage = 9;
    U32 u32Bit = 99;
    EXPECT_EQ(U_RADAR_SERVER_bErrorBit(c.u8Letter, &bImage, &u32Bit), c.bKnown) << c.u8Letter;
    if (c.bKnown) {
      EXPECT_EQ(bImage, c.bImage) << c.u8Letter;
      EXPECT_EQ(u32Bit, c.u32Bit) << c.u8Letter;
    }
  }
  EXPECT_STREQ(U_RADAR_SERVER_pcRangeIdText(0), "0.125nm");
  EXPECT_STREQ(U_RADAR_SERVER_pcRangeIdText(19), "96nm");
  EXPECT_STREQ(U_RADAR_SERVER_pcRangeIdText(20), "?");
}

TEST(RadarReplies, CommandFramesReadAsTheUnitReadsThem) {
  RADAR_COMMAND cmd{};
  U32 u32Start = 0, u32End = 0;
  ASSERT_EQ(U_RADAR_SERVER_nSectorTransmissionOff(52, 1023), 7);
  ASSERT_TRUE(U_RADAR_SERVER_bReadCommand(Built(7), &cmd));
  ASSERT_TRUE(U_RADAR_SERVER_bReadSector(cmd, &u32Start, &u32End));
  EXPECT_EQ(u32Start, 52u);
  EXPECT_EQ(u32End, 1023u);
  ASSERT_EQ(U_RADAR_SERVER_nSweepResolution(256), 5);
  ASSERT_TRUE(U_RADAR_SERVER_bReadCommand(Built(5), &cmd));
  EXPECT_EQ(cmd.u8Code, RADAR_CMD_SWEEP_RESOLUTION);
  EXPECT_EQ(cmd.u32Value, 256u);
  EXPECT_FALSE(U_RADAR_SERVER_bReadSector(cmd, &u32Start, &u32End));
  U32 u32Id = 0, u32Metres = 0;
  EXPECT_FALSE(U_RADAR_SERVER_bReadOperationRange(cmd, &u32Id, &u32Metres));
  const BYTES bad[] = {{0x26, 0x74, 0x11}, {0x26, 0x74, 0x11, 0x0A}, {0x41, 0x74, 0x11, 0x0D},
                       {0x26, 0x74, 0x11, 0x00, 0x00, 0x0D}, {}};
  for (const BYTES& d : bad) EXPECT_FALSE(U_RADAR_SERVER_bReadCommand(d, &cmd)) << d.size();
}

}  // namespace
