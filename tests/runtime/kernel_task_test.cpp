// Task table, task numbers, start hand-shake, ending tasks and the log line.
#include <gtest/gtest.h>

#include <dirent.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "generated/g_tasks.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_options.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/l_utils.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

constexpr SEMA DONE = 250, GO = 251;

TEST(Task, ThreadsOutsideTheTableAreTask70) {
  EXPECT_EQ(L_TASK_GetID(0), MAIN_THREAD_TASK);
  static std::atomic<TASK> s_sSeen{0};
  pthread_t th = L_UTILS_threadCreateSimpleThread("probe", [](void*) -> void* {
    s_sSeen = L_TASK_GetID(0);
    (void)L_SEMA_Signal(DONE);
    return nullptr;
  }, nullptr);
  ASSERT_NE(th, 0u);
  ASSERT_EQ(L_SEMA_WaitTicks(DONE, 5000), 0);
  EXPECT_EQ(s_sSeen.load(), MAIN_THREAD_TASK);
}

TEST(Task, StartedTaskKnowsItsNumberBeforeTheStarterContinues) {
  std::atomic<TASK> sSeen{0};
  TEST_vRunAsTask(12, [&] {
    sSeen = L_TASK_GetID(0);
    (void)L_SEMA_Wait(GO);
    (void)L_SEMA_Signal(DONE);
  });
  // The start returned: the new thread has recorded itself.
  EXPECT_TRUE(L_TASK_bIsRunning(12));
  (void)L_SEMA_Signal(GO);
  test_wait::vAwaitSignal(DONE, 20000, "the task");
  EXPECT_EQ(sSeen.load(), 12);
}

TEST(Task, NumbersPrioritiesAndDisabledTasks) {
  EXPECT_EQ(L_TASK_Start(0), -lsTASK_INVALID);
  EXPECT_EQ(L_TASK_Start(70), -lsTASK_INVALID);
  EXPECT_EQ(L_TASK_Terminate(71), -lsTASK_INVALID);
  EXPECT_EQ(L_TASK_GetPriority(71), -lsTASK_INVALID);
  for (TASK t = 1; t <= ntasks; ++t) EXPECT_EQ(L_TASK_GetPriority(t), 100) << t;
  EXPECT_EQ(L_TASK_SetPriority(4, 2), 0);
  EXPECT_EQ(L_TASK_GetPriority(4), 100);
  task_disabled[46 - 1] = 1;
  EXPECT_EQ(L_TASK_Start(46), 0);
  EXPECT_FALSE(L_TASK_bIsRunning(46));
  task_disabled[46 - 1] = 0;
}

TEST(Task, TaskThatEndsItselfIsNoLongerFound) {
  std::atomic<pthread_t> th{0};
  TEST_vRunAsTask(35, [&] {
    th = pthread_self();
    (void)L_SEMA_Signal(DONE);
    (void)L_TASK_Terminate(0);
    (void)L_SEMA_Signal(GO);  // never reached
  });
  test_wait::vAwaitSignal(DONE, 20000, "the task");
  EXPECT_EQ(L_SEMA_WaitTicks(GO, 100), -lsTIMEOUT);
  EXPECT_FALSE(L_TASK_bIsRunning(35));
  EXPECT_EQ(L_TASK_GetID(th.load()), MAIN_THREAD_TASK);
}

TEST(Task, TerminatingATaskWaitingInItsMainLoopEndsIt) {
  TEST_vRunAsTask(36, [] {
    (void)L_SEMA_Signal(DONE);
    const SEMA list[] = {GO, 0};
    (void)L_SEMA_WaitMultiple(list);
    (void)L_SEMA_Signal(DONE);  // never reached
  });
  ASSERT_EQ(L_SEMA_WaitTicks(DONE, 5000), 0);
  for (int i = 0; i < 500 && L_SEMA_GetWaitingTaskID(GO) != 36; ++i) L_CLOCK_Sleep(2);
  ASSERT_EQ(L_SEMA_GetWaitingTaskID(GO), 36);
  EXPECT_EQ(L_TASK_Terminate(36), 0);
  EXPECT_FALSE(L_TASK_bIsRunning(36));
  // The ended task left no mark on its semaphore: a new waiter may wait.
  for (int i = 0; i < 500 && L_SEMA_GetWaitingTaskID(GO) == 36; ++i) L_CLOCK_Sleep(2);
  EXPECT_EQ(L_SEMA_GetWaitingTaskID(GO), -lsSEMA_PENDING);
  EXPECT_EQ(L_SEMA_WaitTicks(DONE, 50), -lsTIMEOUT);
}

std::string MyThreadName() {
  char ac[32] = {};
  (void)pthread_getname_np(pthread_self(), ac, sizeof ac);
  return ac;
}

std::set<std::string> ThreadNamesOfThisProcess() {
  std::set<std::string> names;
  DIR* pDir = opendir("/proc/self/task");
  if (pDir == nullptr) return names;
  while (const dirent* pEntry = readdir(pDir)) {
    if (pEntry->d_name[0] == '.') continue;
    std::ifstream f(std::string("/proc/self/task/") + pEntry->d_name + "/comm");
    std::string s;
    if (std::getline(f, s)) names.insert(s);
  }
  closedir(pDir);
  return names;
}

// A task's thread carries the task's name, cut to the 15 characters Linux
// keeps, and so do plain threads and the kernel's own threads, so that top -H,
// perf and a debugger show who is busy.
TEST(Task, ThreadsCarryTheirNames) {
  struct CASE {
    TASK sTask;
    const char* pcName;
  };
  const CASE cases[] = {{12, "PINGTASK"}, {60, "PINGRECORDREADT"}};
  for (const CASE& c : cases) {
    std::string sSeen;
    TEST_vRunAsTask(c.sTask, [&] {
      sSeen = MyThreadName();
      (void)L_SEMA_Signal(DONE);
    });
    test_wait::vAwaitSignal(DONE, 20000, "the task");
    EXPECT_EQ(sSeen, c.pcName);
  }
  static std::string s_sPlain;
  ASSERT_NE(L_UTILS_threadCreateSimpleThread("plain-thread-with-a-long-name", [](void*) -> void* {
              s_sPlain = MyThreadName();
              (void)L_SEMA_Signal(DONE);
              return nullptr;
            }, nullptr), 0u);
  ASSERT_EQ(L_SEMA_WaitTicks(DONE, 5000), 0);
  EXPECT_EQ(s_sPlain, "plain-thread-wi");
  // The timer thread comes with the first timer; the signal thread with the log.
  TIMER_INFO* pTimer = L_TIMER_Allocate();
  ASSERT_NE(pTimer, nullptr);
  EXPECT_EQ(L_TIMER_Release(pTimer), 0);
  L_LOG_vInitSignals();
  // A new thread names itself once it runs.
  std::set<std::string> names = ThreadNamesOfThisProcess();
  for (int i = 0; i < 2500 && (names.count("timer") == 0 || names.count("signal") == 0); ++i) {
    L_CLOCK_Sleep(2);
    names = ThreadNamesOfThisProcess();
  }
  for (const char* pc : {"timer", "signal"}) EXPECT_EQ(names.count(pc), 1u) << pc;
}

TEST(Log, LineFormatFromAThreadOutsideTheTable) {
  testing::internal::CaptureStdout();
  log_me("hello %d", 42);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(std::regex_match(out, std::regex(R"( *\d+\.\d{3} +\d+\.\d{3} 70 MAINTHREAD hello 42\r\n)"))) << out;
}

TEST(Log, NoLogWritesNothing) {
  opt_nolog = TRUE;
  testing::internal::CaptureStdout();
  log_me("silent");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  opt_nolog = FALSE;
}

TEST(Utils, NumberTextAndNames) {
  char ac[20];
  EXPECT_STREQ(itoa(0, ac, 10), "0");
  EXPECT_STREQ(itoa(-1234, ac, 10), "-1234");
  EXPECT_STREQ(itoa(-2147483647 - 1, ac, 10), "-2147483648");
  EXPECT_STREQ(itoa(255, ac, 16), "FF");
  EXPECT_EQ(atoh("1aF"), 0x1af);
  EXPECT_EQ(atoh("7g"), 7);
  EXPECT_EQ(atoh("xyz"), 0);
  EXPECT_STREQ(get_task_name(70), "MAINTHREAD");
  EXPECT_STREQ(get_task_name(17), "STARTTASK");
  EXPECT_STREQ(get_task_name(71), "INVALID");
  EXPECT_STREQ(get_semaphore_name(-1), "RC_TIMEOUT");
  EXPECT_STREQ(get_semaphore_name(106), "SEMA_VIEW_UPDATE");
  EXPECT_STREQ(get_mailbox_name(53), "M_GMSG");
  EXPECT_STREQ(get_mutex_name(1), "RES_DATABASE");
  EXPECT_STREQ(get_queue_name(9), "Q_PING");
  EXPECT_STREQ(get_memory_name(0), "");
  EXPECT_STREQ(get_memory_name(3), "INVALID");
}

}  // namespace

namespace {

constexpr TASK SLOT = 36;
constexpr SEMA MINE = 253;

// Polls, for at most 5 s, until the semaphore is waited on by the task.
bool bWaitedOnBy(SEMA s, TASK t) {
  for (int i = 0; i < 5000; ++i) {
    if (L_SEMA_GetWaitingTaskID(s) == t) return true;
    L_CLOCK_Sleep(1);
  }
  return false;
}

// A task ended while busy, not parked in a wait, goes at its next wait, an
// untimed one too, instead of waiting for good as a thread the table no
// longer names.
TEST(Task, ATaskEndedWhileBusyGoesAtItsNextWait) {
  static std::atomic<bool> s_bGo{false};
  static std::atomic<bool> s_bWaitReturned{false};
  s_bGo = false;
  s_bWaitReturned = false;
  (void)L_SEMA_SetPending(MINE);
  (void)L_SEMA_SetPending(DONE);
  TEST_vRunAsTask(SLOT, [] {
    struct LEAVING {
      ~LEAVING() { (void)L_SEMA_Signal(DONE); }
    } leaving;
    (void)L_SEMA_Signal(GO);
    while (!s_bGo) std::this_thread::yield();  // busy, in no wait
    (void)L_SEMA_Wait(MINE);
    s_bWaitReturned = true;
  });
  ASSERT_EQ(L_SEMA_WaitTicks(GO, 5000), 0);
  EXPECT_EQ(L_TASK_Terminate(SLOT), 0);
  s_bGo = true;
  EXPECT_EQ(L_SEMA_WaitTicks(DONE, 5000), 0) << "the ended thread left";
  EXPECT_FALSE(s_bWaitReturned.load());
  EXPECT_EQ(L_SEMA_GetWaitingTaskID(MINE), -lsSEMA_PENDING) << "and holds no semaphore";
}

// A slot started again while its ended thread is still on its way out of a
// wait: the new thread starts once the old one is gone, so its own waits
// never meet the old thread's marks.
TEST(Task, ARestartWaitsForTheEndedThreadToLeave) {
  static std::atomic<ERC> s_ercNew{1};
  s_ercNew = 1;
  (void)L_SEMA_SetPending(MINE);
  (void)L_SEMA_SetPending(DONE);
  TEST_vRunAsTask(SLOT, [] { (void)L_SEMA_Wait(MINE); });
  ASSERT_TRUE(bWaitedOnBy(MINE, SLOT));
  // Woken by the end, the old thread needs its task lock to leave the wait;
  // holding that lock keeps it there for a while.
  ASSERT_EQ(L_TASK_LockMutex(SLOT), 0);
  EXPECT_EQ(L_TASK_Terminate(SLOT), 0);
  std::thread starter([] {
    TEST_vRunAsTask(SLOT, [] {
      s_ercNew = L_SEMA_Wait(MINE);
      (void)L_SEMA_Signal(DONE);
    });
  });
  L_CLOCK_Sleep(100);  // the restart is under way meanwhile
  ASSERT_EQ(L_TASK_UnlockMutex(SLOT), 0);
  starter.join();
  ASSERT_EQ(L_SEMA_Signal(MINE), 0);
  EXPECT_EQ(L_SEMA_WaitTicks(DONE, 5000), 0);
  EXPECT_EQ(s_ercNew.load(), lsSUCCESS) << "not a conflict with the old thread's marks";
  (void)L_TASK_Terminate(SLOT);
}

// Setting a task's priority to the one it has is no system call: a policy the
// thread was given from outside stays.
TEST(Task, SettingTheSamePriorityAgainLeavesTheThreadAlone) {
  static std::atomic<pthread_t> s_thread{0};
  (void)L_SEMA_SetPending(MINE);
  TEST_vRunAsTask(SLOT, [] {
    s_thread = pthread_self();
    (void)L_SEMA_Signal(GO);
    (void)L_SEMA_Wait(MINE);
  });
  ASSERT_EQ(L_SEMA_WaitTicks(GO, 5000), 0);
  const pthread_t th = s_thread.load();
  struct sched_param sp {};
  ASSERT_EQ(pthread_setschedparam(th, SCHED_BATCH, &sp), 0);
  const S32 s32Now = L_TASK_GetPriority(SLOT);
  EXPECT_EQ(L_TASK_SetPriority(SLOT, static_cast<PRIORITY>(s32Now)), 0);
  EXPECT_EQ(L_TASK_SetPriority(SLOT, static_cast<PRIORITY>(s32Now)), 0);
  int nPolicy = -1;
  ASSERT_EQ(pthread_getschedparam(th, &nPolicy, &sp), 0);
  EXPECT_EQ(nPolicy, SCHED_BATCH);
  EXPECT_EQ(L_TASK_GetPriority(SLOT), s32Now);
  EXPECT_EQ(L_TASK_Terminate(SLOT), 0);
}

// A started task that at once starts another must not take its own starter's
// wake-up: every start returns.
TEST(Task, StartsNestedInAFreshTaskAllReturn) {
  static std::atomic<int> s_nDone{0};
  s_nDone = 0;
  for (TASK t = 20; t < 30; ++t) {
    TEST_vRunAsTask(t, [t] {
      TEST_vRunAsTask(t + 10, [] {
        if (++s_nDone == 10) (void)L_SEMA_Signal(252);
      });
    });
  }
  ASSERT_EQ(L_SEMA_WaitTicks(252, 10000), 0);
  EXPECT_EQ(s_nDone.load(), 10);
}

}  // namespace
