// The fish finder from transducer to history bitmap: the ping task on the
// host coprocessor, the processing task and the history task, each on its
// own table slot. In the full-screen 2D view window 0 gains speed / 5 columns
// per ping, the bottom's colour lands where the range puts it, and the
// automatic range is the standard range for the bottom.
// DISABLED until the processing task is built: its stand-in hands every ping
// straight back to the pool, so no column reaches the history.
#include <gtest/gtest.h>

#include <map>

#include "../sonar/ping_fixture.h"
#include "generated/g_tasks.h"
#include "history_fixture.h"
#include "runtime/l_task.h"
#include "sonar/s_depth.h"

namespace {

class FishFinder : public ping_test::PingFixture {
 protected:
  void TearDown() override {
    for (MBOX m : {M_PING, M_PROCESS, M_HISTORY}) {
      auto* p = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
      p->Cmd = CMD_ID_SHUTDOWN;
      (void)L_MBOX_Send(m, p, 3, 0);
    }
    for (TASK t : {PINGTASK, PROCESSTASK, HISTORYTASK}) {
      EXPECT_TRUE(ping_test::WaitFor([t] { return !L_TASK_bIsRunning(t); })) << t;
    }
    history_test::HistoryFixture::ResetAll();
    PingFixture::TearDown();
  }
};

TEST_F(FishFinder, DISABLED_PingProcessingAndHistoryOnTheHostCoprocessor) {
  using namespace history_test;
  SetUpUnit();
  g_sHistory.tRegistrationPause = 0;
  Set(SUDP, U_METRES);
  Set(YUDP, U_METRES);
  Set(SSSP, 10);  // two columns a ping
  Set(CVEW, SONAR_VIEW_PRIORITY);
  Set(YSSV, 1);
  Set(ELPM, 1);
  Set(MAKE_FCID("TVUE"), M_VIEW);
  TEST_vRunAsTask(HISTORYTASK, [] {
    T_N_HISTORY_vInit();
    while (T_N_HISTORY_bRunOnce()) {
    }
  });
  TEST_vRunAsTask(PROCESSTASK, T_N_PROCESS_vMain);
  TEST_vRunAsTask(PINGTASK, T_N_PING_vRun);
  auto* pRun = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
  pRun->Cmd = CMD_ID_RUN_SYSTEM;
  ASSERT_EQ(L_MBOX_Send(M_PING, pRun, 3, 0), lsSUCCESS);

  ASSERT_TRUE(WaitFor([] { return TSUStore[BEAM_200].u32ColumnsInUse >= 60; }, 60000));
  // Each ping's column and its repeat share the ping's time stamp.
  std::map<U32, U32> columnsPerPing;
  U32 u32Newest = 0, u32Next = 0;
  float fDepth = 0.0f;
  {
    L_MUTEX_GUARD guard(RES_TSU);
    const FULL_SCREEN_TSU& s = TSUStore[BEAM_200];
    u32Next = s.u32NextFreeColumn;
    for (U32 c = 1; c + 1 < s.u32ColumnsInUse; ++c) ++columnsPerPing[s.aTsuStore[c].u32TimeStamp];
    u32Newest = u32Next == 0 ? TSU_COLUMNS - 1 : u32Next - 1;
    fDepth = s.aTsuStore[u32Newest].fDepthMetres;
  }
  for (const auto& [u32Stamp, u32Count] : columnsPerPing) EXPECT_EQ(u32Count, 2u) << u32Stamp;
  const SONAR_WINDOW w = Window(0);
  ASSERT_GT(fDepth, 0.0f);
  EXPECT_FLOAT_EQ(w.fLowerDisplayedMetres,
                  static_cast<float>(S_DEPTH_u16SelectDepthRange(static_cast<U16>(fDepth + 0.5f), U_METRES)));
  EXPECT_FLOAT_EQ(GetF(CSLD), w.fLowerDisplayedMetres);
  const COLOR colEcho = g_sHistory.StandardBeamGrayScaleTable.acColor[255];
  const U32 u32Column = w.ScreenHistory.u16NextFreeColumn == 0 ? 799 : w.ScreenHistory.u16NextFreeColumn - 1;
  int nRow = -1;
  for (U32 r = 0; r < 480 && nRow < 0; ++r)
    if (Pixel(0, r, u32Column) == colEcho) nRow = static_cast<int>(r);
  EXPECT_NEAR(nRow, 480.0 * fDepth / w.fLowerDisplayedMetres, 1.0);
}

}  // namespace
