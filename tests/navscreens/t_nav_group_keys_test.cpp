// The manager's keys as the user presses them: the routing to popups, the
// focus cycle between list and bars, scrolling, the preview zoom bounds,
// EXIT by mode and focus, the group and route edit additions, the autopilot
// export limit, reversing a route, GO TO and MARK, and leaving a search or
// jumping to a result's directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "manager_fixture.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_standin_log.h"
#include "navdb/t_nav_group_data.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_keys.h"
#include "navscreens/t_nav_group_menu.h"
#include "navscreens/t_nav_group_multi.h"
#include "navscreens/t_nav_group_search.h"
#include "runtime/h_key.h"
#include "test_settings.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"

namespace {

class ManagerKeys : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    T_NAV_GROUP_vMenuTestReset();
    T_NAV_CONF_vReset(0);
    T_NAV_STANDIN_vReset();
    (void)sClicks();
  }
  void TearDown() override {
    T_NAV_CONF_vReset(0);
    T_NAV_GROUP_vMenuTestReset();
    ManagerTest::TearDown();
  }

 public:
  // Opens the manager on a directory in browse mode with u16Rows rows a page,
  // the focus on the list and the item lit (the first row for 0xFFFF).
  static void vOpen(U16 u16Dir, U16 u16Item = NAV_NO_ID, U32 u32Rows = 15) {
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    s.s_InputState = STATE_ITEM_LIST;
    s.s_GroupMgrMode = MODE_BROWSE;
    T_NAV_GROUP_vSetMaxShowItems(u32Rows);
    ASSERT_TRUE(T_NAV_GROUP_bEnterDirectory(u16Dir, u16Item));
  }
  // Presses keys through the manager's handler: u d l r (cursor), x EXIT,
  // i ZOOM IN, o ZOOM OUT, m MARK, g GO TO, v VIEW. The clicks given, one
  // entry per key ("+" good, "-" bad, "." none).
  static std::string sPress(const char* pcKeys) {
    std::string sOut;
    for (const char* pc = pcKeys; *pc != '\0'; ++pc) {
      MSG_KEY_CHANGE m{};
      m.key = KEYMASK_CURSOR;
      m.count = 1;
      switch (*pc) {
        case 'u': m.cursor = CURSOR_NORTH; break;
        case 'd': m.cursor = CURSOR_SOUTH; break;
        case 'l': m.cursor = CURSOR_WEST; break;
        case 'r': m.cursor = CURSOR_EAST; break;
        case 'x': m.key = KEYMASK_EXIT; break;
        case 'i': m.key = KEYMASK_ZOOM_IN; break;
        case 'o': m.key = KEYMASK_ZOOM_OUT; break;
        case 'm': m.key = KEYMASK_MARK; break;
        case 'g': m.key = KEYMASK_GOTO; break;
        default: m.key = KEYMASK_VIEW; break;
      }
      EXPECT_TRUE(T_NAV_GROUP_bHandleKeys(&m)) << *pc;
      const std::string s = sClicks();
      sOut += s.empty() ? "." : s;
    }
    return sOut;
  }
  // A waypoint of a peer unit's table, counted in as the network code does.
  static U16 u16PeerWaypoint(U32 n, const char* pcName) {
    const U16 id = u16Peer(n, pcName);
    s_nMaxUsedWaypointIndex[1] = std::max<S32>(s_nMaxUsedWaypointIndex[1], static_cast<S32>(n + 1));
    return id;
  }
  static U16 u16Lit() { return T_NAV_GROUP_u16HighlightedId(); }
  static std::string sNote() {
    char ac[NAV_GROUP_NOTE_TEXT] = "";
    return T_NAV_GROUP_bGetNote(ac, sizeof ac, nullptr) ? ac : "";
  }
  static std::vector<std::string> vQuestions() {
    const char* ap[8];
    const U32 n = T_NAV_CONF_u32Queued(ap, 8);
    return std::vector<std::string>(ap, ap + n);
  }
  static std::vector<U16> vRoutePoints(U16 r) {
    const ROUTE* p = T_NAV_GROUP_pRoute(r);
    return std::vector<U16>(p->anWaypoint, p->anWaypoint + T_NAV_TWR_u32RoutePoints(p));
  }
  // A group of waypoints named A, B, ... (sorted by name in the list).
  U16 u16GroupOf(const char* pcName, int nWaypoints, std::vector<U16>* pv) {
    const U16 g = u16Group(pcName, m_u16Root);
    for (int i = 0; i < nWaypoints; ++i) {
      pv->push_back(u16Waypoint(std::string(1, static_cast<char>('A' + i))));
      EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, pv->back()));
    }
    return g;
  }
};

TEST_F(ManagerKeys, ClosedManagerAndPopupsRouteTheKeys) {
  MSG_KEY_CHANGE m{};
  m.key = KEYMASK_EXIT;
  EXPECT_FALSE(T_NAV_GROUP_bHandleKeys(&m)) << "closed: the key is not the manager's";
  EXPECT_FALSE(T_NAV_GROUP_bHandleKeys(nullptr));

  std::vector<U16> v;
  const U16 g = u16GroupOf("G", 2, &v);
  vOpen(g);
  // A menu over the list takes every key; what it declines goes back.
  ASSERT_NE(T_NAV_GROUP_pOpenMenu(NAV_MENU_GROUP), nullptr);
  EXPECT_EQ(sPress("d"), "+");
  EXPECT_EQ(T_NAV_GROUP_rState().s_u16HighlightIndex, 0) << "the list did not move under the menu";
  POPUP_WINDOW* p = T_NAV_GROUP_rState().s_pActivePopup;
  for (auto* q = reinterpret_cast<POPUP_MENU_WINDOW*>(p)->pMenu; q != nullptr; q = q->next) {
    q->status = GROUP_MGR_MENU_ITEM_STATE_IDLE;
  }
  m.key = KEYMASK_CURSOR;
  m.cursor = CURSOR_SOUTH;
  EXPECT_FALSE(T_NAV_GROUP_bHandleKeys(&m)) << "declined by the popup";
  p->bActive = FALSE;
  EXPECT_EQ(sPress("v"), "-") << "keys the manager has no use for are refused, and used";
}

TEST_F(ManagerKeys, MenusOpenBesideTheOptionsBarAndTheLitRow) {
  const U16 w = u16Waypoint("W");
  const U16 peer = u16PeerWaypoint(1, "PEER");
  const U16 g = u16Group("G", m_u16Root);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, w));
  vOpen(m_u16Root, w);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  // The options menu: its top entry at the bar, past the bar's text.
  s.s_InputState = STATE_OPTIONS_MENU;
  EXPECT_EQ(sPress("r"), "+");
  ASSERT_NE(s.s_pActivePopup, nullptr);
  const auto* pMenu = reinterpret_cast<const POPUP_MENU_WINDOW*>(s.s_pActivePopup);
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  const S32 h = static_cast<S32>(G_STRING_u32GetHeight(pFont));
  EXPECT_EQ(pMenu->base.ptAnchor.x, static_cast<S32>(G_STRING_u32GetWidth(pFont, s.s_strLowSelectionBarText)) + 172);
  EXPECT_EQ(pMenu->base.ptAnchor.y, 453 - 3 * h);
  EXPECT_FALSE(pMenu->bVeticalCentered);
  EXPECT_STREQ(pMenu->pMenu->strName[0], "New");
  EXPECT_EQ(sPress("x"), "+");
  EXPECT_FALSE(s.s_pActivePopup != nullptr && s.s_pActivePopup->bActive);

  // An item's menu: centred on the lit row's anchor, the tree by the kind.
  struct CASE {
    U16 id;
    const char* pcFirst;
  } const cases[] = {{w, "Edit"}, {peer, "Cursor To"}, {g, "Open"}};
  for (const CASE& c : cases) {
    T_NAV_GROUP_vSetItemMenuAnchor(POINT{300, 120});
    s.s_InputState = STATE_ITEM_LIST;
    T_NAV_GROUP_vReEnterDirectory(c.id);
    ASSERT_EQ(u16Lit(), c.id);
    EXPECT_EQ(sPress("r"), "+") << c.pcFirst;
    pMenu = reinterpret_cast<const POPUP_MENU_WINDOW*>(s.s_pActivePopup);
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(pMenu->base.ptAnchor.x, 300);
    EXPECT_EQ(pMenu->base.ptAnchor.y, 120);
    EXPECT_TRUE(pMenu->bVeticalCentered);
    EXPECT_STREQ(pMenu->pMenu->strName[0], c.pcFirst);
    EXPECT_EQ(sPress("x"), "+");
  }
}

TEST_F(ManagerKeys, PreviewZoomStopsAtItsBounds) {
  struct CASE {
    S32 s32Before;  // -1: INCN unset
    char cKey;
    S32 s32After;
    const char* pcClick;
  } const cases[] = {
      {16, 'i', 15, "+"}, {9, 'i', 8, "+"}, {8, 'i', 8, "-"},   {24, 'o', 25, "+"},
      {25, 'o', 25, "-"}, {30, 'i', 25, "+"}, {-1, 'o', -1, "-"},
  };
  std::vector<U16> v;
  vOpen(u16GroupOf("G", 1, &v));
  for (const CASE& c : cases) {
    H_DATABASE_vDeleteEntry(KEY_INCN);
    if (c.s32Before >= 0) H_KEY_vSetAt(KEY_INCN, c.s32Before, P_NORMAL);
    const char ac[2] = {c.cKey, '\0'};
    EXPECT_EQ(sPress(ac), c.pcClick) << c.s32Before << c.cKey;
    EXPECT_EQ(test_settings::GetS(KEY_INCN), c.s32After) << c.s32Before << c.cKey;
  }
  H_DATABASE_vDeleteEntry(KEY_INCN);
}

TEST_F(ManagerKeys, FocusCyclesBetweenListAndBars) {
  std::vector<U16> v;
  const U16 g = u16GroupOf("G", 5, &v);
  vOpen(g, NAV_NO_ID, 3);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  // Up from row 0 of the first page: the options bar, nothing lit; down
  // lights row 0 again.
  EXPECT_EQ(sPress("u"), "+");
  EXPECT_EQ(s.s_InputState, STATE_OPTIONS_MENU);
  EXPECT_EQ(s.s_u16HighlightIndex, NAV_NO_ID);
  EXPECT_EQ(sPress("d"), "+");
  EXPECT_EQ(s.s_InputState, STATE_ITEM_LIST);
  EXPECT_EQ(u16Lit(), v[0]);
  // The sort bar above the options bar refuses up; down comes back.
  EXPECT_EQ(sPress("uuud"), "++-+");
  EXPECT_EQ(s.s_InputState, STATE_OPTIONS_MENU);
  EXPECT_EQ(sPress("d"), "+");

  // Down over the page scrolls one row at a time; the last item refuses.
  EXPECT_EQ(sPress("dddd"), "++++");
  EXPECT_EQ(s.s_u16FirstShowItemIndexInList, 2);
  EXPECT_EQ(u16Lit(), v[4]);
  EXPECT_EQ(sPress("d"), "-");
  // Up at the page's top row scrolls back.
  EXPECT_EQ(sPress("uu"), "++");
  EXPECT_EQ(u16Lit(), v[2]);
  EXPECT_EQ(sPress("u"), "+");
  EXPECT_EQ(s.s_u16FirstShowItemIndexInList, 1);
  EXPECT_EQ(s.s_u16HighlightIndex, 0);
  EXPECT_EQ(u16Lit(), v[1]);
  const std::vector<U16> vRows(s.s_u16ShowItemIDs, s.s_u16ShowItemIDs + s.s_u16ShowItemsCount);
  EXPECT_EQ(vRows, (std::vector<U16>{v[1], v[2], v[3]}));

  // An empty group: the bar refuses down.
  const U16 e = u16Group("E", m_u16Root);
  vOpen(e);
  EXPECT_EQ(s.s_InputState, STATE_OPTIONS_MENU);
  EXPECT_EQ(sPress("d"), "-");
}

TEST_F(ManagerKeys, LeftClimbsToTheParentWithTheDirectoryLeftLit) {
  std::vector<U16> v;
  const U16 g = u16GroupOf("G", 1, &v);
  const U16 r = u16Route("R", {v[0]});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, r));
  vOpen(m_u16Root, g);
  EXPECT_EQ(sPress("r"), "+") << "the group's menu";
  EXPECT_EQ(sPress("r"), "+") << "Open";
  EXPECT_EQ(T_NAV_GROUP_rState().s_u16CurrentGroupID, g);
  const U16 u16Depth = T_NAV_GROUP_rState().s_u16CurrentGroupPathDepth;
  // Into the route, then back up twice; the root refuses.
  for (U16 i = 0; i < T_NAV_GROUP_rState().s_u16ShowItemsCount; ++i) {
    if (T_NAV_GROUP_rState().s_u16ShowItemIDs[i] == r) T_NAV_GROUP_rState().s_u16HighlightIndex = i;
  }
  EXPECT_EQ(sPress("rr"), "++");
  EXPECT_EQ(T_NAV_GROUP_rState().s_u16CurrentGroupID, r);
  EXPECT_EQ(sPress("l"), "+");
  EXPECT_EQ(T_NAV_GROUP_rState().s_u16CurrentGroupID, g);
  EXPECT_EQ(u16Lit(), r);
  EXPECT_EQ(sPress("l"), "+");
  EXPECT_EQ(T_NAV_GROUP_rState().s_u16CurrentGroupID, m_u16Root);
  EXPECT_EQ(u16Lit(), g);
  EXPECT_LT(T_NAV_GROUP_rState().s_u16CurrentGroupPathDepth, u16Depth);
  EXPECT_EQ(sPress("l"), "-");
  EXPECT_EQ(T_NAV_GROUP_rState().s_InputState, STATE_ITEM_LIST);
}

TEST_F(ManagerKeys, GroupEditAddsAndRefuses) {
  const U16 w = u16Waypoint("W");
  const U16 mob = u16Waypoint("MOB", FALSE, WAYPOINT_STATUS_MOB);
  const U16 peer = u16PeerWaypoint(4, "PEER");
  const U16 t = u16Track(0, "T");
  const U16 r = u16Route("R", {w});
  const U16 g = u16Group("G", m_u16Root);
  for (U16 id : {w, mob, t, r}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();

  vOpen(m_u16Root, w);
  s.s_GroupMgrMode = MODE_EDIT_GROUP;
  s.s_u16CurrentEditGroupID = g;
  EXPECT_EQ(sPress("r"), "+");
  EXPECT_EQ(sNote(), "Waypoint W added to Group G");
  EXPECT_EQ(NAVDB_sGroup(g).vMembers, (std::vector<U16>{w}));
  ASSERT_EQ(s.s_u32GroupEditUndoListCount, 1u);
  EXPECT_EQ(T_NAV_GROUP_pu32GroupEditUndoList()[0], w);
  EXPECT_EQ(sPress("r"), "+");
  EXPECT_EQ(sNote(), "Waypoint W is already in the Group G");
  EXPECT_EQ(s.s_u32GroupEditUndoListCount, 1u) << "nothing new to undo";

  T_NAV_GROUP_vReEnterDirectory(t);
  EXPECT_EQ(sPress("r"), "+");
  EXPECT_EQ(sNote(), "Track T added to Group G");
  // A man-overboard waypoint and another unit's waypoint are refused.
  for (U16 id : {mob, peer}) {
    T_NAV_GROUP_vReEnterDirectory(id);
    ASSERT_EQ(u16Lit(), id);
    EXPECT_EQ(sPress("r"), "-") << id;
  }
  EXPECT_EQ(NAVDB_sGroup(g).vMembers.size(), 2u);
  // A route opens for browsing.
  T_NAV_GROUP_vReEnterDirectory(r);
  EXPECT_EQ(sPress("r"), "+");
  EXPECT_EQ(s.s_u16CurrentGroupID, r);
  EXPECT_EQ(s.s_GroupMgrMode, MODE_EDIT_GROUP);

  // In the group being edited the item is offered for removal.
  vOpen(g, w);
  s.s_GroupMgrMode = MODE_EDIT_GROUP;
  EXPECT_EQ(sPress("r"), "+");
  EXPECT_EQ(vQuestions(), (std::vector<std::string>{"Delete Waypoint?"}));
}

TEST_F(ManagerKeys, RouteEditAppendsAndRefusesTheSameWaypointTwice) {
  const U16 a = u16Waypoint("A"), b = u16Waypoint("B"), c = u16Waypoint("C");
  const U16 r = u16Route("R", {a, b});
  for (U16 id : {a, b, c, r}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  vOpen(m_u16Root, c);
  s.s_GroupMgrMode = MODE_EDIT_ROUTE;
  s.s_u16CurrentEditGroupID = r;
  EXPECT_EQ(sPress("r"), "+");
  EXPECT_EQ(vRoutePoints(r), (std::vector<U16>{a, b, c}));
  EXPECT_EQ(sNote(), "Waypoint C added to route R");
  EXPECT_EQ(sPress("r"), "-");
  EXPECT_EQ(vRoutePoints(r), (std::vector<U16>{a, b, c}));
  EXPECT_EQ(sNote(), "Waypoint C was the last added, please select a different waypoint");

  // Another unit's waypoint goes in as an own copy.
  const U16 peer = u16PeerWaypoint(2, "P");
  T_NAV_GROUP_vReEnterDirectory(peer);
  ASSERT_EQ(u16Lit(), peer);
  EXPECT_EQ(sPress("r"), "+");
  const std::vector<U16> vAfter = vRoutePoints(r);
  ASSERT_EQ(vAfter.size(), 4u);
  EXPECT_TRUE(T_NAV_TWR_bIsLocalWaypoint(vAfter[3]));

  // A full route refuses.
  ROUTE* p = T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r)));
  for (U32 i = 0; i < NAV_ROUTE_POINTS; ++i) p->anWaypoint[i] = i % 2 == 0 ? a : b;
  p->nCount = NAV_ROUTE_POINTS;
  T_NAV_GROUP_vReEnterDirectory(c);
  EXPECT_EQ(sPress("r"), "-");
  EXPECT_EQ(p->nCount, NAV_ROUTE_POINTS);

  // The route opens; in it a waypoint gets the edit menu.
  T_NAV_GROUP_vReEnterDirectory(r);
  EXPECT_EQ(sPress("r"), "+");
  EXPECT_EQ(s.s_u16CurrentGroupID, r);
  EXPECT_EQ(sPress("r"), "+");
  ASSERT_NE(s.s_pActivePopup, nullptr);
  EXPECT_STREQ(reinterpret_cast<POPUP_MENU_WINDOW*>(s.s_pActivePopup)->pMenu->strName[0], "Reorder");
}

TEST_F(ManagerKeys, TheSeventeenthAutopilotWaypointIsRefused) {
  std::vector<U16> v;
  for (int i = 0; i < 17; ++i) {
    v.push_back(u16Waypoint("W" + std::string(i < 10 ? "0" : "") + std::to_string(i)));
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, v.back()));
  }
  vOpen(m_u16Root, v[0], 32);
  T_NAV_GROUP_vSelectMultipleAndExportToPivora(0);
  (void)sClicks();
  ASSERT_EQ(u16Lit(), v[0]);
  std::string sKeys;
  for (int i = 0; i < 16; ++i) sKeys += "rd";
  EXPECT_EQ(sPress(sKeys.c_str()), std::string(32, '+'));
  ASSERT_EQ(u16Lit(), v[16]);
  EXPECT_EQ(sPress("r"), "-") << "the 17th";
  EXPECT_EQ(sPress("ur"), "++") << "the 16th deselected";
  EXPECT_EQ(sPress("dr"), "++") << "now the 17th fits";
  EXPECT_EQ(T_NAV_GROUP_rState().s_nWaypointsSelected, 16);
}

TEST_F(ManagerKeys, RightOnTheReverseBarReversesTheRouteKeepingTheFirstRow) {
  std::vector<U16> v;
  for (const char* pc : {"A", "B", "C", "D", "E"}) v.push_back(u16Waypoint(pc));
  const U16 r = u16Route("R", {v[0], v[1], v[2], v[3], v[4]});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, r));
  vOpen(r, v[3], 3);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  ASSERT_EQ(s.s_u16FirstShowItemIndexInList, 3);
  EXPECT_EQ(sPress("dd"), "+-");  // to row 1, the last of the list
  s.s_InputState = STATE_SORTBY_MENU;
  EXPECT_EQ(sPress("r"), "+");
  EXPECT_EQ(vRoutePoints(r), (std::vector<U16>{v[4], v[3], v[2], v[1], v[0]}));
  EXPECT_EQ(vList(), (std::vector<U16>{v[4], v[3], v[2], v[1], v[0]}));
  EXPECT_EQ(s.s_u16FirstShowItemIndexInList, 3);
  EXPECT_EQ((std::vector<U16>(s.s_u16ShowItemIDs, s.s_u16ShowItemIDs + s.s_u16ShowItemsCount)),
            (std::vector<U16>{v[1], v[0]}));
  // Left on the bar of a route, and up, are refused.
  EXPECT_EQ(sPress("lu"), "--");
}

TEST_F(ManagerKeys, ExitByModeAndFocus) {
  const U16 a = u16Waypoint("A"), b = u16Waypoint("B");
  const U16 r = u16Route("R", {a, b});
  for (U16 id : {a, r}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  struct CASE {
    GROUP_MGR_MODE eMode;
    GROUP_MGR_INPUT_STATE eFocus;
    GROUP_MGR_INPUT_STATE eFocusAfter;
    GROUP_MGR_MODE eModeAfter;
    bool bAsks;
  } const cases[] = {
      {MODE_BROWSE, STATE_ITEM_LIST, STATE_OPTIONS_MENU, MODE_BROWSE, false},
      {MODE_BROWSE, STATE_OPTIONS_MENU, STATE_SLEEP, MODE_BROWSE, false},
      {MODE_EDIT_GROUP, STATE_OPTIONS_MENU, STATE_OPTIONS_MENU, MODE_EDIT_GROUP, true},
      {MODE_EDIT_ROUTE, STATE_SORTBY_MENU, STATE_SORTBY_MENU, MODE_EDIT_ROUTE, true},
      {MODE_REORDER_WAYPOINT_IN_ROUTE, STATE_OPTIONS_MENU, STATE_OPTIONS_MENU, MODE_REORDER_WAYPOINT_IN_ROUTE, true},
      {MODE_MULTI_SELECT, STATE_OPTIONS_MENU, STATE_ITEM_LIST, MODE_BROWSE, false},
      {MODE_PASTE, STATE_OPTIONS_MENU, STATE_ITEM_LIST, MODE_BROWSE, false},
      {MODE_SEARCH, STATE_OPTIONS_MENU, STATE_ITEM_LIST, MODE_BROWSE, false},
  };
  for (const CASE& c : cases) {
    T_NAV_CONF_vReset(0);
    vOpen(m_u16Root, a);
    s.s_GroupMgrMode = c.eMode;
    s.s_InputState = c.eFocus;
    EXPECT_EQ(sPress("x"), "+") << c.eMode << " " << c.eFocus;
    EXPECT_EQ(s.s_InputState, c.eFocusAfter) << c.eMode << " " << c.eFocus;
    EXPECT_EQ(s.s_GroupMgrMode, c.eModeAfter) << c.eMode << " " << c.eFocus;
    EXPECT_EQ(vQuestions(), c.bAsks ? std::vector<std::string>{"Exit and Discard?"} : std::vector<std::string>{})
        << c.eMode;
  }
  // In reorder mode EXIT from the list puts the route's edit texts back.
  vOpen(r, b);
  s.s_GroupMgrMode = MODE_REORDER_WAYPOINT_IN_ROUTE;
  s.s_u16CurrentEditGroupID = r;
  EXPECT_EQ(sPress("x"), "+");
  EXPECT_STREQ(s.s_strInstructionText, "Edit Route: R, then select Save");
  EXPECT_STREQ(s.s_strLowSelectionBarText, "Save R");
  EXPECT_EQ(s.s_u16HighlightIndex, NAV_NO_ID);
  // Down from the bar: the reorder instruction; right in the list places.
  EXPECT_EQ(sPress("d"), "+");
  EXPECT_STREQ(s.s_strInstructionText, "Up/Down to move waypoint, right arrow to place");
  EXPECT_STREQ(s.s_strLowSelectionBarText, "Options");
  EXPECT_EQ(sPress("u"), "+") << "the first waypoint cannot move up";
  EXPECT_EQ(vRoutePoints(r), (std::vector<U16>{a, b}));
  EXPECT_EQ(s.s_InputState, STATE_ITEM_LIST);
  EXPECT_EQ(sPress("dr"), "++");
  EXPECT_EQ(s.s_GroupMgrMode, MODE_EDIT_ROUTE);
  EXPECT_EQ(vRoutePoints(r), (std::vector<U16>{b, a}));
  EXPECT_EQ(u16Lit(), a) << "the moved waypoint stays lit";
}

TEST_F(ManagerKeys, GoToClosesOnAWaypointAndRefusesOtherItems) {
  const U16 w = u16Waypoint("W");
  const U16 g = u16Group("G", m_u16Root);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, w));
  vOpen(m_u16Root, g);
  EXPECT_EQ(sPress("g"), "-");
  EXPECT_EQ(T_NAV_GROUP_rState().s_InputState, STATE_ITEM_LIST);
  T_NAV_GROUP_vReEnterDirectory(w);
  (void)sPress("g");
  EXPECT_EQ(T_NAV_GROUP_rState().s_InputState, STATE_SLEEP) << "the manager closed";
}

TEST_F(ManagerKeys, MarkLightsTheNewWaypoint) {
  const U16 w = u16Waypoint("W");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, w));
  test_settings::SetS(KEY_ILAT, 4000000);
  test_settings::SetS(KEY_ILON, -7000000);
  vOpen(m_u16Root, w);
  T_NAV_GROUP_rState().s_InputState = STATE_OPTIONS_MENU;
  (void)sPress("m");
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  EXPECT_EQ(s.s_InputState, STATE_ITEM_LIST);
  ASSERT_EQ(s.s_u16ListCount, 2);
  EXPECT_NE(u16Lit(), w);
  EXPECT_EQ(u16Lit(), s.s_u16NewMarkedWpUid);
  const WAYPOINT* p = T_NAV_GROUP_pWaypoint(u16Lit());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->pt.y, 4000000);
}

TEST_F(ManagerKeys, SearchJumpsToTheResultsDirectoryAndExitsToTheRoot) {
  const U16 g = u16Group("G", m_u16Root);
  const U16 h = u16Group("H", g);
  const U16 w = u16Waypoint("FINDME");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(h, w));
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const auto vSearch = [&](U16 u16First) {
    vOpen(m_u16Root);
    SEARCHBYMODE c{};
    snprintf(c.sName, sizeof c.sName, "%s", "FIND");
    T_NAV_GROUP_vSetSearchKind(SEARCHBY_NAME);
    T_NAV_GROUP_vSearchData(&c, SEARCHBY_NAME);
    ASSERT_EQ(s.s_GroupMgrMode, MODE_SEARCH);
    ASSERT_EQ(u16Lit(), u16First);
  };
  vSearch(w);
  EXPECT_EQ(sPress("rr"), "++") << "the result's menu, then Jump To";
  EXPECT_EQ(s.s_GroupMgrMode, MODE_BROWSE);
  EXPECT_EQ(s.s_u16CurrentGroupID, h);
  EXPECT_EQ(u16Lit(), w);
  EXPECT_EQ(s.s_InputState, STATE_ITEM_LIST);
  EXPECT_EQ(T_NAV_GROUP_u16SearchResultCount(), 0);
  EXPECT_EQ(vPath(), (std::vector<std::string>{vPath()[0], "G", "H"}));

  // The result's group deleted meanwhile: the root.
  vSearch(w);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bDeleteGroup(h));
  EXPECT_EQ(sPress("rr"), "++");
  EXPECT_EQ(s.s_GroupMgrMode, MODE_BROWSE);
  EXPECT_EQ(s.s_u16CurrentGroupID, m_u16Root);
  EXPECT_EQ(s.s_u16CurrentGroupPathDepth, 1);

  // EXIT on the bar leaves the search for the root; the parents are cleared.
  const U16 w2 = u16Waypoint("FINDTWO");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, w2));
  vSearch(w2);
  T_NAV_GROUP_vSetSearchKind(SEARCHBY_DATE);
  s.s_InputState = STATE_OPTIONS_MENU;
  EXPECT_EQ(sPress("x"), "+");
  EXPECT_EQ(s.s_GroupMgrMode, MODE_BROWSE);
  EXPECT_EQ(s.s_u16CurrentGroupID, m_u16Root);
  EXPECT_EQ(s.s_u16CurrentParentID[0], NAV_NO_ID);
  EXPECT_EQ(T_NAV_GROUP_eSearchKind(), SEARCHBY_NAME);
}

TEST_F(ManagerKeys, ReturnToBrowseKeepsAClosedManagerClosed) {
  const U16 w = u16Waypoint("W");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, w));
  vOpen(m_u16Root, w);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  s.s_GroupMgrMode = MODE_MULTI_SELECT;
  s.s_u16SelectedCount = 1;
  s.s_u16SelectedIDs[0] = w;
  T_NAV_GROUP_vReturnToBrowseState();
  EXPECT_EQ(s.s_GroupMgrMode, MODE_BROWSE);
  EXPECT_EQ(s.s_u16SelectedCount, 0);
  EXPECT_EQ(s.s_InputState, STATE_ITEM_LIST);
  s.s_GroupMgrMode = MODE_MULTI_SELECT;
  s.s_InputState = STATE_SLEEP;
  T_NAV_GROUP_vReturnToBrowseState();
  EXPECT_EQ(s.s_GroupMgrMode, MODE_BROWSE);
  EXPECT_EQ(s.s_InputState, STATE_SLEEP);
}

}  // namespace
