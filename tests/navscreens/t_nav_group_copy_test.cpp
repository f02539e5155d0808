// Pick-up, paste and the copies between the shared and the locked stores,
// read back through the navigation database's own records and a tree reader
// of the tests.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "generated/g_semaphores.h"
#include "manager_fixture.h"
#include "navscreens/t_nav_group_copy.h"
#include "navscreens/t_nav_group_paste.h"
#include "navscreens/t_nav_group_select.h"
#include "runtime/l_sema.h"

namespace {

class ManagerCopy : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    T_NAV_GROUP_vSetMaxShowItems(32);
    vDrainClicks();
  }

 public:
  static void vDrainClicks() {
    while (L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) == lsSUCCESS) {
    }
    while (L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0) == lsSUCCESS) {
    }
  }
  static bool bBadClick() { return L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) == lsSUCCESS; }

  // Browses the directory with the item highlighted.
  static void vBrowse(U16 u16Dir, U16 u16Item = NAV_NO_ID) {
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    s.s_GroupMgrMode = MODE_BROWSE;
    s.s_InputState = STATE_ITEM_LIST;
    ASSERT_TRUE(T_NAV_GROUP_bFillList(u16Dir));
    T_NAV_GROUP_vRebuildShownRows(0);
    s.s_u16HighlightIndex = NAV_NO_ID;
    for (U16 i = 0; i < s.s_u16ShowItemsCount; ++i) {
      if (s.s_u16ShowItemIDs[i] == u16Item) s.s_u16HighlightIndex = i;
    }
    if (u16Item != NAV_NO_ID) {
      ASSERT_NE(s.s_u16HighlightIndex, NAV_NO_ID) << "item " << u16Item << " not shown";
    }
  }
  static const ROUTE& rRoute(U16 id) { return *T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(id))); }
  static int nUsedRoutes() {
    int n = 0;
    for (U16 i = 0; i < NAV_ROUTES; ++i) n += T_NAV_TWR_bIsRouteUsed(T_NAV_pGetRoute(i)) ? 1 : 0;
    return n;
  }
  static int nGroupHeaders() {
    int n = 0;
    for (U32 i = 0; i < NAV_WAYPOINT_SLOTS; ++i) n += s_Waypoint[0][i].u8Status == WAYPOINT_STATUS_GROUP_HEADER;
    return n;
  }
};

// ---- pick-up ----

struct PICKUP_CASE {
  const char* pcName;
  void (*pfCommand)(U32);
  const char* pcItem;  // "wp", "mob", "route", "group", "track", "wakeline"
  bool bCut;
  bool bRefused;
};

TEST_F(ManagerCopy, PickUpCommandsEnterPasteModeWithOneEntry) {
  const PICKUP_CASE aCases[] = {
      {"waypoint duplicate", T_NAV_GROUP_vCopyHighlightedItem, "wp", false, false},
      {"waypoint move", T_NAV_GROUP_vCutHighlightedItem, "wp", true, false},
      {"man-overboard move", T_NAV_GROUP_vCutHighlightedItem, "mob", true, true},
      {"man-overboard duplicate", T_NAV_GROUP_vCopyHighlightedItem, "mob", false, true},
      {"track duplicate", T_NAV_GROUP_vDupicateTrack, "track", false, false},
      {"track move", T_NAV_GROUP_vMoveTrack, "track", true, false},
      {"route duplicate", T_NAV_GROUP_vDupicateRoute, "route", false, false},
      {"route move", T_NAV_GROUP_vMoveRoute, "route", true, false},
      {"wakeline duplicate", T_NAV_GROUP_vDupicateWakeline, "wakeline", false, false},
      {"wakeline move", T_NAV_GROUP_vMoveWakeline, "wakeline", true, false},
      {"group move", T_NAV_GROUP_vMoveGroup, "group", true, false},
  };
  const U16 G = u16Group("G", m_u16Root);
  const U16 W = u16Waypoint("W");
  const U16 M = u16Waypoint("MOB", FALSE, WAYPOINT_STATUS_MOB);
  const U16 R = u16Route("R", {u16Waypoint("P1"), u16Waypoint("P2")});
  const U16 H = u16Group("H", G);
  const U16 T = u16Track(3, "T");
  const U16 K = u16Wakeline(4, "K");
  for (U16 id : {W, M, R, T, K}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(G, id));
  const std::map<std::string, U16> mItems{{"wp", W}, {"mob", M}, {"route", R}, {"group", H}, {"track", T}, {"wakeline", K}};
  for (const PICKUP_CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    T_NAV_GROUP_vClearSelection();
    vBrowse(G, mItems.at(c.pcItem));
    vDrainClicks();
    c.pfCommand(0);
    const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    if (c.bRefused) {
      EXPECT_TRUE(bBadClick());
      EXPECT_EQ(s.s_GroupMgrMode, MODE_BROWSE);
      EXPECT_EQ(s.s_u16SelectedCount, 0);
      continue;
    }
    EXPECT_FALSE(bBadClick());
    EXPECT_EQ(s.s_GroupMgrMode, MODE_PASTE);
    EXPECT_EQ(s.s_bCutSelectedItems, c.bCut ? TRUE : FALSE);
    ASSERT_EQ(s.s_u16SelectedCount, 1);
    EXPECT_EQ(s.s_u16SelectedIDs[0], mItems.at(c.pcItem));
    EXPECT_EQ(s.s_u16SelectedIDParents[0], G);
    EXPECT_EQ(s.s_u16SelectedIDGrandparents[0], m_u16Root);
    EXPECT_EQ(s.s_u16HighlightIndex, 0);
    EXPECT_STREQ(s.s_strLowSelectionBarText, "Paste here");
    EXPECT_STREQ(s.s_strInstructionText, "Select Directory to Paste Items");
  }
}

// ---- paste through the group tree ----

// Moves and duplicates within one shared state relink the same ids.
TEST_F(ManagerCopy, MoveAndDuplicateInOneStateRelinkTheItems) {
  const U16 A = u16Group("A", m_u16Root);
  const U16 B = u16Group("B", m_u16Root);
  const U16 W = u16Waypoint("W");
  const U16 H = u16Group("H", A);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(A, W));
  const U16 V = u16Waypoint("V");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(H, V));

  struct CASE {
    const char* pcName;
    void (*pfCommand)(U32);
    U16 u16Item, u16From, u16To;
    std::multiset<U16> msA, msB, msH;
  } aCases[] = {
      {"duplicate W from A into B", T_NAV_GROUP_vCopyHighlightedItem, W, A, B, {W, H}, {W}, {V}},
      {"move H with its contents from A into B", T_NAV_GROUP_vMoveGroup, H, A, B, {W}, {W, H}, {V}},
      {"move W from A into H", T_NAV_GROUP_vCutHighlightedItem, W, A, H, {}, {W, H}, {V, W}},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    vBrowse(c.u16From, c.u16Item);
    c.pfCommand(0);
    ASSERT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_PASTE);
    ASSERT_TRUE(T_NAV_GROUP_bFillList(c.u16To));
    T_NAV_GROUP_vPasteSelectedItems();
    EXPECT_EQ(NAVDB_msMembers(A), c.msA);
    EXPECT_EQ(NAVDB_msMembers(B), c.msB);
    EXPECT_EQ(NAVDB_msMembers(H), c.msH);
    EXPECT_EQ(NAVDB_pHeader(H)->u16ParentIndex, c.msB.count(H) ? B : A);
    EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_BROWSE);
    EXPECT_EQ(T_NAV_GROUP_rState().s_u16SelectedCount, 0);
  }
}

// A group picked up and pasted into itself or below itself stays where it is.
TEST_F(ManagerCopy, GroupIsNeverPastedIntoItselfOrBelow) {
  const U16 A = u16Group("A", m_u16Root);
  const U16 H = u16Group("H", A);
  const U16 J = u16Group("J", H);
  for (U16 u16Into : {H, J}) {
    vBrowse(A, H);
    T_NAV_GROUP_vMoveGroup(0);
    ASSERT_TRUE(T_NAV_GROUP_bFillList(u16Into));
    T_NAV_GROUP_vPasteSelectedItems();
    EXPECT_EQ(NAVDB_msMembers(A), std::multiset<U16>{H});
    EXPECT_EQ(NAVDB_msMembers(H), std::multiset<U16>{J});
    EXPECT_TRUE(NAVDB_msMembers(J).empty());
  }
  // Asked directly, the copy refuses as well and stores nothing.
  const int nHeaders = nGroupHeaders();
  for (U16 u16Into : {H, J}) {
    EXPECT_EQ(T_NAV_GROUP_u16CopySelectedGroupContent(H, u16Into, TRUE), NAV_NO_ID);
  }
  EXPECT_EQ(nGroupHeaders(), nHeaders);
}

// ---- copies into the other state ----

// A waypoint linked into a group of the other state, by mode: copied as a
// new record (even beside an equal one) while the manager browses, edits or
// pastes; in other modes the link is left undone.
TEST_F(ManagerCopy, WaypointLinkedIntoOtherStateIsCopiedInManagerModes) {
  const struct {
    GROUP_MGR_MODE eMode;
    bool bCopied;
  } aCases[] = {
      {MODE_BROWSE, true},      {MODE_PASTE, true},   {MODE_EDIT_GROUP, true}, {MODE_EDIT_ROUTE, true},
      {MODE_MULTI_SELECT, false}, {MODE_SEARCH, false}, {MODE_INVALID, false},
  };
  const U16 L = u16Group("L", m_u16Root, TRUE);
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.eMode);
    const U16 W = u16Waypoint("W");
    const U16 E = u16EqualWaypoint(W, TRUE);  // an equal locked one is not looked up
    ASSERT_NE(E, NAV_NO_ID);
    const std::multiset<U16> msBefore = NAVDB_msMembers(L);
    T_NAV_GROUP_rState().s_GroupMgrMode = c.eMode;
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(L, W));
    std::multiset<U16> msAdded = NAVDB_msMembers(L);
    for (U16 m : msBefore) msAdded.erase(msAdded.find(m));
    if (!c.bCopied) {
      EXPECT_TRUE(msAdded.empty()) << "an item of the other state is not linked as it is";
      continue;
    }
    ASSERT_EQ(msAdded.size(), 1u);
    const U16 C = *msAdded.begin();
    EXPECT_NE(C, W);
    EXPECT_NE(C, E);
    EXPECT_TRUE(rWp(C).bWpNotShared);
    EXPECT_EQ(rWp(C).u8Status, WAYPOINT_STATUS_SAVED);
    EXPECT_TRUE(bSameFields(rWp(C), rWp(W)));
    EXPECT_FALSE(rWp(W).bWpNotShared) << "the source stays shared";
  }
}

// A shared route pasted into a locked group: a locked route whose points are
// locked copies, an equal locked waypoint reused.
TEST_F(ManagerCopy, SharedRoutePastedIntoLockedGroupIsCopiedLocked) {
  const U16 A = u16Group("A", m_u16Root);
  const U16 L = u16Group("L", m_u16Root, TRUE);
  const U16 P1 = u16Waypoint("P1"), P2 = u16Waypoint("P2"), P3 = u16Waypoint("P3");
  const U16 R = u16Route("R", {P1, P2, P3});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(A, R));
  const U16 E2 = u16EqualWaypoint(P2, TRUE);
  ASSERT_NE(E2, NAV_NO_ID);
  const ROUTE before = rRoute(R);

  vBrowse(A, R);
  T_NAV_GROUP_vDupicateRoute(0);
  ASSERT_TRUE(T_NAV_GROUP_bFillList(L));
  T_NAV_GROUP_vPasteSelectedItems();

  const U16 C = u16Member(L, "R");
  ASSERT_NE(C, NAV_NO_ID);
  ASSERT_NE(C, R);
  const ROUTE& c = rRoute(C);
  EXPECT_TRUE(c.bRtNotShared);
  EXPECT_EQ(c.u32DateTime, before.u32DateTime);
  ASSERT_EQ(c.nCount, 3u);
  const U16 aSrc[] = {P1, P2, P3};
  for (U32 i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const U16 p = c.anWaypoint[i];
    EXPECT_TRUE(rWp(p).bWpNotShared);
    EXPECT_TRUE(bSameFields(rWp(p), rWp(aSrc[i])));
  }
  EXPECT_EQ(c.anWaypoint[1], E2) << "the equal locked waypoint is reused";
  EXPECT_EQ(std::memcmp(&rRoute(R), &before, sizeof before), 0) << "the source route is untouched";
  EXPECT_EQ(NAVDB_msMembers(A), std::multiset<U16>{R});
}

// A route whose copy cannot be filled (its second point equals the first, so
// the append is refused) leaves no partly filled route behind.
TEST_F(ManagerCopy, RouteCopyWhoseAppendFailsIsRemoved) {
  const U16 P1 = u16Waypoint("P1");
  const U16 P1b = u16EqualWaypoint(P1, FALSE);
  ROUTE r{};
  r.u32DateTime = 1600000100u;
  T_NAV_TWR_vCopyName(r.sName, sizeof r.sName, "R");
  r.bRtNotShared = 1;
  r.nCount = 2;
  r.anWaypoint[0] = P1;
  r.anWaypoint[1] = P1b;
  const int nRoutes = nUsedRoutes();
  EXPECT_EQ(T_NAV_GROUP_u16CopyRouteContent(&r), NAV_NO_ID);
  EXPECT_EQ(nUsedRoutes(), nRoutes);
}

// A route record that claims more than 50 points is read to its 50th.
TEST_F(ManagerCopy, RouteCopyReadsAtMostFiftyPoints) {
  ROUTE r{};
  r.u32DateTime = 1600000100u;
  T_NAV_TWR_vCopyName(r.sName, sizeof r.sName, "Long");
  r.bRtNotShared = 1;
  for (U32 i = 0; i < NAV_ROUTE_POINTS; ++i) r.anWaypoint[i] = u16Waypoint("P" + std::to_string(i));
  r.nCount = 0x3FFFFFFF;
  const U16 C = T_NAV_GROUP_u16CopyRouteContent(&r);
  ASSERT_NE(C, NAV_NO_ID);
  ASSERT_EQ(rRoute(C).nCount, NAV_ROUTE_POINTS);
  for (U32 i = 0; i < NAV_ROUTE_POINTS; ++i) EXPECT_TRUE(bSameFields(rWp(rRoute(C).anWaypoint[i]), rWp(r.anWaypoint[i])));
}

// Root > S (shared, the default group) { W, R [P1, P2], Sub { T, K, V } }
// copied into the locked group L.
TEST_F(ManagerCopy, GroupCopiedIntoLockedStoreWithItsTree) {
  const U16 S = u16Group("S", m_u16Root);
  const U16 W = u16Waypoint("W"), P1 = u16Waypoint("P1"), P2 = u16Waypoint("P2"), V = u16Waypoint("V");
  const U16 R = u16Route("R", {P1, P2});
  const U16 Sub = u16Group("Sub", S);
  const U16 T = u16Track(2, "T");
  const U16 K = u16Wakeline(5, "K");
  for (U16 id : {W, R}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(S, id));
  for (U16 id : {T, K, V}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Sub, id));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bSetDefaultGroup(S));
  const U16 L = u16Group("L", m_u16Root, TRUE);
  const U16 EV = u16EqualWaypoint(V, TRUE);
  const std::multiset<U16> msS = NAVDB_msMembers(S), msSub = NAVDB_msMembers(Sub);

  vBrowse(m_u16Root, S);
  T_NAV_GROUP_vMoveGroup(0);  // paste mode, in which the tree copies across states
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(L, S));

  const U16 C = u16Member(L, "S");
  ASSERT_NE(C, NAV_NO_ID);
  ASSERT_NE(C, S);
  EXPECT_TRUE(NAVDB_pHeader(C)->bWpNotShared);
  EXPECT_EQ(NAVDB_pHeader(C)->u16ParentIndex, L);
  EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), C) << "the copy of the default group is the default";
  EXPECT_EQ(NAVDB_sGroup(C).vMembers.size(), 3u);

  const U16 CW = u16Member(C, "W");
  ASSERT_NE(CW, NAV_NO_ID);
  EXPECT_NE(CW, W);
  EXPECT_TRUE(rWp(CW).bWpNotShared);
  EXPECT_TRUE(bSameFields(rWp(CW), rWp(W)));

  const U16 CR = u16Member(C, "R");
  ASSERT_NE(CR, NAV_NO_ID);
  ASSERT_NE(CR, R);
  EXPECT_TRUE(rRoute(CR).bRtNotShared);
  ASSERT_EQ(rRoute(CR).nCount, 2u);
  for (U32 i = 0; i < 2; ++i) {
    const U16 p = rRoute(CR).anWaypoint[i];
    EXPECT_TRUE(rWp(p).bWpNotShared);
    EXPECT_TRUE(bSameFields(rWp(p), rWp(i == 0 ? P1 : P2)));
  }

  const U16 CSub = u16Member(C, "Sub");
  ASSERT_NE(CSub, NAV_NO_ID);
  EXPECT_NE(CSub, Sub);
  EXPECT_TRUE(NAVDB_pHeader(CSub)->bWpNotShared);
  EXPECT_EQ(NAVDB_pHeader(CSub)->u16ParentIndex, C);
  EXPECT_EQ(NAVDB_msMembers(CSub), (std::multiset<U16>{T, K, EV})) << "track and Wakeline shared, V's twin reused";

  EXPECT_EQ(NAVDB_msMembers(S), msS) << "the source is untouched";
  EXPECT_EQ(NAVDB_msMembers(Sub), msSub);
  const NAVDB_TREE t = NAVDB_sTree(m_u16Root);
  EXPECT_EQ(t.nRepeated, 0u);
  EXPECT_FALSE(t.bLooped);
}

// A shared group moved into a locked group goes as a locked copy; the old
// link leaves the root.
TEST_F(ManagerCopy, GroupMovedIntoOtherStateLeavesItsOldDirectory) {
  const U16 S = u16Group("S", m_u16Root);
  const U16 W = u16Waypoint("W");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(S, W));
  const U16 L = u16Group("L", m_u16Root, TRUE);
  vBrowse(m_u16Root, S);
  T_NAV_GROUP_vMoveGroup(0);
  ASSERT_TRUE(T_NAV_GROUP_bFillList(L));
  T_NAV_GROUP_vPasteSelectedItems();
  const std::multiset<U16> msRoot = NAVDB_msMembers(m_u16Root);
  EXPECT_EQ(msRoot.count(S), 0u);
  EXPECT_EQ(msRoot.count(L), 1u);
  const U16 C = u16Member(L, "S");
  ASSERT_NE(C, NAV_NO_ID);
  EXPECT_TRUE(NAVDB_pHeader(C)->bWpNotShared);
  const U16 CW = u16Member(C, "W");
  ASSERT_NE(CW, NAV_NO_ID);
  EXPECT_TRUE(rWp(CW).bWpNotShared);
}

}  // namespace
