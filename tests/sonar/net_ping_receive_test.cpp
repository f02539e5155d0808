// The network ping reception: the raw image as the sender encodes it and
// this unit decodes it, what becomes of each stream message (a table: the
// group, the source's state, the body's bounds, the beam, playback), the
// depth report of every 12th 2D packet, the task on its own thread, with no
// pool block to be had, a flood of the stream through the UDP receive task,
// and the registration with a server and the withdrawal from it, with the
// sonar views decided after each.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <thread>

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "net_fixture.h"
#include "network/t_sudp_in.h"
#include "network/t_sudp_out.h"
#include "runtime/l_sema.h"

namespace ping_test {
namespace {

constexpr U32 SERVER = Ip(10, 0, 7, 12), OTHER_SERVER = Ip(10, 0, 9, 9);
constexpr const char* GROUP_2D = "239.0.7.12";
constexpr const char* GROUP_IMAGING = "239.2.7.12";
constexpr U32 IMG_SIMULATED = 16;  // offset of a truth value in the image

// A ping as a sender fills it: every field set, samples counting up.
struct SENT_PING {
  std::vector<U8> samples;
  PING_DESCRIPTOR d{};
  explicit SENT_PING(U32 u32Samples, BEAM beam = BEAM_200, U32 u32Hertz = 200000) : samples(u32Samples) {
    for (U32 k = 0; k < u32Samples; ++k) samples[k] = static_cast<U8>(k * 3 + 1);
    d.Beam = beam;
    d.u8AdcChannel = 2;
    d.u8TransmitCycles = 12;
    d.u8TransmitPower = 3;
    d.u32NumberOfSamples = u32Samples;
    d.pu8RawSonarData = samples.data();
    d.bSimulated = TRUE;
    d.u32SamplePeriodMicroSeconds = 26;
    d.u16MilliSecondsBetweenPings = 90;
    d.u16MilliSecondsBeforeNextPing = 45;
    d.SimulatedFishList.u8NumberOfTargets = 2;
    d.SimulatedFishList.bSimulatedFishList = TRUE;
    d.SimulatedFishList.target[1] = {700, 2, 180, BEAM_200, FALSE, TRUE, {10, 200, FALSE, 100, 900, 450}, nullptr};
    d.Location = {TRUE, -123456, 654321};
    d.fDepthMetres = 21.5f;
    d.fDepthOffsetFeet = 1.25f;
    d.u8NoiseLevel = 4;
    d.u8PeakNoiseLevel = 9;
    d.u8Transducer = 1;
    d.u32TransmitFrequencyHertz = u32Hertz;
    d.u32TimeStampMilliSeconds = 123456;
    d.u8BandwidthControl = 3;
    d.u32PingIndex = 77;
    d.bReversePing = TRUE;
    d.u32PPIPositionInfo = 0xA5A5;
  }
  // The stream message: the image and the samples, optionally cut or padded.
  std::vector<U8> Message(S32 s32Extra = 0) const {
    std::vector<U8> v(PING_IMAGE_SIZE + samples.size());
    T_N_PING_vEncodePingImage(&d, d.u32NumberOfSamples, v.data());
    std::copy(samples.begin(), samples.end(), v.begin() + PING_IMAGE_SIZE);
    v.resize(static_cast<size_t>(static_cast<S32>(v.size()) + s32Extra), 0);
    return v;
  }
};

void vPut32(std::vector<U8>& v, U32 u32Offset, U32 u32) {
  for (U32 i = 0; i < 4; ++i) v[u32Offset + i] = static_cast<U8>(u32 >> (8 * i));
}

// The UDP receive task's delivery of a message on a group, sent by that host.
void Deliver(const std::vector<U8>& body, const char* pcGroup, U32 u32From = SERVER) {
  auto* pMsg = static_cast<MSG_SUDP_IN_RECEIVE*>(H_MEMORY_pvMalloc(sizeof(MSG_SUDP_IN_RECEIVE)));
  memset(pMsg, 0, sizeof *pMsg);
  pMsg->header.Cmd = CMD_ID_SUDP_IN_RECEIVE;
  pMsg->cpMessageBody = static_cast<U8*>(H_MEMORY_pvMalloc(static_cast<U32>(std::max<size_t>(body.size(), 1))));
  std::copy(body.begin(), body.end(), pMsg->cpMessageBody);
  pMsg->u32MessageLength = static_cast<U32>(body.size());
  pMsg->u32Port = PING_STREAM_PORT_2D;
  pMsg->u32SourceAddress = u32From;
  snprintf(pMsg->mcastAddress, sizeof pMsg->mcastAddress, "%s", pcGroup);
  T_NET_PING_RECEIVE_vHandleMessage(&pMsg->header);
}

class NetPingReceive : public NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    U_PING_vSetSystemState(STATE_NORMAL_RUN);
  }
};

TEST(PingImage, EveryFieldComesBackAndNothingOfTheSendersMemory) {
  SENT_PING sent(100);
  sent.d.SimulatedFishList.u8NumberOfTargets = 9;
  std::vector<U8> m = sent.Message();
  m[IMG_SIMULATED] = 7;  // a truth value other than 0 or 1
  std::vector<U8> raw(10), tvg(10);
  PING_DESCRIPTOR d{};
  d.pu8RawSonarData = raw.data();
  d.pu8TvgdData = tvg.data();
  d.SimulatedFishList.target[0].pPreviousInstance = &d.SimulatedFishList.target[1];
  ASSERT_TRUE(T_NET_PING_RECEIVE_bDecodePingImage(m.data(), static_cast<U32>(m.size()), &d));
  EXPECT_EQ(d.pu8RawSonarData, raw.data()) << "the descriptor's own buffers";
  EXPECT_EQ(d.pu8TvgdData, tvg.data());
  EXPECT_EQ(d.Beam, BEAM_200);
  EXPECT_EQ(d.u8AdcChannel, 2);
  EXPECT_EQ(d.u8TransmitCycles, 12);
  EXPECT_EQ(d.u8TransmitPower, 3);
  EXPECT_EQ(d.u32NumberOfSamples, 100u);
  EXPECT_EQ(d.bSimulated, TRUE) << "taken as true, and stored as 1";
  EXPECT_EQ(d.u32SamplePeriodMicroSeconds, 26u);
  EXPECT_EQ(d.u16MilliSecondsBetweenPings, 90);
  EXPECT_EQ(d.u16MilliSecondsBeforeNextPing, 45);
  EXPECT_EQ(d.SimulatedFishList.u8NumberOfTargets, MAX_FISH_TARGETS) << "no more targets than the list holds";
  EXPECT_TRUE(d.SimulatedFishList.bSimulatedFishList);
  const FISH_TARGET& t = d.SimulatedFishList.target[1];
  EXPECT_EQ(t.u32DepthInSamples, 700u);
  EXPECT_EQ(t.u8Size, 2);
  EXPECT_EQ(t.u8Peak, 180);
  EXPECT_TRUE(t.bPisceonThisFish);
  EXPECT_EQ(t.criteria.u8MaxPeakAmplitude, 200);
  EXPECT_EQ(t.criteria.u32ElongationUs, 450u);
  for (const FISH_TARGET& f : d.SimulatedFishList.target) EXPECT_EQ(f.pPreviousInstance, nullptr);
  EXPECT_TRUE(d.Location.bPositionValid);
  EXPECT_EQ(d.Location.s32LongitudeMM, -123456);
  EXPECT_EQ(d.Location.s32LatitudeMM, 654321);
  EXPECT_FLOAT_EQ(d.fDepthMetres, 21.5f);
  EXPECT_FLOAT_EQ(d.fDepthOffsetFeet, 1.25f);
  EXPECT_EQ(d.u8NoiseLevel, 4);
  EXPECT_EQ(d.u8PeakNoiseLevel, 9);
  EXPECT_EQ(d.u8Transducer, 1);
  EXPECT_EQ(d.u32TransmitFrequencyHertz, 200000u);
  EXPECT_EQ(d.u32TimeStampMilliSeconds, 123456u);
  EXPECT_EQ(d.u8BandwidthControl, 3);
  EXPECT_EQ(d.u32PingIndex, 77u);
  EXPECT_TRUE(d.bReversePing);
  EXPECT_EQ(d.u32PPIPositionInfo, 0xA5A5u);
  EXPECT_FALSE(d.bIsLocal);
}

TEST(PingImage, MessagesThatDoNotHoldWhatTheyAnnounceAreRefused) {
  SENT_PING sent(100);
  struct ROW {
    const char* pcName;
    std::vector<U8> m;
  };
  std::vector<U8> huge = SENT_PING(0).Message(static_cast<S32>(MAX_SAMPLES_PER_PING) + 1);
  vPut32(huge, 4, MAX_SAMPLES_PER_PING + 1);
  std::vector<U8> wraps = sent.Message();
  vPut32(wraps, 4, 0xFFFFFF00u);
  for (const ROW& r : {ROW{"Empty", {}}, ROW{"ShorterThanTheImage", std::vector<U8>(PING_IMAGE_SIZE - 1)},
                       ROW{"OneSampleShort", sent.Message(-1)}, ROW{"BeyondAFullPing", huge},
                       ROW{"CountThatWraps", wraps}}) {
    PING_DESCRIPTOR d{};
    d.Beam = 77;
    EXPECT_FALSE(T_NET_PING_RECEIVE_bDecodePingImage(r.m.data(), static_cast<U32>(r.m.size()), &d)) << r.pcName;
    EXPECT_EQ(d.Beam, 77) << r.pcName;
  }
  // Bytes after the samples are allowed: a full last part of the transport.
  const std::vector<U8> padded = sent.Message(1000);
  PING_DESCRIPTOR d{};
  EXPECT_TRUE(T_NET_PING_RECEIVE_bDecodePingImage(padded.data(), static_cast<U32>(padded.size()), &d));
}

// What becomes of one stream message.
enum class OUTCOME { PROCESSED, NO_SOURCE, NOT_CONNECTED, MALFORMED, REJECTED, FOREIGN };

struct STREAM_CASE {
  const char* pcName;
  const char* pcGroup;
  U16 u16Source;  // the source set up
  NETWORK_CLIENT_STATE eState;
  U32 u32Server;
  BEAM beam;
  U32 u32Hertz;
  U32 u32Samples;
  S32 s32Extra;  // bytes added to (or cut from) the message
  bool bPlayback;
  OUTCOME eOutcome;
  U32 u32From = SERVER;  // the host that sent the message
};

class StreamMessage : public NetPingReceive, public ::testing::WithParamInterface<STREAM_CASE> {};

TEST_P(StreamMessage, Table) {
  const STREAM_CASE& c = GetParam();
  UseServer(c.u16Source, c.u32Server, c.eState);
  if (c.bPlayback) U_PING_vSetSystemState(STATE_PLAYBACK);
  const SENT_PING sent(c.u32Samples, c.beam, c.u32Hertz);
  Deliver(sent.Message(c.s32Extra), c.pcGroup, c.u32From);
  const std::vector<CONSUMED> v = Consume();
  const NET_PING_RECEIVE_STATS s = T_NET_PING_RECEIVE_sStats();
  EXPECT_EQ(s.u32Received, 1u);
  EXPECT_EQ(FreeDescriptors(), 21) << "every descriptor is back in the pool";
  const U32 u32Dropped[] = {s.u32Processed, s.u32NoSource, s.u32NotConnected,
                            s.u32Malformed, s.u32Rejected, s.u32Foreign};
  for (U32 i = 0; i < 6; ++i) EXPECT_EQ(u32Dropped[i], i == static_cast<U32>(c.eOutcome) ? 1u : 0u) << i;
  ASSERT_EQ(v.size(), c.eOutcome == OUTCOME::PROCESSED ? 1u : 0u);
  if (c.eOutcome != OUTCOME::PROCESSED) return;
  EXPECT_EQ(v[0].eCmd, CMD_ID_SONAR_PROCESS_PING);
  EXPECT_EQ(v[0].beam, c.beam);
  EXPECT_EQ(v[0].u32FrequencyHertz, c.u32Hertz);
  EXPECT_EQ(v[0].u32Samples, c.u32Samples);
  EXPECT_EQ(v[0].samples, std::vector<U8>(sent.samples.begin(), sent.samples.begin() + v[0].samples.size()));
  EXPECT_FALSE(v[0].bIsLocal);
  EXPECT_EQ(v[0].u32Index, 77u);
  EXPECT_GT(T_NET_PING_RECEIVE_u32LastUpdateTick(static_cast<U8>(c.u16Source)), 0u);
}

constexpr NETWORK_CLIENT_STATE CONN = NETWORK_CLIENT_STATE_CONNECTED, REG = NETWORK_CLIENT_STATE_REGISTER,
                               DISC = NETWORK_CLIENT_STATE_DISCONNECTED;
constexpr U32 FULL = MAX_SAMPLES_PER_PING;
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamMessage,
    ::testing::Values(
        STREAM_CASE{"TwoDPing", GROUP_2D, 0, CONN, SERVER, BEAM_200, 200000, 500, 0, false, OUTCOME::PROCESSED},
        STREAM_CASE{"FullPing", GROUP_2D, 0, CONN, SERVER, BEAM_LF, 83000, FULL, 0, false, OUTCOME::PROCESSED},
        STREAM_CASE{"EmptyPing", GROUP_2D, 0, CONN, SERVER, BEAM_LF, 50000, 0, 0, false, OUTCOME::PROCESSED},
        STREAM_CASE{"DownLookingAnyBeam", GROUP_IMAGING, 1, CONN, SERVER, BEAM_LF, 455000, 300, 0, false,
                    OUTCOME::PROCESSED},
        STREAM_CASE{"DownLookingElement", GROUP_IMAGING, 1, CONN, SERVER, BEAM_IMAGING_RIGHT, 800000, 300, 0, false,
                    OUTCOME::PROCESSED},
        STREAM_CASE{"TwoDAt455", GROUP_2D, 0, CONN, SERVER, BEAM_IMAGING_LEFT, 455000, 300, 0, false,
                    OUTCOME::PROCESSED},
        STREAM_CASE{"GroupOfAnotherServer", GROUP_2D, 0, CONN, OTHER_SERVER, BEAM_200, 200000, 300, 0, false,
                    OUTCOME::NO_SOURCE},
        STREAM_CASE{"TheServersGroupFromAnotherHost", GROUP_2D, 0, CONN, SERVER, BEAM_200, 200000, 300, 0, false,
                    OUTCOME::FOREIGN, OTHER_SERVER},
        STREAM_CASE{"NoSender", GROUP_2D, 0, CONN, SERVER, BEAM_200, 200000, 300, 0, false, OUTCOME::FOREIGN, 0},
        STREAM_CASE{"GroupOfNoSource", "239.9.7.12", 0, CONN, SERVER, BEAM_200, 200000, 300, 0, false,
                    OUTCOME::NO_SOURCE},
        STREAM_CASE{"NoGroupText", "239.0.7", 0, CONN, SERVER, BEAM_200, 200000, 300, 0, false, OUTCOME::NO_SOURCE},
        STREAM_CASE{"GroupOutOfRange", "239.0.7.300", 0, CONN, SERVER, BEAM_200, 200000, 300, 0, false,
                    OUTCOME::NO_SOURCE},
        STREAM_CASE{"SourceDisconnected", GROUP_2D, 0, DISC, SERVER, BEAM_200, 200000, 300, 0, false,
                    OUTCOME::NOT_CONNECTED},
        STREAM_CASE{"SourceRegistering", GROUP_2D, 0, REG, SERVER, BEAM_200, 200000, 300, 0, false,
                    OUTCOME::NOT_CONNECTED},
        STREAM_CASE{"OneSampleShort", GROUP_2D, 0, CONN, SERVER, BEAM_200, 200000, 300, -1, false,
                    OUTCOME::MALFORMED},
        STREAM_CASE{"PaddedLastPart", GROUP_2D, 0, CONN, SERVER, BEAM_200, 200000, 300, 724, false,
                    OUTCOME::PROCESSED},
        STREAM_CASE{"BeamOfNoProcessing", GROUP_2D, 0, CONN, SERVER, BEAM_COMPOSITE_DOWN, 200000, 300, 0, false,
                    OUTCOME::REJECTED},
        STREAM_CASE{"NoBeam", GROUP_2D, 0, CONN, SERVER, BEAM_NONE, 200000, 300, 0, false, OUTCOME::REJECTED},
        STREAM_CASE{"Playback", GROUP_2D, 0, CONN, SERVER, BEAM_200, 200000, 300, 0, true, OUTCOME::REJECTED}),
    [](const ::testing::TestParamInfo<STREAM_CASE>& info) { return std::string(info.param.pcName); });

// While the source waits for its server's first sign of life, the stream
// already brings the server's transducer (the directory's; none here).
TEST_F(NetPingReceive, RegisteringSourceTakesTheServersTransducer) {
  UseServer(SONAR_SOURCE_2D, SERVER, REG);
  Set(SOURCE_TRANSDUCER_KEY[SONAR_SOURCE_2D], 7);
  Deliver(SENT_PING(10).Message(), GROUP_2D);
  EXPECT_EQ(Get(SOURCE_TRANSDUCER_KEY[SONAR_SOURCE_2D]), 0u);
  Set(SOURCE_TRANSDUCER_KEY[SONAR_SOURCE_2D], 7);
  Deliver(SENT_PING(10).Message(), "239.0.9.9");
  EXPECT_EQ(Get(SOURCE_TRANSDUCER_KEY[SONAR_SOURCE_2D]), 7u) << "another server's stream says nothing";
  Deliver(SENT_PING(10).Message(), GROUP_2D, OTHER_SERVER);
  EXPECT_EQ(Get(SOURCE_TRANSDUCER_KEY[SONAR_SOURCE_2D]), 7u) << "nor another host's copy of the stream";
}

// Packets 12, 24 and 36 of the 2D stream each send one depth report; the
// down-looking stream sends none.
TEST_F(NetPingReceive, EveryTwelfthTwoDPacketReportsTheDepth) {
  m_Gmsg.Stop();
  UseServer(SONAR_SOURCE_2D, SERVER, CONN);
  UseServer(SONAR_SOURCE_PK, SERVER, CONN);
  const std::vector<U8> m = SENT_PING(50).Message();
  for (int n = 0; n < 20; ++n) Deliver(m, GROUP_IMAGING);
  EXPECT_TRUE(Queued(GMSG_ID_SONAR_PING_DEPTH_DATA).empty());
  std::vector<int> reports;
  for (int n = 1; n <= 36; ++n) {
    Deliver(m, GROUP_2D);
    for (const SENT& s : Queued(GMSG_ID_SONAR_PING_DEPTH_DATA)) {
      EXPECT_EQ(s.u32Ip, SERVER);
      EXPECT_EQ(s.u32Port, SERVICE_PORT);
      reports.push_back(n);
    }
    (void)Consume();
  }
  EXPECT_EQ(reports, (std::vector<int>{12, 24, 36}));
  EXPECT_EQ(T_NET_PING_RECEIVE_sStats().u32DepthReports, 3u);
}

// Without a free descriptor within 20 ticks the packet is dropped.
TEST_F(NetPingReceive, NoFreeDescriptorDropsThePacket) {
  UseServer(SONAR_SOURCE_2D, SERVER, CONN);
  std::vector<PING_DESCRIPTOR*> held;
  PING_DESCRIPTOR* p = nullptr;
  while (L_QUEUE_Get(Q_PING, &p) == lsSUCCESS) held.push_back(p);
  Deliver(SENT_PING(10).Message(), GROUP_2D);
  EXPECT_EQ(T_NET_PING_RECEIVE_sStats().u32NoDescriptor, 1u);
  EXPECT_TRUE(Consume().empty());
  for (PING_DESCRIPTOR* q : held) EXPECT_EQ(L_QUEUE_Put(Q_PING, &q), lsSUCCESS);
}

// The task on its own thread: it clears the server addresses at its start and
// then turns every message of its mailbox into a ping.
TEST_F(NetPingReceive, TaskTakesEveryMessageOfItsMailbox) {
  UseServer(SONAR_SOURCE_2D, SERVER, CONN);
  TEST_vRunAsTask(NETPINGRECEIVETASK, T_NET_PING_RECEIVE_vMain);
  ASSERT_TRUE(WaitFor([] { return L_SEMA_GetWaitingTaskID(SEMA_MBOX_NETPING_RECEIVE) == NETPINGRECEIVETASK; }));
  GMSG_ADDRESS server;
  U_PING_vGetServerAddress(&server, SONAR_SOURCE_2D);
  EXPECT_EQ(server.u.Socket.u32Address, 0u) << "cleared at the task's start";
  UseServer(SONAR_SOURCE_2D, SERVER, CONN);
  for (int n = 0; n < 5; ++n) {
    const std::vector<U8> m = SENT_PING(40 + n).Message();
    auto* pMsg = static_cast<MSG_SUDP_IN_RECEIVE*>(H_MEMORY_pvMalloc(sizeof(MSG_SUDP_IN_RECEIVE)));
    memset(pMsg, 0, sizeof *pMsg);
    pMsg->header.Cmd = CMD_ID_SUDP_IN_RECEIVE;
    pMsg->cpMessageBody = static_cast<U8*>(H_MEMORY_pvMalloc(static_cast<U32>(m.size())));
    std::copy(m.begin(), m.end(), pMsg->cpMessageBody);
    pMsg->u32MessageLength = static_cast<U32>(m.size());
    pMsg->u32SourceAddress = SERVER;
    snprintf(pMsg->mcastAddress, sizeof pMsg->mcastAddress, "%s", GROUP_2D);
    ASSERT_EQ(L_MBOX_Send(M_NETPING, pMsg, 3, 0), lsSUCCESS);
  }
  std::vector<CONSUMED> v;
  EXPECT_TRUE(WaitFor([&] {
    for (CONSUMED& c : Consume()) v.push_back(std::move(c));
    return v.size() >= 5;
  }));
  ASSERT_EQ(v.size(), 5u);
  for (int n = 0; n < 5; ++n) EXPECT_EQ(v[n].u32Samples, static_cast<U32>(40 + n)) << "in the order sent";
  ASSERT_TRUE(WaitFor([] { return L_SEMA_GetWaitingTaskID(SEMA_MBOX_NETPING_RECEIVE) == NETPINGRECEIVETASK; }));
  (void)L_TASK_Terminate(NETPINGRECEIVETASK);
  EXPECT_TRUE(WaitFor([] { return !L_TASK_bIsRunning(NETPINGRECEIVETASK); }));
}

// The twelfth 2D packet, which reports the depth, arrives when no block is
// free: the task drops what it cannot send or hand on, counts it and takes
// its next packets once memory is back.
TEST_F(NetPingReceive, NoFreeBlockNeverStopsTheTask) {
  TEST_vRunAsTask(NETPINGRECEIVETASK, T_NET_PING_RECEIVE_vMain);
  ASSERT_TRUE(WaitFor([] { return L_SEMA_GetWaitingTaskID(SEMA_MBOX_NETPING_RECEIVE) == NETPINGRECEIVETASK; }));
  UseServer(SONAR_SOURCE_2D, SERVER, CONN);
  const std::vector<U8> m = SENT_PING(50).Message();
  auto vSend = [&] {
    auto* pMsg = static_cast<MSG_SUDP_IN_RECEIVE*>(H_MEMORY_pvMalloc(sizeof(MSG_SUDP_IN_RECEIVE)));
    memset(pMsg, 0, sizeof *pMsg);
    pMsg->header.Cmd = CMD_ID_SUDP_IN_RECEIVE;
    pMsg->cpMessageBody = static_cast<U8*>(H_MEMORY_pvMalloc(static_cast<U32>(m.size())));
    std::copy(m.begin(), m.end(), pMsg->cpMessageBody);
    pMsg->u32MessageLength = static_cast<U32>(m.size());
    pMsg->u32SourceAddress = SERVER;
    snprintf(pMsg->mcastAddress, sizeof pMsg->mcastAddress, "%s", GROUP_2D);
    return pMsg;
  };
  for (int n = 0; n < 11; ++n) ASSERT_EQ(L_MBOX_Send(M_NETPING, vSend(), 3, 0), lsSUCCESS);
  size_t nConsumed = 0;
  ASSERT_TRUE(WaitFor([&] { return (nConsumed += Consume().size()) == 11; }));
  MSG_SUDP_IN_RECEIVE* pTwelfth = vSend();
  {
    ALL_BLOCKS_HELD all;
    ASSERT_EQ(L_MBOX_Send(M_NETPING, pTwelfth, 3, 0), lsSUCCESS);
    EXPECT_TRUE(WaitFor([] { return T_NET_PING_RECEIVE_sStats().u32NoDescriptor == 1; }))
        << "the task waits for memory";
    EXPECT_EQ(T_NET_PING_RECEIVE_sStats().u32DepthReports, 0u) << "no block for the report";
  }
  ASSERT_EQ(L_MBOX_Send(M_NETPING, vSend(), 3, 0), lsSUCCESS);
  EXPECT_TRUE(WaitFor([&] { return Consume().size() == 1; })) << "pings go on once memory is back";
  EXPECT_EQ(T_NET_PING_RECEIVE_sStats().u32Processed, 12u);
  ASSERT_TRUE(WaitFor([] { return L_SEMA_GetWaitingTaskID(SEMA_MBOX_NETPING_RECEIVE) == NETPINGRECEIVETASK; }));
  (void)L_TASK_Terminate(NETPINGRECEIVETASK);
  EXPECT_TRUE(WaitFor([] { return !L_TASK_bIsRunning(NETPINGRECEIVETASK); }));
}

// ---- a flood of the stream ----

// This process's loopback host (the unit is .50) as an address.
U32 LoopbackHost(U32 u32Host) {
  const unsigned u = static_cast<unsigned>(getpid());
  const std::string s = "127." + std::to_string((u >> 8) & 0xFF) + "." + std::to_string(u & 0xFF) + "." +
                        std::to_string(u32Host);
  in_addr a{};
  (void)inet_pton(AF_INET, s.c_str(), &a);
  return a.s_addr;
}

// A host on loopback sending ping messages, cut into parts, to the unit's port.
class HOST {
 public:
  HOST(U32 u32Address, U32 u32UnitPort) : m_fd(socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = u32Address;
    m_bBound = bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
    m_Unit.sin_family = AF_INET;
    m_Unit.sin_addr.s_addr = LoopbackHost(50);
    m_Unit.sin_port = htons(static_cast<U16>(u32UnitPort));
  }
  ~HOST() { close(m_fd); }
  HOST(const HOST&) = delete;
  HOST& operator=(const HOST&) = delete;
  [[nodiscard]] bool bBound() const { return m_bBound; }
  // A 300-sample ping with its index.
  void Send(U32 u32Index) {
    SENT_PING ping(300);
    ping.d.u32PingIndex = u32Index;
    const std::vector<U8> m = ping.Message();
    EXPECT_EQ(T_SUDP_OUT_s32SudpSend(m.data(), static_cast<U32>(m.size()), ++m_u32Sequence, m_fd, &m_Unit), 0);
  }

 private:
  int m_fd;
  bool m_bBound = false;
  sockaddr_in m_Unit{};
  U32 m_u32Sequence = 0;
};

// The UDP receive and the ping reception tasks on their threads, joined to
// the 2D stream of the server .61 on a free port; both end with the test.
class StreamFlood : public NetPingReceive {
 protected:
  void SetUp() override {
    NetPingReceive::SetUp();
    m_u32Port = FreeUdpPort();
    T_ETHERNET_vSetAddressReady(TRUE);
    TEST_vRunAsTask(NETPINGRECEIVETASK, T_NET_PING_RECEIVE_vMain);
    ASSERT_TRUE(WaitFor([] { return L_SEMA_GetWaitingTaskID(SEMA_MBOX_NETPING_RECEIVE) == NETPINGRECEIVETASK; }));
    UseServer(SONAR_SOURCE_2D, m_u32Server, CONN);
    ASSERT_EQ(L_TASK_Start(SUDPIN), lsSUCCESS);
    U8 au8[4];
    memcpy(au8, &m_u32Server, sizeof au8);
    const U8 au8Group[4] = {239, 0, au8[2], au8[3]};
    U32 u32Group;
    memcpy(&u32Group, au8Group, sizeof u32Group);
    ASSERT_TRUE(U_SUDP_bRequestStream(TRUE, m_u32Port, u32Group, m_u32Server, M_NETPING));
  }
  void TearDown() override {
    EXPECT_TRUE(TEST_bEndTasks());
    T_SUDP_IN_vReset();
    NetPingReceive::TearDown();
  }
  static U32 FreeUdpPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    socklen_t n = sizeof sa;
    (void)bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    (void)getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &n);
    close(fd);
    return ntohs(sa.sin_port);
  }
  // The server's ping with that index reaches the processing task within
  // the time given; the indexes of every ping consumed meanwhile are kept.
  bool bServersPingArrives(HOST& server, U32 u32Index, int nMillis = 10000) {
    server.Send(u32Index);
    return WaitFor(
        [&] {
          for (const CONSUMED& c : Consume()) m_Indexes.push_back(c.u32Index);
          return std::find(m_Indexes.begin(), m_Indexes.end(), u32Index) != m_Indexes.end();
        },
        nMillis);
  }
  // The server's pings of index 0 until one arrives: the receive task opens
  // the slot on its own time. FALSE when none did.
  bool bStreamOpen(HOST& server) {
    for (int n = 0; n < 100; ++n)
      if (bServersPingArrives(server, 0, 100)) return true;
    return false;
  }
  // The indexes consumed, but the opening pings'.
  std::vector<U32> Indexes() const {
    std::vector<U32> v;
    for (U32 u : m_Indexes)
      if (u != 0) v.push_back(u);
    return v;
  }

  const U32 m_u32Server = LoopbackHost(61);
  U32 m_u32Port = 0;
  std::vector<U32> m_Indexes;
};

// Another host floods the server's stream (20 of its datagrams to each of
// the server's): every one of its datagrams is dropped and counted, and
// every ping of the server is taken, as before the flood.
TEST_F(StreamFlood, AnotherHostsFloodIsDroppedWhileTheServersPingsGoOn) {
  HOST server(m_u32Server, m_u32Port), stranger(LoopbackHost(62), m_u32Port);
  ASSERT_TRUE(server.bBound() && stranger.bBound());
  ASSERT_TRUE(bStreamOpen(server));
  constexpr U32 ROUNDS = 25, BURST = 20;
  for (U32 r = 0; r < ROUNDS; ++r) {
    for (U32 k = 0; k < BURST; ++k) stranger.Send(9000 + k);
    ASSERT_TRUE(WaitFor([&] { return T_SUDP_IN_sStats().u32Foreign == (r + 1) * BURST; })) << r;
    ASSERT_TRUE(bServersPingArrives(server, 1 + r)) << r;
  }
  std::vector<U32> want(ROUNDS);
  for (U32 i = 0; i < ROUNDS; ++i) want[i] = i + 1;
  EXPECT_EQ(Indexes(), want) << "the server's pings, and only those";
  EXPECT_EQ(T_NET_PING_RECEIVE_sStats().u32Foreign, 0u) << "stopped by the receive task";
}

// A flood under the server's own address passes the sender check: while
// nothing consumes the pings, the reception falls behind, the deliveries it
// cannot take are dropped and counted instead of filling the pools, and
// once the flood is over the server's pings are taken again.
TEST_F(StreamFlood, FloodUnderTheServersAddressCostsDatagramsNotThePools) {
  HOST server(m_u32Server, m_u32Port), spoofer(m_u32Server, m_u32Port);
  ASSERT_TRUE(server.bBound() && spoofer.bBound());
  ASSERT_TRUE(bStreamOpen(server));
  for (U32 k = 0; k < 400; ++k) spoofer.Send(9000 + k);
  EXPECT_TRUE(WaitFor([] { return T_SUDP_IN_sStats().u32QueueFull > 0; })) << "deliveries beyond the bound";
  // Everything delivered is received and handled (a datagram is counted as
  // received before it is taken or dropped), the descriptors given back as
  // they come.
  EXPECT_TRUE(WaitFor([&] {
    for (const CONSUMED& c : Consume()) m_Indexes.push_back(c.u32Index);
    const NET_PING_RECEIVE_STATS s = T_NET_PING_RECEIVE_sStats();
    return s.u32Received == T_SUDP_IN_sStats().u32Delivered && s.u32Processed + s.u32NoDescriptor == s.u32Received;
  }));
  const NET_PING_RECEIVE_STATS rx = T_NET_PING_RECEIVE_sStats();
  EXPECT_EQ(rx.u32Processed + rx.u32NoDescriptor, rx.u32Received) << "taken, or dropped without a descriptor";
  // The server streams on: a ping sent while the tail of the flood still
  // fills the socket or the queue may be dropped like the flood's; a later
  // one is taken.
  bool bTaken = false;
  for (U32 u = 1; u <= 40 && !bTaken; ++u) bTaken = bServersPingArrives(server, u, 250);
  EXPECT_TRUE(bTaken) << "the sonar goes on";
  EXPECT_TRUE(WaitFor([&] {
    for (const CONSUMED& c : Consume()) m_Indexes.push_back(c.u32Index);
    return FreeDescriptors() == 21;
  })) << "every descriptor back in the pool";
}

// ---- registration ----

NETWORK_REGISTER_4DATA_MESSAGE Use(BOOLEAN bRegister, U32 u32Ip, U32 u32Key) {
  NETWORK_REGISTER_4DATA_MESSAGE m{};
  m.header.Cmd = CMD_ID_NETWORK_REGISTER_4DATA;
  m.bRegister = bRegister;
  m.ip = u32Ip;
  m.port = SERVICE_PORT;
  m.userData = u32Key;
  return m;
}

sonarRequestDataType AskedFor(const SENT& s) { return Decoded<sonarRequestDataType>(s, DT_SONAR_REQUEST_DATA); }

TEST_F(NetPingReceive, RegistrationAsksTheServerAndWaitsForItsPings) {
  m_Gmsg.Stop();
  struct ROW {
    FOURCHARID key;
    U16 u16Source;
  };
  for (const ROW& r : {ROW{KEY_SN2D, SONAR_SOURCE_2D}, ROW{KEY_SNPK, SONAR_SOURCE_PK}, ROW{KEY_SNFK, SONAR_SOURCE_FK},
                       ROW{KEY_SORB, SONAR_SOURCE_ORB}}) {
    NETWORK_REGISTER_4DATA_MESSAGE m = Use(TRUE, SERVER, r.key);
    EXPECT_TRUE(T_NET_PING_RECEIVE_bHandleServerConnection(&m)) << r.u16Source;
    const std::vector<SENT> sent = Queued(GMSG_ID_SONAR_REQUEST_DATA);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].u32Ip, SERVER);
    const sonarRequestDataType req = AskedFor(sent[0]);
    EXPECT_EQ(req.registerFlag, 1u);
    EXPECT_EQ(req.pingArrayLimit, MAX_SAMPLES_PER_PING);
    EXPECT_EQ(req.u32SonarSource, r.u16Source);
    EXPECT_EQ(U_PING_eGetNetworkClientState(r.u16Source), REG);
    GMSG_ADDRESS server;
    U_PING_vGetServerAddress(&server, r.u16Source);
    const GMSG_ADDRESS want = Peer(SERVER);
    EXPECT_TRUE(GMSG_bAddressEqual(&server, &want));
    auto* pOk = static_cast<NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE*>(L_MBOX_Receive(M_SLPCLIENT));
    ASSERT_NE(pOk, nullptr);
    EXPECT_EQ(pOk->header.Cmd, CMD_ID_NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE);
    EXPECT_EQ(pOk->eServiceSel, static_cast<SERVICE_SEL>(r.u16Source));
    EXPECT_EQ(pOk->eConnectionReason, CONNECTION_SUCCESS_REG_SUCCESS);
    H_MEMORY_vDumpMail(&pOk->header.msghdr);
  }
  // Another server for the 2D source: the first is left before the second is asked.
  NETWORK_REGISTER_4DATA_MESSAGE m = Use(TRUE, OTHER_SERVER, KEY_SN2D);
  EXPECT_TRUE(T_NET_PING_RECEIVE_bHandleServerConnection(&m));
  const std::vector<SENT> sent = Queued(GMSG_ID_SONAR_REQUEST_DATA);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].u32Ip, SERVER);
  EXPECT_EQ(AskedFor(sent[0]).registerFlag, 0u);
  EXPECT_EQ(sent[1].u32Ip, OTHER_SERVER);
  EXPECT_EQ(AskedFor(sent[1]).registerFlag, 1u);
  // A key of no sonar source asks nobody.
  m = Use(TRUE, SERVER, MAKE_FCID("SNGP"));
  EXPECT_FALSE(T_NET_PING_RECEIVE_bHandleServerConnection(&m));
  EXPECT_TRUE(Queued(GMSG_ID_SONAR_REQUEST_DATA).empty());
}

// Without the sonar service registered nothing can be sent: the service
// discovery hears of a failed registration and the source stays as it was.
TEST_F(NetPingReceive, FailedRequestIsReportedWithReasonTwo) {
  ASSERT_TRUE(U_GMSG_bDeleteMailboxNodeById(M_PING));
  NETWORK_REGISTER_4DATA_MESSAGE m = Use(TRUE, SERVER, KEY_SNPK);
  EXPECT_FALSE(T_NET_PING_RECEIVE_bHandleServerConnection(&m));
  auto* pLost = static_cast<NETWORK_SERVER_CONNECTION_LOST_MESSAGE*>(L_MBOX_Receive(M_SLPCLIENT));
  ASSERT_NE(pLost, nullptr);
  EXPECT_EQ(pLost->u32SourceEnum, 11u);
  EXPECT_EQ(pLost->eConnectionLostReason, CONNECTION_LOST_REG_FAILED);
  EXPECT_EQ(pLost->sServerAddress.u.Socket.u32Address, SERVER);
  H_MEMORY_vDumpMail(&pLost->header.msghdr);
  EXPECT_NE(U_PING_eGetNetworkClientState(SONAR_SOURCE_PK), REG);
  GMSG_ADDRESS server;
  U_PING_vGetServerAddress(&server, SONAR_SOURCE_PK);
  EXPECT_EQ(server.u.Socket.u32Address, 0u);
}

TEST_F(NetPingReceive, WithdrawalLeavesTheServer) {
  m_Gmsg.Stop();
  UseServer(SONAR_SOURCE_2D, SERVER, CONN);
  NETWORK_REGISTER_4DATA_MESSAGE m = Use(FALSE, 0, KEY_SN2D);
  EXPECT_FALSE(T_NET_PING_RECEIVE_bHandleServerConnection(&m)) << "no address";
  m = Use(FALSE, SERVER, KEY_SN2D);
  EXPECT_TRUE(T_NET_PING_RECEIVE_bHandleServerConnection(&m));
  const std::vector<SENT> sent = Queued(GMSG_ID_SONAR_REQUEST_DATA);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(AskedFor(sent[0]).registerFlag, 0u);
  EXPECT_EQ(U_PING_eGetNetworkClientState(SONAR_SOURCE_2D), DISC);
  GMSG_ADDRESS server;
  U_PING_vGetServerAddress(&server, SONAR_SOURCE_2D);
  EXPECT_EQ(server.u.Socket.u32Address, 0u);
  EXPECT_EQ(AlarmPeers(), (std::vector<std::pair<bool, U32>>{{false, SERVER}}));
}

// ISEN after a registration change: off only with a network, no local sonar
// able to ping, no playback, and a source still counting on this unit.
struct VIEW_CASE {
  const char* pcName;
  bool bPlayback;
  S64 s64Network;  // -1 unset
  S64 s64Detected; // -2 unset
  BOOLEAN bSonarOn;
  NETWORK_CLIENT_STATE e2D, ePK;
  BOOLEAN bWant;
};

class SonarViews : public NetPingReceive, public ::testing::WithParamInterface<VIEW_CASE> {};

TEST_P(SonarViews, AfterAWithdrawal) {
  const VIEW_CASE& c = GetParam();
  U_PING_vSetPlayback(c.bPlayback ? TRUE : FALSE);
  if (c.s64Network >= 0) Set(KEY_SFEF, static_cast<U32>(c.s64Network));
  if (c.s64Detected != -2) Set(KEY_ITXD, static_cast<U32>(c.s64Detected));
  Set(KEY_SSEN, c.bSonarOn);
  U_PING_vSetNetworkClientState(c.e2D, SONAR_SOURCE_2D);
  U_PING_vSetNetworkClientState(c.ePK, SONAR_SOURCE_PK);
  Set(KEY_ISEN, !c.bWant);
  NETWORK_REGISTER_4DATA_MESSAGE m = Use(FALSE, SERVER, KEY_SNPK);
  EXPECT_TRUE(T_NET_PING_RECEIVE_bHandleServerConnection(&m));
  EXPECT_EQ(Get(KEY_ISEN), static_cast<U32>(c.bWant));
}

constexpr NETWORK_CLIENT_STATE LOCAL = NETWORK_CLIENT_STATE_LOCAL;
INSTANTIATE_TEST_SUITE_P(
    Cases, SonarViews,
    ::testing::Values(VIEW_CASE{"NoTransducerLocalSource", false, 1, 0, TRUE, LOCAL, DISC, FALSE},
                      VIEW_CASE{"UnknownTransducer", false, 1, 0xFFFFFFFF, TRUE, DISC, LOCAL, FALSE},
                      VIEW_CASE{"SonarSwitchedOff", false, 1, 1, FALSE, LOCAL, DISC, FALSE},
                      VIEW_CASE{"Playback", true, 1, 0, TRUE, LOCAL, DISC, TRUE},
                      VIEW_CASE{"NoNetwork", false, 0, 0, TRUE, LOCAL, DISC, TRUE},
                      VIEW_CASE{"NetworkUnset", false, -1, 0, TRUE, LOCAL, DISC, TRUE},
                      VIEW_CASE{"TransducerPings", false, 1, 1, TRUE, LOCAL, DISC, TRUE},
                      VIEW_CASE{"NoSourceLeftLocal", false, 1, 0, TRUE, CONN, DISC, TRUE}),
    [](const ::testing::TestParamInfo<VIEW_CASE>& info) { return std::string(info.param.pcName); });

}  // namespace
}  // namespace ping_test
