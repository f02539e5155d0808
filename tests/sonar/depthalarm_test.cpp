// Depth alarms on a stepped clock: the comparisons' sequences of set and clear
// messages to the alarm task's mailbox, the user's and the other unit's
// cancels with the link-box message, an alarm that could not be posted, the
// two-set-point variant; then the real alarm task, link-box stand-in and
// callbacks together, each in its own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "linkbox/t_gateway_standin.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "sonar/s_depthalarm.h"
#include "test_settings.h"
#include "test_support.h"
#include "ui/t_alarm.h"
#include "ui/u_convert.h"
#include "ui/u_keyboard.h"
#include "test_wait.h"
#include "test_mail.h"

namespace {

std::atomic<U32> g_u32Clock{100000};
U32 u32Clock() { return g_u32Clock.load(); }

using test_wait::WaitFor;

using test_mail::Drain;

// What reached the alarm task's mailbox: "set <slot> <text>" or "clear
// <slot>", in order.
std::vector<std::string> Posted() {
  std::vector<std::string> v;
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_ALARM))) {
    if (p->Cmd == CMD_ID_SET_ALARM) {
      const auto* s = reinterpret_cast<const ALARM_SET_MESSAGE*>(p);
      v.push_back("set " + std::to_string(s->Priority) + " " + s->pMessageString);
      EXPECT_EQ(s->pInitialCustomTone, &g_tDepthAlarmTone);
      EXPECT_EQ(s->pReminderCustomTone, &g_tDepthAlarmReminderTone);
      EXPECT_EQ(s->InitialToneID, TONE_USE_CUSTOM);
      EXPECT_EQ(s->pFunctionAlarmCancel,
                s->Priority == REMOTE_DEPTH_ALARM ? vRemoteAlarmCancelledCallback : vAlarmCancelledCallback);
    } else if (p->Cmd == CMD_ID_CLEAR_ALARM) {
      v.push_back("clear " + std::to_string(reinterpret_cast<const ALARM_CLEAR_MESSAGE*>(p)->Priority));
    }
    H_MEMORY_vDumpMail(&p->msghdr);
  }
  return v;
}

class DepthAlarm : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    test_settings::Publish(KEY_TALR, static_cast<U32>(M_ALARM), D_MAILBOX);
    g_u32Clock = 100000;
    S_DEPTHALARM_vReset();
    S_DEPTHALARM_vSetClock(u32Clock);
    T_GATEWAY_vStandInReset();
    Drain(M_ALARM);
    Drain(M_GATEWAY);
  }
  void TearDown() override {
    S_DEPTHALARM_vReset();
    S_DEPTHALARM_vSetClock(nullptr);
    Drain(M_ALARM);
    Drain(M_GATEWAY);
    H_DATABASE_vInit();
  }
  // The link-box messages since the last call, as their data points.
  static std::vector<U32> LinkBox() {
    std::vector<U32> v;
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_GATEWAY))) {
      auto* g = reinterpret_cast<GATEWAY_DATA_MESSAGE*>(p);
      EXPECT_EQ(p->Cmd, CMD_ID_GATEWAY_DATA);
      EXPECT_EQ(g->datasrc, 0u);
      EXPECT_NE(g->gwdata, nullptr);
      if (g->gwdata != nullptr) {
        EXPECT_EQ(static_cast<const U8*>(g->gwdata)[0], 1);
        H_MEMORY_vFree(g->gwdata);
      }
      v.push_back(g->datatype);
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    return v;
  }
};

// One step of a sequence: the clock moves, then a depth (or an action) comes.
enum class DO { DEPTH, USER_CANCEL, REMOTE_CANCEL };
struct STEP {
  U32 u32AdvanceMs;
  DO eDo;
  float fDepth;
  float fSetPoint;
  std::vector<std::string> posted;
  DEPTH_ALARM_STATE eState;
};

void RunSteps(const char* pcName, DEPTH_SOURCE eSource, const std::vector<STEP>& steps) {
  S_DEPTHALARM_vReset();
  for (size_t i = 0; i < steps.size(); ++i) {
    const STEP& s = steps[i];
    g_u32Clock += s.u32AdvanceMs;
    switch (s.eDo) {
      case DO::DEPTH:
        S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(eSource, s.fDepth, s.fSetPoint);
        break;
      case DO::USER_CANCEL:
        (eSource == DEPTH_SOURCE_LOCAL_DEPTH ? vAlarmCancelledCallback : vRemoteAlarmCancelledCallback)();
        break;
      case DO::REMOTE_CANCEL:
        (eSource == DEPTH_SOURCE_LOCAL_DEPTH ? S_DEPTHALARM_vRemotelyCancelledDepthAlarm
                                             : S_DEPTHALARM_vRemotelyCancelledRemoteDepthAlarm)();
        break;
    }
    EXPECT_EQ(Posted(), s.posted) << pcName << ", step " << i;
    EXPECT_EQ(S_DEPTHALARM_eGetState(eSource), s.eState) << pcName << ", step " << i;
  }
}

const std::string SET_LOCAL = "set 3 Depth Alarm";
const std::string CLEAR_LOCAL = "clear 3";
constexpr DEPTH_ALARM_STATE ACTIVE = DEPTH_ALARM_ACTIVE;
constexpr DEPTH_ALARM_STATE CANCELLED = DEPTH_ALARM_MANUALLY_CANCELLED;
constexpr DEPTH_ALARM_STATE CLEARED = DEPTH_ALARM_CLEARED;

TEST_F(DepthAlarm, RaisesHoldsAndClears) {
  RunSteps("at the set point, held within 5 s, cleared after", DEPTH_SOURCE_LOCAL_DEPTH,
           {
               {0, DO::DEPTH, 12.0f, 10.0f, {}, CLEARED},
               {100, DO::DEPTH, 10.0f, 10.0f, {SET_LOCAL}, ACTIVE},
               {100, DO::DEPTH, 9.0f, 10.0f, {}, ACTIVE},
               {1000, DO::DEPTH, 11.0f, 10.0f, {}, ACTIVE},
               {4000, DO::DEPTH, 11.0f, 10.0f, {}, ACTIVE},
               {1001, DO::DEPTH, 11.0f, 10.0f, {CLEAR_LOCAL}, CLEARED},
           });
  RunSteps("beyond the 10 ft hysteresis at once", DEPTH_SOURCE_LOCAL_DEPTH,
           {
               {0, DO::DEPTH, 9.0f, 10.0f, {SET_LOCAL}, ACTIVE},
               {100, DO::DEPTH, 13.0f, 10.0f, {}, ACTIVE},
               {100, DO::DEPTH, 13.1f, 10.0f, {CLEAR_LOCAL}, CLEARED},
           });
  RunSteps("set point 0 while it sounds", DEPTH_SOURCE_LOCAL_DEPTH,
           {
               {0, DO::DEPTH, 9.0f, 10.0f, {SET_LOCAL}, ACTIVE},
               {100, DO::DEPTH, 9.0f, 0.0f, {CLEAR_LOCAL}, CLEARED},
               {100, DO::DEPTH, 0.5f, 0.0f, {}, CLEARED},
           });
}

TEST_F(DepthAlarm, UserCancelIsRememberedUntilTheWaterIsDeepAgain) {
  RunSteps("user cancel", DEPTH_SOURCE_LOCAL_DEPTH,
           {
               {0, DO::DEPTH, 9.0f, 10.0f, {SET_LOCAL}, ACTIVE},
               {100, DO::USER_CANCEL, 0, 0, {}, CANCELLED},
               {100, DO::DEPTH, 9.5f, 10.0f, {}, CANCELLED},
               {100, DO::DEPTH, 10.5f, 10.0f, {}, CLEARED},
               {100, DO::DEPTH, 9.0f, 10.0f, {SET_LOCAL}, ACTIVE},
           });
  EXPECT_EQ(LinkBox(), std::vector<U32>{GW_DP_Cancel_Depth_Alarm}) << "the other unit is told";
}

TEST_F(DepthAlarm, RemoteCancelClearsAndKeepsQuietUntilTheDepthIsSafe) {
  RunSteps("remote cancel of the local alarm", DEPTH_SOURCE_LOCAL_DEPTH,
           {
               {0, DO::DEPTH, 9.0f, 10.0f, {SET_LOCAL}, ACTIVE},
               {100, DO::REMOTE_CANCEL, 0, 0, {CLEAR_LOCAL}, CANCELLED},
               {100, DO::DEPTH, 9.2f, 10.0f, {}, CANCELLED},
               {7000, DO::DEPTH, 8.0f, 10.0f, {}, CANCELLED},
               {100, DO::DEPTH, 10.5f, 10.0f, {}, CLEARED},
               {100, DO::DEPTH, 9.0f, 10.0f, {SET_LOCAL}, ACTIVE},
           });
  EXPECT_TRUE(LinkBox().empty()) << "a cancel from the other unit is not sent back";
}

TEST_F(DepthAlarm, RemoteSourceHasItsOwnSlotTextAndCancel) {
  RunSteps("remote source", DEPTH_SOURCE_REMOTE_DEPTH,
           {
               {0, DO::DEPTH, 4.0f, 5.0f, {"set 4 Remote Depth Alarm"}, ACTIVE},
               {100, DO::USER_CANCEL, 0, 0, {}, CANCELLED},
               {100, DO::REMOTE_CANCEL, 0, 0, {"clear 4"}, CANCELLED},
           });
  EXPECT_EQ(S_DEPTHALARM_eGetState(DEPTH_SOURCE_LOCAL_DEPTH), CLEARED);
  EXPECT_EQ(LinkBox(), std::vector<U32>{GW_DP_Cancel_Remote_Depth_Alarm});
}

TEST_F(DepthAlarm, OneTriggerTimeHoldsBothSources) {
  S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_REMOTE_DEPTH, 4.0f, 5.0f);
  g_u32Clock += 4000;
  S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_LOCAL_DEPTH, 9.0f, 10.0f);  // a trigger
  g_u32Clock += 2000;  // 6 s after the remote trigger, 2 s after the local one
  S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_REMOTE_DEPTH, 6.0f, 5.0f);
  EXPECT_EQ(S_DEPTHALARM_eGetState(DEPTH_SOURCE_REMOTE_DEPTH), ACTIVE);
  g_u32Clock += 3100;
  S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_REMOTE_DEPTH, 6.0f, 5.0f);
  EXPECT_EQ(S_DEPTHALARM_eGetState(DEPTH_SOURCE_REMOTE_DEPTH), CLEARED);
  EXPECT_EQ(Posted(), (std::vector<std::string>{"set 4 Remote Depth Alarm", SET_LOCAL, "clear 4"}));
}

TEST_F(DepthAlarm, AnAlarmThatCouldNotBePostedIsRaisedWithTheNextDepth) {
  H_DATABASE_vDeleteEntry(KEY_TALR);
  S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_LOCAL_DEPTH, 9.0f, 10.0f);
  EXPECT_EQ(S_DEPTHALARM_eGetState(DEPTH_SOURCE_LOCAL_DEPTH), CLEARED) << "nothing was raised";
  test_settings::Publish(KEY_TALR, static_cast<U32>(M_ALARM), D_MAILBOX);
  g_u32Clock += 100;
  S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_LOCAL_DEPTH, 9.0f, 10.0f);
  EXPECT_EQ(Posted(), std::vector<std::string>{SET_LOCAL});
  // The clear likewise waits for an alarm task to take it.
  H_DATABASE_vDeleteEntry(KEY_TALR);
  g_u32Clock += 100;
  S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_LOCAL_DEPTH, 20.0f, 10.0f);
  EXPECT_EQ(S_DEPTHALARM_eGetState(DEPTH_SOURCE_LOCAL_DEPTH), ACTIVE);
  test_settings::Publish(KEY_TALR, static_cast<U32>(M_ALARM), D_MAILBOX);
  g_u32Clock += 100;
  S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_LOCAL_DEPTH, 20.0f, 10.0f);
  EXPECT_EQ(Posted(), std::vector<std::string>{CLEAR_LOCAL});
  EXPECT_EQ(S_DEPTHALARM_eGetState(DEPTH_SOURCE_LOCAL_DEPTH), CLEARED);
}

TEST_F(DepthAlarm, ShallowAndDeepSetPoints) {
  struct CASE {
    U32 u32AdvanceMs;
    float fDepth;
    std::vector<std::string> posted;
  } const aSteps[] = {
      {0, 4.0f, {"set 3 Shallow Water"}},
      {100, 20.0f, {CLEAR_LOCAL}},
      {100, 45.0f, {"set 3 Deep Water"}},
      // Deep water stays deep: the shallow part leaves the deep alarm alone.
      {100, 46.0f, {}},
      {100, 50.0f, {}},
      {100, 38.0f, {}},
      {6000, 38.0f, {CLEAR_LOCAL}},
      {100, 45.0f, {"set 3 Deep Water"}},
      {100, 30.0f, {CLEAR_LOCAL}},
  };
  for (const CASE& c : aSteps) {
    g_u32Clock += c.u32AdvanceMs;
    S_DEPTH2ALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_LOCAL_DEPTH, c.fDepth, 5.0f, 40.0f);
    EXPECT_EQ(Posted(), c.posted) << c.fDepth << " m";
  }
  // Setting the deep set point to 0 clears a deep alarm.
  S_DEPTH2ALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_LOCAL_DEPTH, 45.0f, 5.0f, 40.0f);
  S_DEPTH2ALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_LOCAL_DEPTH, 45.0f, 5.0f, 0.0f);
  EXPECT_EQ(Posted(), (std::vector<std::string>{"set 3 Deep Water", CLEAR_LOCAL}));
}

// ---- with the alarm task ----

// Ends a table task while it waits on its mailbox semaphore, so that it can
// be started again at once.
bool bStopTask(TASK t, SEMA s) {
  if (!WaitFor([t, s] { return L_SEMA_GetWaitingTaskID(s) == t; }, 5000)) return false;
  (void)L_TASK_Terminate(t);
  return WaitFor([t, s] { return L_SEMA_GetWaitingTaskID(s) != t; }, 5000);
}

class DepthAlarmWithTasks : public DepthAlarm {
 protected:
  void SetUp() override {
    DepthAlarm::SetUp();
    H_DATABASE_vDeleteEntry(KEY_TALR);
    for (auto [id, mbox] : {std::pair<FOURCHARID, MBOX>{KEY_TKBD, M_KEYB}, {KEY_TVUE, M_VIEW}, {KEY_TTON, M_TONE}}) {
      test_settings::Publish(id, static_cast<U32>(mbox), D_MAILBOX);
    }
    test_settings::Set(KEY_CCST, 3);
    ASSERT_EQ(L_TASK_Start(ALARMTASK), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] {
      U32 u = 0;
      return H_DATABASE_bFetchU32(KEY_TALR, &u) && L_SEMA_GetWaitingTaskID(SEMA_MBOX_ALARM) == ALARMTASK;
    }));
    ASSERT_EQ(L_TASK_Start(GATEWAYTASK), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] { return L_SEMA_GetWaitingTaskID(SEMA_MBOX_GATEWAY) == GATEWAYTASK; }));
  }
  void TearDown() override {
    EXPECT_TRUE(bStopTask(ALARMTASK, SEMA_MBOX_ALARM));
    EXPECT_TRUE(bStopTask(GATEWAYTASK, SEMA_MBOX_GATEWAY));
    H_DATABASE_vUnregisterMailbox(KEY_SNID, M_ALARM);
    H_DATABASE_vUnregisterMailbox(KEY_CCST, M_ALARM);
    for (MBOX m : {M_KEYB, M_VIEW, M_TONE, M_MENU}) Drain(m);
    DepthAlarm::TearDown();
  }
  static void Key(U32 u32Key) {
    auto* p = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvMalloc(sizeof(MSG_KEY_CHANGE)));
    *p = MSG_KEY_CHANGE{};
    p->header.Cmd = CMD_ID_KEY_CHANGE;
    p->key = u32Key;
    p->state = KEY_DOWN;
    p->count = 1;
    ASSERT_EQ(L_MBOX_Send(M_ALARM, p, 1, 0), lsSUCCESS);
  }
  static bool Shows() { return T_ALARM_bSlotHolds(DEPTH_ALARM) != FALSE; }
};

TEST_F(DepthAlarmWithTasks, UserAndRemoteCancelsThroughTheirTasks) {
  // The processing task's comparisons run here; the alarm task stores the
  // alarm.
  S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_LOCAL_DEPTH, 9.0f, 10.0f);
  ASSERT_TRUE(WaitFor(Shows)) << "the set message reached the alarm task";

  // The user acknowledges: the alarm task calls the cancel callback, which
  // tells the link-box task.
  Key(KEYMASK_EXIT);
  ASSERT_TRUE(WaitFor([] { return T_GATEWAY_u32StandInCount(GW_DP_Cancel_Depth_Alarm) == 1; }));
  EXPECT_FALSE(Shows());
  EXPECT_EQ(S_DEPTHALARM_eGetState(DEPTH_SOURCE_LOCAL_DEPTH), CANCELLED);
  U8 u8Data = 0;
  EXPECT_TRUE(T_GATEWAY_bStandInLast(GW_DP_Cancel_Depth_Alarm, &u8Data, 1, nullptr));
  EXPECT_EQ(u8Data, 1);
  S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_LOCAL_DEPTH, 9.0f, 10.0f);
  g_u32Clock += 100;
  S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_LOCAL_DEPTH, 10.5f, 10.0f);
  S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_LOCAL_DEPTH, 9.0f, 10.0f);
  ASSERT_TRUE(WaitFor(Shows)) << "raised again after deep water";

  // The other unit cancelled its copy: the link-box task's call clears the
  // alarm here and keeps it quiet while the water stays shallow.
  std::atomic<bool> bDone{false};
  TEST_vRunAsTask(GATEWAYNAVTASK, [&bDone] {
    S_DEPTHALARM_vRemotelyCancelledDepthAlarm();
    bDone = true;
  });
  test_wait::vAwaitUntil([&bDone] { return bDone.load(); }, 20000, "the link-box task's cancel");
  ASSERT_TRUE(WaitFor([] { return !Shows(); })) << "the clear reached the alarm task";
  S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_LOCAL_DEPTH, 8.0f, 10.0f);
  // A message sent after the depth is handled after the alarm, if one came.
  GENERIC_MESSAGE sync{};
  sync.Cmd = CMD_ID_INVALID_ID;
  ASSERT_EQ(L_MBOX_SendWaitTicks(M_ALARM, &sync, 3, CBUGSEMA, 10000), lsSUCCESS);
  EXPECT_FALSE(Shows());
  EXPECT_EQ(T_GATEWAY_u32StandInCount(GW_DP_Cancel_Depth_Alarm), 1u) << "nothing is sent back to the other unit";
  EXPECT_TRUE(WaitFor([] { return !L_TASK_bIsRunning(GATEWAYNAVTASK); }));
}

}  // namespace
