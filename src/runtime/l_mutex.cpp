// Numbered resources. Ownership is by task number, so a holder may lock again
// (the nesting is counted) and every thread outside the task table counts as
// task 70. Under each resource lies a plain, non-recursive Linux mutex.
#include "l_mutex.h"
#include "l_testreset.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>

#include "g_mutexes.h"
#include "g_tasks.h"
#include "l_log.h"
#include "l_sync.h"
#include "l_task.h"
#include "l_utils.h"

namespace {

// Owner and nesting are written only by the holder, and read by the object
// dump without taking the resource itself (which would stall the dump on
// every held resource and stall the holders behind the dump). They are
// relaxed: a thread only ever finds its own task or thread there when it
// wrote it itself, and the lock beneath orders everything else.
struct MUTEX_INFO {
  std::atomic<TASK> OwningTaskID;
  std::atomic<U32> NestLevel;
  // The thread that took the lock: a task ended from outside no longer finds
  // itself in the task table, yet its unwinding guards must still unlock.
  std::atomic<pthread_t> OwnerThread;
  pthread_mutex_t MutexStruct;
};

struct MUTEX_TABLE {
  MUTEX_INFO Info[nres + 1];
  MUTEX_TABLE() {
    for (auto& mi : Info) {
      mi.OwningTaskID = 0;
      mi.NestLevel = 0;
      mi.OwnerThread = pthread_t{};
      pthread_mutex_init(&mi.MutexStruct, nullptr);
    }
  }
};

MUTEX_TABLE& Table() {
  static MUTEX_TABLE s_Table;
  return s_Table;
}

bool bValid(MUTEX m) { return m >= 1 && m <= nres; }

enum class LOCK_MODE { Wait, Try, Timed };

ERC ercLock(MUTEX sMutex, LOCK_MODE eMode, TICKS tMillis) {
  if (!bValid(sMutex)) return -lsMUTEX_INVALID;
  MUTEX_INFO& mi = Table().Info[sMutex];
  const TASK t = L_TASK_GetID(0);
  if (mi.OwningTaskID.load(std::memory_order_relaxed) == t) {
    mi.NestLevel.store(mi.NestLevel.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return -lsMUTEX_NESTED;
  }
  int rc;
  switch (eMode) {
    case LOCK_MODE::Wait:
      rc = pthread_mutex_lock(&mi.MutexStruct);
      break;
    case LOCK_MODE::Try:
      rc = pthread_mutex_trylock(&mi.MutexStruct);
      break;
    default:
      rc = L_SYNC_bLockWithin(&mi.MutexStruct, tMillis) ? 0 : ETIMEDOUT;
      break;
  }
  if (rc != 0) return -lsMUTEX_BUSY;
  mi.OwnerThread.store(pthread_self(), std::memory_order_relaxed);
  mi.OwningTaskID.store(t, std::memory_order_relaxed);
  mi.NestLevel.store(1, std::memory_order_relaxed);
  return lsSUCCESS;
}

}  // namespace

ERC L_MUTEX_LockWait(MUTEX sMutex) { return ercLock(sMutex, LOCK_MODE::Wait, 0); }
ERC L_MUTEX_Lock(MUTEX sMutex) { return ercLock(sMutex, LOCK_MODE::Try, 0); }
ERC L_MUTEX_LockTime(MUTEX sMutex, TICKS tMillis) { return ercLock(sMutex, LOCK_MODE::Timed, tMillis); }

ERC L_MUTEX_Unlock(MUTEX sMutex) {
  if (!bValid(sMutex)) return -lsMUTEX_INVALID;
  MUTEX_INFO& mi = Table().Info[sMutex];
  if (mi.OwningTaskID.load(std::memory_order_relaxed) != L_TASK_GetID(0) &&
      !pthread_equal(mi.OwnerThread.load(std::memory_order_relaxed), pthread_self())) {
    return -lsMUTEX_BUSY;
  }
  const U32 u32Nest = mi.NestLevel.load(std::memory_order_relaxed) - 1;
  mi.NestLevel.store(u32Nest, std::memory_order_relaxed);
  if (u32Nest > 0) return -lsMUTEX_NESTED;
  mi.OwningTaskID.store(0, std::memory_order_relaxed);
  pthread_mutex_unlock(&mi.MutexStruct);
  return lsSUCCESS;
}

TASK L_MUTEX_GetOwnerTaskID(MUTEX sMutex) {
  if (!bValid(sMutex)) return -lsMUTEX_INVALID;
  return Table().Info[sMutex].OwningTaskID;
}

void L_MUTEX_Debug() {
  MUTEX_TABLE& mt = Table();
  log_me("mutex information (%d total)", nres);
  for (MUTEX m = 1; m <= nres; ++m) {
    const MUTEX_INFO& mi = mt.Info[m];
    const TASK t = mi.OwningTaskID.load();
    log_me("  %02d %s: task #%d (%s) nest %d mutex.lock %d", m, str_mutexes[m], t, get_task_name(t),
           static_cast<int>(mi.NestLevel.load(std::memory_order_relaxed)), mi.MutexStruct.__data.__lock);
  }
}
[[maybe_unused]] const BOOLEAN g_bDumpAdded_l_mutex = L_LOG_bAddDump(LOG_DUMP_MUTEXES, L_MUTEX_Debug);

BOOLEAN MUTEX_bLock(const MUTEX* pMutex) { return L_MUTEX_LockWait(*pMutex) == lsSUCCESS ? TRUE : FALSE; }
BOOLEAN MUTEX_bLockHeld(const MUTEX* pMutex) { return L_MUTEX_bHeld(L_MUTEX_LockWait(*pMutex)); }
BOOLEAN MUTEX_bUnlock(const MUTEX* pMutex) { return L_MUTEX_Unlock(*pMutex) == lsSUCCESS ? TRUE : FALSE; }
BOOLEAN MUTEX_bTryLock(const MUTEX* pMutex) { return L_MUTEX_Lock(*pMutex) != -lsMUTEX_BUSY ? TRUE : FALSE; }
BOOLEAN MUTEX_bInit(MUTEX*) { return TRUE; }
BOOLEAN MUTEX_bDestroy(MUTEX*) { return TRUE; }

// Test support: every resource free. A lock left by a task that was ended is
// made anew. Call only when no task runs.
void L_MUTEX_vTestReset() {
  for (MUTEX_INFO& mi : Table().Info) {
    if (mi.OwningTaskID.load() != 0) {
      pthread_mutex_destroy(&mi.MutexStruct);
      pthread_mutex_init(&mi.MutexStruct, nullptr);
    }
    mi.OwningTaskID = 0;
    mi.NestLevel = 0;
  }
}
TEST_RESET(TEST_RESET_LOCKS, L_MUTEX_vTestReset);
