// Waypoint sharing without a network: the handlers of the navigation map fed
// with messages as the message layer hands them over, and the waypoint
// callback with sends that fail (nothing is registered with the message
// layer here). Slices are checked against the peer's table before they touch
// it; requests and statuses make and forget peers and destinations; a
// destination failing again and again is dropped; the destination list is
// renewed by one task while another tells it a change.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "../navdb/navdb_fixture.h"
#include "fake_gmsg.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "nav/t_nav_share.h"
#include "network/t_slp_client.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/l_task.h"
#include "test_support.h"

namespace {

constexpr FOURCHARID SEND = MAKE_FCID("SEND");
constexpr U32 PEER = 0x0201090A;      // 10.9.1.2
constexpr U32 STRANGER = 0x0301090A;  // 10.9.1.3
constexpr U32 OTHER = 0x0401090A;     // 10.9.1.4
constexpr U32 LOOPBACK = 0x0100007F;  // 127.0.0.1

GMSG_ADDRESS Address(U32 u32Ip) {
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, u32Ip, NAV_SHARE_PORT);
  return a;
}

// A message whose header names u32From, on a connection from u32Connection
// (by default the unit the header names).
GMSG_INFO Info(U32 u32From, void* pBody, U32 u32Connection) {
  GMSG_INFO info{};
  info.Header.SrcAddress = Address(u32From);
  info.Connection = Address(u32Connection).u.Socket;
  info.pStructMsg = pBody;
  return info;
}
constexpr U32 SAME = 0xFFFFFFFF;  // the connection of the unit the header names
U32 u32Via(U32 u32From, U32 u32Connection) { return u32Connection == SAME ? u32From : u32Connection; }

void vSharing(BOOLEAN b) {
  (void)H_DATABASE_bUpdateEverythingBoolean(SEND, b, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}

void vRequest(U32 u32From, U32 bRegister, U32 u32UserData = 0, U32 u32Connection = SAME) {
  NAV_REQUEST_DATA_TYPE r{bRegister, u32UserData};
  GMSG_INFO info = Info(u32From, &r, u32Via(u32From, u32Connection));
  EXPECT_TRUE(T_NAV_bHandleNewDataRequest(M_NAV, &info, nullptr, nullptr));
}

void vStatus(U32 u32From, U32 u32Status, U32 u32MsgId = GMSG_ID_NAV_REQUEST_DATA, U64 u64Token = 0,
             U32 u32Connection = SAME) {
  GMSG_STATUS s{u32Status, u32MsgId, u64Token};
  GMSG_INFO info = Info(u32From, &s, u32Via(u32From, u32Connection));
  EXPECT_TRUE(T_NAV_bHandleStatus(M_NAV, &info, nullptr, nullptr));
}

void vSlice(U32 u32From, S32 s32Op, S32 s32First, S32 s32Count, std::vector<WAYPOINT>* pRecords,
            U32 u32Connection = SAME) {
  NAV_WAYPOINT_ARRAY_SLICE slice{s32Op, s32First, s32Count,
                                 DYNAMIC_ARRAY{static_cast<int>(pRecords->size()),
                                               pRecords->empty() ? nullptr : pRecords->data()}};
  GMSG_INFO info = Info(u32From, &slice, u32Via(u32From, u32Connection));
  EXPECT_TRUE(T_NAV_bHandleRecieveWaypointArraySlice(M_NAV, &info, nullptr, nullptr));
}

// What the navigation task does with its mailbox: sends the changes queued
// there (and drops anything else).
void vSendQueued() {
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_NAV))) {
    if (pMsg->Cmd == CMD_ID_NAV_SHARE_SEND) T_NAV_SHARE_vSendChange(pMsg);
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
}

// A waypoint added to the own table through the store, which tells the change.
U16 u16AddWaypoint(const char* pcName, S32 x, S32 y) {
  WAYPOINT w = NAVDB_sWaypoint(pcName, x, y);
  return T_NAV_nAddWaypoint(&w, FALSE);
}

std::vector<WAYPOINT> Records(U32 n, const char* pcStem) {
  std::vector<WAYPOINT> v;
  for (U32 i = 0; i < n; ++i) {
    const std::string s = pcStem + std::to_string(i);
    v.push_back(NAVDB_sWaypoint(s.c_str(), static_cast<S32>(100 + i), 200));
  }
  return v;
}

// The whole table of an address (own: 0), for comparisons.
std::vector<WAYPOINT> Table(U32 u32Ip) {
  std::vector<WAYPOINT> v(NAV_WAYPOINT_SLOTS);
  EXPECT_TRUE(T_NAV_NETWORK_bFetchWaypointData(u32Ip, 0, NAV_WAYPOINT_SLOTS, v.data()));
  return v;
}
bool bSame(const std::vector<WAYPOINT>& a, const std::vector<WAYPOINT>& b) {
  return std::memcmp(a.data(), b.data(), a.size() * sizeof(WAYPOINT)) == 0;
}
U32 u32Used(const std::vector<WAYPOINT>& v) {
  U32 n = 0;
  for (const WAYPOINT& w : v) n += w.u8Status != WAYPOINT_STATUS_FREE ? 1 : 0;
  return n;
}

class NavShare : public NavDbTest {
 protected:
  void SetUp() override {
    NavDbTest::SetUp();
    H_MEMORY_vInit();
    T_NAV_SHARE_vTestReset();
    T_NAV_SHARE_vStart();
    T_NAV_NETWORK_vTestSetCallback(T_NAV_SHARE_pfWaypointCallback());
    vSharing(TRUE);
  }
  void TearDown() override {
    T_NAV_NETWORK_vTestReset();
    T_NAV_SHARE_vTestReset();
    NavDbTest::TearDown();
  }
};

// A slice from a peer is applied only when its index, count and records fit;
// any other leaves the peer's table as it was.
TEST_F(NavShare, SlicesAreCheckedBeforeThePeersTableChanges) {
  ASSERT_EQ(T_NAV_NETWORK_nAddPeer(PEER), 1);
  std::vector<WAYPOINT> first = Records(3, "P");
  vSlice(PEER, NAV_NETWORK_OP_ADD, 10, 3, &first);
  ASSERT_EQ(u32Used(Table(PEER)), 3u);
  ASSERT_STREQ(T_NAV_TWR_pGetNetworkWaypoint(11, 1)->sName, "P1");

  struct CASE {
    const char* pcName;
    S32 s32Op, s32First, s32Count;
    U32 u32Records;
  } const aRefused[] = {
      {"first index below the table", NAV_NETWORK_OP_EDIT, -1, 1, 1},
      {"negative count", NAV_NETWORK_OP_DELETE, 10, -1, 0},
      {"count past the last slot", NAV_NETWORK_OP_ADD, 2999, 2, 2},
      {"first index that wraps to slot 10 in 16 bits", NAV_NETWORK_OP_DELETE, 65536 + 10, 1, 0},
      {"count that wraps to 1 in 16 bits", NAV_NETWORK_OP_DELETE, 10, 65537, 0},
      {"fewer records than the count", NAV_NETWORK_OP_ADD, 20, 2, 1},
      {"more records than the count", NAV_NETWORK_OP_EDIT, 10, 1, 2},
      {"an edit without records", NAV_NETWORK_OP_EDIT, 10, 1, 0},
      {"unknown operation", 3, 10, 1, 1},
  };
  U32 u32Malformed = 0;
  for (const CASE& c : aRefused) {
    const std::vector<WAYPOINT> before = Table(PEER);
    std::vector<WAYPOINT> records = Records(c.u32Records, "X");
    vSlice(PEER, c.s32Op, c.s32First, c.s32Count, &records);
    EXPECT_TRUE(bSame(Table(PEER), before)) << c.pcName;
    EXPECT_EQ(T_NAV_SHARE_sStats().u32SlicesMalformed, ++u32Malformed) << c.pcName;
  }
  EXPECT_EQ(T_NAV_SHARE_sStats().u32SlicesApplied, 1u);

  // An edit and a delete that fit.
  std::vector<WAYPOINT> edit = Records(1, "E");
  vSlice(PEER, NAV_NETWORK_OP_EDIT, 11, 1, &edit);
  EXPECT_STREQ(T_NAV_TWR_pGetNetworkWaypoint(11, 1)->sName, "E0");
  std::vector<WAYPOINT> none;
  vSlice(PEER, NAV_NETWORK_OP_DELETE, 10, 2, &none);
  EXPECT_EQ(u32Used(Table(PEER)), 1u) << "slot 12 left";
  const NAV_SHARE_STATS s = T_NAV_SHARE_sStats();
  EXPECT_EQ(s.u32SlicesApplied, 3u);
  EXPECT_EQ(s.au32AppliedByOp[NAV_NETWORK_OP_EDIT], 1u);
  EXPECT_EQ(s.au32AppliedByOp[NAV_NETWORK_OP_DELETE], 1u);
  EXPECT_EQ(s.s32LastOp, NAV_NETWORK_OP_DELETE);
  EXPECT_EQ(s.s32LastFirst, 10);
  EXPECT_EQ(s.s32LastCount, 2);
}

// Slices from addresses that are not peers change nothing: a stranger, and
// the names of this unit itself, whose table no message may reach. A slice
// that came by no connection has no sender at all.
TEST_F(NavShare, SlicesFromNonPeersChangeNothing) {
  ASSERT_NE(u16AddWaypoint("OWN", 5, 5), NAV_NO_ID);
  ASSERT_EQ(T_NAV_NETWORK_nAddPeer(PEER), 1);
  const std::vector<WAYPOINT> own = Table(0), peer = Table(PEER);
  for (U32 u32From : {STRANGER, NAV_NETWORK_LOOPBACK, 0u}) {
    std::vector<WAYPOINT> records = Records(1, "S");
    vSlice(u32From, NAV_NETWORK_OP_EDIT, 0, 1, &records);
    std::vector<WAYPOINT> none;
    vSlice(u32From, NAV_NETWORK_OP_DELETE, 0, NAV_WAYPOINT_SLOTS, &none);
  }
  EXPECT_TRUE(bSame(Table(0), own));
  EXPECT_TRUE(bSame(Table(PEER), peer));
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(STRANGER), -1) << "not made a peer by its slices";
  EXPECT_EQ(T_NAV_SHARE_sStats().u32SlicesFromStrangers, 4u);
  EXPECT_EQ(T_NAV_SHARE_sStats().u32Forged, 2u);
  EXPECT_EQ(T_NAV_SHARE_sStats().u32SlicesApplied, 0u);
}

// Requests make and remove destinations while sharing is on; a stop, or any
// request while sharing is off, forgets the requester as a peer.
TEST_F(NavShare, RequestsMakeAndRemoveDestinations) {
  vRequest(PEER, 1);
  vRequest(OTHER, 1);
  vRequest(PEER, 1);
  EXPECT_EQ(T_NAV_SHARE_sStats().u32Destinations, 2u) << "one entry per address";
  ASSERT_EQ(T_NAV_NETWORK_nAddPeer(PEER), 1);
  vRequest(PEER, 0);
  EXPECT_EQ(T_NAV_SHARE_sStats().u32Destinations, 1u);
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(PEER), -1) << "a stop forgets the peer";

  vSharing(FALSE);
  ASSERT_EQ(T_NAV_NETWORK_nAddPeer(STRANGER), 1);
  vRequest(STRANGER, 1);
  EXPECT_EQ(T_NAV_SHARE_sStats().u32Destinations, 1u) << "refused: not a destination";
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(STRANGER), -1) << "and forgotten";
  vRequest(OTHER, 0);
  EXPECT_EQ(T_NAV_SHARE_sStats().u32Destinations, 1u) << "the list stays as it is while sharing is off";
}

// The statuses of the replies to this unit's requests: accepted makes a
// peer, refused and the message layer's time-out (naming the peer by the
// request's token) forget it; others, and statuses of other messages, are
// passed over.
TEST_F(NavShare, StatusesMakeAndForgetPeers) {
  vStatus(PEER, NAV_SHARE_ACCEPTED);
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(PEER), 1);
  vStatus(OTHER, NAV_SHARE_ACCEPTED);
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(OTHER), 2);
  vStatus(OTHER, GMSG_STATUS_UNHANDLED);
  vStatus(OTHER, NAV_SHARE_REFUSED, GMSG_ID_NAV_RECEIVE_DATA);
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(OTHER), 2) << "passed over";
  vStatus(OTHER, NAV_SHARE_REFUSED);
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(OTHER), -1);
  // The time-out comes from this unit's own message layer, over a connection
  // from this host.
  vStatus(LOOPBACK, GMSG_STATUS_TIMEOUT, GMSG_ID_NAV_REQUEST_DATA, PEER);
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(PEER), -1);
}

// A host that is not a peer, writing headers that name one, changes nothing:
// no slice reaches the peer's table, no status makes or forgets a peer, no
// request makes a destination or forgets the peer. Each is counted.
TEST_F(NavShare, StrangerSpeakingForAPeerChangesNothing) {
  ASSERT_EQ(T_NAV_NETWORK_nAddPeer(PEER), 1);
  std::vector<WAYPOINT> first = Records(2, "P");
  vSlice(PEER, NAV_NETWORK_OP_ADD, 0, 2, &first);
  ASSERT_EQ(u32Used(Table(PEER)), 2u);
  vRequest(PEER, 1);
  ASSERT_EQ(T_NAV_SHARE_sStats().u32Destinations, 1u);
  const std::vector<WAYPOINT> peer = Table(PEER);
  const NAV_SHARE_STATS before = T_NAV_SHARE_sStats();

  struct CASE {
    const char* pcName;
    std::function<void()> fnSend;
  };
  std::vector<WAYPOINT> forged = Records(3, "F");
  std::vector<WAYPOINT> none;
  const CASE aCases[] = {
      {"an add into the peer's table", [&] { vSlice(PEER, NAV_NETWORK_OP_ADD, 5, 3, &forged, STRANGER); }},
      {"an edit of the peer's waypoint", [&] { vSlice(PEER, NAV_NETWORK_OP_EDIT, 0, 1, &forged, STRANGER); }},
      {"a delete of the peer's table", [&] { vSlice(PEER, NAV_NETWORK_OP_DELETE, 0, 3000, &none, STRANGER); }},
      {"a slice with no connection", [&] { vSlice(PEER, NAV_NETWORK_OP_DELETE, 0, 3000, &none, 0); }},
      {"a stop request in the peer's name", [&] { vRequest(PEER, 0, 0, STRANGER); }},
      {"a request for OTHER's table", [&] { vRequest(OTHER, 1, 0, STRANGER); }},
      {"a refusal in the peer's name", [&] { vStatus(PEER, NAV_SHARE_REFUSED, GMSG_ID_NAV_REQUEST_DATA, 0, STRANGER); }},
      {"an acceptance in OTHER's name", [&] { vStatus(OTHER, NAV_SHARE_ACCEPTED, GMSG_ID_NAV_REQUEST_DATA, 0, STRANGER); }},
      {"a time-out naming the peer", [&] { vStatus(STRANGER, GMSG_STATUS_TIMEOUT, GMSG_ID_NAV_REQUEST_DATA, PEER); }},
  };
  U32 u32Forged = before.u32Forged;
  for (const CASE& c : aCases) {
    c.fnSend();
    EXPECT_TRUE(bSame(Table(PEER), peer)) << c.pcName;
    EXPECT_EQ(T_NAV_NETWORK_nGetPeer(PEER), 1) << c.pcName;
    EXPECT_EQ(T_NAV_NETWORK_nGetPeer(OTHER), -1) << c.pcName;
    EXPECT_EQ(T_NAV_NETWORK_nGetPeer(STRANGER), -1) << c.pcName;
    const NAV_SHARE_STATS s = T_NAV_SHARE_sStats();
    EXPECT_EQ(s.u32Destinations, 1u) << c.pcName;
    EXPECT_EQ(s.u32SlicesApplied, before.u32SlicesApplied) << c.pcName;
    EXPECT_EQ(s.u32RequestsAccepted + s.u32RequestsRefused, before.u32RequestsAccepted + before.u32RequestsRefused)
        << c.pcName;
    EXPECT_EQ(s.u32StatusesAccepted + s.u32StatusesRefused, before.u32StatusesAccepted + before.u32StatusesRefused)
        << c.pcName;
    EXPECT_EQ(s.u32Forged, ++u32Forged) << c.pcName;
  }
  // The peer itself, on its own connection, still reaches its table.
  vSlice(PEER, NAV_NETWORK_OP_DELETE, 0, 1, &none);
  EXPECT_EQ(u32Used(Table(PEER)), 1u);
}

// Own changes go to every destination; with sharing off, or for a peer's
// address that is not a peer, nothing is sent. Twelve failed sends in a row
// drop the destination whose send failed twelfth.
TEST_F(NavShare, FailingDestinationsAreDropped) {
  vRequest(PEER, 1);
  vRequest(OTHER, 1);
  vSharing(FALSE);
  (void)u16AddWaypoint("OFF", 1, 1);
  EXPECT_EQ(T_NAV_SHARE_sStats().u32SendConsecutiveErrors, 0u) << "nothing sent while sharing is off";
  vSharing(TRUE);
  T_NAV_SHARE_pfWaypointCallback()(STRANGER, 0, 1, nullptr, NAV_NETWORK_OP_DELETE);
  EXPECT_EQ(T_NAV_SHARE_sStats().u32SendConsecutiveErrors, 0u) << "not a peer: not sent";

  vSendQueued();
  EXPECT_EQ(T_NAV_SHARE_sStats().u32SendConsecutiveErrors, 0u) << "not a peer: not sent";

  // Each change fails once per destination (nothing is registered to send).
  for (int i = 0; i < 5; ++i) (void)u16AddWaypoint(("W" + std::to_string(i)).c_str(), 10 + i, 1);
  EXPECT_EQ(T_NAV_SHARE_sStats().u32SendConsecutiveErrors, 0u) << "sent by the navigation task, not here";
  vSendQueued();
  EXPECT_EQ(T_NAV_SHARE_sStats().u32SendConsecutiveErrors, 10u);
  EXPECT_EQ(T_NAV_SHARE_sStats().u32Destinations, 2u);
  (void)u16AddWaypoint("W5", 20, 1);  // the eleventh and twelfth failures
  vSendQueued();
  NAV_SHARE_STATS s = T_NAV_SHARE_sStats();
  EXPECT_EQ(s.u32SendConsecutiveErrors, 12u);
  ASSERT_EQ(s.u32Destinations, 1u);
  vRequest(PEER, 0);
  EXPECT_EQ(T_NAV_SHARE_sStats().u32Destinations, 0u) << "the one left is the first";
}

// A vanished service: with no address every destination is left and those
// that are peers forgotten; peers that never asked stay. With a peer's
// address that peer is only told to stop and stays known.
TEST_F(NavShare, VanishedServicesLeavePeers) {
  vRequest(PEER, 1);
  vRequest(OTHER, 1);
  ASSERT_EQ(T_NAV_NETWORK_nAddPeer(PEER), 1);
  ASSERT_EQ(T_NAV_NETWORK_nAddPeer(STRANGER), 2);
  auto fnVanish = [](U32 u32Ip) {
    NETWORK_REGISTER_4DATA_MESSAGE m{};
    m.header.Cmd = CMD_ID_NETWORK_REGISTER_4DATA;
    m.bRegister = FALSE;
    m.ip = u32Ip;
    m.port = NAV_SHARE_PORT;
    T_NAV_vHandleNetworkRegister4Data(&m.header);
  };
  fnVanish(STRANGER);
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(STRANGER), 2) << "told to stop, still known";
  EXPECT_EQ(T_NAV_SHARE_sStats().u32Destinations, 2u);
  fnVanish(0);
  EXPECT_EQ(T_NAV_SHARE_sStats().u32Destinations, 0u);
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(PEER), -1) << "a destination and a peer: left";
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(STRANGER), 2) << "a peer that never asked";
  vRequest(OTHER, 1);
  EXPECT_EQ(T_NAV_SHARE_sStats().u32Destinations, 1u) << "a new list takes requests again";
}

// The list is taken and renewed by the navigation task while another task
// tells it change after change; neither ever sees a list being freed.
TEST_F(NavShare, DestinationListIsRenewedWhileAnotherTaskSends) {
  constexpr int ROUNDS = 300;
  std::atomic<int> nDone{0};
  TEST_vRunAsTask(NAVTASK, [&] {
    for (int i = 0; i < ROUNDS; ++i) {
      vRequest(PEER, 1);
      vRequest(OTHER, 1);
      vSendQueued();
      T_NAV_vUnregisterForAllNetworkData();
    }
    ++nDone;
  });
  TEST_vRunAsTask(MENUTASK, [&] {
    WAYPOINT w = NAVDB_sWaypoint("M", 1, 1);
    for (int i = 0; i < ROUNDS; ++i) {
      L_MUTEX_GUARD guard(RES_NAV_DATA);  // as the database calls it
      T_NAV_SHARE_pfWaypointCallback()(0, 0, 1, &w, NAV_NETWORK_OP_EDIT);
    }
    ++nDone;
  });
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (nDone.load() < 2 && std::chrono::steady_clock::now() < tEnd) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(nDone.load(), 2);
  for (TASK t : {NAVTASK, MENUTASK}) {
    while (L_TASK_bIsRunning(t) && std::chrono::steady_clock::now() < tEnd) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(L_TASK_bIsRunning(t));
  }
  EXPECT_EQ(T_NAV_SHARE_sStats().u32Destinations, 0u);
  vSendQueued();
}

// A peer that stops reading holds up the send of a change for seconds; the
// task that made the change and every task that reads waypoints go on
// meanwhile, and the change still goes out once the peer reads again.
TEST_F(NavShare, StalledPeerHoldsNoLockOfTheWaypoints) {
  const unsigned u = static_cast<unsigned>(getpid());
  const std::string sUnit = "127." + std::to_string((u >> 8) & 0xFF) + "." + std::to_string(u & 0xFF) + ".70";
  setenv("TOLVEX_NET_ADDR", sUnit.c_str(), 1);
  static const GMSG_MAP_INFO s_aNoHandlers[] = {{0, nullptr, nullptr, nullptr, nullptr}};
  ASSERT_NE(U_GMSG_pAddNewMailboxNode(s_aNoHandlers, NAV_SHARE_PORT, M_NAV, RES_NAV, SEMA_GMSG_NAV, FALSE), nullptr);
  fake_gmsg::FakeGmsg gmsg;
  gmsg.Start();
  vRequest(PEER, 1);
  ASSERT_EQ(T_NAV_SHARE_sStats().u32Destinations, 1u);
  (void)gmsg.Take();
  gmsg.HoldTo(PEER, true);

  std::atomic<bool> bStop{false}, bAdded{false};
  TEST_vRunAsTask(NAVTASK, [&] {
    while (!bStop.load()) {
      auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_ReceiveWaitTicks(M_NAV, 5));
      if (pMsg == nullptr) continue;
      if (pMsg->Cmd == CMD_ID_NAV_SHARE_SEND) T_NAV_SHARE_vSendChange(pMsg);
      H_MEMORY_vDumpMail(&pMsg->msghdr);
    }
  });
  TEST_vRunAsTask(MENUTASK, [&] {
    (void)u16AddWaypoint("STALL", 7, 7);
    bAdded = true;
  });
  EXPECT_TRUE(fake_gmsg::Eventually([&] { return gmsg.Holding() == 1; })) << "the send to the peer waits";
  std::atomic<int> nTaken{-1};
  TEST_vRunAsTask(VIEWTASK, [&] {
    const ERC erc = L_MUTEX_LockTime(RES_NAV_DATA, 2000);
    nTaken = L_MUTEX_bHeld(erc) ? 1 : 0;
    if (nTaken == 1) (void)L_MUTEX_Unlock(RES_NAV_DATA);
  });
  EXPECT_TRUE(fake_gmsg::Eventually([&] { return nTaken.load() >= 0; }, 8000));
  EXPECT_EQ(nTaken.load(), 1) << "another task takes the waypoints' lock while the send waits";
  EXPECT_TRUE(bAdded.load()) << "the task that made the change went on";

  gmsg.HoldTo(PEER, false);
  std::vector<fake_gmsg::SENT> sent;
  EXPECT_TRUE(fake_gmsg::Eventually([&] {
    for (fake_gmsg::SENT& s : gmsg.TakeId(GMSG_ID_NAV_RECEIVE_DATA)) sent.push_back(std::move(s));
    return !sent.empty() && gmsg.Holding() == 0;
  }));
  // The tasks use this frame's locals: waited for to their end.
  bStop = true;
  test_wait::vAwaitUntil(
      [] { return !L_TASK_bIsRunning(NAVTASK) && !L_TASK_bIsRunning(MENUTASK) && !L_TASK_bIsRunning(VIEWTASK); },
      30000, "the navigation, menu and view tasks");
  gmsg.Stop();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].u32Ip, PEER);
  EXPECT_NE(std::string(sent[0].body.begin(), sent[0].body.end()).find("STALL"), std::string::npos)
      << "the record as it was when the change was made";
  (void)U_GMSG_bDeleteMailboxNodeById(M_NAV);
}

}  // namespace
