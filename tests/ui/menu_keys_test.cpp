// Keys in menus: MENU cycling the express and main menus, the sideways
// hold-over after opening, a held slider stepping with acceleration and
// written once at the release, selector limits and loops, EXIT in the main
// menu, the in-place choice list and the confirmation box.
#include "menu_fixture.h"
#include "n2k/gui_readout_standin.h"
#include "nav/t_nav_alarm.h"
#include "ui/t_menu_keys.h"
#include "test_settings.h"

namespace {

const char* const kTab[22] = TEST_PHRASE("Sonar");
const char* const kSlider[22] = TEST_PHRASE("Gain");
const char* const kSelector[22] = TEST_PHRASE("Mode");
const char* const kAction[22] = TEST_PHRASE("Reset");
const char* const kChoices[3][22] = {TEST_PHRASE("One"), TEST_PHRASE("Two"), TEST_PHRASE("Three")};
const MENU_NAME kChoiceNames[3] = {&kChoices[0], &kChoices[1], &kChoices[2]};
const U32 kChoiceValues[3] = {10, 20, 30};
const MENU_LIMITS kLimits[] = {{U_NONE, 0.0f, 100.0f, 1.0f}};

constexpr LAYER_ID VIEW_A = static_cast<LAYER_ID>(10);
constexpr FOURCHARID YSLD = MAKE_FCID("YSLD");
constexpr FOURCHARID YSEL = MAKE_FCID("YSEL");
int g_nActions = 0;
void vAction() { ++g_nActions; }

class MenuKeys : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    g_nActions = 0;
    test_settings::PublishS(KEY_CVEW, VIEW_A);
    test_settings::PublishS(KEY_CVAS, SPLIT_FULL_WINDOW);
    test_settings::PublishS(KEY_YSLD, 0);
    (void)H_DATABASE_bUpdateEverythingU32(YSEL, 10, P_NORMAL, D_UNSIGNED32, nullptr, DB_NEVER_TIMES_OUT);
    ASSERT_TRUE(U_MENU_bRegisterTab(&kTab, SONAR_TAB_PRIORITY, nullptr, M_BASIC));
    ASSERT_TRUE(U_MENU_bRegisterMainActionMenu(&kAction, &kTab, static_cast<MENU_PRIORITY>(1), vAction, TRUE,
                                               M_BASIC));
    Pump();
  }
  void AddExpress() {
    ASSERT_TRUE(U_MENU_bRegisterHotSliderMenu(&kSlider, VIEW_A, SPLIT_FULL_WINDOW, nullptr,
                                              static_cast<MENU_PRIORITY>(1), YSLD, kLimits, nullptr, nullptr, nullptr,
                                              M_BASIC));
    ASSERT_TRUE(U_MENU_bRegisterHotSelectorMenu(&kSelector, VIEW_A, SPLIT_FULL_WINDOW, nullptr,
                                                static_cast<MENU_PRIORITY>(2), YSEL, 3, kChoiceNames, kChoiceValues,
                                                M_BASIC));
    Pump();
  }
  void Key(U32 u32Key, KEY_STATE eState = KEY_DOWN, CURSOR_POSITION eCursor = CURSOR_UP, U32 u32Count = 1) {
    MSG_KEY_CHANGE m{};
    m.header.Cmd = CMD_ID_KEY_CHANGE;
    m.key = u32Key;
    m.state = eState;
    m.count = u32Count;
    m.cursor = eCursor;
    T_MENU_vHandleMessage(&m.header);
    Pump();
  }
  void Cursor(CURSOR_POSITION e, U32 u32Count = 1) { Key(KEYMASK_CURSOR, KEY_DOWN, e, u32Count); }
  void Release(CURSOR_POSITION e) { Key(KEYMASK_CURSOR, KEY_UP, e); }
  static bool bClick(SEMA s) { return L_SEMA_WaitTicks(s, 1) == lsSUCCESS; }
  static void ClearClicks() {
    (void)bClick(SEMA_KEYCLICK_GOOD);
    (void)bClick(SEMA_KEYCLICK_BAD);
  }
  static MENU_ITEM* Row() { return s_activeMenuList[s_activeMenuItemIndex]; }
};

TEST_F(MenuKeys, MenuCyclesExpressMainAndClosed) {
  AddExpress();
  const S32 aExpected[] = {EXPRESS_MENU, MAIN_MENU, NO_MENU, EXPRESS_MENU};
  for (S32 s32 : aExpected) {
    ClearClicks();
    Key(KEYMASK_MENU);
    EXPECT_EQ(Cmnu(), s32);
    EXPECT_TRUE(bClick(SEMA_KEYCLICK_GOOD));
  }
}

TEST_F(MenuKeys, MenuWithoutExpressItemsOpensMainThenCloses) {
  Key(KEYMASK_MENU);
  EXPECT_EQ(Cmnu(), MAIN_MENU);
  Key(KEYMASK_MENU);
  EXPECT_EQ(Cmnu(), NO_MENU);
}

TEST_F(MenuKeys, MenuRefusedWhileAnotherUnitsMenuIsOpen) {
  (void)H_DATABASE_bUpdateEverythingBoolean(MAKE_FCID("RMNU"), TRUE, P_NORMAL, D_UNKNOWN, nullptr,
                                            DB_NEVER_TIMES_OUT);
  ClearClicks();
  const U32 u32Resets = GUI_u32ReadoutStatusResets();
  Key(KEYMASK_MENU);
  EXPECT_EQ(Cmnu(), NO_MENU);
  EXPECT_TRUE(bClick(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(T_NAV_pLastNote(), &PHRASE_NETWORK_MENU_OPEN);
  EXPECT_EQ(T_NAV_s32LastNoteSeconds(), 5);
  EXPECT_EQ(GUI_u32ReadoutStatusResets(), u32Resets + 1) << "every MENU press ends by resetting the readout flag";
}

// East right after opening is ignored; after the hold-over it steps.
TEST_F(MenuKeys, SidewaysIgnoredJustAfterOpening) {
  AddExpress();
  Key(KEYMASK_MENU);
  ASSERT_EQ(Row()->control, M_SLIDER);
  ClearClicks();
  Cursor(CURSOR_EAST);
  Release(CURSOR_EAST);
  EXPECT_EQ(test_settings::GetS(YSLD), 0);
  EXPECT_FALSE(bClick(SEMA_KEYCLICK_GOOD));
  T_MENU_vTestAdvanceKeyClock(MENU_SIDEWAYS_HOLD_MS + 1);
  Cursor(CURSOR_EAST);
  Release(CURSOR_EAST);
  EXPECT_EQ(test_settings::GetS(YSLD), 1);
  EXPECT_TRUE(bClick(SEMA_KEYCLICK_GOOD));
  // South restarts the hold-over.
  Cursor(CURSOR_SOUTH);
  Release(CURSOR_SOUTH);
  Cursor(CURSOR_NORTH);
  Release(CURSOR_NORTH);
  Cursor(CURSOR_EAST);
  Release(CURSOR_EAST);
  EXPECT_EQ(test_settings::GetS(YSLD), 1);
}

// A held East: one step per event up to count 19, then count - 19 per event;
// the database is written once, at the release; clicks only on the first event.
TEST_F(MenuKeys, HeldSliderAcceleratesAndWritesOnceAtRelease) {
  AddExpress();
  Key(KEYMASK_MENU);
  T_MENU_vTestAdvanceKeyClock(MENU_SIDEWAYS_HOLD_MS + 1);
  ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(YSLD, M_DUMMY, TRUE, FALSE, TRUE));
  ClearClicks();
  S32 s32Expected = 0;
  for (U32 u32Count = 1; u32Count <= 23; ++u32Count) {
    Cursor(CURSOR_EAST, u32Count);
    s32Expected += u32Count < 20 ? 1 : static_cast<S32>(u32Count) - 19;
    EXPECT_EQ(Row()->unitsValue.s32Val, s32Expected) << u32Count;
    EXPECT_EQ(bClick(SEMA_KEYCLICK_GOOD), u32Count == 1) << u32Count;
  }
  EXPECT_EQ(s32Expected, 29);
  EXPECT_EQ(test_settings::GetS(YSLD), 0);
  EXPECT_EQ(L_MBOX_Receive(M_DUMMY), nullptr);
  Release(CURSOR_EAST);
  EXPECT_EQ(test_settings::GetS(YSLD), 29);
  int nWrites = 0;
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_DUMMY))) {
    ++nWrites;
    H_MEMORY_vDumpMail(&p->msghdr);
  }
  EXPECT_EQ(nWrites, 1);
  // At the maximum a further step is refused.
  for (U32 u32Count = 1; u32Count <= 30; ++u32Count) Cursor(CURSOR_EAST, u32Count);
  Release(CURSOR_EAST);
  EXPECT_EQ(test_settings::GetS(YSLD), 100);
  ClearClicks();
  Cursor(CURSOR_EAST);
  EXPECT_TRUE(bClick(SEMA_KEYCLICK_BAD));
  Release(CURSOR_EAST);
}

TEST_F(MenuKeys, SelectorStopsAtItsEndsAndWritesEachChoice) {
  AddExpress();
  Key(KEYMASK_MENU);
  Cursor(CURSOR_SOUTH);
  Release(CURSOR_SOUTH);
  T_MENU_vTestAdvanceKeyClock(MENU_SIDEWAYS_HOLD_MS + 1);
  ASSERT_EQ(Row()->control, M_SELECTION_BOX);
  ClearClicks();
  Cursor(CURSOR_WEST);  // first choice: refused, no wrap
  EXPECT_TRUE(bClick(SEMA_KEYCLICK_BAD));
  Release(CURSOR_WEST);
  Cursor(CURSOR_EAST);
  Release(CURSOR_EAST);
  Cursor(CURSOR_EAST);
  Release(CURSOR_EAST);
  EXPECT_EQ(test_settings::GetS(YSEL), 30);
  ClearClicks();
  Cursor(CURSOR_EAST);  // last choice, not a looping menu
  EXPECT_TRUE(bClick(SEMA_KEYCLICK_BAD));
  Release(CURSOR_EAST);
  EXPECT_EQ(test_settings::GetS(YSEL), 30);
}

TEST_F(MenuKeys, ListWrapsBetweenFirstAndLastRow) {
  AddExpress();
  Key(KEYMASK_MENU);
  Cursor(CURSOR_NORTH);
  Release(CURSOR_NORTH);
  EXPECT_EQ(s_activeMenuItemIndex, 1);
  Cursor(CURSOR_SOUTH);
  Release(CURSOR_SOUTH);
  EXPECT_EQ(s_activeMenuItemIndex, 0);
}

// EXIT in the main menu: from a row to the tab strip, then closed. An action
// with confirmation shows the box on East; a second East confirms.
TEST_F(MenuKeys, MainMenuExitAndConfirmation) {
  Key(KEYMASK_MENU);
  ASSERT_EQ(Cmnu(), MAIN_MENU);
  Cursor(CURSOR_SOUTH);
  Release(CURSOR_SOUTH);
  ASSERT_TRUE(s_bMenuItemActive);
  T_MENU_vTestAdvanceKeyClock(MENU_SIDEWAYS_HOLD_MS + 1);
  Cursor(CURSOR_EAST);
  Release(CURSOR_EAST);
  EXPECT_TRUE(s_bConfirmActive);
  EXPECT_EQ(g_nActions, 0);
  ClearClicks();
  Cursor(CURSOR_NORTH);  // refused while the box is shown
  EXPECT_TRUE(bClick(SEMA_KEYCLICK_BAD));
  Release(CURSOR_NORTH);
  T_MENU_vTestAdvanceKeyClock(MENU_SIDEWAYS_HOLD_MS + 1);
  Cursor(CURSOR_EAST);
  Release(CURSOR_EAST);
  EXPECT_FALSE(s_bConfirmActive);
  EXPECT_EQ(g_nActions, 1);
  Key(KEYMASK_EXIT);
  EXPECT_FALSE(s_bMenuItemActive);
  EXPECT_EQ(Cmnu(), MAIN_MENU);
  Key(KEYMASK_EXIT);
  EXPECT_EQ(Cmnu(), NO_MENU);
}

TEST_F(MenuKeys, OtherKeysAreRefusedAndHiddenMenusIgnoreAllButExit) {
  AddExpress();
  Key(KEYMASK_MENU);
  ClearClicks();
  Key(KEYMASK_GOTO);
  EXPECT_TRUE(bClick(SEMA_KEYCLICK_BAD));
  EXPECT_FALSE(bClick(SEMA_KEYCLICK_BAD));  // once
  s_bMenuHidden = TRUE;
  Key(KEYMASK_MENU);
  EXPECT_EQ(Cmnu(), EXPRESS_MENU);
  Key(KEYMASK_EXIT);
  EXPECT_FALSE(s_bMenuHidden);
  EXPECT_EQ(Cmnu(), NO_MENU);
}


// One East or West on rows of every stepping kind, from a value, after the
// hold-over. Variable-step sliders step by their levels (1 up to the first
// level, 5 up to the second, 10 above it); the others by their limits' step.
TEST_F(MenuKeys, SidewaysStepsByTheRowsLevelsAndSteps) {
  const char* const kVarStep[22] = TEST_PHRASE("Range");
  const char* const kEntry[22] = TEST_PHRASE("Offset");
  const MENU_LIMITS kWide[] = {{U_NONE, 0.0f, 200.0f, 1.0f}};
  const MENU_LIMITS kTens[] = {{U_NONE, 0.0f, 200.0f, 10.0f}};
  const MENU_STEP_LEVELS kLevels[] = {{U_NONE, 10.0f, 50.0f}};
  struct Case {
    MENU_CONTROL control;
    DATA_TYPE type;
    float from;
    CURSOR_POSITION dir;
    float to;
  };
  const Case cases[] = {
      {M_SLIDER_VARIABLE_STEP, D_FLOAT, 60.0f, CURSOR_EAST, 70.0f},
      {M_SLIDER_VARIABLE_STEP, D_FLOAT, 5.0f, CURSOR_EAST, 6.0f},
      {M_SLIDER_VARIABLE_STEP, D_FLOAT, 10.0f, CURSOR_EAST, 15.0f},
      {M_SLIDER_VARIABLE_STEP, D_FLOAT, 30.0f, CURSOR_EAST, 35.0f},
      {M_SLIDER_VARIABLE_STEP, D_FLOAT, 50.0f, CURSOR_EAST, 60.0f},
      {M_SLIDER_VARIABLE_STEP, D_FLOAT, 60.0f, CURSOR_WEST, 50.0f},
      {M_SLIDER_VARIABLE_STEP, D_FLOAT, 30.0f, CURSOR_WEST, 25.0f},
      {M_SLIDER_VARIABLE_STEP, D_FLOAT, 5.0f, CURSOR_WEST, 4.0f},
      {M_SLIDER_VARIABLE_STEP, D_UNSIGNED32, 60.0f, CURSOR_EAST, 70.0f},
      {M_SLIDER_VARIABLE_STEP, D_UNSIGNED32, 30.0f, CURSOR_WEST, 25.0f},
      {M_SLIDER_VARIABLE_STEP, D_UNSIGNED32, 5.0f, CURSOR_EAST, 6.0f},
      {M_NUMERIC_ENTRY, D_FLOAT, 60.0f, CURSOR_EAST, 70.0f},
      {M_NUMERIC_ENTRY, D_FLOAT, 60.0f, CURSOR_WEST, 50.0f},
      {M_NUMERIC_ENTRY, D_UNSIGNED32, 60.0f, CURSOR_EAST, 70.0f},
      {M_NUMERIC_ENTRY, D_SIGNED32, 60.0f, CURSOR_WEST, 50.0f},
  };
  constexpr FOURCHARID YVAL = MAKE_FCID("YVAL");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "control " << c.control << " type " << c.type << " from " << c.from
                                    << " dir " << c.dir);
    if (c.type == D_FLOAT) {
      ASSERT_FALSE(H_DATABASE_bUpdateEverythingFloat(YVAL, c.from, P_NORMAL, D_FLOAT, nullptr, DB_NEVER_TIMES_OUT));
    } else {
      ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(YVAL, static_cast<U32>(c.from), P_NORMAL, c.type, nullptr,
                                                   DB_NEVER_TIMES_OUT));
    }
    if (c.control == M_SLIDER_VARIABLE_STEP) {
      ASSERT_TRUE(U_MENU_bRegisterHotVarStepSliderMenu(&kVarStep, VIEW_A, SPLIT_FULL_WINDOW, nullptr,
                                                       static_cast<MENU_PRIORITY>(1), YVAL, kWide, kLevels, nullptr,
                                                       nullptr, nullptr, M_BASIC));
    } else {
      ASSERT_TRUE(U_MENU_bRegisterHotNumEntryMenu(&kEntry, VIEW_A, SPLIT_FULL_WINDOW, nullptr,
                                                  static_cast<MENU_PRIORITY>(1), YVAL, kTens, nullptr, nullptr,
                                                  nullptr, M_BASIC));
    }
    Pump();
    Key(KEYMASK_MENU);
    ASSERT_EQ(Cmnu(), EXPRESS_MENU);
    ASSERT_EQ(Row()->control, c.control);
    T_MENU_vTestAdvanceKeyClock(MENU_SIDEWAYS_HOLD_MS + 1);
    Cursor(c.dir);
    Release(c.dir);
    if (c.type == D_FLOAT) {
      float f = -1.0f;
      EXPECT_TRUE(H_DATABASE_bFetchFloat(YVAL, &f));
      EXPECT_FLOAT_EQ(f, c.to);
    } else {
      EXPECT_EQ(test_settings::GetS(YVAL), static_cast<S32>(c.to));
    }
    Key(KEYMASK_EXIT);
    ASSERT_EQ(Cmnu(), NO_MENU);
    ASSERT_TRUE(U_MENU_bUnregisterHotMenuItem(c.control == M_NUMERIC_ENTRY ? &kEntry : &kVarStep, VIEW_A,
                                              SPLIT_FULL_WINDOW));
    Pump();
  }
}

}  // namespace
