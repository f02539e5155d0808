// The descriptor pool and the ping data director: the pool's buffers, where
// a ping goes in each state (drop and mask rules, blank and 3D kinds), the
// copy to the network clients and its stream image, the client destinations
// and the send-failure rule, the replay of a recording with each reader
// result, and the fatal second return of a descriptor.
#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "generated/g_mutexes.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "ping_fixture.h"
#include "runtime/l_task.h"
#include "runtime/u_gmsg.h"
#include "sonar/t_n_ping_net.h"
#include "test_support.h"

namespace ping_test {
namespace {

constexpr U32 CLIENT_IP = 0x0B0A000A;  // 10.0.10.11 in network byte order

U32 Le32(const U8* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<U32>(p[3]) << 24); }

GMSG_ADDRESS Client(U32 u32Ip = CLIENT_IP) {
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, u32Ip, SONAR_SERVICE_PORT);
  return a;
}

// The mailbox registration of the sonar service, made directly as the GMSG
// task would make it, on a loopback address of this test process.
const GMSG_MAP_INFO s_aNoHandlers[] = {{0, nullptr, nullptr, nullptr, nullptr}};

class PingDirector : public PingFixture {
 protected:
  void SetUp() override {
    PingFixture::SetUp();
    vInitialisePingDescriptorQueue();
  }
  void TearDown() override {
    (void)U_GMSG_bDeleteMailboxNodeById(M_PING);
    PingFixture::TearDown();
  }

  static PING_DESCRIPTOR* Take() {
    PING_DESCRIPTOR* p = nullptr;
    EXPECT_EQ(L_QUEUE_Get(Q_PING, &p), lsSUCCESS);
    return p;
  }
  static PING_DESCRIPTOR* TakePing(BEAM beam, U32 u32Samples) {
    PING_DESCRIPTOR* p = Take();
    p->Beam = beam;
    p->u32NumberOfSamples = u32Samples;
    p->u32TransmitFrequencyHertz = 200000;
    for (U32 k = 0; k < u32Samples; ++k) p->pu8RawSonarData[k] = static_cast<U8>(k * 7 + 1);
    return p;
  }
  static void Register() {
    const unsigned u = static_cast<unsigned>(getpid());
    const std::string s = "127." + std::to_string((u >> 8) & 0xFF) + "." + std::to_string(u & 0xFF) + ".40";
    setenv("TOLVEX_NET_ADDR", s.c_str(), 1);
    ASSERT_NE(U_GMSG_pAddNewMailboxNode(s_aNoHandlers, SONAR_SERVICE_PORT, M_PING, RES_PING, SEMA_GMSG_PING, FALSE),
              nullptr);
  }
  // A client of the 2D source with a sample limit.
  static void Serve(U32 u32Limit) {
    if (g_sPing.networkDestinations == nullptr) g_sPing.networkDestinations = U_NETWORKDEST_pvNew();
    const GMSG_ADDRESS a = Client();
    ASSERT_TRUE(T_N_PING_bRegisterNetworkDestination(g_sPing.networkDestinations, &a, TRUE, u32Limit));
    U_PING_vAddClientNode(&g_sPing.sonarSourcesArray[SONAR_SOURCE_2D], CLIENT_IP);
    g_sPing.u32Sonar2DMulticastIpAddress = 0x0C0700EFu;  // 239.0.7.12 in network byte order
  }
  static MSG_SUDP_OUT_SEND* Sent() { return static_cast<MSG_SUDP_OUT_SEND*>(L_MBOX_Receive(M_SUDPOUT)); }
  static void Free(MSG_SUDP_OUT_SEND* p) {
    H_MEMORY_vFree(p->ucpMessage);
    H_MEMORY_vDumpMail(&p->Generic.msghdr);
  }
};

TEST_F(PingDirector, PoolHoldsTwentyOneDescriptorsWithTheirOwnBuffers) {
  EXPECT_EQ(FreeDescriptors(), 21);
  std::vector<const U8*> v;
  for (U32 i = 0; i < NUMBER_OF_PING_DESCRIPTORS; ++i) {
    const PING_DESCRIPTOR* p = T_N_PING_pDescriptor(i);
    EXPECT_EQ(p->pu8TvgdData, p->pu8RawSonarData + MAX_SAMPLES_PER_PING);
    if (i % 7 != 0) {
      EXPECT_EQ(p->pu8RawSonarData, T_N_PING_pDescriptor(i - 1)->pu8RawSonarData + 110000);
    }
    v.push_back(p->pu8RawSonarData);
  }
  std::sort(v.begin(), v.end());
  for (size_t i = 1; i < v.size(); ++i) EXPECT_GE(v[i] - v[i - 1], 110000) << "no two buffers overlap";
  // A second set-up reuses the memory: none is ever given back or taken again.
  const U8* pu8Last = T_N_PING_pDescriptor(20)->pu8RawSonarData;
  vInitialisePingDescriptorQueue();
  EXPECT_EQ(T_N_PING_pDescriptor(20)->pu8RawSonarData, pu8Last);
  EXPECT_EQ(FreeDescriptors(), 21);
}

TEST_F(PingDirector, SetUpSaysWhetherTheSonarViewsAreOffered) {
  struct ROW {
    S64 s64Itxd;  // -2 unset
    BOOLEAN bSonarOn;
    BOOLEAN bWant;
  };
  for (const ROW& r : {ROW{-2, TRUE, FALSE}, ROW{0xFFFFFFFF, TRUE, FALSE}, ROW{0, TRUE, FALSE}, ROW{1, TRUE, TRUE},
                       ROW{1, FALSE, FALSE}}) {
    H_DATABASE_vDeleteEntry(KEY_ITXD);
    if (r.s64Itxd != -2) Set(KEY_ITXD, static_cast<U32>(r.s64Itxd));
    g_sPing.bSonarEnabled.store(r.bSonarOn);
    vInitialisePingDescriptorQueue();
    EXPECT_EQ(Get(KEY_ISEN), r.bWant) << r.s64Itxd;
  }
}

// Where a ping goes: the processing task, or straight back to the pool.
struct ROUTE_CASE {
  const char* pcName;
  S32 s32State;
  BOOLEAN bReplayed;
  NETWORK_CLIENT_STATE e2D;
  U32 u32NetworkMask;
  BEAM beam;
  bool bProcessed;
};

class PingRoute : public PingDirector, public ::testing::WithParamInterface<ROUTE_CASE> {};

TEST_P(PingRoute, Table) {
  const ROUTE_CASE& c = GetParam();
  U_PING_vSetSystemState(static_cast<SYSTEM_STATE>(c.s32State));
  U_PING_vSetNetworkClientState(c.e2D, SONAR_SOURCE_2D);
  g_sPing.u32NetworkPingMask.store(c.u32NetworkMask);
  PING_DESCRIPTOR* p = TakePing(c.beam, 100);
  X_pingDataDirector(T_N_PING_eGetNetSourceType(c.beam), c.bReplayed, NETWORK_SONAR_PROCESS, 0, p, nullptr, nullptr);
  const std::vector<CONSUMED> v = Consume();
  ASSERT_EQ(v.size(), c.bProcessed ? 1u : 0u);
  if (c.bProcessed) {
    EXPECT_EQ(v[0].beam, c.beam);
    EXPECT_TRUE(v[0].bIsLocal);
  }
  EXPECT_EQ(FreeDescriptors(), 21);
}

constexpr NETWORK_CLIENT_STATE L = NETWORK_CLIENT_STATE_LOCAL, C = NETWORK_CLIENT_STATE_CONNECTED;
INSTANTIATE_TEST_SUITE_P(
    Cases, PingRoute,
    ::testing::Values(ROUTE_CASE{"LivePing", STATE_NORMAL_RUN, FALSE, L, 0, BEAM_200, true},
                      ROUTE_CASE{"SourceShownFromAnotherUnit", STATE_NORMAL_RUN, FALSE, C, 0, BEAM_200, false},
                      ROUTE_CASE{"LiveInPlayback", STATE_PLAYBACK, FALSE, L, 0, BEAM_200, false},
                      ROUTE_CASE{"ReplayedInPlayback", STATE_PLAYBACK, TRUE, C, 1, BEAM_LF, true},
                      ROUTE_CASE{"DownBeamTakenFromNetwork", STATE_NORMAL_RUN, FALSE, L, 1, BEAM_LF, false},
                      ROUTE_CASE{"ImagingTakenFromNetwork", STATE_NORMAL_RUN, FALSE, L, 4, BEAM_IMAGING_RIGHT, false},
                      ROUTE_CASE{"ImagingInSimulation", STATE_SIMULATION, FALSE, L, 4, BEAM_IMAGING_RIGHT, true},
                      ROUTE_CASE{"DownBeamInSimulationTakenFromNetwork", STATE_SIMULATION, FALSE, L, 1, BEAM_200,
                                 false},
                      ROUTE_CASE{"OtherSourceBitsDoNotMatter", STATE_NORMAL_RUN, FALSE, L, 2, BEAM_200, true}),
    [](const ::testing::TestParamInfo<ROUTE_CASE>& info) { return std::string(info.param.pcName); });

TEST_F(PingDirector, UnusablePingIsMarkedTwoHundredKilohertz) {
  U_PING_vSetSystemState(STATE_NORMAL_RUN);
  PING_DESCRIPTOR* p = TakePing(BEAM_NONE, 10);
  p->u32TransmitFrequencyHertz = 0;
  X_pingDataDirector(SONAR_SOURCE_2D, FALSE, NETWORK_SONAR_PROCESS, 0, p, nullptr, nullptr);
  const std::vector<CONSUMED> v = Consume();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].u32FrequencyHertz, 200000u);
}

// A gap: the descriptor is free again before the column is asked for.
TEST_F(PingDirector, BlankKindFreesTheDescriptorFirst) {
  U_PING_vSetSystemState(STATE_PLAYBACK);
  PING_DESCRIPTOR* p = TakePing(BEAM_LF, 10);
  X_pingDataDirector(SONAR_SOURCE_2D, TRUE, NETWORK_SONAR_PROCESS_BLANK, 0, p, nullptr, nullptr);
  EXPECT_EQ(FreeDescriptors(), 21);
  EXPECT_TRUE(p->bIsLocal);
  auto* pMsg = static_cast<MSG_BLANK_SCROLL_PING*>(L_MBOX_Receive(M_PROCESS));
  ASSERT_NE(pMsg, nullptr);
  EXPECT_EQ(pMsg->header.Cmd, CMD_ID_BLANK_SCROLL_PING);
  EXPECT_EQ(pMsg->Beam, BEAM_LF);
  H_MEMORY_vDumpMail(&pMsg->header.msghdr);
}

TEST_F(PingDirector, ThreeDKindGoesToTheThreeDTaskOrAllThreeBack) {
  U_PING_vSetSystemState(STATE_NORMAL_RUN);
  PING_DESCRIPTOR* ap[3] = {TakePing(BEAM_LF, 1), TakePing(BEAM_200, 1), TakePing(BEAM_IMAGING_LEFT, 1)};
  X_pingDataDirector(SONAR_SOURCE_2D, FALSE, NETWORK_SONAR_PROCESS_3D, 1, ap[0], ap[1], ap[2]);
  auto* pMsg = static_cast<TRIPLE_PING_MESSAGE*>(L_MBOX_Receive(M_3D_PROCESS));
  ASSERT_NE(pMsg, nullptr);
  EXPECT_EQ(pMsg->Header.Cmd, CMD_ID_SONAR_PROCESS_TRIPLE_PING);
  EXPECT_TRUE(pMsg->bBlankPing);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pMsg->apReturnDescriptor[i], ap[i]);
    EXPECT_TRUE(ap[i]->bIsLocal);
    EXPECT_EQ(L_QUEUE_Put(Q_PING, &ap[i]), lsSUCCESS);
  }
  H_MEMORY_vDumpMail(&pMsg->Header.msghdr);

  U_PING_vSetSystemState(STATE_PLAYBACK);
  for (PING_DESCRIPTOR*& p : ap) p = Take();
  X_pingDataDirector(SONAR_SOURCE_2D, FALSE, NETWORK_SONAR_PROCESS_3D, 0, ap[0], ap[1], ap[2]);
  EXPECT_EQ(L_MBOX_Receive(M_3D_PROCESS), nullptr);
  EXPECT_EQ(FreeDescriptors(), 21);
}

// The copy to the clients carries at most the first client's sample limit;
// the unit's own ping keeps all its samples.
TEST_F(PingDirector, NetworkCopyIsLimitedTheLocalPingIsNot) {
  Register();
  Serve(1000);
  U_PING_vSetSystemState(STATE_NORMAL_RUN);
  PING_DESCRIPTOR* p = TakePing(BEAM_200, 5000);
  p->u8TransmitCycles = 9;
  p->Location = {TRUE, -123456, 654321};
  p->u8NoiseLevel = 4;
  p->u8Transducer = 1;
  p->u32TimeStampMilliSeconds = 0x01020304;
  p->SimulatedFishList.u8NumberOfTargets = 1;
  p->SimulatedFishList.target[0].u32DepthInSamples = 777;
  p->SimulatedFishList.target[0].u8Peak = 99;
  X_pingDataDirector(SONAR_SOURCE_2D, FALSE, NETWORK_SONAR_PROCESS, 0, p, nullptr, nullptr);

  MSG_SUDP_OUT_SEND* pOut = Sent();
  ASSERT_NE(pOut, nullptr);
  EXPECT_EQ(pOut->Generic.Cmd, CMD_ID_SUDP_OUT_SEND);
  EXPECT_EQ(pOut->u32Port, PING_STREAM_PORT_2D);
  EXPECT_EQ(pOut->u32Address, g_sPing.u32Sonar2DMulticastIpAddress);
  EXPECT_EQ(pOut->u32Raw, 1u);
  EXPECT_EQ(pOut->u32MultiPacket, 1u);
  ASSERT_EQ(pOut->u32MessageLength, PING_IMAGE_SIZE + 1000);
  const U8* pu8 = pOut->ucpMessage;
  EXPECT_EQ(pu8[0], BEAM_200);
  EXPECT_EQ(pu8[2], 9);
  EXPECT_EQ(Le32(pu8 + 4), 1000u) << "the image announces the samples sent";
  EXPECT_EQ(Le32(pu8 + 8), 0u) << "no pointer of this unit goes out";
  EXPECT_EQ(pu8[28], 1);
  EXPECT_EQ(Le32(pu8 + 32), 777u);
  EXPECT_EQ(pu8[32 + 5], 99);
  EXPECT_EQ(pu8[224], TRUE);
  EXPECT_EQ(static_cast<S32>(Le32(pu8 + 228)), -123456);
  EXPECT_EQ(static_cast<S32>(Le32(pu8 + 232)), 654321);
  EXPECT_EQ(pu8[244], 4);
  EXPECT_EQ(pu8[246], 1);
  EXPECT_EQ(Le32(pu8 + 248), 200000u);
  EXPECT_EQ(Le32(pu8 + 252), 0x01020304u);
  EXPECT_EQ(pu8[272], FALSE);
  EXPECT_EQ(memcmp(pu8 + PING_IMAGE_SIZE, p->pu8RawSonarData, 1000), 0);
  Free(pOut);

  const std::vector<CONSUMED> v = Consume();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].u32Samples, 5000u);
  EXPECT_EQ(T_N_PING_pGetClientRecord(0)->u32SendConsecutiveErrorCount, 0u);
}

TEST_F(PingDirector, WhenNoCopyIsMade) {
  Register();
  U_PING_vSetSystemState(STATE_NORMAL_RUN);
  struct ROW {
    const char* pcCase;
    std::function<void()> fnSetUp;
    NET_SOURCE_TYPE eSource;
    BOOLEAN bReplayed;
    networkSonarProcessType eKind;
  };
  const ROW aRows[] = {
      {"NoDestinations", [] {}, SONAR_SOURCE_2D, FALSE, NETWORK_SONAR_PROCESS},
      {"NoClientList", [] { Serve(100); }, SONAR_SOURCE_PK, FALSE, NETWORK_SONAR_PROCESS},
      {"SonarOff", [] { g_sPing.bSonarEnabled.store(FALSE); }, SONAR_SOURCE_2D, FALSE, NETWORK_SONAR_PROCESS},
      {"Replayed", [] { g_sPing.bSonarEnabled.store(TRUE); }, SONAR_SOURCE_2D, TRUE, NETWORK_SONAR_PROCESS},
      {"Blank", [] {}, SONAR_SOURCE_2D, FALSE, NETWORK_SONAR_PROCESS_BLANK},
  };
  for (const ROW& r : aRows) {
    r.fnSetUp();
    X_pingDataDirector(r.eSource, r.bReplayed, r.eKind, 0, TakePing(BEAM_200, 100), nullptr, nullptr);
    MSG_SUDP_OUT_SEND* pOut = Sent();
    EXPECT_EQ(pOut, nullptr) << r.pcCase;
    if (pOut != nullptr) Free(pOut);
    (void)Consume();
    EXPECT_EQ(FreeDescriptors(), 21) << r.pcCase;
  }
  // A source shown from another unit is still served to the clients.
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_CONNECTED, SONAR_SOURCE_2D);
  X_pingDataDirector(SONAR_SOURCE_2D, FALSE, NETWORK_SONAR_PROCESS, 0, TakePing(BEAM_200, 100), nullptr, nullptr);
  MSG_SUDP_OUT_SEND* pOut = Sent();
  ASSERT_NE(pOut, nullptr);
  Free(pOut);
  EXPECT_TRUE(Consume().empty());
  EXPECT_EQ(FreeDescriptors(), 21);
}

// While the coprocessor does not transmit, the samples are zeroed before
// anything is sent.
TEST_F(PingDirector, SilentCoprocessorSendsZeros) {
  Register();
  Serve(MAX_SAMPLES_PER_PING);
  U_PING_vSetSystemState(STATE_NORMAL_RUN);
  g_sPing.bZeroAllPingDataBeforeSending.store(TRUE);
  PING_DESCRIPTOR* p = TakePing(BEAM_200, 300);
  X_pingDataDirector(SONAR_SOURCE_2D, FALSE, NETWORK_SONAR_PROCESS, 0, p, nullptr, nullptr);
  MSG_SUDP_OUT_SEND* pOut = Sent();
  ASSERT_NE(pOut, nullptr);
  ASSERT_EQ(pOut->u32MessageLength, PING_IMAGE_SIZE + 300);
  for (U32 k = 0; k < 300; ++k) ASSERT_EQ(pOut->ucpMessage[PING_IMAGE_SIZE + k], 0) << k;
  Free(pOut);
  const std::vector<CONSUMED> v = Consume();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].samples[0], 0);
}

TEST_F(PingDirector, ClientDestinationsAndTheirRecords) {
  void* pDest = U_NETWORKDEST_pvNew();
  g_sPing.networkDestinations = pDest;
  const GMSG_ADDRESS a = Client(), b = Client(0x0C0A000A);
  EXPECT_TRUE(T_N_PING_bRegisterNetworkDestination(pDest, &a, TRUE, 1000));
  // A client that asks again keeps its one destination, with the new limit.
  EXPECT_TRUE(T_N_PING_bRegisterNetworkDestination(pDest, &a, TRUE, 2000));
  EXPECT_TRUE(T_N_PING_bRegisterNetworkDestination(pDest, &b, TRUE, 3000));
  U32 u32Index = 0, u32Word = 0;
  ASSERT_NE(U_NETWORKDEST_gapNext(pDest, &u32Index, &u32Word), nullptr);
  EXPECT_EQ(T_N_PING_pGetClientRecord(u32Word)->u32MaximumSampleCount, 2000u);
  ASSERT_NE(U_NETWORKDEST_gapNext(pDest, &u32Index, &u32Word), nullptr);
  EXPECT_EQ(T_N_PING_pGetClientRecord(u32Word)->u32MaximumSampleCount, 3000u);
  EXPECT_EQ(U_NETWORKDEST_gapNext(pDest, &u32Index, &u32Word), nullptr);
  // A withdrawal removes the destination of the address...
  EXPECT_TRUE(T_N_PING_bRegisterNetworkDestination(pDest, &a, FALSE, 0));
  u32Index = 0;
  ASSERT_NE(U_NETWORKDEST_gapNext(pDest, &u32Index, &u32Word), nullptr);
  EXPECT_EQ(T_N_PING_pGetClientRecord(u32Word)->u32MaximumSampleCount, 3000u);
  // ...also for a lost client, and the flag goes with it.
  EXPECT_TRUE(T_N_PING_bRegisterNetworkDestination(pDest, &a, TRUE, 4000));
  T_N_PING_vSetClientLost(TRUE);
  EXPECT_TRUE(T_N_PING_bRegisterNetworkDestination(pDest, &a, FALSE, 0));
  EXPECT_FALSE(g_sPing.bLostClient);
  EXPECT_FALSE(T_N_PING_bRegisterNetworkDestination(pDest, &a, FALSE, 0));
  u32Index = 0;
  ASSERT_NE(U_NETWORKDEST_gapNext(pDest, &u32Index, &u32Word), nullptr);
  EXPECT_EQ(T_N_PING_pGetClientRecord(u32Word)->u32MaximumSampleCount, 3000u);
  EXPECT_EQ(U_NETWORKDEST_gapNext(pDest, &u32Index, &u32Word), nullptr);
  // Twenty destinations at most; a record per destination.
  for (U32 i = 1; i < 20; ++i) {
    const GMSG_ADDRESS c = Client(0x0A000000u + i);
    EXPECT_TRUE(T_N_PING_bRegisterNetworkDestination(pDest, &c, TRUE, i));
  }
  const GMSG_ADDRESS d = Client(0x0A0000FFu);
  EXPECT_FALSE(T_N_PING_bRegisterNetworkDestination(pDest, &d, TRUE, 1));
  EXPECT_FALSE(T_N_PING_bRegisterNetworkDestination(nullptr, &d, TRUE, 1));
}

// The GMSG task as the transducer change meets it: each send is answered
// with the outcome the test chose, and recorded.
struct SENT_CHANGE {
  U32 u32Id;
  U32 u32Ip;
  U32 u32Port;
  U32 u32Beams;
  U32 u32Transducer;
};
std::atomic<bool> s_bGmsgStop{false};
U32 s_u32MonitorClock = 0;
U32 u32MonitorClock() { return s_u32MonitorClock; }
std::atomic<bool> s_bSendsSucceed{true};
std::vector<SENT_CHANGE> s_vSent;
std::mutex s_SentLock;

void vFakeGmsg() {
  while (!s_bGmsgStop.load()) {
    auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_ReceiveWaitTicks(M_GMSG, 10));
    if (pMsg == nullptr) continue;
    if (pMsg->Cmd == CMD_ID_GMSG_REGISTER) {
      auto* pReg = reinterpret_cast<MSG_GMSG_REGISTER*>(pMsg);
      pReg->bSuccess = U_GMSG_pAddNewMailboxNode(pReg->pMsgMapInfo, pReg->u16Port, pReg->Mailbox, pReg->ResLock,
                                                 pReg->Sema, pReg->bUdp) != nullptr
                           ? TRUE
                           : FALSE;
    } else if (pMsg->Cmd == CMD_ID_GMSG_SEND) {
      auto* pSend = reinterpret_cast<MSG_GMSG_SEND*>(pMsg);
      const U8* pu8Body = pSend->MsgInfo.pMsgHeader + GMSG_HEADER_SIZE;
      {
        std::lock_guard<std::mutex> g(s_SentLock);
        s_vSent.push_back({pSend->MsgInfo.Header.u32MsgId, pSend->MsgInfo.Header.DstAddress.u.Socket.u32Address,
                           pSend->MsgInfo.Header.DstAddress.u.Socket.u32Port, Le32(pu8Body + 4), Le32(pu8Body + 8)});
      }
      pSend->bSuccess = s_bSendsSucceed.load() ? TRUE : FALSE;
      (void)GMSG_bFree(&pSend->MsgInfo);
    }
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
}

class TransducerChange : public PingDirector {
 protected:
  void SetUp() override {
    PingDirector::SetUp();
    s_bGmsgStop = false;
    s_vSent.clear();
    TEST_vRunAsTask(GMSGTASK, vFakeGmsg);
    Register();
    Serve(1000);
    g_sPing.db_TransducerSelect.store(1);
  }
  void TearDown() override {
    s_bGmsgStop = true;
    EXPECT_TRUE(WaitFor([] { return !L_TASK_bIsRunning(GMSGTASK); }));
    DrainAndFree(M_GMSG);
    PingDirector::TearDown();
  }
  static perClientDataType* Record() {
    U32 u32Word = 0xFFFFFFFF;
    U_NETWORKDEST_vFindUserData(g_sPing.networkDestinations, CLIENT_IP, &u32Word);
    return T_N_PING_pGetClientRecord(u32Word);
  }
};

TEST_F(TransducerChange, EveryClientHearsIt) {
  U_PING_vAddClientNode(&g_sPing.sonarSourcesArray[SONAR_SOURCE_PK], 0x0D0A000A);  // a client without destination
  T_N_PING_vSendTransducerChange();
  std::lock_guard<std::mutex> g(s_SentLock);
  ASSERT_EQ(s_vSent.size(), 2u);
  EXPECT_EQ(s_vSent[0].u32Id, GMSG_ID_SONAR_TRANSDUCER_CHANGE);
  EXPECT_EQ(s_vSent[0].u32Ip, CLIENT_IP);
  EXPECT_EQ(s_vSent[0].u32Port, SONAR_SERVICE_PORT);
  EXPECT_EQ(s_vSent[0].u32Beams, 0x3u) << "200 and 83 kHz";
  EXPECT_EQ(s_vSent[0].u32Transducer, 1u);
  EXPECT_EQ(s_vSent[1].u32Ip, 0x0D0A000Au);
}

// The twelfth failed send in a row closes the connection and withdraws the
// destination; a success in between starts the count again. With no
// connection to close, the task is told of the lost client itself, and the
// client then leaves its lists.
TEST_F(TransducerChange, TwelfthFailureInARowDropsTheClient) {
  s_bSendsSucceed = false;
  for (int i = 0; i < 11; ++i) T_N_PING_vSendTransducerChange();
  ASSERT_NE(Record(), nullptr);
  EXPECT_EQ(Record()->u32SendConsecutiveErrorCount, 11u);
  s_bSendsSucceed = true;
  T_N_PING_vSendTransducerChange();
  EXPECT_EQ(Record()->u32SendConsecutiveErrorCount, 0u);
  s_bSendsSucceed = false;
  for (int i = 0; i < 11; ++i) T_N_PING_vSendTransducerChange();
  EXPECT_NE(Record(), nullptr);
  T_N_PING_vSendTransducerChange();
  EXPECT_EQ(Record(), nullptr);
  U32 u32Index = 0;
  EXPECT_EQ(U_NETWORKDEST_gapNext(g_sPing.networkDestinations, &u32Index, nullptr), nullptr);
  EXPECT_NE(g_sPing.sonarSourcesArray[SONAR_SOURCE_2D], nullptr) << "the lists are left to the notice";
  auto* pNotice = static_cast<MSG_GMSG_DISCONNECT*>(L_MBOX_Receive(M_PING));
  ASSERT_NE(pNotice, nullptr);
  EXPECT_EQ(pNotice->Generic.Cmd, CMD_ID_GMSG_DISCONNECT);
  EXPECT_EQ(pNotice->Address.u.Socket.u32Address, CLIENT_IP);
  g_sPing.u32ClientPingMask.store(1u << SONAR_SOURCE_2D);
  T_N_PING_vSetClientLost(TRUE);
  (void)T_N_PING_bHandlePeerDisconnect(pNotice, FALSE);
  H_MEMORY_vDumpMail(&pNotice->Generic.msghdr);
  EXPECT_EQ(g_sPing.sonarSourcesArray[SONAR_SOURCE_2D], nullptr);
  EXPECT_EQ(L_MBOX_Receive(M_PING), nullptr) << "one notice";
}

// Once the interface has an address the task registers the sonar service,
// makes its destination table and the monitors of its two servers, and
// learns its multicast groups.
class NetworkSetUp : public PingDirector {
 protected:
  void SetUp() override {
    PingDirector::SetUp();
    s_bGmsgStop = false;
    TEST_vRunAsTask(GMSGTASK, vFakeGmsg);
    const unsigned u = static_cast<unsigned>(getpid());
    m_u8Third = static_cast<U8>(u & 0xFF);
    const std::string s = "127." + std::to_string((u >> 8) & 0xFF) + "." + std::to_string(m_u8Third) + ".41";
    setenv("TOLVEX_NET_ADDR", s.c_str(), 1);
  }
  void TearDown() override {
    s_bGmsgStop = true;
    EXPECT_TRUE(WaitFor([] { return !L_TASK_bIsRunning(GMSGTASK); }));
    DrainAndFree(M_GMSG);
    PingDirector::TearDown();
  }
  U8 m_u8Third = 0;
};

TEST_F(NetworkSetUp, ServiceDestinationsMonitorsAndGroups) {
  U_SERVER_MONITOR_vSetClock(u32MonitorClock);
  s_u32MonitorClock = 5000;
  U_PING_vSetSystemState(STATE_NORMAL_RUN);
  T_N_PING_vBeforeWait();
  EXPECT_EQ(U_GMSG_pFindMailboxNodeById(M_PING), nullptr) << "no address yet";
  EXPECT_TRUE(g_sPing.bSimulateCoprocessor.load()) << "no source of this unit: the coprocessor runs silently";
  T_ETHERNET_vSetAddressReady(TRUE);
  T_N_PING_vBeforeWait();
  EXPECT_NE(U_GMSG_pFindMailboxNodeById(M_PING), nullptr);
  ASSERT_NE(g_sPing.networkDestinations, nullptr);
  const U8 au8Group2D[4] = {239, 0, m_u8Third, 41}, au8GroupPK[4] = {239, 2, m_u8Third, 41};
  EXPECT_EQ(memcmp(&g_sPing.u32Sonar2DMulticastIpAddress, au8Group2D, 4), 0);
  EXPECT_EQ(memcmp(&g_sPing.u32SonarPKMulticastIpAddress, au8GroupPK, 4), 0);
  EXPECT_EQ(U_PING_s32GetServerMonitorHandle(SONAR_SOURCE_2D), 0);
  EXPECT_EQ(U_PING_s32GetServerMonitorHandle(SONAR_SOURCE_PK), 1);
  // A client makes the unit transmit for it.
  const GMSG_ADDRESS a = Client();
  ASSERT_TRUE(T_N_PING_bRegisterNetworkDestination(g_sPing.networkDestinations, &a, TRUE, 1000));
  T_N_PING_vBeforeWait();
  EXPECT_FALSE(g_sPing.bSimulateCoprocessor.load());
  // The monitors report to the ping task after a minute's silence.
  U_SERVER_MONITOR_vSetActive(U_PING_s32GetServerMonitorHandle(SONAR_SOURCE_PK), TRUE);
  s_u32MonitorClock += 60001;
  U_SERVER_MONITOR_vCheckForTimeouts();
  auto* pTimeout = static_cast<MSG_GMSG_DISCONNECT*>(L_MBOX_Receive(M_PING));
  ASSERT_NE(pTimeout, nullptr);
  EXPECT_EQ(pTimeout->Generic.Cmd, CMD_ID_SERVER_MONITOR_TIMEOUT);
  H_MEMORY_vDumpMail(&pTimeout->Generic.msghdr);
  U_SERVER_MONITOR_vSetClock(nullptr);
}

// ---- replay ----

struct READ {
  U32 u32Result;
  BEAM beam;
  S32 s32Delay;
};
std::vector<READ> s_vScript;
size_t s_nRead = 0;
U32 s_u32Clock = 0;
U32 u32Clock() { return s_u32Clock; }

U32 u32ScriptedReader(PING_DESCRIPTOR* pPing, S32* ps32Delay, PLAYBACK_MODE_TYPE, BOOLEAN* pbNeedSeek) {
  EXPECT_EQ(pPing->Beam, BEAM_NONE) << "the descriptor comes cleared";
  EXPECT_EQ(pPing->u32NumberOfSamples, 0u);
  *pbNeedSeek = FALSE;
  const READ r = s_nRead < s_vScript.size() ? s_vScript[s_nRead] : READ{0, BEAM_NONE, 0};
  ++s_nRead;
  pPing->Beam = r.beam;
  if (r.u32Result == MMC_PING_READ) {
    pPing->u32NumberOfSamples = 10;
    pPing->u32PingIndex = static_cast<U32>(s_nRead);
  }
  *ps32Delay = r.s32Delay;
  return r.u32Result;
}

class Replay : public PingDirector {
 protected:
  void SetUp() override {
    PingDirector::SetUp();
    s_vScript.clear();
    s_nRead = 0;
    s_u32Clock = 1000;
    T_MMC_vSetPingReader(u32ScriptedReader);
    T_N_PING_vSetClock(u32Clock);
    U_PING_vSetSystemState(STATE_PLAYBACK);
    U_PING_vSetPlayback(TRUE);
    g_sPing.u32PlaybackMode.store(PLAYBACK_MODE_FORWARD);
    vUpdateReadBeamPinging(BEAM_LF, TRUE, FALSE);
  }
};

TEST_F(Replay, EachReaderResult) {
  s_vScript = {{MMC_PING_READ, BEAM_LF, 0},       {MMC_PING_READ, BEAM_200, 0}, {MMC_PING_NOTHING_READ, BEAM_NONE, 0},
               {MMC_PING_GAP, BEAM_200, 0},        {MMC_PING_BEAM_ENDED, BEAM_200, 0},
               {MMC_PING_BEAM_ENDED, BEAM_LF, 0}};
  struct STEP {
    size_t nMessages;
    CMD_ID eCmd;
    BEAM beam;
    U32 u32Csbp;
  };
  const STEP aSteps[] = {{1, CMD_ID_SONAR_PROCESS_PING, BEAM_LF, 1},  {1, CMD_ID_SONAR_PROCESS_PING, BEAM_200, 3},
                         {0, CMD_ID_INVALID_ID, BEAM_NONE, 3},          {1, CMD_ID_BLANK_SCROLL_PING, BEAM_200, 1},
                         {0, CMD_ID_INVALID_ID, BEAM_NONE, 1},          {0, CMD_ID_INVALID_ID, BEAM_NONE, 0}};
  for (size_t i = 0; i < std::size(aSteps); ++i) {
    T_N_PING_vRecordPlayback();
    EXPECT_EQ(FreeDescriptors(), 21 - static_cast<S32>(aSteps[i].nMessages) +
                                     (aSteps[i].eCmd == CMD_ID_BLANK_SCROLL_PING ? 1 : 0))
        << "step " << i;
    const std::vector<CONSUMED> v = Consume();
    ASSERT_EQ(v.size(), aSteps[i].nMessages) << "step " << i;
    if (!v.empty()) {
      EXPECT_EQ(v[0].eCmd, aSteps[i].eCmd) << "step " << i;
      EXPECT_EQ(v[0].beam, aSteps[i].beam) << "step " << i;
      if (v[0].eCmd == CMD_ID_SONAR_PROCESS_PING) {
        EXPECT_TRUE(v[0].bIsLocal);
      }
    }
    EXPECT_EQ(Get(KEY_CSBP), aSteps[i].u32Csbp) << "step " << i;
  }
  EXPECT_EQ(Get(KEY_CPSP), static_cast<U32>(PLAYBACK_MODE_PAUSED_END)) << "the last beam ended";
  EXPECT_EQ(FreeDescriptors(), 21);
}

// While another unit's pings are shown, the replay keeps its own time on the
// millisecond clock instead of sleeping.
TEST_F(Replay, PacedWhileANetworkSourceIsConnected) {
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_CONNECTED, SONAR_SOURCE_PK);
  s_vScript = {{MMC_PING_READ, BEAM_200, 40}, {MMC_PING_READ, BEAM_200, 40}, {MMC_PING_BEAM_ENDED, BEAM_200, 10}};
  T_N_PING_vRecordPlayback();
  EXPECT_EQ(s_nRead, 1u);
  EXPECT_EQ(g_sPing.u32TimeOfNextRecordedPing.load(), 1040u);
  s_u32Clock = 1039;
  T_N_PING_vRecordPlayback();
  EXPECT_EQ(s_nRead, 1u) << "not due yet";
  s_u32Clock = 1040;
  T_N_PING_vRecordPlayback();
  EXPECT_EQ(s_nRead, 2u);
  EXPECT_EQ(g_sPing.u32TimeOfNextRecordedPing.load(), 1080u) << "counted from the last due time";
  s_u32Clock = 1100;
  T_N_PING_vRecordPlayback();
  EXPECT_EQ(Get(KEY_CPSP), static_cast<U32>(PLAYBACK_MODE_PAUSED_END));
  EXPECT_EQ(g_sPing.u32TimeOfNextRecordedPing.load(), 1380u) << "the end of the last beam waits 300 ms";
  (void)Consume();
  EXPECT_EQ(FreeDescriptors(), 21);
}

TEST_F(Replay, NothingIsReadWhilePausedOrNotPlayingBack) {
  s_vScript = {{MMC_PING_READ, BEAM_200, 0}};
  g_sPing.u32PlaybackMode.store(PLAYBACK_MODE_PAUSED_END);
  T_N_PING_vRecordPlayback();
  U_PING_vSetPlayback(FALSE);
  g_sPing.u32PlaybackMode.store(PLAYBACK_MODE_FORWARD);
  T_N_PING_vRecordPlayback();
  EXPECT_EQ(s_nRead, 0u);
  U_PING_vSetPlayback(TRUE);
  g_sPing.bNeedSeekPing.store(TRUE);
  T_N_PING_vRecordPlayback();
  EXPECT_EQ(s_nRead, 1u);
  EXPECT_FALSE(g_sPing.bNeedSeekPing.load()) << "the reader finished the seek";
  (void)Consume();
}

// ---- a second return ----

TEST_F(PingDirector, ReturningADescriptorTwiceIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        PING_DESCRIPTOR* p = T_N_PING_pDescriptor(0);
        T_N_PING_vReturnDescriptor(p, "Couldn't return descriptor to queue");
      },
      ::testing::ExitedWithCode(10), "");
  EXPECT_NE(SONAR_TEST_sFatalLog().find("error: Couldn't return descriptor to queue in t_n_ping"), std::string::npos);
}

}  // namespace
}  // namespace ping_test
