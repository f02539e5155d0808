// The radar data task: sweeps stored only in a radar view, the display tick,
// the states that clear the image, sector messages, and recordings decoded
// by the test reader; then the task run on its own thread with the master's
// hand-over feeding it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "generated/g_tasks.h"
#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_ui.h"
#include "radar/t_radar_data.h"
#include "radar/t_radar_server.h"
#include "radar/t_radar_server_share.h"
#include "radar_data_records.h"
#include "runtime/h_memory.h"
#include "runtime/l_task.h"
#include "runtime/l_utils.h"
#include "test_settings.h"
#include "test_support.h"
#include "test_wait.h"
#include "ui/u_view.h"

namespace {

using test_settings::Get;
using test_wait::WaitFor;

constexpr S32 kC = RADAR_IMAGE_CENTRE;

struct RadarData : ::testing::Test {
  std::string sDir;
  std::unique_ptr<RADAR_IMAGE_DATA_STRUCT> img = std::make_unique<RADAR_IMAGE_DATA_STRUCT>();

  void SetUp() override {
    sDir = TEST_sMemoryTempDir();
    setenv("TOLVEX_CWD", sDir.c_str(), 1);
    L_UTILS_vTestReset();
    T_RADAR_DATA_vStart();
  }

  // Sends a settings change the way the database tells the task.
  static void Change(FOURCHARID id, U32 u32) {
    auto* m = static_cast<MESSAGE_NEW_DATA*>(H_MEMORY_pvMalloc(sizeof(MESSAGE_NEW_DATA)));
    *m = {};
    m->Header.Cmd = CMD_ID_NEW_DATA;
    m->FourCharId = id;
    m->dbValue.u32Val = u32;
    m->bValid = TRUE;
    T_RADAR_DATA_vHandleMessage(&m->Header);
  }
  static void Mail(const MSG_RADAR_DATA& src) {
    auto* m = static_cast<MSG_RADAR_DATA*>(H_MEMORY_pvMalloc(sizeof(MSG_RADAR_DATA)));
    memcpy(m, &src, sizeof *m);
    m->header.Cmd = CMD_ID_RADAR_DATA;
    T_RADAR_DATA_vHandleMessage(&m->header);
  }
  static void Blank(U32 u32Start, U32 u32End) {
    auto* m = static_cast<MSG_SECTOR_BLANK_DATA*>(H_MEMORY_pvMalloc(sizeof(MSG_SECTOR_BLANK_DATA)));
    m->header.Cmd = CMD_ID_SECTOR_BLANK_DATA;
    m->u32SectorBlankStart = u32Start;
    m->u32SectorBlankEnd = u32End;
    T_RADAR_DATA_vHandleMessage(&m->header);
  }
  // Sweeps of 4 bytes (8 samples of value 5) for rows from u32Position on.
  static std::unique_ptr<MSG_RADAR_DATA> Sweeps(U32 u32Position, U32 u32Count, U32 u32Range = 0) {
    return radar_data_records::Message(u32Position, std::vector<std::vector<U8>>(u32Count, {0x55, 0x55, 0x55, 0x55}),
                                       u32Range);
  }
  U8 Pixel(S32 a, S32 b) {
    EXPECT_TRUE(T_RADAR_DATA_bCopyRadarData(img.get()));
    return img->u8ImageLayout[a][b];
  }
  std::string Path(U32 n) const { return sDir + "/RadarRecording" + std::to_string(n); }
  static bool bExists(const std::string& s) {
    struct stat st;
    return stat(s.c_str(), &st) == 0;
  }
};

TEST_F(RadarData, StartsWithTheMailboxKeyAndBothFlagsFalse) {
  EXPECT_EQ(Get(KEY_TRDD), 60u);
  EXPECT_EQ(Get(KEY_CRDR), static_cast<U32>(FALSE));
  EXPECT_EQ(Get(KEY_CRRD), static_cast<U32>(FALSE));
  EXPECT_FALSE(T_RADAR_DATA_bDisplayTimerRunning());
}

TEST_F(RadarData, SweepsOutsideARadarViewAreNeitherStoredNorRecorded) {
  Change(KEY_CRRD, 1);
  Change(KEY_CVEW, 1);
  Mail(*Sweeps(0, 4));
  EXPECT_FALSE(T_RADAR_DATA_bDisplayTimerRunning());
  T_RADAR_DATA_vDisplayTick();
  EXPECT_EQ(Pixel(kC, kC + 3), 0);
  EXPECT_FALSE(bExists(Path(1)));
  // In the radar view the same packet shows at the next tick, and is recorded.
  Change(KEY_CVEW, RADAR_VIEW_PRIORITY);
  Mail(*Sweeps(0, 4));
  EXPECT_TRUE(T_RADAR_DATA_bDisplayTimerRunning());
  const U32 u32Before = Get(KEY_CRDR);
  T_RADAR_DATA_vDisplayTick();
  EXPECT_NE(Get(KEY_CRDR), u32Before);
  EXPECT_EQ(Pixel(kC, kC + 3), 5);
  EXPECT_EQ(T_RADAR_DATA_sStats().u32Recorded, 1u);
  // Leaving the view stops the timer; the store keeps its rows.
  Change(KEY_CVEW, 1);
  EXPECT_FALSE(T_RADAR_DATA_bDisplayTimerRunning());
  EXPECT_EQ(Pixel(kC, kC + 3), 5);
}

TEST_F(RadarData, TheStatesThatClearTheImage) {
  struct CASE {
    RADAR_STATE e;
    BOOLEAN bTimed;
    bool bClears;
  };
  const CASE CASES[] = {
      {RADAR_STATE_NOT_PRESENT, FALSE, true},  {RADAR_STATE_WARMING_UP, FALSE, true},
      {RADAR_STATE_STANDBY, FALSE, true},      {RADAR_STATE_MANUAL_TUNE, FALSE, true},
      {RADAR_STATE_READY, FALSE, true},        {RADAR_STATE_READY, TRUE, false},
      {RADAR_STATE_AUTO_TUNE, FALSE, false},   {RADAR_STATE_ACTIVE, FALSE, false},
      {RADAR_STATE_TUNING_DONE, FALSE, false}, {RADAR_STATE_AUTO_TUNING_START, FALSE, false},
      {RADAR_STATE_TUNE_FAIL, FALSE, false},
  };
  for (const CASE& c : CASES) {
    Change(KEY_CRXT, c.bTimed);
    Change(KEY_CVEW, RADAR_PLUS_CHART_VIEW_PRIORITY);
    Mail(*Sweeps(256, 1));
    T_RADAR_DATA_vDisplayTick();
    ASSERT_EQ(Pixel(kC + 4, kC), 5) << c.e;
    const U32 u32Toggle = Get(KEY_CRDR);
    Change(KEY_CRSE, c.e);
    EXPECT_EQ(Pixel(kC + 4, kC), c.bClears ? 0 : 5) << c.e << " timed " << c.bTimed;
    EXPECT_EQ(Get(KEY_CRDR) != u32Toggle, c.bClears) << c.e;
    EXPECT_EQ(T_RADAR_DATA_bDisplayTimerRunning(), c.bClears ? FALSE : TRUE) << c.e;
  }
}

TEST_F(RadarData, SectorBlankShowsAtOnceAndCoversNewSweepsWhileActive) {
  Change(KEY_CVEW, RADAR_VIEW_PRIORITY);
  Change(KEY_CRSE, RADAR_STATE_ACTIVE);
  Blank(250, 260);  // rows 250..258, the right axis among them
  T_RADAR_DATA_vDisplayTick();
  EXPECT_EQ(Pixel(kC + 100, kC), RADAR_BLANK_SAMPLE);
  Mail(*Sweeps(256, 1));
  T_RADAR_DATA_vDisplayTick();
  EXPECT_EQ(Pixel(kC + 4, kC), RADAR_BLANK_SAMPLE);
  // Outside ACTIVE the new sweep shows; limits past the turn are refused.
  Change(KEY_CRSE, RADAR_STATE_AUTO_TUNE);
  Mail(*Sweeps(256, 1));
  T_RADAR_DATA_vDisplayTick();
  EXPECT_EQ(Pixel(kC + 4, kC), 5);
  Blank(1024, 3);
  EXPECT_EQ(T_RADAR_DATA_sStats().u32Refused, 1u);
  // Clearing the store keeps the sector blanked.
  Change(KEY_CRSE, RADAR_STATE_STANDBY);
  EXPECT_EQ(Pixel(kC + 100, kC), 0);  // the image is empty until the next tick
  Change(KEY_CVEW, RADAR_VIEW_PRIORITY);
  Mail(*Sweeps(0, 1));
  T_RADAR_DATA_vDisplayTick();
  EXPECT_EQ(Pixel(kC + 100, kC), RADAR_BLANK_SAMPLE);
}

TEST_F(RadarData, RecordingsAreWholeRecordsAndEachOnOpensTheNextFreeNumber) {
  Change(KEY_CVEW, RADAR_VIEW_PRIORITY);
  Change(KEY_CRRD, 1);
  auto a = Sweeps(8, 2, 5);
  a->u32Gain = 40;
  Mail(*a);
  auto none = Sweeps(0, 0);  // no sweeps: stored nothing, still recorded
  Mail(*none);
  auto bad = Sweeps(0, 1, 17);  // malformed: neither stored nor recorded
  Mail(*bad);
  Change(KEY_CRRD, 0);
  // A file of the next number already there is kept, its number skipped.
  { std::ofstream(Path(2)) << "keep"; }
  Change(KEY_CRRD, 1);
  Mail(*Sweeps(16, 1));

  bool bWhole = false;
  const auto first = radar_data_records::ReadFile(Path(1), &bWhole);
  ASSERT_TRUE(bWhole);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_TRUE(first[0].bHeadZero);
  EXPECT_EQ(first[0].u32Cmd, 131u);
  EXPECT_EQ(first[0].u32Step, 4u);
  EXPECT_EQ(first[0].u32Position, 8u);
  EXPECT_EQ(first[0].u32DataLen, 52u);
  EXPECT_EQ(first[0].u32PerRevolution, 1024u);
  EXPECT_EQ(first[0].u32PerPacket, 2u);
  EXPECT_EQ(first[0].u32RangeIdx, 5u);
  EXPECT_EQ(first[0].u32Gain, 40u);
  EXPECT_EQ(0, memcmp(first[0].data.data(), a->u32Data, RADAR_DATA_BYTES));
  EXPECT_EQ(first[1].u32PerPacket, 0u);
  EXPECT_EQ(first[1].u32DataLen, 44u);

  std::ifstream kept(Path(2));
  std::string s;
  kept >> s;
  EXPECT_EQ(s, "keep");
  const auto second = radar_data_records::ReadFile(Path(3), &bWhole);
  ASSERT_TRUE(bWhole);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].u32Position, 16u);
  EXPECT_EQ(T_RADAR_DATA_sStats().u32Refused, 1u);
  EXPECT_EQ(T_RADAR_DATA_sStats().u32Recorded, 3u);
  EXPECT_EQ(T_RADAR_DATA_u32NextRecordingNumber(), 4u);
}

TEST_F(RadarData, TheTaskConvertsWhatTheMasterHandsOver) {
  T_RADAR_DATA_vResetState();
  ASSERT_EQ(L_TASK_Start(RADARDATATASK), lsSUCCESS);
  ASSERT_TRUE(WaitFor([] { return T_RADAR_DATA_bIsRunning() != FALSE; }));
  H_KEY_vSetAt(KEY_CVEW, static_cast<S32>(RADAR_VIEW_PRIORITY), P_NORMAL);
  const U32 u32Toggle = Get(KEY_CRDR);
  // A packet as the server hands it over: 4 sweeps of 256 bytes from row 256.
  auto m = radar_data_records::Message(256, std::vector<std::vector<U8>>(4, std::vector<U8>(256, 0x9A)), 0);
  // The view's change reaches the task through its mailbox: send until one lands in the view.
  ASSERT_TRUE(WaitFor([&] {
    T_RADAR_SERVER_vSendToRadarData(U_RADAR_DATA_pu8Packet(m.get()), 4, 256, m->u32DataLen, 1024, 4);
    return T_RADAR_DATA_bDisplayTimerRunning() != FALSE;
  }));
  ASSERT_TRUE(WaitFor([&] { return Get(KEY_CRDR) != u32Toggle && Pixel(kC + 300, kC) == 9; }, 20000));
  EXPECT_EQ(Pixel(kC + 301, kC), 0xA);  // odd samples: the low nibbles
  H_KEY_vSetAt(KEY_CVEW, static_cast<S32>(1), P_NORMAL);
  EXPECT_TRUE(WaitFor([] { return T_RADAR_DATA_bDisplayTimerRunning() == FALSE; }));
  (void)L_TASK_Terminate(RADARDATATASK);
  EXPECT_TRUE(WaitFor([] { return L_TASK_bIsRunning(RADARDATATASK) == FALSE; }));
}

}  // namespace
