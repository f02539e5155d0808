// The manager's shared state: item kinds, the list of a directory, its rows,
// the group path, the validity of a group's parent chain, the cache of own
// waypoints in visible groups, the find of a stored waypoint and the
// dispatch of confirmation answers under the navigation data lock.
#include <gtest/gtest.h>

#include <functional>

#include "generated/g_mutexes.h"
#include "manager_fixture.h"
#include "runtime/l_mutex.h"
#include "runtime/l_task.h"

namespace {

TEST(ManagerIds, KindsFollowTheBitPatternsThroughTheCheckedTests) {
  struct CASE {
    U16 id;
    NAV_GROUP_ITEM_KIND e;
    const char* pcWhy;
  };
  const CASE cases[] = {
      {0xFFFF, NAV_ITEM_NONE, "none"},
      {0xC005, NAV_ITEM_GROUP, "group slot 5"},
      {0xCFFF, NAV_ITEM_GROUP, "the special id of slot 2999"},
      {0xD005, NAV_ITEM_OTHER, "group id with bit 12 set"},
      {0xCBB8, NAV_ITEM_OTHER, "group slot 3000"},
      {0x0005, NAV_ITEM_WAYPOINT, "own waypoint"},
      {0x2BB7, NAV_ITEM_WAYPOINT, "peer table 2, slot 2999"},
      {0x0BB8, NAV_ITEM_OTHER, "waypoint slot 3000"},
      {0x8805, NAV_ITEM_ROUTE, "route 5"},
      {0x8831, NAV_ITEM_ROUTE, "route 49"},
      {0x8832, NAV_ITEM_OTHER, "route 50"},
      {0x9805, NAV_ITEM_OTHER, "route id with bit 12 set indexes past the routes"},
      {0xA805, NAV_ITEM_OTHER, "route id with bit 13 set"},
      {0x8005, NAV_ITEM_TRACK, "track 5 of this unit (id 0)"},
      {0x8045, NAV_ITEM_OTHER, "track 5 of unit 1"},
      {0x8032, NAV_ITEM_OTHER, "track 50"},
      {0x4C05, NAV_ITEM_WAKELINE, "Wakeline 5"},
      {0x4C32, NAV_ITEM_OTHER, "Wakeline 50"},
      {0x4C45, NAV_ITEM_OTHER, "Wakeline id with bit 6 set"},
      {0x4005, NAV_ITEM_OTHER, "bit 14 alone"},
  };
  for (const CASE& c : cases) EXPECT_EQ(T_NAV_GROUP_eItemKind(c.id), c.e) << c.pcWhy;
}

TEST_F(ManagerTest, ListsHoldEveryKindInBodyOrderAndSkipForeignTracks) {
  const U16 w1 = u16Waypoint("W1"), w2 = u16Waypoint("W2"), hidden = u16Waypoint("HID");
  T_NAV_pGetWaypoint(hidden)->bHide = 1;
  const U16 g = u16Group("G", m_u16Root);
  const U16 sub = u16Group("SUB", g);
  const U16 r = u16Route("R", {w1, w2});
  ASSERT_NE(r, NAV_NO_ID);
  const U16 t = u16Track(3, "T3");
  const U16 foreign = static_cast<U16>(NAV_TRACK_ID_BASE | 0x40 | 4);  // unit 1's track
  const U16 k = u16Wakeline(7, "K7");
  const U16 peer = u16Peer(9, "PEER");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, w1));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, r));
  vPoke(g, t);
  vPoke(g, foreign);
  vPoke(g, k);
  vPoke(g, peer);
  vPoke(g, hidden);

  ASSERT_TRUE(T_NAV_GROUP_bFillList(g));
  EXPECT_EQ(vList(), (std::vector<U16>{sub, w1, r, t, k, peer, hidden}));
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  EXPECT_EQ(s.s_u16CurrentGroupID, g);
  EXPECT_EQ(s.s_u16ParentGroupID, m_u16Root);
  EXPECT_EQ(s.s_u16ListIDs[s.s_u16ListCount], NAV_NO_ID) << "padded";

  // A route lists its points; its parent is the group it was entered from.
  ASSERT_TRUE(T_NAV_GROUP_bFillList(r));
  EXPECT_EQ(vList(), (std::vector<U16>{w1, w2}));
  EXPECT_EQ(s.s_u16ParentGroupID, g);

  // A missing group or an unused route leaves the list as it was.
  EXPECT_FALSE(T_NAV_GROUP_bFillList(0xC000 | 2500));
  EXPECT_FALSE(T_NAV_GROUP_bFillList(T_NAV_TWR_u16MakeRouteId(40)));
  EXPECT_FALSE(T_NAV_GROUP_bFillList(0x9800 | 1)) << "route id with bit 12";
  EXPECT_EQ(vList(), (std::vector<U16>{w1, w2}));
}

TEST_F(ManagerTest, ListOfALoopingOrOverfullChainStopsAtItsBounds) {
  const U16 w = u16Waypoint("W");
  // 300 full bodies of the same waypoint behind a group: 3,600 entries.
  const U16 g = u16Group("BIG", m_u16Root);
  U16 u16Prev = NAV_NO_ID;
  for (U32 i = 0; i < 300; ++i) {
    const U32 slot = 2000 + i;
    auto* pBody = reinterpret_cast<GROUP_BODY*>(&s_Waypoint[0][slot]);
    *pBody = GROUP_BODY{};
    pBody->u8Status = WAYPOINT_STATUS_GROUP_BODY;
    for (U16& m : pBody->u16Item) m = w;
    pBody->u16NextIndex = u16Prev;
    u16Prev = T_NAV_TWR_u16MakeGroupId(slot);
  }
  pHeader(g)->u16FirstBodyIndex = u16Prev;
  ASSERT_TRUE(T_NAV_GROUP_bFillList(g));
  EXPECT_EQ(T_NAV_GROUP_rState().s_u16ListCount, NAV_GROUP_LIST_MAX);

  // A chain whose last body leads back to its first: each body read once.
  const U16 loop = u16Group("LOOP", m_u16Root);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(loop, w));
  const NAVDB_CHAIN c = NAVDB_sGroup(loop);
  ASSERT_EQ(c.vBodies.size(), 1u);
  reinterpret_cast<GROUP_BODY*>(&s_Waypoint[0][T_NAV_TWR_u32GroupSlot(c.vBodies[0])])->u16NextIndex = c.vBodies[0];
  ASSERT_TRUE(T_NAV_GROUP_bFillList(loop));
  EXPECT_EQ(vList(), (std::vector<U16>{w}));
}

TEST_F(ManagerTest, ShownRowsAreAWindowOfTheListBoundedBy32) {
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, u16Waypoint("W" + std::to_string(i))));
  ASSERT_TRUE(T_NAV_GROUP_bFillList(m_u16Root));
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  ASSERT_EQ(s.s_u16ListCount, 40u);
  struct CASE {
    U32 u32Max;
    U16 u16First;
    U16 u16Rows, u16FirstShown;
  };
  const CASE cases[] = {
      {15, 0, 15, 0},          // the 14-pixel font's rows
      {15, 30, 10, 30},        // the last page holds what is left
      {100, 0, 32, 0},         // never more than the 32 rows held
      {0, 0, 1, 0},            // at least one
      {15, 40, 15, 0},         // a first row past the list starts again at the top
  };
  for (const CASE& c : cases) {
    T_NAV_GROUP_vSetMaxShowItems(c.u32Max);
    T_NAV_GROUP_vRebuildShownRows(c.u16First);
    EXPECT_EQ(s.s_u16ShowItemsCount, c.u16Rows) << c.u32Max << "/" << c.u16First;
    EXPECT_EQ(s.s_u16FirstShowItemIndexInList, c.u16FirstShown);
    EXPECT_EQ(s.s_u16ShowItemIDs[0], s.s_u16ListIDs[c.u16FirstShown]);
    if (c.u16Rows < NAV_GROUP_ROWS_MAX) {
      EXPECT_EQ(s.s_u16ShowItemIDs[c.u16Rows], NAV_NO_ID);
    }
  }
  // An empty directory shows one empty row.
  const U16 g = u16Group("EMPTY", m_u16Root);
  ASSERT_TRUE(T_NAV_GROUP_bFillList(g));
  T_NAV_GROUP_vRebuildShownRows(0);
  EXPECT_EQ(s.s_u16ShowItemsCount, 0u);
  EXPECT_EQ(s.s_u16ShowItemIDs[0], NAV_NO_ID);
  EXPECT_EQ(T_NAV_GROUP_u16HighlightedId(), NAV_NO_ID);
}

TEST_F(ManagerTest, PathReadsRootFirstAndKeepsTheSixteenNearest) {
  U16 g = m_u16Root;
  std::vector<U16> chain{m_u16Root};
  for (int i = 1; i <= 20; ++i) {
    g = u16Group("L" + std::to_string(i), g);
    ASSERT_NE(g, NAV_NO_ID);
    chain.push_back(g);
  }
  T_NAV_GROUP_vGenerateGroupPath(chain[5]);
  EXPECT_EQ(vPath(), (std::vector<std::string>{"Home", "L1", "L2", "L3", "L4", "L5"}));
  T_NAV_GROUP_vGenerateGroupPath(chain[20]);
  std::vector<std::string> v;
  for (int i = 5; i <= 20; ++i) v.push_back("L" + std::to_string(i));
  EXPECT_EQ(vPath(), v);
  // A route leaves the path alone; none empties it.
  T_NAV_GROUP_vGenerateGroupPath(T_NAV_TWR_u16MakeRouteId(0));
  EXPECT_EQ(vPath().size(), 16u);
  T_NAV_GROUP_vGenerateGroupPath(NAV_NO_ID);
  EXPECT_TRUE(vPath().empty());
  // Parent links that loop fill the 16 entries and stop.
  pHeader(chain[1])->u16ParentIndex = chain[3];
  T_NAV_GROUP_vGenerateGroupPath(chain[3]);
  EXPECT_EQ(vPath().size(), 16u);
  // A 12-byte name without its NUL is read within its field.
  memcpy(pHeader(chain[7])->sName, "ABCDEFGHIJKL", 12);
  T_NAV_GROUP_vGenerateGroupPath(chain[7]);
  EXPECT_EQ(vPath().back(), "ABCDEFGHIJKL");
}

TEST_F(ManagerTest, ValidParentChainEndsAtTheRoot) {
  const U16 a = u16Group("A", m_u16Root), b = u16Group("B", a), c = u16Group("C", b);
  EXPECT_TRUE(T_NAV_GROUP_bIsValidAllParentGroup(c));
  EXPECT_TRUE(T_NAV_GROUP_bIsValidAllParentGroup(m_u16Root));
  pHeader(b)->u16ParentIndex = 0xC000 | 2800;  // a parent that is gone
  EXPECT_FALSE(T_NAV_GROUP_bIsValidAllParentGroup(c));
  pHeader(b)->u16ParentIndex = c;  // cut off in a loop
  EXPECT_FALSE(T_NAV_GROUP_bIsValidAllParentGroup(c));
  EXPECT_FALSE(T_NAV_GROUP_bIsValidAllParentGroup(0xC000 | 2800));
  EXPECT_FALSE(T_NAV_GROUP_bIsGroupOrAncestor(m_u16Root, c)) << "the loop ends the walk";
}

// One scene per case, then the flag of one own slot.
TEST_F(ManagerTest, VisibilityCacheFollowsHiddenGroupsAndRoutes) {
  struct CASE {
    const char* pcName;
    std::function<U16(ManagerTest&)> scene;  // returns the waypoint id asked about
    BOOLEAN bVisible;
  };
  const CASE cases[] = {
      {"linked in the root", [](ManagerTest& t) {
         const U16 w = u16Waypoint("A");
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(t.m_u16Root, w));
         return w;
       }, TRUE},
      {"only in a hidden group", [](ManagerTest& t) {
         const U16 w = u16Waypoint("A"), g = u16Group("G", t.m_u16Root);
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, w));
         pHeader(g)->bHide = 1;
         return w;
       }, FALSE},
      {"in a hidden group and a visible one", [](ManagerTest& t) {
         const U16 w = u16Waypoint("A"), g = u16Group("G", t.m_u16Root), v = u16Group("V", t.m_u16Root);
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, w));
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(v, w));
         pHeader(g)->bHide = 1;
         return w;
       }, TRUE},
      {"below a visible group in a hidden one", [](ManagerTest& t) {
         const U16 w = u16Waypoint("A"), g = u16Group("G", t.m_u16Root), sub = u16Group("S", g);
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(sub, w));
         pHeader(g)->bHide = 1;
         return w;
       }, FALSE},
      {"hidden itself", [](ManagerTest& t) {
         const U16 w = u16Waypoint("A");
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(t.m_u16Root, w));
         T_NAV_pGetWaypoint(w)->bHide = 1;
         return w;
       }, FALSE},
      {"hidden, but a point of a visible route", [](ManagerTest& t) {
         const U16 w = u16Waypoint("A"), x = u16Waypoint("B");
         const U16 r = u16Route("R", {x, w});
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(t.m_u16Root, r));
         T_NAV_pGetWaypoint(w)->bHide = 1;
         return w;
       }, TRUE},
      {"a point of a hidden route only", [](ManagerTest& t) {
         const U16 w = u16Waypoint("A"), x = u16Waypoint("B");
         const U16 r = u16Route("R", {x, w});
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(t.m_u16Root, r));
         T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r)))->bHide = 1;
         return w;
       }, FALSE},
      {"a route whose count says more than 50 points", [](ManagerTest& t) {
         const U16 w = u16Waypoint("A"), x = u16Waypoint("B");
         const U16 r = u16Route("R", {x, w});
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(t.m_u16Root, r));
         T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r)))->nCount = 0x3FFFFFFF;
         return w;
       }, TRUE},
      {"root hidden", [](ManagerTest& t) {
         const U16 w = u16Waypoint("A");
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(t.m_u16Root, w));
         pHeader(t.m_u16Root)->bHide = 1;
         return w;
       }, FALSE},
      {"groups that hold each other", [](ManagerTest& t) {
         const U16 w = u16Waypoint("A"), g = u16Group("G", t.m_u16Root), h = u16Group("H", g);
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(h, w));
         vPoke(h, g);  // g inside h inside g
         return w;
       }, TRUE},
      {"in no group", [](ManagerTest&) { return u16Waypoint("A"); }, FALSE},
  };
  for (const CASE& c : cases) {
    SetUp();
    const U16 w = c.scene(*this);
    T_NAV_GROUP_vSetWaypointVisible(2990);  // a stale flag the rebuild clears
    T_NAV_GROUP_vCheckWaypointInVisibleGroup();
    EXPECT_EQ(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(T_NAV_TWR_u32IdSlot(w)), c.bVisible) << c.pcName;
    EXPECT_FALSE(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(2990)) << c.pcName;
    TearDown();
  }
  SetUp();
}

TEST_F(ManagerTest, VisibilityFlagsOfPeersAndPastTheTableStayClear) {
  const U16 peer = u16Peer(4, "P");
  vPoke(m_u16Root, peer);
  T_NAV_GROUP_vCheckWaypointInVisibleGroup();
  EXPECT_FALSE(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(4)) << "a peer's slot is not an own slot";
  T_NAV_GROUP_vSetWaypointVisible(3000);
  EXPECT_FALSE(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(3000));
  T_NAV_GROUP_vSetWaypointVisible(2999);
  EXPECT_TRUE(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(2999)) << "marked between two rebuilds";
}

TEST_F(ManagerTest, FindComparesEverythingButTheHiddenBit) {
  const U16 w = u16Waypoint("FIND");
  WAYPOINT probe = *T_NAV_pGetWaypoint(w);
  probe.bHide = 1;
  EXPECT_EQ(T_NAV_GROUP_u16FindWaypoint(&probe), w);
  probe.bHide = 0;
  probe.bWpNotShared = 1;
  EXPECT_EQ(T_NAV_GROUP_u16FindWaypoint(&probe), NAV_NO_ID);
  probe.bWpNotShared = 0;
  probe.pt.x += 1;
  EXPECT_EQ(T_NAV_GROUP_u16FindWaypoint(&probe), NAV_NO_ID);
  EXPECT_EQ(T_NAV_GROUP_u16FindWaypoint(nullptr), NAV_NO_ID);
}

TEST_F(ManagerTest, OpenAndClosedAnswersAndShutdown) {
  EXPECT_FALSE(T_NAV_GROUP_vWindowExist());
  EXPECT_TRUE(T_NAV_GROUP_vKeepInputStateMode());
  T_NAV_GROUP_vShutdown();  // nothing when closed
  T_NAV_GROUP_rState().s_InputState = STATE_ITEM_LIST;
  EXPECT_TRUE(T_NAV_GROUP_vWindowExist());
  EXPECT_FALSE(T_NAV_GROUP_vKeepInputStateMode());
  T_NAV_GROUP_vShutdown();
  EXPECT_FALSE(T_NAV_GROUP_vWindowExist());
  T_NAV_GROUP_vSetCurrentHighlight(12);
  EXPECT_EQ(T_NAV_GROUP_rState().s_u16NewMarkedWpUid, 12u);
}

// The parked actions run with the navigation data lock held by the caller's
// task, once each; a yes leaves the parked no.
std::vector<std::string> g_vRan;
void vYes() {
  g_vRan.push_back(L_MUTEX_GetOwnerTaskID(RES_NAV_DATA) == L_TASK_GetID(0) ? "yes locked" : "yes unlocked");
}
void vNo() {
  g_vRan.push_back(L_MUTEX_GetOwnerTaskID(RES_NAV_DATA) == L_TASK_GetID(0) ? "no locked" : "no unlocked");
}

TEST_F(ManagerTest, ConfirmationActionsRunOnceUnderTheLock) {
  g_vRan.clear();
  T_NAV_GROUP_vAskConfirmation("Delete?", vYes, vNo);
  ASSERT_EQ(L_MUTEX_GetOwnerTaskID(RES_NAV_DATA), 0) << "not held between calls";
  T_NAV_GROUP_vNavConfYes();
  T_NAV_GROUP_vNavConfYes();
  T_NAV_GROUP_vNavConfNo();
  T_NAV_GROUP_vNavConfNo();
  EXPECT_EQ(g_vRan, (std::vector<std::string>{"yes locked", "no locked"}));
  // A question without a no-action leaves none parked from before.
  g_vRan.clear();
  T_NAV_GROUP_vAskConfirmation("Again?", vYes, vNo);
  T_NAV_GROUP_vAskConfirmation("Once more?", vYes, nullptr);
  T_NAV_GROUP_vNavConfNo();
  EXPECT_TRUE(g_vRan.empty());
}

}  // namespace
