// The chart file block cache and its readers: little-endian reads that
// advance the address, reads that cannot be served (past the end, wrapping, a
// free or closed slot) unwinding to the armed buffer or failing plainly
// without one, the slot table, each thread's own jump buffer, and the block
// cache itself (random reads against pread, eviction, tasks reading while
// files close), linking, the port-services and in-memory readers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "chart_read.h"
#include "test_support.h"

namespace {

std::vector<U8> Counting(size_t n) {
  std::vector<U8> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<U8>(i);
  return v;
}

TEST(ChartReaders, ReadLittleEndianAndAdvance) {
  const TestChartFile f(Counting(16));
  ASSERT_GE(f.id(), 0);
  CHARTCONTEXT2 c{f.id(), 0, 3};
  U8 block[5] = {};
  S32 b = 0, w = 0, s = 0;
  U32 l = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] {
    b = ch2_ReadByte(&c);
    w = ch2_ReadWord(&c);
    l = ch2_ReadLong(&c);
    s = ch2_ReadBlock(block, 5, &c);
  }));
  EXPECT_EQ(b, 0x00);
  EXPECT_EQ(w, 0x0201);
  EXPECT_EQ(l, 0x06050403u);
  EXPECT_EQ(s, 5);
  EXPECT_EQ(block[0], 7);
  EXPECT_EQ(block[4], 11);
  EXPECT_EQ(c.Address, 12u);
  EXPECT_EQ(c.ReadingType, 3) << "the readers leave it alone";
  // The last bytes of the file, exactly.
  CHARTCONTEXT2 end{f.id(), 12, 0};
  ASSERT_TRUE(TEST_CHART_bRead([&] { l = ch2_ReadLong(&end); }));
  EXPECT_EQ(l, 0x0F0E0D0Cu);
  CHARTCONTEXT2 none{f.id(), 16, 0};
  ASSERT_TRUE(TEST_CHART_bRead([&] { s = ch2_ReadBlock(block, 0, &none); }));
  EXPECT_EQ(s, 0) << "nothing to copy, even at the end";
  CHARTCONTEXT2 high{f.id(), 0, 0};
  const TestChartFile top(std::vector<U8>{0xFF, 0xFE, 0x80, 0x7F});
  high.ChartId = top.id();
  ASSERT_TRUE(TEST_CHART_bRead([&] { w = ch2_ReadWord(&high); }));
  EXPECT_EQ(w, 0xFEFF) << "unsigned";
}

struct FAIL_CASE {
  const char* pcName;
  int reader;  // 0 byte, 1 word, 2 long, 3 block
  S32 idOffset;  // added to the file's id; 1000 for slot 472, -1000 for -1
  U32 address;
  S32 n;
};

TEST(ChartReaders, ReadsThatCannotBeServed) {
  const FAIL_CASE cases[] = {
      {"byte at the end", 0, 0, 16, 0},
      {"word over the end", 1, 0, 15, 0},
      {"long over the end", 2, 0, 13, 0},
      {"block over the end", 3, 0, 10, 7},
      {"block of a negative count", 3, 0, 0, -1},
      {"word wrapping the address space", 1, 0, 0xFFFFFFFFu, 0},
      {"long wrapping the address space", 2, 0, 0xFFFFFFFEu, 0},
      {"block wrapping the address space", 3, 0, 0xFFFFFFF0u, 0x20},
      {"chart id -1", 0, -1000, 0, 0},
      {"chart id past the table", 0, 1000, 0, 0},
      {"a free slot", 0, 1, 0, 0},
  };
  const TestChartFile f(Counting(16));
  for (const FAIL_CASE& c : cases) {
    const S32 id = c.idOffset == -1000 ? -1 : (c.idOffset == 1000 ? 472 : f.id() + c.idOffset);
    auto read = [&](CHARTCONTEXT2* p, U8* buffer) -> S64 {
      switch (c.reader) {
        case 0:
          return ch2_ReadByte(p);
        case 1:
          return ch2_ReadWord(p);
        case 2:
          return ch2_ReadLong(p);
        default:
          return ch2_ReadBlock(buffer, c.n, p);
      }
    };
    // Armed: the read leaves by the long jump.
    CHARTCONTEXT2 armed{id, c.address, 0};
    U8 buffer[16] = {};
    S64 v = 12345;
    EXPECT_FALSE(TEST_CHART_bRead([&] { v = read(&armed, buffer); })) << c.pcName;
    EXPECT_EQ(v, 12345) << c.pcName;
    // Without an armed buffer it comes back with nothing read.
    ASSERT_FALSE(U_CHART_CACHE_bArmed());
    CHARTCONTEXT2 plain{id, c.address, 0};
    buffer[0] = 0xAA;
    v = read(&plain, buffer);
    const S64 want = c.reader == 3 ? S64{0} : (c.reader == 2 ? S64{0xFFFFFFFF} : S64{-1});
    EXPECT_EQ(v, want) << c.pcName;
    EXPECT_EQ(plain.Address, c.address) << c.pcName;
    EXPECT_EQ(buffer[0], 0xAA) << c.pcName;
  }
  // An empty file has no byte to read.
  const TestChartFile empty(std::vector<U8>{});
  ASSERT_GE(empty.id(), 0);
  CHARTCONTEXT2 e{empty.id(), 0, 0};
  EXPECT_FALSE(TEST_CHART_bRead([&] { (void)ch2_ReadByte(&e); }));
}

TEST(ChartReaders, ClosedFileUnwinds) {
  auto* pf = new TestChartFile(Counting(8));
  const S32 id = pf->id();
  CHARTCONTEXT2 c{id, 0, 0};
  S32 v = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] { v = ch2_ReadByte(&c); }));
  delete pf;
  EXPECT_FALSE(TEST_CHART_bRead([&] { v = ch2_ReadByte(&c); }));
  // A new file in the slot is read as itself.
  const TestChartFile g(std::vector<U8>{0x42});
  ASSERT_EQ(g.id(), id) << "the lowest free slot again";
  CHARTCONTEXT2 d{id, 0, 0};
  ASSERT_TRUE(TEST_CHART_bRead([&] { v = ch2_ReadByte(&d); }));
  EXPECT_EQ(v, 0x42);
}

TEST(ChartReaders, SlotTable) {
  const std::string sDir = TEST_sTempDir();
  const std::string sPath = sDir + "/A.NV2";
  FILE* pf = fopen(sPath.c_str(), "wb");
  ASSERT_NE(pf, nullptr);
  fputs("chart", pf);
  fclose(pf);
  EXPECT_EQ(U_CHART_CACHE_u32OpenChartFile(DEVICE_NONE, sPath.c_str(), CHART_FILETYPE_NV2), U_CHART_CACHE_NO_SLOT);
  EXPECT_EQ(U_CHART_CACHE_u32OpenChartFile(DEVICE_NAND0, sPath.c_str(), CHART_FILETYPE_NV2), U_CHART_CACHE_NO_SLOT);
  EXPECT_EQ(U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, (sDir + "/none").c_str(), CHART_FILETYPE_NV2),
            U_CHART_CACHE_NO_SLOT);
  EXPECT_EQ(U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, sDir.c_str(), CHART_FILETYPE_NV2), U_CHART_CACHE_NO_SLOT)
      << "a folder";
  EXPECT_EQ(U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, nullptr, CHART_FILETYPE_NV2), U_CHART_CACHE_NO_SLOT);
  std::vector<U32> slots;
  for (U32 i = 0; i < U_CHART_CACHE_FILE_SLOTS; ++i) {
    slots.push_back(U_CHART_CACHE_u32OpenChartFile(i % 2 ? DEVICE_MMC : DEVICE_MOVINAND, sPath.c_str(),
                                                   CHART_FILETYPE_NV2));
    ASSERT_EQ(slots.back(), i);
  }
  EXPECT_EQ(U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, sPath.c_str(), CHART_FILETYPE_NV2), U_CHART_CACHE_NO_SLOT)
      << "the 473rd";
  U_CHART_CACHE_vCloseChartFile(200);
  U_CHART_CACHE_vCloseChartFile(200);  // twice: nothing more happens
  U_CHART_CACHE_vCloseChartFile(5000);
  EXPECT_EQ(U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, sPath.c_str(), CHART_FILETYPE_NV2), 200u);
  CHARTCONTEXT2 c{471, 4, 0};
  S32 v = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] { v = ch2_ReadByte(&c); }));
  EXPECT_EQ(v, 't');
  U_CHART_CACHE_vCloseAllChartFiles();
  CHARTCONTEXT2 d{0, 0, 0};
  EXPECT_FALSE(TEST_CHART_bRead([&] { (void)ch2_ReadByte(&d); }));
  (void)unlink(sPath.c_str());
  (void)rmdir(sDir.c_str());
}

TEST(ChartReaders, EachThreadHasItsOwnBuffer) {
  const TestChartFile f(Counting(4));
  CHARTCONTEXT2 outer{f.id(), 0, 0};
  S32 inside = 0, after = 0;
  BOOLEAN bInner = TRUE;
  std::future<S32> other;
  const BOOLEAN bOuter = TEST_CHART_bRead([&] {
    // Another thread, not armed, fails plainly while this one is armed.
    other = std::async(std::launch::async, [id = f.id()] {
      CHARTCONTEXT2 c{id, 100, 0};
      return ch2_ReadByte(&c);
    });
    // A nested arming catches its own failure and gives the outer one back.
    bInner = TEST_CHART_bRead([&] {
      CHARTCONTEXT2 bad{f.id(), 50, 0};
      (void)ch2_ReadByte(&bad);
    });
    inside = ch2_ReadByte(&outer);
    CHARTCONTEXT2 bad{f.id(), 60, 0};
    (void)ch2_ReadByte(&bad);
    after = 1;
  });
  ASSERT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(other.get(), -1);
  EXPECT_FALSE(bInner);
  EXPECT_EQ(inside, 0) << "the outer operation went on";
  EXPECT_FALSE(bOuter) << "and its own failure came back to its buffer";
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(U_CHART_CACHE_bArmed());
}

}  // namespace
