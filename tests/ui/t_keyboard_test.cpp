// Keyboard task: key ownership by usage and age, what each owner is sent, the
// bad click for unowned keys, the holds of GO TO, VIEW and POWER on a stepped
// key clock, the power countdown into the shutdown, and the resets.
#include <cstring>
#include <string>
#include <vector>

#include "generated/keys/g_keys_platform.h"
#include "key_fixture.h"
#include "runtime/l_clock.h"
#include "n2k/gui_keys_standin.h"
#include "platform/u_reset.h"
#include "ui/t_keyboard_int.h"
#include "ui/t_menu.h"
#include "ui/u_menu.h"

namespace {

using keytest::KeyFixture;

constexpr MBOX A = M_VIEW;
constexpr MBOX B = M_BUTTON;
constexpr MBOX C = M_MENU;

struct REG {
  MBOX mbox;
  U32 u32Mask;
  KEY_STATE eState;
  KEY_USAGE eUsage;
};

struct EXPECT_MSG {
  MBOX mbox;
  KEY_STATE eState;
};

struct OWNERSHIP_CASE {
  const char* pcName;
  std::vector<REG> regs;
  std::vector<std::pair<MBOX, U32>> unregs;
  U32 u32Key;  // pressed, then released
  std::vector<EXPECT_MSG> expected;
  bool bBadClick;
};

class Ownership : public KeyFixture, public ::testing::WithParamInterface<OWNERSHIP_CASE> {};

TEST_P(Ownership, KeyGoesToTheOwnerAlone) {
  const OWNERSHIP_CASE& c = GetParam();
  StartKeyboard();
  for (const REG& r : c.regs) Register(r.mbox, r.u32Mask, r.eState, r.eUsage);
  for (const auto& u : c.unregs) Unregister(u.first, u.second);
  (void)Signalled(SEMA_KEYCLICK_BAD);
  Press(c.u32Key);
  EXPECT_EQ(Signalled(SEMA_KEYCLICK_BAD), c.bBadClick);
  Release(c.u32Key);
  EXPECT_FALSE(Signalled(SEMA_KEYCLICK_BAD)) << "a release never clicks";
  size_t n = 0;
  for (const MBOX m : {A, B, C}) {
    while (const MSG_KEY_CHANGE* p = Next(m)) {
      ASSERT_LT(n, c.expected.size()) << "unexpected message to mailbox " << m;
      EXPECT_EQ(m, c.expected[n].mbox) << n;
      EXPECT_EQ(p->state, c.expected[n].eState) << n;
      EXPECT_EQ(p->key, c.u32Key);
      EXPECT_EQ(p->header.Cmd, CMD_ID_KEY_CHANGE);
      EXPECT_EQ(p->header.msghdr.MsgPriority, 1);
      ++n;
    }
  }
  EXPECT_EQ(n, c.expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Ownership,
    ::testing::Values(
        OWNERSHIP_CASE{"EqualUsageTakesOver",
                       {{A, KEYMASK_ZOOM_IN | KEYMASK_ZOOM_OUT, KEY_CHANGE, REGISTER_VIEW},
                        {B, KEYMASK_ZOOM_IN | KEYMASK_ZOOM_OUT, KEY_CHANGE, REGISTER_VIEW}},
                       {},
                       KEYMASK_ZOOM_IN,
                       {{B, KEY_DOWN}, {B, KEY_UP}},
                       false},
        OWNERSHIP_CASE{"ReleaseGivesTheKeyBack",
                       {{A, KEYMASK_ZOOM_IN | KEYMASK_ZOOM_OUT, KEY_CHANGE, REGISTER_VIEW},
                        {B, KEYMASK_ZOOM_IN | KEYMASK_ZOOM_OUT, KEY_CHANGE, REGISTER_VIEW}},
                       {{B, KEYMASK_ZOOM_OUT | KEYMASK_ZOOM_IN}},
                       KEYMASK_ZOOM_OUT,
                       {{A, KEY_DOWN}, {A, KEY_UP}},
                       false},
        OWNERSHIP_CASE{"MenuBeatsALaterView",
                       {{C, KEYMASK_MARK, KEY_DOWN, REGISTER_MENU}, {A, KEYMASK_MARK, KEY_CHANGE, REGISTER_VIEW}},
                       {},
                       KEYMASK_MARK,
                       {{C, KEY_DOWN}},
                       false},
        OWNERSHIP_CASE{"NewestOfTheHighestAmongThree",
                       {{A, KEYMASK_MENU, KEY_DOWN, REGISTER_MENU},
                        {B, KEYMASK_MENU, KEY_DOWN, REGISTER_MENU},
                        {C, KEYMASK_MENU, KEY_DOWN, REGISTER_VIEW}},
                       {},
                       KEYMASK_MENU,
                       {{B, KEY_DOWN}},
                       false},
        OWNERSHIP_CASE{"MaskTakesOnlyItsKeys",
                       {{A, KEYMASK_MARK, KEY_CHANGE, REGISTER_VIEW}},
                       {},
                       KEYMASK_GOTO,
                       {},
                       true},
        OWNERSHIP_CASE{"PowerIsNotTakenInAMixedMask",
                       {{A, KEYMASK_POWER | KEYMASK_VIEW, KEY_CHANGE, REGISTER_VIEW}},
                       {},
                       KEYMASK_POWER,
                       {},
                       true},
        OWNERSHIP_CASE{"PowerAloneIsTaken",
                       {{A, KEYMASK_POWER, KEY_CHANGE, REGISTER_BASIC}},
                       {},
                       KEYMASK_POWER,
                       {{A, KEY_DOWN}, {A, KEY_UP}},
                       false},
        OWNERSHIP_CASE{"ReleasesOnlyOwnerGetsNoPress",
                       {{A, KEYMASK_INFO, KEY_UP, REGISTER_VIEW}},
                       {},
                       KEYMASK_INFO,
                       {{A, KEY_UP}},
                       false},
        OWNERSHIP_CASE{"LowerOwnerIsNotPassedTheDroppedEvent",
                       {{A, KEYMASK_INFO, KEY_CHANGE, REGISTER_BASIC}, {B, KEYMASK_INFO, KEY_DOWN, REGISTER_MENU}},
                       {},
                       KEYMASK_INFO,
                       {{B, KEY_DOWN}},
                       false},
        OWNERSHIP_CASE{"ViewPressGoesOutAtTheRelease",
                       {{A, KEYMASK_VIEW, KEY_DOWN, REGISTER_EXCLUSIVE}},
                       {},
                       KEYMASK_VIEW,
                       {{A, KEY_DOWN}},
                       false},
        OWNERSHIP_CASE{"ViewBothEdgesAtTheRelease",
                       {{A, KEYMASK_VIEW, KEY_CHANGE, REGISTER_EXCLUSIVE}},
                       {},
                       KEYMASK_VIEW,
                       {{A, KEY_DOWN}, {A, KEY_UP}},
                       false},
        OWNERSHIP_CASE{"UnownedKeyGivesTheBadClick", {}, {}, KEYMASK_SOFT_KEY_2, {}, true},
        OWNERSHIP_CASE{"ReleaseOfAnUnheldKeyChangesNothing",
                       {{A, KEYMASK_EXIT, KEY_DOWN, REGISTER_VIEW}},
                       {{B, KEYMASK_EXIT}},
                       KEYMASK_EXIT,
                       {{A, KEY_DOWN}},
                       false}),
    [](const ::testing::TestParamInfo<OWNERSHIP_CASE>& i) { return std::string(i.param.pcName); });

// The key mode follows the owner: a repeating owner gets repeats, and when it
// releases the key the earlier owner's mode (no repeat) is set up again.
TEST_F(KeyFixture, KeyModeIsSetUpFromTheOwner) {
  StartKeyboard();
  Register(A, KEYMASK_ZOOM_IN, KEY_DOWN, REGISTER_VIEW, FALSE);
  Register(B, KEYMASK_ZOOM_IN, KEY_DOWN, REGISTER_VIEW, TRUE);
  Press(KEYMASK_ZOOM_IN);
  At(700);  // past the first repeat
  At(900);
  Release(KEYMASK_ZOOM_IN);
  int nB = 0;
  while (Next(B) != nullptr) ++nB;
  EXPECT_GE(nB, 2) << "press and repeats";
  Unregister(B, KEYMASK_ZOOM_IN);
  Press(KEYMASK_ZOOM_IN);
  At(2000);
  At(2400);
  Release(KEYMASK_ZOOM_IN);
  int nA = 0;
  while (Next(A) != nullptr) ++nA;
  EXPECT_EQ(nA, 1) << "no repeats for the owner that asked for none";
}

TEST_F(KeyFixture, GotoHoldSignalsOnceAfterOneAndAHalfSecondsDespiteRepeats) {
  StartKeyboard();
  Register(A, KEYMASK_GOTO, KEY_DOWN, REGISTER_VIEW, TRUE);
  (void)Signalled(SEMA_KEYBOARD_LONG_GOTO);
  At(0);
  Press(KEYMASK_GOTO);
  for (U32 t : {300u, 600u, 900u, 1200u, 1499u}) {
    At(t);
    EXPECT_FALSE(Signalled(SEMA_KEYBOARD_LONG_GOTO)) << t;
  }
  At(1500);
  EXPECT_TRUE(Signalled(SEMA_KEYBOARD_LONG_GOTO));
  At(3000);
  EXPECT_FALSE(Signalled(SEMA_KEYBOARD_LONG_GOTO)) << "one signal per press";
  Release(KEYMASK_GOTO);
  // A new press starts a new hold.
  Press(KEYMASK_GOTO);
  At(4499);
  EXPECT_FALSE(Signalled(SEMA_KEYBOARD_LONG_GOTO));
  At(4500);
  EXPECT_TRUE(Signalled(SEMA_KEYBOARD_LONG_GOTO));
}

TEST_F(KeyFixture, ViewHoldOpensTheSelectionMenuOncePerPress) {
  StartKeyboard();
  const U32 u32Base = GUI_u32SelectViewMenuRegistrations();
  Register(A, KEYMASK_VIEW, KEY_DOWN, REGISTER_EXCLUSIVE);
  At(0);
  Press(KEYMASK_VIEW);
  At(1000);
  EXPECT_EQ(GUI_u32SelectViewMenuRegistrations(), u32Base);
  EXPECT_EQ(Next(A), nullptr) << "the press waits for the release";
  At(1001);
  EXPECT_EQ(GUI_u32SelectViewMenuRegistrations(), u32Base + 1);
  At(2500);
  EXPECT_EQ(GUI_u32SelectViewMenuRegistrations(), u32Base + 1);
  Release(KEYMASK_VIEW);
  const MSG_KEY_CHANGE* p = Next(A);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->state, KEY_DOWN);
  // A short press opens nothing.
  Press(KEYMASK_VIEW);
  At(3200);
  Release(KEYMASK_VIEW);
  EXPECT_EQ(GUI_u32SelectViewMenuRegistrations(), u32Base + 1);
  EXPECT_NE(Next(A), nullptr);
}

TEST_F(KeyFixture, PowerCountdownStagesAndRelease) {
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(KEY_TVUE, M_CBUG, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT));
  auto NextViewCommand = [](LAYER_ID* pLayer) {
    auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_CBUG));
    if (p == nullptr) return CMD_ID_INVALID_ID;
    const CMD_ID e = p->Cmd;
    if (e == CMD_ID_REGISTER_LAYER) {
      const auto* pReg = reinterpret_cast<MSG_REGISTER_LAYER*>(p);
      *pLayer = pReg->layer;
      EXPECT_EQ(pReg->where_used, USED_BY_ALL);
      EXPECT_EQ(pReg->pDrawFunction, &T_KEYBOARD_vDrawShutdownMessage);
    } else if (e == CMD_ID_UNREGISTER_LAYER) {
      *pLayer = reinterpret_cast<MSG_UNREGISTER_LAYER*>(p)->layer;
    }
    H_MEMORY_vDumpMail(&p->msghdr);
    return e;
  };
  LAYER_ID eLayer = USED_BY_NONE;
  StartKeyboard();
  Register(A, KEYMASK_POWER, KEY_CHANGE, REGISTER_BASIC);
  At(0);
  Press(KEYMASK_POWER);
  At(999);
  EXPECT_FALSE(T_KEYBOARD_bCountdownShown());
  At(1000);
  EXPECT_TRUE(T_KEYBOARD_bCountdownShown());
  EXPECT_EQ(T_KEYBOARD_s32CountdownText(), FIRST_SHUTDOWN_MESSAGE);
  EXPECT_EQ(NextViewCommand(&eLayer), CMD_ID_REGISTER_LAYER);
  EXPECT_EQ(eLayer, SHUTDOWN_LAYER);
  EXPECT_EQ(NextViewCommand(&eLayer), CMD_ID_INVALID_ID) << "registered once";
  At(1999);
  EXPECT_EQ(T_KEYBOARD_s32CountdownText(), FIRST_SHUTDOWN_MESSAGE);
  (void)Signalled(SEMA_VIEW_UPDATE);
  At(2000);
  EXPECT_EQ(T_KEYBOARD_s32CountdownText(), SECOND_SHUTDOWN_MESSAGE);
  EXPECT_TRUE(Signalled(SEMA_VIEW_UPDATE));
  Release(KEYMASK_POWER);
  EXPECT_FALSE(T_KEYBOARD_bCountdownShown());
  EXPECT_EQ(NextViewCommand(&eLayer), CMD_ID_UNREGISTER_LAYER);
  EXPECT_EQ(eLayer, SHUTDOWN_LAYER);
  // The owner got both edges; the next press counts from the start again.
  ASSERT_NE(Next(A), nullptr);
  ASSERT_NE(Next(A), nullptr);
  Press(KEYMASK_POWER);
  At(2900);
  EXPECT_FALSE(T_KEYBOARD_bCountdownShown());
  At(3900);
  EXPECT_TRUE(T_KEYBOARD_bCountdownShown());
  EXPECT_EQ(T_KEYBOARD_s32CountdownText(), FIRST_SHUTDOWN_MESSAGE);
  Release(KEYMASK_POWER);
}

TEST_F(KeyFixture, PowerCountdownWaitsWhileGotoIsDown) {
  StartKeyboard();
  At(0);
  Press(KEYMASK_GOTO);
  Press(KEYMASK_POWER);
  At(1500);
  EXPECT_FALSE(T_KEYBOARD_bCountdownShown());
  Release(KEYMASK_GOTO);
  At(1600);
  EXPECT_TRUE(T_KEYBOARD_bCountdownShown());
  Release(KEYMASK_POWER);
}

TEST(ShutdownText, StagesInEnglish) {
  char ac[100];
  std::memset(ac, 'x', sizeof ac);
  ac[99] = '\0';
  T_KEYBOARD_vComposeShutdownText(FIRST_SHUTDOWN_MESSAGE, 0, ac);
  EXPECT_STREQ(ac, "Shutdown in 2 seconds");
  T_KEYBOARD_vComposeShutdownText(SECOND_SHUTDOWN_MESSAGE, 0, ac);
  EXPECT_STREQ(ac, "Shutdown in 1 seconds");
  T_KEYBOARD_vComposeShutdownText(LAST_SHUTDOWN_MESSAGE, 5, ac);
  EXPECT_STREQ(ac, "Shutting Down...");
  T_KEYBOARD_vComposeShutdownText(static_cast<SHUTDOWN_MESSAGE>(0), 0, ac);
  EXPECT_STREQ(ac, "Shutting Down...") << "other values keep the buffer";
}

std::atomic<int> g_nStops{0};

// Answers stop requests of one mailbox and reports each on stderr.
void vResponder(void* pv) {
  const MBOX mbox = static_cast<MBOX>(reinterpret_cast<intptr_t>(pv));
  for (;;) {
    auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_ReceiveWait(mbox));
    if (p == nullptr) continue;
    if (p->Cmd == CMD_ID_SHUTDOWN) {
      fprintf(stderr, "stopped %d\n", static_cast<int>(mbox));
      ++g_nStops;
    }
    H_MEMORY_vDumpMail(&p->msghdr);
  }
}

class KeyboardShutdown : public KeyFixture {
 protected:
  static void Publish(const char (&ac)[5], MBOX mbox, TASK task) {
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID(ac), mbox, P_NORMAL, D_MAILBOX, nullptr,
                                                 DB_NEVER_TIMES_OUT));
    ASSERT_EQ(L_TASK_StartEntry(task, vResponder, reinterpret_cast<void*>(static_cast<intptr_t>(mbox))), lsSUCCESS);
  }
};

// Power held through the countdown: every task is stopped, the late ones in
// their order after the others, and the process ends with status 10 once the
// key is let go.
TEST_F(KeyboardShutdown, PowerHeldThreeSecondsEndsTheProcessWithStatusTen) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Publish("TABC", M_INFO, INFOTASK);
        Publish("TMSG", M_GMSG, GMSGTASK);
        Publish("TDSP", M_DISPLAY, DISPTASK);
        StartKeyboard();
        At(0);
        Press(KEYMASK_POWER);
        At(2999);
        fprintf(stderr, "at 2999 still running\n");
        keytest::g_u32Clock = 100000 + 3000;
        // The sequence has begun once the first task was stopped; then let go,
        // so it ends without waiting 5 s for the release.
        if (!keytest::WaitFor([] { return g_nStops.load() > 0; })) fprintf(stderr, "no stop\n");
        H_INPUTDEV_vPush(keytest::EV_KEY_TYPE, keytest::u16Code(KEYMASK_POWER), 0);
        for (;;) L_CLOCK_Sleep(1000);
      },
      ::testing::ExitedWithCode(10),
      "at 2999 still running\n(.|\n)*stopped 12(.|\n)*stopped 53(.|\n)*stopped 4\n");
}

TEST_F(KeyboardShutdown, InitiateShutdownWithBothFlagsDoesNothingAndResetEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        StartKeyboard();
        auto* p = static_cast<MSG_INITIATE_SHUTDOWN*>(H_MEMORY_pvMalloc(sizeof(MSG_INITIATE_SHUTDOWN)));
        p->header.Cmd = CMD_ID_INITIATE_SHUTDOWN;
        p->bReset = TRUE;
        p->bPowerOff = TRUE;
        (void)L_MBOX_Send(M_KEYB, p, 3, 0);
        SyncKeyboard();
        fprintf(stderr, "still running\n");
        MSG_INITIATE_SHUTDOWN m{};
        m.header.Cmd = CMD_ID_INITIATE_SHUTDOWN;
        m.bReset = TRUE;
        (void)L_MBOX_SendWaitTicks(M_KEYB, &m, 3, CBUGSEMA, 10000);
        for (;;) L_CLOCK_Sleep(1000);
      },
      ::testing::ExitedWithCode(10), "still running\n");
}

// At the run-system command the "Restore Defaults" action row goes to the
// Setup tab, with a confirmation, calling the factory defaults.
TEST_F(KeyFixture, RunSystemRegistersRestoreDefaults) {
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr,
                                               DB_NEVER_TIMES_OUT));
  StartKeyboard();
  GENERIC_MESSAGE m{};
  m.Cmd = CMD_ID_RUN_SYSTEM;
  ASSERT_EQ(L_MBOX_SendWaitTicks(M_KEYB, &m, 3, CBUGSEMA, 5000), lsSUCCESS);
  auto* p = static_cast<MSG_ADD_MENU_ITEM*>(L_MBOX_Receive(M_MENU));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->descriptor.pMenuName, &Restore_Defaults);
  EXPECT_EQ(p->pTabName, &PHRASE_MENU_SETUP);
  EXPECT_EQ(p->descriptor.menuPriority, 137);
  EXPECT_EQ(p->descriptor.control, M_ACTION);
  EXPECT_EQ(p->descriptor.parameters.action.pt2Function, &T_KEYBOARD_vRestoreFactoryDefaults);
  EXPECT_TRUE(p->descriptor.parameters.action.confirm);
  H_MEMORY_vDumpMail(&p->header.msghdr);
}

// A model change and factory defaults reach every task but the keyboard task.
TEST_F(KeyFixture, ResetBroadcastsSkipTheKeyboardTask) {
  StartKeyboard();
  for (const auto& [ac, mbox] : {std::pair{"TAAA", A}, std::pair{"TBBB", B}}) {
    ASSERT_FALSE(
        H_DATABASE_bUpdateEverythingU32(H_DATABASE_fcidFromText(ac), mbox, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT));
  }
  auto Count = [](MBOX m) {
    int n = 0;
    while (void* pv = L_MBOX_Receive(m)) {
      EXPECT_EQ(static_cast<GENERIC_MESSAGE*>(pv)->Cmd, CMD_ID_RESET_POS);
      H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
      ++n;
    }
    return n;
  };
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("SMDL"), 77, P_NORMAL));
  SyncKeyboard();
  EXPECT_EQ(Count(A), 1);
  EXPECT_EQ(Count(B), 1);
  (void)Signalled(SEMA_KEYCLICK_GOOD);
  T_KEYBOARD_vRestoreFactoryDefaults();
  EXPECT_EQ(Count(A), 1);
  EXPECT_EQ(Count(B), 1);
  BOOLEAN b = FALSE;
  ASSERT_TRUE(H_DATABASE_bFetchBoolean(MAKE_FCID("SDBV"), &b));
  EXPECT_TRUE(b);
  ASSERT_TRUE(H_DATABASE_bFetchBoolean(MAKE_FCID("SRDF"), &b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
  // Nothing was queued for the keyboard task itself.
  SyncKeyboard();
  EXPECT_EQ(Next(M_KEYB), nullptr);
}

}  // namespace
