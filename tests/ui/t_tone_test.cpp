// Tone task: the bursts and silences in the buzzer's tone log for each sound
// mode, pitch samples and their correction, clicks dropped while a sequence
// plays, and the length calculation.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "platform/host/h_buzzerdev.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "ui/t_menu.h"
#include "ui/t_tone.h"
#include "ui/u_menu.h"
#include "test_wait.h"

namespace {

constexpr FOURCHARID TTON = MAKE_FCID("TTON");
constexpr FOURCHARID STON = MAKE_FCID("STON");
constexpr FOURCHARID STMD = MAKE_FCID("STMD");
constexpr FOURCHARID CKCK = MAKE_FCID("CKCK");
constexpr MBOX MB_WATCH = M_CBUG;
constexpr SEMA SEMA_ACK = CBUGSEMA;
constexpr S32 STOP = H_BUZZERDEV_STOP;
constexpr S32 MARKER_HZ = 777;

// A short tone that ends every scenario: what the log holds before it is all
// that the scenario sounded.
constexpr TONE_BURST s_Marker = {1, 1, {{{MARKER_HZ, MARKER_HZ, MARKER_HZ}, 5, 0}}, 0};

std::vector<TONE_LOG_ENTRY> Log() {
  std::vector<TONE_LOG_ENTRY> v(4096);
  v.resize(H_BUZZERDEV_nGetLog(v.data(), v.size()));
  return v;
}

std::vector<S32> Frequencies() {
  std::vector<S32> v;
  for (const auto& e : Log()) v.push_back(e.s32Frequency);
  return v;
}

using test_wait::WaitFor;

class ToneTask : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    (void)L_MBOX_DefineSema(M_TONE, SEMA_MBOX_TONE);
  }

  void StartTask() {
    ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(TTON, MB_WATCH, TRUE, FALSE, TRUE));
    ASSERT_EQ(L_TASK_Start(TONETASK), lsSUCCESS);
    void* pv = L_MBOX_ReceiveWaitTicks(MB_WATCH, 10000);
    ASSERT_NE(pv, nullptr) << "tone task did not start";
    H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
    H_DATABASE_vUnregisterMailbox(TTON, MB_WATCH);
    Sync();
    WaitIdle();
  }
  // Acknowledged once the task handled everything queued before it.
  static void Sync() {
    GENERIC_MESSAGE m{};
    m.Cmd = CMD_ID_INVALID_ID;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_TONE, &m, 3, SEMA_ACK, 10000), lsSUCCESS);
  }
  static void WaitIdle() { ASSERT_TRUE(WaitFor([] { return !T_TONE_bBusy(); })); }
  static void Play(TONE_SEQUENCE eId, BOOLEAN bAlarm, const TONE_BURST* pCustom = nullptr) {
    auto* p = static_cast<MSG_PLAY_TONE*>(H_MEMORY_pvMalloc(sizeof(MSG_PLAY_TONE)));
    p->header.Cmd = CMD_ID_PLAY_TONE;
    p->u32Priority = 0;
    p->StandardToneID = eId;
    p->pCustomTone = pCustom;
    p->bAlarmTone = bAlarm;
    ASSERT_EQ(L_MBOX_Send(M_TONE, p, 3, 0), lsSUCCESS);
  }
  // A request, then its sequence to the end when it sounds at all.
  static void PlayAndWait(TONE_SEQUENCE eId, BOOLEAN bAlarm) {
    Play(eId, bAlarm);
    Sync();
    WaitIdle();
  }
  // A request semaphore, then, when it is to sound (first frequency s32Hz),
  // its sequence to the end. A signal and a message in the same tick may be
  // taken in either order, so the log is what tells that it started.
  static void SignalAndWait(SEMA s, S32 s32Hz) {
    const size_t n = Log().size();
    ASSERT_EQ(L_SEMA_Signal(s), lsSUCCESS);
    if (s32Hz == 0) return;
    ASSERT_TRUE(WaitFor([&] {
      const auto v = Log();
      return v.size() > n && v[n].s32Frequency == s32Hz;
    }));
    WaitIdle();
  }
  static void EndWithMarker() {
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(STMD, TONE_MODE_ALL, P_NORMAL));
    Play(TONE_USE_CUSTOM, FALSE, &s_Marker);
    ASSERT_TRUE(WaitFor([] {
      const auto v = Frequencies();
      return v.size() >= 2 && v[v.size() - 2] == MARKER_HZ && v.back() == STOP;
    }));
    WaitIdle();
  }
};

struct MODE_CASE {
  const char* pcName;
  TONE_MODE eMode;
  std::vector<S32> expected;  // frequencies and stops, start-up tone to marker
};

class ToneModes : public ToneTask, public ::testing::WithParamInterface<MODE_CASE> {};

// Start-up tone, a key click, a medium fish, a general alert that is not an
// alarm and an alarm alert, in each sound mode.
TEST_P(ToneModes, SoundsWhatTheModeAllows) {
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(STMD, GetParam().eMode, P_NORMAL));
  StartTask();
  const bool bAll = GetParam().eMode == TONE_MODE_ALL;
  SignalAndWait(SEMA_KEYCLICK_GOOD, bAll ? 1010 : 0);
  SignalAndWait(SEMA_FISH_ALARM_MEDIUM, GetParam().eMode != TONE_MODE_SILENT ? 1390 : 0);
  PlayAndWait(TONE_GENERAL_ALERT, FALSE);
  PlayAndWait(TONE_ALARM_ALERT, TRUE);
  EndWithMarker();
  EXPECT_EQ(Frequencies(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ToneModes,
    ::testing::Values(
        MODE_CASE{"All",
                  TONE_MODE_ALL,
                  {1000, STOP, 1010, STOP, 1390, STOP, 1390, STOP, 2070, STOP, 2070, STOP, 2070, STOP, 2070, STOP,
                   MARKER_HZ, STOP}},
        MODE_CASE{"AlarmsOnly", TONE_MODE_ALARMS_ONLY, {1390, STOP, 1390, STOP, 2070, STOP, MARKER_HZ, STOP}},
        MODE_CASE{"Silent", TONE_MODE_SILENT, {MARKER_HZ, STOP}}),
    [](const ::testing::TestParamInfo<MODE_CASE>& i) { return std::string(i.param.pcName); });

// Tone and silence lengths of the bad click and the large fish.
TEST_F(ToneTask, BurstsKeepTheirToneAndPauseTimes) {
  StartTask();
  const size_t nBefore = Log().size();
  SignalAndWait(SEMA_KEYCLICK_BAD, 1010);
  SignalAndWait(SEMA_FISH_ALARM_LARGE, 2090);
  const auto v = Log();
  ASSERT_EQ(v.size(), nBefore + 4 + 8);
  const TONE_LOG_ENTRY* p = v.data() + nBefore;
  EXPECT_EQ(p[0].s32Frequency, 1010);
  EXPECT_EQ(p[2].s32Frequency, 990);
  EXPECT_GE(p[1].u32Millis - p[0].u32Millis, 70u);
  EXPECT_GE(p[2].u32Millis - p[1].u32Millis, 1u);  // a pulse without a pause still gets 1 ms
  EXPECT_GE(p[3].u32Millis - p[2].u32Millis, 110u);
  p += 4;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p[2 * i].s32Frequency, 2090);
    EXPECT_EQ(p[2 * i + 1].s32Frequency, STOP);
    EXPECT_GE(p[2 * i + 1].u32Millis - p[2 * i].u32Millis, 40u);
    if (i > 0) {
      EXPECT_GE(p[2 * i].u32Millis - p[2 * i - 1].u32Millis, 20u);
    }
  }
}

// A new pitch plays the test sequence at once at that pitch; values out of
// range are put right in the database.
TEST_F(ToneTask, PitchChangePlaysTheSampleAndBadValuesAreCorrected) {
  StartTask();
  const size_t nBefore = Log().size();
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(STON, PITCH_HIGH, P_NORMAL));
  ASSERT_TRUE(WaitFor([&] { return Log().size() >= nBefore + 7; }));
  auto v = Log();
  const TONE_LOG_ENTRY* p = v.data() + nBefore;
  const S32 aExpected[] = {2575, STOP, 1650, STOP, 3500, STOP, 2575};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(p[i].s32Frequency, aExpected[i]) << i;
  EXPECT_GE(p[1].u32Millis - p[0].u32Millis, 100u);
  EXPECT_GE(p[3].u32Millis - p[2].u32Millis, 200u);
  EXPECT_GE(p[4].u32Millis - p[3].u32Millis, 100u);  // the pause after the second pulse
  EXPECT_GE(p[6].u32Millis - p[5].u32Millis, 1000u);  // between the two repetitions

  // 7 becomes low, 0 high; a click while the sample plays is dropped.
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(STON, 7, P_NORMAL));
  Sync();
  Sync();  // the task's own correction arrives as a second message
  U32 u32 = 0;
  ASSERT_TRUE(H_DATABASE_bFetchU32(STON, &u32));
  EXPECT_EQ(u32, static_cast<U32>(PITCH_LOW));
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(STON, 0, P_NORMAL));
  Sync();
  Sync();
  ASSERT_TRUE(H_DATABASE_bFetchU32(STON, &u32));
  EXPECT_EQ(u32, static_cast<U32>(PITCH_HIGH));
  const size_t nMark = Log().size();
  (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  // Two more edges of the sample: the click, signalled before them, was seen.
  ASSERT_TRUE(WaitFor([&] { return Log().size() >= nMark + 2; }));
  EndWithMarker();
  v = Log();
  for (size_t i = nMark; i < v.size(); ++i) EXPECT_NE(v[i].s32Frequency, 1390) << "click sounded over a sequence";

  // Silent mode: a new pitch plays nothing; the settings come back on reset.
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(STMD, TONE_MODE_SILENT, P_NORMAL));
  Sync();
  const size_t nSilent = Log().size();
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(STON, PITCH_NORMAL, P_NORMAL));
  Sync();
  EXPECT_EQ(Log().size(), nSilent);
  EXPECT_FALSE(T_TONE_bBusy());
  GENERIC_MESSAGE m{};
  m.Cmd = CMD_ID_RESET_POS;
  ASSERT_EQ(L_MBOX_SendWaitTicks(M_TONE, &m, 3, SEMA_ACK, 10000), lsSUCCESS);
  ASSERT_TRUE(H_DATABASE_bFetchU32(STMD, &u32));
  EXPECT_EQ(u32, static_cast<U32>(TONE_MODE_ALL));
  BOOLEAN b = FALSE;
  ASSERT_TRUE(H_DATABASE_bFetchBoolean(CKCK, &b));
  EXPECT_TRUE(b);
}

// The pitch and sound-mode rows go to the menu task at start.
TEST_F(ToneTask, RegistersItsTwoSelectors) {
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr,
                                               DB_NEVER_TIMES_OUT));
  StartTask();
  std::vector<std::pair<MENU_NAME, MENU_NAME>> rows;
  while (auto* p = static_cast<MSG_ADD_MENU_ITEM*>(L_MBOX_Receive(M_MENU))) {
    EXPECT_EQ(p->header.Cmd, CMD_ID_REGISTER_MENU_ITEM);
    EXPECT_EQ(p->descriptor.control, M_SELECTION_BOX);
    rows.emplace_back(p->descriptor.pMenuName, p->pTabName);
    H_MEMORY_vDumpMail(&p->header.msghdr);
  }
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].first, &Alarm_Tone);
  EXPECT_EQ(rows[0].second, &Alarms);
  EXPECT_EQ(rows[1].first, &Sound_Control);
  EXPECT_EQ(rows[1].second, &PHRASE_MENU_SETUP);
}

TEST_F(ToneTask, KeyClicksFollowTheClickSwitch) {
  StartTask();
  ASSERT_FALSE(H_DATABASE_bUpdateValueBoolean(CKCK, FALSE, P_NORMAL));
  Sync();
  const size_t nBefore = Log().size();
  SignalAndWait(SEMA_KEYCLICK_GOOD, 0);
  SignalAndWait(SEMA_FISH_ALARM_SMALL, 1390);
  const auto v = Log();
  ASSERT_EQ(v.size(), nBefore + 4);
  EXPECT_EQ(v[nBefore].s32Frequency, 1390);  // the fish, not the click
}

TEST(ToneLength, OfStandardAndCustomSequences) {
  static constexpr TONE_BURST custom = {2, 3, {{{1, 1, 1}, 10, 5}, {{1, 1, 1}, 20, 0}, {{1, 1, 1}, 999, 999}}, 7};
  const struct {
    TONE_SEQUENCE e;
    const TONE_BURST* p;
    U32 u32Ms;
  } aCases[] = {
      {TONE_LARGE_FISH, nullptr, 240}, {TONE_TEST, nullptr, 3000},    {TONE_KEYCLICK_BAD, &custom, 190},
      {TONE_MEDIUM_FISH, nullptr, 120}, {TONE_USE_CUSTOM, nullptr, 0}, {TONE_USE_CUSTOM, &custom, 3 * (35 + 7)},
      {NUM_STANDARD_TONES, &custom, 126},
  };
  for (const auto& c : aCases) EXPECT_EQ(T_TONE_u32CalculateToneLength(c.e, c.p), c.u32Ms) << c.e;
}

}  // namespace
