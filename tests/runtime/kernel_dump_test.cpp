// The object dump: every kernel table is read under its own lock, taken with
// a time limit, so a stuck lock costs the dump one line and never its end.
// The dump moves the log to standard error for good, so it runs in a child.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "generated/g_mailboxes.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "test_support.h"

namespace {

constexpr MBOX BUSY_BOX = M_VIEW;
constexpr MBOX CHURN_BOX = 37;
constexpr SEMA CHURN_SEMA = 62;

// In the child: one thread holds a mailbox's lock for good, another keeps
// mail, semaphores and blocks moving, and the dump runs meanwhile.
[[noreturn]] void vDumpBesideAStuckLockAndTraffic() {
  std::atomic<bool> bHeld{false};
  std::thread([&] {
    L_MBOX_vHoldLockForTest(BUSY_BOX, TRUE);
    bHeld = true;
    for (;;) pause();
  }).detach();
  while (!bHeld) std::this_thread::yield();
  (void)L_MBOX_DefineSema(CHURN_BOX, CHURN_SEMA);
  std::thread([] {
    for (;;) {
      auto* p = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
      p->Cmd = CMD_ID_NEW_DATA;
      (void)L_MBOX_Send(CHURN_BOX, p, 2, 0);
      H_MEMORY_vFree(L_MBOX_Receive(CHURN_BOX));
      (void)L_SEMA_SetPending(CHURN_SEMA);
    }
  }).detach();
  L_LOG_vDumpObjects();
  fprintf(stderr, "dump complete\n");
  _exit(0);
}

TEST(Dump, AStuckTableLockCostsOneLineNotTheDump) {
  // The child starts afresh (fork and exec): this process has threads.
  const std::string sStyle = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string sBusy = std::to_string(BUSY_BOX) + " M_VIEW: lock busy, not read";
  EXPECT_EXIT(vDumpBesideAStuckLockAndTraffic(), ::testing::ExitedWithCode(0),
              "task information.*timer information.*semaphore information.*queue information.*"
              "mutex information.*mbox information.*" +
                  sBusy + ".*memory block information.*dump complete");
  GTEST_FLAG_SET(death_test_style, sStyle.c_str());
}

}  // namespace
