// Orderly shutdown and reset: who is asked to stop and in which order, the
// settings on file before the end, late acknowledgements, and exit status 10.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/u_reset.h"
#include "platform/u_shutdown.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_nvram.h"
#include "runtime/l_clock.h"
#include "runtime/l_mbox.h"
#include "runtime/t_nvram.h"
#include "test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

// A stand-in task: takes one message from its mailbox, notes when and what,
// answers after a delay.
struct FAKE {
  TASK sTask;
  MBOX sMbox;
  FOURCHARID id;
  TICKS tAnswerAfter = 0;
  std::atomic<int> nReceived{0};
  std::atomic<void*> pMessage{nullptr};
  std::atomic<S64> s64ReceivedMs{0};  // since the test's start
  std::atomic<bool> bAnswered{false};
  std::atomic<bool> bSettingOnFileAtReceipt{false};
  FAKE* pPrior = nullptr;  // a task that must have answered before this one is asked
  std::atomic<bool> bPriorAnsweredAtReceipt{false};
};

const Clock::time_point s_tStart = Clock::now();

bool bSettingOnFile() {
  NVR_ENTRY e{MAKE_FCID("SABC"), {}};
  // The file as it is now, not the task's image.
  std::ifstream f(std::string(getenv("TOLVEX_CWD")) + "/nvr_statbit.dat", std::ios::binary);
  std::vector<char> v((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const U32 u32Slot = H_NVRAM_u32SlotOfKey(e.id);
  if (v.size() < 4 * (u32Slot / 32) + 4) return false;
  const U8 u8 = static_cast<U8>(v[4 * (u32Slot / 32) + (u32Slot % 32) / 8]);
  return (u8 & (1u << (u32Slot % 8))) != 0;
}

void StartFake(FAKE* pF) {
  EXPECT_FALSE(H_DATABASE_bUpdateEverythingU32(pF->id, static_cast<U32>(pF->sMbox), P_NORMAL, D_MAILBOX, nullptr,
                                               DB_NEVER_TIMES_OUT));
  TEST_vRunAsTask(pF->sTask, [pF] {
    void* pv = L_MBOX_ReceiveWait(pF->sMbox);
    pF->s64ReceivedMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - s_tStart).count();
    pF->bSettingOnFileAtReceipt = bSettingOnFile();
    if (pF->pPrior != nullptr) pF->bPriorAnsweredAtReceipt = pF->pPrior->bAnswered.load();
    pF->pMessage = pv;
    ++pF->nReceived;
    if (pF->tAnswerAfter != 0) L_CLOCK_Sleep(pF->tAnswerAfter);  // a slow task
    pF->bAnswered = true;
    H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
  });
}

// Runs the shutdown as the keyboard task does and waits for its return.
bool bRunShutdown(const FOURCHARID* pNoKill, int nTimeoutS = 20) {
  auto pDone = std::make_shared<std::promise<void>>();
  auto fDone = pDone->get_future();
  TEST_vRunAsTask(KBDTASK, [pNoKill, pDone] {
    U_SHUTDOWN_vShutdown(pNoKill);
    pDone->set_value();
  });
  return fDone.wait_for(std::chrono::seconds(nTimeoutS)) == std::future_status::ready;
}

// The same beside fakes that use the test's locals: when the shutdown does not
// return, the test fails and every task is ended before the fakes may go.
bool bShutdownBesideFakes(const FOURCHARID* pNoKill) {
  if (bRunShutdown(pNoKill)) return true;
  ADD_FAILURE() << "the shutdown did not return";
  EXPECT_TRUE(TEST_bEndTasks());
  return false;
}

class Shutdown : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TOLVEX_CWD", TEST_sTempDir().c_str(), 1);
    H_MEMORY_vInit();
    H_DATABASE_vInit();
  }
};

TEST(ShutdownList, IsInList) {
  const FOURCHARID list[] = {KEY_TDSP, KEY_TSND, 0, KEY_TNAV};
  EXPECT_TRUE(U_SHUTDOWN_bIsInList(KEY_TSND, list));
  EXPECT_FALSE(U_SHUTDOWN_bIsInList(KEY_TNAV, list));  // after the end
  EXPECT_FALSE(U_SHUTDOWN_bIsInList(KEY_TDSP, nullptr));
}

// Every task outside the exceptions gets one message and answers before the
// settings-file task is asked; the settings are on file when the shutdown
// returns, and the process then ends with status 10.
TEST_F(Shutdown, StopsTasksThenSettingsFileTaskThenResets) {
  // The real settings-file task, with one setting not yet saved.
  const FOURCHARID TNVR = KEY_TNVR;
  ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(TNVR, M_CBUG, TRUE, FALSE, TRUE));
  TEST_vRunAsTask(NVRTASK, [] { T_NVRAM_vMain(); });
  void* pv = L_MBOX_ReceiveWaitTicks(M_CBUG, 10000);
  ASSERT_NE(pv, nullptr);
  H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY_CCST, 1, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("SABC"), 5, P_NORMAL));
  ASSERT_FALSE(bSettingOnFile());

  FAKE nav{NAVTASK, M_NAV, KEY_TNAV};
  FAKE info{INFOTASK, M_INFO, KEY_TINF};
  nav.tAnswerAfter = 50;
  StartFake(&nav);
  StartFake(&info);
  // Kept alive: the display task (in the list) and the caller itself.
  EXPECT_FALSE(H_DATABASE_bUpdateEverythingU32(KEY_TDSP, M_DISPLAY, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT));
  EXPECT_FALSE(H_DATABASE_bUpdateEverythingU32(KEY_TKBD, M_KEYB, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT));

  static const FOURCHARID s_NoKill[] = {KEY_TDSP, KEY_TSND, 0};
  if (!bShutdownBesideFakes(s_NoKill)) return;
  EXPECT_EQ(nav.nReceived.load(), 1);
  EXPECT_EQ(info.nReceived.load(), 1);
  EXPECT_FALSE(nav.bSettingOnFileAtReceipt.load());
  EXPECT_FALSE(info.bSettingOnFileAtReceipt.load());
  EXPECT_EQ(L_MBOX_Receive(M_DISPLAY), nullptr);
  EXPECT_EQ(L_MBOX_Receive(M_KEYB), nullptr);
  EXPECT_TRUE(bSettingOnFile());

  EXPECT_EXIT(U_RESET_vReset(TRUE, TRUE), ::testing::ExitedWithCode(10), "");
}

// A task that answers too late costs its 500 ms; its answer, arriving while
// the next task is waited for, does not end that wait.
TEST_F(Shutdown, LateAnswerDoesNotEndALaterWait) {
  FAKE a{NAVTASK, M_NAV, KEY_TNAV};
  FAKE b{INFOTASK, M_INFO, KEY_TINF};
  if (H_DATABASE_u32Bucket(a.id) > H_DATABASE_u32Bucket(b.id)) {
    std::swap(a.sTask, b.sTask);
    std::swap(a.sMbox, b.sMbox);
    std::swap(a.id, b.id);
  }
  a.tAnswerAfter = 600;  // 100 ms into the wait for b
  b.tAnswerAfter = 400;
  FAKE nvr{DEVELOPMENTTASK, M_NVRAM, KEY_TNVR};
  nvr.pPrior = &b;
  StartFake(&a);
  StartFake(&b);
  StartFake(&nvr);

  const S64 s64Start = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - s_tStart).count();
  if (!bShutdownBesideFakes(nullptr)) return;
  EXPECT_EQ(a.nReceived.load(), 1);
  EXPECT_EQ(b.nReceived.load(), 1);
  EXPECT_EQ(nvr.nReceived.load(), 1);
  EXPECT_GE(b.s64ReceivedMs - s64Start, 490);  // a's time-out
  EXPECT_TRUE(nvr.bPriorAnsweredAtReceipt.load());
  EXPECT_TRUE(b.bAnswered.load());
  EXPECT_NE(a.pMessage.load(), b.pMessage.load());  // a's message was not sent again
}

TEST_F(Shutdown, OnlyTheSettingsFileTaskWhenAlone) {
  FAKE nvr{DEVELOPMENTTASK, M_NVRAM, KEY_TNVR};
  StartFake(&nvr);
  EXPECT_FALSE(H_DATABASE_bUpdateEverythingU32(KEY_TKBD, M_KEYB, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT));
  if (!bShutdownBesideFakes(nullptr)) return;
  EXPECT_EQ(nvr.nReceived.load(), 1);
  EXPECT_EQ(L_MBOX_Receive(M_KEYB), nullptr);
}

}  // namespace
