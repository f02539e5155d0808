// Key input: records from the input device queue become contact flags, and
// the processing turns them into key events with repeats, acceleration and
// cursor directions. Time is stepped through the modules' clock hooks.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dd_keyboard.h"
#include "platform/h_keyboard.h"
#include "platform/host/h_inputdev.h"
#include "runtime/l_options.h"

namespace {

// Linux input codes, as the keypad's kernel driver reports them (the Linux
// header's KEY_UP and KEY_DOWN macros would clash with the key states).
constexpr U16 EV_SYN = 0, EV_KEY = 1;
constexpr U16 C_POWER = 46, C_MENU = 50, C_EXIT = 30, C_VIEW = 28, C_ZOOM_IN = 106, C_ZOOM_OUT = 103, C_MARK = 36,
              C_GOTO = 18, C_INFO = 24, C_NORTH = 105, C_SOUTH = 108, C_WEST = 23, C_EAST = 49, C_SOFT_1 = 48,
              C_SOFT_2 = 33, C_SOFT_3 = 37, C_OTHER = 44;

U32 s_u32Now = 1;
U32 u32FakeNow() { return s_u32Now; }

struct EVENT {
  HKEY_ID eKey;
  KEY_STATE eState;
  U32 u32Count;
  CURSOR_POSITION eCursor;
  bool operator==(const EVENT& o) const {
    return eKey == o.eKey && eState == o.eState && u32Count == o.u32Count && eCursor == o.eCursor;
  }
};

std::ostream& operator<<(std::ostream& os, const EVENT& e) {
  return os << "{key " << e.eKey << " state " << e.eState << " count " << e.u32Count << " cursor " << e.eCursor << "}";
}

class KeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s_u32Now = 1;
    H_KEYBOARD_vSetClock(u32FakeNow);
    DD_KEYBOARD_vSetClock(u32FakeNow);
  }
  // Feeds one key record and waits until the reader has taken it.
  static void Key(U16 u16Code, S32 s32Value) {
    H_INPUTDEV_vPush(EV_KEY, u16Code, s32Value);
    ASSERT_TRUE(H_INPUTDEV_bWaitReaderIdle(5000));
  }
  // One poll at the given time; the events it produced, in fetch order.
  static std::vector<EVENT> Poll(U32 u32At) {
    s_u32Now = u32At;
    std::vector<EVENT> events;
    const BOOLEAN bChanged = H_KEYBOARD_bProcessKeys();
    EVENT e{};
    while (H_KEYBOARD_bFetchKeyEvent(&e.eKey, &e.eState, &e.u32Count, &e.eCursor)) events.push_back(e);
    EXPECT_EQ(bChanged != FALSE, !events.empty());
    return events;
  }
};

TEST_F(KeyTest, PressAndReleaseBecomeDownAndUpEvents) {
  H_KEYBOARD_vInit();
  EXPECT_TRUE(Poll(1).empty());
  Key(C_MENU, 1);
  EXPECT_EQ(Poll(41), (std::vector<EVENT>{{HKEY_MENU, KEY_DOWN, 0, CURSOR_UP}}));
  EXPECT_TRUE(H_KEYBOARD_bIsDown(HKEY_MENU));
  EXPECT_TRUE(Poll(81).empty());
  Key(C_MENU, 0);
  EXPECT_EQ(Poll(121), (std::vector<EVENT>{{HKEY_MENU, KEY_UP, 0, CURSOR_UP}}));
  EXPECT_FALSE(H_KEYBOARD_bIsDown(HKEY_MENU));
}

TEST_F(KeyTest, EveryKeyHasItsLinuxCode) {
  struct CASE {
    U16 u16Code;
    HKEY_ID eKey;
  };
  const CASE cases[] = {{C_POWER, HKEY_POWER},     {C_MENU, HKEY_MENU},  {C_EXIT, HKEY_EXIT},
                        {C_VIEW, HKEY_VIEW},  {C_ZOOM_IN, HKEY_ZOOM_IN}, {C_ZOOM_OUT, HKEY_ZOOM_OUT},
                        {C_MARK, HKEY_MARK},      {C_GOTO, HKEY_GOTO},  {C_INFO, HKEY_INFO},
                        {C_SOFT_1, HKEY_SOFT_KEY_1}, {C_SOFT_2, HKEY_SOFT_KEY_2}, {C_SOFT_3, HKEY_SOFT_KEY_3},
                        {C_NORTH, HKEY_CURSOR}, {C_SOUTH, HKEY_CURSOR}, {C_WEST, HKEY_CURSOR},
                        {C_EAST, HKEY_CURSOR}};
  H_KEYBOARD_vInit();
  U32 t = 1;
  for (const CASE& c : cases) {
    Key(c.u16Code, 1);
    const auto down = Poll(t += 40);
    ASSERT_EQ(down.size(), 1u) << c.u16Code;
    EXPECT_EQ(down[0].eKey, c.eKey) << c.u16Code;
    EXPECT_EQ(down[0].eState, KEY_DOWN);
    Key(c.u16Code, 0);
    const auto up = Poll(t += 40);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].eState, KEY_UP);
  }
}

// A key held for a second, polled every 40 ms, by its set-up.
TEST_F(KeyTest, HeldKeyRepeatsAfter500MsThenEvery200WithItsCount) {
  struct CASE {
    BOOLEAN bRepeat, bAccelerate;
    std::vector<std::pair<U32, U32>> timesAndCounts;  // KEY_DOWN events
  };
  const CASE cases[] = {
      {TRUE, TRUE, {{0, 1}, {520, 2}, {720, 3}, {920, 4}}},
      {TRUE, FALSE, {{0, 1}, {520, 1}, {720, 1}, {920, 1}}},
      {FALSE, FALSE, {{0, 0}}},
  };
  H_KEYBOARD_vInit();
  U32 u32Base = 1000;
  for (const CASE& c : cases) {
    s_u32Now = u32Base;
    H_KEYBOARD_vSetupKey(HKEY_ZOOM_IN, c.bRepeat, c.bAccelerate, NOT_CURSOR_KEY);
    Key(C_ZOOM_IN, 1);
    std::vector<std::pair<U32, U32>> got;
    for (U32 t = 0; t < 1000; t += 40) {
      for (const EVENT& e : Poll(u32Base + t)) {
        EXPECT_EQ(e.eKey, HKEY_ZOOM_IN);
        EXPECT_EQ(e.eState, KEY_DOWN);
        got.emplace_back(t, e.u32Count);
      }
    }
    EXPECT_EQ(got, c.timesAndCounts) << "repeat " << int(c.bRepeat) << " accelerate " << int(c.bAccelerate);
    Key(C_ZOOM_IN, 0);
    const auto up = Poll(u32Base + 1000);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].eState, KEY_UP);
    EXPECT_EQ(up[0].u32Count, c.timesAndCounts.back().second) << "the release reports the last count";
    u32Base += 5000;
  }
}

TEST_F(KeyTest, CursorContactsGiveDirections) {
  // Contacts: north C_NORTH, south KEY_DOWN, west C_WEST, east C_EAST.
  struct STEP {
    std::vector<std::pair<U16, S32>> records;
    std::vector<EVENT> want;
  };
  struct CASE {
    CURSOR_MODE eMode;
    std::vector<STEP> steps;
  };
  const CASE cases[] = {
      {CURSOR_4,
       {{{{C_NORTH, 1}, {C_SOUTH, 1}}, {{HKEY_CURSOR, KEY_DOWN, 0, CURSOR_ILLEGAL}}},
        {{{C_SOUTH, 0}}, {{HKEY_CURSOR, KEY_DOWN, 0, CURSOR_NORTH}}},
        {{{C_EAST, 1}}, {{HKEY_CURSOR, KEY_DOWN, 0, CURSOR_ILLEGAL}}},
        {{{C_NORTH, 0}}, {{HKEY_CURSOR, KEY_DOWN, 0, CURSOR_EAST}}},
        {{{C_EAST, 0}}, {{HKEY_CURSOR, KEY_UP, 0, CURSOR_UP}}}}},
      {CURSOR_8,
       {{{{C_NORTH, 1}}, {{HKEY_CURSOR, KEY_DOWN, 1, CURSOR_NORTH}}},
        {{{C_EAST, 1}}, {{HKEY_CURSOR, KEY_DOWN, 1, CURSOR_NORTH_EAST}}},
        {{{C_NORTH, 0}}, {{HKEY_CURSOR, KEY_DOWN, 1, CURSOR_EAST}}},
        {{{C_SOUTH, 1}}, {{HKEY_CURSOR, KEY_DOWN, 1, CURSOR_SOUTH_EAST}}},
        {{{C_EAST, 0}, {C_WEST, 1}}, {{HKEY_CURSOR, KEY_DOWN, 1, CURSOR_SOUTH_WEST}}},
        {{{C_SOUTH, 0}, {C_NORTH, 1}}, {{HKEY_CURSOR, KEY_DOWN, 1, CURSOR_NORTH_WEST}}},
        {{{C_NORTH, 0}}, {{HKEY_CURSOR, KEY_DOWN, 1, CURSOR_WEST}}},
        {{{C_EAST, 1}, {C_NORTH, 1}}, {{HKEY_CURSOR, KEY_DOWN, 1, CURSOR_ILLEGAL}}},
        {{{C_EAST, 0}, {C_NORTH, 0}, {C_WEST, 0}}, {{HKEY_CURSOR, KEY_UP, 1, CURSOR_UP}}}}},
  };
  H_KEYBOARD_vInit();
  U32 t = 1;
  for (const CASE& c : cases) {
    // Repeat with a long first delay in the diagonal case: the count is 1.
    H_KEYBOARD_vSetupKey(HKEY_CURSOR, c.eMode == CURSOR_8, FALSE, c.eMode);
    for (const STEP& s : c.steps) {
      for (const auto& [code, value] : s.records) Key(code, value);
      EXPECT_EQ(Poll(t += 40), s.want) << "mode " << c.eMode << " step with code " << s.records[0].first;
    }
  }
}

TEST_F(KeyTest, KeysOfOnePollAreFetchedLowestFirst) {
  H_KEYBOARD_vInit();
  Key(C_SOFT_3, 1);
  Key(C_MENU, 1);
  Key(C_POWER, 1);
  const auto events = Poll(41);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].eKey, HKEY_POWER);
  EXPECT_EQ(events[1].eKey, HKEY_MENU);
  EXPECT_EQ(events[2].eKey, HKEY_SOFT_KEY_3);
  EXPECT_TRUE(H_KEYBOARD_bIsPowerPressed());
}

TEST_F(KeyTest, KeyHeldAtStartGivesOnlyItsRelease) {
  DD_KEYBOARD_vInit();
  Key(C_VIEW, 1);
  H_KEYBOARD_vInit();
  EXPECT_TRUE(H_KEYBOARD_bIsDown(HKEY_VIEW));
  EXPECT_TRUE(Poll(41).empty());
  Key(C_VIEW, 0);
  EXPECT_EQ(Poll(81), (std::vector<EVENT>{{HKEY_VIEW, KEY_UP, 0, CURSOR_UP}}));
}

TEST_F(KeyTest, SettingUpAKeyDropsItsPendingEvent) {
  H_KEYBOARD_vInit();
  Key(C_MARK, 1);
  EXPECT_TRUE(H_KEYBOARD_bProcessKeys());
  H_KEYBOARD_vSetupKey(HKEY_MARK, TRUE, TRUE, NOT_CURSOR_KEY);
  HKEY_ID k;
  KEY_STATE s;
  U32 n;
  CURSOR_POSITION c;
  EXPECT_FALSE(H_KEYBOARD_bFetchKeyEvent(&k, &s, &n, &c));
}

// Only whole key records of this machine's layout with value 0 or 1 and a
// keypad code change a contact.
TEST_F(KeyTest, OtherRecordsAreIgnored) {
  H_KEYBOARD_vInit();
  H_INPUTDEV_vPush(EV_SYN, C_MENU, 1);
  H_INPUTDEV_vPush(EV_KEY, C_MENU, 2);  // the kernel's auto-repeat
  H_INPUTDEV_vPush(EV_KEY, C_OTHER, 1);
  // A record of a 32-bit machine: 8-byte time, type, code, value.
  const U8 au8Short[16] = {0, 0, 0, 0, 0, 0, 0, 0, EV_KEY, 0, C_MENU, 0, 1, 0, 0, 0};
  H_INPUTDEV_vPushRaw(au8Short, sizeof au8Short);
  ASSERT_TRUE(H_INPUTDEV_bWaitReaderIdle(5000));
  EXPECT_TRUE(Poll(41).empty());
  Key(C_MENU, 1);
  EXPECT_EQ(Poll(81).size(), 1u);
}

TEST_F(KeyTest, DeviceRemovedEndsTheReaderAndKeepsTheContacts) {
  H_KEYBOARD_vInit();
  Key(C_POWER, 1);
  H_INPUTDEV_vRemove();
  for (int i = 0; i < 5000 && DD_KEYBOARD_bReaderRunning(); ++i) usleep(1000);
  EXPECT_FALSE(DD_KEYBOARD_bReaderRunning());
  EXPECT_TRUE(H_KEYBOARD_bIsPowerPressed()) << "a key held when the device went stays down";
}

TEST_F(KeyTest, AbsentDeviceMeansNoKeys) {
  H_INPUTDEV_vSetAbsent(TRUE);
  H_KEYBOARD_vInit();
  for (int i = 0; i < 5000 && DD_KEYBOARD_bReaderRunning(); ++i) usleep(1000);
  EXPECT_FALSE(DD_KEYBOARD_bReaderRunning());
  EXPECT_TRUE(Poll(41).empty());
}

// fake_key 3: the view contact presses itself for 100 ms every 350 ms.
TEST_F(KeyTest, FakeKeyTogglesItsContact) {
  opt_fakekey = 3;
  H_INPUTDEV_vSetAbsent(TRUE);  // no reader: only the fake key moves the contact
  H_KEYBOARD_vInit();             // at 1 ms: the first copy of the contacts presses it
  EXPECT_TRUE(H_KEYBOARD_bIsDown(HKEY_VIEW));
  struct CASE {
    U32 u32At;
    bool bPressed;
  };
  const CASE cases[] = {{100, true},  {102, false}, {351, false},
                        {353, true},  {453, true},  {454, false}, {705, true}};
  BOOLEAN ab[DD_KEYBOARD_NUM_SLOTS];
  for (const CASE& c : cases) {
    s_u32Now = c.u32At;
    DD_KEYBOARD_vGetState(ab);
    EXPECT_EQ(ab[3] != FALSE, c.bPressed) << c.u32At;
    for (U32 i = 0; i < DD_KEYBOARD_NUM_SLOTS; ++i) {
      if (i != 3) {
        EXPECT_FALSE(ab[i]);
      }
    }
  }
  // Through the processing: presses and releases of VIEW on the 40 ms poll.
  std::vector<std::pair<U32, KEY_STATE>> got;
  for (U32 t = 720; t < 1420; t += 40) {
    for (const EVENT& e : Poll(t)) {
      EXPECT_EQ(e.eKey, HKEY_VIEW);
      got.emplace_back(t, e.eState);
    }
  }
  EXPECT_EQ(got, (std::vector<std::pair<U32, KEY_STATE>>{{840, KEY_UP}, {1120, KEY_DOWN}, {1240, KEY_UP}}));
  opt_fakekey = -1;
}

}  // namespace
