// Menu activation: the user level at run-system and shutdown, opening each
// menu kind with its keys and layer, the rows of the user level, nesting up to
// four levels and back, the scroll window, closing with the EXIT hold-over,
// and the menu mutex taken by activations from other tasks.
#include <array>
#include <functional>

#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "menu_fixture.h"
#include "n2k/gui_readout_standin.h"
#include "nav/t_nav_alarm.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "test_support.h"

namespace {

const char* const kNames[16][22] = {
    TEST_PHRASE("A"), TEST_PHRASE("B"), TEST_PHRASE("C"), TEST_PHRASE("D"), TEST_PHRASE("E"), TEST_PHRASE("F"),
    TEST_PHRASE("G"), TEST_PHRASE("H"), TEST_PHRASE("I"), TEST_PHRASE("J"), TEST_PHRASE("K"), TEST_PHRASE("L"),
    TEST_PHRASE("M"), TEST_PHRASE("N"), TEST_PHRASE("O"), TEST_PHRASE("P")};
const char* const kTab[22] = TEST_PHRASE("Sonar");
const char* const kAdvTab[22] = TEST_PHRASE("Network");
const char* const kSubs[6][22] = {TEST_PHRASE("S0"), TEST_PHRASE("S1"), TEST_PHRASE("S2"),
                                  TEST_PHRASE("S3"), TEST_PHRASE("S4"), TEST_PHRASE("S5")};
const char* const kInfo[22] = TEST_PHRASE("Info");

MENU_NAME N(int i) { return &kNames[i]; }
void vAction() {}

constexpr LAYER_ID VIEW_A = static_cast<LAYER_ID>(10);
constexpr FOURCHARID CUSR = MAKE_FCID("CUSR");
constexpr FOURCHARID SUSR = MAKE_FCID("SUSR");

class MenuActivation : public MenuFixture {
 protected:
  void AddTab(MENU_NAME pTab = &kTab, TAB_PRIORITY ePos = SONAR_TAB_PRIORITY, MENU_USER_LEVEL eLevel = M_BASIC) {
    ASSERT_TRUE(U_MENU_bRegisterTab(pTab, ePos, nullptr, eLevel));
    Pump();
  }
  void AddTabAction(int i, MENU_USER_LEVEL eLevel = M_BASIC, MENU_NAME pTab = &kTab) {
    ASSERT_TRUE(U_MENU_bRegisterMainActionMenu(N(i), pTab, static_cast<MENU_PRIORITY>(i), vAction, FALSE, eLevel));
  }
  void AddHotAction(int i, SPLIT_WINDOW_TYPE eSide, MENU_USER_LEVEL eLevel = M_BASIC) {
    ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(N(i), VIEW_A, eSide, nullptr, static_cast<MENU_PRIORITY>(i), vAction,
                                              FALSE, eLevel));
  }
  static void SetLevel(U32 u32Level) { ASSERT_FALSE(H_DATABASE_bUpdateValueU32(CUSR, u32Level, P_NORMAL)); }
  static void SetView(S32 s32View, S32 s32Side) {
    test_settings::PublishS(KEY_CVEW, s32View);
    test_settings::PublishS(KEY_CVAS, s32Side);
  }
  static MENU_NAME Selected() {
    return (s_activeMenuItemIndex >= 0 && s_activeMenuItemIndex < s_numActiveMenuItems)
               ? s_activeMenuList[s_activeMenuItemIndex]->pMenuTitle
               : nullptr;
  }
  static std::vector<int> Rows() {
    std::vector<int> v;
    for (S32 i = 0; i < s_numActiveMenuItems; ++i) {
      int n = -1;
      for (int k = 0; k < 16; ++k) n = (s_activeMenuList[i]->pMenuTitle == N(k)) ? k : n;
      v.push_back(n);
    }
    return v;
  }
};

TEST_F(MenuActivation, RunSystemChoosesTheUserLevel) {
  struct CASE {
    const char* pcName;
    S32 s32Saved;  // -1: SUSR never written
    S32 s32State;
    U32 u32Expected;
  };
  const CASE cases[] = {{"never saved", -1, 3, M_ADVANCED},
                        {"saved normal", 1, 3, M_BASIC},
                        {"point of sale", 1, 6, M_ADVANCED}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.pcName);
    H_DATABASE_vDeleteEntry(SUSR);
    if (c.s32Saved >= 0) test_settings::PublishS(KEY_SUSR, c.s32Saved, D_UNKNOWN);
    test_settings::PublishS(KEY_CCST, c.s32State);
    T_MENU_vHandleRunSystem();
    U32 u32 = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(CUSR, &u32));
    EXPECT_EQ(u32, c.u32Expected);
    EXPECT_TRUE(HasKeyRegistration(Keys(), KEYMASK_MENU, REGISTER_EXCLUSIVE));
  }
  // The "User Mode" selector goes to the Setup tab.
  AddTab(&PHRASE_MENU_SETUP, SETUP_TAB_PRIORITY);
  T_MENU_vHandleRunSystem();
  Pump();
  const MENU_TAB& setup = s_mainMenuTabs[SETUP_TAB_PRIORITY];
  ASSERT_EQ(setup.numMenuItems, 1);
  EXPECT_EQ(setup.pFirstItem->pMenuTitle, &PHRASE_MENU_USER_MODE);
  EXPECT_EQ(setup.pFirstItem->priority, MENU_USER_MODE);
  EXPECT_EQ(setup.pFirstItem->parameters.selectionBox.FourCharId, CUSR);
}

TEST_F(MenuActivation, ShutdownSavesTheUserLevel) {
  const std::pair<U32, U32> cases[] = {{3, 1}, {2, 2}, {1, 1}};
  for (const auto& c : cases) {
    SetLevel(c.first);
    GENERIC_MESSAGE msg{};
    msg.Cmd = CMD_ID_SHUTDOWN;
    T_MENU_vHandleMessage(&msg);
    U32 u32 = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(SUSR, &u32));
    EXPECT_EQ(u32, c.second) << c.first;
    EXPECT_TRUE(HasKeyRelease(Keys(), KEYMASK_MENU));
  }
}

TEST_F(MenuActivation, ExpressMenuOpensWithKeysLayerAndRows) {
  SetLevel(M_ADVANCED);
  for (int i = 0; i < 3; ++i) AddHotAction(i, SPLIT_FULL_WINDOW);
  Pump();
  (void)Keys();
  (void)Layers();
  SetView(VIEW_A, SPLIT_LEFT_WINDOW);  // a full-screen express menu serves either side
  T_MENU_vActivateHotMenu();
  EXPECT_EQ(Cmnu(), EXPRESS_MENU);
  EXPECT_EQ(Rows(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(s_BottomMenuItem, 2);
  const std::vector<KEY_REQUEST> keys = Keys();
  EXPECT_TRUE(HasKeyRegistration(keys, 0xFB8A, REGISTER_MENU));
  EXPECT_TRUE(HasKeyRegistration(keys, KEYMASK_CURSOR, REGISTER_MENU));
  EXPECT_TRUE(HasLayer(Layers(), true, EXPRESS_MENU_LAYER));

  // The selection is remembered by the express menu across the main menu.
  s_activeMenuItemIndex = 2;
  T_MENU_vActivateMainMenu();
  EXPECT_EQ(Cmnu(), MAIN_MENU);
  const std::vector<LAYER_REQUEST> layers = Layers();
  EXPECT_TRUE(HasLayer(layers, false, EXPRESS_MENU_LAYER));
  EXPECT_TRUE(HasLayer(layers, true, MAIN_MENU_LAYER));
  T_MENU_vRemoveMenus();
  T_MENU_vActivateHotMenu();
  EXPECT_EQ(Selected(), N(2));
}

TEST_F(MenuActivation, ExpressMenuOfTheOtherSideGivesTheMainMenu) {
  SetLevel(M_ADVANCED);
  AddTab();
  AddTabAction(7);
  AddHotAction(0, SPLIT_LEFT_WINDOW);
  Pump();
  SetView(VIEW_A, SPLIT_RIGHT_WINDOW);
  T_MENU_vActivateHotMenu();
  EXPECT_EQ(Cmnu(), MAIN_MENU);
  EXPECT_EQ(s_activeTab, SONAR_TAB_PRIORITY);
  EXPECT_EQ(Rows(), std::vector<int>{7});
  EXPECT_FALSE(s_bMenuItemActive) << "the main menu starts on the tab strip";
}

TEST_F(MenuActivation, UserLevelHidesAdvancedRowsAtOnce) {
  test_settings::PublishS(KEY_CCST, 3);
  test_settings::PublishS(KEY_SUSR, 2, D_UNKNOWN);
  T_MENU_vHandleRunSystem();  // CUSR 2, subscribed
  Pump();
  AddTab();
  AddTab(&kAdvTab, NETWORK_TAB_PRIORITY, M_ADVANCED);
  AddTabAction(0, M_BASIC);
  AddTabAction(1, M_ADVANCED);
  AddTabAction(2, M_BASIC);
  AddTabAction(3, M_ADVANCED);
  Pump();
  T_MENU_vActivateMainMenu();
  EXPECT_EQ(Rows(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(s_lastTabIndex, NETWORK_TAB_PRIORITY);
  s_activeMenuItemIndex = 2;
  s_bMenuItemActive = TRUE;
  SetLevel(M_BASIC);
  Pump();
  EXPECT_EQ(Rows(), (std::vector<int>{0, 2}));
  EXPECT_EQ(Selected(), N(2)) << "the selected row stays selected";
  EXPECT_FALSE(s_mainMenuTabs[NETWORK_TAB_PRIORITY].bTabActive);
  EXPECT_EQ(s_lastTabIndex, SONAR_TAB_PRIORITY);
  // An express menu of advanced rows only opens empty in Normal mode.
  AddHotAction(5, SPLIT_FULL_WINDOW, M_ADVANCED);
  Pump();
  SetView(VIEW_A, SPLIT_FULL_WINDOW);
  T_MENU_vRemoveMenus();
  T_MENU_vActivateHotMenu();
  EXPECT_EQ(Cmnu(), EXPRESS_MENU);
  EXPECT_EQ(s_numActiveMenuItems, 0);
}

TEST_F(MenuActivation, SubMenusNestFourLevelsAndReturn) {
  SetLevel(M_ADVANCED);
  AddTab();
  // A tab row opens S0; S(n) holds a row opening S(n+1) below two plain rows.
  const char* const kChoice[22] = TEST_PHRASE("go");
  static const MENU_NAME s_apChoice[] = {&kChoice};
  static MENU_NAME s_apNext[6][1];
  for (int i = 0; i < 6; ++i) s_apNext[i][0] = &kSubs[i];
  for (int i = 0; i < 4; ++i) AddTabAction(i);
  ASSERT_TRUE(U_MENU_bRegisterMainSubMenu(N(4), &kTab, static_cast<MENU_PRIORITY>(4), s_apChoice, s_apNext[0],
                                          nullptr, 1, M_BASIC));
  for (int s = 0; s < 5; ++s) {
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(U_MENU_bRegisterSubMenuActionMenu(N(10 + i), &kSubs[s], nullptr, static_cast<MENU_PRIORITY>(i),
                                                    vAction, FALSE, M_BASIC));
    }
    ASSERT_TRUE(U_MENU_bRegisterSubMenuSubMenu(N(12), &kSubs[s], nullptr, static_cast<MENU_PRIORITY>(5), s_apChoice,
                                               s_apNext[s + 1], nullptr, 1, M_BASIC));
  }
  Pump();
  T_MENU_vActivateMainMenu();
  (void)Layers();
  s_bMenuItemActive = TRUE;
  s_activeMenuItemIndex = 4;
  const S32 expectedKinds[] = {MAIN_SUB_MENU, MAIN_SUB_MENU_1, MAIN_SUB_MENU_2, MAIN_SUB_MENU_3};
  for (int level = 0; level < 4; ++level) {
    const MENU_ITEM* pRow = s_activeMenuList[s_activeMenuItemIndex];
    ASSERT_TRUE(pRow->control == M_SUB_MENU);
    T_MENU_vActivateSubMenu(T_MENU_s32ChoiceSubMenu(pRow, 0));
    EXPECT_EQ(Cmnu(), expectedKinds[level]);
    EXPECT_EQ(s_menuLevel, level + 1);
    EXPECT_EQ(Rows(), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(s_activeMenuItemIndex, 0);
    s_activeMenuItemIndex = 2;
  }
  EXPECT_TRUE(HasLayer(Layers(), true, SUB_MENU_LAYER));
  // A fifth level is refused.
  const S32 s32Deepest = s_activeSubMenu[3];
  T_MENU_vActivateSubMenu(s_activeMenuList[2]->parameters.subMenu.au8SubMenuSlot[0]);
  EXPECT_EQ(s_menuLevel, 4);
  EXPECT_EQ(Cmnu(), MAIN_SUB_MENU_3);
  EXPECT_EQ(s_activeSubMenu[3], s32Deepest);
  EXPECT_EQ(Rows(), (std::vector<int>{10, 11, 12}));

  // Back up: each level selects the row that opened the one left.
  for (int level = 3; level >= 1; --level) {
    s_activeMenuItemIndex = 0;
    T_MENU_vReturnFromSubMenu();
    EXPECT_EQ(s_menuLevel, level);
    EXPECT_EQ(Selected(), N(12));
  }
  T_MENU_vReturnFromSubMenu();
  EXPECT_EQ(Cmnu(), MAIN_MENU);
  EXPECT_EQ(s_menuLevel, 0);
  EXPECT_EQ(Selected(), N(4));
  EXPECT_TRUE(HasLayer(Layers(), false, SUB_MENU_LAYER));
}

TEST_F(MenuActivation, EmptySubMenuDoesNotOpen) {
  SetLevel(M_ADVANCED);
  AddTab();
  ASSERT_TRUE(U_MENU_bRegisterSubMenu(&kSubs[0], NO_PRIORITY, nullptr, M_BASIC));
  AddTabAction(0);
  Pump();
  T_MENU_vActivateMainMenu();
  T_MENU_vActiveSubMenuByMenuName(&kSubs[0]);
  EXPECT_EQ(Cmnu(), MAIN_MENU);
  EXPECT_EQ(s_menuLevel, 0);
}

TEST_F(MenuActivation, ScrollWindowKeepsSevenRows) {
  SetLevel(M_ADVANCED);
  AddTab();
  for (int i = 0; i < 10; ++i) AddTabAction(i);
  Pump();
  T_MENU_vActivateMainMenu();
  s_bMenuItemActive = TRUE;
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(T_MENU_bMoveDownMenuList(7));
  EXPECT_FALSE(T_MENU_bMoveDownMenuList(7)) << "no row below the last";
  EXPECT_EQ(s_activeMenuItemIndex, 9);
  EXPECT_EQ(s_TopMenuItem, 3);
  EXPECT_EQ(s_BottomMenuItem, 9);
  // A rebuild that would show rows 4 to 10 of 10 shows 3 to 9.
  s_TopMenuItem = 4;
  T_MENU_vUpdateBottomMenuIndex(7, &s_TopMenuItem);
  EXPECT_EQ(s_TopMenuItem, 3);
  EXPECT_EQ(s_BottomMenuItem, 9);
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(T_MENU_bMoveUpMenuList(7));
  EXPECT_EQ(s_TopMenuItem, 0);
  EXPECT_EQ(s_BottomMenuItem, 6);
  EXPECT_TRUE(T_MENU_bMoveUpMenuList(7)) << "row 0 of the main menu moves to the tab strip";
  EXPECT_FALSE(s_bMenuItemActive);
}

TEST_F(MenuActivation, InfoMenuShowsTheNamedItemsOfTheLevel) {
  SetLevel(M_BASIC);
  ASSERT_TRUE(U_MENU_bRegisterInfoMenu(&kInfo));
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(U_MENU_bRegisterInfoActionMenu(N(i), &kInfo, static_cast<MENU_PRIORITY>(i), vAction, FALSE,
                                               i == 3 ? M_ADVANCED : M_BASIC));
  }
  Pump();
  static const MENU_NAME s_apShow[] = {&kNames[1], &kNames[3], &kNames[4]};
  U_MENU_ActivateInfoMenu(&kInfo, s_apShow, 3);
  Pump();
  EXPECT_EQ(Cmnu(), INFO_MENU);
  EXPECT_EQ(Rows(), (std::vector<int>{1, 4}));
  EXPECT_TRUE(HasLayer(Layers(), true, SUB_MENU_LAYER));
  // Ignored while open; an unknown info menu opens nothing.
  static const MENU_NAME s_apAll[] = {&kNames[0]};
  U_MENU_ActivateInfoMenu(&kInfo, s_apAll, 1);
  Pump();
  EXPECT_EQ(Rows(), (std::vector<int>{1, 4}));
  T_MENU_vRemoveMenus();
  U_MENU_ActivateInfoMenu(&kTab, s_apAll, 1);
  Pump();
  EXPECT_EQ(Cmnu(), NO_MENU);
}

TEST_F(MenuActivation, ClosingHoldsExitForAWhile) {
  SetLevel(M_ADVANCED);
  AddHotAction(0, SPLIT_FULL_WINDOW);
  Pump();
  SetView(VIEW_A, SPLIT_FULL_WINDOW);
  T_MENU_vActivateHotMenu();
  (void)Keys();
  (void)Layers();
  AsMenuTask([this] {
    T_MENU_vRemoveMenus();
    EXPECT_EQ(Cmnu(), NO_MENU);
    const std::vector<LAYER_REQUEST> layers = Layers();
    for (S32 l : {CONFIRM_MENU_LAYER, SUB_MENU_LAYER, MAIN_MENU_LAYER, EXPRESS_MENU_LAYER}) {
      EXPECT_TRUE(HasLayer(layers, false, l)) << l;
    }
    std::vector<KEY_REQUEST> keys = Keys();
    EXPECT_TRUE(HasKeyRelease(keys, 0xFB92));
    EXPECT_FALSE(HasKeyRelease(keys, KEYMASK_EXIT)) << "EXIT stays with the menu task for now";
    EXPECT_NE(s_pExitTimer, nullptr);
    // A second close within the hold-over gives EXIT up at once.
    T_MENU_vRemoveMenus();
    EXPECT_TRUE(HasKeyRelease(Keys(), KEYMASK_EXIT));
    T_MENU_vHandleExitTimer();
    EXPECT_EQ(s_pExitTimer, nullptr);
  });
  // Closed on another task's request, EXIT is given up at once.
  T_MENU_vActivateHotMenu();
  (void)Keys();
  T_MENU_vRemoveMenus();
  EXPECT_TRUE(HasKeyRelease(Keys(), KEYMASK_EXIT));
  EXPECT_EQ(s_pExitTimer, nullptr);
}

TEST_F(MenuActivation, SpecifiedExpressMenuWithoutRowsGivesTheKeysBack) {
  SetLevel(M_ADVANCED);
  AddTab();
  AddTabAction(0);
  Pump();
  T_MENU_vActivateMainMenu();
  (void)Keys();
  T_MENU_vActivateSpecifiedHotMenu(VIRTUAL_DISPLAY_VIEW_LAYER);
  EXPECT_EQ(Cmnu(), NO_MENU);
  const std::vector<KEY_REQUEST> keys = Keys();
  EXPECT_TRUE(HasKeyRelease(keys, MENU_VIEW_AND_EXIT_KEYS));
  EXPECT_FALSE(HasKeyRegistration(keys, 0xFB8A, REGISTER_MENU));
  ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(N(3), VIRTUAL_DISPLAY_VIEW_LAYER, SPLIT_FULL_WINDOW, nullptr, NO_PRIORITY,
                                            vAction, FALSE, M_BASIC));
  Pump();
  T_MENU_vActivateSpecifiedHotMenu(VIRTUAL_DISPLAY_VIEW_LAYER);
  EXPECT_EQ(Cmnu(), EXPRESS_MENU);
  EXPECT_EQ(Rows(), std::vector<int>{3});
}

// Menus opened over an open one (an info, floating or single-centred menu
// over the express menu, the view-hold express menu, the express menu again)
// take each key once, so the one release at closing gives every key back.
TEST_F(MenuActivation, MenusOpenedOverEachOtherGiveEveryKeyBackWhenClosed) {
  SetLevel(M_ADVANCED);
  AddHotAction(0, SPLIT_FULL_WINDOW);
  ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(N(1), VIRTUAL_DISPLAY_VIEW_LAYER, SPLIT_FULL_WINDOW, nullptr,
                                            NO_PRIORITY, vAction, FALSE, M_BASIC));
  ASSERT_TRUE(U_MENU_bRegisterInfoMenu(&kInfo));
  ASSERT_TRUE(U_MENU_bRegisterInfoActionMenu(N(2), &kInfo, NO_PRIORITY, vAction, FALSE, M_BASIC));
  const char* const kFloat[22] = TEST_PHRASE("Float");
  ASSERT_TRUE(U_MENU_bRegisterFloatingMenu(&kFloat, vAction, vAction, FALSE, nullptr));
  ASSERT_TRUE(U_MENU_bRegisterFloatingMenuActionExtItem(&kFloat, N(3), nullptr, FALSE, FALSE, NO_PRIORITY, vAction,
                                                        FALSE, M_BASIC));
  Pump();
  SetView(VIEW_A, SPLIT_FULL_WINDOW);
  static const MENU_NAME s_apInfoRows[] = {N(2)};
  const std::function<void()> express = [] { T_MENU_vActivateHotMenu(); };
  const std::function<void()> info = [] { U_MENU_ActivateInfoMenu(&kInfo, s_apInfoRows, 1); };
  const std::function<void()> floating = [&kFloat] { U_MENU_ActivateFloatingMenu(&kFloat); };
  const std::function<void()> centred = [] { U_MENU_vActivateSingleCenteredMenu(N(0), VIEW_A, TRUE, FALSE, nullptr); };
  const std::function<void()> viewHold = [] { T_MENU_vActivateSpecifiedHotMenu(VIRTUAL_DISPLAY_VIEW_LAYER); };
  struct Case {
    const char* pcName;
    std::vector<std::function<void()>> opens;
  };
  const Case cases[] = {{"express, info", {express, info}},
                        {"express, floating", {express, floating}},
                        {"express, single-centred", {express, centred}},
                        {"info, floating", {info, floating}},
                        {"express, view hold", {express, viewHold}},
                        {"express twice", {express, express}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pcName);
    (void)Keys();
    std::array<int, 16> anHeld{};  // registrations per key bit, as the keyboard task counts them
    auto vApply = [&anHeld](const std::vector<KEY_REQUEST>& v) {
      for (const KEY_REQUEST& k : v) {
        for (int b = 0; b < 16; ++b) {
          if ((k.u32Keys & (1u << b)) == 0) continue;
          if (k.bRegister) ++anHeld[b];
          if (!k.bRegister && anHeld[b] > 0) --anHeld[b];
        }
      }
    };
    for (const auto& fnOpen : c.opens) {
      fnOpen();
      Pump();
      vApply(Keys());
    }
    EXPECT_NE(Cmnu(), NO_MENU);
    for (int b = 0; b < 16; ++b) EXPECT_LE(anHeld[b], 1) << "key bit " << b;
    EXPECT_EQ(anHeld[4], 1) << "the cursor is the menu's";
    T_MENU_vRemoveMenus();  // from this thread EXIT is given up at once
    EXPECT_EQ(Cmnu(), NO_MENU);
    vApply(Keys());
    for (int b = 0; b < 16; ++b) EXPECT_EQ(anHeld[b], 0) << "key bit " << b;
  }
}

TEST_F(MenuActivation, ActivationFromAnotherTaskWaitsForTheMenuMutex) {
  SetLevel(M_ADVANCED);
  AddHotAction(0, SPLIT_FULL_WINDOW);
  Pump();
  SetView(VIEW_A, SPLIT_FULL_WINDOW);
  constexpr SEMA SEMA_DONE = CBUGSEMA;
  {
    L_MUTEX_GUARD guard(RES_MENU);
    TEST_vRunAsTask(KBDTASK, [] {
      T_MENU_vActivateSpecifiedHotMenu(VIEW_A);
      (void)L_SEMA_Signal(SEMA_DONE);
    });
    // While the menu task holds the mutex the activation does not go ahead.
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_DONE, 200), -lsTIMEOUT);
    EXPECT_EQ(Cmnu(), NO_MENU);
  }
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_DONE, 10000), lsSUCCESS);
  EXPECT_EQ(Cmnu(), EXPRESS_MENU);

  {
    L_MUTEX_GUARD guard(RES_MENU);
    TEST_vRunAsTask(STARTTASK, [] {
      T_MENU_vActivateQuickMenu();
      (void)L_SEMA_Signal(SEMA_DONE);
    });
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_DONE, 200), -lsTIMEOUT);
    EXPECT_EQ(Cmnu(), EXPRESS_MENU);
  }
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_DONE, 10000), lsSUCCESS);
  EXPECT_EQ(Cmnu(), QUICK_SETUP_MENU);
}

TEST_F(MenuActivation, FloatingAndSingleCentredMenusOpenByName) {
  SetLevel(M_ADVANCED);
  const char* const kFloat[22] = TEST_PHRASE("Float");
  ASSERT_TRUE(U_MENU_bRegisterFloatingMenu(&kFloat, vAction, vAction, FALSE, nullptr));
  Pump();
  U_MENU_ActivateFloatingMenu(&kFloat);
  Pump();
  EXPECT_EQ(Cmnu(), NO_MENU) << "a floating menu without items does not open";
  ASSERT_TRUE(U_MENU_bRegisterFloatingMenuActionExtItem(&kFloat, N(1), nullptr, FALSE, FALSE, NO_PRIORITY, vAction,
                                                        FALSE, M_BASIC));
  U_MENU_ActivateFloatingMenu(&kFloat);
  Pump();
  EXPECT_EQ(Cmnu(), FLOATING_MENU);
  EXPECT_EQ(Rows(), std::vector<int>{1});
  // The open floating menu is not taken away under the user.
  ASSERT_TRUE(U_MENU_bUnregisterFloatingMenu(&kFloat));
  Pump();
  EXPECT_EQ(s_floatingMenus[0].numMenuItems, 1);
  T_MENU_vRemoveMenus();

  // An express item of the current view opened alone and centred.
  AddHotAction(2, SPLIT_RIGHT_WINDOW);
  AddHotAction(3, SPLIT_RIGHT_WINDOW);
  Pump();
  U_MENU_vActivateSingleCenteredMenu(N(3), VIEW_A, TRUE, FALSE, nullptr);
  Pump();
  EXPECT_EQ(Cmnu(), SINGLE_CENTERED_MENU);
  EXPECT_EQ(Rows(), std::vector<int>{3});
  EXPECT_TRUE(HasLayer(Layers(), true, SUB_MENU_LAYER));
  T_MENU_vDoRemoveSingleCenteredMenu();
  EXPECT_TRUE(HasKeyRelease(Keys(), 0xFB9A));
  U_MENU_vActivateSingleCenteredMenu(N(9), VIEW_A, TRUE, FALSE, nullptr);
  Pump();
  EXPECT_EQ(Cmnu(), NO_MENU) << "no item of that title: nothing opens";
}

TEST_F(MenuActivation, ResetToDefaultsLeavesTheQuickMenuOpen) {
  const char* const kChoices[2][22] = {TEST_PHRASE("Off"), TEST_PHRASE("On")};
  static const MENU_NAME s_apChoices[] = {&kChoices[0], &kChoices[1]};
  static const U32 s_au32Values[] = {0, 1};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(U_MENU_bRegisterQuickSelectorMenu(N(i), static_cast<MENU_PRIORITY>(i), MAKE_FCID("YQCK"), 2,
                                                  s_apChoices, s_au32Values, M_ADVANCED));
  }
  Pump();
  SetLevel(M_BASIC);
  T_MENU_vActivateQuickMenu();
  EXPECT_EQ(Cmnu(), QUICK_SETUP_MENU);
  EXPECT_EQ(Rows(), (std::vector<int>{0, 1, 2, 3})) << "the quick menu has no level test";
  EXPECT_EQ(s_BottomMenuItem, 2);
  const std::vector<KEY_REQUEST> keys = Keys();
  EXPECT_TRUE(HasKeyRegistration(keys, 0xFFEE, REGISTER_CONTRAST));
  EXPECT_TRUE(HasLayer(Layers(), true, QUICK_CONFIGURE_LAYER));
  GENERIC_MESSAGE msg{};
  msg.Cmd = CMD_ID_RESET_POS;
  T_MENU_vHandleMessage(&msg);
  EXPECT_EQ(Cmnu(), QUICK_SETUP_MENU);
  U32 u32 = 0;
  ASSERT_TRUE(H_DATABASE_bFetchU32(CUSR, &u32));
  EXPECT_EQ(u32, static_cast<U32>(M_ADVANCED));
}

}  // namespace

namespace {

// An installation sub menu opens only in a radar view; elsewhere the refusal
// comes with a five-second note. An empty sub menu resets the readout flag.
TEST_F(MenuActivation, InstallationSubMenuOutsideARadarViewIsRefusedWithANote) {
  SetLevel(M_ADVANCED);
  AddTab();
  ASSERT_TRUE(U_MENU_bRegisterSubMenu(&PHRASE_MENU_INSTALLATION, NO_PRIORITY, nullptr, M_BASIC));
  ASSERT_TRUE(U_MENU_bRegisterSubMenuActionMenu(N(15), &PHRASE_MENU_INSTALLATION, nullptr,
                                                static_cast<MENU_PRIORITY>(1), vAction, FALSE, M_BASIC));
  ASSERT_TRUE(U_MENU_bRegisterSubMenu(&kSubs[1], NO_PRIORITY, nullptr, M_BASIC));
  AddTabAction(0);
  Pump();
  T_MENU_vActivateMainMenu();
  (void)L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
  T_MENU_vActiveSubMenuByMenuName(&PHRASE_MENU_INSTALLATION);
  EXPECT_EQ(s_menuLevel, 0);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 1), lsSUCCESS);
  EXPECT_EQ(T_NAV_pLastNote(), &PHRASE_MENU_RADAR_VIEW_NOTE);
  EXPECT_EQ(T_NAV_s32LastNoteSeconds(), 5);
  const U32 u32Resets = GUI_u32ReadoutStatusResets();
  T_MENU_vActiveSubMenuByMenuName(&kSubs[1]);
  EXPECT_EQ(GUI_u32ReadoutStatusResets(), u32Resets + 1);
}

}  // namespace
