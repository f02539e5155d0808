// The recorded-ping reader task and the idle sonar tasks on their own
// threads: the reader replays a recording into mailbox 9, the analogue task
// releases and acknowledges what it is sent, the others end at once.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generated/g_tasks.h"
#include "generated/keys/g_keys_platform.h"
#include "ping_fixture.h"
#include "platform/t_mmc_sonar_record.h"
#include "runtime/l_task.h"
#include "test_support.h"

namespace ping_test {
namespace {

// A recording of beam 1 as the recorder leaves it: u32Pings records of 16
// samples u32StepMs apart, and an empty summary; the summary's path.
std::string WriteRecording(const std::string& sFolder, U32 u32Pings, U32 u32StepMs) {
  std::filesystem::create_directories(sFolder + "/R00001");
  std::ofstream son(sFolder + "/R00001/B001.SON", std::ios::binary);
  std::ofstream idx(sFolder + "/R00001/B001.IDX", std::ios::binary);
  U32 u32Offset = 0;
  for (U32 n = 0; n < u32Pings; ++n) {
    SON_PING_HEADER h{};
    h.u32StartCode = SON_START_CODE;
    h.u32RecordIndex = n;
    h.u32TimeStamp = n * u32StepMs;
    h.u8Beam = BEAM_200;
    h.u32TransmitFrequencyHertz = 200000;
    h.u8TransmitCycles = 16;
    h.u32NumberOfSamples = 16;
    std::vector<U8> v(SON_HEADER_SIZE + 16, static_cast<U8>(n));
    T_MMC_vEncodePingHeader(&h, v.data());
    son.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
    U8 au8[SON_INDEX_RECORD_SIZE];
    T_MMC_vEncodeIndexRecord(h.u32TimeStamp, u32Offset, au8);
    idx.write(reinterpret_cast<const char*>(au8), sizeof au8);
    u32Offset += static_cast<U32>(v.size());
  }
  std::ofstream(sFolder + "/R00001.DAT", std::ios::binary).flush();
  return sFolder + "/R00001.DAT";
}

class SonarTasks : public PingFixture {};

TEST_F(SonarTasks, ReaderReplaysARecordingUntilPlaybackEnds) {
  const std::string sFolder = TEST_sTempDir();
  vInitialisePingDescriptorQueue();
  ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, WriteRecording(sFolder, 400, 5).c_str()));
  U_PING_vSetSystemState(STATE_PLAYBACK);
  g_sPing.u32PlaybackMode.store(PLAYBACK_MODE_FORWARD);
  U_PING_vSetPlayback(TRUE);
  // The reader's loop, on its own table slot, until the test ends it.
  std::atomic<bool> bStop{false};
  TEST_vRunAsTask(PINGRECORDREADTASK, [&bStop] {
    while (!bStop.load()) T_N_PING_vRecordPlayback();
  });
  std::vector<CONSUMED> pings;
  EXPECT_TRUE(WaitFor([&] {
    for (CONSUMED& c : Consume()) pings.push_back(c);
    return pings.size() >= 10;
  }));
  bStop = true;
  EXPECT_TRUE(WaitFor([] { return !L_TASK_bIsRunning(PINGRECORDREADTASK); }));
  for (CONSUMED& c : Consume()) pings.push_back(c);
  EXPECT_EQ(FreeDescriptors(), 21);
  EXPECT_EQ(Get(KEY_CSBP), 2u) << "beam 1 is in the recording";
  // The recording's pings in their order, with their fields and samples.
  for (size_t n = 0; n < pings.size(); ++n) {
    EXPECT_EQ(pings[n].beam, BEAM_200);
    EXPECT_EQ(pings[n].u32Index, n);
    EXPECT_EQ(pings[n].u32Samples, 16u);
    EXPECT_EQ(pings[n].u32FrequencyHertz, 200000u);
    ASSERT_FALSE(pings[n].samples.empty());
    EXPECT_EQ(pings[n].samples[0], static_cast<U8>(n));
  }
  EXPECT_TRUE(T_MMC_bOpenPlaybackFile(FALSE, nullptr));
  T_MMC_vCleanupDatabaseAfterPlayback();
  std::error_code ec;
  std::filesystem::remove_all(sFolder, ec);
}

TEST_F(SonarTasks, AnalogueTaskReleasesEveryMessage) {
  ASSERT_EQ(L_TASK_Start(ADCTASK), lsSUCCESS);
  for (CMD_ID e : {CMD_ID_RUN_SYSTEM, CMD_ID_SHUTDOWN, CMD_ID_NEW_DATA}) {
    GENERIC_MESSAGE m{};
    m.Cmd = e;
    EXPECT_EQ(L_MBOX_SendWaitTicks(M_ADC, &m, 3, CBUGSEMA, 10000), lsSUCCESS) << "acknowledged";
  }
  auto* p = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
  p->Cmd = CMD_ID_SHUTDOWN;
  ASSERT_EQ(L_MBOX_Send(M_ADC, p, 3, 0), lsSUCCESS);
  GENERIC_MESSAGE m{};
  EXPECT_EQ(L_MBOX_SendWaitTicks(M_ADC, &m, 3, CBUGSEMA, 10000), lsSUCCESS) << "the one before it was taken too";
  EXPECT_TRUE(L_TASK_bIsRunning(ADCTASK)) << "a shutdown is only released";
  (void)L_TASK_Terminate(ADCTASK);
  EXPECT_TRUE(WaitFor([] { return !L_TASK_bIsRunning(ADCTASK); }));
}

TEST_F(SonarTasks, IdleTasksEndAtOnce) {
  for (TASK t : {HISTORY3DTASK, PROCESS3DTASK, RENDER3DTASK, BATHYMETRYTASK, BRISCATASK, XIDTASK, MSSCONTROLTASK,
                 MSSUPDATERTASK, MSSBCASTTASK}) {
    ASSERT_EQ(L_TASK_Start(t), lsSUCCESS);
    EXPECT_TRUE(WaitFor([t] { return !L_TASK_bIsRunning(t); })) << str_tasks[t];
  }
}

}  // namespace
}  // namespace ping_test
