// The paste of picked-up items and the bulk actions on marked items: what
// lands in the destination, what leaves the directory an item was picked up
// in, the notes that count them, the link-box hand-overs, and the waits of a
// move, which let the navigation data lock go.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "autopilot/u_pivora_standin.h"
#include "generated/g_mutexes.h"
#include "generated/g_tasks.h"
#include "linkbox/t_gateway_standin.h"
#include "linkbox/t_nav_linkbox_standin.h"
#include "manager_fixture.h"
#include "nav/t_nav_notice.h"
#include "navscreens/t_nav_group_export.h"
#include "navscreens/t_nav_group_multi_pause.h"
#include "navscreens/t_nav_group_paste.h"
#include "navscreens/t_nav_group_select.h"
#include "navscreens/t_nav_group_share.h"
#include "navscreens/t_nav_group_wptset.h"
#include "runtime/l_mutex.h"
#include "runtime/l_task.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

class ManagerPaste : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    T_NAV_GROUP_vSetMaxShowItems(32);
    vCaptureNotes();
    T_NAV_NOTICE_vSetPauseMs(0);
    T_NAV_GROUP_vSetPauseMillis(0, 0);
    T_GATEWAY_NAV_vStandInReset();
    T_GATEWAY_NAV_vStandInSetParticipating(FALSE);
    (void)sClicks();
  }
  void TearDown() override {
    T_GATEWAY_NAV_vStandInSetParticipating(FALSE);
    T_GATEWAY_NAV_vStandInReset();
    ManagerTest::TearDown();
  }

 public:
  // The items picked up (by Duplicate or Move), each from its directory,
  // and the destination shown.
  static void vPickUp(BOOLEAN bCut, const std::vector<std::pair<U16, U16>>& vItems, U16 u16Dest) {
    vBrowseAt(u16Dest, NAV_NO_ID);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    s.s_u16ParentGroupID = T_NAV_GROUP_eItemKind(u16Dest) == NAV_ITEM_GROUP ? T_NAV_GROUP_u16ParentOf(u16Dest)
                                                                          : s.s_u16ParentGroupID;
    T_NAV_GROUP_vClearSelection();
    for (const auto& [id, parent] : vItems) {
      s.s_u16SelectedIDs[s.s_u16SelectedCount] = id;
      s.s_u16SelectedIDParents[s.s_u16SelectedCount] = parent;
      ++s.s_u16SelectedCount;
    }
    s.s_bCutSelectedItems = bCut;
    s.s_GroupMgrMode = MODE_PASTE;
  }
  static void vLink(U16 g, U16 id) { ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, id)); }
  static bool bIn(U16 g, U16 id) { return NAVDB_msMembers(g).count(id) != 0; }
};

// The scene every paste case starts from: in the root a shared group S
// holding A, a locked group L, groups G1 (holding G1a, which holds G1b) and
// G2, shared waypoints W1-W3, a locked waypoint LW and a route R of A.
struct SCENE {
  U16 Root, S, L, G1, G1a, G1b, G2, A, W1, W2, W3, LW, R;
};

struct PASTE_CASE {
  const char* pcWhat;
  bool bCut;
  std::vector<std::pair<U16, U16>> (*pfPicked)(const SCENE&);
  U16 (*pfDest)(const SCENE&);
  std::vector<std::string> vNotes;
  std::function<void(const SCENE&, ManagerPaste&)> check;
};

TEST_F(ManagerPaste, DuplicatesAndMoves) {
  using V = std::vector<std::pair<U16, U16>>;
  const PASTE_CASE aCases[] = {
      {"duplicating two groups and three waypoints", false,
       [](const SCENE& x) { return V{{x.G1, x.Root}, {x.W1, x.S}, {x.G1a, x.G1}, {x.W2, x.S}, {x.W3, x.S}}; },
       [](const SCENE& x) { return x.G2; },
       {"All items except groups will be copied"},
       [](const SCENE& x, ManagerPaste&) {
         EXPECT_EQ(NAVDB_msMembers(x.G2), (std::multiset<U16>{x.W1, x.W2, x.W3})) << "the waypoints, no group";
         EXPECT_TRUE(bIn(x.Root, x.G1));
       }},
      {"duplicating waypoints counts them", false, [](const SCENE& x) { return V{{x.W1, x.S}, {x.W2, x.S}}; },
       [](const SCENE& x) { return x.G2; }, {"Total 2 items copied."},
       [](const SCENE& x, ManagerPaste&) {
         EXPECT_EQ(NAVDB_msMembers(x.G2), (std::multiset<U16>{x.W1, x.W2}));
         EXPECT_TRUE(bIn(x.S, x.W1)) << "a duplicate leaves the source";
       }},
      {"a locked waypoint moved into a shared group", true, [](const SCENE& x) { return V{{x.LW, x.L}}; },
       [](const SCENE& x) { return x.S; }, {"Total 1 items moved."},
       [](const SCENE& x, ManagerPaste&) {
         const U16 m = u16Member(x.S, "LW");
         ASSERT_NE(m, NAV_NO_ID);
         EXPECT_NE(m, x.LW);
         EXPECT_FALSE(rWp(m).bWpNotShared) << "a shared copy";
         EXPECT_FALSE(bIn(x.L, x.LW)) << "unlinked where it was picked up";
         EXPECT_EQ(T_NAV_GROUP_pWaypoint(x.LW), nullptr) << "the old record collected";
       }},
      {"a locked waypoint moved where an equal shared one exists", true,
       [](const SCENE& x) { return V{{x.LW, x.L}}; }, [](const SCENE& x) { return x.S; }, {"Total 1 items moved."},
       nullptr},  // filled below: needs the twin made first
      {"a group moved into itself", true, [](const SCENE& x) { return V{{x.G1, x.Root}}; },
       [](const SCENE& x) { return x.G1; }, {"The items cannot be moved into the desired directory."},
       [](const SCENE& x, ManagerPaste&) { EXPECT_TRUE(bIn(x.Root, x.G1)); }},
      {"a group moved into a group directly inside it", true,
       [](const SCENE& x) { return V{{x.G1, x.Root}}; }, [](const SCENE& x) { return x.G1a; },
       {"The items cannot be moved into the desired directory."},
       [](const SCENE& x, ManagerPaste&) {
         EXPECT_TRUE(bIn(x.Root, x.G1));
         EXPECT_FALSE(bIn(x.G1a, x.G1));
       }},
      {"a group moved further below itself", true, [](const SCENE& x) { return V{{x.G1, x.Root}}; },
       [](const SCENE& x) { return x.G1b; }, {"Total 0 items moved."},
       [](const SCENE& x, ManagerPaste&) {
         EXPECT_TRUE(bIn(x.Root, x.G1));
         EXPECT_TRUE(NAVDB_msMembers(x.G1b).empty());
         EXPECT_FALSE(NAVDB_sTree(x.Root).bLooped);
       }},
      {"a shared group moved into a locked group", true, [](const SCENE& x) { return V{{x.G2, x.Root}}; },
       [](const SCENE& x) { return x.L; }, {"Total 1 items moved."},
       [](const SCENE& x, ManagerPaste&) {
         const U16 m = u16Member(x.L, "G2");
         ASSERT_NE(m, NAV_NO_ID);
         EXPECT_TRUE(NAVDB_pHeader(m)->bWpNotShared);
         EXPECT_EQ(NAVDB_msMembers(x.L).size(), 2u) << "LW and one copy of G2";
         EXPECT_FALSE(bIn(x.Root, x.G2));
       }},
      {"waypoints and a group moved into a route", true,
       [](const SCENE& x) { return V{{x.W1, x.S}, {x.G2, x.Root}}; }, [](const SCENE& x) { return x.R; },
       {"Total 1 items moved."},
       [](const SCENE& x, ManagerPaste&) {
         const ROUTE* p = T_NAV_GROUP_pRoute(x.R);
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(std::vector<U16>(p->anWaypoint, p->anWaypoint + p->nCount), (std::vector<U16>{x.A, x.W1}));
         EXPECT_FALSE(bIn(x.S, x.W1));
         EXPECT_TRUE(bIn(x.Root, x.G2)) << "a route takes waypoints only";
       }},
      {"nothing picked up", true, [](const SCENE&) { return V{}; }, [](const SCENE& x) { return x.S; },
       {"Total 0 items moved."}, nullptr},
  };
  for (const PASTE_CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    T_NAV_GROUP_vTestReset();
    T_NAV_GROUP_vSetMaxShowItems(32);
    SCENE x{};
    x.Root = m_u16Root;
    x.S = u16Group("S", m_u16Root);
    x.L = u16Group("L", m_u16Root, TRUE);
    x.G1 = u16Group("G1", m_u16Root);
    x.G1a = u16Group("G1a", x.G1);
    x.G1b = u16Group("G1b", x.G1a);
    x.G2 = u16Group("G2", m_u16Root);
    x.A = u16Waypoint("A");
    x.W1 = u16Waypoint("W1");
    x.W2 = u16Waypoint("W2");
    x.W3 = u16Waypoint("W3");
    x.LW = u16Waypoint("LW", TRUE);
    x.R = u16Route("R", {x.A});
    vLink(x.S, x.A);
    for (U16 id : {x.W1, x.W2, x.W3}) vLink(x.S, id);
    vLink(x.L, x.LW);
    vLink(m_u16Root, x.R);
    U16 u16Twin = NAV_NO_ID;
    if (std::string(c.pcWhat).find("equal shared") != std::string::npos) u16Twin = u16EqualWaypoint(x.LW, FALSE);
    (void)vPosted();
    vPickUp(c.bCut ? TRUE : FALSE, c.pfPicked(x), c.pfDest(x));
    T_NAV_GROUP_vPasteSelectedItems();

    EXPECT_EQ(vPosted(), c.vNotes);
    const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    EXPECT_EQ(s.s_GroupMgrMode, MODE_BROWSE);
    EXPECT_EQ(s.s_u16SelectedCount, 0u);
    EXPECT_EQ(s.s_InputState, s.s_u16ShowItemsCount > 0 ? STATE_ITEM_LIST : STATE_OPTIONS_MENU) << "empty: the bar";
    EXPECT_EQ(s.s_u16CurrentGroupID, c.pfDest(x)) << "the destination shown, entered again";
    EXPECT_EQ(s.s_u16HighlightIndex, s.s_u16ShowItemsCount > 0 ? 0 : NAV_NO_ID);
    if (c.check) c.check(x, *this);
    if (u16Twin != NAV_NO_ID) {
      EXPECT_EQ(NAVDB_msMembers(x.S).count(u16Twin), 1u) << "the equal shared waypoint is reused";
      EXPECT_EQ(u16Member(x.S, "LW"), u16Twin);
      EXPECT_FALSE(bIn(x.L, x.LW));
    }
    // The next case starts from an empty root.
    for (U16 m : NAVDB_sGroup(m_u16Root).vMembers) (void)T_NAV_GROUP_DATA_bRemoveLink(m_u16Root, m);
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(m_u16Root);
  }
}

// A move waits after each item placed in a group only while this unit takes
// part in the link-box sharing; the waits let go every level of the lock
// that the caller's task holds, and the caller gets its levels back.
TEST_F(ManagerPaste, AMoveWaitsPerItemOnlyWithTheLinkBox) {
  struct CASE {
    const char* pcWhat;
    bool bParticipating;
    bool bIntoRoute;
    U32 u32Waits;
  } const aCases[] = {
      {"without the link box", false, false, 0},
      {"with the link box, into a group", true, false, 3},
      {"with the link box, into a route", true, true, 0},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    const U16 S = u16Group("S", m_u16Root), D = u16Group("D", m_u16Root);
    const U16 a = u16Waypoint("A"), w1 = u16Waypoint("W1"), w2 = u16Waypoint("W2"), w3 = u16Waypoint("W3");
    const U16 r = u16Route("R", {a});
    vLink(m_u16Root, r);
    for (U16 id : {w1, w2, w3}) vLink(S, id);
    T_GATEWAY_NAV_vStandInSetParticipating(c.bParticipating ? TRUE : FALSE);
    const NAV_GROUP_PAUSE_COUNTS before = T_NAV_GROUP_sPauseCounts();
    vPickUp(TRUE, {{w1, S}, {w2, S}, {w3, S}}, c.bIntoRoute ? r : D);
    {
      // The key handling and the confirmation each hold a level.
      const L_MUTEX_GUARD outer(RES_NAV_DATA);
      const L_MUTEX_GUARD inner(RES_NAV_DATA);
      T_NAV_GROUP_vPasteSelectedItems();
      EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_NAV_DATA), L_TASK_GetID(0)) << "held again after the waits";
    }
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_NAV_DATA), 0) << "both levels given back";
    const NAV_GROUP_PAUSE_COUNTS after = T_NAV_GROUP_sPauseCounts();
    EXPECT_EQ(after.u32AfterMovedItem - before.u32AfterMovedItem, c.u32Waits);
    EXPECT_EQ(after.u32HeldDuringPause, 0u) << "no wait with the lock held";
    EXPECT_TRUE(NAVDB_msMembers(S).empty()) << "all three moved";
    for (U16 m : NAVDB_sGroup(m_u16Root).vMembers) (void)T_NAV_GROUP_DATA_bRemoveLink(m_u16Root, m);
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(m_u16Root);
  }
}

// While the navigation task waits in a move, the view task gets the lock
// (it draws the manager under it).
TEST_F(ManagerPaste, TheViewTaskTakesTheLockWhileAMoveWaits) {
  const U16 S = u16Group("S", m_u16Root), D = u16Group("D", m_u16Root), w = u16Waypoint("W");
  vLink(S, w);
  vPickUp(TRUE, {{w, S}}, D);
  T_GATEWAY_NAV_vStandInSetParticipating(TRUE);
  T_NAV_GROUP_vSetPauseMillis(0, 3000);
  std::atomic<bool> bPasted{false}, bTakenWhileWaiting{false};
  std::promise<void> navDone, viewDone;
  TEST_vRunAsTask(NAVTASK, [&] {
    {
      const L_MUTEX_GUARD outer(RES_NAV_DATA);
      const L_MUTEX_GUARD inner(RES_NAV_DATA);
      T_NAV_GROUP_vPasteSelectedItems();
    }
    bPasted = true;
    navDone.set_value();
  });
  TEST_vRunAsTask(VIEWTASK, [&] {
    if (test_wait::WaitFor([] { return T_NAV_GROUP_sPauseCounts().u32AfterMovedItem > 0; }, 20000) &&
        L_MUTEX_LockTime(RES_NAV_DATA, 20000) == lsSUCCESS) {
      bTakenWhileWaiting = !bPasted.load();
      (void)L_MUTEX_Unlock(RES_NAV_DATA);
    }
    viewDone.set_value();
  });
  std::future<void> fNav = navDone.get_future(), fView = viewDone.get_future();
  test_wait::vAwaitEnd(fNav, 60000, "the navigation task's move");
  test_wait::vAwaitEnd(fView, 60000, "the view task's turn at the lock");
  EXPECT_TRUE(bTakenWhileWaiting.load());
  EXPECT_TRUE(bIn(D, w));
}

// The icon of marked items: Set Waypoint Icon and Set Icon leave a
// man-overboard mark its icon; Set Icon gives groups the icon as well. Both
// end in browse mode with the marks gone.
TEST_F(ManagerPaste, IconsOfMarkedItems) {
  struct CASE {
    const char* pcWhat;
    bool bSetIcon;  // the options' Set Icon, else Set Waypoint Icon
  } const aCases[] = {{"Set Waypoint Icon", false}, {"Set Icon", true}};
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    const U16 g = u16Group("G", m_u16Root), a = u16Waypoint("A"), mob = u16Waypoint("MOB", FALSE, WAYPOINT_STATUS_MOB);
    s_Waypoint[0][mob].u8Icon = MOB_ICON;
    const U8 u8GroupIcon = NAVDB_pHeader(g)->u8Icon;
    for (U16 id : {a, mob}) vLink(m_u16Root, id);
    vPickUp(FALSE, {{g, m_u16Root}, {a, m_u16Root}, {mob, m_u16Root}}, m_u16Root);
    T_NAV_GROUP_rState().s_GroupMgrMode = MODE_MULTI_SELECT;
    if (c.bSetIcon) {
      U8 u8Icon = 7;
      T_NAV_GROUP_vDoSetIconOfSelectedItems(&u8Icon, 0);
    } else {
      WAYPOINT_ICON icon{7};
      T_NAV_GROUP_vSaveWaypointIconForMultiSelect(&icon, 0);
    }
    EXPECT_EQ(rWp(a).u8Icon, 7);
    EXPECT_EQ(rWp(mob).u8Icon, MOB_ICON) << "the man-overboard mark keeps its icon";
    EXPECT_EQ(NAVDB_pHeader(g)->u8Icon, c.bSetIcon ? 7 : u8GroupIcon);
    EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_BROWSE);
    EXPECT_EQ(T_NAV_GROUP_rState().s_u16SelectedCount, 0u);
    for (U16 m : NAVDB_sGroup(m_u16Root).vMembers) (void)T_NAV_GROUP_DATA_bRemoveLink(m_u16Root, m);
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(m_u16Root);
  }
}

// Select All and Share with no free slot (the halves' separator is off
// while everything moves, so any free slot would do): the note, then the
// link box's bulk share of all shared data all the same;
// while this unit takes part in the link-box sharing the note is given time
// with the lock let go.
class ManagerPasteNoRoom : public ManagerPaste {
 public:
  void vShareAll(bool bParticipating) {
    T_GATEWAY_NAV_vStandInSetParticipating(bParticipating ? TRUE : FALSE);
    std::vector<U16> vLocked;
    for (int i = 0; i < 12; ++i) {
      vLocked.push_back(u16Waypoint("L" + std::to_string(i), TRUE));
      vLink(m_u16Root, vLocked.back());
    }
    for (U32 n = 0; n < NAV_WAYPOINT_SLOTS - 1; ++n) {
      if (s_Waypoint[0][n].u8Status == WAYPOINT_STATUS_FREE) {
        s_Waypoint[0][n] = NAVDB_sWaypoint("FS", static_cast<S32>(n), 7);
      }
    }
    T_NAV_TWR_vStatisticWaypointStore(TRUE);
    T_NAV_TWR_vInitialScan();
    vBrowseAt(m_u16Root, NAV_NO_ID);
    (void)vPosted();
    const NAV_GROUP_PAUSE_COUNTS before = T_NAV_GROUP_sPauseCounts();
    {
      const L_MUTEX_GUARD lock(RES_NAV_DATA);  // the menu holds it
      T_NAV_GROUP_vSelectAllAndShare(0);
    }
    EXPECT_EQ(vPosted(), std::vector<std::string>{"Out of waypoint/route memory."});
    const NAV_GROUP_PAUSE_COUNTS after = T_NAV_GROUP_sPauseCounts();
    EXPECT_EQ(after.u32BeforeLinkExchange - before.u32BeforeLinkExchange, bParticipating ? 1u : 0u);
    EXPECT_EQ(after.u32HeldDuringPause, 0u);
    const T_GATEWAY_NAV_BULK_SHARE b = T_GATEWAY_NAV_sStandInBulkShare();
    ASSERT_EQ(b.u32Calls, 1u) << "the bulk share starts";
    U32 nShared = 0, nFlagged = 0;
    for (U32 n = 0; n < NAV_WAYPOINT_SLOTS - 1; ++n) {
      const WAYPOINT& w = s_Waypoint[0][n];
      if (w.u8Status != WAYPOINT_STATUS_SAVED || w.bWpNotShared) continue;
      ++nShared;
      ASSERT_LT(n, b.u16Waypoints);
      EXPECT_EQ(b.au8Waypoints[n], 1) << n;
    }
    for (U32 n = 0; n < b.u16Waypoints; ++n) nFlagged += b.au8Waypoints[n] != 0 ? 1 : 0;
    EXPECT_EQ(nFlagged, nShared) << "every shared waypoint, no locked one";
    for (U16 id : vLocked) EXPECT_TRUE(rWp(id).bWpNotShared) << "no room to move into";
    EXPECT_TRUE(b.bSingleSend);
    EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_BROWSE);
    EXPECT_EQ(T_NAV_GROUP_rState().s_u16CurrentGroupID, m_u16Root);
  }
};

TEST_F(ManagerPasteNoRoom, SelectAllShareAlone) { vShareAll(false); }
TEST_F(ManagerPasteNoRoom, SelectAllShareWithTheLinkBox) { vShareAll(true); }

// The autopilot export of three waypoints and two Wakelines marked: lists of
// the three ids and the two slots; a marked item of another kind ends the
// lists, which then disagree with the counters and nothing is sent.
TEST_F(ManagerPaste, AutopilotExportOfThreeAndTwo) {
  const U16 w1 = u16Waypoint("W1"), w2 = u16Waypoint("W2"), w3 = u16Waypoint("W3");
  const U16 k1 = u16Wakeline(4, "K1"), k2 = u16Wakeline(9, "K2"), g = u16Group("G", m_u16Root);
  struct CASE {
    const char* pcWhat;
    std::vector<U16> vMarks;
    bool bSent;
  } const aCases[] = {
      {"three and two", {w1, k1, w2, k2, w3}, true},
      {"a group among them", {w1, k1, g, w2, k2, w3}, false},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    U_PIVORA_vStandInResetNavCalls();
    std::vector<std::pair<U16, U16>> v;
    for (U16 id : c.vMarks) v.emplace_back(id, m_u16Root);
    vPickUp(FALSE, v, m_u16Root);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    s.s_GroupMgrMode = MODE_MULTI_SELECT;
    s.s_nWaypointsSelected = 3;
    s.s_nWakelinesSelected = 2;
    (void)sClicks();
    T_NAV_GROUP_vDoExportSelectedItemsToPivora();
    const U_PIVORA_NAV_CALLS calls = U_PIVORA_sStandInNavCalls();
    EXPECT_EQ(sClicks(), c.bSent ? "+" : "-");
    ASSERT_EQ(calls.u32Exports, c.bSent ? 1u : 0u);
    EXPECT_EQ(s.s_GroupMgrMode, MODE_BROWSE);
    if (!c.bSent) continue;
    EXPECT_EQ(std::vector<U16>(calls.au16ExportedWaypoints, calls.au16ExportedWaypoints + calls.nExportedWaypoints),
              (std::vector<U16>{w1, w2, w3}));
    EXPECT_EQ(std::vector<U16>(calls.au16ExportedWakelines, calls.au16ExportedWakelines + calls.nExportedWakelines),
              (std::vector<U16>{4, 9}));
  }
}

// A mark whose item went before the action runs (the lock was let go for
// the busy notice) is passed over, the others done.
TEST_F(ManagerPaste, MarksOfItemsThatWentArePassedOver) {
  const U16 S = u16Group("S", m_u16Root), D = u16Group("D", m_u16Root);
  const U16 a = u16Waypoint("A"), b = u16Waypoint("B");
  for (U16 id : {a, b}) vLink(S, id);
  vPickUp(TRUE, {{a, S}, {b, S}}, D);
  T_NAV_vRemoveWaypoint(a, FALSE);  // gone from the store and the tree
  T_NAV_GROUP_vPasteSelectedItems();
  EXPECT_EQ(NAVDB_msMembers(D), std::multiset<U16>{b});
  EXPECT_EQ(vPosted(), std::vector<std::string>{"Total 1 items moved."});
}

}  // namespace
