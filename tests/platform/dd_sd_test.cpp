// SD card driver on the host stand-in: detection with debounce, mounting of
// the partition, the whole device and read-only media, and unmounting.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "generated/g_semaphores.h"
#include "platform/dd_sd.h"
#include "platform/host/h_sdcard.h"
#include "runtime/l_fs.h"
#include "runtime/l_sema.h"
#include "test_support.h"

namespace {

void vNoFlush() {}

class DdSd : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sRoot = TEST_sTempDir();
    setenv("TOLVEX_HOST_ROOT", m_sRoot.c_str(), 1);
    LS_sync_vSetFlush(vNoFlush);
    DD_SD_vSetTimings(50, 5);
    DD_SD_vInit();
  }
  void TearDown() override { unsetenv("TOLVEX_HOST_ROOT"); }

  std::string sCard(const std::string& sName) {
    const std::string s = TEST_sTempDir();
    std::ofstream(s + "/" + sName) << "card " << sName;
    return s;
  }
  bool bVisible(U32 u32Slot, const std::string& sName) {
    std::ifstream f(m_sRoot + "/mnt/mmc" + std::to_string(u32Slot) + "/" + sName);
    return f.good();
  }
  void vTouch(const std::string& sBoardPath) { std::ofstream(m_sRoot + sBoardPath) << ""; }

  std::string m_sRoot;
};

}  // namespace

TEST_F(DdSd, CardIsDetectedOnceMountedAndUnmountedOnRemoval) {
  ASSERT_TRUE(DD_SD_bWaitWatching(5000));
  for (U32 u = 0; u < 2; ++u) {
    EXPECT_EQ(DD_SD_eReadCardType(u), NO_CARD_PRESENT);
    EXPECT_FALSE(DD_SD_bIsHardwareWriteEnabled(u));
    EXPECT_FALSE(DD_SD_bIsCardPresent(u));
  }
  // Block devices of the internal storage and of no slot are not cards.
  vTouch("/dev/mmcblk0");
  vTouch("/dev/mmcblk0p1");
  vTouch("/dev/mmcblk3");
  const std::string sFolder = sCard("hello.txt");
  const H_SDCARD_CARD card{sFolder.c_str(), TRUE, TRUE, FALSE, "0123456789abcdefABCDEF0123456789", "SD"};
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(H_SDCARD_bInsert(1, &card));  // mmcblk2, then mmcblk2p1
  ASSERT_EQ(L_SEMA_WaitTicks(SEMA_TIMER_MMC, 5000), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(50));
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_TIMER_MMC, 400), -lsTIMEOUT);  // the partition's event wakes no one

  EXPECT_FALSE(DD_SD_bIsCardPresent(0));
  ASSERT_TRUE(DD_SD_bIsCardPresent(1));
  ASSERT_TRUE(DD_SD_bInitCard(1));
  const SD_STATUS* ps = DD_SD_psGetStatus(1);
  EXPECT_STREQ(ps->cDeviceName, "mmc2");
  EXPECT_STREQ(ps->cFullName, "mmc2:0001");
  EXPECT_STREQ(ps->dir_name, "/sys/class/mmc_host/mmc2/mmc2:0001");
  EXPECT_EQ(ps->nLogicalID, 2);
  EXPECT_EQ(DD_SD_eReadCardType(1), SD_CARD_PRESENT);
  EXPECT_TRUE(DD_SD_bIsHardwareWriteEnabled(1));
  U8 au8CID[16];
  DD_SD_vGetCID(1, au8CID);
  const U8 au8Want[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67, 0x89};
  EXPECT_EQ(memcmp(au8CID, au8Want, 16), 0);
  EXPECT_TRUE(bVisible(1, "hello.txt"));
  EXPECT_FALSE(bVisible(0, "hello.txt"));

  ASSERT_TRUE(H_SDCARD_bRemove(1));
  ASSERT_EQ(L_SEMA_WaitTicks(SEMA_TIMER_MMC, 5000), 0);
  EXPECT_FALSE(DD_SD_bIsCardPresent(1));
  DD_SD_vUmount(1);
  EXPECT_EQ(DD_SD_eReadCardType(1), NO_CARD_PRESENT);
  EXPECT_FALSE(DD_SD_bIsHardwareWriteEnabled(1));
  EXPECT_FALSE(bVisible(1, "hello.txt"));

  // The same card again is a new insertion.
  ASSERT_TRUE(H_SDCARD_bInsert(1, &card));
  ASSERT_EQ(L_SEMA_WaitTicks(SEMA_TIMER_MMC, 5000), 0);
  EXPECT_TRUE(DD_SD_bInitCard(1));
  EXPECT_TRUE(bVisible(1, "hello.txt"));
}

TEST_F(DdSd, WholeDeviceAndReadOnlyMedia) {
  struct Case {
    const char* pcWhat;
    BOOLEAN bPartition, bWhole, bReadOnly;
    BOOLEAN bWantMounted, bWantWritable;
  };
  const Case aCases[] = {
      {"partition", TRUE, TRUE, FALSE, TRUE, TRUE},
      {"whole device only", FALSE, TRUE, FALSE, TRUE, TRUE},
      {"read-only partition", TRUE, FALSE, TRUE, TRUE, FALSE},
      {"read-only whole device", FALSE, TRUE, TRUE, TRUE, FALSE},
      {"no file system", FALSE, FALSE, FALSE, FALSE, FALSE},
  };
  for (const Case& c : aCases) {
    const std::string sFolder = sCard("x.dat");
    const H_SDCARD_CARD card{sFolder.c_str(), c.bPartition, c.bWhole, c.bReadOnly, nullptr, nullptr};
    ASSERT_TRUE(H_SDCARD_bInsert(0, &card)) << c.pcWhat;
    EXPECT_TRUE(DD_SD_bIsCardPresent(0)) << c.pcWhat;
    EXPECT_EQ(DD_SD_bInitCard(0), c.bWantMounted) << c.pcWhat;
    EXPECT_EQ(DD_SD_eReadCardType(0), c.bWantMounted ? SD_CARD_PRESENT : NO_CARD_PRESENT) << c.pcWhat;
    EXPECT_EQ(DD_SD_bIsHardwareWriteEnabled(0), c.bWantWritable) << c.pcWhat;
    EXPECT_EQ(bVisible(0, "x.dat"), static_cast<bool>(c.bWantMounted)) << c.pcWhat;
    DD_SD_vUmount(0);
    EXPECT_FALSE(bVisible(0, "x.dat")) << c.pcWhat;
    ASSERT_TRUE(H_SDCARD_bRemove(0));
  }
}

// A node file naming its folder by a relative path, or a folder that is not
// there, is refused with a log line; the slot is never mounted empty.
TEST_F(DdSd, CardFolderThatCannotBeFoundIsRefusedWithALogLine) {
  const std::string sFolder = sCard("x.dat");
  const std::string sRelative = std::filesystem::relative(sFolder).string();
  ASSERT_EQ(sRelative[0] == '/', false);
  struct Case {
    std::string sFolder;
    const char* pcLog;
  };
  const Case aCases[] = {{sRelative, "is not an absolute path"},
                         {"card", "is not an absolute path"},
                         {sFolder + "/x.dat", "is not a folder"},
                         {sFolder + "/gone", "is not a folder"}};
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.sFolder);
    const H_SDCARD_CARD card{c.sFolder.c_str(), TRUE, TRUE, FALSE, nullptr, nullptr};
    ASSERT_TRUE(H_SDCARD_bInsert(0, &card));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(DD_SD_bInitCard(0));
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(sLog.find(c.pcLog), std::string::npos) << sLog;
    EXPECT_EQ(DD_SD_eReadCardType(0), NO_CARD_PRESENT);
    struct stat st;
    EXPECT_FALSE(lstat((m_sRoot + "/mnt/mmc0").c_str(), &st) == 0 && S_ISLNK(st.st_mode)) << "no mount";
    DD_SD_vUmount(0);
    ASSERT_TRUE(H_SDCARD_bRemove(0));
  }
  // The same card by its absolute path mounts.
  const H_SDCARD_CARD card{sFolder.c_str(), TRUE, TRUE, FALSE, nullptr, nullptr};
  ASSERT_TRUE(H_SDCARD_bInsert(0, &card));
  EXPECT_TRUE(DD_SD_bInitCard(0));
  EXPECT_TRUE(bVisible(0, "x.dat"));
  DD_SD_vUmount(0);
}

TEST_F(DdSd, MissingSysfsAndBadCidAreHandled) {
  EXPECT_FALSE(DD_SD_bInitCard(0));
  EXPECT_FALSE(DD_SD_bInitCard(7));
  const std::string sFolder = sCard("a");
  H_SDCARD_CARD card{sFolder.c_str(), TRUE, TRUE, FALSE, "00112233445566778899aabbccddeeff", nullptr};
  ASSERT_TRUE(H_SDCARD_bInsert(0, &card));
  ASSERT_TRUE(DD_SD_bInitCard(0));
  // A CID that is short or not hexadecimal leaves the previous one.
  for (const char* pcBad : {"0011", "zz112233445566778899aabbccddeeff"}) {
    std::ofstream(m_sRoot + "/sys/class/mmc_host/mmc1/mmc1:0001/cid") << pcBad;
    EXPECT_FALSE(DD_SD_bFetchCID(0));
    U8 au8[16];
    DD_SD_vGetCID(0, au8);
    EXPECT_EQ(au8[0], 0x00);
    EXPECT_EQ(au8[15], 0xff);
  }
  DD_SD_vUmount(0);
}

TEST_F(DdSd, BusyUnmountIsRetriedFiveTimesAndTheSlotIsEmptiedAnyway) {
  const std::string sFolder = sCard("b");
  const H_SDCARD_CARD card{sFolder.c_str(), TRUE, TRUE, FALSE, nullptr, nullptr};
  ASSERT_TRUE(H_SDCARD_bInsert(0, &card));
  ASSERT_TRUE(DD_SD_bInitCard(0));

  H_SDCARD_vSetUmountBusy(2);  // busy twice, then it goes
  DD_SD_vUmount(0);
  EXPECT_EQ(H_SDCARD_nUmountBusyLeft(), 0);
  EXPECT_FALSE(bVisible(0, "b"));

  ASSERT_TRUE(DD_SD_bInitCard(0));
  H_SDCARD_vSetUmountBusy(8);  // busy for good: five attempts, then give up
  int nCalls = H_SDCARD_nUmountCalls();
  DD_SD_vUmount(0);
  EXPECT_EQ(H_SDCARD_nUmountCalls() - nCalls, 5);
  EXPECT_EQ(H_SDCARD_nUmountBusyLeft(), 3);
  EXPECT_EQ(DD_SD_eReadCardType(0), NO_CARD_PRESENT);
  EXPECT_FALSE(DD_SD_bIsHardwareWriteEnabled(0));
  EXPECT_TRUE(bVisible(0, "b"));  // still mounted: the unmount failed
  H_SDCARD_vSetUmountBusy(0);

  // A mount point that is not mounted: one attempt, no retry.
  nCalls = H_SDCARD_nUmountCalls();
  DD_SD_vUmount(1);
  EXPECT_EQ(H_SDCARD_nUmountCalls() - nCalls, 1);
  H_SDCARD_vSetUmountBusy(1);
  DD_SD_vUmount(1);  // busy once, then "not mounted": two attempts
  EXPECT_EQ(H_SDCARD_nUmountCalls() - nCalls, 3);
}
