// The share screens: the bulk rows beside waypoints of shared routes, states
// that follow their waypoints through re-sorts, the refusal of more than the
// link box holds, the change lists the link-box task receives, the warning's
// bounds, and golden frames.
//
// To remake the goldens after a deliberate change of the layout:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_navscreens --gtest_filter='ShareScreens*Golden*'
// then look at tests/navscreens/golden/share_*.png before committing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "edit_fixture.h"
#include "generated/g_tasks.h"
#include "generated/phrases/g_phrases_t_nav_edit_phrases.h"
#include "linkbox/t_gateway_standin.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_share.h"
#include "test_frame.h"
#include "test_png.h"
#include "test_support.h"

namespace {

class ShareScreens : public NavEditTest {
 protected:
  void SetUp() override {
    NavEditTest::SetUp();
    vFrameClock();
    test_settings::Set(KEY_SIPF, F_DD_MM_MMM);
    test_settings::Set(KEY_SNWS, 0u);
  }

 public:
  // A waypoint at a place and time; its id.
  static U16 u16Wpt(const char* pcName, BOOLEAN bLocked, S32 x = 100, U32 u32Time = 1600000000u) {
    WAYPOINT w = NAVDB_sWaypoint(pcName, x, 100, WAYPOINT_STATUS_SAVED, bLocked);
    w.u32DateTime = u32Time;
    const U16 id = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
    EXPECT_NE(id, NAV_NO_ID) << pcName;
    return id;
  }
  // A route's slot number.
  static U16 u16Rte(const char* pcName, std::initializer_list<U16> points, BOOLEAN bLocked) {
    const U16 id = u16Route(pcName, points, bLocked);
    EXPECT_NE(id, NAV_NO_ID) << pcName;
    return static_cast<U16>(T_NAV_TWR_u32RouteIndex(id));
  }
  static WYPT_SHARE_STATUS eState(U16 id) {
    const NAV_WPT_SHARE& s = T_NAV_EDIT_rWptShare();
    for (U32 i = 0; i < s.nCount; ++i) {
      if (s.shareStatus[i].sortedIndex == id) return s.shareStatus[i].eShareState;
    }
    ADD_FAILURE() << "waypoint " << id << " not listed";
    return WYPT_SHARED;
  }
  static bool bLocked(U16 id) { return T_NAV_pGetWaypoint(id)->bWpNotShared != 0; }
  // The list shown, as ids.
  static std::vector<U16> vListed() {
    const NAV_WPT_SHARE& s = T_NAV_EDIT_rWptShare();
    return std::vector<U16>(s.au16SortedIndexes, s.au16SortedIndexes + s.nCount);
  }
  // The highlight moved to list row n of the waypoint screen (from its top).
  static void vToWaypointRow(U32 n) { (void)Press(std::string(3 + n, 'd')); }
  static void vFrame(const char* pcGolden) {
    testframe::SCREEN screen;
    T_NAV_EDIT_vRender(screen.p(), nullptr);
    testpng::vCheckGolden("navscreens", pcGolden, testframe::vRows(screen.p()));
  }
  // Raw own slots: u32Shared shared from the bottom, u32Locked locked from
  // the top, each within its part of the store; the store counted again.
  static void vRawStore(U32 u32Shared, U32 u32Locked) {
    for (U32 n = 0, k = 0; n < 1495 && k < u32Shared; ++n) {
      if (s_Waypoint[0][n].u8Status != WAYPOINT_STATUS_FREE) continue;
      s_Waypoint[0][n] = NAVDB_sWaypoint("S", static_cast<S32>(n), 7);
      ++k;
    }
    for (U32 n = NAV_WAYPOINT_SLOTS - 2, k = 0; n >= 1506 && k < u32Locked; --n) {
      if (s_Waypoint[0][n].u8Status != WAYPOINT_STATUS_FREE) continue;
      s_Waypoint[0][n] = NAVDB_sWaypoint("L", static_cast<S32>(n), 7, WAYPOINT_STATUS_SAVED, TRUE);
      ++k;
    }
    T_NAV_TWR_vStatisticWaypointStore(FALSE);
    T_NAV_TWR_vInitialScan();
  }
};

TEST_F(ShareScreens, EmptyListsOpenNothing) {
  EXPECT_FALSE(T_NAV_EDIT_bShareWaypointSetup());
  EXPECT_FALSE(T_NAV_EDIT_bShareRoutesSetup());
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  // Peers' waypoints are not this unit's to share.
  (void)u16Peer(3, "Peer");
  EXPECT_FALSE(T_NAV_EDIT_bShareWaypointSetup());
}

TEST_F(ShareScreens, ExitRightAfterOpeningClosesWithoutAQuestion) {
  const U16 a = u16Wpt("A", FALSE);
  (void)u16Rte("R", {a}, TRUE);
  for (bool bRoutes : {false, true}) {
    ASSERT_TRUE(bRoutes ? T_NAV_EDIT_bShareRoutesSetup() : T_NAV_EDIT_bShareWaypointSetup());
    EXPECT_EQ(T_NAV_EDIT_eState(), bRoutes ? NAV_EDIT_SHARE_ROUTES : NAV_EDIT_SHARE_WAYPOINTS);
    (void)sClicks();
    // Keys the screens leave alone: MARK is swallowed, MENU passed on.
    EXPECT_EQ(Press("mM"), "TF");
    EXPECT_EQ(sClicks(), "-");
    EXPECT_EQ(Clicks("x"), "+");
    EXPECT_EQ(Questions(), 0u);
    EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  }
  EXPECT_EQ(T_GATEWAY_NAV_sStandInBulkShare().u32Calls, 0u) << "nothing saved";
}

TEST_F(ShareScreens, ShareAllThenLockAllLeavesWaypointsOfSharedRoutesSharedAndGrey) {
  const U16 a = u16Wpt("A", FALSE, 100);
  const U16 b = u16Wpt("B", FALSE, 200);
  const U16 c = u16Wpt("C", FALSE, 300);
  const U16 d = u16Wpt("D", TRUE, 400);
  (void)u16Rte("Shared", {a, b}, FALSE);
  ASSERT_TRUE(T_NAV_EDIT_bShareWaypointSetup());
  const NAV_WPT_SHARE& s = T_NAV_EDIT_rWptShare();
  EXPECT_EQ(vListed(), (std::vector<U16>{a, b, c, d}));
  EXPECT_EQ(eState(a), WYPT_NOT_LOCKABLE);
  EXPECT_EQ(eState(c), WYPT_SHARED);
  EXPECT_EQ(eState(d), WYPT_LOCKED);
  EXPECT_EQ(s.sharedCount, 3u);
  (void)sClicks();

  EXPECT_EQ(Clicks("r"), "+") << "Share All";
  EXPECT_EQ(eState(d), WYPT_SHARED);
  EXPECT_EQ(s.sharedCount, 4u);
  EXPECT_EQ(Clicks("dr"), "++") << "Lock All";
  EXPECT_EQ(eState(a), WYPT_NOT_LOCKABLE);
  EXPECT_EQ(eState(b), WYPT_NOT_LOCKABLE);
  EXPECT_EQ(eState(c), WYPT_LOCKED);
  EXPECT_EQ(eState(d), WYPT_LOCKED);
  EXPECT_EQ(s.sharedCount, 2u) << "the two that stay shared still count against the limit";

  // A waypoint of the shared route refuses the lock with the reason.
  EXPECT_EQ(Clicks("ddr"), "++-");
  EXPECT_EQ(eState(a), WYPT_NOT_LOCKABLE);
  const T_GATEWAY_NAV_FEEDBACK f = T_GATEWAY_NAV_sStandInFeedback();
  EXPECT_EQ(f.u32Count, 1u);
  EXPECT_STREQ(f.acLast, T_NAV_EDIT_PHRASES::Waypoint_in_shared_route[0]);
  vFrame("share_waypoints_lock_all");

  // Saved: a and b stay shared, c is locked, d was locked before.
  EXPECT_EQ(Clicks("x"), "+");
  ASSERT_EQ(Questions(), 1u);
  const char* apc[1] = {};
  (void)T_NAV_CONF_u32Queued(apc, 1);
  EXPECT_STREQ(apc[0], T_NAV_EDIT_PHRASES::Save_Changes[0]);
  ASSERT_TRUE(Answer(true));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_FALSE(bLocked(a));
  EXPECT_FALSE(bLocked(b));
  EXPECT_TRUE(bLocked(c));
  EXPECT_TRUE(bLocked(d));
  const T_GATEWAY_NAV_BULK_SHARE bulk = T_GATEWAY_NAV_sStandInBulkShare();
  EXPECT_EQ(bulk.u32Calls, 1u);
  EXPECT_EQ(bulk.u16Waypoints, T_NAV_TWR_u16GetMaxUsedWaypoint());
  EXPECT_EQ(bulk.u16Routes, 0u);
  EXPECT_EQ(bulk.au8Waypoints[c], NAV_SHARE_CHANGE_LOCKED);
  for (U16 id : {a, b, d}) EXPECT_EQ(bulk.au8Waypoints[id], NAV_SHARE_CHANGE_NONE) << id;
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().s32OfflineOperations, 1);
}

TEST_F(ShareScreens, ListMovementStopsAtBothEndsAndScrollsFiveOrSixRows) {
  std::vector<U16> v;
  for (int i = 0; i < 9; ++i) {
    const std::string s = "W" + std::to_string(i);
    v.push_back(u16Wpt(s.c_str(), FALSE, 100 * (i + 1)));
  }
  for (int i = 0; i < 8; ++i) {
    const std::string s = "R" + std::to_string(i);
    (void)u16Rte(s.c_str(), {v[static_cast<size_t>(i)]}, TRUE);
  }
  struct CASE {
    bool bRoutes;
    S32 nFirstRow;
    S32 nRows;
    U32 nCount;
  };
  for (const CASE& c : {CASE{false, -3, 5, 9}, CASE{true, -2, 6, 8}}) {
    SCOPED_TRACE(c.bRoutes ? "routes" : "waypoints");
    ASSERT_TRUE(c.bRoutes ? T_NAV_EDIT_bShareRoutesSetup() : T_NAV_EDIT_bShareWaypointSetup());
    auto pos = [&] { return c.bRoutes ? T_NAV_EDIT_rRteShare().nPosition : T_NAV_EDIT_rWptShare().nPosition; };
    auto top = [&] { return c.bRoutes ? T_NAV_EDIT_rRteShare().nTop : T_NAV_EDIT_rWptShare().nTop; };
    (void)sClicks();
    EXPECT_EQ(Clicks("u"), "-") << "nothing above the first fixed row";
    // Down to the last item: the window moves once the highlight passes the
    // last of the item rows.
    const S32 nLast = static_cast<S32>(c.nCount) - 1;
    for (S32 p = c.nFirstRow + 1; p <= nLast; ++p) {
      EXPECT_EQ(Clicks("d"), "+");
      EXPECT_EQ(pos(), p);
      EXPECT_EQ(top(), std::max(c.nFirstRow, p - (c.nRows - 1)));
    }
    EXPECT_EQ(Clicks("d"), "-") << "nothing below the last item";
    // Held down: silent moves; up the window follows the highlight.
    EXPECT_EQ(Clicks("uuuuu", 3), ".....");
    EXPECT_EQ(pos(), nLast - 5);
    EXPECT_EQ(top(), std::min(nLast - 5, std::max(c.nFirstRow, nLast - (c.nRows - 1))));
    T_NAV_EDIT_vResetState();
  }
}

TEST_F(ShareScreens, ResortingKeepsEachStateWithItsWaypoint) {
  // Name, time and distance orders all differ.
  const U16 a = u16Wpt("Alpha", FALSE, 900, 1600000100u);
  const U16 b = u16Wpt("Bravo", TRUE, 100, 1600000300u);
  const U16 c = u16Wpt("Charlie", FALSE, 500, 1600000200u);
  const U16 d = u16Wpt("Delta", TRUE, 300, 1600000400u);
  (void)u16Rte("Keep", {c}, FALSE);
  ASSERT_TRUE(T_NAV_EDIT_bShareWaypointSetup());
  vToWaypointRow(0);
  (void)Press("r");  // Alpha locked
  (void)Press("d");
  (void)Press("l");  // Bravo shared
  const std::map<U16, WYPT_SHARE_STATUS> chosen{
      {a, WYPT_LOCKED}, {b, WYPT_SHARED}, {c, WYPT_NOT_LOCKABLE}, {d, WYPT_LOCKED}};
  for (const auto& [id, e] : chosen) ASSERT_EQ(eState(id), e) << id;
  const std::vector<U16> vByName = vListed();

  // To the Sort By row and through the orders and back.
  (void)Press("uu");
  ASSERT_EQ(T_NAV_EDIT_rWptShare().nPosition, NAV_SHARE_WPT_SORT_BY);
  (void)sClicks();
  std::vector<std::vector<U16>> vOrders{vByName};
  for (U32 u32Order : {1u, 2u}) {
    EXPECT_EQ(Clicks("r"), "+");
    EXPECT_EQ(T_NAV_EDIT_rWptShare().eSortBy, u32Order);
    EXPECT_EQ(test_settings::Get(KEY_SNWS), u32Order) << "the order is kept";
    vOrders.push_back(vListed());
    const NAV_WPT_SHARE& s = T_NAV_EDIT_rWptShare();
    for (U32 i = 0; i < s.nCount; ++i) {
      EXPECT_EQ(s.shareStatus[i].sortedIndex, s.au16SortedIndexes[i]) << "row " << i;
      EXPECT_EQ(s.shareStatus[i].eShareState, chosen.at(s.shareStatus[i].sortedIndex)) << "row " << i;
    }
    EXPECT_EQ(s.sharedCount, 2u);
  }
  EXPECT_NE(vOrders[0], vOrders[1]);
  EXPECT_NE(vOrders[1], vOrders[2]);
  EXPECT_EQ(vOrders[1], (std::vector<U16>{d, b, c, a})) << "newest first";
  EXPECT_EQ(Clicks("r"), "-") << "Distance is the last order";
  EXPECT_EQ(Clicks("ll"), "++");
  EXPECT_EQ(vListed(), vByName);
  EXPECT_EQ(Clicks("l"), "-") << "Name is the first order";
  for (const auto& [id, e] : chosen) EXPECT_EQ(eState(id), e) << id;
  // Left on the bulk rows does nothing.
  EXPECT_EQ(Clicks("ulul"), "+-+-");
}

TEST_F(ShareScreens, PermutationFollowsEveryIdAndCopesWithAStoreThatChanged) {
  // 3,000 ids in one order and another, each with its own state.
  constexpr U32 N = NAV_WAYPOINT_SLOTS;
  std::vector<TMP_SHARE_STATUS> v(N);
  std::vector<U16> vNew(N);
  std::iota(vNew.begin(), vNew.end(), U16{0});
  std::shuffle(vNew.begin(), vNew.end(), std::mt19937(79));
  auto state = [](U16 id) { return static_cast<WYPT_SHARE_STATUS>(static_cast<S32>(id % 3) - 1); };
  for (U16 i = 0; i < N; ++i) v[i] = TMP_SHARE_STATUS{i, state(i)};
  T_NAV_EDIT_vPermuteShareStatus(v, N, vNew);
  for (U32 i = 0; i < N; ++i) {
    ASSERT_EQ(v[i].sortedIndex, vNew[i]) << i;
    ASSERT_EQ(v[i].eShareState, state(vNew[i])) << i;
  }

  // One waypoint went and another came while the screen was open: the new
  // one takes its record's state, the others keep theirs.
  const U16 a = u16Wpt("A", TRUE), b = u16Wpt("B", FALSE), c = u16Wpt("C", TRUE);
  std::vector<TMP_SHARE_STATUS> w(4);
  w[0] = {a, WYPT_SHARED};
  w[1] = {b, WYPT_LOCKED};
  const std::vector<U16> vNow{c, b, a};
  T_NAV_EDIT_vPermuteShareStatus(w, 2, vNow);
  EXPECT_EQ(w[0].sortedIndex, c);
  EXPECT_EQ(w[0].eShareState, WYPT_LOCKED) << "from its record";
  EXPECT_EQ(w[1].sortedIndex, b);
  EXPECT_EQ(w[1].eShareState, WYPT_LOCKED);
  EXPECT_EQ(w[2].sortedIndex, a);
  EXPECT_EQ(w[2].eShareState, WYPT_SHARED) << "the choice made on screen";
}

TEST_F(ShareScreens, MoreThanTheLinkBoxHoldsGivesTheWarningAndOnlyDiscard) {
  vRawStore(1475, 1476);
  ASSERT_TRUE(T_NAV_EDIT_bShareWaypointSetup());
  const NAV_WPT_SHARE& s = T_NAV_EDIT_rWptShare();
  ASSERT_EQ(s.nCount, 2951u);
  EXPECT_FALSE(s.bTooMany);
  (void)sClicks();
  EXPECT_EQ(Clicks("r"), "+") << "Share All";
  EXPECT_EQ(s.sharedCount, 2951u);
  EXPECT_TRUE(s.bTooMany);
  EXPECT_EQ(s.nCountTooMany, 1);
  const std::string sWarning =
      "Too much data is selected for transfer to the Vellicor.  You are 1 waypoint(s) and 0 route(s) over the "
      "limit.  Discard changes and exit?";
  for (bool bYes : {false, true}) {
    EXPECT_EQ(Clicks("x"), "+");
    const char* apc[2] = {};
    ASSERT_EQ(T_NAV_CONF_u32Queued(apc, 2), 1u);
    EXPECT_EQ(std::string(apc[0]), sWarning);
    ASSERT_TRUE(Answer(bYes));
    // No only closes the question; Yes discards and closes the screen.
    EXPECT_EQ(T_NAV_EDIT_eState(), bYes ? NAV_EDIT_NONE : NAV_EDIT_SHARE_WAYPOINTS);
  }
  EXPECT_EQ(T_GATEWAY_NAV_sStandInBulkShare().u32Calls, 0u) << "nothing saved";
  EXPECT_EQ(T_NAV_TWR_sGetWaypointCounts().nLocked, 1476) << "the records are as they were";
  // The excess outlives the screen for the other screen's warning.
  EXPECT_TRUE(T_NAV_EDIT_rWptShare().bTooMany);
  EXPECT_EQ(T_NAV_EDIT_rWptShare().nCountTooMany, 1);

  // Back within the limit: one waypoint locked again offers to save.
  ASSERT_TRUE(T_NAV_EDIT_bShareWaypointSetup());
  EXPECT_EQ(Press("rdddl"), "TTTTT");
  EXPECT_EQ(T_NAV_EDIT_rWptShare().sharedCount, 2950u);
  EXPECT_FALSE(T_NAV_EDIT_rWptShare().bTooMany);
  EXPECT_EQ(T_NAV_EDIT_rWptShare().nCountTooMany, 0);
  (void)Press("x");
  const char* apc[1] = {};
  ASSERT_EQ(T_NAV_CONF_u32Queued(apc, 1), 1u);
  EXPECT_STREQ(apc[0], T_NAV_EDIT_PHRASES::Save_Changes[0]);
}

TEST_F(ShareScreens, TheWarningIsBuiltWithinItsBounds) {
  struct CASE {
    const char* pcPhrase;
    S32 nWaypoints;
    S32 nRoutes;
    U32 u32Size;
    const char* pcExpected;
  };
  const std::string sLong(300, 'x');
  const std::string sLongMarked = std::string(180, 'y') + " # and # over";
  const CASE aCases[] = {
      {"You are # waypoint(s) and # route(s) over.", 1, 0, 200, "You are 1 waypoint(s) and 0 route(s) over."},
      {"#a#b", 12, 345, 200, "12 a345 b"},
      {"Over by ## here", -7, 2147483647, 200, "Over by -7 2147483647 here"},
      // Without both marks the phrase shows unchanged.
      {"Zbyt wiele danych. Odrzucic zmiany?", 1, 0, 200, "Zbyt wiele danych. Odrzucic zmiany?"},
      {"Only # one mark", 1, 0, 200, "Only # one mark"},
      {"", 1, 0, 200, ""},
      {nullptr, 1, 0, 200, ""},
      // Cut to the buffer, always terminated.
      {sLong.c_str(), 1, 0, 200, nullptr},
      {sLongMarked.c_str(), 1000000, 1000000, 200, nullptr},
      {"You are # waypoint(s) and # route(s) over.", 1, 0, 12, "You are 1 w"},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcPhrase != nullptr ? c.pcPhrase : "(null)");
    std::vector<char> out(c.u32Size + 8, '!');
    T_NAV_EDIT_vBuildTooManyMsg(c.pcPhrase, c.nWaypoints, c.nRoutes, out.data(), c.u32Size);
    const std::string s(out.data());
    EXPECT_LT(s.size(), c.u32Size);
    for (U32 i = c.u32Size; i < out.size(); ++i) ASSERT_EQ(out[i], '!') << "written past the buffer at " << i;
    if (c.pcExpected != nullptr) {
      EXPECT_EQ(s, c.pcExpected);
    }
  }
  EXPECT_EQ(std::string(T_NAV_EDIT_pcTooManyMsg()), "") << "nothing built before an EXIT";
}

TEST_F(ShareScreens, ARouteMadeSharedHasChangeByteOneAtItsNumber) {
  const U16 w1 = u16Wpt("P1", FALSE), w2 = u16Wpt("P2", FALSE, 200);
  const U16 zulu = u16Rte("Zulu", {w1}, TRUE);
  const U16 alpha = u16Rte("Alpha", {w1, w2}, TRUE);
  const U16 mike = u16Rte("Mike", {w2}, FALSE);
  ASSERT_TRUE(T_NAV_EDIT_bShareRoutesSetup());
  const NAV_RTE_SHARE& s = T_NAV_EDIT_rRteShare();
  ASSERT_EQ(s.nCount, 3u);
  EXPECT_EQ((std::vector<U16>(s.au16SortedIndexes, s.au16SortedIndexes + 3)), (std::vector<U16>{alpha, mike, zulu}));
  EXPECT_EQ(s.sharedCount, 1u);
  (void)sClicks();
  EXPECT_EQ(Clicks("l"), "-") << "Left on Share All";
  EXPECT_EQ(Clicks("ddddr"), "+++++") << "Zulu shared";
  EXPECT_EQ(Clicks("ul"), "++") << "Mike locked";
  EXPECT_EQ(s.sharedCount, 1u);
  EXPECT_FALSE(s.bTooMany);
  vFrame("share_routes_row");
  EXPECT_EQ(Clicks("x"), "+");
  ASSERT_EQ(Questions(), 1u);
  ASSERT_TRUE(Answer(true));
  EXPECT_EQ(sClicks(), "+") << "one click for the save";
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_FALSE(T_NAV_pGetRoute(zulu)->bRtNotShared);
  EXPECT_TRUE(T_NAV_pGetRoute(mike)->bRtNotShared);
  EXPECT_TRUE(T_NAV_pGetRoute(alpha)->bRtNotShared);
  const T_GATEWAY_NAV_BULK_SHARE bulk = T_GATEWAY_NAV_sStandInBulkShare();
  EXPECT_EQ(bulk.u32Calls, 1u);
  ASSERT_EQ(bulk.u16Routes, T_NAV_TWR_u16GetMaxUsedRoute());
  EXPECT_EQ(bulk.au8Routes[zulu], NAV_SHARE_CHANGE_SHARED);
  EXPECT_EQ(bulk.au8Routes[mike], NAV_SHARE_CHANGE_LOCKED);
  EXPECT_EQ(bulk.au8Routes[alpha], NAV_SHARE_CHANGE_NONE);
  EXPECT_EQ(bulk.u16Waypoints, 0u);
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().s32OfflineOperations, 2);

  // Share All and Lock All of the routes, then No discards.
  ASSERT_TRUE(T_NAV_EDIT_bShareRoutesSetup());
  EXPECT_EQ(Press("r"), "T");
  EXPECT_EQ(T_NAV_EDIT_rRteShare().sharedCount, 3u);
  EXPECT_EQ(Press("dr"), "TT");
  EXPECT_EQ(T_NAV_EDIT_rRteShare().sharedCount, 0u);
  for (U32 i = 0; i < 3; ++i) EXPECT_TRUE(T_NAV_EDIT_rRteShare().bNotShared[i]);
  (void)Press("x");
  ASSERT_TRUE(Answer(false));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_FALSE(T_NAV_pGetRoute(zulu)->bRtNotShared) << "discarded";
  EXPECT_EQ(T_GATEWAY_NAV_sStandInBulkShare().u32Calls, 1u);
}

TEST_F(ShareScreens, WaypointChangesReachTheListAtTheirSlotsOnlyWhenStored) {
  const U16 a = u16Wpt("A", TRUE), b = u16Wpt("B", FALSE, 200), c = u16Wpt("C", TRUE, 300);
  ASSERT_TRUE(T_NAV_EDIT_bShareWaypointSetup());
  (void)Press("ddd" "r" "d" "r");  // A shared, B locked
  (void)sClicks();
  T_NAV_EDIT_vDoSaveSharedWaypoints();
  EXPECT_EQ(sClicks(), "+");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  T_GATEWAY_NAV_BULK_SHARE bulk = T_GATEWAY_NAV_sStandInBulkShare();
  EXPECT_EQ(bulk.au8Waypoints[a], NAV_SHARE_CHANGE_SHARED);
  EXPECT_EQ(bulk.au8Waypoints[b], NAV_SHARE_CHANGE_LOCKED);
  EXPECT_EQ(bulk.au8Waypoints[c], NAV_SHARE_CHANGE_NONE);
  EXPECT_FALSE(bLocked(a));
  EXPECT_TRUE(bLocked(b));

  // A link box without room keeps C locked: no change is announced for it.
  T_GATEWAY_NAV_vStandInReset();
  T_GATEWAY_NAV_vStandInSetEmptyWaypoints(0);
  ASSERT_TRUE(T_NAV_EDIT_bShareWaypointSetup());
  (void)Press("ddddd" "r");
  ASSERT_EQ(eState(c), WYPT_SHARED);
  T_NAV_EDIT_vDoSaveSharedWaypoints();
  EXPECT_TRUE(bLocked(c));
  bulk = T_GATEWAY_NAV_sStandInBulkShare();
  EXPECT_EQ(bulk.u32Calls, 1u);
  EXPECT_EQ(bulk.au8Waypoints[c], NAV_SHARE_CHANGE_NONE);
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().s32OfflineOperations, 0);
}

TEST_F(ShareScreens, GoldenWaypointScreenOpenAndRoutesOnTheirButtons) {
  const U16 a = u16Wpt("Anchorage", FALSE, 100, 1600000000u);
  (void)u16Wpt("Bluff", TRUE, 200, 1600003600u);
  std::vector<U16> v{a};
  for (int i = 0; i < 6; ++i) v.push_back(u16Wpt(("Cove" + std::to_string(i)).c_str(), FALSE, 300 + i));
  (void)u16Rte("Evening", {a, v[1]}, FALSE);
  (void)u16Rte("Morning", {v[2]}, TRUE);
  ASSERT_TRUE(T_NAV_EDIT_bShareWaypointSetup());
  vFrame("share_waypoints_open");
  (void)Press("dd");
  vFrame("share_waypoints_sort");
  T_NAV_EDIT_vResetState();
  ASSERT_TRUE(T_NAV_EDIT_bShareRoutesSetup());
  (void)Press("d");
  vFrame("share_routes_lock_all");
}

TEST_F(ShareScreens, KeysSavesAndFramesFromTwoTasksAtOnce) {
  // The navigation task works both screens (re-sorts, toggles, saves) while
  // the view task draws them; under ThreadSanitizer a race or a lock taken
  // out of order fails here.
  std::vector<U16> v;
  for (int i = 0; i < 20; ++i) {
    const std::string s = "W" + std::to_string(19 - i);
    v.push_back(u16Wpt(s.c_str(), (i % 3) == 0 ? TRUE : FALSE, 100 * (i + 1), 1600000000u + 7u * static_cast<U32>(i)));
  }
  for (int i = 0; i < 5; ++i) (void)u16Rte(("R" + std::to_string(i)).c_str(), {v[static_cast<size_t>(i)]}, i % 2);
  const U32 u32Frames = u32WorkWhileDrawn(40, [&](U32 i) {
    if (T_NAV_EDIT_bShareWaypointSetup()) (void)Press("ddrrlldddrdl" + std::string(i % 4, 'd') + "r");
    if (i % 2 == 0) {
      T_NAV_EDIT_vDoSaveSharedWaypoints();
    } else {
      T_NAV_vSWCancel();
    }
    if (T_NAV_EDIT_bShareRoutesSetup()) (void)Press("rdrdd" + std::string(i % 3, 'd') + "l");
    T_NAV_EDIT_vDoSaveSharedRoutes();
  });
  EXPECT_GT(u32Frames, 0u);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_GT(T_GATEWAY_NAV_sStandInBulkShare().u32Calls, 0u);
}

}  // namespace
