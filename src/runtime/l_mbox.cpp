// Mailboxes. Sending costs one short list lock, a walk past the messages of
// lower or equal priority and at most one semaphore signal; messages are
// never copied. A message whose priority is no more urgent than the last
// one's (the usual case: most mail goes at one priority) is appended at the
// tail at once. Blocking receivers sleep on a condition of the mailbox's own,
// which a sender touches only when someone sleeps there.
#include "l_mbox.h"
#include "l_testreset.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <iterator>

#include "g_mailboxes.h"
#include "g_semaphores.h"
#include "g_tasks.h"
#include "l_clock.h"
#include "l_log.h"
#include "l_sema.h"
#include "l_sync.h"
#include "l_task.h"
#include "l_utils.h"

namespace {

struct MBOX_INFO {
  L_SYNC_SPIN_LOCK Lock;  // guards the list, the count, the semaphore and the sleepers
  RTXCMSG* MboxHeadPtr;
  RTXCMSG* MboxTailPtr;  // last message of the list; valid while the head is set
  U32 u32Queued;  // messages in the list
  U32 u32Sleepers;  // blocking receivers between an empty look and their wake-up
  SEMA MboxSemaphore;
  // Bumped under SleepMutex by a sender that found sleepers: a receiver
  // sleeps only while it is unchanged since its empty look.
  std::atomic<U32> u32Posts;
  pthread_mutex_t SleepMutex;
  pthread_cond_t MboxCond;
};

struct MBOX_TABLE {
  MBOX_INFO Info[nmboxes + 1];
  MBOX_TABLE() {
    for (auto& mi : Info) {
      mi.MboxHeadPtr = nullptr;
      mi.MboxTailPtr = nullptr;
      mi.u32Queued = 0;
      mi.u32Sleepers = 0;
      mi.MboxSemaphore = 0;
      mi.u32Posts.store(0, std::memory_order_relaxed);
      pthread_mutex_init(&mi.SleepMutex, nullptr);
      L_SYNC_vInitCond(&mi.MboxCond);
    }
  }
};

// Inlined: every send and receive asks, and the made-once check is a load.
[[gnu::always_inline]] inline MBOX_TABLE& Table() {
  static MBOX_TABLE s_Table;
  return s_Table;
}

bool bValid(MBOX m) { return m >= 1 && m <= nmboxes; }

RTXCMSG* pTakeFirst(MBOX_INFO& mi) {
  RTXCMSG* p = mi.MboxHeadPtr;
  if (p != nullptr) {
    mi.MboxHeadPtr = p->MsgNext;
    p->MsgNext = nullptr;
    --mi.u32Queued;
  }
  return p;
}

// Counts a receiver out of the sleepers however it leaves, a cancelled
// task's unwinding included.
class SLEEPER {
 public:
  explicit SLEEPER(MBOX_INFO* pmi) : m_pmi(pmi) {}
  ~SLEEPER() {
    L_SYNC_SPIN_GUARD lock(&m_pmi->Lock);
    --m_pmi->u32Sleepers;
  }
  SLEEPER(const SLEEPER&) = delete;
  SLEEPER& operator=(const SLEEPER&) = delete;

 private:
  MBOX_INFO* m_pmi;
};

// Sleeps until a sender bumps the posts past u32Seen; FALSE when the deadline
// passed first.
bool bSleepPast(MBOX_INFO& mi, U32 u32Seen, const struct timespec* pDeadline) {
  L_SYNC_LOCK lock(&mi.SleepMutex);
  while (mi.u32Posts.load(std::memory_order_relaxed) == u32Seen) {
    if (!L_SYNC_bWait(&mi.MboxCond, &mi.SleepMutex, pDeadline)) return false;
  }
  return true;
}

void* pvReceiveBlocking(MBOX sMbox, const struct timespec* pDeadline) {
  if (!bValid(sMbox)) return nullptr;
  MBOX_INFO& mi = Table().Info[sMbox];
  for (;;) {
    U32 u32Seen;
    {
      L_SYNC_SPIN_GUARD lock(&mi.Lock);
      if (RTXCMSG* p = pTakeFirst(mi)) return p;
      // Read under the list lock: a sender that queues after this look sees
      // the sleeper and bumps the posts.
      u32Seen = mi.u32Posts.load(std::memory_order_relaxed);
      ++mi.u32Sleepers;
    }
    bool bWoken;
    {
      SLEEPER sleeper(&mi);
      L_TASK_Deactivate();
      bWoken = bSleepPast(mi, u32Seen, pDeadline);
      L_TASK_Activate();
    }
    if (!bWoken) {
      L_SYNC_SPIN_GUARD lock(&mi.Lock);
      return pTakeFirst(mi);
    }
  }
}

// Queues by priority unless the mailbox already holds u32Limit messages.
ERC ercSend(MBOX sMbox, void* pMsg, PRIORITY sPriority, SEMA sSemaphore, U32 u32Limit) {
  if (!bValid(sMbox) || pMsg == nullptr) return -lsMBOX_INVALID;
  auto* pHdr = static_cast<RTXCMSG*>(pMsg);
  pHdr->sema = sSemaphore;
  pHdr->MsgPriority = sPriority;
  pHdr->task = L_TASK_GetID(0);
  pHdr->MsgNext = nullptr;
  MBOX_INFO& mi = Table().Info[sMbox];
  SEMA sAnnounce = 0;
  bool bWake;
  {
    L_SYNC_SPIN_GUARD lock(&mi.Lock);
    if (mi.u32Queued >= u32Limit) return -lsQUEUE_FULL;
    ++mi.u32Queued;
    if (mi.MboxHeadPtr == nullptr) {
      mi.MboxHeadPtr = mi.MboxTailPtr = pHdr;
      sAnnounce = mi.MboxSemaphore;
    } else if (mi.MboxTailPtr->MsgPriority <= sPriority) {
      mi.MboxTailPtr->MsgNext = pHdr;
      mi.MboxTailPtr = pHdr;
    } else if (sPriority < mi.MboxHeadPtr->MsgPriority) {
      pHdr->MsgNext = mi.MboxHeadPtr;
      mi.MboxHeadPtr = pHdr;
    } else {
      // Inside the list: the tail is less urgent, so the walk stops before it.
      RTXCMSG* p = mi.MboxHeadPtr;
      while (p->MsgNext != nullptr && p->MsgNext->MsgPriority <= sPriority) p = p->MsgNext;
      pHdr->MsgNext = p->MsgNext;
      p->MsgNext = pHdr;
    }
    bWake = mi.u32Sleepers != 0;
  }
  // Receivers are told after the list lock is free, so that they do not wake
  // only to wait on it. The semaphore stays done until the receiver waits,
  // and a receiver that drained meanwhile finds an empty mailbox.
  if (sAnnounce > 0) (void)L_SEMA_Signal(sAnnounce);
  if (bWake) {
    L_SYNC_LOCK lock(&mi.SleepMutex);
    mi.u32Posts.fetch_add(1, std::memory_order_relaxed);
    pthread_cond_broadcast(&mi.MboxCond);
  }
  return lsSUCCESS;
}

ERC ercSendAndWait(MBOX sMbox, void* pMsg, PRIORITY sPriority, SEMA sSemaphore, const struct timespec* pDeadline) {
  (void)L_SEMA_SetPending(sSemaphore);
  const ERC erc = L_MBOX_Send(sMbox, pMsg, sPriority, sSemaphore);
  if (erc != lsSUCCESS) return erc;
  if (pDeadline == nullptr) return L_SEMA_Wait(sSemaphore);
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  S64 s64Ms = (pDeadline->tv_sec - now.tv_sec) * 1000 + (pDeadline->tv_nsec - now.tv_nsec) / 1000000;
  if (s64Ms < 0) s64Ms = 0;
  return L_SEMA_WaitTicks(sSemaphore, static_cast<TICKS>(s64Ms));
}

}  // namespace

ERC L_MBOX_Send(MBOX sMbox, void* pMsg, PRIORITY sPriority, SEMA sSemaphore) {
  return ercSend(sMbox, pMsg, sPriority, sSemaphore, UINT32_MAX);
}

ERC L_MBOX_SendBounded(MBOX sMbox, void* pMsg, PRIORITY sPriority, U32 u32Limit) {
  return ercSend(sMbox, pMsg, sPriority, 0, u32Limit);
}

ERC L_MBOX_SendWait(MBOX sMbox, void* pMsg, PRIORITY sPriority, SEMA sSemaphore) {
  return ercSendAndWait(sMbox, pMsg, sPriority, sSemaphore, nullptr);
}

ERC L_MBOX_SendWaitTicks(MBOX sMbox, void* pMsg, PRIORITY sPriority, SEMA sSemaphore, TICKS tMillis) {
  struct timespec ts;
  L_CLOCK_PrepTimeoutTicks(&ts, tMillis);
  return ercSendAndWait(sMbox, pMsg, sPriority, sSemaphore, &ts);
}

ERC L_MBOX_SendWaitSeconds(MBOX sMbox, void* pMsg, PRIORITY sPriority, SEMA sSemaphore, U32 u32Seconds) {
  struct timespec ts;
  L_CLOCK_PrepTimeoutSeconds(&ts, u32Seconds);
  return ercSendAndWait(sMbox, pMsg, sPriority, sSemaphore, &ts);
}

void* L_MBOX_Receive(MBOX sMbox) {
  if (!bValid(sMbox)) return nullptr;
  MBOX_INFO& mi = Table().Info[sMbox];
  L_SYNC_SPIN_GUARD lock(&mi.Lock);
  return pTakeFirst(mi);
}

void* L_MBOX_ReceiveWait(MBOX sMbox) { return pvReceiveBlocking(sMbox, nullptr); }

void* L_MBOX_ReceiveWaitTicks(MBOX sMbox, TICKS tMillis) {
  struct timespec ts;
  L_CLOCK_PrepTimeoutTicks(&ts, tMillis);
  return pvReceiveBlocking(sMbox, &ts);
}

void* L_MBOX_ReceiveWaitSeconds(MBOX sMbox, U32 u32Seconds) {
  struct timespec ts;
  L_CLOCK_PrepTimeoutSeconds(&ts, u32Seconds);
  return pvReceiveBlocking(sMbox, &ts);
}

ERC L_MBOX_DefineSema(MBOX sMbox, SEMA sSema) {
  if (!bValid(sMbox)) return -lsMBOX_INVALID;
  if (sSema < 0 || sSema > nsemas) return -lsSEMA_INVALID;
  MBOX_INFO& mi = Table().Info[sMbox];
  L_SYNC_SPIN_GUARD lock(&mi.Lock);
  mi.MboxSemaphore = sSema;
  return lsSUCCESS;
}

SEMA L_MBOX_GetSema(MBOX sMbox) {
  if (!bValid(sMbox)) return 0;
  MBOX_INFO& mi = Table().Info[sMbox];
  L_SYNC_SPIN_GUARD lock(&mi.Lock);
  return mi.MboxSemaphore;
}

ERC L_MBOX_AckMessage(void* pMsg) {
  if (pMsg == nullptr) return -lsMBOX_INVALID;
  return L_SEMA_Signal(static_cast<RTXCMSG*>(pMsg)->sema);
}

BOOLEAN L_MBOX_bReclaimAfterTimeout(void* pMsg, SEMA sSemaphore) {
  auto* pHdr = static_cast<RTXCMSG*>(pMsg);
  if (__atomic_exchange_n(&pHdr->sema, 0, __ATOMIC_ACQ_REL) != 0) return FALSE;
  // The receiver took the semaphore first: its signal follows at once.
  (void)L_SEMA_Wait(sSemaphore);
  return TRUE;
}

void L_MBOX_Debug() {
  // One mailbox's queue, copied under its lock and written out once the lock
  // is free; the dump runs one at a time, so one copy serves.
  struct MSG_COPY {
    CMD_ID eCmd;
    SEMA sema;
    PRIORITY priority;
    TASK task;
  };
  static MSG_COPY s_aCopy[256];
  MBOX_TABLE& mt = Table();
  log_me("mbox information (%d total)", nmboxes);
  for (MBOX m = 1; m <= nmboxes; ++m) {
    MBOX_INFO& mi = mt.Info[m];
    const unsigned uLockWord = mi.Lock.u32Word();
    SEMA sSema;
    U32 u32Copied = 0, u32More = 0;
    {
      struct timespec deadline;
      L_CLOCK_PrepTimeoutTicks(&deadline, static_cast<TICKS>(L_SYNC_DUMP_LOCK_MS));
      if (!mi.Lock.bLockUntil(&deadline)) {
        log_me("  %02d %s: lock busy, not read lock %u", m, str_mailboxes[m], uLockWord);
        continue;
      }
      sSema = mi.MboxSemaphore;
      for (RTXCMSG* p = mi.MboxHeadPtr; p != nullptr; p = p->MsgNext) {
        if (u32Copied == std::size(s_aCopy)) {
          ++u32More;
          continue;
        }
        s_aCopy[u32Copied++] = {static_cast<GENERIC_MESSAGE*>(static_cast<void*>(p))->Cmd, p->sema, p->MsgPriority,
                                p->task};
      }
      mi.Lock.vUnlock();
    }
    log_me("  %02d %s: sema #%d (%s) lock %u", m, str_mailboxes[m], sSema, get_semaphore_name(sSema), uLockWord);
    for (U32 i = 0; i < u32Copied; ++i) {
      const MSG_COPY& c = s_aCopy[i];
      log_me("    msg #%d: sema %d (%s) priority %d task %d (%s)", c.eCmd, c.sema, get_semaphore_name(c.sema),
             c.priority, c.task, get_task_name(c.task));
    }
    if (u32More != 0) log_me("    and %u more messages", static_cast<unsigned>(u32More));
  }
}
[[maybe_unused]] const BOOLEAN g_bDumpAdded_l_mbox = L_LOG_bAddDump(LOG_DUMP_MAILBOXES, L_MBOX_Debug);

void L_MBOX_vHoldLockForTest(MBOX sMbox, BOOLEAN bHold) {
  if (!bValid(sMbox)) return;
  MBOX_INFO& mi = Table().Info[sMbox];
  if (bHold) {
    mi.Lock.vLock();
  } else {
    mi.Lock.vUnlock();
  }
}

// Test support: every mailbox empty and unbound, as at process start (queued
// messages are dropped with the pools they came from). Call only when no task runs.
void L_MBOX_vTestReset() {
  for (MBOX_INFO& mi : Table().Info) {
    L_SYNC_SPIN_GUARD lock(&mi.Lock);
    mi.MboxHeadPtr = nullptr;
    mi.MboxTailPtr = nullptr;
    mi.u32Queued = 0;
    mi.MboxSemaphore = 0;
  }
}
TEST_RESET(TEST_RESET_RUNTIME + 4, L_MBOX_vTestReset);
