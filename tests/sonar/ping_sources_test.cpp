// Sonar sources: the shared ping state and its client lists, the source
// update from each state, the switches to local and network, a remote
// server proven to be sending, and the saved controls copied into the menus'
// keys.
#include <atomic>

#include "generated/g_mutexes.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "network/t_slp_client.h"
#include "ping_fixture.h"
#include "runtime/l_mutex.h"
#include "runtime/l_task.h"
#include "sonar/t_n_ping_controls.h"
#include "test_support.h"
#include "test_wait.h"
#include "ui/u_alarm.h"

namespace ping_test {
namespace {

constexpr U32 OTHER_MAC = 0xABCDEF;
constexpr U32 NO_SOURCE = 0xFFFFFFFFu;

class PingSources : public PingFixture {
 protected:
  void SetUp() override {
    PingFixture::SetUp();
    SetUpUnit();
  }
  static NETWORK_CLIENT_STATE State(U16 i) { return U_PING_eGetNetworkClientState(i); }
  // The masks as the settings and the module's copies hold them.
  static void Masks(U32 u32Local, U32 u32Network) {
    Set(KEY_ELPM, u32Local);
    Set(KEY_ENPM, u32Network);
    g_sPing.u32LocalPingMask.store(u32Local);
    g_sPing.u32NetworkPingMask.store(u32Network);
  }
};

std::vector<U32> List(sonarRegisteredClientNode* p) {
  std::vector<U32> v;
  for (; p != nullptr; p = p->next) v.push_back(p->u32ClientAddress);
  return v;
}

TEST_F(PingSources, ClientListsKeepEachAddressOnce) {
  sonarRegisteredClientNode* pHead = nullptr;
  U_PING_vDeleteClientNode(&pHead, 1);  // empty: logged, nothing else
  EXPECT_EQ(pHead, nullptr);
  for (U32 a : {1u, 2u, 3u}) U_PING_vAddClientNode(&pHead, a);
  U_PING_vAddClientNode(&pHead, 3);  // already the last node
  U_PING_vAddClientNode(&pHead, 1);  // already the head
  EXPECT_EQ(List(pHead), (std::vector<U32>{1, 2, 3}));
  U_PING_vDeleteClientNode(&pHead, 9);
  EXPECT_EQ(List(pHead), (std::vector<U32>{1, 2, 3}));
  U_PING_vDeleteClientNode(&pHead, 2);
  EXPECT_EQ(List(pHead), (std::vector<U32>{1, 3}));
  U_PING_vDeleteClientNode(&pHead, 1);
  EXPECT_EQ(List(pHead), (std::vector<U32>{3}));
  U_PING_vDeleteClientNode(&pHead, 3);
  EXPECT_EQ(pHead, nullptr);
  for (U32 a : {4u, 5u}) U_PING_vAddClientNode(&pHead, a);
  U_PING_vAllDeleteClientNodes(&pHead);
  EXPECT_EQ(pHead, nullptr);
}

TEST_F(PingSources, SharedStateIgnoresABadSourceIndex) {
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_CONNECTED, 4);
  U_PING_vSetServerMonitorHandle(7, 4);
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, 0x0100007F, 50688);
  U_PING_vSetServerAddress(a, 4);
  for (U16 i = 0; i < SONAR_SOURCE_COUNT; ++i) {
    EXPECT_EQ(State(i), NETWORK_CLIENT_STATE_INIT);
    EXPECT_EQ(U_PING_s32GetServerMonitorHandle(i), 0);
    GMSG_ADDRESS b;
    U_PING_vGetServerAddress(&b, i);
    EXPECT_EQ(b.u.Socket.u32Address, 0u);
  }
  EXPECT_EQ(State(4), NETWORK_CLIENT_STATE_DISCONNECTED) << "a bad index reads as nothing";
  EXPECT_EQ(U_PING_s32GetServerMonitorHandle(9), -1);
  GMSG_ADDRESS b;
  U_PING_vGetServerAddress(&b, 5);
  EXPECT_EQ(b.u.Socket.u32Address, 0u);
  EXPECT_FALSE(T_N_PING_vSwitchToLocalSonar(4));
  T_N_PING_vSwitchToNetworkSonar(4, 1, OTHER_MAC);
  T_N_PING_vUpdateSonarSource(OWN_MAC, 4);
  EXPECT_EQ(Get(KEY_ELPM, 0), 0u);

  U_PING_vSetServerMonitorHandle(7, 2);
  EXPECT_EQ(U_PING_s32GetSonarIndexFromServerMonitorHandle(7), 2);
  EXPECT_EQ(U_PING_s32GetSonarIndexFromServerMonitorHandle(8), -1);
  U_PING_vSetServerAddress(a, 1);
  U_PING_vInitServerAddress();
  U_PING_vGetServerAddress(&b, 1);
  EXPECT_EQ(b.u.Socket.u32Address, 0u);
}

// One row: the source's state before, the masks before, the operation, and
// what follows for the 2D source.
struct TRANSITION_CASE {
  const char* pcName;
  NETWORK_CLIENT_STATE eFrom;
  U32 u32Local;  // ELPM before
  U32 u32Network;  // ENPM before
  BOOLEAN bDetected;
  std::function<void()> fnOperation;
  NETWORK_CLIENT_STATE eTo;
  U32 u32LocalAfter;
  U32 u32NetworkAfter;
  U32 u32Yst1;  // 0xDEADBEEF: not written
};

class SourceTransition : public PingSources, public ::testing::WithParamInterface<TRANSITION_CASE> {};

TEST_P(SourceTransition, Table) {
  const TRANSITION_CASE& c = GetParam();
  U_PING_vSetNetworkClientState(c.eFrom, SONAR_SOURCE_2D);
  Masks(c.u32Local, c.u32Network);
  g_sStartupScreen.bTransducerConnected = c.bDetected;
  c.fnOperation();
  EXPECT_EQ(State(SONAR_SOURCE_2D), c.eTo);
  EXPECT_EQ(Get(KEY_ELPM), c.u32LocalAfter);
  EXPECT_EQ(Get(KEY_ENPM), c.u32NetworkAfter);
  EXPECT_EQ(Get(SOURCE_TRANSDUCER_KEY[0]), c.u32Yst1);
}

constexpr NETWORK_CLIENT_STATE INIT = NETWORK_CLIENT_STATE_INIT, LOCAL = NETWORK_CLIENT_STATE_LOCAL,
                               REG = NETWORK_CLIENT_STATE_REGISTER, CONN = NETWORK_CLIENT_STATE_CONNECTED,
                               DISC = NETWORK_CLIENT_STATE_DISCONNECTED;
constexpr U32 UNSET = 0xDEADBEEF;
void Update(U32 u32Source) { T_N_PING_vUpdateSonarSource(u32Source, SONAR_SOURCE_2D); }
void UpdateAsReceiver(U32 u32Source) { T_N_PING_vUpdateSonarSourceForReceiver(u32Source, SONAR_SOURCE_2D); }

INSTANTIATE_TEST_SUITE_P(
    Cases, SourceTransition,
    ::testing::Values(
        TRANSITION_CASE{"InitOwnIsLocal", INIT, 0, 0, TRUE, [] { Update(OWN_MAC); }, LOCAL, 0, 0, 1},
        TRANSITION_CASE{"InitOtherIsDisconnected", INIT, 0, 0, TRUE, [] { Update(OTHER_MAC); }, DISC, 0, 0, UNSET},
        TRANSITION_CASE{"InitWithoutTransducer", INIT, 0, 0, FALSE, [] { Update(OWN_MAC); }, DISC, 0, 0, UNSET},
        TRANSITION_CASE{"InitWithoutSmacStays", INIT, 0, 0, TRUE,
                        [] {
                          H_DATABASE_vDeleteEntry(KEY_SMAC);
                          Update(OWN_MAC);
                        },
                        INIT, 0, 0, UNSET},
        TRANSITION_CASE{"LocalOwnSetsTheLocalBit", LOCAL, 0, 1, TRUE, [] { Update(OWN_MAC); }, LOCAL, 1, 0, UNSET},
        TRANSITION_CASE{"LocalLostToAnotherUnit", LOCAL, 1, 0, TRUE, [] { Update(OTHER_MAC); }, DISC, 0, 0, UNSET},
        TRANSITION_CASE{"LocalWithoutIdentityStays", LOCAL, 1, 0, TRUE, [] { Update(NO_SOURCE); }, LOCAL, 1, 0, UNSET},
        TRANSITION_CASE{"ReceiverGivesUpLocalWithoutIdentity", LOCAL, 1, 0, TRUE, [] { UpdateAsReceiver(NO_SOURCE); },
                        DISC, 1, 0, UNSET},
        TRANSITION_CASE{"RegisterWaits", REG, 0, 1, TRUE, [] { Update(OWN_MAC); }, REG, 0, 1, UNSET},
        TRANSITION_CASE{"ConnectedBackToOwn", CONN, 0, 1, TRUE, [] { Update(OWN_MAC); }, LOCAL, 1, 0, 1},
        TRANSITION_CASE{"ConnectedToAnotherUnitStays", CONN, 0, 1, TRUE, [] { Update(OTHER_MAC); }, CONN, 0, 1, UNSET},
        TRANSITION_CASE{"SwitchToLocal", CONN, 0, 1, TRUE, [] { EXPECT_TRUE(T_N_PING_vSwitchToLocalSonar(0)); }, LOCAL,
                        1, 0, 1},
        TRANSITION_CASE{"OwnIdentityChosenAsNetworkSource", LOCAL, 1, 0, TRUE,
                        [] { T_N_PING_vSwitchToNetworkSonar(0, 1, OWN_MAC); }, LOCAL, 1, 0, 1},
        TRANSITION_CASE{"AnotherUnitChosen", LOCAL, 1, 0, TRUE,
                        [] { T_N_PING_vSwitchToNetworkSonar(0, 4, 0xFF000000u | OTHER_MAC); }, DISC, 0, 0, 4}),
    [](const ::testing::TestParamInfo<TRANSITION_CASE>& info) { return std::string(info.param.pcName); });

TEST_F(PingSources, LocalSwitchRefusedForASourceTheTransducerLacks) {
  Masks(1, 4);
  U_PING_vSetNetworkClientState(DISC, SONAR_SOURCE_PK);
  EXPECT_FALSE(T_N_PING_vSwitchToLocalSonar(SONAR_SOURCE_PK));
  EXPECT_EQ(Get(KEY_ELPM), 1u);
  EXPECT_EQ(Get(KEY_ENPM), 4u);
  EXPECT_EQ(State(SONAR_SOURCE_PK), DISC);
}

TEST_F(PingSources, RotatingSourceShowsItsOwnTransducerOnlyWhenLocal) {
  Set(KEY_SSTS, 16);  // side-looking and rotating
  EXPECT_TRUE(T_N_PING_vSwitchToLocalSonar(SONAR_SOURCE_ORB));
  EXPECT_EQ(Get(SOURCE_TRANSDUCER_KEY[SONAR_SOURCE_ORB]), 16u);
  EXPECT_EQ(Get(KEY_ELPM) & 8u, 8u);
  T_N_PING_vSwitchToNetworkSonar(SONAR_SOURCE_ORB, 16, OTHER_MAC);
  EXPECT_EQ(State(SONAR_SOURCE_ORB), DISC);

  // Connected: the server's transducer, as the service directory gives it
  // (none while there is no directory).
  GMSG_ADDRESS server;
  GMSG_vMakeSocketAddress(&server, 0x0A00000A, SONAR_SERVICE_PORT);
  U_PING_vSetServerAddress(server, SONAR_SOURCE_ORB);
  T_N_PING_vSetConnected(SONAR_SOURCE_ORB);
  EXPECT_EQ(Get(SOURCE_TRANSDUCER_KEY[SONAR_SOURCE_ORB]), 0u);
}

TEST_F(PingSources, ConnectedServerIsWatchedAnnouncedAndAddedAsPeer) {
  Masks(1, 0);
  const SERVER_MOINITOR_HANDLE_TYPE h = U_SERVER_MONITOR_u32Allocate();
  U_PING_vSetServerMonitorHandle(h, SONAR_SOURCE_2D);
  U_PING_vSetNetworkClientState(REG, SONAR_SOURCE_2D);

  T_N_PING_vSetConnected(SONAR_SOURCE_2D);  // no server address yet
  EXPECT_EQ(State(SONAR_SOURCE_2D), REG);
  EXPECT_EQ(L_MBOX_Receive(M_SLPCLIENT), nullptr);

  GMSG_ADDRESS server;
  GMSG_vMakeSocketAddress(&server, 0x0A00000A, SONAR_SERVICE_PORT);
  U_PING_vSetServerAddress(server, SONAR_SOURCE_2D);
  T_N_PING_vSetConnected(SONAR_SOURCE_2D);
  EXPECT_EQ(State(SONAR_SOURCE_2D), CONN);
  EXPECT_EQ(Get(KEY_ENPM), 1u);
  EXPECT_EQ(Get(KEY_ELPM), 0u);
  auto* pConnect = static_cast<NETWORK_SERVER_CONNECT_MESSAGE*>(L_MBOX_Receive(M_SLPCLIENT));
  ASSERT_NE(pConnect, nullptr);
  EXPECT_EQ(pConnect->header.Cmd, CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE);
  EXPECT_EQ(pConnect->eService, SERVICE_SEL_SONAR_2D);
  EXPECT_TRUE(GMSG_bAddressEqual(&pConnect->sServerAddress, &server));
  H_MEMORY_vDumpMail(&pConnect->header.msghdr);
  auto* pPeer = static_cast<ALARM_NETWORK_PEER_ADD_MSG*>(L_MBOX_Receive(M_ALARM));
  ASSERT_NE(pPeer, nullptr) << "the server becomes an alarm peer";
  H_MEMORY_vDumpMail(reinterpret_cast<RTXCMSG*>(pPeer));
}

TEST_F(PingSources, SavedControlsFillTheMenuKeys) {
  Set(KEY_SSSV, 2);
  Set(KEY_SSSR, 77);
  T_N_PING_vUpdateLocalDatabaseItems(SONAR_SOURCE_2D);
  EXPECT_EQ(Get(KEY_YSSV), 2u);
  EXPECT_EQ(Get(KEY_YSNF), 0u) << "an unset saved key gives 0";
  EXPECT_EQ(Get(KEY_YSSR), 0xDEADBEEFu) << "a side-looking control is not the 2D source's";
  T_N_PING_vUpdateLocalDatabaseItems(SONAR_SOURCE_ORB);
  EXPECT_EQ(Get(KEY_YBMT), 255u) << "the one control whose empty value is 255";
  T_N_PING_vUpdateLocalDatabaseItems(SONAR_SOURCE_FK);
  EXPECT_EQ(Get(KEY_YSSR), 77u);
}

// A switch made from the unit network's thread waits for the sonar share
// mutex, so its mask and state changes never interleave with the ping task's.
TEST_F(PingSources, SwitchWaitsForTheSonarShareMutex) {
  Masks(0, 1);
  U_PING_vSetNetworkClientState(CONN, SONAR_SOURCE_2D);
  std::atomic<bool> bDone{false};
  ASSERT_EQ(L_MUTEX_LockWait(RES_SONAR_SHARE), lsSUCCESS);
  TEST_vRunAsTask(ETHERNETTASK, [&bDone] {
    EXPECT_TRUE(T_N_PING_vSwitchToLocalSonar(SONAR_SOURCE_2D));
    bDone = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(bDone.load());
  EXPECT_EQ(Get(KEY_ENPM), 1u);
  EXPECT_EQ(State(SONAR_SOURCE_2D), CONN);
  EXPECT_EQ(L_MUTEX_Unlock(RES_SONAR_SHARE), lsSUCCESS);
  test_wait::vAwaitUntil([&bDone] { return bDone.load(); }, 20000, "the network task's switch");
  EXPECT_TRUE(WaitFor([] { return !L_TASK_bIsRunning(ETHERNETTASK); }));
  EXPECT_EQ(Get(KEY_ENPM), 0u);
  EXPECT_EQ(Get(KEY_ELPM), 1u);
  EXPECT_EQ(State(SONAR_SOURCE_2D), LOCAL);
}

// The unit network restores the sources at start: both down-looking sources
// become this unit's when a transducer was detected.
TEST_F(PingSources, RestoringSavedSourcesTakesTheTransducersOwn) {
  Set(KEY_SSTS, 15);
  U32 u32Mask = 99;
  g_sStartupScreen.bTransducerConnected = FALSE;
  T_ETHERNET_vRestoreSavedSonarSource(&u32Mask);
  EXPECT_EQ(u32Mask, 0u);
  g_sStartupScreen.bTransducerConnected = TRUE;
  T_ETHERNET_vRestoreSavedSonarSource(&u32Mask);
  EXPECT_EQ(u32Mask, 3u);
  EXPECT_EQ(Get(KEY_ELPM), 3u);
  EXPECT_EQ(State(SONAR_SOURCE_PK), LOCAL);
  Set(KEY_SSTS, 1);
  T_ETHERNET_vRestoreSavedSonarSource(&u32Mask);
  EXPECT_EQ(u32Mask, 1u) << "a 2D transducer offers no down-looking source";
}

TEST_F(PingSources, DiagnosticTextGoesToTheSecondSerialPort) {
  (void)L_QUEUE_Purge(Q_TRANSMIT_UART1);
  T_N_PING_vSendString(reinterpret_cast<const U8*>("PING"));
  std::string s;
  U8 u8 = 0;
  while (L_QUEUE_Get(Q_TRANSMIT_UART1, &u8) == lsSUCCESS) s.push_back(static_cast<char>(u8));
  EXPECT_EQ(s, "PING");
}

TEST_F(PingSources, PingBitMaskFromTheFourElements) {
  Masks(0x10, 0);
  T_N_PING_vSetPingBitMask(1, 0, 5, 0);
  EXPECT_EQ(Get(KEY_ELPM), 0x15u) << "bits above the four sources are kept";
  g_sPing.u32ClientPingMask.store(2);
  g_sPing.u32LocalPingMask.store(1);
  g_sPing.u32NetworkPingMask.store(4);
  EXPECT_EQ(T_N_PING_u32GetSourcesToPingOnLocalTx(), 3u);
  EXPECT_EQ(T_N_PING_u32GetSourcesSelectedByLocal(), 5u);
}

}  // namespace
}  // namespace ping_test
