// The update exchanges end to end on loopback: a test gateway finds the
// unit's announcement, connects and receives the card's file byte-exact in
// the pieces its packet size allows; a test autopilot part receives its file
// in 512-byte pieces with at most four unacknowledged while it slips
// UPDMSG_WAIT in between. The faults that must end a connection (a piece
// not acknowledged, a silent or trickling peer, a refused end, a gateway
// that never comes, a part that never connects) each end it in bounded time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "autopilot/u_pivora_standin.h"
#include "netupdate_peers.h"
#include "network/t_netupdate.h"
#include "network/t_netupdate_slp.h"
#include "slp_registrations.h"
#include "generated/g_mailboxes.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_network.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/h_database.h"
#include "runtime/l_task.h"
#include "test_settings.h"
#include "test_support.h"
#include "test_wait.h"

using namespace netupdate_peers;
using slp_registrations::bAnnounce;
using slp_registrations::Urls;

namespace {

struct CARD_FILE {
  U32 u32Size = 0, u32Version = 0, u32Crc = 0;
  std::vector<U8> au8;
};

class NetUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sRoot = TEST_sTempDir();
    ASSERT_EQ(setenv("TOLVEX_HOST_ROOT", m_sRoot.c_str(), 1), 0);
    T_ETH_UPDATER_vSetAddress("127.0.0.1");
    T_ETH_UPDATER_vSetPorts(0, 0);
    T_ETH_UPDATER_vSetLimits(5000, 2000, 0);
  }

  // A file of the script in slot 0, read by the unit as a card event does.
  CARD_FILE Card(U32 u32Magic, int nVersion, U32 u32Size) {
    CARD_FILE c = WriteCard(u32Magic, nVersion, u32Size);
    T_ETH_UPDATER_vReadCard(0);
    return c;
  }
  CARD_FILE WriteCard(U32 u32Magic, int nVersion, U32 u32Size) {
    const std::string sFolder = m_sRoot + "/mnt/mmc0";
    EXPECT_EQ(std::system(("mkdir -p " + sFolder).c_str()), 0);
    const std::string sFile = sFolder + "/UPDATE.BIN";
    const std::string sCmd = "python3 " + std::string(TOLVEX_SOURCE_DIR) + "/tests/network/netupdate_files.py one " +
                             sFile + " " + std::to_string(u32Magic) + " " + std::to_string(nVersion) + " " +
                             std::to_string(u32Size);
    CARD_FILE c;
    FILE* pp = popen(sCmd.c_str(), "r");
    EXPECT_NE(pp, nullptr);
    if (pp == nullptr) return c;
    EXPECT_EQ(fscanf(pp, "%u %u %u", &c.u32Size, &c.u32Version, &c.u32Crc), 3);
    EXPECT_EQ(pclose(pp), 0);
    std::ifstream f(sFile, std::ios::binary);
    c.au8.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return c;
  }

  std::string m_sRoot;
};

// The gateway side: waits for the announcement and the open port, then plays
// one connection per plan.
std::vector<GATEWAY_SEEN> RunGatewayPlans(const std::vector<GATEWAY_PLAN>& plans, std::string* psUrl,
                                          int nWaitMs = 10000) {
  std::vector<GATEWAY_SEEN> seen;
  const bool bFound = test_wait::WaitFor([&] {
    (void)T_NETUPDATE_SLP_bFind("service:ethhost.varnel",
                                [](const char* pcUrl, void* pv) -> BOOLEAN {
                                  *static_cast<std::string*>(pv) = pcUrl;
                                  return FALSE;
                                },
                                psUrl);
    return !psUrl->empty() && T_ETH_UPDATER_u16GatewayPort() != 0;
  }, nWaitMs);
  if (!bFound) return seen;
  for (const GATEWAY_PLAN& plan : plans) {
    const int n = nConnect(T_ETH_UPDATER_u16GatewayPort());
    if (n < 0) break;
    seen.push_back(sRunGateway(n, plan));
    close(n);
  }
  return seen;
}

}  // namespace

TEST_F(NetUpdate, GatewayReceivesTheFileInItsPieces) {
  struct CASE {
    std::vector<GATEWAY_PLAN> plans;  // the last one completes
    U32 u32Piece;
  };
  const std::vector<CASE> aCases = {
      {{GATEWAY_PLAN{2048}}, 2048},
      // Packets above the transfer buffer still come in 4,096-byte pieces.
      {{GATEWAY_PLAN{65536}}, 4096},
      // A packet size of 512 ends that connection; the next gateway is served.
      {{GATEWAY_PLAN{512}, GATEWAY_PLAN{2048}}, 2048},
  };
  for (const CASE& c : aCases) {
    slp_registrations::vForgetAll();
    T_ETH_UPDATER_vTestReset();
    SetUp();
    const CARD_FILE file = Card(NETUPDATE_MAGIC_NMEA2K, 2010, 10000);
    ASSERT_EQ(T_ETH_UPDATER_sRow(NMEA2K).updateVersion, 2010u);
    ASSERT_TRUE(bAnnounce("service:ethacc.varnel:2005:00000000://127.0.0.2"));
    std::string sUrl;
    std::vector<GATEWAY_SEEN> seen;
    std::thread gateway([&] { seen = RunGatewayPlans(c.plans, &sUrl); });
    T_ETH_UPDATER_vLookForClients();  // finds the older gateway and serves it at once
    gateway.join();
    char acUrl[NETUPDATE_URL_SIZE];
    (void)snprintf(acUrl, sizeof acUrl, "service:ethhost.varnel:2010:%08u:%08x:4d425ce7://127.0.0.1,50001",
                   file.u32Size, file.u32Crc);
    EXPECT_EQ(sUrl, acUrl);
    ASSERT_EQ(seen.size(), c.plans.size());
    for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_TRUE(seen[i].bClosedByUnit) << i;
    const GATEWAY_SEEN& last = seen.back();
    const std::vector<std::string> asExpected = {"WSWU2010", "RPKS 0", "WSWS 10000", "WSWS 10000",
                                                 "WTIM " + std::to_string(NETUPDATE_WTIM_VALUE), "WSWD 0", "RSTA 0"};
    EXPECT_EQ(last.asCommands, asExpected);
    EXPECT_TRUE(last.bDone);
    EXPECT_EQ(last.au8File, file.au8) << "byte-exact";
    for (size_t i = 0; i + 1 < last.au32Pieces.size(); ++i) EXPECT_EQ(last.au32Pieces[i], c.u32Piece) << i;
    EXPECT_EQ(T_ETH_UPDATER_eState(), FINISHED_UPDATING);
    EXPECT_EQ(T_ETH_UPDATER_s8RegisteredIndex(), 0);
    EXPECT_TRUE(Urls("service:ethhost.varnel").empty()) << "withdrawn";
    EXPECT_FALSE(T_ETH_UPDATER_sRow(NMEA2K).bClientReady);
    EXPECT_EQ(T_ETH_UPDATER_u32TimerMs(), NETUPDATE_PACE_MS);
  }
}

// The task on its own thread: a card inserted in slot 0 holds a gateway
// update, and at its first look the task finds the older gateway and serves it.
TEST_F(NetUpdate, TaskServesAGatewayAfterACardIsInserted) {
  const CARD_FILE file = WriteCard(NETUPDATE_MAGIC_NMEA2K, 2010, 5000);
  ASSERT_TRUE(bAnnounce("service:ethacc.varnel:2005:00000000://127.0.0.2"));
  std::string sUrl;
  std::vector<GATEWAY_SEEN> seen;
  std::thread gateway([&] { seen = RunGatewayPlans({GATEWAY_PLAN{2048}}, &sUrl, 30000); });
  ASSERT_EQ(L_TASK_Start(ETHUPDATERTASK), lsSUCCESS);
  EXPECT_TRUE(test_wait::WaitFor([] { return test_settings::Get(KEY_TEUD) == M_ETHUPDATE; }));
  (void)H_DATABASE_bUpdateValueBoolean(KEY_CSD0, TRUE, P_NORMAL);
  gateway.join();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].bDone);
  EXPECT_EQ(seen[0].au8File, file.au8);
  EXPECT_TRUE(test_wait::WaitFor([] { return T_ETH_UPDATER_eState() == FINISHED_UPDATING; }));
  ASSERT_TRUE(TEST_bEndTasks());
}

TEST_F(NetUpdate, GatewayFaultsEndTheConnectionThenTheWait) {
  struct CASE {
    const char* pcName;
    GATEWAY_PLAN plan;
  };
  GATEWAY_PLAN nak{2048};
  nak.nNakPiece = 1;
  GATEWAY_PLAN silent{2048};
  silent.bSilentAfterWswu = true;
  const CASE aCases[] = {{"piece not acknowledged", nak}, {"no reply", silent}};
  for (const CASE& c : aCases) {
    slp_registrations::vForgetAll();
    T_ETH_UPDATER_vTestReset();
    SetUp();
    // Short limits: a reply within 300 ms, a gateway within 1.5 s.
    T_ETH_UPDATER_vSetLimits(1500, 300, 0);
    (void)Card(NETUPDATE_MAGIC_NMEA2K, 2010, 6000);
    ASSERT_TRUE(bAnnounce("service:ethacc.varnel:2005:00000000://127.0.0.2"));
    std::string sUrl;
    std::vector<GATEWAY_SEEN> seen;
    std::thread gateway([&] { seen = RunGatewayPlans({c.plan}, &sUrl); });
    T_ETH_UPDATER_vLookForClients();
    gateway.join();
    ASSERT_EQ(seen.size(), 1u) << c.pcName;
    EXPECT_TRUE(seen[0].bClosedByUnit) << c.pcName;
    EXPECT_FALSE(seen[0].bDone) << c.pcName;
    if (c.plan.nNakPiece >= 0) {
      EXPECT_EQ(seen[0].au32Pieces.size(), 2u) << "nothing after the refused piece";
    }
    // No other gateway came: the update is given up and withdrawn.
    EXPECT_EQ(T_ETH_UPDATER_eState(), ERROR_UPDATING) << c.pcName;
    EXPECT_EQ(T_ETH_UPDATER_s8RegisteredIndex(), 0) << c.pcName;
    EXPECT_TRUE(Urls("service:ethhost.varnel").empty()) << c.pcName;
    char ac[NETUPDATE_MESSAGE_SIZE];
    T_ETH_UPDATER_vMessage(ac, sizeof ac);
    EXPECT_STREQ(ac, "Software Download Failed");
  }
}

namespace {

// The unit's timer work until the part has connected and been served.
struct AUTOPILOT_RUN {
  AUTOPILOT_SEEN seen;
  bool bConnected = false;
};

AUTOPILOT_RUN RunAutopilotUpdate(const AUTOPILOT_PLAN& plan) {
  AUTOPILOT_RUN run;
  T_ETH_UPDATER_vTimerExpired();  // announces the update service, listens
  const U16 u16Port = T_ETH_UPDATER_u16AutopilotPort();
  if (u16Port == 0) return run;
  std::atomic<bool> bConnected{false};
  std::thread part([&] {
    const int n = nConnect(u16Port);
    bConnected = n >= 0;
    if (n < 0) return;
    run.seen = sRunAutopilot(n, plan);
    close(n);
  });
  // The connection waits in the backlog until the next expiry accepts it.
  run.bConnected = test_wait::WaitFor([&] { return bConnected.load(); });
  T_ETH_UPDATER_vTimerExpired();
  part.join();
  return run;
}

}  // namespace

TEST_F(NetUpdate, AutopilotGetsItsPiecesFourAtMostUnacknowledged) {
  struct CASE {
    U32 u32Magic;
    U8 u8File;
    S8 s8Row;
    U32 u32Size;
    std::vector<U32> au32Pieces;
  };
  const CASE aCases[] = {
      {NETUPDATE_MAGIC_KV2C, PIVORA_FILE_CONTROLLER, KV2C, 1500, {512, 512, 476}},
      {NETUPDATE_MAGIC_KV2R, PIVORA_FILE_REMOTE, KV2R, 3000, {512, 512, 512, 512, 512, 440}},
  };
  for (const CASE& c : aCases) {
    slp_registrations::vForgetAll();
    T_ETH_UPDATER_vTestReset();
    SetUp();
    const CARD_FILE file = Card(c.u32Magic, 2010, c.u32Size);
    AUTOPILOT_PLAN plan;
    plan.u8File = c.u8File;
    const U_PIVORA_UPDATE_CALLS before = U_PIVORA_sStandInUpdateCalls();
    const AUTOPILOT_RUN run = RunAutopilotUpdate(plan);
    ASSERT_TRUE(run.bConnected);
    EXPECT_TRUE(run.seen.bConnectAcked);
    EXPECT_EQ(run.seen.u32Announced, c.u32Size);
    EXPECT_EQ(run.seen.u8AnnouncedFile, c.u8File);
    EXPECT_EQ(run.seen.au32Pieces, c.au32Pieces);
    EXPECT_EQ(run.seen.au8File, file.au8) << "byte-exact";
    EXPECT_LE(run.seen.u32MostUnacked, 4u);
    EXPECT_TRUE(run.seen.bPacedAtFour);
    EXPECT_TRUE(run.seen.bWaitedForAcks);
    EXPECT_TRUE(run.seen.bEndOfFile);
    EXPECT_EQ(T_ETH_UPDATER_eState(), FINISHED_UPDATING);
    EXPECT_EQ(T_ETH_UPDATER_s8RegisteredIndex(), 0);
    EXPECT_EQ(T_ETH_UPDATER_sRow(c.s8Row).pFile, nullptr) << "the sent file is closed";
    const U_PIVORA_UPDATE_CALLS after = U_PIVORA_sStandInUpdateCalls();
    EXPECT_EQ(after.u32Requests, before.u32Requests + 1);
    EXPECT_EQ(after.u32LastAccessoryCode, c.u32Magic);
    EXPECT_EQ(after.u16LastPort, NETUPDATE_AUTOPILOT_PORT);
    EXPECT_EQ(after.u32ControllerQueries + after.u32RemoteQueries,
              before.u32ControllerQueries + before.u32RemoteQueries + 1);
    EXPECT_EQ(Urls("service:PivoraUpdate.varnel"),
              std::vector<std::string>{"service:PivoraUpdate.varnel://127.0.0.1:50945"});
  }
}

TEST_F(NetUpdate, AutopilotFaultsFailTheUpdate) {
  AUTOPILOT_PLAN nak;
  nak.bNakEnd = true;
  AUTOPILOT_PLAN stall;
  stall.bStallMidMessage = true;
  const AUTOPILOT_PLAN aPlans[] = {nak, stall};
  for (const AUTOPILOT_PLAN& plan : aPlans) {
    slp_registrations::vForgetAll();
    T_ETH_UPDATER_vTestReset();
    SetUp();
    T_ETH_UPDATER_vSetLimits(1500, 300, 0);
    (void)Card(NETUPDATE_MAGIC_KV2C, 2010, 1500);
    const U32 u32Queries = U_PIVORA_sStandInUpdateCalls().u32ControllerQueries;
    const AUTOPILOT_RUN run = RunAutopilotUpdate(plan);
    ASSERT_TRUE(run.bConnected);
    EXPECT_EQ(T_ETH_UPDATER_eState(), ERROR_UPDATING) << plan.bNakEnd;
    EXPECT_EQ(T_ETH_UPDATER_s8RegisteredIndex(), 0);
    EXPECT_EQ(U_PIVORA_sStandInUpdateCalls().u32ControllerQueries, u32Queries + 1) << "versions asked again";
    EXPECT_EQ(T_ETH_UPDATER_u32TimerMs(), NETUPDATE_LOOK_MS);
  }
}

// A part asked to connect after the user's yes that never does: after its
// 15 (controller) or 3 (remote) expiries the update ends without a word.
TEST_F(NetUpdate, AutopilotThatNeverConnectsIsGivenUp) {
  struct CASE {
    U32 u32Magic;
    S8 s8Row;
    int nTicks;
  };
  const CASE aCases[] = {{NETUPDATE_MAGIC_KV2C, KV2C, 15}, {NETUPDATE_MAGIC_KV2R, KV2R, 3}};
  for (const CASE& c : aCases) {
    slp_registrations::vForgetAll();
    T_ETH_UPDATER_vTestReset();
    SetUp();
    (void)Card(c.u32Magic, 2010, 1500);
    T_ETH_UPDATER_vTimerExpired();  // the service and its socket
    ASSERT_NE(T_ETH_UPDATER_u16AutopilotPort(), 0);
    T_ETH_UPDATER_vSetRegisteredIndex(c.s8Row);
    T_ETH_UPDATER_vSetState(UPDATING);
    T_ETH_UPDATER_vStartUpdate(TRUE);
    EXPECT_EQ(T_ETH_UPDATER_nPivoraTimeout(), c.nTicks);
    EXPECT_EQ(T_ETH_UPDATER_u32TimerMs(), NETUPDATE_AUTOPILOT_TICK_MS);
    for (int i = 0; i < c.nTicks - 1; ++i) T_ETH_UPDATER_vTimerExpired();
    EXPECT_EQ(T_ETH_UPDATER_eState(), UPDATING) << "still waiting";
    T_ETH_UPDATER_vTimerExpired();
    EXPECT_EQ(T_ETH_UPDATER_eState(), SEARCHING);
    EXPECT_EQ(T_ETH_UPDATER_s8RegisteredIndex(), 0);
    EXPECT_FALSE(T_ETH_UPDATER_sRow(c.s8Row).bClientReady);
  }
}
