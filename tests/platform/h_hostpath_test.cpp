// Host root for board paths: unset, set, trailing slash and overflow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/host/h_hostpath.h"
#include "test_support.h"

TEST(HostPath, ResolvesUnderRootOrAsIs) {
  struct Case {
    const char* pcRoot;  // nullptr: unset
    const char* pcPath;
    const char* pcWant;
  };
  const Case aCases[] = {
      {nullptr, "/mnt/mmc0", "/mnt/mmc0"},
      {"", "/dev/mmcblk0", "/dev/mmcblk0"},
      {"/tmp/r", "/dev/mmcblk0p1", "/tmp/r/dev/mmcblk0p1"},
      {"/tmp/r/", "/mnt/mmc1", "/tmp/r/mnt/mmc1"},
      {"/tmp/r//", "/sys/class/x", "/tmp/r/sys/class/x"},
  };
  for (const Case& c : aCases) {
    if (c.pcRoot == nullptr) unsetenv("TOLVEX_HOST_ROOT");
    else setenv("TOLVEX_HOST_ROOT", c.pcRoot, 1);
    char acOut[64];
    const char* pcGot = H_HOSTPATH_pcResolve(c.pcPath, acOut, sizeof acOut);
    ASSERT_EQ(pcGot, acOut) << c.pcPath;
    EXPECT_STREQ(acOut, c.pcWant);
  }
  unsetenv("TOLVEX_HOST_ROOT");
}

TEST(HostPath, RefusesWhatDoesNotFit) {
  setenv("TOLVEX_HOST_ROOT", "/tmp/root", 1);
  char acOut[16];
  std::memset(acOut, 'x', sizeof acOut);
  EXPECT_EQ(H_HOSTPATH_pcResolve("/dev/mmcblk0p1", acOut, sizeof acOut), nullptr);
  EXPECT_STREQ(acOut, "");
  // Exactly fitting: 9 + 5 chars + NUL = 15.
  EXPECT_NE(H_HOSTPATH_pcResolve("/mnt0", acOut, 15), nullptr);
  EXPECT_STREQ(acOut, "/tmp/root/mnt0");
  EXPECT_EQ(H_HOSTPATH_pcResolve("/mnt00", acOut, 15), nullptr);
  EXPECT_EQ(H_HOSTPATH_pcResolve(nullptr, acOut, sizeof acOut), nullptr);
  EXPECT_EQ(H_HOSTPATH_pcResolve("/x", nullptr, 4), nullptr);
  unsetenv("TOLVEX_HOST_ROOT");
}

TEST(HostPath, ParentFoldersAreMadeUnderARootOnly) {
  const std::string sRoot = TEST_sTempDir();
  setenv("TOLVEX_HOST_ROOT", sRoot.c_str(), 1);
  EXPECT_TRUE(H_HOSTPATH_bMakeParentFolders("/sys/devices/x/brightness"));
  EXPECT_TRUE(std::filesystem::is_directory(sRoot + "/sys/devices/x"));
  EXPECT_FALSE(std::filesystem::exists(sRoot + "/sys/devices/x/brightness"));
  unsetenv("TOLVEX_HOST_ROOT");
  // Without a root the board's own folders are used as they are, never made.
  const std::string sBoardPath = sRoot + "/board/dev/node";
  EXPECT_FALSE(H_HOSTPATH_bMakeParentFolders(sBoardPath.c_str()));
  EXPECT_FALSE(std::filesystem::exists(sRoot + "/board"));
  EXPECT_TRUE(H_HOSTPATH_bMakeParentFolders("/tmp/anything"));
}
