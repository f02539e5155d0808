// The selection list: toggles of rows in groups and routes, the split of a
// group, a sub-group or a route selected as a whole, a waypoint selected in
// two places, the full list, and the membership test.
#include <gtest/gtest.h>

#include <tuple>

#include "generated/g_semaphores.h"
#include "manager_fixture.h"
#include "navscreens/t_nav_group_select.h"
#include "runtime/l_sema.h"

namespace {

using SEL = std::tuple<U16, U16, U16>;  // item, parent, grandparent

// Root > G { W, X, Y, H { V, W2 }, R [P1, P2, P3] }.
class ManagerSelect : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    T_NAV_GROUP_rState().s_GroupMgrMode = MODE_MULTI_SELECT;
    T_NAV_GROUP_vSetMaxShowItems(32);
    G = u16Group("G", m_u16Root);
    W = u16Waypoint("W");
    X = u16Waypoint("X");
    Y = u16Waypoint("Y");
    for (U16 id : {W, X, Y}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(G, id));
    H = u16Group("H", G);
    V = u16Waypoint("V");
    W2 = u16Waypoint("W2");
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(H, V));
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(H, W2));
    P1 = u16Waypoint("P1");
    P2 = u16Waypoint("P2");
    P3 = u16Waypoint("P3");
    R = u16Route("R", {P1, P2, P3});
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(G, R));
    while (L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) == lsSUCCESS) {
    }
  }

  // Enters the directories in turn (a route from the group before it) and
  // presses select on the item.
 public:
  static void vToggle(std::initializer_list<U16> path, U16 item) {
    for (U16 d : path) ASSERT_TRUE(T_NAV_GROUP_bFillList(d));
    T_NAV_GROUP_vRebuildShownRows(0);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    s.s_u16HighlightIndex = NAV_NO_ID;
    for (U16 i = 0; i < s.s_u16ShowItemsCount; ++i) {
      if (s.s_u16ShowItemIDs[i] == item) s.s_u16HighlightIndex = i;
    }
    ASSERT_NE(s.s_u16HighlightIndex, NAV_NO_ID) << "item " << item << " is not shown";
    T_NAV_GROUP_vSelectItem(0);
  }
  static std::vector<SEL> vSelection() {
    const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    std::vector<SEL> v;
    for (U32 i = 0; i < s.s_u16SelectedCount; ++i) {
      v.emplace_back(s.s_u16SelectedIDs[i], s.s_u16SelectedIDParents[i], s.s_u16SelectedIDGrandparents[i]);
    }
    if (s.s_u16SelectedCount < NAV_GROUP_LIST_MAX) {
      EXPECT_EQ(s.s_u16SelectedIDs[s.s_u16SelectedCount], NAV_NO_ID) << "compact";
    }
    return v;
  }
  // Fills the list with n entries that concern nothing of the scene.
  static void vFillWithOthers(U32 n) {
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    for (U32 i = 0; i < n; ++i) {
      s.s_u16SelectedIDs[i] = static_cast<U16>(2000 + (i % 900));
      s.s_u16SelectedIDParents[i] = static_cast<U16>(0xC000 | (2000 + i / 900));
      s.s_u16SelectedIDGrandparents[i] = NAV_NO_ID;
    }
    s.s_u16SelectedCount = static_cast<U16>(n);
  }

 public:
  U16 G{}, W{}, X{}, Y{}, H{}, V{}, W2{}, R{}, P1{}, P2{}, P3{};
};

TEST_F(ManagerSelect, TogglesAndSplitsAsATable) {
  struct CASE {
    const char* pcName;
    std::function<void(ManagerSelect&)> steps;
    std::function<std::vector<SEL>(ManagerSelect&)> expected;
  };
  const U16 root = m_u16Root;
  const CASE cases[] = {
      {"a waypoint twice",
       [](ManagerSelect& t) {
         vToggle({t.G}, t.W);
         vToggle({t.G}, t.W);
       },
       [](ManagerSelect&) { return std::vector<SEL>{}; }},
      {"a group, then a waypoint in it",
       [root](ManagerSelect& t) {
         vToggle({root}, t.G);
         vToggle({t.G}, t.W);
       },
       [root](ManagerSelect& t) {
         return std::vector<SEL>{{t.X, t.G, root}, {t.Y, t.G, root}, {t.H, t.G, root}, {t.R, t.G, root}};
       }},
      {"a group, then a waypoint in its sub-group",
       [root](ManagerSelect& t) {
         vToggle({root}, t.G);
         vToggle({t.H}, t.V);
       },
       [root](ManagerSelect& t) {
         return std::vector<SEL>{{t.W2, t.H, t.G}, {t.W, t.G, root}, {t.X, t.G, root}, {t.Y, t.G, root},
                                 {t.R, t.G, root}};
       }},
      {"a route, then one of its points",
       [](ManagerSelect& t) {
         vToggle({t.G}, t.R);
         vToggle({t.G, t.R}, t.P2);
       },
       [](ManagerSelect& t) { return std::vector<SEL>{{t.P1, t.R, t.G}, {t.P3, t.R, t.G}}; }},
      {"a group, then a point of a route in it",
       [root](ManagerSelect& t) {
         vToggle({root}, t.G);
         vToggle({t.G, t.R}, t.P1);
       },
       [root](ManagerSelect& t) {
         return std::vector<SEL>{{t.P2, t.R, t.G}, {t.P3, t.R, t.G}, {t.W, t.G, root},
                                 {t.X, t.G, root}, {t.Y, t.G, root}, {t.H, t.G, root}};
       }},
      {"a waypoint, then the group holding it",
       [root](ManagerSelect& t) {
         vToggle({t.H}, t.V);
         vToggle({t.G}, t.X);
         vToggle({root}, t.G);
       },
       [root](ManagerSelect& t) { return std::vector<SEL>{{t.G, root, NAV_NO_ID}}; }},
      {"a route's point, then the route",
       [](ManagerSelect& t) {
         vToggle({t.G, t.R}, t.P1);
         vToggle({t.G}, t.W);
         vToggle({t.G}, t.R);
       },
       [root](ManagerSelect& t) { return std::vector<SEL>{{t.W, t.G, root}, {t.R, t.G, root}}; }},
      {"the same waypoint in two groups",
       [](ManagerSelect& t) {
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(t.H, t.W));
         vToggle({t.G}, t.W);
         vToggle({t.H}, t.W);
       },
       [root](ManagerSelect& t) { return std::vector<SEL>{{t.W, t.G, root}, {t.W, t.H, t.G}}; }},
  };
  for (const CASE& c : cases) {
    SetUp();
    c.steps(*this);
    EXPECT_EQ(vSelection(), c.expected(*this)) << c.pcName;
    TearDown();
  }
  SetUp();
}

TEST_F(ManagerSelect, SplittingARouteMarksThePositionsOfItsOtherPoints) {
  vToggle({G}, R);
  vToggle({G, R}, P2);
  const BOOLEAN* pb = T_NAV_GROUP_rState().s_bSelectedWaypointInRoute;
  EXPECT_TRUE(pb[0]);
  EXPECT_FALSE(pb[1]);
  EXPECT_TRUE(pb[2]);
  vToggle({G, R}, P1);  // rebuilt at each toggle
  EXPECT_FALSE(pb[0]);
  EXPECT_FALSE(pb[2]);
}

TEST_F(ManagerSelect, AFullListRefusesWhatWouldNotFit) {
  vFillWithOthers(NAV_GROUP_LIST_MAX);
  const std::vector<SEL> vFull = vSelection();
  vToggle({G}, W);
  EXPECT_EQ(vSelection(), vFull) << "the 3,151st entry";
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0), lsSUCCESS);

  // A group among 3,150 entries split into its four other items: refused whole.
  vFillWithOthers(NAV_GROUP_LIST_MAX - 1);
  vToggle({m_u16Root}, G);
  ASSERT_EQ(T_NAV_GROUP_rState().s_u16SelectedCount, NAV_GROUP_LIST_MAX);
  const std::vector<SEL> vBefore = vSelection();
  vToggle({G}, W);
  EXPECT_EQ(vSelection(), vBefore) << "no item drops out";
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0), lsSUCCESS);
  // Dropping a single entry still works at the bound.
  vToggle({m_u16Root}, G);
  EXPECT_EQ(T_NAV_GROUP_rState().s_u16SelectedCount, NAV_GROUP_LIST_MAX - 1);
}

TEST_F(ManagerSelect, MembershipThroughTheDirectoryAndItsAncestors) {
  vToggle({m_u16Root}, G);
  vToggle({G, R}, P1);  // splits G: P2, P3 of R and G's other items
  vToggle({m_u16Root}, G);  // G again, whole; its entries are covered
  ASSERT_EQ(vSelection(), (std::vector<SEL>{{G, m_u16Root, NAV_NO_ID}}));
  struct CASE {
    U16 item, parent, grandparent;
    BOOLEAN b;
  };
  const CASE cases[] = {
      {G, m_u16Root, NAV_NO_ID, TRUE},  // itself
      {W, G, m_u16Root, TRUE},          // the directory shown is selected
      {V, H, G, TRUE},                  // through the grandparent
      {P1, R, G, TRUE},
      {m_u16Root, NAV_NO_ID, NAV_NO_ID, FALSE},
  };
  for (const CASE& c : cases) EXPECT_EQ(T_NAV_GROUP_bItemSelected(c.item, c.parent, c.grandparent), c.b) << c.item;
  T_NAV_GROUP_vClearSelection();
  vToggle({G}, W);
  EXPECT_TRUE(T_NAV_GROUP_bItemSelected(W, G, m_u16Root));
  EXPECT_FALSE(T_NAV_GROUP_bItemSelected(W, H, G)) << "selected in G, not in H";
  T_NAV_GROUP_rState().s_GroupMgrMode = MODE_PASTE;
  EXPECT_TRUE(T_NAV_GROUP_bItemSelected(W, G, m_u16Root));
  T_NAV_GROUP_rState().s_GroupMgrMode = MODE_BROWSE;
  EXPECT_FALSE(T_NAV_GROUP_bItemSelected(W, G, m_u16Root)) << "outside multi-select and paste";
}

TEST_F(ManagerSelect, ParentLinksThatLoopEndTheWalks) {
  pHeader(G)->u16ParentIndex = H;  // G and H each other's parent
  vToggle({G}, W);
  vToggle({H}, V);
  EXPECT_EQ(vSelection().size(), 2u);
  EXPECT_FALSE(T_NAV_GROUP_bItemSelected(X, G, 0xC000 | 2800));
}

}  // namespace
