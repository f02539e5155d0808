// The processing task in its own thread: its settings at start, the wait for
// the history task's release, every descriptor sent to mailbox 9 back in the
// pool, the shutdown and the mail after it.
#include <cmath>

#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "process_fixture.h"
#include "runtime/l_task.h"
#include "test_support.h"

namespace process_test {
namespace {

class ProcessTask : public ProcessFixture {
 protected:
  void TearDown() override {
    if (L_TASK_bIsRunning(PROCESSTASK)) Shutdown();
    ProcessFixture::TearDown();
  }
  // The task's run up to its shutdown on its own table slot.
  static void Start() {
    TEST_vRunAsTask(PROCESSTASK, T_N_PROCESS_vRun);
    ASSERT_TRUE(WaitFor([] { return L_SEMA_GetWaitingTaskID(SEMA_TNHIST_WAIT) == PROCESSTASK; }))
        << "the task waits for the history task";
  }
  static void Shutdown() {
    GENERIC_MESSAGE m{};
    m.Cmd = CMD_ID_SHUTDOWN;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_PROCESS, &m, 3, CBUGSEMA, 10000), lsSUCCESS);
    EXPECT_TRUE(WaitFor([] { return !L_TASK_bIsRunning(PROCESSTASK); }));
  }
  static void SendPing(PING_DESCRIPTOR* p) {
    auto* pMsg = static_cast<PING_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(PING_MESSAGE)));
    pMsg->Header.Cmd = CMD_ID_SONAR_PROCESS_PING;
    pMsg->pReturnDescriptor = p;
    ASSERT_EQ(L_MBOX_Send(M_PROCESS, pMsg, 3, 0), lsSUCCESS);
  }
};

TEST_F(ProcessTask, EveryDescriptorComesBackToThePool) {
  Start();
  EXPECT_EQ(Get(KEY_TSNR), static_cast<U32>(M_PROCESS));
  EXPECT_EQ(Get(KEY_SSNF), 25u);
  EXPECT_EQ(Get(KEY_SSN2), 160u);
  EXPECT_EQ(Get(KEY_BDEP), KEY_IDEP);
  EXPECT_FLOAT_EQ(GetF(KEY_SSSD), 0.3048f);
  Set(KEY_YST1, 1);
  Set(KEY_YSNF, 0);  // the synthetic bottom as it is, found from the first ping
  // Pings wait in the mailbox until the history task releases the task.
  PING_DESCRIPTOR* pFirst = Take();
  SYNTH s;
  s.beam = BEAM_LF;
  s.u32Frequency = 83000;
  s.u32BottomSample = SampleOfMetres(10.0f);
  s.u32Samples = s.u32BottomSample + 300;
  Fill(pFirst, s);
  SendPing(pFirst);
  EXPECT_EQ(FreeDescriptors(), 20);
  EXPECT_EQ(L_SEMA_GetWaitingTaskID(SEMA_TNHIST_WAIT), PROCESSTASK);
  ASSERT_EQ(L_SEMA_Signal(SEMA_TNHIST_WAIT), lsSUCCESS);
  ASSERT_TRUE(WaitFor([] { return FreeDescriptors() == 21; }));

  // The whole pool at once, both down beams in turn.
  std::vector<PING_DESCRIPTOR*> all;
  while (FreeDescriptors() > 0) all.push_back(Take());
  for (size_t i = 0; i < all.size(); ++i) {
    s.beam = i % 2 == 0 ? BEAM_LF : BEAM_200;
    s.u32Frequency = s.beam == BEAM_LF ? 83000 : 200000;
    s.u32TimeMs += 50;
    Fill(all[i], s);
    SendPing(all[i]);
  }
  ASSERT_TRUE(WaitFor([] { return FreeDescriptors() == 21; })) << "every descriptor is back";
  EXPECT_EQ(Columns(BEAM_LF) + Columns(BEAM_200), 22u);
  EXPECT_NEAR(GetF(KEY_IDE2), MetresOfSample(s.u32BottomSample), MetresOfSample(2)) << "the 200 kHz beam's depth";
  EXPECT_NEAR(GetF(KEY_IDE8), MetresOfSample(s.u32BottomSample), MetresOfSample(8)) << "the low-frequency beam's";
  // Once the depth may be published again, the next ping publishes it.
  g_u32Clock += 1000;
  s.beam = BEAM_200;
  s.u32Frequency = 200000;
  s.u32TimeMs += 50;
  PING_DESCRIPTOR* pLast = Take();
  Fill(pLast, s);
  SendPing(pLast);
  EXPECT_TRUE(WaitFor([&s] {
    return std::fabs(GetF(KEY_IDEP) - MetresOfSample(s.u32BottomSample)) <= MetresOfSample(2) &&
           FreeDescriptors() == 21;
  }));
  Shutdown();
}

TEST_F(ProcessTask, AfterShutdownOnlyTheDescriptorsGoBack) {
  Start();
  ASSERT_EQ(L_SEMA_Signal(SEMA_TNHIST_WAIT), lsSUCCESS);
  Shutdown();
  // What still arrives is released; a ping's descriptor goes back unread.
  PING_DESCRIPTOR* p = Take();
  SYNTH s;
  s.u32BottomSample = 500;
  Fill(p, s);
  SendPing(p);
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_PROCESS))) {
    T_N_PROCESS_vReleaseAfterShutdown(pMsg);
  }
  EXPECT_EQ(FreeDescriptors(), 21);
  EXPECT_EQ(Columns(BEAM_200), 0u);
  EXPECT_EQ(Get(KEY_IDE2, 12345), 12345u);
}

TEST_F(ProcessTask, ResetToDefaultsWritesTheFactorySettings) {
  Start();
  ASSERT_EQ(L_SEMA_Signal(SEMA_TNHIST_WAIT), lsSUCCESS);
  Set(KEY_YSNF, 100);
  Set(KEY_SSDA, 5);
  GENERIC_MESSAGE m{};
  m.Cmd = CMD_ID_RESET_POS;
  ASSERT_EQ(L_MBOX_SendWaitTicks(M_PROCESS, &m, 3, CBUGSEMA, 10000), lsSUCCESS);
  EXPECT_EQ(Get(KEY_YSNF), 25u);
  EXPECT_FLOAT_EQ(GetF(KEY_SSDA), 0.0f);
  Shutdown();
}

}  // namespace
}  // namespace process_test
