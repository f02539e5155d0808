// The waypoint and point pickers: sort orders taken from SNWS, the
// confirmation before a choice, peers' waypoints only when asked, the point
// picker's keys, and a full store listed into the point list.
#include <gtest/gtest.h>

#include <algorithm>

#include "edit_fixture.h"
#include "generated/phrases/g_phrases_t_nav_edit_phrases.h"
#include "navdb/t_nav_twr_sort.h"

namespace {

using NavEditPick = NavEditTest;

void vLink(bool bOn) { (void)H_DATABASE_bUpdateValueBoolean(KEY_KVNE, bOn ? TRUE : FALSE, P_NORMAL); }

TEST_F(NavEditPick, WaypointPickerLimitsTheStoredOrderAndSortsByName) {
  // Time order (newest first) differs from name order.
  (void)u16At("Charlie", 100, 100, 1600000300u);
  (void)u16At("alpha", 200, 100, 1600000100u);
  (void)u16At("Bravo", 300, 100, 1600000200u);
  S32 n = 0;
  U16 au16[8];
  T_NAV_vGetSortedWaypoints(NAV_WPT_SORT_BY_NAME, &n, au16, TRUE, FALSE);
  std::vector<std::string> vByName;
  for (S32 i = 0; i < n; ++i) vByName.emplace_back(T_NAV_pGetWaypoint(au16[i])->sName);
  T_NAV_vGetSortedWaypoints(NAV_WPT_SORT_BY_TIME, &n, au16, TRUE, FALSE);
  ASSERT_NE(std::string(T_NAV_pGetWaypoint(au16[0])->sName), vByName[0]) << "the orders differ";

  for (U32 u32Stored : {0u, 3u, 5u, 6u, 0xFFFFFFFFu}) {
    test_settings::Set(KEY_SNWS, u32Stored);
    ASSERT_TRUE(T_NAV_EDIT_bSelectWaypointSetup(vIndexCall, nullptr, nullptr, FALSE)) << u32Stored;
    EXPECT_LE(T_NAV_EDIT_rWptSel().eSortBy, NAV_WPT_SORT_BY_WAYPOINTS) << u32Stored;
    EXPECT_EQ(vPickerNames(), vByName) << "SNWS " << u32Stored << " sorts by name";
    EXPECT_EQ(T_NAV_EDIT_rWptSel().nPosition, -1);
    EXPECT_EQ(T_NAV_EDIT_rWptSel().nTop, -1);
    T_NAV_EDIT_vResetState();
  }
  test_settings::Set(KEY_SNWS, 1u);
  ASSERT_TRUE(T_NAV_EDIT_bSelectWaypointSetup(vIndexCall, nullptr, nullptr, FALSE));
  EXPECT_EQ(vPickerNames(), (std::vector<std::string>{"Charlie", "Bravo", "alpha"})) << "by time, newest first";
}

TEST_F(NavEditPick, WaypointPickerDoesNotOpenOnAnEmptyList) {
  EXPECT_FALSE(T_NAV_EDIT_bSelectWaypointSetup(vIndexCall, nullptr, nullptr, TRUE));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(Press("x"), "F");
}

TEST_F(NavEditPick, PeersWaypointsAreListedOnlyWhenAsked) {
  (void)u16At("Own", 100, 100);
  const U16 peer = u16Peer(7, "Peer");
  for (bool bPeers : {false, true}) {
    ASSERT_TRUE(T_NAV_EDIT_bSelectWaypointSetup(vIndexCall, nullptr, nullptr, bPeers ? TRUE : FALSE));
    const NAV_WPT_SEL& s = T_NAV_EDIT_rWptSel();
    const bool bListed = std::find(s.au16SortedIndexes, s.au16SortedIndexes + s.nCount, peer) !=
                         s.au16SortedIndexes + s.nCount;
    EXPECT_EQ(bListed, bPeers);
    EXPECT_EQ(s.nCount, bPeers ? 2u : 1u);
    T_NAV_EDIT_vResetState();
  }
}

TEST_F(NavEditPick, ConfirmationNoSelectsNothingAndYesSelectsAfterClosing) {
  const U16 a = u16At("A", 100, 100);
  for (bool bYes : {false, true}) {
    ASSERT_TRUE(T_NAV_EDIT_bSelectWaypointSetup(vIndexCall, &T_NAV_EDIT_PHRASES::Save_Changes, nullptr, FALSE));
    (void)sClicks();
    EXPECT_EQ(Clicks("dr"), "++");
    ASSERT_EQ(Questions(), 1u) << "asked first";
    EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_SELECT_WAYPOINT) << "the picker stays under the question";
    ASSERT_TRUE(Answer(bYes));
    EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
    EXPECT_EQ(s_vIndexCalls, bYes ? std::vector<U32>{a} : std::vector<U32>{});
    EXPECT_EQ(sClicks(), bYes ? "" : "+") << "No gives the good click; Yes leaves it to the caller";
  }
  // A Yes that comes after man overboard closed the picker selects nothing
  // and leaves a screen opened since alone.
  s_vIndexCalls.clear();
  ASSERT_TRUE(T_NAV_EDIT_bSelectWaypointSetup(vIndexCall, &T_NAV_EDIT_PHRASES::Save_Changes, nullptr, FALSE));
  EXPECT_EQ(Press("dr"), "TT");
  ASSERT_EQ(Questions(), 1u);
  T_NAV_EDIT_vResetState();
  T_NAV_EDIT_vEditWaypointSetup(a, nullptr, nullptr, nullptr);
  ASSERT_TRUE(Answer(true));
  EXPECT_TRUE(s_vIndexCalls.empty());
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_WAYPOINT);
  T_NAV_EDIT_vResetState();
  // Without a question the choice is taken at once.
  s_vIndexCalls.clear();
  ASSERT_TRUE(T_NAV_EDIT_bSelectWaypointSetup(vIndexCall, nullptr, nullptr, FALSE));
  EXPECT_EQ(Press("dr"), "TT");
  EXPECT_EQ(Questions(), 0u);
  EXPECT_EQ(s_vIndexCalls, std::vector<U32>{a});
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

TEST_F(NavEditPick, PointPickerStartsOnRoutesForAStoredWakelineOrderWithoutTheLink) {
  struct CASE {
    U32 u32Stored;
    bool bLink;
    NAV_WPT_SORT_ORDER eSort;
  };
  const CASE aCases[] = {{6, false, NAV_WPT_SORT_BY_ROUTES}, {6, true, NAV_WPT_SORT_BY_WAKELINES},
                         {5, false, NAV_WPT_SORT_BY_ROUTES}, {4, false, NAV_WPT_SORT_BY_HOLDFASTS},
                         {9, true, NAV_WPT_SORT_BY_NAME}};
  (void)u16At("A", 100, 100);
  for (const CASE& c : aCases) {
    vLink(c.bLink);
    test_settings::Set(KEY_SNWS, c.u32Stored);
    (void)T_NAV_EDIT_bSelectTWRPointSetup(vPointCall, nullptr, nullptr, FALSE, FALSE);
    EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_SELECT_TWR_POINT);
    EXPECT_EQ(T_NAV_EDIT_rTwrPointSel().eSortBy, c.eSort) << c.u32Stored << " link " << c.bLink;
    EXPECT_EQ(T_NAV_EDIT_rTwrPointSel().bPivoraConnected, c.bLink ? TRUE : FALSE);
    T_NAV_EDIT_vResetState();
  }
}

TEST_F(NavEditPick, PointPickerKeys) {
  vLink(false);
  // An empty list opens with the sort row alone.
  EXPECT_FALSE(T_NAV_EDIT_bSelectTWRPointSetup(vPointCall, nullptr, nullptr, FALSE, TRUE));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_SELECT_TWR_POINT);
  (void)sClicks();
  EXPECT_EQ(Clicks("du"), "--");
  T_NAV_EDIT_vResetState();

  const U16 a = u16At("A", 100, 100);
  ROUTE* r = T_NAV_pGetRoute(3);
  *r = ROUTE{};
  r->nCount = 1;
  r->anWaypoint[0] = a;
  T_NAV_TWR_vCopyName(r->sName, sizeof r->sName, "R");
  (void)u16Wakeline(2, "K");
  test_settings::Set(KEY_SNWS, 0u);
  ASSERT_TRUE(T_NAV_EDIT_bSelectTWRPointSetup(vPointCall, nullptr, nullptr, FALSE, TRUE));
  const NAV_TWR_POINT_SEL& s = T_NAV_EDIT_rTwrPointSel();
  EXPECT_EQ(s.nCount, 3u) << "the waypoint and the route's two ends; no Wakeline without the link";
  (void)sClicks();
  // The sort orders up to Routes without the link; left back to Name.
  for (U32 u32 = 1; u32 <= 5; ++u32) {
    EXPECT_EQ(Clicks("r"), "+");
    EXPECT_EQ(s.eSortBy, u32);
    EXPECT_EQ(test_settings::Get(KEY_SNWS), u32);
  }
  EXPECT_EQ(s.nCount, 2u) << "Routes: the route's ends";
  EXPECT_EQ(Clicks("r"), "-") << "no Wakelines order without the link";
  EXPECT_EQ(Clicks("lllll"), "+++++");
  EXPECT_EQ(s.eSortBy, NAV_WPT_SORT_BY_NAME);
  EXPECT_EQ(Clicks("l"), "-");
  EXPECT_EQ(s.nCount, 3u);
  // Left on an item is refused; a diagonal is taken and does nothing; the menu key passes.
  EXPECT_EQ(Clicks("dl"), "+-");
  MSG_KEY_CHANGE m = Key('u');
  m.cursor = CURSOR_NORTH_EAST;
  EXPECT_TRUE(T_NAV_EDIT_bHandleKeys(&m));
  EXPECT_EQ(s.nPosition, 0);
  EXPECT_EQ(Press("M"), "F");
  // Down to the route's end and take it.
  EXPECT_EQ(Clicks("ddd"), "++-");
  const ST_POINT_TYPE_INDEX e = s.atSortedList[2];
  EXPECT_EQ(e.nType, NAV_POINT_ROUTE) << "the waypoint sorts first by name";
  EXPECT_EQ(Press("r"), "T");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  ASSERT_EQ(s_vPointCalls.size(), 1u);
  EXPECT_EQ(s_vPointCalls[0].nType, NAV_POINT_ROUTE);
  EXPECT_EQ(s_vPointCalls[0].nIndex, 3u);
  EXPECT_EQ(s_vPointCalls[0].nRouteStartEnd, e.nRouteStartEnd);
  EXPECT_NE(e.nRouteStartEnd, NAV_POINT_WHOLE) << "ends were asked for";
  *r = ROUTE{};
}

TEST_F(NavEditPick, PointPickerWithTheLinkOffersWakelinesAndAsksBeforeAChoice) {
  vLink(true);
  (void)u16Wakeline(4, "Shore");
  test_settings::Set(KEY_SNWS, 6u);
  ASSERT_TRUE(T_NAV_EDIT_bSelectTWRPointSetup(vPointCall, &T_NAV_EDIT_PHRASES::Save_Changes, nullptr, TRUE, FALSE));
  const NAV_TWR_POINT_SEL& s = T_NAV_EDIT_rTwrPointSel();
  EXPECT_EQ(s.nCount, 1u) << "the Wakeline whole, without ends";
  (void)sClicks();
  EXPECT_EQ(Press("r"), "T");
  EXPECT_EQ(sClicks(), "-") << "Wakelines is the last order";
  EXPECT_EQ(Press("dr"), "TT");
  ASSERT_EQ(Questions(), 1u);
  ASSERT_TRUE(Answer(false));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_TRUE(s_vPointCalls.empty()) << "No selects nothing";
}

// Four full waypoint tables, 50 routes and 50 Wakelines listed with their
// ends: 12,200 entries, all of which the point list holds.
TEST_F(NavEditPick, AFullStoreFillsThePointListWithNothingOverrun) {
  for (U32 t = 0; t < NAV_WAYPOINT_TABLES; ++t) {
    for (U32 n = 0; n < NAV_WAYPOINT_SLOTS; ++n) {
      char ac[12];
      std::snprintf(ac, sizeof ac, "T%uW%04u", t, NAV_WAYPOINT_SLOTS - 1 - n);
      s_Waypoint[t][n] = NAVDB_sWaypoint(ac, static_cast<S32>(n), static_cast<S32>(t));
    }
  }
  for (U16 r = 0; r < NAV_ROUTES; ++r) {
    ROUTE* p = T_NAV_pGetRoute(r);
    *p = ROUTE{};
    p->nCount = 2;
    p->anWaypoint[0] = 0;
    p->anWaypoint[1] = 1;
    T_NAV_TWR_vCopyName(p->sName, sizeof p->sName, ("R" + std::to_string(r)).c_str());
  }
  for (U32 w = 0; w < NAV_WAKELINES; ++w) (void)u16Wakeline(w, ("K" + std::to_string(w)).c_str());
  vLink(true);
  test_settings::Set(KEY_SNWS, 0u);
  ASSERT_TRUE(T_NAV_EDIT_bSelectTWRPointSetup(vPointCall, nullptr, nullptr, TRUE, TRUE));
  const NAV_TWR_POINT_SEL& s = T_NAV_EDIT_rTwrPointSel();
  ASSERT_EQ(s.nCount, NAV_SORTED_POINTS_MAX);
  EXPECT_EQ(s.nCount, 4u * 3000u + 100u + 100u);
  U32 u32Waypoints = 0, u32Routes = 0, u32Wakelines = 0;
  for (U32 i = 0; i < s.nCount; ++i) {
    const ST_POINT_TYPE_INDEX& e = s.atSortedList[i];
    u32Waypoints += e.nType == NAV_POINT_WAYPOINT ? 1u : 0u;
    u32Routes += e.nType == NAV_POINT_ROUTE ? 1u : 0u;
    u32Wakelines += e.nType == NAV_POINT_WAKELINE ? 1u : 0u;
  }
  EXPECT_EQ(u32Waypoints, 12000u);
  EXPECT_EQ(u32Routes, 100u);
  EXPECT_EQ(u32Wakelines, 100u);
  // The last entry can be scrolled to and taken.
  EXPECT_EQ(Press(std::string(s.nCount, 'd'), 2), std::string(s.nCount, 'T'));
  EXPECT_EQ(s.nPosition, static_cast<S32>(s.nCount) - 1);
  EXPECT_EQ(s.nTop, static_cast<S32>(s.nCount) - 9);
  const ST_POINT_TYPE_INDEX last = s.atSortedList[s.nCount - 1];
  EXPECT_EQ(Press("r"), "T");
  ASSERT_EQ(s_vPointCalls.size(), 1u);
  EXPECT_EQ(s_vPointCalls[0].nIndex, last.nIndex);
  EXPECT_EQ(s_vPointCalls[0].nType, last.nType);

  // The waypoint picker lists all four tables too.
  ASSERT_TRUE(T_NAV_EDIT_bSelectWaypointSetup(vIndexCall, nullptr, nullptr, TRUE));
  EXPECT_EQ(T_NAV_EDIT_rWptSel().nCount, NAV_EDIT_INDEX_BUFFER);
  for (U16 r = 0; r < NAV_ROUTES; ++r) *T_NAV_pGetRoute(r) = ROUTE{};
}

}  // namespace
