// The radar master's sharing: client registration and its list, the 54
// settings a new client gets, client changes (only radar keys, in range),
// mirroring and the multicast of antenna datagrams, driven through the GMSG
// handlers with what would go to the clients recorded.
#include "radar/t_radar_share.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "generated/keys/g_keys_radar.h"
#include "network/u_networkdest.h"
#include "radar/t_radar_server.h"
#include "radar/t_radar_server_int.h"
#include "radar_antenna.h"
#include "radar_share_record.h"
#include "runtime/system_state.h"
#include "test_settings.h"

namespace {

using radar_share_record::Address;
using radar_share_record::Ip;
using radar_share_record::RECORD;
using namespace test_settings;

U32 Bits(float f) {
  U32 u32 = 0;
  memcpy(&u32, &f, sizeof u32);
  return u32;
}

struct RadarShare : ::testing::Test {
  void SetUp() override {
    radar_antenna::RECORDER::Install();
    RECORD::Install();
    g_sRadarServer.u32SystemState = STATE_NORMAL_RUN;
    T_RADAR_SERVER_vSetDefaults(FALSE);
  }
  void TearDown() override {
    T_RADAR_SERVER_vResetState();
    U_RADAR_SERVER_vSetSendHook(nullptr);
  }

  // A RADAR_REQUEST_DATA as the GMSG layer hands it over, from the address.
  static void Request(const char* pcFrom, U32 u32Flag, U32 u32Mac) {
    RADAR_REQUEST_DATA r{u32Flag, u32Mac};
    GMSG_INFO info{};
    info.Header.SrcAddress = Address(pcFrom, RADAR_CLIENT_TCP_PORT);
    info.Connection.u32Address = Ip(pcFrom);
    info.pStructMsg = &r;
    EXPECT_TRUE(T_RADAR_SERVER_bHandleNewRegisterRequest(M_RADAR_SERVER_TCP, &info, nullptr, nullptr));
  }
  static void Change(FOURCHARID id, U32 u32Bits) {
    RADAR_SETTING_CHANGE c{};
    c.Cmd = CMD_ID_RADAR_SETTING_CHANGE;
    c.FourCharId = id;
    c.dbValue.u32Val = u32Bits;
    c.bValid = TRUE;
    GMSG_INFO info{};
    info.Header.SrcAddress = Address("10.0.0.7", RADAR_CLIENT_TCP_PORT);
    info.pStructMsg = &c;
    EXPECT_TRUE(T_RADAR_SERVER_bHandleSettingChange(M_RADAR_SERVER_TCP, &info, nullptr, nullptr));
  }
  static std::vector<FOURCHARID> Keys(const std::vector<radar_share_record::SETTING>& v) {
    std::vector<FOURCHARID> ids;
    for (const auto& s : v) ids.push_back(s.id);
    return ids;
  }
};

TEST_F(RadarShare, RegistrationSendsTheFiftyFourSettingsInOrderWithTheMastersValues) {
  RADAR_SERVER_STATE& s = g_sRadarServer;
  s.eRadarState = RADAR_STATE_READY;
  s.u32ModelCode = 10;
  s.bTransmissionOn = TRUE;
  s.fParkDegree = 90.0f;
  s.fRangeInNM = 1.5f;
  s.u32RangeIdx = 5;
  s.u32Gain = 77;
  for (U32 i = 0; i < RADAR_TABLE_SIZE; ++i) {
    s.GainTable.Data[i] = 100 + i;
    s.STCTable.Data[i] = 200 + i;
  }
  Request("10.0.0.7", 1, 0xB00002);
  const auto sent = RECORD::TakeSettings();
  ASSERT_EQ(sent.size(), RADAR_REGISTRATION_SETTINGS);
  std::vector<FOURCHARID> expected = {KEY_CRSE, KEY_SRMC, KEY_CRXM, KEY_CRXT, KEY_SRIR, KEY_SRHA, KEY_SRPP, KEY_CRSC};
  for (U32 i = 0; i < RADAR_TABLE_SIZE; ++i) expected.push_back(T_RADAR_SERVER_idSTCKey(i));
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_SRFC, KEY_CRRG, KEY_SRRI, KEY_SRCT, KEY_SRFT, KEY_SRSB, KEY_SRSE, KEY_SRTR, KEY_SRTP,
                                                       KEY_SRTD, KEY_SRMB, KEY_CRGN})
    expected.push_back(id);
  for (U32 i = 0; i < RADAR_TABLE_SIZE; ++i) expected.push_back(T_RADAR_SERVER_idGainKey(i));
  EXPECT_EQ(Keys(sent), expected);
  for (const auto& m : sent) {
    EXPECT_EQ(m.u32Ip, Ip("10.0.0.7"));
    EXPECT_EQ(m.u32Port, RADAR_CLIENT_TCP_PORT);
    EXPECT_EQ(m.eCmd, CMD_ID_RADAR_SETTING_CHANGE);
    EXPECT_EQ(m.bValid, TRUE);
    // Every value the master sends is one its clients take.
    EXPECT_TRUE(T_RADAR_SHARE_bAcceptSetting(RADAR_SHARE_WAY::TO_CLIENT, m.id, m.u32Bits)) << m.id;
  }
  EXPECT_EQ(sent[0].u32Bits, static_cast<U32>(RADAR_STATE_READY));
  EXPECT_EQ(sent[1].u32Bits, 10u);
  EXPECT_EQ(sent[2].u32Bits, 1u);
  EXPECT_EQ(sent[6].u32Bits, Bits(90.0f));
  EXPECT_EQ(sent[8].u32Bits, 200u);   // SS00
  EXPECT_EQ(sent[26].u32Bits, Bits(1.5f));
  EXPECT_EQ(sent[27].u32Bits, 5u);    // SRRI
  EXPECT_EQ(sent[36].u32Bits, 77u);   // CRGN
  EXPECT_EQ(sent[53].u32Bits, 116u);  // SG16
  EXPECT_EQ(T_RADAR_SERVER_u32ClientCount(), 1u);
}

TEST_F(RadarShare, OneSlotPerClientByAddressOrMac) {
  struct STEP {
    const char* pcWhat;
    const char* pcFrom;
    U32 u32Flag;
    U32 u32Mac;
    U32 u32Clients;
  };
  const STEP STEPS[] = {
      {"first registration", "10.0.0.7", 1, 0xB00002, 1},
      {"again from the same address", "10.0.0.7", 1, 0xB00002, 1},
      {"a second client", "10.0.0.8", 1, 0xC00003, 2},
      {"the first from a new address, same MAC", "10.0.0.17", 1, 0xB00002, 2},
      {"unregistration from an unknown address", "10.0.0.99", 0, 0xD00004, 2},
      {"the second leaves", "10.0.0.8", 0, 0xC00003, 1},
      {"the first's old address leaves: gone already", "10.0.0.7", 0, 0xB00002, 1},
  };
  for (const STEP& st : STEPS) {
    Request(st.pcFrom, st.u32Flag, st.u32Mac);
    EXPECT_EQ(T_RADAR_SERVER_u32ClientCount(), st.u32Clients) << st.pcWhat;
  }
  // Changes go to the one client left, at its latest address.
  RECORD::Clear();
  const U32 u32 = 5;
  T_RADAR_SERVER_vSendSettingsAll(KEY_SRIR, &u32);
  const auto sent = RECORD::TakeSettings();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].u32Ip, Ip("10.0.0.17"));
  // Removing what the list does not hold is refused.
  const GMSG_ADDRESS unknown = Address("10.0.0.50", RADAR_CLIENT_TCP_PORT);
  EXPECT_FALSE(T_RADAR_SERVER_bRegisterNetworkDestination(T_RADAR_SERVER_pvClientList(), &unknown, FALSE, 1));
}

TEST_F(RadarShare, AFullListRefusesTheTwentyFirstClient) {
  char ac[32];
  for (U32 i = 1; i <= NETWORK_DESTINATIONS_MAX + 1; ++i) {
    snprintf(ac, sizeof ac, "10.0.1.%u", i);
    Request(ac, 1, 0x100 + i);
  }
  EXPECT_EQ(T_RADAR_SERVER_u32ClientCount(), NETWORK_DESTINATIONS_MAX);
  // One leaves, and a newcomer gets its place.
  Request("10.0.1.3", 0, 0x103);
  Request("10.0.1.21", 1, 0x115);
  EXPECT_EQ(T_RADAR_SERVER_u32ClientCount(), NETWORK_DESTINATIONS_MAX);
}

TEST_F(RadarShare, EachRadarKeyAClientChangesReachesTheMastersSettings) {
  struct CASE {
    FOURCHARID id;
    U32 u32Bits;
    bool bFloat;
  };
  const CASE CASES[] = {{KEY_SRTR, 45, false}, {KEY_SRTP, 12, false},  {KEY_SRTD, 200, false}, {KEY_SRMB, 100, false},
                        {KEY_CRGN, 150, false}, {KEY_SRHA, 1024, false}, {KEY_CRAT, 1, false},  {KEY_CRMT, 1, false},
                        {KEY_SRCT, 40, false},  {KEY_SRFT, 41, false},   {KEY_SRSB, 1023, false}, {KEY_SRSE, 12, false},
                        {KEY_SRIR, 3, false},   {KEY_CRSC, 90, false},   {KEY_SRFC, 8, false},
                        {KEY_SRPP, Bits(90.0f), true}, {KEY_CRRG, Bits(3.0f), true}};
  for (const CASE& c : CASES) {
    Change(c.id, c.u32Bits);
    if (c.bFloat) {
      float f = 0.0f;
      memcpy(&f, &c.u32Bits, sizeof f);
      EXPECT_EQ(GetF(c.id), f) << c.id;
    } else {
      EXPECT_EQ(Get(c.id), c.u32Bits) << c.id;
    }
  }
  EXPECT_EQ(T_RADAR_SERVER_sShareStats().u32RefusedChanges, 0u);
}

TEST_F(RadarShare, TransmissionFromAClientGoesThroughTheMenusAndTimedZeroLeavesItOn) {
  struct STEP {
    FOURCHARID id;
    U32 u32;
    BOOLEAN bTransmit, bTimed;  // CRXM and CRXT afterwards
  };
  const STEP STEPS[] = {{KEY_CRXM, 1, TRUE, FALSE}, {KEY_CRXT, 1, TRUE, TRUE}, {KEY_CRXT, 0, TRUE, TRUE},
                        {KEY_CRXM, 0, FALSE, FALSE}, {KEY_CRXT, 1, FALSE, TRUE}, {KEY_CRXM, 1, TRUE, TRUE}};
  for (const STEP& st : STEPS) {
    Change(st.id, st.u32);
    BOOLEAN bTransmit = FALSE, bTimed = FALSE;
    ASSERT_TRUE(H_KEY_bRead(KEY_CRXM, &bTransmit));
    ASSERT_TRUE(H_KEY_bRead(KEY_CRXT, &bTimed));
    EXPECT_EQ(bTransmit, st.bTransmit) << st.id << " " << st.u32;
    EXPECT_EQ(bTimed, st.bTimed) << st.id << " " << st.u32;
  }
}

TEST_F(RadarShare, OtherKeysAndValuesOutOfRangeFromAClientAreRefused) {
  const U32 u32Before = Get(KEY_SRMC);
  struct CASE {
    const char* pcWhat;
    FOURCHARID id;
    U32 u32Bits;
  };
  const CASE CASES[] = {
      {"a key of another subsystem", MAKE_FCID("SMAC"), 7},
      {"the current view", MAKE_FCID("CVEW"), 65},
      {"the radar state", KEY_CRSE, 9},
      {"the model code", KEY_SRMC, 14},
      {"a range index", KEY_SRRI, 3},
      {"a remembered gain", T_RADAR_SERVER_idGainKey(4), 10},
      {"the radar state for other tasks", KEY_IRDR, 9},
      {"gain above a byte", KEY_CRGN, 256},
      {"FTC level 9", KEY_SRFC, 9},
      {"transmission 2", KEY_CRXM, 2},
      {"sector start past the turn", KEY_SRSB, 1024},
      {"range 0", KEY_CRRG, Bits(0.0f)},
      {"range beyond the longest", KEY_CRRG, Bits(96.0f)},
      {"range no number", KEY_CRRG, Bits(std::numeric_limits<float>::quiet_NaN())},
      {"park position 361", KEY_SRPP, Bits(361.0f)},
      {"park position infinite", KEY_SRPP, Bits(std::numeric_limits<float>::infinity())},
  };
  const float fRange = GetF(KEY_CRRG);
  const U32 u32Gain = Get(KEY_CRGN);
  U32 n = 0;
  for (const CASE& c : CASES) {
    Change(c.id, c.u32Bits);
    EXPECT_EQ(T_RADAR_SERVER_sShareStats().u32RefusedChanges, ++n) << c.pcWhat;
  }
  EXPECT_EQ(Get(MAKE_FCID("SMAC")), 0xDEADBEEF);
  EXPECT_EQ(Get(KEY_SRMC), u32Before);
  EXPECT_EQ(GetF(KEY_CRRG), fRange);
  EXPECT_EQ(Get(KEY_CRGN), u32Gain);
  EXPECT_EQ(Get(KEY_SRFC), 0u);
  // Where the settings go, both ways: the master's facts only to clients.
  EXPECT_TRUE(T_RADAR_SHARE_bAcceptSetting(RADAR_SHARE_WAY::TO_CLIENT, KEY_CRSE, RADAR_STATE_TUNE_FAIL));
  EXPECT_FALSE(T_RADAR_SHARE_bAcceptSetting(RADAR_SHARE_WAY::TO_CLIENT, KEY_CRSE, RADAR_STATE_TUNE_FAIL + 1));
  EXPECT_TRUE(T_RADAR_SHARE_bAcceptSetting(RADAR_SHARE_WAY::TO_CLIENT, KEY_SRRI, 16));
  EXPECT_FALSE(T_RADAR_SHARE_bAcceptSetting(RADAR_SHARE_WAY::TO_CLIENT, KEY_SRRI, 17));
  EXPECT_TRUE(T_RADAR_SHARE_bAcceptSetting(RADAR_SHARE_WAY::TO_CLIENT, T_RADAR_SERVER_idSTCKey(16), 255));
  EXPECT_FALSE(T_RADAR_SHARE_bAcceptSetting(RADAR_SHARE_WAY::TO_CLIENT, MAKE_FCID("CVEW"), 65));
}

TEST_F(RadarShare, DatagramsAreMulticastUnchangedOnlyWhileAClientIsRegistered) {
  g_sRadarServer.u32RadarMulticastIpAddress = Ip("239.1.0.1");
  const std::vector<U8> sweep = radar_antenna::Sweep(8);
  T_RADAR_SERVER_vHandleDatagram(sweep);
  const U32 u32Multicast = 1;
  T_RADAR_SERVER_vSendSettingsAll(KEY_CRXM, &u32Multicast);
  EXPECT_TRUE(RECORD::TakeDatagrams().empty());
  EXPECT_TRUE(RECORD::TakeSettings().empty()) << "no client: nothing mirrored";
  Request("10.0.0.7", 1, 0xB00002);
  (void)RECORD::TakeSettings();
  // A sweep, a sector report and an unknown report: each as it came.
  const std::vector<std::vector<U8>> datagrams = {sweep, {'#', 0x9C, 0x08, 0x10, 0x08, 0x20}};
  for (const auto& d : datagrams) T_RADAR_SERVER_vHandleDatagram(d);
  const auto sent = RECORD::TakeDatagrams();
  ASSERT_EQ(sent.size(), datagrams.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].bytes, datagrams[i]) << i;
    EXPECT_EQ(sent[i].u32Ip, Ip("239.1.0.1"));
    EXPECT_EQ(sent[i].u32Port, RADAR_MULTICAST_PORT);
  }
  Request("10.0.0.7", 0, 0xB00002);
  T_RADAR_SERVER_vHandleDatagram(sweep);
  EXPECT_TRUE(RECORD::TakeDatagrams().empty());
}

}  // namespace
