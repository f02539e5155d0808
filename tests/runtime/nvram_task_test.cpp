// Settings-file task: loading at start, the header written at once, the save
// pass on request, by its timer and at shutdown, the language kept over a
// factory reset, damaged and old files, the data blocks, and a restart of
// tolvex on the files it left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_nvram.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/t_nvram.h"
#include "test_support.h"

namespace {

constexpr MBOX MB_WATCH = M_CBUG;
constexpr SEMA SEMA_ACK = CBUGSEMA;

// Each test's own base directory, named in TOLVEX_CWD by SetUp.
std::string s_sBaseDir;
void vNewBase() {
  s_sBaseDir = TEST_sTempDir();
  setenv("TOLVEX_CWD", s_sBaseDir.c_str(), 1);
}
const std::string& sBase() { return s_sBaseDir; }

// The value of a slot as the files hold it; false when the slot is not set.
bool bOnFile(FOURCHARID id, U32* pu32 = nullptr) {
  const U32 u32Slot = H_NVRAM_u32SlotOfKey(id);
  std::ifstream fb(sBase() + "/nvr_statbit.dat", std::ios::binary);
  std::vector<U8> bits((std::istreambuf_iterator<char>(fb)), std::istreambuf_iterator<char>());
  const size_t w = u32Slot / 32;
  if (bits.size() < 4 * w + 4) return false;
  const U32 u32Word = bits[4 * w] | (bits[4 * w + 1] << 8) | (bits[4 * w + 2] << 16) | (static_cast<U32>(bits[4 * w + 3]) << 24);
  if ((u32Word & (1u << (u32Slot % 32))) == 0) return false;
  std::ifstream fe(sBase() + "/nvr_entries.dat", std::ios::binary);
  std::vector<U8> e((std::istreambuf_iterator<char>(fe)), std::istreambuf_iterator<char>());
  if (e.size() < 4ull * u32Slot + 4) return false;
  const size_t o = 4ull * u32Slot;
  if (pu32 != nullptr) *pu32 = e[o] | (e[o + 1] << 8) | (e[o + 2] << 16) | (static_cast<U32>(e[o + 3]) << 24);
  return true;
}

void vNvramMain() { T_NVRAM_vMain(); }

class NvramTask : public ::testing::Test {
 protected:
  void SetUp() override {
    vNewBase();
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    // Each test starts on empty files unless it writes its own.
    ASSERT_TRUE(H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2));
  }
  // The task started by the test ends with it, its mail with it.
  void TearDown() override {
    T_NVRAM_vTestSetSavePeriod(0);
    // Stopped as at a power-off first, which releases its save timer.
    for (TASK t : {NVRTASK, DEVELOPMENTTASK}) {
      if (!L_TASK_bIsRunning(t)) continue;
      Send(CMD_ID_SHUTDOWN);
      (void)L_TASK_Terminate(t);
    }
    while (void* pv = L_MBOX_Receive(M_NVRAM)) H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
    (void)L_SEMA_SetPending(SEMA_ACK);
  }

  // Starts the task on a table slot and waits until it published its mailbox.
  void StartTask(TASK sTask = NVRTASK) {
    ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(KEY_TNVR, MB_WATCH, TRUE, FALSE, TRUE));
    TEST_vRunAsTask(sTask, vNvramMain);
    void* pv = L_MBOX_ReceiveWaitTicks(MB_WATCH, 10000);
    ASSERT_NE(pv, nullptr) << "settings-file task did not start";
    H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
    H_DATABASE_vUnregisterMailbox(KEY_TNVR, MB_WATCH);
    Sync();  // the task is in its loop, its save timer started
  }

  // A message the task handles in turn; its acknowledgement means that all
  // that was queued before it is done.
  void Send(CMD_ID eCmd, FOURCHARID id = 0) {
    // From the pools: a message whose wait runs out stays queued.
    auto* p = static_cast<MSG_NVRAM_WRITE_TO_NVR*>(H_MEMORY_pvCalloc(1, sizeof(MSG_NVRAM_WRITE_TO_NVR)));
    p->Header.Cmd = eCmd;
    p->id = id;
    const ERC erc = L_MBOX_SendWaitTicks(M_NVRAM, p, 3, SEMA_ACK, 10000);
    if (erc == lsSUCCESS || L_MBOX_bReclaimAfterTimeout(p, SEMA_ACK)) H_MEMORY_vFree(p);
    ASSERT_EQ(erc, lsSUCCESS);
  }
  void Sync() { Send(CMD_ID_INVALID_ID); }
  // Asks for a save pass. The pass runs when the task next waits, which may
  // be after a message that arrived meanwhile: callers that expect a key on
  // file wait for it with WaitOnFile.
  void SaveNow() {
    (void)L_SEMA_Signal(SEMA_NVRAM_UPDATE);
    Sync();
  }
  bool WaitOnFile(FOURCHARID id, U32* pu32 = nullptr) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!bOnFile(id, pu32)) {
      if (std::chrono::steady_clock::now() > tEnd) return false;
      Sync();
    }
    return true;
  }
};

TEST_F(NvramTask, FirstStartHeaderAtOnceOthersOnSave) {
  StartTask();
  U32 u32 = 0;
  EXPECT_TRUE(bOnFile(KEY_NVER, &u32));
  EXPECT_EQ(u32, NVR_VERSION);
  BOOLEAN b = FALSE;
  EXPECT_TRUE(H_DATABASE_bFetchBoolean(KEY_CNVR, &b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_TNVR, &u32));
  EXPECT_EQ(u32, static_cast<U32>(M_NVRAM));

  // A header key is on file as soon as the task has seen the change.
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SMDL, 339, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SFVR, 12, P_NORMAL));
  Sync();
  EXPECT_TRUE(bOnFile(KEY_SMDL, &u32));
  EXPECT_EQ(u32, 339u);
  EXPECT_FALSE(bOnFile(KEY_SFVR));

  // The save pass waits for the system state.
  SaveNow();
  EXPECT_FALSE(bOnFile(KEY_SFVR));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY_CCST, 1, P_NORMAL));
  SaveNow();
  EXPECT_TRUE(WaitOnFile(KEY_SFVR, &u32));
  EXPECT_EQ(u32, 12u);

  // Pointers and non-persisted keys stay off the files; FFST is kept.
  int nObject = 0;
  EXPECT_FALSE(H_DATABASE_bUpdateValueVoidPointer(MAKE_FCID("SPTR"), &nObject, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("CXYZ"), 5, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY_FFST, 9, P_NORMAL));
  SaveNow();
  u32 = 0;
  EXPECT_TRUE(WaitOnFile(KEY_FFST, &u32));
  EXPECT_EQ(u32, 9u);
  EXPECT_FALSE(bOnFile(MAKE_FCID("SPTR")));
}

TEST_F(NvramTask, SaveTimerWithShortenedPeriod) {
  T_NVRAM_vTestSetSavePeriod(20);
  StartTask();
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY_CCST, 1, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("SABC"), 41, P_NORMAL));
  U32 u32 = 0;
  EXPECT_TRUE(WaitOnFile(MAKE_FCID("SABC"), &u32));  // no request: the timer's pass
  EXPECT_EQ(u32, 41u);
}

TEST_F(NvramTask, PointOfSaleSavesOnlyTheAlwaysKeys) {
  StartTask();
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY_CCST, STATE_POINT_OF_SALE, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("SABC"), 1, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SLNG, 3, P_NORMAL));
  SaveNow();
  EXPECT_TRUE(WaitOnFile(KEY_SLNG));
  EXPECT_FALSE(bOnFile(MAKE_FCID("SABC")));
  Send(CMD_ID_WRITE_TO_NVR, MAKE_FCID("SABC"));
  EXPECT_TRUE(bOnFile(MAKE_FCID("SABC")));
  Send(CMD_ID_WRITE_TO_NVR, KEY_CCST);  // not a persisted key
  EXPECT_FALSE(bOnFile(KEY_CCST));
}

TEST_F(NvramTask, FactoryResetKeepsTheLanguage) {
  StartTask();
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY_CCST, 1, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SLNG, 5, P_NORMAL));
  SaveNow();
  ASSERT_TRUE(WaitOnFile(KEY_SLNG));
  // Every task puts its defaults back; the language goes to 0 with them.
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SLNG, 0, P_NORMAL));
  Send(CMD_ID_RESET_POS);
  U32 u32 = 0;
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_SLNG, &u32));
  EXPECT_EQ(u32, 5u);
}

// The settings written before a shutdown are in the database after a start
// on the same files; the damaged rest is dropped.
TEST_F(NvramTask, SettingsSurviveARestart) {
  StartTask();
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY_CCST, 1, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("SABC"), 77, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueS32(MAKE_FCID("SNEG"), -5, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SMAC, 0xA1B2, P_NORMAL));
  Send(CMD_ID_SHUTDOWN);  // acknowledged once every setting is on file
  EXPECT_TRUE(bOnFile(MAKE_FCID("SABC")));
  (void)L_TASK_Terminate(NVRTASK);

  // The restart: an empty database and the task again, on another slot.
  H_DATABASE_vInit();
  StartTask(DEVELOPMENTTASK);
  U32 u32 = 0;
  S32 s32 = 0;
  BOOLEAN bValid = FALSE;
  EXPECT_TRUE(H_DATABASE_bFetchU32(MAKE_FCID("SABC"), &u32, &bValid));
  EXPECT_EQ(u32, 77u);
  EXPECT_TRUE(bValid);
  EXPECT_TRUE(H_DATABASE_bFetchS32(MAKE_FCID("SNEG"), &s32));
  EXPECT_EQ(s32, -5);
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_SMAC, &u32));
  EXPECT_EQ(u32, 0xA1B2u);
  EXPECT_FALSE(H_DATABASE_bFetchU32(KEY_CCST, &u32));
  // The header key is watched again: a change is on file at once.
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SMAC, 0xC3, P_NORMAL));
  Sync();
  EXPECT_TRUE(bOnFile(KEY_SMAC, &u32));
  EXPECT_EQ(u32, 0xC3u);
}

TEST_F(NvramTask, OlderFormatKeepsOnlyTheModel) {
  ASSERT_TRUE(H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2));
  NVR_ENTRY e{KEY_NVER, {}};
  e.data.s32Val = -7;
  ASSERT_TRUE(H_NVRAM_bStageFCID(&e));
  e = {KEY_SMDL, {}};
  e.data.u32Val = 123;
  ASSERT_TRUE(H_NVRAM_bStageFCID(&e));
  e = {MAKE_FCID("SABC"), {}};
  e.data.u32Val = 9;
  ASSERT_TRUE(H_NVRAM_bStageFCID(&e));
  ASSERT_TRUE(H_NVRAM_bCommit());

  StartTask();
  U32 u32 = 0;
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_SMDL, &u32));
  EXPECT_EQ(u32, 123u);
  EXPECT_FALSE(H_DATABASE_bFetchU32(MAKE_FCID("SABC"), &u32));
  EXPECT_TRUE(bOnFile(KEY_NVER, &u32));
  EXPECT_EQ(u32, NVR_VERSION);
  EXPECT_TRUE(bOnFile(KEY_SMDL, &u32));
  EXPECT_EQ(u32, 123u);
  EXPECT_FALSE(bOnFile(MAKE_FCID("SABC")));
}

// Files whose version number is lost (a cut entries file here) start the
// unit on its defaults, with the damaged files kept aside; no stop.
TEST_F(NvramTask, DamagedFilesStartFromDefaults) {
  ASSERT_TRUE(H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2));
  for (const char* pc : {"NVER", "S001"}) {
    NVR_ENTRY e{H_DATABASE_fcidFromText(pc), {}};
    e.data.u32Val = NVR_VERSION;
    ASSERT_TRUE(H_NVRAM_bStageFCID(&e));
  }
  ASSERT_TRUE(H_NVRAM_bCommit());
  ASSERT_EQ(truncate((sBase() + "/nvr_entries.dat").c_str(), 40), 0);

  StartTask();
  U32 u32 = 0;
  EXPECT_FALSE(H_DATABASE_bFetchU32(MAKE_FCID("S001"), &u32));
  EXPECT_TRUE(bOnFile(KEY_NVER, &u32));
  EXPECT_EQ(u32, NVR_VERSION);
  EXPECT_EQ(access((sBase() + "/nvr_entries.dat.bad").c_str(), F_OK), 0);
}

TEST_F(NvramTask, DataBlockRequests) {
  StartTask();
  SONAR_DATA_BLOCK s{};
  s.au16Data[253] = 0x1234;
  MSG_WRITE_SONAR_DATA w{};
  w.Header.Cmd = CMD_ID_WRITE_SONAR_DATA;
  w.pSonarData = &s;
  ASSERT_EQ(L_MBOX_SendWaitTicks(M_NVRAM, &w, 3, SEMA_ACK, 10000), lsSUCCESS);
  EXPECT_TRUE(w.bSuccess);
  SONAR_DATA_BLOCK back{};
  MSG_READ_SONAR_DATA r{};
  r.Header.Cmd = CMD_ID_READ_SONAR_DATA;
  r.pSonarData = &back;
  ASSERT_EQ(L_MBOX_SendWaitTicks(M_NVRAM, &r, 3, SEMA_ACK, 10000), lsSUCCESS);
  EXPECT_TRUE(r.bSuccess);
  EXPECT_EQ(back.au16Data[253], 0x1234);

  PERSONALIZATION_DATA_BLOCK p{};
  MSG_READ_PERSONALIZED rp{};
  rp.Header.Cmd = CMD_ID_READ_PERSONALIZED;
  rp.pPersonData = &p;
  rp.bSuccess = TRUE;
  ASSERT_EQ(L_MBOX_SendWaitTicks(M_NVRAM, &rp, 3, SEMA_ACK, 10000), lsSUCCESS);
  EXPECT_FALSE(rp.bSuccess);  // nothing stored yet
}

TEST_F(NvramTask, StatusKeyTakenByAnotherWriterStops) {
  EXPECT_EXIT(
      {
        (void)H_DATABASE_bUpdateValueBoolean(KEY_CNVR, TRUE, P_TESTMODE);
        T_NVRAM_vStart();
      },
      ::testing::ExitedWithCode(10), "");
}

// tolvex itself: a first run creates the files, a second run loads what the
// files hold and leaves them as they were.
TEST(NvramTolvex, StartsOnFreshAndOnStoredFiles) {
  vNewBase();
  const std::string sDir = sBase();
  const std::vector<std::string> env = {"TOLVEX_CWD=" + sDir};
  CHILD_RESULT r = TEST_RunTolvex({}, env, 20000, 1500, SIGTERM);
  EXPECT_EQ(r.nStatus, 2);
  EXPECT_NE(r.sStdout.find("settings files: 1 settings loaded"), std::string::npos) << r.sStdout;

  // Two settings as a running unit would have saved them.
  ASSERT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
  NVR_ENTRY e{MAKE_FCID("SABC"), {}};
  e.data.u32Val = 77;
  ASSERT_TRUE(H_NVRAM_bStageFCID(&e));
  e = {KEY_SLNG, {}};
  e.data.u32Val = 5;
  ASSERT_TRUE(H_NVRAM_bStageFCID(&e));
  ASSERT_TRUE(H_NVRAM_bCommit());

  // The second start loads them beside what the first one saved at its stop.
  r = TEST_RunTolvex({}, env, 20000, 1500, SIGTERM);
  EXPECT_EQ(r.nStatus, 2);
  const size_t nAt = r.sStdout.find("settings files: ");
  ASSERT_NE(nAt, std::string::npos) << r.sStdout;
  EXPECT_GE(std::stoi(r.sStdout.substr(nAt + 16)), 3) << r.sStdout;
  U32 u32 = 0;
  EXPECT_TRUE(bOnFile(MAKE_FCID("SABC"), &u32));
  EXPECT_EQ(u32, 77u);
}


// The value of a setting in the files of a folder; false when not stored.
bool bOnFileIn(const std::string& sDir, FOURCHARID id, U32* pu32) {
  const U32 u32Slot = H_NVRAM_u32SlotOfKey(id);
  std::ifstream fb(sDir + "/nvr_statbit.dat", std::ios::binary);
  std::vector<U8> bits((std::istreambuf_iterator<char>(fb)), std::istreambuf_iterator<char>());
  std::ifstream fe(sDir + "/nvr_entries.dat", std::ios::binary);
  std::vector<U8> e((std::istreambuf_iterator<char>(fe)), std::istreambuf_iterator<char>());
  const size_t w = u32Slot / 32, o = 4ull * u32Slot;
  if (bits.size() < 4 * w + 4 || e.size() < o + 4) return false;
  if ((bits[4 * w + (u32Slot % 32) / 8] & (1u << (u32Slot % 8))) == 0) return false;
  *pu32 = e[o] | (e[o + 1] << 8) | (e[o + 2] << 16) | (static_cast<U32>(e[o + 3]) << 24);
  return true;
}

// The unit stopped with Ctrl-C, as its users stop it, keeps a setting changed
// from the keys: the water type stepped in the quick set-up of a first start.
// The second run stops the same way; had its database lost the value, the
// save at that stop would have put the default back on file.
TEST(NvramTolvex, ASettingChangedFromTheKeysSurvivesCtrlC) {
  constexpr int KEY_EXIT = 30, KEY_EAST = 49;
  const std::string sDir = TEST_sTempDir();
  // The two EXITs count from the key device's open; the presses after them
  // from the system's start, so that a slow start loses none.
  auto fnRun = [&sDir](const std::vector<std::pair<int, int>>& presses, int nSignalAfterMs) {
    std::ofstream script(sDir + "/keys.txt", std::ios::trunc);
    for (size_t i = 0; i < presses.size(); ++i) {
      if (i == 2) script << "@started\n";
      const auto& [nAt, nCode] = presses[i];
      script << nAt << ' ' << nCode << " 1\n" << nAt + 150 << ' ' << nCode << " 0\n";
    }
    script.close();
    return TEST_RunTolvexUntil({}, {"TOLVEX_CWD=" + sDir, "TOLVEX_HOST_ROOT=" + sDir, "TOLVEX_KEY_SCRIPT=" + sDir + "/keys.txt"},
                               "system started", nSignalAfterMs, SIGINT);
  };
  // EXIT ends the splash and the disclaimer; the quick set-up's first row,
  // the water type, steps up with each press of the cursor to the east.
  CHILD_RESULT r = fnRun({{500, KEY_EXIT}, {1500, KEY_EXIT}, {1400, KEY_EAST}, {1900, KEY_EAST}, {2400, KEY_EAST}}, 3500);
  EXPECT_EQ(r.nStatus, 2) << r.sStderr;
  EXPECT_NE(r.sStderr.find("task information"), std::string::npos) << "the dump stays";
  U32 u32Changed = 0;
  ASSERT_TRUE(bOnFileIn(sDir, KEY_SSWA, &u32Changed)) << r.sStdout;
  EXPECT_NE(u32Changed, 0u) << "the water type left its default";

  r = fnRun({{500, KEY_EXIT}, {1500, KEY_EXIT}}, 1000);
  EXPECT_EQ(r.nStatus, 2) << r.sStderr;
  U32 u32 = 0;
  EXPECT_TRUE(bOnFileIn(sDir, KEY_SSWA, &u32));
  EXPECT_EQ(u32, u32Changed);
}

}  // namespace
