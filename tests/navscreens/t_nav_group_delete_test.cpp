// Deletes of the manager read back through the database's records and the
// tests' own tree reader: every link to an item removed from nested groups
// and routes (and the walk ended in looping trees), the checks and
// questions of the Delete entries, the "Yes" actions, and the delete of
// search results with the list left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "generated/g_tasks.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "generated/keys/g_keys_navdb.h"
#include "manager_fixture.h"
#include "navdb/t_nav_twr_track.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_route.h"
#include "nav/u_nav_track.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "autopilot/u_pivora_standin.h"
#include "nav/t_nav_notice.h"
#include "nav/t_nav_pivora.h"
#include "navscreens/t_nav_group_delete.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_keys.h"
#include "navscreens/t_nav_group_multi.h"
#include "navscreens/t_nav_group_select.h"
#include "test_settings.h"
#include "navscreens/t_nav_group_search.h"
#include "runtime/l_mutex.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

class ManagerDelete : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    T_NAV_GROUP_vSetMaxShowItems(32);
    T_NAV_CONF_vReset(0xFFFFFFFF);
    T_NAV_ALARM_vReset();
    *T_NAV_pGetCurrentRoute() = ROUTE{};
    (void)sClicks();
  }
  void TearDown() override {
    *T_NAV_pGetCurrentRoute() = ROUTE{};
    T_NAV_CONF_vReset(0xFFFFFFFF);
    ManagerTest::TearDown();
  }

 public:
  static std::vector<U16> vPoints(U16 u16Route) {
    const ROUTE* p = T_NAV_GROUP_pRoute(u16Route);
    return p == nullptr ? std::vector<U16>{} : std::vector<U16>(p->anWaypoint, p->anWaypoint + p->nCount);
  }
  // The questions asked since the last look.
  static std::vector<std::string> vAsked() {
    const char* apc[8] = {};
    const U32 n = T_NAV_CONF_u32Queued(apc, 8);
    std::vector<std::string> v(apc, apc + n);
    T_NAV_CONF_vReset(0xFFFFFFFF);
    return v;
  }
  // The waypoint is the one the navigation core heads for.
  static void vNavigateTo(U16 id) {
    ROUTE* p = T_NAV_pGetCurrentRoute();
    p->nCount = 1;
    p->anWaypoint[0] = id;
  }
  static void vLink(U16 g, U16 id) { ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, id)); }
  static bool bAnywhere(const NAVDB_TREE& t, U16 id) {
    for (const auto& [g, members] : t.mGroups) {
      if (members.count(id) != 0) return true;
    }
    return false;
  }
};

TEST_F(ManagerDelete, AllInstancesGoneFromNestedGroupsAndRoutes) {
  const U16 A = u16Group("A", m_u16Root), B = u16Group("B", A), C = u16Group("C", B);
  const U16 x = u16Waypoint("X"), a = u16Waypoint("a"), b = u16Waypoint("b"), c = u16Waypoint("c");
  for (U16 g : {m_u16Root, A, B, C}) vLink(g, x);
  vLink(A, a);
  vLink(C, c);
  const U16 r1 = u16Route("R1", {a, x, x, b}), r2 = u16Route("R2", {x, c, x});
  vLink(B, r1);
  vLink(m_u16Root, r2);

  // Ids of the wrong kind change nothing.
  const NAVDB_TREE tBefore = NAVDB_sTree(m_u16Root);
  for (auto [g, item] : std::vector<std::pair<U16, U16>>{{m_u16Root, A}, {x, x}, {r1, x}, {NAV_NO_ID, x}, {m_u16Root, NAV_NO_ID}}) {
    T_NAV_GROUP_vDeleteAllInstancesFromGroup(g, item);
    EXPECT_EQ(NAVDB_sTree(m_u16Root).mGroups, tBefore.mGroups) << g << " " << item;
    EXPECT_EQ(vPoints(r1), (std::vector<U16>{a, x, x, b}));
  }

  T_NAV_GROUP_vDeleteAllInstancesFromGroup(m_u16Root, x);
  const NAVDB_TREE t = NAVDB_sTree(m_u16Root);
  EXPECT_FALSE(bAnywhere(t, x));
  EXPECT_EQ(t.mGroups.at(A), (std::multiset<U16>{B, a}));
  EXPECT_EQ(t.mGroups.at(B), (std::multiset<U16>{C, r1}));
  EXPECT_EQ(t.mGroups.at(C), (std::multiset<U16>{c}));
  EXPECT_EQ(vPoints(r1), (std::vector<U16>{a, b})) << "both neighbouring positions";
  EXPECT_EQ(vPoints(r2), (std::vector<U16>{c}));
  EXPECT_NE(T_NAV_GROUP_pWaypoint(x), nullptr) << "the record stays for the caller";
}

TEST_F(ManagerDelete, AllInstancesEndsInLoopingTrees) {
  const U16 A = u16Group("A", m_u16Root), B = u16Group("B", A), D = u16Group("D", m_u16Root);
  const U16 x = u16Waypoint("X"), y = u16Waypoint("Y");
  for (U16 g : {A, B, D}) vLink(g, x);
  vLink(D, y);
  vPoke(B, A);  // B holds its own parent
  // D's only body names itself as the next.
  const U16 u16Body = NAVDB_sGroup(D).vBodies.at(0);
  reinterpret_cast<GROUP_BODY*>(&s_Waypoint[0][T_NAV_TWR_u32GroupSlot(u16Body)])->u16NextIndex = u16Body;

  T_NAV_GROUP_vDeleteAllInstancesFromGroup(m_u16Root, x);
  for (U16 g : {A, B}) EXPECT_EQ(NAVDB_msMembers(g).count(x), 0u) << g;
  EXPECT_EQ(NAVDB_msMembers(B).count(A), 1u);
  // The store will not write the looping body back, though the removal
  // reports success: the retries end all the same and the body is as it was.
  EXPECT_EQ(NAVDB_msMembers(D).count(x), 1u);
  EXPECT_EQ(NAVDB_msMembers(D).count(y), 1u);
}

TEST_F(ManagerDelete, AWaypointRemovedFromTheStoreLeavesTheTree) {
  const U16 g = u16Group("G", m_u16Root), w = u16Waypoint("W"), v = u16Waypoint("V");
  vLink(m_u16Root, w);
  vLink(g, w);
  vLink(g, v);
  const U16 r = u16Route("R", {v, w, v});
  vLink(g, r);
  T_NAV_vRemoveWaypoint(w, FALSE);
  EXPECT_FALSE(bAnywhere(NAVDB_sTree(m_u16Root), w));
  EXPECT_EQ(vPoints(r), (std::vector<U16>{v, v}));
  EXPECT_EQ(NAVDB_msMembers(g).count(v), 1u);
}

TEST_F(ManagerDelete, WaypointEntriesCheckTheNavigatedRoute) {
  const U16 w = u16Waypoint("W"), g = u16Group("G", m_u16Root);
  vLink(m_u16Root, w);
  vLink(g, w);
  const U16 r = u16Route("R", {w});
  vLink(m_u16Root, r);
  struct CASE {
    const char* pcWhat;
    void (*pfEntry)(U32);
    U16 u16Row;
    bool bNavigated;
    std::vector<std::string> vAsked;
    const char* pcClicks;
    bool bError;
  } const aCases[] = {
      {"selected, navigated", T_NAV_GROUP_vDeleteWaypointEX, w, true, {}, "-", true},
      {"all, navigated", T_NAV_GROUP_vDeleteAllInstancesWaypoint, w, true, {}, "-", true},
      {"selected", T_NAV_GROUP_vDeleteWaypointEX, w, false, {"Delete Waypoint?"}, "", false},
      {"all", T_NAV_GROUP_vDeleteAllInstancesWaypoint, w, false, {"Delete All Waypoint Instances?"}, "+", false},
      {"all on a route row", T_NAV_GROUP_vDeleteAllInstancesWaypoint, r, false, {}, "", false},
      {"all routes on a waypoint row", T_NAV_GROUP_vDeleteAllInstancesRoute, w, false, {}, "", false},
      {"all routes", T_NAV_GROUP_vDeleteAllInstancesRoute, r, false, {"Delete All Route Instances ?"}, "+", false},
      {"route selected", T_NAV_GROUP_vDeleteRouteEX, r, false, {"Delete Route?"}, "", false},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    T_NAV_ALARM_vReset();
    *T_NAV_pGetCurrentRoute() = ROUTE{};
    if (c.bNavigated) vNavigateTo(w);
    vBrowseAt(m_u16Root, c.u16Row);
    c.pfEntry(0);
    EXPECT_EQ(vAsked(), c.vAsked);
    EXPECT_EQ(sClicks(), c.pcClicks);
    EXPECT_EQ(T_NAV_pLastError(), c.bError ? &NAV_TEXT::Waypoint_Used_In_Route : nullptr);
  }
  // "Yes" to all instances: gone from both groups and the route.
  *T_NAV_pGetCurrentRoute() = ROUTE{};
  vBrowseAt(m_u16Root, w);
  T_NAV_GROUP_vDeleteAllInstancesWaypoint(0);
  (void)vAsked();
  T_NAV_GROUP_vNavConfYes();
  EXPECT_FALSE(bAnywhere(NAVDB_sTree(m_u16Root), w));
  EXPECT_TRUE(vPoints(r).empty() || T_NAV_GROUP_pRoute(r) == nullptr);
  const std::vector<U16> vShown = vList();
  EXPECT_EQ(std::count(vShown.begin(), vShown.end(), w), 0) << "the directory is read again";
}

TEST_F(ManagerDelete, YesActionsUnlinkFromTheDirectoryShown) {
  struct CASE {
    const char* pcWhat;
    void (*pfEntry)(U32);
    NAV_GROUP_ITEM_KIND eKind;
    bool bInUse;
  } const aCases[] = {
      {"waypoint", T_NAV_GROUP_vDeleteWaypointEX, NAV_ITEM_WAYPOINT, false},
      {"route", T_NAV_GROUP_vDeleteRouteEX, NAV_ITEM_ROUTE, false},
      {"route in use", T_NAV_GROUP_vDeleteRouteEX, NAV_ITEM_ROUTE, true},
      {"track", T_NAV_GROUP_vDeleteTrackEX, NAV_ITEM_TRACK, false},
      {"Wakeline", T_NAV_GROUP_vDeleteWakelineEX, NAV_ITEM_WAKELINE, false},
      {"group", T_NAV_GROUP_vDeleteGroupEX, NAV_ITEM_GROUP, false},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    const U16 dir = u16Group(std::string("D") + c.pcWhat, m_u16Root);
    const U16 w = u16Waypoint("W");
    U16 id = NAV_NO_ID;
    switch (c.eKind) {
      case NAV_ITEM_WAYPOINT: id = w; break;
      case NAV_ITEM_ROUTE: id = u16Route("R", {w}); break;
      case NAV_ITEM_TRACK: id = u16Track(2, "T"); break;
      case NAV_ITEM_WAKELINE: id = u16Wakeline(3, "K"); break;
      default: id = u16Group("Sub", dir); break;
    }
    if (c.eKind != NAV_ITEM_GROUP) vLink(dir, id);
    vLink(m_u16Root, id);  // a second place, which keeps its link
    *T_NAV_pGetCurrentRoute() = ROUTE{};
    if (c.bInUse) vNavigateTo(w);
    T_NAV_ALARM_vReset();
    vBrowseAt(dir, id);
    c.pfEntry(0);
    EXPECT_EQ(vAsked().size(), 1u);
    T_NAV_GROUP_vNavConfYes();
    EXPECT_EQ(NAVDB_msMembers(dir).count(id), c.bInUse ? 1u : 0u);
    const std::vector<U16> vShown = vList();
    EXPECT_EQ(std::count(vShown.begin(), vShown.end(), id), c.bInUse ? 1 : 0);
    EXPECT_EQ(NAVDB_msMembers(m_u16Root).count(id), 1u);
    EXPECT_EQ(sClicks(), c.bInUse ? "-" : "");
    EXPECT_EQ(T_NAV_pLastNote(), c.bInUse ? &T_NAV_GROUP_PHRASES::Route_Del_Canceled_By_Nav : nullptr);
    (void)T_NAV_GROUP_DATA_bRemoveLink(m_u16Root, id);
  }
}

TEST_F(ManagerDelete, WaypointInARouteDirectoryLeavesTheRoute) {
  const U16 a = u16Waypoint("A"), b = u16Waypoint("B");
  const U16 r = u16Route("R", {a, b});
  vLink(m_u16Root, r);
  vBrowseAt(r, b);
  T_NAV_GROUP_vDeleteWaypointEX(0);
  T_NAV_GROUP_vNavConfYes();
  EXPECT_EQ(vPoints(r), (std::vector<U16>{a}));
  EXPECT_EQ(vList(), (std::vector<U16>{a}));
}

TEST_F(ManagerDelete, DeletingTheDefaultGroupsParentMakesTheRootDefault) {
  const U16 outer = u16Group("Outer", m_u16Root), inner = u16Group("Inner", outer);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bSetDefaultGroup(inner));
  vBrowseAt(m_u16Root, outer);
  T_NAV_GROUP_vDeleteGroupEX(0);
  T_NAV_GROUP_vNavConfYes();
  EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), m_u16Root);
  EXPECT_EQ(NAVDB_msMembers(m_u16Root).count(outer), 0u);
  char ac[NAV_GROUP_NOTE_TEXT] = "";
  EXPECT_TRUE(T_NAV_GROUP_bGetNote(ac, sizeof ac, nullptr));
  EXPECT_STREQ(ac, "The default group will be deleted and reset to Home.");
}

// The multi-select delete: marks made with the select key in several
// directories, the question, then "Yes". Refused while navigation uses a
// marked item; otherwise every marked link goes and the tree is collected.
TEST_F(ManagerDelete, SelectedItemsAfterConfirmation) {
  enum USE { FREE, NAV_ROUTE_POINT, ACTIVE_ROUTE, ROUTE_POINT_NAV_STOPPED, FOLLOWED_WAKELINE, DEFAULT_INSIDE, REPORTED };
  struct CASE {
    const char* pcWhat;
    USE eUse;
    bool bRefused;
  } const aCases[] = {
      {"free items", FREE, false},
      {"a waypoint of the navigated route", NAV_ROUTE_POINT, true},
      {"an active route", ACTIVE_ROUTE, true},
      {"a route point with navigation stopped", ROUTE_POINT_NAV_STOPPED, false},
      {"the followed Wakeline", FOLLOWED_WAKELINE, true},
      {"a group holding the default group", DEFAULT_INSIDE, false},
      {"the autopilot hears of the deletes", REPORTED, false},
  };
  T_NAV_NOTICE_vSetPauseMs(0);  // the busy notice shows without its pause
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    T_NAV_GROUP_vTestReset();
    T_NAV_GROUP_vSetMaxShowItems(32);
    T_NAV_ALARM_vReset();
    T_NAV_PIVORA_vTestReset();
    U_PIVORA_vStandInResetNavCalls();
    *T_NAV_pGetCurrentRoute() = ROUTE{};
    test_settings::Set(KEY_INIP, 0);
    (void)H_DATABASE_bUpdateEverythingBoolean(KEY_KVUF, c.eUse == REPORTED ? TRUE : FALSE, P_NORMAL, D_UNKNOWN,
                                              nullptr, DB_NEVER_TIMES_OUT);
    // Root: group A (a waypoint only there, one also in the root, a route,
    // a Wakeline, group B with the default group C inside).
    const U16 A = u16Group("A", m_u16Root), B = u16Group("B", A), C = u16Group("C", B);
    const U16 only = u16Waypoint("ONLY"), both = u16Waypoint("BOTH"), stop = u16Waypoint("STOP");
    const U16 r = u16Route("R", {stop}), k = u16Wakeline(4, "K");
    for (U16 id : {only, both, r, k}) vLink(A, id);
    vLink(m_u16Root, both);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bSetDefaultGroup(C));
    WAKELINE tFollowed = *T_NAV_pGetWakeline(4);
    switch (c.eUse) {
      case NAV_ROUTE_POINT: test_settings::Set(KEY_INIP, 1); [[fallthrough]];
      case ROUTE_POINT_NAV_STOPPED: vNavigateTo(only); break;
      case ACTIVE_ROUTE:
        test_settings::Set(KEY_INIP, 1);
        vNavigateTo(stop);
        break;
      case FOLLOWED_WAKELINE:
        T_PIVORA_vStandInSetReach(T_PIVORA_REACH_STANDIN{FALSE, TRUE, FALSE});
        T_NAV_PIVORA_psNavWklnData()->pWakeline = &tFollowed;
        T_NAV_PIVORA_psNavWklnData()->eWklnType = WAKELINE_TYPE_REGULAR;
        break;
      default: break;
    }
    // Marks: the root's copy of BOTH, then A's waypoint, route, Wakeline
    // (and group B when the default group is in play).
    vBrowseAt(m_u16Root, both);
    T_NAV_GROUP_vSelectMultipleAndDelete(0);
    vBrowseAt(m_u16Root, both);
    T_NAV_GROUP_rState().s_GroupMgrMode = MODE_MULTI_SELECT;
    T_NAV_GROUP_vSelectItem(0);
    std::vector<U16> vMarks = {only, r, k};
    if (c.eUse == DEFAULT_INSIDE) vMarks.push_back(B);
    for (U16 id : vMarks) {
      vBrowseAt(A, id);
      T_NAV_GROUP_rState().s_GroupMgrMode = MODE_MULTI_SELECT;
      T_NAV_GROUP_vSelectItem(0);
    }
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    ASSERT_EQ(s.s_u16SelectedCount, vMarks.size() + 1);
    (void)sClicks();
    (void)vPosted();
    vCaptureNotes();

    T_NAV_GROUP_vMultiSelectDone();
    EXPECT_EQ(vAsked(), std::vector<std::string>{"Confirm deletion"});
    EXPECT_EQ(s.s_GroupMultiSelectMode, GROUP_MULTI_SELECT_INVALID) << "cleared while asked";
    (void)sClicks();
    T_NAV_GROUP_vNavConfYes();

    const std::multiset<U16> msA = NAVDB_msMembers(A);
    if (c.bRefused) {
      EXPECT_EQ(msA, (std::multiset<U16>{B, only, both, r, k})) << "nothing deleted";
      EXPECT_EQ(NAVDB_msMembers(m_u16Root).count(both), 1u);
      EXPECT_EQ(vPosted(), std::vector<std::string>{"Some of the selected data is in use and cannot be deleted"});
      EXPECT_EQ(sClicks(), "-");
      EXPECT_EQ(s.s_u16SelectedCount, vMarks.size() + 1) << "the marks stay";
      EXPECT_EQ(s.s_GroupMultiSelectMode, GROUP_MULTI_SELECT_DELETE);
      EXPECT_EQ(s.s_FuncPtr_MultiSelectDone, T_NAV_GROUP_vDeleteSelectedConfirm);
      EXPECT_EQ(s.s_GroupMgrMode, MODE_MULTI_SELECT);
    } else {
      std::multiset<U16> msLeft{B, both};
      if (c.eUse == DEFAULT_INSIDE) msLeft.erase(B);
      EXPECT_EQ(msA, msLeft) << "each mark left the directory it was marked in";
      EXPECT_EQ(NAVDB_msMembers(m_u16Root).count(both), 0u);
      EXPECT_FALSE(T_NAV_GROUP_bItemExists(r)) << "collected";
      if (c.eUse == REPORTED) {
        EXPECT_EQ(U_PIVORA_sStandInNavCalls().u32DeleteLists, 1u);
        EXPECT_EQ(U_PIVORA_sStandInNavCalls().u32WaypointsListed, 2u) << "ONLY and the route's STOP";
        EXPECT_EQ(U_PIVORA_sStandInNavCalls().u32WakelinesListed, 1u);
      } else {
        EXPECT_FALSE(T_NAV_GROUP_bItemExists(only)) << "collected";
        EXPECT_FALSE(T_NAV_GROUP_bItemExists(stop)) << "with the route";
        EXPECT_FALSE(T_NAV_GROUP_bItemExists(k)) << "collected";
        EXPECT_EQ(U_PIVORA_sStandInNavCalls().u32DeleteLists, 0u);
      }
      EXPECT_NE(T_NAV_GROUP_pWaypoint(both), nullptr) << "still linked in A";
      EXPECT_EQ(s.s_GroupMgrMode, MODE_BROWSE);
      EXPECT_EQ(s.s_u16SelectedCount, 0);
      EXPECT_EQ(s.s_InputState, STATE_ITEM_LIST);
      EXPECT_STREQ(s.s_strLowSelectionBarText, "Options");
      const std::vector<U16> vShown = vList();
      EXPECT_EQ(std::multiset<U16>(vShown.begin(), vShown.end()), msLeft) << "A, the directory shown, read again";
      if (c.eUse == DEFAULT_INSIDE) {
        EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), m_u16Root);
        EXPECT_EQ(T_NAV_GROUP_pGroupHeader(C), nullptr);
        char ac[NAV_GROUP_NOTE_TEXT] = "";
        EXPECT_TRUE(T_NAV_GROUP_bGetNote(ac, sizeof ac, nullptr));
        EXPECT_STREQ(ac, "The default group will be deleted and reset to Home.");
      } else {
        EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), C);
      }
    }
    // The next case starts from an empty root.
    for (U16 id : {A, both}) (void)T_NAV_GROUP_DATA_bRemoveLink(m_u16Root, id);
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(m_u16Root);
    T_NAV_PIVORA_psNavWklnData()->pWakeline = nullptr;
    T_PIVORA_vStandInSetReach(T_PIVORA_REACH_STANDIN{});
    (void)H_DATABASE_bUpdateEverythingBoolean(KEY_KVUF, FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
    test_settings::Set(KEY_INIP, 0);
  }
}

// The deletes one by one: each case deletes in its own tree and checks
// what stays, what goes and where the manager ends.
TEST_F(ManagerDelete, DeletesAsATable) {
  enum KIND { FROM_ROUTE, ALL_THREE_GROUPS, GROUP_HOLDING_DEFAULT, SELECTION_IN_ACTIVE_ROUTE, TRACK_LINK };
  struct CASE {
    const char* pcWhat;
    KIND e;
  } const aCases[] = {
      {"a waypoint deleted from a route only", FROM_ROUTE},
      {"all instances over three groups", ALL_THREE_GROUPS},
      {"the group holding the default group", GROUP_HOLDING_DEFAULT},
      {"a selection with a waypoint of the active route", SELECTION_IN_ACTIVE_ROUTE},
      {"a track's link from the options' Delete", TRACK_LINK},
  };
  T_NAV_NOTICE_vSetPauseMs(0);
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    T_NAV_GROUP_vTestReset();
    T_NAV_GROUP_vSetMaxShowItems(32);
    T_NAV_ALARM_vReset();
    *T_NAV_pGetCurrentRoute() = ROUTE{};
    test_settings::Set(KEY_INIP, 0);
    (void)sClicks();
    const U16 G1 = u16Group("G1", m_u16Root), G2 = u16Group("G2", m_u16Root), G3 = u16Group("G3", G1);
    const U16 w = u16Waypoint("W"), v = u16Waypoint("V");
    const U16 r = u16Route("R", {v, w, v});
    for (U16 g : {G1, G2, G3}) vLink(g, w);
    vLink(m_u16Root, r);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    switch (c.e) {
      case FROM_ROUTE: {
        vBrowseAt(r, w);
        T_NAV_GROUP_vDeleteWaypointEX(0);
        T_NAV_GROUP_vNavConfYes();
        EXPECT_EQ(vPoints(r), (std::vector<U16>{v, v}));
        for (U16 g : {G1, G2, G3}) EXPECT_EQ(NAVDB_msMembers(g).count(w), 1u) << "still in group " << g;
        EXPECT_NE(T_NAV_GROUP_pWaypoint(w), nullptr);
        EXPECT_EQ(vList(), (std::vector<U16>{v, v})) << "the route shown again";
        EXPECT_EQ(s.s_u16HighlightIndex, 0) << "from its first row";
        break;
      }
      case ALL_THREE_GROUPS: {
        vBrowseAt(G2, w);
        T_NAV_GROUP_vDeleteAllInstancesWaypoint(0);
        T_NAV_GROUP_vNavConfYes();
        for (U16 g : {G1, G2, G3}) EXPECT_EQ(NAVDB_msMembers(g).count(w), 0u) << g;
        EXPECT_EQ(vPoints(r), (std::vector<U16>{v, v})) << "the route's place too";
        EXPECT_EQ(T_NAV_GROUP_pWaypoint(w), nullptr) << "the waypoint itself";
        EXPECT_TRUE(vList().empty());
        break;
      }
      case GROUP_HOLDING_DEFAULT: {
        ASSERT_TRUE(T_NAV_GROUP_DATA_bSetDefaultGroup(G3));
        vBrowseAt(m_u16Root, G1);
        T_NAV_GROUP_vDeleteGroupEX(0);
        T_NAV_GROUP_vNavConfYes();
        EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), m_u16Root);
        EXPECT_EQ(test_settings::Get(KEY_SNDG), m_u16Root) << "stored";
        EXPECT_EQ(T_NAV_GROUP_pGroupHeader(G1), nullptr);
        EXPECT_EQ(T_NAV_GROUP_pGroupHeader(G3), nullptr);
        EXPECT_EQ(NAVDB_msMembers(G2).count(w), 1u);
        char ac[NAV_GROUP_NOTE_TEXT] = "";
        EXPECT_TRUE(T_NAV_GROUP_bGetNote(ac, sizeof ac, nullptr));
        EXPECT_STREQ(ac, "The default group will be deleted and reset to Home.");
        EXPECT_EQ(s.s_GroupMgrMode, MODE_BROWSE);
        EXPECT_STREQ(s.s_strInstructionText, "Default Group: Home");
        break;
      }
      case SELECTION_IN_ACTIVE_ROUTE: {
        test_settings::Set(KEY_INIP, 1);
        vNavigateTo(w);
        vBrowseAt(G2, w);
        T_NAV_GROUP_vSelectMultipleAndDelete(0);
        vBrowseAt(G2, w);
        s.s_GroupMgrMode = MODE_MULTI_SELECT;
        T_NAV_GROUP_vSelectItem(0);
        vBrowseAt(m_u16Root, G1);
        s.s_GroupMgrMode = MODE_MULTI_SELECT;
        T_NAV_GROUP_vSelectItem(0);
        ASSERT_EQ(s.s_u16SelectedCount, 2u);
        T_NAV_GROUP_vMultiSelectDone();
        (void)vAsked();
        (void)sClicks();
        T_NAV_GROUP_vNavConfYes();
        EXPECT_EQ(NAVDB_msMembers(G2).count(w), 1u) << "nothing deleted";
        EXPECT_EQ(NAVDB_msMembers(m_u16Root).count(G1), 1u);
        EXPECT_EQ(sClicks(), "-");
        EXPECT_EQ(s.s_u16SelectedCount, 2u) << "the selection kept";
        EXPECT_EQ(s.s_GroupMgrMode, MODE_MULTI_SELECT);
        EXPECT_EQ(s.s_GroupMultiSelectMode, GROUP_MULTI_SELECT_DELETE);
        break;
      }
      case TRACK_LINK: {
        static TRACK s_track;
        std::memset(static_cast<void*>(&s_track), 0, sizeof s_track);
        for (S32 x : {0, 10, 20}) U_NAV_vAddTrackPoint(&s_track, POINT{x, 1000}, 0, FALSE);
        const U16 n = T_NAV_nAddTrack(&s_track, 1650000000u, "T", FALSE);
        ASSERT_NE(n, NAV_NO_ID);
        const U16 t = T_NAV_TWR_u16MakeTrackId(T_NAV_GROUP_DATA_u16Getu7UnitID(), n);
        vLink(G2, t);
        ASSERT_TRUE(std::filesystem::exists(sFile(NAV_DIR_TRACKS, n)));
        vBrowseAt(G2, t);
        s.s_GroupMgrMode = MODE_MULTI_SELECT;
        T_NAV_GROUP_vSelectItem(0);
        T_NAV_GROUP_vDeleteSelectedItems(0);
        EXPECT_EQ(NAVDB_msMembers(G2).count(t), 0u) << "the link goes";
        EXPECT_TRUE(T_NAV_GROUP_bItemExists(t)) << "the track stays until the manager closes";
        EXPECT_TRUE(std::filesystem::exists(sFile(NAV_DIR_TRACKS, n)));
        EXPECT_EQ(s.s_GroupMgrMode, MODE_BROWSE);
        T_NAV_GROUP_vExitMainWindow();
        EXPECT_FALSE(T_NAV_GROUP_bItemExists(t)) << "the track goes at exit";
        EXPECT_FALSE(std::filesystem::exists(sFile(NAV_DIR_TRACKS, n))) << "its file at exit";
        break;
      }
    }
    for (U16 m : NAVDB_sGroup(m_u16Root).vMembers) (void)T_NAV_GROUP_DATA_bRemoveLink(m_u16Root, m);
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(m_u16Root);
    *T_NAV_pGetCurrentRoute() = ROUTE{};
    test_settings::Set(KEY_INIP, 0);
  }
}

// Route edit "Delete": the highlighted waypoint's first place leaves the
// route, which is entered again with the same row lit (the last row when
// the last point went).
TEST_F(ManagerDelete, RouteEditDeleteKeepsTheRow) {
  const U16 a = u16Waypoint("A"), b = u16Waypoint("B"), c = u16Waypoint("C");
  struct CASE {
    const char* pcWhat;
    U16 u16Row;
    std::vector<U16> vLeft;
    U16 u16Lit;
  } const aCases[] = {
      {"a middle point", 2, {a, b, b}, 2},
      {"the first point", 0, {b, c, b}, 0},
      {"the last row: the point's first place goes, the last row is lit", 3, {a, c, b}, 2},
  };
  for (const CASE& k : aCases) {
    SCOPED_TRACE(k.pcWhat);
    const U16 r = u16Route("R", {a, b, c, b});
    vLink(m_u16Root, r);
    vBrowseAt(r, NAV_NO_ID);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    s.s_GroupMgrMode = MODE_EDIT_ROUTE;
    s.s_u16HighlightIndex = k.u16Row;
    T_NAV_GROUP_vRouteEditDelete(0);
    EXPECT_EQ(vPoints(r), k.vLeft);
    EXPECT_EQ(vList(), k.vLeft);
    EXPECT_EQ(s.s_u16HighlightIndex, k.u16Lit);
    (void)T_NAV_GROUP_DATA_bRemoveLink(m_u16Root, r);
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(m_u16Root);
  }
}

// "Yes" to removing an item from the group being edited: the link goes,
// the undo list keeps it marked as a removal, the list is read again.
TEST_F(ManagerDelete, RemovalFromTheEditedGroupIsKeptForUndo) {
  const U16 g = u16Group("G", m_u16Root), a = u16Waypoint("A"), b = u16Waypoint("B");
  vLink(g, a);
  vLink(g, b);
  vLink(m_u16Root, a);
  vBrowseAt(g, b);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  s.s_GroupMgrMode = MODE_EDIT_GROUP;
  s.s_u16CurrentEditGroupID = g;
  s.s_u32GroupEditUndoListCount = 0;
  ASSERT_TRUE(T_NAV_GROUP_bNoteGroupEditUndo(a));  // an add made before
  T_NAV_GROUP_vRemoveItemConfirm();
  EXPECT_EQ(NAVDB_msMembers(g), std::multiset<U16>{a});
  ASSERT_EQ(s.s_u32GroupEditUndoListCount, 2u);
  EXPECT_EQ(T_NAV_GROUP_pu32GroupEditUndoList()[1], NAV_GROUP_UNDO_REMOVED | b);
  EXPECT_EQ(T_NAV_GROUP_pWaypoint(b), nullptr) << "linked nowhere: collected";
  EXPECT_EQ(vList(), std::vector<U16>{a});
  // A full undo list: the removal is done, not kept.
  s.s_u32GroupEditUndoListCount = NAV_GROUP_LIST_MAX;
  vBrowseAt(g, a);
  T_NAV_GROUP_vRemoveItemConfirm();
  EXPECT_TRUE(NAVDB_msMembers(g).empty());
  EXPECT_EQ(s.s_u32GroupEditUndoListCount, NAV_GROUP_LIST_MAX);
  EXPECT_NE(T_NAV_GROUP_pWaypoint(a), nullptr) << "still in the root";
}

class ManagerSearchDelete : public ManagerDelete {
 public:
  // Searches names holding the text; the list then highlights result i.
  static void vFind(const char* pcText, U16 i = 0) {
    T_NAV_GROUP_vSearchByName(0);
    auto* w = reinterpret_cast<POPUP_EDIT_WINDOW*>(T_NAV_GROUP_rState().s_pActivePopup);
    ASSERT_NE(w, nullptr);
    std::memset(w->pEditFields[0].value_string, 0, 12);
    std::strncpy(w->pEditFields[0].value_string, pcText, 11);
    ASSERT_TRUE(bPress("dr"));
    vHighlightResult(i);
  }
  static void vHighlightResult(U16 i) {
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    s.s_u16HighlightIndex = i;
    s.s_u16HighLightSearchResultListIndex = i;
  }
  static std::vector<std::pair<U16, U16>> vResults() {
    const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    std::vector<std::pair<U16, U16>> v;
    for (U32 i = 0; i < s.s_u16ListCount; ++i) v.emplace_back(s.s_u16ListIDs[i], s.s_u16CurrentParentID[i]);
    return v;
  }
};

TEST_F(ManagerSearchDelete, RouteCheckOnlyUnderAGroup) {
  const U16 g = u16Group("G", m_u16Root), p = u16Waypoint("Pin");
  vLink(g, p);
  const U16 r = u16Route("Way", {p});
  vLink(m_u16Root, r);
  vNavigateTo(p);
  vFind("pin", 1);
  ASSERT_EQ(vResults(), (std::vector<std::pair<U16, U16>>{{p, g}, {p, r}}));
  (void)sClicks();
  // Under the route: taken out of it without the check.
  T_NAV_GROUP_vSearchDeleteEX(0);
  EXPECT_EQ(vAsked(), std::vector<std::string>{"Confirm deletion"});
  T_NAV_GROUP_vNavConfYes();
  EXPECT_TRUE(vPoints(r).empty() || T_NAV_GROUP_pRoute(r) == nullptr);
  EXPECT_EQ(sClicks(), "+");
  EXPECT_EQ(vResults(), (std::vector<std::pair<U16, U16>>{{p, g}}));
  EXPECT_EQ(T_NAV_GROUP_u16SearchResultCount(), 1);
  // Under a group: refused, yet the result leaves the list.
  vHighlightResult(0);
  T_NAV_GROUP_vSearchDelete();
  EXPECT_EQ(sClicks(), "-");
  EXPECT_EQ(T_NAV_pLastError(), &NAV_TEXT::Waypoint_Used_In_Route);
  EXPECT_EQ(NAVDB_msMembers(g).count(p), 1u);
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  EXPECT_EQ(s.s_u16ListCount, 0);
  EXPECT_EQ(T_NAV_GROUP_u16SearchResultCount(), 0);
  for (U16 id : s.s_u16ShowItemIDs) EXPECT_EQ(id, NAV_NO_ID);
  EXPECT_EQ(s.s_u16CurrentGroupPathDepth, 0);
  EXPECT_EQ(s.s_GroupMgrMode, MODE_SEARCH);
  // Nothing left: the counts stay at 0.
  T_NAV_GROUP_vSearchDelete();
  EXPECT_EQ(s.s_u16ListCount, 0);
  EXPECT_EQ(T_NAV_GROUP_u16SearchResultCount(), 0);
}

TEST_F(ManagerSearchDelete, EachKindAndAVanishedRecord) {
  const U16 g = u16Group("Gx", m_u16Root), w = u16Waypoint("Wx"), gone = u16Waypoint("Vx");
  const U16 r = u16Route("Rx", {w}), t = u16Track(4, "Tx"), k = u16Wakeline(5, "Kx");
  for (U16 id : {w, gone, r, t, k}) vLink(g, id);
  vFind("x");
  (void)sClicks();
  const std::vector<std::pair<U16, U16>> vAll = vResults();
  ASSERT_EQ(vAll.size(), 7u);  // the group, its five items and the route's point
  // The vanished waypoint: only the result goes.
  s_Waypoint[0][T_NAV_TWR_u32IdSlot(gone)].u8Status = WAYPOINT_STATUS_FREE;
  const auto itGone = std::find(vAll.begin(), vAll.end(), std::make_pair(gone, g));
  ASSERT_NE(itGone, vAll.end());
  vHighlightResult(static_cast<U16>(itGone - vAll.begin()));
  const std::multiset<U16> msBefore = NAVDB_msMembers(g);
  T_NAV_GROUP_vSearchDelete();
  EXPECT_EQ(NAVDB_msMembers(g), msBefore);
  EXPECT_EQ(sClicks(), "");
  EXPECT_EQ(vResults().size(), 6u);
  // Every other result in turn, from the bottom of the list.
  for (U16 id : {k, t, r, w}) {
    SCOPED_TRACE(id);
    const auto v = vResults();
    const auto it = std::find(v.begin(), v.end(), std::make_pair(id, g));
    ASSERT_NE(it, v.end());
    vHighlightResult(static_cast<U16>(it - v.begin()));
    T_NAV_GROUP_vSearchDelete();
    EXPECT_EQ(NAVDB_msMembers(g).count(id), 0u);
    EXPECT_EQ(sClicks(), "+");
    EXPECT_EQ(vResults().size(), v.size() - 1);
    EXPECT_EQ(T_NAV_GROUP_rState().s_u16HighlightIndex, 0);
  }
  // The group itself, from the root.
  vHighlightResult(0);
  ASSERT_EQ(vResults().front(), std::make_pair(g, m_u16Root));
  T_NAV_GROUP_vSearchDelete();
  EXPECT_EQ(NAVDB_msMembers(m_u16Root).count(g), 0u);
}

// The link-box task removes waypoints everywhere while the navigation task
// searches: each search sees a tree that holds every result where it was
// found, since both work under the navigation data lock.
TEST_F(ManagerSearchDelete, RemovalFromAnotherTaskWhileSearching) {
  const U16 g = u16Group("G", m_u16Root), h = u16Group("H", g);
  std::vector<U16> vIds;
  for (int i = 0; i < 60; ++i) {
    const U16 w = u16Waypoint("P" + std::to_string(i));
    vIds.push_back(w);
    vLink(i % 2 ? g : h, w);
    vLink(m_u16Root, w);
  }
  vLink(g, u16Route("Run", {vIds[1], vIds[2], vIds[1]}));
  std::atomic<U32> u32Misplaced{0}, u32Searches{0};
  std::promise<void> linkDone, navDone;
  TEST_vRunAsTask(GATEWAYNAVTASK, [&] {
    for (U16 w : vIds) {
      const L_MUTEX_GUARD lock(RES_NAV_DATA);
      T_NAV_GROUP_vDeleteAllInstancesFromGroup(T_NAV_GROUP_DATA_nGetRootGroup(), w);
    }
    linkDone.set_value();
  });
  TEST_vRunAsTask(NAVTASK, [&] {
    SEARCHBYMODE c{};
    c.sName[0] = 'p';
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (U32 i = 0; i < 30 || (i < 2000 && std::chrono::steady_clock::now() < tEnd && u32Searches.load() < 200); ++i) {
      const L_MUTEX_GUARD lock(RES_NAV_DATA);
      T_NAV_GROUP_vSearchData(&c, SEARCHBY_NAME);
      u32Searches.fetch_add(1);
      const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
      for (U32 k = 0; k < s.s_u16ListCount; ++k) {
        const U16 p = s.s_u16CurrentParentID[k], id = s.s_u16ListIDs[k];
        const std::vector<U16> vRoute = vPoints(p);
        const bool bHeld = T_NAV_GROUP_pRoute(p) != nullptr ? std::count(vRoute.begin(), vRoute.end(), id) > 0
                                                            : NAVDB_msMembers(p).count(id) > 0;
        if (!bHeld) u32Misplaced.fetch_add(1);
      }
    }
    navDone.set_value();
  });
  std::future<void> fLink = linkDone.get_future(), fNav = navDone.get_future();
  test_wait::vAwaitEnd(fLink, 60000, "the link-box task's removals");
  test_wait::vAwaitEnd(fNav, 60000, "the navigation task's searches");
  EXPECT_GE(u32Searches.load(), 30u);
  EXPECT_EQ(u32Misplaced.load(), 0u);
  for (U16 w : vIds) EXPECT_FALSE(bAnywhere(NAVDB_sTree(m_u16Root), w));
}

}  // namespace
