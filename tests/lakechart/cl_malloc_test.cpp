// The engine heap: first fit in 8-byte units, merging of freed neighbours,
// repeated frees, the exhausted heap as an ordinary failure, the fatal errors
// of a corrupt list or a misuse (each in a child process), and the dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lakechart/cl_malloc.h"
#include "test_support.h"

namespace {

class Heap : public ::testing::Test {
 protected:
  void SetUp() override {
    void* pv = nullptr;
    (void)ClReleaseHeap(&pv);
    ClHeapSetDumpPause(0);
  }
  void TearDown() override {
    void* pv = nullptr;
    (void)ClReleaseHeap(&pv);
    ClHeapSetDumpPause(2000);
  }
  void Set(S32 s32Bytes) {
    m_block.assign(static_cast<size_t>(s32Bytes), 0);
    ASSERT_TRUE(ClSetHeap(m_block.data(), s32Bytes));
  }
  std::vector<S32> FreeBlocks() {
    std::array<S32, 64> a{};
    const S32 n = ClHeapFreeBlocks(a.data(), static_cast<S32>(a.size()));
    return std::vector<S32>(a.begin(), a.begin() + std::min<S32>(n, 64));
  }
  std::vector<U8> m_block;
};

TEST_F(Heap, SetHeapRefusesWhatCannotHoldABlock) {
  alignas(8) static U8 s_au8[64];
  EXPECT_FALSE(ClSetHeap(nullptr, 64));
  EXPECT_FALSE(ClSetHeap(s_au8, 15));
  EXPECT_FALSE(ClSetHeap(s_au8, -8));
  EXPECT_TRUE(ClSetHeap(s_au8, 16));
  EXPECT_FALSE(ClSetHeap(s_au8, 64)) << "a second heap while one is set";
  void* pv = nullptr;
  EXPECT_TRUE(ClReleaseHeap(&pv));
  EXPECT_EQ(pv, s_au8);
  EXPECT_TRUE(ClSetHeap(s_au8, 64)) << "released, a heap can be set again";
}

TEST_F(Heap, RequestsTakeTheirSizeInUnitsPlusAHeader) {
  struct CASE {
    S32 s32Bytes;
    S32 s32Units;
  };
  const CASE cases[] = {{1, 2}, {7, 2}, {8, 2}, {9, 3}, {16, 3}, {17, 4}, {992, 125}};
  for (const CASE& c : cases) {
    Set(1024);
    void* p = cl_malloc(c.s32Bytes);
    ASSERT_NE(p, nullptr) << c.s32Bytes;
    EXPECT_EQ(ClHeapUnitsInUse(), c.s32Units) << c.s32Bytes;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % CL_HEAP_UNIT, 0u);
    void* pv = nullptr;
    (void)ClReleaseHeap(&pv);
  }
}

TEST_F(Heap, SixteenByteHeapHoldsOneSmallBlock) {
  Set(16);
  void* p = cl_malloc(8);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(ClHeapUnitsInUse(), 2);
  EXPECT_EQ(cl_malloc(1), nullptr) << "the heap is used up: an ordinary failure";
  cl_free(p);
  EXPECT_NE(cl_malloc(1), nullptr);
}

// No free block large enough, or more than the whole heap: null, never a reset.
TEST_F(Heap, ExhaustedHeapAnswersNull) {
  Set(1000);
  EXPECT_EQ(cl_malloc(1000), nullptr) << "more than the heap";
  EXPECT_EQ(cl_malloc(0x7FFFFFFF), nullptr);
  EXPECT_EQ(cl_malloc(-5), nullptr);
  void* a = cl_malloc(400);
  void* b = cl_malloc(400);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(cl_malloc(400), nullptr) << "fragments too small";
  cl_free(a);
  EXPECT_NE(cl_malloc(400), nullptr);
}

TEST_F(Heap, FreeMemorySizeAndCheck) {
  EXPECT_EQ(ClFreeMemorySize(), 0) << "no heap";
  Set(1000);
  EXPECT_EQ(ClFreeMemorySize(), 992);
  void* p = cl_malloc(100);  // 14 units
  EXPECT_EQ(ClFreeMemorySize(), (125 - 14 - 1) * 8);
  EXPECT_TRUE(cl_chkmalloc(992));
  EXPECT_FALSE(cl_chkmalloc(993));
  cl_free(p);
  EXPECT_EQ(ClFreeMemorySize(), 992);
  EXPECT_EQ(ClHeapHighestUnitsInUse(), 14);
}

// Blocks are cut from the tail of the first free block; a freed block in the
// middle is found first by the next request that fits.
TEST_F(Heap, FirstFitReusesAFreedHole) {
  Set(1024);
  void* a = cl_malloc(64);
  void* b = cl_malloc(64);
  void* c = cl_malloc(64);
  EXPECT_GT(a, b);
  EXPECT_GT(b, c);
  cl_free(b);
  EXPECT_EQ(cl_malloc(64), b);
  cl_free(a);
  cl_free(c);
}

// Three neighbours freed in every order merge into one block, which also
// merges with its free neighbours on both sides; a held fence block keeps
// them apart from the rest of the heap.
TEST_F(Heap, FreedNeighboursMergeOnBothSides) {
  const std::array<int, 3> order0{0, 1, 2};
  std::array<int, 3> order = order0;
  do {
    Set(1024);
    void* apv[3];
    for (void*& p : apv) p = cl_malloc(40);  // 6 units each
    void* pFence = cl_malloc(40);
    ASSERT_NE(pFence, nullptr);
    for (int i : order) cl_free(apv[i]);
    const std::vector<S32> blocks = FreeBlocks();
    ASSERT_EQ(blocks.size(), 2u) << order[0] << order[1] << order[2];
    EXPECT_EQ(blocks[1], 18) << "the three blocks as one";
    EXPECT_EQ(ClHeapUnitsInUse(), 6);
    cl_free(pFence);
    EXPECT_EQ(FreeBlocks(), std::vector<S32>{128}) << "and the fence joins everything";
    void* pv = nullptr;
    (void)ClReleaseHeap(&pv);
  } while (std::next_permutation(order.begin(), order.end()));
}

// A block already free, or an address inside a merged free block: nothing
// changes, not even the units in use.
TEST_F(Heap, FreeingAFreeBlockChangesNothing) {
  Set(1024);
  void* a = cl_malloc(40);
  void* b = cl_malloc(40);
  void* pFence = cl_malloc(40);
  cl_free(a);
  const std::vector<S32> before = FreeBlocks();
  const S32 s32InUse = ClHeapUnitsInUse();
  cl_free(a);
  EXPECT_EQ(FreeBlocks(), before);
  EXPECT_EQ(ClHeapUnitsInUse(), s32InUse);
  cl_free(b);  // merges with a: b's header now lies inside a free block
  const std::vector<S32> merged = FreeBlocks();
  cl_free(b);
  EXPECT_EQ(FreeBlocks(), merged);
  EXPECT_EQ(ClHeapUnitsInUse(), 6);
  cl_free(pFence);
  EXPECT_EQ(ClHeapUnitsInUse(), 0);
}

TEST_F(Heap, DumpWritesStateAndFreeList) {
  testing::internal::CaptureStdout();
  ClDumpFreeList();
  std::string sLog = testing::internal::GetCapturedStdout();
  EXPECT_NE(sLog.find("Heap does not exist."), std::string::npos) << sLog;

  Set(1000);
  void* p = cl_malloc(16);
  testing::internal::CaptureStdout();
  ClDumpFreeList();
  sLog = testing::internal::GetCapturedStdout();
  for (const char* pc : {"Header Size: 8", "Heap Size: 125 units\t1000 bytes", "Heap Start: 0x", "Heap End: 0x",
                         "cl_malloc Search Start:\t0x", "cl_malloc Search End:\t0x", "Free List", "----------",
                         "Index:0 \tStart:0x", "Index:1 \tStart:0x", "\tsize:122 \tbytes:976 \tNext:0x"}) {
    EXPECT_NE(sLog.find(pc), std::string::npos) << pc << "\n" << sLog;
  }
  EXPECT_EQ(sLog.find("Index:2 "), std::string::npos) << "one free block beside the base";
  cl_free(p);
}

std::string ReadFile(const std::string& sPath) {
  std::ifstream f(sPath);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Misuse and a damaged free list end in the fatal error with the source
// "ClMalloc" and reset the unit (exit status 10).
class HeapFatal : public Heap {
 protected:
  void SetUp() override {
    Heap::SetUp();
    m_sDir = TEST_sTempDir();
    setenv("TOLVEX_CWD", m_sDir.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TOLVEX_CWD");
    Heap::TearDown();
  }
  std::string m_sDir;
};

// The header of a block handed out: link and size words before it.
S32* Header(void* p) { return reinterpret_cast<S32*>(p) - 2; }

TEST_F(HeapFatal, MisuseAndCorruptListsAreFatal) {
  struct CASE {
    const char* pcName;
    void (*pfnRun)(std::vector<U8>*);
    const char* pcLine;
  };
  const CASE cases[] = {
      {"malloc without a heap", [](std::vector<U8>*) { (void)cl_malloc(8); }, "error: Heap ptr is NULL in ClMalloc at 574"},
      {"free without a heap", [](std::vector<U8>*) { cl_free(reinterpret_cast<void*>(64)); },
       "error: Heap ptr is NULL in ClMalloc at 700"},
      {"request of 0 bytes",
       [](std::vector<U8>* p) {
         (void)ClSetHeap(p->data(), 1024);
         (void)cl_malloc(0);
       },
       "error: request 0 bytes in ClMalloc at 582"},
      {"free of null",
       [](std::vector<U8>* p) {
         (void)ClSetHeap(p->data(), 1024);
         cl_free(nullptr);
       },
       "error: ptr is NULL in ClMalloc at 707"},
      {"a null link in the free list",
       [](std::vector<U8>* p) {
         (void)ClSetHeap(p->data(), 1024);
         void* a = cl_malloc(40);
         void* pFence = cl_malloc(40);
         (void)pFence;
         cl_free(a);
         Header(a)[0] = 0;
         (void)cl_malloc(900);
       },
       "error: null ptr in free list in ClMalloc at 610"},
      {"a link outside the heap",
       [](std::vector<U8>* p) {
         (void)ClSetHeap(p->data(), 1024);
         void* a = cl_malloc(40);
         void* pFence = cl_malloc(40);
         (void)pFence;
         cl_free(a);
         Header(a)[0] = 100000;
         (void)cl_malloc(900);
       },
       "error: invalid ptr free list in ClMalloc at 633"},
      {"a free block running past the heap's end",
       [](std::vector<U8>* p) {
         (void)ClSetHeap(p->data(), 1024);
         void* a = cl_malloc(40);
         void* pFence = cl_malloc(40);
         (void)pFence;
         cl_free(a);
         Header(a)[1] = 1000;
         (void)cl_malloc(900);
       },
       "error: invalid ptr free list in ClMalloc at 633"},
  };
  for (const CASE& c : cases) {
    std::vector<U8> block(1024);
    EXPECT_EXIT(c.pfnRun(&block), ::testing::ExitedWithCode(10), "") << c.pcName;
    const std::string sLog = ReadFile(m_sDir + "/FATAL.LOG");
    EXPECT_NE(sLog.find(c.pcLine), std::string::npos) << c.pcName << "\n" << sLog;
  }
}

}  // namespace
