// The recorded-ping reader task and the idle sonar tasks on their own
// threads: the reader replays a recording into mailbox 9, the analogue task
// releases and acknowledges what it is sent, the others end at once.
#include <atomic>

#include "generated/g_tasks.h"
#include "ping_fixture.h"
#include "runtime/l_task.h"
#include "test_support.h"

namespace ping_test {
namespace {

U32 u32EveryReadAPing(PING_DESCRIPTOR* pPing, S32* ps32Delay, PLAYBACK_MODE_TYPE, BOOLEAN*) {
  pPing->Beam = BEAM_200;
  pPing->u32NumberOfSamples = 16;
  *ps32Delay = 2;
  return MMC_PING_READ;
}

class SonarTasks : public PingFixture {};

TEST_F(SonarTasks, ReaderReplaysARecordingUntilPlaybackEnds) {
  vInitialisePingDescriptorQueue();
  T_MMC_vSetPingReader(u32EveryReadAPing);
  U_PING_vSetSystemState(STATE_PLAYBACK);
  g_sPing.u32PlaybackMode.store(PLAYBACK_MODE_FORWARD);
  U_PING_vSetPlayback(TRUE);
  // The reader's loop, on its own table slot, until the test ends it.
  std::atomic<bool> bStop{false};
  TEST_vRunAsTask(PINGRECORDREADTASK, [&bStop] {
    while (!bStop.load()) T_N_PING_vRecordPlayback();
  });
  size_t nPings = 0;
  EXPECT_TRUE(WaitFor([&] {
    nPings += Consume().size();
    return nPings >= 10;
  }));
  bStop = true;
  EXPECT_TRUE(WaitFor([] { return !L_TASK_bIsRunning(PINGRECORDREADTASK); }));
  (void)Consume();
  EXPECT_EQ(FreeDescriptors(), 21);
  EXPECT_EQ(Get(CSBP), 2u) << "beam 1 is in the recording";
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
