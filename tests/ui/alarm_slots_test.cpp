// Alarm slots: replacement, the in-line test state, slot bounds, the keys of
// simple and extended pop-ups, clears by the raiser, a peer and clear-all
// (an empty slot changes nothing), the pop-up layer and keys that follow the
// stored alarms, and the tones a newly shown alarm asks for.
#include <algorithm>
#include <array>

#include "alarm_fixture.h"

namespace {

using namespace alarmtest;

struct STEP {
  enum KIND { RAISE_SIMPLE, RAISE_EXT, CLEAR, KEY, STATE, CLEAR_ALL, PEER_CLEAR } eKind;
  S32 s32Slot = 0;
  int nTag = 0;  // which cancel, left and right functions the alarm carries
  U32 u32Key = 0;
  CURSOR_POSITION eCursor = CURSOR_UP;
};

STEP Raise(S32 s, int tag = 0) { return {STEP::RAISE_SIMPLE, s, tag}; }
STEP RaiseExt(S32 s, int tag = 0) { return {STEP::RAISE_EXT, s, tag}; }
STEP ClearSlot(S32 s) { return {STEP::CLEAR, s}; }
STEP PeerClear(S32 s) { return {STEP::PEER_CLEAR, s}; }
STEP Press(U32 key, CURSOR_POSITION c = CURSOR_UP) { return {STEP::KEY, 0, 0, key, c}; }
STEP State(U32 u) { return {STEP::STATE, static_cast<S32>(u)}; }
STEP ClearAll() { return {STEP::CLEAR_ALL}; }

struct SLOT_CASE {
  const char* pcName;
  std::vector<STEP> steps;
  std::vector<S32> stored;  // occupied slots afterwards
  S32 s32Displayed;
  std::array<int, 2> cancels;
  std::array<int, 2> lefts;
  std::array<int, 2> rights;
  CLICK eLastClick;  // of the last key step
};

const ALARM_FUNCTION s_apfCancel[] = {vCancel<0>, vCancel<1>};
const ALARM_FUNCTION s_apfLeft[] = {vLeft<0>, vLeft<1>};
const ALARM_CHOICE_FUNCTION s_apfRight[] = {vRight<0>, vRight<1>};

class AlarmSlots : public AlarmFixture, public ::testing::WithParamInterface<SLOT_CASE> {
 protected:
  // Runs a step and returns the click of a key step.
  CLICK Run(const STEP& s) {
    switch (s.eKind) {
      case STEP::RAISE_SIMPLE:
      case STEP::RAISE_EXT: {
        RAISE r;
        r.s32Slot = s.s32Slot;
        r.bExtended = s.eKind == STEP::RAISE_EXT;
        r.pfCancel = s_apfCancel[s.nTag];
        r.pfLeft = s_apfLeft[s.nTag];
        r.pfRight = s_apfRight[s.nTag];
        r.pcLeft = "Left";
        r.pcRight = "Right";
        AlarmFixture::Raise(r);
        break;
      }
      case STEP::CLEAR:
        AlarmFixture::Clear(s.s32Slot);
        break;
      case STEP::KEY:
        (void)Click();
        Key(s.u32Key, s.eCursor);
        Sync();
        return Click();
      case STEP::STATE:
        test_settings::Set(KEY_CCST, static_cast<U32>(s.s32Slot));
        break;
      case STEP::CLEAR_ALL:
        // Mail sent now may be taken before the semaphore, while the task
        // still drains its mailbox: its effect is what tells it was taken.
        Sync();
        EXPECT_EQ(L_SEMA_Signal(SEMA_CLEAR_ALARMS), lsSUCCESS);
        EXPECT_TRUE(WaitFor([] { return T_ALARM_sState().u32Stored == 0; }));
        break;
      case STEP::PEER_CLEAR: {
        Sync();
        NETWORK_ALARM_MESSAGE body{0, static_cast<U32>(s.s32Slot)};
        GMSG_INFO info{};
        info.pStructMsg = &body;
        EXPECT_TRUE(T_ALARM_bHandleDataRecieve(M_ALARM, &info, nullptr, nullptr));
        break;
      }
    }
    Sync();
    return CLICK::NONE;
  }
};

TEST_P(AlarmSlots, EndsWithTheExpectedAlarms) {
  const SLOT_CASE& c = GetParam();
  Start();
  CLICK eLast = CLICK::NONE;
  for (const STEP& s : c.steps) {
    const CLICK e = Run(s);
    if (s.eKind == STEP::KEY) eLast = e;
  }
  std::vector<S32> stored;
  for (S32 i = -2; i < 80; ++i) {
    if (T_ALARM_bSlotHolds(i)) stored.push_back(i);
  }
  EXPECT_EQ(stored, c.stored);
  const T_ALARM_STATE st = T_ALARM_sState();
  // Only a removed alarm lowers the count: it always equals what is stored.
  EXPECT_EQ(st.s32Count, static_cast<S32>(c.stored.size()));
  EXPECT_EQ(st.u32Stored, c.stored.size());
  EXPECT_EQ(st.s32Displayed, c.s32Displayed);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(g_anCancel[i].load(), c.cancels[i]) << "cancel " << i;
    EXPECT_EQ(g_anLeft[i].load(), c.lefts[i]) << "left " << i;
    EXPECT_EQ(g_anRight[i].load(), c.rights[i]) << "right " << i;
  }
  if (c.rights[0] + c.rights[1] > 0) {
    EXPECT_EQ(g_nRightSlot.load(), NAV_ARRIVAL_ALARM);
  }
  EXPECT_EQ(eLast, c.eLastClick);
  // The pop-up layer and its keys are held exactly while an alarm is stored.
  const bool bStored = !c.stored.empty();
  EXPECT_EQ(st.bPopupRegistered != FALSE, bStored);
  EXPECT_EQ(u32Registered(Keys(), ALARM_POPUP_KEYS), bStored ? ALARM_POPUP_KEYS : 0u);
  bool bLayer = false;
  for (const LAYER_REQUEST& l : Layers()) {
    if (l.eLayer == ALARM_LAYER) {
      bLayer = l.bRegister;
      if (l.bRegister) {
        EXPECT_EQ(l.pfDraw, &vDrawCurrentAlarm);
      }
    }
  }
  EXPECT_EQ(bLayer, bStored);
}

constexpr S32 ARRIVAL = NAV_ARRIVAL_ALARM;
const std::array<int, 2> NONE2{0, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, AlarmSlots,
    ::testing::Values(
        SLOT_CASE{"SameSlotTwiceRunsTheFirstCancelAndKeepsTheSecond",
                  {Raise(ARRIVAL, 0), Raise(ARRIVAL, 1)}, {ARRIVAL}, ARRIVAL, {1, 0}, NONE2, NONE2, CLICK::NONE},
        SLOT_CASE{"InlineTestStateRunsTheCancelAndDropsTheAlarm",
                  {State(9), Raise(ARRIVAL, 0)}, {}, -1, {1, 0}, NONE2, NONE2, CLICK::NONE},
        SLOT_CASE{"SlotsOutsideTheTableAreIgnored",
                  {Raise(74, 0), Raise(-1, 1), Raise(0, 0), Raise(73, 1), ClearSlot(74), ClearSlot(-5)},
                  {0, 73}, 0, NONE2, NONE2, NONE2, CLICK::NONE},
        SLOT_CASE{"ExtendedRefusesExitWithABadClick",
                  {RaiseExt(ARRIVAL), Press(KEYMASK_EXIT)}, {ARRIVAL}, ARRIVAL, NONE2, NONE2, NONE2, CLICK::BAD},
        SLOT_CASE{"ExtendedRefusesCursorNorth",
                  {RaiseExt(ARRIVAL), Press(KEYMASK_CURSOR, CURSOR_NORTH)}, {ARRIVAL}, ARRIVAL, NONE2, NONE2, NONE2,
                  CLICK::BAD},
        SLOT_CASE{"ExtendedTakesWestForItsLeftChoice",
                  {RaiseExt(ARRIVAL), Press(KEYMASK_CURSOR, CURSOR_WEST)}, {}, -1, NONE2, {1, 0}, NONE2,
                  CLICK::GOOD},
        SLOT_CASE{"ExtendedTakesEastForItsRightChoiceWithTheSlot",
                  {RaiseExt(ARRIVAL), Press(KEYMASK_CURSOR, CURSOR_EAST)}, {}, -1, NONE2, NONE2, {1, 0},
                  CLICK::GOOD},
        SLOT_CASE{"SimpleTakesAnyKeyAndRunsItsCancel",
                  {Raise(ARRIVAL), Press(KEYMASK_ZOOM_IN)}, {}, -1, {1, 0}, NONE2, NONE2, CLICK::GOOD},
        SLOT_CASE{"AKeyAcknowledgesTheMostUrgentOnly",
                  {Raise(ARRIVAL, 0), Raise(DEPTH_ALARM, 1), Press(KEYMASK_MENU)}, {ARRIVAL}, ARRIVAL, {0, 1},
                  NONE2, NONE2, CLICK::GOOD},
        SLOT_CASE{"ClearingTheDisplayedShowsTheNext",
                  {Raise(ARRIVAL), Raise(DEPTH_ALARM), ClearSlot(DEPTH_ALARM)}, {ARRIVAL}, ARRIVAL, NONE2, NONE2,
                  NONE2, CLICK::NONE},
        SLOT_CASE{"ClearingAnEmptySlotChangesNothing",
                  {Raise(ARRIVAL), ClearSlot(5), ClearSlot(5)}, {ARRIVAL}, ARRIVAL, NONE2, NONE2, NONE2, CLICK::NONE},
        SLOT_CASE{"APeerClearingAnEmptySlotChangesNothing",
                  {Raise(ARRIVAL), PeerClear(5)}, {ARRIVAL}, ARRIVAL, NONE2, NONE2, NONE2, CLICK::NONE},
        SLOT_CASE{"APeerClearRemovesThatSlot",
                  {Raise(ARRIVAL), Raise(DEPTH_ALARM), PeerClear(ARRIVAL)}, {DEPTH_ALARM}, DEPTH_ALARM, NONE2, NONE2,
                  NONE2, CLICK::NONE},
        SLOT_CASE{"ClearAllPassesEmptySlotsAndCountsRight",
                  {Raise(DEPTH_ALARM), Raise(ARRIVAL), ClearAll(), Raise(ARRIVAL)}, {ARRIVAL}, ARRIVAL, NONE2,
                  NONE2, NONE2, CLICK::NONE},
        SLOT_CASE{"ClearAllLeavesNothing",
                  {Raise(DEPTH_ALARM), Raise(ARRIVAL), ClearAll()}, {}, -1, NONE2, NONE2, NONE2, CLICK::NONE},
        SLOT_CASE{"KeysWithoutAnAlarmAreIgnored",
                  {Raise(ARRIVAL), ClearSlot(ARRIVAL), Press(KEYMASK_EXIT)}, {}, -1, NONE2, NONE2, NONE2,
                  CLICK::NONE}),
    [](const ::testing::TestParamInfo<SLOT_CASE>& i) { return std::string(i.param.pcName); });

class AlarmTask : public AlarmFixture {};

// A newly shown alarm asks once for its initial tone; an alarm shown again
// after a more urgent one went asks for none.
TEST_F(AlarmTask, InitialToneOnlyTheFirstTimeAnAlarmShows) {
  static const TONE_BURST kArrival = {1, 1, {{{900, 900, 900}, 50, 0}}, 0};
  static const TONE_BURST kDepth = {1, 1, {{{1900, 1900, 1900}, 50, 0}}, 0};
  Start();
  RAISE arrival;
  arrival.pInitial = &kArrival;
  AlarmFixture::Raise(arrival);
  Sync();
  RAISE depth;
  depth.s32Slot = DEPTH_ALARM;
  depth.eInitial = TONE_ALARM_ALERT;
  depth.pInitial = &kDepth;  // a standard identifier wins over the burst in the tone task
  AlarmFixture::Raise(depth);
  Sync();
  AlarmFixture::Clear(DEPTH_ALARM);
  Sync();
  const std::vector<TONE_REQUEST> v = Tones();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].pBurst, &kArrival);
  EXPECT_EQ(v[0].eId, TONE_USE_CUSTOM);
  EXPECT_EQ(v[1].eId, TONE_ALARM_ALERT);
  EXPECT_EQ(v[1].pBurst, &kDepth);
  for (const TONE_REQUEST& t : v) EXPECT_EQ(t.bAlarm, TRUE);
}

// Replacing the shown alarm, or clearing everything, never shows an alarm on
// the way: the one waiting behind never asks for its initial tone.
TEST_F(AlarmTask, NoAlarmShowsOnTheWayOfAReplacementOrAClearAll) {
  static const TONE_BURST kFirst = {1, 1, {{{900, 900, 900}, 50, 0}}, 0};
  static const TONE_BURST kBehind = {1, 1, {{{1900, 1900, 1900}, 50, 0}}, 0};
  static const TONE_BURST kSecond = {1, 1, {{{2900, 2900, 2900}, 50, 0}}, 0};
  Start();
  RAISE depth;
  depth.s32Slot = DEPTH_ALARM;
  depth.pInitial = &kFirst;
  RAISE arrival;
  arrival.pInitial = &kBehind;
  AlarmFixture::Raise(depth);
  AlarmFixture::Raise(arrival);
  depth.pInitial = &kSecond;
  AlarmFixture::Raise(depth);
  Sync();
  EXPECT_EQ(T_ALARM_sState().s32Displayed, DEPTH_ALARM);
  EXPECT_EQ(L_SEMA_Signal(SEMA_CLEAR_ALARMS), lsSUCCESS);
  ASSERT_TRUE(WaitFor([] { return T_ALARM_sState().u32Stored == 0; }));
  Sync();
  std::vector<const TONE_BURST*> v;
  for (const TONE_REQUEST& t : Tones()) v.push_back(t.pBurst);
  EXPECT_EQ(v, (std::vector<const TONE_BURST*>{&kFirst, &kSecond}));
}

// A reminder of no length is asked for once, then not again.
TEST_F(AlarmTask, ReminderOfNoLengthIsNotRepeated) {
  static const TONE_BURST kNothing = {0, 1, {}, 0};
  Start();
  RAISE r;
  r.pReminder = &kNothing;
  AlarmFixture::Raise(r);
  size_t n = 0;
  ASSERT_TRUE(WaitFor([&] {
    n += Tones().size();
    return n >= 1;
  }));
  EXPECT_FALSE(WaitFor([&] {
    n += Tones().size();
    return n > 1;
  }, 300));
}

// Shutdown frees every alarm and the task then takes only clear-all.
TEST_F(AlarmTask, AfterShutdownOnlyClearAllIsTaken) {
  Start();
  AlarmFixture::Raise(RAISE{});
  Command(CMD_ID_SHUTDOWN);
  Sync();
  EXPECT_EQ(T_ALARM_sState().u32Stored, 0u);
  EXPECT_EQ(T_ALARM_sState().s32Displayed, -1);
  AlarmFixture::Raise(RAISE{});
  Sync();
  EXPECT_EQ(T_ALARM_sState().u32Stored, 0u);
  EXPECT_EQ(L_SEMA_Signal(SEMA_CLEAR_ALARMS), lsSUCCESS);
  Sync();
  EXPECT_EQ(T_ALARM_sState().s32Count, 0);
}

}  // namespace
