// Timers. One "timer" thread serves all 50: it sleeps on a condition bound to
// the monotonic clock until the earliest armed expiry, then signals the
// semaphores of the timers that are due. Expiries that pile up while a task is
// slow merge into one signal, since a semaphore carries no count; a cyclic
// timer keeps its phase. The monotonic clock makes timers immune to changes of
// the system date.
#include "l_timer.h"
#include "l_testreset.h"

#include <pthread.h>

#include <mutex>

#include "g_semaphores.h"
#include "g_tasks.h"
#include "l_clock.h"
#include "l_log.h"
#include "l_sema.h"
#include "l_sync.h"
#include "l_task.h"
#include "l_utils.h"

struct TIMER_INFO {
  U8 u8TimerState;   // 0 idle, 1 running (one-shot), 2 cycling
  U8 u8TimerSignal;  // an expiry is being handled
  TASK OwningTaskID;
  SEMA Semaphore;
  U64 u64NextNanos;
  U64 u64PeriodNanos;
  U32 timer_fired_count;
  U32 timer_queue_count;
};

namespace {

constexpr U8 TIMER_IDLE = 0;
constexpr U8 TIMER_RUNNING = 1;
constexpr U8 TIMER_CYCLING = 2;

struct TIMER_TABLE {
  TIMER_INFO Info[ntmrs];
  pthread_mutex_t Lock;
  pthread_cond_t Cond;
  U32 timer_fired_count = 0;
  U32 timer_queue_count = 0;
  bool bReady = false;
};

TIMER_TABLE s_Timers;
std::once_flag s_TimerOnce;

bool bOwnedByCaller(const TIMER_INFO* p) {
  return p != nullptr && p->OwningTaskID != 0 && p->OwningTaskID == L_TASK_GetID(0);
}

void* pvTimerThread(void*) {
  struct sched_param sp {};
  sp.sched_priority = 98;
  if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp) != 0) {
    log_me("timer thread runs with normal scheduling");
  }
  TIMER_TABLE& tt = s_Timers;
  L_SYNC_LOCK lock(&tt.Lock);
  for (;;) {
    U64 u64Earliest = ~0ull;
    for (const auto& ti : tt.Info) {
      if (ti.u8TimerState != TIMER_IDLE && ti.u64NextNanos < u64Earliest) u64Earliest = ti.u64NextNanos;
    }
    const U64 u64Now = L_CLOCK_qwGetTimeInNanos();
    if (u64Earliest > u64Now) {
      if (u64Earliest == ~0ull) {
        pthread_cond_wait(&tt.Cond, &tt.Lock);
      } else {
        struct timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        const U64 u64Wait = u64Earliest - u64Now;
        ts.tv_sec += static_cast<time_t>(u64Wait / 1000000000ull);
        ts.tv_nsec += static_cast<long>(u64Wait % 1000000000ull);
        if (ts.tv_nsec >= 1000000000L) {
          ts.tv_sec += 1;
          ts.tv_nsec -= 1000000000L;
        }
        pthread_cond_timedwait(&tt.Cond, &tt.Lock, &ts);
      }
      continue;
    }
    for (auto& ti : tt.Info) {
      if (ti.u8TimerState == TIMER_IDLE || ti.u64NextNanos > u64Now) continue;
      ++ti.timer_fired_count;
      ++tt.timer_fired_count;
      ++ti.timer_queue_count;
      ++tt.timer_queue_count;
      if (ti.u8TimerState == TIMER_RUNNING) {
        ti.u8TimerState = TIMER_IDLE;
      } else {
        // Missed periods merge into this one; the phase is kept.
        const U64 u64Missed = (u64Now - ti.u64NextNanos) / ti.u64PeriodNanos;
        ti.u64NextNanos += (u64Missed + 1) * ti.u64PeriodNanos;
      }
      if (ti.Semaphore != 0) (void)L_SEMA_Signal(ti.Semaphore);
    }
  }
  return nullptr;
}

void vInitTimers() {
  // Set up whole even when the first task to use a timer is being ended:
  // half a set-up would leave the table without its thread, or give it two.
  int nOldCancel;
  pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &nOldCancel);
  TIMER_TABLE& tt = s_Timers;
  for (auto& ti : tt.Info) ti = TIMER_INFO{};
  pthread_mutexattr_t ma;
  pthread_mutexattr_init(&ma);
  pthread_mutexattr_settype(&ma, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&tt.Lock, &ma);
  pthread_mutexattr_destroy(&ma);
  L_SYNC_vInitCond(&tt.Cond);
  tt.bReady = L_UTILS_threadCreateSimpleThread("timer", pvTimerThread, nullptr) != 0;
  pthread_setcancelstate(nOldCancel, nullptr);
}

TIMER_TABLE* pTable() {
  std::call_once(s_TimerOnce, vInitTimers);
  return s_Timers.bReady ? &s_Timers : nullptr;
}

void vDisarm(TIMER_INFO& ti) { ti.u8TimerState = TIMER_IDLE; }

}  // namespace

TIMER_INFO* L_TIMER_Allocate() {
  TIMER_TABLE* ptt = pTable();
  if (ptt == nullptr) return nullptr;
  L_SYNC_LOCK lock(&ptt->Lock);
  const TASK t = L_TASK_GetID(0);
  for (auto& ti : ptt->Info) {
    if (ti.OwningTaskID == 0) {
      ti = TIMER_INFO{};
      ti.OwningTaskID = t;
      return &ti;
    }
  }
  return nullptr;
}

TIMER_INFO* L_TIMER_Start(TIMER_INFO* tiptr, TICKS tStart, TICKS tRecur, SEMA sSemaphore) {
  if (tiptr == nullptr) {
    tiptr = L_TIMER_Allocate();
    if (tiptr == nullptr) return nullptr;
  }
  TIMER_TABLE* ptt = pTable();
  if (ptt == nullptr || !bOwnedByCaller(tiptr)) return nullptr;
  L_SYNC_LOCK lock(&ptt->Lock);
  vDisarm(*tiptr);
  if (sSemaphore >= 0) tiptr->Semaphore = sSemaphore;
  // An expiry of the old phase must not pass for one of the new.
  if (tiptr->Semaphore != 0) (void)L_SEMA_SetPending(tiptr->Semaphore);
  U64 u64First = static_cast<U64>(tStart) * 1000000ull;
  if (tStart == 0) {
    if (tiptr->Semaphore != 0) (void)L_SEMA_Signal(tiptr->Semaphore);
    if (tRecur == 0) return tiptr;
    u64First = static_cast<U64>(tRecur) * 1000000ull;
  }
  tiptr->u64PeriodNanos = static_cast<U64>(tRecur) * 1000000ull;
  tiptr->u64NextNanos = L_CLOCK_qwGetTimeInNanos() + u64First;
  tiptr->u8TimerState = tRecur != 0 ? TIMER_CYCLING : TIMER_RUNNING;
  pthread_cond_signal(&ptt->Cond);
  return tiptr;
}

ERC L_TIMER_Stop(TIMER_INFO* tiptr) {
  TIMER_TABLE* ptt = pTable();
  if (ptt == nullptr || !bOwnedByCaller(tiptr)) return -lsTIMER_ILLEGAL;
  L_SYNC_LOCK lock(&ptt->Lock);
  if (tiptr->u8TimerState == TIMER_IDLE) return -lsTIMER_INACTIVE;
  vDisarm(*tiptr);
  return lsSUCCESS;
}

ERC L_TIMER_Release(TIMER_INFO* tiptr) {
  TIMER_TABLE* ptt = pTable();
  if (ptt == nullptr) return -lsTIMER_UNINIT;
  if (!bOwnedByCaller(tiptr)) return -lsTIMER_ILLEGAL;
  L_SYNC_LOCK lock(&ptt->Lock);
  vDisarm(*tiptr);
  tiptr->OwningTaskID = 0;
  return lsSUCCESS;
}

TICKS L_TIMER_GetRemaining(TIMER_INFO* tiptr) {
  TIMER_TABLE* ptt = pTable();
  if (ptt == nullptr || tiptr == nullptr) return 0;
  L_SYNC_LOCK lock(&ptt->Lock);
  if (tiptr->u8TimerState == TIMER_IDLE) return 0;
  const U64 u64Now = L_CLOCK_qwGetTimeInNanos();
  if (tiptr->u64NextNanos <= u64Now) return 0;
  return static_cast<TICKS>((tiptr->u64NextNanos - u64Now + 500000ull) / 1000000ull);
}

TICKS L_TIMER_GetElapsed(TICKS* ptrTicks) {
  const TICKS tNow = static_cast<TICKS>(L_CLOCK_qwGetTimeInTicks());
  const TICKS tElapsed = tNow - *ptrTicks;
  *ptrTicks = tNow;
  return tElapsed;
}

ERC L_TIMER_InitTimer(TIMER_INFO* tiptr, TASK sOwner) {
  TIMER_TABLE* ptt = pTable();
  if (ptt == nullptr || tiptr == nullptr) return -lsNO_TIMER;
  L_SYNC_LOCK lock(&ptt->Lock);
  *tiptr = TIMER_INFO{};
  tiptr->OwningTaskID = sOwner;
  return lsSUCCESS;
}

void L_TIMER_Debug() {
  static const char* const s_pcState[3] = {"idle", "running", "cycling"};
  TIMER_TABLE* ptt = pTable();
  if (ptt == nullptr) return;
  // A copy taken under the table's lock and written out once it is free.
  TIMER_INFO aCopy[ntmrs];
  U32 u32Fired = 0, u32Queued = 0;
  {
    L_SYNC_TIMED_LOCK lock(&ptt->Lock, L_SYNC_DUMP_LOCK_MS);
    if (!lock.bHeld()) {
      log_me("timer information (%d total): table lock busy, not read", ntmrs);
      return;
    }
    for (int i = 0; i < ntmrs; ++i) aCopy[i] = ptt->Info[i];
    u32Fired = ptt->timer_fired_count;
    u32Queued = ptt->timer_queue_count;
  }
  log_me("timer information (%d total %d fired %d queued)", ntmrs, u32Fired, u32Queued);
  for (int i = 0; i < ntmrs; ++i) {
    const TIMER_INFO& ti = aCopy[i];
    log_me("  %02d: %s %squeued owner task #%d (%s) semaphore #%d (%s) fired %d queued %d", i + 1,
           s_pcState[ti.u8TimerState % 3], ti.u8TimerSignal ? "" : "not ", ti.OwningTaskID,
           get_task_name(ti.OwningTaskID), ti.Semaphore, get_semaphore_name(ti.Semaphore), ti.timer_fired_count,
           ti.timer_queue_count);
  }
}
[[maybe_unused]] const BOOLEAN g_bDumpAdded_l_timer = L_LOG_bAddDump(LOG_DUMP_TIMERS, L_TIMER_Debug);

// Test support: every timer idle and unowned. The timer thread stays.
void L_TIMER_vTestReset() {
  TIMER_TABLE* ptt = pTable();
  if (ptt == nullptr) return;
  L_SYNC_LOCK lock(&ptt->Lock);
  for (auto& ti : ptt->Info) ti = TIMER_INFO{};
  ptt->timer_fired_count = 0;
  ptt->timer_queue_count = 0;
}
TEST_RESET(TEST_RESET_RUNTIME + 2, L_TIMER_vTestReset);
