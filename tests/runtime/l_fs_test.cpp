// File-system wrappers and the deferred flush of the sync thread.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <string>

#include "runtime/l_fs.h"
#include "test_support.h"

namespace {

void vWrite(const std::string& sPath, const std::string& sData) {
  std::ofstream f(sPath, std::ios::binary);
  f << sData;
}

std::mutex g_FlushLock;
std::condition_variable g_FlushCond;
int g_nFlushes = 0;
// Each test counts its own flushes.
const bool g_bCountReset = (TEST_vAtReset([] {
                              std::lock_guard<std::mutex> g(g_FlushLock);
                              g_nFlushes = 0;
                            }),
                            true);

void vCountFlush() {
  std::lock_guard<std::mutex> g(g_FlushLock);
  ++g_nFlushes;
  g_FlushCond.notify_all();
}

bool bWaitFlushes(int n) {
  std::unique_lock<std::mutex> g(g_FlushLock);
  return g_FlushCond.wait_for(g, std::chrono::seconds(10), [n] { return g_nFlushes >= n; });
}

}  // namespace

TEST(FsDir, ListsEntriesWithAttributesAndSkipsDotEntries) {
  const std::string sDir = TEST_sTempDir();
  vWrite(sDir + "/file.txt", "12345");
  vWrite(sDir + "/.hidden", "ab");
  ASSERT_EQ(mkdir((sDir + "/sub").c_str(), 0755), 0);

  TOLVEX_DIR* pDir = FS_OpenDir(sDir.c_str());
  ASSERT_NE(pDir, nullptr);
  for (int nPass = 0; nPass < 2; ++nPass) {
    std::set<std::string> seen;
    while (TOLVEX_DIRENT* pEnt = FS_ReadDir(pDir)) {
      char acName[FS_NAME_SIZE];
      FS_DirEnt2Name(pEnt, acName);
      U8 u8Attr = 0xEE;
      FS_DirEnt2Attr(pEnt, &u8Attr);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(pEnt->full_name)), sDir + "/" + acName);
      if (std::string(acName) == "sub") {
        EXPECT_EQ(u8Attr, FS_ATTR_DIRECTORY);
      } else {
        EXPECT_EQ(u8Attr, 0);
        EXPECT_EQ(FS_DirEnt2Size(pEnt), std::string(acName) == "file.txt" ? 5u : 2u);
      }
      seen.insert(acName);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"file.txt", ".hidden", "sub"})) << "pass " << nPass;
    EXPECT_EQ(FS_ReadDir(pDir), nullptr);
    FS_RewindDir(pDir);
  }
  FS_CloseDir(pDir);
  FS_CloseDir(nullptr);
  EXPECT_EQ(FS_ReadDir(nullptr), nullptr);
  EXPECT_EQ(FS_OpenDir((sDir + "/missing").c_str()), nullptr);
}

TEST(FsDir, NamesTooLongForTheFieldAreSkippedAndCopiesAreBounded) {
  std::string sDir = TEST_sTempDir();
  // Grow the directory path so that a 40-character name no longer fits in 255.
  while (sDir.size() < 230) {
    sDir += "/dddddddddd";
    ASSERT_EQ(mkdir(sDir.c_str(), 0755), 0);
  }
  vWrite(sDir + "/" + std::string(40, 'x'), "1");
  vWrite(sDir + "/s", "1");
  TOLVEX_DIR* pDir = FS_OpenDir(sDir.c_str());
  ASSERT_NE(pDir, nullptr);
  TOLVEX_DIRENT* pEnt = FS_ReadDir(pDir);
  ASSERT_NE(pEnt, nullptr);
  char acSmall[4];
  FS_DirEnt2Name(pEnt, acSmall, sizeof acSmall);
  EXPECT_STREQ(acSmall, "s");
  EXPECT_EQ(FS_ReadDir(pDir), nullptr);
  FS_CloseDir(pDir);

  const std::string sLong = TEST_sTempDir();
  vWrite(sLong + "/abcdefgh", "1");
  pDir = FS_OpenDir(sLong.c_str());
  ASSERT_NE(pDir, nullptr);
  pEnt = FS_ReadDir(pDir);
  ASSERT_NE(pEnt, nullptr);
  FS_DirEnt2Name(pEnt, acSmall, sizeof acSmall);
  EXPECT_STREQ(acSmall, "abc");
  FS_CloseDir(pDir);
}

TEST(FsFile, AttributesSizeEofAndRemove) {
  const std::string sDir = TEST_sTempDir();
  const std::string sFile = sDir + "/data.bin";
  vWrite(sFile, "0123456789");
  EXPECT_EQ(FS_GetFileAttributes(sDir.c_str()), FS_ATTR_DIRECTORY);
  EXPECT_EQ(FS_GetFileAttributes(sFile.c_str()), 0);
  EXPECT_EQ(FS_GetFileAttributes((sDir + "/missing").c_str()), FS_ATTR_ERROR);

  FILE* pf = fopen(sFile.c_str(), "rb");
  ASSERT_NE(pf, nullptr);
  char ac[5];
  ASSERT_EQ(fread(ac, 1, 5, pf), 5u);
  EXPECT_EQ(FS_GetFileSize(pf), 10u);
  EXPECT_EQ(LS_feof(pf), 0);
  EXPECT_EQ(fgetc(pf), '5');  // position kept by both
  ASSERT_EQ(fread(ac, 1, 4, pf), 4u);
  EXPECT_EQ(LS_feof(pf), 1);
  EXPECT_EQ(LS_fclose(pf), 0);

  EXPECT_EQ(FS_Remove(sFile.c_str()), 0);
  EXPECT_EQ(FS_GetFileAttributes(sFile.c_str()), FS_ATTR_ERROR);
  // A failed removal reports its failure.
  EXPECT_EQ(FS_Remove(sFile.c_str()), -1);
}

TEST(FsSync, RequestsBeforeAPassGiveOneFlush) {
  LS_sync_vSetFlush(vCountFlush);
  EXPECT_FALSE(LS_sync_bService());
  const std::string sDir = TEST_sTempDir();
  for (int i = 0; i < 10; ++i) {
    FILE* pf = fopen((sDir + "/f" + std::to_string(i)).c_str(), "wb");
    ASSERT_NE(pf, nullptr);
    EXPECT_EQ(LS_fclose(pf), 0);
  }
  EXPECT_TRUE(LS_sync_bService());
  EXPECT_FALSE(LS_sync_bService());
  LS_sync();
  EXPECT_TRUE(LS_sync_bService());
  EXPECT_EQ(g_nFlushes, 2);
}

TEST(FsSync, ThreadFlushesOnceForABurstOfCloses) {
  LS_sync_vSetFlush(vCountFlush);
  LS_sync_vSetIntervals(20, 10);
  const std::string sDir = TEST_sTempDir();
  // The burst lands before the thread's first pass.
  for (int i = 0; i < 10; ++i) {
    FILE* pf = fopen((sDir + "/f" + std::to_string(i)).c_str(), "wb");
    ASSERT_NE(pf, nullptr);
    EXPECT_EQ(LS_fclose(pf), 0);
  }
  LS_sync_vInit();
  LS_sync_vInit();  // a second start does nothing
  ASSERT_TRUE(bWaitFlushes(1));
  // The next request is served by a later pass: the burst cost exactly one.
  LS_sync();
  ASSERT_TRUE(bWaitFlushes(2));
  std::lock_guard<std::mutex> g(g_FlushLock);
  EXPECT_EQ(g_nFlushes, 2);
}
