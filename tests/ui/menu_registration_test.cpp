// Menu registration: the client messages, the priority order of every list,
// re-registration in place, routing to tabs, sub menus, express, quick,
// floating and single-centred menus, and removal.
#include <cstring>

#include "menu_fixture.h"

namespace {

const char* const kNames[16][22] = {
    TEST_PHRASE("A"), TEST_PHRASE("B"), TEST_PHRASE("C"), TEST_PHRASE("D"), TEST_PHRASE("E"), TEST_PHRASE("F"),
    TEST_PHRASE("G"), TEST_PHRASE("H"), TEST_PHRASE("I"), TEST_PHRASE("J"), TEST_PHRASE("K"), TEST_PHRASE("L"),
    TEST_PHRASE("M"), TEST_PHRASE("N"), TEST_PHRASE("O"), TEST_PHRASE("P")};
const char* const kTab[22] = TEST_PHRASE("Sonar");
const char* const kSub1[22] = TEST_PHRASE("Sub one");
const char* const kSub2[22] = TEST_PHRASE("Sub two");
const char* const kSub3[22] = TEST_PHRASE("Sub three");
const char* const kInfo[22] = TEST_PHRASE("Info");
const char* const kFloat[5][22] = {TEST_PHRASE("F0"), TEST_PHRASE("F1"), TEST_PHRASE("F2"), TEST_PHRASE("F3"),
                                   TEST_PHRASE("F4")};

MENU_NAME N(int i) { return &kNames[i]; }
std::vector<MENU_NAME> AllNames() {
  std::vector<MENU_NAME> v;
  for (int i = 0; i < 16; ++i) v.push_back(N(i));
  return v;
}

constexpr LAYER_ID VIEW_A = static_cast<LAYER_ID>(10);
constexpr LAYER_ID VIEW_B = static_cast<LAYER_ID>(11);
constexpr LAYER_ID VIEW_C = static_cast<LAYER_ID>(12);

int s_nActions = 0;
void vAction() { ++s_nActions; }

class MenuRegistration : public MenuFixture {
 protected:
  void AddTab() {
    ASSERT_TRUE(U_MENU_bRegisterTab(&kTab, SONAR_TAB_PRIORITY, nullptr, M_BASIC));
    Pump();
  }
  void AddAction(int i, S32 s32Priority) {
    ASSERT_TRUE(U_MENU_bRegisterMainActionMenu(N(i), &kTab, static_cast<MENU_PRIORITY>(s32Priority), vAction, FALSE,
                                               M_BASIC));
  }
  const MENU_TAB& Tab() const { return s_mainMenuTabs[SONAR_TAB_PRIORITY]; }
  static const HOT_MENU* Hot(LAYER_ID view, SPLIT_WINDOW_TYPE side) {
    for (const HOT_MENU& h : s_hotMenus) {
      if (h.view == view && h.type == side) return &h;
    }
    return nullptr;
  }
};

TEST(MenuClient, WithoutTheMenuTaskNothingIsSent) {
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  const char* const kName[22] = TEST_PHRASE("X");
  EXPECT_FALSE(U_MENU_bRegisterTab(&kName, SETUP_TAB_PRIORITY, nullptr, M_BASIC));
  EXPECT_FALSE(U_MENU_bRegisterMainActionMenu(&kName, &kName, NO_PRIORITY, vAction, FALSE, M_BASIC));
  EXPECT_FALSE(U_MENU_bUnregisterQuickMenuItem(&kName));
  U_MENU_vClearMenus();
  EXPECT_EQ(L_MBOX_Receive(M_MENU), nullptr);
}

// Each case registers titles with priorities in order and expects the list order.
struct ORDER_CASE {
  const char* pcName;
  std::vector<std::pair<int, S32>> regs;
  std::vector<int> expected;
};

TEST_F(MenuRegistration, ItemsAreKeptInPriorityOrder) {
  const std::vector<ORDER_CASE> cases = {
      {"equal priorities: first, third, second", {{0, 5}, {1, 5}, {2, 5}}, {0, 2, 1}},
      {"ascending", {{0, 30}, {1, 10}, {2, 20}}, {1, 2, 0}},
      {"NO_PRIORITY after later ordinary items", {{0, -1}, {1, 40}, {2, 7}}, {2, 1, 0}},
      {"later NO_PRIORITY after earlier one", {{0, -1}, {1, -1}, {2, 3}}, {2, 0, 1}},
      {"equal to a later item goes before it", {{0, 1}, {1, 9}, {2, 9}, {3, 9}}, {0, 3, 2, 1}},
      {"NO_PRIORITY first item yields the head", {{0, -1}, {1, 500}}, {1, 0}},
  };
  for (const ORDER_CASE& c : cases) {
    SCOPED_TRACE(c.pcName);
    T_MENU_vTestReset();
    AddTab();
    for (const auto& r : c.regs) AddAction(r.first, r.second);
    Pump();
    EXPECT_EQ(Order(Tab().pFirstItem, AllNames()), c.expected);
    EXPECT_EQ(Tab().numMenuItems, static_cast<S16>(c.expected.size()));
    EXPECT_EQ(Order(Tab().pLastItem, AllNames()).front(), c.expected.back());
  }
}

TEST_F(MenuRegistration, SameTitleAgainUpdatesInPlace) {
  AddTab();
  AddAction(0, 10);
  AddAction(1, 20);
  AddAction(2, 30);
  Pump();
  // Priority 99 would sort it last: the update keeps its place all the same.
  const char* const kChoices[2][22] = {TEST_PHRASE("Off"), TEST_PHRASE("On")};
  const MENU_NAME apChoices[] = {&kChoices[0], &kChoices[1]};
  static const U32 au32Values[] = {0, 1};
  ASSERT_TRUE(U_MENU_bRegisterMainSelectorMenu(N(1), &kTab, static_cast<MENU_PRIORITY>(99), MAKE_FCID("YABC"), 2,
                                               apChoices, au32Values, M_ADVANCED));
  Pump();
  EXPECT_EQ(Order(Tab().pFirstItem, AllNames()), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Tab().numMenuItems, 3);
  const MENU_ITEM* pB = Tab().pFirstItem->pNextMenu;
  EXPECT_EQ(pB->control, M_SELECTION_BOX);
  EXPECT_EQ(pB->parameters.selectionBox.FourCharId, MAKE_FCID("YABC"));
  EXPECT_EQ(pB->activeLevel, M_ADVANCED);
  EXPECT_EQ(Tab().pLastItem->pMenuTitle, N(2));
}

TEST_F(MenuRegistration, ItemsForUnknownContainersAreDropped) {
  AddAction(0, 1);  // the tab does not exist yet
  ASSERT_TRUE(U_MENU_bRegisterSubMenuActionMenu(N(1), &kSub1, nullptr, NO_PRIORITY, vAction, FALSE, M_BASIC));
  ASSERT_TRUE(U_MENU_bRegisterInfoActionMenu(N(2), &kInfo, NO_PRIORITY, vAction, FALSE, M_BASIC));
  Pump();
  AddTab();
  ASSERT_TRUE(U_MENU_bRegisterSubMenu(&kSub1, NO_PRIORITY, nullptr, M_BASIC));
  ASSERT_TRUE(U_MENU_bRegisterInfoMenu(&kInfo));
  Pump();
  EXPECT_EQ(Tab().numMenuItems, 0);
  EXPECT_EQ(s_subMenus[0].numMenuItems, 0);
  EXPECT_EQ(s_infoMenus[0].numMenuItems, 0);
  // Registered after their containers, they arrive.
  AddAction(0, 1);
  ASSERT_TRUE(U_MENU_bRegisterSubMenuActionMenu(N(1), &kSub1, nullptr, NO_PRIORITY, vAction, FALSE, M_BASIC));
  ASSERT_TRUE(U_MENU_bRegisterInfoActionMenu(N(2), &kInfo, NO_PRIORITY, vAction, FALSE, M_BASIC));
  Pump();
  EXPECT_EQ(Tab().numMenuItems, 1);
  EXPECT_EQ(s_subMenus[0].numMenuItems, 1);
  EXPECT_EQ(s_infoMenus[0].numMenuItems, 1);
}

TEST_F(MenuRegistration, ExpressItemsFollowViewAndSide) {
  ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(N(0), VIEW_A, SPLIT_LEFT_WINDOW, nullptr, NO_PRIORITY, vAction, FALSE,
                                            M_BASIC));
  ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(N(1), VIEW_A, SPLIT_RIGHT_WINDOW, nullptr, NO_PRIORITY, vAction, FALSE,
                                            M_BASIC));
  Pump();
  ASSERT_NE(Hot(VIEW_A, SPLIT_LEFT_WINDOW), nullptr);
  EXPECT_EQ(Order(Hot(VIEW_A, SPLIT_LEFT_WINDOW)->pFirstItem, AllNames()), std::vector<int>{0});
  EXPECT_EQ(Hot(VIEW_A, SPLIT_RIGHT_WINDOW), nullptr) << "an item for another side of a known view is dropped";
  ASSERT_TRUE(U_MENU_bRegisterExpressMenu(VIEW_A, SPLIT_RIGHT_WINDOW));
  ASSERT_TRUE(U_MENU_bRegisterExpressMenu(VIEW_A, SPLIT_RIGHT_WINDOW));  // twice: one menu
  ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(N(1), VIEW_A, SPLIT_RIGHT_WINDOW, nullptr, NO_PRIORITY, vAction, FALSE,
                                            M_BASIC));
  Pump();
  int nSlots = 0;
  for (const HOT_MENU& h : s_hotMenus) nSlots += (h.view == VIEW_A) ? 1 : 0;
  EXPECT_EQ(nSlots, 2);
  EXPECT_EQ(Order(Hot(VIEW_A, SPLIT_RIGHT_WINDOW)->pFirstItem, AllNames()), std::vector<int>{1});
  // Removal for the full screen takes the title from every side of the view.
  ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(N(1), VIEW_A, SPLIT_LEFT_WINDOW, nullptr, NO_PRIORITY, vAction, FALSE,
                                            M_BASIC));
  ASSERT_TRUE(U_MENU_bUnregisterHotMenuItem(N(1), VIEW_A, SPLIT_FULL_WINDOW));
  Pump();
  EXPECT_EQ(Order(Hot(VIEW_A, SPLIT_LEFT_WINDOW)->pFirstItem, AllNames()), std::vector<int>{0});
  EXPECT_EQ(Hot(VIEW_A, SPLIT_RIGHT_WINDOW)->numMenuItems, 0);
}

TEST_F(MenuRegistration, AllViewsItemsReachExistingAndLaterExpressMenus) {
  // Sent before any express menu exists: kept for the menus that come.
  ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(N(5), USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr,
                                            static_cast<MENU_PRIORITY>(50), vAction, FALSE, M_BASIC));
  ASSERT_TRUE(U_MENU_bRegisterExpressMenu(VIEW_A, SPLIT_FULL_WINDOW));
  ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(N(6), USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr,
                                            static_cast<MENU_PRIORITY>(40), vAction, FALSE, M_BASIC));
  ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(N(0), VIEW_B, SPLIT_LEFT_WINDOW, nullptr, static_cast<MENU_PRIORITY>(45),
                                            vAction, FALSE, M_BASIC));
  Pump();
  EXPECT_EQ(Order(Hot(VIEW_A, SPLIT_FULL_WINDOW)->pFirstItem, AllNames()), (std::vector<int>{6, 5}));
  EXPECT_EQ(Order(Hot(VIEW_B, SPLIT_LEFT_WINDOW)->pFirstItem, AllNames()), (std::vector<int>{6, 0, 5}));
  ASSERT_TRUE(U_MENU_bRegisterExpressMenu(VIEW_C, SPLIT_RIGHT_WINDOW));
  Pump();
  EXPECT_EQ(Order(Hot(VIEW_C, SPLIT_RIGHT_WINDOW)->pFirstItem, AllNames()), (std::vector<int>{6, 5}));
  EXPECT_EQ(Hot(VIEW_C, SPLIT_RIGHT_WINDOW)->numMenuItems, 2);
  // Each menu has its own copy.
  EXPECT_NE(Hot(VIEW_A, SPLIT_FULL_WINDOW)->pFirstItem, Hot(VIEW_C, SPLIT_RIGHT_WINDOW)->pFirstItem);

  ASSERT_TRUE(U_MENU_bUnregisterHotMenuItem(N(6), USED_BY_ALL, SPLIT_FULL_WINDOW));
  Pump();
  for (const HOT_MENU* h : {Hot(VIEW_A, SPLIT_FULL_WINDOW), Hot(VIEW_B, SPLIT_LEFT_WINDOW),
                            Hot(VIEW_C, SPLIT_RIGHT_WINDOW)}) {
    for (const MENU_ITEM* p = h->pFirstItem; p != nullptr; p = p->pNextMenu) EXPECT_NE(p->pMenuTitle, N(6));
  }
  ASSERT_TRUE(U_MENU_bRegisterExpressMenu(static_cast<LAYER_ID>(13), SPLIT_FULL_WINDOW));
  Pump();
  EXPECT_EQ(Order(Hot(static_cast<LAYER_ID>(13), SPLIT_FULL_WINDOW)->pFirstItem, AllNames()), std::vector<int>{5});
}

TEST_F(MenuRegistration, RemovingAQuickItemLeavesTheExpressMenus) {
  const char* const kChoices[2][22] = {TEST_PHRASE("Off"), TEST_PHRASE("On")};
  const MENU_NAME apChoices[] = {&kChoices[0], &kChoices[1]};
  static const U32 au32Values[] = {0, 1};
  ASSERT_TRUE(U_MENU_bRegisterExpressMenu(VIEW_A, SPLIT_FULL_WINDOW));
  ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(N(3), USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr, NO_PRIORITY, vAction,
                                            FALSE, M_BASIC));
  ASSERT_TRUE(U_MENU_bRegisterQuickSelectorMenu(N(3), NO_PRIORITY, MAKE_FCID("SLNG"), 2, apChoices, au32Values,
                                                M_BASIC));
  Pump();
  EXPECT_EQ(s_quickMenu.numMenuItems, 1);
  ASSERT_TRUE(U_MENU_bUnregisterQuickMenuItem(N(3)));
  Pump();
  EXPECT_EQ(s_quickMenu.numMenuItems, 0);
  EXPECT_EQ(s_quickMenu.pFirstItem, nullptr);
  EXPECT_EQ(Order(Hot(VIEW_A, SPLIT_FULL_WINDOW)->pFirstItem, AllNames()), std::vector<int>{3});
  EXPECT_EQ(s_savedHotMenuItems.numMenuItems, 1);
}

TEST_F(MenuRegistration, SubMenuRowGetsASlotPerChoice) {
  AddTab();
  // Sub two already exists: the row's new sub menus take the next free slots.
  ASSERT_TRUE(U_MENU_bRegisterSubMenu(&kSub2, NO_PRIORITY, nullptr, M_BASIC));
  ASSERT_TRUE(U_MENU_bRegisterSubMenu(&kInfo, NO_PRIORITY, nullptr, M_BASIC));
  const char* const kChoices[3][22] = {TEST_PHRASE("one"), TEST_PHRASE("two"), TEST_PHRASE("three")};
  const MENU_NAME apChoices[] = {&kChoices[0], &kChoices[1], &kChoices[2]};
  const MENU_NAME apNames[] = {&kSub1, &kSub2, &kSub3};
  ASSERT_TRUE(U_MENU_bRegisterMainSubMenu(N(0), &kTab, NO_PRIORITY, apChoices, apNames, nullptr, 3, M_BASIC));
  const MENU_NAME apNew[] = {N(10), N(11), N(12)};
  ASSERT_TRUE(U_MENU_bRegisterMainSubMenu(N(1), &kTab, NO_PRIORITY, apChoices, apNew, nullptr, 3, M_BASIC));
  Pump();
  ASSERT_EQ(Tab().numMenuItems, 2);
  const M_SUB_MENU_PARAMETERS& row = Tab().pFirstItem->parameters.subMenu;
  EXPECT_EQ(row.subMenuID, 2);
  EXPECT_EQ(row.au8SubMenuSlot[0], 2);
  EXPECT_EQ(row.au8SubMenuSlot[1], 0) << "a choice keeps the slot of its existing sub menu";
  EXPECT_EQ(row.au8SubMenuSlot[2], 3);
  for (U32 c = 0; c < 3; ++c) {
    EXPECT_EQ(s_subMenus[T_MENU_s32ChoiceSubMenu(Tab().pFirstItem, c)].pSubMenuName, apNames[c]) << c;
  }
  EXPECT_EQ(T_MENU_s32ChoiceSubMenu(Tab().pFirstItem, 3), -1);
  EXPECT_EQ(s_subMenus[2].pSubMenuName, &kSub1);
  EXPECT_EQ(s_subMenus[3].pSubMenuName, &kSub3);
  // Three new names: three consecutive slots after those.
  const M_SUB_MENU_PARAMETERS& row2 = Tab().pFirstItem->pNextMenu->parameters.subMenu;
  EXPECT_EQ(row2.subMenuID, 4);
  EXPECT_EQ(row2.au8SubMenuSlot[2], 6);
  EXPECT_EQ(s_subMenus[6].pSubMenuName, N(12));
  EXPECT_EQ(s_SubMenuIndex, 6);
}

TEST_F(MenuRegistration, SubMenuRowThatDoesNotFitIsDropped) {
  AddTab();
  static const char* s_aapcNames[70][22];
  for (int i = 0; i < 69; ++i) {
    for (auto& pc : s_aapcNames[i]) pc = "s";
    ASSERT_TRUE(U_MENU_bRegisterSubMenu(&s_aapcNames[i], NO_PRIORITY, nullptr, M_BASIC));
  }
  Pump();
  const char* const kChoices[2][22] = {TEST_PHRASE("one"), TEST_PHRASE("two")};
  const MENU_NAME apChoices[] = {&kChoices[0], &kChoices[1]};
  const MENU_NAME apNames[] = {&kSub1, &kSub2};
  ASSERT_TRUE(U_MENU_bRegisterMainSubMenu(N(0), &kTab, NO_PRIORITY, apChoices, apNames, nullptr, 2, M_BASIC));
  Pump();
  EXPECT_EQ(Tab().numMenuItems, 0);
  EXPECT_FALSE(s_subMenus[69].menuRegistered) << "nothing half-registered";
  const MENU_NAME apOne[] = {&kSub1};
  ASSERT_TRUE(U_MENU_bRegisterMainSubMenu(N(0), &kTab, NO_PRIORITY, apChoices, apOne, nullptr, 1, M_BASIC));
  Pump();
  EXPECT_EQ(Tab().numMenuItems, 1);
  EXPECT_EQ(s_subMenus[69].pSubMenuName, &kSub1);
}

TEST_F(MenuRegistration, FloatingMenusAndTheirNames) {
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(U_MENU_bRegisterFloatingMenu(&kFloat[i], vAction, vAction, TRUE, "short"));
  ASSERT_TRUE(U_MENU_bRegisterFloatingMenuActionExtItem(&kFloat[3], N(0), nullptr, TRUE, FALSE, NO_PRIORITY, vAction,
                                                        FALSE, M_BASIC));
  Pump();
  EXPECT_EQ(s_floatingMenus[3].numMenuItems, 1);
  EXPECT_TRUE(s_floatingMenus[3].pFirstItem->bActive);
  // A fifth one takes slot 3 with its contents.
  ASSERT_TRUE(U_MENU_bRegisterFloatingMenu(&kFloat[4], vAction, vAction, TRUE, "ABCDEFGHIJKLMNOPQRSTUVWXY"));
  Pump();
  EXPECT_EQ(s_floatingMenus[3].pFloatingMenuName, &kFloat[4]);
  EXPECT_EQ(s_floatingMenus[3].numMenuItems, 0);
  EXPECT_STREQ(s_floatingMenus[3].aStrAltName, "ABCDEFGHIJKLMNOPQRS");
  ASSERT_TRUE(U_MENU_bRegisterFloatingMenu(&kFloat[0], vAction, vAction, TRUE, nullptr));
  Pump();
  EXPECT_FALSE(s_floatingMenus[0].bDisplayAltName);
  // Removal empties a floating menu that is not open.
  ASSERT_TRUE(U_MENU_bRegisterFloatingMenuActionExtItem(&kFloat[1], N(0), nullptr, TRUE, FALSE, NO_PRIORITY, vAction,
                                                        FALSE, M_BASIC));
  ASSERT_TRUE(U_MENU_bUnregisterFloatingMenu(&kFloat[1]));
  Pump();
  EXPECT_EQ(s_floatingMenus[1].pFloatingMenuName, nullptr);
  EXPECT_EQ(s_floatingMenus[1].numMenuItems, 0);
}

TEST_F(MenuRegistration, SingleCentredItemReplacesTheMenuAndOpensIt) {
  static const MENU_LIMITS kLimits[] = {{static_cast<UNIT_TYPE>(0), 0.0f, 10.0f, 1.0f}};
  test_settings::PublishS(MAKE_FCID("YGAN"), 4, D_UNKNOWN);
  ASSERT_TRUE(U_MENU_bRegisterSingleCenteredMenuSliderMenu(N(0), MAKE_FCID("YGAN"), kLimits, nullptr, nullptr,
                                                           nullptr, TRUE, TRUE));
  Pump();
  const SINGLE_CENTERED_MENU_TYPE& sc = s_singleCenteredMenus[0];
  ASSERT_EQ(sc.numMenuItems, 1);
  EXPECT_EQ(sc.pSingleCenteredMenuName, N(0));
  EXPECT_EQ(sc.pFirstItem->priority, MENU_PRIORITY_0);
  EXPECT_EQ(sc.pFirstItem->activeLevel, M_BASIC);
  EXPECT_EQ(Cmnu(), SINGLE_CENTERED_MENU);
  EXPECT_TRUE(s_bLoopSelections);
  EXPECT_STREQ(sc.pFirstItem->value_string, "4");
  ASSERT_TRUE(U_MENU_bRegisterSingleCenteredMenuSliderMenu(N(1), MAKE_FCID("YGAN"), kLimits, nullptr, nullptr,
                                                           nullptr, FALSE, FALSE));
  Pump();
  EXPECT_EQ(sc.numMenuItems, 1);
  EXPECT_EQ(sc.pFirstItem->pMenuTitle, N(1));
  char acSel[32] = "";
  T_MENU_vGetSelection(N(1), acSel);
  EXPECT_STREQ(acSel, "4");
  // Removing it closes it and frees its item.
  ASSERT_TRUE(U_MENU_bUnregisterSingleCenteredMenu(N(1)));
  Pump();
  EXPECT_EQ(sc.numMenuItems, 0);
  EXPECT_EQ(Cmnu(), NO_MENU);
}

TEST_F(MenuRegistration, RemovedTabHandsTheSelectionOn) {
  const char* const kOther[22] = TEST_PHRASE("Chart");
  AddTab();
  ASSERT_TRUE(U_MENU_bRegisterTab(&kOther, CHART_TAB_PRIORITY, nullptr, M_BASIC));
  AddAction(0, 1);
  Pump();
  s_activeTab = SONAR_TAB_PRIORITY;
  ASSERT_TRUE(U_MENU_bUnregisterTab(&kTab));
  Pump();
  EXPECT_EQ(s_activeTab, CHART_TAB_PRIORITY);
  EXPECT_FALSE(s_mainMenuTabs[SONAR_TAB_PRIORITY].bTabActive);
  // Its items stay and come back with a tab registered at that position.
  AddTab();
  EXPECT_EQ(Tab().numMenuItems, 1);
  ASSERT_TRUE(U_MENU_bUnregisterMainMenuItem(N(0), &kTab));
  Pump();
  EXPECT_EQ(Tab().numMenuItems, 0);
  EXPECT_EQ(Tab().pLastItem, nullptr);
}

}  // namespace
