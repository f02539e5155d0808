// The fish finder from transducer to history bitmap: the ping task on the
// host coprocessor, the processing task and the history task, each on its
// own table slot. In the full-screen 2D view window 0 gains speed / 5 columns
// per ping, the bottom's colour lands where the range puts it, and the
// automatic range is the standard range for the bottom, published with the
// Nowscan beam.
#include <gtest/gtest.h>

#include <set>

#include "../sonar/ping_fixture.h"
#include "../sonar/process_fixture.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "history_fixture.h"
#include "platform/host/h_sonardev.h"
#include "platform/host/h_sonarecho.h"
#include "runtime/l_task.h"
#include "sonar/s_depth.h"

namespace {

class FishFinder : public ping_test::PingFixture {
 protected:
  void SetUp() override {
    PingFixture::SetUp();
    vInitialisePingDescriptorQueue();
    T_N_HISTORY_vResetColumnStores();
  }
  void TearDown() override {
    for (MBOX m : {M_PING, M_PROCESS, M_HISTORY}) {
      auto* p = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
      p->Cmd = CMD_ID_SHUTDOWN;
      (void)L_MBOX_Send(m, p, 3, 0);
    }
    for (TASK t : {PINGTASK, PROCESSTASK, HISTORYTASK}) {
      EXPECT_TRUE(ping_test::WaitFor([t] { return !L_TASK_bIsRunning(t); })) << t;
    }
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_PROCESS))) {
      T_N_PROCESS_vReleaseAfterShutdown(pMsg);
    }
    history_test::HistoryFixture::ResetAll();
    process_test::ResetProcessModule();
    T_N_HISTORY_vResetColumnStores();
    PingFixture::TearDown();
  }
};

TEST_F(FishFinder, PingProcessingAndHistoryOnTheHostCoprocessor) {
  using namespace history_test;
  constexpr float kBottom = 3.4f;  // a flat bottom, so every column sees it alike
  SetUpUnit();
  H_DATABASE_vDeleteEntry(KEY_IDEP);  // the depth comes from the processing task alone
  H_SONARDEV_vSetListenNanosPerSample(26000);
  H_SONARECHO_SCENE scene;
  scene.fBottomMetres = kBottom;
  H_SONARDEV_vSetScene(scene);
  g_sHistory.tRegistrationPause = 0;
  Set(KEY_SUDP, U_METRES);
  Set(KEY_YUDP, U_METRES);
  Set(KEY_SSSP, 10);  // two columns a ping
  Set(KEY_CVEW, SONAR_VIEW_PRIORITY);
  Set(KEY_YSSV, 1);
  Set(KEY_SSSV, 1);  // the ping task's beam choice: 200 kHz
  Set(KEY_ELPM, 1);
  Set(KEY_TVUE, M_VIEW);
  TEST_vRunAsTask(HISTORYTASK, [] {
    T_N_HISTORY_vInit();
    while (T_N_HISTORY_bRunOnce()) {
    }
  });
  TEST_vRunAsTask(PROCESSTASK, T_N_PROCESS_vRun);
  TEST_vRunAsTask(PINGTASK, T_N_PING_vRun);
  auto* pRun = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
  pRun->Cmd = CMD_ID_RUN_SYSTEM;
  ASSERT_EQ(L_MBOX_Send(M_PING, pRun, 3, 0), lsSUCCESS);

  ASSERT_TRUE(WaitFor(
      [] {
        L_MUTEX_GUARD guard(RES_TSU);
        return TSUStore[BEAM_200].u32ColumnsInUse >= 60;
      },
      60000));
  for (auto [m, t] : {std::pair<MBOX, TASK>{M_PING, PINGTASK}, {M_PROCESS, PROCESSTASK}}) {
    GENERIC_MESSAGE stop{};
    stop.Cmd = CMD_ID_SHUTDOWN;
    ASSERT_EQ(L_MBOX_SendWaitTicks(m, &stop, 3, CBUGSEMA, 10000), lsSUCCESS);
    ASSERT_TRUE(WaitFor([t] { return !L_TASK_bIsRunning(t); })) << t;
  }
  // Every ping descriptor is back in the pool once the pings still on their
  // way to the processing task are given back.
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_PROCESS))) {
    T_N_PROCESS_vReleaseAfterShutdown(pMsg);
  }
  EXPECT_EQ(FreeDescriptors(), 21);
  // The pipeline runs in the processing task's thread, so every ping is in
  // the store by now, as a pair of columns. Both carry the ping's time stamp,
  // except a column rebuilt from the previous buffer after a range change
  // and a blank ping's columns (stamp 0).
  U32 u32StoreColumns = 0;
  std::set<U32> pings;
  {
    L_MUTEX_GUARD guard(RES_TSU);
    const FULL_SCREEN_TSU& s = TSUStore[BEAM_200];
    u32StoreColumns = s.u32ColumnsInUse;
    ASSERT_EQ(u32StoreColumns % 2, 0u);
    for (U32 c = 0; c + 1 < u32StoreColumns; c += 2) {
      const U32 a = s.aTsuStore[c].u32TimeStamp, b = s.aTsuStore[c + 1].u32TimeStamp;
      EXPECT_TRUE(a == b || a == 0 || b == 0) << c << ": " << a << " " << b;
      const U32 u32Ping = a != 0 ? a : b;
      if (u32Ping != 0) {
        EXPECT_TRUE(pings.insert(u32Ping).second) << u32Ping << " in two pairs";
      }
    }
  }
  EXPECT_GE(pings.size(), 25u);

  const SONAR_WINDOW w = Window(0);
  EXPECT_EQ(w.Beam, BEAM_200);
  EXPECT_FLOAT_EQ(w.fUpperDisplayedMetres, 0.0f);
  EXPECT_FLOAT_EQ(w.fLowerDisplayedMetres,
                  static_cast<float>(S_DEPTH_u16SelectDepthRange(static_cast<U16>(kBottom + 0.5f), U_METRES)));
  EXPECT_FLOAT_EQ(GetF(KEY_CSLD), w.fLowerDisplayedMetres);
  EXPECT_EQ(Get(KEY_CSRB), static_cast<U32>(BEAM_200));  // the Nowscan strip's beam

  // The brightest row of each of the newest columns is the bottom's.
  const auto& gray = g_sHistory.StandardBeamGrayScaleTable.acColor;
  auto level = [&gray](COLOR c) {
    for (int k = 255; k >= 0; --k)
      if (gray[static_cast<size_t>(k)] == c) return k;
    return -1;
  };
  // The echo peaks a few samples past the bottom's depth.
  const double dPeakMetres = kBottom + H_SONARECHO_BOTTOM_RISE_SAMPLES * 26e-6 * H_SONARECHO_DEFAULT_SOUND_SPEED / 2;
  const double dExpectedRow = w.u32HistoryHeight * (dPeakMetres - w.fUpperDisplayedMetres) /
                              (w.fLowerDisplayedMetres - w.fUpperDisplayedMetres);
  L_MUTEX_GUARD guard(RES_HISTORY);
  const U32 u32Written = w.ScreenHistory.u16NextFreeColumn;
  // A range change redraws the bitmap from the store and writing starts
  // again from its left edge; from then on each ping adds two columns.
  EXPECT_EQ(u32Written % 2, 0u);
  EXPECT_LE(u32Written, u32StoreColumns);
  ASSERT_GE(u32Written, 10u);
  for (U32 x = u32Written - 10; x < u32Written; ++x) {
    int nBrightest = -1, nRow = -1;
    for (U32 r = 0; r < w.u32HistoryHeight; ++r) {
      const int n = level(Pixel(0, r, x));
      if (n > nBrightest) nBrightest = n, nRow = static_cast<int>(r);
    }
    EXPECT_GT(nBrightest, 0) << x;
    EXPECT_NEAR(nRow, dExpectedRow, 1.0) << x;
  }
}

}  // namespace
