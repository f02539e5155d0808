// Directories of the manager over stores written by the database's own
// links: the list, the page and its lit row, the focus on an empty
// directory, repeats, hidden kinds, the path of deep trees and the bounds
// on looping chains and oversized routes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "autopilot/t_nav_pivora_standin.h"
#include "chart/t_chart_task.h"
#include "manager_fixture.h"
#include "navdb/t_nav_twr_int.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_draw.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_search.h"
#include "navscreens/t_nav_group_sort.h"
#include "runtime/h_key.h"
#include "test_settings.h"

namespace {

class ManagerDir : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    T_PIVORA_vStandInSetReach(T_PIVORA_REACH_STANDIN{});
    T_NAV_GROUP_vSetSortOrder(SORTBY_ATOZ);
  }
  void TearDown() override {
    T_PIVORA_vStandInSetReach(T_PIVORA_REACH_STANDIN{});
    ManagerTest::TearDown();
  }

 public:
  static std::string sName(U32 i) {
    char ac[12];
    snprintf(ac, sizeof ac, "W%04u", i);
    return ac;
  }
  // A group below the root holding n waypoints named in order; the id of
  // the waypoint numbered u32Wanted.
  U16 u16Filled(U32 n, U32 u32Wanted = 0, U16* pu16Wanted = nullptr) {
    const U16 g = u16Group("G", m_u16Root);
    for (U32 i = 0; i < n; ++i) {
      const U16 w = u16Waypoint(sName(i));
      EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, w));
      if (i == u32Wanted && pu16Wanted != nullptr) *pu16Wanted = w;
    }
    return g;
  }
  // Valid waypoints in the peer tables, the store counted again.
  static void vPeers(U32 n) {
    for (U32 i = 0; i < n; ++i) s_Waypoint[1 + i / 2000][i % 2000] = NAVDB_sWaypoint("P", 5, 5);
    // As the network code counts a peer's table.
    for (U32 t = 1; t < NAV_WAYPOINT_TABLES; ++t) {
      s_nMaxUsedWaypointIndex[t] = static_cast<S32>(std::min<U32>(2000, n > (t - 1) * 2000 ? n - (t - 1) * 2000 : 0));
    }
  }
  // A chain of groups n deep below the root; the deepest.
  U16 u16Deep(U32 n) {
    U16 g = m_u16Root;
    for (U32 i = 1; i <= n; ++i) {
      g = u16Group("L" + std::to_string(i), g);
    }
    return g;
  }
  static std::vector<U16> vRows() {
    const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    return std::vector<U16>(s.s_u16ShowItemIDs, s.s_u16ShowItemIDs + s.s_u16ShowItemsCount);
  }
};

TEST_F(ManagerDir, EnteringDirectories) {
  struct ENTRY {
    U16 u16Dir;
    U16 u16Child;
    std::vector<U16> vList;  // expected, when not empty
  };
  struct CASE {
    const char* pcWhat;
    std::function<ENTRY(ManagerDir&)> build;
    U32 u32Count;
    U16 u16First;
    U16 u16Lit;
    GROUP_MGR_INPUT_STATE eFocus;
  } const aCases[] = {
      {"3,150 of more valid items", [](ManagerDir& t) {
         const U16 g = u16Group("Big", t.m_u16Root);
         vPeers(3160);
         for (U32 n = 0; n < 3160; ++n) {
           EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, T_NAV_TWR_u16MakeWaypointId(1 + n / 2000, n % 2000)));
         }
         return ENTRY{g, NAV_NO_ID, {}};
       }, 3150, 0, 0, STATE_ITEM_LIST},
      {"the root full of its own items leaves its peers out", [](ManagerDir& t) {
         // Every peer waypoint is valid, so the root ends at 3,150 whatever
         // it holds itself.
         vPeers(3160);
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(t.m_u16Root, t.u16Waypoint("OWN")));
         return ENTRY{t.m_u16Root, NAV_NO_ID, {}};
       }, 3150, 0, 0, STATE_ITEM_LIST},
      {"child at index 37 with 15 rows", [](ManagerDir& t) {
         U16 w37 = NAV_NO_ID;
         const U16 g = t.u16Filled(50, 37, &w37);
         return ENTRY{g, w37, {}};
       }, 50, 30, 7, STATE_ITEM_LIST},
      {"a child not listed", [](ManagerDir& t) { return ENTRY{t.u16Filled(20), 0x0ABC, {}}; }, 20, 0, 0, STATE_ITEM_LIST},
      {"an empty group", [](ManagerDir& t) { return ENTRY{u16Group("E", t.m_u16Root), NAV_NO_ID, {}}; }, 0, 0, NAV_NO_ID,
       STATE_OPTIONS_MENU},
      {"a route lists a waypoint twice", [](ManagerDir& t) {
         const U16 a = t.u16Waypoint("A"), b = t.u16Waypoint("B");
         return ENTRY{u16Route("R", {a, b, a}), NAV_NO_ID, {a, b, a}};
       }, 3, 0, 0, STATE_ITEM_LIST},
      {"a group lists a repeated item once", [](ManagerDir& t) {
         const U16 g = u16Group("D", t.m_u16Root), a = t.u16Waypoint("A");
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, a));
         vPoke(g, a);
         return ENTRY{g, NAV_NO_ID, {a}};
       }, 1, 0, 0, STATE_ITEM_LIST},
      {"other units' tracks and unseen Wakelines hidden", [](ManagerDir& t) {
         const U16 g = u16Group("T", t.m_u16Root), own = u16Track(1, "MINE");
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, own));
         (void)u16Track(2, "THEIRS");
         vPoke(g, T_NAV_TWR_u16MakeTrackId(static_cast<U16>(T_NAV_GROUP_DATA_u16Getu7UnitID() ^ 0x0040u), 2));
         vPoke(g, u16Wakeline(3, "K"));
         return ENTRY{g, NAV_NO_ID, {own}};
       }, 1, 0, 0, STATE_ITEM_LIST},
      {"Wakelines after an autopilot was connected", [](ManagerDir& t) {
         T_PIVORA_vStandInSetReach(T_PIVORA_REACH_STANDIN{FALSE, FALSE, TRUE});
         const U16 g = u16Group("K", t.m_u16Root), k = u16Wakeline(3, "K");
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, k));
         return ENTRY{g, NAV_NO_ID, {k}};
       }, 1, 0, 0, STATE_ITEM_LIST},
      {"a body chain looping on itself", [](ManagerDir& t) {
         const U16 g = u16Group("L", t.m_u16Root), a = t.u16Waypoint("A");
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, a));
         const U16 u16Body = NAVDB_sGroup(g).vBodies.at(0);
         reinterpret_cast<GROUP_BODY*>(&s_Waypoint[0][T_NAV_TWR_u32GroupSlot(u16Body)])->u16NextIndex = u16Body;
         return ENTRY{g, NAV_NO_ID, {a}};
       }, 1, 0, 0, STATE_ITEM_LIST},
      {"a route count word above 50", [](ManagerDir& t) {
         const U16 a = t.u16Waypoint("A");
         const U16 r = u16Route("R", {a});
         ROUTE* p = T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r)));
         for (U32 i = 0; i < NAV_ROUTE_POINTS; ++i) p->anWaypoint[i] = a;
         p->nCount = 0x3FFFFFFF;
         return ENTRY{r, NAV_NO_ID, {}};
       }, 50, 0, 0, STATE_ITEM_LIST},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    TearDown();
    SetUp();
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    T_NAV_GROUP_vSetMaxShowItems(15);
    const ENTRY e = c.build(*this);
    s.s_InputState = STATE_ITEM_LIST;  // the manager open
    ASSERT_TRUE(T_NAV_GROUP_bEnterDirectory(e.u16Dir, e.u16Child));
    EXPECT_EQ(s.s_u16CurrentGroupID, e.u16Dir);
    EXPECT_EQ(s.s_u16ListCount, c.u32Count);
    if (!e.vList.empty()) {
      EXPECT_EQ(vList(), e.vList);
    }
    EXPECT_EQ(s.s_u16FirstShowItemIndexInList, c.u16First);
    EXPECT_EQ(s.s_u16HighlightIndex, c.u16Lit);
    EXPECT_EQ(s.s_InputState, c.eFocus);
    // The page is the window of the list it claims to be.
    const U32 u32Rows = std::min<U32>(15, c.u32Count - c.u16First);
    ASSERT_EQ(s.s_u16ShowItemsCount, u32Rows);
    for (U32 i = 0; i < u32Rows; ++i) EXPECT_EQ(s.s_u16ShowItemIDs[i], s.s_u16ListIDs[c.u16First + i]);
    if (u32Rows == 0) {
      EXPECT_EQ(s.s_u16ShowItemIDs[0], NAV_NO_ID);
    }
    for (U32 i = c.u32Count; i < NAV_GROUP_LIST_MAX; ++i) ASSERT_EQ(s.s_u16ListIDs[i], NAV_NO_ID) << i;
  }
}

TEST_F(ManagerDir, PathOfDeepTreesAndRoutes) {
  const U16 deep = u16Deep(20);
  ASSERT_TRUE(T_NAV_GROUP_bEnterGroup(deep, NAV_NO_ID));
  std::vector<std::string> vLowest;
  for (U32 i = 5; i <= 20; ++i) vLowest.push_back("L" + std::to_string(i));
  EXPECT_EQ(vPath(), vLowest) << "the lowest 16 levels";
  EXPECT_STREQ(T_NAV_GROUP_rState().s_strHighSelectionBarText, "Sort By");

  // A route opened at the full depth takes the last entry, never a 17th.
  const U16 a = u16Waypoint("A");
  const U16 r = u16Route("ROUTE NAMED LONGER", {a});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(deep, r));
  ASSERT_TRUE(T_NAV_GROUP_bEnterGroup(deep, r));
  T_NAV_GROUP_vOpenDirectory(0);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  EXPECT_EQ(s.s_u16CurrentGroupID, r);
  EXPECT_EQ(s.s_u16ParentGroupID, deep);
  EXPECT_EQ(s.s_u16CurrentGroupPathDepth, NAV_GROUP_PATH_DEPTH);
  EXPECT_STREQ(s.s_strGroupPath[NAV_GROUP_PATH_DEPTH - 1], "ROUTE NAMED LONGER");
  EXPECT_STREQ(s.s_strHighSelectionBarText, "Reverse");
  EXPECT_EQ(s.s_u16HighlightIndex, 0);

  // A route entered with an empty path lands in the first entry.
  s.s_u16CurrentGroupPathDepth = 0;
  ASSERT_TRUE(T_NAV_GROUP_bEnterRoute(r, NAV_NO_ID));
  EXPECT_EQ(s.s_u16CurrentGroupPathDepth, 1);
  EXPECT_STREQ(s.s_strGroupPath[0], "ROUTE NAMED LONGER");

  // Open one level down from the root, then a route from there.
  const U16 g = u16Group("Sub", m_u16Root);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, r));
  ASSERT_TRUE(T_NAV_GROUP_bEnterGroup(m_u16Root, g));
  EXPECT_EQ(vPath().size(), 1u);
  T_NAV_GROUP_vOpenDirectory(0);
  EXPECT_EQ(vPath(), (std::vector<std::string>{vPath().front(), "Sub"}));
  T_NAV_GROUP_vOpenDirectory(0);
  EXPECT_EQ(vPath().size(), 3u);
  EXPECT_EQ(vPath().back(), "ROUTE NAMED LONGER");
  EXPECT_EQ(s.s_u16ParentGroupID, g);
  // Nothing lit: Open does nothing.
  s.s_u16HighlightIndex = NAV_NO_ID;
  T_NAV_GROUP_vOpenDirectory(0);
  EXPECT_EQ(s.s_u16CurrentGroupID, r);
}

TEST_F(ManagerDir, DefaultGroupCutOffFromTheRoot) {
  const U16 a = u16Group("A", m_u16Root), b = u16Group("B", a);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bSetDefaultGroup(b));
  T_NAV_GROUP_vUpdateDefaultGroup();
  EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), b) << "still below the root";
  // A's parent link now loops back to B: cut off.
  pHeader(a)->u16ParentIndex = b;
  T_NAV_GROUP_vUpdateDefaultGroup();
  EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), m_u16Root);
  EXPECT_EQ(T_NAV_GROUP_rState().s_u16CurrentGroupPathDepth, 1) << "the path rebuilt from the root";
}

TEST_F(ManagerDir, DirectoryForRenderIsTheDefaultGroup) {
  const U16 g = u16Filled(3);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bSetDefaultGroup(g));
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  s.s_InputState = STATE_OPTIONS_MENU;
  T_NAV_GROUP_vSetDirectoryForRender();
  EXPECT_EQ(s.s_u16CurrentGroupID, g);
  EXPECT_EQ(s.s_u16ListCount, 3);
  EXPECT_EQ(s.s_u16HighlightIndex, NAV_NO_ID) << "a bar has the focus";
  EXPECT_EQ(vPath().back(), "G");
}


// Refreshing after changes made elsewhere, open and closed: the directory
// entered again with its lit item, or the default group when it vanished;
// a search left; the frame asked for.
TEST_F(ManagerDir, RefreshAfterOutsideChanges) {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  T_NAV_GROUP_vSetMaxShowItems(15);
  U16 w7 = NAV_NO_ID;
  const U16 g = u16Filled(20, 7, &w7);
  const U16 a = u16Waypoint("A"), b = u16Waypoint("B");
  const U16 r = u16Route("R", {a, b});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, r));
  const auto vDeleteRoute = [&] { *T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r))) = ROUTE{}; };
  while (L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0) == lsSUCCESS) {
  }
  struct CASE {
    const char* pcWhat;
    GROUP_MGR_INPUT_STATE eBefore;
    U16 u16Shown;
    std::function<void()> change;
    U16 u16Dir;           // after
    U16 u16Lit;           // the lit row's id after, 0xFFFF none
    GROUP_MGR_INPUT_STATE eAfter;
  } const aCases[] = {
      {"open, a bar has the focus, the shown route deleted", STATE_OPTIONS_MENU, r, vDeleteRoute, m_u16Root,
       NAV_NO_ID /* the root's first row, checked below */, STATE_ITEM_LIST},
      {"closed, the shown route deleted", STATE_SLEEP, r, vDeleteRoute, m_u16Root, NAV_NO_ID, STATE_SLEEP},
      {"open, a waypoint added before the lit one", STATE_ITEM_LIST, g,
       [&] { ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, u16Waypoint("A0000"))); }, g, w7, STATE_ITEM_LIST},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    s.s_InputState = STATE_ITEM_LIST;
    ASSERT_TRUE(T_NAV_GROUP_bEnterDirectory(c.u16Shown == r ? g : c.u16Shown, c.u16Shown == r ? r : w7));
    if (c.u16Shown == r) {
      T_NAV_GROUP_vOpenDirectory(0);
      ASSERT_EQ(s.s_u16CurrentGroupID, r);
    }
    s.s_InputState = c.eBefore;
    c.change();
    T_NAV_GROUP_vRefreshDirectory();
    EXPECT_EQ(s.s_u16CurrentGroupID, c.u16Dir);
    EXPECT_EQ(s.s_InputState, c.eAfter);
    if (c.eAfter == STATE_SLEEP) {
      EXPECT_EQ(s.s_u16HighlightIndex, NAV_NO_ID) << "no focus on the list: nothing lit";
    } else if (c.u16Lit == NAV_NO_ID) {
      EXPECT_EQ(s.s_u16HighlightIndex, 0) << "the focus back on the list";
    } else {
      EXPECT_EQ(T_NAV_GROUP_u16HighlightedId(), c.u16Lit);
    }
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0), lsSUCCESS) << "a frame is asked for";
    // The route back for the next case.
    if (!T_NAV_GROUP_bItemExists(r)) {
      ROUTE rt{};
      rt.u32DateTime = 1600000100u;
      rt.nCount = 2;
      rt.anWaypoint[0] = a;
      rt.anWaypoint[1] = b;
      *T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r))) = rt;
    }
  }

  // A search is left: browse mode, the root at the first level, no results.
  s.s_InputState = STATE_ITEM_LIST;
  ASSERT_TRUE(T_NAV_GROUP_bEnterGroup(g, NAV_NO_ID));
  s.s_GroupMgrMode = MODE_SEARCH;
  T_NAV_GROUP_vSetSearchResultCount(3);
  s.s_u16CurrentParentID[0] = g;
  T_NAV_GROUP_vRefreshDirectory();
  EXPECT_EQ(s.s_GroupMgrMode, MODE_BROWSE);
  EXPECT_EQ(s.s_u16CurrentGroupID, m_u16Root);
  EXPECT_EQ(s.s_u16CurrentGroupPathDepth, 1);
  EXPECT_EQ(T_NAV_GROUP_u16SearchResultCount(), 0);
  EXPECT_EQ(s.s_u16CurrentParentID[0], NAV_NO_ID);
}

// Opening: the default group in browse mode, rows by the font, row 0 lit;
// a new waypoint (CLWC) then lights it, but not under a popup or while
// closed; any notification closes the note.
TEST_F(ManagerDir, OpeningAndNewWaypoints) {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const U16 g = u16Filled(40);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bSetDefaultGroup(g));
  T_NAV_GROUP_vSetup();
  EXPECT_EQ(s.s_InputState, STATE_ITEM_LIST);
  EXPECT_EQ(s.s_GroupMgrMode, MODE_BROWSE);
  EXPECT_EQ(s.s_u16MaxShowItems, T_NAV_GROUP_u32RowsThatFit());
  EXPECT_EQ(s.s_u16CurrentGroupID, g);
  EXPECT_EQ(s.s_u16HighlightIndex, 0);
  EXPECT_EQ(vPath().back(), "G");
  EXPECT_STREQ(s.s_strHighSelectionBarText, "Sort By");
  EXPECT_EQ(sClicks(), "+");

  const auto vNotify = [](const DB_KEY<U32>& key, U32 u32Value) {
    test_settings::Set(key.id, u32Value);
    MESSAGE_NEW_DATA m{};
    m.FourCharId = key.id;
    m.dbValue.u32Val = u32Value;
    m.bValid = TRUE;
    T_NAV_GROUP_vHandleNewData(&m);
  };
  // MARK made a waypoint, linked into the group shown: it is lit.
  const U16 w = u16Waypoint("W0033x");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, w));
  s.s_InputState = STATE_OPTIONS_MENU;
  T_NAV_GROUP_vSetNavUIRawNoteWithTimeout("Saved", 3);
  vNotify(KEY_CLWC, w);
  EXPECT_EQ(s.s_InputState, STATE_ITEM_LIST);
  EXPECT_EQ(T_NAV_GROUP_u16HighlightedId(), w);
  EXPECT_FALSE(T_NAV_GROUP_bGetNote(nullptr, 0, nullptr)) << "the note closed";
  // Under an open popup the list stays.
  s.s_u16HighlightIndex = 0;
  POPUP_WINDOW popup{};
  popup.bActive = TRUE;
  popup.pKeyHandleFunc = [](POPUP_WINDOW*, const MSG_KEY_CHANGE*) -> BOOLEAN { return TRUE; };
  s.s_pActivePopup = &popup;
  vNotify(KEY_CLWC, w);
  EXPECT_EQ(s.s_u16HighlightIndex, 0);
  s.s_pActivePopup = nullptr;
  // The last saved route changes nothing in the list.
  vNotify(KEY_CLRT, 3);
  EXPECT_EQ(s.s_u16HighlightIndex, 0);

  T_NAV_GROUP_vExitMainWindow();
  EXPECT_EQ(s.s_InputState, STATE_SLEEP);
  vNotify(KEY_CLWC, w);
  EXPECT_EQ(s.s_u16HighlightIndex, 0) << "closed: nothing";
}

// The navigation task's reset closes an open manager as EXIT does: the
// focus asleep, a waypoint unlinked while it was open collected, the pop-up
// chart off. A closed manager is left as it is.
TEST_F(ManagerDir, ResetClosesAnOpenManagerOnly) {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  U16 w = NAV_NO_ID;
  const U16 g = u16Filled(3, 1, &w);
  T_NAV_GROUP_vSetup();
  ASSERT_EQ(s.s_InputState, STATE_ITEM_LIST);
  EXPECT_TRUE(T_CHART_bHasChartInPopupWindow());
  ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(g, w));
  ASSERT_EQ(T_NAV_pGetWaypoint(w)->u8Status, WAYPOINT_STATUS_SAVED) << "unlinked, not yet collected";

  T_NAV_GROUP_vReset(2);
  EXPECT_EQ(s.s_InputState, STATE_SLEEP);
  EXPECT_FALSE(T_CHART_bHasChartInPopupWindow());
  EXPECT_EQ(T_NAV_pGetWaypoint(w)->u8Status, WAYPOINT_STATUS_FREE) << "collected on closing";

  // Closed: the pop-up chart someone else switched on stays on.
  T_CHART_vEnableChartInPopupWindow(TRUE);
  T_NAV_GROUP_vReset(2);
  EXPECT_EQ(s.s_InputState, STATE_SLEEP);
  EXPECT_TRUE(T_CHART_bHasChartInPopupWindow());
  T_CHART_vEnableChartInPopupWindow(FALSE);
  (void)sClicks();
}

}  // namespace
