// Event semaphores. Each has a plain lock; a waiter marks every member of its
// list as waited on by it, takes its own task lock and only then releases the
// member locks, so a signaller (who must take the task lock to wake it) can
// never slip between the check and the sleep. Lock order: members in ascending
// number order, then the waiting task's lock; a signaller holds no member lock
// while it takes the task lock.
#include "l_sema.h"
#include "l_testreset.h"

#include <pthread.h>

#include "g_semaphores.h"
#include "g_tasks.h"
#include "l_clock.h"
#include "l_log.h"
#include "l_sync.h"
#include "l_task.h"
#include "l_utils.h"

namespace {

struct SEMA_INFO {
  U8 u8SemaState;  // bit 0 waiting, bit 1 done
  TASK WaitingTaskID;
  U64 u64FireTimestamp;
  pthread_mutex_t SemaMutex;
};

constexpr U8 SEMA_WAITING = 1;
constexpr U8 SEMA_DONE = 2;
constexpr int MAX_LIST = 32;

struct SEMA_TABLE {
  SEMA_INFO Info[nsemas + 1];
  SEMA_TABLE() {
    for (auto& si : Info) {
      si.u8SemaState = 0;
      si.WaitingTaskID = 0;
      si.u64FireTimestamp = 0;
      pthread_mutex_init(&si.SemaMutex, nullptr);
    }
  }
};

SEMA_TABLE& Table() {
  static SEMA_TABLE s_Table;
  return s_Table;
}

bool bValid(SEMA s) { return s >= 1 && s <= nsemas; }

// Valid, distinct members of a zero-terminated list, in list order.
int nCollect(const SEMA* pList, SEMA* pOut) {
  int n = 0;
  for (const SEMA* p = pList; p != nullptr && *p != 0 && n < MAX_LIST; ++p) {
    if (!bValid(*p)) continue;
    bool bDup = false;
    for (int i = 0; i < n; ++i) bDup = bDup || pOut[i] == *p;
    if (!bDup) pOut[n++] = *p;
  }
  return n;
}

// The common core of every wait: returns the index of the consumed member,
// or a negative code.
S32 s32WaitList(const SEMA* pMembers, int n, const struct timespec* pDeadline) {
  if (n == 0) return -lsSEMA_INVALID;
  // A task asked to end goes before it touches a semaphore: once the table
  // no longer names its thread it would wait, and take signals, as task 70.
  L_TASK_vExitIfTerminated();
  const TASK t = L_TASK_GetID(0);
  SEMA_TABLE& st = Table();
  // The member locks are taken in ascending number order, whatever the list
  // order, so two tasks whose lists overlap in another order cannot deadlock
  // (the later one gets the conflict).
  SEMA aLockOrder[MAX_LIST];
  for (int i = 0; i < n; ++i) {
    int j = i;
    for (; j > 0 && aLockOrder[j - 1] > pMembers[i]; --j) aLockOrder[j] = aLockOrder[j - 1];
    aLockOrder[j] = pMembers[i];
  }
  for (int i = 0; i < n; ++i) pthread_mutex_lock(&st.Info[aLockOrder[i]].SemaMutex);
  for (int i = 0; i < n; ++i) {
    if (st.Info[pMembers[i]].u8SemaState & SEMA_WAITING) {
      for (int j = n - 1; j >= 0; --j) pthread_mutex_unlock(&st.Info[aLockOrder[j]].SemaMutex);
      return -lsSEMA_WAIT_CONFLICT;
    }
  }
  for (int i = 0; i < n; ++i) {
    st.Info[pMembers[i]].u8SemaState |= SEMA_WAITING;
    st.Info[pMembers[i]].WaitingTaskID = t;
  }
  (void)L_TASK_LockMutex(t);
  for (int j = n - 1; j >= 0; --j) pthread_mutex_unlock(&st.Info[aLockOrder[j]].SemaMutex);

  bool bTimedOut = false;
  // The wait is left through the terminate flag, never by cancellation, so
  // that the marks and locks below are always cleaned up.
  int nOldCancel;
  pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &nOldCancel);
  L_TASK_Deactivate();
  for (;;) {
    if (L_TASK_bMyEndRequested()) {
      bTimedOut = true;
      break;
    }
    // The done bits are written under the member locks and read here under
    // the task lock; a signaller takes the task lock after setting the bit.
    bool bAny = false;
    for (int i = 0; i < n && !bAny; ++i) {
      bAny = __atomic_load_n(&st.Info[pMembers[i]].u8SemaState, __ATOMIC_ACQUIRE) & SEMA_DONE;
    }
    if (bAny) break;
    if (pDeadline != nullptr) {
      if (L_TASK_WaitConditionalTimed(t, pDeadline) == -lsTIMEOUT) {
        bTimedOut = true;
        break;
      }
    } else {
      (void)L_TASK_WaitConditional(t);
    }
  }
  L_TASK_Activate();
  (void)L_TASK_UnlockMutex(t);

  for (int i = 0; i < n; ++i) pthread_mutex_lock(&st.Info[aLockOrder[i]].SemaMutex);
  S32 s32Result = -lsTIMEOUT;
  if (!bTimedOut) {
    int nBest = -1;
    for (int i = 0; i < n; ++i) {
      const SEMA_INFO& si = st.Info[pMembers[i]];
      if ((si.u8SemaState & SEMA_DONE) &&
          (nBest < 0 || si.u64FireTimestamp < st.Info[pMembers[nBest]].u64FireTimestamp)) {
        nBest = i;
      }
    }
    if (nBest >= 0) {
      st.Info[pMembers[nBest]].u8SemaState &= static_cast<U8>(~SEMA_DONE);
      s32Result = nBest;
    }
  }
  for (int i = 0; i < n; ++i) {
    st.Info[pMembers[i]].u8SemaState &= static_cast<U8>(~SEMA_WAITING);
    st.Info[pMembers[i]].WaitingTaskID = 0;
  }
  for (int j = n - 1; j >= 0; --j) pthread_mutex_unlock(&st.Info[aLockOrder[j]].SemaMutex);
  pthread_setcancelstate(nOldCancel, nullptr);
  L_TASK_vExitIfTerminated();
  return s32Result;
}

ERC ercWaitOne(SEMA s, const struct timespec* pDeadline) {
  if (!bValid(s)) return -lsSEMA_INVALID;
  const S32 r = s32WaitList(&s, 1, pDeadline);
  return r >= 0 ? lsSUCCESS : r;
}

SEMA sWaitMany(const SEMA* pList, const struct timespec* pDeadline) {
  SEMA members[MAX_LIST];
  const int n = nCollect(pList, members);
  const S32 r = s32WaitList(members, n, pDeadline);
  return r >= 0 ? members[r] : r;
}

}  // namespace

ERC L_SEMA_Signal(SEMA sSema) {
  if (!bValid(sSema)) return -lsSEMA_INVALID;
  SEMA_INFO& si = Table().Info[sSema];
  pthread_mutex_lock(&si.SemaMutex);
  if (si.u8SemaState & SEMA_DONE) {
    pthread_mutex_unlock(&si.SemaMutex);
    return -lsSEMA_OVERRUN;
  }
  si.u64FireTimestamp = L_CLOCK_qwGetTimeInNanos();
  __atomic_or_fetch(&si.u8SemaState, SEMA_DONE, __ATOMIC_RELEASE);
  const TASK waiter = (si.u8SemaState & SEMA_WAITING) ? si.WaitingTaskID : 0;
  // The waiter is woken after the member lock is free, so that it does not
  // wake only to sleep again on that lock. The done bit is set: should the
  // waiter have moved on meanwhile, the wake-up is a spurious one it ignores.
  pthread_mutex_unlock(&si.SemaMutex);
  if (waiter != 0) (void)L_TASK_SignalConditional(waiter);
  return lsSUCCESS;
}

ERC L_SEMA_SignalMultiple(const SEMA* pList) {
  SEMA members[MAX_LIST];
  const int n = nCollect(pList, members);
  if (n == 0) return -lsSEMA_INVALID;
  for (int i = 0; i < n; ++i) (void)L_SEMA_Signal(members[i]);
  return lsSUCCESS;
}

ERC L_SEMA_SetPending(SEMA sSema) {
  if (!bValid(sSema)) return -lsSEMA_INVALID;
  SEMA_INFO& si = Table().Info[sSema];
  pthread_mutex_lock(&si.SemaMutex);
  if (!(si.u8SemaState & SEMA_WAITING)) si.u8SemaState &= static_cast<U8>(~SEMA_DONE);
  pthread_mutex_unlock(&si.SemaMutex);
  return lsSUCCESS;
}

ERC L_SEMA_SetPendingMultiple(const SEMA* pList) {
  SEMA members[MAX_LIST];
  const int n = nCollect(pList, members);
  if (n == 0) return -lsSEMA_INVALID;
  for (int i = 0; i < n; ++i) (void)L_SEMA_SetPending(members[i]);
  return lsSUCCESS;
}

ERC L_SEMA_Wait(SEMA sSema) { return ercWaitOne(sSema, nullptr); }

ERC L_SEMA_WaitTicks(SEMA sSema, TICKS tMillis) {
  struct timespec ts;
  L_CLOCK_PrepTimeoutTicks(&ts, tMillis);
  return ercWaitOne(sSema, &ts);
}

ERC L_SEMA_WaitSeconds(SEMA sSema, S32 s32Seconds) {
  struct timespec ts;
  L_CLOCK_PrepTimeoutSeconds(&ts, static_cast<U32>(s32Seconds < 0 ? 0 : s32Seconds));
  return ercWaitOne(sSema, &ts);
}

SEMA L_SEMA_WaitMultiple(const SEMA* pList) { return sWaitMany(pList, nullptr); }

SEMA L_SEMA_WaitMultipleTicks(const SEMA* pList, TICKS tMillis) {
  struct timespec ts;
  L_CLOCK_PrepTimeoutTicks(&ts, tMillis);
  return sWaitMany(pList, &ts);
}

TASK L_SEMA_GetWaitingTaskID(SEMA sSema) {
  if (!bValid(sSema)) return -lsSEMA_INVALID;
  SEMA_INFO& si = Table().Info[sSema];
  pthread_mutex_lock(&si.SemaMutex);
  TASK t;
  if (si.u8SemaState & SEMA_WAITING) {
    t = si.WaitingTaskID;
  } else {
    t = (si.u8SemaState & SEMA_DONE) ? -lsSEMA_DONE : -lsSEMA_PENDING;
  }
  pthread_mutex_unlock(&si.SemaMutex);
  return t;
}

void L_SEMA_Debug() {
  static const char* const s_pcState[4] = {"pending", "waiting", "done", "reset"};
  SEMA_TABLE& st = Table();
  log_me("semaphore information (%d total)", nsemas);
  for (SEMA s = 1; s <= nsemas; ++s) {
    SEMA_INFO& si = st.Info[s];
    const int nLockWord = si.SemaMutex.__data.__lock;
    U8 u8State;
    TASK t;
    U64 u64Fired;
    {
      L_SYNC_TIMED_LOCK lock(&si.SemaMutex, L_SYNC_DUMP_LOCK_MS);
      if (!lock.bHeld()) {
        log_me("  %02d %s: lock busy, not read mutex.lock %d", s, str_semaphores[s], nLockWord);
        continue;
      }
      u8State = si.u8SemaState;
      t = si.WaitingTaskID;
      u64Fired = si.u64FireTimestamp;
    }
    log_me("  %02d %s: %s task #%d (%s) fired at %lld mutex.lock %d", s, str_semaphores[s], s_pcState[u8State & 3], t,
           get_task_name(t), static_cast<long long>(u64Fired), nLockWord);
  }
}
[[maybe_unused]] const BOOLEAN g_bDumpAdded_l_sema = L_LOG_bAddDump(LOG_DUMP_SEMAPHORES, L_SEMA_Debug);

// Test support: every semaphore pending with no waiter, as at process start.
// Call only when no task runs.
void L_SEMA_vTestReset() {
  for (SEMA_INFO& si : Table().Info) {
    pthread_mutex_lock(&si.SemaMutex);
    si.u8SemaState = 0;
    si.WaitingTaskID = 0;
    si.u64FireTimestamp = 0;
    pthread_mutex_unlock(&si.SemaMutex);
  }
}
TEST_RESET(TEST_RESET_RUNTIME + 3, L_SEMA_vTestReset);
