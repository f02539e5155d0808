// Notes, errors and navigation alarms seen from a test mailbox registered in
// the alarm task's place: parameter substitution, texts carried in their own
// message, errors replaced after a clear, the note countdown, the off-course
// and arrival sequences, the autopilot alarms, and nothing allocated without
// an alarm task.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated/g_mailboxes.h"
#include "nav/t_nav_alarm.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mem.h"

namespace {

constexpr MBOX MB_ALARM = M_CBUG;  // the test's stand-in for the alarm task

#define SAME22(s) \
  { s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s }
PHRASE kWaypointAdded = SAME22("Waypoint {XXX} added to the current route");
PHRASE kRouteSaved = SAME22("Route {XXX} Saved");
PHRASE kUnclosed = SAME22("Open {brace");
PHRASE kTwoGroups = SAME22("{A} and {B}");
PHRASE kError1 = SAME22("First error");
PHRASE kError2 = SAME22("Second error");

// One message the alarm task would have received.
struct POSTED {
  CMD_ID cmd;
  ALARM_PRIORITY priority;
  std::string sText;
  ALARM_FUNCTION pfCancel;
  const TONE_BURST* pInitialTone;
  TONE_SEQUENCE initialId;
};

class NavAlarm : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_NAV_ALARM_vReset();
    (void)Drain();
    (void)H_DATABASE_bUpdateValueU32(MAKE_FCID("TALR"), static_cast<U32>(MB_ALARM), P_NORMAL);
  }
  void TearDown() override {
    (void)Drain();
    T_NAV_ALARM_vReset();
    H_DATABASE_vInit();
  }

  // Everything posted since the last call, in order; the blocks are freed
  // as the alarm task would, unless kept for a later look at their text.
  static std::vector<POSTED> Drain(std::vector<ALARM_SET_MESSAGE*>* pKept = nullptr) {
    std::vector<POSTED> v;
    while (void* pv = L_MBOX_Receive(MB_ALARM)) {
      auto* pGeneric = static_cast<GENERIC_MESSAGE*>(pv);
      if (pGeneric->Cmd == CMD_ID_SET_ALARM) {
        auto* p = static_cast<ALARM_SET_MESSAGE*>(pv);
        v.push_back({p->header.Cmd, p->Priority, p->pMessageString != nullptr ? p->pMessageString : "",
                     p->pFunctionAlarmCancel, p->pInitialCustomTone, p->InitialToneID});
        if (pKept != nullptr) {
          pKept->push_back(p);
          continue;
        }
      } else {
        auto* p = static_cast<ALARM_CLEAR_MESSAGE*>(pv);
        v.push_back({p->header.Cmd, p->Priority, "", nullptr, nullptr, TONE_USE_CUSTOM});
      }
      H_MEMORY_vFree(pv);
    }
    return v;
  }

  static void Tick(int n, BOOLEAN bOffCourse = FALSE, BOOLEAN bDrift = FALSE, BOOLEAN bPast = FALSE,
                   BOOLEAN bArrival = FALSE, NAV_ARRIVAL_FUNCTION pf = nullptr) {
    for (int i = 0; i < n; ++i) T_NAV_vUpdateAlarms(bOffCourse, bDrift, bPast, bArrival, pf);
  }
};

TEST_F(NavAlarm, NoteTextsReplaceTheFirstBraceGroup) {
  const struct {
    const PHRASE* pPhrase;
    const char* pcParam;
    const char* pcText;
  } aCases[] = {
      {&kWaypointAdded, "WP012", "Waypoint WP012 added to the current route"},
      {&kRouteSaved, "RT005", "Route RT005 Saved"},
      {&kRouteSaved, nullptr, "Route  Saved"},
      {&kRouteSaved, "", "Route  Saved"},
      {&kUnclosed, "x", "Open x"},
      {&kTwoGroups, "1", "1 and {B}"},
  };
  for (const auto& c : aCases) {
    T_NAV_vSetNavUINote(c.pPhrase, c.pcParam, FALSE);
    const auto posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].cmd, CMD_ID_SET_ALARM);
    EXPECT_EQ(posted[0].priority, NAV_UI_ALARM);
    EXPECT_EQ(posted[0].sText, c.pcText);
    EXPECT_EQ(posted[0].pfCancel, T_NAV_vUINoteCancelled);
  }
  EXPECT_EQ(T_NAV_pLastNote(), &kTwoGroups);
  EXPECT_EQ(T_NAV_s32LastNoteSeconds(), 5);
  // A text longer than the note holds is cut.
  const std::string sLong(400, 'x');
  T_NAV_ALARM_vSetNavUIRawNote(sLong.c_str());
  EXPECT_EQ(Drain()[0].sText.size(), NAV_NOTE_MAX_CHARS);
}

// A later note cannot change the text of one still waiting to be shown.
TEST_F(NavAlarm, EachNoteCarriesItsOwnText) {
  std::vector<ALARM_SET_MESSAGE*> kept;
  T_NAV_ALARM_vSetNavUIRawNote("first");
  T_NAV_vSetNavUINote(&kRouteSaved, "RT1", FALSE);
  (void)Drain(&kept);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_STREQ(kept[0]->pMessageString, "first");
  EXPECT_STREQ(kept[1]->pMessageString, "Route RT1 Saved");
  for (auto* p : kept) H_MEMORY_vFree(p);
  EXPECT_EQ(T_NAV_ALARM_sState().nUINoteCount, 2);
}

TEST_F(NavAlarm, ErrorsAreClearedBeforeTheNext) {
  T_NAV_vSetNavUIError(&kError1);
  T_NAV_vSetNavUIError(&kError2);
  const auto posted = Drain();
  ASSERT_EQ(posted.size(), 3u);
  EXPECT_EQ(posted[0].sText, "First error");
  EXPECT_EQ(posted[0].pfCancel, T_NAV_vUIErrorCancelled);
  EXPECT_EQ(posted[1].cmd, CMD_ID_CLEAR_ALARM);
  EXPECT_EQ(posted[1].priority, NAV_UI_ALARM);
  EXPECT_EQ(posted[2].sText, "Second error");
  EXPECT_TRUE(T_NAV_ALARM_sState().bUIErrorActive);
  // Cancelled by the user: the next error needs no clear.
  T_NAV_vUIErrorCancelled();
  T_NAV_vSetNavUIError(&kError1);
  EXPECT_EQ(Drain().size(), 1u);
  T_NAV_vClearNavUIError();
  const auto cleared = Drain();
  ASSERT_EQ(cleared.size(), 1u);
  EXPECT_EQ(cleared[0].cmd, CMD_ID_CLEAR_ALARM);
  EXPECT_FALSE(T_NAV_ALARM_sState().bUIErrorActive);
}

// A note's countdown clears NAV_UI_ALARM after its seconds, an error with it;
// a cancel of the last outstanding note stops the countdown.
TEST_F(NavAlarm, NoteCountdownAndCancel) {
  T_NAV_vSetNavUIError(&kError1);
  T_NAV_vSetNavUINote(&kRouteSaved, "R", FALSE);
  (void)Drain();
  Tick(4);
  EXPECT_TRUE(Drain().empty());
  Tick(1);
  const auto posted = Drain();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].cmd, CMD_ID_CLEAR_ALARM);
  EXPECT_EQ(posted[0].priority, NAV_UI_ALARM);
  EXPECT_EQ(T_NAV_ALARM_sState().nUINoteCount, 0);

  T_NAV_vSetNavUINoteWithTimeout(&kRouteSaved, "R", 3, FALSE);
  T_NAV_ALARM_vSetNavUIRawNote("two");
  (void)Drain();
  T_NAV_vUINoteCancelled();
  EXPECT_EQ(T_NAV_ALARM_sState().nUINoteCountdown, 5);
  T_NAV_vUINoteCancelled();
  EXPECT_EQ(T_NAV_ALARM_sState().nUINoteCountdown, 0);
  T_NAV_vUINoteCancelled();  // more cancels than notes stay at 0
  EXPECT_EQ(T_NAV_ALARM_sState().nUINoteCount, 0);
  Tick(10);
  EXPECT_TRUE(Drain().empty());
}

TEST_F(NavAlarm, OffCourseCancelledByTheUser) {
  Tick(3, TRUE);
  auto posted = Drain();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].priority, NAV_OFF_COURSE_ALARM);
  EXPECT_EQ(posted[0].sText, "Off Course Alarm");
  ASSERT_NE(posted[0].pInitialTone, nullptr);
  EXPECT_EQ(posted[0].pInitialTone->tone[0].ticksToneDuration, 150u);
  EXPECT_EQ(posted[0].pfCancel, T_NAV_vOffCourseAlarmCancelled);
  T_NAV_vOffCourseAlarmCancelled();
  Tick(7, TRUE);
  Tick(1, FALSE);
  EXPECT_TRUE(Drain().empty()) << "no clear after a cancel";
  Tick(1, TRUE);
  posted = Drain();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].cmd, CMD_ID_SET_ALARM);
  // Not cancelled this time: the end of the condition clears it.
  Tick(1, FALSE);
  posted = Drain();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].cmd, CMD_ID_CLEAR_ALARM);
  EXPECT_EQ(posted[0].priority, NAV_OFF_COURSE_ALARM);
  // Drift the same way, with its own slot.
  Tick(1, FALSE, TRUE);
  Tick(1, FALSE, FALSE);
  posted = Drain();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].priority, NAV_DRIFT_ALARM);
  EXPECT_EQ(posted[1].cmd, CMD_ID_CLEAR_ALARM);
}

int s_nArrivalCalls = 0;
NAV_ALARM_COMPLETE s_pfLastComplete = nullptr;
void vArrival(NAV_ALARM_COMPLETE pf) {
  ++s_nArrivalCalls;
  s_pfLastComplete = pf;
}

TEST_F(NavAlarm, PastWaypointWinsAndTheArrivalFunctionRunsOnce) {
  s_nArrivalCalls = 0;
  Tick(1, FALSE, FALSE, TRUE, TRUE, vArrival);
  auto posted = Drain();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].priority, NAV_PAST_WAYPOINT_ALARM);
  EXPECT_EQ(posted[0].initialId, TONE_GENERAL_ALERT);
  Tick(4, FALSE, FALSE, TRUE, TRUE, vArrival);
  EXPECT_TRUE(Drain().empty());
  EXPECT_EQ(s_nArrivalCalls, 0);
  Tick(1, FALSE, FALSE, TRUE, TRUE, vArrival);
  posted = Drain();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].cmd, CMD_ID_CLEAR_ALARM);
  EXPECT_EQ(posted[0].priority, NAV_PAST_WAYPOINT_ALARM);
  EXPECT_EQ(s_nArrivalCalls, 1);
  EXPECT_EQ(s_pfLastComplete, T_NAV_vPastWaypointAlarmCancelledComplete);
  Tick(5, FALSE, FALSE, TRUE, TRUE, vArrival);
  EXPECT_EQ(s_nArrivalCalls, 1);
  EXPECT_TRUE(Drain().empty()) << "active until the completion";
  // The completion lets the next arrival raise the arrival alarm; the user's
  // cancel runs the function at once, and only once.
  s_pfLastComplete();
  Tick(1, FALSE, FALSE, FALSE, TRUE, vArrival);
  posted = Drain();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].priority, NAV_ARRIVAL_ALARM);
  T_NAV_vArrivalAlarmCancelled();
  EXPECT_EQ(s_nArrivalCalls, 2);
  EXPECT_EQ(s_pfLastComplete, T_NAV_vArrivalAlarmCancelledComplete);
  Tick(6, FALSE, FALSE, FALSE, TRUE, vArrival);
  EXPECT_EQ(s_nArrivalCalls, 2);
  EXPECT_TRUE(Drain().empty());
}

TEST_F(NavAlarm, AutopilotAlarmsShowForFiveSeconds) {
  T_NAV_vUpdatePivoraAlarms(TRUE, FALSE);
  auto posted = Drain();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].priority, NAV_KV_ARRIVAL_ALARM);
  EXPECT_EQ(posted[0].sText, "Nearing Pivora End");
  // The ticks come from the navigation update.
  Tick(5);
  T_NAV_vUpdatePivoraAlarms(TRUE, FALSE);
  T_NAV_vUpdatePivoraAlarms(TRUE, FALSE);
  posted = Drain();
  ASSERT_EQ(posted.size(), 2u) << "a clear on every call from the time-out on";
  EXPECT_EQ(posted[0].cmd, CMD_ID_CLEAR_ALARM);
  T_NAV_vUpdatePivoraAlarms(FALSE, FALSE);
  posted = Drain();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].cmd, CMD_ID_CLEAR_ALARM);
  T_NAV_vUpdatePivoraAlarms(FALSE, FALSE);
  EXPECT_TRUE(Drain().empty());
  // Off course, cancelled by the user: no clears at all.
  T_NAV_vUpdatePivoraAlarms(FALSE, TRUE);
  T_NAV_vKvOffCourseAlarmCancelled();
  Tick(6);
  T_NAV_vUpdatePivoraAlarms(FALSE, TRUE);
  T_NAV_vUpdatePivoraAlarms(FALSE, FALSE);
  posted = Drain();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].priority, NAV_KV_OFFCOURSE_ALARM);
  EXPECT_EQ(posted[0].cmd, CMD_ID_SET_ALARM);
}

TEST_F(NavAlarm, OnlyTheNavigationAlarmsAreRaised) {
  T_NAV_vSetAlarm(DEPTH_ALARM, nullptr);
  EXPECT_TRUE(Drain().empty());
  T_NAV_vSetAlarm(AIS_CPA_ALARM, "Target 123");
  const auto posted = Drain();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].sText, "Target 123");
  EXPECT_EQ(posted[0].pfCancel, T_NAV_vAisAlarmCancelled);
}

TEST_F(NavAlarm, WithoutTheAlarmTaskNothingIsAllocated) {
  H_DATABASE_vInit();  // no TALR
  std::vector<S32> before;
  for (U32 u = 1; u <= H_MEMORY_NUM_POOLS; ++u) before.push_back(L_MEM_s32Available(H_MEMORY_sPoolMap(u)));
  T_NAV_vSetNavUINote(&kRouteSaved, "R", FALSE);
  T_NAV_ALARM_vSetNavUIRawNote("raw");
  T_NAV_vSetNavUIError(&kError1);
  T_NAV_vSetAlarm(NAV_OFF_COURSE_ALARM, nullptr);
  Tick(6, TRUE, TRUE, TRUE, FALSE, vArrival);
  T_NAV_vUpdatePivoraAlarms(TRUE, TRUE);
  for (U32 u = 1; u <= H_MEMORY_NUM_POOLS; ++u) {
    EXPECT_EQ(L_MEM_s32Available(H_MEMORY_sPoolMap(u)), before[u - 1]) << "pool " << u;
  }
  EXPECT_TRUE(Drain().empty());
  // The phrase note still counted and ran its countdown; the raw one did not.
  const T_NAV_ALARM_STATE s = T_NAV_ALARM_sState();
  EXPECT_EQ(s.nUINoteCount, 0);  // the countdown ended within the six ticks
  EXPECT_TRUE(s.bUIErrorActive);
}

}  // namespace
