// The navigation task in its own thread: its mailbox key and start-up
// values, commands and keys served without a GPS while the one-second work
// never runs, the work's order once the timer fires, the hide-status and
// GO TO semaphores, the run-system set-up, the autopilot link's messages,
// and the stop of the process when another task published TNAV first.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/g_mutexes.h"
#include "nav/t_nav.h"
#include "nav/t_nav_mob.h"
#include "nav/t_nav_overlay.h"
#include "nav/t_nav_contour.h"
#include "lake_slots.h"
#include "nav/t_nav_pivora.h"
#include "nav/t_nav_standin_log.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_track.h"
#include "nav/u_nav_track.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"
#include "runtime/l_mutex.h"
#include "runtime/system_state.h"
#include "navdb/t_nav_group_data.h"
#include "navscreens/t_nav_edit_wpt.h"
#include "navscreens/t_nav_group_note.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "test_support.h"

namespace {

constexpr MBOX MB_WATCH = M_CBUG;
constexpr SEMA SEMA_ACK = CBUGSEMA;
constexpr auto TIMEOUT = std::chrono::seconds(10);

BOOLEAN bNoAddress() { return FALSE; }

// Waits, bounded, until the condition holds.
template <typename F>
bool bWaitFor(F condition) {
  const auto tEnd = std::chrono::steady_clock::now() + TIMEOUT;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > tEnd) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class NavTask : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string sDir = TEST_sTempDir();
    setenv("TOLVEX_CWD", sDir.c_str(), 1);
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    (void)L_MBOX_DefineSema(M_NAV, SEMA_MBOX_NAV);
    T_NAV_vSetAddressReadyCheck(bNoAddress);
    ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(MAKE_FCID("TNAV"), MB_WATCH, TRUE, FALSE, TRUE));
    TEST_vRunAsTask(NAVTASK, T_NAV_vMain);
    void* pv = L_MBOX_ReceiveWaitTicks(MB_WATCH, 10000);
    ASSERT_NE(pv, nullptr) << "navigation task did not publish its mailbox";
    H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
    H_DATABASE_vUnregisterMailbox(MAKE_FCID("TNAV"), MB_WATCH);
    Send(CMD_ID_INVALID_ID);  // the start-up is over
  }

  void TearDown() override {
    (void)L_TASK_Terminate(NAVTASK);
    EXPECT_TRUE(bWaitFor([] { return !L_TASK_bIsRunning(NAVTASK); }));
    T_NAV_vSetAddressReadyCheck(nullptr);
    T_NAV_vResetMOB();
    H_DATABASE_vInit();
  }

  // A message the task handles in turn; the acknowledgement means all that
  // was queued before it is done.
  static void Send(CMD_ID eCmd) {
    GENERIC_MESSAGE m{};
    m.Cmd = eCmd;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_NAV, &m, 3, SEMA_ACK, 10000), lsSUCCESS);
  }
};

TEST_F(NavTask, StartUpPublishesItsMailboxAndLiveValues) {
  U32 u32 = 0;
  ASSERT_TRUE(H_DATABASE_bFetchU32(MAKE_FCID("TNAV"), &u32));
  EXPECT_EQ(u32, static_cast<U32>(M_NAV));
  S32 s32 = 0;
  ASSERT_TRUE(H_DATABASE_bFetchS32(MAKE_FCID("CCRT"), &s32));
  EXPECT_EQ(s32, -1);
  const struct {
    const char* pcKey;
    BOOLEAN b;
  } aBooleans[] = {{"CCNC", FALSE}, {"SCTV", TRUE}, {"IARO", FALSE}, {"IARA", TRUE}, {"CTRE", TRUE}};
  for (const auto& c : aBooleans) {
    BOOLEAN b = 2;
    const char ac[5] = {c.pcKey[0], c.pcKey[1], c.pcKey[2], c.pcKey[3], '\0'};
    ASSERT_TRUE(H_DATABASE_bFetchBoolean(MAKE_FCID(ac), &b)) << c.pcKey;
    EXPECT_EQ(b, c.b) << c.pcKey;
  }
  const T_NAV_TASK_STATE s = T_NAV_sTaskState();
  EXPECT_FALSE(s.bGPSDetected);
  EXPECT_FALSE(s.bRegistered);  // no address yet
  EXPECT_FLOAT_EQ(s.fDistTraveled, -1.0f);
  EXPECT_NE(T_NAV_GROUP_DATA_nGetRootGroup(), 0xFFFF);  // the navigation data was loaded
}

// Without a GPS the mailbox is served, and the one-second work never runs.
TEST_F(NavTask, WithoutAGpsCommandsAndKeysAreServed) {
  // A track log of one point, which the run-system set-up reads back.
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("CCST"), STATE_NORMAL_RUN, P_NORMAL));
  T_NAV_NVRAM_vInit();
  {
    static TRACK t;
    U_NAV_vClearTrack(&t.sHeader);
    U_NAV_vAddTrackPoint(&t, POINT{1000, 2000}, 0, FALSE);
    T_NAV_NVRAM_vAddCurrentTrackPoint(&t, 0, 0xFFFF, FALSE);
  }
  T_NAV_GROUP_vSetWaypointVisible(7);  // as a mark would, before the groups are scanned
  MSG_KEY_CHANGE key{};
  key.header.Cmd = CMD_ID_KEY_CHANGE;
  key.key = 0x80;
  ASSERT_EQ(L_MBOX_SendWaitTicks(M_NAV, &key, 1, SEMA_ACK, 10000), lsSUCCESS);
  Send(CMD_ID_RUN_SYSTEM);
  MESSAGE_NEW_DATA data{};
  data.Header.Cmd = CMD_ID_NEW_DATA;
  data.FourCharId = MAKE_FCID("SNHL");
  data.dbValue.u32Val = 1;
  data.bValid = TRUE;
  ASSERT_EQ(L_MBOX_SendWaitTicks(M_NAV, &data, 3, SEMA_ACK, 10000), lsSUCCESS);
  Send(CMD_ID_SHUTDOWN);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 1), lsSUCCESS) << "MARK without a fix is refused";
  EXPECT_EQ(T_NAV_pGetCurrentTrackPtr()->sHeader.u16Count, 1u) << "the track read back from its log";
  EXPECT_EQ(T_NAV_pGetCurrentTrackPtr()->sHeader.ptFirst.x, 1000);
  float fLat = 0.0f;
  EXPECT_FALSE(H_DATABASE_bFetchFloat(MAKE_FCID("ILTD"), &fLat)) << "not simulating: no simulated fix";
  // The hide-status timer of the run-system set-up rebuilds the cache at its
  // first tick, since the start asked for it.
  // Slot 7 was flagged before the start and lies in no group: the rebuild clears it.
  EXPECT_TRUE(bWaitFor([] { return T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(7) == FALSE; }));
  // Back in its wait once the timer's tick is handled.
  EXPECT_TRUE(bWaitFor([] { return L_SEMA_GetWaitingTaskID(SEMA_TIMER_NAV) == NAVTASK; }))
      << "still waiting on the one-second semaphore";
  EXPECT_EQ(T_NAV_GROUP_u32NoteTimerCount(), 0u) << "the one-second work has not run";
  EXPECT_FALSE(T_NAV_bGPSDetected());
}

// The GPS detection, then the one-second work in its order; GO TO held
// starts man overboard only when none runs.
TEST_F(NavTask, GpsDetectionOneSecondWorkAndGoTo) {
  // With a fix each second's update reaches the alarm update, whose tick counts.
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(MAKE_FCID("ILAT"), 5000000, P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(MAKE_FCID("ILON"), -300000, P_NORMAL));
  (void)L_SEMA_Signal(SEMA_GPS_DETECTED);
  ASSERT_TRUE(bWaitFor([] { return T_NAV_bGPSDetected() == TRUE; }));
  (void)L_SEMA_Signal(SEMA_TIMER_NAV);
  ASSERT_TRUE(bWaitFor([] { return T_NAV_ALARM_sState().u32Tick >= 1; }));
  EXPECT_GE(T_NAV_GROUP_u32NoteTimerCount(), 1u) << "the manager's notes ticked";

  (void)L_SEMA_Signal(SEMA_KEYBOARD_LONG_GOTO);
  ASSERT_TRUE(bWaitFor([] { return T_NAV_bIsMOBInProgress() == TRUE; }));
  (void)L_SEMA_Signal(SEMA_KEYBOARD_LONG_GOTO);
  Send(CMD_ID_INVALID_ID);
  EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 1) << "one MOB waypoint: the second press does nothing";
}

// A reset re-offers the defaults at priority 2; in simulation the track
// starts empty and the simulator again.
TEST_F(NavTask, ResetInAndOutOfSimulation) {
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("SIPF"), 7, P_NORMAL));
  Send(CMD_ID_RESET_POS);
  U32 u32 = 0;
  ASSERT_TRUE(H_DATABASE_bFetchU32(MAKE_FCID("SIPF"), &u32));
  EXPECT_EQ(u32, 6u);
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    U_NAV_vAddTrackPoint(T_NAV_pGetCurrentTrackPtr(), POINT{10, 10}, 0, FALSE);
  }
  Send(CMD_ID_RESET_POS);
  EXPECT_EQ(T_NAV_pGetCurrentTrackPtr()->sHeader.u16Count, 1u) << "kept outside simulation";
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("CCST"), 4, P_NORMAL));
  // A waypoint file the tables do not know yet: the reload brings it in.
  WAYPOINT w{};
  w.u8Status = WAYPOINT_STATUS_SAVED;
  snprintf(w.sName, sizeof w.sName, "Reload");
  T_NAV_NVRAM_vSaveWaypoint(&w, 7, TRUE);
  Send(CMD_ID_RESET_POS);
  EXPECT_EQ(T_NAV_pGetCurrentTrackPtr()->sHeader.u16Count, 0u);
  EXPECT_STREQ(T_NAV_pGetWaypoint(7)->sName, "Reload");
  U32 u32Time = 0;
  ASSERT_TRUE(H_DATABASE_bFetchU32(MAKE_FCID("IDTM"), &u32Time));
  EXPECT_EQ(u32Time, 1213461000u) << "the simulator started again";
}

// The autopilot link's messages reach the task's loop: a recording held by
// the task and dropped at its end, and the new-heading line.
TEST_F(NavTask, AutopilotLinkMessagesAreServed) {
  U_NAV_PIVORA_vWklnRecordingStarted(POINT{1000, 2000});
  for (S32 i = 1; i <= 3; ++i) U_NAV_PIVORA_vWklnRecordPoint(POINT{1000 + i, 2000 + i});
  Send(CMD_ID_INVALID_ID);
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    const WAKELINE* p = T_NAV_PIVORA_vGetRecordedWkln();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tHeader.nCount, 4u);
    EXPECT_EQ(p->tHeader.ptUpperRight.x, 1003);
  }
  U_NAV_PIVORA_vWklnRecordingEnded();
  U_NAV_PIVORA_vDisplayAutopilotAdjustMenu();
  Send(CMD_ID_INVALID_ID);
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    EXPECT_EQ(T_NAV_PIVORA_vGetRecordedWkln(), nullptr);
  }
  EXPECT_TRUE(T_NAV_bDisplayAPNewHeadingLine());
}

// A contour started through the task's mailbox; a changed offset reaches the
// autopilot when the one-second work's countdown ends.
TEST_F(NavTask, ContourOffsetGoesOutWhenTheCountdownEnds) {
  const TEST_LAKE_SLOTS lake;
  const lakecard::CARD card = lake.OpenBasin();
  const POINT pt = TEST_LAKE_ptBasin(card, 20.0, 180.0);
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(MAKE_FCID("ICLT"), pt.y, P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(MAKE_FCID("ICLN"), pt.x, P_NORMAL));
  ASSERT_TRUE(T_NAV_bPickContourUnderCursor());  // the task waits meanwhile
  U_NAV_PIVORA_vFollowContour_1();
  Send(CMD_ID_INVALID_ID);
  ASSERT_NE(T_NAV_psFTCData()->pPivoraStructAddr, nullptr);
  EXPECT_EQ(T_NAV_STANDIN_u32Calls("U_PIVORA_vFollowContour"), 1u);
  T_NAV_vSetOffsetWklnTimeout(2);
  (void)L_SEMA_Signal(SEMA_TIMER_NAV);
  ASSERT_TRUE(bWaitFor([] { return T_NAV_sTaskState().nOffsetWklnTimeout == 1; }));
  EXPECT_EQ(T_NAV_STANDIN_u32Calls("U_PIVORA_vOffsetFTContour"), 0u);
  (void)L_SEMA_Signal(SEMA_TIMER_NAV);
  EXPECT_TRUE(bWaitFor([] { return T_NAV_STANDIN_u32Calls("U_PIVORA_vOffsetFTContour") == 1; }));
  EXPECT_EQ(T_NAV_sTaskState().nOffsetWklnTimeout, 0);
}

TEST(NavTaskDeathTest, SecondOwnerOfTnavStopsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child runs this test again from its start: it finds the folder the
  // parent made in the environment it inherited.
  if (getenv("TOLVEX_NAV_DEATH_DIR") == nullptr) setenv("TOLVEX_NAV_DEATH_DIR", TEST_sTempDir().c_str(), 1);
  const std::string sDir = getenv("TOLVEX_NAV_DEATH_DIR");
  EXPECT_EXIT(
      {
        setenv("TOLVEX_CWD", sDir.c_str(), 1);
        H_MEMORY_vInit();
        H_DATABASE_vInit();
        (void)H_DATABASE_bUpdateValueU32(MAKE_FCID("TNAV"), 99, 0);
        (void)L_MBOX_DefineSema(M_NAV, SEMA_MBOX_NAV);
        TEST_vRunAsTask(NAVTASK, T_NAV_vMain);
        sleep(30);  // bound: the task ends the process long before
        exit(0);
      },
      ::testing::ExitedWithCode(10), "");
  std::ifstream f(sDir + "/FATAL.LOG");
  std::stringstream ss;
  ss << f.rdbuf();
  EXPECT_NE(ss.str().find("Somebody else registered the Nav Task Mailbox"), std::string::npos) << ss.str();
  unsetenv("TOLVEX_NAV_DEATH_DIR");
}

}  // namespace
