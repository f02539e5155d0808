// The sonar network messages in the ping task, handler by handler with a
// stand-in GMSG task recording what is sent: data requests and withdrawals
// on the serving side, control changes in both directions with their sender
// and value checks, ping depths, transducer changes, structured pings (the
// body's codec, its malformed forms and the handler), lost servers and
// clients, and the client lists used from another task's thread.
#include <cmath>
#include <thread>

#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "net_fixture.h"
#include "runtime/l_mutex.h"
#include "runtime/model.h"
#include "test_wait.h"

namespace ping_test {
namespace {

constexpr U32 CLIENT_1 = Ip(10, 0, 0, 21), CLIENT_2 = Ip(10, 0, 0, 22), STRANGER = Ip(10, 0, 0, 99);
constexpr U32 SERVER = Ip(10, 0, 7, 12);

U32 Bits(float f) {
  U32 u;
  memcpy(&u, &f, sizeof u);
  return u;
}

class PingNet : public NetFixture {};

// ---- data requests ----

// A client of the side-looking source is kept in both imaging lists, gets
// the controls of its source with advise 1, and makes this unit ping bit 2.
TEST_F(PingNet, SideLookingClientIsInBothImagingListsAndGetsItsControls) {
  SetF(KEY_SSSR, 40.0f);
  Set(KEY_SSWA, 1);
  Set(KEY_SSFS, 7);  // a 2D control: not sent to a side-looking client
  Request(CLIENT_1, 1, SONAR_SOURCE_FK, 30000);
  EXPECT_TRUE(InList(SONAR_SOURCE_FK, CLIENT_1));
  EXPECT_TRUE(InList(SONAR_SOURCE_PK, CLIENT_1));
  EXPECT_FALSE(InList(SONAR_SOURCE_2D, CLIENT_1));
  EXPECT_EQ(Get(KEY_ECPM), 4u) << "only the side-looking bit";
  U32 u32Word = 0xFFFFFFFF;
  U_NETWORKDEST_vFindUserData(g_sPing.networkDestinations, CLIENT_1, &u32Word);
  ASSERT_NE(T_N_PING_pGetClientRecord(u32Word), nullptr);
  EXPECT_EQ(T_N_PING_pGetClientRecord(u32Word)->u32MaximumSampleCount, 30000u);
  EXPECT_EQ(AlarmPeers(), (std::vector<std::pair<bool, U32>>{{true, CLIENT_1}}));
  std::vector<controlChangeType> sent;
  for (const SENT& s : m_Gmsg.TakeId(GMSG_ID_SONAR_CONTROL_CHANGE)) {
    EXPECT_EQ(s.u32Ip, CLIENT_1);
    EXPECT_TRUE(s.bWaited) << "each send's outcome is counted";
    sent.push_back(Decoded<controlChangeType>(s, DT_CONTROL_CHANGE));
  }
  auto bSent = [&sent](FOURCHARID id, U32 v) {
    for (const controlChangeType& c : sent)
      if (c.fcid == id && c.value == v && c.advise == 1) return true;
    return false;
  };
  EXPECT_TRUE(bSent(KEY_SSSR, Bits(40.0f)));
  EXPECT_TRUE(bSent(KEY_SSWA, 1));
  EXPECT_FALSE(bSent(KEY_SSFS, 7));
}

TEST_F(PingNet, TwoDClientIsServedUntilItWithdraws) {
  Request(CLIENT_1, 1, SONAR_SOURCE_2D);
  EXPECT_TRUE(InList(SONAR_SOURCE_2D, CLIENT_1));
  EXPECT_EQ(Get(KEY_ECPM), 1u);
  // Asking again keeps one destination and one list entry.
  Request(CLIENT_1, 1, SONAR_SOURCE_2D, 1000);
  U32 u32Index = 0, u32Count = 0;
  while (U_NETWORKDEST_gapNext(g_sPing.networkDestinations, &u32Index, nullptr) != nullptr) ++u32Count;
  EXPECT_EQ(u32Count, 1u);
  Request(CLIENT_1, 0, SONAR_SOURCE_2D);
  EXPECT_EQ(g_sPing.sonarSourcesArray[SONAR_SOURCE_2D], nullptr);
  EXPECT_EQ(Get(KEY_ECPM), 0u);
  u32Index = 0;
  EXPECT_EQ(U_NETWORKDEST_gapNext(g_sPing.networkDestinations, &u32Index, nullptr), nullptr);
  const auto peers = AlarmPeers();
  ASSERT_FALSE(peers.empty());
  EXPECT_EQ(peers.back(), (std::pair<bool, U32>{false, CLIENT_1}));
  EXPECT_EQ(T_N_PING_sNetStats().u32Requests, 3u);
}

// A client of both streams that withdraws from one keeps its destination
// and alarm peer for the other; they go with its last withdrawal.
TEST_F(PingNet, ClientOfBothStreamsKeepsItsDestinationUntilTheLastWithdrawal) {
  auto u32Destinations = [] {
    U32 u32Index = 0, u32Count = 0;
    while (U_NETWORKDEST_gapNext(g_sPing.networkDestinations, &u32Index, nullptr) != nullptr) ++u32Count;
    return u32Count;
  };
  Request(CLIENT_1, 1, SONAR_SOURCE_2D);
  Request(CLIENT_1, 1, SONAR_SOURCE_PK);
  Request(CLIENT_1, 0, SONAR_SOURCE_PK);
  EXPECT_TRUE(InList(SONAR_SOURCE_2D, CLIENT_1));
  EXPECT_FALSE(InList(SONAR_SOURCE_PK, CLIENT_1));
  EXPECT_EQ(u32Destinations(), 1u) << "still served its 2D pings";
  EXPECT_EQ(AlarmPeers().back(), (std::pair<bool, U32>{true, CLIENT_1}));
  // A withdrawal from a stream it never asked for changes nothing either.
  Request(CLIENT_1, 0, SONAR_SOURCE_FK);
  EXPECT_EQ(u32Destinations(), 1u);
  Request(CLIENT_1, 0, SONAR_SOURCE_2D);
  EXPECT_EQ(u32Destinations(), 0u);
  EXPECT_EQ(AlarmPeers().back(), (std::pair<bool, U32>{false, CLIENT_1}));
}

// Once every destination is taken, a further client is refused whole: not
// listed, not an alarm peer, and the clients already served stay.
TEST_F(PingNet, ClientBeyondTheDestinationsIsRefused) {
  for (U32 i = 0; i <= NETWORK_DESTINATIONS_MAX; ++i) Request(Ip(10, 0, 1, static_cast<U8>(i + 1)), 1, SONAR_SOURCE_2D);
  U32 u32Listed = 0;
  for (const sonarRegisteredClientNode* p = g_sPing.sonarSourcesArray[SONAR_SOURCE_2D]; p != nullptr; p = p->next)
    ++u32Listed;
  EXPECT_EQ(u32Listed, NETWORK_DESTINATIONS_MAX);
  EXPECT_FALSE(InList(SONAR_SOURCE_2D, Ip(10, 0, 1, NETWORK_DESTINATIONS_MAX + 1)));
  EXPECT_EQ(T_N_PING_sNetStats().u32Refused, 1u);
  EXPECT_EQ(AlarmPeers().size(), NETWORK_DESTINATIONS_MAX);
  Request(Ip(10, 0, 1, 1), 0, SONAR_SOURCE_2D);
  Request(Ip(10, 0, 1, NETWORK_DESTINATIONS_MAX + 1), 1, SONAR_SOURCE_2D);
  EXPECT_TRUE(InList(SONAR_SOURCE_2D, Ip(10, 0, 1, NETWORK_DESTINATIONS_MAX + 1))) << "a freed destination serves";
}

TEST_F(PingNet, RequestForNoSourceIsRefused) {
  for (U32 u32Source : {4u, 0xFFFFFFFFu}) Request(CLIENT_1, 1, u32Source);
  EXPECT_EQ(T_N_PING_sNetStats().u32Refused, 2u);
  EXPECT_FALSE(T_N_PING_bActiveClients());
  EXPECT_EQ(Get(KEY_ECPM, 0), 0u);
  EXPECT_TRUE(AlarmPeers().empty());
}

// ---- control changes ----

TEST_F(PingNet, ConnectedServersSavedKeyIsAppliedAStrangersIsNot) {
  UseServer(SONAR_SOURCE_FK, SERVER, NETWORK_CLIENT_STATE_CONNECTED);
  SetF(KEY_SSSR, 10.0f);
  Control(STRANGER, KEY_SSSR, Bits(55.0f), 1);
  EXPECT_FLOAT_EQ(GetF(KEY_SSSR), 10.0f);
  EXPECT_EQ(T_N_PING_sNetStats().u32UnknownSender, 1u);
  Control(SERVER, KEY_SSSR, Bits(55.0f), 1);
  EXPECT_FLOAT_EQ(GetF(KEY_SSSR), 55.0f);
  EXPECT_EQ(T_N_PING_sNetStats().u32ControlsApplied, 1u);
  EXPECT_FALSE(T_N_PING_bSyncLocalSideScanRange()) << "a server's range is no local change";
}

// A control from the server of a source still registering connects it.
TEST_F(PingNet, ControlFromARegisteringServerConnectsItsSource) {
  UseServer(SONAR_SOURCE_2D, SERVER, NETWORK_CLIENT_STATE_REGISTER);
  Control(SERVER, KEY_SSLD, Bits(20.0f), 1);
  EXPECT_EQ(U_PING_eGetNetworkClientState(SONAR_SOURCE_2D), NETWORK_CLIENT_STATE_CONNECTED);
  EXPECT_FLOAT_EQ(GetF(KEY_SSLD), 20.0f);
  auto* pConnect = static_cast<NETWORK_SERVER_CONNECT_MESSAGE*>(L_MBOX_Receive(M_SLPCLIENT));
  ASSERT_NE(pConnect, nullptr);
  EXPECT_EQ(pConnect->header.Cmd, CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE);
  EXPECT_EQ(pConnect->sServerAddress.u.Socket.u32Address, SERVER);
  H_MEMORY_vDumpMail(&pConnect->header.msghdr);
}

// A client's menu change reaches the server, which takes it for its own
// sonar (both keys) and tells its other clients, not the sender.
TEST_F(PingNet, ClientsChangeIsPassedToTheOtherClients) {
  Set(KEY_ELPM, 4);
  g_sPing.u32LocalPingMask.store(4);
  Request(CLIENT_1, 1, SONAR_SOURCE_FK);
  Request(CLIENT_2, 1, SONAR_SOURCE_FK);
  (void)m_Gmsg.Take();
  Control(CLIENT_1, KEY_YSSR, Bits(66.0f), 0);
  EXPECT_FLOAT_EQ(GetF(KEY_YSSR), 66.0f);
  EXPECT_FLOAT_EQ(GetF(KEY_SSSR), 66.0f);
  EXPECT_TRUE(T_N_PING_bSyncLocalSideScanRange());
  T_N_PING_vResetLocalSideScanRangeCondVar();
  EXPECT_FALSE(T_N_PING_bSyncLocalSideScanRange());
  const std::vector<SENT> sent = m_Gmsg.TakeId(GMSG_ID_SONAR_CONTROL_CHANGE);
  ASSERT_FALSE(sent.empty());
  for (const SENT& s : sent) {
    EXPECT_EQ(s.u32Ip, CLIENT_2) << "never back to the sender";
    const controlChangeType c = Decoded<controlChangeType>(s, DT_CONTROL_CHANGE);
    EXPECT_EQ(c.fcid, KEY_SSSR);
    EXPECT_EQ(c.value, Bits(66.0f));
    EXPECT_EQ(c.advise, 1u);
  }
}

// On the client, a menu change goes to the connected server with advise 0.
TEST_F(PingNet, ClientSendsItsMenuKeyToTheConnectedServer) {
  m_Gmsg.Stop();
  UseServer(SONAR_SOURCE_2D, SERVER, NETWORK_CLIENT_STATE_REGISTER);
  (void)T_N_PING_bControlChangeSend(KEY_YSLD, Bits(30.0f), 0, nullptr);
  EXPECT_TRUE(Queued(GMSG_ID_SONAR_CONTROL_CHANGE).empty()) << "not while registering";
  UseServer(SONAR_SOURCE_2D, SERVER, NETWORK_CLIENT_STATE_CONNECTED);
  (void)T_N_PING_bControlChangeSend(KEY_YSLD, Bits(30.0f), 0, nullptr);
  (void)T_N_PING_bControlChangeSend(KEY_SSLD, Bits(31.0f), 0, nullptr);  // a saved key stays here
  const std::vector<SENT> sent = Queued(GMSG_ID_SONAR_CONTROL_CHANGE);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].u32Ip, SERVER);
  EXPECT_EQ(sent[0].u32Port, SERVICE_PORT);
  const controlChangeType c = Decoded<controlChangeType>(sent[0], DT_CONTROL_CHANGE);
  EXPECT_EQ(c.fcid, KEY_YSLD);
  EXPECT_EQ(c.advise, 0u);
}

TEST_F(PingNet, DomesticModelTakesMetresAsFeet) {
  UseServer(SONAR_SOURCE_2D, SERVER, NETWORK_CLIENT_STATE_CONNECTED);
  ASSERT_TRUE(MODEL_bDomesticModel());
  Control(SERVER, KEY_SUDP, U_METRES, 1);
  EXPECT_EQ(Get(KEY_SUDP), static_cast<U32>(U_FEET));
  // An international model keeps metres.
  constexpr U32 INTERNATIONAL = MODEL_FEATURE_INTERNATIONAL_1 | MODEL_FEATURE_INTERNATIONAL_2 |
                                MODEL_FEATURE_INTERNATIONAL_3 | MODEL_FEATURE_INTERNATIONAL_4;
  for (U32 m = 1000; m < 1000 + MODEL_TABLE_ROWS; ++m) {
    const MODEL_FEATURES* p = MODEL_psFindModel(m);
    if (p == nullptr || (p->u32Features & INTERNATIONAL) == 0) continue;
    Set(KEY_SMDL, m);
    break;
  }
  ASSERT_FALSE(MODEL_bDomesticModel());
  Control(SERVER, KEY_SUDP, U_METRES, 1);
  EXPECT_EQ(Get(KEY_SUDP), static_cast<U32>(U_METRES));
}

// What a peer may give each control; anything else is refused, not reset to.
struct VALUE_CASE {
  const char* pcName;
  FOURCHARID fcid;
  U32 u32Value;
  bool bAccepted;
};

class ControlValues : public ::testing::TestWithParam<VALUE_CASE> {};

TEST_P(ControlValues, Table) {
  const VALUE_CASE& c = GetParam();
  EXPECT_EQ(T_N_PING_bControlValueAcceptable(c.fcid, c.u32Value) != FALSE, c.bAccepted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlValues,
    ::testing::Values(
        VALUE_CASE{"Feet", KEY_YUDP, U_FEET, true}, VALUE_CASE{"Fathoms", KEY_SUDP, U_FATHOMS, true},
        VALUE_CASE{"MetresSaved", KEY_SUDP, U_METRES, true}, VALUE_CASE{"NoUnit", KEY_SUDP, 0, false},
        VALUE_CASE{"Kilometres", KEY_YUDP, 13, false}, VALUE_CASE{"FishSensitivityTop", KEY_YSFS, 10, true},
        VALUE_CASE{"FishSensitivityZero", KEY_SSFS, 0, true}, VALUE_CASE{"FishSensitivityBeyond", KEY_SSFS, 11, false},
        VALUE_CASE{"NoiseFilterChoice", KEY_SSNF, 75, true},
        VALUE_CASE{"NoiseFilterBetweenChoices", KEY_YSNF, 60, false},
        VALUE_CASE{"BeamBoth", KEY_SSSV, BEAM_COMPOSITE_DOWN, true}, VALUE_CASE{"BeamThree", KEY_SSSV, 3, false},
        VALUE_CASE{"WaterSaltShallow", KEY_SSWA, 2, true}, VALUE_CASE{"WaterUnknown", KEY_SSWA, 3, false},
        VALUE_CASE{"SideFrequencyKey", KEY_SSSF, KEY_SSF5, true},
        VALUE_CASE{"SideFrequencyOtherKey", KEY_SSSF, MAKE_FCID("SSF9"), false},
        VALUE_CASE{"LowerRangeDeep", KEY_SSLD, Bits(999.7f), true},
        VALUE_CASE{"LowerRangeBeyond", KEY_SSLD, Bits(1500.0f), false},
        VALUE_CASE{"LowerRangeNegative", KEY_SSLD, Bits(-1.0f), false},
        VALUE_CASE{"LowerRangeNotANumber", KEY_SSLD, 0x7FC00000u, false},
        VALUE_CASE{"LowerRangeInfinite", KEY_YSMD, 0x7F800000u, false},
        VALUE_CASE{"DepthOffsetUp", KEY_SDPO, Bits(-3.0f), true},
        VALUE_CASE{"DepthOffsetBeyond", KEY_SDPO, Bits(9.0f), false},
        VALUE_CASE{"DepthAlarmFathoms", KEY_YSDA, Bits(91.44f), true},
        VALUE_CASE{"SideRangeBeyond", KEY_SSSR, Bits(121.0f), false}, VALUE_CASE{"JiggingOn", KEY_SJIG, 1, true},
        VALUE_CASE{"JiggingTwo", KEY_SJIG, 2, false}, VALUE_CASE{"RotatingControlAsItCame", KEY_MSSD, 0xDEADBEEF, true},
        VALUE_CASE{"NotAControl", KEY_SMAC, 1, false}),
    [](const ::testing::TestParamInfo<VALUE_CASE>& info) { return std::string(info.param.pcName); });

// A value out of range from the server is refused: the unit keeps its own
// setting and tells nobody.
TEST_F(PingNet, RefusedValueLeavesTheSettingAlone) {
  UseServer(SONAR_SOURCE_2D, SERVER, NETWORK_CLIENT_STATE_CONNECTED);
  Set(KEY_SUDP, U_FEET);
  Set(KEY_SSFS, 5);
  Control(SERVER, KEY_SUDP, 99, 1);
  Control(SERVER, KEY_SSFS, 200, 1);
  EXPECT_EQ(Get(KEY_SUDP), static_cast<U32>(U_FEET));
  EXPECT_EQ(Get(KEY_SSFS), 5u);
  EXPECT_EQ(T_N_PING_sNetStats().u32Refused, 2u);
  EXPECT_EQ(T_N_PING_sNetStats().u32ControlsApplied, 0u);
}

// ---- ping depths and transducer changes ----

TEST_F(PingNet, PingDepthOfAClientIsHeldToTheTransducersRange) {
  Request(CLIENT_1, 1, SONAR_SOURCE_2D);
  struct ROW {
    U32 u32From;
    float fListen, fPing;
    float fWantListen, fWantPing;
  };
  const float fRange = S_TRANSDUCER_fMaximumDepthRangeMetres();
  for (const ROW& r : {ROW{CLIENT_1, 30.0f, 25.0f, 30.0f, 25.0f}, ROW{CLIENT_1, 3.0f, 2.0f, 10.0f, 10.0f},
                       ROW{CLIENT_1, 1e9f, 5e8f, fRange, fRange}, ROW{STRANGER, 50.0f, 40.0f, fRange, fRange},
                       ROW{CLIENT_1, NAN, 40.0f, fRange, fRange}, ROW{CLIENT_1, 40.0f, INFINITY, fRange, fRange}}) {
    sonarPingDepthType body{r.fListen, r.fPing};
    GMSG_INFO info = Inbound(r.u32From, GMSG_ID_SONAR_PING_DEPTH_DATA, &body);
    EXPECT_TRUE(T_N_PING_bHandleReceivePingDepth(M_PING, &info, nullptr, nullptr));
    EXPECT_FLOAT_EQ(g_sPing.fNetworkActualDepthToListen, r.fWantListen) << r.fListen;
    EXPECT_FLOAT_EQ(g_sPing.fNetworkActualDepthToPing, r.fWantPing) << r.fPing;
  }
  EXPECT_EQ(T_N_PING_sNetStats().u32DepthReports, 3u);
  EXPECT_EQ(T_N_PING_sNetStats().u32UnknownSender, 1u);
  EXPECT_EQ(T_N_PING_sNetStats().u32Refused, 2u);
}

TEST_F(PingNet, TransducerChangeOfTheServerSetsTheSourcesTransducer) {
  UseServer(SONAR_SOURCE_2D, SERVER, NETWORK_CLIENT_STATE_CONNECTED);
  UseServer(SONAR_SOURCE_ORB, SERVER, NETWORK_CLIENT_STATE_CONNECTED);
  Set(SOURCE_TRANSDUCER_KEY[SONAR_SOURCE_ORB], 16);
  struct ROW {
    U32 u32From;
    U32 u32Transducer;
    U32 u32WantYst1;
  };
  for (const ROW& r : {ROW{SERVER, 4, 4}, ROW{STRANGER, 11, 4}, ROW{SERVER, 19, 4}, ROW{SERVER, 18, 18}}) {
    sonarTransducerChangeType body{0x3, r.u32Transducer};
    GMSG_INFO info = Inbound(r.u32From, GMSG_ID_SONAR_TRANSDUCER_CHANGE, &body);
    EXPECT_TRUE(T_N_PING_bHandleTransducerChange(M_PING, &info, nullptr, nullptr));
    EXPECT_EQ(Get(SOURCE_TRANSDUCER_KEY[SONAR_SOURCE_2D]), r.u32WantYst1) << r.u32Transducer;
  }
  EXPECT_EQ(Get(SOURCE_TRANSDUCER_KEY[SONAR_SOURCE_ORB]), 16u) << "the rotating source keeps its own";
  EXPECT_EQ(T_N_PING_sNetStats().u32Refused, 1u) << "transducer 19 does not exist";
}

// ---- structured pings ----

// The example body of the codec's comment: a 200 kHz ping of three samples.
const std::vector<U8> STRUCTURED_SAMPLE = {
    0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x0C, 0x01, 0x03, 0x00, 0x00, 0x00, 0x5A, 0x80, 0xFF, 0x00, 0x1A,
    0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x10, 0x27, 0x00, 0x00, 0x20,
    0x4E, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x41, 0x00, 0x00, 0x00, 0x00, 0x04, 0x09, 0x01, 0x40, 0x0D, 0x03,
    0x00, 0xE8, 0x03, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

TEST(StructuredPing, SampleBodyDecodesAndEncodesBack) {
  ASSERT_EQ(STRUCTURED_SAMPLE.size(), STRUCTURED_PING_FIXED_BYTES + 3);
  PING_DESCRIPTOR d{};
  ASSERT_TRUE(T_N_PING_bDecodeStructuredPing(STRUCTURED_SAMPLE.data(), static_cast<U32>(STRUCTURED_SAMPLE.size()), &d));
  EXPECT_EQ(d.Beam, BEAM_200);
  EXPECT_EQ(d.u8TransmitCycles, 12);
  EXPECT_EQ(d.u32NumberOfSamples, 3u);
  EXPECT_EQ(d.pu8RawSonarData, STRUCTURED_SAMPLE.data() + 12) << "the samples stay in the body";
  EXPECT_EQ(d.pu8RawSonarData[2], 0xFF);
  EXPECT_EQ(d.u32SamplePeriodMicroSeconds, 26u);
  EXPECT_EQ(d.u16MilliSecondsBetweenPings, 100);
  EXPECT_TRUE(d.Location.bPositionValid);
  EXPECT_EQ(d.Location.s32LongitudeMM, 10000);
  EXPECT_EQ(d.Location.s32LatitudeMM, 20000);
  EXPECT_FLOAT_EQ(d.fDepthMetres, 20.0f);
  EXPECT_EQ(d.u8PeakNoiseLevel, 9);
  EXPECT_EQ(d.u8Transducer, 1);
  EXPECT_EQ(d.u32TransmitFrequencyHertz, 200000u);
  EXPECT_EQ(d.u32TimeStampMilliSeconds, 1000u);
  EXPECT_EQ(d.u8BandwidthControl, 3);
  EXPECT_EQ(d.pu8TvgdData, nullptr);
  EXPECT_EQ(d.SimulatedFishList.u8NumberOfTargets, 0);
  std::vector<U8> out(STRUCTURED_SAMPLE.size());
  EXPECT_EQ(T_N_PING_u32EncodeStructuredPing(&d, out.data(), static_cast<U32>(out.size())), out.size());
  EXPECT_EQ(out, STRUCTURED_SAMPLE);
  EXPECT_EQ(T_N_PING_u32EncodeStructuredPing(&d, out.data(), static_cast<U32>(out.size() - 1)), 0u) << "no room";
}

struct BODY_CASE {
  const char* pcName;
  std::function<void(std::vector<U8>&)> fnSpoil;
};

class StructuredPingMalformed : public ::testing::TestWithParam<BODY_CASE> {};

TEST_P(StructuredPingMalformed, IsRefused) {
  std::vector<U8> body = STRUCTURED_SAMPLE;
  GetParam().fnSpoil(body);
  PING_DESCRIPTOR d{};
  d.Beam = 77;
  EXPECT_FALSE(T_N_PING_bDecodeStructuredPing(body.data(), static_cast<U32>(body.size()), &d));
  EXPECT_EQ(d.Beam, 77) << "the descriptor is left as it was";
}

void vSetSamples(std::vector<U8>& b, U32 n) {
  for (U32 i = 0; i < 4; ++i) b[8 + i] = static_cast<U8>(n >> (8 * i));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StructuredPingMalformed,
    ::testing::Values(BODY_CASE{"Empty", [](std::vector<U8>& b) { b.clear(); }},
                      BODY_CASE{"CutInTheHead", [](std::vector<U8>& b) { b.resize(10); }},
                      BODY_CASE{"OneByteShort", [](std::vector<U8>& b) { b.pop_back(); }},
                      BODY_CASE{"OneByteLong", [](std::vector<U8>& b) { b.push_back(0); }},
                      BODY_CASE{"MoreSamplesThanSent", [](std::vector<U8>& b) { vSetSamples(b, 4); }},
                      BODY_CASE{"CountBeyondAnyPing",
                                [](std::vector<U8>& b) {
                                  vSetSamples(b, MAX_SAMPLES_PER_PING + 1);
                                  b.resize(STRUCTURED_PING_FIXED_BYTES + MAX_SAMPLES_PER_PING + 1);
                                }},
                      BODY_CASE{"CountWrapsTheLength", [](std::vector<U8>& b) { vSetSamples(b, 0xFFFFFFC4u); }},
                      BODY_CASE{"OtherVersion", [](std::vector<U8>& b) { b[0] = 2; }},
                      BODY_CASE{"OtherLocationVersion", [](std::vector<U8>& b) { b[21 + 3] = 0; }}),
    [](const ::testing::TestParamInfo<BODY_CASE>& info) { return std::string(info.param.pcName); });

// A structured ping feeds only the source's own server's pings to the
// processing task, copied into a descriptor of the pool.
TEST_F(PingNet, StructuredPingFromTheServerIsProcessed) {
  UseServer(SONAR_SOURCE_2D, SERVER, NETWORK_CLIENT_STATE_REGISTER);
  std::vector<U8> body = STRUCTURED_SAMPLE;
  PING_DESCRIPTOR d{};
  ASSERT_TRUE(T_N_PING_bDecodeStructuredPing(body.data(), static_cast<U32>(body.size()), &d));
  for (U32 u32From : {STRANGER, SERVER}) {
    GMSG_INFO info = Inbound(u32From, GMSG_ID_SONAR_RECEIVE_DATA, &d);
    EXPECT_TRUE(T_N_PING_bHandleDataRecieve(M_PING, &info, nullptr, nullptr));
  }
  EXPECT_EQ(U_PING_eGetNetworkClientState(SONAR_SOURCE_2D), NETWORK_CLIENT_STATE_CONNECTED);
  const std::vector<CONSUMED> v = Consume();
  ASSERT_EQ(v.size(), 1u) << "the stranger's ping went nowhere";
  EXPECT_EQ(v[0].beam, BEAM_200);
  EXPECT_EQ(v[0].samples, (std::vector<U8>{0x5A, 0x80, 0xFF}));
  EXPECT_FALSE(v[0].bIsLocal);
  EXPECT_EQ(FreeDescriptors(), 21);
  // A beam with nothing to process it, from the server, goes nowhere either.
  d.Beam = BEAM_COMPOSITE_DOWN;
  GMSG_INFO info = Inbound(SERVER, GMSG_ID_SONAR_RECEIVE_DATA, &d);
  EXPECT_TRUE(T_N_PING_bHandleDataRecieve(M_PING, &info, nullptr, nullptr));
  EXPECT_TRUE(Consume().empty());
  EXPECT_EQ(T_N_PING_sNetStats().u32StructuredPings, 1u);
  EXPECT_EQ(T_N_PING_sNetStats().u32UnknownSender, 1u);
  EXPECT_EQ(T_N_PING_sNetStats().u32Refused, 1u);
}

// Every 12th ping of a connected source tells the server the depths; a ping
// without a free descriptor is dropped and counted.
TEST_F(PingNet, StructuredPingsReportTheDepthEveryTwelfthAndNeverWaitForADescriptor) {
  m_Gmsg.Stop();
  UseServer(SONAR_SOURCE_2D, SERVER, NETWORK_CLIENT_STATE_CONNECTED);
  std::vector<U8> body = STRUCTURED_SAMPLE;
  PING_DESCRIPTOR d{};
  ASSERT_TRUE(T_N_PING_bDecodeStructuredPing(body.data(), static_cast<U32>(body.size()), &d));
  std::vector<size_t> reports;
  for (size_t n = 1; n <= 36; ++n) {
    GMSG_INFO info = Inbound(SERVER, GMSG_ID_SONAR_RECEIVE_DATA, &d);
    EXPECT_TRUE(T_N_PING_bHandleDataRecieve(M_PING, &info, nullptr, nullptr));
    (void)Consume();
    for (const SENT& s : Queued(GMSG_ID_SONAR_PING_DEPTH_DATA)) {
      EXPECT_EQ(s.u32Ip, SERVER);
      const sonarPingDepthType depth = Decoded<sonarPingDepthType>(s, DT_SONAR_PING_DEPTH);
      EXPECT_GE(depth.fActualDepthToPing, 2.1336f);
      reports.push_back(n);
    }
  }
  EXPECT_EQ(reports, (std::vector<size_t>{12, 24, 36}));
  std::vector<PING_DESCRIPTOR*> held;
  PING_DESCRIPTOR* p = nullptr;
  while (L_QUEUE_Get(Q_PING, &p) == lsSUCCESS) held.push_back(p);
  GMSG_INFO info = Inbound(SERVER, GMSG_ID_SONAR_RECEIVE_DATA, &d);
  EXPECT_TRUE(T_N_PING_bHandleDataRecieve(M_PING, &info, nullptr, nullptr));
  EXPECT_EQ(T_N_PING_sNetStats().u32NoDescriptor, 1u);
  for (PING_DESCRIPTOR* q : held) EXPECT_EQ(L_QUEUE_Put(Q_PING, &q), lsSUCCESS);
}

// The twelfth ping, which reports the depth, comes while no pool block is
// free: the ping task drops the report and the ping and goes on, never
// waiting under the sonar share lock that the other sonar tasks need.
TEST_F(PingNet, StructuredPingWithNoFreeBlockNeverHoldsTheSonarShare) {
  m_Gmsg.Stop();
  UseServer(SONAR_SOURCE_2D, SERVER, NETWORK_CLIENT_STATE_CONNECTED);
  std::vector<U8> body = STRUCTURED_SAMPLE;
  PING_DESCRIPTOR d{};
  ASSERT_TRUE(T_N_PING_bDecodeStructuredPing(body.data(), static_cast<U32>(body.size()), &d));
  for (int n = 0; n < 11; ++n) {
    GMSG_INFO info = Inbound(SERVER, GMSG_ID_SONAR_RECEIVE_DATA, &d);
    EXPECT_TRUE(T_N_PING_bHandleDataRecieve(M_PING, &info, nullptr, nullptr));
  }
  EXPECT_EQ(Consume().size(), 11u);
  std::atomic<bool> bHandled{false};
  {
    ALL_BLOCKS_HELD all;
    TEST_vRunAsTask(PINGTASK, [&] {
      GMSG_INFO info = Inbound(SERVER, GMSG_ID_SONAR_RECEIVE_DATA, &d);
      (void)T_N_PING_bHandleDataRecieve(M_PING, &info, nullptr, nullptr);
      bHandled = true;
    });
    EXPECT_TRUE(WaitFor([&] { return bHandled.load(); })) << "the ping task waits for memory";
    EXPECT_EQ(L_MUTEX_LockTime(RES_SONAR_SHARE, 1000), lsSUCCESS) << "and holds the sonar share";
    (void)L_MUTEX_Unlock(RES_SONAR_SHARE);
  }
  test_wait::vAwaitUntil([&] { return bHandled.load(); }, 20000, "the ping task's handling");
  EXPECT_TRUE(Queued(GMSG_ID_SONAR_PING_DEPTH_DATA).empty()) << "no block for the report";
  EXPECT_EQ(T_N_PING_sNetStats().u32NoDescriptor, 1u) << "nor for the ping";
}

// ---- lost peers ----

// The 2D server falls silent: reported with reason 3, withdrawn, its stream
// left, the source back to nothing and the connection closed.
TEST_F(PingNet, ServerMonitorTimeoutOfEachSource) {
  m_Gmsg.Stop();
  struct ROW {
    U16 u16Source;
    U32 u32Enum;
    U32 u32Port;
    const char* pcGroup;
  };
  for (const ROW& r : {ROW{SONAR_SOURCE_2D, 10, 50880, "239.0.7.12"}, ROW{SONAR_SOURCE_PK, 11, 50882, "239.2.7.12"}}) {
    UseServer(r.u16Source, SERVER, NETWORK_CLIENT_STATE_CONNECTED);
    Set(KEY_ENPM, g_sPing.u32NetworkPingMask.load());
    Set(SOURCE_TRANSDUCER_KEY[r.u16Source], 1);
    MSG_GMSG_DISCONNECT lost{};
    lost.Generic.Cmd = CMD_ID_SERVER_MONITOR_TIMEOUT;
    lost.Address = Peer(SERVER);
    EXPECT_TRUE(T_N_PING_bHandlePeerDisconnect(&lost, TRUE));
    auto* pLost = static_cast<NETWORK_SERVER_CONNECTION_LOST_MESSAGE*>(L_MBOX_Receive(M_SLPCLIENT));
    ASSERT_NE(pLost, nullptr);
    EXPECT_EQ(pLost->header.Cmd, CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE);
    EXPECT_EQ(pLost->u32SourceEnum, r.u32Enum);
    EXPECT_EQ(pLost->eConnectionLostReason, CONNECTION_LOST_TIMEOUT);
    EXPECT_EQ(pLost->sServerAddress.u.Socket.u32Address, SERVER);
    H_MEMORY_vDumpMail(&pLost->header.msghdr);
    auto* pLeave = static_cast<MSG_SUDP_IN_REGISTER*>(L_MBOX_Receive(M_SUDPIN));
    ASSERT_NE(pLeave, nullptr);
    EXPECT_EQ(pLeave->doRegister, 0u);
    EXPECT_EQ(pLeave->port, r.u32Port);
    EXPECT_STREQ(pLeave->mcastAddress, r.pcGroup);
    EXPECT_EQ(pLeave->mailBox, static_cast<U32>(M_NETPING));
    H_MEMORY_vDumpMail(&pLeave->header.msghdr);
    EXPECT_EQ(Get(KEY_ENPM) & (1u << r.u16Source), 0u);
    EXPECT_EQ(Get(SOURCE_TRANSDUCER_KEY[r.u16Source]), 0u);
    EXPECT_EQ(U_PING_eGetNetworkClientState(r.u16Source), NETWORK_CLIENT_STATE_DISCONNECTED);
    GMSG_ADDRESS server;
    U_PING_vGetServerAddress(&server, r.u16Source);
    EXPECT_EQ(server.u.Socket.u32Address, 0u);
    const std::vector<SENT> sent = Queued(GMSG_ID_SONAR_REQUEST_DATA);
    ASSERT_EQ(sent.size(), 1u) << "the withdrawal";
    const sonarRequestDataType req = Decoded<sonarRequestDataType>(sent[0], DT_SONAR_REQUEST_DATA);
    EXPECT_EQ(req.registerFlag, 0u);
    EXPECT_EQ(req.u32SonarSource, r.u16Source);
  }
}

// A client's connection is lost: it leaves every list, its destination and
// the alarm peers, and the sources it alone used are no longer pinged for it.
TEST_F(PingNet, LostClientIsForgotten) {
  Request(CLIENT_1, 1, SONAR_SOURCE_2D);
  Request(CLIENT_1, 1, SONAR_SOURCE_PK);
  Request(CLIENT_2, 1, SONAR_SOURCE_2D);
  (void)AlarmPeers();
  ASSERT_EQ(Get(KEY_ECPM), 3u);
  MSG_GMSG_DISCONNECT lost{};
  lost.Address = Peer(CLIENT_1);
  T_N_PING_vSetClientLost(TRUE);
  EXPECT_TRUE(T_N_PING_bHandlePeerDisconnect(&lost, FALSE));
  for (U32 s = 0; s < SONAR_SOURCE_COUNT; ++s) EXPECT_FALSE(InList(s, CLIENT_1)) << s;
  EXPECT_TRUE(InList(SONAR_SOURCE_2D, CLIENT_2));
  EXPECT_EQ(Get(KEY_ECPM), 1u);
  U32 u32Index = 0;
  const GMSG_ADDRESS* p = U_NETWORKDEST_gapNext(g_sPing.networkDestinations, &u32Index, nullptr);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->u.Socket.u32Address, CLIENT_2);
  EXPECT_EQ(U_NETWORKDEST_gapNext(g_sPing.networkDestinations, &u32Index, nullptr), nullptr);
  EXPECT_EQ(AlarmPeers(), (std::vector<std::pair<bool, U32>>{{false, CLIENT_1}}));
  EXPECT_TRUE(L_MBOX_Receive(M_SLPCLIENT) == nullptr) << "no server was lost";
}

// This unit withdraws from its server: the request goes out, and the source
// loses its server, monitor and peer.
TEST_F(PingNet, WithdrawalFromTheServer) {
  m_Gmsg.Stop();
  UseServer(SONAR_SOURCE_2D, SERVER, NETWORK_CLIENT_STATE_CONNECTED);
  EXPECT_TRUE(T_N_PING_vUnregisterForNetworkData(0, SERVICE_PORT, SONAR_SOURCE_2D)) << "no server: nothing";
  EXPECT_TRUE(Queued(GMSG_ID_SONAR_REQUEST_DATA).empty());
  EXPECT_TRUE(T_N_PING_vUnregisterForNetworkData(STRANGER, SERVICE_PORT, SONAR_SOURCE_2D));
  EXPECT_EQ(U_PING_eGetNetworkClientState(SONAR_SOURCE_2D), NETWORK_CLIENT_STATE_CONNECTED) << "not its server";
  EXPECT_TRUE(T_N_PING_vUnregisterForNetworkData(SERVER, SERVICE_PORT, SONAR_SOURCE_2D));
  EXPECT_EQ(U_PING_eGetNetworkClientState(SONAR_SOURCE_2D), NETWORK_CLIENT_STATE_DISCONNECTED);
  GMSG_ADDRESS server;
  U_PING_vGetServerAddress(&server, SONAR_SOURCE_2D);
  EXPECT_EQ(server.u.Socket.u32Address, 0u);
  EXPECT_EQ(AlarmPeers(), (std::vector<std::pair<bool, U32>>{{false, SERVER}}));
  const std::vector<SENT> sent = Queued(GMSG_ID_SONAR_REQUEST_DATA);
  ASSERT_EQ(sent.size(), 2u) << "both withdrawals went out";
  EXPECT_EQ(sent[0].u32Ip, STRANGER);
  EXPECT_EQ(sent[1].u32Ip, SERVER);
  EXPECT_FALSE(sent[1].bWaited);
}

// The service discovery forgets the imaging clients from its own thread:
// the lists change only once the ping task's handler has let them go.
TEST_F(PingNet, ImagingClientsAreForgottenUnderTheSonarShareMutex) {
  Request(CLIENT_1, 1, SONAR_SOURCE_FK);
  Request(CLIENT_2, 1, SONAR_SOURCE_2D);
  std::atomic<bool> bDone{false};
  ASSERT_EQ(L_MUTEX_LockWait(RES_SONAR_SHARE), lsSUCCESS);
  TEST_vRunAsTask(SLPCLIENTTASK, [&bDone] {
    T_N_PING_vReset2DAdvClients();
    bDone = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(bDone.load());
  EXPECT_TRUE(T_N_PING_bCheckActiveClientList(SONAR_SOURCE_FK));
  EXPECT_EQ(L_MUTEX_Unlock(RES_SONAR_SHARE), lsSUCCESS);
  test_wait::vAwaitUntil([&bDone] { return bDone.load(); }, 20000, "the discovery task's reset");
  EXPECT_TRUE(WaitFor([] { return !L_TASK_bIsRunning(SLPCLIENTTASK); }));
  EXPECT_FALSE(T_N_PING_bCheckActiveClientList(SONAR_SOURCE_FK));
  EXPECT_FALSE(T_N_PING_bCheckActiveClientList(SONAR_SOURCE_PK));
  EXPECT_TRUE(T_N_PING_bCheckActiveClientList(SONAR_SOURCE_2D));
  EXPECT_TRUE(T_N_PING_bActiveClients());
}

}  // namespace
}  // namespace ping_test
