// Soft-key task: a short press shows the stored view, a hold stores the view
// on screen with the two-pulse tone, resets, and keys taken over by a menu.
// The task's timer times run four times faster here.
#include "generated/g_keys.h"
#include "key_fixture.h"
#include "test_settings.h"
#include "ui/t_button.h"
#include "ui/t_tone.h"
#include "ui/u_view.h"

namespace {

using keytest::WaitFor;

constexpr FOURCHARID CVEW = KEY_CVEW;
constexpr MBOX VIEW_WATCH = M_CBUG;  // stands for the view task
constexpr MBOX TONE_WATCH = M_TONE;  // stands for the tone task

class SoftKeys : public keytest::KeyFixture {
 protected:
  void SetUp() override {
    KeyFixture::SetUp();
    T_BUTTON_vSetTimeDivisor(4);
    test_settings::Publish(KEY_TVUE, VIEW_WATCH, D_MAILBOX);
    test_settings::Publish(KEY_TTON, TONE_WATCH, D_MAILBOX);
    SetView(CHART_VIEW_PRIORITY);
  }
  static void SetView(S32 s32) { ASSERT_FALSE(H_DATABASE_bUpdateValueS32(CVEW, s32, P_NORMAL)); }
  static S32 View() {
    S32 s = 0;
    EXPECT_TRUE(H_DATABASE_bFetchS32(CVEW, &s));
    return s;
  }
  static S32 Stored(const char (&ac)[5]) {
    S32 s = 0;
    EXPECT_TRUE(H_DATABASE_bFetchS32(MAKE_FCID(ac), &s));
    return s;
  }
  void StartButtons() {
    StartKeyboard();
    ASSERT_EQ(L_TASK_Start(BUTTONTASK), lsSUCCESS);
    // The stored views exist once the keys were asked for.
    ASSERT_TRUE(WaitFor([] {
      S32 s = 0;
      return H_DATABASE_bFetchS32(MAKE_FCID("SKY3"), &s) != FALSE;
    }));
    SyncKeyboard();
  }
  // Commands the view task was sent, in order (layer of each).
  static std::vector<std::pair<CMD_ID, LAYER_ID>> ViewCommands() {
    std::vector<std::pair<CMD_ID, LAYER_ID>> v;
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(VIEW_WATCH))) {
      const LAYER_ID e = p->Cmd == CMD_ID_REGISTER_LAYER ? reinterpret_cast<MSG_REGISTER_LAYER*>(p)->layer
                                                         : reinterpret_cast<MSG_UNREGISTER_LAYER*>(p)->layer;
      v.emplace_back(p->Cmd, e);
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    return v;
  }
  static void WaitIdle() {
    ASSERT_TRUE(WaitFor([] { return T_BUTTON_eTimerUse() == BUTTON_TIMER_NOT_IN_USE; }));
  }
};

TEST_F(SoftKeys, ShortPressShowsTheStoredViewAndTheHint) {
  StartButtons();
  EXPECT_EQ(Stored("SKY1"), SONAR_DUAL_BEAM_VIEW_PRIORITY);
  EXPECT_EQ(Stored("SKY2"), SONAR_ZOOM_VIEW_PRIORITY);
  EXPECT_EQ(Stored("SKY3"), SONAR_VIEW_PRIORITY);
  (void)Signalled(SEMA_KEYCLICK_GOOD);
  Press(KEYMASK_SOFT_KEY_2);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(T_BUTTON_eTimerUse(), BUTTON_KEY_DOWN);
  EXPECT_EQ(View(), CHART_VIEW_PRIORITY) << "the view changes at the release";
  Release(KEYMASK_SOFT_KEY_2);
  ASSERT_TRUE(WaitFor([] { return View() == SONAR_ZOOM_VIEW_PRIORITY; }));
  WaitIdle();
  const auto v = ViewCommands();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0], std::make_pair(CMD_ID_REGISTER_LAYER, BUTTON_MESSAGE_LAYER));
  EXPECT_EQ(v[1], std::make_pair(CMD_ID_UNREGISTER_LAYER, BUTTON_MESSAGE_LAYER));
  EXPECT_EQ(L_MBOX_Receive(TONE_WATCH), nullptr) << "no tone for a short press";
}

TEST_F(SoftKeys, HoldStoresTheViewOnScreenWithTheTwoPulseTone) {
  StartButtons();
  Press(KEYMASK_SOFT_KEY_1);
  ASSERT_TRUE(WaitFor([] { return T_BUTTON_eTimerUse() == BUTTON_SAVED_MESSAGE; }));
  EXPECT_EQ(Stored("SKY1"), CHART_VIEW_PRIORITY);
  auto* pTone = static_cast<MSG_PLAY_TONE*>(L_MBOX_ReceiveWaitTicks(TONE_WATCH, 5000));
  ASSERT_NE(pTone, nullptr);
  EXPECT_EQ(pTone->header.Cmd, CMD_ID_PLAY_TONE);
  EXPECT_EQ(pTone->StandardToneID, TONE_USE_CUSTOM);
  EXPECT_FALSE(pTone->bAlarmTone);
  const TONE_BURST* pB = pTone->pCustomTone;
  ASSERT_NE(pB, nullptr);
  EXPECT_EQ(pB->u32NumPulses, 2u);
  EXPECT_EQ(pB->s32RepeatCount, 1);
  EXPECT_EQ(pB->tone[0].sFreq.fHigh, 2000.0f);
  EXPECT_EQ(pB->tone[0].sFreq.fNormal, 1200.0f);
  EXPECT_EQ(pB->tone[0].sFreq.fLow, 1000.0f);
  EXPECT_EQ(pB->tone[0].ticksToneDuration, 100u);
  EXPECT_EQ(pB->tone[0].ticksSpaceDuration, 100u);
  EXPECT_EQ(pB->tone[1].ticksToneDuration, 500u);
  EXPECT_EQ(pB->tone[1].ticksSpaceDuration, 0u);
  EXPECT_EQ(T_TONE_u32CalculateToneLength(TONE_USE_CUSTOM, pB), 700u);
  H_MEMORY_vDumpMail(&pTone->header.msghdr);

  // Letting go afterwards changes nothing; a later short press comes back.
  SetView(SONAR_VIEW_PRIORITY);
  Release(KEYMASK_SOFT_KEY_1);
  WaitIdle();
  EXPECT_EQ(View(), SONAR_VIEW_PRIORITY);
  Press(KEYMASK_SOFT_KEY_1);
  Release(KEYMASK_SOFT_KEY_1);
  ASSERT_TRUE(WaitFor([] { return View() == CHART_VIEW_PRIORITY; }));

  // A reset brings the three defaults back.
  GENERIC_MESSAGE m{};
  m.Cmd = CMD_ID_RESET_POS;
  ASSERT_EQ(L_MBOX_SendWaitTicks(M_BUTTON, &m, 3, CBUGSEMA, 5000), lsSUCCESS);
  EXPECT_EQ(Stored("SKY1"), SONAR_DUAL_BEAM_VIEW_PRIORITY);
  EXPECT_EQ(Stored("SKY2"), SONAR_ZOOM_VIEW_PRIORITY);
  EXPECT_EQ(Stored("SKY3"), SONAR_VIEW_PRIORITY);
}

TEST_F(SoftKeys, MenuAboveExclusiveTakesTheKeysUntilReleased) {
  StartButtons();
  Register(M_MENU, KEYMASK_SOFT_KEY_3, KEY_DOWN, REGISTER_MENU);
  Press(KEYMASK_SOFT_KEY_3);
  Release(KEYMASK_SOFT_KEY_3);
  EXPECT_NE(Next(M_MENU), nullptr);
  EXPECT_EQ(T_BUTTON_eTimerUse(), BUTTON_TIMER_NOT_IN_USE);
  EXPECT_EQ(View(), CHART_VIEW_PRIORITY);
  Unregister(M_MENU, KEYMASK_SOFT_KEY_3);
  Press(KEYMASK_SOFT_KEY_3);
  Release(KEYMASK_SOFT_KEY_3);
  ASSERT_TRUE(WaitFor([] { return View() == SONAR_VIEW_PRIORITY; }));
}

// A menu opening over a held soft key takes the key; its release still
// reaches the soft-key task, so the hold ends as a short press and no
// shortcut is stored when the hold time runs out.
TEST_F(SoftKeys, KeyTakenWhileHeldEndsTheHoldAtItsRelease) {
  StartButtons();
  Press(KEYMASK_SOFT_KEY_1);
  ASSERT_EQ(T_BUTTON_eTimerUse(), BUTTON_KEY_DOWN);
  Register(M_MENU, KEYMASK_SOFT_KEY_1 | KEYMASK_SOFT_KEY_2 | KEYMASK_SOFT_KEY_3, KEY_DOWN, REGISTER_MENU);
  Release(KEYMASK_SOFT_KEY_1);
  WaitIdle();
  EXPECT_EQ(Stored("SKY1"), SONAR_DUAL_BEAM_VIEW_PRIORITY) << "no shortcut stored";
  EXPECT_EQ(View(), SONAR_DUAL_BEAM_VIEW_PRIORITY);
  EXPECT_EQ(Next(M_MENU), nullptr) << "the menu asked for presses only";
  // A press made while the menu holds the keys is the menu's alone.
  Press(KEYMASK_SOFT_KEY_2);
  Release(KEYMASK_SOFT_KEY_2);
  auto* pKey = Next(M_MENU);
  ASSERT_NE(pKey, nullptr);
  EXPECT_EQ(pKey->state, KEY_DOWN);
  EXPECT_EQ(T_BUTTON_eTimerUse(), BUTTON_TIMER_NOT_IN_USE);
  Unregister(M_MENU, KEYMASK_SOFT_KEY_1 | KEYMASK_SOFT_KEY_2 | KEYMASK_SOFT_KEY_3);
}

// A stored shortcut from the settings files is used as it is.
TEST_F(SoftKeys, StoredShortcutsAreKept) {
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(MAKE_FCID("SKY2"), RADAR_VIEW_PRIORITY, P_NORMAL));
  StartButtons();
  Press(KEYMASK_SOFT_KEY_2);
  Release(KEYMASK_SOFT_KEY_2);
  ASSERT_TRUE(WaitFor([] { return View() == RADAR_VIEW_PRIORITY; }));
}

}  // namespace
