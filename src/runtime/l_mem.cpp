// Memory maps: fixed-size block allocators with per-block owner records, the
// kernel layer under the block pools.
//
// A free block lies either on its map's shared stack or in the small cache
// that each thread keeps per map. A thread allocates from and frees to its own
// cache with plain loads and stores, without a locked instruction; a cache that
// runs empty or full trades half its depth with the shared stack under the
// map's lock, and a thread that ends gives its caches back.
//
// Cached blocks are never out of reach. A thread that finds the shared stack
// empty collects every cached block of the map before it falls back to another
// map or waits: it freezes the caches, runs membarrier() so that each owner has
// either published its last cache operation or will see the freeze, waits for
// owners still inside an operation, and moves their blocks to the shared
// stack. A free into a cache that then sees a waiter hands the cache to the
// shared stack and wakes the waiter, so nobody sleeps while a block sits in a
// cache. Where membarrier() is missing every operation uses the shared stacks.
//
// Owner records say 0 for a free block, else the allocating task; a free of a
// block whose record says 0 is refused (-25). Two threads freeing one block at
// the same instant are not told apart: that would cost a locked instruction on
// every free.
#include "l_mem.h"
#include "l_testreset.h"

#include <linux/membarrier.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

#include "l_clock.h"
#include "l_log.h"
#include "l_sync.h"
#include "l_task.h"
#include "l_utils.h"

namespace {

constexpr U32 MAX_CACHES = 128;  // threads with block caches; any further thread uses the shared stacks
constexpr U32 CACHE_DEPTH = 16;  // blocks a thread keeps of one map at most

struct MAP_PARAM {
  U32 MParamBlockSize;
  U32 MParamBlockMax;
};

struct BLOCK_CTRL_INFO {
  std::atomic<TASK> BlockOwner;  // 0 = free
};

// One thread's cache of one map. Outside the map's lock only the owner
// touches the blocks, and only between raising and clearing u32Busy; a
// collector raises u32Frozen to keep the owner out.
struct alignas(256) MAP_CACHE {  // a power of two: found with a shift
  std::atomic<U32> u32Busy;
  std::atomic<U32> u32Frozen;
  std::atomic<U32> u32Count;
  U8* apu8Blocks[CACHE_DEPTH];
  U32 au32Index[CACHE_DEPTH];  // the block numbers, kept to spare the division
};

struct BLOCK_CACHE {  // aligned as its map caches
  std::atomic<bool> bInUse;
  TASK sTask;  // the owning thread's task, for the owner records
  MAP_CACHE aMap[dnmaps + 1];
};

// A map's table entry. The entries are static and constant-initialised, so a
// map is found from its number without a load; bCreated is set last.
struct alignas(256) MAP_INFO {
  std::atomic<bool> bCreated{false};
  MAP_PARAM MapParam{0, 0};
  BLOCK_CTRL_INFO* MapCtrlArray = nullptr;
  U8* MapBlockArray = nullptr;
  U64 u64Reciprocal = 0;  // block number = offset * u64Reciprocal >> u32Shift
  U32 u32Shift = 0;
  U32 u32CacheLimit = 0;  // blocks a thread may cache; 0 = not cached
  U32* pu32Stack = nullptr;  // free block numbers, under MapMutex
  U32 u32StackTop = 0;       // under MapMutex
  std::atomic<S32> s32Waiters{0};
  pthread_mutex_t MapMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
  pthread_cond_t MapCond = PTHREAD_COND_INITIALIZER;  // set to the monotonic clock at creation
};

MAP_INFO s_aMaps[dnmaps + 1];
pthread_mutex_t s_CreateLock = PTHREAD_MUTEX_INITIALIZER;
BLOCK_CACHE s_aCaches[MAX_CACHES];
bool s_bCaching = false;  // set once, before the first map exists
pthread_key_t s_CacheKey;
std::once_flag s_CachingOnce;

thread_local BLOCK_CACHE* t_pCache = nullptr;
thread_local bool t_bCacheClaimed = false;  // a cache was claimed, or none is to be had

MAP_INFO* pMap(MAP m) {
  if (m < 1 || m > dnmaps) return nullptr;
  MAP_INFO* p = &s_aMaps[m];
  return p->bCreated.load(std::memory_order_acquire) ? p : nullptr;
}

// The entry of a map that may not exist, for the hot paths: a map not created
// has no blocks, so no cache holds one of it, and its zero block count
// refuses every address.
MAP_INFO* pMapEntry(MAP m) { return (m < 1 || m > dnmaps) ? nullptr : &s_aMaps[m]; }

// Division by the block size as a multiplication (Granlund and Montgomery):
// with offsets below 2^N and 2^(L-1) < size <= 2^L, ceil(2^(N+L) / size)
// divides exactly. Every free runs it; a divide costs several times more.
void vSetReciprocal(MAP_INFO& mi, U32 u32BlockSize, U32 u32BlockCount) {
  const U64 u64Bytes = static_cast<U64>(u32BlockSize) * u32BlockCount;
  U32 n = 1;
  while ((1ull << n) < u64Bytes) ++n;
  U32 l = 0;
  while ((1ull << l) < u32BlockSize) ++l;
  mi.u32Shift = n + l;
  mi.u64Reciprocal = ((1ull << mi.u32Shift) + u32BlockSize - 1) / u32BlockSize;
}

U32 u32IndexOf(const MAP_INFO& mi, const U8* pu8) {
  return static_cast<U32>(static_cast<U64>(pu8 - mi.MapBlockArray) * mi.u64Reciprocal >> mi.u32Shift);
}

U8* pu8Block(const MAP_INFO& mi, U32 u32Index) {
  return mi.MapBlockArray + static_cast<size_t>(u32Index) * mi.MapParam.MParamBlockSize;
}

void* pvHandOut(MAP_INFO& mi, U32 u32Index) {
  mi.MapCtrlArray[u32Index].BlockOwner.store(L_TASK_GetID(0), std::memory_order_relaxed);
  return pu8Block(mi, u32Index);
}

// Wakes one waiter per block put on the shared stack. Under MapMutex.
void vWakeWaiters(MAP_INFO& mi, U32 u32Blocks) {
  const S32 s32Waiting = mi.s32Waiters.load(std::memory_order_relaxed);
  for (S32 i = 0; i < s32Waiting && i < static_cast<S32>(u32Blocks); ++i) pthread_cond_signal(&mi.MapCond);
}

// Moves the blocks of a cache above u32Keep to the shared stack; the count
// moved. Under MapMutex, which keeps the map's collectors away, so the owner
// may call it without raising u32Busy.
U32 u32Spill(MAP_INFO& mi, MAP_CACHE& mc, U32 u32Keep) {
  U32 n = mc.u32Count.load(std::memory_order_relaxed);
  U32 u32Moved = 0;
  for (; n > u32Keep; --n, ++u32Moved) mi.pu32Stack[mi.u32StackTop++] = mc.au32Index[n - 1];
  mc.u32Count.store(n, std::memory_order_relaxed);
  return u32Moved;
}

// The owner's own operations on its cache outside the map's lock. Raising
// u32Busy before looking at u32Frozen is what a collector relies on; the
// processor may still make the store visible late, which the collector's
// membarrier() covers, so the compiler only must keep the order.
[[gnu::always_inline]] inline bool bEnter(MAP_CACHE& mc) {
  mc.u32Busy.store(1, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (mc.u32Frozen.load(std::memory_order_acquire) == 0) return true;
  mc.u32Busy.store(0, std::memory_order_release);
  return false;
}

[[gnu::always_inline]] inline void vLeave(MAP_CACHE& mc) { mc.u32Busy.store(0, std::memory_order_release); }

// The newest block of the caller's cache; FALSE when it is empty or frozen.
[[gnu::always_inline]] inline bool bCachePop(MAP_CACHE& mc, U8** ppu8, U32* pu32Index) {
  if (!bEnter(mc)) return false;
  const U32 n = mc.u32Count.load(std::memory_order_relaxed);
  if (n != 0) {
    *ppu8 = mc.apu8Blocks[n - 1];
    *pu32Index = mc.au32Index[n - 1];
    mc.u32Count.store(n - 1, std::memory_order_relaxed);
  }
  vLeave(mc);
  return n != 0;
}

enum class CACHE_PUSH { Kept, Full, Frozen };

[[gnu::always_inline]] inline CACHE_PUSH eCachePush(MAP_CACHE& mc, U8* pu8, U32 u32Index, U32 u32Limit) {
  if (!bEnter(mc)) return CACHE_PUSH::Frozen;
  const U32 n = mc.u32Count.load(std::memory_order_relaxed);
  const bool bRoom = n < u32Limit;
  if (bRoom) {
    mc.apu8Blocks[n] = pu8;
    mc.au32Index[n] = u32Index;
    mc.u32Count.store(n + 1, std::memory_order_relaxed);
  }
  vLeave(mc);
  return bRoom ? CACHE_PUSH::Kept : CACHE_PUSH::Full;
}

// Gathers every cached block of the map onto the shared stack. Under
// MapMutex, so collectors of one map run one at a time.
void vCollect(MAP m, MAP_INFO& mi) {
  if (!s_bCaching || mi.u32CacheLimit == 0) return;
  int nOldCancel;
  pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &nOldCancel);
  for (BLOCK_CACHE& c : s_aCaches) c.aMap[m].u32Frozen.store(1, std::memory_order_relaxed);
  (void)syscall(__NR_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
  for (BLOCK_CACHE& c : s_aCaches) {
    MAP_CACHE& mc = c.aMap[m];
    // An owner inside an operation leaves it within a few instructions,
    // unless it was preempted there: then give it the processor.
    for (U32 u32Spin = 0; mc.u32Busy.load(std::memory_order_acquire) != 0; ++u32Spin) {
      if (u32Spin < 100) {
        sched_yield();
      } else {
        const struct timespec ts = {0, 100000};
        nanosleep(&ts, nullptr);
      }
    }
    (void)u32Spill(mi, mc, 0);
    mc.u32Frozen.store(0, std::memory_order_release);
  }
  pthread_setcancelstate(nOldCancel, nullptr);
}

// A thread that ends gives its cached blocks back.
void vReleaseCache(void* pv) {
  auto* pc = static_cast<BLOCK_CACHE*>(pv);
  for (MAP m = 1; m <= dnmaps; ++m) {
    MAP_INFO* pmi = pMap(m);
    if (pmi == nullptr) continue;
    L_SYNC_LOCK lock(&pmi->MapMutex);
    vWakeWaiters(*pmi, u32Spill(*pmi, pc->aMap[m], 0));
  }
  t_pCache = nullptr;
  t_bCacheClaimed = true;  // late frees of this thread go to the shared stacks
  pc->bInUse.store(false, std::memory_order_release);
}

void vInitCaching() {
  s_bCaching = syscall(__NR_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0 &&
               pthread_key_create(&s_CacheKey, vReleaseCache) == 0;
  if (!s_bCaching) log_me("memory maps: no membarrier, blocks are not cached per thread");
}

[[gnu::noinline]] BLOCK_CACHE* pClaimCache() {
  t_bCacheClaimed = true;
  if (!s_bCaching) return nullptr;
  for (BLOCK_CACHE& c : s_aCaches) {
    bool bFree = false;
    if (c.bInUse.load(std::memory_order_relaxed) ||
        !c.bInUse.compare_exchange_strong(bFree, true, std::memory_order_acquire)) {
      continue;
    }
    if (pthread_setspecific(s_CacheKey, &c) != 0) {
      c.bInUse.store(false, std::memory_order_release);
      return nullptr;
    }
    // A thread keeps its task for life: a table task runs on a thread of its own.
    c.sTask = L_TASK_GetID(0);
    t_pCache = &c;
    return &c;
  }
  return nullptr;
}

BLOCK_CACHE* pMyCache() {
  BLOCK_CACHE* pc = t_pCache;
  if (pc == nullptr && !t_bCacheClaimed) pc = pClaimCache();
  return pc;
}

// A block from the shared stack, else from every cache; the caller's cache
// is refilled to half when nobody waits. Under MapMutex.
bool bTakeShared(MAP m, MAP_INFO& mi, U32* pu32Index) {
  if (mi.u32StackTop == 0) vCollect(m, mi);
  if (mi.u32StackTop == 0) return false;
  *pu32Index = mi.pu32Stack[--mi.u32StackTop];
  BLOCK_CACHE* pc = mi.u32CacheLimit != 0 ? pMyCache() : nullptr;
  if (pc != nullptr && mi.s32Waiters.load(std::memory_order_relaxed) == 0) {
    MAP_CACHE& mc = pc->aMap[m];
    U32 n = mc.u32Count.load(std::memory_order_relaxed);
    for (; n < mi.u32CacheLimit / 2 && mi.u32StackTop != 0; ++n) {
      mc.au32Index[n] = mi.pu32Stack[--mi.u32StackTop];
      mc.apu8Blocks[n] = pu8Block(mi, mc.au32Index[n]);
    }
    mc.u32Count.store(n, std::memory_order_relaxed);
  }
  return true;
}

// The shared path of an allocation, with the wait when asked.
[[gnu::noinline]] void* pvAllocateShared(MAP sMap, MAP_INFO& mi, bool bWait, const struct timespec* pDeadline) {
  L_SYNC_LOCK lock(&mi.MapMutex);
  U32 u32Index = 0;
  if (bTakeShared(sMap, mi, &u32Index)) return pvHandOut(mi, u32Index);
  if (!bWait) return nullptr;
  // Registered before looking again: a free into a cache from now on sees
  // the waiter, and the collection finds what was cached before.
  struct WAITING {
    MAP_INFO& mi;
    explicit WAITING(MAP_INFO& r) : mi(r) {
      mi.s32Waiters.fetch_add(1);
      L_TASK_Deactivate();
    }
    ~WAITING() {
      L_TASK_Activate();
      mi.s32Waiters.fetch_sub(1);
    }
  } waiting(mi);
  for (;;) {
    if (bTakeShared(sMap, mi, &u32Index)) return pvHandOut(mi, u32Index);
    if (!L_SYNC_bWait(&mi.MapCond, &mi.MapMutex, pDeadline)) {
      return bTakeShared(sMap, mi, &u32Index) ? pvHandOut(mi, u32Index) : nullptr;
    }
  }
}

// The shared path of an allocation, for a thread whose cache was empty or
// that has no cache yet (it claims one first).
// The shared path of an allocation, for a thread whose cache was empty or
// that has no cache yet (it claims one first).
[[gnu::noinline]] void* pvAllocateUncached(MAP sMap, bool bWait, const struct timespec* pDeadline) {
  MAP_INFO* pmi = pMap(sMap);
  if (pmi == nullptr) return nullptr;
  MAP_INFO& mi = *pmi;
  if (mi.u32CacheLimit != 0 && t_pCache == nullptr && pMyCache() != nullptr) {
    U8* pu8 = nullptr;
    U32 u32Index = 0;
    if (bCachePop(t_pCache->aMap[sMap], &pu8, &u32Index)) {
      mi.MapCtrlArray[u32Index].BlockOwner.store(t_pCache->sTask, std::memory_order_relaxed);
      return pu8;
    }
  }
  return pvAllocateShared(sMap, mi, bWait, pDeadline);
}

// A map that is not cached has every cache empty and full at once.
[[gnu::always_inline]] inline void* pvAllocate(MAP sMap, bool bWait, const struct timespec* pDeadline) {
  BLOCK_CACHE* pc = t_pCache;
  MAP_INFO* pmi = pMapEntry(sMap);
  U8* pu8 = nullptr;
  U32 u32Index = 0;
  if (pc != nullptr && pmi != nullptr && bCachePop(pc->aMap[sMap], &pu8, &u32Index)) {
    pmi->MapCtrlArray[u32Index].BlockOwner.store(pc->sTask, std::memory_order_relaxed);
    return pu8;
  }
  return pvAllocateUncached(sMap, bWait, pDeadline);
}

// The shared path of a free: the block, and half of the caller's cache when
// that is full, go to the shared stack.
[[gnu::noinline]] ERC ercFreeShared(MAP_INFO& mi, U32 u32Index, MAP_CACHE* pmc) {
  L_SYNC_LOCK lock(&mi.MapMutex);
  mi.pu32Stack[mi.u32StackTop++] = u32Index;
  const U32 u32Moved = pmc != nullptr ? u32Spill(mi, *pmc, mi.u32CacheLimit / 2) : 0;
  vWakeWaiters(mi, 1 + u32Moved);
  return lsSUCCESS;
}

// A waiter came while a block went into the caller's cache: the cache goes
// to the shared stack and wakes it.
[[gnu::noinline]] ERC ercHandOver(MAP_INFO& mi, MAP_CACHE& mc) {
  L_SYNC_LOCK lock(&mi.MapMutex);
  vWakeWaiters(mi, u32Spill(mi, mc, 0));
  return lsSUCCESS;
}

[[gnu::always_inline]] inline ERC ercFreeToCache(MAP sMap, MAP_INFO& mi, BLOCK_CACHE& c, U8* pu8, U32 u32Index) {
  MAP_CACHE& mc = c.aMap[sMap];
  switch (eCachePush(mc, pu8, u32Index, mi.u32CacheLimit)) {
    case CACHE_PUSH::Kept:
      // A waiter that came meanwhile must not sleep on this block.
      std::atomic_signal_fence(std::memory_order_seq_cst);
      if (mi.s32Waiters.load(std::memory_order_relaxed) != 0) return ercHandOver(mi, mc);
      return lsSUCCESS;
    case CACHE_PUSH::Full:
      return ercFreeShared(mi, u32Index, &mc);
    case CACHE_PUSH::Frozen:
    default:
      return ercFreeShared(mi, u32Index, nullptr);  // the cache is its collector's now
  }
}

// A free by a thread that has no cache yet (it claims one), cannot have one,
// or of a map that is not cached.
[[gnu::noinline]] ERC ercFreeUncached(MAP sMap, MAP_INFO& mi, U8* pu8, U32 u32Index) {
  BLOCK_CACHE* pc = mi.u32CacheLimit != 0 ? pMyCache() : nullptr;
  if (pc == nullptr) return ercFreeShared(mi, u32Index, nullptr);
  return ercFreeToCache(sMap, mi, *pc, pu8, u32Index);
}

[[gnu::noinline]] ERC ercRefuse(MAP sMap, const U8* pu8, const char* pcWhy) {
  if (pMap(sMap) == nullptr) return -lsMAP_INVALID;  // no such map
  log_me("L_MEM_Free: map %d refuses %p: %s", sMap, static_cast<const void*>(pu8), pcWhy);
  return -lsMAP_CROSSED;
}

}  // namespace

MAP L_MEM_Create(U8* pu8Body, U32 u32BlockSize, U32 u32BlockCount) {
  if (pu8Body == nullptr || u32BlockSize == 0 || u32BlockCount == 0) return -lsMAP_INVALID;
  // Block numbers are found by a multiplication that needs offsets below 2^31.
  if (static_cast<U64>(u32BlockSize) * u32BlockCount > (1ull << 31)) return -lsMAP_INVALID;
  std::call_once(s_CachingOnce, vInitCaching);
  L_SYNC_LOCK lock(&s_CreateLock);
  for (MAP m = 1; m <= dnmaps; ++m) {
    MAP_INFO& mi = s_aMaps[m];
    if (mi.bCreated.load(std::memory_order_relaxed)) continue;
    mi.MapCtrlArray = new (std::nothrow) BLOCK_CTRL_INFO[u32BlockCount];
    mi.pu32Stack = static_cast<U32*>(calloc(u32BlockCount, sizeof(U32)));
    if (mi.MapCtrlArray == nullptr || mi.pu32Stack == nullptr) {
      delete[] mi.MapCtrlArray;
      free(mi.pu32Stack);
      mi.MapCtrlArray = nullptr;
      mi.pu32Stack = nullptr;
      return -lsMAP_NO_MEMORY;
    }
    // The first block on top, so a fresh map hands out blocks in block order.
    for (U32 i = 0; i < u32BlockCount; ++i) {
      mi.MapCtrlArray[i].BlockOwner.store(0, std::memory_order_relaxed);
      mi.pu32Stack[i] = u32BlockCount - 1 - i;
    }
    mi.u32StackTop = u32BlockCount;
    // A small map is not cached: a few threads could hold all its blocks.
    mi.u32CacheLimit = u32BlockCount / 16 < CACHE_DEPTH ? u32BlockCount / 16 : CACHE_DEPTH;
    if (mi.u32CacheLimit < 2 || !s_bCaching) mi.u32CacheLimit = 0;
    vSetReciprocal(mi, u32BlockSize, u32BlockCount);
    mi.MapBlockArray = pu8Body;
    mi.MapParam = {u32BlockSize, u32BlockCount};
    L_SYNC_vInitCond(&mi.MapCond);
    mi.bCreated.store(true, std::memory_order_release);
    return m;
  }
  return -lsMAP_NONE_AVAIL;
}

void* L_MEM_Allocate(MAP sMap) { return pvAllocate(sMap, false, nullptr); }

void* L_MEM_AllocateWait(MAP sMap) { return pvAllocate(sMap, true, nullptr); }

void* L_MEM_AllocateWaitTicks(MAP sMap, TICKS tMillis) {
  struct timespec ts;
  L_CLOCK_PrepTimeoutTicks(&ts, tMillis);
  return pvAllocate(sMap, true, &ts);
}

void* L_MEM_AllocateWaitSeconds(MAP sMap, U32 u32Seconds) {
  struct timespec ts;
  L_CLOCK_PrepTimeoutSeconds(&ts, u32Seconds);
  return pvAllocate(sMap, true, &ts);
}

ERC L_MEM_Free(MAP sMap, void* pvBlock) {
  MAP_INFO* pmi = pMapEntry(sMap);
  if (pmi == nullptr) return -lsMAP_INVALID;
  MAP_INFO& mi = *pmi;
  auto* pu8 = static_cast<U8*>(pvBlock);
  // A block's start, and nothing else, is block u32Index exactly: an address
  // before the map or past its end gives a product that cannot match.
  const U64 u64Offset = static_cast<U64>(pu8 - mi.MapBlockArray);
  const U32 u32Index = u32IndexOf(mi, pu8);
  if (u32Index >= mi.MapParam.MParamBlockMax ||
      static_cast<U64>(u32Index) * mi.MapParam.MParamBlockSize != u64Offset) {
    return ercRefuse(sMap, pu8, "not a block start");
  }
  std::atomic<TASK>& owner = mi.MapCtrlArray[u32Index].BlockOwner;
  // Freed twice: the block is free already; nothing changes.
  if (owner.load(std::memory_order_relaxed) == 0) return ercRefuse(sMap, pu8, "free already");
  owner.store(0, std::memory_order_relaxed);
  BLOCK_CACHE* pc = t_pCache;
  if (pc == nullptr) return ercFreeUncached(sMap, mi, pu8, u32Index);
  return ercFreeToCache(sMap, mi, *pc, pu8, u32Index);
}

S32 L_MEM_GetBlockSize(MAP sMap) {
  MAP_INFO* pmi = pMap(sMap);
  return pmi == nullptr ? -lsMAP_INVALID : static_cast<S32>(pmi->MapParam.MParamBlockSize);
}

S32 L_MEM_s32Available(MAP sMap) {
  MAP_INFO* pmi = pMap(sMap);
  if (pmi == nullptr) return -lsMAP_INVALID;
  S32 n = 0;
  {
    L_SYNC_LOCK lock(&pmi->MapMutex);
    n = static_cast<S32>(pmi->u32StackTop);
  }
  for (const BLOCK_CACHE& c : s_aCaches) n += static_cast<S32>(c.aMap[sMap].u32Count.load(std::memory_order_relaxed));
  return n;
}

S32 L_MEM_s32Waiting(MAP sMap) {
  MAP_INFO* pmi = pMap(sMap);
  return pmi == nullptr ? -lsMAP_INVALID : pmi->s32Waiters.load();
}

void L_MEM_Debug() {
  log_me("memory block information (%d static %d dynamic)", 0, dnmaps);
  for (MAP m = 1; m <= dnmaps; ++m) {
    MAP_INFO* pmi = pMap(m);
    if (pmi == nullptr) continue;
    MAP_INFO& mi = *pmi;
    const int nLockWord = mi.MapMutex.__data.__lock;
    // The shared stack is read under the map's lock; owner records and cache
    // counts are single words that any thread may read at any time.
    L_SYNC_TIMED_LOCK lock(&mi.MapMutex, L_SYNC_DUMP_LOCK_MS);
    if (!lock.bHeld()) {
      log_me("  %02d %s: lock busy, not read mutex.lock %d", m, get_memory_name(0), nLockWord);
      continue;
    }
    S32 s32Free = static_cast<S32>(mi.u32StackTop);
    lock.vUnlock();
    for (const BLOCK_CACHE& c : s_aCaches) s32Free += static_cast<S32>(c.aMap[m].u32Count.load(std::memory_order_relaxed));
    log_me("  %02d %s: available %d size %d max %d mutex.lock %d", m, get_memory_name(0), s32Free,
           mi.MapParam.MParamBlockSize, mi.MapParam.MParamBlockMax, nLockWord);
    for (U32 i = 0; i < mi.MapParam.MParamBlockMax; ++i) {
      const TASK t = mi.MapCtrlArray[i].BlockOwner.load(std::memory_order_relaxed);
      if (t != 0) log_me("    blk #%d owned by task #%d (%s)", i, t, get_task_name(t));
    }
  }
}
[[maybe_unused]] const BOOLEAN g_bDumpAdded_l_mem = L_LOG_bAddDump(LOG_DUMP_POOLS, L_MEM_Debug);

// Test support: every block of every map free again, on its map's shared
// stack in the order of a new map; every thread's cache empty. Call only when
// no task runs and no test still holds a block.
void L_MEM_vTestReset() {
  for (BLOCK_CACHE& c : s_aCaches) {
    for (MAP_CACHE& mc : c.aMap) mc.u32Count.store(0, std::memory_order_relaxed);
  }
  for (MAP m = 1; m <= dnmaps; ++m) {
    MAP_INFO* pmi = pMap(m);
    if (pmi == nullptr) continue;
    const U32 u32Count = pmi->MapParam.MParamBlockMax;
    pthread_mutex_lock(&pmi->MapMutex);
    for (U32 i = 0; i < u32Count; ++i) {
      pmi->MapCtrlArray[i].BlockOwner = 0;
      pmi->pu32Stack[i] = u32Count - 1 - i;
    }
    pmi->u32StackTop = u32Count;
    pthread_mutex_unlock(&pmi->MapMutex);
  }
}
TEST_RESET(TEST_RESET_POOLS, L_MEM_vTestReset);
