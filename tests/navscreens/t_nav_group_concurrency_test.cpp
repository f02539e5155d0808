// The view task draws the manager while the navigation task works it: every
// change the drawing reads is made under the navigation data lock, so each
// frame sees rows that are a window of the list, and the overlays read the
// visibility flags without the lock while they are rebuilt.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

#include "generated/g_mutexes.h"
#include "generated/g_tasks.h"
#include "manager_fixture.h"
#include "navscreens/t_nav_group_menu.h"
#include "navscreens/t_nav_group_navigate.h"
#include "navscreens/t_nav_group_select.h"
#include "navscreens/t_nav_group_sort.h"
#include "navscreens/t_nav_group_draw.h"
#include "runtime/h_key.h"
#include "runtime/l_mutex.h"
#include "test_frame.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

TEST_F(ManagerTest, TheViewTaskDrawsWhileTheNavigationTaskWorks) {
  const U16 g = u16Group("G", m_u16Root), h = u16Group("H", g);
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(i % 3 == 0 ? h : (i % 3 == 1 ? g : m_u16Root),
                                          u16Waypoint("W" + std::to_string(i))));
  }
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    s.s_InputState = STATE_ITEM_LIST;
    s.s_GroupMgrMode = MODE_MULTI_SELECT;
  }
  std::atomic<bool> bStop{false};
  std::atomic<U32> u32Frames{0};
  std::atomic<U32> u32Inconsistent{0};
  std::atomic<U32> u32Visible{0};
  std::atomic<U32> u32ViewPasses{0};
  std::promise<void> navDone, viewDone;

  TEST_vRunAsTask(NAVTASK, [&] {
    const U16 aDirs[] = {m_u16Root, g, h};
    // At least 400 steps, and on until the view task has drawn a while
    // beside them (a loaded machine may start it late), within a bound.
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (U32 i = 0; i < 400 || (u32ViewPasses.load() < 50 && std::chrono::steady_clock::now() < tEnd); ++i) {
      {
        // One step of the key handler: the directory entered, sorted, shown.
        const L_MUTEX_GUARD lock(RES_NAV_DATA);
        (void)T_NAV_GROUP_bFillList(aDirs[i % 3]);
        T_NAV_GROUP_vSortByOrder(static_cast<SORTBY_ORDER>(i % SORTBY_ORDERS));
        T_NAV_GROUP_vSetMaxShowItems(5 + i % 20);
        T_NAV_GROUP_vRebuildShownRows(static_cast<U16>(i % 7));
        T_NAV_GROUP_rState().s_u16HighlightIndex = static_cast<U16>(i % 4);
        T_NAV_GROUP_vGenerateGroupPath(aDirs[i % 3]);
      }
      T_NAV_GROUP_vSelectItem(0);
      POPUP_MENU_WINDOW* w = T_NAV_GROUP_pOpenMenu(NAV_MENU_OPTIONS);
      MSG_KEY_CHANGE m{};
      m.key = KEYMASK_CURSOR;
      m.cursor = CURSOR_SOUTH;
      (void)T_NAV_GROUP_bMenuWindowHandleKeys(&w->base, &m);
      m.cursor = CURSOR_EAST;
      (void)T_NAV_GROUP_bMenuWindowHandleKeys(&w->base, &m);
      m.key = KEYMASK_EXIT;
      (void)T_NAV_GROUP_bMenuWindowHandleKeys(&w->base, &m);
      T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(i % 2 ? "odd" : "even", 2);
      T_NAV_vHandleUpdateNAVUITimer();
      if (i % 40 == 0) T_NAV_GROUP_vCheckWaypointInVisibleGroup();
    }
    navDone.set_value();
  });
  TEST_vRunAsTask(VIEWTASK, [&] {
    testframe::SCREEN screen;
    while (!bStop.load()) {
      {
        // The frame and a look at what it drew from, in one hold of the lock
        // (it nests): the rows are a window of the list.
        const L_MUTEX_GUARD lock(RES_NAV_DATA);
        T_NAV_GROUP_vRender(screen.p(), nullptr);
        const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
        const U32 u32First = s.s_u16FirstShowItemIndexInList, u32Rows = s.s_u16ShowItemsCount;
        const bool bWindow = u32Rows <= NAV_GROUP_ROWS_MAX && u32First + u32Rows <= NAV_GROUP_LIST_MAX &&
                             std::equal(s.s_u16ShowItemIDs, s.s_u16ShowItemIDs + u32Rows, s.s_u16ListIDs + u32First);
        const bool bLit = s.s_u16HighlightIndex == NAV_NO_ID || s.s_u16HighlightIndex < NAV_GROUP_ROWS_MAX;
        if (!bWindow || !bLit) u32Inconsistent.fetch_add(1);
        u32Frames.fetch_add(1);
      }
      U32 n = 0;
      for (U32 slot = 0; slot < 80; ++slot) n += T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(slot) ? 1 : 0;
      u32Visible.store(n);
      u32ViewPasses.fetch_add(1);
    }
    viewDone.set_value();
  });
  // The tasks use this frame's locals: they are waited for to the end (the
  // test's time-out stops a hung one), a late end failing the test.
  std::future<void> fNav = navDone.get_future(), fView = viewDone.get_future();
  test_wait::vAwaitEnd(fNav, 120000, "the navigation task's work");
  bStop.store(true);
  test_wait::vAwaitEnd(fView, 30000, "the view task");

  EXPECT_GT(u32Frames.load(), 0u);
  EXPECT_EQ(u32Inconsistent.load(), 0u) << "every frame's rows are a window of its list";
  EXPECT_LE(u32Visible.load(), 80u);
}

TEST_F(ManagerTest, NothingIsDrawnWhileTheManagerIsClosed) {
  testframe::SCREEN screen;
  const COLOR colFrame = COLOR_colEntry(130);
  T_NAV_GROUP_vRender(screen.p(), nullptr);
  EXPECT_EQ(testframe::colAt(screen.p(), 160, 240), 0u) << "closed: the layer draws nothing";
  T_NAV_GROUP_rState().s_InputState = STATE_ITEM_LIST;
  T_NAV_GROUP_vGenerateGroupPath(m_u16Root);
  T_NAV_GROUP_vSetNavUIRawNoteWithTimeout("Default group set", 3);
  (void)T_NAV_GROUP_pOpenMenu(NAV_MENU_GROUP);
  T_NAV_GROUP_vRender(screen.p(), nullptr);
  EXPECT_EQ(testframe::colAt(screen.p(), 160, 240), colFrame) << "open: the window's left edge";
}

// A menu entry that closes the manager (Cursor To) gives the navigation data
// lock back before the menu is closed under the menu's own lock: the menu task
// takes its lock first, then the navigation data, and holding them the other
// way round would deadlock the two tasks.
TEST_F(ManagerTest, ALeafThatClosesTheManagerHoldsNoDataLockWhileTheMenuCloses) {
  const U16 wp = u16Waypoint("C");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, wp));
  vBrowseAt(m_u16Root, wp);
  POPUP_MENU_WINDOW* w = T_NAV_GROUP_pOpenMenu(NAV_MENU_WAYPOINT);
  MSG_KEY_CHANGE m{};
  m.key = KEYMASK_CURSOR;
  m.cursor = CURSOR_SOUTH;
  const GROUP_MGR_MENU_ITEM* pLit = nullptr;
  for (int i = 0; i < 12 && (pLit == nullptr || pLit->p2Function != T_NAV_GROUP_vWaypointCursorTo); ++i) {
    (void)T_NAV_GROUP_bMenuWindowHandleKeys(&w->base, &m);
    for (pLit = w->pMenu; pLit != nullptr && pLit->status != GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED;) pLit = pLit->next;
  }
  ASSERT_TRUE(pLit != nullptr && pLit->p2Function == T_NAV_GROUP_vWaypointCursorTo);

  std::promise<void> menuHeld, menuDone, navDone;
  std::atomic<bool> bDataTaken{false}, bCommandSeen{false};
  TEST_vRunAsTask(MENUTASK, [&] {
    (void)L_MUTEX_LockWait(RES_MENU);
    menuHeld.set_value();
    // Once the command has run, the navigation task goes on to close the
    // menu and waits here for RES_MENU; the data lock must be free by then.
    bCommandSeen.store(test_wait::bUntil([&] { return H_KEY_tGet(KEY_ICWP, 0xFFFFu) == wp; }, 30000));
    if (L_MUTEX_LockTime(RES_NAV_DATA, 5000) == lsSUCCESS) {
      bDataTaken.store(true);
      (void)L_MUTEX_Unlock(RES_NAV_DATA);
    }
    (void)L_MUTEX_Unlock(RES_MENU);
    menuDone.set_value();
  });
  TEST_vRunAsTask(NAVTASK, [&] {
    menuHeld.get_future().wait();
    m.cursor = CURSOR_EAST;
    (void)T_NAV_GROUP_bMenuWindowHandleKeys(&w->base, &m);
    navDone.set_value();
  });
  // Both tasks use this frame's locals: they are waited for to the end.
  std::future<void> fMenu = menuDone.get_future(), fNav = navDone.get_future();
  test_wait::vAwaitEnd(fMenu, 60000, "the menu task");
  test_wait::vAwaitEnd(fNav, 60000, "the navigation task");
  EXPECT_TRUE(bCommandSeen.load()) << "Cursor To ran";
  EXPECT_TRUE(bDataTaken.load()) << "the data lock was free while the menu was being closed";
  EXPECT_FALSE(T_NAV_GROUP_vWindowExist()) << "the manager closed";
}

}  // namespace
