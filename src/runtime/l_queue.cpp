// Queues. A ring is created from the generated dimensions on first use unless
// its owner defines it over a buffer of its own. Puts signal QNE every time
// (a semaphore carries no count) and QF on becoming full; gets signal QNF on
// leaving full and QE on becoming empty.
#include "l_queue.h"
#include "l_testreset.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>

#include "g_queues.h"
#include "g_semaphores.h"
#include "l_clock.h"
#include "l_log.h"
#include "l_sema.h"
#include "l_sync.h"

namespace {

struct QUEUE_INFO {
  QUEUE_PARAM QueueParam;
  U8* ptrQueueBase;
  U8* ptrQueueEnd;
  U32 QueueCount;
  U8* ptrQueuePut;
  U8* ptrQueueGet;
  U8* ptrQueueCreated;
  U32 sizQueueCreated;
  SEMA QueueSemas[4];
  pthread_mutex_t QueueMutex;
  pthread_cond_t QueueCond;
};

struct QUEUE_TABLE {
  QUEUE_INFO Info[nqueues + 1];
  QUEUE_TABLE() {
    pthread_mutexattr_t ma;
    pthread_mutexattr_init(&ma);
    pthread_mutexattr_settype(&ma, PTHREAD_MUTEX_RECURSIVE);
    for (QUEUE q = 0; q <= nqueues; ++q) {
      QUEUE_INFO& qi = Info[q];
      qi.QueueParam = q >= 1 ? QueueParams[q - 1] : QUEUE_PARAM{0, 0};
      qi.ptrQueueBase = qi.ptrQueueEnd = qi.ptrQueuePut = qi.ptrQueueGet = qi.ptrQueueCreated = nullptr;
      qi.QueueCount = 0;
      qi.sizQueueCreated = 0;
      for (auto& s : qi.QueueSemas) s = 0;
      pthread_mutex_init(&qi.QueueMutex, &ma);
      L_SYNC_vInitCond(&qi.QueueCond);
    }
    pthread_mutexattr_destroy(&ma);
  }
};

QUEUE_TABLE& Table() {
  static QUEUE_TABLE s_Table;
  return s_Table;
}

bool bValid(QUEUE q) { return q >= 1 && q <= nqueues; }

void vSignal(const QUEUE_INFO& qi, QUEUE_CONDITION e) {
  if (qi.QueueSemas[e] != 0) (void)L_SEMA_Signal(qi.QueueSemas[e]);
}

// Creates the ring from the queue's dimensions when nobody defined it yet.
bool bEnsureRing(QUEUE_INFO& qi) {
  if (qi.ptrQueueBase != nullptr) return true;
  const U32 u32Size = qi.QueueParam.QParamWidth * qi.QueueParam.QParamDepth;
  auto* p = static_cast<U8*>(calloc(1, u32Size == 0 ? 1 : u32Size));
  if (p == nullptr) return false;
  qi.ptrQueueCreated = p;
  qi.sizQueueCreated = u32Size;
  qi.ptrQueueBase = qi.ptrQueuePut = qi.ptrQueueGet = p;
  qi.ptrQueueEnd = p + u32Size;
  qi.QueueCount = 0;
  return true;
}

ERC ercPutLocked(QUEUE_INFO& qi, const void* pv) {
  if (!bEnsureRing(qi)) return -lsQUEUE_NO_MEMORY;
  if (qi.QueueCount >= qi.QueueParam.QParamDepth) return -lsQUEUE_FULL;
  memcpy(qi.ptrQueuePut, pv, qi.QueueParam.QParamWidth);
  qi.ptrQueuePut += qi.QueueParam.QParamWidth;
  if (qi.ptrQueuePut >= qi.ptrQueueEnd) qi.ptrQueuePut = qi.ptrQueueBase;
  ++qi.QueueCount;
  vSignal(qi, QNE);
  if (qi.QueueCount == qi.QueueParam.QParamDepth) vSignal(qi, QF);
  pthread_cond_broadcast(&qi.QueueCond);
  return lsSUCCESS;
}

ERC ercGetLocked(QUEUE_INFO& qi, void* pv) {
  if (!bEnsureRing(qi)) return -lsQUEUE_NO_MEMORY;
  if (qi.QueueCount == 0) return -lsQUEUE_EMPTY;
  const bool bWasFull = qi.QueueCount == qi.QueueParam.QParamDepth;
  memcpy(pv, qi.ptrQueueGet, qi.QueueParam.QParamWidth);
  qi.ptrQueueGet += qi.QueueParam.QParamWidth;
  if (qi.ptrQueueGet >= qi.ptrQueueEnd) qi.ptrQueueGet = qi.ptrQueueBase;
  --qi.QueueCount;
  if (bWasFull) vSignal(qi, QNF);
  if (qi.QueueCount == 0) vSignal(qi, QE);
  pthread_cond_broadcast(&qi.QueueCond);
  return lsSUCCESS;
}

template <typename F>
ERC ercWaitFor(QUEUE sQueue, const struct timespec* pDeadline, F fnTry, ERC ercRefused) {
  if (!bValid(sQueue)) return -lsQUEUE_INVALID;
  QUEUE_INFO& qi = Table().Info[sQueue];
  L_SYNC_LOCK lock(&qi.QueueMutex);
  for (;;) {
    const ERC erc = fnTry(qi);
    if (erc != ercRefused) return erc;
    if (!L_SYNC_bWait(&qi.QueueCond, &qi.QueueMutex, pDeadline)) return fnTry(qi);
  }
}

ERC ercPutWait(QUEUE q, const void* pv, const struct timespec* pDeadline) {
  return ercWaitFor(q, pDeadline, [pv](QUEUE_INFO& qi) { return ercPutLocked(qi, pv); }, -lsQUEUE_FULL);
}

ERC ercGetWait(QUEUE q, void* pv, const struct timespec* pDeadline) {
  return ercWaitFor(q, pDeadline, [pv](QUEUE_INFO& qi) { return ercGetLocked(qi, pv); }, -lsQUEUE_EMPTY);
}

}  // namespace

ERC L_QUEUE_Define(QUEUE sQueue, U32 u32Width, U32 u32Depth, U8* pu8Buffer, U32 u32Count) {
  if (!bValid(sQueue)) return -lsQUEUE_INVALID;
  QUEUE_INFO& qi = Table().Info[sQueue];
  L_SYNC_LOCK lock(&qi.QueueMutex);
  free(qi.ptrQueueCreated);
  qi.ptrQueueCreated = nullptr;
  qi.sizQueueCreated = 0;
  qi.ptrQueueBase = nullptr;
  qi.QueueParam = {u32Width, u32Depth};
  if (pu8Buffer != nullptr) {
    if (u32Count > u32Depth) u32Count = u32Depth;
    qi.ptrQueueBase = qi.ptrQueueGet = pu8Buffer;
    qi.ptrQueueEnd = pu8Buffer + u32Width * u32Depth;
    qi.QueueCount = u32Count;
    qi.ptrQueuePut = pu8Buffer + u32Width * u32Count;
    if (qi.ptrQueuePut >= qi.ptrQueueEnd) qi.ptrQueuePut = qi.ptrQueueBase;
    return lsSUCCESS;
  }
  return bEnsureRing(qi) ? lsSUCCESS : -lsQUEUE_NO_MEMORY;
}

ERC L_QUEUE_DefineSema(QUEUE sQueue, SEMA sSema, QUEUE_CONDITION eCondition) {
  if (!bValid(sQueue)) return -lsQUEUE_INVALID;
  if (static_cast<U32>(eCondition) > QE) return -lsQCOND_INVALID;
  if (sSema < 0 || sSema > nsemas) return -lsSEMA_INVALID;
  QUEUE_INFO& qi = Table().Info[sQueue];
  L_SYNC_LOCK lock(&qi.QueueMutex);
  qi.QueueSemas[eCondition] = sSema;
  return lsSUCCESS;
}

ERC L_QUEUE_Put(QUEUE sQueue, const void* pvElement) {
  if (!bValid(sQueue)) return -lsQUEUE_INVALID;
  QUEUE_INFO& qi = Table().Info[sQueue];
  L_SYNC_LOCK lock(&qi.QueueMutex);
  return ercPutLocked(qi, pvElement);
}

ERC L_QUEUE_Get(QUEUE sQueue, void* pvElement) {
  if (!bValid(sQueue)) return -lsQUEUE_INVALID;
  QUEUE_INFO& qi = Table().Info[sQueue];
  L_SYNC_LOCK lock(&qi.QueueMutex);
  return ercGetLocked(qi, pvElement);
}

ERC L_QUEUE_PutWait(QUEUE sQueue, const void* pvElement) { return ercPutWait(sQueue, pvElement, nullptr); }
ERC L_QUEUE_GetWait(QUEUE sQueue, void* pvElement) { return ercGetWait(sQueue, pvElement, nullptr); }

ERC L_QUEUE_PutWaitTicks(QUEUE sQueue, const void* pvElement, TICKS tMillis) {
  struct timespec ts;
  L_CLOCK_PrepTimeoutTicks(&ts, tMillis);
  return ercPutWait(sQueue, pvElement, &ts);
}

ERC L_QUEUE_PutWaitSeconds(QUEUE sQueue, const void* pvElement, U32 u32Seconds) {
  struct timespec ts;
  L_CLOCK_PrepTimeoutSeconds(&ts, u32Seconds);
  return ercPutWait(sQueue, pvElement, &ts);
}

ERC L_QUEUE_GetWaitTicks(QUEUE sQueue, void* pvElement, TICKS tMillis) {
  struct timespec ts;
  L_CLOCK_PrepTimeoutTicks(&ts, tMillis);
  return ercGetWait(sQueue, pvElement, &ts);
}

ERC L_QUEUE_GetWaitSeconds(QUEUE sQueue, void* pvElement, U32 u32Seconds) {
  struct timespec ts;
  L_CLOCK_PrepTimeoutSeconds(&ts, u32Seconds);
  return ercGetWait(sQueue, pvElement, &ts);
}

S32 L_QUEUE_Inquire(QUEUE sQueue) {
  if (!bValid(sQueue)) return -lsQUEUE_INVALID;
  QUEUE_INFO& qi = Table().Info[sQueue];
  L_SYNC_LOCK lock(&qi.QueueMutex);
  return static_cast<S32>(qi.QueueCount);
}

ERC L_QUEUE_Purge(QUEUE sQueue) {
  if (!bValid(sQueue)) return -lsQUEUE_INVALID;
  QUEUE_INFO& qi = Table().Info[sQueue];
  L_SYNC_LOCK lock(&qi.QueueMutex);
  if (qi.QueueCount == 0) return lsSUCCESS;
  const bool bWasFull = qi.QueueCount == qi.QueueParam.QParamDepth;
  qi.ptrQueueGet = qi.ptrQueuePut;
  qi.QueueCount = 0;
  if (bWasFull) vSignal(qi, QNF);
  vSignal(qi, QE);
  pthread_cond_broadcast(&qi.QueueCond);
  return lsSUCCESS;
}

void L_QUEUE_Debug() {
  QUEUE_TABLE& qt = Table();
  log_me("queue information (%d total)", nqueues);
  for (QUEUE q = 1; q <= nqueues; ++q) {
    QUEUE_INFO& qi = qt.Info[q];
    const int nLockWord = qi.QueueMutex.__data.__lock;
    QUEUE_PARAM param;
    U32 u32Count;
    SEMA aSemas[4];
    {
      L_SYNC_TIMED_LOCK lock(&qi.QueueMutex, L_SYNC_DUMP_LOCK_MS);
      if (!lock.bHeld()) {
        log_me("  %02d %s: lock busy, not read mutex.lock %d", q, str_queues[q], nLockWord);
        continue;
      }
      param = qi.QueueParam;
      u32Count = qi.QueueCount;
      for (int i = 0; i < 4; ++i) aSemas[i] = qi.QueueSemas[i];
    }
    log_me("  %02d %s: width %d depth %d count %d QNE %d QNF %d QF %d QE %d mutex.lock %d", q, str_queues[q],
           param.QParamWidth, param.QParamDepth, u32Count, aSemas[QNE], aSemas[QNF], aSemas[QF], aSemas[QE], nLockWord);
  }
}
[[maybe_unused]] const BOOLEAN g_bDumpAdded_l_queue = L_LOG_bAddDump(LOG_DUMP_QUEUES, L_QUEUE_Debug);

// Test support: every queue back to its generated dimensions, empty, unbound
// and without a ring (one defined over a caller's buffer is forgotten).
void L_QUEUE_vTestReset() {
  QUEUE_TABLE& qt = Table();
  for (QUEUE q = 1; q <= nqueues; ++q) {
    QUEUE_INFO& qi = qt.Info[q];
    L_SYNC_LOCK lock(&qi.QueueMutex);
    free(qi.ptrQueueCreated);
    qi.QueueParam = QueueParams[q - 1];
    qi.ptrQueueBase = qi.ptrQueueEnd = qi.ptrQueuePut = qi.ptrQueueGet = qi.ptrQueueCreated = nullptr;
    qi.QueueCount = 0;
    qi.sizQueueCreated = 0;
    for (auto& s : qi.QueueSemas) s = 0;
  }
}
TEST_RESET(TEST_RESET_RUNTIME + 5, L_QUEUE_vTestReset);
