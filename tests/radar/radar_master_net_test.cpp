// The radar server task on real threads in a network namespace of its own,
// beside a test peer that answers as the antenna unit in a second namespace
// (joined by a veth pair, each side's eth0): with the "eth0:serv" alias the
// unit opens UDP 10001 and TCP 50112, warms the antenna up to READY and
// follows it; without the alias it opens neither. The silence, tuning and
// timed-transmission timers are stepped: the clock moves and the timer's
// semaphore is signalled. Skipped where namespaces cannot be made.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_ui.h"
#include "netns_fixture.h"
#include "network/t_ethernet.h"
#include "radar/t_radar_server.h"
#include "radar/t_radar_share.h"
#include "radar_data_mail.h"
#include "radar_peer.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "test_settings.h"
#include "test_wait.h"
#include "ui/u_view.h"

namespace {

using radar_antenna::FRAME;
using namespace test_settings;
using test_wait::WaitFor;

constexpr U8 A = RADAR_LEAD_AMP, D = RADAR_LEAD_DOLLAR, H = RADAR_LEAD_HASH;
const std::string MASTER_ADDRESS = "10.9.73.1";

bool bRun(const std::string& s) { return std::system((s + " >/dev/null 2>&1").c_str()) == 0; }

// Two namespaces joined by a veth pair: the unit's ("m") and the antenna's ("a").
struct NAMESPACES {
  std::string sUnit, sAntenna;
  bool bUp = false;
  explicit NAMESPACES(bool bAlias) {
    const std::string sStem = "tvr" + std::to_string(getpid());
    sUnit = sStem + "m";
    sAntenna = sStem + "a";
    Remove();
    bUp = bRun("ip netns add " + sUnit) && bRun("ip netns exec " + sUnit + " true") && bRun("ip netns add " + sAntenna) &&
          bRun("ip link add eth0 netns " + sUnit + " type veth peer name eth0 netns " + sAntenna) &&
          bRun("ip -n " + sUnit + " addr add " + MASTER_ADDRESS + "/24 dev eth0") &&
          bRun("ip -n " + sAntenna + " addr add 10.9.73.3/24 dev eth0") &&
          (!bAlias || bRun("ip -n " + sUnit + " addr add 10.9.73.2/24 dev eth0 label eth0:serv"));
    for (const std::string& s : {sUnit, sAntenna}) {
      bUp = bUp && bRun("ip -n " + s + " link set eth0 up") && bRun("ip -n " + s + " link set lo up") &&
            bRun("ip -n " + s + " route add default dev eth0");
    }
  }
  ~NAMESPACES() { Remove(); }
  void Remove() {
    (void)bRun("ip netns del " + sUnit);
    (void)bRun("ip netns del " + sAntenna);
  }
  static std::string Path(const std::string& s) { return "/var/run/netns/" + s; }
};

// The calling thread in a namespace until the end of the scope; the tasks it
// starts meanwhile run there.
struct ENTERED {
  int fdOld = -1;
  bool bIn = false;
  explicit ENTERED(const std::string& sPath) {
    fdOld = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const int fd = open(sPath.c_str(), O_RDONLY | O_CLOEXEC);
    bIn = fdOld >= 0 && fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
    if (fd >= 0) close(fd);
  }
  ~ENTERED() {
    if (fdOld >= 0) {
      (void)setns(fdOld, CLONE_NEWNET);
      close(fdOld);
    }
  }
};

// Whether a port of the kind is taken in the calling thread's namespace.
bool bPortTaken(int nType, U16 u16Port) {
  const int fd = socket(AF_INET, nType | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(u16Port);
  const bool bTaken = bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0;
  close(fd);
  return bTaken;
}

std::atomic<U64> s_u64Now{10'000'000};
U64 u64Now() { return s_u64Now.load(); }

struct RadarMasterNet : ::testing::Test {
  void SetUp() override {
    for (const char* pc : {"TOLVEX_NET_ADDR", "TOLVEX_NET_SERV_ADDR", "TOLVEX_NET_IF"}) unsetenv(pc);
    s_u64Now = 10'000'000;
  }
  // The unit's tasks end one after the other, each gone before the next is
  // asked, so that their threads never give their block caches back at once.
  void TearDown() override {
    for (TASK t : {RADARSERVERTASK, GMSGSOCKETTASK, GMSGTASK}) {
      if (!L_TASK_bIsRunning(t)) continue;
      (void)L_TASK_Terminate(t);
      EXPECT_TRUE(WaitFor([t] { return L_TASK_bIsRunning(t) == FALSE; })) << t;
    }
    T_RADAR_SERVER_vSetClock(nullptr);
  }

  // The unit's GMSG tasks and its radar server task, told to run.
  static void StartUnit() {
    H_KEY_vSetAt(KEY_CCST, static_cast<U32>(STATE_NORMAL_RUN), P_NORMAL);
    T_ETHERNET_vSetAddressReady(TRUE);
    T_RADAR_SERVER_vSetClock(u64Now);
    (void)L_MBOX_DefineSema(M_GMSG, SEMA_MBOX_GMSG);
    ASSERT_EQ(L_TASK_Start(GMSGTASK), lsSUCCESS);
    ASSERT_EQ(L_TASK_Start(GMSGSOCKETTASK), lsSUCCESS);
    ASSERT_EQ(L_TASK_Start(RADARSERVERTASK), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] { return T_RADAR_SERVER_bIsRunning() != FALSE; }));
    ASSERT_TRUE(bAcknowledged(CMD_ID_RUN_SYSTEM));
  }
  // A command to mailbox 61, waited for until the task handled it.
  static bool bAcknowledged(CMD_ID eCmd) {
    GENERIC_MESSAGE m{};
    m.Cmd = eCmd;
    return L_MBOX_SendWaitTicks(M_RADAR_SERVER, &m, 3, CBUGSEMA, 10000) == lsSUCCESS;
  }
  // The clock moved on and the timer fired.
  static void Step(U64 u64Ms, SEMA sTimer) {
    s_u64Now += u64Ms;
    (void)L_SEMA_Signal(sTimer);
  }
  static bool bState(RADAR_STATE e) {
    return WaitFor([e] { return T_RADAR_SERVER_eState() == e && Get(KEY_CRSE) == static_cast<U32>(e); });
  }
};

TEST_F(RadarMasterNet, WithoutTheAliasTheUnitOpensNeitherPort) {
  NAMESPACES ns(false);
  if (!ns.bUp) GTEST_SKIP() << "network namespaces cannot be made here";
  ENTERED in(NAMESPACES::Path(ns.sUnit));
  ASSERT_TRUE(in.bIn);
  StartUnit();
  // The check ran: its 10 s re-check timer runs, the unit is not master.
  EXPECT_TRUE(T_RADAR_SERVER_bTimerRunning(SEMA_TIMER_RADAR_SERVER_HB));
  EXPECT_FALSE(T_RADAR_SERVER_bIsMaster());
  EXPECT_FALSE(T_RADAR_SERVER_bTimerRunning(SEMA_TIMER_RADAR_HEARTBEAT));
  EXPECT_FALSE(bPortTaken(SOCK_DGRAM, RADAR_ANTENNA_PORT));
  EXPECT_FALSE(bPortTaken(SOCK_STREAM, RADAR_SERVER_TCP_PORT));
  // The re-check finds the alias once it is there.
  ASSERT_TRUE(bRun("ip -n " + ns.sUnit + " addr add 10.9.73.2/24 dev eth0 label eth0:serv"));
  (void)L_SEMA_Signal(SEMA_TIMER_RADAR_SERVER_HB);
  ASSERT_TRUE(WaitFor([] { return T_RADAR_SERVER_bIsMaster() != FALSE; }));
  EXPECT_TRUE(bPortTaken(SOCK_DGRAM, RADAR_ANTENNA_PORT));
  EXPECT_TRUE(bPortTaken(SOCK_STREAM, RADAR_SERVER_TCP_PORT));
  EXPECT_TRUE(T_RADAR_SERVER_bTimerRunning(SEMA_TIMER_RADAR_HEARTBEAT));
}

TEST_F(RadarMasterNet, MasterWarmsTheAntennaUpTransmitsLosesItAndFindsItAgain) {
  NAMESPACES ns(true);
  if (!ns.bUp) GTEST_SKIP() << "network namespaces cannot be made here";
  radar_peer::PEER peer;
  ASSERT_TRUE(peer.Start(NAMESPACES::Path(ns.sAntenna), MASTER_ADDRESS));
  ENTERED in(NAMESPACES::Path(ns.sUnit));
  ASSERT_TRUE(in.bIn);
  StartUnit();
  ASSERT_TRUE(T_RADAR_SERVER_bIsMaster());
  EXPECT_TRUE(bPortTaken(SOCK_DGRAM, RADAR_ANTENNA_PORT));
  EXPECT_TRUE(bPortTaken(SOCK_STREAM, RADAR_SERVER_TCP_PORT));

  // Warm-up: the countdown, then complete; the set-up ends in READY.
  peer.Send({D, RADAR_CMD_WARMUP, 30});
  ASSERT_TRUE(bState(RADAR_STATE_WARMING_UP));
  peer.Send({D, RADAR_CMD_WARMUP, RADAR_ON});
  ASSERT_TRUE(bState(RADAR_STATE_READY));
  // The set-up ends with the sector; the model reply (10) loaded its gain.
  ASSERT_TRUE(WaitFor([&] { return peer.Count({A, RADAR_CMD_SECTOR_OFF, 0}) == 1 && Get(KEY_SG16) == 200u; }));
  // The acknowledgement, then the defaults from their first frame on.
  const std::vector<FRAME> f = peer.Frames();
  const auto ack = std::find(f.begin(), f.end(), FRAME{H, RADAR_CMD_WARMUP, RADAR_ON});
  ASSERT_TRUE(ack != f.end() && ack + 1 != f.end());
  EXPECT_EQ(ack[1], (FRAME{A, RADAR_CMD_SWEEP_RESOLUTION, 512}));
  // The model's tables came after the set-up: their gain and STC went out as changes.
  EXPECT_TRUE(WaitFor([&] { return peer.Count({D, RADAR_CMD_GAIN, 200}) == 1 && peer.Count({D, RADAR_CMD_STC, 170}) == 1; }));
  EXPECT_EQ(Get(KEY_SRMC), 10u);

  // Transmission: "&t" 0x11 goes out, the unit's sweeps make it ACTIVE and,
  // with the radar view shown, reach the data task.
  peer.Clear();
  H_KEY_vSetAt(KEY_CVEW, static_cast<S32>(RADAR_VIEW_PRIORITY), P_NORMAL);
  H_KEY_vSetAt(KEY_CRXM, TRUE, P_NORMAL);
  ASSERT_TRUE(WaitFor([&] { return peer.Count({A, RADAR_CMD_TRANSMIT, RADAR_ON}) == 1; }));
  ASSERT_TRUE(bState(RADAR_STATE_ACTIVE));
  radar_data_mail::TAKEN taken;
  ASSERT_TRUE(WaitFor([&] {
    radar_data_mail::Take(&taken);
    return taken.u32Packets == 4;
  }));

  // Silence: 30 s without a reply at a heartbeat tick is a loss, once.
  peer.bSilent = true;
  Step(RADAR_SILENCE_MS + 1, SEMA_TIMER_RADAR_HEARTBEAT);
  ASSERT_TRUE(bState(RADAR_STATE_NOT_PRESENT));
  EXPECT_EQ(T_RADAR_SERVER_sStats().u32NotPresent, 1u);
  Step(10'000, SEMA_TIMER_RADAR_HEARTBEAT);
  ASSERT_TRUE(WaitFor([&] { return peer.Count({A, RADAR_CMD_HEARTBEAT, RADAR_ON}) >= 2; }));
  EXPECT_TRUE(bAcknowledged(CMD_ID_INVALID_ID));
  EXPECT_EQ(T_RADAR_SERVER_sStats().u32NotPresent, 1u);
  // The next heartbeat reply brings it back to READY through the set-up.
  peer.bSilent = false;
  Step(10'000, SEMA_TIMER_RADAR_HEARTBEAT);
  ASSERT_TRUE(bState(RADAR_STATE_READY));

  // A model 14 answer to the preset request loads gain 128.
  peer.u8Model = 14;
  ASSERT_TRUE(bAcknowledged(CMD_ID_RESET_POS));
  ASSERT_TRUE(WaitFor([] { return Get(KEY_SRMC) == 14u && Get(KEY_SG16) == 128u; }));

  // Automatic tuning that never reports done fails after 20 s.
  H_KEY_vSetAt(KEY_CRAT, 1u, P_NORMAL);
  ASSERT_TRUE(bState(RADAR_STATE_AUTO_TUNE));
  EXPECT_TRUE(WaitFor([&] { return peer.Count({A, RADAR_CMD_AUTO_TUNE, 0}) == 1; }));
  Step(RADAR_AUTO_TUNE_MS, SEMA_TIMER_RADAR_HEARTBEAT);
  EXPECT_TRUE(bAcknowledged(CMD_ID_INVALID_ID));
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_AUTO_TUNE);
  Step(1, SEMA_TIMER_RADAR_HEARTBEAT);
  EXPECT_TRUE(bState(RADAR_STATE_TUNE_FAIL));
}

TEST_F(RadarMasterNet, TimedTransmissionTransmitsThirtySecondsAndPausesSixty) {
  NAMESPACES ns(true);
  if (!ns.bUp) GTEST_SKIP() << "network namespaces cannot be made here";
  radar_peer::PEER peer;
  ASSERT_TRUE(peer.Start(NAMESPACES::Path(ns.sAntenna), MASTER_ADDRESS));
  ENTERED in(NAMESPACES::Path(ns.sUnit));
  ASSERT_TRUE(in.bIn);
  StartUnit();
  peer.Send({A, RADAR_CMD_WARMUP, RADAR_ON});
  ASSERT_TRUE(bState(RADAR_STATE_READY));
  H_KEY_vSetAt(KEY_SRTR, 30u, P_NORMAL);
  H_KEY_vSetAt(KEY_SRTP, 60u, P_NORMAL);
  H_KEY_vSetAt(KEY_CRXT, TRUE, P_NORMAL);
  ASSERT_TRUE(WaitFor([&] { return peer.Count({A, RADAR_CMD_TRANSMIT, RADAR_ON}) == 1; }));
  ASSERT_TRUE(bState(RADAR_STATE_ACTIVE));
  struct PHASE {
    U32 u32Ms;  // the one-shot that runs
    U8 u8Sent;  // what its expiry sends
    RADAR_STATE eThen;
  };
  constexpr PHASE PHASES[] = {{30'000, RADAR_OFF, RADAR_STATE_READY},
                              {60'000, RADAR_ON, RADAR_STATE_ACTIVE},
                              {30'000, RADAR_OFF, RADAR_STATE_READY}};
  for (const PHASE& p : PHASES) {
    const U32 u32Left = T_RADAR_SERVER_u32TimerRemainingMs(SEMA_TIMER_RADAR_XMIT);
    EXPECT_LE(u32Left, p.u32Ms);
    EXPECT_GT(u32Left, p.u32Ms - 10'000);
    const size_t nBefore = peer.Count({A, RADAR_CMD_TRANSMIT, p.u8Sent});
    Step(p.u32Ms, SEMA_TIMER_RADAR_XMIT);
    ASSERT_TRUE(WaitFor([&] { return peer.Count({A, RADAR_CMD_TRANSMIT, p.u8Sent}) == nBefore + 1; }));
    EXPECT_TRUE(bState(p.eThen));
  }
  H_KEY_vSetAt(KEY_CRXT, FALSE, P_NORMAL);
  EXPECT_TRUE(WaitFor([] { return T_RADAR_SERVER_bTimerRunning(SEMA_TIMER_RADAR_XMIT) == FALSE; }));
}

// The next frames the stand-in antenna program logged receiving ("RX" and
// the bytes), up to and with the first that equals last; empty when it does
// not come within the wait.
std::vector<FRAME> SimFramesUntil(netns_fixture::UNIT* pSim, const FRAME& last) {
  std::vector<FRAME> v;
  for (;;) {
    const std::string sLine = pSim->Line("RX ");
    if (sLine.empty()) return {};
    std::istringstream in(sLine.substr(3));
    std::vector<U8> bytes;
    unsigned u = 0;
    while (in >> std::hex >> u) bytes.push_back(static_cast<U8>(u));
    RADAR_COMMAND c{};
    if (!U_RADAR_SERVER_bReadCommand(bytes, &c)) continue;
    v.push_back({c.u8Lead, c.u8Code, c.u32Value});
    if (v.back() == last) return v;
  }
}

// The master beside the project's stand-in antenna program, started with "ip
// netns exec" in the antenna's namespace: the whole life of the link.
TEST_F(RadarMasterNet, MasterDrivesTheSimulatedAntenna) {
  NAMESPACES ns(true);
  if (!ns.bUp) GTEST_SKIP() << "network namespaces cannot be made here";
  netns_fixture::UNIT sim(ns.sAntenna, {TOLVEX_RADAR_SIM, "--warmup", "2", "--model", "10"});
  ASSERT_NE(sim.Line("UNIT READY"), "") << "the stand-in did not start";
  ENTERED in(NAMESPACES::Path(ns.sUnit));
  ASSERT_TRUE(in.bIn);
  StartUnit();
  ASSERT_TRUE(T_RADAR_SERVER_bIsMaster());

  // Warm-up: its end is acknowledged, then the defaults, the preset requests
  // and the set-up go out in one run, ending READY with the model's tables.
  std::vector<FRAME> f = SimFramesUntil(&sim, {A, RADAR_CMD_SECTOR_OFF, 0});
  const auto ack = std::find(f.begin(), f.end(), FRAME{H, RADAR_CMD_WARMUP, RADAR_ON});
  ASSERT_TRUE(ack != f.end()) << "no warm-up acknowledgement";
  std::vector<FRAME> expected = radar_antenna::DEFAULTS;
  expected.insert(expected.end(), radar_antenna::PRESETS.begin(), radar_antenna::PRESETS.end());
  expected.insert(expected.end(), radar_antenna::SETUP.begin(), radar_antenna::SETUP.end());
  std::vector<FRAME> sent(ack + 1, f.end());
  // Gain and STC go out as the settings hold them when the set-up runs.
  for (std::vector<FRAME>* p : {&expected, &sent}) {
    for (FRAME& r : *p) {
      if (r.u8Lead == D && (r.u8Code == RADAR_CMD_GAIN || r.u8Code == RADAR_CMD_STC)) r.u32Value = 0;
    }
  }
  EXPECT_EQ(sent, expected);
  ASSERT_TRUE(bState(RADAR_STATE_READY));
  ASSERT_TRUE(WaitFor([] { return Get(KEY_SRMC) == 10u && Get(KEY_SG16) == 200u; }));
  EXPECT_EQ(sim.WaitStatus([](auto& st) { return st.at("state") == "standby"; })["state"], "standby");

  // Transmission: "&t" 0x11, the stand-in's sweeps, ACTIVE; then standby again.
  H_KEY_vSetAt(KEY_CVEW, static_cast<S32>(RADAR_VIEW_PRIORITY), P_NORMAL);
  H_KEY_vSetAt(KEY_CRXM, TRUE, P_NORMAL);
  ASSERT_FALSE(SimFramesUntil(&sim, {A, RADAR_CMD_TRANSMIT, RADAR_ON}).empty());
  ASSERT_TRUE(bState(RADAR_STATE_ACTIVE));
  EXPECT_GT(netns_fixture::U(sim.WaitStatus([](auto& st) { return netns_fixture::U(st, "packets") > 8; }), "packets"),
            8u);
  H_KEY_vSetAt(KEY_CRXM, FALSE, P_NORMAL);
  ASSERT_FALSE(SimFramesUntil(&sim, {A, RADAR_CMD_TRANSMIT, RADAR_OFF}).empty());
  ASSERT_TRUE(bState(RADAR_STATE_READY));

  // Silence: gone once at the first tick past 30 s; its heartbeat answered
  // again, the antenna is set up and READY.
  (void)sim.Command("SILENCE 1");
  Step(RADAR_SILENCE_MS + 1, SEMA_TIMER_RADAR_HEARTBEAT);
  ASSERT_TRUE(bState(RADAR_STATE_NOT_PRESENT));
  Step(10'000, SEMA_TIMER_RADAR_HEARTBEAT);
  ASSERT_FALSE(SimFramesUntil(&sim, {A, RADAR_CMD_HEARTBEAT, RADAR_ON}).empty());
  EXPECT_TRUE(bAcknowledged(CMD_ID_INVALID_ID));
  EXPECT_EQ(T_RADAR_SERVER_sStats().u32NotPresent, 1u);
  (void)sim.Command("SILENCE 0");
  Step(10'000, SEMA_TIMER_RADAR_HEARTBEAT);
  ASSERT_FALSE(SimFramesUntil(&sim, {A, RADAR_CMD_SECTOR_OFF, 0}).empty());
  ASSERT_TRUE(bState(RADAR_STATE_READY));
  EXPECT_EQ(T_RADAR_SERVER_sStats().u32NotPresent, 1u);

  // Another model: model 14's tables, gain 128.
  (void)sim.Command("MODEL 14");
  ASSERT_TRUE(WaitFor([] { return Get(KEY_SRMC) == 14u && Get(KEY_SG16) == 128u && Get(KEY_SG00) == 128u; }));

  // Automatic tuning that the antenna never finishes fails after 20 s.
  (void)sim.Command("TUNEFAIL 1");
  H_KEY_vSetAt(KEY_CRAT, 1u, P_NORMAL);
  ASSERT_FALSE(SimFramesUntil(&sim, {A, RADAR_CMD_AUTO_TUNE, RADAR_OFF}).empty());
  ASSERT_TRUE(bState(RADAR_STATE_AUTO_TUNE));
  Step(RADAR_AUTO_TUNE_MS, SEMA_TIMER_RADAR_HEARTBEAT);
  EXPECT_TRUE(bAcknowledged(CMD_ID_INVALID_ID));
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_AUTO_TUNE);
  Step(1, SEMA_TIMER_RADAR_HEARTBEAT);
  ASSERT_TRUE(bState(RADAR_STATE_TUNE_FAIL));
  // Let go, the antenna reports the tuning done late: acknowledged, READY.
  (void)sim.Command("TUNEFAIL 0");
  ASSERT_FALSE(SimFramesUntil(&sim, {H, RADAR_CMD_MANUAL_TUNE, RADAR_AUTO_TUNE_DONE}).empty());
  ASSERT_TRUE(bState(RADAR_STATE_READY));

  // Timed transmission: 30 s on, 60 s off, on again.
  H_KEY_vSetAt(KEY_SRTR, 30u, P_NORMAL);
  H_KEY_vSetAt(KEY_SRTP, 60u, P_NORMAL);
  H_KEY_vSetAt(KEY_CRXT, TRUE, P_NORMAL);
  ASSERT_FALSE(SimFramesUntil(&sim, {A, RADAR_CMD_TRANSMIT, RADAR_ON}).empty());
  ASSERT_TRUE(bState(RADAR_STATE_ACTIVE));
  Step(30'000, SEMA_TIMER_RADAR_XMIT);
  ASSERT_FALSE(SimFramesUntil(&sim, {A, RADAR_CMD_TRANSMIT, RADAR_OFF}).empty());
  ASSERT_TRUE(bState(RADAR_STATE_READY));
  EXPECT_EQ(sim.WaitStatus([](auto& st) { return st.at("state") == "standby"; })["state"], "standby");
  Step(60'000, SEMA_TIMER_RADAR_XMIT);
  ASSERT_FALSE(SimFramesUntil(&sim, {A, RADAR_CMD_TRANSMIT, RADAR_ON}).empty());
  ASSERT_TRUE(bState(RADAR_STATE_ACTIVE));
  H_KEY_vSetAt(KEY_CRXM, FALSE, P_NORMAL);
  ASSERT_FALSE(SimFramesUntil(&sim, {A, RADAR_CMD_TRANSMIT, RADAR_OFF}).empty());
  EXPECT_TRUE(WaitFor([] { return T_RADAR_SERVER_bTimerRunning(SEMA_TIMER_RADAR_XMIT) == FALSE; }));
  (void)sim.Command("QUIT");
}

}  // namespace
