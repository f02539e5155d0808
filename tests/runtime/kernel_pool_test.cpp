// Block pools: smallest fitting pool, fall-back, waiting for the smallest
// fitting pool only, blocks kept in threads' caches, many threads at once,
// reallocation, blocks shared by two owners and the fatal over-large request.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_mem.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/runtime_error.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

constexpr SEMA DONE = 240, STARTED = 241;

TEST(Pool, RequestTakesTheSmallestPoolThatFits) {
  struct CASE {
    U32 u32Request;
    U32 u32Usable;
  };
  const CASE cases[] = {{0, 44},       {1, 44},         {44, 44},       {45, 168},     {168, 168},
                        {169, 1024},   {4096, 4096},    {4097, 8796},   {8797, 16384}, {65537, 819896},
                        {819896, 819896}};
  for (const auto& c : cases) {
    void* p = H_MEMORY_pvMalloc(c.u32Request);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(H_MEMORY_u32UsableSize(p), c.u32Usable) << c.u32Request;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16u, 0u) << "blocks are 16-byte aligned";
    H_MEMORY_vFree(p);
  }
}

TEST(Pool, FallsBackToLargerPoolsAndWaitsOnlyForTheSmallestFit) {
  // Take every block of every pool.
  std::vector<std::vector<void*>> held(H_MEMORY_NUM_POOLS + 1);
  for (U32 pool = 1; pool <= H_MEMORY_NUM_POOLS; ++pool) {
    const MAP m = H_MEMORY_sPoolMap(pool);
    const S32 n = L_MEM_s32Available(m);
    for (S32 i = 0; i < n; ++i) {
      void* p = H_MEMORY_pvMallocNoWait(10);
      ASSERT_NE(p, nullptr) << "pool " << pool << " block " << i;
      held[pool].push_back(p);
    }
    EXPECT_EQ(L_MEM_s32Available(m), 0);
  }
  EXPECT_EQ(H_MEMORY_u32UsableSize(held[2][0]), 168u) << "10 bytes fell back to the 168-byte pool";
  EXPECT_EQ(H_MEMORY_pvMallocNoWait(10), nullptr);

  std::atomic<void*> got{nullptr};
  TEST_vRunAsTask(45, [&] {
    (void)L_SEMA_Signal(STARTED);
    got = H_MEMORY_pvMalloc(10);
    (void)L_SEMA_Signal(DONE);
  });
  ASSERT_EQ(L_SEMA_WaitTicks(STARTED, 5000), 0);
  // Once the task waits on the smallest pool, a freed block of a larger pool
  // does not serve it.
  for (int i = 0; i < 2500 && L_MEM_s32Waiting(H_MEMORY_sPoolMap(1)) == 0; ++i) L_CLOCK_Sleep(2);
  ASSERT_EQ(L_MEM_s32Waiting(H_MEMORY_sPoolMap(1)), 1);
  // A freed block of a larger pool does not serve the waiter.
  void* pLarge = held[2].back();
  held[2].pop_back();
  H_MEMORY_vFree(pLarge);
  EXPECT_EQ(L_SEMA_WaitTicks(DONE, 100), -lsTIMEOUT);
  EXPECT_EQ(got.load(), nullptr);
  void* pSmall = held[1].back();
  held[1].pop_back();
  H_MEMORY_vFree(pSmall);
  test_wait::vAwaitSignal(DONE, 20000, "the task");
  EXPECT_EQ(got.load(), pSmall);
  H_MEMORY_vFree(got.load());
  for (auto& v : held) {
    for (void* p : v) H_MEMORY_vFree(p);
  }
}

// Takes the pool's blocks with requests of u32Size until one falls back to a
// larger pool (which is given back at once).
std::vector<void*> TakeWholePool(U32 u32Size, U32 u32Usable) {
  std::vector<void*> v;
  for (;;) {
    void* p = H_MEMORY_pvMallocNoWait(u32Size);
    if (p == nullptr) break;
    if (H_MEMORY_u32UsableSize(p) != u32Usable) {
      H_MEMORY_vFree(p);
      break;
    }
    v.push_back(p);
  }
  return v;
}

// A thread that freed blocks keeps them in its cache; they are still free
// blocks of the pool, counted as such and taken before a request falls back.
TEST(Pool, BlocksCachedByAnotherThreadAreTakenBeforeFallingBack) {
  const MAP m1 = H_MEMORY_sPoolMap(1);
  const S32 nFree = L_MEM_s32Available(m1);
  std::mutex mu;
  std::condition_variable cv;
  bool bCached = false, bRelease = false;
  std::thread keeper([&] {
    void* ap[12];
    for (void*& p : ap) p = H_MEMORY_pvMalloc(10);
    for (void* p : ap) H_MEMORY_vFree(p);
    std::unique_lock<std::mutex> lock(mu);
    bCached = true;
    cv.notify_all();
    cv.wait(lock, [&] { return bRelease; });
  });
  {
    std::unique_lock<std::mutex> lock(mu);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return bCached; }));
  }
  EXPECT_EQ(L_MEM_s32Available(m1), nFree);
  std::vector<void*> taken = TakeWholePool(10, 44);
  EXPECT_EQ(static_cast<S32>(taken.size()), nFree) << "the keeper's cached blocks were collected";
  for (void* p : taken) H_MEMORY_vFree(p);
  {
    std::lock_guard<std::mutex> lock(mu);
    bRelease = true;
  }
  cv.notify_all();
  keeper.join();
  EXPECT_EQ(L_MEM_s32Available(m1), nFree);
}

// A thread that ends gives its cached blocks back; a free by a thread that
// never allocated reaches a waiter as well.
TEST(Pool, EndedThreadsReturnTheirBlocksAndAnyThreadsFreeServesAWaiter) {
  const MAP m1 = H_MEMORY_sPoolMap(1);
  const S32 nFree = L_MEM_s32Available(m1);
  std::thread([] {
    void* ap[12];
    for (void*& p : ap) p = H_MEMORY_pvMalloc(10);
    for (void* p : ap) H_MEMORY_vFree(p);
  }).join();
  EXPECT_EQ(L_MEM_s32Available(m1), nFree);

  // Every block of every pool taken: a new request waits for the smallest.
  std::vector<void*> all;
  while (void* p = H_MEMORY_pvMallocNoWait(10)) all.push_back(p);
  void* pGiven = nullptr;
  for (void* p : all) {
    if (H_MEMORY_u32UsableSize(p) == 44) pGiven = p;
  }
  ASSERT_NE(pGiven, nullptr);
  std::atomic<void*> got{nullptr};
  TEST_vRunAsTask(45, [&] {
    (void)L_SEMA_Signal(STARTED);
    got = H_MEMORY_pvMalloc(10);
    (void)L_SEMA_Signal(DONE);
  });
  ASSERT_EQ(L_SEMA_WaitTicks(STARTED, 5000), 0);
  for (int i = 0; i < 2500 && L_MEM_s32Waiting(m1) == 0; ++i) L_CLOCK_Sleep(2);
  ASSERT_EQ(L_MEM_s32Waiting(m1), 1);
  std::thread([pGiven] { H_MEMORY_vFree(pGiven); }).join();
  test_wait::vAwaitSignal(DONE, 20000, "the task");
  EXPECT_EQ(got.load(), pGiven);
  for (void* p : all) H_MEMORY_vFree(p);
  EXPECT_EQ(L_MEM_s32Available(m1), nFree);
}

// Threads allocate, free and hand blocks to each other at once while the
// smallest pool is nearly empty, so that caches are collected and requests
// wait. Each holder stamps its blocks: a block handed to two holders at once
// would show the other's stamp. Every block comes back at the end.
TEST(Pool, ConcurrentUseHandsEachBlockToOneHolderAtATime) {
  constexpr int THREADS = 6, ROUNDS = 200000, HOLD = 6;
  constexpr U32 SIZES[] = {10, 100, 1000};
  S32 anFree[4];
  for (U32 pool = 1; pool <= 3; ++pool) anFree[pool] = L_MEM_s32Available(H_MEMORY_sPoolMap(pool));
  // Leave 48 blocks of the smallest pool: fewer than the threads could cache.
  std::vector<void*> reserve = TakeWholePool(10, 44);
  for (int i = 0; i < 48 && !reserve.empty(); ++i) {
    H_MEMORY_vFree(reserve.back());
    reserve.pop_back();
  }
  struct STAMP {
    U32 u32Thread;
    U32 u32Serial;
  };
  std::mutex handLock;
  std::vector<std::pair<void*, STAMP>> handed;  // blocks in passage between threads
  std::atomic<int> nBroken{0};
  std::atomic<int> nReady{0};
  auto fnWorker = [&](U32 u32Thread) {
    std::mt19937 rng(u32Thread);
    // All start together, so that they overlap.
    ++nReady;
    while (nReady.load() < THREADS) std::this_thread::yield();
    std::vector<std::pair<void*, STAMP>> mine;
    U32 u32Serial = 0;
    auto vTake = [&](void* p) {
      const STAMP st{u32Thread, ++u32Serial};
      memcpy(p, &st, sizeof st);
      mine.emplace_back(p, st);
    };
    auto bIntact = [](void* p, const STAMP& st) { return memcmp(p, &st, sizeof st) == 0; };
    for (int r = 0; r < ROUNDS; ++r) {
      const U32 u32Op = rng() % 4;
      if (u32Op == 0 && mine.size() < HOLD) {
        vTake(H_MEMORY_pvMalloc(SIZES[rng() % 3]));
      } else if (u32Op == 1 && !mine.empty()) {
        // Hand one to whoever comes next.
        std::lock_guard<std::mutex> lock(handLock);
        handed.push_back(mine.back());
        mine.pop_back();
      } else if (u32Op == 2 && mine.size() < HOLD) {
        std::pair<void*, STAMP> e{nullptr, {}};
        {
          std::lock_guard<std::mutex> lock(handLock);
          if (!handed.empty()) {
            e = handed.back();
            handed.pop_back();
          }
        }
        if (e.first != nullptr) {
          if (!bIntact(e.first, e.second)) ++nBroken;
          vTake(e.first);
        }
      } else if (!mine.empty()) {
        const size_t i = rng() % mine.size();
        if (!bIntact(mine[i].first, mine[i].second)) ++nBroken;
        H_MEMORY_vFree(mine[i].first);
        mine.erase(mine.begin() + static_cast<long>(i));
      }
    }
    for (auto& e : mine) {
      if (!bIntact(e.first, e.second)) ++nBroken;
      H_MEMORY_vFree(e.first);
    }
  };
  std::vector<std::thread> threads;
  for (U32 t = 0; t < THREADS; ++t) threads.emplace_back(fnWorker, t + 1);
  for (auto& th : threads) th.join();
  for (auto& e : handed) H_MEMORY_vFree(e.first);
  for (void* p : reserve) H_MEMORY_vFree(p);
  EXPECT_EQ(nBroken.load(), 0);
  for (U32 pool = 1; pool <= 3; ++pool) EXPECT_EQ(L_MEM_s32Available(H_MEMORY_sPoolMap(pool)), anFree[pool]) << pool;
}

TEST(Pool, ReallocMovesOnlyBetweenPools) {
  auto* p = static_cast<U8*>(H_MEMORY_pvMalloc(44));
  for (int i = 0; i < 44; ++i) p[i] = static_cast<U8>(i + 1);
  EXPECT_EQ(H_MEMORY_pvRealloc(p, 30), p);
  auto* q = static_cast<U8*>(H_MEMORY_pvRealloc(p, 100));
  ASSERT_NE(q, p);
  EXPECT_EQ(H_MEMORY_u32UsableSize(q), 168u);
  for (int i = 0; i < 44; ++i) EXPECT_EQ(q[i], i + 1);
  auto* big = static_cast<U8*>(H_MEMORY_pvMalloc(4096));
  for (int i = 0; i < 4096; ++i) big[i] = static_cast<U8>(i);
  auto* small = static_cast<U8*>(H_MEMORY_pvRealloc(big, 20));
  EXPECT_EQ(H_MEMORY_u32UsableSize(small), 44u);
  for (int i = 0; i < 44; ++i) EXPECT_EQ(small[i], static_cast<U8>(i));
  auto* fresh = H_MEMORY_pvRealloc(nullptr, 10);
  EXPECT_EQ(H_MEMORY_u32UsableSize(fresh), 44u);
  H_MEMORY_vFree(fresh);
  H_MEMORY_vFree(small);
  H_MEMORY_vFree(q);
}

TEST(Pool, CallocZeroesAndFreeRefusesForeignPointers) {
  auto* p = static_cast<U8*>(H_MEMORY_pvCalloc(10, 16));
  for (int i = 0; i < 160; ++i) EXPECT_EQ(p[i], 0);
  const MAP m = H_MEMORY_sPoolMap(2);
  const S32 before = L_MEM_s32Available(m);
  // An address 4 bytes into a block is not a block start.
  EXPECT_EQ(L_MEM_Free(m, p + 4 - 16), -lsMAP_CROSSED);
  EXPECT_EQ(L_MEM_s32Available(m), before);
  int onStack = 0;
  H_MEMORY_vFree(&onStack);  // ignored
  H_MEMORY_vFree(nullptr);   // ignored
  H_MEMORY_vFree(p);
  EXPECT_EQ(L_MEM_s32Available(m), before + 1);
  H_MEMORY_vFree(p);  // a second free changes nothing
  EXPECT_EQ(L_MEM_s32Available(m), before + 1);
}

TEST(Pool, SharedBlockGoesBackOnItsLastOwnersFreeThroughAnyPointerIntoIt) {
  const MAP m = H_MEMORY_sPoolMap(4);  // 4096-byte blocks
  const S32 before = L_MEM_s32Available(m);
  struct CASE {
    int nOwners;
    std::vector<size_t> frees;  // each owner's free, by its offset into the block
  };
  const CASE cases[] = {{2, {0, 60}}, {2, {60, 0}}, {3, {100, 0, 4095}}};
  for (const CASE& c : cases) {
    auto* p = static_cast<U8*>(H_MEMORY_pvMalloc(3000));
    for (int i = 1; i < c.nOwners; ++i) ASSERT_TRUE(H_MEMORY_bShare(p));
    for (size_t k = 0; k < c.frees.size(); ++k) {
      EXPECT_EQ(L_MEM_s32Available(m), before - 1) << "held until the last free, " << k;
      H_MEMORY_vFree(p + c.frees[k]);
    }
    EXPECT_EQ(L_MEM_s32Available(m), before);
  }
  // A block nobody shares: a pointer into it is refused and frees nothing.
  auto* p = static_cast<U8*>(H_MEMORY_pvMalloc(3000));
  H_MEMORY_vFree(p + 60);
  EXPECT_EQ(L_MEM_s32Available(m), before - 1);
  EXPECT_FALSE(H_MEMORY_bShare(p + 60));
  int onStack = 0;
  EXPECT_FALSE(H_MEMORY_bShare(&onStack));
  H_MEMORY_vFree(p);
  EXPECT_EQ(L_MEM_s32Available(m), before);
  // A block shared and given back has one owner when handed out again: its
  // single free returns it.
  auto* q = static_cast<U8*>(H_MEMORY_pvMalloc(3000));
  ASSERT_TRUE(H_MEMORY_bShare(q));
  H_MEMORY_vFree(q);
  H_MEMORY_vFree(q + 8);
  for (int i = 0; i < 3; ++i) H_MEMORY_vFree(H_MEMORY_pvMalloc(3000));
  EXPECT_EQ(L_MEM_s32Available(m), before);
}

TEST(Pool, TwoOwnersFreeingAtOnceGiveEachSharedBlockBackOnce) {
  constexpr int ROUNDS = 20, BLOCKS = 200;
  const MAP m = H_MEMORY_sPoolMap(4);
  const S32 before = L_MEM_s32Available(m);
  for (int r = 0; r < ROUNDS; ++r) {
    std::vector<U8*> blocks;
    for (int i = 0; i < BLOCKS; ++i) {
      blocks.push_back(static_cast<U8*>(H_MEMORY_pvMalloc(3000)));
      memset(blocks.back(), i, 3000);
      ASSERT_TRUE(H_MEMORY_bShare(blocks.back()));
    }
    // One owner reads its part and frees through the start, the other
    // through a pointer inside, as a receiver and a transport would.
    std::atomic<int> nBad{0};
    std::thread a([&] {
      for (int i = 0; i < BLOCKS; ++i) {
        if (blocks[i][0] != static_cast<U8>(i)) ++nBad;
        H_MEMORY_vFree(blocks[i]);
      }
    });
    std::thread b([&] {
      for (int i = 0; i < BLOCKS; ++i) {
        if (blocks[i][2999] != static_cast<U8>(i)) ++nBad;
        H_MEMORY_vFree(blocks[i] + 48);
      }
    });
    a.join();
    b.join();
    EXPECT_EQ(nBad.load(), 0);
    ASSERT_EQ(L_MEM_s32Available(m), before) << "round " << r;
  }
}

TEST(Pool, MapCreationAndBadArguments) {
  static U8 body[64 * 4];
  EXPECT_EQ(L_MEM_Create(nullptr, 64, 4), -lsMAP_INVALID);
  EXPECT_EQ(L_MEM_Create(body, 0, 4), -lsMAP_INVALID);
  H_MEMORY_vInit();  // the eight pools take all eight maps
  EXPECT_EQ(L_MEM_Create(body, 64, 4), -lsMAP_NONE_AVAIL);
  EXPECT_EQ(L_MEM_Allocate(9), nullptr);
  EXPECT_EQ(L_MEM_Free(9, body), -lsMAP_INVALID);
  EXPECT_EQ(L_MEM_Free(0, body), -lsMAP_INVALID);
  EXPECT_EQ(L_MEM_GetBlockSize(0), -lsMAP_INVALID);
  EXPECT_EQ(L_MEM_AllocateWaitTicks(9, 10), nullptr);
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class PoolFatal : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sDir = TEST_sTempDir();
    setenv("TOLVEX_CWD", m_sDir.c_str(), 1);
  }
  std::string m_sDir;
};

TEST_F(PoolFatal, OverLargeRequestIsFatal) {
  EXPECT_EXIT((void)H_MEMORY_pvMalloc(819897), ::testing::ExitedWithCode(10), "");
  const std::string log = ReadFile(m_sDir + "/FATAL.LOG");
  EXPECT_NE(log.find("error: Requesting a partition that is too large in "), std::string::npos) << log;
}

TEST_F(PoolFatal, CallocWhoseProductOverflowsIsAnOverLargeRequest) {
  EXPECT_EXIT((void)H_MEMORY_pvCalloc(0x10000u, 0x10001u), ::testing::ExitedWithCode(10), "");
  EXPECT_EXIT((void)H_MEMORY_pvCalloc(2, 0x80000000u), ::testing::ExitedWithCode(10), "");
}

TEST_F(PoolFatal, FatalErrorAppendsTwoLinesEachTime) {
  EXPECT_EXIT(__rt_raise(), ::testing::ExitedWithCode(10), "");
  EXPECT_EXIT(__rt_raise(), ::testing::ExitedWithCode(10), "");
  const std::string log = ReadFile(m_sDir + "/FATAL.LOG");
  std::istringstream in(log);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u) << log;
  // ctime's form: "Sat Dec 12 03:04:05 2026"
  EXPECT_EQ(lines[0].size(), 24u) << lines[0];
  EXPECT_EQ(lines[1].rfind("error: rt_raise in ", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find(" at "), std::string::npos);
  EXPECT_EQ(lines[3].rfind("error: rt_raise in ", 0), 0u);
}

// Descriptions and file names too long for the error line are cut, but every
// error still adds exactly a time line and an error line to FATAL.LOG.
TEST_F(PoolFatal, LongFatalErrorsKeepTwoLinesEach) {
  struct CASE {
    std::string sFile;
    std::string sDescription;
  };
  const CASE cases[] = {
      {"short.cpp", "short"},
      {"short.cpp", std::string(120, 'd')},
      {std::string(200, 'f'), "long file name"},
      {std::string(300, 'f'), std::string(300, 'd')},
  };
  for (const CASE& c : cases) ERROR_error(c.sFile.c_str(), 77, c.sDescription.c_str());
  std::istringstream in(ReadFile(m_sDir + "/FATAL.LOG"));
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2 * std::size(cases));
  for (size_t i = 0; i < lines.size(); i += 2) {
    EXPECT_EQ(lines[i].size(), 24u) << lines[i];
    EXPECT_EQ(lines[i + 1].rfind("error: ", 0), 0u) << lines[i + 1];
    EXPECT_LE(lines[i + 1].size(), 126u);
  }
  EXPECT_EQ(lines[1], "error: short in short.cpp at 77");
}

}  // namespace
