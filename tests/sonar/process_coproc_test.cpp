// The processing task behind the ping task on the host coprocessor, both in
// their own threads and in real time: the published depth follows the
// simulated bottom course and CSPT the interval of the 200 kHz pings, and
// every descriptor is back in the pool when both have stopped.
#include <algorithm>
#include <cmath>

#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_sonar.h"
#include "ping_fixture.h"
#include "platform/host/h_sonarecho.h"
#include "process_fixture.h"
#include "runtime/l_task.h"
#include "test_support.h"

namespace process_test {
namespace {

class ProcessOnCoprocessor : public ping_test::PingFixture {
 protected:
  void SetUp() override {
    PingFixture::SetUp();
    T_N_HISTORY_vResetColumnStores();
    ResetProcessModule();
  }
  void TearDown() override {
    if (L_TASK_bIsRunning(PINGTASK)) Shutdown(M_PING, PINGTASK);
    if (L_TASK_bIsRunning(PROCESSTASK)) Shutdown(M_PROCESS, PROCESSTASK);
    ResetProcessModule();
    PingFixture::TearDown();
  }
  static void Shutdown(MBOX mbox, TASK task) {
    GENERIC_MESSAGE m{};
    m.Cmd = CMD_ID_SHUTDOWN;
    ASSERT_EQ(L_MBOX_SendWaitTicks(mbox, &m, 3, CBUGSEMA, 10000), lsSUCCESS);
    EXPECT_TRUE(process_test::WaitFor([task] { return !L_TASK_bIsRunning(task); }));
  }
};

struct NOTE {
  std::chrono::steady_clock::time_point t;
  U32 u32Count;  // the course's count when the test read the note
  float fValue;
};

TEST_F(ProcessOnCoprocessor, DepthFollowsTheSimulatedCourseAndCsptThePingInterval) {
  SetUpUnit();
  H_SONARDEV_vSetListenNanosPerSample(26000);
  // A stretch where the bottom falls from 6.8 m to 7.7 m and rises again.
  H_SONARDEV_vSetCourseCount(4550);
  ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(KEY_IDEP, M_CBUG, TRUE, FALSE, TRUE));
  ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(KEY_IDE2, M_CBUG, TRUE, FALSE, TRUE));
  TEST_vRunAsTask(PROCESSTASK, T_N_PROCESS_vRun);
  ASSERT_TRUE(process_test::WaitFor([] { return L_SEMA_GetWaitingTaskID(SEMA_TNHIST_WAIT) == PROCESSTASK; }));
  ASSERT_EQ(L_SEMA_Signal(SEMA_TNHIST_WAIT), lsSUCCESS);
  TEST_vRunAsTask(PINGTASK, T_N_PING_vRun);
  GENERIC_MESSAGE run{};
  run.Cmd = CMD_ID_RUN_SYSTEM;
  ASSERT_EQ(L_MBOX_SendWaitTicks(M_PING, &run, 3, CBUGSEMA, 10000), lsSUCCESS);

  std::vector<NOTE> depths, pings;
  std::vector<U32> cspt;  // read with every depth
  const auto tStart = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - tStart < std::chrono::seconds(6)) {
    auto* p = static_cast<MESSAGE_NEW_DATA*>(L_MBOX_ReceiveWaitTicks(M_CBUG, 100));
    if (p == nullptr) continue;
    const NOTE n{std::chrono::steady_clock::now(), H_SONARDEV_u32CourseCount(), p->dbValue.fVal};
    (p->FourCharId == KEY_IDEP ? depths : pings).push_back(n);
    if (p->FourCharId == KEY_IDEP && n.t - tStart > std::chrono::seconds(2)) cspt.push_back(Get(KEY_CSPT, 0));
    H_MEMORY_vDumpMail(&p->Header.msghdr);
  }
  Shutdown(M_PING, PINGTASK);
  Shutdown(M_PROCESS, PROCESSTASK);
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_PROCESS))) {
    T_N_PROCESS_vReleaseAfterShutdown(pMsg);
  }
  EXPECT_EQ(FreeDescriptors(), 21) << "every descriptor is back in the pool";

  // Each depth after the first second matches the course (within 2 %) at a
  // count the test saw at most 3 s (150 counts) before reading it: the
  // reader may lag the ping under load.
  ASSERT_GE(depths.size(), 10u);
  float fLow = 1e9f, fHigh = 0.0f;
  size_t nChecked = 0;
  for (const NOTE& n : depths) {
    if (n.t - tStart < std::chrono::seconds(1)) continue;
    float fBest = 1.0f;
    for (U32 c = n.u32Count > 150 ? n.u32Count - 150 : 1; c <= n.u32Count; ++c) {
      const float fCourse = H_SONARECHO_fCourseDepth(c, H_SONARECHO_SIDE::Down, nullptr);
      fBest = std::min(fBest, std::fabs(n.fValue - fCourse) / fCourse);
    }
    EXPECT_LE(fBest, 0.02f) << n.fValue << " m at count " << n.u32Count;
    fLow = std::min(fLow, n.fValue);
    fHigh = std::max(fHigh, n.fValue);
    ++nChecked;
  }
  EXPECT_GE(nChecked, 5u);
  EXPECT_GT(fHigh - fLow, 0.3f) << "the depth moved with the course";

  // CSPT is the mean period of the 200 kHz pings as the processing task saw
  // them arrive; a late ping under load restarts it now and then, so its
  // median over the run is compared.
  ASSERT_GE(pings.size(), 70u);
  ASSERT_GE(cspt.size(), 5u);
  const double dMeanMs =
      std::chrono::duration<double, std::milli>(pings.back().t - pings[pings.size() - 65].t).count() / 64.0;
  std::nth_element(cspt.begin(), cspt.begin() + cspt.size() / 2, cspt.end());
  EXPECT_NEAR(static_cast<double>(cspt[cspt.size() / 2]), dMeanMs, 0.25 * dMeanMs);
}

// The unit's default transducer (15) on the host coprocessor, pinged and
// processed one cycle at a time in the test's thread: its down-looking
// element measures the depth the unit shows, and that is the bottom the
// 200 kHz beam draws, also where the course's side beams would see another
// (at count 1100 the side offsets are a metre).
TEST_F(ProcessOnCoprocessor, DefaultTransducerShowsTheDepthOfTheBottomItDraws) {
  SetUpUnit(15);
  Set(KEY_SSSV, 1);
  H_SONARDEV_vSetCourseCount(1100);
  StartDirect();
  T_N_PROCESS_vInit();
  Set(KEY_ISEN, TRUE);
  // A clock stepped past the publication interval with each cycle, so the
  // shown depth is that of the cycle.
  T_N_PROCESS_vSetClock(u32Clock);
  auto fnHandle = [] {
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_PROCESS))) {
      (void)T_N_PROCESS_bHandleMessage(pMsg);
    }
  };
  fnHandle();
  U32 u32Compared = 0;
  for (int k = 0; k < 60; ++k) {
    g_u32Clock += 300;
    T_N_PING_vPingCycle();
    fnHandle();
    // The element's and the 200 kHz beam's newest depths, once both found one.
    const float fElement = GetF(KEY_IDE4), f200 = GetF(KEY_IDE2);
    if (k < 20 || !(fElement > 0.0f) || !(f200 > 0.0f)) continue;
    const float fCourse = H_SONARECHO_fCourseDepth(H_SONARDEV_u32CourseCount(), H_SONARECHO_SIDE::Down, nullptr);
    EXPECT_NEAR(f200, fCourse, 0.1f) << "cycle " << k;
    EXPECT_NEAR(fElement, f200, 0.1f) << "cycle " << k;
    float fShown = 0.0f;
    ASSERT_TRUE(H_DATABASE_bFetchFloat(KEY_IDEP, &fShown));
    EXPECT_NEAR(dConvertFromInternal(fShown, D_DEPTH, U_METRES), f200, 0.1f) << "cycle " << k;
    ++u32Compared;
  }
  EXPECT_GE(u32Compared, 20u);
}

}  // namespace
}  // namespace process_test
