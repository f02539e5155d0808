// The card export's hand-over of the marked ids (in order, once, refused
// while one waits or when too many are marked, whole while the card task
// fetches beside the navigation task), the autopilot export against its
// counters, route travel and BackTrack.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <memory>
#include <vector>

#include "autopilot/u_pivora_standin.h"
#include "generated/g_mutexes.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "manager_fixture.h"
#include "nav/t_nav_end.h"
#include "nav/t_nav_mob.h"
#include "nav/t_nav_standin_log.h"
#include "nav/u_nav_track.h"
#include "navscreens/t_nav_group_export.h"
#include "runtime/l_mutex.h"
#include "test_settings.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

class ManagerExport : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    test_settings::Set(KEY_TMMC, M_MMC);
    vCaptureNotes();
  }
  void TearDown() override {
    (void)vCardCommands();
    T_NAV_MOB_vTestSet(NAV_NO_ID);
    ManagerTest::TearDown();
  }

 public:
  // Multi-select mode of command c with the ids marked in the root.
  void vMark(GROUP_MGR_MULTI_SELECT_MODE c, const std::vector<U16>& vIds) {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    vBrowseAt(m_u16Root, NAV_NO_ID);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    s.s_GroupMgrMode = MODE_MULTI_SELECT;
    s.s_GroupMultiSelectMode = c;
    s.s_u16SelectedCount = static_cast<U16>(vIds.size());
    for (size_t i = 0; i < vIds.size(); ++i) {
      s.s_u16SelectedIDs[i] = vIds[i];
      s.s_u16SelectedIDParents[i] = m_u16Root;
    }
  }
  // What the card task gets now.
  static std::vector<U16> vFetch() {
    auto p = std::make_unique<SELECT_EXPORT_DATA>();
    p->SelectedExportCount = 0xABCD;
    EXPECT_EQ(T_NAV_GROUP_vExportSelectedDataItems(p.get()), p.get());
    return std::vector<U16>(p->SelectedExportIDs, p->SelectedExportIDs + p->SelectedExportCount);
  }
  // The commands posted to the card task's mailbox since the last look.
  static std::vector<U32> vCardCommands() {
    std::vector<U32> v;
    while (void* pv = L_MBOX_Receive(M_MMC)) {
      v.push_back(static_cast<GENERIC_MESSAGE*>(pv)->Cmd);
      H_MEMORY_vFree(pv);
    }
    return v;
  }
};

// Three marked items: "Yes" sends command 70, returns to browsing with the
// selection emptied, and the card task gets the three ids in marking order;
// a later fetch gets none.
TEST_F(ManagerExport, TheCardTaskGetsTheMarkedIdsInOrderOnce) {
  const U16 a = u16Waypoint("A"), b = u16Waypoint("B"), g = u16Group("G", m_u16Root);
  vMark(GROUP_MULTI_SELECT_EXPORT, {b, g, a});
  T_NAV_GROUP_vDoExportSelectedItems();
  EXPECT_EQ(vCardCommands(), std::vector<U32>{CMD_ID_EXPORT_SELECTED_NAV_DATA});
  EXPECT_EQ(sClicks(), "+");
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  EXPECT_EQ(s.s_GroupMgrMode, MODE_BROWSE);
  EXPECT_EQ(s.s_u16SelectedCount, 0u);
  EXPECT_EQ(vFetch(), (std::vector<U16>{b, g, a}));
  EXPECT_EQ(vFetch(), std::vector<U16>{}) << "handed over once";
}

// Refusals, each with a note and the bad click and nothing sent: more than
// 3,000 marked, and a second export while the first waits for the card
// task; once it has fetched, the next export goes.
TEST_F(ManagerExport, AnExportIsRefusedWhenTooLargeOrWhileOneWaits) {
  const U16 a = u16Waypoint("A"), b = u16Waypoint("B");
  std::vector<U16> vMany(NAV_GROUP_EXPORT_MAX + 1, a);
  vMark(GROUP_MULTI_SELECT_EXPORT, vMany);
  T_NAV_GROUP_vDoExportSelectedItems();
  EXPECT_EQ(sClicks(), "-");
  EXPECT_TRUE(vCardCommands().empty());
  EXPECT_EQ(vPosted(), std::vector<std::string>{"Too many items selected for export."});
  EXPECT_EQ(vFetch(), std::vector<U16>{});
  EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_BROWSE);

  vMany.pop_back();
  vMark(GROUP_MULTI_SELECT_EXPORT, vMany);
  T_NAV_GROUP_vDoExportSelectedItems();
  EXPECT_EQ(sClicks(), "+") << "3,000 are taken";
  vMark(GROUP_MULTI_SELECT_EXPORT, {b});
  T_NAV_GROUP_vDoExportSelectedItems();
  EXPECT_EQ(sClicks(), "-");
  EXPECT_EQ(vCardCommands(), std::vector<U32>{CMD_ID_EXPORT_SELECTED_NAV_DATA}) << "the first only";
  EXPECT_EQ(vPosted(), std::vector<std::string>{"The previous export has not been written yet."});
  EXPECT_EQ(vFetch(), vMany) << "the waiting export kept";

  vMark(GROUP_MULTI_SELECT_EXPORT, {b});
  T_NAV_GROUP_vDoExportSelectedItems();
  EXPECT_EQ(sClicks(), "+");
  EXPECT_EQ(vFetch(), std::vector<U16>{b});
}

// The card task fetches while the navigation task confirms exports of two
// different selections again and again: every fetch is one whole selection.
TEST_F(ManagerExport, TheCardTaskFetchesWholeSelections) {
  std::vector<U16> vA, vB;
  for (U32 i = 0; i < 40; ++i) vA.push_back(u16Waypoint("A" + std::to_string(i)));
  for (U32 i = 0; i < 25; ++i) vB.push_back(u16Waypoint("B" + std::to_string(i)));
  // No card mailbox and no note mailbox: the requests and notes are dropped.
  H_DATABASE_vDeleteEntry(MAKE_FCID("TMMC"));
  H_DATABASE_vDeleteEntry(MAKE_FCID("TALR"));
  std::atomic<bool> bNavDone{false}, bCardDone{false};
  std::atomic<U32> u32Whole{0}, u32Torn{0};
  TEST_vRunAsTask(NAVTASK, [&] {
    // At least 200 confirmations, and on until the card task has fetched a
    // number of times (a loaded machine may start it late), within a bound.
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (U32 i = 0; i < 200 || (u32Whole.load() + u32Torn.load() < 20 && std::chrono::steady_clock::now() < tEnd);
         ++i) {
      vMark(GROUP_MULTI_SELECT_EXPORT, i % 2 == 0 ? vA : vB);
      T_NAV_GROUP_vDoExportSelectedItems();
    }
    bNavDone = true;
  });
  TEST_vRunAsTask(MMCTASK, [&] {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!bNavDone.load() && std::chrono::steady_clock::now() < tEnd) {
      const std::vector<U16> v = vFetch();
      if (v.empty()) continue;
      ++(v == vA || v == vB ? u32Whole : u32Torn);
    }
    bCardDone = true;
  });
  test_wait::vAwaitUntil([&] { return bNavDone.load() && bCardDone.load(); }, 60000, "the navigation and card tasks");
  EXPECT_EQ(u32Torn.load(), 0u);
  EXPECT_GT(u32Whole.load(), 0u);
  (void)vFetch();
  (void)sClicks();
  (void)vPosted();
}

// The autopilot gets the marked waypoint ids and Wakeline indexes when the
// lists agree with the marking counters; otherwise nothing, the bad click.
TEST_F(ManagerExport, TheAutopilotGetsListsThatAgreeWithTheCounters) {
  const U16 w1 = u16Waypoint("W1"), w2 = u16Waypoint("W2"), k = u16Wakeline(7, "K");
  struct CASE {
    const char* pcWhat;
    U16 nWaypointsCounted;
    U16 nWakelinesCounted;
    bool bSent;
  };
  const CASE aCases[] = {
      {"counters agree", 2, 1, true},
      {"one waypoint more counted", 3, 1, false},
      {"one Wakeline fewer counted", 2, 0, false},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    U_PIVORA_vStandInResetNavCalls();
    vMark(GROUP_MULTI_SELECT_EXPORT_TO_PIVORA, {w1, k, w2});
    T_NAV_GROUP_rState().s_nWaypointsSelected = c.nWaypointsCounted;
    T_NAV_GROUP_rState().s_nWakelinesSelected = c.nWakelinesCounted;
    T_NAV_GROUP_vDoExportSelectedItemsToPivora();
    const U_PIVORA_NAV_CALLS calls = U_PIVORA_sStandInNavCalls();
    EXPECT_EQ(sClicks(), c.bSent ? "+" : "-");
    EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_BROWSE);
    EXPECT_EQ(T_NAV_GROUP_rState().s_u16SelectedCount, 0u);
    ASSERT_EQ(calls.u32Exports, c.bSent ? 1u : 0u);
    if (!c.bSent) continue;
    EXPECT_EQ(std::vector<U16>(calls.au16ExportedWaypoints, calls.au16ExportedWaypoints + calls.nExportedWaypoints),
              (std::vector<U16>{w1, w2}));
    EXPECT_EQ(std::vector<U16>(calls.au16ExportedWakelines, calls.au16ExportedWakelines + calls.nExportedWakelines),
              std::vector<U16>{7});
  }
}

// Travel along the highlighted route starts navigation at its first point
// (forward) or its last (reverse) and closes the manager; during a
// man-overboard navigation it is refused with a note and the manager stays.
TEST_F(ManagerExport, TravelStartsTheRouteUnlessAManIsOverboard) {
  const U16 a = u16Waypoint("A"), b = u16Waypoint("B"), c = u16Waypoint("C");
  const U16 r = u16Route("ABC", {a, b, c});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, r));
  test_settings::SetS(KEY_ILAT, 0);  // a position fix for the navigation
  test_settings::SetS(KEY_ILON, 0);
  struct CASE {
    const char* pcWhat;
    void (*pf)(U32);
    bool bMob;
    U16 u16FirstDestination;  // 0xFFFF: no navigation started
  };
  const CASE aCases[] = {
      {"forward", T_NAV_GROUP_vTravelRouteForward, false, a},
      {"reverse", T_NAV_GROUP_vTravelRouteReverse, false, c},
      {"reverse while a man is overboard", T_NAV_GROUP_vTravelRouteReverse, true, NAV_NO_ID},
  };
  for (const CASE& k : aCases) {
    SCOPED_TRACE(k.pcWhat);
    T_NAV_vCancelNavigation();
    T_NAV_STANDIN_vReset();
    T_NAV_MOB_vTestSet(k.bMob ? a : NAV_NO_ID);
    vBrowseAt(m_u16Root, r);
    (void)sClicks();
    (void)vPosted();
    k.pf(0);
    if (k.u16FirstDestination == NAV_NO_ID) {
      EXPECT_EQ(sClicks(), "-");
      EXPECT_EQ(vPosted(), std::vector<std::string>{"MOB navigation is in progress"});
      EXPECT_EQ(T_NAV_STANDIN_u32Calls("U_VELLICOR_u16SendTravelRoute"), 0u);
      EXPECT_TRUE(T_NAV_GROUP_vWindowExist()) << "the manager stays open";
      continue;
    }
    // The current route: the boat's position, then the route's points.
    const ROUTE* pCurrent = T_NAV_pGetCurrentRoute();
    ASSERT_EQ(pCurrent->nCount, 4u);
    const std::vector<U16> vExpected = k.u16FirstDestination == a ? std::vector<U16>{a, b, c} : std::vector<U16>{c, b, a};
    EXPECT_EQ(std::vector<U16>(pCurrent->anWaypoint + 1, pCurrent->anWaypoint + 4), vExpected);
    EXPECT_STREQ(T_NAV_STANDIN_pcLastArgs("U_VELLICOR_u16SendTravelRoute"),
                 (std::to_string(T_NAV_TWR_u32RouteIndex(r)) + (k.pf == T_NAV_GROUP_vTravelRouteReverse ? " 1" : " 0"))
                     .c_str());
    EXPECT_FALSE(T_NAV_GROUP_vWindowExist()) << "the manager closes";
  }
  // Not a route: nothing.
  T_NAV_MOB_vTestSet(NAV_NO_ID);
  T_NAV_vCancelNavigation();
  vBrowseAt(m_u16Root, NAV_NO_ID);
  T_NAV_STANDIN_vReset();
  T_NAV_GROUP_vTravelRouteForward(0);
  EXPECT_EQ(T_NAV_STANDIN_u32Calls("U_VELLICOR_u16SendTravelRoute"), 0u);
}

// BackTrack builds a Wakeline from the recorded track and has the autopilot
// follow it; the manager stays open.
TEST_F(ManagerExport, BackTrackFollowsANewWakeline) {
  static TRACK s_track;  // 26 points 20 m apart along the equator
  std::memset(static_cast<void*>(&s_track), 0, sizeof s_track);
  for (S32 i = 0; i < 26; ++i) U_NAV_vAddTrackPoint(&s_track, POINT{20 * i, 1000}, 0, FALSE);
  NAVDB_vSetCurrentTrack(&s_track);
  vBrowseAt(m_u16Root, NAV_NO_ID);
  U_PIVORA_vStandInResetNavCalls();
  T_NAV_GROUP_vBackTrack(0);
  const U_PIVORA_NAV_CALLS calls = U_PIVORA_sStandInNavCalls();
  ASSERT_EQ(calls.u32FollowBackTrack, 1u);
  const WAKELINE_HEADER* pWakeline = T_NAV_pGetWakelineHeader(static_cast<U16>(calls.u32LastBackTrackSlot));
  ASSERT_NE(pWakeline, nullptr);
  EXPECT_GT(pWakeline->nCount, 1u);
  EXPECT_TRUE(T_NAV_GROUP_vWindowExist());
}

}  // namespace
