// Mailboxes: priority order, the semaphore on the empty-to-not-empty change,
// acknowledgement, and a task main loop woken by mail and by a timer.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "runtime/h_memory.h"
#include "runtime/l_mem.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

constexpr MBOX BOX = 37;
constexpr SEMA MAIL = 62, ACK = 154, TICK = 155, DONE = 156;

struct TEST_MSG {
  GENERIC_MESSAGE gen;
  int nTag;
};

TEST_MSG* pNewMsg(int nTag) {
  auto* p = static_cast<TEST_MSG*>(H_MEMORY_pvMalloc(sizeof(TEST_MSG)));
  p->gen.Cmd = CMD_ID_NEW_DATA;
  p->nTag = nTag;
  return p;
}

std::vector<int> DrainTags(MBOX m) {
  std::vector<int> tags;
  while (auto* p = static_cast<TEST_MSG*>(L_MBOX_Receive(m))) {
    tags.push_back(p->nTag);
    H_MEMORY_vDumpMail(&p->gen.msghdr);
  }
  return tags;
}

TEST(Mbox, DeliversByPriorityFifoAmongEquals) {
  struct CASE {
    std::vector<std::pair<int, PRIORITY>> sends;  // tag, priority
    std::vector<int> expected;
  };
  const CASE cases[] = {
      {{{1, 5}, {2, 2}, {3, 5}}, {2, 1, 3}},
      {{{1, 3}, {2, 3}, {3, 3}}, {1, 2, 3}},
      {{{1, 9}, {2, 1}, {3, 4}, {4, 1}, {5, 9}}, {2, 4, 3, 1, 5}},
      // The last message moves as mail goes in front of it, inside and after it.
      {{{1, 5}, {2, 2}, {3, 3}, {4, 5}, {5, 2}, {6, 9}, {7, 3}, {8, 9}}, {2, 5, 3, 7, 1, 4, 6, 8}},
  };
  for (const auto& c : cases) {
    for (const auto& [tag, prio] : c.sends) ASSERT_EQ(L_MBOX_Send(BOX, pNewMsg(tag), prio, 0), 0);
    EXPECT_EQ(DrainTags(BOX), c.expected);
  }
}

TEST(Mbox, SemaphoreFiresOnlyWhenMailArrivesInAnEmptyMailbox) {
  ASSERT_EQ(L_MBOX_DefineSema(BOX, MAIL), 0);
  ASSERT_EQ(L_MBOX_Send(BOX, pNewMsg(1), 2, 0), 0);
  ASSERT_EQ(L_MBOX_Send(BOX, pNewMsg(2), 2, 0), 0);
  EXPECT_EQ(L_SEMA_WaitTicks(MAIL, 1000), 0);
  EXPECT_EQ(L_SEMA_WaitTicks(MAIL, 20), -lsTIMEOUT);
  EXPECT_EQ(DrainTags(BOX), (std::vector<int>{1, 2}));
}

// A bounded send counts every queued message, however sent, and refuses at
// the limit without taking the message; a receive makes room again.
TEST(Mbox, BoundedSendRefusesAtItsLimitAndLeavesTheMessageToTheSender) {
  constexpr U32 LIMIT = 3;
  ASSERT_EQ(L_MBOX_Send(BOX, pNewMsg(1), 2, 0), lsSUCCESS);
  ASSERT_EQ(L_MBOX_SendBounded(BOX, pNewMsg(2), 2, LIMIT), lsSUCCESS);
  ASSERT_EQ(L_MBOX_SendBounded(BOX, pNewMsg(3), 1, LIMIT), lsSUCCESS);
  TEST_MSG* pRefused = pNewMsg(4);
  EXPECT_EQ(L_MBOX_SendBounded(BOX, pRefused, 1, LIMIT), -lsQUEUE_FULL);
  EXPECT_EQ(L_MBOX_SendBounded(BOX, pRefused, 1, 0), -lsQUEUE_FULL) << "a limit of none takes nothing";
  auto* pFirst = static_cast<TEST_MSG*>(L_MBOX_Receive(BOX));
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->nTag, 3) << "by priority";
  H_MEMORY_vDumpMail(&pFirst->gen.msghdr);
  EXPECT_EQ(L_MBOX_SendBounded(BOX, pRefused, 1, LIMIT), lsSUCCESS);
  EXPECT_EQ(DrainTags(BOX), (std::vector<int>{4, 1, 2}));
  EXPECT_EQ(L_MBOX_SendBounded(BOX, pNewMsg(5), 2, 1), lsSUCCESS) << "an emptied mailbox counts none";
  EXPECT_EQ(DrainTags(BOX), (std::vector<int>{5}));
}

TEST(Mbox, BadNumbers) {
  TEST_MSG msg{};
  EXPECT_EQ(L_MBOX_Receive(0), nullptr);
  EXPECT_EQ(L_MBOX_Receive(72), nullptr);
  EXPECT_EQ(L_MBOX_Send(72, &msg, 1, 0), -lsMBOX_INVALID);
  EXPECT_EQ(L_MBOX_Send(0, &msg, 1, 0), -lsMBOX_INVALID);
  EXPECT_EQ(L_MBOX_DefineSema(BOX, 281), -lsSEMA_INVALID);
  EXPECT_EQ(L_MBOX_DefineSema(BOX, 0), 0);
}

TEST(Mbox, SendWaitTimesOutAndTheMessageStaysQueued) {
  TEST_MSG msg{};
  msg.nTag = 7;
  EXPECT_EQ(L_MBOX_SendWaitTicks(BOX, &msg, 2, ACK, 30), -lsTIMEOUT);
  auto* p = static_cast<TEST_MSG*>(L_MBOX_Receive(BOX));
  ASSERT_EQ(p, &msg);
  EXPECT_EQ(p->gen.msghdr.sema, ACK);
}

TEST(Mbox, DumpMailAcknowledgesAndDoesNotFreeAMessageWithASemaphore) {
  void* pv = H_MEMORY_pvMalloc(sizeof(TEST_MSG));
  const MAP m = H_MEMORY_sPoolMap(1);
  const S32 before = L_MEM_s32Available(m);
  auto* p = static_cast<TEST_MSG*>(pv);
  p->gen.msghdr.sema = 7;
  H_MEMORY_vDumpMail(&p->gen.msghdr);
  EXPECT_EQ(L_SEMA_WaitTicks(7, 1000), 0);
  EXPECT_EQ(L_MEM_s32Available(m), before);
  p->gen.msghdr.sema = 0;
  H_MEMORY_vDumpMail(&p->gen.msghdr);
  EXPECT_EQ(L_MEM_s32Available(m), before + 1);
}

TEST(Mbox, SenderWaitingForAcknowledgementResumesWhenTheReceiverReleases) {
  ASSERT_EQ(L_MBOX_DefineSema(BOX, MAIL), 0);
  std::atomic<ERC> ercSend{1};
  std::atomic<int> nSeenAfter{0};
  TEST_MSG msg{};  // on the sender's stack: it stays the sender's
  TEST_vRunAsTask(30, [&] {
    msg.nTag = 41;
    ercSend = L_MBOX_SendWait(BOX, &msg, 2, ACK);
    nSeenAfter = msg.nTag;
    (void)L_SEMA_Signal(DONE);
  });
  TEST_vRunAsTask(31, [&] {
    (void)L_SEMA_WaitTicks(MAIL, 5000);
    auto* p = static_cast<TEST_MSG*>(L_MBOX_Receive(BOX));
    if (p != nullptr) {
      p->nTag = 42;  // the receiver may use the buffer until it releases it
      H_MEMORY_vDumpMail(&p->gen.msghdr);
    }
  });
  test_wait::vAwaitSignal(DONE, 20000, "the task");
  EXPECT_EQ(ercSend.load(), 0);
  EXPECT_EQ(nSeenAfter.load(), 42);
}

TEST(Mbox, BlockingReceiveWakesForMailAndTimesOut) {
  EXPECT_EQ(L_MBOX_ReceiveWaitTicks(BOX, 20), nullptr);
  std::atomic<void*> got{nullptr};
  TEST_vRunAsTask(32, [&] {
    got = L_MBOX_ReceiveWaitSeconds(BOX, 5);
    (void)L_SEMA_Signal(DONE);
  });
  TEST_MSG* p = pNewMsg(5);
  EXPECT_EQ(L_MBOX_Send(BOX, p, 1, 0), 0);
  test_wait::vAwaitSignal(DONE, 20000, "the task");
  EXPECT_EQ(got.load(), p);
  H_MEMORY_vFree(p);
}

// The standard task main loop: one wait on the mailbox semaphore and a cyclic
// timer, reporting which one fired.
TEST(Mbox, TaskMainLoopWakesForItsMailboxAndItsCyclicTimer) {
  ASSERT_EQ(L_MBOX_DefineSema(BOX, MAIL), 0);
  std::atomic<int> nMail{0}, nTicks{0};
  TEST_vRunAsTask(33, [&] {
    TIMER_INFO* pTimer = L_TIMER_Start(nullptr, 20, 20, TICK);
    const SEMA list[] = {MAIL, TICK, 0};
    while (nMail < 1 || nTicks < 3) {
      const SEMA s = L_SEMA_WaitMultiple(list);
      if (s == MAIL) {
        nMail += static_cast<int>(DrainTags(BOX).size());
      } else if (s == TICK) {
        ++nTicks;
      } else {
        break;
      }
    }
    (void)L_TIMER_Release(pTimer);
    (void)L_SEMA_Signal(DONE);
  });
  EXPECT_EQ(L_MBOX_Send(BOX, pNewMsg(1), 2, 0), 0);
  test_wait::vAwaitSignal(DONE, 20000, "the task");
  EXPECT_EQ(nMail.load(), 1);
  EXPECT_GE(nTicks.load(), 3);
}

// Two tasks bounce one message many times through two mailboxes, each side
// asleep between rounds: on the mailbox's semaphore, or in a blocking
// receive, which wakes through the mailbox's condition. A wake-up lost
// anywhere on the way shows as a wait that runs out.
TEST(Mbox, LongPingPongBetweenTwoTasksLosesNoWakeUp) {
  constexpr MBOX PING = 38, PONG = 39;
  constexpr SEMA PING_MAIL = 61, PONG_MAIL = 29;
  constexpr int ROUNDS = 20000;
  for (const bool bBlocking : {false, true}) {
    ASSERT_EQ(L_MBOX_DefineSema(PING, bBlocking ? 0 : PING_MAIL), 0);
    ASSERT_EQ(L_MBOX_DefineSema(PONG, bBlocking ? 0 : PONG_MAIL), 0);
    // The one message in flight, once it is in mailbox m; nullptr after 5 s.
    auto pNext = [bBlocking](MBOX m, SEMA sMail) -> TEST_MSG* {
      if (bBlocking) return static_cast<TEST_MSG*>(L_MBOX_ReceiveWaitTicks(m, 5000));
      const SEMA list[] = {sMail, 0};
      if (L_SEMA_WaitMultipleTicks(list, 5000) != sMail) return nullptr;
      auto* p = static_cast<TEST_MSG*>(L_MBOX_Receive(m));
      return L_MBOX_Receive(m) == nullptr ? p : nullptr;
    };
    std::atomic<int> nTimeouts{0};
    std::atomic<bool> bDone{false};
    TEST_vRunAsTask(37, [&] {
      for (int n = 0; n < ROUNDS; ++n) {
        TEST_MSG* p = pNext(PING, PING_MAIL);
        if (p == nullptr) {
          ++nTimeouts;
          break;
        }
        (void)L_MBOX_Send(PONG, p, 2, 0);
      }
      bDone = true;
    });
    TEST_MSG* p = pNewMsg(0);
    int nRound = 0;
    for (; nRound < ROUNDS && nTimeouts == 0; ++nRound) {
      p->nTag = nRound;
      EXPECT_EQ(L_MBOX_Send(PING, p, 2, 0), 0);
      p = pNext(PONG, PONG_MAIL);
      if (p == nullptr || p->nTag != nRound) break;
    }
    // The task uses this test's locals: it is awaited however the bounce went.
    test_wait::vAwaitUntil([&] { return bDone.load(); }, 20000, "the bouncing task");
    EXPECT_EQ(nRound, ROUNDS) << "the bounce stopped; blocking " << bBlocking;
    EXPECT_EQ(nTimeouts.load(), 0) << "blocking " << bBlocking;
    if (p != nullptr) H_MEMORY_vFree(p);
    EXPECT_TRUE(DrainTags(PING).empty());
    EXPECT_TRUE(DrainTags(PONG).empty());
  }
  (void)L_MBOX_DefineSema(PING, 0);
  (void)L_MBOX_DefineSema(PONG, 0);
}

// Several senders at mixed priorities race two receivers going to sleep on
// one mailbox: every message arrives exactly once.
TEST(Mbox, BlockingReceiversUnderManySendersLoseNoMessage) {
  constexpr int SENDERS = 4, PER_SENDER = 500, TOTAL = SENDERS * PER_SENDER;
  constexpr TASK FIRST_SENDER = 32, FIRST_RECEIVER = 36;
  std::atomic<int> nReceived{0}, nEnded{0};
  std::atomic<long> lTagSum{0};
  std::atomic<int> anPerSender[SENDERS] = {};
  for (int r = 0; r < 2; ++r) {
    TEST_vRunAsTask(static_cast<TASK>(FIRST_RECEIVER + r), [&] {
      while (nReceived.load() < TOTAL) {
        auto* p = static_cast<TEST_MSG*>(L_MBOX_ReceiveWaitTicks(BOX, 100));
        if (p == nullptr) continue;
        lTagSum += p->nTag;
        ++anPerSender[p->nTag / PER_SENDER];
        ++nReceived;
        H_MEMORY_vFree(p);
      }
      ++nEnded;
    });
  }
  for (int sn = 0; sn < SENDERS; ++sn) {
    TEST_vRunAsTask(static_cast<TASK>(FIRST_SENDER + sn), [&nEnded, sn] {
      for (int i = 0; i < PER_SENDER; ++i) {
        (void)L_MBOX_Send(BOX, pNewMsg(sn * PER_SENDER + i), static_cast<PRIORITY>(1 + (i + sn) % 4), 0);
      }
      ++nEnded;
    });
  }
  test_wait::vAwaitUntil([&] { return nEnded.load() == SENDERS + 2; }, 30000, "the senders and receivers");
  EXPECT_EQ(nReceived.load(), TOTAL);
  EXPECT_EQ(lTagSum.load(), static_cast<long>(TOTAL) * (TOTAL - 1) / 2);
  for (const auto& n : anPerSender) EXPECT_EQ(n.load(), PER_SENDER);
  EXPECT_TRUE(DrainTags(BOX).empty());
}

}  // namespace

namespace {

// A sender that gave up waiting and the receiver's release decide in one
// step who owns the message: never both, never neither.
TEST(Mbox, ReclaimAfterTimeoutDecidesOwnershipOnce) {
  const MAP m = H_MEMORY_sPoolMap(1);
  H_MEMORY_vInit();
  const S32 s32Free = L_MEM_s32Available(m);
  struct CASE {
    bool bReceiverFirst;  // the receiver releases before the sender reclaims
  };
  for (const CASE c : {CASE{true}, CASE{false}}) {
    auto* p = static_cast<TEST_MSG*>(H_MEMORY_pvMalloc(sizeof(TEST_MSG)));
    p->gen.Cmd = CMD_ID_SHUTDOWN;
    ASSERT_EQ(L_MBOX_SendWaitTicks(BOX, p, 2, ACK, 10), -lsTIMEOUT);
    auto* pGot = static_cast<TEST_MSG*>(L_MBOX_Receive(BOX));
    ASSERT_EQ(pGot, p);
    if (c.bReceiverFirst) {
      H_MEMORY_vDumpMail(&pGot->gen.msghdr);  // a late acknowledgement
      EXPECT_TRUE(L_MBOX_bReclaimAfterTimeout(p, ACK));
      EXPECT_EQ(L_SEMA_WaitTicks(ACK, 20), -lsTIMEOUT) << "the late acknowledgement was consumed";
      H_MEMORY_vFree(p);
    } else {
      EXPECT_FALSE(L_MBOX_bReclaimAfterTimeout(p, ACK));
      H_MEMORY_vDumpMail(&pGot->gen.msghdr);  // the receiver frees it
      EXPECT_EQ(L_SEMA_WaitTicks(ACK, 20), -lsTIMEOUT) << "no acknowledgement after the sender gave up";
    }
    EXPECT_EQ(L_MEM_s32Available(m), s32Free) << c.bReceiverFirst;
  }
}

}  // namespace
