// The manager's menus: the entries each tree shows under the autopilot and
// link-box conditions, the key walk between shown entries, sub-menus, the
// bad click for meaningless keys, and commands run with the navigation data
// lock held, the group tree collected after some of them.
#include <gtest/gtest.h>

#include <string>

#include "autopilot/t_nav_pivora_standin.h"
#include "autopilot/u_pivora_standin.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "linkbox/t_gateway_standin.h"
#include "manager_fixture.h"
#include "nav/t_nav_standin_log.h"
#include "navscreens/t_nav_group_menu.h"
#include "navscreens/t_nav_group_select.h"
#include "generated/g_mutexes.h"
#include "runtime/h_key.h"
#include "runtime/l_mutex.h"
#include "runtime/l_task.h"
#include "runtime/l_sema.h"
#include "test_frame.h"
#include "test_settings.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"

namespace {

struct AUTOPILOT {
  bool bConnectedBefore = false, bRecording = false, bNavEnabled = false, bNavOn = false, bTrackRecording = false;
};

class ManagerMenu : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    T_NAV_GROUP_vMenuTestReset();
    T_NAV_STANDIN_vReset();
    vDrain();
  }
  void TearDown() override {
    T_NAV_GROUP_vMenuTestReset();
    T_NAV_PIVORA_vStandInReset();
    T_PIVORA_vStandInSet(T_PIVORA_STANDIN_STATE{});
    T_GATEWAY_NAV_vStandInReset();
    ManagerTest::TearDown();
  }

 public:
  static void vDrain() {
    while (L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0) == lsSUCCESS || L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) == lsSUCCESS) {
    }
  }
  static void vAutopilot(const AUTOPILOT& a) {
    T_PIVORA_REACH_STANDIN r{};
    r.bConnectedBefore = a.bConnectedBefore ? TRUE : FALSE;
    T_PIVORA_vStandInSetReach(r);
    T_PIVORA_STANDIN_STATE s{};
    s.bWakelineRecordActive = a.bRecording ? TRUE : FALSE;
    T_PIVORA_vStandInSet(s);
    test_settings::Publish(KEY_KVNE, a.bNavEnabled ? 1u : 0u);
    test_settings::Publish(KEY_KVNO, a.bNavOn ? 1u : 0u);
    test_settings::Publish(KEY_CTRE, a.bTrackRecording ? 1u : 0u);
  }
  static std::string sText(const GROUP_MGR_MENU_ITEM* p) { return p != nullptr ? p->strName[0] : "<none>"; }
  // The shown entries of a list, by their English text.
  static std::vector<std::string> vShown(const GROUP_MGR_MENU_ITEM* pFirst) {
    const GROUP_MGR_MENU_ITEM* ap[64];
    const U32 n = T_NAV_GROUP_u32ShownMenuEntries(pFirst, ap, 64);
    std::vector<std::string> v;
    for (U32 i = 0; i < n; ++i) v.push_back(sText(ap[i]));
    return v;
  }
  static const GROUP_MGR_MENU_ITEM* pCurrent(const POPUP_MENU_WINDOW* w) {
    for (const GROUP_MGR_MENU_ITEM* p = w->pMenu; p != nullptr;) {
      if (p->status == GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED) return p;
      p = p->status == GROUP_MGR_MENU_ITEM_STATE_EXPANDED ? p->first_child : p->next;
    }
    return nullptr;
  }
  // Sends the keys ('N', 'S', 'E', 'W' cursor directions, 'X' EXIT, 'M' MARK);
  // the text of the entry then current.
  static std::string sAfter(POPUP_MENU_WINDOW* w, const std::string& sKeys) {
    for (char c : sKeys) {
      MSG_KEY_CHANGE m{};
      m.key = KEYMASK_CURSOR;
      switch (c) {
        case 'N': m.cursor = CURSOR_NORTH; break;
        case 'S': m.cursor = CURSOR_SOUTH; break;
        case 'E': m.cursor = CURSOR_EAST; break;
        case 'W': m.cursor = CURSOR_WEST; break;
        case 'X': m.key = KEYMASK_EXIT; break;
        default: m.key = KEYMASK_MARK; break;
      }
      EXPECT_TRUE(T_NAV_GROUP_bMenuWindowHandleKeys(&w->base, &m)) << c;
    }
    return sText(pCurrent(w));
  }
  static bool bGood() { return L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0) == lsSUCCESS; }
  static bool bBad() { return L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) == lsSUCCESS; }
};

TEST_F(ManagerMenu, EachTreeOpensOnItsFirstEntry) {
  const struct {
    NAV_GROUP_MENU_TREE e;
    const char* pcFirst;
  } cases[] = {
      {NAV_MENU_OPTIONS, "New"},          {NAV_MENU_WAYPOINT, "Edit"},        {NAV_MENU_PEER_WAYPOINT, "Cursor To"},
      {NAV_MENU_WAYPOINT_IN_ROUTE, "Reorder"}, {NAV_MENU_GROUP, "Open"},      {NAV_MENU_ROUTE, "Open"},
      {NAV_MENU_ROUTE_EDIT, "Reorder"},   {NAV_MENU_TRACK, "Edit"},           {NAV_MENU_WAKELINE, "Edit"},
      {NAV_MENU_SEARCH_RESULT, "Jump To"}, {NAV_MENU_MSB_OPEN, "Open"},
      {NAV_MENU_MSB_SELECT_FOR_SHARE_OR_LOCK, "Select"}, {NAV_MENU_MSB_DESELECT_FOR_SHARE_OR_LOCK, "Deselect"},
  };
  for (const auto& c : cases) {
    POPUP_MENU_WINDOW* w = T_NAV_GROUP_pOpenMenu(c.e);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->base.bActive);
    EXPECT_EQ(T_NAV_GROUP_rState().s_pActivePopup, &w->base);
    EXPECT_EQ(sText(pCurrent(w)), c.pcFirst) << c.e;
    EXPECT_EQ(sAfter(w, "X"), "<none>") << "EXIT leaves nothing highlighted";
    EXPECT_FALSE(w->base.bActive);
  }
}

TEST_F(ManagerMenu, ShownEntriesFollowTheAutopilotAndTheLinkBox) {
  struct CASE {
    const char* pcName;
    AUTOPILOT a;
    bool bLinkBox;
    std::vector<std::string> vTop, vNew, vMultiple, vAll;
  };
  const std::vector<std::string> vTopPlain{"New", "Select Multiple and . . .", "Search By", "Select All and. . .",
                                           "Set As Default"};
  const std::vector<std::string> vMultiplePlain{"Delete", "Export", "Duplicate", "Move", "Share",
                                                "Lock", "Show", "Hide", "Set Waypoint Icon"};
  std::vector<std::string> vMultiplePivora = vMultiplePlain;
  vMultiplePivora.push_back("Export to Pivora");
  const std::vector<std::string> vAllPlain{"Delete", "Export", "Share", "Lock", "Show", "Hide"};
  const std::vector<std::string> vNewPlain{"New Group", "New Waypoint", "New Route"};
  std::vector<std::string> vNewWakeline = vNewPlain;
  vNewWakeline.push_back("New Wakeline");
  std::vector<std::string> vTopBoth = vTopPlain;
  vTopBoth.push_back("BackTrack");
  vTopBoth.push_back("Stop Recording Wakeline");
  std::vector<std::string> vTopStop = vTopPlain;
  vTopStop.push_back("Stop Recording Wakeline");
  const AUTOPILOT all{true, true, true, true, true};
  const CASE cases[] = {
      {"no autopilot", {}, false, vTopPlain, vNewPlain, vMultiplePlain, vAllPlain},
      {"connected before, idle", {true, false, false, false, false}, false, vTopPlain, vNewWakeline, vMultiplePlain,
       vAllPlain},
      {"navigation on hides New Wakeline", {true, false, true, true, true}, false,
       std::vector<std::string>(vTopBoth.begin(), vTopBoth.end() - 1), vNewPlain, vMultiplePivora, vAllPlain},
      {"recording", {true, true, false, false, false}, false, vTopStop, vNewPlain, vMultiplePlain, vAllPlain},
      {"everything on", all, false, vTopBoth, vNewPlain, vMultiplePivora, vAllPlain},
      {"link box, everything on", all, true, vTopPlain, vNewPlain, vMultiplePlain,
       {"Delete", "Delete All Shared Data", "Export", "Share", "Lock", "Show", "Hide"}},
  };
  for (const CASE& c : cases) {
    vAutopilot(c.a);
    T_GATEWAY_NAV_vStandInSetLink(c.bLinkBox ? TRUE : FALSE, 0);
    const GROUP_MGR_MENU_ITEM* pTop = T_NAV_GROUP_pMenuTree(NAV_MENU_OPTIONS);
    EXPECT_EQ(vShown(pTop), c.vTop) << c.pcName;
    EXPECT_EQ(vShown(pTop->first_child), c.vNew) << c.pcName;
    EXPECT_EQ(vShown(pTop->next->first_child), c.vMultiple) << c.pcName;
    EXPECT_EQ(vShown(pTop->next->next->next->first_child), c.vAll) << c.pcName;
  }
}

TEST_F(ManagerMenu, KeysMoveBetweenShownEntriesAndWrap) {
  struct CASE {
    const char* pcName;
    AUTOPILOT a;
    NAV_GROUP_MENU_TREE e;
    const char* pcKeys;
    const char* pcCurrent;
  };
  const CASE cases[] = {
      {"north from the first of a sub-menu", {}, NAV_MENU_OPTIONS, "SEN", "Set Waypoint Icon"},
      {"north with Export to Pivora shown", {false, false, true}, NAV_MENU_OPTIONS, "SEN", "Export to Pivora"},
      {"south wraps to the first", {false, false, true}, NAV_MENU_OPTIONS, "SENS", "Delete"},
      {"north from the first top-level entry", {}, NAV_MENU_OPTIONS, "N", "Set As Default"},
      {"recording, no BackTrack", {true, true}, NAV_MENU_OPTIONS, "NN", "Set As Default"},
      {"Wakeline menu with navigation", {false, false, true}, NAV_MENU_WAKELINE, "SSSN", "Navigate to End"},
      {"Wakeline menu without navigation", {}, NAV_MENU_WAKELINE, "SN", "Edit"},
      {"west closes only the sub-menu", {}, NAV_MENU_ROUTE, "SEW", "Travel"},
      {"the children start again on each expansion", {}, NAV_MENU_ROUTE, "SESWE", "Forward"},
      {"a meaningless key changes nothing", {}, NAV_MENU_GROUP, "SM", "Add/Remove"},
  };
  for (const CASE& c : cases) {
    vAutopilot(c.a);
    POPUP_MENU_WINDOW* w = T_NAV_GROUP_pOpenMenu(c.e);
    EXPECT_EQ(sAfter(w, c.pcKeys), c.pcCurrent) << c.pcName;
    EXPECT_TRUE(w->base.bActive) << c.pcName;
    (void)sAfter(w, "X");
  }
}

TEST_F(ManagerMenu, ClicksAndClosing) {
  int nDestroyed = 0;
  static int* s_pnDestroyed = nullptr;
  static bool s_bLockedInDestroy = false;
  s_pnDestroyed = &nDestroyed;
  const auto pfDestroy = [](POPUP_WINDOW*) {
    ++*s_pnDestroyed;
    s_bLockedInDestroy = L_MUTEX_GetOwnerTaskID(RES_NAV_DATA) == L_TASK_GetID(0);
  };
  POPUP_MENU_WINDOW* w = T_NAV_GROUP_pOpenMenu(NAV_MENU_SEARCH_RESULT, pfDestroy);
  (void)sAfter(w, "M");
  EXPECT_TRUE(bBad()) << "a key of no meaning: bad click, consumed";
  EXPECT_FALSE(bGood());
  (void)sAfter(w, "S");
  EXPECT_TRUE(bGood());
  (void)sAfter(w, "W");
  EXPECT_FALSE(w->base.bActive) << "west on a top-level entry closes like EXIT";
  EXPECT_EQ(nDestroyed, 1);
  EXPECT_TRUE(s_bLockedInDestroy);
  EXPECT_EQ(T_NAV_GROUP_rState().s_pActivePopup, nullptr);

  // A list of one entry: north and south give the bad click.
  w = T_NAV_GROUP_pOpenMenu(NAV_MENU_MSB_OPEN_FOR_DUPLICATE);
  vDrain();
  (void)sAfter(w, "N");
  EXPECT_TRUE(bBad());
  // A tree with nothing highlighted: the key is not the menu's.
  for (GROUP_MGR_MENU_ITEM* p = w->pMenu; p != nullptr; p = p->next) p->status = GROUP_MGR_MENU_ITEM_STATE_IDLE;
  MSG_KEY_CHANGE m{};
  m.key = KEYMASK_EXIT;
  EXPECT_FALSE(T_NAV_GROUP_bMenuWindowHandleKeys(&w->base, &m));
  EXPECT_TRUE(w->base.bActive);
}

TEST_F(ManagerMenu, ALeafRunsItsCommandLockedAfterTheMenuClosed) {
  const U16 wp = u16Waypoint("C");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, wp));
  vBrowseAt(m_u16Root, wp);
  POPUP_MENU_WINDOW* w = T_NAV_GROUP_pOpenMenu(NAV_MENU_WAYPOINT);
  (void)sAfter(w, "SSSSS");  // Cursor To
  EXPECT_EQ(sAfter(w, "E"), "<none>");
  EXPECT_FALSE(w->base.bActive);
  EXPECT_EQ(H_KEY_tGet(KEY_ICWP, 0xFFFFu), wp) << "the cursor waypoint";
  EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_NAV_DATA), 0) << "released after the command";

  // The sub-menu's entry runs its command (travel in reverse along the
  // highlighted route); the tree's top level is idle again.
  const U16 r = u16Route("R", {u16Waypoint("A"), u16Waypoint("B")});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, r));
  vBrowseAt(m_u16Root, r);
  w = T_NAV_GROUP_pOpenMenu(NAV_MENU_ROUTE);
  (void)sAfter(w, "SESE");
  EXPECT_EQ(T_NAV_STANDIN_u32Calls("U_VELLICOR_u16SendTravelRoute"), 1u);
  EXPECT_EQ(T_NAV_STANDIN_pcLastArgs("U_VELLICOR_u16SendTravelRoute"),
            std::to_string(T_NAV_TWR_u32RouteIndex(r)) + " 1");
  for (const GROUP_MGR_MENU_ITEM* p = w->pMenu; p != nullptr; p = p->next) {
    EXPECT_EQ(p->status, GROUP_MGR_MENU_ITEM_STATE_IDLE) << sText(p);
  }
}

TEST_F(ManagerMenu, SomeCommandsAreFollowedByACollectionOfTheTree) {
  struct CASE {
    NAV_GROUP_MENU_TREE e;
    const char* pcKeys;
    bool bCollected;
  };
  const CASE cases[] = {
      {NAV_MENU_OPTIONS, "NNEN" "E", true},  // Select All and. . . > Hide
      {NAV_MENU_GROUP, "E", false},         // Open
      {NAV_MENU_ROUTE_EDIT, "SE", true},    // Delete
      {NAV_MENU_TRACK, "SESE", true},       // Delete > All Instances
      {NAV_MENU_TRACK, "SEE", false},       // Delete > Selected
  };
  for (const CASE& c : cases) {
    // A waypoint linked nowhere goes in a collection.
    const U16 w = u16Waypoint("LOOSE");
    ASSERT_EQ(T_NAV_pGetWaypoint(w)->u8Status, WAYPOINT_STATUS_SAVED);
    (void)sAfter(T_NAV_GROUP_pOpenMenu(c.e), c.pcKeys);
    EXPECT_EQ(T_NAV_pGetWaypoint(w)->u8Status != WAYPOINT_STATUS_SAVED, c.bCollected) << c.e << " " << c.pcKeys;
    if (T_NAV_pGetWaypoint(w)->u8Status == WAYPOINT_STATUS_SAVED) T_NAV_vRemoveWaypoint(w, FALSE);
  }
}

TEST_F(ManagerMenu, TheSelectionMenuOffersSelectOrDeselectAsChosen) {
  const GROUP_MGR_MENU_ITEM* p = T_NAV_GROUP_pMenuTree(NAV_MENU_MSB_OPEN);
  EXPECT_EQ(vShown(p), (std::vector<std::string>{"Open"}));
  T_NAV_GROUP_vSetMSBFollower(NAV_MSB_SELECT);
  EXPECT_EQ(vShown(p), (std::vector<std::string>{"Open", "Select"}));
  T_NAV_GROUP_vSetMSBFollower(NAV_MSB_DESELECT);
  EXPECT_EQ(vShown(p), (std::vector<std::string>{"Open", "Deselect"}));
  // "Deselect" toggles the highlighted row through the selection list.
  const U16 g = u16Group("G", m_u16Root);
  ASSERT_TRUE(T_NAV_GROUP_bFillList(m_u16Root));
  T_NAV_GROUP_vRebuildShownRows(0);
  T_NAV_GROUP_rState().s_u16HighlightIndex = 0;
  T_NAV_GROUP_rState().s_GroupMgrMode = MODE_MULTI_SELECT;
  (void)sAfter(T_NAV_GROUP_pOpenMenu(NAV_MENU_MSB_OPEN), "SE");
  EXPECT_TRUE(T_NAV_GROUP_bItemSelected(g, m_u16Root, NAV_NO_ID));
}

}  // namespace

namespace {

// ---- placement and drawing ----

class ManagerMenuDraw : public ManagerMenu {
 public:
  // A background no menu colour has.
  static constexpr COLOR BACK = 0x1234;
  static U32 u32H() { return G_STRING_u32GetHeight(std_11x14_font_def_ptr.load()); }
  // The middle of entry i's box, a little inside its left edge (the fill).
  static POINT ptFill(const NAV_GROUP_MENU_LAYOUT& l, U32 i) {
    return POINT{l.s32X + 3, l.s32Y0 - static_cast<S32>(i * l.u32Pitch) + static_cast<S32>(l.u32FontHeight + 6) / 2};
  }
  // The index of the lit entry among those drawn; -1 when not exactly one is
  // lit or when the rows drawn are not exactly the layout's entries.
  static int nLitDrawn(const NAV_GROUP_MENU_LAYOUT& l, const BITMAP* p, bool bAlone = true) {
    int nLit = -1, nCount = 0;
    for (U32 i = 0; i < l.u32Entries; ++i) {
      const POINT pt = ptFill(l, i);
      const COLOR c = testframe::colAt(p, pt.x, pt.y);
      if (c == COLOR_colEntry(35)) {
        nLit = static_cast<int>(i);
        ++nCount;
      } else if (c != COLOR_colEntry(65)) {
        return -1;
      }
    }
    const POINT ptBelow = ptFill(l, l.u32Entries), ptAbove{ptFill(l, 0).x, ptFill(l, 0).y + static_cast<S32>(l.u32Pitch)};
    for (const POINT& pt : {ptBelow, ptAbove}) {
      if (bAlone && pt.y >= 0 && pt.y < G_SCREEN_HEIGHT && testframe::colAt(p, pt.x, pt.y) != BACK) return -1;
    }
    return nCount == 1 ? nLit : -1;
  }
};

TEST_F(ManagerMenuDraw, PlacementKeepsEveryLevelOnTheScreen) {
  const S32 h = static_cast<S32>(u32H()), pitch = h + 4;
  struct CASE {
    const char* pcName;
    NAV_GROUP_MENU_TREE e;
    POINT pt;
    BOOLEAN bCentred;
    S32 s32RowsAbove;
  } const cases[] = {
      {"ten centred mid-screen", NAV_MENU_WAYPOINT_IN_ROUTE, {300, 240}, TRUE, 4},
      {"ten centred 30 above the bottom", NAV_MENU_WAYPOINT_IN_ROUTE, {300, 30}, TRUE, 9 - 30 / pitch},
      {"five from an anchor near the top", NAV_MENU_GROUP, {300, 470}, FALSE, (480 - 470) / pitch - 1},
      {"five at the right edge", NAV_MENU_GROUP, {780, 240}, TRUE, 2},
      {"one at the bottom-right corner", NAV_MENU_MSB_OPEN_FOR_DUPLICATE, {799, 0}, TRUE, 0},
  };
  for (const CASE& c : cases) {
    const NAV_GROUP_MENU_LAYOUT l = T_NAV_GROUP_sMenuLayout(T_NAV_GROUP_pMenuTree(c.e), c.pt, c.bCentred);
    ASSERT_GT(l.u32Entries, 0u) << c.pcName;
    EXPECT_EQ(l.u32Pitch, static_cast<U32>(pitch));
    EXPECT_EQ(l.s32RowsAbove, c.s32RowsAbove) << c.pcName;
    const S32 s32Last = l.s32Y0 - static_cast<S32>((l.u32Entries - 1) * l.u32Pitch);
    EXPECT_GE(s32Last, 0) << c.pcName << ": the last entry stays above the bottom";
    EXPECT_LE(l.s32Y0 + h + 6, G_SCREEN_HEIGHT) << c.pcName << ": the first entry stays below the top";
    EXPECT_LE(l.s32X + static_cast<S32>(l.u32Width), 799) << c.pcName;
    EXPECT_EQ(l.s32X, std::min<S32>(c.pt.x, 799 - static_cast<S32>(l.u32Width))) << c.pcName;
  }
  EXPECT_EQ(T_NAV_GROUP_sMenuLayout(nullptr, POINT{0, 0}, TRUE).u32Entries, 0u);
  testframe::SCREEN screen;
  const POINT pt{10, 10};
  EXPECT_FALSE(T_NAV_GROUP_bMenuDraw(screen.p(), nullptr, &pt, TRUE));
}

TEST_F(ManagerMenuDraw, ASubMenuAtTheRightEdgeEndsAt799) {
  vAutopilot(AUTOPILOT{true});  // "New" has four entries
  POPUP_MENU_WINDOW* w = T_NAV_GROUP_pOpenMenuAt(NAV_MENU_OPTIONS, POINT{500, 300}, FALSE);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(sAfter(w, "E"), "New Group");
  const NAV_GROUP_MENU_LAYOUT top = T_NAV_GROUP_sMenuLayout(w->pMenu, w->base.ptAnchor, FALSE);
  ASSERT_EQ(top.s32X, 500) << "the top level fits where it is";
  const POINT ptSub{top.s32X + static_cast<S32>(top.u32Width), top.s32Y0};
  const NAV_GROUP_MENU_LAYOUT sub = T_NAV_GROUP_sMenuLayout(w->pMenu->first_child, ptSub, TRUE);
  ASSERT_GE(ptSub.x + static_cast<S32>(sub.u32Width), 800) << "the sub-menu would pass the edge";
  EXPECT_EQ(sub.s32X + static_cast<S32>(sub.u32Width), 799);
  EXPECT_EQ(sub.u32Entries, 4u);

  testframe::SCREEN screen(BACK);
  T_NAV_GROUP_vMenuWindowDraw(&w->base, screen.p());
  S32 s32Right = -1;
  for (S32 x = 0; x < G_SCREEN_WIDTH; ++x) {
    for (S32 y = 0; y < G_SCREEN_HEIGHT; ++y) {
      if (testframe::colAt(screen.p(), x, y) != BACK) s32Right = x;
    }
  }
  EXPECT_EQ(s32Right, 798) << "the last column of a box ending at 799";
  EXPECT_EQ(nLitDrawn(sub, screen.p(), false), 0) << "the sub-menu is drawn over its parent, its first entry lit";
  EXPECT_EQ(testframe::colAt(screen.p(), top.s32X + 3, ptFill(top, 0).y), COLOR_colEntry(35))
      << "the expanded entry is drawn lit";
}

TEST_F(ManagerMenuDraw, UpAndDownMoveOverTheEntriesDrawn) {
  struct CASE {
    const char* pcName;
    AUTOPILOT a;
    NAV_GROUP_MENU_TREE e;
    U32 u32Entries;
  } const cases[] = {
      {"Wakeline without autopilot navigation", {}, NAV_MENU_WAKELINE, 5},
      {"Wakeline with autopilot navigation", {true, false, true}, NAV_MENU_WAKELINE, 7},
      {"options, nothing of the autopilot", {}, NAV_MENU_OPTIONS, 5},
      {"options while recording with BackTrack", {true, true, true, false, true}, NAV_MENU_OPTIONS, 7},
      {"waypoint in a route", {}, NAV_MENU_WAYPOINT_IN_ROUTE, 10},
  };
  for (const CASE& c : cases) {
    vAutopilot(c.a);
    POPUP_MENU_WINDOW* w = T_NAV_GROUP_pOpenMenuAt(c.e, POINT{100, 240}, TRUE);
    const NAV_GROUP_MENU_LAYOUT l = T_NAV_GROUP_sMenuLayout(w->pMenu, w->base.ptAnchor, TRUE);
    ASSERT_EQ(l.u32Entries, c.u32Entries) << c.pcName;
    const int n = static_cast<int>(l.u32Entries);
    for (const char cKey : {'S', 'N'}) {
      for (int j = 0; j <= n; ++j) {
        testframe::SCREEN screen(BACK);
        T_NAV_GROUP_vMenuWindowDraw(&w->base, screen.p());
        const int nWant = cKey == 'S' ? j % n : (n - j) % n;
        ASSERT_EQ(nLitDrawn(l, screen.p()), nWant) << c.pcName << " " << cKey << j;
        (void)sAfter(w, std::string(1, cKey));
      }
      (void)sAfter(w, cKey == 'S' ? "N" : "S");  // back to the first entry
    }
    (void)sAfter(w, "X");
  }
}

}  // namespace
