// Destination tables and server monitors: adding, removing, walking and
// looking up destinations as one table of cases; the monitors' handles, and
// one time-out per silence on a stepped clock.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "generated/g_mailboxes.h"
#include "network/u_networkdest.h"
#include "network/u_server_monitor.h"
#include "runtime/h_memory.h"
#include "runtime/u_gmsg.h"

namespace {

GMSG_ADDRESS Peer(U32 u32Ip, U32 u32Port = 50688) {
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, u32Ip, u32Port);
  return a;
}

// The slots in use as (slot, ip, word), by a full walk.
struct SLOT {
  U32 u32Slot;
  U32 u32Ip;
  U32 u32Word;
  bool operator==(const SLOT&) const = default;
};
std::vector<SLOT> Walk(void* p) {
  std::vector<SLOT> v;
  U32 i = 0, w = 0;
  while (const GMSG_ADDRESS* a = U_NETWORKDEST_gapNext(p, &i, &w)) v.push_back({i - 1, a->u.Socket.u32Address, w});
  EXPECT_GE(i, NETWORK_DESTINATIONS_MAX) << "the walk ends past the last slot";
  return v;
}

BOOLEAN Add(void* p, U32 u32Ip, U32 u32Word) {
  const GMSG_ADDRESS a = Peer(u32Ip);
  return U_NETWORKDEST_bRegisterNetworkDestination(p, &a, TRUE, u32Word);
}
BOOLEAN Remove(void* p, U32 u32Ip, U32 u32Word) {
  const GMSG_ADDRESS a = Peer(u32Ip);
  return U_NETWORKDEST_bRegisterNetworkDestination(p, &a, FALSE, u32Word);
}

struct DEST_CASE {
  const char* pcName;
  std::function<void(void*)> fnAct;
  std::vector<SLOT> want;
};

class NetworkDestTable : public ::testing::TestWithParam<DEST_CASE> {
 protected:
  void SetUp() override { H_MEMORY_vInit(); }
};

TEST_P(NetworkDestTable, Cases) {
  void* p = U_NETWORKDEST_pvNew();
  ASSERT_NE(p, nullptr);
  GetParam().fnAct(p);
  EXPECT_EQ(Walk(p), GetParam().want);
  U_NETWORKDEST_pvFree(p);
}

constexpr U32 ANY = U_NETWORKDEST_ANY_USER_DATA;
INSTANTIATE_TEST_SUITE_P(
    Edges, NetworkDestTable,
    ::testing::Values(
        DEST_CASE{"SameAddressSameWordOneSlot",
                  [](void* p) {
                    EXPECT_TRUE(Add(p, 1, 7));
                    EXPECT_TRUE(Add(p, 1, 7));
                  },
                  {{0, 1, 7}}},
        DEST_CASE{"SameAddressOtherWordTwoSlots",
                  [](void* p) {
                    EXPECT_TRUE(Add(p, 1, 7));
                    EXPECT_TRUE(Add(p, 1, 8));
                  },
                  {{0, 1, 7}, {1, 1, 8}}},
        DEST_CASE{"TwentyFirstRefusedFreedSlotTakenFirst",
                  [](void* p) {
                    for (U32 i = 1; i <= 20; ++i) EXPECT_TRUE(Add(p, i, 0));
                    EXPECT_FALSE(Add(p, 21, 0));
                    EXPECT_TRUE(Remove(p, 4, 0));
                    EXPECT_TRUE(Add(p, 22, 0));
                    for (U32 i = 1; i <= 20; ++i) {
                      if (i != 4) {
                        EXPECT_TRUE(Remove(p, i, 0));
                      }
                    }
                  },
                  {{3, 22, 0}}},
        DEST_CASE{"RemoveAnyWordFreesOneSlotPerCall",
                  [](void* p) {
                    EXPECT_TRUE(Add(p, 1, 7));
                    EXPECT_TRUE(Add(p, 2, 0));
                    EXPECT_TRUE(Add(p, 1, 8));
                    EXPECT_TRUE(Remove(p, 1, ANY));
                  },
                  {{1, 2, 0}, {2, 1, 8}}},
        DEST_CASE{"RemoveAnyWordTwice",
                  [](void* p) {
                    EXPECT_TRUE(Add(p, 1, 7));
                    EXPECT_TRUE(Add(p, 1, 8));
                    EXPECT_TRUE(Remove(p, 1, ANY));
                    EXPECT_TRUE(Remove(p, 1, ANY));
                    EXPECT_FALSE(Remove(p, 1, ANY));
                  },
                  {}},
        DEST_CASE{"RemoveNeedsTheWord",
                  [](void* p) {
                    EXPECT_TRUE(Add(p, 1, 7));
                    EXPECT_FALSE(Remove(p, 1, 8));
                    EXPECT_FALSE(Remove(p, 2, 7));
                  },
                  {{0, 1, 7}}},
        DEST_CASE{"PortMatters",
                  [](void* p) {
                    const GMSG_ADDRESS a = Peer(1, 50880);
                    EXPECT_TRUE(U_NETWORKDEST_bRegisterNetworkDestination(p, &a, TRUE, 0));
                    EXPECT_FALSE(Remove(p, 1, ANY));
                  },
                  {{0, 1, 0}}},
        DEST_CASE{"WalkSkipsFreeSlots",
                  [](void* p) {
                    for (U32 i = 1; i <= 8; ++i) EXPECT_TRUE(Add(p, i, i));
                    for (U32 i = 1; i <= 8; ++i) {
                      if (i != 4 && i != 8) {
                        EXPECT_TRUE(Remove(p, i, i));
                      }
                    }
                    U32 u32Index = 0, u32Word = 0;
                    ASSERT_NE(U_NETWORKDEST_gapNext(p, &u32Index, &u32Word), nullptr);
                    EXPECT_EQ(u32Index, 4u);
                    ASSERT_NE(U_NETWORKDEST_gapNext(p, &u32Index, &u32Word), nullptr);
                    EXPECT_EQ(u32Index, 8u);
                    EXPECT_EQ(U_NETWORKDEST_gapNext(p, &u32Index, &u32Word), nullptr);
                  },
                  {{3, 4, 4}, {7, 8, 8}}},
        DEST_CASE{"NothingThatCouldNotBeFoundAgain",
                  [](void* p) {
                    const GMSG_ADDRESS null = Peer(0, 0);
                    EXPECT_FALSE(U_NETWORKDEST_bRegisterNetworkDestination(p, &null, TRUE, 1))
                        << "the null address marks a free slot";
                    GMSG_ADDRESS q{};
                    q.MsgAddressType = GMSG_ADDRESS_QUEUE;
                    EXPECT_FALSE(U_NETWORKDEST_bRegisterNetworkDestination(p, &q, TRUE, 1));
                    EXPECT_FALSE(U_NETWORKDEST_bRegisterNetworkDestination(p, nullptr, TRUE, 1));
                    EXPECT_FALSE(Add(nullptr, 1, 1));
                    U32 i = 0;
                    EXPECT_EQ(U_NETWORKDEST_gapNext(nullptr, &i, nullptr), nullptr);
                    EXPECT_EQ(i, 0u) << "no set: nothing touched";
                  },
                  {}},
        DEST_CASE{"FindUserDataByAddressAlone",
                  [](void* p) {
                    EXPECT_TRUE(Add(p, 5, 50));
                    const GMSG_ADDRESS a = Peer(6, 1234);
                    EXPECT_TRUE(U_NETWORKDEST_bRegisterNetworkDestination(p, &a, TRUE, 60));
                    EXPECT_TRUE(Add(p, 6, 61));
                    U32 w = 99;
                    U_NETWORKDEST_vFindUserData(p, 6, &w);
                    EXPECT_EQ(w, 60u) << "the first slot of the address, any port";
                    w = 99;
                    U_NETWORKDEST_vFindUserData(p, 7, &w);
                    EXPECT_EQ(w, 99u) << "unchanged when none matches";
                    U_NETWORKDEST_vFindUserData(p, 0, &w);
                    EXPECT_EQ(w, 99u) << "free slots are not found";
                    U_NETWORKDEST_vFindUserData(nullptr, 5, &w);
                    EXPECT_EQ(w, 99u);
                  },
                  {{0, 5, 50}, {1, 6, 60}, {2, 6, 61}}}),
    [](const ::testing::TestParamInfo<DEST_CASE>& info) { return std::string(info.param.pcName); });

U32 s_u32Clock = 0;
U32 u32Clock() { return s_u32Clock; }

class ServerMonitor : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    U_SERVER_MONITOR_vReset();
    U_SERVER_MONITOR_vSetClock(u32Clock);
    s_u32Clock = 100000;
    Drain();
  }
  void TearDown() override {
    Drain();
    U_SERVER_MONITOR_vReset();
    U_SERVER_MONITOR_vSetClock(nullptr);
  }
  static int Drain() {
    int n = 0;
    while (auto* p = static_cast<RTXCMSG*>(L_MBOX_Receive(M_CBUG))) {
      ++n;
      H_MEMORY_vDumpMail(p);
    }
    return n;
  }
};

TEST_F(ServerMonitor, NineteenHandlesThenNone) {
  for (S32 i = 0; i <= 18; ++i) EXPECT_EQ(U_SERVER_MONITOR_u32Allocate(), i);
  EXPECT_EQ(U_SERVER_MONITOR_u32Allocate(), SERVER_MONITOR_NONE);
  EXPECT_EQ(U_SERVER_MONITOR_u32Allocate(), SERVER_MONITOR_NONE);
}

// Checked once a second, a monitor with a 5,000 ms interval whose server
// falls silent times out once, about 5 to 6 s later, and not again until it
// is switched on again.
TEST_F(ServerMonitor, OneTimeOutPerSilence) {
  const SERVER_MOINITOR_HANDLE_TYPE h = U_SERVER_MONITOR_u32Allocate();
  const SERVER_MOINITOR_HANDLE_TYPE hQuiet = U_SERVER_MONITOR_u32Allocate();
  U_SERVER_MONITOR_vSetMailbox(h, M_CBUG);
  U_SERVER_MONITOR_vSetMailbox(hQuiet, M_CBUG);
  U_SERVER_MONITOR_vSetTimeoutInterval(h, 5000);
  U_SERVER_MONITOR_vSetUserName(h, "T_TEST");
  const GMSG_ADDRESS server = Peer(0x0A00000A);
  U_SERVER_MONITOR_vSetServerAddress(h, &server);
  U_SERVER_MONITOR_vSetActive(h, TRUE);
  std::vector<int> timeouts;
  for (int s = 1; s <= 20; ++s) {
    s_u32Clock += 1000;
    if (s <= 3) U_SERVER_MONITOR_vReceivedMessage(h);  // the server still talks for 3 s
    U_SERVER_MONITOR_vCheckForTimeouts();
    while (auto* p = static_cast<MSG_GMSG_DISCONNECT*>(L_MBOX_Receive(M_CBUG))) {
      EXPECT_EQ(p->Generic.Cmd, CMD_ID_SERVER_MONITOR_TIMEOUT);
      EXPECT_EQ(p->Mailbox, M_CBUG);
      EXPECT_TRUE(GMSG_bAddressEqual(&p->Address, &server));
      timeouts.push_back(s);
      H_MEMORY_vDumpMail(&p->Generic.msghdr);
    }
  }
  EXPECT_EQ(timeouts, std::vector<int>{9}) << "last message at 3 s, more than 5 s silence at the 9th check";
  U_SERVER_MONITOR_vSetActive(h, TRUE);
  for (int s = 1; s <= 6; ++s) {
    s_u32Clock += 1000;
    U_SERVER_MONITOR_vCheckForTimeouts();
  }
  EXPECT_EQ(Drain(), 1) << "switched on again, it watches again";
}

TEST_F(ServerMonitor, UnknownHandlesAreIgnored) {
  U_SERVER_MONITOR_vSetActive(0, TRUE);  // before any allocation
  U_SERVER_MONITOR_vCheckForTimeouts();
  const SERVER_MOINITOR_HANDLE_TYPE h = U_SERVER_MONITOR_u32Allocate();
  for (SERVER_MOINITOR_HANDLE_TYPE bad : {h + 1, -1, 19, 1000}) {
    U_SERVER_MONITOR_vSetMailbox(bad, M_CBUG);
    U_SERVER_MONITOR_vSetTimeoutInterval(bad, 1);
    U_SERVER_MONITOR_vSetActive(bad, TRUE);
    U_SERVER_MONITOR_vReceivedMessage(bad);
    U_SERVER_MONITOR_vSetServerAddress(bad, nullptr);
  }
  s_u32Clock += 120000;
  U_SERVER_MONITOR_vCheckForTimeouts();
  EXPECT_EQ(Drain(), 0) << "the one monitor handed out is not switched on";
  // The clock may wrap between two checks.
  U_SERVER_MONITOR_vSetMailbox(h, M_CBUG);
  s_u32Clock = 0xFFFFFF00u;
  U_SERVER_MONITOR_vSetActive(h, TRUE);
  s_u32Clock = 59000;
  U_SERVER_MONITOR_vCheckForTimeouts();
  EXPECT_EQ(Drain(), 0);
  s_u32Clock = 61000;
  U_SERVER_MONITOR_vCheckForTimeouts();
  EXPECT_EQ(Drain(), 1) << "60 s on allocation";
}

}  // namespace
