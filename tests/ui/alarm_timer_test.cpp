// Countdown timer on a stepped clock: the countdown and its expiry (also
// across the clock's wrap), the unanswered expiry dialog closing itself, the
// set-up screen's keys and held-key stepping as tables, Repeat and Clear, the
// keys handed back between the timer screens and the pop-up, the timer
// alarm's back-to-back reminders, and golden frames of the three screens.
#include <array>
#include <cstring>
#include <future>

#include "alarm_fixture.h"
#include "golden_support.h"
#include "test_support.h"
#include "ui/g_bmp.h"
#include "ui/g_buffers.h"

namespace {

using namespace alarmtest;

constexpr U32 SETUP_KEYS = ALARM_POPUP_KEYS & ~KEYMASK_CURSOR;

class AlarmTimer : public AlarmFixture {
 protected:
  // Starts the task with STAW preset.
  void StartWith(U32 u32Stored) {
    test_settings::Set(KEY_STAW, u32Stored);
    Start();
  }
  void Open() {
    T_ALARM_vInitTimer();
    ASSERT_EQ(Click(), CLICK::GOOD);
  }
  // A key to the task and the click it gave.
  CLICK Press(U32 u32Key, CURSOR_POSITION eCursor = CURSOR_UP) {
    (void)Click();
    if (u32Key == KEYMASK_CURSOR && eCursor == CURSOR_UP) {
      Key(KEYMASK_CURSOR, CURSOR_UP, KEY_UP);
    } else {
      Key(u32Key, eCursor);
    }
    Sync();
    return Click();
  }
  CLICK Cursor(CURSOR_POSITION e) { return Press(KEYMASK_CURSOR, e); }
  static void Check(U32 u32Millis) {
    g_u32Clock = u32Millis;
    T_ALARM_vCheckTimer();
  }
  static std::array<U32, 3> Fields() {
    const T_ALARM_TIMER_STATE s = T_ALARM_sTimerState();
    return {s.u32Hours, s.u32Minutes, s.u32Seconds};
  }
  static void Frame(BITMAP* p) {
    WINDOW_SPECIFICATION spec{};
    T_ALARM_vDrawTimer(p, &spec);
  }
  static bool HasLayer(const std::vector<LAYER_REQUEST>& v, bool bRegister, LAYER_ID e) {
    for (const LAYER_REQUEST& l : v) {
      if (l.bRegister == bRegister && l.eLayer == e) return true;
    }
    return false;
  }
};

// ---- countdown ------------------------------------------------------------------

struct COUNTDOWN_CASE {
  const char* pcName;
  U32 u32Start;
};

class AlarmCountdown : public AlarmTimer, public ::testing::WithParamInterface<COUNTDOWN_CASE> {};

TEST_P(AlarmCountdown, TenSecondsCountDownExpireAndCloseAtThe31stCheck) {
  const U32 t0 = GetParam().u32Start;
  g_u32Clock = t0;
  StartWith(10);
  T_ALARM_vStartTimer();
  EXPECT_EQ(Click(), CLICK::GOOD);
  EXPECT_TRUE(T_ALARM_sTimerState().bRunning);
  for (U32 i = 1; i <= 9; ++i) {
    Check(t0 + i * 1000);
    EXPECT_EQ(test_settings::GetS(KEY_ITAW), static_cast<S32>(10 - i)) << "check " << i;
  }
  Check(t0 + 9999);
  EXPECT_TRUE(T_ALARM_sTimerState().bRunning) << "expired early";
  EXPECT_EQ(test_settings::GetS(KEY_ITAW), 0);
  (void)Layers();
  (void)Keys();

  Check(t0 + 10000);
  T_ALARM_TIMER_STATE s = T_ALARM_sTimerState();
  EXPECT_FALSE(s.bRunning);
  EXPECT_TRUE(s.bExpiryShown);
  std::vector<LAYER_REQUEST> l = Layers();
  ASSERT_FALSE(l.empty());
  EXPECT_TRUE(l[0].bRegister);
  EXPECT_EQ(l[0].eLayer, ALARM_TIMER_WARNING_LAYER);
  EXPECT_EQ(l[0].pfDraw, &T_ALARM_vDrawTimerWarning);
  std::vector<KEY_REQUEST> k = Keys();
  ASSERT_FALSE(k.empty());
  EXPECT_EQ(k[0].u32Keys, ALARM_POPUP_KEYS);
  EXPECT_EQ(k[0].eState, KEY_DOWN);
  EXPECT_EQ(k[0].eUsage, REGISTER_ALARM);
  Sync();
  EXPECT_TRUE(T_ALARM_bSlotHolds(TIMER_ALARM));
  EXPECT_EQ(T_ALARM_sState().s32Displayed, TIMER_ALARM);
  const std::vector<TONE_REQUEST> tones = Tones();
  ASSERT_FALSE(tones.empty());
  EXPECT_EQ(tones[0].eId, TONE_ALARM_ALERT);

  for (U32 i = 1; i <= 30; ++i) {
    Check(t0 + 10000 + i * 1000);
    ASSERT_TRUE(T_ALARM_sTimerState().bExpiryShown) << "closed at check " << i;
    EXPECT_EQ(T_ALARM_sTimerState().u32Confirmations, i);
  }
  (void)Layers();
  (void)Keys();
  Check(t0 + 41000);
  s = T_ALARM_sTimerState();
  EXPECT_FALSE(s.bExpiryShown);
  EXPECT_FALSE(s.bRunning);
  EXPECT_EQ(s.u32Confirmations, 0u);
  EXPECT_EQ(test_settings::GetS(KEY_ITAW), 10);
  EXPECT_TRUE(HasLayer(Layers(), false, ALARM_TIMER_WARNING_LAYER));
  EXPECT_EQ(u32Registered(Keys(), ALARM_POPUP_KEYS), 0u);
  Sync();
  EXPECT_FALSE(T_ALARM_bSlotHolds(TIMER_ALARM));
  EXPECT_EQ(T_ALARM_sState().s32Count, 0);
}

INSTANTIATE_TEST_SUITE_P(Clocks, AlarmCountdown,
                         ::testing::Values(COUNTDOWN_CASE{"Plain", 100000},
                                           COUNTDOWN_CASE{"EndWrapsPast2To32", 0xFFFFFFFFu - 3000},
                                           COUNTDOWN_CASE{"StartAtTheLastMillisecond", 0xFFFFFFFFu}),
                         [](const ::testing::TestParamInfo<COUNTDOWN_CASE>& i) { return std::string(i.param.pcName); });

TEST_F(AlarmTimer, StartWithoutAValueIsRefused) {
  StartWith(0);
  T_ALARM_vStartTimer();
  EXPECT_EQ(Click(), CLICK::BAD);
  EXPECT_FALSE(T_ALARM_sTimerState().bRunning);
}

// The timer alarm's reminders follow its initial tone one tone length apart,
// not a second later as other alarms' do.
TEST_F(AlarmTimer, TimerAlarmRemindsBackToBack) {
  StartWith(1);
  T_ALARM_vStartTimer();
  Check(100000 + 1000);
  Sync();
  const auto tStart = std::chrono::steady_clock::now();
  size_t n = 0;
  ASSERT_TRUE(WaitFor([&] {
    n += Tones().size();
    return n >= 3;
  }));
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - tStart).count();
  EXPECT_LT(ms, 1150) << "initial tone and two reminders of 200 ms";
}

TEST_F(AlarmTimer, RepeatStartsAgainAndClearStops) {
  StartWith(5);
  T_ALARM_vStartTimer();
  (void)Click();
  Check(105000);
  Sync();
  ASSERT_TRUE(T_ALARM_bSlotHolds(TIMER_ALARM));
  // Exit is not an answer; north and south are refused.
  EXPECT_EQ(Press(KEYMASK_EXIT), CLICK::NONE);
  EXPECT_EQ(Cursor(CURSOR_NORTH), CLICK::BAD);
  EXPECT_EQ(Press(KEYMASK_MENU), CLICK::BAD);
  EXPECT_TRUE(T_ALARM_sTimerState().bExpiryShown);

  (void)Keys();
  EXPECT_EQ(Cursor(CURSOR_EAST), CLICK::GOOD);  // Repeat
  Sync();
  T_ALARM_TIMER_STATE s = T_ALARM_sTimerState();
  EXPECT_TRUE(s.bRunning);
  EXPECT_FALSE(s.bExpiryShown);
  EXPECT_FALSE(T_ALARM_bSlotHolds(TIMER_ALARM));
  EXPECT_EQ(u32Registered(Keys(), ALARM_POPUP_KEYS), 0u);
  Check(108000);
  EXPECT_EQ(test_settings::GetS(KEY_ITAW), 2);  // restarted at 105000

  Check(110000);
  Sync();
  ASSERT_TRUE(T_ALARM_bSlotHolds(TIMER_ALARM));
  EXPECT_EQ(Cursor(CURSOR_WEST), CLICK::GOOD);  // Clear
  Sync();
  s = T_ALARM_sTimerState();
  EXPECT_FALSE(s.bRunning);
  EXPECT_FALSE(s.bExpiryShown);
  EXPECT_FALSE(T_ALARM_bSlotHolds(TIMER_ALARM));
  EXPECT_EQ(test_settings::GetS(KEY_ITAW), 5);
  Check(200000);
  EXPECT_FALSE(T_ALARM_sTimerState().bExpiryShown);
}

// "Stop Timer" from the menu while the countdown runs.
TEST_F(AlarmTimer, StopTimerEndsTheCountdown) {
  StartWith(30);
  T_ALARM_vStartTimer();
  Check(110000);
  EXPECT_EQ(test_settings::GetS(KEY_ITAW), 20);
  T_ALARM_vClearTimer();
  EXPECT_FALSE(T_ALARM_sTimerState().bRunning);
  EXPECT_EQ(test_settings::GetS(KEY_ITAW), 30);
  Check(200000);
  Sync();
  EXPECT_FALSE(T_ALARM_bSlotHolds(TIMER_ALARM));
}

// ---- set-up screen keys -----------------------------------------------------------

struct KEY_STEP {
  U32 u32Key;
  CURSOR_POSITION eCursor;
  CLICK eClick;
};
constexpr KEY_STEP N(CLICK c = CLICK::GOOD) { return {KEYMASK_CURSOR, CURSOR_NORTH, c}; }
constexpr KEY_STEP S(CLICK c = CLICK::GOOD) { return {KEYMASK_CURSOR, CURSOR_SOUTH, c}; }
constexpr KEY_STEP E(CLICK c = CLICK::GOOD) { return {KEYMASK_CURSOR, CURSOR_EAST, c}; }
constexpr KEY_STEP W(CLICK c = CLICK::GOOD) { return {KEYMASK_CURSOR, CURSOR_WEST, c}; }
constexpr KEY_STEP X(CLICK c = CLICK::GOOD) { return {KEYMASK_EXIT, CURSOR_UP, c}; }
constexpr KEY_STEP Up() { return {KEYMASK_CURSOR, CURSOR_UP, CLICK::NONE}; }
constexpr CLICK BAD = CLICK::BAD;

struct SETUP_CASE {
  const char* pcName;
  U32 u32Stored;
  std::vector<KEY_STEP> steps;
  U32 u32Item;
  std::array<U32, 3> fields;
  bool bShown;
  bool bWarning;
  bool bRunning;
  U32 u32StawAfter;
};

class AlarmSetupKeys : public AlarmTimer, public ::testing::WithParamInterface<SETUP_CASE> {};

TEST_P(AlarmSetupKeys, EndsInTheExpectedState) {
  const SETUP_CASE& c = GetParam();
  StartWith(c.u32Stored);
  Open();
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const KEY_STEP& k = c.steps[i];
    EXPECT_EQ(Press(k.u32Key, k.eCursor), k.eClick) << "step " << i;
  }
  const T_ALARM_TIMER_STATE s = T_ALARM_sTimerState();
  EXPECT_EQ(s.u32Item, c.u32Item);
  EXPECT_EQ(Fields(), c.fields);
  EXPECT_EQ(s.u32Value, c.fields[0] * 3600 + c.fields[1] * 60 + c.fields[2]);
  EXPECT_EQ(s.bScreenShown != FALSE, c.bShown);
  EXPECT_EQ(s.bExitWarning != FALSE, c.bWarning);
  EXPECT_EQ(s.bRunning != FALSE, c.bRunning);
  EXPECT_EQ(test_settings::Get(KEY_STAW), c.u32StawAfter);
}

constexpr U32 LAST_SECOND_BUT_ONE = 23 * 3600 + 59 * 60 + 58;

INSTANTIATE_TEST_SUITE_P(
    Cases, AlarmSetupKeys,
    ::testing::Values(
        SETUP_CASE{"TitleRefusesNorthAndWest", 0, {N(BAD), W(BAD)}, 2, {0, 0, 0}, true, false, false, 0},
        SETUP_CASE{"SouthWalksToSaveAndCloseThenStops", 0, {S(), S(), S(BAD)}, 0, {0, 0, 0}, true, false, false, 0},
        SETUP_CASE{"NorthClimbsBackToTheTitle", 0, {S(), S(), N(), N()}, 2, {0, 0, 0}, true, false, false, 0},
        SETUP_CASE{"EastWalksTheFieldsAndStopsAtSeconds", 0, {E(), E(), E(), E(BAD)}, 5, {0, 0, 0}, true, false,
                   false, 0},
        SETUP_CASE{"WestWalksBackToTheTitle", 0, {E(), E(), E(), W(), W(), W(), W(BAD)}, 2, {0, 0, 0}, true, false,
                   false, 0},
        SETUP_CASE{"WestFromTheButtonsGoesUp", 0, {S(), S(), W(), W()}, 2, {0, 0, 0}, true, false, false, 0},
        SETUP_CASE{"FieldsStopAtTheirUpperLimits", LAST_SECOND_BUT_ONE,
                   {E(), N(BAD), E(), N(BAD), E(), N(), N(BAD), S()}, 5, {23, 59, 58}, true, false, false,
                   LAST_SECOND_BUT_ONE},
        SETUP_CASE{"FieldsStopAtZero", 0, {E(), S(BAD), E(), S(BAD), E(), S(BAD)}, 5, {0, 0, 0}, true, false, false,
                   0},
        SETUP_CASE{"ExitOnAFieldReturnsToTheTitle", 0, {E(), X()}, 2, {0, 0, 0}, true, false, false, 0},
        SETUP_CASE{"ExitWithoutAChangeCloses", 7, {X()}, 2, {0, 0, 7}, false, false, false, 7},
        SETUP_CASE{"ExitAfterAChangeAsksAndWestRestores", 5,
                   {E(), E(), E(), N(), X(), X(), N(BAD), S(BAD), X(BAD), W()}, 2, {0, 0, 5}, false, false, false, 5},
        SETUP_CASE{"WarningEastSavesAndCloses", 5, {E(), E(), E(), N(), X(), X(), E()}, 2, {0, 0, 6}, false, false,
                   false, 6},
        SETUP_CASE{"SaveAndCloseStoresTheValue", 5, {E(), E(), E(), N(), X(), S(), S(), E()}, 0, {0, 0, 6}, false,
                   false, false, 6},
        SETUP_CASE{"SaveAndStartRefusesZero", 0, {S(), E(BAD)}, 1, {0, 0, 0}, true, false, false, 0},
        SETUP_CASE{"SaveAndStartStartsTheTimer", 0, {E(), N(), X(), S(), E()}, 1, {1, 0, 0}, false, false, true,
                   3600},
        SETUP_CASE{"OtherKeysAndDirectionsAreRefused", 0,
                   {{KEYMASK_MENU, CURSOR_UP, BAD}, {KEYMASK_ZOOM_IN, CURSOR_UP, BAD},
                    {KEYMASK_CURSOR, CURSOR_NORTH_EAST, BAD}, {KEYMASK_CURSOR, CURSOR_SOUTH_WEST, BAD}},
                   2, {0, 0, 0}, true, false, false, 0},
        SETUP_CASE{"ReleasingTheCursorGivesNoClick", 0, {E(), Up()}, 3, {0, 0, 0}, true, false, false, 0}),
    [](const ::testing::TestParamInfo<SETUP_CASE>& i) { return std::string(i.param.pcName); });

TEST_F(AlarmTimer, SaveAndCloseWritesTheShownValue) {
  StartWith(5);
  Open();
  for (const KEY_STEP& k : {E(), E(), E(), N(), X(), S(), S(), E()}) ASSERT_EQ(Press(k.u32Key, k.eCursor), k.eClick);
  EXPECT_EQ(test_settings::GetS(KEY_ITAW), 6);
}

TEST_F(AlarmTimer, TheScreenTakesItsKeysAndLayerAndGivesThemBack) {
  StartWith(0);
  Open();
  std::vector<LAYER_REQUEST> l = Layers();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_TRUE(l[0].bRegister);
  EXPECT_EQ(l[0].eLayer, ALARM_TIMER_LAYER);
  EXPECT_EQ(l[0].pfDraw, &T_ALARM_vDrawTimer);
  std::vector<KEY_REQUEST> k = Keys();
  ASSERT_EQ(k.size(), 2u);
  EXPECT_EQ(k[0].u32Keys, SETUP_KEYS);
  EXPECT_EQ(k[0].eState, KEY_DOWN);
  EXPECT_EQ(k[0].eUsage, REGISTER_ALARM);
  EXPECT_EQ(k[1].u32Keys, KEYMASK_CURSOR);
  EXPECT_EQ(k[1].eState, KEY_CHANGE);
  EXPECT_EQ(k[1].eUsage, REGISTER_ALARM);
  EXPECT_EQ(Press(KEYMASK_EXIT), CLICK::GOOD);
  EXPECT_TRUE(HasLayer(Layers(), false, ALARM_TIMER_LAYER));
  const std::vector<KEY_REQUEST> k2 = Keys();
  k.insert(k.end(), k2.begin(), k2.end());
  EXPECT_EQ(u32Registered(k, ALARM_POPUP_KEYS), 0u);
}

// ---- held keys --------------------------------------------------------------------

struct HELD_CASE {
  const char* pcName;
  U32 u32Stored;
  U32 u32Field;  // 0 hours, 1 minutes, 2 seconds
  CURSOR_POSITION eCursor;
  U32 u32AfterPress;
  std::vector<U32> perFrame;
};

class AlarmHeldKey : public AlarmTimer, public ::testing::WithParamInterface<HELD_CASE> {};

TEST_P(AlarmHeldKey, FieldRunsFasterTheLongerTheKeyIsHeld) {
  const HELD_CASE& c = GetParam();
  StartWith(c.u32Stored);
  Open();
  for (U32 i = 0; i <= c.u32Field; ++i) ASSERT_EQ(Cursor(CURSOR_EAST), CLICK::GOOD);
  ASSERT_EQ(Cursor(c.eCursor), CLICK::GOOD);
  ASSERT_EQ(Fields()[c.u32Field], c.u32AfterPress);
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(p, nullptr);
  for (size_t f = 0; f < c.perFrame.size(); ++f) {
    Frame(p);
    EXPECT_EQ(Fields()[c.u32Field], c.perFrame[f]) << "frame " << f + 1;
  }
  const U32 u32Held = Fields()[c.u32Field];
  EXPECT_EQ(Press(KEYMASK_CURSOR, CURSOR_UP), CLICK::NONE);
  EXPECT_FALSE(T_ALARM_sTimerState().bHeld);
  for (int f = 0; f < 6; ++f) Frame(p);
  EXPECT_EQ(Fields()[c.u32Field], u32Held) << "stepped after the release";
  G_BUFFERS_vFreeFullScreenBitmap(p);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, AlarmHeldKey,
    ::testing::Values(HELD_CASE{"MinutesUpTo59", 0, 1, CURSOR_NORTH, 1,
                                {1, 1, 1, 2, 4, 6, 8, 10, 12, 15, 18, 21, 24, 27, 31, 35, 39, 43, 47, 52, 57, 59, 59}},
                      HELD_CASE{"HoursDownToZero", 23 * 3600, 0, CURSOR_SOUTH, 22,
                                {22, 22, 22, 21, 19, 17, 15, 13, 11, 8, 5, 2, 0, 0}}),
    [](const ::testing::TestParamInfo<HELD_CASE>& i) { return std::string(i.param.pcName); });

// The view task steps the countdown while the alarm task takes keys and the
// info task checks it: every reader sees a value that matches its fields.
TEST_F(AlarmTimer, CountdownChangesUnderOneLock) {
  StartWith(30 * 60);
  T_ALARM_vStartTimer();
  Open();
  ASSERT_EQ(Cursor(CURSOR_EAST), CLICK::GOOD);
  ASSERT_EQ(Cursor(CURSOR_EAST), CLICK::GOOD);  // minutes
  std::atomic<bool> bStop{false};
  std::promise<void> done;
  TEST_vRunAsTask(VIEWTASK, [&] {
    BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
    while (!bStop) Frame(p);
    G_BUFFERS_vFreeFullScreenBitmap(p);
    done.set_value();
  });
  for (int i = 0; i < 40; ++i) {
    Key(KEYMASK_CURSOR, i % 2 == 0 ? CURSOR_NORTH : CURSOR_SOUTH);
    for (int j = 0; j < 20; ++j) {
      Check(100000 + static_cast<U32>(i * 20 + j));
      const T_ALARM_TIMER_STATE s = T_ALARM_sTimerState();
      ASSERT_EQ(s.u32Value, s.u32Hours * 3600 + s.u32Minutes * 60 + s.u32Seconds);
    }
  }
  bStop = true;
  ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  Sync();
}

// ---- keys shared with the pop-up ----------------------------------------------------

// An alarm raised while the timer alarm is stored shows and takes the keys,
// also after the expiry dialog gave its keys back.
TEST_F(AlarmTimer, AlarmBesideTheTimerAlarmIsShownWithKeys) {
  StartWith(1);
  T_ALARM_vStartTimer();
  Check(101000);
  Sync();
  ASSERT_TRUE(T_ALARM_bSlotHolds(TIMER_ALARM));
  RAISE depth;
  depth.s32Slot = DEPTH_ALARM;
  depth.pcText = "Depth";
  depth.pfCancel = vCancel<0>;
  Raise(depth);
  Sync();
  std::vector<KEY_REQUEST> k = Keys();
  std::vector<LAYER_REQUEST> l = Layers();
  EXPECT_EQ(u32Registered(k, ALARM_POPUP_KEYS), ALARM_POPUP_KEYS);
  EXPECT_TRUE(HasLayer(l, true, ALARM_LAYER));
  EXPECT_FALSE(HasLayer(l, false, ALARM_LAYER));
  EXPECT_EQ(T_ALARM_sState().s32Displayed, DEPTH_ALARM);
  for (U32 i = 1; i <= 31; ++i) Check(101000 + i * 1000);
  Sync();
  EXPECT_FALSE(T_ALARM_bSlotHolds(TIMER_ALARM));
  const std::vector<KEY_REQUEST> k2 = Keys();
  k.insert(k.end(), k2.begin(), k2.end());
  EXPECT_EQ(u32Registered(k, ALARM_POPUP_KEYS), ALARM_POPUP_KEYS) << "the depth alarm lost its keys";
  EXPECT_FALSE(HasLayer(Layers(), false, ALARM_LAYER));
  EXPECT_EQ(Press(KEYMASK_EXIT), CLICK::GOOD);
  EXPECT_EQ(g_anCancel[0].load(), 1);
}

// A pop-up that comes and goes over the set-up screen hands the screen its
// own keys back, the cursor with its releases.
TEST_F(AlarmTimer, PopupOverTheSetupScreenGivesItsKeysBack) {
  StartWith(0);
  Open();
  std::vector<KEY_REQUEST> k = Keys();
  Raise(RAISE{});
  Sync();
  EXPECT_EQ(Press(KEYMASK_EXIT), CLICK::GOOD);  // acknowledges the pop-up
  EXPECT_TRUE(T_ALARM_sTimerState().bScreenShown);
  const std::vector<KEY_REQUEST> k2 = Keys();
  k.insert(k.end(), k2.begin(), k2.end());
  KEY_STATE eCursor = KEY_UP;
  EXPECT_EQ(u32Registered(k, ALARM_POPUP_KEYS, &eCursor), ALARM_POPUP_KEYS);
  EXPECT_EQ(eCursor, KEY_CHANGE);
  EXPECT_EQ(Cursor(CURSOR_EAST), CLICK::GOOD);
  EXPECT_EQ(T_ALARM_sTimerState().u32Item, 3u);
}

// ---- golden frames ----------------------------------------------------------------

TEST_F(AlarmTimer, GoldenSetupScreen) {
  StartWith(3600 + 5 * 60 + 30);
  Open();
  ASSERT_EQ(Cursor(CURSOR_EAST), CLICK::GOOD);
  ASSERT_EQ(Cursor(CURSOR_EAST), CLICK::GOOD);
  ASSERT_EQ(Press(KEYMASK_CURSOR, CURSOR_UP), CLICK::NONE);
  golden::vCheck("alarm_timer_setup", [](BITMAP* p) {
    G_BMP_vSet(p, gCOLOR_pcolColorTable[34]);
    Frame(p);
  });
}

TEST_F(AlarmTimer, GoldenExitWarning) {
  StartWith(90);
  Open();
  for (const KEY_STEP& k : {E(), E(), E(), N(), Up(), X(), X()}) ASSERT_EQ(Press(k.u32Key, k.eCursor), k.eClick);
  ASSERT_TRUE(T_ALARM_sTimerState().bExitWarning);
  golden::vCheck("alarm_timer_exit_warning", [](BITMAP* p) {
    G_BMP_vSet(p, gCOLOR_pcolColorTable[34]);
    Frame(p);
  });
}

TEST_F(AlarmTimer, GoldenExpiryDialog) {
  golden::vCheck("alarm_timer_expiry", [](BITMAP* p) {
    G_BMP_vSet(p, gCOLOR_pcolColorTable[34]);
    WINDOW_SPECIFICATION spec{};
    T_ALARM_vDrawTimerWarning(p, &spec);
  });
}

}  // namespace
