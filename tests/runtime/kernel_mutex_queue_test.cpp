// Numbered resources (nesting by task), the monotonic clock of the timed
// waits, and bounded queues.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>

#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_clock.h"
#include "runtime/l_sync.h"
#include "runtime/l_task.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

constexpr MUTEX RES = 40;
constexpr SEMA DONE = 157, HELD = 158, RELEASE = 159, S_QNE = 160, S_QNF = 161, S_QF = 162, S_QE = 163;
constexpr QUEUE Q = 11;

TEST(Mutex, NestedLockingByTheHolder) {
  EXPECT_EQ(L_MUTEX_LockWait(RES), 0);
  EXPECT_EQ(L_MUTEX_LockWait(RES), -lsMUTEX_NESTED);
  EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES), L_TASK_GetID(0));
  EXPECT_EQ(L_MUTEX_Unlock(RES), -lsMUTEX_NESTED);
  EXPECT_EQ(L_MUTEX_Unlock(RES), 0);
  EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES), 0);
  std::atomic<ERC> erc{1};
  TEST_vRunAsTask(41, [&] {
    erc = L_MUTEX_Lock(RES);
    (void)L_MUTEX_Unlock(RES);
    (void)L_SEMA_Signal(DONE);
  });
  test_wait::vAwaitSignal(DONE, 20000, "the task");
  EXPECT_EQ(erc.load(), 0);
}

TEST(Mutex, ForeignUnlockTryAndTimedLockAreRefused) {
  TEST_vRunAsTask(42, [] {
    (void)L_MUTEX_LockWait(RES);
    (void)L_SEMA_Signal(HELD);
    (void)L_SEMA_WaitTicks(RELEASE, 10000);
    (void)L_MUTEX_Unlock(RES);
    (void)L_SEMA_Signal(DONE);
  });
  ASSERT_EQ(L_SEMA_WaitTicks(HELD, 5000), 0);
  EXPECT_EQ(L_MUTEX_Unlock(RES), -lsMUTEX_BUSY);
  EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES), 42);
  EXPECT_EQ(L_MUTEX_Lock(RES), -lsMUTEX_BUSY);
  EXPECT_EQ(L_MUTEX_LockTime(RES, 50), -lsMUTEX_BUSY);
  ASSERT_EQ(L_SEMA_Signal(RELEASE), 0);
  ASSERT_EQ(L_SEMA_WaitTicks(DONE, 5000), 0);
  EXPECT_EQ(L_MUTEX_LockTime(RES, 1000), 0);
  EXPECT_EQ(L_MUTEX_Unlock(RES), 0);
}

// A task ended from outside while it holds a resource gives it back as its
// guards unwind, though the task table no longer names its thread.
TEST(Mutex, ATaskEndedFromOutsideReleasesWhatItHeld) {
  TEST_vRunAsTask(43, [] {
    L_MUTEX_GUARD guard(RES);
    (void)L_SEMA_Signal(HELD);
    // Its semaphore wait, where the end request reaches it.
    (void)L_SEMA_WaitTicks(RELEASE, 60000);
  });
  ASSERT_EQ(L_SEMA_WaitTicks(HELD, 5000), 0);
  ASSERT_EQ(L_TASK_Terminate(43), lsSUCCESS);
  EXPECT_EQ(L_MUTEX_LockTime(RES, 5000), 0);
  EXPECT_EQ(L_MUTEX_Unlock(RES), 0);
}

// The wall clock cannot be moved here, so the clock is shown by its
// deadlines: one taken 150 ms ahead on the monotonic clock holds a timed lock
// and a condition wait that long, measured on that clock. Read against the
// wall clock, such a deadline (decades past) would end the wait at once.
TEST(TimedWait, DeadlinesAreOnTheMonotonicClock) {
  constexpr TICKS AHEAD_MS = 150;
  struct ROW {
    const char* pcName;
    std::function<bool(const struct timespec*)> fnWait;  // FALSE when the deadline passed
  };
  pthread_mutex_t held = PTHREAD_MUTEX_INITIALIZER, own = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t cond;
  L_SYNC_vInitCond(&cond);
  pthread_mutex_lock(&held);
  const ROW rows[] = {
      {"LockHeldByAnother", [&](const struct timespec* p) { return L_SYNC_bLockUntil(&held, p); }},
      {"ConditionNobodySignals",
       [&](const struct timespec* p) {
         L_SYNC_LOCK lock(&own);
         while (L_SYNC_bWait(&cond, &own, p)) {
           // woken without a signal: the deadline still holds
         }
         return false;
       }},
  };
  for (const ROW& r : rows) {
    auto f = std::async(std::launch::async, [&] {
      // Read before the deadline is made, so that the time between the two
      // does not count against the wait.
      const auto t0 = std::chrono::steady_clock::now();
      struct timespec deadline;
      L_CLOCK_PrepTimeoutTicks(&deadline, AHEAD_MS);
      const bool bDone = r.fnWait(&deadline);
      return std::make_pair(bDone, std::chrono::steady_clock::now() - t0);
    });
    ASSERT_EQ(f.wait_for(std::chrono::seconds(10)), std::future_status::ready) << r.pcName;
    const auto [bDone, elapsed] = f.get();
    EXPECT_FALSE(bDone) << r.pcName;
    EXPECT_GE(elapsed, std::chrono::milliseconds(AHEAD_MS)) << r.pcName;
  }
  pthread_mutex_unlock(&held);
  pthread_cond_destroy(&cond);
}

TEST(Mutex, BadNumbersAndBooleanWrappers) {
  for (const MUTEX m : {0, -1, nres + 1}) {
    EXPECT_EQ(L_MUTEX_LockWait(m), -lsMUTEX_INVALID);
    EXPECT_EQ(L_MUTEX_Unlock(m), -lsMUTEX_INVALID);
  }
  const MUTEX r = RES;
  EXPECT_TRUE(MUTEX_bLock(&r));
  // A nested lock reads FALSE from MUTEX_bLock but is held all the same.
  EXPECT_FALSE(MUTEX_bLock(&r));
  EXPECT_TRUE(MUTEX_bLockHeld(&r));
  EXPECT_FALSE(MUTEX_bUnlock(&r));
  EXPECT_FALSE(MUTEX_bUnlock(&r));
  EXPECT_TRUE(MUTEX_bUnlock(&r));
  EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES), 0);
  {
    L_MUTEX_GUARD outer(RES);
    L_MUTEX_GUARD inner(RES);
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES), L_TASK_GetID(0));
  }
  EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES), 0);
}

TEST(Queue, FullEmptyAndTheirSemaphores) {
  ASSERT_EQ(L_QUEUE_Define(Q, 2, 2, nullptr, 0), 0);
  ASSERT_EQ(L_QUEUE_DefineSema(Q, S_QNE, QNE), 0);
  ASSERT_EQ(L_QUEUE_DefineSema(Q, S_QNF, QNF), 0);
  ASSERT_EQ(L_QUEUE_DefineSema(Q, S_QF, QF), 0);
  ASSERT_EQ(L_QUEUE_DefineSema(Q, S_QE, QE), 0);
  U16 v = 0;
  EXPECT_EQ(L_QUEUE_Get(Q, &v), -lsQUEUE_EMPTY);
  EXPECT_EQ(L_QUEUE_Purge(Q), 0);
  EXPECT_EQ(L_SEMA_GetWaitingTaskID(S_QE), -lsSEMA_PENDING);  // nothing signalled
  const U16 a = 0x1234, b = 0xBEEF, c = 7;
  EXPECT_EQ(L_QUEUE_Put(Q, &a), 0);
  EXPECT_EQ(L_SEMA_GetWaitingTaskID(S_QF), -lsSEMA_PENDING);
  EXPECT_EQ(L_QUEUE_Put(Q, &b), 0);
  EXPECT_EQ(L_SEMA_WaitTicks(S_QF, 0), 0);
  EXPECT_EQ(L_QUEUE_Put(Q, &c), -lsQUEUE_FULL);
  EXPECT_EQ(L_QUEUE_Inquire(Q), 2);
  EXPECT_EQ(L_SEMA_WaitTicks(S_QNE, 0), 0);
  EXPECT_EQ(L_QUEUE_Get(Q, &v), 0);
  EXPECT_EQ(v, a);
  EXPECT_EQ(L_SEMA_WaitTicks(S_QNF, 0), 0);
  EXPECT_EQ(L_QUEUE_Put(Q, &c), 0);  // wraps round the ring
  EXPECT_EQ(L_QUEUE_Get(Q, &v), 0);
  EXPECT_EQ(v, b);
  EXPECT_EQ(L_QUEUE_Get(Q, &v), 0);
  EXPECT_EQ(v, c);
  EXPECT_EQ(L_SEMA_WaitTicks(S_QE, 0), 0);
  EXPECT_EQ(L_QUEUE_GetWaitTicks(Q, &v, 30), -lsQUEUE_EMPTY);
}

TEST(Queue, DefinitionOverACallersBufferAndBadArguments) {
  U8 ring[4 * 3] = {1, 0, 0, 0, 2, 0, 0, 0};
  ASSERT_EQ(L_QUEUE_Define(9, 4, 3, ring, 2), 0);
  EXPECT_EQ(L_QUEUE_Inquire(9), 2);
  U32 v = 0;
  EXPECT_EQ(L_QUEUE_Get(9, &v), 0);
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(L_QUEUE_Put(13, &v), -lsQUEUE_INVALID);
  EXPECT_EQ(L_QUEUE_DefineSema(9, 1, static_cast<QUEUE_CONDITION>(4)), -lsQCOND_INVALID);
  EXPECT_EQ(L_QUEUE_DefineSema(9, 281, QNE), -lsSEMA_INVALID);
}

TEST(Queue, ReaderBlockedOnEmptyQueueWakesOnPut) {
  std::atomic<ERC> erc{1};
  std::atomic<U16> got{0};
  TEST_vRunAsTask(43, [&] {
    U16 v = 0;
    erc = L_QUEUE_GetWaitSeconds(Q, &v, 5);
    got = v;
    (void)L_SEMA_Signal(DONE);
  });
  const U16 x = 99;
  EXPECT_EQ(L_QUEUE_Put(Q, &x), 0);
  test_wait::vAwaitSignal(DONE, 20000, "the task");
  EXPECT_EQ(erc.load(), 0);
  EXPECT_EQ(got.load(), 99);
}

TEST(Queue, WriterBlockedOnFullQueueWakesOnGet) {
  ASSERT_EQ(L_QUEUE_Define(Q, 1, 1, nullptr, 0), 0);
  const U8 first = 1;
  ASSERT_EQ(L_QUEUE_Put(Q, &first), 0);
  std::atomic<ERC> erc{1};
  TEST_vRunAsTask(44, [&] {
    const U8 second = 2;
    erc = L_QUEUE_PutWaitSeconds(Q, &second, 5);
    (void)L_SEMA_Signal(DONE);
  });
  U8 v = 0;
  EXPECT_EQ(L_QUEUE_GetWaitSeconds(Q, &v, 5), 0);
  EXPECT_EQ(v, 1);
  test_wait::vAwaitSignal(DONE, 20000, "the task");
  EXPECT_EQ(erc.load(), 0);
  ASSERT_EQ(L_QUEUE_Get(Q, &v), 0);
  EXPECT_EQ(v, 2);
}

}  // namespace
