// Event semaphores and the clock helpers.
#include <gtest/gtest.h>

#include <atomic>

#include "generated/g_semaphores.h"
#include "runtime/l_clock.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

// Semaphores no task of the unit uses, so no running task can signal or
// take one meanwhile (the kernel tests share 148 to 166 among themselves).
constexpr SEMA A = 148, B = 149, C = 150, DONE = 151;

TEST(Sema, SignalsDoNotCountAndAWaitConsumesOne) {
  EXPECT_EQ(L_SEMA_Signal(A), 0);
  EXPECT_EQ(L_SEMA_Signal(A), -lsSEMA_OVERRUN);
  EXPECT_EQ(L_SEMA_GetWaitingTaskID(A), -lsSEMA_DONE);
  EXPECT_EQ(L_SEMA_WaitTicks(A, 1000), 0);
  EXPECT_EQ(L_SEMA_GetWaitingTaskID(A), -lsSEMA_PENDING);
  EXPECT_EQ(L_SEMA_WaitTicks(A, 30), -lsTIMEOUT);
}

TEST(Sema, WaitListReturnsEarliestFiredAndKeepsTheOthers) {
  ASSERT_EQ(L_SEMA_Signal(C), 0);
  // Fire stamps are nanoseconds: make sure the second signal is later.
  const U64 t0 = L_CLOCK_qwGetTimeInNanos();
  while (L_CLOCK_qwGetTimeInNanos() == t0) {
  }
  ASSERT_EQ(L_SEMA_Signal(A), 0);
  const SEMA list[] = {A, B, C, 0};
  EXPECT_EQ(L_SEMA_WaitMultiple(list), C);
  EXPECT_EQ(L_SEMA_WaitMultiple(list), A);
  EXPECT_EQ(L_SEMA_WaitMultipleTicks(list, 20), -lsTIMEOUT);
}

TEST(Sema, SetPendingClearsADoneSemaphore) {
  ASSERT_EQ(L_SEMA_Signal(B), 0);
  EXPECT_EQ(L_SEMA_SetPending(B), 0);
  EXPECT_EQ(L_SEMA_WaitTicks(B, 20), -lsTIMEOUT);
  // A signal after a time-out is reported by the next wait.
  ASSERT_EQ(L_SEMA_Signal(B), 0);
  EXPECT_EQ(L_SEMA_WaitTicks(B, 1000), 0);
}

TEST(Sema, InvalidNumbersAndLists) {
  struct CASE {
    SEMA s;
  };
  for (const SEMA s : {0, -1, nsemas + 1}) {
    EXPECT_EQ(L_SEMA_Signal(s), -lsSEMA_INVALID) << s;
    EXPECT_EQ(L_SEMA_Wait(s), -lsSEMA_INVALID) << s;
    EXPECT_EQ(L_SEMA_GetWaitingTaskID(s), -lsSEMA_INVALID) << s;
  }
  const SEMA onlyBad[] = {-4, 999, 0};
  EXPECT_EQ(L_SEMA_WaitMultiple(onlyBad), -lsSEMA_INVALID);
  EXPECT_EQ(L_SEMA_SignalMultiple(onlyBad), -lsSEMA_INVALID);
  const SEMA empty[] = {0};
  EXPECT_EQ(L_SEMA_WaitMultiple(empty), -lsSEMA_INVALID);
}

TEST(Sema, ASecondWaiterGetsAConflictAtOnce) {
  std::atomic<ERC> ercSecond{1};
  TEST_vRunAsTask(20, [] { (void)L_SEMA_WaitTicks(A, 5000); (void)L_SEMA_Signal(DONE); });
  // Wait until task 20 is registered as the waiter.
  for (int i = 0; i < 500 && L_SEMA_GetWaitingTaskID(A) != 20; ++i) L_CLOCK_Sleep(2);
  ASSERT_EQ(L_SEMA_GetWaitingTaskID(A), 20);
  TEST_vRunAsTask(21, [&] {
    ercSecond = L_SEMA_WaitTicks(A, 5000);
    (void)L_SEMA_Signal(B);
  });
  test_wait::vAwaitSignal(B, 20000, "the task");
  EXPECT_EQ(ercSecond.load(), -lsSEMA_WAIT_CONFLICT);
  ASSERT_EQ(L_SEMA_Signal(A), 0);
  EXPECT_EQ(L_SEMA_WaitTicks(DONE, 5000), 0);
}

TEST(Sema, SignalFromAnotherThreadWakesAWaitingTask) {
  std::atomic<SEMA> fired{0};
  TEST_vRunAsTask(22, [&] {
    const SEMA list[] = {A, B, 0};
    fired = L_SEMA_WaitMultiple(list);
    (void)L_SEMA_Signal(DONE);
  });
  for (int i = 0; i < 500 && L_SEMA_GetWaitingTaskID(B) != 22; ++i) L_CLOCK_Sleep(2);
  EXPECT_EQ(L_SEMA_Signal(B), 0);
  test_wait::vAwaitSignal(DONE, 20000, "the task");
  EXPECT_EQ(fired.load(), B);
}

// Two tasks that wait on the same two semaphores listed in opposite orders: one
// wait or the other gets the conflict, and neither can lock out the other.
TEST(Sema, OverlappingListsInOppositeOrdersNeverDeadlock) {
  constexpr int ROUNDS = 20000;
  constexpr SEMA FIRST_DONE = 152, SECOND_DONE = 153;
  struct CASE {
    TASK sTask;
    SEMA aList[3];
    SEMA sDone;
  };
  static const CASE cases[] = {{23, {A, B, 0}, FIRST_DONE}, {24, {B, A, 0}, SECOND_DONE}};
  for (const CASE& c : cases) {
    TEST_vRunAsTask(c.sTask, [&c] {
      for (int i = 0; i < ROUNDS; ++i) (void)L_SEMA_WaitMultipleTicks(c.aList, 0);
      (void)L_SEMA_Signal(c.sDone);
    });
  }
  EXPECT_EQ(L_SEMA_WaitTicks(FIRST_DONE, 20000), 0);
  EXPECT_EQ(L_SEMA_WaitTicks(SECOND_DONE, 20000), 0);
}

TEST(Clock, TickHelpers) {
  EXPECT_EQ(H_TICK_u32ElapsedTime(0xFFFFFFF0u, 0x10u), 32u);
  struct itimerspec spec;
  L_CLOCK_StoreTimerspec(&spec, 1500, 250);
  EXPECT_EQ(spec.it_value.tv_sec, 1);
  EXPECT_EQ(spec.it_value.tv_nsec, 500000000L);
  EXPECT_EQ(spec.it_interval.tv_nsec, 250000000L);
  spec.it_value.tv_sec = 0;
  spec.it_value.tv_nsec = 1500000;  // 1.5 ms rounds up
  EXPECT_EQ(L_CLOCK_ScanTimerspec(&spec), 2u);
  spec.it_value.tv_nsec = 1499999;
  EXPECT_EQ(L_CLOCK_ScanTimerspec(&spec), 1u);
  const U64 qwMs = L_CLOCK_qwGetTimeInMillis();
  EXPECT_LE(qwMs, L_CLOCK_qwGetTimeInMicros() / 1000u);
}

TEST(Clock, CoarseMillisFollowTheFineClock) {
  // Over a stretch of several ticks: never ahead of the fine clock read
  // after it, never backwards, and behind the one read before by about a
  // tick (a loaded machine delays the tick: a second bounds it generously).
  constexpr U64 LAG_BOUND_MS = 1000;
  const U64 qwEnd = L_CLOCK_qwGetTimeInMillis() + 50;
  U64 qwLast = 0;
  U32 u32Changes = 0;
  for (U64 qwBefore = 0; qwBefore < qwEnd;) {
    qwBefore = L_CLOCK_qwGetTimeInMillis();
    const U64 qwCoarse = L_CLOCK_qwGetCoarseMillis();
    const U64 qwAfter = L_CLOCK_qwGetTimeInMillis();
    ASSERT_LE(qwCoarse, qwAfter);
    ASSERT_GE(qwCoarse + LAG_BOUND_MS, qwBefore);
    ASSERT_GE(qwCoarse, qwLast);
    u32Changes += qwCoarse != qwLast ? 1 : 0;
    qwLast = qwCoarse;
  }
  EXPECT_GE(u32Changes, 2u) << "the coarse clock advances";
}

}  // namespace
