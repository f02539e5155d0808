// Units sharing their sonar over a real network: three processes, each in a
// network namespace of its own on one bridge (multicast loopback is off, so
// a unit never hears its own stream). Unit A has a four-beam transducer
// over a flat bottom at 12 m. Each unit's discovery task finds the others; unit B,
// without a transducer, chooses A's 2D sonar on its source screen, unit C
// A's down-looking source. B turns connected and receives A's pings; every
// 12th of them sends A one depth report; B's lower range reaches A, which
// passes it to C but not back to B; A's transducer change reaches B; and
// with A stopped, B's server monitor raises one time-out and B tells of the
// lost source. The namespaces are made and removed by the test; without the
// rights to make them it is skipped.
//
// Each unit is this test binary started again (SonarUnit.DISABLED_Unit) under
// "ip netns exec", driven through its standard input by one-line commands and
// answering each with a line "UNIT <command> key=value ...".
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "generated/g_mailboxes.h"
#include "generated/g_queues.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "network/t_ethernet.h"
#include "network/t_ethernet_sources.h"
#include "network/t_netsrc.h"
#include "network/t_netmenu.h"
#include "network/t_slp_client.h"
#include "network/u_server_monitor.h"
#include "network/u_sudp.h"
#include "platform/host/h_sonardev.h"
#include "platform/host/h_sonarecho.h"
#include "platform/t_main.h"
#include "platform/t_startup.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_options.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_utils.h"
#include "runtime/t_gmsg.h"
#include "sonar/s_tvg.h"
#include "sonar/t_n_ping.h"
#include "sonar/t_n_ping_net.h"
#include "sonar/t_net_ping_receive.h"
#include "sonar/u_ping.h"
#include "netns_fixture.h"
#include "source_screen.h"
#include "test_settings.h"
#include "test_support.h"
#include "ui/t_alarm.h"
#include "ui/u_convert.h"

namespace {

constexpr float BOTTOM_METRES = 12.0f;
// A's four-beam transducer: 2D and down-looking streams to offer.
constexpr U32 SERVER_TRANSDUCER = 2;
constexpr U32 SPEED_OF_SOUND = 1463;
constexpr const char* ADDRESS[3] = {"10.9.1.1", "10.9.1.2", "10.9.1.3"};
// The test that runs as one unit in its own namespace.
constexpr const char* UNIT_FILTER = "SonarUnit.DISABLED_Unit";
// The discovery task's clock, shortened: a tick of 250 ms, renewal after 3 s.
constexpr U32 DISCOVERY_TICK_MS = 250, DISCOVERY_RENEW_MS = 3000;

U32 u32Ip(const char* pc) {
  in_addr a{};
  (void)inet_pton(AF_INET, pc, &a);
  return a.s_addr;
}

// ---- one unit, in its own process ----

// A settings key from its text, the first character in the lowest byte.
FOURCHARID Key(const char* pc) {
  return static_cast<U32>(static_cast<U8>(pc[0])) | static_cast<U32>(static_cast<U8>(pc[1])) << 8 |
         static_cast<U32>(static_cast<U8>(pc[2])) << 16 | static_cast<U32>(static_cast<U8>(pc[3])) << 24;
}
using test_settings::Set;
using test_settings::SetF;

float fGet(FOURCHARID id) {
  float f = -1.0f;
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchFloat(id, &f, &bValid) && bValid ? f : -1.0f;
}

void vInverseGain(U32 u32FrequencyHertz, const U8* pu8In, U8* pu8Out, U32 u32Samples) {
  PING_DESCRIPTOR d{};
  d.u32TransmitFrequencyHertz = u32FrequencyHertz;
  d.u32NumberOfSamples = u32Samples;
  d.u32SamplePeriodMicroSeconds = SAMPLE_PERIOD_US;
  S_TVG_ReverseTvgSonar(&d, pu8In, pu8Out);
}

// What reached the processing task's mailbox: the pings, and where the
// bottom of the last one lies once its gain is applied.
std::atomic<U32> s_u32Pings{0}, s_u32LastBeam{BEAM_NONE}, s_u32LastHertz{0}, s_u32LastSamples{0},
    s_u32LastBottom{0}, s_u32LastTransducer{0};
U8 s_au8Corrected[MAX_SAMPLES_PER_PING];

void vConsume() {
  for (;;) {
    auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_ReceiveWaitTicks(M_PROCESS, 50));
    if (pMsg == nullptr) continue;
    if (pMsg->Cmd == CMD_ID_SONAR_PROCESS_PING) {
      PING_DESCRIPTOR* p = reinterpret_cast<PING_MESSAGE*>(pMsg)->pReturnDescriptor;
      S_TVG_TvgRawSonar(p, p->pu8RawSonarData, s_au8Corrected, 1, FALSE, WATER_FRESH, 0);
      // The strongest echo past the ring-down of the transmit.
      constexpr U32 AFTER_RING_DOWN = 200;
      U32 u32Bottom = 0;
      for (U32 k = AFTER_RING_DOWN; k < p->u32NumberOfSamples; ++k)
        if (s_au8Corrected[k] > s_au8Corrected[u32Bottom]) u32Bottom = k;
      s_u32LastBeam = p->Beam;
      s_u32LastHertz = p->u32TransmitFrequencyHertz;
      s_u32LastSamples = p->u32NumberOfSamples;
      s_u32LastTransducer = p->u8Transducer;
      s_u32LastBottom = u32Bottom;
      ++s_u32Pings;
      (void)L_QUEUE_PutWait(Q_PING, &p);
    }
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
}

void vStatus() {
  const T_N_PING_NET_STATS net = T_N_PING_sNetStats();
  const NET_PING_RECEIVE_STATS rx = T_NET_PING_RECEIVE_sStats();
  const SLP_CLIENT_CONSUMER_REPORTS slp = T_SLP_CLIENT_sConsumerReports();
  printf("UNIT STATUS state0=%u state1=%u enpm=%u ecpm=%u yst1=%u peers=%u controls=%u depthrx=%u pings=%u beam=%u "
         "hertz=%u samples=%u bottom=%u transducer=%u rxprocessed=%u rxreports=%u rxlost=%u lost=%u lostenum=%u "
         "lostreason=%u ysld=%.2f ssld=%.2f idep=%.2f clients2d=%d clients1=%d dialog0=%s\n",
         U_PING_eGetNetworkClientState(SONAR_SOURCE_2D), U_PING_eGetNetworkClientState(SONAR_SOURCE_PK),
         test_settings::Get(MAKE_FCID("ENPM"), 0xFFFFFFFF), test_settings::Get(MAKE_FCID("ECPM"), 0xFFFFFFFF),
         test_settings::Get(MAKE_FCID("YST1"), 0xFFFFFFFF), T_ALARM_sNetStats().u32Peers,
         net.u32ControlsApplied, net.u32DepthReports, s_u32Pings.load(), s_u32LastBeam.load(), s_u32LastHertz.load(),
         s_u32LastSamples.load(), s_u32LastBottom.load(), s_u32LastTransducer.load(), rx.u32Processed,
         rx.u32DepthReports, rx.u32Malformed + rx.u32NoDescriptor + rx.u32Rejected, slp.u32Lost,
         slp.lastLost.u32SourceEnum, slp.lastLost.eConnectionLostReason, fGet(MAKE_FCID("YSLD")),
         fGet(MAKE_FCID("SSLD")), fGet(MAKE_FCID("IDEP")), T_N_PING_bCheckActiveClientList(SONAR_SOURCE_2D),
         T_N_PING_bCheckActiveClientList(SONAR_SOURCE_PK), source_screen::DialogWords(ETH_TAB_2D).c_str());
}

// One command line; FALSE at the end of the input.
bool bCommand() {
  char acLine[256];
  if (fgets(acLine, sizeof acLine, stdin) == nullptr) return false;
  std::istringstream in(acLine);
  std::string sCmd, sArg1, sArg2;
  in >> sCmd >> sArg1 >> sArg2;
  if (sCmd == "CHOOSE") {
    // The user picks a tab's source by name on the source screen.
    printf("UNIT CHOOSE ok=%d\n", source_screen::bChoose(static_cast<U8>(std::stoul(sArg1)), sArg2) ? 1 : 0);
    fflush(stdout);
    return true;
  } else if (sCmd == "STREAM") {
    U8 au8[4];
    const U32 u32Server = u32Ip(sArg2.c_str());
    memcpy(au8, &u32Server, sizeof au8);
    const U8 au8Group[4] = {239, 0, au8[2], au8[3]};
    U32 u32Group;
    memcpy(&u32Group, au8Group, sizeof u32Group);
    (void)U_SUDP_bRequestStream(sArg1 == "1" ? TRUE : FALSE, PING_STREAM_PORT_2D, u32Group, u32Server, M_NETPING);
  } else if (sCmd == "SET") {
    Set(Key(sArg1.c_str()), static_cast<U32>(std::stoul(sArg2)));
  } else if (sCmd == "SETF") {
    SetF(Key(sArg1.c_str()), std::stof(sArg2));
  } else if (sCmd == "BOTTOM") {
    // The server's water changes depth.
    H_SONARECHO_SCENE scene;
    scene.fBottomMetres = std::stof(sArg1);
    scene.u8BottomPeak = 150;
    scene.u32SpeedOfSound = SPEED_OF_SOUND;
    H_SONARDEV_vSetScene(scene);
  } else if (sCmd == "MONITOR") {
    for (U16 i : {static_cast<U16>(SONAR_SOURCE_2D), static_cast<U16>(SONAR_SOURCE_PK)})
      U_SERVER_MONITOR_vSetTimeoutInterval(U_PING_s32GetServerMonitorHandle(i), static_cast<U32>(std::stoul(sArg1)));
  } else if (sCmd == "STATUS") {
    vStatus();
    fflush(stdout);
    return true;
  }
  printf("UNIT %s\n", sCmd.c_str());
  fflush(stdout);
  return true;
}

// A unit's step once its tasks run: a failure ends the unit at once, where a
// returning test would leave the tasks using its locals.
void vRequire(bool bOk, const char* pcWhat) {
  if (bOk) return;
  printf("UNIT FAILED %s\n", pcWhat);
  fflush(stdout);
  _exit(1);
}

TEST(SonarUnit, DISABLED_Unit) {
  const char* pcRole = getenv("TOLVEX_UNIT_ROLE");
  ASSERT_NE(pcRole, nullptr);
  const bool bServer = std::string(pcRole) == "server";
  setenv("TOLVEX_CWD", TEST_sTempDir().c_str(), 1);
  opt_nolog = getenv("TOLVEX_UNIT_LOG") == nullptr ? TRUE : FALSE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  // As Main does: every mailbox bound to its semaphore before any task runs.
  T_MAIN_vSetupMailboxes();
  g_u32SpeedOfSoundInWater = SPEED_OF_SOUND;
  const U32 u32Mac = static_cast<U32>(std::stoul(getenv("TOLVEX_UNIT_MAC"), nullptr, 16));
  for (const auto& [pc, u32] : {std::pair{"SMAC", u32Mac}, {"CCST", static_cast<U32>(STATE_NORMAL_RUN)}, {"SFEF", 1u},
                                {"SSEN", 1u}, {"TSMG", static_cast<U32>(M_HISTORY)}, {"SSSV", 4u},
                                {"ITXD", bServer ? 1u : 0u}, {"SSTS", bServer ? SERVER_TRANSDUCER : 0u}, {"SSES", bServer ? 1u : 0u}}) {
    Set(Key(pc), u32);
  }
  g_sStartupScreen.bTransducerConnected = bServer ? TRUE : FALSE;
  if (bServer) {
    SetF(Key("IDEP"), BOTTOM_METRES);
    SetF(Key("SSMD"), 30.0f);
    SetF(Key("SSLD"), 15.0f);
    H_SONARECHO_SCENE scene;
    scene.fBottomMetres = BOTTOM_METRES;
    scene.u8BottomPeak = 150;
    scene.u32SpeedOfSound = SPEED_OF_SOUND;
    H_SONARDEV_vSetScene(scene);
    H_SONARDEV_vSetInverseGain(vInverseGain);
  }
  for (const auto& [pc, m] : {std::pair{"TKBD", M_KEYB}, {"TVUE", M_VIEW}, {"TTON", M_TONE}}) {
    (void)H_DATABASE_bUpdateEverythingU32(Key(pc), static_cast<U32>(m), P_NORMAL, D_MAILBOX, nullptr,
                                          DB_NEVER_TIMES_OUT);
  }
  T_ETHERNET_vSetUnitName(getenv("TOLVEX_UNIT_NAME"), THIS_UNIT_NAME, P_NORMAL);
  T_ETHERNET_vSetLocalUniqueId(u32Mac);
  T_ETHERNET_vSetAddressReady(TRUE);
  T_SLP_CLIENT_vSetPeriods(DISCOVERY_TICK_MS, DISCOVERY_RENEW_MS);
  TEST_vRunAsTask(GMSGTASK, [] { T_GMSG_vRun(); });
  for (TASK t : {GMSGSOCKETTASK, SUDPIN, SUDPOUT, NETPINGRECEIVETASK, SLPCLIENTTASK, ALARMTASK}) {
    vRequire(L_TASK_Start(t) == lsSUCCESS, get_task_name(t));
  }
  if (getenv("TOLVEX_UNIT_PROCESSING") != nullptr) {
    // The processing task begins once the history task has its windows.
    vRequire(L_TASK_Start(PROCESSTASK) == lsSUCCESS, "the processing task");
    (void)L_SEMA_Signal(SEMA_TNHIST_WAIT);
  } else {
    TEST_vRunAsTask(PROCESSTASK, vConsume);
  }
  vRequire(L_TASK_Start(PINGTASK) == lsSUCCESS, "the ping task");
  // The task set up its network before it took this.
  GENERIC_MESSAGE m{};
  m.Cmd = CMD_ID_INVALID_ID;
  vRequire(L_MBOX_SendWaitTicks(M_PING, &m, 3, CBUGSEMA, 20000) == lsSUCCESS, "the ping task's network");
  auto* pRun = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
  pRun->Cmd = CMD_ID_RUN_SYSTEM;
  vRequire(L_MBOX_Send(M_PING, pRun, 3, 0) == lsSUCCESS, "the run message");
  printf("UNIT READY\n");
  fflush(stdout);
  while (bCommand()) {
  }
  fflush(stdout);
  _exit(0);
}

// ---- the harness ----

using namespace netns_fixture;

float F(const FIELDS& f, const char* pc) {
  auto it = f.find(pc);
  return it == f.end() ? NAN : std::stof(it->second);
}

U32 Samples(float fMetres) { return ((static_cast<U32>(fMetres * 2000000.0 / SPEED_OF_SOUND)) + 13) / 26; }

TEST(SonarTwoUnits, ClientTakesTheServersTwoDSonar) {
  NETWORK net(3, 1);
  if (!net.bUp) GTEST_SKIP() << "network namespaces cannot be made here (they need root and iproute2)";
  UNIT a(net.asUnit[0], "server", UNIT_FILTER, {"TOLVEX_UNIT_MAC=A00001", "TOLVEX_UNIT_NAME=HELM"});
  UNIT b(net.asUnit[1], "client", UNIT_FILTER, {"TOLVEX_UNIT_MAC=B00002", "TOLVEX_UNIT_NAME=BOW"});
  UNIT c(net.asUnit[2], "client", UNIT_FILTER, {"TOLVEX_UNIT_MAC=C00003", "TOLVEX_UNIT_NAME=CABIN"});
  for (UNIT* u : {&a, &b, &c}) ASSERT_NE(u->Line("UNIT READY"), "") << u->sSeen;

  // Once their discovery lists A, B chooses A's 2D sonar, C its down-looking source.
  ASSERT_TRUE(source_screen::bChooseOn(b, ETH_TAB_2D, "HELM"));
  ASSERT_TRUE(source_screen::bChooseOn(c, ETH_TAB_ADVANCED, "HELM"));
  FIELDS fa = a.WaitStatus([&](const FIELDS& f) { return U(f, "peers") >= 2 && (U(f, "ecpm") & 1u) != 0; });
  EXPECT_EQ(U(fa, "ecpm") & 1u, 1u) << "A pings 2D for B";
  EXPECT_EQ(U(fa, "peers"), 2u) << "B and C share alarms with A";
  EXPECT_EQ(U(fa, "clients2d"), 1u);

  // B turns connected and A's pings arrive, with A's bottom in them.
  FIELDS fb = b.WaitStatus([&](const FIELDS& f) { return U(f, "state0") == NETWORK_CLIENT_STATE_CONNECTED &&
                                                         U(f, "pings") >= 48; });
  EXPECT_EQ(U(fb, "state0"), static_cast<U32>(NETWORK_CLIENT_STATE_CONNECTED));
  EXPECT_EQ(U(fb, "enpm") & 1u, 1u);
  EXPECT_GE(U(fb, "pings"), 48u);
  EXPECT_EQ(U(fb, "transducer"), SERVER_TRANSDUCER) << "A's pings";
  EXPECT_EQ(U(fb, "samples"), Samples(30.0f)) << "A listens to its 30 m limit";
  // The strongest echo peaks a few samples past the bottom's depth.
  EXPECT_NEAR(static_cast<double>(U(fb, "bottom")),
              static_cast<double>(Samples(BOTTOM_METRES) + H_SONARECHO_BOTTOM_RISE_SAMPLES), 3.0)
      << "the bottom of A's water";

  // Every 12th packet of the 2D stream one depth report goes to A: with the
  // stream held, the counts stand still and A has them all.
  (void)b.Command(std::string("STREAM 0 ") + ADDRESS[0]);
  U32 u32Last = 0xFFFFFFFF;
  for (int n = 0; n < 40; ++n) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    fb = b.Command("STATUS");
    if (U(fb, "rxprocessed") == u32Last) break;
    u32Last = U(fb, "rxprocessed");
  }
  const U32 u32Packets = U(fb, "rxprocessed"), u32Reports = U(fb, "rxreports");
  EXPECT_GE(u32Packets, 24u);
  EXPECT_EQ(U(fb, "rxlost"), 0u);
  EXPECT_EQ(u32Reports, u32Packets / 12);
  fa = a.WaitStatus([&](const FIELDS& f) { return U(f, "depthrx") >= u32Reports; });
  EXPECT_EQ(U(fa, "depthrx"), u32Reports) << "C, with no 2D stream, reports nothing";
  (void)b.Command(std::string("STREAM 1 ") + ADDRESS[0]);
  (void)b.WaitStatus([&](const FIELDS& f) { return U(f, "rxprocessed") > u32Packets; });

  // B's lower range goes to A, which takes it and tells C, its other client,
  // with advise 1; nothing comes back to B.
  const U32 u32ControlsB = U(b.Command("STATUS"), "controls");
  const float fSsldB = F(b.Command("STATUS"), "ssld");
  (void)b.Command("SETF YSLD 25.0");
  fa = a.WaitStatus([](const FIELDS& f) { return std::fabs(F(f, "ssld") - 25.0f) < 0.01f; });
  EXPECT_FLOAT_EQ(F(fa, "ysld"), 25.0f);
  EXPECT_FLOAT_EQ(F(fa, "ssld"), 25.0f);
  const FIELDS fc = c.WaitStatus([](const FIELDS& f) { return std::fabs(F(f, "ssld") - 25.0f) < 0.01f; });
  EXPECT_FLOAT_EQ(F(fc, "ssld"), 25.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  fb = b.Command("STATUS");
  EXPECT_EQ(U(fb, "controls"), u32ControlsB) << "B hears nothing of its own change";
  EXPECT_FLOAT_EQ(F(fb, "ssld"), fSsldB);

  // A's transducer change sets B's transducer of the 2D source.
  (void)a.Command("SET SSTS 4");
  fb = b.WaitStatus([&](const FIELDS& f) { return U(f, "yst1") == 4; });
  EXPECT_EQ(U(fb, "yst1"), 4u);
  EXPECT_EQ(fb["dialog0"], "-") << "nothing lost yet";

  // A stops: B's monitor (two seconds here) raises one time-out.
  (void)b.Command("MONITOR 2000");
  ASSERT_EQ(kill(a.pid, SIGSTOP), 0);
  fb = b.WaitStatus([&](const FIELDS& f) { return U(f, "lost") >= 1; });
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  fb = b.Command("STATUS");
  EXPECT_EQ(U(fb, "lost"), 1u) << "one time-out";
  EXPECT_EQ(U(fb, "lostenum"), 10u) << "the 2D source";
  EXPECT_EQ(U(fb, "lostreason"), static_cast<U32>(CONNECTION_LOST_TIMEOUT));
  EXPECT_EQ(U(fb, "enpm") & 1u, 0u);
  EXPECT_EQ(U(fb, "yst1"), 0u);
  // B told of the lost source; its discovery asks A again while A is listed.
  EXPECT_EQ(fb["dialog0"], "2D_Sonar_Source_lost./Turn_Off") << "no other 2D source to offer";
  EXPECT_NE(U(fb, "state0"), static_cast<U32>(NETWORK_CLIENT_STATE_CONNECTED));
  (void)kill(a.pid, SIGCONT);
}

// With the processing task of the units, B publishes A's bottom as its own
// depth, and follows it when A's water turns shallower.
TEST(SonarTwoUnits, ClientDepthFollowsTheServersBottom) {
  NETWORK net(3, 1);
  if (!net.bUp) GTEST_SKIP() << "network namespaces cannot be made here (they need root and iproute2)";
  UNIT a(net.asUnit[0], "server", UNIT_FILTER, {"TOLVEX_UNIT_MAC=A00001", "TOLVEX_UNIT_NAME=HELM"});
  UNIT b(net.asUnit[1], "client", UNIT_FILTER,
         {"TOLVEX_UNIT_MAC=B00002", "TOLVEX_UNIT_NAME=BOW", "TOLVEX_UNIT_PROCESSING=1"});
  for (UNIT* u : {&a, &b}) ASSERT_NE(u->Line("UNIT READY"), "") << u->sSeen;
  ASSERT_TRUE(source_screen::bChooseOn(b, ETH_TAB_2D, "HELM"));
  FIELDS fb = b.WaitStatus([](const FIELDS& f) { return std::fabs(F(f, "idep") - BOTTOM_METRES) < 0.5f; });
  EXPECT_NEAR(F(fb, "idep"), BOTTOM_METRES, 0.5f);
  EXPECT_EQ(U(fb, "state0"), static_cast<U32>(NETWORK_CLIENT_STATE_CONNECTED));
  constexpr float SHALLOWER = 8.0f;
  (void)a.Command("BOTTOM " + std::to_string(SHALLOWER));
  fb = b.WaitStatus([](const FIELDS& f) { return std::fabs(F(f, "idep") - SHALLOWER) < 0.5f; });
  EXPECT_NEAR(F(fb, "idep"), SHALLOWER, 0.5f);
}

}  // namespace
