// The settings-file task's start on damaged stores: each case lays out a
// store through the file layer, starts the task's load on the test thread and
// expects the unit to come up on its defaults, with the damaged files kept
// aside as *.bad, instead of stopping. Inputs the fuzz target found are
// cases here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "generated/g_cmd_id.h"
#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_runtime.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_nvram.h"
#include "runtime/l_mbox.h"
#include "runtime/l_utils.h"
#include "runtime/t_nvram.h"
#include "test_settings.h"
#include "test_support.h"

namespace {

void vStage(FOURCHARID id, U32 u32Value) {
  NVR_ENTRY e{id, {}};
  e.data.u32Val = u32Value;
  ASSERT_TRUE(H_NVRAM_bStageFCID(&e));
}

// The version number lost with the end of a cut entries file.
void vCutEntries() {
  vStage(KEY_NVER, NVR_VERSION);
  vStage(MAKE_FCID("S001"), 5);
  ASSERT_TRUE(H_NVRAM_bCommit());
  ASSERT_EQ(truncate(H_NVRAM_pcFilePath(nfFCID_ENTRIES), 40), 0);
}

// Every slot of the store holds a setting: far more than the database holds
// (found by the settings fuzz target).
void vEverySlot() {
  for (U32 s = 0; s < NVR_S_SLOTS; ++s) vStage(H_NVRAM_fcidKeyOfSlot(s), 1);
  vStage(KEY_NVER, NVR_VERSION);
  ASSERT_TRUE(H_NVRAM_bCommit());
}

class SettingsLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    if (getenv("TOLVEX_CWD") == nullptr) setenv("TOLVEX_CWD", (TEST_sTempDir() + "/base").c_str(), 1);
    H_MEMORY_vInit();
    vFresh();
  }
  void TearDown() override { vClean(); }

  // An empty store and database.
  static void vFresh() {
    H_DATABASE_vInit();
    ASSERT_TRUE(H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2));
  }
  static void vClean() {
    for (U32 f = 0; f < nfCOUNT; ++f) (void)unlink((std::string(H_NVRAM_pcFilePath(f)) + ".bad").c_str());
    (void)H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2);
    H_DATABASE_vInit();
  }

  // The task's start and shutdown, then what the database sent the task.
  static void vLoad() {
    T_NVRAM_vStart();
    test_settings::StopSettingsTask();
  }
};

TEST_F(SettingsLoad, DamagedStoresStartFromDefaultsAndAreKeptAside) {
  struct CASE {
    const char* pcWhat;
    void (*pfLayOut)();
  };
  const CASE cases[] = {
      {"cut entries file", vCutEntries},
      {"every slot stored", vEverySlot},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.pcWhat);
    vFresh();
    c.pfLayOut();
    vLoad();
    U32 u32 = 0;
    EXPECT_FALSE(H_DATABASE_bFetchU32(MAKE_FCID("S001"), &u32));
    NVR_ENTRY e{KEY_NVER, {}};
    EXPECT_TRUE(H_NVRAM_bGetItemByID(&e));
    EXPECT_EQ(e.data.u32Val, NVR_VERSION);
    e = {MAKE_FCID("S001"), {}};
    EXPECT_FALSE(H_NVRAM_bGetItemByID(&e));
    EXPECT_EQ(access((std::string(H_NVRAM_pcFilePath(nfFCID_ENTRIES)) + ".bad").c_str(), F_OK), 0);
    vClean();
  }
}

// A sound store with many settings, but fewer than the bound, loads whole.
TEST_F(SettingsLoad, LargeSoundStoreLoads) {
  for (U32 s = 0; s < 2000; ++s) vStage(H_NVRAM_fcidKeyOfSlot(s * 23), s);
  vStage(KEY_NVER, NVR_VERSION);
  ASSERT_TRUE(H_NVRAM_bCommit());
  vLoad();
  U32 u32 = 0;
  EXPECT_TRUE(H_DATABASE_bFetchU32(H_NVRAM_fcidKeyOfSlot(1999 * 23), &u32));
  EXPECT_EQ(u32, 1999u);
  EXPECT_NE(access((std::string(H_NVRAM_pcFilePath(nfFCID_ENTRIES)) + ".bad").c_str(), F_OK), 0);
}

}  // namespace
