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

// A heap case: a heap size and steps on numbered slots.
enum class OP : U8 {
  ALLOC,        // slot := cl_malloc(n), which must succeed
  ALLOC_NULL,   // cl_malloc(n) must answer null
  FREE,         // cl_free(slot)
  UNITS,        // units in use == n
  HIGHEST,      // the highest units in use == n
  FREE_BYTES,   // ClFreeMemorySize() == n
  CHECK,        // cl_chkmalloc(n) == slot (1 or 0)
  BLOCKS,       // free blocks == n
  LAST_BLOCK,   // units of the highest free block == n
  SAME,         // slot n holds the same address as slot
  SNAPSHOT,     // remember free blocks and units in use
  UNCHANGED,    // both as remembered
};
struct STEP {
  OP eOp;
  S32 s32N;
  int nSlot;
};
struct HEAP_CASE {
  const char* pcName;
  S32 s32Heap;
  std::vector<STEP> steps;
};

HEAP_CASE Merge(const char* pcName, int a, int b, int c) {
  // Three neighbours of 6 units below a held fence, freed in the given order.
  return HEAP_CASE{pcName,
                   1024,
                   {{OP::ALLOC, 40, 0},
                    {OP::ALLOC, 40, 1},
                    {OP::ALLOC, 40, 2},
                    {OP::ALLOC, 40, 3},
                    {OP::FREE, 0, a},
                    {OP::FREE, 0, b},
                    {OP::FREE, 0, c},
                    {OP::BLOCKS, 2, 0},
                    {OP::LAST_BLOCK, 18, 0},
                    {OP::UNITS, 6, 0},
                    {OP::FREE, 0, 3},
                    {OP::BLOCKS, 1, 0},
                    {OP::LAST_BLOCK, 128, 0}}};
}

TEST_F(Heap, Cases) {
  const HEAP_CASE cases[] = {
      {"16-byte heap holds one block of 1 to 8 bytes",
       16,
       {{OP::ALLOC, 8, 0}, {OP::UNITS, 2, 0}, {OP::ALLOC_NULL, 1, 0}, {OP::FREE, 0, 0}, {OP::ALLOC, 1, 1}}},
      {"1 to 8 bytes take 2 units, 9 take 3",
       1024,
       {{OP::ALLOC, 1, 0}, {OP::UNITS, 2, 0}, {OP::ALLOC, 7, 1}, {OP::UNITS, 4, 0}, {OP::ALLOC, 8, 2},
        {OP::UNITS, 6, 0}, {OP::ALLOC, 9, 3}, {OP::UNITS, 9, 0}, {OP::ALLOC, 17, 4}, {OP::UNITS, 13, 0}}},
      {"free size of a fresh 1,000-byte heap",
       1000,
       {{OP::FREE_BYTES, 992, 0}, {OP::CHECK, 992, 1}, {OP::CHECK, 993, 0}, {OP::ALLOC, 100, 0},
        {OP::FREE_BYTES, (125 - 14 - 1) * 8, 0}, {OP::FREE, 0, 0}, {OP::FREE_BYTES, 992, 0}}},
      {"the whole heap or a negative count: null",
       1000,
       {{OP::ALLOC_NULL, 1000, 0}, {OP::ALLOC_NULL, 0x7FFFFFFF, 0}, {OP::ALLOC_NULL, -5, 0}, {OP::ALLOC, 992, 0},
        {OP::ALLOC_NULL, 1, 0}}},
      {"no free block large enough: null, and found again once freed",
       1000,
       {{OP::ALLOC, 400, 0}, {OP::ALLOC, 400, 1}, {OP::ALLOC_NULL, 400, 0}, {OP::FREE, 0, 0}, {OP::ALLOC, 400, 2}}},
      {"first fit reuses a freed hole",
       1024,
       {{OP::ALLOC, 64, 0}, {OP::ALLOC, 64, 1}, {OP::ALLOC, 64, 2}, {OP::FREE, 0, 1}, {OP::ALLOC, 64, 3},
        {OP::SAME, 1, 3}}},
      Merge("neighbours freed 0 1 2 merge", 0, 1, 2),
      Merge("neighbours freed 0 2 1 merge", 0, 2, 1),
      Merge("neighbours freed 1 0 2 merge", 1, 0, 2),
      Merge("neighbours freed 1 2 0 merge", 1, 2, 0),
      Merge("neighbours freed 2 0 1 merge", 2, 0, 1),
      Merge("neighbours freed 2 1 0 merge", 2, 1, 0),
      {"a block freed twice changes nothing the second time",
       1024,
       {{OP::ALLOC, 40, 0}, {OP::ALLOC, 40, 1}, {OP::ALLOC, 40, 2}, {OP::FREE, 0, 0}, {OP::SNAPSHOT, 0, 0},
        {OP::FREE, 0, 0}, {OP::UNCHANGED, 0, 0}}},
      {"a block inside a merged free block changes nothing",
       1024,
       {{OP::ALLOC, 40, 0}, {OP::ALLOC, 40, 1}, {OP::ALLOC, 40, 2}, {OP::FREE, 0, 0}, {OP::FREE, 0, 1},
        {OP::SNAPSHOT, 0, 0}, {OP::FREE, 0, 1}, {OP::UNCHANGED, 0, 0}, {OP::UNITS, 6, 0}, {OP::FREE, 0, 2},
        {OP::UNITS, 0, 0}}},
      {"the highest mark stays",
       1024,
       {{OP::ALLOC, 100, 0}, {OP::FREE, 0, 0}, {OP::UNITS, 0, 0}, {OP::HIGHEST, 14, 0}}},
  };
  for (const HEAP_CASE& c : cases) {
    Set(c.s32Heap);
    void* apv[8] = {};
    std::vector<S32> blocks;
    S32 s32Units = 0;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const STEP& st = c.steps[i];
      const std::string sWhere = std::string(c.pcName) + ", step " + std::to_string(i);
      switch (st.eOp) {
        case OP::ALLOC:
          apv[st.nSlot] = cl_malloc(st.s32N);
          ASSERT_NE(apv[st.nSlot], nullptr) << sWhere;
          EXPECT_EQ(reinterpret_cast<uintptr_t>(apv[st.nSlot]) % CL_HEAP_UNIT, 0u) << sWhere;
          break;
        case OP::ALLOC_NULL:
          EXPECT_EQ(cl_malloc(st.s32N), nullptr) << sWhere;
          break;
        case OP::FREE:
          cl_free(apv[st.nSlot]);
          break;
        case OP::UNITS:
          EXPECT_EQ(ClHeapUnitsInUse(), st.s32N) << sWhere;
          break;
        case OP::HIGHEST:
          EXPECT_EQ(ClHeapHighestUnitsInUse(), st.s32N) << sWhere;
          break;
        case OP::FREE_BYTES:
          EXPECT_EQ(ClFreeMemorySize(), st.s32N) << sWhere;
          break;
        case OP::CHECK:
          EXPECT_EQ(cl_chkmalloc(st.s32N), st.nSlot) << sWhere;
          break;
        case OP::BLOCKS:
          EXPECT_EQ(FreeBlocks().size(), static_cast<size_t>(st.s32N)) << sWhere;
          break;
        case OP::LAST_BLOCK:
          ASSERT_FALSE(FreeBlocks().empty()) << sWhere;
          EXPECT_EQ(FreeBlocks().back(), st.s32N) << sWhere;
          break;
        case OP::SAME:
          EXPECT_EQ(apv[st.s32N], apv[st.nSlot]) << sWhere;
          break;
        case OP::SNAPSHOT:
          blocks = FreeBlocks();
          s32Units = ClHeapUnitsInUse();
          break;
        case OP::UNCHANGED:
          EXPECT_EQ(FreeBlocks(), blocks) << sWhere;
          EXPECT_EQ(ClHeapUnitsInUse(), s32Units) << sWhere;
          break;
      }
    }
    void* pv = nullptr;
    (void)ClReleaseHeap(&pv);
  }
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
