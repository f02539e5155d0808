// The service location test task on real threads: with ISLP off it only
// serves its mailbox (a shutdown is acknowledged); switched on it announces
// MyServiceA to MyServiceC at the unit's address and runs paced rounds;
// switched off it withdraws them and its rounds stop.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_network.h"
#include "network/service.h"
#include "network/t_slptest.h"
#include "runtime/h_database.h"
#include "runtime/l_mbox.h"
#include "runtime/l_task.h"
#include "test_settings.h"
#include "test_wait.h"

namespace {

using namespace test_settings;

constexpr const char* OWN = "127.0.0.1";

struct SlpTestTask : ::testing::Test {
  void SetUp() override {
    // The unit's address: the loopback one, so that nothing leaves the PC.
    setenv("TOLVEX_NET_ADDR", OWN, 1);
    (void)L_MBOX_DefineSema(M_SLPTEST, SEMA_MBOX_SLPTEST);
  }
  void TearDown() override { unsetenv("TOLVEX_NET_ADDR"); }

  static bool bAcknowledged(CMD_ID eCmd) {
    GENERIC_MESSAGE m{};
    m.Cmd = eCmd;
    return L_MBOX_SendWaitTicks(M_SLPTEST, &m, 3, CBUGSEMA, 10000) == lsSUCCESS;
  }

  // The test services this unit answers for, by class.
  static std::vector<std::string> OwnTestServices() {
    SERVICE_HANDLE h = SERVICE_hOpenServiceHandle();
    std::vector<std::string> as;
    for (const char* pc : {"MyServiceA", "MyServiceB", "MyServiceC"}) {
      SERVICE_SEARCH_INFO info{0, nullptr};
      if (SERVICE_bSearch(h, &info, pc, nullptr, 0, nullptr, SERVICE_SEARCH_LOCAL)) {
        for (int i = 0; i < info.nCount; ++i) as.push_back(info.ServiceInfoArray[i].pcURL);
      }
      (void)SERVICE_bFreeSearchInfo(&info);
    }
    SERVICE_vCloseServiceHandle(h);
    return as;
  }
};

TEST_F(SlpTestTask, OffItOnlyServesItsMailbox) {
  ASSERT_EQ(L_TASK_Start(SLPTESTTASK), lsSUCCESS);
  ASSERT_TRUE(test_wait::WaitFor([] { return Get(KEY_TSLT) == static_cast<U32>(M_SLPTEST); }));
  EXPECT_TRUE(bAcknowledged(CMD_ID_INVALID_ID));
  EXPECT_TRUE(bAcknowledged(CMD_ID_SHUTDOWN));
  EXPECT_EQ(T_SLPTEST_u32Rounds(), 0u);
  EXPECT_FALSE(T_SLPTEST_bAnnounced());
  EXPECT_TRUE(OwnTestServices().empty());
  // Stopped, switching the test on starts nothing.
  (void)H_DATABASE_bUpdateValueBoolean(KEY_ISLP, TRUE, P_NORMAL);
  EXPECT_TRUE(bAcknowledged(CMD_ID_INVALID_ID));
  EXPECT_FALSE(T_SLPTEST_bAnnounced());
}

TEST_F(SlpTestTask, OnItAnnouncesAndPacesItsRoundsOffItWithdraws) {
  ASSERT_EQ(L_TASK_Start(SLPTESTTASK), lsSUCCESS);
  ASSERT_TRUE(test_wait::WaitFor([] { return Get(KEY_TSLT) == static_cast<U32>(M_SLPTEST); }));
  const auto t0 = std::chrono::steady_clock::now();
  (void)H_DATABASE_bUpdateValueBoolean(KEY_ISLP, TRUE, P_NORMAL);
  ASSERT_TRUE(test_wait::WaitFor([] { return T_SLPTEST_u32Rounds() >= 2; }));
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  // Rounds come at most once a pace: the second one no sooner than one pace after the first.
  EXPECT_GE(ms, static_cast<long>(SLPTEST_ROUND_MS) - 50);
  EXPECT_LE(T_SLPTEST_u32Rounds(), static_cast<U32>(ms / SLPTEST_ROUND_MS) + 2);
  EXPECT_TRUE(T_SLPTEST_bAnnounced());
  const std::vector<std::string> asWant = {"service:MyServiceA.varnel://127.0.0.1:50000/NULL",
                                           "service:MyServiceB.varnel://127.0.0.1:50001/NULL",
                                           "service:MyServiceC.varnel://127.0.0.1:50002/NULL"};
  EXPECT_EQ(OwnTestServices(), asWant);
  // The mailbox is served while the test runs.
  EXPECT_TRUE(bAcknowledged(CMD_ID_INVALID_ID));
  (void)H_DATABASE_bUpdateValueBoolean(KEY_ISLP, FALSE, P_NORMAL);
  ASSERT_TRUE(test_wait::WaitFor([] { return !T_SLPTEST_bAnnounced(); }));
  EXPECT_TRUE(OwnTestServices().empty());
  const U32 u32Rounds = T_SLPTEST_u32Rounds();
  EXPECT_FALSE(test_wait::bUntil([&] { return T_SLPTEST_u32Rounds() != u32Rounds; }, 2 * SLPTEST_ROUND_MS));
  EXPECT_TRUE(bAcknowledged(CMD_ID_SHUTDOWN));
}

}  // namespace
