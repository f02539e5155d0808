// Sharing, locking, hiding and showing items, one by one and in bulk: the
// conversions read back from the store, the change lists the link-box
// stand-in receives, a bulk share that runs out of room, and man-overboard
// waypoints left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linkbox/t_gateway_standin.h"
#include "manager_fixture.h"
#include "nav/t_nav_notice.h"
#include "navscreens/t_nav_group_select.h"
#include "navscreens/t_nav_group_share.h"

namespace {

class ManagerShare : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    vCaptureNotes();
    T_NAV_NOTICE_vSetPauseMs(0);
    T_GATEWAY_NAV_vStandInReset();
    (void)sClicks();
  }
  void TearDown() override {
    T_GATEWAY_NAV_vStandInReset();
    ManagerTest::TearDown();
  }

 public:
  U16 u16Linked(const char* pcName, BOOLEAN bNotShared, U8 u8Status = WAYPOINT_STATUS_SAVED) {
    const U16 id = u16Waypoint(pcName, bNotShared, u8Status);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));
    return id;
  }
  // The root's member of that name.
  U16 u16Named(const char* pcName) const {
    for (U16 m : NAVDB_sGroup(m_u16Root).vMembers) {
      if (const WAYPOINT* p = T_NAV_GROUP_pWaypoint(m); p != nullptr && strcmp(p->sName, pcName) == 0) return m;
      if (const ROUTE* p = T_NAV_GROUP_pRoute(m); p != nullptr && strcmp(p->sName, pcName) == 0) return m;
      if (const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(m); p != nullptr && strcmp(p->sName, pcName) == 0) {
        return m;
      }
    }
    return NAV_NO_ID;
  }
  static void vSelect(const std::vector<U16>& v, U16 u16Parent) {
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    T_NAV_GROUP_vClearSelection();
    for (U16 id : v) {
      s.s_u16SelectedIDs[s.s_u16SelectedCount] = id;
      s.s_u16SelectedIDParents[s.s_u16SelectedCount] = u16Parent;
      ++s.s_u16SelectedCount;
    }
  }
  static BOOLEAN bNotShared(U16 id) {
    if (const WAYPOINT* p = T_NAV_GROUP_pWaypoint(id)) return p->bWpNotShared;
    if (const ROUTE* p = T_NAV_GROUP_pRoute(id)) return p->bRtNotShared;
    if (const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(id)) return p->bWpNotShared;
    return 0xFF;
  }
};

// One item to each state: its replacement in the parent holds the other
// state, the old record goes; items of the state asked, tracks and
// man-overboard waypoints stay as they are.
TEST_F(ManagerShare, ConvertingOneItem) {
  enum KIND { WAYPOINT_ITEM, ROUTE_ITEM, GROUP_ITEM, TRACK_ITEM };
  const struct {
    const char* pcName;
    KIND e;
    BOOLEAN bFrom;  // not shared
    BOOLEAN bTo;
    U8 u8Status;
    bool bReplaced;
  } aCases[] = {
      {"waypoint shared to locked", WAYPOINT_ITEM, FALSE, TRUE, WAYPOINT_STATUS_SAVED, true},
      {"waypoint locked to shared", WAYPOINT_ITEM, TRUE, FALSE, WAYPOINT_STATUS_SAVED, true},
      {"waypoint already locked", WAYPOINT_ITEM, TRUE, TRUE, WAYPOINT_STATUS_SAVED, false},
      {"man overboard", WAYPOINT_ITEM, FALSE, TRUE, WAYPOINT_STATUS_MOB, false},
      {"route shared to locked", ROUTE_ITEM, FALSE, TRUE, 0, true},
      {"group locked to shared", GROUP_ITEM, TRUE, FALSE, 0, true},
      {"track", TRACK_ITEM, FALSE, TRUE, 0, false},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcName);
    NAVDB_vReset();
    T_NAV_TWR_vStatisticWaypointStore(FALSE);
    T_NAV_TWR_vStatisticRouteStore(FALSE);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bBuildRootGroup());
    m_u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
    U16 id = NAV_NO_ID;
    switch (c.e) {
      case WAYPOINT_ITEM: id = u16Linked("ITEM", c.bFrom, c.u8Status); break;
      case ROUTE_ITEM: {
        const U16 a = u16Waypoint("A", c.bFrom), b = u16Waypoint("B", c.bFrom);
        id = u16Route("ITEM", {a, b}, c.bFrom);
        ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));
        break;
      }
      case GROUP_ITEM: {
        id = u16Group("ITEM", m_u16Root, c.bFrom);
        const U16 w = u16Waypoint("IN", c.bFrom);
        ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(id, w));
        break;
      }
      case TRACK_ITEM:
        id = u16Track(3, "ITEM");
        ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));
        break;
    }
    ASSERT_NE(id, NAV_NO_ID);
    EXPECT_EQ(T_NAV_GROUP_s32HandleShareLockSelectedItem(id, m_u16Root, c.bTo), 1);
    const U16 now = c.e == TRACK_ITEM ? id : u16Named("ITEM");
    ASSERT_NE(now, NAV_NO_ID) << "still listed";
    EXPECT_EQ(now != id, c.bReplaced);
    if (c.e != TRACK_ITEM) {
      EXPECT_EQ(bNotShared(now), c.bReplaced ? c.bTo : c.bFrom);
    }
    if (c.bReplaced && c.e == WAYPOINT_ITEM) {
      EXPECT_EQ(T_NAV_GROUP_pWaypoint(id), nullptr) << "old one deleted";
    }
    if (c.bReplaced && c.e == ROUTE_ITEM) {
      EXPECT_FALSE(T_NAV_TWR_bIsRouteUsed(T_NAV_GROUP_pRoute(id))) << "old one deleted";
      for (U32 i = 0; i < T_NAV_GROUP_pRoute(now)->nCount; ++i) {
        EXPECT_EQ(bNotShared(T_NAV_GROUP_pRoute(now)->anWaypoint[i]), c.bTo);
      }
    }
    if (c.bReplaced && c.e == GROUP_ITEM) {
      const std::vector<U16> v = NAVDB_sGroup(now).vMembers;
      ASSERT_EQ(v.size(), 1u);
      EXPECT_EQ(bNotShared(v[0]), c.bTo);
    }
  }
}

// A converted waypoint that a route outside every group still holds stays
// in the store with the route's point, beside its replacement in the group.
TEST_F(ManagerShare, ConvertedWaypointStaysWhileALooseRouteHoldsIt) {
  const U16 id = u16Linked("ITEM", TRUE);
  const U16 other = u16Waypoint("OTHER", TRUE);
  const U16 route = u16Route("LOOSE", {id, other}, TRUE);
  ASSERT_NE(route, NAV_NO_ID);
  EXPECT_EQ(T_NAV_GROUP_s32HandleShareLockSelectedItem(id, m_u16Root, FALSE), 1);
  const U16 now = u16Named("ITEM");
  ASSERT_NE(now, NAV_NO_ID);
  EXPECT_NE(now, id) << "replaced in the group";
  EXPECT_EQ(bNotShared(now), FALSE);
  ASSERT_NE(T_NAV_GROUP_pWaypoint(id), nullptr) << "kept for the route";
  EXPECT_EQ(T_NAV_GROUP_pRoute(route)->anWaypoint[0], id);
}

// A bulk share of locked waypoints that runs out of shared room stops at
// the failing one: those before it are shared and reach the link box's list,
// the note shows, and the bulk mode ends with single sends on again.
TEST_F(ManagerShare, BulkShareUpToTheStoreLimit) {
  std::vector<U16> vLocked;
  for (int i = 0; i < 12; ++i) vLocked.push_back(u16Linked(("L" + std::to_string(i)).c_str(), TRUE));
  vFillStore(6);
  vBrowseAt(m_u16Root, NAV_NO_ID);
  vSelect(vLocked, m_u16Root);
  (void)vPosted();
  T_NAV_GROUP_vShareSelectedItems(0);

  std::vector<U16> vShared;
  U32 nLocked = 0;
  for (int i = 0; i < 12; ++i) {
    const U16 m = u16Named(("L" + std::to_string(i)).c_str());
    ASSERT_NE(m, NAV_NO_ID);
    if (bNotShared(m)) {
      ++nLocked;
    } else {
      vShared.push_back(m);
    }
  }
  ASSERT_FALSE(vShared.empty()) << "the room left was used";
  EXPECT_GT(nLocked, 0u) << "the store ran out";
  const T_GATEWAY_NAV_BULK_SHARE b = T_GATEWAY_NAV_sStandInBulkShare();
  EXPECT_EQ(b.u32Calls, 1u);
  EXPECT_EQ(b.u16Routes, 0);
  U32 nFlagged = 0;
  for (U32 n = 0; n < b.u16Waypoints; ++n) {
    if (b.au8Waypoints[n] == 0) continue;
    ++nFlagged;
    EXPECT_EQ(b.au8Waypoints[n], 1);
    EXPECT_NE(std::find(vShared.begin(), vShared.end(), n), vShared.end()) << n;
  }
  EXPECT_EQ(nFlagged, vShared.size());
  EXPECT_TRUE(b.bSingleSend);
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().s32OfflineOperations, static_cast<S32>(vShared.size()));
  EXPECT_EQ(vPosted(), std::vector<std::string>{"Out of waypoint/route memory."});
  EXPECT_EQ(T_NAV_GROUP_u8BulkShareMode(), 0);
  EXPECT_EQ(T_NAV_GROUP_rState().s_u16SelectedCount, 0);
  EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_BROWSE);
}

// Locking everything locks every waypoint and route and has the link box
// delete its copies of the shared data; a man-overboard waypoint of the root
// is skipped with the bad click.
TEST_F(ManagerShare, LockAllFlagsWhatLeftTheSharedData) {
  const U16 a = u16Linked("A", FALSE), b = u16Linked("B", FALSE);
  const U16 mob = u16Linked("MOB", FALSE, WAYPOINT_STATUS_MOB);
  const U16 r = u16Route("R", {a, b}, FALSE);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, r));
  vBrowseAt(m_u16Root, NAV_NO_ID);
  T_NAV_GROUP_vSelectAllAndLock(0);
  EXPECT_EQ(sClicks(), "-") << "the man-overboard waypoint";
  EXPECT_EQ(u16Named("MOB"), mob);
  EXPECT_FALSE(bNotShared(mob));
  const U16 a2 = u16Named("A"), b2 = u16Named("B"), r2 = u16Named("R");
  EXPECT_TRUE(bNotShared(a2));
  EXPECT_TRUE(bNotShared(b2));
  EXPECT_TRUE(bNotShared(r2));
  const T_GATEWAY_NAV_BULK_SHARE s = T_GATEWAY_NAV_sStandInBulkShare();
  EXPECT_EQ(s.u32Calls, 0u) << "no flag lists";
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32BulkDeletes, 1u);
  EXPECT_TRUE(s.bSingleSend);
}

// Hide and show of a selection: every kind changes, a shared waypoint's
// change goes to the link box, a man-overboard waypoint stays visible.
TEST_F(ManagerShare, HideAndShowTheSelection) {
  const U16 shared = u16Linked("S", FALSE), locked = u16Linked("L", TRUE);
  const U16 mob = u16Linked("MOB", FALSE, WAYPOINT_STATUS_MOB);
  const U16 g = u16Group("G", m_u16Root);
  const U16 r = u16Route("R", {shared}, FALSE);
  const U16 t = u16Track(2, "T");
  const U16 k = u16Wakeline(1, "K");
  for (U16 id : {r, t, k}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));
  T_NAV_vSetTrackVisibility(2, TRUE);
  T_NAV_vSetWakelineVisibility(1, TRUE);
  const std::vector<U16> v{shared, locked, mob, g, r, t, k};
  const auto sHidden = [&]() {
    std::string s;
    s += T_NAV_GROUP_pWaypoint(shared)->bHide ? 'h' : 'v';
    s += T_NAV_GROUP_pWaypoint(locked)->bHide ? 'h' : 'v';
    s += T_NAV_GROUP_pWaypoint(mob)->bHide ? 'h' : 'v';
    s += T_NAV_GROUP_pGroupHeader(g)->bHide ? 'h' : 'v';
    s += T_NAV_GROUP_pRoute(r)->bHide ? 'h' : 'v';
    s += T_NAV_bGetTrackVisibility(2) ? 'v' : 'h';
    s += T_NAV_bGetWakelineVisibility(1) ? 'v' : 'h';
    return s;
  };
  ASSERT_EQ(sHidden(), "vvvvvvv");
  vBrowseAt(m_u16Root, NAV_NO_ID);
  vSelect(v, m_u16Root);
  T_NAV_GROUP_vHideSelectedItems(0);
  EXPECT_EQ(sHidden(), "hhvhhhh");
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32Edits, 0u) << "the link box takes grouped data itself";
  EXPECT_EQ(T_NAV_GROUP_rState().s_u16SelectedCount, 0);
  EXPECT_TRUE(T_GATEWAY_NAV_sStandInBulkShare().bSingleSend);
  vSelect(v, m_u16Root);
  T_NAV_GROUP_vShowSelectedItems(0);
  EXPECT_EQ(sHidden(), "vvvvvvv");
  // The whole root group, the locked chain included.
  T_NAV_GROUP_vSelectAllAndHide(0);
  EXPECT_EQ(sHidden(), "hhvhhhh");
  EXPECT_EQ(sClicks().find('-') != std::string::npos, true) << "bad click for the man-overboard waypoint";
  T_NAV_GROUP_vSelectAllAndShow(0);
  EXPECT_EQ(sHidden(), "vvvvvvv");
}

// The icon dialog of the marks: each marked waypoint but the man-overboard
// one takes the chosen icon; browse mode follows.
TEST_F(ManagerShare, IconOfTheMarkedWaypoints) {
  const U16 shared = u16Linked("S", FALSE), locked = u16Linked("L", TRUE);
  const U16 mob = u16Linked("MOB", FALSE, WAYPOINT_STATUS_MOB);
  vBrowseAt(m_u16Root, NAV_NO_ID);
  T_NAV_GROUP_rState().s_GroupMgrMode = MODE_MULTI_SELECT;
  vSelect({shared, locked, mob}, m_u16Root);
  T_NAV_GROUP_vSetWaypointIconForSelectedItems(0);
  ASSERT_TRUE(bPress("ruur" "ruur" "r"));  // "Fish", its third icon, save
  EXPECT_EQ(T_NAV_GROUP_pWaypoint(shared)->u8Icon, 53);
  EXPECT_EQ(T_NAV_GROUP_pWaypoint(locked)->u8Icon, 53);
  EXPECT_NE(T_NAV_GROUP_pWaypoint(mob)->u8Icon, 53);
  EXPECT_EQ(T_NAV_GROUP_rState().s_u16SelectedCount, 0);
  EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_BROWSE);
  EXPECT_FALSE(T_NAV_GROUP_rState().s_pActivePopup->bActive);
}

}  // namespace

namespace {

// A bulk share scans duplicates once at its end: its marks are those of a
// fresh scan (none left on the removed record); afterwards a single add is
// scanned at once again.
TEST_F(ManagerShare, BulkShareLeavesTheDuplicateMarksOfAFreshScan) {
  WAYPOINT w = NAVDB_sWaypoint("X", 500, 700, WAYPOINT_STATUS_SAVED, TRUE);
  w.u32DateTime = 1600000000;  // one date for all, not each add's own
  const U16 x1 = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
  const U16 x2 = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);  // an equal record in no group
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, x1));
  ASSERT_TRUE(T_NAV_TWR_bIsDuplicateWaypoint(x1) || T_NAV_TWR_bIsDuplicateWaypoint(x2)) << "equal records are marked";

  vBrowseAt(m_u16Root, NAV_NO_ID);
  T_NAV_GROUP_vSelectAllAndShare(0);
  const U16 x = u16Named("X");
  ASSERT_NE(x, NAV_NO_ID);
  ASSERT_NE(x, x1);
  EXPECT_FALSE(bNotShared(x));
  std::vector<BOOLEAN> vAfterBulk(NAV_WAYPOINT_IDS);
  for (U16 id = 0; id < NAV_WAYPOINT_IDS; ++id) vAfterBulk[id] = T_NAV_TWR_bIsDuplicateWaypoint(id);
  EXPECT_FALSE(vAfterBulk[x1]) << "the removed record's mark is gone";
  T_NAV_TWR_vScanForDuplicates();
  for (U16 id = 0; id < NAV_WAYPOINT_IDS; ++id) {
    EXPECT_EQ(vAfterBulk[id], T_NAV_TWR_bIsDuplicateWaypoint(id)) << id;
  }

  const U16 x3 = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
  ASSERT_NE(x3, NAV_NO_ID);
  EXPECT_TRUE(T_NAV_TWR_bIsDuplicateWaypoint(x3) || T_NAV_TWR_bIsDuplicateWaypoint(x2)) << "scans run again";
}

}  // namespace
