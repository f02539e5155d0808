// Contour following from end to end through the navigation task: a round
// basin's lake card open in slot 0, the boat on the lake and the chart
// cursor beside its 20-foot contour; GO TO reaches the running navigation
// task, which picks the contour and offers its two ways; the way chosen is
// traced 3 m toward deeper water, drawn as the contour Wakeline over the
// chart with the contour itself highlighted, and handed to the autopilot in
// micro-degrees with depths in tenths of a foot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "autopilot/t_nav_pivora_standin.h"
#include "chart/u_chart_generic.h"
#include "chartlib/nv_conv.h"
#include "generated/g_cmd_id.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "lake_slots.h"
#include "lakechart/cl_utm.h"
#include "lakechart/fnw_contour.h"
#include "lakechart/fnw_pivora.h"
#include "nav/t_nav.h"
#include "nav/t_nav_contour.h"
#include "nav/t_nav_goto.h"
#include "nav/t_nav_pivora.h"
#include "nav/t_nav_standin_log.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_task.h"
#include "test_settings.h"
#include "test_support.h"
#include "test_wait.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

namespace {

constexpr double OFFSET_METRES = 3.0;
// A mailbox and semaphore no task uses here: the start-up watch and the
// acknowledgements.
constexpr MBOX MB_WATCH = M_CBUG;
constexpr SEMA SEMA_ACK = CBUGSEMA;

BOOLEAN bNoAddress() { return FALSE; }

class LakeContourNav : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TOLVEX_CWD", TEST_sTempDir().c_str(), 1);
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    m_card = m_lake.OpenBasin();
    (void)L_MBOX_DefineSema(M_NAV, SEMA_MBOX_NAV);
    T_NAV_vSetAddressReadyCheck(bNoAddress);
    ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(MAKE_FCID("TNAV"), MB_WATCH, TRUE, FALSE, TRUE));
    TEST_vRunAsTask(NAVTASK, T_NAV_vMain);
    void* pv = L_MBOX_ReceiveWaitTicks(MB_WATCH, 10000);
    ASSERT_NE(pv, nullptr) << "navigation task did not publish its mailbox";
    H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
    H_DATABASE_vUnregisterMailbox(MAKE_FCID("TNAV"), MB_WATCH);
    Send(CMD_ID_INVALID_ID);
  }
  void TearDown() override {
    (void)L_TASK_Terminate(NAVTASK);
    EXPECT_TRUE(test_wait::WaitFor([] { return !L_TASK_bIsRunning(NAVTASK); }, 10000));
    T_NAV_vSetAddressReadyCheck(nullptr);
    H_DATABASE_vInit();
  }
  // A message the task handles in turn; the acknowledgement means all that
  // was queued before it is done.
  static void Send(CMD_ID eCmd) {
    GENERIC_MESSAGE m{};
    m.Cmd = eCmd;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_NAV, &m, 3, SEMA_ACK, 10000), lsSUCCESS);
  }
  static void Key(U32 u32Key) {
    MSG_KEY_CHANGE m{};
    m.header.Cmd = CMD_ID_KEY_CHANGE;
    m.key = u32Key;
    m.state = KEY_DOWN;
    m.count = 1;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_NAV, &m.header, 3, SEMA_ACK, 10000), lsSUCCESS);
  }
  // Metres inside the 20-foot contour of a point in micro-degrees.
  double dInside(POINT ptMicroDeg) const {
    double dN = 0, dE = 0;
    char acZone[CL_ZONE_TEXT_SIZE];
    EXPECT_TRUE(LLtoUTM(CL_WGS84, ptMicroDeg.y / 1e6, ptMicroDeg.x / 1e6, &dN, &dE, 15, acZone, 1));
    return lakecard::dContourRadius(m_card.basin, 20.0) -
           std::hypot(dE - m_card.basin.dCentreE, dN - m_card.basin.dCentreN);
  }

  TEST_LAKE_SLOTS m_lake;
  lakecard::CARD m_card;
};

TEST_F(LakeContourNav, GoToOnAContourFollowsItWithTheAutopilot) {
  // The boat 30 m inside the contour, the full chart view, the cursor 2 m
  // outside the contour west of the centre; the autopilot in reach; the
  // chart shows contours.
  const POINT ptBoat = TEST_LAKE_ptBasin(m_card, 20.0, 200.0, -30.0);
  test_settings::SetS(KEY_ILAT, ptBoat.y);
  test_settings::SetS(KEY_ILON, ptBoat.x);
  test_settings::SetS(KEY_CVEW, CHART_VIEW_PRIORITY);
  test_settings::SetS(KEY_CVAS, SPLIT_FULL_WINDOW);
  Send(CMD_ID_INVALID_ID);  // the task has seen the view change (which puts the cursor away)
  const POINT ptCursor = TEST_LAKE_ptBasin(m_card, 20.0, 180.0);
  test_settings::Set(KEY_ICAC, TRUE);
  test_settings::SetS(KEY_ICLT, ptCursor.y);
  test_settings::SetS(KEY_ICLN, ptCursor.x);
  test_settings::Set(KEY_KVNE, TRUE);
  test_settings::Set(KEY_SCCL, TRUE);
  T_PIVORA_vStandInSetReach(T_PIVORA_REACH_STANDIN{TRUE, FALSE, FALSE});

  Key(KEYMASK_GOTO);
  ASSERT_NE(T_NAV_pContourPick(), nullptr) << "GO TO picked the contour under the cursor";
  // "Follow the Contour": the two ways, north and south, drawn in the chart.
  T_NAV_vHandleGoTo_ShowFollowContour();
  S32 az[2], deeper[2];
  T_NAV_vContourPickWays(az, deeper);
  EXPECT_EQ(std::min(az[0], az[1]), 90);
  EXPECT_EQ(std::max(az[0], az[1]), 270);
  {
    L_MUTEX_GUARD guard(RES_FNW_CORVANEIMAGE);
    EXPECT_EQ(PivoraCreateSelectionImage, T_NAV_pContourPick());
  }
  // The first way, 3 m toward deeper water.
  test_settings::SetF(KEY_KVFO, static_cast<float>(OFFSET_METRES));
  U_NAV_PIVORA_vFollowContour_1();
  Send(CMD_ID_INVALID_ID);
  const FTCDATA_STRUCT* f = T_NAV_psFTCData();
  ASSERT_NE(f->pPivoraStructAddr, nullptr);
  EXPECT_EQ(T_NAV_STANDIN_u32Calls("U_PIVORA_vFollowContour"), 1u);
  EXPECT_STREQ(T_NAV_STANDIN_pcLastArgs("U_PIVORA_vFollowContour"), "60 20 feet");
  // The autopilot's points, micro-degrees, lie 3 m inside the contour.
  ASSERT_EQ(f->nCtrPoints, 60);
  for (S32 i = 0; i < f->nCtrPoints; ++i) EXPECT_NEAR(dInside(f->astCtrPoints[i]), OFFSET_METRES, 1.2) << i;
  // Their depths, tenths of a foot: 20 to 25 feet there.
  S32 anDepth[60];
  {
    L_MUTEX_GUARD guard(RES_FNW_CORVANEIMAGE);
    ASSERT_EQ(U_CHART_GENERIC_nFtcTrackDepths(f->pPivoraStructAddr, anDepth, 60), 60);
    EXPECT_EQ(PivoraCreateSelectionImage, f->pPivoraStructAddr) << "the followed contour is highlighted";
  }
  for (const S32 d : anDepth) EXPECT_EQ(d, 225);
  // The chart's contour Wakeline: the same points in Mercator metres.
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  const WAKELINE* w = T_NAV_pContourWakeline();
  EXPECT_EQ(w->tHeader.u32Visible, 1u);
  ASSERT_EQ(w->tHeader.nCount, 60u);
  for (S32 i = 0; i < 60; ++i) {
    const POSITION p{f->astCtrPoints[i].y / 1e6, f->astCtrPoints[i].x / 1e6};
    POINT m{};
    ASSERT_EQ(nv_DegrToMeter(&p, &m), NV_OK);
    EXPECT_EQ(w->aTrackPoints[i].x, m.x) << i;
    EXPECT_EQ(w->aTrackPoints[i].y, m.y) << i;
  }
}

}  // namespace
