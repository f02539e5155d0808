// Backlight: the pair written for each panel table, stepping CBAK at its
// limits, set-up with and without a stored level, save and restore.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "platform/h_backlight.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "test_support.h"

namespace {


class Backlight : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    m_sRoot = TEST_sTempDir();
    ASSERT_EQ(setenv("TOLVEX_HOST_ROOT", m_sRoot.c_str(), 1), 0);
    m_sFile = m_sRoot + H_BACKLIGHT_BRIGHTNESS_FILE;
    std::filesystem::create_directories(std::filesystem::path(m_sFile).parent_path());
  }
  void TearDown() override { unsetenv("TOLVEX_HOST_ROOT"); }

  std::string sRead() const {
    std::ifstream f(m_sFile);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  U32 u32Level() const {
    U32 u = 99;
    EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_CBAK, &u));
    return u;
  }

  std::string m_sRoot;
  std::string m_sFile;
};

TEST_F(Backlight, PairPerPanelTable) {
  struct CASE {
    U32 u32Rev;
    U32 u32Level;
    const char* pcExpected;
  };
  const CASE aCases[] = {
      {0, 0, "54 54"},  {0, 5, "45 45"},  {0, 10, "0 0"},    {4, 0, "62 62"},  {4, 9, "15 15"},
      {8, 3, "59 59"},  {8, 10, "34 34"}, {12, 3, "58 58"},  {12, 10, "0 0"},  {1, 8, "20 20"},
  };
  for (const CASE& c : aCases) {
    H_BACKLIGHT_vProcessRevisionBits(c.u32Rev);
    H_BACKLIGHT_vChangeIntensity(static_cast<DISPLAY_BACKLIGHT>(c.u32Level));
    EXPECT_EQ(sRead(), c.pcExpected) << "rev " << c.u32Rev << " level " << c.u32Level;
  }
  // A level above 10 writes nothing.
  H_BACKLIGHT_vChangeIntensity(static_cast<DISPLAY_BACKLIGHT>(11));
  EXPECT_EQ(sRead(), "20 20");
}

TEST_F(Backlight, StepWithinLimits) {
  ASSERT_FALSE(H_BACKLIGHT_bChange(1));  // CBAK not set yet
  struct CASE {
    U32 u32From;
    S32 s32Amount;
    BOOLEAN bResult;
    U32 u32To;
  };
  const CASE aCases[] = {
      {10, 1, FALSE, 10}, {0, -1, FALSE, 0}, {9, 3, TRUE, 10}, {1, -3, TRUE, 0},
      {5, 1, TRUE, 6},    {5, -1, TRUE, 4},  {5, 0, FALSE, 5},
  };
  for (const CASE& c : aCases) {
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_CBAK, c.u32From, 2));
    EXPECT_EQ(H_BACKLIGHT_bChange(c.s32Amount), c.bResult) << c.u32From << " by " << c.s32Amount;
    EXPECT_EQ(u32Level(), c.u32To) << c.u32From << " by " << c.s32Amount;
  }
}

TEST_F(Backlight, SetupWritesTheLevelAndSubscribes) {
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_CREV, 8, 2));
  H_BACKLIGHT_vSetup(M_DISPLAY);
  EXPECT_EQ(u32Level(), 10u);
  EXPECT_EQ(sRead(), "34 34");  // dimmer panel, brightest
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_CBAK, 4, 2));
  auto* p = static_cast<MESSAGE_NEW_DATA*>(L_MBOX_Receive(M_DISPLAY));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->FourCharId, KEY_CBAK);
  EXPECT_EQ(p->dbValue.u32Val, 4u);
  H_MEMORY_vDumpMail(&p->Header.msghdr);
}

// On a PC nothing provides the driver's folder: the set-up makes it under the
// host root, so level changes reach the brightness file.
TEST_F(Backlight, SetupMakesTheBrightnessFolderUnderTheHostRoot) {
  std::filesystem::remove_all(m_sRoot + "/sys");
  H_BACKLIGHT_vSetup(M_DISPLAY);
  EXPECT_EQ(u32Level(), 10u);
  EXPECT_EQ(sRead(), "0 0");
  H_BACKLIGHT_vChangeIntensity(DISPLAY_BACKLIGHT_5);
  EXPECT_EQ(sRead(), "45 45");
}

// A folder that cannot be made (a file in its place) leaves the level in the
// settings only.
TEST_F(Backlight, SetupWithoutAFolderWritesNothing) {
  std::filesystem::remove_all(m_sRoot + "/sys");
  std::ofstream(m_sRoot + "/sys") << "not a folder";
  H_BACKLIGHT_vSetup(M_DISPLAY);
  EXPECT_EQ(u32Level(), 10u);
  EXPECT_FALSE(std::filesystem::exists(m_sFile));
}

TEST_F(Backlight, SaveAndRestore) {
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_CBAK, 3, 2));
  H_BACKLIGHT_vSave();
  ASSERT_TRUE(H_BACKLIGHT_bChange(4));
  EXPECT_EQ(u32Level(), 7u);
  H_BACKLIGHT_vRestore();
  EXPECT_EQ(u32Level(), 3u);
}

}  // namespace
