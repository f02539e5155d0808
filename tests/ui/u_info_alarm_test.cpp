// Readout-box placement and the five-request limit; alarm-peer requests.
#include <gtest/gtest.h>

#include "generated/g_mailboxes.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mem.h"
#include "ui/u_alarm.h"
#include "ui/u_info.h"

namespace {

constexpr FOURCHARID A = MAKE_FCID("IDEP");
constexpr FOURCHARID B = MAKE_FCID("ISPD");
constexpr FOURCHARID C = MAKE_FCID("IWTM");

class InfoBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
  }
  static void Boxes(std::initializer_list<U32> values) {
    U32 n = 1;
    for (const U32 v : values) {
      const char ac[5] = {'S', 'I', 'S', static_cast<char>('0' + n++), 0};
      ASSERT_FALSE(H_DATABASE_bUpdateValueU32(H_DATABASE_fcidFromText(ac), v, P_NORMAL));
    }
  }
  static std::vector<U32> Read() {
    std::vector<U32> v;
    for (const char* pc : {"SIS1", "SIS2", "SIS3", "SIS4", "SIS5"}) {
      U32 u = 0xFFFFFFFF;
      (void)H_DATABASE_bFetchU32(H_DATABASE_fcidFromText(pc), &u);
      v.push_back(u);
    }
    return v;
  }
};

// Each row its own process state: one request into 0, A, 0, B, 0.
struct PLACE_CASE {
  U32 u32Window;
  BOOLEAN bResult;
  std::vector<U32> after;
};

TEST_F(InfoBoxes, PlacementFromTheDesiredBoxThenFromTheFirst) {
  const PLACE_CASE aCases[] = {
      {2, TRUE, {0, A, C, B, 0}}, {5, TRUE, {0, A, 0, B, C}}, {1, TRUE, {C, A, 0, B, 0}},
      {0, FALSE, {0, A, 0, B, 0}}, {6, FALSE, {0, A, 0, B, 0}},
  };
  for (const PLACE_CASE& c : aCases) {
    H_DATABASE_vInit();
    Boxes({0, A, 0, B, 0});
    // A fresh process would have a fresh request list; this one has room for
    // exactly the five rows.
    EXPECT_EQ(U_INFO_bDisplayInInfoBox(C, c.u32Window), c.bResult) << c.u32Window;
    EXPECT_EQ(Read(), c.after) << c.u32Window;
  }
  // The list is full now: a sixth request fails even with free boxes.
  H_DATABASE_vInit();
  Boxes({0, 0, 0, 0, 0});
  EXPECT_FALSE(U_INFO_bDisplayInInfoBox(C, 1));
  EXPECT_EQ(Read(), (std::vector<U32>{0, 0, 0, 0, 0}));
  // The replay places the recorded requests again: C into box 2, once.
  U_INFO_vReinitializeInfoBoxes();
  EXPECT_EQ(Read(), (std::vector<U32>{0, C, 0, 0, 0}));
}

TEST_F(InfoBoxes, ShownItemFullBoxesAndUnsetBoxes) {
  Boxes({0, A, C, B, 0});
  EXPECT_TRUE(U_INFO_bDisplayInInfoBox(C, 4)) << "already shown";
  EXPECT_EQ(Read(), (std::vector<U32>{0, A, C, B, 0}));
  H_DATABASE_vInit();
  Boxes({A, B, A, B, A});
  EXPECT_FALSE(U_INFO_bDisplayInInfoBox(C, 3));
  H_DATABASE_vInit();
  Boxes({A, B});  // boxes 3 to 5 never set: not free
  EXPECT_FALSE(U_INFO_bDisplayInInfoBox(C, 3));
  EXPECT_EQ(Read(), (std::vector<U32>{A, B, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}));
}

TEST(AlarmPeers, AddAndRemoveReachTheAlarmMailbox) {
  H_MEMORY_vInit();
  GMSG_ADDRESS addr{};
  GMSG_vMakeSocketAddress(&addr, 0x0A00000Bu, 50752);
  ASSERT_TRUE(U_ALARM_bAddPeer(&addr));
  ASSERT_TRUE(U_ALARM_bRemovePeer(&addr));
  for (const BOOLEAN bAdd : {TRUE, FALSE}) {
    auto* p = static_cast<ALARM_NETWORK_PEER_ADD_MSG*>(L_MBOX_Receive(M_ALARM));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->header.Cmd, CMD_ID_ALARM_ADD_PEER);
    EXPECT_EQ(p->header.msghdr.MsgPriority, 3);
    EXPECT_EQ(p->bAdd, bAdd);
    EXPECT_TRUE(GMSG_bAddressEqual(&p->gmsgAddress, &addr));
    H_MEMORY_vDumpMail(&p->header.msghdr);
  }
  const S32 s32Free = L_MEM_s32Available(H_MEMORY_sPoolMap(1));
  EXPECT_FALSE(U_ALARM_bAddPeer(nullptr));
  EXPECT_EQ(L_MEM_s32Available(H_MEMORY_sPoolMap(1)), s32Free);
}

}  // namespace
