// Alarm clears between units: the body on the wire, received bodies that name
// no clear (ignored), the peer set kept from the task's start, and two units
// in two processes on loopback: a clear of slot 22 on one clears it on the
// other, which sends nothing on.
#include <arpa/inet.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "alarm_fixture.h"
#include "runtime/t_gmsg.h"
#include "runtime/u_gmsg.h"
#include "test_support.h"
#include "ui/u_alarm.h"

namespace {

using namespace alarmtest;

// A loopback address of this process (127.a.b.c from the process id), so
// that tests running side by side never share one.
std::string sLoopback(int nUnit, pid_t pid = getpid()) {
  const unsigned u = static_cast<unsigned>(pid);
  return "127." + std::to_string((u >> 8) & 0xFF) + "." + std::to_string(u & 0xFF) + "." + std::to_string(20 + nUnit);
}

GMSG_ADDRESS Address(const std::string& s, U32 u32Port) {
  in_addr a{};
  (void)inet_pton(AF_INET, s.c_str(), &a);
  GMSG_ADDRESS g;
  GMSG_vMakeSocketAddress(&g, a.s_addr, u32Port);
  return g;
}

std::vector<U8> Encode(NETWORK_ALARM_MESSAGE m) {
  void* pv = nullptr;
  int nRemaining = 0, nSize = 0;
  const int n = DT_NETWORK_ALARM_MESSAGE.pfSerialize(&m, &pv, &nRemaining, &nSize, &DT_NETWORK_ALARM_MESSAGE);
  if (n < 0) return {};
  std::vector<U8> v(static_cast<U8*>(pv), static_cast<U8*>(pv) + n);
  H_MEMORY_vFree(pv);
  return v;
}

class AlarmNetwork : public AlarmFixture {
 protected:
  // This unit's GMSG tasks on the address. Only the units started as
  // processes of their own run them: they are never stopped.
  static void StartGmsg(const std::string& sAddress) {
    ASSERT_EQ(setenv("TOLVEX_NET_ADDR", sAddress.c_str(), 1), 0);
    (void)L_MBOX_DefineSema(M_GMSG, SEMA_MBOX_GMSG);
    TEST_vRunAsTask(GMSGTASK, [] { T_GMSG_vRun(); });
    ASSERT_EQ(L_TASK_Start(GMSGSOCKETTASK), lsSUCCESS);
  }
  static void AddPeer(const GMSG_ADDRESS& a) {
    ASSERT_TRUE(U_ALARM_bAddPeer(&a));
    Sync();
  }
  static void WaitRegistered() {
    g_bAddressReady = true;
    Sync();  // a loop pass after the address became ready
    ASSERT_TRUE(WaitFor([] { return T_ALARM_sNetStats().bRegistered != FALSE; }));
  }
};

// A clear of slot 22 is the structure's version, then activate and priority.
TEST_F(AlarmNetwork, ClearOfSlot22OnTheWire) {
  EXPECT_EQ(Encode({0, 22}), (std::vector<U8>{1, 0, 0, 0, 0, 0, 0, 0, 22, 0, 0, 0}));
  // Bodies cut short do not decode, so they never reach the handler.
  const std::vector<U8> full = Encode({0, 22});
  for (size_t n : {0u, 4u, 8u, 11u}) {
    std::vector<U8> cut(full.begin(), full.begin() + static_cast<long>(n));
    void* pv = nullptr;
    int nRemaining = static_cast<int>(n), nSize = 0;
    EXPECT_LT(DT_NETWORK_ALARM_MESSAGE.pfDeserialize(&pv, cut.data(), &nRemaining, &nSize, &DT_NETWORK_ALARM_MESSAGE),
              0)
        << n << " bytes";
    EXPECT_EQ(pv, nullptr);
  }
}

// Received bodies that name no clear change nothing; every one is handled.
TEST_F(AlarmNetwork, ReceivedMessagesThatNameNoClearAreIgnored) {
  Start();
  Raise(RAISE{});
  Sync();
  struct BODY_CASE {
    const char* pcName;
    NETWORK_ALARM_MESSAGE body;
  };
  const BODY_CASE cases[] = {
      {"an alarm set", {1, NAV_ARRIVAL_ALARM}},
      {"activate all ones", {0xFFFFFFFF, NAV_ARRIVAL_ALARM}},
      {"no slot", {0, 0xFFFFFFFF}},
      {"past the last slot", {0, NUMBER_OF_SUPPORTED_ALARMS}},
      {"far past", {0, 0x80000016}},
  };
  for (const BODY_CASE& c : cases) {
    NETWORK_ALARM_MESSAGE body = c.body;
    GMSG_INFO info{};
    info.pStructMsg = &body;
    EXPECT_TRUE(T_ALARM_bHandleDataRecieve(M_ALARM, &info, nullptr, nullptr)) << c.pcName;
    EXPECT_TRUE(T_ALARM_bSlotHolds(NAV_ARRIVAL_ALARM)) << c.pcName;
  }
  GMSG_INFO empty{};
  EXPECT_TRUE(T_ALARM_bHandleDataRecieve(M_ALARM, &empty, nullptr, nullptr));
  EXPECT_EQ(T_ALARM_sState().s32Count, 1);
  EXPECT_EQ(T_ALARM_sNetStats().u32ClearsSent, 0u);
}

// Peers are kept from the start, each once, at the alarm port; a disconnect
// or a removal takes them out.
TEST_F(AlarmNetwork, PeersAreKeptAtTheAlarmPort) {
  Start();
  const GMSG_ADDRESS a = Address("10.0.0.5", 50688);  // announced by the sonar service
  const GMSG_ADDRESS b = Address("10.0.0.6", 50560);
  AddPeer(a);
  AddPeer(a);
  AddPeer(b);
  EXPECT_EQ(T_ALARM_sNetStats().u32Peers, 2u);
  EXPECT_FALSE(T_ALARM_sNetStats().bRegistered);
  ASSERT_TRUE(U_ALARM_bRemovePeer(&b));
  Sync();
  EXPECT_EQ(T_ALARM_sNetStats().u32Peers, 1u);
  auto* p = static_cast<MSG_GMSG_DISCONNECT*>(H_MEMORY_pvMalloc(sizeof(MSG_GMSG_DISCONNECT)));
  *p = MSG_GMSG_DISCONNECT{};
  p->Generic.Cmd = CMD_ID_GMSG_DISCONNECT;
  p->Mailbox = M_ALARM;
  p->Address = Address("10.0.0.5", ALARM_NETWORK_PORT);
  Send(&p->Generic);
  Sync();
  EXPECT_EQ(T_ALARM_sNetStats().u32Peers, 0u);
}

// A unit of the two-unit test, started as a process of its own at
// TOLVEX_UNIT_ADDR with the other unit at TOLVEX_UNIT_PEER. The second unit
// raises slots 22 and 3 and reports, once a peer cleared slot 22, how many
// clears it sent itself. The first announces its peer before its address is
// ready, raises slot 22, clears it and reports the clears it sent.
class AlarmUnit : public AlarmNetwork {};

TEST_F(AlarmUnit, DISABLED_Unit) {
  const char* pcSelf = getenv("TOLVEX_UNIT_ADDR");
  const char* pcPeer = getenv("TOLVEX_UNIT_PEER");
  const char* pcRole = getenv("TOLVEX_UNIT_ROLE");
  ASSERT_NE(pcSelf, nullptr);
  ASSERT_NE(pcPeer, nullptr);
  ASSERT_NE(pcRole, nullptr);
  StartGmsg(pcSelf);
  Start();
  const bool bFirst = std::string(pcRole) == "first";
  if (bFirst) {
    AddPeer(Address(pcPeer, 0));
    WaitRegistered();
    Raise(RAISE{});
    Sync();
    Clear(NAV_ARRIVAL_ALARM);
    Sync();
    printf("FIRST DONE peers=%u sent=%u arrival=%d\n", T_ALARM_sNetStats().u32Peers,
           T_ALARM_sNetStats().u32ClearsSent, T_ALARM_bSlotHolds(NAV_ARRIVAL_ALARM) ? 1 : 0);
  } else {
    WaitRegistered();
    AddPeer(Address(pcPeer, 0));
    RAISE r;
    Raise(r);
    r.s32Slot = DEPTH_ALARM;
    Raise(r);
    Sync();
    printf("SECOND READY\n");
    fflush(stdout);
    ASSERT_TRUE(WaitFor([] { return T_ALARM_bSlotHolds(NAV_ARRIVAL_ALARM) == FALSE; }, 20000));
    Sync();
    printf("SECOND CLEARED sent=%u depth=%d\n", T_ALARM_sNetStats().u32ClearsSent,
           T_ALARM_bSlotHolds(DEPTH_ALARM) ? 1 : 0);
  }
  fflush(stdout);
  (void)WaitFor([] { return false; }, 30000);  // until the test ends it
}

// This binary started again as one unit; its output read line by line.
struct UNIT_PROCESS {
  pid_t pid = -1;
  int fdOut = -1;
  std::string sSeen;
  UNIT_PROCESS(const char* pcRole, const std::string& sSelf, const std::string& sPeer) {
    int out[2];
    if (pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      close(out[0]);
      setenv("TOLVEX_UNIT_ROLE", pcRole, 1);
      setenv("TOLVEX_UNIT_ADDR", sSelf.c_str(), 1);
      setenv("TOLVEX_UNIT_PEER", sPeer.c_str(), 1);
      execl("/proc/self/exe", "unit", "--gtest_also_run_disabled_tests", "--gtest_filter=AlarmUnit.DISABLED_Unit",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    fdOut = out[0];
  }
  // Reads until a line beginning with the text arrives (at most 20 s); the line.
  std::string Line(const std::string& sText) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      const size_t at = sSeen.find(sText);
      if (at != std::string::npos) {
        const size_t end = sSeen.find('\n', at);
        if (end != std::string::npos) return sSeen.substr(at, end - at);
      }
      if (std::chrono::steady_clock::now() > tEnd) return "";
      pollfd p{fdOut, POLLIN, 0};
      if (poll(&p, 1, 200) <= 0) continue;
      char buf[256];
      const ssize_t n = read(fdOut, buf, sizeof buf);
      if (n <= 0) return "";
      sSeen.append(buf, static_cast<size_t>(n));
    }
  }
  ~UNIT_PROCESS() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (fdOut >= 0) close(fdOut);
  }
};

// Both units run as processes of their own, so this one starts no task.
TEST(AlarmTwoUnits, ClearingSlot22OnOneUnitClearsItOnTheOther) {
  const std::string sFirst = sLoopback(0);
  const std::string sSecond = sLoopback(1);
  UNIT_PROCESS second("second", sSecond, sFirst);
  ASSERT_GT(second.pid, 0);
  ASSERT_NE(second.Line("SECOND READY"), "") << second.sSeen;
  UNIT_PROCESS first("first", sFirst, sSecond);
  ASSERT_GT(first.pid, 0);
  // The peer announced before the first unit's address was ready is kept,
  // and the clear went to it.
  EXPECT_EQ(first.Line("FIRST DONE"), "FIRST DONE peers=1 sent=1 arrival=0") << first.sSeen;
  // The second unit cleared slot 22 only, and told nobody.
  EXPECT_EQ(second.Line("SECOND CLEARED"), "SECOND CLEARED sent=0 depth=1") << second.sSeen;
}

}  // namespace
