// Memory maps. Free blocks are bits of an atomic bitmap, so allocation (the
// first free block in block order) and free are lock-free; the map's lock and
// condition serve only tasks that wait for a block. A waiter registers before
// it looks once more, and a free that sees a waiter signals under the lock, so
// no wake-up is lost; one waiter is woken per freed block.
#include "l_mem.h"
#include "l_testreset.h"

#include <pthread.h>

#include <atomic>
#include <cstdlib>

#include "g_tasks.h"
#include "l_clock.h"
#include "l_log.h"
#include "l_sync.h"
#include "l_task.h"

namespace {

struct MAP_PARAM {
  U32 MParamBlockSize;
  U32 MParamBlockMax;
};

struct BLOCK_CTRL_INFO {
  TASK BlockOwner;
};

struct MAP_INFO {
  MAP_PARAM MapParam;
  BLOCK_CTRL_INFO* MapCtrlArray;
  U8* MapBlockArray;
  std::atomic<U64>* pFreeBits;  // bit set = block free
  U32 u32Words;
  std::atomic<S32> s32Waiters;
  pthread_mutex_t MapMutex;
  pthread_condattr_t MapCondAttr;
  pthread_cond_t MapCond;
};

struct MAP_TABLE {
  MAP_INFO Info[dnmaps + 1];
  pthread_mutex_t CreateLock;
  MAP_TABLE() {
    pthread_mutexattr_t ma;
    pthread_mutexattr_init(&ma);
    pthread_mutexattr_settype(&ma, PTHREAD_MUTEX_RECURSIVE);
    for (auto& mi : Info) {
      mi.MapParam = {0, 0};
      mi.MapCtrlArray = nullptr;
      mi.MapBlockArray = nullptr;
      mi.pFreeBits = nullptr;
      mi.u32Words = 0;
      mi.s32Waiters = 0;
      pthread_mutex_init(&mi.MapMutex, &ma);
      pthread_condattr_init(&mi.MapCondAttr);
      pthread_condattr_setclock(&mi.MapCondAttr, CLOCK_MONOTONIC);
      pthread_cond_init(&mi.MapCond, &mi.MapCondAttr);
    }
    pthread_mutexattr_destroy(&ma);
    pthread_mutex_init(&CreateLock, nullptr);
  }
};

MAP_TABLE& Table() {
  static MAP_TABLE s_Table;
  return s_Table;
}

MAP_INFO* pMap(MAP m) {
  if (m < 1 || m > dnmaps) return nullptr;
  MAP_INFO* p = &Table().Info[m];
  return p->MapParam.MParamBlockMax == 0 ? nullptr : p;
}

void* pvTryAllocate(MAP_INFO& mi) {
  for (U32 w = 0; w < mi.u32Words; ++w) {
    U64 u64Bits = mi.pFreeBits[w].load(std::memory_order_relaxed);
    while (u64Bits != 0) {
      const U64 u64Lowest = u64Bits & (~u64Bits + 1);
      if (mi.pFreeBits[w].compare_exchange_weak(u64Bits, u64Bits & ~u64Lowest, std::memory_order_acquire)) {
        const U32 u32Index = w * 64u + static_cast<U32>(__builtin_ctzll(u64Lowest));
        mi.MapCtrlArray[u32Index].BlockOwner = L_TASK_GetID(0);
        return mi.MapBlockArray + static_cast<size_t>(u32Index) * mi.MapParam.MParamBlockSize;
      }
    }
  }
  return nullptr;
}

void* pvAllocateWaiting(MAP sMap, const struct timespec* pDeadline) {
  MAP_INFO* pmi = pMap(sMap);
  if (pmi == nullptr) return nullptr;
  if (void* pv = pvTryAllocate(*pmi)) return pv;
  L_SYNC_LOCK lock(&pmi->MapMutex);
  pmi->s32Waiters.fetch_add(1);
  void* pv = nullptr;
  L_TASK_Deactivate();
  for (;;) {
    pv = pvTryAllocate(*pmi);
    if (pv != nullptr) break;
    if (!L_SYNC_bWait(&pmi->MapCond, &pmi->MapMutex, pDeadline)) {
      pv = pvTryAllocate(*pmi);
      break;
    }
  }
  L_TASK_Activate();
  pmi->s32Waiters.fetch_sub(1);
  return pv;
}

}  // namespace

MAP L_MEM_Create(U8* pu8Body, U32 u32BlockSize, U32 u32BlockCount) {
  if (pu8Body == nullptr || u32BlockSize == 0 || u32BlockCount == 0) return -lsMAP_INVALID;
  MAP_TABLE& mt = Table();
  L_SYNC_LOCK lock(&mt.CreateLock);
  for (MAP m = 1; m <= dnmaps; ++m) {
    MAP_INFO& mi = mt.Info[m];
    if (mi.MapParam.MParamBlockMax != 0) continue;
    mi.u32Words = (u32BlockCount + 63u) / 64u;
    mi.MapCtrlArray = static_cast<BLOCK_CTRL_INFO*>(calloc(u32BlockCount, sizeof(BLOCK_CTRL_INFO)));
    mi.pFreeBits = new (std::nothrow) std::atomic<U64>[mi.u32Words];
    if (mi.MapCtrlArray == nullptr || mi.pFreeBits == nullptr) {
      free(mi.MapCtrlArray);
      delete[] mi.pFreeBits;
      mi.MapCtrlArray = nullptr;
      mi.pFreeBits = nullptr;
      return -lsMAP_NO_MEMORY;
    }
    for (U32 w = 0; w < mi.u32Words; ++w) {
      const U32 u32Left = u32BlockCount - w * 64u;
      mi.pFreeBits[w] = u32Left >= 64u ? ~0ull : ((1ull << u32Left) - 1u);
    }
    mi.MapBlockArray = pu8Body;
    mi.MapParam = {u32BlockSize, u32BlockCount};
    return m;
  }
  return -lsMAP_NONE_AVAIL;
}

void* L_MEM_Allocate(MAP sMap) {
  MAP_INFO* pmi = pMap(sMap);
  return pmi == nullptr ? nullptr : pvTryAllocate(*pmi);
}

void* L_MEM_AllocateWait(MAP sMap) { return pvAllocateWaiting(sMap, nullptr); }

void* L_MEM_AllocateWaitTicks(MAP sMap, TICKS tMillis) {
  struct timespec ts;
  L_CLOCK_PrepTimeoutTicks(&ts, tMillis);
  return pvAllocateWaiting(sMap, &ts);
}

void* L_MEM_AllocateWaitSeconds(MAP sMap, U32 u32Seconds) {
  struct timespec ts;
  L_CLOCK_PrepTimeoutSeconds(&ts, u32Seconds);
  return pvAllocateWaiting(sMap, &ts);
}

ERC L_MEM_Free(MAP sMap, void* pvBlock) {
  MAP_INFO* pmi = pMap(sMap);
  if (pmi == nullptr) return -lsMAP_INVALID;
  const U8* pu8 = static_cast<const U8*>(pvBlock);
  if (pu8 < pmi->MapBlockArray) return -lsMAP_CROSSED;
  const size_t offset = static_cast<size_t>(pu8 - pmi->MapBlockArray);
  const U32 u32Size = pmi->MapParam.MParamBlockSize;
  if (offset >= static_cast<size_t>(u32Size) * pmi->MapParam.MParamBlockMax) return -lsMAP_CROSSED;
  const U32 u32Index = static_cast<U32>(offset) / u32Size;
  if (static_cast<size_t>(u32Index) * u32Size != offset) return -lsMAP_CROSSED;
  const U64 u64Bit = 1ull << (u32Index % 64u);
  pmi->MapCtrlArray[u32Index].BlockOwner = 0;
  const U64 u64Old = pmi->pFreeBits[u32Index / 64u].fetch_or(u64Bit);
  if (u64Old & u64Bit) {
    // Freed twice: the block was free already; nothing changes.
    return -lsMAP_CROSSED;
  }
  if (pmi->s32Waiters.load() > 0) {
    L_SYNC_LOCK lock(&pmi->MapMutex);
    pthread_cond_signal(&pmi->MapCond);
  }
  return lsSUCCESS;
}

S32 L_MEM_GetBlockSize(MAP sMap) {
  MAP_INFO* pmi = pMap(sMap);
  return pmi == nullptr ? -lsMAP_INVALID : static_cast<S32>(pmi->MapParam.MParamBlockSize);
}

S32 L_MEM_s32Available(MAP sMap) {
  MAP_INFO* pmi = pMap(sMap);
  if (pmi == nullptr) return -lsMAP_INVALID;
  S32 n = 0;
  for (U32 w = 0; w < pmi->u32Words; ++w) n += __builtin_popcountll(pmi->pFreeBits[w].load());
  return n;
}

S32 L_MEM_s32Waiting(MAP sMap) {
  MAP_INFO* pmi = pMap(sMap);
  return pmi == nullptr ? -lsMAP_INVALID : pmi->s32Waiters.load();
}

void L_MEM_Debug() {
  MAP_TABLE& mt = Table();
  log_me("memory block information (%d static %d dynamic)", 0, dnmaps);
  for (MAP m = 1; m <= dnmaps; ++m) {
    MAP_INFO& mi = mt.Info[m];
    if (mi.MapParam.MParamBlockMax == 0) continue;
    log_me("  %02d %s: available %d size %d max %d mutex.lock %d", m, "", L_MEM_s32Available(m),
           mi.MapParam.MParamBlockSize, mi.MapParam.MParamBlockMax, mi.MapMutex.__data.__lock);
    for (U32 i = 0; i < mi.MapParam.MParamBlockMax; ++i) {
      const TASK t = mi.MapCtrlArray[i].BlockOwner;
      if (t != 0) log_me("    blk #%d owned by task #%d (%s)", i, t, str_tasks[t]);
    }
  }
}

// Test support: every block of every map free again. Call only when no task
// runs and no test still holds a block.
void L_MEM_vTestReset() {
  for (MAP m = 1; m <= dnmaps; ++m) {
    MAP_INFO* pmi = pMap(m);
    if (pmi == nullptr) continue;
    const U32 u32Count = pmi->MapParam.MParamBlockMax;
    for (U32 i = 0; i < u32Count; ++i) pmi->MapCtrlArray[i].BlockOwner = 0;
    for (U32 w = 0; w < pmi->u32Words; ++w) {
      const U32 u32Left = u32Count - w * 64u;
      pmi->pFreeBits[w] = u32Left >= 64u ? ~0ull : ((1ull << u32Left) - 1u);
    }
  }
}
