// Buffered card and flash file I/O: round trips across buffer boundaries,
// short reads, appends and seeks.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/u_mmc.h"
#include "test_support.h"

namespace {

std::vector<char> aPattern(size_t n) {
  std::vector<char> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return v;
}

std::vector<char> aReadFile(const std::string& sPath) {
  std::ifstream f(sPath, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(f), {});
}

void vWriteFile(const std::string& sPath, const std::vector<char>& v) {
  std::ofstream f(sPath, std::ios::binary);
  f.write(v.data(), static_cast<std::streamsize>(v.size()));
}

}  // namespace

TEST(UMmcCommands, WriteThenReadRoundTripsAcrossBlocks) {
  const std::string sPath = TEST_sTempDir() + "/rec.dat";
  // Chunk sizes that straddle block edges; 0 means the default 4096 buffer.
  for (int nBuffer : {0, 1000}) {
    const std::vector<char> data = aPattern(3 * 4096 + 777);
    BUFFERED_IO_CONTROL c{};
    FILE* pf = fopen(sPath.c_str(), "wb");
    ASSERT_NE(pf, nullptr);
    ASSERT_TRUE(U_MMC_bBufferedIO(INITIALIZE_WRITE, &c, nullptr, nBuffer, pf));
    size_t nDone = 0;
    for (int nChunk : {1, 999, 4096, 5000, 17}) {
      ASSERT_TRUE(U_MMC_bBufferedIO(BUFFERED_WRITE, &c, const_cast<char*>(data.data() + nDone), nChunk, pf));
      nDone += static_cast<size_t>(nChunk);
    }
    ASSERT_TRUE(U_MMC_bBufferedIO(BUFFERED_WRITE, &c, const_cast<char*>(data.data() + nDone),
                                  static_cast<int>(data.size() - nDone), pf));
    ASSERT_TRUE(U_MMC_bBufferedIO(CLOSE_WRITE, &c, nullptr, 0, pf));
    EXPECT_EQ(aReadFile(sPath), data);
    EXPECT_EQ(c.pcBuffer, nullptr);

    pf = fopen(sPath.c_str(), "rb");
    ASSERT_NE(pf, nullptr);
    ASSERT_TRUE(U_MMC_bBufferedIO(INITIALIZE_READ, &c, nullptr, nBuffer, pf));
    std::vector<char> back(data.size());
    nDone = 0;
    for (int nChunk : {3, 4093, 4096, 1, 4000}) {
      ASSERT_TRUE(U_MMC_bBufferedIO(BUFFERED_READ, &c, back.data() + nDone, nChunk, pf));
      nDone += static_cast<size_t>(nChunk);
    }
    ASSERT_TRUE(U_MMC_bBufferedIO(BUFFERED_READ, &c, back.data() + nDone, static_cast<int>(data.size() - nDone), pf));
    EXPECT_EQ(back, data);
    char cOne = 0;
    EXPECT_FALSE(U_MMC_bBufferedIO(BUFFERED_READ, &c, &cOne, 1, pf));
    EXPECT_TRUE(U_MMC_bBufferedIO(CLOSE_READ, &c, nullptr, 0, pf));
  }
}

TEST(UMmcCommands, ShortReadIsReportedAndNeverPadded) {
  const std::string sPath = TEST_sTempDir() + "/short.dat";
  // Two blocks of 'A', then 100 bytes of 'B': the buffer still holds 'A's
  // when the last, short refill arrives.
  std::vector<char> data(2 * 4096, 'A');
  data.insert(data.end(), 100, 'B');
  vWriteFile(sPath, data);
  FILE* pf = fopen(sPath.c_str(), "rb");
  ASSERT_NE(pf, nullptr);
  BUFFERED_IO_CONTROL c{};
  ASSERT_TRUE(U_MMC_bBufferedIO(INITIALIZE_READ, &c, nullptr, 0, pf));
  std::vector<char> out(8192, 'x');
  ASSERT_TRUE(U_MMC_bBufferedIO(BUFFERED_READ, &c, out.data(), 8192, pf));
  std::vector<char> tail(300, 'x');
  EXPECT_FALSE(U_MMC_bBufferedIO(BUFFERED_READ, &c, tail.data(), 300, pf));
  EXPECT_EQ(std::string(tail.data(), 100), std::string(100, 'B'));
  EXPECT_EQ(std::string(tail.data() + 100, 200), std::string(200, 'x'));  // untouched, no stale 'A'
  EXPECT_TRUE(U_MMC_bBufferedIO(CLOSE_READ, &c, nullptr, 0, pf));

  // An empty file: nothing to read at initialisation.
  const std::string sEmpty = TEST_sTempDir() + "/empty.dat";
  vWriteFile(sEmpty, {});
  pf = fopen(sEmpty.c_str(), "rb");
  EXPECT_FALSE(U_MMC_bBufferedIO(INITIALIZE_READ, &c, nullptr, 0, pf));
  EXPECT_TRUE(U_MMC_bBufferedIO(CLOSE_READ, &c, nullptr, 0, pf));
}

TEST(UMmcCommands, CloseAfterFlushWritesNothingMoreAndCallerBufferIsUsed) {
  const std::string sPath = TEST_sTempDir() + "/exact.dat";
  FILE* pf = fopen(sPath.c_str(), "wb");
  ASSERT_NE(pf, nullptr);
  std::vector<char> mine(512);
  BUFFERED_IO_CONTROL c{};
  ASSERT_TRUE(U_MMC_bBufferedIO(INITIALIZE_WRITE, &c, mine.data(), 512, pf));
  EXPECT_EQ(c.pcBuffer, mine.data());
  EXPECT_FALSE(c.bAllocated);
  const std::vector<char> data = aPattern(1024);
  ASSERT_TRUE(U_MMC_bBufferedIO(BUFFERED_WRITE, &c, const_cast<char*>(data.data()), 1024, pf));
  EXPECT_EQ(c.numCount, 512);  // just flushed: all free
  EXPECT_TRUE(U_MMC_bBufferedIO(CLOSE_WRITE, &c, nullptr, 0, pf));
  EXPECT_EQ(aReadFile(sPath), data);

  BUFFERED_IO_CONTROL none{};
  EXPECT_FALSE(U_MMC_bBufferedIO(BUFFERED_WRITE, &none, const_cast<char*>(data.data()), 1, pf));
  EXPECT_FALSE(U_MMC_bBufferedIO(BUFFERED_READ, &none, mine.data(), 1, pf));
}

TEST(UMmcCommands, FailedFlushIsReported) {
  FILE* pf = fopen("/dev/full", "wb");
  if (pf == nullptr) GTEST_SKIP() << "no /dev/full";
  setvbuf(pf, nullptr, _IONBF, 0);
  BUFFERED_IO_CONTROL c{};
  ASSERT_TRUE(U_MMC_bBufferedIO(INITIALIZE_WRITE, &c, nullptr, 64, pf));
  std::vector<char> data(100, 'z');
  EXPECT_FALSE(U_MMC_bBufferedIO(BUFFERED_WRITE, &c, data.data(), 100, pf));
  // Bytes waiting in the buffer fail at the close.
  EXPECT_TRUE(U_MMC_bBufferedIO(BUFFERED_WRITE, &c, data.data(), 50, pf));
  EXPECT_FALSE(U_MMC_bBufferedIO(CLOSE_WRITE, &c, nullptr, 0, pf));
}

TEST(UMmcHandle, ReadTellSeekAcrossBlocks) {
  const std::string sPath = TEST_sTempDir() + "/pic.bin";
  const std::vector<char> data = aPattern(10000);
  vWriteFile(sPath, data);
  EXPECT_EQ(U_MMC_psBufferedOpen(sPath.c_str(), "r+", nullptr, 0), nullptr);
  EXPECT_EQ(U_MMC_psBufferedOpen((sPath + ".missing").c_str(), "rb", nullptr, 0), nullptr);
  BUFFERED_IO_CONTROL* ph = U_MMC_psBufferedOpen(sPath.c_str(), "rb", nullptr, 0);
  ASSERT_NE(ph, nullptr);
  std::vector<char> out(10000);
  EXPECT_EQ(U_MMC_nBufferedRead(out.data(), 5000, ph), 5000);
  EXPECT_EQ(U_MMC_nBufferedTell(ph), 5000);
  EXPECT_EQ(U_MMC_nBufferedRead(out.data() + 5000, 6000, ph), 5000);  // fewer at the end
  EXPECT_EQ(out, data);
  EXPECT_EQ(U_MMC_nBufferedRead(out.data(), 10, ph), 0);
  EXPECT_EQ(U_MMC_nBufferedRead(out.data(), 0, ph), 0);

  // Backwards within the held block (8192..9999): the stream does not move.
  const long lStream = ftell(ph->pFile);
  ASSERT_EQ(U_MMC_nBufferedSeek(ph, 8200, 0), 0);
  EXPECT_EQ(ftell(ph->pFile), lStream);
  EXPECT_EQ(U_MMC_nBufferedTell(ph), 8200);
  char ac[4];
  ASSERT_EQ(U_MMC_nBufferedRead(ac, 4, ph), 4);
  EXPECT_EQ(std::string(ac, 4), std::string(data.data() + 8200, 4));

  struct Case {
    int nOffset;
    int nOrigin;
    int nWantResult;
    int nWantPos;
  };
  const Case aCases[] = {
      {100, 0, 0, 100},     {-50, 1, 0, 51},   {-1, 2, 0, 9999}, {0, 2, 0, 10000},
      {4096, 0, 0, 4096},   {5, 3, -1, -1},    {-20000, 1, -1, -1},
  };
  for (const Case& c : aCases) {
    const int nBefore = U_MMC_nBufferedTell(ph);
    ASSERT_EQ(U_MMC_nBufferedSeek(ph, c.nOffset, c.nOrigin), c.nWantResult) << c.nOffset << "," << c.nOrigin;
    const int nPos = c.nWantResult == 0 ? c.nWantPos : nBefore;
    EXPECT_EQ(U_MMC_nBufferedTell(ph), nPos);
    if (nPos < 10000) {
      ASSERT_EQ(U_MMC_nBufferedRead(ac, 1, ph), 1);
      EXPECT_EQ(ac[0], data[static_cast<size_t>(nPos)]);
    }
  }
  EXPECT_EQ(U_MMC_nBufferedSeek(ph, 20000, 0), -1);  // beyond the end: nothing to read
  EXPECT_EQ(U_MMC_nBufferedWrite(ac, 1, ph), 0);  // not a write handle
  EXPECT_EQ(U_MMC_nBufferedClose(ph), 0);
}

TEST(UMmcHandle, WriteAndAppendKeepWholeBlocks) {
  const std::string sPath = TEST_sTempDir() + "/log.bin";
  const std::vector<char> data = aPattern(9000);
  BUFFERED_IO_CONTROL* ph = U_MMC_psBufferedOpen(sPath.c_str(), "wb", nullptr, 1024);
  ASSERT_NE(ph, nullptr);
  EXPECT_EQ(U_MMC_nBufferedWrite(data.data(), 5000, ph), 5000);
  EXPECT_EQ(U_MMC_nBufferedTell(ph), 5000);
  EXPECT_EQ(U_MMC_nBufferedSeek(ph, 0, 0), -1);  // not a read handle
  EXPECT_EQ(U_MMC_nBufferedClose(ph), 0);

  ph = U_MMC_psBufferedOpen(sPath.c_str(), "ab", nullptr, 1024);
  ASSERT_NE(ph, nullptr);
  EXPECT_EQ(ftell(ph->pFile), 4096);  // start of the partial block
  EXPECT_EQ(U_MMC_nBufferedTell(ph), 5000);
  EXPECT_EQ(U_MMC_nBufferedWrite(data.data() + 5000, 4000, ph), 4000);
  EXPECT_EQ(U_MMC_nBufferedClose(ph), 0);
  EXPECT_EQ(aReadFile(sPath), data);

  // Appending to a file that does not exist creates it.
  const std::string sNew = TEST_sTempDir() + "/new.bin";
  ph = U_MMC_psBufferedOpen(sNew.c_str(), "a", nullptr, 0);
  ASSERT_NE(ph, nullptr);
  EXPECT_EQ(U_MMC_nBufferedWrite(data.data(), 10, ph), 10);
  EXPECT_EQ(U_MMC_nBufferedClose(ph), 0);
  EXPECT_EQ(aReadFile(sNew), std::vector<char>(data.begin(), data.begin() + 10));
  EXPECT_EQ(U_MMC_nBufferedClose(nullptr), -1);
}

TEST(UMmcImages, BuiltInPicturesAreWholePngFilesReadInPieces) {
  struct Case {
    int (*pfRead)(void*, int, int*);
    int nSize;
    int nWantSize;
  };
  const Case aCases[] = {
      {U_MMC_nWeatherImageRead, U_MMC_nXMWeatherImageSize(), 91603},
      {U_MMC_nFenwaterImageRead, U_MMC_nFenwaterImageSize(), 152394},
  };
  for (const Case& c : aCases) {
    ASSERT_EQ(c.nSize, c.nWantSize);
    std::vector<char> whole(static_cast<size_t>(c.nSize) + 10);
    int nPos = 0;
    ASSERT_EQ(c.pfRead(whole.data(), c.nSize + 10, &nPos), c.nSize);
    EXPECT_EQ(nPos, c.nSize);
    EXPECT_EQ(c.pfRead(whole.data(), 1, &nPos), 0);
    EXPECT_EQ(std::string(whole.data() + 1, 3), "PNG");
    EXPECT_EQ(std::string(whole.data() + c.nSize - 8, 4), "IEND");
    // 16 KB pieces give the same bytes.
    std::vector<char> pieces;
    nPos = 0;
    char ac[16384];
    for (int n; (n = c.pfRead(ac, sizeof ac, &nPos)) > 0;) pieces.insert(pieces.end(), ac, ac + n);
    EXPECT_EQ(pieces, std::vector<char>(whole.begin(), whole.begin() + c.nSize));
    nPos = 0;
    EXPECT_EQ(c.pfRead(ac, 0, &nPos), 0);
    EXPECT_EQ(c.pfRead(ac, -1, &nPos), 0);
  }
}
