// Block pools: smallest fitting pool, fall-back, waiting for the smallest
// fitting pool only, reallocation and the fatal over-large request.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_mem.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/runtime_error.h"
#include "test_support.h"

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
  ASSERT_EQ(L_SEMA_WaitTicks(DONE, 5000), 0);
  EXPECT_EQ(got.load(), pSmall);
  H_MEMORY_vFree(got.load());
  for (auto& v : held) {
    for (void* p : v) H_MEMORY_vFree(p);
  }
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

TEST(Pool, MapCreationAndBadArguments) {
  static U8 body[64 * 4];
  EXPECT_EQ(L_MEM_Create(nullptr, 64, 4), -lsMAP_INVALID);
  EXPECT_EQ(L_MEM_Create(body, 0, 4), -lsMAP_INVALID);
  H_MEMORY_vInit();  // the eight pools take all eight maps
  EXPECT_EQ(L_MEM_Create(body, 64, 4), -lsMAP_NONE_AVAIL);
  EXPECT_EQ(L_MEM_Allocate(9), nullptr);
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
