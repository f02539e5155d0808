// The block cache under the chart readers: random reads of files of random
// sizes against pread of the same bytes, values split over block boundaries,
// least-recently-used eviction after 131,072 loads, slots reused after a
// close, tasks reading while another closes files, the linking of a chart's
// files, card units under the host root, and the port-services and in-memory
// readers with the float decoder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "chart_read.h"
#include "chart/u_chart_cache.h"
#include "generated/g_mutexes.h"
#include "generated/g_tasks.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/l_task.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

// The expected value of a read: the bytes as pread gives them, or "fails".
struct ORACLE {
  int fd;
  U32 u32Size;
  // Nothing to copy always succeeds, wherever the address lies.
  bool bRead(U32 u32Address, U8* pu8, U32 n) const {
    if (n == 0) return true;
    if (u64(u32Address) + n > u32Size) return false;
    return pread(fd, pu8, n, static_cast<off_t>(u32Address)) == static_cast<ssize_t>(n);
  }
  static U64 u64(U32 v) { return v; }
};

std::vector<U8> RandomBytes(std::mt19937& rng, size_t n) {
  std::vector<U8> v(n);
  for (U8& b : v) b = static_cast<U8>(rng());
  return v;
}

// One read of each kind at an address, compared with the oracle.
void CheckAt(const ORACLE& o, S32 id, U32 u32Address, const char* pcWhat) {
  U8 want[4];
  for (U32 n : {1u, 2u, 4u}) {
    CHARTCONTEXT2 c{id, u32Address, 0};
    U32 got = 0;
    const BOOLEAN bOk = TEST_CHART_bRead([&] {
      got = n == 1 ? static_cast<U32>(ch2_ReadByte(&c)) : (n == 2 ? static_cast<U32>(ch2_ReadWord(&c)) : ch2_ReadLong(&c));
    });
    if (!o.bRead(u32Address, want, n)) {
      EXPECT_FALSE(bOk) << pcWhat << " n " << n << " at " << u32Address;
      EXPECT_EQ(c.Address, u32Address) << pcWhat;
      continue;
    }
    U32 v = 0;
    for (U32 i = 0; i < n; ++i) v |= static_cast<U32>(want[i]) << (8 * i);
    ASSERT_TRUE(bOk) << pcWhat << " n " << n << " at " << u32Address;
    EXPECT_EQ(got, v) << pcWhat << " n " << n << " at " << u32Address;
    EXPECT_EQ(c.Address, u32Address + n) << pcWhat;
  }
}

TEST(ChartBlockCache, RandomReadsEqualPread) {
  std::mt19937 rng(53);
  std::vector<size_t> sizes = {1, 2, 3, 511, 512, 513, 1023, 1024, 1025, 4099};
  for (int i = 0; i < 6; ++i) sizes.push_back(1 + rng() % 40000);
  for (size_t nSize : sizes) {
    const std::vector<U8> bytes = RandomBytes(rng, nSize);
    const TestChartFile f(bytes);
    ASSERT_GE(f.id(), 0);
    const int fd = open(f.path().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const ORACLE o{fd, static_cast<U32>(nSize)};
    const std::string sWhat = "size " + std::to_string(nSize);
    // Every split of a value over each block boundary, and the file's end.
    for (U32 u32Base = 0; u32Base <= nSize + 512; u32Base += 512) {
      for (U32 d = 0; d < 8; ++d) {
        if (u32Base >= 4) CheckAt(o, f.id(), u32Base - 4 + d, sWhat.c_str());
      }
    }
    for (U32 d = 0; d < 6; ++d) {
      if (nSize >= d) CheckAt(o, f.id(), static_cast<U32>(nSize - d), sWhat.c_str());
    }
    // Random values and blocks of random lengths anywhere, some past the end.
    for (int k = 0; k < 300; ++k) {
      const U32 u32Address = rng() % static_cast<U32>(nSize + 600);
      CheckAt(o, f.id(), u32Address, sWhat.c_str());
      const U32 n = rng() % 2000;
      std::vector<U8> got(n + 1, 0xA5), want(n + 1, 0xA5);
      CHARTCONTEXT2 c{f.id(), u32Address, 0};
      S32 s32Count = -7;
      const BOOLEAN bOk =
          TEST_CHART_bRead([&] { s32Count = ch2_ReadBlock(got.data(), static_cast<S32>(n), &c); });
      if (o.bRead(u32Address, want.data(), n)) {
        ASSERT_TRUE(bOk) << sWhat << " block " << n << " at " << u32Address;
        EXPECT_EQ(s32Count, static_cast<S32>(n));
        EXPECT_EQ(got, want) << sWhat << " block " << n << " at " << u32Address;
        EXPECT_EQ(c.Address, u32Address + n);
      } else {
        EXPECT_FALSE(bOk) << sWhat << " block " << n << " at " << u32Address;
        EXPECT_EQ(got, std::vector<U8>(n + 1, 0xA5)) << "nothing copied";
        EXPECT_EQ(c.Address, u32Address);
      }
    }
    close(fd);
  }
}

// A sparse file of 131,072 blocks: its loads fill the cache without using
// the disk.
std::string SparseFile(const std::string& sDir, U32 u32Blocks) {
  const std::string sPath = sDir + "/SPARSE.NV2";
  const int fd = open(sPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(u32Blocks) * 512) != 0) return "";
  close(fd);
  return sPath;
}

BOOLEAN bTouch(S32 id, U32 u32Block) {
  CHARTCONTEXT2 c{id, u32Block * 512, 0};
  return TEST_CHART_bRead([&] { (void)ch2_ReadByte(&c); });
}

TEST(ChartBlockCache, LeastRecentlyUsedBlockIsEvictedAfterAFullCache) {
  const std::string sDir = TEST_sTempDir();
  const std::string sSparse = SparseFile(sDir, U_CHART_CACHE_BLOCKS);
  ASSERT_FALSE(sSparse.empty());
  const TestChartFile a(std::vector<U8>(1024, 0x11));
  const U32 big = U_CHART_CACHE_u32OpenChartFile(DEVICE_MOVINAND, sSparse.c_str(), CHART_FILETYPE_NV2);
  ASSERT_NE(big, U_CHART_CACHE_NO_SLOT);
  const S32 b = static_cast<S32>(big);

  const U32 u32Start = U_CHART_CACHE_u32Loads();
  ASSERT_TRUE(bTouch(a.id(), 0));
  ASSERT_TRUE(bTouch(a.id(), 1));
  ASSERT_TRUE(bTouch(a.id(), 0)) << "cached: no load";
  EXPECT_EQ(U_CHART_CACHE_u32Loads() - u32Start, 2u);
  // Fill the cache: with A's two blocks it holds 131,072.
  for (U32 i = 0; i < U_CHART_CACHE_BLOCKS - 2; ++i) ASSERT_TRUE(bTouch(b, i));
  EXPECT_EQ(U_CHART_CACHE_u32Loads() - u32Start, U_CHART_CACHE_BLOCKS);
  ASSERT_TRUE(bTouch(a.id(), 1)) << "still cached";
  ASSERT_TRUE(bTouch(b, 0)) << "still cached";
  EXPECT_EQ(U_CHART_CACHE_u32Loads() - u32Start, U_CHART_CACHE_BLOCKS);
  // Two more loads evict the two oldest: A's block 0, then B's block 1.
  ASSERT_TRUE(bTouch(b, U_CHART_CACHE_BLOCKS - 2));
  ASSERT_TRUE(bTouch(b, U_CHART_CACHE_BLOCKS - 1));
  U32 u32Loads = U_CHART_CACHE_u32Loads();
  ASSERT_TRUE(bTouch(a.id(), 1));
  ASSERT_TRUE(bTouch(b, 0));
  ASSERT_TRUE(bTouch(b, 2));
  EXPECT_EQ(U_CHART_CACHE_u32Loads(), u32Loads) << "read again in between: kept";
  ASSERT_TRUE(bTouch(a.id(), 0));
  EXPECT_EQ(U_CHART_CACHE_u32Loads(), u32Loads + 1) << "the least recently used one came from the file again";
  u32Loads = U_CHART_CACHE_u32Loads();
  ASSERT_TRUE(bTouch(b, 1));
  EXPECT_EQ(U_CHART_CACHE_u32Loads(), u32Loads + 1);

  U_CHART_CACHE_vCloseChartFile(big);
  (void)unlink(sSparse.c_str());
  (void)rmdir(sDir.c_str());
}

TEST(ChartBlockCache, ANewFileInAClosedSlotNeverSeesTheOldBlocks) {
  std::mt19937 rng(7);
  const std::vector<U8> first = RandomBytes(rng, 3000), second = RandomBytes(rng, 3000);
  S32 id;
  {
    const TestChartFile f(first);
    id = f.id();
    for (U32 a = 0; a < 3000; a += 97) {
      CHARTCONTEXT2 c{id, a, 0};
      S32 v = -1;
      ASSERT_TRUE(TEST_CHART_bRead([&] { v = ch2_ReadByte(&c); }));
      ASSERT_EQ(v, first[a]);
    }
  }
  CHARTCONTEXT2 stale{id, 100, 0};
  EXPECT_FALSE(TEST_CHART_bRead([&] { (void)ch2_ReadByte(&stale); })) << "closed: the read unwinds";
  const TestChartFile g(second);
  ASSERT_EQ(g.id(), id);
  for (U32 a = 0; a < 3000; a += 97) {
    CHARTCONTEXT2 c{id, a, 0};
    S32 v = -1;
    ASSERT_TRUE(TEST_CHART_bRead([&] { v = ch2_ReadByte(&c); }));
    ASSERT_EQ(v, second[a]) << a;
  }
}

// ---- tasks reading while another closes files ----

constexpr U32 CONCURRENT_SIZE = 6000;
U8 u8Pattern(U32 a) { return static_cast<U8>(a * 7 + (a >> 9)); }

struct SHARED {
  std::string asPaths[3];
  std::atomic<S32> as32Ids[3];
  S32 s32Stable;
  std::atomic<int> nReadersLeft;
  std::atomic<int> nWrong;
};
SHARED* g_pShared = nullptr;

struct READER {
  bool bStableOnly;
  U32 u32Seed;
  int nReads;
  std::atomic<int> nFailed;
  std::atomic<int> nBadReturn;  // the guard and the body disagree
};

struct READ_STEP {
  CHARTCONTEXT2 c;
  U32 u32Value;
  int nKind;
  bool bDone;
};

void vReadStep(void* pv) {
  auto* p = static_cast<READ_STEP*>(pv);
  p->u32Value = p->nKind == 0 ? static_cast<U32>(ch2_ReadByte(&p->c))
                              : (p->nKind == 1 ? static_cast<U32>(ch2_ReadWord(&p->c)) : ch2_ReadLong(&p->c));
  p->bDone = true;
}

void vReaderTask(void* pv) {
  auto* r = static_cast<READER*>(pv);
  U32 u32Rng = r->u32Seed;
  for (int i = 0; i < r->nReads; ++i) {
    u32Rng = u32Rng * 1664525u + 1013904223u;
    const S32 id = r->bStableOnly ? g_pShared->s32Stable : g_pShared->as32Ids[(u32Rng >> 28) % 3].load();
    READ_STEP step{{id, (u32Rng >> 8) % (CONCURRENT_SIZE - 4), 0}, 0, static_cast<int>((u32Rng >> 4) % 3), false};
    const U32 u32Address = step.c.Address;
    const BOOLEAN bReturned = U_CHART_CACHE_bGuarded(vReadStep, &step);
    if (bReturned != (step.bDone ? TRUE : FALSE)) ++r->nBadReturn;
    if (!bReturned) {
      ++r->nFailed;
      continue;
    }
    const U32 n = step.nKind == 0 ? 1 : (step.nKind == 1 ? 2 : 4);
    U32 want = 0;
    for (U32 k = 0; k < n; ++k) want |= static_cast<U32>(u8Pattern(u32Address + k)) << (8 * k);
    if (step.u32Value != want) ++g_pShared->nWrong;
  }
  --g_pShared->nReadersLeft;
}

void vCloserTask(void*) {
  U32 k = 0;
  while (g_pShared->nReadersLeft.load() > 0) {
    const U32 i = k++ % 3;
    const S32 id = g_pShared->as32Ids[i].load();
    U_CHART_CACHE_vCloseChartFile(static_cast<U32>(id));
    const U32 u32New = U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, g_pShared->asPaths[i].c_str(), CHART_FILETYPE_NV2);
    g_pShared->as32Ids[i] = static_cast<S32>(u32New);
  }
}

TEST(ChartBlockCache, FourTasksReadWhileAnotherClosesFiles) {
  const std::string sDir = TEST_sTempDir();
  std::vector<U8> bytes(CONCURRENT_SIZE);
  for (U32 a = 0; a < CONCURRENT_SIZE; ++a) bytes[a] = u8Pattern(a);
  const TestChartFile stable(bytes);
  ASSERT_GE(stable.id(), 0);
  static SHARED shared;
  g_pShared = &shared;
  shared.s32Stable = stable.id();
  shared.nWrong = 0;
  for (int i = 0; i < 3; ++i) {
    shared.asPaths[i] = sDir + "/C" + std::to_string(i) + ".NV2";
    FILE* pf = fopen(shared.asPaths[i].c_str(), "wb");
    ASSERT_NE(pf, nullptr);
    ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), pf), bytes.size());
    fclose(pf);
    shared.as32Ids[i] =
        static_cast<S32>(U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, shared.asPaths[i].c_str(), CHART_FILETYPE_NV2));
  }
  const TASK aReaders[4] = {CHARTTASK, CHARTINFOTASK, NAVTASK, VIEWTASK};
  static READER readers[4];
  shared.nReadersLeft = 4;
  for (int i = 0; i < 4; ++i) {
    readers[i].bStableOnly = i == 3;
    readers[i].u32Seed = 1000u + static_cast<U32>(i);
    readers[i].nReads = 4000;
    readers[i].nFailed = 0;
    readers[i].nBadReturn = 0;
    ASSERT_EQ(L_TASK_StartEntry(aReaders[i], vReaderTask, &readers[i]), lsSUCCESS);
  }
  ASSERT_EQ(L_TASK_StartEntry(MENUTASK, vCloserTask, nullptr), lsSUCCESS);
  const bool bEnded = test_wait::bUntil(
      [&] {
        for (TASK t : aReaders)
          if (L_TASK_bIsRunning(t)) return false;
        return !L_TASK_bIsRunning(MENUTASK);
      },
      120000);
  ASSERT_TRUE(bEnded);
  EXPECT_EQ(shared.nWrong.load(), 0) << "every read that returned gave the file's bytes";
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(readers[i].nBadReturn.load(), 0) << "reader " << i << ": each error unwound its own task";
  }
  EXPECT_EQ(readers[3].nFailed.load(), 0) << "the file nobody closed never failed";
  EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_CHART_CACHE), 0) << "resource 20 is free";
  for (int i = 0; i < 3; ++i) {
    if (shared.as32Ids[i] >= 0) U_CHART_CACHE_vCloseChartFile(static_cast<U32>(shared.as32Ids[i].load()));
    (void)unlink(shared.asPaths[i].c_str());
  }
  (void)rmdir(sDir.c_str());
  g_pShared = nullptr;
}

// ---- linking and card units ----

class ChartCardFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sRoot = TEST_sTempDir();
    ASSERT_EQ(setenv("TOLVEX_HOST_ROOT", m_sRoot.c_str(), 1), 0);
    m_sCharts = m_sRoot + "/mnt/mmc1/VUVEDADI/CHARTS";
    ASSERT_EQ(system(("mkdir -p " + m_sCharts + "/TOPDOWN").c_str()), 0);
  }
  void TearDown() override {
    U_CHART_CACHE_vCloseAllChartFiles();
    unsetenv("TOLVEX_HOST_ROOT");
    (void)system(("rm -rf " + m_sRoot).c_str());
  }
  U32 Open(const char* pcName, CHART_FILETYPE eType, CHART_DEVICE device = DEVICE_MMC) {
    const std::string sPath = m_sCharts + "/" + pcName;
    FILE* pf = fopen(sPath.c_str(), "wb");
    if (pf == nullptr) return U_CHART_CACHE_NO_SLOT;
    fputs("x", pf);
    fclose(pf);
    return U_CHART_CACHE_u32OpenChartFile(device, sPath.c_str(), eType);
  }
  std::string m_sRoot, m_sCharts;
};

TEST_F(ChartCardFiles, FilesOfOneChartLinkByTheirNamePrefix) {
  EXPECT_FALSE(U_CHART_CACHE_bSetupRoduvadeCharts()) << "no file open";
  ASSERT_EQ(Open("ABC.NV2", CHART_FILETYPE_NV2), 0u);
  ASSERT_EQ(Open("ABC.BP2", CHART_FILETYPE_BP2), 1u);
  ASSERT_EQ(Open("ABD.NV2", CHART_FILETYPE_NV2), 2u);
  ASSERT_EQ(Open("AB.NV2", CHART_FILETYPE_NV2), 3u);
  ASSERT_EQ(Open("ABC.PSG", CHART_FILETYPE_PSG), 4u);
  ASSERT_EQ(Open("ABC.PP", CHART_FILETYPE_PP), 5u);
  ASSERT_EQ(Open("ABC.AP", CHART_FILETYPE_AP), 6u);
  ASSERT_EQ(Open("ABC.NV2", CHART_FILETYPE_NV2, DEVICE_MOVINAND), 7u);
  ASSERT_EQ(Open("NODOT", CHART_FILETYPE_NV2), 8u);
  EXPECT_TRUE(U_CHART_CACHE_bSetupRoduvadeCharts());
  struct LINKS {
    S32 id, nv2, bp2, psg, pp, ap;
  };
  // AB.NV2's prefix "AB" also matches the ABC and ABD files: a later file of
  // a type overrides an earlier one.
  const LINKS want[] = {
      {0, 0, 1, 4, 5, 6}, {1, 0, 1, 4, 5, 6}, {2, 2, -1, -1, -1, -1}, {3, 3, 1, 4, 5, 6},
      {4, 0, 1, 4, 5, 6}, {5, 0, 1, 4, 5, 6}, {6, 0, 1, 4, 5, 6},     {7, 7, -1, -1, -1, -1},
      {8, 8, -1, -1, -1, -1},
  };
  for (const LINKS& l : want) {
    EXPECT_EQ(U_CHART_CACHE_s32GetNV2ChartId(l.id), l.nv2) << l.id;
    EXPECT_EQ(U_CHART_CACHE_s32GetBP2ChartId(l.id), l.bp2) << l.id;
    EXPECT_EQ(U_CHART_CACHE_s32GetPSGChartId(l.id), l.psg) << l.id;
    EXPECT_EQ(U_CHART_CACHE_s32GetPPChartId(l.id), l.pp) << l.id;
    EXPECT_EQ(U_CHART_CACHE_s32GetAPChartId(l.id), l.ap) << l.id;
  }
  EXPECT_EQ(U_CHART_CACHE_eGetChartFileType(1), CHART_FILETYPE_BP2);
  EXPECT_EQ(U_CHART_CACHE_s32GetNV2ChartId(471), -1) << "a free slot";
  EXPECT_EQ(U_CHART_CACHE_s32GetNV2ChartId(-1), -1) << "outside the table";
}

TEST_F(ChartCardFiles, OnlyVectorChartsGiveNoLinkedServices) {
  ASSERT_EQ(Open("ABC.NV2", CHART_FILETYPE_NV2), 0u);
  ASSERT_EQ(Open("ABD.NV2", CHART_FILETYPE_NV2), 1u);
  EXPECT_FALSE(U_CHART_CACHE_bSetupRoduvadeCharts());
  EXPECT_EQ(U_CHART_CACHE_s32GetNV2ChartId(0), 0);
  EXPECT_EQ(U_CHART_CACHE_s32GetNV2ChartId(1), 1);
}

TEST_F(ChartCardFiles, UnitComesFromTheCardAndAerialPhotosAreFoundOnIt) {
  const U32 card = Open("ABC.AP", CHART_FILETYPE_AP);
  const U32 flash = Open("ABC.NV2", CHART_FILETYPE_NV2, DEVICE_MOVINAND);
  ASSERT_NE(card, U_CHART_CACHE_NO_SLOT);
  EXPECT_EQ(U_CHART_CACHE_s32GetChartDevice(static_cast<S32>(card)), 1) << "card slot 1 under the host root";
  EXPECT_EQ(U_CHART_CACHE_s32GetChartDevice(static_cast<S32>(flash)), 0) << "internal storage";
  char acName[255];
  ASSERT_TRUE(U_CHART_CACHE_bGetChartFilename(static_cast<S32>(card), acName));
  EXPECT_STREQ(acName, "ABC.AP");
  char* pcPhoto = U_CHART_CACHE_pComposeAerialPhotoName(static_cast<S32>(card), "P1.JPG");
  ASSERT_NE(pcPhoto, nullptr);
  EXPECT_EQ(std::string(pcPhoto), m_sRoot + "/mnt/mmc1/VUVEDADI/CHARTS/TOPDOWN/P1.JPG");
  H_MEMORY_vFree(pcPhoto);
  EXPECT_EQ(ap_CheckFile(static_cast<S32>(card), "P1.JPG"), 0) << "not there yet";
  FILE* pf = fopen((m_sCharts + "/TOPDOWN/P1.JPG").c_str(), "wb");
  ASSERT_NE(pf, nullptr);
  fclose(pf);
  EXPECT_EQ(ap_CheckFile(static_cast<S32>(card), "P1.JPG"), 1);
  // A card path outside the mount points, or a card number without its "/".
  const std::string sOther = TEST_sTempDir() + "/X.NV2";
  pf = fopen(sOther.c_str(), "wb");
  ASSERT_NE(pf, nullptr);
  fclose(pf);
  const U32 other = U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, sOther.c_str(), CHART_FILETYPE_NV2);
  ASSERT_NE(other, U_CHART_CACHE_NO_SLOT);
  EXPECT_EQ(U_CHART_CACHE_s32GetChartDevice(static_cast<S32>(other)), 0);
  (void)unlink(sOther.c_str());
}

// ---- port-services and in-memory readers ----

TEST(ChartPortReaders, ReadAsTheChartReadersDoAndAdvance) {
  const TestChartFile f(std::vector<U8>{0x01, 0x80, 0xFF, 0xFE, 0xFD, 0xFC, 0x10, 0x20, 0x30});
  CHART_CONTEXT c{f.id(), 0};
  S32 b = 0, w = 0, s = 0;
  U32 u = 0;
  U8 block[3] = {};
  ASSERT_TRUE(TEST_CHART_bRead([&] {
    b = ch_ReadByte(&c);
    w = ch_ReadWord(&c);
    c.Address = 2;
    u = ch_GetChUDblWord(&c);
    c.Address = 2;
    s = ch_GetChSDblWord(&c);
    (void)ch_ReadBlock(&c, 3, block);
  }));
  EXPECT_EQ(b, 0x01);
  EXPECT_EQ(w, 0xFF80);
  EXPECT_EQ(u, 0xFCFDFEFFu);
  EXPECT_EQ(s, static_cast<S32>(0xFCFDFEFFu));
  EXPECT_EQ(block[0], 0x10);
  EXPECT_EQ(block[2], 0x30);
  EXPECT_EQ(c.Address, 9u);
  CHART_CONTEXT end{f.id(), 8};
  EXPECT_FALSE(TEST_CHART_bRead([&] { (void)ch_ReadWord(&end); })) << "past the end: unwinds";
  EXPECT_FALSE(TEST_CHART_bRead([&] { (void)ch_ReadBlock(&end, 0xFFFFFFFFu, block); }));
  EXPECT_EQ(end.Address, 8u);
}

TEST(ChartMemoryReaders, ReadSignedAndUnsignedAndStopAtTheEnd) {
  const U8 data[] = {0x80, 0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFE};
  const U8* p = data;
  const U8* const pEnd = data + sizeof data;
  EXPECT_EQ(ch_ReadByteCache(&p, pEnd), -128);
  EXPECT_EQ(ch_ReadWordCache(&p, pEnd), 0x7FFF);
  EXPECT_EQ(ch_GetChUDblWordCache(&p, pEnd), 32768u) << "00 80 00 00";
  EXPECT_EQ(ch_GetChUDblWordCache(&p, pEnd), 65535u) << "FF FF 00 00";
  EXPECT_EQ(p, data + 11);
  EXPECT_EQ(ch_ReadWordCache(&p, pEnd), 0) << "one byte left: not read";
  EXPECT_EQ(p, pEnd);
  EXPECT_EQ(ch_ReadByteCache(&p, pEnd), 0);
  EXPECT_EQ(p, pEnd);
  const U8 neg[] = {0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x80};
  p = neg;
  EXPECT_EQ(ch_GetChSDblWordCache(&p, neg + 6), -2);
  EXPECT_EQ(ch_ReadWordCache(&p, neg + 6), -32768);
  p = neg;
  EXPECT_TRUE(CH_bIsUnreadableFloat(ch_ReadFloatCache(&p, neg + 3))) << "three bytes: no float";
  EXPECT_EQ(p, neg + 3);
}

TEST(ChartMemoryReaders, FloatsDecodeAsTheTideDataNeeds) {
  struct FLOAT_CASE {
    U8 b[4];
    double d;
    bool bUnreadable;
  };
  const FLOAT_CASE cases[] = {
      {{0x00, 0x00, 0x80, 0x3F}, 1.0, false},
      {{0x00, 0x00, 0x80, 0xBF}, -1.0, false},
      {{0x00, 0x00, 0x00, 0x4F}, 2147483648.0, false},
      {{0x00, 0x00, 0x80, 0x4F}, 0.0, true},  // 2^32
      {{0x00, 0x00, 0x80, 0x7F}, 0.0, true},  // infinity
      {{0x00, 0x00, 0xC0, 0x7F}, 0.0, true},  // not a number
      {{0x00, 0x00, 0x80, 0x2F}, 0.0, true},  // 2^-32
      {{0x00, 0x00, 0x00, 0x30}, std::ldexp(1.0, -31), false},
      {{0x00, 0x00, 0x7F, 0x4F}, 4278190080.0, false},  // the largest below 2^32
      {{0x01, 0x00, 0x00, 0x00}, 0.0, false},  // subnormal
      {{0x00, 0x00, 0x00, 0x80}, 0.0, false},  // negative zero
      {{0x00, 0x00, 0x20, 0x41}, 10.0, false},
      {{0xCD, 0xCC, 0xCC, 0x3D}, static_cast<double>(0.1f), false},
      {{0xFF, 0xFF, 0x7F, 0x4E}, static_cast<double>(1073741760.0f), false},
  };
  for (const FLOAT_CASE& c : cases) {
    const U8* p = c.b;
    const double d = ch_ReadFloatCache(&p, c.b + 4);
    EXPECT_EQ(p, c.b + 4);
    if (c.bUnreadable) {
      EXPECT_TRUE(CH_bIsUnreadableFloat(d)) << std::hex << int(c.b[3]) << int(c.b[2]);
    } else {
      EXPECT_EQ(d, c.d) << std::hex << int(c.b[3]) << int(c.b[2]);
      EXPECT_FALSE(std::signbit(d) && d == 0.0) << "zero comes back positive";
    }
  }
}

}  // namespace
