// Network destination sets: one slot per address and word, the 20-slot
// limit and the reuse of freed slots, removal by word or of any word, the
// walk over the slots in use, and the refusals (no set, no address, null or
// queue addresses).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "network/u_networkdest.h"
#include "runtime/h_memory.h"

namespace {

GMSG_ADDRESS Peer(U32 u32Host, U32 u32Port = 50752) {
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, 0x0A000000u | u32Host, u32Port);
  return a;
}

class NetworkDest : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    pSet = U_NETWORKDEST_pvNew();
    ASSERT_NE(pSet, nullptr);
  }
  BOOLEAN Add(const GMSG_ADDRESS& a, U32 u = 0) { return U_NETWORKDEST_bRegisterNetworkDestination(pSet, &a, TRUE, u); }
  BOOLEAN Remove(const GMSG_ADDRESS& a, U32 u = 0) {
    return U_NETWORKDEST_bRegisterNetworkDestination(pSet, &a, FALSE, u);
  }
  // (slot, host part of the address, word) of every slot in use, in walk order.
  std::vector<std::array<U32, 3>> Walk() {
    std::vector<std::array<U32, 3>> v;
    U32 u32Index = 0, u32Word = 0;
    while (GMSG_ADDRESS* p = U_NETWORKDEST_gapNext(pSet, &u32Index, &u32Word)) {
      v.push_back({u32Index - 1, p->u.Socket.u32Address & 0xFFu, u32Word});
    }
    EXPECT_EQ(u32Index, NETWORK_DESTINATIONS_MAX);
    return v;
  }
  void* pSet = nullptr;
};

TEST_F(NetworkDest, SameAddressAndWordTakeOneSlotAnotherWordASecond) {
  EXPECT_TRUE(Add(Peer(1), 7));
  EXPECT_TRUE(Add(Peer(1), 7));
  EXPECT_TRUE(Add(Peer(1), 8));
  EXPECT_TRUE(Add(Peer(1, 50753), 7));  // another port is another peer
  EXPECT_EQ(Walk(), (std::vector<std::array<U32, 3>>{{0, 1, 7}, {1, 1, 8}, {2, 1, 7}}));
}

TEST_F(NetworkDest, TwentyOneIsRefusedAndAFreedSlotIsTakenFirst) {
  for (U32 i = 0; i < NETWORK_DESTINATIONS_MAX; ++i) ASSERT_TRUE(Add(Peer(i + 1)));
  EXPECT_FALSE(Add(Peer(99)));
  EXPECT_TRUE(Remove(Peer(4)));
  EXPECT_TRUE(Add(Peer(99)));
  const auto v = Walk();
  ASSERT_EQ(v.size(), NETWORK_DESTINATIONS_MAX);
  EXPECT_EQ(v[3], (std::array<U32, 3>{3, 99, 0}));
}

TEST_F(NetworkDest, RemovalByWordOrOfAnyWordFreesOneSlotPerCall) {
  ASSERT_TRUE(Add(Peer(1), 5));
  ASSERT_TRUE(Add(Peer(1), 6));
  ASSERT_TRUE(Add(Peer(2), 5));
  EXPECT_FALSE(Remove(Peer(1), 9));
  EXPECT_TRUE(Remove(Peer(1), 6));
  EXPECT_FALSE(Remove(Peer(1), 6));
  ASSERT_TRUE(Add(Peer(1), 6));
  EXPECT_TRUE(Remove(Peer(1), U_NETWORKDEST_ANY_USER_DATA));
  EXPECT_EQ(Walk(), (std::vector<std::array<U32, 3>>{{1, 1, 6}, {2, 2, 5}}));
  EXPECT_TRUE(Remove(Peer(1), U_NETWORKDEST_ANY_USER_DATA));
  EXPECT_FALSE(Remove(Peer(1), U_NETWORKDEST_ANY_USER_DATA));
  EXPECT_EQ(Walk(), (std::vector<std::array<U32, 3>>{{2, 2, 5}}));
}

TEST_F(NetworkDest, WalkSkipsFreeSlotsAndEndsPastTheLast) {
  for (U32 i = 0; i < 8; ++i) ASSERT_TRUE(Add(Peer(i + 1), i));
  for (U32 i = 0; i < 8; ++i) {
    if (i != 3 && i != 7) {
      ASSERT_TRUE(Remove(Peer(i + 1), i));
    }
  }
  U32 u32Index = 0, u32Word = 0;
  EXPECT_EQ(U_NETWORKDEST_gapNext(pSet, &u32Index, &u32Word)->u.Socket.u32Address & 0xFF, 4u);
  EXPECT_EQ(u32Index, 4u);
  EXPECT_EQ(u32Word, 3u);
  EXPECT_NE(U_NETWORKDEST_gapNext(pSet, &u32Index, &u32Word), nullptr);
  EXPECT_EQ(u32Index, 8u);
  EXPECT_EQ(U_NETWORKDEST_gapNext(pSet, &u32Index, &u32Word), nullptr);
  EXPECT_EQ(u32Index, NETWORK_DESTINATIONS_MAX);
  u32Index = 25;
  EXPECT_EQ(U_NETWORKDEST_gapNext(pSet, &u32Index, &u32Word), nullptr);
  EXPECT_EQ(u32Index, 25u);
}

TEST_F(NetworkDest, RefusesWhatItCouldNeverFindAgain) {
  const GMSG_ADDRESS a = Peer(1);
  GMSG_ADDRESS null;
  GMSG_vMakeSocketAddress(&null, 0, 0);
  GMSG_ADDRESS queue{};
  queue.MsgAddressType = GMSG_ADDRESS_QUEUE;
  EXPECT_FALSE(U_NETWORKDEST_bRegisterNetworkDestination(nullptr, &a, TRUE, 0));
  EXPECT_FALSE(U_NETWORKDEST_bRegisterNetworkDestination(pSet, nullptr, TRUE, 0));
  EXPECT_FALSE(Add(null));
  EXPECT_FALSE(Add(queue));
  EXPECT_FALSE(Remove(null));
  EXPECT_TRUE(Walk().empty());
  U32 u32Index = 3, u32Word = 77;
  EXPECT_EQ(U_NETWORKDEST_gapNext(nullptr, &u32Index, &u32Word), nullptr);
  EXPECT_EQ(u32Index, 3u);
  EXPECT_EQ(u32Word, 77u);
}

}  // namespace
