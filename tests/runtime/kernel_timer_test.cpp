// Timers: one-shot, cyclic, restart, stop, ownership and the 50-timer limit.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "generated/g_semaphores.h"
#include "runtime/l_utils.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

constexpr SEMA TICK = 164, DONE = 165, GO = 166;

TEST(Timer, StartAtOnceWithoutPeriodFiresOnceAndStaysIdle) {
  TIMER_INFO* t = L_TIMER_Start(nullptr, 0, 0, TICK);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(L_SEMA_WaitTicks(TICK, 1000), 0);
  EXPECT_EQ(L_TIMER_GetRemaining(t), 0u);
  EXPECT_EQ(L_TIMER_Stop(t), -lsTIMER_INACTIVE);
  EXPECT_EQ(L_SEMA_WaitTicks(TICK, 50), -lsTIMEOUT);
  EXPECT_EQ(L_TIMER_Release(t), 0);
}

TEST(Timer, StartAtOnceWithPeriodFiresAtOnceThenCycles) {
  TIMER_INFO* t = L_TIMER_Start(nullptr, 0, 30, TICK);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(L_SEMA_WaitTicks(TICK, 5), 0);  // at once
  for (int i = 0; i < 3; ++i) EXPECT_EQ(L_SEMA_WaitTicks(TICK, 2000), 0);
  EXPECT_GT(L_TIMER_GetRemaining(t), 0u);
  EXPECT_LE(L_TIMER_GetRemaining(t), 30u);
  EXPECT_EQ(L_TIMER_Stop(t), 0);
  EXPECT_EQ(L_TIMER_GetRemaining(t), 0u);
  EXPECT_EQ(L_TIMER_Release(t), 0);
}

TEST(Timer, OneShotFiresOnceAfterItsDelay) {
  TIMER_INFO* t = L_TIMER_Start(nullptr, 40, 0, TICK);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(L_SEMA_WaitTicks(TICK, 5), -lsTIMEOUT);
  EXPECT_EQ(L_SEMA_WaitTicks(TICK, 2000), 0);
  EXPECT_EQ(L_SEMA_WaitTicks(TICK, 100), -lsTIMEOUT);
  EXPECT_EQ(L_TIMER_Release(t), 0);
}

TEST(Timer, RestartWithMinusOneKeepsTheSemaphoreAndClearsAPendingExpiry) {
  TIMER_INFO* t = L_TIMER_Start(nullptr, 0, 0, TICK);  // leaves TICK done
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(L_TIMER_Start(t, 60, 60, -1), t);
  EXPECT_EQ(L_SEMA_WaitTicks(TICK, 10), -lsTIMEOUT);  // old expiry cleared
  EXPECT_EQ(L_SEMA_WaitTicks(TICK, 2000), 0);         // new phase, same semaphore
  EXPECT_EQ(L_TIMER_Release(t), 0);
}

TEST(Timer, FiftyTimersAndNoMore) {
  TIMER_INFO* timers[ntmrs];
  for (auto& t : timers) {
    t = L_TIMER_Allocate();
    ASSERT_NE(t, nullptr);
  }
  EXPECT_EQ(L_TIMER_Allocate(), nullptr);
  EXPECT_EQ(L_TIMER_Start(nullptr, 10, 0, TICK), nullptr);
  EXPECT_EQ(L_TIMER_Release(timers[7]), 0);
  EXPECT_EQ(L_TIMER_Allocate(), timers[7]);
  for (auto& t : timers) EXPECT_EQ(L_TIMER_Release(t), 0);
}

TEST(Timer, AnotherTaskCannotStopOrReleaseMyTimer) {
  TIMER_INFO* t = L_TIMER_Start(nullptr, 20, 20, TICK);
  ASSERT_NE(t, nullptr);
  std::atomic<ERC> ercStop{0}, ercRelease{0};
  std::atomic<bool> bStartRefused{false};
  TEST_vRunAsTask(40, [&] {
    ercStop = L_TIMER_Stop(t);
    ercRelease = L_TIMER_Release(t);
    bStartRefused = L_TIMER_Start(t, 5, 0, GO) == nullptr;
    (void)L_SEMA_Signal(DONE);
  });
  test_wait::vAwaitSignal(DONE, 20000, "the task");
  EXPECT_EQ(ercStop.load(), -lsTIMER_ILLEGAL);
  EXPECT_EQ(ercRelease.load(), -lsTIMER_ILLEGAL);
  EXPECT_TRUE(bStartRefused.load());
  EXPECT_EQ(L_SEMA_WaitTicks(TICK, 2000), 0);  // still running
  EXPECT_EQ(L_TIMER_Stop(nullptr), -lsTIMER_ILLEGAL);
  EXPECT_EQ(L_TIMER_Release(t), 0);
}

TEST(Timer, StopwatchReturnsElapsedAndRestarts) {
  TICKS t = 0;
  (void)L_TIMER_GetElapsed(&t);
  EXPECT_EQ(L_SEMA_WaitTicks(GO, 30), -lsTIMEOUT);
  const TICKS tElapsed = L_TIMER_GetElapsed(&t);
  EXPECT_GE(tElapsed, 29u);
  EXPECT_LT(tElapsed, 5000u);
}

// The object dump names a timer's semaphore through the name table; a number
// outside it (a start with a bad semaphore) reads "INVALID", never past the table.
TEST(Timer, DumpNamesSemaphoresOutsideTheTableInvalid) {
  struct CASE {
    SEMA sSema;
    std::string sName;
  };
  const CASE cases[] = {{TICK, get_semaphore_name(TICK)}, {nsemas + 1, "INVALID"}, {100000, "INVALID"}};
  for (const CASE& c : cases) {
    TIMER_INFO* t = L_TIMER_Start(nullptr, 60000, 0, c.sSema);
    ASSERT_NE(t, nullptr);
    testing::internal::CaptureStdout();
    L_TIMER_Debug();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string line = "semaphore #" + std::to_string(c.sSema) + " (" + c.sName + ")";
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(L_TIMER_Release(t), 0);
  }
}

}  // namespace
