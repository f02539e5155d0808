// Waypoints shared between units over a real network: three units, each a
// process in a network namespace of its own on one bridge, each running its
// navigation task, message layer and discovery task. A and B share; C does
// not. A and B find each other over discovery and both end up holding each
// other's whole table; an edit on A arrives on
// B as one EDIT slice, a delete as one DELETE slice; C refuses A, and A does
// not take C as a peer; a slice C sends B while not B's peer changes
// nothing; and A's shutdown makes B forget it.
//
// Each unit is this test binary started again (NavShareUnit.DISABLED_Unit)
// under "ip netns exec" and driven by one-line commands (netns_fixture.h).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include "../navdb/navdb_fixture.h"
#include "generated/g_mailboxes.h"
#include "generated/g_tasks.h"
#include "nav/t_nav.h"
#include "nav/t_nav_share.h"
#include "netns_fixture.h"
#include "network/t_ethernet_sources.h"
#include "network/t_slp_client.h"
#include "platform/t_main.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_options.h"
#include "runtime/l_task.h"
#include "runtime/t_gmsg.h"
#include "test_support.h"

namespace {

using namespace netns_fixture;

constexpr int SUBNET = 4;

U32 u32Ip(const std::string& s) {
  in_addr a{};
  (void)inet_pton(AF_INET, s.c_str(), &a);
  return a.s_addr;
}

// ---- one unit, in its own process ----

// Runs fn as a task of its own, as the screens that change waypoints do, and
// waits for it.
template <typename F>
void vInTask(F fn) {
  std::promise<void> done;
  TEST_vRunAsTask(MENUTASK, [&] {
    fn();
    done.set_value();
  });
  done.get_future().wait();
  while (L_TASK_bIsRunning(MENUTASK)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void vPost(GENERIC_MESSAGE* p) {
  if (L_MBOX_Send(M_NAV, p, 3, 0) != lsSUCCESS) H_MEMORY_vFree(p);
}

// Asks the navigation task to share with the unit at that address: what
// discovery never asks of a unit that offers no sharing.
void vAsk(const std::string& sIp) {
  auto* p = static_cast<NETWORK_REGISTER_4DATA_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(NETWORK_REGISTER_4DATA_MESSAGE)));
  std::memset(static_cast<void*>(p), 0, sizeof *p);
  p->header.Cmd = CMD_ID_NETWORK_REGISTER_4DATA;
  p->bRegister = TRUE;
  p->ip = u32Ip(sIp);
  p->port = NAV_SHARE_PORT;
  vPost(&p->header);
}

// A waypoint slice sent by hand from this unit's address to another's
// listening port, as a unit that is not its peer would.
bool bForgeSlice(const std::string& sTo, const std::string& sFrom, U16 u16Slot) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(NAV_SHARE_PORT);
  sa.sin_addr.s_addr = u32Ip(sTo);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) return false;
  GMSG_ADDRESS src, dst;
  GMSG_vMakeSocketAddress(&src, u32Ip(sFrom), NAV_SHARE_PORT);
  GMSG_vMakeSocketAddress(&dst, u32Ip(sTo), NAV_SHARE_PORT);
  WAYPOINT w = NAVDB_sWaypoint("FORGED", 7, 7);
  NAV_WAYPOINT_ARRAY_SLICE slice{NAV_NETWORK_OP_EDIT, u16Slot, 1, DYNAMIC_ARRAY{1, &w}};
  GMSG_INFO info{};
  if (!GMSG_bCompose(&info, &src, &dst, GMSG_ID_NAV_RECEIVE_DATA, &DT_DYNAMIC_WAYPOINT_ARRAY_SLICE, &slice, 0,
                     GMSG_NO_TOKEN, 0, FALSE, 0)) {
    close(fd);
    return false;
  }
  const size_t n = GMSG_HEADER_SIZE + info.Header.u32MsgSize;
  const bool bSent = send(fd, info.pMsgHeader, n, 0) == static_cast<ssize_t>(n);
  (void)GMSG_bFree(&info);
  // Held open a moment so the receiver reads the message before the close.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  close(fd);
  return bSent;
}

// The table held for an address: its number, the slots in use and their names.
void vPeer(const std::string& sIp) {
  const U32 u32 = u32Ip(sIp);
  const S32 nTable = T_NAV_NETWORK_nGetPeer(u32);
  std::string sNames;
  U32 u32Used = 0;
  if (nTable > 0) {
    static WAYPOINT s_a[NAV_WAYPOINT_SLOTS];
    if (T_NAV_NETWORK_bFetchWaypointData(u32, 0, NAV_WAYPOINT_SLOTS, s_a)) {
      for (U32 i = 0; i < NAV_WAYPOINT_SLOTS; ++i) {
        if (s_a[i].u8Status == WAYPOINT_STATUS_FREE) continue;
        ++u32Used;
        sNames += (sNames.empty() ? "" : ",") + std::string(s_a[i].sName, strnlen(s_a[i].sName, sizeof s_a[i].sName));
      }
    }
  }
  printf("UNIT PEER table=%d used=%u names=%s\n", nTable, u32Used, sNames.empty() ? "-" : sNames.c_str());
}

void vStatus() {
  const NAV_SHARE_STATS s = T_NAV_SHARE_sStats();
  printf("UNIT STATUS registered=%d dest=%u applied=%u add=%u edit=%u del=%u malformed=%u strangers=%u lastop=%d "
         "lastfirst=%d lastcount=%d reqok=%u reqno=%u statok=%u statno=%u own=%d\n",
         T_NAV_sTaskState().bRegistered, s.u32Destinations, s.u32SlicesApplied,
         s.au32AppliedByOp[NAV_NETWORK_OP_ADD], s.au32AppliedByOp[NAV_NETWORK_OP_EDIT],
         s.au32AppliedByOp[NAV_NETWORK_OP_DELETE], s.u32SlicesMalformed, s.u32SlicesFromStrangers, s.s32LastOp,
         s.s32LastFirst, s.s32LastCount, s.u32RequestsAccepted, s.u32RequestsRefused, s.u32StatusesAccepted,
         s.u32StatusesRefused, T_NAV_TWR_sGetWaypointCounts().nUsed);
}

// One command line; FALSE at the end of the input.
bool bCommand() {
  char acLine[256];
  if (fgets(acLine, sizeof acLine, stdin) == nullptr) return false;
  std::istringstream in(acLine);
  std::string sCmd, sArg1, sArg2;
  in >> sCmd >> sArg1 >> sArg2;
  if (sCmd == "ADD") {
    U16 u16Slot = NAV_NO_ID;
    vInTask([&] {
      WAYPOINT w = NAVDB_sWaypoint(sArg1.c_str(), 1000 + std::atoi(sArg2.c_str()), 2000);
      u16Slot = T_NAV_nAddWaypoint(&w, FALSE);
    });
    printf("UNIT ADD slot=%u\n", u16Slot);
  } else if (sCmd == "EDIT") {
    vInTask([&] {
      const U32 u32Slot = static_cast<U32>(std::atoi(sArg1.c_str()));
      WAYPOINT w{};
      T_NAV_vCopyWaypoint(static_cast<U16>(u32Slot), &w);
      std::memset(w.sName, 0, sizeof w.sName);
      std::memcpy(w.sName, sArg2.c_str(), std::min(sArg2.size(), sizeof w.sName));
      T_NAV_vSaveWaypoint(u32Slot, &w, FALSE, FALSE);
    });
    printf("UNIT EDIT\n");
  } else if (sCmd == "DELETE") {
    BOOLEAN bDone = FALSE;
    vInTask([&] { bDone = T_NAV_bDeleteWaypoint(static_cast<U32>(std::atoi(sArg1.c_str())), FALSE); });
    printf("UNIT DELETE ok=%d\n", bDone);
  } else if (sCmd == "ASK") {
    vAsk(sArg1);
    printf("UNIT ASK\n");
  } else if (sCmd == "FORGE") {
    printf("UNIT FORGE ok=%d\n", bForgeSlice(sArg1, sArg2, 0) ? 1 : 0);
  } else if (sCmd == "SHUTDOWN") {
    auto* p = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
    std::memset(static_cast<void*>(p), 0, sizeof *p);
    p->Cmd = CMD_ID_SHUTDOWN;
    vPost(p);
    printf("UNIT SHUTDOWN\n");
  } else if (sCmd == "PEER") {
    vPeer(sArg1);
  } else if (sCmd == "STATUS") {
    vStatus();
  } else {
    printf("UNIT %s\n", sCmd.c_str());
  }
  fflush(stdout);
  return true;
}

TEST(NavShareUnit, DISABLED_Unit) {
  const char* pcRole = getenv("TOLVEX_UNIT_ROLE");
  ASSERT_NE(pcRole, nullptr);
  opt_nolog = getenv("TOLVEX_UNIT_LOG") == nullptr ? TRUE : FALSE;
  H_MEMORY_vInit();
  NAVDB_vReset();
  // As Main does: every mailbox bound to its semaphore before any task runs.
  T_MAIN_vSetupMailboxes();
  (void)H_DATABASE_bUpdateEverythingBoolean(MAKE_FCID("SEND"), std::string(pcRole) == "share" ? TRUE : FALSE,
                                            P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID("SMAC"),
                                        static_cast<U32>(std::stoul(getenv("TOLVEX_UNIT_MAC"), nullptr, 16)), P_NORMAL,
                                        D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  T_ETHERNET_vSetAddressReady(TRUE);
  // The discovery task's clock, shortened: a tick of 250 ms, renewal after 3 s.
  T_SLP_CLIENT_vSetPeriods(250, 3000);
  TEST_vRunAsTask(GMSGTASK, [] { T_GMSG_vRun(); });
  ASSERT_EQ(L_TASK_Start(GMSGSOCKETTASK), lsSUCCESS);
  ASSERT_EQ(L_TASK_Start(NAVTASK), lsSUCCESS);
  ASSERT_EQ(L_TASK_Start(SLPCLIENTTASK), lsSUCCESS);
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!T_NAV_sTaskState().bRegistered && std::chrono::steady_clock::now() < tEnd) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(T_NAV_sTaskState().bRegistered) << "the navigation map is registered";
  printf("UNIT READY\n");
  fflush(stdout);
  while (bCommand()) {
  }
  fflush(stdout);
  _exit(0);
}

// ---- the harness ----

constexpr const char* UNIT_FILTER = "NavShareUnit.DISABLED_Unit";

TEST(NavShareTwoUnits, UnitsShareTheirWaypointTables) {
  NETWORK net(3, SUBNET);
  if (!net.bUp) GTEST_SKIP() << "network namespaces cannot be made here (they need root and iproute2)";
  UNIT a(net.asUnit[0], "share", UNIT_FILTER, {"TOLVEX_UNIT_MAC=A00001"});
  UNIT b(net.asUnit[1], "share", UNIT_FILTER, {"TOLVEX_UNIT_MAC=B00002"});
  UNIT c(net.asUnit[2], "noshare", UNIT_FILTER, {"TOLVEX_UNIT_MAC=C00003"});
  for (UNIT* u : {&a, &b, &c}) ASSERT_NE(u->Line("UNIT READY"), "") << u->sSeen;
  const std::string& sA = net.asAddress[0];
  const std::string& sB = net.asAddress[1];
  const std::string& sC = net.asAddress[2];

  const unsigned long ulA0 = U(a.Command("ADD A0 1"), "slot");
  const unsigned long ulA1 = U(a.Command("ADD A1 2"), "slot");
  ASSERT_NE(U(b.Command("ADD B0 3"), "slot"), static_cast<unsigned long>(NAV_NO_ID));
  ASSERT_NE(ulA0, static_cast<unsigned long>(NAV_NO_ID));
  ASSERT_NE(ulA1, static_cast<unsigned long>(NAV_NO_ID));

  // A and B find each other's navigation service over discovery: each asks
  // the other and ends up with the other's whole table.
  auto fnPeer = [](UNIT& u, const std::string& sIp, unsigned long ulUsed) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    FIELDS f;
    do {
      f = u.Command("PEER " + sIp);
      if (S(f, "table") > 0 && U(f, "used") == ulUsed) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < tEnd);
    return f;
  };
  FIELDS fb = fnPeer(b, sA, 2);
  EXPECT_GT(S(fb, "table"), 0) << b.sSeen;
  EXPECT_EQ(U(fb, "used"), 2u);
  EXPECT_EQ(fb["names"], "A0,A1");
  FIELDS fa = fnPeer(a, sB, 1);
  EXPECT_GT(S(fa, "table"), 0) << a.sSeen;
  EXPECT_EQ(fa["names"], "B0");
  EXPECT_EQ(U(a.WaitStatus([](const FIELDS& f) { return U(f, "dest") == 1; }), "dest"), 1u);
  EXPECT_EQ(U(b.WaitStatus([](const FIELDS& f) { return U(f, "dest") == 1; }), "dest"), 1u);

  // An edit on A arrives on B as one EDIT slice of that slot.
  FIELDS fBefore = b.Command("STATUS");
  (void)a.Command("EDIT " + std::to_string(ulA1) + " A1X");
  fb = b.WaitStatus([&](const FIELDS& f) { return U(f, "edit") > U(fBefore, "edit"); });
  EXPECT_EQ(U(fb, "edit"), U(fBefore, "edit") + 1);
  EXPECT_EQ(U(fb, "applied"), U(fBefore, "applied") + 1) << "one slice";
  EXPECT_EQ(S(fb, "lastop"), static_cast<long>(NAV_NETWORK_OP_EDIT));
  EXPECT_EQ(U(fb, "lastfirst"), ulA1);
  EXPECT_EQ(U(fb, "lastcount"), 1u);
  EXPECT_EQ(b.Command("PEER " + sA)["names"], "A0,A1X");

  // A delete arrives as one DELETE slice with the slot's index and count.
  fBefore = fb;
  EXPECT_EQ(U(a.Command("DELETE " + std::to_string(ulA0)), "ok"), 1u);
  fb = b.WaitStatus([&](const FIELDS& f) { return U(f, "del") > U(fBefore, "del"); });
  EXPECT_EQ(U(fb, "del"), U(fBefore, "del") + 1);
  EXPECT_EQ(U(fb, "applied"), U(fBefore, "applied") + 1);
  EXPECT_EQ(S(fb, "lastop"), static_cast<long>(NAV_NETWORK_OP_DELETE));
  EXPECT_EQ(U(fb, "lastfirst"), ulA0);
  EXPECT_EQ(U(fb, "lastcount"), 1u);
  EXPECT_EQ(b.Command("PEER " + sA)["names"], "A1X");

  // C does not share, so discovery offers it to nobody; asked anyway, it
  // refuses A's request, and A does not take C as a peer; C asks nobody itself.
  (void)a.Command("ASK " + sC);
  FIELDS fc = c.WaitStatus([](const FIELDS& f) { return U(f, "reqno") >= 1; });
  EXPECT_EQ(U(fc, "reqno"), 1u);
  EXPECT_EQ(U(fc, "reqok"), 0u);
  EXPECT_EQ(U(fc, "dest"), 0u);
  fa = a.WaitStatus([](const FIELDS& f) { return U(f, "statno") >= 1; });
  EXPECT_EQ(U(fa, "statno"), 1u);
  EXPECT_EQ(S(a.Command("PEER " + sC), "table"), -1);
  (void)c.Command("ASK " + sB);
  EXPECT_EQ(S(c.Command("PEER " + sB), "table"), -1);

  // A slice from C, not B's peer, changes nothing on B.
  fBefore = b.Command("STATUS");
  EXPECT_EQ(U(c.Command("FORGE " + sB + " " + sC), "ok"), 1u);
  fb = b.WaitStatus([&](const FIELDS& f) { return U(f, "strangers") > U(fBefore, "strangers"); });
  EXPECT_EQ(U(fb, "strangers"), U(fBefore, "strangers") + 1);
  EXPECT_EQ(U(fb, "applied"), U(fBefore, "applied"));
  EXPECT_EQ(U(fb, "own"), U(fBefore, "own"));
  EXPECT_EQ(b.Command("PEER " + sA)["names"], "A1X");
  EXPECT_EQ(S(b.Command("PEER " + sC), "table"), -1);

  // A shuts down: it leaves B, which forgets A and stops sending to it.
  (void)a.Command("SHUTDOWN");
  fb = b.WaitStatus([](const FIELDS& f) { return U(f, "dest") == 0; });
  EXPECT_EQ(U(fb, "dest"), 0u);
  EXPECT_EQ(S(b.Command("PEER " + sA), "table"), -1);
  EXPECT_EQ(U(a.WaitStatus([](const FIELDS& f) { return U(f, "dest") == 0; }), "dest"), 0u);
}

}  // namespace
