// The alarm task with the view, tone and keyboard tasks running: a depth
// alarm over an arrival alarm takes the pop-up and sounds its initial tone;
// once it is cleared the arrival alarm comes back silent and reminds a second
// later, then back to back (the buzzer's tone log); a key press acknowledges
// it, runs its cancel function and ends the reminders.
#include <algorithm>
#include <utility>

#include "alarm_fixture.h"
#include "key_fixture.h"
#include "platform/h_display.h"
#include "platform/host/h_buzzerdev.h"
#include "runtime/color.h"
#include "runtime/l_clock.h"
#include "ui/t_alarm.h"
#include "ui/t_tone.h"
#include "ui/t_view.h"
#include "ui/t_view_list.h"

namespace {

using keytest::WaitFor;

constexpr S32 ARRIVAL_INITIAL_HZ = 2222;
constexpr S32 ARRIVAL_REMINDER_HZ = 1111;
constexpr S32 DEPTH_INITIAL_HZ = 3333;
constexpr S32 DEPTH_REMINDER_HZ = 4444;
constexpr U32 TONE_MS = 100;  // every burst below: 60 ms on, 40 ms off

constexpr TONE_BURST Burst(S32 s32Hz) {
  const F32 f = static_cast<F32>(s32Hz);
  return {1, 1, {{{f, f, f}, 60, 40}}, 0};
}
constexpr TONE_BURST s_ArrivalInitial = Burst(ARRIVAL_INITIAL_HZ);
constexpr TONE_BURST s_ArrivalReminder = Burst(ARRIVAL_REMINDER_HZ);
constexpr TONE_BURST s_DepthInitial = Burst(DEPTH_INITIAL_HZ);
constexpr TONE_BURST s_DepthReminder = Burst(DEPTH_REMINDER_HZ);

std::atomic<int> s_nArrivalCancelled{0};
void vArrivalCancel() { ++s_nArrivalCancelled; }

std::vector<TONE_LOG_ENTRY> Log() {
  std::vector<TONE_LOG_ENTRY> v(8192);
  v.resize(H_BUZZERDEV_nGetLog(v.data(), v.size()));
  return v;
}

// Start times of the tones of a frequency logged from entry nFrom on. A
// start straight after one of the same tone, with no stop between, is the
// tone task beginning that burst again, not a new tone.
std::vector<U32> Starts(S32 s32Hz, size_t nFrom) {
  std::vector<U32> v;
  const std::vector<TONE_LOG_ENTRY> log = Log();
  for (size_t i = nFrom; i < log.size(); ++i) {
    if (log[i].s32Frequency != s32Hz) continue;
    if (i > 0 && log[i - 1].s32Frequency == s32Hz) continue;
    v.push_back(log[i].u32Millis);
  }
  return v;
}

class AlarmWithTasks : public keytest::KeyFixture {
 protected:
  void SetUp() override {
    KeyFixture::SetUp();
    COLOR_vResetColorTable();
    H_DISPLAY_vInitScreen(0);
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("CCST"), 1, P_NORMAL));
    s_nArrivalCancelled = 0;
  }
  void TearDown() override {
    // Each task has left its wait before the next test may start it again.
    const std::pair<TASK, SEMA> tasks[] = {
        {ALARMTASK, SEMA_MBOX_ALARM}, {KBDTASK, SEMA_MBOX_KEYB}, {TONETASK, SEMA_MBOX_TONE}, {VIEWTASK, SEMA_MBOX_VIEW}};
    for (const auto& [t, s] : tasks) EXPECT_TRUE(alarmtest::bStopTask(t, s)) << "task " << t;
    for (MBOX m : {M_ALARM, M_KEYB, M_VIEW, M_TONE}) {
      while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(m))) H_MEMORY_vDumpMail(&p->msghdr);
    }
    T_VIEW_vClearLayers();
    KeyFixture::TearDown();
  }
  static void StartTask(TASK t, const char (&key)[5]) {
    ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(MAKE_FCID(key), M_CBUG, TRUE, FALSE, TRUE));
    ASSERT_EQ(L_TASK_Start(t), lsSUCCESS);
    void* pv = L_MBOX_ReceiveWaitTicks(M_CBUG, 10000);
    ASSERT_NE(pv, nullptr) << key;
    H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
    H_DATABASE_vUnregisterMailbox(MAKE_FCID(key), M_CBUG);
  }
  static void Sync() {
    GENERIC_MESSAGE m{};
    m.Cmd = CMD_ID_INVALID_ID;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_ALARM, &m, 3, CBUGSEMA, 10000), lsSUCCESS);
  }
  static void Raise(S32 s32Slot, const char* pcText, const TONE_BURST* pInitial, const TONE_BURST* pReminder,
                    ALARM_FUNCTION pfCancel) {
    auto* p = static_cast<ALARM_SET_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(ALARM_SET_MESSAGE)));
    *p = ALARM_SET_MESSAGE{};
    p->header.Cmd = CMD_ID_SET_ALARM;
    p->Priority = static_cast<ALARM_PRIORITY>(s32Slot);
    p->pMessageString = pcText;
    p->pInitialCustomTone = pInitial;
    p->pReminderCustomTone = pReminder;
    p->pFunctionAlarmCancel = pfCancel;
    ASSERT_EQ(L_MBOX_Send(M_ALARM, p, 3, 0), lsSUCCESS);
  }
  static void Clear(S32 s32Slot) {
    auto* p = static_cast<ALARM_CLEAR_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(ALARM_CLEAR_MESSAGE)));
    *p = ALARM_CLEAR_MESSAGE{};
    p->header.Cmd = CMD_ID_CLEAR_ALARM;
    p->Priority = static_cast<ALARM_PRIORITY>(s32Slot);
    ASSERT_EQ(L_MBOX_Send(M_ALARM, p, 3, 0), lsSUCCESS);
  }
};

TEST_F(AlarmWithTasks, MostUrgentShowsAndSoundsThenTheOtherRemindsUntilAKeyTakesIt) {
  StartTask(VIEWTASK, "TVUE");
  StartTask(TONETASK, "TTON");
  StartKeyboard();
  StartTask(ALARMTASK, "TALR");
  const size_t nStart = Log().size();

  Raise(NAV_ARRIVAL_ALARM, "Arrival", &s_ArrivalInitial, &s_ArrivalReminder, vArrivalCancel);
  ASSERT_TRUE(WaitFor([&] { return !Starts(ARRIVAL_INITIAL_HZ, nStart).empty(); }));
  Raise(DEPTH_ALARM, "Depth", &s_DepthInitial, &s_DepthReminder, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !Starts(DEPTH_INITIAL_HZ, nStart).empty(); }));
  Sync();
  EXPECT_EQ(T_ALARM_sState().s32Displayed, DEPTH_ALARM);
  ASSERT_TRUE(WaitFor([] { return T_VIEW_bIsLayerActive(ALARM_LAYER) != FALSE; }));

  const U32 u32Cleared = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  const size_t nCleared = Log().size();
  Clear(DEPTH_ALARM);
  Sync();
  EXPECT_EQ(T_ALARM_sState().s32Displayed, NAV_ARRIVAL_ALARM);
  ASSERT_TRUE(WaitFor([&] { return Starts(ARRIVAL_REMINDER_HZ, nCleared).size() >= 4; }));
  EXPECT_EQ(Starts(ARRIVAL_INITIAL_HZ, nStart).size(), 1u) << "the initial tone sounded again";
  const std::vector<U32> r = Starts(ARRIVAL_REMINDER_HZ, nCleared);
  EXPECT_GE(r[0] - u32Cleared, 1000u);
  EXPECT_LT(r[0] - u32Cleared, 1000u + 800u);
  // Reminders are timed back to back; the log records when the tone task got
  // round to each, so one late start can shorten the next gap a little.
  EXPECT_GE(r[3] - r[0], 3 * TONE_MS - 30);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_GE(r[i] - r[i - 1], TONE_MS - 30) << "reminder " << i;
    EXPECT_LT(r[i] - r[i - 1], TONE_MS + 400) << "reminder " << i;
  }

  Press(KEYMASK_EXIT);
  Release(KEYMASK_EXIT);
  ASSERT_TRUE(WaitFor([] { return s_nArrivalCancelled.load() == 1; }));
  Sync();
  EXPECT_FALSE(T_ALARM_bSlotHolds(NAV_ARRIVAL_ALARM));
  EXPECT_EQ(T_ALARM_sState().s32Count, 0);
  ASSERT_TRUE(WaitFor([] { return T_VIEW_bIsLayerActive(ALARM_LAYER) == FALSE; }));
  // The reminders have ended: at most one already under way sounds.
  const size_t nAcknowledged = Starts(ARRIVAL_REMINDER_HZ, nCleared).size();
  EXPECT_FALSE(WaitFor([&] { return Starts(ARRIVAL_REMINDER_HZ, nCleared).size() > nAcknowledged + 1; }, 600));
}

}  // namespace
