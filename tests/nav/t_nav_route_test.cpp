// The current route and the end of navigation: go-to and append, the
// autopilot's and link box's rewrites, arrival, skip, cancel and stop with
// the save question, and what the one end routine leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "nav/t_nav_cursor.h"
#include "nav/t_nav_end.h"
#include "nav/t_nav_route.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr_find.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"
#include "nav/t_nav_standin_log.h"
#include "nav/t_nav_track.h"
#include "nav_fixture.h"
#include "navdb/t_nav_twr.h"

namespace {

using namespace nav_test;

class NavRoute : public NavFixture {
 protected:
  void SetUp() override {
    NavFixture::SetUp();
    vFix(ptBoat);
  }
  // A route of the boat's origin and n saved waypoints east of it.
  std::vector<U16> aStartRoute(U32 n) {
    std::vector<U16> ids;
    for (U32 i = 0; i < n; ++i) {
      char ac[12];
      std::snprintf(ac, sizeof ac, "W%u", i + 1);
      ids.push_back(u16Waypoint(ac, POINT{ptBoat.x + 2000 * static_cast<S32>(i + 1), ptBoat.y + 500}));
      EXPECT_TRUE(T_NAV_bWaypointToCurrentRoute(ids.back())) << i;
    }
    return ids;
  }
  const POINT ptBoat = ptDeg(45.0, 10.0);
};

TEST_F(NavRoute, GoToFromTheBoatStartsAtATemporaryOrigin) {
  const U16 a = u16Waypoint("A", POINT{ptBoat.x + 5000, ptBoat.y + 5000});
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(a));
  const auto r = aRoute();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1], a);
  const WAYPOINT* pOrigin = T_NAV_pGetWaypoint(r[0]);
  ASSERT_NE(pOrigin, nullptr);
  EXPECT_EQ(pOrigin->u8Status, WAYPOINT_STATUS_TEMPORARY);
  EXPECT_STREQ(pOrigin->sName, "START");
  EXPECT_EQ(pOrigin->pt.x, ptBoat.x);
  EXPECT_EQ(test_settings::Get(KEY_INIP), 1u);
  EXPECT_EQ(test_settings::Get(KEY_IDWP), a);
  EXPECT_EQ(test_settings::Get(KEY_IOWP), r[0]);
  EXPECT_NEAR(test_settings::GetF(KEY_ITRK), 45.0, 0.5);
  EXPECT_FLOAT_EQ(T_NAV_fDistTraveled(), -1.0f);
  EXPECT_EQ(T_NAV_u32NavStartTime(), CLOCK);
  const auto texts = aTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "Navigation started toward waypoint A");
  const auto req = m_capture.aDrain();
  EXPECT_EQ(nCount(req, CMD_ID_REGISTER_MENU_ITEM, "Cancel Navigation"), 1u);
  EXPECT_EQ(nCount(req, CMD_ID_REGISTER_MENU_ITEM, "Reset XTE"), 1u);
  EXPECT_EQ(aFind(req, CMD_ID_REGISTER_MENU_ITEM, "Cancel Navigation")[0].eView, USED_BY_ALL);
  // The end deletes the temporary origin and leaves the destination.
  T_NAV_vEndNavigationNow();
  EXPECT_FALSE(bWaypointExists(r[0]));
  EXPECT_TRUE(bWaypointExists(a));
  EXPECT_EQ(test_settings::Get(KEY_INIP), 0u);
  EXPECT_EQ(T_NAV_pGetCurrentRoute()->nCount, 0u);
  EXPECT_EQ(T_NAV_pGetCurrentRoute()->bRtNotShared, 1u);
  EXPECT_EQ(T_NAV_sRoutePoints().nUsed, 0);
}

TEST_F(NavRoute, GoToFromAStoredWaypointKeepsIt) {
  const U16 home = u16Waypoint("HOME", ptBoat);
  const U16 a = u16Waypoint("A", POINT{ptBoat.x + 5000, ptBoat.y});
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(a));
  EXPECT_EQ(aRoute()[0], home) << "no START made";
  T_NAV_vEndNavigationNow();
  EXPECT_TRUE(bWaypointExists(home));
}

TEST_F(NavRoute, AppendingTable) {
  const auto ids = aStartRoute(2);  // a route of three entries
  (void)aTexts();
  struct CASE {
    U32 u32Waypoint;
    BOOLEAN bResult;
    size_t nEntries;
    const char* pcText;
  };
  const CASE aCases[] = {
      {ids[1], TRUE, 3, "Waypoint W2 already in the current route"},
      {ids[0], TRUE, 4, "Waypoint W1 added to the current route"},
      {0xFFFF, FALSE, 4, nullptr},
      {2999, FALSE, 4, nullptr},  // a free slot
  };
  for (const CASE& c : aCases) {
    EXPECT_EQ(T_NAV_bWaypointToCurrentRoute(c.u32Waypoint), c.bResult) << c.u32Waypoint;
    EXPECT_EQ(aRoute().size(), c.nEntries) << c.u32Waypoint;
    const auto texts = aTexts();
    if (c.pcText != nullptr) {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0], c.pcText);
    } else {
      EXPECT_TRUE(texts.empty());
    }
  }
  EXPECT_TRUE(T_NAV_bRouteHasChanged());
  // A go-to becoming a route offers Skip and Save in the 14 panes.
  EXPECT_EQ(nCount(m_capture.aDrain(), CMD_ID_REGISTER_MENU_ITEM, "Skip Next Waypoint"), 14u);
  // Playback refuses.
  test_settings::Set(KEY_CCST, STATE_PLAYBACK);
  EXPECT_FALSE(T_NAV_bWaypointToCurrentRoute(ids[1]));
}

TEST_F(NavRoute, FiftyEntriesAtMost) {
  (void)aStartRoute(49);
  EXPECT_EQ(aRoute().size(), 50u);
  const U16 extra = u16Waypoint("X", POINT{ptBoat.x - 3000, ptBoat.y});
  (void)aTexts();
  EXPECT_FALSE(T_NAV_bWaypointToCurrentRoute(extra));
  EXPECT_EQ(aRoute().size(), 50u);
  EXPECT_EQ(aTexts(), std::vector<std::string>{"No more waypoints can be added to the route"});
  EXPECT_EQ(T_NAV_sRoutePoints().nUsed, 50);
}

TEST_F(NavRoute, DeletedWaypointsLeaveTheRoute) {
  const auto ids = aStartRoute(3);
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(ids[0]));  // [O, A, B, C, A]
  const U16 origin = aRoute()[0];
  T_NAV_vUpdateCurrentRouteArray(origin);
  EXPECT_EQ(aRoute().size(), 5u) << "the origin stays";
  T_NAV_vUpdateCurrentRouteArray(ids[0]);
  EXPECT_EQ(aRoute(), (std::vector<U16>{origin, ids[1], ids[2], ids[0]})) << "only the first occurrence";
}

TEST_F(NavRoute, ReverseTable) {
  struct CASE {
    U32 u32Inip;
    BOOLEAN bResult;
    std::vector<int> aExpect;  // indexes into [O, A, B, C, D]
    U32 u32NewInip;
  };
  const CASE aCases[] = {
      {3, TRUE, {0, 4, 3, 2, 1}, 3},
      {4, TRUE, {0, 4, 3, 2, 1}, 2},
      {1, FALSE, {}, 1},  // the first leg: a stop, which asks about the route
  };
  for (const CASE& c : aCases) {
    T_NAV_CONF_vReset(0);
    T_NAV_vEndNavigationNow();
    (void)aStartRoute(4);
    std::vector<U16> all = aRoute();
    test_settings::Set(KEY_INIP, c.u32Inip);
    const POINT ptHere{ptBoat.x + 111, ptBoat.y - 222};
    vFix(ptHere);
    EXPECT_EQ(T_NAV_bReverseCurrentRoute(), c.bResult) << c.u32Inip;
    EXPECT_EQ(test_settings::Get(KEY_INIP), c.u32NewInip) << c.u32Inip;
    if (!c.bResult) {
      EXPECT_TRUE(bAsked());
      EXPECT_EQ(aRoute(), all) << "unchanged while the question waits";
      vFix(ptBoat);
      continue;
    }
    std::vector<U16> expect;
    for (int i : c.aExpect) expect.push_back(all[static_cast<size_t>(i)]);
    EXPECT_EQ(aRoute(), expect) << c.u32Inip;
    EXPECT_EQ(test_settings::Get(KEY_IDWP), expect[c.u32NewInip]);
    EXPECT_EQ(T_NAV_pGetWaypoint(expect[0])->pt.x, ptHere.x) << "the origin moved to the boat";
    EXPECT_TRUE(T_NAV_psRouteState()->bRecalculate);
    vFix(ptBoat);
  }
}

TEST_F(NavRoute, RemainingRouteToTheLinkBox) {
  const auto ids = aStartRoute(5);  // six entries
  test_settings::Set(KEY_INIP, 3);
  T_NAV_vSendRemainingCurrentRoute();
  char ac[64];
  std::snprintf(ac, sizeof ac, "3 0: %u %u %u", ids[2], ids[3], ids[4]);
  EXPECT_STREQ(T_NAV_STANDIN_pcLastArgs("U_VELLICOR_u16SendCurrentRoute"), ac);
  T_NAV_psRouteState()->bCurrentRouteIsInReverse = TRUE;
  T_NAV_vSendRemainingCurrentRoute();
  std::snprintf(ac, sizeof ac, "3 1: %u %u %u", ids[4], ids[3], ids[2]);
  EXPECT_STREQ(T_NAV_STANDIN_pcLastArgs("U_VELLICOR_u16SendCurrentRoute"), ac);
}

TEST_F(NavRoute, AutopilotRewrites) {
  const auto ids = aStartRoute(1);  // a go-to
  const U16 b = u16Waypoint("B", POINT{ptBoat.x, ptBoat.y + 9000});
  const WAYPOINT* pB = T_NAV_pGetWaypoint(b);
  EXPECT_TRUE(T_NAV_bUpdateCurrentGoToWayPt(pB, b));
  EXPECT_EQ(aRoute()[1], b);
  EXPECT_NEAR(test_settings::GetF(KEY_ITRK), 0.0, 3.0);
  // A stored route sent by the autopilot, in reverse with its index 1 next.
  ROUTE stored{};
  stored.nCount = 3;
  const U16 c = u16Waypoint("C", POINT{ptBoat.x + 100, ptBoat.y + 100});
  stored.anWaypoint[0] = ids[0], stored.anWaypoint[1] = b, stored.anWaypoint[2] = c;
  ASSERT_TRUE(T_NAV_bUpdateCurrentRoute(&stored, 1, TRUE));
  const auto r = aRoute();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[1], c);
  EXPECT_EQ(r[3], ids[0]);
  EXPECT_EQ(test_settings::Get(KEY_INIP), 2u);
  EXPECT_EQ(test_settings::Get(KEY_IDWP), b);
  EXPECT_TRUE(T_NAV_psRouteState()->bCurrentRouteIsInReverse);
  EXPECT_FALSE(T_NAV_bUpdateCurrentRoute(&stored, 3, TRUE)) << "an index beyond the route";
  // An id list from the autopilot: the operation takes the block over.
  auto* pIds = static_cast<U16*>(H_MEMORY_pvMalloc(3 * sizeof(U16)));
  pIds[0] = r[0], pIds[1] = c, pIds[2] = b;
  ASSERT_TRUE(T_NAV_bReLoadCurrentRoute(pIds, 2, 2));
  EXPECT_EQ(aRoute(), (std::vector<U16>{r[0], c, b}));
  EXPECT_EQ(T_NAV_sRoutePoints().nTarget, 2);
  // Not navigating: refused, the array stays with the caller.
  T_NAV_vEndNavigationNow();
  U16 au16[2] = {0, 0};
  EXPECT_FALSE(T_NAV_bReLoadCurrentRoute(au16, 1, 1));
  EXPECT_FALSE(T_NAV_bUpdateCurrentGoToWayPt(pB, b));
}

TEST_F(NavRoute, ArrivalTable) {
  struct CASE {
    const char* pcName;
    U32 u32Entries;  // destinations
    U32 u32Inip;
    U32 u32State;
    bool bPivora;
    U32 u32InipAfter;
    bool bAsked;
  };
  const CASE aCases[] = {
      {"middle of a route", 3, 2, STATE_NORMAL_RUN, false, 3, false},
      {"end of a go-to", 1, 1, STATE_NORMAL_RUN, false, 0, false},
      {"end of a route", 2, 2, STATE_NORMAL_RUN, false, 2, true},
      {"end of a route in the store", 2, 2, STATE_POINT_OF_SALE, false, 0, false},
      {"end under the autopilot", 2, 2, STATE_NORMAL_RUN, true, 2, false},
  };
  for (const CASE& c : aCases) {
    T_NAV_CONF_vReset(0);
    T_NAV_vEndNavigationNow();
    test_settings::Set(KEY_CCST, c.u32State);
    test_settings::Set(KEY_KVNO, c.bPivora ? TRUE : FALSE);
    const auto ids = aStartRoute(c.u32Entries);
    test_settings::Set(KEY_INIP, c.u32Inip);
    const POINT ptHere{ptBoat.x + 3, ptBoat.y + 4};
    vFix(ptHere);
    test_settings::Set(KEY_IDTM, CLOCK + 77);
    T_NAV_vOnArrival(nullptr);
    EXPECT_EQ(test_settings::Get(KEY_INIP), c.u32InipAfter) << c.pcName;
    EXPECT_EQ(bAsked(), c.bAsked) << c.pcName;
    if (c.u32InipAfter == c.u32Inip + 1) {
      const auto r = aRoute();
      EXPECT_EQ(test_settings::Get(KEY_IOWP), r[c.u32Inip]) << c.pcName;
      EXPECT_EQ(test_settings::Get(KEY_IDWP), r[c.u32Inip + 1]) << c.pcName;
      const POINT a = T_NAV_pGetWaypoint(r[c.u32Inip])->pt, b = T_NAV_pGetWaypoint(r[c.u32Inip + 1])->pt;
      EXPECT_NEAR(test_settings::GetF(KEY_ITRK), T_NAV_dCourseBetweenPoints(&a, &b), 1e-3) << "the leg between the waypoints";
      EXPECT_EQ(T_NAV_psRouteState()->ptOWT.x, ptHere.x);
      EXPECT_EQ(T_NAV_psRouteState()->u32TimeOWT, CLOCK + 77);
      EXPECT_EQ(T_NAV_sRoutePoints().nTarget, 2);
    }
    vFix(ptBoat);
    test_settings::Set(KEY_IDTM, CLOCK);
  }
}

// The save question's answers, and what each end leaves.
TEST_F(NavRoute, SaveQuestionAnswers) {
  for (bool bYes : {true, false}) {
    T_NAV_vEndNavigationNow();
    (void)aStartRoute(3);  // four entries
    test_settings::Set(KEY_INIP, 3);
    T_NAV_vOnArrival(nullptr);
    ASSERT_TRUE(bAsked());
    EXPECT_EQ(test_settings::Get(KEY_INIP), 3u) << "navigation goes on while the question waits";
    (void)aTexts();
    if (bYes) {
      T_NAV_vSaveRouteAndEndNavigation();
      const ROUTE* p = T_NAV_pGetRoute(0);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->nCount, 3u) << "the origin is not saved";
      EXPECT_STREQ(p->sName, "RT001");
      bool bNoted = false;
      for (const auto& s : aTexts()) bNoted |= s == "Route RT001 Saved";
      EXPECT_TRUE(bNoted);
    } else {
      T_NAV_vEndNavigationOnly();
      U32 nStored = 0;
      for (U16 n = 0; n < NAV_ROUTES; ++n) nStored += T_NAV_TWR_bIsRouteUsed(T_NAV_pGetRoute(n)) ? 1 : 0;
      EXPECT_EQ(nStored, 1u) << "only the yes stored one";
    }
    EXPECT_EQ(test_settings::Get(KEY_INIP), 0u);
    EXPECT_FALSE(bAsked()) << "the end withdraws the question";
  }
}

TEST_F(NavRoute, SkipTable) {
  struct CASE {
    const char* pcName;
    U32 u32Entries;
    U32 u32Inip;
    std::vector<int> aExpect;  // indexes into the route before
    bool bStopped;
    bool bAsked;
  };
  const CASE aCases[] = {
      {"middle destination", 3, 2, {0, 1, 3}, false, false},
      {"last leg of a route", 3, 3, {}, false, true},
      {"last leg of a go-to", 1, 1, {}, true, false},
  };
  for (const CASE& c : aCases) {
    T_NAV_CONF_vReset(0);
    T_NAV_vEndNavigationNow();
    (void)aStartRoute(c.u32Entries);
    const auto before = aRoute();
    test_settings::Set(KEY_INIP, c.u32Inip);
    T_NAV_vSkipCurrentRouteWaypoint();
    EXPECT_EQ(bAsked(), c.bAsked) << c.pcName;
    if (c.bStopped) {
      EXPECT_EQ(test_settings::Get(KEY_INIP), 0u) << c.pcName;
      continue;
    }
    if (c.aExpect.empty()) continue;
    std::vector<U16> expect;
    for (int i : c.aExpect) expect.push_back(before[static_cast<size_t>(i)]);
    EXPECT_EQ(aRoute(), expect) << c.pcName;
    EXPECT_EQ(test_settings::Get(KEY_INIP), c.u32Inip) << c.pcName;
    EXPECT_EQ(test_settings::Get(KEY_IDWP), expect[c.u32Inip]);
    const POINT d = T_NAV_pGetWaypoint(expect[c.u32Inip])->pt;
    EXPECT_NEAR(test_settings::GetF(KEY_ITRK), T_NAV_dCourseBetweenPoints(&ptBoat, &d), 1e-3) << "course boat to the new destination";
  }
  // The skip key: refused without navigation, handed to the autopilot when it navigates.
  T_NAV_vEndNavigationNow();
  T_NAV_vSkipNextWaypoint();
  (void)aStartRoute(3);
  test_settings::Set(KEY_KVNE, TRUE);
  T_NAV_vSkipNextWaypoint();
  EXPECT_EQ(T_NAV_STANDIN_u32Calls("U_PIVORA_vSkipNextRoutePt"), 1u);
  EXPECT_EQ(aRoute().size(), 4u);
}

TEST_F(NavRoute, CancelTable) {
  for (U32 n : {1u, 3u}) {
    T_NAV_CONF_vReset(0);
    T_NAV_vEndNavigationNow();
    (void)aStartRoute(n);
    const U32 u32Stops = T_NAV_STANDIN_u32Calls("U_VELLICOR_u16SendStopNavigation");
    T_NAV_vCancelNavigation();
    EXPECT_EQ(T_NAV_STANDIN_u32Calls("U_VELLICOR_u16SendStopNavigation"), u32Stops + 1) << "at once, whatever the answer";
    EXPECT_EQ(bAsked(), n > 1) << n;
    EXPECT_EQ(test_settings::Get(KEY_INIP), n > 1 ? 1u : 0u) << n;
    EXPECT_EQ(T_NAV_psRouteState()->s16RouteStartWPIndex, -1);
  }
}

TEST_F(NavRoute, CompletionActionAndStartWaypoint) {
  static int s_nRun = 0;
  for (bool bComplete : {false, true}) {
    T_NAV_ROUTE_vReset();
    (void)aStartRoute(1);
    NAV_ROUTE_STATE* s = T_NAV_psRouteState();
    const S16 s16Start = s->s16RouteStartWPIndex;
    ASSERT_GE(s16Start, 0);
    EXPECT_STREQ(s->sRouteStartWaypoint.sName, "BEGIN");
    s->s32MiddleWPIndex = 4;
    s_nRun = 0;
    T_NAV_vStopNavigating(FALSE, bComplete ? +[] { ++s_nRun; } : nullptr);
    EXPECT_EQ(s_nRun, bComplete ? 1 : 0);
    EXPECT_EQ(s->s32MiddleWPIndex, bComplete ? -1 : 4);
    EXPECT_EQ(s->s16RouteStartWPIndex, bComplete ? -1 : s16Start);
  }
}

TEST_F(NavRoute, EndReleasesTemporaryTargetAndCursor) {
  const U16 t = u16Waypoint("T", POINT{ptBoat.x + 4000, ptBoat.y}, WAYPOINT_STATUS_TEMPORARY);
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(t));
  test_settings::Set(KEY_ITWP, t);
  test_settings::Set(KEY_ICWP, t);
  m_capture.vForget();
  T_NAV_vEndNavigationNow();
  EXPECT_FALSE(bWaypointExists(t));
  EXPECT_EQ(test_settings::Get(KEY_ITWP), 0xFFFFu);
  EXPECT_EQ(test_settings::Get(KEY_ICWP), 0xFFFFu);
  const auto req = m_capture.aDrain();
  EXPECT_EQ(nCount(req, CMD_ID_UNREGISTER_MENU_ITEM, "Remove Target"), 14u);
  EXPECT_EQ(nCount(req, CMD_ID_UNREGISTER_MENU_ITEM, "Cancel Navigation"), 1u);
  EXPECT_EQ(nCount(req, CMD_ID_REGISTER_MENU_ITEM, "Clear Current Track"), 14u) << "tracking is on";
  EXPECT_EQ(test_settings::Get(KEY_CCNC), 0u);
  EXPECT_EQ(test_settings::GetS(KEY_CCRT), -1);
}

TEST_F(NavRoute, SavingCopiesAndMakesWaypointsPermanent) {
  const U16 t = u16Waypoint("T", POINT{ptBoat.x + 4000, ptBoat.y}, WAYPOINT_STATUS_TEMPORARY);
  const U16 s = u16Waypoint("S", POINT{ptBoat.x + 8000, ptBoat.y});
  WAYPOINT wPeer{};
  wPeer.u8Status = WAYPOINT_STATUS_SAVED;
  wPeer.pt = POINT{ptBoat.x + 9000, ptBoat.y + 100};
  std::strncpy(wPeer.sName, "PEER", sizeof wPeer.sName);
  const U16 peer = T_NAV_TWR_nAddNetworkWaypoint(5, &wPeer, 1);
  ASSERT_NE(peer, NAV_NO_ID);
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(t));
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(s));
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(peer));
  T_NAV_vSaveCurrentRoute();
  const ROUTE* p = T_NAV_pGetRoute(0);
  ASSERT_EQ(p->nCount, 3u);
  EXPECT_EQ(p->anWaypoint[0], t);
  EXPECT_EQ(T_NAV_pGetWaypoint(t)->u8Status, WAYPOINT_STATUS_SAVED);
  EXPECT_TRUE(T_NAV_TWR_bIsLocalWaypoint(p->anWaypoint[2])) << "the peer's waypoint was copied first";
  EXPECT_STREQ(T_NAV_pGetCurrentRoute()->sName, "RT001");
  // A not-shared stored route that is navigated ends the navigation when deleted.
  ROUTE* pStored = T_NAV_pGetRoute(0);
  pStored->bRtNotShared = 1;
  std::memcpy(pStored->sName, T_NAV_pGetCurrentRoute()->sName, sizeof pStored->sName);
  EXPECT_TRUE(T_NAV_bDeleteRoute(0, FALSE));
  EXPECT_EQ(test_settings::Get(KEY_INIP), 0u);
}

TEST_F(NavRoute, ResetXteAndStartWithoutAClock) {
  H_DATABASE_vDeleteEntry(MAKE_FCID("IDTM"));
  (void)aStartRoute(2);
  EXPECT_EQ(T_NAV_pGetCurrentRoute()->u32DateTime, 0u);
  EXPECT_EQ(T_NAV_u32NavStartTime(), 0u) << "the first update tick takes the time";
  const POINT ptAside{ptBoat.x, ptBoat.y - 3000};
  vFix(ptAside);
  const S32 nUsed = T_NAV_sRoutePoints().nUsed;
  T_NAV_vResetXTE();
  const NAV_ROUTE_POINTS_COPY c = T_NAV_sRoutePoints();
  EXPECT_EQ(c.nUsed, nUsed + 1);
  EXPECT_EQ(c.apt[1].y, ptAside.y) << "the boat became a point of the drawn route";
  EXPECT_EQ(c.nTarget, 2);
  EXPECT_EQ(test_settings::Get(KEY_INIP), 1u) << "the route itself does not change";
  // Without a fix nothing is recomputed or drawn.
  H_DATABASE_vDeleteEntry(MAKE_FCID("ILAT"));
  T_NAV_vResetXTE();
  EXPECT_EQ(T_NAV_sRoutePoints().nUsed, nUsed + 1);
}

TEST_F(NavRoute, RouteActiveAndChangedStoredRoute) {
  const auto ids = aStartRoute(2);
  ROUTE stored{};
  stored.nCount = 1;
  stored.anWaypoint[0] = ids[1];
  ROUTE* p = T_NAV_pGetRoute(7);
  *p = stored;
  EXPECT_TRUE(T_NAV_bIsRouteActive(7));
  p->anWaypoint[0] = 2990;
  EXPECT_FALSE(T_NAV_bIsRouteActive(7));
  // The link box's refresh of the destinations, only for a route one longer.
  ROUTE changed{};
  changed.nCount = 2;
  changed.u32DateTime = 99;
  changed.anWaypoint[0] = ids[1], changed.anWaypoint[1] = ids[0];
  T_NAV_vUpdateCurrentRoute(&changed);
  EXPECT_EQ(aRoute()[1], ids[1]);
  EXPECT_EQ(T_NAV_pGetCurrentRoute()->u32DateTime, 99u);
  changed.nCount = 1;
  changed.u32DateTime = 5;
  T_NAV_vUpdateCurrentRoute(&changed);
  EXPECT_EQ(T_NAV_pGetCurrentRoute()->u32DateTime, 99u);
}

}  // namespace
