// Keys in a test run: the keypad test walked through the host key queue and
// the keyboard task, with wrong keys and its time-out; and the operator's
// verdict in the display, backlight and buzzer tests.
#include <gtest/gtest.h>

#include "generated/g_mutexes.h"
#include "inlinetest_fixture.h"
#include "platform/dd_keyboard.h"
#include "platform/h_keyboard.h"
#include "platform/host/h_inputdev.h"
#include "platform/t_inlinetest_int.h"
#include "ui/t_keyboard.h"

namespace {

using inlinetest::InlineTest;
using inlinetest::WaitFor;

constexpr U16 EV_KEY_TYPE = 1;

// The keypad's order with each key's Linux code (the cursor pad by its
// contact of that direction).
struct PAD_KEY {
  const char* pcName;
  U16 u16Code;
  bool bView;  // its press reaches the owner only at the release
};
constexpr PAD_KEY s_aPad[] = {
    {"VIEW", 28, true},  {"MENU", 50, false},    {"EXIT", 30, false},    {"SOFT1", 48, false},
    {"SOFT2", 33, false}, {"SOFT3", 37, false},  {"POWER", 46, false},   {"GOTO", 18, false},
    {"MARK", 36, false},  {"INFO", 24, false},   {"ZOOMOUT", 103, false}, {"ZOOMIN", 106, false},
    {"NORTH", 105, false}, {"SOUTH", 108, false}, {"EAST", 49, false},   {"WEST", 23, false},
};

std::atomic<bool> s_bKeyboardAlive{false};
void vRunKeyboard(void*) {
  struct MARK {
    ~MARK() { s_bKeyboardAlive = false; }
  } mark;
  s_bKeyboardAlive = true;
  T_KEYBOARD_vMain();
}

U32 Step() { return T_INLINETEST_sStatus().u32KeyStep; }

class InlineTestKeypad : public InlineTest {
 protected:
  void SetUp() override {
    InlineTest::SetUp();
    H_KEYBOARD_vSetClock(nullptr);
    ASSERT_EQ(L_TASK_StartEntry(KBDTASK, vRunKeyboard, nullptr), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] { return T_KEYBOARD_u32PollCount() >= 2; }));
    StartRun();
    // The run's key registrations have reached the keyboard task.
    GENERIC_MESSAGE m{};
    m.Cmd = CMD_ID_INVALID_ID;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_KEYB, &m, 3, CBUGSEMA, 10000), lsSUCCESS);
  }
  void TearDown() override {
    inlinetest::StopTask(KBDTASK, SEMA_MBOX_KEYB, [] { return s_bKeyboardAlive.load(); });
    H_INPUTDEV_vRemove();
    (void)WaitFor([] { return !DD_KEYBOARD_bReaderRunning(); }, 2000);
    InlineTest::TearDown();
  }
  // One key record through the host key queue, seen by two whole polls.
  static void Push(U16 u16Code, bool bDown) {
    H_INPUTDEV_vPush(EV_KEY_TYPE, u16Code, bDown ? 1 : 0);
    ASSERT_TRUE(H_INPUTDEV_bWaitReaderIdle(5000));
    const U32 u32Polls = T_KEYBOARD_u32PollCount();
    ASSERT_TRUE(WaitFor([&] { return T_KEYBOARD_u32PollCount() >= u32Polls + 2; }));
  }
  // A whole press and release of the key expected at this step.
  static void PressAndRelease(const PAD_KEY& k, U32 u32Step) {
    Push(k.u16Code, true);
    if (!k.bView) {
      EXPECT_TRUE(WaitFor([&] { return Step() == u32Step + 1; }, 5000)) << k.pcName << " press";
    }
    Push(k.u16Code, false);
    EXPECT_TRUE(WaitFor([&] { return Step() == u32Step + 2; }, 5000)) << k.pcName << " release";
  }
};

TEST_F(InlineTestKeypad, EveryKeyPressedAndReleasedPasses) {
  EXPECT_EQ(Ask("#t1,60000\r"), "");
  for (U32 i = 0; i < std::size(s_aPad); ++i) {
    PressAndRelease(s_aPad[i], 2 * i);
    if (HasFailure()) return;
  }
  EXPECT_EQ(m_lines.Read(0, 4), "Pass");
  EXPECT_EQ(Ask(""), "") << "without a line end, and nothing after it";
  EXPECT_EQ(T_INLINETEST_sStatus().eCurrentTest, WAITING_FOR_TEST);
  EXPECT_EQ(T_INLINETEST_sStatus().eTestResult, PASS);
  EXPECT_EQ(test_settings::Get(KEY_STTP, 0), 1u);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
}

TEST_F(InlineTestKeypad, WrongKeyGoesBackAStepWithABadClick) {
  EXPECT_EQ(Ask("#t1,60000\r"), "");
  (void)Signalled(SEMA_KEYCLICK_BAD, 1);
  Push(50, true);  // MENU while VIEW is asked for
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(Step(), 0u);
  Push(50, false);
  PressAndRelease(s_aPad[0], 0);
  Push(50, true);
  ASSERT_TRUE(WaitFor([] { return Step() == 3; }));
  Push(30, true);  // EXIT while MENU is still down: back to MENU's press
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(Step(), 2u);
  {
    L_MUTEX_GUARD guard(RES_INLINETEST);
    EXPECT_STREQ(g_sInlineTest.strLastKeyAction, "Exit Key--Pressed");
    EXPECT_STREQ(g_sInlineTest.strPrevKeyAction, "Menu Key--Pressed");
  }
  Push(30, false);
  Push(50, false);
  EXPECT_FALSE(Signalled(SEMA_KEYCLICK_BAD, 100)) << "releases click nothing";
  EXPECT_EQ(Step(), 2u);
  PressAndRelease(s_aPad[1], 2);
  EXPECT_EQ(Step(), 4u);
}

TEST_F(InlineTestKeypad, CursorDirectionsAreTheirOwnKeys) {
  EXPECT_EQ(Ask("#t1,60000\r"), "");
  {
    L_MUTEX_GUARD guard(RES_INLINETEST);
    g_sInlineTest.u32KeyStep = 24;  // cursor north
  }
  (void)Signalled(SEMA_KEYCLICK_BAD, 1);
  Push(108, true);  // south
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
  Push(108, false);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD)) << "a wrong direction clicks on the release too";
  EXPECT_EQ(Step(), 24u);
  for (U32 i = 12; i < 16; ++i) PressAndRelease(s_aPad[i], 2 * i);
  EXPECT_EQ(m_lines.Read(0, 4), "Pass");
}

// The time-out fails the test without a line end; keys still count after it.
TEST_F(InlineTestKeypad, TimeOutFailsButKeysGoOn) {
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(Ask("#t1,305\r"), "");
  EXPECT_EQ(m_lines.Read(0, 21), "Fail--Timeout occured");
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(300));
  EXPECT_EQ(Ask(""), "");
  EXPECT_EQ(T_INLINETEST_sStatus().eTestResult, FAIL);
  PressAndRelease(s_aPad[0], 0);
  EXPECT_EQ(Step(), 2u);
  EXPECT_EQ(T_INLINETEST_sStatus().eCurrentTest, TESTING_KEYPAD);
}

// A key bit of no key clicks bad on press and release alike and leaves the
// step where it was, press step or release step.
TEST_F(InlineTest, KeypadKeyOfNoKeyLeavesTheStep) {
  constexpr U32 NO_KEY = 0x0400;
  StartRun();
  EXPECT_EQ(Ask("#t1,60000\r"), "");
  for (U32 u32Step : {0u, 1u}) {
    if (u32Step == 1) {
      Key(KEYMASK_VIEW, KEY_DOWN);
      ASSERT_TRUE(WaitFor([] { return Step() == 1; }));
    }
    (void)Signalled(SEMA_KEYCLICK_BAD, 1);
    (void)Signalled(SEMA_KEYCLICK_GOOD, 1);
    for (KEY_STATE e : {KEY_DOWN, KEY_UP}) {
      Key(NO_KEY, e);
      EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD)) << u32Step << " " << e;
      EXPECT_EQ(Step(), u32Step);
    }
  }
}

U32 Counter() {
  L_MUTEX_GUARD guard(RES_INLINETEST);
  return static_cast<U32>(g_sInlineTest.s32Counter);
}

// The display test's colours change every 500 ms; MENU passes once they
// have been round, EXIT fails.
TEST_F(InlineTest, DisplayTestWaitsForTheColours) {
  StartRun();
  EXPECT_EQ(Ask("#t2,0\r"), "");
  Key(KEYMASK_MENU, KEY_DOWN);
  EXPECT_EQ(m_lines.Read(0, 4), "Pass");
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(test_settings::Get(KEY_STTP, 0), 1u << 1);
  EXPECT_EQ(T_INLINETEST_sStatus().eCurrentTest, WAITING_FOR_TEST);

  EXPECT_EQ(Ask("#t2,1\r"), "");
  Key(KEYMASK_MENU, KEY_DOWN);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD)) << "too early";
  EXPECT_TRUE(WaitFor([] { return Counter() >= 1; }, 3000)) << "the colour moves on";
  Key(KEYMASK_VIEW, KEY_DOWN);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
  Key(KEYMASK_EXIT, KEY_DOWN);
  EXPECT_EQ(m_lines.Read(0, 4), "Fail");
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(T_INLINETEST_sStatus().eCurrentTest, WAITING_FOR_TEST);
  EXPECT_EQ(T_INLINETEST_sStatus().eTestResult, FAIL);
}

// The backlight test steps through 3, 6 and 10; MENU passes after the three.
TEST_F(InlineTest, BacklightTestStepsTheLevels) {
  StartRun();
  EXPECT_EQ(Ask("#t5,1\r"), "5");
  Key(KEYMASK_MENU, KEY_DOWN);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD)) << "before the three levels";
  for (U32 u32Level : {3u, 6u, 10u}) {
    EXPECT_TRUE(WaitFor([=] { return test_settings::Get(KEY_CBAK, 0) == u32Level; }, 3000)) << u32Level;
  }
  ASSERT_TRUE(WaitFor([] { return static_cast<S32>(Counter()) < 1; }, 3000));
  Key(KEYMASK_MENU, KEY_DOWN);
  EXPECT_EQ(m_lines.Read(0, 4), "Pass");
  EXPECT_EQ(test_settings::Get(KEY_STTP, 0), 1u << 4);
}

TEST_F(InlineTest, BuzzerTestSoundsTheFishAlarm) {
  StartRun();
  EXPECT_EQ(Ask("#t6\r"), "6");
  EXPECT_TRUE(Signalled(SEMA_FISH_ALARM_LARGE, 3000));
  EXPECT_TRUE(Signalled(SEMA_FISH_ALARM_LARGE, 3000));
  Key(KEYMASK_EXIT, KEY_UP);
  Key(KEYMASK_EXIT, KEY_DOWN);
  EXPECT_EQ(m_lines.Read(0, 4), "Fail");
  EXPECT_EQ(Ask(""), "");
  EXPECT_EQ(T_INLINETEST_sStatus().eCurrentTest, WAITING_FOR_TEST);
  // Outside a keyed test MENU is refused and other keys do nothing.
  (void)Signalled(SEMA_KEYCLICK_BAD, 1);
  Key(KEYMASK_VIEW, KEY_DOWN);
  EXPECT_FALSE(Signalled(SEMA_KEYCLICK_BAD, 100));
  Key(KEYMASK_MENU, KEY_DOWN);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(test_settings::Get(KEY_STTP, 0), 0u);
}

}  // namespace
