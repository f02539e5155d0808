// The view task's layer list driven directly: which registrations are filed
// or refused, what a removal takes away and which view becomes current, the
// display keys that hide views, the split geometry, finding a view by name,
// and the frozen display.
#include <gtest/gtest.h>

#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/h_display.h"
#include "platform/host/h_fbdev.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "ui/g_box.h"
#include "ui/t_view.h"
#include "ui/t_view_list.h"
#include "ui/u_menu.h"
#include "ui/u_view.h"
#include "view_fixture.h"

namespace {

using view_fixture::u16At;

constexpr FOURCHARID SPLIT_K = MAKE_FCID("SPKK");
constexpr FOURCHARID SPLIT_L = MAKE_FCID("SPLL");
constexpr FOURCHARID DISPLAY_KEY = MAKE_FCID("DV28");
const char* const s_apcChart[22] = {"Chart", "Carte"};

std::vector<LAYER_ID> s_Drawn;
void vDraw(BITMAP*, WINDOW_SPECIFICATION* p) { s_Drawn.push_back(p->currentLayer); }
void vAlarm(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  const POINT pt = {10, 10};
  G_BOX_vDrawFilled(pBitmap, 0xF800, &pt, 20, 20);
  s_Drawn.push_back(ALARM_LAYER);
}
void vView(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  const POINT pt = {0, 0};
  G_BOX_vDrawFilled(pBitmap, 0x001F, &pt, 800, 480);
  s_Drawn.push_back(SONAR_VIEW_PRIORITY);
}

MSG_REGISTER_LAYER reg(LAYER_ID layer, SPLIT_WINDOW_TYPE eSplit = SPLIT_FULL_WINDOW, FOURCHARID fcidSplit = 0,
                       LAYER_ID whereUsed = USED_BY_NONE, FOURCHARID fcidDisplay = 0, DRAW_FUNCTION* pfn = vDraw) {
  MSG_REGISTER_LAYER m{};
  m.header.Cmd = CMD_ID_REGISTER_LAYER;
  m.layer = layer;
  m.where_used = whereUsed;
  m.pDrawFunction = pfn;
  m.fcidDisplayFlag = fcidDisplay;
  m.bDisplay = TRUE;
  m.eLocation = eSplit;
  m.fcidSplitControl = fcidSplit;
  return m;
}

BOOLEAN bAdd(MSG_REGISTER_LAYER m) { return T_VIEW_bAddLayer(&m); }

BOOLEAN bRemove(LAYER_ID layer, SPLIT_WINDOW_TYPE eSplit, LAYER_ID current = NO_VIEW_PRIORITY) {
  MSG_UNREGISTER_LAYER m{};
  m.header.Cmd = CMD_ID_UNREGISTER_LAYER;
  m.layer = layer;
  m.eLocation = eSplit;
  const BOOLEAN b = T_VIEW_bRemoveLayer(&m, current);
  EXPECT_EQ(m.flag, b);
  return b;
}

// The ids along the list, each followed by its panes.
std::vector<std::pair<LAYER_ID, SPLIT_WINDOW_TYPE>> listed() {
  std::vector<std::pair<LAYER_ID, SPLIT_WINDOW_TYPE>> v;
  for (const LAYER_ITEM* p = T_VIEW_pLayerHead(); p != nullptr; p = p->next) {
    for (const LAYER_ITEM* q = p; q != nullptr; q = q->pSplit) {
      v.emplace_back(q->layer, q->eSplit);
      EXPECT_EQ(q->next, p->next) << "every pane shares its head's successor";
    }
  }
  return v;
}

// The menu requests that reached the menu mailbox, by command; the main-menu
// items also by tab and title.
struct MENU_REQUESTS {
  int nExpress = 0, nItems = 0, nUnregister = 0;
  std::vector<std::pair<MENU_NAME, MENU_NAME>> mainItems;  // tab, title
};
constexpr MBOX MB_MENU = M_CBUG;
MENU_REQUESTS menuRequests() {
  MENU_REQUESTS r;
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(MB_MENU))) {
    if (p->Cmd == CMD_ID_REGISTER_HOT_MENU) ++r.nExpress;
    if (p->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) ++r.nUnregister;
    if (p->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
      ++r.nItems;
      const auto* pItem = reinterpret_cast<const MSG_ADD_MENU_ITEM*>(p);
      if (pItem->view == USED_BY_ALL || pItem->pTabName != nullptr)
        r.mainItems.emplace_back(pItem->pTabName, pItem->descriptor.pMenuName);
    }
    H_MEMORY_vDumpMail(&p->msghdr);
  }
  return r;
}

// Hands the view task's own notifications (CVEW and the rest) to it, as its
// loop would.
void Pump() {
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_VIEW))) {
    T_VIEW_vHandleMessage(p);
    H_MEMORY_vDumpMail(&p->msghdr);
  }
}

class ViewList : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    COLOR_vResetColorTable();
    H_DISPLAY_vInitScreen(0);
    T_VIEW_vInitialize();
    Pump();
    s_Drawn.clear();
    // The menu requests go to a mailbox of the test.
    (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TMNU"), MB_MENU, P_NORMAL, D_MAILBOX, nullptr,
                                          DB_NEVER_TIMES_OUT);
  }
  void TearDown() override { T_VIEW_vClearLayers(); }
};

TEST_F(ViewList, RegistrationsFiledOrRefused) {
  (void)H_DATABASE_bUpdateValueS32(SPLIT_K, 40, P_NORMAL);
  const struct {
    MSG_REGISTER_LAYER m;
    BOOLEAN bAdded;
    const char* pcWhy;
  } cases[] = {
      {reg(SONAR_2D_PLUS_FK_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, SPLIT_K), TRUE, "left pane"},
      {reg(SONAR_2D_PLUS_FK_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, SPLIT_K), TRUE, "right pane, same key"},
      {reg(SONAR_2D_PLUS_FK_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, SPLIT_K), FALSE, "right pane again"},
      {reg(SONAR_2D_PLUS_FK_VIEW_PRIORITY, SPLIT_QUICK_WINDOW, SPLIT_L), FALSE, "another split key"},
      {reg(SONAR_2D_PLUS_FK_VIEW_PRIORITY), FALSE, "full window over a split id"},
      {reg(CHART_VIEW_PRIORITY), TRUE, "full-window view"},
      {reg(CHART_VIEW_PRIORITY), FALSE, "the same full-window view twice"},
      {reg(CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW), FALSE, "a pane beside a full window"},
      {reg(ALARM_LAYER, SPLIT_FULL_WINDOW, 0, USED_BY_ALL), TRUE, "overlay"},
      {reg(INFO_SONAR_VIEW_LAYER, SPLIT_FULL_WINDOW, 0, SONAR_VIEW_PRIORITY), TRUE, "overlay of one view"},
  };
  for (auto c : cases) {
    EXPECT_EQ(T_VIEW_bAddLayer(&c.m), c.bAdded) << c.pcWhy;
    EXPECT_EQ(c.m.flag, c.bAdded) << c.pcWhy;
  }
  const std::vector<std::pair<LAYER_ID, SPLIT_WINDOW_TYPE>> expected = {
      {CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
      {SONAR_2D_PLUS_FK_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
      {SONAR_2D_PLUS_FK_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
      {INFO_SONAR_VIEW_LAYER, SPLIT_FULL_WINDOW},
      {ALARM_LAYER, SPLIT_FULL_WINDOW}};
  EXPECT_EQ(listed(), expected);
  const LAYER_ITEM* pSplitView = T_VIEW_pFindLayer(SONAR_2D_PLUS_FK_VIEW_PRIORITY);
  EXPECT_EQ(pSplitView->s32SplitPercentage, 40);
  EXPECT_EQ(pSplitView->pSplit->s32SplitPercentage, 40) << "the second pane copies the first";
  // Every request for a pane registers its express menu and its two split
  // controls, refused ones too.
  const MENU_REQUESTS r = menuRequests();
  EXPECT_EQ(r.nExpress, 5);
  EXPECT_EQ(r.nItems, 10);
  EXPECT_TRUE(T_VIEW_bIsLayerActive(ALARM_LAYER));
  EXPECT_FALSE(T_VIEW_bIsLayerActive(SONAR_VIEW_PRIORITY));
}

TEST_F(ViewList, RemovingPanesAndTheCurrentView) {
  ASSERT_TRUE(bAdd(reg(SONAR_2D_PLUS_FK_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, SPLIT_K)));
  ASSERT_TRUE(bAdd(reg(SONAR_2D_PLUS_FK_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, SPLIT_K)));
  ASSERT_TRUE(bAdd(reg(CHART_VIEW_PRIORITY)));
  ASSERT_TRUE(bAdd(reg(SONAR_VIEW_PRIORITY)));

  EXPECT_FALSE(bRemove(SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW)) << "never registered";
  EXPECT_FALSE(bRemove(CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW)) << "no such pane";
  EXPECT_EQ(listed().size(), 4u);

  // The left pane of the current split view goes; the right pane stays and
  // the current view moves on to the next shown view after it.
  EXPECT_TRUE(bRemove(SONAR_2D_PLUS_FK_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, SONAR_2D_PLUS_FK_VIEW_PRIORITY));
  const LAYER_ITEM* p = T_VIEW_pFindLayer(SONAR_2D_PLUS_FK_VIEW_PRIORITY);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->eSplit, SPLIT_RIGHT_WINDOW);
  EXPECT_EQ(p->pSplit, nullptr);
  EXPECT_EQ(T_VIEW_pFindLayer(CHART_VIEW_PRIORITY)->next, p) << "the preceding view links to the new head";
  EXPECT_EQ(U_VIEW_eCurrentView(), SONAR_VIEW_PRIORITY);

  // Removing the last view wraps to the first shown view.
  EXPECT_TRUE(bRemove(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, SONAR_VIEW_PRIORITY));
  EXPECT_EQ(U_VIEW_eCurrentView(), CHART_VIEW_PRIORITY);
  EXPECT_TRUE(bRemove(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
  EXPECT_TRUE(bRemove(SONAR_2D_PLUS_FK_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW));
  EXPECT_EQ(T_VIEW_pLayerHead(), nullptr);
  EXPECT_EQ(T_VIEW_eChooseView(NO_VIEW_PRIORITY), NO_VIEW_PRIORITY);
  EXPECT_EQ(U_VIEW_eCurrentView(), NO_VIEW_PRIORITY);
}

// A view whose display key is FALSE is never chosen nor drawn; the key's text
// names it in the Views menu; turning the key on makes it selectable.
TEST_F(ViewList, DisplayKeyHidesAView) {
  (void)H_DATABASE_bUpdateEverythingBoolean(DISPLAY_KEY, FALSE, P_NORMAL, D_UNKNOWN, s_apcChart, DB_NEVER_TIMES_OUT);
  ASSERT_TRUE(bAdd(reg(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0, USED_BY_NONE, DISPLAY_KEY)));
  ASSERT_TRUE(bAdd(reg(SONAR_VIEW_PRIORITY)));
  const MENU_REQUESTS r = menuRequests();
  ASSERT_EQ(r.mainItems.size(), 1u) << "one Views item, for the view with a named display key";
  EXPECT_EQ(r.mainItems[0].first, T_VIEW_pViewsTabName());
  EXPECT_EQ(reinterpret_cast<const char* const*>(r.mainItems[0].second), s_apcChart);

  (void)H_DATABASE_bUpdateValueS32(KEY_CVEW, CHART_VIEW_PRIORITY, P_NORMAL);
  Pump();
  T_VIEW_vHandleRefreshDisplay();
  EXPECT_TRUE(s_Drawn.empty()) << "the hidden view is not drawn";
  EXPECT_EQ(U_VIEW_eCurrentView(), SONAR_VIEW_PRIORITY);
  Pump();

  const U32 u32Pans = H_FBDEV_u32PanCount();
  (void)H_DATABASE_bUpdateValueBoolean(DISPLAY_KEY, TRUE, P_NORMAL);
  Pump();
  EXPECT_TRUE(T_VIEW_pFindLayer(CHART_VIEW_PRIORITY)->bCurrentDisplayMode);
  EXPECT_EQ(H_FBDEV_u32PanCount(), u32Pans) << "no frame is requested by the key";
  EXPECT_EQ(T_VIEW_eChooseView(SONAR_VIEW_PRIORITY), CHART_VIEW_PRIORITY) << "the view is selectable again";

  // A reset to defaults writes the registered default back.
  (void)H_DATABASE_bUpdateValueBoolean(DISPLAY_KEY, FALSE, P_NORMAL);
  GENERIC_MESSAGE reset{};
  reset.Cmd = CMD_ID_RESET_POS;
  T_VIEW_vHandleMessage(&reset);
  BOOLEAN bShown = FALSE;
  ASSERT_TRUE(H_DATABASE_bFetchBoolean(DISPLAY_KEY, &bShown));
  EXPECT_TRUE(bShown);
}

TEST_F(ViewList, DisplayKeyWithoutEntryIsHiddenUntilWritten) {
  constexpr FOURCHARID KEY = MAKE_FCID("DV49");
  ASSERT_TRUE(bAdd(reg(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0, USED_BY_NONE, KEY)));
  EXPECT_FALSE(T_VIEW_pFindLayer(SONAR_VIEW_PRIORITY)->bCurrentDisplayMode);
  (void)H_DATABASE_bUpdateValueBoolean(KEY, TRUE, P_NORMAL);
  Pump();
  EXPECT_TRUE(T_VIEW_pFindLayer(SONAR_VIEW_PRIORITY)->bCurrentDisplayMode);
}

TEST_F(ViewList, SplitKeyChangeMovesBothPanes) {
  (void)H_DATABASE_bUpdateValueS32(SPLIT_K, 50, P_NORMAL);
  ASSERT_TRUE(bAdd(reg(SONAR_2D_PLUS_FK_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, SPLIT_K)));
  ASSERT_TRUE(bAdd(reg(SONAR_2D_PLUS_FK_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, SPLIT_K)));
  (void)H_DATABASE_bUpdateValueS32(SPLIT_K, 20, P_NORMAL);
  Pump();
  const LAYER_ITEM* p = T_VIEW_pFindLayer(SONAR_2D_PLUS_FK_VIEW_PRIORITY);
  EXPECT_EQ(p->s32SplitPercentage, 20);
  EXPECT_EQ(p->pSplit->s32SplitPercentage, 20);
}

TEST(ViewGeometry, SplitHelpers) {
  const struct {
    S32 w, p, leftWidth, rightWidth, clipLeftOfRight, clipRightOfLeft;
  } cases[] = {
      {800, 50, 478, 317, 483, 477},
      {800, 20, 286, 509, 291, 285},
      {800, 80, 670, 125, 675, 669},
      {800, 0, 158, 637, 163, 157},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(T_VIEW_s32SplitViewLeftWidth(c.w, c.p), c.leftWidth) << c.p;
    EXPECT_EQ(T_VIEW_s32SplitViewRightWidth(c.w, c.p), c.rightWidth) << c.p;
    EXPECT_EQ(T_VIEW_s32SplitViewClipLeft(c.w, c.p, SPLIT_RIGHT_WINDOW), c.clipLeftOfRight) << c.p;
    EXPECT_EQ(T_VIEW_s32SplitViewClipRight(c.w, c.p, SPLIT_LEFT_WINDOW), c.clipRightOfLeft) << c.p;
    EXPECT_EQ(T_VIEW_s32SplitViewClipLeft(c.w, c.p, SPLIT_LEFT_WINDOW), 0);
    EXPECT_EQ(T_VIEW_s32SplitViewClipRight(c.w, c.p, SPLIT_RIGHT_WINDOW), c.w - 1);
    EXPECT_EQ(T_VIEW_s32SplitViewClipLeft(c.w, c.p, SPLIT_FULL_WINDOW), 0);
  }
}

TEST_F(ViewList, FindingAViewByItsUpperCaseName) {
  (void)H_DATABASE_bUpdateEverythingBoolean(DISPLAY_KEY, FALSE, P_NORMAL, D_UNKNOWN, s_apcChart, DB_NEVER_TIMES_OUT);
  ASSERT_TRUE(bAdd(reg(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0, USED_BY_NONE, DISPLAY_KEY)));
  EXPECT_EQ(T_VIEW_GetSelectableView("chart"), UNKNOWN_VIEW) << "the argument is compared unchanged";
  EXPECT_EQ(T_VIEW_GetSelectableView("CHART"), CHART_VIEW_PRIORITY);
  BOOLEAN bShown = FALSE;
  ASSERT_TRUE(H_DATABASE_bFetchBoolean(DISPLAY_KEY, &bShown));
  EXPECT_TRUE(bShown) << "a view found by name is put in the rotation";
  (void)H_DATABASE_bUpdateValueU32(MAKE_FCID("SLNG"), 1, P_NORMAL);
  EXPECT_EQ(T_VIEW_GetSelectableView("CARTE"), CHART_VIEW_PRIORITY) << "the name in the current language";
}

// While frozen, frame requests draw nothing and the freeze tick shows the
// frozen picture with the alarm layer over it.
TEST_F(ViewList, FrozenDisplayKeepsThePictureAndTheAlarms) {
  ASSERT_TRUE(bAdd(reg(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0, USED_BY_NONE, 0, vView)));
  (void)H_DATABASE_bUpdateValueS32(KEY_CVEW, SONAR_VIEW_PRIORITY, P_NORMAL);
  Pump();
  T_VIEW_vHandleRefreshDisplay();
  ASSERT_EQ(s_Drawn.size(), 1u);
  T_VIEW_vToggleDisplayUpdateFreeze(TRUE);
  ASSERT_TRUE(bAdd(reg(ALARM_LAYER, SPLIT_FULL_WINDOW, 0, USED_BY_ALL, 0, vAlarm)));
  s_Drawn.clear();
  const U32 u32Pans = H_FBDEV_u32PanCount();
  T_VIEW_vRequestExpeditedViewUpdate();
  T_VIEW_vHandleFrameRequest();
  EXPECT_TRUE(s_Drawn.empty());
  EXPECT_EQ(H_FBDEV_u32PanCount(), u32Pans);
  T_VIEW_vHandleFrameTimer();
  EXPECT_EQ(s_Drawn, std::vector<LAYER_ID>{ALARM_LAYER}) << "only the live layers over the frozen picture";
  const U32* pu32Shown = H_DISPLAY_psbGetFrameBufferPointer();
  EXPECT_EQ(u16At(pu32Shown, 15, 15), 0xF800);
  EXPECT_EQ(u16At(pu32Shown, 400, 400), 0x001F);
  T_VIEW_vToggleDisplayUpdateFreeze(FALSE);
}

}  // namespace

namespace {

// Setting the view by command or call writes CVEW and flags the frame in
// progress; the checked form only takes a registered, shown view.
TEST_F(ViewList, SettingTheCurrentView) {
  ASSERT_TRUE(bAdd(reg(SONAR_VIEW_PRIORITY)));
  MSG_SET_VIEW m{};
  m.header.Cmd = CMD_ID_SET_VIEW;
  m.eView = CHART_VIEW_PRIORITY;
  T_VIEW_vHandleMessage(&m.header);
  EXPECT_EQ(U_VIEW_eCurrentView(), CHART_VIEW_PRIORITY);
  EXPECT_TRUE(T_VIEW_bViewChangedWhileRendering());
  EXPECT_TRUE(T_VIEW_bViewUpdateCancelled());

  T_VIEW_vSetSpcifiedBackgroundLayer(SONAR_VIEW_PRIORITY);
  EXPECT_EQ(U_VIEW_eCurrentView(), SONAR_VIEW_PRIORITY);
  T_VIEW_vSetSpcifiedBackgroundLayer(RADAR_VIEW_PRIORITY);
  EXPECT_EQ(U_VIEW_eCurrentView(), NO_VIEW_PRIORITY);

  // A frame clears both flags when it begins.
  T_VIEW_vSetBackgroundLayer(SONAR_VIEW_PRIORITY);
  Pump();
  T_VIEW_vHandleRefreshDisplay();
  EXPECT_FALSE(T_VIEW_bViewChangedWhileRendering());
  EXPECT_FALSE(T_VIEW_bViewUpdateCancelled());
  EXPECT_EQ(s_Drawn, std::vector<LAYER_ID>{SONAR_VIEW_PRIORITY});
}

}  // namespace

namespace {

// With every display buffer taken the frame is dropped, yet counted.
TEST_F(ViewList, FrameWithoutAnIdleBufferIsDroppedAndCounted) {
  ASSERT_TRUE(bAdd(reg(SONAR_VIEW_PRIORITY)));
  (void)H_DATABASE_bUpdateValueS32(KEY_CVEW, SONAR_VIEW_PRIORITY, P_NORMAL);
  Pump();
  (void)T_VIEW_s32RefreshesSinceLastRequest();
  std::vector<U32*> taken;
  while (U32* p = H_DISPLAY_pu32GetDisplayBuffer()) taken.push_back(p);
  ASSERT_EQ(taken.size(), 4u);
  const U32 u32Pans = H_FBDEV_u32PanCount();
  T_VIEW_vHandleRefreshDisplay();
  EXPECT_TRUE(s_Drawn.empty());
  EXPECT_EQ(H_FBDEV_u32PanCount(), u32Pans);
  EXPECT_EQ(T_VIEW_s32RefreshesSinceLastRequest(), 1);
  H_DISPLAY_vFreeDisplayBuffer(taken[0]);
  T_VIEW_vHandleRefreshDisplay();
  EXPECT_EQ(s_Drawn, std::vector<LAYER_ID>{SONAR_VIEW_PRIORITY}) << "the next request draws";
  EXPECT_EQ(H_FBDEV_u32PanCount(), u32Pans + 1);
}

}  // namespace
